// libFuzzer entry for the field catalogue loader: whatever the bytes, it
// ends, and a catalogue it takes names every field once and lists each
// group after the group that encloses it.
#include <QSet>
#include <cstdint>
#include <cstdlib>

#include "exchange/cart/ConvertCustomFieldsLoader.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  TConvertCustomFieldsLoader lLoader;
  if (!lLoader.InitFromData(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(pSize)))) {
    Require(lLoader.ExportFields().empty());
    return 0;
  }
  QSet<QString> lItems;
  QSet<QString> lGroups{QString()};
  for (const auto& lEntry : lLoader.ExportFields()) {
    if (lEntry->ElemType == etGroup) {
      Require(lGroups.contains(lEntry->Parent));
      lGroups.insert(lEntry->Name);
    } else {
      Require(!lItems.contains(lEntry->Name.toUpper()));
      lItems.insert(lEntry->Name.toUpper());
    }
  }
  return 0;
}
