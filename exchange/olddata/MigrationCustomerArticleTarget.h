#pragma once
// The customer article controller as the old customer database reader uses
// it: the values of one old price list row, and where the record is stored.
#include <QString>

#include "foundation/values/AtomarDataTypes.h"

// One customer article as the old price list holds it.
struct TMigrationCustomerArticle {
  QString PartNo;
  qint32 PriceQty = 1;
  TAtomarString PriceQtyUnit;
  TAtomarString ListCodes;
  TAtomarString PriceGroupRegional;
  TAtomarString SalesFAGR;
  TAtomarString ECCN;
  TAtomarString AL;
  // "LP2", scale 1 with scale quantity 1; no value is a price on request.
  TAtomarCurrency ListPrice;
  // Sales text "0001" in the current data language.
  TAtomarString ShortDesc;
};

class TMigrationCustomerArticleTarget {
 public:
  virtual ~TMigrationCustomerArticleTarget() = default;

  // An article of the catalogue or of the old article data.
  virtual bool IsCatalogArticle(const QString& pPartNo) = 0;
  virtual bool CustomerArticleExists(const QString& pPartNo) = 0;
  virtual bool DeleteCustomerArticle(const QString& pPartNo) = 0;
  // A record in the database currency and the current data language with
  // the price type list "LP2".
  virtual bool SaveCustomerArticle(const TMigrationCustomerArticle& pArticle) = 0;
};
