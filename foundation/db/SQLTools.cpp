/*
 * Builds SQLite text from names, search patterns and Jet conditions. JetConditionToSQLite scans
 * once from left to right and copies what it does not translate. Its state is whether the last
 * token was Like and which non-blank character came last; these decide how the next literal or
 * word is treated.
 */
#include "foundation/db/SQLTools.h"

namespace SQLTools {

// Embedded quotes are doubled, so a"b becomes "a""b". An empty name or one with a NUL character
// gives an empty result, which callers must treat as a refusal.
QString QuoteIdentifier(const QString& pName) {
  if (pName.isEmpty() || pName.contains(QChar(0))) return {};
  QString lResult = pName;
  lResult.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + lResult + QLatin1Char('"');
}

// Characters special to LIKE get the escape in front, the escape character included. With Jet
// wildcards and a backslash as escape, 5%* becomes 5\%%: a literal percent sign, then any text.
static QString ToLike(const QString& pText, QChar pEscape, bool pJetWildcards) {
  QString lResult;
  lResult.reserve(pText.size() + 4);
  for (const QChar c : pText) {
    if (pJetWildcards && c == QLatin1Char('*')) {
      lResult += QLatin1Char('%');
    } else if (pJetWildcards && c == QLatin1Char('?')) {
      lResult += QLatin1Char('_');
    } else {
      if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == pEscape) lResult += pEscape;
      lResult += c;
    }
  }
  return lResult;
}

QString EscapeLikeText(const QString& pText, QChar pEscape) { return ToLike(pText, pEscape, false); }

QString JetPatternToLike(const QString& pPattern, QChar pEscape) { return ToLike(pPattern, pEscape, true); }

static bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

static QString SQLiteLiteral(const QString& pValue) {
  QString lValue = pValue;
  lValue.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + lValue + QLatin1Char('\'');
}

QString JetConditionToSQLite(const QString& pJetSQL) {
  QString lResult;
  lResult.reserve(pJetSQL.size() + 16);
  bool lAfterLike = false;  // the last token was the word Like
  QChar lPrevious;          // the last character written that is no blank
  qsizetype i = 0;
  const qsizetype n = pJetSQL.size();
  while (i < n) {
    const QChar c = pJetSQL[i];
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // A literal; its quote doubled inside stands for one.
      QString lValue;
      qsizetype j = i + 1;
      // 'it''s' yields it's. A literal without a closing quote runs to the end of the text and is
      // written out closed.
      for (; j < n; ++j) {
        if (pJetSQL[j] != c) {
          lValue += pJetSQL[j];
        } else if (j + 1 < n && pJetSQL[j + 1] == c) {
          lValue += c;
          ++j;
        } else {
          break;
        }
      }
      // Only a literal right after Like is a pattern: Like "A*" becomes Like 'A%' ESCAPE '\'. The
      // ESCAPE character must stay the one JetPatternToLike applies by default. Either kind of
      // literal comes out in single quotes, since SQLite reads double quotes as identifiers.
      if (lAfterLike)
        lResult += SQLiteLiteral(JetPatternToLike(lValue)) + QStringLiteral(" ESCAPE '\\'");
      else
        lResult += SQLiteLiteral(lValue);
      i = j + 1;
      lAfterLike = false;
      lPrevious = c;
      continue;
    }
    // Bracketed names are copied unchanged, so a True or & inside them is not translated.
    if (c == QLatin1Char('[')) {
      const qsizetype lEnd = pJetSQL.indexOf(QLatin1Char(']'), i);
      const qsizetype lStop = lEnd < 0 ? n : lEnd + 1;
      lResult += pJetSQL.mid(i, lStop - i);
      i = lStop;
      lAfterLike = false;
      lPrevious = QLatin1Char(']');
      continue;
    }
    if (IsWordChar(c)) {
      qsizetype j = i;
      while (j < n && IsWordChar(pJetSQL[j])) ++j;
      const QString lWord = pJetSQL.mid(i, j - i);
      // A word after a point is a field name: T.True stays, while a lone True becomes 1.
      const bool lQualified = lPrevious == QLatin1Char('.');
      if (!lQualified && lWord.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        lResult += QLatin1Char('1');
      else if (!lQualified && lWord.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        lResult += QLatin1Char('0');
      else
        lResult += lWord;
      lAfterLike = !lQualified && lWord.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0;
      lPrevious = lWord.back();
      i = j;
      continue;
    }
    if (c == QLatin1Char('&')) {
      lResult += QStringLiteral("||");
      lAfterLike = false;
      lPrevious = c;
    } else {
      lResult += c;
      // Blanks leave the state alone, so Like still applies to a literal several spaces later.
      if (!c.isSpace()) {
        lAfterLike = false;
        lPrevious = c;
      }
    }
    ++i;
  }
  return lResult;
}

}  // namespace SQLTools
