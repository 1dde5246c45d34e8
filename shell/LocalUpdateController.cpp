/*
 * Puts the program, data and configurator archives of the local storage into one shared list, each
 * load adding to what is there, and finds an archive in it by key.
 */
#include "shell/LocalUpdateController.h"

#include "foundation/values/FileNameResolver.h"
#include "shell/UpdateFolderScan.h"

bool tLocalUpdatesController::LoadLocalSWUpdates(const QString& pSWPath) {
  return vLocalUpdatesList.LoadList(WithTrailingSlash(NormalizePathSeparators(pSWPath)));
}

bool tLocalUpdatesController::LoadLocalDataUpdates(const QString& pDataPath, const QString& pRelease) {
  // No release means no folder to scan, which counts as success. "/srv/Data" with "R1" scans
  // "/srv/Data/R1/".
  if (pRelease.isEmpty()) return true;
  return vLocalUpdatesList.LoadList(
      WithTrailingSlash(WithTrailingSlash(NormalizePathSeparators(pDataPath)) + pRelease));
}

bool tLocalUpdatesController::LoadLocalConfUpdates(const QString& pConfPath) {
  const QString tBase = WithTrailingSlash(NormalizePathSeparators(pConfPath));
  for (const QString& tName : FindUpdateSubFolders(tBase))
    if (!vLocalUpdatesList.LoadList(tBase + tName + QLatin1Char('/'))) return false;
  return true;
}

tUpdateZIPInfo* tLocalUpdatesController::FindZIPInfo(const tUpdate& pUpdate) const {
  const QString tKey = pUpdate.GetKey(true);
  // The first match in list order wins; the pointer returned refers to an entry of the list.
  for (int i = 0; i < vLocalUpdatesList.Count(); ++i)
    if (vLocalUpdatesList[i]->GetKey(true) == tKey) return vLocalUpdatesList[i];
  return nullptr;
}
