/*
 * Holds what the condition importers share: picking a row source by file extension, keeping the
 * settings, and calling the outgoing hooks with a fixed answer when one is unbound. The caller
 * opens a source with InitDataHandle, passes InitSettings and then runs the derived Import, which
 * reads through vDataHandle. That handle is owned here and replaced by the next InitDataHandle,
 * while the normaliser exists just between BeginNormalizer and EndNormalizer.
 */
#include "customers/LMRConditionsImport.h"

#include <QFileInfo>

#include "articles/PartNoNormalizer.h"
#include "foundation/db/DBHandler.h"

// Defined here rather than in the header, which merely forward-declares the normaliser type:
// destroying its unique_ptr needs the complete type.
TLMRConditionImport::TLMRConditionImport() = default;

TLMRConditionImport::~TLMRConditionImport() { CloseDataHandle(); }

bool TLMRConditionImport::IsWorkbookExtension(const QString& pUpperSuffix) {
  return pUpperSuffix == QLatin1String("XLS") || pUpperSuffix == QLatin1String("XLSX");
}

bool TLMRConditionImport::InitDataHandle(const QString& pFName, const QString& pTextDelimiter,
                                         const QString& pFieldDivider, bool pWithHeaderLine) {
  CloseDataHandle();
  const QString lSuffix = QFileInfo(pFName).suffix().toUpper();
  if (IsWorkbookExtension(lSuffix)) {
    std::unique_ptr<tDBHandler> lDB;
    std::unique_ptr<tDBDataset> lDS;
    // A missing hook, a refused sheet and a success without a data set all end here with no data
    // handle, as the previous one is already closed.
    if (!OnOpenWorkbookSheet || !OnOpenWorkbookSheet(pFName, GetSheetName(), lDB, lDS) || !lDS) return false;
    return InitDataHandle(std::move(lDS), std::move(lDB), pWithHeaderLine);
  }
  if (lSuffix == QLatin1String("TXT") || lSuffix == QLatin1String("CSV")) {
    auto lSource = std::make_unique<TCommonImportFileHandleCSV>();
    lSource->SetTextDelimiter(pTextDelimiter);
    lSource->SetFieldDivider(pFieldDivider);
    lSource->SetWithHeader(pWithHeaderLine);
    // The source is kept even when the file name is refused, so DataHandle() can be set after a
    // false result.
    const bool lExists = lSource->SetImportFilename(pFName);
    vDataHandle = std::move(lSource);
    return lExists;
  }
  return false;
}

bool TLMRConditionImport::InitDataHandle(std::unique_ptr<tDBDataset> pDS, std::unique_ptr<tDBHandler> pDB,
                                         bool pWithHeaderLine) {
  CloseDataHandle();
  auto lSource = std::make_unique<TCommonImportFileHandleJET>();
  const bool lAssigned = lSource->SetImportDataset(std::move(pDS), std::move(pDB));
  lSource->SetWithHeader(pWithHeaderLine);
  vDataHandle = std::move(lSource);
  return lAssigned;
}

bool TLMRConditionImport::InitSettings(TLMRConditionsImportSettings pSettings,
                                       const QString& pTargetCurrencyISO, const QString& pCountryISO) {
  vSettings = pSettings;
  vTargetCurrencyISO = pTargetCurrencyISO;
  vCountryISO = pCountryISO;
  return true;
}

void TLMRConditionImport::CloseDataHandle() {
  if (vDataHandle) vDataHandle->Close();
  vDataHandle.reset();
}

bool TLMRConditionImport::DoAddCustPartNo(const QString& pPartNo, const QString& pCustPartNo) const {
  return OnAddCustPartNo && OnAddCustPartNo(pPartNo, pCustPartNo);
}

bool TLMRConditionImport::DoPartNoExist(const QString& pPartNo) const {
  return OnPartNoExist && OnPartNoExist(pPartNo);
}

bool TLMRConditionImport::DoAddPartNo(const QString& pPartNo) const {
  return OnAddPartNo && OnAddPartNo(pPartNo);
}

bool TLMRConditionImport::DoAddCondition(const TLMRConditionData& pData) const {
  return OnAddCondition && OnAddCondition(pData);
}

void TLMRConditionImport::DoClearConditions(bool pClearNetprices, bool pClearConditions) const {
  if (OnClearConditions) OnClearConditions(pClearNetprices, pClearConditions);
}

void TLMRConditionImport::DoAddLogString(const QString& pText) const {
  if (OnAddLogString) OnAddLogString(pText);
}

QString TLMRConditionImport::DoFindPartNo(const QString& pData, bool pCheckEAN, bool pCheckCustPartNo) const {
  // Unbound, this hook does not fail like the others but hands the search text back, so an EAN
  // would go on as the part number.
  return OnFindPartNo ? OnFindPartNo(pData, pCheckEAN, pCheckCustPartNo) : pData;
}

QString TLMRConditionImport::LString(const QString& pKey, const QString& pDefault) const {
  return HookText(OnGetLString, pKey, pDefault);
}

void TLMRConditionImport::ProgressStart() const {
  // The maximum is a fixed 100, not the row count; the importers step once per row, so a receiver
  // may get more or fewer steps than announced.
  if (OnProgressStart) OnProgressStart(100);
}

void TLMRConditionImport::ProgressStep() const {
  if (OnProgressStep) OnProgressStep();
}

void TLMRConditionImport::ProgressStop() const {
  if (OnProgressStop) OnProgressStop();
}

void TLMRConditionImport::BeginNormalizer() {
  vNormalizer = OnCreateNormalizer ? OnCreateNormalizer() : std::make_unique<tPartNoNormalizer>();
}

void TLMRConditionImport::EndNormalizer() { vNormalizer.reset(); }

QString TLMRConditionImport::ReadablePartNo(const QString& pValue, const QString& pOptions) const {
  if (!vNormalizer || !vNormalizer->LoadNumber(tPartNoRec::Create(pValue, pOptions, QString())))
    return QString();
  return vNormalizer->ReadableNumber().GetCompleteNumber();
}

void TLMRConditionImport::HandleMissingPartNo(const QString& pPartNo) const {
  if (!vSettings.testFlag(cisAddMissingPartNo)) return;
  // Creation is tried only for a number not found, and an unbound OnPartNoExist counts as not
  // found.
  if (!DoPartNoExist(pPartNo) && !DoAddPartNo(pPartNo)) DoAddLogString(pPartNo);
}

void TLMRConditionImport::ApplyRebateSign(TLMRConditionData& pData) const {
  if (!vSettings.testFlag(cisRebatesAreNegativeNumbers)) return;
  // Adding 0.0 turns the negative zero of a negated 0 into a plain zero: -12.5 becomes 12.5 and 0
  // stays 0.
  pData.Condition1 = TAtomarFloat::Create(-pData.Condition1.vValue + 0.0);
  pData.Condition2 = TAtomarFloat::Create(-pData.Condition2.vValue + 0.0);
}

bool TLMRConditionImport::CheckReadFailed() {
  // Asks the source itself, so it has to run before the source is closed. The flag stays set until
  // the next import resets it, and the broken read counts as one line in error.
  if (vDataHandle && vDataHandle->ReadFailed()) {
    vReadFailed = true;
    ++vLinesError;
    DoAddLogString(vDataHandle->ReadError());
  }
  return vReadFailed;
}
