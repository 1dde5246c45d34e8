// libFuzzer entry for the registry file: whatever its bytes, the lookup of
// the old installation ends with an empty folder or one that ends with "/"
// and holds no backslash.
#include <cstdint>
#include <cstdlib>

#include "foundation/settings/RegistryIni.h"
#include "migration/OldInstallation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  const TRegistryIni lRegistry = TRegistryIni::FromBytes(lBytes);
  for (const char* lLanguage : {"de", ""}) {
    const QString lFolder =
        OldVersionInstallPath(lRegistry, QString::fromLatin1(lLanguage), QStringLiteral("DE"));
    if (!lFolder.isEmpty() && (!lFolder.endsWith(QLatin1Char('/')) || lFolder.contains(QLatin1Char('\\'))))
      std::abort();
  }
  lRegistry.GetKeyNames(QStringLiteral("HKLM"));
  return 0;
}
