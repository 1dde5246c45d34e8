/*
 * Copies a column of the current row into a string, keeping a missing column (false, target
 * untouched) apart from a NULL one.
 */
#include "customers/DatasetTools.h"

#include "foundation/db/DBDataset.h"

namespace DatasetTools {

bool ReadText(const tDBDataset* pDS, const QString& pField, QString& pValue) {
  if (!pDS->FieldExists(pField)) return false;
  pValue = pDS->AsString(pField).value_or(QString());
  return true;
}

void ReadOptionalText(const tDBDataset* pDS, const QString& pField, QString& pValue) {
  if (!ReadText(pDS, pField, pValue)) pValue.clear();
}

}  // namespace DatasetTools
