#pragma once
// The seven metals for which articles carry a metal surcharge, with the key
// text that catalogue data and notation files use and the quantity in
// grams that a day price refers to.
#include <QString>

enum TMetalType { rmtNone, rmtAG, rmtAL, rmtCU, rmtPB, rmtAU, rmtDY, rmtND };

constexpr int kMetalTypeCount = 7;

// "AG", "AL", "CU", "PB", "AU", "DY", "ND"; empty for rmtNone.
QString GetMetalString(TMetalType pMetalType);
// By exact text; rmtNone for any other text.
TMetalType GetMetalType(const QString& pMetalString);
// 0 for rmtNone.
qint32 GetPriceBaseInGrams(TMetalType pMetalType);
