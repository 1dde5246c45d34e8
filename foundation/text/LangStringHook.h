#pragma once
// The text lookup that windows and builders are given: the interface text of
// pKey in language pLangISO (empty: the current interface language), or
// pDefault when there is none.
#include <QString>
#include <functional>

using TLangStringHookFunc =
    std::function<QString(const QString& pKey, const QString& pLangISO, const QString& pDefault)>;

// The hook's text of pKey, or pDefault without a hook.
inline QString HookText(const TLangStringHookFunc& pHook, const QString& pKey, const QString& pDefault,
                        const QString& pLangISO = QString()) {
  return pHook ? pHook(pKey, pLangISO, pDefault) : pDefault;
}

// The same for a key and a UTF-8 default written in the code.
inline QString LookupText(const TLangStringHookFunc& pHook, const char* pKey, const char* pDefault) {
  return HookText(pHook, QString::fromLatin1(pKey), QString::fromUtf8(pDefault));
}
