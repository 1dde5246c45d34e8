#include "articles/LMRCountryCurrencyController.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoCatalogFixture.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "articles/LMRCountryCurrencyControllerLoader.h"
#include "demo/DemoBaseDatabase.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/SettingsController.h"

namespace {

TAtomarCurrency Amount(const char* pText) { return TAtomarCurrency::Create(QString::fromLatin1(pText)); }

// EUR, USD 1.1, CHF 0.95 and a currency whose rate is 0.
class CurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(c.AddCurrency("EUR", 978, "€", 1, 1, ""));
    ASSERT_TRUE(c.AddCurrency("USD", 840, "$", 1.1, 1.1, ""));
    ASSERT_TRUE(c.AddCurrency("CHF", 756, "CHF", 0.95, 0.95, ""));
    ASSERT_TRUE(c.AddCurrency("HUF", 348, "Ft", 0, 0, ""));
  }
  // The converted amount as text; "on request" when it is.
  QString Convert(const char* pAmount, const QString& pFrom, const QString& pTo) {
    const TAtomarCurrency lResult = c.CurrencyConvert(Amount(pAmount), pFrom, pTo);
    return lResult.vOnRequest ? QStringLiteral("on request") : lResult.GetAsString();
  }
  TLMRCountryCurrencyController c;
};

TEST_F(CurrencyTest, ConversionGoesThroughTheEuroToFourDecimals) {
  struct Case {
    const char* amount;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case kCases[] = {
      {"100", "EUR", "USD", "110"},
      {"110", "USD", "EUR", "100"},
      // Multiplied by the target's rate first, then divided by the source's.
      {"100", "USD", "CHF", "86,3636"},
      {"1", "CHF", "USD", "1,1579"},
      // "eur" and "EUR" differ as texts, but both are the euro.
      {"100", "eur", "EUR", "100"},
      {"100", "usd", "eur", "90,9091"},
      // A currency without an entry, or without a rate, gives on request.
      {"100", "EUR", "GBP", "on request"},
      {"100", "GBP", "EUR", "on request"},
      {"100", "EUR", "HUF", "on request"},
      {"100", "HUF", "EUR", "on request"},
      // Equal or empty codes leave the amount as it is.
      {"100", "USD", "USD", "100"},
      {"100", "", "USD", "100"},
      {"100", "USD", "", "100"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.amount) + " " + k.from + " -> " + k.to);
    EXPECT_EQ(Convert(k.amount, k.from, k.to), QString::fromUtf8(k.expected));
  }
  // An amount on request stays on request, and keeps its value.
  TAtomarCurrency lOpen = Amount("7");
  lOpen.vOnRequest = true;
  const TAtomarCurrency lConverted = c.CurrencyConvert(lOpen, "EUR", "USD");
  EXPECT_TRUE(lConverted.vOnRequest);
  EXPECT_EQ(lConverted.vValue, lOpen.vValue);

  EXPECT_DOUBLE_EQ(c.CurrencyConvertFactor("EUR", "USD"), 1.1);
  EXPECT_DOUBLE_EQ(c.CurrencyConvertFactor("USD", "USD"), 1.0);
  EXPECT_DOUBLE_EQ(c.CurrencyConvertFactor("EUR", "GBP"), 0.0);
  EXPECT_DOUBLE_EQ(c.CurrencyConvertFactor("EUR", "HUF"), 0.0);
  // A user's rate overrides the table's.
  const_cast<TLMRCurrencyEntry*>(c.GetCurrencyData("usd"))->SetFromEuro(2);
  EXPECT_EQ(Convert("100", "EUR", "USD"), "200");
}

TEST_F(CurrencyTest, DatabaseAndShownCurrency) {
  c.AddAllowedCurrency("USD");
  c.AddAllowedCurrency("EUR");
  c.AddAllowedCurrency("usd");
  EXPECT_EQ(c.AllowedCurrencyList(), (QStringList{"EUR", "USD"}));
  c.SetDatabaseCurrency("EUR");
  // Without a shown currency amounts stay unconverted.
  EXPECT_EQ(c.CurrencyConvert(Amount("100")).GetAsString(), "100");
  EXPECT_FALSE(c.SetShownCurrency("CHF"));
  EXPECT_EQ(c.ShownCurrency(), "");
  EXPECT_TRUE(c.SetShownCurrency("USD"));
  EXPECT_EQ(c.CurrencyConvert(Amount("100")).GetAsString(), "110");
  EXPECT_EQ(c.CurrencyConvert(Amount("100"), "CHF").GetAsString(), "95");
  EXPECT_DOUBLE_EQ(c.CurrencyConvertFactor(), 1.1);
  EXPECT_TRUE(c.SetSourceCurrency("CHF"));
  EXPECT_FALSE(c.SetSourceCurrency("GBP"));

  QStringList lEvents;
  c.SetOnShownCurrencyChanged([&](const QString& pNew) { lEvents << pNew; });
  c.SetShownCurrency("EUR");
  EXPECT_TRUE(lEvents.isEmpty()) << "setting the shown currency fires no event";
  c.ShownCurrencyPicked("USD");
  EXPECT_EQ(lEvents, QStringList{"USD"});
  EXPECT_EQ(c.ShownCurrency(), "USD");
}

TEST(Countries, NamesKeysAndLookups) {
  TLMRCountryCurrencyController c;
  ASSERT_TRUE(c.AddCurrency("EUR", 978, "€", 1, 1, ""));
  ASSERT_TRUE(c.AddEDIData("DE", "4012345000009"));
  TLMRCountryEntry* lDE = c.AddCountryData("DE", 276, "D", false, "EUR");
  TLMRCountryEntry* lCH = c.AddCountryData("CH", 756, "CH", true, "CHF");
  ASSERT_TRUE(lDE && lCH);
  EXPECT_TRUE(lDE->HasEuro());
  EXPECT_FALSE(lCH->HasEuro()) << "HasEuro follows the currency, not the argument";
  EXPECT_EQ(lCH->Currency(), nullptr);
  EXPECT_EQ(lDE->EDIData()->EDISender(), "4012345000009");
  EXPECT_EQ(c.GetCountryISOFromLKZ("d"), "DE");
  EXPECT_EQ(c.GetLKZfromCountryISO("ch"), "CH");
  EXPECT_EQ(c.GetLKZfromCountryISO("XX"), "");
  // A second country of the same code keeps the first one indexed.
  c.AddCountryData("DE", 0, "DX", false, "EUR");
  EXPECT_EQ(c.GetCountryData("DE"), lDE);
  EXPECT_EQ(c.CountryCount(), 3);

  lDE->AddName("DE", "Deutschland");
  lDE->AddName("EN", "Germany");
  lCH->AddName("DE", "Schweiz");
  EXPECT_EQ(lDE->GetName("de"), "Deutschland");
  EXPECT_EQ(lDE->GetName("FR"), "Germany");
  EXPECT_EQ(lCH->GetName("FR"), "Schweiz");
  EXPECT_EQ(c.CountryList(2)->GetName("DE"), "");
}

TEST(CountryLoader, TheDemoBaseDatabaseAndTheCurrencySettings) {
  ASSERT_TRUE(articlestest::DemoCatalog().vReady);
  tDBHandler lDB(
      TDemoLayout(articlestest::DemoCatalog().vRoot).release(QString::fromLatin1(kDemoBaseDatabase)),
      dtADOACC);
  TLMRCountryCurrencyController c;
  TLMRCountryControllerLoader lLoader(&c);
  TLogCapture lLog;
  ASSERT_TRUE(lLoader.LoadData(&lDB));
  EXPECT_GE(c.CurrencyCount(), 4);
  ASSERT_NE(c.GetCurrencyData("CHF"), nullptr);
  // Names by country code: the names of "BG", which the country table
  // lacks, cost the countries after it nothing.
  for (const char* lCode : {"AT", "CH", "CZ", "DE", "SE", "US"}) {
    SCOPED_TRACE(lCode);
    const TLMRCountryEntry* lCountry = c.GetCountryData(lCode);
    ASSERT_NE(lCountry, nullptr);
    EXPECT_FALSE(lCountry->GetName("DE").isEmpty());
    EXPECT_FALSE(lCountry->GetName("EN").isEmpty());
  }
  EXPECT_EQ(c.GetCountryData("CH")->GetName("DE"), "Schweiz");
  EXPECT_EQ(c.GetCountryData("CH")->Currency()->CurrencyISO(), "CHF");
  EXPECT_EQ(c.GetCountryData("BG"), nullptr);
  EXPECT_TRUE(lLog.Has("Countries and currencies: 2 country names of no country"));
  EXPECT_FALSE(c.GetEDIData("DE")->EDISender().isEmpty());
  // The demo's currency without a rate converts to on request.
  EXPECT_TRUE(c.CurrencyConvert(Amount("1"), "EUR", "HUF").vOnRequest);
  EXPECT_FALSE(c.CurrencyConvert(Amount("1"), "EUR", "CHF").vOnRequest);

  // Allowed1, Allowed2 and Allowed4: Allowed3 ends the list; a shown
  // currency that is not allowed is left out.
  QTemporaryDir lDir;
  const QString lIni = lDir.path() + "/DSettings.ini";
  ASSERT_TRUE(testsupport::writeFile(lIni,
                                     "[Currencies]\r\nAllowed1=EUR\r\nAllowed2=USD\r\nAllowed4=CHF\r\n"
                                     "DatabaseCurrency=EUR\r\nShownCurrency=GBP\r\n"));
  TLMRSettingsController lSettings;
  ASSERT_TRUE(lSettings.AddIniFile(lIni, shcDataIni, true));
  ASSERT_TRUE(lLoader.LoadAllowedCurrencyList(&lSettings));
  EXPECT_EQ(c.AllowedCurrencyList(), (QStringList{"EUR", "USD"}));
  EXPECT_EQ(c.DatabaseCurrency(), "EUR");
  EXPECT_EQ(c.ShownCurrency(), "");

  // Without a database there is nothing to load.
  TLMRCountryCurrencyController lOther;
  EXPECT_FALSE(TLMRCountryControllerLoader(&lOther).LoadData(nullptr));
}

}  // namespace
