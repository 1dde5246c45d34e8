#pragma once
// Values of a cart by name, as the exports with catalogued or template
// fields ask for them: "[*DATALANG*]" in a name (any case) becomes the
// export's data language first.
#include <QString>

class TSCTemplate;
class TSCPositionArticle;

// pName with every "[*DATALANG*]", compared without case, replaced.
QString ExpandDataLanguage(const QString& pName, const QString& pLanguageISO);

class TSCValueLookup {
 public:
  TSCValueLookup(TSCTemplate* pDocument, const QString& pLanguageISO)
      : vDocument(pDocument), vLanguageISO(pLanguageISO) {}

  // The document's value, else the header's; empty without a document.
  QString HeaderValue(const QString& pName) const;
  // pDocumentFirst: the document's value, and the position's only when
  // that is empty; else the position's alone.
  QString PositionValue(TSCPositionArticle& pPosition, const QString& pName, bool pDocumentFirst) const;

 private:
  TSCTemplate* vDocument;
  QString vLanguageISO;
};
