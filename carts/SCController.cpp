/*
 * Owns the open carts and carries out what their windows ask for: opening, closing, archiving,
 * importing, recalculating, filling with articles and sending. A viewer is built with its hooks by
 * CreateViewerObject, gets a cart through CreateSCViewer and becomes an open cart in AddSCViewer,
 * which also attaches the close hook; DoSCClose later saves it, takes it out of the list and frees
 * it. Dialogs, importers and senders come from factories that may be absent, so each such path has
 * an answer for a missing one. Most hook handlers catch exceptions and report failure to the
 * window instead.
 */
#include "carts/SCController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "articles/LMRCountryCurrencyController.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "carts/SCCartLock.h"
#include "foundation/catalog/CatalogValidityController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// A selection dialog listed as running for the time of its modal run.
class TRunningDialog {
 public:
  // The list outlives this object and holds bare pointers. Through it RemoveViewer reaches a
  // dialog that is still open when a cart is closed, and the destructor takes the entry out on
  // every way out of the scope, exceptions included.
  TRunningDialog(std::vector<ISCSelectionDialog*>& pList, ISCSelectionDialog* pDialog)
      : vList(pList), vDialog(pDialog) {
    vList.push_back(pDialog);
  }
  ~TRunningDialog() { std::erase(vList, vDialog); }
  TRunningDialog(const TRunningDialog&) = delete;
  TRunningDialog& operator=(const TRunningDialog&) = delete;

 private:
  std::vector<ISCSelectionDialog*>& vList;
  ISCSelectionDialog* vDialog;
};

// Paths are compared in canonical form, so two spellings of one file count as the same cart. An
// empty path stays empty, which lets GetSCVFromName refuse it before comparing.
QString CartKey(const QString& pPath) { return pPath.isEmpty() ? QString() : CanonicalCartPath(pPath); }

}  // namespace

TSCController::TSCController(TLMRBaseDataController* pBasedataController)
    : vBasedataController(pBasedataController) {
  // The order matters: the part-number controller receives the bare pointer of the option-key
  // controller, and the recalculator that of the part-number controller. Without a root neither of
  // the first two exists, and the recalculator is built with null pointers. A failed Init is only
  // logged; the controller is still passed on.
  if (vBasedataController) {
    vXDSController = NewXDSDataControllerLMR(*vBasedataController);
    if (!vXDSController->Init())
      TLogInfo::AddLog(QStringLiteral("carts: the option-key controller did not start"));
    vPartNoController = std::make_unique<TPartNoControllerLMR>(vBasedataController, vXDSController.get());
  }
  vRecalculator = std::make_unique<TSCPositionRecalculator>(vBasedataController, vPartNoController.get());
  // Pricing asked for by the recalculator comes back through this controller's
  // PriceArticlePosition, which hands it to the recalculator's own method.
  vRecalculator->OnPriceArticlePosition = [this](TSCTemplate* pCart, TSCPositionArticle* pPosition) {
    return PriceArticlePosition(pCart, pPosition);
  };
}

// Open carts save themselves; the part-number controller uses the
// option-key controller and goes before it.
TSCController::~TSCController() {
  // The carts go first, while the archive, recalculator and part-number services that their hooks
  // reach through this object still exist. The recalculator holds a bare pointer to the
  // part-number controller and therefore goes before it.
  vSCVList.clear();
  vArchiveController.reset();
  vRecalculator.reset();
  vPartNoController.reset();
  vXDSController.reset();
}

// ---------------------------------------------------------------- services

QString TSCController::LString(const char* pKey, const char* pDefault) const {
  // The default is read as UTF-8 because the German texts contain umlauts, the key as Latin-1.
  // Without a root the default is the answer, so messages work even then.
  const QString lDefault = QString::fromUtf8(pDefault);
  return vBasedataController ? vBasedataController->LString(QString::fromLatin1(pKey), QString(), lDefault)
                             : lDefault;
}

int TSCController::Ask(QObject* pParent, const QString& pText, const QString& pTitle,
                       const QStringList& pButtons) {
  // This controller's own hook wins over the global one. The result is the index of the chosen
  // button, counted from 0, or -1 when no hook is set; callers compare with 0, so each must decide
  // what -1 means for its question.
  const TSCMessageHook& lHook = OnMessage ? OnMessage : SCMessageHook();
  return lHook ? lHook(pParent, pText, pTitle, pButtons) : -1;
}

QString TSCController::Setting(const QString& pKey, const QString& pDefault) const {
  return vBasedataController && vBasedataController->SettingsController()
             ? vBasedataController->SettingsController()->GetValue(pKey, pDefault)
             : pDefault;
}

TSCCartServices TSCController::Services() const {
  TSCCartServices lServices;
  // Without a root the hooks stay empty. Otherwise they capture the root pointer, not this
  // controller, and ask it at each call, so a later change of data language or catalogue is seen
  // by carts already open. The root must outlive every viewer given these services.
  if (!vBasedataController) return lServices;
  TLMRBaseDataController* lRoot = vBasedataController;
  lServices.DataLanguage = [lRoot] { return lRoot->CurrentDataLanguage(); };
  lServices.LString = lRoot->LStringHook();
  lServices.Setting = [lRoot](const QString& pKey) {
    return lRoot->SettingsController() ? lRoot->SettingsController()->GetValue(pKey) : QString();
  };
  lServices.CurrentCatID = [lRoot] { return lRoot->XDSCatalogID(); };
  return lServices;
}

TSCArchiveController* TSCController::ArchiveController() {
  // Created on first use and then kept. Building any viewer already asks for it, so it normally
  // exists from the first cart on.
  if (!vArchiveController) vArchiveController = CreateArchiveController();
  return vArchiveController.get();
}

// ---------------------------------------------------------------- virtual factories

QString TSCController::GetShoppingcartBasePath(qint32 pType) {
  // An empty result means there is no path controller or the type has no folder of its own.
  TLMRPathController* lPaths = vBasedataController ? vBasedataController->PathController() : nullptr;
  if (!lPaths) return QString();
  switch (pType) {
    case kSCTypeOrder:
      return lPaths->ShoppingCartsOrderPath();
    case kSCTypeOffer:
      return lPaths->ShoppingCartsOfferPath();
    case kSCTypeTemplate:
      return lPaths->ShoppingCartsTemplatePath();
    default:
      return QString();
  }
}

bool TSCController::PriceArticlePosition(TSCTemplate* pCart, TSCPositionArticle* pPosition) {
  return vRecalculator->PriceArticlePosition(pCart, pPosition);
}

std::unique_ptr<ISCSelectionDialog> TSCController::CreateSelectionDialog() {
  // No registered factory gives no dialog, so callers must test the result before using it.
  const TSCSelectionDialogFactory& lFactory = SCSelectionDialogFactory();
  if (!lFactory) return nullptr;
  return lFactory(vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
}

TSCOrderTypes TSCController::GetAllowedCartTypes() const {
  return TSCOrderTypes::Create(kSCTypeOrder, kSCTypeOffer, kSCTypeTemplate);
}

std::unique_ptr<TSCArchiveController> TSCController::CreateArchiveController() {
  return std::make_unique<TSCArchiveController>(vBasedataController);
}

std::unique_ptr<TShoppingCartViewer> TSCController::CreateViewerObject() {
  // Whether archiving is possible is read here once and handed to the viewer. The hooks below
  // capture this controller, so a viewer must not outlive it. The close hook is missing on purpose
  // of the sequence: AddSCViewer sets it, and a viewer that never enters the list, such as the
  // temporary one in DoGetTemplate, is simply freed by its holder.
  auto lViewer = std::make_unique<TShoppingCartViewer>(Services(), ArchiveController()->ArchivePathActive());
  lViewer->SetBasedataController(vBasedataController);
  lViewer->OnRecalcData = [this](TShoppingCartViewer* pSC, TSCPositionArticle* pPosition,
                                 TSCRecalcFlags pFlags) { return DoRecalcData(pSC, pPosition, pFlags); };
  lViewer->OnMenuActionEX = [this](TShoppingCartViewer* pSC, int pAction, const QStringList& pParams) {
    return DoMenuAction(pSC, pAction, pParams);
  };
  lViewer->OnShoppingCartAction = [this](TShoppingCartViewer* pSC, TSCWorkflowAction pAction) {
    return DoShoppingCartAction(pSC, pAction);
  };
  lViewer->OnGetTemplate = [this](TShoppingCartViewer* pSC, const QString& pFilepath) {
    return DoGetTemplate(pSC, pFilepath);
  };
  lViewer->OnReconfigureArticle = [this](TShoppingCartViewer* pSC, TSCPositionArticle* pPosition,
                                         QObject* pParentForm) {
    return DoReconfigureArticle(pSC, pPosition, pParentForm);
  };
  lViewer->OnShoppingCartArchivate = [this](TShoppingCartViewer* pSC, bool& pClose) {
    DoArchivate(pSC, pClose);
  };
  return lViewer;
}

qint32 TSCController::GetCartTypeFromFilename(const QString& pFilename) const {
  return ::GetCartTypeFromFilename(pFilename);
}

// ---------------------------------------------------------------- open carts

TShoppingCartViewer* TSCController::GetSCVFromIndex(int pIndex) const {
  return pIndex >= 0 && pIndex < ShoppingcartCount() ? vSCVList[size_t(pIndex)].get() : nullptr;
}

TShoppingCartViewer* TSCController::GetSCVFromName(const QString& pName) const {
  // An empty path finds nothing, so a cart without a file can't be taken for another one without a
  // file.
  const QString lKey = CartKey(pName);
  if (lKey.isEmpty()) return nullptr;
  for (const auto& lViewer : vSCVList)
    if (CartKey(lViewer->Filepath()) == lKey) return lViewer.get();
  return nullptr;
}

void TSCController::ForceShoppingCartPathsExist() {
  for (qint32 lType : {kSCTypeOrder, kSCTypeOffer, kSCTypeTemplate}) GetShoppingcartBasePath(lType);
}

std::unique_ptr<TShoppingCartViewer> TSCController::CreateSCViewer(qint32 pType) {
  auto lViewer = CreateViewerObject();
  // With kSCTypeError the viewer is returned without creating a cart document; for every other
  // type a failed creation frees the viewer and gives null.
  if (pType != kSCTypeError && !lViewer->Cart()->CreateCart(pType)) return nullptr;
  return lViewer;
}

std::unique_ptr<TShoppingCartViewer> TSCController::CreateSCViewer(const QString& pFilepath) {
  // The file name alone decides the document type, and the cart of that type must exist before the
  // file is loaded into it. An unknown type ends here before a viewer is built.
  const qint32 lType = GetCartTypeFromFilename(pFilepath);
  if (lType == kSCTypeError) return nullptr;
  auto lViewer = CreateViewerObject();
  if (!lViewer->Cart()->CreateCart(lType)) return nullptr;
  // A long load moves the window's progress display.
  lViewer->Cart()->OnLoadProgress = [lRaw = lViewer.get()](int, int) {
    if (const TProgressInfoHookProcedure lHook = lRaw->ProgressHook())
      lHook(QString(), QString(), false, false, true);
  };
  const bool lLoaded = lViewer->Cart()->LoadCart(pFilepath);
  lViewer->Cart()->OnLoadProgress = nullptr;
  if (!lLoaded) return nullptr;
  return lViewer;
}

TShoppingCartViewer* TSCController::AddSCViewer(std::unique_ptr<TShoppingCartViewer> pSCViewer) {
  if (!pSCViewer) return nullptr;
  // When the same file is already open, the viewer passed in is freed and the open one returned.
  // Callers must go on with the return value and never with a pointer kept from before the call.
  if (TShoppingCartViewer* lOpen = GetSCVFromName(pSCViewer->Filepath())) return lOpen;
  // From here on closing goes through DoSCClose, which expects to find the viewer in the list and
  // frees it there.
  pSCViewer->OnSCClose = [this](TShoppingCartViewer* pSC, bool& pKeepOpen) { DoSCClose(pSC, pKeepOpen); };
  vSCVList.push_back(std::move(pSCViewer));
  if (OnSCListChanged) OnSCListChanged();
  return vSCVList.back().get();
}

std::unique_ptr<TShoppingCartViewer> TSCController::CreateCartOnly(qint32 pType, const QString& pName,
                                                                   const QString& pPath) {
  // The result is neither listed nor saved; it belongs to the caller until AddSCViewer takes it.
  auto lViewer = CreateSCViewer(pType);
  if (!lViewer || !lViewer->SCData()) return nullptr;
  // The trailing slash is needed because folder and file name are later joined by plain appending.
  lViewer->SCData()->LocationPath = TAtomarString::Create(WithTrailingSlash(pPath));
  lViewer->SCData()->Name = TAtomarString::Create(pName);
  // The defaults run after name and folder are set, so the hook can see both. An exception is
  // logged and the cart is still returned, with whatever the hook had filled in by then.
  if (OnSetDefaultShoppingCartData) {
    try {
      OnSetDefaultShoppingCartData(lViewer->SCData());
    } catch (...) {
      TLogInfo::AddLog(QStringLiteral("carts: the defaults of a new cart failed"));
    }
  }
  return lViewer;
}

TShoppingCartViewer* TSCController::CreateCart(qint32 pType, const QString& pName, const QString& pPath,
                                               QString& pErrText) {
  pErrText.clear();
  auto lNew = CreateCartOnly(pType, pName, pPath);
  if (!lNew) return nullptr;
  // AddSCViewer may answer with a cart already open under this path; the save below and the return
  // value then concern that one.
  TShoppingCartViewer* lViewer = AddSCViewer(std::move(lNew));
  if (!lViewer) return nullptr;
  // A failed save doesn't undo the creation: the viewer stays open and is returned together with
  // the error text. Callers must therefore look at both, not take a viewer as proof that there was
  // no error.
  if (!lViewer->Cart()->SaveCart())
    pErrText =
        LString("IDSCART_Error_SaveCart",
                "Der Warenkorb konnte nicht gespeichert werden!\r\nEntweder ein anderer Nutzer hat einen "
                "gleichnamigen Warenkorb angelegt,\r\noder Sie dürfen im Zielverzeichnis nichts speichern.");
  return lViewer;
}

TShoppingCartViewer* TSCController::LoadCart(const QString& pName, const QString& pPath, QString& pErrText) {
  pErrText.clear();
  const QString lFile = WithTrailingSlash(pPath) + pName;
  // A cart open here is its viewer, not a second load.
  if (TShoppingCartViewer* lOpen = GetSCVFromName(lFile)) return lOpen;
  // Covers a file of unknown type as well as a failed load; both give the same message and null.
  auto lViewer = CreateSCViewer(lFile);
  if (!lViewer) {
    pErrText = LString("IDSCART_Error_OpenCart",
                       "Der Warenkorb konnte nicht geladen werden!\r\nEntweder ein anderer Nutzer hat den "
                       "Warenkorb fast zeitgleich geöffnet,\r\noder er ist defekt.");
    return nullptr;
  }
  return AddSCViewer(std::move(lViewer));
}

TShoppingCartViewer* TSCController::OpenShoppingcartDialog(QObject* pParent,
                                                           TSCSelectionTypes pPossibleSelections,
                                                           TSCOpenDialogOptions pOptions) {
  return OpenShoppingcartDialog(pParent, pPossibleSelections, pOptions, GetAllowedCartTypes());
}

TShoppingCartViewer* TSCController::OpenShoppingcartDialog(QObject* pParent,
                                                           TSCSelectionTypes pPossibleSelections,
                                                           TSCOpenDialogOptions pOptions,
                                                           const TSCOrderTypes& pPossibleCartTypes) {
  std::unique_ptr<ISCSelectionDialog> lDialog = CreateSelectionDialog();
  if (!lDialog) {
    TLogInfo::AddLog(QStringLiteral("carts: no cart selection dialog is available"));
    return nullptr;
  }
  ConnectDialogSettings(*lDialog);
  lDialog->ClearActiveShoppingCartList();
  // With doNoReadOnly, carts that can't be changed are not offered for activation.
  for (const auto& lViewer : vSCVList)
    if (!pOptions.Contains(doNoReadOnly) || !lViewer->IsReadonly())
      lDialog->AddToActiveShoppingCartList(lViewer.get());
  // Activating makes no sense without open carts. If nothing remains to choose from, creating and
  // loading are offered, so a request for stActivate alone still leads to a usable dialog.
  if (pPossibleSelections.Contains(stActivate) && vSCVList.empty()) pPossibleSelections.Exclude(stActivate);
  if (pPossibleSelections.Empty()) pPossibleSelections = TSCSelectionTypes{stNew, stLoad};
  TShoppingCartViewer* lResult = nullptr;
  QString lErrText;
  if (lDialog->Init(pPossibleSelections, pPossibleCartTypes, vBasedataController)) {
    TSCSelection lChoice;
    // Stays registered through the creation or loading below as well, until the dialog's result
    // has been used up.
    const TRunningDialog lRunning(vRunningDialogs, lDialog.get());
    if (lDialog->SelectShoppingCartDialog(pParent, lChoice)) {
      switch (lChoice.SelectionType) {
        case stNew:
          lResult = CreateCart(lChoice.SCType, lChoice.Name, lChoice.Path, lErrText);
          break;
        case stLoad:
          lResult = LoadCart(lChoice.Name, lChoice.Path, lErrText);
          break;
        case stActivate:
          // The chosen pointer is only compared with the list, never followed. A cart closed while
          // the dialog was open is no longer listed and gives no result.
          for (const auto& lViewer : vSCVList)
            if (lViewer.get() == lChoice.SCViewer) lResult = lViewer.get();
          break;
      }
    }
  }
  // Independent of lResult: a new cart that couldn't be saved is reported here and still shown
  // afterwards.
  if (!lErrText.isEmpty())
    Ask(pParent, lErrText, LString("IDSCART_Error_OpenTitle", "Fehler beim Öffnen eines Warenkorbs"),
        {LString("IDBUTTON_OK", "Ok")});
  if (lResult && !pOptions.Contains(doDontShowForm)) lResult->ShowForm();
  return lResult;
}

void TSCController::ConnectDialogSettings(ISCSelectionDialog& pDialog) {
  // Settings the dialog reads have an empty default. What it writes goes to the user's own data,
  // and without a settings controller the write is dropped.
  pDialog.OnReadSetting = [this](const QString& pKey) { return Setting(pKey, QString()); };
  pDialog.OnWriteSetting = [this](const QString& pKey, const QString& pValue) {
    if (vBasedataController && vBasedataController->SettingsController())
      vBasedataController->SettingsController()->SetValue(pKey, pValue, shcUserdata);
  };
}

std::unique_ptr<TShoppingCartViewer> TSCController::NewCartFromDialog(QObject* pParent,
                                                                      const TSCOrderTypes& pTypes) {
  std::unique_ptr<ISCSelectionDialog> lDialog = CreateSelectionDialog();
  if (!lDialog) {
    TLogInfo::AddLog(QStringLiteral("carts: no cart selection dialog is available"));
    return nullptr;
  }
  ConnectDialogSettings(*lDialog);
  lDialog->ClearActiveShoppingCartList();
  TSCSelection lChoice;
  // Cancelling, a failed Init and any choice other than a new cart all give null. No open carts
  // are put into this dialog, so it isn't registered as running and closing a cart meanwhile needs
  // no word to it.
  if (!lDialog->Init(TSCSelectionTypes{stNew}, pTypes, vBasedataController) ||
      !lDialog->SelectShoppingCartDialog(pParent, lChoice) || lChoice.SelectionType != stNew)
    return nullptr;
  return CreateCartOnly(lChoice.SCType, lChoice.Name, lChoice.Path);
}

void TSCController::FillMenuWithSCList(ISCMenu* pMenu) {
  if (!pMenu) return;
  try {
    // Runs from the end so that a removal doesn't shift entries still to be visited. Only entries
    // with a positive tag go; fixed ones with tag 0 or below stay.
    for (int lIndex = pMenu->Count() - 1; lIndex >= 0; --lIndex)
      if (pMenu->Tag(lIndex) > 0) pMenu->Remove(lIndex);
    for (int lIndex = 0; lIndex < ShoppingcartCount(); ++lIndex) {
      TShoppingCartViewer* lViewer = vSCVList[size_t(lIndex)].get();
      // The tags start at 1000, so the next filling recognises and removes these entries. The
      // action holds a bare viewer pointer, which means the menu must be filled again once a cart
      // has closed.
      pMenu->Append(lViewer->Name(), 1000 + lIndex, lViewer, [lViewer] { lViewer->ShowForm(); });
    }
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: the menu of open carts could not be filled"));
  }
}

void TSCController::SetShownCurrency(const QString& pCurrencyISO) {
  // Reaches only the carts open now; nothing is remembered here for carts opened later.
  for (const auto& lViewer : vSCVList) lViewer->SetShownCurrency(pCurrencyISO);
}

void TSCController::SetEnabled(bool pValue) {
  for (const auto& lViewer : vSCVList) lViewer->SetEnabled(pValue);
}

// ---------------------------------------------------------------- viewer hooks

std::unique_ptr<TShoppingCartViewer> TSCController::RemoveViewer(TShoppingCartViewer* pSC) {
  // Dialogs still running forget the viewer before it leaves the list, so none of them can offer a
  // cart that is about to be freed.
  for (ISCSelectionDialog* lDialog : vRunningDialogs) lDialog->RemoveFromActiveShoppingCartList(pSC);
  for (auto lIt = vSCVList.begin(); lIt != vSCVList.end(); ++lIt)
    if (lIt->get() == pSC) {
      // Moved out before the erase, so the viewer isn't destroyed in the middle of changing the
      // vector. The caller decides when it dies.
      std::unique_ptr<TShoppingCartViewer> lViewer = std::move(*lIt);
      vSCVList.erase(lIt);
      return lViewer;
    }
  return nullptr;
}

void TSCController::DoSCClose(TShoppingCartViewer* pSC, bool& pKeepOpen) {
  pKeepOpen = false;
  if (!pSC) return;
  // Read before the save, so that it still tells of the changes the save is about to write; it
  // decides on the archive copy further down.
  const bool lChanged = pSC->Cart()->CartChanged();
  // Freeing a cart whose save failed would lose the changes.
  if (pSC->SCData() && pSC->SCData()->Modified() && !pSC->Cart()->SaveCart()) {
    Ask(pSC->Form(),
        LString("IDSCART_Error_SaveCart",
                "Der Warenkorb konnte nicht gespeichert werden!\r\nEntweder ein anderer Nutzer hat einen "
                "gleichnamigen Warenkorb angelegt,\r\noder Sie dürfen im Zielverzeichnis nichts speichern."),
        LString("IDSCART_Error_SaveTitle", "Fehler beim Speichern eines Warenkorbs"),
        {LString("IDBUTTON_OK", "Ok")});
    pKeepOpen = true;
    return;
  }
  // The automatic copy needs a change, a file on disk and the setting. It runs without a parent
  // and overwrites an older copy unasked. The viewer must still exist here, so this comes before
  // its removal.
  if (lChanged && QFileInfo::exists(pSC->Filepath()) && ArchiveController()->GetAutoArchivationActive())
    ArchiveController()->CartToArchive(nullptr, pSC, arCopy, oaOverwrite);
  // After the reset pSC points to nothing and must not be touched again, by the calling window
  // either. The list is reported as changed only when the viewer is already gone.
  std::unique_ptr<TShoppingCartViewer> lViewer = RemoveViewer(pSC);
  lViewer.reset();
  if (OnSCListChanged) OnSCListChanged();
}

void TSCController::DoArchivate(TShoppingCartViewer* pSC, bool& pClose) {
  pClose = false;
  TSCArchiveController* lArchive = ArchiveController();
  if (!pSC || !lArchive->ArchivePathActive()) return;
  try {
    // Only a move asks the window to close; a copy or a cancelled question leaves it open. If
    // archiving throws, pClose keeps the false set at the start.
    pClose = lArchive->CartToArchive(pSC->Form(), pSC, arAsk,
                                     lArchive->GetAutoOverwriteToArchive() ? oaOverwrite : oaAsk) == arMove;
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: archiving failed"));
  }
}

bool TSCController::DoMenuAction(TShoppingCartViewer* pSC, int pAction, const QStringList& pParams) {
  try {
    // Both imports insist on a cart because RunImport reads a null cart as a request to import
    // into one of its own. Actions not handled here go to the outer hook, and without a hook they
    // count as not done.
    switch (pAction) {
      case kSCMenuImportListfile:
        return pSC && RunImport(pSC, sikListfile);
      case kSCMenuImportPosList:
        return pSC && RunImport(pSC, sikPosList);
      case kSCMenuSaveOfferAsOrder:
        return SaveOfferAsOrder(pSC);
      default:
        return OnMenuActionEX ? OnMenuActionEX(pSC, pAction, pParams) : false;
    }
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: menu action %1 failed").arg(pAction));
    return false;
  }
}

bool TSCController::RunImport(TShoppingCartViewer* pSC, TSCImportKind pKind, QObject* pParent) {
  // With a cart, its window replaces the parent passed in; without one, the caller's parent is
  // used for every message.
  if (pSC) pParent = pSC->Form();
  ISCSendFactory* lFactory = SCSendFactory();
  if (!lFactory) {
    TLogInfo::AddLog(QStringLiteral("carts: importing into a cart is not available"));
    Ask(pParent, LString("IDSCART_NotAvailable", "Diese Funktion ist nicht verfügbar."), QString(),
        {LString("IDBUTTON_OK", "Ok")});
    return false;
  }
  std::unique_ptr<ISCImport> lImport = lFactory->CreateImport(
      pKind, vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
  if (!lImport) return false;
  // The cart window's import fills its own cart and needs no controller.
  const TSCImportResult lResult = lImport->Run(pSC ? nullptr : this, pSC, pParent);
  // May be null, for instance when the import ended before a cart was chosen; the failure message
  // then goes to pParent. A result that is neither cirOK nor cirNOK is passed over without a
  // message.
  TShoppingCartViewer* lCart = lImport->Cart();
  if (lResult == cirOK && lCart && OnTimedInfo)
    OnTimedInfo(
        lCart->Form(),
        FillPlaceholders(LString("IDSCART_ImportOK", "%s wurde erfolgreich in den Warenkorb %s importiert."),
                         {lImport->SourceFile(), lCart->Name()}),
        2000, false);
  else if (lResult == cirNOK && OnTimedInfo)
    OnTimedInfo(lCart ? lCart->Form() : pParent,
                FillPlaceholders(
                    LString("IDSCART_ImportFail", "%s konnte nicht in einen Warenkorb importiert werden."),
                    {lImport->SourceFile()}),
                2000, true);
  // Done whatever the result was, so the window shows the cart's present content after a failed
  // import too.
  if (pSC) pSC->RefreshAll();
  return lResult == cirOK;
}

bool TSCController::SaveOfferAsOrder(TShoppingCartViewer* pSC) {
  if (!pSC || !pSC->SCData()) return false;
  // The dialog offers only the creation of an order, so the offer itself is kept and the order
  // becomes a cart of its own. Cancelling gives null and ends below without any change.
  TShoppingCartViewer* lOrder =
      OpenShoppingcartDialog(pSC->Form(), TSCSelectionTypes{stNew}, {}, TSCOrderTypes::Create(kSCTypeOrder));
  if (!lOrder || lOrder == pSC || !lOrder->SCData() || lOrder->SCData()->OrderType() != kSCTypeOrder)
    return false;
  // An order's copy brings its name and folder along: the new cart keeps its own.
  const TAtomarString lName = lOrder->SCData()->Name;
  const TAtomarString lPath = lOrder->SCData()->LocationPath;
  // This overload copies from a document in memory, so changes to the source that aren't saved yet
  // come along.
  lOrder->Cart()->LoadCart(pSC->SCData());
  lOrder->SCData()->Name = lName;
  lOrder->SCData()->LocationPath = lPath;
  // Set after the copy and after name and folder have been put back, so that the save below writes
  // the order under its own name.
  lOrder->SCData()->SetModified(true);
  lOrder->Cart()->SaveCart();
  lOrder->SCData()->RecalcPositions();
  lOrder->RefreshAll();
  return true;
}

bool TSCController::DoShoppingCartAction(TShoppingCartViewer* pSC, TSCWorkflowAction pAction) {
  try {
    // Sending is the only workflow action handled here; any other gives false without calling
    // SendOrder.
    return pAction == scaOrderSend && SendOrder(pSC);
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: sending the order failed"));
    return false;
  }
}

std::unique_ptr<TSCTemplate> TSCController::DoGetTemplate(TShoppingCartViewer* pSC,
                                                          const QString& pFilepath) {
  try {
    QString lFile = pFilepath;
    // A given path skips the dialog. An empty one lets the user pick a template, and a cancelled
    // or failed dialog ends without a result.
    if (lFile.isEmpty()) {
      std::unique_ptr<ISCSelectionDialog> lDialog = CreateSelectionDialog();
      if (!lDialog) return nullptr;
      lDialog->ClearActiveShoppingCartList();
      for (const auto& lViewer : vSCVList) lDialog->AddToActiveShoppingCartList(lViewer.get());
      lDialog->SetCaptions(LString("IDSELTEMPLATE_Title", "Vorlage auswählen"), QString(),
                           LString("IDSELTEMPLATE_ButtonLoad", "Einlesen"));
      if (!lDialog->Init(TSCSelectionTypes{stLoad}, TSCOrderTypes::Create(kSCTypeTemplate),
                         vBasedataController))
        return nullptr;
      TSCSelection lChoice;
      lChoice.SelectionType = stLoad;
      // Needed here too, because the open carts were handed to this dialog and one could close
      // while it runs.
      const TRunningDialog lRunning(vRunningDialogs, lDialog.get());
      if (!lDialog->SelectShoppingCartDialog(pSC ? pSC->Form() : nullptr, lChoice)) return nullptr;
      lFile = WithTrailingSlash(lChoice.Path) + lChoice.Name;
    }
    const TSCTemplate* lSource = nullptr;
    std::unique_ptr<TShoppingCartViewer> lTemporary;
    // An open cart is read from memory, including changes not yet saved. Otherwise the file is
    // loaded into a temporary viewer, which has to live until LoadFrom below has copied its
    // document.
    if (TShoppingCartViewer* lOpen = GetSCVFromName(lFile)) {
      lSource = lOpen->SCData();
    } else if (QFileInfo::exists(lFile)) {
      lTemporary = CreateSCViewer(lFile);
      if (lTemporary) lSource = lTemporary->SCData();
    }
    if (!lSource) return nullptr;
    // The caller gets a copy of its own, so it can neither change the open cart nor lose the data
    // when that cart closes.
    auto lTemplate = MakeSCDocument<TSCTemplate>();
    lTemplate->LoadFrom(lSource);
    // Set after LoadFrom, so the copy carries the catalogue in use now and not the one taken over
    // from the source.
    lTemplate->CurrentCatID = vBasedataController ? vBasedataController->XDSCatalogID() : QString();
    return lTemplate;
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: the template could not be read"));
    return nullptr;
  }
}

bool TSCController::DoReconfigureArticle(TShoppingCartViewer*, TSCPositionArticle* pPosition,
                                         QObject* pParentForm) {
  if (!pPosition || !vPartNoController) return false;
  try {
    // The steps depend on one another: ClassifyPartNo leaves its result in Data(), LoadFrom takes
    // it into the position, and only then is the position recalculated. If the first fails or is
    // cancelled, the position isn't touched.
    return vPartNoController->ClassifyPartNo(pParentForm, pPosition->PartNo(), pPosition->FreeText().vValue,
                                             true) &&
           pPosition->LoadFrom(vPartNoController->Data(), true) && pPosition->RecalculateData();
  } catch (...) {
    return false;
  }
}

bool TSCController::DoRecalcData(TShoppingCartViewer* pSC, TSCPositionArticle* pPosition,
                                 TSCRecalcFlags pFlags) {
  if (!pSC) return false;
  // The viewer's progress hook goes along, so a recalculation can report to the window that asked
  // for it.
  return vRecalculator->Recalculate(pSC->SCData(), pPosition, pSC->ProgressHook(), pFlags);
}

// ---------------------------------------------------------------- articles into carts

QString TSCController::GetErrorStringForError(TSCAddArticleError pError) const {
  // The text for aaeCantOrderArticle still contains %s; the caller fills in the part number. Codes
  // without a text, aaeNone among them, give an empty string.
  switch (pError) {
    case aaeCartUnknownError:
      return LString("IDSCART_AddArticles_UnknownError", "Unbekannter Fehler.");
    case aaeCantOrderArticle:
      return LString("IDSCART_AddArticles_CantOrder", "Der Artikel %s kann nicht bestellt werden.");
    case aaeCartApproved:
      return LString("IDSCART_AddArticles_CartApproved",
                     "Der Warenkorb ist bereits genehmigt und kann nicht mehr geändert werden.");
    case aaeCartSent:
      return LString("IDSCART_AddArticles_CartSent",
                     "Der Warenkorb ist bereits versandt und kann nicht mehr geändert werden.");
    default:
      return QString();
  }
}

bool TSCController::PutArticleIntoShoppingcart(QObject* pParentForm, const QString& pPartNo,
                                               const QString& pFreetext, const QString& pGroupName,
                                               qint32 pQty, TShoppingCartViewer*& pShoppingCart,
                                               TSCAddArticleError& pError) {
  // Known numbers go on with their full data. Others still get into the cart, as a bare record
  // that is declared orderable, with price quantity 1 and unit ST, because the overload below
  // refuses anything with CanOrder false.
  if (vPartNoController && vPartNoController->LoadPartNo(pPartNo, pFreetext))
    return PutArticleIntoShoppingcart(pParentForm, vPartNoController->Data(), pGroupName, pQty, pShoppingCart,
                                      pError);
  tPartNoPMDRawDataLMR lBare(pPartNo, pmdtPartNo);
  lBare.PartNo = tPartNoRec::Create(pPartNo);
  lBare.CanOrder = true;
  lBare.PriceQty = TAtomarInteger::Create(1);
  lBare.PriceQtyUnit = TAtomarString::Create("ST");
  return PutArticleIntoShoppingcart(pParentForm, lBare, pGroupName, pQty, pShoppingCart, pError);
}

bool TSCController::PutArticleIntoShoppingcart(QObject* pParentForm, const tPartNoPMDRawDataLMR& pData,
                                               const QString& pGroupName, qint32 pQty,
                                               TShoppingCartViewer*& pShoppingCart,
                                               TSCAddArticleError& pError) {
  // A false result with aaeNone is possible, for example when the user cancels the choice of cart.
  // Callers can't take the error code alone as the outcome.
  pError = aaeNone;
  if (!pData.CanOrder) {
    pError = aaeCantOrderArticle;
    return false;
  }
  if (!pShoppingCart) {
    // A single editable cart is taken without asking. Of two open carts with one read-only, the
    // other is used at once; with none or several editable ones the dialog decides.
    TShoppingCartViewer* lOnly = nullptr;
    int lEditable = 0;
    for (const auto& lViewer : vSCVList)
      if (!lViewer->IsReadonly()) {
        ++lEditable;
        lOnly = lViewer.get();
      }
    pShoppingCart = lEditable == 1
                        ? lOnly
                        : OpenShoppingcartDialog(pParentForm, TSCSelectionTypes{stNew, stLoad, stActivate},
                                                 TSCOpenDialogOptions{doNoReadOnly});
  }
  // Also catches a read-only cart passed in or freshly loaded through the dialog. The state picks
  // the reason; read-only for any other cause leaves aaeNone. The reference is cleared, so the
  // caller doesn't keep the refused cart as its target.
  if (pShoppingCart && pShoppingCart->IsReadonly()) {
    switch (pShoppingCart->SCData()->Header()->State->Value()) {
      case osComplete:
      case osApproved:
        pError = aaeCartApproved;
        break;
      case osShippingActive:
      case osSent:
      case osDone:
        pError = aaeCartSent;
        break;
      default:
        break;
    }
    pShoppingCart = nullptr;
  }
  if (!pShoppingCart || !pShoppingCart->SCData()) return false;
  TSCTemplate* lCart = pShoppingCart->SCData();
  TSCPositionGroup* lRoot = lCart->Positions();
  TSCPositionGroup* lGroup = nullptr;
  if (!pGroupName.isEmpty()) {
    // A name not found creates the group. If that gives none, or no name was passed, the article
    // goes to the root group.
    lGroup = lRoot->FindGroupFromName(pGroupName);
    if (!lGroup) lGroup = lRoot->CreatePositionGroup(pGroupName);
  }
  if (!lGroup) lGroup = lRoot;

  // Mode 0 raises the quantity of an existing position silently, mode 2 asks first, and any other
  // value always adds a new position.
  const QString lMode = Setting(QStringLiteral("ShoppingCarts/AddPosAsNew"), QStringLiteral("0"));
  if (lMode == QLatin1String("0") || lMode == QLatin1String("2")) {
    TSCPositionArticle* lSame = lGroup->FindFirstPositionWithArticle(pData.PartNo, pData.Freetext());
    // Raising is considered only if the sum stays within the maximum: with 3 in the cart, 2 more
    // and a limit of 5 the position becomes 5, with a limit of 4 a new position is added. The sum
    // is formed in 64 bits so that large quantities can't overflow and pass the test.
    if (lSame && qint64(lSame->PosQty()) + pQty <= lSame->Get_MaxPosOrderQty()) {
      // Button 0 is the new position; every other answer raises the quantity, including the -1
      // that Ask gives without a message hook.
      const bool lRaise =
          lMode == QLatin1String("0") ||
          Ask(pParentForm,
              LString(
                  "IDSCAddPos_AskForAddNewText",
                  "Der Artikel existiert schon im Warenkorb.\r\nMöchten Sie den Artikel als neue Position "
                  "hinzufügen,\r\noder die Menge der existierenden Position erhöhen?"),
              LString("IDSCAddPos_AskForAddNewTitle", "Artikel in den Warenkorb"),
              {LString("IDBUTTON_NewPos", "Neue Position"),
               LString("IDBUTTON_IncExistingPos", "Menge erhöhen")}) != 0;
      if (lRaise) {
        lSame->SetPosQty(lSame->PosQty() + pQty);
        lSame->SetModified(true);
        pShoppingCart->RefreshPositions();
        return true;
      }
    }
  }
  std::unique_ptr<TSCPositionArticle> lPosition = lRoot->CreatePositionArticleObject();
  if (!lPosition->LoadFrom(pData, true)) return false;
  // The number comes from the root even if the position goes into a subgroup, so it is chosen for
  // the cart as a whole.
  lPosition->SetPosNumber(lRoot->GetNewValidPosNum());
  lPosition->SetPosQty(pQty);
  // Kept because the move below empties lPosition. The recalculation waits until the position
  // belongs to its group, and so to the cart.
  TSCPositionArticle* lAdded = lPosition.get();
  if (lGroup->Append(std::move(lPosition)) < 0) return false;
  lAdded->RecalculateData();
  pShoppingCart->RefreshPositions();
  return true;
}

// ---------------------------------------------------------------- order sending

bool TSCController::CheckOrder(TShoppingCartViewer* pSC, bool pCheckFoEDI) {
  // Only orders are checked; every other document passes at once. This test also makes the cast to
  // TSCOrder further down valid. For an order, a missing factory, checker or Init counts as not
  // passed.
  if (!pSC || !pSC->SCData() || pSC->SCData()->OrderType() != kSCTypeOrder) return true;
  ISCSendFactory* lFactory = SCSendFactory();
  if (!lFactory) return false;
  std::unique_ptr<ISCOrderCheck> lCheck = lFactory->CreateOrderCheck(pSC->Form());
  bool lResult = false;
  if (lCheck && lCheck->Init(vBasedataController))
    lResult = lCheck->Check(static_cast<TSCOrder*>(pSC->SCData()), false, pCheckFoEDI);
  pSC->RefreshAll();
  return lResult;
}

bool TSCController::SendThrough(TShoppingCartViewer* pSC, const TSCSendRequest& pRequest) {
  ISCSendFactory* lFactory = SCSendFactory();
  if (!lFactory || !pSC || !pSC->SCData()) return false;
  std::unique_ptr<ISCSender> lSender = lFactory->CreateSender(pRequest.Channel);
  // The sender lives for this one call and gets cart and request before Send. Only the return
  // value 1 counts as sent; anything else, cancelling included, is false.
  if (!lSender || !lSender->Init(vBasedataController, pSC->SCData(), pRequest)) return false;
  return lSender->Send(pSC->Form()) == 1;
}

bool TSCController::SendOrderAsEDIFACT(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation) {
  return SendThrough(pSC, {sscEDIFACT, pAsTest, pAsConfirmation, QString()});
}

bool TSCController::SendOrderAsXML(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation) {
  // The XML form travels over the bazaar upload channel, while the bazaar file below has a channel
  // of its own.
  return SendThrough(pSC, {sscBazaarUpload, pAsTest, pAsConfirmation, QString()});
}

bool TSCController::SendOrderAsBazaarFile(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation) {
  if (!pSC || !pSC->SCData() || !OnSaveFileDialog) return false;
  // Goes into the dialog as the suggested name and comes back as the chosen file, which the
  // request then carries to the sender.
  QString lFile = pSC->Name() + QStringLiteral(".BZR");
  const QString lFolder = vBasedataController && vBasedataController->PathController()
                              ? vBasedataController->PathController()->ActiveUserDocumentsPath()
                              : QString();
  if (!OnSaveFileDialog(pSC->Form(), QStringLiteral("Bazaar files (*.bzr)|*.BZR"), lFolder, lFile))
    return false;
  // Only button 0, the yes, goes on. Any other answer, -1 without a message hook among them,
  // leaves the existing file alone.
  if (QFileInfo::exists(lFile) &&
      Ask(pSC->Form(),
          FillPlaceholders(LString("IDDLG_FileExistsOverwrite",
                                   "Die Datei %s existiert schon.\r\nMöchten Sie sie überschreiben?"),
                           {lFile}),
          LString("IDSENDDLG_Title", "Bestellung abschicken"),
          {LString("IDBUTTON_YES", "Ja"), LString("IDBUTTON_NO", "Nein")}) != 0)
    return false;
  return SendThrough(pSC, {sscBazaarFile, pAsTest, pAsConfirmation, lFile});
}

bool TSCController::SendOrderToPrinter(TShoppingCartViewer* pSC, bool pAsTest, bool pAsConfirmation) {
  // Unlike the other channels this one insists on an order. SendOrder also uses it to print the
  // confirmation after a successful send.
  if (!pSC || !pSC->SCData() || pSC->SCData()->OrderType() != kSCTypeOrder) return false;
  return SendThrough(pSC, {sscPrinter, pAsTest, pAsConfirmation, QString()});
}

bool TSCController::SendOrder(TShoppingCartViewer* pSC) {
  if (!pSC || !pSC->SCData()) return false;
  ISCSendFactory* lFactory = SCSendFactory();
  if (!lFactory) {
    TLogInfo::AddLog(QStringLiteral("carts: sending orders is not available"));
    Ask(pSC->Form(), LString("IDSCART_NotAvailable", "Diese Funktion ist nicht verfügbar."),
        LString("IDSENDDLG_Title", "Bestellung abschicken"), {LString("IDBUTTON_OK", "Ok")});
    return false;
  }
  QObject* lForm = pSC->Form();
  // The callback runs inside the dialog to open the EDIFACT settings; it captures this controller
  // and the form, so both must outlive the dialog.
  std::unique_ptr<ISCSendOrderDialog> lDialog = lFactory->CreateSendDialog(
      lForm, vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc(), [this, lForm] {
        if (OnEDIFACTSettings) OnEDIFACTSettings(lForm);
      });
  if (!lDialog) return false;
  TSCSendChoices lChoices;
  if (vBasedataController) {
    const TLMRCountryCurrencyController* lCountries = vBasedataController->LMRCountryCurrencyController();
    const TLMREDIDataEntry* lEDI =
        lCountries ? lCountries->GetEDIData(vBasedataController->CurrentRegion()) : nullptr;
    const tCatalogValidityController* lStages = vBasedataController->ValidityStageController();
    // EDIFACT needs an entry with a sender for the current region and is ruled out at validity
    // stage 2. Without a validity controller the stage doesn't block it.
    lChoices.EDIFACTPossible =
        lEDI && !lEDI->EDISender().isEmpty() && !(lStages && lStages->CurrentStageID() == 2);
    lChoices.ReleaseCurrent = vBasedataController->CatalogReleaseIsCurrent();
    lChoices.UploadPossible =
        Setting(QStringLiteral("Catalog/BazaarUploadAllowed"), QStringLiteral("1")) == QLatin1String("1") &&
        vBasedataController->CatalogHasInternetAccess();
  }
  // With the setting at its default 0 an outdated release is no obstacle. At 1, the condition
  // holds only while the release is current.
  lChoices.ReleaseConditionMet =
      lChoices.ReleaseCurrent ||
      Setting(QStringLiteral("EDIFACT/CatalogReleaseCurrent"), QStringLiteral("0")) == QLatin1String("0");
  lChoices.FilePossible =
      Setting(QStringLiteral("Catalog/BazaarFileAllowed"), QStringLiteral("1")) == QLatin1String("1");
  // A stored value that isn't a number becomes 0.
  lChoices.LastChannel = Setting(QStringLiteral("Catalog/LastOrderSentType"), QStringLiteral("0")).toInt();
  const int lChannel = lDialog->SelSendType(lChoices);
  // A value outside the channel range is taken as cancelled. Nothing has been changed up to here,
  // and the switch below can rely on its default being the printer.
  if (lChannel < sscEDIFACT || lChannel > sscPrinter) return false;
  // Remembered before checking and sending, so the choice is offered again next time even if this
  // attempt fails.
  if (vBasedataController && vBasedataController->SettingsController())
    vBasedataController->SettingsController()->SetValue(QStringLiteral("Catalog/LastOrderSentType"),
                                                        QString::number(lChannel), shcUserdata);
  // Only EDIFACT and the printer run the order check, and only EDIFACT adds the extra EDI part. A
  // failed check ends before dates or state are touched.
  if (lChannel == sscEDIFACT && !CheckOrder(pSC, true)) return false;
  if (lChannel == sscPrinter && !CheckOrder(pSC, false)) return false;

  TSCTemplate* lCart = pSC->SCData();
  // Done before sending so that the dates go out with the order. A delivery date already entered
  // is kept; a missing one becomes two days from now, so an order sent on a Monday asks for
  // Wednesday. The type test makes the cast valid.
  if (lCart->OrderType() == kSCTypeOrder && lCart->Header()->State->Value() == osApproved) {
    TSCOrderHeader* lHeader = static_cast<TSCOrder*>(lCart)->OrderHeader();
    const QDateTime lNow = OnNow ? OnNow() : QDateTime::currentDateTime();
    lHeader->OrderDate = TAtomarDateTime::Create(QDateTimeToDateTime(lNow));
    if (!lHeader->ReqDeliveryDate.vAssigned)
      lHeader->ReqDeliveryDate = TAtomarDateTime::Create(QDateTimeToDateTime(lNow.addDays(2)));
    lCart->SetModified(true);
  }
  bool lSent = false;
  switch (lChannel) {
    case sscEDIFACT:
      lSent = SendOrderAsEDIFACT(pSC, false, false);
      break;
    case sscBazaarUpload:
      lSent = SendOrderAsXML(pSC, false, false);
      break;
    case sscBazaarFile:
      lSent = SendOrderAsBazaarFile(pSC, false, false);
      break;
    default:
      lSent = SendOrderToPrinter(pSC, false, false);
      break;
  }
  if (lSent) {
    // The dialog decides whether the order counts as sent or as still on its way;
    // PutArticleIntoShoppingcart reports both as aaeCartSent for a read-only cart. The
    // confirmation is an extra, and its failure doesn't change lSent.
    lCart->Header()->State->SetValue(lDialog->SetOrderStateToSent() ? osSent : osShippingActive);
    if (lDialog->PrintOrderConfirmation()) SendOrderToPrinter(pSC, false, true);
  }
  // Saved after a failed send as well, so dates set above are kept. If the save fails after a
  // successful send, the result stays true, because the order has already gone out.
  if (!pSC->Cart()->SaveCart()) TLogInfo::AddLog(QStringLiteral("carts: the sent cart could not be saved"));
  return lSent;
}
