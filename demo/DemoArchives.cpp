#include "demo/DemoArchives.h"

#include <zip.h>

#include <QFile>

#include "demo/DemoContent.h"
#include "demo/DemoLayout.h"
#include "demo/DemoPictures.h"

namespace {

QString htmlEscaped(const QString& pText) { return pText.toHtmlEscaped(); }

QByteArray htmlPage(const QString& pTitle, const QString& pBody) {
  return DemoAnsi(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
                                 "<title>%1</title>\r\n</head>\r\n<body>\r\n%2\r\n</body>\r\n</html>\r\n")
                      .arg(htmlEscaped(pTitle), pBody));
}

QByteArray nodeInfoPage(const TDemoTreeNode& pNode, const QString& pLang, bool pWithPicture) {
  QString tBody = QStringLiteral("<h2>%1</h2>\r\n<p>%2</p>")
                      .arg(htmlEscaped(pNode.title.in(pLang)), htmlEscaped(pNode.info.in(pLang)));
  if (pWithPicture) tBody += QStringLiteral("\r\n<p><IMG SRC=\"N_%1.jpg\"></p>").arg(pNode.nodeId);
  return htmlPage(pNode.title.in(pLang), tBody);
}

QByteArray startPage(const QString& pLang) {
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

std::vector<TDemoArchive> DemoDataArchives(const TDemoCatalog& pCatalog) {
  TDemoArchive tProducts{QStringLiteral("Produktbilder01.zip"), {}};
  for (const TDemoFamily& f : pCatalog.families()) {
    tProducts.entries.emplace_back(
        QStringLiteral("P_%1.jpg").arg(f.code),
        DemoPicture(TDemoPictureKind::Device, f.colour, 320, 240, int(f.code.size())));
  }

  TDemoArchive tNodes{QStringLiteral("Knotendaten01.zip"), {}};
  for (const TDemoTreeNode& tNode : pCatalog.treeNodes()) {
    const bool tPicture = tNode.treeType == 1;
    if (tPicture) {
      // A node's picture takes the colour of its first family.
      unsigned int tColour = 0x607080;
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
    for (const QString& tLang : DemoLanguages())
      tNodes.entries.emplace_back(QStringLiteral("I_%1_%2.htm").arg(tNode.nodeId, tLang),
                                  nodeInfoPage(tNode, tLang, tPicture));
  }

  // The fallback picture of the product pages, under its folder name.
  TDemoArchive tDefault{QStringLiteral("Standard01.zip"), {}};
  tDefault.entries.emplace_back(QStringLiteral("Default/no_pic.jpg"),
                                DemoPicture(TDemoPictureKind::NoPicture, 0, 160, 120));
  return {tProducts, tNodes, tDefault};
}

QStringList DemoDefaultFiles() {
  return {QStringLiteral("VuL.HTM"), QStringLiteral("no_pic.jpg"), QStringLiteral("Startseite_DE.htm"),
          QStringLiteral("Startseite_EN.htm")};
}

bool DemoWriteZip(TDemoContext& pCtx, const QString& pPath,
                  const std::vector<std::pair<QString, QByteArray>>& pEntries) {
  if (!pCtx.makeDir(pPath.left(pPath.lastIndexOf(QLatin1Char('/'))))) return false;
  QFile::remove(pPath);
  int tError = 0;
  zip_t* tZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &tError);
  if (!tZip) return pCtx.fail(QStringLiteral("Cannot create %1 (libzip error %2)").arg(pPath).arg(tError));
  for (const auto& [tName, tBytes] : pEntries) {
    // The buffers live in pEntries until zip_close has written them.
    zip_source_t* tSource = zip_source_buffer(tZip, tBytes.constData(), zip_uint64_t(tBytes.size()), 0);
    const zip_int64_t tIndex =
        tSource ? zip_file_add(tZip, tName.toUtf8().constData(), tSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                : -1;
    if (tIndex < 0) {
      if (tSource) zip_source_free(tSource);
      const QString tText = QString::fromUtf8(zip_strerror(tZip));
      zip_discard(tZip);
      return pCtx.fail(QStringLiteral("Cannot add %1 to %2: %3").arg(tName, pPath, tText));
    }
    // Pictures are compressed already.
    if (tName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
      zip_set_file_compression(tZip, zip_uint64_t(tIndex), ZIP_CM_STORE, 0);
  }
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
    for (const auto& tEntry : tArchive.entries)
      if (tEntry.second.isEmpty()) return pCtx.fail(QStringLiteral("Empty data file %1").arg(tEntry.first));
    if (!DemoWriteZip(pCtx, tL.release(QStringLiteral("LMData/") + tArchive.fileName), tArchive.entries))
      return false;
  }

  const QString tDefault = tL.release(QStringLiteral("Settings/Default/"));
  if (!pCtx.writeFile(tDefault + QStringLiteral("VuL.HTM"), termsPage()) ||
      !pCtx.writeFile(tDefault + QStringLiteral("no_pic.jpg"),
                      DemoPicture(TDemoPictureKind::NoPicture, 0, 160, 120)))
    return false;
  for (const QString& tLang : DemoLanguages())
    if (!pCtx.writeFile(tDefault + QStringLiteral("Startseite_%1.htm").arg(tLang), startPage(tLang)))
      return false;

  const QString tCss = tL.release(QStringLiteral("Settings/Stylesheets/CSS/"));
  const char* const kSheets[] = {"MainStyleSheets.css", "QELVRA.CSS", "webapps_MSIE.css",
                                 "webapps_MSIE_7.css", "select_fix.css"};
  for (const char* tSheet : kSheets) {
    const QByteArray tContent = QLatin1String(tSheet) == QLatin1String("MainStyleSheets.css")
                                    ? styleSheet()
                                    : QByteArrayLiteral("/* Korvane catalogue: no further rules */\r\n");
    if (!pCtx.writeFile(tCss + QString::fromLatin1(tSheet), tContent)) return false;
  }
  return true;
}
