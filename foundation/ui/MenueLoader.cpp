/*
 * Supplies the common parts of the menu builders: a destruction notice that is sent once, and
 * hooks that fall back to a plain result when none is set.
 */
#include "foundation/ui/MenueLoader.h"

void TLMRDestroyNotifier::RaiseOnDestroy(QObject* pSelf) {
  // Moved out first: the receiver may clear the notification while it runs.
  TMenuObjectNotify notify = std::move(FOnDestroy);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
  // notification from running twice.
  FOnDestroy = nullptr;
  if (notify) notify(pSelf);
}

TLMRMenuItem::TLMRMenuItem(QObject* AOwner) : QAction(AOwner) {}

TLMRMenuItem::~TLMRMenuItem() { RaiseOnDestroy(this); }

TLMRMenuEntry::TLMRMenuEntry(const QString& pKey, TLMRMenuActionProc pOnAction, QObject* pMenuObj)
    : vKey(pKey), FOnAction(std::move(pOnAction)), vMenuObj(pMenuObj) {}

QPixmap TLMRMenueLoader::LoadIcon(const QString& pIconName) const {
  return FOnIconLoaderHook ? FOnIconLoaderHook(pIconName) : QPixmap();
}

QString TLMRMenueLoader::TranslateText(const QString& pKey, const QString& pDefault) const {
  return FONLangISOHook ? FONLangISOHook(pKey, QString(), pDefault) : pKey;
}

void TLMRMenueLoader::RaiseAddToMenuEntryList(std::unique_ptr<TLMRMenuEntry> pEntry) {
  if (FOnAddToMenuEntryList) FOnAddToMenuEntryList(std::move(pEntry));
}
