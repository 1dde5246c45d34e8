#pragma once
// Merges the difference databases of an update into the current databases
// of a release. A difference database "DIFF.<name>.mdb" holds, per table,
// only changed rows, each tagged in Internal_SYS_TAG as added ("A"),
// updated ("U") or deleted ("D"); its table is applied to the table of the
// same name in "<name>.mdb", a table the current database lacks is created,
// a field it lacks is appended, and a current row with a later TimeStamp is
// kept.
//
// The current database P is never written in place: the merge works on a
// copy beside it and one rename puts the finished (compacted) copy over P.
// A failure, a cancel or a kill leaves P as it was; a database merged
// before in the same run stays merged. A current database that came from an
// Access file cannot be written and fails the run with a clear error; a
// difference database may be an Access file (read through its copy).
#include <QString>
#include <QStringList>

#include "update-tools/DBActionController.h"

class tADOXACCESSDBHandler;

class TDataUpdateController : public TDBActionController {
 public:
  TDataUpdateController();

  // Both folders get a trailing "/"; false when either is missing, when they
  // are the same folder or while a run is active; else the result of ScanFolders.
  bool Init(const QString& strDiffDataFolder, const QString& strCurrentDataFolder);
  // Lists the databases of both folders as file items; true when there is one.
  virtual bool ScanFolders();

  QString DiffDataFilesExtension() const { return m_SourceDataFilesExtension; }
  QString CurrentDataFilesExtension() const { return m_TargetDataFilesExtension; }
  // Ignored when empty or during a run; a leading "." is dropped.
  void SetDiffDataFilesExtension(const QString& pExtension);
  void SetCurrentDataFilesExtension(const QString& pExtension);
  QString DiffDataFolder() const { return m_SourceDataFolder; }
  QString CurrentDataFolder() const { return m_TargetDataFolder; }

  // The field that tags a difference row.
  static inline const QString kTagField = QStringLiteral("Internal_SYS_TAG");

 protected:
  bool ProcessFile(const QString& pName, bool pCompact) override;
  // The current name + "." + the current extension; empty outside a database.
  QString GetCurrentFileName() const override;
  // Removes the temporaries a killed run left in the current folder.
  void PrepareFiles(const QStringList& pNames) override;

  // The file steps of a database, each a point where the disk may fail:
  // copies the open current database into the empty work database,
  // compacts the work database into a new file, and puts a finished file
  // over the current database.
  virtual bool CopyDatabase(tADOXACCESSDBHandler& pCurrent, tADOXACCESSDBHandler& pWork);
  virtual bool CompactDatabase(const QString& pWorkPath, const QString& pCompactPath);
  virtual bool ReplaceDatabase(const QString& pFinishedPath, const QString& pCurrentPath);

 private:
  // The merge of the difference database into the open work database.
  bool MergeTables(tADOXACCESSDBHandler& pSource, tADOXACCESSDBHandler& pWork);
  bool MergeTable(tADOXACCESSDBHandler& pSource, tADOXACCESSDBHandler& pWork, const QString& pTable);
  bool ApplyRecord(TDiffTableMerge& pTable, bool pFound);
  // Puts the merged work database over the current one, compacted when asked.
  bool FinishFile(const QString& pWorkPath, const QString& pCurrentPath, bool pCompact);
  static void SetExtension(QString& pField, const QString& pExtension, bool pActive);
};
