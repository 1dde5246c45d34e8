/*
 * Checks the replacement of [*NAME*] variables: the parser turns a variable into a kind and a
 * parameter, asks the callback for the value and puts that in its place. Recorder supplies a fixed
 * value and keeps the calls, so that a test sees both the resulting text and what was asked for.
 * The encoding argument of Parse decides whether inserted values are percent-encoded. The static
 * name functions are checked without a parser.
 */
#include "foundation/text/SWVarsController.h"

#include <gtest/gtest.h>

#include <QList>
#include <utility>

namespace {

struct Recorder {
  QList<std::pair<TSWVarName, QString>> calls;
  TSWVarController Make(const QString& value) {
    // The callback holds a pointer to this Recorder, so the Recorder must outlive the parser and
    // stay where it is; the value is copied.
    return TSWVarController([this, value](TSWVarName kind, const QString& param) {
      calls.append({kind, param});
      return value;
    });
  }
};

TEST(SWVarController, ExpandsVariables) {
  struct Case {
    const char* source;
    const char* value;
    const char* expected;
    TSWVarName kind;
    const char* param;
  };
  // Parameters arrive trimmed and in upper case: [*CART: 17 *] gives swvCartID with "17". An
  // unknown name is passed on whole as the parameter of swvNONE, and a variable without its
  // closing mark runs to the end of the text.
  const Case cases[] = {
      {"a[*REGION*]b", "DE", "aDEb", swvRegion, ""},
      {"[*URL: ShopHome*]", "x", "x", swvURL, "SHOPHOME"},
      {"x/[*GUILANG", "EN", "x/EN", swvGUILanguage, ""},
      {"[*PartNoBase*]", "v", "v", swvPartNo, "BASE"},
      {"[*lp*]", "LP2", "LP2", swvListPrice, ""},
      {"[*CART: 17 *]", "c", "c", swvCartID, "17"},
      {"[*Unknown thing*]", "?", "?", swvNONE, "UNKNOWN THING"},
      {"[**]", "e", "e", swvNONE, ""},
  };
  for (const Case& c : cases) {
    Recorder r;
    const TSWVarController parser = r.Make(QString::fromUtf8(c.value));
    EXPECT_EQ(parser.Parse(QString::fromUtf8(c.source), sweNone), QString::fromUtf8(c.expected)) << c.source;
    ASSERT_EQ(r.calls.size(), 1) << c.source;
    EXPECT_EQ(r.calls[0].first, c.kind) << c.source;
    EXPECT_EQ(r.calls[0].second, QString::fromUtf8(c.param)) << c.source;
  }
}

TEST(SWVarController, TextWithoutVariablesAndWithoutCallback) {
  Recorder r;
  const TSWVarController parser = r.Make("v");
  EXPECT_EQ(parser.Parse("plain * text ] [ here", sweURL), QStringLiteral("plain * text ] [ here"));
  EXPECT_TRUE(r.calls.isEmpty());
  const TSWVarController none;
  // Without a callback a variable is replaced by nothing, not left in the text.
  EXPECT_EQ(none.Parse("a[*REGION*]b[*LANGID*]c", sweNone), QStringLiteral("abc"));
  EXPECT_EQ(none.Parse(QString(), sweNone), QString());
}

TEST(SWVarController, UrlEncodingSparesUrlVariables) {
  const TSWVarController parser([](TSWVarName kind, const QString&) {
    return kind == swvURL ? QStringLiteral("https://h/p?a=1&b=2") : QStringLiteral("Größe & Co/1+1=2?");
  });
  // Only inserted values are encoded, so the literal &t= stays. The swvURL value goes in
  // unchanged, as its own ? and & must keep their meaning; in the other value ö becomes its two
  // UTF-8 bytes, %C3%B6.
  EXPECT_EQ(parser.Parse("u=[*URL:X*]&t=[*PARTNO*]", sweURL),
            QStringLiteral("u=https://h/p?a=1&b=2&t=Gr%C3%B6%C3%9Fe%20%26%20Co%2F1%2B1%3D2%3F"));
  EXPECT_EQ(parser.Parse("[*PARTNO*]", sweNone), QStringLiteral("Größe & Co/1+1=2?"));

  const TSWVarController all(
      [](TSWVarName, const QString&) { return QStringLiteral(" !#$%&'()*+,/:;=?@[]-_.~"); });
  EXPECT_EQ(all.Parse("[*REGION*]", sweURL),
            QStringLiteral("%20%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D-_.~"));
}

TEST(SWVarController, NamesAndValues) {
  EXPECT_EQ(TSWVarController::VarNameText(swvDataLanguage), QStringLiteral("DATALANG"));
  EXPECT_EQ(TSWVarController::VarNameText(swvCartID), QStringLiteral("CART:"));
  EXPECT_EQ(TSWVarController::VarNameText(swvNONE), QString());
  QString param;
  EXPECT_EQ(TSWVarController::VarNameFromText("datapathrelease", param), swvDataPathRelease);
  // Names are found whatever their case, and this one leads to swvRegionOld, a kind apart from
  // swvRegion.
  EXPECT_EQ(TSWVarController::VarNameFromText("countryiso", param), swvRegionOld);
  EXPECT_EQ(TSWVarController::VarNameFromText("CONFIGRETURNURL", param), swvConfigReturnURL);
}

}  // namespace
