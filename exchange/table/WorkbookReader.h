#pragma once
// Workbooks read into memory: sheets in workbook order, each a grid of
// values (text, double, bool, QDateTime; an invalid variant for an empty
// cell). Chosen by content: a zip archive is read as .xlsx by our own reader
// over libzip and pugixml, an OLE compound file as .xls through libfreexl.
// libfreexl runs in a child process, so a crash on a damaged file fails the
// read instead of the program. Every read is bounded by the limits.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct TWorkbookSheet {
  QString Name;
  std::vector<std::vector<QVariant>> Rows;
};

struct TWorkbook {
  std::vector<TWorkbookSheet> Sheets;
};

struct TWorkbookLimits {
  qint64 MaxFileBytes = qint64(128) << 20;
  qint64 MaxPartBytes = qint64(256) << 20;  // one unpacked part of an .xlsx
  qint64 MaxCells = 20'000'000;
  int MaxColumns = 16384;  // column XFD
  int MaxRows = 1048576;
  int ChildSeconds = 60;  // wall time of the .xls child
};

enum class TWorkbookFormat { wfUnknown, wfXlsx, wfXls };

class TWorkbookReader {
 public:
  static TWorkbookFormat DetectFormat(const QByteArray& pBytes);
  // False with the reason in pError.
  static bool ReadFile(const QString& pPath, TWorkbook& pBook, QString& pError,
                       const TWorkbookLimits& pLimits = {});
  static bool ReadBytes(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                        const TWorkbookLimits& pLimits = {});
  static bool ReadXlsx(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                       const TWorkbookLimits& pLimits);
  static bool ReadXls(const QByteArray& pBytes, TWorkbook& pBook, QString& pError,
                      const TWorkbookLimits& pLimits);
  // The 0-based column of a cell reference ("B3" gives 1); -1 when malformed
  // or beyond pMaxColumns. pRow gets the 0-based row.
  static int ParseCellRef(QStringView pRef, int pMaxColumns, int& pRow);
};
