/*
 * Fetches the server's update list for one installation and picks from it what is worth
 * downloading. BuildOnlineUpdatesList turns the installed list into a version filter before the
 * fetch; CreateUpdateDownloadList then holds each online update against the installed list, the
 * local list and its own picks so far. Both need the installed list built first, and the local
 * list too if waiting archives are to be skipped. The download list points into the online list,
 * so it must be dropped before Clear empties that one.
 */
#include "shell/LMROnlineUpdateController.h"

#include <QLocale>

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

namespace {
// Four decimals in the user's number format.
QString BaseVersionText(TUpdateVersion pVersion) {
  return QLocale().toString(double(pVersion) / double(kUpdateVersionScale), 'f', 4);
}
}  // namespace

std::unique_ptr<tOnlineUpdateList> tLMROnlineUpdateController::CreateUpdateDownloadList() const {
  const QString lLog = QStringLiteral("Create Update Download List\t");
  TLogInfo::AddLog(lLog + QStringLiteral("Start"));
  auto lList = std::make_unique<tOnlineUpdateList>(false);
  try {
    const tInstalledUpdateList& lInstalled = InstalledUpdates();
    const tLocalUpdateList& lLocal = LocalUpdates();
    const tOnlineUpdateList& lOnline = vOUC.Updates();
    for (int i = 0; i < lOnline.Count(); ++i) {
      tOnlineUpdateInfo* lUpdate = lOnline[i];
      const QString lKey = lLog + lUpdate->GetKey(true) + QLatin1Char('\t');
      const tUpdateInfo* lLast = lInstalled.FindLast(lUpdate->UpdateType(), lUpdate->UpdateRelease(), true,
                                                     lUpdate->UpdateSubRelease());
      if (lInstalled.Exists(*lUpdate) >= 0) {
        TLogInfo::AddLog(lKey + QStringLiteral("already installed"));
        continue;
      }
      // Catches gaps below the newest installed version: with 3 and 5 installed, an online 4 is
      // not installed itself but is refused because 5 >= 4.
      if (lLast && lLast->UpdateVersion() >= lUpdate->UpdateVersion()) {
        TLogInfo::AddLog(lKey + QStringLiteral("Version too low"));
        continue;
      }
      if (lLocal.Exists(*lUpdate) >= 0) {
        TLogInfo::AddLog(lKey + QStringLiteral("already downloaded"));
        continue;
      }
      // Stays null unless the new update is to take the place of a listed one. A listed full
      // update (base 0) gives way to a delta on base 5, as 5 > 0, provided base 5 is installed.
      tOnlineUpdateInfo* lListed = nullptr;
      const int lAt = lList->Exists(*lUpdate);
      if (lAt >= 0) {
        lListed = (*lList)[lAt];
        if (lListed->URL() == lUpdate->URL()) {
          TLogInfo::AddLog(lKey + QStringLiteral("Download URL already in list"));
          continue;
        }
        // Only a delta on a higher base replaces the listed one, and only
        // once its own base proved installed: else both would be lost.
        if (lUpdate->UpdateBaseVersion() <= lListed->UpdateBaseVersion()) lListed = nullptr;
      }
      if (lUpdate->UpdateBaseVersion() != 0 &&
          lInstalled.Exists(lUpdate->UpdateType(), lUpdate->UpdateRelease(), lUpdate->UpdateBaseVersion(),
                            lUpdate->UpdateSubRelease()) < 0) {
        TLogInfo::AddLog(lKey + QStringLiteral("Baseversion dont match"));
        continue;
      }
      if (lListed) {
        TLogInfo::AddLog(lLog + lListed->GetKey(true) + QStringLiteral("\tBaseversion ") +
                         BaseVersionText(lListed->UpdateBaseVersion()) + QStringLiteral("\tremoved"));
        lList->Remove(lListed);
      }
      lList->Add(lUpdate);
      TLogInfo::AddLog(lKey + QStringLiteral("Baseversion ") + BaseVersionText(lUpdate->UpdateBaseVersion()) +
                       QStringLiteral("\tAdd to List"));
    }
  } catch (const std::exception&) {
    TLogInfo::AddLog(lLog + QStringLiteral("unexpected Error!"));
    // Picks made before the error are not handed out: null means failure, an empty list means
    // nothing to download.
    lList.reset();
  }
  TLogInfo::AddLog(lLog + QStringLiteral("End"));
  return lList;
}
