// The cart controller on a generated demo installation: articles put into
// carts land priced, an offer's factor does not compound over metal
// recalculations, and an offer saved as an order is priced anew.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CartControllerSupport.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/PartNoControllerLMR.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoServices.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

using carttest::TScriptedMessages;
using carttest::TScriptedSelection;

// The demo root is costly shared state: it is built once for the suite and used by all its tests,
// while the controller and the scripted answers are made new for each test.
class SCControllerDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    // The canonical path resolves links in the temporary folder's name. The archive test compares
    // against the same form, and a plain path could differ from it in spelling.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
    // The day prices as the download brings them.
    if (root) ASSERT_TRUE(root->MetalFactorController()->LoadNotationsFrom(DemoNotationsDocument()));
  }
  static void TearDownTestSuite() {
    // The root works on files below dir, so it is stopped before deleting dir removes the folder.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    // A failed start leaves root null. Asserting here fails each test cleanly instead of building
    // a controller on a null root.
    ASSERT_NE(root, nullptr);
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    vController = std::make_unique<TSCController>(root);
  }
  void TearDown() override {
    // The controller goes while the scripted dialog and messages are still installed. After that
    // the global hooks are cleared, because they come from members that die with this fixture.
    vController.reset();
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }

  TShoppingCartViewer* Put(TShoppingCartViewer* pCart, const char* pNumber, qint32 pQty,
                           const char* pText = "") {
    // Starts on an error code, so aaeNone afterwards must have been written by the controller.
    // pCart may be null: the call then fills in the cart it chose, and that one is returned.
    TSCAddArticleError lError = aaeCartUnknownError;
    EXPECT_TRUE(vController->PutArticleIntoShoppingcart(
        nullptr, QString::fromLatin1(pNumber), QString::fromUtf8(pText), QString(), pQty, pCart, lError))
        << pNumber;
    EXPECT_EQ(lError, aaeNone);
    return pCart;
  }
  static TSCPositionArticle* Position(TShoppingCartViewer* pCart, int pIndex) {
    // An unchecked cast, so pIndex must be the place of an article position and not of a group.
    return static_cast<TSCPositionArticle*>(pCart->SCData()->Positions()->GetPositionByIndex(pIndex));
  }
  // The first scale of a price type; unassigned without the type.
  static TAtomarCurrency Price(TSCPositionArticle* pPosition, const char* pType) {
    const tPartNoPriceType* lType = pPosition->Prices().GetPartNoPriceType(QString::fromLatin1(pType));
    return lType ? lType->GetPriceForScaleNo(1).Price : TAtomarCurrency();
  }
  TShoppingCartViewer* NewCart(qint32 pType, const QString& pName) {
    QString lError;
    return vController->CreateCart(pType, pName, vController->GetShoppingcartBasePath(pType), lError);
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  TScriptedSelection vSelection;
  TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
};

QTemporaryDir* SCControllerDemoTest::dir = nullptr;
TLMRBaseDataController* SCControllerDemoTest::root = nullptr;

TEST_F(SCControllerDemoTest, TheDemoArchivesBelowItsOwnFolderInBothLanguages) {
  TSCArchiveController* lArchive = vController->ArchiveController();
  ASSERT_TRUE(lArchive->ArchivePathActive());
  EXPECT_TRUE(lArchive->ArchiveBasePath().startsWith(QFileInfo(dir->path()).canonicalFilePath() +
                                                     "/demo/Users/Archive/"))
      << lArchive->ArchiveBasePath().toStdString();
  EXPECT_FALSE(lArchive->GetAutoArchivationActive());
  // The "-" is the fallback for a missing text, so getting anything else shows that the language
  // has an entry.
  for (const char* lLanguage : {"DE", "EN"})
    EXPECT_NE(root->LString("IDArch_CopyMoveToArchiveTitle", lLanguage, "-"), "-") << lLanguage;
  EXPECT_EQ(root->LString("IDSCART_Error_OpenTitle", "EN", "-"), "Error opening a cart");
}

TEST_F(SCControllerDemoTest, AnArticlePutInWithoutCartLandsPricedInANewOrder) {
  // Answers the dialog that the first Put runs because it is given no cart.
  vSelection.vAnswers = {TSCSelection{stNew, kSCTypeOrder, "Demo order",
                                      vController->GetShoppingcartBasePath(kSCTypeOrder), nullptr}};
  TShoppingCartViewer* lCart = Put(nullptr, kDemoCasePlain, 2);
  ASSERT_NE(lCart, nullptr);
  EXPECT_EQ(lCart->SCData()->OrderType(), kSCTypeOrder);
  Put(lCart, kDemoCaseMetal, 5);
  TSCPositionArticle* lPlain = Position(lCart, 0);
  TSCPositionArticle* lMetal = Position(lCart, 1);
  ASSERT_NE(lMetal, nullptr);
  EXPECT_EQ(lPlain->PricingType().vValue, root->CurrentPriceTypeStr());
  EXPECT_TRUE(Price(lPlain, "CP").vAssigned);
  EXPECT_GT(Price(lPlain, "CP").vValue, Currency());
  for (const char* lType : {"CP", "MS", "MSCU", "CPMS"}) EXPECT_TRUE(Price(lMetal, lType).vAssigned) << lType;
  EXPECT_GT(Price(lMetal, "MS").vValue, Currency());
  // CPMS is the sum of the customer price and the metal surcharge. The price is therefore checked
  // against its two parts and not against a fixed amount, which would tie the test to the demo
  // data.
  EXPECT_EQ(Price(lMetal, "CPMS").vValue, Price(lMetal, "CP").vValue + Price(lMetal, "MS").vValue);
  // The same article again raises the quantity.
  Put(lCart, kDemoCasePlain, 1);
  // The third put found the plain article's position: 2 and 1 make 3, and the cart still has two
  // positions.
  EXPECT_EQ(lCart->SCData()->Positions()->PosCount(), 2);
  EXPECT_EQ(lPlain->PosQty(), 3);
}

TEST_F(SCControllerDemoTest, AnOffersFactorAppliesOnceOverMetalRecalculations) {
  // The order has no factor and serves as the reference. It takes the same article in the same
  // quantity as the offer, so that the two prices can be compared.
  TShoppingCartViewer* lOrder = Put(NewCart(kSCTypeOrder, "Plain prices"), kDemoCaseMetal, 5);
  TShoppingCartViewer* lOffer = NewCart(kSCTypeOffer, "Offer ten");
  ASSERT_NE(lOffer, nullptr);
  // Set before the article goes in, so that its first pricing already includes the ten percent.
  static_cast<TSCOffer*>(lOffer->SCData())->OfferHeader()->AdditionalCalculationFactor =
      TAtomarFloat::Create(10.0);
  Put(lOffer, kDemoCaseMetal, 5);
  const Currency lPricingCP = Price(Position(lOrder, 0), "CP").vValue;
  ASSERT_GT(lPricingCP, Currency());
  TSCPositionArticle* lPosition = Position(lOffer, 0);
  // Run 0 checks the price as it was put in, runs 1 to 5 the price after one more metal
  // recalculation. With a base of 100 the price has to stay at 110; a factor applied again would
  // make it 121 in run 1.
  for (int lRun = 0; lRun <= 5; ++lRun) {
    SCOPED_TRACE(lRun);
    if (lRun > 0) {
      ASSERT_TRUE(lOffer->SCData()->RecalcPositions(TSCRecalcFlags{rfCalculateMetalSurcharges}));
    }
    EXPECT_EQ(Price(lPosition, "CP").vValue, CurrMulDiv(lPricingCP, 11, 10));
    // The sum has to be built on the raised customer price, also after the surcharge was
    // recalculated.
    EXPECT_EQ(Price(lPosition, "CPMS").vValue, Price(lPosition, "CP").vValue + Price(lPosition, "MS").vValue);
  }
  // Prices computed anew take the factor again, once.
  ASSERT_TRUE(lOffer->SCData()->RecalcPositions(TSCRecalcFlags{rfCalculateCustomerPrices}));
  EXPECT_EQ(Price(lPosition, "CP").vValue, CurrMulDiv(lPricingCP, 11, 10));

  // Saved as an order: the offer's positions, priced without the factor.
  vSelection.vAnswers = {TSCSelection{stNew, kSCTypeOrder, "From offer",
                                      vController->GetShoppingcartBasePath(kSCTypeOrder), nullptr}};
  EXPECT_TRUE(lOffer->MenuAction(kSCMenuSaveOfferAsOrder, {}));
  // Saving as an order lets the user name a new cart only, and the next check narrows the types to
  // orders.
  ASSERT_EQ(vSelection.vRuns.back().Selections, TSCSelectionTypes{stNew});
  EXPECT_EQ(vSelection.vRuns.back().CartTypes, std::vector<qint32>{kSCTypeOrder});
  // MenuAction returns no viewer, so the new order is looked up by the folder and the name given
  // in the answer, with the extension of its type.
  TShoppingCartViewer* lNew =
      vController->GetSCVFromName(vController->GetShoppingcartBasePath(kSCTypeOrder) + "/From offer.order");
  ASSERT_NE(lNew, nullptr);
  ASSERT_EQ(lNew->SCData()->Positions()->PosCount(), 1);
  EXPECT_EQ(Position(lNew, 0)->PartNo().GetCompleteNumber(),
            Position(lOffer, 0)->PartNo().GetCompleteNumber());
  // The price without the factor: with a base of 100 this is 100 again, not the 110 copied from
  // the offer.
  EXPECT_EQ(Price(Position(lNew, 0), "CP").vValue, lPricingCP);
  EXPECT_TRUE(QFileInfo::exists(lNew->Filepath()));
}

}  // namespace
