#pragma once
// The article an export job is working on: loaded by its number, priced
// for a customer, asked for its values, and dropped from the loader's cache
// when done, so that no more than a chunk of articles read ahead is in
// memory. The catalogue's
// form works through the part-number controller (ConvertArticleAccessLMR.h).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class TExportDataType : quint8;

// The metal cells an article can give as values, without the round trip
// through a formatted text: the base notation (an amount), the weight in
// its own unit and the first percent key.
enum class TMetalCell { Base, Weight, PercentKey };

class TConvertArticleAccess {
 public:
  virtual ~TConvertArticleAccess() = default;

  // The loader's export mode: nothing kept beyond the article in work.
  virtual void SetExportMode(bool pOn) = 0;
  // Reads the articles of the numbers ahead of their loads, all at once;
  // they wait in the loader's cache until loaded and dropped.
  virtual void Preload(const QStringList& pPartNos) = 0;
  // The job reads this many chunks ahead, each of them at once.
  static constexpr int kReadAheadChunks = 3;
  // Starts reading the articles of a later Preload's numbers on another
  // thread, where the access can, while the current ones are worked on.
  virtual void ReadAhead(const QStringList& pPartNos) { (void)pPartNos; }
  // Drops what Preload read and no load took, and what is read ahead.
  virtual void DropPreloaded() = 0;
  // Loads the article without prices; false when there is none.
  virtual bool Load(const QString& pPartNo) = 0;
  // The prices of the customer or customer price group ("CP").
  virtual bool CalculatePrices(const QString& pCustomerNumber, const QString& pCustomerPriceGroup) = 0;
  virtual QString CompletePartNo() const = 0;
  virtual QString PartNoWithOptions() const = 0;
  // A value by its data name (GetValueFromPMDName).
  virtual QString Value(const QString& pName) const = 0;
  // A name resolved once for a run: a handle for ResolvedValue, which then
  // reads what Value(pName) reads; -1 when names are read by Value only.
  virtual int ResolveValueName(const QString& /*pName*/) { return -1; }
  virtual QString ResolvedValue(int /*pHandle*/) const { return {}; }
  // A column whose cell the article gives as a value, resolved once for a
  // run: a handle for TypedCell; -1 where the text path alone makes it.
  virtual int ResolveTypedCell(const QString& /*pKey*/, TExportDataType) { return -1; }
  // The cell as the text path would make it of the same data: Null, an
  // amount (database currency), a double, an integer or a text. None: the
  // text path decides.
  virtual std::optional<QVariant> TypedCell(int /*pHandle*/) const { return {}; }
  virtual bool UseMCLogic() const = 0;
  virtual QString ImageLinkLarge() const = 0;
  // Empty when the article has no subtitle in that language.
  virtual QString ImageSubtitle(const QString& pLangISO) const = 0;
  // Whether the metal factors give the article a surcharge.
  virtual bool HasMetalSurcharge() = 0;
  virtual void ClearMetalData() = 0;
  virtual void RemoveFromCache() = 0;
};
