/*
 * Answers registry-like queries from an INI file whose section names are key paths. The asked key
 * and the section names both go through Normalised and are then compared without regard to letter
 * case, so the kind and number of slashes may differ. An empty key matches nothing.
 */
#include "foundation/settings/RegistryIni.h"

#include <QStandardPaths>

TRegistryIni::TRegistryIni() : TRegistryIni(DefaultFileName()) {}

TRegistryIni::TRegistryIni(const QString& pFileName) : vFile(pFileName) {}

TRegistryIni TRegistryIni::FromBytes(const QByteArray& pBytes) {
  return TRegistryIni(TIniFile::FromBytes(pBytes));
}

QString TRegistryIni::DefaultFileName() {
  const QString lFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return lFolder.isEmpty() ? QString() : lFolder + QStringLiteral("/Korvane/Registry.ini");
}

QString TRegistryIni::Normalised(const QString& pKey) {
  QStringList lParts = QString(pKey).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
  lParts.removeAll(QString());
  for (QString& lPart : lParts) lPart = lPart.trimmed();
  // The closing "\" makes prefix tests stop at whole parts: "/Software//Kor" becomes
  // "Software\Kor\", and "Software\Korvane\" does not start with that.
  return lParts.isEmpty() ? QString() : lParts.join(QLatin1Char('\\')) + QLatin1Char('\\');
}

bool TRegistryIni::KeyExists(const QString& pKey) const {
  const QString lKey = Normalised(pKey);
  if (lKey.isEmpty()) return false;
  // A key also exists when there is only a section somewhere below it.
  for (const QString& lSection : vFile.ReadSections())
    if (Normalised(lSection).startsWith(lKey, Qt::CaseInsensitive)) return true;
  return false;
}

QStringList TRegistryIni::GetKeyNames(const QString& pKey) const {
  const QString lKey = Normalised(pKey);
  QStringList lNames;
  if (lKey.isEmpty()) return lNames;
  for (const QString& lSection : vFile.ReadSections()) {
    const QString lPath = Normalised(lSection);
    if (lPath.size() <= lKey.size() || !lPath.startsWith(lKey, Qt::CaseInsensitive)) continue;
    // For the key "A\" the section "A\B\C\" gives the name B; further sections below B add
    // nothing.
    const QString lName = lPath.mid(lKey.size()).section(QLatin1Char('\\'), 0, 0);
    if (!lNames.contains(lName, Qt::CaseInsensitive)) lNames << lName;
  }
  return lNames;
}

bool TRegistryIni::ReadString(const QString& pKey, const QString& pName, QString& pValue) const {
  const QString lKey = Normalised(pKey);
  if (lKey.isEmpty()) return false;
  // Several sections can normalise to the same key; the first one that has the name wins.
  for (const QString& lSection : vFile.ReadSections())
    if (Normalised(lSection).compare(lKey, Qt::CaseInsensitive) == 0 &&
        vFile.ReadValue(lSection, pName, pValue))
      return true;
  return false;
}
