/*
 * Tests the catalogue's article record and the containers inside it: values read by name, deep
 * copies, clearing, rebate and net-price questions, free text, classification numbers, mixer infos
 * and metal notations. Fill gives a record its values, and kFilledNames lists names with the texts
 * they must then read as. That table is read by text, through resolved names and from a copy whose
 * source has been cleared, and it is walked once more after Clear. A new entry must therefore read
 * as empty or "0" on a cleared record. The other tests build small records or containers of their
 * own and share no state.
 */
#include "articles/PartNoPMDDataLMR.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TAtomarString Text(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }
TAtomarInteger Int(qint32 pValue) { return TAtomarInteger::Create(pValue); }
// Currency keeps four decimals in its scaled form, so Amount(1000000) is 100 and Amount(10000) is
// 1.
TAtomarCurrency Amount(qint64 pScaled) { return TAtomarCurrency::Create(Currency::FromScaled(pScaled)); }

// NetPrice stays unassigned, so a condition made here gives a rebate but no net price; HasNetprice
// relies on that when it replaces a net-price condition with this one.
TLMRConditionData Condition(qint32 pScaleQty, double pRebate) {
  TLMRConditionData lData;
  lData.LOADED = true;
  lData.ScaleQty = Int(pScaleQty);
  lData.Condition1 = TAtomarFloat::Create(pRebate);
  return lData;
}

// A record with a value behind every name the catalogue adds.
void Fill(tPartNoPMDRawDataLMR& r) {
  r.SetPType(pmdtPartNo);
  r.PartNo = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"));
  r.CustomerSpecificID = Text("CS-9");
  r.PartNoType = lmrPartNoVariant;
  r.LoadedBy = lbDatabase;
  r.CanOrder = true;
  r.CustPartNo = Text("Kunde-0815");
  r.PartNoGroup = Text("G7");
  r.ImageLink = Text("pic/7qx2.png");
  r.ImageLinkLarge = Text("pic/7qx2-large.png");
  r.TimeStamp = TAtomarDateTime::Create(20240110);
  r.PriceQty = Int(10);
  r.PriceQtyUnit = Text("ST");
  r.MasterNode = Text("N-4711");
  r.CatID = Text("CAT-2024");
  r.CatVersion = TAtomarFloat::Create(3.5);
  r.SetUseMCLogic(true);
  // The length is given because the bytes hold a zero: built from the literal alone, the array
  // would end after four bytes and the copy test would miss the rest.
  r.ImageSmall().DataString = QByteArray("\x89PNG\0\x01", 6);
  r.ImageSmall().LOADED = true;
  r.ImageSubtitle().SetLangText(QStringLiteral("DE"), QStringLiteral("Schütz, Ansicht vorn"));
  // Two versions of one system, and version 7 in a second system as well, so a lookup has to match
  // both the system and the version.
  r.ClassificationNumbers().AddNumber(pncnEClass, 5.1f, QStringLiteral("27-37-10-01"));
  r.ClassificationNumbers().AddNumber(pncnEClass, 7.0f, QStringLiteral("27-37-10-02"));
  r.ClassificationNumbers().AddNumber(pncnETIM, 7.0f, QStringLiteral("EC000066"));
  r.TecData().Add(std::make_unique<tPartNoTecData>(QStringLiteral("T1"), QStringLiteral("Spannung"),
                                                   QStringLiteral("24 V")));
  // A rebate of 10 from quantity 1 and of 20 from quantity 50: the two steps that ValueNames walks
  // over.
  r.UsedConditions().Add(Condition(1, 10));
  r.UsedConditions().Add(Condition(50, 20));
  // lPrices ends with this function, so the mixer info has to keep prices of its own;
  // CopiesAreDeep reads the amount 1000000 back from it.
  TPartNoPriceTypesLMR lPrices;
  lPrices.CreatePriceType(QStringLiteral("LP2"))->CreatePriceScale(1, Int(1), Amount(1000000));
  r.MixerInfos().Add(
      std::make_unique<tMixerInfoLMR>(QStringLiteral("7QX2 214-1KG40"), lPrices, QString(), 0, pmdtPartNo));
  r.Sales().PriceGroupHeadOffice = Text("HQ1");
  r.Sales().PriceTypes().CreatePriceType(QStringLiteral("CPMS"))->CreatePriceScale(1, Int(1), Amount(500000));
}

// Upper and lower case count as the same, and the blank and dot in front of PARTNOGROUP are passed
// over. A classification name carries the system's number and then the version: 1.5.1 is system 1
// in version 5.1, and 7 and 7.0 are the same version. A system or version that is no number, or
// that has no entry, reads as empty, and so does an unknown name. The conditions are read without
// an order quantity and give the first one's values.
const std::pair<const char*, const char*> kFilledNames[] = {
    {"CANORDER", "1"},
    {"customerpartno", "Kunde-0815"},
    {"PRICEQTY", "10"},
    {"PRICEQTYUNIT", "ST"},
    {"MASTERNODE", "N-4711"},
    {"CUSTOMERSPECIFICID", "CS-9"},
    {" .PARTNOGROUP", "G7"},
    {"CLASSIFICATION.1.5.1", "27-37-10-01"},
    {"CLASSIFICATION.1.7", "27-37-10-02"},
    {"classification.3.7.0", "EC000066"},
    {"CLASSIFICATION.3.5.1", ""},
    {"CLASSIFICATION.0.7", ""},
    {"CLASSIFICATION.X.7", ""},
    {"CLASSIFICATION.1.X", ""},
    {"CONDITIONS.CONDITION1", "10,000"},
    {"CONDITIONS.SCALEQTY", "1"},
    {"SALES.PRICEGROUP", "HQ1"},
    // Names of the master-data record.
    {"MLFB", "7QX2 214-1KG40-0XB0"},
    {"ZDXG_KDSPZ", "CS-9"},
    {"NOSUCHNAME", ""},
};

}  // namespace

TEST(PartNoPMDDataLMR, NewRecordIsCleared) {
  const tPartNoPMDRawDataLMR r(QStringLiteral("7QX2 214-1KG40-0XB0"), pmdtPartNo);
  EXPECT_EQ(r.PType(), pmdtPartNo);
  EXPECT_EQ(r.PartNo.GetCompleteNumber(), "7QX2 214-1KG40-0XB0");
  EXPECT_EQ(r.PartNoType, lmrPartNoUnknown);
  EXPECT_EQ(r.LoadedBy, lbNone);
  EXPECT_FALSE(r.CanOrder);
  EXPECT_FALSE(r.UseMCLogic());
  // A false flag reads as "0" by name and not as an empty text, which the check after Clear has to
  // allow for.
  EXPECT_EQ(r.GetValueFromPMDName(QStringLiteral("CANORDER")), "0");
  // The sales data and their price types are the catalogue's.
  const tPartNoPMDRawData& lBase = r;
  // Going through the base reference makes the casts test the objects that code written for the
  // base class gets.
  EXPECT_NE(dynamic_cast<const tPartNoPMDSalesDataLMR*>(&lBase.Sales()), nullptr);
  EXPECT_NE(dynamic_cast<const TPartNoPriceTypesLMR*>(&lBase.Sales().PriceTypes()), nullptr);
}

TEST(PartNoPMDDataLMR, ValueNames) {
  tPartNoPMDRawDataLMR r(pmdtPartNo);
  Fill(r);
  // ResolveValueName is static and sees no record, so a resolved name holds for records in
  // general; it must give the same text as the name itself, including the empty ones.
  for (const auto& [lName, lValue] : kFilledNames) {
    EXPECT_EQ(r.GetValueFromPMDName(QString::fromUtf8(lName)), QString::fromUtf8(lValue)) << lName;
    // A name resolved once reads the same.
    EXPECT_EQ(r.GetValue(tPartNoPMDRawDataLMR::ResolveValueName(QString::fromUtf8(lName)), 0),
              QString::fromUtf8(lValue))
        << lName;
  }
  // The order quantity selects the used condition.
  const tPMDResolvedName lCondition =
      tPartNoPMDRawDataLMR::ResolveValueName(QStringLiteral("CONDITIONS.CONDITION1"));
  // A scale includes its lower bound: 49 stays in the scale from 1, 50 takes the one from 50, and
  // 1000 keeps that last one. Quantity 0 lies below both scales and falls back to the first.
  for (const auto& [lQty, lRebate] :
       {std::pair{0, "10,000"}, {49, "10,000"}, {50, "20,000"}, {1000, "20,000"}}) {
    EXPECT_EQ(r.GetValueFromPMDName(QStringLiteral("CONDITIONS.CONDITION1"), lQty), lRebate) << lQty;
    EXPECT_EQ(r.GetValue(lCondition, lQty), lRebate) << lQty;
  }
  // The regional price group before the head office's.
  r.Sales().SetPriceGroupRegional(Text("RG2"));
  EXPECT_EQ(r.GetValueFromPMDName(QStringLiteral("SALES.PRICEGROUP")), "RG2");
  // An empty regional group counts as none, so PriceGroup goes back to the head office's HQ1
  // although a value was set.
  r.Sales().SetPriceGroupRegional(Text(""));
  EXPECT_EQ(r.Sales().PriceGroup().vValue, "HQ1");
}

TEST(PartNoPMDDataLMR, CopiesAreDeep) {
  tPartNoPMDRawDataLMR r(pmdtPartNo);
  Fill(r);
  const tPartNoPMDRawDataLMR lCopy(r);
  // The source is emptied before the copy is read, so a container shared between the two would
  // show up as empty here.
  r.Clear();
  EXPECT_EQ(lCopy.PType(), pmdtPartNo);
  for (const auto& [lName, lValue] : kFilledNames)
    EXPECT_EQ(lCopy.GetValueFromPMDName(QString::fromUtf8(lName)), QString::fromUtf8(lValue)) << lName;
  EXPECT_EQ(lCopy.PartNoType, lmrPartNoVariant);
  EXPECT_EQ(lCopy.LoadedBy, lbDatabase);
  EXPECT_TRUE(lCopy.UseMCLogic());
  EXPECT_EQ(lCopy.ImageLinkLarge.vValue, "pic/7qx2-large.png");
  EXPECT_EQ(lCopy.TimeStamp.GetAsInteger(), 20240110);
  EXPECT_DOUBLE_EQ(lCopy.CatVersion.vValue, 3.5);
  EXPECT_EQ(lCopy.ImageSmall().DataString, QByteArray("\x89PNG\0\x01", 6));
  EXPECT_TRUE(lCopy.ImageSmall().LOADED);
  EXPECT_EQ(lCopy.ImageSubtitle().GetAsLangText(QStringLiteral("DE"))->Text().vValue, "Schütz, Ansicht vorn");
  EXPECT_EQ(lCopy.TecData().Count(), 1);
  EXPECT_EQ(lCopy.UsedConditions().Count(), 2);
  ASSERT_EQ(lCopy.MixerInfos().DataCount(), 1);
  EXPECT_EQ(lCopy.MixerInfos()
                .GetMixerInfoLMR(0)
                ->Prices()
                .GetPartNoPriceType("LP2")
                ->GetPriceForScaleNo(1)
                .Price.vValue,
            Currency::FromScaled(1000000));
  EXPECT_EQ(lCopy.Sales().PriceTypes().PriceTypeCount(), 1);

  // From a plain master-data record only the base part comes over.
  tPartNoPMDRawData lPlain(QStringLiteral("7QX2 210"), pmdtOption);
  // The target starts as a full record. Catalogue fields left standing by LoadFromSource would
  // show, as PartNoType has to fall back to lmrPartNoUnknown and the lists to 0.
  tPartNoPMDRawDataLMR lTarget(lCopy);
  EXPECT_TRUE(lTarget.LoadFromSource(lPlain));
  EXPECT_EQ(lTarget.PType(), pmdtOption);
  EXPECT_EQ(lTarget.PartNo.GetCompleteNumber(), "7QX2 210");
  EXPECT_EQ(lTarget.PartNoType, lmrPartNoUnknown);
  EXPECT_EQ(lTarget.MixerInfos().DataCount(), 0);
  EXPECT_EQ(lTarget.ClassificationNumbers().Count(), 0);
}

TEST(PartNoPMDDataLMR, ClearEmptiesWhatTheCatalogueAdds) {
  tPartNoPMDRawDataLMR r(pmdtPartNo);
  Fill(r);
  r.Clear();
  EXPECT_EQ(r.PType(), pmdtNone);
  EXPECT_EQ(r.PartNoType, lmrPartNoUnknown);
  EXPECT_EQ(r.LoadedBy, lbNone);
  EXPECT_FALSE(r.CanOrder);
  EXPECT_FALSE(r.UseMCLogic());
  for (const TAtomarString* lText : {&r.CustPartNo, &r.PartNoGroup, &r.ImageLink, &r.ImageLinkLarge,
                                     &r.PriceQtyUnit, &r.MasterNode, &r.CatID})
    EXPECT_FALSE(lText->vAssigned);
  EXPECT_FALSE(r.TimeStamp.vAssigned);
  EXPECT_FALSE(r.PriceQty.vAssigned);
  EXPECT_FALSE(r.CatVersion.vAssigned);
  EXPECT_TRUE(r.ImageSmall().DataString.isEmpty());
  EXPECT_FALSE(r.ImageSmall().LOADED);
  EXPECT_EQ(r.ImageSubtitle().Count(), 0);
  EXPECT_EQ(r.ClassificationNumbers().Count(), 0);
  EXPECT_EQ(r.MixerInfos().DataCount(), 0);
  EXPECT_EQ(r.UsedConditions().Count(), 0);
  EXPECT_EQ(r.TecData().Count(), 0);
  EXPECT_EQ(r.Sales().PriceTypes().PriceTypeCount(), 0);
  // The names that held texts, numbers and conditions must now be empty; CANORDER is a flag and
  // reads "0".
  for (const auto& [lName, lValue] : kFilledNames) {
    const QString lRead = r.GetValueFromPMDName(QString::fromUtf8(lName));
    EXPECT_TRUE(lRead.isEmpty() || lRead == "0") << lName << ": " << lRead.toStdString();
  }
}

// A rebate needs three things together: a number without an open position, a CPMS price type, and
// a scale in that type. The first case has them all, and the others each fail for want of one;
// without the type there is no scale either.
TEST(PartNoPMDDataLMR, CanHaveRebate) {
  const struct {
    const char* vPartNo;
    bool vWithCPMS;
    // Looked at only when vWithCPMS is true, since a scale is created on its price type.
    bool vScale;
    bool vExpected;
  } kCases[] = {
      {"7QX2 214-1KG40", true, true, true},
      {"7QX2 214-1KG4.", true, true, false},  // open position
      {"7QX2 214-1KG40", false, false, false},
      {"7QX2 214-1KG40", true, false, false},  // no scale: on request
  };
  for (const auto& c : kCases) {
    tPartNoPMDRawDataLMR r(QString::fromUtf8(c.vPartNo), pmdtPartNo);
    if (c.vWithCPMS) {
      TPartNoPriceTypeLMR* lType = r.Sales().PriceTypes().CreatePriceType(QStringLiteral("CPMS"));
      if (c.vScale) lType->CreatePriceScale(1, Int(1), Amount(250000));
    }
    EXPECT_EQ(r.CanHaveRebate(), c.vExpected) << c.vPartNo << " " << c.vWithCPMS << c.vScale;
  }
}

// A net price comes from either of two places: a used condition with a NetPrice, or a price type
// marked IsNetprice. The steps switch the first on and off before the second, so one cannot stand
// in for the other.
TEST(PartNoPMDDataLMR, HasNetprice) {
  tPartNoPMDRawDataLMR r(pmdtPartNo);
  EXPECT_FALSE(r.HasNetprice());
  TLMRConditionData lNet;
  lNet.LOADED = true;
  lNet.PartNo = Text("7QX2210");
  lNet.NetPrice = Amount(420000);
  r.UsedConditions().Add(lNet);
  EXPECT_TRUE(r.HasNetprice());
  // UsedConditions counts from 1, so this replaces the one condition there is; the new one has a
  // rebate only.
  r.UsedConditions().SetData(1, Condition(1, 10));
  EXPECT_FALSE(r.HasNetprice());
  // The mark on the type is enough: the type has no scale and no amount here.
  r.Sales().PriceTypes().CreatePriceType(QStringLiteral("CPMS"))->IsNetprice = true;
  EXPECT_TRUE(r.HasNetprice());
}

// Without a free text the result is assigned but empty, so callers can't tell a missing text by
// vAssigned. Only an FTXT text stored without a language counts: the German one leaves the result
// empty.
TEST(PartNoPMDDataLMR, Freetext) {
  tPartNoPMDRawDataLMR r(pmdtPartNo);
  EXPECT_TRUE(r.Freetext().vAssigned);
  EXPECT_TRUE(r.Freetext().vValue.isEmpty());
  r.Sales().Texts().CreateText(QStringLiteral("FTXT"), QStringLiteral("DE"), QStringLiteral("nur deutsch"),
                               0);
  EXPECT_TRUE(r.Freetext().vAssigned);
  EXPECT_TRUE(r.Freetext().vValue.isEmpty());
  r.Sales().Texts().CreateText(QStringLiteral("FTXT"), QString(), QStringLiteral("Freitext ohne Sprache"), 0);
  EXPECT_EQ(r.Freetext().vValue, "Freitext ohne Sprache");
}

TEST(PartNoPMDClassificationNumbers, VersionsAndCopies) {
  tPartNoPMDClassificationNumbers lNumbers;
  ASSERT_TRUE(lNumbers.AddNumber(pncnUNSPSC, 13.5f, QStringLiteral("39121521")));
  // A second number of the same system and version is accepted and kept, but GetNumber goes on
  // giving the first.
  ASSERT_TRUE(lNumbers.AddNumber(pncnUNSPSC, 13.5f, QStringLiteral("second of the same version")));
  EXPECT_EQ(lNumbers.GetNumber(pncnUNSPSC, 13.5f), "39121521");
  EXPECT_EQ(lNumbers.GetNumber(pncnUNSPSC, 13.0f), "");
  EXPECT_EQ(lNumbers.GetNumber(pncnEClass, 13.5f), "");
  // The name splits at its first dot into system 2 and version 13.5004, and the version is matched
  // with some tolerance: 13.5004 finds 13.5, while 13.0 above does not.
  EXPECT_EQ(lNumbers.GetValueFromPMDName(QStringLiteral("2.13.5004"), 0), "39121521");
  // A comma is no decimal point in a version, so this name finds nothing.
  EXPECT_EQ(lNumbers.GetValueFromPMDName(QStringLiteral("2.13,5"), 0), "");

  // Copies are appended.
  tPartNoPMDClassificationNumbers lCopy;
  lCopy.AddNumber(pncnETIM, 8.0f, QStringLiteral("EC000001"));
  // One number of its own and two from the source make 3, in that order, so position 2 holds the
  // last one copied.
  EXPECT_TRUE(lCopy.LoadFromSource(lNumbers));
  ASSERT_EQ(lCopy.Count(), 3);
  EXPECT_EQ(lCopy.Items(2)->Number(), "second of the same version");
  EXPECT_EQ(lCopy.Items(3), nullptr);
}

TEST(MixerInfosLMR, OwnCopiesOfThePrices) {
  TPartNoPriceTypesLMR lPrices;
  lPrices.CreatePriceType(QStringLiteral("LP2"))->CreatePriceScale(1, Int(1), Amount(10000));
  tMixerInfosLMR lInfos;
  EXPECT_FALSE(lInfos.Add(nullptr));
  ASSERT_TRUE(lInfos.Add(std::make_unique<tMixerInfoLMR>(QStringLiteral("7QX2 214"), lPrices,
                                                         QStringLiteral("A01"), 12, pmdtOption)));
  // Cleared after the info was made, to show that the info took a copy of the prices and no
  // reference to them.
  lPrices.ClearTypes();
  const tMixerInfoLMR* lInfo = lInfos.GetMixerInfoLMR(0);
  ASSERT_NE(lInfo, nullptr);
  EXPECT_EQ(lInfo->KEY, "7QX2 214");
  EXPECT_EQ(lInfo->OptionValue, "A01");
  EXPECT_EQ(lInfo->OptionPosition, 12);
  EXPECT_EQ(lInfo->PType, pmdtOption);
  EXPECT_TRUE(lInfo->Prices().PriceTypeExists(QStringLiteral("LP2")));
  EXPECT_EQ(lInfos.GetMixerInfoLMR(1), nullptr);
  EXPECT_EQ(lInfos.GetMixerInfoLMR(-1), nullptr);

  tMixerInfosLMR lCopy;
  // This entry has to be gone afterwards: LoadFromSource replaces the mixer infos, where the
  // classification numbers above are appended.
  lCopy.Add(std::make_unique<tMixerInfoLMR>(QStringLiteral("old"), lPrices, QString(), 0, pmdtPartNo));
  EXPECT_TRUE(lCopy.LoadFromSource(lInfos));
  ASSERT_EQ(lCopy.DataCount(), 1);
  // Emptying the source's prices must not reach the copy, which has to own its prices down to the
  // price types.
  lInfos.GetMixerInfoLMR(0)->Prices().ClearTypes();
  EXPECT_TRUE(lCopy.GetMixerInfoLMR(0)->Prices().PriceTypeExists(QStringLiteral("LP2")));
}

// A notation can be reached by its key, its place from 1 to 7 or its metal type, and all three
// lead to the same entry: copper set as "CU" is found at place 3 and under rmtCU.
TEST(MetalDataLMR, Notations) {
  TMetalDataLMR lData;
  EXPECT_EQ(TMetalDataLMR::NotationCount(), 7);
  TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  lCopper.Price = Currency::FromScaled(8123400);
  // Empty notations, and those made from plain metal data, have this flag set; only false can
  // prove that it is stored and copied.
  lCopper.ManualSet = false;
  lData.SetMetalNotationByString(QStringLiteral("CU"), lCopper);
  EXPECT_EQ(lData.GetMetalNotationByIndex(3).Price, lCopper.Price);
  EXPECT_EQ(lData.GetMetalNotationByType(rmtCU).Price, lCopper.Price);
  // Keys are exact; places outside the seven metals are empty and ignored.
  for (const TMetalNotation& lEmpty :
       {lData.GetMetalNotationByString(QStringLiteral("cu")),
        lData.GetMetalNotationByString(QStringLiteral("FE")), lData.GetMetalNotationByIndex(0),
        lData.GetMetalNotationByIndex(8), lData.GetMetalNotationByType(rmtNone)}) {
    EXPECT_EQ(lEmpty.MetalType, rmtNone);
    EXPECT_TRUE(lEmpty.ManualSet);
    EXPECT_EQ(lEmpty.Price, Currency());
  }
  lData.SetMetalNotationByIndex(8, lCopper);
  lData.SetMetalNotationByString(QStringLiteral("fe"), lCopper);
  lData.SetMetalNotationByType(rmtNone, lCopper);
  // Place 3 holds the copper set above; the other six must still be empty after the three ignored
  // calls.
  for (int n = 1; n <= 7; ++n) {
    if (n == 3) continue;
    EXPECT_EQ(lData.GetMetalNotationByIndex(n).MetalType, rmtNone) << n;
  }

  // A copy of a catalogue metal data keeps the notations.
  TMetalDataLMR lCopy;
  EXPECT_TRUE(lCopy.LoadFromSource(lData));
  EXPECT_EQ(lCopy.GetMetalNotationByType(rmtCU).Price, lCopper.Price);
  EXPECT_FALSE(lCopy.GetMetalNotationByType(rmtCU).ManualSet);

  // From plain metal data: each notation made from its metal alone.
  TMetalData lPlain;
  // The target still holds the copper price from the copy before. It has to drop to zero, because
  // plain metal data brings no notations.
  EXPECT_TRUE(lCopy.LoadFromSource(lPlain));
  // The places follow the values of TMetalType, so place n has type n and the key at n - 1: place
  // 3 is "CU".
  const char* const kKeys[] = {"AG", "AL", "CU", "PB", "AU", "DY", "ND"};
  for (int n = 1; n <= 7; ++n) {
    const TMetalNotation lNotation = lCopy.GetMetalNotationByIndex(n);
    EXPECT_EQ(lNotation.MetalType, TMetalType(n));
    EXPECT_EQ(lNotation.MetalString, kKeys[n - 1]);
    EXPECT_EQ(lNotation.Price, Currency());
    EXPECT_TRUE(lNotation.ManualSet);
  }

  lCopy.Clear();
  EXPECT_EQ(lCopy.GetMetalNotationByIndex(1).MetalType, rmtNone);
}
