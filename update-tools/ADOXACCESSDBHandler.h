#pragma once
// The schema of a catalogue database as the difference merge compares and
// changes it: tables, their columns and indexes, copied from one database to
// another, columns appended, indexes dropped and made again.
//
// Every database is SQLite (see foundation/db/DBHandler.h). A table's primary
// key shows as the index "PrimaryKey": its PRIMARY KEY (a rowid key too) or,
// in a database that came from an Access file, the index the conversion made
// of the Access key ("<table>_PrimaryKey"). Index names are those of the
// database; SQLite keeps them in one name space per database, Access kept one
// per table. Constraint indexes (PRIMARY KEY, UNIQUE) cannot be dropped, nor
// can a key be added to a table that exists. Names are always quoted.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"

// The column attribute flags of the schema model.
inline constexpr qint32 adColFixed = 1;
inline constexpr qint32 adColNullable = 2;

// A column as a definition that carries it from one database to another.
// For a column of an index, Collation and Descending are the index's.
class TADOXTableColumn {
 public:
  TADOXTableColumn() = default;
  explicit TADOXTableColumn(const TColumnDefinition& pColumn) : vColumn(pColumn) {}

  QString Name() const { return vColumn.vName; }
  // The declared type.
  QString DataType() const { return vColumn.vType; }
  qint32 DefinedSize() const { return 0; }
  quint8 NumericScale() const { return 0; }
  qint32 Precision() const { return 0; }
  qint32 Attributes() const { return vColumn.vNotNull ? 0 : adColNullable; }
  QString Collation() const { return vColumn.vCollation; }
  bool Descending() const { return vDescending; }
  void SetIndexOrder(const QString& pCollation, bool pDescending) {
    vColumn.vCollation = pCollation;
    vDescending = pDescending;
  }
  const TColumnDefinition& Definition() const { return vColumn; }

 private:
  TColumnDefinition vColumn;
  bool vDescending = false;
};

class TADOXTableIndex {
 public:
  TADOXTableIndex() = default;
  TADOXTableIndex(const QString& strName, bool bIsPrimaryKey, bool bIsUnique, bool bIndexNullValues)
      : vName(strName),
        vIsPrimaryKey(bIsPrimaryKey),
        vIsUnique(bIsUnique),
        vIndexNullValues(bIndexNullValues ? 1 : 0) {}

  static inline const QString kPrimaryKeyName = QStringLiteral("PrimaryKey");

  QString Name() const { return vName; }
  bool IsPrimaryKey() const { return vIsPrimaryKey; }
  bool IsUnique() const { return vIsUnique; }
  qint32 IndexNullValues() const { return vIndexNullValues; }
  const std::vector<TADOXTableColumn>& Fields() const { return vFields; }
  std::vector<TADOXTableColumn>& Fields() { return vFields; }
  // Made by a table constraint or over expressions or rows (a WHERE): the
  // database keeps it, it is neither dropped nor made from this definition.
  bool IsFixed() const { return vFixed; }
  void SetFixed(bool pFixed) { vFixed = pFixed; }

 private:
  QString vName;
  bool vIsPrimaryKey = false;
  bool vIsUnique = false;
  qint32 vIndexNullValues = 0;
  std::vector<TADOXTableColumn> vFields;
  bool vFixed = false;
};

using TADOXTableIndexList = std::vector<std::unique_ptr<TADOXTableIndex>>;

class tADOXACCESSDBHandler : public tDBHandler {
 public:
  explicit tADOXACCESSDBHandler(const QString& pDBPath);

  // Only when the file does not exist: creates an empty database. True when created.
  bool CreateDatabase() override;
  // Opens the database for this handle alone (locking mode EXCLUSIVE: the
  // lock taken by the first read is kept until the database closes). False
  // for a database that came from an Access file, which cannot be changed.
  bool OpenDatabaseExclusive();
  // Only when open: the user tables (no views, links or system tables) in
  // the database's order; a closed handle leaves the list untouched.
  void GetTables(QStringList& pList);
  // Creates the table here with the source's columns in one statement (with
  // its primary key when asked), then the chosen other indexes.
  bool CopyTableDefFrom(tADOXACCESSDBHandler* pSourceDB, const QString& strTableName, bool WithPrimaryKey,
                        bool WithOtherIndexes);
  // A data set of the table (none when it is missing), opened when asked.
  std::unique_ptr<tDBDataset> GetTable(const QString& strTableName, bool pOpenTable);
  bool AppendFieldToTable(const QString& strTableName, const QString& strFieldName, const QString& pType);
  bool AppendFieldToTable(const QString& strTableName, const TADOXTableColumn& oField);
  // An index over one column; a primary key cannot be added to a table here.
  bool AppendFieldIndexToTable(const QString& strTableName, const QString& strFieldName,
                               const QString& strIndexName, bool bIsPrimaryKey, bool bIsUnique,
                               bool bIndexNullValues);
  // The columns in the order of the table's fields.
  bool GetTableFields(const QString& strTableName, std::vector<TADOXTableColumn>& liFields);
  // The same as quoted names.
  bool GetTableFields(const QString& strTableName, QStringList& liFields);
  // The columns by name, in the table's column order.
  bool GetTableFieldCollection(const QString& strTableName,
                               std::vector<std::pair<QString, TADOXTableColumn>>& dicFields);
  bool TableIndexExists(const QString& strTableName, const QString& strIndexName);
  bool GetTableIndexes(const QString& strTableName, TADOXTableIndexList& liIndexes);
  // The index of that name of the table; false when there is none.
  bool GetTableIndex(const QString& strTableName, const QString& strIndexName, TADOXTableIndex& pIndex);
  // False for a missing index and for one the database keeps (IsFixed).
  bool DeleteTableIndex(const QString& strTableName, const QString& strIndexName);
  // Makes the index from the definition; false for a primary key and a fixed index.
  bool AddTableIndex(const QString& strTableName, const TADOXTableIndex& oIndex);
  // The index's column names in the order of the table's columns.
  bool GetTableIndexFields(const QString& strTableName, const QString& strIndexName,
                           QStringList& dicIndexFields);
  // Same primary-key and unique flags, null handling and set of column
  // names (order not compared); two tables that both lack it are equal.
  bool IsIndexEqual(tADOXACCESSDBHandler* pOtherDB, const QString& strTableName, const QString& strIndexName);

 private:
  // The table's name as the database spells it, for a user table only.
  QString UserTableName(const QString& pTableName);
  bool ReadIndexes(const QString& pTable, TADOXTableIndexList& pIndexes);
  bool Execute(const QString& pSQL, const QString& pWhat);
};
