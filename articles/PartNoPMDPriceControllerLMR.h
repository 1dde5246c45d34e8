#pragma once
// The catalogue's price types: they know net prices (no rebate applies) and
// hidden types, whose prices are stored enciphered, deciphered by the
// loader and never given out by name. The catalogue price loader fills a
// set with one CreatePriceData call per price row.
#include "articles/PartNoPMDPriceController.h"

class TPartNoPriceTypeLMR : public tPartNoPriceType {
 public:
  explicit TPartNoPriceTypeLMR(const QString& pPriceTypeStr) : tPartNoPriceType(pPriceTypeStr) {}

  void Clear() override;
  // Also copies both flags when the source is a catalogue type.
  bool LoadFromSource(const tPartNoPriceType* pSource) override;
  // Empty for a hidden type.
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const override;

  // The amount of scale 1 is on request, so also without scales.
  bool OnRequest() const { return GetPriceForScaleNo(1).Price.vOnRequest; }

  bool IsNetprice = false;
  bool IsHidden = false;
};

class TPartNoPriceTypesLMR : public tPartNoPriceTypes {
 public:
  TPartNoPriceTypesLMR() = default;
  // An empty set, then LoadFromSource.
  explicit TPartNoPriceTypesLMR(const tPartNoPriceTypes& pSource);
  TPartNoPriceTypesLMR(const TPartNoPriceTypesLMR& pSource)
      : TPartNoPriceTypesLMR(static_cast<const tPartNoPriceTypes&>(pSource)) {}
  TPartNoPriceTypesLMR& operator=(const TPartNoPriceTypesLMR& pSource) {
    LoadFromSource(pSource);
    return *this;
  }

  std::unique_ptr<tPartNoPriceType> NewPriceType(const QString& pPType) const override;
  // As the base, but the prices count as not calculated.
  bool LoadFromSource(const tPartNoPriceTypes& pSource) override;

  TPartNoPriceTypeLMR* CreatePriceType(const QString& pPType);
  TPartNoPriceTypeLMR* GetPartNoPriceType(const QString& pType) const;
  TPartNoPriceTypeLMR* GetPartNoPriceTypeNr(int pNr) const;

  using tPartNoPriceTypes::CreatePriceData;
  // One catalogue price row: finds or creates the type, sets currency,
  // units and flags, clears validity and supplier, and stores the scale at
  // position pScaleNo.
  TPartNoPriceTypeLMR* CreatePriceData(const QString& pPType, const TAtomarString& pPCur,
                                       const TAtomarInteger& pPriceQty, const TAtomarString& pQtyUnit,
                                       bool pIsCalculated, const TAtomarInteger& pScaleNo,
                                       const TAtomarInteger& pScale, const TAtomarCurrency& pPrice,
                                       bool pIsNetprice, bool pIsHidden);

 protected:
  bool AcceptsPriceType(const tPartNoPriceType& pPriceType) const override;
};
