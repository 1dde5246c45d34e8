// libFuzzer entry for the workbook reader, .xlsx in this process and .xls
// through its child. Whatever the bytes, the read ends with a workbook or a
// reason, and a workbook keeps to the limits.
#include <cstdint>
#include <cstdlib>

#include "exchange/table/WorkbookReader.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  TWorkbookLimits lLimits;
  lLimits.MaxPartBytes = 8 << 20;
  lLimits.MaxCells = 200000;
  lLimits.ChildSeconds = 5;
  TWorkbook lBook;
  QString lError;
  if (TWorkbookReader::ReadBytes(lBytes, lBook, lError, lLimits)) {
    Require(lError.isEmpty() && !lBook.Sheets.empty());
    qint64 lCells = 0;
    for (const auto& lSheet : lBook.Sheets)
      for (const auto& lRow : lSheet.Rows) {
        Require(lRow.size() <= size_t(lLimits.MaxColumns));
        lCells += qint64(lRow.size());
      }
    Require(lCells <= lLimits.MaxCells);
  } else {
    Require(!lError.isEmpty() && lBook.Sheets.empty());
  }
  return 0;
}
