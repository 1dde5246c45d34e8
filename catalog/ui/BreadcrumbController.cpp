/*
 * Shows the path from the root to the current node as a row of buttons and lists a node's children
 * in a pop-up below its button. Buttons and entries carry the node's key text as object name, and
 * a click finds its node by that text, on the current path or among the children of vPopupNode.
 * Mouse events seen by the event filter drive a state, which controls the one timer shared by the
 * show and hide countdowns. A chosen node is handed to FOnChangeNodeSelection.
 */
#include "catalog/ui/BreadcrumbController.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "catalog/tree/LMRTreeData.h"

namespace {

// A caption as a button shows it: "&" stands for itself.
QString ButtonText(const QString& pCaption) {
  return QString(pCaption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A node without a text in this language is shown by its key text.
QString NodeCaption(const TLMRTreeNodeItem* pNode, const QString& pLangISO) {
  const QString lText = pNode->GetText(pLangISO);
  return lText.isEmpty() ? pNode->Key().GetKeyStr() : lText;
}

void SetBackground(QWidget* pWidget, const QColor& pColor) {
  QPalette lPalette = pWidget->palette();
  lPalette.setColor(QPalette::Window, pColor);
  lPalette.setColor(QPalette::Button, pColor);
  pWidget->setPalette(lPalette);
  pWidget->setAutoFillBackground(true);
}

}  // namespace

TBreadcrumbController::TBreadcrumbController(QWidget* pBCPanel, QLabel* pGlyphTpl,
                                             const QString& pCurrentLanguage, QObject* pParent)
    : QObject(pParent), vBCPanel(pBCPanel), vGlyphTpl(pGlyphTpl), vCurrentLanguage(pCurrentLanguage) {
  if (vGlyphTpl) vGlyph = vGlyphTpl->pixmap();
  vTimer = new QTimer(this);
  vTimer->setInterval(kTimerInterval);
  connect(vTimer, &QTimer::timeout, this, [this] { TimerTick(); });
  // Mouse entering the bar and its resizing.
  if (vBCPanel) vBCPanel->installEventFilter(this);
}

TBreadcrumbController::~TBreadcrumbController() {
  vTimer->stop();
  // The pop-up and the buttons are children of the bar or of its parent widget, not of this
  // object, so its own end would not remove them.
  delete vPopup.data();
  for (const TButton& lButton : vButtons) delete lButton.Button;
}

QToolButton* TBreadcrumbController::Button(int pIndex) const {
  return pIndex >= 0 && pIndex < ButtonCount() ? vButtons[size_t(pIndex)].Button : nullptr;
}

QString TBreadcrumbController::ButtonCaption(int pIndex) const {
  return pIndex >= 0 && pIndex < ButtonCount() ? vButtons[size_t(pIndex)].Caption : QString();
}

void TBreadcrumbController::SetCurrentNode(TLMRTreeNodeItem* pValue) {
  vPopupNode = nullptr;
  if (pValue == vCurrentNode) return;
  Clear();
  vCurrentNode = pValue;
  if (pValue) AddPath(pValue);
  if (vBCPanel) vBCPanel->update();
}

bool TBreadcrumbController::AddPath(TLMRTreeNodeItem* pNode) {
  // Climbs to the root before adding anything, so the buttons come from the root down: for C below
  // B below A the order is A, B, C. If AddButton fails, the nodes further down get no button.
  if (pNode->Parent() && !AddPath(pNode->Parent())) return false;
  return AddButton(NodeCaption(pNode, vCurrentLanguage), pNode->Key().GetKeyStr());
}

void TBreadcrumbController::Clear() {
  while (!vButtons.empty()) {
    // A button may be the one whose click led here: it goes after the click.
    QToolButton* lButton = vButtons.back().Button;
    vButtons.pop_back();
    lButton->hide();
    lButton->deleteLater();
  }
  // A button just removed must not stay the target of a pending show countdown; the loop above has
  // hidden it, which is how it is recognised.
  if (vButtonUnderMouse && vButtonUnderMouse->isHidden()) vButtonUnderMouse = nullptr;
}

// Measures the plain caption, as a doubled "&&" is drawn as one sign. A 60 pixel caption with a 12
// pixel glyph gives 60 + 12 + 10 = 82; a null glyph counts 0.
int TBreadcrumbController::ButtonWidth(const QString& pCaption) const {
  const QFontMetrics lMetrics(vBCPanel->font());
  return lMetrics.horizontalAdvance(pCaption) + vGlyph.width() + 10;
}

bool TBreadcrumbController::AddButton(const QString& pLabel, const QString& pTag) {
  if (!vBCPanel) return false;
  auto* lButton = new QToolButton(vBCPanel);
  lButton->setObjectName(pTag);
  lButton->setFont(vBCPanel->font());
  lButton->setAutoRaise(true);
  lButton->setToolButtonStyle(vGlyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  if (!vGlyph.isNull()) lButton->setIcon(QIcon(vGlyph));
  lButton->setText(ButtonText(pLabel));
  SetBackground(lButton, vBCPanel->palette().color(QPalette::Window));
  lButton->installEventFilter(this);
  connect(lButton, &QToolButton::clicked, this, [this, lButton] { ButtonClick(lButton); });
  vButtons.push_back({pTag, pLabel, lButton});
  PlaceButtons();
  lButton->show();
  // right() is the last pixel column inside the button: in a bar 200 wide, a button ending at 199
  // fits, one ending at 200 calls for ArrangeButtons.
  if (lButton->geometry().right() >= vBCPanel->width()) ArrangeButtons();
  return true;
}

void TBreadcrumbController::PlaceButtons() {
  const int lHeight = std::max(vBCPanel->height() - 8, 16);
  int lLeft = 0;
  for (const TButton& b : vButtons) {
    lLeft += kButtonMargin;
    // Whether a button is elided is recorded only in its text: the full caption gets its full
    // width, any other text that of the elision mark. With widths 50 and 70 and a margin of 2, the
    // buttons start at 2 and at 2 + 50 + 2 + 2 = 56.
    const int lWidth =
        ButtonWidth(b.Button->text() == ButtonText(b.Caption) ? b.Caption : kBreadcrumbElision);
    b.Button->setGeometry(lLeft, 4, lWidth, lHeight);
    lLeft += lWidth + kButtonMargin;
  }
}

void TBreadcrumbController::ArrangeButtons() {
  if (vButtons.size() < 2) return;
  std::vector<int> lFull;
  std::vector<int> lElided;
  for (const TButton& b : vButtons) {
    lFull.push_back(ButtonWidth(b.Caption));
    lElided.push_back(ButtonWidth(kBreadcrumbElision));
  }
  // Both lists are measured from the stored captions, not the texts now shown, so a shortened
  // caption can come back when the bar grows. The new texts must be set before PlaceButtons, which
  // reads them.
  const std::vector<bool> lElide = BreadcrumbElidedButtons(lFull, lElided, kButtonMargin, vBCPanel->width());
  for (size_t i = 0; i < vButtons.size(); ++i)
    vButtons[i].Button->setText(lElide[i] ? kBreadcrumbElision : ButtonText(vButtons[i].Caption));
  PlaceButtons();
}

TLMRTreeNodeItem* TBreadcrumbController::PathNode(const QString& pKeyText) const {
  for (TLMRTreeNodeItem* lNode = vCurrentNode; lNode; lNode = lNode->Parent())
    if (lNode->Key().GetKeyStr() == pKeyText) return lNode;
  return nullptr;
}

void TBreadcrumbController::ButtonClick(QToolButton* pButton) {
  HidePopup();
  TLMRTreeNodeItem* lNode = PathNode(pButton->objectName());
  if (!lNode) return;
  while (!vButtons.empty() && vButtons.back().Button != pButton) {
    QToolButton* lRemoved = vButtons.back().Button;
    vButtons.pop_back();
    lRemoved->hide();
    lRemoved->deleteLater();
  }
  // Set before the handler runs: if that calls SetCurrentNode with this node, it returns early
  // instead of rebuilding the bar and dropping the clicked button. With the path A, B, C, a click
  // on B leaves A and B.
  vCurrentNode = lNode;
  if (FOnChangeNodeSelection) FOnChangeNodeSelection(this, lNode);
  ArrangeButtons();
}

bool TBreadcrumbController::FillTreeContainer(TLMRTreeNodeItem*, TLMRTreeNodeItem* pCurrentNode) {
  SetCurrentNode(pCurrentNode);
  return true;
}

void TBreadcrumbController::SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler) {
  // Fills the same slot as SetOnChangeNodeSelection, so the one called last receives the
  // selections. The type handler is not kept.
  FOnChangeNodeSelection = [pOnNode](TBreadcrumbController*, TLMRTreeNodeItem* pNode) { pOnNode(pNode); };
}

// ---------------------------------------------------------------- pop-up

bool TBreadcrumbController::eventFilter(QObject* pWatched, QEvent* pEvent) {
  const QEvent::Type lType = pEvent->type();
  if (pWatched == vBCPanel) {
    if (lType == QEvent::Enter) {
      AddLog(QStringLiteral("bcpMouseEnter"));
      MouseAction(bmaEnterBar);
    } else if (lType == QEvent::Resize) {
      ArrangeButtons();
    }
    return false;
  }
  if (lType != QEvent::Enter && lType != QEvent::Leave) return false;
  const bool lEnter = lType == QEvent::Enter;
  auto* lWidget = qobject_cast<QWidget*>(pWatched);
  if (vPopup && (pWatched == vPopup || (lWidget && lWidget->parentWidget() == vPopup))) {
    const bool lEntry = pWatched != vPopup;
    if (lEntry)
      SetCaptionColor(lWidget, lEnter ? kHotColor : vBCPanel->palette().color(QPalette::WindowText));
    AddLog(lEnter ? (lEntry ? QStringLiteral("atbPopupMouseEnter") : QStringLiteral("popMouseEnter"))
                  : (lEntry ? QStringLiteral("atbPopupMouseLeave") : QStringLiteral("popMouseLeave")));
    MouseAction(lEnter ? bmaEnterPopup : bmaLeavePopup);
    return false;
  }
  auto* lButton = qobject_cast<QToolButton*>(pWatched);
  if (!lButton || lButton->parentWidget() != vBCPanel) return false;
  if (lEnter) {
    AddLog(QStringLiteral("atbMouseEnter"));
    SetCaptionColor(lButton, kHotColor);
    vButtonUnderMouse = lButton;
    MouseAction(bmaEnterButton);
    // Has to follow MouseAction, which stops or restarts the shared timer and would end a show
    // countdown begun before it.
    StartShowCountdown();
  } else {
    AddLog(QStringLiteral("atbMouseLeave"));
    SetCaptionColor(lButton, vBCPanel->palette().color(QPalette::WindowText));
    vButtonUnderMouse = nullptr;
    MouseAction(bmaLeaveButton);
  }
  return false;
}

// Each mouse action also ends a running show countdown, as the timer is shared: StopHideCountdown
// stops it, StartHideCountdown turns it to hiding. A mouse that leaves a button after one tick
// therefore opens nothing.
void TBreadcrumbController::MouseAction(TBreadcrumbMouseAction pAction) {
  const TMouseBCState lNew = BreadcrumbNextState(vMouseState, pAction);
  AddLog(BreadcrumbStateTrace(vMouseState, pAction, lNew));
  vMouseState = lNew;
  if (lNew == mbcOutside)
    StartHideCountdown();
  else
    StopHideCountdown();
}

void TBreadcrumbController::StartShowCountdown() {
  AddLog(QStringLiteral("Start Show Countdown"));
  vCountdown = 0;
  vShowTick = true;
  vTimer->start();
}

void TBreadcrumbController::StopShowCountdown() {
  AddLog(QStringLiteral("Stop Show Countdown"));
  vCountdown = 0;
  vTimer->stop();
}

void TBreadcrumbController::StartHideCountdown() {
  AddLog(QStringLiteral("Start Hide Countdown"));
  vCountdown = 0;
  vShowTick = false;
  vTimer->start();
}

void TBreadcrumbController::StopHideCountdown() {
  AddLog(QStringLiteral("Stop Hide Countdown"));
  vCountdown = 0;
  vTimer->stop();
}

// At 100 ms a tick, the show step is due after 200 ms and the hide step after 400 ms. The timer is
// stopped before the step is queued, so one countdown queues it once.
void TBreadcrumbController::TimerTick() {
  ++vCountdown;
  if (vShowTick && vCountdown >= kShowTicks) {
    StopShowCountdown();
    // Events already queued (a leave of the button) come first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Null by now if the mouse has left the button or Clear has removed it; then nothing
          // opens.
          QToolButton* lButton = vButtonUnderMouse.data();
          vButtonUnderMouse = nullptr;
          if (lButton) ShowPopup(lButton);
        },
        Qt::QueuedConnection);
  } else if (!vShowTick && vCountdown >= kHideTicks) {
    StopHideCountdown();
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The mouse came back meanwhile: the pop-up stays.
          if (vMouseState == mbcOutside) HidePopup();
        },
        Qt::QueuedConnection);
  }
}

void TBreadcrumbController::ShowPopup(QToolButton* pButton) {
  TLMRTreeNodeItem* lNode = PathNode(pButton->objectName());
  if (!lNode) return;
  vPopupNode = lNode;
  HidePopup();
  // The bar's parent is the host, since a child of the bar would be clipped at the bar's lower
  // edge.
  QWidget* lHost = vBCPanel->parentWidget() ? vBCPanel->parentWidget() : vBCPanel;
  auto* lPopup = new QFrame(lHost);
  lPopup->hide();
  lPopup->setObjectName(QStringLiteral("BreadcrumbPopup"));
  lPopup->setFrameShape(QFrame::NoFrame);
  SetBackground(lPopup, kPopupColor);
  lPopup->installEventFilter(this);
  auto lDivider = [&](int pTop) {
    auto* lLine = new QFrame(lPopup);
    lLine->setObjectName(QStringLiteral("DIV") + QString::number(pTop));
    lLine->setGeometry(0, pTop, 1, 1);
    SetBackground(lLine, kDividerColor);
    return lLine;
  };
  // Dividers start 1 pixel wide, as the final width is known only after the last entry, and are
  // stretched then. Two children give dividers at 0, 20 and 40, entries at 1 and 21, and a height
  // of 41.
  std::vector<QFrame*> lDividers{lDivider(0)};
  int lTop = 1;
  int lWidth = 0;
  for (int i = 0; i < lNode->ItemCount(); ++i) {
    const TLMRTreeNodeItem* lChild = lNode->GetItem(i);
    const QString lCaption = lChild ? NodeCaption(lChild, vCurrentLanguage) : QString();
    if (lCaption.isEmpty()) continue;
    auto* lEntry = new QToolButton(lPopup);
    lEntry->setObjectName(lChild->Key().GetKeyStr());
    lEntry->setText(ButtonText(lCaption));
    lEntry->setFont(vBCPanel->font());
    lEntry->setAutoRaise(true);
    lEntry->setToolButtonStyle(vGlyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!vGlyph.isNull()) lEntry->setIcon(QIcon(vGlyph));
    SetBackground(lEntry, kPopupColor);
    const int lEntryWidth = ButtonWidth(lCaption);
    lEntry->setGeometry(0, lTop, lEntryWidth, kEntryHeight);
    lEntry->installEventFilter(this);
    connect(lEntry, &QToolButton::clicked, this, [this, lEntry] { PopupEntryClick(lEntry); });
    lWidth = std::max(lWidth, lEntryWidth);
    lTop += kEntryHeight;
    lDividers.push_back(lDivider(lTop));
    lTop += 1;
  }
  for (QFrame* lLine : lDividers) lLine->setGeometry(0, lLine->y(), lWidth, 1);
  // bottomLeft lies on the button's last pixel row, so the pop-up overlaps the button by one row
  // and the mouse can cross without a gap.
  const QPoint lAt = vBCPanel->mapTo(lHost, pButton->geometry().bottomLeft());
  lPopup->setGeometry(lAt.x(), lAt.y(), lWidth, lTop);
  vPopup = lPopup;
  lPopup->raise();
  lPopup->show();
}

void TBreadcrumbController::HidePopup() {
  if (!vPopup) return;
  AddLog(QStringLiteral("Hide Popup"));
  QFrame* lPopup = vPopup.data();
  // Cleared before hiding, so that leave events caused by the hiding no longer count as pop-up
  // events in eventFilter. vPopupNode is kept, as PopupEntryClick reads it after this call.
  vPopup = nullptr;
  lPopup->hide();
  lPopup->removeEventFilter(this);
  // The click of one of its entries may still be running.
  lPopup->deleteLater();
}

void TBreadcrumbController::PopupEntryClick(QToolButton* pEntry) {
  const QString lKey = pEntry->objectName();
  HidePopup();
  if (!vPopupNode) return;
  for (int i = 0; i < vPopupNode->ItemCount(); ++i) {
    TLMRTreeNodeItem* lChild = vPopupNode->GetItem(i);
    if (lChild && lChild->Key().GetKeyStr() == lKey) {
      // The handler may come back through SetCurrentNode, which resets vPopupNode, so the loop
      // must end right after it. The bar is not changed here; it follows when the new node is set.
      if (FOnChangeNodeSelection) FOnChangeNodeSelection(this, lChild);
      return;
    }
  }
}

void TBreadcrumbController::SetCaptionColor(QWidget* pWidget, const QColor& pColor) {
  QPalette lPalette = pWidget->palette();
  lPalette.setColor(QPalette::ButtonText, pColor);
  lPalette.setColor(QPalette::WindowText, pColor);
  pWidget->setPalette(lPalette);
}

void TBreadcrumbController::AddLog(const QString& pText) const {
  if (FOnAddLog) FOnAddLog(pText);
}
