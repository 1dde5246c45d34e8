#pragma once
// The exports' files of the demo release: the field catalogues of the
// complete and the custom cart export and of the article data export in
// Settings/Export.
#include "demo/DemoLayout.h"

bool DemoWriteCartExportCatalogues(TDemoContext& pCtx);

// The catalogues' files by name, as written into Settings/Export.
QByteArray DemoCartCompleteHeaderCatalogue();
QByteArray DemoCartCompletePositionsCatalogue();
QByteArray DemoCartCustomCatalogue();
QByteArray DemoArticleExportCatalogue();
