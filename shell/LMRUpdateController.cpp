/*
 * Gathers what is installed and which archives wait in the update storage, and derives from both
 * what can be installed next. The installed list comes first: LoadFilterFromInstalled turns it
 * into low version borders, BuildLocalUpdatesList loads the archives under that filter and strikes
 * those with unmet prerequisites, and CreateUpdateInstallList makes the final choice. If the
 * installed list is still empty, the software border is 0 and there are no borders for data or
 * configurators. The install list points into the local list and is usable only while that keeps
 * its entries.
 */
#include "shell/LMRUpdateController.h"

#include <exception>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"

tLMRUpdateController::tLMRUpdateController(const QString& pSWRelease) : vSWRelease(pSWRelease) {}

void tLMRUpdateController::Clear() {
  vIUC.Updates().Clear();
  vLUC.Updates().Clear();
  vLUC.Updates().Filter().Clear();
}

bool tLMRUpdateController::BuildInstalledUpdatesList(const TLMRPathController& pPathController) {
  // The three loads fill one list, so it is emptied here once and not between them. After a false
  // result it may hold only part of what is installed.
  vIUC.Updates().Clear();
  return vIUC.LoadInstalledSWUpdates(pPathController.ProgramPath(), vSWRelease) &&
         vIUC.LoadInstalledDataUpdates(pPathController.DataPathBase(), pPathController.Version()) &&
         vIUC.LoadInstalledConfUpdates(pPathController.CommonConfiguratorsBasePath());
}

bool tLMRUpdateController::LoadFilterFromInstalled(tUpdateFilterList& pFilterList) const {
  const tInstalledUpdateList& tInstalled = vIUC.Updates();
  // Old borders must go, or a filter built earlier would mix with the new one. On false the filter
  // may be incomplete; BuildLocalUpdatesList then stops before loading.
  pFilterList.Clear();

  const tUpdateInfo* tSoftware = tInstalled.FindLast(utSoftware, vSWRelease, false, QString());
  if (!pFilterList.Add(utSoftware, vSWRelease, vbtLowBorder, tSoftware ? tSoftware->UpdateVersion() : 0,
                       QString()))
    return false;

  // Data gets a border from each installed entry, under that entry's own sub-release. With
  // sub-release A at 7 and B at 2, a single border of 7 for the release would shut out version 3
  // of B.
  for (int r = 0; r < tInstalled.GetReleaseCount(utData); ++r) {
    const QString tRelease = tInstalled.GetReleaseFromIndex(utData, r);
    for (const tUpdateInfo* u = tInstalled.FindFirst(utData, tRelease, false, QString()); u;
         u = tInstalled.FindNext(u, false)) {
      if (!pFilterList.Add(utData, tRelease, vbtLowBorder, u->UpdateVersion(), u->UpdateSubRelease()))
        return false;
    }
  }

  for (int r = 0; r < tInstalled.GetReleaseCount(utConfigurator); ++r) {
    const QString tRelease = tInstalled.GetReleaseFromIndex(utConfigurator, r);
    const tUpdateInfo* tLast = tInstalled.FindLast(utConfigurator, tRelease, true, QString());
    if (!pFilterList.Add(utConfigurator, tRelease, vbtLowBorder, tLast ? tLast->UpdateVersion() : 0,
                         QString()))
      return false;
  }
  return true;
}

bool tLMRUpdateController::BuildLocalUpdatesList(const TLMRPathController& pPathController) {
  TLogInfo::AddLog(QStringLiteral("Build Filter for local Updates\tStart"));
  // tLocalUpdateList::LoadList tests each archive against this filter while reading, so the
  // borders must be complete before the loads below.
  const bool tFilterOK = LoadFilterFromInstalled(vLUC.Updates().Filter());
  TLogInfo::AddLog(QStringLiteral("Build Filter for local Updates\tEnd"));
  if (!tFilterOK) return false;
  if (!vLUC.LoadLocalSWUpdates(pPathController.UpdateStorageSoftwarePath()) ||
      !vLUC.LoadLocalDataUpdates(pPathController.UpdateStorageDataBasePath(), pPathController.Version()) ||
      !vLUC.LoadLocalConfUpdates(pPathController.UpdateStorageConfBasePath()))
    return false;
  // Waits for all three loads, as a prerequisite may be found by a later load than the archive
  // that needs it.
  RemoveArchivesWithMissingPrerequisites();
  return true;
}

// A prerequisite is met by an installed or a waiting update of the same
// type, release, sub-release and version. The kind is not compared: every
// prerequisite has kind 98, which no data or configurator entry has.
bool tLMRUpdateController::PrerequisiteAvailable(const tUpdate& pPrerequisite) const {
  const auto tFound = [&](const auto& pList) {
    return pList.Exists(pPrerequisite.UpdateType(), pPrerequisite.UpdateRelease(),
                        pPrerequisite.UpdateVersion(), pPrerequisite.UpdateSubRelease()) >= 0;
  };
  return tFound(vIUC.Updates()) || tFound(vLUC.Updates());
}

// Repeated until nothing changes: an archive that only waited for one that
// has just been dropped must go too.
void tLMRUpdateController::RemoveArchivesWithMissingPrerequisites() {
  tLocalUpdateList& tLocal = vLUC.Updates();
  // Suppose A needs B and B needs a missing C, with B at index 0 and A at 1. The first pass keeps
  // A, because B is still listed, and then drops B; the second drops A; the third changes nothing
  // and ends the loop.
  for (bool tRemoved = true; tRemoved;) {
    tRemoved = false;
    // Runs backwards so that a deletion moves only entries already visited.
    for (int i = tLocal.Count() - 1; i >= 0; --i) {
      const tUpdateZIPInfo* tArchive = tLocal[i];
      for (int p = 0; p < tArchive->PreRequisiteCount(); ++p) {
        const tUpdate* tPre = tArchive->Prerequisite(p);
        if (PrerequisiteAvailable(*tPre)) continue;
        TLogInfo::AddLog(QStringLiteral("Check Prerequisites\t") + tArchive->GetKey(true) +
                         QStringLiteral("\tmissing\t") + tPre->GetKey(true));
        // The entry goes here, so tArchive and tPre must not be used afterwards: the log line
        // comes before, and the break leaves the loop over its prerequisites.
        tLocal.Delete(i);
        tRemoved = true;
        break;
      }
    }
  }
}

std::unique_ptr<tLocalUpdateList> tLMRUpdateController::CreateUpdateInstallList() const {
  const QString lLog = QStringLiteral("Create Update Installation List\t");
  TLogInfo::AddLog(lLog + QStringLiteral("Start"));
  auto lList = std::make_unique<tLocalUpdateList>(false);
  try {
    const tInstalledUpdateList& lInstalled = vIUC.Updates();
    const tLocalUpdateList& lLocal = vLUC.Updates();
    for (int i = 0; i < lLocal.Count(); ++i) {
      tUpdateZIPInfo* lArchive = lLocal[i];
      const QString lKey = lLog + lArchive->GetKey(true) + QLatin1Char('\t');
      const tUpdateInfo* lLast = lInstalled.FindLast(lArchive->UpdateType(), lArchive->UpdateRelease(), true,
                                                     lArchive->UpdateSubRelease());
      // An archive must pass all three tests; their order decides only which reason is logged. A
      // base version of 0 asks for no installed base, so the last test is skipped for it.
      if (lInstalled.Exists(*lArchive) >= 0) {
        TLogInfo::AddLog(lKey + QStringLiteral("already installed"));
      } else if (lLast && lLast->UpdateVersion() >= lArchive->UpdateVersion()) {
        TLogInfo::AddLog(lKey + QStringLiteral("Version too low"));
      } else if (lArchive->UpdateBaseVersion() != 0 &&
                 lInstalled.Exists(lArchive->UpdateType(), lArchive->UpdateDST(),
                                   lArchive->UpdateBaseVersion(), QString(), lArchive->UpdateRelease()) < 0) {
        TLogInfo::AddLog(lKey + QStringLiteral("Baseversion dont match"));
      } else {
        lList->Add(lArchive);
        TLogInfo::AddLog(lKey + QStringLiteral("Add to List"));
      }
    }
  } catch (const std::exception&) {
    TLogInfo::AddLog(lLog + QStringLiteral("unexpected Error!!"));
    lList.reset();
  }
  TLogInfo::AddLog(lLog + QStringLiteral("End"));
  return lList;
}
