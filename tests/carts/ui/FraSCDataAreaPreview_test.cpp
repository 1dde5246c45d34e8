// The cart preview offscreen: header fields, the indicator and its hints,
// a variant's options, a group's price while expanded and collapsed, the
// sum of a cart that costs nothing and of an empty one, and the contact
// field after an offer. Numbers are invented.
#include "carts/ui/FraSCDataAreaPreview.h"

#include <gtest/gtest.h>

#include <QTreeView>

#include "../CartTestSupport.h"
#include "TestSupport.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "catalog/grid/DataViewFormatter.h"

using namespace carttest;

namespace {

// Fills the preview frame from carts built in memory and reads the result back through its text
// getters and its positions model. The fixture hands the frame a callback that returns vDocument,
// so a test first points vDocument at a cart and then calls FillData to show it. This helper
// builds the articles: one price, valid from quantity 1, and no minimum order quantity, so a
// position's price is simply quantity times price and no quantity hint appears unless a test sets
// a minimum itself.
std::unique_ptr<TSCPositionArticle> Priced(const char* pNumber, qint32 pPos, qint32 pQty,
                                           const char* pPrice) {
  auto lArticle = Article(*PlainRecord(pNumber), pPos, pQty);
  AddPriceType(lArticle->Prices(), "CPMS", 1, {{1, pPrice}});
  lArticle->SetMinOrderQty(TAtomarInteger());  // any quantity fits
  return lArticle;
}

class FraSCDataAreaPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document is fetched through the callback when the frame asks for it, so a test can
    // switch carts by assigning vDocument, without another Init.
    vFrame.Init(
        nullptr, &vFormatter, [this] { return vDocument; }, nullptr);
    vFrame.resize(340, 400);
  }
  // Rows are addressed by the index of any of their cells; the column is swapped in here, so one
  // index serves a whole row.
  QString Cell(const QModelIndex& pIndex, int pColumn, int pRole = Qt::DisplayRole) const {
    return pIndex.siblingAtColumn(pColumn).data(pRole).toString();
  }
  TSCPositionsModel* Model() const { return vFrame.PositionsFrame()->Model(); }

  // The text hook returns the default it is given, so the expected German texts do not depend on a
  // loaded language. Declared before vFrame, the formatter is destroyed after the frame that holds
  // a pointer to it.
  TDataViewFormatter vFormatter{
      [](const QString&, const QString&, const QString& pDefault) { return pDefault; }};
  // Not owned: the carts are locals of the tests.
  TSCTemplate* vDocument = nullptr;
  TFraSCDataAreaPreview vFrame;
};

TEST_F(FraSCDataAreaPreviewTest, RowsIndicatorsAndGroupPrices) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  lOrder->OrderHeader()->CustomerNumber = TAtomarString::Create("K-4711");
  lOrder->OrderHeader()->CustomerContact.Firstname = QStringLiteral("Eva");
  lOrder->OrderHeader()->CustomerContact.Lastname = QStringLiteral("Kurz");
  TSCPositionGroup* lRoot = lOrder->Positions();
  // Both special states: 3 is no multiple of 5, and the date is too early.
  auto lBoth = Priced("7QX2 214-1KG40-0XB0", 10, 3, "2.00");
  lBoth->SetMinOrderQty(TAtomarInteger::Create(5));
  // The clock is fixed at 3 June 2030 and delivery is wanted on 4 June, so the date hint does not
  // depend on the day the test runs.
  lBoth->DeliveryClass().SetNowFunc([] { return Day(2030, 6, 3); });
  lBoth->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2030, 6, 4)));
  // Taken before the move, because Append takes over the unique_ptr and the position is looked up
  // in the model later.
  TSCPositionArticle* lBothPosition = lBoth.get();
  lRoot->Append(std::move(lBoth));
  auto lVariant = Priced("7QX7 300-0CL00", 20, 1, "9.00");
  lVariant->SetPartNo(
      tPartNoRec::Create(QStringLiteral("7QX7 300-0CL00-Z"), QStringLiteral("A01+C12"), QString()));
  lVariant->SetPartNoType(lmrPartNoVariant);
  TSCPositionArticle* lVariantPosition = lVariant.get();
  lRoot->Append(std::move(lVariant));
  TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(QStringLiteral("Schaltschrank 1"));
  ASSERT_NE(lGroup, nullptr);
  // Two pieces at 5.00 make the group's price 10.00, which the checks below expect.
  lGroup->Append(Priced("7QX4 120-3CA10", 1000, 2, "5.00"));
  vDocument = lOrder.get();
  vFrame.FillData();

  EXPECT_EQ(vFrame.CustomerNumberText(), "K-4711");
  EXPECT_EQ(vFrame.CustomerContactText(), "Eva Kurz");
  EXPECT_FALSE(vFrame.CartStateText().isEmpty());
  ASSERT_EQ(Model()->rowCount(), 3);
  const QModelIndex lFirst = vFrame.PositionsFrame()->FindNodeFromData(lBothPosition);
  // The position with both special states gives 3; the variant below, with neither, gives 0. The
  // tooltip joins both messages, the error before the hint, with a blank line between them.
  EXPECT_EQ(lFirst.data(TSCPositionsModel::kIndicatorRole).toInt(), 3);
  EXPECT_EQ(Cell(lFirst, TSCPositionsModel::colIndicator, Qt::ToolTipRole),
            "Fehler: \nDie Bestellmenge ist kein Vielfaches der Mindestbestellmenge!\n\n"
            "Hinweis: \nDer Wunschliefertermin kann nicht eingehalten werden!");
  EXPECT_EQ(Cell(lFirst, TSCPositionsModel::colPosition), "10");
  // The cell has two lines, number and options. An article without options still ends in the line
  // break, with nothing after it.
  EXPECT_EQ(Cell(lFirst, TSCPositionsModel::colPartNo), "7QX2 214-1KG40-0XB0\n");
  EXPECT_TRUE(Cell(lFirst, TSCPositionsModel::colQuantity).startsWith("3\n"));
  // 3 pieces at 2.00 give 6.00.
  EXPECT_EQ(Cell(lFirst, TSCPositionsModel::colPosPrice),
            FormatCurrNumber(Currency::FromDouble(6.0), 2) + " EUR");
  const QModelIndex lSecond = vFrame.PositionsFrame()->FindNodeFromData(lVariantPosition);
  EXPECT_EQ(lSecond.data(TSCPositionsModel::kIndicatorRole).toInt(), 0);
  EXPECT_EQ(Cell(lSecond, TSCPositionsModel::colIndicator, Qt::ToolTipRole), "");
  // The options given as "A01+C12" are shown without the plus sign.
  EXPECT_EQ(Cell(lSecond, TSCPositionsModel::colPartNo), "7QX7 300-0CL00-Z\nA01C12");

  const QModelIndex lGroupIndex = vFrame.PositionsFrame()->FindNodeFromData(lGroup);
  const QString lGroupSum = FormatCurrNumber(Currency::FromDouble(10.0), 2) + " EUR";
  EXPECT_EQ(Cell(lGroupIndex, TSCPositionsModel::colPosPrice), lGroupSum);
  // An expanded group shows no price of its own, since its children's rows are visible then;
  // collapsing it must bring the 10.00 back.
  vFrame.PositionsFrame()->TreeList()->expand(lGroupIndex);
  EXPECT_EQ(Cell(lGroupIndex, TSCPositionsModel::colPosPrice), "");
  EXPECT_EQ(Model()->rowCount(lGroupIndex), 1);
  EXPECT_EQ(vFrame.PositionsFrame()->FindNodeFromData(lGroup->GetPositionByIndex(0)),
            Model()->index(0, 0, lGroupIndex));
  EXPECT_TRUE(vFrame.grab().save(testsupport::artefactDir() + "/FraSCDataAreaPreview.png"));
  vFrame.PositionsFrame()->TreeList()->collapse(lGroupIndex);
  EXPECT_EQ(Cell(lGroupIndex, TSCPositionsModel::colPosPrice), lGroupSum);
  // 6.00 for the first article, 9.00 for the variant and 10.00 for the group make 25.00. The
  // group's content counts once, although the group and its child each have a row.
  EXPECT_EQ(vFrame.SumText(), "Summe: " + FormatCurrNumber(Currency::FromDouble(25.0), 2) + " EUR");
}

TEST_F(FraSCDataAreaPreviewTest, SumsOfNothingAndTheContactOfOffers) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  lOrder->OrderHeader()->CustomerContact.Firstname = QStringLiteral("Eva");
  lOrder->OrderHeader()->CustomerContact.Lastname = QStringLiteral("Kurz");
  // Two pieces at 0.00: a cart with positions that cost nothing shows a zero amount, whereas a
  // cart without positions shows "auf Anfrage".
  lOrder->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10, 2, "0.00"));
  auto lEmpty = MakeSCDocument<TSCOrder>();
  auto lOffer = MakeSCDocument<TSCOffer>();
  lOffer->OfferHeader()->CustomerContact.Firstname = QStringLiteral("Jonas");
  struct TCase {
    TSCTemplate* Document;
    QString Sum;
    const char* Contact;
  } const lCases[] = {
      {lOrder.get(), FormatCurrNumber(Currency(), 2) + " EUR", "Eva Kurz"},
      {lOffer.get(), "auf Anfrage", ""},  // no positions; the order's contact is gone
      {lEmpty.get(), "auf Anfrage", ""},
  };
  for (const TCase& c : lCases) {
    vDocument = c.Document;
    vFrame.FillData();
    EXPECT_EQ(vFrame.SumText(), "Summe: " + c.Sum);
    EXPECT_EQ(vFrame.CustomerContactText(), QString::fromUtf8(c.Contact));
  }
  // The frame itself is not shown in this test, so isVisible would be false throughout;
  // isVisibleTo asks whether the positions would appear if the frame did.
  EXPECT_TRUE(vFrame.PositionsFrame()->isVisibleTo(&vFrame));
  // Without a document the frame keeps its fields and hides the positions.
  vDocument = nullptr;
  vFrame.FillData();
  EXPECT_FALSE(vFrame.PositionsFrame()->isVisibleTo(&vFrame));
}

}  // namespace
