#pragma once
// The window's menu registry as the catalogue controller refreshes it.
#include "catalog/LMRCatalog.h"
#include "foundation/ui/MenuController.h"

class TLMRMenuStates : public ILMRMenuStates {
 public:
  explicit TLMRMenuStates(TLMRMenuController* pMenus) : vMenus(pMenus) {}
  void SetMenueEnabled(const QString& pKey, bool pValue) override { vMenus->SetMenueEnabled(pKey, pValue); }
  void SetMenueVisible(const QString& pKey, bool pValue) override { vMenus->SetMenueVisible(pKey, pValue); }

 private:
  TLMRMenuController* vMenus;
};
