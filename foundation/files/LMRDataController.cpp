/*
 * Looks up named data files in a set of sources and returns the first non-empty answer, either a
 * local path or text. A list owns the sources, while a map from sort key to raw pointer sets the
 * order of asking. ZIP sources also point to the one file cache owned here, so the cache has to
 * outlive them. Init has to set up the cache before paths are requested from archives, which fail
 * without a cache folder; text can be read without one.
 */
#include "foundation/files/LMRDataController.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/text/Codepage.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/files/LMRDataLoader.h"
#include "foundation/log/LogInfo.h"

namespace {

// A folder as given, else the one that differs only in letter case.
QString ExistingFolder(const QString& pPath) {
  const QString path = NormalizePathSeparators(pPath);
  if (QFileInfo(path).isDir()) return path;
  const QString resolved = ResolvePathNoCase(QFileInfo(path).absoluteFilePath() + QLatin1Char('/'));
  // An unmatched path comes back with only its separators normalised, so a caller that needs the
  // folder has to test for it.
  return resolved.isEmpty() ? path : resolved;
}

}  // namespace

tLMRDataController::tLMRDataController() : vFileCache(std::make_unique<TLMRFileCache>()) {}

tLMRDataController::~tLMRDataController() {
  for (const auto& source : vDataLoaderList) source->DeInit();
  // The index holds raw pointers to the list's sources, so it goes first. Clearing the list here
  // also frees the sources before the cache they point to, since vFileCache is declared last and
  // would be destroyed first.
  vDataLoaderIndex.clear();
  vDataLoaderList.clear();
}

bool tLMRDataController::Init(const QString& pFileCachePath, qint64 pMaxCacheSize, bool pClearCache) {
  // The limit comes first because setting the folder registers its files against it: with the
  // limit still 0, registering a second non-empty file would delete the first.
  vFileCache->SetMaxCacheSize(pMaxCacheSize);
  vFileCache->SetCachePath(pFileCachePath);
  if (pClearCache) vFileCache->ClearCache();
  return true;
}

void tLMRDataController::AddSource(std::unique_ptr<TLMRDataLoader> pSource) {
  vDataLoaderIndex.emplace(pSource->SortKey(), pSource.get());  // an equal key is not entered
  vDataLoaderList.push_back(std::move(pSource));
}

bool tLMRDataController::AddZIPDataPath(const QString& pDataPath, int pPrio) {
  const QDir folder(ExistingFolder(pDataPath));
  const QFileInfoList archives = folder.entryInfoList({QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name);
  for (const QFileInfo& archive : archives) {
    auto source = std::make_unique<TLMRDataLoaderZIP>(vFileCache.get());
    // The priority is part of the sort key, which AddSource reads only once, so it has to be set
    // before.
    source->SetPrioKey(pPrio);
    if (source->Init(archive.absoluteFilePath())) AddSource(std::move(source));
  }
  return true;
}

bool tLMRDataController::AddFileDataPath(const QString& pDataPath, int pPrio) {
  const QString folder = ExistingFolder(pDataPath);
  if (!QFileInfo(folder).isDir()) return false;
  auto source = std::make_unique<TLMRDataLoaderDir>();
  source->SetPrioKey(pPrio);
  if (!source->Init(QFileInfo(folder).absoluteFilePath())) return false;
  AddSource(std::move(source));
  return true;
}

QString tLMRDataController::AskSources(const QString& pFName, TSourceAsk pAsk) {
  if (pFName.isEmpty()) return {};
  if (!IsNameInsideFolder(pFName)) {
    TLogInfo::AddLog(QStringLiteral("ERROR Data File Name refused: ") + pFName);
    return {};
  }
  for (auto it = vDataLoaderIndex.rbegin(); it != vDataLoaderIndex.rend(); ++it) {
    const QString answer = (it->second->*pAsk)(pFName);
    // An empty text counts as no answer, so the next source is asked.
    if (!answer.isEmpty()) return answer;
  }
  return {};
}

QString tLMRDataController::GetFilepath(const QString& pFName) {
  return AskSources(pFName, &TLMRDataLoader::GetFilePath);
}

QString tLMRDataController::GetAsString(const QString& pFName) {
  return AskSources(pFName, &TLMRDataLoader::GetAsString);
}

QString tLMRDataController::CreateTextfileToCache(const QString& pFName, const QString& pData,
                                                 Codepage::TTextEncoding pEncoding) {
  const QString cache = CachePath();
  if (cache.isEmpty()) return {};
  if (!IsNameInsideFolder(pFName)) {
    TLogInfo::AddLog(QStringLiteral("ERROR Create File in Cache: ") + cache + pFName +
                     QStringLiteral(" (name refused)"));
    return {};
  }
  // A file of that name in another letter case is the one to replace.
  QString target = ResolveFileNoCase(cache, pFName);
  if (target.endsWith(QLatin1Char('/'))) return {};
  if (target.isEmpty()) target = cache + NormalizePathSeparators(pFName);
  if (QFileInfo::exists(target) && !TLMRFileCache::RemoveCacheFile(target)) return {};

  TLogInfo::AddLog(QStringLiteral("Create File in Cache: ") + target);
  const QByteArray bytes = Codepage::Encode(pData, pEncoding);
  QDir().mkpath(QFileInfo(target).absolutePath());
  // The text goes to a temporary file that takes the target's name only on commit, so a failed
  // write leaves no partial file there.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    TLogInfo::AddLog(QStringLiteral("ERROR Create File in Cache: ") + target + QStringLiteral(" (") +
                     file.errorString() + QLatin1Char(')'));
    return {};
  }
  return vFileCache->AddToCache(target) ? target : QString();
}

void tLMRDataController::StartBlock() { vFileCache->StartBlock(); }

void tLMRDataController::EndBlock() { vFileCache->EndBlock(); }

void tLMRDataController::Clear() {
  vDataLoaderIndex.clear();
  vDataLoaderList.clear();
}

QString tLMRDataController::CachePath() const {
  return vFileCache->CacheActive() ? vFileCache->CachePath() : QString();
}
