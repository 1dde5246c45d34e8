/*
 * Exercises saving, loading, listing, duplicate search and deletion of customer numbers, addresses
 * and contacts, and the bundle that gathers them for one customer. Tests write rows through the
 * controller or by SQL on vDB and read them back either way, so the controller's answers can be
 * held against the tables. The customer number ties the three kinds of rows together: a deletion
 * follows it into addresses and contacts, a rename does not. Settings and Korvane contacts come
 * from hooks, and a bundle cannot be loaded until the settings hook is set.
 */
#include "customers/CustomerBaseDataController.h"

#include "CustomerTestSupport.h"

namespace {

// Adds record builders and direct table access to the database fixture, which supplies vDB and
// vController.
class CustomerBaseDataTest : public tCustomerDatabase {
 protected:
  TLMRCustomerBaseDataController& Data() { return *vController->CustomerData(); }

  // The ID decides the type: "company" gives a company address, any other ID a delivery address.
  // Fields not set here, such as street and zip code, stay as the constructor leaves them.
  tCustomerAddress Address(const QString& pNumber, const QString& pID, const QString& pCompany,
                           const QString& pCity = QStringLiteral("Berlin")) {
    tCustomerAddress a(pNumber, pID,
                       pID == QLatin1String("company") ? catCompanyAddress : catDeliveryAddress);
    a.Company1 = pCompany;
    a.City = pCity;
    a.CountryCode = QStringLiteral("DE");
    return a;
  }
  TCustomerContact Contact(const QString& pNumber, const QString& pID, const QString& pFirst,
                           const QString& pLast) {
    TCustomerContact c;
    c.CustomerNumber = pNumber;
    c.ID = pID;
    c.Firstname = pFirst;
    c.Lastname = pLast;
    return c;
  }
  // Makes the database refuse every change of a table.
  void Refuse(const QString& pTable, const char* pWhat) {
    // pWhat is the SQL verb and goes into the trigger's name as well as its event, so one table
    // can refuse several verbs, but the same pair cannot be set up twice. RAISE(ABORT) undoes the
    // statement and passes on the text 'refused', which the log check looks for. The ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(vDB->SQLExecute(
        QStringLiteral(
            "CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(pTable, QString::fromLatin1(pWhat))));
  }
  // Reads by plain SQL, so a check does not lean on the controller's own loading.
  QStringList Rows(const QString& pSQL) { return Column(*vDB, pSQL); }
};

TEST_F(CustomerBaseDataTest, CustomerNumbersSaveLoadRenameAndList) {
  ASSERT_TRUE(
      Data().SaveCustomerNumber(QString(), TCustomerNumber(QStringLiteral("K2"), QStringLiteral("PG2"))));
  // An original number that is not stored leads to a new row, just as an empty one does.
  ASSERT_TRUE(Data().SaveCustomerNumber(QStringLiteral("unknown"),
                                        TCustomerNumber(QStringLiteral("K1"), QStringLiteral("PG1"))));
  // Starts with a pricing type so that the load can be seen to leave it alone, while number and
  // price group are overwritten.
  TCustomerNumber loaded(QString(), QString(), QStringLiteral("LP2"));
  // The search ignores case, but the record gets the number as stored, K1 and not k1.
  ASSERT_TRUE(Data().LoadCustomerNumber(QStringLiteral("k1"), loaded));
  EXPECT_EQ(loaded.Number(), QStringLiteral("K1"));
  EXPECT_EQ(loaded.PriceGroup(), QStringLiteral("PG1"));
  EXPECT_EQ(loaded.PricingType(), QStringLiteral("LP2"));  // not stored, left alone
  EXPECT_FALSE(Data().LoadCustomerNumber(QString(), loaded));
  EXPECT_FALSE(Data().LoadCustomerNumber(QStringLiteral("K9"), loaded));

  // A rename touches the number row only.
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "company", "Acme")));
  ASSERT_TRUE(Data().SaveCustomerNumber(QStringLiteral("K1"),
                                        TCustomerNumber(QStringLiteral("K3"), QStringLiteral("PG3"))));
  EXPECT_FALSE(Data().CustomerNumberExists(QStringLiteral("K1")));
  EXPECT_TRUE(Data().CustomerNumberExists(QStringLiteral("K3")));
  EXPECT_TRUE(Data().CustomerAddressIDExists(QStringLiteral("K1"), QStringLiteral("company")));

  // The stale entry shows that the list is emptied before it is filled.
  QStringList numbers{QStringLiteral("stale")};
  ASSERT_TRUE(Data().FillCustomerNumberStringList(numbers));
  EXPECT_EQ(numbers, (QStringList{"K2", "K3"}));
}

TEST_F(CustomerBaseDataTest, SavesReportWhatTheDatabaseDid) {
  Refuse(QStringLiteral("CustomerNumbers"), "INSERT");
  Refuse(QStringLiteral("CustomerContacts"), "INSERT");
  Refuse(QStringLiteral("CustomerAddresses"), "INSERT");
  // Has to exist before the saves, or the messages of the refused inserts would be missed.
  TLogCapture log;
  EXPECT_FALSE(Data().SaveCustomerNumber(QString(), TCustomerNumber(QStringLiteral("K1"), QString())));
  EXPECT_FALSE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("K1", "Contact1", "A", "B")));
  EXPECT_FALSE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "company", "Acme")));
  EXPECT_TRUE(log.Contains(QStringLiteral("refused")));
}

TEST_F(CustomerBaseDataTest, AddressesInsertUpdateAndList) {
  // The record says "other" while the argument says K1; the load below shows which of the two was
  // stored.
  ASSERT_TRUE(
      Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("other", "company", "Zeta AG")));
  ASSERT_TRUE(
      Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "Delivery1", "Alpha GmbH")));
  ASSERT_TRUE(
      Data().SaveCustomerAddress(QStringLiteral("K2"), QString(), Address("K2", "company", "Beta KG")));
  // The argument names the customer of a new row, not the record.
  tCustomerAddress a;
  ASSERT_TRUE(Data().LoadCustomerAddress(QStringLiteral("K1"), QStringLiteral("company"), a));
  EXPECT_EQ(a.CustomerNumber, QStringLiteral("K1"));
  EXPECT_EQ(a.AddressType, catCompanyAddress);
  EXPECT_EQ(a.Company1, QStringLiteral("Zeta AG"));

  // An empty original ID always inserts, even when the ID exists.
  ASSERT_TRUE(
      Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "Delivery1", "Gamma")));
  // Nothing in the table stops a second row with the same customer and ID, so a caller who means
  // to change a row must pass its original ID.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CustomerAddresses WHERE ID = 'Delivery1'")),
            QStringList{"2"});

  // An update may change the ID and the customer.
  tCustomerAddress changed = Address("K2", "Delivery7", "Zeta AG", "Hamburg");
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QStringLiteral("company"), changed));
  EXPECT_FALSE(Data().CustomerAddressIDExists(QStringLiteral("K1"), QStringLiteral("company")));
  ASSERT_TRUE(Data().LoadCustomerAddress(QStringLiteral("K2"), QStringLiteral("Delivery7"), a));
  EXPECT_EQ(a.City, QStringLiteral("Hamburg"));

  TCustomerAddressList list;
  // The company row has moved to K2, so K1 is left with the two rows that share the ID Delivery1.
  ASSERT_TRUE(Data().FillCustomerAddressObjectlist(QStringLiteral("K1"), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Company1, QStringLiteral("Alpha GmbH"));
  EXPECT_EQ(list[1]->Company1, QStringLiteral("Gamma"));
  // Gives four rows, two of K1 and two of K2. Had the list kept its former content, there would be
  // six. Zeta AG was saved first but is expected last.
  ASSERT_TRUE(Data().FillCustomerAddressObjectlist(QString(), list));  // every customer
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back()->Company1, QStringLiteral("Zeta AG"));
}

TEST_F(CustomerBaseDataTest, ContactsInsertUpdateAndListByLastName) {
  ASSERT_TRUE(Data().SaveCustomerContact(QStringLiteral("K1"), QString(),
                                         Contact("x", "Contact1", "Otto", "Zander")));
  ASSERT_TRUE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("x", "Contact2", "Anna", "Ärmel")));
  // With an original ID the row is changed in place of adding one, so the list below has two
  // contacts and not three.
  ASSERT_TRUE(Data().SaveCustomerContact(QStringLiteral("K1"), QStringLiteral("Contact2"),
                                         Contact("K1", "Contact2", "Anna", "Berg")));
  TCustomerContactList list;
  ASSERT_TRUE(Data().FillCustomerContactObjectlist(QStringLiteral("K1"), list));
  ASSERT_EQ(list.size(), 2u);
  // Berg comes before Zander although Contact1 was saved first: the last name sets the order, not
  // the ID.
  EXPECT_EQ(list[0]->Name(), QStringLiteral("Anna Berg"));
  EXPECT_EQ(list[1]->Name(), QStringLiteral("Otto Zander"));
  TCustomerContact c;
  // The ID is found regardless of case, as "contact1" meets the stored "Contact1".
  ASSERT_TRUE(Data().LoadCustomerContact(QStringLiteral("K1"), QStringLiteral("contact1"), c));
  EXPECT_EQ(c.CustomerNumber, QStringLiteral("K1"));
  EXPECT_FALSE(Data().LoadCustomerContact(QStringLiteral("K1"), QStringLiteral("Contact9"), c));
}

TEST_F(CustomerBaseDataTest, UniqueIDsTakeTheFirstGap) {
  // Leaves a gap at 2 for K1. Delivery2 of the other customer must not close it, because IDs are
  // counted per customer; K3 has no rows and starts at 1.
  for (const char* id : {"Delivery1", "Delivery3"})
    ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", id, "A")));
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K2"), QString(), Address("K2", "Delivery2", "A")));
  EXPECT_EQ(Data().CreateUniqueCustomerDeliveryAddressID(QStringLiteral("K1")), QStringLiteral("Delivery2"));
  EXPECT_EQ(Data().CreateUniqueCustomerDeliveryAddressID(QStringLiteral("K3")), QStringLiteral("Delivery1"));
  ASSERT_TRUE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("K1", "Contact1", "A", "B")));
  // Contacts have a numbering of their own: the delivery IDs of K1 play no part, and with Contact1
  // taken the next is 2.
  EXPECT_EQ(Data().CreateUniqueCustomerContactID(QStringLiteral("K1")), QStringLiteral("Contact2"));
}

TEST_F(CustomerBaseDataTest, DuplicateTestsIgnoreIDAndTreatNullAsEmpty) {
  tCustomerAddress stored = Address("K1", "Delivery1", "Acme", "Köln");
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), stored));
  // An older row without values in the optional columns.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO CustomerAddresses (CustomerNumber, ID, AddressType, "
                                     "Company1, City) VALUES ('K1', 'Delivery2', 2, 'Nulls', 'Bonn')")));

  // vChange turns a copy of the stored address into the one searched for, and vExists says whether
  // it still counts as a duplicate.
  struct tCase {
    const char* vLabel;
    std::function<void(tCustomerAddress&)> vChange;
    bool vExists;
  };
  // The ID is the one difference that does not matter, apart from case. KÖLN must match Köln,
  // which SQLite's built-in case folding would miss, as it covers ASCII letters only.
  const tCase cases[] = {
      {"same values, other ID", [](tCustomerAddress& a) { a.ID = QStringLiteral("Delivery9"); }, true},
      {"same values in other case", [](tCustomerAddress& a) { a.City = QStringLiteral("KÖLN"); }, true},
      {"other street", [](tCustomerAddress& a) { a.Street = QStringLiteral("Weg 1"); }, false},
      {"other type", [](tCustomerAddress& a) { a.AddressType = catCompanyAddress; }, false},
      {"other customer", [](tCustomerAddress& a) { a.CustomerNumber = QStringLiteral("K2"); }, false},
      {"stored NULLs against empty texts",
       [](tCustomerAddress& a) {
         // Builds a new record instead of changing the copy, whose country code DE would not match
         // the NULL in the stored row.
         a = tCustomerAddress(QStringLiteral("K1"), QStringLiteral("x"), catDeliveryAddress);
         a.Company1 = QStringLiteral("Nulls");
         a.City = QStringLiteral("Bonn");
       },
       true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.vLabel);
    // A fresh copy for each case, so that changes do not add up.
    tCustomerAddress probe = stored;
    c.vChange(probe);
    EXPECT_EQ(Data().CustomerAddressExists(probe), c.vExists);
  }

  // Phone and the other columns not named here stay NULL. They match the empty fields of the probe
  // until it gets a phone number, and from then on the contact counts as a different one.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO CustomerContacts (CustomerNumber, ID, Name1, Name2) VALUES "
                                     "('K1', 'Contact1', 'Anna', 'Berg')")));
  TCustomerContact probe = Contact("K1", "Contact7", "anna", "Berg");
  EXPECT_TRUE(Data().CustomerContactExists(probe));
  probe.Phone = QStringLiteral("1");
  EXPECT_FALSE(Data().CustomerContactExists(probe));
}

TEST_F(CustomerBaseDataTest, DeletingANumberTakesItsAddressesAndContacts) {
  // Both customers get the same address and contact IDs, so a deletion that went by ID without the
  // customer number would show up in the rows of K2.
  for (const char* n : {"K1", "K2"}) {
    ASSERT_TRUE(Data().SaveCustomerNumber(QString(), TCustomerNumber(QString::fromLatin1(n), QString())));
    ASSERT_TRUE(Data().SaveCustomerAddress(QString::fromLatin1(n), QString(), Address(n, "company", "A")));
    ASSERT_TRUE(
        Data().SaveCustomerContact(QString::fromLatin1(n), QString(), Contact(n, "Contact1", "A", "B")));
  }
  ASSERT_TRUE(Data().DeleteCustomerNumber(QStringLiteral("K1")));
  EXPECT_EQ(Rows(QStringLiteral("SELECT CustomerNumber FROM CustomerNumbers")), QStringList{"K2"});
  EXPECT_EQ(Rows(QStringLiteral("SELECT CustomerNumber FROM CustomerAddresses")), QStringList{"K2"});
  EXPECT_EQ(Rows(QStringLiteral("SELECT CustomerNumber FROM CustomerContacts")), QStringList{"K2"});

  ASSERT_TRUE(Data().DeleteCustomerContact(QStringLiteral("K2"), QStringLiteral("Contact1")));
  // The row is chosen by customer and ID whatever its type, so this removes the company address as
  // well.
  ASSERT_TRUE(Data().DeleteCustomerDeliveryAddress(QStringLiteral("K2"), QStringLiteral("company")));
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CustomerContacts")), QStringList{"0"});
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CustomerAddresses")), QStringList{"0"});
}

TEST_F(CustomerBaseDataTest, ARefusedNumberDeletionLeavesTheRestInPlace) {
  ASSERT_TRUE(Data().SaveCustomerNumber(QString(), TCustomerNumber(QStringLiteral("K1"), QString())));
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "company", "A")));
  ASSERT_TRUE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("K1", "Contact1", "A", "B")));
  // Set up after the saves and for DELETE on the number table alone; addresses and contacts could
  // still be deleted. They have to stay all the same, or the number would remain without its data.
  Refuse(QStringLiteral("CustomerNumbers"), "DELETE");
  EXPECT_FALSE(Data().DeleteCustomerNumber(QStringLiteral("K1")));
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CustomerAddresses")), QStringList{"1"});
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CustomerContacts")), QStringList{"1"});
}

TEST_F(CustomerBaseDataTest, WithoutTheTablesEverythingFailsQuietly) {
  // A backend of its own, with no tables set up, in place of the fixture's database.
  tDBBackend empty;
  TLMRCustomerBaseDataController data(&empty);
  TCustomerNumber n;
  tCustomerAddress a;
  EXPECT_FALSE(data.SaveCustomerNumber(QString(), n));
  EXPECT_FALSE(data.SaveCustomerAddress(QStringLiteral("K1"), QString(), a));
  EXPECT_FALSE(data.LoadCustomerAddress(QStringLiteral("K1"), QString(), a));
  EXPECT_FALSE(data.DeleteCustomerNumber(QStringLiteral("K1")));
  EXPECT_FALSE(data.CustomerAddressExists(a));
  QStringList list{QStringLiteral("x")};
  // Unlike the calls above, filling the list reports success here. The result is an empty list, so
  // true does not prove that the table was read.
  EXPECT_TRUE(data.FillCustomerNumberStringList(list));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(CustomerBaseDataTest, BundleUsesTheSettingsHookAndFirstRowsInStoredOrder) {
  ASSERT_TRUE(
      Data().SaveCustomerNumber(QString(), TCustomerNumber(QStringLiteral("K1"), QStringLiteral("PG"))));
  // Rows are stored against their alphabetical order, Zulu before Alpha and Contact2 before
  // Contact1, so that picking from a sorted list or by lowest ID would give a different bundle.
  ASSERT_TRUE(
      Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "Delivery1", "Zulu")));
  ASSERT_TRUE(Data().SaveCustomerAddress(QStringLiteral("K1"), QString(), Address("K1", "company", "Alpha")));
  ASSERT_TRUE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("K1", "Contact2", "Zoe", "Zett")));
  ASSERT_TRUE(
      Data().SaveCustomerContact(QStringLiteral("K1"), QString(), Contact("K1", "Contact1", "Al", "Aa")));

  TLMRCustomerBaseData bundle;
  EXPECT_FALSE(Data().LoadCustomerBasedata(QStringLiteral("K1"), bundle));  // no settings hook

  // Captured by reference, so setting it later changes what the hook answers without installing a
  // new one.
  QString deliveryID;
  Data().SetOnGetCustomerBasedataSettings(
      [&](const QString&, QString& pContact, QString& pKorvane, QString& pDelivery) {
        pDelivery = deliveryID;
        pKorvane = QStringLiteral("4711");
        pContact.clear();
        return true;
      });
  QStringList korvaneAsked;
  // Notes each request, so the end of the test can count how often the contact was asked for.
  Data().SetOnLoadKorvaneContactData([&](const QString& pID, TKorvaneContactPartner& pData) {
    korvaneAsked << pID;
    pData.ID = pID;
    return true;
  });
  ASSERT_TRUE(Data().LoadCustomerBasedata(QStringLiteral("K1"), bundle));
  EXPECT_EQ(bundle.Number().PriceGroup(), QStringLiteral("PG"));
  EXPECT_EQ(bundle.Company().Company1, QStringLiteral("Alpha"));
  EXPECT_EQ(bundle.DeliveryAddress().Company1, QStringLiteral("Zulu"));  // first row stored
  EXPECT_EQ(bundle.Contact().ID, QStringLiteral("Contact2"));            // first row stored
  EXPECT_EQ(bundle.KorvaneContact().ID, QStringLiteral("4711"));
  // An ID from the settings wins over the first row, even when it names the company address.
  deliveryID = QStringLiteral("company");
  ASSERT_TRUE(Data().LoadCustomerBasedata(QStringLiteral("K1"), bundle));
  EXPECT_EQ(bundle.DeliveryAddress().Company1, QStringLiteral("Alpha"));

  QStringList defaults;
  Data().SetOnSetDefaultCustomerNumber([&](const QString& pNumber) { defaults << pNumber; });
  // The default number is passed to its hook even when the customer is unknown and the call
  // returns false, which is why K9 appears in the list.
  EXPECT_FALSE(Data().SetActiveCustomerNumber(QStringLiteral("K9")));
  EXPECT_TRUE(Data().SetActiveCustomerNumber(QStringLiteral("K1")));
  EXPECT_EQ(defaults, (QStringList{"K9", "K1"}));
  EXPECT_EQ(Data().CurrentCustomer().Number().Number(), QStringLiteral("K1"));
  // Two bundle loads and the switch to K1 make three requests. The failed switch to K9 adds none.
  EXPECT_EQ(korvaneAsked, (QStringList{"4711", "4711", "4711"}));
}

TEST_F(CustomerBaseDataTest, SettingsHooksAndTheirDefaults) {
  // Filled beforehand to show that the texts are cleared when no hook answers. The partner below
  // loses its ID in the same way.
  QString c = QStringLiteral("x"), k = QStringLiteral("x"), d = QStringLiteral("x");
  EXPECT_FALSE(Data().GetCustomerBasedataSettings(QStringLiteral("K1"), c, k, d));
  EXPECT_TRUE(c.isEmpty() && k.isEmpty() && d.isEmpty());
  TKorvaneContactPartner partner(QStringLiteral("7"));
  EXPECT_FALSE(Data().LoadKorvaneContactPartner(QStringLiteral("7"), partner));
  EXPECT_EQ(partner.ID, QString());

  QStringList written;
  // No hook is set yet, so this call has no effect; the values expected at the end come from the
  // second call alone.
  Data().SetCustomerBasedataSettings(QStringLiteral("K1"), QStringLiteral("C"), QStringLiteral("M"),
                                     QStringLiteral("D"));
  // The hook gets delivery before Korvane, while the method takes them the other way round: C, M,
  // D go in and C, D, M come out. All are strings, so the compiler would not notice a mix-up.
  Data().SetOnSetCustomerBasedataSettings(
      [&](const QString& pNumber, const QString& pContact, const QString& pDelivery,
          const QString& pKorvane) { written << pNumber << pContact << pDelivery << pKorvane; });
  Data().SetCustomerBasedataSettings(QStringLiteral("K1"), QStringLiteral("C"), QStringLiteral("M"),
                                     QStringLiteral("D"));
  EXPECT_EQ(written, (QStringList{"K1", "C", "D", "M"}));
}

}  // namespace
