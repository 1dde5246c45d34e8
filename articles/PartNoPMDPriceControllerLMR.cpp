/*
 * Adds a net price flag and a hidden flag to the general price types and keeps a set made up of
 * such types. New types come from NewPriceType, and AcceptsPriceType refuses other classes, which
 * lets the typed accessors cast without a check. Catalogue rows enter through CreatePriceData, and
 * a type answers names unless it is hidden.
 */
#include "articles/PartNoPMDPriceControllerLMR.h"

// ---- TPartNoPriceTypeLMR ------------------------------------------------------

void TPartNoPriceTypeLMR::Clear() {
  tPartNoPriceType::Clear();
  IsNetprice = false;
  IsHidden = false;
}

bool TPartNoPriceTypeLMR::LoadFromSource(const tPartNoPriceType* pSource) {
  if (!tPartNoPriceType::LoadFromSource(pSource)) return false;
  if (const auto* lSource = dynamic_cast<const TPartNoPriceTypeLMR*>(pSource)) {
    IsNetprice = lSource->IsNetprice;
    IsHidden = lSource->IsHidden;
  }
  return true;
}

QString TPartNoPriceTypeLMR::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  // Checked before the base sees the name, so currency, units and quantities stay back as well as
  // amounts.
  if (IsHidden) return QString();
  return tPartNoPriceType::GetValueFromPMDName(pValueName, pOrderQty);
}

// ---- TPartNoPriceTypesLMR -----------------------------------------------------

TPartNoPriceTypesLMR::TPartNoPriceTypesLMR(const tPartNoPriceTypes& pSource) {
  TPartNoPriceTypesLMR::LoadFromSource(pSource);
}

std::unique_ptr<tPartNoPriceType> TPartNoPriceTypesLMR::NewPriceType(const QString& pPType) const {
  return std::make_unique<TPartNoPriceTypeLMR>(pPType);
}

bool TPartNoPriceTypesLMR::AcceptsPriceType(const tPartNoPriceType& pPriceType) const {
  return dynamic_cast<const TPartNoPriceTypeLMR*>(&pPriceType) != nullptr;
}

bool TPartNoPriceTypesLMR::LoadFromSource(const tPartNoPriceTypes& pSource) {
  const bool lResult = CopyFrom(pSource);
  // Must follow CopyFrom, which brings the source's flags along and could set it again.
  vPriceCalculationDone = false;
  return lResult;
}

TPartNoPriceTypeLMR* TPartNoPriceTypesLMR::CreatePriceType(const QString& pPType) {
  return static_cast<TPartNoPriceTypeLMR*>(tPartNoPriceTypes::CreatePriceType(pPType));
}

TPartNoPriceTypeLMR* TPartNoPriceTypesLMR::GetPartNoPriceType(const QString& pType) const {
  return static_cast<TPartNoPriceTypeLMR*>(tPartNoPriceTypes::GetPartNoPriceType(pType));
}

TPartNoPriceTypeLMR* TPartNoPriceTypesLMR::GetPartNoPriceTypeNr(int pNr) const {
  return static_cast<TPartNoPriceTypeLMR*>(tPartNoPriceTypes::GetPartNoPriceTypeNr(pNr));
}

TPartNoPriceTypeLMR* TPartNoPriceTypesLMR::CreatePriceData(
    const QString& pPType, const TAtomarString& pPCur, const TAtomarInteger& pPriceQty,
    const TAtomarString& pQtyUnit, bool pIsCalculated, const TAtomarInteger& pScaleNo,
    const TAtomarInteger& pScale, const TAtomarCurrency& pPrice, bool pIsNetprice, bool pIsHidden) {
  TPartNoPriceTypeLMR* lType = CreatePriceType(pPType);
  if (!lType) return nullptr;
  lType->PCur = pPCur;
  lType->PriceQty = pPriceQty;
  lType->QtyUnit = pQtyUnit;
  // A type found from an earlier row may carry these values, and a row has none to replace them.
  lType->DateFrom = TAtomarDateTime();
  lType->DateTo = TAtomarDateTime();
  lType->OrgIDSupplier = TAtomarString();
  lType->IsCalculated = pIsCalculated;
  lType->IsNetprice = pIsNetprice;
  lType->IsHidden = pIsHidden;
  // The number is a position, not a quantity: rows 1 and 3 alone give a count of 3 with scale 2
  // empty. Outside 1 to 10 no scale is stored, yet the type is returned with its new header.
  lType->CreatePriceScale(pScaleNo.vValue, pScale, pPrice);
  return lType;
}
