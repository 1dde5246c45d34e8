/*
 * Checks loading and saving of pugixml documents through real files in a temporary folder that is
 * removed after each test. Loading has to turn several encodings into the same UTF-8 text and to
 * tell a missing file from one that can't be parsed. Saving has to give an exact byte layout, and
 * a save that fails must leave what is on disk alone.
 */
#include "foundation/text/XmlFile.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

TEST(XmlFile, LoadsEveryEncodingTheFilesCome) {
  QTemporaryDir dir;
  const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>Größe €</a>");
  QByteArray utf16("\xFF\xFE", 2);
  // The encoder writes no byte order mark by default, so the mark is put in front by hand.
  utf16 += QStringEncoder(QStringConverter::Utf16LE).encode(utf16Text);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // All rows must give the same text. In the latin1 row byte 0x80 is a control character by the
  // declared ISO-8859-1, yet the euro sign is expected, so that declaration has to be read as
  // Windows-1252. Without a declaration UTF-8 applies.
  const Case cases[] = {
      {"utf8",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC</a>"},
      {"nodecl",
       "<a>Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC</a>"},
      {"cp1252",
       "<?xml version='1.0' encoding='Windows-1252'?><a>Gr\xF6\xDF"
       "e \x80</a>"},
      {"latin1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>Gr\xF6\xDF"
       "e \x80</a>"},
      {"utf16", utf16},
  };
  for (const Case& c : cases) {
    const QString file = dir.filePath(QString::fromUtf8(c.name));
    ASSERT_TRUE(writeFile(file, c.bytes));
    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlDocument(doc, file), TXmlLoadResult::Ok) << c.name;
    EXPECT_EQ(QString::fromUtf8(doc.child("a").text().get()), QStringLiteral("Größe €")) << c.name;
  }
}

TEST(XmlFile, ReportsMissingAndBrokenFiles) {
  QTemporaryDir dir;
  pugi::xml_document doc;
  EXPECT_EQ(LoadXmlDocument(doc, dir.filePath("none.xml")), TXmlLoadResult::Missing);
  ASSERT_TRUE(writeFile(dir.filePath("bad.xml"), "<a><b></a>"));
  QString error;
  EXPECT_EQ(LoadXmlDocument(doc, dir.filePath("bad.xml"), &error), TXmlLoadResult::ParseError);
  EXPECT_FALSE(error.isEmpty());
  // pugixml can keep the nodes it read before an error, so the loader has to clear the document
  // for this to hold.
  EXPECT_FALSE(doc.document_element());
  ASSERT_TRUE(writeFile(dir.filePath("empty.xml"), ""));
  EXPECT_EQ(LoadXmlDocument(doc, dir.filePath("empty.xml")), TXmlLoadResult::ParseError);
}

TEST(XmlFile, SavesIndentedUtf8AndKeepsComments) {
  QTemporaryDir dir;
  const QString source = dir.filePath("in.xml");
  ASSERT_TRUE(writeFile(source, "<!-- Kommentar --><a><b>\xC3\xA4</b></a>"));
  pugi::xml_document doc;
  ASSERT_EQ(LoadXmlDocument(doc, source), TXmlLoadResult::Ok);
  // The folder sub does not exist yet; saving has to create it.
  const QString target = dir.filePath("sub/out.xml");
  ASSERT_TRUE(SaveXmlDocument(doc, target));
  // The source has no declaration, so saving adds it. The comment survives only if loading asks
  // for comments, which pugixml drops by default.
  EXPECT_EQ(
      readFile(target),
      QByteArray(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Kommentar -->\n<a>\n  <b>\xC3\xA4</b>\n</a>\n"));
}

TEST(XmlFile, FailedSaveLeavesTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(writeFile(dir.filePath("blocker"), "x"));
  pugi::xml_document doc;
  doc.append_child("a");
  // blocker is a file, so no folder of that name can be made and the save fails whatever rights
  // the user has.
  EXPECT_FALSE(SaveXmlDocument(doc, dir.filePath("blocker/out.xml")));
  EXPECT_EQ(readFile(dir.filePath("blocker")), QByteArray("x"));
}

}  // namespace
