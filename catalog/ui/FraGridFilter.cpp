/*
 * Holds the callbacks and the fill-mode counter that the grid filter frames share. A change of the
 * filter ends in SetFilter, which passes it to the owner's event unless a rebuild is under way.
 * Until Init has stored the callbacks, the current tree and node read as null.
 */
#include "catalog/ui/FraGridFilter.h"

#include "foundation/ui/FormTools.h"

TfraGridFilter::TfraGridFilter(QWidget* pParent) : QFrame(pParent), vFormatSettings(FormatSettings()) {
  SetWhiteBackground(this);
  resize(652, 32);
}

TfraGridFilter::~TfraGridFilter() = default;

bool TfraGridFilter::Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
                          TOnGetCurrentTreeType pOnGetCurrentTreeType,
                          TOnGetCurrentNodeData pOnGetCurrentNodeData, TNotifyEvent pOnSetFilter,
                          TLangStringHookFunc pOnGetLString) {
  vDBBackend = pDBBackend;
  vSettingsController = pSettingsController;
  FOnGetCurrentTreeType = std::move(pOnGetCurrentTreeType);
  FOnGetCurrentNodeData = std::move(pOnGetCurrentNodeData);
  FOnSetFilter = std::move(pOnSetFilter);
  FOnGetLString = std::move(pOnGetLString);
  vFormatSettings = FormatSettings();
  vFillMode = false;
  vUpdateModeCount = 0;
  return true;
}

void TfraGridFilter::DeInit() {
  // Dropped before Clear, because a derived Clear may itself end in SetFilter.
  FOnSetFilter = nullptr;
  Clear();
}

void TfraGridFilter::BeginUpdate() {
  if (vUpdateModeCount == 0) EnterFillMode();
  ++vUpdateModeCount;
}

void TfraGridFilter::EndUpdate() {
  if (vUpdateModeCount <= 0) return;
  // Only the outermost end leaves fill mode: two begins need two ends, and a surplus end is
  // ignored above. LeaveFillMode is entered with the flag still set.
  if (--vUpdateModeCount == 0) LeaveFillMode();
}

void TfraGridFilter::EnterFillMode() { vFillMode = true; }

void TfraGridFilter::LeaveFillMode() { vFillMode = false; }

void TfraGridFilter::SetCurrentDataLanguage(const QString& pValue) {
  vCurrentDataLanguage = pValue;
  // In fill mode the language is only stored. Nothing here fills the choices later, so whoever
  // holds the update has to call FillFilter.
  if (!vFillMode) FillFilter();
}

void TfraGridFilter::ResetFilter() {
  Clear();
  SetFilter();
}

void TfraGridFilter::SetFilter() {
  if (FOnSetFilter && !vFillMode) FOnSetFilter(this);
}

TLMRTreeType* TfraGridFilter::CurrentTree() const {
  return FOnGetCurrentTreeType ? FOnGetCurrentTreeType() : nullptr;
}

tLMRNodeDataPageItem* TfraGridFilter::CurrentNode() const {
  return FOnGetCurrentNodeData ? FOnGetCurrentNodeData() : nullptr;
}

QString TfraGridFilter::GetLangText(const QString& pKey, const QString& pDefault,
                                    const QString& pLangISO) const {
  return HookText(FOnGetLString, pKey, pDefault, pLangISO);
}
