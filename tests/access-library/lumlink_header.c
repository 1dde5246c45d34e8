/* Lumlink.h as a C client sees it: compiled as C and linked against the
 * library. Every export goes into a table typed by its declaration, so the
 * program builds only when the header declares it and the library defines
 * it; it prints the names, which the test compares with the header's
 * declarations and the library's dynamic symbols. */
/* clang-format off: the header first, so that it has to stand on its own */
#include "access-library/Lumlink.h"
/* clang-format on */

#include <stdio.h>

#ifdef __cplusplus
#error the header is checked as a C client includes it
#endif

#define LUMLINK_EXPORTS(X)       \
  X(GetLastError)                \
  X(OpenLMRDataConnection)       \
  X(CloseLMRDataConnection)      \
  X(OpenLMRDataHandle)           \
  X(CloseLMRDataHandle)          \
  X(GetData)                     \
  X(GetDataForOrderQty)          \
  X(PartNoExists)                \
  X(XDSSetBasePartNo)            \
  X(XDSGetBasePartNo)            \
  X(XDSSetCurrentPattern)        \
  X(XDSGetBasePartNoSchema)      \
  X(XDSGetValueCountForPosition) \
  X(XDSGetValueForPosition)      \
  X(PartNoGetMasterNode)         \
  X(PartNoGetTreeNodeCount)      \
  X(PartNoGetTreeNodeByIndex)    \
  X(NodeDataExportSetBaseFolder) \
  X(NodeDataExportWriteData)

#define LUMLINK_FIELD(name) __typeof__(name)* v##name;
#define LUMLINK_ADDRESS(name) &name,
#define LUMLINK_NAME(name) #name,

/* Visible, so that it stays in the program and the linker resolves every
 * entry. */
const struct TLumlinkExports {
  LUMLINK_EXPORTS(LUMLINK_FIELD)
} kLumlinkExports = {LUMLINK_EXPORTS(LUMLINK_ADDRESS)};

int main(void) {
  static const char* const kNames[] = {LUMLINK_EXPORTS(LUMLINK_NAME)};
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) printf("%s\n", kNames[i]);
  return 0;
}
