/*
 * Format is the single entry: it picks a branch by the mask and passes weights, RoHS dates and
 * take-back codes to their own methods, which get their words through LString and their numbers
 * through Number. Units and delivery classes go through two helper objects that live as long as
 * the formatter. Format is const but still changes the state of these helpers, so a value is set
 * and its text read back within the same call.
 */
#include "catalog/grid/DataViewFormatter.h"

#include <QDate>
#include <cmath>

#include "articles/PartNoDataToolClasses.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// The RoHS date that marks an article as not conforming.
const QDate kNotConforming(2099, 12, 31);

// A RoHS date: yyyymmdd as stored by the catalogue, or the ISO-8601 date of
// a converted release. An invalid date when it is neither.
QDate RoHSDate(const QString& pData) {
  const QString lText = pData.trimmed();
  bool lNumber = false;
  // toInt accepts only a text that is a number throughout, so "2015-03-01" falls through to the
  // ISO reading. 20991231 splits into 20991231 / 10000 = 2099, 209912 % 100 = 12 and 20991231 %
  // 100 = 31. Digits that form no calendar date give an invalid QDate.
  const int lValue = lText.toInt(&lNumber);
  if (lNumber) return QDate(lValue / 10000, lValue / 100 % 100, lValue % 100);
  // Only the first ten characters count, so a time after the date does not spoil the reading.
  QDate lDate = QDate::fromString(lText.left(10), Qt::ISODate);
  return lDate;
}

}  // namespace

TDataViewFormatter::TDataViewFormatter() : TDataViewFormatter(TLangStringHookFunc()) {}

TDataViewFormatter::TDataViewFormatter(TLangStringHookFunc pOnGetLString, const TFormatSettings& pFormatSettings)
    : vFormatSettings(pFormatSettings), FOnGetLString(std::move(pOnGetLString)) {
  // The unit and class texts come through this formatter.
  const TLangStringHookFunc lTexts = [this](const QString& pKey, const QString&, const QString& pDefault) {
    // The helpers keep this lambda and with it the address of the formatter, which therefore must
    // not move while they exist.
    return LString(pKey, pDefault);
  };
  vQtyUnit = std::make_unique<tQtyUnit>(lTexts);
  vDeliveryClass = std::make_unique<tDeliveryClass>(false, lTexts);
}

// Defined here because the header only forward-declares the two helper classes, and unique_ptr
// needs their full types to delete them.
TDataViewFormatter::~TDataViewFormatter() = default;

QString TDataViewFormatter::LString(const QString& pKey, const QString& pDefault) const {
  // Without a hook the key itself is the result and pDefault goes unused.
  return FOnGetLString ? FOnGetLString(pKey, QString(), pDefault) : pKey;
}

QString TDataViewFormatter::Number(double pValue, int pDecimals) const {
  return FormatFloatNumber(pValue, pDecimals, vFormatSettings);
}

QString TDataViewFormatter::Format(const QString& pData, const QString& pFormatMask) const {
  const QString lMask = pFormatMask.toUpper();
  if (lMask == QLatin1String("DELIVERYCLASS")) {
    // The value must be set before the text is read, since the helper is shared by all calls.
    vDeliveryClass->SetAsString(pData);
    return vDeliveryClass->asShownText();
  }
  if (lMask == QLatin1String("QTYUNIT")) {
    vQtyUnit->SetQUnitCode(pData);
    return vQtyUnit->QUnitLangText();
  }
  if (lMask == QLatin1String("PRICE"))
    return pData.isEmpty() ? LString(QStringLiteral("IDPricing_OnRequest"), QStringLiteral("auf Anfrage")) : pData;
  if (lMask == QLatin1String("WEIGHT")) return FormatWeight(pData);
  if (lMask == QLatin1String("REBATE")) {
    double lValue = 0;
    // A rebate that cannot be read is shown as zero, not as an empty text.
    if (!TryStrToFloat(pData, lValue, vFormatSettings)) lValue = 0;
    return Number(lValue, 3) + QStringLiteral(" %");
  }
  if (lMask == QLatin1String("ROHS")) return FormatRoHS(pData);
  if (lMask == QLatin1String("RPPROD")) return FormatTakeBack(pData);
  // "NONE" formats nothing. Any other mask is a pattern, never a format
  // string: "%n" or "%d" stay text.
  if (pFormatMask.isEmpty() || lMask == QLatin1String("NONE")) return pData;
  // The mask is passed as written; the upper-case copy serves only the comparisons.
  return FillPlaceholders(pFormatMask, {pData});
}

// Splits the text at its first blank into number and unit: "0.5 kg" becomes 0.5 and "KG", and is
// shown as 500 grams.
QString TDataViewFormatter::FormatWeight(const QString& pData) const {
  QString lNumberText = pData.trimmed();
  const qsizetype lBlank = lNumberText.indexOf(QLatin1Char(' '));
  QString lUnit;
  if (lBlank >= 0) {
    lUnit = lNumberText.mid(lBlank + 1).toUpper();
    lNumberText = lNumberText.left(lBlank);
  }
  double lValue = 0;
  if (!TryStrToFloat(lNumberText, lValue, vFormatSettings)) lValue = 0;
  // Zero and unreadable numbers both end here, so such a weight shows nothing.
  if (lValue == 0) return QString();

  const QString lGram = LString(QStringLiteral("IDWEIGHT_Gram"), QStringLiteral("g"));
  const QString lKilo = LString(QStringLiteral("IDWEIGHT_Kilo"), QStringLiteral("kg"));
  const QString lTon = LString(QStringLiteral("IDWEIGHT_Ton"), QStringLiteral("T"));
  const QString lBlankText = QStringLiteral(" ");
  if (lUnit.isEmpty()) return Number(lValue, 3);
  // Adding 0.5 before floor rounds halves up: 12.5 becomes 13.
  if (lUnit == QLatin1String("G")) return Number(std::floor(lValue + 0.5), 0) + lBlankText + lGram;
  // Kilograms change unit by size: 0.25 is shown as 250 grams, 2.5 stays in kilograms, and 1500
  // becomes 1.5 tons.
  if (lUnit == QLatin1String("KG")) {
    if (lValue < 1) return Number(lValue * 1000, 0) + lBlankText + lGram;
    if (lValue < 1000) return Number(lValue, 3) + lBlankText + lKilo;
    return Number(lValue / 1000, 2) + lBlankText + lTon;
  }
  if (lUnit == QLatin1String("T")) return Number(lValue, 2) + lBlankText + lTon;
  // An unknown unit returns the text as it came, untrimmed.
  return pData;
}

QString TDataViewFormatter::FormatRoHS(const QString& pData) const {
  const QString lText = pData.trimmed();
  if (lText.isEmpty() || lText == QLatin1String("0"))
    return LString(QStringLiteral("IDROHS_Clarification"), QStringLiteral("RoHS Konformität in Klärung"));
  const QDate lDate = RoHSDate(lText);
  // The marker is itself a valid date, so it must be tested before the date is put into the
  // conforming text.
  if (lDate == kNotConforming)
    return LString(QStringLiteral("IDROHS_NotOK"), QStringLiteral("nicht RoHS-Konform"));
  const QString lDateText = lDate.isValid() ? DateToStr(DateToDateTime(lDate), vFormatSettings) : QString();
  return FillPlaceholders(LString(QStringLiteral("IDROHS_OK"), QStringLiteral("ab %s RoHS-Konform")), {lDateText});
}

// Codes are compared exactly, without trimming; every other value, the empty one included, means
// no obligation.
QString TDataViewFormatter::FormatTakeBack(const QString& pData) const {
  if (pData == QLatin1String("3"))
    return LString(QStringLiteral("IDRPPROD_3"), QStringLiteral("IT- und Telekommunikationsgeräte"));
  if (pData == QLatin1String("6"))
    return LString(QStringLiteral("IDRPPROD_6"), QStringLiteral("Überwachungs- und Kontrollinstrumente"));
  if (pData == QLatin1String("9"))
    return LString(QStringLiteral("IDRPPROD_9"), QStringLiteral("automatische Ausgabegeräte"));
  return LString(QStringLiteral("IDRPPROD_Nothing"), QStringLiteral("Keine Rücknahmepflicht"));
}
