#pragma once
// Fills a word-processor template (.docx) with the data of one cart, as our
// own filler of the package: the template is read into memory and never
// changed; merge fields are replaced by values asked through three events;
// the content of the bookmarks "BOM" and "TechData" is repeated once per
// position (a table row when the bookmark spans one row of a larger
// table); the result is written as a new package, whole or not at all.
//
// Fields are simple (w:fldSimple) or complex (w:fldChar runs, split over
// any number of runs, nested); a replaced field becomes plain text in the
// formatting of its first result run.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

class TWordMailMerger;
using TWordMailMergerOnGetNumPositionsEvent = std::function<int(TWordMailMerger* Sender)>;
using TWordMailMergerOnGetValueForPositionEvent =
    std::function<QString(TWordMailMerger* Sender, int iPosition, const QString& strValueName)>;
using TWordMailMergerOnGetHeaderValueEvent =
    std::function<QString(TWordMailMerger* Sender, const QString& strValueName)>;

// What a page inserted for a field brings: its body content (paragraphs,
// tables) and the pictures it refers to, which go into the package.
struct TWordInsertedPicture {
  QString RelationId;  // as the content's a:blip r:embed names it
  QString Extension;   // "png", "jpeg", "gif"
  QByteArray Data;
};
struct TWordInsertedContent {
  std::unique_ptr<pugi::xml_document> Body;  // children of its root go in place of the field's paragraph
  std::vector<TWordInsertedPicture> Pictures;
};
// Turns the file a TECHNICAL_SPECS_HTML field names into content; false
// when it cannot be read.
using TWordContentConverter = std::function<bool(const QString& pFileName, TWordInsertedContent& pContent)>;

class TWordMailMerger {
 public:
  // Limits that keep a damaged or hostile template from exhausting memory.
  static constexpr qint64 kMaxTemplateSize = 64ll * 1024 * 1024;
  static constexpr qint64 kMaxPartSize = 128ll * 1024 * 1024;
  static constexpr qint64 kMaxTotalSize = 256ll * 1024 * 1024;
  static constexpr int kMaxParts = 4096;
  static constexpr int kMaxDepth = 256;

  TWordMailMerger();
  ~TWordMailMerger();
  TWordMailMerger(const TWordMailMerger&) = delete;
  TWordMailMerger& operator=(const TWordMailMerger&) = delete;

  // Our own filler is always there.
  bool IsWordAvailable() const { return true; }
  QString WordVersion() const;
  bool TemplateContainsBOM() const { return vTemplateContainsBOM; }
  bool TemplateContainsTechData() const { return vTemplateContainsTechData; }

  // Reads the template (.docx) into memory; false, with LastError, when it
  // is missing, no package, damaged or too large.
  bool OpenTemplateDoc(const QString& strFileName);
  bool OpenTemplateData(const QByteArray& pData);
  // The BOM pass, the TechData pass, then the header fields; each pass
  // only after the one before succeeded.
  bool FillValues();
  // Writes the filled document as a new package (".docx" only); a failure
  // leaves no file and an existing one as it was.
  bool SaveDocumentAs(const QString& strFileName);
  // The package as SaveDocumentAs writes it.
  bool SaveDocumentTo(QByteArray& pData);
  void CloseDocument();
  bool DocumentOpen() const { return vOpen; }
  const QString& LastError() const { return vLastError; }

  TWordMailMergerOnGetNumPositionsEvent OnGetNumPositions;
  TWordMailMergerOnGetValueForPositionEvent OnGetValueForPosition;
  TWordMailMergerOnGetHeaderValueEvent OnGetHeaderValue;
  // Without one, a page field stays empty.
  TWordContentConverter OnConvertContent;

 private:
  struct TPart {
    QString Name;
    QByteArray Data;
  };
  class TFiller;

  bool Fail(const QString& pText);
  bool BlockPass(const char* pBookmark);
  bool HeaderPass();
  TPart* FindPart(const QString& pName);
  // Stores a picture in the package; the relation id that names it.
  QString AddPicture(const TWordInsertedPicture& pPicture);

  std::vector<TPart> vParts;
  QString vDocumentPart;
  pugi::xml_document vDocument;
  pugi::xml_document vRelations;  // of the document part
  std::vector<TPart> vNewParts;   // pictures inserted
  bool vOpen = false;
  bool vTemplateContainsBOM = false;
  bool vTemplateContainsTechData = false;
  int vNextId = 0;
  QString vLastError;
};
