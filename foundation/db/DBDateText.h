#pragma once
// Stored date texts ("yyyy-MM-dd", with " " or "T" and "HH:mm", "HH:mm:ss"
// or milliseconds after it) read into a QDateTime.
#include <QDateTime>
#include <QString>

namespace DBValue {
// Invalid when the text is no such date. pSpec Qt::UTC when only the written
// date and time are wanted: no time-zone lookup (which costs more than the
// parsing), and a time in a daylight-saving gap stays as written.
QDateTime ParseDateTimeText(QString pText, Qt::TimeSpec pSpec);
}  // namespace DBValue
