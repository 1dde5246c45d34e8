// The update vocabulary: version texts and keys, the sense rule, status
// transitions, the INI rules, the filter, the sort order and the searches.
#include "shell/UpdaterBaseClasses.h"

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// A row holds a text, the number of ten-thousandths it must give, and the key text made from that
// number.
struct TVersionCase {
  const char* vText;
  TUpdateVersion vVersion;
  const char* vKeyText;
};

TEST(UpdateVersionTest, TextToVersionAndKeyText) {
  // The version is the number times 10000, rounded: 1.00005 gives 10000.5 and so 10001, while
  // 1.00004 gives 10000.4 and so 10000. Blanks around the number and a sign are accepted. A text
  // that is not wholly a plain decimal number, or is too large, gives 0.
  const TVersionCase cases[] = {
      {"2.5", 25000, "2.5000"},
      {"9.9", 99000, "9.9000"},
      {"10.0", 100000, "10.0000"},
      {" 3.2012 ", 32012, "3.2012"},
      {"1.00004", 10000, "1.0000"},  // more than four decimals: the nearest ten-thousandth
      {"1.00005", 10001, "1.0001"},
      {"1.23456789", 12346, "1.2346"},
      {"7", 70000, "7.0000"},
      {".5", 5000, "0.5000"},
      {"5.", 50000, "5.0000"},
      {"+2.25", 22500, "2.2500"},
      {"-1.5", -15000, "-1.5000"},
      {"1,5", 0, "0.0000"},  // a comma is no decimal point
      {"1.000,5", 0, "0.0000"},
      {"1e3", 0, "0.0000"},
      {"", 0, "0.0000"},
      {".", 0, "0.0000"},
      {"abc", 0, "0.0000"},
      {"2.5a", 0, "0.0000"},
      {"99999999999999999999", 0, "0.0000"},
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(c.vText);
    EXPECT_EQ(UpdateVersionFromText(QString::fromLatin1(c.vText)), c.vVersion);
    // The key text is built from the expected version, so an error in reading the text does not
    // show up here a second time.
    EXPECT_EQ(UpdateVersionToKeyText(c.vVersion), QString::fromLatin1(c.vKeyText));
  }
  // The key text ignores the locale's decimal comma and digit grouping.
  EXPECT_EQ(UpdateVersionToKeyText(123456789), "12345.6789");
}

TEST(UpdateVersionTest, ProgramFileVersionAsUpdateVersion) {
  const struct {
    const char* vFileVersion;
    bool vOK;
    TUpdateVersion vVersion;
  } cases[] = {
      {"3.2.0.12", true, 32012},
      {"1.0.0.0", true, 10000},
      {"0.0.0.0", true, 0},
      {"2.1.3.4", true, 21340},
      {"2", true, 20000},
      {"1.10.0.0", true, 11000},  // sorts below 1.9: why the build refuses such
                                  // versions
      {"x.1.2.3", false, -1},
      {"", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vFileVersion);
    TUpdateVersion tVersion = -1;
    EXPECT_EQ(ProgramVersionToUpdateVersion(QString::fromLatin1(c.vFileVersion), tVersion), c.vOK);
    EXPECT_EQ(tVersion, c.vVersion);
  }
}

TEST(UpdateTest, Keys) {
  // A key is the type letter, the letter of the kind, the release, the sub-release if asked for,
  // and the version with two digits before the point. The padding makes 09.9000 sort before
  // 10.0000 as text. udNotGiven and udInstallation add no letter, so both give STQ55_01.0000.
  const struct {
    tUpdate vUpdate;
    bool vWithSubRelease;
    const char* vKey;
  } cases[] = {
      {tUpdate(utData, 25000, "", "R1", udCopy), true, "DCR1_02.5000"},
      {tUpdate(utData, 99000, "", "R1", udCopy), false, "DCR1_09.9000"},
      {tUpdate(utData, 100000, "", "R1", udCopy), false, "DCR1_10.0000"},
      {tUpdate(utData, 12000, "preise", "kv2501", udDiffDB), true, "DDKV2501PREISE_01.2000"},
      {tUpdate(utData, 12000, "preise", "kv2501", udDiffDB), false, "DDKV2501_01.2000"},
      {tUpdate(utConfigurator, 20000, "", "Vexel", udReplace), true, "CRVEXEL_02.0000"},
      {tUpdate(utSoftware, 10000, "", "TQ55", udNotGiven), true, "STQ55_01.0000"},
      {tUpdate(utSoftware, 10000, "", "TQ55", udInstallation), true, "STQ55_01.0000"},
      {tUpdate(utNone, 10000, "", "X", udCopy), true, "ECX_01.0000"},
      {tUpdate(), true, "E_00.0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.vUpdate.GetKey(c.vWithSubRelease), QString::fromLatin1(c.vKey));
  // A release stored as given is upper-cased in the key.
  tUpdateInfo tRaw(utData, 25000, "sub", "r1", udCopy);
  // The getter returns the release as stored; upper-casing takes place when the key is built.
  EXPECT_EQ(tRaw.UpdateRelease(), "r1");
  EXPECT_EQ(tRaw.GetKey(true), "DCR1SUB_02.5000");
}

TEST(UpdateTest, MakesSense) {
  tUpdate tUnused(utData, 10000, "", "R1", udCopy);
  // The table below holds copies, and a copy keeps its status, so the entry must be unused before
  // the table is built.
  ASSERT_TRUE(tUnused.SetUpdateStatus(usUnused));
  // An entry makes sense with a known type, a version above 0 and a status other than unused. Data
  // needs a release; software can do without one unless it has a sub-release. The last row is a
  // valid data entry that fails by its status alone.
  const struct {
    const tUpdate vUpdate;
    bool vSense;
  } cases[] = {
      {tUpdate(utSoftware, 10000, "", "", udCopy), true},  // software needs no release
      {tUpdate(utSoftware, 10000, "A", "", udCopy), false},
      {tUpdate(utSoftware, 10000, "A", "TQ55", udCopy), true},
      {tUpdate(utData, 10000, "", "", udCopy), false},
      {tUpdate(utData, 10000, "", "R1", udCopy), true},
      {tUpdate(utConfigurator, 10000, "", "VEXEL", udReplace), true},
      {tUpdate(utData, 0, "", "R1", udCopy), false},
      {tUpdate(utData, -5000, "", "R1", udCopy), false},
      {tUpdate(utNone, 10000, "", "R1", udCopy), false},
      {tUpdate(tUnused), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.vUpdate.MakesSense(), c.vSense) << c.vUpdate.GetKey(true).toStdString();
}

TEST(UpdateTest, StatusTransitions) {
  // The position in this array is the row and column number in the table and the index into the
  // texts further down, so all three must keep the same order.
  const tUpdateStatus all[] = {usUnknown, usOnline, usLocal, usInstalled, usUnused};
  // allowed[from][to]
  const bool allowed[5][5] = {{true, true, true, true, true},       // unknown
                              {false, true, true, true, false},     // online
                              {false, false, true, true, true},     // local
                              {true, false, false, true, false},    // installed
                              {false, false, false, false, true}};  // unused
  for (int from = 0; from < 5; ++from) {
    for (int to = 0; to < 5; ++to) {
      tUpdate tEntry(utData, 10000, "", "R1", udCopy);
      // This reaches each starting status in one step, because a new entry is unknown and the
      // first row of the table allows every change.
      ASSERT_TRUE(tEntry.SetUpdateStatus(all[from]));
      // The capture begins after the starting status is set, so a refusal in the log belongs to
      // the change under test.
      TLogCapture tLog;
      EXPECT_EQ(tEntry.SetUpdateStatus(all[to]), allowed[from][to]) << from << " -> " << to;
      // A refused change leaves the old status in place. Setting the status an entry already has
      // is allowed and logs no refusal.
      EXPECT_EQ(tEntry.UpdateStatus(), allowed[from][to] ? all[to] : all[from]);
      EXPECT_EQ(tLog.Has("cannot set new Status"), !allowed[from][to]);
    }
  }
  const char* texts[] = {"UNKNOWN", "ONLINE", "LOCAL", "INSTALLED", "OBSOLETE"};
  for (int s = 0; s < 5; ++s) {
    tUpdate tEntry;
    tEntry.SetUpdateStatus(all[s]);
    EXPECT_EQ(tEntry.UpdateStatusAsString(), QString::fromLatin1(texts[s]));
  }
  // The copy keeps the status.
  tUpdate tLocal(utData, 10000, "", "R1", udCopy);
  tLocal.SetUpdateStatus(usLocal);
  EXPECT_EQ(tUpdate(tLocal).UpdateStatus(), usLocal);
}

// ---- INI rules ----------------------------------------------------------------

struct TIniCase {
  const char* vName;
  QByteArray vText;
  // Key and prerequisite count are compared only for rows that load, so refused rows carry an
  // empty key and 0.
  bool vLoaded;
  const char* vKey;  // with sub-release, when loaded
  int vPrerequisites;
};

TEST(UpdateInfoTest, IniRules) {
  // Section and key names ignore case, but the type must be in upper case: "data" is refused. An
  // unrecognised sub-type such as "diffdb" falls back to a copy, hence DCR1. A prerequisite is
  // type, release, version, or with four items type, release, sub-release, version; further items
  // are ignored. One bad prerequisite refuses the whole text. "DATA,r1, 1.1000" equals
  // "DATA,R1,1.1" once trimmed, upper-cased and converted, so the pair counts once.
  const TIniCase cases[] = {
      {"plain data update", Ini("DATA", "", "kv2501", "", "1.1"), true, "DCKV2501_01.1000", 0},
      {"section and key names without case",
       "[version]\r\ntype=DATA\r\nSubType=REPLACE\r\nrelease=r1\r\nsubrelease=a\r\nnumber=2\r\n", true,
       "DRR1A_02.0000", 0},
      {"values in upper case only", Ini("data", "", "R1", "", "1"), false, "", 0},
      {"sub-type in lower case is a copy", Ini("DATA", "diffdb", "R1", "", "1"), true, "DCR1_01.0000", 0},
      {"installation", Ini("CONF", "INSTALLATION", "VEXEL", "", "1"), true, "CVEXEL_01.0000", 0},
      {"unknown type", Ini("PATCH", "", "R1", "", "1"), false, "", 0},
      {"no version", Ini("DATA", "", "R1", "", ""), false, "", 0},
      {"comma version", Ini("DATA", "", "R1", "", "1,5"), false, "", 0},
      {"data without release", Ini("DATA", "", "", "", "1"), false, "", 0},
      {"software without release", Ini("SOFTWARE", "", "", "", "1.1"), true, "SC_01.1000", 0},
      {"prerequisites with three and four items",
       Ini("DATA", "DIFFDB", "R1", "", "1.2",
           "[PREREQUISITE]\r\nNUMBER1 = data , r1 , 1.1\r\nnumber2=DATA,R1,preise,1.0,ignored,too\r\n"),
       false, "", 0},
      {"prerequisite type in upper case",
       Ini("DATA", "DIFFDB", "R1", "", "1.2",
           "[PREREQUISITE]\r\nNUMBER1 = DATA , r1 , 1.1\r\nNumber2=DATA,R1,preise,1.0,ignored,too\r\n"),
       true, "DDR1_01.2000", 2},
      {"PREREQUISITE key without NUMBER",
       Ini("DATA", "", "R1", "", "1.2", "[PREREQUISITE]\r\nNUMBER1=DATA,R1,1.1\r\nBASE=DATA,R1,1.0\r\n"),
       false, "", 0},
      {"key only beginning with NUMBER",
       Ini("DATA", "", "R1", "", "1.2", "[PREREQUISITE]\r\nNUMBERS=DATA,R1,1.1\r\n"), true, "DCR1_01.2000",
       1},
      {"prerequisite without version",
       Ini("DATA", "", "R1", "", "1.2", "[PREREQUISITE]\r\nNUMBER1=DATA,R1\r\n"), false, "", 0},
      {"prerequisite of no type", Ini("DATA", "", "R1", "", "1.2", "[PREREQUISITE]\r\nNUMBER1=X,R1,1\r\n"),
       false, "", 0},
      {"duplicate prerequisite listed once",
       Ini("DATA", "", "R1", "", "1.2",
           "[PREREQUISITE]\r\nNUMBER1=DATA,R1,1.1\r\nNUMBER2=DATA,r1, 1.1000\r\n"),
       true, "DCR1_01.2000", 1},
      {"INFO key other than TEXT or LINK",
       Ini("DATA", "", "R1", "", "1.2", "[INFO]\r\nTEXTDE=Daten\r\nNOTE=x\r\n"), false, "", 0},
      {"INFO keys in any case", Ini("DATA", "", "R1", "", "1.2", "[INFO]\r\ntextde=Daten\r\nLink=x\r\n"),
       true, "DCR1_01.2000", 0},
      {"empty text", "", false, "", 0},
  };
  for (const TIniCase& c : cases) {
    SCOPED_TRACE(c.vName);
    tUpdateInfo tInfo;
    EXPECT_EQ(tInfo.LoadFromString(QString::fromLatin1(c.vText)), c.vLoaded);
    EXPECT_EQ(tInfo.Loaded(), c.vLoaded);
    if (!c.vLoaded) continue;
    EXPECT_EQ(tInfo.GetKey(true), QString::fromLatin1(c.vKey));
    EXPECT_EQ(tInfo.PreRequisiteCount(), c.vPrerequisites);
    // A prerequisite line has no place for a kind, so the entries carry udNotGiven and their keys
    // lack the second letter.
    for (int i = 0; i < tInfo.PreRequisiteCount(); ++i)
      EXPECT_EQ(tInfo.Prerequisite(i)->UpdateDST(), udNotGiven);
  }
}

TEST(UpdateInfoTest, PrerequisitesAreReadTrimmedUpperCasedAndSorted) {
  tUpdateInfo tInfo;
  ASSERT_TRUE(tInfo.LoadFromString(QString::fromLatin1(
      Ini("DATA", "DIFFDB", "KV2501", "", "1.2",
          "[PREREQUISITE]\r\nNUMBER1=DATA, kv2501 , preise , 1.05\r\nNUMBER2=SOFTWARE,,1.0\r\n"
          "NUMBER3=DATA,KV2501,1.1\r\n"))));
  // The order is that of the sort, not of the NUMBER keys: software from NUMBER2 comes first, then
  // NUMBER3 without a sub-release, then PREISE from NUMBER1, although its version 1.05 is below
  // 1.1.
  ASSERT_EQ(tInfo.PreRequisiteCount(), 3);
  // Software may be named without a release; the two commas in a row hold its place, and the key
  // has nothing between S and the underscore.
  EXPECT_EQ(tInfo.Prerequisite(0)->GetKey(true), "S_01.0000");
  EXPECT_EQ(tInfo.Prerequisite(1)->GetKey(true), "DKV2501_01.1000");
  EXPECT_EQ(tInfo.Prerequisite(2)->GetKey(true), "DKV2501PREISE_01.0500");
  EXPECT_EQ(tInfo.Prerequisite(2)->UpdateRelease(), "KV2501");
  EXPECT_EQ(tInfo.Prerequisite(2)->UpdateSubRelease(), "PREISE");

  // An invalid file keeps none of the prerequisites read before the bad key.
  EXPECT_FALSE(tInfo.LoadFromString(
      QString::fromLatin1(Ini("DATA", "", "KV2501", "", "1.2",
                              "[PREREQUISITE]\r\nNUMBER1=DATA,KV2501,1.1\r\nBASE=DATA,KV2501,1.0\r\n"))));
  // Loading into the same object also drops the three prerequisites of the first text.
  EXPECT_EQ(tInfo.PreRequisiteCount(), 0);
}

TEST(UpdateInfoTest, TextsAndLinksFallBackToXX) {
  tUpdateInfo tInfo;
  ASSERT_TRUE(tInfo.LoadFromString(
      QString::fromLatin1(Ini("SOFTWARE", "", "TQ55", "", "1.1",
                              "[INFO]\r\nTEXTDE=Neue Version\r\nTEXTEN=New version\r\nTEXTXX=Version "
                              "1.1\r\nLINKDE=http://a/de\r\n"))));
  // The language is looked up without regard to case, then "XX", then the result is empty. There
  // is no TEXTFR, so "FR" gets "Version 1.1".
  EXPECT_EQ(tInfo.GetText("EN"), "New version");
  EXPECT_EQ(tInfo.GetText("de"), "Neue Version");
  EXPECT_EQ(tInfo.GetText("FR"), "Version 1.1");
  EXPECT_EQ(tInfo.GetLink("DE"), "http://a/de");
  EXPECT_EQ(tInfo.GetLink("EN"), "");  // no LINKEN and no LINKXX
  tUpdateInfo tBare;
  ASSERT_TRUE(tBare.LoadFromString(QString::fromLatin1(Ini("DATA", "", "R1", "", "1"))));
  EXPECT_EQ(tBare.GetText("DE"), "");
}

TEST(UpdateInfoTest, FilesBytesAndCopies) {
  QTemporaryDir tDir;
  const QString tPath = tDir.filePath("KV2501_1.1.INI");
  // A Windows-1252 file: the umlaut is one byte.
  ASSERT_TRUE(testsupport::writeFile(
      tPath, Ini("DATA", "", "KV2501", "", "1.1", "[PREREQUISITE]\r\nNUMBER1=DATA,KV2501,1.0\r\n") +
                 QByteArray("[INFO]\r\nTEXTDE=Preis\xe4nderung\r\n")));
  // The constructor reads the file at once and has no return value, so a missing or invalid file
  // shows through Loaded().
  tUpdateInfo tInfo(tPath);
  ASSERT_TRUE(tInfo.Loaded());
  EXPECT_EQ(tInfo.IniFilePath(), tPath);
  EXPECT_EQ(tInfo.GetText("DE"), QString::fromUtf8("Preisänderung"));
  EXPECT_FALSE(tUpdateInfo(tDir.filePath("missing.INI")).Loaded());

  // UTF-8 with its mark, as an archive may hold it.
  tUpdateInfo tFromBytes;
  // The mark EF BB BF switches the reading to UTF-8, where c3 a4 is one letter. Read as
  // Windows-1252 the same two bytes would become two characters.
  ASSERT_TRUE(tFromBytes.LoadFromBytes("\xEF\xBB\xBF" + Ini("DATA", "", "KV2501", "", "1.1") +
                                       QByteArray("[INFO]\r\nTEXTDE=Preis\xc3\xa4nderung\r\n")));
  EXPECT_EQ(tFromBytes.GetText("DE"), QString::fromUtf8("Preisänderung"));
  EXPECT_EQ(tFromBytes.IniFilePath(), "");

  ASSERT_TRUE(tInfo.SetIsInstalled(true));
  // A size other than 0 is needed here, or the 0 found in the copy would prove nothing.
  tInfo.SetSizeInBytes(42);
  const tUpdateInfo tCopy(tInfo);
  EXPECT_TRUE(tCopy.SameUpdate(tInfo));
  EXPECT_EQ(tCopy.UpdateStatus(), usInstalled);
  ASSERT_EQ(tCopy.PreRequisiteCount(), 1);
  // Different pointers with equal content: each object has its own prerequisites, so clearing
  // tInfo below cannot take them from the copy.
  EXPECT_NE(tCopy.Prerequisite(0), tInfo.Prerequisite(0));  // a deep copy
  EXPECT_TRUE(tCopy.Prerequisite(0)->SameUpdate(*tInfo.Prerequisite(0)));
  EXPECT_EQ(tCopy.GetText("DE"), "");  // texts, path and size are not copied
  EXPECT_EQ(tCopy.IniFilePath(), "");
  EXPECT_EQ(tCopy.SizeInBytes(), 0);

  tInfo.Clear();
  EXPECT_EQ(tInfo.UpdateType(), utNone);
  // A cleared entry has the kind udNone, which is not the udNotGiven that prerequisites carry.
  EXPECT_EQ(tInfo.UpdateDST(), udNone);
  EXPECT_EQ(tInfo.PreRequisiteCount(), 0);
  EXPECT_FALSE(tInfo.Loaded());
}

// ---- filter -------------------------------------------------------------------

TEST(UpdateFilterTest, AddRaisesAndLogs) {
  TLogCapture tLog;
  tUpdateFilterList tFilter;
  EXPECT_TRUE(tFilter.Add(utData, "R1", vbtLowBorder, 11000, "A"));
  // Release and sub-release match without case, so this meets the first entry, and 12000 raises
  // its 11000. The call returns true whether it adds, raises or changes nothing.
  EXPECT_TRUE(tFilter.Add(utData, "r1", vbtHighBorder, 12000, "a"));  // raised; keeps its border
  EXPECT_TRUE(tFilter.Add(utData, "R1", vbtLowBorder, 10000, "A"));   // lower: unchanged, silent
  // An empty sub-release is a key of its own and does not meet the entry for "A".
  EXPECT_TRUE(tFilter.Add(utData, "R1", vbtLowBorder, 10000, ""));
  EXPECT_EQ(tLog.Lines(), QStringList({"Add Filter\tDR1A_01.1000", "Change Filter\tDR1A_01.2000",
                                       "Add Filter\tDR1_01.0000"}));
  ASSERT_EQ(tFilter.Count(), 2);
  EXPECT_EQ(tFilter.Items(0)->BorderType(), vbtLowBorder);
  EXPECT_EQ(tFilter.Items(0)->UpdateVersion(), 12000);
  EXPECT_EQ(tFilter.Find(utData, "r1", "a"), tFilter.Items(0));
  EXPECT_EQ(tFilter.Find(utData, "R1", "B"), nullptr);
  EXPECT_EQ(tFilter.Find(utConfigurator, "R1", "A"), nullptr);
}

TEST(UpdateFilterTest, Borders) {
  const tUpdate tUpdate11(utData, 11000, "", "R1", udCopy);
  // Both borders are exclusive. For the update at 11000 a low border of 10000 lets it pass and one
  // of 11000 does not; a high border of 12000 lets it pass and one of 11000 does not. vbtNone
  // ignores the version, so even 99000 passes.
  const struct {
    tUpdateFilterVersionBorderType vBorder;
    TUpdateVersion vVersion;
    bool vPasses;
  } cases[] = {
      {vbtLowBorder, 10000, true},  {vbtLowBorder, 11000, false},  {vbtLowBorder, 12000, false},
      {vbtHighBorder, 12000, true}, {vbtHighBorder, 11000, false}, {vbtHighBorder, 10000, false},
      {vbtNone, 99000, true},
  };
  for (const auto& c : cases) {
    // Each row needs a new filter, because a second Add for R1 would keep the border of the first.
    tUpdateFilterList tFilter;
    tFilter.Add(utData, "R1", c.vBorder, c.vVersion, "");
    EXPECT_EQ(tFilter.FilterOK(tUpdate11), c.vPasses) << c.vBorder << " " << c.vVersion;
  }
  EXPECT_TRUE(tUpdateFilterList().FilterOK(tUpdate11));  // an empty filter passes everything

  // A filter holding only release R1 refuses every other release and sub-release.
  tUpdateFilterList tOnlyR1;
  // A low border of 0 admits each version above 0, so the refusals below come from release,
  // sub-release or type.
  tOnlyR1.Add(utData, "R1", vbtLowBorder, 0, "");
  EXPECT_TRUE(tOnlyR1.FilterOK(tUpdate(utData, 10000, "", "r1", udCopy)));
  EXPECT_FALSE(tOnlyR1.FilterOK(tUpdate(utData, 10000, "", "R2", udCopy)));
  EXPECT_FALSE(tOnlyR1.FilterOK(tUpdate(utData, 10000, "A", "R1", udCopy)));
  EXPECT_FALSE(tOnlyR1.FilterOK(tUpdate(utConfigurator, 10000, "", "R1", udCopy)));
}

// ---- list ---------------------------------------------------------------------

std::unique_ptr<tUpdateInfo> Entry(quint8 pType, const char* pRelease, const char* pSub,
                                   TUpdateVersion pVersion, quint8 pDST = udCopy) {
  // This constructor keeps release and sub-release as written, unlike the INI reader, which lets
  // the list tests mix upper and lower case.
  return std::make_unique<tUpdateInfo>(pType, pVersion, QString::fromLatin1(pSub),
                                       QString::fromLatin1(pRelease), pDST);
}

TEST(UpdateListTest, SortOrder) {
  tUpdateList<tUpdateInfo> tList;
  tList.Add(Entry(utConfigurator, "VEXEL", "", 10000));
  tList.Add(Entry(utData, "R1", "b", 10000));
  tList.Add(Entry(utData, "R1", "", 20000));
  tList.Add(Entry(utData, "R1", "A", 10000));
  tList.Add(Entry(utData, "R1", "", 10000, udInstallation));
  tList.Add(Entry(utData, "R1", "", 10000, udCopy));
  tList.Add(Entry(utData, "r1", "", 10000));  // lower case sorts after upper case
  tList.Add(Entry(utSoftware, "TQ55", "", 10000, udNotGiven));
  tList.Add(Entry(utNone, "Z", "", 10000));  // 255 is -1 as a signed byte: first
  // Compared in turn are type, release, sub-release, version and kind. DCR1_02.0000 therefore
  // stands before DCR1A_01.0000: the empty sub-release decides before the versions are looked at.
  // The release "r1" follows even R1 with sub-release B.
  tList.Sort();
  EXPECT_EQ(Keys(tList),
            QStringList({"ECZ_01.0000", "STQ55_01.0000", "DCR1_01.0000", "DR1_01.0000", "DCR1_02.0000",
                         "DCR1A_01.0000", "DCR1B_01.0000", "DCR1_01.0000", "CCVEXEL_01.0000"}));
  EXPECT_EQ(tList[2]->UpdateDST(), udCopy);  // same version: by kind
  EXPECT_EQ(tList[3]->UpdateDST(), udInstallation);
  EXPECT_EQ(tList[7]->UpdateRelease(), "r1");
  // A missing entry compares as equal, so 0 does not prove that two updates are the same.
  EXPECT_EQ(CompareUpdates(nullptr, tList[0]), 0);
}

class UpdateListSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vList.Add(Entry(utSoftware, "TQ55", "", 10000, udNotGiven));
    vList.Add(Entry(utSoftware, "TQ55", "", 11000));
    vList.Add(Entry(utData, "KV2501", "", 10000, udInstallation));
    vList.Add(Entry(utData, "KV2501", "", 11000));
    // The lower-case "bilder" must still sort before "PREISE", which FindLast below expects at the
    // end, so sub-releases are ordered without regard to case, unlike releases.
    vList.Add(Entry(utData, "KV2501", "bilder", 10200));
    vList.Add(Entry(utData, "KV2501", "PREISE", 10500));
    vList.Add(Entry(utData, "KV2502", "", 10000));
    vList.Add(Entry(utConfigurator, "ALPHA", "", 20000, udReplace));
    vList.Add(Entry(utConfigurator, "BETA", "", 10000));
    // The first, next and last entries expected by the tests below are those of the sorted list.
    vList.Sort();
  }
  tUpdateList<tUpdateInfo> vList;
};

TEST_F(UpdateListSearchTest, ReleaseWalk) {
  EXPECT_EQ(vList.GetReleaseCount(utSoftware), 1);
  // Releases are counted, not entries: four entries of KV2501 and one of KV2502 make 2.
  EXPECT_EQ(vList.GetReleaseCount(utData), 2);
  EXPECT_EQ(vList.GetReleaseCount(utConfigurator), 2);
  EXPECT_EQ(vList.GetReleaseCount(utNone), 0);
  EXPECT_EQ(vList.GetReleaseCount(4), 0);
  EXPECT_EQ(vList.GetReleaseFromIndex(utData, 0), "KV2501");
  EXPECT_EQ(vList.GetReleaseFromIndex(utData, 1), "KV2502");
  // An index past the end does not give an empty text, so a loop over releases must take its limit
  // from GetReleaseCount.
  EXPECT_EQ(vList.GetReleaseFromIndex(utData, 7), "KV2502");  // beyond the last: the last
  EXPECT_EQ(vList.GetReleaseFromIndex(utConfigurator, 1), "BETA");
  EXPECT_EQ(vList.GetReleaseFromIndex(0, 0), "");
  EXPECT_EQ(tUpdateList<tUpdateInfo>().GetReleaseFromIndex(utData, 0), "");
}

TEST_F(UpdateListSearchTest, FindFirstNextLastAndCount) {
  // The third argument says whether the sub-release counts. With false it is ignored; with true an
  // empty one matches just the entries that have none. So the last entry is PREISE 1.05 in the
  // first case and 1.1 in the second.
  const tUpdateInfo* tFirst = vList.FindFirst(utData, "KV2501", false, "");
  ASSERT_NE(tFirst, nullptr);
  EXPECT_EQ(tFirst->GetKey(true), "DKV2501_01.0000");
  EXPECT_EQ(vList.FindNext(tFirst, false)->GetKey(true), "DCKV2501_01.1000");
  EXPECT_EQ(vList.FindLast(utData, "KV2501", false, "")->GetKey(true), "DCKV2501PREISE_01.0500");
  EXPECT_EQ(vList.FindLast(utData, "KV2501", true, "")->GetKey(true), "DCKV2501_01.1000");
  EXPECT_EQ(vList.FindFirst(utData, "KV2501", true, "Bilder")->GetKey(true), "DCKV2501BILDER_01.0200");
  // The entry after BILDER is PREISE, which has another sub-release, so the strict walk ends with
  // nullptr.
  EXPECT_EQ(vList.FindNext(vList.FindFirst(utData, "KV2501", true, "BILDER"), true), nullptr);
  EXPECT_EQ(vList.FindFirst(utData, "kv2501", false, ""), nullptr);  // the release with case
  // The four are 1.0, 1.1, bilder 1.02 and PREISE 1.05; asking for the empty sub-release leaves
  // the first two.
  EXPECT_EQ(vList.GetUpdateCount(utData, "KV2501", false, ""), 4);
  EXPECT_EQ(vList.GetUpdateCount(utData, "KV2501", true, ""), 2);
  EXPECT_EQ(vList.GetUpdateCount(utSoftware, "TQ55", true, ""), 2);
  EXPECT_EQ(vList.GetUpdateCount(utConfigurator, "GAMMA", false, ""), 0);
  EXPECT_EQ(vList.FindNext(nullptr, false), nullptr);
}

TEST_F(UpdateListSearchTest, ExistsOverloads) {
  const tUpdate tSame(utData, 11000, "", "KV2501", udCopy);
  // Exists returns the position in the list and a negative number if nothing matches. Position 0
  // is a hit, so the result must be compared with 0 and not used as a truth value.
  EXPECT_EQ(vList.Exists(tSame), vList.IndexOf(vList.FindLast(utData, "KV2501", true, "")));
  EXPECT_LT(vList.Exists(tUpdate(utData, 11000, "", "KV2501", udDiffDB)), 0);  // the kind counts
  EXPECT_GE(vList.Exists(utData, udCopy, 10200, "bilder", "KV2501"), 0);
  EXPECT_LT(vList.Exists(utData, udCopy, 10200, "Bilder", "KV2501"), 0);  // with case
  EXPECT_GE(vList.Exists(utData, "KV2501", "Preise"), 0);                 // sub-release without case
  EXPECT_LT(vList.Exists(utData, "kv2501", "PREISE"), 0);                 // release with case
  // The overloads differ in their case rules: this one finds "kv2501", which the one without a
  // version refuses.
  EXPECT_GE(vList.Exists(utData, "kv2501", 10500, "preise"), 0);          // both without case, any kind
  EXPECT_LT(vList.Exists(utData, "KV2501", 10600, "PREISE"), 0);
}

TEST(UpdateListTest, AListThatDoesNotOwnOnlyPoints) {
  tUpdateList<tUpdateInfo> tOwner;
  tOwner.Add(Entry(utData, "R1", "", 10000));
  tOwner.Add(Entry(utData, "R1", "", 20000));
  {
    // With false the list borrows its entries, so the owner must outlive it. The block ends its
    // life before an entry is removed from tOwner below.
    tUpdateList<tUpdateInfo> tPointing(false);
    for (int i = 0; i < tOwner.Count(); ++i) tPointing.Add(tOwner[i]);
    // This drops the pointer and leaves the entry alone; both entries are still read through
    // tOwner after the block.
    tPointing.Delete(0);
    EXPECT_EQ(tPointing.Count(), 1);
  }  // frees nothing (the address sanitizer would see a double free)
  EXPECT_EQ(tOwner[0]->UpdateVersion(), 10000);
  EXPECT_EQ(tOwner[1]->UpdateVersion(), 20000);
  // Here the list owns the entry, so the pointer passed in must not be used afterwards. Version
  // 2.0 moves up to index 0.
  tOwner.Remove(tOwner[0]);
  EXPECT_EQ(Keys(tOwner), QStringList({"DCR1_02.0000"}));
}

}  // namespace
