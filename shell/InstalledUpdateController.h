#pragma once
// What an installation already has: the descriptions in the History folders
// of the program, the current catalogue release and every configurator, and
// the versions listed in a release's or configurator's "Version.info". A
// part without any record counts as installed in version 1.0000.
#include <QString>

#include "shell/UpdaterBaseClasses.h"

class tInstalledUpdateList : public tUpdateList<tUpdateInfo> {
 public:
  using tUpdateList<tUpdateInfo>::tUpdateList;

  // Adds the descriptions of pBasePath's "History\*.INI" that load and make
  // sense, each once, marked installed; an empty release becomes
  // pOverrideReleaseIfEmpty (as given). Bad and duplicate files are logged
  // and skipped. False only on an internal error.
  bool LoadList(const QString& pBasePath, const QString& pOverrideReleaseIfEmpty);
};

class tInstalledUpdatesController {
 public:
  tInstalledUpdateList& Updates() { return vInstalledUpdates; }
  const tInstalledUpdateList& Updates() const { return vInstalledUpdates; }

  // The program folder's History, then, when no software entry of release
  // pVersion is installed, one made from the running program's version.
  bool LoadInstalledSWUpdates(const QString& pSWPath, const QString& pVersion);
  // The History and Version.info of pDataPath + pRelease.
  bool LoadInstalledDataUpdates(const QString& pDataPath, const QString& pRelease);
  // Every configurator folder of pConfPath (names not beginning with ".",
  // in name order, upper-cased as release); the first failure ends the walk.
  bool LoadInstalledConfUpdates(const QString& pConfPath);

  // The program version the software entry is made from; GetProgramVersion
  // unless set (for tests and the sibling programs).
  void SetProgramVersion(const QString& pFileVersion) { vProgramVersion = pFileVersion; }

 private:
  bool LoadPart(const QString& pFolder, quint8 pType, const QString& pRelease);
  bool LoadVersionFile(const QString& pFolder, quint8 pType, const QString& pRelease);

  tInstalledUpdateList vInstalledUpdates;
  QString vProgramVersion;
};
