// Bytes as an update package, under libFuzzer: opened and its description
// read as the patcher opens a package, its entries listed for every
// installation kind and checked against a target folder, as the patcher
// does before it changes anything. Nothing may crash, and no check may
// pass a name that leaves the folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "foundation/values/FileNameResolver.h"
#include "update-tools/PatcherTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  static QTemporaryDir sDir;
  static const QString sBase = sDir.path() + QStringLiteral("/base/");
  static const QString sPackage = sDir.path() + QStringLiteral("/package.ZIP");
  static const bool sReady = QDir().mkpath(sBase + QStringLiteral("History"));
  if (!sReady) std::abort();
  QFile lFile(sPackage);
  if (!lFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  lFile.write(reinterpret_cast<const char*>(pData), qint64(pSize));
  lFile.close();

  tUpdateZIPHandle lHandle;
  if (!lHandle.Init(sPackage)) return 0;
  const tUpdateInfo& lInfo = lHandle.UpdateInfo();
  (void)lInfo.GetText(QStringLiteral("DE"));
  const TInstallKind lKind = InstallKindOf(lInfo.UpdateDST());
  for (const TInstallKind lAs : {lKind, TInstallKind::ikCopy, TInstallKind::ikDiffDB}) {
    if (!lHandle.GenerateFilelist(lAs == TInstallKind::ikDiffDB ? QStringLiteral("DIFF.*")
                                                                : QStringLiteral("*")))
      continue;
    QString lError;
    if (!CheckPackageEntries(lHandle.FileList(), sBase, lAs, &lError)) continue;
    for (const auto& lEntry : lHandle.FileList()) {
      const QString lTarget = lEntry->TargetFilePath();
      if (!lTarget.startsWith(sBase) || !IsNameInsideFolder(lTarget.mid(sBase.size()))) std::abort();
    }
  }
  return 0;
}
