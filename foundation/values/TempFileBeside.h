#pragma once
// A file written whole or not at all by a writer that wants a path (SQLite,
// libmdb's conversion, a file copy): the writer makes it under a temporary
// name in the target's folder, and Commit gives it the target's name in one
// rename. Until then the target is untouched; a temporary file that is not
// committed is removed when the object goes. A writer of our own uses
// tNewFileBeside, which leaves nothing behind even when killed.
#include <QString>

class tTempFileBeside {
 public:
  explicit tTempFileBeside(const QString& pTarget);
  ~tTempFileBeside();
  tTempFileBeside(const tTempFileBeside&) = delete;
  tTempFileBeside& operator=(const tTempFileBeside&) = delete;

  // Where the writer writes: the target's name with ".tmp" and a random suffix.
  const QString& Path() const { return vPath; }
  const QString& Target() const { return vTarget; }

  // Moves the written file over the target, replacing an existing one.
  bool Commit();
  // The same, but never over a file that exists (also one that appeared
  // after the caller looked): false, and the temporary file is removed.
  bool CommitNew();
  // Removes the temporary file now (a failed writer may leave a part).
  void Discard();

 private:
  QString vTarget;
  QString vPath;
  bool vDone = false;
};

// A new file that gets its name only when complete: the bytes go to a file
// without a name in the target's folder, which is linked under the
// target's name in one step, never over an existing file. A process
// killed meanwhile leaves no trace. Where the file system has no unnamed
// files, a hidden temporary name (".<name>.new-<random>") stands in and is
// removed unless committed.
class tNewFileBeside {
 public:
  // Opens the file with exactly the access rights pMode (whatever the
  // umask); the target's folder must exist.
  explicit tNewFileBeside(const QString& pTarget, quint32 pMode = 0644);
  ~tNewFileBeside();
  tNewFileBeside(const tNewFileBeside&) = delete;
  tNewFileBeside& operator=(const tNewFileBeside&) = delete;

  bool IsOpen() const { return vHandle >= 0; }
  int Handle() const { return vHandle; }
  bool Write(const char* pData, qint64 pLength);
  bool Write(const QByteArray& pBytes) { return Write(pBytes.constData(), pBytes.size()); }
  // Writes the bytes through to the disk.
  bool Sync();
  // Names the file; false when the target exists or the file is not open.
  bool Commit();
  // The system's reason of the last failure.
  const QString& ErrorString() const { return vError; }

 private:
  bool Fail();

  QString vTarget;
  QString vNamed;  // the stand-in name, empty for an unnamed file
  int vHandle = -1;
  QString vError;
};

// Renames pFrom to pTo only while pTo does not exist, in one step (also
// against a file that appears meanwhile). A file system without the
// no-replace rename gets a hard link and the unlink of pFrom instead, which
// fails on an existing name as well. False with errno set on failure.
bool RenameNoReplace(const QString& pFrom, const QString& pTo);
