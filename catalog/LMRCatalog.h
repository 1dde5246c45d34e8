#pragma once
// The controller of one catalogue window: runs its commands, keeps the menu
// states and puts articles and quick orders into carts. The form and the
// targets beyond the catalogue are reached through LMRCatalogTargets.h.
#include <QString>
#include <QStringList>
#include <functional>

#include "catalog/LMRCatalogTargets.h"
#include "foundation/settings/SettingsHookFunc.h"

class TURLController;

// Menus the window refreshes by key.
class ILMRMenuStates {
 public:
  virtual ~ILMRMenuStates() = default;
  virtual void SetMenueEnabled(const QString& pKey, bool pValue) = 0;
  virtual void SetMenueVisible(const QString& pKey, bool pValue) = 0;
};

struct TLMRCatalogTargets {
  ILMRCatalogWindow* Window = nullptr;
  ILMRCatalogNavigation* Navigation = nullptr;
  ILMRCatalogSearch* Search = nullptr;
  ILMRCatalogCarts* Carts = nullptr;
  ILMRCatalogQuickorder* Quickorder = nullptr;
  ILMRCatalogCustomers* Customers = nullptr;
  ILMRCatalogDetails* Details = nullptr;
  ILMRCatalogDialogs* Dialogs = nullptr;
  ILMRMenuStates* Menus = nullptr;
};

class TLMRCatalogFormHandle {
 public:
  using TTextLookup = std::function<QString(const QString& pKey, const QString& pDefault)>;
  using TNotify = std::function<void()>;

  TLMRCatalogFormHandle(const TLMRCatalogTargets& pTargets, const TURLController* pURLController,
                        TGetSettingsHookFunc pReadSetting, TSetSettingsHookFunc pWriteSetting);
  virtual ~TLMRCatalogFormHandle() = default;

  virtual void DoMenuAction(const QString& pAction);
  bool DoParamMenuAction(int pAction, const QStringList& pParams);
  virtual void SetMenues();
  virtual bool PutQuickorderIntoShoppingCart();
  virtual bool PutArticleIntoShoppingCart(const QString& pPartNo, bool pSilent, int pQuantity);
  // The defaults of a new cart of pOrderType (1 order, 2 offer, 3 template).
  virtual bool SetDefaultShoppingCartData(int pOrderType, TLMRCartDefaults& pData);
  // The info files of "Info/Text1", "Info/Text2", ... below pDataFolder.
  void ShowExternalInfoFile(bool pIgnoreDSA);

  // The targets; the composed window sets those of the subsystems above it.
  TLMRCatalogTargets& Targets() { return vTargets; }
  bool Initializing() const { return vInitializing; }
  void SetInitializing(bool pValue) { vInitializing = pValue; }
  void SetDataFolder(const QString& pFolder) { vDataFolder = pFolder; }
  // The folder of the running program (for Crossfold).
  void SetProgramFolder(const QString& pFolder) { vProgramFolder = pFolder; }
  void SetTextLookup(TTextLookup pLookup) { FText = std::move(pLookup); }
  void SetInternetHook(std::function<bool()> pHook) { FHasInternet = std::move(pHook); }
  void SetUserName(const QString& pName) { vUserName = pName; }
  void SetOnCheckForOnlineUpdates(TNotify p) { FOnCheckForOnlineUpdates = std::move(p); }
  void SetOnShowVersionHistory(TNotify p) { FOnShowVersionHistory = std::move(p); }
  void SetOnConditionsChange(TNotify p) { FOnConditionsChange = std::move(p); }

 private:
  QString Text(const char* pKey, const QString& pDefault) const;
  bool HasInternet() const { return FHasInternet && FHasInternet(); }
  void OpenURLKey(const QString& pKey);
  bool GotoMasternode(const QStringList& pParams);
  bool GotoNode(const QStringList& pParams);

  TLMRCatalogTargets vTargets;
  const TURLController* vURLController;
  TGetSettingsHookFunc FReadSetting;
  TSetSettingsHookFunc FWriteSetting;
  TTextLookup FText;
  std::function<bool()> FHasInternet;
  TNotify FOnCheckForOnlineUpdates;
  TNotify FOnShowVersionHistory;
  TNotify FOnConditionsChange;
  bool vInitializing = false;
  QString vDataFolder;
  QString vProgramFolder;
  QString vUserName;
};
