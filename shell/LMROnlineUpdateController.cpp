#include "shell/LMROnlineUpdateController.h"

#include "foundation/log/LogInfo.h"

bool tLMROnlineUpdateController::BuildOnlineUpdatesList(const QString& pURL) {
  TLogInfo::AddLog(QStringLiteral("Build Filter for online Updates\tStart"));
  const bool lFilterOK = LoadFilterFromInstalled(vOUC.Updates().Filter());
  TLogInfo::AddLog(QStringLiteral("Build Filter for online Updates\tEnd"));
  return lFilterOK && vOUC.DownloadOnlineUpdateInfo(pURL) && vOUC.BuildOnlineUpdatesList();
}

void tLMROnlineUpdateController::Clear() {
  tLMRUpdateController::Clear();
  vOUC.Updates().Clear();
  vOUC.Updates().Filter().Clear();
}
