#pragma once
// The composition root of one installation: creates and owns every shared
// controller of the catalogue, wires their callbacks to each other and to
// itself, keeps the current data language, interface language and region,
// and runs the start-up in two phases: InitSW on the program installation
// alone, then InitData on the catalogue release chosen in between.
//
// Build it through Create<T>(), which runs the virtual factories of the
// most derived class.
//
// Controllers of other subsystems join as those subsystems are built: the
// article layer's article loader, pricing with its conditions, countries
// and currencies, metal factors, the option-key analyser and configurators
// serve it; the catalogue's trees and view definitions and the shell's HTTP
// transfer and proxy data serve it too.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/text/SWVarsController.h"
#include "foundation/settings/SettingsHook.h"

class QObject;
class TAddressStateListLoaderLMR;
class TCommandLineController;
class TConfiguratorController;
class TIPCConfiguratorController;
class TKorvaneContactPartner;
class TKorvaneContactPartnerController;
class TLMRConditionController;
class TLMRCountryCurrencyController;
class TLMRCustomerDataController;
class TLMRMetalFactorController;
class TLMRPricingController;
class TLMRPreloadController;
class TLMRDBHeader;
class TLMRMenueData;
class TLMRPathController;
class TLMRSettingsController;
class TLMRTreeData;
class TLangStringController;
class TNetworkListManagerWrapper;
class TURLController;
class TURLData;
class tCatalogValidityController;
class tDBBackend;
class tDBDataset;
class tLMRNodeDataController;
class tLMRDataController;
class tLMRViewDefinition;
class tLMRViewDefinitions;
class tPartNoPMDDataLoaderLMR;
class tPartNoPMDRawDataLMR;
class tTreeListViews;
class tXDSAnalyzer;
class tdxPrintingSystemLanguageChanger;

// One row of Init_VersionInfos of the base database.
struct TLMRVersionInfo {
  QString Version;  // column ID
  QString Copyright;
  QString OrderNo;
  QString ReleaseD;  // column Release
  QString EDIVerStr;
  QString Comment;

  void Clear() { *this = TLMRVersionInfo(); }
  // The current row; false (record cleared) without one.
  bool LoadFromDS(tDBDataset* pDS);
};

// What the start-up shows the user. The program connects the start screen
// and the message box (foundation/root/ui/StartScreenUI.h); without that the
// texts go nowhere and no question can be asked.
struct TLMRStartUpUI {
  std::function<void(const QString& pText)> SetText;
  std::function<void()> ShowProgress;
  std::function<void()> HideProgress;
  std::function<void(int pPercent)> SetProgress;
  // A question with the buttons Yes and No (captions given); the modal
  // result, 6 for Yes.
  std::function<int(const QString& pMessage, const QString& pTitle, const QStringList& pCaptions)> AskYesNo;
  // A message with one button (caption given) over the window pOwner (a
  // widget; without one over the start screen).
  std::function<void(QObject* pOwner, const QString& pMessage, const QStringList& pCaptions)> ShowMessage;
};

// What the settings dialog reads of the country and currency controller:
// the countries as (ISO code, name in the language) in list order, the
// shown currency, and the factor that turns 1 of the database currency into
// it. The root fills them from its controller; a harness may set others.
struct TLMRCountryCurrencyHooks {
  std::function<QList<std::pair<QString, QString>>(const QString& pLangISO)> Countries;
  std::function<QString()> ShownCurrency;
  std::function<double()> ShownCurrencyFactor;
};

class TLMRBaseDataController;
using TLMRBaseDataNotifyEvent = std::function<void(TLMRBaseDataController* Sender)>;
using TLMRShownCurrencyChangedEvent =
    std::function<void(TLMRBaseDataController* Sender, const QString& pNewCurrency)>;
// A notice in the notification area: title, text, how long it shows, and a
// flag the shell passes on.
using TLMRShowTrayHintEvent =
    std::function<void(const QString& pTitle, const QString& pText, int pMilliseconds, bool pFlag)>;

// Option-key controllers take the article loader, the analyser, the data
// language, the Z-option setting and the catalogue id from it
// (NewXDSDataControllerLMR); part-number controllers also the pricing, the
// metal factors and the active customer (TPartNoControllerLMR).
class TLMRBaseDataController : public TPartNoControllerBaseData {
 public:
  // Builds a controller of type T and its owned controllers.
  template <class T = TLMRBaseDataController, class... TArgs>
  static std::unique_ptr<T> Create(TArgs&&... pArgs) {
    std::unique_ptr<T> lResult(new T(std::forward<TArgs>(pArgs)...));
    lResult->Build();
    return lResult;
  }

  // Use Create: the owned controllers are made after construction, so that
  // the factories of a subclass take part.
  TLMRBaseDataController();
  ~TLMRBaseDataController() override;
  TLMRBaseDataController(const TLMRBaseDataController&) = delete;
  TLMRBaseDataController& operator=(const TLMRBaseDataController&) = delete;

  // First start-up phase: paths, program settings, log file, program texts,
  // menu and cart view definitions, the user's program settings, database
  // grid views, backend, base database and URL table. False ends the program.
  virtual bool InitSW(const QString& pProgramPath, bool pDebugMode);
  // Opens this run's log file in the user's Logs folder and writes the header.
  bool StartLogfile();
  // Second start-up phase, on the release set on the path controller.
  virtual bool InitData();
  // Loads the product trees of the release into the tree store; false ends
  // the program's start.
  virtual bool InitTree();
  // The password of every protected release database, from the
  // installation's deployment settings; never logged.
  virtual QString GetDatabasePassword(const QString& pFilename);
  virtual void DeInit() {}
  // The external configurators: the list of the current data language and
  // region, and unless pOnlineOnly the local installation with its server.
  bool InitVEXEL(bool pOnlineOnly);
  // The generic configurators of the release's and the common configurators
  // folder; true when neither exists.
  bool InitConfigurators();
  virtual void SetHelpfile();
  // The proxy of every transfer from Internet/Proxy/...: the system's proxy
  // when SET is "0", else the keys HTTP, HTTPS and WithLogin. Run by the
  // data start-up and again after the settings dialog.
  void LoadProxySettings();
  // Fetches the metal day prices (URL key RMAT_NOTIERUNGENURL) with internet
  // access, a region other than "WW" and metal surcharges on; the document
  // goes to the metal factor controller and to "Metalnotations.xml" of the
  // all-users folder. Messages and progress on the start screen with
  // pWithSplash, else a message box over pParentForm.
  bool DownloadMetalNotations(QObject* pParentForm, bool pWithSplash);
  void SetCountryCurrencyHooks(TLMRCountryCurrencyHooks pHooks) { vCountryCurrencyHooks = std::move(pHooks); }
  const TLMRCountryCurrencyHooks& CountryCurrencyHooks() const { return vCountryCurrencyHooks; }
  // Run by the article loader after each article row was read: an article
  // that carries no metal surcharge loses its metal data.
  virtual void DoDataAfterLoad(tPartNoPMDRawDataLMR& pData);
  void NetworkModeChanged();

  // Languages and region (see the settings Localization/...).
  QString CurrentDataLanguage() override;
  void SetCurrentDataLanguage(const QString& pValue);
  QString CurrentGUILanguage();
  // An empty value only clears the cache.
  void SetCurrentGUILanguage(const QString& pValue);
  QString CurrentRegion();
  // Only while Localization/RegionFix is "0".
  void SetCurrentRegion(const QString& pValue);
  QString BaseRegion();
  QString DefaultListpriceTypeStr();

  // The price type that the active customer's prices start from.
  QString CurrentPriceTypeStr() const override;
  // The active customer's number, price group and pricing type, and the
  // current project.
  TPartNoPricingContext CurrentPricingContext() override;

  bool InternetAutoDetectionActive();
  bool InternetConnectionDetected();
  bool ManualOfflineMode();
  bool CatalogHasInternetAccess();
  bool ZOptRepeatedSelectionOK() override;
  // "CatalogID" of the release header.
  QString XDSCatalogID() override;

  static bool IsSettingsValueName(const QString& pDataName);
  QString GetValueFromDataName(const QString& pDataName);

  // The answers of the software variables this controller knows.
  QString GetVarFromName(TSWVarName pVarName, const QString& pParam);

  // Owned controllers.
  tDBBackend* DBBackend() const override { return vDBBackend.get(); }
  TLMRDBHeader* DBHeader() const { return vDBHeader.get(); }
  TURLData* URLData() const { return vURLData.get(); }
  TURLController* URLController() const { return vURLController.get(); }
  TLMRPathController* PathController() const { return vPathController.get(); }
  TLMRSettingsController* SettingsController() const { return vSettingsController.get(); }
  TLangStringController* LanguageController() const { return vLanguageController.get(); }
  TCommandLineController* CommandLineController() const { return vCommandLineController.get(); }
  TSWVarController* Parser() const { return vParser.get(); }
  TLMRMenueData* MenuData() const { return vMenuData.get(); }
  tTreeListViews* TreeListViewsData() const { return vTreeListViews.get(); }
  tLMRDataController* LMRDataController() const { return vLMRDataController.get(); }
  tCatalogValidityController* ValidityStageController() const { return vValidityStageController.get(); }
  TNetworkListManagerWrapper* NetworkListManager() const { return vNetworkListManager.get(); }
  tLMRNodeDataController* LMRNodeDataController() const { return vLMRNodeDataController.get(); }
  TLMRTreeData* LMRTreeData() const { return vLMRTreeData.get(); }
  tLMRViewDefinitions* LMRGridDefinitions() const { return vGridDefinitions.get(); }
  tLMRViewDefinition* ArticleDetailsView() const { return vArticleDetailsView.get(); }
  TKorvaneContactPartnerController* KorvaneContactPartnerController() const {
    return vKorvaneContactPartnerController.get();
  }
  TLMRCustomerDataController* CustomerDataController() const { return vCustomerDataController.get(); }
  TAddressStateListLoaderLMR* StatesList() const { return vStatesList.get(); }
  TIPCConfiguratorController* IPCController() const { return vIPCController.get(); }
  TConfiguratorController* Configurators() const { return vConfigurators.get(); }
  TLMRPreloadController* PreloadController() const { return vPreloadController.get(); }
  TLMRMetalFactorController* MetalFactorController() const override {
    return vMetalFactorController.get();
  }
  tPartNoPMDDataLoaderLMR* PartNoPMDDataLoaderLMR() const { return vPartNoPMDDataLoaderLMR.get(); }
  // Shared by every option-key controller; initialised with "XDS_ETAB" and "XDS_KTAB".
  tXDSAnalyzer* XDSAnalyzer() const override { return vXDSAnalyzer.get(); }
  tPartNoPMDDataLoaderLMR* XDSArticleLoader() const override { return PartNoPMDDataLoaderLMR(); }
  TLMRCountryCurrencyController* LMRCountryCurrencyController() const {
    return vLMRCountryCurrencyController.get();
  }
  TLMRPricingController* PricingController() const override { return vPricingController.get(); }
  const TLMRVersionInfo& VersionInfo() const { return vVersionInfo; }
  const QString& CatalogTitle() const { return vCatalogTitle; }
  void SetCatalogTitle(const QString& pValue) { vCatalogTitle = pValue; }
  bool CatalogReleaseIsCurrent() const { return vCatalogReleaseIsCurrent; }
  void SetCatalogReleaseIsCurrent(bool pValue) { vCatalogReleaseIsCurrent = pValue; }
  const QString& LatestSWRelease() const { return vLatestSWRelease; }
  void SetLatestSWRelease(const QString& pValue) { vLatestSWRelease = pValue; }

  // The interface text of the key in the current interface language.
  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefault);
  // LString as the hook the controllers take.
  TLangStringHookFunc LStringHook() override;

  const TLMRStartUpUI& StartUpUI() const { return vUI; }
  void SetStartUpUI(TLMRStartUpUI pUI) { vUI = std::move(pUI); }
  void SetOnNetworkModeChanged(TLMRBaseDataNotifyEvent pEvent) { FOnNetworkModeChanged = std::move(pEvent); }
  void SetOnActiveCustomerChanged(TLMRBaseDataNotifyEvent pEvent) {
    FOnActiveCustomerChanged = std::move(pEvent);
  }
  void SetOnShowTrayHint(TLMRShowTrayHintEvent pEvent) { FOnShowTrayHint = std::move(pEvent); }
  void SetOnShownCurrencyChanged(TLMRShownCurrencyChangedEvent pEvent) {
    FOnShownCurrencyChanged = std::move(pEvent);
  }
  // The user picked a shown currency: stored in the user settings, then
  // OnShownCurrencyChanged.
  void ShownCurrencyChanged(const QString& pNewCurrency);
  // Opens the condition table for pricing: the first physical table of
  // the logical table "Conditions"; false without one.
  virtual bool InitConditions();

  // Handlers lent to the customer data: the active customer became known;
  // a customer's contact, delivery address and maker contact from the
  // settings; a maker contact copied from the contact catalogue.
  void ActiveCustomerChanged(const QString& pCustomerNumber);
  bool GetCustomerListSettings(const QString& pCustomerNumber, QString& pContactID,
                               QString& pKorvaneContactID, QString& pDeliveryAddressID);
  bool LoadKorvaneContact(const QString& pID, TKorvaneContactPartner& pData);

 protected:
  // Factories, run by Build.
  virtual std::unique_ptr<TLMRPathController> CreatePathController();
  virtual std::unique_ptr<TLMRCustomerDataController> CreateCustomerDataController();
  virtual std::unique_ptr<TLMRPricingController> CreatePricingController();
  virtual std::unique_ptr<TLMRConditionController> CreateConditionController();

  // Makes every owned controller; Create calls it once.
  void Build();

  // One step of the data start-up: runs always, or only while the result
  // is true; gives the new result.
  struct TLMRInitStep {
    const char* vName;
    bool vOnlyWhenResult;
    bool (TLMRBaseDataController::*vRun)(bool pResult);
  };
  static const TLMRInitStep kDataInitSteps[];

  // Steps of the data start-up.
  bool AddDataSettings(bool pResult);
  bool AddUserSettings(bool pResult);
  bool AddAllUsersSettings(bool pResult);
  bool AddReleaseTexts(bool pResult);
  bool SetArchiveAndUpdateFolders(bool pResult);
  bool ReadLanguagesAndRegion(bool pResult);
  bool AddReleaseMenus(bool pResult);
  bool AddReleaseGridDefinitions(bool pResult);
  bool AddReleaseCartViews(bool pResult);
  bool LoadReleaseBaseData(bool pResult);
  bool AddReleaseDatabases(bool pResult);
  bool InitMetalFactors(bool pResult);
  bool InitXDSAnalyzer(bool pResult);
  bool SetArticleLoaderSwitches(bool pResult);
  bool LoadMetalFactorTables(bool pResult);
  bool InitConditionsStep(bool pResult);
  bool InitCustomerData(bool pResult);
  bool InitNodeData(bool pResult);
  bool LoadContactPartners(bool pResult);
  bool SetActiveCustomer(bool pResult);
  bool InitDataFiles(bool pResult);
  bool LoadArticleDetailsDefinition(bool pResult);
  bool LoadValidityStages(bool pResult);

  // The local copy of a release database for a start from DVD or network,
  // or the database itself.
  QString LocalDatabaseCopy(const QString& pDBFile);
  bool AskForCaching();
  bool CopyDatabase(const QString& pSource, const QString& pTarget);

  // The setting, read once into the cache (from one level only, unless shcNONE).
  QString CachedSetting(QString& pCache, const QString& pKey, const QString& pDefault,
                        TSettingsHookContent pOnlyFrom = shcNONE);
  bool SettingIs(const QString& pKey, const QString& pDefault, const QString& pValue);

  // The tray notice of two interface texts, with the flag true.
  void ShowTrayHint(const QString& pTitleKey, const QString& pTitle, const QString& pTextKey,
                    const QString& pText, int pMilliseconds);

  // Start screen and questions.
  void SplashText(const QString& pKey, const QString& pDefault);
  void SplashPlainText(const QString& pText);
  // Folder below the program folder (existing name, else as spelled).
  QString ProgramSubPath(const QString& pSubPath) const;
  // Folder below the release's data folder; empty when it does not exist.
  QString ReleaseFolder(const QString& pSubPath) const;

  TLMRVersionInfo vVersionInfo;
  QString vCatalogTitle;
  std::unique_ptr<TLMRDBHeader> vDBHeader;
  std::unique_ptr<TLMRTreeData> vLMRTreeData;
  std::unique_ptr<tLMRNodeDataController> vLMRNodeDataController;
  std::unique_ptr<tLMRDataController> vLMRDataController;
  std::unique_ptr<TLangStringController> vLanguageController;
  std::unique_ptr<TCommandLineController> vCommandLineController;
  std::unique_ptr<tLMRViewDefinitions> vGridDefinitions;
  std::unique_ptr<TLMRMenueData> vMenuData;
  std::unique_ptr<TURLData> vURLData;
  std::unique_ptr<TURLController> vURLController;
  std::unique_ptr<TSWVarController> vParser;
  std::unique_ptr<TLMRSettingsController> vSettingsController;
  std::unique_ptr<tLMRViewDefinition> vArticleDetailsView;
  std::unique_ptr<TKorvaneContactPartnerController> vKorvaneContactPartnerController;
  std::unique_ptr<TIPCConfiguratorController> vIPCController;
  std::unique_ptr<TConfiguratorController> vConfigurators;
  std::unique_ptr<tdxPrintingSystemLanguageChanger> vPSLanguageChanger;
  std::unique_ptr<TLMRPreloadController> vPreloadController;
  std::unique_ptr<tCatalogValidityController> vValidityStageController;
  std::unique_ptr<tTreeListViews> vTreeListViews;
  bool vCatalogReleaseIsCurrent = false;
  QString vLatestSWRelease;
  QString vBaseRegion;
  std::unique_ptr<TAddressStateListLoaderLMR> vStatesList;
  QString vDefaultListpriceTypeStr;
  std::unique_ptr<TNetworkListManagerWrapper> vNetworkListManager;
  TLMRBaseDataNotifyEvent FOnActiveCustomerChanged;
  TLMRBaseDataNotifyEvent FOnNetworkModeChanged;
  TLMRShowTrayHintEvent FOnShowTrayHint;
  QString vCurrentDataLanguage;
  QString vCurrentGUILanguage;
  QString vCurrentRegion;
  std::unique_ptr<tDBBackend> vDBBackend;
  std::unique_ptr<TLMRPathController> vPathController;
  std::unique_ptr<TLMRCustomerDataController> vCustomerDataController;
  std::unique_ptr<TLMRMetalFactorController> vMetalFactorController;
  std::unique_ptr<TLMRPricingController> vPricingController;
  std::unique_ptr<TLMRCountryCurrencyController> vLMRCountryCurrencyController;
  std::unique_ptr<tPartNoPMDDataLoaderLMR> vPartNoPMDDataLoaderLMR;
  // Reads the backend's tables: goes before it.
  std::unique_ptr<tXDSAnalyzer> vXDSAnalyzer;
  TLMRShownCurrencyChangedEvent FOnShownCurrencyChanged;

  TLMRStartUpUI vUI;
  // The answer to the caching question in this start-up.
  enum TCachingAnswer { caNotAsked, caYes, caNo } vCachingAnswer = caNotAsked;
  // The deployment file's database password, read on first use.
  std::optional<QString> vDatabasePassword;
  TLMRCountryCurrencyHooks vCountryCurrencyHooks;
};
