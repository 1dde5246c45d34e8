// The mixer on records built in memory: the sums and rules of a classified
// article, checked against values worked out by hand.
#include "articles/PMDMixer.h"

#include <gtest/gtest.h>

#include "articles/PartNoPMDDataLMR.h"

namespace {

// Amounts with "." as decimal separator, whatever the format settings.
TAtomarCurrency Amount(const char* pText) {
  return TAtomarCurrency::Create(QString::fromLatin1(pText), QStringLiteral("."));
}
TAtomarInteger I(qint32 pValue) { return TAtomarInteger::Create(pValue); }
TAtomarString S(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }

// The strings are bare pointers, so the struct owns nothing and is meant for literals. Tests fill
// it by position, as in {"ORG-A", "DE", 2}, so reordering the fields would change what those lists
// mean.
struct tSupplier {
  const char* vOrgID;
  const char* vCountry;
  qint32 vDeliveryDays;
};

// A loaded catalogue record of a kind, with a gross and net weight in kg,
// supplier "N001" and its country.
std::unique_ptr<tPartNoPMDRawDataLMR> Record(const char* pNumber, tPartNoPMDType pPType, double pWeightKg,
                                             const tSupplier& pSupplier) {
  auto r = std::make_unique<tPartNoPMDRawDataLMR>(QString::fromLatin1(pNumber), pPType);
  r->Key = tPartNoRec::Create(QString::fromLatin1(pNumber));
  r->PartNo = r->Key;
  // Gross and net get the same figure, so a single expected sum serves for both.
  r->GrossWeight().LoadFromSource(TAtomarFloat::Create(pWeightKg), S("KG"));
  r->NetWeight().LoadFromSource(TAtomarFloat::Create(pWeightKg), S("KG"));
  // The supplier type is "N001" in each record built here, so the base and its options meet in one
  // entry and the mixer has to combine them instead of listing them side by side.
  tPartNoPMDSupplierTypeData* t = r->Logistics().AddSupplierType(S("N001"));
  t->OrgID = S(pSupplier.vOrgID);
  t->Country = S(pSupplier.vCountry);
  t->DeliveryTime = I(pSupplier.vDeliveryDays);
  t->PreferedType = S("X");
  tPartNoPMDSupplierCountry* c = r->Logistics().AddSupplierCountry(t->Country);
  c->OriginCountryMat = t->Country;
  // The code carries the country, for example "8536-XX", so a test can tell from a mixed entry
  // which record it came from.
  c->CommodityCode = TAtomarString::Create(QStringLiteral("8536-") + QString::fromLatin1(pSupplier.vCountry));
  // The mixer passes over a record whose LOADED is false, so without this flag the options would
  // leave no trace in the sums.
  r->LOADED = true;
  r->Logistics().LOADED = true;
  r->Sales().LOADED = true;
  return r;
}

// One scale price of a price type, with price unit 1 and "ST".
void Price(tPartNoPMDRawDataLMR& r, const char* pType, qint32 pScale, const char* pAmount) {
  // Repeated calls for one type add scales to it: "LP2" from 1 and then from 10 pieces become
  // scale numbers 1 and 2.
  r.Sales().PriceTypes().CreatePriceData(QString::fromLatin1(pType), S("EUR"), I(1), S("ST"),
                                         TAtomarDateTime(), TAtomarDateTime(), TAtomarString(), false,
                                         I(pScale), Amount(pAmount));
}

// pScaleNo is the position of the scale, counted from 1, and not a quantity. A missing price type
// gives "(none)", which keeps it apart from a price of zero.
QString ScaleAmount(tPartNoPMDRawData& r, const char* pType, int pScaleNo) {
  const tPartNoPriceType* t = r.Sales().PriceTypes().GetPartNoPriceType(QString::fromLatin1(pType));
  if (!t) return QStringLiteral("(none)");
  const tPartNoPrice p = t->GetPriceForScaleNo(pScaleNo);
  return p.Price.vOnRequest ? QStringLiteral("on request")
                            : p.Price.ValueAsStrF(QString(), 2, QStringLiteral(".")).trimmed();
}

const tSupplier kBaseSupplier{"ORG-A", "DE", 5};

// The order of calls is fixed: StartMixer takes the base, one MixToPartNoData follows per option
// with its position and value, EndMixer closes the mix, and then the result is read from the
// mixer's own record.
TEST(PMDMixerTest, OptionsAddWeightsPricesAndTheLongestDeliveryTime) {
  tPMDMixerLMR lMixer(nullptr, QStringLiteral("KV_DE_DE"));
  auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
  Price(*lBase, "LP2", 1, "100.00");
  // The options below have a price from 1 piece only, so this second scale shows what they add at
  // a scale they do not hold themselves.
  Price(*lBase, "LP2", 10, "90.00");
  // A calculated customer price does not enter the mix.
  lBase->Sales().PriceTypes().CreatePriceType("CP")->IsCalculated = true;
  auto lOption1 = Record("KVG8KV5212", pmdtOption, 0.5, {"ORG-A", "DE", 2});
  Price(*lOption1, "LP2", 1, "4.50");
  // Ten days exceed the base's five while the first option's two do not, so the expected 10 can
  // only come from taking the maximum: the last option has 1 day and a sum would be 18.
  auto lOption2 = Record("KVP8KV521.0..000B", pmdtOption, 0.5, {"ORG-A", "DE", 10});
  Price(*lOption2, "LP2", 1, "6.00");
  // An option without any price adds nothing to the prices.
  auto lFree = Record("KVJ8KV521.0AB", pmdtOption, 0.0, {"ORG-A", "DE", 1});

  ASSERT_TRUE(lMixer.StartMixer(*lBase));
  EXPECT_TRUE(lMixer.MixToPartNoData(7, "2", *lOption1));
  EXPECT_TRUE(lMixer.MixToPartNoData(14, "B", *lOption2));
  EXPECT_TRUE(lMixer.MixToPartNoData(9, "AB", *lFree));
  ASSERT_TRUE(lMixer.EndMixer());

  tPartNoPMDRawDataLMR& M = lMixer.PartNoDataLMR();
  // 1 + 0.5 + 0.5 + 0
  EXPECT_DOUBLE_EQ(M.GrossWeight().GetAsUnit("KG").vValue, 2.0);
  EXPECT_DOUBLE_EQ(M.NetWeight().GetAsUnit("KG").vValue, 2.0);
  // 5 with 2, 10 and 1: the longest; the preferred type goes with it.
  const tPartNoPMDSupplierTypeData* t = M.Logistics().GetSupplierType("N001");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->DeliveryTime.vValue, 10);
  // All four records hold "X", yet the mixed field is empty. Checking vAssigned as well separates
  // a value set to empty from a field that was not touched.
  EXPECT_TRUE(t->PreferedType.vAssigned);
  EXPECT_EQ(t->PreferedType.vValue, "");
  // 100 + 4.50 + 6.00; from 10 pieces 90 + 4.50 + 6.00.
  EXPECT_EQ(ScaleAmount(M, "LP2", 1), "110.50");
  // Scale number 2 starts at 10 pieces. The options' prices from 1 piece still hold there, so 4.50
  // and 6.00 are added to 90.00 as well.
  EXPECT_EQ(ScaleAmount(M, "LP2", 2), "100.50");
  // The base's "CP" was marked as calculated, so the whole type is missing from the mix, not
  // merely its amount.
  EXPECT_EQ(ScaleAmount(M, "CP", 1), "(none)");
  // An option article has no MFN and no EAN of its own.
  EXPECT_FALSE(M.MFN.vAssigned);
  EXPECT_EQ(M.EANList().Count(), 0);

  // One entry for the base and one for each of the three options. The option without weight and
  // price counts too.
  ASSERT_EQ(M.MixerInfos().DataCount(), 4);
  struct Info {
    const char* vKey;
    qint32 vPosition;
    const char* vOption;
    tPartNoPMDType vPType;
  };
  // Entries stand in the order in which the records were mixed, not by position: 14 comes before
  // 9. The base is entry 0, with position 0 and an empty option value.
  const Info kInfos[] = {{"8KV5210-0AB00-0AA0", 0, "", pmdtPartNo},
                         {"KVG8KV5212", 7, "2", pmdtOption},
                         {"KVP8KV521.0..000B", 14, "B", pmdtOption},
                         {"KVJ8KV521.0AB", 9, "AB", pmdtOption}};
  for (int i = 0; i < 4; ++i) {
    const tMixerInfoLMR* lInfo = M.MixerInfos().GetMixerInfoLMR(i);
    EXPECT_EQ(lInfo->KEY, kInfos[i].vKey);
    EXPECT_EQ(lInfo->OptionPosition, kInfos[i].vPosition);
    EXPECT_EQ(lInfo->OptionValue, kInfos[i].vOption);
    EXPECT_EQ(lInfo->PType, kInfos[i].vPType);
  }
  // The entry keeps the option's own price next to the mixed one. Currency is held in
  // ten-thousandths, so 4.50 is 45000.
  EXPECT_EQ(M.MixerInfos()
                .GetMixerInfoLMR(1)
                ->Prices()
                .GetPartNoPriceType("LP2")
                ->GetPriceForScaleNo(1)
                .Price.vValue,
            Currency::FromScaled(45000));
  // No regional price group: the head office's.
  EXPECT_EQ(lMixer.BaseDataCount(), 4);
}

TEST(PMDMixerTest, RecordsNotLoadedOrOfAnotherKindLeaveTheMix) {
  tPMDMixerLMR lMixer(nullptr, QString());
  auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
  auto lUnloaded = Record("KVG8KV5212", pmdtOption, 0.5, kBaseSupplier);
  lUnloaded->LOADED = false;
  auto lArticle = Record("8KV1100-0AA00", pmdtPartNo, 0.5, kBaseSupplier);
  ASSERT_TRUE(lMixer.StartMixer(*lBase));
  // A record that is passed over is no error: the call returns true, and only the unchanged weight
  // shows that nothing was added.
  EXPECT_TRUE(lMixer.MixToPartNoData(7, "2", *lUnloaded));
  // This record is loaded but of the kind pmdtPartNo, which is not taken as an option. Both
  // rejected records weigh 0.5 kg, so accepting either would give 1.5 instead of 1.0.
  EXPECT_TRUE(lMixer.MixToPartNoData(7, "2", *lArticle));
  EXPECT_DOUBLE_EQ(lMixer.PartNoData().GrossWeight().GetAsUnit("KG").vValue, 1.0);
  // Clear drops the base too, so the count falls to 0 and the result record no longer passes as
  // loaded.
  lMixer.Clear();
  EXPECT_EQ(lMixer.BaseDataCount(), 0);
  EXPECT_FALSE(lMixer.PartNoData().LOADED);
}

TEST(PMDMixerTest, ShortDataReplacesAndAddsPriceTypesAndCodes) {
  tPMDMixerLMR lMixer(nullptr, QString());
  auto lBase = Record("8KV5212-0AC00-0BA0", pmdtPartNo, 1.0, kBaseSupplier);
  Price(*lBase, "LP2", 1, "120.00");
  // Price() sets a price unit of 1. Ten makes it visible below whether the base's unit survives
  // when the short data replaces the scale prices.
  lBase->Sales().PriceTypes().GetPartNoPriceType("LP2")->PriceQty = I(10);
  lBase->MFN = S("KV-BASE");
  auto lShort = Record("8KV5212-0..00-0BA0", pmdtShortData, 0.3, kBaseSupplier);
  // The base's type without price unit: it keeps the base's.
  lShort->Sales().PriceTypes().CreatePriceType("LP2")->CreatePriceScale(1, I(1), Amount("95.00"));
  // The base has no "ZP1", so this type has to be added whole, while "LP2" is replaced.
  Price(*lShort, "ZP1", 1, "7.25");
  lShort->MFN = S("KV-SHORT");
  lShort->CustomerSpecificID = S("CS-77");
  lShort->Sales().SalesGCK = S("G9Z");
  lShort->Sales().ListCodes[3] = S("L4");
  lShort->SetUseMCLogic(true);

  ASSERT_TRUE(lMixer.StartMixer(*lBase));
  // Short data belongs to no option position, so it comes with -1 and an empty value, and the
  // mixer info keeps the -1.
  ASSERT_TRUE(lMixer.MixToPartNoData(-1, QString(), *lShort));
  ASSERT_TRUE(lMixer.EndMixer());
  tPartNoPMDRawDataLMR& M = lMixer.PartNoDataLMR();
  // Replaced, not summed: an option would have given 120.00 + 95.00 = 215.00.
  EXPECT_EQ(ScaleAmount(M, "LP2", 1), "95.00");
  EXPECT_EQ(M.Sales().PriceTypes().GetPartNoPriceType("LP2")->PriceQty.vValue, 10);
  EXPECT_EQ(ScaleAmount(M, "ZP1", 1), "7.25");
  // Short data does not add weights.
  EXPECT_DOUBLE_EQ(M.GrossWeight().GetAsUnit("KG").vValue, 1.0);
  EXPECT_EQ(M.MFN.vValue, "KV-SHORT");
  EXPECT_EQ(M.CustomerSpecificID.vValue, "CS-77");
  EXPECT_EQ(M.Sales().SalesGCK.vValue, "G9Z");
  EXPECT_EQ(M.Sales().ListCodes[3].vValue, "L4");
  EXPECT_TRUE(M.UseMCLogic());
  EXPECT_EQ(M.MixerInfos().GetMixerInfoLMR(1)->OptionPosition, -1);
  EXPECT_EQ(M.MixerInfos().GetMixerInfoLMR(1)->PType, pmdtShortData);
}

// The region text handed to the mixer decides about the rounding. The same prices run through a US
// and a German catalogue, so the second case proves that 12.30 is otherwise left alone.
TEST(PMDMixerTest, TheUSCatalogueRaisesScalePricesToWholeUnits) {
  struct Case {
    const char* vRegion;
    const char* vFirst;   // from 12.30
    const char* vSecond;  // from 12.00
  };
  // 12.30 goes up to 13.00, although 12.00 would be nearer; 12.00 is whole already and must not
  // become 13.00.
  for (const Case& k : {Case{"TQ55_US_EN", "13.00", "12.00"}, Case{"TQ55_DE_DE", "12.30", "12.00"}}) {
    SCOPED_TRACE(k.vRegion);
    tPMDMixerLMR lMixer(nullptr, QString::fromLatin1(k.vRegion));
    auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
    Price(*lBase, "LP2", 1, "12.30");
    Price(*lBase, "LP2", 5, "12.00");
    TAtomarCurrency lOnRequest = Amount("12.40");
    // The amount is set as well as the flag, so there is something to round. The flag has to come
    // through in both regions.
    lOnRequest.vOnRequest = true;
    lBase->Sales().PriceTypes().CreatePriceType("LP1")->CreatePriceScale(1, I(1), lOnRequest);
    ASSERT_TRUE(lMixer.StartMixer(*lBase));
    ASSERT_TRUE(lMixer.EndMixer());
    EXPECT_EQ(ScaleAmount(lMixer.PartNoData(), "LP2", 1), k.vFirst);
    EXPECT_EQ(ScaleAmount(lMixer.PartNoData(), "LP2", 2), k.vSecond);
    EXPECT_EQ(ScaleAmount(lMixer.PartNoData(), "LP1", 1), "on request");
  }
}

TEST(PMDMixerTest, SuccessorInformation) {
  struct Case {
    const char* vBase;
    const char* vOption;
    const char* vAttrib;
    const char* vText;
  };
  // In the first row the base's "2" outranks the option's "3" and the option's text is dropped. In
  // the second the option's "2" decides alone. With "3" as the result both texts are joined, base
  // first, with a line break between them.
  const Case kCases[] = {
      // A base withdrawn without successor keeps its text.
      {"2", "3", "2", "Base gone"},
      {"", "2", "2", "Option gone"},
      // Partly withdrawn: the base's text and the option's.
      {"0", "3", "3", "Base gone\r\nOption gone"},
      {"3", "3", "3", "Base gone\r\nOption gone"},
      {"", "", "", ""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.vBase) + "/" + k.vOption);
    tPMDMixer lMixer(nullptr);
    auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
    lBase->SuccessorAttribABK = S(k.vBase);
    // Both records carry a text in each case, so the attributes alone decide which texts reach the
    // result. With both attributes empty neither text does.
    lBase->SuccessorInfoABK().SetLangText("EN", QStringLiteral("Base gone"));
    auto lOption = Record("KVG8KV5212", pmdtOption, 0.5, kBaseSupplier);
    lOption->SuccessorAttribABK = S(k.vOption);
    lOption->SuccessorInfoABK().SetLangText("EN", QStringLiteral("Option gone"));
    ASSERT_TRUE(lMixer.StartMixer(*lBase));
    ASSERT_TRUE(lMixer.MixToPartNoData(7, "2", *lOption));
    // Read without EndMixer: the successor fields are complete after each option has been mixed
    // in.
    const tPartNoPMDRawData& M = lMixer.PartNoData();
    EXPECT_EQ(M.SuccessorAttribABK.vValue, k.vAttrib);
    const TLangText* lText = M.SuccessorInfoABK().GetAsLangText("EN");
    // A missing text counts as empty, which the last case expects.
    EXPECT_EQ(lText ? lText->Text().vValue : QString(), k.vText);
  }
}

TEST(PMDMixerTest, AnOrgIDReplacementTakesTheOptionsSupplierData) {
  for (const bool lReplace : {false, true}) {
    SCOPED_TRACE(lReplace);
    tPMDMixerLMR lMixer(nullptr, QString());
    // Given in lower case while the records hold "ORG-A", so the match must ignore case.
    if (lReplace) lMixer.OrgIDReplacer().Add("org-a", "ORG-B");
    auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
    // Supplied from another works: a shorter delivery time and its own country.
    auto lOption = Record("KVP8KV521.0..000C", pmdtOption, 0.5, {"ORG-B", "XX", 3});
    lOption->Logistics().GetSupplierType("N001")->PreferedType = S("Y");
    ASSERT_TRUE(lMixer.StartMixer(*lBase));
    ASSERT_TRUE(lMixer.MixToPartNoData(14, "C", *lOption));
    ASSERT_TRUE(lMixer.EndMixer());
    const tPartNoPMDLogisticsData& L = lMixer.PartNoData().Logistics();
    const tPartNoPMDSupplierTypeData* t = L.GetSupplierType("N001");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->OrgID.vValue, lReplace ? "ORG-B" : "ORG-A");
    EXPECT_EQ(t->Country.vValue, lReplace ? "XX" : "DE");
    // Without a replacement the longer time wins, 5 against 3. With it the option's 3 is taken
    // although it is shorter, because its supplier data replaces the base's as a whole.
    EXPECT_EQ(t->DeliveryTime.vValue, lReplace ? 3 : 5);
    EXPECT_EQ(t->PreferedType.vValue, lReplace ? "Y" : "");
    // The option's country joins the mix either way; with the replacement it is the option's whole.
    const tPartNoPMDSupplierCountry* c = L.GetSupplierCountry("XX");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CommodityCode.vValue, "8536-XX");
  }
  tOrgIDReplaceList lList;
  lList.Add("ORG-A", "ORG-B");
  // A second row for the same input is accepted but has no effect on the lookup. An ID without a
  // row gives an empty string.
  lList.Add("ORG-A", "ORG-C");
  EXPECT_EQ(lList.GetOrgIDOut("org-a"), "ORG-B") << "the first row holds";
  EXPECT_EQ(lList.GetOrgIDOut("ORG-Z"), "");
}

TEST(PMDMixerTest, RegionsTextsAndSupplierCountries) {
  tPMDMixerLMR lMixer(nullptr, QString());
  auto lBase = Record("8KV5210-0AB00-0AA0", pmdtPartNo, 1.0, kBaseSupplier);
  lBase->SalesRegions = S("A");
  lBase->Sales().Texts().CreateText("0001", "EN", "Position switch", 0);
  lBase->Sales().PriceGroupHeadOffice = S("P8K");
  lBase->Logistics().GetSupplierCountry("DE")->Preferences().AddEntry(tPartNoPMDSupplierPreferenceDefiniton(
      "CH", "X", TAtomarString(), TAtomarCurrency(), TAtomarDateTime()));
  // The option lacks "NO", so this entry has to disappear from the mix while "CH" stays.
  lBase->Logistics().GetSupplierCountry("DE")->Preferences().AddEntry(tPartNoPMDSupplierPreferenceDefiniton(
      "NO", "X", TAtomarString(), TAtomarCurrency(), TAtomarDateTime()));
  auto lOption = Record("KVG8KV5212", pmdtOption, 0.5, kBaseSupplier);
  lOption->SalesRegions = S("");
  // "DE" and "AT" run together here. The result is expected with a blank before each region.
  lOption->SaleLimitedToRegions = S(" DEAT CH");
  // Mixed under another key than it has here: the option's "ZD01" is appended to the base's
  // "0001". In the same way the footnote "ZDIV" below is found under "IVER".
  lOption->Sales().Texts().CreateText("ZD01", "EN", "Roller lever", 0);
  lOption->Logistics().GetSupplierCountry("DE")->Preferences().AddEntry(tPartNoPMDSupplierPreferenceDefiniton(
      "CH", "X", TAtomarString(), TAtomarCurrency(), TAtomarDateTime()));
  lOption->FootNotes().CreateText("ZDIV", "EN", "Check the lever length", 0);
  ASSERT_TRUE(lMixer.StartMixer(*lBase));
  ASSERT_TRUE(lMixer.MixToPartNoData(7, "2", *lOption));
  ASSERT_TRUE(lMixer.EndMixer());
  tPartNoPMDRawDataLMR& M = lMixer.PartNoDataLMR();
  EXPECT_EQ(M.SalesRegions.vValue, "");
  EXPECT_EQ(M.SaleLimitedToRegions.vValue, " DE AT CH");
  EXPECT_EQ(M.Sales().Texts().GetPartNoSalesText("0001")->Text().GetAsLangText("EN")->Text().vValue,
            "Position switch\r\nRoller lever");
  EXPECT_EQ(M.FootNotes().GetPartNoSalesText("IVER")->Text().GetAsLangText("EN")->Text().vValue,
            "Check the lever length");
  // Only the preference both hold.
  const tPartNoPMDSupplierPreferenceList& lPrefs = M.Logistics().GetSupplierCountry("DE")->Preferences();
  EXPECT_TRUE(lPrefs.Exists("CH"));
  EXPECT_FALSE(lPrefs.Exists("NO"));
  // No regional price group was set on either record, so the getter answers with the head office's
  // "P8K".
  EXPECT_EQ(M.Sales().PriceGroupRegional().vValue, "P8K");
}

}  // namespace
