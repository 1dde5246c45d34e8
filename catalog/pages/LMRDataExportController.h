#pragma once
// Writes the product information of a tree node into a folder of its own
// below a chosen base folder, named by the node's key text: the page with
// relative links, the style sheets, the data files the page references and
// the node picture, so that the folder can be moved as a whole. A node
// without data pages gets its tree's default document instead.
//
// Every file the page links lies inside the node folder: files from outside
// (default documents, pictures and documents of the "Settings/Default/"
// folder) are copied in, replacing copies of an earlier export.
#include <QString>
#include <functional>
#include <memory>

#include "foundation/files/SyncFileOperation.h"

class TLMRDataHTMLCreatorRelative;
class TLMRPathController;
class TLMRTreeData;
class TLMRTreeNodeItem;
class tDBBackend;
class tLMRDataController;
class tLMRNodeDataController;
class tLMRNodeDataItem;

// What the export takes from the composition root; nothing is owned.
struct TLMRDataExportSources {
  tDBBackend* DBBackend = nullptr;
  const TLMRPathController* PathController = nullptr;
  const TLMRTreeData* TreeData = nullptr;
  std::function<QString()> CurrentDataLanguage;
};

class TLMRDataExportController {
 public:
  // An own node data controller over the backend and an own data controller.
  explicit TLMRDataExportController(TLMRDataExportSources pSources);
  virtual ~TLMRDataExportController();
  TLMRDataExportController(const TLMRDataExportController&) = delete;
  TLMRDataExportController& operator=(const TLMRDataExportController&) = delete;

  // Creates the base folder (with its parents) and takes the release's data
  // archives ("LMData/") and default files ("Settings/Default/") as data
  // sources. An empty folder gives false and leaves ExportFolder as it was.
  virtual bool Init(const QString& strExportBaseFolder);
  // The path of the written page (or default document); empty on failure.
  // A key text names the node ("KEY_tt_vvvvvv_node").
  virtual QString ExportNodeDataEx(const QString& strTreeKey, bool bWithImage);
  virtual QString ExportNodeDataEx(const TLMRTreeNodeItem* oTreeNode, bool bWithImage);
  virtual bool ExportNodeData(const QString& strTreeKey, bool bWithImage);
  virtual bool ExportNodeData(const TLMRTreeNodeItem* oTreeNode, bool bWithImage);
  // The page already in the node's folder; empty when there is none.
  virtual QString GetNodeDataFilenameInCache(const QString& strTreeKey);
  virtual QString GetNodeDataFilenameInCache(const TLMRTreeNodeItem* oTreeNode);

  // The base folder with a trailing "/"; empty until Init succeeds.
  const QString& ExportFolder() const { return vExportFolder; }

 protected:
  // Copies the folder's files and sub-folders, replacing files; true when
  // there is nothing to copy.
  virtual bool CopyDirectory(const QString& pSource, const QString& pTarget);
  virtual QString CreateNodeDataFile(const TLMRTreeNodeItem& pNode, const tLMRNodeDataItem& pNodeData,
                                     bool bWithImage);
  virtual QString FindNodeHTMLFile(const TLMRTreeNodeItem& pNode);

 private:
  const TLMRTreeNodeItem* FindNode(const QString& pKeyText) const;
  // The base folder and the node's key text; empty without base folder or
  // for a key text that is no plain file name.
  QString NodeFolder(const TLMRTreeNodeItem& pNode) const;
  bool PrepareNodeFolder(const QString& pNodeFolder);
  QString NodeImagePath(const TLMRTreeNodeItem& pNode, const tLMRNodeDataItem& pNodeData);
  QString DefaultDocumentPath(const TLMRTreeNodeItem& pNode, const QString& pLanguage);
  // The file itself when it lies in the node folder, else its copy there;
  // empty when it is missing or cannot be copied.
  QString CopyIntoNodeFolder(const QString& pFile);

  TLMRDataExportSources vSources;
  std::unique_ptr<tLMRNodeDataController> vNodeDataController;
  std::unique_ptr<tLMRDataController> vDataController;
  std::unique_ptr<TLMRDataHTMLCreatorRelative> vHTMLCreator;
  TSyncFileOperation vFileCopy;
  QString vExportFolder;
};
