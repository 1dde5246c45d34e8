/*
 * Implements small value classes of the catalogue: weights, dimensions and texts in several
 * languages. Weights and dimensions keep numbers beside a unit code and convert through two scale
 * tables, ignoring the case of the unit. A weight can be "on request" instead of having a number.
 * TMultiLangText owns one object per entry; its setters and its merge go through EntryFor, which
 * finds the entry of a language or appends one. Assigned flags travel with the values, so that
 * missing data can be told from zero or empty text.
 */
#include "articles/CommonDataClasses.h"

#include <iterator>

namespace {

// A unit and how many of the smallest unit of its kind it holds.
struct tUnitScale {
  QLatin1String vCode;
  double vScale;
};

// Each scale must be a whole multiple of the smaller ones in its table, which keeps the factor in
// ConvertUnit whole. The codes must be upper case, because FindUnit compares them exactly.
constexpr tUnitScale kWeightUnits[] = {
    {QLatin1String("G"), 1}, {QLatin1String("KG"), 1e3}, {QLatin1String("T"), 1e6}};
constexpr tUnitScale kLengthUnits[] = {
    {QLatin1String("MM"), 1}, {QLatin1String("CM"), 10}, {QLatin1String("M"), 1000}};

template <size_t N>
const tUnitScale* FindUnit(const tUnitScale (&pUnits)[N], const QString& pUpperCode) {
  for (const tUnitScale& lUnit : pUnits)
    if (lUnit.vCode == pUpperCode) return &lUnit;
  return nullptr;
}

// Converts between two upper-case units of one kind; false when either is
// not of that kind. One multiplication or division by a whole factor, so
// 1500 G is exactly 1.5 KG.
template <size_t N>
bool ConvertUnit(double pValue, const QString& pFrom, const QString& pTo, const tUnitScale (&pUnits)[N],
                 double& pResult) {
  const tUnitScale* lFrom = FindUnit(pUnits, pFrom);
  const tUnitScale* lTo = FindUnit(pUnits, pTo);
  // pResult is left untouched on failure, and TDimensions::ConvertedTo relies on that.
  if (!lFrom || !lTo) return false;
  // The larger scale is always divided by the smaller. 2.5 M to CM is 2.5 * 100 = 250, and back it
  // is 250 / 100. A factor of 0.01 would not be exact in a double.
  pResult = lFrom->vScale >= lTo->vScale ? pValue * (lFrom->vScale / lTo->vScale)
                                         : pValue / (lTo->vScale / lFrom->vScale);
  return true;
}

// An unassigned flag counts as false, whatever value it holds.
bool IsTrue(const TAtomarBoolean& pValue) { return pValue.vAssigned && pValue.vValue; }

}  // namespace

// ---- TWeight ----------------------------------------------------------------

void TWeight::Clear() {
  vValue = TAtomarFloat();
  vWUnit = TAtomarString();
  vOnRequest = TAtomarBoolean();
}

bool TWeight::LoadFromSource(const TAtomarFloat& pValue, const TAtomarString& pWUnit) {
  // Without a flag from the source, a weight that lacks its value or its unit counts as on
  // request.
  return LoadFromSource(pValue, pWUnit, TAtomarBoolean::Create(!pValue.vAssigned || !pWUnit.vAssigned));
}

bool TWeight::LoadFromSource(const TAtomarFloat& pValue, const TAtomarString& pWUnit,
                             const TAtomarBoolean& pOnRequest) {
  vValue = pValue;
  vWUnit = pWUnit;
  vOnRequest = pOnRequest;
  return true;
}

bool TWeight::LoadFromSource(const TWeight& pSource) {
  *this = pSource;
  return true;
}

// On request counts as assigned although there is no number, so callers that need one have to test
// that flag as well.
bool TWeight::Assigned() const { return (vValue.vAssigned && vWUnit.vAssigned) || IsTrue(vOnRequest); }

void TWeight::AddWeight(const TWeight& pAdd) {
  // A sum needs an assigned start: an unassigned weight stays unassigned, and one on request stays
  // so whatever is added.
  if (!Assigned() || IsTrue(vOnRequest)) return;
  if (!pAdd.vValue.vAssigned && !pAdd.vOnRequest.vAssigned) return;
  // One part on request puts the whole sum on request. The number is reset so that no partial sum
  // is left in it.
  if (IsTrue(pAdd.vOnRequest)) {
    vOnRequest = TAtomarBoolean::Create(true);
    vValue = TAtomarFloat::Create(0.0);
    vWUnit = TAtomarString::Create(QString());
    return;
  }
  // A part without a unit is taken to be in the sum's unit, and a sum with an empty unit adopts
  // that of the part.
  const TAtomarString lAddUnit = pAdd.vWUnit.vAssigned ? pAdd.vWUnit : vWUnit;
  if (vWUnit.vValue.isEmpty()) vWUnit = lAddUnit;
  double lAdd = pAdd.vValue.vValue;
  // The part is converted to the sum's unit: 1 KG plus 500 G adds 500 / 1000 = 0.5 and gives 1.5
  // KG.
  if (lAddUnit.vValue.toUpper() != vWUnit.vValue.toUpper()) {
    TWeight lConverted(pAdd);
    lConverted.vWUnit = lAddUnit;
    lAdd = lConverted.GetAsUnit(vWUnit.vValue).vValue;
  }
  vValue = TAtomarFloat::Create(vValue.vValue + lAdd);
}

TAtomarFloat TWeight::GetAsUnit(const QString& pUnit) const {
  // No unit asked: the weight's own, whatever it is.
  if (pUnit.isEmpty()) return vValue;
  const QString lOwn = vWUnit.vValue.toUpper();
  const QString lTo = pUnit.toUpper();
  // Compared before the tables are used, so a unit they don't list, such as OZ, can still be asked
  // for as itself. A pair that can't be converted gives an unassigned result.
  if (lOwn == lTo) return vValue;
  double lResult = 0;
  if (!ConvertUnit(vValue.vValue, lOwn, lTo, kWeightUnits, lResult)) return TAtomarFloat();
  return TAtomarFloat::Create(lResult);
}

QString TWeight::GetAsText(bool pWithUnit) const {
  if (!Assigned() || IsTrue(vOnRequest)) return QString();
  const QString lUnit = vWUnit.vValue.toUpper();
  // Zero ounces stand for "no weight" in the catalogue data.
  if (vWUnit.vAssigned && lUnit == QLatin1String("OZ") && (!vValue.vAssigned || vValue.vValue == 0))
    return QString();
  // Three places keep single grams visible in kilograms (0.001 KG). Grams get places only when
  // HasDigits reports some, and other units get two.
  int lPlaces = 2;
  if (lUnit == QLatin1String("KG"))
    lPlaces = 3;
  else if (lUnit == QLatin1String("G"))
    lPlaces = vValue.HasDigits() ? 2 : 0;
  QString lText = vValue.ValueAsStrF(lPlaces);
  if (pWithUnit) lText += QLatin1Char(' ') + vWUnit.vValue;
  return lText;
}

// ---- TDimensions ------------------------------------------------------------

void TDimensions::Clear() {
  vLength = TAtomarFloat();
  vWidth = TAtomarFloat();
  vHeight = TAtomarFloat();
  vMUnit = TAtomarString();
}

bool TDimensions::LoadFromSource(const TDimensions& pSource) {
  *this = pSource;
  return true;
}

bool TDimensions::Assigned() const {
  // One missing side or a missing unit makes the whole set unassigned, and its text is then empty.
  return vLength.vAssigned && vWidth.vAssigned && vHeight.vAssigned && vMUnit.vAssigned;
}

TAtomarFloat TDimensions::ConvertedTo(const TAtomarFloat& pValue, const QString& pUnit) const {
  // Starting from a copy keeps the assigned flag, and also the plain value when a unit is not in
  // the table.
  TAtomarFloat lResult = pValue;
  const QString lOwn = vMUnit.vValue.toUpper();
  const QString lTo = pUnit.isEmpty() ? lOwn : pUnit.toUpper();
  if (lOwn != lTo) ConvertUnit(pValue.vValue, lOwn, lTo, kLengthUnits, lResult.vValue);
  return lResult;
}

TAtomarFloat TDimensions::GetLengthAs(const QString& pUnit) const { return ConvertedTo(vLength, pUnit); }
TAtomarFloat TDimensions::GetWidthAs(const QString& pUnit) const { return ConvertedTo(vWidth, pUnit); }
TAtomarFloat TDimensions::GetHeightAs(const QString& pUnit) const { return ConvertedTo(vHeight, pUnit); }

QString TDimensions::GetAsText() const {
  if (!Assigned()) return QString();
  const QString lUnit = QLatin1Char(' ') + vMUnit.vValue;
  const QString lTimes = QStringLiteral(" x ");
  // Width comes before length: width 10, length 20 and height 5 appear in that order, each
  // followed by the unit.
  return vWidth.ValueAsStrF(2) + lUnit + lTimes + vLength.ValueAsStrF(2) + lUnit + lTimes +
         vHeight.ValueAsStrF(2) + lUnit;
}

// ---- TLangText --------------------------------------------------------------

TLangText::TLangText(const QString& pLangISO) : vLangISO(pLangISO), vText(TAtomarString::Create(QString())) {}

TLangText::TLangText(const QString& pLangISO, const TAtomarString& pVal) : vLangISO(pLangISO), vText(pVal) {}

TLangText::TLangText(const QString& pLangISO, const TAtomarString& pVal, const TAtomarDateTime& pDate)
    : vLangISO(pLangISO), vText(pVal), vChanged(pDate) {}

bool TLangText::LoadFromSource(const TLangText& pSource) {
  *this = pSource;
  return true;
}

void TLangText::Clear() {
  vLangISO.clear();
  vText = TAtomarString();
  vChanged = TAtomarDateTime();
}

// ---- TMultiLangText ---------------------------------------------------------

TMultiLangText::TMultiLangText(const TMultiLangText& pSource) { LoadFromSource(pSource); }

TMultiLangText& TMultiLangText::operator=(const TMultiLangText& pSource) {
  // LoadFromSource appends, so the old entries must be cleared first. Without this test, assigning
  // an object to itself would clear its own source.
  if (this != &pSource) {
    Clear();
    LoadFromSource(pSource);
  }
  return *this;
}

// The object keeps ownership. Entries are allocated one by one, so the pointer stays valid when
// others are appended.
TLangText* TMultiLangText::Items(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  return vItems[size_t(pIndex)].get();
}

bool TMultiLangText::LoadFromSource(const TMultiLangText& pSource) {
  // Appending to the list while looping over it would invalidate the loop, so the object loads
  // from a copy. The copy has another address, which ends the recursion.
  if (&pSource == this) {
    const TMultiLangText copy(pSource);
    return LoadFromSource(copy);
  }
  // Copies are appended without looking for a language already present, unlike in
  // AddMultiLangText.
  for (const auto& item : pSource.vItems) vItems.push_back(std::make_unique<TLangText>(*item));
  return true;
}

bool TMultiLangText::LangISOExists(const QString& pLangISO) const {
  return GetAsLangText(pLangISO) != nullptr;
}

// Case is ignored, and the first match wins if a language occurs twice.
TLangText* TMultiLangText::GetAsLangText(const QString& pLangISO) const {
  const QString iso = pLangISO.toUpper();
  for (const auto& item : vItems)
    if (item->LangISO().toUpper() == iso) return item.get();
  return nullptr;
}

void TMultiLangText::SetLangText(const QString& pLangISO, const QString& pData) {
  SetLangText(pLangISO, TAtomarString::Create(pData));
}

void TMultiLangText::SetLangText(const QString& pLangISO, const TAtomarString& pData) {
  // Setting a text without a date also resets the entry's change date to an unassigned one.
  SetLangText(pLangISO, pData, TAtomarDateTime());
}

void TMultiLangText::SetLangText(const QString& pLangISO, const TAtomarString& pData,
                                 const TAtomarDateTime& pChanged) {
  TLangText& lEntry = EntryFor(pLangISO);
  lEntry.SetText(pData);
  lEntry.SetChanged(pChanged);
}

void TMultiLangText::SetLangText(const TLangText& pData) {
  SetLangText(pData.LangISO(), pData.Text(), pData.Changed());
}

void TMultiLangText::AddMultiLangText(const TMultiLangText& pMLText, bool pWithCRLF) {
  // Adding an object to itself reads from a copy, so the source doesn't change during the loop.
  if (&pMLText == this) {
    const TMultiLangText lCopy(pMLText);
    AddMultiLangText(lCopy, pWithCRLF);
    return;
  }
  for (const auto& lOther : pMLText.vItems) {
    TLangText& lEntry = EntryFor(lOther->LangISO());
    TAtomarString lText = lEntry.Text();
    const TAtomarString& lAdd = lOther->Text();
    // The line break goes only between two texts that are not empty: "A" and "B" give "A", CR LF,
    // "B", while an empty text and "B" give just "B".
    if (pWithCRLF && !lText.vValue.isEmpty() && !lAdd.vValue.isEmpty())
      lText.vValue += QStringLiteral("\r\n");
    lText.vValue += lAdd.vValue;
    lText.vAssigned = lText.vAssigned || lAdd.vAssigned;
    lEntry.SetText(lText);
    // Change dates compare by day.
    const qint32 lOtherDay = lOther->Changed().GetAsInteger();
    // The later day wins. When the other one is not later, the entry keeps its own date unchanged.
    if (lOtherDay > lEntry.Changed().GetAsInteger()) lEntry.SetChanged(TAtomarDateTime::Create(lOtherDay));
  }
}

// A new entry keeps the language code as the caller wrote it, since only the search ignores case.
TLangText& TMultiLangText::EntryFor(const QString& pLangISO) {
  if (TLangText* lEntry = GetAsLangText(pLangISO)) return *lEntry;
  vItems.push_back(std::make_unique<TLangText>(pLangISO));
  return *vItems.back();
}
