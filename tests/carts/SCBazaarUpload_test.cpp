// The shop upload document of an order: a golden file of an order with
// umlauts, the delivery attributes written only when set, the address
// texts as character references, the country key as ISO code, and texts
// the XML library escapes.
//
// LUMORA_WRITE_GOLDEN=1 rewrites the golden file from the code instead of
// comparing (then read the diff before committing it).
#include <gtest/gtest.h>

#include <QDate>
#include <sstream>

#include "CartTestSupport.h"
#include "TestSupport.h"
#include "carts/SCTemplate.h"

using namespace carttest;

namespace {

// The order the three tests share: umlauts in name, project and address, a delivery date and two
// positions. Tests change the returned order before they export it, so a new value here alters the
// golden file and the expected attributes below.
std::unique_ptr<TSCOrder> UploadOrder() {
  auto lOrder = MakeSCDocument<TSCOrder>();
  lOrder->OnGetDataLangISO = [] { return QStringLiteral("DE"); };
  lOrder->OnDataExchange = [](TSCDataExchangeCommand pCommand, const QString& pParam) -> QVariant {
    // Stands in for the country table and knows one key: "004" becomes "DE", while another key
    // such as "999" comes back unchanged.
    if (pCommand == cmdLKZtoISO && pParam == QLatin1String("004")) return QStringLiteral("DE");
    return pParam;
  };
  lOrder->Name.SetValue(QStringLiteral("Bestellung Müller"));
  TSCOrderHeader* lHeader = lOrder->OrderHeader();
  lHeader->ProjectID.SetValue(QStringLiteral("Halle Süd"));
  lHeader->ReqDeliveryDate = TAtomarDateTime::Create(20240315);
  tCustomerAddress& lAddress = lHeader->DeliveryAddress;
  lAddress.Company1 = QStringLiteral("Müller & Söhne");
  lAddress.Company3 = QStringLiteral("Frau Kurz");
  lAddress.Street = QStringLiteral("Hauptstr. 1");
  lAddress.City = QStringLiteral("Nürnberg");
  lAddress.ZipCode = QStringLiteral("90402");
  lAddress.CountryCode = QStringLiteral("004");
  lAddress.PointOfDelivery = QStringLiteral("Tor 3");
  lOrder->Positions()->Append(Article(10, 2));
  lOrder->Positions()->Append(Article(*PlainRecord("7QX9 001-0AA00"), 20, 5));
  return lOrder;
}

// Fixes indentation, encoding and the absence of a declaration, since the golden file is compared
// character by character and is written through this same function.
std::string Text(const pugi::xml_document& pDoc) {
  std::ostringstream lOut;
  pDoc.save(lOut, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return lOut.str();
}

TEST(SCBazaarUpload, GoldenFileOfAnOrderWithUmlauts) {
  std::unique_ptr<pugi::xml_document> lXML = UploadOrder()->GetAsBazaarUploadXML(
      QStringLiteral("DE"), QStringLiteral("EUR"), QStringLiteral("REL-A"));
  ASSERT_TRUE(lXML);
  pugi::xml_attribute lCreated = lXML->child("cart").attribute("CREATION_DATE");
  EXPECT_STREQ(lCreated.value(),
               QDate::currentDate().toString(QStringLiteral("MM'%2F'dd'%2F'yyyy")).toUtf8().constData());
  // The golden file holds a fixed day.
  lCreated.set_value("01%2F31%2F2024");
  const QString lPath = testsupport::testDataDir() + QStringLiteral("/carts/bazaar_upload.xml");
  const std::string lText = Text(*lXML);
  // In this mode the file is written and the test ends without a comparison, so a pass says
  // nothing about the content.
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) {
    ASSERT_TRUE(testsupport::writeFile(lPath, QByteArray::fromStdString(lText)));
    return;
  }
  EXPECT_EQ(lText, testsupport::readFile(lPath).toStdString());
}

TEST(SCBazaarUpload, WritesTheDeliveryAttributesThatAreSet) {
  auto lOrder = UploadOrder();
  std::unique_ptr<pugi::xml_document> lXML = lOrder->GetAsBazaarUploadXML("DE", "EUR", "REL-A");
  pugi::xml_node lDelivery = lXML->child("cart").child("delivery");
  EXPECT_STREQ(lDelivery.attribute("DATE").value(), "03/15/2024");
  // The reference is part of the attribute's value itself: "." turns into "&#46;" and the blank
  // into "&#32;", while letters and digits stay.
  EXPECT_STREQ(lDelivery.attribute("STREET1").value(), "Hauptstr&#46;&#32;1");
  // Tests that the attribute exists, not that it has text: STREET2 is written along with a street
  // and disappears with it below.
  EXPECT_TRUE(lDelivery.attribute("STREET2"));
  EXPECT_STREQ(lDelivery.attribute("COUNTRY_CODE").value(), "DE");
  EXPECT_STREQ(lDelivery.attribute("NAME").value(), "Frau&#32;Kurz");
  EXPECT_STREQ(lXML->child("cart").attribute("ORDER_NO").value(), "Bestellung Müller");
  EXPECT_STREQ(lXML->child("cart").attribute("LANGUAGE").value(), "DE");
  EXPECT_EQ(
      std::distance(lXML->child("cart").children("item").begin(), lXML->child("cart").children("item").end()),
      2);

  // The same order with its optional values taken away; a default TAtomarDateTime stands for no
  // date.
  tCustomerAddress& lAddress = lOrder->OrderHeader()->DeliveryAddress;
  lOrder->OrderHeader()->ReqDeliveryDate = TAtomarDateTime();
  lAddress.Street.clear();
  lAddress.Company3.clear();
  lAddress.CountryCode = QStringLiteral("999");
  lXML = lOrder->GetAsBazaarUploadXML("DE", "EUR", "REL-A");
  // Fetched again because the assignment above destroyed the old document, and with it the node
  // lDelivery pointed to.
  lDelivery = lXML->child("cart").child("delivery");
  EXPECT_FALSE(lDelivery.attribute("DATE"));
  EXPECT_STREQ(lDelivery.attribute("PARTIAL_SHIPMENT_POSSIBLE").value(), "yes");
  EXPECT_FALSE(lDelivery.attribute("STREET1"));
  EXPECT_FALSE(lDelivery.attribute("STREET2"));
  EXPECT_FALSE(lDelivery.attribute("NAME"));
  // A key the table does not know is written as it is.
  EXPECT_STREQ(lDelivery.attribute("COUNTRY_CODE").value(), "999");
}

TEST(SCBazaarUpload, TheLibraryEscapesNamesWithMarkup) {
  auto lOrder = UploadOrder();
  lOrder->Name.SetValue(QStringLiteral("Auftrag \"A\" & <B>"));
  std::unique_ptr<pugi::xml_document> lXML = lOrder->GetAsBazaarUploadXML("DE", "EUR", "REL-A");
  pugi::xml_document lRead;
  // Reading the saved text back checks the meaning and not the spelling: however the quotes, "&"
  // and "<" were escaped, the name must return unchanged.
  ASSERT_TRUE(lRead.load_string(Text(*lXML).c_str()));
  EXPECT_STREQ(lRead.child("cart").attribute("ORDER_NO").value(), "Auftrag \"A\" & <B>");
  EXPECT_STREQ(lRead.child("cart").attribute("PROJECT_NO").value(), "Halle Süd");
}

}  // namespace
