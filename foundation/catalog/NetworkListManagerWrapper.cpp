/*
 * Reports whether the internet can be reached and passes on changes, by translating Qt's
 * reachability into the bit masks of the Windows network list manager. Both the direct question
 * and the change signal go through ReachabilityBits; for the listener, ConnectivitiesFromBits then
 * turns the mask into a set. The connection to the backend lasts from constructor to destructor.
 */
#include "foundation/catalog/NetworkListManagerWrapper.h"

#include <utility>

namespace {

const std::pair<unsigned, TNLMConnectivity> kConnectivityBits[] = {
    {NLM_CONNECTIVITY_IPV4_NOTRAFFIC, nlmConnectivity_IPv4NoTraffic},
    {NLM_CONNECTIVITY_IPV6_NOTRAFFIC, nlmConnectivity_IPv6NoTraffic},
    {NLM_CONNECTIVITY_IPV4_SUBNET, nlmConnectivity_IPv4Subnet},
    {NLM_CONNECTIVITY_IPV4_LOCALNETWORK, nlmConnectivity_IPv4LocalNetwork},
    {NLM_CONNECTIVITY_IPV4_INTERNET, nlmConnectivity_IPv4Internet},
    {NLM_CONNECTIVITY_IPV6_SUBNET, nlmConnectivity_IPv6Subnet},
    {NLM_CONNECTIVITY_IPV6_LOCALNETWORK, nlmConnectivity_IPv6LocalNetwork},
    {NLM_CONNECTIVITY_IPV6_INTERNET, nlmConnectivity_IPv6Internet},
};

QNetworkInformation* LoadPlatformBackend() {
  if (QNetworkInformation::instance()) return QNetworkInformation::instance();
  if (QNetworkInformation::loadDefaultBackend() ||
      QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return QNetworkInformation::instance();
  return nullptr;
}

}  // namespace

TNetworkListManagerWrapper::TNetworkListManagerWrapper()
    : TNetworkListManagerWrapper(LoadPlatformBackend()) {}

TNetworkListManagerWrapper::TNetworkListManagerWrapper(QNetworkInformation* pNLM) : pNLM(pNLM) { Connect(); }

TNetworkListManagerWrapper::~TNetworkListManagerWrapper() {
  // The lambda holds this, and the backend can outlive the wrapper, so without the disconnect a
  // later signal would call into a destroyed object.
  if (vReachabilityChanged) QObject::disconnect(vReachabilityChanged);
}

void TNetworkListManagerWrapper::Connect() {
  if (!pNLM) return;
  vReachabilityChanged = QObject::connect(pNLM, &QNetworkInformation::reachabilityChanged,
                                          [this](QNetworkInformation::Reachability pReachability) {
                                            ConnectivityChanged(ReachabilityBits(pReachability));
                                          });
}

bool TNetworkListManagerWrapper::IsConnectedToInternet() const {
  if (!pNLM) return true;
  // Online gives 0x40, which shares a bit with the mask 0x440, so the result is true; Site gives
  // 0x20, which shares none, so it is false.
  return (ReachabilityBits(pNLM->reachability()) &
          (NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_INTERNET)) != 0;
}

void TNetworkListManagerWrapper::ConnectivityChanged(unsigned pNLMConnectivity) {
  if (FOnConnectivityChanged) FOnConnectivityChanged(this, ConnectivitiesFromBits(pNLMConnectivity));
}

TNLMConnectivities TNetworkListManagerWrapper::ConnectivitiesFromBits(unsigned pNLMConnectivity) {
  if (pNLMConnectivity == 0) return {nlmConnectivity_Disconnected};
  TNLMConnectivities result;
  // Bits without a table entry are skipped, so a mask of such bits alone, like 0x4, gives an empty
  // set and not Disconnected.
  for (const auto& [bit, value] : kConnectivityBits) {
    if (pNLMConnectivity & bit) result.insert(value);
  }
  return result;
}

// Reachability carries no IP version, so it maps to IPv4 bits only; IPv6 values reach the listener
// only from a mask passed to ConnectivityChanged directly.
unsigned TNetworkListManagerWrapper::ReachabilityBits(QNetworkInformation::Reachability pReachability) {
  switch (pReachability) {
    case QNetworkInformation::Reachability::Disconnected:
      return 0;
    case QNetworkInformation::Reachability::Local:
      return NLM_CONNECTIVITY_IPV4_SUBNET;
    case QNetworkInformation::Reachability::Site:
      return NLM_CONNECTIVITY_IPV4_LOCALNETWORK;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
      break;
  }
  return NLM_CONNECTIVITY_IPV4_INTERNET;
}
