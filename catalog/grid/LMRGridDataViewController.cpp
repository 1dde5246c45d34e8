/*
 * Opens the count and grid queries of a page, copies the rows into a store and gives the grid
 * controller a bare pointer to that store. The controller must be given null or another store
 * before the old one is destroyed; loading, requerying, closing and destruction keep to that
 * order. Calculated cells arrive through the controller's hook at GetCalcData, which prices a row
 * by its key through a cache that PriceRows can fill ahead of painting. Menu actions and link
 * variables read the focused row, the current tree and the current node, so these have to be set
 * beforehand.
 */
#include "catalog/grid/LMRGridDataViewController.h"

#include "articles/PartNoNormalizer.h"
#include "articles/PartNoRec.h"
#include "catalog/grid/LMRGridReadScope.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"

namespace {

// Separates the parts of a row key that is made of several fields; the document grid splits its
// key by it.
const QString kCRLF = QStringLiteral("\r\n");

// Writes the handler's last error to the log; without a handler the message ends after the fixed
// text.
void LogOpenError(tDBHandler* pDB) {
  TLogInfo::AddLog(QStringLiteral("Error Opening Table: tDBHandler ") +
                   (pDB ? pDB->LastErrorText() : QString()));
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------

TLMRGridRowStore::TLMRGridRowStore(std::unique_ptr<tDBDataset> pDS, int pTotal)
    : vDS(std::move(pDS)), vTotal(pTotal) {
  // Without a data set the store stays empty but usable: MergeRow can still add fields and places
  // its row at once.
  if (!vDS) return;
  vFieldNames = vDS->FieldNames();
  // Fixed here, because vFieldNames can grow through AddField while the data set goes on
  // delivering only its own columns.
  vDSFields = int(vFieldNames.size());
  for (int i = 0; i < vFieldNames.size(); ++i) {
    const QString lKey = vFieldNames[i].toCaseFolded();
    // The first of equal names, as the data set finds it.
    if (!vFieldIndex.contains(lKey)) vFieldIndex.insert(lKey, i);
  }
  // An unknown total (-1) and one of exactly 9999 both read everything now; 10000 reads the first
  // 500 rows and leaves the data set open.
  vOnDemand = pTotal > kClientRowLimit;
  FetchMore(vOnDemand ? kFetchBlock : -1);
}

// Defined here because the header only declares tDBDataset, and the unique_ptr needs the full type
// to delete it.
TLMRGridRowStore::~TLMRGridRowStore() = default;

// Looks up the name exactly as asked first and folds its case only on the first miss. "PartNo" and
// "PARTNO" thus become two remembered entries for the same column. The memory is written although
// the method is const, so reading from several threads at once needs a lock.
int TLMRGridRowStore::FieldIndex(const QString& pFieldName) const {
  if (const auto lAsked = vAskedFieldIndex.constFind(pFieldName); lAsked != vAskedFieldIndex.cend())
    return *lAsked;
  // Missing names are kept too (the article loader asks for many fields a
  // grid lacks, for every row); a field added later clears them.
  const int lIndex = vFieldIndex.value(pFieldName.toCaseFolded(), -1);
  vAskedFieldIndex.insert(pFieldName, lIndex);
  return lIndex;
}

// An invalid QVariant stands for a row out of range, an unknown field and a field the row has no
// value for. With three data set columns and one field added by a merge, index 3 lies past the end
// of an ordinary row and gives such an empty value.
QVariant TLMRGridRowStore::Value(int pRow, const QString& pFieldName) const {
  const int lField = FieldIndex(pFieldName);
  if (pRow < 0 || pRow >= RowCount() || lField < 0) return {};
  const QVariantList& lRow = vRows[size_t(pRow)];
  // Fields of a merged row are missing in the others.
  return lField < lRow.size() ? lRow[lField] : QVariant();
}

void TLMRGridRowStore::AddField(const QString& pFieldName) {
  // A name differing only in case counts as present, so merging "partno" into a store with
  // "PartNo" adds no second column.
  if (FieldIndex(pFieldName) >= 0) return;
  vFieldIndex.insert(pFieldName.toCaseFolded(), int(vFieldNames.size()));
  vFieldNames << pFieldName;
  // The check above has just remembered this very name as missing; without clearing, the new field
  // would stay invisible.
  vAskedFieldIndex.clear();
}

// Adds the fields first, so that the row can be laid out in the order of vFieldNames. Then it
// looks for the first row read so far that sorts after the new one; failing that, the row waits in
// vMerged for FetchMore, or goes to the end when nothing is left to read.
void TLMRGridRowStore::MergeRow(const QHash<QString, QVariant>& pValues, const QString& pSortField) {
  for (auto it = pValues.begin(); it != pValues.end(); ++it) AddField(it.key());
  QVariantList lRow;
  lRow.reserve(vFieldNames.size());
  for (const QString& lField : vFieldNames) {
    QVariant lValue;
    for (auto it = pValues.begin(); it != pValues.end(); ++it)
      if (it.key().compare(lField, Qt::CaseInsensitive) == 0) lValue = it.value();
    lRow << lValue;
  }
  vSortFieldIndex = FieldIndex(pSortField);
  vMergedKey = vSortFieldIndex >= 0 ? lRow[vSortFieldIndex].toString() : QString();
  // An unknown total stays -1, since TotalCount then counts the rows themselves.
  if (vTotal >= 0) ++vTotal;
  // Its place among the rows read so far, when it is there.
  for (size_t i = 0; i < vRows.size(); ++i) {
    const QVariant lValue = vSortFieldIndex < vRows[i].size() ? vRows[i][vSortFieldIndex] : QVariant();
    // Only a strictly greater value stops the search, so the new row goes behind rows with an
    // equal key. With A, B, C in the store, a merged "b" is inserted before C.
    if (vSortFieldIndex >= 0 && lValue.toString().compare(vMergedKey, Qt::CaseInsensitive) > 0) {
      vRows.insert(vRows.begin() + qsizetype(i), std::move(lRow));
      return;
    }
  }
  vMerged = std::move(lRow);
  if (!vDS) PlaceMergedRow(nullptr);
}

// Appends the waiting row if its turn has come; null means that no more rows follow, so it is
// appended whatever its key.
void TLMRGridRowStore::PlaceMergedRow(const QVariant* pBefore) {
  if (!vMerged) return;
  // The row about to be stored sorts before the waiting one or equal to it, so the wait goes on,
  // the same rule for equal keys as in MergeRow.
  if (pBefore && pBefore->toString().compare(vMergedKey, Qt::CaseInsensitive) <= 0) return;
  vRows.push_back(std::move(*vMerged));
  vMerged.reset();
}

// Copies rows from the data set into memory; a negative count reads to the end. The result counts
// only rows of the data set, so RowCount can grow by one more when the merged row is placed on the
// way.
int TLMRGridRowStore::FetchMore(int pCount) {
  if (!vDS) return 0;
  int lRead = 0;
  const int lFields = vDSFields;
  for (; (pCount < 0 || lRead < pCount) && !vDS->Eof(); vDS->Next(), ++lRead) {
    QVariantList lRow;
    lRow.reserve(lFields);
    for (int i = 0; i < lFields; ++i) lRow << vDS->Value(i);
    // Has to run before the push below, as the merged row belongs in front of the row just read. A
    // sort field that is not one of the data set's columns cannot be compared here, and the merged
    // row then goes to the end.
    if (vMerged && vSortFieldIndex >= 0 && vSortFieldIndex < lFields) PlaceMergedRow(&lRow[vSortFieldIndex]);
    vRows.push_back(std::move(lRow));
  }
  // The end can be reached together with a full block; closing now makes CanFetchMore false
  // without another empty read.
  if (vDS->Eof()) {
    // Must be asked before the data set is released, since an engine error also shows up as the
    // end of the rows.
    vFailed = vDS->Failed();
    if (vFailed) LogOpenError(vDS->Handler());
    vDS.reset();
    PlaceMergedRow(nullptr);
  }
  return lRead;
}

bool LMRGridRowNeedsConfigurator(const TLMRGridRows& pRows, int pRow) {
  const QVariant lKMat = pRows.Value(pRow, QStringLiteral("PartNoKMat"));
  // Null, an empty text and "0" do not decide the matter; the number itself is then examined. Any
  // other value, such as "1", is enough.
  if (lKMat.isValid() && !lKMat.isNull() && lKMat.toString() != QLatin1String("0") &&
      !lKMat.toString().isEmpty())
    return true;
  // The free-text option sits among the options after the number.
  const QString lComplete = pRows.Value(pRow, QStringLiteral("PartNo")).toString();
  // The complete number is split into base number and options, so that dots and free text are
  // recognised by the record's own rules.
  const tPartNoRec lNumber =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(lComplete),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(lComplete), QString());
  return lNumber.ContainsDots() || lNumber.HasFreetext();
}

// ---- the data view -------------------------------------------------------------------------

TLMRGridDataViewController::TLMRGridDataViewController(std::unique_ptr<TLMRGridQueryBuilder> pQueryBuilder,
                                                       tLMRViewDefinitions* pDefinitions)
    : vQueryBuilder(std::move(pQueryBuilder)), vDefinitions(pDefinitions) {
  // The hook and the variable parser both capture this, so the object has to stay at its address
  // for as long as they can be called.
  vGridController.OnGetCalcDataHook = [this](const QString& pName, int pRow) {
    return GetCalcData(pName, pRow);
  };
  vVarParser = TSWVarController(
      [this](TSWVarName pVarName, const QString& pParam) { return GetVarFromName(pVarName, pParam); });
}

// vRows is declared after vGridController and so is destroyed before it; detaching first keeps the
// controller from holding a pointer to deleted rows.
TLMRGridDataViewController::~TLMRGridDataViewController() { vGridController.SetRows(nullptr); }

// The definition has to load before keys and selection mode are set. If the field-list query opens
// no data set, the field list stays as it was and the result is still true.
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

// Joins the arguments with the filter and data language in force. The count and grid queries both
// come through here, so they share the same conditions and differ in the result type.
TLMRGridQuery TLMRGridDataViewController::GetSQLForPartNoGrid(TLMRTreeType* pTreeType,
                                                              const tLMRNodeDataPageItem* pNode,
                                                              const TSQLCondition& pAdditionalWhere,
                                                              TLMRSQLResultType pResultType,
                                                              const TLMRTablesForSQL& pTables) const {
  TLMRGridQueryInput lInput;
  lInput.Tree = pTreeType;
  lInput.Node = pNode;
  lInput.Filter = vFilterWhere;
  lInput.FilterKind = vFilterKind;
  lInput.Additional = pAdditionalWhere;
  lInput.ResultType = pResultType;
  lInput.Tables = pTables;
  lInput.DataLanguage = vDataLanguage;
  return vQueryBuilder->GetSQLForPartNoGrid(lInput);
}

bool TLMRGridDataViewController::LoadGridData(TLMRTreeType* pTreeType, const tLMRNodeDataPageItem* pNode,
                                              const TSQLCondition& pAdditionalWhere) {
  // Stored before OpenRows, which builds its queries from these members, and kept so that Requery
  // can repeat them.
  vCurrentTree = pTreeType;
  vCurrentNode = pNode;
  vAdditionalWhere = pAdditionalWhere;
  vFocusedRow = -1;
  vGridController.SetPKey(vQueryBuilder->KeyFields());
  tDBHandler* lDB = vQueryBuilder->GetDBHandlerForPartNoGrid(pTreeType);
  if (!lDB) return false;
  CloseGridData();
  if (!OpenRows(lDB)) return false;
  vGridController.SetRows(vRows.get());
  return true;
}

void TLMRGridDataViewController::LoadGridRows(std::unique_ptr<TLMRGridRowStore> pRows,
                                              TLMRTreeType* pTreeType) {
  // Detaches and frees the old rows first; assigning vRows directly would delete a store the
  // controller still points to.
  CloseGridData();
  vCurrentTree = pTreeType;
  vCurrentNode = nullptr;
  vFocusedRow = -1;
  vGridController.SetPKey(vQueryBuilder->KeyFields());
  vRows = std::move(pRows);
  vGridController.SetRows(vRows.get());
}

// Decides by cursor type how the rows are read, then opens the grid query. It does not touch the
// grid controller, so the caller has to attach vRows after success.
bool TLMRGridDataViewController::OpenRows(tDBHandler* pDB) {
  int lCount = 0;
  switch (SQLRetrieveCursorType) {
    case rctAutomatic: {
      // Counting first tells whether the rows fit the client limit; if the count fails, the grid
      // query is not tried.
      const TLMRGridQuery lCount0 =
          GetSQLForPartNoGrid(vCurrentTree, vCurrentNode, vAdditionalWhere, srtCount);
      std::unique_ptr<tDBDataset> lDS =
          lCount0.IsEmpty() ? nullptr
                            : lCount0.DB->GetForwardDataset(lCount0.SQL.Text, dsSQL, lCount0.SQL.Values);
      if (!lDS || lDS->Failed()) {
        LogOpenError(lCount0.DB ? lCount0.DB : pDB);
        return false;
      }
      // A missing or null count is taken as 0 and leads to reading all rows at once.
      lCount = int(lDS->AsInteger(QStringLiteral("NCount")).value_or(0));
      break;
    }
    case rctUseServer:
      // Lies above kClientRowLimit, so the rows are read in blocks without a count query; the 0 of
      // the client cursor has the opposite effect.
      lCount = 999999;
      break;
    case rctUseClient:
      lCount = 0;
      break;
  }
  const TLMRGridQuery lQuery = GetSQLForPartNoGrid(vCurrentTree, vCurrentNode, vAdditionalWhere, srtGRID);
  std::unique_ptr<tDBDataset> lDS =
      lQuery.IsEmpty() ? nullptr : lQuery.DB->GetForwardDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
  if (!lDS || lDS->Failed()) {
    LogOpenError(lQuery.DB ? lQuery.DB : pDB);
    return false;
  }
  // The constructor already reads the first rows. A count of 12000 is passed on and reads 500 of
  // them, while 800 becomes -1 and reads all.
  vRows = std::make_unique<TLMRGridRowStore>(std::move(lDS),
                                             lCount > TLMRGridRowStore::kClientRowLimit ? lCount : -1);
  // An error while reading shows only after construction, and the store has logged it by then.
  // Errors in later blocks appear in the store's Failed instead.
  if (vRows->Failed()) {
    vRows.reset();
    return false;
  }
  return true;
}

bool TLMRGridDataViewController::Requery(bool pKeepCurrentRecord) {
  if (!vRows) return false;
  vPricedRows.Clear();
  // Taken before the rows go, because row numbers may mean other records after the new reading;
  // the key finds the record again.
  const QString lKey = vFocusedRow >= 0 ? vGridController.GetPKeyStrFromGridRow(vFocusedRow) : QString();
  // The selection belongs to the page, not to this reading of it.
  vGridController.ReplaceRows(nullptr);
  vRows.reset();
  vFocusedRow = -1;
  tDBHandler* lDB = vQueryBuilder->GetDBHandlerForPartNoGrid(vCurrentTree);
  const bool lOK = lDB && OpenRows(lDB);
  vPricedRows.Clear();
  if (lOK) {
    vGridController.ReplaceRows(vRows.get());
    if (pKeepCurrentRecord && !lKey.isEmpty()) {
      // Searches the rows at hand first, then reads block by block. A record that no longer exists
      // therefore makes an on-demand grid read all its rows.
      vFocusedRow = vGridController.FindRow(lKey);
      while (vFocusedRow < 0 && vRows->CanFetchMore() && vRows->FetchMore() > 0)
        vFocusedRow = vGridController.FindRow(lKey);
    }
  } else {
    vGridController.SetRows(nullptr);
  }
  // Also raised after a failure, with -1, so that the view can show the empty grid.
  if (OnRowsReloaded) OnRowsReloaded(vFocusedRow);
  return lOK;
}

void TLMRGridDataViewController::PriceRows(int pFirst, int pLast) {
  if (!vRows) return;
  pFirst = std::max(pFirst, 0);
  // No more than the cache keeps, or the first rows would go again.
  pLast = std::min({pLast, vRows->RowCount() - 1, pFirst + vPricedRows.Capacity() - 1});
  std::vector<TLMRGridStoreRow> lRows;
  std::vector<std::pair<QString, const TPartNoDataRow*>> lKeys;
  // lKeys keeps pointers into this vector. The space for the whole range is reserved so that
  // emplace_back cannot move the rows and leave those pointers dangling.
  lRows.reserve(size_t(std::max(0, pLast - pFirst + 1)));
  for (int lRow = pFirst; lRow <= pLast; ++lRow) {
    const QString lKey = vGridController.GetPKeyStrFromGridRow(lRow);
    // Rows without a key cannot be cached, and rows already priced need no reading.
    if (lKey.isEmpty() || vPricedRows.Contains(lKey)) continue;
    lRows.emplace_back(*vRows, lRow);
    lKeys.emplace_back(lKey, &lRows.back());
  }
  // Only when there is something to read.
  if (lKeys.empty()) return;
  // Has to live until the loop below is done, so that loading and pricing share the same read
  // scope.
  const TLMRGridReadScope lScope(vQueryBuilder->DBBackend());
  // The articles of all the rows read together, then priced one by one.
  vPricedRows.Prepare(lKeys);
  // The results are not used here; the calls fill the cache from which GetCalcData later answers.
  for (const auto& [lKey, lRow] : lKeys) vPricedRows.Get(lKey, *lRow);
}

void TLMRGridDataViewController::CloseGridData() {
  vFocusedRow = -1;
  vPricedRows.Clear();
  // The controller lets go of the rows before they are deleted.
  vGridController.SetRows(nullptr);
  vRows.reset();
}

// Reads any row given, not only the focused one. No rows, a row out of range, an unknown field and
// a database null all give an empty text.
QString TLMRGridDataViewController::FocusedValue(int pRow, const QString& pField) const {
  if (!vRows) return {};
  const QVariant lValue = vRows->Value(pRow, pField);
  return lValue.isValid() && !lValue.isNull() ? lValue.toString() : QString();
}

// Called for each calculated cell. The name is put in upper case and may be replaced by the
// environment's parser; the row's priced record then comes from the cache by key, so the cells of
// a row can share one pricing.
QVariant TLMRGridDataViewController::GetCalcData(const QString& pFieldName, int pRow) {
  if (!vRows || pRow < 0 || pRow >= vRows->RowCount()) return VarNull();
  QString lName = pFieldName.toUpper();
  if (vCalcEnv.Parser) lName = vCalcEnv.Parser(lName);
  const QString lKey = vGridController.GetPKeyStrFromGridRow(pRow);
  const tPartNoPMDRawDataLMR* lRecord = vPricedRows.Get(lKey, TLMRGridStoreRow(*vRows, pRow));
  return GetCalcValue(lName, lKey, FocusedValue(pRow, QStringLiteral("DELIVERYCLASS")), lRecord, vCalcEnv);
}

// Names are compared without regard to case. True means the action belongs to the grid, even if no
// handler is set or a link could not be opened; false leaves it to the caller.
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
    // Passes on the spelling of the list, so handlers can compare exactly however the menu wrote
    // the name.
    Raise(lName, {lKey});
    return true;
  }
  if (Is("MNUPOP_DGS_GotoMasternode") || Is("MNUPOP_DGS_GotoNextnode")) {
    QString lMaster = FocusedValue(pFocusedRow, QStringLiteral("MasterNode"));
    // Only the jump to the master node falls back to the default; for the next node an empty
    // master is handed on.
    if (lMaster.isEmpty() && Is("MNUPOP_DGS_GotoMasternode")) lMaster = kLMRDefaultMasterNode;
    Raise(pAction, {lKey, lMaster});
    return true;
  }
  if (Is("MNUPOP_DGS_SELECTIONINTOCART")) {
    Raise(QStringLiteral("MNUPOP_DGS_SELECTIONINTOCART"), vGridController.Selection());
    return true;
  }
  if (Is("MNUPOP_DGS_PartNoToClipboard")) {
    if (OnCopyText) OnCopyText(lKey);
    return true;
  }
  static const std::pair<const char*, const char*> kLinks[] = {
      {"MNUPOP_DGS_ServiceSupportINET", "ServiceSupportURL"},
      {"MNUPOP_DGS_CAx_Cart", "CAxCartURL"},
      {"MNUPOP_DGS_CAx_Selection_Cart", "CAxCartSelectionURL"},
      {"MNUPOP_DGS_ImageDatabaseINET", "OnlineImageDBURL"}};
  for (const auto& [lAction, lURLKey] : kLinks) {
    if (!Is(lAction)) continue;
    // The variables of the link are those of the row the action is for.
    const int lFocused = vFocusedRow;
    // Link variables are resolved through GetVarFromName, which reads vFocusedRow rather than an
    // argument. The row is therefore switched for the call and put back afterwards.
    vFocusedRow = pFocusedRow;
    OpenURL(QLatin1String(lURLKey));
    vFocusedRow = lFocused;
    return true;
  }
  return false;
}

// False without a URL table or with an empty URL; only the latter is logged.
bool TLMRGridDataViewController::OpenURL(const QString& pKey) const {
  if (!vURLController) return false;
  const QString lURL = vURLController->GetURL(pKey);
  if (lURL.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Grid: no URL ") + pKey);
    return false;
  }
  return vURLController->ShowURLExternal(nullptr, lURL);
}

void TLMRGridDataViewController::GridSelectionChanged(int pFocusedRow) {
  // Set before the menu states are worked out, since GetMenuStates reads it. A row outside the
  // store becomes -1, which means no focus.
  vFocusedRow = vRows && pFocusedRow >= 0 && pFocusedRow < vRows->RowCount() ? pFocusedRow : -1;
  if (OnMenuState)
    for (const TLMRGridMenuState& lState : GetMenuStates()) OnMenuState(lState);
  if (OnGridSelectionChanged) OnGridSelectionChanged();
}

// Works from the focused row, the selection and the online state. Without focus the part number
// reads as empty, which disables the entries that need an article.
TLMRGridMenuStates TLMRGridDataViewController::GetMenuStates() const {
  const QString lPartNo = FocusedValue(vFocusedRow, QStringLiteral("PartNo"));
  const bool lHasPartNo = !lPartNo.isEmpty();
  const bool lSelection = vGridController.SelectionCount() > 0;
  const bool lOnline = IsOnline();
  TLMRGridMenuStates lStates;
  // Leaves visibility unset, so the entry keeps the one it has.
  const auto Enable = [&lStates](const char* pKey, bool pEnabled) {
    lStates.push_back({QLatin1String(pKey), pEnabled, std::nullopt});
  };
  Enable("MNUPOP_DGS_CLEARSELECTION", lSelection);
  Enable("MNUPOP_DGS_SELECTIONINTOCART", lSelection);
  Enable("MNUPOP_DGS_CAx_Selection_Cart", lSelection && lOnline);
  Enable("MNUPOP_DGS_GotoMasternode", !FocusedValue(vFocusedRow, QStringLiteral("MasterNode")).isEmpty());
  // Without a URL for the image database no state is sent at all, and the entry stays as it is.
  if (vURLController && !vURLController->GetURL(QStringLiteral("OnlineImageDBURL")).isEmpty())
    Enable("MNUPOP_DGS_ImageDatabaseINET",
           lHasPartNo && lOnline && !FocusedValue(vFocusedRow, QStringLiteral("ImageLink")).isEmpty());
  // The key is the common beginning of the two image actions in DoMenuAction, to the clipboard and
  // to a file.
  Enable("MNUPOP_DGS_PartNoImageTo",
         lHasPartNo && !FocusedValue(vFocusedRow, QStringLiteral("ImageLinkLarge")).isEmpty());
  // A number with a dot is still incomplete in the sense of LMRGridRowNeedsConfigurator and gets
  // no customer number.
  Enable("MNUPOP_DGS_EditCustomerPartNo", lHasPartNo && !lPartNo.contains(QLatin1Char('.')));
  if (vCurrentTree) {
    // Comparing the float exactly works because 2.0 has an exact binary form. Only type 0 with
    // version 2 shows the customer article entries; without a tree their visibility is left alone.
    const bool lCustomerTree = vCurrentTree->Key().TreeType == 0 && vCurrentTree->Key().TreeVersion == 2.0f;
    for (const char* lKey :
         {"MNUMAIN_CustomerArticles_New", "MNUMAIN_CustomerArticles_Edit", "MNUMAIN_CustomerArticles_Delete"})
      lStates.push_back({QLatin1String(lKey), std::nullopt, lCustomerTree});
  }
  for (const char* lKey :
       {"MNUPOP_DGS_PartNoToClipboard", "MNUPOP_DGS_PartNoDataToClipboard", "MNUPOP_DGS_ARTICLEINTOCART",
        "MNUPOP_DGS_ARTICLEINTOQO", "MNUPOP_DGS_SHOWCURRENTARTICLE"})
    Enable(lKey, lHasPartNo);
  Enable("MNUPOP_DGS_CAx_Cart", lHasPartNo && lOnline);
  Enable("MNUPOP_DGS_ServiceSupportINET", lHasPartNo && lOnline);
  return lStates;
}

// Answers from the grid's own state, passes program values to OnProgramVar and rebuilds the
// placeholder for the rest. Values that do not exist at the moment, such as a key without focus,
// become empty texts.
QString TLMRGridDataViewController::GetVarFromName(TSWVarName pVarName, const QString& pParam) const {
  switch (pVarName) {
    case swvDataLanguage:
    case swvDataLanguageOld:
      return vDataLanguage;
    case swvPartNo:
    case swvPartNoBase:
      return vFocusedRow >= 0 ? vGridController.GetPKeyStrFromGridRow(vFocusedRow) : QString();
    case swvTechID:
      return QString();
    case swvTreeType:
      return vCurrentTree ? QString::number(vCurrentTree->Key().TreeType) : QString();
    // Seven digits hide the error of widening float to double: 2.1f gives "2.1" and not 2.0999999,
    // and 2.0f gives "2".
    case swvTreeVersion:
      // "." whatever the user's locale.
      return vCurrentTree ? QString::number(double(vCurrentTree->Key().TreeVersion), 'g', 7) : QString();
    case swvNodeID:
      // The node id belongs to the parent of the page item, so both have to exist.
      return vCurrentNode && vCurrentNode->Parent() ? vCurrentNode->Parent()->TreeKey().NodeID : QString();
    case swvURL:
      return vURLController ? vURLController->GetURL(pParam) : QString();
    // Joins the selected keys with commas, leaving out those with a dot or with six characters or
    // fewer. From "1234567", "123456" and "12345.67" only "1234567" remains.
    case swvMLFBLIST: {
      QStringList lList;
      for (const QString& lKey : vGridController.Selection())
        if (!lKey.contains(QLatin1Char('.')) && lKey.size() > 6) lList << lKey;
      return lList.join(QLatin1Char(','));
    }
    case swvImageLink:
      return FocusedValue(vFocusedRow, QStringLiteral("ImageLink"));
    case swvGUILanguage:
    case swvRegion:
    case swvRegionOld:
    case swvShownCurrency:
    case swvListPrice:
    case swvRelease:
    case swvLTempPath:
    case swvConfBasePath:
      return OnProgramVar ? OnProgramVar(pVarName, pParam) : QString();
    default: {
      // Not this grid's: left as it stands.
      const QString lName = pVarName == swvNONE ? QString() : TSWVarController::VarNameText(pVarName);
      const QString lSep = lName.isEmpty() || pParam.isEmpty() ? QString() : QStringLiteral(" ");
      // Name NAME with parameter abc gives "[*NAME abc*]"; swvNONE has no name and gives
      // "[*abc*]", with no stray space.
      return QStringLiteral("[*") + lName + lSep + pParam + QStringLiteral("*]");
    }
  }
}

// ---- the document variant ------------------------------------------------------------------

TLMRGridDocumentDataViewController::TLMRGridDocumentDataViewController(tDBBackend* pBackend,
                                                                       tLMRViewDefinitions* pDefinitions)
    : TLMRGridDataViewController(std::make_unique<TLMRDocumentGridQueryBuilder>(pBackend), pDefinitions) {}

// Handles the jump to a node itself and leaves every other action to the base class.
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
