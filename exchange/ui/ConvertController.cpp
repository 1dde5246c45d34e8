/*
 * Connects the export window with the stored settings, the field catalogue and the export job.
 * Init sets the hooks and creates vRun; ShowDialog then fills the lists and runs the window. From
 * there the window calls back: choices are loaded when it shows, checked when the page changes,
 * turned into export data on export and stored when it closes. In the other direction vRun passes
 * the job's start, progress and end to the window. vCurrencies and vCustomerNumbers are gathered
 * by ShowDialog and used again by SettingsContext.
 */
#include "exchange/ui/ConvertController.h"

#include "articles/LMRCountryCurrencyController.h"
#include "articles/LMRMetalFactorController.h"
#include "customers/CustomerDataController.h"
#include "exchange/articleexport/ConvertChoicesData.h"
#include "exchange/articleexport/ConvertExportCustom.h"
#include "exchange/articleexport/ConvertExportDatanorm.h"
#include "exchange/articleexport/ConvertExportEnvironmentLMR.h"
#include "exchange/articleexport/ConvertRun.h"
#include "exchange/articleexport/LMRDBUtils.h"
#include "exchange/cart/ConvertCustomFieldsLoader.h"
#include "exchange/ui/FoConvert.h"
#include "exchange/ui/FraExportArticleChoiceTreeList.h"
#include "exchange/ui/FraExportFieldsTreeList.h"
#include "foundation/db/DBDataset.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "shell/ui/FoLMRSettings.h"

// Show and close are hooked up before Init has supplied m_bdc, which is why LoadSettings and
// SaveSettings test it.
TConvertController::TConvertController(QWidget* AOwner)
    : vOwner(AOwner),
      m_CustFieldsLoader(std::make_unique<TConvertCustomFieldsLoader>()),
      m_dlg(std::make_unique<TFoConvert>(AOwner)) {
  m_dlg->OnFormShow = [this](TFoConvert*) { LoadSettings(); };
  m_dlg->OnFormClose = [this](TFoConvert*) { SaveSettings(); };
}

TConvertController::~TConvertController() {
  // The job reports to the window; it goes first.
  vRun.reset();
  m_dlg.reset();
}

// Null until Init has created vRun.
TConvertExport* TConvertController::ExportJob() const { return vRun ? vRun->Job() : nullptr; }

// Without a controller nothing is wired. When the field catalogue cannot be read the result is
// false too, but the hooks and vRun are already in place. The controller is kept as a bare pointer
// and used by later callbacks, so it must outlive this object.
bool TConvertController::Init(TLMRBaseDataController* pBaseDataController) {
  m_bdc = pBaseDataController;
  if (!m_bdc) return false;
  OnGetLString = m_bdc->LStringHook();
  m_CustFieldsLoader->OnGetLString = OnGetLString;
  m_dlg->OnGetLString = OnGetLString;
  m_dlg->OnShowMetalNotationsDialog = [this] { ShowMetalNotations(); };
  m_dlg->OnShowSettings = [this] { ShowSettings(); };
  m_dlg->OnCanGotoNextPage = [this](TFoConvert*, int pPage) { return CanGotoNextPage(pPage); };
  m_dlg->OnDoExport = [this] { DoExport(); };
  // The hook is set before vRun exists, hence the test.
  m_dlg->OnCancelExport = [this] {
    if (vRun) vRun->Cancel();
  };
  m_dlg->SetLangStrings();
  m_dlg->SetDebugLabels(m_bdc->CommandLineController() &&
                        m_bdc->CommandLineController()->KeyExists(QStringLiteral("DEBUG")));

  // Makes the job for a run. The environment is taken from m_bdc at each call, so a job gets the
  // state of that moment and not that of Init. pOwnFormat chooses the custom format, otherwise
  // Datanorm is written.
  vRun = std::make_unique<TConvertRun>([this](bool pOwnFormat) -> std::unique_ptr<TConvertExport> {
    TConvertExportEnvironment lEnv = ConvertExportEnvironmentOf(*m_bdc);
    if (pOwnFormat) return std::make_unique<TConvertExportCustom>(std::move(lEnv));
    return std::make_unique<TConvertExportDatanorm>(std::move(lEnv));
  });
  vRun->OnGetLString = OnGetLString;
  // The handlers below keep this bare pointer. It stays valid for them because the destructor
  // drops vRun before the window.
  TFoConvert* d = m_dlg.get();
  vRun->OnStart = [d](TConvertExport* s) { d->OnExportStart(s); };
  vRun->OnProgress = [d](TConvertExport* s, double pMax, double pValue) {
    d->OnExportProgress(s, pMax, pValue);
  };
  vRun->OnCancelled = [d](TConvertExport* s) { d->OnExportCancelled(s); };
  vRun->OnFinished = [d](TConvertExport* s, qint32 pRecords) { d->OnExportFinished(s, pRecords); };
  vRun->OnError = [d](TConvertExport* s, const QString& pClass, const QString& pMessage) {
    d->OnExportError(s, pClass, pMessage);
  };
  vRun->OnNoMatchingRecords = [this] { NoMatchingRecords(); };

  const QString lCatalogue =
      m_bdc->PathController()->DataPath() + QStringLiteral("Settings/Export/Fields.xml");
  if (!m_CustFieldsLoader->Init(lCatalogue)) {
    TLogInfo::AddLog(
        QStringLiteral("Error: TConvertController.Init failed: the field catalogue %1 cannot be read")
            .arg(lCatalogue));
    return false;
  }
  return true;
}

namespace {

// Key and text of each row of a name table in pLangISO, by key; none
// without the table.
TFraExportArticleChoiceTreeList::TRows NameRows(tDBBackend* pBackend, const char* pTable,
                                                const QString& pLangISO) {
  // A missing backend, table or dataset gives an empty list and no error. The language is bound as
  // a parameter, and null fields become empty texts.
  TFraExportArticleChoiceTreeList::TRows lRows;
  const QString lTable = QString::fromLatin1(pTable);
  if (!pBackend || !pBackend->GetLogicalTableInfo(lTable)) return lRows;
  std::unique_ptr<tDBDataset> lDS = TLMRDBUtils(pBackend).GetDataset(
      lTable, QStringLiteral("\"PKey\", \"Text\""), QStringLiteral("\"LangISO\" = ?"),
      QStringLiteral("\"PKey\""), QString(), {pLangISO});
  if (!lDS) return lRows;
  for (lDS->First(); !lDS->Eof(); lDS->Next())
    lRows.append({lDS->AsString(0).value_or(QString()), lDS->AsString(1).value_or(QString())});
  return lRows;
}

}  // namespace

// The lists are filled on each call, so they follow the current language. This has to happen
// before exec, which returns only after the window has closed.
void TConvertController::ShowDialog() {
  if (!m_bdc) return;
  const QString lLanguage = m_bdc->CurrentGUILanguage();
  m_dlg->FraPriceGroup->FillFieldList(NameRows(m_bdc->DBBackend(), "Init_PGNames", lLanguage), true);
  m_dlg->FraListCode->FillFieldList(NameRows(m_bdc->DBBackend(), "Init_LCNames", lLanguage), false);
  m_dlg->FraProductGroup->FillFieldList(NameRows(m_bdc->DBBackend(), "Init_FAGRNames", lLanguage), false);
  m_dlg->FraExportFields->FillFieldList(m_CustFieldsLoader->ExportFields());
  if (TLMRCountryCurrencyController* lCurrencies = m_bdc->LMRCountryCurrencyController())
    vCurrencies = lCurrencies->AllowedCurrencyList();
  // Cleared first, so that numbers from an earlier call do not remain when there is no customer
  // data now.
  vCustomerNumbers.clear();
  if (TLMRCustomerDataController* lCustomers = m_bdc->CustomerDataController())
    if (lCustomers->CustomerData())
      lCustomers->CustomerData()->FillCustomerNumberStringList(vCustomerNumbers);
  m_dlg->SetCurrencies(vCurrencies);
  m_dlg->SetCustomerNumbers(vCustomerNumbers);
  m_dlg->exec();
}

// Uses m_bdc without a test; LoadSettings makes sure of it first. Values whose controller is
// missing keep their defaults.
TConvertSettingsContext TConvertController::SettingsContext() const {
  TConvertSettingsContext c;
  if (TLMRCountryCurrencyController* lCurrencies = m_bdc->LMRCountryCurrencyController())
    c.ShownCurrency = lCurrencies->ShownCurrency();
  if (TLMRCustomerDataController* lCustomers = m_bdc->CustomerDataController())
    if (lCustomers->CustomerData())
      c.CurrentCustomerNo = lCustomers->CustomerData()->CurrentCustomer().Number().Number();
  c.Currencies = vCurrencies;
  c.CustomerNumbers = vCustomerNumbers;
  // Goes into the copy only: "100", "200" become "", "100", "200" here, while the window's own
  // list has no empty entry. An empty list stays empty.
  if (!c.CustomerNumbers.isEmpty()) c.CustomerNumbers.prepend(QString());
  return c;
}

void TConvertController::LoadSettings() {
  if (!m_bdc) return;
  TConvertSettings lSettings(GetSettingsHookOf(m_bdc->SettingsController()),
                             SaveSettingsHookOf(m_bdc->SettingsController()));
  m_dlg->SetChoices(lSettings.Load(SettingsContext()));
}

void TConvertController::SaveSettings() {
  if (!m_bdc) return;
  TConvertSettings lSettings(GetSettingsHookOf(m_bdc->SettingsController()),
                             SaveSettingsHookOf(m_bdc->SettingsController()));
  // A failure is only logged; the handler returns nothing, so it cannot keep the window open.
  if (!lSettings.Save(m_dlg->Choices()))
    TLogInfo::AddLog(QStringLiteral("Convert: the choices were not all stored"));
}

bool TConvertController::CanGotoNextPage(int pPageIndex) const {
  // Judges the choices as they stand in the window now, not the stored ones.
  return ConvertCanGotoNextPage(m_dlg->Choices(), pPageIndex);
}

void TConvertController::DoExport() {
  // The export data is built anew from the current choices before the run starts. vRun is used
  // without a test, so Init must have created it.
  BuildConvertData(m_dlg->Choices(), m_CustFieldsLoader->ExportFields(), m_ExportData);
  vRun->Start(m_ExportData, m_dlg->ReplaceDatanormSet());
}

void TConvertController::NoMatchingRecords() {
  ShowMessageBox(
      m_dlg.get(),
      LookupText(OnGetLString, "IDCONVERT_NOMATCHINGRECORDS",
                 "Für die von Ihnen gewählten Kriterien sind keine exportierbaren Datensätze vorhanden."),
      LookupText(OnGetLString, "IDCONVERT_DIALOG_TITLE", "Artikeldatenexport"), mbtOK,
      {LookupText(OnGetLString, "IDBUTTON_OK", "Ok")});
}

void TConvertController::ShowMetalNotations() {
  // Without a metal factor controller the request does nothing.
  if (m_bdc && m_bdc->MetalFactorController())
    m_bdc->MetalFactorController()->EditMetalNotations(m_dlg.get(), m_bdc->CatalogHasInternetAccess());
}

void TConvertController::ShowSettings() {
  // The export window is the parent, and the settings open at the import/export page.
  TFoLMRSettings lSettings(m_dlg.get());
  lSettings.GO(m_bdc, pgImportExport);
}
