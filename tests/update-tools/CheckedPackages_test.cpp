// The record of checked packages: written for the user alone and whole,
// read back only when nobody else could have changed it.
#include "update-tools/CheckedPackages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// Has the form that Add accepts, 64 lower-case hex digits; the tests vary it to get records that
// are refused.
const QByteArray kDigest = QByteArray(64, 'a');

class CheckedPackagesTest : public ::testing::Test {
 protected:
  QTemporaryDir vDir;
  QString vFile = vDir.path() + QStringLiteral("/CheckedPackages.lst");
};

TEST_F(CheckedPackagesTest, RecordsRoundTripForTheUserAlone) {
  // With a umask of 0 the system masks no permission bit, so the mode 0600 checked below has to
  // come from Save itself.
  const testsupport::ScopedUmask lUmask(0);
  TCheckedPackageList lList;
  ASSERT_TRUE(lList.Load(vFile));  // none yet
  ASSERT_TRUE(lList.Add({kDigest, 1234, "TQ55_1.1000.ZIP"}));
  ASSERT_TRUE(lList.Add({QByteArray(64, 'b'), 99, "TQ55_1.1000.ZIP"}));  // the same name again, other bytes
  ASSERT_TRUE(lList.Add({kDigest, 1234, "TQ55_1.1000.ZIP"}));            // listed once
  ASSERT_TRUE(lList.Save(vFile));
  EXPECT_EQ(testsupport::fileMode(vFile), 0600);
  EXPECT_EQ(testsupport::readFile(vFile),
            kDigest + "\t1234\tTQ55_1.1000.ZIP\n" + QByteArray(64, 'b') + "\t99\tTQ55_1.1000.ZIP\n");
  TCheckedPackageList lRead;
  ASSERT_TRUE(lRead.Load(vFile));
  EXPECT_TRUE(lRead.Contains("TQ55_1.1000.ZIP", 1234, kDigest));
  // Name, size and digest must all agree, and the name is compared with regard to case.
  EXPECT_FALSE(lRead.Contains("TQ55_1.1000.ZIP", 1235, kDigest));
  EXPECT_FALSE(lRead.Contains("tq55_1.1000.zip", 1234, kDigest));
  // Remove goes by the name alone, so both records with this name go, whatever their digests.
  lRead.Remove("TQ55_1.1000.ZIP");
  EXPECT_TRUE(lRead.Items().empty());
}

TEST_F(CheckedPackagesTest, BadRecordsAreNotTaken) {
  TCheckedPackageList lList;
  EXPECT_FALSE(lList.Add({"ABC", 1, "a.ZIP"}));
  EXPECT_FALSE(lList.Add({QByteArray(64, 'A'), 1, "a.ZIP"}));  // lower-case hex only
  EXPECT_FALSE(lList.Add({kDigest, 1, "../a.ZIP"}));
  EXPECT_FALSE(lList.Add({kDigest, 1, "Data/a.ZIP"}));
  EXPECT_FALSE(lList.Add({kDigest, -1, "a.ZIP"}));
  // The first three lines fail by their digest, their size and a fourth field. Load skips such
  // lines and still succeeds, so only c.ZIP remains.
  ASSERT_TRUE(testsupport::writeFile(vFile, "short\t1\ta.ZIP\n" + kDigest + "\tmany\ta.ZIP\n" + kDigest +
                                                "\t5\tb.ZIP\textra\n" + kDigest + "\t7\tc.ZIP\n"));
  // Load refuses a list that others may write, so the mode is set here and not left to the umask.
  ASSERT_EQ(::chmod(QFile::encodeName(vFile).constData(), 0600), 0);
  ASSERT_TRUE(lList.Load(vFile));
  ASSERT_EQ(lList.Items().size(), 1u);
  EXPECT_EQ(lList.Items()[0].vName, "c.ZIP");
}

TEST_F(CheckedPackagesTest, AListOthersMayWriteOrALinkIsNotTrusted) {
  TCheckedPackageList lList;
  ASSERT_TRUE(lList.Add({kDigest, 7, "c.ZIP"}));
  ASSERT_TRUE(lList.Save(vFile));
  ASSERT_EQ(::chmod(QFile::encodeName(vFile).constData(), 0666), 0);
  TCheckedPackageList lRead;
  EXPECT_FALSE(lRead.Load(vFile));
  EXPECT_TRUE(lRead.Items().empty());
  // With the mode back at 0600, the refusal below can only be due to the link; the same file loads
  // again by its own path.
  ASSERT_EQ(::chmod(QFile::encodeName(vFile).constData(), 0600), 0);
  const QString lLink = vDir.path() + QStringLiteral("/Link.lst");
  ASSERT_TRUE(QFile::link(vFile, lLink));
  EXPECT_FALSE(lRead.Load(lLink));
  EXPECT_TRUE(lRead.Load(vFile));
  EXPECT_EQ(lRead.Items().size(), 1u);
}

TEST_F(CheckedPackagesTest, TheDigestOfAFile) {
  ASSERT_TRUE(testsupport::writeFile(vFile, "abc"));
  EXPECT_EQ(FileSHA256(vFile), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A file that cannot be read gives an empty array, which differs from the digest of an empty
  // file.
  EXPECT_EQ(FileSHA256(vDir.path() + QStringLiteral("/missing")), QByteArray());
}

}  // namespace
