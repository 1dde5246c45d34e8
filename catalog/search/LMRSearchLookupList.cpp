/*
 * Loading replays the stored values through the same add step as a new search, so both share its
 * rules.
 */
#include "catalog/search/LMRSearchLookupList.h"

namespace {

QString KeyOf(int pNumber) {
  return TLMRSearchLookupList::kSettingsKey.arg(pNumber, 2, 10, QLatin1Char('0'));
}

}  // namespace

void TLMRSearchLookupList::AddTextToSearchLookuplist(const QString& pText) {
  if (pText.isEmpty()) return;
  vItems.prepend(pText);
  // Backwards, so a removal shifts only entries already checked; index 0, the text just prepended,
  // is spared.
  for (int i = int(vItems.size()) - 1; i > 0; --i)
    if (vItems[i].compare(pText, Qt::CaseInsensitive) == 0) vItems.removeAt(i);
  while (vItems.size() > kMaxItems) vItems.removeLast();
  vText = pText;
}

void TLMRSearchLookupList::LoadSettings(const TGetSettingsHookFunc& pGet) {
  if (pGet)
    // The oldest first, so that "01" ends on top.
    for (int n = kMaxItems; n >= 1; --n) AddTextToSearchLookuplist(pGet(KeyOf(n), QString()));
  vText.clear();
}

bool TLMRSearchLookupList::SaveSettings(const TSetSettingsHookFunc& pSet) const {
  if (!pSet) return false;
  bool lOK = true;
  // The call stands before && so that one failed write does not skip the later ones.
  for (int i = 0; i < vItems.size(); ++i) lOK = pSet(KeyOf(i + 1), vItems[i], shcUserdata) && lOK;
  return lOK;
}
