#pragma once
// Linux starts a program whatever other processes hold its file, so each
// program of ours holds a shared flock on its own file while it runs:
// Lumora and Tidewell from the start of main, Lumlink while a connection is
// open. Menderby holds exclusive locks on these files for a whole
// installation (TFileLock): a program that cannot take its shared lock then
// ends at once with the lock text below, and while any program holds one,
// Menderby does not start installing.
#include <QString>

enum class TLockedProgram { lpMain, lpTidewell, lpDataAccessDLL };

// The interface text that tells the user an update waits for the program.
struct TProgramLockText {
  QString vKey;
  QString vDefault;
};
TProgramLockText ProgramLockText(TLockedProgram pProgram);

class TProgramFileLock {
 public:
  TProgramFileLock() = default;
  TProgramFileLock(const TProgramFileLock&) = delete;
  TProgramFileLock& operator=(const TProgramFileLock&) = delete;
  // Releases the lock.
  ~TProgramFileLock();

  // Opens the file read-only and close-on-exec (a program started from
  // ours does not inherit the lock) and takes the shared lock without
  // waiting. True when held, and for a file that does not exist (a program
  // run from its build folder has nothing to hold); false while the patcher
  // holds the file.
  bool Acquire(const QString& pFileName);
  void Release();
  bool Held() const { return vHandle >= 0; }

 private:
  int vHandle = -1;
};
