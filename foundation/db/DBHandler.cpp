/*
 * Runs SQL on one SQLite connection, opening SQLite files directly and Access files through a
 * read-only SQLite copy. Callers' SQL passes through PrepareUtf8, which turns away writes on such
 * a copy; PrepareSingle and PrepareBound add the one-statement check and the values, and
 * ExecuteStatement, QueryRows or a tDBDataset steps the result. The table list is a cache, emptied
 * on schema changes and filled again on demand. Data sets are registered with the handler so that
 * CloseDatabase can detach them, and linked tables appear as temporary views over attached files.
 */
#include "foundation/db/DBHandler.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include "foundation/db/AccessConverter.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"
#include "foundation/db/SQLiteText.h"

namespace {

const QString kErrorClass = QStringLiteral("ESQLiteError");
// SQLite retries a locked database for this long before a call fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// SQLite reserves names beginning with sqlite_, and Access calls its own catalogue tables MSys...;
// neither belongs among the user's tables.
bool IsSystemTableName(const QString& pName) {
  return pName.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
         pName.left(4).compare(QLatin1String("MSYS"), Qt::CaseInsensitive) == 0;
}

QString Ms(const QElapsedTimer& pTimer) { return QString::number(pTimer.elapsed()); }

// A collation or type name as it may stand unquoted in a column definition.
bool IsPlainSQLWord(const QString& pText) {
  static const QRegularExpression kWord(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return kWord.match(pText).hasMatch();
}

// " COLLATE name" for a collation other than the default one; empty else.
QString CollateClause(const QString& pCollation) {
  if (pCollation.isEmpty() || pCollation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0) return {};
  return QStringLiteral(" COLLATE ") +
         (IsPlainSQLWord(pCollation) ? pCollation : SQLTools::QuoteIdentifier(pCollation));
}

// A declared type goes into the CREATE TABLE text as it is, so quotes, semicolons and the like
// fail here. Parentheses and commas pass for types such as DECIMAL(10,2), and so does an empty
// text.
bool IsSafeTypeName(const QString& pText) {
  static const QRegularExpression kType(QStringLiteral("^[A-Za-z0-9_ (),+-]*$"));
  return kType.match(pText).hasMatch();
}

}  // namespace

tDBHandler::tDBHandler(const QString& pDBPath, edbDatabaseType pDBType) : vdbPath(pDBPath), vDBType(pDBType) {}

// Callers own their data sets and may keep them longer than the handler, so CloseDatabase detaches
// them before the object goes.
tDBHandler::~tDBHandler() {
  CloseDatabase();
  if (vDataTagOwner) delete vDataTag;
}

// Opens nothing yet; a type other than these two gives nullptr.
std::unique_ptr<tDBHandler> tDBHandler::CreateDBHandlerFromType(const QString& pDBPath, edbDatabaseType pDBType) {
  if (pDBType != dtDAO40 && pDBType != dtADOACC) return nullptr;
  return std::make_unique<tDBHandler>(pDBPath, pDBType);
}

QStringList tDBHandler::TableList() {
  LoadTableList();
  return vTableList;
}

// On a closed handler this is the wish set by SetReadOnly. On an open one it is what the
// connection really got, which can be read-only after the second attempt in OpenDatabase although
// vReadOnly is false.
bool tDBHandler::GetReadOnly() const {
  if (!vDB) return vReadOnly;
  return vAccessOrigin || sqlite3_db_readonly(vDB, "main") == 1;
}

void tDBHandler::SetReadOnly(bool pReadOnly) {
  const bool lChanged = pReadOnly != vReadOnly;
  vReadOnly = pReadOnly;
  if (!vDB || !lChanged) return;
  // The copy of an Access file is opened read-only whatever the flag says, so opening it again
  // would change nothing.
  if (vAccessOrigin) {
    if (!pReadOnly) TLogInfo::AddLog(QStringLiteral("Database stays read-only, it is an Access file: ") + vdbPath);
    return;
  }
  // SQLite fixes the mode when a connection is opened, so a change needs a new one. This detaches
  // the data sets, rolls back an open transaction and leaves the handler closed if the second
  // opening fails.
  CloseDatabase();
  OpenDatabase();
}

// These are the wildcards of SQLite's LIKE, where Access itself writes * and ?; any other request
// gives an empty text.
QString tDBHandler::GetSpecialSQLChar(edbSpecialSQLText pSpecial) const {
  switch (pSpecial) {
    case sstWildcardMulti:
      return QStringLiteral("%");
    case sstWildcardSingle:
      return QStringLiteral("_");
    default:
      return {};
  }
}

void tDBHandler::LoadTableList() {
  // An empty list stands for "not loaded", so clearing vTableList is enough to force a fresh read.
  if (!vTableList.isEmpty()) return;
  if (!vDB) {
    // Opening loads the list; it outlives a connection opened only for it.
    if (!OpenDatabase()) return;
    // The copy is taken before CloseDatabase, which empties vTableList.
    const QStringList lList = vTableList;
    CloseDatabase();
    vTableList = lList;
    return;
  }
  for (const QString& lName : AllTableNames())
    if (!IsSystemTableName(lName)) vTableList.append(lName);
}

// The temp catalogue is read as well because the views made by AttachLinks live there; without it
// linked tables would be missing from the list.
QStringList tDBHandler::AllTableNames() {
  QStringList lNames;
  if (!vDB) return lNames;
  QList<QVariantList> lRows;
  QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                           "UNION ALL SELECT name FROM sqlite_temp_master WHERE type IN ('table','view')"),
            {}, lRows);
  for (const QVariantList& lRow : lRows) lNames.append(lRow.value(0).toString());
  return lNames;
}

// Expects vDB to be null. It sets vDB and vOpenedPath only after every step has succeeded, so a
// failed attempt leaves the handler closed and OpenDatabase can try again in another mode.
bool tDBHandler::OpenConnection(const QString& pFile, bool pReadOnly) {
  sqlite3* lDB = nullptr;
  // URI names only for attached files; an absolute path is never taken as one.
  // A handle and its data sets belong to one thread at a time (worker threads
  // open handles of their own), so the connection goes without a mutex; every
  // value read would take it otherwise.
  const int lFlags =
      (pReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  // SQLITE_OPEN_CREATE is left out, so a missing file is an error and not a new, empty database.
  int rc = sqlite3_open_v2(QFile::encodeName(pFile).constData(), &lDB, lFlags, nullptr);
  QString lError;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(lDB, 1);
    sqlite3_busy_timeout(lDB, kBusyTimeoutMs);
    if (!SQLiteText::RegisterFunctions(lDB)) rc = SQLITE_ERROR;
  }
  // Opening is lazy; a first read shows whether the file is a database.
  if (rc == SQLITE_OK) rc = sqlite3_exec(lDB, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The message has to be read before the handle is closed. SQLite usually gives a handle even
    // when opening fails; without one the text comes from the result code alone.
    lError = lDB ? QString::fromUtf8(sqlite3_errmsg(lDB)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(lDB);
    LogEngineError(lError + QStringLiteral(" (") + pFile + QLatin1Char(')'), tErrorContext::ecOpenDatabase);
    return false;
  }
  vDB = lDB;
  vOpenedPath = pFile;
  return true;
}

bool tDBHandler::OpenDatabase() {
  if (vDB) return true;
  QElapsedTimer lTimer;
  lTimer.start();
  if (!IsDAO()) TLogInfo::AddLog(QStringLiteral("SYSLOG DB open: ") + vdbPath);
  bool lOK = false;
  const QFileInfo lInfo(vdbPath);
  if (lInfo.isFile()) {
    const QString lPath = lInfo.absoluteFilePath();
    // The detected format picks the branch, not vDBType, so both handler types can open either
    // kind of file.
    const edbFileFormat lFormat = DetectDatabaseFileFormat(lPath);
    if (IsAccessFileFormat(lFormat)) {
      QString lError;
      const QString lCopy = tAccessConverter::GetSQLiteCopy(lPath, &lError);
      if (lCopy.isEmpty()) {
        LogEngineError(QStringLiteral("Access database could not be read: ") + lError, tErrorContext::ecOpenDatabase);
      } else {
        lOK = OpenConnection(lCopy, true);
        // From here on PrepareUtf8 refuses writes and GetReadOnly answers true until the database
        // is closed.
        vAccessOrigin = lOK;
      }
    } else if (lFormat == edbFileFormat::dffSQLite) {
      lOK = OpenConnection(lPath, vReadOnly);
      // As the Access engine did: when a shared open fails, try read-only.
      if (!lOK && !vReadOnly) lOK = OpenConnection(lPath, true);
    } else {
      LogEngineError(QStringLiteral("Not a database file: ") + vdbPath, tErrorContext::ecOpenDatabase);
    }
  }
  if (lOK) {
    // The links come before the list, as their views must exist when the names are read. A broken
    // link does not fail the opening: the result of AttachLinks is not used. LoadTableList finds
    // vDB set and queries, so it does not open the database again.
    AttachLinks();
    vTableList.clear();
    LoadTableList();
  }
  const QString lResult = lOK ? QStringLiteral(") OK!") : QStringLiteral(") Fail!");
  if (IsDAO()) {
    TLogInfo::AddLog(QStringLiteral("Open Database: ") + vdbPath + QStringLiteral(" (") + Ms(lTimer) + lResult);
  } else {
    if (lOK) TLogInfo::AddLog(QStringLiteral("SYSLOG DB opened shared"));
    QString lTarget = vdbPath;
    if (vAccessOrigin) lTarget += QStringLiteral(" -> ") + vOpenedPath;
    TLogInfo::AddLog(QStringLiteral("Open ADO Connection: ") + lTarget + QStringLiteral(" (") + Ms(lTimer) + lResult);
  }
  return lOK;
}

void tDBHandler::CloseDatabase() {
  if (!vDB) return;
  QElapsedTimer lTimer;
  lTimer.start();
  // Walking a copy keeps the loop valid should a data set leave vDatasets while it is being
  // detached.
  const std::set<tDBDataset*> lDatasets = vDatasets;
  for (tDBDataset* lDS : lDatasets) lDS->Detach();
  vDatasets.clear();
  // Stands after the detaching because sqlite3_close_v2 only puts the closing off while a
  // statement is left unfinalized, and the file would stay open.
  sqlite3_close_v2(vDB);  // rolls back an open transaction
  vDB = nullptr;
  vTableList.clear();
  // Attached files and temporary views end with the connection, so their records go too; the
  // schema names start at db1 again after the next opening.
  vAttached.clear();
  vLinkViews.clear();
  vOpenedPath.clear();
  vAccessOrigin = false;
  vTransactionCounter = 0;
  if (IsDAO())
    TLogInfo::AddLog(QStringLiteral("Close Database: ") + vdbPath + QStringLiteral(" (") + Ms(lTimer) +
                     QLatin1Char(')'));
}

bool tDBHandler::DatabaseActive() const { return vDB != nullptr; }

bool tDBHandler::DatabaseExists() const { return vDB != nullptr || QFileInfo::exists(vdbPath); }

bool tDBHandler::TableExists(const QString& pTableName) { return !GetTableName(pTableName).isEmpty(); }

// Gives the name as the database spells it, which callers then put into their SQL: asked for
// "ARTICLES" it finds "Articles". An empty result means no such table, or that the database could
// not be opened to look.
QString tDBHandler::GetTableName(const QString& pTableName) {
  LoadTableList();
  for (const QString& lName : vTableList)
    if (lName.compare(pTableName, Qt::CaseInsensitive) == 0) return lName;
  return {};
}

// Unlike GetTableName this logs a missing table as an error, so it suits callers that cannot go on
// without it.
QString tDBHandler::QuotedTableName(const QString& pTableName) {
  const QString lName = GetTableName(pTableName);
  if (lName.isEmpty()) {
    LogEngineError(QStringLiteral("no such table: ") + pTableName);
    return {};
  }
  return SQLTools::QuoteIdentifier(lName);
}

QStringList tDBHandler::GetFieldNames(const QString& pTableName) {
  // Needs an open connection, whereas GetTableName opens a closed database for the moment of the
  // lookup.
  if (!vDB) return {};
  const QString lTable = GetTableName(pTableName);
  if (lTable.isEmpty()) return {};
  bool lFailed = false;
  // The statement is only prepared and not stepped: SQLite knows the column names after preparing,
  // for views and linked tables as well.
  const QByteArray lSQL = (QStringLiteral("SELECT * FROM ") + SQLTools::QuoteIdentifier(lTable) +
                           QStringLiteral(" LIMIT 0"))
                              .toUtf8();
  sqlite3_stmt* lStmt = PrepareUtf8(lSQL.constData(), lSQL.size(), nullptr, lFailed, tErrorContext::ecOpenDataset);
  QStringList lNames;
  if (!lStmt) return lNames;
  for (int i = 0; i < sqlite3_column_count(lStmt); ++i) lNames.append(QString::fromUtf8(sqlite3_column_name(lStmt, i)));
  sqlite3_finalize(lStmt);
  return lNames;
}

bool tDBHandler::FieldExistsInTable(const QString& pTableName, const QString& pFieldname) {
  if (!TableExists(pTableName)) return false;
  return GetFieldNames(pTableName).contains(pFieldname, Qt::CaseInsensitive);
}

QString tDBHandler::QuotedFieldName(const QString& pTableName, const QString& pFieldName, bool pLogMissing) {
  for (const QString& lName : GetFieldNames(pTableName))
    if (lName.compare(pFieldName, Qt::CaseInsensitive) == 0) return SQLTools::QuoteIdentifier(lName);
  if (pLogMissing) LogEngineError(QStringLiteral("no such column: ") + pTableName + QLatin1Char('.') + pFieldName);
  return {};
}

void tDBHandler::LogEngineError(const QString& pMessage, tErrorContext pContext) const {
  // Stored before the two log styles part, so both kinds of handler keep the last message.
  vLastError = pMessage;
  if (IsDAO()) {
    // While the database is being opened vDB is still null, so such an error is logged with number
    // 0.
    const int lCode = vDB ? sqlite3_extended_errcode(vDB) : 0;
    TLogInfo::AddLog(QStringLiteral("DAO ERROR: Number: ") + QString::number(lCode) + QStringLiteral(" / ") +
                     QStringLiteral("Description: ") + pMessage + QStringLiteral(" / ") +
                     QStringLiteral("Source: SQLite / HelpContext: 0 / HelpFile: "));
    return;
  }
  switch (pContext) {
    case tErrorContext::ecOpenDatabase:
      TLogInfo::AddLog(QStringLiteral("SYSLOG Error Opening Database ") + kErrorClass + QLatin1Char(' ') + pMessage);
      break;
    case tErrorContext::ecOpenDataset:
      TLogInfo::AddLog(QStringLiteral("Error Opening Table ") + kErrorClass + QLatin1Char(' ') + pMessage);
      break;
    case tErrorContext::ecExecute:
      TLogInfo::AddLog(QStringLiteral("Error at execution: ") + kErrorClass + QLatin1Char(' ') + pMessage);
      break;
  }
}

// Prepares the first statement in the pBytes bytes at pSQL. A nullptr has two meanings, told apart
// by pFailed: true after an error, which is already logged, false when the text holds only blanks
// or comments. pTail receives the place behind the statement; it points into the caller's buffer,
// which must stay alive as long as it is used.
sqlite3_stmt* tDBHandler::PrepareUtf8(const char* pSQL, qsizetype pBytes, const char** pTail, bool& pFailed,
                                      tErrorContext pContext) {
  pFailed = false;
  if (!vDB) {
    pFailed = true;
    LogEngineError(QStringLiteral("database is not open: ") + vdbPath, pContext);
    return nullptr;
  }
  sqlite3_stmt* lStmt = nullptr;
  const char* lTail = nullptr;
  if (sqlite3_prepare_v2(vDB, pSQL, int(pBytes), &lStmt, &lTail) != SQLITE_OK) {
    pFailed = true;
    LogEngineError(QString::fromUtf8(sqlite3_errmsg(vDB)), pContext);
    sqlite3_finalize(lStmt);
    return nullptr;
  }
  if (pTail) *pTail = lTail;
  // SQLite counts SAVEPOINT, RELEASE and ROLLBACK as read-only, so transactions still work on a
  // copy. An INSERT is refused at this point, before any value is bound, with a message naming the
  // Access file the user knows and not the copy.
  if (lStmt && vAccessOrigin && !sqlite3_stmt_readonly(lStmt)) {
    sqlite3_finalize(lStmt);
    pFailed = true;
    LogEngineError(QStringLiteral("the database is a read-only copy of the Access file ") + vdbPath +
                       QStringLiteral("; it cannot be changed"),
                   pContext);
    return nullptr;
  }
  return lStmt;
}

sqlite3_stmt* tDBHandler::PrepareSingle(const QString& pSQL, tErrorContext pContext) {
  // The buffer may end with this method, since a prepared statement keeps its own copy of its
  // text.
  const QByteArray lSQL = pSQL.toUtf8();
  const char* lEnd = lSQL.constData() + lSQL.size();
  const char* lTail = nullptr;
  bool lFailed = false;
  sqlite3_stmt* lStmt = PrepareUtf8(lSQL.constData(), lSQL.size(), &lTail, lFailed, pContext);
  if (!lStmt) {
    // PrepareUtf8 has logged real errors already; only the empty text is left to report.
    if (!lFailed) LogEngineError(QStringLiteral("no statement in: ") + pSQL, pContext);
    return nullptr;
  }
  // A second statement would run without its values; refuse it.
  if (lTail && lTail < lEnd) {
    sqlite3_stmt* lNext = nullptr;
    // The rest is prepared as a test. A trailing comment or blanks give SQLITE_OK without a
    // statement and pass; "SELECT 1; DELETE FROM t" yields a second statement and is refused. A
    // rest that does not compile is refused as well.
    const int rc = sqlite3_prepare_v2(vDB, lTail, int(lEnd - lTail), &lNext, nullptr);
    sqlite3_finalize(lNext);
    if (rc != SQLITE_OK || lNext) {
      sqlite3_finalize(lStmt);
      LogEngineError(QStringLiteral("only one statement is allowed here: ") + pSQL, pContext);
      return nullptr;
    }
  }
  return lStmt;
}

// The caller has to finalize the statement it gets or pass it on to an owner; when binding fails
// it is finalized here and nullptr comes back.
sqlite3_stmt* tDBHandler::PrepareBound(const QString& pSQL, const QVariantList& pParams, tErrorContext pContext) {
  sqlite3_stmt* lStmt = PrepareSingle(pSQL, pContext);
  QString lError;
  if (lStmt && !DBValue::BindParams(lStmt, pParams, &lError)) {
    sqlite3_finalize(lStmt);
    LogEngineError(lError, pContext);
    return nullptr;
  }
  return lStmt;
}

bool tDBHandler::ExecuteStatement(sqlite3_stmt* pStmt) {
  // The table list is a cache; a statement that changes the schema ends it.
  static const QRegularExpression kSchemaChange(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
  // Clearing before the step does no harm if the statement fails: the list is then merely read
  // once more.
  if (!sqlite3_stmt_readonly(pStmt) && kSchemaChange.match(QString::fromUtf8(sqlite3_sql(pStmt))).hasMatch())
    vTableList.clear();
  int rc;
  while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
  }
  bool lOK = rc == SQLITE_DONE;
  // Read before any other call on the connection, as SQLite keeps only the message of the latest
  // one.
  if (!lOK) LogEngineError(QString::fromUtf8(sqlite3_errmsg(vDB)), tErrorContext::ecExecute);
  sqlite3_finalize(pStmt);
  // SQLite counts the rows of the last finished INSERT, UPDATE or DELETE; other statements leave
  // that number as it was.
  vRowsAffected = sqlite3_changes(vDB);
  return lOK;
}

bool tDBHandler::ExecInternal(const QString& pSQL, const QVariantList& pParams) {
  sqlite3_stmt* lStmt = PrepareBound(pSQL, pParams, tErrorContext::ecExecute);
  return lStmt && ExecuteStatement(lStmt);
}

// Reads the whole result into memory, the values of a row in the order of the SELECT list. After
// an error pRows can hold the rows read so far, so the return value decides whether they are
// complete.
bool tDBHandler::QueryRows(const QString& pSQL, const QVariantList& pParams, QList<QVariantList>& pRows) {
  pRows.clear();
  sqlite3_stmt* lStmt = PrepareBound(pSQL, pParams, tErrorContext::ecOpenDataset);
  if (!lStmt) return false;
  int rc;
  while ((rc = sqlite3_step(lStmt)) == SQLITE_ROW) {
    QVariantList lRow;
    for (int i = 0; i < sqlite3_column_count(lStmt); ++i) lRow.append(DBValue::ColumnValue(lStmt, i));
    pRows.append(lRow);
  }
  const bool lOK = rc == SQLITE_DONE;
  if (!lOK) LogEngineError(QString::fromUtf8(sqlite3_errmsg(vDB)));
  sqlite3_finalize(lStmt);
  return lOK;
}

std::unique_ptr<tDBDataset> tDBHandler::GetDataset(const QString& pText, edbDatasetType pType, bool pOpenDataset) {
  return GetDataset(pText, pType, {}, pOpenDataset);
}

std::unique_ptr<tDBDataset> tDBHandler::GetDataset(const QString& pText, edbDatasetType pType,
                                                   const QVariantList& pParams, bool pOpenDataset) {
  QElapsedTimer lTimer;
  lTimer.start();
  TLogInfo::AddLog((IsDAO() ? QStringLiteral("Start GetDataset: ") : QStringLiteral("ADO Get dataset: ")) + pText);
  std::unique_ptr<tDBDataset> lDS;
  QString lSQL = pText;
  if (pType == dsTable) {
    // vDB is tested first because the name lookup would otherwise open the database, close it
    // again and leave nothing to prepare the statement on.
    const QString lTable = vDB ? QuotedTableName(pText) : QString();
    lSQL = lTable.isEmpty() ? QString() : QStringLiteral("SELECT * FROM ") + lTable;
    if (!vDB) LogEngineError(QStringLiteral("database is not open: ") + vdbPath);
  }
  if (!lSQL.isEmpty()) {
    if (sqlite3_stmt* lStmt = PrepareSingle(lSQL, tErrorContext::ecOpenDataset)) {
      // The data set takes over lStmt with the values still unbound. It is registered before Open
      // so that CloseDatabase can reach it from the start, and it receives the original text, type
      // and values, from which CloneDataSet repeats the call.
      lDS.reset(new tDBDataset(this, lStmt, pText, pType, lSQL, pParams));
      vDatasets.insert(lDS.get());
      // A failed Open turns into nullptr, so a caller that asked for an open data set needs to
      // test only the pointer.
      if (pOpenDataset && !lDS->Open()) lDS.reset();
    }
  }
  TLogInfo::AddLog(QStringLiteral("End GetDataset. Duration: ") + Ms(lTimer) + QStringLiteral(" msec ") +
                   (pOpenDataset ? QString() : QStringLiteral("not yet opened")));
  return lDS;
}

std::unique_ptr<tDBDataset> tDBHandler::GetForwardDataset(const QString& pText, edbDatasetType pType,
                                                          const QVariantList& pParams) {
  std::unique_ptr<tDBDataset> lDS = GetDataset(pText, pType, pParams, true);
  if (lDS) lDS->SetUniDirectional(true);
  return lDS;
}

bool tDBHandler::SQLExecute(const QString& pText) { return SQLExecute(pText, {}); }

bool tDBHandler::SQLExecute(const QString& pText, const QVariantList& pParams) {
  QElapsedTimer lTimer;
  lTimer.start();
  TLogInfo::AddLog((IsDAO() ? QStringLiteral("SQL Execute: ") : QStringLiteral("ADO execute: ")) + pText);
  vRowsAffected = 0;
  bool lOK = false;
  if (!pParams.isEmpty()) {
    // Values belong to one statement, so this way goes through PrepareSingle, which refuses a text
    // with several.
    sqlite3_stmt* lStmt = PrepareBound(pText, pParams, tErrorContext::ecExecute);
    lOK = lStmt && ExecuteStatement(lStmt);
  } else {
    // Without values the text may hold several statements; they run in
    // order until the first one fails.
    const QByteArray lUtf8 = pText.toUtf8();
    const char* lPos = lUtf8.constData();
    const char* lEnd = lPos + lUtf8.size();
    int lCount = 0;
    lOK = true;
    // Each statement is prepared only after the earlier ones have run: in "CREATE TABLE t(a);
    // INSERT INTO t VALUES(1)" the INSERT would not compile before t exists. Statements that ran
    // before a failure keep their effect unless the caller has a transaction open and rolls it
    // back.
    while (lOK && lPos < lEnd) {
      const char* lTail = nullptr;
      bool lFailed = false;
      sqlite3_stmt* lStmt = PrepareUtf8(lPos, lEnd - lPos, &lTail, lFailed, tErrorContext::ecExecute);
      if (!lStmt) {
        // No statement and no failure means that only blanks or comments were left, which is the
        // regular end of the text.
        lOK = !lFailed;
        break;
      }
      ++lCount;
      // SQLite would take NULL for each unbound parameter and run the statement all the same, so
      // it is stopped here.
      if (sqlite3_bind_parameter_count(lStmt) > 0) {
        sqlite3_finalize(lStmt);
        LogEngineError(QStringLiteral("the statement takes parameters, none were given"), tErrorContext::ecExecute);
        lOK = false;
        break;
      }
      // vRowsAffected is set anew by each statement; after several it holds the count from the
      // last call and not a sum.
      lOK = ExecuteStatement(lStmt);
      lPos = lTail;
    }
    // An empty text, or one made of comments only, counts as a failure.
    if (lOK && lCount == 0) {
      LogEngineError(QStringLiteral("no statement in: ") + pText, tErrorContext::ecExecute);
      lOK = false;
    }
  }
  if (!IsDAO())
    TLogInfo::AddLog(QStringLiteral("End ADO execute. Duration: ") + Ms(lTimer) + QStringLiteral(" msec"));
  return lOK;
}

// Runs the command of the source again with the same values, so the clone reads the present state
// of the tables and does not start at the source's row. A data set of another handler is refused,
// as its text belongs to another connection.
std::unique_ptr<tDBDataset> tDBHandler::CloneDataSet(const tDBDataset* pSourceDS) {
  if (!pSourceDS || pSourceDS->Handler() != this) return nullptr;
  std::unique_ptr<tDBDataset> lDS =
      GetDataset(pSourceDS->CommandText(), pSourceDS->DatasetType(), pSourceDS->Params(), true);
  if (lDS) lDS->SetUniDirectional(pSourceDS->UniDirectional());
  return lDS;
}

bool tDBHandler::CreateDatabase() { return false; }

// vTransactionCounter is the number of open savepoints. The first call makes tx1 and begins the
// transaction, a nested one makes tx2; TransactionCommit releases tx2, then tx1, and only the
// release of tx1 makes the changes permanent.
bool tDBHandler::TransactionStart() {
  if (!vDB) return false;
  // A transaction can end without TransactionCommit, through a ROLLBACK in SQL text or by SQLite
  // itself after some errors; the old count would then be wrong.
  if (!TransactionActive()) vTransactionCounter = 0;
  // SAVEPOINT outside a transaction begins one; inside it nests.
  if (!ExecInternal(QStringLiteral("SAVEPOINT tx%1").arg(vTransactionCounter + 1))) return false;
  if (!TransactionActive()) return false;
  ++vTransactionCounter;
  return true;
}

bool tDBHandler::TransactionCommit() {
  // A transaction begun by a BEGIN in SQL text has no savepoint of this handler, so its counter is
  // 0 and it is not committed here.
  if (!TransactionActive() || vTransactionCounter <= 0) {
    vTransactionCounter = 0;
    return false;
  }
  // Releasing the outermost savepoint commits; a failed commit keeps the
  // transaction open so that the caller can roll it back.
  if (!ExecInternal(QStringLiteral("RELEASE tx%1").arg(vTransactionCounter))) return false;
  --vTransactionCounter;
  return true;
}

// Ends the whole transaction at any depth, not just the innermost savepoint. Outer callers that
// commit afterwards get false, because no transaction is active any more.
void tDBHandler::TransactionRollback() {
  vTransactionCounter = 0;
  if (TransactionActive()) ExecInternal(QStringLiteral("ROLLBACK"));
  vTableList.clear();  // tables made in the transaction are gone
}

bool tDBHandler::TransactionsEnabled() const { return true; }

// SQLite leaves autocommit mode exactly while a transaction is open, however it was begun or
// ended, so this is asked and not the counter.
bool tDBHandler::TransactionActive() const { return vDB && !sqlite3_get_autocommit(vDB); }

void tDBHandler::Flush() {}

qint64 tDBHandler::LastInsertRowID() const { return vDB ? sqlite3_last_insert_rowid(vDB) : 0; }

bool tDBHandler::BuildTableCopySQL(const QString& pTableName, const QString& pNewName, bool pWithIndexes,
                                   QStringList& pStatements) {
  pStatements.clear();
  const QString lTable = GetTableName(pTableName);
  const QString lNew = SQLTools::QuoteIdentifier(pNewName);
  if (lTable.isEmpty() || lNew.isEmpty() || !vDB) return false;
  QList<QVariantList> lColumns;
  // The rows are read by position below: 0 name, 1 type, 2 not null, 3 default, 4 place in the
  // primary key, counted from 1, with 0 for a column outside it.
  if (!QueryRows(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"),
                 {lTable}, lColumns) ||
      lColumns.isEmpty())
    return false;
  const QByteArray lTableUtf8 = lTable.toUtf8();
  // The key columns are counted before any definition is written, because an INTEGER column may
  // carry PRIMARY KEY itself only when it is the sole one.
  qsizetype lKeyCount = 0;
  for (const QVariantList& lCol : lColumns)
    if (lCol[4].toLongLong() > 0) ++lKeyCount;
  QStringList lDefs;
  // The map sorts by place in the key, which can differ from the column order: for columns a, b
  // with PRIMARY KEY (b, a) it holds 1 -> b and 2 -> a, and the clause keeps b first.
  QMap<qint64, QString> lKeys;  // key order -> quoted column
  for (const QVariantList& lCol : lColumns) {
    const QString lName = lCol[0].toString();
    QString lType = lCol[1].toString();
    if (!IsSafeTypeName(lType)) lType.clear();
    const char* lColl = nullptr;
    int lAutoInc = 0;
    sqlite3_table_column_metadata(vDB, nullptr, lTableUtf8.constData(), lName.toUtf8().constData(), nullptr, &lColl,
                                  nullptr, nullptr, &lAutoInc);
    QString lDef = SQLTools::QuoteIdentifier(lName);
    if (!lType.isEmpty()) lDef += QLatin1Char(' ') + lType;
    const qint64 lKey = lCol[4].toLongLong();
    // A single INTEGER key stays the rowid, as in the source.
    if (lKey > 0 && lKeyCount == 1 && lType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
      lDef += lAutoInc ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    } else if (lKey > 0) {
      lKeys.insert(lKey, SQLTools::QuoteIdentifier(lName));
    }
    lDef += CollateClause(lColl ? QString::fromUtf8(lColl) : QString());
    if (lCol[2].toLongLong() != 0) lDef += QStringLiteral(" NOT NULL");
    // The default arrives as SQL text, a string with its quotes, so it must not be quoted again;
    // the parentheses let an expression stand there as well as a plain value.
    if (lCol[3].isValid()) lDef += QStringLiteral(" DEFAULT (") + lCol[3].toString() + QLatin1Char(')');
    lDefs.append(lDef);
  }
  if (!lKeys.isEmpty())
    lDefs.append(QStringLiteral("PRIMARY KEY (") + QStringList(lKeys.values()).join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
  pStatements.append(QStringLiteral("CREATE TABLE ") + lNew + QStringLiteral(" (") + lDefs.join(QStringLiteral(", ")) +
                     QLatin1Char(')'));
  if (!pWithIndexes) return true;

  QList<QVariantList> lIndexes;
  if (!QueryRows(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY seq DESC"),
                 {lTable}, lIndexes))
    return false;
  // By position: 0 name, 1 unique, 2 origin, 3 partial. An index that came from a UNIQUE
  // constraint is not skipped, it becomes a CREATE UNIQUE INDEX and so keeps the rule in the copy.
  for (const QVariantList& lIndex : lIndexes) {
    const QString lIndexName = lIndex[0].toString();
    if (lIndex[2].toString() == QLatin1String("pk")) continue;  // made by the PRIMARY KEY above
    if (lIndex[3].toLongLong() != 0) {
      TLogInfo::AddLog(QStringLiteral("Partial index not copied: ") + lIndexName);
      continue;
    }
    QList<QVariantList> lParts;
    // The filter key = 1 leaves out the columns SQLite appends to find the table row; seqno keeps
    // the order of the index columns, on which its use depends.
    if (!QueryRows(QStringLiteral("SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 "
                                  "ORDER BY seqno"),
                   {lIndexName}, lParts))
      return false;
    QStringList lCols;
    for (const QVariantList& lPart : lParts) {
      // One such part gives up the whole index, as an index on the remaining columns would be a
      // different one. The emptied lCols is the sign tested after the loop.
      if (lPart[0].toLongLong() < 0) {  // expression or rowid: not a plain column
        lCols.clear();
        break;
      }
      // An index column can have a collation other than that of its table column, so it is written
      // out here too.
      QString lCol = SQLTools::QuoteIdentifier(lPart[1].toString()) + CollateClause(lPart[3].toString());
      if (lPart[2].toLongLong() != 0) lCol += QStringLiteral(" DESC");
      lCols.append(lCol);
    }
    if (lCols.isEmpty()) {
      TLogInfo::AddLog(QStringLiteral("Index on expressions not copied: ") + lIndexName);
      continue;
    }
    // Index names must be unique within a database, so the new table's name goes in front: "ix"
    // copied for "Art2" becomes "Art2_ix". This also takes names such as "sqlite_autoindex_Art_1"
    // out of the range SQLite reserves.
    const QString lNewIndex = SQLTools::QuoteIdentifier(pNewName + QLatin1Char('_') + lIndexName);
    pStatements.append(QStringLiteral("CREATE ") +
                       (lIndex[1].toLongLong() != 0 ? QStringLiteral("UNIQUE ") : QString()) +
                       QStringLiteral("INDEX ") + lNewIndex + QStringLiteral(" ON ") + lNew + QStringLiteral(" (") +
                       lCols.join(QStringLiteral(", ")) + QLatin1Char(')'));
  }
  return true;
}

// Copies the structure of a table, without rows or separate indexes, and enters it in
// "TableDefinitions". Both happen in one transaction, so a failed entry takes the new table back
// with it. An existing target table is left alone and gives false.
bool tDBHandler::CreateTableFromSource(const QString& pTargetTableName, const QString& pSourceTableName,
                                       const QString& pSourceDBPath) {
  if (!vDB || TableExists(pTargetTableName)) return false;
  QStringList lStatements;
  {
    // The statements are plain text, so the source handler can close at the end of this block,
    // before the transaction begins.
    tDBHandler lSource(pSourceDBPath, vDBType);
    lSource.SetReadOnly(true);
    if (!lSource.OpenDatabase() ||
        !lSource.BuildTableCopySQL(pSourceTableName, pTargetTableName, false, lStatements))
      return false;
  }
  if (!TransactionStart()) return false;
  bool lOK = true;
  for (const QString& lStatement : lStatements) lOK = lOK && SQLExecute(lStatement);
  // The TableExists call that follows has to see the new table, so the list is read again inside
  // the transaction.
  ClearTableList();
  if (lOK && TableExists(pTargetTableName)) {
    lOK = SQLExecute(QStringLiteral("INSERT INTO \"TableDefinitions\" (OrigTableName, sCount, PhysTableName, "
                                    "PhysTableDBPath, DBType, LinkToMainDB, DataKeys) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {pTargetTableName, 1, pTargetTableName, QString(), int(dtADOACC), false, QString()});
  }
  if (lOK) {
    lOK = TransactionCommit();
  } else {
    // If the caller already had a transaction open, that one ends here as well, since
    // TransactionRollback knows no levels.
    TransactionRollback();
  }
  ClearTableList();
  return lOK;
}

// Gives the schema name under which a file is attached, or an empty text after an error. Each
// absolute path is attached once: a second link to the same file gets the name from vAttached.
QString tDBHandler::AttachFile(const QString& pDBPath) {
  const QString lSource = QFileInfo(pDBPath).absoluteFilePath();
  if (vAttached.contains(lSource)) return vAttached.value(lSource);
  QString lFile = lSource;
  if (IsAccessFileFormat(DetectDatabaseFileFormat(lSource))) {
    QString lError;
    // The copy is attached, but the key in vAttached stays the path of the Access file, so later
    // calls find it without another conversion.
    lFile = tAccessConverter::GetSQLiteCopy(lSource, &lError);
    if (lFile.isEmpty()) LogEngineError(lError, tErrorContext::ecOpenDatabase);
  }
  if (lFile.isEmpty() || !QFileInfo(lFile).isFile()) {
    LogEngineError(QStringLiteral("database not available: ") + pDBPath, tErrorContext::ecOpenDatabase);
    return {};
  }
  // Other databases are only read through this connection.
  const QString lUri = QUrl::fromLocalFile(lFile).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
  // With two files attached the next one becomes db3. A failed ATTACH is not recorded, so its
  // number goes to the next file.
  const QString lSchema = QStringLiteral("db%1").arg(vAttached.size() + 1);
  if (!ExecInternal(QStringLiteral("ATTACH DATABASE ? AS ") + lSchema, {lUri})) return {};
  vAttached.insert(lSource, lSchema);
  return lSchema;
}

QString tDBHandler::AttachDatabase(const QString& pDBPath) {
  if (!vDB) return {};
  // A file that is attached already passes inside a transaction too, because AttachFile then only
  // looks up its name.
  if (TransactionActive() && !vAttached.contains(QFileInfo(pDBPath).absoluteFilePath())) {
    LogEngineError(QStringLiteral("no database can be attached inside a transaction"), tErrorContext::ecExecute);
    return {};
  }
  return AttachFile(pDBPath);
}

// Turns each row of the link table into a temporary view named after the link, which selects from
// a table in an attached file. A link that fails is skipped and makes the result false, but the
// others are still set up.
bool tDBHandler::AttachLinks() {
  QList<QVariantList> lRows;
  // Most of the work is skipped when there is no link table, which counts as success; asking the
  // catalogue first avoids a logged "no such table".
  if (!QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                 {kLinkTableName}, lRows) ||
      lRows.isEmpty())
    return true;
  if (!QueryRows(QStringLiteral("SELECT LinkName, SourceDBPath, SourceTableName FROM ") +
                     SQLTools::QuoteIdentifier(kLinkTableName) + QStringLiteral(" ORDER BY rowid"),
                 {}, lRows))
    return false;
  bool lOK = true;
  for (const QVariantList& lRow : lRows) {
    const QString lLink = lRow.value(0).toString();
    const QString lSchema = AttachFile(lRow.value(1).toString());
    if (lSchema.isEmpty()) {
      TLogInfo::AddLog(QStringLiteral("Link source not available: ") + lRow.value(1).toString());
      lOK = false;
      continue;
    }
    const QString lView = SQLTools::QuoteIdentifier(lLink);
    // The view has to be temporary: SQLite lets only temp views refer to another attached
    // database, and the main file stays unchanged. Unqualified names are looked up in temp first,
    // so a link hides a main table of the same name.
    if (!ExecInternal(QStringLiteral("CREATE TEMP VIEW ") + lView + QStringLiteral(" AS SELECT * FROM ") + lSchema +
                      QLatin1Char('.') + SQLTools::QuoteIdentifier(lRow.value(2).toString()))) {
      lOK = false;
      continue;
    }
    vLinkViews.append(lLink);
    // A view is not checked when made; a link to a missing table must not show.
    if (!ExecInternal(QStringLiteral("SELECT * FROM temp.") + lView + QStringLiteral(" LIMIT 0"))) {
      ExecInternal(QStringLiteral("DROP VIEW temp.") + lView);
      vLinkViews.removeLast();
      lOK = false;
    }
  }
  return lOK;
}

// Reads the link table again after its rows have changed; false can also mean that just some of
// the links failed, while the rest are usable.
bool tDBHandler::RefreshLinks() {
  if (!vDB) return false;
  if (TransactionActive()) {
    LogEngineError(QStringLiteral("links cannot change inside a transaction"), tErrorContext::ecExecute);
    return false;
  }
  // The views go; attached files stay, for other links and joins.
  for (const QString& lView : std::as_const(vLinkViews))
    ExecInternal(QStringLiteral("DROP VIEW IF EXISTS temp.") + SQLTools::QuoteIdentifier(lView));
  vLinkViews.clear();
  // The old views must be gone by now, as CREATE TEMP VIEW fails on a name still in use. Files
  // attached before are found in vAttached and keep their schema names.
  const bool lOK = AttachLinks();
  ClearTableList();
  return lOK;
}
