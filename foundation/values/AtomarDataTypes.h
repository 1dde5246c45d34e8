#pragma once
// Nullable values: a value together with whether it was given at all, so a
// field missing in a database row, an XML file or a user entry stays apart
// from zero or the empty text. Plain value types; a default-constructed
// record is unassigned. Texts follow the process-wide format settings
// (ValueConversion.h).
#include <QString>
#include <QVariant>

#include "foundation/values/ValueConversion.h"

struct TAtomarString {
  QString vValue;
  bool vAssigned = false;

  static TAtomarString Create(const QString& pVal);
  static TAtomarString Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  static TAtomarString Create(const QVariant& pVal);
  static TAtomarString Create(const TAtomarString& pVal) { return pVal; }

  // Assigned, also for the empty text.
  void SetValue(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
  bool IsEqual(const TAtomarString& pCompare) const;
  bool HasValue() const;
};

struct TAtomarInteger {
  qint32 vValue = 0;
  bool vAssigned = false;

  static TAtomarInteger Create(const QString& pVal);
  static TAtomarInteger Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  static TAtomarInteger Create(const QVariant& pVal);
  static TAtomarInteger Create(qint32 pVal);
  static TAtomarInteger Create(double pVal) = delete;
  static TAtomarInteger Create(const TAtomarInteger& pVal) { return pVal; }

  void SetValue(qint32 pValue);
  QString GetAsString() const;
  void SetAsString(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
  bool IsEqual(const TAtomarInteger& pCompare) const;
};

struct TAtomarFloat {
  double vValue = 0;
  bool vAssigned = false;

  static TAtomarFloat Create(const QString& pVal);
  static TAtomarFloat Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  // pDecimalChar stands for the decimal separator in pVal.
  static TAtomarFloat Create(const QString& pVal, const QString& pDecimalChar);
  static TAtomarFloat Create(const QVariant& pVal);
  static TAtomarFloat Create(double pVal);
  static TAtomarFloat Create(const TAtomarFloat& pVal) { return pVal; }

  void SetValue(double pValue);
  QString GetAsString() const;
  void SetAsString(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
  // Whether the value has a fractional part; the assigned flag is not looked at.
  bool HasDigits() const;
  // Rounded half away from zero to pDecimalPlaces (0 or less: none) and
  // written with thousands separators; empty when unassigned or when the
  // value is too large to round.
  QString ValueAsStrF(int pDecimalPlaces) const;
  // As above without thousands separators and with pDecimalSeparator.
  QString ValueAsStrF(int pDecimalPlaces, const QString& pDecimalSeparator) const;
  // GetAsString with pDecimalSeparator.
  QString ValueAsStrF(const QString& pDecimalSeparator) const;
};

struct TAtomarCurrency {
  Currency vValue;
  bool vAssigned = false;
  // Price on request: never shown as a number, and it spreads into sums.
  bool vOnRequest = false;

  static TAtomarCurrency Create(Currency pVal);
  static TAtomarCurrency Create(const QString& pVal);
  static TAtomarCurrency Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  // pDecimalSeparator stands for the decimal separator in pVal.
  static TAtomarCurrency Create(const QString& pVal, const QString& pDecimalSeparator);
  static TAtomarCurrency Create(const QVariant& pVal);
  static TAtomarCurrency Create(double pVal) = delete;  // say Currency::FromDouble
  static TAtomarCurrency Create(const TAtomarCurrency& pVal) { return pVal; }

  // Assigned and no longer on request.
  void SetValue(Currency pValue);
  QString GetAsString() const;
  // Text that is not an amount (the empty text too) gives an unassigned
  // amount on request; only the text "\0" leaves it not on request.
  void SetAsString(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
  bool IsEqual(const TAtomarCurrency& pCompare) const;
  void ADD(const TAtomarCurrency& pAdder);
  // Rounded amount with thousands separators, a blank and the sign; empty
  // when unassigned or on request.
  QString ValueAsStrF(const QString& pCurSign, int pDecimalPlaces) const;
  // As above without thousands separators and with pDecimalSeparator.
  QString ValueAsStrF(const QString& pCurSign, int pDecimalPlaces, const QString& pDecimalSeparator) const;
};

struct TAtomarDateTime {
  TDateTime vValue = 0;
  bool vAssigned = false;

  static TAtomarDateTime Create(const QString& pVal);
  static TAtomarDateTime Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  static TAtomarDateTime Create(const QVariant& pVal);
  static TAtomarDateTime Create(TDateTime pVal);
  // pVal read as yyyymmdd.
  static TAtomarDateTime Create(qint32 pVal);
  static TAtomarDateTime Create(const TAtomarDateTime& pVal) { return pVal; }

  // A negative value is kept but unassigned.
  void SetValue(TDateTime pValue);
  QString GetAsString() const;
  void SetAsString(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
  bool HasDate() const;
  // yyyymmdd; 0 without a date or before 1900-01-01.
  qint32 GetAsInteger() const;
  void SetAsInteger(qint32 pValue);
  QString ValueAsStrF(bool pWithTime) const;
  // mm/dd/yyyy.
  QString ValueAsUSDateStr() const;
  QString GetTimeAsString() const;
};

struct TAtomarBoolean {
  // Texts by which the value is written and read; compared with trimmed,
  // upper-cased input, so give them in upper case.
  QString vTrueText;
  QString vFalseText;
  bool vValue = false;
  bool vAssigned = false;

  // Without texts: "1" and "0".
  static TAtomarBoolean Create(const QString& pVal);
  static TAtomarBoolean Create(const char* pVal) { return Create(QString::fromUtf8(pVal)); }
  static TAtomarBoolean Create(const QVariant& pVal);
  static TAtomarBoolean Create(bool pVal);
  static TAtomarBoolean Create(const QString& pVal, const QString& pTrueText, const QString& pFalseText);
  static TAtomarBoolean Create(const char* pVal, const QString& pTrueText, const QString& pFalseText) {
    return Create(QString::fromUtf8(pVal), pTrueText, pFalseText);
  }
  static TAtomarBoolean Create(const QVariant& pVal, const QString& pTrueText, const QString& pFalseText);
  static TAtomarBoolean Create(bool pVal, const QString& pTrueText, const QString& pFalseText);
  static TAtomarBoolean Create(const TAtomarBoolean& pVal) { return pVal; }

  void SetValue(bool pValue);
  QString GetAsString() const;
  void SetAsString(const QString& pValue);
  QVariant GetAsVariant() const;
  void SetAsVariant(const QVariant& pValue);
};
