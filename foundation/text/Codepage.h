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

}  // namespace Codepage
