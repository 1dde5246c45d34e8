/*
 * Checks a newest-first list of search texts, first in memory and then across a save and a load.
 * Texts go in through AddTextToSearchLookuplist and come back through Items and Text. Settings
 * travel through two callbacks backed by one map, so the second list sees just what the first one
 * wrote plus one value planted by the test.
 */
#include "catalog/search/LMRSearchLookupList.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

QStringList Added(const QStringList& pTexts) {
  TLMRSearchLookupList lList;
  for (const QString& lText : pTexts) lList.AddTextToSearchLookuplist(lText);
  return lList.Items();
}

TEST(LMRSearchLookupList, KeepsTenNewestFirstWithoutDuplicatesOfAnyCase) {
  struct Case {
    const char* name;
    QStringList added;
    QStringList items;
  };
  // Two more than the list holds, so a1 and a2, the oldest, drop off the end.
  const QStringList kTwelve = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"};
  const Case kCases[] = {
      {"newest first", {"7QX2", "8KV1"}, {"8KV1", "7QX2"}},
      {"empty ignored", {"7QX2", "", "8KV1", ""}, {"8KV1", "7QX2"}},
      {"again moves to the top", {"7QX2", "8KV1", "9LM0", "7QX2"}, {"7QX2", "9LM0", "8KV1"}},
      {"other case replaces", {"7qx2 214", "8KV1", "7QX2 214"}, {"7QX2 214", "8KV1"}},
      {"ten at most", kTwelve, {"a12", "a11", "a10", "a9", "a8", "a7", "a6", "a5", "a4", "a3"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Added(c.added), c.items);
  }
  TLMRSearchLookupList lList;
  lList.AddTextToSearchLookuplist("7QX2");
  EXPECT_EQ(lList.Text(), "7QX2");
  // An empty text changes neither the items nor Text, which keeps the last real entry.
  lList.AddTextToSearchLookuplist("");
  EXPECT_EQ(lList.Text(), "7QX2");
}

TEST(LMRSearchLookupList, RestoresItsOrderAfterARestart) {
  QMap<QString, QString> lStore;
  QList<TSettingsHookContent> lLevels;
  const TSetSettingsHookFunc lSet = [&](const QString& pKey, const QString& pValue, TSettingsHookContent p) {
    lStore[pKey] = pValue;
    lLevels << p;
    return true;
  };
  const TGetSettingsHookFunc lGet = [&](const QString& pKey, const QString& pDefault) {
    return lStore.value(pKey, pDefault);
  };
  TLMRSearchLookupList lFirst;
  for (const QString& lText : {"a", "b", "c"}) lFirst.AddTextToSearchLookuplist(lText);
  ASSERT_TRUE(lFirst.SaveSettings(lSet));
  // Numbering starts at the newest text: after a, b, c the list reads c, b, a, so c gets 01 and a
  // gets 03.
  EXPECT_EQ(lStore.value("Catalogsearch/Lookuplist/01"), "c");
  EXPECT_EQ(lStore.value("Catalogsearch/Lookuplist/03"), "a");
  EXPECT_TRUE(std::all_of(lLevels.begin(), lLevels.end(), [](auto p) { return p == shcUserdata; }));
  // A key beyond the count keeps its earlier value and comes back.
  lStore["Catalogsearch/Lookuplist/10"] = "old";
  TLMRSearchLookupList lSecond;
  // Added before loading to show the merge: loaded entries go ahead of it, and Text is empty
  // afterwards.
  lSecond.AddTextToSearchLookuplist("typed");
  lSecond.LoadSettings(lGet);
  EXPECT_EQ(lSecond.Items(), QStringList({"c", "b", "a", "old", "typed"}));
  EXPECT_EQ(lSecond.Text(), QString());
  EXPECT_FALSE(lSecond.SaveSettings({}));
  const TSetSettingsHookFunc lFailing = [](const QString&, const QString&, TSettingsHookContent) {
    return false;
  };
  EXPECT_FALSE(lSecond.SaveSettings(lFailing));
}

}  // namespace
