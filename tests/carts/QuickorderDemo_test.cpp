// The quick order on a generated demo installation: each kind of number
// the demo holds is identified by its source, and lines handed to the
// catalogue window's cart rule land in a cart, leaving the quick order one
// by one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CartControllerSupport.h"
#include "articles/TrimlibHook.h"
#include "carts/Quickorder.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCPositionArticle.h"
#include "catalog/LMRCatalog.h"
#include "catalog/LMRCatalogAbsentTargets.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoContent.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

// The catalogue form as far as the cart rule speaks to it.
class TQuietWindow : public ILMRCatalogWindow {
 public:
  QStringList vMessages;
  void CloseForm() override {}
  // The cart rule is to find a visible window. The other questions are answered with false, as if
  // the action had not been carried out.
  bool IsFormVisible() const override { return true; }
  void ShowMessage(const QString& pText, const QString&) override { vMessages << pText; }
  void ShowTimedInfo(const QString& pText, int, bool) override { vMessages << pText; }
  bool ShowTextFile(const QString&, const QString&, const QString&, const QString&) override { return false; }
  bool OpenPath(const QString&) override { return false; }
  bool StartDetached(const QString&, const QStringList&) override { return false; }
  void ShowHelpTopic(int) override {}
  void DatasheetPrint() override {}
  void DatasheetClipboard() override {}
  void DatasheetSave() override {}
  void NodeImageToClipboard() override {}
  bool NodeImageToFile(QString&) override { return false; }
};

// The demo installation is started once and shared by the tests of this suite, while the cart
// controller and lookup are new for each test. Whatever a test changes in the shared root or its
// folder is still there for the next one.
class QuickorderDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Numbers are normalised through Trimlib, as beside the program.
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
    dir = new QTemporaryDir();
    // The canonical path resolves symbolic links and has no trailing slash, so one is added. The
    // Trimlib folder is set before this, so that numbers are normalised from the start of the demo
    // on.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    // The root has to be stopped before the directory object is deleted, because deleting it
    // removes the folder the root works in.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    // If the demo did not start, this ends SetUp and GoogleTest skips the test body. TearDown
    // still runs, which is harmless for the empty pointers.
    ASSERT_NE(root, nullptr);
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    vController = std::make_unique<TSCController>(root);
    // The region is asked for through a function, so the lookup gets the current one at each call
    // and not the one at creation.
    vLookup = std::make_unique<TQuickorderLookupLMR>(vController->PartNoController(),
                                                     [] { return root->CurrentRegion(); });
  }
  void TearDown() override {
    // Reverse order of creation: the lookup uses the controller's part number controller and has
    // to go first. The hooks are cleared because they are global, while the scripted answers
    // behind them end with this fixture.
    vLookup.reset();
    vController.reset();
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  carttest::TScriptedSelection vSelection;
  carttest::TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
  std::unique_ptr<TQuickorderLookupLMR> vLookup;
};

QTemporaryDir* QuickorderDemoTest::dir = nullptr;
TLMRBaseDataController* QuickorderDemoTest::root = nullptr;

TEST_F(QuickorderDemoTest, EachKindOfDemoNumberIsFoundByItsSource) {
  // The in-store EAN the generator gives the plain article.
  const QString lEan12 =
      QStringLiteral("2009990%1")
          .arg(DemoHash(qHash(QLatin1String(kDemoCasePlain))) % 100000, 5, 10, QLatin1Char('0'));
  // Seven fixed digits and five from the hash make twelve, and the check digit completes the EAN
  // to 13. The hash part is padded with zeros: a remainder of 42 gives 200999000042 before the
  // check digit.
  const QString lEan = lEan12 + QString::number(DemoEanCheckDigit(lEan12));
  struct TCase {
    QString Text;
    int Kind;
    QString Resolved;
  } const lCases[] = {
      {kDemoCasePlain, qkKorvaneArticle, kDemoCasePlain},
      {lEan, qkEAN, kDemoCasePlain},
      {"KV-PK4-G", qkMFN, kDemoCasePlain},
      {"400999000107", qkUPC, kDemoCasePlain},
      {kDemoCaseConfigured, qkKorvaneArticle, kDemoCaseConfigured},
      {kDemoCaseCustPartNo, qkCustPartNo, kDemoCasePlain},
      {kDemoCaseCustomerArticle, qkCustArticle, kDemoCaseCustomerArticle},
      {kDemoCaseOld, qkOldData, kDemoCaseOld},
      {kDemoCaseOptionBase, qkIncomplete, kDemoCaseOptionBase},
      {"8KV9 999-9ZZ99", qkUnknown, "8KV9 999-9ZZ99"},
  };
  // Four different numbers besides its own lead to the plain article; the other rows resolve to
  // the text entered.
  for (const TCase& c : lCases) {
    TQuickorderIdentity lIdentity;
    // True does not mean that the article was found. The last row is unknown and still gives true,
    // with Resolved holding the text entered, so callers have to look at Kind.
    ASSERT_TRUE(IdentifyQuickorderNumber(*vLookup, c.Text, QString(), lIdentity)) << c.Text.toStdString();
    EXPECT_EQ(lIdentity.Kind, c.Kind) << c.Text.toStdString();
    EXPECT_EQ(lIdentity.Resolved, c.Resolved) << c.Text.toStdString();
  }
}

TEST_F(QuickorderDemoTest, LinesGoIntoACartAndLeaveTheQuickorderAsTheyGo) {
  TQuickorder lQuickorder(vLookup.get());
  // Columns are separated by tabs and lines end in CR LF. The first line has a third column after
  // the quantity, the others stop at the quantity.
  ASSERT_TRUE(lQuickorder.PasteText("KV-PK4-G\t3\tHalle 2\r\n" + QString::fromLatin1(kDemoCaseOld) +
                                    "\t1\r\n" + QString::fromLatin1(kDemoCaseConfigured) + "\t2\r\n"));
  // The text has three lines, yet the quick order counts four, so LineCount is not the number of
  // articles entered.
  ASSERT_EQ(lQuickorder.LineCount(), 4);
  TSCCatalogCarts lCarts(vController.get(), nullptr);
  TLMRCatalogAbsentTargets lAbsent;
  TQuietWindow lWindow;
  TLMRCatalogTargets lTargets;
  lTargets.Window = &lWindow;
  lTargets.Carts = &lCarts;
  lTargets.Quickorder = &lQuickorder;
  // Window, carts and quick order are the targets this test supplies; the remaining ones share one
  // object that stands for their absence.
  lTargets.Customers = &lAbsent;
  lTargets.Details = &lAbsent;
  lTargets.Search = &lAbsent;
  lTargets.Dialogs = &lAbsent;
  TLMRCatalogFormHandle lHandle(lTargets, nullptr, nullptr, nullptr);
  // The handle is captured by reference and is a local of this test, so IntoCart must not be
  // called after the handle is gone. What the cart rule returns is the answer IntoCart works with.
  lQuickorder.OnIntoCart = [&](TQuickorder*) { return lHandle.PutQuickorderIntoShoppingCart(); };

  // No cart is chosen: nothing goes in and the lines stay.
  EXPECT_FALSE(lQuickorder.IntoCart());
  EXPECT_EQ(lQuickorder.LineCount(), 4);

  // The scripted answer to the cart selection: create a new order cart with this name in the base
  // folder for orders.
  vSelection.vAnswers = {TSCSelection{stNew, kSCTypeOrder, "Schnellbestellung",
                                      vController->GetShoppingcartBasePath(kSCTypeOrder), nullptr}};
  EXPECT_TRUE(lQuickorder.IntoCart());
  // The count falls from four to one although the cart receives only two positions. The line with
  // kDemoCaseOld is not among them, so lines and positions cannot be compared one to one.
  EXPECT_EQ(lQuickorder.LineCount(), 1);
  ASSERT_EQ(vController->ShoppingcartCount(), 1);
  TSCPositionGroup* lPositions = vController->GetSCVFromIndex(0)->SCData()->Positions();
  ASSERT_EQ(lPositions->PosCount(), 2);
  QStringList lPut;
  for (int i = 0; i < lPositions->PosCount(); ++i) {
    // The cast is unchecked and holds only because the quick order put nothing but article
    // positions into this new cart.
    auto* lPosition = static_cast<TSCPositionArticle*>(lPositions->GetPositionByIndex(i));
    lPut << lPosition->PartNo().GetCompleteNumber() + " " + QString::number(lPosition->PosQty());
  }
  lPut.sort();
  // Sorting makes the check independent of the order in the cart, so the expected list has to be
  // in sorted order itself. The line pasted as KV-PK4-G appears under the number of the plain
  // article, with its quantity of 3.
  EXPECT_EQ(lPut, QStringList({QString::fromLatin1(kDemoCasePlain) + " 3",
                               QString::fromLatin1(kDemoCaseConfigured) + " 2"}));
}

}  // namespace
