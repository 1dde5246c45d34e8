#pragma once
// Names the log files of a program run, removes old ones before a new one
// starts, writes the system block a log begins with, and packs all log
// files of the log folder into a ZIP file.
#include <QDateTime>
#include <QString>
#include <QStringList>

class TLMRPathController;

class TLogFileController {
 public:
  explicit TLogFileController(const QString& pLogfilePath);

  // <folder>/<base>_yyyymmdd_HHMMSS.LOG for now, or for the given moment.
  // The time is always six digits, so names sort in the order they were made.
  QString GetNewLogfileName(const QString& pLogfileBaseName) const;
  QString GetNewLogfileName(const QString& pLogfileBaseName, const QDateTime& pNow) const;

  // Keeps the pMaxFileCount newest log files of the base name and deletes
  // the rest; false when a deletion failed (the others are still tried).
  bool RemoveOldLogfiles(const QString& pLogfileBaseName, int pMaxFileCount) const;
  // Deletes every log file of the base name.
  bool ClearLogfiles(const QString& pLogfileBaseName) const;

  // Packs every log file of the folder (all programs) into a new ZIP file
  // at pTargetZIPFilename. An empty target gives false: the caller asks the
  // user for the name first (see GetExportZIPProposedName).
  bool ExportAllLogfilesToZIP(const QString& pTargetZIPFilename) const;

  // Creates pFileName empty and for this caller alone, else the first free
  // of the names with ".1", ".2" ... inserted before the extension, so two
  // starts within one second never write to one file. The name created;
  // empty when none could be.
  static QString ClaimNewLogfile(const QString& pFileName);

  // The name to propose for the export: Log_yyyymmdd_HHMMSS (no extension).
  static QString GetExportZIPProposedName(const QDateTime& pNow);
  // yyyymmdd_HHMMSS, the stamp shared by log file and export names.
  static QString TimeStamp(const QDateTime& pNow);

  QString LogfilePath() const { return vLogfilePath; }
  QString GetLogfileExtension() const;  // the extension, "LOG" when none is set
  QString GetLogfileFilter() const;     // the filter, "*.LOG" when none is set

 private:
  QStringList MatchingLogfiles(const QString& pPattern, bool pWithHidden) const;

  QString vLogfilePath;
  QString vLogfileExtension;
  QString vLogfileFilter;
};

// The block every program's log begins with: pTitle, a line of 76 "-",
// "SYSLOG" lines on the system, the program's file version, the program
// folder, the start kind and the user's rights, a line of 35 "-", the
// user's number, currency and date formats, and a line of 76 "-".
void AddSystemLogHeader(const QString& pTitle, const TLMRPathController& pPaths, bool pWithDataBase = false);
