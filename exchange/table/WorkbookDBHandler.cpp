/*
 * Makes a workbook readable as a database by copying it into a temporary SQLite file. OpenDatabase
 * reads the sheets, WriteCopy writes one table per sheet with the first row as field names, and
 * the inherited connection then opens that copy, so queries do not touch the workbook itself.
 * Table names are resolved through SheetName, which accepts a trailing "$". The copy lives in
 * vCopyDir and is removed when the handle closes.
 */
#include "exchange/table/WorkbookDBHandler.h"

#include <sqlite3.h>

#include <QSet>

namespace {
QString Quoted(const QString& pName) {
  return QLatin1Char('"') + QString(pName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// SQLite has no storage type of its own for dates or booleans, so they go in as text and as 1 or
// 0.
QVariant StoredValue(const QVariant& pValue) {
  if (pValue.typeId() == QMetaType::QDateTime) return DBValue::DateTimeToText(pValue.toDateTime());
  if (pValue.typeId() == QMetaType::Bool) return pValue.toBool() ? 1 : 0;
  return pValue;
}

QStringList FieldNames(const TWorkbookSheet& pSheet) {
  size_t lWidth = 0;
  // The longest row sets the width, so values beyond the end of the header row still get a field.
  for (const auto& lRow : pSheet.Rows) lWidth = std::max(lWidth, lRow.size());
  QStringList lNames;
  QSet<QString> lTaken;
  for (size_t i = 0; i < lWidth; ++i) {
    QString lName;
    if (!pSheet.Rows.empty() && i < pSheet.Rows[0].size()) {
      const QVariant& lHead = pSheet.Rows[0][i];
      lName = lHead.typeId() == QMetaType::Double ? QString::number(lHead.toDouble())
                                                  : lHead.toString().trimmed();
    }
    if (lName.isEmpty()) lName = QStringLiteral("F%1").arg(i + 1);
    // Compared in lower case because SQLite ignores case in column names. Headers A3, A, A give
    // A3, A and then A3_, since the name with the number is taken already; an empty third header
    // would give F3.
    if (lTaken.contains(lName.toLower())) lName += QString::number(i + 1);
    while (lTaken.contains(lName.toLower())) lName += QLatin1Char('_');
    lTaken.insert(lName.toLower());
    lNames.append(lName);
  }
  return lNames;
}
}  // namespace

tWorkbookDBHandler::tWorkbookDBHandler(const QString& pPath, const TWorkbookLimits& pLimits)
    : tDBHandler(pPath, dtADOACC), vLimits(pLimits) {
  tDBHandler::SetReadOnly(true);
}

tWorkbookDBHandler::~tWorkbookDBHandler() { tWorkbookDBHandler::CloseDatabase(); }

bool tWorkbookDBHandler::OpenDatabase() {
  if (DatabaseActive()) return true;
  vLastOpenError.clear();
  TWorkbook lBook;
  if (!TWorkbookReader::ReadFile(DatabasePath(), lBook, vLastOpenError, vLimits)) {
    LogEngineError(vLastOpenError, tErrorContext::ecOpenDatabase);
    return false;
  }
  auto lDir = std::make_unique<QTemporaryDir>();
  const QString lFile = lDir->filePath(QStringLiteral("workbook.sqlite"));
  if (!lDir->isValid() || !WriteCopy(lBook, lFile)) {
    if (vLastOpenError.isEmpty()) vLastOpenError = QStringLiteral("The workbook's copy cannot be written.");
    LogEngineError(vLastOpenError, tErrorContext::ecOpenDatabase);
    return false;
  }
  // The directory has to outlive the connection. On the failures above, the local owner deletes it
  // together with the partial copy.
  vCopyDir = std::move(lDir);
  if (!OpenConnection(lFile, true)) {
    vCopyDir.reset();
    return false;
  }
  ClearTableList();
  LoadTableList();
  return true;
}

void tWorkbookDBHandler::CloseDatabase() {
  // The connection closes first, so that its file is no longer in use when the directory is
  // removed.
  tDBHandler::CloseDatabase();
  vCopyDir.reset();
}

bool tWorkbookDBHandler::WriteCopy(const TWorkbook& pBook, const QString& pFile) {
  sqlite3* lDB = nullptr;
  if (sqlite3_open_v2(pFile.toUtf8().constData(), &lDB, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails, and that handle must be closed too.
    sqlite3_close_v2(lDB);
    return false;
  }
  // Without a journal the copy cannot be rolled back, which is acceptable because OpenDatabase
  // throws the file away on failure.
  bool lOK = sqlite3_exec(lDB, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr,
                          nullptr) == SQLITE_OK;
  QSet<QString> lSheets;
  vSheetNames.clear();
  for (const TWorkbookSheet& lSheet : pBook.Sheets) {
    if (!lOK) break;
    // SQLite ignores case in table names, so Data and data would collide.
    if (lSheet.Name.isEmpty() || lSheets.contains(lSheet.Name.toLower())) {
      vLastOpenError = QStringLiteral("The workbook has an empty or repeated sheet name.");
      lOK = false;
      break;
    }
    lSheets.insert(lSheet.Name.toLower());
    vSheetNames.append(lSheet.Name);
    QStringList lNames = FieldNames(lSheet);
    // SQLite needs at least one column, so a sheet without cells still becomes a table, with the
    // field F1.
    if (lNames.isEmpty()) lNames.append(QStringLiteral("F1"));
    QStringList lQuoted;
    for (const QString& lName : lNames) lQuoted.append(Quoted(lName));
    const QString lCreate =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(lSheet.Name), lQuoted.join(QLatin1Char(',')));
    if (sqlite3_exec(lDB, lCreate.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      vLastOpenError = QStringLiteral("Sheet %1 cannot be read: ").arg(lSheet.Name) +
                       QString::fromUtf8(sqlite3_errmsg(lDB));
      lOK = false;
      break;
    }
    const QString lInsert =
        QStringLiteral("INSERT INTO %1 VALUES (%2)")
            .arg(Quoted(lSheet.Name), QStringLiteral("?,").repeated(lNames.size()).chopped(1));
    sqlite3_stmt* lStmt = nullptr;
    lOK = sqlite3_prepare_v2(lDB, lInsert.toUtf8().constData(), -1, &lStmt, nullptr) == SQLITE_OK;
    // Row 0 gave the names, so the data starts at 1. A short row is padded with nulls to one value
    // per field. A failure here sets no message, and OpenDatabase then supplies its general one.
    for (size_t r = 1; lOK && r < lSheet.Rows.size(); ++r) {
      QVariantList lValues;
      for (qsizetype c = 0; c < lNames.size(); ++c)
        lValues.append(size_t(c) < lSheet.Rows[r].size() ? StoredValue(lSheet.Rows[r][size_t(c)])
                                                         : QVariant());
      lOK = DBValue::BindParams(lStmt, lValues, nullptr) && sqlite3_step(lStmt) == SQLITE_DONE;
      sqlite3_reset(lStmt);
    }
    sqlite3_finalize(lStmt);
  }
  if (lOK) lOK = sqlite3_exec(lDB, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(lDB);
  return lOK;
}

QString tWorkbookDBHandler::SheetName(const QString& pTableName) {
  // Calls the inherited test, because the override itself calls SheetName and would recurse
  // without end. The exact name wins: "Data$" finds a sheet of that very name before one named
  // "Data".
  if (tDBHandler::TableExists(pTableName)) return pTableName;
  if (pTableName.endsWith(QLatin1Char('$')) && tDBHandler::TableExists(pTableName.chopped(1)))
    return pTableName.chopped(1);
  return {};
}

bool tWorkbookDBHandler::TableExists(const QString& pTableName) { return !SheetName(pTableName).isEmpty(); }

std::unique_ptr<tDBDataset> tWorkbookDBHandler::GetDataset(const QString& pText, edbDatasetType pType,
                                                           const QVariantList& pParams, bool pOpenDataset) {
  if (pType == dsTable) {
    const QString lSheet = SheetName(pText);
    return tDBHandler::GetDataset(lSheet.isEmpty() ? pText : lSheet, pType, pParams, pOpenDataset);
  }
  return tDBHandler::GetDataset(pText, pType, pParams, pOpenDataset);
}
