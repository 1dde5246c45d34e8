#pragma once
// The settings dialog: one modal window with a page per group of settings.
// Opening it loads every page from the settings store; OK saves every page
// (also those never looked at) in a fixed order, writes the settings files
// and tells the base data controller that the network mode may have
// changed; Cancel saves nothing. Only a change of the personal or the all
// users' folder is written at once, to PathSettings.ini, since it takes
// effect at the next start whatever the dialog's result.
//
// Callers create the window over their own, call GO with the page to open
// and free it: the catalogue window (catalogue page), the order sending
// (EDIFACT page), the table import and export (import and export page).
#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TFraSettingsCatalog;
class TFraSettingsImportExport;
class TFraSettingsInternet;
class TLMRBaseDataController;
class TfraSettingsArchive;
class TfraSettingsBAZAARUpload;
class TfraSettingsCurrency;
class TfraSettingsEDIFACT;
class TfraSettingsPaths;
class TfraSettingsShoppingCart;
class TfraSettingsTemplate;
class TfraSettingsUpdates;

enum TLMRSettingsPage {
  pgCatalog = 0,
  pgEDIFACT = 1,
  pgBazaarUpload = 2,
  pgCurrency = 3,
  pgSCart = 4,
  pgSCartArchive = 5,
  pgPaths = 6,
  pgImportExport = 7,
  pgInternet = 8,
  pgUpdates = 9,
};
inline constexpr int kLMRSettingsPageCount = 10;

class TFoLMRSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFoLMRSettings(QWidget* AOwner = nullptr);

  // Fills the pages, shows the dialog modally on pActivePage and saves on OK.
  // True when the user saved and everything was written. False on Cancel,
  // without a base data controller, and when a page or the settings files
  // could not be written, which the user is told.
  bool GO(TLMRBaseDataController* pBasedataController, TLMRSettingsPage pActivePage);

  // GO's steps before the modal loop; false without a base data controller.
  bool Prepare(TLMRBaseDataController* pBasedataController, TLMRSettingsPage pActivePage);
  // GO's steps on OK; false when a page's save or writing the files failed.
  bool SaveSettings();

  // The help topic of a page; 0 for the updates page, which keeps the topic
  // shown before.
  static int HelpTopic(TLMRSettingsPage pPage);
  // The EDI mail address of the organisation ID of the current customer's
  // maker contact; empty without such a contact or ID.
  static QString DefaultEDIMailAdress(TLMRBaseDataController* pBasedataController);

  void SelectPage(TLMRSettingsPage pPage);
  TLMRSettingsPage ActivePage() const;
  bool PageShown(TLMRSettingsPage pPage) const;
  int HelpContext() const { return vHelpContext; }
  QWidget* Page(TLMRSettingsPage pPage) const;

  QListWidget* lbPages;
  QStackedWidget* pgSettings;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

  TFraSettingsCatalog* FraSettingsCatalog;
  TfraSettingsEDIFACT* fraSettingsEDIFACT;
  TfraSettingsBAZAARUpload* fraSettingsBAZAARUpload;
  TfraSettingsCurrency* fraSettingsCurrency;
  TfraSettingsShoppingCart* fraSettingsShoppingCart;
  TfraSettingsArchive* fraSettingsArchive;
  TfraSettingsPaths* fraSettingsPaths;
  TFraSettingsImportExport* FraSettingsImportExport;
  TFraSettingsInternet* FraSettingsInternet;
  TfraSettingsUpdates* fraSettingsUpdates;

 private:
  void SetLangstrings();
  void PageChanged(int pIndex);
  void ChangeUserPath();
  void ChangeAllUserPath();
  void ChangePath(bool pAllUsers);
  void ShowMessage(const QString& pText);
  QString GetLString(const char* pKey, const char* pDefault) const;

  TLMRBaseDataController* vBasedataController = nullptr;
  int vHelpContext = 0;
};
