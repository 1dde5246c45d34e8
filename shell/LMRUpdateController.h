#pragma once
// Installed and local updates of one installation, for one software type
// ("TQ55"): the installed list from the History folders, a version filter
// built from it, and the local archives that pass it and whose
// prerequisites are installed or waiting themselves. The update check, the
// version overview, the update tool and the patcher build on it.
#include <QString>
#include <memory>

#include "shell/InstalledUpdateController.h"
#include "shell/LocalUpdateController.h"

class TLMRPathController;

class tLMRUpdateController {
 public:
  explicit tLMRUpdateController(const QString& pSWRelease);
  virtual ~tLMRUpdateController() = default;

  const QString& SWRelease() const { return vSWRelease; }
  tInstalledUpdatesController& IUC() { return vIUC; }
  tLocalUpdatesController& LUC() { return vLUC; }
  const tInstalledUpdateList& InstalledUpdates() const { return vIUC.Updates(); }
  const tLocalUpdateList& LocalUpdates() const { return vLUC.Updates(); }

  // Empties both lists (and the local list's filter).
  virtual void Clear();

  // Software from the program folder, data of the current release,
  // configurators of the common configurators folder; the first failure
  // ends the build.
  bool BuildInstalledUpdatesList(const TLMRPathController& pPathController);
  // Low borders from the installed list: an update passes only when newer.
  bool LoadFilterFromInstalled(tUpdateFilterList& pFilterList) const;
  // The filter, then the archives of the update storage (software, data of
  // the current release, configurators), then the prerequisite check. The
  // installed list must have been built.
  bool BuildLocalUpdatesList(const TLMRPathController& pPathController);
  // The local archives due for installation, in the local list's order: not
  // installed, newer than the last installed update of their type, release
  // and sub-release, and, for a delta, with its base version installed. The
  // list points into the local list and does not own its entries; nullptr
  // after an internal error.
  std::unique_ptr<tLocalUpdateList> CreateUpdateInstallList() const;

 private:
  void RemoveArchivesWithMissingPrerequisites();
  bool PrerequisiteAvailable(const tUpdate& pPrerequisite) const;

  QString vSWRelease;
  tInstalledUpdatesController vIUC;
  tLocalUpdatesController vLUC;
};
