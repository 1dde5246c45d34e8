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

std::unique_ptr<tOnlineUpdateList> tLMROnlineUpdateController::CreateUpdateDownloadList() const {
  const QString lLog = QStringLiteral("Create Update Download List\t");
  TLogInfo::AddLog(lLog + QStringLiteral("Start"));
  auto lList = std::make_unique<tOnlineUpdateList>(false);
  const tInstalledUpdateList& lInstalled = InstalledUpdates();
  const tLocalUpdateList& lLocal = LocalUpdates();
  const tOnlineUpdateList& lOnline = vOUC.Updates();
  for (int i = 0; i < lOnline.Count(); ++i) {
    tOnlineUpdateInfo* lUpdate = lOnline[i];
    const QString lKey = lLog + lUpdate->GetKey(true) + QLatin1Char('\t');
    const tUpdateInfo* lLast = lInstalled.FindLast(lUpdate->UpdateType(), lUpdate->UpdateRelease(), true,
                                                   lUpdate->UpdateSubRelease());
    const auto lSame = [lUpdate](const auto& pList) {
      return pList.Exists(lUpdate->UpdateType(), lUpdate->UpdateRelease(), lUpdate->UpdateVersion(),
                          lUpdate->UpdateSubRelease()) >= 0;
    };
    if (lSame(lInstalled)) {
      TLogInfo::AddLog(lKey + QStringLiteral("already installed"));
    } else if (lSame(lLocal)) {
      TLogInfo::AddLog(lKey + QStringLiteral("already local"));
    } else if (lLast && lLast->UpdateVersion() >= lUpdate->UpdateVersion()) {
      TLogInfo::AddLog(lKey + QStringLiteral("Version too low"));
    } else if (lUpdate->UpdateBaseVersion() != 0 &&
               lInstalled.Exists(lUpdate->UpdateType(), lUpdate->UpdateRelease(),
                                 lUpdate->UpdateBaseVersion(), lUpdate->UpdateSubRelease()) < 0) {
      TLogInfo::AddLog(lKey + QStringLiteral("Baseversion dont match"));
    } else {
      lList->Add(lUpdate);
      TLogInfo::AddLog(lKey + QStringLiteral("Add to List"));
    }
  }
  TLogInfo::AddLog(lLog + QStringLiteral("End"));
  return lList;
}
