// The content of the order and offer print-outs, read without painting:
// the demo order as each print kind, head lines that are set, rows with
// prices on request, totals in the shown currency, the weight line with
// its note, the offer's columns by state, the page text and the logo.
#include "exchange/print/SCPrintContent.h"

#include <gtest/gtest.h>

#include <QDir>

#include "LogCapture.h"
#include "TestSupport.h"
#include "print/PrintTestSupport.h"

using namespace printtest;

namespace {

TSCPrintCurrency Euro() { return {QStringLiteral("EUR"), nullptr}; }

// Passes no text hook, so the default German texts are used, and pins today to 4 May 2026. Dates
// taken from today, such as the sign date "04.05.2026", therefore stay the same on every run.
TSCPrintContentBuilder Builder(TSCPrintCurrency pCurrency = Euro(), const QString& pProgramPath = QString()) {
  TSCPrintContentBuilder lBuilder(nullptr, std::move(pCurrency), pProgramPath);
  lBuilder.OnGetToday = [] { return QDate(2026, 5, 4); };
  return lBuilder;
}

QString HeadLine(const TSCPrintContent& pContent, const QString& pLabel) {
  for (const TSCPrintLine& l : pContent.HeadLines)
    if (l.Label == pLabel) return l.Value;
  return QStringLiteral("<none>");
}

// Loads the demo order afresh for each test, so a test may change the header without touching the
// next one. Demo is declared before Cart because members are destroyed in reverse order: the cart
// goes first, then the scratch folder it was read from.
struct DemoOrderPrint : ::testing::Test {
  TDemoCarts Demo;
  std::unique_ptr<TShoppingCart> Cart;

  void SetUp() override {
    // The expected texts use the German forms, such as "25,00" and "10.03.2025", so the locale is
    // set before anything is formatted.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(Demo.Write()) << Demo.Error.toStdString();
    Cart = std::make_unique<TShoppingCart>(Services());
    ASSERT_TRUE(Cart->LoadCart(Demo.OrderFile()));
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, and then the cart may not exist
    // yet.
    if (Cart) Cart->CloseCart();
  }
  // The cast is unchecked. It holds because SetUp loads the .order file; a fixture that loads an
  // offer must not use it.
  TSCOrder* Order() const { return static_cast<TSCOrder*>(Cart->SCData()); }
};

}  // namespace

// Of the four kinds only the fax order gets a fax line; the others must leave it empty. The plain
// order shares its title "Bestellung" with the fax, so the title alone does not tell the two
// apart.
TEST_F(DemoOrderPrint, TitleAndFaxLineFollowTheKind) {
  const struct {
    TSCPrintKind Kind;
    const char* Title;
    const char* FaxLine;
  } kCases[] = {
      {spkOrderFax, "Bestellung", "Fax an +49 40 5550199"},
      {spkConfirmation, "Bestellbestätigung", ""},
      {spkOrder, "Bestellung", ""},
      {spkTest, "Testdruck", ""},
  };
  for (const auto& c : kCases) {
    TSCPrintContent lContent;
    ASSERT_TRUE(Builder().FillBill(c.Kind, Order(), lContent)) << c.Title;
    EXPECT_TRUE(lContent.IsBill);
    EXPECT_EQ(lContent.Title, QString::fromUtf8(c.Title));
    EXPECT_EQ(lContent.FaxLine, QString::fromUtf8(c.FaxLine)) << c.Title;
  }
}

TEST_F(DemoOrderPrint, HeadCarriesTheOrderDataAddressesAndContact) {
  TSCPrintContent lContent;
  ASSERT_TRUE(Builder().FillBill(spkOrder, Order(), lContent));
  EXPECT_EQ(HeadLine(lContent, "Kundennummer:"), "10001");
  EXPECT_EQ(HeadLine(lContent, "Auftragsbezeichnung:"), "Halle Süd");
  EXPECT_EQ(HeadLine(lContent, "Auftragsdatum:"), "10.03.2025");
  EXPECT_EQ(HeadLine(lContent, "Wunschliefertermin:"), "14.04.2025");
  EXPECT_EQ(HeadLine(lContent, "Projektkennzeichen"), "Halle Süd");
  EXPECT_TRUE(lContent.Recipient.startsWith("Jörg Brückner\r\nKorvane GmbH"))
      << lContent.Recipient.toStdString();
  EXPECT_TRUE(lContent.BuyerAddress.contains("Muster Anlagenbau GmbH"));
  EXPECT_TRUE(lContent.DeliveryAddress.contains("Lager Süd"));
  EXPECT_EQ(lContent.BuyerAddressTitle, "Bestelleradresse");
  EXPECT_EQ(lContent.DeliveryAddressTitle, "Lieferadresse");
  // The sign date is the builder's today and not the order date, which is 10.03.2025 in this
  // order.
  EXPECT_EQ(lContent.SignDate, "04.05.2026");
  EXPECT_EQ(lContent.DateAndSignTitle, "  Datum                     Unterschrift");
  EXPECT_EQ(lContent.PageFooterLeft, "Halle Süd");
  // The page text is made on request from page and page count, as the number of pages is not part
  // of the filled content.
  EXPECT_EQ(lContent.PageText(1, 2), "Seite 1 von 2");
}

TEST_F(DemoOrderPrint, UnsetDatesAndProjectGiveTodayOrNoLine) {
  // The three fields are emptied in the loaded cart only. They behave differently: a missing order
  // date is replaced by today, while a missing delivery date or project drops its whole line.
  TSCOrderHeader* lHeader = Order()->OrderHeader();
  lHeader->ReqDeliveryDate = TAtomarDateTime();
  lHeader->ProjectID = TAtomarString();
  lHeader->OrderDate = TAtomarDateTime();
  TSCPrintContent lContent;
  ASSERT_TRUE(Builder().FillBill(spkTest, Order(), lContent));
  // Without the delivery date and project lines three head lines are left. The exact count also
  // catches a line that is printed with an empty value.
  ASSERT_EQ(lContent.HeadLines.size(), 3u);
  EXPECT_EQ(HeadLine(lContent, "Auftragsdatum:"), "04.05.2026");
  EXPECT_EQ(HeadLine(lContent, "Wunschliefertermin:"), "<none>");
  EXPECT_EQ(HeadLine(lContent, "Projektkennzeichen"), "<none>");
}

TEST_F(DemoOrderPrint, RowsShowPricesQuantitiesAndOnRequest) {
  TSCPrintContent lContent;
  ASSERT_TRUE(Builder().FillBill(spkOrder, Order(), lContent));
  // The list price caption ends with a line break and the position price caption does not. Both
  // carry the code of the shown currency.
  EXPECT_EQ(lContent.Captions[pcListprice], "Einzelpreis (EUR)\r\n");
  EXPECT_EQ(lContent.Captions[pcPosPrice], "Pos.-Preis (EUR)");
  EXPECT_EQ(lContent.Captions[pcPosNo], "Pos.-Nr.");
  ASSERT_EQ(lContent.Rows.size(), 5u);
  const TSCPrintCells& lFirst = lContent.Rows[0];
  EXPECT_TRUE(lFirst[pcArticle].startsWith("7QX2 214-1KG40-0XB0\r\n\r\nSchütz 3-polig"))
      << lFirst[pcArticle].toStdString();
  // The list price cell holds the price, a line break and then the price quantity, here 1, with
  // its unit. Only the start is compared, so the unit's text stays open.
  EXPECT_TRUE(lFirst[pcListprice].startsWith("25,00\r\n1 ")) << lFirst[pcListprice].toStdString();
  EXPECT_EQ(lFirst[pcDiscount], "0,000 %");
  EXPECT_EQ(lFirst[pcQty], "4");
  // 86,00 for 4 pieces is 21,50 each, below the list price of 25,00, so this cell is not quantity
  // times list price.
  EXPECT_EQ(lFirst[pcPosPrice], "86,00");
  QStringList lNumbers;
  for (const TSCPrintCells& lRow : lContent.Rows) lNumbers << lRow[pcPosNo];
  // The numbers are those of the positions and not a row count: after 30 the list goes on with
  // 1000. The comparison also fixes the order of the rows.
  EXPECT_EQ(lNumbers, QStringList({"10", "20", "30", "1000", "1010"}));
  // The free text of the second position belongs to the printed order.
  EXPECT_TRUE(lContent.Rows[1][pcArticle].contains("Feld 1 bis 4"));
  const TSCPrintCells& lOnRequest = lContent.Rows[2];
  EXPECT_TRUE(lOnRequest[pcArticle].startsWith("7QX8 500-9ZZ00"));
  // A price on request replaces only the amount. The line break for the quantity line below it
  // stays.
  EXPECT_TRUE(lOnRequest[pcListprice].startsWith("auf Anfrage\r\n"));
  EXPECT_EQ(lOnRequest[pcPosPrice], "auf Anfrage");
  // A price on request leaves the order's total open too.
  EXPECT_EQ(lContent.HeadTotal, "Gesamtauftragswert: [EUR] auf Anfrage");
  EXPECT_EQ(lContent.FooterTotal, "Gesamtpreis [EUR]: auf Anfrage (*)");
}

TEST(SCPrintContent, TotalsAndPricesAreInTheShownCurrency) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  // Three positions of 2 pieces at a customer price of 10,00 make 60,00 in total. The list price
  // of 12,50 appears only in its own column.
  auto lOrder = SmallCart<TSCOrder>("Umbau", osApproved, 3);
  TSCPrintCurrency lFranc{QStringLiteral("CHF"), [](const TAtomarCurrency& pAmount, const QString& pFrom) {
                            EXPECT_EQ(pFrom, "EUR");
                            TAtomarCurrency lResult = pAmount;
                            if (lResult.vAssigned && !lResult.vOnRequest)
                              lResult.vValue = lResult.vValue + lResult.vValue;
                            return lResult;
                          }};
  const struct {
    TSCPrintCurrency Currency;
    const char* ListPrice;
    const char* Total;
    const char* Code;
  } kCases[] = {{Euro(), "12,50", "60,00", "EUR"}, {lFranc, "25,00", "120,00", "CHF"}};
  for (const auto& c : kCases) {
    TSCPrintContent lContent;
    ASSERT_TRUE(Builder(c.Currency).FillBill(spkOrder, lOrder.get(), lContent));
    EXPECT_TRUE(lContent.Rows[0][pcListprice].startsWith(c.ListPrice)) << c.Code;
    EXPECT_EQ(lContent.HeadTotal, QStringLiteral("Gesamtauftragswert: [%1] %2").arg(c.Code, c.Total));
    EXPECT_EQ(lContent.FooterTotal, QStringLiteral("Gesamtpreis [%1]: %2 (*)").arg(c.Code, c.Total));
    EXPECT_EQ(lContent.Captions[pcPosPrice], QStringLiteral("Pos.-Preis (%1)").arg(c.Code));
  }
}

// One position that cannot be converted is enough to fail the whole fill, for the bill as well as
// for the offer. The first position is in EUR and converts, so the failure comes from the second.
TEST(SCPrintContent, APriceThatDoesNotConvertStopsTheFill) {
  auto lOrder = SmallCart<TSCOrder>("Umbau", osApproved, 1);
  // The weight of 0 is spelled out only to reach the currency parameter behind it.
  lOrder->Positions()->Append(Position("7QX9 100-0AA00", "Sonderteil", 1, "9.00", "8.00", 0, "XQZ"));
  // The catalogue's conversion knows no "XQZ" and answers on request.
  TSCPrintCurrency lCurrency{QStringLiteral("EUR"), [](const TAtomarCurrency& pAmount, const QString& pFrom) {
                               if (pFrom == "EUR") return pAmount;
                               TAtomarCurrency lResult;
                               lResult.vOnRequest = true;
                               return lResult;
                             }};
  // The capture has to exist before the fill, or the message checked below would be missed.
  TLogCapture lLog;
  TSCPrintContent lContent;
  EXPECT_FALSE(Builder(lCurrency).FillBill(spkOrderFax, lOrder.get(), lContent));
  EXPECT_TRUE(lLog.Contains("do not convert from XQZ into EUR"));
  EXPECT_FALSE(Builder(lCurrency).FillOffer(lOrder.get(), lContent));
}

TEST(SCPrintContent, TheWeightLineComesWithItsNote) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  // Three positions of 2 pieces at 0,25 kg give the 1,500 expected below, so the weight counts per
  // piece and not per position.
  auto lWeighed = SmallCart<TSCOrder>("Umbau", osApproved, 3, 0.25);
  auto lUnweighed = SmallCart<TSCOrder>("Umbau", osApproved, 3);
  TSCPrintContent lContent;
  ASSERT_TRUE(Builder().FillBill(spkOrder, lWeighed.get(), lContent));
  EXPECT_EQ(lContent.WeightLine, "Gesamtgewicht (KG): 1,500 (**)");
  EXPECT_EQ(lContent.WeightNote, "**: außer Positionen  ohne Gewichtsangabe");
  // The same content object is filled again on purpose: the weight line and note of the first
  // order must not survive into an order without weights.
  ASSERT_TRUE(Builder().FillBill(spkOrder, lUnweighed.get(), lContent));
  EXPECT_EQ(lContent.WeightLine, "");
  EXPECT_EQ(lContent.WeightNote, "");
  EXPECT_TRUE(lContent.PriceNote.startsWith("*: zzgl. gesetzlicher USt."));
}

// Up to osNew an offer is a test print: the title gets " - Testdruck" and the list price and
// discount columns are shown. From osComplete on both are gone.
TEST(SCPrintContent, OfferTitleAndColumnsFollowTheState) {
  const struct {
    TSCCartStateType State;
    const char* Title;
    bool Columns;
  } kCases[] = {
      {osNone, "Anlage zum Angebot: Pumpwerk - Testdruck", true},
      {osNew, "Anlage zum Angebot: Pumpwerk - Testdruck", true},
      {osComplete, "Anlage zum Angebot: Pumpwerk", false},
      {osApproved, "Anlage zum Angebot: Pumpwerk", false},
  };
  for (const auto& c : kCases) {
    auto lOffer = SmallCart<TSCOffer>("Pumpwerk", c.State, 2);
    TSCPrintContent lContent;
    ASSERT_TRUE(Builder().FillOffer(lOffer.get(), lContent));
    EXPECT_FALSE(lContent.IsBill);
    EXPECT_EQ(lContent.Title, QString::fromUtf8(c.Title));
    EXPECT_EQ(lContent.ShowListpriceAndDiscount, c.Columns) << c.Title;
    EXPECT_EQ(lContent.Rows.size(), 2u);
    // Two positions of 2 pieces at 10,00 give 40,00. The total is the same in each state, whether
    // or not the list price columns are shown.
    EXPECT_EQ(lContent.FooterTotal, "Gesamtpreis [EUR]: 40,00 (*)");
    EXPECT_TRUE(lContent.PageFooterLeft.isEmpty());
    EXPECT_EQ(lContent.PageText(2, 3), "Seite 2 von 3");
  }
  // A template prints as an offer's attachment as well.
  auto lTemplate = SmallCart<TSCTemplate>("Motorabzweig", osNone, 1);
  TSCPrintContent lContent;
  ASSERT_TRUE(Builder().FillOffer(lTemplate.get(), lContent));
  EXPECT_EQ(lContent.Title, "Anlage zum Angebot: Motorabzweig - Testdruck");
}

TEST(SCPrintContent, TextsComeThroughTheHook) {
  auto lOrder = SmallCart<TSCOrder>("Umbau", osApproved, 1);
  // The hook is given a key and the default text. Returning the default for the other keys keeps
  // them as they are without a hook.
  TSCPrintContentBuilder lBuilder(
      [](const QString& pKey, const QString&, const QString& pDefault) {
        if (pKey == "IDORDERPRINT_TITLE_ORDER") return QStringLiteral("Order");
        // The square brackets do not reach the page: with page 1 of 1 the text becomes "Page 1 of
        // 1". The two placeholders are filled in the order page, then page count.
        if (pKey == "IDORDERPRINT_PrintFooterPage1ofN") return QStringLiteral("Page [%s] of [%s]");
        if (pKey == "IDORDERPRINT_LISTPRICE_TITLE") return QStringLiteral("Unit price (%s)");
        return pDefault;
      },
      Euro());
  TSCPrintContent lContent;
  ASSERT_TRUE(lBuilder.FillBill(spkOrder, lOrder.get(), lContent));
  EXPECT_EQ(lContent.Title, "Order");
  // The hook's text has no line break, so the builder adds it after filling in the currency. A
  // translation must not bring its own.
  EXPECT_EQ(lContent.Captions[pcListprice], "Unit price (EUR)\r\n");
  EXPECT_EQ(lContent.PageText(1, 1), "Page 1 of 1");
}

TEST(SCPrintContent, TheLogoIsFoundWithoutRegardToCase) {
  QTemporaryDir lDir;
  auto lOrder = SmallCart<TSCOrder>("Umbau", osApproved, 1);
  TSCPrintContent lContent;
  // The folder is still empty here. A missing logo leaves the path empty and does not fail the
  // fill.
  ASSERT_TRUE(Builder(Euro(), lDir.path()).FillBill(spkOrder, lOrder.get(), lContent));
  EXPECT_TRUE(lContent.LogoFile.isEmpty());
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("common/printerlogo/logo.png"), "png"));
  ASSERT_TRUE(Builder(Euro(), lDir.path()).FillBill(spkOrder, lOrder.get(), lContent));
  EXPECT_EQ(lContent.LogoFile, lDir.filePath("common/printerlogo/logo.png"));
  // The offer has no head, so no logo.
  ASSERT_TRUE(Builder(Euro(), lDir.path()).FillOffer(lOrder.get(), lContent));
  // The content still held the logo of the bill filled before, so the offer's fill has to clear
  // it.
  EXPECT_TRUE(lContent.LogoFile.isEmpty());
}
