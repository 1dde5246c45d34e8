#pragma once
// The desktop and the dialogs behind the cart window's commands: the
// clipboard as plain UTF-8 text, URLs and files through the desktop's
// default programs, help, and the position, group and input dialogs.
#include "carts/SCViewerServices.h"

class TSCViewerDesktopUI : public ISCViewerDesktop {
 public:
  QString ClipboardText() override;
  bool SetClipboardText(const QString& pText) override;
  bool OpenURL(const QString& pURL) override;
  bool OpenFile(const QString& pFilename) override;
  void ShowHelp(int pHelpTopic) override;
};

class TSCViewerDialogsUI : public ISCViewerDialogs {
 public:
  bool EditPosition(QObject* pParent, TSCPositionArticle* pPosition,
                    TLMRBaseDataController* pBasedataController, TSCReconfigureRequest pOnReconfigure,
                    bool& pPosChanged) override;
  bool EditGroup(QObject* pParent, TSCPositionGroup* pGroup, TLMRBaseDataController* pBasedataController,
                 qint32 pDefPosNumberMin, qint32 pDefPosNumberStep) override;
  QString Input(QObject* pParent, const QString& pTitle, const QString& pInfo, const QString& pOK,
                const QString& pCancel, const QString& pPreset, QPoint pPosition,
                TSCInputCheck pOnCheckInput) override;
};

// Registers both (process-wide, for the program's lifetime).
void RegisterSCViewerServices();
