// Bytes as the update list, under libFuzzer, read as the update tool reads
// a saved list: the document, its three sections into the online list, and
// for every entry the tool's decision whether it may be downloaded (a
// SHA-256 digest and a plain storage name from its address). Nothing may
// crash, and no accepted name may leave the storage folder.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "foundation/text/XmlFile.h"
#include "foundation/values/FileNameResolver.h"
#include "shell/OnlineUpdaterBaseClasses.h"
#include "update-tools/PackageDigest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  pugi::xml_document lDocument;
  if (LoadXmlBuffer(lDocument, QByteArray(reinterpret_cast<const char*>(pData), qsizetype(pSize))) !=
      TXmlLoadResult::Ok)
    return 0;
  const pugi::xml_node lRoot = lDocument.child("updates");
  if (!lRoot) return 0;
  tOnlineUpdateList lList;
  const std::pair<quint8, const char*> kSections[] = {
      {utSoftware, "software"}, {utData, "data"}, {utConfigurator, "configurator"}};
  for (const auto& [lType, lName] : kSections)
    if (const pugi::xml_node lSection = lRoot.child(lName)) lList.LoadFromXMLNode(lType, lSection);
  for (int i = 0; i < lList.Count(); ++i) {
    const tOnlineUpdateInfo* lEntry = lList[i];
    const QByteArray lDigest = lEntry->Checksum().toLatin1();
    if (IsSHA256Text(lDigest) && (lDigest.size() != 64 || !SameDigest(lDigest, lDigest.toUpper())))
      std::abort();
    const QString lName = URLLastSegment(lEntry->URL());
    if (IsStorageName(lName) && (!IsPlainName(lName) || lName.startsWith(QLatin1Char('.')) ||
                                 lName.contains(QLatin1Char('\\')) || lName.contains(QLatin1Char('%'))))
      std::abort();
  }
  return 0;
}
