// The application object with a fake composition root and fake windows:
// the start-up's steps and where it ends, the windows' list and the end
// question, the fan-out of program-wide events, the shut-down, and the
// hand-off to recording stand-ins of the update tool and the patcher.
#include "shell/app/LMRMain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "LogCapture.h"
#include "MainTestSupport.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "articles/TrimlibHook.h"
#include "shell/FileLock.h"
#include "shell/InternetTransfer.h"
#include "shell/ui/FoMainFormHidden.h"

using namespace maintest;

namespace {

// A root on a scratch installation whose phases answer as told.
class TFakeRoot : public TScratchBaseDataController {
 public:
  using TScratchBaseDataController::TScratchBaseDataController;
  // The library folder is noted before anything else happens, so a test can see what was set
  // before this phase. The paths are initialised first in the condition, so they are set up even
  // when vInitSW makes the phase fail.
  bool InitSW(const QString& pProgramPath, bool) override {
    vCalls << "InitSW";
    vTrimlibFolder = TrimlibFolder();
    return PathController()->Init(pProgramPath) && vInitSW;
  }
  // The version is part of the recorded call, which proves that the release was already chosen:
  // after choosing the second release the entry reads "InitData KV2601".
  bool InitData() override {
    vCalls << "InitData " + PathController()->Version();
    return vInitData;
  }
  bool InitTree() override {
    vCalls << "InitTree";
    return vInitTree;
  }
  void DeInit() override {
    // The call is recorded before the throw, so it shows up in vCalls in the failing case too.
    vCalls << "root DeInit";
    if (vDeInitThrows) throw std::runtime_error("the root would not close");
  }
  // By default the phases succeed and the shut-down does not throw, so a test changes just the
  // flag of the phase it wants to fail.
  bool vInitSW = true, vInitData = true, vInitTree = true, vDeInitThrows = false;
  QStringList vCalls;
  QString vTrimlibFolder;  // as InitSW found it
};

// A shell script that writes its arguments, one per line, and its standard input to files beside
// itself. Both are written under temporary names and renamed at the end, the arguments last, so
// once the .args file exists both recordings are complete. The script reads its input to the end,
// so it finishes only after the starter has closed that input.
const QByteArray kRecorder =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
    "cat > \"$0.stdin.tmp\"\n"
    "mv \"$0.stdin.tmp\" \"$0.stdin\"; mv \"$0.args.tmp\" \"$0.args\"\n";

// Base fixture with a small installation in a scratch folder: program, one release and a mount
// table. Tests build the application through Main and look at the fake root through vFake.
class LMRMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    // Symbolic links in the temporary path are resolved here because many tests compare whole
    // paths as text.
    vRoot = QFileInfo(vDir.path()).canonicalFilePath() + "/";
    vProgram = vRoot + "Program/";
    // The entries are relative to the program folder, so ..\Data is the Data folder directly under
    // vRoot, where Release writes, and ..\Users\AllUsers is where the rollback tests expect the
    // stored patcher.
    ASSERT_TRUE(testsupport::writeFile(vProgram + "Settings/PathSettings.ini",
                                       "[Path]\r\nData=..\\Data\r\nUser=..\\Users\\Personal\r\n"
                                       "AllUsers=..\\Users\\AllUsers\r\n"));
    Release("KV2501", "Katalog 2025");
    ASSERT_TRUE(testsupport::writeFile(vRoot + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
  }
  // The proxy data is global, so a login set by one test would otherwise still be there for the
  // next.
  void TearDown() override { GetGlobalProxyData().Clear(); }

  // Adds a release folder to the installation. SetUp creates KV2501; a second call with another
  // version gives the start-up two releases to choose from.
  void Release(const QString& pVersion, const QString& pTitle) {
    ASSERT_TRUE(
        testsupport::writeFile(vRoot + "Data/" + pVersion + "/Version.ini",
                               ("[Global]\r\nVersion=" + pVersion + "\r\nName=" + pTitle + "\r\n").toUtf8()));
  }
  // Creates the application object with a factory for the fake root. The factory stores the root
  // in vFake and runs vSetUpRoot on it before handing it over, so a test must assign vSetUpRoot
  // before the factory is called.
  std::unique_ptr<TTestMain> Main(const QStringList& pArguments, QWidget* pMainForm = nullptr) {
    auto lMain = TLMRMain::Create<TTestMain>(pMainForm, QStringList{"PATH=" + vProgram} + pArguments, [this] {
      TLMRSpecialFolders lSpecial;
      lSpecial.vLocalAppData = vRoot + "local/";
      lSpecial.vCommonAppData = vRoot + "common/";
      lSpecial.vUserName = "tester";
      auto lRoot = TLMRBaseDataController::Create<TFakeRoot>(lSpecial, vRoot + "mounts");
      vFake = lRoot.get();
      if (vSetUpRoot) vSetUpRoot(*lRoot);
      return lRoot;
    });
    // Every folder may be written, whoever runs the tests.
    lMain->SetFolderWritable([](const QString&) { return true; });
    return lMain;
  }
  static void MakeExecutable(const QString& pPath, const QByteArray& pScript) {
    ASSERT_TRUE(testsupport::writeFile(pPath, pScript));
    ASSERT_TRUE(QFile::setPermissions(pPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  // Waits for a recording stand-in to finish and gives its arguments.
  static QStringList RecordedArguments(const QString& pProgram) {
    // Polls up to 500 times with 10 ms between, about five seconds, for the file that the recorder
    // renames last.
    for (int i = 0; i < 500 && !QFileInfo::exists(pProgram + ".args"); ++i) QThread::msleep(10);
    // Collects finished child processes without blocking. The loop stops at 0, when children are
    // still running, and at -1, when there are none.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // Dropping empty parts removes the piece after the final line break, but an empty argument
    // would vanish as well.
    return QString::fromUtf8(testsupport::readFile(pProgram + ".args")).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir vDir;
  QString vRoot;
  QString vProgram;
  // Not owned: the application object holds the root, so this pointer may be used only as long as
  // that root lives.
  TFakeRoot* vFake = nullptr;
  std::function<void(TFakeRoot&)> vSetUpRoot;
};

// ---------------------------------------------------------------- start-up

struct TInitCase {
  // The name is more than a label: the test body compares it to decide which files and answers to
  // prepare, so renaming a case here also changes what it tests. It also becomes part of the
  // test's name, which allows no spaces.
  const char* vName;
  QStringList vArguments;
  std::function<void(LMRMainTest&, TFakeRoot&)> vSetUp;
  // Index of the release to choose: 1 takes KV2601, the second of two, and -1 cancels the choice.
  int vChooserAnswer;
  bool vResult;
  QStringList vRootCalls;
  // The expected catalogue title. It is empty when the release came from the command line, and the
  // release's name when it was found or chosen.
  const char* vTitle;
  const char* vDataLine;  // "" when the data start-up was not reached
};

class LMRMainInitTest : public LMRMainTest, public ::testing::WithParamInterface<TInitCase> {};

TEST_P(LMRMainInitTest, RunsTheStepsUpToTheFirstThatEndsTheStart) {
  const TInitCase& c = GetParam();
  // The second release must be on the disk before the start, or there would be nothing to choose
  // between.
  if (c.vName == std::string("TwoReleasesChosen") || c.vName == std::string("ChoiceCancelled"))
    Release("KV2601", "Katalog 2026");
  // The marker can lie in the program's own History folder or in that of the release. Both end the
  // start after InitSW, before the data is read.
  if (c.vName == std::string("MarkerBeforeTheRelease"))
    ASSERT_TRUE(testsupport::writeFile(vProgram + "History/TQ55_1.1.INI.RUNNING", "[VERSION]\r\n"));
  if (c.vName == std::string("MarkerOfTheRelease") || c.vName == std::string("MarkerDeclined"))
    ASSERT_TRUE(
        testsupport::writeFile(vRoot + "Data/KV2501/History/KV2501_1.2.INI.RUNNING", "[VERSION]\r\n"));
  // Without a patcher to copy, the marker cases would end with a second box about the failed copy
  // instead of a start.
  MakeExecutable(vProgram + "Patcher/Menderby", kRecorder);
  vSetUpRoot = [&](TFakeRoot& r) {
    if (c.vSetUp) c.vSetUp(*this, r);
  };
  auto lMain = Main(c.vArguments);
  lMain->vChooserAnswer = c.vChooserAnswer;
  // Answer 2 turns down the notice, so nothing is started, yet Init still returns false.
  if (c.vName == std::string("MarkerDeclined")) lMain->vAnswers = {2};
  TLogCapture lLog;
  EXPECT_EQ(lMain->Init(), c.vResult);
  EXPECT_EQ(vFake->vCalls, c.vRootCalls);
  EXPECT_EQ(vFake->CatalogTitle(), c.vTitle);
  // The start screen must come first and be released last on every path, including the starts that
  // end early.
  EXPECT_EQ(lMain->vEvents.first(), "start screen");
  EXPECT_EQ(lMain->vEvents.last(), "start screen released");
  EXPECT_EQ(lMain->vEvents.filter("window").size(), 0);  // no window during the start-up
  // An empty expectation is checked the other way round: the log must then hold no line about the
  // data start-up at all.
  if (*c.vDataLine)
    EXPECT_TRUE(lLog.Has(c.vDataLine));
  else
    EXPECT_TRUE(lLog.With("Data Initialisation").isEmpty());
  // A marker ends the start after the notice, whatever the answer.
  const bool lMarker = std::string(c.vName).starts_with("Marker");
  // MarkerOfTheRelease, for example, gives one box and a started patcher, MarkerDeclined one box
  // and no start, and a case such as DataFails neither.
  EXPECT_EQ(lMain->vBoxes.size(), lMarker ? 1u : 0u);
  EXPECT_EQ(lMain->vStarted.empty(), !lMarker || c.vName == std::string("MarkerDeclined"));
}

// The calls of a complete start. TreeFails expects the same list, because the fake root records
// InitTree before it answers false.
const QStringList kFull{"InitSW", "InitData KV2501", "InitTree"};

// Where a phase fails, the expected calls end with that phase, which shows that the later ones
// were not tried. The chooser answer -1 in the other cases has no effect as long as no choice is
// asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, LMRMainInitTest,
    ::testing::Values(
        TInitCase{"ReleaseGiven", {"RELEASE=KV2501"}, nullptr, -1, true, kFull, "", "Data Initialisation OK"},
        TInitCase{"OneReleaseTaken", {}, nullptr, -1, true, kFull, "Katalog 2025", "Data Initialisation OK"},
        TInitCase{"TwoReleasesChosen",
                  {},
                  nullptr,
                  1,
                  true,
                  {"InitSW", "InitData KV2601", "InitTree"},
                  "Katalog 2026",
                  "Data Initialisation OK"},
        TInitCase{"ChoiceCancelled", {}, nullptr, -1, false, {"InitSW"}, "", ""},
        TInitCase{"ProgramFails",
                  {"RELEASE=KV2501"},
                  [](LMRMainTest&, TFakeRoot& r) { r.vInitSW = false; },
                  -1,
                  false,
                  {"InitSW"},
                  "",
                  ""},
        TInitCase{"DataFails",
                  {"RELEASE=KV2501"},
                  [](LMRMainTest&, TFakeRoot& r) { r.vInitData = false; },
                  -1,
                  false,
                  {"InitSW", "InitData KV2501"},
                  "",
                  "Data Initialisation FAIL"},
        TInitCase{"TreeFails",
                  {"RELEASE=KV2501"},
                  [](LMRMainTest&, TFakeRoot& r) { r.vInitTree = false; },
                  -1,
                  false,
                  kFull,
                  "",
                  "Data Initialisation FAIL"},
        TInitCase{"MarkerBeforeTheRelease", {"RELEASE=KV2501"}, nullptr, -1, false, {"InitSW"}, "", ""},
        TInitCase{"MarkerOfTheRelease", {"RELEASE=KV2501"}, nullptr, -1, false, {"InitSW"}, "", ""},
        TInitCase{"MarkerDeclined", {"RELEASE=KV2501"}, nullptr, -1, false, {"InitSW"}, "", ""}),
    [](const ::testing::TestParamInfo<TInitCase>& pInfo) { return std::string(pInfo.param.vName); });

TEST_F(LMRMainTest, TheStepTableListsTheStartUpInOrder) {
  // The steps have the indexes 0 to 16, so adding or removing one means changing the count and the
  // last index here.
  ASSERT_EQ(TLMRMain::kInitStepCount, 17);
  EXPECT_STREQ(TLMRMain::kInitSteps[0].vName, "show the start screen");
  EXPECT_STREQ(TLMRMain::kInitSteps[16].vName, "start report");
}

TEST_F(LMRMainTest, TheLanguageOfTheCommandLineHoldsUntilTheReleaseIsSet) {
  auto lMain = Main({"RELEASE=KV2501", "LANGISO=EN"});
  ASSERT_TRUE(lMain->Init());
  // The two languages part ways during the start: the data language keeps the value from the
  // command line, while the one for the interface has lost it by the end of Init.
  EXPECT_EQ(vFake->CurrentDataLanguage(), "EN");
  // Cleared with the release: the next read takes the setting (none here).
  EXPECT_NE(vFake->CurrentGUILanguage(), "EN");
}

TEST_F(LMRMainTest, TheFolderOfTheCommandLineIsSearchedForTheOrderNumberLibraryFromTheStart) {
  // The folder is a program-wide setting. It is emptied first so that the value found later must
  // come from this start, and emptied again at the end for the tests that follow.
  SetTrimlibFolder(QString());
  auto lMain = Main({"RELEASE=KV2501"});
  // vProgram ends with a slash and the expected text adds a backslash, so the folder ends in
  // "Program/\DLL" exactly as written.
  ASSERT_TRUE(lMain->Init());
  // Its DLL folder, already when the installation is read.
  EXPECT_EQ(vFake->vTrimlibFolder.toStdString(), (vProgram + "\\DLL").toStdString());
  EXPECT_EQ(TrimlibFolder().toStdString(), (vProgram + "\\DLL").toStdString());
  SetTrimlibFolder(QString());
}

TEST_F(LMRMainTest, AMissingFolderIsLoggedAndAnUnwritableOneListedWhileTheStartGoesOn) {
  auto lMain = Main({"RELEASE=KV2501"});
  QString lLocked;
  // The first folder asked about becomes the locked one and stays locked when asked about again;
  // the others are writable. The test so needs no knowledge of which folder is checked first.
  // errno is set as a refused access would leave it.
  lMain->SetFolderWritable([&](const QString& pFolder) {
    if (!lLocked.isEmpty() && lLocked != pFolder) return true;
    lLocked = pFolder;
    errno = EACCES;
    return false;
  });
  TLogCapture lLog;
  EXPECT_TRUE(lMain->Init());
  EXPECT_FALSE(lLog.With("Path not found: ").isEmpty());
  ASSERT_FALSE(lLocked.isEmpty());
  ASSERT_EQ(lMain->vBoxes.size(), 1u);
  // The box lists each folder on a line of its own, so the path must be followed directly by a
  // line break. The same text must also be in the log.
  EXPECT_TRUE(lMain->vBoxes[0].vText.contains(lLocked + "\r\n"));
  EXPECT_EQ(lMain->vBoxes[0].vTitle, "Warnung");
  EXPECT_TRUE(lLog.Has(lMain->vBoxes[0].vText));
  EXPECT_TRUE(lLog.Has("Data Initialisation OK"));
}

// ---------------------------------------------------------------- run and windows

TEST_F(LMRMainTest, AFirstWindowThatFailsEndsTheProgramWithoutShowingIt) {
  auto lMain = Main({"RELEASE=KV2501"});
  lMain->FSetUpWindow = [](TFakeWindow& w) { w.vInitResult = false; };
  EXPECT_EQ(lMain->Run(), 1);
  // There is no "window1 Start" between the two events: the window is freed straight after its
  // failed Init.
  EXPECT_EQ(lMain->vEvents.filter("window1"), (QStringList{"window1 Init", "window1 freed"}));
  EXPECT_TRUE(lMain->HandlerList().empty());
  // Ended through the message loop, which had not run yet.
  EXPECT_EQ(lMain->vEvents.mid(lMain->vEvents.size() - 2), (QStringList{"quit", "message loop"}));
  // The program counts as not running here, unlike after a good start, where Running stays true
  // once the loop has returned.
  EXPECT_FALSE(lMain->Running());
}

TEST_F(LMRMainTest, AStartedWindowGetsTheStepsAfterItThenTheLoopRuns) {
  auto lMain = Main({"RELEASE=KV2501", "DEBUG"});
  EXPECT_EQ(lMain->Run(), 0);
  // DEBUG on the command line reaches the window's Init. The start, the information files and the
  // automatic survey follow in this order, all before the message loop.
  EXPECT_EQ(lMain->vEvents.filter("window1"),
            (QStringList{"window1 Init debug", "window1 Start", "window1 InfoFiles", "window1 Survey auto"}));
  EXPECT_EQ(lMain->vEvents.last(), "message loop");
  EXPECT_TRUE(lMain->Running());
}

TEST_F(LMRMainTest, OfTwoWindowsOneClosesUnaskedAndTheLastAsks) {
  auto lMain = Main({"RELEASE=KV2501"});
  ASSERT_TRUE(lMain->Init());
  TLMRCatalogWindowHandle* lFirst = lMain->StartCatalogWindow();
  TLMRCatalogWindowHandle* lSecond = lMain->StartCatalogWindow();
  ASSERT_TRUE(lFirst && lSecond);
  bool lCanClose = false;
  // While a second window is open, closing this one needs no question. The answer comes back
  // through lCanClose, which is passed by reference.
  lFirst->OnCloseQueryForm(nullptr, lCanClose);
  EXPECT_TRUE(lCanClose);
  EXPECT_TRUE(lMain->vBoxes.empty());
  // OnClose takes the window out of the list and frees it, so lFirst must not be used after this
  // line.
  lFirst->OnClose(lFirst);
  EXPECT_EQ(lMain->HandlerList().size(), 1u);
  EXPECT_TRUE(lMain->vEvents.filter("quit").isEmpty());

  // The answers are used in order: 7 is No and keeps the window open, 6 is Yes and lets it close.
  // Each query shows its own box, which makes two.
  lMain->vAnswers = {7, 6};
  lSecond->OnCloseQueryForm(nullptr, lCanClose);
  EXPECT_FALSE(lCanClose);  // No keeps it
  lSecond->OnCloseQueryForm(nullptr, lCanClose);
  EXPECT_TRUE(lCanClose);
  ASSERT_EQ(lMain->vBoxes.size(), 2u);
  EXPECT_EQ(lMain->vBoxes[0].vText, "Möchten Sie den Katalog wirklich beenden?");
  EXPECT_EQ(lMain->vBoxes[0].vCaptions, (QStringList{"Ja", "Nein"}));
}

TEST_F(LMRMainTest, AClosedWindowIsFreedAndTheProgramEndsEvenWhenItsDeInitFails) {
  // The first round lets DeInit return false, the second lets it throw. Each round builds a new
  // application object, so the events and window numbers start afresh.
  for (const bool lThrows : {false, true}) {
    auto lMain = Main({"RELEASE=KV2501"});
    lMain->FSetUpWindow = [&](TFakeWindow& w) {
      w.vDeInitResult = false;
      w.vDeInitThrows = lThrows;
    };
    ASSERT_TRUE(lMain->Init());
    TLMRCatalogWindowHandle* lWindow = lMain->StartCatalogWindow();
    ASSERT_TRUE(lWindow);
    lWindow->OnClose(lWindow);
    EXPECT_TRUE(lMain->HandlerList().empty());
    EXPECT_EQ(lMain->vEvents.filter("window1"),
              (QStringList{"window1 Init", "window1 Start", "window1 DeInit", "window1 freed"}));
    // Closing the last window must ask for the end exactly once. The flag is printed on failure to
    // tell the two rounds apart.
    EXPECT_EQ(lMain->vEvents.filter("quit").size(), 1) << lThrows;
  }
}

TEST_F(LMRMainTest, ProgramWideEventsReachEveryWindowInOrder) {
  auto lMain = Main({"RELEASE=KV2501"});
  ASSERT_TRUE(lMain->Init());
  ASSERT_TRUE(lMain->StartCatalogWindow());
  ASSERT_TRUE(lMain->StartCatalogWindow());
  // The events of the start-up are dropped so that the list below holds nothing but the fan-out.
  lMain->vEvents.clear();
  vFake->NetworkModeChanged();
  vFake->ShownCurrencyChanged("USD");
  lMain->DoActiveCustomerChanged();
  lMain->SetCatalogWindowsEnabled(false);
  // An event reaches both windows before the next one begins. The change of the active customer
  // sends two in turn, first the customer data and then the conditions, so four calls give ten
  // entries.
  EXPECT_EQ(lMain->vEvents,
            (QStringList{"window1 NetworkConnectivityChanged", "window2 NetworkConnectivityChanged",
                         "window1 ShownCurrencyChanged", "window2 ShownCurrencyChanged",
                         "window1 ShowActiveCustomerData", "window2 ShowActiveCustomerData",
                         "window1 ConditionsChanged", "window2 ConditionsChanged", "window1 Disabled",
                         "window2 Disabled"}));
}

TEST_F(LMRMainTest, TheShutDownFreesWindowsAndTheRootEvenWhenTheRootFails) {
  vSetUpRoot = [](TFakeRoot& r) { r.vDeInitThrows = true; };
  auto lMain = Main({"RELEASE=KV2501"});
  ASSERT_TRUE(lMain->Init());
  ASSERT_TRUE(lMain->StartCatalogWindow());
  // The exception from the root must not get out of DeInit, and the root must be gone afterwards
  // although it failed to close.
  lMain->DeInit();
  EXPECT_TRUE(lMain->HandlerList().empty());
  EXPECT_EQ(lMain->BaseDataController(), nullptr);
  EXPECT_EQ(lMain->vEvents.filter("window1 freed").size(), 1);
  lMain->DeInit();  // again, as the destructor does
}

TEST_F(LMRMainTest, DebugModeShowsTheLogInTheHiddenMainForm) {
  // The form is declared outside the inner block so that it outlives the application object, which
  // lets the test see whether anything still writes to it.
  TFoMainFormHidden lForm;
  {
    auto lMain = Main({"RELEASE=KV2501", "DEBUG"}, &lForm);
    ASSERT_TRUE(lMain->Init());
    EXPECT_TRUE(lForm.isVisible());
    TLogInfo::AddLog("a line for the window");
    // The list puts something in front of the message; the text up to the first ": " is cut off
    // before comparing.
    EXPECT_EQ(lForm.LiDebug->item(lForm.LiDebug->count() - 1)->text().section(": ", 1),
              "a line for the window");
    EXPECT_FALSE(lForm.LiDebug->findItems("Data Initialisation OK", Qt::MatchContains).isEmpty());
  }
  // The hooks went with the application object.
  const int lCount = lForm.LiDebug->count();
  // A line logged now must leave the count unchanged. A hook left behind would add it to the list.
  TLogInfo::AddLog("after the end");
  EXPECT_EQ(lForm.LiDebug->count(), lCount);
}

// ---------------------------------------------------------------- update tool

class LMRMainUpdaterTest : public LMRMainTest {
 protected:
  // The application is completely started before each test, with DEBUG so that the form's list can
  // be read. Starts are real here, which means the recording script runs as a process of its own.
  void SetUp() override {
    LMRMainTest::SetUp();
    vTidewell = vProgram + "Tidewell";
    MakeExecutable(vTidewell, kRecorder);
    vMain = Main({"RELEASE=KV2501", "DEBUG", "LANGISO=EN"}, &vForm);
    vMain->vStartForReal = true;
    ASSERT_TRUE(vMain->Init());
  }
  void TearDown() override {
    // The application object goes first, while the form it logs to and the proxy data still exist.
    vMain.reset();
    LMRMainTest::TearDown();
  }
  QStringList DebugLines() const {
    QStringList lLines;
    for (int i = 0; i < vForm.LiDebug->count(); ++i) lLines << vForm.LiDebug->item(i)->text();
    return lLines;
  }
  TFoMainFormHidden vForm;
  std::unique_ptr<TTestMain> vMain;
  QString vTidewell;
};

TEST_F(LMRMainUpdaterTest, ThePasswordGoesOnlyToTheStandardInput) {
  TProxyData& lProxy = GetGlobalProxyData();
  lProxy.NeedLogin = true;
  lProxy.Login = "proxyuser";
  lProxy.Password = "Pa55-wört";
  TLogCapture lLog;
  ASSERT_TRUE(vMain->StartUpdater(nullptr, vRoot + "Updates V3.XML"));
  const QStringList lArguments = RecordedArguments(vTidewell);
  // The order of the arguments is part of the check. The login name travels as /PL:, and nothing
  // in the list carries the password.
  EXPECT_EQ(lArguments, (QStringList{"/LAISO:" + vFake->CurrentGUILanguage(), "/RELEASE:KV2501",
                                     "/PL:proxyuser", "/DEBUG", "/XML:" + vRoot + "Updates V3.XML"}));
  // The password arrives as UTF-8 with one line break after it, so the ö takes two bytes.
  EXPECT_EQ(testsupport::readFile(vTidewell + ".stdin"), QString("Pa55-wört\n").toUtf8());
  EXPECT_TRUE(DebugLines().contains("Call Updater: " + vTidewell));
  EXPECT_TRUE(DebugLines().contains("Call Updater Params: " + lArguments.join(' ')));
  EXPECT_TRUE(DebugLines().contains("Call Updater OK"));
  // Searching for the plain ASCII start of the password finds it even if the ö had been written in
  // another encoding.
  for (const QString& lLine : DebugLines() + lLog.Lines() + lArguments) EXPECT_FALSE(lLine.contains("Pa55"));
}

TEST_F(LMRMainUpdaterTest, WithoutALoginTheInputIsEmpty) {
  ASSERT_TRUE(vMain->StartUpdater(nullptr, QString()));
  // TearDown clears the proxy data after each test, so no login is set here. The second call
  // returns at once because the recording already exists.
  EXPECT_EQ(RecordedArguments(vTidewell).filter("/PL:").size(), 0);
  EXPECT_EQ(RecordedArguments(vTidewell).filter("/XML:").size(), 0);
  EXPECT_EQ(testsupport::readFile(vTidewell + ".stdin"), "");
}

TEST_F(LMRMainUpdaterTest, ALockHeldByAnotherProcessStopsTheStart) {
  QProcess lHolder;
  // The flock program holds an exclusive lock on the tool while its sleep runs, at most 30
  // seconds. The lock has to come from another process, because the probe looks for a foreign one.
  lHolder.start("flock", {"-x", vTidewell, "sleep", "30"});
  ASSERT_TRUE(lHolder.waitForStarted());
  const TFileLock lProbe(vTidewell);
  // A started process does not yet hold the lock, so the probe asks for up to five seconds before
  // the test goes on.
  for (int i = 0; i < 500 && !lProbe.HasForeignLock(); ++i) QThread::msleep(10);
  ASSERT_TRUE(lProbe.HasForeignLock());
  TLogCapture lLog;
  EXPECT_FALSE(vMain->StartUpdater(nullptr, QString()));
  lHolder.kill();
  lHolder.waitForFinished();
  EXPECT_TRUE(vMain->vStarted.empty());
  // Message and log call the tool Tidewell.EXE although the file on the disk has no extension.
  EXPECT_TRUE(lLog.Has("Call Updater ERROR : Tidewell.EXE locked"));
  ASSERT_EQ(vMain->vBoxes.size(), 1u);
  EXPECT_TRUE(vMain->vBoxes[0].vText.startsWith("Das Tidewell ist noch in Verwendung."));
}

TEST_F(LMRMainUpdaterTest, AMissingToolIsReported) {
  ASSERT_TRUE(QFile::remove(vTidewell));
  EXPECT_FALSE(vMain->StartUpdater(nullptr, QString()));
  EXPECT_TRUE(vMain->vStarted.empty());
  ASSERT_EQ(vMain->vBoxes.size(), 1u);
  EXPECT_EQ(vMain->vBoxes[0].vText, "Der TQ 55 Updater (Tidewell.EXE) konnte nicht gefunden werden!");
  EXPECT_TRUE(DebugLines().contains("Call Updater FAIL"));
}

// ---------------------------------------------------------------- rollback

class LMRMainRollbackTest : public LMRMainTest, public ::testing::WithParamInterface<bool> {};

// The marker makes the start end in a rollback. The patcher is run from the folder for all users,
// so whatever lies there must first be replaced by the copy from the program folder.
TEST_P(LMRMainRollbackTest, AStaleStoredPatcherIsReplacedAndStartedForTheRollback) {
  const bool lDebug = GetParam();
  const QString lSource = vProgram + "Patcher/Menderby";
  MakeExecutable(lSource, kRecorder);
  const QString lMarker = vRoot + "Data/KV2501/History/KV2501_1.2.INI.RUNNING";
  auto lMain = Main(lDebug ? QStringList{"RELEASE=KV2501", "DEBUG"} : QStringList{"RELEASE=KV2501"});
  lMain->vStartForReal = true;
  const QString lTarget = vRoot + "Users/AllUsers/Updates/Menderby";
  // This older file would write a different .args file if it were run, so the check of the
  // recorded arguments would notice it as well as the comparison of the contents.
  MakeExecutable(lTarget, "#!/bin/sh\necho planted by someone else > \"$0.args\"\n");
  ASSERT_TRUE(testsupport::writeFile(lMarker, "[VERSION]\r\n"));
  EXPECT_FALSE(lMain->Init());
  ASSERT_EQ(lMain->vStarted.size(), 1u);
  EXPECT_EQ(lMain->vStarted[0].vProgram, lTarget);
  EXPECT_EQ(testsupport::readFile(lTarget), kRecorder);
  // The value of /LAISO: is taken from the recorded start itself, with its seven-character prefix
  // cut off. The list so checks that the argument is there and in its place, not which language it
  // names.
  QStringList lExpected{"/StartPatcherBailiff",
                        "/Caller:" + QCoreApplication::applicationFilePath(),
                        "/Path:" + vProgram,
                        "/Release:KV2501",
                        "/LAISO:" + lMain->vStarted[0].vArguments.filter("/LAISO:").value(0).mid(7),
                        "/ROLLBACK",
                        "/RBPath:" + lMarker,
                        "/DeleteUpdatesAfterInstall:0"};
  // In debug mode one more argument follows, and it must be the last.
  if (lDebug) lExpected << "/DEBUG";
  EXPECT_EQ(RecordedArguments(lTarget), lExpected);
  EXPECT_EQ(lMain->vStarted[0].vWorkingFolder, QFileInfo(lTarget).absolutePath());
}

INSTANTIATE_TEST_SUITE_P(DebugOrNot, LMRMainRollbackTest, ::testing::Bool());

TEST_F(LMRMainTest, APatcherThatCannotBeCopiedIsReportedAndNotStarted) {
  // The fixture creates no Patcher folder, so the marker leads to a copy that has no source. The
  // start still ends, and nothing may be launched.
  ASSERT_TRUE(testsupport::writeFile(vProgram + "History/TQ55_1.1.INI.RUNNING", "[VERSION]\r\n"));
  auto lMain = Main({"RELEASE=KV2501"});
  TLogCapture lLog;
  EXPECT_FALSE(lMain->Init());
  EXPECT_TRUE(lMain->vStarted.empty());
  EXPECT_TRUE(lLog.Has("Start Installation\tError copying new Menderby.exe to target destination."));
  ASSERT_EQ(lMain->vBoxes.size(), 2u);  // the notice, then the failure
  EXPECT_EQ(lMain->vBoxes[1].vText, "Die Datei " + vProgram + "Patcher/Menderby\r\nkonnte nicht nach " +
                                        vRoot + "Users/AllUsers/Updates/Menderby kopiert werden.");
}

}  // namespace
