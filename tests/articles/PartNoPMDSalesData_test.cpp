/*
 * Checks the sales data of an article: its fields, milestones, texts, customer styles and price
 * types, and how a value name finds its way to the right part. Most tests start from Fill, which
 * puts a value into each area, and then read it back by name, clear it or copy it. The setters for
 * key and sales organisation also reach the price types, so the tests use them and not a direct
 * assignment. The last tests use texts, styles and EAN lists on their own, where the rules for
 * case and for replacing entries differ from one list to the next.
 */
#include "articles/PartNoPMDSalesData.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include "articles/PMDValue.h"
#include "articles/PartNoPMDPriceControllerLMR.h"

namespace {

TAtomarString Text(const char* pText) { return TAtomarString::Create(QString::fromUtf8(pText)); }
TAtomarDateTime Day(qint32 pDay) { return TAtomarDateTime::Create(pDay); }

// Both calls name LP1, so they build one type with the scales 1 and 10. The first amount has a
// decimal comma and no separator is passed, which goes with the German formats that SetUp
// installs.
void AddListPrice(tPartNoPriceTypes& pTypes) {
  pTypes.CreatePriceData(QStringLiteral("LP1"), Text("EUR"), TAtomarInteger::Create(qint32(1)), Text("ST"),
                         Day(20240101), Day(20991231), Text(""), false, TAtomarInteger::Create(qint32(1)),
                         TAtomarCurrency::Create("1234,56"));
  pTypes.CreatePriceData(QStringLiteral("LP1"), Text("EUR"), TAtomarInteger::Create(qint32(1)), Text("ST"),
                         Day(20240101), Day(20991231), Text(""), false, TAtomarInteger::Create(qint32(10)),
                         TAtomarCurrency::Create("1000"));
}

// A catalogue-like sales data: it hands its own price types to the base.
class tCatalogueSalesData : public tPartNoPMDSalesData {
 public:
  // The base takes ownership of the set and works with it as its price types, so prices loaded
  // later become catalogue types.
  tCatalogueSalesData() : tPartNoPMDSalesData(std::make_unique<TPartNoPriceTypesLMR>()) {}
};

class SalesDataTest : public ::testing::Test {
 protected:
  // Runs before each test, so expected texts such as "1.234,56" don't depend on the machine's
  // locale.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }

  // A sales data with a value in every part.
  static void Fill(tPartNoPMDSalesData& s) {
    s.SetKey(Text("7QX2 214-1KG40-0XB0"));
    s.SetSalesOrg(Text("RGDE"));
    s.SetPriceGroupRegional(Text("R7"));
    s.LOADED = true;
    s.DistributionChannel = Text("10");
    s.SalesFAGR = Text("F123");
    // Codes are indexed from 0, so ZDXG_LKZ01 reads this entry. ZDXG_LKZ02 answers an empty text
    // even though the next entry is filled, so that one has to be checked through the member.
    s.ListCodes[0] = Text("L1");
    s.ListCodes[1] = Text("L2");
    s.DateOrderBlocking = Day(20250301);
    // This flag reads as "1" by name, while ReverseCharge brings its own true text and reads as
    // "X".
    s.FlagCashDiscountPossible = TAtomarBoolean::Create(true);
    s.ReverseCharge.SetValue(true);
    s.RegGrossWeight().LoadFromSource(TAtomarFloat::Create(1.5), Text("KG"));
    // The actual milestone is an object apart from the list. Its date is read through VMSTD and
    // the list's dates through names such as ZDXG_M55PA.
    s.ActualMilestone().Date = Day(20240401);
    s.Milestones().GetMilestoneFromName(QStringLiteral("M55PA"))->Date = Day(20200102);
    s.Milestones().GetMilestoneFromName(QStringLiteral("M55PA"))->DataQuality = Text("Q3");
    // Index 4 is the fifth and last entry and answers to ZDXG_DIV05.
    s.MiscRegionalInfos().Items(4)->Info = Text("Info 5");
    s.Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"), QStringLiteral("Schütz 3-polig"),
                         DateToDateTime(QDate(2023, 5, 17)));
    s.CustomerStyles().SetStyle(QStringLiteral("K100"), QStringLiteral("Stil A"));
    s.CustomerStyles().SetStyle(QStringLiteral("K200"), QStringLiteral("Stil B"));
    AddListPrice(s.PriceTypes());
  }
};

}  // namespace

// ---- milestones -------------------------------------------------------------------------

TEST_F(SalesDataTest, MilestoneTable) {
  const struct {
    const char* vKey;
    // Tag indexes count from 1 in table order, unlike Items(), which counts from 0. An unknown or
    // empty key gives -1.
    int vTagIndex;
    const char* vName;
    // The priority doesn't follow the table order: M100AK is last in the table and has priority 1,
    // while M80LF is third and has 7. An unknown key gets 99, a number outside the range 1 to 7.
    int vPrio;
  } lCases[] = {
      {"M55PA", 1, "P.M250", 5}, {"M65VF", 2, "Q.P.M280", 6}, {"M80LF", 3, "P.M300", 7},
      {"M90AE", 4, "P.M400", 4}, {"M91TS", 5, "P.M410", 3},   {"M99MH", 6, "P.M490", 2},
      {"M100AK", 7, "P.M500", 1}, {"M70XX", -1, "", 99},      {"", -1, "", 99},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vKey);
    const QString lKey = QString::fromLatin1(c.vKey);
    EXPECT_EQ(tPartNoMilestone::GetTagIndex(lKey), c.vTagIndex);
    EXPECT_EQ(tPartNoMilestone::GetNameFromKey(lKey), QString::fromLatin1(c.vName));
    EXPECT_EQ(tPartNoMilestone::GetPrio(lKey), c.vPrio);
    EXPECT_EQ(tPartNoMilestone(lKey).GetPrio(), c.vPrio);
  }
  // M100AK has one digit more than the other keys, so the tag can't be cut at a fixed position
  // from the start.
  EXPECT_EQ(tPartNoMilestone::GetTagFromKey(QStringLiteral("M100AK")), QStringLiteral("AK"));
}

TEST_F(SalesDataTest, NewSalesDataHoldsItsFixedEntries) {
  tPartNoPMDSalesData lSales;
  QStringList lKeys;
  // The list is filled on construction and Count() is static, so each index below it gives an
  // entry. An index at or past it gives null.
  for (int n = 0; n < tPartNoMilestones::Count(); ++n) lKeys << lSales.Milestones().Items(n)->Key();
  EXPECT_EQ(lKeys.join(QLatin1Char(',')), QStringLiteral("M55PA,M65VF,M80LF,M90AE,M91TS,M99MH,M100AK"));
  EXPECT_EQ(lSales.Milestones().Items(7), nullptr);
  EXPECT_EQ(tPartNoInfosWithDates::Count(), 5);
  EXPECT_NE(lSales.MiscRegionalInfos().Items(4), nullptr);
  EXPECT_EQ(lSales.MiscRegionalInfos().Items(5), nullptr);
  EXPECT_EQ(lSales.ActualMilestone().Key(), QStringLiteral("M80LF"));
  // The name gives the tag of the actual milestone, "LF" out of M80LF, even on a new object with
  // no date set.
  EXPECT_EQ(lSales.GetValueFromPMDName(QStringLiteral("VMSTA")), QStringLiteral("LF"));
  EXPECT_FALSE(lSales.ReverseCharge.vAssigned);
  // The true text is set from the start although no value is assigned, so a later SetValue(true)
  // reads as "X".
  EXPECT_EQ(lSales.ReverseCharge.vTrueText, QStringLiteral("X"));
  // Milestone keys are case-sensitive here, unlike value names and price type keys.
  EXPECT_EQ(lSales.Milestones().IndexFromKey(QStringLiteral("m55pa")), -1);

  tCatalogueSalesData lCatalogue;
  // The cast shows that the set handed to the constructor is the one in use and was not replaced
  // by a plain set.
  EXPECT_NE(dynamic_cast<TPartNoPriceTypesLMR*>(&lCatalogue.PriceTypes()), nullptr);
}

TEST_F(SalesDataTest, ValueNames) {
  tPartNoPMDSalesData lSales;
  Fill(lSales);
  const struct {
    // Case and a leading dot are ignored, as ".vtweg" shows. The prefixes TEXT and KOND pass the
    // rest of the name to the texts and the price types; a text name goes on with key, language
    // and field.
    const char* vName;
    // The quantity matters for prices: 12 selects scale 10, and 1000 × 12 gives 12.000,00.
    qint32 vQty;
    // The weight is 1.5 KG, so the plain name gives 1,500 and the suffix G converts to grams,
    // 1.500,000. What isn't set depends on its kind: dates and weights read as "0", texts as an
    // empty text. An index past the last entry, such as ZDXG_DIV06, is also empty.
    const char* vValue;
  } lCases[] = {
      {"VKORG", 0, "RGDE"},
      {".vtweg", 0, "10"},
      {"ZDXG_VFGRP", 0, "F123"},
      {"ZDXG_LKZ01", 0, "L1"},
      {"ZDXG_LKZ02", 0, ""},
      {"ZDXG_PRGRP_RG", 0, "R7"},
      {"ZDXG_BSPER", 0, "20250301"},
      {"ZDXG_BWARN", 0, "0"},
      {"SKTOF", 0, "1"},
      {"ZDXG_REVCHAR", 0, "X"},
      {"ZDXG_RGGEW", 0, "1,500"},
      {"ZDXG_RGGEW.G", 0, "1.500,000"},
      {"ZDXG_RGGEWEI", 0, "KG"},
      {"ZDXG_GEWICHT_AA", 0, "0"},
      {"VMSTA", 0, "LF"},
      {"VMSTD", 0, "20240401"},
      {"ZDXG_M55PA", 0, "20200102"},
      {"ZDXG_M55PA_FREI", 0, "0"},
      {"ZDXG_M55PA_DQ", 0, "Q3"},
      {"ZDXG_M100AK", 0, "0"},
      {"ZDXG_M100AK_DQ", 0, ""},
      {"ZDXG_DIV05", 0, "Info 5"},
      {"ZDXG_DIV01", 0, ""},
      {"ZDXG_DIV06", 0, ""},
      {"ZDXG_KSTY", 0, "K100\r\nK200"},
      {"TEXT.0001.DE.TDLINE", 0, "Schütz 3-polig"},
      {"TEXT.0001.de.TDLDATE", 0, "20230517"},
      {"TEXT.0001.EN.TDLINE", 0, ""},
      {"TEXT.0001.DE.TDFORMAT", 0, ""},
      {"KOND.LP1.1.KBETR", 0, "1.234,56"},
      {"KOND.LP1.2.KSTBM", 0, "10"},
      {"KOND.LP1.KBETR", 12, "12.000,00"},
      {"KOND.LP1.KONWA", 0, "EUR"},
      {"NOSUCHNAME", 0, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 @%2").arg(QLatin1String(c.vName)).arg(c.vQty).toStdString());
    EXPECT_EQ(lSales.GetValueFromPMDName(QString::fromLatin1(c.vName), c.vQty), QString::fromUtf8(c.vValue));
  }
  // A price type the article lacks answers the no-value marker of the price types.
  EXPECT_TRUE(IsPMDNoValue(lSales.GetValueFromPMDName(QStringLiteral("KOND.LP9.1.KBETR"))));
}

TEST_F(SalesDataTest, WritersReachThePriceTypes) {
  tPartNoPMDSalesData lSales;
  lSales.SetKey(Text("7QX2 214-1KG40-0XB0"));
  lSales.SetSalesOrg(Text("1000"));
  // Loading prices needs the key and the sales organisation, so the setters store both in the
  // price types too. A second copy that went stale would describe another article.
  EXPECT_EQ(lSales.PriceTypes().vKEY.vValue, QStringLiteral("7QX2 214-1KG40-0XB0"));
  EXPECT_EQ(lSales.PriceTypes().vSalesOrg.vValue, QStringLiteral("1000"));

  // An equal, non-empty regional price group keeps what is stored.
  TAtomarString lUnassigned = Text("R1");
  // The text is "R1" but marked as unassigned, which makes it visible whether the next call stores
  // anything.
  lUnassigned.vAssigned = false;
  lSales.SetPriceGroupRegional(lUnassigned);
  // The text equals the stored one, so the call changes nothing and the unassigned mark survives.
  // The comparison looks at the text and not at the mark.
  lSales.SetPriceGroupRegional(Text("R1"));
  EXPECT_FALSE(lSales.PriceGroupRegional().vAssigned);
  lSales.SetPriceGroupRegional(Text("R2"));
  EXPECT_TRUE(lSales.PriceGroupRegional().IsEqual(Text("R2")));
  // An empty text is stored as well, which makes it possible to remove a price group.
  lSales.SetPriceGroupRegional(Text(""));
  EXPECT_TRUE(lSales.PriceGroupRegional().IsEqual(Text("")));
}

TEST_F(SalesDataTest, ClearKeepsTheKey) {
  tPartNoPMDSalesData lSales;
  Fill(lSales);
  lSales.CMSLOADED = true;
  lSales.Clear();
  EXPECT_FALSE(lSales.LOADED);
  EXPECT_FALSE(lSales.CMSLOADED);
  // The key survives but the sales organisation doesn't, so a cleared object still belongs to its
  // article and needs a sales organisation before it is used again.
  EXPECT_EQ(lSales.Key().vValue, QStringLiteral("7QX2 214-1KG40-0XB0"));
  EXPECT_FALSE(lSales.SalesOrg().vAssigned);
  EXPECT_FALSE(lSales.ListCodes[1].vAssigned);
  EXPECT_FALSE(lSales.ReverseCharge.vAssigned);
  // Clear resets the value but must keep the true text; otherwise a later true would no longer
  // read as "X".
  EXPECT_EQ(lSales.ReverseCharge.vTrueText, QStringLiteral("X"));
  EXPECT_FALSE(lSales.RegGrossWeight().Assigned());
  EXPECT_EQ(lSales.PriceTypes().PriceTypeCount(), 0);
  EXPECT_EQ(lSales.Texts().Count(), 0);
  EXPECT_EQ(lSales.CustomerStyles().Count(), 0);
  EXPECT_FALSE(lSales.MiscRegionalInfos().Items(4)->Info.vAssigned);
  // The actual milestone falls back to its starting key and doesn't become empty, so VMSTA still
  // has a tag to give.
  EXPECT_EQ(lSales.ActualMilestone().Key(), QStringLiteral("M80LF"));
  EXPECT_FALSE(lSales.ActualMilestone().Date.vAssigned);
  // The list's milestones come back assigned false, the actual one unassigned.
  const tPartNoMilestone& lM55 = *lSales.Milestones().Items(0);
  EXPECT_FALSE(lM55.Date.vAssigned);
  EXPECT_TRUE(lM55.Clearance.vAssigned);
  EXPECT_FALSE(lM55.Clearance.vValue);
  EXPECT_FALSE(lSales.ActualMilestone().Clearance.vAssigned);
}

TEST_F(SalesDataTest, CopyAnswersTheSameNamesButKeepsItsKey) {
  tPartNoPMDSalesData lSource;
  Fill(lSource);
  lSource.CMSLOADED = true;
  tCatalogueSalesData lCopy;
  // The key is set before loading to show that it isn't overwritten. The copy also holds catalogue
  // price types while the source holds plain ones, so the load has to convert between the two.
  lCopy.SetKey(Text("OTHER"));
  ASSERT_TRUE(lCopy.LoadFromSource(lSource));
  EXPECT_EQ(lCopy.Key().vValue, QStringLiteral("OTHER"));
  EXPECT_TRUE(lCopy.LOADED);
  EXPECT_TRUE(lCopy.CMSLOADED);
  EXPECT_EQ(lCopy.PriceTypes().PriceTypeCount(), 1);
  // Different pointers mean that the texts were copied and not shared, so changing one article
  // doesn't touch the other.
  EXPECT_NE(lCopy.Texts().GetPartNoSalesText(QStringLiteral("0001")),
            lSource.Texts().GetPartNoSalesText(QStringLiteral("0001")));
  EXPECT_TRUE(lCopy.ListCodes[1].IsEqual(lSource.ListCodes[1]));
  // Comparing answers by name covers several parts in one loop, including the weight in grams and
  // the total structure of texts and prices. Expected values aren't repeated here because the test
  // of value names fixes them.
  for (const char* lName :
       {"VKORG", "VTWEG", "ZDXG_VFGRP", "ZDXG_LKZ01", "ZDXG_PRGRP_RG", "ZDXG_BSPER", "SKTOF", "ZDXG_REVCHAR",
        "ZDXG_RGGEW.G", "VMSTD", "ZDXG_M55PA", "ZDXG_M55PA_FREI", "ZDXG_M55PA_DQ", "ZDXG_DIV05", "ZDXG_KSTY",
        "TEXT.0001.DE.TDLINE", "TEXT.0001.DE.TDLDATE", "KOND.LP1.2.KBETR", "KOND.LP1.DATAB"}) {
    SCOPED_TRACE(lName);
    EXPECT_EQ(lCopy.GetValueFromPMDName(QString::fromLatin1(lName)),
              lSource.GetValueFromPMDName(QString::fromLatin1(lName)));
  }
}

// ---- texts, styles, EAN numbers -------------------------------------------------------------

TEST_F(SalesDataTest, SalesTextsByKey) {
  tPartNoSalesTexts lTexts;
  lTexts.CreateText(QStringLiteral("ftxt"), Text("DE"), Text("klein"), TAtomarDateTime());
  // A value name is upper-cased and so misses a key stored in lower case.
  EXPECT_EQ(lTexts.GetValueFromPMDName(QStringLiteral("ftxt.DE.TDLINE")), QString());
  // Looking up the exact key works, so the text is stored; it just can't be reached through a
  // value name. Keys meant for value names have to be in upper case.
  ASSERT_NE(lTexts.GetPartNoSalesText(QStringLiteral("ftxt")), nullptr);
  EXPECT_FALSE(lTexts.PartNoSalesTextKeyExists(QStringLiteral("FTXT")));

  lTexts.CreateText(QStringLiteral("ZD01"), QStringLiteral("DE"), QStringLiteral("A"), 0);
  tPartNoSalesText lMore(QStringLiteral("ZD01"));
  lMore.Text().SetLangText(QStringLiteral("DE"), QStringLiteral("B"));
  lMore.Text().SetLangText(QStringLiteral("EN"), QStringLiteral("C"));
  // Adding to an existing key merges language by language. DE already holds "A" and gets "B" on a
  // new line, while EN was missing and simply takes "C".
  lTexts.AddText(QStringLiteral("ZD01"), lMore);
  EXPECT_EQ(lTexts.GetValueFromPMDName(QStringLiteral("ZD01.DE.TDLINE")), QStringLiteral("A\r\nB"));
  EXPECT_EQ(lTexts.GetValueFromPMDName(QStringLiteral("ZD01.EN.TDLINE")), QStringLiteral("C"));
  // CreateText with a whole text replaces the entry.
  lTexts.CreateText(QStringLiteral("ZD01"), lMore);
  EXPECT_EQ(lTexts.GetValueFromPMDName(QStringLiteral("ZD01.DE.TDLINE")), QStringLiteral("B"));
  EXPECT_EQ(lTexts.Count(), 2);
  // AddText of a new key appends a copy.
  lTexts.AddText(QStringLiteral("ZD02"), tPartNoSalesText(QStringLiteral("ZD02")));
  // The new key goes to the end, after ftxt and ZD01, so its index is 2.
  EXPECT_EQ(lTexts.IndexFromKey(QStringLiteral("ZD02")), 2);
  EXPECT_EQ(lTexts.GetPartNoSalesTextNr(3), nullptr);

  lTexts.Loaded = true;
  tPartNoSalesTexts lCopy;
  ASSERT_TRUE(lCopy.LoadFromSource(lTexts));
  EXPECT_TRUE(lCopy.Loaded);
  EXPECT_EQ(lCopy.Count(), 3);
  // Removal needs the exact key and ignores an unknown one. The copy keeps its three texts, so it
  // doesn't depend on the source.
  lTexts.Remove(QStringLiteral("ftxt"));
  lTexts.Remove(QStringLiteral("none"));
  EXPECT_EQ(lTexts.Count(), 2);
  EXPECT_EQ(lCopy.Count(), 3);
}

TEST_F(SalesDataTest, CustomerStyles) {
  tPartNoCustomerStyles lStyles;
  EXPECT_EQ(lStyles.GetAsString(), QString());
  lStyles.SetStyle(QStringLiteral("A"), QStringLiteral("eins"));
  lStyles.SetStyle(QStringLiteral("B"), QStringLiteral("zwei"));
  // Style keys ignore case, unlike text keys. "a" therefore replaces the text of "A" and keeps
  // both its place and its first spelling.
  lStyles.SetStyle(QStringLiteral("a"), QStringLiteral("drei"));
  // The string lists the keys and not the texts, separated by line breaks. ZDXG_KSTY answers in
  // the same form.
  EXPECT_EQ(lStyles.GetAsString(), QStringLiteral("A\r\nB"));
  EXPECT_TRUE(lStyles.Exists(QStringLiteral("b")));
  EXPECT_EQ(lStyles.GetEntry(QStringLiteral("A"))->Text(), QStringLiteral("drei"));
  lStyles.Remove(QStringLiteral("A"));
  EXPECT_EQ(lStyles.GetAsString(), QStringLiteral("B"));
}

TEST_F(SalesDataTest, EANNumbers) {
  tPartNoEANList lList;
  lList.AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("HE"), Text("2000000000015"), Text("ST"), false));
  lList.AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("UC"), Text("212345000010"), Text(""), true));
  // The same type again replaces the entry and moves it to the end.
  lList.AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("HE"), Text("2000000000022"), Text("PK"), false));
  EXPECT_EQ(lList.Count(), 2);
  // Once the first HE entry is gone, UC moves up to index 0. An index must not be kept across
  // AddEAN.
  EXPECT_EQ(lList.IndexFromKey(QStringLiteral("HE")), 1);
  EXPECT_EQ(lList.GetEAN(QStringLiteral("HE")), QStringLiteral("2000000000022"));
  EXPECT_EQ(lList.GetEANFromIndex(0), QStringLiteral("212345000010"));
  EXPECT_EQ(lList.GetEANFromIndex(2), QString());
  // The primary number is the entry flagged as such, here UC. It is the list's own object and not
  // a copy.
  EXPECT_EQ(lList.PrimaryEAN(), lList.At(0));
  // Type and field names ignore case, but a leading blank isn't trimmed, so " HE.EAN11" finds
  // nothing. An unknown type or field gives an empty text, just as a flag that isn't set does.
  const struct {
    const char* vName;
    const char* vValue;
  } lCases[] = {{"HE.EANTP", "HE"},   {"he.ean11", "2000000000022"}, {"HE.MEINH", "PK"}, {"HE.HPEAN", ""},
                {"UC.HPEAN", "X"},    {"UC.MEINH", ""},              {"XX.EAN11", ""},   {"HE.OTHER", ""},
                {" HE.EAN11", ""}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(lList.GetValueFromPMDName(QString::fromLatin1(c.vName)), QString::fromLatin1(c.vValue));
  }
  tPartNoEANList lCopy;
  ASSERT_TRUE(lCopy.LoadFromSource(lList));
  EXPECT_EQ(lCopy.GetEAN(QStringLiteral("UC")), QStringLiteral("212345000010"));
  // The copy keeps the order of entries as well, so an index means the same in both lists.
  EXPECT_EQ(lCopy.IndexFromKey(QStringLiteral("HE")), 1);

  const tPartNoEAN lEmpty;
  // A default entry has an assigned number, so testing vAssigned doesn't show that no EAN was
  // given.
  EXPECT_TRUE(lEmpty.Number().vAssigned);
  EXPECT_FALSE(lEmpty.IsPrimary());
  // A list without entries has no primary number and returns null, so callers have to check the
  // pointer before they use it.
  EXPECT_EQ(tPartNoEANList().PrimaryEAN(), nullptr);
}
