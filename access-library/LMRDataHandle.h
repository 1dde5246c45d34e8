#pragma once
// One data handle of the library: its own option-key and part-number
// controllers over the connection's composition root, the option-key
// pattern of its value queries, and the last option-key error.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "articles/PartNoControllerLMR.h"
#include "articles/PartNoPMDData.h"
#include "articles/XDSDataController.h"

class TLMRBaseDataController;
class TLMRDataExportController;

// The root as the handle's controllers see it; a configurator has no one to
// ask, so a Z option chosen twice is always accepted.
class TLMRDataHandleBaseData : public TPartNoControllerBaseData {
 public:
  explicit TLMRDataHandleBaseData(TLMRBaseDataController& pRoot) : vRoot(pRoot) {}
  tPartNoPMDDataLoaderLMR* XDSArticleLoader() const override;
  tXDSAnalyzer* XDSAnalyzer() const override;
  QString CurrentDataLanguage() override;
  bool ZOptRepeatedSelectionOK() override { return true; }
  QString XDSCatalogID() override;
  tDBBackend* DBBackend() const override;
  TLMRMetalFactorController* MetalFactorController() const override;
  TLMRPricingController* PricingController() const override;
  TPartNoPricingContext CurrentPricingContext() override;
  QString CurrentPriceTypeStr() const override;
  TLangStringHookFunc LStringHook() override;

 private:
  TLMRBaseDataController& vRoot;
};

class TLMRDataHandle {
 public:
  explicit TLMRDataHandle(TLMRBaseDataController& pBaseDataController);
  ~TLMRDataHandle();
  TLMRDataHandle(const TLMRDataHandle&) = delete;
  TLMRDataHandle& operator=(const TLMRDataHandle&) = delete;

  bool Init();
  // The record of pNumber for a loader kind; none when it does not load.
  tPartNoPMDRawData* LoadPartNoData(const QString& pNumber, tPartNoPMDType pKind);
  // A header value, the region setting, or a value of the article; none
  // when not found.
  std::optional<QString> GetValueAsStrFromNameForQty(const QString& pPartNo, tPartNoPMDType pKind,
                                                     const QString& pFieldName, qint32 pOrderQty);

  bool XDSSetBasePartNo(const QString& pBasePartNo);
  QString XDSGetBasePartNo() const;
  QString XDSGetBasePartNoSchema(const QString& pPartNo) const;
  void XDSSetCurrentPattern(const QString& pPattern) { vXDSCurrentPattern = pPattern; }
  int XDSGetValueCountForPosition(int pPosition);
  // Key, value, option name and description, joined by CR LF; four empty
  // lines' worth of separators when the position or entry does not exist.
  QString XDSGetValueForPosition(int pPosition, int pIndex, const QString& pLangISO);

  // The tree key text of the article's master node; empty without one.
  QString PartNoGetMasterNode(const QString& pPartNo);
  int PartNoGetTreeNodeCount(const QString& pPartNo);
  // The key text of the other product-tree node pIndex that lists the
  // article; none outside the list.
  std::optional<QString> PartNoGetTreeNodeByIndex(const QString& pPartNo, int pIndex);

  bool NodeDataExportSetBaseFolder(const QString& pFolder);
  // False before a base folder was set.
  bool NodeDataExportWriteData(const QString& pTreeKey, bool pWithImage);

  qint32 LastError() const { return vLastError; }

 private:
  // Fills the node cache for pPartNo (kept while the number stays the same).
  void GetTreeNodes(const QString& pPartNo);

  TLMRBaseDataController& vBaseDataController;
  TLMRDataHandleBaseData vBaseData;
  std::unique_ptr<TXDSDataControllerLMR> vXDSController;
  std::unique_ptr<TPartNoControllerLMR> vPartNoController;
  QString vXDSCurrentPattern;
  QString vCurrentPartNo;
  QString vCurrentPartNoMasterNode;
  QStringList vCurrentPartNoNodes;
  std::unique_ptr<TLMRDataExportController> vLMRDataExportController;
  bool vTreeInitialized = false;
  qint32 vLastError = 0;
};
