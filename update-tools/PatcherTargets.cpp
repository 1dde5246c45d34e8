/*
 * Decides where a package installs and where each of its entries goes, without changing the disk.
 * PatcherTargetBase picks the folder from type, sub type and release; CheckPackageEntries then
 * sends every entry through CheckedTargetPath and stores the resulting paths in the entry. An
 * empty path or false means refusal, with the reason handed up through pError.
 */
#include "update-tools/PatcherTargets.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "foundation/settings/LMRPathController.h"
#include "foundation/values/FileNameResolver.h"

namespace {

const QString kSavedSuffix = QStringLiteral(".~~");
const QString kDiffPrefix = QStringLiteral("DIFF.");

bool Fail(QString* pError, const QString& pText) {
  if (pError) *pError = pText;
  return false;
}

QString FailPath(QString* pError, const QString& pText) {
  Fail(pError, pText);
  return QString();
}

// The stat of a path without following a last symbolic link.
bool LinkStat(const QString& pPath, struct stat& pInfo) {
  return ::lstat(QFile::encodeName(pPath).constData(), &pInfo) == 0;
}

// The existing spelling of base + part, else base + part as given.
QString Spelled(const QString& pBase, const QString& pPart) {
  // The lookup may return a folder with a trailing slash; it is cut so that callers can append a
  // slash and the next part themselves.
  const QString lFound = ResolveFileNoCase(pBase, pPart);
  if (lFound.isEmpty()) return pBase + pPart;
  return lFound.endsWith(QLatin1Char('/')) ? lFound.chopped(1) : lFound;
}

}  // namespace

TInstallKind InstallKindOf(quint8 pSubType) {
  if (pSubType == udDiffDB) return TInstallKind::ikDiffDB;
  if (pSubType == udReplace) return TInstallKind::ikReplace;
  return TInstallKind::ikCopy;
}

QString PatcherTargetBase(const TLMRPathController& pPaths, quint8 pType, quint8 pSubType,
                          const QString& pRelease, QString* pError) {
  if (pType != utSoftware && pType != utData && pType != utConfigurator)
    return FailPath(pError, QStringLiteral("unknown TYPE ") + QString::number(pType));
  const TInstallKind lKind = InstallKindOf(pSubType);
  QString lBase;
  bool lWithRelease = true;
  // The difference kind is asked before the type, so such a package goes to the data folder even
  // when its type is utSoftware.
  if (lKind == TInstallKind::ikDiffDB || pType == utData) {
    lBase = pPaths.DataPathBase();
  } else if (pType == utSoftware) {
    lBase = pPaths.ProgramPath();
    lWithRelease = lKind == TInstallKind::ikReplace;
  } else {
    lBase = pPaths.CommonConfiguratorsBasePath();
  }
  // This check stands before the early return below, so a malformed release is refused even for a
  // copy into the program folder, which does not use it.
  if (!pRelease.isEmpty() && !IsPlainName(pRelease))
    return FailPath(pError, QStringLiteral("RELEASE is no folder name: ") + pRelease);
  if (lBase.isEmpty()) return FailPath(pError, QStringLiteral("no base folder"));
  lBase = WithTrailingSlash(lBase);
  if (!lWithRelease) return lBase;
  if (pRelease.isEmpty()) return FailPath(pError, QStringLiteral("RELEASE missing"));
  return WithTrailingSlash(Spelled(lBase, pRelease));
}

QString CheckedTargetPath(const QString& pBase, const QString& pRelative, QString* pError) {
  const QString lRelative = NormalizePathSeparators(pRelative);
  if (!IsNameInsideFolder(lRelative) || lRelative.endsWith(QLatin1Char('/')))
    return FailPath(pError, QStringLiteral("name outside the target folder"));
  const QStringList lParts = lRelative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& lPart : lParts) {
    if (lPart.startsWith(QLatin1Char('.'))) return FailPath(pError, QStringLiteral("hidden name"));
  }
  if (lRelative.endsWith(kSavedSuffix, Qt::CaseInsensitive))
    return FailPath(pError, QStringLiteral("name of a saved file"));

  const QString lBase = WithTrailingSlash(NormalizePathSeparators(pBase));
  QString lPath = lBase.chopped(1);
  qsizetype i = 0;
  while (i < lParts.size()) {
    // The index moves on within the call, so afterwards i equals the part count exactly when the
    // last part was looked up. For "DLL/New/a.so" with an existing "dll", the path becomes "dll",
    // then "dll/New", which is missing; the loop breaks with i at 2 and the loop below appends
    // "a.so".
    lPath = Spelled(lPath + QLatin1Char('/'), lParts[i++]);
    struct stat lInfo {};
    if (!LinkStat(lPath, lInfo)) break;  // nothing further exists yet
    if (i == lParts.size()) {
      // The stat does not follow a link, so a symbolic link as the target is refused too, even one
      // to a plain file.
      if (!S_ISREG(lInfo.st_mode)) return FailPath(pError, QStringLiteral("target is no plain file"));
    } else if (!QFileInfo(lPath).isDir()) {
      return FailPath(pError, QStringLiteral("a file stands where a folder is needed"));
    }
  }
  for (; i < lParts.size(); ++i) lPath += QLatin1Char('/') + lParts[i];
  // A base that does not exist yet has no links below it.
  if (QFileInfo(lBase).isDir() && !IsPathInsideFolder(lPath, lBase))
    return FailPath(pError, QStringLiteral("folder link leads outside the target folder"));
  return lPath;
}

bool CheckPackageEntries(const tUpdateFileList& pFiles, const QString& pTargetBase, TInstallKind pKind,
                         QString* pError) {
  QSet<QString> lTargets;
  for (const auto& lEntry : pFiles) {
    const QString lName = NormalizePathSeparators(lEntry->PathInZIP());
    const auto lRefuse = [&](const QString& pWhy) {
      return Fail(pError, lName + QStringLiteral(": ") + pWhy);
    };
    // The upper 16 bits hold the unix mode; a type of 0 means that the archive stored none, and
    // such an entry is accepted.
    const quint32 lUnixType = (lEntry->ZFInfo().ExternalAttributes >> 16) & S_IFMT;
    if (lUnixType == S_IFLNK) return lRefuse(QStringLiteral("symbolic link"));
    if (lUnixType != 0 && lUnixType != S_IFREG) return lRefuse(QStringLiteral("no plain file"));
    if (lName.endsWith(QStringLiteral(".RUNNING"), Qt::CaseInsensitive))
      return lRefuse(QStringLiteral("history marker"));
    QString lRelative = lName;
    if (pKind == TInstallKind::ikDiffDB) {
      // "DIFF.Parts.db" gives "Parts.db" and so the target "DB/Parts.db".
      const QString lDatabase = lName.mid(kDiffPrefix.size());
      if (!lName.startsWith(kDiffPrefix, Qt::CaseInsensitive) || !IsPlainName(lName) ||
          !IsPlainName(lDatabase))
        return lRefuse(QStringLiteral("no difference database at the archive's root"));
      lRelative = QStringLiteral("DB/") + lDatabase;
    }
    QString lWhy;
    const QString lTarget = CheckedTargetPath(pTargetBase, lRelative, &lWhy);
    if (lTarget.isEmpty()) return lRefuse(lWhy);
    // Names that differ in case alone count as one target. A second entry for a target would make
    // the copy installation delete the saved original as an old saved file.
    const QString lKey = QDir::cleanPath(lTarget).toCaseFolded();
    if (lTargets.contains(lKey)) return lRefuse(QStringLiteral("second entry for one target"));
    lTargets.insert(lKey);
    lEntry->SetTargetFilePath(lTarget);
    lEntry->SetTargetSavedFilePath(lTarget + kSavedSuffix);
    lEntry->SetExistsInTarget(QFileInfo::exists(lTarget));
  }
  return true;
}

quint32 EntryFileMode(const TZipArchiveItem& pItem) {
  const quint32 lMode = pItem.ExternalAttributes >> 16;
  if ((lMode & S_IFMT) != S_IFREG) return 0644;
  // A stored 0100777 becomes 0755 and 0100666 becomes 0644.
  return lMode & 0755;
}
