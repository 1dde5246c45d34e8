/*
 * Converts text to and from Windows-1252 and decides how the bytes of a file are to be read. One
 * small table serves both directions: decoding indexes it, encoding looks characters up in a hash
 * built from it. DecodeDeclared goes by a byte-order mark or a declared name, while
 * DecodeImportText judges the bytes themselves with TTextEncodingDetector. The detector keeps its
 * state between blocks, so a sequence may be split across two of them.
 */
#include "foundation/text/Codepage.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstring>

namespace {

// 0x80..0x9F; everything else is the Latin-1 code point of the byte.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

char16_t toUnicode(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b); }

const QHash<char16_t, char>& reverseTable() {
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> t;
    for (int b = 0x80; b < 0xA0; ++b) t.insert(kHigh[b - 0x80], char(b));
    return t;
  }();
  return table;
}

// The byte of one character, or -1 when there is none.
int toByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  const auto& t = reverseTable();
  const auto it = t.constFind(c);
  // The cast keeps bytes from 0x80 up positive where char is signed; otherwise the callers' tests
  // for a negative result would take them for missing.
  return it == t.constEnd() ? -1 : static_cast<unsigned char>(*it);
}

}  // namespace

namespace Codepage {

QChar DecodeWindows1252Char(unsigned char pByte) { return QChar(toUnicode(pByte)); }

QString DecodeWindows1252(const QByteArray& pBytes) {
  QString out(pBytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < pBytes.size(); ++i)
    d[i] = QChar(toUnicode(static_cast<unsigned char>(pBytes[i])));
  return out;
}

QByteArray EncodeWindows1252(const QString& pText, bool* pLossless) {
  QByteArray out;
  out.reserve(pText.size());
  bool lossless = true;
  for (qsizetype i = 0; i < pText.size(); ++i) {
    const char16_t c = pText[i].unicode();
    const int b = toByte(c);
    if (b >= 0) {
      out.append(char(b));
      continue;
    }
    lossless = false;
    // A surrogate pair is one character and gets one '?'.
    if (QChar::isHighSurrogate(c) && i + 1 < pText.size() && pText[i + 1].isLowSurrogate()) ++i;
    out.append('?');
  }
  if (pLossless) *pLossless = lossless;
  return out;
}

bool IsWindows1252Text(const QString& pText) {
  for (const QChar c : pText)
    if (toByte(c.unicode()) < 0) return false;
  return true;
}

QString DecodeDeclared(const QByteArray& pBytes) {
  if (pBytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(pBytes.mid(3));
  if (pBytes.startsWith("\xFF\xFE") || pBytes.startsWith("\xFE\xFF")) {
    QStringDecoder lDecoder(QStringConverter::Utf16);  // the mark gives the byte order and is dropped
    return lDecoder.decode(pBytes);
  }
  // Declarations stand at the start and are ASCII.
  static const QRegularExpression kDeclaration(
      QStringLiteral(R"((?:charset|encoding)\s*=\s*["']?([A-Za-z0-9_.:-]+))"),
      QRegularExpression::CaseInsensitiveOption);
  // Latin-1 turns each byte into one character, so an ASCII declaration is found whatever the
  // bytes around it are. Only the first match within 1024 bytes counts.
  const QRegularExpressionMatch lMatch = kDeclaration.match(QString::fromLatin1(pBytes.left(1024)));
  if (!lMatch.hasMatch()) return DecodeWindows1252(pBytes);
  const QString lName = lMatch.captured(1).toLower();
  if (lName == QLatin1String("utf-8") || lName == QLatin1String("utf8")) return QString::fromUtf8(pBytes);
  // Browsers read Latin-1 and ASCII declarations as Windows-1252, too.
  static const QStringList kWindows1252 = {QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                           QStringLiteral("iso-8859-1"),   QStringLiteral("latin1"),
                                           QStringLiteral("us-ascii"),     QStringLiteral("ascii")};
  if (kWindows1252.contains(lName)) return DecodeWindows1252(pBytes);
  // The pattern lets only ASCII into lName, so toLatin1 loses nothing. A name Qt does not know
  // gives an invalid decoder and so the fallback.
  QStringDecoder lDecoder(lName.toLatin1().constData());
  return lDecoder.isValid() ? lDecoder.decode(pBytes) : DecodeWindows1252(pBytes);
}

QByteArray Encode(const QString& pText, TTextEncoding pEncoding) {
  return pEncoding == TTextEncoding::UTF8 ? pText.toUtf8() : EncodeWindows1252(pText);
}

void TTextEncodingDetector::Add(const char* pData, qsizetype pSize) {
  for (qsizetype i = 0; i < pSize; ++i, ++vSeen) {
    const auto b = static_cast<unsigned char>(pData[i]);
    // Only the first three bytes can be the mark. Setting vSeen to 3 ends the test for good; after
    // that it is no exact count and serves only for this comparison.
    if (vSeen < 3) {
      static constexpr unsigned char kBOM[3] = {0xEF, 0xBB, 0xBF};
      if (b != kBOM[vSeen]) vSeen = 3;  // no mark; go on below with this byte
      else {
        if (vSeen == 2) {
          vBOM = true;
          vPending = 0;
        } else {
          // The start of the mark may also be ordinary UTF-8, so the sequence state is kept up: in
          // EF BC 81 the second byte breaks the mark, yet passes below as the first of two pending
          // bytes.
          vNonAscii = true;
          vPending = vSeen == 0 ? 2 : 1;
          vLow = 0x80;
          vHigh = 0xBF;
        }
        continue;
      }
    }
    if (vInvalid) return;
    if (vPending > 0) {
      if (b < vLow || b > vHigh) {
        vInvalid = true;
        return;
      }
      --vPending;
      vLow = 0x80;
      vHigh = 0xBF;
      continue;
    }
    if (b < 0x80) {
      // Runs of ASCII, most of a file, eight bytes at a time.
      qsizetype j = i + 1;
      quint64 lWord = 0;
      while (j + 8 <= pSize && (std::memcpy(&lWord, pData + j, 8), (lWord & 0x8080808080808080ULL) == 0))
        j += 8;
      // Leaves i and vSeen at the last byte of the run, since the for loop adds one more: from i =
      // 0 with j = 17, i becomes 16 and vSeen grows by 16.
      vSeen += j - 1 - i;
      i = j - 1;
      continue;
    }
    vNonAscii = true;
    if (b >= 0xC2 && b <= 0xDF) {
      vPending = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      vPending = 2;
      // After E0 the next byte must be at least A0, so E0 9F is refused as an overlong form.
      if (b == 0xE0) vLow = 0xA0;
      if (b == 0xED) vHigh = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      vPending = 3;
      if (b == 0xF0) vLow = 0x90;
      if (b == 0xF4) vHigh = 0x8F;
    } else {
      vInvalid = true;
      return;
    }
  }
}

TTextEncoding TTextEncodingDetector::Result() const {
  if (vBOM) return TTextEncoding::UTF8;
  // A sequence cut off at the end rules out UTF-8: C3 A9 gives UTF8, while a lone E9 still waits
  // for two bytes and gives Windows1252.
  return vNonAscii && !vInvalid && vPending == 0 ? TTextEncoding::UTF8 : TTextEncoding::Windows1252;
}

QString DecodeImportText(const QByteArray& pBytes) {
  TTextEncodingDetector lDetector;
  lDetector.Add(pBytes);
  // HasBOM is true only after three matching bytes, so the remaining size is never below 0.
  if (lDetector.HasBOM()) return QString::fromUtf8(pBytes.constData() + 3, pBytes.size() - 3);
  if (lDetector.Result() == TTextEncoding::UTF8) return QString::fromUtf8(pBytes);
  return DecodeWindows1252(pBytes);
}

}  // namespace Codepage
