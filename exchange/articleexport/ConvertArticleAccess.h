#pragma once
// The article an export job is working on: loaded by its number, priced
// for a customer, asked for its values, and dropped from the loader's cache
// when done, so that one article at a time is in memory. The catalogue's
// form works through the part-number controller (ConvertArticleAccessLMR.h).
#include <QString>

class TConvertArticleAccess {
 public:
  virtual ~TConvertArticleAccess() = default;

  // The loader's export mode: nothing kept beyond the article in work.
  virtual void SetExportMode(bool pOn) = 0;
  // Loads the article without prices; false when there is none.
  virtual bool Load(const QString& pPartNo) = 0;
  // The prices of the customer or customer price group ("CP").
  virtual bool CalculatePrices(const QString& pCustomerNumber, const QString& pCustomerPriceGroup) = 0;
  virtual QString CompletePartNo() const = 0;
  virtual QString PartNoWithOptions() const = 0;
  // A value by its data name (GetValueFromPMDName).
  virtual QString Value(const QString& pName) const = 0;
  virtual bool UseMCLogic() const = 0;
  virtual QString ImageLinkLarge() const = 0;
  // Empty when the article has no subtitle in that language.
  virtual QString ImageSubtitle(const QString& pLangISO) const = 0;
  // Whether the metal factors give the article a surcharge.
  virtual bool HasMetalSurcharge() = 0;
  virtual void ClearMetalData() = 0;
  virtual void RemoveFromCache() = 0;
};
