// Whether the external configurators start with the catalogue: the user's
// two settings, the network start and the answer with its do-not-ask box.
#include "shell/ConfiguratorStart.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

struct TStartCase {
  const char* vName;
  bool vInstalled;
  bool vNetwork;
  QMap<QString, QString> vSettings;  // before
  int vAnswer;                       // -1: the question must not come
  bool vDontAskAgain;
  bool vStart;
  QMap<QString, QString> vAfter;
};

class ConfiguratorStartTest : public ::testing::TestWithParam<TStartCase> {};

TEST_P(ConfiguratorStartTest, FollowsTheSettingsAndTheAnswer) {
  const TStartCase& c = GetParam();
  QMap<QString, QString> lSettings = c.vSettings;
  int lAsked = 0;
  TConfiguratorStartHooks lHooks;
  lHooks.Read = [&](const QString& pKey, const QString& pDefault) { return lSettings.value(pKey, pDefault); };
  lHooks.Write = [&](const QString& pKey, const QString& pValue) { lSettings[pKey] = pValue; };
  lHooks.Ask = [&](bool& pDontAskAgain) {
    ++lAsked;
    pDontAskAgain = c.vDontAskAgain;
    return c.vAnswer;
  };
  EXPECT_EQ(DecideConfiguratorStart(c.vInstalled, c.vNetwork, lHooks), c.vStart);
  EXPECT_EQ(lAsked, c.vAnswer < 0 ? 0 : 1);
  EXPECT_EQ(lSettings, c.vAfter);
}

const QString kOff = "Catalog/VEXEL/OFF";
const QString kAsk = "Catalog/VEXEL/ASKFORSTART";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfiguratorStartTest,
    ::testing::Values(
        TStartCase{"NotInstalled", false, false, {}, -1, false, false, {}},
        TStartCase{"NetworkStartSwitchesThemOff", true, true, {}, -1, false, false, {{kOff, "1"}}},
        TStartCase{"LocalStartAsksYes", true, false, {}, 6, false, true, {{kOff, "0"}}},
        TStartCase{"LocalStartAsksNo", true, false, {}, 7, false, false, {{kOff, "0"}}},
        TStartCase{
            "NoAndDoNotAskAgain", true, false, {{kOff, "0"}}, 7, true, false, {{kOff, "1"}, {kAsk, "0"}}},
        TStartCase{
            "YesAndDoNotAskAgain", true, false, {{kOff, "0"}}, 6, true, true, {{kOff, "0"}, {kAsk, "0"}}},
        TStartCase{"NotAskingStartsThem",
                   true,
                   false,
                   {{kOff, "0"}, {kAsk, "0"}},
                   -1,
                   false,
                   true,
                   {{kOff, "0"}, {kAsk, "0"}}},
        TStartCase{"SwitchedOff", true, false, {{kOff, "1"}}, -1, false, false, {{kOff, "1"}}},
        TStartCase{"OtherValueIsOff", true, true, {{kOff, "2"}}, -1, false, false, {{kOff, "2"}}}),
    [](const ::testing::TestParamInfo<TStartCase>& pInfo) { return std::string(pInfo.param.vName); });

}  // namespace
