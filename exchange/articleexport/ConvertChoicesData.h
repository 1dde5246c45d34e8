#pragma once
// The wizard's choices turned into the record an export job takes.
#include "exchange/articleexport/ConvertData.h"
#include "exchange/articleexport/ConvertSettings.h"
#include "exchange/cart/ConvertCustomFieldsLoader.h"

// Fills pData (after its Reset) from the choices; own-format columns are
// the ticked fields of pFields in the order ticked, each under its renamed
// target name or the catalogue's. Ticked names the catalogue lacks are
// skipped.
void BuildConvertData(const TConvertChoices& pChoices, const TExportColumnDataList& pFields,
                      TConvertData& pData);
