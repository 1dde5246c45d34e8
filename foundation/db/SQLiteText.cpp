#include "foundation/db/SQLiteText.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace SQLiteText {

namespace {

constexpr char32_t kInvalidBase = 0x110000;  // above every code point

inline char32_t FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? char32_t(c + ('a' - 'A')) : char32_t(c);
}

// Decodes one UTF-8 sequence at pPos and advances; a malformed byte counts as
// one character of its own.
char32_t DecodeUtf8(QByteArrayView pText, qsizetype& pPos) {
  const auto b0 = static_cast<unsigned char>(pText[pPos]);
  int lLen = 0;
  char32_t lCode = 0;
  if (b0 < 0xC2) {
    ++pPos;
    return b0 < 0x80 ? char32_t(b0) : kInvalidBase + b0;
  } else if (b0 < 0xE0) {
    lLen = 2;
    lCode = b0 & 0x1F;
  } else if (b0 < 0xF0) {
    lLen = 3;
    lCode = b0 & 0x0F;
  } else if (b0 < 0xF5) {
    lLen = 4;
    lCode = b0 & 0x07;
  } else {
    ++pPos;
    return kInvalidBase + b0;
  }
  if (pPos + lLen > pText.size()) {
    ++pPos;
    return kInvalidBase + b0;
  }
  for (int i = 1; i < lLen; ++i) {
    const auto b = static_cast<unsigned char>(pText[pPos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pPos;
      return kInvalidBase + b0;
    }
    lCode = (lCode << 6) | (b & 0x3F);
  }
  const bool lOverlong = (lLen == 3 && lCode < 0x800) || (lLen == 4 && lCode < 0x10000);
  if (lOverlong || lCode > 0x10FFFF || (lCode >= 0xD800 && lCode <= 0xDFFF)) {
    ++pPos;
    return kInvalidBase + b0;
  }
  pPos += lLen;
  return lCode;
}

inline char32_t NextFolded(QByteArrayView pText, qsizetype& pPos) {
  const auto b = static_cast<unsigned char>(pText[pPos]);
  if (b < 0x80) {
    ++pPos;
    return FoldAscii(b);
  }
  const char32_t c = DecodeUtf8(pText, pPos);
  return c >= kInvalidBase ? c : QChar::toCaseFolded(c);
}

bool IsAscii(QByteArrayView pText) {
  for (const char c : pText)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::u32string Folded(QByteArrayView pText) {
  std::u32string lResult;
  lResult.reserve(pText.size());
  for (qsizetype i = 0; i < pText.size();) lResult.push_back(NextFolded(pText, i));
  return lResult;
}

// ASCII text folded as it is read, without a copy.
struct tFoldedAscii {
  QByteArrayView Text;
  size_t size() const { return size_t(Text.size()); }
};
inline char32_t CharAt(const tFoldedAscii& pText, size_t i) {
  return FoldAscii(static_cast<unsigned char>(pText.Text[qsizetype(i)]));
}
inline char32_t CharAt(const std::u32string& pText, size_t i) { return pText[i]; }

struct tLikeToken {
  enum { lkLiteral, lkOne, lkAny } Kind;
  char32_t Ch;
};

// Wildcard match with one backtracking point for the last %: linear in the
// common cases, at worst text length times pattern length.
template <typename TText>
bool MatchTokens(const std::vector<tLikeToken>& pTokens, const TText& pText) {
  size_t s = 0, p = 0, lStarP = std::string::npos, lStarS = 0;
  const size_t n = pText.size(), m = pTokens.size();
  while (s < n) {
    if (p < m && (pTokens[p].Kind == tLikeToken::lkOne ||
                  (pTokens[p].Kind == tLikeToken::lkLiteral && pTokens[p].Ch == CharAt(pText, s)))) {
      ++s;
      ++p;
    } else if (p < m && pTokens[p].Kind == tLikeToken::lkAny) {
      lStarP = p++;
      lStarS = s;
    } else if (lStarP != std::string::npos) {
      p = lStarP + 1;
      s = ++lStarS;
    } else {
      return false;
    }
  }
  while (p < m && pTokens[p].Kind == tLikeToken::lkAny) ++p;
  return p == m;
}

int CollateNoCase(void*, int pLenA, const void* pA, int pLenB, const void* pB) {
  return CompareNoCase(QByteArrayView(static_cast<const char*>(pA), pLenA),
                       QByteArrayView(static_cast<const char*>(pB), pLenB));
}

QByteArrayView ValueText(sqlite3_value* pValue) {
  const auto* lText = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
  return QByteArrayView(lText, lText ? sqlite3_value_bytes(pValue) : 0);
}

// The pattern as tokens; false for a dangling escape, which matches nothing.
bool CompileLike(QByteArrayView pPattern, std::optional<char32_t> pEscape, std::vector<tLikeToken>& pTokens) {
  pTokens.clear();
  pTokens.reserve(size_t(pPattern.size()));
  for (qsizetype i = 0; i < pPattern.size();) {
    // The escape compares unfolded, as written.
    qsizetype lRaw = i;
    const char32_t lRawCh = DecodeUtf8(pPattern, lRaw);
    if (pEscape && lRawCh == *pEscape) {
      if (lRaw >= pPattern.size()) return false;
      i = lRaw;
      pTokens.push_back({tLikeToken::lkLiteral, NextFolded(pPattern, i)});
      continue;
    }
    const char32_t c = NextFolded(pPattern, i);
    if (c == U'%') {
      if (pTokens.empty() || pTokens.back().Kind != tLikeToken::lkAny)
        pTokens.push_back({tLikeToken::lkAny, 0});
    } else if (c == U'_') {
      pTokens.push_back({tLikeToken::lkOne, 0});
    } else {
      pTokens.push_back({tLikeToken::lkLiteral, c});
    }
  }
  return true;
}

bool MatchCompiled(const std::vector<tLikeToken>& pTokens, QByteArrayView pText) {
  return IsAscii(pText) ? MatchTokens(pTokens, tFoldedAscii{pText}) : MatchTokens(pTokens, Folded(pText));
}

// The UTF-8 forms of the characters beyond ASCII that fold to an ASCII one
// (KELVIN SIGN to "k", LONG S to "s"): only they let a text beyond ASCII
// match an ASCII pattern other than byte by byte.
const std::vector<QByteArray>& FoldingToAscii() {
  static const std::vector<QByteArray> sForms = [] {
    std::vector<QByteArray> lForms;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
      if (QChar::toCaseFolded(c) < 0x80) lForms.push_back(QString::fromUcs4(&c, 1).toUtf8());
    return lForms;
  }();
  return sForms;
}

bool EqualFolded(QByteArrayView pText, qsizetype pAt, const QByteArray& pNeedle) {
  for (qsizetype j = 0; j < pNeedle.size(); ++j)
    if (char(FoldAscii(static_cast<unsigned char>(pText[pAt + j]))) != pNeedle[j]) return false;
  return true;
}

// Next start of pByte in [pFrom, pEnd), or none.
inline const char* Next(const char* pFrom, const char* pEnd, char pByte) {
  return pFrom < pEnd ? static_cast<const char*>(memchr(pFrom, pByte, size_t(pEnd - pFrom))) : nullptr;
}

// Position of the folded ASCII pNeedle in pText at or after pFrom, or -1.
// The first character's places are found with memchr, for a letter in
// both cases.
qsizetype FindFolded(QByteArrayView pText, qsizetype pFrom, const QByteArray& pNeedle) {
  if (pFrom + pNeedle.size() > pText.size()) return -1;
  const char* lText = pText.data();
  const char* lEnd = lText + (pText.size() - pNeedle.size() + 1);  // past the last possible start
  const char lLower = pNeedle[0];
  const char lUpper = (lLower >= 'a' && lLower <= 'z') ? char(lLower - ('a' - 'A')) : lLower;
  const char* a = Next(lText + pFrom, lEnd, lLower);
  const char* b = lUpper != lLower ? Next(lText + pFrom, lEnd, lUpper) : nullptr;
  while (a || b) {
    const char* c = (!b || (a && a < b)) ? a : b;
    if (EqualFolded(pText, c - lText, pNeedle)) return c - lText;
    if (c == a)
      a = Next(a + 1, lEnd, lLower);
    else
      b = Next(b + 1, lEnd, lUpper);
  }
  return -1;
}

// A pattern of ASCII literals and "%" only (the search's "%word%"), matched
// on the bytes: an ASCII character is one byte in UTF-8 and no other byte
// of a text equals it, so leftmost literal runs in order decide.
struct tLiteralRuns {
  std::vector<QByteArray> Runs;  // folded, none empty
  bool AnyBefore = false;        // a "%" before the first run
  bool AnyAfter = false;         // a "%" after the last run

  // False when the tokens are not of that kind.
  bool Compile(const std::vector<tLikeToken>& pTokens) {
    Runs.clear();
    bool lAfterAny = false;
    for (const tLikeToken& t : pTokens) {
      if (t.Kind == tLikeToken::lkOne || (t.Kind == tLikeToken::lkLiteral && t.Ch >= 0x80)) return false;
      if (t.Kind == tLikeToken::lkAny) {
        if (Runs.empty()) AnyBefore = true;
        lAfterAny = true;
        continue;
      }
      if (lAfterAny || Runs.empty()) Runs.emplace_back();
      lAfterAny = false;
      Runs.back().append(char(t.Ch));
    }
    AnyAfter = lAfterAny && !Runs.empty();
    if (Runs.empty()) AnyAfter = AnyBefore;
    return true;
  }

  // Empty: the text must be judged character by character.
  std::optional<bool> Match(QByteArrayView pText) const {
    for (const QByteArray& lForm : FoldingToAscii())
      if (memmem(pText.data(), size_t(pText.size()), lForm.constData(), size_t(lForm.size())))
        return std::nullopt;
    if (Runs.empty()) return AnyBefore || pText.isEmpty();
    const qsizetype n = pText.size();
    qsizetype lPos = 0;
    for (size_t r = 0; r < Runs.size(); ++r) {
      const QByteArray& lRun = Runs[r];
      const bool lFirst = r == 0, lLast = r + 1 == Runs.size();
      if (lLast && !AnyAfter) {
        // Ends the text, behind what the runs before took.
        const qsizetype lAt = n - lRun.size();
        if (lAt < lPos || (lFirst && !AnyBefore && lAt != 0)) return false;
        return EqualFolded(pText, lAt, lRun);
      }
      if (lFirst && !AnyBefore) {
        if (lRun.size() > n || !EqualFolded(pText, 0, lRun)) return false;
        lPos = lRun.size();
        continue;
      }
      const qsizetype lAt = FindFolded(pText, lPos, lRun);
      if (lAt < 0) return false;
      lPos = lAt + lRun.size();
    }
    return true;
  }
};

// A compiled pattern kept with the statement while its value stays.
struct tCompiledLike {
  std::vector<tLikeToken> Tokens;
  bool Valid = false;
  bool HasRuns = false;
  tLiteralRuns Runs;

  void Compile(QByteArrayView pPattern, std::optional<char32_t> pEscape) {
    Valid = CompileLike(pPattern, pEscape, Tokens);
    HasRuns = Valid && Runs.Compile(Tokens);
  }
  bool Match(QByteArrayView pText) const {
    if (!Valid) return false;
    if (HasRuns)
      if (const std::optional<bool> lMatch = Runs.Match(pText)) return *lMatch;
    return MatchCompiled(Tokens, pText);
  }
};

void FreeCompiledLike(void* pData) { delete static_cast<tCompiledLike*>(pData); }

// like(pattern, text [, escape]), as SQLite calls it for "text LIKE pattern".
void LikeFunction(sqlite3_context* pContext, int pArgc, sqlite3_value** pArgv) {
  for (int i = 0; i < pArgc; ++i)
    if (sqlite3_value_type(pArgv[i]) == SQLITE_NULL) return;  // NULL result
  std::optional<char32_t> lEscape;
  if (pArgc == 3) {
    const QByteArrayView lEsc = ValueText(pArgv[2]);
    qsizetype lPos = 0;
    if (!lEsc.isEmpty()) lEscape = DecodeUtf8(lEsc, lPos);
    if (lEsc.isEmpty() || lPos != lEsc.size()) {
      sqlite3_result_error(pContext, "ESCAPE expression must be a single character", -1);
      return;
    }
  }
  const QByteArrayView lPattern = ValueText(pArgv[0]);
  const QByteArrayView lText = ValueText(pArgv[1]);
  if (lEscape) {
    sqlite3_result_int(pContext, LikeMatch(lPattern, lText, lEscape) ? 1 : 0);
    return;
  }
  // A search tests one pattern against every row: compiled once.
  auto* lCompiled = static_cast<tCompiledLike*>(sqlite3_get_auxdata(pContext, 0));
  if (!lCompiled) {
    auto lNew = std::make_unique<tCompiledLike>();
    lNew->Compile(lPattern, std::nullopt);
    lCompiled = lNew.release();
    // SQLite owns it from here, also when it cannot keep it.
    sqlite3_set_auxdata(pContext, 0, lCompiled, FreeCompiledLike);
    lCompiled = static_cast<tCompiledLike*>(sqlite3_get_auxdata(pContext, 0));
    if (!lCompiled) {
      sqlite3_result_int(pContext, LikeMatch(lPattern, lText) ? 1 : 0);
      return;
    }
  }
  sqlite3_result_int(pContext, lCompiled->Match(lText) ? 1 : 0);
}

}  // namespace

int CompareNoCase(QByteArrayView pA, QByteArrayView pB) {
  qsizetype i = 0, j = 0;
  while (i < pA.size() && j < pB.size()) {
    const char32_t a = NextFolded(pA, i);
    const char32_t b = NextFolded(pB, j);
    if (a != b) return a < b ? -1 : 1;
  }
  if (i < pA.size()) return 1;
  if (j < pB.size()) return -1;
  return 0;
}

bool LikeMatch(QByteArrayView pPattern, QByteArrayView pText, std::optional<char32_t> pEscape) {
  tCompiledLike lLike;
  lLike.Compile(pPattern, pEscape);
  return lLike.Match(pText);
}

bool RegisterFunctions(sqlite3* pDB) {
  if (!pDB) return false;
  const int lFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  return sqlite3_create_collation(pDB, kCollationName, SQLITE_UTF8, nullptr, &CollateNoCase) == SQLITE_OK &&
         sqlite3_create_function(pDB, "like", 2, lFlags, nullptr, &LikeFunction, nullptr, nullptr) ==
             SQLITE_OK &&
         sqlite3_create_function(pDB, "like", 3, lFlags, nullptr, &LikeFunction, nullptr, nullptr) ==
             SQLITE_OK;
}

}  // namespace SQLiteText
