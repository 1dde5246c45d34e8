/*
 * Takes one line from a pipe and hands it over as UTF-8 text, refusing other kinds of descriptor
 * before reading.
 */
#include "update-tools/ProxyPasswordPipe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>

bool ReadProxyPasswordFromPipe(int pFD, QString& pPassword) {
  pPassword.clear();
  struct stat lInfo {};
  if (pFD < 0 || ::fstat(pFD, &lInfo) != 0 || !S_ISFIFO(lInfo.st_mode)) return false;
  constexpr qsizetype kLimit = 4096;
  QByteArray lLine;
  char lChar = 0;
  while (lLine.size() < kLimit) {
    // Reading single bytes leaves whatever follows the line end in the pipe.
    const ssize_t n = ::read(pFD, &lChar, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || lChar == '\n') break;
    lLine.append(lChar);
  }
  if (lLine.endsWith('\r')) lLine.chop(1);
  pPassword = QString::fromUtf8(lLine);
  // The bytes go out of use at once.
  lLine.fill('\0');
  return !pPassword.isEmpty();
}
