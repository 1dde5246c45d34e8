// Cart files from elsewhere and saves cut short: a cart of an older
// program opens and saves on, each broken cart fails to open and is left as
// it was without a lock, and a child saving a large cart killed at random
// moments always leaves a cart that opens with its old or new content.
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <thread>

#include "CartFileSupport.h"
#include "TestSupport.h"
#include "carts/ShoppingCart.h"

using namespace carttest;

namespace {

QString Fixture(const QString& pName) {
  return testsupport::testDataDir() + QStringLiteral("/carts/") + pName;
}

class CartBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }

  // A copy of a fixture in the scratch folder (a load puts its lock beside).
  QString Copy(const QString& pFixture) {
    const QString lTarget = vDir.filePath(QFileInfo(pFixture).fileName());
    QFile::remove(lTarget);
    EXPECT_TRUE(QFile::copy(Fixture(pFixture), lTarget));
    return lTarget;
  }

  QTemporaryDir vDir;
};

TEST_F(CartBadInputTest, ACartOfAnOlderProgramOpensAndSavesOn) {
  const QString lFile = Copy(QStringLiteral("legacy.order"));
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(lFile));
  auto* lOrder = dynamic_cast<TSCOrder*>(lCart.SCData());
  ASSERT_NE(lOrder, nullptr);
  EXPECT_EQ(lOrder->Name.vValue, QStringLiteral("legacy"));
  EXPECT_EQ(lOrder->ModifiedCount(), 1);
  EXPECT_EQ(lOrder->Header()->ProjectID.vValue, QStringLiteral("P-2019-07"));
  EXPECT_EQ(lOrder->Header()->CustomerPriceGroup.vValue, QStringLiteral("PG7"));
  EXPECT_EQ(lOrder->OrderHeader()->OrderInfo.vValue, QStringLiteral("Rahmenauftrag"));
  EXPECT_EQ(lOrder->Header()->State->Value(), osNew);
  ASSERT_GT(lOrder->Positions()->FlatList().Count(), 0);
  // Price types stored without unit get the article's.
  auto* lFirst = dynamic_cast<TSCPositionArticle*>(lOrder->Positions()->FlatList().Items(0));
  ASSERT_NE(lFirst, nullptr);
  const tPartNoPriceType* lCP = lFirst->Prices().GetPartNoPriceType(QStringLiteral("CP"));
  ASSERT_NE(lCP, nullptr);
  EXPECT_FALSE(lCP->QtyUnit.vValue.isEmpty());

  ASSERT_TRUE(lCart.SaveCart());
  const QStringList lEntries = EntryNames(lFile);
  EXPECT_EQ(lEntries.size(), 4);
  EXPECT_TRUE(lEntries.contains(QStringLiteral("Archive/Data.XML.20240131_14-05-09.XML")));
  ASSERT_TRUE(lCart.CloseCart());
  // Written by us, the header carries today's names.
  const QByteArray lData = EntryBytes(lFile, QStringLiteral("Data.XML"));
  EXPECT_TRUE(lData.contains("name=\"projectname\">P-2019-07<"));
  EXPECT_TRUE(lData.contains("name=\"customerpricegroup\">PG7<"));
}

class BrokenCarts : public CartBadInputTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenCarts, FailToOpenAndStayAsTheyWere) {
  const QString lFile = Copy(QStringLiteral("broken/") + QString::fromLatin1(GetParam()));
  const QByteArray lBefore = testsupport::readFile(lFile);
  TTestCart lCart;
  EXPECT_FALSE(lCart.LoadCart(lFile));
  EXPECT_EQ(lCart.SCData(), nullptr);
  EXPECT_FALSE(lCart.DataLoader()->Active());
  EXPECT_EQ(testsupport::readFile(lFile), lBefore);
  EXPECT_FALSE(IsCartInUse(lFile));
  EXPECT_EQ(QDir(vDir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QFileInfo(lFile).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenCarts,
                         ::testing::Values("no-data.order", "truncated-xml.order", "truncated-zip.order",
                                           "ordertype0.order", "ordertype4.order", "not-a-zip.order",
                                           "dotdot.order", "oversized.order"));

// ---- killed while saving ------------------------------------------------------------

// A child loads the cart and saves it in a loop, each time with one more
// position; it is killed at a random moment. The cart then opens with a
// whole document and its lock is free.
TEST_F(CartBadInputTest, ACartKilledWhileSavingOpensWithOldOrNewContent) {
  const QString lFile = vDir.filePath(QStringLiteral("Gross.order"));
  int lInitial = 0;
  {
    TTestCart lCart;
    ASSERT_TRUE(lCart.CreateCart(kSCTypeOrder));
    lCart.SCData()->SetDataMode(cdmLoad);
    for (int i = 1; i <= 200; ++i) lCart.SCData()->Positions()->Append(Article(i * 10));
    lCart.SCData()->SetDataMode(cdmWork);
    ASSERT_TRUE(lCart.SaveCart(lFile));
    ASSERT_TRUE(lCart.CloseCart());
    lInitial = 200;
  }
  QRandomGenerator lRandom(4711);
  int lLastCount = lInitial;
  for (int lRound = 0; lRound < 12; ++lRound) {
    int lReady[2];
    ASSERT_EQ(::pipe(lReady), 0);
    const pid_t lPid = ::fork();
    if (lPid == 0) {
      ::close(lReady[0]);
      TTestCart lCart;
      if (!lCart.LoadCart(lFile)) ::_exit(2);
      (void)!::write(lReady[1], "1", 1);
      for (int i = 0;; ++i) {
        lCart.SCData()->Positions()->Append(Article(10000 + i));
        if (!lCart.SaveCart()) ::_exit(3);
      }
    }
    ::close(lReady[1]);
    char lByte = 0;
    const bool lStarted = ::read(lReady[0], &lByte, 1) == 1;
    ::close(lReady[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(lRandom.bounded(1000, 900000)));
    ::kill(lPid, SIGKILL);
    int lStatus = 0;
    ::waitpid(lPid, &lStatus, 0);
    ASSERT_TRUE(lStarted) << "round " << lRound;
    ASSERT_TRUE(WIFSIGNALED(lStatus)) << "round " << lRound << " exit " << WEXITSTATUS(lStatus);

    EXPECT_FALSE(IsCartInUse(lFile)) << "round " << lRound;
    TTestCart lCart;
    ASSERT_TRUE(lCart.LoadCart(lFile)) << "round " << lRound;
    const int lCount = lCart.SCData()->Positions()->GetPosCountSpecial(pctAll);
    // Old content, or a later save: positions are only ever added.
    EXPECT_GE(lCount, lLastCount) << "round " << lRound;
    lLastCount = lCount;
    ASSERT_TRUE(lCart.CloseCart());
  }
  EXPECT_GT(lLastCount, lInitial);
}

}  // namespace
