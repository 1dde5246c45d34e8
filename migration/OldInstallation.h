#pragma once
// Where the old installation keeps its customer database, as its setup
// wrote it into the registry: one sub-key per installed version below
// "HKLM\SOFTWARE\Korvane\Catalogue\".
#include <QString>

class TRegistryIni;

inline const QString kOldInstallationKey = QStringLiteral("HKLM\\SOFTWARE\\Korvane\\Catalogue\\");

// The folder, "/" at the end, or empty. One version is taken as it is; of
// several the first whose Language and Region begin with the current ones.
// KDBPath, else InstallPath with "bt/".
QString OldVersionInstallPath(const TRegistryIni& pRegistry, const QString& pDataLanguage,
                              const QString& pRegion);
