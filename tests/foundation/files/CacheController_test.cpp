/*
 * Checks a bounded cache of shared items that are looked up by key without regard to case. New
 * items enter at the front and the last one is evicted when the cache is full, while repeated hits
 * bring an item back to the front. The tests read the order through the key list and the lifetime
 * of items through a counter in the fixture, so they notice both a wrong eviction and an item that
 * is kept too long.
 */
#include "foundation/files/CacheController.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// An item that owns a payload, as the node data and article caches do.
class TPayloadItem : public tDataCacheItem {
 public:
  // The counter belongs to the fixture and must outlive the item, since the destructor writes to
  // it.
  TPayloadItem(const QString& pKey, int* pAlive) : tDataCacheItem(pKey), vAlive(pAlive) { ++*vAlive; }
  ~TPayloadItem() override { --*vAlive; }
  QString Payload() const { return QStringLiteral("data of ") + Key(); }

 private:
  int* vAlive;
};

class CacheControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<TPayloadItem> Make(const QString& key) {
    return std::make_shared<TPayloadItem>(key, &alive);
  }

  // Lists the keys from front to back, so the last one is the next to be evicted. Reading the list
  // does not count as a hit; otherwise the checks between hits would disturb the order they look
  // at.
  static QStringList Keys(const tDataCacheController& cache) {
    QStringList keys;
    for (const auto& item : cache.List()) keys << item->Key();
    return keys;
  }

  int alive = 0;
};

TEST_F(CacheControllerTest, NewItemsGoInFrontAndTheLastIsEvicted) {
  tDataCacheController cache(3);
  for (const char* key : {"a", "b", "c", "d"}) ASSERT_TRUE(cache.Add(Make(QLatin1String(key))));
  EXPECT_EQ(Keys(cache), (QStringList{"d", "c", "b"}));
  EXPECT_EQ(cache.Item(QStringLiteral("a")), nullptr);
  EXPECT_EQ(alive, 3);  // the evicted item was freed
}

// Four hits leave the order as it is and the fifth moves the item, so an often used item survives
// without a reordering on every lookup.
TEST_F(CacheControllerTest, EveryFifthHitMovesToTheFront) {
  tDataCacheController cache(3);
  for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(cache.Add(Make(QLatin1String(key))));
  for (int hit = 1; hit <= 4; ++hit) ASSERT_NE(cache.Item(QStringLiteral("A")), nullptr);  // case ignored
  EXPECT_EQ(Keys(cache), (QStringList{"c", "b", "a"}));
  cache.Item(QStringLiteral("a"));
  EXPECT_EQ(Keys(cache), (QStringList{"a", "c", "b"}));

  // The promoted item is evicted last; the count starts again.
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("d"))));
  // Before this Add the order was a, c, b. The item b is last and goes, although it was added
  // after a.
  EXPECT_EQ(Keys(cache), (QStringList{"d", "a", "c"}));
  // Four hits on c stay below the limit, so it remains last.
  for (int hit = 1; hit <= 4; ++hit) cache.Item(QStringLiteral("c"));
  EXPECT_EQ(Keys(cache), (QStringList{"d", "a", "c"}));
}

TEST_F(CacheControllerTest, OneHundredAndFirstNodeEvictsTheOldestUnlessPromoted) {
  tDataCacheController cache(100);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(cache.Add(Make(QString::number(i))));
  // Item 0 is the oldest of the hundred and would be evicted next. Five hits move it to the front,
  // which leaves item 1 at the end to make room for item 100.
  for (int hit = 0; hit < 5; ++hit) cache.Item(QStringLiteral("0"));
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("100"))));
  EXPECT_NE(cache.Item(QStringLiteral("0")), nullptr);
  EXPECT_EQ(cache.Item(QStringLiteral("1")), nullptr);
  EXPECT_EQ(cache.Count(), 100);
}

TEST_F(CacheControllerTest, HeldItemsOutliveEvictionRemovalAndClear) {
  tDataCacheController cache(1);
  // With room for one item UseCache answers false, yet Add and Item still work as the next lines
  // show.
  EXPECT_FALSE(cache.UseCache());
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("node1"))));
  auto held = std::dynamic_pointer_cast<TPayloadItem>(cache.Item(QStringLiteral("node1")));
  ASSERT_NE(held, nullptr);

  ASSERT_TRUE(cache.Add(Make(QStringLiteral("node2"))));  // evicts node1
  EXPECT_EQ(cache.Item(QStringLiteral("node1")), nullptr);
  EXPECT_EQ(held->Payload(), QStringLiteral("data of node1"));
  // One payload is the evicted node1, kept alive only by held, and the other is node2 in the
  // cache.
  EXPECT_EQ(alive, 2);

  // The cache and its callers share ownership, so Remove and Clear give up only the cache's share.
  // The payloads go when the last holder lets go, which is why the counter reaches zero only after
  // both resets.
  auto second = cache.Item(QStringLiteral("node2"));
  cache.Remove(QStringLiteral("NODE2"));
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(second->Key(), QStringLiteral("node2"));
  held.reset();
  second.reset();
  EXPECT_EQ(alive, 0);
}

TEST_F(CacheControllerTest, DuplicateKeysAreRefusedWithoutChange) {
  tDataCacheController cache(2);
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("a"))));
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("b"))));
  // The cache is full here, so the duplicate has to be detected before room is made. Evicting
  // first would lose the item a and then accept the new A.
  EXPECT_FALSE(cache.Add(Make(QStringLiteral("A"))));
  EXPECT_FALSE(cache.Add(nullptr));
  EXPECT_EQ(Keys(cache), (QStringList{"b", "a"}));  // nothing evicted for the refused item
  EXPECT_EQ(alive, 2);
}

// Keys in ASCII and beyond, sharing long beginnings as part numbers do.
TEST_F(CacheControllerTest, KeysAreFoundWithoutCaseAlsoBeyondASCII) {
  tDataCacheController cache(100);
  for (const char* key : {"7QX2 214-1KG40|1", "7qx2 214-1kg41|1", "7QX2 214-1KG4|1", "Äpfel", "straße", "ǅx",
                          "a", "ab", "B", "a-b", "a_b"})
    ASSERT_TRUE(cache.Add(Make(QString::fromUtf8(key)))) << key;
  const struct {
    const char* asked;
    const char* found;  // nullptr: none
  } cases[] = {
      {"7qx2 214-1kg40|1", "7QX2 214-1KG40|1"},
      {"7QX2 214-1KG41|1", "7qx2 214-1kg41|1"},
      {"7qx2 214-1KG4|1", "7QX2 214-1KG4|1"},
      {"7QX2 214-1KG42|1", nullptr},
      {"äPFEL", "Äpfel"},
      {"ÄPFEL ", nullptr},
      {"STRAßE", "straße"},
      {"STRASSE", nullptr},  // no full case folding
      {"Ǆx", "ǅx"},
      {"ǆX", "ǅx"},
      {"A", "a"},
      {"AB", "ab"},
      {"b", "B"},
      {"abc", nullptr},
      {"A-B", "a-b"},
      {"A_B", "a_b"},
      {"a^b", nullptr},  // "^" lies between upper and lower case letters
  };
  for (const auto& c : cases) {
    // The item found keeps the spelling it was added with, so the key is compared exactly with
    // that of the table. A lookup never answers with a key that merely shares a beginning.
    const tDataCacheItemPtr item = cache.Item(QString::fromUtf8(c.asked));
    if (!c.found)
      EXPECT_EQ(item, nullptr) << c.asked;
    else
      EXPECT_TRUE(item && item->Key() == QString::fromUtf8(c.found)) << c.asked;
  }
  EXPECT_FALSE(cache.Add(Make(QString::fromUtf8("ÄPFEL"))));
  EXPECT_EQ(cache.Count(), 11);
}

// The evicted item can be the one the new key is placed before.
TEST_F(CacheControllerTest, EvictingTheNeighbourOfTheNewKey) {
  tDataCacheController cache(2);
  // Adding b to the full cache evicts c, which is also the key that follows b in sorted order. A
  // position found before the eviction must not be used after it.
  for (const char* key : {"c", "a", "b"}) ASSERT_TRUE(cache.Add(Make(QLatin1String(key))));
  EXPECT_EQ(Keys(cache), (QStringList{"b", "a"}));
  EXPECT_EQ(cache.Item(QStringLiteral("c")), nullptr);
  EXPECT_NE(cache.Item(QStringLiteral("B")), nullptr);
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("d"))));
  EXPECT_EQ(Keys(cache), (QStringList{"d", "b"}));
  EXPECT_NE(cache.Take(QStringLiteral("b")), nullptr);
  // The item returned by Take was a temporary and is already freed, so only d is left.
  EXPECT_EQ(alive, 1);
}

// Zero and negative capacities are raised to one, so the cache can still hold the item just added.
TEST_F(CacheControllerTest, CapacityBelowOneCountsAsOne) {
  for (int capacity : {0, -5}) {
    tDataCacheController cache(capacity);
    EXPECT_EQ(cache.MaxCacheCapacity(), 1);
    EXPECT_FALSE(cache.UseCache());
  }
  EXPECT_TRUE(tDataCacheController(2).UseCache());
}

// After removing an absent key the item a must still be there, and after removing a itself its key
// must no longer count as a duplicate.
TEST_F(CacheControllerTest, RemoveOfAnAbsentKeyChangesNothing) {
  tDataCacheController cache(5);
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("a"))));
  cache.Remove(QStringLiteral("zzz"));
  EXPECT_EQ(Keys(cache), QStringList{"a"});
  // A removed key can be added again.
  cache.Remove(QStringLiteral("a"));
  EXPECT_TRUE(cache.Add(Make(QStringLiteral("a"))));
}

TEST_F(CacheControllerTest, TakeHandsTheItemOverAndLeavesTheRestInOrder) {
  tDataCacheController cache(3);
  for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(cache.Add(Make(QLatin1String(key))));
  auto taken = std::dynamic_pointer_cast<TPayloadItem>(cache.Take(QStringLiteral("B")));  // case ignored
  ASSERT_NE(taken, nullptr);
  // A count of one proves that the caller is now the only owner.
  EXPECT_EQ(taken.use_count(), 1) << "the cache keeps no share";
  EXPECT_EQ(taken->Payload(), QStringLiteral("data of b"));
  EXPECT_EQ(Keys(cache), (QStringList{"c", "a"}));
  EXPECT_EQ(cache.Item(QStringLiteral("b")), nullptr);
  EXPECT_EQ(cache.Take(QStringLiteral("b")), nullptr);
  EXPECT_EQ(cache.Take(QStringLiteral("zzz")), nullptr);
  // The key is free again and the room is there: nothing is evicted.
  ASSERT_TRUE(cache.Add(Make(QStringLiteral("b"))));
  EXPECT_EQ(Keys(cache), (QStringList{"b", "c", "a"}));
  // Three items are in the cache and the old b is still held by taken. It is a different object
  // from the new b, although the keys are equal.
  EXPECT_EQ(alive, 4);
  taken.reset();
  EXPECT_EQ(alive, 3);
}

}  // namespace
