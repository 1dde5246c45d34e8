#pragma once
// The window of one open cart: the menu tool bar, for orders the strip of
// the four workflow steps with Back and Next, the data area and a status
// bar. The data area is left to the derived window. While a long operation
// runs (the window disabled), menu commands are refused: the progress
// window lets events through, and a command then could free a position
// under the operation.
#include <QMainWindow>
#include <array>
#include <functional>

#include "carts/SCCartWindowRules.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QPushButton;
class QToolBar;
class TFoShowProgressNM;
class TLMRBaseDataController;
class TLMRMenuController;
class TSCPosition;
class TSCTemplate;
class tTreeListViewController;

// The pictures of the workflow strip: one of 600 x 24 pixels per step.
class TSCWorkflowStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 24;

  explicit TSCWorkflowStrip(QWidget* pParent = nullptr);
  void SetStep(int pStep);
  int Step() const { return vStep; }
  static QPixmap Picture(int pStep);
  QSize sizeHint() const override { return {kWidth, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* pEvent) override;

 private:
  int vStep = 1;
};

class TFoShoppingCartI : public QMainWindow {
  Q_OBJECT

 public:
  using TGetSCData = std::function<TSCTemplate*()>;
  using TShoppingCartAction = std::function<bool(int pAction)>;

  explicit TFoShoppingCartI(QWidget* pParent = nullptr);
  ~TFoShoppingCartI() override;

  // Keeps the parts; the settings hold csAllowProjectRebates exactly when
  // pProjectRebatesAllowed. The data area's Init decides the result.
  bool Init(TLMRBaseDataController* pBasedataController, tTreeListViewController* pTLC,
            TLMRMenuController* pMenuController, TGetSCData pOnGetSCData, std::function<void()> pOnSCClose,
            std::function<bool()> pOnOrderSend, bool pProjectRebatesAllowed);
  void DeInit();
  void FillData();
  void UpdateDisplay(bool pUpdateOrderMode, bool pReloadHeader, bool pReloadArticleList, bool pReloadSummary);
  virtual void SetLangStrings();
  void SetMenue();
  void SetTitle();
  void SCDataChange();
  bool SetWorkflowStep(int pStep);
  void WorkflowBack();
  void WorkflowNext();
  void WorkflowLabelClicked(int pStep);

  TSCPosition* GetSelectedPosition(int pIndex) const;
  int SelectedPositionCount() const;
  TSCPosition* FocusedPositionData() const;
  bool SetFocusTo(qint32 pPosNumber);
  bool SetFocusTo(TSCPosition* pPosition);

  // A menu command: refused (false) while the window takes no input.
  bool RunMenuAction(const QString& pActionKey);
  std::function<void(const QString& pActionKey)> OnMenuAction;
  void SetArchivePathActive(bool pValue) { vArchivePathActive = pValue; }
  // Input on or off; off while a long operation runs.
  void SetInputEnabled(bool pValue);
  bool InputEnabled() const { return vInputEnabled; }

  TFoShowProgressNM* Progress() const { return vFoProgress; }
  TSCTemplate* SCData() const { return FOnGetSCData ? FOnGetSCData() : nullptr; }
  TSCCartSettings Settings() const { return vSettings; }
  TLMRMenuController* MenuController() const { return vMenuController; }
  tTreeListViewController* TreeListController() const { return vTLC; }
  // The help topic of the tab shown.
  int HelpContext() const { return vHelpContext; }
  void SetHelpContext(int pValue) { vHelpContext = pValue; }
  QString LString(const char* pKey, const char* pDefault) const;

  QWidget* paMenuArea;
  QToolBar* advTBMnuMain;
  QWidget* paOrderWorkflow;
  TSCWorkflowStrip* paWorkflow;
  std::array<QLabel*, 4> LaWorkflow{};
  QPushButton* btWorkflowBack;
  QPushButton* btWorkflowNext;
  std::array<QLabel*, 4> advSBMain{};

 protected:
  virtual void FocusDataArea() = 0;
  virtual bool InitDataArea() = 0;
  virtual void DeInitDataArea() = 0;
  virtual void DataAreaDataChange() = 0;
  virtual void FillHeaderData() = 0;
  virtual void FillInfoData() = 0;
  virtual void FillPositionAggregation() = 0;

  void closeEvent(QCloseEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  TLMRBaseDataController* vBasedataController = nullptr;
  TLMRMenuController* vMenuController = nullptr;
  tTreeListViewController* vTLC = nullptr;
  TGetSCData FOnGetSCData;
  std::function<void()> FOnSCClose;
  std::function<bool()> FOnOrderSend;
  TSCCartSettings vSettings = 0;

 private:
  void ApplyWorkflowView();
  void HighlightLabel(int pStep, bool pOn);

  TFoShowProgressNM* vFoProgress;
  bool vArchivePathActive = false;
  bool vInputEnabled = true;
  int vHelpContext = 0;
};
