/*
 * Turns an HTML page into paragraphs, tables and inline drawings in a pugixml tree, together with
 * the bytes of its pictures. ConvertHtmlToDocx reads and parses the page, then one TConverter
 * walks the libxml2 tree recursively and appends to the result as it goes. The walk's methods
 * share one open paragraph and the bold and italic state: inline content joins the open paragraph,
 * while blocks and tables close it. Pictures are numbered in the order found, and that number ties
 * a drawing in the body to its entry in the picture list.
 */
#include "exchange/word/HtmlToDocx.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"

namespace {

constexpr qint64 kMaxPageSize = 16ll * 1024 * 1024;
constexpr qint64 kMaxPictureSize = 16ll * 1024 * 1024;
// Walk returns without reading deeper levels, so extreme nesting cannot exhaust the stack; the
// content down there is dropped.
constexpr int kMaxDepth = 128;
// An inch has 914400 EMU, so at 96 pixels per inch one pixel is 914400 / 96 = 9525.
constexpr qint64 kEmuPerPixel = 9525;
// Reached by a picture 576 pixels wide: 576 * 9525 = 5486400.
constexpr qint64 kMaxWidthEmu = 5486400;  // six inches

// A missing, unreadable, oversized or empty file gives the same empty array, so callers treat
// empty as failure.
QByteArray ReadLimited(const QString& pFile, qint64 pLimit) {
  QFile lFile(pFile);
  if (lFile.size() > pLimit || !lFile.open(QIODevice::ReadOnly)) return {};
  return lFile.readAll();
}

// The picture's type and size in pixels from its header; false for others.
bool PictureInfo(const QByteArray& b, QString& pExt, int& pWidth, int& pHeight) {
  // The step through quint8 matters where char is signed: 0xFF would otherwise widen to 0xFFFFFFFF
  // and spoil the shifts below.
  auto u = [&b](qsizetype i) { return quint32(quint8(b.at(i))); };
  if (b.size() >= 24 && b.startsWith("\x89PNG\r\n\x1a\n")) {
    pExt = QStringLiteral("png");
    // A PNG starts with its IHDR chunk, so width and height stand at bytes 16 and 20, high byte
    // first: 00 00 02 80 is 640.
    pWidth = int(u(16) << 24 | u(17) << 16 | u(18) << 8 | u(19));
    pHeight = int(u(20) << 24 | u(21) << 16 | u(22) << 8 | u(23));
    return pWidth > 0 && pHeight > 0;
  }
  if (b.size() >= 10 && (b.startsWith("GIF87a") || b.startsWith("GIF89a"))) {
    pExt = QStringLiteral("gif");
    // GIF stores the low byte first: 40 01 is 0x40 + 0x01 * 256 = 320.
    pWidth = int(u(6) | u(7) << 8);
    pHeight = int(u(8) | u(9) << 8);
    return pWidth > 0 && pHeight > 0;
  }
  if (b.size() >= 4 && u(0) == 0xFF && u(1) == 0xD8) {
    pExt = QStringLiteral("jpeg");
    qsizetype i = 2;
    // A JPEG segment is FF, a marker and a two-byte length that counts itself but not the marker.
    // A segment at 2 with length 16 therefore puts the next one at 2 + 2 + 16 = 20. The bound
    // keeps the reads up to i + 8 inside the data.
    while (i + 9 < b.size()) {
      if (u(i) != 0xFF) return false;
      const quint32 lMarker = u(i + 1);
      const qsizetype lLength = qsizetype(u(i + 2) << 8 | u(i + 3));
      // These markers are the frame headers, which hold the height before the width. C4, C8 and CC
      // lie in the same range but carry other data.
      if (lMarker >= 0xC0 && lMarker <= 0xCF && lMarker != 0xC4 && lMarker != 0xC8 && lMarker != 0xCC) {
        pHeight = int(u(i + 5) << 8 | u(i + 6));
        pWidth = int(u(i + 7) << 8 | u(i + 8));
        return pWidth > 0 && pHeight > 0;
      }
      if (lLength < 2) return false;
      i += 2 + lLength;
    }
  }
  return false;
}

class TConverter {
 public:
  TConverter(const QString& pFolder, TWordInsertedContent& pContent) : vFolder(pFolder), vContent(pContent) {}

  // Handles the children of pNode, not pNode itself, so the document node or a table cell can be
  // the root. Output is appended in page order: <p>a<b>c</b></p> gives one w:p with two runs, the
  // second one bold.
  void Walk(xmlNode* pNode, pugi::xml_node pContainer, int pDepth) {
    if (pDepth > kMaxDepth) return;
    for (xmlNode* c = pNode->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        Text(pContainer, QString::fromUtf8(reinterpret_cast<const char*>(c->content)));
        continue;
      }
      if (c->type != XML_ELEMENT_NODE) continue;
      const QByteArray lName = QByteArray(reinterpret_cast<const char*>(c->name)).toLower();
      if (lName == "script" || lName == "style" || lName == "head" || lName == "title" || lName == "noscript")
        continue;
      if (lName == "br") {
        Paragraph(pContainer).append_child("w:r").append_child("w:br");
      } else if (lName == "img") {
        Picture(pContainer, c);
      } else if (lName == "table") {
        // Closed here because Table returns early when it finds no rows; text after the table must
        // not join the paragraph before it even then.
        vParagraph = {};
        Table(c, pContainer, pDepth + 1);
      } else if (IsBlock(lName)) {
        vParagraph = {};
        // Restored after the children, so a heading's bold ends with it while a block inside bold
        // text stays bold.
        const bool lBold = vBold;
        if (lName.size() == 2 && lName[0] == 'h' && lName[1] >= '1' && lName[1] <= '6') vBold = true;
        Walk(c, pContainer, pDepth + 1);
        vBold = lBold;
        // Text that follows the block starts a paragraph of its own.
        vParagraph = {};
      } else {
        const bool lBold = vBold;
        const bool lItalic = vItalic;
        if (lName == "b" || lName == "strong" || lName == "th") vBold = true;
        if (lName == "i" || lName == "em") vItalic = true;
        Walk(c, pContainer, pDepth + 1);
        vBold = lBold;
        vItalic = lItalic;
      }
    }
  }

 private:
  // List elements count as plain blocks, so their items become paragraphs without bullets or
  // numbers.
  static bool IsBlock(const QByteArray& pName) {
    for (const char* lBlock :
         {"p",  "div", "h1", "h2",         "h3",  "h4",      "h5",      "h6",     "li",     "ul",   "ol",
          "dl", "dt",  "dd", "blockquote", "pre", "section", "article", "header", "footer", "body", "html"})
      if (pName == lBlock) return true;
    return false;
  }

  // Creates the paragraph on first use, so an empty block leaves nothing behind. An open paragraph
  // is returned whatever pContainer is; code that changes the container must reset vParagraph
  // first, as Table does for each cell.
  pugi::xml_node Paragraph(pugi::xml_node pContainer) {
    if (!vParagraph) vParagraph = pContainer.append_child("w:p");
    return vParagraph;
  }

  void Text(pugi::xml_node pContainer, const QString& pText) {
    // simplified() trims both ends and folds inner white space to one blank. Below, one blank is
    // put back at an end that had some, so neighbouring inline elements stay apart: "a <b>b</b>"
    // gives the runs "a " and "b".
    QString lText = pText.simplified();
    if (lText.isEmpty()) {
      // Between inline elements white space is a real blank; with no paragraph open it is only the
      // layout of the source.
      if (vParagraph && !pText.isEmpty())
        lText = QStringLiteral(" ");
      else
        return;
    } else {
      if (pText.at(0).isSpace() && vParagraph) lText.prepend(QLatin1Char(' '));
      if (pText.back().isSpace()) lText.append(QLatin1Char(' '));
    }
    pugi::xml_node lRun = Paragraph(pContainer).append_child("w:r");
    if (vBold || vItalic) {
      pugi::xml_node lProps = lRun.append_child("w:rPr");
      if (vBold) lProps.append_child("w:b");
      if (vItalic) lProps.append_child("w:i");
    }
    pugi::xml_node t = lRun.append_child("w:t");
    // Without this attribute a word processor may drop the blanks at the ends of the text.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(lText.toUtf8().constData());
  }

  // Collects the rows first, because the widest one fixes the grid that is written before them.
  // Cells are then filled through Walk, which comes back here for a nested table.
  void Table(xmlNode* pTable, pugi::xml_node pContainer, int pDepth) {
    std::vector<std::vector<xmlNode*>> lRows;
    std::vector<xmlNode*> lPending{pTable};
    // Rows of this table only: thead, tbody and tfoot are looked into, nested tables not.
    for (xmlNode* c = pTable->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      const QByteArray lName = QByteArray(reinterpret_cast<const char*>(c->name)).toLower();
      std::vector<xmlNode*> lTrs;
      if (lName == "tr") lTrs.push_back(c);
      if (lName == "thead" || lName == "tbody" || lName == "tfoot")
        for (xmlNode* r = c->children; r; r = r->next)
          if (r->type == XML_ELEMENT_NODE &&
              QByteArray(reinterpret_cast<const char*>(r->name)).toLower() == "tr")
            lTrs.push_back(r);
      for (xmlNode* r : lTrs) {
        std::vector<xmlNode*> lCells;
        for (xmlNode* d = r->children; d; d = d->next) {
          if (d->type != XML_ELEMENT_NODE) continue;
          const QByteArray lCell = QByteArray(reinterpret_cast<const char*>(d->name)).toLower();
          if (lCell == "td" || lCell == "th") lCells.push_back(d);
        }
        if (!lCells.empty()) lRows.push_back(lCells);
      }
    }
    // Also keeps the division by lColumns below from meeting zero, as each stored row has at least
    // one cell.
    if (lRows.empty()) return;
    size_t lColumns = 0;
    for (const auto& r : lRows) lColumns = std::max(lColumns, r.size());
    pugi::xml_node lTbl = pContainer.append_child("w:tbl");
    pugi::xml_node lProps = lTbl.append_child("w:tblPr");
    pugi::xml_node lWidth = lProps.append_child("w:tblW");
    lWidth.append_attribute("w:w") = 0;
    lWidth.append_attribute("w:type") = "auto";
    pugi::xml_node lBorders = lProps.append_child("w:tblBorders");
    for (const char* lSide : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
      pugi::xml_node b = lBorders.append_child(lSide);
      b.append_attribute("w:val") = "single";
      // Border sizes are eighths of a point, so this is half a point.
      b.append_attribute("w:sz") = 4;
    }
    pugi::xml_node lGrid = lTbl.append_child("w:tblGrid");
    // In twentieths of a point: three columns get 8600 / 3 = 2866 each, about two inches.
    const int lColWidth = int(8600 / lColumns);
    for (size_t i = 0; i < lColumns; ++i) lGrid.append_child("w:gridCol").append_attribute("w:w") = lColWidth;
    for (const auto& r : lRows) {
      pugi::xml_node lTr = lTbl.append_child("w:tr");
      // Short rows are filled up with empty cells: rows of three and one cells both get three.
      for (size_t i = 0; i < lColumns; ++i) {
        pugi::xml_node lTc = lTr.append_child("w:tc");
        pugi::xml_node lTcW = lTc.append_child("w:tcPr").append_child("w:tcW");
        lTcW.append_attribute("w:w") = lColWidth;
        lTcW.append_attribute("w:type") = "dxa";
        // A paragraph still open from outside would draw the cell's text out of the table.
        const pugi::xml_node lOuter = vParagraph;
        vParagraph = {};
        const bool lBold = vBold;
        if (i < r.size()) {
          // Walk does not look at the name of its root, so a header cell is made bold here.
          if (QByteArray(reinterpret_cast<const char*>(r[i]->name)).toLower() == "th") vBold = true;
          Walk(r[i], lTc, pDepth + 1);
        }
        vBold = lBold;
        // A cell without any paragraph is invalid, so an empty or added cell gets a blank one.
        if (!lTc.child("w:p")) lTc.append_child("w:p");
        // A cell ends with a paragraph.
        if (!lTc.last_child().name() || std::strcmp(lTc.last_child().name(), "w:p") != 0)
          lTc.append_child("w:p");
        vParagraph = lOuter;
      }
    }
    vParagraph = {};
  }

  // Adds a drawing and its picture entry, or nothing: the refusals all come before the tree or the
  // list is touched, so a skipped picture leaves neither an empty run nor a gap in the numbers.
  void Picture(pugi::xml_node pContainer, xmlNode* pImg) {
    xmlChar* lSrc = xmlGetProp(pImg, reinterpret_cast<const xmlChar*>("src"));
    if (!lSrc) return;
    const QString lName = QString::fromUtf8(reinterpret_cast<const char*>(lSrc));
    xmlFree(lSrc);
    // Only pictures of the page's own folder, never a link.
    if (lName.contains(QLatin1String("://")) || !IsNameInsideFolder(lName)) return;
    const QString lPath = ResolveFileNoCase(vFolder, lName);
    // The name was checked as written; the resolved path, which is the one read, is checked as
    // well.
    if (lPath.isEmpty() || !IsPathInsideFolder(lPath, vFolder)) return;
    TWordInsertedPicture lPicture;
    lPicture.Data = ReadLimited(lPath, kMaxPictureSize);
    int lWidth = 0;
    int lHeight = 0;
    // Empty data from a failed or refused read also ends here.
    if (!PictureInfo(lPicture.Data, lPicture.Extension, lWidth, lHeight)) return;
    // Unique within this page only, so whoever inserts the content into a document has to replace
    // it.
    lPicture.RelationId = QStringLiteral("rIdImg%1").arg(vContent.Pictures.size() + 1);
    qint64 cx = qint64(lWidth) * kEmuPerPixel;
    qint64 cy = qint64(lHeight) * kEmuPerPixel;
    // Wide pictures shrink in proportion; small ones are not enlarged. 1152 x 400 pixels is
    // 10972800 x 3810000 EMU and becomes 5486400 x 1905000. cy comes first because it needs the
    // old cx.
    if (cx > kMaxWidthEmu) {
      cy = cy * kMaxWidthEmu / cx;
      cx = kMaxWidthEmu;
    }
    const int lId = int(vContent.Pictures.size() + 1);
    pugi::xml_node lInline =
        Paragraph(pContainer).append_child("w:r").append_child("w:drawing").append_child("wp:inline");
    pugi::xml_node lExtent = lInline.append_child("wp:extent");
    lExtent.append_attribute("cx") = cx;
    lExtent.append_attribute("cy") = cy;
    pugi::xml_node lDocPr = lInline.append_child("wp:docPr");
    lDocPr.append_attribute("id") = lId;
    lDocPr.append_attribute("name") = QStringLiteral("Bild %1").arg(lId).toUtf8().constData();
    pugi::xml_node lData = lInline.append_child("a:graphic");
    lData.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    lData = lData.append_child("a:graphicData");
    lData.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node lPic = lData.append_child("pic:pic");
    lPic.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node lNv = lPic.append_child("pic:nvPicPr");
    pugi::xml_node lC = lNv.append_child("pic:cNvPr");
    lC.append_attribute("id") = lId;
    lC.append_attribute("name") = QFileInfo(lPath).fileName().toUtf8().constData();
    lNv.append_child("pic:cNvPicPr");
    pugi::xml_node lFill = lPic.append_child("pic:blipFill");
    lFill.append_child("a:blip").append_attribute("r:embed") = lPicture.RelationId.toUtf8().constData();
    lFill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node lXfrm = lPic.append_child("pic:spPr").append_child("a:xfrm");
    pugi::xml_node lOff = lXfrm.append_child("a:off");
    lOff.append_attribute("x") = 0;
    lOff.append_attribute("y") = 0;
    pugi::xml_node lExt = lXfrm.append_child("a:ext");
    lExt.append_attribute("cx") = cx;
    lExt.append_attribute("cy") = cy;
    lXfrm.parent().append_child("a:prstGeom").append_attribute("prst") = "rect";
    // Comes last, since the numbers above are taken from the list's size and the move empties
    // lPicture.
    vContent.Pictures.push_back(std::move(lPicture));
  }

  QString vFolder;
  TWordInsertedContent& vContent;
  // The open paragraph for inline content; an empty handle makes the next content start one.
  pugi::xml_node vParagraph;
  bool vBold = false;
  bool vItalic = false;
};

}  // namespace

// pContent is left untouched when this returns false. An empty page counts as unreadable.
bool ConvertHtmlToDocx(const QString& pFileName, TWordInsertedContent& pContent) {
  const QByteArray lData = ReadLimited(pFileName, kMaxPageSize);
  if (lData.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Word export: the page %1 cannot be read").arg(pFileName));
    return false;
  }
  // NOIMPLIED adds no html or body around a fragment, which Walk does not need, and NONET forbids
  // network access. The size fits an int because of kMaxPageSize.
  htmlDocPtr lHtml = htmlReadMemory(lData.constData(), int(lData.size()), nullptr, "UTF-8",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                        HTML_PARSE_NOWARNING | HTML_PARSE_NOIMPLIED);
  if (!lHtml) {
    TLogInfo::AddLog(QStringLiteral("Word export: the page %1 is no HTML").arg(pFileName));
    return false;
  }
  pContent.Body = std::make_unique<pugi::xml_document>();
  pContent.Pictures.clear();
  pugi::xml_node lBody = pContent.Body->append_child("body");
  TConverter lConverter(QFileInfo(pFileName).absolutePath(), pContent);
  // libxml2 lays out the first fields of a document like those of a node, children included, so
  // the document can serve as the walk's root.
  lConverter.Walk(reinterpret_cast<xmlNode*>(lHtml), lBody, 0);
  xmlFreeDoc(lHtml);
  return true;
}
