// The whole catalogue window on a freshly generated demo installation, as
// the program builds it over the composition root: tree to a product leaf,
// articles with prices, the tabs, window state across close and reopen, the
// window's variables, and bad stored state or data. Screenshots of each tab
// in artefacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "../../foundation/ui/WebEngineAsan.h"
#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "articles/LMRCountryCurrencyController.h"
#include "catalog/LMRCatalogAbsentTargets.h"
#include "catalog/grid/LMRGridController.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/tree/LMRTreeNodeItemJumpInfo.h"
#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/DataAreaGrid.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraLMRTree.h"
#include "catalog/ui/LMRCatalogDesktop.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "catalog/ui/LMRTreeListModel.h"
#include "demo/DemoArticleCases.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/URLController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenueLoader.h"

namespace {

const QString kProximity = QStringLiteral("0010103040");  // a leaf with articles and a product page
// SetUp empties these before each case. A setting of the window that is not listed here carries
// over from one case to the next, because all cases share one composition root.
const QString kWindowKeys[] = {
    "Catalog/Form/Left",        "Catalog/Form/Top",         "Catalog/Form/Width",
    "Catalog/Form/Height",      "Catalog/Form/State",       "Catalog/Form/TreeWidth",
    "Catalog/Form/TreeState",   "Catalog/View/CurrentTree", "Catalog/View/CurrentVersion",
    "Catalog/View/CurrentNode", "Catalog/View/CurrentTab",  "Catalog/UseDefaultTree"};

// Finds the sub-menu behind a menu key. The object of an entry can be an action in a menu or a
// button on a tool bar, and each keeps its menu differently. Null stands for an unknown key as
// well as for an entry without a sub-menu.
QMenu* SubMenu(TLMRMenuController* pMenus, const QString& pKey) {
  // Asked first, since entry 0 is only there to fetch when the key has at least one.
  if (pMenus->GetLMRMenuEntryKeyCount(pKey) == 0) return nullptr;
  QObject* lObject = pMenus->GetLMRMenuEntryFromFromKey(pKey, 0)->MenuObj();
  if (auto* lItem = qobject_cast<QAction*>(lObject)) return lItem->menu();
  if (auto* lButton = qobject_cast<QToolButton*>(lObject)) return lButton->menu();
  return nullptr;
}

// The cases share the suite's root but each opens a window of its own. Nearly all helpers go
// through that window, so they may only be used between Open() and Close().
class CatalogWindowHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    TLMRSettingsController* lSettings = root->SettingsController();
    // Every case starts without stored window state.
    for (const QString& lKey : kWindowKeys) lSettings->SetValue(lKey, QString(), shcUserdata);
    // Written after the loop has emptied the key, so that each case starts with the default tree
    // switched off explicitly.
    lSettings->SetValue("Catalog/UseDefaultTree", "0", shcUserdata);
  }
  // The three functions are static and would outlive the case, while the lambdas set by the tests
  // refer to local variables that are gone by now. A window still open, also after a failed
  // assertion, is closed here.
  void TearDown() override {
    TURLController::SetOpenURLFunction({});
    TLMRCatalogDesktop::SetSaveFileFunction({});
    TLMRCatalogDesktop::SetPrintPreviewFunction({});
    if (window) Close();
  }

  // Built and shown as the program does; closing runs DeInit.
  void Open() {
    // Create gives null when the window cannot be built. The assertions leave only this helper, so
    // a test calling it would carry on.
    window = TLMRCatalogWindow::Create(root);
    ASSERT_NE(window, nullptr);
    // Set before Start, so the handler is in place however soon the form is closed.
    window->OnClose = [](TLMRCatalogWindow* pSender) { pSender->DeInit(); };
    ASSERT_TRUE(window->Start());
    QCoreApplication::processEvents();
  }
  void Close() {
    // The form closes first, so that DeInit still runs on a live window and can store its state.
    // Only then is the window destroyed.
    window->Form()->close();
    window.reset();
    QCoreApplication::processEvents();
  }

  // Looks only in tree type 0, version 1.0. The result is null for an ID that this tree does not
  // have.
  TLMRTreeNodeItem* Node(const QString& pID) const {
    return window->TreeController()->FindNode(TLMRTreeKey::Create(0, 1.0f, pID));
  }
  // Walks the entries now in the tree list. An invalid index means that the node is not listed,
  // for instance because a node above it is still closed.
  QModelIndex Entry(TLMRTreeNodeItem* pNode) const {
    TfraLMRTree* lTree = window->Form()->fraLMRTree;
    for (int i = 0; i < lTree->vModel->EntryCount(); ++i) {
      const QModelIndex lIndex = lTree->vModel->IndexOfEntry(i);
      if (lTree->vModel->NodeAt(lIndex) == pNode) return lIndex;
    }
    return {};
  }
  // Clicks the node's way down from the tree's first level.
  void ExpandTo(TLMRTreeNodeItem* pNode) {
    QList<TLMRTreeNodeItem*> lPath;
    // The walk stops at the node without a parent, so the root itself is not clicked. Prepending
    // turns the way up into the way down: for a leaf on the third level the list holds its
    // first-level node, its second-level node and the leaf.
    for (TLMRTreeNodeItem* n = pNode; n && n->Parent(); n = n->Parent()) lPath.prepend(n);
    TfraLMRTree* lTree = window->Form()->fraLMRTree;
    for (TLMRTreeNodeItem* n : lPath) {
      // Looked up anew for each step, because the click before may have opened a branch and moved
      // the entries.
      const QModelIndex lIndex = Entry(n);
      ASSERT_TRUE(lIndex.isValid()) << n->Key().NodeID.toStdString();
      lTree->cxTree->scrollTo(lIndex);
      QTest::mouseClick(lTree->cxTree->viewport(), Qt::LeftButton, {},
                        lTree->cxTree->visualRect(lIndex).center());
      // The tree controller's events go first, then the rest of the queue, so the list is up to
      // date before the next node is looked up.
      QCoreApplication::sendPostedEvents(window->TreeController());
      QCoreApplication::processEvents();
    }
  }
  // Which tabs can be seen for the current node. In the order of the index they are order data,
  // accessories, product information and configurators.
  std::array<bool, 4> Tabs() const {
    std::array<bool, 4> r{};
    for (int i = 0; i < 4; ++i) r[size_t(i)] = window->Form()->FraLMRDataArea->apcData->isTabVisible(i);
    return r;
  }
  QString CurrentNodeID() const {
    const TLMRTreeNodeItem* lNode = window->TreeController()->CurrentNode();
    return lNode ? lNode->Key().NodeID : QString();
  }
  // Two numberings meet here: the position in the view's definition, where the tag is found, and
  // the column in the grid's model, which is returned. The result is -1 for a tag that the view
  // does not define.
  int Column(TDataAreaGrid* pGrid, const char* pTag) const {
    const tLMRViewDefinition& lDefinition = pGrid->View()->GridController().GridDef();
    for (int i = 0; i < lDefinition.ColCount(); ++i)
      if (lDefinition.GetLMRViewColumnDefinition(i).TAG == QLatin1String(pTag))
        return pGrid->Frame()->Model()->ColumnOfTag(i);
    return -1;
  }
  // Reads the text as it is displayed, so a price comes with its formatting and currency sign.
  QString Cell(TDataAreaGrid* pGrid, int pRow, int pColumn) const {
    const auto* lModel = pGrid->Frame()->Model();
    return lModel->data(lModel->index(pRow, pColumn), Qt::DisplayRole).toString();
  }
  // Counts the node's articles in the reference table, independently of the grid that is compared
  // with it. A failed query gives -1, which the test's check for more than zero catches.
  static int NodeArticles(const QString& pNodeID) {
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Tree_ArticleReference", 1);
    auto lDS = lInfo.DBHandler->GetForwardDataset("SELECT COUNT(DISTINCT PartNo) FROM " +
                                                      lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
                                                      " WHERE TreeType = 0 AND Version = 1.0 AND NodeID = ?",
                                                  dsSQL, {pNodeID});
    return lDS && !lDS->Eof() ? lDS->Value(0).toInt() : -1;
  }
  void Shot(const QString& pName) {
    // Lets pending layout and painting finish, so that the picture shows the state the test has
    // just set.
    QCoreApplication::processEvents();
    QDir().mkpath(testsupport::artefactDir());
    EXPECT_TRUE(window->Form()->grab().save(testsupport::artefactDir() + "/" + pName));
  }

  std::unique_ptr<TLMRCatalogWindow> window;
};

TEST_F(CatalogWindowHarnessTest, ExpandingToALeafShowsItsArticlesWithPrices) {
  Open();
  EXPECT_TRUE(window->Form()->isVisible());
  EXPECT_GT(window->Form()->advTBMnuMain->actions().size(), 0);
  TLMRTreeNodeItem* lLeaf = Node(kProximity);
  ASSERT_NE(lLeaf, nullptr);
  ExpandTo(lLeaf);
  // Has to be fatal here: a failed assertion inside ExpandTo ends only that helper, and the checks
  // below would then run on a different node.
  ASSERT_EQ(CurrentNodeID(), kProximity);

  // Order data shows; a click on its tab lists the node's articles.
  ASSERT_TRUE(Tabs()[0]);
  window->Form()->resize(1280, 900);
  QTabBar* lTabs = window->Form()->FraLMRDataArea->apcData->tabBar();
  QTest::mouseClick(lTabs, Qt::LeftButton, {}, lTabs->tabRect(0).center());
  EXPECT_EQ(window->DataAreaController()->GetCurrentTab(), 0);
  TDataAreaGrid* lGrid = window->GetCurrentDataViewController();
  ASSERT_EQ(lGrid, window->Grid(0));
  const int lCount = NodeArticles(kProximity);
  ASSERT_GT(lCount, 0);
  // One row for each distinct article: a double or missing row in the grid would show as a
  // different count.
  EXPECT_EQ(lGrid->Frame()->Model()->rowCount(), lCount);
  const int lListPrice = Column(lGrid, "listprice");
  ASSERT_GE(lListPrice, 0);
  // Rows are counted by the currency sign in the price cell. One hit is enough, because an article
  // may be without a list price.
  int lPriced = 0;
  for (int lRow = 0; lRow < lCount; ++lRow)
    if (Cell(lGrid, lRow, lListPrice).contains(lGrid->View()->CalcEnv().ShownCurrencySign)) ++lPriced;
  EXPECT_GT(lPriced, 0) << "list prices in the shown currency";
  // The breadcrumb follows the tree.
  EXPECT_EQ(window->Form()->FraLMRDataArea->LaTitle->text(), lLeaf->GetText(root->CurrentDataLanguage()));
  Shot("catalogwindow-orderdata.png");

  // Every other visible tab, the grid of the active one or none.
  const struct {
    int tab;
    const char* shot;
    int grid;
  } kTabs[] = {{1, "catalogwindow-accessories.png", 1},
               {2, "catalogwindow-productinformation.png", -1},
               {3, "catalogwindow-configurators.png", -1}};
  for (const auto& c : kTabs) {
    // Which tabs appear depends on the node's data, so a hidden one is skipped rather than counted
    // as an error.
    if (!Tabs()[size_t(c.tab)]) continue;
    SCOPED_TRACE(c.tab);
    window->DataAreaController()->SetCurrentTab(c.tab);
    // The active grid must be the very object the window keeps for that tab. A tab marked -1 has
    // no grid and must give null.
    EXPECT_EQ(window->GetCurrentDataViewController(), c.grid < 0 ? nullptr : window->Grid(c.grid));
    Shot(c.shot);
  }
}

TEST_F(CatalogWindowHarnessTest, CloseAndReopenRestoresGeometryPanelNodeAndTab) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  window->DataAreaController()->SetCurrentTab(2);
  window->Form()->setGeometry(40, 30, 950, 620);
  // The width is set while the panel is still open, and then the panel is collapsed. The reopened
  // window is expected to ignore these 250 pixels.
  window->Form()->SetTreeAreaWidth(250);
  window->Form()->SetTreeAreaState(0);
  window->Form()->HideHeaderArea();
  QCoreApplication::processEvents();
  Close();
  TLMRSettingsController* lSettings = root->SettingsController();
  // The values are in the settings once the window is closed, so they are read before the second
  // window opens.
  EXPECT_EQ(lSettings->GetValue("Catalog/View/CurrentNode"), kProximity);
  EXPECT_EQ(lSettings->GetValue("Catalog/Form/TreeState"), "0");

  Open();
  EXPECT_EQ(window->Form()->geometry(), QRect(40, 30, 950, 620));
  EXPECT_EQ(window->Form()->TreeAreaState(), 0);
  // A collapsed panel comes back at a quarter of the window's width.
  EXPECT_EQ(window->Form()->TreeAreaWidth(), 950 / 4);
  EXPECT_EQ(CurrentNodeID(), kProximity);
  EXPECT_EQ(window->DataAreaController()->GetCurrentTab(), 2);
  EXPECT_FALSE(window->Form()->paTitleArea->isVisible());
  // Brought back before closing because SetUp's list has no key for the header, and a hidden one
  // would otherwise be passed on to later cases.
  window->Form()->ShowHeaderArea();
  Close();

  // With the default tree the stored node is not restored.
  lSettings->SetValue("Catalog/UseDefaultTree", "1", shcUserdata);
  Open();
  // The settings still hold the leaf from the first close, so this shows that the switch wins over
  // a stored node. Some default node must be current all the same.
  EXPECT_NE(CurrentNodeID(), kProximity);
  EXPECT_FALSE(CurrentNodeID().isEmpty());
}

TEST_F(CatalogWindowHarnessTest, AStoredNodeThatNoLongerExistsLeavesTheDefaultNode) {
  TLMRSettingsController* lSettings = root->SettingsController();
  // Each case spoils one part of an otherwise valid key: an unknown node, an unknown tree type,
  // and a version that is not installed.
  const struct {
    const char* tree;
    const char* version;
    const char* node;
  } kCases[] = {{"0", "1", "0099999999"}, {"7", "1", "0010103040"}, {"0", "3.5", "0010103040"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.node);
    lSettings->SetValue("Catalog/View/CurrentTree", c.tree, shcUserdata);
    lSettings->SetValue("Catalog/View/CurrentVersion", c.version, shcUserdata);
    lSettings->SetValue("Catalog/View/CurrentNode", c.node, shcUserdata);
    // The tab belongs to the stored node. When the node cannot be restored, its tab must not be
    // applied to the default node either.
    lSettings->SetValue("Catalog/View/CurrentTab", "1", shcUserdata);
    // Started before the window opens, because the message is written while the window restores
    // its state.
    TLogCapture log;
    Open();
    EXPECT_FALSE(CurrentNodeID().isEmpty());
    EXPECT_TRUE(log.Contains("no longer exists"));
    EXPECT_NE(window->DataAreaController()->GetCurrentTab(), 1);
    Close();
  }
}

TEST_F(CatalogWindowHarnessTest, WindowVariablesFollowTheCurrentNodeAndRow) {
  Open();
  TLMRTreeNodeItem* lLeaf = Node(kProximity);
  ASSERT_TRUE(window->GotoNode(lLeaf));
  window->DataAreaController()->SetCurrentTab(0);
  TDataAreaGrid* lGrid = window->GetCurrentDataViewController();
  ASSERT_NE(lGrid, nullptr);
  // The second row is taken on purpose: a variable that always read the first row would give
  // another order number.
  lGrid->Frame()->vcxGrid->selectRow(1);
  const QString lPartNo = lGrid->FocusedValue("PartNo");
  ASSERT_FALSE(lPartNo.isEmpty());
  // The expected texts pin the format too: the version 1.0 appears as "1", and the technical ID is
  // filled up to three digits, so that 7 would read "007". The order number comes from the focused
  // row, and the article list and program path are empty.
  const struct {
    TSWVarName name;
    QString param, value;
  } kCases[] = {
      {swvNodeID, "", kProximity},
      {swvTreeType, "", "0"},
      {swvTreeVersion, "", "1"},
      {swvTechID, "", QString::asprintf("%.3d", int(lLeaf->TecID()))},
      {swvDataLanguage, "", root->CurrentDataLanguage()},
      {swvPartNo, "", lPartNo},
      {swvMLFBLIST, "", ""},
      {swvProgramPath, "", ""},
      {swvURL, "WORLDBUTTON", window->URLController()->GetURL("WORLDBUTTON")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(int(c.name));
    EXPECT_EQ(window->GetWindowVarValue(c.name, c.param), c.value);
  }
  EXPECT_TRUE(window->GetWindowVarValue(swvURL, "WORLDBUTTON").contains("127.0.0.1"));
  // Both placeholders are replaced within one text and the slash between them is kept.
  EXPECT_EQ(window->Parse("[*NODEID*]/[*PARTNO*]", sweNone), kProximity + "/" + lPartNo);
}

TEST_F(CatalogWindowHarnessTest, JumpToAnArticleSelectsItsTabAndRow) {
  Open();
  TLMRTreeNodeItem* lLeaf = Node(kProximity);
  ASSERT_TRUE(window->GotoNode(lLeaf));
  window->DataAreaController()->SetCurrentTab(0);
  const TDataAreaGrid* lGrid = window->Grid(0);
  ASSERT_GT(lGrid->Frame()->Model()->rowCount(), 2);
  lGrid->Frame()->vcxGrid->selectRow(2);
  const QString lPartNo = lGrid->FocusedValue("PartNo");
  // Leaves the order data first, so that the jump has to bring back the tab as well as the row.
  window->DataAreaController()->SetCurrentTab(2);
  EXPECT_TRUE(window->JumpToArticle(TLMRTreeNodeItemJumpInfo(lLeaf, true, "F", lPartNo)));
  EXPECT_EQ(window->DataAreaController()->GetCurrentTab(), 0);
  EXPECT_EQ(lGrid->FocusedValue("PartNo"), lPartNo);
  // An order number the node does not list is not found.
  EXPECT_FALSE(window->JumpToArticle(TLMRTreeNodeItemJumpInfo(lLeaf, true, "F", "7QX9 999-9ZZ99-9ZZ9")));
  // Without a node there is nowhere to look, so the jump fails even for an order number that
  // exists.
  EXPECT_FALSE(window->JumpToArticle(TLMRTreeNodeItemJumpInfo(nullptr, true, "F", lPartNo)));
}

TEST_F(CatalogWindowHarnessTest, CartWindowsShowArticlesAndTheirSuccessorsInTheCatalog) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  window->DataAreaController()->SetCurrentTab(0);
  const TDataAreaGrid* lGrid = window->Grid(0);
  // Makes sure that row 3 exists before it is selected.
  ASSERT_GT(lGrid->Frame()->Model()->rowCount(), 3);
  lGrid->Frame()->vcxGrid->selectRow(3);
  const QString lPartNo = lGrid->FocusedValue("PartNo");
  // Elsewhere in the tree, "show in catalogue" goes to the article's node and row.
  lGrid->Frame()->vcxGrid->selectRow(0);
  // Row 0 is focused and another tab is shown by now. The expected number can therefore only come
  // from the request itself, not from a selection left over.
  window->DataAreaController()->SetCurrentTab(2);
  EXPECT_TRUE(window->DoCartMenuAction(86, {lPartNo}));
  const TDataAreaGrid* lShown = window->GetCurrentDataViewController();
  ASSERT_NE(lShown, nullptr);
  EXPECT_EQ(lShown->FocusedValue("PartNo"), lPartNo);

  const struct {
    int action;
    QStringList params;
    bool result;
  } kCases[] = {
      {86, {"7QX9 999-9ZZ99-9ZZ9"}, false},   // unknown number
      {86, {}, false},                        // nothing to show
      {87, {kDemoCaseOld, "INFO"}, true},     // has a successor
      {87, {kDemoCaseOld, "info"}, false},    // the mode is written in capitals
      {87, {kDemoCaseOld, "ELSE"}, false},    // no such mode
      {87, {kDemoCasePlain, "INFO"}, false},  // no successor
      {88, {lPartNo}, false},                 // not a request to the catalogue
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.params.join(",").toStdString());
    EXPECT_EQ(window->DoCartMenuAction(c.action, c.params), c.result);
  }
}

TEST_F(CatalogWindowHarnessTest, CommandsOfMissingPartsAreRefusedWithALogLine) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  // The first key is written in small letters, so the case also shows that a command is recognised
  // in that spelling.
  const struct {
    const char* action;
    const char* target;
  } kCases[] = {{"mnusearch_complete", "search"},
                {"MNUSHOPPINGCART_NEW", "carts"},
                {"MNUSHOPPINGCART_QUICKORDER", "quick order"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.action);
    // A fresh capture for each command, so that the line logged for one cannot satisfy the check
    // of the next.
    TLogCapture log;
    window->Handle()->DoMenuAction(c.action);
    EXPECT_TRUE(log.Contains(QStringLiteral("the %1 are not available").arg(c.target)));
  }
  // The cart windows' request for the quick order is answered False.
  EXPECT_FALSE(window->DoCartMenuAction(90, {}));
}

TEST_F(CatalogWindowHarnessTest, TheWorldButtonOpensTheTreeTypesURL) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  QStringList lOpened;
  // Takes the place of the system's browser and keeps the address. Returning true reports it as
  // opened. TearDown removes the function, which refers to the local list.
  TURLController::SetOpenURLFunction([&](const QUrl& pURL) {
    lOpened << pURL.toString();
    return true;
  });
  EXPECT_TRUE(window->DataAreaController()->WorldButtonClick());
  // Fatal, since the first entry is read next. Exactly one address also rules out a second opening
  // by the same click.
  ASSERT_EQ(lOpened.size(), 1);
  EXPECT_TRUE(lOpened[0].startsWith("http://127.0.0.1")) << lOpened[0].toStdString();
}

TEST_F(CatalogWindowHarnessTest, TheNodePictureGoesToTheClipboardAndToAFile) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  window->DataAreaController()->SetCurrentTab(2);
  const QString lPicture = window->DataAreaController()->CurrentNodeImagePath();
  ASSERT_FALSE(lPicture.isEmpty()) << "the leaf, an ancestor or the default picture";
  window->Desktop()->NodeImageToClipboard();
  EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());

  QTemporaryDir lOut;
  // Two formats that can be written, and a path in a folder that does not exist, so that saving
  // fails without any special rights.
  const struct {
    QString file;
    bool saved;
  } kCases[] = {{lOut.path() + "/node.png", true},
                {lOut.path() + "/node.jpg", true},
                {lOut.path() + "/missing/node.png", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file.toStdString());
    TLMRCatalogDesktop::SetSaveFileFunction(
        [&](QWidget*, const QString&, const QString&, const QString&) { return c.file; });
    QString lFile;
    EXPECT_EQ(window->Desktop()->NodeImageToFile(lFile), c.saved);
    // The chosen name is handed back even when saving failed, which lets the caller name the file
    // in its message.
    EXPECT_EQ(lFile, c.file);
    EXPECT_EQ(QFileInfo::exists(c.file), c.saved);
    if (c.saved) {
      // Reading the file back proves that it holds a picture and is not just an empty file with
      // the right name.
      EXPECT_FALSE(QPixmap(c.file).isNull());
    }
  }
  // Through the menu a failed save is told and logged.
  const QString lBad = lOut.path() + "/missing/node.png";
  TLMRCatalogDesktop::SetSaveFileFunction(
      [&](QWidget*, const QString&, const QString&, const QString&) { return lBad; });
  TLogCapture log;
  QString lMessage;
  // The box would block the menu action below, so its handler is prepared first: it collects the
  // label texts and closes the box. The cast is there because reject is public in QDialog.
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    for (QLabel* l : pBox->findChildren<QLabel*>()) lMessage += l->text();
    static_cast<QDialog*>(pBox)->reject();
  });
  window->Handle()->DoMenuAction("MNUPOP_NodeImageToFile");
  EXPECT_FALSE(lMessage.isEmpty());
  EXPECT_TRUE(log.Contains("missing/node.png")) << log.Lines().join("\n").toStdString();
}

TEST_F(CatalogWindowHarnessTest, TheDataSheetPrintsTheProductPage) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  window->DataAreaController()->SetCurrentTab(2);
  QTemporaryDir lOut;
  const QString lPdf = lOut.path() + "/sheet.pdf";
  int lPreviews = 0;
  // Stands in for the preview dialog: it directs the printer to a PDF file and runs the painting
  // function itself, so the printed page can be checked without a user or a real printer.
  TLMRCatalogDesktop::SetPrintPreviewFunction(
      [&](QWidget*, QPrinter* pPrinter, const std::function<void(QPrinter*)>& pPaint) {
        ++lPreviews;
        pPrinter->setOutputFormat(QPrinter::PdfFormat);
        pPrinter->setOutputFileName(lPdf);
        pPaint(pPrinter);
        return true;
      });
  window->Handle()->DoMenuAction("MNUMAIN_DatasheetPrint");
  EXPECT_EQ(lPreviews, 1);
  QFile lFile(lPdf);
  ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
  // Five bytes are enough to recognise a PDF file. This proves that something was printed, not
  // what the page looks like.
  EXPECT_TRUE(lFile.read(5).startsWith("%PDF-"));
}

TEST_F(CatalogWindowHarnessTest, AnotherShownCurrencyRepricesTheGrid) {
  Open();
  ASSERT_TRUE(window->GotoNode(Node(kProximity)));
  window->DataAreaController()->SetCurrentTab(0);
  TDataAreaGrid* lGrid = window->GetCurrentDataViewController();
  ASSERT_NE(lGrid, nullptr);
  const int lListPrice = Column(lGrid, "listprice");
  ASSERT_GE(lListPrice, 0);
  // Counts the rows whose price shows the given sign. contains() gives a bool, which adds 1 or 0.
  const auto Priced = [&](const QString& pSign) {
    int n = 0;
    for (int lRow = 0; lRow < lGrid->Frame()->Model()->rowCount(); ++lRow)
      n += Cell(lGrid, lRow, lListPrice).contains(pSign);
    return n;
  };
  TLMRCountryCurrencyController* lCurrencies = root->LMRCountryCurrencyController();
  const QString lBefore = lCurrencies->ShownCurrency();
  // Kept as a copy, because the view's environment holds the new sign after the change.
  const QString lOldSign = lGrid->View()->CalcEnv().ShownCurrencySign;
  ASSERT_GT(Priced(lOldSign), 0);
  // Another currency from the window's currency menu.
  QMenu* lMenu = SubMenu(window->MenuController(), "MNUMAIN_Extras_CurrencySelection");
  ASSERT_NE(lMenu, nullptr);
  QAction* lOther = nullptr;
  for (QAction* a : lMenu->actions())
    if (!a->isChecked()) lOther = a;
  ASSERT_NE(lOther, nullptr) << "a second currency";
  lOther->trigger();
  ASSERT_NE(lCurrencies->ShownCurrency(), lBefore);
  // Choosing the menu entry changes the currency in the shared controller. The case then tells the
  // window itself, and this call has to bring the grid to the new prices.
  window->ShownCurrencyChanged();
  const QString lNewSign = lGrid->View()->CalcEnv().ShownCurrencySign;
  EXPECT_NE(lNewSign, lOldSign);
  EXPECT_GT(Priced(lNewSign), 0);
  // Not one price may keep the old sign, or the grid would be mixing two currencies.
  EXPECT_EQ(Priced(lOldSign), 0);
  // The currency controller belongs to the shared root, so the former currency is set again for
  // the other cases.
  lCurrencies->SetShownCurrency(lBefore);
}

// Carts, customers and details windows as the run-time menus see them.
class TRecordingTargets : public TLMRCatalogAbsentTargets {
 public:
  // The IDs differ from the positions 0 and 1, so passing a position instead of a cart would be
  // noticed.
  QList<TLMRCartRef> OpenCarts() const override { return {{7}, {9}}; }
  QString CartName(TLMRCartRef pCart) const override { return QStringLiteral("Auftrag %1").arg(pCart.Id); }
  void ShowCart(TLMRCartRef pCart) override { shown << pCart.Id; }
  QString ActiveCustomerNumber() const override { return active; }
  // Fills in the numbers even when it reports failure, so the caller has to go by the result and
  // not by the list.
  bool CustomerNumbers(QStringList& pNumbers) const override {
    pNumbers = numbers;
    return !failCustomers;
  }
  void SetActiveCustomer(const QString& pNumber) override { active = pNumber; }
  QStringList WindowList() const override { return {"7QX2 214-1KG40-0XB0"}; }
  // Receives a position in WindowList(), unlike ShowCart(), which receives the cart itself.
  void ActivateWindow(int pIndex) override { activated << pIndex; }

  // The second number holds an ampersand, the character that menus treat as a shortcut mark.
  QStringList numbers{"10001", "10&002"};
  QString active = "10001";
  bool failCustomers = false;
  QList<int> shown;
  QList<int> activated;
};

TEST_F(CatalogWindowHarnessTest, RunTimeMenusFollowCartsCustomersAndDetailsWindows) {
  Open();
  TLMRMenuController* lMenus = window->MenuController();
  // The currency sub-menu offers the allowed currencies.
  QMenu* lCurrencies = SubMenu(lMenus, "MNUMAIN_Extras_CurrencySelection");
  ASSERT_NE(lCurrencies, nullptr);
  EXPECT_FALSE(lCurrencies->actions().isEmpty());

  TRecordingTargets lTargets;
  // One object plays all three parts. It is local to this case while the window lives on until
  // TearDown, so the pointers have to be taken back at the end.
  window->SetCarts(&lTargets);
  window->SetCustomers(&lTargets);
  window->SetDetails(&lTargets);
  // Open carts follow the definition's entries of the cart button's menu.
  QMenu* lCartMenu = window->Form()->btShowShoppingCart->menu();
  ASSERT_NE(lCartMenu, nullptr);
  QStringList lCarts;
  QAction* lLast = nullptr;
  // The menu also holds fixed entries, so those of the carts are picked out by the beginning of
  // their text.
  for (QAction* a : lCartMenu->actions())
    if (a->text().startsWith("Auftrag")) {
      lCarts << a->text();
      lLast = a;
    }
  EXPECT_EQ(lCarts, (QStringList{"Auftrag 7", "Auftrag 9"}));
  // The last entry is the second cart, so its ID 9 must arrive and not its position 1.
  lLast->trigger();
  EXPECT_EQ(lTargets.shown, QList<int>{9});
  // Built again, the list is not doubled.
  window->UpdateCartMenus();
  int lCount = 0;
  for (QAction* a : lCartMenu->actions()) lCount += a->text().startsWith("Auftrag");
  EXPECT_EQ(lCount, 2);

  // Customers: one checkable item each, the active one checked; "&" left out when chosen.
  // Plugged in after Init, the customers show at once.
  EXPECT_EQ(window->Form()->advSBPanels[0]->text(), "Kundennummer: 10001");
  ASSERT_NE(SubMenu(lMenus, "MNUMAIN_Customer_SetActive"), nullptr);
  EXPECT_EQ(SubMenu(lMenus, "MNUMAIN_Customer_SetActive")->actions().size(), 2);
  window->ShowActiveCustomerData();
  EXPECT_EQ(window->Form()->advSBPanels[0]->text(), "Kundennummer: 10001");
  QMenu* lCustomers = SubMenu(lMenus, "MNUMAIN_Customer_SetActive");
  ASSERT_NE(lCustomers, nullptr);
  ASSERT_EQ(lCustomers->actions().size(), 2);
  EXPECT_TRUE(lCustomers->actions()[0]->isChecked());
  EXPECT_FALSE(lCustomers->actions()[1]->isChecked());
  EXPECT_TRUE(lMenus->GetMenueEnabled("MNUMAIN_Customer_SetActive"));
  // The item for "10&002" makes "10002" the active customer.
  lCustomers->actions()[1]->trigger();
  EXPECT_EQ(lTargets.active, "10002");
  // An empty list is a valid answer: the update succeeds and the menu is merely disabled. The
  // failure set further down must instead return false and leave a line in the log.
  lTargets.numbers.clear();
  EXPECT_TRUE(window->UpdateCustomerMenu());
  EXPECT_FALSE(lMenus->GetMenueEnabled("MNUMAIN_Customer_SetActive"));
  lTargets.failCustomers = true;
  {
    TLogCapture log;
    EXPECT_FALSE(window->UpdateCustomerMenu());
    EXPECT_TRUE(log.Contains("customer menu"));
  }

  // Details windows by their article.
  window->UpdateWindowListMenu();
  EXPECT_TRUE(lMenus->GetMenueEnabled("MNUMAIN_Windowlist_ArticleDetails"));
  QMenu* lWindows = SubMenu(lMenus, "MNUMAIN_Windowlist_ArticleDetails");
  ASSERT_NE(lWindows, nullptr);
  ASSERT_EQ(lWindows->actions().size(), 1);
  EXPECT_EQ(lWindows->actions()[0]->text(), "7QX2 214-1KG40-0XB0");
  lWindows->actions()[0]->trigger();
  // The only entry has position 0, and that position is what the details windows are given.
  EXPECT_EQ(lTargets.activated, QList<int>{0});
  // Unplugged before the local object goes out of scope, because the window is closed only
  // afterwards and must not call into it.
  window->SetCarts(nullptr);
  window->SetCustomers(nullptr);
  window->SetDetails(nullptr);
}

// Its own installation: the bad menu definition stays in its root.
TEST(CatalogWindowBadDataTest, AMalformedMainToolBarKeepsTheWindowFromOpening) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  // Resolves links in the temporary path, so that the root works with the real folder. The slash
  // at the end is needed because file names are simply appended.
  const QString lRoot = QFileInfo(lDir.path()).canonicalFilePath() + "/";
  TLMRBaseDataController* lBase = catalogtest::StartDemoRoot(lRoot);
  ASSERT_NE(lBase, nullptr);
  // A definition loaded last, so it wins over the installation's.
  ASSERT_TRUE(
      testsupport::writeFile(lRoot + "badmenus/ZZMENUES.XML", R"(<?xml version="1.0" encoding="UTF-8"?>
<menues><menuedef type="TOOLBAR" name="CATALOG_MAIN"><menue>
  <entry type="BUTTON"><text>Katalog</text><key>MNUMAIN_Catalog</key></entry><item/>
</menue></menuedef></menues>)"));
  // Added after the root has started and before the window is created, since Create is where the
  // bad tool bar has to be noticed.
  ASSERT_TRUE(lBase->MenuData()->AddMenuDataPath(lRoot + "badmenus/", 1));
  {
    TLogCapture log;
    // Create itself has to refuse, so a caller receives null rather than a window without its main
    // tool bar.
    EXPECT_EQ(TLMRCatalogWindow::Create(lBase), nullptr);
    // The log has to name the definition at fault and say what follows from it, because the null
    // alone explains neither.
    EXPECT_TRUE(log.Contains("CATALOG_MAIN"));
    EXPECT_TRUE(log.Contains("the window is not shown"));
  }
  // This root belongs to the test and not to a suite, so it is stopped here, while its temporary
  // folder still exists. The folder is removed when the function ends.
  catalogtest::StopDemoRoot(lBase);
}

}  // namespace
