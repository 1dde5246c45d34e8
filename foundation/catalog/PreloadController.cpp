/*
 * Warms the database cache with queries run on a worker thread and hands the end of the work back
 * to the controller's own thread. DoPreload lets Init copy the table data, starts m_Worker on
 * Execute, and the worker then queues PreloadFinished through m_Receiver. That queued call needs a
 * running event loop; until it is handled, m_Thread stays set and blocks a second start. A derived
 * TPreloadThread supplies the queries in PreloadTables and runs them with RunPreloadQuery.
 */
#include "foundation/catalog/PreloadController.h"

#include <QMetaObject>
#include <QObject>
#include <system_error>

#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"

// ---- TPreloadThread ---------------------------------------------------------

TPreloadThread::TPreloadThread() = default;

TPreloadThread::~TPreloadThread() = default;

bool TPreloadThread::Init(tDBBackend* pDBBackend) {
  if (!pDBBackend) return false;
  m_Tables.clear();
  for (const QString& lName : pDBBackend->LogicalTableNames()) {
    const tDBPhysTableInfo lInfo = pDBBackend->GetPhysTableInfo(lName, 1);
    // A table skipped here is simply absent later: GetFirstPhysTableInfo then returns a default
    // entry, whose IsValid is false, and RunPreloadQuery refuses it.
    if (!lInfo.IsValid() || !lInfo.DBHandler) continue;
    m_Tables.insert(lName.toCaseFolded(),
                    {lName, lInfo.TableName, lInfo.DBHandler->DatabasePath(), lInfo.DBHandler->DBType()});
  }
  return true;
}

void TPreloadThread::Execute() {
  // An exception leaving the thread function would end the program through std::terminate, and the
  // queued end notice would not be sent.
  try {
    PreloadTables();
  } catch (...) {
    // A warm-up that fails costs only the warm-up.
  }
}

void TPreloadThread::PreloadTables() {}

TPreloadTableInfo TPreloadThread::GetFirstPhysTableInfo(const QString& pLogicalTableName) const {
  return m_Tables.value(pLogicalTableName.toCaseFolded());
}

bool TPreloadThread::RunPreloadQuery(const TPreloadTableInfo& pTable, const QString& pAlias,
                                     const std::vector<TPreloadJoin>& pJoins, const QString& pSelect,
                                     const QString& pWhere, const QString& pOrderBy,
                                     const QVariantList& pParams) {
  if (!pTable.IsValid()) return false;
  try {
    std::unique_ptr<tDBHandler> lDB = tDBHandler::CreateDBHandlerFromType(pTable.DBPath, pTable.DBType);
    if (!lDB) return false;
    lDB->SetReadOnly(true);
    lDB->SetDBPassword(m_DBPassword);
    if (!lDB->OpenDatabase()) return false;
    QString lFrom = SQLTools::QuoteIdentifier(pTable.TableName) + QStringLiteral(" AS ") + pAlias;
    for (const TPreloadJoin& lJoin : pJoins) {
      QString lRef = SQLTools::QuoteIdentifier(lJoin.Table.TableName);
      // A table in the same file needs no attached schema. For another file the reference becomes
      // schema.table, both parts quoted.
      if (lJoin.Table.DBPath != pTable.DBPath) {
        const QString lSchema = lDB->AttachDatabase(lJoin.Table.DBPath);
        if (lSchema.isEmpty()) return false;
        lRef = SQLTools::QuoteIdentifier(lSchema) + QLatin1Char('.') + lRef;
      }
      lFrom += QStringLiteral(" LEFT JOIN ") + lRef + QStringLiteral(" AS ") + lJoin.Alias +
               QStringLiteral(" ON ") + lJoin.Condition;
    }
    QString lSQL = QStringLiteral("SELECT ") + pSelect + QStringLiteral(" FROM ") + lFrom;
    if (!pWhere.isEmpty()) lSQL += QStringLiteral(" WHERE ") + pWhere;
    if (!pOrderBy.isEmpty()) lSQL += QStringLiteral(" ORDER BY ") + pOrderBy;
    std::unique_ptr<tDBDataset> lDS = lDB->GetDataset(lSQL, dsSQL, pParams, false);
    if (!lDS) return false;
    lDS->SetUniDirectional(true);
    bool lOK = lDS->Open();
    // Reading every row brings the pages into the cache.
    for (; lOK && !lDS->Eof() && !Terminated(); lDS->Next()) {
    }
    // A loop ended early by Terminated still counts as success unless the dataset reports a
    // failure.
    lOK = lOK && !lDS->Failed();
    lDS->Close();
    lDS.reset();
    lDB->CloseDatabase();
    return lOK;
  } catch (...) {
    return false;
  }
}

// ---- TPreloadController -----------------------------------------------------

TPreloadController::TPreloadController(tDBBackend* pDBBackend)
    : m_DBBackend(pDBBackend), m_Receiver(std::make_unique<QObject>()) {}

TPreloadController::~TPreloadController() {
  if (m_Thread) m_Thread->Terminate();
  // Terminate only sets a flag, so this waits until the worker has noticed it. m_Thread must
  // outlive the join because the worker uses it through a raw pointer.
  if (m_Worker.joinable()) m_Worker.join();
  m_Receiver.reset();
}

std::unique_ptr<TPreloadThread> TPreloadController::CreatePreloadThread() {
  return std::make_unique<TPreloadThread>();
}

void TPreloadController::DoPreload() {
  if (m_PreloadActive || m_Thread) return;
  std::unique_ptr<TPreloadThread> lThread = CreatePreloadThread();
  if (!lThread || !lThread->Init(m_DBBackend)) return;
  lThread->SetDataLanguage(FOnGetCurrentDataLanguage ? FOnGetCurrentDataLanguage() : QStringLiteral("DE"));
  lThread->SetDBPassword(m_DBPassword);
  m_Thread = std::move(lThread);
  TLogInfo::AddLog(QStringLiteral("Search preload started"));
  // Set before the callback, so a DoPreload called from inside it returns at once.
  m_PreloadActive = true;
  if (FOnPreloadStart) FOnPreloadStart(this);
  TPreloadThread* lWork = m_Thread.get();
  QObject* lReceiver = m_Receiver.get();
  try {
    m_Worker = std::thread([this, lWork, lReceiver] {
      lWork->Execute();
      QMetaObject::invokeMethod(
          lReceiver, [this] { PreloadFinished(); }, Qt::QueuedConnection);
    });
  } catch (const std::system_error& e) {
    TLogInfo::AddLog(QStringLiteral("Search preload ERROR: ") + QString::fromLocal8Bit(e.what()));
    // No thread was started, so nothing will queue the end. The direct call clears the state and
    // answers the start callback already given.
    PreloadFinished();
  }
}

void TPreloadController::PreloadFinished() {
  // The worker posts this as its last step, so the join is short.
  if (m_Worker.joinable()) m_Worker.join();
  m_Thread.reset();
  m_PreloadActive = false;
  TLogInfo::AddLog(QStringLiteral("Search preload finished"));
  // Called last, with the state already cleared, so the callback can start another preload.
  if (FOnPreloadFinished) FOnPreloadFinished(this);
}
