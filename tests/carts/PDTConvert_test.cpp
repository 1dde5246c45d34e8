/*
 * Checks how article and cart data are written as XML and read back. Most tests build a value,
 * write it with the converter into the fixture's document, read the element again and compare,
 * while others parse literal XML to pin down how missing, older or unreadable fields are taken. A
 * second concern is what must not reach the file: hidden prices and conditions, unassigned scales
 * and incomplete technical data. Written nodes are handles into the document, so it must live as
 * long as they are used.
 */
#include "carts/PDTConvert.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <sstream>

#include "CartTestSupport.h"
#include "foundation/values/ValueConversion.h"

using namespace carttest;

namespace {

// Raw format prints the node without indentation or line breaks, so the result can be compared
// with a one-line literal.
std::string Text(pugi::xml_node pNode) {
  std::ostringstream lOut;
  pNode.print(lOut, "", pugi::format_raw);
  return lOut.str();
}

pugi::xml_node Parse(pugi::xml_document& pDoc, const char* pXml) {
  // An ASSERT macro cannot be used in a function that returns a value, so a parse error is
  // reported and the test goes on with whatever node there is. Loading also discards what pDoc
  // held before, which makes nodes taken from it earlier invalid. The returned node is valid only
  // as long as pDoc.
  EXPECT_TRUE(pDoc.load_string(pXml)) << pXml;
  return pDoc.first_child();
}

// GoogleTest creates a new fixture object for every test, so vDoc starts empty each time. Within
// one test, everything written ends up in the same document.
class PDTConvertTest : public ::testing::Test {
 protected:
  TPDTLMRConvert vConvert;
  pugi::xml_document vDoc;
};

TEST_F(PDTConvertTest, OrderNumbers) {
  const tPartNoRec lPlain = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"), QStringLiteral("T1"));
  pugi::xml_node lNode = vConvert.PartNoRecToXML(vDoc, lPlain, QStringLiteral("partno"));
  // Compares the whole text, so a change in attribute names, their order or the nesting fails
  // here. The number has no options, and the element shows no sign of any.
  EXPECT_EQ(Text(lNode),
            R"(<entry type="partno" name="partno" normbyte="T1"><value>7QX2 214-1KG40-0XB0</value></entry>)");
  const tPartNoRec lBack = vConvert.XMLToPartNoRec(lNode, QStringLiteral("partno"));
  EXPECT_EQ(lBack.GetCompleteNumber(), lPlain.GetCompleteNumber());
  EXPECT_EQ(lBack.Options(), QString());
  const tPartNoRec lOptions =
      tPartNoRec::Create(QStringLiteral("7QX7 300-0CL00-Z"), QStringLiteral("A01+C12"), QStringLiteral("F2"));
  // Options and norm byte are checked separately, because they are stored apart from the number
  // itself and could get lost without the number changing.
  const tPartNoRec lOptionsBack = vConvert.XMLToPartNoRec(
      vConvert.PartNoRecToXML(vDoc, lOptions, QStringLiteral("p")), QStringLiteral("p"));
  EXPECT_EQ(lOptionsBack.Options(), QStringLiteral("A01+C12"));
  EXPECT_EQ(lOptionsBack.NormByte(), QStringLiteral("F2"));
}

// Each reader gets an element written under one name and is asked for another. What "empty" means
// depends on the type: weight, price types and technical data come back as an object without
// content, a condition as not LOADED, a notation as rmtNone, and a raw material entry as null.
// Callers have to check accordingly.
TEST_F(PDTConvertTest, AnElementOfAnotherNameOrKindReadsAsEmpty) {
  const QString kOther = QStringLiteral("other");
  TWeight lWeight;
  lWeight.LoadFromSource(TAtomarFloat::Create(1.5), TAtomarString::Create("KG"));
  EXPECT_FALSE(
      vConvert.XMLToPartNoWeight(vConvert.PartNoWeightToXML(vDoc, lWeight, QStringLiteral("w")), kOther)
          ->Assigned());
  EXPECT_TRUE(vConvert
                  .XMLToPartNoRec(vConvert.PartNoRecToXML(vDoc, tPartNoRec::Create(QStringLiteral("X")),
                                                          QStringLiteral("p")),
                                  kOther)
                  .Value()
                  .isEmpty());
  TPartNoPriceTypesLMR lTypes;
  AddPriceType(lTypes, "LP2", 1, {{1, "1.00"}});
  const pugi::xml_node lTypesNode = vConvert.PartNoPriceTypesToXML(vDoc, lTypes, QStringLiteral("prices"));
  EXPECT_EQ(vConvert.XMLToPartNoPriceTypes(lTypesNode, kOther)->PriceTypeCount(), 0);
  // The name matches this time, but the element holds a set of price types and not a single one.
  // The kind alone is enough to refuse it, and the answer is null, not an empty price type.
  EXPECT_EQ(vConvert.XMLToPartNoPriceType(lTypesNode, QStringLiteral("prices")), nullptr);
  TLMRConditionData lCondition;
  lCondition.CustomerNumber = TAtomarString::Create("4711");
  EXPECT_FALSE(vConvert
                   .XMLToLMRConditionData(
                       vConvert.LMRConditionDataToXML(vDoc, lCondition, QStringLiteral("c")), kOther)
                   .LOADED);
  EXPECT_FALSE(vConvert.XMLToRawMatEntry(
      vConvert.RawMatEntryToXML(vDoc, tRawMatEntry(QStringLiteral("CU")), QStringLiteral("r")), kOther));
  EXPECT_EQ(vConvert
                .XMLToMetalNotation(
                    vConvert.MetalNotationToXML(vDoc, TMetalNotation::Create(rmtCU, QStringLiteral("CU")),
                                                QStringLiteral("n")),
                    kOther)
                .MetalType,
            rmtNone);
  EXPECT_EQ(vConvert
                .XMLToTecDataList(vConvert.TecDataListToXML(vDoc, tPartNoTecDataList(), QStringLiteral("t")),
                                  kOther)
                ->Count(),
            0);
}

TEST_F(PDTConvertTest, WeightOnRequest) {
  TWeight lWeight;
  lWeight.SetOnRequest(TAtomarBoolean::Create(true));
  pugi::xml_node lNode = vConvert.PartNoWeightToXML(vDoc, lWeight, QStringLiteral("weight"));
  // The file writes true as -1, not as 1 or "true".
  EXPECT_STREQ(lNode.attribute("onrequest").value(), "-1");
  const std::unique_ptr<TWeight> lBack = vConvert.XMLToPartNoWeight(lNode, QStringLiteral("weight"));
  EXPECT_TRUE(lBack->OnRequest().vValue);
  // The value has to stay unassigned. Otherwise a weight on request would turn into a weight of
  // zero.
  EXPECT_FALSE(lBack->Value().vAssigned);
}

TEST_F(PDTConvertTest, PriceTypesKeepEveryFieldAndLeaveHiddenOnesOut) {
  TPartNoPriceTypesLMR lTypes;
  lTypes.vSalesOrg = TAtomarString::Create("DE01");
  // Three scales that must survive: two with an amount and one on request from 50 pieces.
  TPartNoPriceTypeLMR* lList = AddPriceType(lTypes, "LP2", 100, {{1, "25.00"}, {10, "20.00"}, {50, "R"}});
  lList->DateFrom = TAtomarDateTime::Create(Day(2024, 1, 1));
  lList->DateTo = TAtomarDateTime::Create(Day(2024, 12, 31));
  lList->OrgIDSupplier = TAtomarString::Create("ORG1");
  lList->CreatePriceScale(4, TAtomarInteger(), TAtomarCurrency());  // unassigned: not written
  TPartNoPriceTypeLMR* lNet = AddPriceType(lTypes, "CPMS", 1, {{1, "0.5000"}}, false, true);
  lNet->IsCalculated = true;
  // The hidden price type has a tag and an amount found nowhere else in this test, so the text
  // search below cannot hit another price type by accident.
  AddPriceType(lTypes, "LP3", 1, {{1, "99.00"}}, true);
  pugi::xml_node lNode = vConvert.PartNoPriceTypesToXML(vDoc, lTypes, QStringLiteral("prices"));
  const std::string lText = Text(lNode);
  // Searches the written text and not the object read back, because a hidden price must not be in
  // the file at all.
  EXPECT_EQ(lText.find("LP3"), std::string::npos);
  EXPECT_EQ(lText.find("99.0000"), std::string::npos);

  const std::unique_ptr<tPartNoPriceTypes> lBack =
      vConvert.XMLToPartNoPriceTypes(lNode, QStringLiteral("prices"));
  // The reader returns a pointer to the base set. The cast proves that the catalogue's own kind
  // was created, and only that kind gives access to vSalesOrg here. The test has to stop if it
  // fails, since the pointer is used right after.
  auto* lSet = dynamic_cast<TPartNoPriceTypesLMR*>(lBack.get());
  ASSERT_TRUE(lSet);
  EXPECT_EQ(lSet->vSalesOrg.vValue, QStringLiteral("DE01"));
  // Three price types were added; the hidden LP3 is the one missing.
  EXPECT_EQ(lSet->PriceTypeCount(), 2);
  const TPartNoPriceTypeLMR* lListBack = lSet->GetPartNoPriceType(QStringLiteral("LP2"));
  ASSERT_TRUE(lListBack);
  EXPECT_EQ(lListBack->PCur.vValue, QStringLiteral("EUR"));
  EXPECT_EQ(lListBack->PriceQty.vValue, 100);
  EXPECT_EQ(lListBack->QtyUnit.vValue, QStringLiteral("ST"));
  // GetAsInteger gives a date as year, month and day in one number, so 1 January 2024 is 20240101.
  EXPECT_EQ(lListBack->DateFrom.GetAsInteger(), 20240101);
  EXPECT_EQ(lListBack->DateTo.GetAsInteger(), 20241231);
  EXPECT_EQ(lListBack->OrgIDSupplier.vValue, QStringLiteral("ORG1"));
  EXPECT_FALSE(lListBack->IsCalculated);
  EXPECT_FALSE(lListBack->IsNetprice);
  // Four scales were created, but the one without quantity and amount was not written. ASSERT
  // guards the access by scale number that follows.
  ASSERT_EQ(lListBack->PriceScaleCount(), 3);
  EXPECT_EQ(lListBack->GetPriceForScaleNo(2).Scale.vValue, 10);
  // 20.00 in ten-thousandths is 200000.
  EXPECT_EQ(lListBack->GetPriceForScaleNo(2).Price.vValue, Currency::FromScaled(200000));
  EXPECT_TRUE(lListBack->GetPriceForScaleNo(3).Price.vOnRequest);
  const TPartNoPriceTypeLMR* lNetBack = lSet->GetPartNoPriceType(QStringLiteral("CPMS"));
  ASSERT_TRUE(lNetBack);
  // LP2 above has both flags false and CPMS both true, so a reader that fell back to a fixed value
  // for either flag would fail on one of the two.
  EXPECT_TRUE(lNetBack->IsCalculated);
  EXPECT_TRUE(lNetBack->IsNetprice);
  EXPECT_FALSE(lNetBack->IsHidden);

  // The base converter writes no net-price flag, and the catalogue one
  // writes nothing for a price type that is not the catalogue's.
  const TPDTConvert lBase;
  EXPECT_EQ(Text(lBase.PartNoPriceTypeToXML(vDoc, *lNet, QStringLiteral("p"))).find("isnetprice"),
            std::string::npos);
  const tPartNoPriceType lPlainType(QStringLiteral("LP2"));
  // The converter returns an empty node handle, which pugixml converts to false.
  EXPECT_FALSE(vConvert.PartNoPriceTypeToXML(vDoc, lPlainType, QStringLiteral("p")));
}

TEST_F(PDTConvertTest, APriceTypeWithoutTagIsLeftOut) {
  // The first entry has a currency but no tag, the second has a tag and nothing else. So the tag
  // decides whether a price type is kept, and the other fields may be missing.
  pugi::xml_node lNode = Parse(vDoc, R"(<entry name="prices" type="pricetypes"><list>
      <entry name="pricetype" type="pricetype"><entry type="string" name="currency">EUR</entry></entry>
      <entry name="pricetype" type="pricetype"><entry type="string" name="pricetype">CP</entry></entry>
    </list></entry>)");
  const std::unique_ptr<tPartNoPriceTypes> lTypes =
      vConvert.XMLToPartNoPriceTypes(lNode, QStringLiteral("prices"));
  // The test must stop on a wrong count, since the next check takes the first element. Price types
  // are numbered from 0, unlike price scales, which are numbered from 1.
  ASSERT_EQ(lTypes->PriceTypeCount(), 1);
  // Without "iscalculated" a type counts as calculated.
  EXPECT_TRUE(lTypes->GetPartNoPriceTypeNr(0)->IsCalculated);
}

TEST_F(PDTConvertTest, Conditions) {
  struct tCase {
    const char* vLabel;
    const char* vXml;
    bool vLoaded;
    bool vManual;
    const char* vCustomerPriceGroup;
  };
  // The rows vary two things: how ismanual is written, and under which name the customer price
  // group is stored. In the row with both names the older one comes first, so the result cannot be
  // explained by taking the first match.
  const tCase kCases[] = {
      {"written by this system",
       R"(<entry name="c" type="condition" ismanual="-1"><entry type="string" name="customerpricegroup">A</entry></entry>)",
       true, true, "A"},
      {"older name",
       R"(<entry name="c" type="condition" ismanual="0"><entry type="string" name="customergroup">B</entry></entry>)",
       true, false, "B"},
      {"both, the new one wins",
       R"(<entry name="c" type="condition" ismanual="0"><entry type="string" name="customergroup">B</entry><entry type="string" name="customerpricegroup">A</entry></entry>)",
       true, false, "A"},
      {"True as text", R"(<entry name="c" type="condition" ismanual="True"/>)", true, true, ""},
      {"no ismanual",
       R"(<entry name="c" type="condition"><entry type="string" name="customerpricegroup">A</entry></entry>)",
       false, false, ""},
      {"ismanual no Boolean", R"(<entry name="c" type="condition" ismanual="ja"/>)", false, false, ""},
  };
  for (const tCase& c : kCases) {
    // A document of its own per row, so no row sees nodes of the one before.
    pugi::xml_document lDoc;
    const TLMRConditionData lData = vConvert.XMLToLMRConditionData(Parse(lDoc, c.vXml), QStringLiteral("c"));
    // LOADED hangs on a readable ismanual. The values -1, 0 and True count, while a missing
    // attribute or "ja" leaves the whole condition empty, even the price group "A" that the
    // element does contain.
    EXPECT_EQ(lData.LOADED, c.vLoaded) << c.vLabel;
    EXPECT_EQ(lData.MANUAL, c.vManual) << c.vLabel;
    // Qt treats a null and an empty string as equal, so "" in the table also fits a price group
    // that was never set.
    EXPECT_EQ(lData.CustomerPriceGroup.vValue, QString::fromLatin1(c.vCustomerPriceGroup)) << c.vLabel;
  }
}

TEST_F(PDTConvertTest, ConditionScalesRoundTripWithoutHiddenOnes) {
  TLMRConditionDataScales lScales;
  TLMRConditionData lFirst;
  lFirst.LOADED = true;
  lFirst.CustomerNumber = TAtomarString::Create("4711");
  lFirst.ScaleQty = TAtomarInteger::Create(1);
  lFirst.Condition1 = TAtomarFloat::Create(12.5);
  lFirst.CurrencyISO = TAtomarString::Create("EUR");
  lScales.Add(lFirst);
  // A copy of the visible condition that differs only in the hidden flag, the quantity and the
  // hidden rebate. Its quantity of 10 is the mark searched for below.
  TLMRConditionData lHidden = lFirst;
  lHidden.IsHidden = true;
  lHidden.ScaleQty = TAtomarInteger::Create(10);
  lHidden.HiddenRebate = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  lScales.Add(lHidden);
  pugi::xml_node lNode = vConvert.LMRConditionDataScalesToXML(vDoc, lScales, QStringLiteral("conditionlist"));
  // With the quotes the search matches only a complete attribute value, not the digits 10 inside a
  // longer number.
  EXPECT_EQ(Text(lNode).find("\"10\""), std::string::npos);
  const TLMRConditionDataScales lBack =
      vConvert.XMLToLMRConditionDataScales(lNode, QStringLiteral("conditionlist"));
  // Two conditions went in and one comes back. Data is numbered from 1, so Data(1) is the visible
  // one.
  ASSERT_EQ(lBack.Count(), 1);
  EXPECT_TRUE(lBack.Data(1).LOADED);
  EXPECT_FALSE(lBack.Data(1).IsHidden);
  EXPECT_EQ(lBack.Data(1).CustomerNumber.vValue, QStringLiteral("4711"));
  EXPECT_DOUBLE_EQ(lBack.Data(1).Condition1.vValue, 12.5);
  // A cleared condition's net price is on request, and stays so.
  EXPECT_TRUE(lBack.Data(1).NetPrice.vOnRequest);
  TLMRConditionData lManualHidden;
  lManualHidden.MANUAL = true;
  lManualHidden.IsHidden = true;
  // Being manual does not override being hidden: the converter writes nothing and returns an empty
  // node.
  EXPECT_FALSE(vConvert.LMRConditionDataToXML(vDoc, lManualHidden, QStringLiteral("m")));
}

TEST_F(PDTConvertTest, TechnicalDataWithoutValueIsDropped) {
  tPartNoTecDataList lList;
  lList.Add(std::make_unique<tPartNoTecData>(QStringLiteral("01_002000"), QStringLiteral("Pole"),
                                             QStringLiteral("3")));
  // This entry lacks the value, and the next one has a value but an empty first argument. Neither
  // comes back, so an entry needs both to survive.
  lList.Add(
      std::make_unique<tPartNoTecData>(QStringLiteral("01_002000"), QStringLiteral("Farbe"), QString()));
  lList.Add(std::make_unique<tPartNoTecData>(QString(), QStringLiteral("Spannung"), QStringLiteral("24 V")));
  // Only the result of writing and reading together is checked, so the test does not tell which of
  // the two steps drops an entry.
  const std::unique_ptr<tPartNoTecDataList> lBack = vConvert.XMLToTecDataList(
      vConvert.TecDataListToXML(vDoc, lList, QStringLiteral("t")), QStringLiteral("t"));
  ASSERT_EQ(lBack->Count(), 1);
  EXPECT_EQ(lBack->Items(0)->Title(), QStringLiteral("Pole"));
}

TEST_F(PDTConvertTest, EmptyMetalDataHaveNoListAndNoNotations) {
  TMetalDataLMR lEmpty;
  lEmpty.Clear();
  pugi::xml_node lNode = vConvert.MetalDataToXML(vDoc, lEmpty, QStringLiteral("metaldata"));
  // Empty metal data leave out the child elements altogether instead of writing empty ones, and
  // the reader has to cope with their absence.
  EXPECT_FALSE(lNode.child("list"));
  EXPECT_FALSE(lNode.child("notations"));
  const std::unique_ptr<TMetalDataLMR> lBack = vConvert.XMLToMetalData(lNode, QStringLiteral("metaldata"));
  // Even without content the slots exist and can be asked for. Items are numbered from 0,
  // notations from 1 up to and including NotationCount, hence the different loop bounds.
  for (int i = 0; i < TMetalData::Count(); ++i) EXPECT_FALSE(lBack->Items(i)->Assigned());
  for (int i = 1; i <= TMetalDataLMR::NotationCount(); ++i)
    EXPECT_EQ(lBack->GetMetalNotationByIndex(i).MetalType, rmtNone);
}

TEST_F(PDTConvertTest, MetalDataWithWeightPercentAndNotation) {
  const auto lRec = MetalRecord();
  TMetalDataLMR lData;
  lData.Clear();
  // Takes over the copper and silver entries of the record. The notation is not part of the record
  // and is added separately below.
  lData.LoadFromSource(lRec->Logistics().MetalData());
  TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  lCopper.PriceBaseInGrams = 100000;
  // 8125000 ten-thousandths are 812.50, quoted for 100000 grams, that is 100 kg.
  lCopper.Price = Currency::FromScaled(8125000);
  lCopper.ManualSet = false;
  lCopper.TimeStamp = Day(2024, 1, 15);
  lData.SetMetalNotationByType(rmtCU, lCopper);
  pugi::xml_node lNode = vConvert.MetalDataToXML(vDoc, lData, QStringLiteral("metaldata"));
  // German number formats do not reach the file.
  const pugi::xml_node lNotation = lNode.child("notations").find_child_by_attribute("text", "CU");
  // The price appears with a dot and two decimals, where a German format would give "812,50".
  EXPECT_STREQ(lNotation.text().get(), "812.50");
  EXPECT_STREQ(lNotation.attribute("validat").value(), "20240115");
  // A notation not set by hand has no attribute at all, and its absence must read back as false,
  // as checked further down.
  EXPECT_FALSE(lNotation.attribute("manualset"));

  const std::unique_ptr<TMetalDataLMR> lBack = vConvert.XMLToMetalData(lNode, QStringLiteral("metaldata"));
  EXPECT_EQ(lBack->FlagRawMatAbs.vValue, QStringLiteral("A"));
  EXPECT_EQ(lBack->MetalFactor.vValue, QStringLiteral("1.00"));
  const tRawMatEntry* lCu = lBack->GetRawMatEntryFromKey(QStringLiteral("CU"));
  // Compares the text form of the whole entry with that of the source, before the weight is
  // checked as a number.
  EXPECT_EQ(lCu->GetAsText(), lData.GetRawMatEntryFromKey(QStringLiteral("CU"))->GetAsText());
  EXPECT_DOUBLE_EQ(lCu->Weight().Value().vValue, 0.12);
  const tRawMatEntry* lAg = lBack->GetRawMatEntryFromKey(QStringLiteral("AG"));
  EXPECT_EQ(lAg->GetPercentData(1)->PercentKey.vValue, 12);
  EXPECT_DOUBLE_EQ(lAg->GetPercentData(1)->Percent.vValue, 2.5);
  // The threshold was given as "50.00", which is 500000 in ten-thousandths.
  EXPECT_EQ(lAg->GetPercentData(1)->BaseTreshold.vValue, Currency::FromScaled(500000));
  const TMetalNotation lCopperBack = lBack->GetMetalNotationByType(rmtCU);
  EXPECT_EQ(lCopperBack.Price, lCopper.Price);
  EXPECT_EQ(lCopperBack.PriceBaseInGrams, 100000);
  EXPECT_FALSE(lCopperBack.ManualSet);
  EXPECT_EQ(lCopperBack.TimeStamp, lCopper.TimeStamp);
}

}  // namespace
