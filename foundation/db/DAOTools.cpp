/*
 * Answers questions about the tables of a tDBHandler, links tables of other databases into it, and
 * produces new database files and column definitions. A link is one row in the handler's link
 * table, so creating or removing one means changing that row and then calling RefreshLinks, after
 * which the table list shows the result. New database files are built under a temporary name and
 * take their final name through CommitNew only when the earlier steps worked. Column definitions
 * are first read from the schema and then turned into SQL text that leaves out what cannot be
 * carried over.
 */
#include "foundation/db/DAOTools.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/db/SQLiteText.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/log/LogInfo.h"

namespace {

// A null handler gives an empty list, so the lookups built on this answer false, 0 or an empty
// name without checks of their own.
QStringList AllTableDefinitions(tDBHandler* pDB) { return pDB ? pDB->AllTableNames() : QStringList(); }

// The handler must not be null here; callers have already looked the link up or checked the
// handler. The link name is bound as a value, while a table name cannot be bound and is therefore
// quoted.
bool DeleteLinkRow(tDBHandler* pDB, const QString& pLinkName) {
  return pDB->SQLExecute(QStringLiteral("DELETE FROM ") + SQLTools::QuoteIdentifier(tDBHandler::kLinkTableName) +
                             QStringLiteral(" WHERE LinkName = ? COLLATE NOCASE"),
                         {pLinkName});
}

// A declared type of plain words with an optional size, none of them a
// keyword: "TEXT", "DOUBLE PRECISION", "VARCHAR(50)", "DECIMAL(10, 2)".
bool IsPlainTypeName(const QString& pType) {
  // Group 1 holds the words without the size, so "DECIMAL(10, 2)" yields "DECIMAL" for the keyword
  // test. Words are separated by exactly one space.
  static const QRegularExpression kType(
      QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*(?: [A-Za-z_][A-Za-z0-9_]*)*)"
                     "(?: ?\\( ?[+-]?[0-9]+(?: ?, ?[+-]?[0-9]+)? ?\\))?$"));
  const QRegularExpressionMatch lMatch = kType.match(pType);
  if (!lMatch.hasMatch()) return false;
  // The pattern alone would accept "INTEGER UNIQUE", and SQLite would read the second word as a
  // constraint once the type is pasted into a definition. Refusing keywords word by word prevents
  // that.
  for (const QString& lWord : lMatch.captured(1).split(QLatin1Char(' '))) {
    const QByteArray lUtf8 = lWord.toUtf8();
    if (sqlite3_keyword_check(lUtf8.constData(), int(lUtf8.size()))) return false;
  }
  return true;
}

// A literal default: a number, a text, a BLOB, NULL, TRUE or FALSE.
bool IsConstantDefault(const QString& pDefault) {
  // The pattern is anchored at both ends, so nothing can follow the literal: -1.5e3 and 'it''s'
  // pass, while CURRENT_TIMESTAMP or (1+2) do not. Inside a text a quote counts only when doubled.
  static const QRegularExpression kLiteral(
      QStringLiteral("^(?:[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?|'(?:[^']|'')*'|"
                     "[xX]'[0-9A-Fa-f]*'|NULL|TRUE|FALSE)$"),
      QRegularExpression::CaseInsensitiveOption);
  return kLiteral.match(pDefault.trimmed()).hasMatch();
}

bool IsPlainWord(const QString& pText) {
  static const QRegularExpression kWord(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return kWord.match(pText).hasMatch();
}

}  // namespace

// Returns the path on success and an empty string otherwise. An existing file is refused and left
// as it is.
QString TDAOTools::CreateDatabase(const QString& pDBPath) {
  if (pDBPath.isEmpty() || QFileInfo::exists(pDBPath)) return {};
  tTempFileBeside lTemp(pDBPath);
  sqlite3* lDB = nullptr;
  // Setting the user version writes the header.
  bool lOK = sqlite3_open_v2(QFile::encodeName(lTemp.Path()).constData(), &lDB,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
             sqlite3_exec(lDB, "PRAGMA user_version = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closing comes before the commit so that SQLite no longer holds the file when it gets its final
  // name. It also runs after a failed open, which may still have returned a handle; closing a null
  // handle does nothing.
  sqlite3_close_v2(lDB);
  return lOK && lTemp.CommitNew() ? pDBPath : QString();
}

bool TDAOTools::TableExists(tDBHandler* pDB, const QString& pTableName) {
  return AllTableDefinitions(pDB).contains(pTableName, Qt::CaseInsensitive);
}

int TDAOTools::GetTableCount(tDBHandler* pDB) { return int(AllTableDefinitions(pDB).size()); }

// An index out of range gives an empty string.
QString TDAOTools::GetTableName(tDBHandler* pDB, int pIndex) { return AllTableDefinitions(pDB).value(pIndex); }

// Both outputs are cleared first, so they are empty whenever the result is false. A false result
// covers an ordinary table as well as a missing one, and CreateLink relies on that to tell a link
// from a real table.
bool TDAOTools::GetLinkSourceFromTable(tDBHandler* pLinkedDB, const QString& pLinkedTableName,
                                       QString& pSourceDBPath, QString& pSourceTableName) {
  pSourceDBPath.clear();
  pSourceTableName.clear();
  // A database without links may have no link table, and the SELECT below would fail on it.
  if (!TableExists(pLinkedDB, tDBHandler::kLinkTableName) || !TableExists(pLinkedDB, pLinkedTableName)) return false;
  auto lDS = pLinkedDB->GetDataset(QStringLiteral("SELECT SourceDBPath, SourceTableName FROM ") +
                                       SQLTools::QuoteIdentifier(tDBHandler::kLinkTableName) +
                                       QStringLiteral(" WHERE LinkName = ? COLLATE NOCASE"),
                                   dsSQL, {pLinkedTableName});
  if (!lDS || lDS->IsEmpty()) return false;
  pSourceDBPath = lDS->AsString(0).value_or(QString());
  pSourceTableName = lDS->AsString(1).value_or(QString());
  return true;
}

bool TDAOTools::CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                           const QString& pDestTableName) {
  return CreateLink(pSrcDBPath, pSrcTableName, pDestDB, pDestTableName, QString());
}

// If the name is taken, three cases follow: a link to the same source is kept and counts as
// success, a link to another source is replaced, and an ordinary table is dropped together with
// its rows.
bool TDAOTools::CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                           const QString& pDestTableName, const QString& pDBPassword) {
  Q_UNUSED(pDBPassword);  // SQLite sources need none, and a link never keeps one
  if (!pDestDB || !pDestDB->DatabaseActive() || pDestTableName.isEmpty()) return false;
  const QString lLinks = SQLTools::QuoteIdentifier(tDBHandler::kLinkTableName);
  if (TableExists(pDestDB, pDestTableName)) {
    QString lPath, lTable;
    if (GetLinkSourceFromTable(pDestDB, pDestTableName, lPath, lTable)) {
      // Path and table name are compared exactly, so a different spelling of the same path
      // replaces the link.
      if (lPath == pSrcDBPath && lTable == pSrcTableName) return true;
      if (!DeleteLinkRow(pDestDB, pDestTableName) || !pDestDB->RefreshLinks())
        return false;
    } else {
      const QString lName = pDestDB->GetTableName(pDestTableName);
      if (lName.isEmpty() || !pDestDB->SQLExecute(QStringLiteral("DROP TABLE ") + SQLTools::QuoteIdentifier(lName)))
        return false;
      // The drop went through plain SQL, so the handler's table list is cleared before later
      // lookups use it.
      pDestDB->ClearTableList();
    }
  }
  // The first link creates the link table. The primary key allows one row per name under the
  // collation, so inserting a second one fails. Each step runs only if the one before it
  // succeeded.
  bool lOK = pDestDB->SQLExecute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + lLinks +
                                 QStringLiteral(" (LinkName TEXT COLLATE ") + QLatin1String(SQLiteText::kCollationName) +
                                 QStringLiteral(" PRIMARY KEY, SourceDBPath TEXT NOT NULL, SourceTableName TEXT NOT NULL)")) &&
             pDestDB->SQLExecute(QStringLiteral("INSERT INTO ") + lLinks +
                                     QStringLiteral(" (LinkName, SourceDBPath, SourceTableName) VALUES (?, ?, ?)"),
                                 {pDestTableName, pSrcDBPath, pSrcTableName});
  // The engine checks a new link at once: a source it cannot show is no link.
  lOK = lOK && pDestDB->RefreshLinks() && pDestDB->TableExists(pDestTableName);
  // The message is logged before the cleanup, because the cleanup runs further statements on the
  // same handler and could replace the error text.
  if (!lOK) {
    TLogInfo::AddLog(QStringLiteral("Error at execution: ESQLiteError link ") + pDestTableName + QStringLiteral(" -> ") +
                     pSrcDBPath + QStringLiteral(" / ") + pSrcTableName + QStringLiteral(": ") + pDestDB->LastErrorText());
    DeleteLinkRow(pDestDB, pDestTableName);
    pDestDB->RefreshLinks();
  }
  return lOK;
}

// An ordinary table is refused, since it has no link row. Success is judged by the end state, the
// name being gone from the table list, and not by the results of the two calls before.
bool TDAOTools::RemoveLink(tDBHandler* pLinkDB, const QString& pLinkedTableName) {
  QString lPath, lTable;
  if (!GetLinkSourceFromTable(pLinkDB, pLinkedTableName, lPath, lTable)) return false;
  DeleteLinkRow(pLinkDB, pLinkedTableName);
  pLinkDB->RefreshLinks();
  return !TableExists(pLinkDB, pLinkedTableName);
}

bool TDAOTools::CompressDatabase(const QString& pSourceDB, const QString& pDestDB) {
  if (QFileInfo::exists(pDestDB)) {
    TLogInfo::AddLog(QStringLiteral("CompressDatabase: target exists already: ") + pDestDB);
    return false;
  }
  tDBHandler lSource(pSourceDB, dtDAO40);
  lSource.SetReadOnly(true);
  if (!lSource.OpenDatabase()) return false;
  // VACUUM INTO accepts an expression as its file name, so the temporary path can be bound and
  // needs no quoting.
  tTempFileBeside lTemp(QFileInfo(pDestDB).absoluteFilePath());
  // VACUUM INTO copies the main database only; links are rows and go along.
  const bool lOK = lSource.SQLExecute(QStringLiteral("VACUUM main INTO ?"), {lTemp.Path()});
  // The source is closed before the copy is given its final name, whether or not the copy worked.
  lSource.CloseDatabase();
  return lOK && lTemp.CommitNew();
}

// Both files stay untouched; the call only logs and reports failure.
bool TDAOTools::ConvertToAccess2000(const QString& pSourceDB, const QString& pDestDB) {
  TLogInfo::AddLog(QStringLiteral("ConvertToAccess2000: an Access database cannot be written here: ") + pSourceDB +
                   QStringLiteral(" -> ") + pDestDB);
  return false;
}

bool TDAOTools::CreateTableFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB, const QString& pSourceTableName,
                                        const QString& pDestTableName) {
  if (!pSourceDB || !pDestDB || TableExists(pDestDB, pDestTableName) || !TableExists(pSourceDB, pSourceTableName))
    return false;
  QStringList lStatements;
  if (!pSourceDB->BuildTableCopySQL(pSourceTableName, pDestTableName, true, lStatements)) return false;
  // SQLite's schema changes are transactional, so a failure in a later statement also takes back
  // the table created by an earlier one.
  if (!pDestDB->TransactionStart()) return false;
  bool lOK = true;
  // After the first failure the remaining statements are skipped.
  for (const QString& lStatement : lStatements) lOK = lOK && pDestDB->SQLExecute(lStatement);
  if (lOK) {
    lOK = pDestDB->TransactionCommit();
  } else {
    pDestDB->TransactionRollback();
  }
  pDestDB->ClearTableList();
  return lOK;
}

bool TDAOTools::GetColumnDefinitions(tDBHandler* pDB, const QString& pTableName,
                                     QList<TColumnDefinition>& pColumns) {
  pColumns.clear();
  if (!pDB || !pDB->DatabaseActive()) return false;
  const QString lTable = pDB->GetTableName(pTableName);
  if (lTable.isEmpty()) return false;
  // Unlike table_info, table_xinfo also lists generated and hidden columns. The pk value is the
  // position in the key counted from 1, so a two-column key gives 1 and 2, and 0 means no key
  // column.
  auto lDS = pDB->GetDataset(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                                            "FROM pragma_table_xinfo(?) ORDER BY cid"),
                             dsSQL, {lTable});
  if (!lDS) return false;
  const QByteArray lTableUtf8 = lTable.toUtf8();
  for (; !lDS->Eof(); lDS->Next()) {
    TColumnDefinition lColumn;
    lColumn.vName = lDS->AsString(0).value_or(QString());
    lColumn.vType = lDS->AsString(1).value_or(QString());
    lColumn.vNotNull = lDS->AsInteger(2).value_or(0) != 0;
    // The default arrives as SQL text, with a text default still in its quotes. No value means no
    // default was declared, which differs from the text NULL.
    lColumn.vDefault = lDS->AsString(3);
    lColumn.vPrimaryKey = int(lDS->AsInteger(4).value_or(0));
    const qint64 lHidden = lDS->AsInteger(5).value_or(0);
    if (lHidden == 1) continue;  // a hidden column of a virtual table
    // After the value 1 has been skipped, 2 (virtual) and 3 (stored) remain for generated columns.
    lColumn.vGenerated = lHidden != 0;
    const char* lCollation = nullptr;
    if (sqlite3_table_column_metadata(pDB->SQLiteHandle(), nullptr, lTableUtf8.constData(),
                                      lColumn.vName.toUtf8().constData(), nullptr, &lCollation, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
        lCollation)
      lColumn.vCollation = QString::fromUtf8(lCollation);
    pColumns.append(lColumn);
  }
  return true;
}

// With pForAdd the text suits ALTER TABLE ADD COLUMN. A DOUBLE column declared NOT NULL with
// default 0 becomes its quoted name plus "DOUBLE NOT NULL DEFAULT 0"; without the default, adding
// drops NOT NULL too. PRIMARY KEY is written in neither mode.
QString TDAOTools::ColumnDefinitionSQL(const TColumnDefinition& pColumn, bool pForAdd) {
  QString lDefinition = SQLTools::QuoteIdentifier(pColumn.vName);
  if (lDefinition.isEmpty()) return {};
  // A type that is not plain is logged and omitted, which SQLite accepts because a column needs no
  // type.
  if (IsPlainTypeName(pColumn.vType)) {
    lDefinition += QLatin1Char(' ') + pColumn.vType;
  } else if (!pColumn.vType.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Column type left out: ") + pColumn.vName + QStringLiteral(" ") +
                     pColumn.vType);
  }
  // BINARY is SQLite's default collation and need not be written.
  if (!pColumn.vCollation.isEmpty() &&
      pColumn.vCollation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
    lDefinition += QStringLiteral(" COLLATE ") + (IsPlainWord(pColumn.vCollation)
                                                      ? pColumn.vCollation
                                                      : SQLTools::QuoteIdentifier(pColumn.vCollation));
  // A key cannot be added to a table that exists; the column comes as a plain one.
  if (pForAdd && pColumn.vPrimaryKey > 0)
    TLogInfo::AddLog(QStringLiteral("Key column added as plain column: ") + pColumn.vName);
  const bool lUsableDefault = pColumn.vDefault && IsConstantDefault(*pColumn.vDefault);
  if (pColumn.vDefault && !lUsableDefault)
    TLogInfo::AddLog(QStringLiteral("Column default left out: ") + pColumn.vName + QStringLiteral(" ") +
                     *pColumn.vDefault);
  // DEFAULT NULL gives existing rows no usable value, so it counts as no default when deciding on
  // NOT NULL.
  const bool lNullDefault =
      lUsableDefault && pColumn.vDefault->trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
  // The engine adds NOT NULL only together with a default for the rows there.
  if (pColumn.vNotNull && (!pForAdd || (lUsableDefault && !lNullDefault)))
    lDefinition += QStringLiteral(" NOT NULL");
  if (lUsableDefault) lDefinition += QStringLiteral(" DEFAULT ") + pColumn.vDefault->trimmed();
  return lDefinition;
}

// Returns an empty string when the table or the column is not found. Column names are matched
// without regard to case.
QString TDAOTools::ColumnDefinitionForAdd(tDBHandler* pDB, const QString& pTableName,
                                          const QString& pColumnName) {
  QList<TColumnDefinition> lColumns;
  if (!GetColumnDefinitions(pDB, pTableName, lColumns)) return {};
  for (const TColumnDefinition& lColumn : lColumns)
    if (lColumn.vName.compare(pColumnName, Qt::CaseInsensitive) == 0)
      return ColumnDefinitionSQL(lColumn, true);
  return {};
}
