#pragma once
// The product trees of the installed catalogue release, held in memory: the
// tree types (one tree each, identified by tree type number and version),
// their nodes with texts in several languages, and the product centres
// (picture and title of a node). The tree loader fills the store once at
// start; DataLoaded links the nodes into trees, and from then on every
// window only reads it. Node pointers stay valid as long as the store.
//
// Every index is keyed by the key text of TLMRTreeKey ("KEY_tt_vvvvvv_node")
// and looks keys up without regard to letter case.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "articles/CommonDataClasses.h"
#include "articles/TreeKey.h"

enum TLMRTreeFlag { tfNone, tfHasNodeImages, tfCanOrderArticles, tfCustomerArticles };

// A set of TLMRTreeFlag.
class TLMRTreeFlags {
 public:
  TLMRTreeFlags() = default;
  TLMRTreeFlags(std::initializer_list<TLMRTreeFlag> pFlags) {
    for (TLMRTreeFlag lFlag : pFlags) Include(lFlag);
  }
  void Include(TLMRTreeFlag pFlag) { vBits |= 1u << pFlag; }
  bool Contains(TLMRTreeFlag pFlag) const { return (vBits & (1u << pFlag)) != 0; }
  bool operator==(const TLMRTreeFlags&) const = default;

 private:
  unsigned vBits = 0;
};

class TLMRTreeType;

// One node of a product tree. It owns its texts, not its children.
class TLMRTreeNodeItem {
 public:
  explicit TLMRTreeNodeItem(const TLMRTreeKey& pKey);
  TLMRTreeNodeItem(const TLMRTreeNodeItem&) = delete;
  TLMRTreeNodeItem& operator=(const TLMRTreeNodeItem&) = delete;

  const TLMRTreeKey& Key() const { return vKey; }
  // The tree that holds the node; none until it is added to one.
  TLMRTreeType* TreeType() const { return vTreeType; }
  const TMultiLangText& Text() const { return vText; }
  TMultiLangText& Text() { return vText; }
  // The caption in that language; empty when the node has none in it.
  QString GetText(const QString& pLangISO) const;
  qint32 Sort() const { return vSort; }
  void SetSort(qint32 pSort) { vSort = pSort; }
  // Sort as eight digits with leading zeros.
  QString SortStr() const;
  // The node this node stands for; an empty node id links nowhere.
  const TLMRTreeKey& LinkKey() const { return vLinkKey; }
  void SetLinkKey(const TLMRTreeKey& pKey) { vLinkKey = pKey; }
  // The resolved link inside the same tree; none otherwise.
  TLMRTreeNodeItem* Link() const { return vLink; }
  const TLMRTreeKey& ParentKey() const { return vParentKey; }
  void SetParentKey(const TLMRTreeKey& pKey) { vParentKey = pKey; }
  // None for the root and for nodes that are not attached.
  TLMRTreeNodeItem* Parent() const { return vParent; }
  // -1 when the node has no technical-data set.
  qint32 TecID() const { return vTecID; }
  void SetTecID(qint32 pTecID) { vTecID = pTecID; }

  // Enters the child in sort order (Sort, then node id) and makes this
  // node its parent.
  bool AddItem(TLMRTreeNodeItem* pItem);
  int ItemCount() const { return int(vItems.size()); }
  // None for an index out of range.
  TLMRTreeNodeItem* GetItem(int pIndex) const;

 private:
  friend class TLMRTreeType;

  TLMRTreeKey vKey;
  TLMRTreeType* vTreeType = nullptr;
  TMultiLangText vText;
  qint32 vSort = 0;
  TLMRTreeKey vLinkKey = TLMRTreeKey::Create(0, 0, QString());
  TLMRTreeNodeItem* vLink = nullptr;
  TLMRTreeKey vParentKey = TLMRTreeKey::Create(0, 0, QString());
  TLMRTreeNodeItem* vParent = nullptr;
  std::vector<TLMRTreeNodeItem*> vItems;
  qint32 vTecID = -1;
};

// The picture and title shown for a node key. The picture is kept as the
// bytes of its file; the windows decode it.
class TLMRProductCenter {
 public:
  explicit TLMRProductCenter(const TLMRTreeKey& pKey) : vKey(pKey) {}

  const TLMRTreeKey& Key() const { return vKey; }
  const QByteArray& Image() const { return vImage; }
  const TMultiLangText& Title() const { return vTitle; }
  TMultiLangText& Title() { return vTitle; }

  // Reads the picture from an existing file given by its absolute path. A
  // bare name from the data is not looked up in the working folder.
  bool LoadImage(const QString& pPath);
  bool LoadImage(const QByteArray& pImage);

 private:
  TLMRTreeKey vKey;
  QByteArray vImage;
  TMultiLangText vTitle;
};

// One tree: its nodes, their indexes and its product centres.
class TLMRTreeType {
 public:
  TLMRTreeType(const TLMRTreeKey& pKey, qint32 pSortOrder, TLMRTreeFlags pFlags);
  ~TLMRTreeType();
  TLMRTreeType(const TLMRTreeType&) = delete;
  TLMRTreeType& operator=(const TLMRTreeType&) = delete;

  // Tree type number and version; the node id is empty.
  const TLMRTreeKey& Key() const { return vKey; }
  qint32 SortOrder() const { return vSortOrder; }
  void SetSortOrder(qint32 pValue) { vSortOrder = pValue; }
  TMultiLangText& Name() { return vName; }
  const TMultiLangText& Name() const { return vName; }
  TLMRTreeFlags Flags() const { return vFlags; }
  void SetFlags(TLMRTreeFlags pFlags) { vFlags = pFlags; }
  // Per language the file (below the data folder's Settings/) shown for a
  // node without data pages.
  TMultiLangText& DefaultDoc() { return vDefaultDoc; }
  const TMultiLangText& DefaultDoc() const { return vDefaultDoc; }
  // Per language a key of the URL table.
  TMultiLangText& LinkURLKey() { return vLinkURLKey; }
  const TMultiLangText& LinkURLKey() const { return vLinkURLKey; }
  // Prefix of the tree's logical article tables ("Data_" ...).
  const QString& DataTablePrefix() const { return vDataTablePrefix; }
  void SetDataTablePrefix(const QString& pValue) { vDataTablePrefix = pValue; }
  // The logical table linking nodes to articles, and the condition texts
  // over it (placeholders filled by the article grid).
  const QString& ReferenceTable() const { return vReferenceTable; }
  const QString& ReferenceKeyToTree() const { return vReferenceKeyToTree; }
  const QString& ReferenceKeyToArticle() const { return vReferenceKeyToArticle; }
  const QString& ReferenceJoinToFilter() const { return vReferenceJoinToFilter; }
  void SetReferences(const QString& pTable, const QString& pKeyToTree, const QString& pKeyToArticle,
                     const QString& pJoinToFilter);
  // The nodes' and product centres' rows have been read.
  bool DataLoaded() const { return vDataLoaded; }
  void SetDataLoaded(bool pValue) { vDataLoaded = pValue; }

  // Takes the node over and enters it in the key and parent indexes. A
  // second node of the same key text stays in the tree's node list but is
  // not found by key (logged).
  bool AddNode(std::unique_ptr<TLMRTreeNodeItem> pNode);
  int NodeCount() const { return int(vNodes.size()); }
  TLMRTreeNodeItem* GetNodeFromIndex(int pIndex) const;
  // Takes the product centre over unless one of the same key is there
  // (then false; the refused one is freed).
  bool AddProductCenter(std::unique_ptr<TLMRProductCenter> pProdCenter);
  int ProductCenterCount() const { return int(vProductCenters.size()); }

  // Links the nodes into the tree below the root (the node without parent
  // id). False when there is no root. Siblings follow by Sort, then node
  // id; a link is resolved when its target lies in this tree.
  bool BuildTree();
  // None before BuildTree succeeded.
  TLMRTreeNodeItem* RootNode() const { return vRootNode; }
  // Every node below the root in pre-order (the root itself not).
  bool BuildNodesLinearList();
  const std::vector<TLMRTreeNodeItem*>& NodesLinearList();

  TLMRTreeNodeItem* FindNode(const TLMRTreeKey& pKey) const;
  TLMRTreeNodeItem* GetTreeNode(const QString& pNodeID) const;
  TLMRProductCenter* GetProductCenter(const QString& pNodeID) const;
  // The next node after pStartNodeExclude in pre-order whose text in the
  // language begins with pKey; when there is none, the first node before it
  // whose text contains pKey. Wildcards of pKey keep their meaning.
  TLMRTreeNodeItem* FindNode(const QString& pLangISO, const TLMRTreeNodeItem* pStartNodeExclude,
                             const QString& pKey);

 private:
  TLMRTreeKey KeyOf(const QString& pNodeID) const;
  void AttachSubtree(TLMRTreeNodeItem* pNode);

  TLMRTreeKey vKey;
  qint32 vSortOrder;
  TMultiLangText vName;
  TLMRTreeFlags vFlags;
  TMultiLangText vDefaultDoc;
  TMultiLangText vLinkURLKey;
  QString vDataTablePrefix;
  QString vReferenceTable;
  QString vReferenceKeyToTree;
  QString vReferenceKeyToArticle;
  QString vReferenceJoinToFilter;
  TLMRTreeNodeItem* vRootNode = nullptr;
  std::vector<std::unique_ptr<TLMRTreeNodeItem>> vNodes;
  QHash<QString, TLMRTreeNodeItem*> vKeyIndex;                // upper-cased key text
  QHash<QString, std::vector<TLMRTreeNodeItem*>> vParentIndex;  // parent key text, in adding order
  std::vector<TLMRTreeNodeItem*> vLinearList;
  std::vector<std::unique_ptr<TLMRProductCenter>> vProductCenters;
  QHash<QString, TLMRProductCenter*> vProductCenterIndex;  // upper-cased key text
  bool vDataLoaded = false;
};

class TLMRTreeData {
 public:
  TLMRTreeData();
  ~TLMRTreeData();
  TLMRTreeData(const TLMRTreeData&) = delete;
  TLMRTreeData& operator=(const TLMRTreeData&) = delete;

  // Frees every tree type (before a load).
  void StartLoadData();

  // The tree type of that number and version, made and appended when
  // missing. An existing one takes the sort order and the reference texts
  // of the arguments and keeps its prefix and flags.
  TLMRTreeType* AddTreeType(qint32 pTreeType, float pTreeVersion, qint32 pSortOrder, TLMRTreeFlags pFlags,
                            const QString& pDataTablePrefix, const QString& pReferenceTable,
                            const QString& pReferenceKeyToTree, const QString& pReferenceKeyToArticle,
                            const QString& pReferenceJoinToFilter);
  static std::unique_ptr<TLMRTreeNodeItem> CreateTreeNode(qint32 pTreeType, float pTreeVersion,
                                                          const QString& pNodeID, qint32 pSortOrder,
                                                          const QString& pParentID, qint32 pLinkTreeType,
                                                          float pLinkVersion, const QString& pLinkNodeID,
                                                          qint32 pTecID);
  static std::unique_ptr<TLMRProductCenter> CreateProductCenter(qint32 pTreeType, float pTreeVersion,
                                                                const QString& pNodeID,
                                                                const QString& pImgPath);

  // Language codes are kept upper-cased, each once.
  bool AddTreeLanguage(const QString& pLangISO);
  bool TreeLanguageExists(const QString& pLangISO) const;
  // Empty for an index out of range.
  QString GetTreeLanguage(int pIndex) const;
  int TreeLanguageCount() const { return int(vLanguages.size()); }

  // The first tree type of that number whose version equals pVersion in
  // every bit.
  TLMRTreeType* GetTreeType(qint32 pTreeType, float pVersion) const;
  TLMRTreeType* GetTreeTypeFromIndex(int pIndex) const;
  int TreeTypeCount() const { return int(vTreeTypes.size()); }

  // Builds every tree in list order until one has no root; false then.
  bool DataLoaded();

 private:
  std::vector<std::unique_ptr<TLMRTreeType>> vTreeTypes;
  QStringList vLanguages;
};
