/*
 * Checks how the list of states is built from numbered language texts and what an address stores
 * for an entry. A hook made from a map stands in for the language texts: the loader asks it for
 * IDSTATESLIST_1, _2 and so on, and the first missing text ends the list.
 */
#include "customers/StateListLoaderLMR.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

TLangStringHookFunc Texts(const QMap<QString, QString>& pTexts) {
  // The map is captured by value, as the callers pass temporaries. An unknown key yields a null
  // string.
  return [pTexts](const QString& pKey, const QString& pLang, const QString& pDefault) {
    EXPECT_TRUE(pLang.isEmpty());
    EXPECT_TRUE(pDefault.isEmpty());
    return pTexts.value(pKey);
  };
}

TEST(StateListLoader, ReadsTheUnbrokenSeriesOfTexts) {
  TAddressStateListLoaderLMR loader;
  ASSERT_TRUE(loader.LoadList(aseUseKey, Texts({{"IDSTATESLIST_1", " BY = Bayern "},
                                                {"IDSTATESLIST_2", "HH=Hamburg"},
                                                {"IDSTATESLIST_3", "Sachsen"},
                                                {"IDSTATESLIST_5", "XX=never read"}})));
  // The gap at 4 ends the reading, so text 5 is never reached. A text without "=" serves as key
  // and text alike.
  ASSERT_EQ(loader.Count(), 3);
  EXPECT_EQ(loader.Entry(0)->Key(), QStringLiteral("BY"));
  EXPECT_EQ(loader.Entry(0)->Text(), QStringLiteral("Bayern"));
  EXPECT_EQ(loader.Entry(2)->Key(), QStringLiteral("Sachsen"));
  EXPECT_EQ(loader.Entry(2)->Text(), QStringLiteral("Sachsen"));
  EXPECT_EQ(loader.Entry(3), nullptr);
}

TEST(StateListLoader, UsageDecidesWhatAnAddressStores) {
  struct tCase {
    const char* vKey;
    const char* vText;
    int vUsage;
    const char* vUsed;
  } const cases[] = {{"BY", "Bayern", aseUseKey, "BY"},     {"BY", "Bayern", aseUseText, "Bayern"},
                     {"Sachsen", "", aseUseKey, "Sachsen"}, {"Sachsen", "", aseUseText, "Sachsen"},
                     {"", "Tirol", aseUseKey, "Tirol"},     {"BY", "Bayern", 7, ""}};
  for (const tCase& c : cases) {
    const TAdddressStateEntry entry(QString::fromUtf8(c.vKey), QString::fromUtf8(c.vText), c.vUsage);
    EXPECT_EQ(entry.UsedEntryText(), QString::fromUtf8(c.vUsed))
        << c.vKey << "/" << c.vText << "/" << c.vUsage;
  }
}

TEST(StateListLoader, WithoutTextsTheListStaysEmpty) {
  TAddressStateListLoaderLMR loader;
  EXPECT_TRUE(loader.LoadList(aseUseKey, Texts({})));
  // An empty hook must not be called, as an empty std::function would throw; having no texts
  // counts as success.
  EXPECT_TRUE(loader.LoadList(aseUseKey, TLangStringHookFunc()));
  EXPECT_EQ(loader.Count(), 0);
}

}  // namespace
