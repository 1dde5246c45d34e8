#include "access-library/LMRDataHandle.h"

#include "articles/PartNoNormalizer.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSOptionKeyList.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/root/LMRBaseDataController.h"

tPartNoPMDDataLoaderLMR* TLMRDataHandleBaseData::XDSArticleLoader() const { return vRoot.XDSArticleLoader(); }
tXDSAnalyzer* TLMRDataHandleBaseData::XDSAnalyzer() const { return vRoot.XDSAnalyzer(); }
QString TLMRDataHandleBaseData::CurrentDataLanguage() { return vRoot.CurrentDataLanguage(); }
QString TLMRDataHandleBaseData::XDSCatalogID() { return vRoot.XDSCatalogID(); }
tDBBackend* TLMRDataHandleBaseData::DBBackend() const { return vRoot.DBBackend(); }
TLMRMetalFactorController* TLMRDataHandleBaseData::MetalFactorController() const {
  return vRoot.MetalFactorController();
}
TLMRPricingController* TLMRDataHandleBaseData::PricingController() const { return vRoot.PricingController(); }
TPartNoPricingContext TLMRDataHandleBaseData::CurrentPricingContext() {
  return vRoot.CurrentPricingContext();
}
QString TLMRDataHandleBaseData::CurrentPriceTypeStr() const { return vRoot.CurrentPriceTypeStr(); }
TLangStringHookFunc TLMRDataHandleBaseData::LStringHook() { return vRoot.LStringHook(); }

TLMRDataHandle::TLMRDataHandle(TLMRBaseDataController& pBaseDataController)
    : vBaseDataController(pBaseDataController),
      vBaseData(pBaseDataController),
      vXDSController(NewXDSDataControllerLMR(vBaseData)),
      vPartNoController(std::make_unique<TPartNoControllerLMR>(&vBaseData, vXDSController.get())) {}

// The part-number controller uses the option-key controller: it goes first.
TLMRDataHandle::~TLMRDataHandle() { vPartNoController.reset(); }

bool TLMRDataHandle::Init() { return vXDSController->Init(); }

tPartNoPMDRawData* TLMRDataHandle::LoadPartNoData(const QString& pNumber, tPartNoPMDType pKind) {
  tPartNoRec lPartNo =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pNumber),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pNumber), QString());
  lPartNo.SortOptions();
  lPartNo = vPartNoController->PartNoConvert(lPartNo);
  bool lLoaded;
  if (pKind == pmdtPartNo) {
    lLoaded = vPartNoController->LoadPartNo(lPartNo);
  } else {
    vPartNoController->Data().Clear();
    lLoaded = vPartNoController->DataLoader()->Load(lPartNo.GetCompleteNumber(), pKind,
                                                    &vPartNoController->Data(), tPartNoLoaderParts{pnlALL});
  }
  return lLoaded ? &vPartNoController->Data() : nullptr;
}

std::optional<QString> TLMRDataHandle::GetValueAsStrFromNameForQty(const QString& pPartNo,
                                                                   tPartNoPMDType pKind,
                                                                   const QString& pFieldName,
                                                                   qint32 pOrderQty) {
  const QString lName = pFieldName.toUpper();
  QString lValue;
  if (TLMRDBHeader::IsHeaderDataName(lName)) {
    if (vBaseDataController.DBHeader() && vBaseDataController.DBHeader()->GetValueFromDataName(lName, lValue))
      return lValue;
    return std::nullopt;
  }
  if (TLMRBaseDataController::IsSettingsValueName(lName)) {
    // Only the settings the root answers by name: no other setting (and so
    // no secret of the installation) reaches a client of the library.
    lValue = vBaseDataController.GetValueFromDataName(lName);
    if (lValue.isNull()) return std::nullopt;
    return lValue;
  }
  QString lPartNo = pPartNo;
  lPartNo.remove(QLatin1Char(' '));
  tPartNoPMDRawData* lData = LoadPartNoData(lPartNo, pKind);
  if (!lData || lData->PType() == pmdtNone) return std::nullopt;
  return lData->GetValueFromPMDName(lName, pOrderQty);
}

bool TLMRDataHandle::XDSSetBasePartNo(const QString& pBasePartNo) {
  const bool lResult = vXDSController->SetPartNo(tPartNoRec::Create(pBasePartNo));
  vLastError = vXDSController->LastError();
  return lResult;
}

QString TLMRDataHandle::XDSGetBasePartNo() const { return vXDSController->PartNoBase().Value(); }

QString TLMRDataHandle::XDSGetBasePartNoSchema(const QString& pPartNo) const {
  tPartNoNormalizerTrimlib lNormalizer;
  const tPartNoRec lPartNo =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pPartNo),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pPartNo), QString());
  lNormalizer.LoadNumber(lPartNo);
  return vXDSController->Analyzer()->FindBasePartNoShape(lNormalizer.NormalizedNumber());
}

int TLMRDataHandle::XDSGetValueCountForPosition(int pPosition) {
  tOptionKeyPositionList* lList = vXDSController->XDSKeys().GetPositionList(pPosition);
  if (!lList) return 0;
  lList->SetMask(tPartNoRec::Create(vXDSCurrentPattern));
  return lList->MaskedList().Count();
}

QString TLMRDataHandle::XDSGetValueForPosition(int pPosition, int pIndex, const QString& pLangISO) {
  QString lKey, lValue, lName, lDescription;
  if (tOptionKeyPositionList* lList = vXDSController->XDSKeys().GetPositionList(pPosition)) {
    lList->SetMask(tPartNoRec::Create(vXDSCurrentPattern));
    if (tOptionKeyBaseDataElement* lEntry =
            vXDSController->GetXDSKeyEntryNrFromMaskedList(pPosition, pIndex)) {
      lKey = lEntry->Key();
      lValue = lEntry->Value();
      lName = lEntry->OptionName();
      lDescription = lEntry->GetDescription(pLangISO);
    }
  }
  const QString lCRLF = QStringLiteral("\r\n");
  return lKey + lCRLF + lValue + lCRLF + lName + lCRLF + lDescription;
}
