// The order check on a generated demo installation, through the cart
// controller's send command and the fax channel: the demo order with
// problems is refused until it is repaired in the wizard, then it goes
// out; a cancelled check sends and saves nothing. The printer of the fax
// is a recording fake.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "carts/SCController.h"
#include "carts/ShoppingCart.h"
#include "exchange/send/adapter/SCSendAdapters.h"
#include "exchange/ui/FoOrderCheckAssistant.h"
#include "exchange/ui/SCSendFactory.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

// Kept outside the printers, which are created on demand and handed over as unique_ptr; the tests
// read the counts after the send, whatever became of the printer.
struct TPrints {
  int vFilled = 0;
  int vPrinted = 0;
};

// Reports success for both steps without touching a device, so a send that reaches it goes through
// to the sent state.
class TFakePrinter : public TSCOrderPrinter {
 public:
  explicit TFakePrinter(TPrints& pPrints) : vPrints(pPrints) {}
  bool Fill(TSCPrintKind, TSCOrder*, TLMRBaseDataController*) override {
    ++vPrints.vFilled;
    return true;
  }
  bool Print() override {
    ++vPrints.vPrinted;
    return true;
  }

 private:
  TPrints& vPrints;
};

// Chooses the fax channel and accepts the terms; the order check and the
// fax sender are the program's own.
class TFaxSendDialog : public ISCSendOrderDialog {
 public:
  // Returns the channel at once, so no channel dialog opens and the order check is the dialog the
  // tests have to answer.
  int SelSendType(const TSCSendChoices&) override { return sscPrinter; }
  bool SetOrderStateToSent() const override { return true; }
  bool PrintOrderConfirmation() const override { return false; }
};

// Replaces two creation steps and inherits the rest, so the order check still opens as the real
// wizard.
class TFaxFactory : public TSCSendFactory {
 public:
  TFaxFactory(TLangStringHookFunc pLString, TPrints& pPrints) : TSCSendFactory(pLString), vPrints(pPrints) {}
  std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject*, TLangStringHookFunc,
                                                       std::function<void()>) override {
    return std::make_unique<TFaxSendDialog>();
  }
  std::unique_ptr<ISCSender> CreateSender(TSCSendChannel pChannel) override {
    TSCSenderHooks lHooks;
    // The lambda captures the factory itself, so the factory has to outlive the senders it makes.
    lHooks.PrinterFactory = [this] { return std::make_unique<TFakePrinter>(vPrints); };
    lHooks.AcceptTerms = [](QObject*, TLMRBaseDataController*) { return true; };
    return std::make_unique<TSCSenderAdapter>(pChannel, std::move(lHooks));
  }

 private:
  TPrints& vPrints;
};

// The demo installation is built once for the suite, while factory, controller and cart are new
// for each test. The order file on disk is shared: the repair test saves over it, so the cancel
// test, which needs the unrepaired order, has to run first. Definition order gives that.
class OrderCheckDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    // The canonical path resolves symbolic links in the temporary folder's name; the slash is
    // added because canonicalFilePath returns none.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    // The root works inside the folder, so it is stopped before the folder is deleted.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    // SetUpTestSuite does not check its result; a failed start shows up here, before the pointer
    // is used.
    ASSERT_NE(root, nullptr);
    vFactory = std::make_unique<TFaxFactory>(root->LStringHook(), vPrints);
    // Registers a plain pointer while the fixture keeps ownership, so TearDown has to clear it
    // before vFactory is destroyed.
    SetSCSendFactory(vFactory.get());
    vController = std::make_unique<TSCController>(root);
    QString lError;
    vCart = vController->LoadCart(QStringLiteral("Prüfauftrag.order"),
                                  vController->GetShoppingcartBasePath(kSCTypeOrder), lError);
    ASSERT_NE(vCart, nullptr) << lError.toStdString();
    vFile = vCart->SCData()->Filepath();
  }
  void TearDown() override {
    // The controller goes while the factory is still registered and alive.
    vController.reset();
    SetSCSendFactory(nullptr);
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  // Declared before vFactory, which holds a reference to it, and therefore destroyed after it.
  TPrints vPrints;
  std::unique_ptr<TFaxFactory> vFactory;
  std::unique_ptr<TSCController> vController;
  TShoppingCartViewer* vCart = nullptr;
  QString vFile;
};

QTemporaryDir* OrderCheckDemoTest::dir = nullptr;
TLMRBaseDataController* OrderCheckDemoTest::root = nullptr;

TEST_F(OrderCheckDemoTest, CancelSendsAndSavesNothing) {
  const QByteArray lBefore = testsupport::readFile(vFile);
  // Set from inside the handler and checked after the send, so the test also fails if the wizard
  // never opens.
  bool lCriticalShown = false;
  WhenModal<TFoOrderCheckAssistant>([&](TFoOrderCheckAssistant* pForm) {
    lCriticalShown = !pForm->LaProblemsCritical->isHidden() && !pForm->btOK->isEnabled();
    pForm->grab().save(testsupport::artefactDir() + QStringLiteral("/order-check-demo-order.png"));
    pForm->btCancel->click();
  });
  EXPECT_FALSE(vController->SendOrder(vCart));
  EXPECT_TRUE(lCriticalShown);
  EXPECT_EQ(vPrints.vPrinted, 0);
  // Compares the whole file, so even a save that changed only a date or a state would be noticed.
  EXPECT_EQ(testsupport::readFile(vFile), lBefore);
  EXPECT_EQ(vCart->SCData()->Header()->State->Value(), osNew);
}

TEST_F(OrderCheckDemoTest, RepairedInTheWizardThenSent) {
  const QByteArray lBefore = testsupport::readFile(vFile);
  // Header first, then quantities. Each repair removes one critical problem, and the OK button is
  // released only when both are gone.
  WhenModal<TFoOrderCheckAssistant>([](TFoOrderCheckAssistant* pForm) {
    // The fax needs no org ID: the delivery address is the header's gap.
    pForm->Dialogs.SelectDeliveryAddress = [](QPoint, const QString&, tCustomerAddress& pData) {
      pData.Company1 = QStringLiteral("Muster Anlagenbau, Tor 5");
      pData.City = QStringLiteral("Fürth");
      return true;
    };
    pForm->btRepairHeader->click();
    pForm->btChangeDeliveryAddress->click();
    pForm->btRepairOrderHeaderBack->click();
    // The address is filled in, but the minimum quantity is still violated, so sending stays
    // blocked.
    EXPECT_FALSE(pForm->btOK->isEnabled());
    pForm->btRepairMinOrderQty->click();
    pForm->btRepairMinOrderQtyAutomatic->click();
    // Warnings and hints stay; going on is allowed now.
    EXPECT_TRUE(pForm->LaProblemsCritical->isHidden());
    EXPECT_FALSE(pForm->LaProblemsRelevant->isHidden());
    EXPECT_FALSE(pForm->LaMergePositions->isHidden());
    ASSERT_TRUE(pForm->btOK->isEnabled());
    pForm->btOK->click();
  });
  EXPECT_TRUE(vController->SendOrder(vCart));
  EXPECT_EQ(vPrints.vPrinted, 1);
  EXPECT_EQ(vCart->SCData()->Header()->State->Value(), osSent);
  const auto* lOrder = static_cast<TSCOrder*>(vCart->SCData());
  EXPECT_EQ(lOrder->OrderHeader()->DeliveryAddress.Company1, QStringLiteral("Muster Anlagenbau, Tor 5"));
  // The automatic repair raised the first position to 10; checking the cart shows that the wizard
  // changed the order itself and not a copy.
  EXPECT_EQ(lOrder->Positions()->FlatList().Items(0)->PosQty(), 10);
  // The repaired cart was saved with the send.
  EXPECT_NE(testsupport::readFile(vFile), lBefore);
}

}  // namespace
