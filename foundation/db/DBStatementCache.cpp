/*
 * Keeps one prepared data set per key: Open goes through Prepared and then reruns it with Requery,
 * so the SQL text is built only when an entry is new, stale or failed before.
 */
#include "foundation/db/DBStatementCache.h"

#include "foundation/db/DBHandler.h"

tDBDataset* tDBStatementCache::Prepared(const QString& pKey, tDBHandler* pDB,
                                        const std::function<QString()>& pMakeSQL) {
  if (!pDB) return nullptr;
  tEntry& lEntry = vEntries[pKey];
  // A data set outlives its handle's connection only detached.
  if (lEntry.vDS && lEntry.vDB == pDB && lEntry.vDS->Handler() == pDB) return lEntry.vDS.get();
  // Dropped before the handle is opened and the text is built, so a failure below leaves the entry
  // empty and the next request tries again.
  lEntry.vDS.reset();
  lEntry.vDB = pDB;
  if (!pDB->DatabaseActive() && !pDB->OpenDatabase()) return nullptr;
  const QString lSQL = pMakeSQL ? pMakeSQL() : QString();
  if (lSQL.isEmpty()) return nullptr;
  lEntry.vDS = pDB->GetDataset(lSQL, dsSQL, {}, false);
  if (!lEntry.vDS) return nullptr;
  lEntry.vDS->SetUniDirectional(true);
  return lEntry.vDS.get();
}

tDBDataset* tDBStatementCache::Open(const QString& pKey, tDBHandler* pDB,
                                    const std::function<QString()>& pMakeSQL, const QVariantList& pParams) {
  tDBDataset* lDS = Prepared(pKey, pDB, pMakeSQL);
  if (!lDS || !lDS->Requery(pParams)) return nullptr;
  return lDS;
}
