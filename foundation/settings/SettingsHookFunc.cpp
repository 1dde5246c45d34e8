/*
 * Wraps a settings store in two function objects. They hold only the plain pointer, so the store
 * must outlive them; with nullptr, reads give the default and saves give false.
 */
#include "foundation/settings/SettingsHookFunc.h"

#include "foundation/settings/SettingsController.h"

TGetSettingsHookFunc GetSettingsHookOf(TLMRSettingsController* pSettings) {
  return [pSettings](const QString& pKey, const QString& pDefault) {
    return pSettings ? pSettings->GetValue(pKey, pDefault) : pDefault;
  };
}

TSetSettingsHookFunc SaveSettingsHookOf(TLMRSettingsController* pSettings) {
  return [pSettings](const QString& pKey, const QString& pValue, TSettingsHookContent pToContent) {
    return pSettings && pSettings->SaveValue(pKey, pValue, pToContent);
  };
}
