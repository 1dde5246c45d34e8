/*
 * Loads articles into one work record, vData, and answers questions about numbers without touching
 * it. A text is split and tried in several forms; a try that is not already loaded goes to
 * LoadPartNoData, which turns to the loader's cache if allowed, then to the loader, then to the
 * option-key controller. LOADED in the record is the verdict, and metal percentages are completed
 * only once it is set. Loads and queries share the normalizer and the option-key controller, so a
 * result has to be read from them before the next number is set.
 */
#include "articles/PartNoController.h"

#include <QElapsedTimer>
#include <exception>
#include <typeinfo>
#include <utility>

#include "articles/MetalFactorController.h"
#include "articles/PartNoNormalizer.h"
#include "articles/PartNoPMDComplianceData.h"
#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSDataController.h"
#include "foundation/log/LogInfo.h"

// The loader creates the work record, so its class is the one the loader can fill; without a
// loader the plain class serves. A virtual CreateDataObject called here would not reach a derived
// override, so derived controllers pass their record to the protected constructor.
tPartNoController::tPartNoController(tDBBackend* pDBBackend, TMetalFactorController* pMetalFactorController,
                                     tPartNoPMDDataLoaderTpl* pDataLoader, tXDSDataController* pXDSController)
    : tPartNoController(pDBBackend, pMetalFactorController, pDataLoader, pXDSController,
                        pDataLoader ? pDataLoader->GetNewDataObj(pmdtNone)
                                    : std::make_unique<tPartNoPMDRawData>(pmdtNone)) {}

tPartNoController::tPartNoController(tDBBackend* pDBBackend, TMetalFactorController* pMetalFactorController,
                                     tPartNoPMDDataLoaderTpl* pDataLoader, tXDSDataController* pXDSController,
                                     std::unique_ptr<tPartNoPMDRawData> pData)
    : vData(std::move(pData)),
      vDBBackend(pDBBackend),
      vMetalFactorController(pMetalFactorController),
      vXDSController(pXDSController),
      vPartNoNormalizer(std::make_unique<tPartNoNormalizer>()),
      vXDSAllowed(pXDSController != nullptr),
      vDataLoader(pDataLoader) {}

tPartNoController::~tPartNoController() = default;

std::unique_ptr<tPartNoPMDRawData> tPartNoController::CreateDataObject(tPartNoPMDType pPType) const {
  // The loader fills records of its own class only.
  if (vDataLoader) return vDataLoader->GetNewDataObj(pPType);
  return std::make_unique<tPartNoPMDRawData>(pPType);
}

tPartNoRec tPartNoController::SplitCompleteNumber(const QString& pPartNo) {
  return tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pPartNo),
                            tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pPartNo), QString());
}

bool tPartNoController::ReadableOf(const tPartNoRec& pPartNo, tPartNoRec& pReadable) {
  if (!vPartNoNormalizer->LoadNumber(pPartNo)) return false;
  pReadable = vPartNoNormalizer->ReadableNumber();
  return true;
}

// Each try that really loads resets vLastError, so after three failures LastError speaks of the
// last one, the whole text taken as a number without options.
bool tPartNoController::LoadPartNo(const QString& pPartNo, const QString& pFreeText) {
  const tPartNoRec lSplit = SplitCompleteNumber(pPartNo);
  tPartNoRec lReadable;
  if (!ReadableOf(lSplit, lReadable)) lReadable = lSplit;
  if (LoadPartNo(lReadable, pFreeText)) return true;
  if (LoadPartNo(lSplit, pFreeText)) return true;
  return LoadPartNo(tPartNoRec::Create(pPartNo), pFreeText);
}

bool tPartNoController::LoadPartNo(const tPartNoRec& pPartNo, const QString& pFreeText) {
  const QString lNumber = pPartNo.GetCompleteNumber();
  if (vData->PartNo.GetCompleteNumber() == lNumber && vData->LOADED && !vData->PartNo.HasFreetext()) {
    TLogInfo::AddLog(QStringLiteral("LOAD PARTNO \t") + lNumber + QStringLiteral("\t already loaded"));
    return true;
  }
  // Loads run per article of an export: no texts for a paused log.
  if (TLogInfo::Active()) TLogInfo::AddLog(QStringLiteral("START LOAD PARTNO ") + lNumber);
  QElapsedTimer lTimer;
  lTimer.start();
  bool lResult = false;
  try {
    vLastError = 0;
    lResult = LoadPartNoData(pPartNo, pFreeText);
    // The record decides, not the return value: a loaded article counts as success even if an
    // overriding LoadPartNoData answered false. Completion stays inside the try block, so an
    // exception there is also logged and answered as a failed load.
    if (vData->LOADED && vData->PType() == pmdtPartNo) {
      CompleteMetalPercentData();
      lResult = true;
    }
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("LOAD PARTNO ") + lNumber + QStringLiteral(": ") +
                     QString::fromLocal8Bit(lError.what()));
    lResult = false;
  }
  if (TLogInfo::Active())
    TLogInfo::AddLog(QStringLiteral("STOP LOAD PARTNO ") + lNumber + QStringLiteral(" -> ") +
                     QString::number(lTimer.elapsed()) + QStringLiteral(" msec"));
  return lResult;
}

// Looks up each percent slot with a positive key by key, complete number and raw material type,
// and overwrites its notation, threshold and percentage. Slots without such a key or without a
// mapping keep what the load gave them. Metal entries count from 0, percent slots from 1.
void tPartNoController::CompleteMetalPercentData() {
  if (!vMetalFactorController) return;
  TMetalData& lMetals = vData->Logistics().MetalData();
  const QString lNumber = vData->PartNo.GetCompleteNumber();
  for (int i = 0; i < TMetalData::Count(); ++i) {
    tRawMatEntry* lEntry = lMetals.Items(i);
    if (!lEntry) continue;
    for (int p = 1; p <= tRawMatEntry::kPercentDataCount; ++p) {
      tRawMatEntryPercentData* lPercent = lEntry->GetPercentData(p);
      if (!lPercent || !lPercent->PercentKey.vAssigned || lPercent->PercentKey.vValue <= 0) continue;
      const TMFPercentDataEntry* lFound = vMetalFactorController->PercentKeyMapper().GetDataForPercentMapping(
          lPercent->PercentKey.vValue, lNumber, lEntry->RMType());
      if (!lFound) continue;
      lPercent->BaseNotation = TAtomarCurrency::Create(lFound->BaseNotation());
      lPercent->BaseTreshold = TAtomarCurrency::Create(lFound->BaseTreshold());
      lPercent->Percent = TAtomarFloat::Create(lFound->Percent(1));
    }
  }
}

// The order matters: vXDSAllowed is true only with a controller, so it guards the pointer, and the
// number must be accepted by SetPartNo before its article can be built.
bool tPartNoController::XDSBuildsClassified(const tPartNoRec& pPartNo, const QString& pFreeText) {
  return vXDSAllowed && vXDSController->SetPartNo(pPartNo, pFreeText) &&
         vXDSController->LoadClassifiedPartNoData();
}

void tPartNoController::AdoptData(std::unique_ptr<tPartNoPMDRawData> pData) {
  if (!pData) return;
  // Derived controllers cast the work record to their class.
  if (typeid(*pData) == typeid(*vData)) {
    // The new record is in place before the disposer gets the old one, so vData is never empty,
    // even while the disposer runs.
    std::unique_ptr<tPartNoPMDRawData> lOld = std::exchange(vData, std::move(pData));
    if (vDataDisposer) vDataDisposer(std::move(lOld));
  } else
    vData->LoadFromSource(*pData);
}

bool tPartNoController::TakeCachedData(const QString& pNumber) {
  if (!vTakeCached || !vDataLoader) return false;
  std::unique_ptr<tPartNoPMDRawData> lTaken = vDataLoader->LoadTaken(pNumber, pmdtPartNo, {pnlALL});
  if (!lTaken) return false;
  AdoptData(std::move(lTaken));
  return true;
}

bool tPartNoController::LoadWorkRecord(const QString& pNumber, bool& pTaken) {
  pTaken = TakeCachedData(pNumber);
  if (!pTaken) {
    // Clearing first keeps values of the previous article out of the new one and leaves nothing
    // loaded when there is no loader. A taken record replaces the old one or is copied over it, so
    // that path skips this.
    vData->Clear();
    if (!vDataLoader || !vDataLoader->Load(pNumber, pmdtPartNo, vData.get(), {pnlALL})) return false;
  }
  return vData->LOADED;
}

bool tPartNoController::LoadPartNoData(const tPartNoRec& pPartNo, const QString& pFreeText) {
  bool lTaken = false;
  if (!LoadWorkRecord(pPartNo.GetValueWithOptions(), lTaken)) {
    if (XDSBuildsClassified(pPartNo, pFreeText)) {
      vData->LoadFromSource(vXDSController->ClassifiedPartNoData());
      // The built article must carry the requested number, and options of the same total length;
      // otherwise it is dropped. The option-key controller's own error then goes before 99999,
      // which is set only when that controller reports 0.
      if (vData->PartNo.Value() != pPartNo.Value() ||
          vData->PartNo.GetOptionsWithoutPlus().length() != pPartNo.GetOptionsWithoutPlus().length()) {
        vData->Clear();
        vLastError = vXDSController->LastError() != 0 ? vXDSController->LastError() : kErrOtherNumber;
      }
    } else if (vXDSAllowed) {
      const qint32 lError = vXDSController->LastError();
      // kErrNoABX becomes 1, the same answer a caller gets when configurable numbers are switched
      // off; other codes pass through unchanged.
      vLastError = lError == tXDSDataController::kErrNoABX ? kErrNotFound : lError;
    } else {
      vLastError = kErrNotFound;
    }
  }
  // After a failure the record still names the number that was asked for; as LOADED stays false,
  // the next request for it loads again instead of counting as already loaded.
  if (!vData->LOADED) vData->PartNo = pPartNo;
  return vData->LOADED;
}

bool tPartNoController::ExistsInBaseData(const QString& pNumber) {
  return vDataLoader && !pNumber.isEmpty() && vDataLoader->PartNoExistsInBaseData(pNumber);
}

// Reads into a temporary record, and only the base data, so the work record survives the query.
// Needs a loader: PartNoHasXDS calls it only after ExistsInBaseData, which is false without one.
bool tPartNoController::BaseDataHasXDS(const QString& pNumber) {
  std::unique_ptr<tPartNoPMDRawData> lTemp = CreateDataObject(pmdtPartNo);
  if (!vDataLoader->Load(pNumber, pmdtPartNo, lTemp.get(), {pnlBaseData}) || !lTemp->LOADED) return false;
  return lTemp->XDS.vAssigned && lTemp->XDS.vValue;
}

// A number that is an article itself is judged by its own flag alone. Only for others does the
// analyzer look for a base number, and then it is enough that this base exists; its flag is not
// read.
bool tPartNoController::PartNoHasXDS(const tPartNoRec& pPartNo) {
  tPartNoRec lReadable;
  if (!ReadableOf(pPartNo, lReadable)) lReadable = tPartNoRec();
  if (ExistsInBaseData(lReadable.Value())) return BaseDataHasXDS(lReadable.Value());
  if (vXDSAllowed && vXDSController->Analyzer()) {
    const tPartNoRec lBase =
        vXDSController->Analyzer()->FindBasePartNo(vPartNoNormalizer->NormalizedNumber());
    return !lBase.Value().isEmpty() && ExistsInBaseData(lBase.Value());
  }
  return false;
}

tPartNoRec tPartNoController::PartNoConvert(const QString& pPartNoStr) {
  return PartNoConvert(SplitCompleteNumber(pPartNoStr));
}

tPartNoRec tPartNoController::PartNoConvert(const tPartNoRec& pPartNo) {
  tPartNoRec lReadable;
  if (!ReadableOf(pPartNo, lReadable)) return tPartNoRec();
  return lReadable;
}

// Gives the normalized form where PartNoConvert gives the readable one; a number the normalizer
// refuses gives an empty record in both.
tPartNoRec tPartNoController::PartNoToSortNumber(const tPartNoRec& pPartNo) {
  if (!vPartNoNormalizer->LoadNumber(pPartNo)) return tPartNoRec();
  return vPartNoNormalizer->NormalizedNumber();
}

// Asks only whether the option-key controller accepts the number; no article is built, but the
// number set there is replaced.
bool tPartNoController::PartNoExistsAsBaseNumber(const tPartNoRec& pPartNo) {
  return vXDSAllowed && vXDSController->SetPartNo(pPartNo);
}

bool tPartNoController::PartNoExistsAsCompleteNumber(const tPartNoRec& pPartNo) {
  return ExistsInBaseData(pPartNo.GetValueWithOptions());
}
