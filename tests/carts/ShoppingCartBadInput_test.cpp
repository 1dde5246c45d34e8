// Cart files from elsewhere and saves cut short: a cart of an older
// program opens and saves on, each broken cart fails to open and is left as
// it was without a lock, and a child saving a large cart killed at random
// moments always leaves a cart that opens with its old or new content.
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sstream>
#include <thread>

#include "CartFileSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "ZipArchiveSupport.h"
#include "carts/SCClipboard.h"
#include "carts/SCPositionGroup.h"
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

// ---- nested groups --------------------------------------------------------------------

// pDepth groups without a numbered position, each in the one before, below
// pPositions.
void AppendNestedGroups(pugi::xml_node pPositions, int pDepth) {
  for (int i = 0; i < pDepth; ++i) {
    pugi::xml_node lGroup = pPositions.append_child("position");
    lGroup.append_attribute("quantity") = 1;
    lGroup.append_attribute("type") = "group";
    pPositions = lGroup.append_child("positions");
  }
}

QByteArray Bytes(const pugi::xml_document& pXML) {
  std::ostringstream lOut;
  pXML.save(lOut, "", pugi::format_raw);
  return QByteArray::fromStdString(lOut.str());
}

// The Data.XML of an order with the article 10 and, before it, pDepth
// nested groups: 2 + 2 * pDepth levels below the root element, so the
// limit of 256 is passed from 128 groups on.
QByteArray NestedCartData(int pDepth) {
  TTestCart lCart;
  EXPECT_TRUE(lCart.CreateCart(kSCTypeOrder));
  lCart.SCData()->Positions()->Append(Article(10));
  std::unique_ptr<pugi::xml_document> lXML = lCart.SCData()->SaveToXML();
  lCart.SCData()->SetModified(false);
  AppendNestedGroups(lXML->document_element().child("position").child("positions"), pDepth);
  return Bytes(*lXML);
}

// The same groups copied, in the group the clipboard holds.
QString NestedClipboardText(int pDepth) {
  pugi::xml_document lXML;
  pugi::xml_node lGroup = lXML.append_child("clipboard").append_child("position");
  lGroup.append_attribute("quantity") = 1;
  lGroup.append_attribute("type") = "group";
  AppendNestedGroups(lGroup.append_child("positions"), pDepth);
  return QString::fromUtf8(Bytes(lXML));
}

// How many groups nest in each other from pGroup down its first children.
int NestingDepth(const TSCPositionGroup* pGroup) {
  int lDepth = 0;
  for (const TSCPosition* lNode = pGroup; lNode && lNode->GetPosType() == TSCPosition::kPosTypeGroup;
       lNode = static_cast<const TSCPositionGroup*>(lNode)->GetPositionByIndex(0))
    ++lDepth;
  return lDepth;
}

class NestedCarts : public CartBadInputTest, public ::testing::WithParamInterface<int> {};

// Groups that hold no numbered position take the number of their last
// child, each level asked once: forty levels open as quickly as two, and so
// does the deepest cart allowed.
TEST_P(NestedCarts, OpenWithTheirGroupsBeforeTheArticle) {
  const int lDepth = GetParam();
  const QString lFile = vDir.filePath(QStringLiteral("Nested.order"));
  ASSERT_TRUE(testsupport::MakeArchive(lFile, {{"Data.XML", NestedCartData(lDepth)}}));
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(lFile));
  TSCPositionGroup* lRoot = lCart.SCData()->Positions();
  ASSERT_EQ(lRoot->PosCount(), 2);
  EXPECT_EQ(NestingDepth(lRoot) - 1, lDepth);
  EXPECT_EQ(lRoot->GetPositionByIndex(0)->GetPosNumber(), -1);
  EXPECT_EQ(lRoot->GetPositionByIndex(1)->GetPosNumber(), 10);
  EXPECT_EQ(lRoot->FlatList().Count(), 1);
  // Saved and opened again, the same tree.
  lCart.SCData()->SetModified(true);
  ASSERT_TRUE(lCart.CloseCart());
  TTestCart lAgain;
  ASSERT_TRUE(lAgain.LoadCart(lFile));
  EXPECT_EQ(NestingDepth(lAgain.SCData()->Positions()) - 1, lDepth);

  std::unique_ptr<TSCPositionGroup> lPasted = TSCClipboard::GroupFromText(NestedClipboardText(lDepth));
  ASSERT_TRUE(lPasted);
  EXPECT_EQ(NestingDepth(lPasted.get()) - 1, lDepth);
}

INSTANTIATE_TEST_SUITE_P(Depths, NestedCarts, ::testing::Values(40, 127));

class TooDeepCarts : public CartBadInputTest, public ::testing::WithParamInterface<int> {};

// Deeper than 256 elements the position tree, read recursively, is not
// built: the cart does not open, the file stays, and the same groups do not
// paste.
TEST_P(TooDeepCarts, AreRefusedAndStayAsTheyWere) {
  const int lDepth = GetParam();
  const QString lFile = vDir.filePath(QStringLiteral("Deep.order"));
  ASSERT_TRUE(testsupport::MakeArchive(lFile, {{"Data.XML", NestedCartData(lDepth)}}));
  const QByteArray lBefore = testsupport::readFile(lFile);
  TLogCapture lLog;
  {
    TTestCart lCart;
    EXPECT_FALSE(lCart.LoadCart(lFile));
    EXPECT_EQ(lCart.SCData(), nullptr);
    EXPECT_FALSE(lCart.DataLoader()->Active());
  }
  EXPECT_TRUE(lLog.Contains(QStringLiteral("Data.XML nested deeper than 256 levels; not opened")))
      << lLog.Lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(testsupport::readFile(lFile), lBefore);
  EXPECT_FALSE(IsCartInUse(lFile));

  // The document itself, as an import hands it over, loads nothing either.
  TTestCart lTarget;
  ASSERT_TRUE(lTarget.CreateCart(kSCTypeOrder));
  pugi::xml_document lXML;
  const QByteArray lData = NestedCartData(lDepth);
  ASSERT_TRUE(lXML.load_buffer(lData.constData(), size_t(lData.size())));
  EXPECT_FALSE(lTarget.SCData()->LoadFrom(lXML));
  EXPECT_EQ(lTarget.SCData()->Positions()->PosCount(), 0);
  EXPECT_TRUE(lLog.Contains(QStringLiteral("cart document nested deeper than 256 levels; not loaded")));

  EXPECT_FALSE(TSCClipboard::GroupFromText(NestedClipboardText(lDepth)));
  EXPECT_TRUE(lLog.Contains(QStringLiteral("positions nested deeper than 256 levels; not pasted")));
}

INSTANTIATE_TEST_SUITE_P(Depths, TooDeepCarts, ::testing::Values(128, 100000));

// ---- damaged history ------------------------------------------------------------------

// The offset of the local header of pEntry; -1 when there is none.
qsizetype LocalHeader(const QByteArray& pArchive, const QByteArray& pEntry) {
  for (qsizetype lAt = pArchive.indexOf("PK\x03\x04"); lAt >= 0;
       lAt = pArchive.indexOf("PK\x03\x04", lAt + 1)) {
    if (lAt + 30 > pArchive.size()) break;
    const int lLength = quint8(pArchive[lAt + 26]) | (quint8(pArchive[lAt + 27]) << 8);
    if (pArchive.mid(lAt + 30, lLength) == pEntry) return lAt;
  }
  return -1;
}

// Each save copies the earlier versions: one that cannot be read is dropped
// (and logged) instead of failing every save.
TEST_F(CartBadInputTest, ADamagedEarlierVersionIsDroppedAndTheCartSaves) {
  const QString lFile = vDir.filePath(QStringLiteral("History.order"));
  const QString lOld = QStringLiteral("Archive/Data.XML.20240131_14-05-09.XML");
  {
    TTestCart lCart;
    ASSERT_TRUE(lCart.CreateCart(kSCTypeOrder));
    lCart.SCData()->Positions()->Append(Article(10));
    ASSERT_TRUE(lCart.SaveCart(lFile));
    lCart.SCData()->Positions()->Append(Article(20));
    ASSERT_TRUE(lCart.CloseCart());
  }
  ASSERT_TRUE(EntryNames(lFile).contains(lOld));
  const QByteArray lSecond = EntryBytes(lFile, QStringLiteral("Data.XML"));
  // The entry's header points beyond the end of the file.
  QByteArray lBytes = testsupport::readFile(lFile);
  const qsizetype lAt = LocalHeader(lBytes, lOld.toUtf8());
  ASSERT_GE(lAt, 0);
  lBytes[lAt] = 'X';
  lBytes[lAt + 28] = '\xff';
  lBytes[lAt + 29] = '\xff';
  ASSERT_TRUE(testsupport::writeFile(lFile, lBytes));
  ASSERT_TRUE(EntryBytes(lFile, lOld).isEmpty());

  TLogCapture lLog;
  {
    TTestCart lCart;
    ASSERT_TRUE(lCart.LoadCart(lFile));
    lCart.SCData()->Positions()->Append(Article(30));
    ASSERT_TRUE(lCart.SaveCart());
    ASSERT_TRUE(lCart.CloseCart());
  }
  EXPECT_TRUE(lLog.Contains(QStringLiteral("the unreadable earlier version ") + lOld +
                            QStringLiteral(" was dropped")))
      << lLog.Lines().join(QLatin1Char('\n')).toStdString();
  // The version before this save took the free name; every entry reads.
  const QStringList lEntries = EntryNames(lFile);
  ASSERT_TRUE(lEntries.contains(lOld));
  for (const QString& lName : lEntries)
    EXPECT_FALSE(EntryBytes(lFile, lName).isEmpty()) << lName.toStdString();
  EXPECT_EQ(EntryBytes(lFile, lOld), lSecond);
  TTestCart lAgain;
  ASSERT_TRUE(lAgain.LoadCart(lFile));
  std::vector<qint32> lNumbers;
  for (TSCPosition* lItem : lAgain.SCData()->Positions()->FlatList().AsVector())
    lNumbers.push_back(lItem->GetPosNumber());
  EXPECT_EQ(lNumbers, std::vector<qint32>({10, 20, 30}));
}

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
