/*
 * Looks up the folder of the old installation's customer database in the registry. It reads the
 * values of one version key after another until one fits, then turns them into a path with forward
 * slashes and a closing slash, or into an empty string.
 */
#include "migration/OldInstallation.h"

#include <QStringList>

#include "foundation/settings/RegistryIni.h"

namespace {

QString WithSlash(QString pPath) {
  pPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!pPath.isEmpty() && !pPath.endsWith(QLatin1Char('/'))) pPath += QLatin1Char('/');
  return pPath;
}

}  // namespace

QString OldVersionInstallPath(const TRegistryIni& pRegistry, const QString& pDataLanguage,
                              const QString& pRegion) {
  if (!pRegistry.KeyExists(kOldInstallationKey)) return QString();
  const QStringList lVersions = pRegistry.GetKeyNames(kOldInstallationKey);
  QString lInstallPath;
  QString lKDBPath;
  for (const QString& lVersion : lVersions) {
    const QString lKey = kOldInstallationKey + lVersion;
    QString lLanguage, lRegion;
    lInstallPath.clear();
    lKDBPath.clear();
    pRegistry.ReadString(lKey, QStringLiteral("Language"), lLanguage);
    pRegistry.ReadString(lKey, QStringLiteral("Region"), lRegion);
    pRegistry.ReadString(lKey, QStringLiteral("InstallPath"), lInstallPath);
    pRegistry.ReadString(lKey, QStringLiteral("KDBPath"), lKDBPath);
    if (lVersions.size() == 1) break;
    // A prefix is enough: "de" fits "DE-AT", and an empty language or region fits every entry.
    if (lLanguage.startsWith(pDataLanguage, Qt::CaseInsensitive) &&
        lRegion.startsWith(pRegion, Qt::CaseInsensitive))
      break;
    // A version that does not match leaves nothing behind.
    lInstallPath.clear();
    lKDBPath.clear();
  }
  // InstallPath "C:\Old" without KDBPath gives "C:/Old/bt/"; with neither value the result stays
  // empty.
  if (lKDBPath.isEmpty() && !lInstallPath.isEmpty())
    lKDBPath = WithSlash(lInstallPath) + QStringLiteral("bt/");
  return WithSlash(lKDBPath);
}
