// The wizard's choices under "Convert/": first use, round trip of every
// key, values that are no valid choice, and the older single rebate choice.
#include "exchange/articleexport/ConvertSettings.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using namespace convertvalue;

class ConvertSettingsTest : public ::testing::Test {
 protected:
  // Builds a new object for each call, so a value can pass from Save to Load only through vStore.
  // The read hook hands out the default for a missing key, but a key stored with empty text comes
  // back empty; the two cases are kept apart.
  TConvertSettings Settings() {
    return TConvertSettings(
        [this](const QString& pKey, const QString& pDefault) { return vStore.value(pKey, pDefault); },
        [this](const QString& pKey, const QString& pValue, TSettingsHookContent pLevel) {
          // The level is noted on each write, which makes vLevels a record of the keys written
          // since it was last cleared.
          vLevels[pKey] = pLevel;
          vStore[pKey] = pValue;
          return true;
        });
  }
  TConvertSettingsContext Context() const {
    TConvertSettingsContext c;
    c.ShownCurrency = "CHF";
    c.CurrentCustomerNo = "K-1007";
    c.Currencies = {"CHF", "EUR", "USD"};
    // The empty entry makes "no customer number" a valid choice. Numbers outside this list, such
    // as K-9999, are replaced by the current customer's on loading.
    c.CustomerNumbers = {"", "K-1007", "K-2040"};
    return c;
  }

  QMap<QString, QString> vStore;
  QMap<QString, TSettingsHookContent> vLevels;
};

TEST_F(ConvertSettingsTest, FirstUseGivesTheDefaults) {
  const TConvertChoices c = Settings().Load(Context());
  EXPECT_EQ(c.ArticleChoice, cacPriceGroup);
  EXPECT_EQ(c.ExportFormat, kOwnFormat);
  EXPECT_EQ(c.DatanormVersion, kDatanorm5);
  EXPECT_EQ(c.PriceOptions, kListPrice);
  EXPECT_EQ(c.RebateGroup, kRebatePriceGroup);
  EXPECT_EQ(c.MetalDataPercent, kAdjacentRange);
  EXPECT_TRUE(c.ConformArticleField);
  EXPECT_TRUE(c.RebateByCustomerNoEnabled);
  // Customer number and currency have no fixed default; they come from the context.
  EXPECT_EQ(c.RebateByCustomerNo, "K-1007");
  EXPECT_FALSE(c.RebateByCustomerPriceGroupEnabled);
  EXPECT_EQ(c.ExportCurrency, "CHF");
  EXPECT_EQ(c.CustomFormatSelection, ctkAccess);
  EXPECT_FALSE(c.CreateInfoFile);
  // QMap::value does not insert missing keys, so the store stays empty unless the write hook was
  // called.
  EXPECT_TRUE(vStore.isEmpty()) << "loading writes nothing";
}

TEST_F(ConvertSettingsTest, EveryKeyRoundTripsAtUserLevel) {
  // The choices checked in the first-use test are given other values here. A key left out of Save
  // or Load would come back as its default and break the comparison at the end.
  TConvertChoices c;
  c.ArticleChoice = cacFile;
  c.PriceGroups = "K21|(Ohne)";
  c.ListCodes = "L1|L2";
  c.ProductGroups = "F9";
  c.ImportFileFolder = "/home/tester/Listen";
  c.ImportFileName = "/home/tester/Listen/nummern.txt";
  c.ExportFormat = kDatanorm;
  c.CustomerPriceIncludesRawMatPrice = true;
  c.DatanormVersion = kDatanorm4;
  c.DatanormChangeSupply = true;
  c.Datanorm5WithImages = true;
  c.DatanormWithMetalData = true;
  c.DatanormWithRareEarthElements = true;
  c.MetalDataPercent = kComplete;
  c.PriceOptions = kCustomerPrice;
  c.RebateGroup = kRebateMLFBBody;
  c.CompleteRebateList = true;
  c.ConformArticleField = false;
  c.SetPriceTagInMetalData = true;
  c.SelectedFields = "MLFB|PREIS";
  c.RenamedFieldNames = "MLFB";
  c.RenamedFieldValues = "Bestellnr";
  c.ExportAllPriceRanges = true;
  // Must be one of the context's currencies, or loading would put CHF in its place. The customer
  // number below has to be in its list for the same reason.
  c.ExportCurrency = "USD";
  c.ExportWithArticlePart = true;
  c.RebateByCustomerNoEnabled = false;
  c.RebateByCustomerNo = "K-2040";
  c.RebateByCustomerPriceGroupEnabled = true;
  c.RebateByCustomerPriceGroup = "PG 4";
  c.PrefixEnabled = true;
  c.PrefixText = "KV-";
  c.PostfixEnabled = true;
  c.PostfixText = "-X";
  c.CustomFormatSelection = ctkText;
  c.CustomFormatFolder = "/tmp/eigen";
  c.DatanormFolder = "/tmp/dn";
  c.CreateInfoFile = true;
  ASSERT_TRUE(Settings().Save(c));
  EXPECT_EQ(vStore["Convert/ExportSettings/DatanormSettings/ChangeSupply"], "True");
  EXPECT_EQ(vStore["Convert/ExportSettings/DatanormSettings/ConformArticleField"], "False");
  for (auto it = vLevels.cbegin(); it != vLevels.cend(); ++it) EXPECT_EQ(it.value(), shcUserdata) << it.key().toStdString();
  // The older key is not written by Save. A value there would make the next Load apply the old
  // choice over the two separate boxes.
  EXPECT_FALSE(vStore.contains("Convert/ExportOptions/RebateBy/Selected"));

  TConvertChoices lRead = Settings().Load(Context());
  // The target file name is not among the stored choices. It was left empty above, so the
  // comparison of the whole struct still holds.
  EXPECT_TRUE(lRead.ExportTargetFileName.isEmpty());
  EXPECT_EQ(lRead, c);
}

TEST_F(ConvertSettingsTest, InvalidValuesGiveTheirDefaults) {
  const struct {
    const char* key;
    const char* value;
  } kCases[] = {
      {"Convert/ArticleChoice/SelectedOption", "7"},
      {"Convert/ArticleChoice/SelectedOption", "-1"},
      {"Convert/ArticleChoice/SelectedOption", "zwei"},
      {"Convert/ExportSettings/ExportFormat", "DATANORM_5"},
      {"Convert/ExportSettings/DatanormSettings/DatanormVersion", "DATANORM_3"},
      {"Convert/ExportSettings/DatanormSettings/DatanormMetalDataPercent", ""},
      {"Convert/ExportSettings/DatanormSettings/DatanormPriceOptions", "NET"},
      {"Convert/ExportSettings/DatanormSettings/DatanormRebateGroup", "MLFB"},
      {"Convert/ExportSettings/DatanormSettings/ConformArticleField", "vielleicht"},
      {"Convert/ExportOptions/RebateBy/CustomerNoEnabled", ""},
      {"Convert/ExportOptions/ExportCurrency", "XAU"},
      {"Convert/ExportOptions/RebateBy/CustomerNo", "K-9999"},
      {"Convert/ExportTarget/CustomFormatSelection", "0"},
      {"Convert/ExportTarget/CustomFormatSelection", "4"},
      {"Convert/ExportTarget/CreateInfoFile", "ja"},
  };
  // Comparing with a complete set of defaults also shows that one bad value leaves the other
  // choices untouched.
  const TConvertChoices lDefaults = Settings().Load(Context());
  for (const auto& k : kCases) {
    // Clearing keeps a single bad key in the store per case, so a failure points at that key. For
    // example, "XAU" alone must end as CHF, and "0" or "4" as the Access selection.
    vStore.clear();
    vStore[k.key] = k.value;
    EXPECT_EQ(Settings().Load(Context()), lDefaults) << k.key << " = " << k.value;
  }
}

TEST_F(ConvertSettingsTest, BooleansReadInAnyCase) {
  const struct {
    const char* text;
    bool value;
  } kCases[] = {{"True", true},   {"TRUE", true},   {"true", true}, {"1", true},
                {"False", false}, {"false", false}, {"0", false}};
  for (const auto& k : kCases) {
    vStore["Convert/ExportTarget/CreateInfoFile"] = k.text;
    // The two keys have opposite defaults, false for the info file and true for this one. Text
    // that was not understood would fall back to the default and fail on one of them: "TRUE" on
    // the first, "0" on the second.
    vStore["Convert/ExportSettings/DatanormSettings/ConformArticleField"] = k.text;
    const TConvertChoices c = Settings().Load(Context());
    EXPECT_EQ(c.CreateInfoFile, k.value) << k.text;
    EXPECT_EQ(c.ConformArticleField, k.value) << k.text;
  }
}

TEST_F(ConvertSettingsTest, OlderSingleRebateChoiceTicksItsBoxAndIsEmptied) {
  const struct {
    const char* selected;
    bool customerNo;
    bool priceGroup;
  } kCases[] = {
      {"REBATE_CUSTPRICEGROUP", false, true},
      {"REBATE_CUSTOMERNO", true, false},
      {"SOMETHING_ELSE", false, false},
  };
  for (const auto& k : kCases) {
    vStore.clear();
    vLevels.clear();
    // This box is ticked by default, so it is stored as unticked first. Otherwise the customer
    // number case would pass without the older choice being applied, and the other two cases would
    // find it ticked.
    vStore["Convert/ExportOptions/RebateBy/CustomerNoEnabled"] = "False";
    vStore["Convert/ExportOptions/RebateBy/Selected"] = k.selected;
    const TConvertChoices c = Settings().Load(Context());
    EXPECT_EQ(c.RebateByCustomerNoEnabled, k.customerNo) << k.selected;
    EXPECT_EQ(c.RebateByCustomerPriceGroupEnabled, k.priceGroup) << k.selected;
    EXPECT_EQ(vStore["Convert/ExportOptions/RebateBy/Selected"], "") << k.selected;
    // A level is noted only by the write hook, so this shows that the emptying went through it and
    // at user level.
    EXPECT_EQ(vLevels["Convert/ExportOptions/RebateBy/Selected"], shcUserdata);
  }
  // An empty one is left as it is.
  vLevels.clear();
  // The loop has left the older key present but empty. Writing an empty text again would not
  // change the store, so the cleared levels are what reveals a needless write.
  Settings().Load(Context());
  EXPECT_TRUE(vLevels.isEmpty());
}

TEST_F(ConvertSettingsTest, EmptyCustomerNumberIsAChoice) {
  // A missing key would give K-1007; the stored empty text has to be kept as the user's choice
  // instead.
  vStore["Convert/ExportOptions/RebateBy/CustomerNo"] = "";
  EXPECT_EQ(Settings().Load(Context()).RebateByCustomerNo, "");
}

}  // namespace
