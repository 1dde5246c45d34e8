/*
 * Builds the files of the demo catalogue in memory and writes them to the release folders. The
 * helpers at the top produce HTML, PDF, GIF and CSS as byte arrays. DemoDataArchives groups
 * pictures, information pages and documents into four archives, and DemoWriteDataFiles passes each
 * to DemoWriteZip, then writes the loose files for defaults, information and style sheets. File
 * names link the parts: a page refers to a picture by the name under which it is packed. Errors go
 * through the context's fail, and the first one ends the run.
 */
#include "demo/DemoArchives.h"

#include <zip.h>

#include <QFile>

#include "demo/DemoContent.h"
#include "demo/DemoExportCases.h"
#include "demo/DemoLayout.h"
#include "demo/DemoPictures.h"

namespace {

QString htmlEscaped(const QString& pText) { return pText.toHtmlEscaped(); }

// Escapes the title but inserts pBody as it is, so callers must pass finished HTML. Both values go
// in with one arg call, which leaves a "%1" inside the body text alone. What DemoAnsi encodes has
// to agree with the charset named in the header.
QByteArray htmlPage(const QString& pTitle, const QString& pBody) {
  return DemoAnsi(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
                                 "<title>%1</title>\r\n</head>\r\n<body>\r\n%2\r\n</body>\r\n</html>\r\n")
                      .arg(htmlEscaped(pTitle), pBody));
}

// The information page of a node: a fragment between "<BODY>" markers in
// upper case, as the catalogue's pages are cut, with the node's picture,
// for a family also a drawing that is not among the data files, and links
// with and without a scheme.
QByteArray nodeInfoPage(const TDemoTreeNode& pNode, const QString& pLang, const TDemoFamily* pFamily) {
  // Escaped once here and used for both the heading and the page title; escaping it again would
  // show entities such as &amp; as text.
  const QString tTitle = htmlEscaped(pNode.title.in(pLang));
  QString tBody = QStringLiteral("<h2>%1</h2>\r\n<p>%2</p>").arg(tTitle, htmlEscaped(pNode.info.in(pLang)));
  // Has to match the N_ entry name built in DemoDataArchives, or the page shows no picture.
  if (pNode.picture) tBody += QStringLiteral("\r\n<p><IMG SRC=\"images/N_%1.jpg\"></p>").arg(pNode.nodeId);
  if (pFamily) tBody += QStringLiteral("\r\n<p><IMG SRC=\"images/Schnitt_%1.gif\"></p>").arg(pFamily->code);
  tBody += QStringLiteral("\r\n<p><A HREF=\"https://www.korvane.example/katalog/%1\">Korvane Online</A> · "
                          "<A HREF=\"www.korvane.example/service\">Service</A></p>")
               .arg(pNode.nodeId);
  return DemoAnsi(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
                                 "<title>%1</title>\r\n</head>\r\n<BODY>\r\n%2\r\n</BODY>\r\n</html>\r\n")
                      .arg(tTitle, tBody));
}

// A small PDF document of one page with one line of text.
QByteArray pdfDocument(const QString& pLine) {
  QByteArray tText = pLine.toLatin1();
  // The backslash must be doubled first; done last, it would also double those added for the
  // parentheses. "(Demo)" becomes "\(Demo\)", which keeps the parentheses from ending the PDF
  // string early.
  tText.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
  // PDF counts from the lower left corner, so y = 780 on a page 842 high puts the line near the
  // top.
  const QByteArray tStream = "BT /F1 14 Tf 60 780 Td (" + tText + ") Tj ET";
  // An object's number is its place in this list plus one, and references such as "3 0 R" rely on
  // that order. /Length counts only the stream's own bytes, not the line breaks around it.
  const QList<QByteArray> tObjects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + QByteArray::number(tStream.size()) + " >>\nstream\n" + tStream + "\nendstream",
  };
  QByteArray tPdf = "%PDF-1.4\n";
  QList<qsizetype> tOffsets;
  for (qsizetype i = 0; i < tObjects.size(); ++i) {
    // The offset is taken before the object is appended. The header line has 9 bytes, so the first
    // object starts at 9.
    tOffsets << tPdf.size();
    tPdf += QByteArray::number(i + 1) + " 0 obj\n" + tObjects[i] + "\nendobj\n";
  }
  // Taken before the table is appended, because startxref must give the position of the word
  // "xref".
  const qsizetype tXref = tPdf.size();
  // The table begins with the mandatory free entry 0, so five objects give a count of 6; the
  // trailer's /Size uses the same number.
  tPdf += "xref\n0 " + QByteArray::number(tObjects.size() + 1) + "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes long, which is why the offset is padded to ten digits and
  // a space stands before the line break. The offset 9 gives "0000000009 00000 n ".
  for (qsizetype tOffset : tOffsets) tPdf += QByteArray::number(tOffset).rightJustified(10, '0') + " 00000 n \n";
  tPdf += "trailer\n<< /Size " + QByteArray::number(tObjects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          QByteArray::number(tXref) + "\n%%EOF\n";
  return tPdf;
}

// A GIF of one pixel in the colour, for the pictures of the style sheets.
QByteArray pixelGif(unsigned int pRgb) {
  QByteArray tGif = QByteArray::fromHex("474946383961010001008000");
  // The colour goes between two fixed runs of bytes, highest byte first: 0xC8102E adds C8, 10 and
  // 2E.
  tGif += char((pRgb >> 16) & 0xFF);
  tGif += char((pRgb >> 8) & 0xFF);
  tGif += char(pRgb & 0xFF);
  tGif += QByteArray::fromHex("ffffff2c00000000010001000002024401003b");
  return tGif;
}

QByteArray startPage(const QString& pLang) {
  // Languages other than DE get the English page.
  const bool tDE = pLang == QLatin1String("DE");
  return htmlPage(
      tDE ? QStringLiteral("Korvane Katalog") : QStringLiteral("Korvane catalogue"),
      tDE ? QStringLiteral("<h1>Willkommen im Korvane-Katalog</h1>\r\n<p>Wählen Sie links eine "
                           "Produktgruppe, um Bestelldaten, Preise und technische Daten zu sehen. Über die "
                           "Suche finden Sie Artikel nach Bestellnummer, EAN oder Beschreibung.</p>")
          : QStringLiteral("<h1>Welcome to the Korvane catalogue</h1>\r\n<p>Choose a product group on the "
                           "left to see order data, prices and technical data. The search finds articles "
                           "by order number, EAN or description.</p>"));
}

QByteArray termsPage() {
  return htmlPage(
      QStringLiteral("Verkaufs- und Lieferbedingungen"),
      QStringLiteral(
          "<h1>Allgemeine Verkaufs- und Lieferbedingungen der Korvane GmbH</h1>\r\n"
          "<p>§ 1 Geltungsbereich. Diese Bedingungen gelten für alle Lieferungen und Leistungen der "
          "Korvane GmbH an Unternehmer.</p>\r\n"
          "<p>§ 2 Preise. Alle Preise verstehen sich in Euro zuzüglich der gesetzlichen Umsatzsteuer und "
          "gegebenenfalls zuzüglich Metallzuschlägen.</p>\r\n"
          "<p>§ 3 Lieferzeiten. Angegebene Lieferzeiten sind Regellieferzeiten ab Werk.</p>\r\n"
          "<p><i>Demo-Text ohne rechtliche Bedeutung.</i></p>"));
}

QByteArray styleSheet() {
  return QByteArrayLiteral(
      "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #222; margin: 8px; }\r\n"
      "h1, h2 { color: #1f5f8f; font-weight: normal; }\r\n"
      ".vemt_topicArea { padding: 4px; }\r\n"
      "table { border-collapse: collapse; }\r\n"
      "td { padding: 2px 6px; vertical-align: top; }\r\n"
      "img { border: 0; }\r\n");
}

}  // namespace

// Collects the contents of the archives without touching the disk. The entry names here are the
// names under which the pages and the catalogue find the files.
std::vector<TDemoArchive> DemoDataArchives(const TDemoCatalog& pCatalog) {
  TDemoArchive tProducts{QStringLiteral("Produktbilder01.zip"), {}};
  for (const TDemoFamily& f : pCatalog.families()) {
    tProducts.entries.emplace_back(
        QStringLiteral("P_%1.jpg").arg(f.code),
        DemoPicture(TDemoPictureKind::Device, f.colour, 320, 240, int(f.code.size())));
  }
  for (auto& tPicture : DemoExportCasePictures()) tProducts.entries.push_back(std::move(tPicture));

  TDemoArchive tNodes{QStringLiteral("Knotendaten01.zip"), {}};
  TDemoArchive tDocuments{QStringLiteral("Dokumente01.zip"), {}};
  for (const TDemoTreeNode& tNode : pCatalog.treeNodes()) {
    // A negative family index means that the node belongs to no family; otherwise it is a position
    // in families().
    const TDemoFamily* tFamily = tNode.family >= 0 ? &pCatalog.families()[size_t(tNode.family)] : nullptr;
    if (tNode.picture) {
      // A node's picture takes the colour of its first family.
      unsigned int tColour = 0x607080;
      // Takes the first family, in catalogue order, whose leaf node shares the first seven
      // characters. A node 12345670 thus gets the colour of a family at leaf 12345678; without a
      // match the grey default stays.
      for (const TDemoFamily& f : pCatalog.families()) {
        if (f.leafNodeId == tNode.nodeId || f.leafNodeId.left(7) == tNode.nodeId.left(7)) {
          tColour = f.colour;
          break;
        }
      }
      tNodes.entries.emplace_back(
          QStringLiteral("N_%1.jpg").arg(tNode.nodeId),
          DemoPicture(TDemoPictureKind::Node, tColour, 240, 160, tNode.sortOrder / 10));
    }
    // One page per language. The family is passed on only for nodes with documents, so the drawing
    // link appears only on their pages.
    if (tNode.infoPage)
      for (const QString& tLang : DemoLanguages())
        tNodes.entries.emplace_back(QStringLiteral("I_%1_%2.htm").arg(tNode.nodeId, tLang),
                                    nodeInfoPage(tNode, tLang, tFamily && tNode.documents ? tFamily : nullptr));
    // Both are needed, since the document names and texts are built from the family's code.
    if (tNode.documents && tFamily) {
      for (const QString& tLang : DemoLanguages())
        tDocuments.entries.emplace_back(
            DemoDocumentName(*tFamily, tLang),
            pdfDocument(QStringLiteral("Korvane %1 - %2").arg(tFamily->code, tLang == QLatin1String("DE")
                                                                                 ? QStringLiteral("Betriebsanleitung")
                                                                                 : QStringLiteral("Operating instructions"))));
      // The drawing's name has no language part, so it is added once, outside the language loop.
      tDocuments.entries.emplace_back(DemoDrawingName(*tFamily),
                                      pdfDocument(QStringLiteral("Korvane %1 - Massbild").arg(tFamily->code)));
    }
  }

  // The fallback picture of the product pages, under its folder name.
  TDemoArchive tDefault{QStringLiteral("Standard01.zip"), {}};
  tDefault.entries.emplace_back(QStringLiteral("Default/no_pic.jpg"),
                                DemoPicture(TDemoPictureKind::NoPicture, 0, 160, 120));
  return {tProducts, tNodes, tDocuments, tDefault};
}

// For a family with the code K10 and the language DE this gives D_K10_DE.pdf. Use this function
// wherever the document is named, so that the reference and the archive entry stay equal.
QString DemoDocumentName(const TDemoFamily& pFamily, const QString& pLangISO) {
  return QStringLiteral("D_%1_%2.pdf").arg(pFamily.code, pLangISO);
}

QString DemoDrawingName(const TDemoFamily& pFamily) { return QStringLiteral("Z_%1.pdf").arg(pFamily.code); }

// These names repeat what DemoWriteDataFiles puts into Settings/Default/. The start pages are
// written there for each of DemoLanguages(), so a further language also needs a line here.
QStringList DemoDefaultFiles() {
  return {QStringLiteral("VuL.HTM"), QStringLiteral("no_pic.jpg"), QStringLiteral("Default.jpg"),
          QStringLiteral("Startseite_DE.htm"), QStringLiteral("Startseite_EN.htm")};
}

// Writes pEntries as a new archive and returns false after reporting the error. pPath must contain
// a forward slash, because the folder to create is the part before the last one.
bool DemoWriteZip(TDemoContext& pCtx, const QString& pPath,
                  const std::vector<std::pair<QString, QByteArray>>& pEntries) {
  if (!pCtx.makeDir(pPath.left(pPath.lastIndexOf(QLatin1Char('/'))))) return false;
  // The result is ignored because the file is usually just absent; ZIP_TRUNCATE makes the archive
  // start empty in either case.
  QFile::remove(pPath);
  int tError = 0;
  zip_t* tZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &tError);
  // There is no archive handle to ask for a text after a failed open, so the bare error number is
  // reported.
  if (!tZip) return pCtx.fail(QStringLiteral("Cannot create %1 (libzip error %2)").arg(pPath).arg(tError));
  for (const auto& [tName, tBytes] : pEntries) {
    // The buffers live in pEntries until zip_close has written them.
    zip_source_t* tSource = zip_source_buffer(tZip, tBytes.constData(), zip_uint64_t(tBytes.size()), 0);
    // On success the archive takes over the source; on failure it still belongs to this function
    // and is freed below. A name that occurs twice replaces the earlier entry instead of failing.
    const zip_int64_t tIndex =
        tSource ? zip_file_add(tZip, tName.toUtf8().constData(), tSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                : -1;
    if (tIndex < 0) {
      if (tSource) zip_source_free(tSource);
      // The text must be copied before zip_discard, which frees the handle it comes from.
      const QString tText = QString::fromUtf8(zip_strerror(tZip));
      zip_discard(tZip);
      return pCtx.fail(QStringLiteral("Cannot add %1 to %2: %3").arg(tName, pPath, tText));
    }
    // Pictures are compressed already.
    if (tName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
      zip_set_file_compression(tZip, zip_uint64_t(tIndex), ZIP_CM_STORE, 0);
  }
  // Only now is the archive written, so disk errors show up here. After a failed close the handle
  // remains open and has to be discarded.
  if (zip_close(tZip) != 0) {
    const QString tText = QString::fromUtf8(zip_strerror(tZip));
    zip_discard(tZip);
    return pCtx.fail(QStringLiteral("Cannot write %1: %2").arg(pPath, tText));
  }
  return true;
}

bool DemoWriteDataFiles(TDemoContext& pCtx, const TDemoCatalog& pCatalog) {
  const TDemoLayout& tL = pCtx.layout;
  for (const TDemoArchive& tArchive : DemoDataArchives(pCatalog)) {
    // An entry without bytes, such as a picture that could not be made, stops the run before its
    // archive is written. Archives finished earlier stay on disk.
    for (const auto& tEntry : tArchive.entries)
      if (tEntry.second.isEmpty()) return pCtx.fail(QStringLiteral("Empty data file %1").arg(tEntry.first));
    if (!DemoWriteZip(pCtx, tL.release(QStringLiteral("LMData/") + tArchive.fileName), tArchive.entries))
      return false;
  }

  // The path ends in a slash because the file names are appended directly. In the chain below, the
  // first write that fails skips the rest.
  const QString tDefault = tL.release(QStringLiteral("Settings/Default/"));
  // Default.jpg is the node picture of trees without node pictures.
  if (!pCtx.writeFile(tDefault + QStringLiteral("VuL.HTM"), termsPage()) ||
      !pCtx.writeFile(tDefault + QStringLiteral("VuL.PDF"),
                      pdfDocument(QStringLiteral("Verkaufs- und Lieferbedingungen (Demo)"))) ||
      !pCtx.writeFile(tL.release(QStringLiteral("Info/Hinweise.txt")),
                      QByteArrayLiteral("Hinweise zum Demo-Katalog\r\n\r\nAlle Artikel und Preise sind erfunden.\r\n")) ||
      !pCtx.writeFile(tL.release(QStringLiteral("Info/Neuheiten.txt")),
                      QByteArrayLiteral("Neu in dieser Ausgabe\r\n\r\nDrei neue Geraete-Reihen.\r\n")) ||
      !pCtx.writeFile(tDefault + QStringLiteral("no_pic.jpg"),
                      DemoPicture(TDemoPictureKind::NoPicture, 0, 160, 120)) ||
      !pCtx.writeFile(tDefault + QStringLiteral("Default.jpg"),
                      DemoPicture(TDemoPictureKind::Node, 0x607080, 240, 160)))
    return false;
  // The language code becomes part of the file name, as in Startseite_DE.htm.
  for (const QString& tLang : DemoLanguages())
    if (!pCtx.writeFile(tDefault + QStringLiteral("Startseite_%1.htm").arg(tLang), startPage(tLang)))
      return false;

  const QString tCss = tL.release(QStringLiteral("Settings/Stylesheets/CSS/"));
  const char* const kSheets[] = {"MainStyleSheets.css", "QELVRA.CSS", "webapps_MSIE.css",
                                 "webapps_MSIE_7.css", "select_fix.css"};
  // Only MainStyleSheets.css receives rules; the other four get a single CSS comment, so they
  // exist without changing the look.
  for (const char* tSheet : kSheets) {
    const QByteArray tContent = QLatin1String(tSheet) == QLatin1String("MainStyleSheets.css")
                                    ? styleSheet()
                                    : QByteArrayLiteral("/* Korvane catalogue: no further rules */\r\n");
    if (!pCtx.writeFile(tCss + QString::fromLatin1(tSheet), tContent)) return false;
  }
  // The pictures the product pages take from the style sheets' folder.
  return pCtx.writeFile(tCss + QStringLiteral("images/arrow_red.gif"), pixelGif(0xC8102E)) &&
         pCtx.writeFile(tCss + QStringLiteral("images/goup.gif"), pixelGif(0x1F5F8F));
}
