// The pictures the senders take of a real order cart.
#include "exchange/send/SCOrderReader.h"

#include <gtest/gtest.h>

#include "EDIReader.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "tests/carts/CartTestSupport.h"

using namespace carttest;

namespace {

// Builds the cart that both tests read, with a filled header and two positions, the first with
// amount 2 and a free text of two lines, the second with amount 5. Name and company hold an
// umlaut, a colon, a plus and an ampersand, which the interchange has to convert or release.
std::unique_ptr<TSCOrder> SendOrder() {
  auto lOrder = MakeSCDocument<TSCOrder>();
  lOrder->OnGetDataLangISO = [] { return QStringLiteral("DE"); };
  lOrder->Name.SetValue(QStringLiteral("Anlage Süd: 2+3"));
  TSCOrderHeader* lHeader = lOrder->OrderHeader();
  lHeader->State->SetValue(osApproved);
  lHeader->CustomerNumber.SetValue(QStringLiteral("K-40711"));
  lHeader->ProjectInfo.SetValue(QStringLiteral("Halle 3"));
  lHeader->ReqDeliveryDate = TAtomarDateTime::Create(Day(2026, 4, 1));
  lHeader->CustomerContact.Firstname = QStringLiteral("Jörg");
  lHeader->CustomerContact.Lastname = QStringLiteral("Weiß");
  lHeader->CustomerContact.eMail = QStringLiteral("j@w.invalid");
  lHeader->KorvaneContact.OrgID = QStringLiteral("AV12345678");
  lHeader->DeliveryAddress.Company1 = QStringLiteral("Werk & Co");
  lHeader->DeliveryAddress.CountryCode = QStringLiteral("004");
  auto lFirst = Article(10, 2);
  lFirst->SetFreeText(TAtomarString::Create("Zeile 1\r\nZeile 2"));
  // The free text has to be set before this line, as lFirst gives up its article here.
  lOrder->Positions()->Append(std::move(lFirst));
  lOrder->Positions()->Append(Article(*PlainRecord("7QX9 001-0AA00"), 20, 5));
  return lOrder;
}

// Reads the cart through lookups the test supplies and compares the picture field by field. The
// same object then goes on to CanSendEDIFACT and BuildInterchange, so the two halves are also
// checked together.
TEST(SCOrderReader, TakesHeaderContactAddressAndPositions) {
  auto lCart = SendOrder();
  TEDICartLookups lLookups;
  // Knows the code 004 alone, so DE in the result shows that the country went through this lookup.
  lLookups.CountryISOFromLKZ = [](const QString& pLKZ) {
    return pLKZ == QLatin1String("004") ? QStringLiteral("DE") : QString();
  };
  // Twice the amount, to see that the conversion is applied.
  lLookups.ToShownCurrency = [](const TAtomarCurrency& pAmount) {
    TAtomarCurrency lResult = pAmount;
    // An unassigned amount passes unchanged, so that a missing price does not turn into a price of
    // zero.
    if (lResult.vAssigned) lResult.vValue = Currency::FromDouble(pAmount.vValue.ToDouble() * 2);
    return lResult;
  };
  TEDIOrder lOrder;
  ReadEDIFACTCart(*lCart, lLookups, lOrder);
  EXPECT_EQ(lOrder.Name, QStringLiteral("Anlage Süd: 2+3"));
  EXPECT_EQ(lOrder.State, osApproved);
  EXPECT_EQ(lOrder.CustomerNumber, QStringLiteral("K-40711"));
  EXPECT_EQ(lOrder.ReqDeliveryDate, QDate(2026, 4, 1));
  // The cart was given no order date, and the picture must show that as an empty optional.
  EXPECT_FALSE(lOrder.OrderDate.has_value());
  EXPECT_EQ(lOrder.Contact.Name, lCart->OrderHeader()->CustomerContact.Name());
  EXPECT_EQ(lOrder.Contact.eMail, QStringLiteral("j@w.invalid"));
  EXPECT_EQ(lOrder.DeliveryAddress.Country, QStringLiteral("DE"));
  EXPECT_EQ(lOrder.OrgID, QStringLiteral("AV12345678"));
  ASSERT_EQ(lOrder.Positions.size(), 2);
  const TEDIPosition& lFirst = lOrder.Positions[0];
  EXPECT_EQ(lFirst.PosNumber, 10);
  EXPECT_EQ(lFirst.PosQty, 2);
  EXPECT_EQ(lFirst.PartNo, QStringLiteral("7QX2 214-1KG40-0XB0"));
  EXPECT_EQ(lFirst.FreeText, QStringLiteral("Zeile 1\r\nZeile 2"));
  EXPECT_EQ(lFirst.QtyUnit, QStringLiteral("ST"));
  EXPECT_EQ(lFirst.QtyUnitEDI, QStringLiteral("PCE"));
  EXPECT_EQ(lFirst.PriceQty, 100);
  EXPECT_GT(lFirst.PriceQtyOrder, 0);
  ASSERT_TRUE(lFirst.Price.has_value());
  // The expected price comes from the cart itself and is doubled like in the lookup, so no price
  // has to be written down here.
  TAtomarCurrency lListed = (*lCart->Positions()->FlatList().AsVector().begin())->GetPrice(2, 1);
  EXPECT_DOUBLE_EQ(*lFirst.Price, lListed.vValue.ToDouble() * 2);
  EXPECT_EQ(lOrder.Positions[1].PartNo, QStringLiteral("7QX9 001-0AA00"));

  // The picture goes through the send check and into a sound interchange.
  TEDIBaseData lBase;
  lBase.RecipientID = QStringLiteral("KVEDIDEMO01");
  lBase.CurrencyISO = QStringLiteral("EUR");
  QString lReason;
  EXPECT_TRUE(CanSendEDIFACT(lOrder, lBase, &lReason)) << lReason.toStdString();
  // A fixed moment keeps the text the same on each run.
  const QDateTime lNow(QDate(2026, 3, 5), QTime(9, 0));
  const QString lText = BuildInterchange(lOrder, lBase, {lNow, lNow});
  EXPECT_EQ(CheckInterchange(lText), QStringList());
  // Süd becomes Sued, and the colon and plus of the name are data here, so each gets a release
  // character: 2+3 is written 2?+3.
  EXPECT_TRUE(lText.contains(QStringLiteral("BGM+220+Anlage Sued?: 2?+3'")));
  // The ampersand turns into a blank, which makes three with its neighbours. The two colons hold
  // the places of empty components.
  EXPECT_TRUE(lText.contains(QStringLiteral("NAD+UC+++Werk   Co::+++++DE'")));
}

TEST(SCOrderReader, ShopFilePositions) {
  auto lCart = SendOrder();
  const QList<TBazaarFilePosition> lPositions = ReadBazaarFilePositions(*lCart, QStringLiteral("DE"));
  ASSERT_EQ(lPositions.size(), 2);
  EXPECT_EQ(lPositions[0].vQty, 2);
  EXPECT_FALSE(lPositions[0].vConfigured);
  // Compared with what the position itself reports, so the test does not depend on how the number
  // is composed.
  EXPECT_EQ(lPositions[0].vProdId, lCart->Positions()->FlatList().Items(0)->GetPosContentName());
  EXPECT_EQ(lPositions[1].vQty, 5);
}

}  // namespace
