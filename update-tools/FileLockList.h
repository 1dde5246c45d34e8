#pragma once
// The locks Menderby holds on the program files while it installs: an
// owning list of TFileLock. Removing a lock, clearing or freeing the list
// releases the files.
#include <QString>
#include <memory>
#include <vector>

#include "shell/FileLock.h"

class TFileLockList {
 public:
  // Adds the lock; the list owns it from then on.
  TFileLock* Add(std::unique_ptr<TFileLock> pLock);
  // The first lock whose file name equals pFileName without regard to
  // case; nullptr when none.
  TFileLock* Find(const QString& pFileName) const;
  void Clear() { vItems.clear(); }
  int Count() const { return int(vItems.size()); }
  TFileLock* Items(int pIndex) const { return vItems.at(size_t(pIndex)).get(); }

 private:
  std::vector<std::unique_ptr<TFileLock>> vItems;
};
