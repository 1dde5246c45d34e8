/*
 * Fills the metal surcharge controller from a catalogue release: the base class reads the percent
 * table, then the exclusion rules are read row by row and handed to the controller by position.
 * The result of the percent table is returned on every path, so trouble with the rules does not
 * turn the load into a failure.
 */
#include "articles/LMRMetalFactorLoader.h"

#include <vector>

#include "articles/LMRMetalFactorController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/log/LogInfo.h"

bool TLMRMetalFactorLoader::LoadData(tDBBackend* pSource) {
  const bool lResult = TMetalFactorLoaderPMDPC::LoadData(pSource);
  // Null for a controller of another class as well as for none.
  auto* lController = dynamic_cast<TLMRMetalFactorController*>(vMetalFactorController);
  if (!lResult || !lController || pSource->GetPhysTableCount(kExcludeListTable) < 1) return lResult;

  const std::unique_ptr<tDBDataset> lDS = OpenFirstPhysicalTable(pSource, kExcludeListTable);
  if (!lDS) return lResult;
  // A missing column reads as the empty text.
  const auto lText = [&lDS](const char* pColumn) {
    return lDS->AsString(QString::fromLatin1(pColumn)).value_or(QString()).trimmed();
  };
  std::vector<TLMRMetalCalculationExcludeItem> lItems;
  for (; !lDS->Eof(); lDS->Next()) {
    lItems.push_back(TLMRMetalCalculationExcludeItem::Create(lText("SalesGCK"), lText("PriceGroupHQ"),
                                                             lText("PriceGroupReg"), lText("ListCode"),
                                                             lText("ProductGroup"), lText("PartNoBase")));
  }
  ReadFailed(*lDS, kExcludeListTable);
  // The rules are collected first because the controller is told their number before they are set
  // at 0 to count - 1.
  lController->SetMetalCalcExcludeListCount(int(lItems.size()));
  for (size_t i = 0; i < lItems.size(); ++i) lController->SetMetalCalcExcludeItem(int(i), lItems[i]);
  TLogInfo::AddLog(QStringLiteral("Metal exclude list: ") + QString::number(lItems.size()) +
                   QStringLiteral(" rules"));
  return lResult;
}
