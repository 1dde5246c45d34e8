#pragma once
// A database handle: one object per database file. Opens and closes it,
// lists its tables, hands out data sets for a table or a SELECT, executes
// statements and counts nested transactions.
//
// Every database is SQLite. An Access file (Jet 3, Jet 4, ACE) is recognised
// by its content when it is opened and read through an SQLite copy in the
// user's cache folder (see AccessConverter.h); such a handle is always
// read-only and every change fails with a clear error.
//
// Values always travel as bound parameters ("?" in the SQL text, QVariant
// values in order). Table and field names taken from outside are checked
// against the schema and quoted (QuotedTableName, QuotedFieldName). Every
// connection has the collation NOCASEU and a LIKE that ignore case for all of
// Unicode (SQLiteText.h); text columns of tables the system creates are
// declared "COLLATE NOCASEU".
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <set>

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBTypes.h"

struct sqlite3;

class tDBHandler {
 public:
  // Table that holds the link definitions of a database (name, source file,
  // source table; never a password). Hidden from the table list like every
  // name that begins with "MSys".
  static inline const QString kLinkTableName = QStringLiteral("MSysLinks");

  tDBHandler(const QString& pDBPath, edbDatabaseType pDBType);
  virtual ~tDBHandler();
  tDBHandler(const tDBHandler&) = delete;
  tDBHandler& operator=(const tDBHandler&) = delete;

  // A new closed handle for the type; none for dtNone. Neither opens the
  // database nor looks at the file.
  static std::unique_ptr<tDBHandler> CreateDBHandlerFromType(const QString& pDBPath, edbDatabaseType pDBType);

  QString DatabasePath() const { return vdbPath; }
  edbDatabaseType DBType() const { return vDBType; }
  // An object a caller attaches; freed with the handle when DataTagOwner is set.
  QObject* DataTag() const { return vDataTag; }
  void SetDataTag(QObject* pTag) { vDataTag = pTag; }
  bool DataTagOwner() const { return vDataTagOwner; }
  void SetDataTagOwner(bool pOwner) { vDataTagOwner = pOwner; }
  // The database password. Kept for the Access origin only (whose password
  // does not encipher the data) and never written to a log.
  void SetDBPassword(const QString& pPassword) { vDBPassword = pPassword; }
  // The table names (system tables left out), loaded on demand and loaded
  // again after a statement of the handle that creates, drops or alters.
  QStringList TableList();
  int TransactionCounter() const { return vTransactionCounter; }

  virtual bool GetReadOnly() const;
  // Takes effect at the next open; an open database is reopened.
  virtual void SetReadOnly(bool pReadOnly);
  // "%" and "_" for every handle, as the statements are SQLite.
  virtual QString GetSpecialSQLChar(edbSpecialSQLText pSpecial) const;
  // Fills the table list when it is empty: tables and views of the database
  // and its links, in the database's order, without names that begin with
  // "sqlite_" or (in any case) "MSys".
  virtual void LoadTableList();
  // Every table and view of the open database and its links, system tables
  // included, in the database's order; empty when closed.
  QStringList AllTableNames();
  virtual bool OpenDatabase();
  virtual void CloseDatabase();
  virtual bool DatabaseActive() const;
  virtual bool DatabaseExists() const;
  // Same name regardless of case.
  virtual bool TableExists(const QString& pTableName);
  bool FieldExistsInTable(const QString& pTableName, const QString& pFieldname);

  // A data set (owned by the caller, freed before the handle) or none on an
  // error (logged). dsTable: the text is a table name (checked); dsSQL: one
  // statement with "?" parameters.
  std::unique_ptr<tDBDataset> GetDataset(const QString& pText, edbDatasetType pType, bool pOpenDataset = true);
  virtual std::unique_ptr<tDBDataset> GetDataset(const QString& pText, edbDatasetType pType, const QVariantList& pParams,
                                                 bool pOpenDataset = true);
  // An opened data set for a read that only moves forward: GetDataset, read
  // straight from the statement (tDBDataset::SetUniDirectional).
  std::unique_ptr<tDBDataset> GetForwardDataset(const QString& pText, edbDatasetType pType,
                                                const QVariantList& pParams = {});
  // Executes a statement; with parameters exactly one statement, without
  // them the text may hold several. Any failure returns false (logged).
  bool SQLExecute(const QString& pText);
  virtual bool SQLExecute(const QString& pText, const QVariantList& pParams);
  // A new opened data set with the same text, kind, parameters and way of reading.
  virtual std::unique_ptr<tDBDataset> CloneDataSet(const tDBDataset* pSourceDS);
  // False: a handle does not create its database (TDAOTools::CreateDatabase does).
  virtual bool CreateDatabase();

  // Nested transactions: the outermost start begins one, the last commit
  // commits it, a rollback at any depth rolls all of it back.
  virtual bool TransactionStart();
  virtual bool TransactionCommit();
  virtual void TransactionRollback();
  virtual bool TransactionsEnabled() const;
  virtual bool TransactionActive() const;
  virtual void Flush();
  // Creates an empty copy of a table of another database (columns, types,
  // collations, keys) and registers it in this database's TableDefinitions.
  virtual bool CreateTableFromSource(const QString& pTargetTableName, const QString& pSourceTableName,
                                     const QString& pSourceDBPath);

  // The database was an Access file; what is open is its read-only copy.
  bool IsAccessOrigin() const { return vAccessOrigin; }
  // The file actually open (the SQLite copy for an Access database).
  QString OpenedFilePath() const { return vOpenedPath; }
  // The table's name as the schema spells it; empty when there is none.
  QString GetTableName(const QString& pTableName);
  // The checked and quoted table name, empty (and logged) when it does not exist.
  QString QuotedTableName(const QString& pTableName);
  // The checked and quoted field name of the table, empty when it does not exist.
  // pLogMissing false: the caller probes a column the table may lack, which
  // is then no error.
  QString QuotedFieldName(const QString& pTableName, const QString& pFieldName, bool pLogMissing = true);
  // The field names of a table or view of the open database in column order;
  // empty when it is missing or the database is closed.
  QStringList GetFieldNames(const QString& pTableName);
  // Statements that create pNewName with the structure of the table pTableName
  // (with its own indexes when asked), for this or another database.
  bool BuildTableCopySQL(const QString& pTableName, const QString& pNewName, bool pWithIndexes,
                         QStringList& pStatements);
  // Attaches another database file (an Access file through its copy) to this
  // connection, read-only, and gives its schema name for "name.table" in
  // statements (joins across databases); the same file keeps its name until
  // the database closes. Empty on failure; a new file cannot be attached
  // inside a transaction.
  QString AttachDatabase(const QString& pDBPath);
  // Rebuilds the linked tables from the link definitions. Not possible inside
  // a transaction.
  bool RefreshLinks();
  void ClearTableList() { vTableList.clear(); }
  qint64 LastInsertRowID() const;
  int RowsAffected() const { return vRowsAffected; }
  QString LastErrorText() const { return vLastError; }
  // The open connection, for the schema tools; none when closed.
  sqlite3* SQLiteHandle() const { return vDB; }

 protected:
  friend class tDBDataset;
  void UnregisterDataset(tDBDataset* pDS) { vDatasets.erase(pDS); }
  enum class tErrorContext { ecOpenDatabase, ecOpenDataset, ecExecute };
  // Logs an engine error in the handle's style and keeps it as LastErrorText.
  void LogEngineError(const QString& pMessage, tErrorContext pContext = tErrorContext::ecOpenDataset) const;
  bool IsDAO() const { return vDBType == dtDAO40; }
  // Opens pFile as this handle's connection (kinds that read another file
  // format through an SQLite copy of their own).
  bool OpenConnection(const QString& pFile, bool pReadOnly);

 private:
  // Prepares the first statement of the text; none with pFailed false when
  // only blanks or comments are left. Refuses changes to an Access copy.
  sqlite3_stmt* PrepareUtf8(const char* pSQL, qsizetype pBytes, const char** pTail, bool& pFailed,
                            tErrorContext pContext);
  // One statement, checked to stand alone (a second one would run without
  // its values); PrepareBound also binds the parameters.
  sqlite3_stmt* PrepareSingle(const QString& pSQL, tErrorContext pContext);
  sqlite3_stmt* PrepareBound(const QString& pSQL, const QVariantList& pParams, tErrorContext pContext);
  // Steps to the end and finalizes.
  bool ExecuteStatement(sqlite3_stmt* pStmt);
  // Unlogged work of the handle itself.
  bool ExecInternal(const QString& pSQL, const QVariantList& pParams = {});
  bool QueryRows(const QString& pSQL, const QVariantList& pParams, QList<QVariantList>& pRows);
  QString AttachFile(const QString& pDBPath);
  bool AttachLinks();

  QString vdbPath;
  edbDatabaseType vDBType;
  int vTransactionCounter = 0;
  QObject* vDataTag = nullptr;
  bool vDataTagOwner = false;
  QStringList vTableList;
  QString vDBPassword;

  sqlite3* vDB = nullptr;
  bool vReadOnly = false;
  bool vAccessOrigin = false;
  QString vOpenedPath;
  mutable QString vLastError;
  int vRowsAffected = 0;
  QHash<QString, QString> vAttached;  // attached file (absolute) -> schema name
  QStringList vLinkViews;             // temporary views of the links
  std::set<tDBDataset*> vDatasets;
};
