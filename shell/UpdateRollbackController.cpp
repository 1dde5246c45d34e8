/*
 * Finds the marker of a broken-off update, lists its saved files and either puts them back or
 * deletes them. BuildFilelistFromPath must run first: it fills vFileList through ScanFolder and
 * AddFile, and DoRollback and DeleteRollbackFiles then work through that list in its order. vIndex
 * holds the cleaned target paths beside the list so that no target is entered twice; Clear empties
 * both together. Each step on a file is logged with its result.
 */
#include "shell/UpdateRollbackController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/ToolFunctions.h"
#include "shell/UpdateFolderScan.h"

namespace fs = std::filesystem;

namespace {

const QString kRollback = QStringLiteral("ROLLBACK\t");
const QString kCleanUp = QStringLiteral("Delete Rollback info\t");
constexpr int kModalOK = 1;

// encodeName gives the bytes the file system uses, so names with umlauts reach std::filesystem
// unchanged.
fs::path fsPath(const QString& pPath) { return fs::path(QFile::encodeName(pPath).toStdString()); }
QString okText(bool pOK) { return pOK ? QStringLiteral("OK") : QStringLiteral("NOK"); }

// Does not follow links, so a link whose target is gone still counts as an entry and is removed
// before the rename.
bool entryExists(const QString& pPath) {
  std::error_code tError;
  return fs::exists(fs::symlink_status(fsPath(pPath), tError));
}

QString firstMarker(const QString& pBaseFolder) {
  const QString tHistory = FindHistoryFolder(pBaseFolder);
  if (tHistory.isEmpty()) return QString();
  // value(0) yields an empty text when no file matches, which the callers read as "no marker".
  return FindUpdateFiles(tHistory, QStringLiteral("*.RUNNING")).value(0);
}

}  // namespace

tUpdateRollbackController::tUpdateRollbackController(tRollbackMessageBox pMessageBox)
    : vParent(std::move(pMessageBox)) {}

void tUpdateRollbackController::Clear() {
  vFileList.clear();
  vIndex.clear();
}

QString tUpdateRollbackController::LString(const QString& pKey, const QString& pDefault) const {
  // Without a hook the built-in default text is used.
  return FOnGetLString ? FOnGetLString(pKey, QString(), pDefault) : pDefault;
}

QString tUpdateRollbackController::SearchForRunningINIPath(const TLMRPathController& pPathController) const {
  QString tMarker = firstMarker(pPathController.ProgramPath());
  if (tMarker.isEmpty() && !pPathController.Version().isEmpty())
    tMarker = firstMarker(pPathController.DataPath());
  if (!tMarker.isEmpty()) return tMarker;
  const QString tConf = WithTrailingSlash(pPathController.CommonConfiguratorsBasePath());
  for (const QString& tName : FindUpdateSubFolders(tConf)) {
    tMarker = firstMarker(tConf + tName + QLatin1Char('/'));
    if (!tMarker.isEmpty()) return tMarker;
  }
  return QString();
}

bool tUpdateRollbackController::AskForRollback() {
  if (!vParent) return false;
  const QString tMessage = LString(QStringLiteral("IDUPDATE_AskForRollback"),
                                   QStringLiteral("Es wurde festgestellt, dass eine TQ 55 Aktualisierung\r\n"
                                                  "fehlerhaft installiert ist.\r\n"
                                                  "Das Problem wird jetzt automatisch behoben."));
  const QString tTitle =
      LString(QStringLiteral("IDUPDATE_AskForRollbackTitle"), QStringLiteral("TQ 55 Aktualisierung"));
  // Only the result 1 confirms; a box closed with another result answers false.
  return vParent(tMessage, tTitle, {LString(QStringLiteral("IDBUTTONS_OK"), QStringLiteral("OK"))}) ==
         kModalOK;
}

bool tUpdateRollbackController::BuildFilelistFromPath(const QString& pBasePath, const QString& pNameFilter) {
  Clear();
  // ScanFolder joins names directly to the folder text, so the path must end with "/" from the
  // start.
  return ScanFolder(WithTrailingSlash(NormalizePathSeparators(pBasePath)), pNameFilter);
}

// The folder's saved files in name order, then its sub-folders.
bool tUpdateRollbackController::ScanFolder(const QString& pFolder, const QString& pNameFilter) {
  bool tOK = true;
  for (const QString& tSaved : FindUpdateFiles(pFolder, pNameFilter, &tOK)) {
    if (QFileInfo(tSaved).fileName().startsWith(QLatin1Char('.'))) continue;
    std::error_code tError;
    const std::uintmax_t tSize = fs::file_size(fsPath(tSaved), tError);
    // Cutting three characters removes ".~~": "a.dat.~~" belongs to "a.dat". The name filter must
    // therefore match only names with a suffix of that length. A size of 0 is entered as "no
    // original". tOK stands last so that later files are still listed after an error, while the
    // error is kept.
    tOK = !tError && AddFile(tSaved, tSaved.chopped(3), tSize > 0) && tOK;
  }
  for (const QString& tName : FindUpdateSubFolders(pFolder, &tOK)) {
    // An error from the files above or from reading the sub-folders also ends up here and stops
    // the descent; the list then holds only what was found so far.
    if (!tOK) break;
    tOK = ScanFolder(pFolder + tName + QLatin1Char('/'), pNameFilter);
  }
  return tOK;
}

bool tUpdateRollbackController::AddFile(const QString& pSavedPath, const QString& pOriginalPath,
                                        bool pOriginalExists) {
  // Linux tells names apart by letter case, so only the same text is the same target.
  const QString tKey = QDir::cleanPath(NormalizePathSeparators(pOriginalPath));
  // cleanPath makes "a//b" and "a/./b" the same key. The first entry for a target wins.
  if (!vIndex.insert(tKey).second) return true;
  vFileList.push_back(std::make_unique<tUpdateRollbackFileEntry>(pSavedPath, pOriginalPath, pOriginalExists));
  return true;
}

// The list is not emptied afterwards. A later attempt must build it anew, because running the same
// list again would delete targets that were already restored.
bool tUpdateRollbackController::DoRollback() {
  const qint64 tCount = qint64(vFileList.size());
  TLogInfo::AddLog(kRollback + QStringLiteral("FILELIST OK\t") + QString::number(tCount) +
                   QStringLiteral(" Entries"));
  qint64 tDone = 0;
  for (const auto& tEntry : vFileList) {
    const QString& tSaved = tEntry->SavedPath();
    const QString& tTarget = tEntry->OriginalPath();
    TLogInfo::AddLog(kRollback + tSaved + QLatin1Char('\t') + tTarget);
    bool tOK = true;
    // The target goes first: for an added file this is the undoing itself, for a changed one it
    // makes room for the saved copy. The saved file is still there if the run breaks off at this
    // point, so a new scan finds it again.
    if (entryExists(tTarget)) {
      tOK = ForceDeleteFile(tTarget);
      TLogInfo::AddLog(kRollback + QStringLiteral("DELETE\t") + tTarget + QLatin1Char('\t') + okText(tOK));
    }
    if (tOK && tEntry->OriginalExists()) {
      std::error_code tError;
      fs::rename(fsPath(tSaved), fsPath(tTarget), tError);
      tOK = !tError;
      TLogInfo::AddLog(kRollback + QStringLiteral("RENAME\t") + tSaved + QLatin1Char('\t') + tTarget +
                       QLatin1Char('\t') + okText(tOK));
    } else if (tOK) {
      // There is no content to restore, so only the empty saved file is removed, which also takes
      // it out of later scans.
      tOK = ForceDeleteFile(tSaved);
      TLogInfo::AddLog(kRollback + QStringLiteral("DELETE (0 Bytes)\t") + tSaved + QStringLiteral("\t\t") +
                       okText(tOK));
    }
    if (!tOK) return false;
    // Reported only after a restored entry, so the value reaches tCount only when the whole list
    // succeeded.
    if (FOnProgress) FOnProgress(this, ++tDone, tCount);
  }
  return true;
}

bool tUpdateRollbackController::DeleteRollbackFiles() {
  TLogInfo::AddLog(kCleanUp + QStringLiteral("FILELIST OK\t") + QString::number(vFileList.size()) +
                   QStringLiteral(" Entries"));
  bool tAll = true;
  for (const auto& tEntry : vFileList) {
    TLogInfo::AddLog(kCleanUp + tEntry->SavedPath());
    // Deletes first and combines the results afterwards, so one failure does not keep the
    // remaining files from being tried. Only saved files are touched, never the targets; an empty
    // list answers true.
    const bool tOK = ForceDeleteFile(tEntry->SavedPath());
    TLogInfo::AddLog(kCleanUp + QStringLiteral("DELETE\t") + tEntry->SavedPath() + QStringLiteral("\t\t") +
                     okText(tOK));
    tAll = tAll && tOK;
  }
  return tAll;
}
