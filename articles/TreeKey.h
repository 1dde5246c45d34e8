#pragma once
// The key of one node of a product tree: tree type, tree version and node
// id. Its text form "KEY_tt_vvvvvv_node" is the cache key of the node data
// and the stored reference to a node.
#include <QString>

struct TLMRTreeKey {
  qint32 TreeType = -1;   // -1: not set
  float TreeVersion = 0;  // 0: not set
  QString NodeID;

  static TLMRTreeKey Create(qint32 pTreeType, float pTreeVersion, const QString& pNodeID);
  // Parses a key text; a text without the "KEY_" prefix is a bare node id,
  // and "KEY__node" a key without type and version, so every key text
  // reads back as the key it was written from. Non-numeric type or version
  // parts count as 0; after them the whole rest is the node id.
  static TLMRTreeKey Create(const QString& pTreeID);
  static TLMRTreeKey Create(const TLMRTreeKey& pKey) { return pKey; }

  // "KEY_", then type ("%.2d") and version in thousandths ("%.6d") when both
  // are set, then "_" and the node id without "-" when there is one:
  // type 7, version 1.0, node A-12 gives KEY_07_001000_A12.
  QString GetKeyStr() const;
  QString TreeTypeAsString() const;
  // The version rounded to thousandths, in the user's number format.
  QString TreeVersionAsString() const;
  // The same with pDecimalSign as decimal separator.
  QString TreeVersionAsString(const QString& pDecimalSign) const;
};
