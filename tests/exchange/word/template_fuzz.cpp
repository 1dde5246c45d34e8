// libFuzzer entry for the template filler: whatever the bytes, opening
// ends; a template it opens is filled for two positions and saved, and the
// saved package opens again.
#include <cstdint>
#include <cstdlib>

#include "exchange/word/WordMailMerger.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  TWordMailMerger lMerger;
  if (!lMerger.OpenTemplateData(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(pSize)))) return 0;
  lMerger.OnGetNumPositions = [](TWordMailMerger*) { return 2; };
  lMerger.OnGetValueForPosition = [](TWordMailMerger*, int i, const QString& pName) {
    return pName + QStringLiteral(" <&>\n") + QString::number(i);
  };
  lMerger.OnGetHeaderValue = [](TWordMailMerger*, const QString& pName) { return pName; };
  if (!lMerger.FillValues()) return 0;
  QByteArray lSaved;
  Require(lMerger.SaveDocumentTo(lSaved));
  TWordMailMerger lAgain;
  Require(lAgain.OpenTemplateData(lSaved));
  return 0;
}
