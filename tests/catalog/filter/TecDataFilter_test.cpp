/*
 * Checks how the choices of a technical data filter are sorted, read from the catalogue and turned
 * into an SQL condition. The sort tests work on lists in memory, the query tests on the fixture's
 * database. Chosen keys are passed as a list in filter order, where an empty entry means no
 * choice; the same kind of list narrows the choices of other filters and builds the condition.
 */
#include "catalog/filter/TecDataFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "TecDataFixture.h"

namespace {

// Numbers the keys from "1" in the given order, so each choice keeps a trace of its place in the
// query.
std::vector<TTecDataChoice> Choices(std::initializer_list<const char*> pCaptions) {
  std::vector<TTecDataChoice> lChoices;
  int lKey = 0;
  for (const char* lCaption : pCaptions)
    lChoices.push_back({QString::fromUtf8(lCaption), QString::number(++lKey)});
  return lChoices;
}

QStringList Captions(const std::vector<TTecDataChoice>& pChoices) {
  QStringList lCaptions;
  for (const TTecDataChoice& c : pChoices) lCaptions << c.Caption;
  return lCaptions;
}

TEST(TecDataFilterSort, NumbersInTheUsersFormat) {
  const TFormatSettings lComma = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  const TFormatSettings lPoint =
      TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* what;
    std::vector<TTecDataChoice> choices;  // in query order
    QStringList comma;
    QStringList point;
  };
  // Under the point format "1,5 mm" must count as less than 1.25; if the comma were dropped as a
  // grouping sign, it would read as 15 and come last. Numeric order applies only if every caption
  // starts with a number: a single "M12" or an empty caption leaves the whole list as it was, with
  // "10 mm" before "2 mm".
  const Case lCases[] = {
      {"millimetres",
       Choices({"1,5 mm", "10 mm", "2 mm"}),
       {"1,5 mm", "2 mm", "10 mm"},
       {"1,5 mm", "2 mm", "10 mm"}},
      {"the decimal sign decides",
       Choices({"1,5 mm", "10 mm", "1.25 mm"}),
       {"1.25 mm", "1,5 mm", "10 mm"},
       {"1,5 mm", "1.25 mm", "10 mm"}},
      {"signs",
       Choices({"+5 °C", "-10 °C", "0 °C"}),
       {"-10 °C", "0 °C", "+5 °C"},
       {"-10 °C", "0 °C", "+5 °C"}},
      {"equal numbers keep the query order",
       Choices({"16 A Typ B", "16 A Typ A", "6 A"}),
       {"6 A", "16 A Typ B", "16 A Typ A"},
       {"6 A", "16 A Typ B", "16 A Typ A"}},
      {"a caption with a letter keeps the text order",
       Choices({"10 mm", "2 mm", "M12"}),
       {"10 mm", "2 mm", "M12"},
       {"10 mm", "2 mm", "M12"}},
      {"an empty caption keeps the text order",
       Choices({"", "2 mm", "1 mm"}),
       {"", "2 mm", "1 mm"},
       {"", "2 mm", "1 mm"}},
  };
  for (const Case& c : lCases) {
    SCOPED_TRACE(c.what);
    // The sort works in place and equal numbers keep their input order, so each format starts from
    // a new copy in query order.
    std::vector<TTecDataChoice> lSorted = c.choices;
    SortTecDataChoices(lSorted, lComma);
    EXPECT_EQ(Captions(lSorted), c.comma) << "comma";
    lSorted = c.choices;
    SortTecDataChoices(lSorted, lPoint);
    EXPECT_EQ(Captions(lSorted), c.point) << "point";
  }
  // The keys travel with their captions.
  std::vector<TTecDataChoice> lPairs = {{"10 A", "010"}, {"6 A", "006"}};
  SortTecDataChoices(lPairs, lComma);
  EXPECT_EQ(lPairs, (std::vector<TTecDataChoice>{{"6 A", "006"}, {"10 A", "010"}}));
  // Only the first number counts, so the 0,75 after the "x" is ignored. A sign without digits
  // gives 0.
  EXPECT_DOUBLE_EQ(TecDataLeadingNumber("2 x 0,75 mm²", lComma), 2.0);
  EXPECT_DOUBLE_EQ(TecDataLeadingNumber("-", lComma), 0.0);
}

class TecDataQueryTest : public TecDataCatalogTest {};

TEST_F(TecDataQueryTest, CaptionsEndAtTheFirstEmptyOneAndAfterThirtyTwo) {
  const TTecDataFilterQuery lQuery(&backend);
  EXPECT_TRUE(lQuery.HeaderTableResolves());
  // The fourth caption of N1 is empty, so the fifth, "nach dem Ende", must not appear.
  EXPECT_EQ(lQuery.ReadCaptions(Node("N1")), (QStringList{"Bemessungsstrom", "Polzahl", "Schutzart"}));
  EXPECT_EQ(lQuery.ReadCaptions(Node("N1", 1.1f)), QStringList{"andere Version"}) << "the single, widened";
  // A node without a header row in that language gives an empty list, not an unset result, which
  // would compare as different.
  EXPECT_EQ(lQuery.ReadCaptions(Node("N1", 1.0f, "EN")), QStringList());
  // All 33 captions of N33 are filled, so only the upper limit can end the list at 32.
  EXPECT_EQ(lQuery.ReadCaptions(Node("N33"))->size(), 32);
  EXPECT_EQ(lQuery.ReadCaptions(Node("N33"))->last(), "Titel 32");
  EXPECT_EQ(TTecDataFilterQuery(nullptr).ReadCaptions(Node("N1")), QStringList());
}

TEST_F(TecDataQueryTest, ChoicesNarrowByTheKeysOfTheOthers) {
  const TTecDataFilterQuery lQuery(&backend);
  struct Case {
    const char* what;
    int filter;
    QStringList chosen;
    std::vector<TTecDataChoice> expected;
  };
  // P1 and P3 share key "016" but give one choice, and P5 is left out for its empty key. With
  // "002" chosen in filter 2, only P2 and P3 remain, hence 10 A and 16 A. The entry at the
  // filter's own position is ignored, so users can still change their choice. The chosen list may
  // be shorter than the number of filters.
  const Case lCases[] = {
      {"all values, captions trimmed, keys not empty",
       1,
       {},
       {{"20 A", "020"}, {"10 A", "010"}, {"16 A", "016"}}},
      {"narrowed by a key of another filter", 1, {"", "002"}, {{"10 A", "010"}, {"16 A", "016"}}},
      {"the filter's own choice does not narrow it", 1, {"010", "002"}, {{"10 A", "010"}, {"16 A", "016"}}},
      {"a caption is no key", 1, {"", "2-polig"}, {}},
      {"a value names no column", 2, {"Key01"}, {}},
      {"the single value", 3, {"016"}, {{"IP67", "IP"}}},
  };
  for (const Case& c : lCases) {
    SCOPED_TRACE(c.what);
    const auto lChoices = lQuery.ReadChoices(Node("N1"), c.filter, c.chosen);
    // Fatal, because the next line reads the value. An empty list is a valid answer here, while an
    // unset result means the query was not possible.
    ASSERT_TRUE(lChoices.has_value());
    EXPECT_EQ(*lChoices, c.expected);
  }
  EXPECT_FALSE(lQuery.ReadChoices(Node("N1"), 4, {}).has_value()) << "no such columns";
  // Filters are numbered from 1, so 0 is out of range just as 4 is.
  EXPECT_FALSE(lQuery.ReadChoices(Node("N1"), 0, {}).has_value());
  EXPECT_FALSE(TTecDataFilterQuery(nullptr).ReadChoices(Node("N1"), 1, {}).has_value());
}

TEST_F(TecDataQueryTest, ConditionComparesKeysWithBoundValues) {
  const TTecDataFilterQuery lQuery(&backend);
  // Without a chosen key there is no condition at all, not even one on the language.
  EXPECT_TRUE(lQuery.Condition("DE", {"", "", ""}).IsEmpty());
  EXPECT_TRUE(TTecDataFilterQuery(nullptr).Condition("DE", {"016"}).IsEmpty());
  const TSQLCondition lCondition = lQuery.Condition("DE", {"016", "", "IP"});
  EXPECT_EQ(lCondition.Text,
            "((\"TFD\".\"Key01\" = ?) AND (\"TFD\".\"Key03\" = ?) AND \"TFD\".\"LangISO\" = ?)");
  // The values must follow the order of the question marks: the keys by filter, then the language.
  EXPECT_EQ(lCondition.Values, (QVariantList{"016", "IP", "DE"}));
  // The condition selects the rows of those keys, a quote in a key included.
  tDBHandler* lDB = backend.GetPhysTableInfo("Treefilter_Data", 1).DBHandler;
  // Gives -1 if the query fails, so that an SQL error cannot pass for a count of 0.
  auto lCount = [&](const TSQLCondition& c) {
    auto lDS = lDB->GetForwardDataset("SELECT COUNT(*) FROM \"TFD\" WHERE " + c.Text, dsSQL, c.Values);
    return lDS ? lDS->AsInteger(0).value_or(-1) : -1;
  };
  // These are P1 and P3. The English row of P1 has the same keys, so without the language part the
  // count would be 3.
  EXPECT_EQ(lCount(lCondition), 2);
  // The whole string is compared as one key, so the OR inside it has no effect and no row matches.
  EXPECT_EQ(lCount(lQuery.Condition("DE", {"x\" OR 1=1 --"})), 0);
}

}  // namespace
