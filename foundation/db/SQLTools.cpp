#include "foundation/db/SQLTools.h"

namespace SQLTools {

QString QuoteIdentifier(const QString& pName) {
  if (pName.isEmpty() || pName.contains(QChar(0))) return {};
  QString lResult = pName;
  lResult.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + lResult + QLatin1Char('"');
}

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

}  // namespace SQLTools
