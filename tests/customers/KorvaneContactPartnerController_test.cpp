/*
 * Checks the controller that holds supplier contacts from two sources. A loader reads the maker's
 * catalogue from a fixture database into contacts, sites and countries, while personal contacts
 * live in the SupplierContacts table of the customer database and join the others on a reload. Org
 * IDs come through a second loader from another database. Both loaders need SetData before Load.
 * The last test shows what still works when the backend has no database.
 */
#include "customers/KorvaneContactPartnerController.h"

#include "CustomerTestSupport.h"
#include "customers/KorvaneContactPartnerLoader.h"

namespace {

// The maker's catalogue and base data as the release ships them.
const char kContactDatabase[] =
    "CREATE TABLE ContactPartnerKorvane (ID TEXT, OrgID TEXT, Title INTEGER, Name1 TEXT, Name2 TEXT, "
    "Company1 TEXT,"
    " Company2 TEXT, Division TEXT, CountryCode TEXT, State TEXT, ZipCode TEXT, City TEXT, Street1 TEXT, "
    "Street2 TEXT,"
    " Phone TEXT, Fax TEXT, eMail TEXT);"
    "INSERT INTO ContactPartnerKorvane VALUES ('P1', 'ORG-N', 1, 'Hans', 'Huber', 'Korvane AG', NULL, "
    "'Vertrieb',"
    " 'DE', NULL, '90402', 'Nürnberg', 'Platz 1', NULL, '0911', '0912', 'h@k.example');"
    "INSERT INTO ContactPartnerKorvane VALUES ('P2', 'ORG-M', 2, 'Mia', 'Maier', 'Korvane AG', NULL, NULL,"
    " 'DE', 'BY', '80331', 'München', 'Weg 2', NULL, '089', NULL, NULL);"
    "INSERT INTO ContactPartnerKorvane VALUES ('P3', 'ORG-W', 0, 'Willi', 'Wagner', 'Korvane GmbH', NULL, "
    "NULL,"
    " 'AT', NULL, '1010', 'Wien', 'Ring 3', NULL, '01', NULL, NULL);"
    "INSERT INTO ContactPartnerKorvane VALUES ('P1', 'ORG-N', 1, 'Hans', 'Huber-Neu', 'Korvane AG', NULL, "
    "'Vertrieb',"
    " 'DE', NULL, '90402', 'Nürnberg', 'Platz 1', NULL, '0911', NULL, NULL);"
    "CREATE TABLE ContactSites (LKZ TEXT, SiteID TEXT, City TEXT, LangISO TEXT);"
    "INSERT INTO ContactSites VALUES ('D', 'S-NUE', 'Nürnberg', 'DE'), ('D', 'S-NUE', 'Nuremberg', 'EN'),"
    " ('D', 'S-MUC', 'München', 'DE'), ('A', 'S-VIE', 'Wien', 'DE');"
    "CREATE TABLE ContactMapping (SiteID TEXT, PartnerID TEXT);"
    "INSERT INTO ContactMapping VALUES ('S-NUE', 'P1'), ('S-MUC', 'P2'), ('S-VIE', 'P3'), ('S-VIE', 'P9');";
// ORG-N has no old ID and ORG-M has one, which gives both cases for OrgIDfPWD.
const char kBaseDatabase[] =
    "CREATE TABLE Init_OrgIDMailAddress (OrgID TEXT, OrgIDOld TEXT, EDIMailAddress TEXT);"
    "INSERT INTO Init_OrgIDMailAddress VALUES ('ORG-N', NULL, 'n@edi.example'), ('ORG-M', 'OLD-M', "
    "'m@edi.example');";

class KorvaneContactsTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    vContacts = std::make_unique<TKorvaneContactPartnerController>(vBackend.get());
  }
  void TearDown() override {
    // The controller was built on a plain pointer to the backend, so it must go before the base
    // class destroys the backend.
    vContacts.reset();
    tCustomerDatabase::TearDown();
  }
  std::unique_ptr<tDBHandler> Fixture(const QString& pName, const char* pSQL) {
    // The SQL texts contain umlauts as UTF-8.
    return MakeSQLiteDB(vRoot + pName, QString::fromUtf8(pSQL));
  }
  // The ID stays empty, which makes a save treat the contact as new and give it a number.
  TKorvaneContactPartner Personal(const QString& pName) {
    TKorvaneContactPartner p;
    p.Contact = pName;
    p.Company1 = QStringLiteral("Eigen GmbH");
    p.Title = ctMister;
    p.City = QStringLiteral("Bonn");
    return p;
  }

  std::unique_ptr<TKorvaneContactPartnerController> vContacts;
};

TEST_F(KorvaneContactsTest, CatalogueLoadsContactsSitesAndCountries) {
  auto db = Fixture(QStringLiteral("ContactPartners.mdb"), kContactDatabase);
  TKorvaneContactPartnerLoaderLMR loader;
  EXPECT_FALSE(loader.Load(db.get()));  // no controller to fill
  loader.SetData(vContacts.get());
  EXPECT_FALSE(loader.Load(nullptr));
  // Names only country D. Country A is still created from its site, but its name stays empty.
  loader.SetCountryData([](const QString& pLKZ, TMultiLangText& pNames) {
    if (pLKZ != QLatin1String("D")) return false;
    pNames.SetLangText(QStringLiteral("DE"), QStringLiteral("Deutschland"));
    return true;
  });
  ASSERT_TRUE(loader.Load(db.get()));

  // Four rows give three contacts, because two of them share the ID P1.
  EXPECT_EQ(vContacts->ContactCount(), 3);
  const TKorvaneContactPartner* p1 = vContacts->GetContactByID(QStringLiteral("p1"));
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->Contact, QStringLiteral("Hans Huber-Neu"));  // the later row of that ID
  // The first P1 row had the fax 0912 and the later one has NULL, so the later row also clears
  // fields.
  EXPECT_EQ(p1->Fax, QString());
  EXPECT_EQ(p1->Title, ctMister);
  EXPECT_FALSE(p1->IsPersonal);
  EXPECT_EQ(vContacts->FindContactByOrgID(QStringLiteral("ORG-M"))->ID, QStringLiteral("P2"));
  // Org IDs are compared with their case here, whereas the contact ID p1 above found P1.
  EXPECT_EQ(vContacts->FindContactByOrgID(QStringLiteral("org-m")), nullptr);

  ASSERT_EQ(vContacts->Countries().size(), 2u);
  const TContactCountry* germany = vContacts->GetCountryByLKZ(QStringLiteral("d"));
  ASSERT_NE(germany, nullptr);
  // No English name was set, so the German one is returned.
  EXPECT_EQ(germany->GetName(QStringLiteral("EN")), QStringLiteral("Deutschland"));
  EXPECT_EQ(vContacts->GetCountryByLKZ(QStringLiteral("A"))->GetName(QStringLiteral("DE")), QString());
  // S-NUE has a German and an English row, which become one site with two names; S-MUC is the
  // second site.
  ASSERT_EQ(germany->SiteCount(), 2);
  const TContactSite* nuremberg = germany->GetSiteByID(QStringLiteral("S-NUE"));
  EXPECT_EQ(nuremberg->GetName(QStringLiteral("EN")), QStringLiteral("Nuremberg"));
  ASSERT_EQ(nuremberg->ContactCount(), 1);
  // The site refers to the controller's own contact, not to a copy.
  EXPECT_EQ(nuremberg->GetContactByIndex(0), p1);
  // A mapping to a contact the catalogue lacks is left out.
  EXPECT_EQ(vContacts->GetCountryByLKZ(QStringLiteral("A"))->GetSiteByIndex(0)->ContactCount(), 1);
}

TEST_F(KorvaneContactsTest, CatalogueWithoutItsTablesFails) {
  auto db = Fixture(QStringLiteral("Empty.mdb"), "CREATE TABLE Other (A TEXT)");
  TKorvaneContactPartnerLoaderLMR loader;
  loader.SetData(vContacts.get());
  TLogCapture quiet;
  // The database opens well, but without the contact tables the load must fail.
  EXPECT_FALSE(loader.Load(db.get()));
}

TEST_F(KorvaneContactsTest, OrgIDsFromTheBaseDatabase) {
  auto db = Fixture(QStringLiteral("Basedata.mdb"), kBaseDatabase);
  TKorvaneOrgIDLoaderLMR loader;
  EXPECT_FALSE(loader.Load(db.get()));
  loader.SetData(vContacts.get());
  ASSERT_TRUE(loader.Load(db.get()));
  // This lookup ignores case, unlike FindContactByOrgID.
  const TLMROrgID* m = vContacts->OrgIDController()->GetData(QStringLiteral("org-m"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->OrgIDfPWD(), QStringLiteral("OLD-M"));
  EXPECT_EQ(m->EDIMailAddr(), QStringLiteral("m@edi.example"));
  // With OrgIDOld NULL, the org ID itself is returned.
  EXPECT_EQ(vContacts->OrgIDController()->GetData(QStringLiteral("ORG-N"))->OrgIDfPWD(),
            QStringLiteral("ORG-N"));

  auto other = Fixture(QStringLiteral("Other.mdb"), "CREATE TABLE X (A TEXT)");
  TLogCapture quiet;
  EXPECT_FALSE(loader.Load(other.get()));
}

TEST_F(KorvaneContactsTest, PersonalContactsAreNumberedFrom100001) {
  // A copy of a maker's contact, as a new contact starts: saved, it is the user's own.
  TKorvaneContactPartner first = Personal(QStringLiteral("Erika Eigen"));
  // Cleared on purpose, so that the check below proves the save sets it.
  first.IsPersonal = false;
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(first));
  // The table was empty, so numbering starts here, and the save writes the new ID back into the
  // caller's contact.
  EXPECT_EQ(first.ID, QStringLiteral("100001"));
  EXPECT_TRUE(first.IsPersonal);
  // Leaves a gap after 100001. The next number is one above the highest, 100007 + 1 = 100008, and
  // the gap is not filled.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO SupplierContacts (ID, Contact) VALUES (100007, 'Alt')")));
  TKorvaneContactPartner next = Personal(QStringLiteral("Neu"));
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(next));
  EXPECT_EQ(next.ID, QStringLiteral("100008"));

  // Saving a numbered contact updates its row.
  first.City = QStringLiteral("Köln");
  // The contact now carries its ID, so no row is added: the count at the end is three, for 100001,
  // 100007 and 100008.
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(first));
  TKorvaneContactPartner loaded;
  ASSERT_TRUE(vContacts->LoadPersonalSupplierContact(QStringLiteral("100001"), loaded));
  EXPECT_EQ(loaded.City, QStringLiteral("Köln"));
  EXPECT_EQ(loaded.Title, ctMister);
  EXPECT_TRUE(loaded.IsPersonal);
  // An ID that is not a number is refused.
  EXPECT_FALSE(vContacts->LoadPersonalSupplierContact(QStringLiteral("abc"), loaded));
  EXPECT_EQ(QueryColumn(*vDB, QStringLiteral("SELECT COUNT(*) FROM SupplierContacts")), QStringList{"3"});
}

TEST_F(KorvaneContactsTest, InfoIsReadButSavingLeavesItAlone) {
  // The spaces around Ina are trimmed on loading.
  ASSERT_TRUE(vDB->SQLExecute(
      QStringLiteral("INSERT INTO SupplierContacts (ID, Contact, Info) VALUES (100003, ' Ina ', 'Notiz')")));
  TKorvaneContactPartner ina;
  ASSERT_TRUE(vContacts->LoadPersonalSupplierContact(QStringLiteral("100003"), ina));
  EXPECT_EQ(ina.Contact, QStringLiteral("Ina"));
  EXPECT_EQ(ina.Info, QStringLiteral("Notiz"));
  // The save below succeeds but does not write this field, so an edit to it is lost without an
  // error.
  ina.Info = QStringLiteral("changed");
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(ina));
  EXPECT_EQ(QueryColumn(*vDB, QStringLiteral("SELECT Info FROM SupplierContacts")), QStringList{"Notiz"});
}

TEST_F(KorvaneContactsTest, ReloadReplacesThePersonalContacts) {
  auto db = Fixture(QStringLiteral("ContactPartners.mdb"), kContactDatabase);
  TKorvaneContactPartnerLoaderLMR loader;
  loader.SetData(vContacts.get());
  ASSERT_TRUE(loader.Load(db.get()));
  EXPECT_TRUE(vContacts->PersonalContacts().empty());

  TKorvaneContactPartner a = Personal(QStringLiteral("A"));
  TKorvaneContactPartner b = Personal(QStringLiteral("B"));
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(a));
  ASSERT_TRUE(vContacts->SavePersonalSupplierContact(b));
  // Rebuilds the personal contacts from the table, next to the three from the catalogue: 3 + 2 =
  // 5.
  ASSERT_TRUE(vContacts->ReloadPersonalSupplierContacts());
  ASSERT_EQ(vContacts->PersonalContacts().size(), 2u);
  EXPECT_EQ(vContacts->ContactCount(), 5);
  EXPECT_TRUE(vContacts->GetContactByID(QStringLiteral("100002"))->IsPersonal);

  ASSERT_TRUE(vContacts->DeletePersonalSupplierContact(QStringLiteral("100001")));
  EXPECT_FALSE(vContacts->DeletePersonalSupplierContact(QString()));
  // After the deletion only 100002 is read back, which gives 3 + 1 = 4. The old personal entries
  // are dropped first, while catalogue contacts such as P1 stay.
  ASSERT_TRUE(vContacts->ReloadPersonalSupplierContacts());
  EXPECT_EQ(vContacts->PersonalContacts().size(), 1u);
  EXPECT_EQ(vContacts->GetContactByID(QStringLiteral("100001")), nullptr);
  EXPECT_EQ(vContacts->ContactCount(), 4);
  EXPECT_NE(vContacts->GetContactByID(QStringLiteral("P1")), nullptr);
}

TEST_F(KorvaneContactsTest, ARefusedSaveIsRolledBack) {
  // The trigger makes the INSERT itself fail, at a point where a number has already been needed
  // for the row.
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral(
      "CREATE TRIGGER refuse BEFORE INSERT ON SupplierContacts BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  TKorvaneContactPartner p = Personal(QStringLiteral("X"));
  TLogCapture quiet;
  EXPECT_FALSE(vContacts->SavePersonalSupplierContact(p));
  // The caller's contact must not keep a number that was never stored, or a later save would take
  // it for an existing row.
  EXPECT_EQ(p.ID, QString());
  EXPECT_FALSE(vDB->TransactionActive());
}

TEST(KorvaneContactsWithoutTable, PersonalContactsFail) {
  // No database is registered, so there is no SupplierContacts table to work on and each call
  // below returns false.
  tDBBackend empty;
  TKorvaneContactPartnerController contacts(&empty);
  TKorvaneContactPartner p;
  EXPECT_FALSE(contacts.SavePersonalSupplierContact(p));
  EXPECT_FALSE(contacts.ReloadPersonalSupplierContacts());
  EXPECT_FALSE(contacts.DeletePersonalSupplierContact(QStringLiteral("100001")));
  // The catalogue part works without a database.
  TKorvaneContactPartner* c = contacts.AddContact(QStringLiteral("X1"));
  // Adding a known ID, compared without case, returns the existing contact instead of a second
  // one.
  EXPECT_EQ(contacts.AddContact(QStringLiteral("x1")), c);
  contacts.AddSite(QStringLiteral("S"), QStringLiteral("D"));
  // The site keeps the country it was first added with, and OTHER is ignored.
  EXPECT_EQ(contacts.AddSite(QStringLiteral("s"), QStringLiteral("OTHER"))->LKZ(), QStringLiteral("D"));
  EXPECT_TRUE(contacts.AddMapping(QStringLiteral("X1"), QStringLiteral("S")));
  // X2 was never added, and a mapping does not create the contact it names.
  EXPECT_FALSE(contacts.AddMapping(QStringLiteral("X2"), QStringLiteral("S")));
  auto copy = contacts.CreatePersonalSupplierContact(*c);
  // The copy starts without an ID, so saving it adds a new contact.
  EXPECT_EQ(copy->ID, QString());
}

}  // namespace
