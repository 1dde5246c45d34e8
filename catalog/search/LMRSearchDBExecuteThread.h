#pragma once
// The worker of the complete search. Everything a result type needs (the
// database's path and type, the statement and its values) is prepared on
// the user-interface thread as a job before the thread starts; the worker
// opens a connection of its own per job, runs the statement and hands the
// open result over through a queued call to the owner's thread. It never
// waits for that thread, so the owner may wait for the worker.
//
// Asked to end, the worker interrupts the running statement and begins no
// further job; the start and end steps run in any case. A result that
// arrives after its receiver is gone is dropped with the queued call.
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "catalog/grid/SQLCondition.h"
#include "catalog/search/LMRSearchTypes.h"
#include "foundation/db/DBTypes.h"

class tDBDataset;
class tDBHandler;
struct sqlite3;

// What one job hands to the owner: its own connection and the open data
// set over it (both none for a type without query).
struct TLMRSearchResult {
  TSearchResultType Type = rtNONE;
  std::unique_ptr<tDBHandler> DB;
  std::unique_ptr<tDBDataset> DS;  // freed before its handle
  int Total = -1;                  // the count query's answer; -1 without one
  TLMRSearchResult();
  ~TLMRSearchResult();
};
using TLMRSearchResultPtr = std::shared_ptr<TLMRSearchResult>;

// What a running job sees of its thread.
class TLMRSearchJobContext {
 public:
  virtual ~TLMRSearchJobContext() = default;
  virtual bool Terminated() const = 0;
  // The connection whose statement an end request interrupts; none when
  // the statement is done.
  virtual void SetRunningConnection(sqlite3* pDB) = 0;
};

class TLMRSearchJob {
 public:
  explicit TLMRSearchJob(TSearchResultType pType) : vType(pType) {}
  virtual ~TLMRSearchJob() = default;
  TSearchResultType Type() const { return vType; }
  // Runs in the worker; none when there is nothing to hand over.
  virtual TLMRSearchResultPtr Run(TLMRSearchJobContext& pContext) = 0;

 private:
  TSearchResultType vType;
};

// A statement over a connection of its own to the database of that path and type.
class TLMRSearchSQLJob : public TLMRSearchJob {
 public:
  TLMRSearchSQLJob(TSearchResultType pType, const QString& pDBPath, edbDatabaseType pDBType,
                   const QString& pSQL, const QVariantList& pValues)
      : TLMRSearchJob(pType), vDBPath(pDBPath), vDBType(pDBType), vSQL(pSQL), vValues(pValues) {}
  // A job for an assembled query, on a connection of its own to the
  // query's database; none for an empty query.
  static std::unique_ptr<TLMRSearchSQLJob> FromQuery(TSearchResultType pType, const QString& pDBPath,
                                                     edbDatabaseType pDBType, const TSQLCondition& pSQL);
  // The temporary table the hits statement fills (column PartNo).
  static constexpr char kHitsTable[] = "SearchHits";
  // A statement listing the result's article numbers, one per row; it runs
  // first on the same connection, into temp.kHitsTable, so that the count
  // and the rows read that set instead of searching the tables twice.
  void SetHitsQuery(const TSQLCondition& pSQL) { vHits = pSQL; }
  // A statement whose first column gives the whole result's row count; it
  // runs before the statement on the same connection.
  void SetCountQuery(const TSQLCondition& pSQL) { vCount = pSQL; }
  // Files the statements read under these schema names, attached in this
  // order (as the query's own handle has them).
  void SetAttachments(const QList<std::pair<QString, QString>>& pFiles) { vAttachments = pFiles; }
  // The open data set, or none when the connection or the statement fails
  // (logged) or the thread was asked to end.
  TLMRSearchResultPtr Run(TLMRSearchJobContext& pContext) override;

 private:
  QString vDBPath;
  edbDatabaseType vDBType;
  QString vSQL;
  QVariantList vValues;
  TSQLCondition vHits;
  TSQLCondition vCount;
  QList<std::pair<QString, QString>> vAttachments;
};

// A type whose result the writer makes itself (the tree nodes).
class TLMRSearchNoQueryJob : public TLMRSearchJob {
 public:
  using TLMRSearchJob::TLMRSearchJob;
  TLMRSearchResultPtr Run(TLMRSearchJobContext& pContext) override;
};

using TOnLMRSearchThreadSearchStart = std::function<void()>;
using TOnLMRSearchThreadSearchEnd = std::function<void()>;
using TOnLMRSearchThreadSetResult =
    std::function<void(TSearchResultType pType, const QString& pSearchString, TLMRSearchResultPtr pResult)>;

class TLMRSearchDBExecuteThread : public QThread, private TLMRSearchJobContext {
  Q_OBJECT

 public:
  // The events run on pReceiver's thread, and only while it exists.
  explicit TLMRSearchDBExecuteThread(QObject* pReceiver);
  // Asks the worker to end and waits for it (it never waits for the owner).
  ~TLMRSearchDBExecuteThread() override;

  // Set before start; the jobs run in the fixed order of the result types.
  void SetSearchString(const QString& pValue) { vSearchString = pValue; }
  const QString& SearchString() const { return vSearchString; }
  void AddJob(std::unique_ptr<TLMRSearchJob> pJob);

  TOnLMRSearchThreadSearchStart OnDataStart;
  TOnLMRSearchThreadSearchEnd OnDataEnd;
  TOnLMRSearchThreadSetResult OnDataWriter;

  // Asks the worker to end: the running statement is interrupted and no
  // further job begins.
  void RequestEnd();
  bool Terminated() const override { return isInterruptionRequested(); }
  // RequestEnd, then waits at most pTimeoutMs; true when the worker ended.
  bool Finish(int pTimeoutMs);
  // Frees the thread: asks it to end and waits at most pTimeoutMs; a
  // worker still running then frees itself when it ends.
  static void Release(std::unique_ptr<TLMRSearchDBExecuteThread> pThread, int pTimeoutMs);

 protected:
  void run() override;

 private:
  void SetRunningConnection(sqlite3* pDB) override;
  void Post(std::function<void()> pCall);

  QPointer<QObject> vReceiver;
  QString vSearchString;
  std::vector<std::unique_ptr<TLMRSearchJob>> vJobs;
  QMutex vRunningMutex;
  sqlite3* vRunning = nullptr;
};
