#include "catalog/search/LMRSearchDBExecuteThread.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <algorithm>
#include <exception>

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

TLMRSearchResult::TLMRSearchResult() = default;
TLMRSearchResult::~TLMRSearchResult() {
  DS.reset();
  DB.reset();
}

std::unique_ptr<TLMRSearchSQLJob> TLMRSearchSQLJob::FromQuery(TSearchResultType pType, const QString& pDBPath,
                                                              edbDatabaseType pDBType,
                                                              const TSQLCondition& pSQL) {
  if (pSQL.IsEmpty() || pDBPath.isEmpty() || pDBType == dtNone) return nullptr;
  return std::make_unique<TLMRSearchSQLJob>(pType, pDBPath, pDBType, pSQL.Text, pSQL.Values);
}

TLMRSearchResultPtr TLMRSearchSQLJob::Run(TLMRSearchJobContext& pContext) {
  auto lResult = std::make_shared<TLMRSearchResult>();
  lResult->Type = Type();
  lResult->DB = tDBHandler::CreateDBHandlerFromType(vDBPath, vDBType);
  if (!lResult->DB) return nullptr;
  lResult->DB->SetReadOnly(true);
  if (!lResult->DB->OpenDatabase()) return nullptr;
  // The pages are read, not mapped: a fresh mapping per search faults in
  // every page of a scanned table again and costs more than the copy. The
  // table of hits stays in memory.
  if (sqlite3* lDB = lResult->DB->SQLiteHandle())
    sqlite3_exec(lDB, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  for (const auto& [lFile, lSchema] : vAttachments) {
    const QString lAttached = lResult->DB->AttachDatabase(lFile);
    if (lAttached != lSchema) {
      TLogInfo::AddLog(
          QStringLiteral("Search type %1: %2 is not attached as %3").arg(int(Type())).arg(lFile, lSchema));
      return nullptr;
    }
  }
  {
    // Released before the connection can go, also on an exception.
    struct TRunning {
      TLMRSearchJobContext& Context;
      ~TRunning() { Context.SetRunningConnection(nullptr); }
    } lRunning{pContext};
    pContext.SetRunningConnection(lResult->DB->SQLiteHandle());
    if (!vHits.IsEmpty()) {
      // The temporary schema is the connection's own, writable also read-only.
      const QString lCreate = QStringLiteral("CREATE TEMP TABLE ") + QLatin1String(kHitsTable) +
                              QStringLiteral(" AS ") + vHits.Text;
      if (!lResult->DB->SQLExecute(lCreate, vHits.Values) || pContext.Terminated()) return nullptr;
    }
    if (!vCount.IsEmpty()) {
      std::unique_ptr<tDBDataset> lCount = lResult->DB->GetForwardDataset(vCount.Text, dsSQL, vCount.Values);
      if (!lCount || lCount->Failed() || pContext.Terminated()) return nullptr;
      lResult->Total = lCount->Eof() ? 0 : int(lCount->AsInteger(0).value_or(0));
    }
    lResult->DS = lResult->DB->GetDataset(vSQL, dsSQL, vValues, true);
  }
  if (!lResult->DS || lResult->DS->Failed() || pContext.Terminated()) return nullptr;
  return lResult;
}

TLMRSearchResultPtr TLMRSearchNoQueryJob::Run(TLMRSearchJobContext&) {
  auto lResult = std::make_shared<TLMRSearchResult>();
  lResult->Type = Type();
  return lResult;
}

TLMRSearchDBExecuteThread::TLMRSearchDBExecuteThread(QObject* pReceiver) : vReceiver(pReceiver) {}

TLMRSearchDBExecuteThread::~TLMRSearchDBExecuteThread() {
  RequestEnd();
  wait();
}

void TLMRSearchDBExecuteThread::AddJob(std::unique_ptr<TLMRSearchJob> pJob) {
  if (pJob) vJobs.push_back(std::move(pJob));
}

void TLMRSearchDBExecuteThread::RequestEnd() {
  requestInterruption();
  QMutexLocker lLock(&vRunningMutex);
  if (vRunning) sqlite3_interrupt(vRunning);
}

namespace {

// Ends a statement of a worker asked to end. An interrupt alone misses a
// statement that begins just after it.
int StopWhenAsked(void* pThread) {
  return static_cast<TLMRSearchDBExecuteThread*>(pThread)->Terminated() ? 1 : 0;
}

constexpr int kProgressSteps = 1000;

}  // namespace

void TLMRSearchDBExecuteThread::SetRunningConnection(sqlite3* pDB) {
  QMutexLocker lLock(&vRunningMutex);
  if (vRunning && vRunning != pDB) sqlite3_progress_handler(vRunning, 0, nullptr, nullptr);
  vRunning = pDB;
  if (vRunning) sqlite3_progress_handler(vRunning, kProgressSteps, StopWhenAsked, this);
}

bool TLMRSearchDBExecuteThread::Finish(int pTimeoutMs) {
  RequestEnd();
  return wait(QDeadlineTimer(pTimeoutMs));
}

void TLMRSearchDBExecuteThread::Release(std::unique_ptr<TLMRSearchDBExecuteThread> pThread, int pTimeoutMs) {
  if (!pThread || pThread->Finish(pTimeoutMs)) return;
  TLogInfo::AddLog(QStringLiteral("Search thread still running; it is freed when it ends"));
  TLMRSearchDBExecuteThread* lThread = pThread.release();
  connect(lThread, &QThread::finished, lThread, &QObject::deleteLater);
  // It may have ended between the wait and the connection.
  if (lThread->isFinished()) lThread->deleteLater();
}

void TLMRSearchDBExecuteThread::Post(std::function<void()> pCall) {
  if (!pCall) return;
  // Queued on this object, which lives on the receiver's thread and outlives
  // the worker; the receiver is looked at there, where it is freed.
  QMetaObject::invokeMethod(
      this,
      [this, lCall = std::move(pCall)]() {
        if (vReceiver) lCall();
      },
      Qt::QueuedConnection);
}

void TLMRSearchDBExecuteThread::run() {
  if (!OnDataWriter) return;
  // The end step follows whatever happens to the jobs.
  struct TEndStep {
    TLMRSearchDBExecuteThread* Thread;
    ~TEndStep() {
      if (Thread->OnDataEnd) Thread->Post(Thread->OnDataEnd);
    }
  } lEndStep{this};
  if (OnDataStart) Post(OnDataStart);

  std::vector<TLMRSearchJob*> lOrdered;
  for (TSearchResultType lType : kSearchResultTypeOrder)
    for (const auto& lJob : vJobs)
      if (lJob->Type() == lType) lOrdered.push_back(lJob.get());

  for (TLMRSearchJob* lJob : lOrdered) {
    if (Terminated()) break;
    try {
      TLMRSearchResultPtr lResult = lJob->Run(*this);
      if (!lResult || Terminated()) continue;
      const TSearchResultType lType = lJob->Type();
      Post([lWriter = OnDataWriter, lType, lSearch = vSearchString, lResult]() mutable {
        lWriter(lType, lSearch, std::move(lResult));
      });
    } catch (const std::exception& e) {
      TLogInfo::AddLog(QStringLiteral("Search type %1 failed: %2")
                           .arg(int(lJob->Type()))
                           .arg(QString::fromUtf8(e.what())));
    } catch (...) {
      TLogInfo::AddLog(QStringLiteral("Search type %1 failed").arg(int(lJob->Type())));
    }
  }
}
