#pragma once
// The states cart files are drawn with in the cart selection dialog, looked
// at only when a file is shown and remembered by path, modification time
// and size. A look never attaches the file: it tests the lock beside it
// and reads the document read-only, so another program keeps its cart and
// no file is created or changed.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "carts/ShoppingCart.h"

namespace pugi {
class xml_document;
}
class TSCTemplate;

// 0: new, 1: finished, in use elsewhere or unreadable, 2: open here.
enum TSCFileState { sfsNew = 0, sfsOther = 1, sfsOpenHere = 2 };

struct TSCFileLook {
  TSCFileState State = sfsOther;
  bool Locked = false;  // another loader holds the file
  // The document read for the preview; none when unreadable.
  std::shared_ptr<const pugi::xml_document> XML;
};

class TSCFileStates {
 public:
  // True when pFile is open in this program; those are not read.
  std::function<bool(const QString& pFile)> IsOpenHere;

  TSCFileLook Look(const QString& pFile);
  void Clear() { vLooks.clear(); }
  int CachedCount() const { return int(vLooks.size()); }

  // Index of the icon of a cart file: its type (0 ".order", 1 ".offer",
  // 2 ".template") plus 3 times its state; -1 for other files.
  static int IconIndex(const QString& pFile, TSCFileState pState);

 private:
  struct TEntry {
    QDateTime Modified;
    qint64 Size = -1;
    TSCFileLook Look;
  };
  TSCFileLook Read(const QString& pFile);

  QHash<QString, TEntry> vLooks;
  TSCLoader vReader;
};
