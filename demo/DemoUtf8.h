#pragma once
// The demo's texts stand in its sources as UTF-8 literals.
#include <QString>

inline QString S(const char* pText) { return QString::fromUtf8(pText); }
