/*
 * Gathers in one list what is installed of the program, the data and the configurators. Each part
 * first takes the descriptions from its History folder through LoadList; data and configurators
 * then add the versions of their version file, the program an entry for its own version where none
 * was found. The three loads add to the same list and sort it at their end, whether they succeeded
 * or not.
 */
#include "shell/InstalledUpdateController.h"

#include <QFile>
#include <exception>

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/WindowsInfo.h"
#include "shell/UpdateFolderScan.h"

namespace {

const QString kInstalledLog = QStringLiteral("Installed Updates List\tLoad List\t");

void installedLog(const QString& pText) { TLogInfo::AddLog(kInstalledLog + pText); }

}  // namespace

bool tInstalledUpdateList::LoadList(const QString& pBasePath, const QString& pOverrideReleaseIfEmpty) {
  installedLog(QStringLiteral("Start\t") + pBasePath);
  try {
    const QString tHistory = FindHistoryFolder(pBasePath);
    const QStringList tFiles =
        tHistory.isEmpty() ? QStringList() : FindUpdateFiles(tHistory, QStringLiteral("*.INI"));
    if (tFiles.isEmpty()) {
      installedLog(QStringLiteral("Empty"));
      return true;
    }
    for (const QString& tPath : tFiles) {
      auto tInfo = std::make_unique<tUpdateInfo>(tPath);
      // The release is filled in before the checks below, so that MakesSense and Exists see the
      // entry as it will stand in the list.
      if (tInfo->UpdateRelease().isEmpty() && !pOverrideReleaseIfEmpty.isEmpty())
        tInfo->SetUpdateRelease(pOverrideReleaseIfEmpty);
      // The order counts: SetIsInstalled is reached only for a description that has loaded and
      // makes sense. A file that fails here costs only its own entry, not the whole load.
      if (!tInfo->Loaded() || !tInfo->MakesSense() || !tInfo->SetIsInstalled(true)) {
        installedLog(QStringLiteral("Bad INI-File\t") + tPath);
      } else if (Exists(*tInfo) >= 0) {
        installedLog(QStringLiteral("duplicate INI-File Content\t") + tPath);
      } else {
        Add(std::move(tInfo));
        installedLog(QStringLiteral("Added\t") + tPath);
      }
    }
    Sort();
  } catch (const std::exception&) {
    // Entries added before the exception stay in the list.
    installedLog(QStringLiteral("Fail"));
    return false;
  }
  installedLog(QStringLiteral("Done"));
  return true;
}

bool tInstalledUpdatesController::LoadInstalledSWUpdates(const QString& pSWPath, const QString& pVersion) {
  bool tOK = vInstalledUpdates.LoadList(pSWPath, pVersion);
  if (tOK && !vInstalledUpdates.FindFirst(utSoftware, pVersion, false, QString())) {
    TUpdateVersion tVersion = 0;
    const QString tFileVersion = vProgramVersion.isEmpty() ? GetProgramVersion() : vProgramVersion;
    // A program version that can't be converted adds no entry, yet the load still counts as
    // successful.
    if (ProgramVersionToUpdateVersion(tFileVersion, tVersion)) {
      auto tOwn = std::make_unique<tUpdateInfo>(utSoftware, tVersion, QString(), pVersion, udNotGiven);
      tOwn->SetIsInstalled(true);
      vInstalledUpdates.Add(std::move(tOwn));
    }
  }
  vInstalledUpdates.Sort();
  return tOK;
}

bool tInstalledUpdatesController::LoadInstalledDataUpdates(const QString& pDataPath,
                                                           const QString& pRelease) {
  // Without a release there is no data folder to look at.
  const bool tOK =
      pRelease.isEmpty() ||
      LoadPart(WithTrailingSlash(NormalizePathSeparators(pDataPath)) + pRelease, utData, pRelease);
  vInstalledUpdates.Sort();
  return tOK;
}

bool tInstalledUpdatesController::LoadInstalledConfUpdates(const QString& pConfPath) {
  const QString tBase = WithTrailingSlash(NormalizePathSeparators(pConfPath));
  bool tOK = true;
  for (const QString& tName : FindUpdateSubFolders(tBase)) {
    // The folder keeps its own spelling in the path, since the file system may distinguish case;
    // only the release is upper-cased.
    tOK = LoadPart(tBase + tName, utConfigurator, tName.toUpper());
    if (!tOK) break;
  }
  vInstalledUpdates.Sort();
  return tOK;
}

bool tInstalledUpdatesController::LoadPart(const QString& pFolder, quint8 pType, const QString& pRelease) {
  const QString tFolder = WithTrailingSlash(pFolder);
  // The History must be loaded first: LoadVersionFile looks at the entries already in the list to
  // decide whether the part needs a first version. If LoadList fails, the version file is not
  // read.
  return vInstalledUpdates.LoadList(tFolder, pRelease) && LoadVersionFile(tFolder, pType, pRelease);
}

// Each line of "Version.info" is an installed version of kind copy. Without
// the file, and without any entry of the part, version 1.0000 counts as
// installed. A file without a single version fails.
bool tInstalledUpdatesController::LoadVersionFile(const QString& pFolder, quint8 pType,
                                                  const QString& pRelease) {
  const QString tPath = ResolveFileNoCase(pFolder, QStringLiteral("Version.info"));
  // A path ending in a slash names a folder, so it is treated like a missing file.
  if (tPath.isEmpty() || tPath.endsWith(QLatin1Char('/'))) {
    if (vInstalledUpdates.FindFirst(pType, pRelease, true, QString())) return true;
    auto tFirst =
        std::make_unique<tUpdateInfo>(pType, kUpdateVersionScale, QString(), pRelease, udInstallation);
    tFirst->SetIsInstalled(true);
    vInstalledUpdates.Add(std::move(tFirst));
    return true;
  }
  QFile tFile(tPath);
  if (!tFile.open(QIODevice::ReadOnly)) return false;
  bool tAny = false;
  for (const QString& tLine : Codepage::DecodeWindows1252(tFile.readAll()).split(QLatin1Char('\n'))) {
    const TUpdateVersion tVersion = UpdateVersionFromText(tLine);
    // The patcher starts a new file with a line break, so blank lines occur.
    if (tVersion <= 0) continue;
    // Set before the duplicate check, so a file whose versions are all in the list already still
    // succeeds. With lines for versions 2 and 2, the first adds an entry and the second is passed
    // over.
    tAny = true;
    if (vInstalledUpdates.Exists(pType, udCopy, tVersion, QString(), pRelease) >= 0) continue;
    auto tEntry = std::make_unique<tUpdateInfo>(pType, tVersion, QString(), pRelease, udCopy);
    tEntry->SetIsInstalled(true);
    vInstalledUpdates.Add(std::move(tEntry));
  }
  return tAny;
}
