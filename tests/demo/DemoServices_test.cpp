#include "demo/DemoServices.h"

#include <gtest/gtest.h>

#include <QSet>
#include <pugixml.hpp>

#include "DemoTestSupport.h"

namespace {

// The file the local metal price service of the tests answers with: a day
// price notation file of the six metals the file can carry.
TEST(DemoServices, NotationFileOfSixMetals) {
  const QString tFile = demotest::installation().root + "/Services/" + kDemoNotationsFile;
  const QByteArray tBytes = testsupport::readFile(tFile);
  EXPECT_EQ(tBytes, DemoNotationsDocument());
  pugi::xml_document tDoc;
  ASSERT_TRUE(tDoc.load_buffer(tBytes.constData(), size_t(tBytes.size())));
  const pugi::xml_node tRoot = tDoc.document_element();
  EXPECT_STREQ(tRoot.name(), "tagesnotierung");
  QSet<QString> tMetals;
  for (const pugi::xml_node& tNode : tRoot.children()) {
    EXPECT_STREQ(tNode.name(), "notierung");
    tMetals << QString::fromUtf8(tNode.attribute("METAL_CODE").value());
    // Decimal comma and the price quantity in kilograms.
    const QString tUnit = QString::fromUtf8(tNode.attribute("UNIT").value());
    EXPECT_TRUE(tUnit.contains(',') && (tUnit.endsWith("/1") || tUnit.endsWith("/100")))
        << tUnit.toStdString();
  }
  EXPECT_EQ(tMetals, QSet<QString>({"CU", "AG", "AL", "PB", "DY", "ND"}));
}

}  // namespace
