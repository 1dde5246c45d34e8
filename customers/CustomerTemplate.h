#pragma once
// The customer database template "Common/Templates/CustomerData.mdb": an
// SQLite file made from the schema kept with the sources. The build writes
// one into <build>/templates/ (MakeCustomerTemplate); installations get a
// copy of it.
#include <QString>

// The schema statements (tables, indexes, TableDefinitions rows).
QString CustomerDataTemplateSQL();
// Creates a template database at pPath, written whole or not at all; false
// when the file exists or anything fails (logged).
bool CreateCustomerDataTemplate(const QString& pPath);
// Where an installation keeps it, below the program folder.
inline constexpr char kCustomerDataTemplateSubPath[] = "Common/Templates/CustomerData.mdb";
