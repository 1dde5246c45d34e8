#pragma once
// The breadcrumb bar above a catalogue window's data area: one button per
// node on the path from the tree's root to the current node. Clicking a
// button goes back to its node; resting the mouse on a button opens a
// pop-up of that node's children to jump into.
//
// The pop-up follows the mouse through a small state machine
// (catalog/tree/BreadcrumbRules.h) and one 100 ms timer: it opens two ticks
// after the mouse came to rest on a button and closes four ticks after the
// mouse left the bar and the pop-up. A tick does its work through a queued
// call, so a mouse event already waiting is handled first.
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <vector>

#include "catalog/tree/BreadcrumbRules.h"
#include "catalog/tree/LMRTreeController.h"

class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class QWidget;
class TBreadcrumbController;

using TOnChangeBCNodeSelection =
    std::function<void(TBreadcrumbController* SENDER, TLMRTreeNodeItem* pNodeItem)>;
using TFonAddLog = std::function<void(const QString& pLogText)>;

class TBreadcrumbController : public QObject, public TLMRTreeContainer {
  Q_OBJECT

 public:
  static constexpr int kTimerInterval = 100;
  static constexpr int kShowTicks = 2;
  static constexpr int kHideTicks = 4;
  static constexpr int kEntryHeight = 19;
  static constexpr int kButtonMargin = 2;
  static inline const QColor kHotColor = QColor(153, 0, 0);
  static inline const QColor kPopupColor = QColor(229, 229, 229);
  static inline const QColor kDividerColor = QColor(96, 103, 111);

  // Places its buttons on pBCPanel (not owned); the template's picture is
  // every button's glyph (none without a template).
  TBreadcrumbController(QWidget* pBCPanel, QLabel* pGlyphTpl, const QString& pCurrentLanguage,
                        QObject* pParent = nullptr);
  ~TBreadcrumbController() override;

  TLMRTreeNodeItem* CurrentNode() const { return vCurrentNode; }
  // Rebuilds the bar for the node; the node already shown changes nothing.
  void SetCurrentNode(TLMRTreeNodeItem* pValue);
  // Removes every button, the last first.
  void Clear();
  // Appends a button; false on an error.
  bool AddButton(const QString& pLabel, const QString& pTag);

  const QString& CurrentLanguage() const { return vCurrentLanguage; }
  void SetOnChangeNodeSelection(TOnChangeBCNodeSelection pEvent) {
    FOnChangeNodeSelection = std::move(pEvent);
  }
  void SetOnAddLog(TFonAddLog pEvent) { FOnAddLog = std::move(pEvent); }

  // The buttons, left to right.
  int ButtonCount() const { return int(vButtons.size()); }
  QToolButton* Button(int pIndex) const;
  // The caption a button had when added (the button may show "[...]").
  QString ButtonCaption(int pIndex) const;
  // The pop-up while it is shown, else none.
  QFrame* Popup() const { return vPopup.data(); }
  TLMRTreeNodeItem* PopupNode() const { return vPopupNode; }
  TMouseBCState MouseState() const { return vMouseState; }
  QTimer* PopupTimer() const { return vTimer; }
  // One tick of the pop-up timer, as the timer gives it.
  void TimerTick();

  // Fits the captions to the bar's width.
  void ArrangeButtons();

  // TLMRTreeContainer
  void SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler pOnType) override;
  void ShowTreeNode(TLMRTreeNodeItem* pNode) override { SetCurrentNode(pNode); }
  bool FillTreeContainer(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode) override;

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

 private:
  struct TButton {
    QString Tag;
    QString Caption;
    QToolButton* Button;
  };

  bool AddPath(TLMRTreeNodeItem* pNode);
  int ButtonWidth(const QString& pCaption) const;
  void PlaceButtons();
  void ButtonClick(QToolButton* pButton);
  void PopupEntryClick(QToolButton* pEntry);
  // The node on the current path whose key text is pKeyText.
  TLMRTreeNodeItem* PathNode(const QString& pKeyText) const;

  void MouseAction(TBreadcrumbMouseAction pAction);
  void StartShowCountdown();
  void StopShowCountdown();
  void StartHideCountdown();
  void StopHideCountdown();
  void ShowPopup(QToolButton* pButton);
  void HidePopup();
  void SetCaptionColor(QWidget* pWidget, const QColor& pColor);
  void AddLog(const QString& pText) const;

  QWidget* vBCPanel;
  QLabel* vGlyphTpl;
  QPixmap vGlyph;
  std::vector<TButton> vButtons;
  QPointer<QFrame> vPopup;
  TLMRTreeNodeItem* vCurrentNode = nullptr;
  QString vCurrentLanguage;
  TOnChangeBCNodeSelection FOnChangeNodeSelection;
  TFonAddLog FOnAddLog;
  QTimer* vTimer;
  int vCountdown = 0;
  bool vShowTick = false;  // which countdown the timer runs
  TMouseBCState vMouseState = mbcOutside;
  TLMRTreeNodeItem* vPopupNode = nullptr;
  QPointer<QToolButton> vButtonUnderMouse;
};
