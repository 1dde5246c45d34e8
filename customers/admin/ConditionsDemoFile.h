#pragma once
// The conditions editor's demonstration file: a name from the data settings
// that is opened by the desktop, so it must stay inside the data folder and
// be a document, never a program or a script.
#include <QString>

// The existing document pName names below pDataFolder; empty (logged, unless
// pName is empty) when it leaves the folder, is missing or is no document
// (pdf, htm, html, txt, csv, xls, xlsx).
QString ConditionsDemoFilePath(const QString& pName, const QString& pDataFolder);
