#pragma once
// Reads the article records of an export's next numbers on a thread of its
// own while the export writes the current ones, so that reading and
// writing share the wall time. The thread has a loader and read-only
// connections of its own; the records go to the export's loader only on
// its thread (Adopt), where the cache, the log and the after-load check
// live. The catalogue's files are locked for reading only while a chunk is
// read, so that a writer elsewhere never waits for an idle reader.
#include <QStringList>
#include <future>
#include <memory>
#include <vector>

#include "articles/PartNoPMDDataLoaderLMR.h"

class tDBBackend;

class TArticleReadAhead {
 public:
  // pLoader: the export's loader, whose settings the reader takes and which
  // adopts the records.
  explicit TArticleReadAhead(tPartNoPMDDataLoaderLMR& pLoader);
  // Waits for the reading and drops its records.
  ~TArticleReadAhead();
  TArticleReadAhead(const TArticleReadAhead&) = delete;
  TArticleReadAhead& operator=(const TArticleReadAhead&) = delete;

  // False when the loader has no backend or its files do not open again.
  bool Usable() const { return vReader != nullptr; }
  // Starts reading the records of pNumbers (as many as the loader's cache
  // keeps); a reading still running is dropped first.
  void Start(const QStringList& pNumbers);
  // Whether the reading started last was for exactly pNumbers.
  bool Started(const QStringList& pNumbers) const { return vPending.valid() && vNumbers == pNumbers; }
  // A reading was started and not yet adopted or dropped.
  bool Busy() const { return vPending.valid(); }
  // Waits for the reading started last and gives its records to the
  // loader: the numbers now cached, as PreloadPartNos counts them.
  int Adopt();
  // Waits for the reading and drops its records.
  void Drop();
  // pRecord is freed by the next reading, on its thread: the export's main
  // thread would spend a good part of an article on freeing the last one.
  void Dispose(std::unique_ptr<tPartNoPMDRawData> pRecord);
  // Records handed to Dispose and not yet freed.
  size_t Disposed() const { return vDisposed.size(); }

 private:
  tPartNoPMDDataLoaderLMR& vLoader;
  std::unique_ptr<tDBBackend> vBackend;
  std::unique_ptr<tPartNoPMDDataLoaderLMR> vReader;
  QStringList vNumbers;
  QStringList vSelection;
  std::future<tPartNoPMDDataLoaderLMR::TReadRecords> vPending;
  std::vector<std::unique_ptr<tPartNoPMDRawData>> vDisposed;
};
