/*
 * Writes a customer number to XML, reads it into an empty object, and then reads hand-written XML
 * with an older element name or a differently cased entry name.
 */
#include "customers/CustomerNumberData.h"

#include <gtest/gtest.h>

#include "CustomerTestSupport.h"

namespace {

TEST(CustomerNumber, XmlRoundTripAndTheOlderGroupName) {
  const TCustomerNumber n(QStringLiteral("K1"), QStringLiteral("PG"), QStringLiteral("LP2"));
  pugi::xml_document doc;
  pugi::xml_node node = n.SaveToXML(doc.append_child("h"));
  EXPECT_EQ(
      SerializeXml(node),
      QStringLiteral(R"(<entry name="customerbasedata"><customernumber>K1</customernumber>)"
                     R"(<customerpricegroup>PG</customerpricegroup><pricetype>LP2</pricetype></entry>)"));
  TCustomerNumber back;
  ASSERT_TRUE(back.LoadFrom(node));
  EXPECT_EQ(back.Number(), QStringLiteral("K1"));
  EXPECT_EQ(back.PriceGroup(), QStringLiteral("PG"));
  EXPECT_EQ(back.PricingType(), QStringLiteral("LP2"));

  // Reusing the filled object lets one load show two things: customergroup replaces PG with OLD,
  // and the absent number leaves K1.
  ASSERT_TRUE(
      doc.load_string(R"(<entry name="customerbasedata"><customergroup>OLD</customergroup></entry>)"));
  ASSERT_TRUE(back.LoadFrom(doc.first_child()));
  EXPECT_EQ(back.PriceGroup(), QStringLiteral("OLD"));
  EXPECT_EQ(back.Number(), QStringLiteral("K1"));  // missing child: field kept
  // The name attribute is compared with its case, so this entry is refused.
  ASSERT_TRUE(doc.load_string(R"(<entry name="CustomerBaseData"/>)"));
  EXPECT_FALSE(back.LoadFrom(doc.first_child()));
}

}  // namespace
