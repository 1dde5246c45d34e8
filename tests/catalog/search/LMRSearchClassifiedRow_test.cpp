// The configured article's row from hand-filled records: each column
// from its field, texts in the data language, and nothing for a value the
// records do not have.
#include "catalog/search/LMRSearchClassifiedRow.h"

#include <gtest/gtest.h>

#include "articles/PartNoPMDDataLMR.h"

namespace {

// A fresh pair of records for each test, so a test can change its own copy before it asks for the
// row. The base record holds one value; all the other record fields are set in the classified one.
struct Records {
  tPartNoPMDRawDataLMR classified{pmdtPartNo};
  tPartNoPMDRawDataLMR base{pmdtPartNo};

  Records() {
    tPartNoPMDRawDataLMR& c = classified;
    // Set in the base record alone, so PARTNOKMAT can get its 4711 from nowhere else.
    base.KMATReference = TAtomarString::Create("4711");
    // The entry's type chooses the column: HE is expected in EAN and UC in UPC.
    c.EANList().AddEAN(std::make_unique<tPartNoEAN>("HE", TAtomarString::Create("4099999000017"),
                                                    TAtomarString::Create(QString()), false));
    c.EANList().AddEAN(std::make_unique<tPartNoEAN>("UC", TAtomarString::Create("099999000016"),
                                                    TAtomarString::Create(QString()), true));
    c.MFN = TAtomarString::Create("QX-214");
    c.CustomerSpecificID = TAtomarString::Create("QX214B");
    c.PartNoGroup = TAtomarString::Create("G7");
    c.Sales().SalesFAGR = TAtomarString::Create("P314");
    // The regional group is the one expected in PRICEGROUP; the head office group has a column of
    // its own. Different values show up a mix-up.
    c.Sales().SetPriceGroupRegional(TAtomarString::Create("R12"));
    c.Sales().PriceGroupHeadOffice = TAtomarString::Create("H12");
    c.Sales().ListCodes[0] = TAtomarString::Create("L1");
    c.Sales().SalesGCK = TAtomarString::Create("9QK");
    // Both languages are stored, so the language passed to Row alone decides which text the row
    // gets.
    c.Sales().Texts().CreateText("0001", "DE", "Schütz 3-polig, konfiguriert", 0);
    c.Sales().Texts().CreateText("0001", "EN", "Contactor 3-pole, configured", 0);
    c.PriceQty = TAtomarInteger::Create(qint32(10));
    c.PriceQtyUnit = TAtomarString::Create("ST");
    c.BaseQtyUnit = TAtomarString::Create("ST");
    tPartNoPMDSupplierTypeData* n = c.Logistics().AddSupplierType(TAtomarString::Create("N001"));
    n->OrderQtyMin = TAtomarInteger::Create(qint32(2));
    n->PackagingQtyNormal = TAtomarInteger::Create(qint32(5));
    n->Country = TAtomarString::Create("DE");
    // With a delivery time of 3 and no on-request flag, DELIVERYCLASS is the number as text, "3".
    n->DeliveryTime = TAtomarInteger::Create(qint32(3));
    n->DeliveryTimeOnRequest = TAtomarBoolean::Create(false);
    // Filed under the same DE that the supplier type names as its country. COMMODITYCODE, ECCN and
    // AL are expected from this entry.
    tPartNoPMDSupplierCountry* de = c.Logistics().AddSupplierCountry(TAtomarString::Create("DE"));
    de->CommodityCode = TAtomarString::Create("85364900");
    de->ECCN = TAtomarString::Create("N");
    de->AL = TAtomarString::Create("9X");
    c.NetWeight().LoadFromSource(TAtomarFloat::Create(0.25), TAtomarString::Create("KG"));
    c.GrossWeight().LoadFromSource(TAtomarFloat::Create(0.3), TAtomarString::Create("KG"));
    // Only the length is set here, and only the width for the package, so that the columns for the
    // other measures can be checked as absent.
    c.Dimensions().SetLength(TAtomarFloat::Create(45.0));
    c.Dimensions().SetMUnit(TAtomarString::Create("MM"));
    c.Logistics().PackageDimensions().SetWidth(TAtomarFloat::Create(60.0));
    TMetalData& m = c.Logistics().MetalData();
    m.MetalFactor = TAtomarString::Create("A");
    tRawMatEntry* cu = m.GetRawMatEntryFromKey("CU");
    cu->Weight().SetValue(TAtomarFloat::Create(12.5));
    // Given as text, and expected in RMATBASE_CU as the number 150.0.
    cu->BaseNotation = TAtomarCurrency::Create(QStringLiteral("150"));
    cu->GetPercentData(1)->PercentKey = TAtomarInteger::Create(qint32(1));
    // Aluminium gets a percentage and nothing else, for the check that this value is left out of
    // the row.
    tRawMatEntry* al = m.GetRawMatEntryFromKey("AL");
    al->GetPercentData(1)->PercentKey = TAtomarInteger::Create(qint32(1));
    c.ImageLink = TAtomarString::Create("pic-7qx2");
    // The second hex escape ends at the j, so the array holds six bytes, two raw ones and the four
    // letters. IMAGESIZE counts these 6.
    c.ImageSmall().DataString = QByteArray("\xFF\xD8jpeg", 6);
    // There is a German subtitle only. An English row must leave the column out instead of falling
    // back to this text.
    c.ImageSubtitle().SetLangText("DE", QStringLiteral("Ansicht vorn"));
    c.MasterNode = TAtomarString::Create("0010001234");
    c.CustPartNo = TAtomarString::Create("K-77");
    c.CanOrder = true;
  }
  // The full number and its base number are passed in as text; the records themselves do not hold
  // them.
  QHash<QString, QVariant> Row(const QString& pLanguage = "DE") const {
    return ClassifiedPartNoRowValues(classified, base, "7QX2 214-1KG40-0XB0-Z A01", "7QX2 214-1KG40-0XB0",
                                     pLanguage);
  }
};

TEST(LMRSearchClassifiedRow, EachColumnFromItsField) {
  const QHash<QString, QVariant> lRow = Records().Row();
  const struct {
    const char* column;
    QVariant value;
  } kCases[] = {
      {"PARTNO", "7QX2 214-1KG40-0XB0-Z A01"},
      {"PARTNOBASE", "7QX2 214-1KG40-0XB0"},
      {"ISDYNAMIC", true},
      {"PARTNOKMAT", "4711"},
      {"EAN", "4099999000017"},
      {"UPC", "099999000016"},
      {"PARTNOSYNONYM1", "QX-214"},
      {"PARTNOSYNONYM2", "QX214B"},
      {"PARTNOGROUP", "G7"},
      {"PRODUCTGROUP", "P314"},
      {"PRICEGROUP", "R12"},
      {"HEADOFFICEPRICEGROUP", "H12"},
      {"LISTCODE", "L1"},
      {"GCK", "9QK"},
      {"PRICEQTY", 10},
      {"PRICEQTYUNIT", "ST"},
      {"CNTUNIT", "ST"},
      {"MINORDERQTY", 2},
      {"PACKINGQTY", 5},
      {"PRODUCINGCOUNTRY", "DE"},
      {"DELIVERYTIME", 3},
      {"DELIVERYTIMEONREQUEST", false},
      {"DELIVERYCLASS", "3"},
      {"COMMODITYCODE", "85364900"},
      {"ECCN", "N"},
      {"AL", "9X"},
      {"WEIGHT", 0.25},
      {"GROSSWEIGHT", 0.3},
      {"WEIGHTUNIT", "KG"},
      {"SIZELENGTH", 45.0},
      {"SIZEUNIT", "MM"},
      {"SIZEPACKWIDTH", 60.0},
      {"USERMATDATA", true},
      {"RMATCODE", "A"},
      {"RMATWEIGHT_CU", 12.5},
      {"RMATBASE_CU", 150.0},
      {"RMATPROZ_CU", 1},
      {"IMAGELINK", "pic-7qx2"},
      {"IMAGESIZE", 6},
      {"IMAGESUBTITLE", "Ansicht vorn"},
      {"DESCRIPTIONLONG", "Schütz 3-polig, konfiguriert"},
      {"MASTERNODE", "0010001234"},
      {"CUSTPARTNO", "K-77"},
      {"CANORDER", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    // Stops the test at a missing column. Without it, a missing key would read as an empty value
    // and show up only as a wrong one.
    ASSERT_TRUE(lRow.contains(QString::fromLatin1(c.column)));
    // Doubles are compared with a small tolerance. The rest is compared as text, so the integer
    // width a column uses makes no difference: 10 is "10" and a flag "false".
    if (c.value.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(lRow.value(c.column).toDouble(), c.value.toDouble());
    else
      EXPECT_EQ(lRow.value(c.column).toString(), c.value.toString());
  }
  // Compared as bytes, because turning them into text would not keep 0xFF and 0xD8.
  EXPECT_EQ(lRow.value("IMAGE").toByteArray(), QByteArray("\xFF\xD8jpeg", 6));
}

TEST(LMRSearchClassifiedRow, ValuesTheRecordsLackStayOut) {
  const QHash<QString, QVariant> lRow = Records().Row();
  // No height, no package length, no time stamp, no RoHS date; the
  // aluminium percentage has no column, and unused metals no weight.
  for (const char* lColumn : {"SIZEHEIGHT", "SIZEPACKLENGTH", "TIMESTAMP", "ROHS", "RMATPROZ_AL",
                              "RMATWEIGHT_AG", "RMATBASE_AG", "RMATABS"}) {
    SCOPED_TRACE(lColumn);
    // The key itself must be absent. Reading the value would not tell a column that was left out
    // from one with an empty value.
    EXPECT_FALSE(lRow.contains(QString::fromLatin1(lColumn)));
  }
}

TEST(LMRSearchClassifiedRow, TextsFollowTheDataLanguage) {
  const QHash<QString, QVariant> lRow = Records().Row("EN");
  EXPECT_EQ(lRow.value("DESCRIPTIONLONG").toString(), "Contactor 3-pole, configured");
  EXPECT_FALSE(lRow.contains("IMAGESUBTITLE"));
}

TEST(LMRSearchClassifiedRow, OnRequestGivesClassX) {
  Records r;
  // The pointer leads into the record of r, so the two changes below take effect in the row made
  // afterwards.
  tPartNoPMDSupplierTypeData* n = r.classified.Logistics().GetSupplierType("N001");
  n->DeliveryTimeOnRequest = TAtomarBoolean::Create(true);
  // An empty number takes the place of the 3, so the class has only the flag to go by and becomes
  // X.
  n->DeliveryTime = TAtomarInteger();
  const QHash<QString, QVariant> lRow = r.Row();
  EXPECT_EQ(lRow.value("DELIVERYCLASS").toString(), "X");
  EXPECT_TRUE(lRow.value("DELIVERYTIMEONREQUEST").toBool());
}

}  // namespace
