#pragma once
// Statements that run again and again with new values (the article loader
// reads a few tables once per article) are prepared once and kept: each
// entry is a forward data set of one handle, found by a key the caller
// chooses, reopened with Requery for every read and closed after it, so it
// holds no read transaction between reads. An entry whose handle closed its
// database (or is gone) is prepared again on the next request.
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

#include "foundation/db/DBDataset.h"

class tDBHandler;

class tDBStatementCache {
 public:
  tDBStatementCache() = default;
  tDBStatementCache(const tDBStatementCache&) = delete;
  tDBStatementCache& operator=(const tDBStatementCache&) = delete;

  // The kept statement of pKey on pDB, not open; pMakeSQL gives its text
  // when it has to be prepared (an empty text: none). None on an error.
  tDBDataset* Prepared(const QString& pKey, tDBHandler* pDB, const std::function<QString()>& pMakeSQL);
  // Prepared, then opened with pParams, standing on its first row; none
  // when it cannot be prepared or opened.
  tDBDataset* Open(const QString& pKey, tDBHandler* pDB, const std::function<QString()>& pMakeSQL,
                   const QVariantList& pParams);
  void Clear() { vEntries.clear(); }
  int Count() const { return int(vEntries.size()); }

 private:
  struct tEntry {
    tDBHandler* vDB = nullptr;
    std::unique_ptr<tDBDataset> vDS;
  };
  std::unordered_map<QString, tEntry> vEntries;
};

// Closes a kept statement when a read ends, whichever way it ends.
class tDBCloseAfterRead {
 public:
  explicit tDBCloseAfterRead(tDBDataset* pDS) : vDS(pDS) {}
  ~tDBCloseAfterRead() {
    if (vDS) vDS->Close();
  }
  tDBCloseAfterRead(const tDBCloseAfterRead&) = delete;
  tDBCloseAfterRead& operator=(const tDBCloseAfterRead&) = delete;

 private:
  tDBDataset* vDS;
};
