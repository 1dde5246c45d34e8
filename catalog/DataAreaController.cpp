/*
 * Decides which of the four tabs a node shows and loads the active one through the frame's virtual
 * operations. LoadNodeData stores key and content, lets ShowNode set the visibility and then has
 * UpdateCurrentTab load the tab; SetCurrentTab ends in the same place. vFillMode spans both phases
 * and keeps calls that come back from the frame from starting another load.
 */
#include "catalog/DataAreaController.h"

#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"

TDataAreaController::TTabVisibility TDataAreaController::TabVisibility(const TDataAreaNodeContent& pContent) {
  if (!pContent.HasNodeData) return {false, false, true, false};
  TTabVisibility v{pContent.HasOrderData, pContent.HasAccessoryData, false, pContent.HasConfigurators};
  // Needs the other entries first. Accessories do not count here: a node with nothing else shows
  // the accessories and the product page.
  v[cTabProductInformation] = pContent.HasHTMLData || (!v[cTabOrderData] && !v[cTabConfigurators]);
  return v;
}

TDataAreaNodeContent TDataAreaController::NodeContent(const tLMRNodeDataItem* pData, const QString& pLanguage,
                                                      bool pHasConfigurators) {
  TDataAreaNodeContent c;
  if (!pData) return c;
  c.HasNodeData = true;
  c.HasOrderData = pData->NodeHasData(pLanguage, ndtOrderData);
  c.HasAccessoryData = pData->NodeHasData(pLanguage, ndtOrderDataAccessoires);
  c.HasHTMLData = pData->NodeHasData(pLanguage, ndtHTM);
  c.HasConfigurators = pHasConfigurators;
  return c;
}

QString TDataAreaController::WorldButtonURLKey(int pTreeType) {
  switch (pTreeType) {
    case 0:
      return QStringLiteral("WORLDBUTTON");
    case 1:
      return QStringLiteral("WORLDBUTTONECLASS");
    case 3:
      return QStringLiteral("WORLDBUTTONETIM");
    default:
      return QString();
  }
}

QString TDataAreaController::AnchorURL(const QString& pCurrentURL, const QString& pAnchor) {
  // An anchor already present is cut off first: "p.htm#a" with the anchor "b" gives "p.htm#b".
  return pCurrentURL.section('#', 0, 0) + QLatin1Char('#') + pAnchor;
}

bool TDataAreaController::Init() {
  vFillMode = false;
  return true;
}

bool TDataAreaController::LoadNodeData(const QString& pNodeKey, const TDataAreaNodeContent& pContent) {
  // The test for an empty current key lets the first load pass even when pNodeKey is empty too.
  if (vFillMode || (!vCurrentNodeKey.isEmpty() && pNodeKey == vCurrentNodeKey)) return false;
  vFillMode = true;
  // Key and content are set before ShowNode, so an override of it already sees the new node.
  vCurrentNodeKey = pNodeKey;
  vContent = pContent;
  const bool lResult = ShowNode();
  if (!lResult) TLogInfo::AddLog(QStringLiteral("Data area: showing node %1 failed").arg(pNodeKey));
  // Must be cleared here, since UpdateCurrentTab returns at once while it is set.
  vFillMode = false;
  UpdateCurrentTab();
  return lResult;
}

bool TDataAreaController::ShowNode() {
  vVisible = TabVisibility(vContent);
  for (int i = 0; i < 4; ++i) FrameSetTabVisible(i, vVisible[size_t(i)]);
  return true;
}

bool TDataAreaController::TabExists(int pTab) const {
  return pTab >= 0 && pTab <= 3 && vVisible[size_t(pTab)];
}

void TDataAreaController::SetCurrentTab(int pTab) {
  if (pTab == FrameActiveTab()) return;
  if (pTab >= 0 && pTab <= 3) {
    // Runs while the old tab is still the active one.
    SaveGridSettings();
    FrameSetActiveTab(pTab);
  }
  UpdateCurrentTab();
}

void TDataAreaController::UpdateCurrentTab() {
  if (vFillMode) return;
  vFillMode = true;
  FrameSetTabsEnabled(false);
  if (!TabExists(FrameActiveTab())) FrameSetActiveTab(cTabProductInformation);
  // Without node data the product page is loaded, whatever tab the frame reports.
  const int lTab = vContent.HasNodeData ? FrameActiveTab() : int(cTabProductInformation);
  switch (lTab) {
    case cTabOrderData:
      LoadOrderData();
      break;
    case cTabAccessories:
      LoadAccessoryData();
      break;
    case cTabConfigurators:
      LoadConfigurators();
      break;
    default:
      LoadProductInformation();
      break;
  }
  FrameSetTabsEnabled(true);
  vFillMode = false;
  // Called with the flag cleared and the tabs enabled again, so the handler meets a finished state
  // and may itself change the tab.
  if (FOnSetMenue) FOnSetMenue();
}

bool TDataAreaController::DoStartConfigurator(const QString& pId, bool pOnline) {
  return FOnStartConfigurator ? FOnStartConfigurator(pId, pOnline) : false;
}

QString TDataAreaController::Parse(const QString& pText) const {
  // Without a parser the text passes through unchanged.
  if (!FOnParse) return pText;
  return FOnParse(pText, sweNone);
}
