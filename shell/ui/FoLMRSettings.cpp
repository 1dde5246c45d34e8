/*
 * Shows the program's settings as a list of pages beside a stack of frames and saves them when the
 * dialog is accepted. GO drives the whole run: Prepare hands the base data to the frames and picks
 * the first page, exec shows the dialog, and SaveSettings then collects the frames and flushes the
 * settings. A page's number is at once its list row, its stack index and its place in kPages, so
 * these orders must stay the same. The two data folders are the exception to saving at the end:
 * ChangePath writes them while the dialog is still open.
 */
#include "shell/ui/FoLMRSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/DesktopFolder.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"
#include "shell/ui/FraSettingsArchive.h"
#include "shell/ui/FraSettingsBAZAARUpload.h"
#include "shell/ui/FraSettingsCatalog.h"
#include "shell/ui/FraSettingsCurrency.h"
#include "shell/ui/FraSettingsEDIFACT.h"
#include "shell/ui/FraSettingsImportExport.h"
#include "shell/ui/FraSettingsInternet.h"
#include "shell/ui/FraSettingsPaths.h"
#include "shell/ui/FraSettingsShoppingCart.h"
#include "shell/ui/FraSettingsUpdates.h"

namespace {

// One settings page: the text key of its caption, the caption used when no translation is at hand,
// and its help topic. Topic 0 means that the page has none of its own.
struct TPageInfo {
  const char* vCaptionKey;
  const char* vCaption;
  int vHelpTopic;
};

// In page order.
const TPageInfo kPages[kLMRSettingsPageCount] = {
    {"IDSETTINGSDLG_CatalogCaption", "Katalog", 3040},
    {"IDSETTINGSDLG_sEDIFACTCaption", "EDIFACT", 3041},
    {"IDSETTINGSDLG_sBazaarUploadCaption", "Bazaar-Upload", 3042},
    {"IDSETTINGSDLG_CurrencyCaption", "Währung", 3046},
    {"IDSETTINGSDLG_SCartCaption", "Warenkorb", 3043},
    {"IDSETTINGSDLG_CartArchiveCaption", "Warenkorbarchiv", 3044},
    {"IDSETTINGSDLG_PathsCaption", "Pfade", 3045},
    {"IDSETTINGSDLG_ImpExpCaption", "Import/Export", 6000},
    {"IDSETTINGSDLG_INetCaption", "Internet", 6100},
    {"IDSETTINGSDLG_UpdatesCaption", "Updates", 0},
};

}  // namespace

TFoLMRSettings::TFoLMRSettings(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoLMRSettings"));
  SetWhiteBackground(this);

  lbPages = new QListWidget(this);
  lbPages->setObjectName(QStringLiteral("lbPages"));
  lbPages->setFixedWidth(170);
  lbPages->setSpacing(2);
  pgSettings = new QStackedWidget(this);
  pgSettings->setObjectName(QStringLiteral("pgSettings"));

  // The frames belong to the stack from the start, so Qt deletes them together with the dialog.
  FraSettingsCatalog = new TFraSettingsCatalog(pgSettings);
  fraSettingsEDIFACT = new TfraSettingsEDIFACT(pgSettings);
  fraSettingsBAZAARUpload = new TfraSettingsBAZAARUpload(pgSettings);
  fraSettingsCurrency = new TfraSettingsCurrency(pgSettings);
  fraSettingsShoppingCart = new TfraSettingsShoppingCart(pgSettings);
  fraSettingsArchive = new TfraSettingsArchive(pgSettings);
  fraSettingsPaths = new TfraSettingsPaths(pgSettings);
  FraSettingsImportExport = new TFraSettingsImportExport(pgSettings);
  FraSettingsInternet = new TFraSettingsInternet(pgSettings);
  fraSettingsUpdates = new TfraSettingsUpdates(pgSettings);
  // The order here must follow the page numbers and kPages. A frame in the wrong place would
  // appear under another page's caption and help topic, and nothing would report it.
  QWidget* const lFrames[kLMRSettingsPageCount] = {
      FraSettingsCatalog,      fraSettingsEDIFACT, fraSettingsBAZAARUpload, fraSettingsCurrency,
      fraSettingsShoppingCart, fraSettingsArchive, fraSettingsPaths,        FraSettingsImportExport,
      FraSettingsInternet,     fraSettingsUpdates};
  // Frame and list row are added in the same pass, which keeps row i and stack index i on the same
  // page. Rows are later hidden, not removed, so the numbers stay valid.
  for (int i = 0; i < kLMRSettingsPageCount; ++i) {
    pgSettings->addWidget(lFrames[i]);
    lbPages->addItem(QString::fromUtf8(kPages[i].vCaption));
  }

  btOK = new QPushButton(QStringLiteral("Speichern"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));

  auto* lLayout = new QVBoxLayout(this);
  auto* lBody = new QHBoxLayout();
  lBody->addWidget(lbPages);
  lBody->addWidget(pgSettings, 1);
  lLayout->addLayout(lBody, 1);
  auto* lButtons = new QHBoxLayout();
  lButtons->addStretch(1);
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btHelp);
  lLayout->addLayout(lButtons);
  resize(780, 540);

  connect(lbPages, &QListWidget::currentRowChanged, this, [this](int pRow) { PageChanged(pRow); });
  // Accepting only closes the dialog with its result; nothing is saved here. GO calls SaveSettings
  // once exec has returned.
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Reads vHelpContext at the time of the click, so the topic is that of the page then showing.
  connect(btHelp, &QPushButton::clicked, this, [this] { tHelpController::ShowHelp(vHelpContext); });
  connect(fraSettingsPaths->rwUserPath.vChange, &QToolButton::clicked, this, [this] { ChangeUserPath(); });
  connect(fraSettingsPaths->rwAllUsersPath.vChange, &QToolButton::clicked, this,
          [this] { ChangeAllUserPath(); });

  // Comes after the connections, so that the row change reaches PageChanged and sets the stack
  // page and the help topic along with the list.
  lbPages->setCurrentRow(pgCatalog);
}

// Gives 0 for a number outside the page range as well as for a page without a topic: pgCatalog
// gives 3040, the updates page 0.
int TFoLMRSettings::HelpTopic(TLMRSettingsPage pPage) {
  return pPage >= 0 && pPage < kLMRSettingsPageCount ? kPages[pPage].vHelpTopic : 0;
}

// Follows the current customer's contact to its organisation and takes that organisation's EDI
// address. A missing controller, an empty organisation ID or an ID without data ends in an empty
// string, so callers need no checks of their own.
QString TFoLMRSettings::DefaultEDIMailAdress(TLMRBaseDataController* pBasedataController) {
  if (!pBasedataController || !pBasedataController->CustomerDataController() ||
      !pBasedataController->KorvaneContactPartnerController())
    return QString();
  const QString lOrgID =
      pBasedataController->CustomerDataController()->CustomerData()->CurrentCustomer().KorvaneContact().OrgID;
  if (lOrgID.isEmpty()) return QString();
  const TLMROrgID* lData =
      pBasedataController->KorvaneContactPartnerController()->OrgIDController()->GetData(lOrgID);
  return lData ? lData->EDIMailAddr() : QString();
}

// Before Prepare has set the base data the default text is returned, so this may be called at any
// time. Defaults are read as UTF-8 because they hold umlauts; the keys are plain ASCII.
QString TFoLMRSettings::GetLString(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return vBasedataController ? vBasedataController->LString(QString::fromLatin1(pKey), QString(), lDefault)
                             : lDefault;
}

// Changes the texts of the existing rows and leaves their order and selection alone. The window
// title set here also serves as the title of the message boxes.
void TFoLMRSettings::SetLangstrings() {
  setWindowTitle(GetLString("IDSETTINGSDLG_Title", "Einstellungen"));
  btOK->setText(GetLString("IDBUTTON_Save", "Speichern"));
  btCancel->setText(GetLString("IDBUTTON_Cancel", "Abbrechen"));
  for (int i = 0; i < kLMRSettingsPageCount; ++i)
    lbPages->item(i)->setText(GetLString(kPages[i].vCaptionKey, kPages[i].vCaption));
}

// Must succeed before the dialog is shown. It returns false, with a log line, if the base data or
// its settings controller is missing; GO then opens nothing. A frame's failure does not count,
// because the results of the Init calls are not looked at.
bool TFoLMRSettings::Prepare(TLMRBaseDataController* pBasedataController, TLMRSettingsPage pActivePage) {
  vBasedataController = pBasedataController;
  if (!vBasedataController || !vBasedataController->SettingsController()) {
    TLogInfo::AddLog(QStringLiteral("Settings dialog: no base data"));
    return false;
  }
  TLMRBaseDataController& lRoot = *vBasedataController;
  TLMRSettingsController* lSettings = lRoot.SettingsController();
  const TLangStringHookFunc lLString = lRoot.LStringHook();

  // 1.-2.
  const QString lDefaultEDIMailAdress = DefaultEDIMailAdress(vBasedataController);
  // The hook is set before the Init calls below, so these frames have it while they start. The
  // others are served differently: the paths page gets the hook as an Init argument, the currency
  // page gets a finished title, and the archive and updates pages get the base data controller.
  for (TfraSettingsTemplate* lFrame : std::initializer_list<TfraSettingsTemplate*>{
           fraSettingsEDIFACT, fraSettingsBAZAARUpload, fraSettingsShoppingCart, FraSettingsCatalog,
           FraSettingsImportExport, FraSettingsInternet})
    lFrame->SetOnGetLString(lLString);

  // 3. A page that fails to start stays empty; the dialog opens all the same.
  fraSettingsEDIFACT->Init(lSettings, lDefaultEDIMailAdress);
  // Without a URL controller the upload page starts with an empty target address.
  fraSettingsBAZAARUpload->Init(
      lSettings,
      lRoot.URLController() ? lRoot.URLController()->GetURL(QStringLiteral("XMLUploadTarget")) : QString());
  // Each currency hook may be unset. A missing factor counts as 1.0, and a missing shown currency
  // becomes an empty string, which hides the currency page further down.
  const TLMRCountryCurrencyHooks& lCurrencies = lRoot.CountryCurrencyHooks();
  const QString lBaseCurrency = lRoot.DBHeader() ? lRoot.DBHeader()->BaseCurrency().vValue : QString();
  const QString lShownCurrency = lCurrencies.ShownCurrency ? lCurrencies.ShownCurrency() : QString();
  fraSettingsCurrency->Init(GetLString("IDSETTINGS_CurrencyTitle", "WÄHRUNG"), lBaseCurrency,
                            lCurrencies.ShownCurrencyFactor ? lCurrencies.ShownCurrencyFactor() : 1.0,
                            lShownCurrency);
  fraSettingsShoppingCart->Init(vBasedataController);
  fraSettingsArchive->Init(lSettings, vBasedataController);
  FraSettingsCatalog->Init(lSettings, vBasedataController);
  FraSettingsImportExport->Init(lSettings);
  FraSettingsInternet->Init(lSettings);
  fraSettingsUpdates->Init(lSettings, vBasedataController);
  fraSettingsPaths->Init(lRoot.PathController(), lLString);

  // 4.
  SetLangstrings();

  // 5. Without a shown currency of its own the page has nothing to show.
  lbPages->item(pgCurrency)->setHidden(lShownCurrency.isEmpty() || lShownCurrency == lBaseCurrency);
  // The catalogue page is selected first as a fallback, since SelectPage ignores a hidden page. If
  // pgCurrency is asked for while base and shown currency are both "EUR", its row is hidden and
  // the dialog opens on the catalogue page.
  lbPages->setCurrentRow(pgCatalog);
  SelectPage(pActivePage);
  return true;
}

// Does nothing for a hidden page or a number out of range; the current page stays. Setting the row
// is enough, because its change signal moves the stack through PageChanged.
void TFoLMRSettings::SelectPage(TLMRSettingsPage pPage) {
  if (PageShown(pPage)) lbPages->setCurrentRow(pPage);
}

// Asks the stack, not the list. The two agree as long as page changes go through the list, whose
// signal PageChanged passes on to the stack.
TLMRSettingsPage TFoLMRSettings::ActivePage() const { return TLMRSettingsPage(pgSettings->currentIndex()); }

// The range is tested first because item() returns null for a row that does not exist.
bool TFoLMRSettings::PageShown(TLMRSettingsPage pPage) const {
  return pPage >= 0 && pPage < kLMRSettingsPageCount && !lbPages->item(pPage)->isHidden();
}

// Null for a number outside the stack, as QStackedWidget gives it. Hidden pages are returned like
// the others.
QWidget* TFoLMRSettings::Page(TLMRSettingsPage pPage) const { return pgSettings->widget(pPage); }

// Brings the stack and the help topic in line with the selected row.
void TFoLMRSettings::PageChanged(int pIndex) {
  // The list reports -1 when it has no current row; the last page then stays visible.
  if (pIndex < 0) return;
  pgSettings->setCurrentIndex(pIndex);
  const int lTopic = HelpTopic(TLMRSettingsPage(pIndex));
  // A page without a topic keeps the one before it: going from Internet to Updates leaves 6100 in
  // place, so the help button still opens a page.
  if (lTopic != 0) vHelpContext = lTopic;
}

// Collects the frames first, then updates the archive path, and flushes last, so that the flush
// covers what the frames handed over. The result is true only if each frame and the flush
// succeeded; a failure does not undo what was already taken over. The currency and paths pages are
// not in the list: the latter's folders are written by ChangePath.
bool TFoLMRSettings::SaveSettings() {
  if (!vBasedataController) return false;
  TLMRBaseDataController& lRoot = *vBasedataController;
  // Every page is saved, also after one failed, so that nothing else is lost.
  bool lResult = true;
  for (TfraSettingsTemplate* lFrame : std::initializer_list<TfraSettingsTemplate*>{
           fraSettingsEDIFACT, fraSettingsBAZAARUpload, fraSettingsShoppingCart, FraSettingsCatalog,
           FraSettingsImportExport, FraSettingsInternet, fraSettingsUpdates, fraSettingsArchive}) {
    if (lFrame->DeInit()) continue;
    TLogInfo::AddLog(QStringLiteral("Settings dialog: not saved: ") + lFrame->objectName());
    lResult = false;
  }
  // The new path is read back from the settings instead of from the frame, so this has to stay
  // behind the loop that ran the archive page's DeInit.
  if (fraSettingsArchive->PathChanged())
    lRoot.PathController()->SetArchivePathBase(
        lRoot.SettingsController()->GetValue(QStringLiteral("ordering/archivation/path"), QString()));
  // Runs even when a frame failed, so the values of the other frames still reach the settings
  // files.
  if (!lRoot.SettingsController()->FlushSettings()) {
    TLogInfo::AddLog(QStringLiteral("Settings dialog: settings files not written"));
    lResult = false;
  }
  // Called whatever the result, because part of the settings may have been taken over even when
  // saving as a whole failed.
  lRoot.NetworkModeChanged();
  return lResult;
}

// True means accepted and completely saved. False covers three cases that the caller cannot tell
// apart: the dialog could not be prepared, it was cancelled, or saving was incomplete. Only the
// last one shows a message here.
bool TFoLMRSettings::GO(TLMRBaseDataController* pBasedataController, TLMRSettingsPage pActivePage) {
  if (!Prepare(pBasedataController, pActivePage)) return false;
  bool lAccepted = false;
  {
    // The inner block ends the suspender as soon as exec returns, before anything is saved or the
    // error message opens.
    const TTopMostSuspender lSuspender(this);
    lAccepted = exec() == QDialog::Accepted;
  }
  if (!lAccepted) return false;
  if (SaveSettings()) return true;
  ShowMessage(GetLString("IDSETTINGSDLG_SaveError",
                         "Die Einstellungen konnten nicht vollständig gespeichert werden!"));
  return false;
}

void TFoLMRSettings::ShowMessage(const QString& pText) {
  ShowMessageBox(this, ShownText(pText), windowTitle(), mbtOK, {GetLString("IDBUTTON_OK", "OK")});
}

// Both buttons share ChangePath: false stands for the personal folder, true for the one common to
// all users.
void TFoLMRSettings::ChangeUserPath() { ChangePath(false); }

void TFoLMRSettings::ChangeAllUserPath() { ChangePath(true); }

// Warns, asks for the folder, writes it and reports the outcome, in that order. The warning offers
// just an OK button, so the way to back out is to cancel the folder selection that follows.
void TFoLMRSettings::ChangePath(bool pAllUsers) {
  if (!vBasedataController) return;
  TLMRPathController* lPaths = vBasedataController->PathController();
  const TfraSettingsPaths::TRow& lRow =
      pAllUsers ? fraSettingsPaths->rwAllUsersPath : fraSettingsPaths->rwUserPath;
  ShowMessage(
      pAllUsers ? GetLString("IDSETTINGSDLG_AllUserPathChangeWarning",
                             "Achtung!\r\nDie Änderung des Benutzerdatenpfads wird die Anwenderdaten nicht "
                             "mit kopieren.\r\nDies muß manuell gemacht werden.\r\nDas Unterverzeichniss für "
                             "das TQ 55 Release wird vom TQ 55 automatisch angefügt.")
                : GetLString("IDSETTINGSDLG_UserPathChangeWarning",
                             "Achtung!\r\nDie Änderung des Pfads der persönlichen Daten wird für alle User "
                             "gelten.\r\nDie Unterverzeichnisse für Benutzer und TQ 55 Release werden vom TQ "
                             "55 jeweils automatisch angefügt."));
  // The row's text is not updated after a change. Someone who moves from folder A to B and presses
  // the button again is therefore still asked with A as the current folder.
  const QString lFolder = SelectFolder(this, lRow.vTitle->text(), lRow.vFolder->text());
  // An empty answer means no folder was chosen: the stored path stays as it is and no further
  // message appears.
  if (lFolder.isEmpty()) return;
  // Written at once, whatever the dialog's result; the text boxes keep the
  // folders of this run.
  const bool lOK = pAllUsers ? lPaths->SetAllUserPath(lFolder) : lPaths->SetUserPath(lFolder);
  // Success and failure each have their own text per path. The success texts say that the new
  // folder applies after a restart, which is why no frame is started again here.
  if (pAllUsers)
    ShowMessage(
        lOK ? GetLString("IDSETTINGSDLG_AllUserPathChangedOK",
                         "Die Änderung des Benutzerdatenpfads wird erst nach einem Neustart des TQ 55 aktiv.")
            : GetLString("IDSETTINGSDLG_AllUserPathChangedError",
                         "Der Benutzerdatenpfad konnte nicht geändert werden!"));
  else
    ShowMessage(
        lOK ? GetLString("IDSETTINGSDLG_UserPathChangedOK",
                         "Die Änderung des persönlichen Datenpfades wird erst nach einem Neustart des TQ "
                         "55 aktiv.")
            : GetLString("IDSETTINGSDLG_UserPathChangedError",
                         "Der persönliche Datenpfad konnte nicht geändert werden!"));
}
