/*
 * Keeps the locks in the order they were added and finds one by its file name, linearly.
 */
#include "update-tools/FileLockList.h"

#include <QDir>

#include "foundation/values/FileNameResolver.h"

namespace {

// Both sides of a comparison pass through here, so "a//b/../c" and "a/c" count as one name.
QString Cleaned(const QString& pPath) { return QDir::cleanPath(NormalizePathSeparators(pPath)); }

}  // namespace

TFileLock* TFileLockList::Add(std::unique_ptr<TFileLock> pLock) {
  vItems.push_back(std::move(pLock));
  return vItems.back().get();
}

TFileLock* TFileLockList::Find(const QString& pFileName) const {
  const QString lName = Cleaned(pFileName);
  for (const auto& lLock : vItems)
    if (Cleaned(lLock->FileName()).compare(lName, Qt::CaseInsensitive) == 0) return lLock.get();
  return nullptr;
}
