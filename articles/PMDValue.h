#pragma once
// Values read by name (GetValueFromPMDName) are texts. A lookup of a price
// type that an article lacks answers the one-character text U+0000, the
// marker that TAtomarCurrency reads as unassigned and not on request, so
// that callers inside the system can tell "no such price" from "price on
// request". The marker must never reach a file, a C string or a database
// as it is: exports and Lumlink pass every value they take by name through
// PMDValueToText or PMDValueToVariant.
#include <QString>
#include <QVariant>

// The one-character text U+0000.
QString PMDNoValueMarker();
bool IsPMDNoValue(const QString& pValue);
// For files and C strings: the marker becomes the empty text; a U+0000
// inside any other text is dropped, since it would end a C string there.
QString PMDValueToText(const QString& pValue);
// For database fields: the marker becomes NULL, any other text is bound as
// PMDValueToText gives it.
QVariant PMDValueToVariant(const QString& pValue);
