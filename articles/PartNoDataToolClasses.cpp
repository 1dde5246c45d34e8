/*
 * Translates quantity units and delivery times between their catalogue, exchange and display forms
 * by means of two constant tables. A unit is held as an index into the unit table, with 255 for
 * none, and each getter checks that index before reading a row. A delivery time is held as days or
 * as a class, and SetDCType keeps the value of the other kind cleared. Conversions between days
 * and classes, and the date checks, search the class borders in rising order, so the order of that
 * table matters.
 */
#include "articles/PartNoDataToolClasses.h"

#include <QDateTime>
#include <cmath>
#include <iterator>

namespace {

// ---- quantity units -------------------------------------------------------------

struct tQtyUnitRow {
  const char* vCode;
  const char* vDatanorm4;
  const char* vDatanorm5;
  const char* vEDIFACT;
  const char* vTextKey;
  // Read as UTF-8, unlike the other columns, because it holds letters outside ASCII such as the
  // "ü" in "Stück".
  const char* vDefaultText;
};

// Indexed by the internal unit number.
constexpr tQtyUnitRow kQtyUnits[tQtyUnit::QUnitCount()] = {
    {"ST", "ST", "PCE", "PCE", "IDUnitText_Piece", "Stück"},
    {"SZ", "SA", "SET", "SET", "IDUnitText_Set", "Satz"},
    {"M", "M", "MTR", "MTR", "IDUnitText_Meter", "Meter"},
    {"P", "PAA", "PR", "PR", "IDUnitText_Pair", "Paar"},
    {"PK", "PG", "SET", "PK", "IDUnitText_Package", "Packung"},
};

// The same code as for pieces, so the EDIFACT text alone does not tell a missing unit from "ST".
const char* const kNoUnitEDIFACT = "PCE";

// ---- delivery classes -----------------------------------------------------------

struct tClassBorder {
  tDeliveryClasses vClass;
  const char* vText;  // as asString writes it
  // The longest period the class still covers. Both columns describe the same span: 15 working
  // days are three weeks, hence 21 calendar days for class C.
  int vWorkdays;
  int vWeekdays;
};

// In class order; an entry's position is its number 1 … 6.
constexpr tClassBorder kClassBorders[tDeliveryClass::DCClassCount()] = {
    {dcc_P, "P ", 1, 1},   {dcc_A, "A ", 2, 3},
    {dcc_B, "B ", 5, 7},   {dcc_C, "C ", 15, 21},
    {dcc_D, "D ", 30, 42}, {dcc_X, "X", tDeliveryClass::kOnRequestDays, tDeliveryClass::kOnRequestDays},
};

// The letters SetAsString takes for a class; everything else is X.
constexpr struct {
  char vLetter;
  tDeliveryClasses vClass;
} kClassLetters[] = {{'P', dcc_P}, {'A', dcc_A}, {'B', dcc_B}, {'C', dcc_C}, {'D', dcc_D}};

// Null for dcc_None, which has no row.
const tClassBorder* BorderOf(tDeliveryClasses pClass) {
  for (const tClassBorder& lBorder : kClassBorders)
    if (lBorder.vClass == pClass) return &lBorder;
  return nullptr;
}

int BorderFor(const tClassBorder& pBorder, tDeliveryClassWeekTypes pWeekType) {
  return pWeekType == dcdWeekday ? pBorder.vWeekdays : pBorder.vWorkdays;
}

QString Latin1(const char* pText) { return QString::fromLatin1(pText); }

}  // namespace

// ---- tQtyUnit -------------------------------------------------------------------

QString tQtyUnit::QUnitCode() const {
  return vQUnit < QUnitCount() ? Latin1(kQtyUnits[vQUnit].vCode) : QString();
}

void tQtyUnit::SetQUnitCode(const QString& pCode) {
  // Cleared first, so that an unknown code removes the earlier unit instead of keeping it.
  vQUnit = kNoUnit;
  for (quint8 i = 0; i < QUnitCount(); ++i)
    if (pCode == QLatin1String(kQtyUnits[i].vCode)) vQUnit = i;
}

void tQtyUnit::SetQUnitAsNumber(int pNumber) {
  // The range is checked before the cast, since 256 would wrap to 0 in a quint8 and turn into
  // pieces.
  vQUnit = (pNumber >= 0 && pNumber < QUnitCount()) ? quint8(pNumber) : kNoUnit;
}

QString tQtyUnit::QUnitEDIFACTText() const {
  return Latin1(vQUnit < QUnitCount() ? kQtyUnits[vQUnit].vEDIFACT : kNoUnitEDIFACT);
}

// "SZ" gives "SA" in version 4 and "SET" in version 5. Version 5 writes "SET" for "PK" as well, so
// the text cannot always be turned back into a unit.
QString tQtyUnit::GetQUnitDatanormText(int pDatanormVersion) const {
  if (vQUnit >= QUnitCount()) return QString();
  if (pDatanormVersion == 4) return Latin1(kQtyUnits[vQUnit].vDatanorm4);
  if (pDatanormVersion == 5) return Latin1(kQtyUnits[vQUnit].vDatanorm5);
  return QString();
}

QString tQtyUnit::QUnitLangText() const {
  if (vQUnit >= QUnitCount()) return QString();
  const QString lKey = Latin1(kQtyUnits[vQUnit].vTextKey);
  const QString lDefault = QString::fromUtf8(kQtyUnits[vQUnit].vDefaultText);
  return FOnGetLangString ? FOnGetLangString(lKey, QString(), lDefault) : lDefault;
}

// ---- tDeliveryClass -------------------------------------------------------------

void tDeliveryClass::SetDCType(tDeliveryClassType pType) {
  // Choosing the type already in force keeps its value; a change of type discards the old one.
  vDCType = pType;
  if (pType != dcDays) vDCDays = 0;
  if (pType != dcClass) vDCClass = dcc_None;
}

// dcc_None is accepted too and gives a class without a border: asDays is then 0 and asString
// empty.
void tDeliveryClass::SetDCClass(tDeliveryClasses pClass) {
  SetDCType(dcClass);
  vDCClass = pClass;
}

int tDeliveryClass::asDays() const {
  if (vDCType == dcDays) return vDCDays;
  if (vDCType == dcClass) {
    const tClassBorder* lBorder = BorderOf(vDCClass);
    return lBorder ? lBorder->vWorkdays : 0;
  }
  return 0;
}

void tDeliveryClass::SetAsDays(int pDays) {
  SetDCType(dcDays);
  vDCDays = pDays;
}

// For days, the first border that is large enough wins: 4 days give B (5), 16 give D (30), 31 give
// X. Zero and negative days give P.
tDeliveryClasses tDeliveryClass::asClass() const {
  if (vDCType == dcClass) return vDCClass;
  if (vDCType != dcDays) return dcc_None;
  for (const tClassBorder& lBorder : kClassBorders)
    if (lBorder.vWorkdays >= vDCDays) return lBorder.vClass;
  return dcc_None;
}

// 1000 days are still assigned, 1001 are not, and neither is class X with its 99999. Class D is
// stored as 30, from which asClass finds D again.
TAtomarInteger tDeliveryClass::asInteger() const {
  const int lDays = asDays();
  return lDays <= kMaxShownDays ? TAtomarInteger::Create(qint32(lDays)) : TAtomarInteger();
}

// The result is held as days even if a class was stored; the 99999 days of an unassigned value
// lead asClass to X.
void tDeliveryClass::SetAsInteger(const TAtomarInteger& pValue) {
  SetAsDays(pValue.vAssigned ? pValue.vValue : kOnRequestDays);
}

QString tDeliveryClass::asString() const {
  if (vDCType != dcClass) return QString::number(asDays());
  const tClassBorder* lBorder = BorderOf(vDCClass);
  return lBorder ? Latin1(lBorder->vText) : QString();
}

void tDeliveryClass::SetAsString(const QString& pValue) {
  // Blanks around the text are ignored, so that a class reads back what
  // asString wrote ("P ").
  const QString lText = pValue.trimmed();
  bool lOk = false;
  const int lDays = lText.toInt(&lOk);
  // "12" becomes 12 days, while "-1" passes on to the letters, matches none and ends as class X.
  // Empty text takes the same way.
  if (lOk && lDays != -1) {
    SetAsDays(lDays);
    return;
  }
  for (const auto& lLetter : kClassLetters) {
    // The whole text has to match with case, so "p" or "P1" becomes class X.
    if (lText == QLatin1Char(lLetter.vLetter)) {
      SetDCClass(lLetter.vClass);
      return;
    }
  }
  SetDCClass(dcc_X);
}

// Builds the day text first, then puts it in brackets behind the class letter. With ShowOnlyClass
// the day text stays empty, so a delivery time held as days shows nothing.
QString tDeliveryClass::asShownText() const {
  QString lText;
  if (!vShowOnlyClass) {
    const int lDays = asDays();
    // Zero days, as for dcNone, are shown as on request too, just like counts above the limit.
    if (lDays >= 1 && lDays <= kMaxShownDays)
      lText =
          QString::number(lDays) + QLatin1Char(' ') +
          (lDays == 1 ? LangText("IDDeliveryClass_Day", "Tag") : LangText("IDDeliveryClass_Days", "Tage"));
    else
      lText = LangText("IDDeliveryClass_OnRequest", "Auf Anfrage");
  }
  if (vDCType != dcClass) return lText;
  if (!vShowOnlyClass) lText = QLatin1Char('(') + lText + QLatin1Char(')');
  switch (vDCClass) {
    case dcc_None:
      return QString();
    case dcc_X:
      return lText;
    default:
      // The classes left here are P to D, which all have a row, so BorderOf cannot return null.
      return Latin1(BorderOf(vDCClass)->vText) + lText;
  }
}

void tDeliveryClass::SetClassBy(int pDays, int pWeeks, int pMonth, tDeliveryClassWeekTypes pWeekType) {
  // A month counts as four weeks. One week and two days make 7 working days or 9 calendar days,
  // class C either way. The sum is formed in 64 bits so that large arguments do not overflow.
  const qint64 lTotal = pWeekType == dcdWeekday ? qint64(pDays) + qint64(pWeeks) * 7 + qint64(pMonth) * 28
                                                : qint64(pDays) + qint64(pWeeks) * 5 + qint64(pMonth) * 20;
  // A total above 99999 fits no border and leaves the object unchanged.
  for (const tClassBorder& lBorder : kClassBorders) {
    if (BorderFor(lBorder, pWeekType) >= lTotal) {
      SetDCClass(lBorder.vClass);
      return;
    }
  }
}

int tDeliveryClass::GetDaysBorder(tDeliveryClassWeekTypes pWeekType, bool pLowBorder) const {
  if (vDCType == dcDays) {
    if (pWeekType != dcdWeekday) return vDCDays;
    // Full working weeks become seven days and the rest is added as it is: 12 working days give 2
    // * 7 + 2 = 16. The low border makes no difference for days.
    return (vDCDays / 5) * 7 + vDCDays % 5;
  }
  // Starts at the last row, so a missing class is treated like X.
  int lNo = int(std::size(kClassBorders));
  for (int i = 0; i < int(std::size(kClassBorders)); ++i)
    if (kClassBorders[i].vClass == vDCClass) lNo = i + 1;
  int lAdded = 0;
  // The low border is the next lower class's border plus one: B in calendar days gives 3 + 1 = 4.
  // Class A takes P's border of 1 unchanged, and P has no class below it, which gives 0.
  if (pLowBorder) {
    --lNo;
    if (vDCClass != dcc_A) lAdded = 1;
  }
  if (lNo == 0) return 0;
  if (pWeekType != dcdWeekday && pWeekType != dcdWorkday) return kOnRequestDays;
  return BorderFor(kClassBorders[lNo - 1], pWeekType) + lAdded;
}

// Drops the time of day, while GetSecureDeliveryDate keeps it. For class B the two add 4 and 7
// days.
TDateTime tDeliveryClass::GetMinimumDeliveryDate(TDateTime pFromDate) const {
  return std::trunc(pFromDate) + GetDaysBorder(dcdWeekday, true);
}

TDateTime tDeliveryClass::GetSecureDeliveryDate(TDateTime pFromDate) const {
  return pFromDate + GetDaysBorder(dcdWeekday, false);
}

bool tDeliveryClass::CheckDeliveryDate(TDateTime pDate, bool pSecureCheck) const {
  // The clock is read once, so both conditions judge the same moment.
  const TDateTime lNow = Now();
  const double lWholeDays = std::floor(pDate) - std::floor(lNow);
  // The second condition matters when the border is 0, as for P without the secure check: a time
  // earlier today has the required whole days but is already past.
  return lWholeDays >= GetDaysBorder(dcdWeekday, !pSecureCheck) && pDate > lNow;
}

QString tDeliveryClass::LangText(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return FOnGetLangString ? FOnGetLangString(Latin1(pKey), QString(), lDefault) : lDefault;
}

TDateTime tDeliveryClass::Now() const {
  return FNow ? FNow() : QDateTimeToDateTime(QDateTime::currentDateTime());
}
