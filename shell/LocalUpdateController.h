#pragma once
// The update archives waiting in the local update storage: software
// archives in its "Program\" folder, data archives of a release in
// "Data\<release>\", configurator archives in "Conf\<configurator>\". The
// list's filter (filled by the caller from what is installed) decides which
// are taken.
#include <QString>

#include "shell/LocalUpdateBaseClasses.h"

class tLocalUpdatesController {
 public:
  tLocalUpdateList& Updates() { return vLocalUpdatesList; }
  const tLocalUpdateList& Updates() const { return vLocalUpdatesList; }

  bool LoadLocalSWUpdates(const QString& pSWPath);
  bool LoadLocalDataUpdates(const QString& pDataPath, const QString& pRelease);
  // Every configurator folder of pConfPath (names not beginning with ".",
  // in name order); the first failure ends the walk.
  bool LoadLocalConfUpdates(const QString& pConfPath);

  // The local archive whose key with sub-release equals pUpdate's; nullptr
  // when none.
  tUpdateZIPInfo* FindZIPInfo(const tUpdate& pUpdate) const;

 private:
  tLocalUpdateList vLocalUpdatesList;
};
