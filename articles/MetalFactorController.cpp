/*
 * Turns day prices into surcharges per article. CalculateMetalsurcharge drives the work: it sorts
 * out articles without surcharge, refreshes the day prices when they are old, picks the basis
 * price type and then asks GetRawMatSurcharge for each scale and raw material. That method reads
 * the notations and, for materials without a weight, the percent tables held by key in
 * vPercentKeyMapper. BuildCustomerPriceWithSurcharge comes last, because it adds the total type
 * that the calculation has written. A notation whose type is still rmtNone gives no amount, so
 * ClearNotations has to set up the notations before prices are entered.
 */
#include "articles/MetalFactorController.h"

#include <QDateTime>
#include <cmath>

#include "articles/PartNoPMDComplianceData.h"
#include "articles/PartNoPMDPriceController.h"
#include "articles/PartNoRec.h"

namespace {

// Both flags count, since a price on request can be assigned and still carry a number.
bool IsAmount(const TAtomarCurrency& pValue) { return pValue.vAssigned && !pValue.vOnRequest; }

TAtomarCurrency OnRequest() {
  TAtomarCurrency lResult;
  lResult.vOnRequest = true;
  return lResult;
}

// Halves up: the whole part of (amount × 100 + 0.5), as whole cents.
Currency RoundOnCent(Currency pValue) { return Currency::FromScaled((pValue.Scaled() + 50) / 100 * 100); }

// A calculated type of the basis's currency and quantity unit, per one unit.
tPartNoPriceType* SurchargeType(tPartNoPriceTypes& pPriceTypes, const QString& pKey,
                                const tPartNoPriceType& pBasis) {
  // Price quantity 1 differs from the basis on purpose: GetRawMatSurcharge has already divided a
  // percentage surcharge by the basis's price unit.
  tPartNoPriceType* lType = pPriceTypes.CreatePriceType(pKey);
  if (!lType) return nullptr;
  lType->PCur = pBasis.PCur;
  lType->QtyUnit = pBasis.QtyUnit;
  lType->PriceQty = TAtomarInteger::Create(1);
  lType->IsCalculated = true;
  return lType;
}

}  // namespace

TMetalNotation TMetalNotation::Create(TMetalType pMetalType, const QString& pMetalString) {
  TMetalNotation lNotation;
  lNotation.MetalType = pMetalType;
  lNotation.MetalString = pMetalString;
  return lNotation;
}

// ---------------------------------------------------------------- percent tables

TMFPercentDataEntry::TMFPercentDataEntry(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                                         const tPercentData& pPercentData)
    : vKey(pKey), vBaseNotation(pBaseNotation), vBaseTreshold(pBaseTreshold), vPercentData(pPercentData) {}

double TMFPercentDataEntry::GetPercentData(int pIndex) const {
  if (pIndex < 1 || pIndex > kPercentCount) return 0;
  return vPercentData[size_t(pIndex - 1)];
}

// Needs a positive width, since the step is found by division; the test in the first line keeps a
// width of 0 away from it.
double TMFPercentDataEntry::GetPercentForCurrentNotationData(Currency pNotation) const {
  if (vBaseNotation >= pNotation || !HasValidTreshold()) return 0;
  // The least whole step not below distance / width, in exact amounts.
  const qint64 lDistance = (pNotation - vBaseNotation).Scaled();
  const qint64 lWidth = vBaseTreshold.Scaled();
  // Distance and width are both positive here, so adding 1 for a remainder rounds up. With base
  // 150.00 and width 5.00, a day price of 160.00 is exactly step 2, while 161.00 gives 110000 /
  // 50000 = 2 with a remainder, so step 3.
  const qint64 lStep = lDistance / lWidth + (lDistance % lWidth != 0 ? 1 : 0);
  // Limited to 80 while still 64 bits wide, so that a huge distance cannot overflow the int.
  return GetPercentData(int(std::min<qint64>(lStep, kPercentCount)));
}

// The key is read in the initializer, before the body moves the entry away. A null entry gives key
// 0 and an empty list.
TMFPercentDataEntries::TMFPercentDataEntries(std::unique_ptr<TMFPercentDataEntry> pObj)
    : vKey(pObj ? pObj->Key() : 0) {
  Add(std::move(pObj));
}

TMFPercentDataEntries::TMFPercentDataEntries(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                                             const TMFPercentDataEntry::tPercentData& pPercentData)
    : vKey(pKey) {
  Add(pKey, pBaseNotation, pBaseTreshold, pPercentData);
}

// Null entries are dropped here, the one place that fills vList, so readers need not test the
// elements.
void TMFPercentDataEntries::Add(std::unique_ptr<TMFPercentDataEntry> pData) {
  if (pData) vList.push_back(std::move(pData));
}

void TMFPercentDataEntries::Add(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                                const TMFPercentDataEntry::tPercentData& pPercentData) {
  Add(std::make_unique<TMFPercentDataEntry>(pKey, pBaseNotation, pBaseTreshold, pPercentData));
}

const TMFPercentDataEntry* TMFPercentDataEntries::GetDataForPercentMapping(qint32, const QString&,
                                                                           const QString&) const {
  return vList.empty() ? nullptr : vList.front().get();
}

bool TMFPercentKeyMapper::Add(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                              const TMFPercentDataEntry::tPercentData& pPercentData) {
  if (pKey <= 0) return false;
  // For a new key operator[] inserts a null pointer, which is then filled through this reference.
  // vList owns the entries by unique_ptr, so the plain pointers in the index stay valid when the
  // vector grows.
  TMFPercentDataEntries*& lEntries = vIndex[pKey];
  if (!lEntries) {
    vList.push_back(std::make_unique<TMFPercentDataEntries>(pKey));
    lEntries = vList.back().get();
  }
  lEntries->Add(pKey, pBaseNotation, pBaseTreshold, pPercentData);
  return true;
}

// The two always go together, because the index points to objects that vList owns.
void TMFPercentKeyMapper::Clear() {
  vIndex.clear();
  vList.clear();
}

const TMFPercentDataEntry* TMFPercentKeyMapper::GetDataForPercentMapping(qint32 pKey,
                                                                         const QString& pBaseNumber,
                                                                         const QString& pMaterial) const {
  // value() gives null for an unknown key and, unlike operator[], inserts nothing.
  const TMFPercentDataEntries* lEntries = vIndex.value(pKey);
  return lEntries ? lEntries->GetDataForPercentMapping(pKey, pBaseNumber, pMaterial) : nullptr;
}

// ---------------------------------------------------------------- notations

void TMetalFactorController::ClearNotations() {
  // Counts on the enum running without a gap from rmtAG to rmtND in kMetalTypeCount steps; a new
  // metal has to keep that, as array positions are computed from the enum value.
  for (int i = 0; i < kMetalTypeCount; ++i) {
    const TMetalType lType = TMetalType(rmtAG + i);
    TMetalNotation& lNotation = vNotations[size_t(i)];
    lNotation = TMetalNotation::Create(lType, GetMetalString(lType));
    lNotation.PriceBaseInGrams = GetPriceBaseInGrams(lType);
    lNotation.TimeStamp = 0;
  }
}

// Points into vNotations, so writing through it changes the stored day price. The position is the
// enum value less rmtAG: rmtCU is 3 and sits at 2.
TMetalNotation* TMetalFactorController::Notation(TMetalType pMType) {
  if (pMType < rmtAG || pMType > rmtND) return nullptr;
  return &vNotations[size_t(pMType - rmtAG)];
}

TMetalNotation TMetalFactorController::GetNotationData(TMetalType pMType) const {
  if (pMType < rmtAG || pMType > rmtND) return TMetalNotation();
  return vNotations[size_t(pMType - rmtAG)];
}

// An unknown text becomes rmtNone and so yields a default notation, which GetRawMatSurcharge
// answers with on request.
TMetalNotation TMetalFactorController::GetNotationDataByString(const QString& pKey) const {
  return GetNotationData(GetMetalType(pKey));
}

// UTC: only the age of the day prices is taken from it, and the local
// clock would ask the time zone for every priced article.
TDateTime TMetalFactorController::Now() const { return QDateTimeToDateTime(QDateTime::currentDateTimeUtc()); }

bool TMetalFactorController::PartNoHasMetalSurcharge(const QString&, const QString&, const QString&,
                                                     const QString&, const QString&, const QString&,
                                                     const QString&) {
  return vMetalSurchargeEnabled;
}

// ---------------------------------------------------------------- surcharges

TAtomarCurrency TMetalFactorController::GetRawMatSurcharge(tRawMatEntry* pEntry,
                                                           const TAtomarCurrency& pBaseAmount,
                                                           qint32 pPriceUnit, const QString& pPartNo,
                                                           bool& pError) const {
  // 1.-2. No such metal in the article.
  if (!pEntry) return TAtomarCurrency::Create(Currency());
  tRawMatEntryPercentData* lFirst = pEntry->GetPercentData(1);
  // Weight and percent key both 0 mean that the article does not contain the metal: the surcharge
  // is 0 and not on request, so the total of the other metals stays usable.
  if (pEntry->Weight().Value().vValue == 0 && lFirst->PercentKey.vValue == 0)
    return TAtomarCurrency::Create(Currency());

  // 3.-4. Without a day price or a basis amount nothing can be said.
  TAtomarCurrency lResult = OnRequest();
  const TMetalNotation lNotation = GetNotationDataByString(pEntry->RMType());
  // A day price of 0 or less counts as missing. A basis on request stops the weight calculation
  // too, although that does not use the basis amount.
  if (lNotation.MetalType == rmtNone || lNotation.Price <= Currency() || pBaseAmount.vOnRequest)
    return lResult;

  const TAtomarFloat& lWeight = pEntry->Weight().Value();
  // A positive weight takes precedence; the percent key is looked at only without one.
  if (lWeight.vAssigned && lWeight.vValue > 0) {
    // 5. The metal weight pays the day price above the base notation.
    if (pEntry->BaseNotation.vValue >= lNotation.Price) return TAtomarCurrency::Create(Currency());
    const TAtomarFloat lGrams = pEntry->Weight().GetAsUnit(QStringLiteral("G"));
    if (!lGrams.vAssigned || lGrams.vValue <= 0 || lNotation.PriceBaseInGrams <= 0) return lResult;
    // Day price 950.00 for 100000 g of copper, base notation 150.00 and 250 g in the article: 800
    // x 250 / 100000 = 2.00.
    lResult = TAtomarCurrency::Create(
        Currency::FromDouble((lNotation.Price - pEntry->BaseNotation.vValue).ToDouble() * lGrams.vValue /
                             lNotation.PriceBaseInGrams));
  } else {
    // 6. A percentage of the basis amount, from the notation step of the day price.
    const TMFPercentDataEntry* lTable =
        lFirst->PercentKey.vValue > 0
            ? vPercentKeyMapper.GetDataForPercentMapping(lFirst->PercentKey.vValue, pPartNo, pEntry->RMType())
            : nullptr;
    if (!lTable) return lResult;
    if (!lTable->HasValidTreshold()) {
      // The flag is only ever set here, never reset, so one unusable table makes the whole
      // calculation return false even though the remaining metals and scales are still worked out.
      pError = true;
      return lResult;
    }
    const double lPercent = lTable->GetPercentForCurrentNotationData(lNotation.Price);
    // The surcharge types are per one unit; the basis amount is per its price unit.
    if (IsAmount(pBaseAmount)) {
      // An amount of 200.00 per 100 units at 3.5 percent gives 200 x 3.5 / 100 / 100 = 0.07 per
      // unit. The lower limit of 1 keeps a price unit of 0 from dividing.
      lResult = TAtomarCurrency::Create(Currency::FromDouble(pBaseAmount.vValue.ToDouble() * lPercent / 100 /
                                                             std::max<qint32>(pPriceUnit, 1)));
    }
    // Written back into the article's metal data, although the method is const for the controller.
    // The percentage depends on the day price and not on the amount, so each scale writes the same
    // value.
    lFirst->Percent = TAtomarFloat::Create(lPercent);
  }

  // 7.
  if (vRoundValuesOnCent && IsAmount(lResult)) lResult.vValue = RoundOnCent(lResult.vValue);
  return lResult;
}

bool TMetalFactorController::CalculateMetalsurcharge(const tPartNoRec& pPartNo, const tPartNoRec& pPartNoBase,
                                                     TMetalData& pMetalData, tPartNoPriceTypes& pPriceTypes,
                                                     const TAtomarString& pVGCK, const TAtomarString& pPGRReg,
                                                     const TAtomarString& pPRGSth, const TAtomarString& pFAGR,
                                                     const TAtomarString& pLKZ) {
  // 1.-3. Articles without surcharge lose their metal data.
  const QString lPartNo = pPartNo.GetCompleteNumber();
  // Asked before the keys are tested, so an override also runs for articles that are sorted out
  // just below.
  const bool lHasSurcharge =
      PartNoHasMetalSurcharge(lPartNo, pPartNoBase.GetCompleteNumber(), pVGCK.vValue, pPRGSth.vValue,
                              pPGRReg.vValue, pFAGR.vValue, pLKZ.vValue);
  if (vCustomerPriceTypeTag.isEmpty() || vUsedSourcePriceType.isEmpty() ||
      vMetalSurchargePriceTypeTag.isEmpty() || pMetalData.MetalFactor.vValue.isEmpty() || !lHasSurcharge) {
    pMetalData.Clear();
    return true;
  }

  // 4. Day prices older than a few seconds may have changed meanwhile.
  // Whole seconds, cut, from whole milliseconds: a day number cannot hold a second exactly.
  const qint64 lAgeMs = qRound64((Now() - vNotationsLoadedAt) * 86400000.0);
  // An age of 10.9 seconds is cut to 10 and keeps the prices; from 11 seconds on they are read
  // again. The starting value 0 of vNotationsLoadedAt is old enough to cause a read. The result is
  // not checked: after a failed read the notations are used as they stand.
  if (lAgeMs / 1000 > kNotationsMaxAgeSeconds) LoadSavedDayPrices();

  // 5.
  const QString lBasisKey =
      pMetalData.FlagRawMatAbs.vValue == QLatin1String("J") ? vCustomerPriceTypeTag : vUsedSourcePriceType;
  // With flag "J" the customer price type has to be built before this call. The pointer is used
  // until the last scale while other types are added and removed, so the code counts on
  // pPriceTypes leaving this one in place.
  const tPartNoPriceType* lBasis = pPriceTypes.GetPartNoPriceType(lBasisKey);
  if (!lBasis) return true;

  // 6. Surcharges of an earlier calculation go; the types are built afresh.
  tPartNoPriceType* lTotalType = SurchargeType(pPriceTypes, vMetalSurchargePriceTypeTag, *lBasis);
  if (!lTotalType) return false;
  lTotalType->ClearPriceScales();
  for (int i = 0; i < TMetalData::Count(); ++i) {
    const QString lKey = vMetalSurchargePriceTypeTag + pMetalData.Items(i)->RMType();
    const tPartNoPriceType* lOld = pPriceTypes.GetPartNoPriceType(lKey);
    // Removed up front because a metal whose surcharge is now 0 is not written again below, and
    // its old amounts would remain. A type not marked as calculated is left alone.
    if (lOld && lOld->IsCalculated) pPriceTypes.RemoveType(lKey);
  }

  // 7.
  bool lError = false;
  const qint32 lPriceUnit = lBasis->PriceQty.vAssigned ? lBasis->PriceQty.vValue : 1;
  for (int n = 1; n <= lBasis->PriceScaleCount(); ++n) {
    const tPartNoPrice lBasisScale = lBasis->GetPriceForScaleNo(n);
    TAtomarCurrency lTotal = TAtomarCurrency::Create(Currency());
    for (int i = 0; i < TMetalData::Count(); ++i) {
      tRawMatEntry* lEntry = pMetalData.Items(i);
      const TAtomarCurrency lSurcharge =
          GetRawMatSurcharge(lEntry, lBasisScale.Price, lPriceUnit, lPartNo, lError);
      if (!IsAmount(lSurcharge)) {
        // On request is final for this scale: later amounts are no longer added. The loop still
        // goes on, so with copper at 2.00 and silver on request the copper type gets its 2.00
        // while the total is on request.
        lTotal = OnRequest();
      } else if (IsAmount(lTotal)) {
        lTotal.vValue += lSurcharge.vValue;
      }
      // Only a positive amount asks for the type, so a metal that costs nothing on any scale gets
      // none.
      if (IsAmount(lSurcharge) && lSurcharge.vValue > Currency()) {
        tPartNoPriceType* lMetalType =
            SurchargeType(pPriceTypes, vMetalSurchargePriceTypeTag + lEntry->RMType(), *lBasis);
        if (!lMetalType) return false;
        lMetalType->CreatePriceScale(n, lBasisScale.Scale, lSurcharge);
      }
    }
    // Written for every scale of the basis, also when the total is 0, under the same number and
    // quantity.
    lTotalType->CreatePriceScale(n, lBasisScale.Scale, lTotal);
  }
  return !lError;
}

bool TMetalFactorController::BuildCustomerPriceWithSurcharge(tPartNoPriceTypes& pPriceTypes,
                                                             const QString& pCustomerTag,
                                                             const QString& pSurchargeTag) {
  // Removed before anything can fail, so that a missing customer price does not leave the sum of
  // an earlier calculation behind.
  pPriceTypes.RemoveType(kCustomerPriceWithSurchargeTag);
  const tPartNoPriceType* lCustomer =
      pCustomerTag.isEmpty() ? nullptr : pPriceTypes.GetPartNoPriceType(pCustomerTag);
  if (!lCustomer) return false;
  tPartNoPriceType* lResult = pPriceTypes.CreatePriceType(kCustomerPriceWithSurchargeTag);
  if (!lResult || !lResult->LoadFromSource(lCustomer)) return false;
  // Set after the copy, so that the flag of the customer price type does not decide it.
  lResult->IsCalculated = true;
  if (!pSurchargeTag.isEmpty()) lResult->ADD(pPriceTypes.GetPartNoPriceType(pSurchargeTag));
  return true;
}
