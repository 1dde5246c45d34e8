#pragma once
// The text lookup that windows and builders are given: the interface text of
// pKey in language pLangISO (empty: the current interface language), or
// pDefault when there is none.
#include <QString>
#include <functional>

using TLangStringHookFunc =
    std::function<QString(const QString& pKey, const QString& pLangISO, const QString& pDefault)>;

// The text of a key in the current interface language through the hook, or
// the default (UTF-8) when there is no hook.
inline QString LookupText(const TLangStringHookFunc& pHook, const char* pKey, const char* pDefault) {
  const QString lDefault = QString::fromUtf8(pDefault);
  return pHook ? pHook(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}
