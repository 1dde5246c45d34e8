/*
 * Tests the assistant that decides whether an order may be sent, with a fake wizard in place of
 * the window. The assistant hands its session to the wizard, which analyses the order for its
 * first page and reports whether it is free of errors. Execute runs only if there is a problem or
 * the caller wants the wizard shown in any case, and its answer then becomes the result of the
 * check. The fake counts these calls and can act on the session while it is open.
 */
#include "exchange/check/OrderCheckAssistant.h"

#include <gtest/gtest.h>

#include "OrderCheckFixture.h"

using namespace checktest;

namespace {

// A wizard without a window: shows the session's overview state and
// answers Execute as told.
struct TFakeWizard : IOrderCheckWizard {
  bool vInitResult = true;
  bool vExecuteResult = true;
  int vExecuted = 0;
  // Not owned; it has to be set before SetFirstPage, which uses it without a check.
  TOrderCheckSession* vSession = nullptr;
  bool vErrorFree = false;
  // Stands for what the user does while the wizard is open; may be left empty.
  std::function<void(TOrderCheckSession&)> vDuringExecute;

  bool Init(TLMRBaseDataController*) override { return vInitResult; }
  void SetSession(TOrderCheckSession* pSession) override { vSession = pSession; }
  bool SetFirstPage() override {
    // On a failed analysis vErrorFree keeps its previous value, so the return value has to be
    // looked at first.
    if (!vSession->Analyse()) return false;
    vErrorFree = vSession->Overview().NoError;
    return true;
  }
  bool GetIsErrorFree() const override { return vErrorFree; }
  bool Execute() override {
    ++vExecuted;
    if (vDuringExecute) vDuringExecute(*vSession);
    return vExecuteResult;
  }
};

// Bundles the assistant with its fake wizard. The assistant owns the wizard, and vWizard is only a
// second pointer for the tests to set answers and read the counter. It must stay declared before
// vAssistant, because members are initialised in that order and vAssistant is built from it.
struct TAssistant {
  TFakeWizard* vWizard;
  TOrderCheckAssistant vAssistant;
  QString vProjectNameIsNeeded = QStringLiteral("0");

  TAssistant() : vWizard(new TFakeWizard()), vAssistant(std::unique_ptr<IOrderCheckWizard>(vWizard)) {
    vAssistant.OnNow = FixedNow;
    // Captures this and reads the member at call time, so a test can still change the setting
    // after construction; a copied or moved object would leave the hook pointing at the old one.
    vAssistant.OnGetSetting = [this](const QString& pKey, const QString& pDefault) {
      return pKey == QLatin1String(kProjectNameIsNeededKey) ? vProjectNameIsNeeded : pDefault;
    };
  }
};

TEST(OrderCheckAssistant, CleanCartPassesWithoutTheWizard) {
  TCheckCart lCart;
  lCart.Add(10, 10, 5);
  TAssistant a;
  ASSERT_TRUE(a.vAssistant.Init(nullptr));
  EXPECT_TRUE(a.vAssistant.Check(lCart.Order.get(), false, true));
  EXPECT_EQ(a.vWizard->vExecuted, 0);
  // Asked to show it always, the wizard is shown and its answer counts.
  a.vWizard->vExecuteResult = false;
  EXPECT_FALSE(a.vAssistant.Check(lCart.Order.get(), true, true));
  EXPECT_EQ(a.vWizard->vExecuted, 1);
}

TEST(OrderCheckAssistant, ProblemsShowTheWizard) {
  struct TCase {
    const char* vName;
    std::function<void(TCheckCart&)> vProblem;
    bool vEDI;
    const char* vProjectNameIsNeeded;
    bool vShown;
  } lCases[] = {
      {"quantity", [](TCheckCart& c) { c.At(10)->SetPosQty(7); }, true, "0", true},
      {"org ID for EDIFACT", [](TCheckCart& c) { c.Order->OrderHeader()->KorvaneContact.OrgID.clear(); },
       true, "0", true},
      {"org ID for fax", [](TCheckCart& c) { c.Order->OrderHeader()->KorvaneContact.OrgID.clear(); }, false,
       "0", false},
      {"project name from the setting", [](TCheckCart&) {}, true, "1", true},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    lCart.Add(10, 10, 5);
    // Runs after Add, since the quantity case changes position 10.
    lCase.vProblem(lCart);
    TAssistant a;
    a.vProjectNameIsNeeded = QString::fromLatin1(lCase.vProjectNameIsNeeded);
    ASSERT_TRUE(a.vAssistant.Init(nullptr));
    // The wizard answers no, so Check is false exactly when it was shown.
    a.vWizard->vExecuteResult = false;
    EXPECT_EQ(a.vAssistant.Check(lCart.Order.get(), false, lCase.vEDI), !lCase.vShown) << lCase.vName;
    EXPECT_EQ(a.vWizard->vExecuted, lCase.vShown ? 1 : 0) << lCase.vName;
  }
}

TEST(OrderCheckAssistant, RepairThenOKSends) {
  TCheckCart lCart;
  lCart.Add(10, 7, 5);
  TAssistant a;
  ASSERT_TRUE(a.vAssistant.Init(nullptr));
  // The ASSERT macros leave only this lambda when they fail; the test itself goes on to the checks
  // below.
  a.vWizard->vDuringExecute = [](TOrderCheckSession& pSession) {
    ASSERT_TRUE(pSession.Result().MinQtyProblem);
    ASSERT_TRUE(pSession.RunAction(ocaRepairMinOrderQty));
    // The overview is read after a new analysis, which sees the repaired quantity: 7 by 5 has
    // become 10.
    ASSERT_TRUE(pSession.Analyse());
    EXPECT_TRUE(pSession.Overview().NoError);
  };
  EXPECT_TRUE(a.vAssistant.Check(lCart.Order.get(), false, true));
  EXPECT_EQ(lCart.At(10)->PosQty(), 10);
}

// A wizard that cannot be initialised, a missing order and the action numbers 0 and 5 all end in
// false instead of a crash.
TEST(OrderCheckAssistant, FailuresGiveFalse) {
  TCheckCart lCart;
  TAssistant a;
  a.vWizard->vInitResult = false;
  EXPECT_FALSE(a.vAssistant.Init(nullptr));
  EXPECT_FALSE(a.vAssistant.Check(nullptr, false, true));
  TOrderCheckSession lSession(lCart.Context());
  EXPECT_FALSE(lSession.RunAction(0));
  EXPECT_FALSE(lSession.RunAction(5));
}

}  // namespace
