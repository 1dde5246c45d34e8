#pragma once
// What an article export job takes from the running catalogue: the
// composition root's backend, article loader, texts, settings, currencies,
// pictures and day prices.
#include "exchange/articleexport/ConvertExport.h"

class TLMRBaseDataController;

TConvertExportEnvironment ConvertExportEnvironmentOf(TLMRBaseDataController& pRoot);
