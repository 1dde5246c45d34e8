/*
 * Holds the data attached to a tree node in memory, grouped into pages. A definition list hands
 * out shared page definitions by ID, and the definition an item carries decides where the node's
 * AddData puts it: in the single image slot, or on the page with that definition's ID, which is
 * created on first use. The page then takes ownership, files the item in key order and sets itself
 * as its parent. Lookups run from node to page to item, and an unknown ID or an index out of range
 * gives a null pointer.
 */
#include "foundation/nodedata/LMRNodeData.h"

#include <algorithm>

namespace {

// Strict less-than without regard to case, so "HTM05" and "htm05" rank as equal keys.
bool KeyLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

}  // namespace

// ---- tLMRNodeDataPageDefinitionItem -----------------------------------------

tLMRNodeDataPageDefinitionItem::tLMRNodeDataPageDefinitionItem(const QString& pID, qint32 pSortOrder,
                                                               qint32 pContentType, const QString& pLangISO,
                                                               const QString& pName)
    : vID(pID), vSortOrder(pSortOrder), vContentType(pContentType) {
  // Without a language there is nothing to file the name under, so pName is dropped.
  if (!pLangISO.isEmpty()) SetName(pLangISO, pName);
}

// Strips every "&" from a copy, so "Da&ta" reads as "Data" while the stored text keeps its mark. A
// language without a text gives an empty string.
QString tLMRNodeDataPageDefinitionItem::GetName(const QString& pLangISO) const {
  const TLangText* lText = vName.GetAsLangText(pLangISO);
  return lText ? QString(lText->Text().vValue).remove(QLatin1Char('&')) : QString();
}

void tLMRNodeDataPageDefinitionItem::SetName(const QString& pLangISO, const QString& pName) {
  vName.SetLangText(pLangISO, pName);
}

// ---- tLMRNodeDataPageDefinitionList -----------------------------------------

tLMRNodeDataPageDefinitionPtr tLMRNodeDataPageDefinitionList::Add(const QString& pID, const QString& pLangISO,
                                                                  const QString& pName, qint32 pSortOrder,
                                                                  qint32 pContentType) {
  const QString lKey = pID.toCaseFolded();
  // For an ID already present, in whatever letter case, only the name in the given language is
  // set. The sort order and content type of the first call stay, and pSortOrder and pContentType
  // are ignored.
  if (const auto lFound = vIndex.value(lKey)) {
    if (!pLangISO.isEmpty()) lFound->SetName(pLangISO, pName);
    return lFound;
  }
  vData.push_back(
      std::make_shared<tLMRNodeDataPageDefinitionItem>(pID, pSortOrder, pContentType, pLangISO, pName));
  // List and index share the same object; an entry missing here would not be found by ID and could
  // be added twice.
  vIndex.insert(lKey, vData.back());
  return vData.back();
}

tLMRNodeDataPageDefinitionPtr tLMRNodeDataPageDefinitionList::GetDefinition(const QString& pID) const {
  return vIndex.value(pID.toCaseFolded());
}

tLMRNodeDataPageDefinitionPtr tLMRNodeDataPageDefinitionList::Items(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  return vData[size_t(pIndex)];
}

// ---- tLMRNodeDataPageDataItem -----------------------------------------------

tLMRNodeDataPageDataItem::tLMRNodeDataPageDataItem(tLMRNodeDataPageDefinitionPtr pDataPageDef,
                                                   const QString& pLangISO, const QString& pDataType,
                                                   const QString& pDataLink,
                                                   const QString& pDataLinkDescription, qint32 pSortOrder)
    : vLangISO(pLangISO.toUpper()),
      vDataPageDef(std::move(pDataPageDef)),
      vDataType(pDataType),
      vSortOrder(pSortOrder),
      vDataLink(pDataLink),
      vDataLinkDescription(pDataLinkDescription) {}

// The comparison is case-sensitive, so "jpg" comes out as unspecified. "*" says nothing by itself:
// the content type of the page definition settles it, and without a definition it stays
// unspecified.
tLMRNodeDataType tLMRNodeDataPageDataItem::DataTypeT() const {
  if (vDataType == QLatin1String("JPG")) return ndtImage;
  if (vDataType == QLatin1String("HTM")) return ndtHTM;
  if (vDataType == QLatin1String("*") && vDataPageDef) {
    switch (vDataPageDef->ContentType()) {
      case tLMRNodeDataPageDefinitionItem::kContentTypeOrderData:
        return ndtOrderData;
      case tLMRNodeDataPageDefinitionItem::kContentTypeAccessoires:
        return ndtOrderDataAccessoires;
      default:
        break;
    }
  }
  return ndtDataUnspecified;
}

// Type followed by the order padded to two digits: "HTM" with order 5 gives "HTM05". The padding
// makes text order match numeric order within a type for orders 0 to 99.
QString tLMRNodeDataPageDataItem::GetKey() const {
  return vDataType + QString::asprintf("%.2d", int(vSortOrder));
}

// ---- tLMRNodeDataPageItem ---------------------------------------------------

tLMRNodeDataPageItem::tLMRNodeDataPageItem(tLMRNodeDataPageDefinitionPtr pDefinition,
                                           tLMRNodeDataItem* pParent)
    : vDefinition(std::move(pDefinition)), vParent(pParent) {}

// Sort order 12 gives "K000012"; a page without a definition counts as 0.
QString tLMRNodeDataPageItem::GetKey() const {
  return QStringLiteral("K") + QString::asprintf("%.6d", vDefinition ? int(vDefinition->SortOrder()) : 0);
}

tLMRNodeDataPageDataItem* tLMRNodeDataPageItem::AddData(const QString& pLangISO, const QString& pDataType,
                                                        const QString& pDataLink,
                                                        const QString& pDataLinkDescription,
                                                        qint32 pSortOrder) {
  return AddData(std::make_unique<tLMRNodeDataPageDataItem>(vDefinition, pLangISO, pDataType, pDataLink,
                                                            pDataLinkDescription, pSortOrder));
}

// vData owns the items in order of arrival, while vSortIndex holds plain pointers to them in key
// order. Both must change together. The binary search relies on the keys of filed items still
// being in order.
tLMRNodeDataPageDataItem* tLMRNodeDataPageItem::AddData(std::unique_ptr<tLMRNodeDataPageDataItem> pData) {
  if (!pData) return nullptr;
  tLMRNodeDataPageDataItem* lItem = pData.get();
  const QString lKey = lItem->GetKey();
  // In front of equal keys, so the one added later comes first.
  const auto lPos = std::lower_bound(vSortIndex.begin(), vSortIndex.end(), lKey,
                                     [](const tLMRNodeDataPageDataItem* pEntry, const QString& pKey) {
                                       return KeyLess(pEntry->GetKey(), pKey);
                                     });
  // With HTM01, HTM02 and JPG01 filed, a second HTM02 goes in at position 1, ahead of the older
  // one.
  vSortIndex.insert(lPos, lItem);
  vData.push_back(std::move(pData));
  lItem->vParent = this;
  return lItem;
}

tLMRNodeDataPageDataItem* tLMRNodeDataPageItem::GetData(int pIndex) const {
  if (pIndex < 0 || pIndex >= DataCount()) return nullptr;
  return vSortIndex[size_t(pIndex)];
}

// Items store their language in upper case, so the argument is raised to match. An empty language
// counts only items that have none.
int tLMRNodeDataPageItem::GetDataCountForLanguage(const QString& pLangISO) const {
  const QString lLang = pLangISO.toUpper();
  return int(std::count_if(vSortIndex.begin(), vSortIndex.end(),
                           [&](const tLMRNodeDataPageDataItem* pItem) { return pItem->LangISO() == lLang; }));
}

// pIndex counts only the items of that language, in key order: with DE, EN, DE filed, index 1 for
// "de" gives the third item.
tLMRNodeDataPageDataItem* tLMRNodeDataPageItem::GetDataForLanguage(const QString& pLangISO,
                                                                   int pIndex) const {
  if (pIndex < 0) return nullptr;
  const QString lLang = pLangISO.toUpper();
  int lSeen = 0;
  for (tLMRNodeDataPageDataItem* lItem : vSortIndex) {
    if (lItem->LangISO() != lLang) continue;
    if (lSeen++ == pIndex) return lItem;
  }
  return nullptr;
}

// Unlike the two lookups by language above, an empty language here matches items of every
// language.
bool tLMRNodeDataPageItem::PageHasData(const QString& pLanguage, tLMRNodeDataType pDataType) const {
  const QString lLang = pLanguage.toUpper();
  return std::any_of(vSortIndex.begin(), vSortIndex.end(), [&](const tLMRNodeDataPageDataItem* pItem) {
    return (lLang.isEmpty() || pItem->LangISO() == lLang) && pItem->DataTypeT() == pDataType;
  });
}

// ---- tLMRNodeDataItem -------------------------------------------------------

tLMRNodeDataItem::tLMRNodeDataItem(const TLMRTreeKey& pTreeKey) : vTreeKey(pTreeKey) {}

tLMRNodeDataPageDataItem* tLMRNodeDataItem::AddData(tLMRNodeDataPageDefinitionPtr pDefinition,
                                                    const QString& pLangISO, const QString& pDataType,
                                                    const QString& pDataLink,
                                                    const QString& pDataLinkDescription, qint32 pDataOrder) {
  if (!pDefinition) return nullptr;
  return AddData(std::make_unique<tLMRNodeDataPageDataItem>(std::move(pDefinition), pLangISO, pDataType,
                                                            pDataLink, pDataLinkDescription, pDataOrder));
}

tLMRNodeDataPageDataItem* tLMRNodeDataItem::AddData(std::unique_ptr<tLMRNodeDataPageDataItem> pItem) {
  if (!pItem || !pItem->DataPageDef()) return nullptr;
  const tLMRNodeDataPageDefinitionItem* lDefinition = pItem->DataPageDef();
  // A node keeps one image outside its pages. A later image replaces it, so a pointer to the
  // earlier one must not be kept across this call.
  if (lDefinition->IsNodeImage()) {
    vNodeImage = std::move(pItem);
    return vNodeImage.get();
  }
  // Pages are matched by ID, not by definition object, so items with separate definitions of the
  // same ID share a page. That page keeps the definition of the item that created it.
  tLMRNodeDataPageItem* lPage = GetPageByID(lDefinition->ID());
  if (!lPage) {
    vPages.push_back(std::make_unique<tLMRNodeDataPageItem>(pItem->vDataPageDef, this));
    lPage = vPages.back().get();
  }
  return lPage->AddData(std::move(pItem));
}

tLMRNodeDataPageItem* tLMRNodeDataItem::GetPageByID(const QString& pPageType) const {
  for (const auto& lPage : vPages)
    if (lPage->Definition() && lPage->Definition()->ID().compare(pPageType, Qt::CaseInsensitive) == 0)
      return lPage.get();
  return nullptr;
}

tLMRNodeDataPageItem* tLMRNodeDataItem::GetPageByIndex(int pIndex) const {
  if (pIndex < 0 || pIndex >= PageCount()) return nullptr;
  return vPages[size_t(pIndex)].get();
}

// Looks at the pages only; an image held in the node's own slot does not count as ndtImage here.
bool tLMRNodeDataItem::NodeHasData(const QString& pLanguage, tLMRNodeDataType pDataType) const {
  return std::any_of(vPages.begin(), vPages.end(), [&](const std::unique_ptr<tLMRNodeDataPageItem>& pPage) {
    return pPage->PageHasData(pLanguage, pDataType);
  });
}
