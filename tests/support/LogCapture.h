#pragma once
// Collects the log lines written while it lives, as their texts without the
// time stamp; every test that looks at the log uses this one capture.
#include <QCoreApplication>
#include <QStringList>

#include "foundation/log/LogInfo.h"

class TLogCapture {
 public:
  TLogCapture() {
    TLogInfo::Reset();
    TLogInfo::SetLogParam(false, false);
    TLogInfo::SetOnAddLog([this](const QString& pLine) { vLines << pLine.section(QStringLiteral(": "), 1); });
    TLogInfo::StartLog();
  }
  ~TLogCapture() {
    TLogInfo::Reset();
    // Lines queued from worker threads are dropped, not delivered to a dead capture.
    QCoreApplication::processEvents();
  }
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  const QStringList& Lines() const { return vLines; }
  // A line that is exactly pLine.
  bool Has(const QString& pLine) const { return vLines.contains(pLine); }
  bool HasStart(const QString& pStart) const {
    for (const QString& l : vLines)
      if (l.startsWith(pStart)) return true;
    return false;
  }
  // The lines that contain pText.
  QStringList With(const QString& pText) const { return vLines.filter(pText); }
  int Count(const QString& pText) const { return int(With(pText).size()); }
  bool Contains(const QString& pText) const { return Count(pText) > 0; }
  void Clear() { vLines.clear(); }

 private:
  QStringList vLines;
};
