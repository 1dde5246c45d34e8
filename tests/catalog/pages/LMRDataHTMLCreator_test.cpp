/*
 * Checks the HTML that the page creators build: rewritten fragments, file links, temporary file
 * names and whole node pages. The fixture gives its data controller a cache folder and data paths
 * and then passes it to the creator with the stylesheet folder, so a picture name in a fragment is
 * looked up through the controller and comes back as a file link. The fragment and link tests call
 * single steps of the creator with literal input. The last two tests build complete pages from the
 * fixture's node data and look for passages in them, since only the parts under test are compared.
 */
#include "catalog/pages/LMRDataHTMLCreator.h"

#include <gtest/gtest.h>

#include "ProductPageFixture.h"
#include "catalog/pages/LMRDataHTMLCreatorRelative.h"
#include "foundation/nodedata/LMRNodeData.h"

namespace {

// The creators over a data controller whose cache is a folder of the test.
class HTMLCreatorTest : public tProductPageTest {
 protected:
  // The base fixture runs first because root and release, used for every path here, come from it.
  // A failed assertion in SetUp keeps the test body from running, so no test works with a
  // half-prepared creator.
  void SetUp() override {
    tProductPageTest::SetUp();
    cache = root + "cache/";
    css = release + "Settings/Stylesheets/CSS/";
    ASSERT_TRUE(files.Init(cache, 100000000, true));
    ASSERT_TRUE(files.AddZIPDataPath(release + "LMData/", 1));
    ASSERT_TRUE(files.AddFileDataPath(release + "Settings/Default/", 3));
    ASSERT_TRUE(creator.Init(css, &files));
  }

  // Declared before the creator, which gets a pointer to it, so it is destroyed after the creator.
  tLMRDataController files;
  TLMRDataHTMLCreator creator;
  QString cache;
  QString css;
};

TEST_F(HTMLCreatorTest, FragmentsGetTheirPicturesAndLinksRewritten) {
  const QString pic = "file://" + cache + "pic.gif";
  const QString noPic = "file://" + cache + "Default/no_pic.jpg";
  struct tCase {
    QString vIn;
    QString vOut;
  } cases[] = {
      {"<p><IMG SRC=\"images/pic.gif\"></p>", "<p><IMG SRC=\"" + pic + "\" alt=\"" + pic + "\"></p>"},
      {"<IMG SRC=\"pic.gif\">", "<IMG SRC=\"" + pic + "\" alt=\"" + pic + "\">"},
      {"a<IMG SRC=\"bilder/weg.gif\">b", "a<IMG SRC=\"" + noPic + "\" alt=\"" + noPic + "\">b"},
      {"a<IMG SRC=\"\">b", "ab"},
      {"<A HREF=\"docs/info.htm\">Info</A>", "<A HREF=\"HTTP://docs/info.htm\">Info</A>"},
      {"<A HREF=\"https://x.example/?a=1&amp;b\">", "<A HREF=\"https://x.example/?a=1&amp;b\">"},
      {"<A HREF=\"mailto:a@b\">", "<A HREF=\"HTTP://mailto:a@b\">"},
      // Only the exact upper-case forms with a double quote are tags to rewrite.
      {"<img src=\"pic.gif\"><a href=\"x\"><IMG SRC='pic.gif'>", "<img src=\"pic.gif\"><a href=\"x\"><IMG SRC='pic.gif'>"},
      {"<IMG SRC=\"pic.gif\" alt=\"x\">", "<IMG SRC=\"" + noPic + "\" alt=\"" + noPic + "\">"},
      {"text <IMG SRC=\"pic.gif", "text <IMG SRC=\"pic.gif"},
      {"ohne Tags", "ohne Tags"},
  };
  // The folder in a picture's SRC does not count: images/pic.gif and pic.gif lead to the same file
  // in the cache. A name that is not found gets the default picture, while an empty name removes
  // the whole tag, so a and b move together.
  for (const tCase& c : cases) EXPECT_EQ(creator.RewriteHTMLFragment(c.vIn), c.vOut) << c.vIn.toStdString();

  // Without the default picture a missing one is dropped.
  tLMRDataController defaultsOnly;
  // A cache folder of its own keeps pictures that the first controller may have put in its cache
  // from being found here.
  ASSERT_TRUE(defaultsOnly.Init(root + "cache2/", 100000000, true));
  ASSERT_TRUE(defaultsOnly.AddFileDataPath(release + "Settings/Default/", 3));
  TLMRDataHTMLCreator other;
  ASSERT_TRUE(other.Init(css, &defaultsOnly));
  EXPECT_EQ(other.RewriteHTMLFragment("a<IMG SRC=\"bilder/weg.gif\">b"), "ab");
}

TEST_F(HTMLCreatorTest, FileLinksAndPageFileNames) {
  // Backslashes turn into slashes, the blank stays as it is, and the prefix is put in front
  // unchanged. A path that begins with a slash therefore shows three of them.
  EXPECT_EQ(creator.GetFileLink("C:\\Daten\\a b.pdf"), "file://C:/Daten/a b.pdf");
  EXPECT_EQ(creator.GetFileLink("/data/x.pdf"), "file:///data/x.pdf");

  TLMRDataHTMLCreatorRelative relative;
  // The folder is made first, because the plain creator's Init fails for a stylesheet folder that
  // does not exist, as the end of this test checks.
  ASSERT_TRUE(QDir().mkpath(cache + "Stylesheets/CSS"));
  ASSERT_TRUE(relative.Init(cache + "Stylesheets/CSS", &files));
  // A file below the cache loses the cache path and the file prefix, also with mixed slashes as in
  // the next check. A file elsewhere keeps its absolute link.
  EXPECT_EQ(relative.GetFileLink(cache + "Stylesheets/CSS/MainStyleSheets.css"), "Stylesheets/CSS/MainStyleSheets.css");
  EXPECT_EQ(relative.GetFileLink(cache + "Stylesheets\\CSS\\images\\goup.gif"), "Stylesheets/CSS/images/goup.gif");
  EXPECT_EQ(relative.GetFileLink(release + "Settings/Default/Montage.pdf"),
            "file://" + release + "Settings/Default/Montage.pdf");
  // This controller was not initialised and so has no cache folder to cut off, which leaves the
  // link absolute.
  TLMRDataHTMLCreatorRelative withoutCache;
  tLMRDataController noCache;
  withoutCache.Init(css, &noCache);
  EXPECT_EQ(withoutCache.GetFileLink("/data/x.pdf"), "file:///data/x.pdf");

  // In the file name the 1 of the key appears as 01 and the 1.0 as 001000. The language keeps the
  // case it was given in, and the flag adds _IMG before the ending.
  const tLMRNodeDataItem node(TLMRTreeKey::Create(1, 1.0f, "4711"));
  EXPECT_EQ(creator.GetTemporaryNodeFilename("de", node, true), "KEY_01_001000_4711_de_IMG.HTM");
  EXPECT_EQ(creator.GetTemporaryNodeFilename("EN", node, false), "KEY_01_001000_4711_EN.HTM");

  TLMRDataHTMLCreator unset;
  // Each call has one bad argument and one good one, so either fault alone has to make Init fail.
  EXPECT_FALSE(unset.Init(root + "nowhere", &files));
  EXPECT_FALSE(unset.Init(css, nullptr));
}

TEST_F(HTMLCreatorTest, PagesOfTheLanguageWithEncodedTexts) {
  const tLMRNodeDataItemPtr data = NodeData("N1");
  ASSERT_TRUE(data);
  const QString page = creator.CreateLMRDataHTMLString("DE", *data, Node("N1"), QString());

  EXPECT_TRUE(page.startsWith("<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head  id=\"ctl00_MasterPageHead\">"));
  EXPECT_TRUE(page.contains("@import \"file://" + css + "MainStyleSheets.css\";</style>"));
  EXPECT_TRUE(page.endsWith("</body>\r\n</html>"));
  EXPECT_FALSE(page.contains("<IMG SRC=\"file://" + cache + "N_N1.jpg")) << "no picture asked for";

  // Page names and link texts are encoded; fragments are decoded by their
  // declared character set, else as Windows-1252.
  EXPECT_TRUE(page.contains("<span>Produkt&#60;info&#62;&#32;f&#252;r&#32;Sie</span>"));
  // Fragment text keeps its umlauts as characters, unlike the page names and link texts, where ü
  // becomes &#252; and a blank &#32;.
  EXPECT_TRUE(page.contains("<h2>Schütze für Größe 1</h2>"));
  EXPECT_TRUE(page.contains("<div class=\"vemt_topicArea\">\r\n<h2>")) << "the text after <BODY>";
  EXPECT_TRUE(page.contains("</p>\r\n\r\nMaße: 45 mm\r\n</div>")) << "a text without <BODY> from its start";
  EXPECT_FALSE(page.contains("danach"));
  EXPECT_TRUE(page.contains(">Anleitung&#32;&#60;Sch&#252;tz&#62;&#32;&#38;&#32;Zubeh&#246;r</a>"));
  EXPECT_TRUE(page.contains("<a href=\"file://" + release + "Settings/Default/Montage.pdf\" target=\"_blank\">"
                            "Sch&#252;tze&#32;&#38;&#32;Co</a>"))
      << "a link without description shows the node's text";
  EXPECT_FALSE(page.contains("fehlt.pdf"));
  // Order data show in a grid; a plain page shows even without data.
  EXPECT_FALSE(page.contains("<a name=\"ORDER\">"));
  EXPECT_TRUE(page.contains("<a name=\"DOCS\"></a>"));
  // The passage runs on to the closing body tag, so it also fixes that no further section follows
  // and that the section's up link leads to its own anchor.
  EXPECT_TRUE(page.contains("<a name=\"NOTE\"></a>\r\n<div class=\"vemt_topicHeader\">\r\n<span>Hinweise</span>\r\n"
                            "</div>\r\n<div class=\"vemt_topicArea\"></div><div class=\"goUpDiv\">\r\n"
                            "<a href=\"#NOTE\"><img src=\"file://" + css + "images/goup.gif\"  alt=\"Up\" />\r\n"
                            "</div>\r\n</body>"));

  // English: markers in lower case give an empty fragment; documents only
  // in German leave their page out.
  const QString english = creator.CreateLMRDataHTMLString("EN", *data, Node("N1"), release + "missing.jpg");
  EXPECT_TRUE(english.contains("<span>Product&#32;info</span>\r\n</div>\r\n<div class=\"vemt_topicArea\">\r\n</div>"));
  EXPECT_FALSE(english.contains("DOCS"));
  EXPECT_FALSE(english.contains("<IMG SRC=")) << "a node picture that does not exist is left out";
}

TEST_F(HTMLCreatorTest, TheNodePictureIsShownWhenItExists) {
  const tLMRNodeDataItemPtr data = NodeData("N3");
  ASSERT_TRUE(data);
  const QString picture = files.GetFilepath("N_N1.jpg");
  // An empty path would leave the picture out, as the test before shows, so the lookup is checked
  // before the page is built.
  ASSERT_FALSE(picture.isEmpty());
  const QString page = creator.CreateLMRDataHTMLString("DE", *data, Node("N3"), picture);
  // The alt text is the link without its file: part, hence the two slashes before the path.
  EXPECT_TRUE(page.contains("class=\"page-type-content\">\r\n<IMG SRC=\"file://" + picture + "\" alt=\"//" + picture +
                            "\" ></body>"));
}

}  // namespace
