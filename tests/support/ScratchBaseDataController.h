#pragma once
// A composition root whose path controller sees only the folders and the
// mount table the test gives it, so that nothing of the machine leaks in.
// Tests that include it link the root.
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
