#pragma once
// The catalogue's data area over its frame: the tabs of the frame's page
// control, the product page in the browser with its page selector, the node
// picture, the world button and the configurator choice. The grids are
// loaded through OnLoadGrid, the product page file made through
// OnCreateProductInformationFile.
#include <QObject>
#include <functional>
#include <memory>

#include "catalog/DataAreaController.h"
#include "foundation/nodedata/LMRNodeDataController.h"

class TFraLMRDataArea;
class TIPCConfigurators;
class TURLData;
class TWebBrowserWrapper;

class TDataAreaControllerLMR : public QObject, public TDataAreaController {
  Q_OBJECT

 public:
  // What the window knows of the node to show.
  struct TNode {
    QString Key;    // key text of the node
    QString Title;  // text in the data language, or the key text
    int TreeType = -1;
    tLMRNodeDataItemPtr Data;                          // none: no node data
    const TIPCConfigurators* Configurators = nullptr;  // not owned
  };
  using TLoadGrid = std::function<void(int pTab, const TNode& pNode)>;
  using TCreatePageFile = std::function<QString(const TNode& pNode, bool pWithNodeImage)>;
  using TNodeImageFile = std::function<QString(const TNode& pNode)>;
  using TOnlineOffline = std::function<void(bool& pOnline, bool& pOffline)>;

  TDataAreaControllerLMR(TFraLMRDataArea* pFrame, const TURLData* pURLData, QString pDataLanguage);
  ~TDataAreaControllerLMR() override;

  bool Init() override;
  bool ShowNodeItem(const TNode& pNode);
  const TNode& CurrentNode() const { return vNode; }
  TFraLMRDataArea* DataArea() const { return vFrame; }
  TWebBrowserWrapper* BrowserWrapper() const { return vBrowserWrapper.get(); }
  const QString& CurrentNodeImagePath() const { return vCurrentNodeImagePath; }
  bool CurrentImageBig() const { return vCurrentImageBig; }

  TLoadGrid OnLoadGrid;
  TCreatePageFile OnCreateProductInformationFile;
  TNodeImageFile OnNodeImageFile;
  TOnlineOffline OnOnlineOffline;
  // The grid of the tab that is about to be left saves its settings.
  std::function<void(int pTab)> OnSaveGridSettings;

  // The world button: the tree type's URL, opened in the default browser.
  bool WorldButtonClick();
  void NodeImageClick();
  void PageSelected(int pIndex);

 protected:
  bool ShowNode() override;
  int FrameActiveTab() const override;
  void FrameSetActiveTab(int pTab) override;
  void FrameSetTabVisible(int pTab, bool pVisible) override;
  void FrameSetTabsEnabled(bool pEnabled) override;
  void SaveGridSettings() override;
  void LoadOrderData() override;
  void LoadAccessoryData() override;
  void LoadProductInformation() override;
  void LoadConfigurators() override;

 private:
  TFraLMRDataArea* vFrame;
  const TURLData* vURLData;
  QString vDataLanguage;
  std::unique_ptr<TWebBrowserWrapper> vBrowserWrapper;
  TNode vNode;
  bool vCurrentImageBig = false;
  QString vCurrentNodeImagePath;
};
