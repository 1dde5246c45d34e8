// The online updates to download: the server's list filtered by what is
// installed, less what waits in the update storage and the deltas whose
// base version is missing; the list read from bytes its caller trusts.
#include "shell/LMROnlineUpdateController.h"

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// Shared base of the single test and the parameterised one below, so both start from the same
// installed state and a fresh controller.
class LMROnlineUpdateControllerTest : public TUpdateTree {
 protected:
  void SetUp() override {
    TUpdateTree::SetUp();
    // Installed are program TQ55 1.0 and a full copy of KV2501 1.1. These versions decide which
    // offers below are new and which bases a delta can build on.
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.0.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "1.0")));
    ASSERT_TRUE(Write(vRelease + "History/KV2501_1.1.INI", Ini("DATA", "", "KV2501", "", "1.1")));
    ASSERT_TRUE(Write(vRelease + "Version.info", "\r\n1.000\r\n1.100"));
  }
  tLMROnlineUpdateController vController{"TQ55"};
};

TEST_F(LMROnlineUpdateControllerTest, TheDownloadListLeavesOutWhatIsLocalOrDoesNotFit) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // This waiting archive of 1.2 is what later turns the full 1.2 of the server list into "already
  // downloaded". The storage has to be filled before the local list is built.
  ASSERT_TRUE(MakeZip(vStorage + "Data/KV2501/KV2501_1.2.ZIP",
                      {{"History/KV2501_1.2.INI", Ini("DATA", "", "KV2501", "", "1.2")}, {"a.txt", "a"}}));
  ASSERT_TRUE(vController.BuildLocalUpdatesList(*vPaths));
  // Five offers, two of them due. Program 1.1 is above the installed 1.0 and 0.9 is below it. The
  // full data 1.2 already waits in storage, delta 1.3 needs 1.25, which is absent, and delta 1.4
  // builds on the installed 1.1.
  const QByteArray kList =
      "<updates><software><entry type=\"F\" release=\"TQ55\" "
      "version=\"1.1\"><path>https://h/a.zip</path></entry>"
      "<entry type=\"F\" release=\"TQ55\" version=\"0.9\"><path>https://h/old.zip</path></entry></software>"
      "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.2\"><path>https://h/b.zip</path></entry>"
      "<entry type=\"D\" release=\"KV2501\" catalogversion=\"1.3\" "
      "baseversion=\"1.25\"><path>https://h/c.zip</path>"
      "</entry><entry type=\"D\" release=\"KV2501\" catalogversion=\"1.4\" baseversion=\"1.1\">"
      "<path>https://h/d.zip</path></entry></data></updates>";
  // The second argument names the source of the bytes. The build below has to pass the same text,
  // or the list held would not answer for it.
  ASSERT_TRUE(vController.OUC().LoadOnlineUpdateBytes(kList, "saved list"));
  EXPECT_TRUE(vController.OUC().ConnectionOK());
  // The list held answers for its source: nothing is fetched.
  ASSERT_TRUE(vController.BuildOnlineUpdatesList("saved list"));
  TLogCapture lLog;
  const std::unique_ptr<tOnlineUpdateList> lDue = vController.CreateUpdateDownloadList();
  ASSERT_TRUE(lDue);
  // The result only borrows its entries, so the controller and its online list have to outlive it.
  EXPECT_FALSE(lDue->OwnsObjects());
  QStringList lURLs;
  for (int i = 0; i < lDue->Count(); ++i) lURLs << lDue->Items(i)->URL();
  EXPECT_EQ(lURLs, (QStringList{"https://h/a.zip", "https://h/d.zip"}));
  // The key joins type, kind, release and version: a full data entry of 1.2 reads
  // DCKV2501_01.2000, a delta of 1.3 reads DDKV2501_01.3000.
  EXPECT_TRUE(lLog.Has("Create Update Download List\tDCKV2501_01.2000\talready downloaded"));
  EXPECT_TRUE(lLog.Has("Create Update Download List\tDDKV2501_01.3000\tBaseversion dont match"));

  // Bytes that are no update list count as no connection.
  EXPECT_FALSE(vController.OUC().LoadOnlineUpdateBytes("<other/>", "saved list"));
  // The flag follows the latest load: it was true after the good list and a failed load takes it
  // back.
  EXPECT_FALSE(vController.OUC().ConnectionOK());
}

// Two deltas of the same version from different addresses: the one on the
// higher base replaces the listed one only when its own base is installed.
struct TDeltaPairCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
  const char* vName;
  const char* vFirstBase;
  const char* vSecondBase;
  QStringList vListed;  // addresses in the download list
  QStringList vLines;   // log lines in their order, after "Start"
};

// The fixture already derives from a test class, so only the parameter interface is added here.
class DownloadListDeltaTest : public LMROnlineUpdateControllerTest,
                              public ::testing::WithParamInterface<TDeltaPairCase> {};

TEST_P(DownloadListDeltaTest, ReplacesOnlyWithADeltaWhoseBaseIsInstalled) {
  const TDeltaPairCase& c = GetParam();
  // Adds an installed delta 1.2, so 1.1 and 1.2 can serve as bases while 1.3 cannot.
  ASSERT_TRUE(Write(vRelease + "History/KV2501_1.2.INI", Ini("DATA", "DIFFDB", "KV2501", "", "1.2")));
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // The storage is empty here, so no offer drops out as already downloaded.
  ASSERT_TRUE(vController.BuildLocalUpdatesList(*vPaths));
  // The two-argument form of arg fills both places in one pass.
  const QByteArray kList =
      QStringLiteral(
          "<updates><data>"
          "<entry type=\"D\" release=\"KV2501\" catalogversion=\"1.4\" baseversion=\"%1\">"
          "<path>https://h/first.zip</path></entry>"
          "<entry type=\"D\" release=\"KV2501\" catalogversion=\"1.4\" baseversion=\"%2\">"
          "<path>https://h/second.zip</path></entry></data></updates>")
          .arg(c.vFirstBase, c.vSecondBase)
          .toUtf8();
  ASSERT_TRUE(vController.OUC().LoadOnlineUpdateBytes(kList, "saved list"));
  ASSERT_TRUE(vController.BuildOnlineUpdatesList("saved list"));
  // Both deltas stay in the online list although version and kind are equal. The choice between
  // them falls only in the download list.
  ASSERT_EQ(vController.OnlineUpdates().Count(), 2);
  TLogCapture lLog;
  const std::unique_ptr<tOnlineUpdateList> lDue = vController.CreateUpdateDownloadList();
  ASSERT_TRUE(lDue);
  QStringList lURLs;
  for (int i = 0; i < lDue->Count(); ++i) lURLs << lDue->Items(i)->URL();
  EXPECT_EQ(lURLs, c.vListed);
  // The whole log is compared, so an extra or reordered decision fails too.
  EXPECT_EQ(lLog.With("Create Update Download List\t"), QStringList{"Create Update Download List\tStart"} +
                                                            c.vLines +
                                                            QStringList{"Create Update Download List\tEnd"});
}

// The base is printed with a comma and four decimals: 1.1 appears as 1,1000.
const QString kAdd =
    QStringLiteral("Create Update Download List\tDDKV2501_01.4000\tBaseversion %1\tAdd to List");
const QString kNoBase =
    QStringLiteral("Create Update Download List\tDDKV2501_01.4000\tBaseversion dont match");

// With bases 1.1 then 1.3, the second is refused before it can push out the first. With 1.1 then
// 1.2, the first is removed and then the second added. With 1.2 then 1.1, the later base is not
// higher, so nothing is removed and both stay listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadListDeltaTest,
    ::testing::Values(TDeltaPairCase{"HigherBaseMissingKeepsTheListedOne",
                                     "1.1",
                                     "1.3",
                                     {"https://h/first.zip"},
                                     {kAdd.arg("1,1000"), kNoBase}},
                      TDeltaPairCase{"MissingBaseFirstThenAnInstalledOne",
                                     "1.3",
                                     "1.1",
                                     {"https://h/second.zip"},
                                     {kNoBase, kAdd.arg("1,1000")}},
                      TDeltaPairCase{
                          "HigherInstalledBaseReplaces",
                          "1.1",
                          "1.2",
                          {"https://h/second.zip"},
                          {kAdd.arg("1,1000"),
                           "Create Update Download List\tDDKV2501_01.4000\tBaseversion 1,1000\tremoved",
                           kAdd.arg("1,2000")}},
                      TDeltaPairCase{"LowerBaseIsListedBeside",
                                     "1.2",
                                     "1.1",
                                     {"https://h/first.zip", "https://h/second.zip"},
                                     {kAdd.arg("1,2000"), kAdd.arg("1,1000")}}),
    [](const ::testing::TestParamInfo<TDeltaPairCase>& pInfo) { return std::string(pInfo.param.vName); });

}  // namespace
