#pragma once
// The text filter above an article grid: the user picks a field (order
// number, EAN, list code, price group, product group, description) and
// types a value. Its condition compares the field of the tree's article or
// text table with the value, bound; "*" in the value is the wildcard of a
// comparison by pattern, and % and _ typed by the user match themselves.
#include <QString>
#include <vector>

#include "catalog/grid/SQLCondition.h"

class tDBBackend;

enum TLMRDefaultCompareType { dctEqual, dctLikeLeft, dctLikeMiddle };
// Which of the tree's tables holds the field.
enum TLMRDefaultFilterTable { dftNone, dftArticleData, dftArticleTexts };

class TLMRDefaultFilterEntry {
 public:
  TLMRDefaultFilterEntry(TLMRDefaultFilterTable pTable, const QString& pField, bool pIsText,
                         TLMRDefaultCompareType pCompareType, const QString& pCaption)
      : vTable(pTable), vField(pField), vIsText(pIsText), vCompareType(pCompareType), vCaption(pCaption) {}

  // The logical table and field, e.g. "Data_ArticleData.PartNo"; empty for "[Komplett]".
  QString Key(const QString& pPrefix) const;
  TLMRDefaultFilterTable Table() const { return vTable; }
  const QString& Field() const { return vField; }
  const QString& Caption() const { return vCaption; }
  bool IsText() const { return vIsText; }
  TLMRDefaultCompareType CompareType() const { return vCompareType; }

 private:
  TLMRDefaultFilterTable vTable;
  QString vField;
  bool vIsText;
  TLMRDefaultCompareType vCompareType;
  QString vCaption;
};

// The entries in the order the filter offers them; captions are the
// interface texts' defaults, their keys in TextKey.
struct TLMRDefaultFilterChoice {
  const char* TextKey;
  const char* DefaultText;
  TLMRDefaultFilterTable Table;
  const char* Field;
  TLMRDefaultCompareType CompareType;
};
const std::vector<TLMRDefaultFilterChoice>& DefaultFilterChoices();

// The condition of an entry and a value over the tables of the tree whose
// logical tables begin with pPrefix, named as the article query names them;
// empty for an entry without field, an empty value or a table or field
// that does not resolve.
TSQLCondition DefaultFilterCondition(tDBBackend* pBackend, const QString& pPrefix,
                                     const TLMRDefaultFilterEntry& pEntry, const QString& pValue);
