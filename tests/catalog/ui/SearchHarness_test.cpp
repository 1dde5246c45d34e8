// The quick-search targets, the search conditions and the tree results on
// a freshly generated demo installation: the article grid frame, the tree
// frame and a web view as the catalogue window holds them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "articles/TrimlibHook.h"
#include "catalog/grid/LMRGridDataViewController.h"
#include "catalog/search/LMRQuickSearchInterface.h"
#include "catalog/search/LMRSearchTreeResults.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraLMRTree.h"
#include "catalog/ui/FraSearchTreeResult.h"
#include "catalog/ui/LMRQuickSearchInterfaceWebBrowser.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoContent.h"
#include "foundation/db/DBBackend.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/SettingsController.h"
#include "tests/foundation/ui/WebEngineAsan.h"
#include "tests/foundation/ui/WebWait.h"

namespace {

const QString kContactors = QStringLiteral("0010101010");  // the contactor leaf
const QString kRoot = QString::fromLatin1(kDemoProductRoot);

// The helpers read the demo database with their own SQL or build fresh objects on the shared root,
// so most expected values come from the data and not from the search code under test. The root
// serves the whole suite, while views, frames and targets are made anew in each test.
class SearchHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  // TRIMLIB_LIBRARY is the path of a file; absolutePath() cuts the file name off and leaves its
  // folder. The folder is set before the root starts, so that it is known to whatever the start
  // does.
  static void SetUpTestSuite() {
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
    StartSuiteRoot();
  }
  // A fatal failure here keeps gtest from running the test body, which is why the tests use root
  // without checking it again.
  void SetUp() override { ASSERT_NE(root, nullptr); }

  static TLMRSearchConditionSources Sources() {
    return {root->DBBackend(), root->XDSAnalyzer(), root->XDSArticleLoader()};
  }
  // Type 0 and version 1.0 appear again in the SQL of NodeArticles and in the key OrderPage
  // builds. The three must change together, or the expected articles would come from another tree.
  static TLMRTreeType* Products() { return root->LMRTreeData()->GetTreeType(0, 1.0f); }
  // The view comes without loaded rows. That is enough for Found, which only lets it build a
  // query; a test that shows rows must also call Init and LoadGridData.
  static std::unique_ptr<TLMRGridDataViewController> ArticleView() {
    auto lView = std::make_unique<TLMRGridDataViewController>(
        std::make_unique<TLMRGridQueryBuilder>(root->DBBackend()), root->LMRGridDefinitions());
    lView->SetDataLanguage(root->CurrentDataLanguage());
    return lView;
  }
  // The article numbers an article query with the condition finds, in order.
  static QStringList Found(TLMRGridDataViewController& pView, const TSQLCondition& pWhere) {
    // The condition is the only restriction passed in. The texts and customer numbers are
    // requested along with it because the search fields of the tests include columns of both.
    const TLMRGridQuery lQuery = pView.GetSQLForPartNoGrid(nullptr, nullptr, pWhere, srtSearch,
                                                           {tsaArticleTexts, tsaArticleCustomerNumber});
    EXPECT_FALSE(lQuery.IsEmpty());
    QStringList lFound;
    auto lDS = lQuery.DB->GetForwardDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
    // ASSERT cannot be used in a function that returns a value, so a missing dataset is only
    // recorded here and the loop and the last check guard against null themselves.
    EXPECT_TRUE(lDS) << lQuery.SQL.Text.toStdString();
    for (; lDS && !lDS->Eof(); lDS->Next())
      lFound << lDS->AsString(QStringLiteral("PartNo")).value_or(QString());
    EXPECT_FALSE(lDS && lDS->Failed());
    // One article can come back in several rows once texts and customer numbers are joined in. The
    // first occurrence stays, so the order of the query is kept.
    lFound.removeDuplicates();
    return lFound;
  }
  // The numbers of a leaf's order page that begin with the prefix, ordered.
  static QStringList NodeArticles(const QString& pNodeID, const QString& pPrefix) {
    // The lookup gives both the handler and the real name of the table for this version, and the
    // query must use the two together. The prefix goes into a LIKE pattern unescaped, so it must
    // not contain "%" or "_". An empty prefix asks for the whole page.
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Tree_ArticleReference", 1);
    auto lDS = lInfo.DBHandler->GetForwardDataset("SELECT DISTINCT PartNo FROM " +
                                                      lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
                                                      " WHERE TreeType = 0 AND Version = 1.0 AND NodeID = ? "
                                                      "AND DataPage = 'F' AND PartNo LIKE ? || '%' "
                                                      "ORDER BY PartNo",
                                                  dsSQL, {pNodeID, pPrefix});
    QStringList lNumbers;
    for (; lDS && !lDS->Eof(); lDS->Next()) lNumbers << lDS->AsString(0).value_or(QString());
    return lNumbers;
  }
  // Returns a plain pointer to a page reached through the node data, so the item is stored in
  // nodeData first. The result is null if the node has no data or no page with order data; callers
  // have to check it.
  tLMRNodeDataPageItem* OrderPage(const QString& pNodeID) {
    nodeData.push_back(root->LMRNodeDataController()->GetNodeData(TLMRTreeKey::Create(0, 1.0f, pNodeID)));
    if (!nodeData.back()) return nullptr;
    for (int i = 0; i < nodeData.back()->PageCount(); ++i) {
      tLMRNodeDataPageItem* lPage = nodeData.back()->GetPageByIndex(i);
      // The page is recognised by its content type and not by its position, so a different page
      // order in the demo data does no harm.
      if (lPage->Definition()->ContentType() == tLMRNodeDataPageDefinitionItem::kContentTypeOrderData)
        return lPage;
    }
    return nullptr;
  }

  // Keeps the node data alive until the fixture is destroyed, which is after the locals of the
  // test body are gone. Pages from OrderPage therefore outlast the views that were loaded with
  // them.
  std::vector<tLMRNodeDataItemPtr> nodeData;
};

// Each key is turned into a condition, checked for its form and then run against the database. The
// fields deliberately include a table and a column that do not exist, which must drop out without
// damaging the rest.
TEST_F(SearchHarnessTest, SearchConditionsOfASearchText) {
  auto lView = ArticleView();
  // Init fails without a grid, yet the conditions can still be built, since they need only the
  // sources.
  TLMRQuickSearchInterfaceGridViewEx lTarget("A1", nullptr, Sources());
  EXPECT_FALSE(lTarget.Init()) << "no grid";
  // The third argument says whether the table name takes the prefix given to GetSearchSQLWhere. It
  // is false for the customer numbers alone, and the "NoData_" case below depends on that.
  lTarget.AddSearchfield("ArticleData", "PartNo", true, 226);
  lTarget.AddSearchfield("ArticleData", "EAN", true, 18);
  lTarget.AddSearchfield("CustomerPartNo", "CustPartNo", false, 18);
  lTarget.AddSearchfield("MissingTable", "PartNo", true, 98);
  lTarget.AddSearchfield("ArticleData", "PartNoSynonym1", true, 18);
  lTarget.AddSearchfield("ArticleTexts", "DescriptionSearch", true, 20);
  lTarget.AddSearchfield("ArticleData", "NoSuchColumn", true, 18);

  const QString lPlain = QString::fromLatin1(kDemoCasePlain);
  const QString lContactor = NodeArticles(kContactors, QString()).value(0);
  // Without a hyphen in the number, the case that removes the hyphens would search the number
  // unchanged and prove nothing.
  ASSERT_TRUE(lContactor.contains('-'));
  struct Case {
    QString key;
    QString prefix;
    QStringList mustFind;     // among the rows found
    QStringList mustNotFind;  // not among them
    QVariantList values;      // the bound values; empty: not checked
  };
  const Case kCases[] = {
      // A plain text: the description and the number as typed, upper-cased.
      {"prüfklemme", "Data_", {lPlain}, {QString::fromLatin1(kDemoCaseVariant)}, {}},
      // "*" is the wildcard of the database.
      {"8KV1*0AA00", "Data_", {lPlain}, {QString::fromLatin1(kDemoCaseVariant)}, {}},
      {"kv-pk4*", "Data_", {lPlain}, {}, {}},
      // An order number typed without hyphens is searched in its readable form.
      {lContactor.toLower().remove('-'), "Data_", {lContactor}, {lPlain}, {}},
      // A configured number finds its base number.
      {QString::fromLatin1(kDemoCaseConfigured),
       "Data_",
       {QString::fromLatin1(kDemoCaseOptionBase)},
       {lPlain},
       {}},
      // Tables of a prefix the release lacks give no condition; the
      // customer numbers, which have no prefix, still do.
      {"prüfklemme", "NoData_", {}, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key.toStdString() + " " + c.prefix.toStdString());
    const TSQLCondition lWhere = lTarget.GetSearchSQLWhere(c.key, c.prefix);
    // A field that yields no condition must take its OR with it. The three patterns are what an
    // empty operand would leave at the start, at the end and in the middle of the chain.
    EXPECT_FALSE(lWhere.Text.contains("( OR") || lWhere.Text.contains("OR )") ||
                 lWhere.Text.contains("OR  OR"))
        << lWhere.Text.toStdString();
    // Values are bound by position, so one too many or too few would shift all that follow to the
    // wrong field.
    EXPECT_EQ(lWhere.Text.count('?'), lWhere.Values.size()) << "every value bound";
    // Only the customer number field is left here, so there is a single value, "prüfklemme%", and
    // nothing to join with OR. No articles are looked up for this case.
    if (c.prefix != "Data_") {
      EXPECT_EQ(lWhere.Values, QVariantList{c.key + "%"}) << lWhere.Text.toStdString();
      EXPECT_FALSE(lWhere.Text.contains(" OR "));
      continue;
    }
    ASSERT_FALSE(lWhere.IsEmpty());
    // The outer brackets hold the OR chain together when a query joins it to other conditions with
    // AND, which binds more tightly.
    EXPECT_TRUE(lWhere.Text.startsWith('(') && lWhere.Text.endsWith(')'));
    // Compared without regard to case, because a key may be bound in upper case and would
    // otherwise slip past this check.
    EXPECT_FALSE(lWhere.Text.contains(c.key, Qt::CaseInsensitive)) << "no value in the text";
    const QStringList lFound = Found(*lView, lWhere);
    for (const QString& lNumber : c.mustFind) EXPECT_TRUE(lFound.contains(lNumber)) << lNumber.toStdString();
    for (const QString& lNumber : c.mustNotFind)
      EXPECT_FALSE(lFound.contains(lNumber)) << lNumber.toStdString();
  }
}

// With a single field, all the values belong to the part number and their order can be checked. In
// the first value the space after "Z" and the "+" disappear, so "-z a01+b02" ends as "-ZA01B02%";
// the third value keeps both characters.
TEST_F(SearchHarnessTest, TheBoundValuesOfANumberWithZOptions) {
  TLMRQuickSearchInterfaceGridViewEx lTarget("A1", nullptr, Sources());
  lTarget.AddSearchfield("ArticleData", "PartNo", true, 226);
  // The readable number followed by its options without "+", the base
  // number, and the text as typed, upper-cased.
  const TSQLCondition lZ = lTarget.GetSearchSQLWhere("8kv5212-0ab00-0ba0-z a01+b02", "Data_");
  ASSERT_EQ(lZ.Values.size(), 3) << lZ.Text.toStdString();
  EXPECT_EQ(lZ.Values[0].toString(), "8KV5212-0AB00-0BA0-ZA01B02%");
  EXPECT_EQ(lZ.Values[1].toString(), QString::fromLatin1(kDemoCaseOptionBase) + "%");
  EXPECT_EQ(lZ.Values[2].toString(), "8KV5212-0AB00-0BA0-Z A01+B02%");
  // Without a base number the field searches the text as typed.
  const TSQLCondition lText = lTarget.GetSearchSQLWhere("Klemme", "Data_");
  // The text keeps its capital and small letters, unlike the number above. Only the first value is
  // checked.
  ASSERT_FALSE(lText.Values.isEmpty());
  EXPECT_EQ(lText.Values[0].toString(), "Klemme%");
}

// The argument is both input and output. When the answer is true the text is replaced by the
// normal spelling, so "8kv5 212 0ab00 0ba0" becomes the configured number; when it is false the
// text must come back untouched, the empty one included.
TEST_F(SearchHarnessTest, OnlyAConfiguredNumberIsClassified) {
  TLMRQuickSearchInterfaceGridViewEx lTarget("A1", nullptr, Sources());
  struct Case {
    QString text;
    bool classified;
    QString after;
  };
  const Case kCases[] = {
      {QString::fromLatin1(kDemoCaseConfigured), true, QString::fromLatin1(kDemoCaseConfigured)},
      {"8kv5 212 0ab00 0ba0", true, QString::fromLatin1(kDemoCaseConfigured)},
      // Articles of the base data never are, the base itself neither.
      {QString::fromLatin1(kDemoCasePlain), false, QString::fromLatin1(kDemoCasePlain)},
      {QString::fromLatin1(kDemoCaseBase), false, QString::fromLatin1(kDemoCaseBase)},
      {QString::fromLatin1(kDemoCaseOptionBase), false, QString::fromLatin1(kDemoCaseOptionBase)},
      {"Prüfklemme", false, "Prüfklemme"},
      {"", false, ""},
  };
  for (const Case& c : kCases) {
    // A copy, because the call may rewrite its argument and the case is constant.
    QString lText = c.text;
    EXPECT_EQ(lTarget.IsClassifiedPartNo(lText), c.classified) << c.text.toStdString();
    EXPECT_EQ(lText, c.after);
  }
}

// The target looks the articles up in the database and moves the grid only through OnGotoData. The
// test compares the rows focused by repeated searches with the node's articles in order.
TEST_F(SearchHarnessTest, TheGridTargetStepsThroughTheMatchesOfTheNode) {
  auto lView = ArticleView();
  ASSERT_TRUE(lView->Init(root->SettingsController()->GetValue("Catalog/GridDef", "Default"), false));
  TFraLMRGrid lFrame;
  lFrame.resize(900, 500);
  lFrame.Init(lView.get(), root->LStringHook());
  lFrame.LoadDBGridView(true);
  tLMRNodeDataPageItem* lPage = OrderPage(kContactors);
  ASSERT_NE(lPage, nullptr);
  ASSERT_TRUE(lView->LoadGridData(Products(), lPage));
  // The frame is told separately that the rows have changed, here after loading and again below
  // after closing.
  lFrame.RowsChanged();

  TLMRQuickSearchInterfaceGridView lTarget("OD", lView.get(), Sources());
  ASSERT_TRUE(lTarget.Init());
  lTarget.AddArticleGridFields();
  // This callback is the only link between target and frame. It holds a reference to lFrame, which
  // is declared before lTarget and so outlives it.
  lTarget.OnGotoData = [&](const QString& pKey) { return lFrame.GotoData(pKey); };
  ASSERT_TRUE(lTarget.GetActive());

  const QStringList lAll = NodeArticles(kContactors, QString());
  ASSERT_GT(lAll.size(), 3);
  // A prefix that more than one but not every article of the node has.
  QString lPrefix;
  QStringList lMatches;
  // Neighbours in the sorted list share the longest beginnings, so each number is shortened until
  // the one before it starts with the same text: "ABC-15" after "ABC-12" gives "ABC-1". The inner
  // loop ends at the empty text at the latest. A prefix counts only with at least five characters,
  // two or more matches, and fewer matches than the node has articles.
  for (int i = 1; i < lAll.size() && lPrefix.isEmpty(); ++i) {
    QString lCommon = lAll[i];
    while (!lAll[i - 1].startsWith(lCommon)) lCommon.chop(1);
    const QStringList lWith = NodeArticles(kContactors, lCommon);
    if (lCommon.size() > 4 && lWith.size() >= 2 && lWith.size() < lAll.size()) {
      lPrefix = lCommon;
      lMatches = lWith;
    }
  }
  ASSERT_FALSE(lPrefix.isEmpty());
  // With no current row, the first search has to land on the first match instead of continuing
  // from a row selected earlier.
  lFrame.vcxGrid->setCurrentIndex(QModelIndex());

  // The capture begins after loading, so the counts below cover only the searches of this test.
  TLogCapture lLog;
  QStringList lVisited;
  // Two rounds more than there are matches: with three matches the rows visited are 1, 2, 3, 3, 3.
  // Search still returns true once the last match is reached.
  for (int i = 0; i < lMatches.size() + 2; ++i) {
    ASSERT_TRUE(lTarget.Search(lPrefix, "DE")) << i;
    const int lRow = lFrame.FocusedRow();
    ASSERT_GE(lRow, 0);
    lVisited << lView->Rows()->Value(lRow, "PartNo").toString();
  }
  QStringList lExpected = lMatches;
  lExpected << lMatches.last() << lMatches.last();  // stays on the last
  EXPECT_EQ(lVisited, lExpected);
  EXPECT_EQ(lLog.Count("Quicksearch Articles: "), 1) << "the same query is opened once";
  EXPECT_FALSE(lTarget.Search("kein Artikel heißt so", "DE"));
  // A new key opens a second query even though it finds nothing.
  EXPECT_EQ(lLog.Count("Quicksearch Articles: "), 2);

  // Without rows the target is not active.
  lView->CloseGridData();
  lFrame.RowsChanged();
  EXPECT_FALSE(lTarget.GetActive());
  // The same prefix was found a moment ago, so the refusal comes from the closed grid and not from
  // the key.
  EXPECT_FALSE(lTarget.Search(lPrefix, "DE"));
  lFrame.DeInit();
}

// Repeated searches must walk through the matching nodes in the order of NodesLinearList, and
// controller and frame must agree on the current node after each step.
TEST_F(SearchHarnessTest, TheTreeTargetMakesTheNextMatchingNodeCurrent) {
  TLMRTreeDataController lController(root->LMRTreeData());
  TfraLMRTree lFrame;
  ASSERT_TRUE(lFrame.Init(true, true, true, false, root->CurrentDataLanguage()));
  // The frame is registered before the containers are filled, since filling reaches only those the
  // controller knows.
  ASSERT_TRUE(lController.AddTreeContainer(&lFrame));
  ASSERT_TRUE(lController.FillTreeContainers());
  lFrame.resize(300, 500);
  lFrame.show();
  TLMRTreeNodeItem* lStart = Products()->RootNode();
  lController.SetCurrentNode(lStart);

  // The first word of a node's text that others share.
  const QString lLang = root->CurrentDataLanguage();
  const auto& lNodes = Products()->NodesLinearList();
  QString lKey;
  // The count includes the node itself, so two means that one other node begins with the same
  // word. The key is put in lower case to make the search prove that it ignores case.
  for (TLMRTreeNodeItem* lNode : lNodes) {
    const QString lWord = lNode->GetText(lLang).section(' ', 0, 0);
    int lCount = 0;
    for (TLMRTreeNodeItem* lOther : lNodes)
      if (lOther->GetText(lLang).startsWith(lWord, Qt::CaseInsensitive)) ++lCount;
    if (lWord.size() > 2 && lCount >= 2) {
      lKey = lWord.toLower();
      break;
    }
  }
  ASSERT_FALSE(lKey.isEmpty());
  QList<TLMRTreeNodeItem*> lExpected;
  // The expected nodes are gathered with the same rule, text beginning with the key, and in the
  // same list order that the search has to follow.
  for (TLMRTreeNodeItem* lNode : lNodes)
    if (lNode->GetText(lLang).startsWith(lKey, Qt::CaseInsensitive)) lExpected << lNode;

  TLMRQuickSearchInterfaceTree lTarget("TREE", &lController);
  ASSERT_TRUE(lTarget.Init());
  for (TLMRTreeNodeItem* lNext : lExpected.mid(0, 2)) {
    ASSERT_TRUE(lTarget.Search(lKey, lLang));
    EXPECT_EQ(lController.CurrentNode(), lNext);
    EXPECT_EQ(lFrame.CurrentNode(), lNext) << "the tree frame shows it";
  }
  // A search without a hit must not move the selection: the second match from the loop stays
  // current.
  EXPECT_FALSE(lTarget.Search("kein Knoten heißt so", lLang));
  EXPECT_EQ(lController.CurrentNode(), lExpected.value(1));
}

// The first search for a key highlights it, the next one with the same key returns false and
// forgets it, and the third starts afresh. The target is active only while the view is visible,
// hence the show() before Init.
TEST_F(SearchHarnessTest, TheWebTargetHighlightsPassesOnAndHighlightsAgain) {
  QWebEngineView lView;
  lView.resize(500, 300);
  lView.show();
  TLMRQuickSearchInterfaceWebBrowser lTarget("WEB", &lView);
  ASSERT_TRUE(lTarget.Init());
  ASSERT_TRUE(lTarget.GetActive());
  QString lBody;
  // The forty paragraphs push the hits below the 300 pixel high view, so a scroll position above
  // zero proves that the page was moved to the hit.
  for (int i = 0; i < 40; ++i) lBody += "<p>Absatz " + QString::number(i) + "</p>";
  // The page is still loading when the search begins; the search waits.
  lView.setHtml("<html><body>" + lBody + "<p>Der Leistungs<b>schalter</b> 3RX und der Schütz</p>" +
                "<p>SCHÜTZ &amp; &quot;Schütz&quot;</p><p>Maß 'A' &quot;B&quot; \\ C</p><script>var "
                "s='Schütz';</script></body></html>");
  QSignalSpy lStarted(&lView, &QWebEngineView::loadStarted);
  // The signal may have arrived before the wait begins, and wait() would then see only a further
  // one, so the count is looked at first. Waiting for the start and not for the end of loading
  // leaves the page unfinished when Search is called.
  ASSERT_TRUE(lStarted.count() > 0 || lStarted.wait(20000));
  // Highlights are recognised by the exact text of their style attribute, so other spans of a page
  // do not count.
  const auto Spans = [&] {
    return RunScript(lView.page(), "document.querySelectorAll('span[style=\"" +
                                       TLMRQuickSearchInterfaceWebBrowser::kHighlightStyle + "\"]').length")
        .toInt();
  };
  EXPECT_TRUE(lTarget.Search("schütz", "DE"));
  // The three are "Schütz", "SCHÜTZ" and the quoted "Schütz"; the one in the script element is
  // left out.
  EXPECT_EQ(Spans(), 3) << "every hit in the text, in any case, none in a script";
  EXPECT_GT(RunScript(lView.page(), "window.scrollY").toInt(), 0) << "the first hit scrolled into view";
  EXPECT_FALSE(lTarget.Search("schütz", "DE")) << "the second search passes on";
  EXPECT_TRUE(lTarget.LastSearchKey().isEmpty());
  EXPECT_TRUE(lTarget.Search("schütz", "DE"));
  // The earlier highlights are not taken back, so the three new ones add to them.
  EXPECT_EQ(Spans(), 6) << "highlighted again";
  EXPECT_FALSE(lTarget.Search("nirgends", "DE"));
  // A key with quotes and a backslash stays a text of the script.
  EXPECT_TRUE(lTarget.Search("'A' \"B\" \\", "DE"));
  // These characters would close a string and a list in the script if they were inserted raw. They
  // must end as an ordinary miss.
  EXPECT_FALSE(lTarget.Search("'];\\", "DE"));
  lView.hide();
  EXPECT_FALSE(lTarget.GetActive());
  EXPECT_FALSE(lTarget.Search("Absatz", "DE"));
}

// Covers the way from article or node id to the result groups, and from there into the section
// that displays them and reports clicks.
TEST_F(SearchHarnessTest, TreeResultsOfTheDemoCatalogue) {
  const QString lLang = root->CurrentDataLanguage();
  // The plain case article stands only in the product root, which stays.
  TLMRSearchTreeResult lOnlyRoot;
  ASSERT_TRUE(ShowArticleTreeNodes(root->DBBackend(), root->LMRTreeData(),
                                   {QString::fromLatin1(kDemoCasePlain), "", "", false}, lLang, lLang,
                                   lOnlyRoot));
  ASSERT_EQ(lOnlyRoot.EntryCount(), 1);
  EXPECT_EQ(lOnlyRoot.Groups()[0].Entries[0].JumpInfo->Node()->Key().NodeID, kRoot);

  // The first contactor stands in the root and on two leaves: the root goes.
  const QStringList lContactors = NodeArticles(kContactors, QString());
  QString lHero;
  // The loop does not stop at a hit, so lHero ends as the last number with exactly two entries in
  // its first group.
  for (const QString& lNumber : lContactors) {
    TLMRSearchTreeResult lResult;
    ShowArticleTreeNodes(root->DBBackend(), root->LMRTreeData(), {lNumber, "", "", false}, lLang, lLang,
                         lResult);
    if (!lResult.Groups().empty() && lResult.Groups()[0].Entries.size() == 2) lHero = lNumber;
  }
  ASSERT_FALSE(lHero.isEmpty());
  TLMRSearchTreeResult lResult;
  // The second member names the master node. It was empty in the searches above; given here, it
  // decides which entry comes first and is marked.
  ASSERT_TRUE(ShowArticleTreeNodes(root->DBBackend(), root->LMRTreeData(), {lHero, kContactors, "", false},
                                   lLang, lLang, lResult));
  ASSERT_FALSE(lResult.Groups().empty());
  const TLMRSearchTreeGroup& lGroup = lResult.Groups()[0];
  EXPECT_EQ(lGroup.TreeType, Products());
  EXPECT_TRUE(lGroup.Expanded);
  ASSERT_EQ(lGroup.Entries.size(), 2u);
  EXPECT_EQ(lGroup.Entries[0].JumpInfo->Node()->Key().NodeID, kContactors) << "the master node first";
  EXPECT_TRUE(lGroup.Entries[0].JumpInfo->IsMasterNode());
  // The page to open is the same "F" page from which NodeArticles reads the numbers.
  EXPECT_EQ(lGroup.Entries[0].JumpInfo->TabToActivate(), "F");
  for (const TLMRSearchTreeEntry& lEntry : lGroup.Entries)
    EXPECT_NE(lEntry.JumpInfo->Node()->Key().NodeID, kRoot);

  // "nodeid:" in any case finds the leaf in the product tree.
  TLMRSearchTreeResult lByID;
  ASSERT_TRUE(SearchTreeNodes(root->LMRTreeData(), "NodeID: " + kContactors, lLang, lLang, lByID));
  // Further hits are allowed, but the leaf itself has to be the first.
  ASSERT_GE(lByID.EntryCount(), 1);
  EXPECT_EQ(lByID.Groups()[0].Entries[0].JumpInfo->Node()->Key().NodeID, kContactors);

  // The section shows the result; a screenshot of it.
  TFraSearchResultTreeSection lSection;
  // The section is kept narrow so that the path cannot fit into its column and has to be shortened
  // below.
  lSection.resize(260, 160);
  lSection.lblCaption->setText(
      TFraSearchResultTreeSection::CaptionFor(TFraSearchResultTreeSection::kCaptionDefault, lHero));
  std::vector<const TLMRTreeNodeItemJumpInfo*> lClicked;
  lSection.FOnTreeNodeClick = [&](const TLMRTreeNodeItemJumpInfo* pJump) { lClicked.push_back(pJump); };
  // The result now belongs to the section. lResult and lGroup must not be read after this line;
  // the checks below go through lSection.Result().
  lSection.SetResult(std::move(lResult));
  lSection.show();
  // Lets the pending show and layout events run, because the cell rectangle measured below needs a
  // finished layout.
  QCoreApplication::processEvents();
  EXPECT_EQ(lSection.lblCaption->text(), "Artikel " + lHero + " im Produktbaum anzeigen:");
  QStandardItemModel* lModel = lSection.Model();
  // Groups are the top rows of the model and their entries are the children. The image index tells
  // them apart: 2 for a group, 0 for the master node, 1 for another node.
  ASSERT_EQ(lModel->rowCount(), int(lSection.Result().Groups().size()));
  const QModelIndex lGroupIndex = lModel->index(0, 0);
  EXPECT_TRUE(lSection.cxTree->isExpanded(lGroupIndex));
  EXPECT_EQ(TFraSearchTreeResult::GetTreeListItemImageIndex(lGroupIndex), 2);
  const QModelIndex lMaster = lModel->index(0, 0, lGroupIndex);
  EXPECT_EQ(TFraSearchTreeResult::GetTreeListItemImageIndex(lMaster), 0);
  EXPECT_EQ(TFraSearchTreeResult::GetTreeListItemImageIndex(lModel->index(1, 0, lGroupIndex)), 1);
  // The cell shows the path shortened to its width.
  QStyleOptionViewItem lOption;
  lOption.initFrom(lSection.cxTree);
  lOption.rect = lSection.cxTree->visualRect(lMaster);
  const QString lPath = lMaster.siblingAtColumn(TFraSearchTreeResult::cxTreeColParent).data().toString();
  EXPECT_TRUE(TLMRSearchTreeDelegate::ShortenedText(lPath, lOption).contains(kLMRTreePathEllipsis))
      << lPath.toStdString();
  // The signal is emitted directly, so no mouse position is needed.
  lSection.cxTree->clicked(lMaster);
  ASSERT_EQ(lClicked.size(), 1u);
  // The same address is expected, not an equal copy: the pointer passed to the click handler
  // belongs to the section's result and must not be used once that result is gone.
  EXPECT_EQ(lClicked[0], lSection.Result().Groups()[0].Entries[0].JumpInfo.get());
  lSection.cxTree->clicked(lGroupIndex);
  EXPECT_EQ(lClicked.size(), 1u) << "a group carries no jump";
  EXPECT_TRUE(lSection.grab().save(testsupport::artefactDir() + "/FraSearchResultTreeSection.png"));
  lSection.Clear();
  EXPECT_EQ(lModel->rowCount(), 0);
}

}  // namespace
