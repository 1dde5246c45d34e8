/*
 * Starts a transaction on the databases that are already open, in list order, and ends them in
 * reverse; closed ones are skipped, not opened.
 */
#include "catalog/grid/LMRGridReadScope.h"

#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

TLMRGridReadScope::TLMRGridReadScope(const tDBBackend* pBackend) {
  if (!pBackend) return;
  for (int i = 0; i < pBackend->DBListCount(); ++i) {
    tDBHandler* lDB = pBackend->DBList(i);
    if (!lDB || !lDB->DatabaseActive()) continue;
    // Asked before TransactionStart, since afterwards a transaction would be active in either
    // case.
    const bool lOutermost = !lDB->TransactionActive();
    if (lDB->TransactionStart()) vStarted.push_back({lDB, lOutermost});
  }
}

TLMRGridReadScope::~TLMRGridReadScope() {
  for (auto lIt = vStarted.rbegin(); lIt != vStarted.rend(); ++lIt)
    if (!lIt->DB->TransactionCommit() && lIt->Outermost) lIt->DB->TransactionRollback();
}
