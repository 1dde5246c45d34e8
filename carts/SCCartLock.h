#pragma once
// The guard of an open cart file. Saving replaces the cart file by a new
// one, so the file itself cannot carry a lock; a lock file beside it,
// ".<file name>.lock", does instead. It is locked with flock, which belongs
// to one open file, so a second loader in the same process is refused just
// like another process. The lock goes with the process: a file left by a
// killed program is free again. The holder removes the file while it still
// holds the lock, and a taker checks that the file it locked is still the
// one of that name, so a removal never lets two holders in.
#include <QString>

class TSCCartLock {
 public:
  TSCCartLock() = default;
  ~TSCCartLock() { Release(); }
  TSCCartLock(const TSCCartLock&) = delete;
  TSCCartLock& operator=(const TSCCartLock&) = delete;

  // ".<name>.lock" in the folder of pCartFile.
  static QString LockFileName(const QString& pCartFile);
  static bool IsLockFileName(const QString& pFileName);

  // Takes the lock of pCartFile without waiting (releasing one held);
  // false when another holder has it or the folder refuses the lock file.
  bool Acquire(const QString& pCartFile);
  void Release();
  bool Held() const { return vHandle >= 0; }

 private:
  QString vLockFile;
  int vHandle = -1;
};

// Whether a loader, here or in another process, holds the cart file.
bool IsCartInUse(const QString& pFilename);

// The cart type by the file's extension in any letter case: 1 ".order",
// 2 ".offer", 3 ".template", else 0 (lock files included).
qint32 GetCartTypeFromFilename(const QString& pFilename);

// The path with its folder made canonical (links and "..", which must
// exist) and the file name kept as given; compared exactly.
QString CanonicalCartPath(const QString& pFilename);
