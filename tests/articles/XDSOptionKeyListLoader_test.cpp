// The option-list loader on the demo's configurable base numbers, and on
// small catalogue databases for what the demo does not hold: a key twice,
// missing tables, keys a LIKE without ESCAPE would take, short data.
#include "articles/XDSOptionKeyListLoader.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "DemoCatalogFixture.h"
#include "LogCapture.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/TrimlibHook.h"
#include "demo/DemoArticleCases.h"
#include "foundation/db/DBHandler.h"
#include "tests/catalog/CatalogTestDB.h"

namespace {

using articlestest::DemoCatalog;

QString S(const char* pText) { return QString::fromUtf8(pText); }

// Position, width, attribute and option keys of each position list.
QStringList Describe(const tOptionKeyList& pList) {
  // Reads the complete list, so masks and special filters set on a position list don't change the
  // result. One line looks like "7 w1 KVG 6: KVG8KV5210 ...": position 7, values one character
  // wide, attribute KVG, 6 base characters compared, then the keys in list order.
  QStringList lLines;
  for (int i = 0; i < pList.ListCount(); ++i) {
    const tOptionKeyPositionList* l = pList.GetList(i);
    QStringList lKeys;
    for (int n = 0; n < l->CompleteList().Count(); ++n) lKeys << l->CompleteList().KeyAt(n);
    lLines << QStringLiteral("%1 w%2 %3 %4: %5")
                  .arg(l->Position())
                  .arg(l->ValueWidth())
                  .arg(l->XDSAttrib())
                  .arg(l->UsedBaseCompareLength())
                  .arg(lKeys.join(QLatin1Char(' ')));
  }
  return lLines;
}

// The trimlib folder is shared by the whole test process, so it is set before a test and emptied
// afterwards. A derived fixture that overrides SetUp has to call this one first, or its loaders
// run without the folder.
class XDSLoaderTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // TRIMLIB_LIBRARY names the library file, while the hook takes its folder, so the file name is
    // cut off.
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  }
  void TearDown() override { SetTrimlibFolder(QString()); }
};

// Both loaders get a null article loader: the name lookups, the letter table and the copying of an
// element work without one.
TEST(XDSLoaderNamesTest, TablesFieldsAndPositionLetters) {
  tXDSOptionKeyListLoaderXDSFlat lBase(nullptr);
  tXDSOptionKeyListLoaderXDSFlatLMR lCatalog(nullptr);
  struct Case {
    TXDSTableName vTable;
    const char* vBase;
    const char* vCatalog;
  };
  // Each table is asked of both loaders, because the catalogue's loader overrides names of its
  // base class. The last case casts 17 to the enum to show that an unmapped table gives the text
  // "ERROR" from both.
  for (const Case& k :
       {Case{xdstABXFlat, "ABX_Flat", "XDS_ABXFlat"}, Case{xdstKTab, "ZDXG_KTAB", "XDS_KTAB"},
        Case{xdstETab, "ZDXG_ETAB", "XDS_ETAB"}, Case{xdstG0005, "ZDXS_ZDXG0005", "XDS_Completions"},
        Case{xdstSDKeys, "Shortdata_Global", "XDS_ShortData"}, Case{TXDSTableName(17), "ERROR", "ERROR"}}) {
    EXPECT_EQ(lBase.GetXDSTableName(k.vTable), k.vBase);
    EXPECT_EQ(lCatalog.GetXDSTableName(k.vTable), k.vCatalog);
  }
  EXPECT_EQ(lBase.GetXDSFieldNames(xdsfABXFlatPKey), "PartNo");
  EXPECT_EQ(lBase.GetXDSFieldNames(xdsfSDKeysPKey), "AAA");
  EXPECT_EQ(lBase.GetXDSFieldNames(xdsfG005PKey), "AAA");
  EXPECT_EQ(lCatalog.GetXDSFieldNames(xdsfSDKeysPKey), "PartNo");
  EXPECT_EQ(lCatalog.GetXDSFieldNames(xdsfG005PKey), "ZDXG_ZUKEY");
  EXPECT_EQ(lCatalog.GetXDSFieldNames(TXDSFieldName(9)), "ERROR");

  const QString lLetters = QStringLiteral("DEFGHJKLMNPQR");
  for (int i = 0; i < lLetters.size(); ++i)
    EXPECT_EQ(tXDSOptionKeyListLoaderXDSFlat::PositionFromLetter(lLetters[i]), i + 4)
        << lLetters[i].toLatin1();
  EXPECT_EQ(tXDSOptionKeyListLoaderXDSFlat::PositionFromLetter(QLatin1Char('Z')), 99);
  EXPECT_EQ(tXDSOptionKeyListLoaderXDSFlat::PositionFromLetter(QLatin1Char('g')), 7);
  for (const char c : {'I', 'O', 'A', 'S', '1'})
    EXPECT_EQ(tXDSOptionKeyListLoaderXDSFlat::PositionFromLetter(QLatin1Char(c)), -1) << c;

  // A copy made by the catalogue's loader is a catalogue element with a copied record.
  tOptionKeyBaseDataElement lSource("KVZA01_8KV521", 99, "", "A01", "KVZ");
  // The text goes into the source's record before copying, so that finding it in the copy proves
  // the record went along. The key, position and names passed to CreateBaseDataElem are empty or
  // -1; "99 A01" can only come from the source.
  lSource.RawData()->Sales().Texts().CreateText("ZD01", "DE", "Schutzart IP67", 0);
  const auto lCopy = lCatalog.CreateBaseDataElem(QString(), -1, QString(), QString(), QString(), &lSource);
  EXPECT_EQ(lCopy->PositionKey(), "99 A01");
  EXPECT_NE(dynamic_cast<tPartNoPMDRawDataLMR*>(lCopy->RawData()), nullptr);
  EXPECT_EQ(lCopy->GetDescription("DE"), "Schutzart IP67");
}

// A key is the three-character attribute, then for Z options and ATGA values a name and "_", then
// the pattern. "KVGL1A_8KV5219" splits into KVG, L1A and 8KV5219. The pattern keeps the value at
// its end, as in "8KV521.0AB" with the value "AB".
TEST(XDSLoaderNamesTest, SplitOptionKey) {
  struct Case {
    char vLetter;
    const char* vKey;
    const char* vValue;
    bool vAccepted;
    const char* vPattern;
    const char* vName;
    bool vATGA;
  };
  const Case kCases[] = {
      {'G', "KVG8KV5211", "1", true, "8KV5211", "", false},
      {'J', "KVJ8KV521.0AB", "AB", true, "8KV521.0AB", "", false},
      {'G', "KVGL1A_8KV5219", "9", true, "8KV5219", "L1A", true},
      {'P', "KVPN1A_8KV521.0..000Z", "Z", true, "8KV521.0..000Z", "N1A", true},
      {'Z', "KVZA01_8KV521", "", true, "8KV521", "A01", false},
      {'Z', "KVZ", "", false, "", "", false},  // a Z option without a name
      {'G', "KVG", "9", false, "", "", true},  // an ATGA value without a name
  };
  for (const Case& k : kCases) {
    // The outputs start with wrong contents, the flag as the opposite of the expected one, so a
    // call that leaves one of them unset fails the comparison.
    QString lPattern = QStringLiteral("old");
    QString lName = QStringLiteral("old");
    bool lATGA = !k.vATGA;
    EXPECT_EQ(tXDSOptionKeyListLoaderXDSFlat::SplitOptionKey(QLatin1Char(k.vLetter), k.vKey, k.vValue,
                                                             lPattern, lName, lATGA),
              k.vAccepted)
        << k.vKey;
    // For a refused key only the return value counts; the pattern, name and flag in those rows of
    // the table are never compared.
    if (!k.vAccepted) continue;
    EXPECT_EQ(lPattern, k.vPattern) << k.vKey;
    EXPECT_EQ(lName, k.vName) << k.vKey;
    EXPECT_EQ(lATGA, k.vATGA) << k.vKey;
  }
}

// The loader over the demo installation's article loader.
class XDSDemoLoaderTest : public XDSLoaderTestBase {
 protected:
  // A failed ASSERT here ends SetUp, and googletest then skips the test body, so the tests can use
  // vLoader without checking it.
  void SetUp() override {
    XDSLoaderTestBase::SetUp();
    ASSERT_TRUE(DemoCatalog().vReady);
    vArticles = std::make_unique<tPartNoPMDDataLoaderLMR>(DemoCatalog().vBackend.get(), 100,
                                                          QStringLiteral("CU"), nullptr);
    vLoader = std::make_unique<tXDSOptionKeyListLoaderXDSFlatLMR>(vArticles.get());
  }
  // Two spellings of one base number are needed: the readable one finds the ABX row, the
  // normalised one goes to LoadOptionList. The null check is an EXPECT because ASSERT can't be
  // used in a function returning bool; the load still runs and returns false for a null data set.
  bool Load(const char* pReadable, const char* pNormalised) {
    const std::unique_ptr<tDBDataset> lABX = vLoader->GetABXDataset(S(pReadable));
    EXPECT_NE(lABX, nullptr) << pReadable;
    return vLoader->LoadOptionList(lABX.get(), S(pNormalised), vList);
  }

  // The loader keeps a plain pointer to the article loader. Members are destroyed in reverse
  // order, so vLoader has to stay declared after vArticles.
  std::unique_ptr<tPartNoPMDDataLoaderLMR> vArticles;
  std::unique_ptr<tXDSOptionKeyListLoaderXDSFlatLMR> vLoader;
  tOptionKeyList vList;
};

// Follows one base number through loading, element kinds, log lines, masking and a repeated load.
// The steps build on each other: the mask and filter set on position 9 are what the second load
// has to remove.
TEST_F(XDSDemoLoaderTest, OptionPositionsKindsAndKeysOfTheDemoBaseNumber) {
  EXPECT_EQ(vLoader->DataLoader(), vArticles.get());
  // The capture must exist before Load, since the log lines checked further down are written
  // during the load.
  TLogCapture lLog;
  ASSERT_TRUE(Load(kDemoCaseOptionBase, "8KV521.0..000.A0"));
  // The 6 in each line is the number of leading base characters that the keys share, here
  // "8KV521". After them the keys may differ from the base number: KVJ8KV52110BA has a "1" where
  // the base number has its open position 7.
  EXPECT_EQ(
      Describe(vList),
      (QStringList{"7 w1 KVG 6: KVG8KV5210 KVG8KV5211 KVG8KV5212 KVGL1A_8KV5219",
                   "9 w2 KVJ 6: KVJ8KV521.0AB KVJ8KV521.0AC KVJ8KV52110BA KVJ8KV52120AB",
                   "14 w1 KVP 6: KVP8KV521.0..000A KVP8KV521.0..000B KVP8KV521.0..000C KVPN1A_8KV521.0..000Z "
                   "KVPR1A_8KV52110..000Z",
                   "99 w0 KVZ 6: KVZA01_8KV521 KVZB02_8KV521 KVZC03_8KV521.0..000B KVZY05_8KV521"}));
  EXPECT_EQ(vList.BasePartNo().GetCompleteNumber(), S(kDemoCaseOptionBase));
  EXPECT_EQ(vList.GetPositionList(9)->UsedBaseCompareLengthRecCount(), 4);
  // Keys of other positions share the attribute of none and are not asked for.
  EXPECT_EQ(vList.GetPositionList(7)->UsedBaseCompareLengthRecCount(), 4);

  struct Case {
    int vPosition;
    const char* vKey;
    tOptionKeyType vType;
    const char* vValueKey;
  };
  // The value key is the value, the name, or both with a space: "2" for a completion, "9 L1A" for
  // an ATGA value, "Y05" for a Z option, which has no value of its own.
  for (const Case& k :
       {Case{7, "KVG8KV5212", oktCompletion, "2"}, Case{7, "KVGL1A_8KV5219", oktATGA, "9 L1A"},
        Case{14, "KVPN1A_8KV521.0..000Z", oktATGA, "Z N1A"}, Case{99, "KVZY05_8KV521", oktZOption, "Y05"}}) {
    tOptionKeyBaseDataElement* e = vList.GetPositionList(k.vPosition)->CompleteList().Find(k.vKey);
    ASSERT_NE(e, nullptr) << k.vKey;
    EXPECT_EQ(e->OptionType(), k.vType) << k.vKey;
    EXPECT_EQ(e->ValueKey(), k.vValueKey) << k.vKey;
    EXPECT_EQ(e->XDSAttrib(), QString::fromLatin1(k.vKey).left(3));
    EXPECT_NE(dynamic_cast<tPartNoPMDRawDataLMR*>(e->RawData()), nullptr) << "a catalogue element";
  }
  EXPECT_TRUE(lLog.Has("XDS Start Load Options list"));
  EXPECT_TRUE(lLog.Has("XDS Load Options list\tPos: ABJ\tCount: 4"));
  EXPECT_TRUE(lLog.Has("XDS Load Options list\tPos: ABZ\tAdded Count: 4"));
  EXPECT_TRUE(lLog.Contains("XDS End Load Options: "));

  // A classified number: "BA" only with the roller plunger, the reinforced "AB" with the lever.
  tOptionKeyPositionList& l9 = *vList.GetPositionList(9);
  // Position 7 decides here. With "1" the pattern 8KV52110 of "BA" fits, with "2" it doesn't. For
  // "AB" both 8KV521.0 and 8KV52120 fit the second number, and the mask keeps the one without a
  // wildcard.
  l9.SetMask(tPartNoRec::Create("8KV5211-0..00-0.A0", "F9"));
  EXPECT_NE(l9.GetOptionForValue("BA"), nullptr);
  l9.SetMask(tPartNoRec::Create("8KV5212-0..00-0.A0", "F9"));
  EXPECT_EQ(l9.GetOptionForValue("BA"), nullptr);
  EXPECT_EQ(l9.GetOptionForValue("AB")->Key(), "KVJ8KV52120AB");

  // The same base number again: lists stay, filters and masks go.
  l9.AddSpecialFilter("AB");
  // A second capture separates the log of the repeated load from that of the first; a missing
  // start line in it shows that nothing was read again.
  TLogCapture lAgain;
  ASSERT_TRUE(Load(kDemoCaseOptionBase, "8KV521.0..000.A0"));
  EXPECT_FALSE(lAgain.Has("XDS Start Load Options list"));
  EXPECT_EQ(vList.GetPositionList(9), &l9);
  EXPECT_TRUE(l9.UsedMask().GetCompleteNumber().isEmpty());
  // The filter let only "AB" through, so "AC" passing shows that the filter has gone.
  EXPECT_TRUE(l9.MatchesSpecialFilters("AC"));
}

// One list object is loaded with two base numbers in turn. The second result holds nothing of the
// first, because a different number replaces the position lists.
TEST_F(XDSDemoLoaderTest, TheSequenceBaseNumbersAndAShortCompareLength) {
  ASSERT_TRUE(Load(kDemoCaseOptionBaseSequence, "8KV6120.AB000.B0"));
  // ABZ holds a compare length of 1: no position.
  EXPECT_EQ(Describe(vList), (QStringList{"8 w1 KWH 7: KWH8KV61201 KWH8KV61202 KWH8KV61203",
                                          "14 w1 KWP 7: KWP8KV6120.AB000A KWP8KV6120.AB000C"}));
  // Two open positions run together: one value two characters wide.
  ASSERT_TRUE(Load(kDemoCaseOptionBaseWide, "8KV620..AA000AB0"));
  // Width 2 comes from positions 7 and 8 both being open: in KXG8KV62012 the six compared
  // characters "8KV620" are followed by the value "12".
  EXPECT_EQ(Describe(vList), (QStringList{"7 w2 KXG 6: KXG8KV62012 KXG8KV62024 KXG8KV62048"}));
  EXPECT_EQ(vList.BasePartNo().GetCompleteNumber(), S(kDemoCaseOptionBaseWide));
  // A number without ABX row has no data set.
  EXPECT_EQ(vLoader->GetABXDataset(QStringLiteral("8KV5210-0AB00-0BA0")), nullptr);
  // A null data set with a new number fails and also empties the list, unlike a number that the
  // normaliser refuses, which leaves the list as it was.
  EXPECT_FALSE(vLoader->LoadOptionList(nullptr, QStringLiteral("8KV5210.AB000.B0"), vList));
  EXPECT_EQ(vList.ListCount(), 0);
}

// The letters name the positions that may be open in the short-data key: J is 9, K is 10, P is 14,
// counted without hyphens. For 8KV5212-0AC00-0BA0 with "JK" the "A" and "C" may be dots, which
// gives 8KV5212-0..00-0BA0; the "B" at 14 has to match as it is.
TEST_F(XDSDemoLoaderTest, ShortDataKeysOfTheDemo) {
  struct Case {
    const char* vNumber;
    const char* vAKAKY;
    const char* vKey;
  };
  const Case kCases[] = {
      {"8KV5212-0AC00-0BA0", "JK", "8KV5212-0..00-0BA0"},
      {"8KV5212-0AC00-0BA0", "J", ""},  // K may not be open
      {"8KV5212-0AC00-0CA0", "JK", ""},
      {"8KV5211-0AB00-0CA0", "JKP", "8KV5211-0..00-0.A0"},
      {"8KV6120-3AB00-0AB0", "JP", "8KV6120-3.B00-0.B0"},
      {"8KV6120-1AB00-0AB0", "JP", ""},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(vLoader->LoadShortdataKey(k.vNumber, k.vAKAKY), k.vKey) << k.vNumber << " " << k.vAKAKY;
}

TEST_F(XDSDemoLoaderTest, AnElementsRecordLoadsThroughTheArticleLoader) {
  ASSERT_TRUE(Load(kDemoCaseOptionBase, "8KV521.0..000.A0"));
  // The loaded list gives the element its key, and the article loader then fills the element's own
  // record by that key. Only the language set before Load is read, so the German text stays empty.
  tOptionKeyBaseDataElement* e = vList.GetPositionList(14)->CompleteList().Find("KVP8KV521.0..000C");
  ASSERT_NE(e, nullptr);
  vArticles->SetDataLanguage(QStringLiteral("EN"));
  ASSERT_TRUE(vArticles->Load(e->Key(), pmdtOption, e->RawData(), {pnlALL}));
  EXPECT_EQ(e->GetDescription("EN"), "Stainless steel enclosure");
  EXPECT_EQ(e->GetDescription("DE"), "");
}

// Small catalogue databases: option tables written by the test.
class XDSScratchLoaderTest : public XDSLoaderTestBase {
 protected:
  // A catalogue database with an ABX table and the option table split over
  // two physical tables, each of key and value.
  void Make(const std::vector<std::pair<QString, QString>>& pTables, const QStringList& pRows1,
            const QStringList& pRows2 = {}) {
    ASSERT_TRUE(vDir.isValid());
    const QString lPath = vDir.path() + "/Catalog.mdb";
    auto lDB = catalogtest::NewCatalogDB(lPath, pTables);
    // Registers Options2 as the second physical table of XDS_Completions, next to the one from
    // pTables. It is added for every test, so a test that wants no option table has to delete this
    // row itself.
    ASSERT_TRUE(
        lDB->SQLExecute("INSERT INTO TableDefinitions VALUES ('XDS_Completions', 2, 'Options2', NULL, "
                        "NULL, 0, NULL)"));
    // The last letter of a column name gives the position: ABG is 7, ABH 8, ABJ 9 and ABZ 99. A
    // cell such as "KVG06" holds the attribute and the number of base characters to compare.
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE ABX (PartNo TEXT, ABG TEXT, ABH TEXT, ABJ TEXT, ABZ TEXT)"));
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE Options1 (ZDXG_ZUKEY TEXT, ZDXG_AERKY TEXT)"));
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE Options2 (ZDXG_ZUKEY TEXT, ZDXG_AERKY TEXT)"));
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE SD (PartNo TEXT)"));
    // The row is split at the first "=" only, and both parts are bound as parameters, so the
    // characters of a key reach the table unchanged.
    for (const auto& [lTable, lRows] : {std::pair{"Options1", pRows1}, std::pair{"Options2", pRows2}})
      for (const QString& lRow : lRows)
        ASSERT_TRUE(
            lDB->SQLExecute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(lTable),
                            {lRow.section(QLatin1Char('='), 0, 0), lRow.section(QLatin1Char('='), 1)}));
    vScratch = std::move(lDB);
  }
  // Commits and joins the database to a new backend.
  void Open() {
    // Commit and close come before the backend joins the file, so that it finds the rows the test
    // wrote. Afterwards vScratch is null and DB() must not be called any more.
    ASSERT_TRUE(vScratch->TransactionCommit());
    vScratch->CloseDatabase();
    vScratch.reset();
    vBackend = std::make_unique<tDBBackend>();
    ASSERT_TRUE(vBackend->Init(QString(), dtADOACC));
    ASSERT_TRUE(vBackend->AddAdditionalDB(vDir.path() + "/Catalog.mdb", QString(), dtADOACC, QString()));
    vArticles = std::make_unique<tPartNoPMDDataLoaderLMR>(vBackend.get(), 10, QString(), nullptr);
    vLoader = std::make_unique<tXDSOptionKeyListLoaderXDSFlatLMR>(vArticles.get());
  }
  tDBHandler& DB() { return *vScratch; }
  // Selects from the ABX table directly instead of through GetABXDataset, so a test can choose
  // which position columns the data set has, down to a single one.
  bool LoadABX(const char* pColumns, const QString& pNumber) {
    const tDBPhysTableInfo lABX = vBackend->GetPhysTableInfo("XDS_ABXFlat", 1);
    auto lDS = lABX.DBHandler->GetDataset(QStringLiteral("SELECT PartNo, %1 FROM ABX").arg(pColumns), dsSQL);
    EXPECT_NE(lDS, nullptr);
    return vLoader->LoadOptionList(lDS.get(), pNumber, vList);
  }

  // Declared first and therefore destroyed last: the folder is removed only after the backend and
  // the loaders that work on its database file are gone.
  QTemporaryDir vDir;
  std::unique_ptr<tDBHandler> vScratch;
  std::unique_ptr<tDBBackend> vBackend;
  std::unique_ptr<tPartNoPMDDataLoaderLMR> vArticles;
  std::unique_ptr<tXDSOptionKeyListLoaderXDSFlatLMR> vLoader;
  tOptionKeyList vList;
};

const std::vector<std::pair<QString, QString>> kTables = {
    {"XDS_ABXFlat", "ABX"}, {"XDS_Completions", "Options1"}, {"XDS_ShortData", "SD"}};

TEST_F(XDSScratchLoaderTest, AKeyTwiceClearsTheList) {
  // KVG8KV5212 stands once in each physical table, so neither table alone has a duplicate. It
  // shows up only when the rows of both go into the same position list.
  Make(kTables, {"KVG8KV5211=1", "KVG8KV5212=2"}, {"KVG8KV5212=2"});
  ASSERT_TRUE(DB().SQLExecute("INSERT INTO ABX VALUES ('8KV521.-0AB00-0.A0', 'KVG06', NULL, NULL, 'KVZ06')"));
  Open();
  // An old base number is set beforehand, so the empty number at the end shows that the failed
  // load cleared it. KVG8KV5211, which is not a duplicate, is dropped as well.
  vList.SetBasePartNo(tPartNoRec::Create("OLD", "F"));
  TLogCapture lLog;
  EXPECT_FALSE(LoadABX("ABG, ABH, ABJ, ABZ", "8KV521.0AB000.A0"));
  EXPECT_TRUE(lLog.Has("XDS Load Options list\tFAIL\tKVG8KV5212"));
  EXPECT_TRUE(lLog.Contains("XDS End Load Options: "));
  EXPECT_EQ(vList.ListCount(), 0);
  EXPECT_TRUE(vList.BasePartNo().GetCompleteNumber().isEmpty());
}

TEST_F(XDSScratchLoaderTest, LiteralUnderscoresAndCompareLengths) {
  // The Z column asks for attribute, name, "_" and the base characters: a
  // key with another character in the place of the "_" is none of its keys.
  Make(kTables, {"KVZA01_8KV521=", "KVZA01X8KV521=", "KVZB02_8KV5_1=", "KVG8KV5211=1", "KVG8KV5311=1",
                 "KVJ8KV521.0AB=AB", "KVH8KV521.0=0"});
  ASSERT_TRUE(
      DB().SQLExecute("INSERT INTO ABX VALUES ('8KV521.-0..00-0.A0', 'KVG06', 'KVH01', 'KVJ20', 'KVZ06')"));
  Open();
  ASSERT_TRUE(LoadABX("ABG, ABH, ABJ, ABZ", "8KV521.0..000.A0"));
  // H and J: compare lengths 1 and 20 are no positions.
  EXPECT_EQ(Describe(vList), (QStringList{"7 w1 KVG 6: KVG8KV5211", "99 w0 KVZ 6: KVZA01_8KV521"}));

  // An ABX data set without rows: no positions, and a success.
  const tDBPhysTableInfo lABX = vBackend->GetPhysTableInfo("XDS_ABXFlat", 1);
  auto lEmpty = lABX.DBHandler->GetDataset("SELECT * FROM ABX WHERE PartNo = 'none'", dsSQL);
  ASSERT_NE(lEmpty, nullptr);
  // The number ends in B0 instead of A0, so it is a new base number and the load isn't skipped as
  // a repetition. The two positions from before are gone afterwards.
  EXPECT_TRUE(vLoader->LoadOptionList(lEmpty.get(), "8KV521.0..000.B0", vList));
  EXPECT_EQ(vList.ListCount(), 0);
  // A number the normaliser refuses changes nothing.
  vList.SetBasePartNo(tPartNoRec::Create("KEEP", "F"));
  EXPECT_FALSE(vLoader->LoadOptionList(lEmpty.get(), "0AB", vList));
  EXPECT_EQ(vList.BasePartNo().Value(), "KEEP");
}

TEST_F(XDSScratchLoaderTest, WithoutOptionTableNothingLoads) {
  Make({{"XDS_ABXFlat", "ABX"}}, {});
  // Make registers Options2 even when pTables has no option table, so the entry is deleted here to
  // leave XDS_Completions without any physical table.
  ASSERT_TRUE(DB().SQLExecute("DELETE FROM TableDefinitions WHERE OrigTableName = 'XDS_Completions'"));
  ASSERT_TRUE(DB().SQLExecute("INSERT INTO ABX VALUES ('8KV521.-0..00-0.A0', 'KVG06', NULL, NULL, NULL)"));
  Open();
  // The position list made beforehand shows how early the load gives up: without an option table
  // it returns false before it clears anything, and the same pointer is still in the list.
  tOptionKeyPositionList* lKept = vList.AddEntry(7);
  EXPECT_FALSE(LoadABX("ABG", "8KV521.0..000.A0"));
  EXPECT_EQ(vList.GetList(0), lKept);
  EXPECT_EQ(vLoader->LoadShortdataKey("8KV5210-0AB00-0BA0", "J"), "") << "no short-data table";
}

TEST_F(XDSScratchLoaderTest, ShortDataKeys) {
  Make(kTables, {});
  // The first two keys compete with a dot and a comma at the same place. The others each differ in
  // one respect: a fixed "X", two open positions, an extra "-Z" at the end, and a "_" where the
  // number has a hyphen.
  for (const char* lKey : {"8KV5210-0.B00-0BA0", "8KV5210-0,B00-0BA0", "8KV5210-0XB00-0BA0",
                           "8KV5210-..B00-0BA0", "8KV5210-0.B00-0BA0-Z", "8KV5210_0.B00-0BA0"})
    ASSERT_TRUE(DB().SQLExecute("INSERT INTO SD VALUES (?)", {S(lKey)}));
  Open();
  struct Case {
    const char* vNumber;
    const char* vAKAKY;
    const char* vKey;
  };
  // For "J" both 0.B00 and 0,B00 fit, and the dot wins because it sorts after the comma. Without
  // letters ..B00 fits too, but "0" sorts after the dot, so 0.B00 stays first. With "H" the "A" at
  // J must match itself, which no key offers. For 0XB00 the number itself sorts above the dotted
  // key.
  const Case kCases[] = {
      // Position 10 (J) may be open: its character, a comma or a dot; the largest key first.
      {"8KV5210-0AB00-0BA0", "J", "8KV5210-0.B00-0BA0"},
      {"8KV5210-0AB00-0BA0", "H", ""},
      // Without letters every position from the third may be open.
      {"8KV5210-0AB00-0BA0", "", "8KV5210-0.B00-0BA0"},
      {"8KV5210-..B00-0BA0", "J", "8KV5210-..B00-0BA0"},  // the number itself
      {"8KV5210-0XB00-0BA0", "J", "8KV5210-0XB00-0BA0"},
      // A "_" in the number is the character itself, no wildcard.
      {"8KV5210_0AB00-0BA0", "J", "8KV5210_0.B00-0BA0"},
      {"8KV5210-0AB00_0BA0", "J", ""},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(vLoader->LoadShortdataKey(k.vNumber, k.vAKAKY), k.vKey) << k.vNumber << " " << k.vAKAKY;
}

}  // namespace
