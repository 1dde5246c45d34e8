/*
 * Runs one read at a time as an asynchronous task and keeps its result in a future. Start chooses
 * the selection on the caller's thread, then the task reads it through vReader under read locks on
 * vBackend. Adopt or Drop takes the result, and both wait for the task, which uses this object's
 * members.
 */
#include "exchange/articleexport/ArticleReadAhead.h"

#include <utility>

#include "exchange/articleexport/ReadLockHold.h"
#include "foundation/db/DBBackend.h"

TArticleReadAhead::TArticleReadAhead(tPartNoPMDDataLoaderLMR& pLoader) : vLoader(pLoader) {
  // Without a backend vReader stays null, and Start launches nothing.
  if (pLoader.DBBackend()) vBackend = pLoader.DBBackend()->NewReadOnlySet();
  if (vBackend) vReader = pLoader.NewReader(vBackend.get());
}

TArticleReadAhead::~TArticleReadAhead() { Drop(); }

void TArticleReadAhead::Start(const QStringList& pNumbers) {
  Drop();
  if (!vReader) return;
  vNumbers = pNumbers;
  // The selection asks the loader's cache: taken here, on its thread.
  vSelection = vLoader.PreloadSelection(pNumbers);
  // The records disposed of so far are freed there too, before the read.
  vPending = std::async(std::launch::async, [this, lSelection = vSelection,
                                             lDisposed = std::exchange(vDisposed, {})]() mutable {
    lDisposed.clear();
    // Held until the lambda returns, so the locks cover the whole read.
    TReadLockHold lLocks(vBackend.get(), TReadLockHold::ArticleTables(), TReadLockHold::UserArticleTables());
    lLocks.Tick();
    return vReader->ReadRecords(lSelection, tPartNoLoaderParts{pnlALL});
  });
}

int TArticleReadAhead::Adopt() {
  // Taking the result empties the future, so a second Adopt returns 0.
  if (!vPending.valid()) return 0;
  tPartNoPMDDataLoaderLMR::TReadRecords lRead = vPending.get();
  vNumbers.clear();
  return vLoader.AdoptRecords(vSelection, std::move(lRead));
}

void TArticleReadAhead::Dispose(std::unique_ptr<tPartNoPMDRawData> pRecord) {
  if (pRecord) vDisposed.push_back(std::move(pRecord));
}

void TArticleReadAhead::Drop() {
  if (vPending.valid()) vPending.get();
  vNumbers.clear();
}
