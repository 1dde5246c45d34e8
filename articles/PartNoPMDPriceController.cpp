/*
 * Holds article prices as named price types, each with a short table of quantity scales, and
 * answers price lookups, surcharges and text queries by value name. The list owns its types in
 * vTypes and finds them through vTypeIndex, a second vector of plain pointers sorted by name
 * without regard to case; both must change together. Within a type the first vCount slots are in
 * use, and lookup by quantity relies on their ascending order. A missing scale is expressed as a
 * default price that is on request, not as an error. Adding one list to another works type by
 * type, then scale by scale.
 */
#include "articles/PartNoPMDPriceController.h"

#include <QHash>
#include <algorithm>

#include "articles/PMDValue.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Amount times amount, at four decimals.
Currency CurrTimes(Currency pA, Currency pB) { return CurrMulDiv(pA, pB.Scaled(), Currency::kScale); }

Currency CurrTimesQty(Currency pA, qint64 pQty) { return CurrMulDiv(pA, pQty, 1); }

// pNum / pDen as an amount at four decimals; pDen not 0.
Currency CurrRatio(qint64 pNum, qint64 pDen) {
  // Scaling before the division keeps the decimals: 1 / 100 gives 0.0100, where a plain integer
  // division would give 0.
  return Currency::FromScaled(MulDivHalfEven(pNum, Currency::kScale, pDen));
}

using tPrices = std::array<tPartNoPrice, tPartNoPriceType::kMaxPriceScaleCount>;

// Picks the last scale whose quantity does not exceed pQty; the walk stops at the first higher
// one, so the scales must ascend. With scales 1, 10 and 100, quantity 50 stops at lFound = 2 and
// returns the scale for 10. Default slots carry quantity -1 and are therefore walked over.
tPartNoPrice ScaleForQty(const tPrices& pPrices, int pCount, qint32 pQty) {
  // Zero and negative quantities are looked up as 1, so a scale starting at 1 still answers them.
  const qint32 lQty = std::max(pQty, qint32(1));
  int lFound = 0;
  // Only the quantities are compared, not their assigned flags.
  while (lFound < pCount && pPrices[size_t(lFound)].Scale.vValue <= lQty) ++lFound;
  if (lFound > 0) return pPrices[size_t(lFound - 1)];
  // Tests pQty, not the raised lQty: a real quantity below the first scale is on request, while
  // quantity 0 without a match yields an assigned price of zero.
  if (pQty != 0) return tPartNoPrice();
  return tPartNoPrice::Create(TAtomarInteger::Create(qint32(0)), TAtomarCurrency::Create(Currency()));
}

// ---- value names --------------------------------------------------------------

using tHeaderField = QString (*)(const tPartNoPriceType&);
using tScaleField = QString (*)(const tPartNoPrice&, qint32 pOrderQty, bool pDigit);

QString DayText(const TAtomarDateTime& pDate) { return QString::number(pDate.GetAsInteger()); }

const QHash<QString, tHeaderField>& HeaderFields() {
  // Built once on first use. The keys are upper case and compared exactly, so the caller has to
  // upper-case the name first.
  static const QHash<QString, tHeaderField> kFields = {
      {QStringLiteral("KSCHL"), [](const tPartNoPriceType& p) { return p.PType(); }},
      {QStringLiteral("KONWA"), [](const tPartNoPriceType& p) { return p.PCur.vValue; }},
      {QStringLiteral("KPEIN"), [](const tPartNoPriceType& p) { return p.PriceQty.GetAsString(); }},
      {QStringLiteral("KMEIN"), [](const tPartNoPriceType& p) { return p.QtyUnit.vValue; }},
      {QStringLiteral("DATAB"), [](const tPartNoPriceType& p) { return DayText(p.DateFrom); }},
      {QStringLiteral("DATBI"), [](const tPartNoPriceType& p) { return DayText(p.DateTo); }},
      {QStringLiteral("LIFNR"), [](const tPartNoPriceType& p) { return p.OrgIDSupplier.vValue; }},
      {QStringLiteral("COUNT"),
       [](const tPartNoPriceType& p) { return QString::number(p.PriceScaleCount()); }},
      {QStringLiteral("CALCULATED"),
       [](const tPartNoPriceType& p) { return p.IsCalculated ? QStringLiteral("X") : QString(); }},
  };
  return kFields;
}

const QHash<QString, tScaleField>& ScaleFields() {
  static const QHash<QString, tScaleField> kFields = {
      {QStringLiteral("KSTBM"), [](const tPartNoPrice& p, qint32, bool) { return p.Scale.GetAsString(); }},
      {QStringLiteral("KZNEP"), [](const tPartNoPrice& p, qint32,
                                   bool) { return p.Price.vOnRequest ? QStringLiteral("X") : QString(); }},
      {QStringLiteral("KBETR"),
       [](const tPartNoPrice& p, qint32 pOrderQty, bool pDigit) {
         // Works on a copy, so multiplying by the order quantity leaves the stored price per scale
         // unchanged.
         TAtomarCurrency lAmount = p.Price;
         if (pOrderQty != 0) lAmount.vValue = CurrTimesQty(lAmount.vValue, pOrderQty);
         return pDigit ? lAmount.ValueAsStrF(QString(), 2, QStringLiteral("."))
                       : lAmount.ValueAsStrF(QString(), 2);
       }},
  };
  return kFields;
}

// The one ordering for vTypeIndex: insertion and search must both use it, or the binary search
// would miss entries.
bool LessKey(const QString& pA, const QString& pB) {
  return QString::compare(pA, pB, Qt::CaseInsensitive) < 0;
}

}  // namespace

// ---- tPartNoPrice -------------------------------------------------------------

tPartNoPrice::tPartNoPrice() : Scale(TAtomarInteger::Create(qint32(-1))) {
  // The default stands for "no price here": on request, with a scale of -1 that lies below every
  // real order quantity.
  Price.vAssigned = true;
  Price.vOnRequest = true;
}

tPartNoPrice tPartNoPrice::Create(const TAtomarInteger& pScale, const TAtomarCurrency& pPrice) {
  tPartNoPrice lPrice;
  lPrice.Scale = pScale;
  lPrice.Price = pPrice;
  return lPrice;
}

void tPartNoPrice::ADD(const tPartNoPrice& pPriceAdder) {
  // A surcharge that starts at a higher quantity has no price for this scale: own scale 10 against
  // an adder scale of 50 becomes on request. An adder scale of 1, or the -1 of a default price,
  // goes on to Price.ADD, which then also sees its on-request flag.
  if (Scale.vValue < pPriceAdder.Scale.vValue)
    Price.vOnRequest = true;
  else
    Price.ADD(pPriceAdder.Price);
}

// ---- tPartNoPriceType ---------------------------------------------------------

tPartNoPriceType::tPartNoPriceType(const QString& pPriceTypeStr)
    : vPType(TAtomarString::Create(pPriceTypeStr)) {
  tPartNoPriceType::Clear();
}

// Resets everything but the type name. The owning list sorts by that name, so it has to stay fixed
// while the type is in the index.
void tPartNoPriceType::Clear() {
  PCur = TAtomarString();
  PriceQty = TAtomarInteger();
  QtyUnit = TAtomarString();
  DateFrom = TAtomarDateTime();
  DateTo = TAtomarDateTime();
  OrgIDSupplier = TAtomarString();
  IsCalculated = false;
  ClearPriceScales();
}

void tPartNoPriceType::ClearPriceScales() {
  // Slots behind vCount are kept at the default, so a gap left by a later numbered scale reads as
  // on request.
  vPrices.fill(tPartNoPrice());
  vCount = 0;
}

// Copies header and scales but not the type name; a null source changes nothing and gives false.
bool tPartNoPriceType::LoadFromSource(const tPartNoPriceType* pSource) {
  if (!pSource) return false;
  // Must come before Clear, which would otherwise wipe the source as well.
  if (pSource == this) return true;
  Clear();
  PCur = pSource->PCur;
  PriceQty = pSource->PriceQty;
  QtyUnit = pSource->QtyUnit;
  DateFrom = pSource->DateFrom;
  DateTo = pSource->DateTo;
  OrgIDSupplier = pSource->OrgIDSupplier;
  IsCalculated = pSource->IsCalculated;
  std::copy_n(pSource->vPrices.begin(), pSource->vCount, vPrices.begin());
  vCount = pSource->vCount;
  return true;
}

// Writes scale pScaleNo, counted from 1, without sorting; the caller must number the scales by
// ascending quantity. Number 3 in an empty type sets vCount to 3 and leaves 1 and 2 as default
// prices. Numbers outside the table are ignored and still give true.
bool tPartNoPriceType::CreatePriceScale(int pScaleNo, const TAtomarInteger& pScale,
                                        const TAtomarCurrency& pPrice) {
  if (pScaleNo < 1 || pScaleNo > kMaxPriceScaleCount) return true;
  vPrices[size_t(pScaleNo - 1)] = tPartNoPrice::Create(pScale, pPrice);
  vCount = std::max(vCount, pScaleNo);
  return true;
}

bool tPartNoPriceType::CreatePriceScale(const TAtomarInteger& pScale, const TAtomarCurrency& pPrice) {
  if (vCount >= kMaxPriceScaleCount) return false;
  // Behind the last scale of a lower quantity; the scales above move up.
  int lPos = vCount;
  while (lPos > 0 && vPrices[size_t(lPos - 1)].Scale.vValue > pScale.vValue) --lPos;
  // With scales 1 and 100, a new scale 10 gets lPos = 1: 100 moves to the third slot and 10 takes
  // the second.
  const tPartNoPrice lNew = tPartNoPrice::Create(pScale, pPrice);
  // The search stopped behind the last quantity not above the new one, so an equal quantity can
  // only be directly before lPos. It is replaced, which keeps the quantities distinct.
  if (lPos > 0 && vPrices[size_t(lPos - 1)].Scale.vValue == pScale.vValue) {
    vPrices[size_t(lPos - 1)] = lNew;
    return true;
  }
  // Source and target overlap, so the move runs from the back. The check for a full table
  // guarantees the free slot at vCount.
  std::move_backward(vPrices.begin() + lPos, vPrices.begin() + vCount, vPrices.begin() + vCount + 1);
  vPrices[size_t(lPos)] = lNew;
  ++vCount;
  return true;
}

tPartNoPrice tPartNoPriceType::GetPriceForScaleNo(int pScaleNo) const {
  if (pScaleNo < 1 || pScaleNo > vCount) return tPartNoPrice();
  return vPrices[size_t(pScaleNo - 1)];
}

tPartNoPrice tPartNoPriceType::GetPriceForScaleQty(qint32 pQty) const {
  return ScaleForQty(vPrices, vCount, pQty);
}

// Drops this scale and all behind it: of four scales, RemoveFrom(2) leaves one. The freed slots
// return to the default.
void tPartNoPriceType::RemoveFrom(int pScaleNo) {
  if (pScaleNo < 1 || pScaleNo > vCount) return;
  std::fill(vPrices.begin() + (pScaleNo - 1), vPrices.begin() + vCount, tPartNoPrice());
  vCount = pScaleNo - 1;
}

void tPartNoPriceType::ADD(const tPartNoPriceType* pPartNoPriceType) {
  if (!pPartNoPriceType) return;
  // A copy, so that a type added to itself reads its scales as they were.
  const tPrices lOther = pPartNoPriceType->vPrices;
  const int lOtherCount = pPartNoPriceType->vCount;
  const qint32 lOwnUnit = PriceQty.vValue;
  const qint32 lOtherUnit = pPartNoPriceType->PriceQty.vValue;
  // Converts the other type's prices to this type's price quantity: own price per 100, other per 1
  // gives factor 100, so 3.50 becomes 350. If either quantity is 0 the factor is 1, which also
  // keeps the divisor from being 0.
  const Currency lFactor = (lOwnUnit != 0 && lOtherUnit != 0) ? CurrRatio(lOwnUnit, lOtherUnit)
                                                              : Currency::FromScaled(Currency::kScale);
  for (int n = 0; n < vCount; ++n) {
    // The own scales decide the result: each takes the adder price valid at its quantity, and
    // adder scales in between create no new ones.
    tPartNoPrice lAdd = ScaleForQty(lOther, lOtherCount, vPrices[size_t(n)].Scale.vValue);
    if (!lAdd.Price.vOnRequest) lAdd.Price.vValue = CurrTimes(lAdd.Price.vValue, lFactor);
    vPrices[size_t(n)].ADD(lAdd);
  }
}

// Header fields answer to their whole name. A scale field is
// "<n>.<field>[.DIGIT]" without an order quantity and "<field>[.DIGIT]" with
// one; an unknown field gives the empty text.
QString tPartNoPriceType::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  const QString lName = pValueName.toUpper();
  const auto lHeader = HeaderFields().constFind(lName);
  if (lHeader != HeaderFields().constEnd()) return (*lHeader)(*this);
  QString lRest = lName;
  tPartNoPrice lScale;
  if (pOrderQty == 0) {
    bool lOk = false;
    // "2.KBETR.DIGIT" is cut into 2, then KBETR, leaving DIGIT in lRest. A head that is not a
    // number becomes scale 0, which yields the default price.
    const int lNo = CutToken(lRest, QStringLiteral(".")).toInt(&lOk);
    lScale = GetPriceForScaleNo(lOk ? lNo : 0);
  } else {
    lScale = GetPriceForScaleQty(pOrderQty);
  }
  const QString lField = CutToken(lRest, QStringLiteral(".")).trimmed();
  return ScaleFieldValue(lScale, lField, lRest, pOrderQty);
}

QString tPartNoPriceType::ScaleFieldValue(const tPartNoPrice& pScale, const QString& pField,
                                          const QString& pRest, qint32 pOrderQty) const {
  const auto lField = ScaleFields().constFind(pField);
  if (lField == ScaleFields().constEnd()) return QString();
  return (*lField)(pScale, pOrderQty, pRest == QLatin1String("DIGIT"));
}

// ---- tPartNoPriceTypes --------------------------------------------------------

tPartNoPriceTypes::tPartNoPriceTypes() { Clear(); }

tPartNoPriceTypes::tPartNoPriceTypes(const tPartNoPriceTypes& pSource) { CopyFrom(pSource); }

tPartNoPriceTypes& tPartNoPriceTypes::operator=(const tPartNoPriceTypes& pSource) {
  LoadFromSource(pSource);
  return *this;
}

std::unique_ptr<tPartNoPriceType> tPartNoPriceTypes::NewPriceType(const QString& pPType) const {
  return std::make_unique<tPartNoPriceType>(pPType);
}

bool tPartNoPriceTypes::AcceptsPriceType(const tPartNoPriceType&) const { return true; }

void tPartNoPriceTypes::Clear() {
  // Key and sales organisation become assigned empty texts, not unassigned values.
  vKEY = TAtomarString::Create(QString());
  vSalesOrg = TAtomarString::Create(QString());
  ClearTypes();
}

// Keeps key and sales organisation. The calculation state goes too, because it describes the
// prices being removed.
void tPartNoPriceTypes::ClearTypes() {
  vTypeIndex.clear();
  vTypes.clear();
  vLoaded = false;
  vPriceCalculationDone = false;
  vPriceCalculationContext.clear();
}

bool tPartNoPriceTypes::LoadFromSource(const tPartNoPriceTypes& pSource) { return CopyFrom(pSource); }

// Deep copy: new type objects are created, so the two lists share none. On failure the key, the
// flags and the types copied so far remain.
bool tPartNoPriceTypes::CopyFrom(const tPartNoPriceTypes& pSource) {
  if (&pSource == this) return true;
  Clear();
  vKEY = pSource.vKEY;
  vSalesOrg = pSource.vSalesOrg;
  vLoaded = pSource.vLoaded;
  vPriceCalculationDone = pSource.vPriceCalculationDone;
  vPriceCalculationContext = pSource.vPriceCalculationContext;
  for (const tPartNoPriceType* lType : pSource.vTypeIndex)
    if (!CreatePriceData(*lType)) return false;
  return true;
}

std::vector<tPartNoPriceType*>::const_iterator tPartNoPriceTypes::LowerBound(const QString& pType) const {
  return std::lower_bound(
      vTypeIndex.begin(), vTypeIndex.end(), pType,
      [](const tPartNoPriceType* pEntry, const QString& pKey) { return LessKey(pEntry->PType(), pKey); });
}

tPartNoPriceType* tPartNoPriceTypes::GetPartNoPriceType(const QString& pType) const {
  const auto lIt = LowerBound(pType);
  // The lower bound is the first name not less than pType; the second comparison rules out a
  // greater one. Together they mean equal without regard to case.
  if (lIt == vTypeIndex.end() || LessKey(pType, (*lIt)->PType())) return nullptr;
  return *lIt;
}

// Numbers follow the name order, not the order of insertion, so they can shift when a type is
// added or removed.
tPartNoPriceType* tPartNoPriceTypes::GetPartNoPriceTypeNr(int pNr) const {
  if (pNr < 0 || pNr >= int(vTypeIndex.size())) return nullptr;
  return vTypeIndex[size_t(pNr)];
}

tPartNoPriceType* tPartNoPriceTypes::CreatePriceType(const QString& pPType) {
  if (tPartNoPriceType* lType = GetPartNoPriceType(pPType)) return lType;
  return InsertPriceData(NewPriceType(pPType));
}

// Takes ownership and replaces a type of the same name, whose pointers then become invalid. When
// the type is refused nothing has been moved, so the caller still owns it.
tPartNoPriceType* tPartNoPriceTypes::InsertPriceData(std::unique_ptr<tPartNoPriceType>&& pPriceType) {
  if (!pPriceType || !AcceptsPriceType(*pPriceType)) return nullptr;
  RemoveType(pPriceType->PType());
  tPartNoPriceType* lType = pPriceType.get();
  // The position is searched after RemoveType, since the removal shifts the index.
  vTypeIndex.insert(LowerBound(lType->PType()), lType);
  vTypes.push_back(std::move(pPriceType));
  return lType;
}

void tPartNoPriceTypes::RemoveType(const QString& pType) {
  const tPartNoPriceType* lType = GetPartNoPriceType(pType);
  if (!lType) return;
  // The index entry goes first, so that it does not outlive the object it points to.
  std::erase(vTypeIndex, lType);
  std::erase_if(vTypes, [lType](const std::unique_ptr<tPartNoPriceType>& p) { return p.get() == lType; });
}

void tPartNoPriceTypes::ClearCalculated() {
  // The index has to be filtered while the objects still exist, because the test reads
  // IsCalculated through its pointers.
  std::erase_if(vTypeIndex, [](const tPartNoPriceType* p) { return p->IsCalculated; });
  std::erase_if(vTypes, [](const std::unique_ptr<tPartNoPriceType>& p) { return p->IsCalculated; });
  vPriceCalculationDone = false;
  vPriceCalculationContext.clear();
}

// Keeps the types present in both lists: own A and B plus adder B and C leaves B alone, with the
// adder's prices added.
void tPartNoPriceTypes::ADD(const tPartNoPriceTypes& pAdder) {
  // Names are collected and removed after the loop, because erasing from vTypes inside it would
  // invalidate the iteration.
  std::vector<QString> lMissing;
  for (const auto& lType : vTypes) {
    if (const tPartNoPriceType* lAdd = pAdder.GetPartNoPriceType(lType->PType()))
      lType->ADD(lAdd);
    else
      lMissing.push_back(lType->PType());
  }
  for (const QString& lKey : lMissing) RemoveType(lKey);
}

tPartNoPriceType* tPartNoPriceTypes::CreatePriceData(
    const QString& pPType, const TAtomarString& pPCur, const TAtomarInteger& pPriceQty,
    const TAtomarString& pQtyUnit, const TAtomarDateTime& pDateFrom, const TAtomarDateTime& pDateTo,
    const TAtomarString& pOrgIDSupplier, bool pIsCalculated, const TAtomarInteger& pScale,
    const TAtomarCurrency& pPrice, const TAtomarBoolean& pIsOnRequest) {
  TAtomarCurrency lPrice = pPrice;
  // The flag can only switch on request on; false or unassigned leaves the state pPrice brought
  // along.
  if (pIsOnRequest.vAssigned && pIsOnRequest.vValue) lPrice.vOnRequest = true;
  return CreatePriceData(pPType, pPCur, pPriceQty, pQtyUnit, pDateFrom, pDateTo, pOrgIDSupplier,
                         pIsCalculated, pScale, lPrice);
}

tPartNoPriceType* tPartNoPriceTypes::CreatePriceData(
    const QString& pPType, const TAtomarString& pPCur, const TAtomarInteger& pPriceQty,
    const TAtomarString& pQtyUnit, const TAtomarDateTime& pDateFrom, const TAtomarDateTime& pDateTo,
    const TAtomarString& pOrgIDSupplier, bool pIsCalculated, const TAtomarInteger& pScale,
    const TAtomarCurrency& pPrice) {
  // Meant to be called once per scale: an existing type is reused, so calls with scales 1 and 10
  // build one type with two scales. The header fields are those of the last call.
  tPartNoPriceType* lType = CreatePriceType(pPType);
  if (!lType) return nullptr;
  lType->PCur = pPCur;
  lType->PriceQty = pPriceQty;
  lType->QtyUnit = pQtyUnit;
  lType->DateFrom = pDateFrom;
  lType->DateTo = pDateTo;
  lType->OrgIDSupplier = pOrgIDSupplier;
  lType->IsCalculated = pIsCalculated;
  lType->CreatePriceScale(pScale, pPrice);
  return lType;
}

// Replaces the content of an existing type of that name instead of merging scales into it.
tPartNoPriceType* tPartNoPriceTypes::CreatePriceData(const tPartNoPriceType& pPriceType) {
  tPartNoPriceType* lType = CreatePriceType(pPriceType.PType());
  if (!lType || !lType->LoadFromSource(&pPriceType)) return nullptr;
  return lType;
}

QString tPartNoPriceTypes::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  QString lRest = pValueName;
  const QString lKey = CutToken(lRest, QStringLiteral(".")).toUpper();
  const tPartNoPriceType* lType = GetPartNoPriceType(lKey);
  // An unknown type gives the marker, whereas an unknown field of a known type gives the empty
  // text, so callers can tell them apart.
  if (!lType) return PMDNoValueMarker();
  return lType->GetValueFromPMDName(lRest, pOrderQty);
}
