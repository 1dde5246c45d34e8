#pragma once
// The online updates of one installation: the installed and local updates
// of tLMRUpdateController, and the update server's list filtered by what
// is installed (only newer updates pass).
#include <QString>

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

  tOnlineUpdateController& OUC() { return vOUC; }
  const tOnlineUpdateList& OnlineUpdates() const { return vOUC.Updates(); }

 private:
  tOnlineUpdateController vOUC;
};
