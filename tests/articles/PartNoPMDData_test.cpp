/*
 * Fills a part record through its setters and typed parts, then reads it back through dotted value
 * names, text dumps and assigned flags. One table of names holds the expected answer for the
 * filled record and for the cleared one, and the copy and clear tests both walk it. Fill supplies
 * that record; the tests on cache keys, load flags, vendor choice and name splitting build small
 * inputs of their own. The fixture sets German number formatting before each of its tests, because
 * expected texts such as "1.500,000" depend on it.
 */
#include "articles/PartNoPMDData.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <memory>

#include "articles/PMDValue.h"
#include "articles/PMDValueNames.h"

namespace {

TAtomarString Text(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }
// Dates are written as year, month and day in one number: 20240110 is 10 January 2024, and a date
// name answers with the same digits.
TAtomarDateTime Day(qint32 pDay) { return TAtomarDateTime::Create(pDay); }
TAtomarInteger Int(qint32 pValue) { return TAtomarInteger::Create(pValue); }

// Stands for the price types' no-value marker in the tables below.
constexpr const char* kNoValue = "<no value>";

// The comparison is by characters, not by pointer. The marker comes from a function at run time,
// so the constant tables hold a placeholder that is swapped here.
QString Expected(const char* pValue) {
  return qstrcmp(pValue, kNoValue) == 0 ? PMDNoValueMarker() : QString::fromUtf8(pValue);
}

// A record with a value behind every head.
void Fill(tPartNoPMDRawData& r) {
  // Callers pass records built with different kinds and numbers, so kind and number are both
  // overwritten here.
  r.SetPType(pmdtPartNo);
  // Number and options are separate arguments. MLFB_PART and MLFB_OPTIONS answer them singly,
  // while AAA joins them with a blank; the third argument does not show in that text.
  r.Key = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"), QStringLiteral("A01+B02"), QStringLiteral("S "));
  r.PartNo = r.Key;
  r.BasePartNo = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40"), QStringLiteral("A01"), QStringLiteral("S "));
  r.LOADED = true;
  r.SetTAG(QStringLiteral("tag-1"));
  r.DataType = Text("A");
  r.XDS = TAtomarBoolean::Create(true);
  r.NormByte = Text("S");
  r.MaterialType = Text("FERT");
  r.BaseQtyUnit = Text("ST");
  r.Branch = Text("40");
  r.LastChangeDate = Day(20240110);
  r.InternalWarrDurat = Int(24);
  // An assigned false is not the same as no value: ZDXG_GEFAGUT answers "0" here and an empty text
  // after Clear.
  r.DangerousGoods = TAtomarBoolean::Create(false);
  r.ConfiguratorLink = Text("https://configurator.invalid/7QX2");
  r.MFN = Text("MFN-42");
  // A slot well past the start of the array, so copying or clearing that stops after the first few
  // entries makes the tests below fail.
  r.SortFieldsReserved[7] = Text("S8");
  // The two weights use different units, so conversion is checked both ways: 1500 G reads as
  // "1,500" under BRGEW.KG, and 1.2 KG as "1.200,000" under NTGEW.G.
  r.GrossWeight().LoadFromSource(TAtomarFloat::Create(1500.0), Text("G"));
  r.NetWeight().LoadFromSource(TAtomarFloat::Create(1.2), Text("KG"));
  // The three sizes differ so that their order shows. DIMENSIONSTR puts width before length: 100 x
  // 200 x 50.
  r.Dimensions().SetLength(TAtomarFloat::Create(200.0));
  r.Dimensions().SetWidth(TAtomarFloat::Create(100.0));
  r.Dimensions().SetHeight(TAtomarFloat::Create(50.0));
  r.Dimensions().SetMUnit(Text("MM"));
  r.SuccessorInfoABK().SetLangText(QStringLiteral("DE"), QStringLiteral("Nachfolger 7QX2 214-1KG41"));
  // Stored under ES but read through ZDXG_NACHF_SP, so the suffix of the name is not simply the
  // language key.
  r.SuccessorInfoABK().SetLangText(QStringLiteral("ES"), QStringLiteral("Sucesor 7QX2 214-1KG41"));
  // The language is stored in lower case. SHORTTEXT.DE still finds it, and the text dump prints it
  // as stored, "de".
  r.ShortText().SetLangText(QStringLiteral("de"), QStringLiteral("Leistungsschütz 3-polig"));
  // The text without a language is what the bare name SHORTTEXT answers; it is no fallback for
  // SHORTTEXT.EN, which stays empty.
  r.ShortText().SetLangText(QString(), QStringLiteral("ohne Sprache"));

  tPartNoPMDSalesData& s = r.Sales();
  s.SetSalesOrg(Text("RGDE"));
  s.LOADED = true;
  s.SalesFAGR = Text("F123");
  // Only the milestone's date is set. Its clearance stays false, so ZDXG_M55PA_FREI still answers
  // "0".
  s.Milestones().GetMilestoneFromName(QStringLiteral("M55PA"))->Date = Day(20200102);
  s.Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"), QStringLiteral("Schütz, 3-polig, 24 V"),
                       DateToDateTime(QDate(2023, 5, 17)));
  // This call and the next differ only in quantity and amount, and so give two scales of one
  // price: 1234,56 each from 1 piece and 1000 each from 10. KBETR multiplies by the quantity asked
  // for: 2 pieces cost 2 x 1234.56 = 2469.12, and 12 pieces cost 12 x 1000 = 12.000,00.
  s.PriceTypes().CreatePriceData(QStringLiteral("LP1"), Text("EUR"), Int(1), Text("ST"), Day(20240101),
                                 Day(20991231), Text(""), false, Int(1), TAtomarCurrency::Create("1234,56"));
  s.PriceTypes().CreatePriceData(QStringLiteral("LP1"), Text("EUR"), Int(1), Text("ST"), Day(20240101),
                                 Day(20991231), Text(""), false, Int(10), TAtomarCurrency::Create("1000"));

  tPartNoPMDLogisticsData& l = r.Logistics();
  l.LOADED = true;
  l.Factory = Text("W100");
  // The pointer is used unchecked, so the CU entry has to be there on a record that nobody has
  // added metals to.
  tRawMatEntry& lCu = *l.MetalData().GetRawMatEntryFromKey(QStringLiteral("CU"));
  lCu.Weight().LoadFromSource(TAtomarFloat::Create(250.0), Text("G"));
  lCu.BaseNotation = TAtomarCurrency::Create("150");
  // The two suppliers split the quantities: N001 serves 5 to 50 and N002 serves 51 upwards, having
  // no maximum. LOGISTICS.N.ZDXG_LIFZ for 60 pieces therefore gives the 30 of N002.
  tPartNoPMDSupplierTypeData* lN001 = l.AddSupplierType(Text("N001"));
  lN001->Country = Text("DE");
  lN001->OrderQtyMin = Int(5);
  lN001->OrderQtyMax = Int(50);
  lN001->DeliveryTime = Int(10);
  tPartNoPMDSupplierTypeData* lN002 = l.AddSupplierType(Text("N002"));
  lN002->OrderQtyMin = Int(51);
  lN002->DeliveryTime = Int(30);
  // The commodity code is set on the country alone. LOGISTICS.N001.STAWN finds it because N001
  // names DE as its country.
  l.AddSupplierCountry(Text("DE"))->CommodityCode = Text("85365019");

  r.FootNotes().CreateText(QStringLiteral("F1"), QStringLiteral("DE"), QStringLiteral("Fußnote eins"),
                           DateToDateTime(QDate(2022, 3, 4)));
  r.EANList().AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("HE"), Text("2000000000015"), Text("ST"), false));
  // The last argument is what HPEAN reports: "X" for this number and an empty text for the HE one
  // above.
  r.EANList().AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("UC"), Text("212345000010"), Text(""), true));
  r.TaxFlagList().SetTaxFlag(QStringLiteral("DE"), QStringLiteral("1"));
  // Batteries are addressed by their position from 0, so the order of these two calls decides
  // which one BATTERY.0 and BATTERY.1 mean. The second weighs 0.02 KG, read in G as "20,00".
  r.BatteryList().Add(std::make_unique<tPartNoPMDBatteryData>(Text("LI01"), TAtomarFloat::Create(12.5), Text("G"),
                                                              Int(2), Text("ST")));
  r.BatteryList().Add(std::make_unique<tPartNoPMDBatteryData>(Text("ZN03"), TAtomarFloat::Create(0.02),
                                                              Text("KG"), Int(1), Text("ST")));
  // Held in a local first, because the weight has to be added before ownership moves into the
  // list; after the move lLead is null.
  auto lLead = std::make_unique<tPartNoPMDSVHCData>(QStringLiteral("7439-92-1"), Text("231-100-4"),
                                                    TAtomarFloat::Create(0.1));
  lLead->AddWeight([] {
    TWeight w;
    w.LoadFromSource(TAtomarFloat::Create(2.0), Text("G"));
    return w;
  }());
  r.SVHCList().AddSVHCData(std::move(lLead));
}

// Value names across every head: the built record's answer and the
// answer after Clear.
const struct tNameCase {
  const char* vName;
  // Order quantity passed along with the name. It selects a price scale or a supplier; 0 asks
  // without a quantity.
  qint32 vQty;
  const char* vBuilt;
  // Unset dates and milestone clearances answer "0" and prices the no-value marker; the other
  // names in the table go empty.
  const char* vCleared;
} kNameCases[] = {
    // Identity.
    {"AAA", 0, "7QX2 214-1KG40-0XB0 A01+B02", ""},
    {"MLFB", 0, "7QX2 214-1KG40-0XB0 A01+B02", ""},
    {"MLFB_PART", 0, "7QX2 214-1KG40-0XB0", ""},
    {"MLFB_OPTIONS", 0, "A01+B02", ""},
    {"CORE", 0, "7QX2 214-1KG40", ""},
    {"DT", 0, "A", ""},
    {"TAG", 0, "tag-1", ""},
    // Fields, with case, blanks and a leading dot.
    {"MTART", 0, "FERT", ""},
    {".MTART", 0, "FERT", ""},
    {" mtart ", 0, "FERT", ""},
    {"MEINS", 0, "ST", ""},
    {"SPART", 0, "40", ""},
    {"ZDXG_XDS", 0, "1", ""},
    {"YYBCNORM", 0, "S", ""},
    {"ERSDA", 0, "0", "0"},
    {"LAEDA", 0, "20240110", "0"},
    {"ZDXG_MHAFR", 0, "24", ""},
    {"ZDXG_GEFAGUT", 0, "0", ""},
    {"ZDXG_KONFIG_URL", 0, "https://configurator.invalid/7QX2", ""},
    {"MFN", 0, "MFN-42", ""},
    {"ZDXG_KDSPZ", 0, "", ""},
    // Weights and dimensions.
    {"BRGEW", 0, "1.500,000", ""},
    {"brgew.g", 0, "1.500,000", ""},
    {"BRGEW.G", 0, "1.500,000", ""},
    {"BRGEW.KG", 0, "1,500", ""},
    {"BRGEW.LB", 0, "", ""},
    {"GWEI", 0, "G", ""},
    {"GROSSWEIGHT", 0, "1.500 G", ""},
    {"ZDXG_BRGEW_AA", 0, "0", ""},
    {"NTGEW", 0, "1,200", ""},
    {"NTGEW.G", 0, "1.200,000", ""},
    {"NETWEIGHT", 0, "1,200 KG", ""},
    {"LAENGE.CM", 0, "20,000", ""},
    {"BREITE", 0, "100,000", ""},
    {"HOEHE.M", 0, "0,050", ""},
    {"DIMENSIONSTR", 0, "100,00 MM x 200,00 MM x 50,00 MM", ""},
    {"MEABM", 0, "MM", ""},
    // Texts.
    {"ZDXG_NACHF", 0, "Nachfolger 7QX2 214-1KG41", ""},
    {"ZDXG_NACHF_EN", 0, "", ""},
    {"ZDXG_NACHF_SP", 0, "Sucesor 7QX2 214-1KG41", ""},
    {"SHORTTEXT.DE", 0, "Leistungsschütz 3-polig", ""},
    {"SHORTTEXT.EN", 0, "", ""},
    {"SHORTTEXT", 0, "ohne Sprache", ""},
    {"FOOTNOTES.F1.DE.TDLINE", 0, "Fußnote eins", ""},
    {"FOOTNOTES.F1.DE.TDLDATE", 0, "20220304", ""},
    {"FOOTNOTES.F2.DE.TDLINE", 0, "", ""},
    // Sales.
    {"SALES.VKORG", 0, "RGDE", ""},
    {"sales.zdxg_vfgrp", 0, "F123", ""},
    {"SALES.TEXT.0001.DE.TDLINE", 0, "Schütz, 3-polig, 24 V", ""},
    {"SALES.ZDXG_M55PA", 0, "20200102", "0"},
    {"SALES.ZDXG_M55PA_FREI", 0, "0", "0"},
    {"SALES.KOND.LP1.1.KBETR.DIGIT", 0, "1234.56", kNoValue},
    {"SALES.KOND.LP1.1.KBETR", 0, "1.234,56", kNoValue},
    {"SALES.KOND.LP1.KBETR", 12, "12.000,00", kNoValue},
    {"SALES.KOND.LP1.KBETR.DIGIT", 2, "2469.12", kNoValue},
    // Logistics.
    {"LOGISTICS.WERKS", 0, "W100", ""},
    {"LOGISTICS.N001.ZDXG_MINBM", 0, "5", ""},
    {"LOGISTICS.n001.zdxg_lifz", 0, "10", ""},
    {"LOGISTICS.N001.STAWN", 0, "85365019", ""},
    {"LOGISTICS.DE.STAWN", 0, "85365019", ""},
    {"LOGISTICS.N0001.ZDXG_MINBM", 0, "", ""},
    {"LOGISTICS.ZDXG_ROHGEW_CU.KG", 0, "0,250", ""},
    {"LOGISTICS.ZDXG_ROHBAS_CU", 0, "150,00", ""},
    {"LOGISTICS.N.ZDXG_LIFZ", 60, "30", ""},
    {"LOGISTICS.N.ZDXG_LIFZ", 0, "", ""},
    // EAN numbers, tax flags, batteries.
    {"EAN.HE.EAN11", 0, "2000000000015", ""},
    {"EAN.UC.HPEAN", 0, "X", ""},
    {"EAN.HE.HPEAN", 0, "", ""},
    {"TAX.DE", 0, "1", ""},
    {"TAX.AT", 0, "", ""},
    {"BATTERY.0.BATT_CODE", 0, "LI01", ""},
    {"BATTERY.1.BATT_GEW.G", 0, "20,00", ""},
    {"battery.1.batt_gewei", 0, "KG", ""},
    {"BATTERY.2.BATT_CODE", 0, "", ""},
    // Nothing.
    {"", 0, "", ""},
    {".", 0, "", ""},
    {"NOSUCHNAME", 0, "", ""},
};

class PartNoPMDDataTest : public ::testing::Test {
 protected:
  // The number format has to be in place before any value is turned into text, or the separators
  // would not match the tables.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }

  // Checks one record against the whole table, taking the filled or the cleared column. A wrong
  // row does not stop the loop, and the trace names it, for example "BRGEW.KG @0".
  static void ExpectNames(const tPartNoPMDRawData& pRecord, bool pCleared) {
    for (const tNameCase& c : kNameCases) {
      SCOPED_TRACE(QStringLiteral("%1 @%2").arg(QString::fromUtf8(c.vName)).arg(c.vQty).toStdString());
      EXPECT_EQ(pRecord.GetValueFromPMDName(QString::fromUtf8(c.vName), c.vQty),
                Expected(pCleared ? c.vCleared : c.vBuilt));
    }
  }
};

// A catalogue-like record: its sales data is its own kind.
class tDerivedSales : public tPartNoPMDSalesData {};
class tDerivedRecord : public tPartNoPMDRawData {
 public:
  // The sales part is passed to the base constructor as a unique_ptr, so the record owns it from
  // the start and Sales() returns the derived object through a base reference.
  explicit tDerivedRecord(const QString& pPartNo)
      : tPartNoPMDRawData(pPartNo, pmdtOption, std::make_unique<tDerivedSales>()) {}
};

}  // namespace

// Runs the same table over the original, a record loaded from it and a copy-constructed one, then
// empties the original to see whether the loaded copy stands on its own.
TEST_F(PartNoPMDDataTest, ValueNamesAnswerTheSameOnACopy) {
  tPartNoPMDRawData lRecord(pmdtNone);
  Fill(lRecord);
  {
    SCOPED_TRACE("built");
    ExpectNames(lRecord, false);
  }
  // The target starts with another number, another kind and a supplier of its own, so loading has
  // to replace what is there and not merge into it.
  tPartNoPMDRawData lCopy(QStringLiteral("OTHER"), pmdtShortData);
  lCopy.Logistics().AddSupplierType(Text("L001"));
  // A failed load ends the test here, since the checks that follow would say nothing about
  // copying.
  ASSERT_TRUE(lCopy.LoadFromSource(lRecord));
  {
    SCOPED_TRACE("LoadFromSource");
    ExpectNames(lCopy, false);
  }
  const tPartNoPMDRawData lConstructed(lRecord);
  {
    SCOPED_TRACE("copy constructor");
    ExpectNames(lConstructed, false);
  }
  EXPECT_EQ(lCopy.PType(), pmdtPartNo);
  EXPECT_EQ(lCopy.TAG(), QStringLiteral("tag-1"));
  // L001 was only in the target before the load, so finding it now would mean old suppliers
  // survive.
  EXPECT_FALSE(lCopy.Logistics().SupplierTypeExists(QStringLiteral("L001")));
  // These substances and the sort slot below have no row in the name table and are compared
  // directly.
  EXPECT_EQ(lCopy.SVHCList().Count(), 1);
  // This text form drops the trailing zeros, unlike the weights read by name, which keep three
  // decimals for G and KG.
  EXPECT_EQ(lCopy.SVHCList().At(0)->Weight().GetAsText(), QStringLiteral("2 G"));
  EXPECT_TRUE(lCopy.SortFieldsReserved[7].IsEqual(lRecord.SortFieldsReserved[7]));
  // Comparing both dumps also catches entries that the name table does not list.
  EXPECT_EQ(lCopy.GetAsTextblock(), lRecord.GetAsTextblock());
  EXPECT_EQ(lCopy.GetAsTextLine(), lRecord.GetAsTextLine());
  // Deep: the copy shares no part with its source.
  lRecord.Clear();
  // Had the copy kept pointers into the source, these reads would reach suppliers and texts that
  // Clear has just removed.
  EXPECT_EQ(lCopy.GetValueFromPMDName(QStringLiteral("LOGISTICS.N001.ZDXG_MINBM")), QStringLiteral("5"));
  EXPECT_EQ(lCopy.GetValueFromPMDName(QStringLiteral("SALES.TEXT.0001.DE.TDLINE")),
            QStringLiteral("Schütz, 3-polig, 24 V"));
  // Loading a record from itself has to report success. The record is empty by now, so only the
  // return value is checked.
  EXPECT_TRUE(lRecord.LoadFromSource(lRecord));
}

TEST_F(PartNoPMDDataTest, ClearUnassignsEverything) {
  // Fill overwrites this number, so the empty number below is the work of Clear and not of
  // construction.
  tPartNoPMDRawData lRecord(QStringLiteral("7QX2 214-1KG40-0XB0"), pmdtPartNo);
  Fill(lRecord);
  lRecord.Clear();
  ExpectNames(lRecord, true);
  EXPECT_EQ(lRecord.PType(), pmdtNone);
  EXPECT_FALSE(lRecord.LOADED);
  EXPECT_EQ(lRecord.TAG(), QString());
  EXPECT_FALSE(lRecord.PartiallyLoaded());
  // The kind letter for no kind is a blank, and the number after "#" is empty, which leaves " #".
  EXPECT_EQ(lRecord.CacheKey(), QStringLiteral(" #"));
  // The flags are checked as well as the names, since a field assigned an empty text also answers
  // with an empty text and would pass the table.
  EXPECT_FALSE(lRecord.DataType.vAssigned);
  EXPECT_FALSE(lRecord.MaterialType.vAssigned);
  EXPECT_FALSE(lRecord.XDS.vAssigned);
  EXPECT_FALSE(lRecord.SortFieldsReserved[7].vAssigned);
  EXPECT_FALSE(lRecord.LastChangeDate.vAssigned);
  EXPECT_FALSE(lRecord.GrossWeight().Assigned());
  EXPECT_FALSE(lRecord.Dimensions().Assigned());
  EXPECT_EQ(lRecord.ShortText().Count(), 0);
  EXPECT_EQ(lRecord.EANList().Count(), 0);
  EXPECT_EQ(lRecord.TaxFlagList().Count(), 0);
  EXPECT_EQ(lRecord.BatteryList().ListCount(), 0);
  EXPECT_EQ(lRecord.SVHCList().Count(), 0);
  EXPECT_EQ(lRecord.FootNotes().Count(), 0);
  EXPECT_EQ(lRecord.Key.GetCompleteNumber(), QString());
  EXPECT_EQ(lRecord.BasePartNo.GetCompleteNumber(), QString());
  // The exceptions: the plant is an assigned empty text, the milestones'
  // clearance an assigned false, ReverseCharge keeps its true text.
  EXPECT_TRUE(lRecord.Logistics().Factory.vAssigned);
  EXPECT_TRUE(lRecord.Sales().Milestones().Items(0)->Clearance.vAssigned);
  EXPECT_EQ(lRecord.Sales().ReverseCharge.vTrueText, QStringLiteral("X"));
  // Unlike the plant, the sales organisation ends up unassigned and not merely empty.
  EXPECT_FALSE(lRecord.Sales().SalesOrg().vAssigned);
  // The text dump then holds only what Clear leaves set.
  EXPECT_EQ(lRecord.GetAsTextblock(),
            QStringLiteral("VMSTA\tM80LF\r\n") + QString(62, QLatin1Char('-')) + QStringLiteral("\r\n"));
}

TEST_F(PartNoPMDDataTest, ConstructionSetsKindAndNumber) {
  const tPartNoPMDRawData lRecord(QStringLiteral("AB123"), pmdtOption);
  EXPECT_EQ(lRecord.PType(), pmdtOption);
  EXPECT_EQ(lRecord.Key.GetCompleteNumber(), QStringLiteral("AB123"));
  EXPECT_EQ(lRecord.PartNo.GetCompleteNumber(), QStringLiteral("AB123"));
  EXPECT_EQ(lRecord.CacheKey(), QStringLiteral("O#AB123"));
  EXPECT_FALSE(lRecord.PartiallyLoaded());
  // A new record already has the assigned empty plant that Clear leaves, so both paths end in the
  // same state.
  EXPECT_TRUE(lRecord.Logistics().Factory.vAssigned);

  const tDerivedRecord lDerived(QStringLiteral("AB123"));
  // A cast on the pointer gives null for a wrong type, so this shows that the passed object is
  // kept and not sliced or replaced.
  EXPECT_NE(dynamic_cast<const tDerivedSales*>(&lDerived.Sales()), nullptr);
  EXPECT_EQ(lDerived.PType(), pmdtOption);
  EXPECT_EQ(lDerived.Key.GetCompleteNumber(), QStringLiteral("AB123"));
}

TEST_F(PartNoPMDDataTest, CacheKeys) {
  const struct {
    tPartNoPMDType vType;
    const char* vKey;
  } lCases[] = {{pmdtPartNo, "P#AB123"}, {pmdtOption, "O#AB123"}, {pmdtShortData, "S#AB123"}, {pmdtNone, " #AB123"}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vKey);
    EXPECT_EQ(tPartNoPMDRawData::BuildCacheKey(QStringLiteral("AB123"), c.vType), QString::fromLatin1(c.vKey));
  }
  // A value outside the listed kinds gives no letter at all, so the key starts with "#". That
  // differs from pmdtNone, whose letter is a blank.
  EXPECT_EQ(tPartNoPMDRawData::BuildCacheKey(QStringLiteral("AB123"), tPartNoPMDType(7)), QStringLiteral("#AB123"));
}

// A record counts as partially loaded if any one of six load flags is set, in the record itself or
// in its parts, and if it also has both a kind and a number. The last two cases set a flag and
// then take away one of those conditions.
TEST_F(PartNoPMDDataTest, PartiallyLoadedByAnyPart) {
  const struct {
    const char* vWhat;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*vSet)(tPartNoPMDRawData&);
    bool vLoaded;
  } lCases[] = {
      {"nothing", [](tPartNoPMDRawData&) {}, false},
      {"record", [](tPartNoPMDRawData& r) { r.LOADED = true; }, true},
      {"logistics", [](tPartNoPMDRawData& r) { r.Logistics().LOADED = true; }, true},
      {"sales", [](tPartNoPMDRawData& r) { r.Sales().LOADED = true; }, true},
      {"sales CMS", [](tPartNoPMDRawData& r) { r.Sales().CMSLOADED = true; }, true},
      {"texts", [](tPartNoPMDRawData& r) { r.Sales().Texts().Loaded = true; }, true},
      {"prices", [](tPartNoPMDRawData& r) { r.Sales().PriceTypes().vLoaded = true; }, true},
      {"no kind",
       [](tPartNoPMDRawData& r) {
         r.LOADED = true;
         r.SetPType(pmdtNone);
       },
       false},
      {"no number",
       [](tPartNoPMDRawData& r) {
         r.LOADED = true;
         r.Key = tPartNoRec();
       },
       false},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vWhat);
    // Each case gets a new record, so a flag set by one case cannot make the next one pass.
    tPartNoPMDRawData lRecord(QStringLiteral("AB123"), pmdtPartNo);
    c.vSet(lRecord);
    EXPECT_EQ(lRecord.PartiallyLoaded(), c.vLoaded);
  }
}

// For a new part, RGDE in any case and 1000 lead to N001. Other organisations, the empty one
// included, lead to D001 and fall back to N001 if there is no D001. A replacement takes E001, and
// store replenishment finds no supplier in this data.
TEST_F(PartNoPMDDataTest, VendorDataBySalesOrganisation) {
  const struct {
    const char* vSalesOrg;
    bool vWithD001;
    tPartNoVendorType vVendor;
    const char* vSupplier;
    const char* vCountry;
  } lCases[] = {
      {"RGDE", true, pvtNewPart, "N001", "DE"},  {"rgde", true, pvtNewPart, "N001", "DE"},
      {"1000", true, pvtNewPart, "N001", "DE"},  {"2000", true, pvtNewPart, "D001", ""},
      {"2000", false, pvtNewPart, "N001", "DE"}, {"", true, pvtNewPart, "D001", ""},
      {"RGDE", true, pvtReplacement, "E001", "AT"}, {"RGDE", true, pvtStoreReplenishment, "", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.vSalesOrg)).arg(c.vWithD001).arg(c.vVendor)
                     .toStdString());
    tPartNoPMDRawData lRecord(QStringLiteral("AB123"), pmdtPartNo);
    // Has to be set before GetVendorData is called, as the choice of supplier depends on it.
    lRecord.Sales().SetSalesOrg(Text(c.vSalesOrg));
    tPartNoPMDLogisticsData& l = lRecord.Logistics();
    l.AddSupplierType(Text("N001"))->Country = Text("DE");
    l.AddSupplierType(Text("E001"))->Country = Text("AT");
    // D001 names CH, but no CH country entry is added below. Its view therefore has a supplier and
    // no country, which is why the table expects an empty country.
    if (c.vWithD001) l.AddSupplierType(Text("D001"))->Country = Text("CH");
    l.AddSupplierCountry(Text("DE"));
    l.AddSupplierCountry(Text("AT"));
    const tPartNoPMDSupplierData& lView = lRecord.GetVendorData(c.vVendor);
    EXPECT_EQ(lView.Supplier(), QString::fromLatin1(c.vSupplier));
    // The country pointer may be null, so it is tested before its key is read.
    EXPECT_EQ(lView.SCountry() ? lView.SCountry()->Key.vValue : QString(), QString::fromLatin1(c.vCountry));
  }
}

TEST_F(PartNoPMDDataTest, ClearEmptiesTheVendorView) {
  tPartNoPMDRawData lRecord(QStringLiteral("AB123"), pmdtPartNo);
  lRecord.Logistics().AddSupplierType(Text("N001"))->Country = Text("DE");
  lRecord.Logistics().AddSupplierCountry(Text("DE"));
  // The reference stays usable after Clear, because the view belongs to the record; only the
  // pointers inside it change.
  const tPartNoPMDSupplierData& lView = lRecord.GetVendorData(pvtNewPart);
  // Both pointers must be set first, or finding them null later would prove nothing.
  ASSERT_NE(lView.SType(), nullptr);
  ASSERT_NE(lView.SCountry(), nullptr);
  // The view pointed into the logistics data that Clear frees.
  lRecord.Clear();
  EXPECT_EQ(lView.SType(), nullptr);
  EXPECT_EQ(lView.SCountry(), nullptr);
  // With no supplier left, a lookup on the view has to answer an empty text and not read through
  // the old pointer.
  EXPECT_EQ(lView.GetValueFromPMDName(QStringLiteral("LAND1")), QString());
}

TEST_F(PartNoPMDDataTest, TextDump) {
  tPartNoPMDRawData lRecord(pmdtNone);
  Fill(lRecord);
  const QString lBlock = lRecord.GetAsTextblock();
  // Each entry is a name, a tab, a value and a line end. The KOND entry gathers all scales of a
  // price in one line, as (quantity/amount) pairs. The lines are searched for singly, so their
  // order in the block is not checked.
  for (const char* lLine : {"AAA\t7QX2 214-1KG40-0XB0 A01+B02\r\n", "MTART\tFERT\r\n", "VKORG\tRGDE\r\n",
                            "ZDXG_M55PA\t20200102\r\n", "KOND\tLP1 EUR 20240101 20991231(1/1234,56) (10/1000)\r\n",
                            "RawMat_CU\tCU/250 G/150//0/0/0\r\n", "LGORT\tN001\r\n", "ZDXG_MINBM\t5\r\n",
                            "STAWN\t85365019\r\n", "FOOTNOTES_F1\tDE\r\n", "SHORTTEXT\tde\r\n",
                            "EAN UC\t212345000010\r\n"}) {
    SCOPED_TRACE(lLine);
    EXPECT_TRUE(lBlock.contains(QString::fromUtf8(lLine)));
  }
  // Unset values stay out of the block; the line holds every entry.
  EXPECT_FALSE(lBlock.contains(QStringLiteral("ERSDA")));
  // Only CU was filled, so silver must not show up as an entry without values.
  EXPECT_FALSE(lBlock.contains(QStringLiteral("RawMat_AG")));
  EXPECT_EQ(lRecord.GetDataAsString(), lBlock);
  const QString lHeader = lRecord.GetTextLineHeader();
  // The tabs on both sides make sure that ERSDA is a whole column and not part of a longer name.
  EXPECT_TRUE(lHeader.contains(QStringLiteral("\tERSDA\t")));
  // Equal tab counts mean equal column counts, so values cannot slide under the wrong heading even
  // where they are unset.
  EXPECT_EQ(lHeader.count(QLatin1Char('\t')), lRecord.GetAsTextLine().count(QLatin1Char('\t')));
}

// Every reader of a name takes its head and tail from this split.
TEST(PMDName, SplitsAtTheFirstDotAfterOneLeadingDot) {
  const struct {
    const char* vName;
    const char* vHead;
    const char* vTail;
    // Tells a missing tail from an empty one: "A" has none, "A." has an empty one. A lone "."
    // counts as having none, since its dot is dropped as the leading one.
    bool vTailNull;
  } kCases[] = {
      {"BRGEW", "BRGEW", "", true},
      {"brgew.kg", "BRGEW", "KG", false},
      {" .Sales.Kond.LP.1.KBETR ", "SALES", "KOND.LP.1.KBETR", false},
      {"..A", "", "A", false},
      {"A.", "A", "", false},
      {".", "", "", true},
      {"", "", "", true},
  };
  for (const auto& c : kCases) {
    // " .Sales.Kond.LP.1.KBETR " loses its outer blanks and one leading dot and turns to upper
    // case; the next dot then splits it into SALES and KOND.LP.1.KBETR. In "..A" only the first
    // dot is dropped, so the second leaves an empty head.
    const tPMDName lName = tPMDName::Split(QString::fromLatin1(c.vName));
    EXPECT_EQ(lName.vHead, QLatin1String(c.vHead)) << c.vName;
    EXPECT_EQ(lName.vTail, QLatin1String(c.vTail)) << c.vName;
    // Comparing texts treats null and empty as equal, so the difference needs this check of its
    // own.
    EXPECT_EQ(lName.vTail.isNull(), c.vTailNull) << c.vName;
  }
}
