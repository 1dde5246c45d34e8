/*
 * Checks that typed values written as XML entry elements have one exact form and come back
 * unchanged, apart from what that form leaves out by design, such as the time of a date. The main
 * test walks a table: each case writes a value under a fresh parent, compares the serialized
 * element with the expected text, then reads the same node back. It runs once per locale, because
 * number formats are process-wide settings that must not reach the XML. The remaining tests hand
 * the readers literal XML with wrong names, odd attributes or unreadable numbers, and pin down
 * what is refused and what falls back to a default.
 */
#include "customers/XMLToAtomarDataTypes.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <functional>

#include "CustomerTestSupport.h"
#include "foundation/values/ValueConversion.h"

namespace {

// Under English and German number formats alike.
class XmlEntryTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The parameter is a locale name. German writes 0.25 as 0,25, yet the expected XML is the same
  // for both locales, so a writer that picked up the local separators would fail under de_DE.
  void SetUp() override { InitFormatSettings(QLocale(QString::fromLatin1(GetParam()))); }
  // German goes back in whichever locale ran, because the settings outlive the fixture and later
  // tests in the same process would otherwise inherit en_US.
  void TearDown() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
  // Owns all nodes the cases append. A pugi::xml_node is only a handle into this document, so none
  // may be used after it is gone.
  pugi::xml_document vDoc;
};

// Goes through the numeric date form that TAtomarDateTime holds. Without hour and minute the
// result is midnight.
TAtomarDateTime Date(int pY, int pM, int pD, int pHour = 0, int pMinute = 0) {
  return TAtomarDateTime::Create(QDateTimeToDateTime(QDateTime(QDate(pY, pM, pD), QTime(pHour, pMinute))));
}

// One row of the table. vWrite gets a parent and returns the element it appended; vCheck gets that
// same node, so reading works on the tree in memory and not on parsed text.
struct tEntryCase {
  const char* vLabel;
  std::function<pugi::xml_node(pugi::xml_node)> vWrite;
  const char* vXml;  // as written
  // Reads the written element back and compares with what should come back.
  std::function<void(pugi::xml_node)> vCheck;
};

TEST_P(XmlEntryTest, EveryKindIsWrittenCompactlyAndReadsBack) {
  // Only the value is set and the assigned flag keeps its default, so the element must carry both
  // the text x and assigned="0".
  TAtomarString unassignedText;
  unassignedText.vValue = QStringLiteral("x");
  // Carries an amount of 12.5 as well as the flag. The flag wins: the element is written empty and
  // the amount is lost.
  TAtomarCurrency onRequest = TAtomarCurrency::Create(Currency::FromDouble(12.5));
  onRequest.vOnRequest = true;
  // SetValue leaves both texts empty, and then the content is 1 or 0 instead of a text.
  TAtomarBoolean bare;
  bare.SetValue(true);
  TAtomarBoolean bareFalse;
  bareFalse.SetValue(false);
  // False with an empty false text: the content to write is itself empty, which must not be
  // mistaken for an unassigned value on reading.
  TAtomarBoolean onlyTrueText = TAtomarBoolean::Create(false, QStringLiteral("JA"), QString());
  // Holds non-ASCII letters together with <, & and >, so that encoding and escaping are tested in
  // one go.
  TLangText langText(QStringLiteral("DE"), TAtomarString::Create("Größe <A&B>"));

  // A typed value that is assigned has no assigned attribute and an unassigned one has "0". Plain
  // text is the exception, as StringToXML writes "-1" each time.
  const std::vector<tEntryCase> cases = {
      {"plain text", [](pugi::xml_node p) { return TADTConvert::StringToXML(p, "a<b", "k"); },
       R"(<entry type="string" name="k" assigned="-1">a&lt;b</entry>)",
       [](pugi::xml_node n) { EXPECT_EQ(TADTConvert::XMLToString(n, "k"), QStringLiteral("a<b")); }},
      {"string",
       [](pugi::xml_node p) { return TADTConvert::AStringToXML(p, TAtomarString::Create("Öl"), "k"); },
       R"(<entry type="string" name="k">Öl</entry>)",
       [](pugi::xml_node n) {
         const TAtomarString v = TADTConvert::XMLToAString(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_EQ(v.vValue, QStringLiteral("Öl"));
       }},
      {"unassigned string",
       [&](pugi::xml_node p) { return TADTConvert::AStringToXML(p, unassignedText, "k"); },
       R"(<entry type="string" name="k" assigned="0">x</entry>)",
       [](pugi::xml_node n) { EXPECT_FALSE(TADTConvert::XMLToAString(n, "k").vAssigned); }},
      {"negative integer",
       [](pugi::xml_node p) { return TADTConvert::AIntegerToXML(p, TAtomarInteger::Create(-42), "k"); },
       R"(<entry type="integer" name="k">-42</entry>)",
       [](pugi::xml_node n) {
         const TAtomarInteger v = TADTConvert::XMLToAInteger(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_EQ(v.vValue, -42);
       }},
      {"unassigned integer",
       [](pugi::xml_node p) { return TADTConvert::AIntegerToXML(p, TAtomarInteger(), "k"); },
       R"(<entry type="integer" name="k" assigned="0"/>)",
       [](pugi::xml_node n) { EXPECT_FALSE(TADTConvert::XMLToAInteger(n, "k").vAssigned); }},
      {"float", [](pugi::xml_node p) { return TADTConvert::AFloatToXML(p, TAtomarFloat::Create(0.25), "k"); },
       R"(<entry type="float" name="k">0.25</entry>)",
       [](pugi::xml_node n) { EXPECT_DOUBLE_EQ(TADTConvert::XMLToAFloat(n, "k").vValue, 0.25); }},
      {"large float",
       [](pugi::xml_node p) { return TADTConvert::AFloatToXML(p, TAtomarFloat::Create(1.5e20), "k"); },
       R"(<entry type="float" name="k">1.5E20</entry>)",
       [](pugi::xml_node n) { EXPECT_DOUBLE_EQ(TADTConvert::XMLToAFloat(n, "k").vValue, 1.5e20); }},
      {"currency",
       [](pugi::xml_node p) {
         return TADTConvert::ACurrencyToXML(p, TAtomarCurrency::Create(Currency::FromDouble(1234.5)), "k");
       },
       R"(<entry type="currency" name="k">1234.5000</entry>)",
       [](pugi::xml_node n) {
         // Amounts are written with four decimals and a point: 1234.5 becomes 1234.5000, without a
         // thousands separator.
         const TAtomarCurrency v = TADTConvert::XMLToACurrency(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_FALSE(v.vOnRequest);
         EXPECT_EQ(v.vValue, Currency::FromDouble(1234.5));
       }},
      {"negative currency",
       [](pugi::xml_node p) {
         return TADTConvert::ACurrencyToXML(p, TAtomarCurrency::Create(Currency::FromDouble(-0.05)), "k");
       },
       R"(<entry type="currency" name="k">-0.0500</entry>)",
       [](pugi::xml_node n) {
         // The sign has to survive although the whole part is zero: -0.05 is written as -0.0500.
         EXPECT_EQ(TADTConvert::XMLToACurrency(n, "k").vValue, Currency::FromDouble(-0.05));
       }},
      {"currency on request",
       [&](pugi::xml_node p) { return TADTConvert::ACurrencyToXML(p, onRequest, "k"); },
       R"(<entry type="currency" name="k" onrequest="-1"/>)",
       [](pugi::xml_node n) {
         // The 12.5 was never written, so the amount comes back as zero.
         const TAtomarCurrency v = TADTConvert::XMLToACurrency(n, "k");
         EXPECT_TRUE(v.vOnRequest);
         EXPECT_EQ(v.vValue, Currency());
       }},
      {"date with time",
       [](pugi::xml_node p) { return TADTConvert::ADateTimeToXML(p, Date(2024, 1, 31, 14, 30), "k"); },
       R"(<entry type="datetime" name="k">20240131</entry>)",
       [](pugi::xml_node n) {
         // Only year, month and day are written, so 14:30 is dropped and midnight comes back.
         const TAtomarDateTime v = TADTConvert::XMLToADateTime(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_EQ(DateTimeToQDateTime(v.vValue), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
       }},
      {"unassigned date",
       [](pugi::xml_node p) { return TADTConvert::ADateTimeToXML(p, TAtomarDateTime(), "k"); },
       R"(<entry type="datetime" name="k" assigned="0">0</entry>)",
       [](pugi::xml_node n) { EXPECT_FALSE(TADTConvert::XMLToADateTime(n, "k").vAssigned); }},
      {"date before 1900",
       [](pugi::xml_node p) { return TADTConvert::ADateTimeToXML(p, Date(1899, 12, 31), "k"); },
       R"(<entry type="datetime" name="k">0</entry>)",
       [](pugi::xml_node n) {
         // The content 0 also occurs for an unassigned date. Only the missing assigned="0" tells
         // the two apart: here the value is assigned but has no date.
         const TAtomarDateTime v = TADTConvert::XMLToADateTime(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_FALSE(v.HasDate());
       }},
      {"boolean without texts", [&](pugi::xml_node p) { return TADTConvert::ABooleanToXML(p, bare, "k"); },
       R"(<entry type="boolean" name="k" truetext="" falsetext="">1</entry>)",
       [](pugi::xml_node n) {
         const TAtomarBoolean v = TADTConvert::XMLToABoolean(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_TRUE(v.vValue);
       }},
      {"false boolean without texts",
       [&](pugi::xml_node p) { return TADTConvert::ABooleanToXML(p, bareFalse, "k"); },
       R"(<entry type="boolean" name="k" truetext="" falsetext="">0</entry>)",
       [](pugi::xml_node n) {
         const TAtomarBoolean v = TADTConvert::XMLToABoolean(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_FALSE(v.vValue);
       }},
      {"boolean with texts",
       [](pugi::xml_node p) {
         return TADTConvert::ABooleanToXML(p, TAtomarBoolean::Create(true, "JA", "NEIN"), "k");
       },
       R"(<entry type="boolean" name="k" truetext="JA" falsetext="NEIN">JA</entry>)",
       [](pugi::xml_node n) {
         // The content is the true text itself, not 1. Both texts return from their attributes.
         const TAtomarBoolean v = TADTConvert::XMLToABoolean(n, "k");
         EXPECT_TRUE(v.vValue);
         EXPECT_EQ(v.vTrueText, QStringLiteral("JA"));
         EXPECT_EQ(v.vFalseText, QStringLiteral("NEIN"));
       }},
      {"false boolean with only a true text",
       [&](pugi::xml_node p) { return TADTConvert::ABooleanToXML(p, onlyTrueText, "k"); },
       R"(<entry type="boolean" name="k" truetext="JA" falsetext=""/>)",
       [](pugi::xml_node n) {
         // The empty content equals the empty false text and so means false. An unassigned boolean
         // has an empty element too, but with assigned="0".
         const TAtomarBoolean v = TADTConvert::XMLToABoolean(n, "k");
         EXPECT_TRUE(v.vAssigned);
         EXPECT_FALSE(v.vValue);
       }},
      {"unassigned boolean",
       [](pugi::xml_node p) { return TADTConvert::ABooleanToXML(p, TAtomarBoolean(), "k"); },
       R"(<entry type="boolean" name="k" truetext="" falsetext="" assigned="0"/>)",
       [](pugi::xml_node n) { EXPECT_FALSE(TADTConvert::XMLToABoolean(n, "k").vAssigned); }},
      {"language text", [&](pugi::xml_node p) { return TADTConvert::ALangTextToXML(p, langText, "k"); },
       R"(<entry type="langtext" name="k" langiso="DE">Größe &lt;A&amp;B&gt;</entry>)",
       [](pugi::xml_node n) {
         // The result is a pointer that can be null, hence the ASSERT before it is used. That
         // ASSERT leaves only this lambda; the cases after it still run.
         const auto v = TADTConvert::XMLToALangText(n, "k");
         ASSERT_NE(v, nullptr);
         EXPECT_EQ(v->LangISO(), QStringLiteral("DE"));
         EXPECT_EQ(v->Text().vValue, QStringLiteral("Größe <A&B>"));
         // The element has no place for the change date, so it comes back unassigned.
         EXPECT_FALSE(v->Changed().vAssigned);
       }},
      {"string list",
       [](pugi::xml_node p) {
         return TADTConvert::StringListToXML(p, {"a", "", "c"}, "k");
       },
       R"(<list name="k"><entry>a</entry><entry/><entry>c</entry></list>)",
       [](pugi::xml_node n) {
         // The empty entry in the middle must keep its place: three strings in, three out.
         EXPECT_EQ(TADTConvert::XMLToStringList(n, "k"), (QStringList{"a", "", "c"}));
       }},
  };
  for (const tEntryCase& c : cases) {
    SCOPED_TRACE(c.vLabel);
    // Each case gets a parent of its own in the shared document, so no reader can meet the entry
    // of an earlier case.
    pugi::xml_node node = c.vWrite(vDoc.append_child("parent"));
    // EXPECT and not ASSERT, so a wrong text still lets the read-back run and both failures are
    // reported.
    EXPECT_EQ(SerializeXml(node), QString::fromUtf8(c.vXml));
    c.vCheck(node);
  }
}

// The language entries are nested under one element and all carry the name "entry"; langiso alone
// distinguishes them.
TEST_P(XmlEntryTest, MultiLanguageTextWritesOneChildPerLanguage) {
  TMultiLangText text;
  text.SetLangText(QStringLiteral("DE"), QStringLiteral("Schütz"));
  text.SetLangText(QStringLiteral("EN"), QStringLiteral("Contactor"));
  pugi::xml_node node = TADTConvert::AMultiLangTextToXML(vDoc.append_child("p"), text, "description");
  EXPECT_EQ(SerializeXml(node),
            QStringLiteral(R"(<entry type="multilangtext" name="description">)"
                           R"(<entry type="langtext" name="entry" langiso="DE">Schütz</entry>)"
                           R"(<entry type="langtext" name="entry" langiso="EN">Contactor</entry></entry>)"));
  TMultiLangText back;
  // A language that is absent from the XML is put in first. It must be gone afterwards, which
  // shows that the reader replaces the content instead of merging into it.
  back.SetLangText(QStringLiteral("FR"), QStringLiteral("cleared first"));
  ASSERT_TRUE(TADTConvert::XMLToAMultiLangText(node, "description", back));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetAsLangText("EN")->Text().vValue, QStringLiteral("Contactor"));
  EXPECT_FALSE(back.LangISOExists("FR"));
}

// Only the TEST_P tests run twice. The XmlEntryRead tests are plain ones and run once, without
// setting a locale.
INSTANTIATE_TEST_SUITE_P(Locales, XmlEntryTest, ::testing::Values("en_US", "de_DE"));

// Attributes and foreign elements as other writers may leave them.
TEST(XmlEntryRead, ReadersAcceptOnlyTheExactElementTypeAndKey) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      R"(<p><entry type="String" name="k">a</entry><entry type="string" name="K">b</entry>)"
      R"(<item type="string" name="k">c</item><entry type="string" name="k" assigned="false">d</entry>)"
      R"(<entry type="float" name="k">abc</entry><entry type="integer" name="k" assigned="True">x1</entry>)"
      R"(<entry type="string" name="k" assigned="maybe">e</entry><entry type="currency" name="k" assigned="0">5</entry></p>)"));
  auto it = doc.child("p").children().begin();
  // The nodes are taken in document order, so the names must follow the order of the elements in
  // the string above. An element inserted there shifts every name after it.
  const pugi::xml_node typeCase = *it++, nameCase = *it++, wrongElement = *it++, assignedFalse = *it++,
                       badFloat = *it++, badInteger = *it++, oddAssigned = *it++, unassignedCurrency = *it++;
  // Case matters: type "String" is not "string", and in the next line the name "K" is not "k".
  EXPECT_FALSE(TADTConvert::XMLToAString(typeCase, "k").vAssigned);
  EXPECT_EQ(TADTConvert::XMLToString(nameCase, "k"), QString());
  // Type and name fit, but the element is called item and not entry.
  EXPECT_EQ(TADTConvert::XMLToString(wrongElement, "k"), QString());
  // A null node, as pugixml returns for a missing child, gives an empty text, and for a language
  // text a null pointer.
  EXPECT_EQ(TADTConvert::XMLToString(pugi::xml_node(), "k"), QString());
  EXPECT_EQ(TADTConvert::XMLToALangText(pugi::xml_node(), "k"), nullptr);

  // "false" counts as unassigned just as "0" does, yet the value d is still read.
  const TAtomarString notAssigned = TADTConvert::XMLToAString(assignedFalse, "k");
  EXPECT_FALSE(notAssigned.vAssigned);
  EXPECT_EQ(notAssigned.vValue, QStringLiteral("d"));
  EXPECT_EQ(TADTConvert::XMLToString(assignedFalse, "k"), QStringLiteral("d"));  // plain text ignores it
  // Without the attribute a value is assigned, even when unreadable.
  const TAtomarFloat f = TADTConvert::XMLToAFloat(badFloat, "k");
  EXPECT_TRUE(f.vAssigned);
  EXPECT_EQ(f.vValue, 0);
  const TAtomarInteger i = TADTConvert::XMLToAInteger(badInteger, "k");
  EXPECT_TRUE(i.vAssigned);
  EXPECT_EQ(i.vValue, 0);
  // An unknown word such as "maybe" does not make a value unassigned.
  EXPECT_TRUE(TADTConvert::XMLToAString(oddAssigned, "k").vAssigned);
  // The amount 5 is kept beside the cleared flag, so a caller has to look at vAssigned before
  // using the value.
  const TAtomarCurrency c = TADTConvert::XMLToACurrency(unassignedCurrency, "k");
  EXPECT_FALSE(c.vAssigned);
  EXPECT_EQ(c.vValue, Currency::FromDouble(5));
}

// Children are taken in order. DE occurs twice and the later text wins, so one language with
// "zwei" remains. The string entry then ends the reading, and EN behind it is never reached.
TEST(XmlEntryRead, MultiLanguageTextStopsAtAForeignChild) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<entry type="multilangtext" name="d">)"
                              R"(<entry type="langtext" name="entry" langiso="DE">eins</entry>)"
                              R"(<entry type="langtext" name="entry" langiso="DE">zwei</entry>)"
                              R"(<entry type="string" name="entry">fremd</entry>)"
                              R"(<entry type="langtext" name="entry" langiso="EN">three</entry></entry>)"));
  TMultiLangText text;
  // False does not mean that the target is empty: what was read before the foreign child stays in
  // it.
  EXPECT_FALSE(TADTConvert::XMLToAMultiLangText(doc.first_child(), "d", text));
  ASSERT_EQ(text.Count(), 1);
  EXPECT_EQ(text.GetAsLangText("DE")->Text().vValue, QStringLiteral("zwei"));
  EXPECT_FALSE(text.LangISOExists("EN"));
}

TEST(XmlEntryRead, StringListTakesChildrenOfAnyNameAndNeedsItsKey) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<p><list name="l"><a>1</a><b x="y">2</b></list><list name="l"/></p>)"));
  // The children's names and attributes play no part; only their text counts.
  EXPECT_EQ(TADTConvert::XMLToStringList(doc.child("p").first_child(), "l"), (QStringList{"1", "2"}));
  EXPECT_EQ(TADTConvert::XMLToStringList(doc.child("p").last_child(), "l"), QStringList());
  // A wrong key gives the same empty list as an element without children, so the result alone does
  // not tell them apart.
  EXPECT_EQ(TADTConvert::XMLToStringList(doc.child("p").first_child(), "L"), QStringList());
}

}  // namespace
