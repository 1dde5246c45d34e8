#pragma once
// Texts as EDIFACT level C data (syntax 4, service string advice
// "UNA:+.?*'"): the five service characters get the release character "?",
// and the few characters outside the safe set are transliterated or become
// a blank, so that any cart text can go into a data element.
#include <QString>
#include <QStringList>

// Walks pText and stops once the output has reached pMaxLen (tested before
// each character). A service character is written with "?" in front, so
// the output may end one character above pMaxLen; a transliteration that
// would pass pMaxLen ends the walk. pAcceptAll keeps every other character.
QString EscapeEDIText(const QString& pText, int pMaxLen, bool pAcceptAll = false);

// Cuts the first piece of at most pMaxLen characters off the trimmed
// pText, never after a release character; pText keeps the trimmed rest.
// When no piece is possible (the first pMaxLen characters are all "?")
// both piece and rest are empty.
QString CutEDIPiece(QString& pText, int pMaxLen);

// Up to pMaxPieces pieces of at most pMaxLen characters; the rest of the
// text is dropped.
QStringList CutEDIPieces(const QString& pEscaped, int pMaxLen, int pMaxPieces);

// "FTX+CUR+1++" and up to five pieces of 71 characters of the escaped text
// (at most 350), joined by ":".
QString EDIMultiPieceFreeText(const QString& pText);

// Undoes the release characters (for checks of what was written).
QString UnescapeEDIText(const QString& pEscaped);

// True when the text could stand unescaped in an element: none of the
// service characters, no line break, at most pMaxLen characters.
bool IsPlainEDIValue(const QString& pText, int pMaxLen = 35);
