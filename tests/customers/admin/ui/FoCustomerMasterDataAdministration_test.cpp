// The customer master data administration and its dialogs offscreen: an
// empty database starts with the new-customer dialog, numbers are checked
// and locked, each dialog's OK rule, the title list and links.
#include "customers/admin/ui/FoCustomerMasterDataAdministration.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CustomerTestSupport.h"
#include "CustomerWindowsFixture.h"
#include "ModalHelper.h"
#include "customers/admin/ui/FoEditCustomerContact.h"
#include "customers/admin/ui/FoEditSupplierContact.h"

namespace {

// Clears first, so a repeated call doesn't double the entries. The shown text is the country name
// and the item data its code; index 0 is DE and index 1 is AT, which the tests select by position.
void FillCountries(QComboBox* pCombo) {
  pCombo->clear();
  pCombo->addItem(QStringLiteral("Deutschland"), QStringLiteral("DE"));
  pCombo->addItem(QStringLiteral("Österreich"), QStringLiteral("AT"));
}

// Saves a picture of the widget as a PNG among the test artefacts. The result isn't checked, so a
// picture that can't be written doesn't fail the test.
void Shot(QWidget* pWidget, const char* pName) {
  pWidget->grab().save(testsupport::artefactDir() + QLatin1Char('/') + QLatin1String(pName) + ".png");
}

// Runs the window on a real customer database while settings and user interaction are replaced.
// vSettings closes a loop: the window writes its choices there through WriteSetting and the
// controller reads them back through the callback set in SetUp. vEvents records opened links and
// error texts in order, so a test can compare the whole list and also notice a surplus message.
class MasterDataWindow : public tCustomerDatabase {
 protected:
  // The base class goes first because it provides vController, which is used right after.
  void SetUp() override {
    tCustomerDatabase::SetUp();
    // Answers from vSettings under the same keys the window writes. A key not stored yet gives an
    // empty string, and the unnamed third value is left untouched.
    vController->CustomerData()->SetOnGetCustomerBasedataSettings(
        [this](const QString& pNumber, QString& pContact, QString&, QString& pDelivery) {
          pContact = vSettings.value(TCustomerMasterDataActions::SettingKey(pNumber, "Contact"));
          pDelivery = vSettings.value(TCustomerMasterDataActions::SettingKey(pNumber, "DeliveryAddress"));
          return true;
        });
  }
  // The callbacks capture this fixture, so a window built from them may not outlive the test.
  TCustomerMasterDataWindowServices Services() {
    TCustomerMasterDataWindowServices s;
    s.Customers = vController->CustomerData();
    s.MenuData = vMenues.Data();
    s.FillCountryCombo = FillCountries;
    s.WriteSetting = [this](const QString& pKey, const QString& pValue) { vSettings[pKey] = pValue; };
    s.OpenURL = [this](const QString& pURL) {
      vEvents << QStringLiteral("url ") + pURL;
      return true;
    };
    s.ShowError = [this](QWidget*, const QString& pText) { vEvents << QStringLiteral("error ") + pText; };
    // Each delete question is answered with yes and leaves no event.
    s.AskDelete = [](QWidget*, const QString&, const QString&, const QString&, const QString&) {
      return true;
    };
    return s;
  }
  // Stores a customer with price group PG1, a company address and one delivery address. The
  // company address has neither country nor zip code, and the test that opens the edit dialog
  // relies on this to find OK disabled.
  void AddCustomer(const QString& pNumber) {
    TLMRCustomerBaseDataController* lCustomers = vController->CustomerData();
    tCustomerAddress lCompany(pNumber, QStringLiteral("company"), catCompanyAddress);
    lCompany.Company1 = QStringLiteral("Ostmark Antriebe");
    lCompany.Street = QStringLiteral("Werkstr. 1");
    lCompany.City = QStringLiteral("Lindau");
    ASSERT_TRUE(lCustomers->SaveCustomerNumber(QString(), TCustomerNumber(pNumber, QStringLiteral("PG1"))));
    ASSERT_TRUE(lCustomers->SaveCustomerAddress(pNumber, lCompany.ID, lCompany));
    tCustomerAddress lDelivery(pNumber, QStringLiteral("Delivery1"), catDeliveryAddress);
    lDelivery.Street = QStringLiteral("Lager Süd");
    ASSERT_TRUE(lCustomers->SaveCustomerAddress(pNumber, lDelivery.ID, lDelivery));
  }

  CustomerWindowMenues vMenues;
  QMap<QString, QString> vSettings;
  QStringList vEvents;
};

// With no customer stored, Show first brings up the new-customer dialog and, once that is
// rejected, the window itself with both of its panels hidden.
TEST_F(MasterDataWindow, EmptyDatabaseStartsWithTheNewCustomerDialog) {
  TFoCustomerMasterDataAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  // Set inside the handler: if the dialog never appeared, the expectations in there would not run
  // and the test would pass without this flag.
  bool lSawDialog = false;
  // The handler is registered before Show, since Show returns only after the dialogs are closed.
  WhenModal<TFoEditCustomerAddress>([&](TFoEditCustomerAddress* pDialog) {
    lSawDialog = true;
    EXPECT_TRUE(pDialog->edCustomerNumber->isEnabled());
    EXPECT_FALSE(pDialog->btOK->isEnabled());
    pDialog->reject();
    // Registered from within the first handler, so it meets the administration window that follows
    // the rejected dialog.
    WhenModal<TFoCustomerMasterDataAdministration>([&](TFoCustomerMasterDataAdministration* pAdmin) {
      EXPECT_FALSE(pAdmin->paCustomerNumberSelection->isVisible());
      EXPECT_FALSE(pAdmin->paClientArea->isVisible());
      pAdmin->reject();
    });
  });
  lWindow.Show(nullptr);
  EXPECT_TRUE(lSawDialog);
  // A rejected dialog stores nothing, so the caller has nothing to reload.
  EXPECT_FALSE(lWindow.Changed());
}

TEST_F(MasterDataWindow, TakenNumberIsRefusedAndTheDialogStays) {
  AddCustomer(QStringLiteral("K-100"));
  TFoCustomerMasterDataAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  WhenModal<TFoEditCustomerAddress>([&](TFoEditCustomerAddress* pDialog) {
    // Blanks around the number and different case: it still counts as the stored K-100.
    pDialog->edCustomerNumber->setText(QStringLiteral("  k-100 "));
    pDialog->edCompany1->setText(QStringLiteral("Hallmark Feinwerk"));
    // Index 1 of FillCountries is Austria, checked further down as country code AT.
    pDialog->coCountry->setCurrentIndex(1);
    pDialog->edCity->setText(QStringLiteral("Wels"));
    pDialog->edZipCode->setText(QStringLiteral("4600"));
    EXPECT_FALSE(pDialog->btOK->isEnabled()) << "no street";
    pDialog->edStreet->setText(QStringLiteral("Ring 2"));
    EXPECT_TRUE(pDialog->btOK->isEnabled());
    Shot(pDialog, "customer-address-dialog");
    pDialog->btOK->click();
    EXPECT_TRUE(pDialog->isVisible()) << "the taken number keeps the dialog open";
    // After the refusal the field holds the trimmed number, but the case stays as typed.
    EXPECT_EQ(pDialog->edCustomerNumber->text(), QStringLiteral("k-100"));
    // The same dialog is used on with a free number, so the fields filled above are saved with
    // K-200.
    pDialog->edCustomerNumber->setText(QStringLiteral("K-200"));
    pDialog->btOK->click();
  });
  lWindow.DoMenuAction(QStringLiteral("MNUCBD_Customer_New"));
  // Exactly one event: the first OK was refused and the second went through without a message.
  EXPECT_EQ(vEvents,
            QStringList({"error Die Kundennummer existiert schon oder entspricht nicht den Richtlinien "
                         "Ihrer Region!"}));
  EXPECT_EQ(lWindow.Actions().Current().Number().Number(), QStringLiteral("K-200"));
  EXPECT_EQ(lWindow.Actions().Current().Company().CountryCode, QStringLiteral("AT"));
  // The new customer's company address is also recorded as the chosen delivery address, under a
  // key built from the number.
  EXPECT_EQ(vSettings.value("Customerlist/K-200/DeliveryAddress"), QStringLiteral("company"));
  EXPECT_EQ(lWindow.CoCustomerNumberSelection->currentText(), QStringLiteral("K-200"));
  EXPECT_TRUE(lWindow.Changed());
}

TEST_F(MasterDataWindow, ExistingCustomerIsShownWithItsNumberLocked) {
  AddCustomer(QStringLiteral("K-100"));
  ASSERT_TRUE(vController->CustomerData()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  // The contact text is set only on the customer in memory; it carries the link that the window
  // shows and the test activates below.
  vController->CustomerData()->CurrentCustomer().KorvaneContact().Info =
      QStringLiteral("<a href=\"https://korvane.example/service\">Service</a>");
  TFoCustomerMasterDataAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  lWindow.show();
  lWindow.FillCustomerList();
  EXPECT_TRUE(lWindow.paClientArea->isVisible());
  EXPECT_EQ(lWindow.edCustomerPriceGroup->text(), QStringLiteral("PG1"));
  EXPECT_TRUE(lWindow.meCompanyAddress->toPlainText().contains(QStringLiteral("Werkstr. 1")));
  // Entry 0 is a heading and not an address, hence a found address has to have an index above 0.
  EXPECT_EQ(lWindow.coSelectCurrentDeliveryAddress->itemText(0), QStringLiteral("Ändere Lieferadresse"));
  EXPECT_TRUE(lWindow.coSelectCurrentDeliveryAddress->isEnabled());
  // AddCustomer stores no contact, so there is nothing to choose from.
  EXPECT_FALSE(lWindow.CoSelectCustomercontact->isEnabled()) << "no contacts";
  Shot(&lWindow, "customer-master-data");

  // Choosing an address shows it; the list returns to its heading.
  const int lDelivery =
      lWindow.coSelectCurrentDeliveryAddress->findText(QStringLiteral("Lager Süd"), Qt::MatchContains);
  ASSERT_GT(lDelivery, 0);
  lWindow.coSelectCurrentDeliveryAddress->setCurrentIndex(lDelivery);
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // signal is sent by hand.
  emit lWindow.coSelectCurrentDeliveryAddress->activated(lDelivery);
  EXPECT_EQ(vSettings.value("Customerlist/K-100/DeliveryAddress"), QStringLiteral("Delivery1"));
  EXPECT_TRUE(lWindow.meDeliveryAddress->toPlainText().contains(QStringLiteral("Lager Süd")));
  EXPECT_EQ(lWindow.coSelectCurrentDeliveryAddress->currentText(), QStringLiteral("Ändere Lieferadresse"));

  emit lWindow.HLaInfoLink->linkActivated(QStringLiteral("https://korvane.example/service"));
  // A link with the file scheme is ignored: only the https address reaches OpenURL and the event
  // list.
  emit lWindow.HLaInfoLink->linkActivated(QStringLiteral("file:///etc/passwd"));
  EXPECT_EQ(vEvents, QStringList({"url https://korvane.example/service"}));

  // Editing an existing customer opens the same dialog class as a new one, but with the number
  // filled in and locked.
  WhenModal<TFoEditCustomerAddress>([&](TFoEditCustomerAddress* pDialog) {
    EXPECT_FALSE(pDialog->edCustomerNumber->isEnabled());
    EXPECT_EQ(pDialog->edCustomerNumber->text(), QStringLiteral("K-100"));
    EXPECT_FALSE(pDialog->btOK->isEnabled()) << "the stored address has no country";
    pDialog->reject();
  });
  lWindow.DoMenuAction(QStringLiteral("MNUCBD_Customer_Edit"));
}

// Follows a save that the database refuses: the user gets the error, the window does not count as
// changed and the customer in memory keeps no half-saved contact.
TEST_F(MasterDataWindow, RefusedSaveShowsTheError) {
  AddCustomer(QStringLiteral("K-100"));
  ASSERT_TRUE(vController->CustomerData()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  // The trigger aborts each INSERT into CustomerContacts, so the dialog's own check passes and
  // only the storing fails. The customer itself is added before and lies in other tables.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("CREATE TRIGGER RefuseContacts BEFORE INSERT ON CustomerContacts BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END")));
  TFoCustomerMasterDataAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  WhenModal<TFoEditCustomerContact>([&](TFoEditCustomerContact* pDialog) {
    EXPECT_FALSE(pDialog->edCustomerNumber->isEnabled());
    EXPECT_FALSE(pDialog->edID->isVisible());
    // A first name alone is not enough; OK becomes usable with the phone number.
    pDialog->edFirstname->setText(QStringLiteral("Ida"));
    EXPECT_FALSE(pDialog->btOK->isEnabled()) << "no phone";
    pDialog->edPhone->setText(QStringLiteral("0911 55501"));
    Shot(pDialog, "customer-contact-dialog");
    pDialog->btOK->click();
  });
  lWindow.DoMenuAction(QStringLiteral("MNUCBD_CustomerContact_New"));
  EXPECT_EQ(vEvents, QStringList({"error Die Kundendaten konnten nicht gespeichert werden."}));
  EXPECT_FALSE(lWindow.Changed());
  // The ID stays empty because the refused contact isn't taken over as the current one.
  EXPECT_TRUE(lWindow.Actions().Current().Contact().ID.isEmpty());
}

// Each dialog's OK rule as a static function, tried without opening a dialog: one missing required
// field is enough to refuse.
TEST(CustomerDialogs, OKRules) {
  const QStringList lFull{"K-1", "Firma", "DE", "Ort", "12345", "Str. 1"};
  // Pass i blanks field i, and the last pass, i = 6, blanks none. So six passes expect false and
  // only the seventh expects true. A single space counts as empty.
  for (int i = 0; i <= lFull.size(); ++i) {
    QStringList lFields = lFull;
    if (i < lFull.size()) lFields[i] = QStringLiteral(" ");
    EXPECT_EQ(TFoEditCustomerAddress::CanSave(lFields[0], lFields[1], lFields[2], lFields[3], lFields[4],
                                              lFields[5]),
              i == lFull.size())
        << i;
  }
  EXPECT_TRUE(TFoEditCustomerContact::CanSave(QStringLiteral("Ida"), QStringLiteral("1")));
  EXPECT_FALSE(TFoEditCustomerContact::CanSave(QStringLiteral("Ida"), QString()));
  EXPECT_FALSE(TFoEditCustomerContact::CanSave(QString(), QStringLiteral("1")));
  // The same scheme with seven fields and eight passes, here with really empty strings.
  const QStringList lSupplier{"Herr Lind", "1", "Firma", "DE", "Ort", "12345", "Str. 1"};
  for (int i = 0; i <= lSupplier.size(); ++i) {
    QStringList f = lSupplier;
    if (i < f.size()) f[i].clear();
    EXPECT_EQ(TFoEditSupplierContact::CanSave(f[0], f[1], f[2], f[3], f[4], f[5], f[6]), i == f.size()) << i;
  }
}

TEST(CustomerDialogs, SupplierTitleListFollowsTheTitles) {
  // The title and its list entry must map onto each other in both directions. No title is -1,
  // which is also QComboBox's index for no selection, so the list itself has only three entries.
  const std::pair<TContactTitle, int> lCases[] = {{ctNone, -1}, {ctMister, 0}, {ctMrs, 1}, {ctBailiff, 2}};
  for (const auto& [lTitle, lEntry] : lCases) {
    EXPECT_EQ(TFoEditSupplierContact::TitleEntry(lTitle), lEntry);
    EXPECT_EQ(TFoEditSupplierContact::TitleOfEntry(lEntry), lTitle);
  }
  // The contact is set before Edit, and the dialog has to show it: title Frau and country
  // Deutschland.
  TFoEditSupplierContact lDialog(nullptr, nullptr);
  lDialog.OnFillCountryCombo = FillCountries;
  lDialog.Contact().Title = ctMrs;
  lDialog.Contact().CountryCode = QStringLiteral("DE");
  WhenModal<TFoEditSupplierContact>([&](TFoEditSupplierContact* pDialog) {
    EXPECT_EQ(pDialog->CoTitle->count(), 3);
    EXPECT_EQ(pDialog->CoTitle->currentText(), QStringLiteral("Frau"));
    EXPECT_EQ(pDialog->coCountry->currentText(), QStringLiteral("Deutschland"));
    // Fills the required fields except the street, so OK depends on the street alone.
    for (QLineEdit* lField :
         {pDialog->edContact, pDialog->edPhone, pDialog->edCompany1, pDialog->edCity, pDialog->edZipCode})
      lField->setText(QStringLiteral("x"));
    EXPECT_FALSE(pDialog->btOK->isEnabled()) << "no street";
    pDialog->edStreet1->setText(QStringLiteral("Kai 4"));
    // Entry 2 is ctBailiff in the table above, which the contact has to hold after OK.
    pDialog->CoTitle->setCurrentIndex(2);
    Shot(pDialog, "supplier-contact-dialog");
    pDialog->btOK->click();
  });
  // Edit blocks until the handler has clicked OK, returns true for it and leaves the entered
  // values in Contact(); the untouched country keeps its code.
  EXPECT_TRUE(lDialog.Edit(nullptr));
  EXPECT_EQ(lDialog.Contact().Title, ctBailiff);
  EXPECT_EQ(lDialog.Contact().Street1, QStringLiteral("Kai 4"));
  EXPECT_EQ(lDialog.Contact().CountryCode, QStringLiteral("DE"));
}

}  // namespace
