#pragma once
// Update archives. One update is one ZIP archive: exactly one description
// "History\<name>.INI", a "Checksum.dat" at the root that the update tool
// tests it with, and every other entry a file to install, stored with its
// path below the target folder (program, release data or configurator
// folder). Stored names may use "\" or "/"; names are matched without
// regard to case.
//
// tUpdateZIPHandle opens an archive only inside Init, GenerateFilelist and
// the extractions, and reports failures through LastError, never by
// throwing. Extraction writes nothing outside the target folder: an entry
// that is absolute or holds ".." fails the whole extraction before any file
// is written.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/files/ZIPControllerZF.h"
#include "shell/UpdaterBaseClasses.h"

enum tUpdateZipError { uzeNone, uzeArchiveNotFound, uzeArchiveDefect, uzeChecksumError, uzeNoUpdateZipfile };

class tUpdateZIPHandle;
using tUpdateZipHandleWorkingEvent =
    std::function<void(tUpdateZIPHandle* Sender, qint64 ProgressVal, qint64 ProgressMax)>;

// One file of an archive; the target paths are filled by the patcher.
class tUpdateFileEntry {
 public:
  explicit tUpdateFileEntry(const TZipArchiveItem& pZFInfo) : vZFInfo(pZFInfo) {}

  const TZipArchiveItem& ZFInfo() const { return vZFInfo; }
  // Stored path and name, "/" as separator.
  const QString& PathInZIP() const { return vZFInfo.Filename; }
  qint64 FileSize() const { return vZFInfo.UncompressedSize; }

  bool ExistsInTarget() const { return vExistsInTarget; }
  void SetExistsInTarget(bool pExists) { vExistsInTarget = pExists; }
  const QString& TargetFilePath() const { return vTargetFilePath; }
  void SetTargetFilePath(const QString& pPath) { vTargetFilePath = pPath; }
  const QString& TargetSavedFilePath() const { return vTargetSavedFilePath; }
  void SetTargetSavedFilePath(const QString& pPath) { vTargetSavedFilePath = pPath; }

 private:
  TZipArchiveItem vZFInfo;
  bool vExistsInTarget = false;
  QString vTargetFilePath;
  QString vTargetSavedFilePath;
};

using tUpdateFileList = std::vector<std::unique_ptr<tUpdateFileEntry>>;

// A local archive's description, status usLocal.
class tUpdateZIPInfo : public tUpdateInfo {
 public:
  tUpdateZIPInfo(const QString& pZIPPath, const tUpdateInfo& pSource);

  const QString& ZIPPath() const { return vZIPPath; }

 private:
  QString vZIPPath;
};

class tUpdateZIPHandle {
 public:
  tUpdateZIPHandle() = default;
  tUpdateZIPHandle(const tUpdateZIPHandle&) = delete;
  tUpdateZIPHandle& operator=(const tUpdateZIPHandle&) = delete;

  // Reads the archive's description; true only for exactly one INI under
  // "History\" that loads and makes sense.
  bool Init(const QString& pZIPFile);
  // Lists the entries matching the filter, less the description and
  // "Checksum.dat"; every matching entry counts in the package size. False
  // when nothing matched.
  bool GenerateFilelist(const QString& pFilter = QStringLiteral("*"));
  // Extracts the matching entries with their stored paths below the folder.
  bool ExtractFile(const QString& pFilenameInZIP, const QString& pTargetBasePath);
  // Writes the description below the folder (so into its History folder)
  // under its name + ".RUNNING", whole or not at all, and never over an
  // existing marker. The plain ".INI" never appears.
  bool ExtractHistroyInfoAsRunning(const QString& pTargetBasePath);

  TZIPControllerZF& ZIPHook() { return vZIP; }
  tUpdateZipError LastError() const { return vLastError; }
  const tUpdateInfo& UpdateInfo() const { return vUpdateInfo; }
  const QString& UpdateVersionFile() const { return vUpdateVersionFile; }
  const tUpdateFileList& FileList() const { return vFileList; }
  void SetOnWorkingEvent(tUpdateZipHandleWorkingEvent pEvent) { FOnWorkingEvent = std::move(pEvent); }

  // The archive's descriptions: "History/" + a name ending ".INI", without
  // regard to case; folder entries and deeper paths are not descriptions.
  static bool IsHistoryIniName(const QString& pName);

 private:
  bool OpenForReading();
  bool FailInit(const QString& pLogLine, tUpdateZipError pError);
  QStringList MatchingFiles(const QString& pMask);

  TZIPControllerZF vZIP;
  tUpdateZipError vLastError = uzeNone;
  tUpdateInfo vUpdateInfo;
  QString vUpdateVersionFile;
  tUpdateFileList vFileList;
  tUpdateZipHandleWorkingEvent FOnWorkingEvent;
};

// The archives of one update storage folder.
class tLocalUpdateList : public tUpdateList<tUpdateZIPInfo> {
 public:
  using tUpdateList<tUpdateZIPInfo>::tUpdateList;

  // Adds every "*.ZIP" of the folder that opens, is not in the list yet
  // and passes the list's filter; each decision is logged. True unless an
  // internal error occurred.
  bool LoadList(const QString& pBasePath);
};
