#pragma once
// The product pages of the Word export: a position's catalogue master node
// gives the node's page, the cached one or one the node data export writes
// with its pictures. Written pages go into a folder of their own below the
// temporary folder that only the user can read (0700); it goes with this
// object, so no page outlives the export and no other user can plant one.
#include <QString>
#include <memory>

class QTemporaryDir;
class TLMRBaseDataController;
class TLMRDataExportController;

class TSCProductPages {
 public:
  explicit TSCProductPages(std::unique_ptr<TLMRDataExportController> pExporter);
  ~TSCProductPages();
  TSCProductPages(const TSCProductPages&) = delete;
  TSCProductPages& operator=(const TSCProductPages&) = delete;

  // The pages of the root's product tree.
  static std::unique_ptr<TSCProductPages> Create(TLMRBaseDataController& pRoot);

  // Makes the private folder and starts the exporter there.
  bool Init();
  // The private folder; empty before Init.
  QString Folder() const;
  // The page file of pMasterNode; empty when the node has none.
  QString PageOf(const QString& pMasterNode);

 private:
  std::unique_ptr<TLMRDataExportController> vExporter;
  std::unique_ptr<QTemporaryDir> vFolder;
};
