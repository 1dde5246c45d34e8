/*
 * Writes exported rows as typed tables, either into an SQLite database or into an .xlsx workbook.
 * The base class fixes the order of calls: StartExport opens the file and a first table,
 * WriteColData inserts one row and moves on to another table when the current one is full, and
 * EndExport closes the table before the file. The two subclasses supply those steps on top of
 * their library handle. A cell that does not fit its column type refuses its row and marks the
 * export failed, and WriteColData takes no rows once Failed() holds. EndTarget is told at the end
 * whether the file was finished.
 */
#include "exchange/table/ExportTargetFormatConverterADO.h"

#include <locale.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "exchange/table/ExportCellNumber.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// Reads a cell as a point in time. Dates become the start of their day, strings go through
// TryStrToDateTime, and whatever else converts to a double is taken as a TDateTime number. False
// means that the cell holds no usable date.
bool cellToDateTime(const QVariant& pValue, QDateTime& pResult) {
  switch (pValue.typeId()) {
    case QMetaType::QDateTime:
      pResult = pValue.toDateTime();
      break;
    case QMetaType::QDate:
      pResult = pValue.toDate().startOfDay();
      break;
    case QMetaType::QString: {
      TDateTime lValue = 0;
      if (!TryStrToDateTime(pValue.toString(), lValue)) return false;
      pResult = DateTimeToQDateTime(lValue);
      break;
    }
    default: {
      bool lOK = false;
      const double lValue = pValue.toDouble(&lOK);
      if (!lOK) return false;
      pResult = DateTimeToQDateTime(lValue);
    }
  }
  // A QDateTime or QDate variant can hold an invalid value, so the type alone does not prove a
  // date.
  return pResult.isValid();
}

// The return value says whether the cell could be read, pResult what it says. " TRUE " and "1"
// give true, "false" and "0" give false, and a text such as "yes" is refused. An empty text is
// refused too, so InsertRecord tests isBlank first. Cells of other types go through the integer
// conversion, where 5 counts as true.
bool cellToBool(const QVariant& pValue, bool& pResult) {
  if (pValue.typeId() == QMetaType::QString) {
    const QString lText = pValue.toString().trimmed().toLower();
    pResult = lText == QLatin1String("true") || lText == QLatin1String("1");
    return pResult || lText == QLatin1String("false") || lText == QLatin1String("0");
  }
  qint64 lValue = 0;
  if (!ExportCellNumber::TryCellToInteger(pValue, lValue)) return false;
  pResult = lValue != 0;
  return true;
}

// libxlsxwriter prints numbers with the C library's printf, which follows the
// process locale: under a German locale 1234.5 became "1234,5" and the
// workbook unreadable. The calling thread prints in the C locale meanwhile.
class TCNumericScope {
 public:
  // uselocale changes the calling thread alone, so other threads keep their number format. The
  // object has to be destroyed on the thread that created it.
  TCNumericScope() : vC(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) {
    if (vC) vOld = uselocale(vC);
  }
  ~TCNumericScope() {
    // If the C locale could not be created, nothing was switched and there is nothing to restore.
    if (!vC) return;
    // The old locale goes back first, because a locale must not be freed while a thread still uses
    // it.
    uselocale(vOld);
    freelocale(vC);
  }
  // A copy would restore and free the same locale a second time.
  TCNumericScope(const TCNumericScope&) = delete;
  TCNumericScope& operator=(const TCNumericScope&) = delete;

 private:
  locale_t vC;
  locale_t vOld = LC_GLOBAL_LOCALE;
};

// An empty string counts as blank, a string of spaces does not. Both InsertRecord methods rely on
// this to leave number and date fields empty instead of refusing them.
bool isBlank(const QVariant& pValue) {
  return VarIsEmpty(pValue) || VarIsNull(pValue) ||
         (pValue.typeId() == QMetaType::QString && pValue.toString().isEmpty());
}

}  // namespace

// ---- the table family --------------------------------------------------

void TExportTargetFormatConverterADO::SetTableName(const QString& pValue) {
  // An empty or unchanged name is ignored and the numbering runs on: after "Data" and "Data_2",
  // setting "Data" again leads to "Data_3" and not to a second "Data".
  if (pValue.isEmpty() || pValue == m_TableName) return;
  m_TableName = pValue;
  m_TableIndex = 0;
}

// The index is raised before use, so the first call gives the plain name and the second appends
// _2. There is no table ending in _1.
QString TExportTargetFormatConverterADO::GetNextTableName() {
  ++m_TableIndex;
  return m_TableIndex == 1 ? m_TableName : m_TableName + QLatin1Char('_') + QString::number(m_TableIndex);
}

// Closes the current table, if there is one, and opens the next under a fresh name. The first
// table and the later ones both come through here, so the row count restarts at 0 each time.
bool TExportTargetFormatConverterADO::NextTable() {
  CloseTargetDataset();
  // Cleared before the new table is attempted, so that WriteColData refuses rows if the attempt
  // fails.
  vDatasetOpen = false;
  m_TableRecordCount = 0;
  if (!CreateTargetTable(GetNextTableName())) {
    MarkFailed();
    return false;
  }
  vDatasetOpen = true;
  return true;
}

// Undoes its steps in reverse order on failure: the database is closed before EndTarget(false)
// gives up the target. An export without columns is refused before BeginTarget, since a table
// needs at least one.
bool TExportTargetFormatConverterADO::StartExport() {
  if (!TExportTargetFormatConverter::StartExport() || ColCount() == 0) return false;
  BeginTarget();
  if (!OpenTargetDatabase()) {
    EndTarget(false);
    return false;
  }
  if (!NextTable()) {
    CloseTargetDatabase();
    EndTarget(false);
    return false;
  }
  return true;
}

bool TExportTargetFormatConverterADO::StartExportAdditionalTable() {
  // Without an open database this acts as a normal start, but only if no target is pending; a
  // target left open by a failed attempt is not started over.
  if (!DatabaseOpen()) return TargetOpen() ? false : StartExport();
  return NextTable();
}

bool TExportTargetFormatConverterADO::WriteColData() {
  if (!vDatasetOpen || Failed()) return false;
  // The limit is tested before the insert, so a new table appears only when there is a row for it.
  // With a limit of 65,500, exactly 65,500 rows stay in "Data" and row 65,501 opens "Data_2".
  if (m_TableRecordCount >= GetMaxRecordCount() && !NextTable()) return false;
  if (!InsertRecord()) {
    MarkFailed();
    return false;
  }
  ++m_TableRecordCount;
  CountRecord();
  return true;
}

bool TExportTargetFormatConverterADO::EndExport(bool pKeepDBOpen) {
  CloseTargetDataset();
  vDatasetOpen = false;
  // The database stays open here and the target stays unfinished; a later EndExport(false) has to
  // complete the file.
  if (pKeepDBOpen) return true;
  // With no database left, a pending target is given up. If there is none either, the call
  // succeeds, so a repeated EndExport does no harm.
  if (!DatabaseOpen()) return TargetOpen() ? EndTarget(false) : true;
  const bool lClosed = CloseTargetDatabase();
  return EndTarget(lClosed);
}

// ---- SQLite in place of Access -------------------------------------------

TExportTargetFormatConverterADOAccess::~TExportTargetFormatConverterADOAccess() {
  // After a normal EndExport the handle is null and nothing remains to be done. Otherwise the
  // export was abandoned: statement and connection are released first, then the target is ended as
  // unsuccessful.
  if (!vTargetDB) return;
  CloseTargetDataset();
  sqlite3_close(vTargetDB);
  vTargetDB = nullptr;
  EndTarget(false);
}

// SQLite derives a column's affinity from parts of the declared name: CHAR and TEXT give text, INT
// gives integer, DOUB gives real. DATETIME and BOOLEAN match none of these and become numeric,
// which still keeps a date text as text because it does not look like a number. Changing a name
// here can therefore change how values are stored.
QString TExportTargetFormatConverterADOAccess::FieldType(TExportDataType pType) {
  switch (pType) {
    case TExportDataType::dtNone:
      return QStringLiteral("VARCHAR(255)");
    case TExportDataType::dtText:
      return QStringLiteral("TEXT(255)");
    case TExportDataType::dtMemo:
      return QStringLiteral("LONGTEXT");  // "Memo" alone would read numbers into a text
    case TExportDataType::dtInteger:
      return QStringLiteral("INTEGER");
    case TExportDataType::dtFloat:
      return QStringLiteral("DOUBLE");
    case TExportDataType::dtDate:
      return QStringLiteral("DATETIME");
    case TExportDataType::dtCurrency:
      return QStringLiteral("DOUBLE");
    case TExportDataType::dtBoolean:
      return QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
  }
  return QStringLiteral("VARCHAR(255)");
}

// An item looks like "Name" INTEGER, with the quoted caption first. If quoting yields an empty
// string the item begins with a blank, which CreateTargetTable uses to recognise an unusable
// caption.
QStringList TExportTargetFormatConverterADOAccess::GetColumnDefinitionList() const {
  QStringList lList;
  for (const TExportColumnDefinitionEntry& lColumn : Columns())
    lList << SQLTools::QuoteIdentifier(lColumn.Caption) + QLatin1Char(' ') + FieldType(lColumn.ColType);
  return lList;
}

// The message is that of the latest call on the connection, so this must run directly after the
// failing call and before the connection is closed.
void TExportTargetFormatConverterADOAccess::LogError(const QString& pWhat) const {
  TLogInfo::AddLog(
      QStringLiteral("Export to %1: %2 failed: %3")
          .arg(TargetPath(), pWhat, QString::fromUtf8(vTargetDB ? sqlite3_errmsg(vTargetDB) : "")));
}

bool TExportTargetFormatConverterADOAccess::Exec(const char* pSql) {
  if (sqlite3_exec(vTargetDB, pSql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  LogError(QString::fromLatin1(pSql));
  return false;
}

bool TExportTargetFormatConverterADOAccess::OpenTargetDatabase() {
  const QByteArray lPath = QFile::encodeName(WorkPath());
  if (sqlite3_open_v2(lPath.constData(), &vTargetDB, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open usually still hands back a handle. It supplies the error text here and must
    // then be closed like a working one.
    LogError(QStringLiteral("creating the database"));
    sqlite3_close(vTargetDB);
    vTargetDB = nullptr;
    return false;
  }
  // The file is new and gets its name only when whole, so no journal is needed.
  return Exec("PRAGMA journal_mode=OFF") && Exec("PRAGMA synchronous=OFF");
}

// Creates the table, prepares its insert and begins the transaction, in that order: the insert can
// only be prepared against an existing table. Three columns give INSERT INTO "Data" VALUES
// (?,?,?), so values are matched to columns purely by position.
bool TExportTargetFormatConverterADOAccess::CreateTargetTable(const QString& pName) {
  const QString lTable = SQLTools::QuoteIdentifier(pName);
  const QStringList lColumns = GetColumnDefinitionList();
  for (const QString& lColumn : lColumns)
    if (lColumn.startsWith(QLatin1Char(' '))) return false;  // a caption SQLite cannot name
  if (lTable.isEmpty()) return false;
  const QString lCreate =
      QStringLiteral("CREATE TABLE %1 (%2)").arg(lTable, lColumns.join(QStringLiteral(", ")));
  if (!Exec(lCreate.toUtf8().constData())) return false;
  QStringList lMarks;
  for (int i = 0; i < ColCount(); ++i) lMarks << QStringLiteral("?");
  const QByteArray lInsert =
      QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(lTable, lMarks.join(QLatin1Char(','))).toUtf8();
  if (sqlite3_prepare_v2(vTargetDB, lInsert.constData(), -1, &vInsert, nullptr) != SQLITE_OK) {
    LogError(QStringLiteral("preparing the insert"));
    return false;
  }
  // The flag follows the actual result, so CloseTargetDataset never commits a transaction that did
  // not begin.
  vInTransaction = Exec("BEGIN");
  return vInTransaction;
}

// The statement is finalized before the commit so that it cannot stand in the way. A failed commit
// loses the table's rows, and as this method returns nothing, MarkFailed carries the news.
// Clearing both members makes a second call harmless; CloseTargetDatabase depends on that, as
// EndExport has already called this.
void TExportTargetFormatConverterADOAccess::CloseTargetDataset() {
  if (vInsert) sqlite3_finalize(vInsert);
  vInsert = nullptr;
  if (vInTransaction && !Exec("COMMIT")) MarkFailed();
  vInTransaction = false;
}

bool TExportTargetFormatConverterADOAccess::CloseTargetDatabase() {
  CloseTargetDataset();
  // sqlite3_close refuses while a statement is unfinalized, which is why the dataset is closed
  // first.
  const bool lOK = sqlite3_close(vTargetDB) == SQLITE_OK;
  vTargetDB = nullptr;
  return lOK;
}

bool TExportTargetFormatConverterADOAccess::InsertRecord() {
  if (!vInsert) return false;
  // A statement that has been stepped accepts no new bindings until it is reset.
  sqlite3_reset(vInsert);
  sqlite3_clear_bindings(vInsert);
  const auto& lColumns = Columns();
  for (int i = 0; i < int(lColumns.size()); ++i) {
    const QVariant& lValue = Cell(i);
    // SQLite counts parameters from 1, the columns here start at 0.
    const int lParam = i + 1;
    const TExportDataType lType = lColumns[size_t(i)].ColType;
    int rc = SQLITE_OK;
    bool lFits = true;
    if (lType == TExportDataType::dtBoolean) {
      bool lFlag = false;  // a Yes/No field holds no Null
      lFits = isBlank(lValue) || cellToBool(lValue, lFlag);
      rc = sqlite3_bind_int(vInsert, lParam, lFlag ? 1 : 0);
    } else if (isBlank(lValue) && lType != TExportDataType::dtText && lType != TExportDataType::dtMemo) {
      // A blank number, date or untyped cell becomes NULL, even when it arrives as an empty
      // string.
      rc = sqlite3_bind_null(vInsert, lParam);
    } else if (VarIsEmpty(lValue) || VarIsNull(lValue)) {
      // For text and memo, only a missing value becomes NULL. An empty string goes on to the
      // switch and is stored as an empty text, so the two remain distinct.
      rc = sqlite3_bind_null(vInsert, lParam);
    } else {
      switch (lType) {
        case TExportDataType::dtInteger: {
          qint64 lNumber = 0;
          lFits = ExportCellNumber::TryCellToInteger(lValue, lNumber);
          rc = sqlite3_bind_int64(vInsert, lParam, lNumber);
          break;
        }
        case TExportDataType::dtFloat:
        case TExportDataType::dtCurrency: {
          double lNumber = 0;
          lFits = ExportCellNumber::TryCellToFloat(lValue, lNumber, FormatSettings());
          rc = sqlite3_bind_double(vInsert, lParam, lNumber);
          break;
        }
        case TExportDataType::dtDate: {
          QDateTime lDate;
          lFits = cellToDateTime(lValue, lDate);
          const QByteArray lText = DBValue::DateTimeToText(lDate).toUtf8();
          // SQLITE_TRANSIENT makes SQLite copy the bytes, as lText is gone before the statement is
          // stepped.
          rc = sqlite3_bind_text(vInsert, lParam, lText.constData(), int(lText.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray lText = VarToStr(lValue).toUtf8();
          rc = sqlite3_bind_text(vInsert, lParam, lText.constData(), int(lText.size()), SQLITE_TRANSIENT);
        }
      }
    }
    // Checked after binding, but the row is not stepped, so the placeholder bound for an
    // unreadable value does not reach the table.
    if (!lFits) {
      TLogInfo::AddLog(QStringLiteral("Export: the value of column %1 does not fit its type")
                           .arg(lColumns[size_t(i)].Caption));
      return false;
    }
    if (rc != SQLITE_OK) {
      LogError(QStringLiteral("binding a value"));
      return false;
    }
  }
  if (sqlite3_step(vInsert) != SQLITE_DONE) {
    LogError(QStringLiteral("inserting a row"));
    return false;
  }
  return true;
}

// ---- the workbook ----------------------------------------------------------

TExportTargetFormatConverterADOExcel::TExportTargetFormatConverterADOExcel(
    TLMRParserFunc pParseFunc, const TFormatSettings& pFormatSettings)
    : TExportTargetFormatConverterADO(std::move(pParseFunc)), vFormatSettings(pFormatSettings) {}

// As with the database writer, this acts only on an abandoned export. workbook_close is also what
// frees the workbook, so it is called even though the result is not wanted.
TExportTargetFormatConverterADOExcel::~TExportTargetFormatConverterADOExcel() {
  if (!vWorkbook) return;
  // Unfinished: the temporary file goes, whatever the library wrote.
  TCNumericScope lScope;
  workbook_close(vWorkbook);
  vWorkbook = nullptr;
  EndTarget(false);
}

QString TExportTargetFormatConverterADOExcel::ValidSheetName(const QString& pName,
                                                             const QStringList& pTaken) {
  QString lName = pName;
  for (QChar& c : lName)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
  // A leading or trailing apostrophe is refused by Excel as well.
  while (lName.startsWith(QLatin1Char('\''))) lName.remove(0, 1);
  while (lName.endsWith(QLatin1Char('\''))) lName.chop(1);
  if (lName.isEmpty()) lName = QStringLiteral("Data");
  // Names are limited to 31 characters, and a suffix must fit within that too: for a taken name of
  // 31 characters the first 29 are kept and ~2 is added, from ~10 on the first 28. Each attempt
  // starts from lBase, so suffixes do not pile up.
  lName.truncate(31);
  const QString lBase = lName;
  for (int n = 2; pTaken.contains(lName, Qt::CaseInsensitive); ++n) {
    const QString lSuffix = QStringLiteral("~%1").arg(n);
    lName = lBase.left(31 - lSuffix.size()) + lSuffix;
  }
  return lName;
}

bool TExportTargetFormatConverterADOExcel::OpenTargetDatabase() {
  lxw_workbook_options lOptions{};
  // In this mode the library keeps just the current row in memory and writes it out when the next
  // one begins. Rows must therefore be filled from top to bottom, and a finished row cannot be
  // changed.
  lOptions.constant_memory = LXW_TRUE;
  const QByteArray lPath = QFile::encodeName(WorkPath());
  vWorkbook = workbook_new_opt(lPath.constData(), &lOptions);
  if (!vWorkbook) {
    TLogInfo::AddLog(QStringLiteral("Export: the workbook %1 could not be created").arg(TargetPath()));
    return false;
  }
  // Excel shows the date in the reader's own short form for this built-in number format.
  vDateFormat = workbook_add_format(vWorkbook);
  format_set_num_format_index(vDateFormat, 14);
  vDateTimeFormat = workbook_add_format(vWorkbook);
  format_set_num_format_index(vDateTimeFormat, 22);
  vCurrencyFormat = workbook_add_format(vWorkbook);
  format_set_num_format_index(vCurrencyFormat, 4);  // #,##0.00
  vSheetNames.clear();
  return true;
}

bool TExportTargetFormatConverterADOExcel::CreateTargetTable(const QString& pName) {
  const QString lName = ValidSheetName(pName, vSheetNames);
  TCNumericScope lScope;
  vSheet = workbook_add_worksheet(vWorkbook, lName.toUtf8().constData());
  if (!vSheet) {
    TLogInfo::AddLog(QStringLiteral("Export: the sheet %1 could not be added").arg(lName));
    return false;
  }
  vSheetNames << lName;
  // The captions take row 0 and data begins at row 1. vRow is set before the loop because
  // WriteText writes to the current row.
  vRow = 0;
  for (int i = 0; i < ColCount(); ++i)
    if (!WriteText(i, Columns()[size_t(i)].Caption)) return false;
  vRow = 1;
  return true;
}

void TExportTargetFormatConverterADOExcel::CloseTargetDataset() { vSheet = nullptr; }

bool TExportTargetFormatConverterADOExcel::CloseTargetDatabase() {
  vSheet = nullptr;
  // Closing still prints content that was held back, so it needs the C locale as well.
  TCNumericScope lScope;
  const lxw_error lError = workbook_close(vWorkbook);
  vWorkbook = nullptr;
  if (lError != LXW_NO_ERROR) {
    TLogInfo::AddLog(QStringLiteral("Export: the workbook %1 could not be written: %2")
                         .arg(TargetPath(), QString::fromUtf8(lxw_strerror(lError))));
    return false;
  }
  return true;
}

// Cuts a text that exceeds the cell limit and logs it instead of failing the export. The log gives
// the row counted from 1, as Excel shows it, while vRow counts from 0.
bool TExportTargetFormatConverterADOExcel::WriteText(int pCol, const QString& pText) {
  QString lText = pText;
  if (lText.size() > kMaxTextLength) {
    TLogInfo::AddLog(QStringLiteral("Export: a text of %1 characters in column %2, row %3 was cut to %4")
                         .arg(lText.size())
                         .arg(Columns()[size_t(pCol)].Caption)
                         .arg(vRow + 1)
                         .arg(kMaxTextLength));
    lText.truncate(kMaxTextLength);
    // The limit counts UTF-16 units, so the cut can fall inside a surrogate pair. The orphaned
    // first half is dropped, which leaves 32,766 units.
    if (lText.back().isHighSurrogate()) lText.chop(1);
  }
  return worksheet_write_string(vSheet, vRow, lxw_col_t(pCol), lText.toUtf8().constData(), nullptr) ==
         LXW_NO_ERROR;
}

bool TExportTargetFormatConverterADOExcel::InsertRecord() {
  if (!vSheet) return false;
  TCNumericScope lScope;
  const auto& lColumns = Columns();
  for (int i = 0; i < int(lColumns.size()); ++i) {
    const QVariant& lValue = Cell(i);
    const TExportDataType lType = lColumns[size_t(i)].ColType;
    // Blank cells are simply not written. Unlike in the database, this includes Booleans, which
    // stay empty instead of becoming false.
    if (isBlank(lValue) && lType != TExportDataType::dtText && lType != TExportDataType::dtMemo) continue;
    if (VarIsEmpty(lValue) || VarIsNull(lValue)) continue;
    const lxw_col_t lCol = lxw_col_t(i);
    lxw_error lError = LXW_NO_ERROR;
    bool lFits = true;
    switch (lType) {
      case TExportDataType::dtInteger: {
        qint64 lNumber = 0;
        lFits = ExportCellNumber::TryCellToInteger(lValue, lNumber);
        if (lFits) lError = worksheet_write_number(vSheet, vRow, lCol, double(lNumber), nullptr);
        break;
      }
      case TExportDataType::dtFloat:
      case TExportDataType::dtCurrency: {
        double lNumber = 0;
        lFits = ExportCellNumber::TryCellToFloat(lValue, lNumber, vFormatSettings);
        if (lFits)
          lError = worksheet_write_number(vSheet, vRow, lCol, lNumber,
                                          lType == TExportDataType::dtCurrency ? vCurrencyFormat : nullptr);
        break;
      }
      case TExportDataType::dtDate: {
        QDateTime lDate;
        lFits = cellToDateTime(lValue, lDate);
        if (!lFits) break;
        if (lDate.date().year() < 1900) {  // before the workbook's first day: kept as text
          lFits = WriteText(i, lDate.date().toString(Qt::ISODate));
          break;
        }
        // Excel stores a date as a plain number and only the format makes it look like one. A time
        // of exactly midnight is shown as a date alone.
        const bool lHasTime = lDate.time() != QTime(0, 0);
        lError = worksheet_write_number(vSheet, vRow, lCol, QDateTimeToDateTime(lDate),
                                        lHasTime ? vDateTimeFormat : vDateFormat);
        break;
      }
      case TExportDataType::dtBoolean: {
        bool lFlag = false;
        lFits = cellToBool(lValue, lFlag);
        if (lFits) lError = worksheet_write_boolean(vSheet, vRow, lCol, lFlag ? 1 : 0, nullptr);
        break;
      }
      default:
        lFits = WriteText(i, VarToStr(lValue, vFormatSettings));
        break;
    }
    if (!lFits || lError != LXW_NO_ERROR) {
      TLogInfo::AddLog(QStringLiteral("Export: the value of column %1 could not be written to the workbook")
                           .arg(lColumns[size_t(i)].Caption));
      return false;
    }
  }
  // Advanced only after a complete row.
  ++vRow;
  return true;
}
