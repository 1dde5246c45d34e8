/*
 * Links the data area logic of its base class to the widgets of one frame. ShowNodeItem keeps the
 * node in vNode and passes its key and content to LoadNodeData; ShowNode, the Load methods and the
 * world button work from vNode, so it must be set before they run. Grids, pictures and product
 * pages come from callbacks, each of which may be unset.
 */
#include "catalog/ui/DataAreaControllerLMR.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QWebEngineView>

#include "articles/IPCConfigurators.h"
#include "catalog/ui/FraIPCConfigurators.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/ui/WebBrowserWrapper.h"

TDataAreaControllerLMR::TDataAreaControllerLMR(TFraLMRDataArea* pFrame, const TURLData* pURLData,
                                               QString pDataLanguage)
    : vFrame(pFrame), vURLData(pURLData), vDataLanguage(std::move(pDataLanguage)) {
  vBrowserWrapper = std::make_unique<TWebBrowserWrapper>(vFrame->webLMData);
  vFrame->webLMData->setUrl(QUrl(QStringLiteral("about:blank")));
  connect(vFrame, &TFraLMRDataArea::TitleClicked, this, [this] { WorldButtonClick(); });
  connect(vFrame, &TFraLMRDataArea::NodeImageClicked, this, [this] { NodeImageClick(); });
  // activated is emitted only for a choice by the user, so the setCurrentIndex in
  // LoadProductInformation does not lead to PageSelected.
  connect(vFrame->cxCoTabSelectionHTM, &QComboBox::activated, this, [this](int i) { PageSelected(i); });
  connect(vFrame->apcData, &QTabWidget::tabBarClicked, this, [this](int i) {
    if (i != FrameActiveTab()) SetCurrentTab(i);
  });
  vFrame->FraIPCConfigurators->SetOnStartConfigurator(
      [this](const QString& pId, bool pOnline) { return DoStartConfigurator(pId, pOnline); });
}

TDataAreaControllerLMR::~TDataAreaControllerLMR() = default;

bool TDataAreaControllerLMR::Init() {
  TDataAreaController::Init();
  vCurrentImageBig = false;
  vFrame->webLMData->setUrl(QUrl(QStringLiteral("about:blank")));
  vNode = TNode{};
  vCurrentNodeImagePath.clear();
  return true;
}

bool TDataAreaControllerLMR::ShowNodeItem(const TNode& pNode) {
  // With an empty current key the comparison is skipped, so even a node whose own key is empty
  // goes on to LoadNodeData.
  if (FillMode() || (!CurrentNodeKey().isEmpty() && pNode.Key == CurrentNodeKey())) return false;
  vNode = pNode;
  return LoadNodeData(pNode.Key, NodeContent(pNode.Data.get(), vDataLanguage,
                                             pNode.Configurators && pNode.Configurators->Count() > 0));
}

bool TDataAreaControllerLMR::ShowNode() {
  vCurrentNodeImagePath.clear();
  vFrame->LaTitle->setText(vNode.Title);
  vFrame->webLMData->setUrl(QUrl(QStringLiteral("about:blank")));
  return TDataAreaController::ShowNode();
}

int TDataAreaControllerLMR::FrameActiveTab() const { return vFrame->apcData->currentIndex(); }

void TDataAreaControllerLMR::FrameSetActiveTab(int pTab) {
  // A hidden tab stays selectable; showing it again is the tab rules' job.
  const QSignalBlocker lBlock(vFrame->apcData);
  vFrame->apcData->setCurrentIndex(pTab);
}

void TDataAreaControllerLMR::FrameSetTabVisible(int pTab, bool pVisible) {
  vFrame->apcData->setTabVisible(pTab, pVisible);
}

void TDataAreaControllerLMR::FrameSetTabsEnabled(bool pEnabled) { vFrame->apcData->setEnabled(pEnabled); }

void TDataAreaControllerLMR::SaveGridSettings() {
  const int lTab = FrameActiveTab();
  // These are the two tabs that are filled through OnLoadGrid; the others have no grid settings to
  // save here.
  if (OnSaveGridSettings && (lTab == cTabOrderData || lTab == cTabAccessories)) OnSaveGridSettings(lTab);
}

void TDataAreaControllerLMR::LoadOrderData() {
  if (OnLoadGrid) OnLoadGrid(cTabOrderData, vNode);
}

void TDataAreaControllerLMR::LoadAccessoryData() {
  if (OnLoadGrid) OnLoadGrid(cTabAccessories, vNode);
}

void TDataAreaControllerLMR::LoadProductInformation() {
  // Node picture.
  const QString lImage = OnNodeImageFile ? OnNodeImageFile(vNode) : QString();
  QPixmap lPicture;
  if (!lImage.isEmpty() && !lPicture.load(lImage))
    TLogInfo::AddLog(QStringLiteral("Node picture %1 could not be read").arg(lImage));
  if (!lPicture.isNull()) {
    // Scaled to the panel's width less 20 pixels, with the height in proportion: in a panel 220
    // wide, a 400 x 300 picture becomes 200 x 150.
    vFrame->imgNode->setPixmap(
        lPicture.scaledToWidth(vFrame->paNodeImage->width() - 20, Qt::SmoothTransformation));
    vFrame->paNodeImage->show();
    vCurrentNodeImagePath = lImage;
  } else {
    vFrame->imgNode->clear();
    vFrame->paNodeImage->hide();
    vCurrentNodeImagePath.clear();
  }
  // The page and its selector.
  const QString lFile =
      OnCreateProductInformationFile ? OnCreateProductInformationFile(vNode, false) : QString();
  TLogInfo::AddLog(QStringLiteral("LMData Create: ") + lFile);
  QComboBox* lSelector = vFrame->cxCoTabSelectionHTM;
  lSelector->clear();
  // Without a page file the selector, already emptied, is hidden and the browser is left as it is;
  // the picture set above stays.
  if (lFile.isEmpty() || !QFileInfo::exists(lFile)) {
    lSelector->setEnabled(false);
    lSelector->setVisible(false);
    return;
  }
  TLogInfo::AddLog(QStringLiteral("LMData Created: OK"));
  vBrowserWrapper->NavigateToFile(lFile);
  if (const tLMRNodeDataItem* lData = vNode.Data.get()) {
    for (int i = 0; i < lData->PageCount(); ++i) {
      const tLMRNodeDataPageItem* lPage = lData->GetPageByIndex(i);
      const tLMRNodeDataPageDefinitionItem* lDef = lPage ? lPage->Definition() : nullptr;
      if (!lDef || lDef->IsNodeImage()) continue;
      // Content type 0 is listed without asking for data; other types need data in vDataLanguage.
      if (lDef->ContentType() != 0 && !lPage->PageHasData(vDataLanguage, ndtDataUnspecified)) continue;
      // The definition's ID travels as item data, from which PageSelected takes its anchor.
      lSelector->addItem(lDef->GetName(vDataLanguage).remove(QLatin1Char('&')), lDef->ID());
    }
  }
  if (lSelector->count() > 0) lSelector->setCurrentIndex(0);
  // A single page shows the selector but locks it, two or more unlock it, and none hides it.
  lSelector->setEnabled(lSelector->count() > 1);
  lSelector->setVisible(lSelector->count() >= 1);
}

void TDataAreaControllerLMR::LoadConfigurators() {
  vFrame->FraIPCConfigurators->LoadConfigurators(vNode.Configurators, vDataLanguage);
  bool lOnline = false;
  bool lOffline = false;
  // Without the callback both flags stay false, which makes the last argument of SetOnlineOffline
  // true.
  if (OnOnlineOffline) OnOnlineOffline(lOnline, lOffline);
  vFrame->FraIPCConfigurators->SetOnlineOffline(lOnline, lOffline, !lOffline);
}

bool TDataAreaControllerLMR::WorldButtonClick() {
  const QString lKey = WorldButtonURLKey(vNode.TreeType);
  // A tree type without a URL key, or missing URL data, ends the click silently; a key that yields
  // no URL is logged.
  if (lKey.isEmpty() || !vURLData) return false;
  const TURLController lURLs(vURLData,
                             [this](const QString& pText, TSWVarEncodeType) { return Parse(pText); });
  const QString lURL = lURLs.GetURL(lKey);
  if (lURL.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("World button: no URL for %1").arg(lKey));
    return false;
  }
  return lURLs.ShowURLExternal(vFrame, lURL);
}

void TDataAreaControllerLMR::NodeImageClick() {
  const int w = vFrame->paNodeImage->width();
  // Doubling and then halving restores the exact width, also an odd one: 201, 402, 201. The flag
  // tells which step is next, and the frame's copy must stay equal to it.
  vFrame->paNodeImage->setFixedWidth(vCurrentImageBig ? w / 2 : w * 2);
  vCurrentImageBig = !vCurrentImageBig;
  vFrame->vCurrentImageBig = vCurrentImageBig;
}

void TDataAreaControllerLMR::PageSelected(int pIndex) {
  if (FillMode() || pIndex < 0) return;
  // The new address is made from the one now loaded and the ID stored with the item, so the page
  // file has to be loaded before a choice can work.
  const QString lAnchor = vFrame->cxCoTabSelectionHTM->itemData(pIndex).toString();
  vFrame->webLMData->setUrl(QUrl(AnchorURL(vFrame->webLMData->url().toString(), lAnchor)));
}
