/*
 * Exercises the way back from a configurator: decoding the posted body to XML, reading the
 * articles from that XML and writing them as quick order text. The steps are tested apart, each
 * with its own input, so a failure points at one of them. The reading step takes an optional
 * callback that may rewrite a part number; most tests pass an empty one. Malformed input is
 * expected to give an empty result.
 */
#include "catalog/ConfiguratorResult.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "LogCapture.h"

namespace {

// Two articles count here, both from the first position. The second position has three children,
// and the third has "other" where "entries" is required, so the number inside it must not turn up.
const QString kList = QStringLiteral(
    "<list><positions>"
    "<position><header/><entries>"
    "<entry><order-number>7QX2 214-1KG40</order-number><quantity>3</quantity><options>"
    "<option><name>A12</name><text>Flange B5</text><type>1</type></option>"
    "<option><name>K03</name><text></text><type>1</type></option>"
    "</options></entry>"
    "<entry><order-number>7QX2 900-0AA00</order-number><quantity>1</quantity><options/></entry>"
    "</entries></position>"
    "<position><a/><b/><entries/></position>"
    "<position><header/><other><entry><order-number>9ZZ9 999-9ZZ99</order-number></entry></other></position>"
    "</positions></list>");

// Percent-encodes all but unreserved characters, so "<?xml" becomes "%3C%3Fxml" and no plain tag
// is left in the body.
QString Percent(const QString& pText) { return QString::fromLatin1(QUrl::toPercentEncoding(pText)); }

}  // namespace

TEST(ConfiguratorResultTest, PostedBodies) {
  const QString lDecl = QStringLiteral("<?xml version=\"1.0\"?>");
  // The log line shows which branch was taken. In the cut case "<?xml?>" is no match for "<xml",
  // because of the question mark, so the text starts at the later "<xml>" tag. A bare "<list/>"
  // carries neither mark and is refused, although it is well-formed XML.
  struct TCase {
    const char* Name;
    QString Posted;
    QString Result;
    const char* Log;
  } kCases[] = {
      {"plain XML", lDecl + kList, lDecl + kList, "VEXEL Online: Std Encoding Found"},
      {"URL-encoded", Percent(lDecl + kList), lDecl + kList, "VEXEL Online: URL Encoding Found"},
      {"form-encoded blanks", QStringLiteral("%3C%3Fxml+version%3D%221.0%22%3F%3E%3Clist%2F%3E"),
       QStringLiteral("<?xml version=\"1.0\"?><list/>"), "VEXEL Online: URL Encoding Found"},
      {"cut at <xml", QStringLiteral("result=<?xml?><xml><list/></xml>"),
       QStringLiteral("<xml><list/></xml>"), "VEXEL Online: Std Encoding Found"},
      {"no <xml: whole text, prefix kept", QStringLiteral("data=") + lDecl + QStringLiteral("<list/>"),
       QStringLiteral("data=") + lDecl + QStringLiteral("<list/>"), "VEXEL Online: Std Encoding Found"},
      {"neither encoding", QStringLiteral("<list/>"), QString(), "VEXEL Online: Error Unknown Encoding!"},
      {"empty", QString(), QString(), "VEXEL Online: Error Unknown Encoding!"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // A fresh capture per case keeps a line logged by an earlier case from satisfying this one.
    TLogCapture lLog;
    EXPECT_EQ(DecodeConfiguratorPostData(c.Posted), c.Result);
    EXPECT_TRUE(lLog.Has(QString::fromLatin1(c.Log))) << lLog.Lines().join('|').toStdString();
  }
}

TEST(ConfiguratorResultTest, ArticlesOfTheList) {
  const QList<TConfiguratorArticle> lArticles = ReadConfiguratorResult(kList, {});
  ASSERT_EQ(lArticles.size(), 2);
  // Only position elements of two children whose second is "entries" count.
  EXPECT_EQ(lArticles[0].Quantity, 3);
  // K03 has an empty text and adds nothing here, not even its code.
  EXPECT_EQ(lArticles[0].Text, QStringLiteral("A12:Flange B5"));
  EXPECT_EQ(lArticles[1].PartNo, QStringLiteral("7QX2 900-0AA00"));
  EXPECT_EQ(lArticles[1].Text, QString());
}

// The first option code brings the tag "-Z" unless the number already ends in it, in either case;
// an existing "-z" keeps its small letter. A12 and B07 are taken as codes, while AB1 is not and
// leaves the number without a tag.
TEST(ConfiguratorResultTest, ZTagFollowsTheOptionCodes) {
  struct TCase {
    const char* Number;
    const char* Options;
    const char* Expected;
  } kCases[] = {
      {"7QX2 214-1KG40", "<option><name>A12</name></option>", "7QX2 214-1KG40-ZA12"},
      {"7QX2 214-1KG40-Z", "<option><name>A12</name></option>", "7QX2 214-1KG40-ZA12"},
      {"7QX2 214-1KG40-z", "<option><name>B07</name></option>", "7QX2 214-1KG40-zB07"},
      {"7QX2 214-1KG40", "<option><name>AB1</name></option>", "7QX2 214-1KG40"},
      {"7QX2 214-1KG40", "", "7QX2 214-1KG40"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Number + std::string(" ") + c.Options);
    // The position sits below "p" here, so the name of the enclosing element doesn't matter, only
    // the shape of the position.
    const QString lXML = QStringLiteral(
                             "<list><p><position><h/><entries><e><order-number>%1</order-number>"
                             "<quantity>1</quantity><options>%2</options></e></entries></position>"
                             "</p></list>")
                             .arg(QString::fromLatin1(c.Number), QString::fromLatin1(c.Options));
    const QList<TConfiguratorArticle> lArticles = ReadConfiguratorResult(lXML, {});
    ASSERT_EQ(lArticles.size(), 1);
    // Blanks are collapsed before comparing, so the test fixes the characters of the number but
    // not its padding.
    EXPECT_EQ(lArticles[0].PartNo.simplified(), QString::fromLatin1(c.Expected));
  }
}

TEST(ConfiguratorResultTest, TheNormaliserMakesTheNumberReadable) {
  int lCalls = 0;
  // Counts its calls to show one call per article. The number starting with 9 lies in a position
  // that is skipped, so it never gets here.
  const auto lNormalize = [&](tPartNoRec& pRec) {
    ++lCalls;
    if (pRec.Value().startsWith(QLatin1String("9"))) return false;
    pRec.SetValue(QStringLiteral("7QX2214-1KG40"));
    return true;
  };
  const QList<TConfiguratorArticle> lArticles = ReadConfiguratorResult(kList, lNormalize);
  ASSERT_EQ(lArticles.size(), 2);
  EXPECT_EQ(lCalls, 2);
  // The callback's value replaces the number completely, including the tag built from the option
  // codes.
  EXPECT_EQ(lArticles[0].PartNo, QStringLiteral("7QX2214-1KG40"));
}

TEST(ConfiguratorResultTest, WhatIsNoListGivesNothing) {
  // Covers empty text, a truncated tag, a position without children and a declaration with no root
  // element.
  for (const char* lXML : {"", "<list", "<positions><position/></positions>", "<?xml version=\"1.0\"?>"}) {
    SCOPED_TRACE(lXML);
    EXPECT_TRUE(ReadConfiguratorResult(QString::fromLatin1(lXML), {}).isEmpty());
  }
}

TEST(ConfiguratorResultTest, QuickorderLines) {
  // Tabs separate columns and CRLF ends a line, so neither may remain inside a text. The CRLF pair
  // turns into one blank, not two, and an empty text still keeps its tab.
  const QList<TConfiguratorArticle> lArticles = {
      {QStringLiteral("7QX2 214-1KG40-Z A12"), 3, QStringLiteral("A12:Flange B5\r\nK03:Brake\tstrong")},
      {QStringLiteral("7QX2 900-0AA00"), 1, QString()}};
  EXPECT_EQ(
      ConfiguratorQuickorderText(lArticles),
      QStringLiteral("7QX2 214-1KG40-Z A12\t3\tA12:Flange B5 K03:Brake strong\r\n7QX2 900-0AA00\t1\t\r\n"));
  // No articles give no text at all, not a lone line end.
  EXPECT_EQ(ConfiguratorQuickorderText({}), QString());
}
