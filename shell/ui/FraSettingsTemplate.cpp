/*
 * Moves a page's values between its controls and a store: SetSettings saves to the old store
 * before StartWith loads the new one, and DeInit saves the last.
 */
#include "shell/ui/FraSettingsTemplate.h"

#include "foundation/root/LMRBaseDataController.h"

TfraSettingsTemplate::TfraSettingsTemplate(QWidget* pParent) : QWidget(pParent) {}

bool TfraSettingsTemplate::Init(TLMRSettingsController* pData, TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  SetLangstrings();
  const bool lResult = InitCheck();
  if (lResult) SetSettings(pData);
  return lResult;
}

void TfraSettingsTemplate::SetSettings(TLMRSettingsController* pData) {
  // Setting the same store again neither saves nor reloads, so unsaved entries stay in the
  // controls.
  if (pData == vSettings) return;
  if (vSettings) SaveSettings();
  StartWith(pData);
}

void TfraSettingsTemplate::StartWith(TLMRSettingsController* pData) {
  vSettings = pData;
  if (vSettings) LoadSettings();
}

bool TfraSettingsTemplate::DeInit() { return !vSettings || SaveSettings(); }

QString TfraSettingsTemplate::GetLString(const char* pKey, const char* pDefault) const {
  // The given hook wins; LookupText also serves the case without hook and controller.
  if (FOnGetLString || !vBasedataController) return LookupText(FOnGetLString, pKey, pDefault);
  return vBasedataController->LString(QString::fromLatin1(pKey), QString(), QString::fromUtf8(pDefault));
}

QString ShownText(const QString& pText) {
  QString lText = pText;
  return lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
