/*
 * Checks that the node data controller loads a node once and then hands out the same shared item,
 * and that an item stays usable after eviction or after the controller is gone. The fixture opens
 * a catalogue file through a backend and initialises one controller on it; tests that need a
 * special loader or a fresh cache build their own. Identical pointers show a cache hit and
 * different pointers a reload, so the tests hold on to the first item while they compare.
 */
#include "foundation/nodedata/LMRNodeDataController.h"

#include "NodeDataFixture.h"

namespace {

TLMRTreeKey Key(const QString& pNode) { return TLMRTreeKey::Create(1, 1.0f, pNode); }
// F1, F2 and so on match no row of the catalogue; each one still takes a cache slot, with an empty
// item.
TLMRTreeKey Filler(int pNo) { return Key(QStringLiteral("F%1").arg(pNo)); }

// Fails its first pFailures loads, then loads empty node data.
class TFlakyLoader : public TLMRNodeDataLoader {
 public:
  TFlakyLoader(int pFailures, int* pCalls) : vFailures(pFailures), vCalls(pCalls) {}
  // Counts before comparing: with two failures, calls 1 and 2 return false and call 3 returns
  // true. The counter lives in the test because the controller takes over the loader.
  bool LoadNodeData(tDBBackend*) override { return ++*vCalls > vFailures; }

 private:
  int vFailures;
  int* vCalls;
};

class TNoDefinitions : public TLMRNodeDataDefinitionLoader {
 public:
  bool LoadNodeDataDefinition(tDBBackend*) override { return false; }
};

class LMRNodeDataControllerTest : public tNodeDataDBTest {
 protected:
  void SetUp() override {
    tNodeDataDBTest::SetUp();
    vBackend = OpenBackend(MakeCatalog("Cat.db"));
    vController = std::make_unique<tLMRNodeDataController>(vBackend.get());
    ASSERT_TRUE(vController->Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                                  std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
  }

  // Declared before the controller, which works on its raw pointer, so that the controller is
  // destroyed first.
  std::unique_ptr<tDBBackend> vBackend;
  std::unique_ptr<tLMRNodeDataController> vController;
};

}  // namespace

TEST(LMRNodeDataControllerInit, BothLoadersAreNeeded) {
  tLMRNodeDataController lController(nullptr);
  EXPECT_FALSE(lController.Init(nullptr, std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
  EXPECT_FALSE(lController.Init(std::make_unique<TLMRNodeDataLoaderCAT>(), nullptr));
  EXPECT_EQ(lController.GetNodeData(Key("N1")), nullptr);
  // A catalogue without page kinds still initialises.
  EXPECT_TRUE(
      lController.Init(std::make_unique<TLMRNodeDataLoaderCAT>(), std::make_unique<TNoDefinitions>()));
}

TEST_F(LMRNodeDataControllerTest, NodeDataAreLoadedOnceAndThenServedFromTheCache) {
  // PIC, INFO, ORDER and ACC from the catalogue, plus the node image.
  EXPECT_EQ(vController->Definitions().Count(), 5);
  const tLMRNodeDataItemPtr lFirst = vController->GetNodeData(Key("N1"));
  ASSERT_NE(lFirst, nullptr);
  // The two node image rows and the row of the unknown kind NOPE add no page.
  EXPECT_EQ(lFirst->PageCount(), 4);
  EXPECT_EQ(lFirst->TreeKey().GetKeyStr(), QStringLiteral("KEY_01_001000_N1"));
  EXPECT_EQ(vController->GetNodeData(Key("N1")), lFirst);
  // The cache key is the key text: a dash in the node id makes no new entry.
  EXPECT_EQ(vController->GetNodeData(Key("N-1")), lFirst);
  // A node without rows is cached too.
  const tLMRNodeDataItemPtr lEmpty = vController->GetNodeData(Key("N9"));
  ASSERT_NE(lEmpty, nullptr);
  EXPECT_EQ(lEmpty->PageCount(), 0);
  EXPECT_EQ(vController->GetNodeData(Key("N9")), lEmpty);
}

TEST_F(LMRNodeDataControllerTest, TheHundredAndFirstNodeEvictsTheOldestWhileItsHolderKeepsIt) {
  tLMRNodeDataItemPtr lHeld = vController->GetNodeData(Key("N1"));
  ASSERT_NE(lHeld, nullptr);
  const std::weak_ptr<tLMRNodeDataItem> lWatch = lHeld;
  // N1 and F1 to F99 make 100 nodes. N1 is not requested again meanwhile, so it stays the oldest.
  for (int i = 1; i < tLMRNodeDataController::kCacheCapacity; ++i)
    ASSERT_NE(vController->GetNodeData(Filler(i)), nullptr);
  // 100 nodes: all still cached.
  EXPECT_EQ(vController->GetNodeData(Filler(1)), vController->GetNodeData(Filler(1)));
  // The 101st node pushes N1 out of the cache; from here lHeld keeps the old item alive.
  ASSERT_NE(vController->GetNodeData(Filler(100)), nullptr);

  const tLMRNodeDataItemPtr lReloaded = vController->GetNodeData(Key("N1"));
  ASSERT_NE(lReloaded, nullptr);
  // Meaningful only while lHeld lives: a freed item could pass its address on to the reloaded one.
  EXPECT_NE(lReloaded, lHeld);
  // The evicted data stay whole for their holder, definitions included.
  const tLMRNodeDataPageItem* lInfo = lHeld->GetPageByID(QStringLiteral("INFO"));
  ASSERT_NE(lInfo, nullptr);
  EXPECT_EQ(lInfo->GetData(0)->DataLink(), QStringLiteral("i_de.htm"));
  EXPECT_EQ(lInfo->Definition()->GetName(QStringLiteral("DE")), QStringLiteral("Info"));
  EXPECT_EQ(lHeld->GetPageByID(QStringLiteral("ORDER"))->GetData(0)->Data()->GetHeaderText(0, "EN"),
            QStringLiteral("Voltage"));
  // lHeld was the last owner, so the weak pointer must expire now.
  lHeld.reset();
  EXPECT_TRUE(lWatch.expired());
}

TEST_F(LMRNodeDataControllerTest, EveryFifthHitMovesANodeToTheFront) {
  struct tCase {
    int vHits;
    bool vKept;
  } const lCases[] = {{4, false}, {5, true}};
  for (const tCase& c : lCases) {
    SCOPED_TRACE(c.vHits);
    tLMRNodeDataController lController(vBackend.get());
    ASSERT_TRUE(lController.Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                                 std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
    const tLMRNodeDataItemPtr lOldest = lController.GetNodeData(Key("N1"));
    const tLMRNodeDataItemPtr lNextOldest = lController.GetNodeData(Filler(1));
    for (int i = 2; i < tLMRNodeDataController::kCacheCapacity; ++i) lController.GetNodeData(Filler(i));
    // The first load is no hit. After four hits N1 is still the oldest entry; the fifth moves it
    // ahead of the fillers.
    for (int i = 0; i < c.vHits; ++i) ASSERT_EQ(lController.GetNodeData(Key("N1")), lOldest);
    // Goes beyond the capacity and evicts the oldest node: N1 after four hits, F1 after five.
    lController.GetNodeData(Filler(100));
    EXPECT_EQ(lController.GetNodeData(Key("N1")) == lOldest, c.vKept);
    // When N1 stayed, the next oldest node went instead.
    if (c.vKept) {
      EXPECT_NE(lController.GetNodeData(Filler(1)), lNextOldest);
    }
  }
}

TEST_F(LMRNodeDataControllerTest, NodeDataOutliveTheController) {
  tLMRNodeDataItemPtr lData = vController->GetNodeData(Key("N1"));
  // Controller and backend both go before the item is read, so the item must own its pages and
  // share its definitions.
  vController.reset();
  vBackend.reset();
  ASSERT_NE(lData->NodeImage(), nullptr);
  EXPECT_TRUE(lData->NodeImage()->DataPageDef()->IsNodeImage());
  EXPECT_EQ(lData->GetPageByIndex(1)->Definition()->GetName(QStringLiteral("EN")),
            QStringLiteral("Pictures"));
}

TEST_F(LMRNodeDataControllerTest, AFailedLoadIsNotCachedAndTriedAgain) {
  int lCalls = 0;
  tLMRNodeDataController lController(vBackend.get());
  ASSERT_TRUE(lController.Init(std::make_unique<TFlakyLoader>(2, &lCalls),
                               std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
  EXPECT_EQ(lController.GetNodeData(Key("N1")), nullptr);
  EXPECT_EQ(lController.GetNodeData(Key("N1")), nullptr);
  const tLMRNodeDataItemPtr lData = lController.GetNodeData(Key("N1"));
  EXPECT_NE(lData, nullptr);
  EXPECT_EQ(lController.GetNodeData(Key("N1")), lData);
  // Two failed loads and a good one; the fourth request is a hit and does not reach the loader.
  EXPECT_EQ(lCalls, 3);
}

TEST_F(LMRNodeDataControllerTest, WithoutTheNodeDataTableNothingIsServed) {
  // Never initialised, so it knows no tables. The controller's Init still succeeds, because
  // missing page kinds are no error there.
  tDBBackend lEmpty;
  tLMRNodeDataController lController(&lEmpty);
  ASSERT_TRUE(lController.Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                               std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
  EXPECT_EQ(lController.Definitions().Count(), 1);  // the node image
  EXPECT_EQ(lController.GetNodeData(Key("N1")), nullptr);
}
