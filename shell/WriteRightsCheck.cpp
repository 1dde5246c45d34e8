/*
 * Probes folders for write access and gathers the failing ones as text. Folders builds the list
 * from the path controller, Run hands each existing folder to the stored test, and the failures
 * stay readable until the next Run clears them.
 */
#include "shell/WriteRightsCheck.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/ToolFunctions.h"

TWriteRightsCheck::TWriteRightsCheck(TFolderWritableFunc pWritable) : FWritable(std::move(pWritable)) {
  // Calling an empty std::function throws, so a null argument is replaced here and Run can call
  // FWritable unchecked.
  if (!FWritable) FWritable = [](const QString& pFolder) { return IsFolderWritable(pFolder); };
}

QStringList TWriteRightsCheck::Folders(const TLMRPathController& pPaths) {
  const QString lAllUsers = pPaths.AllUsersPath();
  QStringList lFolders{lAllUsers,
                       pPaths.ShoppingCartsBasePath(),
                       lAllUsers + QStringLiteral("Settings/"),
                       pPaths.LocalAllUsersCachePath(),
                       pPaths.LocalAllUsersCachePathDB(),
                       pPaths.LocalAllUsersCachePathMM()};
  if (pPaths.IsNetworkStart()) lFolders << pPaths.DBPath();
  return lFolders;
}

bool TWriteRightsCheck::Run(const QStringList& pFolders) {
  vFailures.clear();
  for (const QString& lFolder : pFolders) {
    TLogInfo::AddLog(QStringLiteral("Check rights: ") + lFolder);
    if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir()) {
      TLogInfo::AddLog(QStringLiteral("Path not found: ") + lFolder);
      continue;
    }
    // Reset so that a test which fails without setting errno does not log the error of an earlier
    // call.
    errno = 0;
    if (FWritable(lFolder)) {
      TLogInfo::AddLog(QStringLiteral("OK"));
    } else {
      // Saved first, because building the log text may change errno.
      const int lError = errno;
      TLogInfo::AddLog(QStringLiteral("FAIL: ") + QString::fromLocal8Bit(std::strerror(lError)));
      vFailures += lFolder + QStringLiteral("\r\n");
    }
  }
  return vFailures.isEmpty();
}
