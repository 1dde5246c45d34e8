/*
 * Turns each refusal into one log line and a false result for the caller.
 */
#include "catalog/LMRCatalogAbsentTargets.h"

#include "foundation/log/LogInfo.h"

bool TLMRCatalogAbsentTargets::Refuse(const char* pTarget) {
  TLogInfo::AddLog(
      QStringLiteral("Catalogue window: the %1 are not available here").arg(QLatin1String(pTarget)));
  return false;
}
