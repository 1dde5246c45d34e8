/*
 * Builds the title bar and the four tabs of a node's data and leaves their widgets public for the
 * owner to fill. All widgets are created once in the constructor; afterwards this code changes
 * only the tab captions. Clicks on the title, the link mark and the node's picture are caught by
 * an event filter and passed on as signals, so that the owner decides what they do.
 */
#include "catalog/ui/FraLMRDataArea.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "catalog/ui/FraGridFilterLMRDefault.h"
#include "catalog/ui/FraGridFilterLMRTecData.h"
#include "catalog/ui/FraIPCConfigurators.h"
#include "catalog/ui/FraLMRGrid.h"

TFraLMRDataArea::TFraLMRDataArea(QWidget* pParent) : QFrame(pParent) {
  paHeader = new QFrame(this);
  imgLink = new QLabel(paHeader);
  imgLink->setText(QStringLiteral("\u25CE"));  // a globe-like mark; the world button
  imgLink->setCursor(Qt::PointingHandCursor);
  LaTitle = new QLabel(paHeader);
  LaTitle->setCursor(Qt::PointingHandCursor);
  QFont lTitleFont = LaTitle->font();
  lTitleFont.setBold(true);
  // Relative to the inherited font, so the title grows with it: 10 points become 13.
  lTitleFont.setPointSizeF(lTitleFont.pointSizeF() * 1.3);
  LaTitle->setFont(lTitleFont);
  auto* lHeader = new QHBoxLayout(paHeader);
  lHeader->addWidget(imgLink);
  lHeader->addWidget(LaTitle, 1);
  // A QLabel has no clicked signal; eventFilter makes one from the mouse events of these labels.
  imgLink->installEventFilter(this);
  LaTitle->installEventFilter(this);

  apcData = new QTabWidget(this);
  atsOrderData = new QWidget;
  paProductSelectors = new QFrame(atsOrderData);
  fraGridFilterLMRTecData = new TfraGridFilterLMRTecData(paProductSelectors);
  (new QVBoxLayout(paProductSelectors))->addWidget(fraGridFilterLMRTecData);
  fraGridFilterLMRDefaultOD = new TfraGridFilterLMRDefault(atsOrderData);
  FraLMRGridOrderData = new TFraLMRGrid(atsOrderData);
  auto* lOD = new QVBoxLayout(atsOrderData);
  lOD->addWidget(paProductSelectors);
  lOD->addWidget(fraGridFilterLMRDefaultOD);
  // Only the grid has a stretch factor, so it takes the height the filters above it leave free and
  // grows when they are minimized or hidden.
  lOD->addWidget(FraLMRGridOrderData, 1);

  atsOrderDataAccessoires = new QWidget;
  fraGridFilterLMRDefaultODA = new TfraGridFilterLMRDefault(atsOrderDataAccessoires);
  FraLMRGridOrderDataAccessoires = new TFraLMRGrid(atsOrderDataAccessoires);
  auto* lODA = new QVBoxLayout(atsOrderDataAccessoires);
  lODA->addWidget(fraGridFilterLMRDefaultODA);
  lODA->addWidget(FraLMRGridOrderDataAccessoires, 1);

  atsProductInformation = new QWidget;
  paNodeImage = new QFrame(atsProductInformation);
  imgNode = new QLabel(paNodeImage);
  imgNode->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  imgNode->setScaledContents(false);
  imgNode->installEventFilter(this);
  (new QVBoxLayout(paNodeImage))->addWidget(imgNode);
  paNodeImage->setFixedWidth(200);
  paProductInfo = new QFrame(atsProductInformation);
  cxCoTabSelectionHTM = new QComboBox(paProductInfo);
  webLMData = new QWebEngineView(paProductInfo);
  auto* lInfo = new QVBoxLayout(paProductInfo);
  lInfo->addWidget(cxCoTabSelectionHTM);
  lInfo->addWidget(webLMData, 1);
  auto* lPI = new QHBoxLayout(atsProductInformation);
  lPI->addWidget(paNodeImage);
  lPI->addWidget(paProductInfo, 1);

  atsConfigurators = new QWidget;
  scrConfigurators = new QScrollArea(atsConfigurators);
  FraIPCConfigurators = new TFraIPCConfigurators;
  scrConfigurators->setWidget(FraIPCConfigurators);
  // The frame follows the width of the scroll area, which lets its word-wrapped description use
  // the full width.
  scrConfigurators->setWidgetResizable(true);
  (new QVBoxLayout(atsConfigurators))->addWidget(scrConfigurators);

  // The pages were created without a parent and are owned by the tab widget from here on. Their
  // order is fixed: SetLangStrings addresses the tabs by the numbers 0 to 3, so a page inserted or
  // moved here needs the same change there.
  apcData->addTab(atsOrderData, QString());
  apcData->addTab(atsOrderDataAccessoires, QString());
  apcData->addTab(atsProductInformation, QString());
  apcData->addTab(atsConfigurators, QString());

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(paHeader);
  l->addWidget(apcData, 1);
  SetLangStrings();
}

// The constructor has already set captions without a hook, so they are set again once the hook is
// known.
bool TFraLMRDataArea::Init(TLangStringHookFunc pLangStringHook) {
  FLangStringHook = std::move(pLangStringHook);
  SetLangStrings();
  vCurrentImageBig = false;
  return true;
}

void TFraLMRDataArea::SetLangStrings() {
  apcData->setTabText(0, HookText(FLangStringHook, QStringLiteral("IDCATALOG_DataArea_OrderData"),
                                  QStringLiteral("Bestelldaten")));
  apcData->setTabText(1, HookText(FLangStringHook, QStringLiteral("IDCATALOG_DataArea_OrderDataAccessoires"),
                                  QStringLiteral("Zubehör")));
  apcData->setTabText(2, HookText(FLangStringHook, QStringLiteral("IDCATALOG_DataArea_ProductInformation"),
                                  QStringLiteral("Produktinformation")));
  apcData->setTabText(3, HookText(FLangStringHook, QStringLiteral("IDCATALOG_DataArea_Configurators"),
                                  QStringLiteral("Konfiguratoren")));
}

// Only watches: the event always goes on to the base class, so the labels still get it. The
// release counts as the click, whichever mouse button it was.
bool TFraLMRDataArea::eventFilter(QObject* pObject, QEvent* pEvent) {
  if (pEvent->type() == QEvent::MouseButtonRelease) {
    // The link image acts as the title.
    if (pObject == LaTitle || pObject == imgLink) emit TitleClicked();
    if (pObject == imgNode) emit NodeImageClicked();
  }
  return QFrame::eventFilter(pObject, pEvent);
}
