#pragma once
// Writes the product information page of a tree node as one HTML text: the
// catalogue's style sheets, an optional node picture, and per data page a
// titled section with the page's HTML fragments and its document links.
// Data files are resolved through the data controller (which extracts
// archive members into its cache) and linked as local files.
//
// The page declares UTF-8 and is to be written in it. Texts from the data
// (page names, link descriptions, node captions) are HTML-encoded; the
// fragments are HTML already and are copied with their pictures and links
// rewritten.
#include <QString>

class TLMRTreeNodeItem;
class tLMRDataController;
class tLMRNodeDataItem;
class tLMRNodeDataPageItem;

class TLMRDataHTMLCreator {
 public:
  virtual ~TLMRDataHTMLCreator();

  // The style-sheet folder (a delimiter is added) and the data controller
  // (not owned); false when the folder does not exist or there is none.
  virtual bool Init(const QString& pCSSPath, tLMRDataController* pLMRDataController);

  // The page in pLanguage for the node's data; pTreeNode gives the caption
  // of links without description. pIncludeNodeImagePath: the local path of
  // the node picture, or empty.
  virtual QString CreateLMRDataHTMLString(const QString& pLanguage, const tLMRNodeDataItem& pNodeData,
                                          const TLMRTreeNodeItem* pTreeNode, const QString& pIncludeNodeImagePath);
  // The node's key text, "_", pLanguage, "_IMG" with a picture, ".HTM".
  virtual QString GetTemporaryNodeFilename(const QString& pLanguage, const tLMRNodeDataItem& pNodeData,
                                           bool pWithNodeImage) const;

  // Parts of the page.
  // An HTML fragment with each picture resolved to its data file (or the
  // "Default\no_pic.jpg" picture; dropped when neither exists) and each link
  // without "://" made a web link.
  virtual QString RewriteHTMLFragment(const QString& pText);
  virtual QString GetHTMLHeader();
  virtual QString GetHTMLFooter();
  virtual QString GetNodeImageHTML(const QString& pPath);
  virtual QString GetPageHeaderHTML(const tLMRNodeDataPageItem& pPage);
  virtual QString GetPageLinksHTML(const tLMRNodeDataPageItem& pPage);
  virtual QString GetPageContentHTML(const tLMRNodeDataPageItem& pPage);
  // The link text of a local file: "file://" and the path with "/".
  virtual QString GetFileLink(const QString& pPath);

  const QString& CSSPath() const { return vCSSPath; }
  tLMRDataController* LMRDataController() const { return vLMRDataController; }

 protected:
  // The link of a style-sheet folder file ("\" separates folders).
  QString StyleLink(const QString& pSubPath);

  QString vCSSPath;
  QString vLanguage;
  tLMRDataController* vLMRDataController = nullptr;
  const TLMRTreeNodeItem* vTreeNode = nullptr;
};
