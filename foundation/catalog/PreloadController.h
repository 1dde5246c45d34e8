#pragma once
// The search warm-up: right after the catalogue databases are registered, a
// worker thread runs queries shaped like those of the full search once and
// throws the results away, so that the first real search finds the database
// pages in the cache. While it runs the full search is not started
// (PreloadActive).
//
// The worker never touches the backend or its handles: Init copies the
// physical table names and database files on the calling thread, and every
// query opens a read-only connection of its own. The controller owns the
// thread and joins it when it ends or is destroyed.
#include <QHash>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/db/DBTypes.h"
#include "foundation/text/LangTextController.h"

class QObject;
class tDBBackend;

// What a warm-up query needs of one physical table.
struct TPreloadTableInfo {
  QString LogTableName;
  QString TableName;
  QString DBPath;
  edbDatabaseType DBType = dtNone;

  bool IsValid() const { return !TableName.isEmpty() && !DBPath.isEmpty() && DBType != dtNone; }
};

// A table left-joined to the first table of a warm-up query under an alias.
struct TPreloadJoin {
  TPreloadTableInfo Table;
  QString Alias;
  QString Condition;
};

class TPreloadThread {
 public:
  // Without tables and with an empty data language.
  TPreloadThread();
  virtual ~TPreloadThread();
  TPreloadThread(const TPreloadThread&) = delete;
  TPreloadThread& operator=(const TPreloadThread&) = delete;

  // Copies the first physical table of every logical table of the backend;
  // true when a backend is given. Runs on the controller's thread.
  virtual bool Init(tDBBackend* pDBBackend);
  // The thread body.
  void Execute();

  // The data language (ISO code) of the text queries.
  const QString& DataLanguage() const { return m_DataLanguage; }
  void SetDataLanguage(const QString& pValue) { m_DataLanguage = pValue; }
  // The password of the protected release databases, for every connection
  // the thread opens. Never logged.
  void SetDBPassword(const QString& pValue) { m_DBPassword = pValue; }

  // Asks the thread to end; it looks between its queries and rows.
  void Terminate() { m_Terminated = true; }
  bool Terminated() const { return m_Terminated; }

 protected:
  // The warm-up work; nothing here.
  virtual void PreloadTables();
  // The copy of the logical table's physical table with count 1; invalid
  // when the table is missing or has no physical table.
  TPreloadTableInfo GetFirstPhysTableInfo(const QString& pLogicalTableName) const;
  // Opens its own connection to the table's database, attaches the joined
  // tables' other databases, runs "SELECT pSelect FROM table AS pAlias LEFT
  // JOIN … [WHERE pWhere] [ORDER BY pOrderBy]" with pParams bound, reads the
  // rows and closes everything. False when the query did not run; never throws.
  bool RunPreloadQuery(const TPreloadTableInfo& pTable, const QString& pAlias,
                       const std::vector<TPreloadJoin>& pJoins, const QString& pSelect, const QString& pWhere,
                       const QString& pOrderBy, const QVariantList& pParams);

 private:
  QHash<QString, TPreloadTableInfo> m_Tables;  // case-folded logical name
  QString m_DataLanguage;
  QString m_DBPassword;
  std::atomic<bool> m_Terminated{false};
};

class TPreloadController {
 public:
  using TPreloadNotify = std::function<void(TPreloadController* pSender)>;

  // The backend is not owned.
  explicit TPreloadController(tDBBackend* pDBBackend);
  // Asks a running thread to end and waits for it; the end notifications
  // are not given then.
  virtual ~TPreloadController();
  TPreloadController(const TPreloadController&) = delete;
  TPreloadController& operator=(const TPreloadController&) = delete;

  // Starts the warm-up unless it runs. Logs "Search preload started".
  void DoPreload();
  // True from the start of the warm-up until its end was handled on this
  // thread (which the event loop does); the full search waits for false.
  bool PreloadActive() const { return m_PreloadActive; }

  // The data language of the text queries; "DE" without a callback.
  void SetOnGetCurrentLanguage(TLangStringGetCurrentLanguage pProc) {
    FOnGetCurrentDataLanguage = std::move(pProc);
  }
  void SetOnPreloadStart(TPreloadNotify pProc) { FOnPreloadStart = std::move(pProc); }
  // Called on this thread after "Search preload finished" was logged.
  void SetOnPreloadFinished(TPreloadNotify pProc) { FOnPreloadFinished = std::move(pProc); }
  // The password of the protected release databases; never logged.
  void SetDBPassword(const QString& pValue) { m_DBPassword = pValue; }

 protected:
  virtual std::unique_ptr<TPreloadThread> CreatePreloadThread();

 private:
  // The end handler, on this thread.
  void PreloadFinished();

  TLangStringGetCurrentLanguage FOnGetCurrentDataLanguage;
  TPreloadNotify FOnPreloadStart;
  TPreloadNotify FOnPreloadFinished;
  bool m_PreloadActive = false;
  tDBBackend* m_DBBackend;
  QString m_DBPassword;
  std::unique_ptr<TPreloadThread> m_Thread;
  std::thread m_Worker;
  // The worker's end notice is queued to it; destroyed after the join, so a
  // notice still queued is dropped with it.
  std::unique_ptr<QObject> m_Receiver;
};
