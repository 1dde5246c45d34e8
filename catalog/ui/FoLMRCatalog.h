#pragma once
// The catalogue window: title area, main tool bar with the search box, the
// collapsible tree panel, breadcrumb bar, cart button, data area and status
// bar. It holds no catalogue logic; its controller drives it.
#include <QMainWindow>
#include <functional>

#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/LangStringHook.h"

class QComboBox;
class QFrame;
class QLabel;
class QToolBar;
class QToolButton;
class TFraLMRDataArea;
class TLMRMenuController;
class TfraLMRTree;

class TFoLMRCatalog : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int cTreeMinWidth = 16;
  static constexpr int cTreeMaxWidth = 400;

  explicit TFoLMRCatalog(QWidget* pParent = nullptr);

  // Texts and the tool bar "CATALOG_MAIN"; False (with a log line naming
  // the menu) when the tool bar cannot be built.
  bool Init(TLMRMenuController* pMenus, TLangStringHookFunc pLangStringHook,
            TSetSettingsHookFunc pWriteSetting);
  void SetCatalogTitle(const QString& pReleaseTitle);
  void SetLangStrings();
  void ShowHeaderArea();
  void HideHeaderArea();

  int TreeAreaWidth() const;
  void SetTreeAreaWidth(int pValue);
  // 1 open, 0 collapsed; any value but 0 opens.
  int TreeAreaState() const { return vTreeOpen ? 1 : 0; }
  void SetTreeAreaState(int pValue);
  // The user sized the panel: one not wider than the minimum collapses.
  void TreeAreaResized(int pWidth);
  // The current tree type's name, shown on the collapsed panel.
  std::function<QString()> OnGetTreeTypeText;
  std::function<void()> OnCloseForm;

  QFrame* paTitleArea;
  QLabel* LaCatalogTitle2;
  QLabel* LaCatalogTitle;
  QLabel* LaCatalogTitle3;
  QToolBar* advTBMnuMain;
  QComboBox* cxCoSearch;
  QToolButton* btSearch;
  QToolButton* btHideHeader;
  QToolButton* btShowHeader;
  QFrame* apCatalogTree;
  QLabel* laTreeCaption;
  QToolButton* btTreeMinimise;
  TfraLMRTree* fraLMRTree;
  QFrame* paBreadcrumbNavigation;
  QLabel* imgBreadcrumbIcon;
  QToolButton* btShowShoppingCart;
  TFraLMRDataArea* FraLMRDataArea;
  QLabel* advSBPanels[5];

 protected:
  void closeEvent(QCloseEvent* pEvent) override;
  bool eventFilter(QObject* pObject, QEvent* pEvent) override;

 private:
  void TreePanelChanged();
  void SearchClick();
  QString Text(const char* pKey, const QString& pDefault) const;

  TLangStringHookFunc FLangStringHook;
  TSetSettingsHookFunc FWriteSetting;
  bool vTreeOpen = true;
  int vTreeWidth = 309;
};
