// The lock on program files: tries, waits, foreign holders (another object
// of this process and a child process) and the running executable itself.
#include "shell/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "UpdateTestSupport.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// A child process that holds flock(LOCK_EX) on the file until destroyed.
class TChildLock {
 public:
  explicit TChildLock(const QString& pFile) {
    const QByteArray tPath = QFile::encodeName(pFile);
    int tReady[2];
    int tRelease[2];
    if (::pipe(tReady) != 0 || ::pipe(tRelease) != 0) return;
    vPid = ::fork();
    if (vPid == 0) {
      // Only async-signal-safe calls in the child.
      ::close(tReady[0]);
      ::close(tRelease[1]);
      const int tFd = ::open(tPath.constData(), O_RDONLY);
      const char tOK = (tFd >= 0 && ::flock(tFd, LOCK_EX) == 0) ? '1' : '0';
      (void)!::write(tReady[1], &tOK, 1);
      char tByte;
      (void)!::read(tRelease[0], &tByte, 1);  // returns when the parent closes its end
      ::_exit(0);
    }
    ::close(tReady[1]);
    ::close(tRelease[0]);
    vRelease = tRelease[1];
    char tOK = '0';
    vHolding = ::read(tReady[0], &tOK, 1) == 1 && tOK == '1';
    ::close(tReady[0]);
  }
  ~TChildLock() {
    if (vRelease >= 0) ::close(vRelease);
    if (vPid > 0) ::waitpid(vPid, nullptr, 0);
  }
  bool Holding() const { return vHolding; }

 private:
  pid_t vPid = -1;
  int vRelease = -1;
  bool vHolding = false;
};

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vFile = vDir.filePath("Tidewell");
    ASSERT_TRUE(testsupport::writeFile(vFile, "program"));
  }
  // A lock whose waits are recorded instead of slept.
  std::unique_ptr<TFileLock> Make(const QString& pFile) {
    auto tLock = std::make_unique<TFileLock>(pFile);
    tLock->SetWaitFunction([this](int pMs) { vWaits << pMs; });
    return tLock;
  }

  QTemporaryDir vDir;
  QString vFile;
  QList<int> vWaits;
};

TEST_F(FileLockTest, LockAFreeFileAtOnce) {
  auto tLock = Make(vFile);
  EXPECT_TRUE(tLock->FileExists());
  EXPECT_FALSE(tLock->IsLockedByMe());
  EXPECT_LT(tLock->FileHandle(), 0);
  EXPECT_FALSE(tLock->HasForeignLock());

  EXPECT_TRUE(tLock->Lock(0));
  EXPECT_TRUE(tLock->IsLockedByMe());
  EXPECT_GE(tLock->FileHandle(), 0);
  EXPECT_FALSE(tLock->HasForeignLock());  // held by this object
  EXPECT_TRUE(IsFileInUse(vFile));        // the foundation's probe sees it
  EXPECT_TRUE(vWaits.isEmpty());

  // A second Lock is refused and keeps the lock.
  const int tHandle = tLock->FileHandle();
  EXPECT_FALSE(tLock->Lock(2));
  EXPECT_EQ(tLock->FileHandle(), tHandle);
  EXPECT_TRUE(tLock->IsLockedByMe());
  EXPECT_TRUE(vWaits.isEmpty());

  tLock->Unlock();
  EXPECT_FALSE(tLock->IsLockedByMe());
  EXPECT_LT(tLock->FileHandle(), 0);
  EXPECT_FALSE(IsFileInUse(vFile));
  tLock->Unlock();  // nothing held: nothing happens
}

TEST_F(FileLockTest, HeldByAnotherObjectOfThisProcess) {
  auto tHolder = Make(vFile);
  ASSERT_TRUE(tHolder->Lock(0));
  auto tOther = Make(QString(vFile).replace('/', '\\'));  // "\" is a separator too
  EXPECT_TRUE(tOther->HasForeignLock());
  EXPECT_FALSE(tOther->Lock(0));  // one try, no wait
  EXPECT_TRUE(vWaits.isEmpty());
  EXPECT_FALSE(tOther->IsLockedByMe());

  tHolder.reset();  // freeing unlocks
  EXPECT_FALSE(tOther->HasForeignLock());
  EXPECT_TRUE(tOther->Lock(0));
}

TEST_F(FileLockTest, HeldByAChildProcessFiveTriesFourWaits) {
  TChildLock tChild(vFile);
  ASSERT_TRUE(tChild.Holding());
  auto tLock = Make(vFile);
  EXPECT_TRUE(tLock->HasForeignLock());
  EXPECT_FALSE(tLock->Lock(2));
  EXPECT_EQ(vWaits, QList<int>({500, 500, 500, 500}));
  EXPECT_FALSE(tLock->IsLockedByMe());

  vWaits.clear();
  EXPECT_FALSE(tLock->Lock(0));
  EXPECT_TRUE(vWaits.isEmpty());
}

TEST_F(FileLockTest, TheLockIsTakenWhenTheHolderLetsGoBetweenTries) {
  auto tHolder = Make(vFile);
  ASSERT_TRUE(tHolder->Lock(0));
  auto tLock = std::make_unique<TFileLock>(vFile);
  int tWaits = 0;
  tLock->SetWaitFunction([&](int) {
    if (++tWaits == 2) tHolder->Unlock();
  });
  EXPECT_TRUE(tLock->Lock(3));
  EXPECT_EQ(tWaits, 2);  // the third try succeeds
}

TEST_F(FileLockTest, AFileMissingAtCreationIsNeverLocked) {
  const QString tLater = vDir.filePath("later");
  auto tLock = Make(tLater);
  EXPECT_FALSE(tLock->FileExists());
  ASSERT_TRUE(testsupport::writeFile(tLater, "now it exists"));
  EXPECT_TRUE(tLock->Lock(2));  // nothing to guard
  EXPECT_FALSE(tLock->IsLockedByMe());
  EXPECT_TRUE(tLock->HasForeignLock());
  EXPECT_FALSE(tLock->FileExists());
  EXPECT_TRUE(vWaits.isEmpty());
  EXPECT_FALSE(IsFileInUse(tLater));
}

TEST_F(FileLockTest, TheTestProgramLocksItsOwnExecutable) {
  // A running program cannot be opened for writing; the read-only lock works.
  TFileLock tOwn(QCoreApplication::applicationFilePath());
  ASSERT_TRUE(tOwn.FileExists());
  EXPECT_TRUE(tOwn.Lock(0));
  EXPECT_TRUE(TFileLock(QCoreApplication::applicationFilePath()).HasForeignLock());
}

}  // namespace
