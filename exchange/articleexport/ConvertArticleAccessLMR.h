#pragma once
// The article in work of an export job in the catalogue: the option-key and
// part-number controllers over the composition root, the loader's export
// mode and cache, and the metal factors that decide the surcharge.
#include <memory>
#include <vector>

#include "exchange/articleexport/ConvertArticleAccess.h"

class TPartNoControllerBaseData;
class tRawMatEntry;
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
  std::optional<QVariant> MetalCell(TMetalCell pCell, const QString& pMetal) const override;
  // The cell of pEntry's metal data: the value of the text path's
  // formatted text read back, none where that is not certain.
  static std::optional<QVariant> MetalCellOf(const tRawMatEntry* pEntry, TMetalCell pCell);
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
  // Two readers, each with connections of its own, so that two chunks are
  // read at once; the first also frees the records the loads let go of.
  std::unique_ptr<TArticleReadAhead> vAhead;
  std::unique_ptr<TArticleReadAhead> vAheadSecond;
  std::vector<tPMDResolvedName> vResolvedNames;
};
