#pragma once
// The calculated values of an article grid's rows: prices in the shown
// currency, rebates, the condition note, footnote marks, weights and the
// list price type. A row's article is loaded from the grid row and priced
// once; the views ask for cells in any order, so the priced articles are
// kept by key (a small cache) and every calculated cell of a row, painted
// again or not, is answered from the same priced record.
#include <QHash>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/ValueConversion.h"

class TDataViewFormatter;
class TLMRMetalFactorController;
class TLMRPricingController;

// Loads and prices a row's article.
class TLMRGridArticleSource {
 public:
  virtual ~TLMRGridArticleSource() = default;
  // Fills pRecord for the row (the key field's value is its number).
  virtual bool LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) = 0;
  // Prices pRecord with the customer's conditions.
  virtual bool CalculatePrices(tPartNoPMDRawDataLMR& pRecord) = 0;
  // The rows' articles are about to be loaded one by one: a source that
  // can reads them all at once now.
  virtual void PrepareArticles(const std::vector<const TPartNoDataRow*>& pRows) { Q_UNUSED(pRows); }
  // LoadArticle, then CalculatePrices unless the record is priced already.
  virtual bool LoadPricedArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord);
};

// The catalogue's loader and pricing: the customer price, then the metal
// surcharge ("MS") and the customer price with it ("CPMS"); the loader's
// cached copy is replaced by the priced record (a cached record is priced
// in place and copied once).
class TLMRGridLoaderArticleSource : public TLMRGridArticleSource {
 public:
  // None owned. Without a metal factor controller no surcharge is computed
  // ("CPMS" is then the customer price).
  TLMRGridLoaderArticleSource(tPartNoPMDDataLoaderLMR* pLoader, TLMRPricingController* pPricing,
                              TPartNoLMRLocation pLocation, TLMRMetalFactorController* pMetalFactor = nullptr)
      : vLoader(pLoader), vPricing(pPricing), vMetalFactor(pMetalFactor), vLocation(pLocation) {}
  bool LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) override;
  bool CalculatePrices(tPartNoPMDRawDataLMR& pRecord) override;
  bool LoadPricedArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) override;
  // Into the loader's cache, prices read together.
  void PrepareArticles(const std::vector<const TPartNoDataRow*>& pRows) override;

  QString CustomerNumber;
  QString CustomerPriceGroup;
  QString CustomerPriceTypeTag = QStringLiteral("CP");
  QString SourcePriceType = QStringLiteral("LP2");

 private:
  // CalculatePrices without storing the record in the loader's cache.
  bool Price(tPartNoPMDRawDataLMR& pRecord);

  tPartNoPMDDataLoaderLMR* vLoader;
  TLMRPricingController* vPricing;
  TLMRMetalFactorController* vMetalFactor;
  TPartNoLMRLocation vLocation;
};

// Priced articles by key (without regard to case), the oldest dropped
// beyond the capacity.
class TLMRGridPricedRows {
 public:
  static constexpr int kDefaultCapacity = 1024;
  explicit TLMRGridPricedRows(TLMRGridArticleSource* pSource, int pCapacity = kDefaultCapacity)
      : vSource(pSource), vCapacity(pCapacity < 1 ? 1 : pCapacity) {}

  // The priced record of the row's key; loaded and priced when missing.
  // None for an empty key or when the article cannot be loaded.
  const tPartNoPMDRawDataLMR* Get(const QString& pKey, const TPartNoDataRow& pRow);
  void Clear();
  // Hands the rows whose keys are not priced yet to the source ahead of
  // their Get (pRows: key and row).
  void Prepare(const std::vector<std::pair<QString, const TPartNoDataRow*>>& pRows);
  int Count() const { return int(vRecords.size()); }
  int Capacity() const { return vCapacity; }
  bool Contains(const QString& pKey) const { return vRecords.contains(pKey.toCaseFolded()); }
  void SetSource(TLMRGridArticleSource* pSource) { vSource = pSource; }

 private:
  TLMRGridArticleSource* vSource;
  int vCapacity;
  QHash<QString, std::shared_ptr<tPartNoPMDRawDataLMR>> vRecords;  // case-folded key
  std::deque<QString> vOrder;
};

// What the values are shown with.
struct TLMRGridCalcEnv {
  // An amount from a currency into the shown one.
  std::function<TAtomarCurrency(const TAtomarCurrency& pAmount, const QString& pFromCurrency)> ToShown;
  QString ShownCurrencySign;
  bool KMatOnRequest = true;
  const TDataViewFormatter* Formatter = nullptr;
  TLangStringHookFunc Lang;
  std::function<QString(const QString&)> Parser;  // [*NAME*] variables
  TFormatSettings FS = FormatSettings();
};

// The value of a calculated part by its (upper-case) name for the row's
// key, its DELIVERYCLASS and its priced article (none: not loaded); Null
// for a name that is no calculated value.
QVariant GetCalcValue(const QString& pName, const QString& pKey, const QString& pDeliveryClass,
                      const tPartNoPMDRawDataLMR* pRecord, const TLMRGridCalcEnv& pEnv);
