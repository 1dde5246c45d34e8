#include "shell/ProgramFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "foundation/values/FileNameResolver.h"

TProgramLockText ProgramLockText(TLockedProgram pProgram) {
  switch (pProgram) {
    case TLockedProgram::lpMain:
      return {QStringLiteral("IDUPDATE_LOCKERROR_TQ55InUse"),
              QStringLiteral("Der TQ 55 ist noch in Verwendung.\r\n"
                             "Eine Aktualisierung kann erst durchgeführt werden,\r\n"
                             "wenn kein Benutzer mehr den TQ 55 verwendet.")};
    case TLockedProgram::lpTidewell:
      return {QStringLiteral("IDUPDATE_LOCKERROR_TWLInUse"),
              QStringLiteral("Das Tidewell ist noch in Verwendung.\r\n"
                             "Eine Aktualisierung kann erst durchgeführt werden,\r\n"
                             "wenn kein Benutzer mehr das Tidewell verwendet.")};
    case TLockedProgram::lpDataAccessDLL:
      break;
  }
  return {QStringLiteral("IDUPDATE_LOCKERROR_LMRDLLInUse"),
          QStringLiteral("Die TQ 55 Zugriffs-DLL ist noch in Verwendung.\r\n"
                         "Eine Aktualisierung kann erst durchgeführt werden,\r\n"
                         "wenn kein Benutzer mehr auf die DLL zugreift.")};
}

TProgramFileLock::~TProgramFileLock() { Release(); }

bool TProgramFileLock::Acquire(const QString& pFileName) {
  Release();
  const QByteArray lPath = QFile::encodeName(NormalizePathSeparators(pFileName));
  const int lFile = ::open(lPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (lFile < 0) return errno == ENOENT;
  if (::flock(lFile, LOCK_SH | LOCK_NB) != 0) {
    ::close(lFile);
    return false;
  }
  vHandle = lFile;
  return true;
}

void TProgramFileLock::Release() {
  if (vHandle < 0) return;
  ::close(vHandle);
  vHandle = -1;
}
