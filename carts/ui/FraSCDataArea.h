#pragma once
// The data area of a cart window: the tabs header, positions and
// information. The frames get the document, the settings and the load mode
// through hooks; while the area fills them (load mode) their edits change
// nothing.
#include <QFrame>
#include <functional>

#include "carts/SCCartWindowRules.h"
#include "foundation/text/LangStringHook.h"

class QTabWidget;
class TLMRBaseDataController;
class TLMRMenuController;
class TSCTemplate;
class tTreeListViewController;

class TFraSCDataArea : public QFrame {
  Q_OBJECT

 public:
  using TNotify = std::function<void()>;
  using TGetSCData = std::function<TSCTemplate*()>;

  struct THooks {
    TSCGetCartSettingsFunc OnGetSettings;
    TNotify OnStateChanged;
    TNotify OnReadOnlyStateChanged;
    TLangStringHookFunc OnGetLString;
    TGetSCData OnGetSCData;
    // The help topic of the tab shown.
    std::function<void(int pTopic)> OnHelpTopic;
  };

  explicit TFraSCDataArea(QWidget* pParent = nullptr);

  // Keeps the hooks and the controller, shows the positions tab; false
  // when that fails.
  virtual bool Init(TLMRBaseDataController* pBasedataController, TLMRMenuController* pMenuController,
                    THooks pHooks, tTreeListViewController* pTLC);
  virtual void DeInit() {}
  virtual void FillHeaderData();
  virtual void FillInfoData();
  virtual void SetLangstrings();
  virtual void UpdateAccessMode();
  virtual void DataAreaDataChange() = 0;
  virtual void FillPositionAggregation() = 0;

  bool LoadMode() const { return vLoadMode; }
  int HelpTopic() const { return vHelpTopic; }
  QTabWidget* apShoppingCart;
  QWidget* atsHeader;
  QWidget* atsPositionList;
  QWidget* atsInfoAbout;

 protected:
  virtual void DoFillHeaderFrame() = 0;
  virtual void DoFillInfoFrame() = 0;
  TSCTemplate* Data() const { return vHooks.OnGetSCData ? vHooks.OnGetSCData() : nullptr; }
  QString LString(const char* pKey, const char* pDefault) const {
    return LookupText(vHooks.OnGetLString, pKey, pDefault);
  }
  void TabShown(int pIndex);
  // A header value that prices depend on changed: positions recalculated,
  // tree and totals shown anew, document changed.
  void RecalcAfterHeaderChange();
  // The frames' state change: access mode, then the window's hook.
  void FrameStateChanged();

  THooks vHooks;
  TLMRBaseDataController* vLMRBasedataController = nullptr;
  TLMRMenuController* vMenuController = nullptr;
  tTreeListViewController* vTLC = nullptr;
  bool vLoadMode = false;
  int vHelpTopic = 0;
};
