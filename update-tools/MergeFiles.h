#pragma once
// The files of a database merge beside the current database P: the work
// copy that is merged and the compacted file, each named
// "_tmp_<yyyymmddhhnnsszzz>.<extension>" after the moment it is made, and the
// one rename that puts the finished file over P. The finished file is
// flushed to disk before it replaces P and the folder after, so P is the old
// or the new database, never a half one. Temporaries that a killed run left
// behind go at the next merge.
#include <QString>

class TMergeFiles {
 public:
  TMergeFiles() = delete;

  // A name in the folder that no file has: "_tmp_<stamp>.<extension>", with
  // "_1", "_2" ... after the stamp when it is taken.
  static QString NewTemporaryPath(const QString& pFolder, const QString& pExtension);
  // A name NewTemporaryPath gives, or a file SQLite or the compaction keeps
  // beside one ("-journal", ".tmp...").
  static bool IsTemporaryName(const QString& pFileName);
  // Removes every temporary of the folder; the number removed.
  static int RemoveLeftovers(const QString& pFolder);
  // Removes a temporary and its journal.
  static void RemoveTemporary(const QString& pPath);
  // Writes the file's content through to the disk.
  static bool SyncFile(const QString& pPath);
  // Puts pFinished in the place of pTarget with one rename (an existing
  // pTarget is replaced, nothing is removed before; its access rights and
  // owner go to the new file) and flushes the folder.
  static bool ReplaceFile(const QString& pFinished, const QString& pTarget);
};
