#pragma once
// The text lookup that windows and builders are given: the interface text of
// pKey in language pLangISO (empty: the current interface language), or
// pDefault when there is none.
#include <QString>
#include <functional>

using TLangStringHookFunc =
    std::function<QString(const QString& pKey, const QString& pLangISO, const QString& pDefault)>;
