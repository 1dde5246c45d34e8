// The received profile: which texts are one (line breaks trimmed, the exact
// declaration, the root, a size cap), and the records read from the
// fixture profile, with "," decimals and children of other names skipped.
#include "customers/PersonalizationProfile.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// inline allows the same definition to stand in several test sources that are linked into one
// program.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

// The check trims the text in place, returns whether it is a profile and fills the reason only
// when it is not.
TEST(PersonalizationProfile, ValidityCheck) {
  struct Case {
    const char* vWhat;
    QByteArray vText;
    bool vValid;
    // A null array, written {}, means that the trimmed text is not compared. "" is empty but not
    // null, so "only line breaks" does check that nothing is left.
    QByteArray vTrimmed;
    const char* vReason;
  };
  const QByteArray lDecl = "<?xml version=\"1.0\"?>";
  const QByteArray lRoot = "<tq55profile/>";
  // Line breaks are removed only as CR LF pairs, so a lone LF stays and hides the declaration.
  // Spaces are not trimmed at all: 21 bytes of declaration, 14 of root and 100 spaces give the 135
  // that exceed the cap.
  const Case kCases[] = {
      {"plain", lDecl + lRoot, true, lDecl + lRoot, ""},
      {"CR LF pairs around", "\r\n\r\n" + lDecl + lRoot + "\r\n\r\n", true, lDecl + lRoot, ""},
      {"a lone LF before", "\n" + lDecl + lRoot, false, "\n" + lDecl + lRoot, "declaration"},
      {"byte order mark", "\xEF\xBB\xBF" + lDecl + lRoot, false, "\xEF\xBB\xBF" + lDecl + lRoot,
       "declaration"},
      {"encoding attribute", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lRoot, false, {}, "declaration"},
      {"single quotes", "<?xml version='1.0'?>" + lRoot, false, {}, "declaration"},
      {"root in other case", lDecl + "<TQ55Profile/>", false, {}, "root element"},
      {"not well-formed", lDecl + "<tq55profile><a></tq55profile>", false, {}, "no XML"},
      {"only line breaks", "\r\n\r\n", false, "", "declaration"},
      {"above the cap", lDecl + lRoot + QByteArray(100, ' '), false, {}, "135 bytes, more than the 100"},
  };
  for (const Case& c : kCases) {
    // A copy, because the check changes its argument and the cases are const.
    QByteArray lText = c.vText;
    QString lReason;
    EXPECT_EQ(CheckPersonalizationProfile(lText, lReason, 100), c.vValid) << c.vWhat;
    if (!c.vTrimmed.isNull()) {
      EXPECT_EQ(lText, c.vTrimmed) << c.vWhat;
    }
    EXPECT_TRUE(lReason.contains(QLatin1String(c.vReason))) << c.vWhat << ": " << lReason.toStdString();
    // Needed beside the line above: the valid cases expect "", which every string contains, so
    // only this shows that their reason is empty.
    EXPECT_EQ(lReason.isEmpty(), c.vValid) << c.vWhat;
  }
}

TEST(PersonalizationProfile, NumbersUseCommaDecimals) {
  struct Case {
    const char* vText;
    std::optional<double> vValue;
  };
  // Spaces around a number are accepted, but a point is not a decimal sign and a second comma
  // spoils the number. Empty text gives no value rather than 0, so a missing amount stays distinct
  // from a zero.
  const Case kCases[] = {{"12,5", 12.5},         {"10", 10.0},           {" 3,25 ", 3.25},
                         {"-2,5", -2.5},         {"", std::nullopt},     {"1.5", std::nullopt},
                         {"zehn", std::nullopt}, {"1,2,3", std::nullopt}};
  for (const Case& c : kCases) EXPECT_EQ(ProfileDecimal(QLatin1String(c.vText)), c.vValue) << c.vText;
  EXPECT_EQ(ProfileInteger(QStringLiteral("10")), 10);
  EXPECT_EQ(ProfileInteger(QStringLiteral("x")), std::nullopt);
}

TEST(PersonalizationProfile, TheFixtureReadsIntoRecords) {
  QByteArray lText = testsupport::readFile(testsupport::testDataDir() + "/personalization/full.xml");
  QString lReason;
  // Comes before the reading because it also strips the line breaks around the text that the
  // reader is then given.
  ASSERT_TRUE(CheckPersonalizationProfile(lText, lReason)) << lReason.toStdString();
  TPersonalizationProfile p;
  ASSERT_TRUE(ReadPersonalizationProfile(lText, p, lReason)) << lReason.toStdString();
  EXPECT_EQ(p.CompanyID, "0001234567");
  EXPECT_EQ(p.KDPG, "KG7");
  EXPECT_TRUE(p.HiddenRebates());
  EXPECT_EQ(p.OrgID, "KVDE-WEST");
  // ASSERT guards what is dereferenced or indexed next; a mere EXPECT would let the test run on
  // into a missing part.
  ASSERT_TRUE(p.Business);
  EXPECT_EQ(p.Business->Company2, "Kesselweg 12");
  EXPECT_EQ(p.Deliveries.size(), 2u);
  EXPECT_EQ(p.Deliveries[0].Company2, QStringLiteral("Lagerstraße 5"));
  ASSERT_TRUE(p.Contact);
  EXPECT_EQ(p.Contact->Surname, QStringLiteral("Örtel"));
  // The note among the items is skipped.
  ASSERT_EQ(p.Conditions.size(), 4u);
  const TProfileConditionItem& lNet = p.Conditions[0];
  EXPECT_TRUE(lNet.IsNetPrice);
  ASSERT_EQ(lNet.Scales.size(), 2u);
  EXPECT_EQ(lNet.Scales[1].ID, 2);
  EXPECT_EQ(lNet.Scales[1].NetPrice, 99.9);
  EXPECT_EQ(lNet.Scales[1].Quantity, 10);
  // Items of both kinds share one list in which IsNetPrice tells them apart: the net price sits in
  // the scales, the rebates in Discount.
  EXPECT_FALSE(p.Conditions[1].IsNetPrice);
  EXPECT_EQ(p.Conditions[1].Discount[0], 10.0);
  EXPECT_EQ(p.Conditions[2].Discount[2], 22.5);
  // An item without any discount is still kept in the list, and DiscountsEmpty is how a caller
  // notices it.
  EXPECT_TRUE(p.Conditions[3].DiscountsEmpty());
  EXPECT_FALSE(p.Conditions[2].DiscountsEmpty());
  ASSERT_TRUE(p.HasCan);
  ASSERT_EQ(p.CanItems.size(), 1u);
  EXPECT_EQ(p.CanItems[0].CAN, "FM-100-A");
}

// Names are compared with their case: Business, Delivery and Item are skipped like unknown
// elements, so of the two items only the lower-case one is read.
TEST(PersonalizationProfile, MissingPartsAndExactNames) {
  QString lReason;
  TPersonalizationProfile p;
  ASSERT_TRUE(ReadPersonalizationProfile(
      "<?xml version=\"1.0\"?><tq55profile COMPANYID=\"1\"><Business COMPANY=\"x\"/><Delivery/>"
      "<condition><Item RUMPF=\"7QX2\"/><item MLFB=\"\"/></condition></tq55profile>",
      p, lReason));
  EXPECT_FALSE(p.Business);
  EXPECT_TRUE(p.Deliveries.empty());
  EXPECT_FALSE(p.Contact);
  EXPECT_FALSE(p.HiddenRebates());
  ASSERT_EQ(p.Conditions.size(), 1u);
  // An empty MLFB still makes a net-price item.
  EXPECT_TRUE(p.Conditions[0].IsNetPrice);
  EXPECT_FALSE(p.HasCan);
  EXPECT_FALSE(ReadPersonalizationProfile("<?xml version=\"1.0\"?><profile/>", p, lReason));
  // The first reading had set "1"; a refused text must not leave the values of an earlier profile
  // in the record.
  EXPECT_TRUE(p.CompanyID.isEmpty());
}
