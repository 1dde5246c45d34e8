#pragma once
// The user's choices for one article data export: which articles, into
// which format, with which Datanorm options or own columns. The export
// wizard fills it; the export job and its writers only read it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "exchange/cart/ConvertCustomFieldsLoader.h"

enum TConvertArticleSource {
  casPriceGroup,
  casListCode,
  casProductGroup,
  casFile,
  casComplete,
  casWithNetConditions,
  casWithCustArticleNo
};
enum TConvertExportFormat { cefDatanorm4, cefDatanorm5, cefCustom };
enum TConvertDatanormMetalDataPercentOption { cdmpoAdjacentRange, cdmpoComplete };
enum TConvertDatanormPriceOptions { cdpoNA, cdpoWithListPrice, cdpoWithCustPrice };
enum TConvertDatanormRebateGroup { cdrgNA, cdrgPriceGroup, cdrgListCode, cdrgMLFBBody };
enum TConvertFileFormat { cffText, cffAccess, cffExcel };

class TConvertData {
 public:
  TConvertData() { Reset(); }

  // Every choice back to its default but the info file flag.
  void Reset();
  // The items each in pQuote, joined by pSeparator: "'A','B'".
  static QString GetCSVString(const QStringList& pList, const QString& pQuote, const QString& pSeparator);

  TConvertArticleSource ArticleSource = casComplete;
  QStringList PriceGroups;
  bool PriceGroupNone = false;  // "(Ohne)": also articles without price group
  QStringList ListCodes;
  QStringList ProductGroups;
  QString ImportFile;
  TConvertExportFormat ExportFormat = cefCustom;
  bool CustPriceIncludesRawMatPrice = false;
  TConvertDatanormPriceOptions DatanormPriceOptions = cdpoNA;
  TConvertDatanormRebateGroup DatanormRebateGroup = cdrgNA;
  bool DatanormWithMetalData = false;
  bool DatanormWithRareEarthElements = false;
  TConvertDatanormMetalDataPercentOption DatanormMetalDataPercentOption = cdmpoAdjacentRange;
  bool DatanormCompleteRebateList = false;
  bool DatanormConformArticleField = false;
  bool DatanormSetPriceTagInMetalData = false;
  bool Datanorm5WithImages = false;
  bool DatanormChangeSupply = false;
  std::vector<TExportColumnDataShort> CustomExportFields;
  bool CustomExportAllPriceRanges = false;
  QString ExportCurrency;
  bool ExportWithArticlePart = false;
  QVariant RebateCustNo = QVariant::fromValue(nullptr);  // Null when not chosen
  QVariant RebateCustPriceGroup = QVariant::fromValue(nullptr);
  QString ArticleNoPrefix;
  QString ArticleNoPostfix;
  QString ExportTargetFilename;
  TConvertFileFormat ExportTargetFormat = cffText;
  bool CreateInfoFile = false;
};
