#include "foundation/db/DAOTools.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/db/SQLiteText.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/log/LogInfo.h"

namespace {

QStringList AllTableDefinitions(tDBHandler* pDB) { return pDB ? pDB->AllTableNames() : QStringList(); }

bool DeleteLinkRow(tDBHandler* pDB, const QString& pLinkName) {
  return pDB->SQLExecute(QStringLiteral("DELETE FROM ") + SQLTools::QuoteIdentifier(tDBHandler::kLinkTableName) +
                             QStringLiteral(" WHERE LinkName = ? COLLATE NOCASE"),
                         {pLinkName});
}

}  // namespace

QString TDAOTools::CreateDatabase(const QString& pDBPath) {
  if (pDBPath.isEmpty() || QFileInfo::exists(pDBPath)) return {};
  tTempFileBeside lTemp(pDBPath);
  sqlite3* lDB = nullptr;
  // Setting the user version writes the header.
  bool lOK = sqlite3_open_v2(QFile::encodeName(lTemp.Path()).constData(), &lDB,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
             sqlite3_exec(lDB, "PRAGMA user_version = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(lDB);
  return lOK && lTemp.CommitNew() ? pDBPath : QString();
}

bool TDAOTools::TableExists(tDBHandler* pDB, const QString& pTableName) {
  return AllTableDefinitions(pDB).contains(pTableName, Qt::CaseInsensitive);
}

int TDAOTools::GetTableCount(tDBHandler* pDB) { return int(AllTableDefinitions(pDB).size()); }

QString TDAOTools::GetTableName(tDBHandler* pDB, int pIndex) { return AllTableDefinitions(pDB).value(pIndex); }

bool TDAOTools::GetLinkSourceFromTable(tDBHandler* pLinkedDB, const QString& pLinkedTableName,
                                       QString& pSourceDBPath, QString& pSourceTableName) {
  pSourceDBPath.clear();
  pSourceTableName.clear();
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

bool TDAOTools::CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                           const QString& pDestTableName, const QString& pDBPassword) {
  Q_UNUSED(pDBPassword);  // SQLite sources need none, and a link never keeps one
  if (!pDestDB || !pDestDB->DatabaseActive() || pDestTableName.isEmpty()) return false;
  const QString lLinks = SQLTools::QuoteIdentifier(tDBHandler::kLinkTableName);
  if (TableExists(pDestDB, pDestTableName)) {
    QString lPath, lTable;
    if (GetLinkSourceFromTable(pDestDB, pDestTableName, lPath, lTable)) {
      if (lPath == pSrcDBPath && lTable == pSrcTableName) return true;
      if (!DeleteLinkRow(pDestDB, pDestTableName) || !pDestDB->RefreshLinks())
        return false;
    } else {
      const QString lName = pDestDB->GetTableName(pDestTableName);
      if (lName.isEmpty() || !pDestDB->SQLExecute(QStringLiteral("DROP TABLE ") + SQLTools::QuoteIdentifier(lName)))
        return false;
      pDestDB->ClearTableList();
    }
  }
  bool lOK = pDestDB->SQLExecute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + lLinks +
                                 QStringLiteral(" (LinkName TEXT COLLATE ") + QLatin1String(SQLiteText::kCollationName) +
                                 QStringLiteral(" PRIMARY KEY, SourceDBPath TEXT NOT NULL, SourceTableName TEXT NOT NULL)")) &&
             pDestDB->SQLExecute(QStringLiteral("INSERT INTO ") + lLinks +
                                     QStringLiteral(" (LinkName, SourceDBPath, SourceTableName) VALUES (?, ?, ?)"),
                                 {pDestTableName, pSrcDBPath, pSrcTableName});
  // The engine checks a new link at once: a source it cannot show is no link.
  lOK = lOK && pDestDB->RefreshLinks() && pDestDB->TableExists(pDestTableName);
  if (!lOK) {
    TLogInfo::AddLog(QStringLiteral("Error at execution: ESQLiteError link ") + pDestTableName + QStringLiteral(" -> ") +
                     pSrcDBPath + QStringLiteral(" / ") + pSrcTableName + QStringLiteral(": ") + pDestDB->LastErrorText());
    DeleteLinkRow(pDestDB, pDestTableName);
    pDestDB->RefreshLinks();
  }
  return lOK;
}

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
  tTempFileBeside lTemp(QFileInfo(pDestDB).absoluteFilePath());
  // VACUUM INTO copies the main database only; links are rows and go along.
  const bool lOK = lSource.SQLExecute(QStringLiteral("VACUUM main INTO ?"), {lTemp.Path()});
  lSource.CloseDatabase();
  return lOK && lTemp.CommitNew();
}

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
  if (!pDestDB->TransactionStart()) return false;
  bool lOK = true;
  for (const QString& lStatement : lStatements) lOK = lOK && pDestDB->SQLExecute(lStatement);
  if (lOK) {
    lOK = pDestDB->TransactionCommit();
  } else {
    pDestDB->TransactionRollback();
  }
  pDestDB->ClearTableList();
  return lOK;
}
