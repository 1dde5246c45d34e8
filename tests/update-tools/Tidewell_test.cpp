// The update tool's start: release choice, the update list from the server,
// from a saved list or not at all, the summary, the rollback hand-over and
// the proxy login from the caller.
#include <fcntl.h>
#include <unistd.h>

#include "TidewellTestSupport.h"

using namespace tidewelltest;
using patchertest::TEntries;
using patchertest::UpdateIni;

namespace {

class TidewellStartTest : public TTidewellTree {};

// The tree has the single release KV2501, so there is nothing to choose. The server offers only
// the software in 1.1 against the installed 1.0, which gives status 1; the data and configurator
// lines have no offer, stay at 0 and show their installed version as the available one.
TEST_F(TidewellStartTest, OneReleaseIsPreselectedLockedAndListedWithTheServersOffer) {
  OfferSoftware();
  TRecordingTidewellView lView;
  TLogCapture lLog;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  EXPECT_EQ(lView.vRelease, "KV2501");
  EXPECT_TRUE(lView.vReleaseLocked);
  EXPECT_TRUE(lView.vLangLocked);
  EXPECT_EQ(lView.vState, twlSelection);
  EXPECT_EQ(lView.vReleaseMsg, rmOK);
  EXPECT_TRUE(lView.vProxyEnabled);
  EXPECT_EQ(ListRequests(), 1);
  EXPECT_EQ(lView.Statuses(),
            (QStringList{"1|TQ 55|1|1.0000|1.1000", "2|KV2501|0|1.0000|1.0000", "3|CFG1|0|1.0000|1.0000"}));
  EXPECT_EQ(lView.UpdateStartType(), ustDownload);
  EXPECT_EQ(lView.vUpdateInfo, "Es müssen 1 Updates heruntergeladen werden um Ihren TQ 55 zu aktualisieren.");
  EXPECT_TRUE(lLog.Has("Set Release\tSingle Release installed\tKV2501"));
  EXPECT_FALSE(lView.StartedFromTQ55());
}

TEST_F(TidewellStartTest, AnUnknownReleaseSwitchLeavesTheBoxWithoutSelection) {
  // A second data folder is enough to end the automatic choice of a single release.
  ASSERT_TRUE(QDir().mkpath(vData + "KV2502/DB"));
  TRecordingTidewellView lView;
  // The switch names a release that is not in the list. The view's selection was empty before and
  // stays so, hence no change event, no grid lines and no request for the list.
  auto lTidewell = Make(lView, Args({"/RELEASE:XX99"}));
  ASSERT_TRUE(vInitOK);
  EXPECT_EQ(lView.vReleaseList, (QStringList{"KV2501=KV2501", "KV2502=KV2502"}));
  EXPECT_EQ(lView.vRelease, "");
  EXPECT_EQ(lView.vReleaseMsg, rmOK);
  EXPECT_TRUE(lView.vLines.empty());
  EXPECT_EQ(ListRequests(), 0);

  // Without the switch nothing is chosen and the user is asked to choose.
  TRecordingTidewellView lOther;
  auto lSecond = Make(lOther, Args());
  // The same installation without the switch: now the message asks for a choice and the box stays
  // open.
  EXPECT_EQ(lOther.vReleaseMsg, rmNoReleaseSelected);
  EXPECT_EQ(lOther.vState, twlBeforeSelection);
  EXPECT_FALSE(lOther.vReleaseLocked);
}

TEST_F(TidewellStartTest, AStartFromDVDShowsItsMessageAndEnds) {
  // The line has the form of a Linux mount table: device, mount point, file system, options. The
  // mount point is written without a closing slash, so the last character of vRoot is cut off. The
  // iso9660 entry makes the whole test tree look like a disc.
  ASSERT_TRUE(Write(vRoot + "mounts", ("/dev/sr0 " + vRoot.chopped(1) + " iso9660 ro 0 0\n").toUtf8()));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  EXPECT_FALSE(vInitOK);
  // Asserted, since last() must not be called on an empty list.
  ASSERT_FALSE(lView.vMessages.isEmpty());
  EXPECT_TRUE(
      lView.vMessages.last().startsWith("Der TQ 55 kann bei Start von DVD nicht aktualisiert werden."));
}

TEST_F(TidewellStartTest, OfflineModeAsksNothingAndShowsTheConnectionMessage) {
  OfferSoftware();
  SetUserSetting("Catalog/OfflineMode", "1");
  TRecordingTidewellView lView;
  lView.vStartedFromTQ55 = true;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  // Counts every request, not just those for the list, so offline mode has to keep the tool from
  // contacting the server at all.
  EXPECT_EQ(vServer.RequestCount(), 0);
  EXPECT_EQ(lView.vReleaseMsg, rmNoUpdateServerConnection);
  EXPECT_EQ(lView.vUpdateInfo, "");
  // Without a list no available version is known: the last column is empty and each status is 3.
  // This gives no start type, which together with the message brings up the offline page.
  EXPECT_EQ(lView.Statuses(), (QStringList{"1|TQ 55|3|1.0000|", "2|KV2501|3|1.0000|", "3|CFG1|3|1.0000|"}));
  const TTidewellLayout lLayout =
      TidewellLayout(lView.vState, true, lView.UpdateStartType(), lView.vReleaseMsg);
  EXPECT_TRUE(lLayout.vOfflinePageActive);
  EXPECT_TRUE(lLayout.vOfflineTabVisible);
}

// The saved list in the shared storage is read for /UPDTEST only while it
// is the user's own and nobody else may write it.
TEST_F(TidewellStartTest, TheStorageListCountsOnlyWhileNobodyElseMayWriteIt) {
  OfferSoftware();
  const QString lList = vStorage + "UpdatesV3.XML";
  struct TCase {
    const char* name;
    int mode;
    bool read;
  };
  // The three rows hold the same list and differ in the mode alone. Reading by others, as in 0644,
  // does no harm; a write bit for the group or for everyone makes the tool treat the list as
  // missing.
  for (const TCase& c : {TCase{"own", 0644, true}, TCase{"group-writable", 0664, false},
                         TCase{"world-writable", 0666, false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Write(lList, ListDocument(), c.mode));
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args({"/UPDTEST"}));
    ASSERT_TRUE(vInitOK);
    // The address names the stored file even when it is refused; the refusal shows only in the
    // message and the start type.
    EXPECT_EQ(lTidewell->URLUpdatesXML(), lList);
    EXPECT_EQ(lView.vReleaseMsg, c.read ? rmOK : rmNoUpdateServerConnection);
    EXPECT_EQ(lView.UpdateStartType(), c.read ? ustDownload : ustNone);
  }
  // A refused list is not replaced by a request to the server.
  EXPECT_EQ(ListRequests(), 0);
  // A link to the list is no list either.
  ASSERT_TRUE(Write(vRoot + "elsewhere.XML", ListDocument(), 0644));
  // QFile::link does not overwrite, so the old file has to go first. The link's target has mode
  // 0644, which was accepted above, so only the link itself can cause the refusal.
  QFile::remove(lList);
  ASSERT_TRUE(QFile::link(vRoot + "elsewhere.XML", lList));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args({"/UPDTEST"}));
  EXPECT_EQ(lView.vReleaseMsg, rmNoUpdateServerConnection);
}

TEST_F(TidewellStartTest, ASavedListGivenByTheCallerIsReadAndMarksTheStartByTheMainProgram) {
  OfferSoftware();
  const QString lSaved = vUser + "Updates.XML";
  // The list must be written before Make, because the tool reads it during Init.
  ASSERT_TRUE(Write(lSaved, ListDocument(), 0600));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args({"/XML:" + lSaved, "/RELEASE:KV2501"}));
  ASSERT_TRUE(vInitOK);
  // The view starts with false here, so the value can only have come from the switches.
  EXPECT_TRUE(lView.StartedFromTQ55());
  EXPECT_EQ(lTidewell->URLUpdatesXML(), lSaved);
  EXPECT_EQ(ListRequests(), 0);
  EXPECT_EQ(lView.UpdateStartType(), ustDownload);
  const TTidewellLayout lLayout =
      TidewellLayout(lView.vState, true, lView.UpdateStartType(), lView.vReleaseMsg);
  // A start by the main program with a download waiting hides the Offline tab.
  EXPECT_FALSE(lLayout.vOfflineTabVisible);
}

TEST_F(TidewellStartTest, AHalfInstalledConfiguratorUpdateHandsAFreshMenderbyTheRollback) {
  // The ending .RUNNING marks an installation that began and did not finish. Its path is passed on
  // unchanged as /RBPath below.
  const QString lMarker = vConf + "CFG1/History/CFG1_2.0000.INI.RUNNING";
  ASSERT_TRUE(Write(lMarker, UpdateIni("CONF", "REPLACE", "CFG1", "2.0")));
  // A working copy someone left in the shared storage is not started.
  ASSERT_TRUE(Write(vStorage + "Menderby", "#!/bin/sh\ntouch planted-ran\n", 0777));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args({"/Debug"}));
  // Init returns false although nothing failed: the work now belongs to Menderby and the tool has
  // to end.
  EXPECT_FALSE(vInitOK);
  ASSERT_EQ(lView.vMessages.size(), 1);
  EXPECT_TRUE(lView.vMessages[0].startsWith("Es wurde festgestellt"));
  // The planted script must have been replaced by the program folder's copy, and with a fresh
  // mode: 0700 instead of the 0777 it was left with.
  EXPECT_EQ(testsupport::readFile(vStorage + "Menderby"), FakeMenderby(vArgsFile));
  EXPECT_EQ(testsupport::fileMode(vStorage + "Menderby"), 0700);
  // The child runs detached, so its arguments are awaited. The whole list is compared, order
  // included; /Debug is handed on as /DEBUG.
  EXPECT_EQ(WaitForLines(vArgsFile),
            (QStringList{"/StartPatcherBailiff", "/Caller:" + vProgram + "Tidewell", "/Path:" + vProgram,
                         "/Release:KV2501", "/LAISO:DE", "/ROLLBACK", "/RBPath:" + lMarker,
                         "/DeleteUpdatesAfterInstall:1", "/DEBUG"}));
}

TEST_F(TidewellStartTest, TheSummaryCountsDownloadsAndInstallations) {
  struct TCase {
    bool offer;
    bool local;
    const char* text;
  };
  // In the last row one package is downloaded but two are installed: the downloaded software
  // counts again, together with the data package already in the storage.
  const TCase kCases[] = {
      {false, false, "Ihr TQ 55 ist aktuell."},
      {true, false, "Es müssen 1 Updates heruntergeladen werden um Ihren TQ 55 zu aktualisieren."},
      {false, true, "Es müssen 1 Updates eingespielt werden um Ihren TQ 55 zu aktualisieren."},
      {true, true,
       "Es müssen 1 Updates heruntergeladen und insgesamt 2 Updates eingespielt werden um Ihren TQ 55 zu "
       "aktualisieren."},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Each row starts without offers and with an empty storage; a package left by the row before
    // would change the counts. The packages stay on the server, but the list no longer names them.
    vOffers.clear();
    QDir(vStorage).removeRecursively();
    if (c.offer) OfferSoftware();
    if (c.local)
      AddPackage(
          "Data/KV2501/", "KV2501_1.1000.ZIP",
          {{"History/KV2501_1.1000.INI", UpdateIni("DATA", "", "KV2501", "1.1")}, {"Info.txt", "neu"}});
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    EXPECT_EQ(lView.vUpdateInfo, c.text);
  }
}

TEST_F(TidewellStartTest, SubReleaseLinesFollowTheDataReleaseListedLast) {
  // An installation record with a SUBRELEASE entry is all it takes to get a further line. It has
  // type 2 like its data release and stands directly below it, before the configurator.
  ASSERT_TRUE(Write(vRelease + "History/KV2501_SUB1_1.0000.INI",
                    QByteArray("[VERSION]\r\nTYPE=DATA\r\nSUBTYPE=INSTALLATION\r\nRELEASE=KV2501\r\n"
                               "SUBRELEASE=SUB1\r\nNUMBER=1.0\r\n")));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  EXPECT_EQ(lView.Statuses(), (QStringList{"1|TQ 55|0|1.0000|1.0000", "2|KV2501|0|1.0000|1.0000",
                                           "2|KV2501 SUB1|0|1.0000|1.0000", "3|CFG1|0|1.0000|1.0000"}));
}

// ---- proxy login from the caller ---------------------------------------------------

class TidewellProxyTest : public TTidewellTree {
 protected:
  // The proxy has to run before its settings are written, because its port is known only then. The
  // same address is set for HTTP and HTTPS, as the list is fetched over HTTPS.
  void SetUp() override {
    TTidewellTree::SetUp();
    ASSERT_TRUE(vProxy.Start());
    const QString lProxy = QStringLiteral("127.0.0.1:%1").arg(vProxy.Port());
    SetUserSetting("Internet/Proxy/SET", "1");
    SetUserSetting("Internet/Proxy/HTTP", lProxy);
    SetUserSetting("Internet/Proxy/HTTPS", lProxy);
    SetUserSetting("Internet/Proxy/WithLogin", "1");
    OfferSoftware();
    int lPipe[2];
    ASSERT_EQ(::pipe(lPipe), 0);
    vPasswordFD = lPipe[0];
    vWriteFD = lPipe[1];
    // Eleven characters and the line end make 12 bytes. With the write end closed afterwards, a
    // reader gets the line and then the end of the input instead of waiting.
    ASSERT_EQ(::write(vWriteFD, "Geheim-7QX2\n", 12), 12);
    ::close(vWriteFD);
  }
  // Closes whatever vPasswordFD holds at the end, so a test may swap the descriptor if it closes
  // the pipe's end itself.
  void TearDown() override {
    ::close(vPasswordFD);
    vProxy.Stop();
    TTidewellTree::TearDown();
  }
  testsupport::TTestProxy vProxy{"proxyuser", "Geheim-7QX2"};
  int vWriteFD = -1;
};

TEST_F(TidewellProxyTest, ThePasswordFromThePipeOpensTheProxyAndGoesNowhereElse) {
  TRecordingTidewellView lView;
  TLogCapture lLog;
  // /PL carries the user's name only; the password comes through the pipe and so does not appear
  // among the arguments.
  auto lTidewell = Make(lView, Args({"/PL:proxyuser"}));
  ASSERT_TRUE(vInitOK);
  EXPECT_EQ(lView.vReleaseMsg, rmOK);
  // Shows that the list really came through the proxy and not by a direct connection.
  EXPECT_GT(vProxy.ForwardedCount(), 0);
  EXPECT_EQ(lView.UpdateStartType(), ustDownload);
  EXPECT_EQ(GetGlobalProxyData().Password, "Geheim-7QX2");
  EXPECT_TRUE(lLog.With("Geheim").isEmpty());
  EXPECT_FALSE(testsupport::readFile(vUser + "Userdata.XML").contains("Geheim"));
  // Searches every file below the root, settings, storage and home folders included, since the
  // password may stay in memory but not on disk.
  for (const QString& lFile : patchertest::FindFiles(vRoot, "*"))
    EXPECT_FALSE(testsupport::readFile(vRoot + lFile).contains("Geheim-7QX2")) << lFile.toStdString();
}

TEST_F(TidewellProxyTest, WithoutTheLoginSwitchTheInputStaysUnread) {
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  // No login dialog in a test: the proxy cannot be passed.
  EXPECT_EQ(lView.vReleaseMsg, rmNoUpdateServerConnection);
  EXPECT_EQ(vProxy.ForwardedCount(), 0);
  char lBuffer[32] = {};
  // All 12 bytes are still there, so the tool took nothing from the pipe. The read cannot hang:
  // with the write end closed, an emptied pipe would return 0.
  EXPECT_EQ(::read(vPasswordFD, lBuffer, sizeof lBuffer), 12);
}

TEST_F(TidewellProxyTest, APasswordIsReadFromAPipeOnly) {
  const QString lFile = vRoot + "password.txt";
  ASSERT_TRUE(Write(lFile, "Geheim-7QX2\n"));
  const int lFD = ::open(QFile::encodeName(lFile).constData(), O_RDONLY);
  ASSERT_GE(lFD, 0);
  ::close(vPasswordFD);
  // The pipe's end was closed just before, and TearDown now closes the file instead.
  vPasswordFD = lFD;
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args({"/PL:proxyuser"}));
  // The file holds the same line as the pipe and the switch is the same as in the first test, so
  // the kind of descriptor alone decides. Without a password nothing gets through the proxy.
  EXPECT_EQ(GetGlobalProxyData().Password, "");
  EXPECT_EQ(vProxy.ForwardedCount(), 0);
}

}  // namespace
