/*
 * Checks how the Trimlib library is found, bound, shared and called through tTrimlibHook. A search
 * over an ordered list of folders picks the file, Init() binds it, and NormalizeNumber() passes a
 * number with its options to the library function cnorm and keeps the results for the getters. The
 * hooks share one loaded library and a bind count, and the extra search folder is shared as well,
 * so the fixture resets it around each test. The later tests use a recording library to look at
 * the exact bytes handed over.
 */
#include "articles/TrimlibHook.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/settings/CommandLineController.h"

namespace {

QString FolderOf(const char* pFile) { return QFileInfo(QString::fromLocal8Bit(pFile)).absolutePath(); }

// RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts as
// a further reference, so it is closed at once; otherwise this check itself would keep the library
// loaded.
bool IsLoaded(const char* pFile) {
  void* lHandle = dlopen(pFile, RTLD_NOW | RTLD_NOLOAD);
  if (lHandle != nullptr) dlclose(lHandle);
  return lHandle != nullptr;
}

// Every test starts and ends without an extra folder.
class TrimlibHook : public ::testing::Test {
 protected:
  void SetUp() override { SetTrimlibFolder(QString()); }
  void TearDown() override { SetTrimlibFolder(QString()); }
};

// Takes the size because the fields contain NULs, at which a plain conversion to a string would
// stop.
std::string Bytes(const char* pField, size_t pSize) { return std::string(pField, pSize); }
// A cleared text field: blanks and a closing NUL.
std::string Blank(size_t pSize) { return std::string(pSize - 1, ' ') + '\0'; }
// A cleared field with pText and its NUL written over the start.
std::string Field(const std::string& pText, size_t pSize) {
  // "A01+B02" in 32 bytes gives seven characters, a NUL at index 7, blanks from 8 to 30 and the
  // closing NUL at 31. The text and its NUL must fit into pSize, or the result grows beyond the
  // field.
  std::string lField = Blank(pSize);
  lField.replace(0, pText.size() + 1, pText + '\0');
  return lField;
}

}  // namespace

TEST_F(TrimlibHook, CandidatesComeInOrderAndTheFirstThatExistsWins) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  const QString d = lDir.path();
  // Doubled or trailing separators do not appear in the candidates, and backslashes become
  // slashes.
  EXPECT_EQ(TrimlibCandidates(d + "/sys/", d + "\\extra\\DLL", d + "/prog"),
            (QStringList{d + "/sys/libTrimlib.so", d + "/extra/DLL/libTrimlib.so",
                         d + "/prog/dll/libTrimlib.so", d + "/prog/libTrimlib.so"}));
  // An empty folder adds no candidate, which leaves the two beside the program.
  EXPECT_EQ(TrimlibCandidates(QString(), QString(), d + "/prog").size(), 2);

  struct TCase {
    const char* vName;
    QStringList vFiles;    // below the temporary folder
    QString vExtraFolder;  // as a program sets it
    const char* vFound;    // below the temporary folder; empty for none
  };
  // Listed in search order, so mid(n) removes the n best candidates and the next one has to win.
  const QStringList lAll = {"sys/libTrimlib.so", "extra/DLL/libTrimlib.so", "prog/dll/libTrimlib.so",
                            "prog/libTrimlib.so"};
  const TCase lCases[] = {
      {"system folder first", lAll, d + "/extra/DLL", "sys/libTrimlib.so"},
      {"then the extra folder", lAll.mid(1), d + "/extra/DLL", "extra/DLL/libTrimlib.so"},
      {"extra folder spelled otherwise", lAll.mid(1), d + "\\EXTRA\\dll\\", "extra/DLL/libTrimlib.so"},
      {"no extra folder", lAll.mid(1), QString(), "prog/dll/libTrimlib.so"},
      {"then dll beside the program", lAll.mid(2), d + "/extra/DLL", "prog/dll/libTrimlib.so"},
      {"then the program folder", lAll.mid(3), d + "/extra/DLL", "prog/libTrimlib.so"},
      {"name in other letters", {"prog/LIBTRIMLIB.SO"}, QString(), "prog/LIBTRIMLIB.SO"},
      {"a folder of that name is no library", {"prog/libTrimlib.so/x"}, QString(), ""},
      {"nothing", {}, d + "/extra/DLL", ""},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // Each case gets a fresh folder, so files of an earlier case cannot be found.
    QTemporaryDir lCase;
    const QString b = lCase.path();
    for (const QString& f : c.vFiles) ASSERT_TRUE(testsupport::writeFile(b + "/" + f, "x"));
    QString lExtra = c.vExtraFolder;
    // The table was built with the outer folder d; this moves the extra folder into the folder of
    // the case.
    lExtra.replace(d, b);
    const QString lFound = FindTrimlib(b + "/sys", lExtra, b + "/prog/");
    // The result carries the spelling on disk, not the one searched for: "\EXTRA\dll\" still
    // yields "extra/DLL".
    EXPECT_EQ(lFound, *c.vFound ? b + "/" + c.vFound : QString());
  }
}

TEST_F(TrimlibHook, PathOnTheCommandLineAddsItsDllFolder) {
  // A known value shows that a command line without PATH leaves the folder as it is.
  SetTrimlibFolder(QStringLiteral("/before"));
  SetTrimlibFolderFromCommandLine(TCommandLineController(QStringList{QStringLiteral("LANGISO=EN")}));
  EXPECT_EQ(TrimlibFolder(), "/before");
  SetTrimlibFolderFromCommandLine(TCommandLineController(QStringList{QStringLiteral("path=/opt/lumora")}));
  // The part is joined with a backslash; TrimlibCandidates turns it into a slash later.
  EXPECT_EQ(TrimlibFolder(), "/opt/lumora\\DLL");
}

TEST_F(TrimlibHook, BindsTheLibraryInTheDllFolderOfPath) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  ASSERT_TRUE(QDir(lDir.path()).mkdir("DLL"));
  const QString lLink = lDir.path() + "/DLL/libTrimlib.so";
  // A link gives the library the file name and folder that the search expects. LibraryFile() then
  // reports the link and not its target.
  ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(TRIMLIB_LIBRARY), lLink));
  SetTrimlibFolderFromCommandLine(TCommandLineController(QStringList{"PATH=" + lDir.path()}));

  // Must exist before Init(), which writes the line checked below.
  TLogCapture lLog;
  tTrimlibHook lHook;
  ASSERT_TRUE(lHook.Init());
  EXPECT_TRUE(lHook.Initialized());
  EXPECT_EQ(tTrimlibHook::LibraryFile(), lLink);
  EXPECT_TRUE(lLog.Has("Trimlib: loaded " + lLink));

  ASSERT_TRUE(lHook.NormalizeNumber("3AB1234-5CD67-8EF9-Z", "R1A+A12"));
  EXPECT_EQ(lHook.ReadableNumber(), "3AB1234-5CD67-8EF9-Z");
  // The inner dashes go, but the one before the trailing Z stays.
  EXPECT_EQ(lHook.NormalizedNumber(), "3AB12345CD678EF9-Z");
  EXPECT_EQ(lHook.Options(), "R1A+A12");
  EXPECT_EQ(lHook.NormByte(), "F2");
  EXPECT_EQ(lHook.Error(), "0000000");
}

TEST_F(TrimlibHook, TheLibraryLoadsOnceAndGoesWithItsLastUser) {
  SetTrimlibFolder(FolderOf(TRIMLIB_LIBRARY));
  // If the library were loaded already, the later checks of loading and unloading would prove
  // nothing.
  ASSERT_FALSE(IsLoaded(TRIMLIB_LIBRARY));
  // Held by pointers so that the test decides when each hook ends.
  auto lFirst = std::make_unique<tTrimlibHook>();
  auto lSecond = std::make_unique<tTrimlibHook>();
  ASSERT_TRUE(lFirst->Init());
  ASSERT_TRUE(lSecond->Init());
  // A repeated Init() succeeds without raising the bind count; otherwise the count below would be
  // 3 and the library would outlive its users.
  EXPECT_TRUE(lSecond->Init());  // a hook binds once
  EXPECT_EQ(tTrimlibHook::BindCount(), 2);
  EXPECT_TRUE(IsLoaded(TRIMLIB_LIBRARY));

  // A hook that never bound takes nothing away from the others.
  std::make_unique<tTrimlibHook>().reset();
  EXPECT_EQ(tTrimlibHook::BindCount(), 2);

  lFirst.reset();
  EXPECT_EQ(tTrimlibHook::BindCount(), 1);
  EXPECT_TRUE(IsLoaded(TRIMLIB_LIBRARY));
  // The remaining hook must still be able to call into the library after the first one has gone.
  EXPECT_TRUE(lSecond->NormalizeNumber("3AB1234-Z", ""));
  lSecond.reset();
  EXPECT_EQ(tTrimlibHook::BindCount(), 0);
  EXPECT_EQ(tTrimlibHook::LibraryFile(), "");
  EXPECT_FALSE(IsLoaded(TRIMLIB_LIBRARY));

  // Binding has to work again after a full unload, with the count starting from 0.
  tTrimlibHook lThird;
  ASSERT_TRUE(lThird.Init());
  EXPECT_EQ(tTrimlibHook::BindCount(), 1);
  EXPECT_TRUE(IsLoaded(TRIMLIB_LIBRARY));
}

// Covers three stages of failure: no file, a file that cannot be loaded, and a library without the
// needed function. In each case the hook stays usable, but answers false and empty texts.
TEST_F(TrimlibHook, ALibraryThatCannotBeBoundGivesFalseEverywhere) {
  QTemporaryDir lEmpty;
  QTemporaryDir lBroken;
  ASSERT_TRUE(testsupport::writeFile(lBroken.path() + "/libTrimlib.so", "not a library"));
  const QString lWithoutCnorm = QString::fromLocal8Bit(TRIMLIB_WITHOUT_CNORM);
  struct TCase {
    QString vFolder;
    QString vLine;
  };
  const TCase lCases[] = {
      {lEmpty.path(), "Trimlib: libTrimlib.so not found"},
      {lBroken.path(), "Trimlib: cannot load " + lBroken.path() + "/libTrimlib.so"},
      {FolderOf(TRIMLIB_WITHOUT_CNORM), "Trimlib: " + lWithoutCnorm + " has no cnorm"},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vLine.toStdString());
    SetTrimlibFolder(c.vFolder);
    TLogCapture lLog;
    tTrimlibHook lHook;
    EXPECT_FALSE(lHook.Init());
    EXPECT_FALSE(lHook.Initialized());
    EXPECT_EQ(tTrimlibHook::BindCount(), 0);
    // Only the start of the line is compared, so that further detail may follow it.
    EXPECT_TRUE(lLog.HasStart(c.vLine)) << lLog.Lines().join('\n').toStdString();
    EXPECT_FALSE(lHook.NormalizeNumber("3AB1234-Z", ""));
    EXPECT_EQ(lHook.ReadableNumber(), "");
    EXPECT_EQ(lHook.NormalizedNumber(), "");
  }
  // This library could be opened before cnorm was missed, so the failed Init() must have closed it
  // again.
  EXPECT_FALSE(IsLoaded(TRIMLIB_WITHOUT_CNORM));
}

// ---------------------------------------------------------------------------
// What the hook hands to cnorm, seen through a stand-in library that keeps
// the records of its last call.

namespace {

// Opens the recorder a second time beside the hook. The loader keeps one instance per file, so the
// pointers fetched here show the very records that the hook's calls fill.
class RecordedCalls : public TrimlibHook {
 protected:
  void SetUp() override {
    SetTrimlibFolder(FolderOf(TRIMLIB_RECORDER));
    vLibrary = dlopen(TRIMLIB_RECORDER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vLibrary, nullptr) << dlerror();
    vCalls = reinterpret_cast<int (*)()>(dlsym(vLibrary, "recorder_calls"));
    // Fetched once and read again after each call, so the recorder must keep its records at a
    // fixed address.
    vRec1 = reinterpret_cast<const tTrimlibRec1* (*)()>(dlsym(vLibrary, "recorder_rec1"))();
    vRec2 = reinterpret_cast<const tTrimlibRec2* (*)()>(dlsym(vLibrary, "recorder_rec2"))();
    vHook = std::make_unique<tTrimlibHook>();
    ASSERT_TRUE(vHook->Init());
  }
  void TearDown() override {
    // Both references have to go, the hook's and the fixture's, or the recorder would stay loaded
    // for later tests. The null check matters because TearDown also runs after a failed SetUp.
    vHook.reset();
    if (vLibrary != nullptr) dlclose(vLibrary);
    TrimlibHook::TearDown();
  }

  // Letter and text of option entry pIndex as passed, the text up to its
  // NUL without the blanks of a cleared field.
  std::string Entry(int pIndex) const {
    // The entries lie one after another from the start of the record. Each begins with a two-byte
    // letter field, so its text starts at offset 2.
    const char* lEntry = reinterpret_cast<const char*>(vRec2) + pIndex * kTrimlibOptionEntrySize;
    std::string lText(lEntry + 2);
    // For a text of blanks the search returns npos, and npos + 1 is 0, so everything is erased and
    // an unused entry reads " :".
    lText.erase(lText.find_last_not_of(' ') + 1);
    return std::string(lEntry, 1) + ":" + lText;
  }

  void* vLibrary = nullptr;
  int (*vCalls)() = nullptr;
  const tTrimlibRec1* vRec1 = nullptr;
  const tTrimlibRec2* vRec2 = nullptr;
  std::unique_ptr<tTrimlibHook> vHook;
};

}  // namespace

TEST_F(RecordedCalls, BothRecordsAreBlankFilledAndFilled) {
  ASSERT_TRUE(vHook->NormalizeNumber("7QX2 214-1KG40-0XB0-Z", "A01+B02"));
  const tTrimlibRec1& r1 = *vRec1;
  // The number has 21 characters, so its NUL is at index 21 and the blanks run from 22 to 30.
  EXPECT_EQ(Bytes(r1.sEingabe, 32), Field("7QX2 214-1KG40-0XB0-Z", 32));
  // The length is given because the literal contains a NUL that must be compared too.
  EXPECT_EQ(Bytes(r1.sSteubyte, 3), std::string("AA\0", 3));
  for (const char* lForm : {r1.sMasch, r1.sMaschAlt, r1.sDruck, r1.sSort, r1.sSortAlt, r1.sBarcode})
    EXPECT_EQ(Bytes(lForm, 26), Blank(26));
  EXPECT_EQ(Bytes(r1.sNormbyte, 3), Blank(3));

  const tTrimlibRec2& r2 = *vRec2;
  EXPECT_EQ(Bytes(r2.sA1, 2), std::string("B\0", 2));
  EXPECT_EQ(Bytes(r2.sT1, 32), Field("A01+B02", 32));
  for (const char* lLetter : {r2.sA2, r2.sA3, r2.sA4}) EXPECT_EQ(Bytes(lLetter, 2), Blank(2));
  EXPECT_EQ(Bytes(r2.sT2, 32), Blank(32));
  EXPECT_EQ(Bytes(r2.sT3, 32), Blank(32));
  // One byte shorter than the other texts, so its closing NUL is at index 30.
  EXPECT_EQ(Bytes(r2.sT4, 31), Blank(31));
  EXPECT_EQ(Bytes(r2.sFxx, sizeof r2.sFxx), std::string(sizeof r2.sFxx, '\0'));
  EXPECT_EQ(Bytes(r2.sFehlnrA, 8), Blank(8));

  // The recorder marks its answers with "R:" and "S:", which shows that each getter reads its own
  // output field.
  EXPECT_EQ(vHook->ReadableNumber(), "R:7QX2 214-1KG40-0XB0-Z");
  EXPECT_EQ(vHook->NormalizedNumber(), "S:7QX2 214-1KG40-0XB0-Z");
  EXPECT_EQ(vHook->NormByte(), "F3");
}

// Eight codes of three characters and seven "+" signs make 31 bytes, which with the NUL fill a
// 32-byte text. Four entries therefore hold at most 32 codes, and a 33rd refuses the whole input.
// "A01B0" is refused because five characters are no whole number of codes.
TEST_F(RecordedCalls, OptionsBecomeEntriesOfEightCodes) {
  QString l32;
  for (int i = 1; i <= 32; ++i) l32 += QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
  struct TCase {
    QString vOptions;
    bool vCalled;
    std::vector<std::string> vEntries;  // letter:text of entries 1 to 4
    QString vJoined;
  };
  const TCase lCases[] = {
      {"A01+B02", true, {"B:A01+B02", " :", " :", " :"}, "A01+B02"},
      {"A01B02", true, {"B:A01+B02", " :", " :", " :"}, "A01+B02"},
      {"+A01++B02+", true, {"B:A01+B02", " :", " :", " :"}, "A01+B02"},
      {"", true, {" :", " :", " :", " :"}, ""},
      {"A01B0", false, {}, ""},
      {l32 + "A33", false, {}, ""},
      {l32,
       true,
       {"B:A01+A02+A03+A04+A05+A06+A07+A08", "B:A09+A10+A11+A12+A13+A14+A15+A16",
        "B:A17+A18+A19+A20+A21+A22+A23+A24", "B:A25+A26+A27+A28+A29+A30+A31+A32"},
       "A01+A02+A03+A04+A05+A06+A07+A08+A09+A10+A11+A12+A13+A14+A15+A16+A17+A18+A19+A20+A21+A22+A23+A24+"
       "A25+A26+A27+A28+A29+A30+A31+A32"},
  };
  int lNumber = 0;
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vOptions.toStdString());
    const int lCalls = vCalls();
    // A new number each time, so that no call is answered from memory.
    EXPECT_EQ(vHook->NormalizeNumber(QStringLiteral("7QX2214-%1").arg(++lNumber), c.vOptions), c.vCalled);
    EXPECT_EQ(vCalls(), lCalls + (c.vCalled ? 1 : 0));
    EXPECT_EQ(vHook->Options(), c.vJoined);
    // Without a call the records still show the previous case.
    if (!c.vCalled) continue;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Entry(i), c.vEntries[size_t(i)]) << i;
  }
  // The fourth text's NUL is the first byte after it.
  EXPECT_EQ(vRec2->sFxx[0], '\0');
}

// The hook remembers its last input together with the results, so the getters still answer after a
// repeated call.
TEST_F(RecordedCalls, ARepeatedInputDoesNotReachTheLibrary) {
  ASSERT_TRUE(vHook->NormalizeNumber("7QX22", "A01B02"));
  const int lCalls = vCalls();
  EXPECT_TRUE(vHook->NormalizeNumber("7QX22", "A01B02"));
  EXPECT_EQ(vCalls(), lCalls);
  EXPECT_EQ(vHook->Options(), "A01+B02");
  EXPECT_EQ(vHook->NormalizedNumber(), "S:7QX22");

  // Only the last input is remembered; and number and options count apart.
  EXPECT_TRUE(vHook->NormalizeNumber("7QX22A01", "B02"));
  // Both inputs join to "7QX22A01B02"; a memory that compared only the joined text would wrongly
  // answer from the earlier call.
  EXPECT_EQ(vCalls(), lCalls + 1);
  EXPECT_EQ(vHook->NormalizedNumber(), "S:7QX22A01");
  EXPECT_TRUE(vHook->NormalizeNumber("7QX22", "A01B02"));
  // This input was used before, but the call in between replaced it, so the library is asked
  // again.
  EXPECT_EQ(vCalls(), lCalls + 2);
}

// The numbers and options are emptied on a refusal, while norm byte and error stay readable to
// explain it.
TEST_F(RecordedCalls, ARefusedNumberKeepsNormByteAndError) {
  EXPECT_FALSE(vHook->NormalizeNumber("FAIL-7QX2", "A01"));
  EXPECT_EQ(vHook->NormByte(), "X");
  EXPECT_EQ(vHook->Error(), "0000042");
  EXPECT_EQ(vHook->Options(), "");
  EXPECT_EQ(vHook->ReadableNumber(), "");
  EXPECT_EQ(vHook->NormalizedNumber(), "");
  const int lCalls = vCalls();
  EXPECT_FALSE(vHook->NormalizeNumber("FAIL-7QX2", "A01"));
  // A refusal is remembered like a success: the repeat gives false again without a new call.
  EXPECT_EQ(vCalls(), lCalls);
  EXPECT_EQ(vHook->NormByte(), "X");

  // Options that are no whole codes do not reach the library; the norm byte stays that of the last call.
  EXPECT_FALSE(vHook->NormalizeNumber("7QX2214", "A0"));
  EXPECT_EQ(vCalls(), lCalls);
  EXPECT_EQ(vHook->NormByte(), "X");
}

// The two umlauts take one byte each in Windows-1252 but two in UTF-8, so another encoding would
// change both the bytes and the place of the cut.
TEST_F(RecordedCalls, TextsAreWindows1252AndTheNumberIsCutTo31) {
  const QString lNumber = QStringLiteral("7QX2 \u00C4\u00D6-1KG40-0XB0-1234567890ABCDEF");
  ASSERT_TRUE(vHook->NormalizeNumber(lNumber, ""));
  std::string lExpected = "7QX2 \xC4\xD6-1KG40-0XB0-1234567890ABCDEF";
  // 31 characters leave room for the NUL in the 32-byte input field.
  lExpected.resize(31);
  EXPECT_EQ(Bytes(vRec1->sEingabe, 32), lExpected + '\0');
  // "R:" and 23 characters make 25, which with the NUL fill a 26-byte output field. The umlauts
  // come back intact, so the answer is decoded as Windows-1252 too.
  EXPECT_EQ(vHook->ReadableNumber(), "R:" + lNumber.left(23));
}
