#pragma once
// Sources of the catalogue's data files (pictures, documents, page
// fragments) and the size-limited file cache that archive members are
// extracted to.
//
// Data file names come from catalogue pages and archives: "\" is a
// separator, letter case does not matter, and a name that would lead out of
// the folder it is meant for is refused (IsNameInsideFolder).
#include <QHash>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>

class TZipControllerLMR;

// A folder of files limited to a total size. The list of registered files
// runs from the most recently registered or used to the least recently;
// making room drops (and deletes) files from its end. Keys are the file
// names relative to the cache folder, compared without regard to case.
class TLMRFileCache {
 public:
  TLMRFileCache();
  // Sets the limit, then the folder.
  TLMRFileCache(const QString& pCachePath, qint64 pMaxCacheSize);
  ~TLMRFileCache();
  TLMRFileCache(const TLMRFileCache&) = delete;
  TLMRFileCache& operator=(const TLMRFileCache&) = delete;

  // The folder with a trailing "/", as given (absolute); empty until set.
  QString CachePath() const { return vCachePath; }
  // Creates the folder when missing, then registers the files already in it.
  // The folder left behind keeps its files. The same folder again does nothing.
  void SetCachePath(const QString& pCachePath);
  // A folder is set and exists.
  bool CacheActive() const;
  qint64 MaxCacheSize() const { return vMaxCacheSize; }
  // Applies the limit at once.
  void SetMaxCacheSize(qint64 pMaxCacheSize);
  qint64 CurrentCacheSize() const { return vCurCacheSize; }

  // Registers every plain file of the folder; stops at the first failure.
  bool InitCache();
  // Registers a file (in front). A file outside the folder is copied into it
  // under its name unless a file of that name is there already.
  bool AddToCache(const QString& pFilename);
  // Deletes the plain files of the folder and forgets every entry; true when
  // all deletions succeeded.
  bool ClearCache();
  // Many files in a row: no eviction until EndBlock or 100 more files.
  void StartBlock();
  void EndBlock();

  // One line per registered file, newest first: upper-cased name, "=", size.
  QStringList CachedFiles() const;

  // Removes a file even when it is read-only; true when it is gone.
  static bool RemoveCacheFile(const QString& pFilename);

 private:
  struct TEntry {
    QString Key;   // upper-cased name
    QString Name;  // the name as it is in the folder
    qint64 Size;
  };
  using TEntryList = std::list<TEntry>;

  bool EnterFile(const QString& pName, qint64 pSize, bool pAppend);
  void ResetEntries();
  void MakeRoom(qint64 pLimit);
  void DropEntry(TEntryList::iterator pEntry, bool pDeleteFile);
  // The file's name relative to the cache folder, empty when it lies outside.
  QString NameInCache(const QString& pFilename) const;

  QString vCachePath;
  TEntryList vCachedFiles;
  QHash<QString, TEntryList::iterator> vCachedIndex;
  qint64 vCurCacheSize = 0;
  qint64 vMaxCacheSize = 0;
  bool vBlockModeActive = false;
  int vBlockModeDataCount = 0;
};

// One source of data files.
class TLMRDataLoader {
 public:
  TLMRDataLoader();
  virtual ~TLMRDataLoader();
  TLMRDataLoader(const TLMRDataLoader&) = delete;
  TLMRDataLoader& operator=(const TLMRDataLoader&) = delete;

  QString Path() const { return vPath; }
  int PrioKey() const { return vPrioKey; }
  void SetPrioKey(int pPrioKey) { vPrioKey = pPrioKey; }

  virtual bool ContainsFile(const QString& pFName) const;
  virtual bool Init(const QString& pPath) = 0;
  virtual void DeInit() = 0;
  // The local path of the file, empty when the source does not have it.
  virtual QString GetFilePath(const QString& pFName) = 0;
  // The file as text in the character set it declares (Windows-1252 when
  // none), empty when the source does not have it.
  virtual QString GetAsString(const QString& pFName) = 0;
  // Sources are asked in descending order of this key: 10 minus the
  // priority, "_", a name.
  virtual QString SortKey() const;

 protected:
  // The listed path of the entry of that name; empty when not listed.
  QString ListedPath(const QString& pFName) const;
  static QString ListKey(const QString& pFName);

  QString vPath;
  QHash<QString, QString> vFileList;  // ListKey(name) -> path
  int vPrioKey = 9;
};

// The members of one ZIP archive; files asked for by path are extracted into
// the file cache's folder. The archive stays open between requests.
class TLMRDataLoaderZIP : public TLMRDataLoader {
 public:
  explicit TLMRDataLoaderZIP(TLMRFileCache* pFileCache);
  ~TLMRDataLoaderZIP() override;

  bool Init(const QString& pPath) override;
  void DeInit() override;
  QString GetFilePath(const QString& pFName) override;
  QString GetAsString(const QString& pFName) override;
  QString SortKey() const override;

 private:
  bool ExtractToFile(const QString& pEntry, const QString& pTarget, QString& pError);
  bool Reopen();

  std::unique_ptr<TZipControllerLMR> vZIP;
  TLMRFileCache* vFileCache;  // not owned
};

// The plain files of one folder (and below it), looked up directly.
class TLMRDataLoaderDir : public TLMRDataLoader {
 public:
  bool ContainsFile(const QString& pFName) const override;
  bool Init(const QString& pPath) override;
  void DeInit() override;
  QString GetFilePath(const QString& pFName) override;
  QString GetAsString(const QString& pFName) override;
};
