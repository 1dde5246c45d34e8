/*
 * Builds .docx packages in memory and reads them back, without touching the disk. The small string
 * helpers nest into a body, DocxParts wraps that body in the parts a package needs, and Zip packs
 * them; Docx does both in one call. In the other direction ReadPart fetches the bytes of one part,
 * and Text and Paragraphs reduce its parsed XML to plain strings for comparison.
 */
#pragma once
// Small word-processor packages for the merge tests: a body written as XML
// becomes a whole .docx; parts of a written package are read back.
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace docxtest {

// Declared once on the document element for the whole body. A helper or test that writes elements
// with another prefix needs its namespace added here.
inline const char kNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

using Parts = std::vector<std::pair<QString, QByteArray>>;

// Writes the archive into a growing memory buffer and copies it out at the end. The parts are
// stored in the order given.
inline QByteArray Zip(const Parts& pParts) {
  zip_error_t lError;
  zip_error_init(&lError);
  zip_source_t* lTarget = zip_source_buffer_create(nullptr, 0, 0, &lError);
  zip_t* lZip = zip_open_from_source(lTarget, ZIP_TRUNCATE, &lError);
  // zip_close releases the archive's reference to the buffer. This extra one keeps the buffer
  // alive so that it can be read afterwards, and the zip_source_free at the end gives it back.
  zip_source_keep(lTarget);
  for (const auto& [lName, lData] : pParts) {
    // The 0 means that libzip neither copies nor frees the data. It reads the bytes only in
    // zip_close, so they have to stay in pParts until then; binding by reference in the loop
    // ensures that.
    zip_source_t* lSource = zip_source_buffer(lZip, lData.constData(), zip_uint64_t(lData.size()), 0);
    zip_file_add(lZip, lName.toUtf8().constData(), lSource, ZIP_FL_ENC_UTF_8);
  }
  // Compression and writing happen here, so the size is known only after this call.
  zip_close(lZip);
  zip_stat_t lStat;
  zip_source_stat(lTarget, &lStat);
  QByteArray lBytes(qsizetype(lStat.size), 0);
  zip_source_open(lTarget);
  zip_source_read(lTarget, lBytes.data(), lStat.size);
  zip_source_close(lTarget);
  zip_source_free(lTarget);
  zip_error_fini(&lError);
  return lBytes;
}

// Returned as a list and not yet packed, so a test can add or replace parts before calling Zip.
inline Parts DocxParts(const QString& pBody) {
  // pBody is inserted as it stands and must be well-formed XML. The section properties come last
  // in the body, where the format expects them.
  const QByteArray lDocument =
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") + kNamespaces +
      "><w:body>" + pBody.toUtf8() +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></"
       "Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", lDocument},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>"},
  };
}

inline QByteArray Docx(const QString& pBody) { return Zip(DocxParts(pBody)); }

// A paragraph of plain text and field pieces.
inline QString P(const QString& pContent) { return "<w:p>" + pContent + "</w:p>"; }
// Without xml:space="preserve" a word processor may drop blanks at the ends of the text. The text
// is not escaped, so an ampersand has to be passed as &amp;.
inline QString R(const QString& pText) {
  return "<w:r><w:t xml:space=\"preserve\">" + pText + "</w:t></w:r>";
}
// The short form of a field, one element with the instruction in an attribute; quotes inside the
// instruction have to be written as &quot;.
inline QString Simple(const QString& pInstr, const QString& pShown = "«x»") {
  return "<w:fldSimple w:instr=\"" + pInstr + "\">" + R(pShown) + "</w:fldSimple>";
}
// The pieces of the long form are separate, so a test can split an instruction over several runs
// or nest one field in another.
inline QString Begin() { return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"; }
inline QString Instr(const QString& pText) {
  return "<w:r><w:instrText xml:space=\"preserve\">" + pText + "</w:instrText></w:r>";
}
inline QString Sep() { return "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"; }
inline QString End() { return "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"; }
// Five runs in a row: begin, instruction, separator, shown text, end. The text between separator
// and end is the result displayed until the field is updated.
inline QString Field(const QString& pInstr, const QString& pShown = "«x»") {
  return Begin() + Instr(pInstr) + Sep() + R(pShown) + End();
}
// Start and end are linked by the id alone, so BookmarkEnd needs the same number and each bookmark
// in a body its own.
inline QString BookmarkStart(const QString& pName, int pId) {
  return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(pId).arg(pName);
}
inline QString BookmarkEnd(int pId) { return QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(pId); }
// A table cell must hold at least one paragraph, so the content is wrapped in one even when it is
// empty.
inline QString Cell(const QString& pContent) { return "<w:tc>" + P(pContent) + "</w:tc>"; }
// Fits rows of three cells.
inline QString Grid() {
  return "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
}
inline QString Row(const QString& pCells) { return "<w:tr>" + pCells + "</w:tr>"; }

// Returns empty bytes both for data that is not a zip archive and for a part that does not exist,
// so a test cannot tell the two apart by the result.
inline QByteArray ReadPart(const QByteArray& pDocx, const char* pName) {
  zip_error_t lError;
  zip_error_init(&lError);
  zip_source_t* lSource = zip_source_buffer_create(pDocx.constData(), zip_uint64_t(pDocx.size()), 0, &lError);
  zip_t* lZip = zip_open_from_source(lSource, ZIP_RDONLY, &lError);
  zip_error_fini(&lError);
  if (!lZip) {
    // The source passes to the archive only when opening succeeds; after a failure it is still
    // ours to free.
    zip_source_free(lSource);
    return {};
  }
  QByteArray lData;
  zip_stat_t lStat;
  // Serves as the test for existence and supplies the unpacked size for the buffer.
  if (zip_stat(lZip, pName, 0, &lStat) == 0) {
    lData.resize(qsizetype(lStat.size));
    zip_file_t* f = zip_fopen(lZip, pName, 0);
    zip_fread(f, lData.data(), lStat.size);
    zip_fclose(f);
  }
  // Closes without writing anything back and frees the source along with the archive.
  zip_discard(lZip);
  return lData;
}

// The texts of a node's paragraphs, w:br as "\n", w:tab as "\t".
inline QString Text(pugi::xml_node pNode) {
  // Walks the tree depth first without recursion. For a run holding a w:t "a" and then a w:br it
  // takes "a", moves to the sibling, adds the line break, climbs back to pNode and stops with
  // "a\n". Field instructions are skipped, since only w:t contributes text.
  QString lText;
  for (pugi::xml_node n = pNode.first_child(); n;) {
    if (qstrcmp(n.name(), "w:t") == 0) lText += QString::fromUtf8(n.child_value());
    if (qstrcmp(n.name(), "w:br") == 0) lText += '\n';
    if (qstrcmp(n.name(), "w:tab") == 0) lText += '\t';
    // A w:t is not entered because its text has already been taken; other elements with children
    // are.
    if (qstrcmp(n.name(), "w:t") != 0 && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != pNode && !n.next_sibling()) n = n.parent();
    if (n == pNode) break;
    n = n.next_sibling();
  }
  return lText;
}

// Looks at direct children only, so paragraphs inside table cells are not listed; for those, pass
// the cell itself.
inline QStringList Paragraphs(pugi::xml_node pParent) {
  QStringList lTexts;
  for (pugi::xml_node p : pParent.children("w:p")) lTexts << Text(p);
  return lTexts;
}

}  // namespace docxtest
