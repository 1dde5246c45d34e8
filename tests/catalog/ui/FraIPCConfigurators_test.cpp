// The configurator choice: which mode is offered and selected, and what
// "Start" hands on.
#include "catalog/ui/FraIPCConfigurators.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "articles/IPCConfigurators.h"

namespace {

// Each test gets a fresh frame, filled for German before its body runs; no mode is set yet, so
// tests call SetOnlineOffline first.
class FraIPCConfiguratorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two flags choose the lists: VX-ON (true, false) goes only into the online one, VX-BOTH
    // (true, true) into both, hence the counts 2 and 1 below.
    list.AddConfigurator(QStringLiteral("VX-ON"), 1, true, false, QStringLiteral("de"),
                         QStringLiteral("Antriebe"), QStringLiteral("<b>online</b>"));
    list.AddConfigurator(QStringLiteral("VX-BOTH"), 2, true, true, QStringLiteral("de"),
                         QStringLiteral("Schalter"), QString());
    frame.LoadConfigurators(&list, QStringLiteral("de"));
  }
  // The frame gets this list's address. Declared before the frame, the list is destroyed after it.
  TIPCConfigurators list{TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")), true};
  TFraIPCConfigurators frame;
};

TEST_F(FraIPCConfiguratorsTest, ModesFollowWhatIsAllowed) {
  EXPECT_EQ(frame.CoConfiguratorsOnline->count(), 2);
  EXPECT_EQ(frame.CoConfiguratorsOffline->count(), 1);
  struct Case {
    const char* name;
    bool online, offline, onlineDefault;
    bool onEnabled, offEnabled, onChecked, offChecked;
  } cases[] = {
      {"both, online preferred", true, true, true, true, true, true, false},
      {"both, offline preferred", true, true, false, true, true, false, true},
      {"no internet, offline ready", false, true, false, false, true, false, true},
      {"internet only", true, false, true, true, false, true, false},
      {"nothing", false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One frame runs through all cases, so each also has to undo the one before: "nothing" must
    // clear the online choice that "internet only" left checked.
    frame.SetOnlineOffline(c.online, c.offline, c.onlineDefault);
    EXPECT_EQ(frame.rbOnline->isEnabled(), c.onEnabled);
    EXPECT_EQ(frame.rbOffline->isEnabled(), c.offEnabled);
    EXPECT_EQ(frame.rbOnline->isChecked(), c.onChecked);
    EXPECT_EQ(frame.rbOffline->isChecked(), c.offChecked);
    // The frame is not shown here, so isVisible() would be false for both combos; isHidden() tells
    // which one was hidden explicitly.
    EXPECT_EQ(!frame.CoConfiguratorsOnline->isHidden(), c.onChecked);
    EXPECT_EQ(!frame.CoConfiguratorsOffline->isHidden(), c.offChecked);
  }
}

TEST_F(FraIPCConfiguratorsTest, StartHandsOnTheSelectedConfigurator) {
  QStringList started;
  frame.SetOnStartConfigurator([&](const QString& pId, bool pOnline) {
    // The suffix records the mode, so "VX-BOTH-" is VX-BOTH started offline.
    started << pId + (pOnline ? "+" : "-");
    return true;
  });
  frame.SetOnlineOffline(true, true, true);
  EXPECT_EQ(frame.LaConfiguratorTitle->text(), "Antriebe");
  EXPECT_EQ(frame.htmlInfo->text(), "<b>online</b>");
  frame.btOK->click();
  frame.CoConfiguratorsOnline->setCurrentIndex(1);
  EXPECT_EQ(frame.htmlInfo->text(), "");
  frame.btOK->click();
  // The offline list holds only VX-BOTH, so this start must report that id with pOnline false.
  frame.SetOnlineOffline(false, true, false);
  frame.btOK->click();
  frame.SetOnlineOffline(false, false, false);
  frame.btOK->click();  // no mode: nothing
  EXPECT_EQ(started, (QStringList{"VX-ON+", "VX-BOTH+", "VX-BOTH-"}));
  frame.SetLangStrings();
  EXPECT_EQ(frame.rbOnline->text(), "Online");
  // SetLangStrings empties the online list, so it comes after the last start.
  EXPECT_EQ(frame.CoConfiguratorsOnline->count(), 0);
}

}  // namespace
