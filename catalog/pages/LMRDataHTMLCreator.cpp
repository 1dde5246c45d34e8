/*
 * Assembles the HTML text piece by piece: the head with its style sheets, an optional picture, a
 * section per data page and the closing tags. CreateLMRDataHTMLString drives the run and leaves
 * the language and the tree node in members, where the part methods read them. Data links go
 * through the data controller to become local paths, and local paths go through the virtual
 * GetFileLink to become link text, so a subclass changes the form of the links by overriding that
 * one method. Init comes first, since the style links build on the folder it stores.
 */
#include "catalog/pages/LMRDataHTMLCreator.h"

#include <QFileInfo>

#include "catalog/tree/LMRTreeData.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kNoPicture = QStringLiteral("Default\\no_pic.jpg");

// A value inside a double-quoted attribute.
QString Attr(const QString& pValue) {
  // The ampersand has to go first: a quote already turned into &quot; would otherwise become
  // &amp;quot; in a later ampersand step.
  QString lValue = pValue;
  lValue.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  lValue.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  lValue.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  return lValue;
}

// The part of a data text between "<BODY>" and "</BODY>" (exactly so
// spelled); from the start when only the end marker is there; empty
// without the end marker.
QString BodyOf(const QString& pText) {
  static const QString kStart = QStringLiteral("<BODY>");
  static const QString kEnd = QStringLiteral("</BODY>");
  const qsizetype lStart = pText.indexOf(kStart);
  // For "x<BODY>ab</BODY>" the start marker is at 1, so the body runs from 7 up to the end marker
  // at 9 and gives "ab". Searching the end marker from lFrom keeps the length from going negative.
  const qsizetype lFrom = lStart < 0 ? 0 : lStart + kStart.size();
  const qsizetype lEnd = pText.indexOf(kEnd, lFrom);
  return lEnd < 0 ? QString() : pText.mid(lFrom, lEnd - lFrom);
}

// Rewrites each tag that begins with pTagStart and a double quote: its
// value runs to the next double quote directly before ">"; pRewrite gives
// the new tag (empty drops it). A tag without that end is left as it is.
template <typename TRewrite>
QString RewriteTags(const QString& pText, const QString& pTagStart, TRewrite&& pRewrite) {
  const QString lStart = pTagStart + QLatin1Char('"');
  static const QString kEnd = QStringLiteral("\">");
  QString lOut;
  qsizetype lPos = 0;
  for (;;) {
    const qsizetype lTag = pText.indexOf(lStart, lPos);
    if (lTag < 0) break;
    const qsizetype lValueStart = lTag + lStart.size();
    const qsizetype lValueEnd = pText.indexOf(kEnd, lValueStart);
    if (lValueEnd < 0) break;
    lOut += pText.mid(lPos, lTag - lPos);
    lOut += pRewrite(pText.mid(lValueStart, lValueEnd - lValueStart));
    // Scanning goes on behind the old tag in pText, never in lOut, so a replacement that begins
    // with pTagStart itself is not rewritten again and the loop comes to an end.
    lPos = lValueEnd + kEnd.size();
  }
  // Without a match lPos is still 0 and the text comes back whole; otherwise this adds what
  // follows the last rewritten tag, including a tag without an end.
  return lOut + pText.mid(lPos);
}

}  // namespace

TLMRDataHTMLCreator::~TLMRDataHTMLCreator() = default;

bool TLMRDataHTMLCreator::Init(const QString& pCSSPath, tLMRDataController* pLMRDataController) {
  // Both members are set even when the result is false. StyleLink appends file names directly to
  // vCSSPath and relies on the trailing slash.
  vCSSPath = WithTrailingSlash(NormalizePathSeparators(pCSSPath));
  vLMRDataController = pLMRDataController;
  return !pCSSPath.isEmpty() && QFileInfo(vCSSPath).isDir() && pLMRDataController;
}

QString TLMRDataHTMLCreator::GetTemporaryNodeFilename(const QString& pLanguage, const tLMRNodeDataItem& pNodeData,
                                                      bool pWithNodeImage) const {
  // The "_IMG" part gives the page with a picture another name than the page without one, so that
  // neither overwrites the other in the same folder.
  return pNodeData.TreeKey().GetKeyStr() + QLatin1Char('_') + pLanguage +
         (pWithNodeImage ? QStringLiteral("_IMG") : QString()) + QStringLiteral(".HTM");
}

QString TLMRDataHTMLCreator::CreateLMRDataHTMLString(const QString& pLanguage, const tLMRNodeDataItem& pNodeData,
                                                     const TLMRTreeNodeItem* pTreeNode,
                                                     const QString& pIncludeNodeImagePath) {
  // The part methods take only a page, so language and node must be in place before the first
  // section is built. The node is not owned and may be null; the pointer stays in the member until
  // the next call.
  vLanguage = pLanguage;
  vTreeNode = pTreeNode;
  QString lPage = GetHTMLHeader();
  // A picture path that names no existing file is passed over, and the page is written without a
  // picture instead of failing.
  if (!pIncludeNodeImagePath.isEmpty() && QFileInfo(pIncludeNodeImagePath).isFile())
    lPage += GetNodeImageHTML(pIncludeNodeImagePath);
  for (int i = 0; i < pNodeData.PageCount(); ++i) {
    const tLMRNodeDataPageItem* lDataPage = pNodeData.GetPageByIndex(i);
    // Order data and accessories show in grids; their pages only when they
    // also carry documents.
    if (lDataPage->Definition()->ContentType() != 0 && !lDataPage->PageHasData(vLanguage, ndtDataUnspecified)) continue;
    // A page of content type 0 gets here even without data for the language; it then shows its
    // title, an empty content area and the link up.
    lPage += GetPageHeaderHTML(*lDataPage) + GetPageContentHTML(*lDataPage) + GetPageLinksHTML(*lDataPage);
  }
  return lPage + GetHTMLFooter();
}

// Going through the virtual GetFileLink lets a subclass decide the form of style links as well as
// of data links.
QString TLMRDataHTMLCreator::StyleLink(const QString& pSubPath) { return GetFileLink(vCSSPath + pSubPath); }

QString TLMRDataHTMLCreator::GetHTMLHeader() {
  // The order of the sheets counts: between rules of equal weight the later sheet wins. The
  // conditional comment is read by Internet Explorer up to version 6 and skipped by other
  // browsers. The body tag stays open here until GetHTMLFooter closes it.
  const QStringList lLines = {
      QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
      QStringLiteral("<head  id=\"ctl00_MasterPageHead\">"),
      QStringLiteral("<title></title>"),
      QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />"),
      QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE-EmulateIE7\" />"),
      QStringLiteral("<style id=\"ct100_MainStyleSheets\" type=\"text/css\">@import \"") +
          Attr(StyleLink(QStringLiteral("MainStyleSheets.css"))) + QStringLiteral("\";</style>"),
      QStringLiteral("<link id=\"ct100_BrowserSpecificCssLink\" rel=\"stylesheet\" type=\"text/css\" "
                     "title=\"BrowserSpecificStyleSheet\" href=\"") +
          Attr(StyleLink(QStringLiteral("webapps_MSIE.css"))) + QStringLiteral("\" />"),
      QStringLiteral("<!--[if lte IE 6]>"),
      QStringLiteral("<link id=\"ctl00_select_fixCssLink\" media=\"screen\" type=\"text/css\" "
                     "rel=\"stylesheet\" href=\"") +
          Attr(StyleLink(QStringLiteral("select_fix.css"))) + QStringLiteral("\" />"),
      QStringLiteral("<![endif]-->"),
      QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
          Attr(StyleLink(QStringLiteral("webapps_MSIE_7.css"))) + QStringLiteral("\" />"),
      QStringLiteral("<style type=\"text/css\">@import \"") + Attr(StyleLink(QStringLiteral("QELVRA.CSS"))) +
          QStringLiteral("\";</style>"),
      QStringLiteral("</head>"),
      QStringLiteral("<body id=\"ctl00_bodyElement\" class=\"page-type-content\">"),
  };
  // join puts breaks only between the lines, so the last one is added to start the next part on a
  // line of its own.
  return lLines.join(kCRLF) + kCRLF;
}

QString TLMRDataHTMLCreator::GetHTMLFooter() { return QStringLiteral("</body>") + kCRLF + QStringLiteral("</html>"); }

QString TLMRDataHTMLCreator::GetNodeImageHTML(const QString& pPath) {
  const QString lLink = GetFileLink(pPath);
  const qsizetype lCut = std::max(lLink.lastIndexOf(QLatin1Char('\\')), lLink.lastIndexOf(QLatin1Char(':')));
  // A link with neither a backslash nor a colon, such as the relative "pic.png", is its own
  // alternative text.
  const QString lAlt = lCut < 0 ? lLink : lLink.mid(lCut + 1);
  return QStringLiteral("<IMG SRC=\"") + Attr(lLink) + QStringLiteral("\" alt=\"") + Attr(lAlt) +
         QStringLiteral("\" >");
}

QString TLMRDataHTMLCreator::GetPageHeaderHTML(const tLMRNodeDataPageItem& pPage) {
  const tLMRNodeDataPageDefinitionItem* lDefinition = pPage.Definition();
  // The anchor is the target of the "#" link that GetPageLinksHTML writes under the same section,
  // so both must use the definition's ID with the same encoding.
  return QStringLiteral("<a name=\"") + Attr(lDefinition->ID()) + QStringLiteral("\"></a>") + kCRLF +
         QStringLiteral("<div class=\"vemt_topicHeader\">") + kCRLF + QStringLiteral("<span>") +
         HTMLEncodeText(lDefinition->GetName(vLanguage)) + QStringLiteral("</span>") + kCRLF +
         QStringLiteral("</div>") + kCRLF;
}

QString TLMRDataHTMLCreator::GetPageContentHTML(const tLMRNodeDataPageItem& pPage) {
  QString lContent = QStringLiteral("<div class=\"vemt_topicArea\">");
  const int lCount = pPage.GetDataCountForLanguage(vLanguage);
  for (int i = 0; i < lCount; ++i) {
    const tLMRNodeDataPageDataItem* lItem = pPage.GetDataForLanguage(vLanguage, i);
    // Only HTML items are copied into the page. Items of type ndtDataUnspecified become links in
    // GetPageLinksHTML, and other types show in neither place.
    if (lItem->DataTypeT() != ndtHTM || !vLMRDataController) continue;
    const QString lText = vLMRDataController->GetAsString(lItem->DataLink());
    if (lText.isEmpty()) continue;
    lContent += RewriteHTMLFragment(BodyOf(lText)) + kCRLF;
  }
  return lContent + QStringLiteral("</div>");
}

QString TLMRDataHTMLCreator::GetPageLinksHTML(const tLMRNodeDataPageItem& pPage) {
  QString lLinks;
  const int lCount = pPage.GetDataCountForLanguage(vLanguage);
  if (lCount > 0) {
    lLinks += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + kCRLF;
    for (int i = 0; i < lCount; ++i) {
      const tLMRNodeDataPageDataItem* lItem = pPage.GetDataForLanguage(vLanguage, i);
      if (lItem->DataTypeT() != ndtDataUnspecified || !vLMRDataController) continue;
      const QString lPath = vLMRDataController->GetFilepath(lItem->DataLink());
      // A document that the data controller cannot resolve gets no row, so the page carries no
      // dead link for it.
      if (lPath.isEmpty()) continue;
      QString lDescription = lItem->DataLinkDescription();
      // The node's caption in the page language stands in for a missing description; without a
      // node the description stays empty.
      if (lDescription.isEmpty() && vTreeNode) lDescription = vTreeNode->GetText(vLanguage);
      lLinks += QStringLiteral("  <tr><td>") + kCRLF + QStringLiteral("    <img src=\"") +
                Attr(StyleLink(QStringLiteral("images\\arrow_red.gif"))) + QStringLiteral("\" alt=\"\" />") +
                kCRLF + QStringLiteral("    <a href=\"") + Attr(GetFileLink(lPath)) +
                QStringLiteral("\" target=\"_blank\">") + HTMLEncodeText(lDescription) + QStringLiteral("</a>") +
                kCRLF + QStringLiteral("  </td></tr>") + kCRLF;
    }
    lLinks += QStringLiteral("</table>") + kCRLF;
  }
  return lLinks + QStringLiteral("<div class=\"goUpDiv\">") + kCRLF + QStringLiteral("<a href=\"#") +
         Attr(pPage.Definition()->ID()) + QStringLiteral("\"><img src=\"") +
         Attr(StyleLink(QStringLiteral("images\\goup.gif"))) + QStringLiteral("\"  alt=\"Up\" />") + kCRLF +
         QStringLiteral("</div>") + kCRLF;
}

QString TLMRDataHTMLCreator::GetFileLink(const QString& pPath) {
  return QStringLiteral("file://") + QString(pPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString TLMRDataHTMLCreator::RewriteHTMLFragment(const QString& pText) {
  // Pictures: the data file of the source's file name, else the default
  // picture; a picture that cannot be shown is dropped.
  const QString lWithPictures = RewriteTags(pText, QStringLiteral("<IMG SRC="), [this](const QString& pSource) {
    if (pSource.isEmpty() || !vLMRDataController) return QString();
    // Without a "/" lastIndexOf gives -1 and mid starts at 0, so "a.gif" is looked up as it is,
    // while "img/a.gif" is looked up as "a.gif".
    QString lPath = vLMRDataController->GetFilepath(pSource.mid(pSource.lastIndexOf(QLatin1Char('/')) + 1));
    if (lPath.isEmpty()) lPath = vLMRDataController->GetFilepath(kNoPicture);
    if (lPath.isEmpty()) return QString();
    const QString lLink = Attr(GetFileLink(lPath));
    return QStringLiteral("<IMG SRC=\"") + lLink + QStringLiteral("\" alt=\"") + lLink + QStringLiteral("\">");
  });
  // Links: a target without a scheme is a web address.
  return RewriteTags(lWithPictures, QStringLiteral("<A HREF="), [](const QString& pTarget) {
    const QString lTarget = pTarget.contains(QLatin1String("://")) ? pTarget : QStringLiteral("HTTP://") + pTarget;
    // The target comes out of HTML and is already encoded, so it is not sent through Attr, which
    // would turn its "&amp;" into "&amp;amp;".
    return QStringLiteral("<A HREF=\"") + lTarget + QStringLiteral("\">");
  });
}
