/*
 * Finds the HTML page of a catalogue node, taking the cached file if it exists and otherwise
 * having the exporter write one into a temporary folder that this object owns. Init has to succeed
 * first, because PageOf returns nothing without that folder.
 */
#include "exchange/word/SCProductPages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "catalog/pages/LMRDataExportController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"

TSCProductPages::TSCProductPages(std::unique_ptr<TLMRDataExportController> pExporter)
    : vExporter(std::move(pExporter)) {}

// Defined here because the header only declares the types both members point to.
TSCProductPages::~TSCProductPages() = default;

std::unique_ptr<TSCProductPages> TSCProductPages::Create(TLMRBaseDataController& pRoot) {
  // The callback keeps this pointer, so the root must outlive the returned object. The language is
  // asked for at each call, not fixed here.
  TLMRBaseDataController* lRoot = &pRoot;
  return std::make_unique<TSCProductPages>(std::make_unique<TLMRDataExportController>(
      TLMRDataExportSources{pRoot.DBBackend(), pRoot.PathController(), pRoot.LMRTreeData(),
                            [lRoot] { return lRoot->CurrentDataLanguage(); }}));
}

bool TSCProductPages::Init() {
  // QTemporaryDir makes the folder with 0700 and removes it with its content.
  vFolder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("TQ55Temp-XXXXXX")));
  if (!vFolder->isValid()) {
    TLogInfo::AddLog(QStringLiteral("Word export: no private folder for the product pages: ") +
                     vFolder->errorString());
    // Without the folder object, Folder and PageOf answer with an empty string.
    vFolder.reset();
    return false;
  }
  return vExporter && vExporter->Init(vFolder->path());
}

QString TSCProductPages::Folder() const { return vFolder ? vFolder->path() : QString(); }

QString TSCProductPages::PageOf(const QString& pMasterNode) {
  if (!vExporter || !vFolder || pMasterNode.isEmpty()) return {};
  const QString lCached = vExporter->GetNodeDataFilenameInCache(pMasterNode);
  // A name from the cache is not enough; the file must exist, or the page is written anew.
  if (!lCached.isEmpty() && QFileInfo(lCached).isFile()) return lCached;
  const QString lWritten = vExporter->ExportNodeDataEx(pMasterNode, true);
  return !lWritten.isEmpty() && QFileInfo(lWritten).isFile() ? lWritten : QString();
}
