// The search controller without a catalogue: quick-search targets that
// answer as told, a recording search window, and the complete search's
// worker over no tables.
#include "catalog/search/LMRSearchController.h"

#include <gtest/gtest.h>

#include <QTest>

#include "LogCapture.h"
#include "articles/XDSDataController.h"

namespace {

// Notes its ID and the key, then gives the answer fixed at construction. All targets of a fixture
// write to the same list, which makes the order across targets visible. The list is held by
// reference and must outlive the target.
class TFakeTarget : public TLMRQuickSearchInterface {
 public:
  TFakeTarget(const QString& pID, bool pFinds, QStringList& pAsked)
      : TLMRQuickSearchInterface(pID), vFinds(pFinds), vAsked(pAsked) {}
  bool Init() override { return true; }
  bool Search(const QString& pKey, const QString&) override {
    vAsked << ID() + ":" + pKey;
    return vFinds;
  }

 private:
  bool vFinds;
  QStringList& vAsked;
};

// The tree's part in the same game. Search is overridden completely, so the null pointer given to
// the base is not needed for the answer.
class TFakeTree : public TLMRQuickSearchInterfaceTree {
 public:
  TFakeTree(bool pFinds, QStringList& pAsked)
      : TLMRQuickSearchInterfaceTree(QStringLiteral("TREE"), nullptr), vFinds(pFinds), vAsked(pAsked) {}
  bool Search(const QString& pKey, const QString&) override {
    vAsked << "TREE:" + pKey;
    return vFinds;
  }

 private:
  bool vFinds;
  QStringList& vAsked;
};

// Writes one text per call, in order, so a test can compare whole sequences of window steps.
// GridRowsChanged and SetTreeResult leave no entry and therefore do not disturb checks on the
// number or the last of the calls.
class TRecordingView : public ILMRSearchResultView {
 public:
  QStringList Calls;
  // What AskYesNo replies; it says no unless a test changes it.
  bool Answer = false;
  void ShowSearchWindow() override { Calls << "show"; }
  bool HasResultlist() const override { return false; }
  void StartProgress() override { Calls << "startprogress"; }
  void StopProgress() override { Calls << "stopprogress"; }
  void ProgressStep(int pPercent) override { Calls << QStringLiteral("step %1").arg(pPercent); }
  void Start() override { Calls << "start"; }
  void Stop() override { Calls << "stop"; }
  void SetTabsSearching(bool pSearching) override { Calls << (pSearching ? "searching" : "searched"); }
  bool SetResultArea(TSearchResultType pType, const QString& pText, int pCount) override {
    Calls << QStringLiteral("area %1 '%2' %3").arg(int(pType)).arg(pText).arg(pCount);
    return false;
  }
  void GridRowsChanged(TSearchResultType) override {}
  void SetTreeResult(TLMRSearchTreeResult) override {}
  void SetArticleTreeSection(TSearchResultType pType, const QString& pPartNo, TLMRSearchTreeResult) override {
    Calls << QStringLiteral("section %1 '%2'").arg(int(pType)).arg(pPartNo);
  }
  bool AskYesNo(const QString& pText) override {
    Calls << "ask " + pText;
    return Answer;
  }
  void ShowNotice(const QString& pText) override { Calls << "notice " + pText; }
};

// The controller is the last member and so the first to be destroyed, while the view and the list
// that it and its targets refer to still exist.
struct Fixture {
  QStringList asked;
  TRecordingView view;
  bool preload = false;
  std::unique_ptr<TLMRSearchController> search;

  Fixture(bool pWebFinds, bool pGridFinds, bool pTreeFinds) {
    TLMRSearchSources s;
    // Reads the flag at each call, so a test can switch the warm-up on and off after construction.
    // The captured pointer ties the controller to this object, which must not be moved.
    s.PreloadActive = [this] { return preload; };
    search = std::make_unique<TLMRSearchController>(s, nullptr);
    search->SetView(&view);
    // The order of adding is the order of asking: the page, the grid, the tree.
    search->AddQuickSearchInterface(std::make_unique<TFakeTarget>("WEB", pWebFinds, asked));
    search->AddQuickSearchInterface(std::make_unique<TFakeTarget>("OD", pGridFinds, asked));
    search->AddQuickSearchInterface(std::make_unique<TFakeTree>(pTreeFinds, asked));
  }
  bool Run(TLMRSearchTypes pTypes, const QString& pText) {
    // The answer is known when the call returns and tells only whether a quick target found
    // something. A complete search goes on in its worker, and its results need the event loop,
    // which the wait below keeps running for up to 20 seconds.
    const bool lFound = search->StartSearch(pTypes, pText);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !search->SearchActive(); }, 20000));
    return lFound;
  }
};

const TLMRSearchTypes kBoth = SearchTypeBit(stQuickSearch) | SearchTypeBit(stCompleteSearch);

TEST(LMRSearchController, QuickTargetsAreAskedInOrderUntilOneFinds) {
  struct Case {
    const char* name;
    bool web, grid, tree;
    bool found;
    QStringList asked;
  };
  const Case kCases[] = {
      {"the page finds", true, true, true, true, {"WEB:7QX2"}},
      {"the grid finds", false, true, true, true, {"WEB:7QX2", "OD:7QX2"}},
      // The page of the node the tree went to highlights the text too.
      {"the tree finds", false, false, true, true, {"WEB:7QX2", "OD:7QX2", "TREE:7QX2", "WEB:7QX2"}},
      {"none finds", false, false, false, false, {"WEB:7QX2", "OD:7QX2", "TREE:7QX2"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.web, c.grid, c.tree);
    EXPECT_EQ(f.Run(SearchTypeBit(stQuickSearch), "7QX2"), c.found);
    // Compares the whole list, so a target asked after a hit, or asked twice, fails the test as
    // well.
    EXPECT_EQ(f.asked, c.asked);
    EXPECT_FALSE(f.view.Calls.contains("show")) << "a quick search alone never opens the window";
    // The text is remembered whether or not anything was found.
    EXPECT_EQ(f.search->LookupList().Items(), QStringList{"7QX2"});
  }
}

TEST(LMRSearchController, TheCompleteSearchRunsOnlyWhenNoTargetFound) {
  Fixture f(false, true, false);
  EXPECT_TRUE(f.Run(kBoth, "7QX2"));
  EXPECT_FALSE(f.view.Calls.contains("show"));

  Fixture g(false, false, false);
  // False although the complete search does start, since no quick target had a hit.
  EXPECT_FALSE(g.Run(kBoth, "7QX2"));
  // Window, progress and cleared tabs first; the tree nodes (no query)
  // are written; at the end the total, the progress at 100 and the stop.
  const QStringList& c = g.view.Calls;
  // The slices below are only meaningful with enough entries, so the test stops here if the search
  // broke off early.
  ASSERT_GE(c.size(), 6);
  EXPECT_EQ(c.mid(0, 3), QStringList({"show", "startprogress", "start"}));
  EXPECT_TRUE(c.contains("searching"));
  EXPECT_TRUE(c.contains(QStringLiteral("area %1 '7QX2' 0").arg(int(rtTreeNodes))));
  // Progress is reported on the way and not only by the closing 100.
  EXPECT_TRUE(c.contains("step 48"));
  EXPECT_EQ(c.mid(c.size() - 5),
            QStringList({"searched", "step 100", "stopprogress", "area 0 '' 0", "stop"}));
  EXPECT_EQ(g.search->ResultCount(), 0);
}

TEST(LMRSearchController, AnEmptyTextStartsNothing) {
  Fixture f(false, false, false);
  // The box is empty too at this point, so there is no text to search for.
  EXPECT_FALSE(f.search->StartSearch(kBoth, QString()));
  EXPECT_TRUE(f.asked.isEmpty());
  EXPECT_TRUE(f.view.Calls.isEmpty());
  // The box's text stands in for an empty argument.
  f.search->LookupList().SetText("8KV1");
  f.Run(SearchTypeBit(stQuickSearch), QString());
  // value() gives an empty string if no target was asked, so the check fails instead of reading
  // past the end.
  EXPECT_EQ(f.asked.value(0), "WEB:8KV1");
}

TEST(LMRSearchController, DuringTheWarmUpANoticeAndNothingElse) {
  Fixture f(false, false, false);
  f.preload = true;
  TLogCapture log;
  EXPECT_FALSE(f.search->StartSearch(SearchTypeBit(stCompleteSearch), "7QX2"));
  EXPECT_FALSE(f.search->SearchActive());
  // The notice is the only call, so neither the window nor the progress was touched. The check is
  // fatal because the next line reads entry 0.
  ASSERT_EQ(f.view.Calls.size(), 1);
  EXPECT_EQ(f.view.Calls[0], "notice " + TLMRSearchController::kPreloadNoticeDefault);
  EXPECT_TRUE(log.Contains("during the warm-up"));
  // After the warm-up the same request runs.
  f.preload = false;
  // Removes the notice, so that the first entry belongs to the new request.
  f.view.Calls.clear();
  f.Run(SearchTypeBit(stCompleteSearch), "7QX2");
  EXPECT_EQ(f.view.Calls.value(0), "show");
}

TEST(LMRSearchController, ASecondCompleteSearchWhileOneRunsIsNotStarted) {
  Fixture f(false, false, false);
  f.search->StartSearch(SearchTypeBit(stCompleteSearch), "7QX2");
  // No events are processed between the two starts, so the end step of the first search, which
  // comes through the event loop, has not arrived when the second is asked for.
  ASSERT_TRUE(f.search->SearchActive());
  f.search->StartSearch(SearchTypeBit(stCompleteSearch), "8KV1");
  EXPECT_EQ(f.view.Calls.count("start"), 1);
  // Lets the running search end before the fixture is taken down.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.search->SearchActive(); }, 20000));
}

TEST(LMRSearchController, ProgressSharesFollowTheSearchOrder) {
  int lLast = 0;
  for (TSearchResultType lType : kSearchResultTypeOrder) {
    // Each share must be greater than the one before it, starting above 0, so the bar does not
    // stand still or run back from type to type.
    EXPECT_GT(TLMRSearchController::ProgressPercentOf(lType), lLast) << int(lType);
    lLast = TLMRSearchController::ProgressPercentOf(lType);
  }
  // The last type stops short of 100, which is left to the end step.
  EXPECT_EQ(lLast, 96);
}

// The tree section reads the focused row; a configured article's row names
// its own number and carries its base for the node lookup.
TEST(LMRSearchController, TheFocusedRowFeedsTheTreeSection) {
  Fixture f(false, false, false);
  auto lRows = std::make_unique<TLMRGridRowStore>(nullptr, 0);
  // The last argument names the key column. The two part numbers differ, so they give two rows: 0
  // is the plain article and 1 the configured one.
  lRows->MergeRow({{"PartNo", "7QX2 214-1KG40-0XB0"}, {"MasterNode", "0010001234"}}, "PartNo");
  lRows->MergeRow(
      {{"PartNo", "7QX2 214-1KG40-0XB0-Z A01"}, {"PARTNOBASE", "7QX2 214-1KG40-0XB0"}, {"ISDYNAMIC", true}},
      "PartNo");
  TLMRGridDataViewController* lGrid = f.search->Grid(rtArticles);
  lGrid->LoadGridRows(std::move(lRows), nullptr);

  // Selecting a row is what makes the view get its section, without a further call.
  lGrid->GridSelectionChanged(1);
  const TLMRArticleTreeRow lConfigured = f.search->FocusedArticleRow(rtArticles);
  EXPECT_EQ(lConfigured.PartNo, "7QX2 214-1KG40-0XB0-Z A01");
  EXPECT_EQ(lConfigured.PartNoBase, "7QX2 214-1KG40-0XB0");
  EXPECT_TRUE(lConfigured.IsDynamic);
  EXPECT_EQ(f.view.Calls.last(), "section 1 '7QX2 214-1KG40-0XB0-Z A01'");

  lGrid->GridSelectionChanged(0);
  const TLMRArticleTreeRow lPlain = f.search->FocusedArticleRow(rtArticles);
  EXPECT_EQ(lPlain.MasterNode, "0010001234");
  // This row has no ISDYNAMIC cell, and a missing cell counts as false.
  EXPECT_FALSE(lPlain.IsDynamic);
  EXPECT_EQ(f.view.Calls.last(), "section 1 '7QX2 214-1KG40-0XB0'");

  // No focused row: an empty section.
  lGrid->GridSelectionChanged(-1);
  EXPECT_EQ(f.view.Calls.last(), "section 1 ''");
  // The other grids have no section.
  f.search->Grid(rtArticlesOld)->GridSelectionChanged(0);
  // Still the entry from before: selecting in this grid added no call at all.
  EXPECT_EQ(f.view.Calls.last(), "section 1 ''");
}

TEST(LMRSearchController, EveryResultGridHasItsMenuAndRaisesThroughTheOneEvent) {
  Fixture f(false, false, false);
  QStringList lRaised;
  // Records the action and how many parameters came with it. The grids here have no rows, so the
  // number is compared and not the values.
  f.search->SetOnMenuActionEvent([&lRaised](const QString& pAction, const QStringList& pParams) {
    lRaised << pAction + "/" + QString::number(pParams.size());
  });
  struct Case {
    TSearchResultType type;
    const char* menu;
    const char* action;
    // The spelling can differ from the action asked for: the lower-case mnupop_dgs_articleintocart
    // is raised in capitals, while GotoMasternode keeps its mixed case. The lookup ignores case,
    // but the name is not simply put in capitals.
    const char* raised;  // the action with its parameter count
  };
  const Case kCases[] = {
      {rtArticles, "ARTICLESEARCHGRID_CONTEXT", "MNUPOP_DGS_SHOWCURRENTARTICLE",
       "MNUPOP_DGS_SHOWCURRENTARTICLE/1"},
      {rtArticlesDescriptions, "ARTICLESEARCHGRID_CONTEXT", "mnupop_dgs_articleintocart",
       "MNUPOP_DGS_ARTICLEINTOCART/1"},
      {rtArticlesOld, "ARTICLESEARCHGRID_CONTEXT", "MNUPOP_DGS_GotoMasternode",
       "MNUPOP_DGS_GotoMasternode/2"},
      {rtCustomerArticles, "ARTICLESEARCHGRID_CONTEXT", "MNUPOP_DGS_ARTICLEINTOQO",
       "MNUPOP_DGS_ARTICLEINTOQO/1"},
      // Tree type, version and node of the focused document.
      {rtDocuments, "DOCUMENTSEARCHGRID_CONTEXT", "MNUPOP_DRL_GOTONODE", "MNUPOP_DRL_GOTONODE/3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.type));
    EXPECT_EQ(TLMRSearchController::ContextMenuOf(c.type), c.menu);
    lRaised.clear();
    // Called without a row, and still expected to be handled and to raise the event with its full
    // number of parameters.
    EXPECT_TRUE(f.search->Grid(c.type)->DoMenuAction(c.action, -1));
    EXPECT_EQ(lRaised, QStringList{c.raised});
  }
  EXPECT_TRUE(TLMRSearchController::ContextMenuOf(rtTreeNodes).isEmpty());
  EXPECT_TRUE(TLMRSearchController::ContextMenuOf(rtNONE).isEmpty());
}

}  // namespace
