#pragma once
// The dialogs a catalogue window of the program starts from its menus: the
// article data export so far; the others are refused with a log line.
#include <functional>

#include "catalog/LMRCatalogAbsentTargets.h"
#include "catalog/LMRCatalogTargets.h"

class QWidget;
class TLMRBaseDataController;

class TLMRProgramCatalogDialogs : public ILMRCatalogDialogs {
 public:
  // pOwner: the catalogue window's form, the owner of the dialogs.
  TLMRProgramCatalogDialogs(TLMRBaseDataController& pRoot, std::function<QWidget*()> pOwner)
      : vRoot(pRoot), vOwner(std::move(pOwner)) {}

  void RunDialog(int pAction) override;
  bool CanAddBookmark() const override { return vAbsent.CanAddBookmark(); }
  bool IPCTransferFileExists() const override { return vAbsent.IPCTransferFileExists(); }

 private:
  void ArticleDataExport();

  TLMRBaseDataController& vRoot;
  std::function<QWidget*()> vOwner;
  TLMRCatalogAbsentTargets vAbsent;
};
