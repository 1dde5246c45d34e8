/*
 * Makes four Word templates for the cart export, a parts list and a cover letter in German and
 * English, without Word itself. Small functions return WordprocessingML fragments as strings,
 * which nest into paragraphs, cells and fields; PartsList and Letter assemble a document body from
 * them and a table of texts. Package wraps the body into a DOCX archive built in memory, and
 * DemoWriteCartExportTemplates writes the results to the release. The fragments insert text
 * unescaped, so callers must pass valid XML text.
 */
#include "demo/DemoWordTemplates.h"

#include <zip.h>

#include <QStringList>
#include <utility>
#include <vector>

namespace {

// Declares the prefixes used by the fragments below; an undeclared one would make the document
// malformed. mc:Ignorable lets a reader that does not know the wps extension skip it, and itself
// needs the mc declaration.
const char kNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"wps\"";

// Makes a text run. Without xml:space="preserve" Word would drop leading and trailing spaces, as
// in " (" before the quantity remark. Characters such as < and & must arrive already escaped.
QString R(const QString& pText, bool pBold = false) {
  return QStringLiteral("<w:r>") + (pBold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString()) +
         QStringLiteral("<w:t xml:space=\"preserve\">") + pText + QStringLiteral("</w:t></w:r>");
}
// Makes a paragraph. Empty content is allowed and gives a blank line.
QString P(const QString& pContent) { return QStringLiteral("<w:p>") + pContent + QStringLiteral("</w:p>"); }
// Builds a complex field: begin, instruction, separate, shown result, end. The result is a
// placeholder made of the instruction's second word, so MERGEFIELD PARTNO shows «PARTNO», while
// MERGESEQ has no second word and shows «».
QString Field(const QString& pInstr) {
  return QStringLiteral(
             "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> ") +
         pInstr + QStringLiteral(" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>") +
         R(QStringLiteral("«") + pInstr.section(' ', 1, 1) + QStringLiteral("»")) +
         QStringLiteral("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
}
// IF with a nested merge field on the left.
QString IfField(const QString& pName, const QString& pTest, const QString& pThen, const QString& pElse) {
  // The merge field sits inside the outer instruction, before the separate mark, so that its value
  // becomes the left operand. With ORDERQTY and the test ">= 10", a quantity of 10 selects pThen
  // and 9 selects pElse. pTest must be escaped for XML, and the two texts must not contain double
  // quotes, which delimit them. Until the field is evaluated, pElse is shown. The three-argument
  // arg() fills all places in one pass, so a percent sign in a text is not replaced again.
  return QStringLiteral(
             "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
             "IF </w:instrText></w:r>") +
         Field(QStringLiteral("MERGEFIELD ") + pName) +
         QStringLiteral(
             "<w:r><w:instrText xml:space=\"preserve\"> %1 \"%2\" \"%3\" </w:instrText></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>")
             .arg(pTest, pThen, pElse) +
         R(pElse) + QStringLiteral("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
}
// The width is in twentieths of a point, so 1000 is 50 pt. The content is always wrapped in a
// paragraph because a table cell must contain one, even when empty.
QString Cell(const QString& pContent, int pWidth) {
  return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(pWidth) +
         P(pContent) + QStringLiteral("</w:tc>");
}
// Returns a run, so the call belongs inside a paragraph, while pContent itself must consist of
// whole paragraphs. Sizes are in EMU, 360000 to the centimetre: the box is 6 by 1.5 cm and starts
// 10 cm from the column's edge. The size stands in two places that must agree. The drawing's id is
// fixed at 1, so a document should hold only one such box.
QString TextBox(const QString& pContent) {
  return QStringLiteral(
             "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
             "relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
             "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>3600000"
             "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
             "</wp:posOffset></wp:positionV><wp:extent cx=\"2160000\" cy=\"540000\"/><wp:wrapSquare "
             "wrapText=\"bothSides\"/><wp:docPr id=\"1\" name=\"Kunde\"/><a:graphic><a:graphicData "
             "uri=\"http://schemas.microsoft.com/office/word/2010/"
             "wordprocessingShape\"><wps:wsp><wps:cNvSpPr "
             "txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2160000\" "
             "cy=\"540000\"/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></wps:spPr><wps:txbx><w:txbxContent>") +
         pContent +
         QStringLiteral(
             "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
             "</wp:anchor></w:drawing></w:r>");
}

QByteArray Package(const QString& pBody) {
  // The section properties must come last in the body. They set A4 with margins of 1134 twentieths
  // of a point, about 2 cm.
  const QByteArray lDocument =
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") +
      kNamespaces + "><w:body>" + pBody.toUtf8() +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
      "w:bottom=\"1134\" "
      "w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  // The smallest set of parts for a document: content types, the relationship that leads to the
  // main part, and the main part. The data must outlive zip_close, since libzip does not copy the
  // buffers and reads them only then.
  const std::vector<std::pair<const char*, QByteArray>> lParts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></"
       "Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", lDocument},
  };
  zip_error_t lError;
  zip_error_init(&lError);
  // An empty buffer source that grows as libzip writes, so no temporary file is needed.
  zip_source_t* lTarget = zip_source_buffer_create(nullptr, 0, 0, &lError);
  zip_t* lZip = lTarget ? zip_open_from_source(lTarget, ZIP_TRUNCATE, &lError) : nullptr;
  zip_error_fini(&lError);
  if (!lZip) {
    // A failed open leaves the source with the caller, so it has to be freed here.
    if (lTarget) zip_source_free(lTarget);
    return {};
  }
  // Takes a second reference, because closing the archive gives up its own. Without it the
  // finished bytes would be gone before they could be read.
  zip_source_keep(lTarget);
  for (const auto& [lName, lData] : lParts) {
    // The last argument 0 leaves the buffer's memory with lParts.
    zip_source_t* lSource = zip_source_buffer(lZip, lData.constData(), zip_uint64_t(lData.size()), 0);
    if (!lSource || zip_file_add(lZip, lName, lSource, ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over a source only when adding succeeds, so after a failure it is still
      // ours to free.
      if (lSource) zip_source_free(lSource);
      // Drops the unfinished archive and its reference to the target; the next call releases the
      // one kept above.
      zip_discard(lZip);
      zip_source_free(lTarget);
      return {};
    }
  }
  QByteArray lBytes;
  zip_stat_t lStat;
  // The archive is produced by zip_close, so size and content can be asked for only afterwards. If
  // a step fails, the later ones are skipped and the result stays empty.
  if (zip_close(lZip) == 0 && zip_source_stat(lTarget, &lStat) == 0 && zip_source_open(lTarget) == 0) {
    lBytes.resize(qsizetype(lStat.size));
    // A short read clears the result, so callers get either the whole archive or an empty array.
    if (zip_source_read(lTarget, lBytes.data(), lStat.size) != zip_int64_t(lStat.size)) lBytes.clear();
    zip_source_close(lTarget);
  }
  zip_source_free(lTarget);
  return lBytes;
}

// The texts of one language as UTF-8 literals. Both tables below fill the fields by position, so a
// new or moved field has to be changed in both at the same place, or texts end up under the wrong
// label without a compiler error.
struct TTexts {
  const char* Title;
  const char* Customer;
  const char* Project;
  const char* No;
  const char* PartNo;
  const char* Text;
  const char* Qty;
  // Shown for an order quantity of 10 or more; Few is shown below that.
  const char* Many;
  const char* Few;
  const char* Total;
  const char* TechData;
  const char* Available;
  const char* Letter;
  // Has no closing punctuation, because Letter continues the sentence with the cart's name in
  // quotes and a full stop.
  const char* Greeting;
};

const TTexts kGerman = {"Stückliste",
                        "Kunde",
                        "Projekt",
                        "Nr.",
                        "Bestellnummer",
                        "Text",
                        "Menge",
                        "Großmenge",
                        "Einzelmenge",
                        "Gesamtpreis",
                        "Technische Daten",
                        "Produktinformation vorhanden:",
                        "Sehr geehrte Damen und Herren,",
                        "anbei erhalten Sie unseren Auftrag über den Warenkorb"};
const TTexts kEnglish = {"Parts list",
                         "Customer",
                         "Project",
                         "No.",
                         "Order number",
                         "Text",
                         "Quantity",
                         "bulk",
                         "single",
                         "Total price",
                         "Technical data",
                         "Product information available:",
                         "Dear Sir or Madam,",
                         "please find enclosed our order of the cart"};

QString PartsList(const TTexts& t) {
  // Decodes as UTF-8; a Latin-1 conversion would garble the umlauts of the German table.
  auto s = [](const char* pText) { return QString::fromUtf8(pText); };
  const QString lHeaderRow = Cell(R(s(t.No), true), 1000) + Cell(R(s(t.PartNo), true), 3000) +
                             Cell(R(s(t.Text), true), 4000) + Cell(R(s(t.Qty), true), 1600);
  // A row of four empty cells between the headings and the row with the fields.
  const QString lRuleRow =
      Cell(QString(), 1000) + Cell(QString(), 3000) + Cell(QString(), 4000) + Cell(QString(), 1600);
  // The bookmark BOM opens in the first cell and closes in the last, so it spans the whole row.
  // Start and end are paired by id 10, which must differ from the id of the other bookmark.
  const QString lBomRow =
      Cell(
          QStringLiteral("<w:bookmarkStart w:id=\"10\" w:name=\"BOM\"/>") + Field(QStringLiteral("MERGESEQ")),
          1000) +
      Cell(Field(QStringLiteral("MERGEFIELD PARTNO")), 3000) +
      Cell(Field(QStringLiteral("MERGEFIELD DESCRIPTION.[*DATALANG*]")), 4000) +
      Cell(Field(QStringLiteral("MERGEFIELD ORDERQTY")) + R(QStringLiteral(" (")) +
               IfField(QStringLiteral("ORDERQTY"), QStringLiteral("&gt;= 10"), s(t.Many), s(t.Few)) +
               R(QStringLiteral(")")) + QStringLiteral("<w:bookmarkEnd w:id=\"10\"/>"),
           1600);
  // The text box is anchored in the title's paragraph. The grid columns repeat the cell widths,
  // 1000 + 3000 + 4000 + 1600 = 9600, which fits the text width of 11906 - 2 * 1134 = 9638. The
  // bookmark TechData opens in one paragraph and closes in the next, so it covers both the
  // numbered line and the specifications below it.
  return P(R(s(t.Title), true) +
           TextBox(P(R(s(t.Customer) + QStringLiteral(": ")) +
                     Field(QStringLiteral("MERGEFIELD HEADER.COMPANYADDRESS.COMPANY1"))))) +
         P(R(s(t.Project) + QStringLiteral(": ")) + Field(QStringLiteral("MERGEFIELD HEADER.PROJECTNAME"))) +
         QStringLiteral(
             "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
             "w:w=\"1000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"1600\"/>"
             "</w:tblGrid><w:tr>") +
         lHeaderRow + QStringLiteral("</w:tr><w:tr>") + lRuleRow + QStringLiteral("</w:tr><w:tr>") + lBomRow +
         QStringLiteral("</w:tr></w:tbl>") +
         P(R(s(t.Total) + QStringLiteral(": ")) + Field(QStringLiteral("MERGEFIELD COMPLETEPRICE")) +
           R(QStringLiteral(" ")) + Field(QStringLiteral("MERGEFIELD USEDCURRENCY"))) +
         P(R(s(t.TechData), true)) +
         P(QStringLiteral("<w:bookmarkStart w:id=\"11\" w:name=\"TechData\"/>") +
           Field(QStringLiteral("MERGESEQ")) + R(QStringLiteral(". ")) +
           Field(QStringLiteral("MERGEFIELD PARTNO")) +
           R(QStringLiteral(" – ") + s(t.Available) + QStringLiteral(" ")) +
           Field(QStringLiteral("MERGEFIELD TECHNICAL_SPECS_AVAIL"))) +
         P(Field(QStringLiteral("MERGEFIELD TECHNICAL_SPECS_HTML")) +
           QStringLiteral("<w:bookmarkEnd w:id=\"11\"/>"));
}

// Unlike the parts list, the letter has no bookmarks and no MERGESEQ, only single merge fields.
// Postcode and city share one paragraph, and an empty paragraph separates the address from the
// salutation.
QString Letter(const TTexts& t) {
  auto s = [](const char* pText) { return QString::fromUtf8(pText); };
  return P(Field(QStringLiteral("MERGEFIELD HEADER.COMPANYADDRESS.COMPANY1"))) +
         P(Field(QStringLiteral("MERGEFIELD HEADER.COMPANYADDRESS.STREET"))) +
         P(Field(QStringLiteral("MERGEFIELD HEADER.COMPANYADDRESS.ZIPCODE")) + R(QStringLiteral(" ")) +
           Field(QStringLiteral("MERGEFIELD HEADER.COMPANYADDRESS.CITY"))) +
         P(QString()) + P(R(s(t.Letter))) +
         P(R(s(t.Greeting) + QStringLiteral(" \"")) + Field(QStringLiteral("MERGEFIELD CARTNAME")) +
           R(QStringLiteral("\".")));
}

}  // namespace

// The writer below takes its target from here too, so callers looking for the templates get the
// same folder.
QString DemoCartExportTemplatesFolder(const TDemoContext& pCtx) {
  return pCtx.layout.release(QStringLiteral("Common/Templates/CartExport"));
}

// Builds the template afresh on each call. The file name selects both layout and language and must
// match exactly, including case. An unknown name gives an empty array, just as a failure in
// Package does.
QByteArray DemoCartExportTemplate(const QString& pName) {
  if (pName == QLatin1String("Stueckliste.docx")) return Package(PartsList(kGerman));
  if (pName == QLatin1String("Parts list.docx")) return Package(PartsList(kEnglish));
  if (pName == QLatin1String("Anschreiben.docx")) return Package(Letter(kGerman));
  if (pName == QLatin1String("Cover letter.docx")) return Package(Letter(kEnglish));
  return {};
}

bool DemoWriteCartExportTemplates(TDemoContext& pCtx) {
  // These names must match the comparisons in DemoCartExportTemplate. One added only here would
  // give empty bytes and end in the failure below.
  for (const char* lName : {"Stueckliste.docx", "Parts list.docx", "Anschreiben.docx", "Cover letter.docx"}) {
    const QByteArray lBytes = DemoCartExportTemplate(QString::fromLatin1(lName));
    if (lBytes.isEmpty())
      return pCtx.fail(QStringLiteral("demo template %1 not made").arg(QLatin1String(lName)));
    // A failed write ends the loop, so the templates after it are not made.
    if (!pCtx.writeFile(DemoCartExportTemplatesFolder(pCtx) + QLatin1Char('/') + QLatin1String(lName),
                        lBytes))
      return false;
  }
  return true;
}
