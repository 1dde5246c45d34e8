#pragma once
// Word templates of the cart export in the demo release
// (Common/Templates/CartExport): a parts list with header fields in the
// body and in a text box, a "BOM" bookmark around the last of three table
// rows (sequence number, an IF on the quantity) and a "TechData" block with
// the product page fields; and a cover letter without bookmarks. Each in
// German and in English.
#include "demo/DemoLayout.h"

bool DemoWriteCartExportTemplates(TDemoContext& pCtx);

// The templates' folder below the release.
QString DemoCartExportTemplatesFolder(const TDemoContext& pCtx);
// A template's package by file name ("Stueckliste.docx", "Parts list.docx",
// "Anschreiben.docx", "Cover letter.docx"); empty for another name.
QByteArray DemoCartExportTemplate(const QString& pName);
