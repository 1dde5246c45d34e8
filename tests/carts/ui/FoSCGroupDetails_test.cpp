// The group dialog: the name's uniqueness across the cart, the range of
// own position numbers as the box and the start change it, and what OK and
// Cancel leave in the group.
#include "carts/ui/FoSCGroupDetails.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "../CartTestSupport.h"
#include "ModalHelper.h"

namespace {

using carttest::TRootHooks;

// The cart holds "Schrank 1", which the dialog edits, an article with number 10, and "Schrank 2"
// with "Klemmen" inside it. The nested group makes the name check look below the top level.
class FoSCGroupDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vRoot = vHooks.MakeRoot();
    vEdited = Group(vRoot.get(), "Schrank 1");
    vRoot->Append(carttest::Article(10));
    Group(Group(vRoot.get(), "Schrank 2"), "Klemmen");
  }
  // The parent takes ownership, so the plain pointer is fetched before the move and is valid as
  // long as the parent keeps the group. It can be passed on as the parent of a further group, as
  // SetUp does.
  static TSCPositionGroup* Group(TSCPositionGroup* pParent, const char* pName) {
    auto lGroup = std::make_unique<TSCPositionGroup>();
    lGroup->SetName(QString::fromUtf8(pName));
    TSCPositionGroup* lResult = lGroup.get();
    pParent->Append(std::move(lGroup));
    return lResult;
  }
  // Runs the dialog with pAction inside; its result.
  bool Run(const std::function<void(TFoSCGroupDetails*)>& pAction, qint32 pDefMin = 2000,
           qint32 pDefStep = 10) {
    // Each run uses a new dialog on the same group, so whatever a later run shows was stored in
    // the group. The action is set up first because Edit returns only after the dialog has closed.
    TFoSCGroupDetails lDialog;
    WhenModal<TFoSCGroupDetails>(pAction);
    return lDialog.Edit(vEdited, nullptr, pDefMin, pDefStep);
  }

  TRootHooks vHooks;
  std::unique_ptr<TSCPositionGroup> vRoot;
  // Owned by vRoot.
  TSCPositionGroup* vEdited = nullptr;
};

// The comparison ignores case, so "KLEMMEN" collides with the nested "Klemmen". The edited group's
// own name does not count as used, and an empty name is accepted.
TEST_F(FoSCGroupDetailsTest, ANameInUseAnywhereInTheCartShowsTheErrorAndDisablesSave) {
  struct TCase {
    const char* Name;
    bool InUse;
  } kCases[] = {
      {"KLEMMEN", true}, {"schrank 2", true}, {"Schrank 1", false}, {"", false}, {"Schrank 3", false},
  };
  for (const TCase& c : kCases) {
    bool lShown = false;
    bool lOK = false;
    Run([&](TFoSCGroupDetails* pDialog) {
      pDialog->edGroupName->setText(QString::fromUtf8(c.Name));
      // Both states are read before Cancel, since the label would not be visible once the dialog
      // is closed.
      lShown = pDialog->LaGroupNameInUseError->isVisible();
      lOK = pDialog->btOK->isEnabled();
      pDialog->btCancel->click();
    });
    EXPECT_EQ(lShown, c.InUse) << c.Name;
    EXPECT_EQ(lOK, !c.InUse) << c.Name;
  }
  EXPECT_EQ(vEdited->Name(), "Schrank 1") << "Cancel keeps the name";
}

TEST_F(FoSCGroupDetailsTest, TickingTheBoxGivesTheDefaultRangeAndOKStoresIt) {
  QString lSeen;
  ASSERT_TRUE(Run([&](TFoSCGroupDetails* pDialog) {
    pDialog->edGroupName->setText("Verteiler");
    pDialog->ckUseGroupPosNumbering->setChecked(true);
    // Collects visibility, start, step, and whether the renumber box is both ticked and locked,
    // giving "1 2000 10 1" from the defaults that Run passes in.
    lSeen = QStringLiteral("%1 %2 %3 %4")
                .arg(pDialog->paGroupPosNumbering->isVisible())
                .arg(pDialog->edPosNumberBase->value())
                .arg(pDialog->edPosNumberStepWidth->value())
                .arg(pDialog->ckAutoRenumber->isChecked() && !pDialog->ckAutoRenumber->isEnabled());
    // A new start moves the end along: 3000 gives 3999, which is 999 above it.
    pDialog->edPosNumberBase->setValue(3000);
    lSeen += QStringLiteral(" %1").arg(pDialog->edPosNumberMax->value());
    pDialog->btOK->click();
  }));
  EXPECT_EQ(lSeen, "1 2000 10 1 3999");
  EXPECT_EQ(vEdited->Name(), "Verteiler");
  // Start, end and step come first in the stored string, so the new start and the end derived from
  // it were both saved.
  EXPECT_EQ(vEdited->PosNumberSettingsAsString(), "3000|3999|10|1");
  EXPECT_GT(vHooks.vModifiedCalls, 0);
}

// Unticking the box and confirming does not erase the stored range 5000 to 5999. The second run
// changes name and start and cancels, after which neither may differ.
TEST_F(FoSCGroupDetailsTest, AnUntickedBoxKeepsTheRangeAndCancelKeepsEverything) {
  vEdited->SetPosNumberingSettings(5000, 5999, 5, true);
  const QString lRange = vEdited->PosNumberSettingsAsString();
  bool lFilled = false;
  ASSERT_TRUE(Run([&](TFoSCGroupDetails* pDialog) {
    // Checked before the box is changed, to prove that the dialog was filled from the group and
    // not from the defaults 2000 and 10.
    lFilled = pDialog->ckUseGroupPosNumbering->isChecked() && pDialog->edPosNumberBase->value() == 5000 &&
              pDialog->edPosNumberMax->value() == 5999 && pDialog->edPosNumberStepWidth->value() == 5;
    pDialog->ckUseGroupPosNumbering->setChecked(false);
    pDialog->btOK->click();
  }));
  EXPECT_TRUE(lFilled);
  EXPECT_EQ(vEdited->PosNumberSettingsAsString(), lRange);

  EXPECT_FALSE(Run([&](TFoSCGroupDetails* pDialog) {
    pDialog->edGroupName->setText("Anders");
    pDialog->edPosNumberBase->setValue(7000);
    pDialog->btCancel->click();
  }));
  EXPECT_EQ(vEdited->Name(), "Schrank 1");
  EXPECT_EQ(vEdited->PosNumberSettingsAsString(), lRange);
}

}  // namespace
