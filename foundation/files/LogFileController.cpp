#include "foundation/files/LogFileController.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/log/LogInfo.h"
#include "foundation/files/ZIPControllerZF.h"

TLogFileController::TLogFileController(const QString& pLogfilePath) : vLogfilePath(pLogfilePath) {}

QString TLogFileController::TimeStamp(const QDateTime& pNow) {
  return pNow.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString TLogFileController::GetNewLogfileName(const QString& pLogfileBaseName) const {
  return GetNewLogfileName(pLogfileBaseName, QDateTime::currentDateTime());
}

QString TLogFileController::GetNewLogfileName(const QString& pLogfileBaseName, const QDateTime& pNow) const {
  return QDir(vLogfilePath)
      .filePath(pLogfileBaseName + QLatin1Char('_') + TimeStamp(pNow) + QLatin1Char('.') +
                GetLogfileExtension());
}

QString TLogFileController::GetExportZIPProposedName(const QDateTime& pNow) {
  return QStringLiteral("Log_") + TimeStamp(pNow);
}

QString TLogFileController::GetLogfileExtension() const {
  return vLogfileExtension.isEmpty() ? QStringLiteral("LOG") : vLogfileExtension;
}

QString TLogFileController::GetLogfileFilter() const {
  return vLogfileFilter.isEmpty() ? QStringLiteral("*.LOG") : vLogfileFilter;
}

// Plain files of the log folder matching the pattern (letter case ignored),
// sorted by name without regard to case.
QStringList TLogFileController::MatchingLogfiles(const QString& pPattern, bool pWithHidden) const {
  QDir::Filters filters = QDir::Files;
  if (pWithHidden) filters |= QDir::Hidden | QDir::System;
  QStringList names = QDir(vLogfilePath).entryList({pPattern}, filters, QDir::NoSort);
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

bool TLogFileController::RemoveOldLogfiles(const QString& pLogfileBaseName, int pMaxFileCount) const {
  const QStringList names = MatchingLogfiles(pLogfileBaseName + QLatin1Char('_') + GetLogfileFilter(), false);
  const qsizetype surplus = names.size() - std::max(pMaxFileCount, 0);
  bool ok = true;
  for (qsizetype i = 0; i < surplus; ++i) {
    const QString path = QDir(vLogfilePath).filePath(names.at(i));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::remove(path)) ok = false;
  }
  return ok;
}

bool TLogFileController::ClearLogfiles(const QString& pLogfileBaseName) const {
  return RemoveOldLogfiles(pLogfileBaseName, 0);
}

bool TLogFileController::ExportAllLogfilesToZIP(const QString& pTargetZIPFilename) const {
  if (pTargetZIPFilename.isEmpty()) return false;
  if (QFileInfo::exists(pTargetZIPFilename)) QFile::remove(pTargetZIPFilename);

  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(pTargetZIPFilename).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    TLogInfo::AddLog(QStringLiteral("EXPORT LOGFILES ERROR: cannot create ") + pTargetZIPFilename);
    return false;
  }

  TLogInfo::AddLog(QStringLiteral("EXPORT LOGFILES START"));
  // The open log file is closed meanwhile, so the archive gets it whole.
  TLogInfo::PauseLog(true);
  bool ok = true;
  zip_int64_t added = 0;
  for (const QString& name : MatchingLogfiles(GetLogfileFilter(), true)) {
    const QByteArray path = QFile::encodeName(QDir(vLogfilePath).filePath(name));
    zip_source_t* src = zip_source_file(za, path.constData(), 0, -1);
    if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      if (src) zip_source_free(src);
      ok = false;
      break;
    }
    ++added;
  }
  QString error;
  if (!ok) {
    error = QString::fromUtf8(zip_strerror(za));
    zip_discard(za);
  } else if (zip_close(za) != 0) {
    ok = false;
    error = QString::fromUtf8(zip_strerror(za));
    zip_discard(za);
  } else if (added == 0) {
    // libzip writes no file for an archive without entries.
    ok = TZIPControllerZF::CreateEmptyArchive(pTargetZIPFilename);
  }
  TLogInfo::PauseLog(false);

  if (!ok) {
    TLogInfo::AddLog(QStringLiteral("EXPORT LOGFILES ERROR: ") + error);
    return false;
  }
  TLogInfo::AddLog(QStringLiteral("EXPORT LOGFILES DONE"));
  return true;
}
