// The .docx filler over small templates: header fields in body and text
// box, blocks of paragraphs and table rows once per position, numbering,
// IF fields, fields split over runs and nested, values that need escaping,
// fresh ids in copies, templates that must be refused and whole saves.
#include "exchange/word/WordMailMerger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DocxFixture.h"
#include "TestSupport.h"
#include "exchange/word/HtmlToDocx.h"
#include "foundation/values/ValueConversion.h"

using namespace docxtest;

namespace {

// Runs one template through the merger with predictable values and keeps both the package and its
// parsed document. The hooks capture this, so an object must stay where it was built; the tests
// use it as a local variable.
struct Merge {
  TWordMailMerger Merger;
  int Positions = 0;
  QStringList Asked;
  pugi::xml_document Result;
  QByteArray Package;

  Merge() {
    Merger.OnGetNumPositions = [this](TWordMailMerger*) { return Positions; };
    Merger.OnGetValueForPosition = [this](TWordMailMerger*, int i, const QString& pName) {
      // Logs each request as "index:name" with the index counted from 0, so a test can show that
      // no position was asked for.
      Asked << QStringLiteral("%1:%2").arg(i).arg(pName);
      // Gives 4, 8, 12 for the first three positions, so a test for "> 5" fails on the first and
      // holds from the second on.
      if (pName == "QTY") return QString::number((i + 1) * 4);
      return QStringLiteral("%1-%2").arg(pName).arg(i + 1);
    };
    Merger.OnGetHeaderValue = [](TWordMailMerger*, const QString& pName) {
      // Contains characters that XML reserves, so a value written without escaping would break or
      // change the document.
      if (pName == "Customer") return QStringLiteral("Müller <&> Söhne");
      if (pName == "Lines") return QStringLiteral("eins\r\nzwei\x01\tdrei");
      return QStringLiteral("[%1]").arg(pName);
    };
  }
  // Fills the template and parses the written document part.
  bool Run(const QString& pBody) {
    // Opening, filling and saving have to come in this order; the first failure ends the run with
    // false.
    if (!Merger.OpenTemplateData(Docx(pBody)) || !Merger.FillValues()) return false;
    if (!Merger.SaveDocumentTo(Package)) return false;
    const QByteArray lDocument = ReadPart(Package, "word/document.xml");
    // By default pugixml drops text that is only white space. The extra flag keeps it where it is
    // an element's sole content, so a run holding one blank survives. load_buffer works on its own
    // copy, so lDocument may go away afterwards.
    return bool(Result.load_buffer(lDocument.constData(), size_t(lDocument.size()),
                                   pugi::parse_default | pugi::parse_ws_pcdata_single));
  }
  // The returned node belongs to Result, so it is usable only after Run and while this object
  // lives.
  pugi::xml_node Body() { return Result.document_element().child("w:body"); }
  QStringList RowTexts() {
    QStringList lRows;
    // Reads the first table directly in the body; without one the list is empty.
    for (pugi::xml_node r : Body().child("w:tbl").children("w:tr")) {
      QStringList lCells;
      for (pugi::xml_node c : r.children("w:tc")) lCells << Text(c);
      lRows << lCells.join('|');
    }
    return lRows;
  }
};

// A field inside a text box, deeply nested in a drawing. The doubled blanks in its code must not
// matter, and the drawing's id 5 is what copies of a block would duplicate.
const QString kTextBox =
    "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:docPr id=\"5\" "
    "name=\"Box\"/>"
    "<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" +
    P(R("Kunde: ") + Field(" MERGEFIELD  Customer ")) +
    "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
    "</mc:AlternateContent></w:r>";

// Two fixed rows and then the block row, with the bookmark running from its first to its last
// cell. The last cell nests QTY in an IF: 4 > 5 is false and gives "wenig", 8 > 5 gives "viel".
// The old results "0" and "?" must disappear.
QString BomTable() {
  return "<w:tbl>" + Grid() + Row(Cell(R("Nr")) + Cell(R("Artikel")) + Cell(R("Menge"))) +
         Row(Cell(R("-")) + Cell(R("-")) + Cell(R("-"))) +
         Row(Cell(BookmarkStart("BOM", 1) + Field("MERGESEQ")) + Cell(Simple("MERGEFIELD PARTNO")) +
             Cell(Begin() + Instr("IF ") + Field("MERGEFIELD QTY", "0") + Instr(" > 5 \"viel\" \"wenig\"") +
                  Sep() + R("?") + End() + BookmarkEnd(1))) +
         "</w:tbl>";
}

}  // namespace

TEST(WordMailMerger, WithoutBookmarksOnlyHeaderFieldsInBodyAndTextBox) {
  Merge m;
  // Three positions are available, yet without a block none may be asked for.
  m.Positions = 3;
  ASSERT_TRUE(m.Run(P(R("An ") + Simple("MERGEFIELD Customer")) + P(kTextBox) + P(Field("MERGEFIELD Lines")) +
                    P(Field("PAGE", "1"))));
  EXPECT_FALSE(m.Merger.TemplateContainsBOM());
  EXPECT_FALSE(m.Merger.TemplateContainsTechData());
  EXPECT_TRUE(m.Asked.isEmpty());
  const QStringList lTexts = Paragraphs(m.Body());
  ASSERT_EQ(lTexts.size(), 4);
  EXPECT_EQ(lTexts[0], "An Müller <&> Söhne");
  EXPECT_EQ(lTexts[1], "Kunde: Müller <&> Söhne");
  EXPECT_EQ(lTexts[2], "eins\nzwei\tdrei");  // the control character dropped
  EXPECT_EQ(lTexts[3], "1");                 // other fields stay
  // The PAGE field must still be a real field with its markers, not just its last result as text.
  EXPECT_TRUE(m.Body().find_node([](pugi::xml_node n) { return qstrcmp(n.name(), "w:fldChar") == 0; }));
}

// The block row appears once per position and vanishes for none, while the two rows before it stay
// as they are. Numbering counts from 1.
TEST(WordMailMerger, BomAroundTheLastOfThreeRows) {
  const struct {
    int Positions;
    QStringList Rows;
  } kCases[] = {
      {3, {"Nr|Artikel|Menge", "-|-|-", "1|PARTNO-1|wenig", "2|PARTNO-2|viel", "3|PARTNO-3|viel"}},
      {1, {"Nr|Artikel|Menge", "-|-|-", "1|PARTNO-1|wenig"}},
      {0, {"Nr|Artikel|Menge", "-|-|-"}},
  };
  for (const auto& c : kCases) {
    Merge m;
    m.Positions = c.Positions;
    ASSERT_TRUE(m.Run(P(R("Kopf")) + BomTable() + P(R("Ende")))) << c.Positions;
    EXPECT_TRUE(m.Merger.TemplateContainsBOM());
    EXPECT_EQ(m.RowTexts(), c.Rows) << c.Positions;
    // Paragraphs outside the table must appear once each, whatever the number of positions.
    EXPECT_EQ(Paragraphs(m.Body()), QStringList({"Kopf", "Ende"}));
    // Filled fields are plain text; no bookmark of the block is left.
    EXPECT_FALSE(m.Body().find_node([](pugi::xml_node n) {
      return qstrcmp(n.name(), "w:fldChar") == 0 || qstrcmp(n.name(), "w:instrText") == 0 ||
             qstrcmp(n.name(), "w:bookmarkStart") == 0;
    }));
  }
}

TEST(WordMailMerger, ParagraphBlockOncePerPosition) {
  // The BOM block spans two paragraphs and TechData one. A block is repeated as a whole, so the
  // two BOM paragraphs alternate per position (PARTNO-1, 4, PARTNO-2, 8) before the first TechData
  // copy follows. With no positions both blocks disappear.
  const QString lBody = P(R("Kopf")) +
                        P(BookmarkStart("BOM", 3) + R("Artikel ") + Field("MERGEFIELD PARTNO")) +
                        P(R("Menge ") + Field("MERGEFIELD QTY") + BookmarkEnd(3)) +
                        P(BookmarkStart("TechData", 4) + Field("MERGEREC") + R(". ") +
                          Field("MERGEFIELD TECHNICAL_SPECS_AVAIL") + BookmarkEnd(4)) +
                        P(R("Ende ") + Field("MERGEFIELD Customer"));
  const struct {
    int Positions;
    QStringList Paragraphs;
  } kCases[] = {
      {2,
       {"Kopf", "Artikel PARTNO-1", "Menge 4", "Artikel PARTNO-2", "Menge 8", "1. TECHNICAL_SPECS_AVAIL-1",
        "2. TECHNICAL_SPECS_AVAIL-2", "Ende Müller <&> Söhne"}},
      {0, {"Kopf", "Ende Müller <&> Söhne"}},
  };
  for (const auto& c : kCases) {
    Merge m;
    m.Positions = c.Positions;
    ASSERT_TRUE(m.Run(lBody));
    EXPECT_TRUE(m.Merger.TemplateContainsTechData());
    EXPECT_EQ(Paragraphs(m.Body()), c.Paragraphs) << c.Positions;
  }
}

// The bookmark ends in the next paragraph but before its text, so that paragraph is not part of
// the block and "danach" appears once instead of twice.
TEST(WordMailMerger, BookmarkEndingAtTheNextParagraphsStartLeavesItOut) {
  Merge m;
  m.Positions = 2;
  ASSERT_TRUE(
      m.Run(P(BookmarkStart("BOM", 1) + Field("MERGEFIELD PARTNO")) + P(BookmarkEnd(1) + R("danach"))));
  EXPECT_EQ(Paragraphs(m.Body()), QStringList({"PARTNO-1", "PARTNO-2", "danach"}));
}

TEST(WordMailMerger, SplitAndNestedFieldsKeepTheResultFormatting) {
  Merge m;
  const QString lBold = "<w:r><w:rPr><w:b/></w:rPr><w:t>«Customer»</w:t></w:r>";
  // The field name is spread over three runs and followed by a format switch. The instructions
  // have to be joined before they can be read as MERGEFIELD Customer.
  ASSERT_TRUE(m.Run(P(Begin() + Instr(" MERGE") + Instr("FIELD Cus") + Instr("tomer \\* MERGEFORMAT ") +
                      Sep() + lBold + End()) +
                    P(Begin() + Instr("IF ") + Field("MERGEFIELD Customer") +
                      Instr(" = \"Müller &lt;&amp;&gt; Söhne\" ") + Instr("\"gleich\" \"anders\"") + Sep() +
                      R("x") + End())));
  const QStringList lTexts = Paragraphs(m.Body());
  ASSERT_EQ(lTexts.size(), 2);
  EXPECT_EQ(lTexts[0], "Müller <&> Söhne");
  // Outside blocks an IF stays a field; its nested field got its value.
  EXPECT_EQ(lTexts[1], "x");
  // The first run of the paragraph is now the value itself, and it carries the bold of the old
  // result run.
  const pugi::xml_node lRun = m.Body().child("w:p").child("w:r");
  EXPECT_TRUE(lRun.child("w:rPr").child("w:b"));
  QString lCode;
  // A run without an instruction adds an empty string, since pugixml answers queries on a missing
  // child with empty text.
  for (pugi::xml_node n : m.Body().child("w:p").next_sibling("w:p").children("w:r"))
    lCode += QString::fromUtf8(n.child("w:instrText").child_value());
  EXPECT_EQ(lCode, "IF Müller <&> Söhne = \"Müller <&> Söhne\" \"gleich\" \"anders\"");
}

// Numbers compare by value, also when quoted: 10 > 9 holds, although as text "10" sorts before
// "9". Other operands compare as text. A missing else branch and an unknown operator both give an
// empty result, and neither makes the merge fail.
TEST(WordMailMerger, IfComparesNumbersOrTexts) {
  // With German settings "2,5" is read as a number, which the case 2,5 = 2.5 relies on.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  const struct {
    const char* Code;
    const char* Result;
  } kCases[] = {
      {"IF 10 > 9 \"ja\" \"nein\"", "ja"},
      {"IF \"10\" > \"9\" \"ja\" \"nein\"", "ja"},
      {"IF abc > abd \"ja\" \"nein\"", "nein"},
      {"IF 2,5 = 2.5 \"ja\" \"nein\"", "ja"},
      {"IF a=a \"ja\" \"nein\"", "ja"},
      {"IF x &lt;&gt; x \"ja\" \"nein\"", "nein"},
      {"IF 1 &lt;= 1 \"ja\"", "ja"},
      {"IF 1 >= 2 \"ja\"", ""},
      {"IF 1 ~ 2 \"ja\" \"nein\"", ""},
  };
  for (const auto& c : kCases) {
    Merge m;
    m.Positions = 1;
    // The IF stands in a block with one position because outside a block it would stay a field and
    // not be evaluated.
    ASSERT_TRUE(m.Run(P(BookmarkStart("BOM", 1) + Field(QString::fromUtf8(c.Code)) + BookmarkEnd(1))))
        << c.Code << " " << m.Merger.LastError().toStdString();
    EXPECT_EQ(Paragraphs(m.Body()), QStringList({QString::fromUtf8(c.Result)})) << c.Code;
  }
}

// Bookmark names, bookmark ids and drawing ids must be unique in a document, so plain copies of a
// block would clash. Only "Inner" is counted, since the BOM bookmark itself is gone after filling.
TEST(WordMailMerger, CopiesGetFreshBookmarkAndDrawingIds) {
  Merge m;
  m.Positions = 3;
  ASSERT_TRUE(m.Run(P(BookmarkStart("BOM", 1) + BookmarkStart("Inner", 2) + R("x") + BookmarkEnd(2) +
                      kTextBox + BookmarkEnd(1))));
  QStringList lIds, lNames, lDrawings;
  // find_node serves as a walk over the whole tree here: the predicate returns false each time, so
  // the search never stops early.
  m.Body().find_node([&](pugi::xml_node n) {
    if (qstrcmp(n.name(), "w:bookmarkStart") == 0) {
      lIds << n.attribute("w:id").value();
      lNames << n.attribute("w:name").value();
    }
    if (qstrcmp(n.name(), "wp:docPr") == 0) lDrawings << n.attribute("id").value();
    return false;
  });
  EXPECT_EQ(lNames.size(), 3);
  // removeDuplicates returns how many entries it removed, so 0 means that all were different.
  EXPECT_EQ(lNames.removeDuplicates(), 0);
  EXPECT_EQ(lIds.removeDuplicates(), 0);
  EXPECT_EQ(lDrawings.size(), 3);
  EXPECT_EQ(lDrawings.removeDuplicates(), 0);
}

TEST(WordMailMerger, BadTemplatesGiveAClearError) {
  // Builds 5000 paragraphs nested in one another, which the merger must refuse with an error
  // instead of descending through them.
  QByteArray lDeep;
  for (int i = 0; i < 5000; ++i) lDeep += "<w:p>";
  for (int i = 0; i < 5000; ++i) lDeep += "</w:p>";
  Parts lNoDocument = DocxParts(P(R("x")));
  // Relies on the order in DocxParts: the third entry must be the document part for the "no
  // document part" case to hold.
  lNoDocument.erase(lNoDocument.begin() + 2);
  Parts lBomb = DocxParts(P(R("x")));
  // One byte over the limit for a part. The zeros pack down to very little, so the size of the
  // package alone does not give it away.
  lBomb.push_back({"word/media/zero.bin", QByteArray(TWordMailMerger::kMaxPartSize + 1, '\0')});
  // A ZIP keeps its directory at the end, so the first half of these bytes lacks it.
  const QByteArray lWhole = Docx(P(R("x")));
  const struct {
    const char* What;
    QByteArray Data;
  } kCases[] = {
      {"Word 97 document", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')},
      {"not a ZIP", "PK but not really"},
      {"empty", ""},
      {"truncated", lWhole.left(lWhole.size() / 2)},
      {"no document part", Zip(lNoDocument)},
      {"zip bomb", Zip(lBomb)},
      {"deeply nested", Docx(QString::fromLatin1(lDeep))},
      {"not XML", Zip({{"word/document.xml", "<w:document><w:body>"}})},
  };
  for (const auto& c : kCases) {
    TWordMailMerger lMerger;
    EXPECT_FALSE(lMerger.OpenTemplateData(c.Data)) << c.What;
    EXPECT_FALSE(lMerger.LastError().isEmpty()) << c.What;
    // After a failed opening the merger must hold nothing usable: filling and saving have to fail
    // as well.
    EXPECT_FALSE(lMerger.FillValues()) << c.What;
    EXPECT_FALSE(lMerger.SaveDocumentAs(QDir::temp().filePath("never.docx"))) << c.What;
  }
}

TEST(WordMailMerger, SavesWholeAsDocxAndLeavesTheTemplate) {
  QTemporaryDir lDir;
  const QString lTemplate = lDir.filePath("Vorlage.docx");
  const QByteArray lBytes = Docx(P(Simple("MERGEFIELD Customer")) + BomTable());
  ASSERT_TRUE(testsupport::writeFile(lTemplate, lBytes));
  Merge m;
  m.Positions = 2;
  ASSERT_TRUE(m.Merger.OpenTemplateDoc(lTemplate));
  ASSERT_TRUE(m.Merger.FillValues());
  // Three refused targets: a name with another extension, a folder that does not exist, and an
  // empty name. None of them may leave a file behind.
  EXPECT_FALSE(m.Merger.SaveDocumentAs(lDir.filePath("alt.doc")));
  EXPECT_FALSE(m.Merger.SaveDocumentAs(lDir.filePath("fehlt/neu.docx")));
  EXPECT_FALSE(m.Merger.SaveDocumentAs(QString()));
  // An existing target is to be replaced, not refused.
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("alt.docx"), "old"));
  ASSERT_TRUE(m.Merger.SaveDocumentAs(lDir.filePath("alt.docx")));
  m.Merger.CloseDocument();
  // Once the document is closed there is nothing left to save.
  EXPECT_FALSE(m.Merger.SaveDocumentAs(lDir.filePath("zu.docx")));
  EXPECT_EQ(testsupport::readFile(lTemplate), lBytes);
  QStringList lFiles = QDir(lDir.path()).entryList(QDir::Files);
  // Sorts by character code, so "Vorlage.docx" with its capital comes before "alt.docx" whatever
  // order the folder listing had. The exact list also shows that no temporary file remains.
  lFiles.sort();
  EXPECT_EQ(lFiles, QStringList({"Vorlage.docx", "alt.docx"}));
  // The second position's value proves that the old content gave way to the filled document.
  EXPECT_TRUE(
      ReadPart(testsupport::readFile(lDir.filePath("alt.docx")), "word/document.xml").contains("PARTNO-2"));
}

TEST(WordMailMerger, TechDataPagesGoIntoThePackage) {
  QTemporaryDir lDir;
  // A picture header is all the page needs of it: 20 x 10 pixels.
  const QByteArray lPng =
      QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x14\0\0\0\x0a\x08\x06\0\0\0", 29) +
      QByteArray(40, 'x');
  // The same picture is stored beside the page and one folder above it, so only its location
  // decides whether it may be used.
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("page/bild.png"), lPng));
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("outside.png"), lPng));
  // The page has a title and a style that must not become text, a row with one cell too few, an
  // unclosed paragraph, and three pictures: one beside the page, one on the network and one
  // outside the page's folder.
  ASSERT_TRUE(testsupport::writeFile(
      lDir.filePath("page/index.html"),
      "<html><head><title>T</title><style>p{}</style></head><body><h1>Sch\xc3\xbctz 3-polig</h1>"
      "<p>Spule 24 V &amp; <b>DC</b></p><table><tr><th>Merkmal</th><th>Wert</th></tr><tr><td>Pole</td></tr>"
      "</table><img src=\"bild.png\"><img src=\"http://127.0.0.1/x.png\"><img src=\"../outside.png\"><p>"));
  Merge m;
  m.Positions = 2;
  m.Merger.OnConvertContent = ConvertHtmlToDocx;
  // The second position has no master node: no page.
  m.Merger.OnGetValueForPosition = [&](TWordMailMerger*, int i, const QString& pName) {
    if (pName == "TECHNICAL_SPECS_HTML") return i == 0 ? lDir.filePath("page/index.html") : QString();
    return QString(i == 0 ? "true" : "false");
  };
  ASSERT_TRUE(m.Run(P(BookmarkStart("TechData", 1) + Field("MERGEFIELD TECHNICAL_SPECS_AVAIL")) +
                    P(Field("MERGEFIELD TECHNICAL_SPECS_HTML") + BookmarkEnd(1))));
  // The first position brings the heading and text of its page. The second, without a page, adds
  // only "false" and one empty paragraph.
  EXPECT_EQ(Paragraphs(m.Body()),
            QStringList({"true", "Schütz 3-polig", "Spule 24 V & DC", "", "", "false", ""}));
  QStringList lRows;
  for (pugi::xml_node r : m.Body().child("w:tbl").children("w:tr")) {
    QStringList lCells;
    for (pugi::xml_node c : r.children("w:tc")) lCells << Text(c);
    lRows << lCells.join('|');
  }
  // The short row is filled up with an empty cell, so "Pole" becomes "Pole|" and both rows have
  // two columns.
  EXPECT_EQ(lRows, QStringList({"Merkmal|Wert", "Pole|"}));
  // One picture, stored in the package; no link, no embedded HTML.
  int lBlips = 0;
  m.Body().find_node([&](pugi::xml_node n) {
    if (qstrcmp(n.name(), "a:blip") == 0) {
      ++lBlips;
      EXPECT_FALSE(n.attribute("r:link"));
    }
    EXPECT_NE(qstrcmp(n.name(), "w:altChunk"), 0);
    return false;
  });
  // Of the three pictures only the one beside the page is taken.
  EXPECT_EQ(lBlips, 1);
  EXPECT_EQ(ReadPart(m.Package, "word/media/page1.png"), lPng);
  // The document reaches a picture through a relationship, and the package must declare a content
  // type for its extension. Without either, the stored bytes could not be shown.
  EXPECT_TRUE(ReadPart(m.Package, "word/_rels/document.xml.rels").contains("Target=\"media/page1.png\""));
  EXPECT_TRUE(ReadPart(m.Package, "[Content_Types].xml").contains("Extension=\"png\""));
}
