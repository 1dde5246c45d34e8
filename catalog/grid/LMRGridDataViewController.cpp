#include "catalog/grid/LMRGridDataViewController.h"

#include "articles/PartNoNormalizer.h"
#include "articles/PartNoRec.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

void LogOpenError(tDBHandler* pDB) {
  TLogInfo::AddLog(QStringLiteral("Error Opening Table: tDBHandler ") +
                   (pDB ? pDB->LastErrorText() : QString()));
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------

TLMRGridRowStore::TLMRGridRowStore(std::unique_ptr<tDBDataset> pDS, int pTotal)
    : vDS(std::move(pDS)), vTotal(pTotal) {
  if (!vDS) return;
  vFieldNames = vDS->FieldNames();
  for (int i = 0; i < vFieldNames.size(); ++i) {
    const QString lKey = vFieldNames[i].toCaseFolded();
    // The first of equal names, as the data set finds it.
    if (!vFieldIndex.contains(lKey)) vFieldIndex.insert(lKey, i);
  }
  vOnDemand = pTotal > kClientRowLimit;
  FetchMore(vOnDemand ? kFetchBlock : -1);
}

TLMRGridRowStore::~TLMRGridRowStore() = default;

int TLMRGridRowStore::FieldIndex(const QString& pFieldName) const {
  return vFieldIndex.value(pFieldName.toCaseFolded(), -1);
}

QVariant TLMRGridRowStore::Value(int pRow, const QString& pFieldName) const {
  const int lField = FieldIndex(pFieldName);
  if (pRow < 0 || pRow >= RowCount() || lField < 0) return {};
  return vRows[size_t(pRow)][lField];
}

int TLMRGridRowStore::FetchMore(int pCount) {
  if (!vDS) return 0;
  int lRead = 0;
  const int lFields = int(vFieldNames.size());
  for (; (pCount < 0 || lRead < pCount) && !vDS->Eof(); vDS->Next(), ++lRead) {
    QVariantList lRow;
    lRow.reserve(lFields);
    for (int i = 0; i < lFields; ++i) lRow << vDS->Value(i);
    vRows.push_back(std::move(lRow));
  }
  if (vDS->Eof()) {
    vFailed = vDS->Failed();
    if (vFailed) LogOpenError(vDS->Handler());
    vDS.reset();
  }
  return lRead;
}

bool LMRGridRowNeedsConfigurator(const TLMRGridRows& pRows, int pRow) {
  const QVariant lKMat = pRows.Value(pRow, QStringLiteral("PartNoKMat"));
  if (lKMat.isValid() && !lKMat.isNull() && lKMat.toString() != QLatin1String("0") &&
      !lKMat.toString().isEmpty())
    return true;
  // The free-text option sits among the options after the number.
  const QString lComplete = pRows.Value(pRow, QStringLiteral("PartNo")).toString();
  const tPartNoRec lNumber =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(lComplete),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(lComplete), QString());
  return lNumber.ContainsDots() || lNumber.HasFreetext();
}

// ---- the data view -------------------------------------------------------------------------

TLMRGridDataViewController::TLMRGridDataViewController(std::unique_ptr<TLMRGridQueryBuilder> pQueryBuilder,
                                                       tLMRViewDefinitions* pDefinitions)
    : vQueryBuilder(std::move(pQueryBuilder)), vDefinitions(pDefinitions) {
  vGridController.OnGetCalcDataHook = [this](const QString& pName, int pRow) {
    return GetCalcData(pName, pRow);
  };
}

TLMRGridDataViewController::~TLMRGridDataViewController() { vGridController.SetRows(nullptr); }

bool TLMRGridDataViewController::Init(const QString& pGridViewName, bool pMultiSelectOK) {
  const tLMRViewDefinition* lDefinition =
      vDefinitions ? vDefinitions->GetLMRViewDefinitionByName(pGridViewName) : nullptr;
  if (!vGridController.LoadGridDef(lDefinition)) {
    TLogInfo::AddLog(QStringLiteral("Grid ERROR: no grid view definition \"") + pGridViewName +
                     QStringLiteral("\""));
    return false;
  }
  vGridController.SetPKey(vQueryBuilder->KeyFields());
  vGridController.SetMultiSelectOK(pMultiSelectOK);
  const TLMRGridQuery lQuery = vQueryBuilder->FieldListQuery();
  if (!lQuery.DB) {
    TLogInfo::AddLog(QStringLiteral("Grid ERROR: no table ") + vQueryBuilder->GetKeyTableName(nullptr));
    return false;
  }
  if (std::unique_ptr<tDBDataset> lDS =
          lQuery.DB->GetForwardDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values))
    vFieldList = lDS->FieldNames();
  return true;
}

TLMRGridQuery TLMRGridDataViewController::GetSQLForPartNoGrid(TLMRTreeType* pTreeType,
                                                              const tLMRNodeDataPageItem* pNode,
                                                              const TSQLCondition& pAdditionalWhere,
                                                              TLMRSQLResultType pResultType) const {
  TLMRGridQueryInput lInput;
  lInput.Tree = pTreeType;
  lInput.Node = pNode;
  lInput.Filter = vFilterWhere;
  lInput.FilterKind = vFilterKind;
  lInput.Additional = pAdditionalWhere;
  lInput.ResultType = pResultType;
  lInput.DataLanguage = vDataLanguage;
  return vQueryBuilder->GetSQLForPartNoGrid(lInput);
}

bool TLMRGridDataViewController::LoadGridData(TLMRTreeType* pTreeType, const tLMRNodeDataPageItem* pNode,
                                              const TSQLCondition& pAdditionalWhere) {
  vCurrentTree = pTreeType;
  vGridController.SetPKey(vQueryBuilder->KeyFields());
  tDBHandler* lDB = vQueryBuilder->GetDBHandlerForPartNoGrid(pTreeType);
  if (!lDB) return false;
  CloseGridData();
  int lCount = 0;
  switch (SQLRetrieveCursorType) {
    case rctAutomatic: {
      const TLMRGridQuery lCount0 = GetSQLForPartNoGrid(pTreeType, pNode, pAdditionalWhere, srtCount);
      std::unique_ptr<tDBDataset> lDS =
          lCount0.IsEmpty() ? nullptr
                            : lCount0.DB->GetForwardDataset(lCount0.SQL.Text, dsSQL, lCount0.SQL.Values);
      if (!lDS || lDS->Failed()) {
        LogOpenError(lCount0.DB ? lCount0.DB : lDB);
        return false;
      }
      lCount = int(lDS->AsInteger(QStringLiteral("NCount")).value_or(0));
      break;
    }
    case rctUseServer:
      lCount = 999999;
      break;
    case rctUseClient:
      lCount = 0;
      break;
  }
  const TLMRGridQuery lQuery = GetSQLForPartNoGrid(pTreeType, pNode, pAdditionalWhere, srtGRID);
  std::unique_ptr<tDBDataset> lDS =
      lQuery.IsEmpty() ? nullptr : lQuery.DB->GetForwardDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
  if (!lDS || lDS->Failed()) {
    LogOpenError(lQuery.DB ? lQuery.DB : lDB);
    return false;
  }
  vRows = std::make_unique<TLMRGridRowStore>(std::move(lDS),
                                             lCount > TLMRGridRowStore::kClientRowLimit ? lCount : -1);
  if (vRows->Failed()) {
    vRows.reset();
    return false;
  }
  vGridController.SetRows(vRows.get());
  return true;
}

void TLMRGridDataViewController::CloseGridData() {
  vPricedRows.Clear();
  vGridController.SetRows(nullptr);
  vRows.reset();
}

QString TLMRGridDataViewController::FocusedValue(int pRow, const QString& pField) const {
  if (!vRows) return {};
  const QVariant lValue = vRows->Value(pRow, pField);
  return lValue.isValid() && !lValue.isNull() ? lValue.toString() : QString();
}

QVariant TLMRGridDataViewController::GetCalcData(const QString& pFieldName, int pRow) {
  if (!vRows || pRow < 0 || pRow >= vRows->RowCount()) return VarNull();
  QString lName = pFieldName.toUpper();
  if (vCalcEnv.Parser) lName = vCalcEnv.Parser(lName);
  const QString lKey = vGridController.GetPKeyStrFromGridRow(pRow);
  const tPartNoPMDRawDataLMR* lRecord = vPricedRows.Get(lKey, TLMRGridStoreRow(*vRows, pRow));
  return GetCalcValue(lName, lKey, FocusedValue(pRow, QStringLiteral("DELIVERYCLASS")), lRecord, vCalcEnv);
}

bool TLMRGridDataViewController::DoMenuAction(const QString& pAction, int pFocusedRow) {
  static const QStringList kWithKey{
      QStringLiteral("MNUPOP_DGS_SHOWCURRENTARTICLE"),     QStringLiteral("MNUPOP_DGS_PartNoDataToClipboard"),
      QStringLiteral("MNUPOP_DGS_EditCustomerPartNo"),     QStringLiteral("MNUMAIN_CustomerArticles_New"),
      QStringLiteral("MNUMAIN_CustomerArticles_Edit"),     QStringLiteral("MNUMAIN_CustomerArticles_Delete"),
      QStringLiteral("MNUPOP_DGS_ARTICLEINTOCART"),        QStringLiteral("MNUPOP_DGS_ARTICLEINTOQO"),
      QStringLiteral("MNUPOP_DGS_PartNoImageToClipboard"), QStringLiteral("MNUPOP_DGS_PartNoImageToFile")};
  const auto Is = [&](const char* pName) {
    return pAction.compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
  };
  const QString lKey = vGridController.GetPKeyStrFromGridRow(pFocusedRow);
  if (Is("MNUPOP_DGS_CLEARSELECTION")) {
    vGridController.ClearSelection();
    return true;
  }
  for (const QString& lName : kWithKey) {
    if (pAction.compare(lName, Qt::CaseInsensitive) != 0) continue;
    Raise(lName, {lKey});
    return true;
  }
  if (Is("MNUPOP_DGS_GotoMasternode") || Is("MNUPOP_DGS_GotoNextnode")) {
    QString lMaster = FocusedValue(pFocusedRow, QStringLiteral("MasterNode"));
    if (lMaster.isEmpty() && Is("MNUPOP_DGS_GotoMasternode")) lMaster = kLMRDefaultMasterNode;
    Raise(pAction, {lKey, lMaster});
    return true;
  }
  if (Is("MNUPOP_DGS_SELECTIONINTOCART")) {
    Raise(QStringLiteral("MNUPOP_DGS_SELECTIONINTOCART"), vGridController.Selection());
    return true;
  }
  return false;
}

// ---- the document variant ------------------------------------------------------------------

TLMRGridDocumentDataViewController::TLMRGridDocumentDataViewController(tDBBackend* pBackend,
                                                                       tLMRViewDefinitions* pDefinitions)
    : TLMRGridDataViewController(std::make_unique<TLMRDocumentGridQueryBuilder>(pBackend), pDefinitions) {}

bool TLMRGridDocumentDataViewController::DoMenuAction(const QString& pAction, int pFocusedRow) {
  if (pAction.compare(QLatin1String("MNUPOP_DRL_GOTONODE"), Qt::CaseInsensitive) == 0) {
    if (OnMenuActionEvent) {
      QStringList lKey = vGridController.GetPKeyStrFromGridRow(pFocusedRow).split(kCRLF);
      while (lKey.size() < 3) lKey << QString();
      Raise(QStringLiteral("MNUPOP_DRL_GOTONODE"), lKey.mid(0, 3));
    }
    return true;
  }
  return TLMRGridDataViewController::DoMenuAction(pAction, pFocusedRow);
}
