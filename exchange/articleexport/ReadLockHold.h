#pragma once
// Keeps the shared file locks of the catalogue's databases through a
// stretch of a long read. Without it each of the article loader's
// statements takes and drops the lock, looks for a hot journal and reads
// the file header again: system calls that cost more than the statement.
// Only files that the backend opened read-only (and the catalogue files
// attached to them) and that hold none of the user's tables are kept; the locks are given up for a moment
// every pHoldMs, so that a writer elsewhere (an update) waits no longer than its busy timeout allows.
#include <QElapsedTimer>
#include <QStringList>
#include <utility>
#include <vector>

class tDBBackend;
class tDBHandler;

class TReadLockHold {
 public:
  // pHold: the logical tables whose files are kept; pLeave: those whose
  // files never are (the user's data).
  TReadLockHold(tDBBackend* pBackend, const QStringList& pHold, const QStringList& pLeave,
                int pHoldMs = 1000);
  ~TReadLockHold();
  TReadLockHold(const TReadLockHold&) = delete;
  TReadLockHold& operator=(const TReadLockHold&) = delete;

  // Between two reads: takes the locks, or gives them up for a moment when
  // they have been kept for pHoldMs.
  void Tick();
  // The databases whose locks are kept now.
  int HeldCount() const { return int(vHeld.size()); }

  // An article export's: the catalogue's article tables, which are kept,
  // and the user's joined to them, which never are.
  static QStringList ArticleTables();
  static QStringList UserArticleTables();

 private:
  std::vector<tDBHandler*> HandlersOf(const QStringList& pTables) const;
  void Take();
  void Release();

  tDBBackend* vBackend;
  QStringList vHold;
  QStringList vLeave;
  int vHoldMs;
  std::vector<std::pair<tDBHandler*, QString>> vHeld;  // connection, schema
  QElapsedTimer vSince;
};
