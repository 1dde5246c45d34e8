/*
 * Creates the program's controllers, wires them together with callbacks and brings them up in
 * stages from settings, files and databases. Build makes the objects, InitSW reads what belongs to
 * the installation, InitData runs a table of steps for the data release, and InitTree loads the
 * catalogue tree; each stage relies on what the one before has left. The settings controller is
 * the shared store behind languages, region, currency and active customer, and some of these
 * values are cached here as strings. Splash texts, progress and questions to the user go through
 * vUI callbacks that may be unset.
 */
#include "foundation/root/LMRBaseDataController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "articles/ConfiguratorController.h"
#include "articles/CryptEngineLMR.h"
#include "articles/IPCConfiguratorController.h"
#include "articles/LMRConditionsController.h"
#include "articles/LMRCountryCurrencyController.h"
#include "articles/LMRCountryCurrencyControllerLoader.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/LMRMetalFactorLoader.h"
#include "articles/LMRPricingController.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/XDSAnalyzer.h"
#include "catalog/grid/PartNoDataViewDefinition.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/tree/LMRTreeDataLoader.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/KorvaneContactPartnerLoader.h"
#include "customers/StateListLoaderLMR.h"
#include "foundation/catalog/CatalogValidityController.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/files/HelpController.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/nodedata/LMRNodeDataLoader.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/text/LangTextController.h"
#include "foundation/files/LogFileController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/catalog/NetworkListManagerWrapper.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/files/SyncFileOperation.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/catalog/TreeListViews.h"
#include "foundation/db/URLController.h"
#include "foundation/values/WindowsInfo.h"
#include "foundation/text/dxPrintingSystemLanguageChanger.h"
#include "shell/InternetTransfer.h"

namespace {

const QString kDashes35 = QString(35, QLatin1Char('-'));
constexpr qint64 kDataFileCacheSize = 10000000;
constexpr int kMaxOldLogfiles = 3;
constexpr int kArticleCacheSize = 1000;

QString Flag(bool pValue) { return pValue ? QStringLiteral("1") : QStringLiteral("0"); }

// The open database at the sub-path of the folder kind; null when missing or not openable.
std::unique_ptr<tDBHandler> OpenDatabaseFile(const TLMRPathController& pPaths, TLMRPathType pPathType,
                                             const QString& pSubPath) {
  const QString lFile = pPaths.FindFullPath(pPathType, pSubPath);
  // The path search gives an empty string for a missing file. No handler is created then, so
  // callers see the same null as for a database that will not open.
  std::unique_ptr<tDBHandler> lDB =
      lFile.isEmpty() ? nullptr : tDBHandler::CreateDBHandlerFromType(lFile, dtADOACC);
  if (!lDB || !lDB->OpenDatabase()) return nullptr;
  return lDB;
}

}  // namespace

// ---------------------------------------------------------------- version info

bool TLMRVersionInfo::LoadFromDS(tDBDataset* pDS) {
  // Clearing comes first, so a failed load leaves no values of an earlier release behind.
  Clear();
  if (!pDS || !pDS->Active() || pDS->Eof()) return false;
  // A field without a value becomes empty text and does not make the load fail.
  const auto lText = [pDS](const char* pField) {
    return pDS->AsString(QString::fromLatin1(pField)).value_or(QString());
  };
  Version = lText("ID");
  Copyright = lText("Copyright");
  OrderNo = lText("OrderNo");
  ReleaseD = lText("Release");
  EDIVerStr = lText("EDIVerStr");
  Comment = lText("Comment");
  return true;
}

// ---------------------------------------------------------------- construction

TLMRBaseDataController::TLMRBaseDataController() = default;

// Creates the controllers in order of dependence: whoever is given a raw pointer, such as the
// backend or the settings controller, is built after the object it points to. The constructor
// leaves the members empty, so Build has to run before InitSW and InitData.
void TLMRBaseDataController::Build() {
  // The hook looks up the language controller on each call and falls back to the caller's default
  // text. It can therefore be handed out here although that controller does not exist yet.
  const TLangStringHookFunc lLString = LStringHook();

  // 1. Connectivity.
  vDefaultListpriceTypeStr.clear();
  vLatestSWRelease.clear();
  vNetworkListManager = std::make_unique<TNetworkListManagerWrapper>();
  vNetworkListManager->SetOnConnectivityChanged(
      [this](TNetworkListManagerWrapper*, const TNLMConnectivities&) { NetworkModeChanged(); });

  // 2. Paths, command line, texts, definitions, settings and the parser.
  vPathController = CreatePathController();
  vDBBackend = std::make_unique<tDBBackend>();
  vDBHeader = std::make_unique<TLMRDBHeader>();
  vCommandLineController = std::make_unique<TCommandLineController>();
  vLanguageController = std::make_unique<TLangStringController>();
  vGridDefinitions = std::make_unique<tLMRViewDefinitions>();
  vMenuData = std::make_unique<TLMRMenueData>();
  vSettingsController = std::make_unique<TLMRSettingsController>();
  vArticleDetailsView = std::make_unique<tLMRViewDefinition>();
  vURLData = std::make_unique<TURLData>();
  // Parser and URL controller need each other: the parser answers swvURL through GetURL, and the
  // URL controller resolves variables in its texts through Parse. Both lambdas reach their partner
  // through a member at call time, which is why the parser can be built first.
  vParser = std::make_unique<TSWVarController>(
      [this](TSWVarName pVarName, const QString& pParam) { return GetVarFromName(pVarName, pParam); });
  vURLController = std::make_unique<TURLController>(
      vURLData.get(),
      [this](const QString& pText, TSWVarEncodeType pEncode) { return vParser->Parse(pText, pEncode); });

  // 3. Tree data, pricing, data files, countries and currencies.
  vLMRTreeData = std::make_unique<TLMRTreeData>();
  vTreeListViews = std::make_unique<tTreeListViews>(lLString);
  vPricingController = CreatePricingController();
  vLMRDataController = std::make_unique<tLMRDataController>();
  vLMRCountryCurrencyController = std::make_unique<TLMRCountryCurrencyController>();
  vLMRCountryCurrencyController->SetOnShownCurrencyChanged(
      [this](const QString& pNewCurrency) { ShownCurrencyChanged(pNewCurrency); });
  // The settings dialog reads the countries and the shown currency here.
  vCountryCurrencyHooks.Countries = [this](const QString& pLangISO) {
    // The list is built anew on each call, so the country names follow the language the caller
    // asks for.
    QList<std::pair<QString, QString>> lCountries;
    for (int i = 0; i < vLMRCountryCurrencyController->CountryCount(); ++i) {
      const TLMRCountryEntry* lCountry = vLMRCountryCurrencyController->CountryList(i);
      lCountries.append({lCountry->CountryISO(), lCountry->GetName(pLangISO)});
    }
    return lCountries;
  };
  vCountryCurrencyHooks.ShownCurrency = [this] { return vLMRCountryCurrencyController->ShownCurrency(); };
  vCountryCurrencyHooks.ShownCurrencyFactor = [this] {
    return vLMRCountryCurrencyController->CurrencyConvertFactor();
  };
  vLMRNodeDataController = std::make_unique<tLMRNodeDataController>(vDBBackend.get());

  // 4. Metal factors; their dialog asks for the download over itself.
  vMetalFactorController = std::make_unique<TLMRMetalFactorController>(vSettingsController.get());
  vMetalFactorController->SetOnGetLString(lLString);
  // Only a widget can be the parent of the result message; any other requester is replaced by
  // null. The second argument false makes DownloadMetalNotations report in a message instead of on
  // the splash screen.
  vMetalFactorController->SetOnDownloadMetalNotations([this](QObject* pRequester) {
    return DownloadMetalNotations(pRequester && pRequester->isWidgetType() ? pRequester : nullptr, false);
  });

  // 5. Contact partners and the customer data, whose questions this controller answers.
  vKorvaneContactPartnerController = std::make_unique<TKorvaneContactPartnerController>(vDBBackend.get());
  vCustomerDataController = CreateCustomerDataController();
  vCustomerDataController->SetOnGetLString(lLString);
  TLMRCustomerBaseDataController* lCustomers = vCustomerDataController->CustomerData();
  lCustomers->SetOnSetDefaultCustomerNumber(
      [this](const QString& pCustomerNumber) { ActiveCustomerChanged(pCustomerNumber); });
  lCustomers->SetOnGetCustomerBasedataSettings(
      [this](const QString& pNumber, QString& pContactID, QString& pKorvaneContactID, QString& pDeliveryID) {
        return GetCustomerListSettings(pNumber, pContactID, pKorvaneContactID, pDeliveryID);
      });
  lCustomers->SetOnSetCustomerBasedataSettings(nullptr);
  lCustomers->SetOnLoadKorvaneContactData(
      [this](const QString& pID, TKorvaneContactPartner& pData) { return LoadKorvaneContact(pID, pData); });

  // 6. The option-key analyser; the article loader, its metal-surcharge
  // check after each article.
  vXDSAnalyzer = std::make_unique<tXDSAnalyzer>(vDBBackend.get());
  // The list of metals is only a start value, which SetArticleLoaderSwitches replaces from the
  // settings once the release databases are in. The callback runs DoDataAfterLoad on the article
  // just loaded.
  vPartNoPMDDataLoaderLMR = std::make_unique<tPartNoPMDDataLoaderLMR>(
      vDBBackend.get(), kArticleCacheSize, QStringLiteral("AG AL CU PB AU DY ND"),
      [this](tPartNoPMDRawDataLMR& pData) { DoDataAfterLoad(pData); });
  // The language is asked for through a callback, so a change made by SetCurrentDataLanguage
  // reaches the loader without a further call to it.
  vPartNoPMDDataLoaderLMR->SetOnGetCurrentDataLanguage([this] { return CurrentDataLanguage(); });

  // 7. External configurators; their notices go to the notification area.
  vIPCController = std::make_unique<TIPCConfiguratorController>(
      std::make_unique<TIPCConfiguratorLoaderLMR>(vDBBackend.get()));
  vIPCController->SetOnGetUsedLanguage([this] { return CurrentDataLanguage(); });
  vIPCController->SetOnIPCReady([this](TIPCConfiguratorController*) {
    ShowTrayHint(QStringLiteral("IPCINFO_ReadyTitle"), QStringLiteral("TQ 55 Konfiguratoren"),
                 QStringLiteral("IPCINFO_ReadyText"),
                 QStringLiteral("Die VEXEL Konfiguratoren können jetzt verwendet werden."), 3000);
    // Readiness is also passed on as a change of the network mode, so listeners to that event run
    // again once the configurators can be used.
    NetworkModeChanged();
  });
  vIPCController->SetOnIPCError([this](TIPCConfiguratorController*) {
    ShowTrayHint(QStringLiteral("IPCINFO_ErrorTitle"), QStringLiteral("TQ 55 Konfiguratorenfehler"),
                 QStringLiteral("IPCINFO_ErrorText"),
                 QStringLiteral("Die VEXEL Konfiguratoren konnten nicht korrekt initialisiert werden!"),
                 10000);
  });

  // 8.
  vConfigurators = std::make_unique<TConfiguratorController>(vSettingsController.get(), vParser.get());
  vStatesList = std::make_unique<TAddressStateListLoaderLMR>();
  vPSLanguageChanger = std::make_unique<tdxPrintingSystemLanguageChanger>(lLString);
  vPreloadController = std::make_unique<TLMRPreloadController>(vDBBackend.get());
  vPreloadController->SetOnGetCurrentLanguage([this] { return CurrentDataLanguage(); });
  vValidityStageController = std::make_unique<tCatalogValidityController>(lLString);

  // 9.
  vCurrentDataLanguage.clear();
  // An empty string marks these cached settings as not read yet; CachedSetting fetches the value
  // on first use.
  vCurrentGUILanguage.clear();
  vCurrentRegion.clear();
}

// Users go before what they were given: the configurators before the parser and the settings, the
// customer data before the path controller, the URL controller before its URL data. The seven
// holders of the backend pointer are all gone before the backend itself. A new member that keeps a
// raw pointer has to be placed in this list by the same rule.
TLMRBaseDataController::~TLMRBaseDataController() {
  // In this order; the language controller writes the missing-texts file,
  // the settings store its writable files. The warm-up thread ends before
  // the backend goes.
  vValidityStageController.reset();
  vIPCController.reset();
  vConfigurators.reset();
  vParser.reset();
  vURLController.reset();
  vURLData.reset();
  vLMRNodeDataController.reset();
  vPricingController.reset();
  vKorvaneContactPartnerController.reset();
  vCustomerDataController.reset();
  vArticleDetailsView.reset();
  vTreeListViews.reset();
  vLMRTreeData.reset();
  vLMRDataController.reset();
  vLMRCountryCurrencyController.reset();
  vMetalFactorController.reset();
  vPartNoPMDDataLoaderLMR.reset();
  // Its kept statements run on the backend's handles.
  vXDSAnalyzer.reset();
  vPreloadController.reset();
  vDBBackend.reset();
  vCommandLineController.reset();
  // A unique_ptr is already empty while its old object is being destroyed, and LString answers
  // with the default text then. The text hooks held by members released further down therefore
  // stay callable.
  vLanguageController.reset();
  vPathController.reset();
  vGridDefinitions.reset();
  vMenuData.reset();
  vSettingsController.reset();
  vPSLanguageChanger.reset();
  vDBHeader.reset();
  vStatesList.reset();
  vNetworkListManager.reset();
}

std::unique_ptr<TLMRPathController> TLMRBaseDataController::CreatePathController() {
  return std::make_unique<TLMRPathController>();
}

std::unique_ptr<TLMRCustomerDataController> TLMRBaseDataController::CreateCustomerDataController() {
  return std::make_unique<TLMRCustomerDataController>(vDBBackend.get());
}

std::unique_ptr<TLMRPricingController> TLMRBaseDataController::CreatePricingController() {
  return std::make_unique<TLMRPricingController>();
}

// Called from InitConditions and not from Build, because the conditions table can be found only
// after the databases have joined the backend.
std::unique_ptr<TLMRConditionController> TLMRBaseDataController::CreateConditionController() {
  return std::make_unique<TLMRConditionController>();
}

// A release without the contact database keeps the result of the steps before; with the database,
// the contact load alone decides. LoadReleaseBaseData must have run earlier, because the names of
// the contacts' countries come from the country list it fills.
bool TLMRBaseDataController::LoadContactPartners(bool pResult) {
  std::unique_ptr<tDBHandler> lDB =
      OpenDatabaseFile(*vPathController, ptData, QStringLiteral("Common/Data/ContactPartners.mdb"));
  if (!lDB) return pResult;
  // A value that is no number counts as 0.
  const int lUsage =
      vSettingsController->GetValue(QStringLiteral("Addresses/Stateslist/Usage"), QStringLiteral("0"))
          .toInt();
  vStatesList->LoadList(lUsage, LStringHook());
  // The contacts' countries are named as the catalogue names them.
  TKorvaneContactPartnerLoaderLMR lLoader;
  lLoader.SetData(vKorvaneContactPartnerController.get());
  lLoader.SetCountryData([this](const QString& pLKZ, TMultiLangText& pNames) {
    const TLMRCountryEntry* lCountry = vLMRCountryCurrencyController->GetCountryDataFromLKZ(pLKZ);
    // For an unknown LKZ the names are left as they are, and false tells the loader that the
    // catalogue has none.
    if (!lCountry) return false;
    pNames = lCountry->CountryNames();
    return true;
  });
  const bool lResult = lLoader.Load(lDB.get());
  lDB->CloseDatabase();
  return lResult;
}

// Brings back the customer whose number ActiveCustomerChanged saved earlier. This is the last data
// step, so settings, customer data and prices are in place when the customer is set. The incoming
// result is handed on, which means that having no stored customer is not a failure.
bool TLMRBaseDataController::SetActiveCustomer(bool pResult) {
  vCustomerDataController->SetActiveCustomerNumber(
      vSettingsController->GetValue(QStringLiteral("ActiveCustomer/Number"), QString()));
  return pResult;
}

// ---------------------------------------------------------------- customer handlers

void TLMRBaseDataController::ActiveCustomerChanged(const QString& pCustomerNumber) {
  // The number is saved and a missing price type filled in before the listeners run, so they can
  // ask for prices right away. A customer with a price type keeps it; one without gets the
  // release's default, which is LP2 when the release names none.
  vSettingsController->SetValue(QStringLiteral("ActiveCustomer/Number"), pCustomerNumber, shcUserdata);
  TCustomerNumber& lNumber = vCustomerDataController->CustomerData()->CurrentCustomer().Number();
  if (lNumber.PricingType().isEmpty()) lNumber.SetPricingType(DefaultListpriceTypeStr());
  if (FOnActiveCustomerChanged) FOnActiveCustomerChanged(this);
}

// Each customer number has its own branch in the settings: for 4711 the keys are
// Customerlist/4711/Contact, Customerlist/4711/DeliveryAddress and
// Customerlist/4711/KorvaneContact. Without entries both contacts are empty and the delivery
// address is kCompanyAddressID. The method returns true in that case too, since the defaults are a
// valid answer.
bool TLMRBaseDataController::GetCustomerListSettings(const QString& pCustomerNumber, QString& pContactID,
                                                     QString& pKorvaneContactID,
                                                     QString& pDeliveryAddressID) {
  const QString lBase = QStringLiteral("Customerlist/") + pCustomerNumber + QLatin1Char('/');
  pContactID = vSettingsController->GetValue(lBase + QStringLiteral("Contact"), QString());
  pDeliveryAddressID = vSettingsController->GetValue(lBase + QStringLiteral("DeliveryAddress"),
                                                     TLMRCustomerBaseDataController::kCompanyAddressID);
  pKorvaneContactID = vSettingsController->GetValue(lBase + QStringLiteral("KorvaneContact"), QString());
  return true;
}

bool TLMRBaseDataController::LoadKorvaneContact(const QString& pID, TKorvaneContactPartner& pData) {
  // Clearing first keeps details of a former contact from showing through. Whether the requested
  // contact was found is then judged by comparing its ID with the one asked for.
  pData.Clear();
  pData.LoadFrom(vKorvaneContactPartnerController->GetContactByID(pID));
  return pData.ID == pID;
}

void TLMRBaseDataController::ShownCurrencyChanged(const QString& pNewCurrency) {
  // The value saved is the one the currency controller now holds, while listeners receive the code
  // that came with the event. Saving comes first, so a listener that reads the setting finds the
  // new currency.
  vSettingsController->SetValue(QStringLiteral("Currencies/ShownCurrency"),
                                vLMRCountryCurrencyController->ShownCurrency(), shcUserdata);
  if (FOnShownCurrencyChanged) FOnShownCurrencyChanged(this, pNewCurrency);
}

QString TLMRBaseDataController::CurrentPriceTypeStr() const {
  return vCustomerDataController->CustomerData()->CurrentCustomer().Number().PricingType();
}

TPartNoPricingContext TLMRBaseDataController::CurrentPricingContext() {
  const TCustomerNumber& lNumber = vCustomerDataController->CustomerData()->CurrentCustomer().Number();
  // The values are matched by position: customer number, price group, project and price type. A
  // change to the order in TPartNoPricingContext has to be repeated here.
  return {lNumber.Number(), lNumber.PriceGroup(), vCustomerDataController->CurrentProjectID(),
          lNumber.PricingType()};
}

// ---------------------------------------------------------------- helpers

QString TLMRBaseDataController::LString(const QString& pKey, const QString& pLangISO,
                                        const QString& pDefault) {
  return vLanguageController ? vLanguageController->LString(pKey, pLangISO, pDefault) : pDefault;
}

TLangStringHookFunc TLMRBaseDataController::LStringHook() {
  return [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    return LString(pKey, pLangISO, pDefault);
  };
}

void TLMRBaseDataController::SplashPlainText(const QString& pText) {
  if (vUI.SetText) vUI.SetText(pText);
}

void TLMRBaseDataController::SplashText(const QString& pKey, const QString& pDefault) {
  if (vUI.SetText) vUI.SetText(LString(pKey, QString(), pDefault));
}

// Gives a path inside the installation. When the search finds nothing, the plain program path with
// the sub-path is returned instead of an empty string, and the loader that receives it decides how
// the missing folder counts.
QString TLMRBaseDataController::ProgramSubPath(const QString& pSubPath) const {
  const QString lFound = vPathController->FindFullPath(ptProgram, pSubPath);
  return lFound.isEmpty() ? vPathController->ProgramPath() + pSubPath : lFound;
}

// Unlike ProgramSubPath, this returns an empty string for a folder the release does not have.
// Callers test for that to skip optional content, to fall back to another path or to report a
// failure.
QString TLMRBaseDataController::ReleaseFolder(const QString& pSubPath) const {
  return vPathController->FindFullPath(ptData, pSubPath);
}

// ---------------------------------------------------------------- program start-up

bool TLMRBaseDataController::InitSW(const QString& pProgramPath, bool pDebugMode) {
  // 1. Paths.
  bool lResult = vPathController->Init(pProgramPath);

  // 2. Texts follow the interface language; debug mode records missing ones.
  vLanguageController->SetOnGetCurrentLanguage([this] { return CurrentGUILanguage(); });
  vLanguageController->SetTestMode(pDebugMode);
  // The file for missing texts needs the all-users folder; without one, test mode stays on but no
  // file is named.
  if (pDebugMode && !vPathController->AllUsersPathBase().isEmpty()) {
    vLanguageController->SetMissingTextsXML(
        GetFreeFilename(vPathController->AllUsersPathBase() + QStringLiteral("MissingTexts.XML")));
  }

  // 3. Program settings; the file is optional, but incomplete paths stay a failure.
  const QString lPSettings =
      vPathController->FindFullPath(ptProgram, QStringLiteral("Settings/PSettings.ini"));
  if (!lPSettings.isEmpty()) {
    // The file is added before the results are combined, so the program settings are available
    // even when the path set-up has failed. Put behind the && the call would be skipped in that
    // case.
    const bool lAdded = vSettingsController->AddIniFile(lPSettings, shcSoftwareIni, true);
    lResult = lResult && lAdded;
  }

  // 4. Log file, program texts and definitions.
  if (lResult) {
    // The log opens before texts and definitions are loaded, so their messages can reach the file.
    // Its result is not used: without a log folder the start-up goes on.
    StartLogfile();
    if (!vPathController->LastError().isEmpty())
      TLogInfo::AddLog(QStringLiteral("Path controller error: ") + vPathController->LastError());
    vGridDefinitions->Clear();
    // From here each load runs only when the one before succeeded, so a base folder that does not
    // load ends the chain. InitData later adds the release's files from folders of the same names.
    lResult = vLanguageController->AddLSDataPath(ProgramSubPath(QStringLiteral("Common/Texts/")), 2);
    if (lResult)
      lResult = vMenuData->AddMenuDataPath(ProgramSubPath(QStringLiteral("Settings/MenueDef/")), 2);
    if (lResult) lResult = vGridDefinitions->Load(ProgramSubPath(QStringLiteral("Settings/CatalogGridDef/")));
    if (lResult)
      lResult = vTreeListViews->LoadFromPath(ProgramSubPath(QStringLiteral("Settings/ShoppingCartViewDef/")));
  }

  // The price cipher's key and default vector are the installation's.
  if (lResult) TCryptEngineLMR::LoadSettings(TDeploymentSettings(vPathController->ProgramPath()));

  // 5. The user's program settings; without a user folder there is no file.
  if (!vPathController->UserPathBase().isEmpty()) {
    // This runs even after an earlier failure, and its outcome does not touch lResult, so a user
    // without this file can still start the program.
    vSettingsController->AddIniFile(vPathController->UserPathBase() + QStringLiteral("Userdata.XML"),
                                    shcUserdataSW, false);
  }

  // 6.
  SplashText(QStringLiteral("SPLASH_DBBACKEND"), QStringLiteral("Initialisiere Datenstrukturen"));

  // 7. The backend starts without a master database; the release's databases join it later.
  if (lResult) lResult = vDBBackend->Init(QString(), dtADOACC);

  // 8. The program's base database with the URL table; a missing one changes nothing.
  if (lResult) {
    SplashText(QStringLiteral("SPLASH_Basedata"), QStringLiteral("Lade Basisdaten"));
    std::unique_ptr<tDBHandler> lDB =
        OpenDatabaseFile(*vPathController, ptProgram, QStringLiteral("Common/Data/Basedata.mdb"));
    if (lDB) {
      // Once the database is open its URL table has to load; only the absence of the file is
      // tolerated.
      lResult = vURLData->LoadURLList(lDB.get(), TURLData::kURLTableName);
      lDB->CloseDatabase();
    }
  }
  return lResult;
}

// Names the log after the running executable, so programs that share the folder keep their logs
// apart. When there is no folder or it cannot be created, the method returns before the log target
// is changed.
bool TLMRBaseDataController::StartLogfile() {
  // 1. The folder.
  const QString lFolder = vPathController->LogfilePath();
  if (lFolder.isEmpty() || !QDir().mkpath(lFolder)) return false;

  // 2. The file, after the older ones of this program are thinned out.
  const QString lBaseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const TLogFileController lLogFiles(lFolder);
  lLogFiles.RemoveOldLogfiles(lBaseName, kMaxOldLogfiles);
  TLogInfo::SetLogFile(lLogFiles.GetNewLogfileName(lBaseName));
  TLogInfo::SetLogParam(true, true);

  // 3. The header.
  AddSystemLogHeader(lBaseName, *vPathController);
  return true;
}

// ---------------------------------------------------------------- data start-up

// The data start-up after its prologue, in this order.
const TLMRBaseDataController::TLMRInitStep TLMRBaseDataController::kDataInitSteps[] = {
    // 4.-7. Settings of the release, the user and all users; release texts.
    {"data settings", false, &TLMRBaseDataController::AddDataSettings},
    {"user settings", true, &TLMRBaseDataController::AddUserSettings},
    {"all users settings", true, &TLMRBaseDataController::AddAllUsersSettings},
    {"release texts", true, &TLMRBaseDataController::AddReleaseTexts},
    // 8. Archive and alternate update folders.
    {"archive and update folders", false, &TLMRBaseDataController::SetArchiveAndUpdateFolders},
    // 9.
    {"metal factor controller", true, &TLMRBaseDataController::InitMetalFactors},
    // 10. Languages, region, help file, printing texts and the proxy.
    {"languages and region", false, &TLMRBaseDataController::ReadLanguagesAndRegion},
    // 11.-13. Menu, grid view and cart view definitions of the release.
    {"release menus", true, &TLMRBaseDataController::AddReleaseMenus},
    {"release grid view definitions", true, &TLMRBaseDataController::AddReleaseGridDefinitions},
    {"release cart views", true, &TLMRBaseDataController::AddReleaseCartViews},
    // 14. Release base database: URL table, countries and currencies,
    // version information, org IDs.
    {"release base data", true, &TLMRBaseDataController::LoadReleaseBaseData},
    // 15.
    {"customer data", true, &TLMRBaseDataController::InitCustomerData},
    // 16.
    {"release databases and header", true, &TLMRBaseDataController::AddReleaseDatabases},
    // 17.-19.
    {"option-key analyser", true, &TLMRBaseDataController::InitXDSAnalyzer},
    {"article loader switches", true, &TLMRBaseDataController::SetArticleLoaderSwitches},
    {"metal factor tables", true, &TLMRBaseDataController::LoadMetalFactorTables},
    // 20.
    {"node data", true, &TLMRBaseDataController::InitNodeData},
    // 21.
    {"conditions", true, &TLMRBaseDataController::InitConditionsStep},
    // 22. Data files.
    {"data files", true, &TLMRBaseDataController::InitDataFiles},
    // 23.
    {"article-details definition", true, &TLMRBaseDataController::LoadArticleDetailsDefinition},
    // 24. Validity stages.
    {"validity stages", true, &TLMRBaseDataController::LoadValidityStages},
    // 25.-26.
    {"contact partners and state list", true, &TLMRBaseDataController::LoadContactPartners},
    {"active customer", true, &TLMRBaseDataController::SetActiveCustomer},
};

// Runs after InitSW, on whose paths, program settings and started backend it builds. A short
// opening part checks and logs the paths, then the steps of kDataInitSteps run from first to last.
// Their order carries dependencies: settings come before the steps that read them, and the release
// databases before the steps that look up tables or the header.
bool TLMRBaseDataController::InitData() {
  // 1. Until the settings say otherwise, the system's language.
  vCurrentGUILanguage = GetSystemLanguageName();
  SplashText(QStringLiteral("SPLASH_Datapaths"), QStringLiteral("Prüfe Datenpfade"));

  // 2.
  if (!vPathController->PathsOK()) return false;

  // 3.
  TLogInfo::AddLog(kDashes35);
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data release: ") + vPathController->Version());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Personal users datapath: ") + vPathController->UserPath());
  TLogInfo::AddLog(QStringLiteral("SYSLOG All users datapath: ") + vPathController->AllUsersPath());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Local cache path: ") + vPathController->LocalAllUsersCachePath());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Temp path: ") + GetTempFolder());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data path: ") + vPathController->DataPath());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data nominal DB path: ") + vPathController->DBPath());
  TLogInfo::AddLog(kDashes35);
  SplashText(QStringLiteral("SPLASH_Basesettings"), QStringLiteral("Lade Basiseinstellungen"));

  // 4.-26.
  bool lResult = false;
  for (const TLMRInitStep& lStep : kDataInitSteps) {
    // Steps marked true are skipped once the result is false, the others run regardless. If
    // DSettings.ini does not load, for instance, the user settings are skipped, but the archive
    // folders, languages and region are still read, so messages can appear in a chosen language.
    if (lStep.vOnlyWhenResult && !lResult) continue;
    // A step receives the result so far and returns the new one. A step that also runs after a
    // failure has to hand its argument back, or it would turn the failure into a success and
    // switch the later steps on again.
    if (lStep.vRun) lResult = (this->*lStep.vRun)(lResult);
  }
  return lResult;
}

// Needs InitData to have run, because the loader reads the tree from the databases that
// AddReleaseDatabases joined to the backend. The loader lives only for this call; what it reads
// stays in vLMRTreeData.
bool TLMRBaseDataController::InitTree() {
  SplashText(QStringLiteral("SPLASH_Tree"), QStringLiteral("Initialisiere Katalogbaum"));
  TLMRTreeDataLoaderCAT lLoader;
  lLoader.SetLMRTreeData(vLMRTreeData.get());
  lLoader.SetOnSplashText([this](const QString& pText) { SplashPlainText(pText); });
  return lLoader.LoadTree(vDBBackend.get());
}

// The release's settings file is required, and a missing one counts as a failure. This has to be
// the first step, since paths, switches and the list of databases in later steps are read from the
// settings.
bool TLMRBaseDataController::AddDataSettings(bool) {
  const QString lFile = vPathController->FindFullPath(ptData, QStringLiteral("Settings/DSettings.ini"));
  const bool lResult = !lFile.isEmpty() && vSettingsController->AddIniFile(lFile, shcDataIni, true);
  TLogInfo::AddLog(QStringLiteral("Add data ini -> ") + Flag(lResult));
  return lResult;
}

// Adds the store into which this class writes the chosen languages, region, currency and active
// customer (shcUserdata). It must come before ReadLanguagesAndRegion, which would otherwise miss
// the user's choices.
bool TLMRBaseDataController::AddUserSettings(bool) {
  const bool lResult = vSettingsController->AddIniFile(
      vPathController->UserPath() + QStringLiteral("Settings/Userdata.XML"), shcUserdata, false);
  TLogInfo::AddLog(QStringLiteral("Add user data ini -> ") + Flag(lResult));
  return lResult;
}

bool TLMRBaseDataController::AddAllUsersSettings(bool) {
  const bool lResult = vSettingsController->AddIniFile(
      vPathController->AllUsersPath() + QStringLiteral("Settings/AllUsersData.ini"), shcAllUsersData, false);
  TLogInfo::AddLog(QStringLiteral("Add all user data ini -> ") + Flag(lResult));
  return lResult;
}

bool TLMRBaseDataController::AddReleaseTexts(bool) {
  QString lFolder = ReleaseFolder(QStringLiteral("Common/Texts/"));
  // When the search finds no folder, the plain path below the data folder is tried, and
  // AddLSDataPath decides about the result.
  if (lFolder.isEmpty()) lFolder = vPathController->DataPath() + QStringLiteral("Common/Texts/");
  const bool lResult = vLanguageController->AddLSDataPath(lFolder, 1);
  TLogInfo::AddLog(QStringLiteral("Add language xml -> ") + Flag(lResult));
  return lResult;
}

// An empty setting leaves the path controller's own folder in force. The step comes after the
// settings files, so the values can be set in any of them, and it hands on the result it was
// given.
bool TLMRBaseDataController::SetArchiveAndUpdateFolders(bool pResult) {
  const QString lArchive =
      vSettingsController->GetValue(QStringLiteral("ordering/archivation/path"), QString());
  if (!lArchive.isEmpty()) vPathController->SetArchivePathBase(lArchive);
  const QString lUpdates =
      vSettingsController->GetValue(QStringLiteral("Catalog/Update/AlternateUpdatePath"), QString());
  if (!lUpdates.isEmpty()) vPathController->SetAlternateUpdateBasePath(lUpdates);
  return pResult;
}

// The interface language has to be read first: it is the default for the data language, and the
// help file is chosen by it. With GUILanguage set to "en" and no DataLanguage, both become "en".
// The values replace the system language that InitData set for its first messages.
bool TLMRBaseDataController::ReadLanguagesAndRegion(bool pResult) {
  vCurrentGUILanguage =
      vSettingsController->GetValue(QStringLiteral("Localization/GUILanguage"), GetSystemLanguageName());
  vCurrentDataLanguage =
      vSettingsController->GetValue(QStringLiteral("Localization/DataLanguage"), vCurrentGUILanguage);
  vCurrentRegion = vSettingsController->GetValue(QStringLiteral("Localization/Region"), QStringLiteral("DE"));
  SetHelpfile();
  vPSLanguageChanger->SetLangTexts();
  LoadProxySettings();
  return pResult;
}

// The setting "0", which is also the default, calls Init(true) and ends there, so stored proxy
// addresses are not even read. Any other value calls Init(false) and loads the HTTP and HTTPS
// proxy together with the login switch.
void TLMRBaseDataController::LoadProxySettings() {
  if (SettingIs(QStringLiteral("Internet/Proxy/SET"), QStringLiteral("0"), QStringLiteral("0"))) {
    TInternetTransfer::Init(true);
    return;
  }
  TInternetTransfer::Init(false);
  GetGlobalProxyData().Load(
      vSettingsController->GetValue(QStringLiteral("Internet/Proxy/HTTP"), QString()),
      vSettingsController->GetValue(QStringLiteral("Internet/Proxy/HTTPS"), QString()),
      SettingIs(QStringLiteral("Internet/Proxy/WithLogin"), QStringLiteral("0"), QStringLiteral("1")));
}

bool TLMRBaseDataController::AddReleaseMenus(bool pResult) {
  SplashText(QStringLiteral("SPLASH_Menuedata"), QStringLiteral("Lade Fenstermenüs"));
  const QString lFolder = ReleaseFolder(QStringLiteral("Settings/MenueDef/"));
  // A release without its own menus keeps those loaded by InitSW, and the result stays as it was.
  // A folder that exists must load, or the steps that depend on the result are skipped.
  if (lFolder.isEmpty()) return pResult;
  const bool lResult = vMenuData->AddMenuDataPath(lFolder, 1);
  TLogInfo::AddLog(QStringLiteral("Add menu path -> ") + lFolder + QStringLiteral(" / ") + Flag(lResult));
  return lResult;
}

bool TLMRBaseDataController::AddReleaseGridDefinitions(bool pResult) {
  SplashText(QStringLiteral("SPLASH_Griddefs"), QStringLiteral("Lade Gridsettings"));
  const QString lFolder = ReleaseFolder(QStringLiteral("Settings/CatalogGridDef/"));
  if (lFolder.isEmpty()) return pResult;
  // A release file replaces the program's of the same id.
  const bool lResult = vGridDefinitions->Load(lFolder) && vGridDefinitions->Count() > 0;
  TLogInfo::AddLog(QStringLiteral("Add catalog grid path -> ") + lFolder + QStringLiteral(" / ") + Flag(lResult));
  TLogInfo::AddLog(QStringLiteral("catalog grid count: ") + QString::number(vGridDefinitions->Count()));
  return lResult;
}

// Cart views follow the rule of the menus: without a folder the program's views remain and nothing
// fails, while a folder that is present has to load.
bool TLMRBaseDataController::AddReleaseCartViews(bool pResult) {
  SplashText(QStringLiteral("SPLASH_CartViewDefs"), QStringLiteral("Load cart views"));
  const QString lFolder = ReleaseFolder(QStringLiteral("Settings/ShoppingCartViewDef/"));
  if (lFolder.isEmpty()) return pResult;
  const bool lResult = vTreeListViews->LoadFromPath(lFolder);
  TLogInfo::AddLog(QStringLiteral("Add cart views path -> ") + lFolder + QStringLiteral(" / ") +
                   Flag(lResult));
  TLogInfo::AddLog(QStringLiteral("cart view count: ") + QString::number(vTreeListViews->Count()));
  return lResult;
}

bool TLMRBaseDataController::LoadReleaseBaseData(bool) {
  SplashText(QStringLiteral("SPLASH_Basedata"), QStringLiteral("Lade Basisdaten"));
  std::unique_ptr<tDBHandler> lDB =
      OpenDatabaseFile(*vPathController, ptData, QStringLiteral("Common/Data/Basedata.mdb"));
  // Starts as true, so without a database the outcome depends on the org IDs alone.
  bool lCountriesLoaded = true;
  if (lDB) {
    // The release's URLs win over the program's.
    vURLData->LoadURLList(lDB.get(), TURLData::kURLTableName);
    // Countries and currencies, then the allowed currencies of the settings.
    TLMRCountryControllerLoader lCountries(vLMRCountryCurrencyController.get());
    // The allowed currencies are read only after the countries and currencies have loaded; a
    // failure of either one is remembered and counted at the end.
    lCountriesLoaded =
        lCountries.LoadData(lDB.get()) && lCountries.LoadAllowedCurrencyList(vSettingsController.get());
    TLogInfo::AddLog(QStringLiteral("Countries and currencies -> ") + Flag(lCountriesLoaded));
    std::unique_ptr<tDBDataset> lDS;
    // Version information is optional: without the table lDS stays null, LoadFromDS rejects it,
    // and the information is empty without failing the step.
    if (lDB->TableExists(QStringLiteral("Init_VersionInfos")))
      lDS = lDB->GetDataset(QStringLiteral("Init_VersionInfos"), dsTable);
    if (!vVersionInfo.LoadFromDS(lDS.get())) vVersionInfo.Clear();
  }
  // The maker's org IDs decide; without a base database they cannot load.
  TKorvaneOrgIDLoaderLMR lOrgIDs;
  // The org IDs are loaded on the left of the &&, so they are read even when countries or
  // currencies failed, and the failure still reaches the result.
  lOrgIDs.SetData(vKorvaneContactPartnerController.get());
  // A failed load of the currencies is not hidden by the org IDs that follow.
  const bool lResult = lOrgIDs.Load(lDB.get()) && lCountriesLoaded;
  if (lDB) lDB->CloseDatabase();
  return lResult;
}

// Joins the release's databases to the backend, which InitSW started without any. The settings
// list them as Database/Database1, Database/Database2 and so on, and the first missing number ends
// the list. An entry whose file does not exist is passed over, whereas a database that cannot be
// added ends the loop with a failure. The release header is read afterwards, because its table
// lies in one of these databases.
bool TLMRBaseDataController::AddReleaseDatabases(bool pResult) {
  bool lResult = pResult;
  // Only the release's own list counts, not what other levels may hold.
  TSettingsHook* lDataIni = vSettingsController->GetHook(shcDataIni);
  if (lDataIni) {
    TLogInfo::AddLog(kDashes35);
    TLogInfo::AddLog(QStringLiteral("Data release databases"));
    // Set back before the loop, so the user is asked about local copies at most once for the whole
    // list.
    vCachingAnswer = caNotAsked;
    const bool lCachingStart = vPathController->IsDVDStart() || vPathController->IsNetworkStart();
    for (int n = 1;; ++n) {
      const QString lEntry =
          lDataIni->GetValue(QStringLiteral("Database/Database") + QString::number(n), QString());
      // An entry has the form name, cache flag, password flag. "Products.mdb,1,0" may be copied to
      // the local cache and is opened without a password, while "Products.mdb" alone reads both
      // flags as off, since value() gives an empty string for a missing field.
      const QStringList lFields = lEntry.split(QLatin1Char(','));
      const QString lFileName = lFields.value(0);
      if (lEntry.isEmpty() || lFileName.isEmpty()) break;
      const bool lCache = lFields.value(1).trimmed() == QLatin1String("1");
      const bool lProtected = lFields.value(2).trimmed() == QLatin1String("1");
      // The name stays inside the database folder.
      const QString lFile = ResolveFileNoCase(vPathController->DBPath(), lFileName);
      if (lFile.isEmpty() || !QFileInfo(lFile).isFile()) continue;
      // A copy is used only when the entry allows it and the program was started from DVD or the
      // network; otherwise the release's own file is opened directly.
      const QString lPath = lCache && lCachingStart ? LocalDatabaseCopy(lFile) : lFile;
      if (vUI.SetText) {
        vUI.SetText(FillPlaceholders(LString(QStringLiteral("SPLASH_CatalogDB"), QString(),
                                             QStringLiteral("Initialisiere Katalogdaten: %s")),
                                     {lPath}));
      }
      const QString lPassword = lProtected ? GetDatabasePassword(lFileName) : QString();
      lResult = vDBBackend->AddAdditionalDB(lPath, QFileInfo(lPath).absolutePath() + QLatin1Char('/'),
                                            dtADOACC, lPassword);
      TLogInfo::AddLog(QStringLiteral("SYSLOG DB: ") + lPath);
      if (!lResult) break;
    }
    TLogInfo::AddLog(kDashes35);
    // Every program of ours counts as the catalogue's executable here.
    vPreloadController->SetDBPassword(GetDatabasePassword(QString()));
    // Started after the loop, when the databases of the list have been added to the backend that
    // the preload controller was given.
    vPreloadController->DoPreload();
  }

  // The header of the release.
  const tDBLogicalTableInfo* lHeaderTable = vDBBackend->GetLogicalTableInfo(TLMRDBHeader::DBTableName());
  // Only the first physical table is read as the header. SetArticleLoaderSwitches later takes the
  // base currency, catalogue ID and catalogue version from it.
  if (lHeaderTable && !lHeaderTable->PhysTableList().empty()) {
    const tDBPhysTableInfo& lFirst = lHeaderTable->PhysTableList().front();
    vDBHeader->LoadFromTable(lFirst.DBHandler, lFirst.TableName);
  }
  TLogInfo::AddLog(QStringLiteral("SYSLOG Catalog version: ") + vDBHeader->CatalogVersion().ValueAsStrF(3));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Editorial release: ") +
                   QString::number(vDBHeader->EditorialVersion().GetAsInteger()));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data release: ") +
                   QString::number(vDBHeader->DataVersion().GetAsInteger()));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data currency: ") + vDBHeader->BaseCurrency().vValue);
  TLogInfo::AddLog(QStringLiteral("SYSLOG Data description: ") + vDBHeader->Description().vValue);
  TLogInfo::AddLog(QStringLiteral("SYSLOG Valid from: ") +
                   QString::number(vDBHeader->ValidFrom().GetAsInteger()));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Valid to: ") +
                   QString::number(vDBHeader->ValidTo().GetAsInteger()));
  SplashText(QStringLiteral("SPLASH_XDSInit"), QStringLiteral("Initialisiere XDS Datenstrukturen"));
  return lResult;
}

// Returns the path that is to be opened: the local copy when one is in place, otherwise the
// release's own file. A refusal or a missing cache folder therefore does not stop the start-up.
// Once the user has said no, the remaining databases of the list are opened at their source, even
// if a copy of them exists.
QString TLMRBaseDataController::LocalDatabaseCopy(const QString& pDBFile) {
  if (vCachingAnswer == caNo) return pDBFile;
  const QString lFolder = vPathController->LocalAllUsersCachePathDB();
  if (lFolder.isEmpty()) return pDBFile;
  const QString lCopy = lFolder + QFileInfo(pDBFile).fileName();

  // A copy of another catalogue state is stale.
  if (QFileInfo::exists(lCopy)) {
    TLMRDBHeader lSourceHeader;
    TLMRDBHeader lCopyHeader;
    {
      // Both handlers live only in this block, so they are gone before the copy may be deleted
      // below. An open handle on the copy could block the deletion.
      std::unique_ptr<tDBHandler> lSourceDB = tDBHandler::CreateDBHandlerFromType(pDBFile, dtADOACC);
      std::unique_ptr<tDBHandler> lCopyDB = tDBHandler::CreateDBHandlerFromType(lCopy, dtADOACC);
      lSourceHeader.LoadFromTable(lSourceDB.get(), TLMRDBHeader::DBTableName());
      lCopyHeader.LoadFromTable(lCopyDB.get(), TLMRDBHeader::DBTableName());
    }
    // The headers stand for the whole files: a copy whose header differs from the source's is
    // deleted and made again. If it cannot be deleted, the source is used, because opening the
    // outdated copy would show data of another state.
    if (!lSourceHeader.IsEqual(lCopyHeader)) {
      TLogInfo::AddLog(QStringLiteral("Local database copy out of date: ") + lCopy);
      if (!ForceDeleteFile(lCopy)) return pDBFile;
    }
  }

  // The question stands behind the check for the file, so nobody is asked when an up-to-date copy
  // is already there.
  if (!QFileInfo::exists(lCopy) && AskForCaching()) CopyDatabase(pDBFile, lCopy);
  return QFileInfo::exists(lCopy) ? lCopy : pDBFile;
}

// Asks at most once and keeps the answer in vCachingAnswer until AddReleaseDatabases resets it.
// Only the return value 6 counts as yes; another button or a missing callback gives no.
bool TLMRBaseDataController::AskForCaching() {
  if (vCachingAnswer == caNotAsked) {
    const QString lMessage =
        LString(
            QStringLiteral("IDCATALOG_CACHEINGYESNO"), QString(),
            QStringLiteral("Beim Arbeiten von DVD oder im Netzwerk wird ein lokales Datencaching dringend "
                           "empfohlen.")) +
        QStringLiteral("\nMöchten Sie dies jetzt durchführen?");
    const QStringList lCaptions{LString(QStringLiteral("IDBUTTON_Yes"), QString(), QStringLiteral("Ja")),
                                LString(QStringLiteral("IDBUTTON_No"), QString(), QStringLiteral("Nein"))};
    // Without a user to ask, nothing is copied.
    const bool lYes = vUI.AskYesNo && vUI.AskYesNo(lMessage, QString(), lCaptions) == 6;
    vCachingAnswer = lYes ? caYes : caNo;
    if (lYes) TLogInfo::AddLog(QStringLiteral("Database cacheing enabled"));
  }
  return vCachingAnswer == caYes;
}

bool TLMRBaseDataController::CopyDatabase(const QString& pSource, const QString& pTarget) {
  // The cache folder may not exist before the first copy. The method leaves here before the
  // progress display is shown, so nothing has to be hidden again.
  if (!QDir().mkpath(QFileInfo(pTarget).absolutePath())) {
    SplashPlainText(QStringLiteral("ERROR creating Targetdirectory for ") + pTarget);
    return false;
  }
  SplashPlainText(QStringLiteral("Cacheing ") + QFileInfo(pSource).fileName());
  if (vUI.ShowProgress) vUI.ShowProgress();
  TSyncFileOperation lCopy;
  lCopy.SetOnProgress([this](TSyncFileOperation*, double pDone, double pTotal) {
    // The test for a positive total avoids a division by zero. The display gets whole percent: 30
    // of 120 gives 25.
    if (vUI.SetProgress && pTotal > 0) vUI.SetProgress(qRound(pDone * 100 / pTotal));
  });
  lCopy.SetOnError([](TSyncFileOperation*, const QString& pMessage) {
    TLogInfo::AddLog(QStringLiteral("Local database copy failed: ") + pMessage);
  });
  const bool lResult = lCopy.CopyFile(pSource, pTarget, false);
  // Hidden after success and failure alike, so a failed copy does not leave the progress display
  // on the screen.
  if (vUI.HideProgress) vUI.HideProgress();
  return lResult;
}

// The database name plays no part, since one password from the deployment settings serves the
// whole release. The optional tells "not read yet" from an empty password, so an empty one is not
// looked up again either.
QString TLMRBaseDataController::GetDatabasePassword(const QString&) {
  // Every database of the release asks; the file is read once.
  if (!vDatabasePassword)
    vDatabasePassword = TDeploymentSettings(vPathController->ProgramPath()).DatabasePassword();
  return *vDatabasePassword;
}

// Has to run after AddReleaseDatabases, because base currency, catalogue ID and version come from
// the header read there.
bool TLMRBaseDataController::SetArticleLoaderSwitches(bool pResult) {
  SplashText(QStringLiteral("SPLASH_Pricedata"), QStringLiteral("Initialisiere Preistabellen"));
  tPartNoPMDDataLoaderLMR& lLoader = *vPartNoPMDDataLoaderLMR;
  lLoader.SetUseMCPrices(
      SettingIs(QStringLiteral("Pricing/UseMCPrices"), QStringLiteral("0"), QStringLiteral("1")));
  lLoader.SetBaseCurrency(vDBHeader->BaseCurrency().vValue);
  // Emptied first, so that running the step again does not keep price types that have been
  // switched off since. Without any settings the list ends up with LP2 alone, because UseLP1
  // defaults to "0" and UseLP2 to "1".
  lLoader.ClearAutoCreatePriceTypeOnRequest();
  if (SettingIs(QStringLiteral("Pricing/UseLP1"), QStringLiteral("0"), QStringLiteral("1")))
    lLoader.AddAutoCreatePriceTypeOnRequest(QStringLiteral("LP1"));
  if (SettingIs(QStringLiteral("Pricing/UseLP2"), QStringLiteral("1"), QStringLiteral("1")))
    lLoader.AddAutoCreatePriceTypeOnRequest(QStringLiteral("LP2"));
  lLoader.SetUseMetalTypes(vSettingsController->GetValue(QStringLiteral("Pricing/UseMetalTypes"),
                                                         QStringLiteral("AG AL CU PB AU DY ND")));
  lLoader.SetCatID(vDBHeader->CatalogID());
  lLoader.SetCatVersion(vDBHeader->CatalogVersion().vValue);
  return pResult;
}

// Fits InitConditions to the form of a start-up step. The incoming result can be dropped, because
// the step table runs this one only after success.
bool TLMRBaseDataController::InitConditionsStep(bool) { return InitConditions(); }

// The conditions table is required: without it the start-up result turns false and the steps that
// depend on it are skipped. The pricing controller takes over a new condition controller and works
// on the first physical table.
bool TLMRBaseDataController::InitConditions() {
  SplashText(QStringLiteral("SPLASH_Conditions"), QStringLiteral("Initialisiere Konditionentabelle"));
  const tDBLogicalTableInfo* lTable = vDBBackend->GetLogicalTableInfo(QStringLiteral("Conditions"));
  if (!lTable || lTable->PhysTableList().empty()) return false;
  const tDBPhysTableInfo& lFirst = lTable->PhysTableList().front();
  return vPricingController->Init(CreateConditionController(), lFirst.DBHandler, lFirst.TableName);
}

// Comes before the release databases; it needs only the settings read so far and the backend that
// InitSW started. The customer tables are joined to the backend only when the controller itself
// could be set up.
bool TLMRBaseDataController::InitCustomerData(bool) {
  SplashText(QStringLiteral("SPLASH_Customerdata"), QStringLiteral("Initialisiere Kundendaten"));
  return vCustomerDataController->Init(vPathController.get()) && vCustomerDataController->AddToDBBackend();
}

// First of two stages: the controller is set up early from the settings, and LoadMetalFactorTables
// fills in the tables once the databases are there.
bool TLMRBaseDataController::InitMetalFactors(bool) {
  const bool lResult = vMetalFactorController->Init();
  TLogInfo::AddLog(QStringLiteral("metal data controller ini -> ") + Flag(lResult));
  return lResult;
}

bool TLMRBaseDataController::InitXDSAnalyzer(bool pResult) {
  // Without schema tables every number is its own base number; the start-up goes on.
  const bool lInit = vXDSAnalyzer->Init(QStringLiteral("XDS_ETAB"), QStringLiteral("XDS_KTAB"));
  TLogInfo::AddLog(QStringLiteral("XDS Analyzer init -> ") + Flag(lInit));
  return pResult;
}

bool TLMRBaseDataController::LoadMetalFactorTables(bool) {
  SplashText(QStringLiteral("SPLASH_Metaldata"), QStringLiteral("Initialisiere Metallzuschlagstabellen"));
  TLMRMetalFactorLoader lLoader;
  lLoader.SetMetalFactorController(vMetalFactorController.get());
  return lLoader.LoadData(vDBBackend.get());
}

bool TLMRBaseDataController::InitNodeData(bool) {
  // The node data controller keeps the first loader for later requests, while the second is used
  // up during Init. The step fails when reading the page kinds throws, but not when the release
  // has no page kinds.
  return vLMRNodeDataController->Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                                      std::make_unique<TLMRNodeDataDefinitionLoaderCAT>());
}

bool TLMRBaseDataController::InitDataFiles(bool) {
  SplashText(QStringLiteral("SPLASH_ZIPfiles"), QStringLiteral("Initialisiere Datendateien"));
  // The LMData sub-folder is the cache that stays in force.
  vLMRDataController->Init(vPathController->LocalAllUsersCachePath(), kDataFileCacheSize, true);
  vLMRDataController->Init(vPathController->LocalAllUsersCachePathMM(), kDataFileCacheSize, true);
  const QString lZIPFolder = ReleaseFolder(QStringLiteral("LMData/"));
  // The archive folder is optional and its result is not looked at. The default settings folder
  // below is required and decides the step.
  if (!lZIPFolder.isEmpty()) vLMRDataController->AddZIPDataPath(lZIPFolder, 1);
  const QString lDefaults = ReleaseFolder(QStringLiteral("Settings/Default/"));
  return !lDefaults.isEmpty() && vLMRDataController->AddFileDataPath(lDefaults, 3);
}

bool TLMRBaseDataController::LoadArticleDetailsDefinition(bool) {
  // The file name comes from the settings: it is looked up inside the folder only.
  const QString lSubPath =
      QStringLiteral("Settings/ArticleDetailsDef/") +
      vSettingsController->GetValue(QStringLiteral("Catalog/ArticleDetailsDef"), QStringLiteral("TQ55.XML"));
  // The release's definition wins over the program's file of the same name. Without a setting,
  // Settings/ArticleDetailsDef/TQ55.XML is looked up in both places.
  QString lFile = vPathController->FindFullPath(ptData, lSubPath);
  if (lFile.isEmpty()) lFile = vPathController->FindFullPath(ptProgram, lSubPath);
  const bool lResult = !lFile.isEmpty() && vArticleDetailsView->Load(lFile);
  if (!lResult) TLogInfo::AddLog(QStringLiteral("Article details definition not loaded: ") + lSubPath);
  return lResult;
}

bool TLMRBaseDataController::LoadValidityStages(bool pResult) {
  // The root for the message files is set before the stages are loaded. The result is handed on
  // unchanged, so a release without validity stages starts normally.
  vValidityStageController->SetMessagePathRoot(vPathController->DataPath());
  vValidityStageController->LoadStages(
      [this](const QString& pKey) { return vSettingsController->GetValue(pKey, QString()); });
  return pResult;
}

// ---------------------------------------------------------------- metal prices

bool TLMRBaseDataController::DownloadMetalNotations(QObject* pParentForm, bool pWithSplash) {
  // 1. Only where metal surcharges are charged and the catalogue may go online.
  if (!CatalogHasInternetAccess() || CurrentRegion() == QLatin1String("WW") ||
      !vMetalFactorController->MetalSurchargeEnabled())
    return false;

  // 2.-3. The document, with its progress on the start screen.
  SplashText(QStringLiteral("SPLASH_MetalDataDownloadStart"), QStringLiteral("Lade Metallnotierungen"));
  // Only reached with internet access, a region other than "WW" and metal surcharges switched on;
  // in the other cases the method has returned false without any message.
  TInternetTransfer lTransfer;
  lTransfer.SetOnGetLString(LStringHook());
  if (pWithSplash) {
    lTransfer.SetOnDownloadBegin([this](TInternetTransfer*) {
      if (vUI.ShowProgress) vUI.ShowProgress();
    });
    lTransfer.SetOnDownloadProgress([this](TInternetTransfer*, qint64 pDone, qint64 pMax) {
      // A total of zero or less leaves the display alone, since no percentage can be worked out
      // from it.
      if (vUI.SetProgress && pMax > 0) vUI.SetProgress(qRound(double(pDone) * 100 / double(pMax)));
    });
    lTransfer.SetOnDownloadComplete([this](TInternetTransfer*) {
      if (vUI.HideProgress) vUI.HideProgress();
    });
  }
  QByteArray lDocument;
  // The buffer writes straight into lDocument, so the bytes are there as soon as the transfer
  // returns. The && below keeps that order and skips the parsing after a failed download.
  QBuffer lStream(&lDocument);
  lStream.open(QIODevice::ReadWrite);
  const bool lResult =
      lTransfer.DownloadToStream(vURLController->GetURL(QStringLiteral("RMAT_NOTIERUNGENURL")), QByteArray(),
                                 lStream) &&
      vMetalFactorController->LoadNotationsFrom(lDocument);

  // 4. A copy for the next start without a connection.
  if (lResult) {
    const QString lFile = vPathController->AllUsersPath() + QStringLiteral("Metalnotations.xml");
    TLogInfo::AddLog(QStringLiteral("Save Metalnotations: ") + lFile);
    // QSaveFile replaces the target only on commit, so a write that breaks off leaves the former
    // copy in place. The chain stops at the first failure, and comparing the sizes catches a short
    // write. A failed save is only logged, because the prices themselves are already loaded.
    QSaveFile lCopy(lFile);
    const bool lSaved = QDir().mkpath(QFileInfo(lFile).absolutePath()) && lCopy.open(QIODevice::WriteOnly) &&
                        lCopy.write(lDocument) == lDocument.size() && lCopy.commit();
    TLogInfo::AddLog(lSaved ? QStringLiteral("Metalnotations saved to file OK")
                            : QStringLiteral("Metalnotations saved to file NOK"));
  }

  // 5. The outcome.
  const QString lMessage = lResult ? LString(QStringLiteral("SPLASH_MetalDataDownloadOK"), QString(),
                                             QStringLiteral("Metallnotierungen erfolgreich geladen"))
                                   : LString(QStringLiteral("SPLASH_MetalDataDownloadNOK"), QString(),
                                             QStringLiteral("Metallnotierungen NICHT erfolgreich geladen!"));
  // During the start the outcome goes to the splash screen and needs no click. Otherwise a message
  // appears above pParentForm, provided a callback for it is set.
  if (pWithSplash) {
    SplashPlainText(lMessage);
  } else if (vUI.ShowMessage) {
    vUI.ShowMessage(pParentForm, lMessage,
                    {LString(QStringLiteral("IDBUTTON_OK"), QString(), QStringLiteral("OK"))});
  }
  return lResult;
}

// Called for an article after loading, through the callback given in Build. Articles without a
// metal surcharge lose their metal data here, so later steps find none to calculate with.
void TLMRBaseDataController::DoDataAfterLoad(tPartNoPMDRawDataLMR& pData) {
  if (!vMetalFactorController->PartNoHasMetalSurcharge(pData)) pData.Logistics().MetalData().Clear();
}

// ---------------------------------------------------------------- help

void TLMRBaseDataController::SetHelpfile() {
  // Looks up TQ55.html in the help folder of the interface language. It therefore has to run again
  // after a change of language, as SetCurrentGUILanguage does. When no file is found an empty path
  // is set, which replaces the help file of the former language.
  const QString lHelpFile = vPathController->FindFullPath(
      ptProgram, vPathController->GetCurrentHelpSubPath(CurrentGUILanguage()) + QStringLiteral("/TQ55.html"));
  QString lResult = lHelpFile;
  // A program on a share is slow to browse: each user reads a copy in a
  // cache folder of their own.
  if (!lHelpFile.isEmpty() && vPathController->IsNetworkStart())
    lResult = tHelpController::CopyToLocalCache(lHelpFile, CurrentGUILanguage());
  tHelpController::SetHelpFile(lResult);
}

// ---------------------------------------------------------------- languages and region

QString TLMRBaseDataController::CachedSetting(QString& pCache, const QString& pKey, const QString& pDefault,
                                              TSettingsHookContent pOnlyFrom) {
  // An empty cache counts as not read yet, so a setting that is itself empty is looked up on each
  // call. With shcNONE the general lookup is used, with another value only that one store.
  // CurrentRegion and BaseRegion read the same key in these two ways, and the results can differ
  // when the user has chosen a region.
  if (pCache.isEmpty()) {
    pCache = pOnlyFrom == shcNONE ? vSettingsController->GetValue(pKey, pDefault)
                                  : vSettingsController->GetValueFrom(pOnlyFrom, pKey, pDefault);
  }
  return pCache;
}

bool TLMRBaseDataController::SettingIs(const QString& pKey, const QString& pDefault, const QString& pValue) {
  // The comparison is by exact text, and the default decides for a missing setting: with default
  // "1" and value "1" the answer is true when nothing is stored, with default "0" it is false.
  return vSettingsController->GetValue(pKey, pDefault) == pValue;
}

QString TLMRBaseDataController::CurrentDataLanguage() {
  return CachedSetting(vCurrentDataLanguage, QStringLiteral("Localization/DataLanguage"),
                       GetSystemLanguageName());
}

void TLMRBaseDataController::SetCurrentDataLanguage(const QString& pValue) {
  // Cache and user settings change together, so the next call of CurrentDataLanguage gives the new
  // value without a lookup. An empty value empties the cache and makes that call read the settings
  // again.
  vCurrentDataLanguage = pValue;
  vSettingsController->SetValue(QStringLiteral("Localization/DataLanguage"), pValue, shcUserdata);
}

QString TLMRBaseDataController::CurrentGUILanguage() {
  return CachedSetting(vCurrentGUILanguage, QStringLiteral("Localization/GUILanguage"),
                       GetSystemLanguageName());
}

void TLMRBaseDataController::SetCurrentGUILanguage(const QString& pValue) {
  // Setting the language already in use ends here, which spares the search for the help file and
  // its possible copying from a share.
  if (pValue == vCurrentGUILanguage) return;
  vCurrentGUILanguage = pValue;
  // An empty value only empties the cache: nothing is saved, and the next call of
  // CurrentGUILanguage reads the settings again.
  if (pValue.isEmpty()) return;
  vSettingsController->SetValue(QStringLiteral("Localization/GUILanguage"), pValue, shcUserdata);
  // Has to follow the change of the cached language, because SetHelpfile asks CurrentGUILanguage
  // for the folder.
  SetHelpfile();
  vPSLanguageChanger->SetLangTexts();
}

QString TLMRBaseDataController::CurrentRegion() {
  return CachedSetting(vCurrentRegion, QStringLiteral("Localization/Region"), QStringLiteral("WW"));
}

void TLMRBaseDataController::SetCurrentRegion(const QString& pValue) {
  // The region can be changed only where RegionFix is "0". The default is "1", so without that
  // setting the call does nothing.
  if (!SettingIs(QStringLiteral("Localization/RegionFix"), QStringLiteral("1"), QStringLiteral("0"))) return;
  // An empty value stands for the release's own region: if that is "AT", the program works with
  // "AT" at once, while the empty value is what goes into the user's settings.
  vCurrentRegion = pValue.isEmpty() ? BaseRegion() : pValue;
  vSettingsController->SetValue(QStringLiteral("Localization/Region"), pValue, shcUserdata);
}

QString TLMRBaseDataController::BaseRegion() {
  // Asks only the release's settings, so a region the user has chosen does not show here. It needs
  // a cache of its own, because CurrentRegion uses the same key with another scope.
  return CachedSetting(vBaseRegion, QStringLiteral("Localization/Region"), QStringLiteral("WW"), shcDataIni);
}

QString TLMRBaseDataController::DefaultListpriceTypeStr() {
  // Only the release's settings are asked, so an entry in the user's settings has no effect on
  // this price type.
  return CachedSetting(vDefaultListpriceTypeStr, QStringLiteral("Pricing/DefaultPriceType"),
                       QStringLiteral("LP2"), shcDataIni);
}

// ---------------------------------------------------------------- online state

bool TLMRBaseDataController::InternetAutoDetectionActive() {
  return SettingIs(QStringLiteral("Catalog/InternetAutoDetection"), QStringLiteral("1"), QStringLiteral("1"));
}

bool TLMRBaseDataController::InternetConnectionDetected() {
  // With automatic detection switched off a connection is taken for granted, and the network list
  // manager is not asked.
  return !InternetAutoDetectionActive() || vNetworkListManager->IsConnectedToInternet();
}

bool TLMRBaseDataController::ManualOfflineMode() {
  return SettingIs(QStringLiteral("Catalog/OfflineMode"), QStringLiteral("0"), QStringLiteral("1"));
}

bool TLMRBaseDataController::CatalogHasInternetAccess() {
  // Both conditions must hold. With detection on and no network the answer is false; with
  // detection off it depends on OfflineMode alone, so "0" gives true even without a network.
  return InternetConnectionDetected() && !ManualOfflineMode();
}

bool TLMRBaseDataController::ZOptRepeatedSelectionOK() {
  return SettingIs(QStringLiteral("Catalog/RepeatedZOptSelection"), QStringLiteral("1"), QStringLiteral("1"));
}

QString TLMRBaseDataController::XDSCatalogID() { return vDBHeader ? vDBHeader->CatalogID() : QString(); }

void TLMRBaseDataController::ShowTrayHint(const QString& pTitleKey, const QString& pTitle,
                                          const QString& pTextKey, const QString& pText, int pMilliseconds) {
  // The texts are looked up only when someone listens, and in the interface language in force at
  // that moment.
  if (FOnShowTrayHint)
    FOnShowTrayHint(LString(pTitleKey, QString(), pTitle), LString(pTextKey, QString(), pText), pMilliseconds,
                    true);
}

void TLMRBaseDataController::NetworkModeChanged() {
  if (FOnNetworkModeChanged) FOnNetworkModeChanged(this);
}

// ---------------------------------------------------------------- data names and variables

bool TLMRBaseDataController::IsSettingsValueName(const QString& pDataName) {
  // Only the prefix is tested, without regard to case. A name can pass here and still get an empty
  // value from GetValueFromDataName, which knows SETTINGS.CURRENTREGION alone.
  return pDataName.toUpper().startsWith(QLatin1String("SETTINGS."));
}

QString TLMRBaseDataController::GetValueFromDataName(const QString& pDataName) {
  if (pDataName.compare(QLatin1String("SETTINGS.CURRENTREGION"), Qt::CaseInsensitive) == 0)
    return CurrentRegion();
  return QString();
}

// Answers the parser's variables from the current state, so a text parsed after a change of
// language or region gets the new values. The two names ending in Old share a branch with their
// partners and give the same result. A variable without a branch becomes an empty string, and
// pParam matters only for swvURL.
QString TLMRBaseDataController::GetVarFromName(TSWVarName pVarName, const QString& pParam) {
  switch (pVarName) {
    case swvDataLanguage:
    case swvDataLanguageOld:
      return CurrentDataLanguage();
    case swvGUILanguage:
      return CurrentGUILanguage();
    case swvRegion:
    case swvRegionOld:
      return CurrentRegion();
    case swvDataPathRelease:
      return vPathController->DataPath();
    case swvProgramPath:
      return vPathController->ProgramPath();
    case swvListPrice:
      // This is the release's default price type, not that of the active customer, which
      // CurrentPriceTypeStr gives.
      return DefaultListpriceTypeStr();
    case swvRelease:
      return vPathController->Version();
    case swvLTempPath:
      return vPathController->LocalUserTempPath();
    case swvConfBasePath:
      return vPathController->CommonConfiguratorsBasePath();
    case swvURL:
      return vURLController->GetURL(pParam);
    case swvShownCurrency:
      return vLMRCountryCurrencyController->ShownCurrency();
    default:
      return QString();
  }
}

// ---------------------------------------------------------------- configurators

bool TLMRBaseDataController::InitVEXEL(bool pOnlineOnly) {
  TLogInfo::AddLog(QStringLiteral("VEXEL Start Init Base"));
  // The offline part is set up only on a base that started well, and pOnlineOnly leaves it out. In
  // that case the result of the base alone is returned.
  bool lResult = vIPCController->InitVEXELBase(CurrentDataLanguage(), CurrentRegion());
  if (lResult && !pOnlineOnly) {
    TLogInfo::AddLog(QStringLiteral("VEXEL Start Init Offline"));
    // An empty temporary path is passed on as empty. Joined with the sub-folder it would become
    // the relative path "VEXEL/", which depends on the working directory.
    const QString lTemp = vPathController->LocalUserTempPath();
    lResult = vIPCController->InitOfflineVEXEL(
        vPathController->CommonConfiguratorsBasePath(), vPathController->ProgramPath(),
        ProgramSubPath(QStringLiteral("DLL/")),
        lTemp.isEmpty() ? QString() : lTemp + QStringLiteral("VEXEL/"));
  }
  TLogInfo::AddLog(lResult ? QStringLiteral("VEXEL Init OK") : QStringLiteral("VEXEL Init FAIL"));
  return lResult;
}

bool TLMRBaseDataController::InitConfigurators() {
  const QString lRelease = vPathController->ReleaseConfiguratorsBasePath();
  const QString lCommon = vPathController->CommonConfiguratorsBasePath();
  // With neither folder present there is nothing to set up, and that counts as success.
  if (!QFileInfo(lRelease).isDir() && !QFileInfo(lCommon).isDir()) return true;
  TLogInfo::AddLog(QStringLiteral("Configurators Start Init"));
  // Transfer files may also lie in the user's own temporary folder.
  vConfigurators->SetTempPath(vPathController->LocalUserTempPath());
  // Temporary path and language are given before Init, so they are in force while the folders are
  // being read. The release's folder comes first, and if it fails the common one is not tried.
  vConfigurators->AddLanguage(CurrentDataLanguage());
  const bool lResult = vConfigurators->Init(lRelease) && vConfigurators->Init(lCommon);
  TLogInfo::AddLog(lResult ? QStringLiteral("Configurators Init OK")
                           : QStringLiteral("Configurators Init FAIL"));
  return lResult;
}
