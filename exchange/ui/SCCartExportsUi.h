#pragma once
// The cart window's exports: the list file, position list and VSR sheet,
// the complete cart, the custom export and the Word export, each run with a
// window's export dialogs.
#include <memory>

#include "carts/SCViewerServices.h"

class TLMRBaseDataController;

class TSCCartExportUi : public ISCCartExport {
 public:
  TSCCartExportUi(TSCExportKind pKind, TLMRBaseDataController* pBasedataController);
  bool Go(QObject* pOwner, TSCTemplate* pCart, const QString& pDataLanguageISO,
          QString& pTargetFilename) override;

 private:
  TSCExportKind vKind;
  TLMRBaseDataController* vBasedataController;
};

std::unique_ptr<ISCCartExport> CreateSCCartExport(TSCExportKind pKind,
                                                  TLMRBaseDataController* pBasedataController);
// Registers CreateSCCartExport as the carts' export factory.
void RegisterSCCartExports();
