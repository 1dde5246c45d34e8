/*
 * Presents one stored settings text as the bookmarks of a window. Add and Change read the text
 * afresh, alter the entries and pass them to Store, which sorts them, rebuilds the window's items
 * and writes the text back. Rebuild looks up the loaded node of each entry and skips those without
 * one, so the window may show fewer bookmarks than the text holds. vItems owns the items and
 * vIndex points into them, so both are refilled together.
 */
#include "catalog/bookmarks/BookmarkList.h"

#include <QSet>
#include <algorithm>

#include "catalog/bookmarks/BookmarkItemComparer.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/log/LogInfo.h"

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kSeparator = QLatin1Char('|');

// Encloses the whole item, key text included: K=a|b becomes "K=a|b", and K=5" pipe becomes "K=5""
// pipe".
QString Quoted(const QString& pItem) {
  if (!pItem.contains(kSeparator) && !pItem.contains(kQuote)) return pItem;
  QString lText = pItem;
  lText.replace(kQuote, QStringLiteral("\"\""));
  return kQuote + lText + kQuote;
}

// The same node whatever the spelling of the stored key text.
QString NormalKey(const QString& pKeyText) { return TLMRTreeKey::Create(pKeyText).GetKeyStr().toUpper(); }

}  // namespace

namespace BookmarkStorage {

QString ToText(const std::vector<TBookmarkEntry>& pEntries) {
  QStringList lItems;
  for (const TBookmarkEntry& lEntry : pEntries)
    lItems << Quoted(lEntry.KeyText + QLatin1Char('=') + lEntry.Name);
  return lItems.join(kSeparator);
}

std::vector<TBookmarkEntry> FromText(const QString& pText) {
  // Split at "|" outside quotes; "" inside quotes is one quote.
  QStringList lItems;
  QString lItem;
  bool lInQuotes = false;
  for (qsizetype i = 0; i < pText.size(); ++i) {
    const QChar lChar = pText[i];
    if (lChar == kQuote) {
      // A doubled quote counts as a character only inside quotes; the extra step skips its second
      // half. Other quotes merely switch the state and are not kept.
      if (lInQuotes && i + 1 < pText.size() && pText[i + 1] == kQuote) {
        lItem += kQuote;
        ++i;
      } else {
        lInQuotes = !lInQuotes;
      }
    } else if (lChar == kSeparator && !lInQuotes) {
      lItems << lItem;
      lItem.clear();
    } else {
      lItem += lChar;
    }
  }
  // The last item has no separator behind it. An empty text gives no items, while K=a| gives a
  // second, empty one that is dropped below.
  if (!lItem.isEmpty() || !lItems.isEmpty()) lItems << lItem;

  std::vector<TBookmarkEntry> lEntries;
  for (const QString& lText : lItems) {
    const qsizetype lEqual = lText.indexOf(QLatin1Char('='));
    // Covers a missing "=" (-1) and an empty key text (0). The first "=" divides, so K=a=b has the
    // name a=b.
    if (lEqual <= 0) continue;
    lEntries.push_back({lText.left(lEqual), lText.mid(lEqual + 1)});
  }
  return lEntries;
}

}  // namespace BookmarkStorage

TBookmarkList::TBookmarkList() = default;
TBookmarkList::~TBookmarkList() = default;

TBookmarkItem* TBookmarkList::Items(int pIndex) const {
  return pIndex >= 0 && pIndex < Count() ? vItems[size_t(pIndex)].get() : nullptr;
}

// Only letter case is evened out here, so the key text must otherwise be spelt as the node's
// GetKeyStr gives it.
TBookmarkItem* TBookmarkList::Find(const QString& pKeyText) const {
  return vIndex.value(pKeyText.toUpper(), nullptr);
}

void TBookmarkList::Load() {
  if (FOnGetSettings) Rebuild(ReadStored());
}

std::vector<TBookmarkEntry> TBookmarkList::ReadStored() const {
  if (!FOnGetSettings) return {};
  return BookmarkStorage::FromText(FOnGetSettings(BookmarkStorage::kSettingsKey, QString()));
}

bool TBookmarkList::Add(TLMRTreeNodeItem* pNode, const QString& pName) {
  if (!pNode) return false;
  const QString lKeyText = pNode->Key().GetKeyStr();
  std::vector<TBookmarkEntry> lEntries = ReadStored();
  // Without a store the window's own bookmarks are all there is.
  if (!FOnGetSettings)
    for (const auto& lItem : vItems) lEntries.push_back({lItem->TreeKey(), lItem->BookmarkName()});
  const QString lNormal = lKeyText.toUpper();
  const bool lKnown = std::any_of(lEntries.begin(), lEntries.end(),
                                  [&](const TBookmarkEntry& e) { return NormalKey(e.KeyText) == lNormal; });
  if (lKnown) {
    // The bookmark may have been stored by another window; rebuilding makes it appear here
    // although nothing is added.
    Rebuild(lEntries);
    return false;
  }
  lEntries.push_back({lKeyText, pName});
  Store(lEntries);
  return true;
}

bool TBookmarkList::Change(const QHash<QString, QString>& pRenames, const QStringList& pDeletes) {
  // Both sides are brought to the normal key form, so a differently spelt stored key still meets
  // its rename or delete.
  QHash<QString, QString> lRenames;
  for (auto it = pRenames.cbegin(); it != pRenames.cend(); ++it)
    lRenames.insert(NormalKey(it.key()), it.value());
  QSet<QString> lDeletes;
  for (const QString& lKey : pDeletes) lDeletes.insert(NormalKey(lKey));

  std::vector<TBookmarkEntry> lEntries = ReadStored();
  if (!FOnGetSettings)
    for (const auto& lItem : vItems) lEntries.push_back({lItem->TreeKey(), lItem->BookmarkName()});
  std::vector<TBookmarkEntry> lKept;
  for (TBookmarkEntry& lEntry : lEntries) {
    const QString lNormal = NormalKey(lEntry.KeyText);
    // A delete is tested first and therefore wins over a rename of the same key.
    if (lDeletes.contains(lNormal)) continue;
    const QString lName = lRenames.value(lNormal);
    if (!lName.isEmpty()) lEntry.Name = lName;
    lKept.push_back(lEntry);
  }
  return Store(lKept);
}

bool TBookmarkList::Store(std::vector<TBookmarkEntry>& pEntries) {
  // Stable, so entries with equal keys keep their stored order and Rebuild goes on choosing the
  // same one of them.
  std::stable_sort(pEntries.begin(), pEntries.end(), [](const TBookmarkEntry& a, const TBookmarkEntry& b) {
    return TBookmarkItemComparer::Compare(a.KeyText, b.KeyText) < 0;
  });
  Rebuild(pEntries);
  if (!FOnSetSettings) return false;
  if (FOnSetSettings(BookmarkStorage::kSettingsKey, BookmarkStorage::ToText(pEntries), shcUserdata))
    return true;
  TLogInfo::AddLog(QStringLiteral("Bookmarks ERROR: the bookmarks could not be saved"));
  return false;
}

void TBookmarkList::Rebuild(const std::vector<TBookmarkEntry>& pEntries) {
  // Destroys the items, so pointers obtained earlier from Items or Find end here.
  vItems.clear();
  vIndex.clear();
  for (const TBookmarkEntry& lEntry : pEntries) {
    TLMRTreeNodeItem* lNode = FFindNode ? FFindNode(TLMRTreeKey::Create(lEntry.KeyText)) : nullptr;
    if (!lNode) continue;
    // Indexed by the node's own key, so two stored spellings that lead to one node count as one.
    const QString lKey = lNode->Key().GetKeyStr().toUpper();
    // A second item of the same node is not a second bookmark.
    if (vIndex.contains(lKey)) continue;
    vItems.push_back(std::make_unique<TBookmarkItem>(lNode, lEntry.Name));
    vIndex.insert(lKey, vItems.back().get());
  }
  // The entries may come unsorted from Load. Sorting moves only the owning pointers, so the
  // addresses in vIndex stay valid.
  std::stable_sort(vItems.begin(), vItems.end(),
                   [](const auto& a, const auto& b) { return TBookmarkItemComparer::Compare(*a, *b) < 0; });
}
