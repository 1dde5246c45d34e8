#pragma once
// The online updates of one installation: the installed and local updates
// of tLMRUpdateController, and the update server's list filtered by what
// is installed (only newer updates pass).
#include <QString>
#include <memory>

#include "shell/LMRUpdateController.h"
#include "shell/OnlineUpdateController.h"

class tLMROnlineUpdateController : public tLMRUpdateController {
 public:
  explicit tLMROnlineUpdateController(const QString& pSWRelease) : tLMRUpdateController(pSWRelease) {}

  // The filter from the installed list (which must have been built), then
  // the list fetched from pURL; the first failure ends it.
  bool BuildOnlineUpdatesList(const QString& pURL);
  // Installed, local and online lists.
  void Clear() override;
  // The online part only.
  void Reset() { vOUC.Reset(); }
  // The online updates to download, in the online list's order: neither
  // installed nor waiting in the update storage, newer than the last
  // installed update of their type, release and sub-release, and, for a
  // delta, with its base version installed. The list points into the
  // online list; nullptr after an internal error.
  std::unique_ptr<tOnlineUpdateList> CreateUpdateDownloadList() const;

  tOnlineUpdateController& OUC() { return vOUC; }
  const tOnlineUpdateList& OnlineUpdates() const { return vOUC.Updates(); }

 private:
  tOnlineUpdateController vOUC;
};
