#pragma once
// A file written whole or not at all by a writer that wants a path (SQLite,
// libmdb's conversion, a file copy): the writer makes it under a temporary
// name in the target's folder, and Commit gives it the target's name in one
// rename. Until then the target is untouched; a temporary file that is not
// committed is removed when the object goes.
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
