#pragma once
// The column captions of the technical-data filter of a product-tree node:
// 32 slots, each a caption in several languages.
#include <QString>
#include <array>

#include "articles/CommonDataClasses.h"

class TPartNoTecDataFilterHeaders {
 public:
  static constexpr int kHeaderCount = 32;

  TPartNoTecDataFilterHeaders() = default;

  // Every caption emptied; the slots stay.
  void Clear();
  // Sets the caption of slot pIndex (0 … 31) in a language; false for an
  // index out of range, which changes nothing.
  bool Add(int pIndex, const QString& pLangISO, const QString& pCaption);
  // Empty for an index below 0 or not below UsedHeaders, or a missing language.
  QString GetHeaderText(int pIndex, const QString& pLangISO) const;
  // One more than the highest slot filled; 0 when none.
  int UsedHeaders() const { return vUsed; }

 private:
  std::array<TMultiLangText, kHeaderCount> vHeaders;
  int vUsed = 0;
};
