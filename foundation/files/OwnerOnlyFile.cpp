/*
 * Writes a file by way of a temporary one beside it, in the order Open, Write as often as needed,
 * Commit. vFD and vTempName hold how far this got. A failing system call ends in Fail, which drops
 * the temporary file, so later Write and Commit calls report "Not open" until Open starts again.
 */
#include "foundation/files/OwnerOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>

TOwnerOnlyFile::TOwnerOnlyFile(const QString& pFileName) : vFileName(pFileName) {}

TOwnerOnlyFile::~TOwnerOnlyFile() { Drop(); }

void TOwnerOnlyFile::Drop() {
  if (vFD >= 0) ::close(vFD);
  vFD = -1;
  if (!vTempName.isEmpty()) ::unlink(QFile::encodeName(vTempName).constData());
  vTempName.clear();
}

bool TOwnerOnlyFile::Fail(const QString& pWhat) {
  // Saved first, because building the text and the calls in Drop can change errno.
  const int lErrno = errno;
  vError = pWhat + QStringLiteral(" (") + qt_error_string(lErrno) + QLatin1Char(')');
  Drop();
  return false;
}

bool TOwnerOnlyFile::Open() {
  Drop();
  vError.clear();
  QByteArray lTemplate = QFile::encodeName(vFileName) + ".XXXXXX";
  // mkostemp creates the file with O_EXCL and mode 0600 (less what the umask
  // takes away); nothing else can open it before fchmod settles the mode.
  vFD = ::mkostemp(lTemplate.data(), O_CLOEXEC);
  if (vFD < 0) return Fail(QStringLiteral("Cannot create a temporary file for ") + vFileName);
  vTempName = QFile::decodeName(lTemplate);
  if (::fchmod(vFD, S_IRUSR | S_IWUSR) != 0)
    return Fail(QStringLiteral("Cannot restrict ") + vTempName + QStringLiteral(" to its owner"));
  return true;
}

bool TOwnerOnlyFile::Write(const QByteArray& pBytes) {
  if (vFD < 0) {
    vError = QStringLiteral("Not open: ") + vFileName;
    return false;
  }
  const char* lData = pBytes.constData();
  qsizetype lLeft = pBytes.size();
  while (lLeft > 0) {
    // write may take only a part: of 10 bytes with 4 done, lData moves on by 4 and 6 are left.
    // Empty input skips the loop and succeeds.
    const ssize_t lDone = ::write(vFD, lData, size_t(lLeft));
    if (lDone < 0) {
      if (errno == EINTR) continue;
      return Fail(QStringLiteral("Cannot write ") + vTempName);
    }
    lData += lDone;
    lLeft -= lDone;
  }
  return true;
}

bool TOwnerOnlyFile::Commit() {
  if (vFD < 0) {
    vError = QStringLiteral("Not open: ") + vFileName;
    return false;
  }
  if (::fsync(vFD) != 0) return Fail(QStringLiteral("Cannot write ") + vTempName);
  const int lFD = vFD;
  // Cleared before close, so that Drop cannot close the same descriptor number again.
  vFD = -1;
  if (::close(lFD) != 0) return Fail(QStringLiteral("Cannot write ") + vTempName);
  if (::rename(QFile::encodeName(vTempName).constData(), QFile::encodeName(vFileName).constData()) != 0)
    return Fail(QStringLiteral("Cannot replace ") + vFileName);
  // The rename used up this name; clearing it keeps Drop from unlinking it.
  vTempName.clear();
  return true;
}

bool WriteOwnerOnlyFile(const QString& pFileName, const QByteArray& pBytes, QString* pError) {
  TOwnerOnlyFile lFile(pFileName);
  const bool lOK = lFile.Open() && lFile.Write(pBytes) && lFile.Commit();
  if (!lOK && pError) *pError = lFile.ErrorString();
  return lOK;
}
