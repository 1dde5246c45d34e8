#pragma once
// The cart controller of a catalogue window: the open carts (each a viewer
// with its window), creating and loading carts through the selection
// dialog, menus of the open carts, the archive, articles put into carts,
// the recalculation of positions and the sending of orders. It answers the
// hooks of every viewer it opens.
//
// Open carts are told apart by their canonical file path (folder made
// canonical, name as it is), the one rule for every look-up and for the
// selection dialog.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "carts/CartSendInterfaces.h"
#include "carts/SCArchiveController.h"
#include "carts/SCDialogs.h"
#include "carts/SCPositionRecalculator.h"
#include "carts/ShoppingCartViewer.h"

class QObject;
class TLMRBaseDataController;
class TPartNoControllerLMR;
class TXDSDataControllerLMR;
class tPartNoPMDRawDataLMR;

enum TSCAddArticleError {
  aaeNone,
  aaeCartUnknownError,
  aaeCantOrderArticle,
  aaeCartApproved,
  aaeCartSent,
};

enum TSCOpenDialogOption { doNoReadOnly, doDontShowForm };

class TSCOpenDialogOptions {
 public:
  constexpr TSCOpenDialogOptions() = default;
  constexpr TSCOpenDialogOptions(std::initializer_list<TSCOpenDialogOption> pOptions) {
    for (TSCOpenDialogOption lOption : pOptions) vBits = quint8(vBits | (1u << lOption));
  }
  constexpr bool Contains(TSCOpenDialogOption pOption) const { return (vBits >> pOption) & 1u; }

 private:
  quint8 vBits = 0;
};

// A menu the open carts are listed in; items with tag 0 are fixed ones.
class ISCMenu {
 public:
  virtual ~ISCMenu() = default;
  virtual int Count() const = 0;
  virtual int Tag(int pIndex) const = 0;
  virtual void Remove(int pIndex) = 0;
  virtual void Append(const QString& pCaption, int pTag, TShoppingCartViewer* pData,
                      std::function<void()> pOnClick) = 0;
};

// The window's menu actions the controller handles itself.
inline constexpr int kSCMenuImportListfile = 111;
inline constexpr int kSCMenuImportPosList = 112;
inline constexpr int kSCMenuSaveOfferAsOrder = 118;

class TSCController {
 public:
  explicit TSCController(TLMRBaseDataController* pBasedataController);
  virtual ~TSCController();
  TSCController(const TSCController&) = delete;
  TSCController& operator=(const TSCController&) = delete;

  // The folder of orders (1), offers (2) or templates (3), created when
  // missing; empty for other types.
  virtual QString GetShoppingcartBasePath(qint32 pType);
  virtual bool PriceArticlePosition(TSCTemplate* pCart, TSCPositionArticle* pPosition);
  virtual std::unique_ptr<ISCSelectionDialog> CreateSelectionDialog();
  virtual TSCOrderTypes GetAllowedCartTypes() const;
  virtual std::unique_ptr<TSCArchiveController> CreateArchiveController();
  virtual std::unique_ptr<TShoppingCartViewer> CreateViewerObject();
  // By the extension in any letter case.
  virtual qint32 GetCartTypeFromFilename(const QString& pFilename) const;
  virtual bool PutArticleIntoShoppingcart(QObject* pParentForm, const tPartNoPMDRawDataLMR& pData,
                                          const QString& pGroupName, qint32 pQty,
                                          TShoppingCartViewer*& pShoppingCart, TSCAddArticleError& pError);
  // Loads the number; one the catalogue does not know goes in bare ("ST").
  bool PutArticleIntoShoppingcart(QObject* pParentForm, const QString& pPartNo, const QString& pFreetext,
                                  const QString& pGroupName, qint32 pQty, TShoppingCartViewer*& pShoppingCart,
                                  TSCAddArticleError& pError);
  QString GetErrorStringForError(TSCAddArticleError pError) const;

  int ShoppingcartCount() const { return int(vSCVList.size()); }
  TShoppingCartViewer* GetSCVFromIndex(int pIndex) const;
  TShoppingCartViewer* GetSCVFromName(const QString& pName) const;
  TShoppingCartViewer* FindOpenCartByName(const QString& pFName) const { return GetSCVFromName(pFName); }
  // Creates the folders of orders, offers and templates.
  void ForceShoppingCartPathsExist();

  // A viewer with an empty document of the type (0: none).
  std::unique_ptr<TShoppingCartViewer> CreateSCViewer(qint32 pType);
  // A viewer whose cart loaded the file; none when loading failed.
  std::unique_ptr<TShoppingCartViewer> CreateSCViewer(const QString& pFilepath);
  // Registers the viewer; the one already open for its file when there is
  // one (the given viewer is then freed).
  TShoppingCartViewer* AddSCViewer(std::unique_ptr<TShoppingCartViewer> pSCViewer);
  // A new registered and saved cart; pErrText tells a failed save (the
  // viewer is returned all the same).
  TShoppingCartViewer* CreateCart(qint32 pType, const QString& pName, const QString& pPath,
                                  QString& pErrText);
  // The same, neither registered nor saved.
  std::unique_ptr<TShoppingCartViewer> CreateCartOnly(qint32 pType, const QString& pName,
                                                      const QString& pPath);
  TShoppingCartViewer* LoadCart(const QString& pName, const QString& pPath, QString& pErrText);
  TShoppingCartViewer* OpenShoppingcartDialog(QObject* pParent, TSCSelectionTypes pPossibleSelections,
                                              TSCOpenDialogOptions pOptions);
  TShoppingCartViewer* OpenShoppingcartDialog(QObject* pParent, TSCSelectionTypes pPossibleSelections,
                                              TSCOpenDialogOptions pOptions,
                                              const TSCOrderTypes& pPossibleCartTypes);
  // A new cart of one of the types through the selection dialog, neither
  // registered nor saved; none when cancelled.
  std::unique_ptr<TShoppingCartViewer> NewCartFromDialog(QObject* pParent, const TSCOrderTypes& pTypes);
  void FillMenuWithSCList(ISCMenu* pMenu);
  // Imports into the cart of pSC (its window's command, no controller) or
  // into a new cart; the outcome is told in a self-closing window.
  bool RunImport(TShoppingCartViewer* pSC, TSCImportKind pKind, QObject* pParent = nullptr);

  // Order sending.
  bool SendOrder(TShoppingCartViewer* pSC);
  bool CheckOrder(TShoppingCartViewer* pSC, bool pCheckFoEDI);
  bool SendOrderAsEDIFACT(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation);
  bool SendOrderAsXML(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation);
  bool SendOrderAsBazaarFile(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation);
  bool SendOrderToPrinter(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation);

  // Every viewer's window gets these.
  void SetShownCurrency(const QString& pCurrencyISO);
  void SetEnabled(bool pValue);

  TLMRBaseDataController* BasedataController() const { return vBasedataController; }
  TSCArchiveController* ArchiveController();
  TPartNoControllerLMR* PartNoController() const { return vPartNoController.get(); }

  std::function<void()> OnSCListChanged;
  std::function<void(TSCTemplate* pDocument)> OnSetDefaultShoppingCartData;
  TSCViewerMenuActionHook OnMenuActionEX;
  // Unset: the program's message box.
  TSCMessageHook OnMessage;
  // The save dialog of the shop file: true with pFile chosen.
  std::function<bool(QObject* pParent, const QString& pFilter, const QString& pFolder, QString& pFile)>
      OnSaveFileDialog;
  // The self-closing information window (import results).
  std::function<void(QObject* pParent, const QString& pText, int pMilliseconds, bool pWarning)> OnTimedInfo;
  // Opens the settings dialog on its EDIFACT page.
  std::function<void(QObject* pParent)> OnEDIFACTSettings;
  // The present moment of the order date.
  std::function<QDateTime()> OnNow;

 protected:
  // The cart's recalculation hook.
  bool DoRecalcData(TShoppingCartViewer* pSC, TSCPositionArticle* pPosition, TSCRecalcFlags pFlags);
  void DoSCClose(TShoppingCartViewer* pSC, bool& pKeepOpen);
  void DoArchivate(TShoppingCartViewer* pSC, bool& pClose);
  bool DoMenuAction(TShoppingCartViewer* pSC, int pAction, const QStringList& pParams);
  bool DoShoppingCartAction(TShoppingCartViewer* pSC, TSCWorkflowAction pAction);
  std::unique_ptr<TSCTemplate> DoGetTemplate(TShoppingCartViewer* pSC, const QString& pFilepath);
  bool DoReconfigureArticle(TShoppingCartViewer* pSC, TSCPositionArticle* pPosition, QObject* pParentForm);

  QString LString(const char* pKey, const char* pDefault) const;
  int Ask(QObject* pParent, const QString& pText, const QString& pTitle, const QStringList& pButtons);
  QString Setting(const QString& pKey, const QString& pDefault) const;

 private:
  TSCCartServices Services() const;
  void ConnectDialogSettings(ISCSelectionDialog& pDialog);
  bool SaveOfferAsOrder(TShoppingCartViewer* pSC);
  bool SendThrough(TShoppingCartViewer* pSC, const TSCSendRequest& pRequest);
  std::unique_ptr<TShoppingCartViewer> RemoveViewer(TShoppingCartViewer* pSC);

  TLMRBaseDataController* vBasedataController;
  std::vector<std::unique_ptr<TShoppingCartViewer>> vSCVList;
  // The selection dialogs running now; a viewer freed meanwhile leaves them.
  std::vector<ISCSelectionDialog*> vRunningDialogs;
  std::unique_ptr<TXDSDataControllerLMR> vXDSController;
  std::unique_ptr<TPartNoControllerLMR> vPartNoController;
  std::unique_ptr<TSCArchiveController> vArchiveController;
  std::unique_ptr<TSCPositionRecalculator> vRecalculator;
};
