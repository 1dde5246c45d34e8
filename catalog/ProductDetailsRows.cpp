/*
 * Turns a view definition and an article's raw data into caption and value rows, and holds the
 * quantity, title and placement rules of a details window. Build walks the columns and their text
 * parts, takes values from ValueText and captions from Caption, and collects finished rows in two
 * lists. The free functions work without the builder; the result of ProductDetailsMinimumQuantity
 * suits the pMinimum of both quantity functions.
 */
#include "catalog/ProductDetailsRows.h"

#include "articles/PartNoPMDDataLMR.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/values/ValueConversion.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr int kMaxQuantity = 9999;

// The text of a value read as the given type and written back.
QString TypedText(const QVariant& pValue, tLMRViewTextDataType pType) {
  switch (pType) {
    case tdtInteger:
      return TAtomarInteger::Create(pValue).GetAsString();
    case tdtFloat:
      return TAtomarFloat::Create(pValue).GetAsString();
    case tdtDate:
      return TAtomarDateTime::Create(pValue).GetAsString();
    default:
      return pValue.toString();
  }
}

}  // namespace

QString TProductDetailsRowBuilder::Caption(const tLMRViewTextCaption& pCaption) const {
  // A link caption passes its value as both key and default text. Parse runs afterwards, so it
  // also sees the looked-up text.
  const QString lText =
      pCaption.VType == tctLink ? HookText(Lang, pCaption.Value, pCaption.Value) : pCaption.Value;
  return Parse(lText);
}

QString TProductDetailsRowBuilder::GroupCaption(const tLMRViewDefinition& pView, int pGroup) const {
  // pGroup is a column index, as Build stores it in each row.
  if (pGroup < 0 || pGroup >= pView.ColCount()) return QString();
  return Caption(pView.GetLMRViewColumnDefinition(pGroup).Caption);
}

// Data names pass through Parse first, while calculated names reach OnCalcValue in upper case, so
// the hook must compare in upper case. Without a hook the value is invalid and its text empty.
QString TProductDetailsRowBuilder::ValueText(const tLMRViewTextDefinition& pPart,
                                             const tPartNoPMDRawDataLMR& pData) const {
  // A calculated part asks for its own value, not the previous part's.
  const QVariant lValue = pPart.FieldType == tftData
                              ? QVariant(pData.GetValueFromPMDName(Parse(pPart.FieldName)))
                              : (OnCalcValue ? OnCalcValue(pPart.FieldName.toUpper()) : QVariant());
  QString lText;
  if (pPart.DataType == tdtCurrency) {
    // A calculated price that is already text skips conversion, ToShown and the mask.
    if (lValue.typeId() == QMetaType::QString && pPart.FieldType == tftCalculated) return lValue.toString();
    TAtomarCurrency lAmount = TAtomarCurrency::Create(lValue);
    // Unassigned: the text as read, without the mark for "no amount", and no mask.
    if (!lAmount.vAssigned || lAmount.vOnRequest) return lValue.toString().remove(QChar(0));
    if (ToShown) lAmount = ToShown(lAmount);
    // Checked again because ToShown may hand back an unassigned amount.
    lText = lAmount.vAssigned ? FormatCurrNumber(lAmount.vValue, 2) : QString();
  } else {
    lText = TypedText(lValue, pPart.DataType);
  }
  if (Formatter && !pPart.FormatStr.isEmpty()) lText = Formatter->Format(lText, pPart.FormatStr);
  return lText;
}

TProductDetailsRows TProductDetailsRowBuilder::Build(const tLMRViewDefinition& pView,
                                                     const tPartNoPMDRawDataLMR& pData) const {
  TProductDetailsRows lRows;
  for (int lIndex = 0; lIndex < pView.ColCount(); ++lIndex) {
    const tLMRViewColumnDefinition lColumn = pView.GetLMRViewColumnDefinition(lIndex);
    // Columns with another tag are still walked, but their rows go nowhere.
    QList<TProductDetailsRow>* lTarget = lColumn.TAG == QLatin1String("basedata")    ? &lRows.BaseData
                                         : lColumn.TAG == QLatin1String("pricedata") ? &lRows.PriceData
                                                                                     : nullptr;
    QString lCaption, lValue;
    for (int i = 0; i < lColumn.TextCount(); ++i) {
      const tLMRViewTextDefinition& lPart = lColumn.Text[size_t(i)];
      const QString lHeader = Caption(lPart.HeaderCaption);
      if (!lHeader.isEmpty()) lCaption += (lCaption.isEmpty() ? QString() : kCRLF) + lHeader;
      const QString lText = ValueText(lPart, pData);
      QString lPartText;
      // Captions around an empty value are dropped unless UseAlways is set, so a unit does not
      // stand alone: "5" with " mm" gives "5 mm", an empty value gives nothing.
      if (!lText.isEmpty() || lPart.ForeCaption.UseAlways) lPartText += Caption(lPart.ForeCaption);
      lPartText += lText;
      if (!lText.isEmpty() || lPart.AftCaption.UseAlways) lPartText += Caption(lPart.AftCaption);
      lValue += lPartText;
      // A row ends at a part with UseCRLF or at the last part. Of three parts with UseCRLF on the
      // first, part 0 makes one row and parts 1 and 2 share the next, both with the same column
      // index.
      if (lPart.UseCRLF || i == lColumn.TextCount() - 1) {
        if (lTarget && !lValue.trimmed().isEmpty()) lTarget->append({lCaption, lValue, lIndex});
        // Cleared even when the row was blank and skipped, so its caption does not leak into the
        // next one.
        lCaption.clear();
        lValue.clear();
      }
    }
  }
  return lRows;
}

int ProductDetailsMinimumQuantity(const tPartNoPMDRawDataLMR& pData) {
  const tPartNoPMDSupplierTypeData* lSupplier = pData.Logistics().GetSupplierType(QStringLiteral("N001"));
  int lMinimum = 1;
  if (lSupplier && lSupplier->OrderQtyMin.vAssigned) lMinimum = lSupplier->OrderQtyMin.vValue;
  // Never below 1, also when there is no supplier entry or no assigned minimum.
  return lMinimum < 1 ? 1 : lMinimum;
}

TProductDetailsQuantity CheckProductDetailsQuantity(const QString& pText, int pMinimum) {
  bool lOK = false;
  int q = pText.trimmed().toInt(&lOK);
  // Unreadable text counts as 0, a multiple of any minimum, and so ends as qeRange.
  if (!lOK) q = 0;
  // Keeps the modulo below from dividing by zero.
  const int lMinimum = pMinimum < 1 ? 1 : pMinimum;
  TProductDetailsQuantity lResult;
  lResult.CanOrder = q >= 1 && q <= kMaxQuantity && q % lMinimum == 0;
  // The multiple is tested before the range: with a minimum of 5, 7 and 10003 give qeNotMultiple,
  // while 0 and 10005 give qeRange.
  if (q % lMinimum != 0)
    lResult.Error = TProductDetailsQuantity::qeNotMultiple;
  else if (q > kMaxQuantity || q <= 0)
    lResult.Error = TProductDetailsQuantity::qeRange;
  return lResult;
}

int ProductDetailsOrderQuantity(const QString& pText, int pMinimum) {
  bool lOK = false;
  const int q = pText.trimmed().toInt(&lOK);
  // A readable number comes back unchecked; range and multiple are judged by
  // CheckProductDetailsQuantity.
  return lOK ? q : pMinimum;
}

QString ProductDetailsTitle(const tPartNoPMDRawDataLMR& pData, const TLangStringHookFunc& pLang) {
  QString lTitle = pData.PartNo.GetCompleteNumber();
  if (!pData.CanOrder)
    lTitle +=
        QStringLiteral(" (") + LookupText(pLang, "IDARTDET_Readonly", "nicht bestellbar") + QLatin1Char(')');
  return lTitle;
}

QPoint NextProductDetailsPoint(const std::optional<QRect>& pLastActivated, QSize pTitleButton,
                               const QRect& pWorkArea) {
  if (!pLastActivated) return QPoint(100, 50);
  const QRect& r = *pLastActivated;
  // Cascades by one title button: after a window at (100, 50) and a 30 by 30 button, the next
  // opens at (130, 80).
  QPoint p(r.left() + pTitleButton.width(), r.top() + pTitleButton.height());
  // QRect::right() is one less than the true edge, hence the + 1; a window ending exactly there
  // still fits. Each axis returns to its start value on its own.
  if (p.x() + r.width() > pWorkArea.right() + 1) p.setX(100);
  if (p.y() + r.height() > pWorkArea.bottom() + 1) p.setY(50);
  return p;
}
