// The update server's list: its entries and sections, which entries the
// list keeps, fetching it (https only, once per address), reading it from
// a file and saving it whole for the update tool; and the list of one
// installation, filtered by what is installed.
#include "shell/OnlineUpdateController.h"

#include <QFile>
#include <atomic>

#include "TransferTestSupport.h"
#include "UpdateTestSupport.h"
#include "shell/LMROnlineUpdateController.h"

using namespace updatetest;
using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TTestCertificate;
using testsupport::TTestHttpServer;
using transfertest::Q;

namespace {

// Puts the sections into the root element as they are, without escaping, so callers pass ready
// XML.
QByteArray Document(const QByteArray& pSections) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates>" + pSections + "</updates>\n";
}

class OnlineUpdateListTest : public transfertest::TTransferTest {
 protected:
  // The list built from the document with the filter as set up.
  QStringList Build(const QByteArray& pDocument, bool* pResult = nullptr) {
    // Each call overwrites the same file and uses the same controller, so a list built earlier
    // must be replaced, not extended. A failed load skips the build and counts as not built; the
    // keys are returned in either case.
    const QString lFile = vDir.filePath(QStringLiteral("UpdatesV3.XML"));
    EXPECT_TRUE(testsupport::writeFile(lFile, pDocument));
    const bool lLoaded = vController.LoadOnlineUpdateInfo(lFile);
    const bool lBuilt = lLoaded && vController.BuildOnlineUpdatesList();
    if (pResult) *pResult = lBuilt;
    return Keys(vController.Updates());
  }

  tOnlineUpdateController vController;
  TLogCapture vLog;
};

// A key is made of section and kind, the release in capitals with its subrelease, and the version
// with its decimals filled up to four digits: KV2501 with "preise" and 1.06 gives
// DCKV2501PREISE_01.0600. The list runs software, data, configurator whatever the order in the
// document, and keeps the document's order within a section.
TEST_F(OnlineUpdateListTest, EntriesOfEachSection) {
  struct Case {
    const char* vWhat;
    QByteArray vSections;
    QStringList vKeys;
  };
  // Two rules are easy to miss. An entry needs both a release and a version, while an unknown type
  // such as "X" is listed like a full update. And a full update displaces deltas to the same
  // version whether it comes before or after them, while deltas alone stay side by side. A type
  // "F" entry with a base version is such a delta although its key still begins with DC.
  const Case kCases[] = {
      {"only data; no software section is no error",
       "<data><entry type=\"F\" release=\"kv2501\" catalogversion=\"1.2\" "
       "digest=\"d1\"><path>u1</path></entry>"
       "<entry type=\"F\" release=\"KV2501\" subrelease=\"preise\" catalogversion=\"1.06\"><path>u2</path>"
       "</entry></data>",
       {"DCKV2501_01.2000", "DCKV2501PREISE_01.0600"}},
      {"every section and kind",
       "<configurator><entry type=\"R\" release=\"Vexel\" version=\"2.1\"/></configurator>"
       "<software><entry type=\"f\" release=\"TQ55\" version=\"3.2012\"/></software>"
       "<data><entry type=\"d\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.2\"/>"
       "<entry type=\"X\" release=\"KV2501\" catalogversion=\"1.4\"/></data>",
       {"SCTQ55_03.2012", "DDKV2501_01.3000", "DCKV2501_01.4000", "CRVEXEL_02.1000"}},
      {"entries that make no sense are dropped; other elements ignored",
       "<data><entry type=\"F\" release=\"KV2501\"/><entry type=\"F\" catalogversion=\"1.2\"/>"
       "<note>frei</note><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.5\"/></data>",
       {"DCKV2501_01.5000"}},
      {"full first, then a delta to the same version",
       "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\"/>"
       "<entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.2\"/></data>",
       {"DCKV2501_01.3000"}},
      {"deltas first, then the full update",
       "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.2\"/>"
       "<entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.1\"/>"
       "<entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\"/></data>",
       {"DCKV2501_01.3000"}},
      {"two deltas to the same version stay",
       "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.2\"/>"
       "<entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\" baseversion=\"1.1\"/></data>",
       {"DCKV2501_01.3000", "DCKV2501_01.3000"}},
  };
  for (const Case& c : kCases) {
    // Set to false for each row, so a result left over from the row before cannot pass.
    bool lBuilt = false;
    EXPECT_EQ(Build(Document(c.vSections), &lBuilt), c.vKeys) << c.vWhat;
    EXPECT_TRUE(lBuilt) << c.vWhat;
  }
  // The last list: both deltas with their base versions.
  ASSERT_EQ(vController.Updates().Count(), 2);
  // Versions are held as whole numbers, times 10000: 1.2 is 12000 and 1.1 is 11000, together
  // 23000. The sum leaves the order of the two open. It depends on the table's last row, so a row
  // added after it breaks this check.
  EXPECT_EQ(vController.Updates()[0]->UpdateBaseVersion() + vController.Updates()[1]->UpdateBaseVersion(),
            23000);
}

TEST_F(OnlineUpdateListTest, AnEntryCarriesItsAddressDigestAndLogLines) {
  vLog.Clear();
  // The second entry has the same key but neither path nor digest. Both are deltas and stay, and
  // the checks that follow read the first one. The subrelease is turned into capitals, the digest
  // is kept as written.
  const QStringList lKeys = Build(Document(
      "<data><entry type=\"D\" release=\"KV2501\" subrelease=\"Bilder\" catalogversion=\"1.25\" "
      "baseversion=\"1.2\" digest=\"9F86D081884C7D65\"><path>https://updates.example/KV2501/b125.zip</path>"
      "</entry><entry type=\"D\" release=\"KV2501\" subrelease=\"Bilder\" catalogversion=\"1.25\" "
      "baseversion=\"1.2\"/></data>"));
  ASSERT_EQ(lKeys, (QStringList{"DDKV2501BILDER_01.2500", "DDKV2501BILDER_01.2500"}));
  const tOnlineUpdateInfo* lEntry = vController.Updates()[0];
  EXPECT_EQ(lEntry->UpdateStatus(), usOnline);
  EXPECT_EQ(lEntry->UpdateSubRelease(), QStringLiteral("BILDER"));
  EXPECT_EQ(lEntry->UpdateBaseVersion(), 12000);
  EXPECT_EQ(lEntry->Checksum(), QStringLiteral("9F86D081884C7D65"));
  EXPECT_EQ(lEntry->URL(), QStringLiteral("https://updates.example/KV2501/b125.zip"));
  // Both entries write such lines; the first three belong to the first entry.
  EXPECT_EQ(vLog.With("Load Data").mid(0, 3),
            (QStringList{"Online Update\tLoad Data\tStart",
                         "Online Update\tLoad Data\tData\tD\tKV2501\tVersion: 1.2500\tBaseversion: 1.2000",
                         "Online Update\tLoad Data\tDone"}));
  EXPECT_TRUE(vLog.Has("Load Online Update List\tKey: DDKV2501BILDER_01.2500\tAdded"));
  EXPECT_TRUE(vLog.Has("Load Online Update List\tDone"));
}

TEST_F(OnlineUpdateListTest, TheFilterDropsWhatIsNotNewer) {
  // The border itself is not newer: 1.2 is 12000 and is dropped, 1.3 is 13000 and stays. Once the
  // filter has an entry, a release it does not name is dropped whatever its version, as KV2502
  // shows; with an empty filter, as in the tests before, entries pass.
  vController.Updates().Filter().Add(utData, QStringLiteral("KV2501"), vbtLowBorder, 12000, QString());
  vLog.Clear();
  EXPECT_EQ(Build(Document("<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.2\"/>"
                           "<entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\"/>"
                           "<entry type=\"F\" release=\"KV2502\" catalogversion=\"9.0\"/></data>")),
            QStringList{"DCKV2501_01.3000"});
  EXPECT_TRUE(vLog.Has("Load Online Update List\tKey: DCKV2501_01.2000\tno Filter match -> do not use"));
  EXPECT_TRUE(vLog.Has("Load Online Update List\tKey: DCKV2502_09.0000\tno Filter match -> do not use"));
}

TEST_F(OnlineUpdateListTest, ADocumentWithAnotherRootIsRefused) {
  // Three ways to fail: well-formed XML with the wrong root, elements left open, and an empty
  // file.
  for (const QByteArray& lBytes : {QByteArray("<?xml version=\"1.0\"?><update><data/></update>"),
                                   QByteArray("<updates><data>"), QByteArray()}) {
    // Starts as true so that only a result written by Build can make the check below pass.
    bool lBuilt = true;
    EXPECT_TRUE(Build(lBytes, &lBuilt).isEmpty());
    EXPECT_FALSE(lBuilt);
    // After a refused document there is nothing to save, and the target must not be created
    // either.
    EXPECT_FALSE(vController.SaveOnlineUpdateInfo(vDir.filePath(QStringLiteral("Kopie.XML"))));
  }
  EXPECT_FALSE(QFile::exists(vDir.filePath(QStringLiteral("Kopie.XML"))));
  EXPECT_FALSE(vController.LoadOnlineUpdateInfo(vDir.filePath(QStringLiteral("fehlt.XML"))));
}

TEST_F(OnlineUpdateListTest, TheSavedListIsTheDocumentWholeAndReplacesAnOlderOne) {
  // The extra attribute and the signature element play no part in the list. They are here to show
  // that saving writes the loaded document and not one rebuilt from the entries.
  const QByteArray lDocument = Document(
      "<software><entry type=\"F\" release=\"TQ55\" version=\"3.3\" digest=\"ab\" extra=\"für Tidewell\">"
      "<path>https://updates.example/tq55.zip</path><signature>s1</signature></entry></software>");
  Build(lDocument);
  const QString lTarget = vDir.filePath(QStringLiteral("Updates/UpdatesV3.XML"));
  ASSERT_TRUE(testsupport::writeFile(lTarget, "alt"));
  // A read-only file normally cannot be opened for writing, so the save has to put a new file in
  // its place.
  ASSERT_TRUE(QFile::setPermissions(lTarget, QFileDevice::ReadOwner));
  ASSERT_TRUE(vController.SaveOnlineUpdateInfo(lTarget));
  const QByteArray lSaved = testsupport::readFile(lTarget);
  EXPECT_TRUE(lSaved.contains("extra=\"für Tidewell\"")) << lSaved.toStdString();
  // The document had no line breaks between its elements, so the saved one is indented anew: the
  // content is kept, not the exact bytes.
  EXPECT_TRUE(lSaved.contains("\n    <entry")) << lSaved.toStdString();
  EXPECT_TRUE(lSaved.contains("<signature>s1</signature>"));
  // Read again, it gives the same list.
  tOnlineUpdateController lAgain;
  ASSERT_TRUE(lAgain.LoadOnlineUpdateInfo(lTarget));
  ASSERT_TRUE(lAgain.BuildOnlineUpdatesList());
  EXPECT_EQ(Keys(lAgain.Updates()), Keys(vController.Updates()));
  EXPECT_EQ(lAgain.Updates()[0]->URL(), QStringLiteral("https://updates.example/tq55.zip"));
  // Nothing else may remain in the folder, such as a temporary file used while replacing.
  EXPECT_EQ(QDir(vDir.filePath(QStringLiteral("Updates"))).entryList(QDir::Files),
            QStringList{"UpdatesV3.XML"});
}

// ---------------------------------------------------------------- fetching

class OnlineUpdateDownloadTest : public OnlineUpdateListTest {
 protected:
  // The server shows a certificate made for this test, so it has to be accepted before the first
  // https fetch.
  void SetUp() override {
    OnlineUpdateListTest::SetUp();
    Trust(vCertificate);
    ASSERT_TRUE(vServer.Start());
  }

  QString Url(const char* pPath) const { return Q(vServer.Url(pPath)); }

  // The server's handler reads this counter and the server takes the certificate's address, so
  // both are declared before it: members are built in this order and destroyed in reverse.
  std::atomic<int> vFailures{0};
  TTestCertificate vCertificate = TTestCertificate::Make("IP:127.0.0.1");
  TTestHttpServer vServer{
      [this](const THttpRequest& pRequest) {
        // Each request uses up one failure, so a value of n makes the next n requests fail and
        // later ones succeed.
        if (vFailures > 0) {
          --vFailures;
          return THttpReply::Text(503, "Service Unavailable", "später");
        }
        // This answer succeeds as a transfer and fails only as a document, because its root is not
        // <updates>.
        if (pRequest.vTarget.rfind("/kaputt", 0) == 0)
          return THttpReply::Text(200, "OK", "<html>Wartung</html>");
        return THttpReply::Text(
            200, "OK",
            Document("<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.3\"/></data>")
                .toStdString());
      },
      &vCertificate};
};

// The request count tells a real fetch from a document still held, so the numbers build on each
// other through the whole test.
TEST_F(OnlineUpdateDownloadTest, TheSameAddressIsFetchedOnceAndAgainAfterAFailure) {
  const QString lList = Url("/updates/UpdatesV3.XML?release=KV2501&lang=DE");
  ASSERT_TRUE(vController.DownloadOnlineUpdateInfo(lList));
  EXPECT_TRUE(vController.ConnectionOK());
  EXPECT_EQ(vController.Downloader().ReceiveTimeout(), 5000);
  ASSERT_TRUE(vController.DownloadOnlineUpdateInfo(lList));
  // Two successful calls but one request: the second was answered from the document held.
  EXPECT_EQ(vServer.RequestCount(), 1);
  EXPECT_EQ(vServer.Requests()[0].vTarget, "/updates/UpdatesV3.XML?release=KV2501&lang=DE");
  ASSERT_TRUE(vController.BuildOnlineUpdatesList());
  EXPECT_EQ(Keys(vController.Updates()), QStringList{"DCKV2501_01.3000"});

  // A failed fetch of another address forgets the document held.
  EXPECT_FALSE(vController.DownloadOnlineUpdateInfo(Url("/kaputt")));
  EXPECT_FALSE(vController.ConnectionOK());
  EXPECT_FALSE(vController.BuildOnlineUpdatesList());
  // The list was fetched before, yet it has to be requested again, which is the third request.
  ASSERT_TRUE(vController.DownloadOnlineUpdateInfo(lList));
  EXPECT_EQ(vServer.RequestCount(), 3);

  // Every attempt of the transfer failing: asked for again next time.
  vController.Reset();
  // Three is the number of attempts one call makes, so all of them fail and the count goes from 3
  // to 6. With a fourth attempt the call would succeed. The next call finds the counter at zero
  // and needs one request, the seventh.
  vFailures = 3;
  EXPECT_FALSE(vController.DownloadOnlineUpdateInfo(lList));
  EXPECT_FALSE(vController.ConnectionOK());
  EXPECT_EQ(vServer.RequestCount(), 6);
  EXPECT_TRUE(vController.DownloadOnlineUpdateInfo(lList));
  EXPECT_EQ(vServer.RequestCount(), 7);
}

TEST_F(OnlineUpdateDownloadTest, OnlyHttpsIsFetchedAndOtherAddressesAreFiles) {
  // The port is that of the running server, so a count of zero shows the address was refused
  // before any connection was made.
  const QString lPlain = QStringLiteral("http://127.0.0.1:%1/updates/UpdatesV3.XML").arg(vServer.Port());
  EXPECT_FALSE(vController.DownloadOnlineUpdateInfo(lPlain));
  EXPECT_TRUE(vLog.Has("Online Update\tRefused, not https\t" + lPlain));
  // A file name that names no file is no address either.
  const QString lMissing = vDir.filePath(QStringLiteral("Updates/UpdatesV3.XML"));
  EXPECT_FALSE(vController.DownloadOnlineUpdateInfo(lMissing));
  EXPECT_EQ(vServer.RequestCount(), 0);

  ASSERT_TRUE(testsupport::writeFile(
      lMissing, Document("<software><entry type=\"F\" release=\"TQ55\" version=\"3.3\"/></software>")));
  // The same name failed just before, so a failure must not be remembered. Reading a file also
  // sets ConnectionOK, without a request.
  ASSERT_TRUE(vController.DownloadOnlineUpdateInfo(lMissing));
  EXPECT_TRUE(vController.ConnectionOK());
  ASSERT_TRUE(vController.BuildOnlineUpdatesList());
  EXPECT_EQ(Keys(vController.Updates()), QStringList{"SCTQ55_03.3000"});
  EXPECT_EQ(vServer.RequestCount(), 0);
}

// ---------------------------------------------------------------- one installation

class LMROnlineUpdateControllerTest : public TUpdateTree {
 protected:
  void SetUp() override {
    TUpdateTree::SetUp();
    transfertest::ResetTransferState();
    // The three installed versions come from different places: the software from a history file,
    // the data and the configurator each from a Version.info. They become the borders the online
    // list is measured against.
    ASSERT_TRUE(Write(vProgram + "History/TQ55_3.2.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "3.2")));
    ASSERT_TRUE(Write(vRelease + "Version.info", "1.100"));
    ASSERT_TRUE(Write(vConf + "Vexel/Version.info", "2.000"));
  }
  void TearDown() override { transfertest::ResetTransferState(); }

  tLMROnlineUpdateController vController{"TQ55"};
};

// Software 3.2 and data 1.1 equal what is installed (1.100 is the same version as 1.1) and are
// dropped, while 3.3, 1.2 and 2.5 are newer and stay. KV2409 is not installed, so even its 5.0 is
// not offered.
TEST_F(LMROnlineUpdateControllerTest, OnlyUpdatesNewerThanTheInstalledOnesAreOffered) {
  const QString lList = vStorage + "UpdatesV3.XML";
  ASSERT_TRUE(Write(
      lList, Document("<software><entry type=\"F\" release=\"TQ55\" version=\"3.2\"/>"
                      "<entry type=\"F\" release=\"TQ55\" version=\"3.3\"/></software>"
                      "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.1\"/>"
                      "<entry type=\"D\" release=\"KV2501\" catalogversion=\"1.2\" baseversion=\"1.1\"/>"
                      "<entry type=\"F\" release=\"KV2409\" catalogversion=\"5.0\"/></data>"
                      "<configurator><entry type=\"R\" release=\"VEXEL\" version=\"2.5\"/>"
                      "</configurator>")));
  // Has to come before the online list, because the filter is made from the installed updates.
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // Capturing starts only now, so the first line shows that the filter is built before the list is
  // read.
  TLogCapture lLog;
  ASSERT_TRUE(vController.BuildOnlineUpdatesList(lList));
  EXPECT_EQ(Keys(vController.OnlineUpdates()),
            (QStringList{"SCTQ55_03.3000", "DDKV2501_01.2000", "CRVEXEL_02.5000"}));
  EXPECT_EQ(lLog.Lines().first(), QStringLiteral("Build Filter for online Updates\tStart"));
  EXPECT_TRUE(lLog.Has("Build Filter for online Updates\tEnd"));

  // Clear empties every list; Reset the online part, so the list is read again.
  vController.Reset();
  EXPECT_EQ(vController.OnlineUpdates().Count(), 0);
  EXPECT_GT(vController.InstalledUpdates().Count(), 0);
  vController.Clear();
  EXPECT_EQ(vController.InstalledUpdates().Count(), 0);
  // The filter has to go as well, or borders of the old installation would still decide what a
  // later list keeps.
  EXPECT_EQ(vController.OUC().Updates().Filter().Count(), 0);

  // Without the list nothing is built.
  EXPECT_FALSE(vController.BuildOnlineUpdatesList(vStorage + "fehlt.XML"));
}

}  // namespace
