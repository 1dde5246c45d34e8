#pragma once
// The text lookup that windows and builders are given: the interface text of
// pKey in language pLangISO (empty: the current interface language), or
// pDefault when there is none.
#include <QString>
#include <functional>

using TLangStringHookFunc =
    std::function<QString(const QString& pKey, const QString& pLangISO, const QString& pDefault)>;

// The text of pKey in the current interface language, or pDefault (UTF-8)
// without a lookup: how windows fill their captions.
inline QString LookupLString(const TLangStringHookFunc& pLookup, const char* pKey, const char* pDefault) {
  const QString lDefault = QString::fromUtf8(pDefault);
  return pLookup ? pLookup(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}
