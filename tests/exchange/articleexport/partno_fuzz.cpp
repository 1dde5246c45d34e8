// libFuzzer entry for the part-number file reader: whatever the bytes, it
// ends, gives numbers only for text, each at most one field long, free of
// control characters and each once.
#include <QSet>
#include <cstdint>
#include <cstdlib>

#include "exchange/articleexport/PartNoFileReader.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  QStringList lPartNos;
  QString lError;
  int lSkipped = 0;
  const bool lOk = TPartNoFileReader::ReadBytes(lBytes, lPartNos, lError, &lSkipped);
  Require(lOk == lError.isEmpty());
  Require(lOk || lPartNos.isEmpty());
  QSet<QString> lSeen;
  for (const QString& lPartNo : lPartNos) {
    Require(!lPartNo.isEmpty() && lPartNo.size() <= TPartNoFileReader::kMaxPartNoLength);
    for (const QChar c : lPartNo) Require(c.unicode() >= 0x20 && c != QChar(0x7F) && c != '\n' && c != '\r');
    Require(!lSeen.contains(lPartNo));
    lSeen.insert(lPartNo);
  }
  return 0;
}
