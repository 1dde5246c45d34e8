// The online updates to download: the server's list filtered by what is
// installed, less what waits in the update storage and the deltas whose
// base version is missing; the list read from bytes its caller trusts.
#include "shell/LMROnlineUpdateController.h"

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

class LMROnlineUpdateControllerTest : public TUpdateTree {
 protected:
  void SetUp() override {
    TUpdateTree::SetUp();
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.0.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "1.0")));
    ASSERT_TRUE(Write(vRelease + "History/KV2501_1.1.INI", Ini("DATA", "", "KV2501", "", "1.1")));
    ASSERT_TRUE(Write(vRelease + "Version.info", "\r\n1.000\r\n1.100"));
  }
  tLMROnlineUpdateController vController{"TQ55"};
};

TEST_F(LMROnlineUpdateControllerTest, TheDownloadListLeavesOutWhatIsLocalOrDoesNotFit) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  ASSERT_TRUE(MakeZip(vStorage + "Data/KV2501/KV2501_1.2.ZIP",
                      {{"History/KV2501_1.2.INI", Ini("DATA", "", "KV2501", "", "1.2")}, {"a.txt", "a"}}));
  ASSERT_TRUE(vController.BuildLocalUpdatesList(*vPaths));
  const QByteArray kList =
      "<updates><software><entry type=\"F\" release=\"TQ55\" "
      "version=\"1.1\"><path>https://h/a.zip</path></entry>"
      "<entry type=\"F\" release=\"TQ55\" version=\"0.9\"><path>https://h/old.zip</path></entry></software>"
      "<data><entry type=\"F\" release=\"KV2501\" catalogversion=\"1.2\"><path>https://h/b.zip</path></entry>"
      "<entry type=\"D\" release=\"KV2501\" catalogversion=\"1.3\" "
      "baseversion=\"1.25\"><path>https://h/c.zip</path>"
      "</entry><entry type=\"D\" release=\"KV2501\" catalogversion=\"1.4\" baseversion=\"1.1\">"
      "<path>https://h/d.zip</path></entry></data></updates>";
  ASSERT_TRUE(vController.OUC().LoadOnlineUpdateBytes(kList, "saved list"));
  EXPECT_TRUE(vController.OUC().ConnectionOK());
  // The list held answers for its source: nothing is fetched.
  ASSERT_TRUE(vController.BuildOnlineUpdatesList("saved list"));
  TLogCapture lLog;
  const std::unique_ptr<tOnlineUpdateList> lDue = vController.CreateUpdateDownloadList();
  ASSERT_TRUE(lDue);
  EXPECT_FALSE(lDue->OwnsObjects());
  QStringList lURLs;
  for (int i = 0; i < lDue->Count(); ++i) lURLs << lDue->Items(i)->URL();
  EXPECT_EQ(lURLs, (QStringList{"https://h/a.zip", "https://h/d.zip"}));
  EXPECT_TRUE(lLog.Has("Create Update Download List\tDCKV2501_01.2000\talready downloaded"));
  EXPECT_TRUE(lLog.Has("Create Update Download List\tDDKV2501_01.3000\tBaseversion dont match"));

  // Bytes that are no update list count as no connection.
  EXPECT_FALSE(vController.OUC().LoadOnlineUpdateBytes("<other/>", "saved list"));
  EXPECT_FALSE(vController.OUC().ConnectionOK());
}

}  // namespace
