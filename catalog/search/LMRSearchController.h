#pragma once
// The search of a catalogue window: the search box's history, the quick
// search in the window's own targets and, when none finds the text, the
// complete search over the whole catalogue in six result types. Each type
// is prepared here on the user-interface thread (conditions, query, count
// query, database path and type), run by the worker thread on connections
// of its own, and written back here into its result grid or tree and onto
// its tab of the search window, which the window's side implements.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "catalog/grid/LMRGridDataViewController.h"
#include "catalog/search/LMRQuickSearchInterface.h"
#include "catalog/search/LMRSearchDBExecuteThread.h"
#include "catalog/search/LMRSearchLookupList.h"
#include "catalog/search/LMRSearchTreeResults.h"
#include "foundation/settings/SettingsHookFunc.h"

class tDBBackend;
class tLMRViewDefinitions;
class tPartNoPMDDataLoaderTpl;
class tPartNoPMDRawData;
class tXDSAnalyzer;
class tXDSDataController;
class TLMRTreeData;

enum TLMRSearchType { stNone, stQuickSearch, stCompleteSearch };
// A set of search types as their bits.
using TLMRSearchTypes = unsigned;
constexpr TLMRSearchTypes SearchTypeBit(TLMRSearchType pType) { return 1u << pType; }

// What the search window shows of a complete search.
class ILMRSearchResultView {
 public:
  virtual ~ILMRSearchResultView() = default;
  virtual void ShowSearchWindow() = 0;
  // The result pages are visible.
  virtual bool HasResultlist() const = 0;
  // Status text, progress ring and wait cursor; and back.
  virtual void StartProgress() = 0;
  virtual void StopProgress() = 0;
  virtual void ProgressStep(int pPercent) = 0;
  // A new search begins with no page shown; after the last type the
  // no-results text shows when no page came to the front.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // The tabs' searching mark.
  virtual void SetTabsSearching(bool pSearching) = 0;
  // The tab of the type shows pCount results for pSearchText (rtNONE: the
  // total decides whether the pages show); true when the pages show.
  virtual bool SetResultArea(TSearchResultType pType, const QString& pSearchText, int pCount) = 0;
  // The grid of the type has new rows (or none).
  virtual void GridRowsChanged(TSearchResultType pType) = 0;
  virtual void SetTreeResult(TLMRSearchTreeResult pResult) = 0;
  // The nodes of the article focused in the grid of the type (articles or
  // descriptions), for the section below it; pPartNo as the row shows it.
  virtual void SetArticleTreeSection(TSearchResultType pType, const QString& pPartNo,
                                     TLMRSearchTreeResult pResult) = 0;
  // The question with Yes and No; true for Yes.
  virtual bool AskYesNo(const QString& pText) = 0;
  // A self-closing notice over the window.
  virtual void ShowNotice(const QString& pText) = 0;
};

// What the controller reads (none owned).
struct TLMRSearchSources {
  tDBBackend* DBBackend = nullptr;
  tXDSAnalyzer* XDSAnalyzer = nullptr;
  tPartNoPMDDataLoaderTpl* ArticleLoader = nullptr;
  tLMRViewDefinitions* Definitions = nullptr;
  TLMRTreeData* TreeData = nullptr;
  TGetSettingsHookFunc GetSettings;
  TSetSettingsHookFunc SetSettings;
  // A text of the interface in the current language.
  std::function<QString(const QString& pKey, const QString& pDefault)> Text;
  // The search warm-up runs.
  std::function<bool()> PreloadActive;
  // The successor of a readable number; empty when it has none.
  std::function<QString(const QString& pPartNo)> FindSuccessor;
  QString DataLanguage = QStringLiteral("DE");
  QString GUILanguage;
};

// A QObject only as the receiver of its worker's results.
class TLMRSearchController : public QObject {
 public:
  // The warm-up notice's text and how long it shows.
  static inline const QString kPreloadNoticeKey = QStringLiteral("IDSEARCH_PreloadActive");
  static inline const QString kPreloadNoticeDefault =
      QStringLiteral("Die Suche wird noch vorbereitet. Bitte versuchen Sie es in einigen Sekunden erneut.");
  static constexpr int kNoticeMilliseconds = 4000;
  // How long freeing waits for a worker before it lets it end on its own.
  static constexpr int kThreadReleaseMs = 3000;

  // pXDSController builds the row of a configured number (owned; may be none).
  TLMRSearchController(const TLMRSearchSources& pSources, std::unique_ptr<tXDSDataController> pXDSController);
  ~TLMRSearchController() override;

  void SetView(ILMRSearchResultView* pView) { vView = pView; }
  // The five grids and the four targets of the complete search; false as
  // soon as a grid cannot be initialised. The window adds its own
  // quick-search targets before.
  bool Init();
  void DeInit();

  bool AddQuickSearchInterface(std::unique_ptr<TLMRQuickSearchInterface> pSearchInterface);
  TLMRQuickSearchInterface* GetQuickSearchInterface(const QString& pID) const;

  // Empty pSearchString: the box's text. True when a quick-search target
  // found the text.
  bool StartSearch(TLMRSearchTypes pSearchTypes, const QString& pSearchString);
  void ShowLastResultList();
  bool HasResultlist() const { return vView && vView->HasResultlist(); }
  int ResultCount() const { return vResultCount; }
  bool SearchActive() const { return vSearchActive; }

  TLMRSearchLookupList& LookupList() { return vLookupList; }
  void AddTextToSearchLookuplist(const QString& pText) { vLookupList.AddTextToSearchLookuplist(pText); }
  void LoadSettings() { vLookupList.LoadSettings(vSources.GetSettings); }
  bool SaveSettings() { return vLookupList.SaveSettings(vSources.SetSettings); }

  // Empties every result and frees the per-type connections.
  void ClearResults();
  void ShownCurrencyChanged();

  // The readable number of the text and, when the successor table lists
  // it and the user agrees, the successor's number instead.
  QString CheckSuccessor(const QString& pSearchText);

  // The statements of one result type for the text: its rows and their
  // count; empty when the type has no query.
  // Hits (when set) runs first and fills the job's table of hits, which
  // Count and Grid then read.
  struct TQueries {
    TLMRGridQuery Grid;
    TLMRGridQuery Count;
    TLMRGridQuery Hits;
  };
  TQueries PrepareQueries(TSearchResultType pType, const QString& pSearchText);
  // The job of one result type for the text; none when it has no query.
  std::unique_ptr<TLMRSearchJob> PrepareJob(TSearchResultType pType, const QString& pSearchText);
  // Puts a result into its grid and tab; true when the result pages show.
  bool WriteResult(TSearchResultType pType, const QString& pSearchText, TLMRSearchResultPtr pResult);
  // The configured article's row, merged into the article result.
  bool AppendClassifiedPartNoRow(const tPartNoPMDRawData& pClassified, const tPartNoPMDRawData& pBase,
                                 TLMRGridRowStore& pRows) const;

  TLMRGridDataViewController* Grid(TSearchResultType pType) const;
  // The pop-up menu of the type's result grid; empty for a type without one.
  static QString ContextMenuOf(TSearchResultType pType);
  // The grids' actions with the values of their focused row, from all five grids.
  void SetOnMenuActionEvent(const TLMRMenuActionEvent& pEvent);
  // The focused row of the grid of the type as the tree section reads it;
  // empty without one.
  TLMRArticleTreeRow FocusedArticleRow(TSearchResultType pType) const;
  // Fills the tree section of the type for its focused article; the grids
  // of articles and descriptions call it when their focus changes.
  void ShowArticleTreeNodes(TSearchResultType pType);
  void JumpToArticle(const TLMRTreeNodeItemJumpInfo* pJumpInfo);
  std::function<bool(const TLMRTreeNodeItemJumpInfo& pJump)> OnJumpToArticle;
  // The search ended (its end step ran).
  std::function<void()> OnSearchFinished;

  // The progress of each type once written without visible results.
  static int ProgressPercentOf(TSearchResultType pType);

 private:
  struct TGridSpec;
  static const TGridSpec& SpecOf(TSearchResultType pType);
  QString Text(const QString& pKey, const QString& pDefault) const;
  // The conditions as the set of article numbers they select: one pass
  // over the article table in its stored order, then only the rows found
  // are joined and sorted (the query's order would otherwise walk the whole
  // table through its number index).
  TSQLCondition ArticleSet(const TSQLCondition& pWhere, const QString& pPrefix) const;
  // The article table of the prefix, quoted; empty when it does not resolve.
  QString ArticleTable(const QString& pPrefix) const;
  void StartCompleteSearch(const QString& pSearchText);
  void SearchStarted();
  void SearchFinished();
  int CountOf(TSearchResultType pType) const;
  std::unique_ptr<TLMRGridRowStore> MergeClassifiedRow(const QString& pSearchText,
                                                       std::unique_ptr<TLMRGridRowStore> pRows);

  TLMRSearchSources vSources;
  std::unique_ptr<tXDSDataController> vXDSController;
  ILMRSearchResultView* vView = nullptr;
  TLMRSearchLookupList vLookupList;
  std::vector<std::unique_ptr<TLMRQuickSearchInterface>> vQuickSearchInterfaces;
  std::map<QString, TLMRQuickSearchInterface*> vQuickSearchInterfacesIndex;
  std::unique_ptr<TLMRQuickSearchInterfaceGridViewEx> vPartNoSearchInterfacePartNo;
  std::unique_ptr<TLMRQuickSearchInterfaceGridView> vPartNoSearchInterfaceDescription;
  std::unique_ptr<TLMRQuickSearchInterfaceGridView> vPartNoSearchInterfaceCustPartNo;
  std::unique_ptr<TLMRQuickSearchInterfaceGridView> vPartNoSearchInterfaceOldData;
  // Grids and connections by result type (index = type).
  std::array<std::unique_ptr<TLMRGridDataViewController>, 7> vGrids;
  std::array<std::unique_ptr<tDBHandler>, 7> vDBs;
  int vTreeCount = 0;
  std::unique_ptr<TLMRSearchDBExecuteThread> vSearchThread;
  bool vSearchActive = false;
  int vResultCount = 0;
};
