/*
 * Writes a cart either as the document's own XML or, through a table builder, as a header table
 * followed by a positions table. Init turns the two field catalogues into column lists; ExportData
 * passes these lists to the builder and then fetches each cell by its column key, reading a text
 * with TSCValueLookup and typing it in TypedCell. XML output needs just the document, while a
 * table also needs a non-empty column list, so Init has to run first. The steps that take over
 * columns and fetch values are virtual, so a derived export can change them and keep the writing.
 */
#include "exchange/cart/SCExportComplete.h"

#include <QBuffer>
#include <QDir>
#include <pugixml.hpp>

#include "carts/SCPositionArticle.h"
#include "carts/SCTemplate.h"
#include "carts/ShoppingCart.h"
#include "exchange/cart/SCValueLookup.h"
#include "exchange/table/ExportCellNumber.h"
#include "exchange/table/ExportTargetFormatConverterADO.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"

using DT = TExportDataType;
using FT = TCommonExportTargetFileType;

TSCExportComplete::TSCExportComplete() = default;
TSCExportComplete::~TSCExportComplete() = default;

// Null detaches the document and its positions together. The cart head already set is handed back
// as it is, so that only the positions change.
void TSCExportComplete::SetDocument(TSCTemplate* pDocument) {
  vDocument = pDocument;
  SetCart(pDocument ? pDocument->Positions() : nullptr, CartHead());
}

TCommonExportTargetFileTypes TSCExportComplete::GetValidFileTypes() const {
  return {FT::etfXML, FT::etfXLS, FT::etfMDB};
}

QString TSCExportComplete::GetHeaderDefinitionFile() const {
  return QStringLiteral("Export/Cart.Complete.Header.xml");
}

QString TSCExportComplete::GetPositionsDefinitionFile() const {
  return QStringLiteral("Export/Cart.Complete.Positions.xml");
}

// Reads one catalogue and passes its fields to pSet. The returns before the table name is assigned
// leave the name and columns of an earlier load as they were.
bool TSCExportComplete::LoadCatalogue(const QString& pFolder, const QString& pFile, QString& pTableName,
                                      bool (TSCExportComplete::*pSet)(const TExportColumnDataList&)) {
  if (pFile.isEmpty()) return false;
  const QString lPath = ResolveFileNoCase(pFolder, pFile);
  if (lPath.isEmpty()) return false;
  TConvertCustomFieldsLoader lLoader;
  lLoader.OnGetLString = [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    return LString(pKey, pLangISO, pDefault);
  };
  // A damaged catalogue counts as none.
  if (!lLoader.Init(lPath)) return false;
  pTableName = lLoader.TableName();
  // A call through a member pointer still dispatches virtually, so a derived class's override of
  // the setter receives the fields.
  return (this->*pSet)(lLoader.ExportFields());
}

bool TSCExportComplete::Init(const QString& pSettingsPath) {
  const QString lFolder = WithTrailingSlash(pSettingsPath);
  const bool lHeader = LoadCatalogue(lFolder, GetHeaderDefinitionFile(), vTableNameHeader,
                                     &TSCExportComplete::SetHeaderColumns);
  // Loaded in a statement of its own, because joining both calls with && would skip the positions
  // whenever the header catalogue is missing.
  const bool lPositions = LoadCatalogue(lFolder, GetPositionsDefinitionFile(), vTableNamePositions,
                                        &TSCExportComplete::SetPositionColumns);
  return lHeader && lPositions;
}

// The list keeps the catalogue's order with plain pointers, and the dictionary owns the columns
// and finds them by upper-case name. Both must be filled and cleared together, or the list would
// point to freed columns. Names differing just in case count as repeated: "Qty" and "QTY" both
// give the key "QTY", so everything is dropped and the result is false.
bool TSCExportComplete::SetColumns(const TExportColumnDataList& pList,
                                   std::vector<TExportColumnDataShort*>& pColumns, TColumnDict& pDict) {
  pColumns.clear();
  pDict.clear();
  for (const auto& lEntry : pList) {
    if (lEntry->ElemType != etItem) continue;
    const QString lKey = lEntry->Name.toUpper();
    if (pDict.contains(lKey)) {
      TLogInfo::AddLog(QStringLiteral("Cart export: the field %1 is listed twice").arg(lEntry->Name));
      pColumns.clear();
      pDict.clear();
      return false;
    }
    auto lColumn = std::make_shared<TExportColumnDataShort>();
    lColumn->Caption = lEntry->Caption;
    lColumn->Name = lEntry->Name;
    lColumn->FieldName = lEntry->FieldName;
    lColumn->DataType = lEntry->DataType;
    lColumn->FormatMask = lEntry->FormatMask;
    lColumn->FieldSource = lEntry->FieldSource;
    // The pointer is taken before the move. It stays valid afterwards, since moving a shared_ptr,
    // also when the hash grows, does not move the object it owns.
    pColumns.push_back(lColumn.get());
    pDict.insert(lKey, std::move(lColumn));
  }
  return true;
}

bool TSCExportComplete::SetHeaderColumns(const TExportColumnDataList& pList) {
  return SetColumns(pList, vColumnListHeader, vColumnDictHeader);
}

bool TSCExportComplete::SetPositionColumns(const TExportColumnDataList& pList) {
  return SetColumns(pList, vColumnListPositions, vColumnDictPositions);
}

// WriteXML reports a single step for the whole document, so the count is 1 there whatever the
// number of positions.
int TSCExportComplete::GetExportCount() {
  return TargetFileType() == FT::etfXML ? 1 : TSCExport::GetExportCount();
}

QVariant TSCExportComplete::TypedCell(const QString& pText, DT pType) {
  switch (pType) {
    case DT::dtText:
    case DT::dtMemo:
      // A text of exactly one NUL character stands for a null cell; an empty text stays an empty
      // text.
      if (pText.size() == 1 && pText.at(0) == QChar(0)) return VarNull();
      return pText;
    case DT::dtInteger: {
      bool lOk = false;
      const qint64 lValue = pText.trimmed().toLongLong(&lOk);
      // Text that is no whole number becomes 0 rather than null: " 12 " gives 12, but "3.5" and ""
      // give 0.
      return lOk ? lValue : qint64(0);
    }
    case DT::dtFloat: {
      double lValue = 0;
      return ExportCellNumber::TryTextToFloat(pText, lValue, FormatSettings()) ? lValue : 0.0;
    }
    case DT::dtDate: {
      // An empty date is a null cell, whereas a text that cannot be read as a date falls back to
      // the date value 0.
      if (pText.isEmpty()) return VarNull();
      TDateTime lValue = 0;
      if (!TryStrToDateTime(pText, lValue)) lValue = 0;
      return DateTimeToQDateTime(lValue);
    }
    case DT::dtCurrency: {
      Currency lValue;
      if (!ExportCellNumber::TryTextToCurr(pText, lValue, FormatSettings())) lValue = Currency();
      return QVariant::fromValue(lValue);
    }
    case DT::dtBoolean:
      // Just "1", with or without blanks around it, is true; "true" and "-1" give false.
      return pText.trimmed() == QLatin1String("1");
    case DT::dtNone:
      return pText;
  }
  return VarNull();
}

// The key is upper-cased as in SetColumns, so the search ignores case, and an unknown key gives a
// null cell. The type comes from the builder's column, not from the catalogue entry.
QVariant TSCExportComplete::GetHeaderValue(const TExportColumnDefinitionEntry& pColumn) const {
  const auto lEntry = vColumnDictHeader.value(pColumn.Key.toUpper());
  if (!lEntry) return VarNull();
  const TSCValueLookup lLookup(vDocument, DataLanguageISO());
  return TypedCell(lLookup.HeaderValue(lEntry->FieldSource), pColumn.ColType);
}

QVariant TSCExportComplete::GetPositionValue(TSCPositionArticle& pPosition,
                                             const TExportColumnDefinitionEntry& pColumn) const {
  const auto lEntry = vColumnDictPositions.value(pColumn.Key.toUpper());
  if (!lEntry) return VarNull();
  const TSCValueLookup lLookup(vDocument, DataLanguageISO());
  return TypedCell(lLookup.PositionValue(pPosition, lEntry->FieldSource, true), pColumn.ColType);
}

void TSCExportComplete::SetBuilderColumns(TExportTargetFormatConverter& pBuilder,
                                          const std::vector<TExportColumnDataShort*>& pColumns) {
  // One builder serves both tables in turn; without clearing, the header's columns would show up
  // again in the positions table.
  pBuilder.ClearColumnList();
  for (const TExportColumnDataShort* lColumn : pColumns)
    pBuilder.AddColumn(lColumn->Name, lColumn->FieldName, lColumn->FormatMask, lColumn->DataType);
}

bool TSCExportComplete::WriteXML() {
  if (!vDocument) return false;
  const std::unique_ptr<pugi::xml_document> lXml = vDocument->SaveToXML();
  if (!lXml) return false;
  const QByteArray lBytes = TSCLoader::DocumentBytes(*lXml);
  // Written beside the target and renamed, so a failure leaves no part.
  tTempFileBeside lTarget(TargetFilename());
  QFile lFile(lTarget.Path());
  // A short write counts as a failure, and the flush brings out errors that buffering would hide
  // until the file is closed.
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lBytes) != lBytes.size() || !lFile.flush()) {
    TLogInfo::AddLog(QStringLiteral("Cart export: cannot write %1").arg(TargetFilename()));
    lTarget.Discard();
    return false;
  }
  // The file has to be closed before Commit renames it, as Windows does not rename a file held
  // open this way.
  lFile.close();
  if (!lTarget.Commit()) {
    TLogInfo::AddLog(QStringLiteral("Cart export: cannot name %1").arg(TargetFilename()));
    return false;
  }
  StepProgress();
  return true;
}

// Writes a single row of header cells. The cast is unchecked and relies on ExportData calling this
// just for a builder it has found to be an ADO one.
bool TSCExportComplete::WriteHeaderTable(TExportTargetFormatConverter& pBuilder) {
  auto& lDB = static_cast<TExportTargetFormatConverterADO&>(pBuilder);
  lDB.SetTableName(vTableNameHeader);
  SetBuilderColumns(pBuilder, vColumnListHeader);
  if (!pBuilder.StartExport()) return false;
  pBuilder.ClearData();
  for (int i = 0; i < pBuilder.ColCount(); ++i) pBuilder.SetDataAt(i, GetHeaderValue(pBuilder.Column(i)));
  if (!pBuilder.WriteColData()) {
    lDB.EndExport(false);
    return false;
  }
  // True is passed exactly when a positions table follows; WritePositionsTable then continues with
  // StartExportAdditionalTable instead of a fresh StartExport.
  return lDB.EndExport(!vColumnListPositions.empty());
}

bool TSCExportComplete::WritePositionsTable(TExportTargetFormatConverter& pBuilder, bool pAdditional) {
  auto* lDB = dynamic_cast<TExportTargetFormatConverterADO*>(&pBuilder);
  if (lDB) lDB->SetTableName(vTableNamePositions);
  SetBuilderColumns(pBuilder, vColumnListPositions);
  // A builder that is no ADO one ignores pAdditional and starts normally.
  const bool lStarted = lDB && pAdditional ? lDB->StartExportAdditionalTable() : pBuilder.StartExport();
  if (!lStarted) {
    if (lDB) lDB->EndExport(false);
    return false;
  }
  bool lResult = true;
  for (TSCPositionArticle* lPosition : Positions()) {
    pBuilder.ClearData();
    for (int i = 0; i < pBuilder.ColCount(); ++i)
      pBuilder.SetDataAt(i, GetPositionValue(*lPosition, pBuilder.Column(i)));
    lResult = pBuilder.WriteColData();
    StepProgress();
    if (!lResult) break;
  }
  // A failed row leaves no file.
  const bool lEnded = pBuilder.EndExport();
  return lResult && lEnded;
}

bool TSCExportComplete::ExportData() {
  if (TargetFileType() == FT::etfXML) return WriteXML();
  TExportTargetFormatConverter* lBuilder = ExportBuilder();
  if (!lBuilder) return false;
  const bool lDatabase = dynamic_cast<TExportTargetFormatConverterADO*>(lBuilder) != nullptr;
  // The header table needs a database builder. With both catalogues loaded, a plain text builder
  // therefore gets the positions alone, and with just a header catalogue it has nothing to write
  // and fails.
  const bool lHeader = lDatabase && !vColumnListHeader.empty();
  if (!lHeader && vColumnListPositions.empty()) {
    TLogInfo::AddLog(QStringLiteral("Cart export: no field catalogue for %1").arg(TargetFilename()));
    return false;
  }
  if (lHeader && !WriteHeaderTable(*lBuilder)) return false;
  // A header table without position columns is a complete export.
  if (vColumnListPositions.empty()) return true;
  return WritePositionsTable(*lBuilder, lHeader);
}
