#pragma once
// The operating system's view of internet connectivity, from Qt's network
// information backend. When no backend can tell, the machine counts as
// connected: the online steps then find out for themselves.
#include <QMetaObject>
#include <QNetworkInformation>
#include <functional>
#include <set>

enum TNLMConnectivity {
  nlmConnectivity_Disconnected,
  nlmConnectivity_IPv4NoTraffic,
  nlmConnectivity_IPv6NoTraffic,
  nlmConnectivity_IPv4Subnet,
  nlmConnectivity_IPv4LocalNetwork,
  nlmConnectivity_IPv4Internet,
  nlmConnectivity_IPv6Subnet,
  nlmConnectivity_IPv6LocalNetwork,
  nlmConnectivity_IPv6Internet
};
using TNLMConnectivities = std::set<TNLMConnectivity>;

// Connectivity bits as the network list manager reports them.
constexpr unsigned NLM_CONNECTIVITY_IPV4_NOTRAFFIC = 0x1;
constexpr unsigned NLM_CONNECTIVITY_IPV6_NOTRAFFIC = 0x2;
constexpr unsigned NLM_CONNECTIVITY_IPV4_SUBNET = 0x10;
constexpr unsigned NLM_CONNECTIVITY_IPV4_LOCALNETWORK = 0x20;
constexpr unsigned NLM_CONNECTIVITY_IPV4_INTERNET = 0x40;
constexpr unsigned NLM_CONNECTIVITY_IPV6_SUBNET = 0x100;
constexpr unsigned NLM_CONNECTIVITY_IPV6_LOCALNETWORK = 0x200;
constexpr unsigned NLM_CONNECTIVITY_IPV6_INTERNET = 0x400;

class TNetworkListManagerWrapper;
using TConnectivityChangedEvent =
    std::function<void(TNetworkListManagerWrapper* Sender, const TNLMConnectivities& NewConnectivity)>;

class TNetworkListManagerWrapper {
 public:
  // Loads the platform's default backend, else any that knows reachability.
  TNetworkListManagerWrapper();
  // Over the given backend; none (nullptr) stands for a platform that cannot tell.
  explicit TNetworkListManagerWrapper(QNetworkInformation* pNLM);
  ~TNetworkListManagerWrapper();
  TNetworkListManagerWrapper(const TNetworkListManagerWrapper&) = delete;
  TNetworkListManagerWrapper& operator=(const TNetworkListManagerWrapper&) = delete;

  // False only when the backend knows the internet cannot be reached.
  bool IsConnectedToInternet() const;
  bool HasBackend() const { return pNLM != nullptr; }

  TConnectivityChangedEvent OnConnectivityChanged() const { return FOnConnectivityChanged; }
  void SetOnConnectivityChanged(TConnectivityChangedEvent pEvent) {
    FOnConnectivityChanged = std::move(pEvent);
  }

  // Passes a change of connectivity bits on to OnConnectivityChanged.
  void ConnectivityChanged(unsigned pNLMConnectivity);
  // The set of a connectivity bit mask; 0 gives nlmConnectivity_Disconnected alone.
  static TNLMConnectivities ConnectivitiesFromBits(unsigned pNLMConnectivity);
  // The bits of a reachability; unknown counts as the internet.
  static unsigned ReachabilityBits(QNetworkInformation::Reachability pReachability);

 private:
  void Connect();

  TConnectivityChangedEvent FOnConnectivityChanged;
  QNetworkInformation* pNLM = nullptr;  // process-wide, not owned
  QMetaObject::Connection vReachabilityChanged;
};
