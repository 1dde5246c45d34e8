#pragma once
// Article data in the forms grids, exports and orders need.
//
// tQtyUnit maps the catalogue's quantity-unit codes ("ST", "SZ", "M", "P",
// "PK") to an internal number 0 … 4 (255: no unit), to the codes of
// Datanorm 4 and 5 and of EDIFACT, and to an interface text.
//
// tDeliveryClass holds a delivery time as days or as a class P, A, B, C, D
// or X (on request), converts between the two, builds the shown text and
// checks requested delivery dates against a clock that tests can replace.
//
// Stored form: wherever a delivery class is kept (cart positions, customer
// data, export and order files read back), it is stored as its days through
// asInteger; the unassigned value stands for on request (class X), and
// asClass gives the class back from the days. asString is the form of the
// catalogue column and of display texts, not a stored form: it writes a
// class with a trailing blank ("P "), which SetAsString takes back as that
// class.
//
// Both classes ask OnGetLangString for their texts with an empty language
// and the German default, and use the default without a callback.
#include <QString>
#include <functional>

#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

class tQtyUnit {
 public:
  static constexpr quint8 kNoUnit = 255;

  tQtyUnit() = default;
  explicit tQtyUnit(TLangStringHookFunc pOnGetLangString) : FOnGetLangString(std::move(pOnGetLangString)) {}

  // The catalogue code; empty for no unit.
  QString QUnitCode() const;
  // Exactly "ST", "SZ", "M", "P" or "PK" (with case); any other text: no unit.
  void SetQUnitCode(const QString& pCode);
  quint8 QUnitAsNumber() const { return vQUnit; }
  // 0 … 4; anything else: no unit.
  void SetQUnitAsNumber(int pNumber);
  static constexpr int QUnitCount() { return 5; }
  // "PCE" for no unit.
  QString QUnitEDIFACTText() const;
  // For Datanorm 4 or 5; empty for other versions and for no unit.
  QString GetQUnitDatanormText(int pDatanormVersion) const;
  // Empty for no unit.
  QString QUnitLangText() const;

  const TLangStringHookFunc& OnGetLangString() const { return FOnGetLangString; }
  void SetOnGetLangString(TLangStringHookFunc pHook) { FOnGetLangString = std::move(pHook); }

 private:
  quint8 vQUnit = kNoUnit;
  TLangStringHookFunc FOnGetLangString;
};

enum tDeliveryClassType { dcNone, dcDays, dcClass };
enum tDeliveryClasses { dcc_None, dcc_P, dcc_A, dcc_B, dcc_C, dcc_D, dcc_X };
// Calendar days (seven to a week) or working days (five to a week).
enum tDeliveryClassWeekTypes { dcdWeekday, dcdWorkday };

class tDeliveryClass {
 public:
  static constexpr int kOnRequestDays = 99999;
  // Day counts above this are shown as on request.
  static constexpr int kMaxShownDays = 1000;
  using TNowFunc = std::function<TDateTime()>;

  explicit tDeliveryClass(bool pShowOnlyClass) : vShowOnlyClass(pShowOnlyClass) {}
  tDeliveryClass(bool pShowOnlyClass, TLangStringHookFunc pOnGetLangString)
      : vShowOnlyClass(pShowOnlyClass), FOnGetLangString(std::move(pOnGetLangString)) {}

  tDeliveryClassType DCType() const { return vDCType; }
  // The days become 0 unless dcDays, the class dcc_None unless dcClass.
  void SetDCType(tDeliveryClassType pType);
  tDeliveryClasses DCClass() const { return vDCClass; }
  // Type dcClass, then the class.
  void SetDCClass(tDeliveryClasses pClass);

  // The days, or the class's working-day border; 0 for dcNone.
  int asDays() const;
  void SetAsDays(int pDays);
  // The class, or for days the first class whose working-day border holds
  // them (dcc_None above 99999).
  tDeliveryClasses asClass() const;
  // The stored form: asDays, assigned up to 1000 days; unassigned (on
  // request) above. Writing an unassigned value gives 99999 days.
  TAtomarInteger asInteger() const;
  void SetAsInteger(const TAtomarInteger& pValue);
  // Days in decimal, or for a class "P ", "A ", "B ", "C ", "D ", "X".
  QString asString() const;
  // A whole number other than -1 gives days; P, A, B, C or D that class
  // (blanks around it ignored); any other text class X.
  void SetAsString(const QString& pValue);
  // "5 Tage", "1 Tag" or "Auf Anfrage"; a class as "B (5 Tage)", "(Auf
  // Anfrage)" for X; with ShowOnlyClass just "B " and nothing for X.
  QString asShownText() const;
  static constexpr int DCClassCount() { return 6; }

  // The first class whose border of that week type holds the period.
  void SetClassBy(int pDays, int pWeeks, int pMonth, tDeliveryClassWeekTypes pWeekType);
  // The class's border in days of pWeekType; with pLowBorder the border of
  // the class below it (plus one day above class A). Days give themselves,
  // as calendar days for dcdWeekday.
  int GetDaysBorder(tDeliveryClassWeekTypes pWeekType, bool pLowBorder) const;
  // The date part of pFromDate plus the low calendar-day border.
  TDateTime GetMinimumDeliveryDate(TDateTime pFromDate) const;
  // pFromDate plus the calendar-day border.
  TDateTime GetSecureDeliveryDate(TDateTime pFromDate) const;
  // pDate lies in the future and enough whole days from today: the class's
  // border with pSecureCheck, its low border without.
  bool CheckDeliveryDate(TDateTime pDate, bool pSecureCheck) const;

  bool ShowOnlyClass() const { return vShowOnlyClass; }
  const TLangStringHookFunc& OnGetLangString() const { return FOnGetLangString; }
  void SetOnGetLangString(TLangStringHookFunc pHook) { FOnGetLangString = std::move(pHook); }
  // The clock of CheckDeliveryDate; none: the system clock.
  void SetNowFunc(TNowFunc pNow) { FNow = std::move(pNow); }

 private:
  QString LangText(const char* pKey, const char* pDefault) const;
  TDateTime Now() const;

  tDeliveryClassType vDCType = dcNone;
  tDeliveryClasses vDCClass = dcc_None;
  int vDCDays = 0;
  bool vShowOnlyClass = false;
  TLangStringHookFunc FOnGetLangString;
  TNowFunc FNow;
};
