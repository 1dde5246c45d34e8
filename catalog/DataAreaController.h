#pragma once
// The data area of a catalogue window: which of its four tabs a node shows
// and which tab is loaded. The frame with the controls is reached through
// the few operations below, so the rules run without a display.
#include <QString>
#include <array>
#include <functional>

#include "foundation/text/SWVarsController.h"

// What a node offers to the data area.
struct TDataAreaNodeContent {
  bool HasNodeData = false;
  bool HasOrderData = false;      // order data in the current data language
  bool HasAccessoryData = false;  // accessories in that language
  bool HasConfigurators = false;  // IPC configurators for the node's key
  bool HasHTMLData = false;       // product page data
};

class tLMRNodeDataItem;

class TDataAreaController {
 public:
  enum { cTabOrderData = 0, cTabAccessories = 1, cTabProductInformation = 2, cTabConfigurators = 3 };
  using TTabVisibility = std::array<bool, 4>;
  using TStartConfiguratorEvent = std::function<bool(const QString& pId, bool pOnline)>;
  using TSetMenueEvent = std::function<void()>;

  virtual ~TDataAreaController() = default;

  // Which tabs a node shows: without node data only the product page; the
  // product page also whenever neither order data nor configurators show.
  static TTabVisibility TabVisibility(const TDataAreaNodeContent& pContent);
  // What the node data (none: no node data) offer in pLanguage.
  static TDataAreaNodeContent NodeContent(const tLMRNodeDataItem* pData, const QString& pLanguage,
                                          bool pHasConfigurators);
  // The URL key of the world button for a tree type; empty for types without one.
  static QString WorldButtonURLKey(int pTreeType);
  // The page shown, moved to the anchor of a page of the node.
  static QString AnchorURL(const QString& pCurrentURL, const QString& pAnchor);

  // Shows a node; nothing while a load runs or when pNodeKey is shown
  // already (False). The result is that of ShowNode.
  bool LoadNodeData(const QString& pNodeKey, const TDataAreaNodeContent& pContent);
  int GetCurrentTab() const { return FrameActiveTab(); }
  // Tabs 0 to 3 become active whether or not visible; a hidden one ends on
  // the product page once UpdateCurrentTab ran.
  void SetCurrentTab(int pTab);
  // Loads the active tab (the product page when the active one is hidden).
  void UpdateCurrentTab();
  bool TabExists(int pTab) const;
  bool DoStartConfigurator(const QString& pId, bool pOnline);
  virtual bool Init();

  const QString& CurrentNodeKey() const { return vCurrentNodeKey; }
  bool FillMode() const { return vFillMode; }
  void SetOnStartConfigurator(TStartConfiguratorEvent pEvent) { FOnStartConfigurator = std::move(pEvent); }
  void SetOnSetMenue(TSetMenueEvent pEvent) { FOnSetMenue = std::move(pEvent); }
  void SetOnParse(TLMRParserFunc pParse) { FOnParse = std::move(pParse); }
  QString Parse(const QString& pText) const;

 protected:
  // Prepares the tabs for the node; False only after an error.
  virtual bool ShowNode();
  // The frame's page control.
  virtual int FrameActiveTab() const = 0;
  virtual void FrameSetActiveTab(int pTab) = 0;
  virtual void FrameSetTabVisible(int pTab, bool pVisible) = 0;
  virtual void FrameSetTabsEnabled(bool pEnabled) = 0;
  // Called before the active tab changes.
  virtual void SaveGridSettings() {}
  virtual void LoadOrderData() = 0;
  virtual void LoadAccessoryData() = 0;
  virtual void LoadProductInformation() = 0;
  virtual void LoadConfigurators() = 0;

  const TDataAreaNodeContent& CurrentContent() const { return vContent; }

 private:
  bool vFillMode = false;
  QString vCurrentNodeKey;
  TDataAreaNodeContent vContent;
  TTabVisibility vVisible{false, false, true, false};
  TStartConfiguratorEvent FOnStartConfigurator;
  TSetMenueEvent FOnSetMenue;
  TLMRParserFunc FOnParse;
};
