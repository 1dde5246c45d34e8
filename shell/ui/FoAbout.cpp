/*
 * Builds a fixed-width modal box of labels and buttons, fills it from the catalogue header and the
 * text hook, and can pack the log folder into a ZIP file. The constructor lays out the widgets
 * with default texts, Init replaces these and sets the final height, and GO centres the box and
 * runs it. Init has to come before GO, because the centring uses the size Init leaves behind. The
 * ShowAboutBox functions keep to that order: the one taking the base data controller unpacks it
 * and passes the values to the other, which owns the box for the length of the call.
 */
#include "shell/ui/FoAbout.h"

#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "foundation/db/LMRDBHeader.h"
#include "foundation/files/HelpController.h"
#include "foundation/files/LogFileController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"
#include "foundation/values/WindowsInfo.h"
#include "shell/ui/SaveFileDialog.h"

namespace {

// Shared by the header picture and the dialog's fixed width, so that the gradient reaches from
// edge to edge; the layout has no side margins for the same reason.
constexpr int kWidth = 440;
const QColor kBrand(0x1F, 0x3A, 0x5F);

// Paints the banner at run time. A QPixmap needs the application object to exist, so this is
// called from the constructor and not kept in a static.
QPixmap HeaderPicture() {
  QPixmap lPixmap(kWidth, 56);
  QPainter lPainter(&lPixmap);
  QLinearGradient lGradient(0, 0, kWidth, 0);
  lGradient.setColorAt(0, kBrand);
  // lighter(170) multiplies the colour's HSV value by 1.7: the brand colour's largest channel is
  // 0x5F = 95, so the right end comes out at about 161.
  lGradient.setColorAt(1, kBrand.lighter(170));
  lPainter.fillRect(lPixmap.rect(), lGradient);
  lPainter.setPen(Qt::white);
  QFont lFont(QStringLiteral("Tahoma"));
  lFont.setPixelSize(22);
  lFont.setBold(true);
  lPainter.setFont(lFont);
  // The 16 pixels on the left match the body grid's left margin, which lines the banner text up
  // with the labels below it.
  lPainter.drawText(lPixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Korvane"));
  return lPixmap;
}

QPixmap LogoPicture() {
  QPixmap lPixmap(48, 48);
  // A new pixmap holds undefined pixels. The disc leaves the corners unpainted, so they must be
  // cleared first; the header needs no such step because its gradient covers the whole picture.
  lPixmap.fill(Qt::transparent);
  QPainter lPainter(&lPixmap);
  lPainter.setRenderHint(QPainter::Antialiasing);
  lPainter.setBrush(kBrand);
  lPainter.setPen(Qt::NoPen);
  // 2 + 44 + 2 = 48: the disc keeps two pixels free on each side, so its smoothed edge is not cut
  // off.
  lPainter.drawEllipse(2, 2, 44, 44);
  lPainter.setPen(Qt::white);
  QFont lFont(QStringLiteral("Tahoma"));
  lFont.setPixelSize(18);
  lFont.setBold(true);
  lPainter.setFont(lFont);
  lPainter.drawText(lPixmap.rect(), Qt::AlignCenter, QStringLiteral("TQ"));
  return lPixmap;
}

// Makes a wrapping label that takes its text literally: a catalogue title with "<" or "&" in it
// appears as written instead of being read as markup. The parent owns the label.
QLabel* NewLabel(QWidget* pParent, const char* pName) {
  auto* lLabel = new QLabel(pParent);
  lLabel->setObjectName(QLatin1String(pName));
  lLabel->setTextFormat(Qt::PlainText);
  lLabel->setWordWrap(true);
  return lLabel;
}

}  // namespace

TFoAbout::TFoAbout(QWidget* AOwner, TLangStringHookFunc pOnGetLString)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setObjectName(QStringLiteral("FoAbout"));
  setWindowTitle(QStringLiteral("Info über"));
  SetWhiteBackground(this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  imHeader = new QLabel(this);
  imHeader->setObjectName(QStringLiteral("imHeader"));
  imHeader->setPixmap(HeaderPicture());
  imLogo = new QLabel(this);
  imLogo->setObjectName(QStringLiteral("imLogo"));
  imLogo->setPixmap(LogoPicture());
  LaTitle = NewLabel(this, "LaTitle");
  QFont lTitleFont = font();
  lTitleFont.setPointSize(12);
  lTitleFont.setBold(true);
  LaTitle->setFont(lTitleFont);
  LaTitle2 = NewLabel(this, "LaTitle2");
  QFont lTitle2Font = font();
  lTitle2Font.setBold(true);
  LaTitle2->setFont(lTitle2Font);
  LaSWVersion = NewLabel(this, "LaSWVersion");
  LaDataRelease = NewLabel(this, "LaDataRelease");
  LaEditorialRelease = NewLabel(this, "LaEditorialRelease");
  LaCopyright = NewLabel(this, "LaCopyright");
  LaAutor = NewLabel(this, "LaAutor");
  LaContact = NewLabel(this, "LaContact");
  // Not made by NewLabel, because this text is an HTML anchor. It needs rich text and link
  // interaction, and setOpenExternalLinks lets Qt open the link without a slot here. A translated
  // text must therefore be markup too.
  hLaContactURL = new QLabel(this);
  hLaContactURL->setObjectName(QStringLiteral("hLaContactURL"));
  hLaContactURL->setTextFormat(Qt::RichText);
  hLaContactURL->setTextInteractionFlags(Qt::TextBrowserInteraction);
  hLaContactURL->setOpenExternalLinks(true);
  LaWindowsVersion = NewLabel(this, "LaWindowsVersion");

  btExportLogfiles = new QPushButton(QStringLiteral("Log-Dateien exportieren"), this);
  btExportLogfiles->setObjectName(QStringLiteral("btExportLogfiles"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btOK = new QPushButton(QStringLiteral("Schließen"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 10);
  lLayout->addWidget(imHeader);
  // Three columns: the titles take the first two and leave the third to the logo, which spans both
  // title rows. The remaining labels run across all three, except in the contact row, where the
  // caption stands in column 0 and the link takes the other two.
  auto* lBody = new QGridLayout();
  lBody->setContentsMargins(16, 8, 16, 8);
  lBody->setHorizontalSpacing(12);
  lBody->setVerticalSpacing(4);
  lBody->addWidget(LaTitle, 0, 0, 1, 2);
  lBody->addWidget(imLogo, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
  lBody->addWidget(LaTitle2, 1, 0, 1, 2);
  lBody->addItem(new QSpacerItem(0, 8), 2, 0);
  lBody->addWidget(LaSWVersion, 3, 0, 1, 3);
  lBody->addWidget(LaDataRelease, 4, 0, 1, 3);
  lBody->addWidget(LaEditorialRelease, 5, 0, 1, 3);
  lBody->addItem(new QSpacerItem(0, 8), 6, 0);
  lBody->addWidget(LaCopyright, 7, 0, 1, 3);
  lBody->addWidget(LaAutor, 8, 0, 1, 3);
  lBody->addItem(new QSpacerItem(0, 8), 9, 0);
  lBody->addWidget(LaContact, 10, 0, Qt::AlignTop);
  lBody->addWidget(hLaContactURL, 10, 1, 1, 2, Qt::AlignTop);
  lBody->addWidget(LaWindowsVersion, 11, 0, 1, 3);
  lBody->setColumnStretch(1, 1);
  lLayout->addLayout(lBody);
  lLayout->addStretch(1);
  auto* lButtons = new QHBoxLayout();
  lButtons->setContentsMargins(16, 0, 16, 0);
  lButtons->addWidget(btExportLogfiles);
  lButtons->addStretch(1);
  lButtons->addWidget(btHelp);
  lButtons->addWidget(btOK);
  lLayout->addLayout(lButtons);
  // With the width fixed, the wrapping labels can only grow downwards, so adjustSize in Init
  // changes the height alone.
  setFixedWidth(kWidth);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelpClick(); });
  connect(btExportLogfiles, &QPushButton::clicked, this, [this] { btExportLogfilesClick(); });
}

QString TFoAbout::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

bool TFoAbout::Init(const TLMRDBHeader* pHeader, const QString& pDataTitle, const QString& pLogfilePath,
                    const QString& pSWReleaseVersion) {
  // Set ahead of the try block, so the export still knows its folder when filling the texts fails.
  vLogfilePath = pLogfilePath;
  try {
    // Puts the value in place of each "%s" in the looked-up text: "Software-Version: %s" with
    // "5.1" gives "Software-Version: 5.1". A translation without the placeholder loses the value
    // silently.
    const auto lFilled = [this](const char* pKey, const char* pDefault, const QString& pValue) {
      return GetLString(pKey, pDefault).replace(QStringLiteral("%s"), pValue);
    };
    setWindowTitle(GetLString("IDABOUT_Caption", "Info über"));
    LaTitle->setText(GetLString("IDABOUT_Title", "Produktkatalog TQ 55"));
    LaTitle2->setText(pDataTitle);
    LaCopyright->setText(
        GetLString("IDABOUT_Copyright", "Copyright © 2025 Korvane. Alle Rechte vorbehalten."));
    LaAutor->setText(GetLString("IDABOUT_Author", "Lumora für Linux"));
    LaSWVersion->setText(lFilled("IDABOUT_SWVersion", "Software-Version: %s", pSWReleaseVersion));
    // Without a header the value is empty and the caption stands alone, as "Datenstand: "; the
    // editorial line below does the same.
    LaDataRelease->setText(lFilled("IDABOUT_DataRelease", "Datenstand: %s",
                                   pHeader ? pHeader->ValidFrom().ValueAsStrF(false) : QString()));
    LaEditorialRelease->setText(
        lFilled("IDABOUT_EditorialRelease", "Redaktionsstand: %s",
                pHeader ? pHeader->EditorialVersion().ValueAsStrF(false) : QString()));
    LaContact->setText(GetLString("IDABOUT_ContactCaption", "Kontakt"));
    hLaContactURL->setText(
        GetLString("IDABOUT_Contact",
                   "<a href=\"mailto:katalog-support@korvane.example\">katalog-support@korvane.example</a>"));
    LaWindowsVersion->setText(GetWindowsVersionName());
    btOK->setText(GetLString("IDBUTTON_CLOSE", "Schließen"));
    btExportLogfiles->setText(GetLString("IDABOUT_BTN_EXPORTLOGFILES", "Log-Dateien exportieren"));
  } catch (const std::exception& e) {
    // A failure part way through is only logged. The labels set before it keep their new texts,
    // the others stay as the constructor left them, and the box can still be shown.
    TLogInfo::AddLog(QStringLiteral("About\ttexts failed\t") + QString::fromUtf8(e.what()));
  }
  // Done after the try block, so the height fits whatever texts were set, also after a failure.
  adjustSize();
  return true;
}

int TFoAbout::GO() {
  // Works from the owner's top-level window, as the owner may be a child widget with coordinates
  // relative to its parent. With that window's centre at (500, 400) and a box of 440 by 300, whose
  // own centre is (219, 149), the box moves to (281, 251). Without an owner no position is set
  // here.
  if (const QWidget* lOwner = parentWidget() ? parentWidget()->window() : nullptr)
    move(lOwner->geometry().center() - rect().center());
  // A named local, so that it lives until exec has returned; an unnamed temporary would end before
  // the box opens.
  const TTopMostSuspender lSuspender(this);
  return exec();
}

bool TFoAbout::btExportLogfilesClick() {
  const TLogFileController lController(vLogfilePath);
  const QString lProposed =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(TLogFileController::GetExportZIPProposedName(QDateTime::currentDateTime()) +
                    QStringLiteral(".ZIP"));
  const QString lTarget = AskSaveFileName(this, btExportLogfiles->text(), lProposed,
                                          QStringLiteral("ZIP (*.ZIP)"), QStringLiteral("ZIP"));
  // An empty name means that no target was chosen. That gives false without a message, whereas a
  // failed export gives false after telling the user which file could not be written.
  if (lTarget.isEmpty()) return false;
  if (lController.ExportAllLogfilesToZIP(lTarget)) return true;
  ShowMessageBox(
      this,
      GetLString("IDABOUT_ExportLogfilesError", "Die Log-Dateien konnten nicht nach %s exportiert werden.")
          .replace(QStringLiteral("%s"), lTarget),
      windowTitle(), mbtOK, {GetLString("IDBUTTON_OK", "OK")});
  return false;
}

void TFoAbout::btHelpClick() { tHelpController::ShowHelp(cHelpContext); }

QString AboutSWReleaseVersion(const QString& pLatestSWRelease) {
  return pLatestSWRelease.isEmpty() ? GetProgramVersion() : pLatestSWRelease;
}

// The box lives on the stack and is gone when this returns, so nothing may keep a pointer to it.
// The result of GO is dropped, since closing the box decides nothing.
void ShowAboutBox(QWidget* pOwner, const TLMRDBHeader* pHeader, const QString& pCatalogTitle,
                  const QString& pLogfilePath, const QString& pLatestSWRelease,
                  TLangStringHookFunc pOnGetLString) {
  TFoAbout lBox(pOwner, std::move(pOnGetLString));
  lBox.Init(pHeader, pCatalogTitle, pLogfilePath, AboutSWReleaseVersion(pLatestSWRelease));
  lBox.GO();
}

// The database header may be missing, but the path controller is used directly and must exist
// before this is called.
void ShowAboutBox(QWidget* pOwner, TLMRBaseDataController& pBasedataController) {
  ShowAboutBox(pOwner, pBasedataController.DBHeader(), pBasedataController.CatalogTitle(),
               pBasedataController.PathController()->LogfilePath(), pBasedataController.LatestSWRelease(),
               pBasedataController.LStringHook());
}
