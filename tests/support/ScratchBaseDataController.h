#pragma once
// A composition root for tests on a scratch folder: its path controller
// sees the test's special folders and mount table only, never the
// machine's. For tests that link the root (lumora_root).
#include <QString>
#include <memory>

#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

class TScratchBaseDataController : public TLMRBaseDataController {
 public:
  TScratchBaseDataController(const TLMRSpecialFolders& pSpecial, const QString& pMountTable)
      : vSpecial(pSpecial), vMountTable(pMountTable) {}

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
