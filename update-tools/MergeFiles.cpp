/*
 * Names, flushes, swaps and removes the files of a database merge. IsTemporaryName must recognise
 * what NewTemporaryPath builds, so the two change together. ReplaceFile does not flush the
 * finished file's content; SyncFile has to run before it.
 */
#include "update-tools/MergeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "foundation/log/LogInfo.h"

namespace {

const QString kPrefix = QStringLiteral("_tmp_");

bool SyncPath(const QString& pPath, int pFlags) {
  const int lFile = ::open(QFile::encodeName(pPath).constData(), pFlags | O_CLOEXEC);
  if (lFile < 0) return false;
  const bool lOK = ::fsync(lFile) == 0;
  // The close comes first in the condition so that it also runs after a failed flush.
  return ::close(lFile) == 0 && lOK;
}

}  // namespace

QString TMergeFiles::NewTemporaryPath(const QString& pFolder, const QString& pExtension) {
  const QString lBase = QDir(pFolder).filePath(
      kPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
  const QString lExtension = pExtension.isEmpty() ? QString() : QLatin1Char('.') + pExtension;
  QString lPath = lBase + lExtension;
  // A leftover journal counts as taken too, since SQLite could roll it back into a new database of
  // that name. The name is not reserved: no file is created here.
  for (int i = 1; QFileInfo::exists(lPath) || QFileInfo::exists(lPath + QStringLiteral("-journal")); ++i)
    lPath = lBase + QLatin1Char('_') + QString::number(i) + lExtension;
  return lPath;
}

bool TMergeFiles::IsTemporaryName(const QString& pFileName) {
  // The stamp has 14 digits down to the second and 3 for milliseconds, 17 in all; "_tmp_notes.mdb"
  // therefore does not match and is not removed.
  static const QRegularExpression kName(QStringLiteral("^_tmp_[0-9]{17}(_[0-9]+)?(\\.|-|$)"));
  return kName.match(pFileName).hasMatch();
}

int TMergeFiles::RemoveLeftovers(const QString& pFolder) {
  int lCount = 0;
  const QDir lDir(pFolder);
  for (const QString& lName : lDir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!IsTemporaryName(lName)) continue;
    if (QFile::remove(lDir.filePath(lName))) {
      ++lCount;
      TLogInfo::AddLog(QStringLiteral("Merge\tLeftover removed\t") + lDir.filePath(lName));
    }
  }
  return lCount;
}

void TMergeFiles::RemoveTemporary(const QString& pPath) {
  if (pPath.isEmpty()) return;
  QFile::remove(pPath);
  QFile::remove(pPath + QStringLiteral("-journal"));
}

bool TMergeFiles::SyncFile(const QString& pPath) { return SyncPath(pPath, O_RDONLY); }

bool TMergeFiles::ReplaceFile(const QString& pFinished, const QString& pTarget) {
  const QByteArray lFinished = QFile::encodeName(pFinished);
  struct stat lOld {};
  // Rights are set before the rename, so the target never appears with the wrong ones. The mask
  // drops the file type bits.
  if (::stat(QFile::encodeName(pTarget).constData(), &lOld) == 0) {
    // The new file keeps the old one's access rights (and owner, where allowed).
    ::chmod(lFinished.constData(), lOld.st_mode & 07777);
    if (::chown(lFinished.constData(), lOld.st_uid, lOld.st_gid) != 0) {
      // Only the owner changes hands where the process may; the rights stay.
    }
  }
  // Both paths must be on one file system, or the rename fails and the target stays as it was.
  if (std::rename(QFile::encodeName(pFinished).constData(), QFile::encodeName(pTarget).constData()) != 0) {
    TLogInfo::AddLog(QStringLiteral("Merge\tERROR replacing\t") + pTarget);
    return false;
  }
  // The rename itself reaches the disk with the folder.
  SyncPath(QFileInfo(pTarget).absolutePath(), O_RDONLY | O_DIRECTORY);
  return true;
}
