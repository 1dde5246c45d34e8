/*
 * Extracts the readable text from RTF bytes in a single pass, and decodes plain text files when
 * the RTF signature is absent. A stack of group states follows the braces, so that a skipped
 * destination or a changed fallback count ends with its group. Most characters pass through the
 * lambda put, which drops the fallback characters after a Unicode escape and the text of skipped
 * groups. Plain text is decoded by its byte-order mark, else as UTF-8, else as Windows-1252.
 */
#include "foundation/text/RTFText.h"

#include "foundation/text/Codepage.h"

#include <QStringDecoder>
#include <cctype>
#include <vector>

namespace {

// Control words whose group holds data or side matter rather than body text. The match is exact,
// including case.
bool isSkippedDestination(const QByteArray& pWord) {
  static const char* const words[] = {"fonttbl",
                                      "colortbl",
                                      "stylesheet",
                                      "info",
                                      "pict",
                                      "object",
                                      "objdata",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "listtable",
                                      "listoverridetable",
                                      "rsidtbl",
                                      "generator",
                                      "xmlnstbl",
                                      "themedata",
                                      "colorschememapping",
                                      "datastore",
                                      "latentstyles",
                                      "filetbl",
                                      "revtbl",
                                      "private",
                                      "fldinst",
                                      "nonshppict",
                                      "pgdsctbl",
                                      "bkmkstart",
                                      "bkmkend",
                                      "template",
                                      "footnote",
                                      "annotation"};
  for (const char* w : words)
    if (pWord == w) return true;
  return false;
}

// Control words that stand for one character.
QChar specialCharacter(const QByteArray& pWord) {
  static const std::pair<const char*, char16_t> words[] = {
      {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
      {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", u' '},
      {"enspace", u' '},  {"qmspace", u' '}};
  for (const auto& [word, c] : words)
    if (pWord == word) return QChar(c);
  // The null character tells the caller that the word is not in the table.
  return {};
}

// A copy is pushed at each opening brace, so inner groups inherit both values and changes to them
// vanish at the closing brace.
struct GroupState {
  bool skip = false;
  int uc = 1;  // fallback characters after \uN
};

}  // namespace

QString RTFToPlainText(const QByteArray& pRTF) {
  if (!pRTF.startsWith("{\\rtf")) return DecodeTextFileBytes(pRTF);

  QString out;
  // The bottom state belongs to no brace and is never popped, so back() is valid even with surplus
  // closing braces.
  std::vector<GroupState> stack{GroupState{}};
  int pendingSkip = 0;  // fallback characters still to drop after \uN
  const qsizetype n = pRTF.size();

  // The fallback count goes down before the skip flag is looked at, so the characters are counted
  // in skipped groups too.
  auto put = [&](QChar c) {
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!stack.back().skip) out.append(c);
  };

  for (qsizetype i = 0; i < n;) {
    const char c = pRTF[i];
    if (c == '{') {
      stack.push_back(stack.back());
      // A run of fallback characters does not reach across a brace.
      pendingSkip = 0;
      ++i;
    } else if (c == '}') {
      if (stack.size() > 1) stack.pop_back();
      pendingSkip = 0;
      ++i;
    } else if (c == '\r' || c == '\n') {
      // Raw line breaks only wrap the source; they yield no text and do not count as fallback
      // characters.
      ++i;
    } else if (c != '\\') {
      put(Codepage::DecodeWindows1252Char(static_cast<unsigned char>(c)));
      ++i;
    } else if (i + 1 >= n) {
      ++i;
    } else {
      const char d = pRTF[i + 1];
      if (d == '\'') {
        bool ok = false;
        // For \'e4 the digits e4 give 228, which is ä in Windows-1252. Two characters that are not
        // hexadecimal yield nothing but are still passed over.
        const int v = pRTF.mid(i + 2, 2).toInt(&ok, 16);
        if (ok) put(Codepage::DecodeWindows1252Char(static_cast<unsigned char>(v)));
        i += 4;
      } else if (d == '*') {
        // This symbol marks a destination that a reader may ignore, so the rest of the group is
        // dropped whatever word follows.
        stack.back().skip = true;
        i += 2;
      } else if (d == '\\' || d == '{' || d == '}') {
        put(QChar::fromLatin1(d));
        i += 2;
      } else if (d == '~') {
        put(QChar(0x00A0));
        i += 2;
      } else if (d == '_') {
        put(QChar(0x2011));
        i += 2;
      } else if (d == '-') {
        i += 2;  // optional hyphen
      } else if (d == '\r' || d == '\n') {
        // A backslash before a line break means a paragraph end. With CRLF the LF is left over and
        // falls to the raw line break branch, so only one break results.
        put(QLatin1Char('\n'));
        i += 2;
      } else if (!std::isalpha(static_cast<unsigned char>(d))) {
        // The cast is needed because isalpha is undefined for negative values, which bytes from
        // 0x80 up can have as char.
        i += 2;  // other control symbols carry no text
      } else {
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(pRTF[j]))) ++j;
        const QByteArray word = pRTF.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (pRTF[k] == '-' || std::isdigit(static_cast<unsigned char>(pRTF[k])))) {
          ++k;
          while (k < n && std::isdigit(static_cast<unsigned char>(pRTF[k]))) ++k;
        }
        const bool hasParam = k > j;
        const int param = hasParam ? pRTF.mid(j, k - j).toInt() : 0;
        if (k < n && pRTF[k] == ' ') ++k;  // the delimiting blank belongs to the word
        i = k;

        // The bytes may contain braces and backslashes that must not be parsed; qMin keeps i from
        // passing the end.
        if (word == "bin" && hasParam) {
          // Raw binary data; a count below 0 (a damaged file) skips nothing.
          if (param > 0) i += qMin(qsizetype(param), n - i);
        } else if (word == "u" && hasParam) {
          // The number is a signed 16-bit value: -3913 stands for 61623, or 0xF0B7. Characters
          // beyond 16 bits come as two escapes, whose halves join in the UTF-16 string.
          const int code = param < 0 ? param + 65536 : param;
          if (!stack.back().skip && pendingSkip == 0) out.append(QChar(char16_t(code)));
          pendingSkip = stack.back().uc;
        } else if (word == "uc" && hasParam) {
          // Zero means that no fallback follows, so nothing is dropped after an escape.
          stack.back().uc = param;
        } else if (isSkippedDestination(word)) {
          // Nothing clears the flag again; the text resumes when the closing brace brings back the
          // outer state.
          stack.back().skip = true;
        } else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
          put(QLatin1Char('\n'));
        } else if (word == "tab" || word == "cell") {
          // A table row becomes one line with a tab after each cell, since the word row gives the
          // line break.
          put(QLatin1Char('\t'));
        } else if (const QChar special = specialCharacter(word); !special.isNull()) {
          // Words that match no branch, such as those for formatting, leave no text.
          put(special);
        }
      }
    }
  }
  return out;
}

QString DecodeTextFileBytes(const QByteArray& pData) {
  if (pData.startsWith("\xEF\xBB\xBF")) return QStringDecoder(QStringDecoder::Utf8)(pData);
  if (pData.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(pData);
  if (pData.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(pData);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString s = utf8(pData);
  // The error state is known only after the conversion above. In UTF-8 a lone 0xE4 before an ASCII
  // letter is invalid, so such text is read as Windows-1252; pure ASCII is the same in both.
  if (!utf8.hasError()) return s;
  return Codepage::DecodeWindows1252(pData);
}
