#pragma once
// Free routines every layer uses: string splitting and placeholders, text
// encodings, and file and process helpers. They hold no state; a parsed
// mask (TTextMask) holds only its own.
//
// File names may use "\" as well as "/" as separator (names from data and
// settings); routines that touch the file system read "\" as "/".
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <stdexcept>
#include <vector>

// A text that is not a number of the expected form.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& pMessage) : std::runtime_error(pMessage.toStdString()) {}
};

// ---- strings ----------------------------------------------------------------

// Returns the text before the first pDelimiter and leaves the rest after it
// in pText; without one, returns all of pText and leaves it empty.
QString CutToken(QString& pText, const QString& pDelimiter);
// Returns the text after the last pDelimiter and leaves the part before it
// in pText; without one, returns all of pText and leaves it empty.
QString CutLastToken(QString& pText, const QString& pDelimiter);
// Strips pPiece from the start and the end as often as it occurs there.
QString TrimTextBoth(const QString& pText, const QString& pPiece);
// Fills the "%s" placeholders in turn, each time the first one left.
QString FillPlaceholders(const QString& pText, const QStringList& pValues);
// Wildcard match without regard to case: "*", "?" and sets such as
// "[a-c]" or "[!xy]". A malformed mask matches nothing.
bool TextMatchesMask(const QString& pText, const QString& pMask);
// The same with "*" (any run, "/" included) and "?" only; "[" is a
// plain character.
bool WildcardMatches(const QString& pText, const QString& pMask);

// The sign of QString::compare(pA, pB, Qt::CaseInsensitive), with ASCII
// compared in place up to the first other character: for keys compared
// per record (cache keys, metal keys).
int CompareTextNoCase(QStringView pA, QStringView pB);

// A mask of TextMatchesMask parsed once, for testing many texts against it
// (exclusion rules test every exported article): Matches answers as
// TextMatchesMask does, without building texts on each call. Copies are
// independent.
class TTextMask {
 public:
  explicit TTextMask(const QString& pMask = QString());

  bool Matches(QStringView pText) const;
  const QString& Mask() const { return vMask; }

 private:
  friend bool WildcardMatches(const QString& pText, const QString& pMask);

  struct TToken {
    enum TKind : quint8 { tkLiteral, tkAnyChar, tkAnyRun, tkSet } vKind = tkLiteral;
    bool vNegated = false;
    char16_t vChar = 0;
    // tkSet: its ranges are vRanges[vFirst, vFirst + vCount).
    quint32 vFirst = 0;
    quint32 vCount = 0;
  };
  struct TRange {
    char16_t vLo;
    char16_t vHi;
  };

  // pLeadingBlank: text and mask are read with a blank in front, as
  // TextMatchesMask always did; pSets: "[...]" is a set, else a plain
  // character (WildcardMatches).
  TTextMask(const QString& pMask, bool pSets, bool pLeadingBlank);
  bool Parse(const QString& pMask, bool pSets);
  bool TokenMatches(const TToken& pToken, char16_t pChar) const;

  QString vMask;
  std::vector<TToken> vTokens;
  std::vector<TRange> vRanges;
  bool vValid = false;
  bool vLeadingBlank = true;
};

// Percent-encodes the UTF-8 bytes of every character but A-Z, a-z, 0-9,
// "-", ".", "_" and "~", with upper-case hexadecimal digits.
QString URLEncodeText(const QString& pText);
// Every character but ASCII letters, digits, "[", "]" and "_" as a decimal
// character reference ("&#60;"); the text ends at a first U+0000.
QString HTMLEncodeText(const QString& pText);
// A Boolean setting text: a number (0 false, any other true) or "true" or
// "false" in any letter case, blanks around ignored; any other text gives
// pDefault.
bool StrToBoolDef(const QString& pText, bool pDefault);
// Whether the text is a number under the process-wide format settings.
bool IsValidFloatStr(const QString& pText);
// Hexadecimal digits, optionally after one "$", into 32 bits (leading digits
// beyond eight are shifted out). Throws EConvertError("No Hex-Number").
qint32 HexStrToInt(const QString& pText);
qint32 HexStrToIntDef(const QString& pText, qint32 pDefault);
// Decodes a byte-array variant as UTF-8; the null variant gives the empty
// text. Throws EConvertError for any other kind.
QString VariantUTF8ToString(const QVariant& pValue);

// ---- files and processes ----------------------------------------------------

// The name itself when free, else name.1.ext, name.2.ext, ...
QString GetFreeFilename(const QString& pFileName);
// LOG_20160117.LOG with 2 gives LOG_201601172.LOG; 0 only when forced.
QString BuildNumberedFilename(const QString& pFileName, int pNumber, bool pForce);
// The name part of a path; without extension it is cut at its last ".", so
// a name without any "." gives the empty text.
QString ExtractFilenameOnly(const QString& pPath, bool pWithExtension);
// Joins a base folder and a relative path, resolving leading ".\" and "..\"
// (also "./" and "../") against the base.
QString ResolveRelativePath(const QString& pBasePath, const QString& pRelativePath);
// False when the name holds one of < > : " / | \ ? *.
bool IsValidFilename(const QString& pName);
// True when another holder has the file locked, or it cannot be opened for
// reading and writing (a missing file counts as in use). Our programs take
// flock(LOCK_EX) on a file they hold exclusively; this probe tries the same
// lock without waiting.
bool IsFileInUse(const QString& pFileName);
// Size of the first entry matching the name or pattern; -1 for none.
qint64 GetFileSizeByName(const QString& pFileName);
// Deletes the folder and everything in it; false on any error.
bool DeleteFolder(const QString& pFolder);
// Deletes the files of the folder matching the mask, stopping at the first
// failure; true when all went or nothing matched.
bool DeleteFilesByMask(const QString& pFolder, const QString& pMask);
// Makes the file writable, then deletes it.
bool ForceDeleteFile(const QString& pFileName);
// Creates and removes a file "Tmp_<user>_<seconds>.txt" in the folder
// (after removing older "Tmp_<user>*.txt" files). On failure errno is left
// for the caller to report.
bool IsFolderWritable(const QString& pFolder);
// Starts a program (argument text split as a command line, never through a
// shell) or opens a document with the desktop's handler, with the file's
// folder as working folder. With pWait, waits in steps of 100 ms while
// processing events, until the process ends or the application quits; only
// on the GUI thread then.
bool ExecuteFile(const QString& pFileName, const QString& pParams, bool pWait);
// The same with the arguments given one by one, each passed unchanged.
bool ExecuteFile(const QString& pFileName, const QStringList& pArguments, bool pWait);
// The system temporary folder with a trailing "/".
QString GetTempFolder();
