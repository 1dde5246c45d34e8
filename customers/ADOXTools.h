#pragma once
// Schema operations on open databases: create a database, copy a table's
// structure from a template, add the columns a table lacks compared with a
// template table, link tables, tell the kinds of tables apart, compact.
//
// Every database is SQLite (see foundation/DAOTools.h). What SQLite cannot
// hold of a column (description, validation rule and text) does not exist
// here; type, collation, NOT NULL and default value are copied. No
// operation raises: failures give false, an empty text or 0.
#include <QString>

class tDBHandler;

class TADOXTools {
 public:
  TADOXTools() = delete;

  // pDBPath when the database was created, else empty.
  static QString CreateDatabase(const QString& pDBPath);
  // A new table pDestTableName with the columns and indexes of the template
  // table (keys between tables are not copied).
  static bool CreateTableFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB,
                                      const QString& pSourceTableName, const QString& pDestTableName);
  // Adds the template's columns that pDestTableName lacks, in the
  // template's order; existing columns keep their definition and data, no
  // index is added. True when nothing was missing or the last copy worked.
  static bool AddMissingTableFieldsFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB,
                                                const QString& pSourceTableName,
                                                const QString& pDestTableName);
  // False when the same link exists already (file and table compared
  // without regard to case) or a table of another kind has the name; a link
  // to another source is replaced. The password is never stored.
  static bool CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                         const QString& pDestTableName);
  static bool CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                         const QString& pDestTableName, const QString& pDBPassword);
  static bool GetLinkSourceFromTable(tDBHandler* pLinkedDB, const QString& pLinkedTableName,
                                     QString& pSourceDBPath, QString& pSourceTableName);
  static bool IsNormalTable(tDBHandler* pDB, const QString& pTableName);
  static bool IsLinkedTable(tDBHandler* pLinkDB, const QString& pTableName);
  // The engine's own tables and the link definitions.
  static bool IsSystemTable(tDBHandler* pDB, const QString& pTableName);
  // Only a linked table is removed; true when it is gone.
  static bool RemoveLink(tDBHandler* pLinkDB, const QString& pLinkedTableName);
  // Tables of every kind.
  static int GetTableCount(tDBHandler* pDB);
  static QString GetTableName(tDBHandler* pDB, int pIndex);
  static bool TableExists(tDBHandler* pDB, const QString& pTableName);
  static bool CompressDatabase(const QString& pSourceDB, const QString& pDestDB);
  // An Access file cannot be written here: false, with a log line.
  static bool ConvertToAccess2003(const QString& pSourceDB, const QString& pDestDB);
};
