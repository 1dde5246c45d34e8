#pragma once
// The data pages of a product-tree node: tabs of pictures, HTML fragments,
// order data and accessories shown beside the node. A page belongs to a page
// kind (its definition) and holds data items per language.
//
// Definitions are shared: the pages and items that point to one keep it
// alive, so node data handed out by the cache stays whole on its own.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "articles/CommonDataClasses.h"
#include "articles/PartNoTecDataFilter.h"
#include "articles/TreeKey.h"

enum tLMRNodeDataType { ndtImage, ndtHTM, ndtOrderData, ndtOrderDataAccessoires, ndtDataUnspecified };

// One kind of page.
class tLMRNodeDataPageDefinitionItem {
 public:
  static constexpr qint32 kContentTypeOrderData = 1;
  static constexpr qint32 kContentTypeAccessoires = 2;
  static inline const QString kNodeImageID = QStringLiteral("*");

  // The name is set only for a language that is not empty.
  tLMRNodeDataPageDefinitionItem(const QString& pID, qint32 pSortOrder, qint32 pContentType,
                                 const QString& pLangISO, const QString& pName);

  const QString& ID() const { return vID; }
  bool IsNodeImage() const { return vID == kNodeImageID; }
  qint32 SortOrder() const { return vSortOrder; }
  // 1 order data, 2 accessories, other values plain content.
  qint32 ContentType() const { return vContentType; }
  // The title in that language without "&"; empty when the language is missing.
  QString GetName(const QString& pLangISO) const;
  void SetName(const QString& pLangISO, const QString& pName);

 private:
  QString vID;
  qint32 vSortOrder;
  TMultiLangText vName;
  qint32 vContentType;
};

using tLMRNodeDataPageDefinitionPtr = std::shared_ptr<const tLMRNodeDataPageDefinitionItem>;

class tLMRNodeDataPageDefinitionList {
 public:
  // Adds the title in another language to the definition of that identifier
  // (its sort order and content type stay as first read), or creates one.
  tLMRNodeDataPageDefinitionPtr Add(const QString& pID, const QString& pLangISO, const QString& pName,
                                    qint32 pSortOrder, qint32 pContentType);
  // The definition whose identifier equals pID without regard to case; none when missing.
  tLMRNodeDataPageDefinitionPtr GetDefinition(const QString& pID) const;
  int Count() const { return int(vData.size()); }
  // In the order of creating.
  tLMRNodeDataPageDefinitionPtr Items(int pIndex) const;

 private:
  std::vector<std::shared_ptr<tLMRNodeDataPageDefinitionItem>> vData;
  QHash<QString, std::shared_ptr<tLMRNodeDataPageDefinitionItem>> vIndex;  // case-folded identifier
};

class tLMRNodeDataPageItem;
class tLMRNodeDataItem;

// One data item of a page: a picture, an HTML file, an order data link.
class tLMRNodeDataPageDataItem {
 public:
  // The language is kept upper-cased.
  tLMRNodeDataPageDataItem(tLMRNodeDataPageDefinitionPtr pDataPageDef, const QString& pLangISO,
                           const QString& pDataType, const QString& pDataLink,
                           const QString& pDataLinkDescription, qint32 pSortOrder);

  const QString& LangISO() const { return vLangISO; }
  const tLMRNodeDataPageDefinitionItem* DataPageDef() const { return vDataPageDef.get(); }
  // The data type as stored ("JPG", "HTM", "*" ...).
  const QString& DataTypeS() const { return vDataType; }
  // "JPG" image, "HTM" HTML, "*" by the definition's content type; case counts.
  tLMRNodeDataType DataTypeT() const;
  qint32 SortOrder() const { return vSortOrder; }
  // A data file name or link.
  const QString& DataLink() const { return vDataLink; }
  const QString& DataLinkDescription() const { return vDataLinkDescription; }
  bool IsDefaultData() const { return vIsDefaultData; }
  void SetIsDefaultData(bool pValue) { vIsDefaultData = pValue; }
  // The filter headers of order data; owned.
  TPartNoTecDataFilterHeaders* Data() const { return vData.get(); }
  void SetData(std::unique_ptr<TPartNoTecDataFilterHeaders> pData) { vData = std::move(pData); }
  bool DataLoaded() const { return vData != nullptr; }
  // The page that holds the item; none for the node image.
  tLMRNodeDataPageItem* Parent() const { return vParent; }
  // Data type followed by the sort order in at least two digits ("JPG05").
  QString GetKey() const;

 private:
  friend class tLMRNodeDataPageItem;
  friend class tLMRNodeDataItem;

  QString vLangISO;
  tLMRNodeDataPageDefinitionPtr vDataPageDef;
  QString vDataType;
  qint32 vSortOrder;
  QString vDataLink;
  QString vDataLinkDescription;
  bool vIsDefaultData = false;
  std::unique_ptr<TPartNoTecDataFilterHeaders> vData;
  tLMRNodeDataPageItem* vParent = nullptr;
};

// One page of a node with its data items.
class tLMRNodeDataPageItem {
 public:
  tLMRNodeDataPageItem(tLMRNodeDataPageDefinitionPtr pDefinition, tLMRNodeDataItem* pParent);

  const tLMRNodeDataPageDefinitionItem* Definition() const { return vDefinition.get(); }
  tLMRNodeDataItem* Parent() const { return vParent; }
  // "K" followed by the definition's sort order in at least six digits.
  QString GetKey() const;

  // A new item of the page's definition; it is returned, owned by the page.
  tLMRNodeDataPageDataItem* AddData(const QString& pLangISO, const QString& pDataType,
                                    const QString& pDataLink, const QString& pDataLinkDescription,
                                    qint32 pSortOrder);
  tLMRNodeDataPageDataItem* AddData(std::unique_ptr<tLMRNodeDataPageDataItem> pData);

  // In key order (keys compare as text without regard to case; of equal
  // keys the one added later comes first). None for an index out of range.
  tLMRNodeDataPageDataItem* GetData(int pIndex) const;
  int DataCount() const { return int(vSortIndex.size()); }
  int GetDataCountForLanguage(const QString& pLangISO) const;
  // The pIndex-th item of that language in key order; none when there are fewer.
  tLMRNodeDataPageDataItem* GetDataForLanguage(const QString& pLangISO, int pIndex) const;
  // Whether an item of that language (any language when empty) has that type.
  bool PageHasData(const QString& pLanguage, tLMRNodeDataType pDataType) const;

 private:
  tLMRNodeDataPageDefinitionPtr vDefinition;
  std::vector<std::unique_ptr<tLMRNodeDataPageDataItem>> vData;
  std::vector<tLMRNodeDataPageDataItem*> vSortIndex;
  tLMRNodeDataItem* vParent;
};

// The data of one tree node: its pages in the order in which they were
// created and its node image.
class tLMRNodeDataItem {
 public:
  explicit tLMRNodeDataItem(const TLMRTreeKey& pTreeKey);
  tLMRNodeDataItem(const tLMRNodeDataItem&) = delete;
  tLMRNodeDataItem& operator=(const tLMRNodeDataItem&) = delete;

  // The key of the tree node the data belong to.
  const TLMRTreeKey& TreeKey() const { return vTreeKey; }

  // An item of the node-image definition replaces the node image; any other
  // goes to the page of its definition, which is created when missing.
  // The item is returned; none without a definition.
  tLMRNodeDataPageDataItem* AddData(tLMRNodeDataPageDefinitionPtr pDefinition, const QString& pLangISO,
                                    const QString& pDataType, const QString& pDataLink,
                                    const QString& pDataLinkDescription, qint32 pDataOrder);
  tLMRNodeDataPageDataItem* AddData(std::unique_ptr<tLMRNodeDataPageDataItem> pItem);

  // The page whose definition identifier equals pPageType without regard to case.
  tLMRNodeDataPageItem* GetPageByID(const QString& pPageType) const;
  // The page at that position; none when out of range.
  tLMRNodeDataPageItem* GetPageByIndex(int pIndex) const;
  bool NodeHasData(const QString& pLanguage, tLMRNodeDataType pDataType) const;
  int PageCount() const { return int(vPages.size()); }
  tLMRNodeDataPageDataItem* NodeImage() const { return vNodeImage.get(); }

 private:
  TLMRTreeKey vTreeKey;
  std::vector<std::unique_ptr<tLMRNodeDataPageItem>> vPages;  // in the order of creating
  std::unique_ptr<tLMRNodeDataPageDataItem> vNodeImage;
};
