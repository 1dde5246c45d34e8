// Sending an order through fakes of the send dialog, order check and
// senders: what the dialog is offered, the checks per channel, the order
// date, the resulting state and what is saved.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "CartControllerSupport.h"
#include "LogCapture.h"
#include "carts/CartSendInterfaces.h"

namespace {

using carttest::TCartControllerFixture;

// One script drives the fakes and collects what they saw: the fields up to SendResult are answers
// set before SendOrder runs, the vectors are the record. The defaults let an order through, since
// the check passes and a send result of 1 counts as success. Assigning a fresh TSendScript()
// resets answers and record together.
struct TSendScript {
  int Channel = 0;
  bool StateToSent = false;
  bool PrintConfirmation = false;
  bool CheckResult = true;
  int SendResult = 1;
  // What happened.
  std::vector<TSCSendChoices> Offered;
  std::vector<std::pair<bool, bool>> Checks;  // always wizard, EDI
  std::vector<TSCSendRequest> Sent;
};

class TFakeDialog : public ISCSendOrderDialog {
 public:
  // The fake holds a reference to the factory's script, so a test may assign a new script in
  // place, but the factory must outlive the dialog.
  explicit TFakeDialog(TSendScript& pScript) : vScript(pScript) {}
  int SelSendType(const TSCSendChoices& pChoices) override {
    vScript.Offered.push_back(pChoices);
    return vScript.Channel;
  }
  bool SetOrderStateToSent() const override { return vScript.StateToSent; }
  bool PrintOrderConfirmation() const override { return vScript.PrintConfirmation; }

 private:
  TSendScript& vScript;
};

class TFakeCheck : public ISCOrderCheck {
 public:
  explicit TFakeCheck(TSendScript& pScript) : vScript(pScript) {}
  bool Init(TLMRBaseDataController* pRoot) override { return pRoot != nullptr; }
  bool Check(TSCOrder*, bool pAlwaysShowWizard, bool pCheckForEDI) override {
    // The call is recorded before the answer is given, so a failing check appears in Checks too.
    vScript.Checks.push_back({pAlwaysShowWizard, pCheckForEDI});
    return vScript.CheckResult;
  }

 private:
  TSendScript& vScript;
};

class TFakeSender : public ISCSender {
 public:
  explicit TFakeSender(TSendScript& pScript) : vScript(pScript) {}
  // Send receives no request of its own, so Init keeps a copy for it. A null document makes Init
  // fail.
  bool Init(TLMRBaseDataController*, TSCTemplate* pDocument, const TSCSendRequest& pRequest) override {
    vRequest = pRequest;
    return pDocument != nullptr;
  }
  int Send(QObject*) override {
    // Recording here and not in Init means that Sent holds only requests whose sending was really
    // started.
    vScript.Sent.push_back(vRequest);
    return vScript.SendResult;
  }

 private:
  TSendScript& vScript;
  TSCSendRequest vRequest;
};

class TFakeFactory : public ISCSendFactory {
 public:
  TSendScript vScript;
  std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject*, TLangStringHookFunc,
                                                       std::function<void()>) override {
    return std::make_unique<TFakeDialog>(vScript);
  }
  std::unique_ptr<ISCOrderCheck> CreateOrderCheck(QObject*) override {
    return std::make_unique<TFakeCheck>(vScript);
  }
  // The requested channel is ignored here; the tests read it from the request that reaches the
  // sender.
  std::unique_ptr<ISCSender> CreateSender(TSCSendChannel) override {
    return std::make_unique<TFakeSender>(vScript);
  }
  std::unique_ptr<ISCImport> CreateImport(TSCImportKind, TLangStringHookFunc) override { return nullptr; }
};

class SCOrderSendTest : public TCartControllerFixture {
 protected:
  void SetUp() override {
    TCartControllerFixture::SetUp();
    // The controller reaches the fakes through this registered pointer, which does not own the
    // factory. TearDown has to withdraw it because vFactory dies with the fixture.
    SetSCSendFactory(&vFactory);
    // A fixed clock makes the dates predictable: an order sent now is dated 2 March 2026.
    vController->OnNow = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30)); };
  }
  void TearDown() override {
    SetSCSendFactory(nullptr);
    TCartControllerFixture::TearDown();
  }
  // Leaves an order that is approved both in memory and on disk, the starting point for sending.
  // Because it is saved here, later file comparisons show only what SendOrder wrote. Names must
  // differ within a test that creates several orders.
  TShoppingCartViewer* ApprovedOrder(const QString& pName) {
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, pName);
    lCart->SCData()->SetDataMode(cdmWork);
    lCart->SCData()->Header()->State->SetValue(osApproved);
    EXPECT_TRUE(lCart->Cart()->SaveCart());
    return lCart;
  }
  // The cast is unchecked, so this may only be used on carts created as orders.
  static TSCOrderHeader* Header(TShoppingCartViewer* pCart) {
    return static_cast<TSCOrder*>(pCart->SCData())->OrderHeader();
  }
  // The order as its file holds it.
  std::unique_ptr<TShoppingCartViewer> Reread(TShoppingCartViewer* pCart) {
    // The path is read before Close because the old viewer is not used afterwards. Callers must
    // likewise go on with the returned viewer and leave pCart alone.
    const QString lFile = pCart->Filepath();
    EXPECT_TRUE(pCart->Close());
    return vController->CreateSCViewer(lFile);
  }
  // The default "none" tells a channel that was never stored from a stored number such as "0".
  QString LastChannel() { return vRoot->SettingsController()->GetValue("Catalog/LastOrderSentType", "none"); }

  TFakeFactory vFactory;
};

TEST_F(SCOrderSendTest, AnApprovedOrderGetsItsOrderDateAndTheDeliveryTwoDaysLater) {
  TShoppingCartViewer* lCart = ApprovedOrder("Dated");
  // The upload runs no order check, so the dates are tested without one. StateToSent stays false,
  // which is why the state expected below is osShippingActive and not osSent.
  vFactory.vScript.Channel = sscBazaarUpload;
  EXPECT_TRUE(vController->SendOrder(lCart));
  auto lSaved = Reread(lCart);
  ASSERT_NE(lSaved, nullptr);
  TSCOrderHeader* lHeader = Header(lSaved.get());
  EXPECT_EQ(DateTimeToQDate(lHeader->OrderDate.vValue), QDate(2026, 3, 2));
  EXPECT_EQ(DateTimeToQDate(lHeader->ReqDeliveryDate.vValue), QDate(2026, 3, 4));
  EXPECT_EQ(lHeader->State->Value(), osShippingActive);
  // A requested date already given stays.
  TShoppingCartViewer* lGiven = ApprovedOrder("Given");
  // Set after the order was saved, so SendOrder has to respect the date held in memory. Without it
  // the result would be 4 March, as in the first half.
  Header(lGiven)->ReqDeliveryDate = TAtomarDateTime::Create(DateToDateTime(QDate(2026, 5, 1)));
  EXPECT_TRUE(vController->SendOrder(lGiven));
  EXPECT_EQ(DateTimeToQDate(Header(lGiven)->ReqDeliveryDate.vValue), QDate(2026, 5, 1));
}

TEST_F(SCOrderSendTest, ACancelStoresAndSavesNothing) {
  TShoppingCartViewer* lCart = ApprovedOrder("Cancelled");
  const QByteArray lBefore = testsupport::readFile(lCart->Filepath());
  // Neither -1 nor 4 is accepted as a channel, so both count as a cancel. The same cart is used
  // twice, which also shows that the first cancel left it sendable.
  for (int lAnswer : {-1, 4}) {
    vFactory.vScript.Channel = lAnswer;
    EXPECT_FALSE(vController->SendOrder(lCart));
  }
  EXPECT_EQ(LastChannel(), "none");
  EXPECT_TRUE(vFactory.vScript.Sent.empty());
  // Comparing the bytes catches any changed field, not just the order date and state.
  EXPECT_EQ(testsupport::readFile(lCart->Filepath()), lBefore);
  EXPECT_FALSE(Header(lCart)->OrderDate.vAssigned);
}

TEST_F(SCOrderSendTest, EachChannelRunsItsCheckAndSender) {
  // Checks lists the expected flag pairs: EDIFACT asks for the EDI check, the printer for the
  // plain one, and the upload for none. No channel forces the wizard.
  struct TCase {
    int Channel;
    std::vector<std::pair<bool, bool>> Checks;
  } kCases[] = {{sscEDIFACT, {{false, true}}}, {sscBazaarUpload, {}}, {sscPrinter, {{false, false}}}};
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Channel);
    // Without the reset, Sent would still hold the previous channel's request and the size check
    // would fail from the second case on.
    vFactory.vScript = TSendScript();
    vFactory.vScript.Channel = c.Channel;
    TShoppingCartViewer* lCart = ApprovedOrder(QStringLiteral("Channel%1").arg(c.Channel));
    EXPECT_TRUE(vController->SendOrder(lCart));
    EXPECT_EQ(vFactory.vScript.Checks, c.Checks);
    ASSERT_EQ(vFactory.vScript.Sent.size(), 1u);
    EXPECT_EQ(int(vFactory.vScript.Sent[0].Channel), c.Channel);
    EXPECT_FALSE(vFactory.vScript.Sent[0].AsConfirmation);
    EXPECT_EQ(LastChannel(), QString::number(c.Channel));
  }
  // A failed check sends nothing and saves nothing.
  vFactory.vScript = TSendScript();
  // The fresh script falls back to channel 0, which has to be a channel with a check. With the
  // upload, CheckResult would not be consulted and the order would go out.
  vFactory.vScript.CheckResult = false;
  TShoppingCartViewer* lCart = ApprovedOrder("Unchecked");
  EXPECT_FALSE(vController->SendOrder(lCart));
  EXPECT_TRUE(vFactory.vScript.Sent.empty());
  EXPECT_FALSE(Header(lCart)->OrderDate.vAssigned);
}

TEST_F(SCOrderSendTest, TheResultDecidesTheStateAndTheCartIsSavedAnyway) {
  // Result 1 moves the order to osSent or osShippingActive, depending on the dialog. Results 2 and
  // 0 leave it approved, and with 2 the confirmation is not printed although the dialog asked for
  // it. Senders counts the confirmation as a second send.
  struct TCase {
    int SendResult;
    bool StateToSent;
    bool Print;
    TSCCartStateType State;
    size_t Senders;
  } kCases[] = {
      {1, true, false, osSent, 1},    {1, false, false, osShippingActive, 1}, {1, true, true, osSent, 2},
      {2, true, true, osApproved, 1}, {0, false, false, osApproved, 1},
  };
  int lIndex = 0;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(lIndex);
    vFactory.vScript = TSendScript();
    vFactory.vScript.Channel = sscBazaarUpload;
    vFactory.vScript.SendResult = c.SendResult;
    vFactory.vScript.StateToSent = c.StateToSent;
    vFactory.vScript.PrintConfirmation = c.Print;
    // The index makes each cart name unique. It is increased only here, after the trace has read
    // it, so trace and name carry the same number.
    TShoppingCartViewer* lCart = ApprovedOrder(QStringLiteral("Result%1").arg(lIndex++));
    EXPECT_EQ(vController->SendOrder(lCart), c.SendResult == 1);
    ASSERT_EQ(vFactory.vScript.Sent.size(), c.Senders);
    // The confirmation follows the order itself, so it is the second request: always on the
    // printer, marked as a confirmation and not as a test.
    if (c.Senders == 2) {
      EXPECT_EQ(vFactory.vScript.Sent[1].Channel, sscPrinter);
      EXPECT_TRUE(vFactory.vScript.Sent[1].AsConfirmation);
      EXPECT_FALSE(vFactory.vScript.Sent[1].AsTest);
    }
    auto lSaved = Reread(lCart);
    ASSERT_NE(lSaved, nullptr);
    EXPECT_EQ(Header(lSaved.get())->State->Value(), c.State);
    // The order date is stored even when sending failed, so an order can be approved and dated at
    // once.
    EXPECT_TRUE(Header(lSaved.get())->OrderDate.vAssigned);
  }
}

TEST_F(SCOrderSendTest, TheShopFileNeedsATargetAndYesToOverwrite) {
  vFactory.vScript.Channel = sscBazaarFile;
  const QString lTarget = vScratch + "Shop.BZR";
  QString lProposed;
  // pFile goes both ways: it arrives with the name proposed from the cart, "Shop" giving
  // "Shop.BZR", and leaves with the chosen target.
  vController->OnSaveFileDialog = [&](QObject*, const QString& pFilter, const QString&, QString& pFile) {
    EXPECT_EQ(pFilter, "Bazaar files (*.bzr)|*.BZR");
    lProposed = pFile;
    pFile = lTarget;
    return true;
  };
  // The target must already exist, otherwise no overwrite question would be asked.
  ASSERT_TRUE(testsupport::writeFile(lTarget, "earlier"));
  TShoppingCartViewer* lCart = ApprovedOrder("Shop");
  // Answers are button indexes: 1 picks "Nein" and 0, further down, picks "Ja". Refusing leaves
  // the order approved, so the same cart can be sent again.
  vMessages.vAnswers = {1};
  EXPECT_FALSE(vController->SendOrder(lCart));
  EXPECT_EQ(lProposed, "Shop.BZR");
  ASSERT_EQ(vMessages.vAsked.size(), 1u);
  EXPECT_EQ(vMessages.vAsked[0].Title, "Bestellung abschicken");
  EXPECT_EQ(vMessages.vAsked[0].Buttons, QStringList({"Ja", "Nein"}));
  EXPECT_TRUE(vFactory.vScript.Sent.empty());
  EXPECT_EQ(Header(lCart)->State->Value(), osApproved);
  vMessages.vAnswers = {0};
  EXPECT_TRUE(vController->SendOrder(lCart));
  ASSERT_EQ(vFactory.vScript.Sent.size(), 1u);
  EXPECT_EQ(vFactory.vScript.Sent[0].TargetFile, lTarget);
}

TEST_F(SCOrderSendTest, TheDialogIsOfferedTheChannelsTheSettingsAllow) {
  // A release that is not current fails the condition only while the setting is "1"; with "0" it
  // passes. The first row therefore expects false, the second true, and the third passes because
  // the release is current.
  struct TCase {
    bool Current;
    const char* ReleaseCurrentSetting;
    const char* FileAllowed;
    const char* Last;
    bool ReleaseOK;
    bool File;
    int LastChannel;
  } kCases[] = {
      {false, "1", "1", "2", false, true, 2},
      {false, "0", "0", "0", true, false, 0},
      {true, "1", "1", "3", true, true, 3},
  };
  for (const TCase& c : kCases) {
    vRoot->SetCatalogReleaseIsCurrent(c.Current);
    SetSetting("EDIFACT/CatalogReleaseCurrent", c.ReleaseCurrentSetting);
    SetSetting("Catalog/BazaarFileAllowed", c.FileAllowed);
    SetSetting("Catalog/BazaarUploadAllowed", c.FileAllowed);
    SetSetting("Catalog/LastOrderSentType", c.Last);
    vFactory.vScript = TSendScript();
    // A cancel is enough here, as the choices are recorded before the dialog answers. It also
    // avoids needing a save dialog or a sender.
    vFactory.vScript.Channel = -1;
    TShoppingCartViewer* lCart = ApprovedOrder(QStringLiteral("Offer%1%2").arg(c.Current).arg(c.FileAllowed));
    EXPECT_FALSE(vController->SendOrder(lCart));
    ASSERT_EQ(vFactory.vScript.Offered.size(), 1u);
    const TSCSendChoices& lOffered = vFactory.vScript.Offered[0];
    EXPECT_EQ(lOffered.ReleaseCurrent, c.Current);
    EXPECT_EQ(lOffered.ReleaseConditionMet, c.ReleaseOK);
    EXPECT_EQ(lOffered.FilePossible, c.File);
    EXPECT_EQ(lOffered.LastChannel, c.LastChannel);
    // The file setting also rules the upload; the scratch region has no EDI sender.
    EXPECT_EQ(lOffered.UploadPossible, c.File && vRoot->CatalogHasInternetAccess());
    EXPECT_FALSE(lOffered.EDIFACTPossible);
  }
}

TEST_F(SCOrderSendTest, WithoutTheExchangeSendingIsNotAvailableAndLogged) {
  SetSCSendFactory(nullptr);
  TLogCapture lLog;
  TShoppingCartViewer* lCart = ApprovedOrder("Nowhere");
  // This goes through the workflow action, not SendOrder, to cover the path that also tells the
  // user: one message is asked and one line logged.
  EXPECT_FALSE(lCart->WorkflowAction(scaOrderSend));
  EXPECT_TRUE(lLog.Lines().join("\n").contains("not available"));
  ASSERT_EQ(vMessages.vAsked.size(), 1u);
  EXPECT_FALSE(Header(lCart)->OrderDate.vAssigned);
}

}  // namespace
