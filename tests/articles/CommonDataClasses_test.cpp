/*
 * Checks the value classes for texts in several languages, weights and dimensions through their
 * public calls alone, with no fixture, files or shared state. Small builders make the weights and
 * dimensions, and tables of cases carry the conversions and display texts, with a trace naming the
 * case that fails. Much of it is about the difference between a value that is not assigned, one
 * that is on request and one that is zero or empty, because conversion, totals and display treat
 * them differently.
 */
#include "articles/CommonDataClasses.h"

#include <gtest/gtest.h>

// An entry stored as "de" is found by "DE" and still reports "de". A language that is not there
// gives a null pointer, so callers must test the result before using it.
TEST(MultiLangText, LanguageLookupIgnoresCaseAndKeepsTheCodeAsGiven) {
  TMultiLangText text;
  text.SetLangText(QStringLiteral("de"), QStringLiteral("Schütz"));
  text.SetLangText(QStringLiteral("EN"), QStringLiteral("Contactor"));
  ASSERT_EQ(text.Count(), 2);
  TLangText* de = text.GetAsLangText(QStringLiteral("DE"));
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->LangISO(), QStringLiteral("de"));
  EXPECT_EQ(de->Text().vValue, QStringLiteral("Schütz"));
  EXPECT_FALSE(text.LangISOExists(QStringLiteral("FR")));
  EXPECT_EQ(text.GetAsLangText(QStringLiteral("FR")), nullptr);
}

TEST(MultiLangText, SettingALanguageAgainReplacesItsTextAndDate) {
  TMultiLangText text;
  text.SetLangText(QStringLiteral("DE"), TAtomarString::Create("alt"),
                   TAtomarDateTime::Create(qint32(20240101)));
  // This call passes no date. The entry must lose its 20240101 rather than keep a date that
  // belonged to the old text.
  text.SetLangText(QStringLiteral("de"), QStringLiteral("neu"));
  ASSERT_EQ(text.Count(), 1);
  EXPECT_EQ(text.Items(0)->Text().vValue, QStringLiteral("neu"));
  EXPECT_FALSE(text.Items(0)->Changed().vAssigned);
}

// Loading adds to what is there instead of replacing it: b has one entry, takes one from a and
// ends with two for DE. A lookup returns the first match, so b still answers "B".
TEST(MultiLangText, CopiesAreIndependentAndLoadFromSourceAppends) {
  TMultiLangText a;
  a.SetLangText(QStringLiteral("DE"), QStringLiteral("A"));
  TMultiLangText b(a);
  b.SetLangText(QStringLiteral("DE"), QStringLiteral("B"));
  EXPECT_EQ(a.GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("A"));
  ASSERT_TRUE(b.LoadFromSource(a));
  EXPECT_EQ(b.Count(), 2);  // appended, the first entry of a language still wins
  EXPECT_EQ(b.GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("B"));
  // Source and target are the same object here. One entry becomes two; a loop running up to the
  // live count would chase its own additions.
  ASSERT_TRUE(a.LoadFromSource(a));
  EXPECT_EQ(a.Count(), 2);
}

// Texts of a language found on both sides are joined, whatever the case of its code, and a
// language found only in the addend becomes a new entry at the end.
TEST(MultiLangText, AddMultiLangTextAppendsLanguageByLanguage) {
  TMultiLangText lText;
  lText.SetLangText(QStringLiteral("de"), TAtomarString::Create("A"),
                    TAtomarDateTime::Create(qint32(20240105)));
  lText.SetLangText(QStringLiteral("en"), QString());
  TMultiLangText lAdd;
  lAdd.SetLangText(QStringLiteral("DE"), TAtomarString::Create("B"),
                   TAtomarDateTime::Create(qint32(20240101)));
  lAdd.SetLangText(QStringLiteral("EN"), TAtomarString::Create("b"),
                   TAtomarDateTime::Create(qint32(20240301)));
  lAdd.SetLangText(QStringLiteral("fr"), QStringLiteral("c"));

  // The copy takes the first addition, so that lText is still "A" and empty for the run without
  // breaks further down.
  TMultiLangText lWithBreak(lText);
  lWithBreak.AddMultiLangText(lAdd, true);
  ASSERT_EQ(lWithBreak.Count(), 3);
  EXPECT_EQ(lWithBreak.GetAsLangText(QStringLiteral("de"))->Text().vValue, QStringLiteral("A\r\nB"));
  // No break after an empty text.
  EXPECT_EQ(lWithBreak.GetAsLangText(QStringLiteral("en"))->Text().vValue, QStringLiteral("b"));
  EXPECT_EQ(lWithBreak.Items(2)->LangISO(), QStringLiteral("fr"));
  EXPECT_EQ(lWithBreak.Items(2)->Text().vValue, QStringLiteral("c"));
  // The later day wins.
  EXPECT_EQ(lWithBreak.GetAsLangText(QStringLiteral("de"))->Changed().GetAsInteger(), 20240105);
  // The English entry had no date before the addition, so the addend's 20240301 is taken over.
  EXPECT_EQ(lWithBreak.GetAsLangText(QStringLiteral("en"))->Changed().GetAsInteger(), 20240301);

  lText.AddMultiLangText(lAdd, false);
  EXPECT_EQ(lText.GetAsLangText(QStringLiteral("de"))->Text().vValue, QStringLiteral("AB"));
  // Adding a text to itself must double it exactly once: "AB" becomes "ABAB", with the old text
  // read before it is changed.
  lText.AddMultiLangText(lText, false);
  EXPECT_EQ(lText.GetAsLangText(QStringLiteral("de"))->Text().vValue, QStringLiteral("ABAB"));
}

// ---- weights ------------------------------------------------------------------

namespace {

// Goes through LoadFromSource instead of the single setters, because that call also settles the
// on-request mark, here as assigned and false.
TWeight Weight(double pValue, const char* pUnit) {
  TWeight lWeight;
  lWeight.LoadFromSource(TAtomarFloat::Create(pValue), TAtomarString::Create(pUnit));
  return lWeight;
}

// Both parts are handed over unassigned, which LoadFromSource turns into a weight that is assigned
// and on request. A default TWeight is different: it is not assigned at all.
TWeight OnRequestWeight() {
  TWeight lWeight;
  lWeight.LoadFromSource(TAtomarFloat(), TAtomarString());
  return lWeight;
}

}  // namespace

// Grams, kilograms and tonnes convert by factors of 1000, so 3 KG are 0.003 T. An empty target
// keeps the value, and so does the same unit in another case (5 LB as lb), even for a unit with no
// known factor. LB to KG gives an unassigned result, not a zero.
TEST(Weight, ConvertsBetweenGramsKilogramsAndTonnes) {
  const struct {
    double vValue;
    const char* vUnit;
    const char* vTo;
    bool vAssigned;
    double vExpected;
  } lCases[] = {
      {1500, "G", "KG", true, 1.5}, {2, "T", "G", true, 2000000}, {3, "KG", "T", true, 0.003},
      {2.5, "t", "kg", true, 2500}, {0.25, "KG", "G", true, 250}, {7, "KG", "", true, 7},
      {5, "LB", "KG", false, 0},    {5, "KG", "LB", false, 0},    {5, "LB", "lb", true, 5},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 as %3").arg(c.vValue).arg(c.vUnit, c.vTo).toStdString());
    const TAtomarFloat lResult = Weight(c.vValue, c.vUnit).GetAsUnit(QString::fromLatin1(c.vTo));
    EXPECT_EQ(lResult.vAssigned, c.vAssigned);
    if (c.vAssigned) {
      EXPECT_DOUBLE_EQ(lResult.vValue, c.vExpected);
    }
  }
}

// The number of decimals depends on the unit: three for kilograms, none for whole grams, two for
// other grams and for the other units shown. The unit appears in the spelling it was given, and a
// weight of zero gives an empty text, not "0".
TEST(Weight, DisplayTextFollowsTheUnit) {
  // The tests run under German number formats.
  const struct {
    TWeight vWeight;
    bool vWithUnit;
    const char* vText;
  } lCases[] = {
      {Weight(1.5, "KG"), true, "1,500 KG"}, {Weight(1234.5, "kg"), true, "1.234,500 kg"},
      {Weight(12, "G"), true, "12 G"},       {Weight(12.5, "G"), true, "12,50 G"},
      {Weight(2.5, "LB"), true, "2,50 LB"},  {Weight(1.5, "KG"), false, "1,500"},
      {Weight(0, "OZ"), true, ""},           {Weight(0.5, "oz"), true, "0,50 oz"},
      {OnRequestWeight(), true, ""},         {TWeight(), true, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vText);
    EXPECT_EQ(c.vWeight.GetAsText(c.vWithUnit), QString::fromUtf8(c.vText));
  }
}

TEST(Weight, LoadFromSourceMarksAMissingPartAsOnRequest) {
  const TWeight lComplete = Weight(1, "KG");
  EXPECT_TRUE(lComplete.Assigned());
  EXPECT_TRUE(lComplete.OnRequest().vAssigned);
  EXPECT_FALSE(lComplete.OnRequest().vValue);
  const TWeight lMissing = OnRequestWeight();
  EXPECT_TRUE(lMissing.Assigned());
  EXPECT_TRUE(lMissing.OnRequest().vValue);
  TWeight lCopy;
  ASSERT_TRUE(lCopy.LoadFromSource(lComplete));
  EXPECT_EQ(lCopy.GetAsText(), QStringLiteral("1,000 KG"));
  lCopy.Clear();
  EXPECT_FALSE(lCopy.Assigned());
  EXPECT_FALSE(lCopy.OnRequest().vAssigned);
}

TEST(Weight, TotalsConvertToTheFirstUnitAndTurnOnRequest) {
  // A total must start as an assigned zero with an empty unit. It then adopts the unit of the
  // first addend: 500 G sets G, and 1 KG joins as 1000, which makes 1500.
  TWeight lTotal = Weight(0, "");
  lTotal.AddWeight(Weight(500, "G"));
  EXPECT_EQ(lTotal.WUnit().vValue, QStringLiteral("G"));
  lTotal.AddWeight(Weight(1, "KG"));
  EXPECT_DOUBLE_EQ(lTotal.Value().vValue, 1500);

  TWeight lKilos = Weight(1, "KG");
  lKilos.AddWeight(Weight(500, "G"));
  EXPECT_DOUBLE_EQ(lKilos.Value().vValue, 1.5);
  EXPECT_EQ(lKilos.WUnit().vValue, QStringLiteral("KG"));

  // An addend without unit counts in the total's unit and stays as it is.
  TWeight lNoUnit;
  lNoUnit.SetValue(TAtomarFloat::Create(2.0));
  lKilos.AddWeight(lNoUnit);
  EXPECT_DOUBLE_EQ(lKilos.Value().vValue, 3.5);
  EXPECT_FALSE(lNoUnit.WUnit().vAssigned);

  // Nothing given, or a total that is not assigned: no change.
  lKilos.AddWeight(TWeight());
  EXPECT_DOUBLE_EQ(lKilos.Value().vValue, 3.5);
  // A default weight cannot serve as the start of a total, since adding to it changes nothing and
  // it stays unassigned.
  TWeight lUnassigned;
  lUnassigned.AddWeight(Weight(1, "KG"));
  EXPECT_FALSE(lUnassigned.Assigned());

  // One addend on request makes the whole sum unknown: the value drops from 3.5 to 0 and the unit
  // becomes assigned but empty, so the display text is empty too.
  lKilos.AddWeight(OnRequestWeight());
  EXPECT_TRUE(lKilos.OnRequest().vValue);
  EXPECT_DOUBLE_EQ(lKilos.Value().vValue, 0);
  EXPECT_TRUE(lKilos.WUnit().vAssigned);
  EXPECT_EQ(lKilos.WUnit().vValue, QString());
  EXPECT_EQ(lKilos.GetAsText(), QString());
  // Once on request, a total stays so.
  lKilos.AddWeight(Weight(1, "KG"));
  EXPECT_DOUBLE_EQ(lKilos.Value().vValue, 0);
}

// ---- dimensions ---------------------------------------------------------------

namespace {

TDimensions Dimensions(double pLength, double pWidth, double pHeight, const char* pUnit) {
  TDimensions lDim;
  lDim.SetLength(TAtomarFloat::Create(pLength));
  lDim.SetWidth(TAtomarFloat::Create(pWidth));
  lDim.SetHeight(TAtomarFloat::Create(pHeight));
  lDim.SetMUnit(TAtomarString::Create(pUnit));
  return lDim;
}

}  // namespace

// Unlike weights, a length whose unit cannot be converted keeps its number: 25 IN asked for as MM
// stays 25 and does not become unassigned.
TEST(Dimensions, ConvertBetweenLengthUnitsOrKeepTheValue) {
  const struct {
    double vValue;
    const char* vUnit;
    const char* vTo;
    double vExpected;
  } lCases[] = {
      {25, "MM", "M", 0.025}, {25, "MM", "CM", 2.5}, {2, "CM", "MM", 20},
      {250, "cm", "m", 2.5},  {1.5, "M", "CM", 150}, {1.5, "M", "mm", 1500},
      {25, "IN", "MM", 25},   {25, "MM", "IN", 25},  {25, "CM", "", 25},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 as %3").arg(c.vValue).arg(c.vUnit, c.vTo).toStdString());
    // All three sides get the same number, so one expected value serves for length, width and
    // height.
    const TDimensions lDim = Dimensions(c.vValue, c.vValue, c.vValue, c.vUnit);
    const QString lTo = QString::fromLatin1(c.vTo);
    EXPECT_DOUBLE_EQ(lDim.GetLengthAs(lTo).vValue, c.vExpected);
    EXPECT_DOUBLE_EQ(lDim.GetWidthAs(lTo).vValue, c.vExpected);
    EXPECT_DOUBLE_EQ(lDim.GetHeightAs(lTo).vValue, c.vExpected);
  }
  // Each side converts on its own; the missing height does not take the length with it.
  TDimensions lPartly = Dimensions(1, 2, 3, "CM");
  lPartly.SetHeight(TAtomarFloat());
  EXPECT_FALSE(lPartly.GetHeightAs(QStringLiteral("MM")).vAssigned);
  EXPECT_TRUE(lPartly.GetLengthAs(QStringLiteral("MM")).vAssigned);
}

// The builder takes length, width, height, while the text puts width first: 20, 10, 30 reads 10 x
// 20 x 30. Each side has two decimals, and 0.125, which a double holds exactly, rounds up to 0,13.
TEST(Dimensions, TextStartsWithTheWidth) {
  EXPECT_EQ(Dimensions(20, 10, 30, "MM").GetAsText(), QStringLiteral("10,00 MM x 20,00 MM x 30,00 MM"));
  EXPECT_EQ(Dimensions(1200.5, 0.125, 3, "cm").GetAsText(),
            QStringLiteral("0,13 cm x 1.200,50 cm x 3,00 cm"));
  TDimensions lNoUnit = Dimensions(1, 2, 3, "MM");
  // Without a unit the dimensions as a whole count as unassigned, although all three numbers are
  // still set.
  lNoUnit.SetMUnit(TAtomarString());
  EXPECT_FALSE(lNoUnit.Assigned());
  EXPECT_EQ(lNoUnit.GetAsText(), QString());
  TDimensions lCopy;
  ASSERT_TRUE(lCopy.LoadFromSource(Dimensions(1, 2, 3, "M")));
  EXPECT_TRUE(lCopy.Assigned());
  lCopy.Clear();
  EXPECT_FALSE(lCopy.Assigned());
  EXPECT_EQ(lCopy.GetAsText(), QString());
}
