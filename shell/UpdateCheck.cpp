/*
 * Runs the update check without showing anything and returns the verdict as data. RunUpdateCheck
 * builds the lists through one controller, saves the fetched list, counts what is due and
 * condenses this into TUpdateCheckFacts. DecideUpdateCheck turns those facts alone into a step and
 * its text, so the choice does not depend on disk or network. Once the user has answered a
 * question, UpdateCheckEndsProgram combines the answer with the download count from the outcome.
 */
#include "shell/UpdateCheck.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/settings/LMRPathController.h"
#include "shell/InstalledUpdateController.h"
#include "shell/LMROnlineUpdateController.h"

namespace {

// The German defaults contain umlauts in UTF-8, so they must not be read as Latin-1 like the keys.
TUpdateCheckDecision Box(TUpdateCheckStep pStep, const char* pKey, const char* pDefault) {
  return {pStep, QString::fromLatin1(pKey), QString::fromUtf8(pDefault)};
}

template <class TList>
bool HoldsDataOf(const TList* pList, const QString& pRelease) {
  // A null list holds nothing, so the loop is not entered and the answer is false.
  for (int i = 0; pList && i < pList->Count(); ++i)
    if ((*pList)[i]->UpdateType() == utData &&
        (*pList)[i]->UpdateRelease().compare(pRelease, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

// The order of the tests decides which text wins: a DVD start beats a network start, and both beat
// the questions. An empty result means ucNothing.
TUpdateCheckDecision DecideUpdateCheck(const TUpdateCheckFacts& pFacts) {
  using enum TUpdateCheckStep;
  if (!pFacts.vListsBuilt) {
    // If the document arrived but a list still could not be built, the "no connection" text would
    // be untrue, so nothing is said.
    if (pFacts.vSilent || pFacts.vListFetched) return {};
    return Box(ucInform, "IDONLUPD_UpdatesNoConnection",
               "Es kann keine Verbindung zum TQ 55 Updateserver hergestellt werden.");
  }
  if (pFacts.vDownloads == 0 && pFacts.vInstalls == 0) {
    if (pFacts.vSilent) return {};
    return Box(ucInform, "IDONLUPD_NoUpdates", "Es sind keine neuen Updates verfügbar.");
  }
  if (pFacts.vDVDStart)
    return Box(ucInform, "IDONLUPD_UpdatesOKButDVD",
               "Es sind neue Updates vorhanden.\r\nSie müssen den Katalog installieren um diese verwenden zu "
               "können!");
  if (pFacts.vNetworkStart)
    return Box(ucInform, "IDONLUPD_UpdatesOKButNetwork",
               "Es sind neue Updates vorhanden.\r\nBitte benachrichtigen Sie Ihren Netzwerk-Administrator");
  // With 0 downloads and 2 installs the user is asked to install; with 1 download and 2 installs
  // the download question comes first.
  if (pFacts.vDownloads == 0)
    return Box(ucAskInstall, "IDONLUPD_UpdatesInstYesNo",
               "Es sind neue Updates vorhanden.\r\nMöchten Sie diese jetzt installieren?");
  return Box(ucAskDownload, "IDONLUPD_UpdatesOKYesNo",
             "Es sind neue Updates vorhanden.\r\nMöchten Sie diese jetzt herunterladen?");
}

bool UpdateCheckEndsProgram(bool pYes, bool pToolStarted, int pDownloads, bool pUpdateEndsProgram) {
  if (pYes && pToolStarted && pDownloads == 0) return true;
  return pUpdateEndsProgram;
}

bool IsCatalogReleaseCurrent(const tOnlineUpdateList* pDownloads, const tLocalUpdateList* pInstalls,
                             const QString& pRelease) {
  // RunUpdateCheck passes null lists when building failed, and the release then counts as current.
  if (!pDownloads || !pInstalls) return true;
  return !HoldsDataOf(pDownloads, pRelease) && !HoldsDataOf(pInstalls, pRelease);
}

TUpdateCheckOutcome RunUpdateCheck(const TUpdateCheckInput& pInput, const TLMRPathController& pPaths) {
  TUpdateCheckOutcome lOut;
  tLMROnlineUpdateController lController(pInput.vSWType);
  const QString lStorage = pPaths.UpdateStorageBasePath();
  const QString lSaved = lStorage + QStringLiteral("UpdatesV3.XML");
  const QString lURL = pInput.vUpdTest ? lSaved : pInput.vListURL;

  TUpdateCheckFacts lFacts;
  lFacts.vSilent = pInput.vSilent;
  lFacts.vDVDStart = pPaths.IsDVDStart();
  lFacts.vNetworkStart = pPaths.IsNetworkStart();
  // The && chain stops at the first failure, so the online list is not requested when an earlier
  // list failed.
  lFacts.vListsBuilt = lController.BuildInstalledUpdatesList(pPaths) &&
                       lController.BuildLocalUpdatesList(pPaths) && lController.BuildOnlineUpdatesList(lURL);
  lFacts.vListFetched = lController.OUC().ConnectionOK();

  std::unique_ptr<tOnlineUpdateList> lDownloads;
  std::unique_ptr<tLocalUpdateList> lInstalls;
  if (lFacts.vListsBuilt) {
    lOut.vListPath = lSaved;
    // In test mode the list was read from lSaved itself, so that path is handed over without
    // saving. The empty-storage test below keeps the list from landing in the working directory.
    if (!pInput.vUpdTest) {
      // A list that cannot be saved is not handed over: the tool fetches its own.
      const bool lSavedOK =
          !lStorage.isEmpty() && QDir().mkpath(lStorage) && lController.OUC().SaveOnlineUpdateInfo(lSaved);
      if (!lSavedOK) lOut.vListPath.clear();
    }
    lDownloads = lController.CreateUpdateDownloadList();
    lInstalls = lController.CreateUpdateInstallList();
    lFacts.vDownloads = lDownloads ? lDownloads->Count() : 0;
    lFacts.vInstalls = lInstalls ? lInstalls->Count() : 0;
  }
  lOut.vDecision = DecideUpdateCheck(lFacts);
  lOut.vDownloads = lFacts.vDownloads;
  const tUpdateInfo* lSoftware =
      lController.InstalledUpdates().FindLast(utSoftware, pInput.vSWType, false, QString());
  // The key text always uses "." as decimal sign, whatever the locale; without a software entry
  // the release stays empty.
  if (lSoftware) lOut.vLatestSWRelease = UpdateVersionToKeyText(lSoftware->UpdateVersion());
  lOut.vCatalogReleaseIsCurrent =
      IsCatalogReleaseCurrent(lDownloads.get(), lInstalls.get(), pPaths.Version());
  return lOut;
}
