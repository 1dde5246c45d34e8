/*
 * Checks how a customer contact becomes display text and how it is filled from XML and from
 * database rows. The display test changes one contact step by step, the XML test writes one
 * contact and reads the node into another, and the row test reads from a scratch SQLite table. A
 * load that cannot be done is reported by a false return.
 */
#include "customers/CustomerContactData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CustomerTestSupport.h"

namespace {

TEST(CustomerContact, DisplayTexts) {
  TCustomerContact c;
  c.Firstname = QStringLiteral("Anna");
  c.Lastname = QStringLiteral("Schmidt");
  // The spaces around Einkauf must be gone in both texts below.
  c.Division = QStringLiteral(" Einkauf ");
  c.eMail = QStringLiteral("anna@example.com");
  EXPECT_EQ(c.Name(), QStringLiteral("Anna Schmidt"));
  // Phone was never set, and it leaves no empty line between the parts.
  EXPECT_EQ(c.CompleteText(), QStringLiteral("Anna Schmidt\r\nEinkauf\r\nanna@example.com"));
  EXPECT_EQ(c.CompleteTextOneLine(), QStringLiteral("Anna Schmidt, Einkauf"));
  // With no first name and a division of blanks only, neither a leading space nor a trailing comma
  // may remain.
  c.Firstname.clear();
  c.Division = QStringLiteral("  ");
  EXPECT_EQ(c.CompleteTextOneLine(), QStringLiteral("Schmidt"));
}

TEST(CustomerContact, XmlWritesOnlyFilledChildrenAndReadingKeepsMissingOnes) {
  TCustomerContact c;
  c.CustomerNumber = QStringLiteral("K1");
  c.ID = QStringLiteral("Contact1");
  c.Lastname = QStringLiteral("Schmidt");
  c.eMail = QStringLiteral("s@example.com");
  pugi::xml_document doc;
  pugi::xml_node node = c.SaveToXML(doc.append_child("h"), QStringLiteral("customercontact"));
  EXPECT_EQ(SerializeXml(node),
            QStringLiteral(R"(<customercontact customernumber="K1" id="Contact1">)"
                           R"(<lastname>Schmidt</lastname><email>s@example.com</email></customercontact>)"));
  TCustomerContact back;
  // The XML has no phone, so this value must survive the load.
  back.Phone = QStringLiteral("0815");
  ASSERT_TRUE(back.LoadFrom(node, QStringLiteral("customercontact")));
  EXPECT_EQ(back.Phone, QStringLiteral("0815"));
  EXPECT_EQ(back.Lastname, QStringLiteral("Schmidt"));
  EXPECT_EQ(back.ID, QStringLiteral("Contact1"));
  EXPECT_FALSE(back.LoadFrom(node, QStringLiteral("CustomerContact")));
  // The cast picks the overload, since a bare nullptr would fit several pointer types.
  EXPECT_FALSE(back.LoadFrom(static_cast<const TCustomerContact*>(nullptr)));
}

TEST(CustomerContact, RowReadsNameColumnsAndNeedsAllOfThem) {
  QTemporaryDir dir;
  auto handle = MakeSQLiteDB(
      dir.path() + QStringLiteral("/c.mdb"),
      QStringLiteral("CREATE TABLE C (CustomerNumber TEXT, ID TEXT, Name1 TEXT, Name2 TEXT, Division TEXT, "
                     "Phone TEXT, eMail TEXT);"
                     "INSERT INTO C VALUES ('K1', 'Contact1', 'Anna', 'Schmidt', NULL, '1', 'a@x');"
                     "CREATE TABLE D (CustomerNumber TEXT, ID TEXT, Name1 TEXT, Name2 TEXT)"));
  tDBHandler& db = *handle;
  auto ds = db.GetDataset(QStringLiteral("C"), dsTable);
  TCustomerContact c;
  // Division is NULL in this row, which does not make the load fail.
  ASSERT_TRUE(c.LoadFrom(ds.get()));
  EXPECT_EQ(c.Firstname, QStringLiteral("Anna"));
  EXPECT_EQ(c.Lastname, QStringLiteral("Schmidt"));
  EXPECT_EQ(c.eMail, QStringLiteral("a@x"));
  auto short_ = db.GetDataset(QStringLiteral("D"), dsTable);
  EXPECT_FALSE(c.LoadFrom(short_.get()));  // empty table: no row
  EXPECT_FALSE(c.LoadFrom(static_cast<const tDBDataset*>(nullptr)));
}

}  // namespace
