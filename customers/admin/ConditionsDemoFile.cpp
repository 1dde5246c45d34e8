/*
 * Turns a configured file name into a path through checks that lead from the name alone to the
 * file on disk; the first that fails logs its reason and gives an empty path.
 */
#include "customers/admin/ConditionsDemoFile.h"

#include <QFileInfo>
#include <QStringList>

#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"

QString ConditionsDemoFilePath(const QString& pName, const QString& pDataFolder) {
  if (pName.isEmpty()) return {};
  static const QStringList kDocuments{"pdf", "htm", "html", "txt", "csv", "xls", "xlsx"};
  const auto lRefuse = [&](const char* pWhy) {
    TLogInfo::AddLog(QStringLiteral("Conditions: the demonstration file \"%1\" %2; nothing opened")
                         .arg(pName, QLatin1String(pWhy)));
    return QString();
  };
  // Judged by the name alone, before the disk is searched.
  if (!IsNameInsideFolder(pName)) return lRefuse("is not inside the data folder");
  if (pDataFolder.isEmpty()) return lRefuse("has no data folder");
  // The file may differ from pName in letter case, so the later checks use lPath.
  const QString lPath = ResolveFileNoCase(WithTrailingSlash(pDataFolder), pName);
  if (lPath.isEmpty() || lPath.endsWith(QLatin1Char('/'))) return lRefuse("does not exist");
  const QFileInfo lInfo(lPath);
  if (!lInfo.isFile()) return lRefuse("is no file");
  // Compared in lower case, so "Info.PDF" passes.
  if (!kDocuments.contains(lInfo.suffix().toLower())) return lRefuse("is no document");
  // A link inside the folder may still point out of it.
  if (!IsPathInsideFolder(lInfo.canonicalFilePath(), QFileInfo(pDataFolder).canonicalFilePath()))
    return lRefuse("is not inside the data folder");
  return lPath;
}
