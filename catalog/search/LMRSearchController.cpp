/*
 * Runs the searches of the catalogue: a quick search asks the registered targets in turn, and a
 * complete search fills one result per type. For the latter, StartCompleteSearch clears the old
 * results, builds the queries as jobs and gives them to a worker thread, whose callbacks lead to
 * WriteResult for each type and to SearchFinished at the end. WriteResult keeps the result's
 * connection in vDBs and its rows in the grid, so rows must be closed before their connection
 * goes. Init must succeed before a complete search, since it creates the targets that supply the
 * conditions.
 */
#include "catalog/search/LMRSearchController.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <algorithm>

#include "articles/PartNoNormalizer.h"
#include "articles/PartNoPMDData.h"
#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "articles/PartNoPMDSalesData.h"
#include "articles/XDSDataController.h"
#include "catalog/search/LMRSearchClassifiedRow.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

// What sets one grid type apart from the others. Prefix selects the family of article tables and
// is null for documents, so it may be read only after Documents has been tested.
struct TLMRSearchController::TGridSpec {
  bool Documents = false;
  float TreeVersion = 0;  // tree type 0; 0: no tree
  TLMRTablesForSQL Tables;
  const char* Target = nullptr;
  const char* Prefix = nullptr;
  const char* ContextMenu = "ARTICLESEARCHGRID_CONTEXT";
};

namespace {

// The types that own a grid. Tree nodes are missing because their result is a list held by the
// view and counted in vTreeCount.
constexpr std::array<TSearchResultType, 5> kGridTypes = {rtArticles, rtArticlesDescriptions, rtArticlesOld,
                                                         rtCustomerArticles, rtDocuments};

// The files attached to the handle's connection (joins across databases),
// with their schema names in the order they were attached.
QList<std::pair<QString, QString>> AttachedFilesOf(tDBHandler* pDB) {
  QList<std::pair<QString, QString>> lFiles;
  sqlite3* lDB = pDB ? pDB->SQLiteHandle() : nullptr;
  sqlite3_stmt* lStmt = nullptr;
  if (!lDB || sqlite3_prepare_v2(lDB, "PRAGMA database_list", -1, &lStmt, nullptr) != SQLITE_OK)
    return lFiles;
  while (sqlite3_step(lStmt) == SQLITE_ROW) {
    const QString lName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, 1)));
    const QString lFile = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, 2)));
    if (lName != QLatin1String("main") && lName != QLatin1String("temp") && !lFile.isEmpty())
      lFiles.append({lFile, lName});
  }
  sqlite3_finalize(lStmt);
  return lFiles;
}

}  // namespace

// The quoted physical name of the prefix's article table, or an empty text when there is no
// backend or the table cannot be resolved. PrepareQueries takes the empty text as the sign to do
// without the hits step.
QString TLMRSearchController::ArticleTable(const QString& pPrefix) const {
  if (!vSources.DBBackend) return {};
  const tDBPhysTableInfo lArticles =
      vSources.DBBackend->GetPhysTableInfo(pPrefix + QStringLiteral("ArticleData"), 1);
  if (!lArticles.IsValid() || !lArticles.DBHandler) return {};
  return SQLTools::QuoteIdentifier(lArticles.TableName);
}

// Turns a condition c on table T into T.PartNo IN (SELECT T.PartNo FROM T WHERE c), so that the
// outer query selects by number alone. The bound values move along unchanged, as c appears exactly
// once. An empty condition stays empty, which PrepareQueries relies on to suppress the query.
TSQLCondition TLMRSearchController::ArticleSet(const TSQLCondition& pWhere, const QString& pPrefix) const {
  const QString lTable = ArticleTable(pPrefix);
  if (pWhere.IsEmpty() || lTable.isEmpty()) return pWhere;
  // The conditions name the article table as the query does; inside the
  // subquery that name is the subquery's own table.
  const QString lPartNo = lTable + QStringLiteral(".") + SQLTools::QuoteIdentifier(QStringLiteral("PartNo"));
  return TSQLCondition::Create(lPartNo + QStringLiteral(" IN (SELECT ") + lPartNo + QStringLiteral(" FROM ") +
                                   lTable + QStringLiteral(" WHERE ") + pWhere.Text + QStringLiteral(")"),
                               pWhere.Values)
      .Enclosed();
}

// Any type without a case of its own gets the article entry, so callers that may hold rtNONE or
// rtTreeNodes have to check the type first, as ContextMenuOf does.
const TLMRSearchController::TGridSpec& TLMRSearchController::SpecOf(TSearchResultType pType) {
  static const TGridSpec kArticles{
      false, 1.0f, TLMRTablesForSQL{tsaArticleTexts, tsaArticleImages, tsaArticleCustomerNumber}, "A1",
      "Data_"};
  static const TGridSpec kDescriptions{false, 1.0f, TLMRTablesForSQL{tsaArticleTexts, tsaArticleImages}, "A2",
                                       "Data_"};
  static const TGridSpec kOld{false, 3.0f, TLMRTablesForSQL{tsaArticleTexts, tsaArticleCustomerNumber}, "A4",
                              "OldData_"};
  static const TGridSpec kCustomer{false, 2.0f, TLMRTablesForSQL{tsaArticleTexts, tsaArticleCustomerNumber},
                                   "A3", "CustData_"};
  static const TGridSpec kDocuments{true,    0,       TLMRTablesForSQL{},
                                    nullptr, nullptr, "DOCUMENTSEARCHGRID_CONTEXT"};
  switch (pType) {
    case rtArticlesDescriptions:
      return kDescriptions;
    case rtArticlesOld:
      return kOld;
    case rtCustomerArticles:
      return kCustomer;
    case rtDocuments:
      return kDocuments;
    default:
      return kArticles;
  }
}

// The six types stand 16 apart, from 16 to 96, which leaves the step to 100 to SearchFinished.
int TLMRSearchController::ProgressPercentOf(TSearchResultType pType) {
  switch (pType) {
    case rtArticles:
      return 16;
    case rtArticlesDescriptions:
      return 32;
    case rtTreeNodes:
      return 48;
    case rtDocuments:
      return 64;
    case rtArticlesOld:
      return 80;
    case rtCustomerArticles:
      return 96;
    default:
      return 0;
  }
}

// The grids exist from here on, but they have no view until Init. Each article grid gets a query
// builder of its own.
TLMRSearchController::TLMRSearchController(const TLMRSearchSources& pSources,
                                           std::unique_ptr<tXDSDataController> pXDSController)
    : vSources(pSources), vXDSController(std::move(pXDSController)) {
  for (TSearchResultType lType : kGridTypes) {
    if (SpecOf(lType).Documents)
      vGrids[lType] =
          std::make_unique<TLMRGridDocumentDataViewController>(vSources.DBBackend, vSources.Definitions);
    else
      vGrids[lType] = std::make_unique<TLMRGridDataViewController>(
          std::make_unique<TLMRGridQueryBuilder>(vSources.DBBackend), vSources.Definitions);
    vGrids[lType]->SetDataLanguage(vSources.DataLanguage);
  }
  // Only these two grids show the tree nodes of their focused article. The type is captured by
  // value because the loop variable is gone when the event fires; this stays valid as the
  // controller owns the grids.
  for (TSearchResultType lType : {rtArticles, rtArticlesDescriptions})
    vGrids[lType]->OnGridSelectionChanged = [this, lType] { ShowArticleTreeNodes(lType); };
}

TLMRSearchController::~TLMRSearchController() {
  // The worker first; then the rows before the connections they read from.
  TLMRSearchDBExecuteThread::Release(std::move(vSearchThread), kThreadReleaseMs);
  for (auto& lGrid : vGrids)
    if (lGrid) lGrid->CloseGridData();
  for (auto& lDB : vDBs) lDB.reset();
}

QString TLMRSearchController::Text(const QString& pKey, const QString& pDefault) const {
  return vSources.Text ? vSources.Text(pKey, pDefault) : pDefault;
}

// Fails only when a grid cannot take its view, and then before any search target exists. Option
// keys that cannot be read are logged and do not fail it.
bool TLMRSearchController::Init() {
  const auto lSetting = [this](const QString& pDefault) {
    return vSources.GetSettings
               ? vSources.GetSettings(QStringLiteral("Catalog/SearchGridDefArticle"), pDefault)
               : pDefault;
  };
  for (TSearchResultType lType : kGridTypes) {
    const TGridSpec& s = SpecOf(lType);
    // The document grid reads the same setting, with its own default.
    const QString lView = lSetting(s.Documents ? QStringLiteral("SearchResultsDocuments")
                                               : QStringLiteral("SearchResultsArticle"));
    if (!vGrids[lType]->Init(lView, false)) return false;
    vGrids[lType]->SQLRetrieveCursorType = s.Documents ? rctUseClient : rctUseServer;
  }
  const TLMRSearchConditionSources lSources{vSources.DBBackend, vSources.XDSAnalyzer, vSources.ArticleLoader,
                                            vSources.DataLanguage};
  // Only the article target needs the "Ex" form, because MergeClassifiedRow asks it whether the
  // text is a configured number.
  vPartNoSearchInterfacePartNo = std::make_unique<TLMRQuickSearchInterfaceGridViewEx>(
      QStringLiteral("A1"), vGrids[rtArticles].get(), lSources);
  vPartNoSearchInterfaceDescription = std::make_unique<TLMRQuickSearchInterfaceGridView>(
      QStringLiteral("A2"), vGrids[rtArticlesDescriptions].get(), lSources);
  vPartNoSearchInterfaceCustPartNo = std::make_unique<TLMRQuickSearchInterfaceGridView>(
      QStringLiteral("A3"), vGrids[rtCustomerArticles].get(), lSources);
  vPartNoSearchInterfaceOldData = std::make_unique<TLMRQuickSearchInterfaceGridView>(
      QStringLiteral("A4"), vGrids[rtArticlesOld].get(), lSources);
  for (TLMRQuickSearchInterfaceGridView* lTarget :
       {static_cast<TLMRQuickSearchInterfaceGridView*>(vPartNoSearchInterfacePartNo.get()),
        vPartNoSearchInterfaceDescription.get(), vPartNoSearchInterfaceCustPartNo.get(),
        vPartNoSearchInterfaceOldData.get()}) {
    // Init empties the field list, so it has to run before the AddSearchfield calls below.
    lTarget->Init();
    lTarget->SetWholeCatalogue(true);
  }
  const QString lData = QStringLiteral("ArticleData");
  auto& a1 = *vPartNoSearchInterfacePartNo;
  // 226 is 2 + 32 + 64 + 128: match from the start, as an article number, with the table name in
  // the field, and by base number as well. The 18 of the fields below is 2 + 16: match from the
  // start, as a text search.
  a1.AddSearchfield(lData, QStringLiteral("PartNo"), true, 226);
  // A release without the column gets no condition on it.
  a1.AddSearchfield(lData, QStringLiteral("UPC"), true, 18);
  a1.AddSearchfield(lData, QStringLiteral("EAN"), true, 18);
  a1.AddSearchfield(QStringLiteral("CustomerPartNo"), QStringLiteral("CustPartNo"), false, 18);
  a1.AddSearchfield(lData, QStringLiteral("PartNoSynonym1"), true, 18);
  a1.AddSearchfield(lData, QStringLiteral("PartNoSynonym2"), true, 18);
  // 20 is 4 + 16: a text search that matches anywhere in the description, not just at its start.
  vPartNoSearchInterfaceDescription->AddSearchfield(QStringLiteral("ArticleTexts"),
                                                    QStringLiteral("DescriptionSearch"), true, 20);
  vPartNoSearchInterfaceCustPartNo->AddArticleGridFields();
  vPartNoSearchInterfaceOldData->AddArticleGridFields();
  if (vXDSController && !vXDSController->Init())
    TLogInfo::AddLog(
        QStringLiteral("Search: the option keys could not be read; configured numbers are not shown"));
  return true;
}

// Drops the search targets but keeps the grids and their rows. Afterwards PrepareQueries yields
// nothing for the article types and MergeClassifiedRow returns its rows unchanged, since both test
// for a missing target.
void TLMRSearchController::DeInit() {
  vPartNoSearchInterfacePartNo.reset();
  vPartNoSearchInterfaceDescription.reset();
  vPartNoSearchInterfaceCustPartNo.reset();
  vPartNoSearchInterfaceOldData.reset();
}

// Takes ownership. The order of registration is the order in which StartSearch asks the targets.
// With a repeated ID the lookup finds the newer target, while both stay in the list.
bool TLMRSearchController::AddQuickSearchInterface(
    std::unique_ptr<TLMRQuickSearchInterface> pSearchInterface) {
  if (!pSearchInterface) return false;
  // The index keeps a plain pointer, which has to be taken before the move empties the parameter;
  // the object itself stays where it is when the vector grows.
  vQuickSearchInterfacesIndex[pSearchInterface->ID()] = pSearchInterface.get();
  vQuickSearchInterfaces.push_back(std::move(pSearchInterface));
  return true;
}

TLMRQuickSearchInterface* TLMRSearchController::GetQuickSearchInterface(const QString& pID) const {
  const auto it = vQuickSearchInterfacesIndex.find(pID);
  return it == vQuickSearchInterfacesIndex.end() ? nullptr : it->second;
}

// Null for rtNONE, for the tree nodes and for anything after them. This rests on the enumeration
// placing the grid types between those two values.
TLMRGridDataViewController* TLMRSearchController::Grid(TSearchResultType pType) const {
  return pType > rtNONE && pType < rtTreeNodes ? vGrids[pType].get() : nullptr;
}

QString TLMRSearchController::ContextMenuOf(TSearchResultType pType) {
  return pType > rtNONE && pType < rtTreeNodes ? QString::fromLatin1(SpecOf(pType).ContextMenu) : QString();
}

void TLMRSearchController::SetOnMenuActionEvent(const TLMRMenuActionEvent& pEvent) {
  for (TSearchResultType lType : kGridTypes) vGrids[lType]->OnMenuActionEvent = pEvent;
}

// An empty string means the current text of the lookup list. The result is true only for a hit of
// the quick search; a complete search that was started still returns false, as its results arrive
// later.
bool TLMRSearchController::StartSearch(TLMRSearchTypes pSearchTypes, const QString& pSearchString) {
  QString lText = pSearchString.isEmpty() ? vLookupList.Text() : pSearchString;
  if (lText.isEmpty()) return false;
  vLookupList.AddTextToSearchLookuplist(lText);
  bool lFound = false;
  if (pSearchTypes & SearchTypeBit(stQuickSearch)) {
    // The first target that finds the text ends the quick search, so later ones are not asked.
    for (const auto& lTarget : vQuickSearchInterfaces) {
      if (!lTarget->Search(lText, vSources.DataLanguage)) continue;
      lFound = true;
      // The page of the node just selected highlights the text as well.
      if (dynamic_cast<TLMRQuickSearchInterfaceTree*>(lTarget.get()))
        if (TLMRQuickSearchInterface* lWeb = GetQuickSearchInterface(QStringLiteral("WEB")))
          lWeb->Search(lText, vSources.DataLanguage);
      break;
    }
  }
  // With both kinds requested, the complete search is the fallback for a quick search without a
  // hit.
  if (!lFound && (pSearchTypes & SearchTypeBit(stCompleteSearch))) {
    if (vSources.PreloadActive && vSources.PreloadActive()) {
      // Said, so that the request does not vanish without a word.
      TLogInfo::AddLog(QStringLiteral("Search: complete search asked for during the warm-up, not started"));
      if (vView) vView->ShowNotice(Text(kPreloadNoticeKey, kPreloadNoticeDefault));
    } else if (!vSearchActive) {
      // A request during a running complete search is dropped here; vSearchActive stays set until
      // the worker's end callback.
      if (vView) vView->ShowSearchWindow();
      StartCompleteSearch(lText);
    }
  }
  return lFound;
}

void TLMRSearchController::ShowLastResultList() {
  if (vView) vView->ShowSearchWindow();
}

// Gives back the text to search for: the successor's number only if one is known and the user
// agrees, otherwise the text exactly as it came in, not its normalised form.
QString TLMRSearchController::CheckSuccessor(const QString& pSearchText) {
  if (!vSources.FindSuccessor || !vSources.DBBackend) return pSearchText;
  const tDBPhysTableInfo lTable =
      vSources.DBBackend->GetPhysTableInfo(QStringLiteral("Data_ArticleSuccessors"), 1);
  if (!lTable.DBHandler) return pSearchText;
  tPartNoNormalizer lNormalizer;
  // The typed number is split into number and options before normalising, so that FindSuccessor
  // gets the complete readable form.
  lNormalizer.LoadNumber(tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pSearchText),
                                            tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pSearchText),
                                            QString()));
  const QString lReadable = lNormalizer.ReadableNumber().GetCompleteNumber();
  if (lReadable.isEmpty()) return pSearchText;
  const QString lSuccessor = vSources.FindSuccessor(lReadable);
  if (lSuccessor.isEmpty() || !vView) return pSearchText;
  QString lQuestion = Text(QStringLiteral("IDSEARCH_SuccessorFound"),
                           QStringLiteral("Für die Artikelnummer %s existiert bereits ein Nachfolgeartikel "
                                          "(%s).\r\nMöchten Sie statt %s den Nachfolgeartikel suchen?"));
  // Fills the placeholders from left to right. With A replaced by B, the question names A, then B
  // in the brackets, then A again. A translation with fewer placeholders ends the loop early.
  for (const QString& lValue : {lReadable, lSuccessor, lReadable}) {
    const qsizetype lAt = lQuestion.indexOf(QStringLiteral("%s"));
    if (lAt < 0) break;
    lQuestion.replace(lAt, 2, lValue);
  }
  return vView->AskYesNo(lQuestion) ? lSuccessor : pSearchText;
}

// The flag is set first, so that while the successor question is open no second complete search
// can start. The order after that matters: old worker gone, results cleared, text settled, queries
// prepared, callbacks set, and only then the start.
void TLMRSearchController::StartCompleteSearch(const QString& pSearchText) {
  vSearchActive = true;
  if (vView) {
    vView->StartProgress();
    vView->Start();
  }
  // The previous worker goes first, so that nothing of it lands in the cleared tabs.
  TLMRSearchDBExecuteThread::Release(std::move(vSearchThread), kThreadReleaseMs);
  ClearResults();
  const QString lText = CheckSuccessor(pSearchText);
  auto lThread = std::make_unique<TLMRSearchDBExecuteThread>(this);
  lThread->SetSearchString(lText);
  // The queries are built here on the calling thread, because they use the targets and the
  // backend; the worker receives finished jobs. All of them use the settled text, which may be the
  // successor's number.
  for (TSearchResultType lType : kSearchResultTypeOrder) lThread->AddJob(PrepareJob(lType, lText));
  lThread->OnDataStart = [this] { SearchStarted(); };
  lThread->OnDataWriter = [this](TSearchResultType pType, const QString& pText, TLMRSearchResultPtr pResult) {
    WriteResult(pType, pText, std::move(pResult));
  };
  // The totals are computed and the flag is cleared before the listener is told, so it finds
  // vResultCount up to date and the search no longer marked as active.
  lThread->OnDataEnd = [this] {
    SearchFinished();
    vSearchActive = false;
    if (OnSearchFinished) OnSearchFinished();
  };
  // The member owns the thread before it runs, so the destructor or the next search can release it
  // at any time.
  vSearchThread = std::move(lThread);
  vSearchThread->start();
}

// Null when the type has no query for this text. Tree nodes need no database: their job only keeps
// their place in the sequence, and WriteResult does the actual search in the tree data.
std::unique_ptr<TLMRSearchJob> TLMRSearchController::PrepareJob(TSearchResultType pType,
                                                                const QString& pSearchText) {
  if (pType == rtTreeNodes) return std::make_unique<TLMRSearchNoQueryJob>(rtTreeNodes);
  const TQueries lQueries = PrepareQueries(pType, pSearchText);
  if (lQueries.Grid.IsEmpty() || !lQueries.Grid.DB) return nullptr;
  // The job gets the path and type of the database, not the backend's handle, and so also needs
  // the list of attached files for the schema names its SQL may use.
  auto lJob = TLMRSearchSQLJob::FromQuery(pType, lQueries.Grid.DB->DatabasePath(), lQueries.Grid.DB->DBType(),
                                          lQueries.Grid.SQL);
  if (!lJob) return nullptr;
  if (!lQueries.Hits.IsEmpty()) lJob->SetHitsQuery(lQueries.Hits.SQL);
  if (!lQueries.Count.IsEmpty()) lJob->SetCountQuery(lQueries.Count.SQL);
  lJob->SetAttachments(AttachedFilesOf(lQueries.Grid.DB));
  return lJob;
}

// Builds up to three queries for one type: the hits, their count and the grid rows. An empty
// result means that the type is not searched.
TLMRSearchController::TQueries TLMRSearchController::PrepareQueries(TSearchResultType pType,
                                                                    const QString& pSearchText) {
  TLMRGridDataViewController* lGrid = Grid(pType);
  if (!lGrid) return {};
  const TGridSpec& s = SpecOf(pType);
  TSQLCondition lWhere;
  TLMRTreeType* lTree = nullptr;
  if (s.Documents) {
    // The text as typed between the wildcards, bound ("*" stays a "*").
    lWhere = TSQLCondition::Create(QStringLiteral("Text LIKE ?"),
                                   {QStringLiteral("%") + pSearchText + QStringLiteral("%")});
  } else {
    lTree = vSources.TreeData ? vSources.TreeData->GetTreeType(0, s.TreeVersion) : nullptr;
    // The old articles have no query without their tree.
    if (pType == rtArticlesOld && !lTree) return {};
    TLMRQuickSearchInterfaceGridView* lTarget =
        pType == rtArticles               ? vPartNoSearchInterfacePartNo.get()
        : pType == rtArticlesDescriptions ? vPartNoSearchInterfaceDescription.get()
        : pType == rtArticlesOld          ? vPartNoSearchInterfaceOldData.get()
                                          : vPartNoSearchInterfaceCustPartNo.get();
    if (!lTarget) return {};
    lWhere = lTarget->GetSearchSQLWhere(pSearchText, QString::fromLatin1(s.Prefix));
    // Conditions only on other tables select by number already.
    const auto& lFields = lTarget->SearchFields();
    // One field on the article table is enough to wrap the whole condition, including parts on
    // other tables joined to it by OR. The description target searches only the texts table and so
    // stays as it is.
    if (std::any_of(lFields.begin(), lFields.end(), [](const TLMRSearchFieldEntry& e) {
          return e.TableName.compare(QLatin1String("ArticleData"), Qt::CaseInsensitive) == 0;
        }))
      lWhere = ArticleSet(lWhere, QString::fromLatin1(s.Prefix));
  }
  // Without a condition the query would list every row.
  if (lWhere.IsEmpty()) return {};
  const TLMRTablesForSQL lTables = s.Documents ? TLMRTablesForSQL::All() : s.Tables;
  const QString lArticles = s.Documents ? QString() : ArticleTable(QString::fromLatin1(s.Prefix));
  // Documents always take this way, as do articles whose table cannot be resolved: the conditions
  // then go directly into both the grid query and the count query.
  if (lArticles.isEmpty())
    return {lGrid->GetSQLForPartNoGrid(lTree, nullptr, lWhere, srtGRID, lTables),
            lGrid->GetSQLForPartNoGrid(lTree, nullptr, lWhere, srtCount, lTables)};
  // The conditions search the tables once, for the hits' numbers; the count
  // is their number and the grid joins only them. The grid's rows are those
  // of the conditions, which select by number alone.
  TQueries lQueries;
  lQueries.Hits = lGrid->GetSQLForPartNoGrid(lTree, nullptr, lWhere, srtKeys, lTables);
  // A table in SQLite's temp schema is visible only to the connection that created it. The hits
  // query therefore has to run before the other two and on the same connection.
  const QString lHits = QStringLiteral("temp.") + QLatin1String(TLMRSearchSQLJob::kHitsTable);
  const QString lPartNo = SQLTools::QuoteIdentifier(QStringLiteral("PartNo"));
  // This condition has no bound values, because the search text was already used up by the hits
  // query.
  lQueries.Grid = lGrid->GetSQLForPartNoGrid(
      lTree, nullptr,
      TSQLCondition::Create(lArticles + QStringLiteral(".") + lPartNo + QStringLiteral(" IN (SELECT ") +
                            lPartNo + QStringLiteral(" FROM ") + lHits + QStringLiteral(")")),
      srtGRID, lTables);
  lQueries.Count.DB = lQueries.Hits.DB;
  lQueries.Count.SQL = TSQLCondition::Create(QStringLiteral("SELECT COUNT(*) AS NCount FROM ") + lHits);
  return lQueries;
}

void TLMRSearchController::SearchStarted() {
  if (vView) vView->SetTabsSearching(true);
}

// Zero when the grid has no rows loaded. For grids it is the total of the row store, for tree
// nodes the number kept by WriteResult.
int TLMRSearchController::CountOf(TSearchResultType pType) const {
  if (pType == rtTreeNodes) return vTreeCount;
  const TLMRGridDataViewController* lGrid = Grid(pType);
  return lGrid && lGrid->Rows() ? lGrid->Rows()->TotalCount() : 0;
}

// Adds up the types after their results have been written. The total is kept in vResultCount even
// without a view; with one, it is shown under rtNONE, which stands for the whole search.
void TLMRSearchController::SearchFinished() {
  int lTotal = 0;
  for (TSearchResultType lType : kSearchResultTypeOrder) lTotal += CountOf(lType);
  vResultCount = lTotal;
  if (!vView) return;
  vView->SetTabsSearching(false);
  vView->ProgressStep(100);
  vView->StopProgress();
  vView->SetResultArea(rtNONE, QString(), lTotal);
  vView->Stop();
}

// Stores and shows the result of one type. Returns true only if the view reports the result area
// as visible, so it is false without a view even though the rows were stored.
bool TLMRSearchController::WriteResult(TSearchResultType pType, const QString& pSearchText,
                                       TLMRSearchResultPtr pResult) {
  if (pType == rtTreeNodes) {
    TLMRSearchTreeResult lResult;
    // The tree is searched here and not in the worker's job; without tree data an empty result
    // replaces the old one.
    if (vSources.TreeData)
      SearchTreeNodes(vSources.TreeData, pSearchText, vSources.DataLanguage, vSources.GUILanguage, lResult);
    vTreeCount = lResult.EntryCount();
    if (vView) vView->SetTreeResult(std::move(lResult));
  } else {
    TLMRGridDataViewController* lGrid = Grid(pType);
    if (!lGrid || !pResult) return false;
    // The connection stays until the next search; the rows read from it.
    vDBs[pType] = std::move(pResult->DB);
    auto lRows = std::make_unique<TLMRGridRowStore>(std::move(pResult->DS), pResult->Total);
    // The configured article has to join the rows before the grid takes the store over.
    if (pType == rtArticles) lRows = MergeClassifiedRow(pSearchText, std::move(lRows));
    const TGridSpec& s = SpecOf(pType);
    lGrid->LoadGridRows(std::move(lRows), s.Documents || !vSources.TreeData
                                              ? nullptr
                                              : vSources.TreeData->GetTreeType(0, s.TreeVersion));
    if (vView) vView->GridRowsChanged(pType);
  }
  if (!vView) return false;
  // The count is read after loading, so it comes from the rows the grid now holds.
  const bool lVisible = vView->SetResultArea(pType, pSearchText, CountOf(pType));
  // Results on screen end the waiting; else the type's share shows.
  if (lVisible)
    vView->StopProgress();
  else
    vView->ProgressStep(ProgressPercentOf(pType));
  return lVisible;
}

// Adds the row of a configured article when the text is such a number. In every other case,
// including option keys that fail to load, the rows come back as they were.
std::unique_ptr<TLMRGridRowStore> TLMRSearchController::MergeClassifiedRow(
    const QString& pSearchText, std::unique_ptr<TLMRGridRowStore> pRows) {
  // A copy, because IsClassifiedPartNo replaces it with the complete readable number, which
  // SetPartNo then receives.
  QString lNumber = pSearchText;
  if (!vXDSController || !vPartNoSearchInterfacePartNo ||
      !vPartNoSearchInterfacePartNo->IsClassifiedPartNo(lNumber))
    return pRows;
  // The number must be set before its data is loaded; the short circuit skips loading when the
  // number is refused.
  if (!vXDSController->SetPartNo(tPartNoRec::Create(lNumber)) || !vXDSController->LoadClassifiedPartNoData())
    return pRows;
  tPartNoPMDRawData& lClassified = vXDSController->ClassifiedPartNoData();
  // The loader's cache gets the record only once the row was really added.
  if (AppendClassifiedPartNoRow(lClassified, vXDSController->BasePartNoData(), *pRows) &&
      vSources.ArticleLoader)
    vSources.ArticleLoader->UpdateCachedItem(lClassified);
  return pRows;
}

// Prefers the numbers of the option-key controller and falls back to those in the records when
// there is none. Returns false, with the rows untouched, if no complete number results.
bool TLMRSearchController::AppendClassifiedPartNoRow(const tPartNoPMDRawData& pClassified,
                                                     const tPartNoPMDRawData& pBase,
                                                     TLMRGridRowStore& pRows) const {
  const QString lNumber = vXDSController ? vXDSController->PartNoClassified().GetCompleteNumber()
                                         : pClassified.PartNo.GetCompleteNumber();
  if (lNumber.isEmpty()) return false;
  const QString lBase = vXDSController ? vXDSController->PartNoBaseReadable().GetCompleteNumber()
                                       : pBase.PartNo.GetCompleteNumber();
  QHash<QString, QVariant> lRow =
      ClassifiedPartNoRowValues(pClassified, pBase, lNumber, lBase, vSources.DataLanguage);
  // Columns the result does not have stay out; the two marks join it.
  for (auto it = lRow.begin(); it != lRow.end();) {
    const bool lMark = it.key() == QLatin1String("ISDYNAMIC") || it.key() == QLatin1String("PARTNOBASE");
    it = lMark || pRows.HasField(it.key()) ? std::next(it) : lRow.erase(it);
  }
  // Set again after the filter, which may have removed it, because the row is merged by its
  // PartNo.
  lRow.insert(QStringLiteral("PARTNO"), lNumber);
  pRows.MergeRow(lRow, QStringLiteral("PartNo"));
  return true;
}

// Empties each type in the data and in the view. StartCompleteSearch calls it only after the old
// worker is released.
void TLMRSearchController::ClearResults() {
  for (TSearchResultType lType :
       {rtArticles, rtArticlesDescriptions, rtDocuments, rtTreeNodes, rtArticlesOld, rtCustomerArticles}) {
    if (lType == rtTreeNodes) {
      vTreeCount = 0;
      if (vView) vView->SetTreeResult({});
    } else {
      // The rows read from the connection, so they are closed before it is dropped.
      vGrids[lType]->CloseGridData();
      vDBs[lType].reset();
      if (vView) vView->GridRowsChanged(lType);
    }
    if (vView) vView->SetResultArea(lType, QString(), 0);
  }
}

void TLMRSearchController::ShownCurrencyChanged() {
  for (TSearchResultType lType : kGridTypes) vGrids[lType]->Refresh();
}

// An empty row when the type has no grid, nothing is loaded or the focus lies outside the rows:
// with 5 rows, 0 to 4 are accepted and -1 is not. A column the result lacks gives an empty text or
// false, so ordinary articles without the two marks count as not dynamic.
TLMRArticleTreeRow TLMRSearchController::FocusedArticleRow(TSearchResultType pType) const {
  const TLMRGridDataViewController* lGrid = Grid(pType);
  const TLMRGridRowStore* lRows = lGrid ? lGrid->Rows() : nullptr;
  const int lRow = lGrid ? lGrid->FocusedRow() : -1;
  if (!lRows || lRow < 0 || lRow >= lRows->RowCount()) return {};
  const auto lValue = [&](const QString& pField) {
    return lRows->HasField(pField) ? lRows->Value(lRow, pField) : QVariant();
  };
  return {lValue(QStringLiteral("PartNo")).toString(), lValue(QStringLiteral("MasterNode")).toString(),
          lValue(QStringLiteral("PartNoBase")).toString(), lValue(QStringLiteral("IsDynamic")).toBool()};
}

// Called when the selection of the article or description grid changes. Without a focused article
// the view still gets an empty number and an empty result in place of the previous ones.
void TLMRSearchController::ShowArticleTreeNodes(TSearchResultType pType) {
  if (!vView) return;
  const TLMRArticleTreeRow lRow = FocusedArticleRow(pType);
  TLMRSearchTreeResult lResult;
  // The leading "::" is needed to reach the free function, which the method of the same name would
  // otherwise hide.
  if (!lRow.PartNo.isEmpty() && vSources.TreeData)
    ::ShowArticleTreeNodes(vSources.DBBackend, vSources.TreeData, lRow, vSources.DataLanguage,
                           vSources.GUILanguage, lResult);
  vView->SetArticleTreeSection(pType, lRow.PartNo, std::move(lResult));
}

// Passes the jump on to the listener; a null info or a missing listener makes it do nothing.
void TLMRSearchController::JumpToArticle(const TLMRTreeNodeItemJumpInfo* pJumpInfo) {
  if (pJumpInfo && OnJumpToArticle) OnJumpToArticle(*pJumpInfo);
}
