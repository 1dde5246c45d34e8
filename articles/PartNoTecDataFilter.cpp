/*
 * Stores captions by slot and language and tracks how far the slots are in use, which bounds the
 * reading.
 */
#include "articles/PartNoTecDataFilter.h"

#include <algorithm>

void TPartNoTecDataFilterHeaders::Clear() {
  vUsed = 0;
  for (TMultiLangText& lHeader : vHeaders) lHeader.Clear();
}

bool TPartNoTecDataFilterHeaders::Add(int pIndex, const QString& pLangISO, const QString& pCaption) {
  if (pIndex < 0 || pIndex >= kHeaderCount) return false;
  // Filling slot 4 first makes this 5, so slots 0 to 3 count as used while still empty.
  vUsed = std::max(vUsed, pIndex + 1);
  vHeaders[size_t(pIndex)].SetLangText(pLangISO, pCaption);
  return true;
}

QString TPartNoTecDataFilterHeaders::GetHeaderText(int pIndex, const QString& pLangISO) const {
  if (pIndex < 0 || pIndex >= vUsed) return {};
  const TLangText* lText = vHeaders[size_t(pIndex)].GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}
