#pragma once
// An open cart as the cart controller lists it: the cart with its document,
// the hooks through which the cart and its window ask the controller, and
// the window itself behind a small interface (the window is built in
// carts/ui and registered; without one the viewer runs headless).
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "carts/SCTypes.h"
#include "carts/ShoppingCart.h"
#include "foundation/text/SWVarsController.h"

class QObject;
class TLMRBaseDataController;
class TShoppingCartViewer;

// The cart window.
class ISCViewerWindow {
 public:
  virtual ~ISCViewerWindow() = default;
  // The parent of the dialogs asked for this cart.
  virtual QObject* Form() = 0;
  // Opens the window, restores it from minimised and focuses it.
  virtual void ShowForm() = 0;
  virtual void CloseForm() = 0;
  virtual void RefreshPositions() = 0;
  virtual void RefreshAll() = 0;
  // The window's progress display for recalculations and long loads.
  virtual TProgressInfoHookProcedure ProgressHook() = 0;
  // A window that is not enabled runs no command.
  virtual void SetEnabled(bool pValue) = 0;
  virtual void SetShownCurrency(const QString& pCurrencyISO) = 0;
  // The progress display of one long operation, pMax steps.
  virtual void ShowProgress(const QString& /*pText1*/, const QString& /*pText2*/, int /*pMax*/) {}
  virtual void CloseProgress() {}

  // What the commands ask of the position tree list and the window; a
  // window without them answers as one without rows.
  // The selected positions in selection order, and the focused one.
  virtual std::vector<TSCPosition*> SelectedPositions() { return {}; }
  virtual TSCPosition* FocusedPosition() { return nullptr; }
  virtual void FocusPosition(TSCPosition* pPosition) {}
  // A pending in-place edit ends before a command runs.
  virtual void EndEdit() {}
  virtual QRect Geometry() { return QRect(); }
  // The caption after a rename.
  virtual void RefreshTitle() {}
  virtual int HelpTopic() { return 0; }
};

using TSCViewerWindowFactory = std::function<std::unique_ptr<ISCViewerWindow>(TShoppingCartViewer* pViewer)>;
// The program's cart window (process-wide); none: viewers without window.
void SetSCViewerWindowFactory(TSCViewerWindowFactory pFactory);

enum TSCWorkflowAction { scaNone, scaOrderSend };

using TSCViewerNotify = std::function<void(TShoppingCartViewer* Sender)>;
using TSCViewerRecalcHook =
    std::function<bool(TShoppingCartViewer* Sender, TSCPositionArticle* pPosition, TSCRecalcFlags pFlags)>;
using TSCViewerMenuActionHook =
    std::function<bool(TShoppingCartViewer* Sender, int pAction, const QStringList& pParams)>;
using TSCViewerWorkflowHook = std::function<bool(TShoppingCartViewer* Sender, TSCWorkflowAction pAction)>;
using TSCViewerTemplateHook =
    std::function<std::unique_ptr<TSCTemplate>(TShoppingCartViewer* Sender, const QString& pFilepath)>;
using TSCViewerReconfigureHook =
    std::function<bool(TShoppingCartViewer* Sender, TSCPositionArticle* pPosition, QObject* pParentForm)>;
// pClose: the cart was moved away and the viewer closes.
using TSCViewerArchiveHook = std::function<void(TShoppingCartViewer* Sender, bool& pClose)>;
// pKeepOpen: the cart could not be closed (its save failed).
using TSCViewerCloseHook = std::function<void(TShoppingCartViewer* Sender, bool& pKeepOpen)>;

class TShoppingCartViewer;

// One long operation of a viewer: the window takes no input and shows its
// progress until the scope ends, on every way out.
class TSCViewerBusy {
 public:
  TSCViewerBusy(TShoppingCartViewer* pViewer, const QString& pText1, const QString& pText2, int pMax);
  ~TSCViewerBusy();
  TSCViewerBusy(const TSCViewerBusy&) = delete;
  TSCViewerBusy& operator=(const TSCViewerBusy&) = delete;

 private:
  TShoppingCartViewer* vViewer;
  bool vWasEnabled;
};

class TShoppingCartViewer {
 public:
  TShoppingCartViewer(TSCCartServices pServices, bool pArchivePathActive);
  virtual ~TShoppingCartViewer();
  TShoppingCartViewer(const TShoppingCartViewer&) = delete;
  TShoppingCartViewer& operator=(const TShoppingCartViewer&) = delete;

  TShoppingCart* Cart() const { return vCart.get(); }
  TSCTemplate* SCData() const { return vCart->SCData(); }
  // The cart's file; empty without a document.
  QString Filepath() const;
  QString Name() const;
  bool IsReadonly() const;
  bool ArchivePathActive() const { return vArchivePathActive; }

  // The window, made on first use when the program registered one.
  ISCViewerWindow* Window();
  void SetWindow(std::unique_ptr<ISCViewerWindow> pWindow) { vWindow = std::move(pWindow); }
  QObject* Form();
  void ShowForm();
  void CloseForm();
  void RefreshPositions();
  void RefreshAll();
  TProgressInfoHookProcedure ProgressHook();
  void ShowProgress(const QString& pText1, const QString& pText2, int pMax);
  void CloseProgress();

  bool Enabled() const { return vEnabled; }
  void SetEnabled(bool pValue);
  const QString& ShownCurrency() const { return vShownCurrency; }
  void SetShownCurrency(const QString& pCurrencyISO);

  // The window asks to close: the controller saves, archives and frees the
  // viewer; false when the cart stays open.
  bool Close();
  // The window's archive command; true when the cart was moved away and
  // the viewer closed.
  bool Archivate();
  // The controller's commands; an unset hook does nothing and gives false.
  bool MenuAction(int pAction, const QStringList& pParams);
  bool WorkflowAction(TSCWorkflowAction pAction);

  // The window's commands by their action text (a menu action name or
  // "URL:" and a URL key); false for a command that failed or is unknown.
  bool DoMenuAction(const QString& pActionText);
  // Through the input dialog; true when the cart was renamed.
  bool RenameCart();
  bool RenameCart(const QString& pNewPath, const QString& pNewName);
  // The error text of a new name, empty when it is accepted.
  QString CheckNewCartName(const QString& pName) const;
  bool CreateGroupAtCurrentPosition();
  bool DeleteSelectedPositions();
  bool EditCurrentPosition();
  bool CopyNumbersToClipBoard();
  bool CopyPositionsToClipBoard();
  bool PastePositionsFromClipBoard();
  bool PastePositionsFromText(const QString& pText);
  // Moves pGroup's positions into the cart with new numbers and
  // recalculates them.
  bool PastePositionsFromGroup(TSCPositionGroup* pGroup);
  // Empty: the user chooses the template.
  bool PastePositionsFromTemplate(const QString& pFilename = QString());
  bool PastePositionsFromTemplate(TSCTemplate* pTemplate);
  bool PrintCart();
  bool ExportCart(int pAction);
  bool RenumberPositions();
  bool RecalcPositions(TSCRecalcFlags pFlags);
  // The value of a bracketed variable of texts and URLs.
  QString GetVarValue(TSWVarName pVarName, const QString& pParam);
  QString ParseText(const QString& pText, TSWVarEncodeType pEncode);

  TLMRBaseDataController* BasedataController() const { return vBasedataController; }
  void SetBasedataController(TLMRBaseDataController* pValue) { vBasedataController = pValue; }

  TSCViewerCloseHook OnSCClose;
  TSCViewerRecalcHook OnRecalcData;
  TSCViewerMenuActionHook OnMenuActionEX;
  TSCViewerWorkflowHook OnShoppingCartAction;
  TSCViewerTemplateHook OnGetTemplate;
  TSCViewerReconfigureHook OnReconfigureArticle;
  TSCViewerArchiveHook OnShoppingCartArchivate;

 private:
  QString LString(const char* pKey, const char* pDefault) const;
  int Ask(const QString& pText, const QString& pTitle, const QStringList& pButtons);
  void NotAvailable(const QString& pWhat);
  void ShowSaveFailed(const QString& pFilename);
  void SaveAfterEdit();
  bool EditArticle(TSCPositionArticle* pPosition);
  bool EditGroup(TSCPositionGroup* pGroup);
  bool OpenURLKey(const QString& pKey);
  bool RunWithProgress(int pMaximum, const std::function<bool()>& pWork);

  TLMRBaseDataController* vBasedataController = nullptr;
  std::unique_ptr<TSWVarController> vVarParser;
  std::unique_ptr<TShoppingCart> vCart;
  std::unique_ptr<ISCViewerWindow> vWindow;
  bool vWindowAsked = false;
  bool vArchivePathActive;
  bool vEnabled = true;
  QString vShownCurrency;
};
