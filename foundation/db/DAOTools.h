#pragma once
// Operations on whole databases beyond reading and executing SQL: create a
// database, list and find table definitions, link a table of one database
// into another, compact, and copy a table's structure.
//
// A link is a row of the destination's table MSysLinks (name, source file,
// source table; a password is never stored, SQLite files have none). Every
// handle that opens the destination attaches the source files and shows each
// link as a read-only table of its name.
#include <QList>
#include <QString>
#include <optional>

class tDBHandler;

// One column as its definition carries it from one table to another.
struct TColumnDefinition {
  QString vName;
  QString vType;       // the declared type
  QString vCollation;  // empty or "BINARY": the default one
  bool vNotNull = false;
  std::optional<QString> vDefault;  // the default as SQL text
  int vPrimaryKey = 0;              // position in the primary key from 1; 0: none
  bool vGenerated = false;          // computed by the engine, never written
};

class TDAOTools {
 public:
  // Creates an empty SQLite database (written whole, then renamed into
  // place); the path, or empty when it fails or the file exists already
  // (also one that appears meanwhile).
  static QString CreateDatabase(const QString& pDBPath);
  // Table definitions include system tables and links; names without regard to case.
  static bool TableExists(tDBHandler* pDB, const QString& pTableName);
  static int GetTableCount(tDBHandler* pDB);
  static QString GetTableName(tDBHandler* pDB, int pIndex);
  // The source of a linked table; false with empty outputs for a local or missing table.
  static bool GetLinkSourceFromTable(tDBHandler* pLinkedDB, const QString& pLinkedTableName, QString& pSourceDBPath,
                                     QString& pSourceTableName);
  // Links pSrcTableName of the file pSrcDBPath into pDestDB as pDestTableName.
  // An equal link is kept; another link or a local table of that name is
  // replaced. pDBPassword is accepted for the callers' sake and never stored.
  static bool CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                         const QString& pDestTableName);
  static bool CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                         const QString& pDestTableName, const QString& pDBPassword);
  // Removes a link; a local table is left alone (false).
  static bool RemoveLink(tDBHandler* pLinkDB, const QString& pLinkedTableName);
  // Compacts the database into the new file pDestDB (VACUUM INTO a temporary
  // file, then renamed). False when it fails or pDestDB exists.
  static bool CompressDatabase(const QString& pSourceDB, const QString& pDestDB);
  // Writing an Access format is not possible here: false and a log line.
  static bool ConvertToAccess2000(const QString& pSourceDB, const QString& pDestDB);
  // Copies the structure of a table (columns, keys, indexes) under a new name, without data.
  static bool CreateTableFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB, const QString& pSourceTableName,
                                      const QString& pDestTableName);

  // The columns of a table of the open database in column order; false (and
  // an empty list) when there is no such table.
  static bool GetColumnDefinitions(tDBHandler* pDB, const QString& pTableName,
                                   QList<TColumnDefinition>& pColumns);
  // The definition of a column as CREATE TABLE takes it, or (pForAdd) as
  // ALTER TABLE ADD COLUMN takes it: there a key column comes as a plain one
  // and NOT NULL only with a default for the rows already there. The column
  // comes from another database, so only a plain type, a constant default
  // and a collation name reach the text (anything else is left out and
  // logged); empty for a column without a name.
  static QString ColumnDefinitionSQL(const TColumnDefinition& pColumn, bool pForAdd);
  // The definition of one template column as ALTER TABLE ADD COLUMN takes
  // it; empty when the column does not exist.
  static QString ColumnDefinitionForAdd(tDBHandler* pDB, const QString& pTableName,
                                        const QString& pColumnName);
};
