/*
 * Checks the compliance data of a part: tax flags by country, batteries, substances and raw
 * material metals. The lists merge entries of the same kind, so the tests follow who owns an entry
 * after it is added and which of its values win. Values are also read by text names, and numbers
 * come out formatted by shared settings, which the fixture sets to German before a test. Copies
 * are checked for equal content in separate objects.
 */
#include "articles/PartNoPMDComplianceData.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <memory>

namespace {

TAtomarString Text(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }
// The decimal point is passed explicitly, so amounts in the tests are read the same way although
// the fixture sets German formats with a decimal comma.
TAtomarCurrency Amount(const char* pAmount) {
  return TAtomarCurrency::Create(QString::fromLatin1(pAmount), ".");
}

TWeight Weight(double pValue, const char* pUnit) {
  TWeight lWeight;
  lWeight.LoadFromSource(TAtomarFloat::Create(pValue), Text(pUnit));
  return lWeight;
}

// Weight unit and quantity unit are fixed, so two batteries from here differ in code, weight or
// quantity alone.
std::unique_ptr<tPartNoPMDBatteryData> Battery(const char* pCode, double pWeight, qint32 pQty) {
  return std::make_unique<tPartNoPMDBatteryData>(Text(pCode), TAtomarFloat::Create(pWeight), Text("G"),
                                                 TAtomarInteger::Create(pQty), Text("ST"));
}

// EC number and limit are the same for all substances built here, and there is no long text, which
// lets a test add one and watch the merge.
std::unique_ptr<tPartNoPMDSVHCData> Substance(const char* pKey, double pGrams, const char* pShortText) {
  auto lData = std::make_unique<tPartNoPMDSVHCData>(QString::fromLatin1(pKey), Text("200-001-8"),
                                                    TAtomarFloat::Create(0.1));
  lData->AddWeight(Weight(pGrams, "G"));
  lData->AddShortText(QStringLiteral("DE"), Text(pShortText));
  return lData;
}

class ComplianceDataTest : public ::testing::Test {
 protected:
  // Texts such as "1.500,00" in the tables below depend on this: point for thousands, comma for
  // decimals.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

}  // namespace

// ---- tax flags ------------------------------------------------------------------

TEST_F(ComplianceDataTest, TaxFlagsByCountry) {
  tPartNoTaxFlagList lList;
  lList.SetTaxFlag(QStringLiteral("DE"), QStringLiteral("1"));
  lList.SetTaxFlag(QStringLiteral("at"), QStringLiteral("2"));
  // A second flag for DE replaces the first, so the count stays at 2 and the value is "3".
  lList.SetTaxFlag(QStringLiteral("DE"), QStringLiteral("3"));
  EXPECT_EQ(lList.Count(), 2);
  const struct {
    const char* vName;
    // The lookup trims and upper-cases the name, while SetTaxFlag stores the key as given. So " de
    // " finds DE, but the entry stored as "at" is reached by neither "AT" nor "at" here.
    const char* vFlag;
  } lCases[] = {{"DE", "3"}, {" de ", "3"}, {"AT", ""}, {"at", ""}, {"FR", ""}, {"", ""}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(lList.GetValueFromPMDName(QString::fromLatin1(c.vName)), QString::fromLatin1(c.vFlag));
  }
  // The entry itself is found as written.
  ASSERT_NE(lList.GetTaxFlagEntry(QStringLiteral("at")), nullptr);
  EXPECT_EQ(lList.IndexFromKey(QStringLiteral("AT")), -1);
  EXPECT_TRUE(lList.GetTaxFlagEntry(QStringLiteral("DE"))->Assigned());
  // An entry without a country counts as unassigned even though it has a flag.
  EXPECT_FALSE(tPartNoTaxFlag(QString(), QStringLiteral("1")).Assigned());

  tPartNoTaxFlagList lCopy;
  lCopy.SetTaxFlag(QStringLiteral("CH"), QStringLiteral("9"));
  // Loading replaces the content instead of adding to it, so CH is gone afterwards.
  ASSERT_TRUE(lCopy.LoadFromSource(lList));
  EXPECT_EQ(lCopy.Count(), 2);
  EXPECT_EQ(lCopy.GetValueFromPMDName(QStringLiteral("DE")), QStringLiteral("3"));
  EXPECT_EQ(lCopy.GetTaxFlagEntry(QStringLiteral("CH")), nullptr);
}

// ---- batteries ------------------------------------------------------------------

TEST_F(ComplianceDataTest, BatteriesOfOneKindAddUp) {
  TPartNoPMDBatteryDataList lList;
  // A null result means the list has taken the battery. When it is merged or refused, Add hands
  // the object back, so the caller still owns it.
  EXPECT_EQ(lList.Add(Battery("LI01", 12.5, 2)), nullptr);
  // Same code, weight and units: merged, and the caller gets it back.
  auto lBack = lList.Add(Battery("LI01", 12.5, 3));
  ASSERT_NE(lBack, nullptr);
  EXPECT_EQ(lBack->Code.vValue, QStringLiteral("LI01"));
  EXPECT_EQ(lList.ListCount(), 1);
  // The quantities add up, 2 + 3 = 5, while the weight stays that of a single battery.
  EXPECT_EQ(lList.GetEntry(0)->Qty.vValue, 5);
  // A different weight is another battery.
  EXPECT_EQ(lList.Add(Battery("LI01", 20, 1)), nullptr);
  EXPECT_EQ(lList.ListCount(), 2);
  // Without a quantity unit the battery is refused and stays the caller's.
  auto lIncomplete = Battery("NI02", 5, 1);
  lIncomplete->QtyUnit = TAtomarString();
  EXPECT_NE(lList.Add(std::move(lIncomplete)), nullptr);
  // Adding null also returns null, so a null result alone doesn't prove that the list has grown.
  EXPECT_EQ(lList.Add(nullptr), nullptr);
  EXPECT_EQ(lList.ListCount(), 2);

  // The flag decides whether the quantity must match too: 7 pieces match the stored battery of 20
  // g without it, but not with it, because the stored quantity is 1.
  EXPECT_EQ(lList.IndexOfMatching(*Battery("LI01", 20, 7), false), 1);
  EXPECT_EQ(lList.IndexOfMatching(*Battery("LI01", 20, 7), true), -1);
  EXPECT_EQ(lList.IndexOfMatching(*Battery("LI01", 20, 1), true), 1);
}

TEST_F(ComplianceDataTest, BatteryValueNames) {
  TPartNoPMDBatteryDataList lList;
  lList.Add(Battery("LI01", 12.5, 2));
  lList.Add(Battery("ZN03", 1500, 4));
  // A name is a zero-based index, a field and, for the weight, an optional target unit: 1500 G
  // read with ".KG" gives "1,50". A bad index, an unknown field or an unknown unit gives an empty
  // text.
  const struct {
    const char* vName;
    const char* vValue;
  } lCases[] = {
      {"0.BATT_CODE", "LI01"}, {"1.BATT_CODE", "ZN03"}, {"1.BATT_GEW", "1.500,00"}, {"1.BATT_GEW.KG", "1,50"},
      {"0.BATT_GEWEI", "G"},   {"0.MENGE", "2"},        {"1.MEINS", "ST"},          {"5.BATT_CODE", ""},
      {"-1.BATT_CODE", ""},    {"X.BATT_CODE", ""},     {"0.BATT_NAME", ""},        {"0", ""},
      {"1.BATT_GEW.LB", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(lList.GetValueFromPMDName(QString::fromLatin1(c.vName)), QString::fromUtf8(c.vValue));
  }
  // The battery compares its names as passed; the record upper-cases them.
  EXPECT_EQ(lList.GetValueFromPMDName(QStringLiteral("0.batt_code")), QString());
}

TEST_F(ComplianceDataTest, BatteryListCopyAndClear) {
  TPartNoPMDBatteryDataList lList;
  lList.Add(Battery("LI01", 12.5, 2));
  // LOADED is set by hand here; the copy must take it over, and Clear must reset it.
  lList.LOADED = true;
  TPartNoPMDBatteryDataList lCopy;
  lCopy.Add(Battery("ZN03", 1, 1));
  ASSERT_TRUE(lCopy.LoadFromSource(lList));
  EXPECT_TRUE(lCopy.LOADED);
  ASSERT_EQ(lCopy.ListCount(), 1);
  // Different addresses show that the entries are duplicated, so clearing the copy leaves the
  // source list intact.
  EXPECT_NE(lCopy.GetEntry(0), lList.GetEntry(0));
  EXPECT_EQ(lCopy.GetValueFromPMDName(QStringLiteral("0.BATT_GEW")), QStringLiteral("12,50"));
  lCopy.Clear();
  EXPECT_FALSE(lCopy.LOADED);
  EXPECT_EQ(lCopy.ListCount(), 0);
  EXPECT_EQ(lList.ListCount(), 1);
}

// ---- substances -------------------------------------------------------------------

TEST_F(ComplianceDataTest, SubstancesOfOneKeyMerge) {
  tPartNoPMDSVHCDataList lList;
  auto lFirst = Substance("7439-92-1", 1, "Blei");
  // The raw pointer is taken before the move, because lFirst is empty afterwards. It then shows
  // that the list keeps this very object rather than a copy.
  const tPartNoPMDSVHCData* lStored = lFirst.get();
  EXPECT_EQ(lList.AddSVHCData(std::move(lFirst)), nullptr);
  EXPECT_EQ(lList.FindByKey(QStringLiteral("7439-92-1")), lStored);

  auto lSecond = Substance("7439-92-1", 2, "Blei (zweite Angabe)");
  lSecond->AddLongText(QStringLiteral("DE"), Text("Lang"));
  // The key is already present, so the entry is merged into the stored one and the passed object
  // returns to the caller.
  auto lBack = lList.AddSVHCData(std::move(lSecond));
  ASSERT_NE(lBack, nullptr);
  ASSERT_EQ(lList.Count(), 1);
  const tPartNoPMDSVHCData& lEntry = *lList.At(0);
  // The weights are summed: 1 G + 2 G.
  EXPECT_EQ(lEntry.Weight().GetAsText(), QStringLiteral("3 G"));
  // The texts stay the first entry's; a text it lacked comes from the second.
  EXPECT_EQ(lEntry.ShortText().GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("Blei"));
  EXPECT_EQ(lEntry.LongText().GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("Lang"));

  EXPECT_EQ(lList.AddSVHCData(std::unique_ptr<tPartNoPMDSVHCData>()), nullptr);
  EXPECT_EQ(lList.Count(), 1);
}

TEST_F(ComplianceDataTest, SubstanceKeysKeepTheirFirstECNumberAndLimit) {
  tPartNoPMDSVHCDataList lList;
  tPartNoPMDSVHCData* lEntry =
      lList.AddSVHCData(QStringLiteral("K1"), Text("EC-1"), TAtomarFloat::Create(0.1));
  // This overload returns a pointer to the entry in the list. For a known key that is the existing
  // entry, and the new EC number and limit are ignored.
  EXPECT_EQ(lList.AddSVHCData(QStringLiteral("K1"), Text("EC-2"), TAtomarFloat::Create(0.5)), lEntry);
  EXPECT_EQ(lEntry->EC().vValue, QStringLiteral("EC-1"));
  EXPECT_EQ(lEntry->Limit().vValue, 0.1);
  // Keys compare exactly.
  EXPECT_NE(lList.AddSVHCData(QStringLiteral("k1"), Text("EC-3"), TAtomarFloat()), lEntry);
  EXPECT_EQ(lList.Count(), 2);
}

TEST_F(ComplianceDataTest, MergingAListIntoAnEmptyOneCopiesIt) {
  tPartNoPMDSVHCDataList lSource;
  lSource.AddSVHCData(Substance("K1", 1.5, "Eins"));
  lSource.AddSVHCData(Substance("K2", 250, "Zwei"));
  // K3 has no weight, to show that copying leaves it unassigned instead of turning it into a zero.
  tPartNoPMDSVHCData* lNoWeight = lSource.AddSVHCData(QStringLiteral("K3"), Text("EC-3"), TAtomarFloat());

  tPartNoPMDSVHCDataList lCopy;
  ASSERT_TRUE(lCopy.AddSVHCData(lSource));
  ASSERT_EQ(lCopy.Count(), 3);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const tPartNoPMDSVHCData& a = *lSource.At(n);
    const tPartNoPMDSVHCData& b = *lCopy.At(n);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.Key(), a.Key());
    EXPECT_EQ(b.Weight().GetAsText(), a.Weight().GetAsText());
    EXPECT_EQ(b.Weight().Assigned(), a.Weight().Assigned());
    EXPECT_TRUE(b.EC().IsEqual(a.EC()));
    EXPECT_EQ(b.ShortText().Count(), a.ShortText().Count());
  }
  EXPECT_FALSE(lCopy.FindByKey(QStringLiteral("K3"))->Weight().Assigned());
  EXPECT_FALSE(lNoWeight->Weight().Assigned());

  // Merged into itself, every weight doubles and nothing is added.
  ASSERT_TRUE(lCopy.AddSVHCData(lCopy));
  EXPECT_EQ(lCopy.Count(), 3);
  EXPECT_EQ(lCopy.FindByKey(QStringLiteral("K1"))->Weight().GetAsText(), QStringLiteral("3 G"));
}

// ---- raw materials ------------------------------------------------------------------

TEST_F(ComplianceDataTest, SevenMetalsInOrderFoundWithoutCase) {
  TMetalData lData;
  QStringList lKeys;
  for (int n = 0; n < TMetalData::Count(); ++n) lKeys << lData.Items(n)->RMType();
  // The order is part of the contract, since the index is used to reach a metal: CU is 2 and DY is
  // 5.
  EXPECT_EQ(lKeys.join(QLatin1Char(',')), QStringLiteral("AG,AL,CU,PB,AU,DY,ND"));
  EXPECT_EQ(lData.Items(7), nullptr);
  EXPECT_EQ(lData.Items(-1), nullptr);
  // Case is ignored for the letters A to Z alone, and the key must match in full: a shorter,
  // longer or padded key gives -1.
  const struct {
    const char* vKey;
    int vIndex;
  } lCases[] = {
      {"cu", 2},  {"CU", 2},    {"Nd", 6},   {"ag", 0},  {"cU", 2},  {"FE", -1}, {"", -1},
      {"C", -1},  {"CUU", -1},  {" CU", -1}, {"@G", -1}, {"`G", -1}, {"[G", -1},  // next to the letters in
                                                                                  // ASCII
      {"ÇU", -1}, {"ＣＵ", -1},                                                   // not ASCII
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vKey);
    const QString lKey = QString::fromUtf8(c.vKey);
    EXPECT_EQ(lData.IndexFromKey(lKey), c.vIndex);
    // For an unknown key both sides are null, since Items(-1) returns null as well.
    EXPECT_EQ(lData.GetRawMatEntryFromKey(lKey), lData.Items(c.vIndex));
  }
  // An entry taken from a source keeps the source's key, in its case.
  tRawMatEntry lLower(QStringLiteral("dy"));
  lLower.BaseNotation = Amount("12");
  // The slot is chosen by the entry's own key without regard to case, so "dy" lands in slot 5 and
  // replaces the key there.
  lData.SetDataImplicit(lLower);
  EXPECT_EQ(lData.Items(5)->RMType(), QStringLiteral("dy"));
  EXPECT_EQ(lData.IndexFromKey(QStringLiteral("DY")), 5);
  EXPECT_EQ(lData.IndexFromKey(QStringLiteral("Dy")), 5);
}

TEST_F(ComplianceDataTest, ClearedRawMaterialKeepsItsAssignedPercentRules) {
  TMetalData lData;
  // The reference is used again after Clear, which works because Clear empties the entries in
  // place and doesn't replace them.
  tRawMatEntry& lCu = *lData.GetRawMatEntryFromKey(QStringLiteral("CU"));
  lCu.BaseNotation = Amount("150");
  lCu.Weight() = Weight(0.25, "KG");
  lData.FlagRawMatAbs = Text("J");
  lData.LOADED = true;
  EXPECT_TRUE(lCu.Assigned());

  lData.Clear();
  EXPECT_FALSE(lCu.Assigned());
  EXPECT_FALSE(lCu.Weight().Assigned());
  EXPECT_EQ(lCu.RMType(), QStringLiteral("CU"));
  EXPECT_FALSE(lData.LOADED);
  // The flags belong to the logistics data's Clear.
  EXPECT_EQ(lData.FlagRawMatAbs.vValue, QStringLiteral("J"));
  // Percent rules are numbered from 1, so 0 and 4 below return null. After Clear their key is an
  // assigned 0, which is enough for the rule to count as assigned.
  for (int n = 1; n <= tRawMatEntry::kPercentDataCount; ++n) {
    SCOPED_TRACE(n);
    const tRawMatEntryPercentData* lPercent = lCu.GetPercentData(n);
    ASSERT_NE(lPercent, nullptr);
    EXPECT_TRUE(lPercent->Assigned());
    EXPECT_EQ(lPercent->IndexFromKey(), n);
    EXPECT_EQ(lPercent->PercentKey.GetAsString(), QStringLiteral("0"));
    EXPECT_FALSE(lPercent->BaseNotation.vAssigned);
  }
  EXPECT_EQ(lCu.GetPercentData(0), nullptr);
  EXPECT_EQ(lCu.GetPercentData(4), nullptr);
  // A key that isn't a number falls back to index 1.
  EXPECT_EQ(tRawMatEntryPercentData(QStringLiteral("X")).IndexFromKey(), 1);
  // Without a key a percent rule is never assigned.
  EXPECT_FALSE(tRawMatEntryPercentData(QString()).Assigned());

  // A base notation with a first percent key and no weight is enough.
  lCu.BaseNotation = Amount("150");
  EXPECT_TRUE(lCu.Assigned());
}

TEST_F(ComplianceDataTest, RawMaterialValueNames) {
  tRawMatEntry lCu(QStringLiteral("CU"));
  lCu.BaseNotation = Amount("1234.5");
  lCu.BasePrice_LN = Amount("150");
  lCu.Weight() = Weight(0.25, "KG");
  // Three different keys, 3, 4 and 5, make it visible which rule a name reads: ROHPROZ the first,
  // the ending _E the second and _LN the third.
  lCu.GetPercentData(1)->PercentKey = TAtomarInteger::Create(qint32(3));
  lCu.GetPercentData(2)->PercentKey = TAtomarInteger::Create(qint32(4));
  lCu.GetPercentData(3)->PercentKey = TAtomarInteger::Create(qint32(5));
  const struct {
    const char* vName;
    const char* vValue;
  } lCases[] = {
      {"ZDXG_ROHBAS_CU", "1.234,50"},  {"ZDXG_RBS_CU_LN", "150,00"}, {"ZDXG_ROHGEW_CU", "0,250"},
      {"ZDXG_ROHGEW_CU.G", "250,000"}, {"ZDXG_ROHGEW_CU.", "0,250"}, {"ZDXG_ROHGEWEI_CU", "KG"},
      {"ZDXG_ROHPROZ_CU", "3"},        {"ZDXG_RPROZ_CU_E", "4"},     {"ZDXG_RPROZ_CU_LN", "5"},
      {"ZDXG_ROHBAS_AG", ""},          {"zdxg_rohbas_cu", ""},       {"ZDXG_ROHGEW_CU.LB", ""},
      {"ZDXG_RPROZ_CU", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(lCu.GetValueFromPMDName(QString::fromLatin1(c.vName)), QString::fromUtf8(c.vValue));
  }
  // This text has the decimal comma but no thousands separator, unlike the values read by name.
  EXPECT_EQ(lCu.GetAsText(), QStringLiteral("CU/0,250 KG/1234,5/150/3/4/5"));
  // A price on request leaves its place empty but keeps the separators, so the later parts don't
  // shift.
  lCu.BasePrice_LN.vOnRequest = true;
  EXPECT_EQ(lCu.GetAsText(), QStringLiteral("CU/0,250 KG/1234,5//3/4/5"));
}

TEST_F(ComplianceDataTest, MetalDataCopiesEntriesByMetal) {
  TMetalData lSource;
  lSource.FlagRawMatAbs = Text("J");
  lSource.MetalFactor = Text("2");
  lSource.LOADED = true;
  tRawMatEntry lAu(QStringLiteral("AU"));
  lAu.BaseNotation = Amount("55.5");
  lAu.Weight() = Weight(3, "G");
  lAu.GetPercentData(3)->Percent = TAtomarFloat::Create(12.5);
  lSource.SetDataImplicit(lAu);
  EXPECT_EQ(lSource.GetRawMatEntryFromKey(QStringLiteral("AU"))->GetAsText(), lAu.GetAsText());

  TMetalData lCopy;
  // The source has no value for AG, so this amount must disappear from the copy; the loop below
  // would show it if it stayed.
  lCopy.GetRawMatEntryFromKey(QStringLiteral("AG"))->BaseNotation = Amount("1");
  ASSERT_TRUE(lCopy.LoadFromSource(lSource));
  EXPECT_TRUE(lCopy.LOADED);
  EXPECT_EQ(lCopy.FlagRawMatAbs.vValue, QStringLiteral("J"));
  EXPECT_EQ(lCopy.MetalFactor.vValue, QStringLiteral("2"));
  for (int n = 0; n < TMetalData::Count(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lCopy.Items(n)->GetAsText(), lSource.Items(n)->GetAsText());
    EXPECT_EQ(lCopy.Items(n)->Assigned(), lSource.Items(n)->Assigned());
  }
  // The percentage is compared directly as well, so the check doesn't rest on what GetAsText
  // includes.
  EXPECT_EQ(lCopy.GetRawMatEntryFromKey(QStringLiteral("AU"))->GetPercentData(3)->Percent.vValue, 12.5);
}
