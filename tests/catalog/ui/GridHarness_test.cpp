// The article and document grids with the text filter, as the data area
// puts them together, on a freshly generated demo installation and the
// composition root's backend, view definitions, article loader and
// pricing. Expected rows come from plain queries on the release tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "articles/LMRCountryCurrencyController.h"
#include "articles/LMRMetalFactorController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FraGridFilterLMRDefault.h"
#include "catalog/ui/FraLMRGrid.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoServices.h"
#include "foundation/db/DBBackend.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/SWVarsController.h"

namespace {

const QString kProximity = QStringLiteral("0010103040");     // a leaf with articles
const QString kContactors = QStringLiteral("0010101010");    // a leaf with accessories
const QString kCustomerRoot = QStringLiteral("0001000000");  // customer articles: "TRUE"

// The text filter above the grid frame, wired as the data area wires them.
class TGridHarness : public QWidget {
 public:
  TGridHarness(TLMRBaseDataController* pRoot, std::unique_ptr<TLMRGridDataViewController> pView,
               const QString& pDefinition, bool pOrderButton)
      : vRoot(pRoot), view(std::move(pView)) {
    resize(1100, 600);
    filter = new TfraGridFilterLMRDefault(this);
    frame = new TFraLMRGrid(this);
    auto* lLayout = new QVBoxLayout(this);
    lLayout->addWidget(filter);
    lLayout->addWidget(frame, 1);

    TLMRCountryCurrencyController* lCurrencies = pRoot->LMRCountryCurrencyController();
    source = std::make_unique<TLMRGridLoaderArticleSource>(pRoot->PartNoPMDDataLoaderLMR(),
                                                           pRoot->PricingController(), locPartNoData,
                                                           pRoot->MetalFactorController());
    source->CustomerNumber = "10001";
    source->CustomerPriceGroup = "A";
    source->SourcePriceType = pRoot->CurrentPriceTypeStr();
    view->SetArticleSource(source.get());
    view->SetDataLanguage(pRoot->CurrentDataLanguage());
    formatter = std::make_unique<TDataViewFormatter>(pRoot->LStringHook());
    TLMRGridCalcEnv& lEnv = view->CalcEnv();
    lEnv.Formatter = formatter.get();
    lEnv.Lang = pRoot->LStringHook();
    lEnv.Parser = [pRoot](const QString& pText) { return pRoot->Parser()->Parse(pText, sweNone); };
    lEnv.ToShown = [lCurrencies](const TAtomarCurrency& pAmount, const QString& pFrom) {
      return lCurrencies->CurrencyConvert(pAmount, pFrom, lCurrencies->ShownCurrency());
    };
    const TLMRCurrencyEntry* lShown = lCurrencies->GetCurrencyData(lCurrencies->ShownCurrency());
    lEnv.ShownCurrencySign = lShown ? lShown->CurrencyStr() : lCurrencies->ShownCurrency();
    view->GridController().ONLangISOHook = pRoot->LStringHook();
    view->GridController().OnGridTextFormatter = [this](const QString&, const QString& pValue,
                                                        const QString& pMask) {
      return formatter->Format(pValue, pMask);
    };
    initialised = view->Init(pDefinition, true);
    frame->Init(view.get(), pRoot->LStringHook());
    frame->LoadDBGridView(pOrderButton);
    frame->OnMenuAction = [this](const QString& pAction) {
      view->DoMenuAction(pAction, frame->FocusedRow());
    };
    filter->Init(
        pRoot->DBBackend(), pRoot->SettingsController(), [this] { return tree; }, [this] { return page; },
        [this](QObject*) { Load(); }, pRoot->LStringHook());
  }

  ~TGridHarness() override {
    frame->DeInit();
    filter->DeInit();
  }

  // A node page becomes current: the filter starts anew, the grid loads.
  bool Show(TLMRTreeType* pTree, tLMRNodeDataPageItem* pPage) {
    tree = pTree;
    page = pPage;
    filter->BeginUpdate();
    filter->ResetFilter();
    filter->EndUpdate();
    return Load();
  }
  bool Load() {
    view->SetFilter(gfkText, filter->GetSQLWherePart());
    const bool lResult = view->LoadGridData(tree, page);
    frame->RowsChanged();
    ++loads;
    return lResult;
  }

  int Column(const char* pTag) const {
    const tLMRViewDefinition& lDefinition = view->GridController().GridDef();
    for (int i = 0; i < lDefinition.ColCount(); ++i)
      if (lDefinition.GetLMRViewColumnDefinition(i).TAG == QLatin1String(pTag))
        return frame->Model()->ColumnOfTag(i);
    return -1;
  }
  QString Cell(int pRow, int pColumn, int pRole = Qt::DisplayRole) const {
    return frame->Model()->data(frame->Model()->index(pRow, pColumn), pRole).toString();
  }
  QString Field(int pRow, const char* pField) const {
    return Cell(pRow, frame->Model()->ColumnOfField(pField));
  }

  TLMRBaseDataController* vRoot;
  std::unique_ptr<TLMRGridDataViewController> view;
  std::unique_ptr<TLMRGridLoaderArticleSource> source;
  std::unique_ptr<TDataViewFormatter> formatter;
  TfraGridFilterLMRDefault* filter;
  TFraLMRGrid* frame;
  TLMRTreeType* tree = nullptr;
  tLMRNodeDataPageItem* page = nullptr;
  bool initialised = false;
  int loads = 0;
};

class GridHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override { ASSERT_NE(root, nullptr); }

  static std::unique_ptr<TGridHarness> ArticleGrid() {
    auto lHarness = std::make_unique<TGridHarness>(
        root,
        std::make_unique<TLMRGridDataViewController>(
            std::make_unique<TLMRGridQueryBuilder>(root->DBBackend()), root->LMRGridDefinitions()),
        root->SettingsController()->GetValue(QStringLiteral("Catalog/GridDef"), QStringLiteral("Default")),
        true);
    lHarness->show();
    QCoreApplication::processEvents();
    return lHarness;
  }
  static TLMRTreeType* Products(float pVersion = 1.0f) {
    return root->LMRTreeData()->GetTreeType(0, pVersion);
  }
  // The page of the node whose content type is pContentType.
  tLMRNodeDataPageItem* Page(float pVersion, const QString& pNodeID, int pContentType) {
    nodeData.push_back(root->LMRNodeDataController()->GetNodeData(TLMRTreeKey::Create(0, pVersion, pNodeID)));
    if (!nodeData.back()) return nullptr;
    for (int i = 0; i < nodeData.back()->PageCount(); ++i) {
      tLMRNodeDataPageItem* lPage = nodeData.back()->GetPageByIndex(i);
      if (lPage->Definition()->ContentType() == pContentType) return lPage;
    }
    return nullptr;
  }
  // One value of a plain query on the release.
  static QVariant Scalar(const QString& pLogical, const QString& pSQL, const QVariantList& pValues = {}) {
    const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo(pLogical, 1);
    auto lDS = lInfo.DBHandler->GetForwardDataset(
        QString(pSQL).replace("[T]", lInfo.DBHandler->QuotedTableName(lInfo.TableName)), dsSQL, pValues);
    return lDS && !lDS->Eof() ? lDS->Value(0) : QVariant();
  }
  static int NodeArticles(const QString& pNodeID, const QString& pPrefix = QString()) {
    return Scalar(
               "Tree_ArticleReference",
               "SELECT COUNT(DISTINCT PartNo) FROM [T] WHERE TreeType = 0 AND Version = 1.0 AND NodeID = ? "
               "AND PartNo LIKE ? || '%'",
               {pNodeID, pPrefix})
        .toInt();
  }

  std::vector<tLMRNodeDataItemPtr> nodeData;
};

TEST_F(GridHarnessTest, OrderDataOfALeafWithPricesButtonsAndTheTextFilter) {
  auto h = ArticleGrid();
  ASSERT_TRUE(h->initialised);
  tLMRNodeDataPageItem* lPage = Page(1.0f, kProximity, tLMRNodeDataPageDefinitionItem::kContentTypeOrderData);
  ASSERT_NE(lPage, nullptr);
  ASSERT_TRUE(h->Show(Products(), lPage));
  const int lCount = NodeArticles(kProximity);
  ASSERT_GT(lCount, 2);
  EXPECT_EQ(h->frame->Model()->rowCount(), lCount);
  EXPECT_TRUE(h->frame->laFooter->text().contains(QString::number(lCount)))
      << h->frame->laFooter->text().toStdString();

  // Prices in the shown currency, CanOrder and the cart button per row.
  const int lListPrice = h->Column("listprice");
  const int lCustomerPrice = h->Column("customerprice");
  ASSERT_GE(lListPrice, 0);
  ASSERT_GE(lCustomerPrice, 0);
  const QString lSign = h->view->CalcEnv().ShownCurrencySign;
  int lPriced = 0;
  int lRebated = 0;
  for (int lRow = 0; lRow < lCount; ++lRow) {
    SCOPED_TRACE(h->Field(lRow, "PartNo").toStdString());
    EXPECT_EQ(h->Field(lRow, "CanOrder"), "1");
    const QString lButton = h->Cell(lRow, h->frame->Model()->ColumnOfTag(kLMRGridOrderButtonTag),
                                    TLMRGridTableModel::kButtonRole);
    EXPECT_EQ(lButton, h->Field(lRow, "PartNo").contains('.') ? "config" : "cart");
    const QString lLP = h->Cell(lRow, lListPrice);
    const QString lCP = h->Cell(lRow, lCustomerPrice);
    if (lLP.contains(lSign) && lCP.contains(lSign)) ++lPriced;
    // The demo customer's rebate on these switches.
    if (lCP.section("\r\n", 0, 0) != lLP.section("\r\n", 0, 0) && lCP.contains("Rabatt 1: 12")) ++lRebated;
  }
  EXPECT_GT(lPriced, 0) << "list and customer prices in " << lSign.toStdString();
  EXPECT_GT(lRebated, 0) << "customer prices below the list price";

  // The prefix of an order number narrows the rows; "[Komplett]" restores them.
  const QString lPrefix = h->Field(0, "PartNo").left(9);
  h->filter->CoFilterSelection->setCurrentIndex(1);
  EXPECT_TRUE(h->filter->paFilterContent->isVisibleTo(h->filter));
  EXPECT_FALSE(h->filter->btActivateFilter->isEnabled());
  QTest::keyClicks(h->filter->edFilterContent, lPrefix.toLower());
  const int lLoads = h->loads;
  QTest::keyClick(h->filter->edFilterContent, Qt::Key_Return);
  EXPECT_EQ(h->loads, lLoads + 1);
  EXPECT_EQ(h->frame->Model()->rowCount(), NodeArticles(kProximity, lPrefix));
  EXPECT_LT(h->frame->Model()->rowCount(), lCount + 1);
  h->filter->CoFilterSelection->setCurrentIndex(0);
  EXPECT_EQ(h->frame->Model()->rowCount(), lCount);

  // Selection by the row header and the keyboard, under the same rule.
  h->frame->vcxGrid->setFocus();
  h->frame->vcxGrid->selectRow(0);
  QTest::keyClick(h->frame->vcxGrid, Qt::Key_Space);
  EXPECT_EQ(h->view->GridController().SelectionCount(), h->Field(0, "PartNo").contains('.') ? 0 : 1);
  EXPECT_TRUE(h->frame->btArticleSelection->text().startsWith(
      QString::number(h->view->GridController().SelectionCount())));

  QDir().mkpath(testsupport::artefactDir());
  EXPECT_TRUE(h->grab().save(testsupport::artefactDir() + "/FraLMRGrid.png"));
}

TEST_F(GridHarnessTest, AccessoriesAndAllArticlesPages) {
  auto h = ArticleGrid();
  // The accessories page's data link is an SQL condition.
  tLMRNodeDataPageItem* lAccessories =
      Page(1.0f, kContactors, tLMRNodeDataPageDefinitionItem::kContentTypeAccessoires);
  ASSERT_NE(lAccessories, nullptr);
  ASSERT_TRUE(h->Show(Products(), lAccessories));
  ASSERT_GT(h->frame->Model()->rowCount(), 0);
  for (int lRow = 0; lRow < h->frame->Model()->rowCount(); ++lRow)
    EXPECT_EQ(h->Field(lRow, "PartNoGroup"), "AUXSWITCH");

  // "TRUE": every article of the customer articles' table.
  TLMRTreeType* lCustomer = Products(2.0f);
  ASSERT_NE(lCustomer, nullptr);
  tLMRNodeDataPageItem* lAll =
      Page(2.0f, kCustomerRoot, tLMRNodeDataPageDefinitionItem::kContentTypeOrderData);
  ASSERT_NE(lAll, nullptr);
  ASSERT_TRUE(h->Show(lCustomer, lAll));
  const int lTable = Scalar(lCustomer->DataTablePrefix() + "ArticleData", "SELECT COUNT(*) FROM [T]").toInt();
  EXPECT_EQ(h->frame->Model()->rowCount(), lTable);
}

TEST_F(GridHarnessTest, RowHeightIsAUserSetting) {
  auto h = ArticleGrid();
  TLMRSettingsController* lSettings = root->SettingsController();
  const QString lRoot = "CatalogPartNoGrid";
  struct tCase {
    int value, height;
  } const kCases[] = {{-1, -1}, {64, 64}, {0, 0}};
  for (const tCase& c : kCases) {
    h->frame->SetGridRowHeight(c.value);
    h->frame->SaveUserSettings(lSettings, lRoot);
    EXPECT_EQ(lSettings->GetValue(lRoot + "/RowHeight"), QString::number(c.height));
    h->frame->SetGridRowHeight(30);
    h->frame->LoadUserSettings(lSettings, lRoot);
    EXPECT_EQ(h->frame->GridRowHeight(), c.height) << c.value;
  }
  // Lines of the font: more than one line's height per line.
  h->frame->SetGridRowHeight(2);
  EXPECT_GT(h->frame->GridRowHeight(), 2 * h->frame->vcxGrid->fontMetrics().height() - 4);
  // A value that is no integer leaves the height as it is.
  const int lBefore = h->frame->GridRowHeight();
  lSettings->SetValue(lRoot + "/RowHeight", "abc", shcUserdata);
  h->frame->LoadUserSettings(lSettings, lRoot);
  EXPECT_EQ(h->frame->GridRowHeight(), lBefore);
}

TEST_F(GridHarnessTest, DocumentGridListsTheIndexAndHandsOnItsKeys) {
  auto h = std::make_unique<TGridHarness>(
      root,
      std::make_unique<TLMRGridDocumentDataViewController>(root->DBBackend(), root->LMRGridDefinitions()),
      "SearchResultsDocuments", false);
  ASSERT_TRUE(h->initialised);
  ASSERT_TRUE(h->Show(nullptr, nullptr));
  const int lCount = Scalar("Tree_DocumentIndex", "SELECT COUNT(*) FROM [T]").toInt();
  ASSERT_GT(lCount, 0);
  EXPECT_EQ(h->frame->Model()->rowCount(), lCount);
  for (int lRow = 0; lRow < 5; ++lRow) EXPECT_TRUE(h->Field(lRow, "DocTextStart").endsWith("..."));
  QStringList lKeys;
  h->view->OnMenuActionEvent = [&](const QString&, const QStringList& pParams) { lKeys = pParams; };
  EXPECT_TRUE(h->view->DoMenuAction("MNUPOP_DRL_GOTONODE", 3));
  ASSERT_EQ(lKeys.size(), 3);
  EXPECT_EQ(lKeys[0], h->Field(3, "TreeType"));
  EXPECT_EQ(lKeys[2], h->Field(3, "NodeID"));
  // Each key field is matched on its own; a document of several languages
  // has its key more than once, and the first row of it is found.
  EXPECT_TRUE(h->frame->GotoData(lKeys.join("\r\n")));
  EXPECT_LE(h->frame->FocusedRow(), 3);
  EXPECT_EQ(h->view->GridController().GetPKeyStrFromGridRow(h->frame->FocusedRow()), lKeys.join("\r\n"));
}

TEST_F(GridHarnessTest, BadDataGivesEmptyGridsAndLogLines) {
  auto h = ArticleGrid();
  // A data link that is no SQL.
  nodeData.push_back(std::make_shared<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, kProximity)));
  auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>("F", 20, 1, "DE", "Bestelldaten");
  nodeData.back()->AddData(lDefinition, "DE", "*", "PartNo = = 'x' AND (", QString(), 1);
  TLogCapture lLog;
  EXPECT_FALSE(h->Show(Products(), nodeData.back()->GetPageByID("F")));
  EXPECT_EQ(h->frame->Model()->rowCount(), 0);
  EXPECT_TRUE(lLog.HasStart("Error Opening Table: ")) << lLog.Lines().join("\n").toStdString();
  EXPECT_EQ(h->frame->laFooter->text(), "");

  // A grid definition that is missing fails Init with a log line.
  lLog.Clear();
  TLMRGridDataViewController lView(std::make_unique<TLMRGridQueryBuilder>(root->DBBackend()),
                                   root->LMRGridDefinitions());
  EXPECT_FALSE(lView.Init("NoSuchGrid", true));
  EXPECT_TRUE(lLog.Contains("NoSuchGrid"));
}

// Moving the focus reaches the data view: its menu states and the row the
// clipboard action copies.
TEST_F(GridHarnessTest, FocusDrivesMenuStatesAndTheClipboard) {
  auto h = ArticleGrid();
  tLMRNodeDataPageItem* lPage = Page(1.0f, kProximity, tLMRNodeDataPageDefinitionItem::kContentTypeOrderData);
  ASSERT_NE(lPage, nullptr);
  std::map<QString, bool> lEnabled;
  h->view->OnMenuState = [&lEnabled](const TLMRGridMenuState& pState) {
    if (pState.Enabled) lEnabled[pState.Key] = *pState.Enabled;
  };
  ASSERT_TRUE(h->Show(Products(), lPage));
  EXPECT_EQ(h->view->FocusedRow(), -1);
  EXPECT_FALSE(lEnabled["MNUPOP_DGS_ARTICLEINTOCART"]);
  h->frame->vcxGrid->setCurrentIndex(h->frame->Model()->index(2, 0));
  EXPECT_EQ(h->view->FocusedRow(), 2);
  EXPECT_TRUE(lEnabled["MNUPOP_DGS_ARTICLEINTOCART"]);
  QGuiApplication::clipboard()->clear();
  h->frame->OnMenuAction("MNUPOP_DGS_PartNoToClipboard");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), h->Field(2, "PartNo"));
}

// The order button of a row that cannot be ordered (the old-data tree)
// does nothing; that of an orderable row hands the row's number on.
TEST_F(GridHarnessTest, OnlyOrderableRowsPressTheirOrderButton) {
  struct {
    float vVersion;
    const char* vCanOrder;
    bool vPressed;
  } const lCases[] = {{1.0f, "1", true}, {3.0f, "0", false}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vVersion);
    auto h = ArticleGrid();
    nodeData.push_back(std::make_shared<tLMRNodeDataItem>(TLMRTreeKey::Create(0, c.vVersion, kProximity)));
    auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>("F", 20, 1, "DE", "Bestelldaten");
    nodeData.back()->AddData(lDefinition, "DE", "*", "TRUE", QString(), 1);
    ASSERT_NE(Products(c.vVersion), nullptr);
    ASSERT_TRUE(h->Show(Products(c.vVersion), nodeData.back()->GetPageByID("F")));
    ASSERT_GT(h->frame->Model()->rowCount(), 0);
    EXPECT_EQ(h->Field(0, "CanOrder"), c.vCanOrder);
    QStringList lActions;
    h->frame->OnMenuAction = [&](const QString& pAction) {
      lActions << pAction + " " + h->view->GridController().GetPKeyStrFromGridRow(h->frame->FocusedRow());
    };
    const QModelIndex lButton =
        h->frame->Model()->index(0, h->frame->Model()->ColumnOfTag(kLMRGridOrderButtonTag));
    const QRect lRect = h->frame->vcxGrid->visualRect(lButton);
    ASSERT_TRUE(lRect.isValid());
    QTest::mouseClick(h->frame->vcxGrid->viewport(), Qt::LeftButton, {}, lRect.center());
    const QStringList lExpected =
        c.vPressed ? QStringList{"MNUPOP_DGS_ARTICLEINTOCART " + h->Field(0, "PartNo")} : QStringList{};
    EXPECT_EQ(lActions, lExpected);
  }
}

// The definition's user positions and visibility go onto the built columns;
// the width list follows the view order.
TEST_F(GridHarnessTest, UserPositionsAndColumnWidths) {
  tLMRViewDefinition* lShared = root->LMRGridDefinitions()->GetLMRViewDefinitionByName(
      root->SettingsController()->GetValue(QStringLiteral("Catalog/GridDef"), QStringLiteral("Default")));
  ASSERT_NE(lShared, nullptr);
  ASSERT_GE(lShared->ColCount(), 3);
  const QString lBefore = lShared->UserSettings();
  struct TRestore {
    tLMRViewDefinition* vDefinition;
    QString vText;
    ~TRestore() { vDefinition->SetUserSettings(vText); }
  } lRestore{lShared, lBefore};

  // The first two columns change places, the third is hidden.
  lShared->SetUserSettings("0,1,1.1,0,1.2,2,0.");
  auto h = ArticleGrid();
  EXPECT_TRUE(h->frame->LoadUserDataToGridView());
  const QHeaderView* lHeader = h->frame->vcxGrid->horizontalHeader();
  TLMRGridTableModel* lModel = h->frame->Model();
  EXPECT_EQ(lHeader->visualIndex(lModel->ColumnOfTag(1)), 0);
  EXPECT_EQ(lHeader->visualIndex(lModel->ColumnOfTag(0)), 1);
  EXPECT_TRUE(h->frame->vcxGrid->isColumnHidden(lModel->ColumnOfTag(2)));

  h->frame->SetGridColWidthList("1,77.0,55.x,3.2,");
  EXPECT_TRUE(h->frame->GridColWidthList().startsWith("1,77.0,55.2,0."))
      << h->frame->GridColWidthList().toStdString();
  EXPECT_EQ(h->frame->vcxGrid->columnWidth(lModel->ColumnOfTag(1)), 77);

  // Two columns at one position leave a position empty.
  lShared->SetUserSettings("0,1,1.1,1,1.");
  EXPECT_FALSE(ArticleGrid()->frame->LoadUserDataToGridView());
}

// The user's column order, visibility and widths go to the settings and
// come back in a reopened grid; columns that may not move stay; a stored
// layout that does not fit the definition is left out.
TEST_F(GridHarnessTest, ColumnLayoutIsAUserSetting) {
  TLMRSettingsController* lSettings = root->SettingsController();
  const QString lRoot = "CatalogPartNoGrid";
  QString lLayoutKey, lWidthKey;
  struct TClear {
    TLMRSettingsController* vSettings;
    QString* vKeys[2];
    ~TClear() {
      for (QString* lKey : vKeys)
        if (!lKey->isEmpty()) vSettings->SetValue(*lKey, QString(), shcUserdata);
    }
  } lClear{lSettings, {&lLayoutKey, &lWidthKey}};
  int lCount = 0;
  int lMoved = -1;  // the last column that may move
  {
    auto h = ArticleGrid();
    const tLMRViewDefinition& lDefinition = h->view->GridController().GridDef();
    lCount = lDefinition.ColCount();
    ASSERT_GE(lCount, 3);
    for (int i = lCount - 1; i > 1 && lMoved < 0; --i)
      if (!lDefinition.GetLMRViewColumnDefinition(i).LockedPos) lMoved = i;
    ASSERT_GT(lMoved, 1);
    lLayoutKey = lRoot + "/" + lDefinition.ID() + "/UserSettings";
    lWidthKey = lRoot + "/" + lDefinition.ID() + "/GridColWidthList";
    QHeaderView* lHeader = h->frame->vcxGrid->horizontalHeader();
    TLMRGridTableModel* lModel = h->frame->Model();
    const auto Visual = [&](int pTag) { return lHeader->visualIndex(lModel->ColumnOfTag(pTag)); };

    // The order button does not move, nor does a column go past the definition's columns.
    const int lButton = Visual(kLMRGridOrderButtonTag);
    lHeader->moveSection(lButton, 0);
    EXPECT_EQ(Visual(kLMRGridOrderButtonTag), lButton);
    lHeader->moveSection(Visual(lMoved), lCount);
    EXPECT_EQ(Visual(lMoved), lMoved);

    // The user puts a column first, hides the second and widens the first.
    lHeader->moveSection(Visual(lMoved), 0);
    h->frame->vcxGrid->setColumnHidden(lModel->ColumnOfTag(1), true);
    h->frame->vcxGrid->setColumnWidth(lModel->ColumnOfTag(0), 123);
    h->frame->SaveUserSettings(lSettings, lRoot);
  }
  QString lExpected;
  for (int i = 0; i < lCount; ++i)
    lExpected += QStringLiteral("%1,%2,%3.")
                     .arg(i)
                     .arg(i == lMoved  ? 0
                          : i < lMoved ? i + 1
                                       : i)
                     .arg(i == 1 ? 0 : 1);
  EXPECT_EQ(lSettings->GetValue(lLayoutKey), lExpected);
  EXPECT_TRUE(lSettings->GetValue(lWidthKey).startsWith(QStringLiteral("%1,").arg(lMoved)))
      << lSettings->GetValue(lWidthKey).toStdString();

  auto h = ArticleGrid();
  QHeaderView* lHeader = h->frame->vcxGrid->horizontalHeader();
  TLMRGridTableModel* lModel = h->frame->Model();
  EXPECT_EQ(lHeader->visualIndex(lModel->ColumnOfTag(0)), 0);  // the definition's order before
  h->frame->LoadUserSettings(lSettings, lRoot);
  EXPECT_EQ(lHeader->visualIndex(lModel->ColumnOfTag(lMoved)), 0);
  EXPECT_EQ(lHeader->visualIndex(lModel->ColumnOfTag(0)), 1);
  EXPECT_TRUE(h->frame->vcxGrid->isColumnHidden(lModel->ColumnOfTag(1)));
  EXPECT_FALSE(h->frame->vcxGrid->isColumnHidden(lModel->ColumnOfTag(2)));
  EXPECT_EQ(h->frame->vcxGrid->columnWidth(lModel->ColumnOfTag(0)), 123);
  EXPECT_EQ(h->frame->ColumnUserSettings(), lExpected);

  // Two columns at one position: logged, the grid keeps the definition's order.
  lSettings->SetValue(lLayoutKey, "0,1,1.1,1,1.", shcUserdata);
  TLogCapture lLog;
  auto lOther = ArticleGrid();
  lOther->frame->LoadUserSettings(lSettings, lRoot);
  EXPECT_EQ(lOther->frame->vcxGrid->horizontalHeader()->visualIndex(lOther->frame->Model()->ColumnOfTag(0)),
            0);
  EXPECT_FALSE(lOther->frame->vcxGrid->isColumnHidden(lOther->frame->Model()->ColumnOfTag(1)));
  EXPECT_TRUE(lLog.Contains("column layout does not fit")) << lLog.Lines().join("\n").toStdString();
}

// Requery through the data view: the frame shows the rows read again and
// the focus is back on its article; a data cell's hint is at least 150
// pixels wide, else as wide as its column.
TEST_F(GridHarnessTest, RequeryKeepsTheFocusedArticleAndHintsHaveTheirWidth) {
  auto h = ArticleGrid();
  tLMRNodeDataPageItem* lPage = Page(1.0f, kProximity, tLMRNodeDataPageDefinitionItem::kContentTypeOrderData);
  ASSERT_NE(lPage, nullptr);
  ASSERT_TRUE(h->Show(Products(), lPage));
  ASSERT_GT(h->frame->Model()->rowCount(), 3);
  h->frame->vcxGrid->setCurrentIndex(h->frame->Model()->index(3, 0));
  const QString lKey = h->Field(3, "PartNo");
  ASSERT_TRUE(h->view->Requery(true));
  EXPECT_EQ(h->frame->FocusedRow(), 3);
  EXPECT_EQ(h->view->FocusedRow(), 3);
  EXPECT_EQ(h->Field(h->frame->FocusedRow(), "PartNo"), lKey);
  ASSERT_TRUE(h->view->Requery(false));
  EXPECT_EQ(h->frame->FocusedRow(), -1);

  const struct { int vColumn, vHint; } kCases[] = {{40, 150}, {150, 150}, {320, 320}};
  for (const auto& c : kCases) {
    EXPECT_EQ(TFraLMRGrid::HintWidth(c.vColumn), c.vHint);
    EXPECT_TRUE(TLMRGridDelegate::HintHtml("a\nb<c>", TFraLMRGrid::HintWidth(c.vColumn))
                    .startsWith(QStringLiteral("<table width=\"%1\">").arg(c.vHint)));
  }
  EXPECT_TRUE(TLMRGridDelegate::HintHtml("a\nb<c>", 150).contains("a<br>b&lt;c&gt;"));
}

// The row header's check box: a black frame, white inside, the green check
// mark for a selected row; none for a row that cannot be selected.
TEST_F(GridHarnessTest, RowHeaderDrawsTheSelectionCheckBox) {
  auto h = ArticleGrid();
  tLMRNodeDataPageItem* lPage = Page(1.0f, kProximity, tLMRNodeDataPageDefinitionItem::kContentTypeOrderData);
  ASSERT_NE(lPage, nullptr);
  ASSERT_TRUE(h->Show(Products(), lPage));
  ASSERT_TRUE(h->view->GridController().ToggleRowSelection(0));
  QHeaderView* lHeader = h->frame->vcxGrid->verticalHeader();
  auto* lRowHeader = static_cast<TLMRGridRowHeader*>(lHeader);
  const QImage lImage = lRowHeader->viewport()->grab().toImage();
  const auto Box = [&](int pRow) {
    return lRowHeader->CheckBoxRect(
        QRect(0, lHeader->sectionViewportPosition(pRow), lHeader->width(), lHeader->sectionSize(pRow)));
  };
  const qreal lScale = lImage.devicePixelRatio();
  const auto At = [&](QPoint pPoint) { return lImage.pixelColor(pPoint * lScale); };
  for (int lRow : {0, 1}) {
    const QRect lBox = Box(lRow);
    EXPECT_EQ(At(lBox.topLeft()), QColor(Qt::black)) << lRow;
    EXPECT_EQ(At(lBox.bottomRight()), QColor(Qt::black)) << lRow;
    EXPECT_EQ(At(lBox.topLeft() + QPoint(2, 2)), QColor(Qt::white)) << lRow;
    // The check mark's corner (left + 3, bottom - 3 of the inside).
    const QColor lMark = At(QPoint(lBox.left() + 1 + 3, lBox.top() + 1 + 9 - 3));
    if (lRow == 0)
      EXPECT_EQ(lMark, QColor(0x00, 0x80, 0x00));
    else
      EXPECT_EQ(lMark, QColor(Qt::white));
  }
}

// The RoHS line of the description: conforming from a date, not conforming
// (2099-12-31) or in clarification (no date), all three among the articles.
TEST_F(GridHarnessTest, RoHSStatesOfTheArticles) {
  auto h = ArticleGrid();
  nodeData.push_back(std::make_shared<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, kProximity)));
  auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>("F", 20, 1, "DE", "Bestelldaten");
  nodeData.back()->AddData(lDefinition, "DE", "*", "TRUE", QString(), 1);
  ASSERT_TRUE(h->Show(Products(), nodeData.back()->GetPageByID("F")));
  const int lColumn = h->Column("description");
  ASSERT_GE(lColumn, 0);
  std::map<QString, int> lKinds;
  for (int lRow = 0; lRow < h->frame->Model()->rowCount(); ++lRow) {
    const QString lCell = h->Cell(lRow, lColumn);
    for (const char* lKind :
         {"ab 01.07.2023 RoHS-Konform", "nicht RoHS-Konform", "RoHS Konformität in Klärung"})
      if (lCell.contains(QString::fromUtf8(lKind))) ++lKinds[QString::fromUtf8(lKind)];
  }
  EXPECT_EQ(lKinds.size(), 3u);
  EXPECT_GT(lKinds["ab 01.07.2023 RoHS-Konform"], lKinds["nicht RoHS-Konform"]);
}

// The metal article of the demo is priced as an article is: its surcharge
// from the day prices ("MS"), and the customer price with it ("CPMS").
TEST_F(GridHarnessTest, RowPricesCarryTheMetalSurcharge) {
  auto h = ArticleGrid();
  ASSERT_TRUE(root->MetalFactorController()->LoadNotationsFrom(DemoNotationsDocument()));
  const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Data_ArticleData", 1);
  TLMRGridRowStore lStore(
      lInfo.DBHandler->GetForwardDataset(
          "SELECT * FROM " + lInfo.DBHandler->QuotedTableName(lInfo.TableName) + " WHERE PartNo IN (?, ?)",
          dsSQL, {QString::fromUtf8(kDemoCaseMetal), QString::fromUtf8(kDemoCasePlain)}),
      -1);
  ASSERT_EQ(lStore.RowCount(), 2);
  root->PartNoPMDDataLoaderLMR()->ClearCalculatedDataFromCache();
  TLMRGridPricedRows lRows(h->source.get());
  for (int lRow = 0; lRow < lStore.RowCount(); ++lRow) {
    const QString lKey = lStore.Value(lRow, "PartNo").toString();
    SCOPED_TRACE(lKey.toStdString());
    const tPartNoPMDRawDataLMR* lRecord = lRows.Get(lKey, TLMRGridStoreRow(lStore, lRow));
    ASSERT_NE(lRecord, nullptr);
    const TPartNoPriceTypesLMR& lTypes = lRecord->Sales().PriceTypes();
    EXPECT_TRUE(lTypes.vPriceCalculationDone);
    const tPartNoPriceType* lCP = lTypes.GetPartNoPriceType("CP");
    const tPartNoPriceType* lMS = lTypes.GetPartNoPriceType("MS");
    const tPartNoPriceType* lCPMS = lTypes.GetPartNoPriceType("CPMS");
    ASSERT_NE(lCP, nullptr);
    ASSERT_NE(lCPMS, nullptr);
    const TLMRGridCalcEnv& lEnv = h->view->CalcEnv();
    const Currency lCustomer = lCP->GetPriceForScaleNo(1).Price.vValue;
    if (lKey == QString::fromUtf8(kDemoCasePlain)) {
      // No metal: "CPMS" is the customer price, no metal line.
      EXPECT_EQ(lMS, nullptr);
      EXPECT_EQ(lCPMS->GetPriceForScaleNo(1).Price.vValue, lCustomer);
      EXPECT_EQ(GetCalcValue("CPMS", lKey, "B", lRecord, lEnv), GetCalcValue("CP", lKey, "B", lRecord, lEnv));
      EXPECT_EQ(GetCalcValue("MS", lKey, "B", lRecord, lEnv).toString(), QString());
      continue;
    }
    ASSERT_NE(lMS, nullptr);
    const Currency lSurcharge = lMS->GetPriceForScaleNo(1).Price.vValue;
    EXPECT_GT(lSurcharge, Currency());
    EXPECT_EQ(lCPMS->GetPriceForScaleNo(1).Price.vValue, lCustomer + lSurcharge);
    const QString lMSCell = GetCalcValue("MS", lKey, "B", lRecord, lEnv).toString();
    EXPECT_TRUE(lMSCell.contains(FormatCurrNumber(lSurcharge, 2))) << lMSCell.toStdString();
    EXPECT_TRUE(GetCalcValue("CPMS", lKey, "B", lRecord, lEnv)
                    .toString()
                    .contains(FormatCurrNumber(lCustomer + lSurcharge, 2)));
    EXPECT_TRUE(GetCalcValue("CONDINFO", lKey, "B", lRecord, lEnv).toString().contains("Metall: "));
  }
}

// The priced record as text: every price type with its scales, the used
// conditions' first scale.
QString PricedText(const tPartNoPMDRawDataLMR& r) {
  QString l = QStringLiteral("done %1").arg(r.Sales().PriceTypes().vPriceCalculationDone);
  const TPartNoPriceTypesLMR& lTypes = r.Sales().PriceTypes();
  for (int n = 0; n < lTypes.PriceTypeCount(); ++n) {
    const TPartNoPriceTypeLMR* t = lTypes.GetPartNoPriceTypeNr(n);
    l += QStringLiteral("\n%1 %2 calc %3:").arg(t->PType(), t->PCur.vValue).arg(t->IsCalculated);
    for (int i = 1; i <= t->PriceScaleCount(); ++i) l += " " + t->GetPriceForScaleNo(i).Price.GetAsString();
  }
  const TLMRConditionDataScales& lScales = r.UsedConditions();
  l += QStringLiteral("\nconditions %1").arg(lScales.Count());
  if (lScales.Count() >= 1 && lScales.Data(1).LOADED)
    l += QStringLiteral(" rebate %1 net %2")
             .arg(lScales.Data(1).GetTotalRebate())
             .arg(lScales.Data(1).IsNetprice());
  return l;
}

// A row whose article waits in the loader's cache is priced there and
// copied once: the grid's record, the cached record and the log lines are
// those of pricing a copy and storing it back.
TEST_F(GridHarnessTest, CachedRowsArePricedInPlaceAsACopyIs) {
  auto h = ArticleGrid();
  ASSERT_TRUE(root->MetalFactorController()->LoadNotationsFrom(DemoNotationsDocument()));
  tPartNoPMDDataLoaderLMR* lLoader = root->PartNoPMDDataLoaderLMR();
  const QStringList lNumbers{QString::fromUtf8(kDemoCaseMetal), QString::fromUtf8(kDemoCasePlain),
                             QString::fromUtf8(kDemoCaseNetCondition), QString::fromUtf8(kDemoCaseNetPrice)};
  const tDBPhysTableInfo lInfo = root->DBBackend()->GetPhysTableInfo("Data_ArticleData", 1);
  TLMRGridRowStore lStore(lInfo.DBHandler->GetForwardDataset(
                              "SELECT * FROM " + lInfo.DBHandler->QuotedTableName(lInfo.TableName) +
                                  " WHERE PartNo IN (?, ?, ?, ?)",
                              dsSQL, {lNumbers[0], lNumbers[1], lNumbers[2], lNumbers[3]}),
                          -1);
  ASSERT_EQ(lStore.RowCount(), lNumbers.size());
  std::vector<TLMRGridStoreRow> lRows;
  std::vector<const TPartNoDataRow*> lPointers;
  for (int i = 0; i < lStore.RowCount(); ++i) lRows.emplace_back(lStore, i);
  for (const TLMRGridStoreRow& lRow : lRows) lPointers.push_back(&lRow);
  // Without times and the database's lines about statements it prepares.
  const auto Untimed = [](const QStringList& pLines) {
    QStringList l;
    for (QString lLine : pLines)
      if (!lLine.startsWith(QLatin1String("ADO ")) && !lLine.startsWith(QLatin1String("End GetDataset")))
        l << lLine.remove(QRegularExpression(QStringLiteral(" \\d+ mSec$")));
    return l.join(QLatin1Char('\n')).toStdString();
  };
  const auto Cached = [&](const TPartNoDataRow& pRow) {
    tPartNoPMDRawDataLMR r(pmdtNone);
    EXPECT_TRUE(lLoader->Load(pmdtPartNo, &r, true, pRow, "PartNo", locPartNoData));
    return PricedText(r);
  };
  // Each way twice: the second time the cached record is priced already.
  struct TResult {
    QStringList vRecords, vCached;
    QStringList vLog;
  };
  const auto Run = [&](bool pOneCopy) {
    TResult lResult;
    lLoader->ClearCalculatedDataFromCache();
    lLoader->PreloadRows(lPointers, "PartNo", locPartNoData);
    TLogCapture lLog;
    for (int lRound = 0; lRound < 2; ++lRound)
      for (const TLMRGridStoreRow& lRow : lRows) {
        tPartNoPMDRawDataLMR r(pmdtPartNo);
        if (pOneCopy) {
          EXPECT_TRUE(h->source->LoadPricedArticle(lRow, r));
        } else {
          EXPECT_TRUE(h->source->LoadArticle(lRow, r));
          if (!r.Sales().PriceTypes().vPriceCalculationDone) h->source->CalculatePrices(r);
        }
        lResult.vRecords << PricedText(r);
      }
    lResult.vLog = lLog.Lines();
    for (const TLMRGridStoreRow& lRow : lRows) lResult.vCached << Cached(lRow);
    return lResult;
  };
  const TResult lTwoCopies = Run(false);
  const TResult lOneCopy = Run(true);
  EXPECT_EQ(lOneCopy.vRecords.join("\n\n").toStdString(), lTwoCopies.vRecords.join("\n\n").toStdString());
  EXPECT_EQ(lOneCopy.vCached.join("\n\n").toStdString(), lTwoCopies.vCached.join("\n\n").toStdString());
  EXPECT_EQ(Untimed(lOneCopy.vLog), Untimed(lTwoCopies.vLog));
  // Priced, not left as loaded: the metal article's surcharge, every
  // record marked done and the cached ones holding the customer price.
  const QString lRecords = lOneCopy.vRecords.join("\n\n");
  EXPECT_TRUE(lRecords.contains("\nMS ")) << lRecords.toStdString();
  EXPECT_EQ(lRecords.count("done 1"), 2 * lRows.size());
  for (const QString& lCached : lOneCopy.vCached)
    EXPECT_TRUE(lCached.contains("\nCP ")) << lCached.toStdString();
}

}  // namespace

namespace {

// A larger installation: a page listing every article has more than 9,999
// rows, which are read as the view asks for them.
class LargeGridHarnessTest : public GridHarnessTest {
 protected:
  static void SetUpTestSuite() { StartSuiteRoot({"--articles", "12000"}); }
};

TEST_F(LargeGridHarnessTest, MoreThan9999RowsAreFetchedOnDemand) {
  auto h = ArticleGrid();
  nodeData.push_back(std::make_shared<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, kProximity)));
  auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>("F", 20, 1, "DE", "Bestelldaten");
  nodeData.back()->AddData(lDefinition, "DE", "*", "TRUE", QString(), 1);
  ASSERT_TRUE(h->Show(Products(), nodeData.back()->GetPageByID("F")));
  const int lTable = Scalar("Data_ArticleData", "SELECT COUNT(*) FROM [T]").toInt();
  ASSERT_GT(lTable, 9999);
  TLMRGridTableModel* lModel = h->frame->Model();
  EXPECT_TRUE(h->view->Rows()->OnDemand());
  EXPECT_LT(lModel->rowCount(), lTable);
  EXPECT_TRUE(lModel->canFetchMore({}));
  EXPECT_TRUE(h->frame->laFooter->text().contains(QString::number(lTable)));
  // Scrolling to the end fetches the rest.
  while (lModel->canFetchMore({})) lModel->fetchMore({});
  EXPECT_EQ(lModel->rowCount(), lTable);
  h->frame->vcxGrid->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(h->Field(lTable - 1, "PartNo"),
            Scalar("Data_ArticleData", "SELECT MAX(PartNo COLLATE NOCASEU) FROM [T]").toString());
}

}  // namespace
