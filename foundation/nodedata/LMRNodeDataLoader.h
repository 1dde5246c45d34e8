#pragma once
// Loaders of the node data pages: the page kinds once, a node's data items
// on request. The catalogue loaders read the logical tables
// Tree_NodeDataPageDefinition, Tree_NodeData and TreeFilter_Header of the
// database backend, each from its first physical table.
#include <QString>
#include <memory>

#include "foundation/nodedata/LMRNodeData.h"

class tDBBackend;

class TLMRNodeDataDefinitionLoader {
 public:
  virtual ~TLMRNodeDataDefinitionLoader();

  // The list to fill; not owned.
  tLMRNodeDataPageDefinitionList* LMRNodeDataPageDefinitionList() const {
    return vLMRNodeDataPageDefinitionList;
  }
  void SetLMRNodeDataPageDefinitionList(tLMRNodeDataPageDefinitionList* pList) {
    vLMRNodeDataPageDefinitionList = pList;
  }

  virtual bool LoadNodeDataDefinition(tDBBackend* pSource) = 0;

 protected:
  tLMRNodeDataPageDefinitionList* vLMRNodeDataPageDefinitionList = nullptr;
};

class TLMRNodeDataDefinitionLoaderCAT : public TLMRNodeDataDefinitionLoader {
 public:
  static inline const QString kTableName = QStringLiteral("Tree_NodeDataPageDefinition");

  // Adds the node-image definition "*", then one title per row (columns ID,
  // LangISO, Text, Order, ContentType). False without a list, a backend or
  // the table, or when the table cannot be read.
  bool LoadNodeDataDefinition(tDBBackend* pSource) override;
};

class TLMRNodeDataLoader {
 public:
  virtual ~TLMRNodeDataLoader();

  const tLMRNodeDataPageDefinitionList* LMRNodeDataPageDefinitionList() const {
    return vLMRNodeDataPageDefinitionList;
  }
  void SetLMRNodeDataPageDefinitionList(const tLMRNodeDataPageDefinitionList* pList) {
    vLMRNodeDataPageDefinitionList = pList;
  }
  // The node data to fill; not owned.
  tLMRNodeDataItem* LMRNodeData() const { return vLMRNodeDataItem; }
  void SetLMRNodeData(tLMRNodeDataItem* pData) { vLMRNodeDataItem = pData; }

  virtual bool LoadNodeData(tDBBackend* pSource) = 0;

 protected:
  const tLMRNodeDataPageDefinitionList* vLMRNodeDataPageDefinitionList = nullptr;
  tLMRNodeDataItem* vLMRNodeDataItem = nullptr;
};

class TLMRNodeDataLoaderCAT : public TLMRNodeDataLoader {
 public:
  static inline const QString kNodeDataTableName = QStringLiteral("Tree_NodeData");
  static inline const QString kFilterHeaderTableName = QStringLiteral("TreeFilter_Header");
  static constexpr int kFilterCaptionCount = 32;

  // Adds the rows of the node's key (columns TreeType, Version, NodeID),
  // ordered by DataOrder, as data items (columns DataPage, LangISO,
  // DataType, DataLink, DataLinkDescription, DataOrder); rows of a page
  // kind without definition are skipped, order data get their filter
  // headers. True also for a node without rows; false without node data,
  // definitions, a backend or the table, or when the rows cannot be read.
  bool LoadNodeData(tDBBackend* pSource) override;

 private:
  // The captions Caption01 … Caption32 of the node's filter rows, each row
  // up to its first empty caption; none when there are none.
  std::unique_ptr<TPartNoTecDataFilterHeaders> LoadFilterHeaders(tDBBackend* pSource);
};
