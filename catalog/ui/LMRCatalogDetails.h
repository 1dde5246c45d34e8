#pragma once
// The article details windows of one catalogue window as its commands reach
// them: an order number is loaded and priced (through the option dialog
// when asked), then shown in its own window, or its details or picture are
// copied without a window.
#include <memory>

#include "catalog/LMRCatalogTargets.h"

class IProductDetailsWindow;
class TLMRCatalogWindow;
class TPartNoControllerLMR;
class TProductDetailsWindowController;
class TXDSDataControllerLMR;
class tPartNoPMDRawDataLMR;

class TLMRCatalogDetails : public ILMRCatalogDetails {
 public:
  // The window is not owned and outlives this target.
  explicit TLMRCatalogDetails(TLMRCatalogWindow* pWindow);
  ~TLMRCatalogDetails() override;

  bool LoadArticle(const QString& pPartNo, bool pWithDialog, QString& pCompletePartNo) override;
  bool ShowArticle(const QString& pPartNo) override;
  void ArticleDataToClipboard() override;
  void ArticleImageToClipboard() override;
  void ArticleImageToFile() override;
  QStringList WindowList() const override;
  void ActivateWindow(int pIndex) override;
  void ConditionsChanged() override;

  TProductDetailsWindowController* Controller() const { return vController.get(); }
  // The article loaded last.
  const tPartNoPMDRawDataLMR& Data() const;

 private:
  bool IntoCart(IProductDetailsWindow* pWindow, const tPartNoPMDRawDataLMR& pData, int pQuantity,
                bool pQuiet);

  TLMRCatalogWindow* vWindow;
  std::unique_ptr<TXDSDataControllerLMR> vXDSController;
  std::unique_ptr<TPartNoControllerLMR> vPartNoController;
  std::unique_ptr<TProductDetailsWindowController> vController;
};
