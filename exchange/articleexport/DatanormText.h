#pragma once
// The bytes of a Datanorm field. A record is a line of fields split by ";",
// so a field may hold nothing that splits it: every character is judged by
// its code point, printable ASCII stays but for ";[\]{|}~", the seven
// German letters become their DOS code page 437 bytes, anything else (line
// breaks, tabs, typographic quotes, accents) becomes a blank.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace datanorm {

// One character as its field byte: itself, its CP437 byte, or a blank.
char FieldByte(char32_t pCodePoint);
// pText character by character through FieldByte; a CR LF pair is one blank.
QByteArray CleanField(const QString& pText);
// The article and group texts: trimmed, cleaned, a single blank when that
// leaves nothing.
QByteArray CleanText(const QString& pText);
// The first piece of at most pMax bytes: whole when short enough, else cut
// after the last blank in the first pMax bytes, else after the last "-",
// else after pMax bytes. The separator stays with the piece.
QByteArray CutAtWord(const QByteArray& pText, int pMax = 40);
// The text as consecutive pieces of CutAtWord, nothing trimmed.
std::vector<QByteArray> SplitLines(const QByteArray& pText, int pMax = 40);
// The fields joined by ";", a ";" after the last, CR LF.
QByteArray Record(std::initializer_list<QByteArrayView> pFields);
// The same line appended to pLines.
void AppendRecord(QByteArray& pLines, std::initializer_list<QByteArrayView> pFields);
// pValue × 100 + 0.5, truncated, from an amount with four decimals: the
// hundredths of the value without passing through a binary fraction.
qint64 Hundredths(qint64 pScaled4);

// A number's decimal digits, zeros before it up to pMinWidth; a field of a
// record built without allocating.
class TNumberText {
 public:
  explicit TNumberText(qint64 pValue, int pMinWidth = 0);
  operator QByteArrayView() const { return QByteArrayView(vText, vSize); }

 private:
  char vText[24];
  qsizetype vSize = 0;
};

}  // namespace datanorm
