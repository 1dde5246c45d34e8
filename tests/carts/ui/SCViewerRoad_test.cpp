// The cart window's commands on a generated demo installation: an article
// from the catalogue goes into a new order, the window shows it priced, the
// position dialog changes its quantity, the cart is closed and opened again
// with that quantity. Screenshots of the window, the position and group
// dialogs and the input dialog go to artefacts/.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "../CartControllerSupport.h"
#include "ModalHelper.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCController.h"
#include "carts/ui/FoInputDialog.h"
#include "carts/ui/FoSCGroupDetails.h"
#include "carts/ui/FoSCPositionDetails.h"
#include "carts/ui/FoShoppingCartLMR.h"
#include "carts/ui/SCViewerServicesUI.h"
#include "carts/ui/SCViewerWindowLMR.h"
#include "demo/DemoArticleCases.h"
#include "foundation/root/LMRBaseDataController.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

using carttest::TScriptedMessages;
using carttest::TScriptedSelection;

// Follows one article through the real controller, viewer and window classes, with only the cart
// selection and the message boxes scripted. The demo installation is generated once for the suite
// and shared through the static members, while controller and hooks are set up anew for each test.
// The test works through the viewer's menu actions, then closes the cart and loads it from its
// file, so what it finds at the end has been saved and read back.
class SCViewerRoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  // The root is stopped before the temporary directory is deleted, because its data lies in that
  // directory.
  static void TearDownTestSuite() {
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a demo root that did not start
    // is reported here and not dereferenced later.
    ASSERT_NE(root, nullptr);
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    RegisterSCViewerServices();
    RegisterSCViewerWindowLMR(root);
    vController = std::make_unique<TSCController>(root);
  }
  void TearDown() override {
    // The controller goes first, while the factories and dialogs it was used with are still
    // registered. They are then cleared so that nothing from this fixture's members stays
    // installed for the next test.
    vController.reset();
    SetSCViewerWindowFactory(nullptr);
    SetSCViewerDesktop(nullptr);
    SetSCViewerDialogs(nullptr);
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }
  static void Shot(QWidget* pWidget, const char* pName) {
    pWidget->grab().save(testsupport::artefactDir() + "/" + pName);
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  TScriptedSelection vSelection;
  TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
};

QTemporaryDir* SCViewerRoadTest::dir = nullptr;
TLMRBaseDataController* SCViewerRoadTest::root = nullptr;

TEST_F(SCViewerRoadTest, AnArticleIntoANewOrderChangedInTheDialogIsThereAfterReopening) {
  const QString lFolder = vController->GetShoppingcartBasePath(kSCTypeOrder);
  // The scripted answer to the question which cart to use: a new order with this name in the order
  // folder.
  vSelection.vAnswers = {{stNew, kSCTypeOrder, QStringLiteral("Werkstatt West"), lFolder, nullptr}};
  TSCCatalogCarts lCarts(vController.get(), nullptr);
  TLMRCartRef lCart;
  ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeOther;
  ASSERT_TRUE(lCarts.PutArticle(QString::fromLatin1(kDemoCasePlain), 1, QString(), QString(), lCart, lError));
  // PutArticle returns a cart reference in lCart; the viewer behind it gives access to the window
  // and the cart data.
  TShoppingCartViewer* lViewer = lCarts.ViewerOf(lCart);
  ASSERT_NE(lViewer, nullptr);
  lViewer->ShowForm();
  auto* lWindow = dynamic_cast<TSCViewerWindowLMR*>(lViewer->Window());
  ASSERT_NE(lWindow, nullptr);
  ASSERT_TRUE(lWindow->Window()->isVisible());

  // Priced in the window's tree list.
  auto* lPosition = dynamic_cast<TSCPositionArticle*>(lViewer->SCData()->Positions()->GetPositionByIndex(0));
  ASSERT_NE(lPosition, nullptr);
  const TAtomarCurrency lPrice = lPosition->GetPrice(11, 2);
  ASSERT_TRUE(lPrice.vAssigned);
  EXPECT_GT(lPrice.vValue.ToDouble(), 0);
  // The position commands below work on the focused row, so the focus must be on this article
  // before any of them runs.
  lWindow->FocusPosition(lPosition);
  ASSERT_EQ(lWindow->FocusedPosition(), lPosition);
  Shot(lWindow->Window(), "CartWindowCommands.png");

  // Without an assigned minimum above zero the step is 1. Three steps are added: quantity 1
  // without a minimum becomes 4, quantity 5 with a minimum of 5 becomes 20, so a fitting quantity
  // stays a multiple of the minimum.
  const qint32 lMin = lPosition->MinOrderQty().vAssigned && lPosition->MinOrderQty().vValue > 0
                          ? lPosition->MinOrderQty().vValue
                          : 1;
  const qint32 lNewQty = lPosition->PosQty() + 3 * lMin;
  // Copied now, because lPosition belongs to the cart that is closed further down.
  const QString lPartNo = lPosition->PartNo().GetCompleteNumber();
  // Prepared before the menu action, which opens the dialog modally and returns once the callback
  // has clicked OK.
  WhenModal<TFoSCPositionDetails>([&](TFoSCPositionDetails* pDialog) {
    pDialog->edQuantity->setText(QString::number(lNewQty));
    Shot(pDialog, "CartPositionDialog.png");
    pDialog->btOK->click();
  });
  ASSERT_TRUE(lViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_Details")));
  EXPECT_EQ(lPosition->PosQty(), lNewQty);

  WhenModal<TFoSCGroupDetails>([](TFoSCGroupDetails* pDialog) {
    Shot(pDialog, "CartGroupDialog.png");
    // Cancel closes the details dialog, but the action still reports success and the group
    // remains: "Gruppe 1" is looked for after reopening.
    pDialog->btCancel->click();
  });
  ASSERT_TRUE(lViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_CreateGroup")));
  QString lPreset;
  WhenModal<TFoInputDialog>([&](TFoInputDialog* pDialog) {
    lPreset = pDialog->edText->text();
    Shot(pDialog, "CartRenameDialog.png");
    pDialog->btCancel->click();
  });
  // A cancelled rename reports false. The preset is kept in lPreset, since the dialog's field can
  // be read only while the dialog is open.
  EXPECT_FALSE(lViewer->DoMenuAction(QStringLiteral("MNUSCM_CART_RENAME")));
  EXPECT_EQ(lPreset, "Werkstatt West");

  // Closed and opened again: the same cart with the new quantity.
  ASSERT_TRUE(lViewer->DoMenuAction(QStringLiteral("MNUSCM_CART_Close")));
  ASSERT_TRUE(lViewer->Close());
  // No cart may be left open, so that LoadCart below has to read the file and cannot hand back the
  // viewer used so far.
  EXPECT_EQ(vController->ShoppingcartCount(), 0);
  QString lLoadError;
  TShoppingCartViewer* lAgain =
      vController->LoadCart(QStringLiteral("Werkstatt West.order"), lFolder, lLoadError);
  ASSERT_NE(lAgain, nullptr) << lLoadError.toStdString();
  auto* lReloaded = dynamic_cast<TSCPositionArticle*>(lAgain->SCData()->Positions()->FlatList().Items(0));
  ASSERT_NE(lReloaded, nullptr);
  EXPECT_EQ(lReloaded->PartNo().GetCompleteNumber(), lPartNo);
  EXPECT_EQ(lReloaded->PosQty(), lNewQty);
  EXPECT_NE(lAgain->SCData()->Positions()->FindGroupFromName(QStringLiteral("Gruppe 1")), nullptr);
}

}  // namespace
