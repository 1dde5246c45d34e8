// The update check without its boxes: what the user is told or asked, when
// the program ends for the update tool, whether the catalogue release is
// current, and the run over an installation tree with a saved list.
#include "shell/UpdateCheck.h"

#include <QFileInfo>

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// vKey is the expected text key, with "" for a decision that shows nothing.
struct TDecisionCase {
  const char* vName;
  TUpdateCheckFacts vFacts;
  TUpdateCheckStep vStep;
  const char* vKey;
};

class UpdateCheckDecisionTest : public ::testing::TestWithParam<TDecisionCase> {};

TEST_P(UpdateCheckDecisionTest, TellsOrAsksAsTheFactsSay) {
  const TDecisionCase& c = GetParam();
  const TUpdateCheckDecision lDecision = DecideUpdateCheck(c.vFacts);
  EXPECT_EQ(lDecision.vStep, c.vStep);
  EXPECT_EQ(lDecision.vTextKey, QString::fromLatin1(c.vKey));
  // A default text comes with a text key and is absent without one, so a step that shows something
  // has wording to fall back on.
  EXPECT_EQ(lDecision.vDefault.isEmpty(), lDecision.vTextKey.isEmpty());
}

using enum TUpdateCheckStep;
// Facts: built, fetched, downloads, installs, DVD, network, silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckDecisionTest,
    ::testing::Values(
        TDecisionCase{"NothingDue", {true, true, 0, 0, false, false, false}, ucInform, "IDONLUPD_NoUpdates"},
        TDecisionCase{"NothingDueSilent", {true, true, 0, 0, false, false, true}, ucNothing, ""},
        TDecisionCase{
            "DVDOnlyInforms", {true, true, 1, 1, true, false, true}, ucInform, "IDONLUPD_UpdatesOKButDVD"},
        TDecisionCase{"NetworkOnlyInforms",
                      {true, true, 0, 1, false, true, true},
                      ucInform,
                      "IDONLUPD_UpdatesOKButNetwork"},
        TDecisionCase{
            "InstallOnly", {true, true, 0, 2, false, false, true}, ucAskInstall, "IDONLUPD_UpdatesInstYesNo"},
        TDecisionCase{
            "Download", {true, true, 1, 2, false, false, true}, ucAskDownload, "IDONLUPD_UpdatesOKYesNo"},
        TDecisionCase{"NoConnection",
                      {false, false, 0, 0, false, false, false},
                      ucInform,
                      "IDONLUPD_UpdatesNoConnection"},
        TDecisionCase{"NoConnectionSilent", {false, false, 0, 0, false, false, true}, ucNothing, ""},
        // The list came but a later build failed: no talk of a connection.
        TDecisionCase{"FetchedButNotBuilt", {false, true, 0, 0, false, false, false}, ucNothing, ""}),
    [](const ::testing::TestParamInfo<TDecisionCase>& pInfo) { return std::string(pInfo.param.vName); });

// The rows amount to this: the program ends if its updates end it anyway, or if the user said yes,
// the tool started and no downloads are due. With yes, started and 2 downloads it goes on.
TEST(UpdateCheckEndsProgram, OnlyAStartedInstallationEndsTheProgram) {
  struct {
    bool vYes, vStarted;
    int vDownloads;
    bool vEnds, vExpected;
  } const kCases[] = {
      {true, true, 0, false, true},     // installs only: the program ends
      {true, true, 2, false, false},    // downloads first: the program goes on
      {true, false, 0, false, false},   // the tool did not start
      {false, false, 0, false, false},  // No
      {false, false, 0, true, true},    // a program whose updates always end it
  };
  for (const auto& c : kCases)
    EXPECT_EQ(UpdateCheckEndsProgram(c.vYes, c.vStarted, c.vDownloads, c.vEnds), c.vExpected)
        << c.vYes << c.vStarted << c.vDownloads << c.vEnds;
}

TEST(CatalogReleaseIsCurrent, ADataUpdateOfTheReleaseInEitherListMakesItOld) {
  // Holds the entries themselves; lInstalls is given plain pointers into it. Being declared first,
  // it is destroyed last, so those pointers stay valid for as long as the other lists exist.
  tLocalUpdateList lOwned(true);
  lOwned.Add(
      std::make_unique<tUpdateZIPInfo>("s.zip", tUpdateInfo(utSoftware, 12000, QString(), "KV2501", udCopy)));
  lOwned.Add(
      std::make_unique<tUpdateZIPInfo>("d.zip", tUpdateInfo(utData, 12000, QString(), "KV2501", udCopy)));
  tOnlineUpdateList lDownloads(false);
  tLocalUpdateList lInstalls(false);
  EXPECT_TRUE(IsCatalogReleaseCurrent(&lDownloads, &lInstalls, "KV2501"));
  lInstalls.Add(lOwned[0]);  // software of the same release name
  EXPECT_TRUE(IsCatalogReleaseCurrent(&lDownloads, &lInstalls, "KV2501"));
  // Now a data entry for KV2501 is due, which makes that release old. Asking for KV2601 with the
  // same lists still gives "current", since the release name has to match.
  lInstalls.Add(lOwned[1]);
  EXPECT_FALSE(IsCatalogReleaseCurrent(&lDownloads, &lInstalls, "KV2501"));
  EXPECT_TRUE(IsCatalogReleaseCurrent(&lDownloads, &lInstalls, "KV2601"));
  // A list that was not built counts as current whatever the other holds.
  EXPECT_TRUE(IsCatalogReleaseCurrent(&lDownloads, nullptr, "KV2501"));
  // lInstalls still holds the data entry that made the release old above, so the missing list
  // alone decides here.
  EXPECT_TRUE(IsCatalogReleaseCurrent(nullptr, &lInstalls, "KV2501"));
}

class RunUpdateCheckTest : public TUpdateTree {
 protected:
  // The base SetUp runs first because the folders used below come from it. The tree then has
  // software TQ55 at 1.0 and data KV2501 at 1.1 installed, the versions that the lists in these
  // tests are measured against.
  void SetUp() override {
    TUpdateTree::SetUp();
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.0.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "1.0")));
    ASSERT_TRUE(Write(vRelease + "History/KV2501_1.1.INI", Ini("DATA", "", "KV2501", "", "1.1")));
    ASSERT_TRUE(Write(vRelease + "Version.info", "\r\n1.000\r\n1.100"));
  }
  // A list with a single data entry for KV2501 and no software. A version above the installed 1.1
  // makes one download due.
  static QByteArray List(const char* pDataVersion) {
    return QStringLiteral(
               "<updates><data><entry type=\"F\" release=\"KV2501\" catalogversion=\"%1\">"
               "<path>https://h/d.zip</path></entry></data></updates>")
        .arg(pDataVersion)
        .toUtf8();
  }
};

TEST_F(RunUpdateCheckTest, TheFetchedListIsSavedForTheTool) {
  const QString lSource = vRoot + "server/list.xml";
  ASSERT_TRUE(Write(lSource, List("1.2")));
  // The third field selects the stored list instead of a fetch, the fourth is the silent flag. A
  // local path serves as the address, so no server is needed. Version 1.2 against 1.1 gives one
  // download, hence the question, and being data of KV2501 it also makes the release old.
  const TUpdateCheckOutcome lOut = RunUpdateCheck({"TQ55", lSource, false, true}, *vPaths);
  EXPECT_EQ(lOut.vDecision.vStep, TUpdateCheckStep::ucAskDownload);
  EXPECT_EQ(lOut.vDownloads, 1);
  EXPECT_EQ(lOut.vListPath, vStorage + "UpdatesV3.XML");
  EXPECT_TRUE(QFileInfo::exists(lOut.vListPath));
  EXPECT_FALSE(lOut.vCatalogReleaseIsCurrent);
  // The list offers no software, so the installed 1.0 is the latest, given with four decimals.
  EXPECT_EQ(lOut.vLatestSWRelease, "1.0000");
}

TEST_F(RunUpdateCheckTest, UPDTESTReadsTheStoredListAndLeavesItAsItIs) {
  // Version 1.3 is above the installed 1.1, so the question expected below can come only from this
  // stored list; names under .invalid are reserved and do not resolve.
  const QByteArray lStored = List("1.3");
  ASSERT_TRUE(Write(vStorage + "UpdatesV3.XML", lStored));
  const TUpdateCheckOutcome lOut =
      RunUpdateCheck({"TQ55", "https://unused.invalid/list", true, true}, *vPaths);
  EXPECT_EQ(lOut.vDecision.vStep, TUpdateCheckStep::ucAskDownload);
  EXPECT_EQ(lOut.vListPath, vStorage + "UpdatesV3.XML");
  // Compared byte for byte, so even writing the same list back in another layout would fail.
  EXPECT_EQ(testsupport::readFile(vStorage + "UpdatesV3.XML"), lStored);
}

TEST_F(RunUpdateCheckTest, AnUnsavableListIsNotHandedOver) {
  const QString lSource = vRoot + "server/list.xml";
  ASSERT_TRUE(Write(lSource, List("1.2")));
  // A folder where the list would go.
  ASSERT_TRUE(QDir().mkpath(vStorage + "UpdatesV3.XML"));
  const TUpdateCheckOutcome lOut = RunUpdateCheck({"TQ55", lSource, false, true}, *vPaths);
  EXPECT_EQ(lOut.vDecision.vStep, TUpdateCheckStep::ucAskDownload);
  // The question is still asked, but the empty path tells the caller that there is no saved list
  // to pass to the tool.
  EXPECT_TRUE(lOut.vListPath.isEmpty());
}

TEST_F(RunUpdateCheckTest, NoListLeavesTheReleaseCurrentAndTellsOfNoConnection) {
  // Not silent, since a silent check says nothing about a missing connection. Without a list
  // nothing speaks against the release, so it stays current, and the software version still comes
  // from the installation.
  const TUpdateCheckOutcome lOut = RunUpdateCheck({"TQ55", vRoot + "missing.xml", false, false}, *vPaths);
  EXPECT_EQ(lOut.vDecision.vTextKey, "IDONLUPD_UpdatesNoConnection");
  EXPECT_TRUE(lOut.vCatalogReleaseIsCurrent);
  EXPECT_TRUE(lOut.vListPath.isEmpty());
  EXPECT_EQ(lOut.vLatestSWRelease, "1.0000");
}

}  // namespace
