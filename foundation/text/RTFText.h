#pragma once
// Text of RTF and plain text files for display: RTF is shown as plain text
// (control words and destinations dropped, characters kept).
#include <QByteArray>
#include <QString>

// The text of an RTF document: \par and \line become line breaks, \tab a tab,
// \'xx a Windows-1252 character, \uN a Unicode character (its \ucN fallback
// characters dropped); groups of font, colour, style and picture tables,
// document info and every {\* ...} destination are left out. Input that does
// not start with "{\rtf" is decoded as a plain text file.
QString RTFToPlainText(const QByteArray& pRTF);

// A text file as Windows would read it: by its byte-order mark when it has one,
// otherwise Windows-1252 — unless the bytes are valid UTF-8, which Linux
// editors write without a mark.
QString DecodeTextFileBytes(const QByteArray& pData);
