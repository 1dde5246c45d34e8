/*
 * Checks how a customer address becomes display text, goes to XML and back, is copied, and is
 * filled from a database row. FullAddress supplies a record with all the parts the display texts
 * use, and the tests clear or compare from there. Each form of LoadFrom reports failure by
 * returning false, but the target does not keep its old content: the XML and copy forms clear it
 * before they look at the source, and a row lacking a needed column leaves it partly filled.
 */
#include "customers/CustomerAddressData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CustomerTestSupport.h"

namespace {

// The umlauts and the ampersand matter for the XML test, where & has to come out as &amp; and the
// umlauts unchanged.
tCustomerAddress FullAddress() {
  tCustomerAddress a(QStringLiteral("K1"), QStringLiteral("Delivery2"), catDeliveryAddress);
  a.Company1 = QStringLiteral("Müller & Söhne");
  a.Company2 = QStringLiteral("Werk 2");
  a.Company3 = QStringLiteral("Halle 3");
  a.CountryCode = QStringLiteral("DE");
  a.CountryName = QStringLiteral("Deutschland");
  a.State = QStringLiteral("BY");
  a.ZipCode = QStringLiteral("80331");
  a.City = QStringLiteral("München");
  a.Street = QStringLiteral("Hauptstr. 1");
  a.PointOfDelivery = QStringLiteral("Tor 4");
  return a;
}

TEST(CustomerAddress, DisplayTextsOfASparseAddress) {
  tCustomerAddress a;
  a.Company1 = QStringLiteral("Acme");
  a.ZipCode = QStringLiteral("12345");
  a.City = QStringLiteral("Berlin");
  // Empty parts leave no separator or blank line behind. Zip code and city are separate parts in
  // the one-line form but share a line in the other.
  EXPECT_EQ(a.CompleteTextOneLine(), QStringLiteral("Acme, 12345, Berlin"));
  EXPECT_EQ(a.CompleteText(), QStringLiteral("Acme\r\n12345 Berlin"));
  EXPECT_EQ(a.Company(), QStringLiteral("Acme"));
}

TEST(CustomerAddress, DisplayTextsOfAFullAddress) {
  tCustomerAddress a = FullAddress();
  EXPECT_EQ(a.Company(), QStringLiteral("Müller & Söhne Werk 2 Halle 3"));
  // The one-line form puts the point of delivery before the street, the multi-line form after it,
  // and it leaves out state and country.
  EXPECT_EQ(a.CompleteTextOneLine(),
            QStringLiteral("Müller & Söhne Werk 2 Halle 3, Tor 4, Hauptstr. 1, 80331, München"));
  // The country name replaces the code in the place line.
  EXPECT_EQ(a.CompleteText(), QStringLiteral("Müller & Söhne\r\nWerk 2\r\nHalle 3\r\nHauptstr. 1\r\nTor 4\r\n"
                                             "BY 80331 München\r\nDeutschland"));
  // Without a name the country code moves to the front of the place line.
  a.CountryName.clear();
  EXPECT_TRUE(a.CompleteText().endsWith(QStringLiteral("\r\nDE BY 80331 München")));
  a.Company1.clear();
  a.Company2.clear();
  a.Company3.clear();
  EXPECT_EQ(a.CompleteTextOneLine(), QStringLiteral("Tor 4, Hauptstr. 1, 80331, München"));
}

TEST(CustomerAddress, XmlRoundTripKeepsStoredFieldsOnly) {
  pugi::xml_document doc;
  const tCustomerAddress a = FullAddress();
  pugi::xml_node node = a.SaveToXML(doc.append_child("header"), QStringLiteral("deliveryaddress"));
  EXPECT_EQ(
      SerializeXml(node),
      QStringLiteral(
          R"(<deliveryaddress customernumber="K1" id="Delivery2"><company1>Müller &amp; Söhne</company1>)"
          R"(<company2>Werk 2</company2><company3>Halle 3</company3><countrycode>DE</countrycode>)"
          R"(<state>BY</state><zipcode>80331</zipcode><city>München</city><street>Hauptstr. 1</street>)"
          R"(<pointofdelivery>Tor 4</pointofdelivery></deliveryaddress>)"));
  // Starts filled, so that a type or country name surviving the load would show; neither is in the
  // XML.
  tCustomerAddress back = FullAddress();
  ASSERT_TRUE(back.LoadFrom(node, QStringLiteral("deliveryaddress")));
  EXPECT_EQ(back.AddressType, catUndefined);
  EXPECT_EQ(back.CountryName, QString());
  // CompleteText compares the address parts in one go. Customer number and ID do not appear in
  // that text and are checked on their own.
  tCustomerAddress expected = a;
  expected.AddressType = catUndefined;
  expected.CountryName.clear();
  EXPECT_EQ(back.CompleteText(), expected.CompleteText());
  EXPECT_EQ(back.CustomerNumber, QStringLiteral("K1"));
  EXPECT_EQ(back.ID, QStringLiteral("Delivery2"));

  // The element name must match in case, unlike the names of its children.
  EXPECT_FALSE(back.LoadFrom(node, QStringLiteral("DeliveryAddress")));
  EXPECT_EQ(back.City, QString());  // cleared before the name test
}

TEST(CustomerAddress, EmptyOptionalFieldsAreLeftOutAndChildNamesIgnoreCase) {
  pugi::xml_document doc;
  tCustomerAddress a;
  a.Company1 = QStringLiteral("Acme");
  // Country code, zip code, city and street are written even when empty, as are both attributes;
  // the second and third company lines, state and point of delivery are dropped.
  EXPECT_EQ(
      SerializeXml(a.SaveToXML(doc.append_child("p"), QStringLiteral("companyaddress"))),
      QStringLiteral(R"(<companyaddress customernumber="" id=""><company1>Acme</company1><countrycode/>)"
                     R"(<zipcode/><city/><street/></companyaddress>)"));
  // Loading replaces the whole document, so nodes taken from it earlier are no longer valid.
  ASSERT_TRUE(
      doc.load_string(R"(<a customernumber="K" id="company"><COMPANY1>X</COMPANY1><City>Y</City></a>)"));
  tCustomerAddress b;
  ASSERT_TRUE(b.LoadFrom(doc.first_child(), QStringLiteral("a")));
  EXPECT_EQ(b.Company1, QStringLiteral("X"));
  EXPECT_EQ(b.City, QStringLiteral("Y"));
  EXPECT_FALSE(b.LoadFrom(pugi::xml_node(), QStringLiteral("a")));
}

TEST(CustomerAddress, CopyClearsFirstAndNeedsASource) {
  tCustomerAddress target = FullAddress();
  // The cast picks the copy overload, since a bare nullptr would fit the data set pointer as well.
  EXPECT_FALSE(target.LoadFrom(static_cast<const tCustomerAddress*>(nullptr)));
  EXPECT_EQ(target.City, QString());
  const tCustomerAddress source = FullAddress();
  ASSERT_TRUE(target.LoadFrom(&source));
  EXPECT_EQ(target.CountryName, QStringLiteral("Deutschland"));
  EXPECT_EQ(target.AddressType, catDeliveryAddress);
}

TEST(CustomerAddress, RowsOfAnOlderDatabaseWithoutCompany3AndState) {
  QTemporaryDir dir;
  // Table A stores the type as text: '1' becomes the company type, and 'x', which is no number,
  // becomes undefined. Table B ends after Company1, so its load has to fail.
  auto old = MakeSQLiteDB(
      dir.path() + QStringLiteral("/old.mdb"),
      QStringLiteral(
          "CREATE TABLE A (CustomerNumber TEXT, ID TEXT, AddressType TEXT, Company1 TEXT, Company2 TEXT,"
          " CountryCode TEXT, ZipCode TEXT, City TEXT, Street TEXT, PointOfDelivery TEXT);"
          "INSERT INTO A VALUES ('K1', 'company', '1', 'Acme', NULL, 'AT', '1010', 'Wien', 'Ring 1', NULL);"
          "INSERT INTO A VALUES ('K1', 'Delivery1', 'x', 'Acme', NULL, 'AT', '1010', 'Wien', 'Ring 1', NULL);"
          "CREATE TABLE B (CustomerNumber TEXT, ID TEXT, AddressType INTEGER, Company1 TEXT);"
          "INSERT INTO B VALUES ('K1', 'company', 1, 'Acme')"));
  tDBHandler& db = *old;
  // The order is fixed because the checks expect the row with '1' first and the one with 'x' after
  // Next.
  auto ds = db.GetDataset(QStringLiteral("SELECT * FROM A ORDER BY rowid"), dsSQL);
  ASSERT_TRUE(ds);
  tCustomerAddress a;
  ASSERT_TRUE(a.LoadFrom(ds.get()));
  EXPECT_EQ(a.AddressType, catCompanyAddress);
  EXPECT_EQ(a.City, QStringLiteral("Wien"));
  EXPECT_EQ(a.Company3, QString());
  EXPECT_EQ(a.State, QString());
  ds->Next();
  ASSERT_TRUE(a.LoadFrom(ds.get()));
  EXPECT_EQ(a.AddressType, catUndefined);
  ds->Next();
  EXPECT_FALSE(a.LoadFrom(ds.get()));  // behind the last row

  auto missing = db.GetDataset(QStringLiteral("B"), dsTable);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(a.LoadFrom(missing.get()));
  EXPECT_EQ(a.Company1, QStringLiteral("Acme"));  // fields read before the gap stay
}

}  // namespace
