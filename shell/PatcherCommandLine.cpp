#include "shell/PatcherCommandLine.h"

#include "foundation/values/FileNameResolver.h"

QStringList PatcherArguments(const TPatcherStart& pStart) {
  QStringList lArgs{QStringLiteral("/StartPatcherBailiff"), QStringLiteral("/Caller:") + pStart.vCaller,
                    QStringLiteral("/Path:") + WithTrailingSlash(pStart.vProgramPath),
                    QStringLiteral("/Release:") + pStart.vRelease,
                    QStringLiteral("/LAISO:") + pStart.vLangISO};
  if (!pStart.vRollbackMarker.isEmpty())
    lArgs << QStringLiteral("/ROLLBACK") << QStringLiteral("/RBPath:") + pStart.vRollbackMarker;
  if (!pStart.vAlternateUpdatesPath.isEmpty())
    lArgs << QStringLiteral("/AlternateUpdatesPath:") + pStart.vAlternateUpdatesPath;
  lArgs << QStringLiteral("/DeleteUpdatesAfterInstall:") + pStart.vDeleteUpdatesAfterInstall;
  if (pStart.vDebug) lArgs << QStringLiteral("/DEBUG");
  return lArgs;
}
