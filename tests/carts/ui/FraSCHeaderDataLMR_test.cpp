// The cart header frame offscreen with scripted dialogs: which panels each
// cart type shows, the state box, edits in and outside load mode, the
// project rebate's range, and the customer button on a template and on an
// order. Names and numbers are invented.
#include "carts/ui/FraSCHeaderDataLMR.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../CartTestSupport.h"
#include "TestSupport.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerBaseDataController.h"
#include "tests/support/LogCapture.h"

using namespace carttest;

namespace {

// Runs the header frame against a cart held by the fixture, with lambdas in place of the dialogs
// and of the surrounding cart window. Open takes over a cart, wires the frame to the fixture
// through Init and fills the fields; a test then edits a field or clicks a button and looks at the
// cart's header, its modified flag and the counters. The callbacks read the fixture's members at
// the time of the call, so changing vLoading, vChosenNumber or vBaseLoads takes effect without
// another Init. The counters run on across several Open calls in one test.
class FraSCHeaderDataTest : public ::testing::Test {
 protected:
  // Replaces the cart of an earlier Open, so pointers into the previous document's header are no
  // longer valid afterwards.
  void Open(std::unique_ptr<TSCTemplate> pDocument, TSCCartSettings pSettings = csAllowProjectRebates) {
    vDocument = std::move(pDocument);
    vDocument->Name = TAtomarString::Create("Werkhalle");
    vDocument->SetDataMode(cdmWork);
    vSettings = pSettings;
    TSCHeaderDialogs lDialogs;
    lDialogs.SelectCustomerNumber = [this](QPoint) {
      ++vDialogsAsked;
      return vChosenNumber;
    };
    // Stands in for the customer data lookup: the number is the one asked for, the other values
    // are fixed, and vBaseLoads set to false plays a failed load that leaves pData untouched.
    lDialogs.LoadCustomerBasedata = [this](const QString& pNumber, TLMRCustomerBaseData& pData) {
      if (!vBaseLoads) return false;
      pData.Number().SetNumber(pNumber);
      pData.Number().SetPriceGroup(QStringLiteral("PG2"));
      pData.Company().Company1 = QStringLiteral("Beispiel Förderanlagen KG");
      pData.DeliveryAddress().Company1 = QStringLiteral("Beispiel Förderanlagen, Tor 2");
      pData.Contact().Lastname = QStringLiteral("Roth");
      pData.KorvaneContact().Contact = QStringLiteral("Herr Adler");
      return true;
    };
    lDialogs.SelectContact = [](QPoint, const QString&, TCustomerContact& pData) {
      pData.Lastname = QStringLiteral("Winter");
      return true;
    };
    lDialogs.SelectAddress = [](QPoint, const QString&, tCustomerAddress& pData) {
      pData.Company1 = QStringLiteral("Lager West");
      return true;
    };
    ASSERT_TRUE(vFrame.Init(
        lDialogs, [this] { ++vStateChanges; }, [this] { return vLoading; }, [this] { ++vRecalcs; },
        [this] { return vDocument.get(); }, [this] { return vSettings; }, nullptr));
    vFrame.SCDataChange();
    Fill();
  }
  // As the data area fills: in load mode, then the access mode.
  void Fill() {
    // While vLoading is set the frame takes its own field changes for filling and not for user
    // input. The modified flag is cleared last, so that a later Modified() reports just what the
    // test itself did.
    vLoading = true;
    vFrame.FillHeaderData();
    vFrame.UpdateAccessMode();
    vLoading = false;
    vDocument->SetModified(false);
  }
  // setText does not emit editingFinished, which Qt sends when the user presses Enter or leaves
  // the field, so the signal is emitted by hand to reach the frame's handler.
  static void Type(QLineEdit* pEdit, const QString& pText) {
    pEdit->setText(pText);
    emit pEdit->editingFinished();
  }

  TfraSCHeaderDataLMR vFrame;
  std::unique_ptr<TSCTemplate> vDocument;
  TSCCartSettings vSettings = 0;
  bool vLoading = false;
  int vStateChanges = 0;
  int vRecalcs = 0;
  int vDialogsAsked = 0;
  QString vChosenNumber = QStringLiteral("20417");
  bool vBaseLoads = true;
};

TEST_F(FraSCHeaderDataTest, PanelsByCartType) {
  struct Case {
    qint32 vType;
    TSCCartSettings vSettings;
    bool vOffer, vOrder, vOrder2, vAddresses, vRebate;
  };
  // The rebate panel needs both an order and the setting: the second row takes the setting away,
  // the third and fourth keep it but use an offer and a template. A template shows just the
  // customer header, checked for every row below.
  const Case kCases[] = {{kSCTypeOrder, csAllowProjectRebates, false, true, true, true, true},
                         {kSCTypeOrder, 0, false, true, true, true, false},
                         {kSCTypeOffer, csAllowProjectRebates, true, false, true, true, false},
                         {kSCTypeTemplate, csAllowProjectRebates, false, false, false, false, false}};
  for (const Case& c : kCases) {
    Open(CreateSCDocument(c.vType), c.vSettings);
    // The frame is never shown, hence isVisibleTo and not isVisible; the type in the message tells
    // which row failed.
    EXPECT_EQ(vFrame.paCustomerDataOfferHeader->isVisibleTo(&vFrame), c.vOffer) << c.vType;
    EXPECT_EQ(vFrame.paCustomerDataOrderHeader->isVisibleTo(&vFrame), c.vOrder) << c.vType;
    EXPECT_EQ(vFrame.paCustomerDataOrderHeader2->isVisibleTo(&vFrame), c.vOrder2) << c.vType;
    EXPECT_EQ(vFrame.paCustomerDataAddresses->isVisibleTo(&vFrame), c.vAddresses) << c.vType;
    EXPECT_TRUE(vFrame.paCustomerDataHeader->isVisibleTo(&vFrame)) << c.vType;
    EXPECT_EQ(vFrame.paProjectRebate->isVisibleTo(&vFrame), c.vRebate) << c.vType;
  }
}

TEST_F(FraSCHeaderDataTest, EditsInLoadModeChangeNothing) {
  Open(CreateSCDocument(kSCTypeOrder));
  vLoading = true;
  vFrame.edProjectName->setText(QStringLiteral("P-17"));
  vFrame.ProjectNameChanged();
  Type(vFrame.edProjectRebate, QStringLiteral("7"));
  EXPECT_TRUE(vDocument->Header()->ProjectID.vValue.isEmpty());
  // The rebate may be unassigned or assigned with zero; either counts as unchanged, but the 7 must
  // not have arrived.
  EXPECT_FALSE(vDocument->Header()->ProjectRebate.vAssigned &&
               vDocument->Header()->ProjectRebate.vValue.ToDouble() != 0);
  EXPECT_FALSE(vDocument->Modified());
  EXPECT_EQ(vRecalcs, 0);
  vLoading = false;
  // The text "P-17" is still in the field. The same handler now takes it, which shows that load
  // mode alone held it back before.
  vFrame.ProjectNameChanged();
  EXPECT_EQ(vDocument->Header()->ProjectID.vValue, "P-17");
  EXPECT_TRUE(vDocument->Modified());
  // The project name holds ten characters.
  EXPECT_EQ(vFrame.edProjectName->maxLength(), 10);
}

TEST_F(FraSCHeaderDataTest, ProjectRebateTakesZeroToBelowHundred) {
  Open(CreateSCDocument(kSCTypeOrder));
  struct Case {
    const char* vText;
    bool vTaken;
    double vValue;
  };
  // The rows build on one another in the same cart. "5" is taken first, and the four refused
  // entries after it must leave that 5.0 standing. "99,5" shows that a decimal comma is read and
  // that values just below 100 pass; "0" shows that the lower end belongs to the range.
  const Case kCases[] = {{"5", true, 5.0},    {"100", false, 5.0},  {"250", false, 5.0}, {"-1", false, 5.0},
                         {"abc", false, 5.0}, {"99,5", true, 99.5}, {"0", true, 0.0}};
  for (const Case& c : kCases) {
    const int lRecalcs = vRecalcs;
    Type(vFrame.edProjectRebate, QString::fromUtf8(c.vText));
    EXPECT_DOUBLE_EQ(vDocument->Header()->ProjectRebate.vValue.ToDouble(), c.vValue) << c.vText;
    // The error label follows the last entry: it appears with "100" and must be gone again with
    // "99,5".
    EXPECT_EQ(vFrame.LaProjectRebateError->isVisibleTo(&vFrame), !c.vTaken) << c.vText;
    // A taken rebate recalculates the cart once; a refused one must not trigger any recalculation.
    if (c.vTaken) EXPECT_EQ(vRecalcs, lRecalcs + 1) << c.vText;
    if (!c.vTaken) EXPECT_EQ(vRecalcs, lRecalcs) << c.vText;
  }
}

TEST_F(FraSCHeaderDataTest, StateBoxOfferedStatesAndChoice) {
  auto lOrder = CreateSCDocument(kSCTypeOrder);
  lOrder->Positions()->Append(Article(10));
  // Set before Open, because the offered states and the access mode come from the state the cart
  // has when the frame is filled.
  lOrder->Header()->State->SetValue(osDone);
  Open(std::move(lOrder));
  QStringList lItems;
  for (int i = 0; i < vFrame.CoOrderStatus->count(); ++i) lItems << vFrame.CoOrderStatus->itemText(i);
  EXPECT_EQ(lItems, (QStringList{"Abgeschickt", "Abgeschlossen", "Rücksetzen auf Neu"}));
  EXPECT_EQ(vFrame.CoOrderStatus->currentText(), "Abgeschlossen");
  // A read-only cart keeps its state box, the way back to an editable cart.
  EXPECT_TRUE(vFrame.CoOrderStatus->isEnabledTo(&vFrame));
  EXPECT_FALSE(vFrame.edProjectName->isEnabledTo(&vFrame));
  TLogCapture lLog;
  // Index 2 is "Rücksetzen auf Neu" in the list checked above. QComboBox sends activated for a
  // choice by the user and not for setCurrentIndex, so the test emits it itself.
  emit vFrame.CoOrderStatus->activated(2);
  EXPECT_EQ(vDocument->Header()->State->Value(), osNew);
  EXPECT_TRUE(vDocument->Modified());
  EXPECT_EQ(vStateChanges, 1);
  // The log must name the old state before the arrow and the new one after it.
  EXPECT_TRUE(lLog.Has(QStringLiteral("Abgeschlossen -> ")));
  EXPECT_TRUE(lLog.Has(QStringLiteral(" -> Neu")));

  // An offer in the same finished state does not get the reset entry; findText gives -1 for a text
  // that is not in the box.
  auto lOffer = CreateSCDocument(kSCTypeOffer);
  lOffer->Header()->State->SetValue(osDone);
  Open(std::move(lOffer));
  EXPECT_EQ(vFrame.CoOrderStatus->findText(QStringLiteral("Rücksetzen auf Neu")), -1);
}

TEST_F(FraSCHeaderDataTest, CustomerButtonOnTemplateAndOrder) {
  Open(CreateSCDocument(kSCTypeTemplate));
  // The click asks the scripted dialog for a number, loads the base data for it and writes number
  // and price group into the template's header.
  vFrame.btChangeCustomerNumber->click();
  EXPECT_EQ(vDocument->Header()->CustomerNumber.vValue, "20417");
  EXPECT_EQ(vDocument->Header()->CustomerPriceGroup.vValue, "PG2");
  EXPECT_EQ(vFrame.edCustomerNumber->text(), "20417");
  EXPECT_EQ(vRecalcs, 1);
  EXPECT_TRUE(vDocument->Modified());

  Open(CreateSCDocument(kSCTypeOrder));
  // The template's click has already counted one recalculation, and Open does not reset the
  // counters.
  vRecalcs = 0;
  vFrame.btChangeCustomerNumber->click();
  // The cast holds because this cart was created as kSCTypeOrder. The pointer stays valid to the
  // end of the test, as no further Open replaces the document.
  auto* lHeader = static_cast<TSCOrder*>(vDocument.get())->OrderHeader();
  EXPECT_EQ(lHeader->CustomerNumber.vValue, "20417");
  // An order takes more from the base data than a template is checked for: company address,
  // delivery address and both contacts, with one recalculation for the whole change.
  EXPECT_EQ(lHeader->CompanyAddress.Company1, "Beispiel Förderanlagen KG");
  EXPECT_EQ(lHeader->DeliveryAddress.Company1, "Beispiel Förderanlagen, Tor 2");
  EXPECT_EQ(lHeader->CustomerContact.Lastname, "Roth");
  EXPECT_EQ(lHeader->KorvaneContact.Contact, "Herr Adler");
  EXPECT_EQ(vRecalcs, 1);
  EXPECT_TRUE(vFrame.meCompanyAddress->toPlainText().contains("Beispiel Förderanlagen KG"));
  EXPECT_TRUE(vFrame.btChangeCustomerContact->isEnabled());

  // The contact and delivery address buttons take the dialogs' choice.
  vFrame.btChangeCustomerContact->click();
  // "Winter" replaces "Roth" from the base data, and below "Lager West" replaces the delivery
  // address loaded with the customer.
  EXPECT_EQ(lHeader->CustomerContact.Lastname, "Winter");
  vFrame.btChangeDeliveryAddress->click();
  EXPECT_EQ(lHeader->DeliveryAddress.Company1, "Lager West");
}

TEST_F(FraSCHeaderDataTest, CustomerButtonWithoutChoiceOrBaseDataChangesNothing) {
  Open(CreateSCDocument(kSCTypeOrder));
  vDocument->Header()->CustomerNumber = TAtomarString::Create("10001");
  // Two ways to end without a customer: the first click gets an empty number, as from a cancelled
  // dialog; the second gets a number whose base data does not load. Both must keep "10001".
  vChosenNumber.clear();
  vFrame.btChangeCustomerNumber->click();
  vChosenNumber = QStringLiteral("20417");
  vBaseLoads = false;
  vFrame.btChangeCustomerNumber->click();
  // Shows that both clicks really reached the dialog, since an unconnected button would also leave
  // the cart unchanged.
  EXPECT_EQ(vDialogsAsked, 2);
  EXPECT_EQ(vDocument->Header()->CustomerNumber.vValue, "10001");
  EXPECT_EQ(vRecalcs, 0);
  EXPECT_FALSE(vDocument->Modified());
}

TEST_F(FraSCHeaderDataTest, OfferFactorRecalculates) {
  Open(CreateSCDocument(kSCTypeOffer));
  Type(vFrame.edAdditionalCalculationFactor, QStringLiteral("12,5"));
  EXPECT_DOUBLE_EQ(static_cast<TSCOffer*>(vDocument.get())->OfferHeader()->AdditionalCalculationFactor.vValue,
                   12.5);
  EXPECT_EQ(vRecalcs, 1);
  EXPECT_TRUE(vDocument->Modified());
  // The same value again is no change.
  Type(vFrame.edAdditionalCalculationFactor, QStringLiteral("12,5"));
  // The count stays at 1 although editingFinished came again, so leaving the field without a
  // change does not recalculate the cart.
  EXPECT_EQ(vRecalcs, 1);
}

}  // namespace
