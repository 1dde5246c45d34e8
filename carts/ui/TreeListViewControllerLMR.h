#pragma once
// The catalogue variants of the tree-list controller's parts: the data
// controller fills the nodes with the cell texts of the content keys
// (TreeListViewContentLMR.h), the layout controller draws them in the
// view's styles with the state pictures, the pop-up controller builds the
// row menu from the menu definitions and switches its entries.
#include <memory>

#include "carts/TreeListViewContentLMR.h"
#include "carts/TreeListViewPopupRulesLMR.h"
#include "carts/ui/TreeListViewController.h"

class tTreeListViewDataControllerLMR : public tTreeListViewDataController {
 public:
  tTreeListViewDataControllerLMR(TDataViewFormatter* pDataViewFormatter,
                                 TLMRCountryCurrencyController* pCurrencyCountryController,
                                 TLangStringHookFunc pOnGetLString = nullptr);

  QStringList BandTexts(TSCTreeNode* pNode, int pBand) override;
  QString GetContentText(TSCPosition* pPosition, int pContentKey) {
    return vContent.GetContentText(pPosition, pContentKey);
  }
  bool SetContentValue(TSCPosition* pPosition, int pContentKey, const QString& pText, bool& pResorted) {
    return vContent.SetContentValue(pPosition, pContentKey, pText, pResorted);
  }
  static bool IsContentReadOnly(int pContentKey) {
    return tTreeListViewContentLMR::IsContentReadOnly(pContentKey);
  }
  QString ValidateContentValue(TSCPosition* pPosition, int pContentKey, const QString& pText) const {
    return vContent.ValidateContentValue(pPosition, pContentKey, pText);
  }
  tTreeListViewContentLMR& Content() { return vContent; }

 protected:
  bool DoFillPositionData(TSCPosition* pPosition, TSCTreeNode* pTLNode) override;
  bool DoFillPositionSubList(TSCPosition* pPosRoot, TSCTreeNode* pTLRoot) override;
  bool DoReloadPositionSubTree(TSCPosition* pPosRoot, TSCTreeNode* pNodeRoot) override;

 private:
  tTreeListViewContentLMR vContent;
};

class tTreeListViewLayoutControllerLMR : public tTreeListViewLayoutController {
 public:
  const tTreeListDisplayStyle& GetContentStyle(TSCTreeNode* pNode, const tTreeListField& pField,
                                               bool pSelected) override;
  void CustomDrawDataCell(QPainter* pPainter, const QRect& pRect, TSCTreeNode* pNode,
                          const tTreeListField& pField, const QString& pText, bool pSelected) override;
  void CustomDrawHeaderCell(QPainter* pPainter, const QRect& pRect, const tTreeListField& pField) override;
  int GetNodeImageIndex(TSCTreeNode* pNode) override;

  // Alignment 0 to 9 as Qt flags: rows of three from the top, each left,
  // centre, right; 0 and anything above 9 top left.
  static Qt::Alignment AlignmentOf(int pAlignment);
};

class tTreeListViewPopupMenueControllerLMR : public tTreeListViewPopupMenueController {
 public:
  void SetPopupEntries(bool pReadOnly, const std::vector<TSCPosition*>& pSelected) override;
  void LoadPopupMenue() override;
};

// The three catalogue parts on one controller (the drag-and-drop part is
// in TreeListViewDragDropLMR.h).
void SetupTreeListViewControllerLMR(tTreeListViewController& pController,
                                    TDataViewFormatter* pDataViewFormatter,
                                    TLMRCountryCurrencyController* pCurrencyCountryController,
                                    TLMRMenuController* pMenuController, TLangStringHookFunc pOnGetLString);
