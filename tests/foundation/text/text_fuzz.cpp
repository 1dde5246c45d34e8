// libFuzzer entry for the text of info and text files and for the XML loader,
// which read files of a release or of the user: RTFToPlainText (RTF, or a
// text file by its mark and encoding) and LoadXmlBuffer. Whatever the bytes,
// each ends, and the text is never longer than the input (every character
// comes from at least one byte).
#include <cstdint>
#include <cstdlib>

#include "foundation/text/RTFText.h"
#include "foundation/text/XmlFile.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  Require(RTFToPlainText(lBytes).size() <= lBytes.size());
  Require(DecodeTextFileBytes(lBytes).size() <= lBytes.size());

  pugi::xml_document lDoc;
  QString lError;
  const TXmlLoadResult lResult = LoadXmlBuffer(lDoc, lBytes, &lError);
  Require(lResult == TXmlLoadResult::Ok || lResult == TXmlLoadResult::ParseError);
  Require((lResult == TXmlLoadResult::Ok) == lError.isEmpty());
  if (lResult == TXmlLoadResult::Ok) {
    for (pugi::xml_node lNode = lDoc.first_child(); lNode; lNode = lNode.next_sibling())
      Require(XMLText(lNode.child_value()).size() <= lBytes.size());
  } else {
    Require(!lDoc.first_child());  // nothing half-loaded
  }
  return 0;
}
