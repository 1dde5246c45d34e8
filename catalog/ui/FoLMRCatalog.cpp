/*
 * Builds the catalogue window and handles its own layout: hiding the header, collapsing the tree
 * panel, and starting a search from the button or Enter. The constructor creates the widgets; Init
 * then supplies the text and settings hooks and fills the tool bar. vTreeOpen and vTreeWidth hold
 * the state of the tree panel, and TreePanelChanged brings the widgets in line with them. Commands
 * that need catalogue knowledge leave through callbacks or the search button's menu.
 */
#include "catalog/ui/FoLMRCatalog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRTree.h"
#include "foundation/log/LogInfo.h"
#include "foundation/ui/MenuController.h"

TFoLMRCatalog::TFoLMRCatalog(QWidget* pParent) : QMainWindow(pParent) {
  setMinimumSize(900, 400);
  resize(1090, 663);
  auto* lCentral = new QWidget(this);
  auto* lMain = new QVBoxLayout(lCentral);
  lMain->setContentsMargins(0, 0, 0, 0);
  lMain->setSpacing(0);

  paTitleArea = new QFrame(lCentral);
  paTitleArea->setFixedHeight(145);
  LaCatalogTitle2 = new QLabel(paTitleArea);
  LaCatalogTitle = new QLabel(paTitleArea);
  LaCatalogTitle3 = new QLabel(paTitleArea);
  QFont lBig = LaCatalogTitle->font();
  lBig.setPointSizeF(lBig.pointSizeF() * 2);
  lBig.setBold(true);
  LaCatalogTitle->setFont(lBig);
  auto* lTitle = new QVBoxLayout(paTitleArea);
  lTitle->addWidget(LaCatalogTitle2);
  lTitle->addWidget(LaCatalogTitle);
  lTitle->addWidget(LaCatalogTitle3);
  lTitle->addStretch();
  lMain->addWidget(paTitleArea);

  auto* lMenuArea = new QFrame(lCentral);
  auto* lMenuLayout = new QHBoxLayout(lMenuArea);
  lMenuLayout->setContentsMargins(0, 0, 0, 0);
  advTBMnuMain = new QToolBar(lMenuArea);
  cxCoSearch = new QComboBox(lMenuArea);
  // Has to come first: a combo box has no line edit until it is editable, and the filter below is
  // installed on that edit.
  cxCoSearch->setEditable(true);
  cxCoSearch->setMinimumWidth(160);
  cxCoSearch->setMaximumWidth(209);
  // The box keeps the focus and hands keys to its line edit directly, past
  // that edit's filters: Enter is caught on both.
  cxCoSearch->installEventFilter(this);
  cxCoSearch->lineEdit()->installEventFilter(this);
  btSearch = new QToolButton(lMenuArea);
  btSearch->setPopupMode(QToolButton::MenuButtonPopup);
  btHideHeader = new QToolButton(lMenuArea);
  btHideHeader->setArrowType(Qt::UpArrow);
  btShowHeader = new QToolButton(lMenuArea);
  btShowHeader->setArrowType(Qt::DownArrow);
  // Just one of the two arrow buttons is visible at a time; the window starts with the header
  // shown.
  btShowHeader->hide();
  lMenuLayout->addWidget(advTBMnuMain, 1);
  lMenuLayout->addWidget(cxCoSearch);
  lMenuLayout->addWidget(btSearch);
  lMenuLayout->addWidget(btHideHeader);
  lMenuLayout->addWidget(btShowHeader);
  lMain->addWidget(lMenuArea);
  connect(btSearch, &QToolButton::clicked, this, [this] { SearchClick(); });
  connect(btHideHeader, &QToolButton::clicked, this, [this] { HideHeaderArea(); });
  connect(btShowHeader, &QToolButton::clicked, this, [this] { ShowHeaderArea(); });

  auto* lWorkspace = new QWidget(lCentral);
  auto* lWork = new QHBoxLayout(lWorkspace);
  lWork->setContentsMargins(0, 0, 0, 0);
  apCatalogTree = new QFrame(lWorkspace);
  apCatalogTree->setFrameShape(QFrame::StyledPanel);
  laTreeCaption = new QLabel(apCatalogTree);
  laTreeCaption->setTextFormat(Qt::PlainText);
  laTreeCaption->setWordWrap(true);
  btTreeMinimise = new QToolButton(apCatalogTree);
  btTreeMinimise->setArrowType(Qt::LeftArrow);
  fraLMRTree = new TfraLMRTree(apCatalogTree);
  auto* lTree = new QVBoxLayout(apCatalogTree);
  lTree->setContentsMargins(2, 2, 2, 2);
  auto* lCaption = new QHBoxLayout;
  lCaption->addWidget(laTreeCaption, 1);
  lCaption->addWidget(btTreeMinimise, 0, Qt::AlignTop);
  lTree->addLayout(lCaption);
  lTree->addWidget(fraLMRTree, 1);
  // Passes the opposite of the current state, so one button both collapses and opens the panel.
  connect(btTreeMinimise, &QToolButton::clicked, this, [this] { SetTreeAreaState(vTreeOpen ? 0 : 1); });
  lWork->addWidget(apCatalogTree);

  auto* lRight = new QWidget(lWorkspace);
  auto* lRightLayout = new QVBoxLayout(lRight);
  lRightLayout->setContentsMargins(0, 0, 0, 0);
  auto* lCrumbRow = new QHBoxLayout;
  paBreadcrumbNavigation = new QFrame(lRight);
  paBreadcrumbNavigation->setFixedHeight(30);
  imgBreadcrumbIcon = new QLabel(paBreadcrumbNavigation);
  imgBreadcrumbIcon->setFixedSize(11, 11);
  imgBreadcrumbIcon->hide();
  btShowShoppingCart = new QToolButton(lRight);
  btShowShoppingCart->setPopupMode(QToolButton::InstantPopup);
  lCrumbRow->addWidget(paBreadcrumbNavigation, 1);
  lCrumbRow->addWidget(btShowShoppingCart);
  lRightLayout->addLayout(lCrumbRow);
  FraLMRDataArea = new TFraLMRDataArea(lRight);
  lRightLayout->addWidget(FraLMRDataArea, 1);
  lWork->addWidget(lRight, 1);
  lMain->addWidget(lWorkspace, 1);
  setCentralWidget(lCentral);

  for (int i = 0; i < 5; ++i) {
    advSBPanels[i] = new QLabel(statusBar());
    // Panel 1 has the stretch and takes the spare width; the others stay as wide as their text.
    statusBar()->addWidget(advSBPanels[i], i == 1 ? 1 : 0);
  }
  // The width goes in before the panel is updated, which applies it and sets arrow and caption to
  // match.
  SetTreeAreaWidth(vTreeWidth);
  TreePanelChanged();
}

QString TFoLMRCatalog::Text(const char* pKey, const QString& pDefault) const {
  return HookText(FLangStringHook, QString::fromLatin1(pKey), pDefault);
}

bool TFoLMRCatalog::Init(TLMRMenuController* pMenus, TLangStringHookFunc pLangStringHook,
                         TSetSettingsHookFunc pWriteSetting) {
  // Both hooks are stored before anything else, since the data area and SetLangStrings below need
  // the text hook.
  FLangStringHook = std::move(pLangStringHook);
  FWriteSetting = std::move(pWriteSetting);
  if (!FraLMRDataArea->Init(FLangStringHook)) return false;
  SetLangStrings();
  // Repeated after the constructor because a collapsed panel takes its caption from
  // OnGetTreeTypeText, which could not be set at that time.
  TreePanelChanged();
  if (!pMenus || !pMenus->FillToolbar(QStringLiteral("CATALOG_MAIN"), advTBMnuMain)) {
    TLogInfo::AddLog(QStringLiteral("Catalogue window: the menu CATALOG_MAIN could not be built"));
    return false;
  }
  return true;
}

// Takes only the third title line from the caller; the other two come from the language texts. The
// placeholder is dropped: "Produktkatalog TQ 55 %s" becomes "Produktkatalog TQ 55 ", and the
// window caption gets the same text.
void TFoLMRCatalog::SetCatalogTitle(const QString& pReleaseTitle) {
  LaCatalogTitle->setText(
      Text("IDCAT_Title", QStringLiteral("Produktkatalog TQ 55 %s")).replace("%s", QString()));
  LaCatalogTitle2->setText(Text("IDCAT_Title2", QStringLiteral("Korvane Industrietechnik")));
  LaCatalogTitle3->setText(pReleaseTitle);
  setWindowTitle(LaCatalogTitle->text());
}

void TFoLMRCatalog::SetLangStrings() {
  // The release title is read back from its own label, so a change of language keeps it.
  SetCatalogTitle(LaCatalogTitle3->text());
  btShowShoppingCart->setText(Text("IDCAT_MAINFORM_ShoppingcartButton", QStringLiteral(" Warenkorb")));
  btSearch->setText(Text("IDCAT_MAINFORM_SearchButton", QStringLiteral("Suche")));
  advSBPanels[2]->setText(Text("IDCAT_MAINFORM_UVPText", QStringLiteral("*=unverbindliche Preisempfehlung")));
  advSBPanels[3]->setText(Text("IDCAT_MAINFORM_DeliverytimeText", QStringLiteral("**=Regellieferzeit")));
}

void TFoLMRCatalog::ShowHeaderArea() {
  paTitleArea->show();
  btShowHeader->hide();
  btHideHeader->show();
  // Written on every call, whether from the button or from code; without a hook the choice is
  // simply not stored.
  if (FWriteSetting) FWriteSetting(QStringLiteral("Catalog/HideHeader"), QStringLiteral("0"), shcUserdata);
}

void TFoLMRCatalog::HideHeaderArea() {
  paTitleArea->hide();
  btHideHeader->hide();
  btShowHeader->show();
  // "1" means hidden, the counterpart of the "0" in ShowHeaderArea.
  if (FWriteSetting) FWriteSetting(QStringLiteral("Catalog/HideHeader"), QStringLiteral("1"), shcUserdata);
}

int TFoLMRCatalog::TreeAreaWidth() const { return vTreeWidth; }

// Limits the width to 16 to 400: 500 becomes 400 and 5 becomes 16. While the panel is collapsed
// the value is only remembered, and it is applied on the next opening.
void TFoLMRCatalog::SetTreeAreaWidth(int pValue) {
  vTreeWidth = qBound(cTreeMinWidth, pValue, cTreeMaxWidth);
  if (vTreeOpen) apCatalogTree->setFixedWidth(vTreeWidth);
}

// Changes the state only; the stored width survives collapsing, so a panel of 309 opens at 309
// again.
void TFoLMRCatalog::SetTreeAreaState(int pValue) {
  vTreeOpen = pValue != 0;
  TreePanelChanged();
}

void TFoLMRCatalog::TreeAreaResized(int pWidth) {
  // Dragged to 16 or less, the panel collapses; at 17 it stays open with that width. After a drag
  // to 10 the stored width is 16, which TreePanelChanged turns into 400 on the next opening.
  if (pWidth <= cTreeMinWidth) {
    vTreeWidth = cTreeMinWidth;  // so opening it again gives the full width
    SetTreeAreaState(0);
    return;
  }
  SetTreeAreaWidth(pWidth);
}

// Brings width, tree, caption and arrow in line with vTreeOpen. It has to run after each change of
// that flag.
void TFoLMRCatalog::TreePanelChanged() {
  apCatalogTree->raise();
  if (vTreeOpen) {
    // Opened from the minimum: the full width.
    if (vTreeWidth <= cTreeMinWidth) vTreeWidth = cTreeMaxWidth;
    apCatalogTree->setFixedWidth(vTreeWidth);
    // The caption is used only while collapsed; the open panel shows the tree itself.
    laTreeCaption->clear();
    fraLMRTree->show();
    btTreeMinimise->setArrowType(Qt::LeftArrow);
  } else {
    // Leaves room for the button and a small margin: a button 22 wide gives a panel of 30.
    apCatalogTree->setFixedWidth(btTreeMinimise->sizeHint().width() + 8);
    fraLMRTree->hide();
    // Plain text: an "&" of the name shows as it is.
    laTreeCaption->setText(OnGetTreeTypeText ? OnGetTreeTypeText() : QString());
    btTreeMinimise->setArrowType(Qt::RightArrow);
  }
}

// The first entry of the button's menu is the default search. Without a menu, or with an empty
// one, the click does nothing.
void TFoLMRCatalog::SearchClick() {
  QMenu* lMenu = btSearch->menu();
  if (lMenu && !lMenu->actions().isEmpty()) lMenu->actions().first()->trigger();
}

bool TFoLMRCatalog::eventFilter(QObject* pObject, QEvent* pEvent) {
  if ((pObject == cxCoSearch || pObject == cxCoSearch->lineEdit()) && pEvent->type() == QEvent::KeyPress) {
    const auto* lKey = static_cast<QKeyEvent*>(pEvent);
    // Return is the main key, Enter the one on the number pad.
    if (lKey->key() == Qt::Key_Return || lKey->key() == Qt::Key_Enter) {
      // Goes through the button's click, so Enter and mouse take the same path to SearchClick.
      btSearch->click();
      // Consumed here, so that the combo box does not also treat Enter as the end of an entry and
      // add the text to its list.
      return true;
    }
  }
  return QMainWindow::eventFilter(pObject, pEvent);
}

void TFoLMRCatalog::closeEvent(QCloseEvent* pEvent) {
  // Called before the base class handles the event, while the window is still open.
  if (OnCloseForm) OnCloseForm();
  QMainWindow::closeEvent(pEvent);
}
