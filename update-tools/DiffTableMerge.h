#pragma once
// The statements that apply one difference table to its table in the
// database being merged, prepared once per table on that database's
// connection: the difference rows, read from the attached difference
// database, the current row found by its key or by all its fields, and the
// row appended, changed or deleted. Values go from statement to statement as
// they are stored, without conversion. The rules that decide what a row does
// are the merge's (DataUpdateController.h).
#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "foundation/db/DAOTools.h"
#include "update-tools/DBActionController.h"

class tDBHandler;

class TDiffTableMerge {
 public:
  static inline const QString kTagField = QStringLiteral("Internal_SYS_TAG");
  static inline const QString kTimeStampField = QStringLiteral("TimeStamp");

  // pTarget: the open database being merged, with the difference database attached.
  explicit TDiffTableMerge(tDBHandler& pTarget);
  ~TDiffTableMerge();
  TDiffTableMerge(const TDiffTableMerge&) = delete;
  TDiffTableMerge& operator=(const TDiffTableMerge&) = delete;

  // pSourceSchema."pSourceTable" holds the difference rows (fields
  // pSourceFields), read in the order of pSourceOrder; "pTable" is the
  // current table (columns pColumns). The key fields go to pKeys with their
  // source columns; pByKey: the keys are the primary key, else every field
  // and texts compared without regard to case; a table without a key then
  // gets an index over its first fields for the time of the merge, so that a
  // row is not looked for through the whole table. False with ErrorText.
  bool Prepare(const QString& pSourceSchema, const QString& pSourceTable, const QStringList& pSourceFields,
               const QStringList& pSourceOrder, const QString& pTable,
               const QList<TColumnDefinition>& pColumns, const QStringList& pKeyFields, bool pByKey,
               TMergeKeys& pKeys);
  QString ErrorText() const { return vError; }

  // Steps to the next difference row; false at the end and on an error (Failed).
  bool NextSourceRow();
  bool Failed() const { return !vError.isEmpty(); }
  sqlite3_value* SourceValue(int pColumn) const;
  // The row's tag; none for NULL (or when the table has no tag field).
  std::optional<QString> SourceTag() const;
  // The row's TimeStamp as a date; none when NULL, no date or missing.
  std::optional<QDateTime> SourceTimeStamp() const;

  // Looks for the current row with the keys' values; false when there is none.
  bool Find(const TMergeKeys& pKeys);
  // The found row's TimeStamp as a date; none without a row or field.
  std::optional<QDateTime> CurrentTimeStamp() const { return vCurrentTimeStamp; }

  // Copy the difference row's values of the fields both tables have.
  bool Append();
  bool Update();
  bool Delete();
  // After the last row: drops what Prepare added to find rows by their fields.
  bool Finish();

 private:
  sqlite3_stmt* PrepareStatement(const QString& pSQL);
  bool Exec(const QString& pSQL);
  bool CreateLocateIndex(const QString& pTable, const QStringList& pFields);
  bool Step(sqlite3_stmt* pStmt, const char* pWhat);
  bool BindRow(sqlite3_stmt* pStmt);
  void Fail(const QString& pText);

  sqlite3* vDB;
  QString vTable;
  sqlite3_stmt* vSource = nullptr;
  sqlite3_stmt* vFind = nullptr;
  sqlite3_stmt* vInsert = nullptr;
  sqlite3_stmt* vUpdate = nullptr;
  sqlite3_stmt* vDelete = nullptr;
  std::vector<int> vWriteSources;  // source column of each written field
  int vTagColumn = -1;
  int vTimeStampColumn = -1;
  bool vHasCurrentTimeStamp = false;
  QString vLocateIndex;  // a table without a key: the index that finds its rows
  bool vOnRow = false;
  sqlite3_int64 vFoundRow = 0;
  std::optional<QDateTime> vCurrentTimeStamp;
  QString vError;
};
