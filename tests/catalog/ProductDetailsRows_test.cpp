/*
 * Checks how an article and a view definition turn into display rows, then the minimum quantity,
 * quantity check, title and cascade position that go with them, with no window involved. The view
 * is parsed from XML text and the article is filled in memory. Language, currency and calculated
 * values reach the row builder through lambdas set in Builder(), so the expected texts can be
 * worked out from the data here. The later tests call free functions and mostly run tables of
 * cases.
 */
#include "catalog/ProductDetailsRows.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "articles/PartNoPMDDataLMR.h"

namespace {

// Columns: order data (basedata), prices (pricedata), one tagged otherwise.
const char* const kView = R"(<griddef><id>ArticleDetails</id>
  <column tag="basedata"><caption type="1">IDDEF_Order</caption>
    <text><headercaption>Number</headercaption><field>ZDXG_YYBCEZNDR</field></text>
    <text><headercaption type="1">IDDEF_Unit</headercaption><field>MEINS</field>
      <forecaption always="0">[</forecaption><aftcaption always="0">]</aftcaption></text>
    <text><headercaption>Empty</headercaption><field>MATKL</field></text>
    <text><headercaption>Group</headercaption><field>ZDXG_TECH_PRDGR</field><crlf>0</crlf></text>
    <text><headercaption>Sector</headercaption><field>MBRSH</field><forecaption> / </forecaption></text>
  </column>
  <column tag="pricedata"><caption>Prices</caption>
    <text><headercaption>List price</headercaption><field>SALES.KOND.LP2.1.KBETR</field>
      <datatype>currency</datatype><aftcaption> XYZ</aftcaption></text>
    <text><headercaption>Missing price</headercaption><field>SALES.KOND.ZZ.1.KBETR</field>
      <datatype>currency</datatype></text>
    <text><headercaption>Calculated</headercaption><field type="1">CalcOne</field></text>
    <text><headercaption>Calculated two</headercaption><field type="1">CalcTwo</field></text>
  </column>
  <column tag="other"><caption>Other</caption>
    <text><headercaption>Unit</headercaption><field>MEINS</field></text>
  </column>
</griddef>)";

// Parses the text anew on each call. The definition is used after lDoc is gone, so the tests need
// Load to keep nothing that points into the document. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value.
tLMRViewDefinition View() {
  pugi::xml_document lDoc;
  EXPECT_TRUE(lDoc.load_string(kView));
  tLMRViewDefinition lView;
  EXPECT_TRUE(lView.Load(lDoc));
  return lView;
}

std::unique_ptr<tPartNoPMDRawDataLMR> Article() {
  auto r = std::make_unique<tPartNoPMDRawDataLMR>(QStringLiteral("7QX2 214-1KG40-0XB0"), pmdtPartNo);
  r->PartNo = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"));
  // Differs from PartNo by the missing blank after 7QX2, so the Number row shows that the builder
  // took this form, while the title test expects the form with the blank.
  r->ProductNumberPrint = TAtomarString::Create(QStringLiteral("7QX2214-1KG40-0XB0"));
  r->BaseQtyUnit = TAtomarString::Create(QStringLiteral("ST"));
  r->TechProductGroup = TAtomarString::Create(QStringLiteral("G7"));
  r->Sector = TAtomarString::Create(QStringLiteral("M"));
  // LP2 is the one price type created. The view's SALES.KOND.ZZ field therefore finds nothing,
  // which is what the missing price row stands for.
  tPartNoPriceType* lPrice = r->Sales().PriceTypes().CreatePriceType(QStringLiteral("LP2"));
  lPrice->PCur = TAtomarString::Create(QStringLiteral("EUR"));
  lPrice->CreatePriceScale(1, TAtomarInteger::Create(1), TAtomarCurrency::Create(QStringLiteral("100")));
  r->LOADED = true;
  return r;
}

// The list is optional. When given, its address is captured in OnCalcValue, so it must live as
// long as the returned builder is used.
TProductDetailsRowBuilder Builder(QStringList* pCalcAsked = nullptr) {
  TProductDetailsRowBuilder b;
  // Any key but IDDEF_Unit gets the default handed in, which is why the group caption IDDEF_Order
  // comes back as that same text.
  b.Lang = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDDEF_Unit") ? QStringLiteral("Unit") : pDefault;
  };
  // Twice the amount, as a shown currency at rate 2.
  b.ToShown = [](const TAtomarCurrency& pAmount) {
    // Works on a copy because the amount is const. With the article's 100 the result is 200, so a
    // price that starts with 200 proves the conversion ran.
    TAtomarCurrency lShown = pAmount;
    lShown.vValue = lShown.vValue + lShown.vValue;
    return lShown;
  };
  // The view writes CalcOne, but the builder asks for it in upper case, and this comparison is
  // case sensitive. An invalid QVariant means there is no value.
  b.OnCalcValue = [pCalcAsked](const QString& pName) {
    if (pCalcAsked) *pCalcAsked << pName;
    return pName == QLatin1String("CALCONE") ? QVariant(QStringLiteral("one")) : QVariant();
  };
  return b;
}

}  // namespace

TEST(ProductDetailsRowsTest, RowsOfTheView) {
  QStringList lAsked;
  // Builder, view and article are temporaries that end with this statement, so the rows have to
  // hold their own strings.
  const TProductDetailsRows lRows = Builder(&lAsked).Build(View(), *Article());
  const QList<TProductDetailsRow> kBase = {
      {QStringLiteral("Number"), QStringLiteral("7QX2214-1KG40-0XB0"), 0},
      {QStringLiteral("Unit"), QStringLiteral("[ST]"), 0},
      // A part without line break joins the next one, captions one a line.
      {QStringLiteral("Group\r\nSector"), QStringLiteral("G7 / M"), 0},
  };
  // Compares the whole list, so an extra row fails too. MATKL is not set in the article and gives
  // no row, and MEINS appears once although the column tagged "other" names it again.
  EXPECT_EQ(lRows.BaseData, kBase);
  // Empty values add no row: the missing price, the calculated part without value.
  ASSERT_EQ(lRows.PriceData.size(), 2);
  EXPECT_EQ(lRows.PriceData[0].Caption, QStringLiteral("List price"));
  // Only start and end are compared, which leaves the number format between them open.
  EXPECT_TRUE(lRows.PriceData[0].Value.startsWith(QLatin1String("200")))
      << lRows.PriceData[0].Value.toStdString();
  EXPECT_TRUE(lRows.PriceData[0].Value.endsWith(QLatin1String(" XYZ")));
  // Group is the zero-based position of the column in the view, here the second one. GroupCaption
  // takes the same index.
  EXPECT_EQ(lRows.PriceData[0].Group, 1);
  // A calculated part shows its own value, not the part's before it.
  EXPECT_EQ(lRows.PriceData[1], (TProductDetailsRow{QStringLiteral("Calculated"), QStringLiteral("one"), 1}));
  // Both names are asked for in view order, even the second, which yields no row.
  EXPECT_EQ(lAsked, (QStringList{QStringLiteral("CALCONE"), QStringLiteral("CALCTWO")}));
}

TEST(ProductDetailsRowsTest, CaptionsAndGroups) {
  TProductDetailsRowBuilder b = Builder();
  // Copies the text first, since QString::replace changes the string it is called on.
  b.OnParse = [](const QString& pText) {
    return QString(pText).replace(QLatin1String("[*X*]"), QLatin1String("DE"));
  };
  const tLMRViewDefinition lView = View();
  EXPECT_EQ(b.GroupCaption(lView, 0), QStringLiteral("IDDEF_Order"));
  EXPECT_EQ(b.GroupCaption(lView, 1), QStringLiteral("Prices"));
  // The view has three columns, 0 to 2, so 3 is the first index past the end and gives an empty
  // caption instead of failing.
  EXPECT_EQ(b.GroupCaption(lView, 3), QString());
  // The caption type picks the path: a tctValue text goes through OnParse, a tctLink text is
  // looked up with Lang. That is why IDDEF_Unit gives "Unit" in one check below and stays as it is
  // in the other.
  EXPECT_EQ(b.Caption({QStringLiteral("Text [*X*]"), tctValue, true}), QStringLiteral("Text DE"));
  EXPECT_EQ(b.Caption({QStringLiteral("IDDEF_Unit"), tctLink, true}), QStringLiteral("Unit"));
  EXPECT_EQ(b.Caption({QStringLiteral("IDDEF_Unit"), tctValue, true}), QStringLiteral("IDDEF_Unit"));
}

TEST(ProductDetailsRowsTest, MinimumOrderQuantity) {
  struct TCase {
    bool WithSupplier;
    int Minimum;  // -1: none assigned
    int Expected;
  } kCases[] = {{false, 0, 1}, {true, -1, 1}, {true, 5, 5}, {true, 0, 1}, {true, -3, 1}};
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Minimum);
    auto r = Article();
    if (c.WithSupplier) {
      tPartNoPMDSupplierTypeData* t =
          r->Logistics().AddSupplierType(TAtomarString::Create(QStringLiteral("N001")));
      // Because -1 marks "none assigned", the case for a negative minimum uses -3. The result is 1
      // whenever no positive minimum is found.
      if (c.Minimum != -1) t->OrderQtyMin = TAtomarInteger::Create(qint32(c.Minimum));
    }
    EXPECT_EQ(ProductDetailsMinimumQuantity(*r), c.Expected);
  }
}

// The cases pin the order of the checks. 10001 leaves 1 when divided by 5 and is reported as not a
// multiple, although it is also too large; 10000 divides evenly and fails on range. 9995 is the
// highest quantity accepted here.
TEST(ProductDetailsRowsTest, QuantityWithMinimumFive) {
  using Q = TProductDetailsQuantity;
  struct TCase {
    const char* Text;
    bool CanOrder;
    Q::TError Error;
    int OrderQty;
  } kCases[] = {
      {"7", false, Q::qeNotMultiple, 7},   {"0", false, Q::qeRange, 0},
      {"10000", false, Q::qeRange, 10000}, {"10", true, Q::qeNone, 10},
      {"5", true, Q::qeNone, 5},           {"9995", true, Q::qeNone, 9995},
      {"-5", false, Q::qeRange, -5},       {"", false, Q::qeRange, 5},
      {"abc", false, Q::qeRange, 5},       {"10001", false, Q::qeNotMultiple, 10001},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Text);
    const Q q = CheckProductDetailsQuantity(QString::fromLatin1(c.Text), 5);
    EXPECT_EQ(q.CanOrder, c.CanOrder);
    EXPECT_EQ(q.Error, c.Error);
    // This function returns the number as typed, even 7 or -5, and falls back to the minimum of 5
    // only for text that is no number. Its result therefore does not tell whether the quantity can
    // be ordered.
    EXPECT_EQ(ProductDetailsOrderQuantity(QString::fromLatin1(c.Text), 5), c.OrderQty);
  }
}

TEST(ProductDetailsRowsTest, TitleMarksWhatCannotBeOrdered) {
  auto r = Article();
  r->CanOrder = true;
  EXPECT_EQ(ProductDetailsTitle(*r, {}), QStringLiteral("7QX2 214-1KG40-0XB0"));
  r->CanOrder = false;
  EXPECT_EQ(ProductDetailsTitle(*r, {}), QStringLiteral("7QX2 214-1KG40-0XB0 (nicht bestellbar)"));
}

// The next window moves right by the button's width and down by its height. Each axis wraps by
// itself: from (100, 380) y becomes 410, which does not fit, so y returns to 50 while x still
// moves on to 120.
TEST(ProductDetailsRowsTest, CascadeWrapsAtTheWorkArea) {
  const QRect lWork(0, 0, 1000, 800);
  const QSize lButton(20, 30);
  struct TCase {
    std::optional<QRect> Last;
    QPoint Expected;
  } kCases[] = {
      {std::nullopt, {100, 50}},
      {QRect(100, 50, 600, 400), {120, 80}},
      {QRect(390, 50, 600, 400), {100, 80}},   // 410 + 600 > 1000
      {QRect(380, 50, 600, 400), {400, 80}},   // 400 + 600 = 1000 still fits
      {QRect(100, 380, 600, 400), {120, 50}},  // 410 + 400 > 800
      {QRect(390, 380, 600, 400), {100, 50}},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Last ? c.Last->x() : -1);
    EXPECT_EQ(NextProductDetailsPoint(c.Last, lButton, lWork), c.Expected);
  }
}
