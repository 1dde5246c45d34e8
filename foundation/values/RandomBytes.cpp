/*
 * Fills a buffer from getrandom and returns it only when complete; a length of zero or less gives
 * an empty array, not a failure.
 */
#include "foundation/values/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>

#include "foundation/log/LogInfo.h"

std::optional<QByteArray> GetRandomByteString(qsizetype pLength) {
  if (pLength <= 0) return QByteArray();
  QByteArray bytes(pLength, char(0xF0));
  qsizetype filled = 0;
  while (filled < pLength) {
    const ssize_t n = getrandom(bytes.data() + filled, size_t(pLength - filled), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      TLogInfo::AddLog(QStringLiteral("getrandom failed with rc %1").arg(errno));
      return std::nullopt;
    }
    // One call may deliver fewer bytes than asked.
    filled += n;
  }
  return bytes;
}
