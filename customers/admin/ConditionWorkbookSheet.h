#pragma once
// A condition workbook's sheet for the importers: the workbook (.xlsx or
// .xls, told by content) opened read-only through the table import's
// workbook handle, and the sheet named "[Name$]" as a data set.
#include <QString>
#include <memory>

class tDBHandler;
class tDBDataset;

bool OpenConditionWorkbookSheet(const QString& pFName, const QString& pSheetName,
                                std::unique_ptr<tDBHandler>& pDB, std::unique_ptr<tDBDataset>& pDS);
