// The position dialog on positions of invented articles: the checks of
// number, quantity and rebates, the net price and the customer price, the
// reload after a new order number, a changed number re-sorting the group,
// and Cancel restoring the position in memory and in the cart file.
#include "carts/ui/FoSCPositionDetails.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../CartControllerSupport.h"
#include "../CartFileSupport.h"
#include "../ViewerSupport.h"
#include "ModalHelper.h"
#include "carts/ui/SCViewerServicesUI.h"

namespace {

using namespace carttest;

// The cart holds positions 10 and 20, both with quantity 5, and an empty group that reserves a
// number range. The tests edit position 10; the others exist so that its new number can collide
// with them.
class FoSCPositionDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vRoot = vHooks.MakeRoot();
    vPosition = Add(vRoot.get(), 10, 5);
    Add(vRoot.get(), 20, 5);
    auto lGroup = std::make_unique<TSCPositionGroup>();
    lGroup->SetName("Reserviert");
    // Reserves 1000 to 1999, so 1500 is refused for a position outside this group although no
    // position uses it.
    lGroup->SetPosNumberingSettings(1000, 1999, 10, false);
    vRoot->Append(std::move(lGroup));
  }
  // The group owns the article after Append; the returned pointer is valid while the group keeps
  // it.
  static TSCPositionArticle* Add(TSCPositionGroup* pGroup, qint32 pNumber, qint32 pQty) {
    auto lArticle = Article(*PlainRecord(), pNumber, pQty);
    TSCPositionArticle* lResult = lArticle.get();
    pGroup->Append(std::move(lArticle));
    return lResult;
  }
  bool Run(const std::function<void(TFoSCPositionDetails*)>& pAction, bool& pMoved) {
    TFoSCPositionDetails lDialog;
    // Empty unless a test assigns vOnReconfigure before it calls Run.
    lDialog.OnReconfigureArticle = vOnReconfigure;
    WhenModal<TFoSCPositionDetails>(pAction);
    return lDialog.Edit(vPosition, nullptr, pMoved);
  }

  TRootHooks vHooks;
  std::unique_ptr<TSCPositionGroup> vRoot;
  TSCPositionArticle* vPosition = nullptr;
  TSCReconfigureRequest vOnReconfigure;
};

TEST_F(FoSCPositionDetailsTest, APositionWithoutOrderNumberOpensNothing) {
  TSCPositionArticle lEmpty;
  TFoSCPositionDetails lDialog;
  bool lOpened = false;
  const auto lWatch = CloseIfModal<TFoSCPositionDetails>(lOpened, 300);
  // Starts as true, so Edit has to write false even when it returns without opening anything.
  bool lMoved = true;
  EXPECT_FALSE(lDialog.Edit(&lEmpty, nullptr, lMoved));
  // Waits longer than the 300 given to the watch, so a dialog that appears late would still be
  // noticed before lOpened is checked.
  QTest::qWait(350);
  EXPECT_FALSE(lMoved);
  EXPECT_FALSE(lOpened);
}

// Each row changes one field while the others stay valid, so the confirm button must follow that
// field's error alone. With a minimum order of 5, quantity 7 is refused and 10 accepted; 0 gets
// the range message although it is a multiple of 5. A rebate may be negative or empty but must
// stay below 100.
TEST_F(FoSCPositionDetailsTest, EachEntryIsCheckedAsItIsTyped) {
  struct TCase {
    const char* Control;
    const char* Text;
    const char* Error;
  } kCases[] = {
      {"quantity", "7", "Die Menge muss immer ein Vielfaches der Mindestbestellmenge (5) sein!"},
      {"quantity", "10", ""},
      {"quantity", "zehn", "Die Menge muss eine Zahl sein!"},
      {"quantity", "0", "Die Bestellmenge muß zwischen 1 und 10000 liegen!"},
      {"rebate1", "100", "Der Rabatt muß < 100% sein!"},
      {"rebate2", "-5", ""},
      {"rebate1", "", ""},
      {"rebate2", "viel", "Bitte geben Sie eine Zahl ein!"},
      {"number", "20", "Diese Positionsnummer existiert schon!"},
      {"number", "1500",
       "Diese Positionsnummer darf nicht für diese Position verwendet werden, \r\n"
       "da sie für Positionen einer anderen Gruppe reserviert ist!"},
      {"number", "x", "Keine gültige Positionsnummer!"},
      {"number", "15", ""},
  };
  for (const TCase& c : kCases) {
    QString lError;
    bool lOK = false;
    bool lMoved = false;
    Run(
        [&](TFoSCPositionDetails* pDialog) {
          // Anything other than the three names tested here selects the position number field.
          QLineEdit* lEdit = QString(c.Control) == "quantity"  ? pDialog->edQuantity
                             : QString(c.Control) == "rebate1" ? pDialog->edRebate1
                             : QString(c.Control) == "rebate2" ? pDialog->edRebate2
                                                               : pDialog->edPosNumber;
          lEdit->setText("1");  // a change even where the text is the same
          lEdit->setText(QString::fromUtf8(c.Text));
          lError = pDialog->ErrorText(lEdit);
          lOK = pDialog->btOK->isEnabled();
          pDialog->btCancel->click();
        },
        lMoved);
    EXPECT_EQ(lError, QString::fromUtf8(c.Error)) << c.Control << " " << c.Text;
    EXPECT_EQ(lOK, lError.isEmpty()) << c.Control << " " << c.Text;
  }
  // Several rows typed acceptable values, such as quantity 10 and number 15, so this also shows
  // that valid entries are undone by Cancel.
  EXPECT_EQ(vPosition->PosQty(), 5) << "Cancel restores the quantity";
  EXPECT_EQ(vPosition->PosNumber(), 10);
}

TEST_F(FoSCPositionDetailsTest, TheNetPriceBoxSwitchesToTheCustomerPrice) {
  QString lSeen;
  bool lMoved = false;
  ASSERT_TRUE(Run(
      [&](TFoSCPositionDetails* pDialog) {
        // Gives the first rebate a value, so that the empty brackets expected later prove that
        // ticking the box clears it.
        pDialog->edRebate1->setText("12");
        const bool lBefore = pDialog->edRebate1->isEnabled() && pDialog->paListprice->isVisible() &&
                             !pDialog->edCustomerPricePerUnit->isEnabled();
        pDialog->ckIsNetprice->setChecked(true);
        const auto lFlag = [](bool pValue) { return pValue ? QStringLiteral("1") : QStringLiteral("0"); };
        // The third entry joins both rebate fields with "or", so its 0 means that neither can be
        // edited. The first entry is the state before the box was ticked.
        lSeen = QStringList({lFlag(lBefore),
                             "[" + pDialog->edRebate1->text() + "][" + pDialog->edRebate2->text() + "]",
                             lFlag(pDialog->edRebate1->isEnabled() || pDialog->edRebate2->isEnabled()),
                             lFlag(pDialog->paListprice->isVisible()),
                             lFlag(pDialog->edCustomerPricePerUnit->isEnabled()),
                             pDialog->LaCustomerPricePerUnit->text()})
                    .join(' ');
        pDialog->edCustomerPricePerUnit->setFocus();
        // The decimal comma is read as such, giving 12.5.
        pDialog->edCustomerPricePerUnit->setText("12,50");
        pDialog->btOK->click();
      },
      lMoved));
  EXPECT_EQ(lSeen, "1 [][] 0 0 1 Nettopreis");
  const TLMRConditionData& lCondition = vPosition->ManualCondition();
  EXPECT_TRUE(lCondition.MANUAL);
  // Stops here if no net price was set, since the value below would then mean nothing.
  ASSERT_TRUE(lCondition.NetPrice.vAssigned);
  // The entered price is per unit, but the condition stores it for the whole price quantity: with
  // a price quantity of 100, 12.5 would be stored as 1250.
  EXPECT_EQ(lCondition.NetPrice.vValue.ToDouble(), 12.5 * vPosition->GetPriceQty(9));
  EXPECT_EQ(lCondition.CurrencyISO.vValue, vPosition->GetPriceCurrencyISO());
  EXPECT_EQ(lCondition.PartNo.vValue, vPosition->PartNo().GetCompleteNumber());
}

TEST_F(FoSCPositionDetailsTest, ChangeNumberReloadsTheArticleAndFillsTheDialogAgain) {
  // A classified article has a base number apart from its own.
  vPosition->LoadFrom(*ClassifiedRecord(), false);
  int lCalls = 0;
  // Loads another article into the same position object and returns true, so the dialog keeps its
  // pointer and only has to show the new data.
  vOnReconfigure = [&](TSCPositionArticle* pPosition, QObject*) {
    ++lCalls;
    pPosition->LoadFrom(*PlainRecord("7QX2 214-1KG40-0XB1"), false);
    pPosition->RecalculateData();
    return true;
  };
  QString lBefore;
  QString lAfter;
  bool lMoved = false;
  // Remembered before the run, so that only recalculations caused by the dialog count in the
  // comparison at the end.
  const size_t lRecalcs = vHooks.vRecalcFlags.size();
  ASSERT_TRUE(Run(
      [&](TFoSCPositionDetails* pDialog) {
        lBefore = pDialog->edPartNo->text();
        ASSERT_TRUE(pDialog->btChangePartNo->isVisible());
        pDialog->btChangePartNo->click();
        // Read directly after the click and before OK, so the fields must already be filled again
        // when click() returns.
        lAfter = pDialog->edPartNo->text();
        pDialog->btOK->click();
      },
      lMoved));
  EXPECT_EQ(lCalls, 1);
  EXPECT_EQ(lBefore, ClassifiedRecord()->PartNo.GetCompleteNumber());
  EXPECT_EQ(lAfter, PlainRecord("7QX2 214-1KG40-0XB1")->PartNo.GetCompleteNumber());
  EXPECT_GT(vHooks.vRecalcFlags.size(), lRecalcs);
}

TEST_F(FoSCPositionDetailsTest, ANewNumberMovesThePositionInItsGroup) {
  bool lMoved = false;
  ASSERT_TRUE(Run(
      [](TFoSCPositionDetails* pDialog) {
        pDialog->edPosNumber->setText("30");
        pDialog->btOK->click();
      },
      lMoved));
  EXPECT_TRUE(lMoved);
  EXPECT_EQ(vPosition->PosNumber(), 30);
  // Number 30 belongs behind 20, so the position, which was first, must now have the higher index.
  // The moved flag tells the caller about this change of order.
  EXPECT_LT(vRoot->IndexOfChild(vRoot->GetPositionByPosNumber(20)), vRoot->IndexOfChild(vPosition));
}

// Through the cart window's command: the automatic save waits while the
// dialog edits, and Cancel leaves memory and file as they were.
class FoSCPositionDetailsCartTest : public TCartControllerFixture {};

TEST_F(FoSCPositionDetailsCartTest, CancelAfterManyEditsLeavesMemoryAndFileAsBefore) {
  TViewerFakes lFakes;
  TSCViewerDialogsUI lDialogs;
  // Must come after TViewerFakes, whose constructor registers its fake dialogs; this puts the real
  // ones in their place while the other fakes stay.
  SetSCViewerDialogs(&lDialogs);
  TShoppingCartViewer* lViewer = NewCart(kSCTypeOrder, QStringLiteral("Auftrag A"));
  ASSERT_NE(lViewer, nullptr);
  TFakeViewerWindow* lWindow = lFakes.AttachWindow(lViewer);
  // Answers each recalculation with success and changes nothing, so the test needs no price
  // source.
  lViewer->OnRecalcData = [](TShoppingCartViewer*, TSCPositionArticle*, TSCRecalcFlags) { return true; };
  auto lArticle = Article(*PlainRecord(), 10, 5);
  TSCPositionArticle* lPosition = lArticle.get();
  lViewer->SCData()->Positions()->Append(std::move(lArticle));
  ASSERT_TRUE(lViewer->Cart()->SaveCart());
  // Taken after the save, so that it contains the position. Only the Data.XML entry is compared,
  // not the archive around it.
  const QByteArray lFile = EntryBytes(lViewer->Filepath(), QStringLiteral("Data.XML"));
  // The window's focused position is the one EditCurrentPosition is meant to open.
  lWindow->vFocused = lPosition;

  WhenModal<TFoSCPositionDetails>([](TFoSCPositionDetails* pDialog) {
    pDialog->edQuantity->setText("10");
    pDialog->edRebate1->setText("7,5");
    // Types 15, 20 and so on up to 60, multiples of the minimum order of 5, so these are valid
    // quantities that Cancel has to undo.
    for (int i = 1; i <= 10; ++i) pDialog->edQuantity->setText(QString::number(10 + 5 * i));
    pDialog->btCancel->click();
  });
  EXPECT_FALSE(lViewer->EditCurrentPosition());
  EXPECT_EQ(lPosition->PosQty(), 5);
  // The rebate typed as 7,5 must be gone altogether, not left behind as an assigned zero.
  EXPECT_FALSE(lPosition->ManualCondition().Condition1.vAssigned);
  EXPECT_EQ(EntryBytes(lViewer->Filepath(), QStringLiteral("Data.XML")), lFile);
  // lDialogs is destroyed before lFakes, so without this the registration would point to a dead
  // object until lFakes clears it.
  SetSCViewerDialogs(nullptr);
}

}  // namespace
