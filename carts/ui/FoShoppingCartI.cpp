/*
 * Builds the cart window: a menu bar on top, a four-step order workflow strip under it and a
 * status bar whose two notes open help pages. Init stores the controllers and callbacks, sets up
 * the data area and then shows the cart; later changes come in through UpdateDisplay, which
 * reloads the parts asked for and renews menu states and title. Clicks on Back, Next or a step
 * label all end in SetWorkflowStep, which changes the order's step and refreshes everything. The
 * strip and its step logic apply to orders alone, and vInputEnabled blocks step clicks and menu
 * actions while an operation runs.
 */
#include "carts/ui/FoShoppingCartI.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoShowProgressNM.h"
#include "carts/ui/TreeListViewController.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/MenuController.h"

namespace {

const QColor kMarked(0x99, 0x00, 0x00);  // colour 153

// Gives null both for no cart and for a cart that is not an order, so callers need one test only.
// The type check is what makes the unchecked static_cast valid.
TSCOrder* AsOrder(TSCTemplate* pData) {
  return pData && pData->OrderType() == kSCTypeOrder ? static_cast<TSCOrder*>(pData) : nullptr;
}

// Changes a copy of the label's own palette, so its other colour roles stay as they were.
void SetLabelColour(QLabel* pLabel, const QColor& pColour) {
  QPalette lPalette = pLabel->palette();
  lPalette.setColor(QPalette::WindowText, pColour);
  pLabel->setPalette(lPalette);
}

}  // namespace

// ---- TSCWorkflowStrip ---------------------------------------------------------------

TSCWorkflowStrip::TSCWorkflowStrip(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("paWorkflow"));
  setFixedSize(kWidth, kHeight);
}

// Only schedules a repaint; paintEvent draws the arrows afterwards from vStep.
void TSCWorkflowStrip::SetStep(int pStep) {
  vStep = pStep;
  update();
}

// Four arrows: the steps done grey, the current one edged in dark red, the
// rest light.
QPixmap TSCWorkflowStrip::Picture(int pStep) {
  QPixmap lPixmap(kWidth, kHeight);
  lPixmap.fill(Qt::transparent);
  QPainter lPainter(&lPixmap);
  lPainter.setRenderHint(QPainter::Antialiasing);
  const int lSegment = kWidth / 4;
  // Half the height serves as the tip's depth and as its vertical middle, so the slanted edges run
  // at about 45 degrees.
  const int lTip = kHeight / 2;
  for (int i = 0; i < 4; ++i) {
    const int lLeft = i * lSegment;
    QPainterPath lPath;
    lPath.moveTo(lLeft, 0);
    lPath.lineTo(lLeft + lSegment - lTip, 0);
    lPath.lineTo(lLeft + lSegment - 1, lTip);
    lPath.lineTo(lLeft + lSegment - lTip, kHeight);
    lPath.lineTo(lLeft, kHeight);
    // Every arrow but the first is notched on the left, parallel to the tip before it. With a
    // segment of 100 and a tip of 15, the first arrow's tip lies at x 99 and the second one's
    // notch at 114, which leaves a slanted gap of even width.
    if (i > 0) lPath.lineTo(lLeft + lTip - 1, lTip);
    lPath.closeSubpath();
    // The current step light with a dark red edge, so its dark red label reads.
    const QColor lFill = i + 1 == pStep  ? QColor(0xf6, 0xdc, 0xdc)
                         : i + 1 < pStep ? QColor(0xb4, 0xb4, 0xb4)
                                         : QColor(0xe6, 0xe6, 0xe6);
    // With pStep 3, arrows 1 and 2 are grey, 3 is marked and 4 is light; with pStep 0 no arrow is
    // marked and all four are light.
    lPainter.fillPath(lPath, lFill);
    if (i + 1 == pStep) lPainter.strokePath(lPath, QPen(kMarked, 2));
  }
  return lPixmap;
}

void TSCWorkflowStrip::paintEvent(QPaintEvent*) {
  QPainter lPainter(this);
  lPainter.drawPixmap(0, 0, Picture(vStep));
}

// ---- TFoShoppingCartI ---------------------------------------------------------------

TFoShoppingCartI::TFoShoppingCartI(QWidget* pParent) : QMainWindow(pParent, Qt::Window) {
  setObjectName(QStringLiteral("FoShoppingCart"));
  setMinimumSize(770, 520);
  auto* lCentral = new QWidget(this);
  auto* lMain = new QVBoxLayout(lCentral);
  lMain->setContentsMargins(0, 0, 0, 0);
  lMain->setSpacing(0);

  paMenuArea = new QWidget(lCentral);
  paMenuArea->setObjectName(QStringLiteral("paMenuArea"));
  // Lets this plain widget take the keyboard focus, which SetWorkflowStep moves here before it
  // changes the step.
  paMenuArea->setFocusPolicy(Qt::StrongFocus);
  auto* lMenuLayout = new QHBoxLayout(paMenuArea);
  lMenuLayout->setContentsMargins(0, 0, 0, 0);
  advTBMnuMain = new QToolBar(paMenuArea);
  advTBMnuMain->setObjectName(QStringLiteral("advTBMnuMain"));
  advTBMnuMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
  lMenuLayout->addWidget(advTBMnuMain);
  lMain->addWidget(paMenuArea);

  paOrderWorkflow = new QWidget(lCentral);
  paOrderWorkflow->setObjectName(QStringLiteral("paOrderWorkflow"));
  paOrderWorkflow->setFixedHeight(40);
  auto* lFlow = new QHBoxLayout(paOrderWorkflow);
  lFlow->setContentsMargins(6, 2, 6, 2);
  paWorkflow = new TSCWorkflowStrip(paOrderWorkflow);
  // The labels lie over the picture, one per arrow.
  auto* lLabels = new QHBoxLayout(paWorkflow);
  // No margins, no spacing and equal stretch give each label a quarter of the strip, matching the
  // arrow widths used in Picture.
  lLabels->setContentsMargins(0, 0, 0, 0);
  lLabels->setSpacing(0);
  // Start texts only; ApplyWorkflowView replaces them once an order is displayed.
  const char* const kCaptions[] = {"1 Zusammenstellen", "2 Bestellung prüfen", "3 Versenden",
                                   "4 Bestellabschluß"};
  for (int i = 0; i < 4; ++i) {
    QLabel* lLabel = new QLabel(QString::fromUtf8(kCaptions[i]), paWorkflow);
    lLabel->setObjectName(QStringLiteral("LaWorkflow%1").arg(i + 1));
    lLabel->setAlignment(Qt::AlignCenter);
    lLabel->setProperty("tag", i + 1);
    lLabel->setAttribute(Qt::WA_Hover);
    // A QLabel has no clicked signal, so the window watches its mouse events in eventFilter. Index
    // i in LaWorkflow stands for step i + 1.
    lLabel->installEventFilter(this);
    lLabels->addWidget(lLabel, 1);
    LaWorkflow[size_t(i)] = lLabel;
  }
  btWorkflowBack = new QPushButton(QStringLiteral("Zurück"), paOrderWorkflow);
  btWorkflowBack->setObjectName(QStringLiteral("btWorkflowBack"));
  btWorkflowNext = new QPushButton(QStringLiteral("Weiter"), paOrderWorkflow);
  btWorkflowNext->setObjectName(QStringLiteral("btWorkflowNext"));
  lFlow->addWidget(paWorkflow);
  lFlow->addStretch();
  lFlow->addWidget(btWorkflowBack);
  lFlow->addWidget(btWorkflowNext);
  lMain->addWidget(paOrderWorkflow);
  setCentralWidget(lCentral);

  for (int i = 0; i < 4; ++i) {
    auto* lPanel = new QLabel(statusBar());
    lPanel->setObjectName(QStringLiteral("advSBMainPanel%1").arg(i));
    lPanel->setFrameShape(QFrame::StyledPanel);
    advSBMain[size_t(i)] = lPanel;
    // Panel 0 takes the spare width; the others stay as wide as their content needs.
    statusBar()->addWidget(lPanel, i == 0 ? 1 : 0);
  }
  advSBMain[1]->setText(QStringLiteral("*=unverbindliche Preisempfehlung"));
  advSBMain[2]->setText(QStringLiteral("**=Regellieferzeit"));
  for (QLabel* lPanel : {advSBMain[1], advSBMain[2]}) {
    lPanel->setCursor(Qt::PointingHandCursor);
    lPanel->installEventFilter(this);
  }

  connect(btWorkflowBack, &QPushButton::clicked, this, &TFoShoppingCartI::WorkflowBack);
  connect(btWorkflowNext, &QPushButton::clicked, this, &TFoShoppingCartI::WorkflowNext);
  vFoProgress = new TFoShowProgressNM(this);
}

TFoShoppingCartI::~TFoShoppingCartI() {
  // The progress window is a child of this one and is deleted by the base class destructor, which
  // runs later, so the pointer is still usable here.
  if (vFoProgress->isVisible()) vFoProgress->Close();
}

// Until Init has set the controller, an empty hook is passed on together with the default text.
QString TFoShoppingCartI::LString(const char* pKey, const char* pDefault) const {
  return LookupText(vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc(), pKey,
                    pDefault);
}

// The members are set before InitDataArea runs, so the data area can already use them. If it
// fails, false is returned and neither texts nor cart data are applied, though the members keep
// their new values.
bool TFoShoppingCartI::Init(TLMRBaseDataController* pBasedataController, tTreeListViewController* pTLC,
                            TLMRMenuController* pMenuController, TGetSCData pOnGetSCData,
                            std::function<void()> pOnSCClose, std::function<bool()> pOnOrderSend,
                            bool pProjectRebatesAllowed) {
  vBasedataController = pBasedataController;
  vTLC = pTLC;
  vMenuController = pMenuController;
  FOnGetSCData = std::move(pOnGetSCData);
  FOnSCClose = std::move(pOnSCClose);
  FOnOrderSend = std::move(pOnOrderSend);
  vSettings = pProjectRebatesAllowed ? TSCCartSettings(csAllowProjectRebates) : TSCCartSettings(0);
  const bool lResult = InitDataArea();
  if (lResult) {
    SetLangStrings();
    SCDataChange();
  }
  return lResult;
}

void TFoShoppingCartI::DeInit() { DeInitDataArea(); }

void TFoShoppingCartI::FillData() {
  UpdateDisplay(true, true, true, true);
  if (vTLC) vTLC->ApplyTreeColWidth();
}

// Each flag selects one part to reload, while menu states and title are renewed on every call.
// Whether the workflow strip is visible is not decided here but in SCDataChange, which has to run
// when another cart is shown.
void TFoShoppingCartI::UpdateDisplay(bool pUpdateOrderMode, bool pReloadHeader, bool pReloadArticleList,
                                     bool pReloadSummary) {
  TLogInfo::AddLog(QStringLiteral("Shoppingcart Start UpdateDisplay"));
  QElapsedTimer lTimer;
  lTimer.start();
  if (pUpdateOrderMode && AsOrder(SCData())) ApplyWorkflowView();
  if (pReloadArticleList && vTLC && vTLC->DataController()) vTLC->DataController()->ReloadPositionTree();
  if (pReloadSummary) FillPositionAggregation();
  if (pReloadHeader) {
    FillHeaderData();
    FillInfoData();
  }
  SetMenue();
  TLogInfo::AddLog(QStringLiteral("Shoppingcart Ende UpdateDisplay: %1 msec").arg(lTimer.elapsed()));
}

// Takes step, captions, bold flags and button visibility from one SCWorkflowView result, so they
// always fit together. Resetting every label's colour also removes a highlight left by the mouse.
void TFoShoppingCartI::ApplyWorkflowView() {
  TSCOrder* lOrder = AsOrder(SCData());
  if (!lOrder) return;
  const TSCWorkflowView lView = SCWorkflowView(
      *lOrder, vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
  paWorkflow->SetStep(lView.Step);
  for (int i = 0; i < 4; ++i) {
    QLabel* lLabel = LaWorkflow[size_t(i)];
    lLabel->setText(lView.Labels[size_t(i)]);
    QFont lFont = lLabel->font();
    lFont.setBold(lView.Bold[size_t(i)]);
    lLabel->setFont(lFont);
    SetLabelColour(lLabel, i + 1 == lView.Step ? kMarked : QColor(Qt::black));
    lLabel->raise();
  }
  btWorkflowBack->setVisible(lView.BackVisible);
  btWorkflowNext->setVisible(lView.NextVisible);
  paWorkflow->update();
}

void TFoShoppingCartI::SetLangStrings() {
  btWorkflowBack->setText(LString("IDSCBUTTON_WFBack", "Zurück"));
  btWorkflowNext->setText(LString("IDSCBUTTON_WFNEXT", "Weiter"));
  advSBMain[1]->setText(LString("IDCAT_MAINFORM_UVPText", "*=unverbindliche Preisempfehlung"));
  advSBMain[2]->setText(LString("IDCAT_MAINFORM_DeliverytimeText", "**=Regellieferzeit"));
}

// Without a menu controller only the window title is renewed. The position commands share one
// state and are switched together.
void TFoShoppingCartI::SetMenue() {
  if (vMenuController) {
    const TSCMenuStates lStates = SCMenuStates(SCData(), vArchivePathActive);
    for (const char* lKey : kSCPositionCommandKeys)
      vMenuController->SetMenueEnabled(QString::fromLatin1(lKey), lStates.PositionCommands);
    vMenuController->SetMenueEnabled(QStringLiteral("MNUSHOPPINGCART_QUICKORDER"), lStates.Quickorder);
    vMenuController->SetMenueVisible(QStringLiteral("MNUSCM_CartToArchive"), lStates.ArchiveVisible);
  }
  SetTitle();
}

void TFoShoppingCartI::SetTitle() {
  setWindowTitle(SCWindowTitle(
      SCData(), vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc()));
}

void TFoShoppingCartI::SCDataChange() {
  DataAreaDataChange();
  paOrderWorkflow->setVisible(AsOrder(SCData()) != nullptr);
}

// Moving the focus first makes an input field that is being edited lose it before the step
// changes. The display is refreshed even when the step is refused, so it shows the order's actual
// step; the result tells whether the change was allowed.
bool TFoShoppingCartI::SetWorkflowStep(int pStep) {
  if (!AsOrder(SCData())) return false;
  paMenuArea->setFocus();
  const bool lAllowed = SCSetWorkflowStep(SCData(), pStep, FOnOrderSend);
  UpdateDisplay(true, true, true, true);
  return lAllowed;
}

void TFoShoppingCartI::WorkflowBack() {
  TSCOrder* lOrder = AsOrder(SCData());
  if (!lOrder || !vInputEnabled) return;
  // A step of 0 means there is nothing to go back to, and the click has no effect.
  if (const int lStep = SCWorkflowBackStep(lOrder->OrderMode().Value())) SetWorkflowStep(lStep);
}

void TFoShoppingCartI::WorkflowNext() {
  TSCOrder* lOrder = AsOrder(SCData());
  if (!lOrder || !vInputEnabled) return;
  if (const int lStep = SCWorkflowNextStep(lOrder->OrderMode().Value())) SetWorkflowStep(lStep);
}

// Unlike Back and Next, a label can jump over several steps, so the order is asked first whether
// the step is allowed.
void TFoShoppingCartI::WorkflowLabelClicked(int pStep) {
  TSCOrder* lOrder = AsOrder(SCData());
  if (lOrder && vInputEnabled && lOrder->OrderMode().IsModeAllowed(pStep)) SetWorkflowStep(pStep);
}

// With the order at step 2, entering label 3 turns it dark red if that step is allowed, and
// leaving it turns it black again. Leaving label 2 changes nothing, because the current step keeps
// its colour. The range check guards the array index.
void TFoShoppingCartI::HighlightLabel(int pStep, bool pOn) {
  TSCOrder* lOrder = AsOrder(SCData());
  if (!lOrder || pStep < 1 || pStep > 4) return;
  QLabel* lLabel = LaWorkflow[size_t(pStep - 1)];
  if (pOn && lOrder->OrderMode().IsModeAllowed(pStep))
    SetLabelColour(lLabel, kMarked);
  else if (!pOn && lOrder->OrderMode().Value() != pStep)
    SetLabelColour(lLabel, Qt::black);
}

// This and the following selection methods answer null, 0 or false as long as no list controller
// is set.
TSCPosition* TFoShoppingCartI::GetSelectedPosition(int pIndex) const {
  return vTLC ? vTLC->GetSelectedPositionData(pIndex) : nullptr;
}

int TFoShoppingCartI::SelectedPositionCount() const { return vTLC ? vTLC->SelectionCount() : 0; }

TSCPosition* TFoShoppingCartI::FocusedPositionData() const {
  return vTLC ? vTLC->FocusedPositionData() : nullptr;
}

bool TFoShoppingCartI::SetFocusTo(qint32 pPosNumber) { return vTLC && vTLC->SetFocusTo(pPosNumber); }

bool TFoShoppingCartI::SetFocusTo(TSCPosition* pPosition) { return vTLC && vTLC->SetFocusTo(pPosition); }

// False means that the action was blocked by a running operation. True only says it was passed on,
// and is returned even if no OnMenuAction handler is set.
bool TFoShoppingCartI::RunMenuAction(const QString& pActionKey) {
  if (!vInputEnabled || !isEnabled()) {
    TLogInfo::AddLog(QStringLiteral("Shoppingcart: %1 not run, an operation is running").arg(pActionKey));
    return false;
  }
  if (OnMenuAction) OnMenuAction(pActionKey);
  return true;
}

// Disabling the window stops mouse and keyboard input only; the separate flag also stops calls
// made from code, such as RunMenuAction or WorkflowNext.
void TFoShoppingCartI::SetInputEnabled(bool pValue) {
  vInputEnabled = pValue;
  setEnabled(pValue);
}

void TFoShoppingCartI::closeEvent(QCloseEvent* pEvent) {
  FocusDataArea();
  // The window is hidden, not freed: the viewer that owns it goes first.
  pEvent->ignore();
  hide();
  // Called last, after the window is hidden; nothing of the window is used after it. As the event
  // was ignored, close() reports false to its caller even though the window has disappeared.
  if (FOnSCClose) FOnSCClose();
}

// Reacts to the watched labels without consuming their events: each one is still handed to the
// base class.
bool TFoShoppingCartI::eventFilter(QObject* pWatched, QEvent* pEvent) {
  for (int i = 0; i < 4; ++i) {
    if (pWatched != LaWorkflow[size_t(i)]) continue;
    if (pEvent->type() == QEvent::MouseButtonRelease) WorkflowLabelClicked(i + 1);
    if (pEvent->type() == QEvent::Enter) HighlightLabel(i + 1, true);
    if (pEvent->type() == QEvent::Leave) HighlightLabel(i + 1, false);
  }
  if (pEvent->type() == QEvent::MouseButtonRelease) {
    if (pWatched == advSBMain[1]) tHelpController::ShowHelp(kSCHelpUVP);
    if (pWatched == advSBMain[2]) tHelpController::ShowHelp(kSCHelpDeliveryTime);
  }
  return QMainWindow::eventFilter(pWatched, pEvent);
}
