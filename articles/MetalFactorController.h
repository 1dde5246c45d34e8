#pragma once
// The day price (notation) of one metal. The metal surcharge controller and
// its percent tables will join this module; the day prices are kept, saved
// and downloaded elsewhere.
#include <QString>

#include "articles/MetalFactorConstants.h"
#include "foundation/values/ValueConversion.h"

struct TMetalNotation {
  TMetalType MetalType = rmtNone;
  QString MetalString;
  // The quantity in grams that Price refers to.
  qint32 PriceBaseInGrams = 0;
  Currency Price;
  // Entered by hand, not downloaded.
  bool ManualSet = true;
  // Date of the price; 2000-01-01 until one is known.
  TDateTime TimeStamp = DateToDateTime(QDate(2000, 1, 1));

  // The state above, with type and key.
  static TMetalNotation Create(TMetalType pMetalType, const QString& pMetalString);
};
