/*
 * Drives the order check wizard through its buttons, models and dialog hooks, and compares what it
 * shows with what ends up in the cart. TWizard ties a test cart, a check session and the form
 * together; SetFirstPage fills the overview, and a test that changes the cart from outside calls
 * it again before looking. Repairs lead from the overview to a page and back, with the cart as the
 * common state that both the form and the expectations read. Where the form runs modally, the
 * click that ends it is arranged beforehand, since the call blocks until then.
 */
#include "exchange/ui/FoOrderCheckAssistant.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "customers/CustomerBaseDataController.h"
#include "tests/exchange/check/OrderCheckFixture.h"

using namespace checktest;

namespace {

// The demo order's problems: no delivery address, no org ID, 7 with
// minimum 5, a date too early, another release, two equal positions, a
// pair above the maximum.
void AddEveryProblem(TCheckCart& pCart) {
  TSCOrderHeader* lHeader = pCart.Order->OrderHeader();
  lHeader->DeliveryAddress.Clear();
  lHeader->KorvaneContact.OrgID.clear();
  // 7 is above the minimum of 5 but not a multiple of it, which is what counts as the error; the
  // automatic repair later makes it 10.
  pCart.Add(10, 7, 5);
  // Quantity and minimum are both 5 here and in the next position, so each of the two has only its
  // own problem, the date or the release.
  pCart.Add(20, 5, 5, "7QX4 800-3RT10-0AA0")->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2026, 3, 4)));
  pCart.Add(30, 5, 5, "7QX5 100-2MC00")->SetCatalogRelease(QStringLiteral("REL-A"), 1.0);
  // Same part number and same text make these two mergeable: 2 and 3 become 5 on position 40, and
  // position 50 disappears.
  pCart.Add(40, 2, 0, "7QX6 120-0HB00", "Halle 3");
  pCart.Add(50, 3, 0, "7QX6 120-0HB00", "Halle 3");
  // Together 12000, which does not fit into one position: the automatic merge leaves 10000 on 60
  // and 2000 on 70.
  pCart.Add(60, 6000, 100, "7QX8 400-5SV10");
  pCart.Add(70, 6000, 100, "7QX8 400-5SV10");
}

// The session works on the cart and the form on the session through a plain pointer. The
// declaration order therefore matters: the form is destroyed first, then the session, then the
// cart.
struct TWizard {
  TCheckCart vCart;
  std::unique_ptr<TOrderCheckSession> vSession;
  TFoOrderCheckAssistant vForm;
  QStringList vErrors;

  explicit TWizard(bool pEveryProblem = true, const char* pProjectNameIsNeeded = "0") {
    if (pEveryProblem) AddEveryProblem(vCart);
    // The second argument decides whether the project name is needed, "0" for no and "1" for yes.
    vSession = std::make_unique<TOrderCheckSession>(vCart.Context(true, pProjectNameIsNeeded));
    vForm.Init(nullptr);
    // Collects the error texts in a list, so a test can read what a refused edit would have told
    // the user.
    vForm.OnShowError = [this](const QString& pText) { vErrors << pText; };
    vForm.SetSession(vSession.get());
    // Fills the overview from the cart as it is now. EXPECT is used because a fatal ASSERT cannot
    // be used in a constructor.
    EXPECT_TRUE(vForm.SetFirstPage());
  }
  // Saves a picture of the form at a fixed size; no expectation depends on it.
  void Shot(const char* pName) {
    vForm.resize(820, 520);
    vForm.grab().save(testsupport::artefactDir() +
                      QStringLiteral("/order-check-%1.png").arg(QString::fromLatin1(pName)));
  }
};

TEST(FoOrderCheckAssistant, OverviewOfTheDemoOrder) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsOverview);
  // The form is never shown here, so isVisible would be false for every widget; isHidden tells
  // whether the widget itself was hidden. The list type is spelled out because labels and buttons
  // have no common type to deduce.
  for (QWidget* lShown : std::initializer_list<QWidget*>{
           f.LaProblemsCritical, f.LaHeaderdataError, f.btRepairHeader, f.LaMinOrderQtyError,
           f.btRepairMinOrderQty, f.LaProblemsRelevant, f.LaReqDeliveryDateError, f.btRepairReqDeliveryDate,
           f.LaArticlePricesNotUpToDateError, f.btRepairArticlePrices, f.LaOptionalChanges,
           f.LaMergePositions, f.btMergePositions})
    EXPECT_FALSE(lShown->isHidden()) << lShown->metaObject()->className();
  EXPECT_TRUE(f.paNoError->isHidden());
  EXPECT_FALSE(f.GetIsErrorFree());
  EXPECT_FALSE(f.btOK->isEnabled());
  EXPECT_EQ(f.btOK->text(), QStringLiteral("Weiter"));
  EXPECT_EQ(f.MinQtyModel()->rowCount(), 1);
  EXPECT_EQ(f.DateModel()->rowCount(), 1);
  // Two groups, positions 40 with 50 and 60 with 70. The rows count groups, not positions.
  EXPECT_EQ(f.MergeModel()->rowCount(), 2);
  w.Shot("overview");
}

TEST(FoOrderCheckAssistant, WarningsOnlyLeaveOKOn) {
  // The wizard starts with an empty cart, so the overview has to be filled again after the
  // position is added.
  TWizard w(false);
  w.vCart.Add(10, 5, 5)->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2026, 3, 4)));
  ASSERT_TRUE(w.vForm.SetFirstPage());
  EXPECT_TRUE(w.vForm.LaProblemsCritical->isHidden());
  EXPECT_FALSE(w.vForm.LaProblemsRelevant->isHidden());
  EXPECT_TRUE(w.vForm.btRepairArticlePrices->isHidden());
  // A delivery date that is too early counts as relevant, not critical, and so does not block OK.
  EXPECT_TRUE(w.vForm.btOK->isEnabled());
}

TEST(FoOrderCheckAssistant, RepairPagesAndTheirRows) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  // Reads the display text of a cell. Without a parent it addresses a top-level row, which in the
  // merge model is a group.
  const auto lCell = [](QAbstractItemModel* pModel, int pRow, int pColumn, const QModelIndex& pParent = {}) {
    return pModel->index(pRow, pColumn, pParent).data().toString();
  };
  f.btRepairMinOrderQty->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsRepairMinOrderQty);
  EXPECT_EQ(lCell(f.MinQtyModel(), 0, TOrderCheckMinQtyModel::colPosition), QStringLiteral("10"));
  EXPECT_EQ(lCell(f.MinQtyModel(), 0, TOrderCheckMinQtyModel::colQuantity), QStringLiteral("7"));
  EXPECT_EQ(lCell(f.MinQtyModel(), 0, TOrderCheckMinQtyModel::colQtyUnit), QStringLiteral("Stück"));
  EXPECT_EQ(lCell(f.MinQtyModel(), 0, TOrderCheckMinQtyModel::colMinOrderQty), QStringLiteral("5 Stück"));
  f.rbRepairMinOrderQtyManual->setChecked(true);
  w.Shot("minimum-quantities");
  f.btRepairMinOrderQtyBack->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsOverview);

  f.btRepairReqDeliveryDate->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsRepairReqDeliveryDate);
  EXPECT_EQ(lCell(f.DateModel(), 0, TOrderCheckDateModel::colPosition), QStringLiteral("20"));
  // The date set as 4 March 2026 appears as day, month, year with leading zeros.
  EXPECT_EQ(lCell(f.DateModel(), 0, TOrderCheckDateModel::colReqDeliveryDate), QStringLiteral("04.03.2026"));
  EXPECT_FALSE(lCell(f.DateModel(), 0, TOrderCheckDateModel::colDeliveryTime).isEmpty());
  w.Shot("delivery-dates");
  f.btRepairReqDeliveryDateBack->click();

  f.btRepairHeader->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsRepairOrderHeader);
  EXPECT_EQ(f.edCustomerNumber->text(), QStringLiteral("K-40711"));
  EXPECT_TRUE(f.meDeliveryAddress->toPlainText().isEmpty());
  w.Shot("header");
  f.btRepairOrderHeaderBack->click();

  f.btMergePositions->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsMergePositions);
  f.rbMergePositionsManual->setChecked(true);
  TOrderCheckMergeModel* lMerge = f.MergeModel();
  const QModelIndex lGroup = lMerge->index(0, 0);
  ASSERT_EQ(lMerge->rowCount(lGroup), 2);
  // With no position ticked the group has no target, so its position cell is empty.
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colPosition), QString());
  // Row 1 of the group is position 50. Ticking it alone leaves the group partially checked and
  // makes 50 the target with its own quantity of 3.
  lMerge->setData(lMerge->index(1, 0, lGroup), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(lGroup.data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colPosition), QStringLiteral("50"));
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colQty), QStringLiteral("3"));
  // With both ticked, the first ticked row becomes the target: position 40 with 2 + 3 = 5.
  lMerge->setData(lMerge->index(0, 0, lGroup), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(lGroup.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colPosition), QStringLiteral("40"));
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colQty), QStringLiteral("5"));
  EXPECT_EQ(lCell(lMerge, 0, TOrderCheckMergeModel::colFreetext), QStringLiteral("Halle 3"));
  // Groups never collapse.
  f.cxTLMergePositions->collapse(lGroup);
  EXPECT_TRUE(f.cxTLMergePositions->isExpanded(lGroup));
  w.Shot("merge");
}

TEST(FoOrderCheckAssistant, AutomaticAndManualModes) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  // One row for each repair page with two modes. vManualExecute is null where the manual mode has
  // no button of its own, because edits there go straight into the cart.
  struct TCase {
    QRadioButton* vAutomatic;
    QRadioButton* vManual;
    QPushButton* vAutoExecute;
    QPushButton* vManualExecute;
    QWidget* vPanel;
  } lCases[] = {
      {f.rbRepairMinOrderQtyAutomatic, f.rbRepairMinOrderQtyManual, f.btRepairMinOrderQtyAutomatic, nullptr,
       f.paRepairMinOrderQtyManual},
      {f.rbRepairReqDeliveryDateAutomatic, f.rbRepairReqDeliveryDateManual,
       f.btRepairReqDeliveryDateAutomatic, nullptr, f.paRepairReqDeliveryDateManual},
      {f.rbMergePositionsAutomatic, f.rbMergePositionsManual, f.btMergePositionsAutomatic,
       f.btMergePositionsManual, f.paMergePositionsManual},
  };
  for (const TCase& lCase : lCases) {
    // Automatic mode shows its execute button and disables the manual panel; the panel is greyed
    // out, not hidden. Switching to manual turns both round.
    lCase.vAutomatic->setChecked(true);
    EXPECT_FALSE(lCase.vAutoExecute->isHidden());
    if (lCase.vManualExecute) {
      EXPECT_TRUE(lCase.vManualExecute->isHidden());
    }
    EXPECT_FALSE(lCase.vPanel->isEnabled());
    lCase.vManual->setChecked(true);
    EXPECT_TRUE(lCase.vAutoExecute->isHidden());
    if (lCase.vManualExecute) {
      EXPECT_FALSE(lCase.vManualExecute->isHidden());
    }
    EXPECT_TRUE(lCase.vPanel->isEnabled());
  }
}

TEST(FoOrderCheckAssistant, ActionsEndInAFreshOverview) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  f.btRepairMinOrderQty->click();
  f.btRepairMinOrderQtyAutomatic->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsOverview);
  // 7 is raised to 10, the next multiple of the minimum 5.
  EXPECT_EQ(w.vCart.At(10)->PosQty(), 10);
  EXPECT_TRUE(f.btRepairMinOrderQty->isHidden());
  EXPECT_EQ(f.MinQtyModel()->rowCount(), 0);

  f.btRepairReqDeliveryDate->click();
  f.btRepairReqDeliveryDateAutomatic->click();
  // The automatic repair moves Wednesday 4 March to Monday 9 March 2026.
  EXPECT_EQ(DateTimeToQDate(w.vCart.At(20)->ReqDeliveryDate().vValue), QDate(2026, 3, 9));
  EXPECT_TRUE(f.LaReqDeliveryDateError->isHidden());

  // Emptied first, so that only recalculations caused by the price repair are counted. Position
  // 30, the one with the other release, should be the only one.
  w.vCart.Recalcs.clear();
  f.btRepairArticlePrices->click();
  ASSERT_EQ(w.vCart.Recalcs.size(), 1u);
  EXPECT_EQ(w.vCart.Recalcs.front().PosNumber, 30);

  // Merging with the lists filled: the rows are rebuilt from the cart.
  ASSERT_EQ(f.MergeModel()->rowCount(), 2);
  f.btMergePositions->click();
  f.btMergePositionsAutomatic->click();
  EXPECT_EQ(f.pcOrderCheck->currentWidget(), f.tsOverview);
  EXPECT_EQ(w.vCart.At(40)->PosQty(), 5);
  // At returns null for a position that is no longer in the cart, which shows that 50 was removed
  // and not just set to zero.
  EXPECT_EQ(w.vCart.At(50), nullptr);
  EXPECT_EQ(w.vCart.At(60)->PosQty(), 10000);
  EXPECT_EQ(w.vCart.At(70)->PosQty(), 2000);
  // The split pair is still equal, so it stays listed; the merged one is gone.
  TOrderCheckMergeModel* lMerge = f.MergeModel();
  ASSERT_EQ(lMerge->rowCount(), 1);
  const QModelIndex lGroup = lMerge->index(0, 0);
  ASSERT_EQ(lMerge->rowCount(lGroup), 2);
  EXPECT_EQ(lMerge->index(0, 0, lGroup).data().toString(), QStringLiteral("60"));
  EXPECT_EQ(lMerge->index(1, 0, lGroup).data().toString(), QStringLiteral("70"));
  // Only the header is left: still critical.
  EXPECT_FALSE(f.btRepairHeader->isHidden());
  EXPECT_FALSE(f.btOK->isEnabled());
}

TEST(FoOrderCheckAssistant, ManualEdits) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  TOrderCheckMinQtyModel* lModel = f.MinQtyModel();
  const QModelIndex lQty = lModel->index(0, TOrderCheckMinQtyModel::colQuantity);
  EXPECT_TRUE(lModel->flags(lQty) & Qt::ItemIsEditable);
  EXPECT_FALSE(lModel->flags(lModel->index(0, TOrderCheckMinQtyModel::colPartNo)) & Qt::ItemIsEditable);
  // Both edits are refused, the first for not being a number, the second because 12 is not a
  // multiple of 5. Each reports one error, and the cart keeps its 7.
  EXPECT_FALSE(lModel->setData(lQty, QStringLiteral("zwölf")));
  EXPECT_FALSE(lModel->setData(lQty, QStringLiteral("12")));
  ASSERT_EQ(w.vErrors.size(), 2);
  EXPECT_EQ(w.vErrors[0], QStringLiteral("Die Menge muss eine Zahl sein!"));
  EXPECT_TRUE(w.vErrors[1].contains(QStringLiteral("(5)")));
  EXPECT_EQ(w.vCart.At(10)->PosQty(), 7);
  // 15 is three times the minimum and goes straight into the cart. The row stays in the list after
  // the edit, so the same index still reads it.
  EXPECT_TRUE(lModel->setData(lQty, QStringLiteral("15")));
  EXPECT_EQ(w.vCart.At(10)->PosQty(), 15);
  EXPECT_EQ(lQty.data().toString(), QStringLiteral("15"));

  TOrderCheckDateModel* lDates = f.DateModel();
  const QModelIndex lDate = lDates->index(0, TOrderCheckDateModel::colReqDeliveryDate);
  // The text is typed in the same form in which the cell shows dates.
  EXPECT_TRUE(lDates->setData(lDate, QStringLiteral("30.03.2026")));
  EXPECT_EQ(DateTimeToQDate(w.vCart.At(20)->ReqDeliveryDate().vValue), QDate(2026, 3, 30));
  EXPECT_EQ(lDate.data().toString(), QStringLiteral("30.03.2026"));
}

TEST(FoOrderCheckAssistant, ProjectNameField) {
  for (const char* lSetting : {"0", "1"}) {
    TWizard w(true, lSetting);
    const bool lShown = QByteArray(lSetting) != "0";
    EXPECT_EQ(!w.vForm.edProjectName->isHidden(), lShown) << lSetting;
    EXPECT_EQ(!w.vForm.LaProjektName->isHidden(), lShown) << lSetting;
  }
  TWizard w(true, "1");
  const int lBefore = w.vCart.Order->ModifiedCount();
  w.vForm.edProjectName->setFocus();
  // Real key events are sent, so the text takes the path of a user's typing into the header. The
  // count is only expected to grow, not by a fixed number per key.
  QTest::keyClicks(w.vForm.edProjectName, QStringLiteral("P9"));
  EXPECT_EQ(w.vCart.Order->OrderHeader()->ProjectID.vValue, QStringLiteral("P9"));
  EXPECT_GT(w.vCart.Order->ModifiedCount(), lBefore);
}

TEST(FoOrderCheckAssistant, ChangeButtonsCopyTheChoice) {
  TWizard w;
  TFoOrderCheckAssistant& f = w.vForm;
  QString lAskedFor;
  f.Dialogs.SelectCustomerNumber = [](QPoint) { return QStringLiteral("K-50300"); };
  // Fills each part of the customer data with its own recognisable value, so that every copied
  // header field can be traced to its source.
  f.Dialogs.LoadCustomerBasedata = [&lAskedFor](const QString& pNumber, TLMRCustomerBaseData& pData) {
    lAskedFor = pNumber;
    pData.Number().SetNumber(pNumber);
    pData.Number().SetPriceGroup(QStringLiteral("PG4"));
    pData.Company().Company1 = QStringLiteral("Orlamünde Technik KG");
    pData.DeliveryAddress().Company1 = QStringLiteral("Orlamünde Lager Ost");
    pData.Contact().Lastname = QStringLiteral("Brenner");
    pData.KorvaneContact().OrgID = QStringLiteral("AV87654321");
    pData.KorvaneContact().Contact = QStringLiteral("Quast");
    return true;
  };
  // The number is built into the company name, so "Lager K-50300" later proves that the dialog was
  // given the newly chosen customer and not the former K-40711.
  f.Dialogs.SelectDeliveryAddress = [](QPoint, const QString& pNumber, tCustomerAddress& pData) {
    pData.Company1 = QStringLiteral("Lager ") + pNumber;
    return true;
  };
  f.Dialogs.SelectCustomerContact = [](QPoint, const QString&, TCustomerContact& pData) {
    pData.Lastname = QStringLiteral("Kessler");
    return true;
  };
  f.Dialogs.SelectKorvaneContact = [](TKorvaneContactPartner& pData) {
    pData.Contact = QStringLiteral("Wendt");
    pData.OrgID = QStringLiteral("AV11112222");
    return true;
  };
  f.btRepairHeader->click();
  const TSCOrderHeader* lHeader = w.vCart.Order->OrderHeader();

  int lCount = w.vCart.Order->ModifiedCount();
  // One choice replaces the number, price group, company, delivery address and both contacts in
  // the header, and refreshes the fields on the page.
  f.btChangeCustomerNumber->click();
  EXPECT_EQ(lAskedFor, QStringLiteral("K-50300"));
  EXPECT_EQ(lHeader->CustomerNumber.vValue, QStringLiteral("K-50300"));
  EXPECT_EQ(lHeader->CustomerPriceGroup.vValue, QStringLiteral("PG4"));
  EXPECT_EQ(lHeader->CompanyAddress.Company1, QStringLiteral("Orlamünde Technik KG"));
  EXPECT_EQ(lHeader->DeliveryAddress.Company1, QStringLiteral("Orlamünde Lager Ost"));
  EXPECT_EQ(lHeader->CustomerContact.Lastname, QStringLiteral("Brenner"));
  EXPECT_EQ(lHeader->KorvaneContact.OrgID, QStringLiteral("AV87654321"));
  EXPECT_EQ(f.edCustomerNumber->text(), QStringLiteral("K-50300"));
  EXPECT_TRUE(f.meDeliveryAddress->toPlainText().contains(QStringLiteral("Orlamünde Lager Ost")));
  EXPECT_GT(w.vCart.Order->ModifiedCount(), lCount);

  struct TCase {
    QPushButton* vButton;
    QPlainTextEdit* vField;
    const char* vShown;
  } lCases[] = {
      {f.btChangeDeliveryAddress, f.meDeliveryAddress, "Lager K-50300"},
      {f.btChangeCustomerContact, f.meCustomerContact, "Kessler"},
      {f.btChangeKorvaneContact, f.meKorvaneContact, "Wendt"},
  };
  // These clicks rely on the customer change above, whose number the first case expects. Each one
  // must also mark the order as modified.
  for (const TCase& lCase : lCases) {
    lCount = w.vCart.Order->ModifiedCount();
    lCase.vButton->click();
    EXPECT_TRUE(lCase.vField->toPlainText().contains(QString::fromUtf8(lCase.vShown))) << lCase.vShown;
    EXPECT_GT(w.vCart.Order->ModifiedCount(), lCount) << lCase.vShown;
  }
  EXPECT_EQ(lHeader->KorvaneContact.OrgID, QStringLiteral("AV11112222"));
  // Header complete now: back on the overview the header line is gone.
  f.btRepairOrderHeaderBack->click();
  EXPECT_TRUE(f.btRepairHeader->isHidden());

  // A cancelled choice changes nothing.
  f.Dialogs.SelectCustomerNumber = [](QPoint) { return QString(); };
  lCount = w.vCart.Order->ModifiedCount();
  f.btChangeCustomerNumber->click();
  EXPECT_EQ(w.vCart.Order->ModifiedCount(), lCount);
}

TEST(FoOrderCheckAssistant, ShownWizardWithoutProblemsConfirmsItself) {
  TWizard w(false);
  // 10 is a multiple of the minimum 5, so the position has no problem.
  w.vCart.Add(10, 10, 5);
  ASSERT_TRUE(w.vForm.SetFirstPage());
  EXPECT_TRUE(w.vForm.GetIsErrorFree());
  // No click is arranged here: Execute has to return true by itself, or the test would wait in the
  // modal form.
  EXPECT_TRUE(w.vForm.Execute());
}

TEST(FoOrderCheckAssistant, CleanCartPassesTheAssistantWithoutAWindow) {
  TCheckCart lCart;
  lCart.Add(10, 10, 5);
  TOrderCheckAssistant lAssistant(std::make_unique<TFoOrderCheckAssistant>());
  // A fixed time keeps the date checks independent of the day the test runs on, and the settings
  // hook answers with the default each time.
  lAssistant.OnNow = FixedNow;
  lAssistant.OnGetSetting = [](const QString&, const QString& pDefault) { return pDefault; };
  ASSERT_TRUE(lAssistant.Init(nullptr));
  bool lOpened = false;
  const auto lWatch = CloseIfModal<TFoOrderCheckAssistant>(lOpened, 300);
  EXPECT_TRUE(lAssistant.Check(lCart.Order.get(), false, true));
  // The wait is longer than the 300 given to the watcher and keeps the event loop running, so a
  // window would have been noticed before lOpened is read.
  QTest::qWait(400);
  EXPECT_FALSE(lOpened);
  // With a problem the wizard opens; closing it refuses the order.
  lCart.At(10)->SetPosQty(7);
  // Has to be arranged before Check, which does not return while the wizard is open.
  WhenModal<TFoOrderCheckAssistant>([](TFoOrderCheckAssistant* pForm) { pForm->btCancel->click(); });
  EXPECT_FALSE(lAssistant.Check(lCart.Order.get(), false, true));
}

TEST(FoOrderCheckAssistant, CancelAndContinue) {
  {
    TWizard w;
    WhenModal<TFoOrderCheckAssistant>([](TFoOrderCheckAssistant* pForm) { pForm->btCancel->click(); });
    EXPECT_FALSE(w.vForm.Execute());
  }
  TWizard w(false);
  // Another release is only a warning, so OK is enabled and clicking it lets the order through.
  w.vCart.Add(10, 5, 5)->SetCatalogRelease(QStringLiteral("REL-A"), 1.0);
  ASSERT_TRUE(w.vForm.SetFirstPage());
  WhenModal<TFoOrderCheckAssistant>([](TFoOrderCheckAssistant* pForm) { pForm->btOK->click(); });
  EXPECT_TRUE(w.vForm.Execute());
}

TEST(FoOrderCheckAssistant, HintsAndRules) {
  // The hint follows the column width but does not go below 150: columns of 40 and 150 both give
  // 150, one of 230 gives 230.
  struct TCase {
    int vColumn;
    const char* vWidth;
  } lCases[] = {{40, "width=\"150\""}, {150, "width=\"150\""}, {230, "width=\"230\""}};
  for (const TCase& lCase : lCases)
    EXPECT_TRUE(
        OrderCheckHintHtml(QStringLiteral("a < b\r\nc"), lCase.vColumn).contains(QLatin1String(lCase.vWidth)))
        << lCase.vColumn;
  // The less-than sign is escaped, and the carriage return and line feed together become a single
  // break.
  EXPECT_TRUE(OrderCheckHintHtml(QStringLiteral("a < b\r\nc"), 10).contains(QStringLiteral("a &lt; b<br>c")));
  // Only the listed columns, 0 and 1, get a rule at the bottom; column 2 is not listed and gets
  // none.
  TOrderCheckCellDelegate lDelegate({0, 1}, nullptr);
  EXPECT_TRUE(lDelegate.HasBottomRule(0));
  EXPECT_TRUE(lDelegate.HasBottomRule(1));
  EXPECT_FALSE(lDelegate.HasBottomRule(2));
}

}  // namespace
