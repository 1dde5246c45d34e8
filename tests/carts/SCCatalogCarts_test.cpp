// The catalogue window's cart interface over the cart controller: cart
// numbers, the refusal texts, the cart dialogs, the archive command and the
// defaults of a new cart.
#include "carts/SCCatalogCarts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "CartControllerSupport.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerBaseDataController.h"

namespace {

using carttest::TCartControllerFixture;

// Every test gets a TSCCatalogCarts of its own over the base fixture's controller. The dialogs and
// message boxes behind it are answered from vSelection and vMessages, so a test queues its answers
// before the call that needs them.
class SCCatalogCartsTest : public TCartControllerFixture {
 protected:
  void SetUp() override {
    // The base has to be set up first, because vCarts is built on the raw pointer taken from
    // vController.
    TCartControllerFixture::SetUp();
    vCarts = std::make_unique<TSCCatalogCarts>(vController.get(), nullptr);
  }
  void TearDown() override {
    // Reverse order of SetUp: vCarts holds a pointer it does not own, so it goes before the base
    // fixture takes down its part.
    vCarts.reset();
    TCartControllerFixture::TearDown();
  }
  std::unique_ptr<TSCCatalogCarts> vCarts;
};

TEST_F(SCCatalogCartsTest, ACartNumberNamesItsCartWhileItIsOpen) {
  // lRef names no cart yet, so the first PutArticle has to run the selection dialog, and this
  // answer makes it create the order.
  vSelection.vAnswers = {New(kSCTypeOrder, "Window order", OrderFolder())};
  TLMRCartRef lRef;
  // Starts on a failure code, so the check for aaeNone shows that PutArticle really wrote its
  // result.
  ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeOther;
  EXPECT_TRUE(vCarts->PutArticle("7QX9 100-0AA00", 2, QString(), QString(), lRef, lError));
  EXPECT_EQ(lError, ILMRCatalogCarts::aaeNone);
  // PutArticle hands the number of the chosen cart back through lRef. The rest of the test works
  // with that number, so a zero here ends it.
  ASSERT_NE(lRef.Id, 0);
  EXPECT_EQ(vCarts->CartName(lRef), "Window order");
  EXPECT_FALSE(vCarts->CartReadOnly(lRef));
  // The same number puts into the same cart without asking.
  EXPECT_TRUE(vCarts->PutArticle("7QX9 100-0AA00", 1, QString(), QString(), lRef, lError));
  // Still the one dialog run of the first put: a reference to an open cart replaces the question.
  EXPECT_EQ(vSelection.vRuns.size(), 1u);
  TShoppingCartViewer* lViewer = vCarts->ViewerOf(lRef);
  ASSERT_NE(lViewer, nullptr);
  ASSERT_TRUE(lViewer->Close());
  // From here lViewer must not be used any more, while lRef may still be asked about: a number
  // whose cart is closed gives a null viewer and an empty name.
  EXPECT_EQ(vCarts->ViewerOf(lRef), nullptr);
  EXPECT_EQ(vCarts->CartName(lRef), "");
  // A cart opened later gets a number of its own.
  TShoppingCartViewer* lLater = NewCart(kSCTypeOffer, "Later");
  // If numbers were handed out again, a reference kept from the closed cart would suddenly name
  // this one.
  EXPECT_NE(vCarts->RefOf(lLater).Id, lRef.Id);
}

TEST_F(SCCatalogCartsTest, TheOpenCartsAreListedInOrderAndCloseOutOfTheList) {
  EXPECT_TRUE(vCarts->OpenCarts().isEmpty());
  TShoppingCartViewer* lFirst = NewCart(kSCTypeOrder, "First");
  TShoppingCartViewer* lSecond = NewCart(kSCTypeOffer, "Second");
  // A list by value, so it keeps both references after the first cart closes and can be compared
  // with the later listing.
  const QList<TLMRCartRef> lOpen = vCarts->OpenCarts();
  ASSERT_EQ(lOpen.size(), 2);
  EXPECT_EQ(vCarts->CartName(lOpen[0]), "First");
  EXPECT_EQ(vCarts->CartName(lOpen[1]), "Second");
  // Listing again keeps the numbers the window holds.
  EXPECT_EQ(vCarts->OpenCarts(), lOpen);
  EXPECT_EQ(vCarts->ViewerOf(lOpen[0]), lFirst);
  ASSERT_TRUE(lFirst->Close());
  const QList<TLMRCartRef> lAfter = vCarts->OpenCarts();
  ASSERT_EQ(lAfter.size(), 1);
  // The second cart moved from index 1 to index 0 but kept its reference, so a number must not be
  // taken for a place in the list.
  EXPECT_EQ(lAfter[0], lOpen[1]);
  EXPECT_EQ(vCarts->ViewerOf(lAfter[0]), lSecond);
}

// Counts the windows brought up per cart name.
class TShowCountingWindow : public ISCViewerWindow {
 public:
  TShowCountingWindow(TShoppingCartViewer* pViewer, QStringList* pShown) : vViewer(pViewer), vShown(pShown) {}
  QObject* Form() override { return nullptr; }
  // The name is read when the window is shown, so the list tells which viewer was asked for and
  // how often. The other overrides do nothing because the test looks at this call alone.
  void ShowForm() override { vShown->append(vViewer->Name()); }
  void CloseForm() override {}
  void RefreshPositions() override {}
  void RefreshAll() override {}
  TProgressInfoHookProcedure ProgressHook() override { return {}; }
  void SetEnabled(bool) override {}
  void SetShownCurrency(const QString&) override {}

 private:
  TShoppingCartViewer* vViewer;
  QStringList* vShown;
};

TEST_F(SCCatalogCartsTest, ShowingACartBringsUpItsOwnWindowOnly) {
  QStringList lShown;
  // The factory is global and its lambda refers to lShown. Resetting it in a destructor also
  // covers an ASSERT that leaves the test early, and since lReset is declared after lShown it is
  // destroyed before the list.
  struct TResetFactory {
    ~TResetFactory() { SetSCViewerWindowFactory({}); }
  } lReset;
  SetSCViewerWindowFactory([&lShown](TShoppingCartViewer* pViewer) -> std::unique_ptr<ISCViewerWindow> {
    return std::make_unique<TShowCountingWindow>(pViewer, &lShown);
  });
  TShoppingCartViewer* lFirst = NewCart(kSCTypeOrder, "First");
  NewCart(kSCTypeOffer, "Second");
  const QList<TLMRCartRef> lOpen = vCarts->OpenCarts();
  ASSERT_EQ(lOpen.size(), 2);
  // Drops whatever creating the two carts recorded, so that what follows comes from ShowCart
  // alone.
  lShown.clear();
  vCarts->ShowCart(lOpen[1]);
  EXPECT_EQ(lShown, QStringList{"Second"});
  ASSERT_TRUE(lFirst->Close());
  // A closed cart's number brings up nothing.
  vCarts->ShowCart(lOpen[0]);
  EXPECT_EQ(lShown, QStringList{"Second"});
}

TEST_F(SCCatalogCartsTest, ARefusalTellsItsReasonInItsText) {
  // A sent cart comes back with the general code aaeOther, yet its text still names the reason.
  // Callers should therefore show ErrorText rather than work out a message from the code.
  struct TCase {
    TSCCartStateType State;
    ILMRCatalogCarts::TAddError Error;
    const char* Text;
  } kCases[] = {
      {osApproved, ILMRCatalogCarts::aaeCartApproved, "Der Warenkorb ist bereits genehmigt"},
      {osSent, ILMRCatalogCarts::aaeOther, "Der Warenkorb ist bereits versandt"},
  };
  for (const TCase& c : kCases) {
    // Both carts stay open through the loop, so the state's number goes into the name to keep
    // their files apart.
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("Refusing%1").arg(int(c.State)));
    lCart->SCData()->Header()->State->SetValue(c.State);
    TLMRCartRef lRef = vCarts->RefOf(lCart);
    ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeNone;
    EXPECT_FALSE(vCarts->PutArticle("7QX9 100-0AA00", 1, QString(), QString(), lRef, lError));
    EXPECT_EQ(lError, c.Error);
    EXPECT_TRUE(vCarts->ErrorText(lError).startsWith(c.Text)) << vCarts->ErrorText(lError).toStdString();
    // The reference is fetched again because PutArticle takes lRef by reference and may have
    // changed it on the refusal.
    EXPECT_TRUE(vCarts->CartReadOnly(vCarts->RefOf(lCart)));
  }
}

TEST_F(SCCatalogCartsTest, TheDialogsAndFoldersOfTheWindow) {
  // The flag picks the dialog: true asks for a new cart, false for loading one. An empty type list
  // stands for all three cart types, which is why the second run is expected with 1, 2 and 3.
  vCarts->CartDialog(true, {kSCTypeOffer});
  vCarts->CartDialog(false, {});
  ASSERT_EQ(vSelection.vRuns.size(), 2u);
  EXPECT_EQ(vSelection.vRuns[0].Selections, TSCSelectionTypes{stNew});
  EXPECT_EQ(vSelection.vRuns[0].CartTypes, std::vector<qint32>{kSCTypeOffer});
  EXPECT_EQ(vSelection.vRuns[1].Selections, TSCSelectionTypes{stLoad});
  EXPECT_EQ(vSelection.vRuns[1].CartTypes, (std::vector<qint32>{1, 2, 3}));
  const QString lFolder = vCarts->CartsFolder();
  ASSERT_FALSE(lFolder.isEmpty());
  for (const char* lSub : {"Orders", "Offers", "Templates"})
    EXPECT_TRUE(QFileInfo(WithTrailingSlash(lFolder) + lSub).isDir()) << lSub;
}

TEST_F(SCCatalogCartsTest, ACartComesBackFromTheArchiveThroughTheWindow) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "Returning");
  // Noted now, because the viewer is gone after Close and the path is needed to see the cart
  // return to its old place.
  const QString lFile = lCart->Filepath();
  ASSERT_EQ(vController->ArchiveController()->CartToArchive(nullptr, lCart, arMove, oaOverwrite), arMove);
  ASSERT_TRUE(lCart->Close());
  EXPECT_TRUE(vCarts->ArchiveActive());
  // The dialog is answered with the file in the archive's order folder, where the move above has
  // put it.
  vSelection.vAnswers = {Load("Returning.order", ArchiveOrders())};
  vMessages.vAnswers = {0};
  vCarts->CartFromArchive();
  EXPECT_TRUE(QFileInfo::exists(lFile));
  // Bringing a cart back copies it: the archived file is still there beside the restored one.
  EXPECT_TRUE(QFileInfo::exists(ArchiveOrders() + "Returning.order"));
  SetArchive(false);
  EXPECT_FALSE(vCarts->ArchiveActive());
  vCarts->CartFromArchive();
  // With the archive switched off the command ends before the dialog, so the count stays at the
  // one run from above.
  EXPECT_EQ(vSelection.vRuns.size(), 1u);
}

// Works on bare documents from CreateSCDocument, so neither a controller nor the cart fixture is
// needed.
TEST(SCApplyCartDefaultsTest, EachCartTypeTakesItsPartOfTheDefaults) {
  TLMRCustomerBaseData lCustomer;
  lCustomer.Company().Company1 = "Lindner Antriebe";
  lCustomer.DeliveryAddress().City = "Auenstein";
  TLMRCartDefaults lDefaults;
  lDefaults.CreatedBy = "mbauer";
  lDefaults.CreatedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 30));
  lDefaults.ListPriceTag = "LP2";
  lDefaults.ProjectId = "HALLE7";
  lDefaults.CustomerNumber = "20417";
  lDefaults.CustomerPriceGroup = "B";
  lDefaults.ProjectRebate = 2.5;
  // The two With flags are input, Company and Rebate are what is expected. A null Company marks a
  // type whose address fields are not looked at, an empty one an address that must stay blank.
  const struct {
    qint32 Type;
    bool WithAddresses;
    bool WithRebate;
    const char* Company;
    bool Rebate;
  } kCases[] = {
      {kSCTypeOrder, true, true, "Lindner Antriebe", true},
      {kSCTypeOffer, true, false, "Lindner Antriebe", false},
      // An offer takes no rebate even when one is offered.
      {kSCTypeOffer, true, true, "Lindner Antriebe", false},
      {kSCTypeOrder, false, false, "", false},
      {kSCTypeTemplate, true, true, nullptr, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Type << " " << c.WithAddresses << " " << c.WithRebate);
    std::unique_ptr<TSCTemplate> lCart = CreateSCDocument(c.Type);
    ASSERT_NE(lCart, nullptr);
    // A state left from before goes back to new.
    lCart->Header()->State->SetValue(osComplete);
    // lDefaults is shared by the cases, so both flags are set anew on every pass and none carries
    // over.
    lDefaults.WithAddresses = c.WithAddresses;
    lDefaults.WithRebate = c.WithRebate;
    SCApplyCartDefaults(lCart.get(), lDefaults, lCustomer);
    const TSCHeader* lHeader = lCart->Header();
    EXPECT_EQ(lHeader->CreatedBy.vValue, "mbauer");
    EXPECT_EQ(DateTimeToQDateTime(lHeader->CreatedAt.vValue), lDefaults.CreatedAt);
    EXPECT_EQ(lHeader->ListpriceTag(), "LP2");
    EXPECT_EQ(lHeader->ProjectID.vValue, "HALLE7");
    EXPECT_EQ(lHeader->State->Value(), osNew);
    EXPECT_EQ(lHeader->CustomerNumber.vValue, "20417");
    EXPECT_EQ(lHeader->CustomerPriceGroup.vValue, "B");
    // The 2.5 arrives only in an order with the flag set; the offer with the same flag and the
    // template expect 0.
    EXPECT_EQ(lHeader->ProjectRebate.vValue, Currency::FromDouble(c.Rebate ? 2.5 : 0));
    // Has to come before the cast below: static_cast checks nothing, and the template case is not
    // treated as a header with addresses.
    if (!c.Company) continue;
    const auto* lWith = static_cast<const TSCHeaderWithAdresses*>(lHeader);
    EXPECT_EQ(lWith->CompanyAddress.Company1, c.Company);
    // The city follows the company. For the order without addresses Company is "", its first
    // character is zero, and so an empty city is expected too.
    EXPECT_EQ(lWith->DeliveryAddress.City, *c.Company ? "Auenstein" : "");
  }
}

}  // namespace
