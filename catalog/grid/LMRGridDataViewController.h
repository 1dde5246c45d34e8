#pragma once
// The data view of one article (or document) grid without its widgets: it
// builds the node page's query, reads the rows (all of them up to 9999,
// beyond that on demand as the view scrolls), answers the grid's
// calculated cells from priced rows, and runs the grid's menu actions on
// the focused row and the selection.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/grid/LMRGridController.h"
#include "catalog/grid/LMRGridRowPrices.h"
#include "catalog/grid/LMRGridSQL.h"
#include "foundation/db/URLController.h"
#include "foundation/text/SWVarsController.h"

class tDBDataset;
class tLMRViewDefinitions;

// The rows of an opened query: read in blocks; the row count comes from
// the count query when the rows are fetched on demand.
class TLMRGridRowStore : public TLMRGridRows {
 public:
  static constexpr int kClientRowLimit = 9999;
  static constexpr int kFetchBlock = 500;

  // Takes the opened forward data set; pTotal: the count query's answer
  // (-1: unknown, all rows are read now). Above kClientRowLimit the rows
  // are read on demand.
  TLMRGridRowStore(std::unique_ptr<tDBDataset> pDS, int pTotal);
  ~TLMRGridRowStore() override;

  int RowCount() const override { return int(vRows.size()); }
  bool HasField(const QString& pFieldName) const override { return FieldIndex(pFieldName) >= 0; }
  QVariant Value(int pRow, const QString& pFieldName) const override;
  int FieldIndex(const QString& pFieldName) const;
  const QStringList& FieldNames() const { return vFieldNames; }

  // Rows are left to read.
  bool CanFetchMore() const { return vDS != nullptr; }
  // Reads up to pCount more rows; the number read.
  int FetchMore(int pCount = kFetchBlock);
  // The count query's total when known, else the rows read.
  int TotalCount() const { return vTotal >= 0 ? vTotal : RowCount(); }
  bool OnDemand() const { return vOnDemand; }
  // Reading stopped on an engine error.
  bool Failed() const { return vFailed; }

  // One row more, merged by pSortField (without regard to case) into the
  // rows, which come sorted by it: placed now when its place was read,
  // else as reading reaches it. Its fields missing so far join the store
  // (empty in the other rows). Counts in the total.
  void MergeRow(const QHash<QString, QVariant>& pValues, const QString& pSortField);

 private:
  void AddField(const QString& pFieldName);
  // Places the pending merged row when pBefore (a sort value) comes after it.
  void PlaceMergedRow(const QVariant* pBefore);

  std::unique_ptr<tDBDataset> vDS;
  QStringList vFieldNames;
  int vDSFields = 0;                // the data set's own, first in vFieldNames
  QHash<QString, int> vFieldIndex;  // case-folded
  // The names as asked (-1: missing, until a field is added): folding the
  // name on every cell asked costs more than the lookup.
  mutable QHash<QString, int> vAskedFieldIndex;
  std::vector<QVariantList> vRows;
  int vTotal;
  bool vOnDemand = false;
  bool vFailed = false;
  std::optional<QVariantList> vMerged;  // waiting for its place
  QString vMergedKey;
  int vSortFieldIndex = -1;
};

// A row of the store as the article loader reads it.
class TLMRGridStoreRow : public TPartNoDataRow {
 public:
  TLMRGridStoreRow(const TLMRGridRows& pRows, int pRow) : vRows(pRows), vRow(pRow) {}
  QVariant Value(const QString& pFieldName) const override { return vRows.Value(vRow, pFieldName); }

 private:
  const TLMRGridRows& vRows;
  int vRow;
};

// The order button of a row: configure (true) for a configurable number
// (PartNoKMat not 0, a dot in the number, or a free-text option), else the cart.
bool LMRGridRowNeedsConfigurator(const TLMRGridRows& pRows, int pRow);

using TLMRMenuActionEvent = std::function<void(const QString& pAction, const QStringList& pParams)>;

// A menu entry's state after a focus or selection change; unset: left as it is.
struct TLMRGridMenuState {
  QString Key;
  std::optional<bool> Enabled;
  std::optional<bool> Visible;
};
using TLMRGridMenuStates = std::vector<TLMRGridMenuState>;

class TLMRGridDataViewController {
 public:
  // None owned but the query builder.
  TLMRGridDataViewController(std::unique_ptr<TLMRGridQueryBuilder> pQueryBuilder,
                             tLMRViewDefinitions* pDefinitions);
  virtual ~TLMRGridDataViewController();

  // Picks the view definition, sets the key fields and multi-selection and
  // reads the field list of the key table. False (logged) without the
  // definition or the key table.
  bool Init(const QString& pGridViewName, bool pMultiSelectOK);
  // The grid's fields as the field-list query gives them.
  const QStringList& FieldList() const { return vFieldList; }

  // The rows of a node page; false (empty grid) on a query error, which is
  // logged as "Error Opening Table: …".
  bool LoadGridData(TLMRTreeType* pTreeType, const tLMRNodeDataPageItem* pNode,
                    const TSQLCondition& pAdditionalWhere = {});
  void CloseGridData();
  // Shows rows read elsewhere (a search result) as the rows of no node.
  void LoadGridRows(std::unique_ptr<TLMRGridRowStore> pRows, TLMRTreeType* pTreeType);
  TLMRGridRowStore* Rows() const { return vRows.get(); }
  // Reads the page's rows again with the same query; the selection stays.
  // With pKeepCurrentRecord the focus goes back to the row of the key it
  // was on (rows beyond the first block are read until it is found). False
  // without rows or when the query fails (empty grid, logged).
  bool Requery(bool pKeepCurrentRecord);

  // The filter in force and its condition (set by the window's filter frames).
  void SetFilter(TLMRGridFilterKind pKind, const TSQLCondition& pCondition) {
    vFilterKind = pKind;
    vFilterWhere = pCondition;
  }
  void SetDataLanguage(const QString& pValue) { vDataLanguage = pValue; }
  TLMRGridQuery GetSQLForPartNoGrid(TLMRTreeType* pTreeType, const tLMRNodeDataPageItem* pNode,
                                    const TSQLCondition& pAdditionalWhere, TLMRSQLResultType pResultType,
                                    const TLMRTablesForSQL& pTables = TLMRTablesForSQL::All()) const;

  // The calculated value of the row (Part of the grid controller's hook).
  QVariant GetCalcData(const QString& pFieldName, int pRow);
  // Clears the priced rows, so that every price is computed again.
  void Refresh() {
    vPricedRows.Clear();
    if (OnRepaint) OnRepaint();
  }
  // Loads and prices the rows from pFirst to pLast that are not priced yet,
  // all inside one read transaction per database: the rows a view is about
  // to paint cost one lock each instead of several per article.
  void PriceRows(int pFirst, int pLast);
  void SetArticleSource(TLMRGridArticleSource* pSource) { vPricedRows.SetSource(pSource); }
  TLMRGridCalcEnv& CalcEnv() { return vCalcEnv; }

  // Runs a menu action on the focused row; true when it is the grid's.
  virtual bool DoMenuAction(const QString& pAction, int pFocusedRow);

  // The focus or the selection changed: the menu states go to OnMenuState,
  // then OnGridSelectionChanged is raised.
  virtual void GridSelectionChanged(int pFocusedRow);
  int FocusedRow() const { return vFocusedRow; }
  // The states of the grid's menu entries for the focused row and the selection.
  virtual TLMRGridMenuStates GetMenuStates() const;

  // The grid's own [*NAME*] variables (the focused row, the node page, the
  // selection, its URLs); the program's values (OnProgramVar) for the rest.
  QString GetVarFromName(TSWVarName pVarName, const QString& pParam) const;
  QString Parse(const QString& pText, TSWVarEncodeType pEncode) const {
    return vVarParser.Parse(pText, pEncode);
  }
  // The URL table the grid's links come from (not owned).
  void SetURLData(const TURLData* pData) {
    vURLController = std::make_unique<TURLController>(pData, Parser());
  }
  const TURLController* URLController() const { return vURLController.get(); }

  TOnGetVarFromName OnProgramVar;
  std::function<bool()> OnIsOnline;
  // Puts a text on the clipboard (the window's; none: nothing is copied).
  std::function<void(const QString& pText)> OnCopyText;
  std::function<void(const TLMRGridMenuState& pState)> OnMenuState;
  std::function<void()> OnGridSelectionChanged;
  // The rows were read again (Requery); pFocusRow: the row to focus, -1 none.
  std::function<void(int pFocusRow)> OnRowsReloaded;
  // The cells are to be painted again (their prices are computed anew).
  std::function<void()> OnRepaint;
  // The rows shown are document rows: the footer's text key.
  virtual QString GetFooterTextKey() const { return QStringLiteral("IDGRID_FOOTER_ArticleCount"); }

  tLMRGridController& GridController() { return vGridController; }
  TLMRTreeType* CurrentTree() const { return vCurrentTree; }
  const tLMRNodeDataPageItem* CurrentNode() const { return vCurrentNode; }
  const TLMRGridQueryBuilder& QueryBuilder() const { return *vQueryBuilder; }
  TLMRSQLRetrieveCursorType SQLRetrieveCursorType = rctAutomatic;
  TLMRMenuActionEvent OnMenuActionEvent;

 protected:
  void Raise(const QString& pAction, const QStringList& pParams) {
    if (OnMenuActionEvent) OnMenuActionEvent(pAction, pParams);
  }
  QString FocusedValue(int pRow, const QString& pField) const;
  bool IsOnline() const { return OnIsOnline && OnIsOnline(); }
  TLMRParserFunc Parser() const {
    return [this](const QString& pText, TSWVarEncodeType pEncode) { return Parse(pText, pEncode); };
  }
  // Opens the URL of the key in the web browser; true when it was handed on.
  bool OpenURL(const QString& pKey) const;
  // Runs the count and grid queries of the current page into vRows.
  bool OpenRows(tDBHandler* pDB);

  std::unique_ptr<TLMRGridQueryBuilder> vQueryBuilder;
  tLMRViewDefinitions* vDefinitions;
  tLMRGridController vGridController;
  std::unique_ptr<TLMRGridRowStore> vRows;
  TLMRGridPricedRows vPricedRows{nullptr};
  TLMRGridCalcEnv vCalcEnv;
  TLMRTreeType* vCurrentTree = nullptr;
  const tLMRNodeDataPageItem* vCurrentNode = nullptr;
  int vFocusedRow = -1;
  TSWVarController vVarParser;
  std::unique_ptr<TURLController> vURLController;
  TLMRGridFilterKind vFilterKind = gfkNone;
  TSQLCondition vFilterWhere;
  TSQLCondition vAdditionalWhere;
  QString vDataLanguage = QStringLiteral("DE");
  QStringList vFieldList;
};

// Lists the documents of the document index; its key is tree type, version
// and node id, and "go to node" hands the three on.
class TLMRGridDocumentDataViewController : public TLMRGridDataViewController {
 public:
  explicit TLMRGridDocumentDataViewController(tDBBackend* pBackend, tLMRViewDefinitions* pDefinitions);
  bool DoMenuAction(const QString& pAction, int pFocusedRow) override;
  QString GetFooterTextKey() const override { return QStringLiteral("IDGRID_FOOTER_DocumentCount"); }
  // The document grid's menu is left as it is.
  TLMRGridMenuStates GetMenuStates() const override { return {}; }
};
