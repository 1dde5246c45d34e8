/*
 * Answers the queries of one client handle: article values, option-key lookups, product-tree nodes
 * and the export of tree nodes. Article queries go through LoadPartNoData, which normalizes the
 * number and leaves the record in a buffer that the part-number controller owns. Option-key value
 * queries combine the controller's state with the pattern stored last. Tree queries share a cache
 * that holds the nodes of one number, and an export needs a base folder first.
 */
#include "access-library/LMRDataHandle.h"

#include "articles/PartNoNormalizer.h"
#include "articles/TreeKey.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSOptionKeyList.h"
#include "catalog/pages/LMRDataExportController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"

// These forwards keep no copy, so the controllers get what the root answers at the moment of the
// call.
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

// vXDSController takes vBaseData, and the part-number controller takes pointers to both, so the
// members have to stay declared in this order.
TLMRDataHandle::TLMRDataHandle(TLMRBaseDataController& pBaseDataController)
    : vBaseDataController(pBaseDataController),
      vBaseData(pBaseDataController),
      vXDSController(NewXDSDataControllerLMR(vBaseData)),
      vPartNoController(std::make_unique<TPartNoControllerLMR>(&vBaseData, vXDSController.get())) {}

// The part-number controller uses the option-key controller: it goes first.
TLMRDataHandle::~TLMRDataHandle() {
  vPartNoController.reset();
  vXDSController.reset();
}

bool TLMRDataHandle::Init() { return vXDSController->Init(); }

// The pointer returned is the controller's own buffer. The caller doesn't own it and must read it
// before the next load through this handle, which fills the same buffer again.
tPartNoPMDRawData* TLMRDataHandle::LoadPartNoData(const QString& pNumber, tPartNoPMDType pKind) {
  tPartNoRec lPartNo =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pNumber),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pNumber), QString());
  // Sorting before the conversion gives the later steps one order of options, however the caller
  // wrote them.
  lPartNo.SortOptions();
  lPartNo = vPartNoController->PartNoConvert(lPartNo);
  bool lLoaded;
  // Only the article kind takes the controller's own loading path. Other kinds go straight to the
  // data loader, so the buffer is cleared here first, or values of the previous record could
  // remain in it.
  if (pKind == pmdtPartNo) {
    lLoaded = vPartNoController->LoadPartNo(lPartNo);
  } else {
    vPartNoController->Data().Clear();
    lLoaded = vPartNoController->DataLoader()->Load(lPartNo.GetCompleteNumber(), pKind,
                                                    &vPartNoController->Data(), tPartNoLoaderParts{pnlALL});
  }
  return lLoaded ? &vPartNoController->Data() : nullptr;
}

// The field name picks the source: header first, then settings, then the article. A header or
// settings name doesn't fall through to the article when it has no value, and for both pPartNo and
// pKind are ignored.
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
    // Null means not found, while an empty text that is not null goes back as a value.
    if (lValue.isNull()) return std::nullopt;
    return lValue;
  }
  QString lPartNo = pPartNo;
  // A number may be written in groups: "AB 12 3" is looked up as "AB123".
  lPartNo.remove(QLatin1Char(' '));
  tPartNoPMDRawData* lData = LoadPartNoData(lPartNo, pKind);
  // A record of kind pmdtNone counts as not found. Past this line the result always holds a text,
  // even if it is empty, and PartNoExists in Lumlink.cpp builds on that.
  if (!lData || lData->PType() == pmdtNone) return std::nullopt;
  return lData->GetValueFromPMDName(lName, pOrderQty);
}

bool TLMRDataHandle::XDSSetBasePartNo(const QString& pBasePartNo) {
  const bool lResult = vXDSController->SetPartNo(tPartNoRec::Create(pBasePartNo));
  vLastError = vXDSController->LastError();
  return lResult;
}

QString TLMRDataHandle::XDSGetBasePartNo() const { return vXDSController->PartNoBase().Value(); }

// Uses a local normalizer and the number passed in, so the base number set on the handle stays as
// it is.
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
  // The pattern can change between two queries, so the mask is set anew each time.
  lList->SetMask(tPartNoRec::Create(vXDSCurrentPattern));
  return lList->MaskedList().Count();
}

QString TLMRDataHandle::XDSGetValueForPosition(int pPosition, int pIndex, const QString& pLangISO) {
  QString lKey, lValue, lName, lDescription;
  if (tOptionKeyPositionList* lList = vXDSController->XDSKeys().GetPositionList(pPosition)) {
    // Same mask as in XDSGetValueCountForPosition, so that pIndex refers to the list counted
    // there, as long as the pattern is unchanged.
    lList->SetMask(tPartNoRec::Create(vXDSCurrentPattern));
    if (tOptionKeyBaseDataElement* lEntry =
            vXDSController->GetXDSKeyEntryNrFromMaskedList(pPosition, pIndex)) {
      lKey = lEntry->Key();
      lValue = lEntry->Value();
      lName = lEntry->OptionName();
      lDescription = lEntry->GetDescription(pLangISO);
    }
  }
  // The three separators are written in every case, so a client can split the text by position.
  // Without an entry it is just the six characters of three CR LF pairs.
  const QString lCRLF = QStringLiteral("\r\n");
  return lKey + lCRLF + lValue + lCRLF + lName + lCRLF + lDescription;
}

namespace {
// A node of the product tree (type 0, version 1) as key text.
QString ProductTreeKey(const QString& pNodeID) { return TLMRTreeKey::Create(0, 1.0f, pNodeID).GetKeyStr(); }
// The product tree's root lists no article as such.
const QString kProductTreeRoot = QStringLiteral("0010007509");
}  // namespace

void TLMRDataHandle::GetTreeNodes(const QString& pPartNo) {
  if (pPartNo.isEmpty()) {
    vCurrentPartNo.clear();
    vCurrentPartNoMasterNode.clear();
    vCurrentPartNoNodes.clear();
    return;
  }
  if (pPartNo == vCurrentPartNo) return;
  // Remembered before the load, so that master node, count and index queries on one number share a
  // single load, also when the article has no record.
  vCurrentPartNo = pPartNo;
  vCurrentPartNoMasterNode.clear();
  vCurrentPartNoNodes.clear();
  tPartNoPMDRawData* lData = LoadPartNoData(pPartNo, pmdtPartNo);
  if (!lData) return;
  const QString lMasterNodeID = lData->GetValueFromPMDName(QStringLiteral("MASTERNODE"), 0);
  // Set before the tree table is looked up, so the master node is answered even where that table
  // or its database is not available.
  if (!lMasterNodeID.isEmpty()) vCurrentPartNoMasterNode = ProductTreeKey(lMasterNodeID);
  const QString lArticle = lData->PartNo.Value();
  const tDBPhysTableInfo lInfo =
      vBaseDataController.DBBackend()->GetPhysTableInfo(QStringLiteral("Tree_ArticleReference"), 1);
  tDBHandler* lDB = lInfo.IsValid() ? lInfo.DBHandler : nullptr;
  if (!lDB || (!lDB->DatabaseActive() && !lDB->OpenDatabase())) return;
  const QString lTable = lDB->QuotedTableName(lInfo.TableName);
  if (lTable.isEmpty()) return;
  // The bound values follow the order of the question marks: root, master node, article. An
  // article listed under master M, twice under B and once under C yields B and C. The sorting
  // keeps an index on the same node from one query to the next.
  std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(
      QStringLiteral("SELECT DISTINCT \"NodeID\" FROM ") + lTable +
          QStringLiteral(" WHERE \"TreeType\" = 0 AND \"Version\" = 1 AND \"NodeID\" <> ? AND \"NodeID\" <> ?"
                         " AND \"PartNo\" = ? ORDER BY \"NodeID\""),
      dsSQL, {kProductTreeRoot, lMasterNodeID, lArticle});
  if (!lDS || !lDS->Active()) {
    TLogInfo::AddLog(QStringLiteral("Tree nodes of ") + lArticle + QStringLiteral(": query failed"));
    return;
  }
  for (; !lDS->Eof(); lDS->Next())
    vCurrentPartNoNodes << ProductTreeKey(lDS->AsString(0).value_or(QString()));
}

QString TLMRDataHandle::PartNoGetMasterNode(const QString& pPartNo) {
  GetTreeNodes(pPartNo);
  return vCurrentPartNoMasterNode;
}

// The master node is not counted, so 0 doesn't mean that the article is missing from the tree.
int TLMRDataHandle::PartNoGetTreeNodeCount(const QString& pPartNo) {
  GetTreeNodes(pPartNo);
  return int(vCurrentPartNoNodes.size());
}

std::optional<QString> TLMRDataHandle::PartNoGetTreeNodeByIndex(const QString& pPartNo, int pIndex) {
  GetTreeNodes(pPartNo);
  if (pIndex < 0 || pIndex >= vCurrentPartNoNodes.size()) return std::nullopt;
  return vCurrentPartNoNodes.at(pIndex);
}

bool TLMRDataHandle::NodeDataExportSetBaseFolder(const QString& pFolder) {
  // Created with the first folder and kept; a later call only runs Init again. The language is
  // passed as a function, so it is read when asked for and not frozen here. That function holds a
  // reference to the root, which must outlive this handle.
  if (!vLMRDataExportController) {
    TLMRBaseDataController& r = vBaseDataController;
    vLMRDataExportController = std::make_unique<TLMRDataExportController>(TLMRDataExportSources{
        r.DBBackend(), r.PathController(), r.LMRTreeData(), [&r] { return r.CurrentDataLanguage(); }});
  }
  return vLMRDataExportController->Init(pFolder);
}

bool TLMRDataHandle::NodeDataExportWriteData(const QString& pTreeKey, bool pWithImage) {
  if (!vLMRDataExportController) return false;
  // Done at the first export and not again once it succeeded; after a failure the next export
  // tries again.
  if (!vTreeInitialized) vTreeInitialized = vBaseDataController.InitTree();
  return vLMRDataExportController->ExportNodeData(pTreeKey, pWithImage);
}
