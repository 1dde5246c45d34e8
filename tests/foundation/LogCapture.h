/*
 * Ties one object to the global TLogInfo: the constructor resets the logger, installs a callback
 * that stores lines here and then starts it, and the destructor resets it again.
 */
#pragma once
// Collects the log lines written while it lives (texts without the time).
#include <QStringList>

#include "foundation/LogInfo.h"

class LogCapture {
 public:
  LogCapture() {
    TLogInfo::Reset();
    TLogInfo::SetLogParam(false, false);
    // Drops the text up to the first ": " and keeps later ones, so "10:00: a: b" is stored as "a:
    // b".
    TLogInfo::SetOnAddLog([this](const QString& pLine) { vLines << pLine.section(QStringLiteral(": "), 1); });
    TLogInfo::StartLog();
  }
  ~LogCapture() { TLogInfo::Reset(); }
  // The callback holds this, so a copy would never receive a line.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& Lines() const { return vLines; }
  bool Has(const QString& pLine) const { return vLines.contains(pLine); }
  bool HasStart(const QString& pStart) const {
    for (const QString& l : vLines)
      if (l.startsWith(pStart)) return true;
    return false;
  }
  void Clear() { vLines.clear(); }

 private:
  QStringList vLines;
};
