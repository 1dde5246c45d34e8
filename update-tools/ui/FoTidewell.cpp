/*
 * Presents a controller's release list, languages, update lines and progress in one window and
 * passes the user's actions back through callbacks. The status of each grid line is collected in
 * vStatuses; from it UpdateStartType derives what the start button does. SetState is the hub: it
 * stores the state, has TidewellLayout work out what is visible and enabled, and refits the
 * window. A grid refill needs the order InfoAreaBeginUpdate, InfoAreaClear, InfoAreaAddLine per
 * line and InfoAreaEndUpdate, which applies the state again. A download minimises the window, and
 * vPopupTimer brings it back afterwards.
 */
#include "update-tools/ui/FoTidewell.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"
#include "update-tools/ui/FoProxySettings.h"

namespace {

// Shared by this window's help button and the proxy dialog, so both open the same topic.
constexpr int kHelpContext = 3200;
constexpr int kPopupAfterTicks = 5;
const QString kGrey = QStringLiteral("rgb(204, 204, 204)");

QPushButton* MakeButton(const QString& pName, const QString& pCaption, QWidget* pParent) {
  auto* lButton = new QPushButton(pCaption, pParent);
  lButton->setObjectName(pName);
  return lButton;
}

QLabel* MakeLabel(const QString& pName, const QString& pCaption, QWidget* pParent) {
  auto* lLabel = new QLabel(pCaption, pParent);
  lLabel->setObjectName(pName);
  return lLabel;
}

}  // namespace

TFoTidewell::TFoTidewell(QWidget* pOwner)
    : QWidget(pOwner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      vTBProgress(std::make_unique<tTaskbarProgress>(this)),
      vPopupTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("FoTidewell"));
  setWindowTitle(QStringLiteral("TQ 55 Update Center"));
  setStyleSheet(
      QStringLiteral("#FoTidewell { background: rgb(204, 204, 204); } #paHeader { background: white; }"));
  setFixedWidth(641);

  auto* paHeader = new QWidget(this);
  paHeader->setObjectName(QStringLiteral("paHeader"));
  paHeader->setAttribute(Qt::WA_StyledBackground);
  paHeader->setFixedHeight(93);
  CoLanguages = new QComboBox(paHeader);
  CoLanguages->setObjectName(QStringLiteral("CoLanguages"));
  CoLanguages->setFixedWidth(191);
  LaRelease = MakeLabel(QStringLiteral("LaRelease"), QStringLiteral("Datenpaket"), paHeader);
  CoRelease = new QComboBox(paHeader);
  CoRelease->setObjectName(QStringLiteral("CoRelease"));
  CoRelease->setFixedWidth(632 - 30);
  LaReleaseError = MakeLabel(QStringLiteral("LaReleaseError"), QString(), paHeader);
  LaReleaseError->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
  auto* lHeader = new QVBoxLayout(paHeader);
  lHeader->addWidget(CoLanguages, 0, Qt::AlignRight);
  lHeader->addWidget(LaRelease);
  lHeader->addWidget(CoRelease);
  lHeader->addWidget(LaReleaseError);

  pcOnlineOffline = new QTabWidget(this);
  pcOnlineOffline->setObjectName(QStringLiteral("pcOnlineOffline"));
  pcOnlineOffline->setStyleSheet(QStringLiteral("QTabBar::tab { width: 300px; }"));
  // Both pages are created without a parent; addTab hands them to the tab widget, which then owns
  // them.
  tsOnline = new QWidget;
  tsOnline->setObjectName(QStringLiteral("tsOnline"));
  tsOffline = new QWidget;
  tsOffline->setObjectName(QStringLiteral("tsOffline"));
  btProxySettings =
      MakeButton(QStringLiteral("btProxySettings"), QStringLiteral("Proxyeinstellungen"), tsOnline);
  btProxySettings->setEnabled(false);
  btImport = MakeButton(QStringLiteral("btImport"), QStringLiteral("Importiere"), tsOffline);
  (new QHBoxLayout(tsOnline))->addWidget(btProxySettings, 0, Qt::AlignLeft);
  (new QHBoxLayout(tsOffline))->addWidget(btImport, 0, Qt::AlignLeft);
  pcOnlineOffline->addTab(tsOnline, QStringLiteral("Online"));
  pcOnlineOffline->addTab(tsOffline, QStringLiteral("Offline"));

  gtvInfoArea = new QStandardItemModel(0, 4, this);
  cxGrid = new QTreeView(this);
  cxGrid->setObjectName(QStringLiteral("cxGrid"));
  cxGrid->setModel(gtvInfoArea);
  cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid->setSelectionMode(QAbstractItemView::NoSelection);
  cxGrid->setSortingEnabled(false);
  cxGrid->setRootIsDecorated(false);
  // The user cannot collapse a group, so the height computed in InfoAreaEndUpdate, which counts
  // all child rows, stays right.
  cxGrid->setItemsExpandable(false);
  cxGrid->header()->setSectionsMovable(false);
  cxGrid->header()->setSectionResizeMode(QHeaderView::Fixed);
  cxGrid->setColumnWidth(1, 90);
  cxGrid->setColumnWidth(2, 90);
  cxGrid->setColumnWidth(3, 294);
  // The first column takes what the others leave: 641 - 90 - 90 - 294 - 30 = 137 pixels.
  cxGrid->setColumnWidth(0, 641 - 90 - 90 - 294 - 30);
  cxGrid->setStyleSheet(QStringLiteral("QHeaderView::section { background: rgb(238, 238, 238); }"));

  LaUpdateInfo = MakeLabel(QStringLiteral("LaUpdateInfo"), QString(), this);
  LaUpdateInfo->setWordWrap(true);

  paFooter = new QWidget(this);
  paFooter->setObjectName(QStringLiteral("paFooter"));
  btStart = MakeButton(QStringLiteral("btStart"), QStringLiteral("Starte Download"), paFooter);
  btEnd = MakeButton(QStringLiteral("btEnd"), QStringLiteral("Beenden"), paFooter);
  btHelp = MakeButton(QStringLiteral("btHelp"), QStringLiteral("?"), paFooter);
  auto* lFooter = new QHBoxLayout(paFooter);
  lFooter->addWidget(btHelp);
  lFooter->addStretch();
  lFooter->addWidget(btStart);
  lFooter->addWidget(btEnd);

  paDownloadArea = new QWidget(this);
  paDownloadArea->setObjectName(QStringLiteral("paDownloadArea"));
  paDownloadArea->setFixedHeight(90);
  LaProgressComplete =
      MakeLabel(QStringLiteral("LaProgressComplete"), QStringLiteral("Gesamtfortschritt"), paDownloadArea);
  pbComplete = new QProgressBar(paDownloadArea);
  pbComplete->setObjectName(QStringLiteral("pbComplete"));
  LaProgressPart =
      MakeLabel(QStringLiteral("LaProgressPart"), QStringLiteral("Einzelfortschritt"), paDownloadArea);
  pbPart = new QProgressBar(paDownloadArea);
  pbPart->setObjectName(QStringLiteral("pbPart"));
  auto* lDownload = new QVBoxLayout(paDownloadArea);
  for (QWidget* w : {static_cast<QWidget*>(LaProgressComplete), static_cast<QWidget*>(pbComplete),
                     static_cast<QWidget*>(LaProgressPart), static_cast<QWidget*>(pbPart)})
    lDownload->addWidget(w);

  auto* lMain = new QVBoxLayout(this);
  lMain->addWidget(paHeader);
  lMain->addWidget(pcOnlineOffline);
  lMain->addWidget(cxGrid);
  lMain->addWidget(LaUpdateInfo);
  lMain->addWidget(paFooter);
  lMain->addWidget(paDownloadArea);

  vPopupTimer->setInterval(1000);
  connect(vPopupTimer, &QTimer::timeout, this, &TFoTidewell::PopupTimerTick);
  // The activated signal fires for a choice by the user, not for setCurrentIndex in code.
  // SetCurrentRelease therefore calls CoReleaseClick itself.
  connect(CoRelease, &QComboBox::activated, this, [this] { CoReleaseClick(); });
  connect(CoLanguages, &QComboBox::activated, this, [this] { CoLanguagesClick(); });
  connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(); });
  connect(btEnd, &QPushButton::clicked, this, [this] { btEndClick(); });
  connect(btImport, &QPushButton::clicked, this, [this] { btImportClick(); });
  connect(btProxySettings, &QPushButton::clicked, this, [this] {
    if (FOnEditProxySettings) FOnEditProxySettings();
  });
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  SetLangStrings();
  SetState(twlNone);
}

TFoTidewell::~TFoTidewell() = default;

QString TFoTidewell::GetLString(const QString& pKey, const QString& pDefault) const {
  return FOnGetLString ? FOnGetLString(pKey, CurrentLangISO(), pDefault) : pDefault;
}

// ---- boxes ------------------------------------------------------------------------------

bool TFoTidewell::FillReleaseList() {
  // CoReleaseClick returns at once while this is set, so refilling the box reports no release
  // change.
  vFilling = true;
  CoRelease->clear();
  // A line is key=text. Taking the section from 1 gives everything after the first equals sign, so
  // R1=Data=2 shows Data=2, while CurrentRelease returns R1.
  for (const QString& lLine : vReleaseList) CoRelease->addItem(lLine.section(QLatin1Char('='), 1));
  // Adding to an empty box selects the first entry, so the selection is taken back: no release is
  // chosen until the user or SetCurrentRelease picks one.
  CoRelease->setCurrentIndex(-1);
  vFilling = false;
  return true;
}

bool TFoTidewell::FillLangList(const QStringList& pLangList) {
  // Read before vLangList is replaced, since CurrentLangISO looks the index up in that list.
  const QString lSelected = CurrentLangISO();
  vLangList = pLangList;
  CoLanguages->clear();
  for (const QString& lLine : vLangList) CoLanguages->addItem(lLine.section(QLatin1Char('='), 1));
  // Selects the same language at its new position. If the new list lacks it, SetCurrentLangISO
  // appends it again.
  SetCurrentLangISO(lSelected);
  return true;
}

QString TFoTidewell::CurrentLangISO() const {
  const int i = CoLanguages->currentIndex();
  return i >= 0 && i < vLangList.size() ? vLangList[i].section(QLatin1Char('='), 0, 0) : QString();
}

// Refreshes the captions but does not call FOnLanguageChanged, which is left to a choice by the
// user. An empty code changes nothing.
void TFoTidewell::SetCurrentLangISO(const QString& pISO) {
  if (pISO.isEmpty()) return;
  for (int i = 0; i < vLangList.size(); ++i)
    if (vLangList[i].section(QLatin1Char('='), 0, 0) == pISO) {
      CoLanguages->setCurrentIndex(i);
      SetLangStrings();
      return;
    }
  // An unknown code is added with itself as its text, so fr becomes fr=fr. List and box grow
  // together, because the index of one is used for the other.
  vLangList << pISO + QLatin1Char('=') + pISO;
  CoLanguages->addItem(pISO);
  CoLanguages->setCurrentIndex(int(vLangList.size()) - 1);
  SetLangStrings();
}

QString TFoTidewell::CurrentRelease() const {
  const int i = CoRelease->currentIndex();
  return i >= 0 && i < vReleaseList.size() ? vReleaseList[i].section(QLatin1Char('='), 0, 0) : QString();
}

// A release that is not in the list gives index -1 and clears the selection; with duplicate keys
// the last entry wins. If the index stays the same, no change is reported.
void TFoTidewell::SetCurrentRelease(const QString& pRelease) {
  int lIndex = -1;
  for (int i = 0; i < vReleaseList.size(); ++i)
    if (vReleaseList[i].section(QLatin1Char('='), 0, 0) == pRelease) lIndex = i;
  if (lIndex == CoRelease->currentIndex()) return;
  CoRelease->setCurrentIndex(lIndex);
  CoReleaseClick();
}

void TFoTidewell::SetLangSelectionLocked(bool pLocked) { CoLanguages->setEnabled(!pLocked); }
void TFoTidewell::SetReleaseSelectionLocked(bool pLocked) { CoRelease->setEnabled(!pLocked); }

void TFoTidewell::CoReleaseClick() {
  if (vFilling) return;
  const bool lNone = CoRelease->currentIndex() < 0;
  CoRelease->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid %1; }")
                               .arg(lNone ? QStringLiteral("rgb(255, 0, 0)") : kGrey));
  SetReleaseMsg(lNone ? rmNoReleaseSelected : rmOK);
  const bool lEnabled = CoRelease->isEnabled();
  // The box is disabled during the callback so that no second choice starts a nested change, for
  // example while SetPartProgress processes events. lEnabled keeps a box that was locked before
  // locked afterwards.
  CoRelease->setEnabled(false);
  if (FOnReleaseChanged) FOnReleaseChanged();
  CoRelease->setEnabled(lEnabled);
  CoRelease->setFocus();
  SetState(twlBeforeSelection);
}

void TFoTidewell::CoLanguagesClick() {
  SetLangStrings();
  if (FOnLanguageChanged) FOnLanguageChanged();
}

// ---- state ------------------------------------------------------------------------------

tUpdateStartType TFoTidewell::UpdateStartType() const { return UpdateStartTypeOf(vStatuses); }

// Also used with the current state, to recompute the layout after vStatuses changed.
void TFoTidewell::SetState(tTidewellState pState) {
  vState = pState;
  const TTidewellLayout lLayout =
      TidewellLayout(vState, vStartedFromTQ55, UpdateStartType(), vReleaseMessageType);
  paFooter->setEnabled(lLayout.vFooterEnabled);
  pcOnlineOffline->setEnabled(lLayout.vFooterEnabled);
  pcOnlineOffline->setTabVisible(1, lLayout.vOfflineTabVisible);
  // Index 1 is the offline page. It is selected only while its tab is visible, otherwise the
  // online page comes to the front.
  pcOnlineOffline->setCurrentIndex(lLayout.vOfflinePageActive && lLayout.vOfflineTabVisible ? 1 : 0);
  LaUpdateInfo->setVisible(!LaUpdateInfo->text().isEmpty());
  paDownloadArea->setVisible(lLayout.vDownloadAreaVisible);
  RefreshStartButton();
  FitWindow();
}

// vFitting marks a resize event sent while adjustSize runs as the window's own; vFittedSize does
// the same for one that arrives later with that size. resizeEvent tests both before it stops the
// pop-up timer.
void TFoTidewell::FitWindow() {
  vFitting = true;
  adjustSize();
  vFitting = false;
  vFittedSize = size();
}

// Kept apart from SetState, so SetLangStrings can renew the caption without refitting the window.
// A layout without a start key, or an empty translation, hides the button.
void TFoTidewell::RefreshStartButton() {
  const TTidewellLayout lLayout =
      TidewellLayout(vState, vStartedFromTQ55, UpdateStartType(), vReleaseMessageType);
  btStart->setText(lLayout.vStartKey.isEmpty() ? QString()
                                               : GetLString(lLayout.vStartKey, lLayout.vStartDefault));
  btStart->setVisible(!btStart->text().isEmpty());
}

// Stores the type as well as the text, so SetLangStrings can write the same message again in
// another language.
void TFoTidewell::SetReleaseMsg(tUpdateReleaseMsgType pValue) {
  vReleaseMessageType = pValue;
  const auto [lKey, lDefault] = ReleaseMessageText(pValue);
  LaReleaseError->setText(lKey.isEmpty() ? QString() : GetLString(lKey, lDefault));
}

// Covers the fixed captions, the start button and the release message. Grid rows keep the texts
// they were added with until they are added again.
void TFoTidewell::SetLangStrings() {
  setWindowTitle(GetLString(QStringLiteral("IDUPDATE_Tidewell_Title"), QStringLiteral("TQ 55 Updatecenter")));
  LaRelease->setText(
      GetLString(QStringLiteral("IDUPDATE_Tidewell_SelRelease"), QStringLiteral("aktuelles Datenpaket")));
  btEnd->setText(GetLString(QStringLiteral("IDBUTTON_Exit"), QStringLiteral("Beenden")));
  btImport->setText(GetLString(QStringLiteral("IDUPDATE_BUTTON_IMPORT"), QStringLiteral("Import")));
  btProxySettings->setText(
      GetLString(QStringLiteral("IDUPDATE_ProxySettingsCaption"), QStringLiteral("Proxyeinstellungen")));
  gtvInfoArea->setHorizontalHeaderLabels(
      {GetLString(QStringLiteral("IDUPDATE_DataReleaseCaption"), QStringLiteral("Ausgabe")),
       GetLString(QStringLiteral("IDUPDATE_DataVersionCurrentCaption"), QStringLiteral("aktuelle Version")),
       GetLString(QStringLiteral("IDUPDATE_DataVersionFutureCaption"), QStringLiteral("verfügbare Version")),
       GetLString(QStringLiteral("IDUPDATE_DataInfoCaption"), QStringLiteral("Status"))});
  pcOnlineOffline->setTabText(
      0, GetLString(QStringLiteral("IDUPDATE_TabOnlineCaption"), QStringLiteral("Online")));
  pcOnlineOffline->setTabText(
      1, GetLString(QStringLiteral("IDUPDATE_TabOfflineCaption"), QStringLiteral("Offline")));
  RefreshStartButton();
  SetReleaseMsg(vReleaseMessageType);
}

// ---- grid -------------------------------------------------------------------------------

void TFoTidewell::InfoAreaBeginUpdate() { cxGrid->setUpdatesEnabled(false); }

void TFoTidewell::InfoAreaEndUpdate() {
  cxGrid->expandAll();
  int lHeight = cxGrid->header()->sizeHint().height() + 2 * cxGrid->frameWidth();
  for (int i = 0; i < gtvInfoArea->rowCount(); ++i) {
    const QModelIndex lGroup = gtvInfoArea->index(i, 0);
    // One row for the group and one for each child, all at the height of the first row. Groups
    // with 3 and 1 children add (1 + 3) + (1 + 1) = 6 row heights.
    lHeight += cxGrid->sizeHintForRow(0) * (1 + gtvInfoArea->rowCount(lGroup));
  }
  cxGrid->setFixedHeight(lHeight);
  cxGrid->setUpdatesEnabled(true);
  // The lines added since the last call may change the start type, so button and layout are
  // computed again.
  SetState(vState);
}

void TFoTidewell::InfoAreaClear() {
  // Removing the rows keeps the column headers, which clear on the model would drop.
  gtvInfoArea->removeRows(0, gtvInfoArea->rowCount());
  vStatuses.clear();
}

// Adds one line under the group for pType, creating that group at its first line. pAvailable comes
// before pInstalled in the parameters, but the columns show the installed version first.
void TFoTidewell::InfoAreaAddLine(int pType, const QString& pLabel, int pStatus, TUpdateVersion pAvailable,
                                  TUpdateVersion pInstalled, const QString& pSubRelease) {
  QStandardItem* lGroup = nullptr;
  for (int i = 0; i < gtvInfoArea->rowCount() && !lGroup; ++i)
    if (gtvInfoArea->item(i, 0)->data(Qt::UserRole).toInt() == pType) lGroup = gtvInfoArea->item(i, 0);
  if (!lGroup) {
    QString lText;
    switch (pType) {
      case utSoftware:
        lText = GetLString(QStringLiteral("IDUPDATE_TYPE_SOFTWARE"), QStringLiteral("Software"));
        break;
      case utData:
        lText = GetLString(QStringLiteral("IDUPDATE_TYPE_DATA"), QStringLiteral("Datenpaket"));
        break;
      case utConfigurator:
        lText = GetLString(QStringLiteral("IDUPDATE_TYPE_CONF"), QStringLiteral("Konfiguratoren"));
        break;
      default:
        lText = GetLString(QStringLiteral("IDUPDATE_ERROR_UNKNOWN"), QStringLiteral("Unbekannt/Fehler"));
    }
    lGroup = new QStandardItem(lText);
    // The type is the key by which later calls find this group, independent of the translated
    // text.
    lGroup->setData(pType, Qt::UserRole);
    lGroup->setBackground(QColor(238, 238, 238));
    gtvInfoArea->appendRow(lGroup);
    // Has to follow appendRow, because the view needs the row in the model.
    cxGrid->setFirstColumnSpanned(lGroup->row(), QModelIndex(), true);
  }
  QString lStatus;
  switch (pStatus) {
    case kLineUpToDate:
      lStatus =
          GetLString(QStringLiteral("IDUPDATE_NoUpdataAvailable"), QStringLiteral("ist auf aktuellem Stand"));
      break;
    case kLineDownload:
      lStatus = GetLString(QStringLiteral("IDUPDATE_OnlineUpdataAvailable"),
                           QStringLiteral("Update zum Download verfügbar"));
      break;
    case kLineLocal:
      lStatus = GetLString(QStringLiteral("IDUPDATE_LocalUpdataAvailable"),
                           QStringLiteral("Update lokal zur Installation verfügbar"));
      break;
    case kLineNoConnection:
      break;
    default:
      lStatus = GetLString(QStringLiteral("IDUPDATE_ERROR_UNKNOWN"), QStringLiteral("Unbekannt/Fehler"));
  }
  // Trimming removes the space that an empty pSubRelease would leave at the end.
  QList<QStandardItem*> lRow{new QStandardItem((pLabel + QLatin1Char(' ') + pSubRelease).trimmed()),
                             new QStandardItem(GridVersionText(pInstalled)),
                             new QStandardItem(GridVersionText(pAvailable)), new QStandardItem(lStatus)};
  lRow[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lRow[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lRow[3]->setData(pStatus, Qt::UserRole);
  lGroup->appendRow(lRow);
  // Keeps the status for UpdateStartType. InfoAreaClear has to empty this list together with the
  // rows, or old lines would still decide the start button.
  vStatuses << pStatus;
}

void TFoTidewell::SetUpdateInfo(const QString& pText) {
  LaUpdateInfo->setText(pText);
  LaUpdateInfo->setVisible(!pText.isEmpty());
  FitWindow();
}

// ---- progress and messages ----------------------------------------------------------------

void TFoTidewell::SetFullProgress(const QString& pText, int pPercent) {
  if (!pText.isEmpty()) LaProgressComplete->setText(pText);
  if (pPercent != -1) {
    pbComplete->setValue(pPercent);
    vTBProgress->Progress(pPercent);
  }
}

void TFoTidewell::SetPartProgress(const QString& pText, int pPercent) {
  if (!pText.isEmpty()) LaProgressPart->setText(pText);
  if (pPercent != -1) pbPart->setValue(pPercent);
  // Called on each report, changed or not, so that the window paints and reacts while the caller
  // works. Handlers can run inside this call.
  QCoreApplication::processEvents();
}

void TFoTidewell::ModalInfo(const QString& pText) {
  // A minimised window is restored first, and the events are processed so that it is on screen
  // before the box opens.
  if (isMinimized()) showNormal();
  QCoreApplication::processEvents();
  const TTopMostSuspender lSuspend(this);
  ShowMessageBox(this, pText, windowTitle(), mbtOK,
                 {GetLString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK"))});
}

bool TFoTidewell::MessageAbortRetry(const QString& pText) {
  return ShowMessageBox(this, pText, windowTitle(), mbtOK | mbtCancel,
                        {GetLString(QStringLiteral("IDBUTTON_Retry"), QStringLiteral("Wiederholen")),
                         GetLString(QStringLiteral("IDBUTTON_Cancel"), QStringLiteral("Abbrechen"))}) == mrOk;
}

bool TFoTidewell::MessageYesNo(const QString& pText, const QString& pYes, const QString& pNo) {
  return ShowMessageBox(this, pText, windowTitle(), mbtYes | mbtNo, {pYes, pNo}) == mrYes;
}

int TFoTidewell::MessageButtons(const QString& pText, const QString& pTitle, const QStringList& pButtons) {
  return ShowMessageBox(this, pText, pTitle, mbtOK, pButtons);
}

// ---- buttons --------------------------------------------------------------------------------

void TFoTidewell::SetProxyButtonEnabled(bool pEnabled) { btProxySettings->setEnabled(pEnabled); }

bool TFoTidewell::EditProxySettings(TLMRSettingsController& pSettings) {
  TFoProxySettings lDialog(this);
  lDialog.SetHelpContext(kHelpContext);
  // The controller is a reference and so never null here; false therefore means the user
  // cancelled.
  return lDialog.GO(&pSettings, [this](const QString& pKey, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
}

void TFoTidewell::PressStart() { btStartClick(); }

void TFoTidewell::btStartClick() {
  const tUpdateStartType lType = UpdateStartType();
  // Download leads to twlDownloading, installation to twlInstallation and anything else to
  // twlSelection, for which there is nothing to start. The state is set before FOnStart so that
  // the window already shows it during the run.
  SetState(lType == ustDownload ? twlDownloading : lType == ustInstallation ? twlInstallation : twlSelection);
  if (!FOnStart || vState == twlSelection) return;
  // Remembered now, because calls made during FOnStart can change vState.
  const bool lDownloading = vState == twlDownloading;
  if (lDownloading) showMinimized();
  FOnStart();
  if (lDownloading) {
    vMinimizeTimerSecCount = 0;
    // If the user has already restored the window, no pop-up is needed.
    if (isMinimized()) vPopupTimer->start();
  }
  // Recomputes the start button from the statuses as they are after the run.
  SetState(twlSelection);
}

void TFoTidewell::btImportClick() {
  if (!FOnImportFile) return;
  // vOpenDialog, when set, takes the place of the file dialog; an empty result counts as
  // cancelled.
  const QString lFile = vOpenDialog ? vOpenDialog()
                                    : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                   QStringLiteral("Archiv (*.ZIP *.zip)"));
  if (lFile.isEmpty() || !QFileInfo::exists(lFile)) return;
  SetState(twlImport);
  FOnImportFile(lFile);
  SetState(twlSelection);
}

// A handler takes over the closing entirely; it can use CloseWindow, which does not come back
// here.
void TFoTidewell::btEndClick() {
  if (FOnCloseSoftware)
    FOnCloseSoftware();
  else
    close();
}

void TFoTidewell::CloseWindow() { close(); }

bool TFoTidewell::PopupTimerActive() const { return vPopupTimer->isActive(); }

// Ticks 1 to 5 only count. The sixth, about six seconds after the start, stops the timer, so the
// window is raised once per download, and restores it if it is still minimised.
void TFoTidewell::PopupTimerTick() {
  ++vMinimizeTimerSecCount;
  if (vMinimizeTimerSecCount <= kPopupAfterTicks) return;
  vPopupTimer->stop();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  setFocus();
}

void TFoTidewell::resizeEvent(QResizeEvent* pEvent) {
  QWidget::resizeEvent(pEvent);
  // The user arranged the window: no pop-up.
  if (!vFitting && pEvent->size() != vFittedSize) vPopupTimer->stop();
}
