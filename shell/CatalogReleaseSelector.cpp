#include "shell/CatalogReleaseSelector.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/values/FileNameResolver.h"

bool TLMRCatalogReleaseSelector::BuildReleaseList(const QString& pDataPath, QStringList& pList) const {
  const QDir lData(pDataPath);
  if (pDataPath.isEmpty() || !lData.exists()) return false;
  QStringList lLines;
  for (const QString& lName : lData.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsPlainName(lName) || lName.compare(QStringLiteral("Conf"), Qt::CaseInsensitive) == 0) continue;
    if (!QFileInfo(lData.filePath(lName) + QStringLiteral("/DB")).isDir()) continue;
    lLines << lName.toUpper() + QLatin1Char('=') + lName;
  }
  pList << lLines;
  return true;
}
