/*
 * Keeps a table import's column list and its current row side by side: slot i of vData belongs to
 * entry i of vColumnDefinitions. Columns are defined first; StartImport then sizes the row, and a
 * derived reader empties it with ClearRow and refills it in its own ReadColData. Callers fetch a
 * value by position from Data or by key from GetData. Type names are turned into the enum and back
 * through one shared list of texts.
 */
#include "exchange/table/ImportSourceFormatConverter.h"

#include <QFileInfo>
#include <array>

namespace {
// Indexed by TImportDataType, so the order must match the enum: "DATE" at index 5 is dtDate.
const std::array<const char*, 7> kTypeTexts = {"", "TEXT", "MEMO", "INTEGER", "FLOAT", "DATE", "CURRENCY"};
}

TImportColumnDefinitionEntry TImportColumnDefinitionEntry::Create(const QString& pKey,
                                                                  const QString& pCaption,
                                                                  const QString& pTypeStr,
                                                                  const QString& pFormatStr) {
  return Create(pKey, pCaption, TypeStrToType(pTypeStr), pFormatStr);
}

TImportColumnDefinitionEntry TImportColumnDefinitionEntry::Create(const QString& pKey,
                                                                  const QString& pCaption,
                                                                  TImportDataType pType,
                                                                  const QString& pFormatStr) {
  return {pKey, pCaption, pType, pFormatStr};
}

TImportDataType TImportColumnDefinitionEntry::TypeStrToType(const QString& pTypeStr) {
  const QString lUpper = pTypeStr.toUpper();
  // Starts at 1, so an empty text ends as dtNone just like an unknown one.
  for (size_t i = 1; i < kTypeTexts.size(); ++i)
    if (lUpper == QLatin1String(kTypeTexts[i])) return TImportDataType(i);
  return TImportDataType::dtNone;
}

QString TImportColumnDefinitionEntry::TypeToTypeStr(TImportDataType pType) {
  const auto lIndex = size_t(pType);
  return lIndex < kTypeTexts.size() ? QString::fromLatin1(kTypeTexts[lIndex]) : QString();
}

bool TImportSourceFormatConverter::AddColumn(const QString& pKey, const QString& pCaption,
                                             TImportDataType pType, const QString& pFormatStr) {
  for (const auto& lEntry : vColumnDefinitions)
    if (lEntry.Key.compare(pKey, Qt::CaseInsensitive) == 0) return false;
  vColumnDefinitions.push_back(TImportColumnDefinitionEntry::Create(pKey, pCaption, pType, pFormatStr));
  return true;
}

bool TImportSourceFormatConverter::AddColumn(const QString& pKey, const QString& pCaption,
                                             const QString& pTypeStr, const QString& pFormatStr) {
  // An unknown type text still adds the column, with dtNone.
  return AddColumn(pKey, pCaption, TImportColumnDefinitionEntry::TypeStrToType(pTypeStr), pFormatStr);
}

// The row goes too, since its slots mean nothing without their columns.
void TImportSourceFormatConverter::ClearColumnList() {
  vColumnDefinitions.clear();
  vData.clear();
}

TImportColumnDefinitionEntry TImportSourceFormatConverter::GetColumnDefinitionEntry(int pIndex) const {
  if (pIndex < 0 || pIndex >= ColCount()) return {};
  return vColumnDefinitions[size_t(pIndex)];
}

// Both sizes bound the search: a column added after StartImport has no slot in vData yet and gives
// an invalid variant.
QVariant TImportSourceFormatConverter::GetData(const QString& pKey) const {
  for (size_t i = 0; i < vColumnDefinitions.size() && i < vData.size(); ++i)
    if (vColumnDefinitions[i].Key.compare(pKey, Qt::CaseInsensitive) == 0) return vData[i];
  return {};
}

bool TImportSourceFormatConverter::StartImport() {
  vData.assign(vColumnDefinitions.size(), QVariant());
  vRecordsRead = 0;
  return !vSourcePath.isEmpty() && QFileInfo(vSourcePath).isFile();
}

void TImportSourceFormatConverter::ClearRow() { vData.assign(vColumnDefinitions.size(), QVariant()); }
