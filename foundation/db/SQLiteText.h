#pragma once
// Text comparison the way the Access engine did it: case is ignored for all
// of Unicode (simple case folding, so "Ä" = "ä" but "ß" <> "ss"). Every
// connection gets the collation NOCASEU and a LIKE of the same kind; tables
// the system creates declare their text columns "COLLATE NOCASEU", so "=",
// ORDER BY and indexes on those columns ignore case. Two literals or
// expressions without a column compare with SQLite's own BINARY rule; write
// "x = ? COLLATE NOCASEU" there.
#include <QByteArrayView>
#include <optional>

struct sqlite3;

namespace SQLiteText {

inline constexpr char kCollationName[] = "NOCASEU";

// Compares two UTF-8 texts ignoring case: <0, 0 or >0. Invalid bytes compare
// by their value, after every valid character.
int CompareNoCase(QByteArrayView pA, QByteArrayView pB);

// SQL LIKE over UTF-8 texts ignoring case: % any run, _ one character,
// pEscape (one character) makes the next pattern character literal.
bool LikeMatch(QByteArrayView pPattern, QByteArrayView pText, std::optional<char32_t> pEscape = std::nullopt);

// Registers NOCASEU and like() with two and three arguments on a connection.
bool RegisterFunctions(sqlite3* pDB);

}  // namespace SQLiteText
