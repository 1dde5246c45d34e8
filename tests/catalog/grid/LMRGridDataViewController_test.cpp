/*
 * Checks the controller that joins grid definitions, queries, stored rows and prices into one
 * view, using a small catalogue database. Init picks a definition and its key field, then
 * LoadGridData reads the rows of one page. GridSelectionChanged sets the focused row, on which
 * variables and menu states depend, while the selection is kept apart from it in the grid
 * controller. Prices come from an article source when cells are read or PriceRows asks for a
 * range, and are kept until Refresh or Requery. The last tests exercise the order button rule and
 * the row store directly.
 */
#include "catalog/grid/LMRGridDataViewController.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <map>
#include <pugixml.hpp>

#include "GridCatalogFixture.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "catalog/grid/LMRGridReadScope.h"
#include "catalog/grid/PartNoDataViewDefinition.h"

namespace {

class GridDataViewTest : public GridCatalogTest {
 protected:
  void SetUp() override {
    GridCatalogTest::SetUp();
    const QString lFolder = dir.filePath("CatalogGridDef");
    // Column 1 holds two calculated values, so the pricing tests can tell one load per row from
    // one load per value.
    testsupport::writeFile(lFolder + "/Default.XML",
                           "<griddef><id>Default</id><column><text><field>PartNo</field></text></column>"
                           "<column><text><field type=\"1\">CP</field></text>"
                           "<text><field type=\"1\">DELIVERYTIMEFOOTNOTE</field></text></column></griddef>");
    testsupport::writeFile(
        lFolder + "/Documents.XML",
        "<griddef><id>Documents</id><column><text><field>DocTextStart</field></text></column>"
        "</griddef>");
    // The root and the column are left open, so this file does not parse; loading the folder
    // succeeds all the same.
    testsupport::writeFile(lFolder + "/Broken.XML", "<griddef><id>Broken</id><column>");
    ASSERT_TRUE(definitions.Load(lFolder));
  }

  QStringList Keys(TLMRGridDataViewController& pView) {
    QStringList lKeys;
    // Without loaded rows RecordCount is -1, so the loop does not run and the list stays empty.
    for (int i = 0; i < pView.GridController().RecordCount(); ++i)
      lKeys << pView.GridController().GetPKeyStrFromGridRow(i);
    return lKeys;
  }

  // The handle the grid's queries run on (the catalogue database).
  tDBHandler* QueryHandle(TLMRGridDataViewController& pView) {
    return pView.QueryBuilder().GetDBHandlerForPartNoGrid(ordering);
  }

  tLMRViewDefinitions definitions;
};

TEST_F(GridDataViewTest, InitNeedsTheDefinitionAndTheKeyTable) {
  TLogCapture lLog;
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  EXPECT_FALSE(lView.Init("Missing", true));
  EXPECT_TRUE(lLog.Contains("no grid view definition \"Missing\""));
  EXPECT_FALSE(lView.Init("Broken", true));  // a file that does not parse is no definition
  // Definitions are found without regard to case. The second argument switches multi-selection on,
  // and the key field PartNo is set without the caller naming it.
  ASSERT_TRUE(lView.Init("default", true));
  EXPECT_TRUE(lView.GridController().MultiSelectOK());
  EXPECT_EQ(lView.GridController().PKey(), "PartNo");
  // The definition does not mention CanOrder, yet it is read, because the multi-selection rule
  // looks at it.
  EXPECT_TRUE(lView.FieldList().contains("CanOrder"));

  // Here the definition exists but the backend has no catalogue, so Init fails for want of the key
  // table.
  tDBBackend lEmpty;
  TLMRGridDataViewController lNoTable(std::make_unique<TLMRGridQueryBuilder>(&lEmpty), &definitions);
  EXPECT_FALSE(lNoTable.Init("Default", false));
}

TEST_F(GridDataViewTest, LoadsPagesAndSurvivesBadDataLinks) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  ASSERT_TRUE(lView.Init("Default", true));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  EXPECT_EQ(Keys(lView), kN1);
  EXPECT_FALSE(lView.Rows()->OnDemand());

  TLogCapture lLog;
  // A failed load also drops the rows of the page read before: Rows is null and RecordCount is -1,
  // so nothing of the old page can be taken for the new one.
  EXPECT_FALSE(lView.LoadGridData(ordering, Page("N1", "F", "PriceGroup = = \"PG1\"")));
  EXPECT_EQ(lView.Rows(), nullptr);
  EXPECT_EQ(lView.GridController().RecordCount(), -1);
  EXPECT_TRUE(lLog.HasStart("Error Opening Table: ")) << lLog.Lines().join("\n").toStdString();
  EXPECT_FALSE(lView.LoadGridData(ordering, Page("N1", "F", "NoSuchColumn = 1")));

  // The text filter narrows, and without it all rows come back.
  lView.SetFilter(gfkText, TSQLCondition::Create("\"Data_ArticleData\".\"PartNo\" LIKE ?", {"%1AA03"}));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  EXPECT_EQ(Keys(lView), QStringList{"7QX2 100-1AA03"});
  lView.SetFilter(gfkText, {});
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  EXPECT_EQ(lView.GridController().RecordCount(), kN1.size());
}

TEST_F(GridDataViewTest, MenuActionsHandOnKeysAndTheSelection) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  ASSERT_TRUE(lView.Init("Default", true));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "TRUE")));
  std::vector<std::pair<QString, QStringList>> lEvents;
  lView.OnMenuActionEvent = [&](const QString& pAction, const QStringList& pParams) {
    lEvents.emplace_back(pAction, pParams);
  };
  tLMRGridController& lGrid = lView.GridController();
  // The incomplete number (row 7) cannot join the selection.
  EXPECT_TRUE(lGrid.ToggleRowSelection(0));
  EXPECT_FALSE(lGrid.ToggleRowSelection(7));
  EXPECT_TRUE(lGrid.ToggleRowSelection(2));
  // The event carries the keys of the whole selection, not just the key of the row given.
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_SELECTIONINTOCART", 0));
  // Both jumps hand on the part number and a node. Row 1 has a master node but no next one, so the
  // second jump still sends two parameters, the last of them empty.
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_GotoMasternode", 1));
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_GotoNextnode", 1));
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_ARTICLEINTOCART", 3));
  // Jumping to a node by its keys is handled by the document grid; this view answers false and
  // raises no event.
  EXPECT_FALSE(lView.DoMenuAction("MNUPOP_DRL_GOTONODE", 3));
  // The view handles this action itself: it returns true but adds nothing to the events, which is
  // why only four are expected.
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_CLEARSELECTION", 0));
  EXPECT_EQ(lGrid.SelectionCount(), 0);
  const std::vector<std::pair<QString, QStringList>> lExpected{
      {"MNUPOP_DGS_SELECTIONINTOCART", {"7QX2 100-1AA00", "7QX2 100-1AA02"}},
      {"MNUPOP_DGS_GotoMasternode", {"7QX2 100-1AA01", "0010007509"}},
      {"MNUPOP_DGS_GotoNextnode", {"7QX2 100-1AA01", ""}},
      {"MNUPOP_DGS_ARTICLEINTOCART", {"7QX2 100-1AA03"}}};
  EXPECT_EQ(lEvents, lExpected);
}

// The grid's variables, its links and the clipboard act on the focused row.
TEST_F(GridDataViewTest, VariablesLinksAndClipboardOfTheFocusedRow) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  ASSERT_TRUE(lView.Init("Default", true));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "TRUE")));
  lView.SetDataLanguage("EN");
  // Every other variable gets the text "program", which would turn up in a result below if the
  // view asked the program for a value it has to supply itself.
  lView.OnProgramVar = [](TSWVarName pName, const QString&) {
    return pName == swvGUILanguage ? QStringLiteral("FR") : QStringLiteral("program");
  };
  TURLData lURLs;
  lURLs.AddURL("ServiceSupportURL", "https://support.example.invalid/?no=[*PARTNO*]&lang=[*DATALANG*]");
  lURLs.AddURL("CAxCartSelectionURL", "https://cax.example.invalid/?list=[*MLFBLIST*]");
  lView.SetURLData(&lURLs);
  std::vector<QString> lOpened;
  // The function is set for the class, not for one view, and it writes into a local list by
  // reference. It therefore has to be taken out again before the list goes away.
  TURLController::SetOpenURLFunction([&lOpened](const QUrl& pURL) {
    lOpened.push_back(pURL.toString(QUrl::FullyEncoded));
    return true;
  });
  QStringList lCopied;
  lView.OnCopyText = [&lCopied](const QString& pText) { lCopied << pText; };

  // The focus is on row 1 and the selection holds rows 0 and 3, while the actions further down
  // name rows 4 and 2. No two of them overlap, so each result shows where it was taken from.
  lView.GridSelectionChanged(1);
  ASSERT_TRUE(lView.GridController().ToggleRowSelection(0));
  ASSERT_TRUE(lView.GridController().ToggleRowSelection(3));
  // TECHID has no value here and becomes empty, while CARTID and NOSUCHNAME stay in the text as
  // written. Plain values go in unencoded, but a link from the URL table is encoded even under
  // sweNone.
  const struct {
    const char* vText;
    const char* vExpected;
  } lCases[] = {
      {"[*PARTNO*]", "7QX2 100-1AA01"},
      {"[*PARTNOBASE*]", "7QX2 100-1AA01"},
      {"[*DATALANG*]|[*LANGID*]", "EN|EN"},
      {"[*GUILANG*]", "FR"},
      {"[*TREETYPE*]/[*TREEVERSION*]/[*NODEID*]", "0/1/N1"},
      {"[*TECHID*]", ""},
      {"[*IMAGELINK*]", "IMG1"},
      {"[*MLFBLIST*]", "7QX2 100-1AA00,7QX2 100-1AA03"},
      // The URL table gives its links with their values encoded.
      {"[*URL:ServiceSupportURL*]", "https://support.example.invalid/?no=7QX2%20100-1AA01&lang=EN"},
      {"[*CARTID*] [*NOSUCHNAME*]", "[*CARTID*] [*NOSUCHNAME*]"},
  };
  for (const auto& c : lCases) EXPECT_EQ(lView.Parse(c.vText, sweNone), c.vExpected) << c.vText;

  // Links take the row the action is for; their values are URL-encoded.
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_ServiceSupportINET", 4));
  // This link takes the selection and not row 4; the comma between the two numbers becomes %2C.
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_CAx_Selection_Cart", 4));
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_CAx_Cart", 4));  // no such URL: nothing opens
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DGS_PartNoToClipboard", 2));
  TURLController::SetOpenURLFunction(nullptr);
  const std::vector<QString> lURLsOpened{
      "https://support.example.invalid/?no=7QX2%20100-1AA04&lang=EN",
      "https://cax.example.invalid/?list=7QX2%20100-1AA00%2C7QX2%20100-1AA03"};
  EXPECT_EQ(lOpened, lURLsOpened);
  EXPECT_EQ(lCopied, QStringList{"7QX2 100-1AA02"});
  EXPECT_EQ(lView.Parse("[*PARTNO*]", sweNone), "7QX2 100-1AA01") << "the focus stays";
}

// Menu states follow the focused row, the selection and the connection.
TEST_F(GridDataViewTest, MenuStatesFollowFocusSelectionAndConnection) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  ASSERT_TRUE(lView.Init("Default", true));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "TRUE")));
  TURLData lURLs;
  lURLs.AddURL("OnlineImageDBURL", "https://images.example.invalid/[*IMAGELINK*]");
  lView.SetURLData(&lURLs);
  bool lOnline = false;
  lView.OnIsOnline = [&lOnline] { return lOnline; };
  std::map<QString, QString> lStates;
  int lChanged = 0;
  // Each state is stored as letters: E or e for enabled or disabled, V or v for visible or hidden,
  // and nothing for a part that was not set. The second part is wrapped in a QString because two
  // plain C strings cannot be added.
  lView.OnMenuState = [&lStates](const TLMRGridMenuState& pState) {
    lStates[pState.Key] = (pState.Enabled ? (*pState.Enabled ? "E" : "e") : "") +
                          QString(pState.Visible ? (*pState.Visible ? "V" : "v") : "");
  };
  lView.OnGridSelectionChanged = [&lChanged] { ++lChanged; };

  const char* const kKeys[] = {
      "MNUPOP_DGS_CLEARSELECTION",     "MNUPOP_DGS_SELECTIONINTOCART", "MNUPOP_DGS_CAx_Selection_Cart",
      "MNUPOP_DGS_GotoMasternode",     "MNUPOP_DGS_ImageDatabaseINET", "MNUPOP_DGS_PartNoImageTo",
      "MNUPOP_DGS_EditCustomerPartNo", "MNUMAIN_CustomerArticles_New", "MNUPOP_DGS_PartNoToClipboard",
      "MNUPOP_DGS_ARTICLEINTOCART",    "MNUPOP_DGS_CAx_Cart",          "MNUPOP_DGS_ServiceSupportINET"};
  // The states are listed in the order of kKeys. The first two follow the selection alone; the
  // third needs a connection as well and so stays disabled in the last case. Copying the number
  // and putting the article into the cart work for a focused row offline, whereas the image
  // database, the CAx cart and the service link need the connection too. Row 7, the incomplete
  // number, also loses the entry for the customer's number.
  const struct {
    const char* vName;
    int vFocused;
    bool vSelect;
    bool vOnline;
    const char* vExpected;  // per key above
  } lCases[] = {
      {"no focus", -1, false, false, "e e e e e e e v e e e e"},
      {"a row offline", 1, false, false, "e e e e e e E v E E e e"},
      {"a row online", 1, false, true, "e e e e E e E v E E E E"},
      {"a selection online", 1, true, true, "E E E e E e E v E E E E"},
      {"the incomplete number", 7, true, false, "E E e e e e e v E E e e"},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    // Selection and states outlive a case, so both are emptied here; a state left from the case
    // before could otherwise pass as a new one.
    lView.GridController().ClearSelection();
    if (c.vSelect) ASSERT_TRUE(lView.GridController().ToggleRowSelection(0));
    lOnline = c.vOnline;
    lStates.clear();
    lView.GridSelectionChanged(c.vFocused);
    QStringList lGot;
    // Reading a missing key adds an empty text, so an entry that was not reported leaves a gap in
    // the line and fails the comparison.
    for (const char* lKey : kKeys) lGot << lStates[lKey];
    EXPECT_EQ(lGot.join(' '), c.vExpected);
  }
  // One event for each GridSelectionChanged: clearing the selection and toggling a row, as done
  // above, do not raise it.
  EXPECT_EQ(lChanged, int(std::size(lCases)));

  // The customer article tree shows its entries; the document grid leaves the menu alone.
  TLMRGridDataViewController lCustomer(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  ASSERT_TRUE(lCustomer.Init("Default", true));
  lCustomer.LoadGridData(treeData.AddTreeType(0, 2.0f, 3, {tfCanOrderArticles}, "Data_", "", "", "", ""),
                         Page("N1", "F", "TRUE"));
  // The callback taken over from the first view writes into the same map, so its old entries have
  // to go first.
  lStates.clear();
  lCustomer.OnMenuState = lView.OnMenuState;
  lCustomer.GridSelectionChanged(0);
  // A lone V means that visibility was reported and no enabled state.
  EXPECT_EQ(lStates["MNUMAIN_CustomerArticles_Delete"], "V");
  TLMRGridDocumentDataViewController lDocuments(&backend, &definitions);
  EXPECT_TRUE(lDocuments.GetMenuStates().empty());
}

TEST_F(GridDataViewTest, DocumentGridHandsOnItsThreeKeys) {
  TLMRGridDocumentDataViewController lView(&backend, &definitions);
  ASSERT_TRUE(lView.Init("Documents", false));
  // The three key fields come first, followed by the field of the definition.
  EXPECT_EQ(lView.FieldList(), (QStringList{"TreeType", "Version", "NodeID", "DocTextStart"}));
  // Unlike the article grid, this one loads without a tree type or a page.
  ASSERT_TRUE(lView.LoadGridData(nullptr, nullptr));
  ASSERT_EQ(lView.GridController().RecordCount(), 2);
  EXPECT_EQ(lView.GridController().GetCellText(0, 0), "Anleitung...");
  QStringList lParams;
  lView.OnMenuActionEvent = [&](const QString&, const QStringList& pParams) { lParams = pParams; };
  EXPECT_TRUE(lView.DoMenuAction("MNUPOP_DRL_GOTONODE", 1));
  ASSERT_EQ(lParams.size(), 3);
  EXPECT_EQ(lParams[0], "0");
  EXPECT_EQ(lParams[2], "N1");
  // The parameters joined with line breaks give the key of the row again, so a receiver can find
  // the row from them.
  EXPECT_EQ(lView.GridController().FindRow(lParams.join("\r\n")), 1);
  EXPECT_EQ(lView.GetFooterTextKey(), "IDGRID_FOOTER_DocumentCount");
}

// Every calculated cell of a row from one load and pricing, in any order.
class TCountingSource : public TLMRGridArticleSource {
 public:
  // Fills the record with one price of type CP, 12 EUR, so that the text of a priced cell is
  // known. A null part number is taken as an empty one.
  bool LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) override {
    ++loads;
    pRecord.PartNo = tPartNoRec::Create(pRow.AsString("PartNo").value_or(QString()));
    pRecord.Sales().PriceTypes().CreatePriceData(
        "CP", TAtomarString::Create("EUR"), TAtomarInteger::Create(1), TAtomarString::Create("ST"), false,
        TAtomarInteger::Create(1), TAtomarInteger::Create(1), TAtomarCurrency::Create("12"), false, false);
    return true;
  }
  // Computes nothing: it counts the call and marks the prices as calculated.
  bool CalculatePrices(tPartNoPMDRawDataLMR& pRecord) override {
    ++pricings;
    pRecord.Sales().PriceTypes().vPriceCalculationDone = true;
    return true;
  }
  int loads = 0;
  int pricings = 0;
};

TEST_F(GridDataViewTest, CalculatedCellsComeFromPricedRows) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  TCountingSource lSource;
  lView.SetArticleSource(&lSource);
  // The same currency as the one price of the source, which then shows as 12,00 EUR.
  lView.CalcEnv().ShownCurrencySign = "EUR";
  ASSERT_TRUE(lView.Init("Default", false));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  // Two passes from the last row to the first: the first pass has to load each row, the second
  // must find it priced already, and the order of reading must not matter.
  for (int lPass = 0; lPass < 2; ++lPass)
    for (int lRow = kN1.size() - 1; lRow >= 0; --lRow)
      EXPECT_EQ(lView.GridController().GetCellText(1, lRow), "12,00 EUR\r\n**");
  // Two calculated values read in two passes make four requests per row, yet each row is loaded
  // and priced once.
  EXPECT_EQ(lSource.loads, kN1.size());
  EXPECT_EQ(lSource.pricings, kN1.size());
  // Refresh throws the priced rows away. Reading a single cell afterwards loads just that row,
  // hence one more load and not a full set.
  lView.Refresh();
  lView.GridController().GetCellText(1, 0);
  EXPECT_EQ(lSource.loads, kN1.size() + 1);
}

// The rows a view is about to paint are priced together inside one read
// transaction on each database, which ends with them; rows priced already
// are not read again.
TEST_F(GridDataViewTest, PricesRowsTogetherInOneReadTransaction) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  class TWatchingSource : public TCountingSource {
   public:
    // Each active database adds 1 when it is inside a transaction and takes off 100 when it is
    // not, so one load outside a transaction outweighs many inside and the sum does not stay above
    // 0.
    bool LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) override {
      for (int i = 0; i < backend->DBListCount(); ++i)
        if (backend->DBList(i)->DatabaseActive())
          inside += backend->DBList(i)->TransactionActive() ? 1 : -100;
      return TCountingSource::LoadArticle(pRow, pRecord);
    }
    // Adds one entry per call, so the tests see both which rows came together and how many calls
    // were made.
    void PrepareArticles(const std::vector<const TPartNoDataRow*>& pRows) override {
      QStringList lNumbers;
      for (const TPartNoDataRow* lRow : pRows) lNumbers << lRow->AsString("PartNo").value_or(QString());
      prepared << lNumbers.join(' ');
    }
    // A local class cannot reach the members of the test object around it, so the test hands the
    // backend over through this pointer.
    tDBBackend* backend = nullptr;
    int inside = 0;
    QStringList prepared;  // the numbers of each PrepareArticles
  } lSource;
  lSource.backend = &backend;
  lView.SetArticleSource(&lSource);
  lView.CalcEnv().ShownCurrencySign = "EUR";
  ASSERT_TRUE(lView.Init("Default", false));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  const auto AnyTransaction = [&] {
    for (int i = 0; i < backend.DBListCount(); ++i)
      if (backend.DBList(i)->TransactionActive()) return true;
    return false;
  };
  // Both ends of the range are included: rows 1 and 2, two loads.
  lView.PriceRows(1, 2);
  EXPECT_EQ(lSource.loads, 2);
  // The rows' articles are handed on together before they are loaded.
  EXPECT_EQ(lSource.prepared, QStringList{kN1[1] + ' ' + kN1[2]});
  EXPECT_GT(lSource.inside, 0);
  EXPECT_FALSE(AnyTransaction());
  // A range beyond the rows is cut to them; rows 1 and 2 are not read again.
  lView.PriceRows(-5, 100);
  EXPECT_EQ(lSource.loads, kN1.size());
  // The higher index goes first; removing row 1 first would move row 2 down to index 1, and the
  // second call would hit the wrong number.
  QStringList lRest = kN1;
  lRest.removeAt(2);
  lRest.removeAt(1);
  ASSERT_EQ(lSource.prepared.size(), 2);
  EXPECT_EQ(lSource.prepared[1], lRest.join(' '));
  EXPECT_FALSE(AnyTransaction());
  // Painting after PriceRows takes the stored prices, so the counts below stay at one load and one
  // pricing per row.
  for (int lRow = 0; lRow < kN1.size(); ++lRow)
    EXPECT_EQ(lView.GridController().GetCellText(1, lRow), "12,00 EUR\r\n**");
  EXPECT_EQ(lSource.loads, kN1.size());
  EXPECT_EQ(lSource.pricings, kN1.size());

  // A transaction of someone else's stays open after the scope.
  tDBHandler* lDB = QueryHandle(lView);
  // Started before the scope exists, so it does not belong to the scope, which must leave it open
  // when the inner block ends.
  ASSERT_TRUE(lDB->TransactionStart());
  {
    TLMRGridReadScope lScope(&backend);
    EXPECT_GE(lScope.Count(), 1);
  }
  EXPECT_TRUE(lDB->TransactionActive());
  EXPECT_TRUE(lDB->TransactionCommit());
  EXPECT_FALSE(AnyTransaction());
  // Without a backend the scope has nothing to open and its count is 0.
  EXPECT_EQ(TLMRGridReadScope(nullptr).Count(), 0);
}

// Requery reads the page again: new rows appear, the selection stays, the
// focus goes back to its key when asked, every price is computed again.
TEST_F(GridDataViewTest, RequeryKeepsSelectionAndFocusedKey) {
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(&backend), &definitions);
  TCountingSource lSource;
  lView.SetArticleSource(&lSource);
  EXPECT_FALSE(lView.Requery(true));  // nothing loaded yet
  ASSERT_TRUE(lView.Init("Default", true));
  ASSERT_TRUE(lView.LoadGridData(ordering, Page("N1", "F", "*")));
  std::vector<int> lReloaded;
  lView.OnRowsReloaded = [&](int pFocusRow) { lReloaded.push_back(pFocusRow); };
  tLMRGridController& lGrid = lView.GridController();
  // The selected rows 0 and 4 lie on both sides of the place where the new article goes in, so one
  // keeps its index and the other moves from 4 to 5.
  ASSERT_TRUE(lGrid.ToggleRowSelection(0));
  ASSERT_TRUE(lGrid.ToggleRowSelection(4));
  lView.GridSelectionChanged(3);
  // The page has five rows, so this range prices them all before anything changes.
  lView.PriceRows(0, 4);
  ASSERT_EQ(lSource.loads, kN1.size());

  // A new article of the node sorts in before the focused one (written
  // through a connection of its own: the catalogue's is read-only).
  auto lDB = tDBHandler::CreateDBHandlerFromType(dir.filePath("Catalog.mdb"), dtADOACC);
  // The article and its link to the node go into one database and its text into another. The
  // number ending in 1AA011 sorts between 1AA01 and 1AA02, which puts it at index 2.
  ASSERT_TRUE(lDB->OpenDatabase());
  ASSERT_TRUE(
      lDB->SQLExecute("INSERT INTO Data_ArticleData (PartNo, PartNoKMat) VALUES ('7QX2 100-1AA011', 0)"));
  ASSERT_TRUE(lDB->SQLExecute("INSERT INTO REF VALUES (0, 1.0, 'N1', 'F', '7QX2 100-1AA011', 0)"));
  auto lTexts = tDBHandler::CreateDBHandlerFromType(dir.filePath("Articles.mdb"), dtADOACC);
  ASSERT_TRUE(lTexts->OpenDatabase());
  ASSERT_TRUE(lTexts->SQLExecute("INSERT INTO TXT VALUES ('7QX2 100-1AA011', 'DE', 'l', 'k', 's', '')"));
  // When the focus is kept, it follows its key from row 3 to row 4, as the new row pushes it down.
  // When it is not, there is no focused row afterwards and the event reports -1.
  const struct {
    bool vKeep;
    int vFocus;
  } kCases[] = {{true, 4}, {false, -1}};
  for (const auto& c : kCases) {
    lView.GridSelectionChanged(c.vKeep ? 3 : 4);  // "7QX2 100-1AA03" before and after
    lReloaded.clear();
    ASSERT_TRUE(lView.Requery(c.vKeep));
    EXPECT_EQ(lGrid.RecordCount(), kN1.size() + 1);
    EXPECT_EQ(lGrid.GetPKeyStrFromGridRow(2), "7QX2 100-1AA011");
    // The selection is held by key and not by index, so it survives although 1AA04 now stands one
    // row lower.
    EXPECT_EQ(lGrid.Selection(), (QStringList{"7QX2 100-1AA00", "7QX2 100-1AA04"}));
    EXPECT_EQ(lView.FocusedRow(), c.vFocus);
    EXPECT_EQ(lReloaded, std::vector<int>{c.vFocus});
  }
  const int lLoads = lSource.loads;
  // Row 0 was priced before the requery, so a load here proves that its old price is gone.
  lView.PriceRows(0, 0);
  EXPECT_EQ(lSource.loads, lLoads + 1);  // the priced rows went with the old reading

  // The table gone: an empty grid, the error in the log, no crash.
  ASSERT_TRUE(lDB->SQLExecute("ALTER TABLE REF RENAME TO REF_OLD"));
  TLogCapture lLog;
  lReloaded.clear();
  EXPECT_FALSE(lView.Requery(true));
  EXPECT_EQ(lView.Rows(), nullptr);
  EXPECT_EQ(lGrid.RecordCount(), -1);
  EXPECT_EQ(lReloaded, std::vector<int>{-1});
  EXPECT_TRUE(lLog.HasStart("Error Opening Table: "));
  // A second attempt starts with no rows and no focus and has to fail just as quietly.
  EXPECT_FALSE(lView.Requery(true));
}

// Above 9,999 rows the rows are read on demand; up to it all at once.
// The order button of a row: configure for a configurable number, a number
// with a dot or one whose options carry the free-text option "Y".
TEST(GridRowButton, ConfigureOrCart) {
  class TRows : public TLMRGridRows {
   public:
    // One row with the two fields the rule needs; other fields are reported as present but have a
    // null value.
    TRows(const char* pPartNo, QVariant pKMat)
        : vPartNo(QString::fromLatin1(pPartNo)), vKMat(std::move(pKMat)) {}
    int RowCount() const override { return 1; }
    bool HasField(const QString&) const override { return true; }
    QVariant Value(int, const QString& pName) const override {
      return pName == "PartNo" ? QVariant(vPartNo) : pName == "PartNoKMat" ? vKMat : QVariant();
    }

   private:
    QString vPartNo;
    QVariant vKMat;
  };
  // A null, 0 or "0" in PartNoKMat means not configurable, and any other number tried here, 1 or
  // 5, means configurable. Options follow "-Z" or a plus sign: A01+B02 has none with a Y, while
  // A01+Y02 has one in second place.
  const struct {
    const char* vPartNo;
    QVariant vKMat;
    bool vConfigure;
  } lCases[] = {
      {"7QX2214-1KG40-0XB0", 0, false},
      {"7QX2214-1KG40-0XB0", QVariant(), false},
      {"7QX2214-1KG40-0XB0", "0", false},
      {"7QX2214-1KG40-0XB0", 1, true},
      {"7QX2214-1KG40-0XB0", 5, true},
      {"7QX2214-1KG40-.XB0", 0, true},
      {"7QX2214-1KG40-0XB0-Z A01+B02", 0, false},
      {"7QX2214-1KG40-0XB0-Z A01+Y02", 0, true},
      {"7QX2214-1KG40-0XB0-Z Y01", 0, true},
      {"7QX2219-0XB0A1B+Y2D", 0, true},
      // A "Y" inside the number part is no option.
      {"7QY2214-1KG40-0XB0", 0, false},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(std::string(c.vPartNo) + " " + c.vKMat.toString().toStdString());
    EXPECT_EQ(LMRGridRowNeedsConfigurator(TRows(c.vPartNo, c.vKMat), 0), c.vConfigure);
  }
}

TEST(GridRowStore, ReadsOnDemandAboveTheClientLimit) {
  QTemporaryDir lDir;
  auto lDB = catalogtest::NewCatalogDB(lDir.filePath("Big.mdb"), {});
  ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE T (PartNo TEXT)"));
  for (int i = 0; i < 10000; ++i)
    ASSERT_TRUE(lDB->SQLExecute("INSERT INTO T VALUES (?)", {QString::number(i)}));
  ASSERT_TRUE(lDB->TransactionCommit());
  // Sorted by rowid to keep the order of insertion. As text, "10" would come before "2", and row
  // 9999 would not hold "9999".
  const QString lSQL = "SELECT PartNo FROM T ORDER BY rowid";
  // The second argument is the row count known beforehand. With -1 there is none, and the store
  // reads everything at once.
  TLMRGridRowStore lAll(lDB->GetForwardDataset(lSQL, dsSQL), -1);
  EXPECT_EQ(lAll.RowCount(), 10000);
  EXPECT_FALSE(lAll.CanFetchMore());
  // The number only chooses the way of reading: with 9999 the store reads at once and still holds
  // all 10000 rows of the table.
  TLMRGridRowStore lLimit(lDB->GetForwardDataset(lSQL, dsSQL), 9999);
  EXPECT_FALSE(lLimit.OnDemand());
  EXPECT_EQ(lLimit.RowCount(), 10000);
  // Just above the limit, RowCount gives the rows read so far and TotalCount the number passed in,
  // so the two differ until the last block is in.
  TLMRGridRowStore lOnDemand(lDB->GetForwardDataset(lSQL, dsSQL), 10000);
  EXPECT_TRUE(lOnDemand.OnDemand());
  EXPECT_EQ(lOnDemand.RowCount(), TLMRGridRowStore::kFetchBlock);
  EXPECT_EQ(lOnDemand.TotalCount(), 10000);
  int lFetches = 0;
  while (lOnDemand.CanFetchMore()) {
    lOnDemand.FetchMore();
    ++lFetches;
  }
  // The sum works because the block size divides 10000 without a remainder; otherwise one more
  // fetch would be needed.
  EXPECT_EQ(lFetches, 10000 / TLMRGridRowStore::kFetchBlock - 1);  // the first block came with the rows
  EXPECT_EQ(lOnDemand.RowCount(), 10000);
  // Field names are found without regard to case, and the row after the last gives an invalid
  // value.
  EXPECT_EQ(lOnDemand.Value(9999, "partno").toString(), "9999");
  EXPECT_FALSE(lOnDemand.Value(10000, "PartNo").isValid());
  EXPECT_FALSE(lOnDemand.Failed());
}

TEST(GridRowStore, MergesOneRowInItsPlaceWithoutLosingRows) {
  QTemporaryDir lDir;
  auto lDB = catalogtest::NewCatalogDB(lDir.filePath("Merge.mdb"), {});
  ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE T (PartNo TEXT, Text TEXT)"));
  // The keys are the even numbers from 00000 to 23998, padded to five digits so that text order
  // equals number order. The odd numbers are free for the rows to be merged in.
  for (int i = 0; i < 12000; ++i)
    ASSERT_TRUE(lDB->SQLExecute("INSERT INTO T VALUES (?, ?)",
                                {QStringLiteral("7QX2 %1").arg(i * 2, 5, 10, QLatin1Char('0')), "t"}));
  ASSERT_TRUE(lDB->TransactionCommit());
  const QString lSQL = "SELECT PartNo, Text FROM T ORDER BY PartNo";
  struct Case {
    const char* name;
    const char* key;
    int total;  // for the store: -1 reads all, above the limit on demand
    int place;  // the merged row's index
  };
  // The place is the number of keys that sort before the new one: 0000 to 9000 in steps of two are
  // 4501 rows before 09001. The lower-case keys check that sorting ignores case, as a plain
  // comparison would put "7qx1 0" after all the others.
  const Case kCases[] = {
      {"first", "7qx1 0", -1, 0},
      {"among the read rows", "7qx2 00003", -1, 2},
      {"among the read rows, on demand", "7QX2 00003", 12000, 2},
      {"beyond the first block", "7QX2 09001", 12000, 4501},
      {"after the last", "7QX3", 12000, 12000},
      {"after the last, all read", "7QX3", -1, 12000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TLMRGridRowStore lRows(lDB->GetForwardDataset(lSQL, dsSQL), c.total);
    // Asked on purpose before the merge, so that a remembered "no" would show up at the end of the
    // test.
    EXPECT_FALSE(lRows.HasField("IsDynamic")) << "not yet there";
    lRows.MergeRow({{"PartNo", QString::fromLatin1(c.key)}, {"ISDYNAMIC", true}, {"PartNoBase", "7QX2"}},
                   "PartNo");
    while (lRows.CanFetchMore()) lRows.FetchMore();
    // Fetching the remaining blocks must neither drop a row nor bring the merged one twice: 12000
    // + 1 rows, with the total counted up as well.
    ASSERT_EQ(lRows.RowCount(), 12001);
    EXPECT_EQ(lRows.TotalCount(), 12001);
    EXPECT_EQ(lRows.Value(c.place, "PartNo").toString(), QString::fromLatin1(c.key));
    EXPECT_TRUE(lRows.Value(c.place, "IsDynamic").toBool());
    EXPECT_EQ(lRows.Value(c.place, "PARTNOBASE").toString(), "7QX2");
    EXPECT_FALSE(lRows.Value(c.place, "Text").isValid()) << "a field the row lacks stays empty";
    // The other rows keep their order and values, the new fields empty.
    const int lOther = c.place == 0 ? 1 : 0;
    // The row used here is the first original one, at index 0, or at index 1 when the merged row
    // has taken the front.
    EXPECT_EQ(lRows.Value(lOther, "PartNo").toString(), "7QX2 00000");
    EXPECT_FALSE(lRows.Value(lOther, "IsDynamic").isValid());
    // The last original row moves from 11999 to 12000, unless the merged row stands behind it.
    EXPECT_EQ(lRows.Value(c.place == 12000 ? 11999 : 12000, "PartNo").toString(), "7QX2 23998");
    EXPECT_TRUE(lRows.HasField("isdynamic"));
    EXPECT_TRUE(lRows.HasField("IsDynamic")) << "found once added, though asked before";
  }
}

}  // namespace
