#pragma once
// The article in work of an export job in the catalogue: the option-key and
// part-number controllers over the composition root, the loader's export
// mode and cache, and the metal factors that decide the surcharge.
#include <memory>
#include <vector>

#include "exchange/articleexport/ConvertArticleAccess.h"

class TPartNoControllerBaseData;
class tPartNoPMDRawDataLMR;
struct tPMDResolvedName;
class TPartNoControllerLMR;
class TXDSDataControllerLMR;
class TArticleReadAhead;

class TConvertArticleAccessLMR : public TConvertArticleAccess {
 public:
  explicit TConvertArticleAccessLMR(TPartNoControllerBaseData& pBaseData);
  ~TConvertArticleAccessLMR() override;

  void SetExportMode(bool pOn) override;
  void Preload(const QStringList& pPartNos) override;
  void ReadAhead(const QStringList& pPartNos) override;
  void DropPreloaded() override;
  bool Load(const QString& pPartNo) override;
  bool CalculatePrices(const QString& pCustomerNumber, const QString& pCustomerPriceGroup) override;
  QString CompletePartNo() const override;
  QString PartNoWithOptions() const override;
  QString Value(const QString& pName) const override;
  int ResolveValueName(const QString& pName) override;
  QString ResolvedValue(int pHandle) const override;
  int ResolveTypedCell(const QString& pKey, TExportDataType pType) override;
  std::optional<QVariant> TypedCell(int pHandle) const override;
  // The value a typed column reads: a metal's cell, a price type's scale
  // amount or on-request flag, or a weight in a unit.
  struct TTypedCellName {
    enum TKind { Metal, PriceAmount, PriceOnRequest, GrossWeight, NetWeight };
    TKind Kind = Metal;
    TMetalCell MetalCell = TMetalCell::Base;
    // The metal, the price type or the weight unit.
    QString Name;
    int ScaleNo = 0;
  };
  // The typed form of a column, where its key and type are exactly those
  // whose text the text path reads back to the same value.
  static std::optional<TTypedCellName> TypedCellName(const QString& pKey, TExportDataType pType);
  // The cell of pData: the value of the text path's formatted text read
  // back, none where that is not certain.
  static std::optional<QVariant> TypedCellOf(const tPartNoPMDRawDataLMR& pData, const TTypedCellName& pName);
  bool UseMCLogic() const override;
  QString ImageLinkLarge() const override;
  QString ImageSubtitle(const QString& pLangISO) const override;
  bool HasMetalSurcharge() override;
  void ClearMetalData() override;
  void RemoveFromCache() override;

 private:
  TPartNoControllerBaseData& vBaseData;
  std::unique_ptr<TXDSDataControllerLMR> vXDSController;
  std::unique_ptr<TPartNoControllerLMR> vPartNoController;
  // Drops what Preload read and no load took.
  void DropRecords();

  QStringList vPreloaded;
  // A reader per chunk read ahead, each with connections of its own, so
  // that the chunks are read at once; the first also frees the records
  // the loads let go of.
  std::vector<std::unique_ptr<TArticleReadAhead>> vAhead;
  std::vector<tPMDResolvedName> vResolvedNames;
  std::vector<TTypedCellName> vTypedCells;
};
