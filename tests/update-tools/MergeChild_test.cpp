// The merge in a child process that is killed at random moments or runs out
// of file size: the current database is always the old or the merged one,
// whole, never a half one.
#include <signal.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QProcess>
#include <random>

#include "MergeTestSupport.h"

using namespace mergetest;

namespace {

// 10,000 prices with a key, an index and time stamps.
const char kCurrent[] =
    "CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU, Scale INTEGER, Price REAL, TimeStamp TEXT,"
    " PRIMARY KEY (PartNo, Scale));"
    "CREATE INDEX IX_Prices_Price ON Prices (Price);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
    " INSERT INTO Prices SELECT printf('9ZK%06d-0XA0', i), 1, i * 0.25, '2025-01-01 00:00:00' FROM n;";
// Every third of the first 6,000 prices changed, every third deleted, 2,000 new ones with a new
// column, and a new table.
const char kDiff[] =
    "CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU, Scale INTEGER, Price REAL, TimeStamp TEXT,"
    " ValidFrom TEXT, Internal_SYS_TAG TEXT, PRIMARY KEY (PartNo, Scale));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)"
    " INSERT INTO Prices SELECT printf('9ZK%06d-0XA0', i), 1, i * 0.3, '2025-02-01 00:00:00', '2025-03-01',"
    " CASE i % 3 WHEN 0 THEN 'U' WHEN 1 THEN 'D' ELSE 'U' END FROM n WHERE i % 3 <> 2;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
    " INSERT INTO Prices SELECT printf('9ZK%06d-0XA0', i), 2, i * 0.2, NULL, '2025-03-01', 'A' FROM n;"
    "CREATE TABLE Labels (PartNo TEXT COLLATE NOCASEU PRIMARY KEY, Label TEXT, Internal_SYS_TAG TEXT);"
    "CREATE INDEX IX_Labels_Label ON Labels (Label);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
    " INSERT INTO Labels SELECT printf('9ZK%06d-0XA0', i), 'Label ' || i, 'A' FROM n;";

struct TFixture {
  QTemporaryDir dir;
  QString templatePath;
  QStringList oldDump;
  QStringList mergedDump;
  QByteArray oldBytes;
  QByteArray mergedBytes;
  qint64 runMs = 0;
};

// Starts the merge child; pFileLimit > 0 limits the size of every file it writes.
void Start(QProcess& pChild, const QString& pDiff, const QString& pCurrent, rlim_t pFileLimit = 0) {
  pChild.setChildProcessModifier([pFileLimit] {
    if (pFileLimit == 0) return;
    // A write past the limit then fails with EFBIG instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit lLimit{pFileLimit, pFileLimit};
    setrlimit(RLIMIT_FSIZE, &lLimit);
  });
  pChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  pChild.start(QStringLiteral(LUMORA_MERGE_CHILD), {pDiff, pCurrent});
}

class MergeChildTest : public TMergeFolders {
 protected:
  static void SetUpTestSuite() {
    sFixture = new TFixture;
    const QString lDiff = sFixture->dir.path() + QStringLiteral("/diff/");
    const QString lCurrent = sFixture->dir.path() + QStringLiteral("/current/");
    sFixture->templatePath = sFixture->dir.path() + QStringLiteral("/Base.mdb");
    ASSERT_TRUE(MakeDB(sFixture->templatePath, kCurrent));
    ASSERT_TRUE(MakeDB(lDiff + QStringLiteral("DIFF.Base.mdb"), kDiff));
    QDir().mkpath(lCurrent);
    ASSERT_TRUE(QFile::copy(sFixture->templatePath, lCurrent + QStringLiteral("Base.mdb")));
    sFixture->oldDump = Dump(sFixture->templatePath);
    QProcess lChild;
    QElapsedTimer lTimer;
    lTimer.start();
    Start(lChild, lDiff, lCurrent);
    ASSERT_TRUE(lChild.waitForFinished(120000));
    sFixture->runMs = lTimer.elapsed();
    ASSERT_EQ(lChild.exitCode(), 0);
    sFixture->mergedDump = Dump(lCurrent + QStringLiteral("Base.mdb"));
    sFixture->oldBytes = Bytes(sFixture->templatePath);
    sFixture->mergedBytes = Bytes(lCurrent + QStringLiteral("Base.mdb"));
    ASSERT_NE(sFixture->mergedDump, sFixture->oldDump);
  }
  static void TearDownTestSuite() {
    delete sFixture;
    sFixture = nullptr;
  }
  void SetUp() override {
    TMergeFolders::SetUp();
    ASSERT_TRUE(sFixture);
    ASSERT_TRUE(QFile::copy(sFixture->dir.path() + QStringLiteral("/diff/DIFF.Base.mdb"), Diff("Base")));
    Restore();
  }
  void Restore() {
    QFile::remove(Current("Base"));
    ASSERT_TRUE(QFile::copy(sFixture->templatePath, Current("Base")));
  }
  static TFixture* sFixture;
};

TFixture* MergeChildTest::sFixture = nullptr;

TEST_F(MergeChildTest, AKilledMergeLeavesTheOldOrTheMergedDatabase) {
  const unsigned lSeed = qEnvironmentVariableIsSet("LUMORA_KILL_SEED")
                             ? unsigned(qEnvironmentVariableIntValue("LUMORA_KILL_SEED"))
                             : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(lSeed) + " (set LUMORA_KILL_SEED to repeat)");
  std::mt19937 lRandom(lSeed);
  std::uniform_int_distribution<int> lDelay(0, int(sFixture->runMs * 12 / 10) + 1);
  int lOld = 0, lMerged = 0;
  for (int lRun = 0; lRun < 10; ++lRun) {
    QProcess lChild;
    Start(lChild, DiffFolder(), CurrentFolder());
    ASSERT_TRUE(lChild.waitForStarted());
    const int lMs = lDelay(lRandom);
    if (!lChild.waitForFinished(lMs)) {
      ::kill(pid_t(lChild.processId()), SIGKILL);
      lChild.waitForFinished(-1);
    }
    EXPECT_EQ(IntegrityCheck(Current("Base")), "ok") << "killed after " << lMs << " ms";
    // Equal bytes answer quickly; a dump tells equal content in any other form.
    const QByteArray lBytes = Bytes(Current("Base"));
    const QStringList lDump = lBytes == sFixture->oldBytes || lBytes == sFixture->mergedBytes
                                  ? QStringList()
                                  : Dump(Current("Base"));
    if (lBytes == sFixture->oldBytes || lDump == sFixture->oldDump) {
      ++lOld;
    } else if (lBytes == sFixture->mergedBytes || lDump == sFixture->mergedDump) {
      ++lMerged;
    } else {
      ADD_FAILURE() << "a half merged database after " << lMs << " ms";
    }
    // The next run starts from the old database again; what the killed one
    // left beside it stays for that run to remove.
    Restore();
  }
  std::cout << "[ kills    ] " << lOld << " old, " << lMerged << " merged, full run " << sFixture->runMs
            << " ms\n";
  QProcess lChild;
  Start(lChild, DiffFolder(), CurrentFolder());
  ASSERT_TRUE(lChild.waitForFinished(120000));
  EXPECT_EQ(lChild.exitCode(), 0);
  EXPECT_EQ(Dump(Current("Base")), sFixture->mergedDump);
  EXPECT_EQ(Files(CurrentFolder()), QStringList{"Base.mdb"});
}

TEST_F(MergeChildTest, AFullDiskLeavesTheDatabaseAsItWas) {
  const QByteArray lBefore = Bytes(Current("Base"));
  const rlim_t lSize = rlim_t(lBefore.size());
  // Too small for the copy, for half of it, and for the merged rows.
  for (const rlim_t lLimit : {rlim_t(16384), lSize / 2, lSize + 16384}) {
    SCOPED_TRACE("file size limit " + std::to_string(lLimit));
    QProcess lChild;
    Start(lChild, DiffFolder(), CurrentFolder(), lLimit);
    ASSERT_TRUE(lChild.waitForFinished(120000));
    EXPECT_EQ(lChild.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lChild.exitCode(), 1);
    EXPECT_EQ(Bytes(Current("Base")), lBefore);
    EXPECT_EQ(Files(CurrentFolder()), QStringList{"Base.mdb"});
  }
}

}  // namespace
