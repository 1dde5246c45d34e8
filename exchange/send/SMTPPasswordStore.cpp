/*
 * Keeps one password in a file, written by Store, read by Load and removed by Forget. Store
 * creates the folder and narrows its rights before it writes; Load checks mode and owner before it
 * reads, and its failures come back as an empty string.
 */
#include "exchange/send/SMTPPasswordStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/files/OwnerOnlyFile.h"
#include "foundation/log/LogInfo.h"

TSMTPPasswordStore::TSMTPPasswordStore(QString pFileName)
    : vFileName(pFileName.isEmpty() ? DefaultFileName() : std::move(pFileName)) {}

QString TSMTPPasswordStore::DefaultFileName() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/Credentials/EDIFACT_SMTPPassword");
}

QString TSMTPPasswordStore::Load() const {
  struct stat lStat {};
  if (::stat(QFile::encodeName(vFileName).constData(), &lStat) != 0) return QString();
  // 077 covers the rights of group and others: mode 0640 leaves 040 and is refused, 0600 leaves 0.
  if ((lStat.st_mode & 077) != 0 || lStat.st_uid != ::geteuid()) {
    TLogInfo::AddLog(QStringLiteral("SMTP password file not owner-only, ignored: ") + vFileName);
    return QString();
  }
  QFile lFile(vFileName);
  if (!lFile.open(QIODevice::ReadOnly)) return QString();
  // The content is taken as it is, so a line break at the end of the file would belong to the
  // password.
  return QString::fromUtf8(lFile.readAll());
}

bool TSMTPPasswordStore::Store(const QString& pPassword) const {
  const QString lFolder = QFileInfo(vFileName).absolutePath();
  if (!QDir().mkpath(lFolder)) return false;
  ::chmod(QFile::encodeName(lFolder).constData(), 0700);
  QString lError;
  if (WriteOwnerOnlyFile(vFileName, pPassword.toUtf8(), &lError)) return true;
  TLogInfo::AddLog(QStringLiteral("SMTP password not stored: ") + lError);
  return false;
}

void TSMTPPasswordStore::Forget() const {
  if (QFile::exists(vFileName)) QFile::remove(vFileName);
}
