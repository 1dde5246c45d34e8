/*
 * Reads update ZIP archives: an archive counts as an update when its History folder holds exactly
 * one usable INI file, which describes the update. Init must succeed first, because it picks the
 * archive and fills vUpdateVersionFile and vUpdateInfo, on which the file list and the running
 * marker depend. It closes the archive again, and later calls reopen it through OpenForReading.
 * LoadList takes one handle through the ZIP files it finds and keeps a description of each that is
 * neither a duplicate nor filtered out.
 */
#include "shell/LocalUpdateBaseClasses.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"
#include "shell/UpdateFolderScan.h"

namespace {

const QString kZipLog = QStringLiteral("Update-ZIP-Handle\t");
const QString kLocalLog = QStringLiteral("Local ZIP Updates List\tLoad List\t");
const QString kChecksumFile = QStringLiteral("Checksum.dat");
const QString kRunningSuffix = QStringLiteral(".RUNNING");

void zipLog(const QString& pText) { TLogInfo::AddLog(kZipLog + pText); }

// Puts the bytes under pPath whole, and only when nothing is there yet.
bool writeNewFile(const QString& pPath, const QByteArray& pBytes) {
  tNewFileBeside tFile(pPath);
  return tFile.Write(pBytes) && tFile.Sync() && tFile.Commit();
}

}  // namespace

// ---- tUpdateZIPInfo -----------------------------------------------------------

tUpdateZIPInfo::tUpdateZIPInfo(const QString& pZIPPath, const tUpdateInfo& pSource)
    : tUpdateInfo(pSource), vZIPPath(pZIPPath) {
  // Replaces the status copied from pSource: an entry made from an archive counts as local.
  SetUpdateStatus(usLocal);
}

// ---- tUpdateZIPHandle ---------------------------------------------------------

bool tUpdateZIPHandle::IsHistoryIniName(const QString& pName) {
  const QString tName = TZIPControllerZF::NormalizeEntryName(pName);
  const qsizetype tSlash = tName.indexOf(QLatin1Char('/'));
  // "History" has 7 letters, so the first slash must be at index 7, and no second one may follow.
  // "History/" and ".INI" take 12 characters together, so more than 12 leaves at least one for the
  // name: "history/A.ini" (13) passes, "History/.INI" (12) does not.
  return tSlash == 7 && tName.left(7).compare(QLatin1String("History"), Qt::CaseInsensitive) == 0 &&
         tName.indexOf(QLatin1Char('/'), tSlash + 1) < 0 && tName.size() > 12 &&
         tName.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive);
}

bool tUpdateZIPHandle::OpenForReading() {
  if (vZIP.GetActive()) return true;
  return vZIP.OpenArchive(TZIPController::fmOpenRead);
}

// The archive must already be open. Folder entries are masked out; no match gives an empty list.
QStringList tUpdateZIPHandle::MatchingFiles(const QString& pMask) {
  QStringList tNames;
  TZipArchiveItem tItem;
  const int tFilesOnly = TZIPController::faAnyFile & ~TZIPController::faDirectory;
  for (bool tFound = vZIP.FindFirst(pMask, tItem, tFilesOnly); tFound; tFound = vZIP.FindNext(tItem))
    tNames << tItem.Filename;
  return tNames;
}

// The common way out of a failed Init: it leaves no half-read description behind and closes the
// archive. With an empty pLogLine only the error code tells the reason.
bool tUpdateZIPHandle::FailInit(const QString& pLogLine, tUpdateZipError pError) {
  if (!pLogLine.isEmpty()) zipLog(QStringLiteral("Load Update-Info\t") + pLogLine);
  vLastError = pError;
  vUpdateVersionFile.clear();
  vUpdateInfo.Clear();
  vZIP.CloseArchive();
  return false;
}

bool tUpdateZIPHandle::Init(const QString& pZIPFile) {
  // LoadList reuses one handle for many archives, so everything left from the previous one goes
  // before the new name is set.
  vZIP.CloseArchive();
  vLastError = uzeNone;
  vUpdateVersionFile.clear();
  vUpdateInfo.Clear();
  vFileList.clear();
  const QString tFile = NormalizePathSeparators(pZIPFile);
  vZIP.SetFilename(tFile);
  if (!QFileInfo(tFile).isFile()) return FailInit(QString(), uzeArchiveNotFound);
  if (!OpenForReading()) return FailInit(QString(), uzeArchiveDefect);

  zipLog(QStringLiteral("Load Update-Info\tStart"));
  QStringList tInis;
  for (const QString& tName : MatchingFiles(QStringLiteral("*")))
    if (IsHistoryIniName(tName)) tInis << tName;
  if (tInis.isEmpty()) return FailInit(QStringLiteral("INI-File not found"), uzeNoUpdateZipfile);

  zipLog(QStringLiteral("Load Update-Info\tINI-File Found\t") + tInis.first());
  QBuffer tBytes;
  tBytes.open(QIODevice::WriteOnly);
  if (!vZIP.ExtractToStream(tInis.first(), tBytes))
    return FailInit(QStringLiteral("INI-File not loaded"), uzeArchiveDefect);
  vUpdateVersionFile = tInis.first();
  const bool tLoaded = vUpdateInfo.LoadFromBytes(tBytes.data());
  // The load result is tested last, so an INI that neither loads nor makes sense is logged as
  // incomplete. All three cases give the same error code.
  if (tInis.size() > 1) return FailInit(QStringLiteral("ERROR multiple INI-Files Found"), uzeNoUpdateZipfile);
  if (!vUpdateInfo.MakesSense()) return FailInit(QStringLiteral("INI-File incomplete"), uzeNoUpdateZipfile);
  if (!tLoaded) return FailInit(QStringLiteral("INI-File not loaded"), uzeNoUpdateZipfile);
  zipLog(QStringLiteral("Load Update-Info\tDone"));
  vZIP.CloseArchive();
  return true;
}

bool tUpdateZIPHandle::GenerateFilelist(const QString& pFilter) {
  // Noted before opening, so that an archive the caller had open stays open at the end.
  const bool tOpenedHere = !vZIP.GetActive();
  if (!OpenForReading()) {
    vLastError = uzeArchiveDefect;
    return false;
  }
  zipLog(QStringLiteral("Create Filelist\tStart"));
  vFileList.clear();
  qint64 tSize = 0;
  bool tAny = false;
  TZipArchiveItem tItem;
  const int tFilesOnly = TZIPController::faAnyFile & ~TZIPController::faDirectory;
  for (bool tFound = vZIP.FindFirst(pFilter, tItem, tFilesOnly); tFound; tFound = vZIP.FindNext(tItem)) {
    tAny = true;
    // Added before the skip below, so the size also covers the INI and checksum files, which the
    // list leaves out: files of 100, 2 and 3 bytes give 105 with one entry listed. Only names
    // matching pFilter count.
    tSize += tItem.UncompressedSize;
    if (tItem.Filename == vUpdateVersionFile ||
        tItem.Filename.compare(kChecksumFile, Qt::CaseInsensitive) == 0)
      continue;
    vFileList.push_back(std::make_unique<tUpdateFileEntry>(tItem));
    zipLog(QStringLiteral("Create Filelist\tFound\t") + tItem.Filename);
  }
  vUpdateInfo.SetSizeInBytes(tSize);
  zipLog(tAny ? QStringLiteral("Create Filelist\tDone") : QStringLiteral("Create Filelist\tFail"));
  if (tOpenedHere) vZIP.CloseArchive();
  return tAny;
}

bool tUpdateZIPHandle::ExtractFile(const QString& pFilenameInZIP, const QString& pTargetBasePath) {
  if (!OpenForReading()) {
    vLastError = uzeArchiveDefect;
    return false;
  }
  // Every name is checked before the first file is written.
  for (const QString& tName : MatchingFiles(pFilenameInZIP)) {
    if (!IsNameInsideFolder(tName)) {
      zipLog(QStringLiteral("Extract\tunsafe name refused\t") + tName);
      vZIP.CloseArchive();
      return false;
    }
  }
  vZIP.SetBaseDir(NormalizePathSeparators(pTargetBasePath));
  vZIP.SetOnFileProgress([this](TZIPController*, const QString&, double pProgress, TZipProcessOperation,
                                TZipProgressPhase, bool&) {
    // The fraction is cut off: 42.7 is reported as 42 of 100.
    if (FOnWorkingEvent) FOnWorkingEvent(this, qint64(pProgress), 100);
  });
  const bool tOK = vZIP.ExtractFiles(pFilenameInZIP);
  // Taken off so that later work on vZIP does not report progress through this handler.
  vZIP.SetOnFileProgress(nullptr);
  vZIP.CloseArchive();
  return tOK;
}

bool tUpdateZIPHandle::ExtractHistroyInfoAsRunning(const QString& pTargetBasePath) {
  // The name is empty until Init has succeeded, because FailInit clears it.
  if (vUpdateVersionFile.isEmpty() || !OpenForReading()) return false;
  QBuffer tBytes;
  tBytes.open(QIODevice::WriteOnly);
  const bool tRead = vZIP.ExtractToStream(vUpdateVersionFile, tBytes);
  vZIP.CloseArchive();
  if (!tRead) return false;
  if (FOnWorkingEvent) FOnWorkingEvent(this, 0, 100);

  // Into the History folder the target already has, whatever its letter case.
  const QString tBase = WithTrailingSlash(NormalizePathSeparators(pTargetBasePath));
  QString tFolder = FindHistoryFolder(tBase);
  if (tFolder.isEmpty())
    tFolder = tBase + vUpdateVersionFile.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
  if (!QDir().mkpath(tFolder)) return false;
  // "History/A.INI" becomes A.INI.RUNNING in the History folder. As writeNewFile does not replace
  // a file, a marker still lying there makes the call fail.
  const QString tTarget = tFolder + vUpdateVersionFile.section(QLatin1Char('/'), 1) + kRunningSuffix;
  if (!writeNewFile(tTarget, tBytes.data())) {
    zipLog(QStringLiteral("Extract\tmarker not written\t") + tTarget);
    return false;
  }
  if (FOnWorkingEvent) FOnWorkingEvent(this, 100, 100);
  return true;
}

// ---- tLocalUpdateList -----------------------------------------------------------

bool tLocalUpdateList::LoadList(const QString& pBasePath) {
  TLogInfo::AddLog(kLocalLog + QStringLiteral("Start\t") + pBasePath);
  try {
    // The list is not emptied first, so loads from several folders add up. A folder without
    // archives is a success.
    const QStringList tFiles = FindUpdateFiles(pBasePath, QStringLiteral("*.ZIP"));
    if (tFiles.isEmpty()) {
      TLogInfo::AddLog(kLocalLog + QStringLiteral("Empty"));
      return true;
    }
    tUpdateZIPHandle tHandle;
    for (const QString& tPath : tFiles) {
      if (!tHandle.Init(tPath)) {
        TLogInfo::AddLog(kLocalLog + QStringLiteral("Bad ZIP-File\t") + tPath);
        continue;
      }
      // The description is copied out of the handle, since the next Init clears it.
      auto tInfo = std::make_unique<tUpdateZIPInfo>(tPath, tHandle.UpdateInfo());
      // The first archive with a given content stays; a bad, duplicate or filtered one is logged
      // and skipped without failing the load.
      if (Exists(*tInfo) >= 0) {
        TLogInfo::AddLog(kLocalLog + QStringLiteral("duplicate INI-File Content\t") + tPath);
      } else if (!Filter().FilterOK(*tInfo)) {
        TLogInfo::AddLog(kLocalLog + QStringLiteral("no Filter match\t") + tPath);
      } else {
        Add(std::move(tInfo));
        TLogInfo::AddLog(kLocalLog + QStringLiteral("Added\t") + tPath);
      }
    }
    Sort();
  } catch (const std::exception&) {
    // Archives added before the error stay in the list, possibly unsorted.
    TLogInfo::AddLog(kLocalLog + QStringLiteral("Fail"));
    return false;
  }
  TLogInfo::AddLog(kLocalLog + QStringLiteral("Done"));
  return true;
}
