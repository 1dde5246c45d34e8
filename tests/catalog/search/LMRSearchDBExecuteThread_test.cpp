// The complete search's worker with fake jobs and a real slow statement:
// its fixed order, a failing type among others, an end request during a
// long query, and an owner that goes while the worker runs.
#include "catalog/search/LMRSearchDBExecuteThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "LogCapture.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"

namespace {

// What the jobs and the events saw, in order.
struct TTrace {
  // Guards Run, which the jobs fill from the worker. Written and Events are filled by the
  // callbacks on the owner's thread and need no lock.
  std::mutex Mutex;
  std::vector<TSearchResultType> Run;      // in the worker
  std::vector<TSearchResultType> Written;  // on the owner's thread
  std::vector<QString> Events;
  // Atomic because both the jobs and the callbacks can set it.
  std::atomic<bool> WrongThread = false;

  void AddRun(TSearchResultType pType) {
    std::lock_guard lLock(Mutex);
    Run.push_back(pType);
  }
};

// The ways a fake job can end: with a result, with a null result, with a standard exception, or
// with a thrown value that is not an exception class.
enum class TFake { Ok, Nothing, Throws, ThrowsOther };

class TFakeJob : public TLMRSearchJob {
 public:
  TFakeJob(TSearchResultType pType, TTrace& pTrace, TFake pKind = TFake::Ok)
      : TLMRSearchJob(pType), vTrace(pTrace), vKind(pKind) {}
  TLMRSearchResultPtr Run(TLMRSearchJobContext&) override {
    // The tests run on the application's thread, so a job that finds itself there was not run by
    // the worker.
    if (QThread::currentThread() == qApp->thread()) vTrace.WrongThread = true;
    // Noted before the job can fail, so a failing type still counts as run.
    vTrace.AddRun(Type());
    switch (vKind) {
      case TFake::Nothing:
        return nullptr;
      case TFake::Throws:
        throw std::runtime_error("no connection");
      case TFake::ThrowsOther:
        // An int is not caught by a handler for std::exception. The worker needs a catch-all for
        // it, because an exception that leaves a thread ends the program.
        throw 42;
      case TFake::Ok:
        break;
    }
    // Carries only its type, without a dataset or a connection, which is enough to check the order
    // and the handover.
    auto lResult = std::make_shared<TLMRSearchResult>();
    lResult->Type = Type();
    return lResult;
  }

 private:
  TTrace& vTrace;
  TFake vKind;
};

// Wires the events of a thread to the trace; the receiver is pOwner.
void Wire(TLMRSearchDBExecuteThread& pThread, TTrace& pTrace) {
  // The callbacks copy this lambda, because they are called after Wire has returned. The trace is
  // held by reference and must outlive the thread.
  const auto OnOwnerThread = [&pTrace] {
    if (QThread::currentThread() != qApp->thread()) pTrace.WrongThread = true;
  };
  pThread.OnDataStart = [&pTrace, OnOwnerThread] {
    OnOwnerThread();
    pTrace.Events.push_back("start");
  };
  pThread.OnDataEnd = [&pTrace, OnOwnerThread] {
    OnOwnerThread();
    pTrace.Events.push_back("end");
  };
  pThread.OnDataWriter = [&pTrace, OnOwnerThread](TSearchResultType pType, const QString& pSearch,
                                                  TLMRSearchResultPtr pResult) {
    OnOwnerThread();
    EXPECT_EQ(pSearch, "3RT");
    // A null result leaves the callback here, so it is not counted as written.
    ASSERT_TRUE(pResult);
    EXPECT_EQ(pResult->Type, pType);
    pTrace.Written.push_back(pType);
    pTrace.Events.push_back("write");
  };
  pThread.SetSearchString("3RT");
}

// Processes events until the predicate holds (or a generous limit).
template <typename F>
bool ProcessUntil(F pDone, int pLimitMs = 20000) {
  // The callbacks are delivered through this thread's event loop, so simply blocking until the
  // worker is done would not bring them in. The limit turns a worker that hangs into a failed
  // test.
  QDeadlineTimer lDeadline(pLimitMs);
  while (!pDone() && !lDeadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked once more, so a condition met just as the time ran out still counts.
  return pDone();
}

// The end step has to be the last event; anything delivered after it makes this false.
bool Ended(const TTrace& pTrace) { return !pTrace.Events.empty() && pTrace.Events.back() == "end"; }

using TTypes = std::vector<TSearchResultType>;

TEST(LMRSearchDBExecuteThread, RunsTheTypesInTheFixedOrderWhateverItIsGiven) {
  struct Case {
    TTypes given;
    TTypes expected;
  };
  const Case kCases[] = {
      {{rtCustomerArticles, rtArticlesOld, rtDocuments, rtTreeNodes, rtArticlesDescriptions, rtArticles},
       {rtArticles, rtArticlesDescriptions, rtTreeNodes, rtDocuments, rtArticlesOld, rtCustomerArticles}},
      {{rtDocuments, rtArticles}, {rtArticles, rtDocuments}},
      {{rtTreeNodes, rtCustomerArticles, rtArticlesDescriptions},
       {rtArticlesDescriptions, rtTreeNodes, rtCustomerArticles}},
      // A type outside the six is not run.
      {{rtNONE, rtArticlesOld}, {rtArticlesOld}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    TTrace lTrace;
    // The owner is declared before the thread and after the trace, so the thread goes first, and
    // the trace that jobs and callbacks write to goes last.
    QObject lOwner;
    TLMRSearchDBExecuteThread lThread(&lOwner);
    Wire(lThread, lTrace);
    // Added in the order of the case, so the expected order can only come from the thread itself.
    for (TSearchResultType lType : c.given) lThread.AddJob(std::make_unique<TFakeJob>(lType, lTrace));
    lThread.start();
    ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
    EXPECT_EQ(lTrace.Run, c.expected);
    EXPECT_EQ(lTrace.Written, c.expected);
    ASSERT_FALSE(lTrace.Events.empty());
    EXPECT_EQ(lTrace.Events.front(), "start");
    // One start, one write for each type and one end: six types give 8 events, and an empty list
    // still gives 2.
    EXPECT_EQ(lTrace.Events.size(), c.expected.size() + 2);
    EXPECT_FALSE(lTrace.WrongThread) << "readers in the worker, writers on the owner's thread";
  }
}

TEST(LMRSearchDBExecuteThread, AFailingTypeLeavesTheOthers) {
  TLogCapture lLog;
  // The three failures must look the same from outside: the job was run, nothing is written for
  // it, and the types before and after it are not affected.
  for (TFake lFailure : {TFake::Nothing, TFake::Throws, TFake::ThrowsOther}) {
    TTrace lTrace;
    QObject lOwner;
    TLMRSearchDBExecuteThread lThread(&lOwner);
    Wire(lThread, lTrace);
    lThread.AddJob(std::make_unique<TFakeJob>(rtArticles, lTrace));
    lThread.AddJob(std::make_unique<TFakeJob>(rtArticlesDescriptions, lTrace, lFailure));
    lThread.AddJob(std::make_unique<TFakeJob>(rtDocuments, lTrace));
    lThread.start();
    ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); })) << "the end step runs after any failure";
    EXPECT_EQ(lTrace.Run, (TTypes{rtArticles, rtArticlesDescriptions, rtDocuments}));
    EXPECT_EQ(lTrace.Written, (TTypes{rtArticles, rtDocuments}));
  }
  // The message of the standard exception has to reach the log; the other two failures have no
  // such text.
  EXPECT_TRUE(lLog.Contains("failed: no connection"));
}

TEST(LMRSearchDBExecuteThread, WithoutAWriterItEndsAtOnce) {
  TTrace lTrace;
  QObject lOwner;
  TLMRSearchDBExecuteThread lThread(&lOwner);
  Wire(lThread, lTrace);
  // Taken away after wiring, so the start and end callbacks are still set and would leave a trace
  // if they were called.
  lThread.OnDataWriter = nullptr;
  lThread.AddJob(std::make_unique<TFakeJob>(rtArticles, lTrace));
  lThread.start();
  // Waits for the thread itself, since there is no end event to wait for in this case.
  ASSERT_TRUE(lThread.wait(QDeadlineTimer(20000)));
  // Delivers whatever might be queued; without this the empty lists below would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(lTrace.Run.empty());
  EXPECT_TRUE(lTrace.Events.empty());
}

// A database and a statement that runs until it is interrupted.
class SlowQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("Search.db");
    // On success the call returns the path it was given.
    ASSERT_EQ(TDAOTools::CreateDatabase(path), path);
    tDBHandler lDB(path, dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    ASSERT_TRUE(
        lDB.SQLExecute(QStringLiteral("CREATE TABLE A (PartNo TEXT); INSERT INTO A VALUES ('7QX2 100');")));
    // The jobs get the path and open the file on their own, so the connection used for filling it
    // is closed here.
    lDB.CloseDatabase();
  }
  // The job lets the test know when its statement has begun.
  class TSlowJob : public TLMRSearchSQLJob {
   public:
    // The statement counts up to 4,000,000,000 one row at a time, far beyond the time limits of
    // the tests, so it ends only by being interrupted. The limit is a qint64 because it does not
    // fit into a 32-bit int.
    TSlowJob(const QString& pPath, QSemaphore& pStarted, TTrace& pTrace)
        : TLMRSearchSQLJob(rtArticles, pPath, dtADOACC,
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                          "WHERE i < ?) SELECT COUNT(*) AS C FROM n"),
                           {qint64(4000000000LL)}),
          vStarted(pStarted),
          vTrace(pTrace) {}
    TLMRSearchResultPtr Run(TLMRSearchJobContext& pContext) override {
      vTrace.AddRun(Type());
      // Signalled just before the statement starts, not from inside it. A test that wants to hit
      // the running statement has to wait a little longer.
      vStarted.release();
      TLMRSearchResultPtr lResult = TLMRSearchSQLJob::Run(pContext);
      // Left to finish, the count would give a result, so a null one is taken as the sign of the
      // interruption.
      vInterrupted = lResult == nullptr;
      return lResult;
    }
    std::atomic<bool> vInterrupted = false;

   private:
    QSemaphore& vStarted;
    TTrace& vTrace;
  };

  QTemporaryDir dir;
  QString path;
};

TEST_F(SlowQueryTest, TheResultOfAQuickStatementIsHandedOverOpen) {
  TTrace lTrace;
  QObject lOwner;
  TLMRSearchDBExecuteThread lThread(&lOwner);
  Wire(lThread, lTrace);
  QString lPartNo;
  // Replaces the writer set by Wire, so Written stays empty here and the test relies on the start
  // and end events only.
  lThread.OnDataWriter = [&](TSearchResultType, const QString&, TLMRSearchResultPtr pResult) {
    // The result carries the dataset together with its connection, which is what lets the rows be
    // read here, outside the worker.
    ASSERT_TRUE(pResult && pResult->DS && pResult->DB);
    EXPECT_TRUE(pResult->DB->DatabaseActive()) << "the connection stays open for the grid";
    lPartNo = pResult->DS->AsString(QStringLiteral("PartNo")).value_or(QString());
  };
  lThread.AddJob(std::make_unique<TLMRSearchSQLJob>(rtArticles, path, dtADOACC,
                                                    "SELECT PartNo FROM A WHERE PartNo LIKE ?",
                                                    QVariantList{QStringLiteral("7QX%")}));
  lThread.start();
  ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
  EXPECT_EQ(lPartNo, "7QX2 100");
}

TEST_F(SlowQueryTest, TheCountQueryGivesTheWholeResultsTotal) {
  {
    tDBHandler lDB(path, dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    // With the row from SetUp the table holds five numbers: three begin with 7QX2, four with 7QX,
    // and none with 9.
    ASSERT_TRUE(lDB.SQLExecute(
        QStringLiteral("INSERT INTO A VALUES ('7QX2 101'), ('7QX2 102'), ('7QX3 100'), ('8KV1 100');")));
  }
  struct Case {
    const char* pattern;
    bool withCount;
    int total;
  };
  // Without a count query the total is -1, which keeps "not counted" apart from a counted 0.
  const Case kCases[] = {{"7QX2%", true, 3}, {"7QX%", true, 4}, {"9%", true, 0}, {"7QX%", false, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    TTrace lTrace;
    QObject lOwner;
    TLMRSearchDBExecuteThread lThread(&lOwner);
    Wire(lThread, lTrace);
    // The start value and the -3 below do not occur as totals, so a failure shows whether the
    // writer was not called or was called without a result.
    int lTotal = -2;
    lThread.OnDataWriter = [&](TSearchResultType, const QString&, TLMRSearchResultPtr pResult) {
      lTotal = pResult ? pResult->Total : -3;
    };
    // LIMIT 1 lets at most one row through, so a total of 3 or 4 can only come from the count
    // query.
    auto lJob = std::make_unique<TLMRSearchSQLJob>(rtArticles, path, dtADOACC,
                                                   "SELECT PartNo FROM A WHERE PartNo LIKE ? LIMIT 1",
                                                   QVariantList{QString::fromLatin1(c.pattern)});
    if (c.withCount)
      lJob->SetCountQuery(
          {"SELECT COUNT(PartNo) AS NCount FROM A WHERE PartNo LIKE ?", {QString::fromLatin1(c.pattern)}});
    lThread.AddJob(std::move(lJob));
    lThread.start();
    ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
    EXPECT_EQ(lTotal, c.total);
  }
}

TEST_F(SlowQueryTest, TheHitsFillATableOfTheJobThatTheCountAndTheRowsRead) {
  {
    tDBHandler lDB(path, dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    // Inserted out of order, so the sorted lists expected below depend on the ORDER BY of the row
    // query.
    ASSERT_TRUE(lDB.SQLExecute(
        QStringLiteral("INSERT INTO A VALUES ('7QX3 100'), ('7QX2 102'), ('8KV1 100'), ('7QX2 101');")));
  }
  // A temp table belongs to the connection that made it. That is why several jobs can use the same
  // table name without seeing each other's hits.
  const QString lHits = QStringLiteral("temp.") + QLatin1String(TLMRSearchSQLJob::kHitsTable);
  struct Case {
    TSearchResultType type;
    const char* pattern;  // empty: the hits statement fails
    QStringList rows;
  };
  const Case kCases[] = {{rtArticles, "7QX2%", {"7QX2 100", "7QX2 101", "7QX2 102"}},
                         {rtArticlesDescriptions, "8KV%", {"8KV1 100"}},
                         {rtArticlesOld, "9%", {}},
                         {rtCustomerArticles, "", {}}};
  TTrace lTrace;
  QObject lOwner;
  TLMRSearchDBExecuteThread lThread(&lOwner);
  Wire(lThread, lTrace);
  std::map<TSearchResultType, std::pair<int, QStringList>> lResults;
  lThread.OnDataWriter = [&](TSearchResultType pType, const QString&, TLMRSearchResultPtr pResult) {
    // The entry is created by this access, so a type without an entry is one the writer was not
    // called for.
    auto& [lTotal, lRows] = lResults[pType];
    lTotal = pResult->Total;
    // The dataset arrives at its first row, and Eof is true at once for a search without hits.
    for (; !pResult->DS->Eof(); pResult->DS->Next())
      lRows << pResult->DS->AsString(QStringLiteral("PartNo")).value_or(QString());
  };
  // Jobs of one search each have their table, on their own connection.
  for (const Case& c : kCases) {
    auto lJob = std::make_unique<TLMRSearchSQLJob>(
        c.type, path, dtADOACC,
        QStringLiteral("SELECT PartNo FROM A WHERE PartNo IN (SELECT PartNo FROM %1) ORDER BY PartNo").arg(lHits),
        QVariantList{});
    // Run before the other two statements, which both read the table it fills. The empty pattern
    // asks for a table that does not exist and so makes this step fail.
    lJob->SetHitsQuery(*c.pattern ? TSQLCondition{"SELECT PartNo FROM A WHERE PartNo LIKE ?", {c.pattern}}
                                  : TSQLCondition{"SELECT PartNo FROM NoSuchTable", {}});
    lJob->SetCountQuery({QStringLiteral("SELECT COUNT(*) AS NCount FROM %1").arg(lHits), {}});
    lThread.AddJob(std::move(lJob));
  }
  TLogCapture log;
  lThread.start();
  ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    if (!*c.pattern) {
      EXPECT_FALSE(lResults.count(c.type)) << "a failed search hands nothing over";
      continue;
    }
    ASSERT_TRUE(lResults.count(c.type));
    // The total comes from the count over the hits and the list from the rows. Both must agree
    // with the case, also when both are empty.
    EXPECT_EQ(lResults[c.type].first, c.rows.size());
    EXPECT_EQ(lResults[c.type].second, c.rows);
  }
  EXPECT_TRUE(log.Contains("NoSuchTable"));
}

TEST_F(SlowQueryTest, FilesTheQueryJoinsAreAttachedUnderTheirNames) {
  const QString lOther = dir.filePath("Other.db");
  ASSERT_EQ(TDAOTools::CreateDatabase(lOther), lOther);
  {
    tDBHandler lDB(lOther, dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    ASSERT_TRUE(
        lDB.SQLExecute(QStringLiteral("CREATE TABLE B (PartNo TEXT, Cust TEXT); INSERT INTO B VALUES "
                                      "('7QX2 100', 'WERK-1');")));
  }
  struct Case {
    const char* schema;
    QString cust;  // none: the job hands nothing over
  };
  // The query speaks of db1. Asking for the file under db2 makes the job log that it is not
  // attached so, and nothing is handed over.
  for (const Case& c : {Case{"db1", "WERK-1"}, Case{"db2", QString()}}) {
    SCOPED_TRACE(c.schema);
    TTrace lTrace;
    QObject lOwner;
    TLMRSearchDBExecuteThread lThread(&lOwner);
    Wire(lThread, lTrace);
    QString lCust;
    // Not called in the failing case, which leaves the text empty as the case expects.
    lThread.OnDataWriter = [&](TSearchResultType, const QString&, TLMRSearchResultPtr pResult) {
      lCust = pResult->DS->AsString(QStringLiteral("Cust")).value_or(QString());
    };
    auto lJob = std::make_unique<TLMRSearchSQLJob>(
        rtArticles, path, dtADOACC, "SELECT A.PartNo, B.Cust FROM A JOIN db1.B B ON B.PartNo = A.PartNo",
        QVariantList{});
    lJob->SetAttachments({{lOther, QString::fromLatin1(c.schema)}});
    lThread.AddJob(std::move(lJob));
    // A new capture for each case, so the message of one case cannot count for the other.
    TLogCapture log;
    lThread.start();
    ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
    EXPECT_EQ(lCust, c.cust);
    EXPECT_EQ(log.Contains("is not attached as"), c.cust.isEmpty());
  }
}

TEST_F(SlowQueryTest, AnEndRequestInterruptsTheQuerySkipsTheRestAndStillEnds) {
  TTrace lTrace;
  QSemaphore lStarted;
  QObject lOwner;
  TLMRSearchDBExecuteThread lThread(&lOwner);
  Wire(lThread, lTrace);
  auto lSlow = std::make_unique<TSlowJob>(path, lStarted, lTrace);
  // The thread takes over the job, so this pointer is only good while the thread still keeps it.
  // It is read below before the thread goes out of scope.
  TSlowJob* lSlowJob = lSlow.get();
  lThread.AddJob(std::move(lSlow));
  // These would run after the slow job in the fixed order, and they show that an end request also
  // stops what has not begun.
  for (TSearchResultType lType : {rtArticlesDescriptions, rtTreeNodes, rtDocuments})
    lThread.AddJob(std::make_unique<TFakeJob>(lType, lTrace));
  lThread.start();
  ASSERT_TRUE(lStarted.tryAcquire(1, 20000));
  // The semaphore is released before the statement begins, so this pause lets the worker get into
  // it. Without it the request might arrive first, and no interruption would be tested.
  QThread::msleep(50);  // into the statement
  // Asks the worker to end and waits for it; the result is false if it still runs after the 20
  // seconds.
  EXPECT_TRUE(lThread.Finish(20000)) << "the statement was interrupted";
  EXPECT_TRUE(lSlowJob->vInterrupted);
  // The end step is delivered even after an end request, so the owner can always rely on it to
  // clear up.
  ASSERT_TRUE(ProcessUntil([&] { return Ended(lTrace); }));
  EXPECT_EQ(lTrace.Run, (TTypes{rtArticles})) << "no type begins after the request";
  EXPECT_TRUE(lTrace.Written.empty());
}

TEST_F(SlowQueryTest, AnOwnerThatGoesMeanwhileGetsNothingAndFreeingDoesNotHang) {
  TTrace lTrace;
  QSemaphore lStarted;
  // On the heap, so that it can be destroyed while the worker is still busy.
  auto lOwner = std::make_unique<QObject>();
  auto lThread = std::make_unique<TLMRSearchDBExecuteThread>(lOwner.get());
  Wire(*lThread, lTrace);
  lThread->AddJob(std::make_unique<TFakeJob>(rtArticles, lTrace));
  // Has the same type as the fake job added before it. When it signals, the fake job is done and
  // its result waits in the queue.
  lThread->AddJob(std::make_unique<TSlowJob>(path, lStarted, lTrace));
  lThread->start();
  ASSERT_TRUE(lStarted.tryAcquire(1, 20000));
  // The first result and the start step are queued, not delivered yet.
  lOwner.reset();
  // Takes over the thread object and has to come back although the slow statement would run on by
  // itself.
  TLMRSearchDBExecuteThread::Release(std::move(lThread), 20000);
  QCoreApplication::processEvents();
  // processEvents does not carry out deferred deletions, so they are sent by hand, in case the
  // thread object was left to be deleted later.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(lTrace.Events.empty()) << "nothing reaches a receiver that is gone";
  EXPECT_TRUE(lTrace.Written.empty());
}

TEST_F(SlowQueryTest, FreeingTheThreadWhileItRunsDropsWhatIsQueued) {
  TTrace lTrace;
  QSemaphore lStarted;
  // The owner stays alive in this test, so it is the end of the thread object that has to keep the
  // queued steps from arriving.
  QObject lOwner;
  auto lThread = std::make_unique<TLMRSearchDBExecuteThread>(&lOwner);
  Wire(*lThread, lTrace);
  lThread->AddJob(std::make_unique<TFakeJob>(rtArticles, lTrace));
  lThread->AddJob(std::make_unique<TSlowJob>(path, lStarted, lTrace));
  lThread->start();
  ASSERT_TRUE(lStarted.tryAcquire(1, 20000));
  lThread.reset();  // asks it to end and waits
  // Gives the start step and the first result their chance to arrive; the trace stays empty only
  // if they were dropped.
  QCoreApplication::processEvents();
  EXPECT_TRUE(lTrace.Events.empty());
}

}  // namespace
