/*
 * Reads one folder level at a time and returns the names sorted, so callers get the same order on
 * each run. Both finders share entryNames, which separates plain files from folders and reports
 * read errors through pOK instead of throwing. FindUpdateFiles returns full paths,
 * FindUpdateSubFolders bare names that the caller must join to the folder.
 */
#include "shell/UpdateFolderScan.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace fs = std::filesystem;

namespace {

enum class TEntryKind { PlainFile, Folder };

// Names of the entries of one kind, sorted; errors give what was read so far.
QStringList entryNames(const QString& pFolder, TEntryKind pKind, bool* pOK) {
  QStringList tNames;
  std::error_code tError;
  fs::directory_iterator tIt(fs::path(QFile::encodeName(NormalizePathSeparators(pFolder)).toStdString()),
                             tError);
  for (; !tError && tIt != fs::directory_iterator(); tIt.increment(tError)) {
    // Looks at the link itself, not its target, so a link is neither kind and a linked folder
    // cannot lead a recursive walk in circles.
    const fs::file_status tStatus = tIt->symlink_status(tError);
    if (tError) break;
    const bool tWanted =
        pKind == TEntryKind::PlainFile ? fs::is_regular_file(tStatus) : fs::is_directory(tStatus);
    if (tWanted) tNames << QFile::decodeName(QByteArray::fromStdString(tIt->path().filename().string()));
  }
  // pOK is only ever cleared here, so the caller must set it true first and can collect errors
  // over several calls.
  if (pOK && tError) *pOK = false;
  std::sort(tNames.begin(), tNames.end());
  return tNames;
}

}  // namespace

QStringList FindUpdateFiles(const QString& pFolder, const QString& pMask, bool* pOK) {
  const QString tFolder = WithTrailingSlash(NormalizePathSeparators(pFolder));
  QStringList tFiles;
  for (const QString& tName : entryNames(pFolder, TEntryKind::PlainFile, pOK))
    if (WildcardMatches(tName, pMask)) tFiles << tFolder + tName;
  return tFiles;
}

QStringList FindUpdateSubFolders(const QString& pFolder, bool* pOK) {
  QStringList tFolders;
  for (const QString& tName : entryNames(pFolder, TEntryKind::Folder, pOK))
    if (!tName.startsWith(QLatin1Char('.'))) tFolders << tName;
  return tFolders;
}

QString FindHistoryFolder(const QString& pBaseFolder) {
  return ResolveFileNoCase(NormalizePathSeparators(pBaseFolder), QStringLiteral("History/"));
}
