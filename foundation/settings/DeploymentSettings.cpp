/*
 * Looks the deployment file up once, in the constructor, and reads it through a new TIniFile for
 * each value, so a file put in place later is noticed only by a new object.
 */
#include "foundation/settings/DeploymentSettings.h"

#include "foundation/values/FileNameResolver.h"
#include "foundation/text/IniFile.h"
#include "foundation/log/LogInfo.h"

TDeploymentSettings::TDeploymentSettings(const QString& pProgramPath)
    : vFileName(ResolveFileNoCase(pProgramPath, kFileName)) {
  if (vFileName.isEmpty()) TLogInfo::AddLog(QStringLiteral("Deployment settings missing: ") + kFileName);
}

QString TDeploymentSettings::GetValue(const QString& pSection, const QString& pKey) const {
  if (vFileName.isEmpty()) return {};
  return TIniFile(vFileName).ReadString(pSection, pKey, QString());
}

QString TDeploymentSettings::DatabasePassword() const {
  return GetValue(QStringLiteral("Database"), QStringLiteral("Password"));
}
