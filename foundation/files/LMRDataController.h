#pragma once
// The catalogue's data files: the local path or the text of a named file,
// from a prioritised set of sources (the ZIP archives of "LMData" and the
// folder "Settings\Default\" of a release), with archive members extracted
// into a size-limited cache folder.
//
// Sources are asked in descending order of their sort key (10 minus the
// priority, "_", the archive's file name or the folder's path; letter case
// ignored): a lower priority number is asked first, and among archives of
// equal priority the one whose name sorts last. A second source with an
// equal key is kept but never asked.
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "foundation/text/Codepage.h"

class TLMRDataLoader;
class TLMRFileCache;

class tLMRDataController {
 public:
  tLMRDataController();  // no sources, an inactive cache
  ~tLMRDataController();
  tLMRDataController(const tLMRDataController&) = delete;
  tLMRDataController& operator=(const tLMRDataController&) = delete;

  // Sets the cache's limit, then its folder, then clears it when asked.
  bool Init(const QString& pFileCachePath, qint64 pMaxCacheSize, bool pClearCache);
  // Every "*.ZIP" of the folder (any letter case) that opens becomes a source.
  bool AddZIPDataPath(const QString& pDataPath, int pPrio);
  // The folder becomes a source; false when it does not exist.
  bool AddFileDataPath(const QString& pDataPath, int pPrio);

  // Empty when no source has the file, it cannot be extracted, or the name
  // would lead out of the folder it is looked up in.
  QString GetFilepath(const QString& pFName);
  QString GetAsString(const QString& pFName);
  // Writes the text (Windows-1252 unless told) as cache folder + pFName,
  // replacing a file of that name, and registers it; its path, or empty on
  // failure.
  QString CreateTextfileToCache(const QString& pFName, const QString& pData,
                                Codepage::TTextEncoding pEncoding = Codepage::TTextEncoding::Windows1252);

  // Many cache files in a row: no eviction meanwhile (at most 100 files).
  void StartBlock();
  void EndBlock();
  // Frees every source.
  void Clear();

  // With a trailing "/" when the cache is active, else empty.
  QString CachePath() const;

 private:
  struct TKeyLess {
    bool operator()(const QString& a, const QString& b) const {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    }
  };
  using TSourceAsk = QString (TLMRDataLoader::*)(const QString&);

  void AddSource(std::unique_ptr<TLMRDataLoader> pSource);
  QString AskSources(const QString& pFName, TSourceAsk pAsk);

  std::vector<std::unique_ptr<TLMRDataLoader>> vDataLoaderList;
  std::map<QString, TLMRDataLoader*, TKeyLess> vDataLoaderIndex;
  std::unique_ptr<TLMRFileCache> vFileCache;
};
