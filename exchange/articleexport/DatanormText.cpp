/*
 * Turns texts and numbers into field bytes and joins them into record lines. Texts go through
 * CleanField or CleanText first, may then be cut by CutAtWord or SplitLines, and end up in
 * AppendRecord. That order matters: the record code copies bytes as they come, so a ";" left in a
 * field would split it. Cutting counts bytes, which equal characters only after cleaning.
 */
#include "exchange/articleexport/DatanormText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace datanorm {

char FieldByte(char32_t pCodePoint) {
  switch (pCodePoint) {
    case U'ü':
      return char(0x81);
    case U'ä':
      return char(0x84);
    case U'Ä':
      return char(0x8E);
    case U'ö':
      return char(0x94);
    case U'Ö':
      return char(0x99);
    case U'Ü':
      return char(0x9A);
    case U'ß':
      return char(0xE1);
    // These lie within the printable range accepted below, so they have to be caught first.
    case U';':
    case U'[':
    case U'\\':
    case U']':
    case U'{':
    case U'|':
    case U'}':
    case U'~':
      return ' ';
    default:
      break;
  }
  if (pCodePoint >= 0x20 && pCodePoint <= 0x7E) return char(pCodePoint);
  return ' ';
}

namespace {
// Each UTF-16 unit yields at most one byte, so a buffer of the input's length suffices and is
// shortened at the end: "a", CR, LF, "b" are four units and give three bytes.
QByteArray CleanView(QStringView pText) {
  QByteArray lResult(pText.size(), Qt::Uninitialized);
  char* lOut = lResult.data();
  const char16_t* lIn = pText.utf16();
  const qsizetype lSize = pText.size();
  for (qsizetype i = 0; i < lSize; ++i) {
    const char16_t lUnit = lIn[i];
    // A CR LF pair is one break, so one blank; a surrogate pair is one
    // character outside the field bytes, so one blank as well.
    if ((lUnit == u'\r' && i + 1 < lSize && lIn[i + 1] == u'\n') ||
        (QChar::isHighSurrogate(lUnit) && i + 1 < lSize && QChar::isLowSurrogate(lIn[i + 1])))
      ++i;
    *lOut++ = FieldByte(lUnit);
  }
  lResult.truncate(lOut - lResult.constData());
  return lResult;
}
}  // namespace

QByteArray CleanField(const QString& pText) { return CleanView(pText); }

QByteArray CleanText(const QString& pText) {
  // Trimming comes before cleaning, so a blank made from a replaced character stays: ";x" becomes
  // " x".
  QByteArray lResult = CleanView(QStringView(pText).trimmed());
  if (lResult.isEmpty()) lResult = " ";
  return lResult;
}

namespace {
// The length of the piece of pText starting at pPos, as CutAtWord cuts it.
qsizetype PieceLength(const QByteArray& pText, qsizetype pPos, int pMax) {
  // For a pMax of 1 or more the result is at least 1 while text remains, which is what lets
  // SplitLines come to an end.
  const qsizetype lRest = pText.size() - pPos;
  if (lRest <= pMax) return lRest;
  const QByteArrayView lHead(pText.constData() + pPos, pMax);
  // A blank wins over a later hyphen: "ab c-def" with pMax 5 has the head "ab c-" and is cut after
  // "ab ".
  qsizetype lCut = lHead.lastIndexOf(' ');
  if (lCut < 0) lCut = lHead.lastIndexOf('-');
  return lCut < 0 ? pMax : lCut + 1;
}
}  // namespace

QByteArray CutAtWord(const QByteArray& pText, int pMax) {
  const qsizetype lLength = PieceLength(pText, 0, pMax);
  return lLength == pText.size() ? pText : pText.left(lLength);
}

std::vector<QByteArray> SplitLines(const QByteArray& pText, int pMax) {
  std::vector<QByteArray> lLines;
  for (qsizetype lPos = 0; lPos < pText.size();) {
    const qsizetype lLength = PieceLength(pText, lPos, pMax);
    lLines.push_back(pText.mid(lPos, lLength));
    lPos += lLength;
  }
  return lLines;
}

namespace {
// The 2 is for CR LF, the 1 for each field's ";": "A" and "12" need 7 bytes.
qsizetype RecordSize(std::initializer_list<QByteArrayView> pFields) {
  qsizetype lSize = 2;
  for (const QByteArrayView lField : pFields) lSize += lField.size() + 1;
  return lSize;
}
}  // namespace

void AppendRecord(QByteArray& pLines, std::initializer_list<QByteArrayView> pFields) {
  // One resize and plain copies: appending field by field costs more than the bytes.
  const qsizetype lStart = pLines.size();
  // The size must match the bytes written below exactly. Fields must not point into pLines, since
  // resizing can move its buffer.
  pLines.resize(lStart + RecordSize(pFields));
  char* lOut = pLines.data() + lStart;
  for (const QByteArrayView lField : pFields) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!lField.isEmpty()) std::memcpy(lOut, lField.data(), size_t(lField.size()));
    lOut += lField.size();
    *lOut++ = ';';
  }
  *lOut++ = '\r';
  *lOut = '\n';
}

QByteArray Record(std::initializer_list<QByteArrayView> pFields) {
  QByteArray lLine;
  lLine.reserve(RecordSize(pFields));
  AppendRecord(lLine, pFields);
  return lLine;
}

// Adding 50 before the division rounds halves up for amounts from zero: 12350 gives 124, 12349
// gives 123.
qint64 Hundredths(qint64 pScaled4) { return (pScaled4 + 50) / 100; }

// Value 7 with width 3 gets two zeros, "007". The padding is capped so that zeros and digits fit
// the 24 bytes of vText; the view handed out points into this object, so it must not outlive it.
TNumberText::TNumberText(qint64 pValue, int pMinWidth) {
  char lDigits[24];
  const auto lEnd = std::to_chars(lDigits, lDigits + sizeof lDigits, pValue).ptr;
  const qsizetype lLength = lEnd - lDigits;
  const qsizetype lZeros = qBound<qsizetype>(0, pMinWidth - lLength, qsizetype(sizeof vText) - lLength);
  std::fill(vText, vText + lZeros, '0');
  std::copy(lDigits, lEnd, vText + lZeros);
  vSize = lZeros + lLength;
}

}  // namespace datanorm
