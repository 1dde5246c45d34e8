#pragma once
// Windows-1252 ("ANSI") text conversion. Qt 6.4 has no built-in converter for
// it, and the installation's INI and text files are written in it.
#include <QByteArray>
#include <QString>

namespace Codepage {

// Every byte maps to one character; the five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as
// Windows does, so any byte string survives a round trip.
QString DecodeWindows1252(const QByteArray& pBytes);
// The character of one byte.
QChar DecodeWindows1252Char(unsigned char pByte);

// Characters without a Windows-1252 byte become '?'. pLossless, when given,
// tells whether every character could be represented.
QByteArray EncodeWindows1252(const QString& pText, bool* pLossless = nullptr);

// Whether every character of the text has a Windows-1252 byte.
bool IsWindows1252Text(const QString& pText);

// Text of a data file in the character set it declares: a byte-order mark,
// else the charset of an HTML meta element or the encoding of an XML
// declaration near its start; Windows-1252 when it declares none or one
// that is not known.
QString DecodeDeclared(const QByteArray& pBytes);

// The encodings the system writes text files in.
enum class TTextEncoding { Windows1252, UTF8 };
QByteArray Encode(const QString& pText, TTextEncoding pEncoding);

// Import files from outside: UTF-8 when they start with a byte-order mark or
// are valid UTF-8 holding non-ASCII bytes (what Linux tools write), else
// Windows-1252. Plain ASCII is the same in both.
class TTextEncodingDetector {
 public:
  // Feeds the file's bytes in order, in blocks of any size.
  void Add(const char* pData, qsizetype pSize);
  void Add(const QByteArray& pBytes) { Add(pBytes.constData(), pBytes.size()); }
  // After the last block.
  TTextEncoding Result() const;
  bool HasBOM() const { return vBOM; }

 private:
  qint64 vSeen = 0;
  bool vBOM = false;
  bool vNonAscii = false;
  bool vInvalid = false;
  // The UTF-8 sequence in progress: bytes still expected and the bounds of
  // the next one (which rule out overlong forms, surrogates and too large).
  int vPending = 0;
  unsigned char vLow = 0x80;
  unsigned char vHigh = 0xBF;
};

// The text of a whole file's bytes by that rule, without its byte-order mark.
QString DecodeImportText(const QByteArray& pBytes);

}  // namespace Codepage
