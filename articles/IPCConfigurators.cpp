/*
 * Keeps configurators in lists that find them by key without regard to letter case. A list holds
 * its entries twice, in a vector that gives the order and in a hash from the upper-case key to the
 * pointer, and Append writes both. An owning list creates configurators and deletes its entries at
 * its end; a list that does not own only points at objects made elsewhere, so those must outlive
 * its use of them.
 */
#include "articles/IPCConfigurators.h"

#include <algorithm>

TIPCConfigurator::TIPCConfigurator(const QString& pKey, qint32 pConfigID, bool pOnline, bool pOffline,
                                   const QString& pLangISO, const QString& pCaption,
                                   const QString& pDescription)
    : vKey(pKey), vConfigID(pConfigID), vOnline(pOnline), vOffline(pOffline) {
  AddText(pLangISO, pCaption, pDescription);
}

bool TIPCConfigurator::AddText(const QString& pLangISO, const QString& pCaption,
                               const QString& pDescription) {
  vCaption.SetLangText(pLangISO, pCaption);
  vDescription.SetLangText(pLangISO, pDescription);
  return true;
}

bool TIPCConfigurator::AddRegion(const QString& pRegion) {
  const QString lRegion = pRegion.toUpper();
  if (lRegion.isEmpty()) return false;
  // Inserting at the lower bound keeps the list sorted and unique, which the binary search in
  // ActiveForRegion depends on: "us" added to DE, FR, US finds US and inserts nothing.
  const auto lAt = std::lower_bound(vRegionList.begin(), vRegionList.end(), lRegion);
  if (lAt == vRegionList.end() || *lAt != lRegion) vRegionList.insert(lAt, lRegion);
  return true;
}

bool TIPCConfigurator::ActiveForRegion(const QString& pRegion) const {
  return vRegionList.isEmpty() ||
         std::binary_search(vRegionList.begin(), vRegionList.end(), pRegion.toUpper());
}

TIPCConfigurators::TIPCConfigurators(const TLMRTreeKey& pTreeKey, bool pOwnsConfigurators)
    : vTreeKey(pTreeKey), vOwnsConfigurators(pOwnsConfigurators) {}

TIPCConfigurators::~TIPCConfigurators() {
  if (vOwnsConfigurators)
    for (TIPCConfigurator* lConfigurator : vConfList) delete lConfigurator;
}

TIPCConfigurator* TIPCConfigurators::AddConfigurator(const QString& pKey, qint32 pConfigID, bool pOnline,
                                                     bool pOffline, const QString& pLangISO,
                                                     const QString& pCaption, const QString& pDescription) {
  // Several rows may carry the same key. The first one sets ConfigID and the online and offline
  // flags; later ones add texts alone.
  if (TIPCConfigurator* lKnown = GetConfiguratorFromIPCConfigID(pKey)) {
    lKnown->AddText(pLangISO, pCaption, pDescription);
    return lKnown;
  }
  // A list that does not own its entries keeps none it would make itself.
  if (!vOwnsConfigurators) return nullptr;
  return Append(new TIPCConfigurator(pKey, pConfigID, pOnline, pOffline, pLangISO, pCaption, pDescription));
}

TIPCConfigurator* TIPCConfigurators::AddConfigurator(TIPCConfigurator* pConfigurator) {
  if (!pConfigurator) return nullptr;
  if (TIPCConfigurator* lKnown = GetConfiguratorFromIPCConfigID(pConfigurator->Key())) return lKnown;
  return Append(pConfigurator);
}

TIPCConfigurator* TIPCConfigurators::Append(TIPCConfigurator* pConfigurator) {
  // Both callers look the key up first. A repeated key would replace the hash entry while the
  // vector kept two entries.
  vConfList.push_back(pConfigurator);
  vIndexList.insert(pConfigurator->Key().toUpper(), pConfigurator);
  return pConfigurator;
}

TIPCConfigurator* TIPCConfigurators::GetConfiguratorFromIPCConfigID(const QString& pIPC_ConfigID) const {
  return vIndexList.value(pIPC_ConfigID.toUpper(), nullptr);
}

TIPCConfigurator* TIPCConfigurators::GetConfigurator(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  return vConfList[size_t(pIndex)];
}
