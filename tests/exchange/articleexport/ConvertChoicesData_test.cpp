// The wizard's choices as the record an export job takes: each article
// source, the Datanorm options per version and price option, the own
// format's columns, and the options common to both.
#include "exchange/articleexport/ConvertChoicesData.h"

#include <gtest/gtest.h>

namespace {

using namespace convertvalue;

// A small column catalogue with one group heading and three items, in the order MLFB, PREIS, TEXT.
// The tests below select in another order, so that the catalogue's order and the selection's can
// be told apart.
TExportColumnDataList Catalogue() {
  TExportColumnDataList l;
  // Type and mask default to "TEXT" and no mask; only PREIS gives its own, which lets a test see
  // that both are carried over.
  auto add = [&l](TExportColumnDataElemType pType, const char* pName, const char* pCaption,
                  const char* pField, const char* pSource, const char* pType2 = "TEXT",
                  const char* pMask = "") {
    auto e = std::make_unique<TExportColumnData>();
    e->ElemType = pType;
    e->Name = pName;
    e->Caption = pCaption;
    e->FieldName = pField;
    e->FieldSource = pSource;
    e->DataType = pType2;
    e->FormatMask = pMask;
    l.push_back(std::move(e));
  };
  // A heading has no field name and no source, so it cannot become an export column even if its
  // name is selected.
  add(etGroup, "ARTIKEL", "Artikel", "", "");
  add(etItem, "MLFB", "Bestellnummer", "Bestellnummer", "MLFB");
  add(etItem, "PREIS", "Listenpreis", "Preis", "SALES.KOND.LP.[SCALENO].KBETR", "CURRENCY", "0.00");
  add(etItem, "TEXT", "Kurztext", "Kurztext", "SALES.TEXT.0001.[DATALANGUAGE].TDLINE");
  return l;
}

// Every call starts from a fresh record and a fresh catalogue, so nothing is left from an earlier
// Build. The choices in c do persist, and the tests change them step by step.
TConvertData Build(const TConvertChoices& c) {
  TConvertData d;
  BuildConvertData(c, Catalogue(), d);
  return d;
}

TEST(ConvertChoicesDataTest, ArticleSources) {
  TConvertChoices c;
  // "(Ohne)" is no price group but the entry for articles without one: it sets PriceGroupNone and
  // does not appear in the list, which leaves K21 and K30.
  c.PriceGroups = "K21|(Ohne)|K30";
  c.ListCodes = "L1|L2";
  c.ProductGroups = "F7";
  c.ImportFileName = "/tmp/liste.txt";

  // ArticleChoice is not set yet, so this also pins the price group as the default source.
  TConvertData d = Build(c);
  EXPECT_EQ(d.ArticleSource, casPriceGroup);
  EXPECT_EQ(d.PriceGroups, (QStringList{"K21", "K30"}));
  EXPECT_TRUE(d.PriceGroupNone);
  c.PriceGroups = "K21";
  d = Build(c);
  EXPECT_EQ(d.PriceGroups, QStringList{"K21"});
  EXPECT_FALSE(d.PriceGroupNone);

  // The price group is missing here because it is checked above. The last three sources take no
  // list and no file, so all four fields must come out empty for them.
  const struct {
    int choice;
    TConvertArticleSource source;
  } kSources[] = {{cacListCode, casListCode},
                  {cacProductGroup, casProductGroup},
                  {cacFile, casFile},
                  {cacComplete, casComplete},
                  {cacWithNetConditions, casWithNetConditions},
                  {cacWithCustArticleNo, casWithCustArticleNo}};
  // The price groups, list codes, product groups and file name all stay filled in c during the
  // loop. An empty field in the result therefore means that the builder left it out.
  for (const auto& k : kSources) {
    c.ArticleChoice = k.choice;
    d = Build(c);
    EXPECT_EQ(d.ArticleSource, k.source) << k.choice;
    // Only the chosen source's list is taken.
    EXPECT_TRUE(d.PriceGroups.isEmpty()) << k.choice;
    EXPECT_EQ(d.ListCodes, (k.source == casListCode ? QStringList{"L1", "L2"} : QStringList())) << k.choice;
    EXPECT_EQ(d.ProductGroups, (k.source == casProductGroup ? QStringList{"F7"} : QStringList())) << k.choice;
    EXPECT_EQ(d.ImportFile, k.source == casFile ? QString("/tmp/liste.txt") : QString()) << k.choice;
  }
}

TEST(ConvertChoicesDataTest, DatanormOptions) {
  TConvertChoices c;
  c.ExportFormat = kDatanorm;
  c.DatanormWithMetalData = true;
  c.DatanormWithRareEarthElements = true;
  c.SetPriceTagInMetalData = true;
  c.MetalDataPercent = kComplete;
  c.Datanorm5WithImages = true;
  c.DatanormChangeSupply = true;
  c.ConformArticleField = true;
  c.CompleteRebateList = true;

  // Version, price option and rebate group are left unset, so the expectations also pin their
  // defaults: Datanorm 5, list price and price group.
  TConvertData d = Build(c);
  EXPECT_EQ(d.ExportFormat, cefDatanorm5);
  EXPECT_TRUE(d.DatanormWithMetalData);
  EXPECT_TRUE(d.DatanormWithRareEarthElements);
  EXPECT_TRUE(d.DatanormSetPriceTagInMetalData);
  EXPECT_EQ(d.DatanormMetalDataPercentOption, cdmpoComplete);
  EXPECT_TRUE(d.Datanorm5WithImages);
  EXPECT_TRUE(d.DatanormChangeSupply);
  EXPECT_TRUE(d.DatanormConformArticleField);
  EXPECT_EQ(d.DatanormPriceOptions, cdpoWithListPrice);
  EXPECT_EQ(d.DatanormRebateGroup, cdrgPriceGroup);
  EXPECT_TRUE(d.DatanormCompleteRebateList);
  EXPECT_EQ(d.ExportTargetFormat, cffText);
  EXPECT_TRUE(d.CustomExportFields.empty());

  // Rare earths and the price tag only with metal data.
  c.DatanormWithMetalData = false;
  // The ticks for rare earths and the price tag are still set in c; they come out false only
  // because metal data is off.
  d = Build(c);
  EXPECT_FALSE(d.DatanormWithRareEarthElements);
  EXPECT_FALSE(d.DatanormSetPriceTagInMetalData);

  // Datanorm 4 has neither metal data nor pictures.
  c.DatanormVersion = kDatanorm4;
  // Metal data is ticked again so that the version alone accounts for the false values below. The
  // change of supply has no such tie and stays on.
  c.DatanormWithMetalData = true;
  d = Build(c);
  EXPECT_EQ(d.ExportFormat, cefDatanorm4);
  EXPECT_FALSE(d.DatanormWithMetalData);
  EXPECT_FALSE(d.DatanormWithRareEarthElements);
  EXPECT_FALSE(d.Datanorm5WithImages);
  EXPECT_TRUE(d.DatanormChangeSupply);

  // CompleteRebateList is still ticked from above, yet it is taken only for a list price with the
  // price group as rebate group, as in the first row.
  const struct {
    const char* price;
    const char* rebate;
    TConvertDatanormPriceOptions option;
    TConvertDatanormRebateGroup group;
    bool completeList;
  } kPrices[] = {
      {"LIST_PRICE", "PRICE_GROUP", cdpoWithListPrice, cdrgPriceGroup, true},
      {"LIST_PRICE", "LIST_CODE", cdpoWithListPrice, cdrgListCode, false},
      {"LIST_PRICE", "MLFB_BODY", cdpoWithListPrice, cdrgMLFBBody, false},
      // Customer prices have no rebate group.
      {"CUSTOMER_PRICE", "PRICE_GROUP", cdpoWithCustPrice, cdrgNA, false},
  };
  // Version 4 is still set from the step before, so these combinations are checked for Datanorm 4.
  for (const auto& k : kPrices) {
    c.PriceOptions = k.price;
    c.RebateGroup = k.rebate;
    d = Build(c);
    EXPECT_EQ(d.DatanormPriceOptions, k.option) << k.price << " " << k.rebate;
    EXPECT_EQ(d.DatanormRebateGroup, k.group) << k.price << " " << k.rebate;
    EXPECT_EQ(d.DatanormCompleteRebateList, k.completeList) << k.price << " " << k.rebate;
  }
}

// The surcharge flag is passed on whatever the price option is, and it does not switch off the
// metal data. A change that ties it to customer prices would break this test.
TEST(ConvertChoicesDataTest, HiddenTickedSurchargeBoxIsTakenIntoAListPriceExport) {
  TConvertChoices c;
  c.ExportFormat = kDatanorm;
  c.PriceOptions = kListPrice;
  c.CustomerPriceIncludesRawMatPrice = true;
  c.DatanormWithMetalData = true;
  const TConvertData d = Build(c);
  EXPECT_EQ(d.DatanormPriceOptions, cdpoWithListPrice);
  EXPECT_TRUE(d.CustPriceIncludesRawMatPrice);
  EXPECT_TRUE(d.DatanormWithMetalData);
}

TEST(ConvertChoicesDataTest, OwnFormatColumnsAndExtensions) {
  TConvertChoices c;
  c.ArticleChoice = cacComplete;
  // Five names give three columns, in the order of selection: "mlfb" matches regardless of case,
  // GONE is not in the catalogue and ARTIKEL is a heading, so the last two are skipped without an
  // error.
  c.SelectedFields = "TEXT|mlfb|GONE|ARTIKEL|PREIS";
  // Names and values are paired by position: MLFB becomes "Best.-Nr", while TEXT gets only blanks,
  // which counts as no new name. PREIS is not listed and keeps "Preis".
  c.RenamedFieldNames = "MLFB|TEXT";
  c.RenamedFieldValues = "Best.-Nr|  ";
  c.ExportAllPriceRanges = true;
  c.ExportWithArticlePart = true;
  // The prefix has a text but its box is not ticked, so it is dropped. The postfix below is ticked
  // and loses its outer blanks, " -X " becoming "-X".
  c.PrefixText = " KV- ";
  c.PostfixEnabled = true;
  c.PostfixText = " -X ";
  c.CustomFormatSelection = ctkExcel;
  c.CreateInfoFile = true;
  c.ExportTargetFileName = "/tmp/a.xlsx";
  // Ticks of the Datanorm controls do not reach an own-format export.
  c.DatanormWithMetalData = true;
  c.ConformArticleField = true;

  const TConvertData d = Build(c);
  EXPECT_EQ(d.ExportFormat, cefCustom);
  // An assertion that ends the test, since the lines below index into the list and would read past
  // its end if a column were missing.
  ASSERT_EQ(d.CustomExportFields.size(), 3u);
  const TExportColumnDataShort& t = d.CustomExportFields[0];
  EXPECT_EQ(t.Name, "TEXT");
  EXPECT_EQ(t.Caption, "Kurztext");
  EXPECT_EQ(t.FieldName, "Kurztext") << "an empty rename keeps the catalogue's name";
  EXPECT_EQ(t.FieldSource, "SALES.TEXT.0001.[DATALANGUAGE].TDLINE");
  EXPECT_EQ(d.CustomExportFields[1].Name, "MLFB");
  EXPECT_EQ(d.CustomExportFields[1].FieldName, "Best.-Nr");
  const TExportColumnDataShort& p = d.CustomExportFields[2];
  EXPECT_EQ(p.FieldName, "Preis");
  EXPECT_EQ(p.DataType, "CURRENCY");
  EXPECT_EQ(p.FormatMask, "0.00");
  EXPECT_TRUE(d.CustomExportAllPriceRanges);
  EXPECT_TRUE(d.ExportWithArticlePart);
  EXPECT_EQ(d.ArticleNoPrefix, "") << "prefix not ticked";
  EXPECT_EQ(d.ArticleNoPostfix, "-X");
  EXPECT_EQ(d.ExportTargetFormat, cffExcel);
  EXPECT_TRUE(d.CreateInfoFile);
  EXPECT_EQ(d.ExportTargetFilename, "/tmp/a.xlsx");
  EXPECT_FALSE(d.DatanormWithMetalData);
  EXPECT_FALSE(d.DatanormConformArticleField);
  EXPECT_EQ(d.DatanormPriceOptions, cdpoNA);

  const struct {
    int selection;
    TConvertFileFormat format;
  } kKinds[] = {{ctkAccess, cffAccess}, {ctkExcel, cffExcel}, {ctkText, cffText}};
  // Only the target format changes between the rounds; the other choices stay as set above.
  for (const auto& k : kKinds) {
    c.CustomFormatSelection = k.selection;
    EXPECT_EQ(Build(c).ExportTargetFormat, k.format) << k.selection;
  }
}

TEST(ConvertChoicesDataTest, CurrencyAndRebates) {
  TConvertChoices c;
  c.ExportCurrency = "USD";
  c.RebateByCustomerNoEnabled = true;
  // A ticked box with no number must stay distinct from an unticked one: the first gives an empty
  // string, the second a null value.
  c.RebateByCustomerNo = "";
  c.RebateByCustomerPriceGroup = " PG 4 ";
  TConvertData d = Build(c);
  EXPECT_EQ(d.ExportCurrency, "USD");
  EXPECT_FALSE(d.RebateCustNo.isNull()) << "ticked with an empty number";
  EXPECT_EQ(d.RebateCustNo.toString(), "");
  EXPECT_TRUE(d.RebateCustPriceGroup.isNull());
  // The roles are swapped: the number now has a text but no tick and is dropped, while the price
  // group is ticked and taken. Trimming removes only the outer blanks, so " PG 4 " becomes "PG 4".
  c.RebateByCustomerNoEnabled = false;
  c.RebateByCustomerNo = "K-1007";
  c.RebateByCustomerPriceGroupEnabled = true;
  d = Build(c);
  EXPECT_TRUE(d.RebateCustNo.isNull());
  EXPECT_EQ(d.RebateCustPriceGroup.toString(), "PG 4");
}

}  // namespace
