/*
 * Turns the current article's cells into Datanorm 4 lines and supplies the one header line that
 * the article, rebate and product group files share. WriteColData decides whether an article goes
 * out and passes it to the inherited WriteArticle. The record methods read the prepared Row()
 * without testing it, so it must be set before they run; GetPriceUnit also works without it,
 * straight from the cell. Fields go out in a fixed order, so one without a value still needs its
 * placeholder, a space, "0" or an empty text.
 */
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm4.h"

#include "articles/PartNoDataToolClasses.h"
#include "exchange/articleexport/DatanormText.h"

using namespace datanorm;

QByteArray TLMRExportTargetFormatConverterDatanorm4::Header() const {
  // A longer supplier name would shift "04" and the currency: the copyright
  // text is cut to its 40 places, so the line keeps its 128.
  QByteArray lLine = "V " + Now().date().toString(QStringLiteral("ddMMyy")).toLatin1();
  // The widths add up to 2 + 6 + 40 + 75 + 2 + 3 = 128, with the line end on top. "04" therefore
  // starts at place 124 and the currency at 126; a change to one width must be made good in the
  // blanks.
  lLine += CopyrightText().left(40).leftJustified(40, ' ');
  lLine += QByteArray(75, ' ');
  lLine += "04";
  lLine += CleanField(TargetCurrencyISO()).left(3).leftJustified(3, ' ');
  return lLine + "\r\n";
}

bool TLMRExportTargetFormatConverterDatanorm4::WriteColData() {
  // Without a price the article is not in the set at all.
  if (IsPriceMissing()) return true;
  return WriteArticle();
}

// Codes the price quantity as its power of ten: 10 gives "1", 100 gives "2", 1000 gives "3". A
// null cell or text that is no whole number leaves lOk false and gives "0", the same code as a
// quantity of 1.
QByteArray TLMRExportTargetFormatConverterDatanorm4::GetPriceUnit() const {
  if (Row()) return Row()->PriceUnit;
  const QVariant& lValue = Cell(CellIndex().PriceQty);
  bool lOk = false;
  const qlonglong lQty = lValue.isNull() ? 0 : lValue.toLongLong(&lOk);
  if (!lOk) return QByteArrayLiteral("0");
  switch (lQty) {
    case 10:
      return QByteArrayLiteral("1");
    case 100:
      return QByteArrayLiteral("2");
    case 1000:
      return QByteArrayLiteral("3");
    default:
      return QByteArrayLiteral("0");
  }
}

QByteArray TLMRExportTargetFormatConverterDatanorm4::GetQuantityUnit() const {
  QString lCode;
  if (!CellText(CellIndex().PriceQtyUnit, lCode)) return QByteArrayLiteral(" ");
  tQtyUnit lUnit;
  lUnit.SetQUnitCode(lCode);
  const QByteArray lText = lUnit.GetQUnitDatanormText(4).toLatin1();
  return lText.isEmpty() ? QByteArrayLiteral(" ") : lText;
}

QByteArray TLMRExportTargetFormatConverterDatanorm4::GetListCodeShort() const {
  // Cut first, trimmed second, so a blank that the cut leaves at the end goes too: "ABCDEFG HIJ"
  // becomes "ABCDEFG".
  const QByteArray lCode = GetListCode().left(8).trimmed();
  return lCode.isEmpty() ? QByteArrayLiteral(" ") : lCode;
}

bool TLMRExportTargetFormatConverterDatanorm4::WriteArticleRecord() {
  return WriteRecord({"A", GetProcessingFlag(), Row()->ArticleNo, "50", GetPartNoText(), GetShortText(),
                      GetPriceFlag(), Row()->PriceUnit, GetQuantityUnit(), GetPrice(), GetRebateGroup(),
                      GetMainProductGroup(), " "});
}

bool TLMRExportTargetFormatConverterDatanorm4::WriteAdditionalRecord() {
  return WriteRecord({"B", GetProcessingFlag(), Row()->ArticleNo, " ", " ", GetListCodeShort(), "0", "0", "0",
                      GetEAN(), " ", " ", "0", GetMinOrderQty(), " ", " "});
}

bool TLMRExportTargetFormatConverterDatanorm4::WriteLongTextRecords() {
  const std::vector<QByteArray>& lLines = Row()->TextLines;
  const QByteArray lFlag = GetProcessingFlag();
  // The first line stands in the A record; the others go two to a D record.
  for (size_t i = 1; i < lLines.size(); i += 2) {
    const bool lPair = i + 1 < lLines.size();
    if (!WriteRecord({"D", lFlag, Row()->ArticleNo, TNumberText(qint64(i)), "F", "", lLines[i],
                      lPair ? QByteArrayView(TNumberText(qint64(i + 1))) : QByteArrayView(), lPair ? "F" : "",
                      "", lPair ? QByteArrayView(lLines[i + 1]) : QByteArrayView()}))
      return false;
  }
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm4::WriteWeightRecords() {
  return WriteRecord({"C", GetProcessingFlag(), "WERKSTOFF-1", Row()->ArticleNo, GetGrossWeight(),
                      GetNetWeight(), "0", "0", "4", "0", " "});
}

QByteArray TLMRExportTargetFormatConverterDatanorm4::GetRebateLine(const QByteArray& pKey, qint64 pRebate,
                                                                   const QByteArray& pText) const {
  // The empty field before the key belongs to the layout; without it the key and what follows
  // would move one place forward.
  return Record({"R", "", pKey, "1", QByteArray::number(pRebate), pText});
}

QByteArray TLMRExportTargetFormatConverterDatanorm4::GetProductGroupLine(const QByteArray& pKey,
                                                                         const QByteArray& pText) const {
  return Record({"S", "", pKey, pText, "", ""});
}
