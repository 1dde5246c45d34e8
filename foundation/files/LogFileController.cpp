/*
 * Names, claims, prunes and exports log files in one folder, and writes a block of system facts to
 * the log. A log name is a base, a time stamp and an extension; because the stamp runs from year
 * down to second, sorting the names of one base also sorts them by age, and RemoveOldLogfiles
 * relies on that. Pruning and export both find their files through MatchingLogfiles.
 * AddSystemLogHeader is independent of the class and only adds lines through TLogInfo.
 */
#include "foundation/files/LogFileController.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "foundation/files/ZIPControllerZF.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/values/WindowsInfo.h"

namespace {

const QString kDashes35 = QString(35, QLatin1Char('-'));
const QString kDashes76 = QString(76, QLatin1Char('-'));

// The platform's currency format number: 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €".
int CurrencyFormatNumber(const QLocale& pLocale) {
  const QString lSymbol = pLocale.currencySymbol(QLocale::CurrencySymbol);
  const QString lText = pLocale.toCurrencyString(1.0);
  const qsizetype lPos = lSymbol.isEmpty() ? -1 : lText.indexOf(lSymbol);
  // Without a symbol in the sample text there is no position to judge, and 0 is returned.
  if (lPos < 0) return 0;
  const bool lPrefix = lPos == 0;
  // This is the character next to the symbol on the side of the number. For "1,00 €" the symbol is
  // at 5 and the character at 4 is a space, so the result is 1 + 2 = 3. For "$1.00" position 1
  // holds a digit and the result is 0.
  const qsizetype lBesidePos = lPrefix ? lSymbol.size() : lPos - 1;
  const bool lSpace = lBesidePos >= 0 && lBesidePos < lText.size() && lText.at(lBesidePos).isSpace();
  return (lPrefix ? 0 : 1) + (lSpace ? 2 : 0);
}

// Counts the digits after the decimal point of a formatted 1: "1,00 €" gives 2, a text without a
// point gives 0.
int CurrencyDecimals(const QLocale& pLocale) {
  const QString lText = pLocale.toCurrencyString(1.0);
  const qsizetype lPoint = lText.indexOf(pLocale.decimalPoint());
  if (lPoint < 0) return 0;
  int lCount = 0;
  for (qsizetype i = lPoint + pLocale.decimalPoint().size(); i < lText.size() && lText.at(i).isDigit(); ++i)
    ++lCount;
  return lCount;
}

bool CreateExclusively(const QString& pFileName) {
  // O_EXCL makes the check for an existing file and its creation one step, so of two processes
  // only one gets the name.
  const int lFile =
      ::open(QFile::encodeName(pFileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (lFile < 0) return false;
  ::close(lFile);
  return true;
}

}  // namespace

TLogFileController::TLogFileController(const QString& pLogfilePath) : vLogfilePath(pLogfilePath) {}

QString TLogFileController::TimeStamp(const QDateTime& pNow) {
  return pNow.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString TLogFileController::GetNewLogfileName(const QString& pLogfileBaseName) const {
  return GetNewLogfileName(pLogfileBaseName, QDateTime::currentDateTime());
}

QString TLogFileController::GetNewLogfileName(const QString& pLogfileBaseName, const QDateTime& pNow) const {
  // With the default extension, the base "App" gives "App_yyyyMMdd_HHmmss.LOG" with the stamp
  // filled in.
  return QDir(vLogfilePath)
      .filePath(pLogfileBaseName + QLatin1Char('_') + TimeStamp(pNow) + QLatin1Char('.') +
                GetLogfileExtension());
}

// On success the named file already exists, empty, and holds the name for the caller. The result
// is empty when the folder refuses the file or after 100 names were taken by others first.
QString TLogFileController::ClaimNewLogfile(const QString& pFileName) {
  // GetFreeFilename's ".1", ".2" ... form, each name claimed by an
  // exclusive create; a name another start took meanwhile means another try.
  for (int lTry = 0; lTry < 100; ++lTry) {
    const QString lName = GetFreeFilename(pFileName);
    if (CreateExclusively(lName)) return lName;
    if (!QFileInfo::exists(lName)) return QString();  // the folder refuses it
  }
  return QString();
}

QString TLogFileController::GetExportZIPProposedName(const QDateTime& pNow) {
  return QStringLiteral("Log_") + TimeStamp(pNow);
}

QString TLogFileController::GetLogfileExtension() const {
  return vLogfileExtension.isEmpty() ? QStringLiteral("LOG") : vLogfileExtension;
}

QString TLogFileController::GetLogfileFilter() const {
  // The filter is a field of its own: a changed extension needs a matching filter, or new log
  // files are neither pruned nor exported.
  return vLogfileFilter.isEmpty() ? QStringLiteral("*.LOG") : vLogfileFilter;
}

// Plain files of the log folder matching the pattern (letter case ignored),
// sorted by name without regard to case.
QStringList TLogFileController::MatchingLogfiles(const QString& pPattern, bool pWithHidden) const {
  QDir::Filters filters = QDir::Files;
  // Export asks for hidden and system files as well; pruning does not and so leaves them.
  if (pWithHidden) filters |= QDir::Hidden | QDir::System;
  QStringList names = QDir(vLogfilePath).entryList({pPattern}, filters, QDir::NoSort);
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

bool TLogFileController::RemoveOldLogfiles(const QString& pLogfileBaseName, int pMaxFileCount) const {
  const QStringList names = MatchingLogfiles(pLogfileBaseName + QLatin1Char('_') + GetLogfileFilter(), false);
  // With 7 files and a maximum of 5 the surplus is 2, and the first two names, the oldest, go.
  // With fewer files than the maximum it is negative and the loop does not run; a negative maximum
  // counts as 0.
  const qsizetype surplus = names.size() - std::max(pMaxFileCount, 0);
  bool ok = true;
  for (qsizetype i = 0; i < surplus; ++i) {
    const QString path = QDir(vLogfilePath).filePath(names.at(i));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // One failed removal turns the result false, but the rest are still tried.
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
  // No path returns early from here until the log is resumed, so a failure cannot leave it paused.
  bool ok = true;
  zip_int64_t added = 0;
  for (const QString& name : MatchingLogfiles(GetLogfileFilter(), true)) {
    const QByteArray path = QFile::encodeName(QDir(vLogfilePath).filePath(name));
    // libzip reads the file's data only in zip_close, so the log has to stay paused until after
    // that call.
    zip_source_t* src = zip_source_file(za, path.constData(), 0, -1);
    if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over the source only when zip_file_add succeeds; after a failure it must
      // be freed here.
      if (src) zip_source_free(src);
      ok = false;
      break;
    }
    ++added;
  }
  QString error;
  if (!ok) {
    // The message is fetched first because zip_discard frees the archive it belongs to.
    error = QString::fromUtf8(zip_strerror(za));
    zip_discard(za);
  } else if (zip_close(za) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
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

void AddSystemLogHeader(const QString& pTitle, const TLMRPathController& pPaths, bool pWithDataBase) {
  TLogInfo::AddLog(pTitle);
  TLogInfo::AddLog(kDashes76);
  TLogInfo::AddLog(QStringLiteral("SYSLOG System: ") + GetWindowsVersionName());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Software: ") +
                   GetFileVersionString(QCoreApplication::applicationFilePath()));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Programpath: ") + pPaths.ProgramPath());
  if (pWithDataBase) TLogInfo::AddLog(QStringLiteral("SYSLOG Data Basepath: ") + pPaths.DataPathBase());
  // DVD is tested before network, so a start for which both hold is logged as DVD.
  if (pPaths.IsDVDStart())
    TLogInfo::AddLog(QStringLiteral("SYSLOG Start from DVD"));
  else if (pPaths.IsNetworkStart())
    TLogInfo::AddLog(QStringLiteral("SYSLOG Start from Network"));
  else
    TLogInfo::AddLog(QStringLiteral("SYSLOG Start Local"));
  TLogInfo::AddLog(IsUserAdmin() ? QStringLiteral("SYSLOG Userrights complete")
                                 : QStringLiteral("SYSLOG Userrights normal"));
  TLogInfo::AddLog(kDashes35);
  const QLocale lLocale;  // the user's locale unless the program chose another
  TLogInfo::AddLog(QStringLiteral("SYSLOG Currency string: ") +
                   lLocale.currencySymbol(QLocale::CurrencySymbol));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Decimal separator: ") + lLocale.decimalPoint());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Thousand separator: ") + lLocale.groupSeparator());
  TLogInfo::AddLog(QStringLiteral("SYSLOG Currency format: ") +
                   QString::number(CurrencyFormatNumber(lLocale)));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Currency decimals: ") + QString::number(CurrencyDecimals(lLocale)));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Date format short: ") + lLocale.dateFormat(QLocale::ShortFormat));
  TLogInfo::AddLog(QStringLiteral("SYSLOG Date format long: ") + lLocale.dateFormat(QLocale::LongFormat));
  TLogInfo::AddLog(kDashes76);
}
