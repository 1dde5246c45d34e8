/*
 * Checks bookmarks at two levels: the text form in which they are stored, and lists that load,
 * change and save that text. Several lists connected to one memory store play the part of several
 * program windows. The tests compare both the raw stored text and the names a list shows, because
 * the two may differ when a bookmark's node is not loaded.
 */
#include "catalog/bookmarks/BookmarkList.h"

#include <gtest/gtest.h>

#include <QMap>

#include "LogCapture.h"
#include "TreeStoreFixture.h"
#include "catalog/bookmarks/BookmarkItemComparer.h"
#include "catalog/tree/LMRTreeController.h"

namespace {

// One settings store in memory, shared like the program's settings.
struct TMemoryStore {
  QMap<QString, QString> Values;
  // Counts successful writes only, so a test can prove that a refused change wrote nothing.
  int Writes = 0;
  bool Fail = false;

  // The hooks keep a pointer to this store, so it must outlive the lists that use them. Here the
  // lists are locals of the test body and go before the fixture's member.
  TGetSettingsHookFunc Get() {
    return [this](const QString& k, const QString& d) { return Values.value(k, d); };
  }
  TSetSettingsHookFunc Set() {
    return [this](const QString& k, const QString& v, TSettingsHookContent c) {
      EXPECT_EQ(c, shcUserdata);
      // Checked before anything is changed, so a failed write leaves the old text and the count as
      // they were.
      if (Fail) return false;
      ++Writes;
      Values[k] = v;
      return true;
    };
  }
};

TEST(BookmarkStorage, TextRoundTrip) {
  struct Case {
    const char* what;
    std::vector<TBookmarkEntry> entries;
    const char* text;
  };
  // An item is quoted as a whole if it contains a bar or a quote, and the quotes inside are
  // doubled: the name x|"y"=z gives "KEY_00_001000_A=x|""y""=z". Only the first equals sign
  // separates key and name, so later ones need no quoting.
  const Case lCases[] = {
      {"none", {}, ""},
      {"plain",
       {{"KEY_00_001000_A", "Schütze"}, {"KEY_00_001000_B", "Motoren"}},
       "KEY_00_001000_A=Schütze|KEY_00_001000_B=Motoren"},
      {"a bar is quoted", {{"KEY_00_001000_A", "links|rechts"}}, "\"KEY_00_001000_A=links|rechts\""},
      {"quotes are doubled", {{"KEY_00_001000_A", "12\" Display"}}, "\"KEY_00_001000_A=12\"\" Display\""},
      {"an equals sign stays in the name", {{"KEY_00_001000_A", "a=b"}}, "KEY_00_001000_A=a=b"},
      {"all together",
       {{"KEY_00_001000_A", "x|\"y\"=z"}, {"KEY_00_001000_B", ""}},
       "\"KEY_00_001000_A=x|\"\"y\"\"=z\"|KEY_00_001000_B="},
  };
  for (const Case& c : lCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BookmarkStorage::ToText(c.entries), QString::fromUtf8(c.text));
    EXPECT_EQ(BookmarkStorage::FromText(QString::fromUtf8(c.text)), c.entries);
  }
  // Items without a key are skipped.
  EXPECT_EQ(BookmarkStorage::FromText("=name|nothing|KEY_00_001000_A=a||"),
            (std::vector<TBookmarkEntry>{{"KEY_00_001000_A", "a"}}));
}

class BookmarkListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = navtest::MakeTreeStore();
    controller = std::make_unique<TLMRTreeDataController>(data.get());
  }
  // Load comes last because it needs the hooks: it reads the text from the store and looks up the
  // node of each key.
  void Connect(TBookmarkList& pList) {
    pList.SetOnGetSettings(store.Get());
    pList.SetOnSetSettings(store.Set());
    pList.SetFindNode([this](const TLMRTreeKey& k) { return controller->FindNode(k); });
    pList.Load();
  }
  // Looks in tree 0 only and gives null for an unknown id.
  TLMRTreeNodeItem* Node(const char* pID) { return navtest::Node(*data, 0, pID); }
  static QStringList Names(const TBookmarkList& pList) {
    QStringList lNames;
    for (int i = 0; i < pList.Count(); ++i) lNames << pList.Items(i)->BookmarkName();
    return lNames;
  }

  // Declared before the controller, which holds a plain pointer to it: members are destroyed in
  // reverse order, so the controller goes first.
  std::unique_ptr<TLMRTreeData> data;
  std::unique_ptr<TLMRTreeDataController> controller;
  TMemoryStore store;
};

// Both lists load while the store is empty. The second therefore has not seen L21 when it adds G1,
// and the expected text holds both only if Add reads the stored text again before writing.
TEST_F(BookmarkListTest, TwoWindowsAddDifferentBookmarksAndBothSurvive) {
  TBookmarkList lFirst, lSecond;
  Connect(lFirst);
  Connect(lSecond);
  ASSERT_TRUE(lFirst.Add(Node("L21"), "Motoren"));
  ASSERT_TRUE(lSecond.Add(Node("G1"), "Schalter"));
  EXPECT_EQ(store.Writes, 2) << "each change is written at once";
  EXPECT_EQ(store.Values[BookmarkStorage::kSettingsKey],
            "KEY_00_001000_G1=Schalter|KEY_00_001000_L21=Motoren");
  // The second already sees the first's bookmark; the first on its next read.
  EXPECT_EQ(Names(lSecond), (QStringList{"Schalter", "Motoren"}));
  lFirst.Load();
  EXPECT_EQ(Names(lFirst), (QStringList{"Schalter", "Motoren"}));
  // A node bookmarked in another window is not bookmarked twice.
  EXPECT_FALSE(lFirst.Add(Node("G1"), "noch einmal"));
  // Neither the duplicate nor the null node may cause a write, so the count stays at 2.
  EXPECT_FALSE(lFirst.Add(nullptr, "nichts"));
  EXPECT_EQ(store.Writes, 2);
}

// Only the key of L11 belongs to a node in the tree store. The other two must pass through every
// change unaltered, including the quoting of the last one.
TEST_F(BookmarkListTest, BookmarksOfNodesNotLoadedStayStoredAndUnshown) {
  store.Values[BookmarkStorage::kSettingsKey] =
      "KEY_00_002000_0001000000=Andere Version|KEY_00_001000_L11=Schütze|\"KEY_09_001000_X=a|b\"";
  TBookmarkList lList;
  Connect(lList);
  EXPECT_EQ(Names(lList), QStringList{"Schütze"});
  ASSERT_TRUE(lList.Add(Node("D2"), "Flansch"));
  ASSERT_TRUE(lList.Change({{"KEY_00_001000_L11", "Schütze neu"}}, {}));
  EXPECT_EQ(store.Values[BookmarkStorage::kSettingsKey],
            "KEY_00_001000_D2=Flansch|KEY_00_001000_L11=Schütze neu|KEY_00_002000_0001000000=Andere "
            "Version|\"KEY_09_001000_X=a|b\"");
  // The second argument lists the keys to remove. The list is empty afterwards although two
  // bookmarks are still stored.
  ASSERT_TRUE(lList.Change({}, {"KEY_00_001000_L11", "KEY_00_001000_D2"}));
  EXPECT_EQ(store.Values[BookmarkStorage::kSettingsKey],
            "KEY_00_002000_0001000000=Andere Version|\"KEY_09_001000_X=a|b\"");
  EXPECT_EQ(lList.Count(), 0);
}

TEST_F(BookmarkListTest, OrderByKeyNamesWithSpecialCharactersAndUnderscores) {
  TBookmarkList lList;
  Connect(lList);
  ASSERT_TRUE(lList.Add(Node("L21"), "zeta | \"quoted\" = equal"));
  ASSERT_TRUE(lList.Add(Node("A_B"), "Unterstrich"));
  ASSERT_TRUE(lList.Add(Node("D1"), "alpha"));
  // By key text, not by name.
  EXPECT_EQ(Names(lList), (QStringList{"Unterstrich", "alpha", "zeta | \"quoted\" = equal"}));
  // A fresh list has only the stored text to go by, so equal names prove that special characters
  // and order survive saving.
  TBookmarkList lReread;
  Connect(lReread);
  EXPECT_EQ(Names(lReread), Names(lList));
  // The key is found in another case, and the underscore inside the node id is not taken for a
  // separator.
  EXPECT_EQ(lReread.Find("key_00_001000_a_b")->TreeItem(), Node("A_B"));
  EXPECT_EQ(lReread.Find("KEY_00_001000_NONE"), nullptr);
  // By character code "a" comes after "B", so a negative result shows that the comparison ignores
  // case.
  EXPECT_LT(TBookmarkItemComparer::Compare("KEY_00_001000_a", "KEY_00_001000_B"), 0);
}

TEST_F(BookmarkListTest, ChangesKeepWhatOtherWindowsStoredMeanwhile) {
  TBookmarkList lMine, lOther;
  Connect(lMine);
  Connect(lOther);
  ASSERT_TRUE(lMine.Add(Node("L11"), "Schütze"));
  lOther.Load();
  ASSERT_TRUE(lOther.Add(Node("L21"), "Motoren"));
  // The first window renames what it shows; an empty name keeps the old one.
  ASSERT_TRUE(lMine.Change({{"KEY_00_001000_L11", "Schütze 2"}, {"KEY_00_001000_L21", ""}}, {}));
  EXPECT_EQ(store.Values[BookmarkStorage::kSettingsKey],
            "KEY_00_001000_L11=Schütze 2|KEY_00_001000_L21=Motoren");
}

TEST_F(BookmarkListTest, AFailedWriteIsLoggedAndTheBookmarkStaysForTheWindow) {
  TLogCapture lLog;
  TBookmarkList lList;
  Connect(lList);
  // Set after Connect, so that only the write made by Add fails. Add still reports success because
  // the bookmark remains in the list.
  store.Fail = true;
  EXPECT_TRUE(lList.Add(Node("L11"), "Schütze"));
  EXPECT_EQ(Names(lList), QStringList{"Schütze"});
  EXPECT_TRUE(lLog.Contains("Bookmarks ERROR: the bookmarks could not be saved"));
}

}  // namespace
