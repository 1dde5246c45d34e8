// libFuzzer entry for the reader of the custom export's settings files:
// whatever the bytes, reading ends; a file that was read answers its keys,
// and one that was not is left byte for byte as it was.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "foundation/settings/SettingsHook.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  static QTemporaryDir sDir;
  const QString lPath = sDir.filePath(QStringLiteral("CustomSettings.XML"));
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  {
    QFile lFile(lPath);
    Require(lFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Require(lFile.write(lBytes) == lBytes.size());
  }
  bool lLoaded = false;
  {
    TSettingsHookXML lHook(lPath, false, shcNONE);
    lLoaded = lHook.Loaded();
    for (const char* lKey : {"SCExport/Custom/SelectedFields", "SCExport/Custom/RenamedFieldNames",
                             "SCExport/Custom/RenamedFieldValues", "User", ""}) {
      bool lFound = false;
      const QString lValue = lHook.ReadValue(QString::fromLatin1(lKey), QStringLiteral("-"), lFound);
      Require(lFound || lValue == QStringLiteral("-"));
    }
  }
  if (!lLoaded) {
    QFile lFile(lPath);
    Require(lFile.open(QIODevice::ReadOnly));
    Require(lFile.readAll() == lBytes);
  }
  return 0;
}
