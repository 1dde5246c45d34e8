#include "exchange/articleexport/DatanormText.h"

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

QByteArray CleanField(const QString& pText) {
  QByteArray lResult;
  lResult.reserve(pText.size());
  const QList<uint> lCodes = pText.toUcs4();
  for (qsizetype i = 0; i < lCodes.size(); ++i) {
    // A CR LF pair is one break, so one blank.
    if (lCodes[i] == '\r' && i + 1 < lCodes.size() && lCodes[i + 1] == '\n') ++i;
    lResult.append(FieldByte(char32_t(lCodes[i])));
  }
  return lResult;
}

QByteArray CleanText(const QString& pText) {
  QByteArray lResult = CleanField(pText.trimmed());
  if (lResult.isEmpty()) lResult = " ";
  return lResult;
}

QByteArray CutAtWord(const QByteArray& pText, int pMax) {
  if (pText.size() <= pMax) return pText;
  const QByteArray lHead = pText.left(pMax);
  qsizetype lCut = lHead.lastIndexOf(' ');
  if (lCut < 0) lCut = lHead.lastIndexOf('-');
  return lCut < 0 ? lHead : lHead.left(lCut + 1);
}

std::vector<QByteArray> SplitLines(const QByteArray& pText, int pMax) {
  std::vector<QByteArray> lLines;
  qsizetype lPos = 0;
  while (lPos < pText.size()) {
    QByteArray lLine = CutAtWord(pText.mid(lPos), pMax);
    lPos += lLine.size();
    lLines.push_back(std::move(lLine));
  }
  return lLines;
}

QByteArray Record(const std::vector<QByteArray>& pFields) {
  qsizetype lSize = 2;
  for (const QByteArray& lField : pFields) lSize += lField.size() + 1;
  QByteArray lLine;
  lLine.reserve(lSize);
  for (const QByteArray& lField : pFields) {
    lLine += lField;
    lLine += ';';
  }
  lLine += "\r\n";
  return lLine;
}

qint64 Hundredths(qint64 pScaled4) { return (pScaled4 + 50) / 100; }

}  // namespace datanorm
