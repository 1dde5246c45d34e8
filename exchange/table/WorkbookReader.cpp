/*
 * Turns the bytes of an Excel workbook into a TWorkbook and chooses the way by the leading bytes.
 * An .xlsx is unpacked part by part in memory: sheet list, relationships, shared strings and
 * styles come first, because sheets and cells point into them by id or index. An .xls goes through
 * a memory file to a forked child, which sends the grid back over a pipe as a QDataStream.
 * ReadXlsInChild writes that stream and ReadXls reads it, so the two must change together. One
 * running cell count spans the sheets of a workbook.
 */
#include "exchange/table/WorkbookReader.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

#include "foundation/values/ValueConversion.h"

namespace {

// ---- .xlsx -----------------------------------------------------------------

struct ZipCloser {
  // zip_discard closes the archive without writing anything back.
  void operator()(zip_t* p) const { zip_discard(p); }
};

// Holds the archive open for one ReadXlsx call. Open has to succeed before Read, which hands vZip
// to libzip without a check.
class TXlsxPackage {
 public:
  // The archive reads straight from pBytes: the 0 passed to zip_source_buffer_create leaves the
  // buffer with the caller. So pBytes must stay alive and unchanged as long as this object is
  // used.
  bool Open(const QByteArray& pBytes, QString& pError) {
    zip_error_t lError;
    zip_error_init(&lError);
    zip_source_t* lSource =
        zip_source_buffer_create(pBytes.constData(), zip_uint64_t(pBytes.size()), 0, &lError);
    if (!lSource) {
      pError = QStringLiteral("The workbook cannot be read.");
      zip_error_fini(&lError);
      return false;
    }
    vZip.reset(zip_open_from_source(lSource, ZIP_RDONLY, &lError));
    if (!vZip) {
      // Only a successful zip_open_from_source takes over the source. After a failure it is still
      // ours and has to be freed here.
      zip_source_free(lSource);
      pError = QStringLiteral("The workbook is not a valid zip archive: ") +
               QString::fromUtf8(zip_error_strerror(&lError));
    }
    // Comes after the message is built, since the text from zip_error_strerror belongs to lError.
    zip_error_fini(&lError);
    return bool(vZip);
  }

  // The part's bytes; false when missing (pMissing) or too large or damaged.
  bool Read(const QString& pName, qint64 pMax, QByteArray& pBytes, bool& pMissing, QString& pError) {
    pMissing = false;
    const QByteArray lName = pName.toUtf8();
    const zip_int64_t lIndex = zip_name_locate(vZip.get(), lName.constData(), ZIP_FL_NOCASE);
    if (lIndex < 0) {
      // Tells an absent part from one that is there but unusable. ReadXlsx goes on without strings
      // or styles only in the first case.
      pMissing = true;
      pError = QStringLiteral("The workbook has no part ") + pName;
      return false;
    }
    zip_stat_t lStat;
    // The stated size is checked before the buffer is allocated, so a part that claims more than
    // pMax costs no memory. A part without a stated size is refused too.
    if (zip_stat_index(vZip.get(), zip_uint64_t(lIndex), 0, &lStat) != 0 || !(lStat.valid & ZIP_STAT_SIZE) ||
        lStat.size > zip_uint64_t(pMax)) {
      pError = QStringLiteral("The workbook's part %1 is too large.").arg(pName);
      return false;
    }
    zip_file_t* lFile = zip_fopen_index(vZip.get(), zip_uint64_t(lIndex), 0);
    if (!lFile) {
      pError = QStringLiteral("The workbook's part %1 cannot be read.").arg(pName);
      return false;
    }
    // The stated size is only a claim: read no more than it (and the cap).
    pBytes.resize(qsizetype(lStat.size));
    const zip_int64_t lRead = lStat.size ? zip_fread(lFile, pBytes.data(), lStat.size) : 0;
    char lExtra = 0;
    // Asks for one byte past the stated size. 0 means the part ends there, 1 that it unpacks to
    // more than stated, a negative value an error. A part stated as 100 bytes that holds 150 gives
    // lRead 100 and lMore 1 and is refused.
    const zip_int64_t lMore = zip_fread(lFile, &lExtra, 1);
    zip_fclose(lFile);
    if (lRead != zip_int64_t(lStat.size) || lMore != 0) {
      pError = QStringLiteral("The workbook's part %1 is damaged.").arg(pName);
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<zip_t, ZipCloser> vZip;
};

bool ParseXml(const QByteArray& pBytes, pugi::xml_document& pDoc) {
  // load_buffer parses its own copy, so the caller may reuse or clear pBytes while the document
  // lives, as ReadXlsx does with lBytes. The bytes are taken as UTF-8 whatever the XML declaration
  // says.
  return pDoc.load_buffer(pBytes.constData(), size_t(pBytes.size()), pugi::parse_default,
                          pugi::encoding_utf8);
}

QString Text(const char* p) { return QString::fromUtf8(p); }

// Elements are matched by local name: prefixes vary between writers.
const char* LocalName(const pugi::xml_node& pNode) {
  // "x:row" gives "row". The result points into the node's name and lives no longer than the
  // document.
  const char* lName = pNode.name();
  const char* lColon = std::strchr(lName, ':');
  return lColon ? lColon + 1 : lName;
}

bool Is(const pugi::xml_node& pNode, const char* pName) { return std::strcmp(LocalName(pNode), pName) == 0; }

// The first match among the direct children, or a null node. pugixml answers calls on a null node
// with null or empty results, so nested Child calls need no check in between.
pugi::xml_node Child(const pugi::xml_node& pNode, const char* pName) {
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling())
    if (Is(c, pName)) return c;
  return {};
}

// A missing attribute gives "" and not null, so callers test the first character and cannot tell
// missing from empty.
const char* Attr(const pugi::xml_node& pNode, const char* pName) {
  for (pugi::xml_attribute a = pNode.first_attribute(); a; a = a.next_attribute()) {
    const char* lName = a.name();
    const char* lColon = std::strchr(lName, ':');
    if (std::strcmp(lColon ? lColon + 1 : lName, pName) == 0) return a.value();
  }
  return "";
}

// The text of a string item: its t elements, runs included, phonetic hints left out.
void CollectText(const pugi::xml_node& pNode, std::string& pText) {
  // Appends in document order and does not clear pText, so callers start with an empty string. Two
  // runs "Ka" and "bel" give "Kabel".
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling()) {
    if (Is(c, "t"))
      pText += c.text().get();
    else if (Is(c, "r"))
      CollectText(c, pText);
  }
}

// A format code counts as a date when d, m, y, h or s occurs outside quotes and square brackets.
// "dd.mm.yyyy" is one; "[Red]0.00" is not, because its d stands in brackets, and a quoted unit
// such as "Std" does not count either.
bool IsDateFormatCode(const QString& pCode) {
  bool lQuoted = false;
  int lBracket = 0;
  for (const QChar c : pCode) {
    if (c == QLatin1Char('"')) lQuoted = !lQuoted;
    if (lQuoted) continue;
    if (c == QLatin1Char('[')) ++lBracket;
    if (c == QLatin1Char(']')) --lBracket;
    if (lBracket > 0) continue;
    const QChar l = c.toLower();
    if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
        l == QLatin1Char('s'))
      return true;
  }
  return false;
}

// Date and time formats that a workbook may use by id alone, without giving a code. ReadXlsx asks
// here only for ids the file does not define itself.
bool IsBuiltInDate(int pId) { return (pId >= 14 && pId <= 22) || (pId >= 45 && pId <= 47); }

// A number that is not finite, negative or beyond the range stays a plain number instead of
// failing the sheet. Workbooks with the 1904 date system count from a day 1462 days later, so
// their serial 0 becomes 1462 here.
QVariant SerialToDate(double pSerial, bool p1904) {
  if (!std::isfinite(pSerial) || pSerial < 0 || pSerial > 2958466) return pSerial;
  const TDateTime lValue = p1904 ? pSerial + 1462 : pSerial;
  return DateTimeToQDateTime(lValue);
}

// Part names of relationships are relative to xl/ unless absolute.
QString PartPath(const QString& pTarget) {
  // Gives the name as the archive lists it, without a leading slash: "/xl/a.xml" becomes
  // "xl/a.xml", and "worksheets/a.xml" becomes "xl/worksheets/a.xml".
  if (pTarget.startsWith(QLatin1Char('/'))) return pTarget.mid(1);
  QString lPath = QStringLiteral("xl/") + pTarget;
  while (lPath.contains(QLatin1String("/../"))) {
    // Each turn removes one ".." step with the folder before it. For "xl/a/../b.xml" lAt is 4 and
    // lStart is 2, so five characters go from position 3 and "xl/b.xml" is left. With no slash
    // further left lStart is -1 and the cut begins at the start: "xl/../b.xml" gives "b.xml".
    const qsizetype lAt = lPath.indexOf(QLatin1String("/../"));
    const qsizetype lStart = lPath.lastIndexOf(QLatin1Char('/'), lAt - 1);
    lPath.remove(lStart + 1, lAt + 4 - lStart - 1);
  }
  return lPath;
}

bool ReadSheet(const pugi::xml_document& pDoc, const std::vector<QString>& pStrings,
               const std::vector<bool>& pDateStyles, bool p1904, const TWorkbookLimits& pLimits,
               qint64& pCells, TWorkbookSheet& pSheet, QString& pError) {
  // Rows and cells may leave out their position and then follow the one before. The grid is
  // ragged: a row reaches only to its last filled cell, gaps hold invalid variants, and rows after
  // the last value do not appear. pCells carries on from the sheets before.
  const pugi::xml_node lData = Child(Child(pDoc, "worksheet"), "sheetData");
  int lNextRow = 0;
  for (pugi::xml_node lRowNode = lData.first_child(); lRowNode; lRowNode = lRowNode.next_sibling()) {
    if (!Is(lRowNode, "row")) continue;
    int lRow = lNextRow;
    const char* lR = Attr(lRowNode, "r");
    if (*lR) {
      bool lOK = false;
      // The file counts rows from 1, the grid from 0, so 5 gives 4. Text that is no number is
      // refused through lOK.
      lRow = QByteArray(lR).toInt(&lOK) - 1;
      if (!lOK || lRow < 0 || lRow >= pLimits.MaxRows) {
        pError = QStringLiteral("Sheet %1 has an invalid row number.").arg(pSheet.Name);
        return false;
      }
    }
    lNextRow = lRow + 1;
    int lNextColumn = 0;
    for (pugi::xml_node lCell = lRowNode.first_child(); lCell; lCell = lCell.next_sibling()) {
      if (!Is(lCell, "c")) continue;
      int lColumn = lNextColumn;
      const char* lRef = Attr(lCell, "r");
      if (*lRef) {
        int lRefRow = 0;
        // Only the column is taken from the reference; the cell goes into the row of its row
        // element.
        lColumn = TWorkbookReader::ParseCellRef(QString::fromLatin1(lRef), pLimits.MaxColumns, lRefRow);
        if (lColumn < 0) {
          pError = QStringLiteral("Sheet %1 has an invalid cell reference %2.").arg(pSheet.Name, Text(lRef));
          return false;
        }
      }
      lNextColumn = lColumn + 1;
      // Needed for cells without a reference, which just count on: after a cell in the last
      // allowed column, 16383 by default, the next would get 16384 and is refused.
      if (lColumn >= pLimits.MaxColumns) {
        pError = QStringLiteral("Sheet %1 has too many columns.").arg(pSheet.Name);
        return false;
      }
      const QByteArray lType(Attr(lCell, "t"));
      const pugi::xml_node lV = Child(lCell, "v");
      QVariant lValue;
      if (lType == "s") {
        // The cell holds an index into the shared strings, not the text. An index that is empty,
        // malformed or out of range fails the whole read instead of leaving a blank.
        bool lOK = false;
        const qlonglong lIndex = QByteArray(lV.text().get()).trimmed().toLongLong(&lOK);
        if (!lOK || lIndex < 0 || lIndex >= qlonglong(pStrings.size())) {
          pError = QStringLiteral("Sheet %1 refers to a missing string.").arg(pSheet.Name);
          return false;
        }
        lValue = pStrings[size_t(lIndex)];
      } else if (lType == "inlineStr") {
        std::string lText;
        CollectText(Child(lCell, "is"), lText);
        lValue = QString::fromStdString(lText);
      } else if (lType == "str") {
        lValue = Text(lV.text().get());
      } else if (lType == "b") {
        lValue = QByteArray(lV.text().get()).trimmed() == "1";
      } else if (lType == "e") {
        // An error value becomes an empty cell: the invalid variant is skipped below like a cell
        // without content.
        lValue = QVariant();
      } else if (lV) {
        bool lOK = false;
        const double lNumber = QByteArray(lV.text().get()).trimmed().toDouble(&lOK);
        if (!lOK) {
          pError = QStringLiteral("Sheet %1 has an invalid number.").arg(pSheet.Name);
          return false;
        }
        bool lDate = false;
        // The style is an index into pDateStyles. Without a styles part that vector is empty, and
        // dates come out as plain numbers.
        const char* lStyle = Attr(lCell, "s");
        if (*lStyle) {
          const int lIndex = QByteArray(lStyle).toInt();
          lDate = lIndex >= 0 && size_t(lIndex) < pDateStyles.size() && pDateStyles[size_t(lIndex)];
        }
        lValue = lDate ? SerialToDate(lNumber, p1904) : QVariant(lNumber);
      }
      // Cells that carry only a format do not enlarge the grid and do not count towards the limit.
      if (!lValue.isValid()) continue;
      if (size_t(lRow) >= pSheet.Rows.size()) pSheet.Rows.resize(size_t(lRow) + 1);
      auto& lCells = pSheet.Rows[size_t(lRow)];
      if (size_t(lColumn) >= lCells.size()) {
        // Counts the slots the row gains, gaps included: a lone cell in column E of a new row adds
        // 5, a later one in column B of that row adds none. The limit is tested before the row is
        // enlarged.
        pCells += qint64(lColumn) + 1 - qint64(lCells.size());
        if (pCells > pLimits.MaxCells) {
          pError = QStringLiteral("The workbook has too many cells.");
          return false;
        }
        lCells.resize(size_t(lColumn) + 1);
      }
      lCells[size_t(lColumn)] = lValue;
    }
  }
  return true;
}

// ---- .xls ------------------------------------------------------------------

QVariant FreeXLValue(const FreeXL_CellValue& pCell) {
  // Integers become double so that numbers have the same variant type as those from an .xlsx.
  // Texts are copied into QString, since the values are still needed after freexl_close. A time
  // stays text, and types not named here give an empty cell.
  switch (pCell.type) {
    case FREEXL_CELL_INT:
      return double(pCell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return pCell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return QString::fromUtf8(pCell.value.text_value);
    case FREEXL_CELL_DATE:
      // Midnight is added so that dates and date-times both arrive as QDateTime.
      return QDateTime(QDate::fromString(QString::fromLatin1(pCell.value.text_value), Qt::ISODate),
                       QTime(0, 0));
    case FREEXL_CELL_DATETIME:
      return QDateTime::fromString(QString::fromLatin1(pCell.value.text_value),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
      return QString::fromLatin1(pCell.value.text_value);
    default:
      return {};
  }
}

// Runs in the child: reads the file at pPath and writes the serialised book
// or an error text to the stream.
void ReadXlsInChild(const char* pPath, const TWorkbookLimits& pLimits, QDataStream& pOut) {
  // The stream starts with a bool and an error text. After true follow the sheet count, then for
  // each sheet its name and row count, and for each row its length and values.
  const void* lHandle = nullptr;
  if (freexl_open(pPath, &lHandle) != FREEXL_OK) {
    if (lHandle) freexl_close(lHandle);
    pOut << false << QStringLiteral("The workbook cannot be opened as an Excel 97-2003 file.");
    return;
  }
  unsigned int lCount = 0;
  freexl_get_info(lHandle, FREEXL_BIFF_SHEET_COUNT, &lCount);
  TWorkbook lBook;
  qint64 lCells = 0;
  QString lError;
  for (unsigned int s = 0; s < lCount && lError.isEmpty(); ++s) {
    TWorkbookSheet lSheet;
    const char* lName = nullptr;
    if (freexl_get_worksheet_name(lHandle, (unsigned short)s, &lName) == FREEXL_OK && lName)
      lSheet.Name = QString::fromUtf8(lName);
    unsigned int lRows = 0;
    unsigned short lColumns = 0;
    if (freexl_select_active_worksheet(lHandle, (unsigned short)s) != FREEXL_OK ||
        freexl_worksheet_dimensions(lHandle, &lRows, &lColumns) != FREEXL_OK) {
      lError = QStringLiteral("Sheet %1 cannot be read.").arg(lSheet.Name);
      break;
    }
    // Computed in 64 bits and tested before the grid is allocated, so huge stated dimensions cost
    // no memory. Empty cells count here: a sheet of 65536 rows by 256 columns takes 16,777,216 of
    // the default 20,000,000, and a second one like it is refused.
    if (qint64(lRows) * lColumns + lCells > pLimits.MaxCells) {
      lError = QStringLiteral("The workbook has too many cells.");
      break;
    }
    lCells += qint64(lRows) * lColumns;
    lSheet.Rows.resize(lRows);
    for (unsigned int r = 0; r < lRows; ++r) {
      lSheet.Rows[r].resize(lColumns);
      for (unsigned short c = 0; c < lColumns; ++c) {
        FreeXL_CellValue lCell;
        if (freexl_get_cell_value(lHandle, r, c, &lCell) == FREEXL_OK) lSheet.Rows[r][c] = FreeXLValue(lCell);
      }
    }
    lBook.Sheets.push_back(std::move(lSheet));
  }
  freexl_close(lHandle);
  if (!lError.isEmpty()) {
    pOut << false << lError;
    return;
  }
  // Success is written only after the last sheet has been read, so an error in any sheet can still
  // be reported in its place.
  pOut << true << QString() << qint32(lBook.Sheets.size());
  for (const auto& lSheet : lBook.Sheets) {
    pOut << lSheet.Name << qint32(lSheet.Rows.size());
    for (const auto& lRow : lSheet.Rows) {
      pOut << qint32(lRow.size());
      for (const QVariant& lValue : lRow) pOut << lValue;
    }
  }
}

bool WriteAll(int pFd, const char* pData, qint64 pSize) {
  // write may take only part of the data, so the loop goes on behind what was taken. A call broken
  // off by a signal is repeated; a result of 0 counts as failure, so the loop cannot spin.
  while (pSize > 0) {
    const ssize_t lDone = ::write(pFd, pData, size_t(pSize));
    if (lDone < 0 && errno == EINTR) continue;
    if (lDone <= 0) return false;
    pData += lDone;
    pSize -= lDone;
  }
  return true;
}

}  // namespace

// Content shorter than a signature matches neither and ends as wfUnknown, which ReadBytes refuses.
TWorkbookFormat TWorkbookReader::DetectFormat(const QByteArray& pBytes) {
  if (pBytes.startsWith("PK\x03\x04")) return TWorkbookFormat::wfXlsx;
  if (pBytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return TWorkbookFormat::wfXls;
  return TWorkbookFormat::wfUnknown;
}

int TWorkbookReader::ParseCellRef(QStringView pRef, int pMaxColumns, int& pRow) {
  qsizetype i = 0;
  qint64 lColumn = 0;
  while (i < pRef.size() && pRef[i].isLetter() && pRef[i].unicode() < 128) {
    // The letters are digits in base 26 with A as 1: "AA10" gives 1, then 27, so column 26, and
    // row 9. The limit is tested after each letter, so a long run of letters cannot overflow.
    // "XFD" comes to 16384 and just passes the default limit.
    lColumn = lColumn * 26 + (pRef[i].toUpper().unicode() - 'A' + 1);
    if (lColumn > pMaxColumns) return -1;
    ++i;
  }
  if (i == 0 || i == pRef.size()) return -1;
  bool lOK = false;
  const qlonglong lRow = pRef.mid(i).toLongLong(&lOK);
  // The digit test refuses a sign that toLongLong would accept, as in "B+3". pRow is written only
  // when the reference is valid.
  if (!lOK || lRow < 1 || lRow > 1048576 || !pRef[i].isDigit()) return -1;
  pRow = int(lRow - 1);
  return int(lColumn - 1);
}

bool TWorkbookReader::ReadFile(const QString& pPath, TWorkbook& pBook, QString& pError,
                               const TWorkbookLimits& pLimits) {
  QFile lFile(pPath);
  if (!lFile.open(QIODevice::ReadOnly)) {
    pError = QStringLiteral("The workbook cannot be opened: ") + pPath;
    return false;
  }
  if (lFile.size() > pLimits.MaxFileBytes) {
    pError = QStringLiteral("The workbook is too large: ") + pPath;
    return false;
  }
  // The read is capped as well, because the file can grow after its size was checked.
  return ReadBytes(lFile.read(pLimits.MaxFileBytes), pBook, pError, pLimits);
}

bool TWorkbookReader::ReadBytes(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                                const TWorkbookLimits& pLimits) {
  switch (DetectFormat(pBytes)) {
    case TWorkbookFormat::wfXlsx:
      return ReadXlsx(pBytes, pBook, pError, pLimits);
    case TWorkbookFormat::wfXls:
      return ReadXls(pBytes, pBook, pError, pLimits);
    default:
      pError = QStringLiteral("The file is not an Excel workbook.");
      return false;
  }
}

bool TWorkbookReader::ReadXlsx(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                               const TWorkbookLimits& pLimits) {
  pBook = {};
  TXlsxPackage lPackage;
  if (!lPackage.Open(pBytes, pError)) return false;
  QByteArray lBytes;
  bool lMissing = false;
  pugi::xml_document lWorkbook;
  if (!lPackage.Read(QStringLiteral("xl/workbook.xml"), pLimits.MaxPartBytes, lBytes, lMissing, pError))
    return false;
  if (!ParseXml(lBytes, lWorkbook)) {
    pError = QStringLiteral("The workbook's sheet list is damaged.");
    return false;
  }
  const pugi::xml_node lWorkbookNode = Child(lWorkbook, "workbook");
  const QByteArray l1904(Attr(Child(lWorkbookNode, "workbookPr"), "date1904"));
  const bool l1904Dates = l1904 == "1" || l1904 == "true";

  QHash<QString, QString> lTargets;
  pugi::xml_document lRels;
  // Sheets name their parts only through these ids, so this part is required, unlike strings and
  // styles.
  if (!lPackage.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), pLimits.MaxPartBytes, lBytes, lMissing,
                     pError) ||
      !ParseXml(lBytes, lRels)) {
    pError = QStringLiteral("The workbook's relationships are missing or damaged.");
    return false;
  }
  for (pugi::xml_node r = Child(lRels, "Relationships").first_child(); r; r = r.next_sibling())
    lTargets.insert(Text(Attr(r, "Id")), Text(Attr(r, "Target")));

  std::vector<QString> lStrings;
  if (lPackage.Read(QStringLiteral("xl/sharedStrings.xml"), pLimits.MaxPartBytes, lBytes, lMissing, pError)) {
    pugi::xml_document lDoc;
    if (!ParseXml(lBytes, lDoc)) {
      pError = QStringLiteral("The workbook's strings are damaged.");
      return false;
    }
    for (pugi::xml_node si = Child(lDoc, "sst").first_child(); si; si = si.next_sibling()) {
      if (!Is(si, "si")) continue;
      std::string lText;
      CollectText(si, lText);
      // Empty strings are stored too: cells refer to strings by position, and leaving one out
      // would shift those after it.
      lStrings.push_back(QString::fromStdString(lText));
    }
  } else if (!lMissing) {
    // The part exists but could not be read; pError already holds the reason.
    return false;
  }

  std::vector<bool> lDateStyles;
  if (lPackage.Read(QStringLiteral("xl/styles.xml"), pLimits.MaxPartBytes, lBytes, lMissing, pError)) {
    pugi::xml_document lDoc;
    if (!ParseXml(lBytes, lDoc)) {
      pError = QStringLiteral("The workbook's styles are damaged.");
      return false;
    }
    const pugi::xml_node lStyleSheet = Child(lDoc, "styleSheet");
    QHash<int, bool> lCustom;
    for (pugi::xml_node f = Child(lStyleSheet, "numFmts").first_child(); f; f = f.next_sibling())
      lCustom.insert(QByteArray(Attr(f, "numFmtId")).toInt(), IsDateFormatCode(Text(Attr(f, "formatCode"))));
    for (pugi::xml_node xf = Child(lStyleSheet, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
      const int lId = QByteArray(Attr(xf, "numFmtId")).toInt();
      // The position in this list is the style index used by the cells, so each xf adds one entry.
      // A format code given in the file takes precedence over the built-in meaning of its id.
      lDateStyles.push_back(lCustom.contains(lId) ? lCustom.value(lId) : IsBuiltInDate(lId));
    }
  } else if (!lMissing) {
    return false;
  }

  qint64 lCells = 0;
  for (pugi::xml_node s = Child(Child(lWorkbookNode, "sheets"), "sheet"); s; s = s.next_sibling()) {
    if (!Is(s, "sheet")) continue;
    TWorkbookSheet lSheet;
    lSheet.Name = Text(Attr(s, "name"));
    // Matching by local name finds "r:id" here; "sheetId" is a different name and does not match.
    const QString lTarget = lTargets.value(Text(Attr(s, "id")));
    if (lTarget.isEmpty()) {
      pError = QStringLiteral("Sheet %1 has no part.").arg(lSheet.Name);
      return false;
    }
    pugi::xml_document lDoc;
    if (!lPackage.Read(PartPath(lTarget), pLimits.MaxPartBytes, lBytes, lMissing, pError)) return false;
    if (!ParseXml(lBytes, lDoc)) {
      pError = QStringLiteral("Sheet %1 is damaged.").arg(lSheet.Name);
      return false;
    }
    // The parsed document has its own copy, so the raw bytes are released before the grid grows.
    lBytes.clear();
    if (!ReadSheet(lDoc, lStrings, lDateStyles, l1904Dates, pLimits, lCells, lSheet, pError)) return false;
    pBook.Sheets.push_back(std::move(lSheet));
  }
  if (pBook.Sheets.empty()) {
    pError = QStringLiteral("The workbook has no sheet.");
    return false;
  }
  pError.clear();  // a missing optional part is no error
  return true;
}

bool TWorkbookReader::ReadXls(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                              const TWorkbookLimits& pLimits) {
  pBook = {};
  // libfreexl opens a path: the bytes go to an anonymous memory file.
  const int lMemFd = memfd_create("lumora-xls", MFD_CLOEXEC);
  if (lMemFd < 0 || !WriteAll(lMemFd, pBytes.constData(), pBytes.size())) {
    if (lMemFd >= 0) ::close(lMemFd);
    pError = QStringLiteral("The workbook cannot be prepared for reading.");
    return false;
  }
  // Opening this path gives a new file position at the start, although lMemFd stands at the end
  // after writing. The child inherits the descriptor under the same number; close-on-exec does not
  // matter, as no exec follows.
  const QByteArray lPath = "/proc/self/fd/" + QByteArray::number(lMemFd);
  int lPipe[2];
  if (::pipe2(lPipe, O_CLOEXEC) != 0) {
    ::close(lMemFd);
    pError = QStringLiteral("The workbook cannot be read.");
    return false;
  }
  const pid_t lChild = ::fork();
  if (lChild == 0) {
    ::close(lPipe[0]);
    // This bounds CPU time, the loop in the parent bounds wall time. The kernel enforces this one
    // even if the parent is gone.
    rlimit lCpu{rlim_t(pLimits.ChildSeconds), rlim_t(pLimits.ChildSeconds)};
    setrlimit(RLIMIT_CPU, &lCpu);
    QByteArray lOut;
    {
      QDataStream lStream(&lOut, QIODevice::WriteOnly);
      ReadXlsInChild(lPath.constData(), pLimits, lStream);
    }
    // _exit leaves out the exit handlers and buffered output that the child copied from the
    // parent. Code 1 reports that the result did not get through completely.
    _exit(WriteAll(lPipe[1], lOut.constData(), lOut.size()) ? 0 : 1);
  }
  ::close(lPipe[1]);
  ::close(lMemFd);
  if (lChild < 0) {
    ::close(lPipe[0]);
    pError = QStringLiteral("The workbook cannot be read.");
    return false;
  }
  // The write end is already closed on this side. Were it still open, read would not report the
  // end of the data once the child has exited.
  QByteArray lOut;
  bool lTooMuch = false;
  bool lTimedOut = false;
  QElapsedTimer lTimer;
  lTimer.start();
  // With the default limits this is 320,000,000 + 67,108,864 = 387,108,864 bytes.
  const qint64 lMaxOut = pLimits.MaxCells * 16 + (qint64(64) << 20);
  for (;;) {
    pollfd lPoll{lPipe[0], POLLIN, 0};
    // The remaining time is worked out anew in each turn, so neither signals nor a slow trickle of
    // data extend it.
    const qint64 lLeft = qint64(pLimits.ChildSeconds) * 1000 - lTimer.elapsed();
    if (lLeft <= 0) {
      lTimedOut = true;
      break;
    }
    const int lReady = ::poll(&lPoll, 1, int(std::min<qint64>(lLeft, 1000)));
    if (lReady < 0 && errno == EINTR) continue;
    if (lReady <= 0) continue;
    char lBuffer[65536];
    const ssize_t lGot = ::read(lPipe[0], lBuffer, sizeof lBuffer);
    if (lGot < 0 && errno == EINTR) continue;
    if (lGot <= 0) break;
    lOut.append(lBuffer, lGot);
    if (lOut.size() > lMaxOut) {
      lTooMuch = true;
      break;
    }
  }
  ::close(lPipe[0]);
  // Has to come before waitpid, which would otherwise wait for a child that is still working.
  if (lTimedOut || lTooMuch) ::kill(lChild, SIGKILL);
  int lStatus = 0;
  while (::waitpid(lChild, &lStatus, 0) < 0 && errno == EINTR) {
  }
  // Data up to the end of the pipe is not enough: a crash shows as an end by signal, a failed
  // write as exit code 1.
  if (lTimedOut || lTooMuch || !WIFEXITED(lStatus) || WEXITSTATUS(lStatus) != 0) {
    pError = QStringLiteral("The Excel 97-2003 workbook is damaged and cannot be read.");
    return false;
  }
  QDataStream lStream(lOut);
  // Starts as false, so output too short to hold even the header ends in the general message
  // below.
  bool lOK = false;
  QString lError;
  lStream >> lOK >> lError;
  if (!lOK) {
    pError = lError.isEmpty() ? QStringLiteral("The workbook cannot be read.") : lError;
    return false;
  }
  qint32 lSheets = 0;
  lStream >> lSheets;
  // The status is tested at each level, so a count from a cut-off stream cannot keep the loops
  // running. What was read until then is dropped at the end, when pBook is reset.
  for (qint32 s = 0; s < lSheets && lStream.status() == QDataStream::Ok; ++s) {
    TWorkbookSheet lSheet;
    qint32 lRows = 0;
    lStream >> lSheet.Name >> lRows;
    for (qint32 r = 0; r < lRows && lStream.status() == QDataStream::Ok; ++r) {
      qint32 lColumns = 0;
      lStream >> lColumns;
      std::vector<QVariant> lRow;
      for (qint32 c = 0; c < lColumns && lStream.status() == QDataStream::Ok; ++c) {
        QVariant lValue;
        lStream >> lValue;
        lRow.push_back(lValue);
      }
      lSheet.Rows.push_back(std::move(lRow));
    }
    pBook.Sheets.push_back(std::move(lSheet));
  }
  if (lStream.status() != QDataStream::Ok || pBook.Sheets.empty()) {
    pError = QStringLiteral("The workbook cannot be read.");
    pBook = {};
    return false;
  }
  return true;
}
