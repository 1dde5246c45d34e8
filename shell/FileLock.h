#pragma once
// A lock on one program file, so that Lumora, Tidewell and Menderby never
// work on the same program files at once: flock(LOCK_EX) on a read-only
// descriptor, the lock IsFileInUse probes. Read-only because Linux refuses
// to open a running executable for writing, and each of our programs locks
// its own file. The main program only tests for a foreign lock; the update
// tool and the patcher hold locks while they work.
//
// Whether the file exists is decided once, at creation: a file missing
// then is never locked by this object (Lock answers true, HasForeignLock
// true). The lock goes when the object does.
#include <QString>
#include <functional>

// Waits the given number of milliseconds between two tries of Lock.
using TFileLockWait = std::function<void(int pMilliseconds)>;

class TFileLock {
 public:
  explicit TFileLock(const QString& pFileName);
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  ~TFileLock();

  const QString& FileName() const { return m_FileName; }
  bool FileExists() const { return m_FileExists; }
  // The descriptor held while locked; negative when not locked.
  int FileHandle() const { return m_FileHandle; }

  // Up to 2 * iTimeoutSec + 1 tries, 500 ms apart; true on the first that
  // gets the lock. False when this object holds the lock already.
  bool Lock(quint8 iTimeoutSec);
  void Unlock();
  // False while this object holds the lock; otherwise true when one try
  // to lock fails (the lock is let go again at once).
  bool HasForeignLock() const;
  bool IsLockedByMe() const { return m_FileHandle >= 0; }

  // For tests: replaces the 500 ms sleep between tries.
  void SetWaitFunction(TFileLockWait pWait) { vWait = std::move(pWait); }

  static constexpr int kRetryWaitMs = 500;

 private:
  int TryOpen() const;

  QString m_FileName;
  bool m_FileExists;
  int m_FileHandle = -1;
  TFileLockWait vWait;
};
