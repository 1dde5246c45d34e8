/*
 * Keeps the entries of the built menus and routes clicks to their actions. The loader builds the
 * menu objects and calls back with each new entry, which vEntries then owns while vKeyIndex holds
 * a raw pointer to it, sorted by key. A click arrives through the handler from ClickHandler and is
 * resolved by menu object, whereas enabling and hiding go by key. When a menu object is destroyed,
 * its notification removes the entry from both lists, so the two must change together.
 */
#include "foundation/ui/MenuController.h"

#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <algorithm>

namespace {

bool lessNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Used for an omitted action. It leaves the done flag false, so MenuClick still goes on to
// FOnMenuAction.
const TLMRMenuActionProc& noAction() {
  static const TLMRMenuActionProc none = [](QObject*, const QString&, bool&) {};
  return none;
}

}  // namespace

TLMRMenuController::TLMRMenuController(TLMRMenueData* pData, QObject* pParent)
    : QObject(pParent), vLoader(std::make_unique<TLMRMenueLoaderTMS>()) {
  vLoader->SetMenueData(pData);
  // The loader copies the removal callback into menu objects that may outlive this controller, so
  // the callbacks hold a QPointer, which turns null, instead of a bare this.
  QPointer<TLMRMenuController> self(this);
  vLoader->SetONLangISOHook([self](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    if (!self || !self->FONLangISOHook) return pDefault;
    return self->FONLangISOHook(pKey, pLangISO, pDefault);
  });
  vLoader->SetOnAddToMenuEntryList([self](std::unique_ptr<TLMRMenuEntry> pEntry) {
    if (self) self->AddMenueEntry(std::move(pEntry));
  });
  vLoader->SetOnRemoveFromMenuEntryList([self](QObject* pObj) {
    if (self) self->RemoveMenuObject(pObj);
  });
}

TLMRMenuController::~TLMRMenuController() {
  // Entries detach from their menu objects, which outlive the controller.
  vKeyIndex.clear();
  vEntries.clear();
}

TMenuEvent TLMRMenuController::ClickHandler() {
  QPointer<TLMRMenuController> self(this);
  return [self](QObject* pSender) {
    if (self) self->MenuClick(pSender);
  };
}

QMenu* TLMRMenuController::CreatePopup(const QString& pMenuName, QWidget* pMnuOwner,
                                       const TLMRMenuActionProc& pOptionalMenuAction) {
  return vLoader->CreatePopup(pMenuName, pMnuOwner, ClickHandler(),
                              pOptionalMenuAction ? pOptionalMenuAction : noAction());
}

bool TLMRMenuController::FillToolbar(const QString& pMenuName, QToolBar* pToolbar,
                                     const TLMRMenuActionProc& pOptionalMenuAction) {
  return vLoader->CreateToolbarContent(pMenuName, pToolbar, ClickHandler(),
                                       pOptionalMenuAction ? pOptionalMenuAction : noAction());
}

// The raw pointer in the index stays valid when vEntries grows, because only the unique_ptrs move.
// lower_bound puts a new key before equal ones: after "Open" and then "OPEN", index 0 is the
// "OPEN" entry. Menu separators arrive with an empty key and are registered too.
bool TLMRMenuController::AddMenueEntry(std::unique_ptr<TLMRMenuEntry> pData) {
  if (!pData) return false;
  TLMRMenuEntry* entry = pData.get();
  const auto pos = std::lower_bound(vKeyIndex.begin(), vKeyIndex.end(), entry->Key(),
                                    [](const auto& e, const QString& k) { return lessNoCase(e.first, k); });
  vKeyIndex.insert(pos, {entry->Key(), entry});
  vEntries.push_back(std::move(pData));
  return true;
}

// With the index "copy", "OPEN", "Open", "save", the key "open" gives {1, 2}. An unknown key gives
// its insertion position and 0, so callers check the count before they use the position.
std::pair<size_t, int> TLMRMenuController::FindKey(const QString& pKey) const {
  // Found and counted by one comparison without regard to case: a key written
  // in another case in a definition must still be reached by SetMenueEnabled.
  const auto pos = std::lower_bound(vKeyIndex.begin(), vKeyIndex.end(), pKey,
                                    [](const auto& e, const QString& k) { return lessNoCase(e.first, k); });
  int count = 0;
  for (auto it = pos; it != vKeyIndex.end() && it->first.compare(pKey, Qt::CaseInsensitive) == 0; ++it)
    ++count;
  return {size_t(pos - vKeyIndex.begin()), count};
}

int TLMRMenuController::GetLMRMenuEntryKeyCount(const QString& pKey) const { return FindKey(pKey).second; }

TLMRMenuEntry* TLMRMenuController::GetLMRMenuEntryFromFromKey(const QString& pKey, int pIndex) const {
  const auto [first, count] = FindKey(pKey);
  if (pIndex < 0 || pIndex >= count) return nullptr;
  return vKeyIndex[first + size_t(pIndex)].second;
}

TLMRMenuEntry* TLMRMenuController::GetLMRMenuEntryFromMenuObject(const QObject* pData) const {
  // An entry whose menu object is gone also returns null from MenuObj, so a null search would
  // match it.
  if (!pData) return nullptr;
  for (const auto& e : vEntries)
    if (e->MenuObj() == pData) return e.get();
  return nullptr;
}

void TLMRMenuController::SetMenueEnabled(const QString& pKey, bool pData) {
  const auto [first, count] = FindKey(pKey);
  for (int i = 0; i < count; ++i) vKeyIndex[first + size_t(i)].second->SetEnabled(pData);
}

void TLMRMenuController::SetMenueVisible(const QString& pKey, bool pData) {
  const auto [first, count] = FindKey(pKey);
  for (int i = 0; i < count; ++i) vKeyIndex[first + size_t(i)].second->SetVisible(pData);
}

// Reads only the newest entry of the key, although SetMenueEnabled writes to all of them; an
// unknown key counts as disabled.
bool TLMRMenuController::GetMenueEnabled(const QString& pKey) const {
  const TLMRMenuEntry* e = GetLMRMenuEntryFromFromKey(pKey, 0);
  return e && e->Enabled();
}

bool TLMRMenuController::GetMenueVisible(const QString& pKey) const {
  const TLMRMenuEntry* e = GetLMRMenuEntryFromFromKey(pKey, 0);
  return e && e->Visible();
}

void TLMRMenuController::MenuClick(QObject* Sender) {
  // Only menu items carry actions; a tool-bar button's actions are in its drop-down menu.
  if (!qobject_cast<TLMRMenuItem*>(Sender)) return;
  TLMRMenuEntry* entry = GetLMRMenuEntryFromMenuObject(Sender);
  if (!entry) return;
  // Copies: an action may close the window and free the menu and its entry.
  bool done = false;
  const QString key = entry->Key();
  const TLMRMenuActionProc action = entry->OnAction();
  const TLMRMenuActionProc fallback = FOnMenuAction;
  if (action) action(Sender, key, done);
  if (!done && fallback) fallback(Sender, key, done);
}

// Runs inside the menu object's destructor, before Qt clears the entry's QPointer, so the
// comparison still finds it. The index is cleaned first, because the last erase frees the entry it
// points to.
void TLMRMenuController::RemoveMenuObject(QObject* pMenuObj) {
  const auto it = std::find_if(vEntries.begin(), vEntries.end(),
                               [pMenuObj](const auto& e) { return e->MenuObj() == pMenuObj; });
  if (it == vEntries.end()) return;
  TLMRMenuEntry* entry = it->get();
  vKeyIndex.erase(std::remove_if(vKeyIndex.begin(), vKeyIndex.end(),
                                 [entry](const auto& e) { return e.second == entry; }),
                  vKeyIndex.end());
  vEntries.erase(it);
}
