/*
 * Merges difference databases, named with the prefix "DIFF.", into the current databases of
 * another folder. For each name, ProcessFile copies the current database to a work file, applies
 * the differences table by table and row by row, and lets FinishFile put the result in place, so a
 * cancel or error during the merge leaves the current file as it was. ScanFolders pairs the files
 * of both folders in m_Files, and Init has to set the folders before a run. The counters inherited
 * from the base class are kept up on the way, and its progress reports are the points where a
 * cancel can arrive.
 */
#include "update-tools/DataUpdateController.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <limits>

#include "foundation/db/AccessConverter.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "update-tools/ADOXACCESSDBHandler.h"
#include "update-tools/DiffTableMerge.h"
#include "update-tools/MergeFiles.h"

namespace {

const QString kDiffPrefix = QStringLiteral("DIFF.");

QString Quote(const QString& pText) { return QLatin1Char('"') + pText + QLatin1Char('"'); }

QString OpenError(const QString& pPath) {
  return QStringLiteral("Error opening database ") + Quote(pPath) +
         QStringLiteral(" in exclusive mode. Update aborted.");
}

void LogMerge(const QString& pWhat, const QString& pDetail) {
  TLogInfo::AddLog(QStringLiteral("Merge\t") + pWhat + QLatin1Char('\t') + pDetail);
}

// The spelling of a name in a list, found without regard to case; empty when missing.
QString Spelled(const QStringList& pNames, const QString& pName) {
  for (const QString& lName : pNames)
    if (lName.compare(pName, Qt::CaseInsensitive) == 0) return lName;
  return {};
}

// Removes the work files of a database unless the merge put them in place.
class TTemporaryGuard {
 public:
  explicit TTemporaryGuard(const QString& pPath) : vPath(pPath) {}
  // Runs on every way out of the scope, including after success.
  ~TTemporaryGuard() { TMergeFiles::RemoveTemporary(vPath); }
  TTemporaryGuard(const TTemporaryGuard&) = delete;
  TTemporaryGuard& operator=(const TTemporaryGuard&) = delete;

 private:
  QString vPath;
};

// A name of a file of the folder without its extension when it ends in it.
QString BaseName(const QString& pFileName, const QString& pExtension) {
  const QString lSuffix = QLatin1Char('.') + pExtension;
  // With the extension "mdb", "Parts.MDB" gives "Parts"; ".mdb" alone gives an empty name, which
  // the callers skip.
  if (pFileName.size() <= lSuffix.size() || !pFileName.endsWith(lSuffix, Qt::CaseInsensitive)) return {};
  return pFileName.left(pFileName.size() - lSuffix.size());
}

}  // namespace

TDataUpdateController::TDataUpdateController() = default;

// Accepts "mdb" and ".mdb" alike. An empty extension or an active run leaves the field unchanged,
// so file names cannot change their form in the middle of a run. m_Files is not rebuilt here;
// ScanFolders has to be called for that.
void TDataUpdateController::SetExtension(QString& pField, const QString& pExtension, bool pActive) {
  QString lExtension = pExtension;
  if (lExtension.startsWith(QLatin1Char('.'))) lExtension.remove(0, 1);
  if (lExtension.isEmpty() || pActive) return;
  pField = lExtension;
}

void TDataUpdateController::SetDiffDataFilesExtension(const QString& pExtension) {
  SetExtension(m_SourceDataFilesExtension, pExtension, m_Active);
}

void TDataUpdateController::SetCurrentDataFilesExtension(const QString& pExtension) {
  SetExtension(m_TargetDataFilesExtension, pExtension, m_Active);
}

bool TDataUpdateController::Init(const QString& strDiffDataFolder, const QString& strCurrentDataFolder) {
  if (m_Active) return false;
  const QString lDiff = WithTrailingSlash(NormalizePathSeparators(strDiffDataFolder));
  const QString lCurrent = WithTrailingSlash(NormalizePathSeparators(strCurrentDataFolder));
  // Canonical paths are compared, so one folder reached by two spellings or through a link is also
  // refused as its own source.
  const QFileInfo lDiffInfo(lDiff), lCurrentInfo(lCurrent);
  if (!lDiffInfo.isDir() || !lCurrentInfo.isDir() ||
      lDiffInfo.canonicalFilePath() == lCurrentInfo.canonicalFilePath())
    return false;
  // Set after all tests, so refused folders leave the earlier pair in force. False from
  // ScanFolders is different: the new folders are then set, but no database was found.
  m_SourceDataFolder = lDiff;
  m_TargetDataFolder = lCurrent;
  return ScanFolders();
}

bool TDataUpdateController::ScanFolders() {
  if (m_Active || !QFileInfo(m_SourceDataFolder).isDir() || !QFileInfo(m_TargetDataFolder).isDir())
    return false;
  m_Files.clear();
  // Names are matched without regard to case, as the files were made for a
  // file system that ignores it.
  auto lMark = [this](const QString& pKey, bool pSource) {
    // The first spelling seen becomes the key. The difference folder is read first, so
    // "DIFF.Parts.mdb" and "parts.mdb" share one item named "Parts" with both flags true.
    for (auto& [lName, lItem] : m_Files)
      if (lName.compare(pKey, Qt::CaseInsensitive) == 0) {
        (pSource ? lItem->ExistsInSourceData : lItem->ExistsInTargetData) = true;
        return;
      }
    m_Files.emplace(pKey, std::make_unique<TDBActionFileItem>(pKey, pSource, !pSource));
  };
  for (const QString& lFile : QDir(m_SourceDataFolder).entryList(QDir::Files)) {
    if (!lFile.startsWith(kDiffPrefix, Qt::CaseInsensitive)) continue;
    const QString lKey = BaseName(lFile.mid(kDiffPrefix.size()), m_SourceDataFilesExtension);
    if (!lKey.isEmpty()) lMark(lKey, true);
  }
  for (const QString& lFile : QDir(m_TargetDataFolder).entryList(QDir::Files)) {
    const QString lKey = BaseName(lFile, m_TargetDataFilesExtension);
    // Work files lie in this folder too and must not be taken for databases.
    if (!lKey.isEmpty() && !TMergeFiles::IsTemporaryName(lFile)) lMark(lKey, false);
  }
  return !m_Files.empty();
}

QString TDataUpdateController::GetCurrentFileName() const {
  if (m_CurrentFileName.isEmpty()) return {};
  return m_CurrentFileName + QLatin1Char('.') + m_TargetDataFilesExtension;
}

void TDataUpdateController::PrepareFiles(const QStringList& pNames) {
  Q_UNUSED(pNames);
  // Clears work files an interrupted run may have left, before this run makes its own. The folder
  // is empty when Execute is called before Init.
  if (!m_TargetDataFolder.isEmpty()) TMergeFiles::RemoveLeftovers(m_TargetDataFolder);
}

// Does one database from opening to replacement. True also covers a name without a difference
// file, where nothing is to be done. False comes with a raised error or, after a cancel, without
// one.
bool TDataUpdateController::ProcessFile(const QString& pName, bool pCompact) {
  m_TableCount = 0;
  m_CurrentTable = 0;
  m_RecordCount = 0;
  m_CurrentRecord = 0;
  const QString lDiffName = kDiffPrefix + pName + QLatin1Char('.') + m_SourceDataFilesExtension;
  const QString lCurrentName = pName + QLatin1Char('.') + m_TargetDataFilesExtension;
  // The names may come straight from a caller's list, so they are tested before a path is built
  // from them; "sub/Parts" is refused because of its slash.
  if (!IsNameInsideFolder(lDiffName) || !IsNameInsideFolder(lCurrentName) ||
      pName.contains(QLatin1Char('/')) || pName.contains(QLatin1Char('\\')))
    return RaiseError(QStringLiteral("Invalid database name ") + Quote(pName) +
                      QStringLiteral(". Update aborted."));
  const QString lDiffPath = ResolveFileNoCase(m_SourceDataFolder, lDiffName);
  if (lDiffPath.isEmpty() || !QFileInfo(lDiffPath).isFile()) return true;

  tADOXACCESSDBHandler lSource(lDiffPath);
  lSource.SetReadOnly(true);
  if (!lSource.OpenDatabase()) return RaiseError(OpenError(lDiffPath));

  // An existing file is used under its own spelling. Without one the path is built from the given
  // name, and the merge creates a new database there.
  QString lCurrentPath = ResolveFileNoCase(m_TargetDataFolder, lCurrentName);
  if (lCurrentPath.isEmpty() || lCurrentPath.endsWith(QLatin1Char('/')))
    lCurrentPath = m_TargetDataFolder + lCurrentName;
  const bool lExists = QFileInfo(lCurrentPath).isFile();
  // Has to come before the open below, which expects a database that can be changed in place.
  if (lExists && IsAccessFileFormat(DetectDatabaseFileFormat(lCurrentPath)))
    return RaiseError(QStringLiteral("Database ") + Quote(lCurrentPath) +
                      QStringLiteral(" is an Access database and cannot be changed. Update aborted."));
  // The current database stays open, and locked against writers, until the
  // finished copy has taken its place.
  std::unique_ptr<tADOXACCESSDBHandler> lCurrent;
  if (lExists) {
    lCurrent = std::make_unique<tADOXACCESSDBHandler>(lCurrentPath);
    if (!lCurrent->OpenDatabaseExclusive()) return RaiseError(OpenError(lCurrentPath));
  }
  LogMerge(QStringLiteral("Database"), lCurrentPath);

  // The work file is made in the folder of the database it will replace, not in a general
  // temporary folder.
  const QString lWorkPath = TMergeFiles::NewTemporaryPath(m_TargetDataFolder, m_TargetDataFilesExtension);
  // Declared outside the inner block so that lWork is destroyed before the guard removes its file.
  const TTemporaryGuard lWorkGuard(lWorkPath);
  bool lResult = false;
  {
    tADOXACCESSDBHandler lWork(lWorkPath);
    if (!lWork.CreateDatabase())
      return RaiseError(QStringLiteral("Error creating database ") +
                        Quote(lExists ? lWorkPath : lCurrentPath) + QStringLiteral(". Update aborted."));
    // The work copy is thrown away after any failure, so it needs no journal.
    if (!lWork.OpenDatabaseExclusive() || !lWork.SQLExecute(QStringLiteral("PRAGMA journal_mode = OFF")) ||
        !lWork.SQLExecute(QStringLiteral("PRAGMA synchronous = OFF")))
      return RaiseError(OpenError(lWorkPath));
    // Without a current database the work file stays empty, and MergeTables then copies each table
    // of the differences whole.
    if (lExists && !CopyDatabase(*lCurrent, lWork))
      return RaiseError(QStringLiteral("Error copying database ") + Quote(lCurrentPath) +
                        QStringLiteral(". Update aborted."));
    lResult = MergeTables(lSource, lWork);
    // The source is done with here, and lWork ends with the block, so FinishFile meets a work file
    // this method no longer holds open.
    lSource.CloseDatabase();
  }
  if (!lResult) return false;
  return FinishFile(lWorkPath, lCurrentPath, pCompact);
}

// Applies each table of the difference database in a transaction of its own. Failures return with
// the transaction open; no rollback is needed because the caller discards the work file.
bool TDataUpdateController::MergeTables(tADOXACCESSDBHandler& pSource, tADOXACCESSDBHandler& pWork) {
  if (pWork.AttachDatabase(pSource.DatabasePath()).isEmpty())
    return RaiseError(OpenError(pSource.DatabasePath()));
  QStringList lSourceTables, lWorkTables;
  pSource.GetTables(lSourceTables);
  pWork.GetTables(lWorkTables);
  m_TableCount = quint32(lSourceTables.size());
  for (const QString& lTable : lSourceTables) {
    // One record with none done stands for the table until its real count is known. Record 0 is
    // reported whatever the percent, so each table offers a chance to cancel, tested right after
    // the report.
    m_RecordCount = 1;
    m_CurrentRecord = 0;
    m_CurrentTableName = lTable;
    ReportProgress();
    if (CancelRequested()) return false;
    // An empty result means the work database lacks the table, which is then copied instead of
    // merged.
    const QString lCurrentTable = Spelled(lWorkTables, lTable);
    bool lOK = pWork.TransactionStart();
    if (lOK && !lCurrentTable.isEmpty()) {
      // Rows are matched by the work table's key, so a different key in the differences could pair
      // the wrong rows.
      if (!IsPrimaryKeyEqual(&pSource, &pWork, lTable))
        return RaiseError(QStringLiteral("Primary key of table ") + Quote(lTable) +
                          QStringLiteral(" is different. Update aborted."));
      lOK = MergeTable(pSource, pWork, lTable);
    } else if (lOK) {
      lOK = CopyMissingTable(&pSource, &pWork, lTable);
    }
    // MergeTable also answers false after a cancel. Testing for that first keeps a cancel from
    // being raised as an error below.
    if (CancelRequested()) return false;
    lOK = lOK && pWork.TransactionCommit();
    if (!lOK) {
      LogMerge(QStringLiteral("ERROR"), lTable + QLatin1Char('\t') + pWork.LastErrorText());
      return RaiseError(QStringLiteral("Error updating table ") + Quote(lTable) +
                        QStringLiteral(". Update aborted."));
    }
    ++m_CurrentTable;
  }
  m_CurrentTable = qint32(m_TableCount);
  m_CurrentRecord = m_RecordCount;
  m_CurrentTableName.clear();
  // A cancel that arrives with this report no longer stops this database: it is still finished and
  // put in place, and the run ends before the next one.
  ReportProgress();
  return true;
}

// Merges the rows of one table in a fixed order: drop the secondary indexes, add missing fields,
// prepare the statements, apply each row, then restore the indexes. False means a failure or a
// cancel; the caller tells them apart.
bool TDataUpdateController::MergeTable(tADOXACCESSDBHandler& pSource, tADOXACCESSDBHandler& pWork,
                                       const QString& pTable) {
  m_RecordCount = 1;
  m_CurrentRecord = 0;
  ReportProgress();
  QStringList lSourceTables, lWorkTables;
  pSource.GetTables(lSourceTables);
  pWork.GetTables(lWorkTables);
  const QString lSourceTable = Spelled(lSourceTables, pTable);
  const QString lTable = Spelled(lWorkTables, pTable);
  const QString lSchema = pWork.AttachDatabase(pSource.DatabasePath());
  auto lCount = pSource.GetDataset(
      QStringLiteral("SELECT count(*) FROM main.") + SQLTools::QuoteIdentifier(lSourceTable), dsSQL);
  if (!lCount || lSchema.isEmpty()) return false;
  const qint64 lRows = lCount->AsInteger(0).value_or(0);
  lCount.reset();
  // Without rows the table is left as it is: no index is dropped and no field is added, even if
  // the differences have new ones.
  if (lRows == 0) {
    m_CurrentRecord = 1;
    ReportProgress();
    return true;
  }

  // Updates do not keep up the other indexes; they are made again at the end.
  TADOXTableIndexList lIndexes;
  if (!pWork.GetTableIndexes(lTable, lIndexes)) return false;
  std::vector<TADOXTableIndex> lDropped;
  for (const auto& lIndex : lIndexes) {
    // The primary key stays because rows are looked up by it; fixed indexes stay as well.
    if (lIndex->IsPrimaryKey() || lIndex->IsFixed()) continue;
    if (!pWork.DeleteTableIndex(lTable, lIndex->Name())) return false;
    // A copy of the definition is kept, from which the index is made again after the last row.
    lDropped.push_back(*lIndex);
  }
  std::vector<TADOXTableColumn> lSourceColumns, lWorkColumns;
  if (!pSource.GetTableFields(lSourceTable, lSourceColumns) || !pWork.GetTableFields(lTable, lWorkColumns))
    return false;
  QStringList lSourceFields, lWorkFields;
  for (const TADOXTableColumn& lColumn : lSourceColumns) lSourceFields.append(lColumn.Name());
  for (const TADOXTableColumn& lColumn : lWorkColumns) lWorkFields.append(lColumn.Name());
  // Fields that exist in the differences alone are added to the work table. The tag field is left
  // out: it says what to do with a row and is no data. This must precede GetColumnDefinitions, so
  // that lColumns includes the new fields.
  for (const TADOXTableColumn& lColumn : lSourceColumns) {
    if (lColumn.Name().compare(kTagField, Qt::CaseInsensitive) == 0 ||
        !Spelled(lWorkFields, lColumn.Name()).isEmpty())
      continue;
    if (!pWork.AppendFieldToTable(lTable, lColumn)) return false;
  }

  // The table's counter has 32 bits, so 3,000,000,000 rows are shown as 2,147,483,647; the overall
  // counter takes the full number.
  m_RecordCount = qint32(qMin<qint64>(lRows, std::numeric_limits<qint32>::max()));
  m_OverallRecordCount += lRows;
  QList<TColumnDefinition> lColumns;
  if (!TDAOTools::GetColumnDefinitions(&pWork, lTable, lColumns)) return false;
  TADOXTableIndex lKey;
  const bool lByKey = pWork.GetTableIndex(lTable, TADOXTableIndex::kPrimaryKeyName, lKey);
  QStringList lKeyFields;
  if (lByKey) {
    pWork.GetTableIndexFields(lTable, TADOXTableIndex::kPrimaryKeyName, lKeyFields);
  } else {
    // Without a primary key a row is recognised by its contents. Generated fields and the tag are
    // left out, and so is the time stamp, because a newer stamp would keep a row from matching its
    // older self. A row that differs in any other field is not found, and with the tag "A" or "U"
    // it is appended.
    for (const TColumnDefinition& lColumn : lColumns)
      if (!lColumn.vGenerated &&
          lColumn.vName.compare(TDiffTableMerge::kTimeStampField, Qt::CaseInsensitive) != 0 &&
          lColumn.vName.compare(kTagField, Qt::CaseInsensitive) != 0)
        lKeyFields.append(lColumn.vName);
  }
  // The differences come in the order of their own key.
  QStringList lOrder;
  TADOXTableIndex lSourceKey;
  // Without a primary key in the differences the list stays empty, and no order is asked for.
  if (pSource.GetTableIndex(lSourceTable, TADOXTableIndex::kPrimaryKeyName, lSourceKey))
    for (const TADOXTableColumn& lField : lSourceKey.Fields()) lOrder.append(lField.Name());

  TDiffTableMerge lMerge(pWork);
  TMergeKeys lKeys;
  if (!lMerge.Prepare(lSchema, lSourceTable, lSourceFields, lOrder, lTable, lColumns, lKeyFields, lByKey,
                      lKeys)) {
    LogMerge(QStringLiteral("ERROR"), lMerge.ErrorText());
    return false;
  }
  while (!CancelRequested() && lMerge.NextSourceRow()) {
    // Reported before the row is applied, so the number shown is that of finished rows: for three
    // rows it starts at 0, then 1, then 2.
    ReportProgress();
    // Must follow NextSourceRow and be repeated for each row, since the key values belong to the
    // current difference row.
    if (!ReadKeyValues(lMerge, lKeys)) {
      LogMerge(QStringLiteral("ERROR"),
               QStringLiteral("a key field is missing in the differences of ") + lTable);
      return false;
    }
    const bool lFound = lByKey ? SeekByPrimaryKey(lMerge, lKeys) : LocateByFields(lMerge, lKeys);
    // False has two causes, which the log keeps apart: a failed statement, or a tag that
    // ApplyRecord does not know.
    if (!ApplyRecord(lMerge, lFound)) {
      LogMerge(QStringLiteral("ERROR"), lMerge.Failed()
                                            ? lMerge.ErrorText()
                                            : QStringLiteral("a row with the tag ") +
                                                  lMerge.SourceTag().value_or(QStringLiteral("NULL")) +
                                                  QStringLiteral(" in ") + lTable);
      return false;
    }
    ++m_CurrentRecord;
    ++m_OverallCurrentRecord;
  }
  // Returns before the indexes are restored, which does no harm because the work file is discarded
  // after a cancel.
  if (CancelRequested()) return false;
  if (!lMerge.Finish()) {
    LogMerge(QStringLiteral("ERROR"), lMerge.ErrorText());
    return false;
  }
  // Building each index once over the finished rows replaces keeping it up to date through every
  // change.
  for (const TADOXTableIndex& lIndex : lDropped)
    if (!pWork.AddTableIndex(lTable, lIndex)) return false;
  return true;
}

// Decides what one difference row does. A current row with a later time stamp wins and is kept,
// which counts as success. With 12:00 in the current row and 10:00 in the difference the row
// stays; with equal stamps the difference is applied.
bool TDataUpdateController::ApplyRecord(TDiffTableMerge& pTable, bool pFound) {
  const std::optional<QString> lTag = pTable.SourceTag();
  if (!lTag) return false;
  const std::optional<QDateTime> lSource = pTable.SourceTimeStamp();
  const std::optional<QDateTime> lCurrent = pFound ? pTable.CurrentTimeStamp() : std::nullopt;
  // A difference without a stamp loses to a current row that has one. A current row without a
  // stamp is never newer, so the difference is applied.
  const bool lCurrentIsNewer = lCurrent && (!lSource || *lCurrent > *lSource);
  // "A" and "U" are treated alike: an existing row is updated and a missing one appended. Together
  // with "D" succeeding on a missing row, this lets rows be applied to a database that already has
  // part of the changes.
  if (*lTag == QLatin1String("A") || *lTag == QLatin1String("U")) {
    if (!pFound) return pTable.Append();
    // The short circuit matters: for a newer current row Update is not called at all.
    return lCurrentIsNewer || pTable.Update();
  }
  if (*lTag == QLatin1String("D")) return !pFound || lCurrentIsNewer || pTable.Delete();
  // An unknown tag stops the merge of the table instead of being skipped.
  return false;
}

// Puts the merged file in place, compacted if asked and possible. SyncFile comes before the
// replacement on both paths, so that the current database does not give way to a file that failed
// to sync.
bool TDataUpdateController::FinishFile(const QString& pWorkPath, const QString& pCurrentPath, bool pCompact) {
  const QString lReplaceError =
      QStringLiteral("Error replacing database ") + Quote(pCurrentPath) + QStringLiteral(". Update aborted.");
  if (pCompact) {
    FireCompacting();
    const QString lCompactPath =
        TMergeFiles::NewTemporaryPath(m_TargetDataFolder, m_TargetDataFilesExtension);
    const TTemporaryGuard lCompactGuard(lCompactPath);
    // If compacting or syncing fails, control falls through to the uncompacted work file, which is
    // still complete.
    if (CompactDatabase(pWorkPath, lCompactPath) && TMergeFiles::SyncFile(lCompactPath)) {
      // A failed replacement is not tried again with the work file; it ends the run.
      if (!ReplaceDatabase(lCompactPath, pCurrentPath)) return RaiseError(lReplaceError);
      LogMerge(QStringLiteral("Merged and compacted"), pCurrentPath);
      return true;
    }
    // The merge stands without compaction.
    LogMerge(QStringLiteral("Compaction failed"), pCurrentPath);
  }
  if (!TMergeFiles::SyncFile(pWorkPath) || !ReplaceDatabase(pWorkPath, pCurrentPath))
    return RaiseError(lReplaceError);
  LogMerge(QStringLiteral("Merged"), pCurrentPath);
  return true;
}

// Copies through SQLite's backup interface, page by page, so tables, indexes and other schema
// objects come along without being listed. Both databases must be open.
bool TDataUpdateController::CopyDatabase(tADOXACCESSDBHandler& pCurrent, tADOXACCESSDBHandler& pWork) {
  sqlite3_backup* lBackup =
      sqlite3_backup_init(pWork.SQLiteHandle(), "main", pCurrent.SQLiteHandle(), "main");
  if (!lBackup) {
    // SQLite leaves the error of a failed init in the destination's connection, hence the work
    // handle.
    LogMerge(QStringLiteral("ERROR copying"), QString::fromUtf8(sqlite3_errmsg(pWork.SQLiteHandle())));
    return false;
  }
  // -1 copies all remaining pages in one step; SQLITE_DONE is then the result of a complete copy.
  const int lStep = sqlite3_backup_step(lBackup, -1);
  // Called whatever the step returned, because it also releases the backup object.
  const int lFinish = sqlite3_backup_finish(lBackup);
  // The copy changed the tables without the handler's knowledge, so a list it made earlier must
  // not be used again.
  pWork.ClearTableList();
  if (lStep != SQLITE_DONE || lFinish != SQLITE_OK) {
    // If the step was complete the fault lies in the finish; otherwise the step's own code is the
    // one to log.
    LogMerge(QStringLiteral("ERROR copying"),
             QString::fromUtf8(sqlite3_errstr(lStep == SQLITE_DONE ? lFinish : lStep)));
    return false;
  }
  return true;
}

bool TDataUpdateController::CompactDatabase(const QString& pWorkPath, const QString& pCompactPath) {
  return TDAOTools::CompressDatabase(pWorkPath, pCompactPath);
}

bool TDataUpdateController::ReplaceDatabase(const QString& pFinishedPath, const QString& pCurrentPath) {
  return TMergeFiles::ReplaceFile(pFinishedPath, pCurrentPath);
}
