/*
 * Writes the page of a tree node, with its style sheets and pictures, into a folder of its own
 * below the export folder. Init must come first, as it sets that folder and the data sources. Each
 * export then loads the node's data, prepares the folder, copies the picture in and writes the
 * HTML page, or copies the tree's default document when the node has no pages. The shared link
 * between these steps is the cache path of vDataController: PrepareNodeFolder points it at the
 * current node's folder, and the later copying and linking rely on it, so exports on one
 * controller must run one after another.
 */
#include "catalog/pages/LMRDataExportController.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "articles/TreeKey.h"
#include "catalog/pages/LMRDataHTMLCreatorRelative.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/ToolFunctions.h"

namespace {

constexpr qint64 kNodeFolderCacheSize = 1000000000;
const QString kNoNodeImagesPicture = QStringLiteral("Default.jpg");

void LogError(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Node data export ERROR: ") + pText); }

// Whether the path lies inside the folder (given with a trailing "/").
bool LiesIn(const QString& pPath, const QString& pFolder) {
  // For the folder /x/a/ the file /x/b/f.png gives "../b/f.png" and lies outside. On Windows a
  // file on another drive has no relative path and comes back absolute, which the last test
  // catches.
  const QString lRelative = QDir(pFolder).relativeFilePath(NormalizePathSeparators(pPath));
  return !lRelative.startsWith(QLatin1String("../")) && lRelative != QLatin1String("..") &&
         QDir::isRelativePath(lRelative);
}

// The relative page of an export: a file from outside the node folder is
// copied in first, so that the page links nothing outside it.
class TExportHTMLCreator : public TLMRDataHTMLCreatorRelative {
 public:
  explicit TExportHTMLCreator(std::function<QString(const QString&)> pCopyIn) : vCopyIn(std::move(pCopyIn)) {}

  QString GetFileLink(const QString& pPath) override {
    const QString lCache = vLMRDataController ? vLMRDataController->CachePath() : QString();
    // Only an existing file outside the cache is copied; without a data controller or cache path,
    // the link is built from the path as given.
    if (!lCache.isEmpty() && QFileInfo(NormalizePathSeparators(pPath)).isFile() && !LiesIn(pPath, lCache)) {
      const QString lCopy = vCopyIn(pPath);
      if (!lCopy.isEmpty()) return TLMRDataHTMLCreatorRelative::GetFileLink(lCopy);
    }
    return TLMRDataHTMLCreatorRelative::GetFileLink(pPath);
  }

 private:
  std::function<QString(const QString&)> vCopyIn;
};

}  // namespace

// The node data controller takes its backend from vSources because pSources has already been moved
// from. The callback holds this, so the HTML creator must not be used after the controller is
// gone.
TLMRDataExportController::TLMRDataExportController(TLMRDataExportSources pSources)
    : vSources(std::move(pSources)),
      vNodeDataController(std::make_unique<tLMRNodeDataController>(vSources.DBBackend)),
      vDataController(std::make_unique<tLMRDataController>()),
      vHTMLCreator(std::make_unique<TExportHTMLCreator>(
          [this](const QString& pFile) { return CopyIntoNodeFolder(pFile); })) {
  vNodeDataController->Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                            std::make_unique<TLMRNodeDataDefinitionLoaderCAT>());
}

TLMRDataExportController::~TLMRDataExportController() = default;

bool TLMRDataExportController::Init(const QString& strExportBaseFolder) {
  if (strExportBaseFolder.isEmpty()) return false;
  const QString lFolder = WithTrailingSlash(NormalizePathSeparators(strExportBaseFolder));
  if (!QDir().mkpath(lFolder)) {
    LogError(QStringLiteral("cannot create ") + lFolder);
    return false;
  }
  // The folder is kept even if a data source turns out to be missing below, so false doesn't mean
  // that nothing was set.
  vExportFolder = lFolder;
  if (!vSources.PathController) return false;
  // Drops the paths of an earlier Init, so that calling it again doesn't add them twice.
  vDataController->Clear();
  const QString lArchives = vSources.PathController->FindFullPath(ptData, QStringLiteral("LMData/"));
  const QString lDefaults = vSources.PathController->FindFullPath(ptData, QStringLiteral("Settings/Default/"));
  const bool lArchivesOK = !lArchives.isEmpty() && vDataController->AddZIPDataPath(lArchives, 1);
  const bool lDefaultsOK = !lDefaults.isEmpty() && vDataController->AddFileDataPath(lDefaults, 3);
  return lArchivesOK && lDefaultsOK;
}

// The key text is split into tree type, version and node id. A missing tree store or an unknown
// tree gives null, which the callers turn into an empty result.
const TLMRTreeNodeItem* TLMRDataExportController::FindNode(const QString& pKeyText) const {
  if (!vSources.TreeData) return nullptr;
  const TLMRTreeKey lKey = TLMRTreeKey::Create(pKeyText);
  const TLMRTreeType* lTree = vSources.TreeData->GetTreeType(lKey.TreeType, lKey.TreeVersion);
  return lTree ? lTree->GetTreeNode(lKey.NodeID) : nullptr;
}

QString TLMRDataExportController::ExportNodeDataEx(const QString& strTreeKey, bool bWithImage) {
  return ExportNodeDataEx(FindNode(strTreeKey), bWithImage);
}

// An empty string stands for every kind of failure: no node, no data, no file written. Standard
// exceptions are logged with the node's key and end here, so a caller working through many nodes
// can go on with the next.
QString TLMRDataExportController::ExportNodeDataEx(const TLMRTreeNodeItem* oTreeNode, bool bWithImage) {
  if (!oTreeNode) return QString();
  try {
    const tLMRNodeDataItemPtr lNodeData = vNodeDataController->GetNodeData(oTreeNode->Key());
    return lNodeData ? CreateNodeDataFile(*oTreeNode, *lNodeData, bWithImage) : QString();
  } catch (const std::exception& e) {
    LogError(oTreeNode->Key().GetKeyStr() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    return QString();
  }
}

bool TLMRDataExportController::ExportNodeData(const QString& strTreeKey, bool bWithImage) {
  return !ExportNodeDataEx(strTreeKey, bWithImage).isEmpty();
}

bool TLMRDataExportController::ExportNodeData(const TLMRTreeNodeItem* oTreeNode, bool bWithImage) {
  return !ExportNodeDataEx(oTreeNode, bWithImage).isEmpty();
}

QString TLMRDataExportController::GetNodeDataFilenameInCache(const QString& strTreeKey) {
  return GetNodeDataFilenameInCache(FindNode(strTreeKey));
}

// Looks for the file of an earlier export and creates nothing; it needs the export folder from
// Init but no node data.
QString TLMRDataExportController::GetNodeDataFilenameInCache(const TLMRTreeNodeItem* oTreeNode) {
  return oTreeNode ? FindNodeHTMLFile(*oTreeNode) : QString();
}

QString TLMRDataExportController::NodeFolder(const TLMRTreeNodeItem& pNode) const {
  // Without an export folder the result would be a path relative to the working directory.
  if (vExportFolder.isEmpty()) return QString();
  // Node ids come from the data: the folder name must stay one plain name.
  const QString lName = pNode.Key().GetKeyStr();
  // The names "." and ".." are refused separately because they would lead to the export folder
  // itself or to its parent.
  if (!IsValidFilename(lName) || lName == QLatin1String(".") || lName == QLatin1String("..")) {
    LogError(QStringLiteral("node folder name refused: ") + lName);
    return QString();
  }
  return vExportFolder + lName + QLatin1Char('/');
}

QString TLMRDataExportController::CreateNodeDataFile(const TLMRTreeNodeItem& pNode,
                                                     const tLMRNodeDataItem& pNodeData, bool bWithImage) {
  const QString lFolder = NodeFolder(pNode);
  // This must precede the picture and the page, since both are put into the cache folder it sets.
  if (!PrepareNodeFolder(lFolder)) return QString();
  // An empty path means that no picture was asked for or none was found; the page is then made
  // without one.
  const QString lImage = bWithImage ? NodeImagePath(pNode, pNodeData) : QString();
  const QString lLanguage = vSources.CurrentDataLanguage ? vSources.CurrentDataLanguage() : QString();

  QString lFile;
  if (pNodeData.PageCount() == 0) {
    lFile = DefaultDocumentPath(pNode, lLanguage);
  } else {
    // The file name below is asked for with the picture flag only if a picture was really found,
    // not merely requested. An empty page text writes no file.
    const QString lPage = vHTMLCreator->CreateLMRDataHTMLString(lLanguage, pNodeData, &pNode, lImage);
    if (!lPage.isEmpty())
      lFile = vDataController->CreateTextfileToCache(
          vHTMLCreator->GetTemporaryNodeFilename(lLanguage, pNodeData, bWithImage && !lImage.isEmpty()), lPage,
          Codepage::TTextEncoding::UTF8);
  }
  // The path is handed out only if the file really exists on disk.
  return !lFile.isEmpty() && QFileInfo(lFile).isFile() ? lFile : QString();
}

bool TLMRDataExportController::PrepareNodeFolder(const QString& pNodeFolder) {
  if (pNodeFolder.isEmpty() || !QDir().mkpath(pNodeFolder) || !vSources.PathController) return false;
  const QString lSettings = vSources.PathController->FindFullPath(ptData, QStringLiteral("Settings/"));
  const QString lCSS = vSources.PathController->FindFullPath(ptData, QStringLiteral("Settings/Stylesheets/CSS/"));
  if (lSettings.isEmpty() || lCSS.isEmpty()) {
    LogError(QStringLiteral("no style sheets below the data folder's Settings/"));
    return false;
  }
  // The folder above CSS/, as the release spells it ("Stylesheets/").
  const QFileInfo lCSSFolder(lCSS.chopped(1));
  // The trailing slash was cut off above so that path() gives the parent and fileName() the last
  // folder. With Settings at /d/Settings/ and the style sheets at /d/Settings/Stylesheets/CSS/,
  // lStyles becomes "Stylesheets/".
  const QString lStyles = WithTrailingSlash(QDir(lSettings).relativeFilePath(lCSSFolder.path()));
  if (lStyles.isEmpty() || lStyles == QLatin1String("/")) return false;

  // From here on CachePath() is this node's folder, which the HTML creator and CopyIntoNodeFolder
  // depend on.
  vDataController->Init(pNodeFolder, kNodeFolderCacheSize, false);
  // The whole parent folder is copied, not just CSS/, and keeps its name, so relative references
  // between its subfolders still fit.
  if (!CopyDirectory(lSettings + lStyles, pNodeFolder + lStyles)) {
    LogError(QStringLiteral("style sheets not copied to ") + pNodeFolder);
    return false;
  }
  return vHTMLCreator->Init(pNodeFolder + lStyles + lCSSFolder.fileName() + QLatin1Char('/'), vDataController.get());
}

bool TLMRDataExportController::CopyDirectory(const QString& pSource, const QString& pTarget) {
  const QDir lSource(pSource);
  const QFileInfoList lEntries =
      lSource.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  // A folder without entries counts as copied, and no empty target folder is made for it.
  if (lEntries.isEmpty()) return true;
  if (!QDir().mkpath(pTarget)) return false;
  const QString lTarget = WithTrailingSlash(pTarget);
  bool lResult = true;
  for (const QFileInfo& lEntry : lEntries) {
    // The first failure ends the copying and is passed up through the recursion; files copied so
    // far stay.
    if (!lResult) break;
    // Links are left out; one pointing to a folder above would make the recursion run in circles.
    if (lEntry.isSymLink()) continue;
    if (lEntry.isDir())
      lResult = CopyDirectory(lEntry.absoluteFilePath(), lTarget + lEntry.fileName());
    else
      lResult = vFileCopy.CopyFile(lEntry.absoluteFilePath(), lTarget + lEntry.fileName(), true);
  }
  return lResult;
}

QString TLMRDataExportController::NodeImagePath(const TLMRTreeNodeItem& pNode, const tLMRNodeDataItem& pNodeData) {
  QString lName;
  const TLMRTreeType* lTree = pNode.TreeType();
  if (lTree && lTree->Flags().Contains(tfHasNodeImages)) {
    // The node's own picture, else that of the nearest ancestor with one.
    for (const TLMRTreeNodeItem* lNode = &pNode; lNode && lName.isEmpty(); lNode = lNode->Parent()) {
      // Holds an ancestor's data for the length of the round, because lNodeData points into it.
      // The node's own data is already loaded and is used directly.
      tLMRNodeDataItemPtr lData;
      const tLMRNodeDataItem* lNodeData = &pNodeData;
      if (lNode != &pNode) {
        lData = vNodeDataController->GetNodeData(lNode->Key());
        lNodeData = lData.get();
      }
      if (lNodeData && lNodeData->NodeImage()) lName = lNodeData->NodeImage()->DataLink();
    }
  } else {
    lName = kNoNodeImagesPicture;
  }
  // In a tree with node images, finding none up to the root means no picture; the default picture
  // is only for trees without the flag.
  if (lName.isEmpty()) return QString();
  // The name is looked up in the data paths set by Init, and the file found is copied beside the
  // page.
  const QString lPath = vDataController->GetFilepath(lName);
  return lPath.isEmpty() ? QString() : CopyIntoNodeFolder(lPath);
}

QString TLMRDataExportController::DefaultDocumentPath(const TLMRTreeNodeItem& pNode, const QString& pLanguage) {
  const TLMRTreeType* lTree = pNode.TreeType();
  const TLangText* lDoc = lTree ? lTree->DefaultDoc().GetAsLangText(pLanguage) : nullptr;
  if (!lDoc || lDoc->Text().vValue.isEmpty()) return QString();
  // The document's text is a path below Settings/. PathController needs no check here because
  // PrepareNodeFolder has already failed without one.
  const QString lSource =
      vSources.PathController->FindFullPath(ptData, QStringLiteral("Settings/") + lDoc->Text().vValue);
  return lSource.isEmpty() ? QString() : CopyIntoNodeFolder(lSource);
}

QString TLMRDataExportController::CopyIntoNodeFolder(const QString& pFile) {
  const QString lCache = vDataController->CachePath();
  if (lCache.isEmpty() || !QFileInfo(pFile).isFile()) return QString();
  // A file already inside is used where it is, which also avoids copying it onto itself.
  if (LiesIn(pFile, lCache)) return pFile;
  // A copy of an earlier export is replaced: the source may have changed.
  const QString lTarget = lCache + QFileInfo(pFile).fileName();
  if (!vFileCopy.CopyFile(pFile, lTarget, true)) {
    LogError(QStringLiteral("cannot copy ") + pFile + QStringLiteral(" to ") + lTarget);
    return QString();
  }
  return lTarget;
}

QString TLMRDataExportController::FindNodeHTMLFile(const TLMRTreeNodeItem& pNode) {
  const QString lFolder = NodeFolder(pNode);
  if (lFolder.isEmpty()) return QString();
  // A node that was never exported has no folder; the list is then empty, and so is the result.
  const QFileInfoList lFiles = QDir(lFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  // The page bears the node's key text; a default document does not.
  const QString lKeyText = pNode.Key().GetKeyStr();
  // Remembers the first .htm file in name order in case none starts with the key text. With key K1
  // and the files a.htm and K1_en.htm, a.htm is remembered but K1_en.htm is returned. Names ending
  // in ".html" don't match.
  QString lFirst;
  for (const QFileInfo& lFile : lFiles) {
    if (!lFile.fileName().endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) continue;
    if (lFile.fileName().startsWith(lKeyText, Qt::CaseInsensitive)) return lFolder + lFile.fileName();
    if (lFirst.isEmpty()) lFirst = lFolder + lFile.fileName();
  }
  return lFirst;
}
