// The update tool's downloads against the list's digests, imports, the
// package test of the update storage and the start of Menderby.
#include <QProcess>

#include "TidewellTestSupport.h"
#include "update-tools/CheckedPackages.h"

using namespace tidewelltest;
using patchertest::UpdateIni;

namespace {

// Packages are offered through an update list, Make builds and initializes the tool, and the
// view's callbacks stand in for the user's clicks. A package goes from the list into the storage,
// is checked, is recorded in the user's CheckedPackages.lst and is then handed to a working copy
// of Menderby. That copy is a fake which writes its arguments to vArgsFile, so a start shows there
// and a refusal by the file's absence. Cases with several rows clear offers, storage or records
// between them, because these outlast one tool object.
class TidewellDownloadTest : public TTidewellTree {
 protected:
  // The whole expected command line in its exact order; optional switches follow the fixed ones.
  QStringList Golden(const QStringList& pMore = {}) const {
    return QStringList{"/StartPatcherBailiff", "/Caller:" + vProgram + "Tidewell", "/Path:" + vProgram,
                       "/Release:KV2501", "/LAISO:DE"} +
           pMore;
  }
  QStringList Recorded() const {
    TCheckedPackageList lList;
    // Loading must succeed even where a case expects nothing to be recorded.
    EXPECT_TRUE(lList.Load(vUser + "CheckedPackages.lst"));
    QStringList lNames;
    for (const TCheckedPackage& p : lList.Items()) lNames << p.vName;
    return lNames;
  }
};

TEST_F(TidewellDownloadTest, AMatchingPackageIsStoredRecordedAndInstalledUnasked) {
  OfferSoftware();
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  // Make returns the object and not the result of Init, so that is asserted through vInitOK.
  ASSERT_TRUE(vInitOK);
  ASSERT_EQ(lView.UpdateStartType(), ustDownload);
  // Runs what the start button triggers. The case makes no further call, so the installation has
  // to follow from the download itself.
  lView.vStart();
  const QString lStored = vStorage + "Program/TQ55_1.1000.ZIP";
  EXPECT_EQ(testsupport::readFile(lStored), SoftwarePackage());
  EXPECT_EQ(Recorded(), QStringList{"TQ55_1.1000.ZIP"});
  EXPECT_EQ(lView.vPresses, 1);
  EXPECT_EQ(lView.vMessages, QStringList());
  EXPECT_TRUE(lView.vClosed);
  // No setting was stored, so the 1 for deleting is the default. The patcher runs on its own,
  // hence the wait for its file.
  EXPECT_EQ(WaitForLines(vArgsFile), Golden({"/DeleteUpdatesAfterInstall:1"}));
}

TEST_F(TidewellDownloadTest, TheArgumentsCarryTheAlternateStorageTheSettingAndDebug) {
  OfferSoftware();
  const QString lAlternate = vRoot + "Alternate/";
  // The alternate folder replaces the storage for packages and also for the working copy of
  // Menderby.
  SetUserSetting("Catalog/Update/AlternateUpdatePath", lAlternate);
  // A setting of 0 is passed on as an explicit "/DeleteUpdatesAfterInstall:0"; the switch is not
  // left out.
  SetUserSetting("Catalog/Update/DeleteAfterInstallation", "0");
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args({"/DEBUG"}));
  ASSERT_TRUE(vInitOK);
  lView.vStart();
  EXPECT_TRUE(QFileInfo::exists(lAlternate + "Program/TQ55_1.1000.ZIP"));
  EXPECT_EQ(testsupport::readFile(lAlternate + "Menderby"), FakeMenderby(vArgsFile));
  EXPECT_EQ(WaitForLines(vArgsFile),
            Golden({"/AlternateUpdatesPath:" + lAlternate, "/DeleteUpdatesAfterInstall:0", "/DEBUG"}));
}

TEST_F(TidewellDownloadTest, AFailedCheckLeavesNothingAndStartsNothing) {
  struct TCase {
    const char* name;
    QByteArray bytes;
    QString digest;
    const char* message;
    // Whether the downloaded file is still in the storage afterwards. Neither row may record it.
    bool stays;
  };
  // The first digest has the right length of 64 hex digits, so it fails by comparison and not by
  // form. The second is the true digest of bytes that are no archive, so that download passes the
  // digest check and is turned down by the archive test after it.
  const TCase kCases[] = {
      {"mismatch", SoftwarePackage(), QString(64, QLatin1Char('a')),
       "Die Prüfsumme des heruntergeladenen Updates ist ungültig!", false},
      {"no archive", "kein Archiv", QString::fromLatin1(patchertest::Sha256("kein Archiv")),
       "Das heruntergeladene Update ist kein gültiges Archiv!", true},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    vOffers.clear();
    // Without this, the file kept by one row would already lie in the storage when the next one
    // starts.
    QDir(vStorage).removeRecursively();
    Offer({"software", "type=\"F\" release=\"TQ55\" version=\"1.1\"", "TQ55_1.1000.ZIP", c.bytes, c.digest});
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    lView.vStart();
    EXPECT_EQ(lView.vMessages, QStringList{c.message});
    EXPECT_EQ(QFileInfo::exists(vStorage + "Program/TQ55_1.1000.ZIP"), c.stays);
    EXPECT_EQ(Recorded(), QStringList());
    EXPECT_FALSE(lView.vClosed);
    // The working copy is made after the checks, so a failed one leaves no Menderby in the
    // storage.
    EXPECT_FALSE(QFileInfo::exists(vStorage + "Menderby"));
  }
  EXPECT_FALSE(QFileInfo::exists(vArgsFile));
}

TEST_F(TidewellDownloadTest, AnEntryWithoutDigestIsNeitherOfferedNorFetched) {
  Offer(
      {"software", "type=\"F\" release=\"TQ55\" version=\"1.1\"", "TQ55_1.1000.ZIP", SoftwarePackage(), ""});
  TRecordingTidewellView lView;
  TLogCapture lLog;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  EXPECT_EQ(lView.UpdateStartType(), ustNone);
  EXPECT_TRUE(lLog.Contains("Online Update\tNo digest, dropped"));
  // The return value is left open: this fails if the call returns true and a package was
  // requested. The call stands on the left so that it runs before the requests are counted.
  EXPECT_FALSE(lTidewell->DownloadAllUpdates() && PackageRequests() > 0);
  EXPECT_EQ(PackageRequests(), 0);
}

// The name comes from the update list's address: only a plain package name
// may become a file of the shared storage.
TEST_F(TidewellDownloadTest, NamesThatAreNoPlainPackageNamesAreRefused) {
  // Logs are left out, since each start may write them.
  const patchertest::TSnapshot lBefore = patchertest::Snapshot(vRoot, {"*.LOG"});
  // The escapes matter after decoding: "%2e%2e%2fx.zip" becomes "../x.zip" and "a%2Fx.zip" becomes
  // "a/x.zip". The others have no extension, a leading dot, a backslash, or no name at all.
  for (const QString& lURL : {Url("/updates/%2e%2e%2fx.zip"), Url("/updates/x"), Url("/updates/.x.zip"),
                             Url("/updates/..\\x.zip"), Url("/updates/a%2Fx.zip"), Url("/updates/")}) {
    SCOPED_TRACE(lURL.toStdString());
    vOffers.clear();
    Offer({"software", "type=\"F\" release=\"TQ55\" version=\"1.1\"", lURL, SoftwarePackage(), QString()});
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    EXPECT_FALSE(lTidewell->DownloadAllUpdates());
    ASSERT_EQ(lView.vMessages.size(), 1);
    EXPECT_TRUE(lView.vMessages[0].startsWith("Der Dateiname ")) << lView.vMessages[0].toStdString();
  }
  // The name is judged before the transfer, so the server sees no request for a package.
  EXPECT_EQ(PackageRequests(), 0);
  const patchertest::TSnapshot lAfter = patchertest::Snapshot(vRoot, {"*.LOG"});
  QStringList lChanged = patchertest::Differences(lBefore, lAfter);
  lChanged.removeAll("+Users/Personal/tester/Userdata.XML");
  // filter() keeps the entries containing the text, so changes elsewhere in the tree do not matter
  // here.
  EXPECT_EQ(lChanged.filter("Updates"), QStringList());
  EXPECT_EQ(lChanged.filter("outside"), QStringList());
}

TEST_F(TidewellDownloadTest, ATargetThatCannotBeDeletedStopsTheRunOnCancel) {
  OfferSoftware();
  // A folder of the package's name cannot be deleted as a file.
  ASSERT_TRUE(Write(vStorage + "Program/TQ55_1.1000.ZIP/inside", "x"));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  EXPECT_FALSE(lTidewell->DownloadAllUpdates());
  ASSERT_EQ(lView.vMessages.size(), 1);
  EXPECT_TRUE(lView.vMessages[0].contains("existiert bereits und konnte nicht gelöscht werden."));
  // Clearing the target comes before fetching, so nothing is downloaded that could not be stored.
  EXPECT_EQ(PackageRequests(), 0);
}

TEST_F(TidewellDownloadTest, TheAlternativeEngineDownloadsFirstWhenChosen) {
  for (const char* lChoice : {"0", "1"}) {
    SCOPED_TRACE(lChoice);
    QDir(vStorage).removeRecursively();
    vOffers.clear();
    OfferSoftware();
    SetUserSetting("Tidewell/AltDownload", lChoice);
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    // Capturing begins after Init, so the lines found belong to the download.
    TLogCapture lLog;
    EXPECT_TRUE(lTidewell->DownloadAllUpdates());
    const QStringList lTypes = lLog.With("Internet transfer to file\tType ");
    ASSERT_FALSE(lTypes.isEmpty());
    // Just the first transfer is compared; which engine may follow it is left open.
    EXPECT_EQ(lTypes.first(),
              QStringLiteral("Internet transfer to file\tType ") + (lChoice[0] == '1' ? "1" : "0"));
  }
}

TEST_F(TidewellDownloadTest, ARefusedSizeShowsTheDiskMessage) {
  OfferSoftware();
  TRecordingTidewellView lView;
  // Built by hand because the free space function has to be set between SetUpTidewell and Init,
  // while Make returns with Init already done.
  auto lTidewell = std::make_unique<tTidewell>(&lView, Args());
  SetUpTidewell(*lTidewell);
  // Ten bytes are too few for any ZIP, whose closing record alone takes 22.
  lTidewell->SetFreeSpaceFunc([](const QString&) { return qint64(10); });
  ASSERT_TRUE(lTidewell->Init());
  EXPECT_FALSE(lTidewell->DownloadAllUpdates());
  ASSERT_EQ(lView.vMessages.size(), 1);
  EXPECT_TRUE(lView.vMessages[0].startsWith("Nicht genug Festplattenplatz auf "));
  EXPECT_FALSE(QFileInfo::exists(vStorage + "Program/TQ55_1.1000.ZIP"));
}

// ---- the package test of the storage ------------------------------------------------

// Anything put into the shared storage counts only when this user checked
// it or the update list names it with its digest.
TEST_F(TidewellDownloadTest, UncheckedPackagesInTheStorageCountOnlyByTheListsDigest) {
  const QByteArray lPackage = SoftwarePackage();
  ASSERT_TRUE(Write(vStorage + "Program/TQ55_1.1000.ZIP", lPackage));
  struct TCase {
    const char* name;
    QString digest;  // null: not in the list
    bool kept;
  };
  // The listed digest is in capitals, so the comparison must not depend on case.
  for (const TCase& c : {TCase{"listed", QString::fromLatin1(patchertest::Sha256(lPackage)).toUpper(), true},
                         TCase{"not listed", QString(), false}}) {
    SCOPED_TRACE(c.name);
    // A record left by the previous row would vouch for the package and hide what the list
    // decides.
    QFile::remove(vUser + "CheckedPackages.lst");
    vOffers.clear();
    // Written again for each row, so that the outcome of one does not set the start of the next.
    ASSERT_TRUE(Write(vStorage + "Program/TQ55_1.1000.ZIP", lPackage));
    // Null means that the list has no entry. An empty digest would be something else: an entry
    // without one.
    if (!c.digest.isNull())
      Offer(
          {"software", "type=\"F\" release=\"TQ55\" version=\"1.1\"", "TQ55_1.1000.ZIP", lPackage, c.digest});
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    // No button is pressed: the storage is already checked during Init, and a package that nothing
    // vouches for is deleted there.
    EXPECT_EQ(QFileInfo::exists(vStorage + "Program/TQ55_1.1000.ZIP"), c.kept);
    // A package accepted by the list's digest is recorded as well.
    EXPECT_EQ(Recorded(), c.kept ? QStringList{"TQ55_1.1000.ZIP"} : QStringList());
    EXPECT_EQ(
        lView.vMessages,
        c.kept ? QStringList() : QStringList{"Die Prüfsumme des heruntergeladenen Updates ist ungültig!"});
  }
}

// ---- import -------------------------------------------------------------------------

TEST_F(TidewellDownloadTest, ImportsAreReportedOneByOneAndAGoodOneIsCopiedAndRecorded) {
  const QString lGood = vRoot + "medium/TQ55_1.1000.ZIP";
  ASSERT_TRUE(Write(lGood, SoftwarePackage()));
  // The bytes begin like a ZIP entry but have no directory at the end, so a look at the signature
  // alone would not find the damage.
  ASSERT_TRUE(Write(vRoot + "medium/broken.zip", "PK\x03\x04 kaputt"));
  // A readable archive without an INI under History, so it is sound but no update.
  ASSERT_TRUE(patchertest::MakePackage(vRoot + "medium/nohistory.zip", {{"Lumora", "x"}}));
  // The contents are good; the space in the name is what is refused.
  ASSERT_TRUE(Write(vRoot + "medium/bad name.zip", SoftwarePackage()));
  struct TCase {
    QString file;
    const char* message;
  };
  // The order counts: the first lGood is copied into the storage, and the second then finds it
  // there. A null message stands for success.
  const TCase kCases[] = {
      {vRoot + "medium/missing.zip", "Das zu importierende Archiv konnte nicht gefunden werden."},
      {vRoot + "medium/broken.zip", "Das zu importierende Archiv ist defekt."},
      {vRoot + "medium/nohistory.zip", "Das zu importierende Archiv ist keine TQ 55 Aktualisierung."},
      {vRoot + "medium/bad name.zip", "Der Dateiname bad name.zip ist für ein Update nicht zulässig."},
      {lGood, nullptr},
      {lGood, "Die Updatedatei TQ55_1.1000.ZIP existiert schon in\r\n"},
  };
  // One tool serves the whole table, so refused imports also have to leave it able to take the
  // good one.
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.file.toStdString());
    lView.vMessages.clear();
    lView.vImport(c.file);
    if (c.message) {
      ASSERT_EQ(lView.vMessages.size(), 1);
      // Compared by its beginning, as the message about an existing file goes on after the line
      // break.
      EXPECT_TRUE(lView.vMessages[0].startsWith(QString::fromUtf8(c.message)))
          << lView.vMessages[0].toStdString();
    } else {
      EXPECT_EQ(lView.vMessages, QStringList());
      EXPECT_EQ(testsupport::readFile(vStorage + "Program/TQ55_1.1000.ZIP"), SoftwarePackage());
      EXPECT_EQ(Recorded(), QStringList{"TQ55_1.1000.ZIP"});
      // The lists were rebuilt: the import waits for installation.
      EXPECT_EQ(lView.UpdateStartType(), ustInstallation);
    }
  }
}

// ---- patcher start ------------------------------------------------------------------

class TidewellInstallStartTest : public TidewellDownloadTest {
 protected:
  // A child holding a shared lock on the file, as a running program holds
  // its own, until it is killed: the process that is killed holds the lock.
  std::unique_ptr<QProcess> Hold(const QString& pFile) {
    auto lChild = std::make_unique<QProcess>();
    // The file arrives as $0 and is opened as descriptor 9, on which flock takes the shared lock.
    // The last exec turns the shell into sleep; as a child of the shell, sleep would keep the
    // descriptor, and with it the lock, after the shell was killed.
    lChild->start("sh", {"-c", "exec 9<\"$0\" && flock -s 9 && exec sleep 30", pFile});
    EXPECT_TRUE(lChild->waitForStarted());
    // A started shell does not yet hold the lock, so the file is probed every 20 ms for up to 5
    // seconds. After that the child is returned regardless, and the caller's own checks have to
    // fail.
    TFileLock lProbe(pFile);
    QElapsedTimer lTimer;
    lTimer.start();
    while (!lProbe.HasForeignLock() && lTimer.elapsed() < 5000) QThread::msleep(20);
    return lChild;
  }
};

TEST_F(TidewellInstallStartTest, AHeldProgramOrLibraryStopsTheStart) {
  struct TCase {
    const char* file;
    bool network;
    const char* message;
  };
  // The file held selects the subject of the message, and the kind of mount selects between the
  // local and the network wording.
  const TCase kCases[] = {
      {"Lumora", false, "Bitte beenden Sie den TQ 55 bevor Sie fortfahren."},
      {"Lumora", true, "Der TQ 55 wird noch von mindestens einem Benutzer verwendet."},
      {"DLL/libLumlink.so", false, "Die TQ 55 Zugriffs-DLL wird noch verwendet."},
      {"DLL/libLumlink.so", true,
       "Die TQ 55 Zugriffs-DLL wird noch von mindestens einem Benutzer verwendet."},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + (c.network ? " network" : " local"));
    // Both tables have source, mount point and type in their first three fields. The nfs line is
    // mounted at vRoot without its trailing separator, which puts the program folder on the
    // network.
    ASSERT_TRUE(Write(vRoot + "mounts", c.network
                                            ? ("srv:/export " + vRoot.chopped(1) + " nfs rw 0 0\n").toUtf8()
                                            : QByteArray("/dev/sda1 / ext4 rw 0 0\n")));
    TRecordingTidewellView lView;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    // Taken after Init, so it is StartInstallation that meets the lock.
    auto lChild = Hold(vProgram + c.file);
    lTidewell->StartInstallation();
    lChild->kill();
    // The lock is gone once the process has ended; the next row must not find this one's.
    lChild->waitForFinished();
    EXPECT_EQ(lView.vMessages, QStringList{c.message});
    EXPECT_FALSE(lView.vClosed);
    // The fresh working copy stays for the next try.
    EXPECT_EQ(testsupport::readFile(vStorage + "Menderby"), FakeMenderby(vArgsFile));
  }
  // A patcher started by mistake would need a moment to write its file; looking at once could miss
  // it.
  QThread::msleep(200);
  EXPECT_FALSE(QFileInfo::exists(vArgsFile));
}

TEST_F(TidewellInstallStartTest, AMissingPatcherIsReported) {
  // This is the source from which the working copy in the storage is made.
  ASSERT_TRUE(QFile::remove(vProgram + "Patcher/Menderby"));
  TRecordingTidewellView lView;
  auto lTidewell = Make(lView, Args());
  ASSERT_TRUE(vInitOK);
  lTidewell->StartInstallation();
  EXPECT_EQ(lView.vMessages,
            QStringList{"Die Datei " + vProgram + "Patcher/Menderby konnte nicht gefunden werden."});
  EXPECT_FALSE(lView.vClosed);
}

TEST_F(TidewellInstallStartTest, TheEndButtonOffersWaitingPackages) {
  // Placed in the storage before the tool is built, so its Init finds a package waiting.
  AddPackage("Data/KV2501/", "KV2501_1.1000.ZIP",
             {{"History/KV2501_1.1000.INI", UpdateIni("DATA", "", "KV2501", "1.1")}, {"Info.txt", "neu"}});
  // No comes first: once the yes round has made the working copy, its absence could no longer be
  // checked.
  for (const bool lYes : {false, true}) {
    TRecordingTidewellView lView;
    lView.vAnswerYes = lYes;
    auto lTidewell = Make(lView, Args());
    ASSERT_TRUE(vInitOK);
    lView.vCloseSoftware();
    EXPECT_EQ(lView.vMessages, QStringList{"Möchten Sie jetzt lokal vorhandene Updates installieren?"});
    // The window closes after either answer; yes merely starts the patcher as well.
    EXPECT_TRUE(lView.vClosed);
    EXPECT_EQ(QFileInfo::exists(vStorage + "Menderby"), lYes);
  }
  EXPECT_EQ(WaitForLines(vArgsFile), Golden({"/DeleteUpdatesAfterInstall:1"}));
}

}  // namespace
