#pragma once
// Reading the current row of a data set into record fields.
#include <QString>

class tDBDataset;

namespace DatasetTools {

// The column's value as text (NULL gives the empty text); false when the
// data set has no such column.
bool ReadText(const tDBDataset* pDS, const QString& pField, QString& pValue);
// As ReadText; a missing column leaves pValue empty and counts as read.
void ReadOptionalText(const tDBDataset* pDS, const QString& pField, QString& pValue);

}  // namespace DatasetTools
