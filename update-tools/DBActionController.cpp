/*
 * Drives a run: Execute resets the shared counters, fires the start hook, lets PrepareFiles clear
 * the ground and calls ProcessFile for one name after another. Errors and cancel requests are not
 * handled where they arise but left in m_PendingError and m_CancelFlag, which the loop tests
 * between databases. Requests get in while ReportProgress or the start of the run processes
 * events, on the same thread. The remaining methods are tools a descendant uses inside ProcessFile
 * to copy a table or find a row.
 */
#include "update-tools/DBActionController.h"

#include <QCoreApplication>
#include <QThread>

#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"
#include "update-tools/ADOXACCESSDBHandler.h"
#include "update-tools/DiffTableMerge.h"

TDBActionController::TDBActionController() = default;

TDBActionController::~TDBActionController() = default;

void TDBActionController::GetAvailableFiles(std::vector<TDBActionFileItem>& liFiles) const {
  liFiles.clear();
  for (const auto& [lName, lItem] : m_Files) liFiles.push_back(*lItem);
}

bool TDBActionController::Execute(bool bCompactAfterFinish) {
  QStringList lNames;
  for (const auto& [lName, lItem] : m_Files) lNames.append(lItem->FileName);
  return Execute(lNames, bCompactAfterFinish);
}

bool TDBActionController::Execute(const QStringList& FileList, bool bCompactAfterFinish) {
  // Hooks and processed events can call back in here during a run; such a call must return before
  // it resets the counters of the run in progress.
  if (m_Active) return false;
  m_FileCount = quint32(FileList.size());
  m_CurrentFile = 0;
  m_TableCount = 0;
  m_CurrentTable = 0;
  m_RecordCount = 0;
  m_CurrentRecord = 0;
  m_OverallRecordCount = 0;
  m_OverallCurrentRecord = 0;
  m_CancelFlag = false;
  m_PendingError.clear();
  m_LastError.clear();
  m_Active = true;

  Fire(OnStart);
  Pump();
  PrepareFiles(FileList);
  for (const QString& lName : FileList) {
    if (m_CancelFlag || ErrorRaised()) break;
    m_CurrentFileName = lName;
    // The return value is not used because false can also mean a cancel; the pending error and the
    // cancel flag tell the two apart.
    ProcessFile(lName, bCompactAfterFinish);  // failures arrive as errors
    if (ErrorRaised()) break;
    ++m_CurrentFile;
  }
  // An error takes precedence over a cancel: with both present, the error is reported and OnCancel
  // is not fired. m_Active is cleared first, so the hook finds the run ended.
  if (ErrorRaised()) {
    m_Active = false;
    m_LastError = m_PendingError;
    m_PendingError.clear();
    if (OnError) {
      OnError(this, m_LastError);
    } else {
      TLogInfo::AddLog(QStringLiteral("Error: ") + m_LastError);
    }
    return false;
  }
  if (!m_CancelFlag) m_CurrentFile = qint32(m_FileCount);
  m_CurrentFileName.clear();
  // Reported while still active, so that a hook cannot start a run inside this one.
  ReportProgress();
  m_Active = false;
  // Tested after the last report because its event processing can still let in a cancel.
  if (m_CancelFlag) {
    Fire(OnCancel);
    return false;
  }
  Fire(OnFinish);
  return true;
}

// Sets a flag and returns; the work goes on until its next test of CancelRequested.
void TDBActionController::CancelGeneration() {
  if (!m_Active) return;
  m_CancelFlag = true;
  Fire(OnCancelling);
}

bool TDBActionController::RaiseError(const QString& pMessage) {
  // The first message is kept, as later ones may merely follow from it. The text itself is the
  // error state, so an empty message would not stop the run. The constant false lets callers write
  // "return RaiseError(...)".
  if (m_PendingError.isEmpty()) m_PendingError = pMessage;
  return false;
}

void TDBActionController::PrepareFiles(const QStringList& pNames) { Q_UNUSED(pNames); }

void TDBActionController::Fire(const TNotifyEvent& pEvent) {
  if (pEvent) pEvent(this);
}

void TDBActionController::Pump() {
  // Events are processed on the application's own thread; on another thread, or without an
  // application object, this does nothing.
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    QCoreApplication::processEvents();
}

void TDBActionController::ReportProgress() {
  // About once per whole percent of a table, and at its first and last record.
  const qint64 lPercent = m_RecordCount > 0 ? qint64(m_CurrentRecord) * 100 / m_RecordCount : 0;
  // With 1000 records, record 10 gives 1 percent and is reported, while 11 to 19 give 1 again and
  // return here, without processing events either. The percent is computed in 64 bits because a
  // count above about 21 million times 100 no longer fits in 32.
  if (m_CurrentRecord != 0 && m_CurrentRecord != m_RecordCount && lPercent == m_LastPercent) return;
  m_LastPercent = lPercent;
  if (OnProgress) {
    try {
      OnProgress(this, m_FileCount, m_CurrentFile, m_TableCount, m_CurrentTable, m_RecordCount,
                 m_CurrentRecord);
    } catch (...) {
      // The window's trouble is not the merge's.
    }
  }
  Pump();
}

void TDBActionController::FireCompacting() { Fire(OnCompacting); }

bool TDBActionController::CopyMissingTable(tADOXACCESSDBHandler* pSource, tADOXACCESSDBHandler* pTarget,
                                           const QString& pTable) {
  // The whole copy counts as one record, since a single statement moves all the rows.
  m_RecordCount = 1;
  m_CurrentRecord = 0;
  ReportProgress();
  // Attaching the source file to the target's connection lets one INSERT ... SELECT read from one
  // database and write to the other.
  const QString lSchema = pTarget->AttachDatabase(pSource->DatabasePath());
  std::vector<TADOXTableColumn> lColumns;
  if (lSchema.isEmpty() || !pSource->GetTableFields(pTable, lColumns) ||
      !pTarget->CopyTableDefFrom(pSource, pTable, true, true))
    return false;
  // Every row as it is, whatever its tag; the new table keeps the tag field.
  QStringList lNames;
  // Naming the columns on both sides pairs them by name, so their order in the two tables does not
  // matter.
  for (const TADOXTableColumn& lColumn : lColumns) lNames.append(SQLTools::QuoteIdentifier(lColumn.Name()));
  const QString lList = lNames.join(QStringLiteral(", "));
  QStringList lSourceTables;
  pSource->GetTables(lSourceTables);
  QString lSourceTable = pTable;
  for (const QString& lName : lSourceTables)
    if (lName.compare(pTable, Qt::CaseInsensitive) == 0) lSourceTable = lName;
  if (!pTarget->SQLExecute(QStringLiteral("INSERT INTO main.") + SQLTools::QuoteIdentifier(lSourceTable) +
                           QStringLiteral(" (") + lList + QStringLiteral(") SELECT ") + lList +
                           QStringLiteral(" FROM ") + lSchema + QLatin1Char('.') +
                           SQLTools::QuoteIdentifier(lSourceTable)))
    return false;
  m_CurrentRecord = 1;
  ReportProgress();
  return true;
}

bool TDBActionController::IsPrimaryKeyEqual(tADOXACCESSDBHandler* pSource, tADOXACCESSDBHandler* pTarget,
                                            const QString& pTable) {
  return pSource->IsIndexEqual(pTarget, pTable, TADOXTableIndex::kPrimaryKeyName);
}

bool TDBActionController::ReadKeyValues(TDiffTableMerge& pTable, TMergeKeys& pKeys) {
  // All values are cleared first so that an early return leaves no pointer into the previous row.
  for (TMergeKey& lKey : pKeys) lKey.vValue = nullptr;
  for (TMergeKey& lKey : pKeys) {
    if (lKey.vSourceColumn < 0) return false;
    lKey.vValue = pTable.SourceValue(lKey.vSourceColumn);
    if (!lKey.vValue) return false;
  }
  return true;
}

// This and LocateByFields run the same search; what differs is the key fields given to Prepare:
// those of the primary key here, the table's comparable fields there.
bool TDBActionController::SeekByPrimaryKey(TDiffTableMerge& pTable, const TMergeKeys& pKeys) {
  return pTable.Find(pKeys);
}

bool TDBActionController::LocateByFields(TDiffTableMerge& pTable, const TMergeKeys& pKeys) {
  return pTable.Find(pKeys);
}
