// The rules of the update tool that need no window and no installation: the
// start type and layout of each state, the grid's texts, the package names
// and digests it accepts, and the pipe it takes the proxy password from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "update-tools/PackageDigest.h"
#include "update-tools/ProxyPasswordPipe.h"
#include "update-tools/TidewellView.h"

namespace {

// A 1 among the statuses gives a download and a 2 an installation; without either nothing can be
// started, which covers the empty grid as well as {0, 3} and {7, 3}. The 1 wins wherever it
// stands: {2, 1} must give ustDownload although the 2 comes first.
TEST(TidewellRulesTest, TheStartTypeFollowsTheGridsStatuses) {
  const std::pair<QList<int>, tUpdateStartType> kCases[] = {
      {{}, ustNone},         {{0, 3}, ustNone},  {{0, 2}, ustInstallation},
      {{2, 1}, ustDownload}, {{1}, ustDownload}, {{7, 3}, ustNone},
  };
  for (const auto& [lStatuses, lType] : kCases) EXPECT_EQ(UpdateStartTypeOf(lStatuses), lType);
}

// One line per state and situation: footer, Offline tab, active page,
// download area and start button.
TEST(TidewellRulesTest, EachStateShowsWhatItsRowSays) {
  struct TCase {
    tTidewellState state;
    bool fromMain;
    tUpdateStartType type;
    tUpdateReleaseMsgType msg;
    bool footer, offlineTab, offlinePage, download;
    const char* startKey;
  };
  // The twlSelection rows differ only in caller, start type and message. Called from the main
  // program, the Offline tab is hidden for a download, shown again when nothing can be started,
  // and also made the active page when the server could not be reached.
  const TCase kCases[] = {
      {twlNone, false, ustNone, rmOK, false, true, false, false, ""},
      {twlBeforeSelection, false, ustNone, rmNoReleaseSelected, true, true, false, false, ""},
      {twlSelection, false, ustDownload, rmOK, true, true, false, false, "IDUPDATE_StartDownload"},
      {twlSelection, true, ustDownload, rmOK, true, false, false, false, "IDUPDATE_StartDownload"},
      {twlSelection, true, ustNone, rmOK, true, true, false, false, ""},
      {twlSelection, true, ustInstallation, rmNoUpdateServerConnection, true, true, true, false,
       "IDUPDATE_StartInstallation"},
      {twlDownloading, false, ustDownload, rmOK, false, true, false, true, "IDUPDATE_StartDownload"},
      {twlInstallation, false, ustInstallation, rmOK, false, true, false, false,
       "IDUPDATE_StartInstallation"},
      {twlImport, false, ustNone, rmOK, false, true, false, true, ""},
      {twlDone, false, ustNone, rmOK, false, true, false, false, ""},
  };
  for (const TCase& c : kCases) {
    // The expectations below are shared by all rows, so the trace is what tells which combination
    // failed.
    SCOPED_TRACE(testing::Message() << "state " << c.state << " main " << c.fromMain << " type " << c.type
                                    << " msg " << c.msg);
    const TTidewellLayout l = TidewellLayout(c.state, c.fromMain, c.type, c.msg);
    EXPECT_EQ(l.vFooterEnabled, c.footer);
    EXPECT_EQ(l.vOfflineTabVisible, c.offlineTab);
    EXPECT_EQ(l.vOfflinePageActive, c.offlinePage);
    EXPECT_EQ(l.vDownloadAreaVisible, c.download);
    EXPECT_EQ(l.vStartKey, c.startKey);
  }
}

TEST(TidewellRulesTest, GridVersionsAndReleaseMessages) {
  // A version is one integer whose last four digits are the part after the dot: 11000 is 1 times
  // 10000 plus 1000, shown as "1.1000". Zero is a version of its own, while kNoVersion and
  // negative numbers give an empty text.
  EXPECT_EQ(GridVersionText(kNoVersion), "");
  EXPECT_EQ(GridVersionText(-20000), "");
  EXPECT_EQ(GridVersionText(0), "0.0000");
  EXPECT_EQ(GridVersionText(11000), "1.1000");
  EXPECT_EQ(ReleaseMessageText(rmOK).first, "");
  EXPECT_EQ(ReleaseMessageText(rmNoReleaseSelected).second, "Bitte wählen Sie ein gültiges Datenpaket aus.");
  EXPECT_EQ(ReleaseMessageText(rmNoUpdateServerConnection).first, "IDONLUPD_UpdatesNoConnection");
}

TEST(PackageDigestTest, StorageNamesArePlainPackageNames) {
  // The ending counts in any letter case, but it must be the last one, so "x.zip.exe" fails.
  // Separators, a leading dot, blanks, percent escapes and umlauts are refused; a leading hyphen
  // is allowed.
  const std::pair<const char*, bool> kCases[] = {
      {"TQ55_1.1000.ZIP", true}, {"kv2501-1.2.zip", true}, {"a.Zip", true},      {"x", false},
      {".x.zip", false},         {"../x.zip", false},      {"..\\x.zip", false}, {"%2e%2e%2fx.zip", false},
      {"a b.zip", false},        {"x.zip.exe", false},     {"", false},          {"Ü.zip", false},
      {".zip", false},           {"-.zip", true},
  };
  for (const auto& [lName, lOK] : kCases) EXPECT_EQ(IsStorageName(QString::fromUtf8(lName)), lOK) << lName;
  EXPECT_EQ(URLLastSegment("https://h/updates/TQ55_1.1000.ZIP"), "TQ55_1.1000.ZIP");
  // An address ending in a slash has an empty last segment, which IsStorageName refuses in turn.
  EXPECT_EQ(URLLastSegment("https://h/updates/"), "");
  EXPECT_EQ(URLLastSegment("TQ55.ZIP"), "TQ55.ZIP");
}

TEST(PackageDigestTest, TheDigestIsSha256AndComparedWithoutCase) {
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath("p.zip");
  // Three megabytes and 17 bytes make 3145745, so the file does not end on a round block size and
  // a dropped rest would change the digest.
  QByteArray lBytes(3 * 1024 * 1024 + 17, 'x');
  // Every 4099th byte gets a changing value, so that repeated or swapped blocks do not hash alike.
  for (int i = 0; i < lBytes.size(); i += 4099) lBytes[i] = char(i % 251);
  ASSERT_TRUE(testsupport::writeFile(lFile, lBytes));
  const QByteArray lExpected = QCryptographicHash::hash(lBytes, QCryptographicHash::Sha256).toHex();
  qint64 lLastDone = 0;
  // Each progress call must name the full size as its total, and the last one must have reached
  // it.
  EXPECT_EQ(PackageSHA256(lFile,
                          [&](qint64 pDone, qint64 pTotal) {
                            EXPECT_EQ(pTotal, lBytes.size());
                            lLastDone = pDone;
                          }),
            lExpected);
  EXPECT_EQ(lLastDone, lBytes.size());
  // A file that is not there gives an empty digest. SameDigest refuses two empty values below, so
  // a failed read cannot pass as a match.
  EXPECT_EQ(PackageSHA256(lDir.filePath("missing.zip")), "");
  EXPECT_TRUE(SameDigest(lExpected, lExpected.toUpper()));
  EXPECT_FALSE(SameDigest(lExpected, lExpected.left(63)));
  EXPECT_FALSE(SameDigest("", ""));
  // Both values are equal and 64 characters long, yet "g" is no hexadecimal digit, so equality
  // alone is not enough.
  EXPECT_FALSE(SameDigest(QByteArray(64, 'g'), QByteArray(64, 'g')));
}

TEST(ProxyPasswordPipeTest, OneLineIsTakenFromAPipeAndFromNothingElse) {
  struct TCase {
    const char* name;
    // Kept as bytes because the count passed to write is in bytes: the umlaut line has five
    // characters but six bytes in UTF-8.
    QByteArray written;
    bool ok;
    const char* password;
  };
  const TCase kCases[] = {
      {"line", "Geheim 7QX2\nrest", true, "Geheim 7QX2"},
      {"crlf", "pw\r\n", true, "pw"},
      {"no line end", "pw", true, "pw"},
      {"empty", "", false, ""},
      {"umlaut", "Päss\n", true, "Päss"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    int lPipe[2];
    ASSERT_EQ(::pipe(lPipe), 0);
    // The few bytes fit into the pipe's buffer, so writing before anyone reads does not block. The
    // write end is closed afterwards; otherwise a reader would wait for more in the rows without a
    // line end.
    ASSERT_EQ(::write(lPipe[1], c.written.constData(), size_t(c.written.size())), c.written.size());
    ::close(lPipe[1]);
    // The old value shows that the variable is overwritten even on failure: the "empty" row
    // returns false and must still leave an empty password.
    QString lPassword = "alt";
    EXPECT_EQ(ReadProxyPasswordFromPipe(lPipe[0], lPassword), c.ok);
    EXPECT_EQ(lPassword, QString::fromUtf8(c.password));
    ::close(lPipe[0]);
  }
  QTemporaryDir lDir;
  // The file holds a complete line that a pipe would deliver successfully, so only the kind of
  // descriptor can be the reason for the refusal.
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("pw"), "Geheim\n"));
  const int lFile = ::open(QFile::encodeName(lDir.filePath("pw")).constData(), O_RDONLY);
  QString lPassword;
  EXPECT_FALSE(ReadProxyPasswordFromPipe(lFile, lPassword));
  EXPECT_EQ(lPassword, "");
  ::close(lFile);
  EXPECT_FALSE(ReadProxyPasswordFromPipe(-1, lPassword));
}

}  // namespace
