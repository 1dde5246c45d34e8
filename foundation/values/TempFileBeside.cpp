#include "foundation/values/TempFileBeside.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

tTempFileBeside::tTempFileBeside(const QString& pTarget)
    : vTarget(pTarget),
      vPath(pTarget + QStringLiteral(".tmp") +
            QString::number(QRandomGenerator::global()->generate64(), 16)) {}

tTempFileBeside::~tTempFileBeside() { Discard(); }

void tTempFileBeside::Discard() {
  if (vDone) return;
  vDone = true;
  QFile::remove(vPath);
}

bool tTempFileBeside::Commit() {
  if (vDone) return false;
  const bool lOK =
      std::rename(QFile::encodeName(vPath).constData(), QFile::encodeName(vTarget).constData()) == 0;
  if (lOK) vDone = true;
  Discard();
  return lOK;
}

bool tTempFileBeside::CommitNew() {
  if (vDone) return false;
  const QByteArray lFrom = QFile::encodeName(vPath);
  const QByteArray lTo = QFile::encodeName(vTarget);
  int lRC = renameat2(AT_FDCWD, lFrom.constData(), AT_FDCWD, lTo.constData(), RENAME_NOREPLACE);
  // File systems without the flag: a hard link fails on an existing name too.
  if (lRC != 0 && (errno == EINVAL || errno == ENOSYS)) {
    lRC = link(lFrom.constData(), lTo.constData());
    if (lRC == 0) ::unlink(lFrom.constData());
  }
  if (lRC == 0) vDone = true;
  Discard();
  return lRC == 0;
}
