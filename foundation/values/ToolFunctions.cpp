/*
 * Helpers for text, file names, files and processes. Both token cutters share cutAt, and the
 * wildcard calls share TTextMask, which parses a mask into tokens once and then walks them over a
 * text with a single point to fall back to. Routines that reach the disk first turn the separators
 * of the given name with toNative. IsFolderWritable clears old probe files through
 * DeleteFilesByMask, which deletes through ForceDeleteFile; ExecuteFile waits by alternating
 * processAlive and pumpFor100ms.
 */
#include "foundation/values/ToolFunctions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ValueConversion.h"
#include "foundation/values/WindowsInfo.h"

namespace {

// ---- masks ------------------------------------------------------------------

// Upper case character by character: QString::toUpper turns "ß" into "SS",
// which would make "?" miss it.
// One character, ASCII without the table look-up.
char16_t upperOf(char16_t pChar) {
  if (pChar < 0x80) return (pChar >= u'a' && pChar <= u'z') ? char16_t(pChar - (u'a' - u'A')) : pChar;
  return QChar(pChar).toUpper().unicode();
}

QString upperPerChar(const QString& pText) {
  QString out(pText);
  for (QChar& c : out) c = QChar(upperOf(c.unicode()));
  return out;
}

// Directory search patterns know only "*" and "?"; "x.*" also finds "x".
bool fileMaskMatch(const QString& pName, const QString& pMask) {
  if (WildcardMatches(pName, pMask)) return true;
  // For "log*.*" the second try uses "log*", which finds "log7" although it has no extension.
  return pMask.endsWith(QLatin1String(".*")) && WildcardMatches(pName, pMask.chopped(2));
}

// ---- paths ------------------------------------------------------------------

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

QString toNative(QString pPath) { return pPath.replace(QLatin1Char('\\'), QLatin1Char('/')); }

qsizetype lastSeparator(const QString& pPath) {
  return std::max(pPath.lastIndexOf(QLatin1Char('/')), pPath.lastIndexOf(QLatin1Char('\\')));
}

// Position of the extension's "." in the name part, or the length.
qsizetype extensionPos(const QString& pPath) {
  const qsizetype dot = pPath.lastIndexOf(QLatin1Char('.'));
  // A dot in a folder name does not count: in "a.b/c" the dot is at 1 and the separator at 3, so
  // the length 5 is returned. With neither present both are -1, which gives the length as well.
  return dot > lastSeparator(pPath) ? dot : pPath.size();
}

// The folder above a folder that ends with a separator; a root stays.
QString parentFolder(const QString& pFolder) {
  // The last character is dropped unseen, so the folder must end with a separator: "/a/b/" gives
  // "/a/", while "/" and "a/" come back unchanged.
  const QString trimmed = pFolder.chopped(1);
  const qsizetype sep = lastSeparator(trimmed);
  return sep < 0 ? pFolder : trimmed.left(sep + 1);
}

// ---- processes --------------------------------------------------------------

bool processAlive(qint64 pPid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pPid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  // The program name stands in parentheses and may itself hold blanks or ")", as in "12 (a) b) S
  // 1". Only the last ")" reliably ends it; the state letter follows after one blank.
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0 || close + 2 >= line.size()) return false;
  const char state = line[close + 2];
  return state != 'Z' && state != 'X';  // an unreaped zombie has ended
}

// Waits about 100 ms while the GUI keeps running; false when the
// application is quitting.
bool pumpFor100ms() {
  if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
    QThread::msleep(100);
    // True when there is no application object, since then no quit can be under way and the caller
    // may go on waiting.
    return QCoreApplication::instance() == nullptr;
  }
  QEventLoop loop;
  QTimer::singleShot(100, &loop, [&loop] { loop.exit(1); });
  // exit() from the application ends every loop with another code.
  return loop.exec() == 1;
}

// Splits the text at a delimiter found at pPos; returns the part before it
// (pReturnHead) or after it and leaves the other. Without a delimiter it
// returns the whole text and leaves the empty text.
QString cutAt(QString& pText, qsizetype pPos, qsizetype pDelimiterSize, bool pReturnHead) {
  if (pPos < 0) return std::exchange(pText, QString());
  QString head = pText.left(pPos);
  QString tail = pText.mid(pPos + pDelimiterSize);
  pText = pReturnHead ? tail : head;
  return pReturnHead ? head : tail;
}

}  // namespace

// ---- strings ----------------------------------------------------------------

QString CutToken(QString& pText, const QString& pDelimiter) {
  // An empty delimiter is passed on as not found. indexOf would report it at 0, and a loop cutting
  // token after token would never shorten the text. With ";" the text "a;b;c" gives "a" and keeps
  // "b;c"; CutLastToken gives "c" and keeps "a;b".
  return cutAt(pText, pDelimiter.isEmpty() ? -1 : pText.indexOf(pDelimiter), pDelimiter.size(), true);
}

QString CutLastToken(QString& pText, const QString& pDelimiter) {
  return cutAt(pText, pDelimiter.isEmpty() ? -1 : pText.lastIndexOf(pDelimiter), pDelimiter.size(), false);
}

QString TrimTextBoth(const QString& pText, const QString& pPiece) {
  // Every text starts with the empty text, so the loops below would not end.
  if (pPiece.isEmpty()) return pText;
  QString s = pText;
  while (s.startsWith(pPiece)) s.remove(0, pPiece.size());
  while (s.endsWith(pPiece)) s.chop(pPiece.size());
  return s;
}

QString FillPlaceholders(const QString& pText, const QStringList& pValues) {
  static const QString kPlaceholder = QStringLiteral("%s");
  QString s = pText;
  for (const QString& value : pValues) {
    // The search starts at the front each time, so a "%s" inside an inserted value is the next to
    // be filled: "%s-%s" with "%s" and "x" gives "x-%s". Values left over are ignored, and
    // placeholders left over stay.
    const qsizetype pos = s.indexOf(kPlaceholder);
    if (pos < 0) break;
    s.replace(pos, kPlaceholder.size(), value);
  }
  return s;
}

int CompareTextNoCase(QStringView pA, QStringView pB) {
  // Folding to lower rather than upper case decides where the characters between "Z" and "a" sort:
  // "_" (0x5F) comes before "A", which is compared as 0x61.
  const auto lLower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  const qsizetype lCommon = std::min(pA.size(), pB.size());
  for (qsizetype i = 0; i < lCommon; ++i) {
    const char16_t ca = pA[i].unicode(), cb = pB[i].unicode();
    if (ca >= 0x80 || cb >= 0x80) {
      // Compares the whole texts again, not just the rest. Everything before this place was equal
      // but for case, so the sign is the same.
      const int lOrder = pA.compare(pB, Qt::CaseInsensitive);
      return lOrder < 0 ? -1 : (lOrder > 0 ? 1 : 0);
    }
    if (lLower(ca) != lLower(cb)) return lLower(ca) < lLower(cb) ? -1 : 1;
  }
  return pA.size() == pB.size() ? 0 : (pA.size() < pB.size() ? -1 : 1);
}

bool TextMatchesMask(const QString& pText, const QString& pMask) { return TTextMask(pMask).Matches(pText); }

bool WildcardMatches(const QString& pText, const QString& pMask) {
  return TTextMask(pMask, false, false).Matches(pText);
}

TTextMask::TTextMask(const QString& pMask) : TTextMask(pMask, true, true) {}

TTextMask::TTextMask(const QString& pMask, bool pSets, bool pLeadingBlank)
    : vMask(pMask), vLeadingBlank(pLeadingBlank) {
  // The mask is upper-cased before parsing so that range ends fit the upper-cased text: "[a-c]"
  // becomes A to C. The blank put in front here is the one Matches puts before the text, so both
  // must depend on the same flag.
  vValid = Parse(upperPerChar(pLeadingBlank ? QLatin1Char(' ') + pMask : pMask), pSets);
}

// Returns false at the first malformed set and leaves the tokens read so far; vValid then keeps
// Matches from using them.
bool TTextMask::Parse(const QString& pMask, bool pSets) {
  for (qsizetype i = 0; i < pMask.size(); ++i) {
    TToken t;
    const QChar c = pMask[i];
    if (c == QLatin1Char('*')) {
      t.vKind = TToken::tkAnyRun;
    } else if (c == QLatin1Char('?')) {
      t.vKind = TToken::tkAnyChar;
    } else if (c == QLatin1Char('[') && pSets) {
      t.vKind = TToken::tkSet;
      t.vFirst = quint32(vRanges.size());
      ++i;
      if (i < pMask.size() && pMask[i] == QLatin1Char('!')) {
        t.vNegated = true;
        ++i;
      }
      while (i < pMask.size() && pMask[i] != QLatin1Char(']')) {
        const char16_t lo = pMask[i].unicode();
        // A "-" makes a range only when an end other than "]" follows. "[a-cx]" gives the range A
        // to C and the single X, while "[a-]" gives the single characters A and "-".
        if (i + 2 < pMask.size() && pMask[i + 1] == QLatin1Char('-') && pMask[i + 2] != QLatin1Char(']')) {
          vRanges.push_back({lo, pMask[i + 2].unicode()});
          i += 3;
        } else {
          vRanges.push_back({lo, lo});
          ++i;
        }
      }
      t.vCount = quint32(vRanges.size()) - t.vFirst;
      // The inner loop stops on the closing "]", which the outer loop's step then passes. Since a
      // "]" right after "[" or "[!" closes the set, "[]" is empty and makes the mask invalid.
      if (i >= pMask.size() || t.vCount == 0) return false;  // unclosed or empty set
    } else {
      t.vChar = c.unicode();
    }
    vTokens.push_back(t);
  }
  return true;
}

bool TTextMask::TokenMatches(const TToken& pToken, char16_t pChar) const {
  switch (pToken.vKind) {
    case TToken::tkLiteral:
      return pChar == pToken.vChar;
    case TToken::tkAnyChar:
      return true;
    case TToken::tkSet: {
      bool lIn = false;
      for (quint32 i = pToken.vFirst; !lIn && i < pToken.vFirst + pToken.vCount; ++i)
        lIn = pChar >= vRanges[i].vLo && pChar <= vRanges[i].vHi;
      // A negated set matches exactly when no range held the character.
      return lIn != pToken.vNegated;
    }
    case TToken::tkAnyRun:
      // Matches handles a run before it asks here, so this case is not a match of one character.
      break;
  }
  return false;
}

// Text characters are upper-cased as they are read; a "*" remembers where
// it started so that a later miss retries one character further.
bool TTextMask::Matches(QStringView pText) const {
  if (!vValid) return false;
  const qsizetype lLead = vLeadingBlank ? 1 : 0;
  const qsizetype lSize = pText.size() + lLead;
  // Positions count the blank in front without building a new text: with it, position 0 is the
  // blank and position 1 is the first character of pText.
  const auto lCharAt = [&](qsizetype pPos) {
    return pPos < lLead ? u' ' : upperOf(pText[pPos - lLead].unicode());
  };
  const size_t n = vTokens.size();
  size_t t = 0, star = SIZE_MAX;
  qsizetype s = 0, starPos = 0;
  while (s < lSize) {
    // Without the blank, "a*bc" on "abbc" goes like this: A matches, "*" is noted with starPos 1,
    // B matches at 1, C misses at 2. The walk returns to B with starPos 2, then B and C match at 2
    // and 3. Only the latest "*" is remembered, because a longer run for an earlier one could not
    // make a match that this one misses.
    if (t < n && vTokens[t].vKind == TToken::tkAnyRun) {
      star = t++;
      starPos = s;
    } else if (t < n && TokenMatches(vTokens[t], lCharAt(s))) {
      ++t;
      ++s;
    } else if (star != SIZE_MAX) {
      t = star + 1;
      s = ++starPos;
    } else {
      return false;
    }
  }
  while (t < n && vTokens[t].vKind == TToken::tkAnyRun) ++t;
  // The text is used up; runs at the end may be empty, but any other token left means no match.
  return t == n;
}

QString URLEncodeText(const QString& pText) { return QString::fromLatin1(QUrl::toPercentEncoding(pText)); }

QString HTMLEncodeText(const QString& pText) {
  const qsizetype nul = pText.indexOf(QChar(0));
  const QString text = nul < 0 ? pText : pText.left(nul);
  QString out;
  out.reserve(text.size() * 2);
  // Whole code points are needed so that a character stored as two halves gives one reference:
  // U+1F600 becomes "&#128512;".
  for (char32_t cp : text.toUcs4()) {
    const bool plain = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
                       cp == '[' || cp == ']' || cp == '_';
    if (plain) {
      out.append(QChar(static_cast<char16_t>(cp)));
    } else {
      out += QStringLiteral("&#") + QString::number(static_cast<quint32>(cp)) + QLatin1Char(';');
    }
  }
  return out;
}

bool StrToBoolDef(const QString& pText, bool pDefault) {
  const QString text = pText.trimmed();
  bool isNumber = false;
  const double number = text.toDouble(&isNumber);
  if (isNumber) return number != 0;
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return pDefault;
}

bool IsValidFloatStr(const QString& pText) {
  double v = 0;
  return TryStrToFloat(pText, v);
}

qint32 HexStrToInt(const QString& pText) {
  QString s = pText.toUpper();
  if (s.startsWith(QLatin1Char('$'))) s.remove(0, 1);
  // Unsigned, so that digits beyond eight simply shift out: "123456789" keeps 0x23456789.
  // "FFFFFFFF" becomes -1 in the final cast, and an empty text or a lone "$" gives 0.
  quint32 v = 0;
  for (QChar c : s) {
    quint32 digit = 0;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digit = c.unicode() - '0';
    } else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) {
      digit = c.unicode() - 'A' + 10;
    } else {
      throw EConvertError(QStringLiteral("No Hex-Number"));
    }
    v = (v << 4) | digit;
  }
  return static_cast<qint32>(v);
}

qint32 HexStrToIntDef(const QString& pText, qint32 pDefault) {
  try {
    return HexStrToInt(pText);
  } catch (const EConvertError&) {
    return pDefault;
  }
}

QString VariantUTF8ToString(const QVariant& pValue) {
  if (VarIsNull(pValue)) return QString();
  // No conversion is tried: a variant holding a QString throws as well.
  if (pValue.metaType().id() != QMetaType::QByteArray) {
    throw EConvertError(QStringLiteral("Variant is not a byte array"));
  }
  return QString::fromUtf8(pValue.toByteArray());
}

// ---- files and processes ----------------------------------------------------

QString GetFreeFilename(const QString& pFileName) {
  // Only looks and creates nothing, so the name is not reserved for the caller. With "log.txt" and
  // "log.1.txt" present the result is "log.2.txt".
  if (!QFileInfo::exists(toNative(pFileName))) return pFileName;
  const qsizetype ext = extensionPos(pFileName);
  const QString stem = pFileName.left(ext);
  const QString extension = pFileName.mid(ext);
  for (int n = 1;; ++n) {
    const QString candidate = stem + QLatin1Char('.') + QString::number(n) + extension;
    if (!QFileInfo::exists(toNative(candidate))) return candidate;
  }
}

QString BuildNumberedFilename(const QString& pFileName, int pNumber, bool pForce) {
  if (pNumber <= 0 && !pForce) return pFileName;
  const qsizetype ext = extensionPos(pFileName);
  return pFileName.left(ext) + QString::number(pNumber) + pFileName.mid(ext);
}

QString ExtractFilenameOnly(const QString& pPath, bool pWithExtension) {
  QString name = pPath.mid(lastSeparator(pPath) + 1);
  // The cut-off extension is the return value and is dropped; what stays in name is the result, so
  // "a.tar.gz" gives "a.tar".
  if (!pWithExtension) CutLastToken(name, QStringLiteral("."));
  return name;
}

QString ResolveRelativePath(const QString& pBasePath, const QString& pRelativePath) {
  QString rel = pRelativePath;
  if (rel.startsWith(QLatin1String(".\\")) || rel.startsWith(QLatin1String("./"))) rel.remove(0, 2);
  // A leading separator does not make the path absolute; "/x" is still joined to the base.
  if (!rel.isEmpty() && isSeparator(rel[0])) rel.remove(0, 1);

  QString base = pBasePath;
  if (!base.isEmpty() && !isSeparator(base.back())) {
    // The separator follows the base's own style: "\" when it uses only that, "/" when it is mixed
    // or has none.
    const bool windowsStyle = base.contains(QLatin1Char('\\')) && !base.contains(QLatin1Char('/'));
    base += windowsStyle ? QLatin1Char('\\') : QLatin1Char('/');
  }
  // Each leading "..\" takes one folder off the base: "C:\a\b" with "..\x.txt" becomes "C:\a\" and
  // "x.txt". At a root the base stays, so "/" with "../../x" gives "/x". A ".." further inside the
  // path is left in place.
  while (rel.startsWith(QLatin1String("..\\")) || rel.startsWith(QLatin1String("../"))) {
    rel.remove(0, 3);
    if (!base.isEmpty()) base = parentFolder(base);
  }
  return base + rel;
}

bool IsValidFilename(const QString& pName) {
  static const QString kInvalid = QStringLiteral("<>:\"/|\\?*");
  for (QChar c : pName) {
    if (kInvalid.contains(c)) return false;
  }
  return true;
}

bool IsFileInUse(const QString& pFileName) {
  const QByteArray path = QFile::encodeName(toNative(pFileName));
  // Without O_CREAT, probing a missing file does not bring it into being.
  const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;
  // flock locks belong to the open file, so a holder in this same process
  // is seen too, and closing the probe cannot drop anyone else's lock.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

qint64 GetFileSizeByName(const QString& pFileName) {
  const QFileInfo target(toNative(pFileName));
  // Wildcards count only in the name part; the folder part is taken literally.
  const QString pattern = target.fileName();
  if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
    if (!target.exists()) return -1;
    return target.isDir() ? 0 : target.size();
  }
  const QDir dir(target.path());
  // Sorted by name, so that the first match does not depend on the order in which the file system
  // lists entries.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (fileMaskMatch(entry.fileName(), pattern)) return entry.isDir() ? 0 : entry.size();
  }
  return -1;
}

bool DeleteFolder(const QString& pFolder) {
  // Cleaned first so that other spellings of the root, such as "/a/..", are refused below too.
  const QString native = QDir::cleanPath(toNative(pFolder));
  // An empty name would mean the working folder.
  if (pFolder.trimmed().isEmpty() || native == QLatin1String("/")) return false;
  QDir dir(native);
  // removeRecursively reports success for a folder that does not exist, so exists() is what makes
  // a missing one give false.
  return dir.exists() && dir.removeRecursively();
}

bool DeleteFilesByMask(const QString& pFolder, const QString& pMask) {
  const QDir dir(toNative(pFolder));
  // The list is complete before the first deletion and holds no folders, so a folder whose name
  // fits the mask stays.
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (fileMaskMatch(entry.fileName(), pMask) && !ForceDeleteFile(entry.filePath())) return false;
  }
  return true;
}

bool ForceDeleteFile(const QString& pFileName) {
  const QString native = toNative(pFileName);
  // A link is removed itself; clearing "read-only" must not change what it points to.
  if (!QFileInfo(native).isSymLink())
    QFile::setPermissions(native, QFile::permissions(native) | QFile::WriteOwner | QFile::ReadOwner);
  return QFile::remove(native);
}

bool IsFolderWritable(const QString& pFolder) {
  const QString folder = WithTrailingSlash(toNative(pFolder));
  if (!QFileInfo(folder).isDir()) {
    // Set by hand because the caller reads errno, which the Qt check does not promise to set.
    errno = ENOENT;
    return false;
  }
  const QString user = GetWindowsUserName();
  // The result is ignored: a leftover that cannot be removed does not prove the folder unwritable.
  // The new file below decides.
  DeleteFilesByMask(folder, QStringLiteral("Tmp_") + user + QStringLiteral("*.txt"));

  const QDateTime now = QDateTime::currentDateTime();
  const qint64 localSeconds = now.toSecsSinceEpoch() + now.offsetFromUtc();
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("Tmp_") + user + QLatin1Char('_') +
                                            QString::number(localSeconds) + QStringLiteral(".txt"));
  const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Removed while still open, as a delete-on-close file would be.
  const bool unlinked = ::unlink(path.constData()) == 0;
  // close may overwrite the errno of a failed unlink.
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  // unlinked is tested first, so after a failed unlink access is not called and errno keeps its
  // reason.
  return unlinked && ::access(path.constData(), F_OK) != 0;
}

bool ExecuteFile(const QString& pFileName, const QString& pParams, bool pWait) {
  // splitCommand keeps quoted text together: -o "my file" becomes two arguments.
  return ExecuteFile(pFileName, QProcess::splitCommand(pParams), pWait);
}

bool ExecuteFile(const QString& pFileName, const QStringList& pArguments, bool pWait) {
  const QFileInfo file(toNative(pFileName));
  if (!file.exists()) return false;
  QProcess process;
  // isFile is needed because folders usually carry the execute bit too; they go to the desktop's
  // handler like documents, and pArguments is then not used.
  if (file.isFile() && file.isExecutable()) {
    process.setProgram(file.absoluteFilePath());
    process.setArguments(pArguments);
  } else {
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({file.absoluteFilePath()});
  }
  process.setWorkingDirectory(file.absolutePath());
  // Detached, so that a program still running when we quit keeps running.
  qint64 pid = 0;
  if (!process.startDetached(&pid)) return false;
  if (!pWait) return true;
  // A detached process is not a child that could be waited for, so its end is found by polling.
  // For a document the process watched is xdg-open itself, not the program it hands the file to.
  while (processAlive(pid)) {
    if (!pumpFor100ms()) break;
  }
  // True says only that the start succeeded; an exit code is not reported, and a wait cut short by
  // quitting gives true as well.
  return true;
}

QString GetTempFolder() { return WithTrailingSlash(QDir::tempPath()); }
