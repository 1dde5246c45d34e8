/*
 * Checks how the online state of Qt's QNetworkInformation is turned into connectivity bits and
 * sets, and how changes are reported. The rule behind the tests is that an unknown state counts as
 * connected. Passing nullptr builds a wrapper without a backend, which makes the results
 * independent of the machine.
 */
#include "foundation/catalog/NetworkListManagerWrapper.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkListManagerWrapper, WithoutBackendCountsAsConnected) {
  TNetworkListManagerWrapper wrapper(nullptr);
  EXPECT_FALSE(wrapper.HasBackend());
  EXPECT_TRUE(wrapper.IsConnectedToInternet());
}

TEST(NetworkListManagerWrapper, PlatformBackendAnswersOrCountsAsConnected) {
  // Must come before instance() is asked, since Qt returns null there until a backend has been
  // loaded.
  TNetworkListManagerWrapper wrapper;
  QNetworkInformation* info = QNetworkInformation::instance();
  EXPECT_EQ(wrapper.HasBackend(), info != nullptr);
  if (!info) {
    EXPECT_TRUE(wrapper.IsConnectedToInternet());
  } else {
    // The state depends on the machine, so the expected answer is worked out from it: Local and
    // Site do not count as internet.
    const auto r = info->reachability();
    EXPECT_EQ(wrapper.IsConnectedToInternet(), r == QNetworkInformation::Reachability::Online ||
                                                   r == QNetworkInformation::Reachability::Unknown);
  }
}

TEST(NetworkListManagerWrapper, ConnectivityBitsBecomeTheirSet) {
  // Each bit adds one member: 0x40 | 0x200 gives IPv4Internet and IPv6LocalNetwork. The value 0
  // has a member of its own, Disconnected, while a bit outside the table gives an empty set.
  const std::pair<unsigned, TNLMConnectivities> cases[] = {
      {0, {nlmConnectivity_Disconnected}},
      {0x40 | 0x200, {nlmConnectivity_IPv4Internet, nlmConnectivity_IPv6LocalNetwork}},
      {0x1 | 0x2, {nlmConnectivity_IPv4NoTraffic, nlmConnectivity_IPv6NoTraffic}},
      {0x10 | 0x100 | 0x400,
       {nlmConnectivity_IPv4Subnet, nlmConnectivity_IPv6Subnet, nlmConnectivity_IPv6Internet}},
      {0x20, {nlmConnectivity_IPv4LocalNetwork}},
      {0x8, {}},  // no bit of the table
  };
  for (const auto& [bits, set] : cases)
    EXPECT_EQ(TNetworkListManagerWrapper::ConnectivitiesFromBits(bits), set) << bits;
}

TEST(NetworkListManagerWrapper, ReachabilityMapsToBitsUnknownCountsAsInternet) {
  using R = QNetworkInformation::Reachability;
  // Only IPv4 bits are used, as Qt's value does not tell the protocols apart.
  const std::pair<R, unsigned> cases[] = {
      {R::Disconnected, 0u},
      {R::Local, NLM_CONNECTIVITY_IPV4_SUBNET},
      {R::Site, NLM_CONNECTIVITY_IPV4_LOCALNETWORK},
      {R::Online, NLM_CONNECTIVITY_IPV4_INTERNET},
      {R::Unknown, NLM_CONNECTIVITY_IPV4_INTERNET},
  };
  for (const auto& [reachability, bits] : cases)
    EXPECT_EQ(TNetworkListManagerWrapper::ReachabilityBits(reachability), bits) << int(reachability);
}

TEST(NetworkListManagerWrapper, ChangesReachTheHandlerWithTheWrapper) {
  TNetworkListManagerWrapper wrapper(nullptr);
  wrapper.ConnectivityChanged(0x40);  // no handler yet: nothing to call

  int calls = 0;
  TNetworkListManagerWrapper* sender = nullptr;
  TNLMConnectivities got;
  wrapper.SetOnConnectivityChanged([&](TNetworkListManagerWrapper* s, const TNLMConnectivities& c) {
    ++calls;
    sender = s;
    got = c;
  });
  wrapper.ConnectivityChanged(0x40 | 0x200);
  EXPECT_EQ(calls, 1);
  // The handler gets the wrapper itself, and the bits already converted to a set.
  EXPECT_EQ(sender, &wrapper);
  EXPECT_EQ(got, (TNLMConnectivities{nlmConnectivity_IPv4Internet, nlmConnectivity_IPv6LocalNetwork}));
}

}  // namespace
