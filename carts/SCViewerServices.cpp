/*
 * Holds the process-wide parts that the setters fill and the getters hand back. The two pointers
 * are null and the two factories empty until set, so callers test them first. The factories are
 * function-local statics, built at first use and therefore ready even for a registration during
 * static initialisation.
 */
#include "carts/SCViewerServices.h"

namespace {
ISCViewerDesktop* gDesktop = nullptr;
ISCViewerDialogs* gDialogs = nullptr;

TSCExportFactory& ExportFactory() {
  static TSCExportFactory lFactory;
  return lFactory;
}

TSCPrinterFactory& PrinterFactory() {
  static TSCPrinterFactory lFactory;
  return lFactory;
}
}  // namespace

void SetSCViewerDesktop(ISCViewerDesktop* pDesktop) { gDesktop = pDesktop; }
ISCViewerDesktop* SCViewerDesktop() { return gDesktop; }
void SetSCViewerDialogs(ISCViewerDialogs* pDialogs) { gDialogs = pDialogs; }
ISCViewerDialogs* SCViewerDialogs() { return gDialogs; }
void SetSCExportFactory(TSCExportFactory pFactory) { ExportFactory() = std::move(pFactory); }
const TSCExportFactory& SCExportFactory() { return ExportFactory(); }
void SetSCPrinterFactory(TSCPrinterFactory pFactory) { PrinterFactory() = std::move(pFactory); }
const TSCPrinterFactory& SCPrinterFactory() { return PrinterFactory(); }
