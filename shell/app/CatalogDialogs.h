#pragma once
// The dialogs a catalogue window of the program starts from its menus: day
// prices, settings, about box, bookmarks, the node's product information
// export and the article data export.
#include <functional>
#include <memory>

#include "catalog/LMRCatalogTargets.h"

class QWidget;
class TLMRBaseDataController;
class TLMRCatalogWindow;
class TLMRDataExportController;

class TLMRProgramCatalogDialogs : public ILMRCatalogDialogs {
 public:
  // The window owns the dialogs' parent form and the bookmarks; pOnConditionsChange
  // is told when new day prices change what the windows show.
  TLMRProgramCatalogDialogs(TLMRBaseDataController& pRoot, TLMRCatalogWindow& pWindow,
                            std::function<void()> pOnConditionsChange);
  ~TLMRProgramCatalogDialogs() override;

  void RunDialog(int pAction) override;
  bool CanAddBookmark() const override;
  bool IPCTransferFileExists() const override;

 private:
  QWidget* Owner() const;
  void MetalData();
  void Settings();
  void NodeDataExport();
  void ArticleDataExport();

  TLMRBaseDataController& vRoot;
  TLMRCatalogWindow& vWindow;
  std::function<void()> FOnConditionsChange;
  // Kept with the window: the next export starts in the folder of the last.
  std::unique_ptr<TLMRDataExportController> vNodeDataExport;
};
