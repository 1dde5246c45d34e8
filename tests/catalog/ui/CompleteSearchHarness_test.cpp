// The complete search of a composed catalogue window on a freshly generated
// demo installation: the search box with Enter, the search window's tabs
// and counts, the successor question, the warm-up and closing the window
// while the search runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "articles/TrimlibHook.h"
#include "catalog/LMRCatalog.h"
#include "catalog/search/LMRSearchController.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/DataAreaGrid.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoSearch.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraSearchTreeResult.h"
#include "catalog/ui/LMRCatalogSearch.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/files/HelpController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"
#include "foundation/ui/MenuController.h"
#include "tests/foundation/ui/WebEngineAsan.h"

namespace {

// Polls the condition while the event loop keeps running, so the queued work of the warm-up and
// the searches can finish. Returns true as soon as the condition holds and false after the limit,
// two minutes by default.
bool ProcessUntil(const std::function<bool()>& pDone, int pLimitMs = 120000) {
  return QTest::qWaitFor(pDone, pLimitMs);
}

const QString kProximity = QStringLiteral("0010103040");  // a leaf whose articles have a condition

// The demo customer as the active one.
class TDemoCustomer : public ILMRCatalogCustomers {
 public:
  QString ActiveCustomerNumber() const override { return QString::fromLatin1(kDemoCustomerNumber); }
  QString ActiveCustomerPriceGroup() const override { return QString::fromLatin1(kDemoCustomerPriceGroup); }
  // The pricing type and the project stay empty, so the customer is described by number and price
  // group alone.
  QString ActivePricingType() const override { return {}; }
  QString CurrentProjectId() const override { return {}; }
  bool RunCustomerAction(int, const QStringList&) override { return false; }
};

// The column of a definition column's tag.
int ColumnOf(TFraLMRGrid* pFrame, TLMRGridDataViewController* pView, const char* pTag) {
  // Resolves in two steps: the name gives the position in the view definition, and that position
  // is the tag the grid model maps to its own column. The two column orders may therefore differ.
  const tLMRViewDefinition& lDefinition = pView->GridController().GridDef();
  for (int i = 0; i < lDefinition.ColCount(); ++i)
    if (lDefinition.GetLMRViewColumnDefinition(i).TAG == QLatin1String(pTag))
      return pFrame->Model()->ColumnOfTag(i);
  // An unknown tag gives -1, which Cell passes on to the model without a check, so callers must
  // name a tag the definition has.
  return -1;
}

// Reads the display text, not the raw value: a price comes back formatted as the grid shows it,
// with its currency sign.
QString Cell(TFraLMRGrid* pFrame, TLMRGridDataViewController* pView, int pRow, const char* pTag) {
  const auto* lModel = pFrame->Model();
  return lModel->data(lModel->index(pRow, ColumnOf(pFrame, pView, pTag)), Qt::DisplayRole).toString();
}

// The row of the key field's value; -1 without one.
int RowOf(TLMRGridDataViewController* pView, const QString& pField, const QString& pValue) {
  TLMRGridRowStore* lRows = pView->Rows();
  if (!lRows) return -1;
  while (lRows->CanFetchMore()) lRows->FetchMore();
  // The rows arrive in portions and have all been loaded above; without that, a match in a later
  // portion would be missed. Values are compared as text, so "0" also finds a numeric 0, and the
  // first match wins.
  for (int i = 0; i < lRows->RowCount(); ++i)
    if (lRows->Value(i, pField).toString() == pValue) return i;
  return -1;
}

// Each test gets its own window and search on a root shared by the whole suite. State left on the
// root, such as a running warm-up, would reach the next test, which is why SetUp waits for it.
class CompleteSearchHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  static void SetUpTestSuite() {
    // TRIMLIB_LIBRARY is the path of the library file; absolutePath() cuts off the file name and
    // leaves its folder. It is set first so that it is in place when the root starts.
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
    StartSuiteRoot();
  }
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    // A complete search is refused while the warm-up runs, so a test that began earlier would find
    // no results.
    ASSERT_TRUE(ProcessUntil([] { return !root->PreloadController()->PreloadActive(); }));
    window = TLMRCatalogWindow::Create(root);
    ASSERT_NE(window, nullptr);
    // The search is built on the window's bare pointer and registered with the window before
    // Start, so the window must outlive it.
    search = TLMRCatalogSearch::Create(window.get());
    ASSERT_NE(search, nullptr);
    window->SetSearch(search.get());
    ASSERT_TRUE(window->Start());
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The window is null when SetUp failed before creating it, or when the test has already taken
    // everything down itself.
    if (!window) return;
    // The order mirrors SetUp: both are shut down while they still exist, the window then forgets
    // the search, and the search is freed before the window it points to.
    search->DeInit();
    window->DeInit();
    window->SetSearch(nullptr);
    search.reset();
    window.reset();
    QCoreApplication::processEvents();
  }

  TLMRSearchController* Controller() const { return search->Controller(); }
  TFraSearchResult* Frame() const { return search->SearchForm()->FraSearchResult; }
  // Goes the user's way, with Return pressed in the box's line edit, whereas SearchComplete
  // triggers the menu action directly.
  void Type(const QString& pText) {
    QComboBox* lBox = window->Form()->cxCoSearch;
    lBox->setEditText(pText);
    QTest::keyClick(lBox->lineEdit(), Qt::Key_Return);
  }
  // Also returns true at once when no search was started, so the caller's checks on the results
  // have to show that one really ran.
  bool WaitForSearch() {
    return ProcessUntil([this] { return !Controller()->SearchActive(); });
  }
  // TotalCount covers the full result, including rows not loaded yet. A type without a grid, or a
  // grid without rows, counts as 0.
  int TabCount(TSearchResultType pType) const {
    TLMRGridDataViewController* lGrid = Controller()->Grid(pType);
    return lGrid && lGrid->Rows() ? lGrid->Rows()->TotalCount() : 0;
  }
  bool TabEnabled(TSearchResultType pType) const {
    // The type is turned into its page and the page into its index, so the check does not depend
    // on tab order. A page that is not in the tab widget has index -1, which Qt reports as not
    // enabled.
    return Frame()->apcData->isTabEnabled(Frame()->apcData->indexOf(Frame()->TabOf(pType)));
  }
  void SearchComplete(const QString& pText) {
    window->Form()->cxCoSearch->setEditText(pText);
    window->Handle()->DoMenuAction("mnusearch_complete");
  }
  // The first value of the column in the first physical table of a logical one.
  static QString FirstValue(const QString& pTable, const QString& pColumn, const QString& pWhere = "1 = 1",
                            const QVariantList& pValues = {}) {
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo(pTable, 1);
    if (!lInfo.DBHandler) return QString();
    // The column and the condition become part of the SQL text, and just the values are bound. As
    // LIMIT follows the condition, pWhere may carry a sort order: "TreeType = 0 ORDER BY NodeID
    // DESC" yields the row with the highest NodeID.
    auto lDS = lInfo.DBHandler->GetForwardDataset("SELECT " + pColumn + " FROM " +
                                                      lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
                                                      " WHERE " + pWhere + " LIMIT 1",
                                                  dsSQL, pValues);
    // No dataset and no row both give an empty string, the same as an empty value.
    return lDS && !lDS->Eof() ? lDS->Value(0).toString() : QString();
  }
  // A plain count on the first physical table of a logical one.
  static int PlainCount(const QString& pTable, const QString& pWhere, const QVariantList& pValues) {
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo(pTable, 1);
    // -1 rather than 0, because no real count equals it: a comparison with an empty tab then fails
    // instead of passing as 0 = 0.
    if (!lInfo.DBHandler) return -1;
    auto lDS = lInfo.DBHandler->GetForwardDataset(
        "SELECT COUNT(*) FROM " + lInfo.DBHandler->QuotedTableName(lInfo.TableName) + " WHERE " + pWhere,
        dsSQL, pValues);
    return lDS && !lDS->Eof() ? lDS->Value(0).toInt() : -1;
  }

  // Before the window, which may still ask for it while it goes.
  TDemoCustomer customer;
  // Members are destroyed in reverse order, so even without TearDown the search goes first, then
  // the window, then the customer.
  std::unique_ptr<TLMRCatalogWindow> window;
  std::unique_ptr<TLMRCatalogSearch> search;
};

TEST_F(CompleteSearchHarnessTest, EnterRunsTheCompleteSearchAndItsTabsShowFullCounts) {
  const QString lText = QString::fromLatin1(kDemoCaseCustomerArticle);
  Type(lText);
  ASSERT_TRUE(WaitForSearch());
  EXPECT_TRUE(search->SearchForm()->isVisible());
  EXPECT_TRUE(Frame()->PagesVisible());
  // Customer articles are found by the start of their number, so the independent count uses the
  // text followed by "%".
  EXPECT_EQ(TabCount(rtCustomerArticles), PlainCount("CustData_ArticleData", "PartNo LIKE ?", {lText + "%"}));
  EXPECT_GT(TabCount(rtCustomerArticles), 0);
  EXPECT_TRUE(TabEnabled(rtCustomerArticles));
  EXPECT_EQ(Frame()->CountLabelOf(rtCustomerArticles)->text(),
            QStringLiteral("%1 Ergebnisse für %2").arg(TabCount(rtCustomerArticles)).arg(lText));
  // The first type with hits is in front; the total counts every tab.
  int lTotal = 0;
  TSearchResultType lFirst = rtNONE;
  for (TSearchResultType lType : kSearchResultTypeOrder) {
    // Tree hits are not rows of a grid, so they enter the sum as 0 and cannot become the expected
    // front tab.
    const int lCount = lType == rtTreeNodes ? 0 : TabCount(lType);
    lTotal += lCount;
    if (lCount > 0 && lFirst == rtNONE) lFirst = lType;
    // A grid's tab must be enabled exactly when it has hits. The tree's tab is compared with
    // itself, since its hits are not counted here.
    EXPECT_EQ(TabEnabled(lType), lType == rtTreeNodes ? TabEnabled(lType) : lCount > 0) << int(lType);
  }
  EXPECT_EQ(Frame()->apcData->currentWidget(), Frame()->TabOf(lFirst));
  // At least, not equal, because the controller's total may include tree hits: with 7 grid rows
  // and 2 tree hits it may be 9 against a sum of 7.
  EXPECT_GE(Controller()->ResultCount(), lTotal);
  // The searched text becomes the newest entry of the box's history, at index 0.
  EXPECT_EQ(window->Form()->cxCoSearch->itemText(0), lText);
  // Saving an image does not create missing folders, so the folder has to exist first.
  QDir().mkpath(testsupport::artefactDir());
  EXPECT_TRUE(search->SearchForm()->grab().save(testsupport::artefactDir() + "/CompleteSearch.png"));
}

TEST_F(CompleteSearchHarnessTest, TabsCountWhatTheirQueriesFindInFull) {
  // Texts taken from the data: the start of an old article's number and
  // the first word of a document.
  const QString lOld = FirstValue("OldData_ArticleData", "PartNo").left(4);
  // The first word may end the title and carry its full stop: "Motor. Text" gives "Motor." and
  // then "Motor".
  const QString lDocument = FirstValue("Tree_DocumentIndex", "Text").section(' ', 0, 0).remove('.');
  ASSERT_FALSE(lOld.isEmpty());
  ASSERT_FALSE(lDocument.isEmpty());
  struct Case {
    QString text;
    TSearchResultType type;
  };
  const Case kCases[] = {{"8KV1", rtArticles}, {lOld, rtArticlesOld}, {lDocument, rtDocuments}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.toStdString());
    window->Form()->cxCoSearch->setEditText(c.text);
    window->Handle()->DoMenuAction("mnusearch_complete");
    ASSERT_TRUE(WaitForSearch());
    TLMRGridDataViewController* lGrid = Controller()->Grid(c.type);
    ASSERT_NE(lGrid->Rows(), nullptr);
    // Read before the remaining rows are fetched, so the count announced up front is compared with
    // the number of rows that really arrive.
    const int lTotal = lGrid->Rows()->TotalCount();
    while (lGrid->Rows()->CanFetchMore()) lGrid->Rows()->FetchMore();
    // Rules out that the next comparison passes with 0 on both sides.
    EXPECT_GT(lGrid->Rows()->RowCount(), 0);
    EXPECT_EQ(lGrid->Rows()->RowCount(), lTotal);
    EXPECT_TRUE(TabEnabled(c.type));
    if (c.type == rtDocuments) {
      // Documents match anywhere in their text, hence "%" on both sides, unlike the customer
      // articles, which match from the start.
      EXPECT_EQ(lTotal, PlainCount("Tree_DocumentIndex", "Text LIKE ?", {"%" + c.text + "%"}));
    }
  }
}

TEST_F(CompleteSearchHarnessTest, ATreeResultJumpsToItsNode) {
  // A node's title, as the document index begins with it.
  const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Tree_DocumentIndex", 1);
  ASSERT_NE(lInfo.DBHandler, nullptr);
  auto lDS = lInfo.DBHandler->GetForwardDataset(
      "SELECT Text FROM " + lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
          " WHERE TreeType = 0 AND LangISO = 'DE' ORDER BY NodeID DESC LIMIT 1",
      dsSQL);
  ASSERT_TRUE(lDS && !lDS->Eof());
  // Cuts at the first full stop followed by a space: "Motor. Text. More" gives "Motor". A full
  // stop inside a number does not end the title.
  const QString lTitle = lDS->Value(0).toString().section(". ", 0, 0);
  window->Form()->cxCoSearch->setEditText(lTitle);
  window->Handle()->DoMenuAction("mnusearch_complete");
  ASSERT_TRUE(WaitForSearch());
  TFraSearchTreeResult* lTree = Frame()->FraSearchTree;
  ASSERT_FALSE(lTree->Result().Groups().empty()) << lTitle.toStdString();
  ASSERT_FALSE(lTree->Result().Groups()[0].Entries.empty());
  EXPECT_TRUE(TabEnabled(rtTreeNodes));
  const TLMRTreeNodeItemJumpInfo* lJump = lTree->Result().Groups()[0].Entries[0].JumpInfo.get();
  ASSERT_NE(lJump, nullptr);
  // Calls the handler a click on the entry would reach, with the jump info that the result still
  // owns.
  lTree->FOnTreeNodeClick(lJump);
  // Compares pointers: the current node must be the very node object the entry refers to.
  EXPECT_EQ(window->TreeController()->CurrentNode(), lJump->Node());
}

TEST_F(CompleteSearchHarnessTest, AConfiguredNumberGetsItsRowSortedIn) {
  const QString lNumber = QString::fromLatin1(kDemoCaseConfigured);
  window->Form()->cxCoSearch->setEditText(lNumber);
  window->Handle()->DoMenuAction("mnusearch_complete");
  ASSERT_TRUE(WaitForSearch());
  TLMRGridRowStore* lRows = Controller()->Grid(rtArticles)->Rows();
  ASSERT_NE(lRows, nullptr);
  while (lRows->CanFetchMore()) lRows->FetchMore();
  // -1 stands for no configured row yet. A second one would find an index here and fail the check
  // in the loop.
  int lDynamic = -1;
  for (int i = 0; i < lRows->RowCount(); ++i) {
    if (lRows->Value(i, "IsDynamic").toBool()) {
      EXPECT_EQ(lDynamic, -1) << "one configured row";
      lDynamic = i;
    }
    // Comparing each row with the one before proves the whole order, including the place of the
    // configured row. Equal numbers are allowed, and case is ignored.
    if (i > 0) {
      EXPECT_LE(lRows->Value(i - 1, "PartNo")
                    .toString()
                    .compare(lRows->Value(i, "PartNo").toString(), Qt::CaseInsensitive),
                0)
          << i;
    }
  }
  ASSERT_GE(lDynamic, 0);
  // Spaces are dropped on both sides, so "AB 12" equals "AB12". The copy is needed because
  // remove() changes the string it is called on.
  EXPECT_EQ(lRows->Value(lDynamic, "PartNo").toString().remove(' '), QString(lNumber).remove(' '));
  EXPECT_FALSE(lRows->Value(lDynamic, "PartNoBase").toString().isEmpty());
  // The configured row has to be part of the total as well, or the tab's count would be one short.
  EXPECT_EQ(TabCount(rtArticles), lRows->RowCount());
  EXPECT_TRUE(TabEnabled(rtArticles));
}

TEST_F(CompleteSearchHarnessTest, NoHitsSaysSoAndDisablesEveryTab) {
  window->Form()->cxCoSearch->setEditText("7QX2 214-1KG40-0XB0 ohne Treffer");
  window->Handle()->DoMenuAction("mnusearch_complete");
  ASSERT_TRUE(WaitForSearch());
  EXPECT_EQ(Frame()->paSearchResults->text(), "Keine Ergebnisse gefunden.");
  EXPECT_FALSE(Frame()->PagesVisible());
  EXPECT_EQ(Controller()->ResultCount(), 0);
  // Covers the tree's tab too, which the count checks of the other tests leave out.
  for (TSearchResultType lType : kSearchResultTypeOrder) EXPECT_FALSE(TabEnabled(lType)) << int(lType);
  EXPECT_FALSE(search->HasResults());
}

TEST_F(CompleteSearchHarnessTest, ASuccessorAnsweredYesIsSearchedWhileTheHistoryKeepsTheText) {
  const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Data_ArticleSuccessors", 1);
  ASSERT_NE(lInfo.DBHandler, nullptr);
  auto lDS = lInfo.DBHandler->GetForwardDataset("SELECT PartNo, PartNoSuccessor FROM " +
                                                    lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
                                                    " WHERE PartNo NOT LIKE '% %' LIMIT 1",
                                                dsSQL);
  ASSERT_TRUE(lDS && !lDS->Eof());
  const QString lOld = lDS->Value(0).toString();
  const QString lSuccessor = lDS->Value(1).toString();
  QString lAsked;
  // Has to be prepared before the search starts: the question is modal, and without someone to
  // answer it the search would wait for an answer.
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    lAsked = pBox->LaMessage->text();
    pBox->btButton1->click();
  });
  window->Form()->cxCoSearch->setEditText(lOld);
  window->Handle()->DoMenuAction("mnusearch_complete");
  ASSERT_TRUE(WaitForSearch());
  // Fails as well when no question came up, since the recorded text is then empty.
  EXPECT_TRUE(lAsked.contains(lSuccessor)) << lAsked.toStdString();
  // The count label ends with the text that was really searched, which is the successor here,
  // while the history below keeps the number typed.
  EXPECT_TRUE(Frame()->CountLabelOf(rtArticles)->text().endsWith(lSuccessor));
  EXPECT_EQ(window->Form()->cxCoSearch->itemText(0), lOld);
}

TEST_F(CompleteSearchHarnessTest, DuringTheWarmUpANoticeShowsAndNothingStarts) {
  root->PreloadController()->DoPreload();
  // DoPreload returns with the warm-up still running, and the checks up to the wait rely on that.
  ASSERT_TRUE(root->PreloadController()->PreloadActive());
  TLogCapture log;
  window->Form()->cxCoSearch->setEditText("8KV1");
  window->Handle()->DoMenuAction("mnusearch_complete");
  EXPECT_FALSE(Controller()->SearchActive());
  EXPECT_FALSE(search->SearchForm()->isVisible());
  // The notice is a child of the window's form, so it can be found there without the window
  // handing it out.
  const TFoShowAsyncTimedInfo* lNotice = window->Form()->findChild<TFoShowAsyncTimedInfo*>();
  ASSERT_NE(lNotice, nullptr);
  EXPECT_FALSE(lNotice->InfoLabel()->text().isEmpty());
  EXPECT_TRUE(log.Contains("during the warm-up"));
  // Five minutes instead of the usual two, as this wait covers a complete warm-up.
  ASSERT_TRUE(ProcessUntil([] { return !root->PreloadController()->PreloadActive(); }, 300000));
  // The box still holds the text, so the same action that was refused before now starts the
  // search.
  window->Handle()->DoMenuAction("mnusearch_complete");
  EXPECT_TRUE(Controller()->SearchActive());
  EXPECT_TRUE(search->SearchForm()->isVisible());
  ASSERT_TRUE(WaitForSearch());
}

TEST_F(CompleteSearchHarnessTest, ClosingTheCatalogueWhileTheSearchRunsEndsIt) {
  // The search must still be running at the checks below, so the text is a single digit, which
  // matches widely.
  window->Form()->cxCoSearch->setEditText("8");
  window->Handle()->DoMenuAction("mnusearch_complete");
  EXPECT_TRUE(Controller()->SearchActive());
  // Closing the search window leaves the search running.
  search->SearchForm()->btClose->click();
  EXPECT_FALSE(search->SearchForm()->isVisible());
  EXPECT_TRUE(Controller()->SearchActive());
  // The same steps as in TearDown, but with the search still active. TearDown then finds no window
  // and returns at once.
  search->DeInit();
  window->DeInit();
  window->SetSearch(nullptr);
  search.reset();
  window.reset();
  QCoreApplication::processEvents();
  // Getting here is the result: a shutdown that waited for the search forever would never reach
  // this line.
  SUCCEED() << "freed without hanging";
}

TEST_F(CompleteSearchHarnessTest, ResultGridsPriceAsTheDataAreaForTheSameCustomer) {
  window->SetCustomers(&customer);
  TLMRTreeNodeItem* lLeaf = window->TreeController()->FindNode(TLMRTreeKey::Create(0, 1.0f, kProximity));
  ASSERT_NE(lLeaf, nullptr);
  ASSERT_TRUE(window->GotoNode(lLeaf));
  window->DataAreaController()->SetCurrentTab(0);
  QCoreApplication::processEvents();
  TDataAreaGrid* lArea = window->Grid(0);
  ASSERT_NE(lArea->View()->Rows(), nullptr);
  ASSERT_GT(lArea->View()->Rows()->RowCount(), 0);
  // Taken from row 0, which is why the expected prices below are read from row 0 of the data area.
  const QString lPartNo = lArea->View()->Rows()->Value(0, "PartNo").toString();

  SearchComplete(lPartNo);
  ASSERT_TRUE(WaitForSearch());
  TFraLMRGrid* lFrame = Frame()->GridFrame(rtArticles);
  TLMRGridDataViewController* lView = Controller()->Grid(rtArticles);
  // The search may list other numbers as well, so the row is looked up by the exact number.
  const int lRow = RowOf(lView, "PartNo", lPartNo);
  ASSERT_GE(lRow, 0) << lPartNo.toStdString();
  const QString lSign = lArea->View()->CalcEnv().ShownCurrencySign;
  for (const char* lTag : {"listprice", "customerprice"}) {
    SCOPED_TRACE(lTag);
    const QString lExpected = Cell(lArea->Frame(), lArea->View(), 0, lTag);
    // Makes sure a real price is shown; otherwise two empty cells would count as equal.
    EXPECT_TRUE(lExpected.contains(lSign)) << lExpected.toStdString();
    EXPECT_EQ(Cell(lFrame, lView, lRow, lTag), lExpected);
  }

  // Another customer (here none) prices the shown results anew, as the
  // program tells the search when the active customer changes.
  const QString lWithCondition = Cell(lFrame, lView, lRow, "customerprice");
  // The order matters: the customer goes first, then the prices calculated for him leave the
  // cache, and then the window and the search are told. If they were told earlier, they could show
  // the old prices again.
  window->SetCustomers(nullptr);
  root->PartNoPMDDataLoaderLMR()->ClearCalculatedDataFromCache();
  window->ConditionsChanged();
  search->ShownCurrencyChanged();
  // The node's articles have a condition for the demo customer, so his price must differ from the
  // one without a customer.
  EXPECT_NE(Cell(lFrame, lView, lRow, "customerprice"), lWithCondition);
  EXPECT_EQ(Cell(lFrame, lView, lRow, "customerprice"),
            Cell(lArea->Frame(), lArea->View(), 0, "customerprice"));
}

TEST_F(CompleteSearchHarnessTest, EachResultGridHasItsContextMenu) {
  struct Case {
    TSearchResultType type;
    const char* defaultEntry;
  };
  const Case kCases[] = {{rtArticles, "MNUPOP_DGS_SHOWCURRENTARTICLE"},
                         {rtArticlesDescriptions, "MNUPOP_DGS_SHOWCURRENTARTICLE"},
                         {rtArticlesOld, "MNUPOP_DGS_SHOWCURRENTARTICLE"},
                         {rtCustomerArticles, "MNUPOP_DGS_SHOWCURRENTARTICLE"},
                         {rtDocuments, "MNUPOP_DRL_GOTONODE"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.type));
    TLMRMenuController* lMenus = search->GridMenus(c.type);
    ASSERT_NE(lMenus, nullptr);
    EXPECT_EQ(lMenus->GetLMRMenuEntryKeyCount(c.defaultEntry), 1);
    // The document grid's menu has nothing of articles.
    EXPECT_EQ(lMenus->GetLMRMenuEntryKeyCount("MNUPOP_DGS_GotoMasternode"), c.type == rtDocuments ? 0 : 1);
    // With this policy the grid signals the request for a menu instead of handling it itself,
    // which lets the search show its own.
    EXPECT_EQ(Frame()->GridFrame(c.type)->vcxGrid->contextMenuPolicy(), Qt::CustomContextMenu);
  }
  // The tree's results are not a grid, so there is no grid menu for them.
  EXPECT_EQ(search->GridMenus(rtTreeNodes), nullptr);
}

TEST_F(CompleteSearchHarnessTest, TheArticleMenuGoesToTheMasterNodeOfTheFocusedRow) {
  // The master node is shown already: going there again keeps its articles.
  ASSERT_TRUE(window->GotoNode(window->TreeController()->FindNode(TLMRTreeKey::Create(0, 1.0f, kProximity))));
  window->DataAreaController()->SetCurrentTab(0);
  ASSERT_GT(window->Grid(0)->Frame()->Model()->rowCount(), 0);
  const QString lPartNo = FirstValue("Data_ArticleData", "PartNo", "MasterNode = ?", {kProximity});
  ASSERT_FALSE(lPartNo.isEmpty());
  SearchComplete(lPartNo);
  ASSERT_TRUE(WaitForSearch());
  TFraLMRGrid* lFrame = Frame()->GridFrame(rtArticles);
  const int lRow = RowOf(Controller()->Grid(rtArticles), "PartNo", lPartNo);
  ASSERT_GE(lRow, 0);
  // The menu entry works on the focused row, so the focus has to be set before the entry is
  // checked and triggered.
  lFrame->vcxGrid->setCurrentIndex(lFrame->Model()->index(lRow, 0));
  TLMRMenuController* lMenus = search->GridMenus(rtArticles);
  EXPECT_TRUE(lMenus->GetMenueEnabled("MNUPOP_DGS_GotoMasternode"));
  // The menu entry hands out its object under a general type; the cast gives null if it is not an
  // action.
  auto* lEntry =
      qobject_cast<QAction*>(lMenus->GetLMRMenuEntryFromFromKey("MNUPOP_DGS_GotoMasternode", 0)->MenuObj());
  ASSERT_NE(lEntry, nullptr);
  lEntry->trigger();
  QCoreApplication::processEvents();
  const TLMRTreeNodeItem* lNode = window->TreeController()->CurrentNode();
  ASSERT_NE(lNode, nullptr);
  EXPECT_EQ(lNode->Key().NodeID, kProximity);
  ASSERT_NE(window->GetCurrentDataViewController(), nullptr);
  // Reaching the node is not enough: the article chosen in the results must also be the focused
  // row there.
  EXPECT_EQ(window->GetCurrentDataViewController()->FocusedValue("PartNo"), lPartNo);
}

TEST_F(CompleteSearchHarnessTest, DoubleClickOnADocumentShowsItsNode) {
  // The start of one node's document: few rows, in view without scrolling.
  SearchComplete(FirstValue("Tree_DocumentIndex", "Text", "TreeType = 0 ORDER BY NodeID DESC").left(40));
  ASSERT_TRUE(WaitForSearch());
  TLMRGridDataViewController* lView = Controller()->Grid(rtDocuments);
  // A document of the product tree the window shows.
  const int lRow = RowOf(lView, "TreeType", "0");
  ASSERT_GE(lRow, 0);
  // Kept now, as the double click moves the window to another node.
  const QString lNodeID = lView->Rows()->Value(lRow, "NodeID").toString();
  // The tab must be in front and laid out, or the cell would have no usable position to click on.
  Frame()->apcData->setCurrentWidget(Frame()->TabOf(rtDocuments));
  QCoreApplication::processEvents();
  TFraLMRGrid* lFrame = Frame()->GridFrame(rtDocuments);
  // A hidden column has no area to click, so the first visible one is taken: with columns 0 and 1
  // hidden it is 2.
  int lColumn = 0;
  while (lFrame->vcxGrid->isColumnHidden(lColumn)) ++lColumn;
  const QModelIndex lCell = lFrame->Model()->index(lRow, lColumn);
  lFrame->vcxGrid->setCurrentIndex(lCell);
  // visualRect() counts in coordinates of the viewport, which is why the clicks go to the viewport
  // and not to the grid.
  const QPoint lAt = lFrame->vcxGrid->visualRect(lCell).center();
  // Qt's item views accept a double click just on the cell pressed before, so a plain click goes
  // first.
  QTest::mouseClick(lFrame->vcxGrid->viewport(), Qt::LeftButton, {}, lAt);
  QTest::mouseDClick(lFrame->vcxGrid->viewport(), Qt::LeftButton, {}, lAt);
  QCoreApplication::processEvents();
  const TLMRTreeNodeItem* lNode = window->TreeController()->CurrentNode();
  ASSERT_NE(lNode, nullptr);
  EXPECT_EQ(lNode->Key().NodeID, lNodeID);
  // The jump also has to bring the data area to the tab with index 2, not just select the node.
  EXPECT_EQ(window->DataAreaController()->GetCurrentTab(), 2);
}

TEST_F(CompleteSearchHarnessTest, TheHelpButtonOpensTheSearchTopic) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  // The neighbouring topic lies beside it and is not taken.
  const QString lHelp = lDir.path() + "/Help/";
  for (const char* lPage : {"Inhalt.html", "3002.html", "3003.html"})
    ASSERT_TRUE(testsupport::writeFile(lHelp + QLatin1String(lPage), "<html></html>"));
  // The help file and the opener are static and shared by the whole program, so both are put back
  // before the result is checked.
  const QString lBefore = tHelpController::HelpFile();
  tHelpController::SetHelpFile(lHelp + "Inhalt.html");
  QStringList lOpened;
  // Takes the place of the real opener: the address is recorded and reported as opened, and no
  // browser starts.
  tHelpController::SetOpenURL([&lOpened](const QUrl& pURL) {
    lOpened << pURL.toLocalFile();
    return true;
  });
  search->SearchForm()->btHelp->click();
  // The opener holds a reference to the local list, so it has to go before the list does.
  tHelpController::SetOpenURL(nullptr);
  tHelpController::SetHelpFile(lBefore);
  EXPECT_EQ(lOpened, QStringList{lHelp + "3002.html"});
}

TEST(FoSearchTest, TheTabsFollowTheCatalogueTables) {
  struct Case {
    bool customer;
    bool old;
    int tabs;
  };
  // Four tabs are there in each case, and each customer or old table adds one: 4, 4 + 1 = 5, 4 + 1
  // + 1 = 6.
  for (const Case& c : {Case{false, false, 4}, Case{true, false, 5}, Case{true, true, 6}}) {
    TFoSearch lForm;
    ASSERT_TRUE(lForm.Init({}, c.customer, c.old));
    QTabWidget* lTabs = lForm.FraSearchResult->apcData;
    int lVisible = 0;
    // count() includes hidden tabs, so the visible ones are added up one by one.
    for (int i = 0; i < lTabs->count(); ++i) lVisible += lTabs->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(lVisible, c.tabs);
    EXPECT_EQ(lForm.FraSearchResult->ResultTypeOK(rtCustomerArticles), c.customer);
    EXPECT_EQ(lForm.FraSearchResult->ResultTypeOK(rtArticlesOld), c.old);
    EXPECT_FALSE(lForm.FraSearchResult->ResultTypeOK(TSearchResultType(8)));
    EXPECT_EQ(lForm.windowTitle(), "gefunden in");
  }
}

TEST(FoSearchTest, TheFirstTypeWithHitsComesToTheFront) {
  TFoSearch lForm;
  ASSERT_TRUE(lForm.Init({}, true, true));
  TFraSearchResult* f = lForm.FraSearchResult;
  f->Start();
  // No hits return false and leave the tab disabled, yet its label still shows the count of 0.
  EXPECT_FALSE(f->SetResultArea(rtArticles, "x", 0));
  EXPECT_TRUE(f->SetResultArea(rtArticlesDescriptions, "x", 3));
  // More hits do not win: the 9 documents come after the 3 descriptions, which stay in front.
  EXPECT_TRUE(f->SetResultArea(rtDocuments, "x", 9));
  EXPECT_EQ(f->apcData->currentWidget(), f->TabOf(rtArticlesDescriptions));
  EXPECT_FALSE(f->apcData->isTabEnabled(f->apcData->indexOf(f->TabOf(rtArticles))));
  EXPECT_EQ(f->CountLabelOf(rtArticles)->text(), "0 Ergebnisse für x");
  // rtNONE reports the total instead of a single tab, here 0 + 3 + 9 = 12.
  EXPECT_TRUE(f->SetResultArea(rtNONE, QString(), 12));
  EXPECT_EQ(f->ResultCount(), 12);
  f->Stop();
  EXPECT_NE(f->paSearchResults->text(), "Keine Ergebnisse gefunden.");
  // A second run with a total of 0 shows the other side: Stop writes the message for no results
  // just when nothing was found.
  f->Start();
  EXPECT_FALSE(f->SetResultArea(rtNONE, QString(), 0));
  f->Stop();
  EXPECT_EQ(f->paSearchResults->text(), "Keine Ergebnisse gefunden.");
}

}  // namespace

TEST_F(CompleteSearchHarnessTest, WarmUpAndEverySearchKindLogNoDatabaseError) {
  // The customer tables lack columns of the catalogue's (EAN, synonyms,
  // short texts): they are left out of the queries, which is no error.
  TLogCapture lLog;
  // The log is captured from before the warm-up, so its queries are checked along with those of
  // the searches.
  root->PreloadController()->DoPreload();
  ASSERT_TRUE(ProcessUntil([] { return !root->PreloadController()->PreloadActive(); }));
  // Covers a customer's article number, a word with an umlaut, a plain article number and a
  // pattern with an asterisk.
  for (const QString& lText : {QString::fromLatin1(kDemoCaseCustomerArticle), QStringLiteral("Schütze"),
                               QString::fromLatin1(kDemoCasePlain), QStringLiteral("8KV1*")}) {
    SCOPED_TRACE(lText.toStdString());
    Type(lText);  // quick search, then the complete one
    ASSERT_TRUE(WaitForSearch());
    SearchComplete(lText);
    ASSERT_TRUE(WaitForSearch());
  }
  // Shows that the capture works and the warm-up came to its end; an empty list of errors would
  // otherwise prove nothing.
  ASSERT_TRUE(lLog.HasStart("Search preload finished"));
  QStringList lErrors;
  // The words are matched with their case, so a line with "error" in lower case alone is not
  // collected.
  for (const QString& lLine : lLog.Lines())
    if (lLine.contains(QLatin1String("Error")) || lLine.contains(QLatin1String("ERROR")) ||
        lLine.contains(QLatin1String("no such")))
      lErrors << lLine;
  EXPECT_TRUE(lErrors.isEmpty()) << lErrors.join('\n').toStdString();
}
