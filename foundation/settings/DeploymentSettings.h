#pragma once
// Values an installation is deployed with and that never stand in the
// source: the password of the protected release databases and the price
// cipher values. They live in "Settings/Deployment.ini" below the program
// folder (readable by its owner only). Values read here are never logged.
#include <QString>

class TDeploymentSettings {
 public:
  static inline const QString kFileName = QStringLiteral("Settings/Deployment.ini");

  // The deployment file of the installation in pProgramPath.
  explicit TDeploymentSettings(const QString& pProgramPath);

  // The file found (names matched without regard to case); empty when missing.
  const QString& FileName() const { return vFileName; }
  bool Exists() const { return !vFileName.isEmpty(); }
  // The value of [pSection] pKey; empty when the file or the key is missing.
  QString GetValue(const QString& pSection, const QString& pKey) const;
  // [Database] Password: the password of every protected release database.
  QString DatabasePassword() const;

 private:
  QString vFileName;
};
