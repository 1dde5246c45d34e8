// The navigation frames of a catalogue window together, before the window
// exists: tree frame, breadcrumb bar, bookmarks and the tech-data filter
// over an order-data list, on a freshly generated demo installation and
// the composition root's tree store and settings.
//
// The order-data list stands in for the article grid: the node's articles
// from the filter table, narrowed by the filter's condition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/BookmarkController.h"
#include "catalog/ui/BreadcrumbController.h"
#include "catalog/ui/FoAddBookmark.h"
#include "catalog/ui/FraGridFilterLMRTecData.h"
#include "catalog/ui/FraLMRTree.h"
#include "catalog/ui/FraPartNoTecDataFilterElement.h"
#include "catalog/ui/LMRTreeListModel.h"
#include "foundation/db/DBBackend.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/MenuController.h"

namespace {

// Leading part of a tree key's text. The fixture's Node() appends a ten-digit node ID, so
// "0010103040" becomes "KEY_00_001000_0010103040", which TLMRTreeKey::Create turns into a key. A
// node of another tree needs its full key text.
const QString kProducts = QStringLiteral("KEY_00_001000_");

// The frames as a catalogue window arranges them: the tree on the left;
// the breadcrumb, the filters and the order data on the right.
class TNavigationHarness : public QWidget {
 public:
  // The order counts here: the widgets come first because the controllers take them as arguments,
  // then the containers and the change handler are registered, and only then is the tree filled.
  // pRoot is borrowed and must outlive the harness.
  explicit TNavigationHarness(TLMRBaseDataController* pRoot) : vRoot(pRoot) {
    resize(1280, 640);
    // The frames are children of this widget, so QWidget's destructor deletes them. That runs
    // after the unique_ptr members are gone, so the controllers never outlive the frames they were
    // given.
    tree = new TfraLMRTree(this);
    tree->setFixedWidth(300);
    bar = new QWidget(this);
    bar->setFixedHeight(28);
    QPixmap lGlyph(8, 8);
    lGlyph.fill(QColor(96, 103, 111));
    glyph = new QLabel(this);
    glyph->setPixmap(lGlyph);
    glyph->hide();
    filter = new TfraGridFilterLMRTecData(this);
    textFilter = new QLabel(QStringLiteral("Artikelnummer: ____"), this);
    grid = new QListWidget(this);
    auto* lRight = new QVBoxLayout;
    lRight->addWidget(bar);
    lRight->addWidget(filter);
    lRight->addWidget(textFilter);
    lRight->addWidget(grid, 1);
    auto* lLayout = new QHBoxLayout(this);
    lLayout->addWidget(tree);
    lLayout->addLayout(lRight, 1);

    const QString lLang = vRoot->CurrentDataLanguage();
    controller = std::make_unique<TLMRTreeDataController>(vRoot->LMRTreeData());
    crumbs = std::make_unique<TBreadcrumbController>(bar, glyph, lLang);
    tree->Init(true, false, true, true, lLang);
    // The tree frame and the breadcrumb are two containers of one controller. That is what lets a
    // node chosen in one of them appear in the other.
    controller->AddTreeContainer(tree);
    controller->AddTreeContainer(crumbs.get());
    QObject::connect(controller.get(), &TLMRTreeDataController::OnNodeChanged, this,
                     [this] { NodeChanged(); });
    // The filter gets callbacks rather than values, because the current node and its data are
    // replaced with every node change. The tree type is null while no node is current, and Page()
    // may be null as well. The third callback reloads the list when the filter's condition
    // changes.
    filter->Init(
        vRoot->DBBackend(), vRoot->SettingsController(),
        [this] { return controller->CurrentNode() ? controller->CurrentNode()->TreeType() : nullptr; },
        [this] { return Page(); }, [this](QObject*) { LoadGrid(); }, vRoot->LStringHook());
    filter->BeginUpdate();
    filter->SetCurrentDataLanguage(lLang);
    filter->EndUpdate();

    // The menu controller must exist before MakeBookmarks, which passes its pointer and the tree
    // controller's to Init.
    menus = std::make_unique<TLMRMenuController>(vRoot->MenuData());
    menus->SetONLangISOHook(vRoot->LStringHook());
    bookmarks = MakeBookmarks();
    tree->btnBookmarks->setMenu(bookmarks->GetDropdownMenu(this));
    QObject::connect(tree->btnBookmarks, &QToolButton::clicked, this,
                     [this] { bookmarks->OnBookmarkButtonClick(tree->btnBookmarks); });
    // Each menu action is noted and reported as done, so a test can read the requested key from
    // the list instead of facing an opened window.
    menus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
      actions << pKey;
      pDone = true;
    });
    controller->FillTreeContainers();
    // Delivers what is posted to the controller at once, without an event loop, so a test starts
    // with the first node already handled.
    QCoreApplication::sendPostedEvents(controller.get());
  }

  // Each call builds a further bookmark controller over the same settings, menus and tree. The
  // bookmark test uses a second one to play another window. The caller owns the result and has to
  // drop it before the harness, whose controllers it points to.
  std::unique_ptr<TBookmarkController> MakeBookmarks() {
    auto lBookmarks = std::make_unique<TBookmarkController>(this);
    lBookmarks->SetOnGetSettings(GetSettingsHookOf(vRoot->SettingsController()));
    lBookmarks->SetOnSetSettings(SaveSettingsHookOf(vRoot->SettingsController()));
    lBookmarks->SetOnGetLString(vRoot->LStringHook());
    lBookmarks->SetCurrentGUILanguage(vRoot->CurrentGUILanguage());
    // Init comes last, when the settings and string hooks and the language are in place.
    lBookmarks->Init(menus.get(), controller.get());
    return lBookmarks;
  }

  // The order-data page of the current node.
  tLMRNodeDataPageItem* Page() {
    // No node data is loaded before the first node change or when no node is current. The filter
    // and LoadGrid both have to cope with the null.
    if (!vNodeData) return nullptr;
    // The first page with order data wins. A node whose pages are all of other kinds gives null,
    // just like a node without data.
    for (int i = 0; i < vNodeData->PageCount(); ++i) {
      tLMRNodeDataPageItem* lPage = vNodeData->GetPageByIndex(i);
      if (lPage->Definition()->ContentType() == tLMRNodeDataPageDefinitionItem::kContentTypeOrderData)
        return lPage;
    }
    return nullptr;
  }

  // What the window does when the node changed: the data area loads.
  void NodeChanged() {
    // Counted so that a test can tell a single change from two in a row, as when a link leads on
    // to its target.
    ++nodeChanges;
    TLMRTreeNodeItem* lNode = controller->CurrentNode();
    // Replaced before the filter is reset, because the filter asks Page() through its callback and
    // would otherwise see the previous node's page. Page pointers taken earlier must not be used
    // after this line.
    vNodeData = lNode ? vRoot->LMRNodeDataController()->GetNodeData(lNode->Key()) : nullptr;
    filter->BeginUpdate();
    filter->ResetFilter();
    filter->EndUpdate();
    // The label for the text filter and the tech-data filter take turns: exactly one of them is
    // meant to be seen for a node.
    textFilter->setVisible(!filter->GetFilterActive());
    LoadGrid();
  }

  // Returns nothing because the fatal assertions inside need a void function. They leave only this
  // method, so the calling test goes on with whatever the list holds by then.
  void LoadGrid() {
    grid->clear();
    const tLMRNodeDataPageItem* lPage = Page();
    // The list is already cleared, so a node without order data ends up empty instead of keeping
    // the last node's articles.
    if (!lPage) return;
    const TLMRTreeKey& lKey = lPage->Parent()->TreeKey();
    const tDBPhysTableInfo lInfo = vRoot->DBBackend()->GetPhysTableInfo("Treefilter_Data", 1);
    ASSERT_NE(lInfo.DBHandler, nullptr);
    const QString lTable = lInfo.DBHandler->QuotedTableName(lInfo.TableName);
    QString lSQL = "SELECT DISTINCT PartNo FROM " + lTable +
                   " WHERE TreeType = ? AND Version = ? AND NodeID = ? AND LangISO = ?";
    // The values follow the question marks: tree type, version, node ID, language. The filter's
    // own values are appended after these four because its text comes after them in the statement.
    QVariantList lValues{qint64(lKey.TreeType), double(lKey.TreeVersion), lKey.NodeID,
                         vRoot->CurrentDataLanguage()};
    const TSQLCondition lCondition = filter->GetSQLWherePart();
    // Without a choice the condition is empty, and adding it would leave an AND with nothing
    // behind it.
    if (!lCondition.IsEmpty()) {
      lSQL += " AND " + lCondition.Text;
      lValues += lCondition.Values;
    }
    // The sort clause can only be added now, after the optional condition. DISTINCT above keeps an
    // article with several filter rows to one entry, so the list's count is a count of articles.
    auto lDS = lInfo.DBHandler->GetForwardDataset(lSQL + " ORDER BY PartNo", dsSQL, lValues);
    ASSERT_TRUE(lDS);
    for (; !lDS->Eof(); lDS->Next()) grid->addItem(lDS->AsString(0).value_or(QString()));
    // Asked after the loop, so that a read error while stepping is not taken for a short but
    // complete list.
    ASSERT_FALSE(lDS->Failed());
  }

  TLMRTreeNodeItem* Node(const QString& pKeyText) const {
    return controller->FindNode(TLMRTreeKey::Create(pKeyText));
  }
  // Selects and then delivers the controller's posted events, so that tree, breadcrumb and order
  // data can be checked as soon as this returns.
  void Choose(TLMRTreeNodeItem* pNode) {
    controller->SetCurrentNode(pNode);
    QCoreApplication::sendPostedEvents(controller.get());
  }
  // Takes the captions from the controller and not from the buttons, whose text may be shortened
  // to the elision mark or have its ampersands doubled.
  QStringList Crumbs() const {
    QStringList lCaptions;
    for (int i = 0; i < crumbs->ButtonCount(); ++i) lCaptions << crumbs->ButtonCaption(i);
    return lCaptions;
  }

  TLMRBaseDataController* vRoot;
  tLMRNodeDataItemPtr vNodeData;
  TfraLMRTree* tree;
  QWidget* bar;
  QLabel* glyph;
  TfraGridFilterLMRTecData* filter;
  QLabel* textFilter;
  QListWidget* grid;
  // Members are destroyed from the bottom up: the bookmarks go before the menus and the tree
  // controller they point to, and the breadcrumb before the controller it is registered with. Keep
  // this order when adding members.
  std::unique_ptr<TLMRTreeDataController> controller;
  std::unique_ptr<TBreadcrumbController> crumbs;
  std::unique_ptr<TLMRMenuController> menus;
  std::unique_ptr<TBookmarkController> bookmarks;
  QStringList actions;
  int nodeChanges = 0;
};

// One demo installation and one started composition root for all cases.
class NavigationHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  static void SetUpTestSuite() {
    StartSuiteRoot();
    ASSERT_NE(root, nullptr);
  }
  void SetUp() override {
    // Checked again for each case, since a failed start leaves nothing to build the harness on.
    ASSERT_NE(root, nullptr);
    // The composition root is shared and the manual-filter case leaves this setting at "1".
    // Without the reset, the result of the other cases would depend on the order they run in.
    root->SettingsController()->SetValue(TfraGridFilterLMRTecData::kManualModeKey, "0", shcPrivate);
    harness = std::make_unique<TNavigationHarness>(root);
    // Shown and laid out before any test acts, because clicks need real item rectangles and the
    // breadcrumb shortens its captions by the width it has.
    harness->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { harness.reset(); }

  TLMRTreeNodeItem* Node(const QString& pID) const { return harness->Node(kProducts + pID); }
  // Searches the entries the list holds at the moment. An invalid index means the node is not
  // among them, which the tests use to see which tree is loaded.
  QModelIndex Entry(TLMRTreeNodeItem* pNode) const {
    for (int i = 0; i < harness->tree->vModel->EntryCount(); ++i) {
      const QModelIndex lIndex = harness->tree->vModel->IndexOfEntry(i);
      if (harness->tree->vModel->NodeAt(lIndex) == pNode) return lIndex;
    }
    return {};
  }
  void ClickInTree(TLMRTreeNodeItem* pNode) {
    const QModelIndex lIndex = Entry(pNode);
    ASSERT_TRUE(lIndex.isValid());
    // visualRect is only of use for an entry in view, so the list scrolls there before the click
    // is placed in the middle of it.
    harness->tree->cxTree->scrollTo(lIndex);
    QTest::mouseClick(harness->tree->cxTree->viewport(), Qt::LeftButton, {},
                      harness->tree->cxTree->visualRect(lIndex).center());
    QCoreApplication::sendPostedEvents(harness->controller.get());
  }
  // Entry 0 is the prompt to choose, so the values proper start at index 1.
  QStringList Items(int pElement) const {
    QStringList lItems;
    const TfraPartNoTecDataFilterElement* lElement = harness->filter->Element(pElement);
    for (int i = 0; i < lElement->ItemCount(); ++i) lItems << lElement->GetItemName(i);
    return lItems;
  }
  void Choose(int pElement, const QString& pText) {
    const int lIndex = Items(pElement).indexOf(pText);
    // Refuses both -1 for a text that is not offered and 0 for the prompt, which would clear the
    // choice rather than make one.
    ASSERT_GT(lIndex, 0) << pText.toStdString();
    harness->filter->Element(pElement)->ChooseItem(lIndex);
  }
  // The proximity switches in German whose filter row meets the condition.
  static int CountWhere(const QString& pCondition) {
    // The expected number comes straight from the table, past the filter under test. A query
    // without a result gives -1, which can match no count of list entries.
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Treefilter_Data", 1);
    auto lDS = lInfo.DBHandler->GetForwardDataset(
        "SELECT COUNT(DISTINCT PartNo) FROM " + lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
            " WHERE NodeID = '0010103040' AND LangISO = 'DE' AND " + pCondition,
        dsSQL);
    return lDS ? int(lDS->AsInteger(0).value_or(-1)) : -1;
  }
  // sendEvent runs the receiver's handlers before it returns, so the event may live on the stack
  // and its effect can be checked on the next line.
  static void Send(QObject* pTo, QEvent::Type pType) {
    QEvent lEvent(pType);
    QCoreApplication::sendEvent(pTo, &lEvent);
  }

  std::unique_ptr<TNavigationHarness> harness;
};

TEST_F(NavigationHarnessTest, TreeListComboAndBreadcrumbStayInStep) {
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010007509"));
  EXPECT_EQ(harness->tree->cxCoTreeType->currentText(), "Produktkatalog");
  EXPECT_EQ(harness->Crumbs(), QStringList{"Korvane Produktkatalog"});
  ClickInTree(Node("0010103040"));
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010103040"));
  EXPECT_EQ(harness->tree->CurrentNode(), Node("0010103040"));
  EXPECT_EQ(harness->Crumbs(),
            (QStringList{"Korvane Produktkatalog", "Automatisierungstechnik", "Näherungsschalter"}));
  EXPECT_GT(harness->grid->count(), 0) << "the data area loaded after the change";

  // A link inside the tree leads to its target.
  const int lChanges = harness->nodeChanges;
  ClickInTree(Node("0010101040"));
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010101030"));
  EXPECT_EQ(harness->tree->CurrentNode(), Node("0010101030"));
  EXPECT_EQ(harness->Crumbs().last(), "Hilfsschalter und Zubehör");
  // One step more, not two: the click on the link and the move to its target reach the window as a
  // single change.
  EXPECT_EQ(harness->nodeChanges, lChanges + 1);

  // A link into another tree is itself current, and that tree is loaded.
  TLMRTreeNodeItem* lAppLink = harness->Node("KEY_01_001000_0020005000");
  ASSERT_NE(lAppLink, nullptr);
  // Here the link stays current itself, unlike the link within the tree just before, where the
  // target took its place.
  harness->Choose(lAppLink);
  EXPECT_EQ(harness->controller->CurrentNode(), lAppLink);
  EXPECT_EQ(harness->tree->cxCoTreeType->currentText(), "Anwendungen & Branchen");
  EXPECT_EQ(harness->tree->CurrentNode(), lAppLink);
  EXPECT_TRUE(Entry(Node("0010103040")).isValid() == false) << "the list holds the other tree";
  EXPECT_EQ(harness->Crumbs(), (QStringList{"Anwendungen & Branchen", "Zum Produktkatalog"}));

  // The combo chooses a tree's root.
  harness->tree->cxCoTreeType->setCurrentIndex(0);
  // The handler is called by hand in place of a user's pick, after the index has been set in code.
  harness->tree->cxCoTreeTypeClick();
  QCoreApplication::sendPostedEvents(harness->controller.get());
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010007509"));
  EXPECT_TRUE(Entry(Node("0010103040")).isValid());
}

TEST_F(NavigationHarnessTest, BreadcrumbOfADeepLeafWithPopupAndAmpersands) {
  const QString lAmpersands = "Getriebemotoren && Antriebssysteme für die Förder- und Lagertechnik";
  harness->Choose(Node("0010104032"));
  // Fatal, because the following lines index the third caption and button.
  ASSERT_EQ(harness->crumbs->ButtonCount(), 5);
  EXPECT_EQ(harness->Crumbs()[2], lAmpersands);
  EXPECT_EQ(harness->tree->vModel->data(Entry(Node("0010104030"))).toString(), lAmpersands);
  // The long path does not fit: the third caption gives way first.
  EXPECT_EQ(harness->crumbs->Button(2)->text(), kBreadcrumbElision);
  // In full width it shows both ampersands ("&&" in a button's text is one "&").
  harness->resize(2400, harness->height());
  QCoreApplication::processEvents();
  // A single ampersand in a button's text marks a shortcut key, so each one has to be doubled: the
  // two in the caption become four in the text.
  EXPECT_EQ(harness->crumbs->Button(2)->text(), QString(lAmpersands).replace("&", "&&"));
  harness->resize(1280, harness->height());
  QCoreApplication::processEvents();

  // The pop-up of the second button: after the show ticks, closed after leaving.
  QToolButton* lButton = harness->crumbs->Button(1);
  // The pointer is simulated by Enter events for the bar and then the button. The timer ticks are
  // called directly, so the case does not hang on real time, and the pop-up itself appears with a
  // posted event.
  Send(harness->bar, QEvent::Enter);
  Send(lButton, QEvent::Enter);
  harness->crumbs->TimerTick();
  harness->crumbs->TimerTick();
  QCoreApplication::sendPostedEvents(harness->crumbs.get());
  ASSERT_NE(harness->crumbs->Popup(), nullptr);
  EXPECT_EQ(harness->crumbs->PopupNode(), Node("0010104000"));
  QStringList lEntries;
  for (const QToolButton* b : harness->crumbs->Popup()->findChildren<QToolButton*>()) lEntries << b->text();
  EXPECT_TRUE(lEntries.contains(QString(lAmpersands).replace("&", "&&")))
      << lEntries.join(", ").toStdString();
  QCoreApplication::processEvents();
  ASSERT_TRUE(harness->grab().save(testsupport::artefactDir() + "/BreadcrumbWithPopup.png"));
  Send(lButton, QEvent::Leave);
  // Four ticks have to be enough for closing. The exact number needed is left open.
  for (int i = 0; i < 4; ++i) harness->crumbs->TimerTick();
  QCoreApplication::sendPostedEvents(harness->crumbs.get());
  EXPECT_EQ(harness->crumbs->Popup(), nullptr);

  // The second of five buttons leaves two; tree list and controller follow.
  harness->crumbs->Button(1)->click();
  QCoreApplication::sendPostedEvents(harness->controller.get());
  EXPECT_EQ(harness->crumbs->ButtonCount(), 2);
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010104000"));
  EXPECT_EQ(harness->tree->CurrentNode(), Node("0010104000"));
}

TEST_F(NavigationHarnessTest, TechDataFilterNarrowsTheListsAndTheOrderData) {
  harness->Choose(Node("0010103040"));
  // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
  ASSERT_FALSE(harness->filter->isHidden());
  EXPECT_TRUE(harness->textFilter->isHidden());
  ASSERT_EQ(harness->filter->ElementCount(), 4);
  EXPECT_EQ(harness->filter->Element(1)->Title(), "Schaltabstand");
  // The distances are in order of their numbers. Sorted as text, "10 mm" would come right after
  // "1,5 mm".
  EXPECT_EQ(Items(1), (QStringList{"Bitte auswählen", "1,5 mm", "2 mm", "4 mm", "10 mm"}));
  // The single value: chosen, disabled, no condition.
  EXPECT_EQ(harness->filter->Element(3)->SelectedName(), "IP67");
  EXPECT_FALSE(harness->filter->Element(3)->ListEnabled());
  EXPECT_TRUE(harness->filter->GetSQLWherePart().IsEmpty());
  const int lAll = harness->grid->count();
  ASSERT_GT(lAll, 4);

  Choose(1, "10 mm");
  const int lTen = harness->grid->count();
  EXPECT_LT(lTen, lAll);
  EXPECT_EQ(lTen, CountWhere("Caption02 = '10 mm'")) << "the articles of that distance";
  // The other lists offer only what goes with it.
  for (int i : {0, 2}) {
    SCOPED_TRACE(i);
    const QStringList lItems = Items(i);
    // At most the prompt and one value for each remaining article.
    EXPECT_LE(lItems.size(), 1 + lTen);
    // Element i filters on the caption column numbered i + 1 in two digits, so element 0 reads
    // Caption01 and element 2 reads Caption03. The prompt is skipped. Each offered value must
    // still have an article together with "10 mm".
    for (const QString& lValue : lItems.mid(1))
      EXPECT_GT(CountWhere(QStringLiteral("Caption02 = '10 mm' AND Caption%1 = '%2'")
                               .arg(i + 1, 2, 10, QChar('0'))
                               .arg(lValue)),
                0);
  }
  // With "10 mm" chosen only one value may be left here. Such a list is disabled and offers no
  // choice to test.
  if (harness->filter->Element(0)->ListEnabled()) {
    const QString lPrinciple = Items(0)[1];
    Choose(0, lPrinciple);
    EXPECT_EQ(harness->grid->count(), CountWhere("Caption02 = '10 mm' AND Caption01 = '" + lPrinciple + "'"));
  }
  ASSERT_TRUE(harness->filter->grab().save(testsupport::artefactDir() + "/FraGridFilterLMRTecData.png"));

  // A choice the rows no longer hold falls back.
  harness->filter->Element(0)->SetTAG({"verschwunden", "999"});
  // Only the element whose value vanished loses its choice. The distance next to it still exists
  // in the rows and stays chosen.
  ASSERT_TRUE(harness->filter->FillFilterChoices());
  EXPECT_FALSE(harness->filter->Element(0)->HasChoice());
  EXPECT_EQ(harness->filter->Element(1)->SelectedName(), "10 mm");

  // A group node has no filter header: the text filter shows instead.
  harness->Choose(Node("0010103000"));
  EXPECT_TRUE(harness->filter->isHidden());
  EXPECT_FALSE(harness->textFilter->isHidden());
}

TEST_F(NavigationHarnessTest, ManualFilterWaitsForItsButton) {
  // Set when the harness already exists but before the node is chosen, so the filter has to take
  // up the mode after its Init.
  root->SettingsController()->SetValue(TfraGridFilterLMRTecData::kManualModeKey, "1", shcPrivate);
  harness->Choose(Node("0010103040"));
  const int lAll = harness->grid->count();
  EXPECT_FALSE(harness->filter->btStartFilter->isHidden());
  Choose(1, "10 mm");
  // The choice is made but not applied: the order data keeps its full count until the button is
  // clicked.
  EXPECT_EQ(harness->grid->count(), lAll);
  harness->filter->btStartFilter->click();
  EXPECT_LT(harness->grid->count(), lAll);
}

TEST_F(NavigationHarnessTest, BookmarksOfTwoWindowsBothSurviveAndForeignOnesStay) {
  TLMRSettingsController* lSettings = root->SettingsController();
  ASSERT_TRUE(lSettings->SaveValue(BookmarkStorage::kSettingsKey, "KEY_00_009000_0010101010=Alte Ausgabe",
                                   shcUserdata));
  // Both controllers exist before either adds a bookmark. If a save wrote only the list its own
  // window knows, the other window's bookmark would be lost.
  auto lSecond = harness->MakeBookmarks();
  harness->bookmarks->Bookmarks().Load();
  EXPECT_EQ(harness->bookmarks->Bookmarks().Count(), 0) << "not in this release";

  harness->Choose(Node("0010103040"));
  // Prepared before the dialog opens, because the call that shows a modal dialog does not return
  // until the dialog is closed.
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* d) {
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoAddBookmarkDemo.png"));
    d->btnOk->click();
  });
  ASSERT_TRUE(harness->bookmarks->ShowAddBookmarkDialog());
  harness->Choose(Node("0010104032"));
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* d) {
    // The name holds characters that could upset the stored text, above all "=", which also stands
    // between key and name there.
    d->txtBookmarkName->setText("Ersatz | \"Baureihe 3\" = alt");
    d->btnOk->click();
  });
  ASSERT_TRUE(lSecond->ShowAddBookmarkDialog());
  const QString lStored = lSettings->GetValue(BookmarkStorage::kSettingsKey, QString());
  EXPECT_TRUE(lStored.contains("KEY_00_001000_0010103040=Näherungsschalter"));
  EXPECT_TRUE(lStored.contains("Baureihe 3"));
  EXPECT_TRUE(lStored.contains("KEY_00_009000_0010101010=Alte Ausgabe"));
  // The bookmark button: the current node has one, so the manager opens.
  harness->tree->btnBookmarks->click();
  EXPECT_EQ(harness->actions.last(), "MNUBOOKMARKMANAGER_OPEN");
  // The first window's menu shows both after the fixed entries.
  QMenu* lMenu = harness->bookmarks->GetDropdownMenu(harness.get());
  // Fatal, as the last two entries are addressed from the end below.
  ASSERT_GE(lMenu->actions().size(), 2);
  EXPECT_EQ(lMenu->actions().last()->text(), "Ersatz | \"Baureihe 3\" = alt");
  lMenu->actions()[lMenu->actions().size() - 2]->trigger();
  QCoreApplication::sendPostedEvents(harness->controller.get());
  EXPECT_EQ(harness->controller->CurrentNode(), Node("0010103040"));
  // The settings belong to the whole suite, so the bookmarks are emptied for the cases that
  // follow.
  ASSERT_TRUE(lSettings->SaveValue(BookmarkStorage::kSettingsKey, QString(), shcUserdata));
}

}  // namespace
