/*
 * Translates one set of user choices into a TConvertData. BuildConvertData resets the record, lets
 * SetSource pick the articles and either SetOwnFormat or SetDatanorm the format, then fills the
 * currency, rebate and target values that both formats share. Lists arrive as texts joined by '|'.
 * The branches set just the fields they need, so the others rely on the reset having come first.
 */
#include "exchange/articleexport/ConvertChoicesData.h"

#include "foundation/values/ValueConversion.h"

namespace {

using namespace convertvalue;

// Empty parts are dropped: "A||B|" gives A and B, and an empty text gives an empty list.
QStringList Split(const QString& pList) { return pList.split(QLatin1Char('|'), Qt::SkipEmptyParts); }

// The pointer belongs to pFields and must not outlive it; null means no etItem entry has that
// name.
const TExportColumnData* FindField(const TExportColumnDataList& pFields, const QString& pName) {
  for (const auto& lField : pFields)
    if (lField->ElemType == etItem && lField->Name.compare(pName, Qt::CaseInsensitive) == 0)
      return lField.get();
  return nullptr;
}

// The renamed target of pName; empty when it keeps the catalogue's.
QString RenamedTo(const TConvertChoices& c, const QString& pName) {
  // Unlike Split this keeps empty parts, since names and values pair up by position: names "A|B"
  // with values "|X" leave A as it is and rename B to X.
  const QStringList lNames = c.RenamedFieldNames.split(QLatin1Char('|'));
  const QStringList lValues = c.RenamedFieldValues.split(QLatin1Char('|'));
  for (int i = 0; i < lNames.size() && i < lValues.size(); ++i)
    if (lNames[i].compare(pName, Qt::CaseInsensitive) == 0) return lValues[i].trimmed();
  return QString();
}

void SetSource(const TConvertChoices& c, TConvertData& d) {
  switch (c.ArticleChoice) {
    case cacPriceGroup:
      d.ArticleSource = casPriceGroup;
      for (const QString& lKey : Split(c.PriceGroups)) {
        // The none item is no key to search for, so it becomes a flag, which the article query
        // turns into an IS NULL test.
        if (lKey == kConvertNoneItem)
          d.PriceGroupNone = true;
        else
          d.PriceGroups << lKey;
      }
      break;
    case cacListCode:
      d.ArticleSource = casListCode;
      d.ListCodes = Split(c.ListCodes);
      break;
    case cacProductGroup:
      d.ArticleSource = casProductGroup;
      d.ProductGroups = Split(c.ProductGroups);
      break;
    case cacFile:
      d.ArticleSource = casFile;
      d.ImportFile = c.ImportFileName;
      break;
    case cacComplete:
      d.ArticleSource = casComplete;
      break;
    case cacWithNetConditions:
      d.ArticleSource = casWithNetConditions;
      break;
    default:
      d.ArticleSource = casWithCustArticleNo;
      break;
  }
}

void SetDatanorm(const TConvertChoices& c, TConvertData& d) {
  d.DatanormConformArticleField = c.ConformArticleField;
  // Taken also while hidden: the writer then leaves the raw-material
  // records out of a list-price export too.
  d.CustPriceIncludesRawMatPrice = c.CustomerPriceIncludesRawMatPrice;
  d.DatanormChangeSupply = c.DatanormChangeSupply;
  if (c.DatanormVersion != kDatanorm4) {
    d.ExportFormat = cefDatanorm5;
    d.DatanormWithMetalData = c.DatanormWithMetalData;
    // The dependent options count only together with the metal data; a tick on them has no effect
    // while that is off.
    d.DatanormWithRareEarthElements = c.DatanormWithMetalData && c.DatanormWithRareEarthElements;
    d.DatanormSetPriceTagInMetalData = c.DatanormWithMetalData && c.SetPriceTagInMetalData;
    d.DatanormMetalDataPercentOption = c.MetalDataPercent == kComplete ? cdmpoComplete : cdmpoAdjacentRange;
    d.Datanorm5WithImages = c.Datanorm5WithImages;
  } else {
    d.ExportFormat = cefDatanorm4;
  }
  // Rebate groups belong to list prices, so with customer prices the group stays at cdrgNA from
  // the reset.
  if (c.PriceOptions != kListPrice) {
    d.DatanormPriceOptions = cdpoWithCustPrice;
    return;
  }
  d.DatanormPriceOptions = cdpoWithListPrice;
  if (c.RebateGroup == kRebatePriceGroup) {
    d.DatanormRebateGroup = cdrgPriceGroup;
    d.DatanormCompleteRebateList = c.CompleteRebateList;
  } else if (c.RebateGroup == kRebateListCode) {
    d.DatanormRebateGroup = cdrgListCode;
  } else {
    d.DatanormRebateGroup = cdrgMLFBBody;
  }
}

void SetOwnFormat(const TConvertChoices& c, const TExportColumnDataList& pFields, TConvertData& d) {
  d.ExportFormat = cefCustom;
  for (const QString& lName : Split(c.SelectedFields)) {
    const TExportColumnData* lField = FindField(pFields, lName);
    if (!lField) continue;
    const QString lRenamed = RenamedTo(c, lField->Name);
    d.CustomExportFields.emplace_back(lField->Caption, lRenamed.isEmpty() ? lField->FieldName : lRenamed,
                                      lField->FieldSource, lField->DataType, lField->FormatMask,
                                      lField->Name);
  }
  d.CustomExportAllPriceRanges = c.ExportAllPriceRanges;
  d.ExportWithArticlePart = c.ExportWithArticlePart;
  if (c.PrefixEnabled) d.ArticleNoPrefix = c.PrefixText.trimmed();
  if (c.PostfixEnabled) d.ArticleNoPostfix = c.PostfixText.trimmed();
}

}  // namespace

void BuildConvertData(const TConvertChoices& c, const TExportColumnDataList& pFields, TConvertData& d) {
  // Must come first: price groups and columns are appended below, and a reused record would
  // otherwise keep those of the previous call.
  d.Reset();
  SetSource(c, d);
  if (c.OwnFormat())
    SetOwnFormat(c, pFields, d);
  else
    SetDatanorm(c, d);
  d.ExportCurrency = c.ExportCurrency;
  if (c.RebateByCustomerNoEnabled) d.RebateCustNo = c.RebateByCustomerNo;
  if (c.RebateByCustomerPriceGroupEnabled) d.RebateCustPriceGroup = c.RebateByCustomerPriceGroup.trimmed();
  d.ExportTargetFilename = c.ExportTargetFileName;
  // The target kind box: own format its filter index, Datanorm its version.
  const int lKind = c.OwnFormat() ? c.CustomFormatSelection : ctkDatanorm5;
  // ctkDatanorm5 matches neither test, so a Datanorm export gets a text target.
  d.ExportTargetFormat = lKind == ctkAccess ? cffAccess : lKind == ctkExcel ? cffExcel : cffText;
  d.CreateInfoFile = c.CreateInfoFile;
}
