/*
 * Keeps the records of checked packages in memory and carries them to and from a tab-separated
 * text file. Load takes its bytes from ReadOwnFile and passes each parsed line through Add, so
 * records from disk meet the same tests as those a caller adds. Changes made by Add and Remove
 * reach the disk when Save is called. FileSHA256 gives the digest in the form that Add accepts.
 */
#include "update-tools/CheckedPackages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

#include "foundation/files/OwnerOnlyFile.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/FileNameResolver.h"

namespace {

bool IsDigest(const QByteArray& pText) {
  static const QRegularExpression kDigest(QStringLiteral("^[0-9a-f]{64}$"));
  return kDigest.match(QString::fromLatin1(pText)).hasMatch();
}

// Tab and newline separate the fields and lines of the list. A name such as "a<TAB>b" would give
// its line four fields, and Load would skip it.
bool IsListableName(const QString& pName) {
  return IsPlainName(pName) && !pName.contains(QLatin1Char('\t')) && !pName.contains(QLatin1Char('\n'));
}

void LogList(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Checked packages\t") + pText); }

}  // namespace

QString TCheckedPackageList::DefaultFileName(const TLMRPathController& pPaths) {
  return pPaths.UserPathBase().isEmpty() ? QString()
                                         : pPaths.UserPathBase() + QStringLiteral("CheckedPackages.lst");
}

// The file is opened first and then judged through its descriptor, so the file that passes the
// tests is the one that is read, even if the path is changed meanwhile. A link as the last path
// part makes the open fail and counts as refused, not missing.
TOwnFileResult ReadOwnFile(const QString& pFileName, QByteArray& pBytes) {
  pBytes.clear();
  const int lFile = ::open(QFile::encodeName(pFileName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (lFile < 0) return errno == ENOENT ? TOwnFileResult::ofMissing : TOwnFileResult::ofRefused;
  struct stat lInfo {};
  QFile lReader;
  // Mode 0644 passes because the write bits of group and others are clear; 0664 is refused.
  const bool lTrusted = ::fstat(lFile, &lInfo) == 0 && S_ISREG(lInfo.st_mode) &&
                        lInfo.st_uid == ::geteuid() && (lInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (!lTrusted || !lReader.open(lFile, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    // QFile takes over the descriptor when its open succeeds; until then it must be closed here.
    if (!lReader.isOpen()) ::close(lFile);
    return TOwnFileResult::ofRefused;
  }
  pBytes = lReader.readAll();
  return lReader.error() == QFileDevice::NoError ? TOwnFileResult::ofRead : TOwnFileResult::ofRefused;
}

bool TCheckedPackageList::Load(const QString& pFileName) {
  vItems.clear();
  QByteArray lBytes;
  const TOwnFileResult lRead = ReadOwnFile(pFileName, lBytes);
  if (lRead == TOwnFileResult::ofMissing) return true;
  if (lRead == TOwnFileResult::ofRefused) {
    LogList(QStringLiteral("not trusted\t") + pFileName);
    return false;
  }
  for (const QByteArray& lLine : lBytes.split('\n')) {
    const QList<QByteArray> lFields = lLine.split('\t');
    // Save ends each line with a newline, so the split yields an empty last piece; it has one
    // field and is dropped here.
    if (lFields.size() != 3) continue;
    bool lOK = false;
    const qint64 lSize = lFields[1].toLongLong(&lOK);
    if (lOK && lSize >= 0) Add({lFields[0], lSize, QString::fromUtf8(lFields[2])});
  }
  return true;
}

bool TCheckedPackageList::Save(const QString& pFileName) const {
  QByteArray lBytes;
  for (const TCheckedPackage& lItem : vItems)
    lBytes += lItem.vSHA256 + '\t' + QByteArray::number(lItem.vSize) + '\t' + lItem.vName.toUtf8() + '\n';
  QString lError;
  if (WriteOwnerOnlyFile(pFileName, lBytes, &lError)) return true;
  LogList(QStringLiteral("not saved\t") + pFileName + QLatin1Char('\t') + lError);
  return false;
}

bool TCheckedPackageList::Add(const TCheckedPackage& pPackage) {
  if (!IsDigest(pPackage.vSHA256) || !IsListableName(pPackage.vName) || pPackage.vSize < 0) return false;
  // A repeated record still counts as success. The same name with another size or digest is a
  // record of its own.
  if (!Contains(pPackage.vName, pPackage.vSize, pPackage.vSHA256)) vItems.push_back(pPackage);
  return true;
}

void TCheckedPackageList::Remove(const QString& pName) {
  std::erase_if(vItems, [&](const TCheckedPackage& lItem) { return lItem.vName == pName; });
}

bool TCheckedPackageList::Contains(const QString& pName, qint64 pSize, const QByteArray& pSHA256) const {
  for (const TCheckedPackage& lItem : vItems)
    if (lItem.vName == pName && lItem.vSize == pSize && lItem.vSHA256 == pSHA256) return true;
  return false;
}

QByteArray FileSHA256(const QString& pFileName) {
  QFile lFile(pFileName);
  QCryptographicHash lHash(QCryptographicHash::Sha256);
  // An empty file gives the digest of zero bytes, not an empty result.
  if (!lFile.open(QIODevice::ReadOnly) || !lHash.addData(&lFile)) return {};
  return lHash.result().toHex();
}
