#pragma once
// The product information page with files linked relative to the data
// controller's cache folder, so that a page written there can move with its
// folder (the node data export). A file outside the cache folder keeps its
// full path.
#include "catalog/pages/LMRDataHTMLCreator.h"

class TLMRDataHTMLCreatorRelative : public TLMRDataHTMLCreator {
 public:
  QString GetFileLink(const QString& pPath) override;
};
