/*
 * Fills the tree store in one pass over the tree type rows. LoadTree empties the store, enters the
 * tree of each row and, at a tree's first row, reads its product centres and then its nodes; the
 * store links the nodes once all rows are in. Reading goes through TTreeTableQuery: Open, a loop
 * over Eof and Next, then Failed, because the loop ends the same way for a full read and a broken
 * one. A failed read ends the load at once and leaves the store partly filled and unlinked.
 */
#include "catalog/tree/LMRTreeDataLoader.h"

#include <sqlite3.h>

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/log/LogInfo.h"

namespace {

void LogError(const QString& pTable, const QString& pReason) {
  TLogInfo::AddLog(QStringLiteral("Tree load ERROR: ") + pTable + QStringLiteral(": ") + pReason);
}

// One forward-only query over the first physical table of a logical table.
// Columns are looked up once; a missing column, a value that is not of its
// column's kind or a read error that ends the rows early marks the query
// failed (and is logged with the table), so that a half-read table is never
// taken for a whole one.
class TTreeTableQuery {
 public:
  // Only looks the table up. A caller can ask Exists first and take a missing table for an empty
  // one, where Open would log a failure.
  TTreeTableQuery(tDBBackend* pSource, const QString& pLogicalTable)
      : vTable(pLogicalTable), vInfo(pSource->GetPhysTableInfo(pLogicalTable, 1)) {}

  bool Exists() const { return vInfo.IsValid() && vInfo.DBHandler; }
  bool Failed() const { return vFailed; }
  // Also true before Open and after a failure, so a row loop stops at the first unreadable value.
  bool Eof() const { return vFailed || !vDS || vDS->Eof(); }

  // "SELECT * FROM" the table, then pTail; every name of pColumns must be a
  // column of the result.
  bool Open(const QString& pTail, const QVariantList& pParams, const QStringList& pColumns) {
    tDBHandler* lDB = vInfo.DBHandler;
    if (!Exists()) return Fail(QStringLiteral("no physical table"));
    if (!lDB->DatabaseActive() && !lDB->OpenDatabase()) return Fail(QStringLiteral("database not open"));
    const QString lTable = lDB->QuotedTableName(vInfo.TableName);
    if (lTable.isEmpty()) return Fail(QStringLiteral("no table ") + vInfo.TableName);
    vDS = lDB->GetDataset(QStringLiteral("SELECT * FROM ") + lTable + QLatin1Char(' ') + pTail, dsSQL, pParams);
    if (!vDS || !vDS->Active()) return Fail(QStringLiteral("query failed: ") + lDB->LastErrorText());
    vDS->SetUniDirectional(true);
    // Positions follow pColumns, not the table, so the enum beside each call must list the same
    // columns in the same order. In LoadNames cTitle is 1 and reads the second name given, Title,
    // wherever SELECT * puts that column.
    for (const QString& lColumn : pColumns) {
      const int lIndex = vDS->FieldIndex(lColumn);
      if (lIndex < 0) return Fail(QStringLiteral("no column ") + lColumn);
      vColumns.push_back(lIndex);
    }
    // An empty result is at its end already; without this check an error on the first step would
    // pass for an empty table.
    CheckEnd();
    return !vFailed;
  }

  void Next() {
    // The check must follow the step at once: LoadTree runs other queries between two rows of
    // Tree_Types, and on a shared connection their result code would replace this one.
    vDS->Next();
    CheckEnd();
  }

  // Values by position in the column list given to Open. NULL gives the
  // default; a value of another kind fails the query.
  QString Text(int pColumn) const { return vDS->AsString(vColumns[size_t(pColumn)]).value_or(QString()); }
  qint32 Integer(int pColumn, qint32 pDefault) {
    return Typed(pColumn, vDS->AsInteger(vColumns[size_t(pColumn)]), qint64(pDefault));
  }
  // Narrowed to single precision because the store compares versions bit by bit.
  float Version(int pColumn) { return float(Typed(pColumn, vDS->AsFloat(vColumns[size_t(pColumn)]), 0.0)); }
  bool Boolean(int pColumn) { return Typed(pColumn, vDS->AsBoolean(vColumns[size_t(pColumn)]), false); }

 private:
  bool Fail(const QString& pReason) {
    if (!vFailed) LogError(vTable, pReason);
    vFailed = true;
    return false;
  }

  template <typename T>
  T Typed(int pColumn, const std::optional<T>& pValue, T pDefault) {
    if (pValue) return *pValue;
    // An empty value means either NULL or contents of the wrong kind, and only IsNull tells them
    // apart.
    if (!vDS->IsNull(vColumns[size_t(pColumn)]))
      Fail(QStringLiteral("unreadable value in column ") + vDS->FieldName(vColumns[size_t(pColumn)]));
    return pDefault;
  }

  // At the end of the rows, whether the statement finished or broke off.
  // The connection's error code still belongs to that last step: nothing
  // else has run on it since.
  void CheckEnd() {
    if (vFailed || !vDS->Eof()) return;
    tDBHandler* lDB = vDS->Handler();
    if (!lDB || !lDB->SQLiteHandle()) {
      Fail(QStringLiteral("database closed while reading"));
      return;
    }
    const int lCode = sqlite3_errcode(lDB->SQLiteHandle());
    // A finished statement leaves SQLITE_DONE. A code such as SQLITE_CORRUPT or SQLITE_BUSY means
    // that rows may be missing after the last one read.
    if (lCode != SQLITE_OK && lCode != SQLITE_ROW && lCode != SQLITE_DONE)
      Fail(QStringLiteral("read error: ") + QString::fromUtf8(sqlite3_errmsg(lDB->SQLiteHandle())));
  }

  QString vTable;
  tDBPhysTableInfo vInfo;
  std::unique_ptr<tDBDataset> vDS;
  std::vector<int> vColumns;
  bool vFailed = false;
};

// Conditions of the content queries: one tree type and version.
const QString kTreeCondition = QStringLiteral("WHERE TreeType = ? AND Version = ?");

// The values stand in the order of the question marks in kTreeCondition. Version 1.1 is bound as
// 1.10000002384185791, which equals a stored single-precision 1.1 but not a double 1.1.
QVariantList TreeParams(const TLMRTreeType& pTree) {
  return {qint64(pTree.Key().TreeType), double(pTree.Key().TreeVersion)};
}

bool LoadProductCenters(tDBBackend* pSource, TLMRTreeType& pTree) {
  TTreeTableQuery lQuery(pSource, TLMRTreeDataLoaderCAT::kProductCenterTable);
  if (!lQuery.Exists()) return true;
  enum { cTreeType, cVersion, cNodeID, cImageLink, cTitle, cLangISO };
  if (!lQuery.Open(kTreeCondition, TreeParams(pTree),
                   {QStringLiteral("TreeType"), QStringLiteral("Version"), QStringLiteral("NodeID"),
                    QStringLiteral("ImageLink"), QStringLiteral("Title"), QStringLiteral("LangISO")}))
    return false;
  for (; !lQuery.Eof(); lQuery.Next()) {
    const QString lNodeID = lQuery.Text(cNodeID);
    const QString lLangISO = lQuery.Text(cLangISO);
    const QString lTitle = lQuery.Text(cTitle);
    // Further rows of a centre bring its title in further languages.
    if (TLMRProductCenter* lKnown = pTree.GetProductCenter(lNodeID)) {
      // Centres are found without regard to letter case, so rows for ab1 and AB1 meet here. The
      // picture stays that of the row that made the centre.
      lKnown->Title().SetLangText(lLangISO, lTitle);
      continue;
    }
    std::unique_ptr<TLMRProductCenter> lCenter =
        TLMRTreeData::CreateProductCenter(lQuery.Integer(cTreeType, 0), lQuery.Version(cVersion), lNodeID,
                                          lQuery.Text(cImageLink));
    lCenter->Title().SetLangText(lLangISO, lTitle);
    pTree.AddProductCenter(std::move(lCenter));
  }
  return !lQuery.Failed();
}

struct TNodeName {
  QString LangISO;
  QString Title;
};

// Reads the nodes of one tree. The names come first because LoadNodes takes each node's texts from
// vNames before it hands the node to the tree. Tree and splash hook are held by reference and must
// outlive the loader.
class TNodeLoader {
 public:
  TNodeLoader(tDBBackend* pSource, TLMRTreeType& pTree, const TLMRTreeDataLoader::TSplashTextHook& pSplash)
      : vSource(pSource), vTree(pTree), vSplash(pSplash) {}

  bool Load() {
    TTreeTableQuery lNodes(vSource, TLMRTreeDataLoaderCAT::kNodesTable);
    if (!lNodes.Exists()) return true;  // a tree without nodes
    // Once there is a nodes table the names table is required: LoadNames fails without it.
    return LoadNames() && LoadNodes(lNodes);
  }

 private:
  bool LoadNames() {
    TTreeTableQuery lQuery(vSource, TLMRTreeDataLoaderCAT::kNamesTable);
    enum { cNodeID, cTitle, cLangISO };
    if (!lQuery.Open(kTreeCondition + QStringLiteral(" ORDER BY NodeID, LangISO"), TreeParams(vTree),
                     {QStringLiteral("NodeID"), QStringLiteral("Title"), QStringLiteral("LangISO")}))
      return false;
    for (; !lQuery.Eof(); lQuery.Next())
      vNames[lQuery.Text(cNodeID)].push_back({lQuery.Text(cLangISO), lQuery.Text(cTitle)});
    return !lQuery.Failed();
  }

  bool LoadNodes(TTreeTableQuery& pQuery) {
    enum { cTreeType, cVersion, cNodeID, cSortOrder, cParentID, cLinkTreeType, cLinkVersion, cLinkNodeID, cTecID };
    // Children may come before their parents, as a node holds only its parent's key until the tree
    // is built.
    if (!pQuery.Open(kTreeCondition + QStringLiteral(" ORDER BY NodeID"), TreeParams(vTree),
                     {QStringLiteral("TreeType"), QStringLiteral("Version"), QStringLiteral("NodeID"),
                      QStringLiteral("SortOrder"), QStringLiteral("ParentID"), QStringLiteral("LinkTreeType"),
                      QStringLiteral("LinkVersion"), QStringLiteral("LinkNodeID"), QStringLiteral("TecID")}))
      return false;
    int lSinceSplash = 0;
    for (; !pQuery.Eof(); pQuery.Next()) {
      const QString lNodeID = pQuery.Text(cNodeID);
      // A NULL link reads as type 0, version 0 and an empty node id, which links nowhere; a NULL
      // TecID gives -1.
      std::unique_ptr<TLMRTreeNodeItem> lNode = TLMRTreeData::CreateTreeNode(
          pQuery.Integer(cTreeType, 0), pQuery.Version(cVersion), lNodeID, pQuery.Integer(cSortOrder, 0),
          pQuery.Text(cParentID), pQuery.Integer(cLinkTreeType, 0), pQuery.Version(cLinkVersion),
          pQuery.Text(cLinkNodeID), pQuery.Integer(cTecID, -1));
      const auto lNames = vNames.constFind(lNodeID);
      if (lNames != vNames.constEnd())
        for (const TNodeName& lName : *lNames) lNode->Text().SetLangText(lName.LangISO, lName.Title);
      // Taken before the move below, which leaves lNode empty.
      const QString lCaption = lNode->Text().Count() > 0 ? lNode->Text().Items(0)->Text().vValue : QString();
      vTree.AddNode(std::move(lNode));
      // The count starts anew for each tree. With a step of 101, a tree of 250 nodes shows the
      // captions of its 101st and 202nd node, and one of 100 nodes shows none.
      if (++lSinceSplash == TLMRTreeDataLoaderCAT::kSplashNodeStep) {
        if (vSplash) vSplash(lCaption);
        lSinceSplash = 0;
      }
    }
    return !pQuery.Failed();
  }

  tDBBackend* vSource;
  TLMRTreeType& vTree;
  const TLMRTreeDataLoader::TSplashTextHook& vSplash;
  QHash<QString, std::vector<TNodeName>> vNames;  // by exact node id, in row order
};

}  // namespace

TLMRTreeDataLoader::~TLMRTreeDataLoader() = default;

void TLMRTreeDataLoader::SplashText(const QString& pText) const {
  if (FOnSplashText) FOnSplashText(pText);
}

bool TLMRTreeDataLoaderCAT::LoadTree(tDBBackend* pSource) {
  if (!pSource || !vLMRTreeData) return false;
  // Frees the trees of an earlier load, so node pointers taken from them are invalid from here on,
  // even when the new load fails.
  vLMRTreeData->StartLoadData();

  TTreeTableQuery lTypes(pSource, kTreeTypesTable);
  if (!lTypes.Exists()) {
    LogError(kTreeTypesTable, QStringLiteral("no physical table"));
    return false;
  }
  enum {
    cTreeType, cVersion, cSortOrder, cHasNodeImage, cCanOrder, cCustomerArticles, cDataTablePrefix,
    cReferenceTable, cReferenceKeyToTree, cReferenceKeyToArticle, cReferenceJoinToFilter, cTitle,
    cDefaultInfoFile, cLinkURLKey, cLangISO
  };
  // A tree is appended at its first row, so this order becomes the list order of the trees.
  if (!lTypes.Open(QStringLiteral("ORDER BY SortOrder, TreeType, Version, LangISO"), {},
                   {QStringLiteral("TreeType"), QStringLiteral("Version"), QStringLiteral("SortOrder"),
                    QStringLiteral("HasNodeImage"), QStringLiteral("CanOrder"), QStringLiteral("CustomerArticles"),
                    QStringLiteral("DataTablePrefix"), QStringLiteral("ReferenceTable"),
                    QStringLiteral("ReferenceKeyToTree"), QStringLiteral("ReferenceKeyToArticle"),
                    QStringLiteral("ReferenceJoinToFilter"), QStringLiteral("Title"),
                    QStringLiteral("DefaultInfoFile"), QStringLiteral("LinkURLKey"), QStringLiteral("LangISO")}))
    return false;

  for (; !lTypes.Eof(); lTypes.Next()) {
    TLMRTreeFlags lFlags;
    if (lTypes.Boolean(cHasNodeImage)) lFlags.Include(tfHasNodeImages);
    if (lTypes.Boolean(cCanOrder)) lFlags.Include(tfCanOrderArticles);
    if (lTypes.Boolean(cCustomerArticles)) lFlags.Include(tfCustomerArticles);
    // A further language row gets the tree made before. Flags and prefix stay those of its first
    // row, while sort order and reference texts end up as those of its last.
    TLMRTreeType* lTree = vLMRTreeData->AddTreeType(
        lTypes.Integer(cTreeType, 0), lTypes.Version(cVersion), lTypes.Integer(cSortOrder, 0), lFlags,
        lTypes.Text(cDataTablePrefix), lTypes.Text(cReferenceTable), lTypes.Text(cReferenceKeyToTree),
        lTypes.Text(cReferenceKeyToArticle), lTypes.Text(cReferenceJoinToFilter));
    // An unreadable type or version has come in as 0 by now; stopping here keeps content from
    // being read under that key.
    if (lTypes.Failed()) return false;

    // One row per language; the first loads the tree's content.
    const QString lLangISO = lTypes.Text(cLangISO);
    const QString lTitle = lTypes.Text(cTitle);
    lTree->Name().SetLangText(lLangISO, lTitle);
    lTree->DefaultDoc().SetLangText(lLangISO, lTypes.Text(cDefaultInfoFile));
    lTree->LinkURLKey().SetLangText(lLangISO, lTypes.Text(cLinkURLKey));
    vLMRTreeData->AddTreeLanguage(lLangISO);
    if (!lTree->DataLoaded()) {
      SplashText(lTitle);
      if (!LoadProductCenters(pSource, *lTree)) return false;
      if (!TNodeLoader(pSource, *lTree, FOnSplashText).Load()) return false;
      // Set only after both reads succeeded. With rows for DE and EN the content is loaded once,
      // and the second row only adds texts.
      lTree->SetDataLoaded(true);
    }
  }
  // Without this test, a read that broke off would go on to link the trees so far as if they were
  // all.
  if (lTypes.Failed()) return false;
  return vLMRTreeData->DataLoaded();
}
