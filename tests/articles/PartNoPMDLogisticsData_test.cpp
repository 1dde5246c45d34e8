/*
 * Exercises the logistics data of a part: supplier types such as N001, supplier countries such as
 * DE, metals and package sizes. The tests add suppliers and countries, then look them up by key,
 * by position, by order quantity or by dotted name. GetSupplier and GetSupplierForOrderQty return
 * a reference to a view kept in the logistics object, so a later GetSupplier call changes what an
 * earlier reference shows. The last tests check what remains after Clear and that copies own their
 * entries.
 */
#include "articles/PartNoPMDLogisticsData.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

TAtomarString Text(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }
TAtomarInteger Int(qint32 pValue) { return TAtomarInteger::Create(pValue); }

// Adds a supplier with its quantity range and country. A maximum of 0 means no upper limit.
tPartNoPMDSupplierTypeData* AddSupplier(tPartNoPMDLogisticsData& pData, const char* pKey, qint32 pMin,
                                        qint32 pMax, const char* pCountry = "DE") {
  tPartNoPMDSupplierTypeData* lType = pData.AddSupplierType(Text(pKey));
  lType->OrderQtyMin = Int(pMin);
  lType->OrderQtyMax = Int(pMax);
  lType->Country = Text(pCountry);
  // Derived from the minimum so that the answer tells which supplier was picked: a minimum of 5
  // gives 105 and one of 51 gives 151.
  lType->DeliveryTime = Int(pMin + 100);
  return lType;
}

class LogisticsDataTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

}  // namespace

TEST_F(LogisticsDataTest, SupplierKeysIgnoreCaseAndEnumerateInKeyOrder) {
  tPartNoPMDLogisticsData lData;
  tPartNoPMDSupplierTypeData* lN002 = lData.AddSupplierType(Text("N002"));
  tPartNoPMDSupplierTypeData* lE001 = lData.AddSupplierType(Text("E001"));
  tPartNoPMDSupplierTypeData* lN001 = lData.AddSupplierType(Text("N001"));
  // Adding a type whose key exists, even in other case, returns the existing object. Countries
  // behave differently: a second add returns null.
  EXPECT_EQ(lData.AddSupplierType(Text("n001")), lN001);
  EXPECT_EQ(lData.SupplierTypeCount(), 3);
  EXPECT_EQ(lData.GetSupplierType(QStringLiteral("n001")), lN001);
  EXPECT_TRUE(lData.SupplierTypeExists(QStringLiteral("e001")));
  // Keys must match in full; N0001 is not taken for N001.
  EXPECT_FALSE(lData.SupplierTypeExists(QStringLiteral("N0001")));
  // Positions follow the key order E001, N001, N002, although N002 was added first.
  EXPECT_EQ(lData.GetSupplierTypeNr(0), lE001);
  EXPECT_EQ(lData.GetSupplierTypeNr(1), lN001);
  EXPECT_EQ(lData.GetSupplierTypeNr(2), lN002);
  // Positions outside the list, negative ones included, give null.
  EXPECT_EQ(lData.GetSupplierTypeNr(3), nullptr);
  EXPECT_EQ(lData.GetSupplierTypeNr(-1), nullptr);

  tPartNoPMDSupplierCountry* lDE = lData.AddSupplierCountry(Text("DE"));
  ASSERT_NE(lDE, nullptr);
  lDE->CommodityCode = Text("85365019");
  // A second country of that key is refused and the first stays.
  EXPECT_EQ(lData.AddSupplierCountry(Text("de")), nullptr);
  EXPECT_EQ(lData.SupplierCountryCount(), 1);
  // The code set on the first entry is still there, so the refused add did not replace or reset
  // it.
  EXPECT_EQ(lData.GetSupplierCountry(QStringLiteral("de"))->CommodityCode.vValue, QStringLiteral("85365019"));
  EXPECT_EQ(lData.GetSupplierCountryNr(0), lDE);
}

// Ranges include both ends and may overlap: N001 serves 1 to 10, N002 from 10 without limit and
// N004 20 to 30, while E001 serves any quantity.
TEST_F(LogisticsDataTest, SupplierForAnOrderQuantity) {
  tPartNoPMDLogisticsData lData;
  AddSupplier(lData, "N001", 1, 10);
  AddSupplier(lData, "N002", 10, 0);
  AddSupplier(lData, "N004", 20, 30);
  AddSupplier(lData, "E001", 0, 0);
  const struct {
    const char* vType;
    // Position among the suppliers of that letter that serve the quantity, in key order. For 10
    // pieces index 0 is N001 and index 1 is N002; for 20 pieces N001 drops out, so index 1 is
    // N004. For 25 pieces only two serve, so index 2 finds none.
    int vIndex;
    qint32 vQty;
    const char* vSupplier;
  } lCases[] = {
      {"N", 0, 50, "N002"},  // N001 ends at 10; N002 has no upper limit
      {"N", 0, 5, "N001"},   {"N", 0, 1, "N001"},  {"N", 0, 10, "N001"}, {"N", 1, 10, "N002"},
      {"N", 0, 11, "N002"},  {"N", 1, 11, ""},     {"N", 1, 20, "N004"}, {"N", 1, 30, "N004"},
      {"N", 1, 31, ""},      {"N", 1, 5, ""},      {"N", 2, 25, ""},
      // Nothing serves 0 but the first supplier is the default for index 0.
      {"N", 0, 0, "N001"},   {"N", 1, 0, ""},
      // Unassigned limits count as 0: any quantity.
      {"E", 0, 99999, "E001"}, {"n", 0, 5, "N001"}, {"D", 0, 5, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.vType)).arg(c.vIndex).arg(c.vQty).toStdString());
    const tPartNoPMDSupplierData& lView =
        lData.GetSupplierForOrderQty(QString::fromLatin1(c.vType), c.vIndex, c.vQty);
    EXPECT_EQ(lView.Supplier(), QString::fromLatin1(c.vSupplier));
  }

  // Without N001 nothing is the default.
  tPartNoPMDLogisticsData lNoFirst;
  AddSupplier(lNoFirst, "N002", 10, 20);
  // Nobody serves 5 pieces, and the fallback for index 0 is N001 only, not whichever supplier
  // comes first. So the view is empty.
  EXPECT_EQ(lNoFirst.GetSupplierForOrderQty(QStringLiteral("N"), 0, 5).SType(), nullptr);
  EXPECT_EQ(lNoFirst.GetSupplierForOrderQty(QStringLiteral("N"), 0, 15).Supplier(), QStringLiteral("N002"));
}

TEST_F(LogisticsDataTest, SupplierViewPairsTypeAndCountry) {
  tPartNoPMDLogisticsData lData;
  tPartNoPMDSupplierTypeData* lN001 = AddSupplier(lData, "N001", 1, 0, "DE");
  // Set on N001 alone, so the default organisation read at the end of this test must come from
  // that supplier.
  lN001->OrgID = Text("ORG-7");
  AddSupplier(lData, "N002", 1, 0, "CH");
  tPartNoPMDSupplierCountry* lDE = lData.AddSupplierCountry(Text("DE"));

  const tPartNoPMDSupplierData& lView = lData.GetSupplier(QStringLiteral("n001"));
  EXPECT_EQ(lView.SType(), lN001);
  EXPECT_EQ(lView.SCountry(), lDE);
  // A type whose country is missing gives a view without country.
  lData.GetSupplier(QStringLiteral("N002"));
  // lView was not assigned again. It shows N002 because GetSupplier refilled the view it refers
  // to.
  EXPECT_EQ(lView.Supplier(), QStringLiteral("N002"));
  EXPECT_EQ(lView.SCountry(), nullptr);
  lData.GetSupplier(QStringLiteral("N009"));
  // An unknown key empties the view; the N002 found before must not linger in it.
  EXPECT_EQ(lView.SType(), nullptr);
  EXPECT_EQ(lView.Supplier(), QString());

  EXPECT_EQ(lData.GetDefaultSupplierOrgID(), QStringLiteral("ORG-7"));
  // Without any supplier the answer is an empty text and no null pointer is followed.
  EXPECT_EQ(tPartNoPMDLogisticsData().GetDefaultSupplierOrgID(), QString());
}

TEST_F(LogisticsDataTest, ValueNames) {
  tPartNoPMDLogisticsData lData;
  lData.Factory = Text("W100");
  lData.RoHS = TAtomarDateTime::Create(qint32(20210615));
  lData.MetalData().FlagRawMatAbs = Text("J");
  // Length, width and height differ, so the text form shows their order: width 80, then length
  // 120, then height 45,50.
  lData.PackageDimensions().SetLength(TAtomarFloat::Create(120.0));
  lData.PackageDimensions().SetWidth(TAtomarFloat::Create(80.0));
  lData.PackageDimensions().SetHeight(TAtomarFloat::Create(45.5));
  lData.PackageDimensions().SetMUnit(Text("MM"));
  tRawMatEntry& lCu = *lData.MetalData().GetRawMatEntryFromKey(QStringLiteral("CU"));
  lCu.Weight().LoadFromSource(TAtomarFloat::Create(250.0), Text("G"));
  // The third percent entry, counted from 0, is the one that ZDXG_RPROZ_CU_E reads.
  lCu.GetPercentData(2)->PercentKey = Int(4);
  lData.MetalData().GetRawMatEntryFromKey(QStringLiteral("ND"))->Weight().LoadFromSource(
      TAtomarFloat::Create(2.0), Text("G"));

  tPartNoPMDSupplierTypeData* lN001 = AddSupplier(lData, "N001", 5, 50, "DE");
  lN001->DeliveryTimeOnRequest = TAtomarBoolean::Create(true);
  AddSupplier(lData, "N002", 51, 0, "DE");
  // AT gets no country entry, so E001.STAWN has neither a code of its own nor a country to ask and
  // stays empty.
  AddSupplier(lData, "E001", 2, 0, "AT");
  tPartNoPMDSupplierCountry* lDE = lData.AddSupplierCountry(Text("DE"));
  lDE->CommodityCode = Text("85365019");
  lDE->DateECCApproval = TAtomarDateTime::Create(qint32(20200101));
  lDE->CFSpecScaleUnitCC = TAtomarFloat::Create(1.5);
  // Preferences hang below the supplier's country and are keyed by another one, which gives names
  // such as DE.PRAEF.CH.PREFE. The amount 1000,5 is answered with two decimals as "1.000,50".
  lDE->Preferences().AddEntry(tPartNoPMDSupplierPreferenceDefiniton(
      QStringLiteral("CH"), QStringLiteral("A"), Text("CHF"), TAtomarCurrency::Create("1000,5"),
      TAtomarDateTime::Create(qint32(20230301))));

  const struct {
    const char* vName;
    // Matters for names that start with a bare type letter. N.ZDXG_LIFZ gives 105 from N001 for 20
    // pieces and 151 from N002 for 60. For 0 it stays empty, although GetSupplierForOrderQty falls
    // back to N001 at that quantity.
    qint32 vQty;
    const char* vValue;
  } lCases[] = {
      {"WERKS", 0, "W100"},
      {".werks", 0, "W100"},
      {"ZDXG_STOFFVB", 0, "20210615"},
      {"ZDXG_ROHABS", 0, "J"},
      {"ZDXG_MEFAKT", 0, ""},
      {"ZDXG_VPLAENG", 0, "120,000"},
      {"ZDXG_VPHOEHE.CM", 0, "4,550"},
      {"ZDXG_VPMEABM", 0, "MM"},
      {"PACKAGEDIMENSIONSTR", 0, "80,00 MM x 120,00 MM x 45,50 MM"},
      {"ZDXG_ROHGEW_CU.KG", 0, "0,250"},
      {"zdxg_rohgew_cu", 0, "250,000"},
      {"ZDXG_RPROZ_CU_E", 0, "4"},
      {"ZDXG_ROHGEW_ND.G", 0, "2,000"},
      {"ZDXG_ROHGEW_FE", 0, ""},
      {"N001.ZDXG_MINBM", 0, "5"},
      {"n001.zdxg_maxbm", 0, "50"},
      {"N001.ZDXG_LIFZ_AA", 0, "1"},
      {"N001.LAND1", 0, "DE"},
      // The type has no commodity code: its country answers.
      {"N001.STAWN", 0, "85365019"},
      {"E001.STAWN", 0, ""},
      {"N003.ZDXG_MINBM", 0, ""},
      {"N008.ZDXG_MINBM", 0, ""},
      {"DE.STAWN", 0, "85365019"},
      {"DE.ZDXG_ECC_FRDAT", 0, "20200101"},
      {"DE.ZDXG_BESME_FAKT", 0, "1,5"},
      {"DE.PRAEF.CH.PREFE", 0, "A"},
      {"DE.PRAEF.ch.ZDXG_SWERT", 0, "1.000,50"},
      {"DE.PRAEF.CH.ZDXG_SWDAT", 0, "20230301"},
      {"DE.PRAEF.CH.WAERS", 0, "CHF"},
      {"DE.PRAEF.FR.PREFE", 0, ""},
      {"AT.STAWN", 0, ""},
      // With an order quantity a type letter picks the supplier for it.
      {"N.ZDXG_LIFZ", 20, "105"},
      {"N.ZDXG_LIFZ", 60, "151"},
      {"N.ZDXG_LIFZ", 0, ""},
      {"E.ZDXG_MINBM", 3, "2"},
      // Whole keys and countries answer whatever the quantity.
      {"N001.ZDXG_MINBM", 60, "5"},
      {"DE.STAWN", 60, "85365019"},
      {"WERKS", 60, "W100"},
      {"", 0, ""},
      {"UNKNOWN", 0, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 @%2").arg(QLatin1String(c.vName)).arg(c.vQty).toStdString());
    EXPECT_EQ(lData.GetValueFromPMDName(QString::fromLatin1(c.vName), c.vQty), QString::fromUtf8(c.vValue));
  }
  // Reading by name leaves the view alone.
  EXPECT_EQ(lData.GetSupplier(QStringLiteral("E001")).Supplier(), QStringLiteral("E001"));
  lData.GetValueFromPMDName(QStringLiteral("N001.ZDXG_MINBM"));
  EXPECT_EQ(lData.GetSupplier(QStringLiteral("E001")).Supplier(), QStringLiteral("E001"));
}

TEST_F(LogisticsDataTest, ClearLeavesThePlantAssignedAndEmpty) {
  tPartNoPMDLogisticsData lData;
  lData.LOADED = true;
  lData.Factory = Text("W100");
  lData.FlagSparePart = Text("X");
  lData.HueB[2] = Text("H3");
  lData.MetalData().MetalFactor = Text("2");
  lData.MetalData().LOADED = true;
  AddSupplier(lData, "N001", 1, 0);
  lData.AddSupplierCountry(Text("DE"));
  // Fills the view before Clear, so that it holds a pointer to a supplier that is about to be
  // removed.
  EXPECT_NE(lData.GetSupplier(QStringLiteral("N001")).SType(), nullptr);

  lData.Clear();
  EXPECT_FALSE(lData.LOADED);
  // The plant is the exception among these fields: it is assigned with an empty text, where the
  // others become unassigned.
  EXPECT_TRUE(lData.Factory.vAssigned);
  EXPECT_EQ(lData.GetValueFromPMDName(QStringLiteral("WERKS")), QString());
  EXPECT_FALSE(lData.FlagSparePart.vAssigned);
  EXPECT_FALSE(lData.HueB[2].vAssigned);
  EXPECT_FALSE(lData.MetalData().MetalFactor.vAssigned);
  EXPECT_FALSE(lData.MetalData().LOADED);
  EXPECT_EQ(lData.SupplierTypeCount(), 0);
  EXPECT_EQ(lData.SupplierCountryCount(), 0);
  EXPECT_FALSE(lData.SupplierTypeExists(QStringLiteral("N001")));
  // Even the index 0 fallback finds nothing, since N001 went with the other suppliers.
  EXPECT_EQ(lData.GetSupplierForOrderQty(QStringLiteral("N"), 0, 1).SType(), nullptr);
}

TEST_F(LogisticsDataTest, CopyIsDeepAndAnswersTheSameNames) {
  tPartNoPMDLogisticsData lSource;
  lSource.LOADED = true;
  lSource.HUEBLOADED = true;
  lSource.Factory = Text("W100");
  lSource.HueB[0] = Text("H1");
  lSource.MetalData().FlagRawMatAbs = Text("J");
  lSource.MetalData().GetRawMatEntryFromKey(QStringLiteral("AG"))->BaseNotation = TAtomarCurrency::Create("700");
  // N002 is added before N001; the copy still lists N001 first, because the position comes from
  // the key.
  AddSupplier(lSource, "N002", 10, 0, "CH");
  AddSupplier(lSource, "N001", 1, 9, "DE");
  tPartNoPMDSupplierCountry* lDE = lSource.AddSupplierCountry(Text("DE"));
  // Set on the country only, so N001.ZDXG_ECCN below answers through DE, in the source and in the
  // copy.
  lDE->ECCN = Text("EAR99");
  lDE->Preferences().AddEntry(
      tPartNoPMDSupplierPreferenceDefiniton(QStringLiteral("NO"), QStringLiteral("B"), Text("EUR"),
                                            TAtomarCurrency(), TAtomarDateTime()));
  // Points the source's view at N001, so the empty view expected of the copy shows that loading
  // did not take it over.
  lSource.GetSupplier(QStringLiteral("N001"));

  tPartNoPMDLogisticsData lCopy;
  // A supplier already in the target, which the load has to remove.
  AddSupplier(lCopy, "L001", 1, 0);
  ASSERT_TRUE(lCopy.LoadFromSource(lSource));
  EXPECT_TRUE(lCopy.LOADED);
  EXPECT_TRUE(lCopy.HUEBLOADED);
  EXPECT_EQ(lCopy.HueB[0].vValue, QStringLiteral("H1"));
  EXPECT_FALSE(lCopy.SupplierTypeExists(QStringLiteral("L001")));
  ASSERT_EQ(lCopy.SupplierTypeCount(), 2);
  EXPECT_EQ(lCopy.GetSupplierTypeNr(0)->Key.vValue, QStringLiteral("N001"));
  // The keys are equal but the objects differ, so each side can be changed or freed without
  // touching the other.
  EXPECT_NE(lCopy.GetSupplierType(QStringLiteral("N001")), lSource.GetSupplierType(QStringLiteral("N001")));
  EXPECT_NE(lCopy.GetSupplierCountry(QStringLiteral("DE")), lDE);
  EXPECT_EQ(lCopy.GetSupplierCountry(QStringLiteral("DE"))->Preferences().Count(), 1);
  // The copy's view is its own and empty.
  EXPECT_EQ(lCopy.GetSupplierForOrderQty(QStringLiteral("X"), 0, 1).SType(), nullptr);
  for (const char* lName : {"WERKS", "ZDXG_ROHABS", "ZDXG_ROHBAS_AG", "N001.ZDXG_MAXBM", "N002.LAND1",
                            "N001.ZDXG_ECCN", "DE.PRAEF.NO.PREFE", "DE.ZDXG_ECCN"}) {
    SCOPED_TRACE(lName);
    const QString lValue = lSource.GetValueFromPMDName(QString::fromLatin1(lName));
    // Two empty answers would also be equal, so the source must first show that it has a value
    // under the name.
    EXPECT_FALSE(lValue.isEmpty());
    EXPECT_EQ(lCopy.GetValueFromPMDName(QString::fromLatin1(lName)), lValue);
  }
}

TEST_F(LogisticsDataTest, PreferenceListHoldsOneEntryPerCountry) {
  tPartNoPMDSupplierPreferenceList lList(QStringLiteral("DE"));
  lList.AddEntry(tPartNoPMDSupplierPreferenceDefiniton(QStringLiteral("CH"), QStringLiteral("A"), Text("CHF"),
                                                       TAtomarCurrency(), TAtomarDateTime()));
  // The same country in other case replaces the entry: the count stays 1 and the flag changes from
  // A to B. Here the later entry wins, while for supplier countries the first one stays.
  lList.AddEntry(tPartNoPMDSupplierPreferenceDefiniton(QStringLiteral("ch"), QStringLiteral("B"), Text("CHF"),
                                                       TAtomarCurrency(), TAtomarDateTime()));
  EXPECT_EQ(lList.Count(), 1);
  EXPECT_EQ(lList.GetEntry(QStringLiteral("CH"))->FlagPreference(), QStringLiteral("B"));
  EXPECT_TRUE(lList.Exists(QStringLiteral("Ch")));

  tPartNoPMDSupplierPreferenceList lCopy(QStringLiteral("AT"));
  ASSERT_TRUE(lCopy.LoadFromSource(lList));
  // Loading takes over the entries but not the list's own key, which stays AT.
  EXPECT_EQ(lCopy.Key, QStringLiteral("AT"));
  EXPECT_EQ(lCopy.Count(), 1);

  // Removing a country that is not in the list is allowed and does nothing.
  lList.RemoveEntry(QStringLiteral("FR"));
  lList.RemoveEntry(QStringLiteral("CH"));
  EXPECT_EQ(lList.Count(), 0);
  EXPECT_EQ(lList.IndexFromKey(QStringLiteral("CH")), -1);
  // The copy keeps its entry after the source is emptied, so the two lists share nothing.
  EXPECT_EQ(lCopy.Count(), 1);
}
