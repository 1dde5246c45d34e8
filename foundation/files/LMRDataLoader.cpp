/*
 * Supplies data files from ZIP archives or plain folders, and manages a cache folder with a size
 * limit. TLMRFileCache pairs a list ordered from newest to oldest entry with a hash of iterators
 * into it; list, hash and running total must change together, which EnterFile, DropEntry and
 * ResetEntries take care of. An archive source builds its name list once in Init and later maps a
 * requested name to the archive's own spelling before extracting, whereas a folder source asks the
 * file system on each request.
 */
#include "foundation/files/LMRDataLoader.h"
#include "foundation/values/ToolFunctions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/text/Codepage.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"
#include "foundation/files/ZipControllerLMR.h"

namespace {

constexpr int kMaxBlockFiles = 100;

// The existing file of that name below the folder (letter case ignored);
// empty when there is none or the name leaves the folder.
QString ResolveDataFile(const QString& pFolder, const QString& pFName) {
  const QString path = ResolveFileNoCase(pFolder, pFName);
  // A trailing "/" marks a folder, which does not count as a data file.
  return path.endsWith(QLatin1Char('/')) ? QString() : path;
}

}  // namespace

// ---- file cache ---------------------------------------------------------

TLMRFileCache::TLMRFileCache() = default;

TLMRFileCache::TLMRFileCache(const QString& pCachePath, qint64 pMaxCacheSize) {
  SetMaxCacheSize(pMaxCacheSize);
  SetCachePath(pCachePath);
}

TLMRFileCache::~TLMRFileCache() = default;

bool TLMRFileCache::RemoveCacheFile(const QString& pFilename) {
  // Gone afterwards counts, whether or not it was there.
  ForceDeleteFile(pFilename);
  // exists() follows links and reports false for a link whose target is gone, so the link itself
  // is tested as well.
  return !QFileInfo(pFilename).exists() && !QFileInfo(pFilename).isSymLink();
}

void TLMRFileCache::SetCachePath(const QString& pCachePath) {
  // The absolute, cleaned path with its trailing "/" lets NameInCache test by prefix:
  // "/data/cache2/a" does not start with "/data/cache/".
  const QString path =
      pCachePath.isEmpty()
          ? QString()
          : WithTrailingSlash(QDir::cleanPath(QFileInfo(NormalizePathSeparators(pCachePath)).absoluteFilePath()));
  if (path == vCachePath) return;
  if (!path.isEmpty()) QDir().mkpath(path);
  // The old folder keeps its files: a folder left behind may be a finished
  // export the user asked for.
  ResetEntries();
  vCachePath = path;
  InitCache();
}

bool TLMRFileCache::CacheActive() const { return !vCachePath.isEmpty() && QFileInfo(vCachePath).isDir(); }

void TLMRFileCache::SetMaxCacheSize(qint64 pMaxCacheSize) {
  vMaxCacheSize = pMaxCacheSize;
  MakeRoom(vMaxCacheSize);
}

bool TLMRFileCache::InitCache() {
  if (!CacheActive()) return false;
  bool result = true;
  // Only the top level is walked, so files in subfolders are not registered. When the total passes
  // the limit, files registered earlier in the walk are deleted.
  QDirIterator it(vCachePath, QDir::Files);
  while (result && it.hasNext()) result = AddToCache(it.next());
  return result;
}

QString TLMRFileCache::NameInCache(const QString& pFilename) const {
  const QString path = QDir::cleanPath(QFileInfo(pFilename).absoluteFilePath());
  if (vCachePath.isEmpty() || !path.startsWith(vCachePath)) return {};
  return path.mid(vCachePath.size());
}

// A file inside the cache folder is registered where it lies, under its path relative to that
// folder; one from outside goes by its bare file name.
bool TLMRFileCache::AddToCache(const QString& pFilename) {
  const QFileInfo info(pFilename);
  if (!info.isFile() || !CacheActive()) return false;

  QString name = NameInCache(pFilename);
  bool copy = false;
  if (name.isEmpty()) {
    const QString there = ResolveFileNoCase(vCachePath, info.fileName());
    if (there.endsWith(QLatin1Char('/'))) return false;  // a folder of that name
    copy = there.isEmpty();
    name = copy ? info.fileName() : there.mid(vCachePath.size());
  }
  // Registering first makes the room before the copy takes up space; if the copy then fails, the
  // entry is taken out again.
  if (!EnterFile(name, info.size(), false)) return false;
  if (copy && !QFile::copy(info.absoluteFilePath(), vCachePath + name)) {
    TLogInfo::AddLog(QStringLiteral("ERROR Copy File to Cache: ") + pFilename);
    DropEntry(vCachedIndex.value(name.toUpper()), false);
    return false;
  }
  // The counter is raised after the file was entered, so the 101st file still comes in without
  // eviction and ends the block mode.
  if (vBlockModeActive && ++vBlockModeDataCount > kMaxBlockFiles) vBlockModeActive = false;
  return true;
}

// Puts a file at the front of the list or, with pAppend, at the end, where it is evicted first. A
// known name loses its old entry but not its file, so its size is replaced and not counted twice.
bool TLMRFileCache::EnterFile(const QString& pName, qint64 pSize, bool pAppend) {
  if (pName.isEmpty()) return false;
  const QString key = pName.toUpper();
  const auto known = vCachedIndex.constFind(key);
  if (known != vCachedIndex.constEnd()) {
    DropEntry(known.value(), false);
  } else {
    // Room is made in advance: with a limit of 100 and 90 in use, a file of 30 evicts until at
    // most 70 remain. A file of 150 gives a limit of -50, which empties the list, and is still
    // entered.
    MakeRoom(vMaxCacheSize - pSize);
  }
  const TEntry entry{key, pName, pSize};
  const TEntryList::iterator it = pAppend ? vCachedFiles.insert(vCachedFiles.end(), entry)
                                          : vCachedFiles.insert(vCachedFiles.begin(), entry);
  vCachedIndex.insert(key, it);
  vCurCacheSize += pSize;
  return true;
}

void TLMRFileCache::ResetEntries() {
  vCachedFiles.clear();
  vCachedIndex.clear();
  vCurCacheSize = 0;
}

void TLMRFileCache::MakeRoom(qint64 pLimit) {
  if (!CacheActive() || vBlockModeActive) return;
  while (vCurCacheSize > pLimit && !vCachedFiles.empty()) DropEntry(std::prev(vCachedFiles.end()), true);
}

void TLMRFileCache::DropEntry(TEntryList::iterator pEntry, bool pDeleteFile) {
  if (pEntry == vCachedFiles.end()) return;
  vCurCacheSize -= pEntry->Size;
  // The entry supplies the key and the file name, so it is erased last.
  vCachedIndex.remove(pEntry->Key);
  if (pDeleteFile && !vCachePath.isEmpty()) {
    const QString file = vCachePath + pEntry->Name;
    if (QFileInfo::exists(file)) RemoveCacheFile(file);
  }
  vCachedFiles.erase(pEntry);
}

bool TLMRFileCache::ClearCache() {
  bool ok = true;
  if (!vCachePath.isEmpty()) {
    // Hidden and system files go too, although InitCache does not register them. The entries are
    // forgotten even when a deletion failed.
    const QFileInfoList files = QDir(vCachePath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
      if (!RemoveCacheFile(file.absoluteFilePath())) ok = false;
    }
  }
  ResetEntries();
  return ok;
}

void TLMRFileCache::StartBlock() {
  vBlockModeActive = true;
  vBlockModeDataCount = 0;
}

// Ending a block evicts nothing by itself; the next new file or change of the limit brings the
// total down.
void TLMRFileCache::EndBlock() { vBlockModeActive = false; }

QStringList TLMRFileCache::CachedFiles() const {
  QStringList lines;
  for (const TEntry& entry : vCachedFiles)
    lines.append(entry.Key + QLatin1Char('=') + QString::number(entry.Size));
  return lines;
}

// ---- sources ------------------------------------------------------------

TLMRDataLoader::TLMRDataLoader() = default;

TLMRDataLoader::~TLMRDataLoader() = default;

QString TLMRDataLoader::ListKey(const QString& pFName) {
  // "Pics\A.JPG" and "pics/a.jpg" both give "pics/a.jpg".
  return NormalizePathSeparators(pFName).toCaseFolded();
}

QString TLMRDataLoader::ListedPath(const QString& pFName) const { return vFileList.value(ListKey(pFName)); }

bool TLMRDataLoader::ContainsFile(const QString& pFName) const { return !ListedPath(pFName).isEmpty(); }

// Keys are compared as text: priority 2 gives "8_..." and is asked before priority 3 with "7_...".
// This order holds for priorities 1 to 10, where the number has one digit.
QString TLMRDataLoader::SortKey() const { return QString::number(10 - vPrioKey) + QLatin1Char('_') + vPath; }

// ---- archive source -----------------------------------------------------

TLMRDataLoaderZIP::TLMRDataLoaderZIP(TLMRFileCache* pFileCache)
    : vZIP(std::make_unique<TZipControllerLMR>()), vFileCache(pFileCache) {}

TLMRDataLoaderZIP::~TLMRDataLoaderZIP() = default;

bool TLMRDataLoaderZIP::Init(const QString& pPath) {
  vFileList.clear();
  if (!QFileInfo(pPath).isFile()) return false;
  vZIP->SetFilename(pPath);
  if (!vZIP->OpenArchive(TZIPController::fmOpenRead)) return false;
  TZipArchiveItem item;
  for (bool found = vZIP->FindFirst(QStringLiteral("*.*"), item, TZIPController::faAnyFile); found;
       found = vZIP->FindNext(item)) {
    if (item.Filename.endsWith(QLatin1Char('/'))) continue;  // folder entries hold no data
    const QString key = ListKey(item.Filename);
    // Of several entries whose names differ only in case or separator, the first one found is
    // kept.
    if (!vFileList.contains(key)) vFileList.insert(key, item.Filename);
  }
  vPath = pPath;
  return true;
}

// The name list stays, and both ways of extracting reopen a closed archive on demand.
void TLMRDataLoaderZIP::DeInit() { vZIP->CloseArchive(); }

QString TLMRDataLoaderZIP::SortKey() const {
  // The bare file name enters the key, so equally named archives of one priority in different
  // folders share a key.
  return QString::number(10 - vPrioKey) + QLatin1Char('_') + QFileInfo(vPath).fileName();
}

bool TLMRDataLoaderZIP::Reopen() {
  vZIP->CloseArchive();
  return vZIP->OpenArchive(TZIPController::fmOpenRead);
}

QString TLMRDataLoaderZIP::GetAsString(const QString& pFName) {
  const QString entry = ListedPath(pFName);
  if (entry.isEmpty()) return {};
  QString text;
  if ((vZIP->GetActive() || vZIP->OpenArchive(TZIPController::fmOpenRead)) &&
      vZIP->ExtractToString(entry, text))
    return text;
  // A failed first attempt, at opening or at extracting, is followed by one on a newly opened
  // archive.
  if (Reopen() && vZIP->ExtractToString(entry, text)) return text;
  TLogInfo::AddLog(QStringLiteral("ERROR Extracting Data to Memory: ") + pFName + QStringLiteral(" (") +
                   vZIP->LastError() + QLatin1Char(')'));
  return {};
}

bool TLMRDataLoaderZIP::ExtractToFile(const QString& pEntry, const QString& pTarget, QString& pError) {
  if (!vZIP->GetActive() && !vZIP->OpenArchive(TZIPController::fmOpenRead)) {
    pError = vZIP->LastError();
    return false;
  }
  QDir().mkpath(QFileInfo(pTarget).absolutePath());
  QSaveFile out(pTarget);  // no half-written file is ever served
  if (!out.open(QIODevice::WriteOnly)) {
    pError = out.errorString();
    return false;
  }
  if (!vZIP->ExtractToStream(pEntry, out)) {
    pError = vZIP->LastError();
    return false;
  }
  if (!out.commit()) {
    pError = out.errorString();
    return false;
  }
  return true;
}

QString TLMRDataLoaderZIP::GetFilePath(const QString& pFName) {
  const QString entry = ListedPath(pFName);
  if (entry.isEmpty()) return {};
  const QString cache = vFileCache && vFileCache->CacheActive() ? vFileCache->CachePath() : QString();
  const auto fail = [&](const QString& pTarget, const QString& pWhy) {
    TLogInfo::AddLog(QStringLiteral("ERROR Extracting Data: ") + pFName + QStringLiteral(" to ") + pTarget +
                     QStringLiteral(" (") + pWhy + QLatin1Char(')'));
    return QString();
  };
  if (cache.isEmpty()) return fail(pFName, QStringLiteral("no cache folder"));
  // The archive's own names must not lead out of the cache folder either.
  if (!IsNameInsideFolder(entry)) return fail(entry, QStringLiteral("name refused"));

  // A file already in the cache under this name is returned as it is; the archive is read only
  // when there is none.
  QString target = ResolveFileNoCase(cache, entry);
  if (target.endsWith(QLatin1Char('/'))) return fail(target, QStringLiteral("File not found"));
  if (target.isEmpty()) {
    target = cache + NormalizePathSeparators(entry);
    QString error;
    if (!ExtractToFile(entry, target, error)) {
      // Once more on a freshly opened archive.
      const bool reopened = Reopen();
      if (!reopened) error = vZIP->LastError();
      if (!reopened || !ExtractToFile(entry, target, error)) fail(target, error);
    }
  }
  // A failed second attempt also gets here, and the missing file then leads to the empty result.
  if (!QFileInfo(target).isFile()) return fail(target, QStringLiteral("File not found"));
  TLogInfo::AddLog(QStringLiteral("Extract Data: ") + pFName + QStringLiteral(" to ") + target +
                   QStringLiteral(" (OK)"));
  return target;
}

// ---- folder source ------------------------------------------------------

bool TLMRDataLoaderDir::Init(const QString& pPath) {
  if (pPath.isEmpty() || !QFileInfo(pPath).isDir()) return false;
  vPath = WithTrailingSlash(NormalizePathSeparators(pPath));
  return true;
}

void TLMRDataLoaderDir::DeInit() {}

bool TLMRDataLoaderDir::ContainsFile(const QString& pFName) const {
  // vFileList stays empty for a folder source, so the inherited lookup would find nothing.
  return !ResolveDataFile(vPath, pFName).isEmpty();
}

QString TLMRDataLoaderDir::GetFilePath(const QString& pFName) { return ResolveDataFile(vPath, pFName); }

QString TLMRDataLoaderDir::GetAsString(const QString& pFName) {
  const QString path = GetFilePath(pFName);
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Codepage::DecodeDeclared(file.readAll());
}
