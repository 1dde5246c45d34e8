#pragma once
// One article grid of the data area with its filters: the view over the
// composition root's backend and definitions with the window's grid
// environment (prices, texts, links), the grid frame, the text filter and
// (order data only) the tech-data filter.
#include <QString>
#include <functional>
#include <memory>

#include "catalog/grid/LMRGridDataViewController.h"
#include "foundation/nodedata/LMRNodeDataController.h"

class TFraLMRGrid;
class TLMRBaseDataController;
class TLMRGridEnvironment;
class TLMRMenuController;
class TLMRTreeType;
class TfraGridFilterLMRDefault;
class TfraGridFilterLMRTecData;

class TDataAreaGrid {
 public:
  static inline const QString kSettingsRoot = QStringLiteral("CatalogPartNoGrid");

  // None owned; pTecFilter may be none.
  TDataAreaGrid(TLMRBaseDataController* pRoot, TFraLMRGrid* pFrame, TfraGridFilterLMRDefault* pTextFilter,
                TfraGridFilterLMRTecData* pTecFilter);
  ~TDataAreaGrid();

  // The view definition pGridDef, the context and selection menus of
  // pMenus; False (logged) when the definition cannot be used.
  bool Init(const QString& pGridDef, TLMRMenuController* pMenus);
  void DeInit();

  // The node's data page of pContentType for the tree type; False with an
  // empty grid when the node has none or the query failed.
  bool Load(TLMRTreeType* pTreeType, tLMRNodeDataItemPtr pNodeData, int pContentType);
  void Close();
  // Prices are computed again (customer, currency or conditions changed).
  void Refresh();
  void LoadSettings();
  void SaveSettings();
  bool MoveTo(const QString& pPartNo);
  // The focused row's key; False without one.
  bool CurrentRowKey(QString& pKey);
  QString FocusedValue(const QString& pField) const;

  TLMRGridDataViewController* View() const { return vView.get(); }
  TFraLMRGrid* Frame() const { return vFrame; }
  // Customer of the prices: number and price group.
  std::function<std::pair<QString, QString>()> OnCustomer;
  // A grid menu action that is not the grid's own.
  std::function<void(const QString& pAction)> OnWindowMenuAction;

 private:
  bool Requery();
  void UpdatePriceContext();
  tLMRNodeDataPageItem* Page() const { return vPage; }

  TLMRBaseDataController* vRoot;
  TFraLMRGrid* vFrame;
  TfraGridFilterLMRDefault* vTextFilter;
  TfraGridFilterLMRTecData* vTecFilter;
  std::unique_ptr<TLMRGridDataViewController> vView;
  std::unique_ptr<TLMRGridEnvironment> vEnvironment;
  TLMRTreeType* vTree = nullptr;
  tLMRNodeDataItemPtr vNodeData;
  tLMRNodeDataPageItem* vPage = nullptr;
  bool vInitialised = false;
  bool vLoading = false;
};
