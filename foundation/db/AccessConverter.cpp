// glib before libmdb: mdbtools.h includes it inside extern "C", where its
// C++ parts do not compile; and both before Qt, whose keyword macros glib
// must not see.
// clang-format off
#include <glib.h>
#include <mdbtools.h>
// clang-format on
#include <dlfcn.h>
#include <sqlite3.h>

#include "foundation/db/AccessConverter.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/db/SQLTools.h"
#include "foundation/db/SQLiteText.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/LimitedProcess.h"

namespace {

// Raised when the form of the copies changes, so old copies are rebuilt
// (2: Large Number columns as INTEGER).
constexpr int kCopyFormatVersion = 2;
// The row offsets from libmdb carry flags in their upper bits; the mask keeps the 13 bits of the
// position. 0x4123 is a deleted row at offset 0x0123.
constexpr int kRowOffsetMask = 0x1FFF;
constexpr int kRowDeletedFlag = 0x4000;
// Compared with the index type in Convert, which makes no index in the copy for these.
constexpr int kIndexForeignKey = 2;
// "Large Number" of newer Access files, unknown to libmdb 1.0: a signed
// 64-bit integer.
constexpr int kMdbBigInt = 0x13;
// Text of the child's output kept in an error or a log line.
constexpr int kOutputShown = 2000;

// The mutex is not recursive. Functions whose names end in Locked expect the caller to hold it,
// and calling a public getter or setter while holding it would deadlock.
QMutex gMutex;  // one conversion at a time; guards the settings below too
QString gCacheFolder;
QString gHelperPath;
tAccessConverter::tLimits gLimits;

struct tMdbCloser {
  void operator()(MdbHandle* p) const { mdb_close(p); }
};
struct tTableFreer {
  void operator()(MdbTableDef* p) const { mdb_free_tabledef(p); }
};
// sqlite3_close_v2 accepts a connection that still has unfinalized statements and frees it once
// they are gone, so the order of destruction is not critical.
struct tSQLiteCloser {
  void operator()(sqlite3* p) const { sqlite3_close_v2(p); }
};
struct tStmtFinalizer {
  void operator()(sqlite3_stmt* p) const { sqlite3_finalize(p); }
};
using tStmtPtr = std::unique_ptr<sqlite3_stmt, tStmtFinalizer>;

QString CacheFolderLocked() {
  if (!gCacheFolder.isEmpty()) return gCacheFolder;
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/AccessCopies");
}

QString SourceKey(const QFileInfo& pInfo) {
  // The canonical path resolves symbolic links, so different ways to the same file share one key.
  // It is empty for a file that does not exist, and then the absolute path serves.
  const QString lPath = pInfo.canonicalFilePath().isEmpty() ? pInfo.absoluteFilePath() : pInfo.canonicalFilePath();
  return QString::fromLatin1(QCryptographicHash::hash(lPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Puts the state of the source into the name of its copy, so a changed file leads to another name
// and no separate comparison is needed. A file "My Db.mdb" of 4096 bytes gives the 16-digit key,
// then _4096_, the modification time in milliseconds, and _v2_My_Db.sqlite. The key must stay in
// front of the first underscore, because GetSQLiteCopy finds older copies by it.
QString CopyFileNameLocked(const QString& pAccessPath) {
  const QFileInfo lInfo(pAccessPath);
  static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9._-]"));
  QString lBase = lInfo.completeBaseName();
  lBase.replace(kUnsafe, QStringLiteral("_"));
  return CacheFolderLocked() + QLatin1Char('/') + SourceKey(lInfo) + QLatin1Char('_') +
         QString::number(lInfo.size()) + QLatin1Char('_') +
         QString::number(lInfo.lastModified().toMSecsSinceEpoch()) + QStringLiteral("_v") +
         QString::number(kCopyFormatVersion) + QLatin1Char('_') + lBase + QStringLiteral(".sqlite");
}

// Runs one or more statements separated by semicolons and stops at the first that fails. The SQL
// is added to the error text, and pError may be null.
bool Exec(sqlite3* pDB, const QString& pSQL, QString* pError) {
  char* lMessage = nullptr;
  if (sqlite3_exec(pDB, pSQL.toUtf8().constData(), nullptr, nullptr, &lMessage) == SQLITE_OK) return true;
  if (pError) *pError = QString::fromUtf8(lMessage ? lMessage : sqlite3_errmsg(pDB)) + QStringLiteral(" in: ") + pSQL;
  sqlite3_free(lMessage);
  return false;
}

// The declared type in the copy; empty for a type the converter does not know.
QString ColumnDeclaration(const MdbColumn* pCol) {
  // SQLite derives the storage affinity of a column from words inside these names, so they decide
  // how bound values are kept: INT gives integer, TEXT text, BLOB unchanged bytes, and REAL, FLOA
  // or DOUB floating point.
  switch (pCol->col_type) {
    case MDB_BOOL:
      // NOT NULL fits BindField, which writes 0 or 1 for this type and no NULL.
      return QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
    case MDB_BYTE:
      return QStringLiteral("TINYINT");
    case MDB_INT:
      return QStringLiteral("SMALLINT");
    case MDB_LONGINT:
    case MDB_COMPLEX:
      return QStringLiteral("INTEGER");
    case kMdbBigInt:
      return QStringLiteral("BIGINT");
    case MDB_MONEY:
      // The word REAL is needed: CURRENCY alone would give numeric affinity, under which SQLite
      // turns 5.0 into the integer 5.
      return QStringLiteral("CURRENCY REAL");
    case MDB_FLOAT:
      return QStringLiteral("FLOAT");
    case MDB_DOUBLE:
      return QStringLiteral("DOUBLE");
    case MDB_DATETIME:
      return QStringLiteral("DATETIME");
    case MDB_TEXT:
    case MDB_REPID:
      return QStringLiteral("TEXT COLLATE ") + QLatin1String(SQLiteText::kCollationName);
    case MDB_MEMO:
      return QStringLiteral("LONGTEXT COLLATE ") + QLatin1String(SQLiteText::kCollationName);
    case MDB_NUMERIC:
      return QStringLiteral("DECIMAL");
    case MDB_BINARY:
    case MDB_OLE:
      return QStringLiteral("BLOB");
    default:
      return {};
  }
}

// Date and time of the Access engine: days since 1899-12-30, the fraction
// the time of day (taken as positive also for days before that date).
QString OleDateToText(double pValue) {
  // The limits are the years 100 to 9999. NaN, infinities and values outside give an empty text,
  // which BindField stores as NULL.
  if (!std::isfinite(pValue) || pValue < -657434.0 || pValue >= 2958466.0) return {};
  // Truncating towards zero keeps the day, and the absolute fraction is the time: -1.25 is day -1
  // plus 0.25, so 1899-12-29 06:00:00. Rounding down would give day -2.
  qint64 lDays = qint64(std::trunc(pValue));
  qint64 lMs = std::llround(std::fabs(pValue - double(lDays)) * 86400000.0);
  // Rounding to milliseconds can fill the whole day: a fraction of 0.9999999999 gives 86400000,
  // which is midnight of the following day and no valid QTime.
  if (lMs >= 86400000) {
    lMs -= 86400000;
    ++lDays;
  }
  const QDate lDate = QDate(1899, 12, 30).addDays(lDays);
  const QTime lTime = QTime::fromMSecsSinceStartOfDay(int(lMs));
  // Milliseconds are written only when there are some, so whole seconds keep the shorter form.
  return lDate.toString(QStringLiteral("yyyy-MM-dd ")) +
         lTime.toString(lMs % 1000 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

class tTableConverter {
 public:
  // Neither handle is owned; both must stay open as long as the converter is used.
  tTableConverter(MdbHandle* pMdb, sqlite3* pDB) : vMdb(pMdb), vDB(pDB) {}

  bool Convert(MdbCatalogEntry* pEntry, QString* pError);

 private:
  // The bytes of a memo or OLE value, which may lie on other pages.
  QByteArray ReadLongValue(int pStart, int pSize);
  bool ReadRowOnPage(quint32 pPageRow, QByteArray& pBytes);
  QString DecodeText(const char* pData, size_t pSize);
  int BindField(sqlite3_stmt* pStmt, int pIndex, const MdbColumn* pCol, const MdbField& pField);

  MdbHandle* vMdb;
  sqlite3* vDB;
};

// Fetches one row from another page. pPageRow holds the page number in its upper 24 bits and the
// row in the lowest 8: 0x00012305 is page 0x123, row 5.
bool tTableConverter::ReadRowOnPage(quint32 pPageRow, QByteArray& pBytes) {
  const unsigned long lPage = pPageRow >> 8;
  const int lRow = int(pPageRow & 0xFF);
  if (lPage == 0 || mdb_read_alt_pg(vMdb, lPage) != vMdb->fmt->pg_size) return false;
  // The page was read into libmdb's alternate buffer, but mdb_find_row looks into the main one.
  // The second swap below brings back the page of the current table row, on which the fields still
  // to be bound depend.
  mdb_swap_pgbuf(vMdb);
  int lStart = 0;
  size_t lLen = 0;
  const bool lOK = mdb_find_row(vMdb, lRow, &lStart, &lLen) == 0;
  lStart &= kRowOffsetMask;
  if (lOK && lStart + qsizetype(lLen) <= vMdb->fmt->pg_size)
    pBytes = QByteArray(reinterpret_cast<const char*>(vMdb->pg_buf) + lStart, qsizetype(lLen));
  mdb_swap_pgbuf(vMdb);
  return lOK;
}

// Follows the three ways in which a long value can be stored. The first four bytes hold the length
// with flags on top: the highest bit means the data follows the header in the row itself, the next
// one that it is a single row on another page, and neither that it is a chain of rows. Other bits
// set in the top byte give an empty value. pStart is an offset into the current page buffer.
QByteArray tTableConverter::ReadLongValue(int pStart, int pSize) {
  if (pSize < MDB_MEMO_OVERHEAD) return {};
  const unsigned char* lPg = vMdb->pg_buf + pStart;
  const quint32 lHead = qFromLittleEndian<quint32>(lPg);
  if (lHead & 0x80000000u)  // inline
    return QByteArray(reinterpret_cast<const char*>(lPg) + MDB_MEMO_OVERHEAD, pSize - MDB_MEMO_OVERHEAD);
  // Page and row of the first piece, packed as ReadRowOnPage expects them.
  quint32 lPageRow = qFromLittleEndian<quint32>(lPg + 4);
  QByteArray lBytes;
  if (lHead & 0x40000000u) {  // one other page
    ReadRowOnPage(lPageRow, lBytes);
    return lBytes;
  }
  if (lHead & 0xFF000000u) return {};
  const quint32 lTotal = lHead;
  QByteArray lResult;
  // A chain of pages, each row beginning with the place of the next one.
  while (lPageRow && quint32(lResult.size()) < lTotal) {
    // A broken chain ends the reading and keeps what was collected so far.
    if (!ReadRowOnPage(lPageRow, lBytes) || lBytes.size() < 4) break;
    lPageRow = qFromLittleEndian<quint32>(lBytes.constData());
    lResult.append(lBytes.constData() + 4, lBytes.size() - 4);
  }
  // The last row may hold more than is needed. With a total of 5000 and rows of 2004 bytes, each
  // adds 2000 after its link, so three rows give 6000 and the result is cut to 5000.
  if (quint32(lResult.size()) > lTotal) lResult.truncate(qsizetype(lTotal));
  return lResult;
}

QString tTableConverter::DecodeText(const char* pData, size_t pSize) {
  // An empty value stays empty text; NULL was already dealt with in BindField.
  if (pSize == 0) return QString(QLatin1String(""));
  // Three output bytes for each input byte leave room for text that grows when it is written as
  // UTF-8.
  std::vector<char> lOut(pSize * 3 + 16);
  const int lLen = mdb_unicode2ascii(vMdb, pData, pSize, lOut.data(), lOut.size());
  return QString::fromUtf8(lOut.data(), lLen);
}

// Binds one raw field to the parameter pIndex, counted from 1, and returns the SQLite result code.
// Numbers are read directly from the page as little-endian bytes; a fixed-size value with fewer
// bytes than its type needs becomes NULL instead of being read beyond its end.
int tTableConverter::BindField(sqlite3_stmt* pStmt, int pIndex, const MdbColumn* pCol, const MdbField& pField) {
  // Must come before the NULL test: Access keeps a yes/no value in the row's null bitmap, so
  // "null" here means false.
  if (pCol->col_type == MDB_BOOL) return sqlite3_bind_int(pStmt, pIndex, pField.is_null ? 0 : 1);
  if (pField.is_null) return sqlite3_bind_null(pStmt, pIndex);
  // Points into the page buffer, which the next row may overwrite. That is why the binds below
  // pass SQLITE_TRANSIENT, which makes SQLite take its own copy.
  const unsigned char* lData = vMdb->pg_buf + pField.start;
  const int lSize = pField.siz;
  auto lNeed = [&](int pBytes) { return lSize >= pBytes; };
  switch (pCol->col_type) {
    case MDB_BYTE:
      return lNeed(1) ? sqlite3_bind_int(pStmt, pIndex, lData[0]) : sqlite3_bind_null(pStmt, pIndex);
    case MDB_INT:
      return lNeed(2) ? sqlite3_bind_int(pStmt, pIndex, qFromLittleEndian<qint16>(lData))
                      : sqlite3_bind_null(pStmt, pIndex);
    case MDB_LONGINT:
    case MDB_COMPLEX:
      return lNeed(4) ? sqlite3_bind_int(pStmt, pIndex, qFromLittleEndian<qint32>(lData))
                      : sqlite3_bind_null(pStmt, pIndex);
    case kMdbBigInt:
      return lNeed(8) ? sqlite3_bind_int64(pStmt, pIndex, qFromLittleEndian<qint64>(lData))
                      : sqlite3_bind_null(pStmt, pIndex);
    case MDB_MONEY:  // a 64-bit count of ten-thousandths
      // For example, a stored 12345600 becomes 1234.56.
      return lNeed(8) ? sqlite3_bind_double(pStmt, pIndex, double(qFromLittleEndian<qint64>(lData)) / 10000.0)
                      : sqlite3_bind_null(pStmt, pIndex);
    case MDB_FLOAT:
    case MDB_DOUBLE: {
      const int lBytes = pCol->col_type == MDB_FLOAT ? 4 : 8;
      if (!lNeed(lBytes)) return sqlite3_bind_null(pStmt, pIndex);
      const double d =
          lBytes == 4 ? double(qFromLittleEndian<float>(lData)) : qFromLittleEndian<double>(lData);
      // SQLite stores a NaN as NULL; enciphered values must keep their bits.
      if (std::isnan(d)) return sqlite3_bind_blob(pStmt, pIndex, lData, lBytes, SQLITE_TRANSIENT);
      return sqlite3_bind_double(pStmt, pIndex, d);
    }
    case MDB_DATETIME: {
      const QString lText = lNeed(8) ? OleDateToText(qFromLittleEndian<double>(lData)) : QString();
      if (lText.isEmpty()) return sqlite3_bind_null(pStmt, pIndex);
      return sqlite3_bind_text(pStmt, pIndex, lText.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    case MDB_TEXT: {
      const QByteArray lText = DecodeText(reinterpret_cast<const char*>(lData), size_t(lSize)).toUtf8();
      return sqlite3_bind_text(pStmt, pIndex, lText.constData(), int(lText.size()), SQLITE_TRANSIENT);
    }
    case MDB_MEMO: {
      const QByteArray lRaw = ReadLongValue(pField.start, lSize);
      const QByteArray lText = DecodeText(lRaw.constData(), size_t(lRaw.size())).toUtf8();
      return sqlite3_bind_text(pStmt, pIndex, lText.constData(), int(lText.size()), SQLITE_TRANSIENT);
    }
    case MDB_OLE: {
      const QByteArray lRaw = ReadLongValue(pField.start, lSize);
      // Binding a null pointer as a blob would store NULL; a zeroblob of length 0 keeps the value
      // an empty blob.
      if (lRaw.isEmpty()) return sqlite3_bind_zeroblob(pStmt, pIndex, 0);
      return sqlite3_bind_blob(pStmt, pIndex, lRaw.constData(), int(lRaw.size()), SQLITE_TRANSIENT);
    }
    case MDB_REPID: {
      if (!lNeed(16)) return sqlite3_bind_null(pStmt, pIndex);
      // The first three parts of the GUID are stored little-endian, the last eight bytes in plain
      // order.
      const QUuid lGuid(qFromLittleEndian<quint32>(lData), qFromLittleEndian<quint16>(lData + 4),
                        qFromLittleEndian<quint16>(lData + 6), lData[8], lData[9], lData[10], lData[11], lData[12],
                        lData[13], lData[14], lData[15]);
      // Stored as text in braces with upper-case digits.
      return sqlite3_bind_text(pStmt, pIndex, lGuid.toString().toUpper().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    case MDB_NUMERIC: {
      // Sign byte, then a 128-bit magnitude as four little-endian words, most
      // significant first. libmdb's names for the precision and scale bytes
      // differ between its versions; the scale never exceeds the precision.
      if (!lNeed(17)) return sqlite3_bind_null(pStmt, pIndex);
      // Taking the smaller makes the order of the two bytes irrelevant: 18 and 4 give a scale of 4
      // either way.
      const int lScale = qMin(pCol->col_prec, pCol->col_scale);
      long double lValue = 0;
      bool lFitsInt = true;
      // Builds the magnitude from the highest word down. A bit in either of the first two words
      // means that it needs more than 64 bits. With scale 2, a last word of 1234 and the sign bit
      // set, the result is -12.34.
      for (int w = 0; w < 4; ++w) {
        const quint32 lWord = qFromLittleEndian<quint32>(lData + 1 + 4 * w);
        lValue = lValue * 4294967296.0L + lWord;
        if (w < 2 && lWord) lFitsInt = false;
      }
      // The two low words lie at 1 + 4 * 2 = 9 and 1 + 4 * 3 = 13, after the sign byte.
      const quint64 lLow = (quint64(qFromLittleEndian<quint32>(lData + 9)) << 32) | qFromLittleEndian<quint32>(lData + 13);
      const bool lNegative = lData[0] & 0x80;
      // Whole numbers within 64 bits are bound as integers and stay exact. Larger ones and those
      // with decimals become a double, which keeps about 15 to 17 digits.
      if (lScale == 0 && lFitsInt && lLow <= quint64(std::numeric_limits<qint64>::max()))
        return sqlite3_bind_int64(pStmt, pIndex, lNegative ? -qint64(lLow) : qint64(lLow));
      lValue /= std::pow(10.0L, lScale);
      return sqlite3_bind_double(pStmt, pIndex, double(lNegative ? -lValue : lValue));
    }
    default:  // binary; ColumnDeclaration let no other type through
      return sqlite3_bind_blob(pStmt, pIndex, lData, lSize, SQLITE_TRANSIENT);
  }
}

// Copies one table: creates it with translated column types, inserts the rows through one prepared
// statement, then builds the indexes. pError must not be null here. A failure with the table or a
// row ends the conversion; an index that cannot be made is only logged.
bool tTableConverter::Convert(MdbCatalogEntry* pEntry, QString* pError) {
  std::unique_ptr<MdbTableDef, tTableFreer> lTable(mdb_read_table(pEntry));
  if (!lTable) {
    *pError = QStringLiteral("table cannot be read: ") + QString::fromUtf8(pEntry->object_name);
    return false;
  }
  MdbTableDef* t = lTable.get();
  // The order counts: libmdb finds the index definitions behind the columns it has just read, and
  // the rewind sets the row reading to the start.
  mdb_read_columns(t);
  mdb_read_indices(t);
  mdb_rewind_table(t);
  const QString lName = QString::fromUtf8(t->name);
  const QString lQuoted = SQLTools::QuoteIdentifier(lName);
  QStringList lDefs, lMarks;
  std::vector<MdbColumn*> lColumns;
  for (unsigned i = 0; i < t->num_cols; ++i) {
    auto* lCol = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
    lColumns.push_back(lCol);
    const QString lDeclaration = ColumnDeclaration(lCol);
    // The whole conversion fails instead of leaving the column out, so a copy does not silently
    // lack data.
    if (lDeclaration.isEmpty()) {
      *pError = QStringLiteral("column \"%1\" of table \"%2\" has a type the conversion does not know (0x%3)")
                    .arg(QString::fromUtf8(lCol->name), lName)
                    .arg(lCol->col_type, 2, 16, QLatin1Char('0'));
      return false;
    }
    lDefs.append(SQLTools::QuoteIdentifier(QString::fromUtf8(lCol->name)) + QLatin1Char(' ') + lDeclaration);
    lMarks.append(QStringLiteral("?"));
  }
  if (lColumns.empty() || lQuoted.isEmpty()) return true;  // nothing to take over
  if (!Exec(vDB, QStringLiteral("CREATE TABLE ") + lQuoted + QStringLiteral(" (") + lDefs.join(QStringLiteral(", ")) + QLatin1Char(')'),
            pError))
    return false;

  sqlite3_stmt* lRaw = nullptr;
  const QByteArray lInsert = (QStringLiteral("INSERT INTO ") + lQuoted + QStringLiteral(" VALUES (") +
                              lMarks.join(QLatin1Char(',')) + QLatin1Char(')'))
                                 .toUtf8();
  if (sqlite3_prepare_v2(vDB, lInsert.constData(), int(lInsert.size()), &lRaw, nullptr) != SQLITE_OK) {
    *pError = QString::fromUtf8(sqlite3_errmsg(vDB));
    return false;
  }
  tStmtPtr lStmt(lRaw);
  // Sized for the largest number of columns because mdb_crack_row fills one entry per column; the
  // buffer is used again for each row.
  std::vector<MdbField> lFields(MDB_MAX_COLS);
  while (mdb_fetch_row(t)) {
    // libmdb has read the row into the page buffer; take its fields raw, so
    // that NULL and empty text stay apart and numbers keep every bit.
    int lStart = 0;
    size_t lSize = 0;
    // mdb_fetch_row has already moved cur_row past the row it read, hence the -1. Rows marked as
    // deleted are left out.
    if (mdb_find_row(vMdb, int(t->cur_row) - 1, &lStart, &lSize) != 0 || (lStart & kRowDeletedFlag)) continue;
    const int lCount = mdb_crack_row(t, lStart & kRowOffsetMask, lSize, lFields.data());
    if (lCount < 0) continue;
    // SQLite refuses new values on a statement that was stepped and not reset. Old values survive
    // the reset, but the loop below binds the fields anew.
    sqlite3_reset(lStmt.get());
    for (unsigned i = 0; i < t->num_cols; ++i) {
      const MdbField& lField = lFields[i];
      // The column number in the field decides where the value goes; the position in the list
      // serves only when that number is out of range. SQLite counts parameters from 1.
      const unsigned lColumn = unsigned(lField.colnum) < lColumns.size() ? unsigned(lField.colnum) : i;
      if (BindField(lStmt.get(), int(lColumn) + 1, lColumns[lColumn], lField) != SQLITE_OK) {
        *pError = QString::fromUtf8(sqlite3_errmsg(vDB));
        return false;
      }
    }
    if (sqlite3_step(lStmt.get()) != SQLITE_DONE) {
      *pError = QString::fromUtf8(sqlite3_errmsg(vDB)) + QStringLiteral(" in table ") + lName;
      return false;
    }
  }

  // A damaged file may announce indexes that could not be read.
  const unsigned lIndexCount = t->indices ? std::min<unsigned>(t->num_idxs, t->indices->len) : 0;
  // Indexes are built after the rows, so SQLite does not have to update them with each insert.
  for (unsigned i = 0; i < lIndexCount; ++i) {
    auto* lIndex = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
    if (lIndex->index_type == kIndexForeignKey) continue;
    QStringList lKeyCols;
    for (unsigned k = 0; k < lIndex->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
      // libmdb numbers key columns from 1. One invalid number drops the whole index, because an
      // index over the remaining columns would be a different one and, if unique, could reject
      // valid rows.
      const int lCol = lIndex->key_col_num[k] - 1;
      if (lCol < 0 || lCol >= int(lColumns.size())) {
        lKeyCols.clear();
        break;
      }
      lKeyCols.append(SQLTools::QuoteIdentifier(QString::fromUtf8(lColumns[size_t(lCol)]->name)) +
                      (lIndex->key_col_order[k] == MDB_DESC ? QStringLiteral(" DESC") : QString()));
    }
    if (lKeyCols.isEmpty()) continue;
    // Index names are shared by the whole database in SQLite but belong to their table in Access,
    // where many tables have a "PrimaryKey". The table name in front keeps them apart:
    // Orders_PrimaryKey.
    const QString lIndexName = SQLTools::QuoteIdentifier(lName + QLatin1Char('_') + QString::fromUtf8(lIndex->name));
    const QString lOn = QStringLiteral(" ON ") + lQuoted + QStringLiteral(" (") + lKeyCols.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString lIgnored;
    const bool lUnique = lIndex->flags & MDB_IDX_UNIQUE;
    // The copy must not fail over an index: a unique one whose rows clash
    // under our collation is made plain.
    if (!(lUnique && Exec(vDB, QStringLiteral("CREATE UNIQUE INDEX ") + lIndexName + lOn, &lIgnored)) &&
        !Exec(vDB, QStringLiteral("CREATE INDEX ") + lIndexName + lOn, &lIgnored))
      TLogInfo::AddLog(QStringLiteral("Access copy: index not created: ") + lIgnored);
  }
  return true;
}

// Returns the path that was set, unchecked, or else the first executable file found in the folders
// tried; empty when there is none.
QString HelperPathLocked() {
  if (!gHelperPath.isEmpty()) return gHelperPath;
  // Beside the shared library that holds this code (Lumlink in another
  // maker's program), then beside the running program.
  const QString lProgram = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  QStringList lFolders;
  Dl_info lInfo{};
  // dladdr names the file from which this very function was loaded, which is a shared library or
  // the program itself.
  if (dladdr(reinterpret_cast<const void*>(&HelperPathLocked), &lInfo) && lInfo.dli_fname) {
    const QFileInfo lObject(QFile::decodeName(lInfo.dli_fname));
    // The name can be relative to a working directory that has changed since, so only an absolute
    // one is used. If it is the program itself, its folder is added below anyway.
    if (lObject.isAbsolute() && lObject.canonicalFilePath() != lProgram)
      lFolders.append(lObject.canonicalPath());
  }
  if (!lProgram.isEmpty()) lFolders.append(QFileInfo(lProgram).path());
  for (const QString& lFolder : lFolders) {
    const QFileInfo lHelper(lFolder + QLatin1Char('/') + QLatin1String(kMdbConvertProgram));
    if (lHelper.isFile() && lHelper.isExecutable()) return lHelper.filePath();
  }
  return {};
}

QString Shortened(const std::string& pOutput) {
  const QString lText = QString::fromUtf8(pOutput).trimmed();
  // The end is kept and not the beginning, because ConvertInChild takes the failure message from
  // the last line.
  return lText.size() > kOutputShown ? QStringLiteral("...") + lText.right(kOutputShown) : lText;
}

// Converts in the conversion program under the limits; the output file is
// left only when the child succeeded. libmdb writes to standard error only
// about damage it met (a page beyond the end, a type that cannot be), and
// then goes on with what it could read: such a copy is not used either.
bool ConvertInChild(const QString& pHelper, const tAccessConverter::tLimits& pLimits,
                    const QString& pAccessPath, const QString& pSQLitePath, QString* pError) {
  QString lError;
  QString& rError = pError ? *pError : lError;
  if (pHelper.isEmpty()) {
    rError = pAccessPath + QStringLiteral(": the conversion program ") + QLatin1String(kMdbConvertProgram) +
             QStringLiteral(" is missing beside the program");
    return false;
  }
  // Rounds the size up to whole MiB, so a file of one byte counts as 1 and one of 5.5 MiB as 6.
  const qint64 lMiB = (QFileInfo(pAccessPath).size() + (1 << 20) - 1) >> 20;
  const qint64 lAllowanceMs = lMiB * pLimits.vMsPerMiB;
  tProcessLimits lLimits;
  // Larger files get more time on top of the fixed limits. With 500 ms per MiB, 6 MiB add 3000 ms
  // to the wall time and 3 seconds to the CPU time. Part seconds are rounded up, and the cap keeps
  // the sum within an int.
  lLimits.vCpuSeconds = int(qMin<qint64>(pLimits.vCpuSeconds + (lAllowanceMs + 999) / 1000, 1 << 30));
  lLimits.vWallMs = qint64(pLimits.vWallSeconds) * 1000 + lAllowanceMs;
  lLimits.vMemoryBytes = pLimits.vMemoryBytes;
  lLimits.vOutputBytes = size_t(qMax<qint64>(pLimits.vOutputBytes, 0));
  // libmdb's debug switches would write to standard error too.
  const tProcessOutcome lOutcome = RunLimitedProcess(
      QFile::encodeName(pHelper).toStdString(),
      {QFile::encodeName(pAccessPath).toStdString(), QFile::encodeName(pSQLitePath).toStdString()}, lLimits,
      {"MDBOPTS"});
  const QString lNotes = Shortened(lOutcome.vOutput);
  const QString lDiagnostics = Shortened(lOutcome.vErrors);
  if (lOutcome.Succeeded() && lDiagnostics.isEmpty() && QFileInfo(pSQLitePath).isFile()) {
    if (!lNotes.isEmpty())
      TLogInfo::AddLog(QStringLiteral("Access conversion of ") + pAccessPath + QStringLiteral(": ") + lNotes);
    return true;
  }
  // A partly written file must not stay behind, where it could be taken for a finished copy.
  QFile::remove(pSQLitePath);
  QFile::remove(pSQLitePath + QStringLiteral("-journal"));
  if (lOutcome.vEnd == eProcessEnd::peNotStarted) {
    rError = pAccessPath + QStringLiteral(": the conversion program cannot be started: ") + pHelper;
  } else if (lOutcome.vEnd == eProcessEnd::peExited && lOutcome.vExitCode == kMdbConvertFailed &&
             !lNotes.isEmpty()) {
    rError = lNotes.section(QLatin1Char('\n'), -1);  // its own message, which names the file
  } else {
    // A child that ended normally can still come here, because it wrote diagnostics or left no
    // file. The reason is then the first diagnostic line; otherwise it is the description of how
    // the process ended.
    const QString lReason = lOutcome.Succeeded() ? lDiagnostics.section(QLatin1Char('\n'), 0, 0)
                                                 : QString::fromStdString(lOutcome.Describe());
    rError =
        pAccessPath + QStringLiteral(": damaged or not an Access database (") + lReason + QLatin1Char(')');
  }
  // The returned error holds one line at most from the diagnostics, so the longer text goes to the
  // log.
  if (!lDiagnostics.isEmpty())
    TLogInfo::AddLog(QStringLiteral("Access conversion of ") + pAccessPath + QStringLiteral(": ") +
                     lDiagnostics);
  return false;
}

}  // namespace

// Judges a file by its first bytes and not by its extension. A file that exists but cannot be
// opened counts as unknown, not as missing.
edbFileFormat DetectDatabaseFileFormat(const QString& pPath) {
  QFile lFile(pPath);
  if (!lFile.exists()) return edbFileFormat::dffMissing;
  if (!lFile.open(QIODevice::ReadOnly)) return edbFileFormat::dffUnknown;
  const QByteArray lHead = lFile.read(32);
  // SQLite treats an empty file as a valid database without tables.
  if (lHead.isEmpty()) return edbFileFormat::dffSQLite;
  if (lHead.startsWith(QByteArray("SQLite format 3\0", 16))) return edbFileFormat::dffSQLite;
  // At least 21 bytes are needed, because the byte at 0x14 after the signature tells Jet 3 (zero)
  // from Jet 4. The signature begins at offset 4 and includes its closing zero byte.
  if (lHead.size() > 0x14) {
    const QByteArray lSignature = lHead.mid(4, 16);
    if (lSignature == QByteArray("Standard Jet DB\0", 16))
      return lHead[0x14] == 0 ? edbFileFormat::dffJet3 : edbFileFormat::dffJet4;
    if (lSignature == QByteArray("Standard ACE DB\0", 16)) return edbFileFormat::dffACE;
  }
  return edbFileFormat::dffUnknown;
}

bool IsAccessFileFormat(edbFileFormat pFormat) {
  return pFormat == edbFileFormat::dffJet3 || pFormat == edbFileFormat::dffJet4 || pFormat == edbFileFormat::dffACE;
}

QString tAccessConverter::CacheFolder() {
  QMutexLocker lLock(&gMutex);
  return CacheFolderLocked();
}

void tAccessConverter::SetCacheFolder(const QString& pFolder) {
  QMutexLocker lLock(&gMutex);
  gCacheFolder = pFolder;
}

QString tAccessConverter::CopyFileName(const QString& pAccessPath) {
  QMutexLocker lLock(&gMutex);
  return CopyFileNameLocked(pAccessPath);
}

// Converts within the calling process, without limits and without taking gMutex. All tables are
// written in one transaction. On failure the output file may remain in an unfinished state, and
// the caller has to discard it.
bool tAccessConverter::ConvertAccessToSQLite(const QString& pAccessPath, const QString& pSQLitePath, QString* pError) {
  QString lError;
  QString& rError = pError ? *pError : lError;
  std::unique_ptr<MdbHandle, tMdbCloser> lMdb(mdb_open(QFile::encodeName(pAccessPath).constData(), MDB_NOFLAGS));
  if (!lMdb) {
    rError = QStringLiteral("not a readable Access database: ") + pAccessPath;
    return false;
  }
  if (!mdb_read_catalog(lMdb.get(), MDB_TABLE)) {
    rError = QStringLiteral("the table catalogue of the Access database cannot be read: ") + pAccessPath;
    return false;
  }
  sqlite3* lRawDB = nullptr;
  // An existing file is opened and not emptied, so pSQLitePath should be new: a table already
  // there under the same name would make CREATE TABLE fail.
  const int rc = sqlite3_open_v2(QFile::encodeName(pSQLitePath).constData(), &lRawDB,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually returns a handle even when opening fails, and it must be closed too. So it is
  // taken over before the result is tested.
  std::unique_ptr<sqlite3, tSQLiteCloser> lDB(lRawDB);
  // Must precede the first CREATE TABLE, since the text columns name a collation that SQLite has
  // to know on this connection.
  if (rc != SQLITE_OK || !SQLiteText::RegisterFunctions(lDB.get())) {
    rError = QString::fromUtf8(lRawDB ? sqlite3_errmsg(lRawDB) : sqlite3_errstr(rc)) + QStringLiteral(": ") +
             pSQLitePath;
    return false;
  }
  // The file is renamed into place only when whole, so no journal is needed;
  // the commit still syncs it to disk.
  if (!Exec(lDB.get(), QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL; BEGIN"), &rError))
    return false;
  tTableConverter lConverter(lMdb.get(), lDB.get());
  for (unsigned i = 0; i < lMdb->num_catalog; ++i) {
    auto* lEntry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(lMdb->catalog, i));
    if (lEntry->object_type != MDB_TABLE || !mdb_is_user_table(lEntry)) continue;
    // Catches system tables by name when the user-table test has let them through.
    if (QString::fromUtf8(lEntry->object_name).startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) continue;
    if (!lConverter.Convert(lEntry, &rError)) {
      rError = pAccessPath + QStringLiteral(": ") + rError;
      return false;
    }
  }
  return Exec(lDB.get(), QStringLiteral("COMMIT"), &rError);
}

tAccessConverter::tLimits tAccessConverter::Limits() {
  QMutexLocker lLock(&gMutex);
  return gLimits;
}

void tAccessConverter::SetLimits(const tLimits& pLimits) {
  QMutexLocker lLock(&gMutex);
  gLimits = pLimits;
}

QString tAccessConverter::HelperPath() {
  QMutexLocker lLock(&gMutex);
  return HelperPathLocked();
}

void tAccessConverter::SetHelperPath(const QString& pPath) {
  QMutexLocker lLock(&gMutex);
  gHelperPath = pPath;
}

bool tAccessConverter::ConvertContained(const QString& pAccessPath, const QString& pSQLitePath,
                                        QString* pError) {
  QString lHelper;
  tLimits lLimits;
  {
    // The lock covers only the reading of the settings and not the conversion, so calls from
    // several threads can convert at the same time. Nothing is cached here; the caller chooses the
    // output file.
    QMutexLocker lLock(&gMutex);
    lHelper = HelperPathLocked();
    lLimits = gLimits;
  }
  return ConvertInChild(lHelper, lLimits, pAccessPath, pSQLitePath, pError);
}

QString tAccessConverter::GetSQLiteCopy(const QString& pAccessPath, QString* pError) {
  // Held until the function returns, conversion included. A second caller asking for the same file
  // waits and then finds the finished copy, but other threads that read or change the settings
  // wait as well.
  QMutexLocker lLock(&gMutex);
  const QFileInfo lSource(pAccessPath);
  if (!lSource.isFile()) {
    if (pError) *pError = QStringLiteral("file not found: ") + pAccessPath;
    return {};
  }
  const QString lCopy = CopyFileNameLocked(pAccessPath);
  // Existence is enough: the name carries size, time and format version, and a file gets this name
  // only after a complete conversion.
  if (QFileInfo(lCopy).isFile()) return lCopy;
  const QString lFolder = CacheFolderLocked();
  if (!QDir().mkpath(lFolder)) {
    if (pError) *pError = QStringLiteral("cache folder cannot be created: ") + lFolder;
    return {};
  }
  QElapsedTimer lTimer;
  lTimer.start();
  tTempFileBeside lTemp(lCopy);
  QString lError;
  // Calls the inner function directly, because ConvertContained would lock gMutex again and never
  // return.
  bool lOK = ConvertInChild(HelperPathLocked(), gLimits, pAccessPath, lTemp.Path(), &lError);
  // The rename is the step that makes the copy visible under its final name; if it fails, the
  // conversion counts as failed.
  if (lOK && !lTemp.Commit()) {
    lOK = false;
    lError = QStringLiteral("the copy cannot be renamed to ") + lCopy;
  }
  if (!lOK) {
    TLogInfo::AddLog(QStringLiteral("Convert Access Database: ") + pAccessPath + QStringLiteral(" (") +
                     QString::number(lTimer.elapsed()) + QStringLiteral(") Fail! ") + lError);
    if (pError) *pError = lError;
    return {};
  }
  // Copies of earlier states of the same source are of no further use.
  const QString lPrefix = QFileInfo(lCopy).fileName().section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
  // The 16-digit key at the start of the name is shared by the copies of one source file, so the
  // pattern also finds those of older format versions and leaves the copies of other sources
  // alone.
  const QDir lDir(lFolder);
  for (const QString& lOld : lDir.entryList({lPrefix + QStringLiteral("*.sqlite")}, QDir::Files))
    if (lDir.filePath(lOld) != lCopy) QFile::remove(lDir.filePath(lOld));
  TLogInfo::AddLog(QStringLiteral("Convert Access Database: ") + pAccessPath + QStringLiteral(" -> ") + lCopy +
                   QStringLiteral(" (") + QString::number(lTimer.elapsed()) + QStringLiteral(") OK!"));
  return lCopy;
}
