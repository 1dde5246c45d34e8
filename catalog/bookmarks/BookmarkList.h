#pragma once
// The bookmarks of one catalogue window and their stored form.
//
// The setting "Catalog/Bookmarks" holds every bookmark of the user, of any
// window and any catalogue release: key text of the node, "=", name; items
// joined by "|", an item holding "|" or a double quote enclosed in double
// quotes with its quotes doubled.
//
// Several windows share the setting, so a change is never written from a
// copy loaded earlier: each change is applied to the text as it is stored
// now and written back at once. Items whose node is not in the loaded trees
// stay in the text (another release may hold them); only the others become
// bookmarks of the window.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "articles/TreeKey.h"
#include "catalog/bookmarks/BookmarkItem.h"
#include "foundation/settings/SettingsHookFunc.h"

class TLMRTreeNodeItem;

// One stored item, whether its node is loaded or not.
struct TBookmarkEntry {
  QString KeyText;
  QString Name;
  bool operator==(const TBookmarkEntry&) const = default;
};

namespace BookmarkStorage {

inline const QString kSettingsKey = QStringLiteral("Catalog/Bookmarks");

QString ToText(const std::vector<TBookmarkEntry>& pEntries);
// Items without "=" or without a key text are skipped.
std::vector<TBookmarkEntry> FromText(const QString& pText);

}  // namespace BookmarkStorage

class TBookmarkList {
 public:
  using TFindNodeFunc = std::function<TLMRTreeNodeItem*(const TLMRTreeKey& pKey)>;

  TBookmarkList();
  ~TBookmarkList();
  TBookmarkList(const TBookmarkList&) = delete;
  TBookmarkList& operator=(const TBookmarkList&) = delete;

  void SetOnGetSettings(TGetSettingsHookFunc pHook) { FOnGetSettings = std::move(pHook); }
  void SetOnSetSettings(TSetSettingsHookFunc pHook) { FOnSetSettings = std::move(pHook); }
  // Finds the loaded node of a key.
  void SetFindNode(TFindNodeFunc pFind) { FFindNode = std::move(pFind); }

  // Reads the stored text again; its items whose node is loaded become the
  // bookmarks. Without the read hook nothing is read.
  void Load();

  // The bookmarks in key order.
  int Count() const { return int(vItems.size()); }
  TBookmarkItem* Items(int pIndex) const;
  // The bookmark of the node's key text (without regard to case), or none.
  TBookmarkItem* Find(const QString& pKeyText) const;

  // Adds a bookmark of the node to the stored text and writes it. False
  // without a node or when the node has a bookmark already (also one that
  // another window stored meanwhile).
  bool Add(TLMRTreeNodeItem* pNode, const QString& pName);
  // Renames (key text -> new name; an empty name keeps the old one) and
  // deletes bookmarks in the stored text and writes it; every other item
  // stays as stored.
  bool Change(const QHash<QString, QString>& pRenames, const QStringList& pDeletes);

 private:
  std::vector<TBookmarkEntry> ReadStored() const;
  // Writes the entries sorted and makes them the window's bookmarks; the
  // bookmarks follow the entries even when the write failed (logged).
  bool Store(std::vector<TBookmarkEntry>& pEntries);
  void Rebuild(const std::vector<TBookmarkEntry>& pEntries);

  TGetSettingsHookFunc FOnGetSettings;
  TSetSettingsHookFunc FOnSetSettings;
  TFindNodeFunc FFindNode;
  std::vector<std::unique_ptr<TBookmarkItem>> vItems;  // in key order
  QHash<QString, TBookmarkItem*> vIndex;               // upper-cased key text
};
