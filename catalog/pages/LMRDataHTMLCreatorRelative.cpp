#include "catalog/pages/LMRDataHTMLCreatorRelative.h"

#include <QDir>

#include "foundation/values/FileNameResolver.h"
#include "foundation/files/LMRDataController.h"

QString TLMRDataHTMLCreatorRelative::GetFileLink(const QString& pPath) {
  const QString lPath = NormalizePathSeparators(pPath);
  const QString lCache = vLMRDataController ? vLMRDataController->CachePath() : QString();
  QString lLink = lPath;
  if (!lCache.isEmpty()) {
    const QString lRelative = QDir(lCache).relativeFilePath(lPath);
    // Outside the cache folder: the full path.
    if (!lRelative.startsWith(QLatin1String("../")) && lRelative != QLatin1String("..")) lLink = lRelative;
  }
  // relativeFilePath can itself return an absolute path, as for another Windows drive, so the
  // result is tested.
  if (!QDir::isRelativePath(lLink)) lLink = QStringLiteral("file://") + lLink;
  return lLink;
}
