#pragma once
// A composition root whose path controller sees only the folders and the
// mount table the test gives it, so that nothing of the machine leaks in.
// Tests that include it link the root.
#include <QString>
#include <memory>

#include "TestSupport.h"
#include "articles/IPCConfiguratorController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

class TScratchBaseDataController : public TLMRBaseDataController {
 public:
  TScratchBaseDataController(const TLMRSpecialFolders& pSpecial, const QString& pMountTable)
      : vSpecial(pSpecial), vMountTable(pMountTable) {}

  // A root whose special folders and mount table (the local disk only) lie
  // below pScratch, its paths set up on the program folder and the release;
  // nullptr when the paths cannot be set up.
  static std::unique_ptr<TScratchBaseDataController> InFolder(const QString& pScratch,
                                                              const QString& pProgram,
                                                              const QString& pRelease) {
    TLMRSpecialFolders lSpecial;
    lSpecial.vLocalAppData = pScratch + QStringLiteral("/local/");
    lSpecial.vCommonAppData = pScratch + QStringLiteral("/common/");
    lSpecial.vUserName = QStringLiteral("tester");
    const QString lMounts = pScratch + QStringLiteral("/mounts");
    if (!testsupport::writeFile(lMounts, "/dev/sda1 / ext4 rw 0 0\n")) return nullptr;
    auto lRoot = Create<TScratchBaseDataController>(lSpecial, lMounts);
    if (!lRoot->PathController()->Init(pProgram)) return nullptr;
    lRoot->PathController()->SetVersion(pRelease);
    return lRoot;
  }

 protected:
  std::unique_ptr<TLMRPathController> CreatePathController() override {
    auto lPaths = std::make_unique<TLMRPathController>();
    lPaths->SetSpecialFolders(vSpecial);
    lPaths->SetMountTableFile(vMountTable);
    return lPaths;
  }

 private:
  TLMRSpecialFolders vSpecial;
  QString vMountTable;
};

// The data start-up as the program's start drives it once the release is
// set (without the write-rights check between the two): InitData, then
// InitTree, then the log line "Data Initialisation OK" or "... FAIL".
inline bool RunDataInitialisation(TLMRBaseDataController& pController) {
  const bool lResult = pController.InitData() && pController.InitTree();
  TLogInfo::AddLog(lResult ? QStringLiteral("Data Initialisation OK") : QStringLiteral("Data Initialisation FAIL"));
  return lResult;
}

// The configurator start-up as the program drives it: the external
// configurators offline when pStartOffline and installed, else online
// only; then the generic configurators.
inline void RunConfiguratorInitialisation(TLMRBaseDataController& pController, bool pStartOffline) {
  TIPCConfiguratorController* lVexel = pController.IPCController();
  lVexel->SetConfigBasePath(pController.PathController()->CommonConfiguratorsBasePath());
  pController.InitVEXEL(!(pStartOffline && lVexel->VEXELInstalled()));
  pController.InitConfigurators();
}
