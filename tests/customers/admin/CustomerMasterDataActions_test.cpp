// The administration's rules without its widgets: menu states, the flows of
// new, edit and delete with the settings of the customer's current choices,
// and a save or delete the database refuses.
#include "customers/admin/CustomerMasterDataActions.h"

#include <QMap>
#include <QRegularExpression>

#include "CustomerTestSupport.h"

namespace {

// Replaces the dialogs and the settings store with plain members. A test sets what the user types
// or answers, calls an action, and then checks the recorded events, the settings and the database.
class CustomerMasterData : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    // Reads the same map that the WriteSetting hook fills, so a choice stored by an action is what
    // the next loading of the customer finds. A missing key gives an empty text.
    Customers()->SetOnGetCustomerBasedataSettings(
        [this](const QString& pNumber, QString& pContact, QString& pKorvane, QString& pDelivery) {
          pContact = vSettings.value(TCustomerMasterDataActions::SettingKey(pNumber, "Contact"));
          pKorvane = vSettings.value(TCustomerMasterDataActions::SettingKey(pNumber, "KorvaneContact"));
          pDelivery = vSettings.value(TCustomerMasterDataActions::SettingKey(pNumber, "DeliveryAddress"));
          return true;
        });
  }
  // The object belongs to the controller of the base class; tests only borrow it.
  TLMRCustomerBaseDataController* Customers() { return vController->CustomerData(); }
  TCustomerMasterDataHooks Hooks() {
    TCustomerMasterDataHooks h;
    // Plays the address dialog. The event records address type, ID and whether a number check was
    // passed, which shows if the dialog was opened for a new customer or an existing one.
    h.EditAddress = [this](TCustomerNumber& pNumber, tCustomerAddress& pAddress, tCustomerAddressType pType,
                           const TCustomerNumberCheck& pCheck) {
      vEvents << QStringLiteral("address %1 %2 %3")
                     .arg(int(pType))
                     .arg(pAddress.ID, pCheck ? QStringLiteral("checked") : QStringLiteral("unchecked"));
      // Nothing typed at all stands for a cancelled dialog.
      if (vTypedNumber.isEmpty() && vTypedStreet.isEmpty()) return false;
      if (pCheck && !pCheck(vTypedNumber)) {
        vEvents << QStringLiteral("number refused");
        return false;
      }
      // Only an empty number is filled in, so editing an existing customer leaves its number alone
      // whatever vTypedNumber holds.
      if (pNumber.Number().isEmpty()) pNumber.SetNumber(vTypedNumber);
      pAddress.Company1 = QStringLiteral("Hallmark Feinwerk");
      pAddress.Street = vTypedStreet;
      return true;
    };
    // vTypedStreet doubles as the first name here, and an empty one stands for cancelling.
    h.EditContact = [this](TCustomerNumber&, TCustomerContact& pContact) {
      pContact.Firstname = vTypedStreet;
      pContact.Phone = QStringLiteral("0911 55501");
      return !vTypedStreet.isEmpty();
    };
    // Records the title and the text of the delete button, then answers with vAnswer.
    h.AskDelete = [this](const QString& pTitle, const QString&, const QString& pDelete, const QString&) {
      vEvents << QStringLiteral("ask %1 [%2]").arg(pTitle, pDelete);
      return vAnswer;
    };
    h.ShowError = [this](const QString& pText) { vEvents << QStringLiteral("error ") + pText; };
    h.WriteSetting = [this](const QString& pKey, const QString& pValue) { vSettings[pKey] = pValue; };
    return h;
  }
  // Creates a customer with three addresses: the company and two delivery addresses. An ASSERT in
  // here leaves only this helper, not the test that called it.
  void AddCustomer(const QString& pNumber) {
    tCustomerAddress lCompany(pNumber, QStringLiteral("company"), catCompanyAddress);
    lCompany.Company1 = QStringLiteral("Ostmark Antriebe");
    lCompany.Street = QStringLiteral("Werkstr. 1");
    ASSERT_TRUE(Customers()->SaveCustomerNumber(QString(), TCustomerNumber(pNumber, QStringLiteral("PG1"))));
    ASSERT_TRUE(Customers()->SaveCustomerAddress(pNumber, lCompany.ID, lCompany));
    for (const char* lID : {"Delivery1", "Delivery2"}) {
      tCustomerAddress lDelivery(pNumber, QLatin1String(lID), catDeliveryAddress);
      lDelivery.Street = QStringLiteral("Lager ") + QLatin1String(lID);
      ASSERT_TRUE(Customers()->SaveCustomerAddress(pNumber, lDelivery.ID, lDelivery));
    }
  }
  // Turns the list into a map for lookup by key. A key listed twice would collapse into one entry.
  QMap<QString, bool> States(const TCustomerMasterDataActions& pActions) {
    QMap<QString, bool> lStates;
    for (const auto& [lKey, lEnabled] : pActions.MenuStates()) lStates[lKey] = lEnabled;
    return lStates;
  }

  // Keys have the form Customerlist/K-100/Contact, as SettingKey builds them.
  QMap<QString, QString> vSettings;
  // Holds questions, dialogs and errors in the order they happened, so a comparison also checks
  // their sequence.
  QStringList vEvents;
  QString vTypedNumber;
  QString vTypedStreet;
  // Deletions are confirmed unless a test sets this to false.
  bool vAnswer = true;
};

TEST_F(CustomerMasterData, NewCustomerChecksItsNumberAndSetsTheChoices) {
  AddCustomer(QStringLiteral("K-100"));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  // K-100 exists, so k-100 must be refused by the check that the dialog is given.
  vTypedNumber = QStringLiteral("k-100");
  vTypedStreet = QStringLiteral("Am Hafen 3");
  EXPECT_FALSE(lActions.CreateNewCustomer()) << "taken in another letter case";
  EXPECT_EQ(vEvents, QStringList({"address 1 company checked", "number refused"}));

  vTypedNumber = QStringLiteral("K-200");
  EXPECT_TRUE(lActions.CreateNewCustomer());
  // A new customer starts with its company address as delivery address and without a contact.
  EXPECT_EQ(vSettings.value("Customerlist/K-200/DeliveryAddress"), QStringLiteral("company"));
  // An absent key would also read as empty, so this line is needed to show that the empty contact
  // was really written.
  EXPECT_TRUE(vSettings.contains("Customerlist/K-200/Contact"));
  EXPECT_EQ(vSettings.value("Customerlist/K-200/Contact"), QString());
  EXPECT_EQ(lActions.Current().Number().Number(), QStringLiteral("K-200"));
  EXPECT_EQ(lActions.Current().Company().Street, QStringLiteral("Am Hafen 3"));
}

TEST_F(CustomerMasterData, MenuStatesFollowTheCurrentCustomer) {
  AddCustomer(QStringLiteral("K-100"));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  for (bool lEnabled : States(lActions)) EXPECT_FALSE(lEnabled) << "no customer";

  // Stored before the customer becomes active, so that the choice is there when the settings
  // callback asks for it.
  vSettings["Customerlist/K-100/DeliveryAddress"] = QStringLiteral("Delivery2");
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  struct TCase {
    const char* Key;
    bool Enabled;
  };
  const TCase lCases[] = {
      {"MNUCBD_Customer_Edit", true},           {"MNUCBD_Customer_Delete", true},
      {"MNUCBD_Customer_KorvaneContact", true}, {"MNUCBD_CustomerContact_New", true},
      {"MNUCBD_DeliveryAddress_New", true},     {"MNUCBD_CustomerContact_Edit", false},
      {"MNUCBD_CustomerContact_Delete", false}, {"MNUCBD_DeliveryAddress_Edit", true},
      {"MNUCBD_DeliveryAddress_Delete", true},  {"MNUCBD_SupplierContact_Edit", false},
      {"MNUCBD_SupplierContact_Delete", false},
  };
  QMap<QString, bool> lStates = States(lActions);
  // A key that is missing from the menu would read as false in the loop below and pass unnoticed;
  // comparing the sizes catches that, and extra keys too.
  EXPECT_EQ(lStates.size(), int(std::size(lCases)));
  for (const TCase& c : lCases) EXPECT_EQ(lStates.value(QLatin1String(c.Key)), c.Enabled) << c.Key;

  // The company address as delivery address; a personal maker contact; a contact.
  lActions.Current().DeliveryAddress().AddressType = catCompanyAddress;
  // These changes are made only in memory on the current customer. MenuStates works from that
  // object, so asking again is enough to see them.
  lActions.Current().KorvaneContact().IsPersonal = true;
  lActions.Current().Contact().ID = QStringLiteral("Contact1");
  lStates = States(lActions);
  EXPECT_FALSE(lStates["MNUCBD_DeliveryAddress_Edit"]);
  EXPECT_FALSE(lStates["MNUCBD_DeliveryAddress_Delete"]);
  EXPECT_TRUE(lStates["MNUCBD_SupplierContact_Edit"]);
  EXPECT_TRUE(lStates["MNUCBD_CustomerContact_Delete"]);
}

TEST_F(CustomerMasterData, DeletingTheDeliveryAddressFallsBackToTheCompany) {
  AddCustomer(QStringLiteral("K-100"));
  // Upper case on purpose: the stored ID must find the address saved as Delivery1.
  vSettings["Customerlist/K-100/DeliveryAddress"] = QStringLiteral("DELIVERY1");
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  ASSERT_EQ(lActions.Current().DeliveryAddress().Street, QStringLiteral("Lager Delivery1"));

  // Answering no must leave all three addresses in place and report false.
  vAnswer = false;
  EXPECT_FALSE(lActions.DeleteCurrentDeliveryAddress());
  EXPECT_EQ(Column(*vDB, "SELECT COUNT(*) FROM CustomerAddresses"), QStringList({"3"}));
  vAnswer = true;
  // The menu key is given in lower case and must still reach the delete action.
  EXPECT_TRUE(lActions.DoAction(QStringLiteral("mnucbd_deliveryaddress_delete")));
  // The setting now names the company address, so it does not point to a deleted one. The current
  // customer is switched over in the same step.
  EXPECT_EQ(vSettings.value("Customerlist/K-100/DeliveryAddress"), QStringLiteral("Company"));
  EXPECT_EQ(lActions.Current().DeliveryAddress().AddressType, catCompanyAddress);
  EXPECT_EQ(lActions.Current().DeliveryAddress().Street, QStringLiteral("Werkstr. 1"));
  EXPECT_EQ(Column(*vDB, "SELECT COUNT(*) FROM CustomerAddresses"), QStringList({"2"}));
}

TEST_F(CustomerMasterData, ChoosingAnAddressOrContactStoresItsID) {
  AddCustomer(QStringLiteral("K-100"));
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  QStringList lEntries;
  ASSERT_TRUE(lActions.DeliveryAddressEntries(lEntries));
  // One heading and the three addresses.
  ASSERT_EQ(lEntries.size(), 4);
  EXPECT_EQ(lEntries.first(), QStringLiteral("Ändere Lieferadresse"));
  // Position 0 is the heading, so the index for ChooseDeliveryAddress is one less. The pattern has
  // to match the whole entry, hence .* at both ends. No match gives -1 and so -2 here, which the
  // next line catches.
  const int lSecond = int(lEntries.indexOf(QRegularExpression(".*Lager Delivery2.*"))) - 1;
  ASSERT_GE(lSecond, 0);
  EXPECT_TRUE(lActions.ChooseDeliveryAddress(lSecond));
  EXPECT_EQ(vSettings.value("Customerlist/K-100/DeliveryAddress"), QStringLiteral("Delivery2"));
  EXPECT_EQ(lActions.Current().DeliveryAddress().ID, QStringLiteral("Delivery2"));
  // With three addresses the valid indexes are 0 to 2.
  EXPECT_FALSE(lActions.ChooseDeliveryAddress(3)) << "past the list";

  vTypedStreet = QStringLiteral("Ida");
  EXPECT_TRUE(lActions.CreateNewContact());
  // The ID is made when the contact is saved, so the test reads it from the settings instead of
  // expecting a fixed value.
  const QString lID = vSettings.value("Customerlist/K-100/Contact");
  EXPECT_FALSE(lID.isEmpty());
  EXPECT_EQ(lActions.Current().Contact().ID, lID);
  EXPECT_TRUE(lActions.DeleteCurrentContact());
  // Deleting a contact clears the setting too, so no ID of a deleted contact remains chosen.
  EXPECT_EQ(vSettings.value("Customerlist/K-100/Contact"), QString());
  EXPECT_TRUE(lActions.Current().Contact().ID.isEmpty());
}

TEST_F(CustomerMasterData, DeletingACustomerMakesTheNextOneActiveAndTheLastNone) {
  AddCustomer(QStringLiteral("K-100"));
  AddCustomer(QStringLiteral("K-200"));
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  QStringList lActivated;
  // Set only after K-100 became active, so the list holds just what the deletions announce.
  Customers()->SetOnSetDefaultCustomerNumber([&](const QString& pNumber) { lActivated << pNumber; });
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  // K-200 is the one customer left and becomes current without being chosen. The second deletion
  // leaves none.
  EXPECT_TRUE(lActions.DeleteCurrentCustomer());
  EXPECT_EQ(lActions.Current().Number().Number(), QStringLiteral("K-200"));
  EXPECT_TRUE(lActions.DeleteCurrentCustomer());
  EXPECT_FALSE(lActions.HasCustomer());
  // The last one's end is announced too: no window keeps a deleted customer.
  EXPECT_EQ(lActivated, QStringList({"K-200", ""}));
}

TEST_F(CustomerMasterData, RefusedSavesAndDeletesShowAnErrorAndChangeNothing) {
  AddCustomer(QStringLiteral("K-100"));
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  // RAISE(ABORT) in a BEFORE trigger makes the statement fail, so inserting a contact and deleting
  // a customer are both refused by the database itself.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("CREATE TRIGGER RefuseContacts BEFORE INSERT ON CustomerContacts BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END;"
                                     "CREATE TRIGGER RefuseDelete BEFORE DELETE ON CustomerNumbers BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END;")));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  vTypedStreet = QStringLiteral("Ida");
  EXPECT_FALSE(lActions.CreateNewContact());
  EXPECT_FALSE(lActions.DeleteCurrentCustomer());
  // Saving fails without a question, while deleting asks first and reports the error after the
  // answer.
  EXPECT_EQ(vEvents, QStringList({"error Die Kundendaten konnten nicht gespeichert werden.",
                                  "ask Lösche Kundendaten [Löschen]",
                                  "error Die Kundendaten konnten nicht gelöscht werden."}));
  // The choice may be stored only once the contact is saved; otherwise the setting would name a
  // contact that does not exist.
  EXPECT_FALSE(vSettings.contains("Customerlist/K-100/Contact"));
  EXPECT_EQ(lActions.Current().Number().Number(), QStringLiteral("K-100"));
}

TEST_F(CustomerMasterData, EditKeepsTheNumberAndSupplierContactsNeedAPersonalOne) {
  AddCustomer(QStringLiteral("K-100"));
  ASSERT_TRUE(Customers()->SetActiveCustomerNumber(QStringLiteral("K-100")));
  TCustomerMasterDataActions lActions(Customers(), nullptr, Hooks());
  // Typed but without effect: the number is already set and the hook does not overwrite it.
  vTypedNumber = QStringLiteral("K-999");
  vTypedStreet = QStringLiteral("Neue Str. 9");
  EXPECT_TRUE(lActions.EditCurrentCustomer());
  EXPECT_EQ(Column(*vDB, "SELECT CustomerNumber FROM CustomerNumbers"), QStringList({"K-100"}));
  EXPECT_EQ(lActions.Current().Company().Street, QStringLiteral("Neue Str. 9"));
  // No check is passed when editing, since the customer's own number is of course taken.
  EXPECT_EQ(vEvents.first(), QStringLiteral("address 1 company unchecked"));
  // The maker contact is not a personal one here, so there is nothing to edit or delete and both
  // return false.
  EXPECT_FALSE(lActions.EditSupplierContact());
  EXPECT_FALSE(lActions.DeleteSupplierContact());
}

}  // namespace
