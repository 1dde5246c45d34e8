/*
 * Checks how stage texts of the form "id,date,file" become stages, how one is picked for a date,
 * and how its message file reaches the window. Values enter through AddStage, directly or through
 * LoadStages with a settings lookup. GetStageForDate then selects among them, and the CurrentStage
 * calls do the same for today. ShowCurrentStageMessage hands the file path and a button caption to
 * a callback, so no window is needed here.
 */
#include "foundation/catalog/CatalogValidityController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "TestSupport.h"

using testsupport::writeFile;

namespace {

// One input text and the stage it should give; id, date and file count only when adds is true.
struct ParseCase {
  const char* name;
  QString value;
  bool adds;
  int id;
  int date;
  QString file;
};

class StageParsing : public ::testing::TestWithParam<ParseCase> {};

// Every value goes to a fresh controller, so the count can only be 0 or 1.
TEST_P(StageParsing, AddsOnlyCompleteValues) {
  const ParseCase& c = GetParam();
  tCatalogValidityController ctl(nullptr);
  // True even for values that add nothing; only the count tells whether a stage came of it.
  EXPECT_TRUE(ctl.AddStage(c.value));
  ASSERT_EQ(ctl.Stages().Count(), c.adds ? 1 : 0);
  if (!c.adds) return;
  const tCatalogValidityStage& s = ctl.Stages().Items(0);
  EXPECT_EQ(s.StageID(), c.id);
  EXPECT_EQ(s.StageDate(), c.date);
  EXPECT_EQ(s.StageMessageFile(), c.file);
}

// Only the first two commas separate, so "2,20240101, a, b " keeps " a, b " as its file, blanks
// included. Blanks around the numbers are ignored. A value is dropped when the file is empty, the
// ID is not a positive number or the date is not plain digits.
INSTANTIATE_TEST_SUITE_P(
    Values, StageParsing,
    ::testing::Values(ParseCase{"Plain", "1,20240601,Msg\\Stage1.htm", true, 1, 20240601, "Msg\\Stage1.htm"},
                      ParseCase{"BlanksAroundNumbers", "  3 , 20241201 ,Stage 3 message.txt", true, 3,
                                20241201, "Stage 3 message.txt"},
                      ParseCase{"FileKeepsCommasAndBlanks", "2,20240101, a, b ", true, 2, 20240101, " a, b "},
                      ParseCase{"EndsAfterSecondComma", "2,20240101,", false, 0, 0, ""},
                      ParseCase{"OneCommaOnly", "2,20240101", false, 0, 0, ""},
                      ParseCase{"NoComma", "garbage", false, 0, 0, ""},
                      ParseCase{"ZeroID", "0,20240101,x.htm", false, 0, 0, ""},
                      ParseCase{"NegativeID", "-1,20240101,x.htm", false, 0, 0, ""},
                      ParseCase{"TextID", "one,20240101,x.htm", false, 0, 0, ""},
                      ParseCase{"DateWithDashes", "1,2024-01-01,x.htm", false, 0, 0, ""},
                      ParseCase{"EmptyDate", "1,,x.htm", false, 0, 0, ""},
                      ParseCase{"Empty", "", false, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The settings the lookup knows and the number of stages expected from them.
struct LoadCase {
  const char* name;
  std::map<QString, QString> settings;
  int stages;
};

class StageLoading : public ::testing::TestWithParam<LoadCase> {};

// Keys are numbered from Validity/Stage1 upwards, and reading stops at the first one without a
// value.
TEST_P(StageLoading, ReadsKeysUpToTheFirstEmptyOne) {
  const LoadCase& c = GetParam();
  tCatalogValidityController ctl(nullptr);
  ctl.LoadStages([&](const QString& key) {
    const auto it = c.settings.find(key);
    // A missing key answers like an empty one, so a gap in the numbering ends the reading as well.
    return it == c.settings.end() ? QString() : it->second;
  });
  EXPECT_EQ(ctl.Stages().Count(), c.stages);
}

// With stages 1, 2 and 4 set and 3 empty, the count is 2 because Stage4 is never reached. An
// incomplete value is different: it adds nothing, but the next key is still read, so the last case
// gives 1 from Stage2.
INSTANTIATE_TEST_SUITE_P(
    Values, StageLoading,
    ::testing::Values(LoadCase{"None", {}, 0},
                      LoadCase{"StagesOneAndTwoSetThreeEmptyFourSet",
                               {{"Validity/Stage1", "1,20240101,a.htm"},
                                {"Validity/Stage2", "2,20240601,b.htm"},
                                {"Validity/Stage3", ""},
                                {"Validity/Stage4", "3,20241201,c.htm"}},
                               2},
                      LoadCase{
                          "OneAndThreeWithoutTwo",
                          {{"Validity/Stage1", "1,20240101,a.htm"}, {"Validity/Stage3", "3,20241201,c.htm"}},
                          1},
                      LoadCase{"IncompleteValueDoesNotEndTheReading",
                               {{"Validity/Stage1", "1,20240101,"}, {"Validity/Stage2", "2,20240601,b.htm"}},
                               1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

class StageSelection : public ::testing::Test {
 protected:
  // Stages 2 and 4 share the date 20240601, so the order of these calls decides which of them is
  // found.
  void SetUp() override {
    ctl.AddStage(QStringLiteral("1,20240101,january.htm"));
    ctl.AddStage(QStringLiteral("2,20240601,june.htm"));
    ctl.AddStage(QStringLiteral("3,20241201,december.htm"));
    ctl.AddStage(QStringLiteral("4,20240601,june too.htm"));
  }
  // 0 can stand for "no stage" because AddStage does not accept 0 as an ID.
  int IDFor(int date) const {
    const tCatalogValidityStage* s = ctl.GetStageForDate(date);
    return s ? s->StageID() : 0;
  }

  tCatalogValidityController ctl{nullptr};
};

TEST_F(StageSelection, LatestStageNotAfterTheDateFirstAddedOnEqualDates) {
  const std::pair<int, int> cases[] = {
      {20231231, 0}, {20240101, 1}, {20240531, 1}, {20240601, 2},
      {20240815, 2}, {20241130, 2}, {20241201, 3}, {20991231, 3},
  };
  // A stage counts from its own day on: 20240531 still gives stage 1 and 20240601 gives 2. Stage 4
  // never appears, as stage 2 with the same date was added before it. 20231231 lies before all of
  // them and gives 0.
  for (const auto& [date, id] : cases) EXPECT_EQ(IDFor(date), id) << date;
}

TEST_F(StageSelection, DateTimesConvertAndInvalidOnesMatchNothing) {
  // The time of day plays no part: this becomes 20240815, and the latest stage up to then is
  // number 2 with june.htm.
  const tCatalogValidityStage* august = ctl.GetStageForDate(QDateTime(QDate(2024, 8, 15), QTime(23, 59)));
  ASSERT_NE(august, nullptr);
  EXPECT_EQ(august->StageMessageFile(), QStringLiteral("june.htm"));
  EXPECT_EQ(ctl.GetStageForDate(QDateTime()), nullptr);
  EXPECT_EQ(ctl.GetStageForDate(0), nullptr);
}

TEST(CatalogValidityCurrentStage, TodayBeforeEveryStageGivesNone) {
  tCatalogValidityController ctl(nullptr);
  // A date this far ahead keeps the stage in the future on whatever day the test runs.
  ctl.AddStage(QStringLiteral("3,99991231,late.htm"));
  EXPECT_EQ(ctl.CurrentStage(), nullptr);
  EXPECT_EQ(ctl.CurrentStageID(), 0);
  EXPECT_EQ(ctl.CurrentStageMessageFile(), QString());
  // Without a current stage the callback must not run at all, hence the FAIL in it.
  EXPECT_FALSE(ctl.ShowCurrentStageMessage([](const QString&, const QString&) { FAIL(); }));
}

TEST(CatalogValidityCurrentStage, ShowsTheMessageFileFromTheDataFolder) {
  QTemporaryDir dir;
  // Written with other letter case than the stage text below uses, to show that the name is
  // matched to the file on disk.
  writeFile(dir.filePath(QStringLiteral("Msg/Stage Three.HTM")), "<p>withdrawn</p>");
  QString askedKey;
  // Stands in for the program's text lookup and records the key asked for; the German caption
  // arrives as the default.
  tCatalogValidityController ctl([&](const QString& key, const QString& lang, const QString& def) {
    askedKey = key;
    EXPECT_TRUE(lang.isEmpty());
    EXPECT_EQ(def, QStringLiteral("Schließen"));
    return QStringLiteral("Close");
  });
  ctl.SetMessagePathRoot(dir.path());
  // The date is long past, so this stage is current on any day. The backslash and the lower case
  // must both be resolved.
  ctl.AddStage(QStringLiteral("3,19000101,msg\\stage three.htm"));
  EXPECT_EQ(ctl.CurrentStageID(), 3);

  QString shownFile, shownCaption;
  EXPECT_TRUE(ctl.ShowCurrentStageMessage([&](const QString& file, const QString& caption) {
    shownFile = file;
    shownCaption = caption;
  }));
  // The path carries the spelling found on disk, not the one in the stage text.
  EXPECT_EQ(shownFile, dir.filePath(QStringLiteral("Msg/Stage Three.HTM")));
  EXPECT_EQ(shownCaption, QStringLiteral("Close"));
  EXPECT_EQ(askedKey, QStringLiteral("IDBUTTON_CLOSE"));
}

TEST(CatalogValidityCurrentStage, CloseCaptionDefaultsWithoutTextLookup) {
  QTemporaryDir dir;
  tCatalogValidityController ctl(nullptr);
  // The folder ends in a slash here and not in the test before; both must give a proper path.
  ctl.SetMessagePathRoot(dir.path() + QLatin1Char('/'));
  ctl.AddStage(QStringLiteral("1,19000101,missing.htm"));
  QString shownFile, shownCaption;
  EXPECT_TRUE(ctl.ShowCurrentStageMessage([&](const QString& file, const QString& caption) {
    shownFile = file;
    shownCaption = caption;
  }));
  EXPECT_EQ(shownFile, dir.filePath(QStringLiteral("missing.htm")));  // named, for the window to report
  EXPECT_EQ(shownCaption, QStringLiteral("Schließen"));
}

TEST(CatalogValidityCurrentStage, MessageFileMustStayInTheDataFolder) {
  QTemporaryDir dir;
  writeFile(dir.filePath(QStringLiteral("outside.htm")), "x");
  tCatalogValidityController ctl(nullptr);
  ctl.SetMessagePathRoot(dir.filePath(QStringLiteral("Release")));
  // From Release this leads one level up to a file that does exist. The empty result below
  // therefore comes from the folder rule, since a file that is merely missing would still be
  // named.
  ctl.AddStage(QStringLiteral("1,19000101,..\\outside.htm"));
  // Only the file is refused; the stage itself stays current.
  EXPECT_EQ(ctl.CurrentStageID(), 1);
  EXPECT_EQ(ctl.CurrentStageMessageFile(), QString());
  EXPECT_FALSE(ctl.ShowCurrentStageMessage([](const QString&, const QString&) { FAIL(); }));
}

}  // namespace
