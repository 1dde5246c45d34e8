#pragma once
// Small pure helpers for SQL written by the system: names are quoted,
// never pasted raw, and user patterns become LIKE patterns.
#include <QString>

namespace SQLTools {

// "name" with every double quote doubled; empty for an empty name or one
// holding a NUL character (no valid SQLite identifier).
QString QuoteIdentifier(const QString& pName);

// Escapes the LIKE wildcards % and _ and the escape character itself, so the
// text matches literally inside a pattern used with ESCAPE pEscape.
QString EscapeLikeText(const QString& pText, QChar pEscape = QLatin1Char('\\'));

// A pattern typed in the Access style (* any run, ? one character) as a LIKE
// pattern for use with ESCAPE pEscape: * -> %, ? -> _, literal % and _ escaped.
QString JetPatternToLike(const QString& pPattern, QChar pEscape = QLatin1Char('\\'));

// A condition written for Jet, as the catalogue's own condition texts are
// (tree references, data links), rewritten for SQLite: "text" literals
// become 'text'; the literal after Like becomes a LIKE pattern (* and ? as
// wildcards, ESCAPE '\\'); True and False become 1 and 0; & becomes ||.
// [Bracketed] names and everything else stay, as SQLite reads them alike.
QString JetConditionToSQLite(const QString& pJetSQL);

}  // namespace SQLTools
