/*
 * Puts an export record back to its defaults and joins lists into quoted text. The constructor
 * calls Reset too, so a new record and a reused one start from the same values.
 */
#include "exchange/articleexport/ConvertData.h"

#include "foundation/values/ValueConversion.h"

void TConvertData::Reset() {
  ArticleSource = casComplete;
  PriceGroups.clear();
  PriceGroupNone = false;
  ListCodes.clear();
  ProductGroups.clear();
  ImportFile.clear();
  ExportFormat = cefCustom;
  CustPriceIncludesRawMatPrice = false;
  DatanormPriceOptions = cdpoNA;
  DatanormRebateGroup = cdrgNA;
  DatanormWithMetalData = false;
  DatanormWithRareEarthElements = false;
  DatanormMetalDataPercentOption = cdmpoAdjacentRange;
  DatanormCompleteRebateList = false;
  DatanormConformArticleField = false;
  DatanormSetPriceTagInMetalData = false;
  Datanorm5WithImages = false;
  DatanormChangeSupply = false;
  CustomExportFields.clear();
  CustomExportAllPriceRanges = false;
  ExportCurrency.clear();
  ExportWithArticlePart = false;
  // Null marks a value that was not chosen; the export job reads it as empty text.
  RebateCustNo = VarNull();
  RebateCustPriceGroup = VarNull();
  ArticleNoPrefix.clear();
  ArticleNoPostfix.clear();
  ExportTargetFilename.clear();
  ExportTargetFormat = cffText;
}

QString TConvertData::GetCSVString(const QStringList& pList, const QString& pQuote,
                                   const QString& pSeparator) {
  QStringList lQuoted;
  lQuoted.reserve(pList.size());
  for (const QString& lItem : pList) lQuoted << pQuote + lItem + pQuote;
  // An empty list gives one pair of quotes rather than an empty text, so with ' as the quote the
  // result is ''.
  return pList.isEmpty() ? pQuote + pQuote : lQuoted.join(pSeparator);
}
