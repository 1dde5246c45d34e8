#pragma once
// Definition files of the demo: menu definitions (Settings/MenueDef), grid
// view definitions (Settings/CatalogGridDef), cart view definitions
// (Settings/ShoppingCartViewDef) and the article-details definition
// (Settings/ArticleDetailsDef), for the program folder and the release.
#include <QString>
#include <utility>
#include <vector>

#include "demo/DemoContent.h"

class TDemoContext;

// Interface texts that the definitions refer to by key (menu captions,
// column headers, view names); the texts module puts them into the
// program's language file.
std::vector<std::pair<QString, TDemoText>> DemoDefinitionTexts();

bool DemoWriteProgramDefinitions(TDemoContext& pCtx);
bool DemoWriteReleaseDefinitions(TDemoContext& pCtx);
