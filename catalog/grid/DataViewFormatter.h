#pragma once
// Turns a raw field value (as text) into the text shown to the user, chosen
// by the format mask of a view definition's value: delivery classes, units,
// prices, weights, rebates, RoHS dates and take-back categories get their
// texts; any other mask is a pattern whose "%s" takes the value. Numbers
// and dates follow the format settings taken when the formatter is made.
#include <QString>
#include <memory>

#include "foundation/text/LangStringHook.h"
#include "foundation/values/ValueConversion.h"

class tQtyUnit;
class tDeliveryClass;

enum tPartNoDataViewDestination { desNone, desDisplay, desExport };

class TDataViewFormatter {
 public:
  // The format settings of the user's locale; texts are their keys.
  TDataViewFormatter();
  explicit TDataViewFormatter(TLangStringHookFunc pOnGetLString,
                              const TFormatSettings& pFormatSettings = FormatSettings());
  ~TDataViewFormatter();
  TDataViewFormatter(const TDataViewFormatter&) = delete;
  TDataViewFormatter& operator=(const TDataViewFormatter&) = delete;

  // pFormatMask compared in upper case: DELIVERYCLASS, QTYUNIT, PRICE,
  // WEIGHT, REBATE, ROHS, RPPROD; an empty mask or NONE leaves the value;
  // any other mask has its first "%s" replaced by the value, every other
  // "%" left as it is.
  QString Format(const QString& pData, const QString& pFormatMask) const;

  tPartNoDataViewDestination CurrentDestination() const { return vCurrentDestination; }
  void SetCurrentDestination(tPartNoDataViewDestination pValue) { vCurrentDestination = pValue; }

 private:
  QString LString(const QString& pKey, const QString& pDefault) const;
  QString Number(double pValue, int pDecimals) const;
  QString FormatWeight(const QString& pData) const;
  QString FormatRoHS(const QString& pData) const;
  QString FormatTakeBack(const QString& pData) const;

  TFormatSettings vFormatSettings;
  std::unique_ptr<tQtyUnit> vQtyUnit;
  std::unique_ptr<tDeliveryClass> vDeliveryClass;
  tPartNoDataViewDestination vCurrentDestination = desDisplay;
  TLangStringHookFunc FOnGetLString;
};
