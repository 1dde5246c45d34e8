#pragma once
// A menu item that carries the key text of a product-tree node.
#include "foundation/ui/MenueLoader.h"

class TTreeNodeItemMenuItem : public TLMRMenuItem {
  Q_OBJECT

 public:
  using TLMRMenuItem::TLMRMenuItem;

  const QString& NodeKey() const { return vNodeKey; }
  void SetNodeKey(const QString& pNodeKey) { vNodeKey = pNodeKey; }

 private:
  QString vNodeKey;
};
