#pragma once
// A run over several databases, one after the other, with progress, cancel
// and error hooks: the base of the difference merge (DataUpdateController.h).
// A descendant knows the files and does the work of one database in
// ProcessFile; this class keeps the counters, reports and stops.
//
// Everything runs on the calling thread; after each report pending events
// are processed, so a window stays responsive and its cancel button works.
// Nothing throws: a failure inside a database is an error text that stops
// the run. It goes to OnError when that is set, otherwise it is kept
// (LastError) and logged; Execute answers false either way.
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class tADOXACCESSDBHandler;
class TDiffTableMerge;

// One database known to a run.
class TDBActionFileItem {
 public:
  TDBActionFileItem(const QString& pFileName, bool pExistsInSourceData, bool pExistsInTargetData)
      : FileName(pFileName),
        ExistsInSourceData(pExistsInSourceData),
        ExistsInTargetData(pExistsInTargetData) {}

  QString FileName;  // without folder and extension
  bool ExistsInSourceData;
  bool ExistsInTargetData;
};

// One field of a table's key and its value in the current difference row
// (the statement's own value; valid until the row changes).
struct TMergeKey {
  QString vField;
  int vSourceColumn = -1;  // -1: the difference table lacks the field
  sqlite3_value* vValue = nullptr;
};
using TMergeKeys = std::vector<TMergeKey>;

class TDBActionController {
 public:
  using TNotifyEvent = std::function<void(TDBActionController* Sender)>;
  using TProgressEvent =
      std::function<void(TDBActionController* Sender, quint32 FileCount, qint32 CurrentFile,
                         quint32 TableCount, qint32 CurrentTable, qint32 RecordCount, qint32 CurrentRecord)>;
  using TErrorEvent = std::function<void(TDBActionController* Sender, const QString& Message)>;

  TDBActionController();
  virtual ~TDBActionController();
  TDBActionController(const TDBActionController&) = delete;
  TDBActionController& operator=(const TDBActionController&) = delete;

  // A copy of every file item, in the order of their names.
  void GetAvailableFiles(std::vector<TDBActionFileItem>& liFiles) const;
  // Execute over the names of all file items.
  bool Execute(bool bCompactAfterFinish);
  // Processes the databases in the list's order until a cancel request or
  // an error. True when every database was processed; false when a run is
  // active already, after a cancel and after an error.
  virtual bool Execute(const QStringList& FileList, bool bCompactAfterFinish);
  // While a run is active: stops it before the next database, table or record.
  void CancelGeneration();

  bool Active() const { return m_Active; }
  QString CurrentFileName() const { return GetCurrentFileName(); }
  QString CurrentTableName() const { return m_CurrentTableName; }
  // The error that stopped the last run; empty after a run without one.
  QString LastError() const { return m_LastError; }

  void SetOnStart(TNotifyEvent pEvent) { OnStart = std::move(pEvent); }
  void SetOnProgress(TProgressEvent pEvent) { OnProgress = std::move(pEvent); }
  void SetOnCancelling(TNotifyEvent pEvent) { OnCancelling = std::move(pEvent); }
  void SetOnCancel(TNotifyEvent pEvent) { OnCancel = std::move(pEvent); }
  void SetOnFinish(TNotifyEvent pEvent) { OnFinish = std::move(pEvent); }
  void SetOnCompacting(TNotifyEvent pEvent) { OnCompacting = std::move(pEvent); }
  void SetOnError(TErrorEvent pEvent) { OnError = std::move(pEvent); }

 protected:
  // Creates the table in the target with its keys and fills it with every
  // row of the source's table.
  virtual bool CopyMissingTable(tADOXACCESSDBHandler* pSource, tADOXACCESSDBHandler* pTarget,
                                const QString& pTable);
  // The "PrimaryKey" of the table is the same in both.
  virtual bool IsPrimaryKeyEqual(tADOXACCESSDBHandler* pSource, tADOXACCESSDBHandler* pTarget,
                                 const QString& pTable);
  // Every key first without a value, then with the difference row's value of
  // its field; false when the difference table lacks a key field.
  virtual bool ReadKeyValues(TDiffTableMerge& pTable, TMergeKeys& pKeys);
  // Finds the current row by its key (the first equal one in key order).
  virtual bool SeekByPrimaryKey(TDiffTableMerge& pTable, const TMergeKeys& pKeys);
  // Finds the current row whose fields all equal the keys (no NULL is
  // different from another, texts compared without regard to case).
  virtual bool LocateByFields(TDiffTableMerge& pTable, const TMergeKeys& pKeys);
  // The work on one database; an error is raised through RaiseError.
  virtual bool ProcessFile(const QString& pName, bool pCompact) = 0;
  virtual QString GetCurrentFileName() const = 0;
  // Called before the first database of a run.
  virtual void PrepareFiles(const QStringList& pNames);

  // Stops the run after the current database with this error.
  bool RaiseError(const QString& pMessage);
  bool ErrorRaised() const { return !m_PendingError.isEmpty(); }
  bool CancelRequested() const { return m_CancelFlag; }
  // Reports progress (about once per percent of a table) and processes
  // pending events; an error in the hook is not the run's.
  void ReportProgress();
  void FireCompacting();

  // The known databases by name.
  std::map<QString, std::unique_ptr<TDBActionFileItem>> m_Files;
  QString m_SourceDataFilesExtension = QStringLiteral("mdb");
  QString m_TargetDataFilesExtension = QStringLiteral("mdb");
  QString m_SourceDataFolder;
  QString m_TargetDataFolder;
  quint32 m_FileCount = 0;
  qint32 m_CurrentFile = 0;
  QString m_CurrentFileName;
  quint32 m_TableCount = 0;
  qint32 m_CurrentTable = 0;
  QString m_CurrentTableName;
  qint32 m_RecordCount = 0;
  qint32 m_CurrentRecord = 0;
  qint64 m_OverallRecordCount = 0;
  qint64 m_OverallCurrentRecord = 0;
  bool m_Active = false;
  bool m_CancelFlag = false;

 private:
  void Fire(const TNotifyEvent& pEvent);
  void Pump();

  QString m_PendingError;
  QString m_LastError;
  qint64 m_LastPercent = -1;  // the percent of the table last reported

  TNotifyEvent OnStart;
  TProgressEvent OnProgress;
  TNotifyEvent OnCancelling;
  TNotifyEvent OnCancel;
  TNotifyEvent OnFinish;
  TNotifyEvent OnCompacting;
  TErrorEvent OnError;
};
