// The synthetic catalogue: order-number masks, shapes the normaliser knows,
// unique and deterministic articles of any size, check digits.
#include "demo/DemoContent.h"

#include <QRegularExpression>
#include <QSet>

#include "DemoTestSupport.h"

namespace {

// The shape of a type order number without blanks and hyphens; from
// position 4 on it holds no I or O, which the normaliser rewrites.
bool isTypeOrderNumber(const QString& pNumber) {
  // The groups are nested, so a later part can only follow a complete earlier one. 5QL3126-7 stops
  // after the eighth character, 3QC5015-1JE51 after the two digits behind JE, and 6QP3
  // 414-2KQ60-0YC0 uses the whole shape with 16 characters.
  static const QRegularExpression kShape(
      QStringLiteral("^[1-9][A-Z]{2}[0-9]{4}([0-9]([A-Z]{2}([0-9]{1,3}([A-Z]{2}[0-9])?)?)?)?$"));
  QString tCompact = pNumber;
  tCompact.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
  return kShape.match(tCompact).hasMatch() &&
         !tCompact.mid(4).contains(QRegularExpression(QStringLiteral("[IO]")));
}

}  // namespace

// number and indexOf are tested as inverses over the full range, which also rules out that two
// indexes give one number.
TEST(DemoContent, NumberPatternEnumeratesEveryNumberOnce) {
  const TDemoNumberPattern tPattern(QStringLiteral("3QC5{0-3}{1-5}-{AB}{0-9}"));
  // The capacity is the product of the choices per slot, here 4 * 5 * 2 * 10 = 400. The fixed
  // characters 3QC5 and the hyphen add nothing to it and are not slots.
  EXPECT_EQ(tPattern.capacity(), 4u * 5u * 2u * 10u);
  EXPECT_EQ(tPattern.slotCount(), 4);
  QSet<QString> tSeen;
  for (quint64 i = 0; i < tPattern.capacity(); ++i) {
    std::vector<int> tChoices;
    // The optional second argument receives one choice per slot, so its size has to equal
    // slotCount.
    const QString tNumber = tPattern.number(i, &tChoices);
    EXPECT_EQ(tPattern.indexOf(tNumber), qint64(i)) << tNumber.toStdString();
    EXPECT_EQ(tChoices.size(), 4u);
    tSeen << tNumber;
  }
  EXPECT_EQ(quint64(tSeen.size()), tPattern.capacity());
  // Index 0 takes the first choice of every slot: 0, 1, A and 0, put between the fixed characters.
  EXPECT_EQ(tPattern.number(0), QStringLiteral("3QC501-A0"));
  EXPECT_EQ(tPattern.indexOf(QStringLiteral("3QC501-A")), -1);
  EXPECT_EQ(tPattern.indexOf(QStringLiteral("3QC591-A0")), -1);
}

TEST(DemoContent, FamiliesStartWithTheirShowcaseNumbers) {
  const TDemoCatalog tCatalog(500);
  QMap<QString, QString> tFirst;
  // familyFirst gives an index into the whole catalogue, not into the family, so it can go
  // straight to article.
  for (size_t f = 0; f < tCatalog.families().size(); ++f)
    tFirst[tCatalog.families()[f].code] = tCatalog.article(tCatalog.familyFirst(int(f))).partNo;
  EXPECT_EQ(tFirst[QStringLiteral("CONTACTOR")], QStringLiteral("3QC5015-1JE51"));
  EXPECT_EQ(tFirst[QStringLiteral("MCB")], QStringLiteral("5QL3126-7"));
  EXPECT_EQ(tFirst[QStringLiteral("PLC")], QStringLiteral("6QP3 414-2KQ60-0YC0"));
}

TEST(DemoContent, OrderNumbersHaveTheShapesOfTheirFamilies) {
  // One shape per family, as the normaliser's classifier tells them apart.
  const QMap<QString, QString> kShapes = {
      {QStringLiteral("AUXSWITCH"), QStringLiteral("^A[A-HJK][A-Z][A-Z0-9]{4}-[0-9]$")},  // A-series
      {QStringLiteral("SURGE"), QStringLiteral("^U7[0-9]{4}-J-[0-9]{4}$")},               // U-series
      {QStringLiteral("SENSOR"), QStringLiteral("^[0-9]{2}[A-Z][0-9]+-[0-9][A-Z]$")},   // digit-digit-letter
      {QStringLiteral("CABLE"), QStringLiteral("^[0-9]{8}$")},                          // eight digits
      {QStringLiteral("CONNECTOR"), QStringLiteral("^M[0-9]{2}[A-Z]-[0-9]{4}$")},       // M-series
      {QStringLiteral("GLAND"), QStringLiteral("^[A-Z][0-9][A-Z][0-9]{3}-[0-9]{2}$")},  // letter-digit-letter
      {QStringLiteral("SPARE"),
       QStringLiteral("^[A-Z][0-9]{5}-K[0-9]{4}-A[0-9]{3}$")},  // letter-prefixed item
      {QStringLiteral("KIT"),
       QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{3}-[0-9]{4}$")},  // dashed sixteen digits
      {QStringLiteral("MANUAL"), QStringLiteral("^[0-9]{5}\\.[0-9]{2}\\.[0-9]\\.[0-9]{2}$")},  // dotted
  };
  // With every third of 3,000 articles, 1,000 are checked. The articles of a family lie next to
  // each other, so a family with three or more of them cannot be stepped over.
  const TDemoCatalog tCatalog(3000);
  QSet<QString> tSeenFamilies;
  for (int i = 0; i < tCatalog.articleCount(); i += 3) {
    const TDemoArticle a = tCatalog.article(i, false);
    const QString tCode = tCatalog.families()[size_t(a.family)].code;
    tSeenFamilies << tCode;
    // A family without an entry in kShapes has to use type order numbers. A new family with a
    // different shape needs its own entry, or it fails in the other branch.
    if (kShapes.contains(tCode)) {
      EXPECT_TRUE(QRegularExpression(kShapes[tCode]).match(a.partNo).hasMatch()) << a.partNo.toStdString();
    } else {
      EXPECT_TRUE(isTypeOrderNumber(a.partNo)) << a.partNo.toStdString();
    }
  }
  // This makes sure that the sample reached every family; otherwise a shape could go unchecked
  // without a failure.
  EXPECT_EQ(size_t(tSeenFamilies.size()), tCatalog.families().size());
}

TEST(DemoContent, ArticlesAreUniqueAndDeterministicAtAnySize) {
  struct TCase {
    int articles;
    int expectedOld;
  };
  // The larger sizes expect a twentieth as many old articles: 500 / 20 = 25 and 40,000 / 20 =
  // 2,000. For 1 and 17 articles that would be less than one, and the expected number is 18
  // instead.
  const TCase kCases[] = {{1, 18}, {17, 18}, {500, 25}, {40000, 2000}};
  for (const TCase& tCase : kCases) {
    const TDemoCatalog tCatalog(tCase.articles);
    EXPECT_EQ(tCatalog.articleCount(), tCase.articles);
    EXPECT_EQ(tCatalog.oldArticleCount(), tCase.expectedOld);
    int tSum = 0;
    // The family counts have to add up to the exact size, even for a catalogue of one article,
    // where all families but one are empty.
    for (size_t f = 0; f < tCatalog.families().size(); ++f) tSum += tCatalog.familyCount(int(f));
    EXPECT_EQ(tSum, tCase.articles);
    QSet<QString> tNumbers;
    for (int i = 0; i < tCatalog.articleCount(); ++i) tNumbers << tCatalog.article(i, false).partNo;
    for (int i = 0; i < tCatalog.oldArticleCount(); ++i) tNumbers << tCatalog.oldArticle(i, false).partNo;
    // Current and old numbers go into one set, so an old article that reuses a current number
    // makes the set too small, just like a duplicate within either group.
    EXPECT_EQ(tNumbers.size(), tCatalog.articleCount() + tCatalog.oldArticleCount()) << tCase.articles;
  }
  // Two catalogues built separately have to agree, so an article may depend on the catalogue size
  // and its index but not on earlier calls or on the instance.
  const TDemoCatalog tA(500);
  const TDemoCatalog tB(500);
  // The indexes include both ends, 0 and 499, besides some between them.
  for (int i : {0, 1, 77, 250, 499}) {
    const TDemoArticle a = tA.article(i);
    const TDemoArticle b = tB.article(i);
    EXPECT_EQ(a.partNo, b.partNo);
    EXPECT_EQ(a.longText.de, b.longText.de);
    EXPECT_EQ(a.listPrice.front().price, b.listPrice.front().price);
    // The cheap form differs only by the texts.
    const TDemoArticle c = tA.article(i, false);
    EXPECT_EQ(c.partNo, a.partNo);
    EXPECT_EQ(c.ean, a.ean);
    EXPECT_TRUE(c.shortText.de.isEmpty());
  }
}

TEST(DemoContent, TextsInBothLanguages) {
  const TDemoCatalog tCatalog(500);
  const TDemoArticle a = tCatalog.article(0);
  EXPECT_EQ(
      a.shortText.de,
      QStringLiteral("Leistungsschütz 3 kW (AC-3, 400 V), Spule 24 V DC, 1 S, Baugröße 1, Schraubanschluss"));
  // The long text repeats the short text as its first line and then has one property per line,
  // separated by CR LF.
  EXPECT_TRUE(a.longText.de.startsWith(a.shortText.de + QStringLiteral("\r\nBaugröße: 1\r\n")));
  EXPECT_TRUE(a.longText.en.contains(QStringLiteral("\r\nControl supply voltage: 24 V DC")));
  EXPECT_TRUE(a.searchText.en.startsWith(a.partNo + QLatin1Char(' ')));
  EXPECT_EQ(a.subtitle.de, QStringLiteral("Schütz 3QC5015-1JE51 (Abbildung ähnlich)"));
  for (int i = 0; i < tCatalog.articleCount(); i += 11) {
    const TDemoArticle b = tCatalog.article(i);
    // A percent sign would be a placeholder such as %1 that no argument filled. Short texts
    // therefore cannot contain a literal percent sign either.
    EXPECT_FALSE(b.shortText.de.contains(QLatin1Char('%'))) << b.shortText.de.toStdString();
    EXPECT_FALSE(b.shortText.en.contains(QLatin1Char('%'))) << b.shortText.en.toStdString();
    EXPECT_NE(b.shortText.de, b.shortText.en);
  }
}

TEST(DemoContent, CheckDigits) {
  // Counted from the left, the digits weigh 1 and 3 in turn: 24 + 3 * 23 = 93, and 7 is missing to
  // the next multiple of ten.
  EXPECT_EQ(DemoEanCheckDigit(QStringLiteral("201874305962")), 7);  // 2018743059627
  EXPECT_EQ(DemoEanCheckDigit(QStringLiteral("209876543210")), 3);  // 2098765432103
  // With eleven digits the weights start with 3 instead: 3 * 30 + 17 = 107, which needs 3 to reach
  // 110.
  EXPECT_EQ(DemoUpcCheckDigit(QStringLiteral("21837460592")), 3);   // 218374605923
  const TDemoCatalog tCatalog(100);
  int tUPC = 0;
  for (int i = 0; i < tCatalog.articleCount(); ++i) {
    const TDemoArticle a = tCatalog.article(i, false);
    // The length is asserted because the next line splits the number into twelve digits and one
    // check digit.
    ASSERT_EQ(a.ean.size(), 13);
    EXPECT_EQ(a.ean.right(1).toInt(), DemoEanCheckDigit(a.ean.left(12)));
    if (!a.upc.isEmpty()) {
      ++tUPC;
      ASSERT_EQ(a.upc.size(), 12);
      EXPECT_EQ(a.upc.right(1).toInt(), DemoUpcCheckDigit(a.upc.left(11)));
    }
  }
  // A UPC is optional, so without this line the check above would pass even if no article had one.
  EXPECT_GT(tUPC, 0);
}

TEST(DemoContent, TreesAndFamiliesMeet) {
  using TTree = QPair<int, float>;
  // A tree is identified by its type and version together. The versions serve as map keys and are
  // compared exactly, so they have to be the same float values that the catalogue uses.
  const TTree tProducts{0, 1.0f}, tCustomer{0, 2.0f}, tOld{0, 3.0f}, tApps{1, 1.0f},
      tClasses{2, kDemoClassificationVersion};
  const TDemoCatalog tCatalog(10);
  QMap<TTree, QSet<QString>> tNodes;
  for (const TDemoTreeNode& tNode : tCatalog.treeNodes()) tNodes[{tNode.treeType, tNode.version}] << tNode.nodeId;
  // QMap sorts its keys by type and then by version, which gives the order of this list. The check
  // has to come before the lookups below, because operator[] adds a missing key to the map.
  EXPECT_EQ(tNodes.keys(), (QList<TTree>{tProducts, tCustomer, tOld, tApps, tClasses}));
  for (const TDemoFamily& f : tCatalog.families()) {
    EXPECT_TRUE(tNodes[tProducts].contains(f.leafNodeId)) << f.code.toStdString();
    EXPECT_TRUE(tNodes[tApps].contains(f.appNodeId)) << f.code.toStdString();
    EXPECT_TRUE(tNodes[tClasses].contains(f.classification)) << f.code.toStdString();
    EXPECT_TRUE(tNodes[tOld].contains(f.oldNodeId)) << f.code.toStdString();
    // Without series, all articles of a family hang on its own leaf node.
    EXPECT_TRUE(f.series.empty()) << "a small catalogue needs no series leaves";
  }
  EXPECT_TRUE(tNodes[tCustomer].contains(QString::fromLatin1(kDemoCustomerRoot)));
  EXPECT_TRUE(tNodes[tProducts].contains(QString::fromLatin1(kDemoProductRoot)));
}

// At the benchmarks' size the product tree has thousands of nodes, and
// every leaf lists 50 to 2,000 articles.
TEST(DemoContent, LargeFamiliesSpreadOverSeriesLeaves) {
  const TDemoCatalog tCatalog(200000);
  QMap<QString, int> tLeafArticles;
  int tProductNodes = 0;
  for (const TDemoTreeNode& tNode : tCatalog.treeNodes()) {
    // The other tree types and the customer and old versions would distort both the node count and
    // the set of leaves.
    if (tNode.treeType != 0 || tNode.version != 1.0f) continue;
    ++tProductNodes;
    if (tNode.leaf) tLeafArticles[tNode.nodeId] = 0;
  }
  // The count covers inner nodes as well as leaves.
  EXPECT_GT(tProductNodes, 2000);
  for (int tFamily = 0; tFamily < int(tCatalog.families().size()); ++tFamily) {
    const int tFirst = tCatalog.familyFirst(tFamily);
    // Every seventh article of each family is enough here; the exact borders between leaves are
    // checked further down.
    for (int i = 0; i < tCatalog.familyCount(tFamily); i += 7) {
      const QString tLeaf = tCatalog.article(tFirst + i, false).leafNodeId;
      ASSERT_TRUE(tLeafArticles.contains(tLeaf)) << tLeaf.toStdString();
    }
    // The leaves of a family partition its articles.
    const TDemoFamily& f = tCatalog.families()[size_t(tFamily)];
    // A series entry holds the index of its first article within the family and its leaf ID. It
    // ends where the next one starts or, for the last, at the family count: starts 0 and 500 in a
    // family of 900 give sizes 500 and 400. A family without series skips the loop.
    for (size_t s = 0; s < f.series.size(); ++s) {
      const int tEnd = s + 1 < f.series.size() ? f.series[s + 1].first : tCatalog.familyCount(tFamily);
      const int tSize = tEnd - f.series[s].first;
      EXPECT_GE(tSize, 50) << f.series[s].second.toStdString();
      EXPECT_LE(tSize, 2000) << f.series[s].second.toStdString();
      // The first and last article of the range must both name this leaf, which catches borders
      // that are off by one.
      EXPECT_EQ(tCatalog.article(tFirst + f.series[s].first, false).leafNodeId, f.series[s].second);
      EXPECT_EQ(tCatalog.article(tFirst + tEnd - 1, false).leafNodeId, f.series[s].second);
    }
  }
}

// At 200,000 articles the large families have series leaves of 500
// articles (the grid benchmark's page); none is above the leaf limit.
TEST(DemoCatalog, LargeInstallationsHaveLeavesOf500Articles) {
  const TDemoCatalog tCatalog(200000);
  int t500 = 0;
  for (size_t f = 0; f < tCatalog.families().size(); ++f) {
    const auto& tSeries = tCatalog.families()[f].series;
    for (size_t s = 0; s < tSeries.size(); ++s) {
      const int tEnd = s + 1 < tSeries.size() ? tSeries[s + 1].first : tCatalog.familyCount(int(f));
      // The start indexes are relative to the family, so the size needs no familyFirst.
      const int tSize = tEnd - tSeries[s].first;
      EXPECT_LE(tSize, 2000);
      if (tSize == 500) ++t500;
    }
  }
  // One leaf of exactly 500 articles is enough; the last leaf of a family may hold whatever
  // remains.
  EXPECT_GT(t500, 0);
}
