/*
 * Reads the rows of one table through a database handle and converts each field to its column's
 * type. StartImport opens or reuses the handle, opens the data set for the table name and has the
 * derived class name the columns after the fields; ReadColData then finds the fields by those
 * captions, converts the row and moves on. The Access reader also refuses fields whose declared
 * type does not fit, while the workbook reader skips that check but tries a second table name. The
 * data set is released before the handle it came from.
 */
#include "exchange/table/ImportSourceFormatConverterADO.h"

#include "exchange/table/WorkbookDBHandler.h"

namespace {
// Field kinds by SQLite's rules for a declared type.
bool IsIntegerType(const QString& pDecl) { return pDecl.contains(QLatin1String("INT")); }
bool IsFloatType(const QString& pDecl) {
  return pDecl.contains(QLatin1String("REAL")) || pDecl.contains(QLatin1String("FLOA")) ||
         pDecl.contains(QLatin1String("DOUB")) || pDecl.contains(QLatin1String("CURRENCY")) ||
         pDecl.contains(QLatin1String("NUMERIC")) || pDecl.contains(QLatin1String("DECIMAL"));
}
bool IsDateType(const QString& pDecl) {
  return pDecl.contains(QLatin1String("DATE")) || pDecl.contains(QLatin1String("TIME"));
}

// Judges by the declared type alone, before a row is read. "BIGINT" fits an integer or a date
// column, "DATETIME" fits a date column but no number column, and "INTEGER" is refused for a float
// column.
bool TypeFits(TImportDataType pType, const QString& pDecl) {
  const QString lDecl = pDecl.toUpper();
  switch (pType) {
    case TImportDataType::dtNone:
    case TImportDataType::dtText:
    case TImportDataType::dtMemo:
      return true;
    case TImportDataType::dtInteger:
      return IsIntegerType(lDecl) && !IsDateType(lDecl);
    case TImportDataType::dtFloat:
    case TImportDataType::dtCurrency:
      return IsFloatType(lDecl);
    case TImportDataType::dtDate:
      return IsIntegerType(lDecl) || IsDateType(lDecl);
  }
  return false;
}

QVariant Converted(const QVariant& pValue, TImportDataType pType) {
  switch (pType) {
    case TImportDataType::dtNone:
      return pValue.isNull() ? QVariant() : pValue;
    case TImportDataType::dtText:
    case TImportDataType::dtMemo: {
      // Fifteen digits hide the binary rounding: the sum of 0.1 and 0.2 becomes "0.3".
      if (pValue.typeId() == QMetaType::Double) return QString::number(pValue.toDouble(), 'g', 15);
      const auto lText = DBValue::ToString(pValue);
      return lText ? QVariant(*lText) : QVariant();
    }
    case TImportDataType::dtInteger: {
      const auto lValue = DBValue::ToFloat(pValue);
      // Whole numbers only: 12.5 gives an invalid variant instead of being rounded. Up to 9.0e15,
      // which is below 2^53, a double holds each whole number exactly.
      if (!lValue || *lValue != std::floor(*lValue) || std::abs(*lValue) > 9.0e15) return {};
      return qlonglong(*lValue);
    }
    case TImportDataType::dtFloat: {
      const auto lValue = DBValue::ToFloat(pValue);
      return lValue ? QVariant(*lValue) : QVariant();
    }
    case TImportDataType::dtCurrency: {
      const auto lValue = DBValue::ToCurrency(pValue);
      return lValue ? QVariant(*lValue) : QVariant();
    }
    case TImportDataType::dtDate: {
      const auto lValue = DBValue::ToDateTime(pValue);
      return lValue ? QVariant(*lValue) : QVariant();
    }
  }
  return {};
}
}  // namespace

TImportSourceFormatConverterADO::~TImportSourceFormatConverterADO() {
  TImportSourceFormatConverterADO::EndImport();
}

bool TImportSourceFormatConverterADO::StartImport() {
  vDataset.reset();
  // A handle for the same path is kept, so a repeated start does not open the database again.
  if (vDBHandler && vDBHandler->DatabasePath() != vSourcePath) vDBHandler.reset();
  if (!TImportSourceFormatConverter::StartImport()) return false;
  if (!vDBHandler) {
    vDBHandler = CreateDBHandler();
    if (!vDBHandler || !vDBHandler->OpenDatabase()) {
      // Left null on failure, which is how the Excel reader tells a workbook that did not open
      // from a table that was not found.
      vDBHandler.reset();
      return false;
    }
  }
  if (!vTablename.isEmpty() && vDBHandler->TableExists(vTablename))
    vDataset = vDBHandler->GetDataset(vTablename, dsTable, QVariantList{});
  if (!vDataset || !vDataset->Active()) {
    vDataset.reset();
    return false;
  }
  return TestAndNameColumns();
}

bool TImportSourceFormatConverterADO::ReadColData() {
  ClearRow();
  if (!vDataset || vDataset->Eof()) return false;
  for (size_t i = 0; i < vColumnDefinitions.size(); ++i) {
    // A caption that names no field leaves the column's value invalid.
    const int lField = vDataset->FieldIndex(vColumnDefinitions[i].Caption);
    if (lField >= 0) vData[i] = Converted(vDataset->Value(lField), vColumnDefinitions[i].ColType);
  }
  vDataset->Next();
  ++vRecordsRead;
  return !vDataset->Failed();
}

bool TImportSourceFormatConverterADO::Eof() { return !vDataset || !vDataset->Active() || vDataset->Eof(); }

int TImportSourceFormatConverterADO::GetRecordCount() {
  return vDataset ? std::max(0, vDataset->RecordCount()) : 0;
}

bool TImportSourceFormatConverterADO::EndImport() {
  vDataset.reset();
  if (vDBHandler) vDBHandler->CloseDatabase();
  vDBHandler.reset();
  return true;
}

std::unique_ptr<tDBHandler> TImportSourceFormatConverterADOAccess::CreateDBHandler() {
  auto lHandler = tDBHandler::CreateDBHandlerFromType(vSourcePath, dtADOACC);
  if (lHandler) lHandler->SetReadOnly(true);
  return lHandler;
}

bool TImportSourceFormatConverterADOAccess::TestAndNameColumns() {
  for (size_t i = 0; i < vColumnDefinitions.size(); ++i) {
    if (int(i) >= vDataset->FieldCount()) return true;
    auto& lColumn = vColumnDefinitions[i];
    // ReadColData finds the field by this caption, so it has to be the data set's own name.
    lColumn.Caption = vDataset->FieldName(int(i));
    if (!TypeFits(lColumn.ColType, vDataset->FieldDeclType(int(i)))) return false;
  }
  return true;
}

std::unique_ptr<tDBHandler> TImportSourceFormatConverterADOExcel::CreateDBHandler() {
  return std::make_unique<tWorkbookDBHandler>(vSourcePath);
}

// No type check: the workbook handle creates its tables without declared types, so a value that
// does not suit its column shows only in Converted, as an invalid variant.
bool TImportSourceFormatConverterADOExcel::TestAndNameColumns() {
  for (size_t i = 0; i < vColumnDefinitions.size() && int(i) < vDataset->FieldCount(); ++i)
    vColumnDefinitions[i].Caption = vDataset->FieldName(int(i));
  return true;
}

bool TImportSourceFormatConverterADOExcel::StartImport() {
  if (TImportSourceFormatConverterADO::StartImport()) return true;
  if (!vDBHandler) return false;  // the workbook did not open: no second try
  vTablename += QLatin1Char('$');
  return TImportSourceFormatConverterADO::StartImport();
}
