/*
 * Holds the columns and current row of a table export and manages its target file. Definitions,
 * cells and both key indexes share one numbering, the order of adding, so they must grow and be
 * cleared together. StartExport only checks the target; a derived writer then calls BeginTarget,
 * writes to WorkPath() and closes its file before EndTarget decides between naming and discarding
 * it. MarkFailed can spoil the outcome at any point between those two calls.
 */
#include "exchange/table/ExportTargetFormatConverter.h"

#include <QFileInfo>

#include "foundation/log/LogInfo.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/values/ValueConversion.h"

namespace {
// Storing and looking up must both go through this folding, or keys that differ only in case would
// count as different columns.
QString keyOf(const QString& pKey) { return pKey.toCaseFolded(); }
}  // namespace

TExportColumnDefinitionEntry TExportColumnDefinitionEntry::Create(const QString& pKey,
                                                                  const QString& pCaption,
                                                                  const QString& pTypeStr,
                                                                  const QString& pFormatStr) {
  return Create(pKey, pCaption, TypeStrToType(pTypeStr), pFormatStr);
}

TExportColumnDefinitionEntry TExportColumnDefinitionEntry::Create(const QString& pKey,
                                                                  const QString& pCaption,
                                                                  TExportDataType pType,
                                                                  const QString& pFormatStr) {
  TExportColumnDefinitionEntry lEntry;
  lEntry.Key = pKey;
  lEntry.Caption = pCaption;
  lEntry.ColType = pType;
  lEntry.FormatStr = pFormatStr;
  return lEntry;
}

TExportDataType TExportColumnDefinitionEntry::TypeStrToType(const QString& pTypeStr) {
  static const char* const kNames[] = {"TEXT", "MEMO", "INTEGER", "FLOAT", "DATE", "CURRENCY", "BOOLEAN"};
  const QString lUpper = pTypeStr.toUpper();
  // The names stand in the enum's order after dtNone, hence i + 1: "DATE" at index 4 gives 5,
  // dtDate. A new type needs the same place in both lists and a higher loop bound.
  for (int i = 0; i < 7; ++i)
    if (lUpper == QLatin1String(kNames[i])) return TExportDataType(i + 1);
  return TExportDataType::dtNone;
}

TExportTargetFormatConverter::TExportTargetFormatConverter(TLMRParserFunc pParseFunc)
    : FOnParse(std::move(pParseFunc)) {}

// Defined here because the header only declares tTempFileBeside, and the unique_ptr needs the full
// type to delete it.
TExportTargetFormatConverter::~TExportTargetFormatConverter() = default;

TExportColumnDefinitionEntry TExportTargetFormatConverter::GetColumnDefinitionEntry(int pIndex) const {
  if (pIndex < 0 || pIndex >= ColCount()) return {};
  return vColumnDefinitions[size_t(pIndex)];
}

bool TExportTargetFormatConverter::AddColumn(const QString& pKey, const QString& pCaption,
                                             const QString& pFormatStr, TExportDataType pType) {
  if (vKeyIndex.contains(keyOf(pKey))) return false;
  // ColCount() is the new column's index only until the definition is appended, so both index
  // entries come first.
  vKeyIndex.insert(keyOf(pKey), ColCount());
  vExactIndex.insert(pKey, ColCount());
  vColumnDefinitions.push_back(TExportColumnDefinitionEntry::Create(pKey, pCaption, pType, pFormatStr));
  vData.emplace_back();
  return true;
}

bool TExportTargetFormatConverter::AddColumn(const QString& pKey, const QString& pCaption,
                                             const QString& pFormatStr, const QString& pTypeStr) {
  // Tested as given and, after parsing, once more as expanded, because a placeholder may expand to
  // a key that is already taken. Either match returns before the other texts are parsed.
  if (vKeyIndex.contains(keyOf(pKey))) return false;
  if (!FOnParse)
    return AddColumn(pKey, pCaption, pFormatStr, TExportColumnDefinitionEntry::TypeStrToType(pTypeStr));
  const QString lKey = FOnParse(pKey, sweNone);
  if (vKeyIndex.contains(keyOf(lKey))) return false;
  return AddColumn(lKey, FOnParse(pCaption, sweNone), FOnParse(pFormatStr, sweNone),
                   TExportColumnDefinitionEntry::TypeStrToType(FOnParse(pTypeStr, sweNone)));
}

void TExportTargetFormatConverter::ClearColumnList() {
  vColumnDefinitions.clear();
  vKeyIndex.clear();
  vExactIndex.clear();
  vData.clear();
}

void TExportTargetFormatConverter::ClearData() {
  static const QVariant kNull = VarNull();
  // Cells become null but keep their number, so a column not set for the next row does not repeat
  // the previous row's value.
  for (QVariant& lCell : vData) lCell = kNull;
}

int TExportTargetFormatConverter::IndexOf(const QString& pKey) const {
  // Callers mostly give the key as added, which saves folding its case.
  const auto lExact = vExactIndex.constFind(pKey);
  if (lExact != vExactIndex.constEnd()) return *lExact;
  // Reached when the case differs from the key as added, or when no column has the key.
  return vKeyIndex.value(keyOf(pKey), -1);
}

void TExportTargetFormatConverter::SetData(const QString& pKey, const QVariant& pData) {
  const int lIndex = IndexOf(pKey);
  if (lIndex >= 0) vData[size_t(lIndex)] = pData;
}

QVariant TExportTargetFormatConverter::GetData(const QString& pKey) const {
  const int lIndex = IndexOf(pKey);
  return lIndex < 0 ? VarNull() : vData[size_t(lIndex)];
}

bool TExportTargetFormatConverter::StartExport() {
  // AddColumn already adds one cell per column; this restores the match that Cell() relies on, as
  // it does not check its index.
  vData.resize(vColumnDefinitions.size());
  if (vTargetPath.isEmpty()) return false;
  // Refused before a writer starts its work, so an export that may not replace the file costs
  // nothing.
  if (QFileInfo::exists(vTargetPath) && !vReplaceExisting) {
    TLogInfo::AddLog(QStringLiteral("Export: the target %1 exists already").arg(vTargetPath));
    return false;
  }
  return true;
}

QString TExportTargetFormatConverter::WorkPath() const { return vTarget ? vTarget->Path() : QString(); }

bool TExportTargetFormatConverter::BeginTarget() {
  // Clears a failure left by an earlier export, so MarkFailed counts only after this call.
  vFailed = false;
  vTarget = std::make_unique<tTempFileBeside>(vTargetPath);
  return true;
}

bool TExportTargetFormatConverter::EndTarget(bool pWritten) {
  if (!vTarget) return false;
  // Taken out of the member first, so TargetOpen() is false from here on, the temporary file's
  // object is gone on each return, and a second call gives false.
  std::unique_ptr<tTempFileBeside> lTarget = std::move(vTarget);
  // A recorded failure outweighs pWritten: a file that was closed cleanly is still discarded if a
  // row failed.
  if (!pWritten || vFailed) {
    lTarget->Discard();
    TLogInfo::AddLog(QStringLiteral("Export to %1 failed; the target was left as it was").arg(vTargetPath));
    return false;
  }
  // vReplaceExisting is read again here, so it should keep the value StartExport tested; a change
  // in between would alter how the file is named.
  const bool lDone = vReplaceExisting ? lTarget->Commit() : lTarget->CommitNew();
  if (!lDone) TLogInfo::AddLog(QStringLiteral("Export: the file %1 could not be named").arg(vTargetPath));
  return lDone;
}
