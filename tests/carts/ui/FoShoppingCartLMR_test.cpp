// The cart window on a generated demo installation, offscreen: the viewers
// of the demo order, offer and template and of a new order build it. The
// workflow steps, menu states and title, help topics, the state box, the
// customer button, the totals, and the refusal of menu commands while a
// long operation lets events through. Screenshots go to artefacts/.
#include "carts/ui/FoShoppingCartLMR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include "../CartTestSupport.h"
#include "CartControllerSupport.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCController.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoShowProgressNM.h"
#include "carts/ui/FraSCDataAreaLMR.h"
#include "carts/ui/FraSCHeaderDataLMR.h"
#include "carts/ui/FraSCInfoAboutLMR.h"
#include "carts/ui/FraSCPositionDataV2.h"
#include "carts/ui/FraSCPositionsAggregationLMR.h"
#include "carts/ui/SCPositionTreeList.h"
#include "carts/ui/SCViewerWindowLMR.h"
#include "carts/ui/TreeListViewController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/FoProgressSummary.h"
#include "foundation/ui/MenuController.h"
#include "tests/catalog/ui/DemoRootFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using carttest::TScriptedMessages;
using carttest::TScriptedSelection;

// One demo installation is started for the whole suite, while each test gets its own controller.
// Selections and messages are answered by scripts instead of dialogs, which would block an
// offscreen run. What a test changes in the installation itself is seen by the tests after it.
class FoShoppingCartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    // The canonical path resolves symbolic links in the temporary folder's path, and the
    // installation expects it with a closing slash.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    // The installation is stopped first, since its files lie in the folder that is deleted next.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }

  void SetUp() override {
    ASSERT_NE(root, nullptr);
    // The factories and the message hook are global, not part of the controller. They are in place
    // before the controller is made, and TearDown takes them back so that nothing refers to this
    // test's members afterwards.
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    RegisterSCViewerWindowLMR(root);
    vController = std::make_unique<TSCController>(root);
  }
  void TearDown() override {
    // The new cart's viewer was made by the controller but is owned here, so it goes first. The
    // factories are reset last, when no viewer is left that could use them.
    vNew.reset();
    vController.reset();
    SetSCViewerWindowFactory(nullptr);
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }

  // Loads a demo cart and shows its window. The viewer stays with the controller and must not be
  // deleted by the test. pSubFolder is appended to the base path as it is and so needs its leading
  // slash, as in "/Projekte". On failure the result is null and the test is marked as failed.
  TShoppingCartViewer* Load(qint32 pType, const QString& pName, const QString& pSubFolder = QString()) {
    QString lError;
    TShoppingCartViewer* lViewer =
        vController->LoadCart(pName, vController->GetShoppingcartBasePath(pType) + pSubFolder, lError);
    EXPECT_NE(lViewer, nullptr) << lError.toStdString();
    if (lViewer) Show(lViewer);
    return lViewer;
  }
  // Unlike Load, this hands the viewer to the fixture. A second call in one test would replace
  // vNew and destroy the first viewer along with it.
  TShoppingCartViewer* NewOrder() {
    vNew = vController->CreateCartOnly(kSCTypeOrder, QStringLiteral("Fenster"),
                                       vController->GetShoppingcartBasePath(kSCTypeOrder));
    EXPECT_NE(vNew, nullptr);
    Show(vNew.get());
    return vNew.get();
  }
  // Waits until the window is really exposed, because isVisible() checks and screenshots depend on
  // it. The ASSERT macros leave only this function, so callers go on after a failure here.
  void Show(TShoppingCartViewer* pViewer) {
    pViewer->ShowForm();
    ASSERT_NE(Window(pViewer), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form(pViewer)));
  }
  // The cast holds because SetUp registers this window class as the one viewers get. There is no
  // window before ShowForm or ShowCart.
  static TSCViewerWindowLMR* Window(TShoppingCartViewer* pViewer) {
    return static_cast<TSCViewerWindowLMR*>(pViewer->Window());
  }
  static TFoShoppingCartLMR* Form(TShoppingCartViewer* pViewer) { return Window(pViewer)->Window(); }
  static TFraSCDataAreaLMR* Area(TShoppingCartViewer* pViewer) { return Form(pViewer)->DataArea(); }
  // An article with a single "CPMS" price, given as text. Further price types can be added to the
  // result before it is appended, as the totals test does with "MS".
  static std::unique_ptr<TSCPositionArticle> Priced(const char* pNumber, qint32 pPos, const char* pPrice) {
    auto lArticle = carttest::Article(*carttest::PlainRecord(pNumber), pPos, 1);
    carttest::AddPriceType(lArticle->Prices(), "CPMS", 1, {{1, pPrice}});
    return lArticle;
  }
  // LUMORA_BINARY_DIR has to be set, as the target folder is built from it. Pending events are
  // handled first so that layout and repaint are finished before the picture is taken.
  static void SaveScreenshot(QWidget* pWidget, const QString& pName) {
    const QString lFolder = qEnvironmentVariable("LUMORA_BINARY_DIR") + "/artefacts";
    QDir().mkpath(lFolder);
    QApplication::processEvents();
    EXPECT_TRUE(pWidget->grab().save(lFolder + "/" + pName + ".png")) << pName.toStdString();
  }
  // Finds an action by its exact text and returns the first match, or null. The text depends on
  // the interface language, so the tests rely on the German captions.
  static QAction* Action(TFoShoppingCartLMR* pForm, const QString& pText) {
    for (QAction* lAction : pForm->findChildren<QAction*>())
      if (lAction->text() == pText) return lAction;
    return nullptr;
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  TScriptedSelection vSelection;
  TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
  // Declared after vController, so it is also destroyed before it if TearDown is not what releases
  // the two.
  std::unique_ptr<TShoppingCartViewer> vNew;
};

QTemporaryDir* FoShoppingCartTest::dir = nullptr;
TLMRBaseDataController* FoShoppingCartTest::root = nullptr;

TEST_F(FoShoppingCartTest, ReadOnlyOrderMenusTitleAndTabs) {
  TShoppingCartViewer* lOrder = Load(kSCTypeOrder, QStringLiteral("Halle Süd.order"));
  ASSERT_NE(lOrder, nullptr);
  TFoShoppingCartLMR* lForm = Form(lOrder);
  TLMRMenuController* lMenus = Window(lOrder)->MenuController();
  // The title is made of the cart type, the file name without its suffix and, for an approved
  // order, the read-only mark.
  EXPECT_EQ(lForm->windowTitle(), "Bestellung: Halle Süd (nur Lesen)");
  EXPECT_FALSE(lForm->advTBMnuMain->actions().isEmpty());
  // These commands change positions or prices, so a read-only order must have them disabled.
  for (const char* lKey :
       {"MNUSCM_POSITIONS_Renumber", "MNUSCM_POSITIONS_ReloadPrices", "MNUSCM_POSITIONS_RecalcMetalfactors",
        "MNUSCM_POSITIONS_RecalcConditions", "MNUSHOPPINGCART_QUICKORDER"})
    EXPECT_FALSE(lMenus->GetMenueEnabled(QString::fromLatin1(lKey))) << lKey;
  // The demo installation has an archive folder.
  EXPECT_TRUE(lMenus->GetMenueVisible(QStringLiteral("MNUSCM_CartToArchive")));
  // The flag alone does not move the menu; SetMenue has to work the visibility out again.
  lForm->SetArchivePathActive(false);
  lForm->SetMenue();
  EXPECT_FALSE(lMenus->GetMenueVisible(QStringLiteral("MNUSCM_CartToArchive")));

  // The approved order is at step 2; the strip shows.
  EXPECT_TRUE(lForm->paOrderWorkflow->isVisible());
  // Steps count from 1 but the labels from 0, so step 2 is LaWorkflow[1].
  EXPECT_EQ(lForm->paWorkflow->Step(), 2);
  EXPECT_TRUE(lForm->btWorkflowBack->isVisible());
  EXPECT_EQ(lForm->LaWorkflow[1]->text(), "2 Genehmigt");
  EXPECT_EQ(lForm->advSBMain[2]->text(), "**=Regellieferzeit");

  // Tabs and their help topics, the header's and information frames' data.
  TFraSCDataAreaLMR* lArea = Area(lOrder);
  EXPECT_EQ(lArea->apShoppingCart->currentWidget(), lArea->atsPositionList);
  EXPECT_EQ(lForm->HelpContext(), 3018);
  // The tab shows the very tree the controller works on, compared by pointer, not a second list
  // with the same rows.
  EXPECT_EQ(lArea->fraSCPositionDataV2->TreeList(), Window(lOrder)->TreeListController()->TreeList());
  SaveScreenshot(lForm, "cartwindow-tab-positions");
  // The tab is switched before its frame is checked: widgets on a hidden tab report isVisible() as
  // false whatever their own state. The help topic has to follow the switch, from 3018 to 3019
  // here and to 3020 on the information tab.
  lArea->apShoppingCart->setCurrentWidget(lArea->atsHeader);
  EXPECT_EQ(lForm->HelpContext(), 3019);
  TfraSCHeaderDataLMR* lHeader = lArea->fraSCHeaderDataLMR;
  EXPECT_EQ(lHeader->edCustomerNumber->text(), "10001");
  EXPECT_EQ(lHeader->CoOrderStatus->currentText(), "Genehmigt");
  EXPECT_TRUE(lHeader->meCompanyAddress->toPlainText().contains("Muster Anlagenbau GmbH"));
  // An approved order shows its header data but takes no changes, so both the edit field and the
  // contact button are off.
  EXPECT_FALSE(lHeader->edProjectName->isEnabled());
  EXPECT_FALSE(lHeader->btChangeCustomerContact->isEnabled());
  EXPECT_TRUE(lHeader->paProjectRebate->isVisible());
  SaveScreenshot(lForm, "cartwindow-tab-header");
  lArea->apShoppingCart->setCurrentWidget(lArea->atsInfoAbout);
  EXPECT_EQ(lForm->HelpContext(), 3020);
  EXPECT_EQ(lArea->fraSCInfoAboutLMR->edCreatedFrom->text(), "demo");
  EXPECT_TRUE(lArea->fraSCInfoAboutLMR->meProjectInfo->toPlainText().contains("zweiter Bauabschnitt"));
  EXPECT_FALSE(lArea->fraSCInfoAboutLMR->paCustomerDataInfoAbout->isEnabled());
  SaveScreenshot(lForm, "cartwindow-tab-info");
}

TEST_F(FoShoppingCartTest, OfferAndTemplateHaveNoWorkflowStrip) {
  TShoppingCartViewer* lOffer = Load(kSCTypeOffer, QStringLiteral("Angebot Pumpwerk.offer"), "/Projekte");
  ASSERT_NE(lOffer, nullptr);
  TFoShoppingCartLMR* lForm = Form(lOffer);
  EXPECT_EQ(lForm->windowTitle(), "Angebot: Angebot Pumpwerk");
  EXPECT_FALSE(lForm->paOrderWorkflow->isVisible());
  TFraSCDataAreaLMR* lArea = Area(lOffer);
  lArea->apShoppingCart->setCurrentWidget(lArea->atsHeader);
  // The header tab's topic depends on the cart type: 3019 for an order, 3033 for an offer and 3034
  // for a template.
  EXPECT_EQ(lForm->HelpContext(), 3033);
  TfraSCHeaderDataLMR* lHeader = lArea->fraSCHeaderDataLMR;
  EXPECT_TRUE(lHeader->paCustomerDataOfferHeader->isVisible());
  EXPECT_FALSE(lHeader->paProjectRebate->isVisible());
  // Either decimal separator is accepted, so the check does not depend on the locale.
  EXPECT_TRUE(lHeader->edAdditionalCalculationFactor->text().contains(QRegularExpression("^10[.,]00$")));
  // The information tab is not the current one, so isVisible() would be false in any case.
  // isVisibleTo() asks whether the panel itself was hidden within its frame.
  EXPECT_FALSE(lArea->fraSCInfoAboutLMR->paCustomerDataInfoAbout->isVisibleTo(lArea->fraSCInfoAboutLMR));
  // A new factor recalculates the positions.
  int lRecalcs = 0;
  // Replaces the recalculation by a counter that reports success, so the test sees that it was
  // asked for without prices being worked out.
  lOffer->OnRecalcData = [&](TShoppingCartViewer*, TSCPositionArticle*, TSCRecalcFlags) {
    return ++lRecalcs > 0;
  };
  lHeader->edAdditionalCalculationFactor->setText(QStringLiteral("15"));
  // setText does not send editingFinished, which the line edit gives when a user leaves the field
  // or presses Enter. The test sends it to have the new factor taken over.
  emit lHeader->edAdditionalCalculationFactor->editingFinished();
  EXPECT_GT(lRecalcs, 0);
  EXPECT_TRUE(lOffer->SCData()->Modified());
  SaveScreenshot(lForm, "cartwindow-offer");

  // The offer stays open meanwhile, so this also has two windows of different types side by side
  // on one controller.
  TShoppingCartViewer* lTemplate = Load(kSCTypeTemplate, QStringLiteral("Motorabzweig.template"));
  ASSERT_NE(lTemplate, nullptr);
  EXPECT_EQ(Form(lTemplate)->windowTitle(), "Vorlage: Motorabzweig");
  EXPECT_FALSE(Form(lTemplate)->paOrderWorkflow->isVisible());
  Area(lTemplate)->apShoppingCart->setCurrentWidget(Area(lTemplate)->atsHeader);
  EXPECT_EQ(Form(lTemplate)->HelpContext(), 3034);
  EXPECT_FALSE(Area(lTemplate)->fraSCHeaderDataLMR->paCustomerDataAddresses->isVisible());
  SaveScreenshot(Form(lTemplate), "cartwindow-template");
}

TEST_F(FoShoppingCartTest, WorkflowStepsOfANewOrder) {
  TShoppingCartViewer* lViewer = NewOrder();
  TFoShoppingCartLMR* lForm = Form(lViewer);
  // The cast holds because NewOrder creates a cart of the type order.
  auto* lOrder = static_cast<TSCOrder*>(lViewer->SCData());
  EXPECT_EQ(lForm->windowTitle(), "Bestellung: Fenster");
  EXPECT_FALSE(
      Window(lViewer)->MenuController()->GetMenueEnabled(QStringLiteral("MNUSCM_POSITIONS_Renumber")));
  EXPECT_TRUE(
      Window(lViewer)->MenuController()->GetMenueEnabled(QStringLiteral("MNUSHOPPINGCART_QUICKORDER")));
  // Next without positions stays at step 1.
  lForm->btWorkflowNext->click();
  // The step is checked twice, in the order's data and in the strip, since the two could drift
  // apart.
  EXPECT_EQ(lOrder->OrderMode().Value(), 1);
  EXPECT_EQ(lForm->paWorkflow->Step(), 1);
  EXPECT_FALSE(lForm->btWorkflowBack->isVisible());
  // A bold label marks a step that can be taken next. With no positions step 2 is not bold; it
  // becomes bold below once a position is there.
  EXPECT_FALSE(lForm->LaWorkflow[1]->font().bold());
  SaveScreenshot(lForm, "cartwindow-order-step1");

  // A position added: the whole window is shown anew, step 2 may follow.
  lOrder->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10, "12.00"));
  lViewer->RefreshAll();
  EXPECT_TRUE(
      Window(lViewer)->MenuController()->GetMenueEnabled(QStringLiteral("MNUSCM_POSITIONS_Renumber")));
  EXPECT_TRUE(lForm->LaWorkflow[1]->font().bold());
  lForm->btWorkflowNext->click();
  // Going from 1 to 2 changes only the order itself. No action hook is set yet, so this step must
  // work without one.
  EXPECT_EQ(lOrder->OrderMode().Value(), 2);
  EXPECT_EQ(lForm->LaWorkflow[1]->text(), "2 Genehmigt");
  EXPECT_TRUE(lForm->btWorkflowBack->isVisible());
  // Read-only from here on.
  EXPECT_EQ(lForm->windowTitle(), "Bestellung: Fenster (nur Lesen)");
  SaveScreenshot(lForm, "cartwindow-order-step2");

  // Step 3 follows the send: refused, the order stays at 2.
  int lSends = 0;
  bool lSendSucceeds = false;
  // Stands in for the real send and decides whether it succeeds. The first click is refused: one
  // send, and the order stays at 2. The second succeeds: two sends, the state is set as a real
  // send would leave it, and the order moves to 3.
  lViewer->OnShoppingCartAction = [&](TShoppingCartViewer*, TSCWorkflowAction pAction) {
    EXPECT_EQ(pAction, scaOrderSend);
    ++lSends;
    if (lSendSucceeds) lOrder->Header()->State->SetValue(osShippingActive);
    return lSendSucceeds;
  };
  lForm->btWorkflowNext->click();
  EXPECT_EQ(lSends, 1);
  EXPECT_EQ(lOrder->OrderMode().Value(), 2);
  lSendSucceeds = true;
  lForm->btWorkflowNext->click();
  EXPECT_EQ(lSends, 2);
  EXPECT_EQ(lOrder->OrderMode().Value(), 3);
  EXPECT_EQ(lForm->LaWorkflow[0]->text(), "1 Zusammengestellt");
  EXPECT_EQ(lForm->LaWorkflow[2]->text(), "3 Versandt");
  // A sent order cannot be taken back, so the way back disappears at step 3.
  EXPECT_FALSE(lForm->btWorkflowBack->isVisible());
  SaveScreenshot(lForm, "cartwindow-order-step3");
  // Step 1 is no label choice from step 3.
  lForm->WorkflowLabelClicked(1);
  EXPECT_EQ(lOrder->OrderMode().Value(), 3);
  // The hook is still set and accepts only scaOrderSend, so any other action requested on the way
  // to step 4 would fail the test.
  lForm->btWorkflowNext->click();
  EXPECT_EQ(lOrder->OrderMode().Value(), 4);
  EXPECT_FALSE(lForm->btWorkflowNext->isVisible());
  EXPECT_EQ(lForm->LaWorkflow[3]->text(), "4 Abgeschlossen");
  SaveScreenshot(lForm, "cartwindow-order-step4");
}

TEST_F(FoShoppingCartTest, StateBoxOfADoneOrder) {
  TShoppingCartViewer* lViewer = NewOrder();
  lViewer->SCData()->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10, "12.00"));
  // The state is set directly instead of going through the steps. Modified is cleared afterwards,
  // so that the flag checked below can only come from the choice in the state box.
  lViewer->SCData()->Header()->State->SetValue(osDone);
  lViewer->SCData()->SetModified(false);
  lViewer->RefreshAll();
  TfraSCHeaderDataLMR* lHeader = Area(lViewer)->fraSCHeaderDataLMR;
  // The entry is looked up by its text rather than by a fixed index. findText gives -1 when the
  // box does not offer it.
  const int lReset = lHeader->CoOrderStatus->findText(QStringLiteral("Rücksetzen auf Neu"));
  ASSERT_GE(lReset, 0);
  // Has to exist before the state changes, as it can only record what is logged during its
  // lifetime.
  TLogCapture lLog;
  // QComboBox sends activated only for a choice made by the user; setting the index from code
  // would not trigger the handler.
  emit lHeader->CoOrderStatus->activated(lReset);
  EXPECT_EQ(lViewer->SCData()->Header()->State->Value(), osNew);
  EXPECT_TRUE(lViewer->SCData()->Modified());
  EXPECT_TRUE(lLog.Has(QStringLiteral("Abgeschlossen -> ")));
  EXPECT_TRUE(lLog.Has(QStringLiteral(" -> Neu")));
  // The window follows: editable again, back at step 1.
  EXPECT_EQ(Form(lViewer)->windowTitle(), "Bestellung: Fenster");
  EXPECT_EQ(Form(lViewer)->paWorkflow->Step(), 1);
  EXPECT_TRUE(lHeader->edProjectName->isEnabled());
}

TEST_F(FoShoppingCartTest, CustomerButtonOnAnOrderRecalculates) {
  TShoppingCartViewer* lViewer = NewOrder();
  lViewer->SCData()->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10, "12.00"));
  lViewer->RefreshAll();
  int lRecalcs = 0;
  // Counts the requests and reports success. The count must be 1 after the whole customer change
  // and must not move on the refused rebate.
  lViewer->OnRecalcData = [&](TShoppingCartViewer*, TSCPositionArticle*, TSCRecalcFlags) {
    return ++lRecalcs > 0;
  };
  TfraSCHeaderDataLMR* lHeader = Area(lViewer)->fraSCHeaderDataLMR;
  // The customer of the demo database, without its selection dialog.
  TSCHeaderDialogs lDialogs = SCHeaderDialogsOf(root);
  lDialogs.SelectCustomerNumber = [](QPoint) { return QStringLiteral("10001"); };
  lHeader->SetDialogs(lDialogs);
  lHeader->btChangeCustomerNumber->click();
  auto* lOrderHeader = static_cast<TSCOrder*>(lViewer->SCData())->OrderHeader();
  EXPECT_EQ(lOrderHeader->CustomerNumber.vValue, "10001");
  EXPECT_EQ(lOrderHeader->CompanyAddress.Company1, "Lindner Anlagenbau GmbH");
  EXPECT_FALSE(lOrderHeader->CustomerContact.Lastname.isEmpty());
  EXPECT_EQ(lRecalcs, 1);
  EXPECT_TRUE(lHeader->meCompanyAddress->toPlainText().contains("Elbchaussee 311"));
  // A rebate of 100 % is refused and said so.
  lHeader->edProjectRebate->setText(QStringLiteral("100"));
  emit lHeader->edProjectRebate->editingFinished();
  EXPECT_TRUE(lHeader->LaProjectRebateError->isVisibleTo(lHeader));
  // The refusal must show in three places: the error label, the unchanged value in the order
  // header and the recalculation count that stays at 1.
  EXPECT_NE(lOrderHeader->ProjectRebate.vValue.ToDouble(), 100.0);
  EXPECT_EQ(lRecalcs, 1);
}

TEST_F(FoShoppingCartTest, TotalsPanel) {
  TShoppingCartViewer* lViewer = NewOrder();
  TFraSCPositionsAggregationLMR* lTotals = Area(lViewer)->FraSCPositionsAggregationLMR;
  TDataViewFormatter lFormatter(root->LStringHook());
  // The expected text comes from formatting an empty price with the same formatter, so the test
  // does not depend on how "on request" is worded.
  const QString lOnRequest = lFormatter.Format(QString(), QStringLiteral("PRICE"));
  EXPECT_EQ(lTotals->LaPosCount->text(), "0 Positionen");
  EXPECT_EQ(lTotals->LaPriceComplete->text(), lOnRequest);
  EXPECT_FALSE(lTotals->LaPosCountWithInfo->isVisible());
  EXPECT_FALSE(lTotals->LaPosCountWithErrors->isVisible());
  // The demo installation shows project rebates.
  EXPECT_EQ(lTotals->maximumHeight(), TFraSCPositionsAggregationLMR::kMaxHeight);
  EXPECT_TRUE(lTotals->paPriceSummaryTop->isVisible());

  TSCPositionGroup* lRoot = lViewer->SCData()->Positions();
  // A price of 0.00 is a price, while a missing one counts as on request. This position tells the
  // two apart: the total has to change from the request text to a zero amount.
  lRoot->Append(Priced("7QX2 214-1KG40-0XB0", 10, "0.00"));
  lViewer->RefreshPositions();
  EXPECT_EQ(lTotals->LaPosCount->text(), "1 Position");
  // Nothing to pay over priced positions is 0,00, not on request.
  EXPECT_NE(lTotals->LaPriceComplete->text(), lOnRequest);
  EXPECT_TRUE(lTotals->LaPriceComplete->text().contains(QRegularExpression("^0[.,]00 ")))
      << lTotals->LaPriceComplete->text().toStdString();
  EXPECT_FALSE(lTotals->LaPositionsContainsRawmatSurcharge->isVisible());
  EXPECT_EQ(lTotals->LaPositionsWithPriceOnRequestInfo->text(),
            "*** ohne die Positionen mit \"Preis auf Anfrage\"");
  EXPECT_EQ(lTotals->LaPositionsWithoutWeightInfo->text(), "**** außer Positionen  ohne Gewichtsangabe");

  // The second price type on this article brings the surcharge label up with 2,50, apart from the
  // article price of 30.00. With the first position alone the label was hidden.
  auto lMetal = Priced("7QX5 100-2MC00", 20, "30.00");
  carttest::AddPriceType(lMetal->Prices(), "MS", 1, {{1, "2.50"}});
  lRoot->Append(std::move(lMetal));
  lViewer->RefreshPositions();
  EXPECT_TRUE(lTotals->LaPositionsContainsRawmatSurcharge->isVisible());
  EXPECT_TRUE(lTotals->LaPositionsContainsRawmatSurcharge->text().contains(QRegularExpression("2[.,]50")))
      << lTotals->LaPositionsContainsRawmatSurcharge->text().toStdString();
  SaveScreenshot(Form(lViewer), "cartwindow-totals");

  // Without project rebates the panel keeps its minimum height and no subtotal.
  lTotals->Init(
      root->LStringHook(), [] { return TSCCartSettings(0); }, root->LMRCountryCurrencyController(),
      &lFormatter);
  ASSERT_TRUE(lTotals->FillAggregation(lViewer->SCData()));
  EXPECT_EQ(lTotals->maximumHeight(), TFraSCPositionsAggregationLMR::kMinHeight);
  EXPECT_TRUE(lTotals->LaPriceSubTotal->text().isEmpty());
  EXPECT_FALSE(lTotals->paPriceSummaryTop->isVisible());
}

TEST_F(FoShoppingCartTest, NoMenuCommandWhileAnOperationLetsEventsThrough) {
  TShoppingCartViewer* lViewer = NewOrder();
  lViewer->SCData()->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10, "12.00"));
  lViewer->RefreshPositions();
  TFoShoppingCartLMR* lForm = Form(lViewer);
  QStringList lRun;
  // Records each command that gets through by its number, so an empty list means that nothing ran.
  lViewer->OnMenuActionEX = [&](TShoppingCartViewer*, int pAction, const QStringList&) {
    lRun << QString::number(pAction);
    return true;
  };
  // The quick order goes to the controller's hook, so the hook shows whether it ran.
  QAction* lQuickorder = Action(lForm, QStringLiteral("Schnellbestellung"));
  ASSERT_NE(lQuickorder, nullptr);
  {
    // The guard shows the progress window and disables the cart window for as long as it lives.
    // Its total of 4 matches the four progress calls below, which bring the position to 4. The end
    // of the block undoes both.
    TSCViewerBusy lBusy(lViewer, QStringLiteral("Preise neu laden"), QString(), 4);
    EXPECT_TRUE(lForm->Progress()->isVisible());
    EXPECT_FALSE(lForm->isEnabled());
    SaveScreenshot(lForm->Progress(), "cartwindow-progress");
    // A click that arrives while the recalculation pumps events.
    QTimer::singleShot(0, lQuickorder, &QAction::trigger);
    const TProgressInfoHookProcedure lHook = lViewer->ProgressHook();
    for (int i = 0; i < 4; ++i) lHook(QString(), QStringLiteral("7QX2 214-1KG40-0XB0"), false, true, true);
    EXPECT_EQ(lForm->Progress()->Position(), 4);
  }
  EXPECT_TRUE(lRun.isEmpty());
  EXPECT_FALSE(lForm->Progress()->isVisible());
  EXPECT_TRUE(lForm->isEnabled());
  lQuickorder->trigger();
  // Exactly one entry also proves that the refused click was dropped and not kept for later;
  // otherwise "90" would appear twice.
  EXPECT_EQ(lRun, QStringList{"90"});

  // An operation that fails leaves the window usable.
  try {
    // The exception leaves the block early, so the guard's destructor has to restore the window
    // while the stack unwinds.
    TSCViewerBusy lBusy(lViewer, QStringLiteral("Positionen einfügen"), QString(), 5);
    throw std::runtime_error("paste failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(lForm->isEnabled());
  EXPECT_FALSE(lForm->Progress()->isVisible());
}

TEST_F(FoShoppingCartTest, SummaryWindowScreenshot) {
  TFoProgressSummary lSummary;
  lSummary.setWindowTitle(QStringLiteral("Zusammenfassung"));
  // The text is split at its line breaks into one entry each, and the newest entry becomes the
  // current one.
  lSummary.Add(QStringLiteral("Kundendaten geladen\r\nKonditionen übernommen\r\n3 Kundenartikel angelegt"));
  lSummary.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lSummary));
  EXPECT_EQ(lSummary.lbSummary->currentItem()->text(), "3 Kundenartikel angelegt");
  SaveScreenshot(&lSummary, "cartwindow-progress-summary");
}

TEST_F(FoShoppingCartTest, ClosingTheWindowClosesTheViewer) {
  TShoppingCartViewer* lOrder = Load(kSCTypeOrder, QStringLiteral("Halle Süd.order"));
  ASSERT_NE(lOrder, nullptr);
  const int lOpen = vController->ShoppingcartCount();
  Form(lOrder)->close();
  // The viewer is not closed within close() itself but once events are processed, so the count is
  // polled. lOrder must not be used from here on.
  QTRY_COMPARE(vController->ShoppingcartCount(), lOpen - 1);
}

TEST_F(FoShoppingCartTest, RowHeightSpin) {
  TShoppingCartViewer* lViewer = NewOrder();
  TfraSCPositionDataV2* lFrame = Area(lViewer)->fraSCPositionDataV2;
  // The range runs from 17 to 51 in steps of 3. The box starts at the minimum, so one step up
  // gives a line height of 17 + 3 = 20.
  EXPECT_EQ(lFrame->edLinecount->minimum(), 17);
  EXPECT_EQ(lFrame->edLinecount->maximum(), 51);
  EXPECT_EQ(lFrame->edLinecount->singleStep(), 3);
  lFrame->edLinecount->stepUp();
  EXPECT_EQ(lFrame->TreeList()->LineHeight(), 20);
  EXPECT_EQ(lFrame->LaPosHeightSelection->text(), "Positionshöhe");
}

TEST_F(FoShoppingCartTest, ACartShownFromTheCatalogueHasTreeHeaderAndTotals) {
  QString lError;
  // Loaded through the controller and not through Load, which would already show the window. Here
  // ShowCart has to create and fill it.
  ASSERT_NE(vController->LoadCart(QStringLiteral("Halle Süd.order"),
                                  vController->GetShoppingcartBasePath(kSCTypeOrder), lError),
            nullptr)
      << lError.toStdString();
  TSCCatalogCarts lCarts(vController.get(), nullptr);
  const QList<TLMRCartRef> lOpen = lCarts.OpenCarts();
  ASSERT_EQ(lOpen.size(), 1);
  lCarts.ShowCart(lOpen.first());
  TShoppingCartViewer* lViewer = vController->GetSCVFromIndex(0);
  ASSERT_NE(lViewer->Window(), nullptr);
  TFoShoppingCartLMR* lForm = Form(lViewer);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm));
  TFraSCDataAreaLMR* lArea = Area(lViewer);
  EXPECT_GT(lArea->fraSCPositionDataV2->TreeList()->model()->rowCount(), 0);
  EXPECT_EQ(lArea->fraSCHeaderDataLMR->edCustomerNumber->text(), "10001");
  // The expected count is taken from the cart, so the test holds if the demo order gets other
  // positions, as long as there is more than one: the text is the plural form.
  const int lCount = lViewer->SCData()->Positions()->GetPosCountSpecial(pctAll);
  EXPECT_EQ(lArea->FraSCPositionsAggregationLMR->LaPosCount->text(),
            QStringLiteral("%1 Positionen").arg(lCount));
  // The demo order has a price on request: total and footnote say so.
  EXPECT_TRUE(lArea->FraSCPositionsAggregationLMR->LaPriceHasOnRequest->isVisibleTo(lArea));

  // A hint over a row with messages is no wider than its column.
  TSCPositionTreeList* lList = lArea->fraSCPositionDataV2->TreeList();
  QModelIndex lHinted;
  // Takes the first cell that has a tooltip. Both loops also end on lHinted, so a found cell is
  // not overwritten by a later one.
  for (int lRow = 0; lRow < lList->model()->rowCount() && !lHinted.isValid(); ++lRow)
    for (int lColumn = 0; lColumn < lList->model()->columnCount() && !lHinted.isValid(); ++lColumn) {
      const QModelIndex lIndex = lList->model()->index(lRow, lColumn);
      if (!lIndex.data(Qt::ToolTipRole).toString().isEmpty()) lHinted = lIndex;
    }
  ASSERT_TRUE(lHinted.isValid());
  // The positions tab must be current, or the tree would have no usable geometry for visualRect.
  lArea->apShoppingCart->setCurrentWidget(lArea->atsPositionList);
  const QPoint lAt = lList->visualRect(lHinted).center();
  // A help event sent by hand replaces hovering and its delay. It needs the point twice, relative
  // to the viewport that receives it and in screen coordinates for placing the hint.
  QHelpEvent lHelp(QEvent::ToolTip, lAt, lList->viewport()->mapToGlobal(lAt));
  QApplication::sendEvent(lList->viewport(), &lHelp);
  // The hint is rich text with its width written into it, so the limit worked out from the
  // column's width can be read back from the text.
  EXPECT_TRUE(QToolTip::text().contains(
      QStringLiteral("width=\"%1\"").arg(SCHintMaxWidth(lList->columnWidth(lHinted.column())))))
      << QToolTip::text().toStdString();
  // The tooltip is shared by the whole application, so it is taken down before the next test.
  QToolTip::hideText();
}

}  // namespace
