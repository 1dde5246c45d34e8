/*
 * Joins one TShoppingCart to a window that may not exist and to the program's dialogs, desktop,
 * printers and exports. A window command enters DoMenuAction as text, becomes a number and runs a
 * method here or goes out to the owner through MenuAction. Commands that change positions work on
 * the document from SCData() first and refresh the window afterwards, long ones inside
 * RunWithProgress, which locks the viewer meanwhile. Dialogs, desktop and factories are looked up
 * at the moment of use and may be absent, so a command then returns false, in several cases after
 * a message. Closing goes through the owner, who may free the viewer during the call.
 */
#include "carts/ShoppingCartViewer.h"

#include <QFileInfo>
#include <algorithm>

#include "carts/SCClipboard.h"
#include "carts/SCDialogs.h"
#include "carts/SCViewerServices.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {
// One factory serves all viewers. As a local static it is built on the first call, so it can be
// set from another file's static initialisation without depending on the order of the two.
TSCViewerWindowFactory& WindowFactory() {
  static TSCViewerWindowFactory lFactory;
  return lFactory;
}
}  // namespace

// Affects viewers that have not yet asked for their window; windows already made stay. Until a
// factory is set, Window() gives null but may be asked again later.
void SetSCViewerWindowFactory(TSCViewerWindowFactory pFactory) { WindowFactory() = std::move(pFactory); }

// Both hooks capture this, so they are valid only while the viewer lives at this address.
// OnRecalcData is looked up at each call, so the owner can set it after construction; with no
// handler a recalculation reports false.
TShoppingCartViewer::TShoppingCartViewer(TSCCartServices pServices, bool pArchivePathActive)
    : vArchivePathActive(pArchivePathActive) {
  vCart = std::make_unique<TShoppingCart>(
      std::move(pServices), [this](TShoppingCart*, TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
        return OnRecalcData ? OnRecalcData(this, pPosition, pFlags) : false;
      });
  vCart->OnSaveFailed = [this](TShoppingCart*, const QString& pFilename) { ShowSaveFailed(pFilename); };
}

// The window goes first: it shows this viewer's cart.
// The cart goes next, while the viewer can still tell of a failed save.
TShoppingCartViewer::~TShoppingCartViewer() {
  // From here on Form() gives null, so a failure message raised while the cart saves itself has no
  // parent window. Its texts still come through vBasedataController, which therefore has to be
  // valid at this point if it is set.
  vWindow.reset();
  vCart.reset();
}

// The file the cart is attached to ("X.ORDER" stays so), else the
// document's own path.
QString TShoppingCartViewer::Filepath() const {
  if (!SCData()) return QString();
  const QString lAttached = vCart->DataLoader()->Filename();
  return lAttached.isEmpty() ? SCData()->Filepath() : lAttached;
}

QString TShoppingCartViewer::Name() const { return SCData() ? SCData()->Name.vValue : QString(); }

bool TShoppingCartViewer::IsReadonly() const { return SCData() && SCData()->IsReadonly(); }

// Creates the window on first use, unlike Form() and the refresh methods, which only touch one
// that is already there.
ISCViewerWindow* TShoppingCartViewer::Window() {
  // The window shows a document: none is asked for before the cart has one.
  if (!vWindow && !vWindowAsked && WindowFactory() && SCData()) {
    // Set before the factory runs: a factory that calls back into Window() gets null instead of
    // starting a second window, and a factory that returned null is not asked again.
    vWindowAsked = true;
    vWindow = WindowFactory()(this);
    if (vWindow) {
      // Enabled state and currency may have been set while there was no window; the stored values
      // are handed over here.
      vWindow->SetEnabled(vEnabled);
      if (!vShownCurrency.isEmpty()) vWindow->SetShownCurrency(vShownCurrency);
    }
  }
  return vWindow.get();
}

QObject* TShoppingCartViewer::Form() { return vWindow ? vWindow->Form() : nullptr; }

void TShoppingCartViewer::ShowForm() {
  if (ISCViewerWindow* lWindow = Window()) lWindow->ShowForm();
}

void TShoppingCartViewer::CloseForm() {
  if (vWindow) vWindow->CloseForm();
}

void TShoppingCartViewer::RefreshPositions() {
  if (vWindow) vWindow->RefreshPositions();
}

void TShoppingCartViewer::RefreshAll() {
  if (vWindow) vWindow->RefreshAll();
}

// The hook is empty without a window, so whoever calls it has to test it first, as NumberFrom
// does.
TProgressInfoHookProcedure TShoppingCartViewer::ProgressHook() {
  return vWindow ? vWindow->ProgressHook() : TProgressInfoHookProcedure();
}

void TShoppingCartViewer::ShowProgress(const QString& pText1, const QString& pText2, int pMax) {
  if (vWindow) vWindow->ShowProgress(pText1, pText2, pMax);
}

void TShoppingCartViewer::CloseProgress() {
  if (vWindow) vWindow->CloseProgress();
}

// The value is kept even without a window, because Window() applies it on creation and
// TSCViewerBusy reads it back through Enabled().
void TShoppingCartViewer::SetEnabled(bool pValue) {
  vEnabled = pValue;
  if (vWindow) vWindow->SetEnabled(pValue);
}

void TShoppingCartViewer::SetShownCurrency(const QString& pCurrencyISO) {
  vShownCurrency = pCurrencyISO;
  if (vWindow) vWindow->SetShownCurrency(pCurrencyISO);
}

bool TShoppingCartViewer::Close() {
  bool lKeepOpen = false;
  // The controller may free this viewer here.
  if (OnSCClose) OnSCClose(this, lKeepOpen);
  // Reads a local, not a member, since the viewer may be gone by now. For the same reason a caller
  // must not use the viewer after Close(). Without a handler the answer is true.
  return !lKeepOpen;
}

// The handler decides through lClose; with no handler it stays false and the cart remains open.
// The form is closed before Close(), because the viewer may no longer exist after that call, and
// nothing follows it here.
bool TShoppingCartViewer::Archivate() {
  bool lClose = false;
  if (OnShoppingCartArchivate) OnShoppingCartArchivate(this, lClose);
  if (!lClose) return false;
  CloseForm();
  return Close();
}

bool TShoppingCartViewer::MenuAction(int pAction, const QStringList& pParams) {
  return OnMenuActionEX ? OnMenuActionEX(this, pAction, pParams) : false;
}

bool TShoppingCartViewer::WorkflowAction(TSCWorkflowAction pAction) {
  return OnShoppingCartAction ? OnShoppingCartAction(this, pAction) : false;
}

// Remembers the enabled state instead of assuming true, so that busy sections can nest. The outer
// one sees true and disables; an inner one then sees false and on its end leaves the viewer
// disabled; only the end of the outer one enables it again. The viewer must outlive this object.
TSCViewerBusy::TSCViewerBusy(TShoppingCartViewer* pViewer, const QString& pText1, const QString& pText2,
                             int pMax)
    : vViewer(pViewer), vWasEnabled(pViewer->Enabled()) {
  vViewer->SetEnabled(false);
  vViewer->ShowProgress(pText1, pText2, pMax);
}

TSCViewerBusy::~TSCViewerBusy() {
  vViewer->CloseProgress();
  vViewer->SetEnabled(vWasEnabled);
}

// ---------------------------------------------------------------- window commands

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// Menu action numbers of the window's commands.
constexpr int kActHelp = 51;
constexpr int kActClose = 73;
constexpr int kActRenumber = 75;
constexpr int kActReloadPrices = 76;
constexpr int kActRecalcMetalfactors = 77;
constexpr int kActRecalcConditions = 78;
constexpr int kActDetails = 79;
constexpr int kActCreateGroup = 80;
constexpr int kActDelete = 81;
constexpr int kActCopyNumber = 82;
constexpr int kActCopy = 84;
constexpr int kActPaste = 85;
constexpr int kActShowInCatalog = 86;
constexpr int kActSearchSuccessor = 87;
constexpr int kActINetSupport = 88;
constexpr int kActQuickorder = 90;
constexpr int kActPasteFromTemplate = 92;
constexpr int kActPrint = 98;
constexpr int kActExportListfile = 106;
constexpr int kActExportPosList = 107;
constexpr int kActExportVSR = 108;
constexpr int kActExportComplete = 109;
constexpr int kActImportListfile = 111;
constexpr int kActImportPosList = 112;
constexpr int kActImportVSR = 113;
constexpr int kActImportComplete = 114;
constexpr int kActImportOldCart = 115;
constexpr int kActImportConfigurator = 120;
constexpr int kActSaveOfferAsOrder = 118;
constexpr int kActRename = 119;
constexpr int kActExportCustom = 122;
constexpr int kActGroupEdit = 130;
constexpr int kActExportWord = 131;
constexpr int kActCreateProposal = 138;
constexpr int kActToArchive = 140;

// Goes by PosType() and accepts null, so a focused or parent position can be passed in unchecked;
// null or another type gives null.
TSCPositionArticle* AsArticle(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeArticle
             ? static_cast<TSCPositionArticle*>(pPosition)
             : nullptr;
}

TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

int ArticleCount(TSCPositionGroup* pGroup) { return pGroup ? pGroup->FlatList().Count() : 0; }

// Numbers the article positions below pGroup in tree order from pNext.
void NumberFrom(TSCPositionGroup* pGroup, qint32& pNext, qint32 pStep,
                const TProgressInfoHookProcedure& pHook) {
  // pNext is a reference, so the count runs on through nested groups. From 100 in steps of 10, an
  // article, a group with two articles and another article get 100, 110, 120 and 130; the group
  // itself takes no number.
  for (TSCPosition* lChild : pGroup->PosList().AsVector()) {
    if (TSCPositionArticle* lArticle = AsArticle(lChild)) {
      const qint32 lOld = lArticle->PosNumber();
      lArticle->SetPosNumber(pNext);
      if (pHook) pHook(QString(), QStringLiteral("%1 -> %2").arg(lOld).arg(pNext) + kCRLF, false, true, true);
      pNext += pStep;
    } else if (TSCPositionGroup* lGroup = AsGroup(lChild)) {
      NumberFrom(lGroup, pNext, pStep, pHook);
    }
  }
  // Comes after the loop, so inner groups drop their lists before the outer one does.
  pGroup->DropFlatLists();
}
}  // namespace

// Without a controller an empty hook is passed on, together with pDefault as the text to fall back
// on.
QString TShoppingCartViewer::LString(const char* pKey, const char* pDefault) const {
  return LookupText(vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc(), pKey,
                    pDefault);
}

// Returns the index of the chosen button, or -1 when no message hook is set. A question nobody
// could see thus never counts as a yes, which is index 0 in DeleteSelectedPositions.
int TShoppingCartViewer::Ask(const QString& pText, const QString& pTitle, const QStringList& pButtons) {
  const TSCMessageHook& lHook = SCMessageHook();
  return lHook ? lHook(Form(), pText, pTitle, pButtons) : -1;
}

// pWhat goes to the log only; the user gets the same general text in each case.
void TShoppingCartViewer::NotAvailable(const QString& pWhat) {
  TLogInfo::AddLog(QStringLiteral("carts: %1 is not available").arg(pWhat));
  Ask(LString("IDSCART_NotAvailable", "Diese Funktion ist nicht verfügbar."), QString(),
      {LString("IDBUTTON_OK", "Ok")});
}

void TShoppingCartViewer::ShowSaveFailed(const QString& pFilename) {
  TLogInfo::AddLog(QStringLiteral("carts: saving %1 failed").arg(pFilename));
  Ask(LString("IDSCART_Error_SaveCart",
              "Der Warenkorb konnte nicht gespeichert werden!\r\nEntweder ein anderer Nutzer hat einen "
              "gleichnamigen Warenkorb angelegt,\r\noder Sie dürfen im Zielverzeichnis nichts speichern."),
      LString("IDSCART_Error_SaveTitle", "Fehler beim Speichern eines Warenkorbs"),
      {LString("IDBUTTON_OK", "Ok")});
}

// An explicit SaveCart only returns false, since OnSaveFailed is kept for automatic saves and the
// one on closing, so the message has to be raised here. The edit stays in the open cart either
// way.
void TShoppingCartViewer::SaveAfterEdit() {
  if (!vCart->SaveCart()) ShowSaveFailed(Filepath());
}

bool TShoppingCartViewer::RunWithProgress(int pMaximum, const std::function<bool()>& pWork) {
  // Declared outside the try block, so the progress display is closed and the former enabled state
  // restored after a normal return and after an exception alike.
  const TSCViewerBusy lBusy(this, QString(), QString(), pMaximum);
  try {
    return pWork();
  } catch (...) {
    // An exception counts as failure, but changes pWork made before it are not undone. Callers
    // therefore refresh the window whatever the result.
    return false;
  }
}

bool TShoppingCartViewer::DoMenuAction(const QString& pActionText) {
  // Comes before the focused position is read, so that an edit still open in the window is ended
  // before a command works with the positions.
  if (vWindow) vWindow->EndEdit();
  // Upper case is used for the lookup only; pActionText itself keeps its letters, which the URL
  // action below relies on.
  const int lAction = TLMRMenuActionTranslate::ActionFromString(pActionText.toUpper());
  try {
    TSCPositionArticle* lFocused = vWindow ? AsArticle(vWindow->FocusedPosition()) : nullptr;
    switch (lAction) {
      case kActHelp:
        if (ISCViewerDesktop* lDesktop = SCViewerDesktop())
          lDesktop->ShowHelp(vWindow ? vWindow->HelpTopic() : 0);
        return true;
      case kActClose:
        // Closes the window only; the owner's OnSCClose is not asked here, in contrast to the
        // archive command.
        CloseForm();
        return true;
      case kActRenumber:
        return RenumberPositions();
      case kActReloadPrices:
        return RecalcPositions(kSCReload);
      case kActRecalcMetalfactors:
        return RecalcPositions(TSCRecalcFlags{rfCalculateMetalSurcharges});
      case kActRecalcConditions:
        return RecalcPositions(TSCRecalcFlags{rfReloadConditions, rfCalculateCustomerPrices});
      case kActDetails:
      case kActGroupEdit:
        return EditCurrentPosition();
      case kActCreateGroup:
        return CreateGroupAtCurrentPosition();
      case kActDelete:
        return DeleteSelectedPositions();
      case kActCopyNumber:
        return CopyNumbersToClipBoard();
      case kActCopy:
        return CopyPositionsToClipBoard();
      case kActPaste:
        return PastePositionsFromClipBoard();
      case kActShowInCatalog:
        // Needs a focused article: with a group or nothing focused the command ends as false and
        // the owner is not called.
        return lFocused && MenuAction(lAction, {lFocused->PartNo().GetCompleteNumber()});
      case kActSearchSuccessor:
        return lFocused &&
               MenuAction(lAction, {lFocused->PartNo().GetCompleteNumber(), QStringLiteral("SHOW")});
      case kActINetSupport:
        return OpenURLKey(QStringLiteral("ServiceSupportURL"));
      // The imports into a cart of their own (113 to 115, 120) go the same
      // way; the catalogue runs them as from its own menu.
      case kActQuickorder:
      case kActImportListfile:
      case kActImportPosList:
      case kActImportVSR:
      case kActImportComplete:
      case kActImportOldCart:
      case kActImportConfigurator:
      case kActSaveOfferAsOrder:
        return MenuAction(lAction, {});
      case kActPasteFromTemplate:
        return PastePositionsFromTemplate();
      case kActPrint:
        return PrintCart();
      case kActExportListfile:
      case kActExportPosList:
      case kActExportVSR:
      case kActExportComplete:
      case kActExportCustom:
      case kActExportWord:
      case kActCreateProposal:
        return ExportCart(lAction);
      case kActRename:
        return RenameCart();
      case kActToArchive:
        return Archivate();
      case TLMRMenuActionTranslate::cURLAction:
        // Drops the four characters in front of the key and passes the rest on in its original
        // letter case.
        return OpenURLKey(pActionText.mid(4));
      default:
        return false;
    }
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: the command %1 failed").arg(pActionText));
    return false;
  }
}

bool TShoppingCartViewer::OpenURLKey(const QString& pKey) {
  // The shared controller serves only as proof that URLs are available; a local one is built below
  // so that variables resolve against this viewer's focused position.
  if (!vBasedataController || !vBasedataController->URLController()) return false;
  // The viewer's own variables (the focused order number) go into the URL.
  TURLController lURLs(
      vBasedataController->URLData(),
      [this](const QString& pText, TSWVarEncodeType pEncode) { return ParseText(pText, pEncode); });
  const QString lURL = lURLs.GetURL(pKey);
  if (lURL.isEmpty()) return false;
  ISCViewerDesktop* lDesktop = SCViewerDesktop();
  return lDesktop && lDesktop->OpenURL(lURL);
}

QString TShoppingCartViewer::ParseText(const QString& pText, TSWVarEncodeType pEncode) {
  // Built on first use and kept. The callback asks GetVarValue anew for each variable, so a later
  // change of focus shows up without a new parser.
  if (!vVarParser)
    vVarParser = std::make_unique<TSWVarController>(
        [this](TSWVarName pVarName, const QString& pParam) { return GetVarValue(pVarName, pParam); });
  return vVarParser->Parse(pText, pEncode);
}

QString TShoppingCartViewer::GetVarValue(TSWVarName pVarName, const QString& pParam) {
  // An article variable gives the empty text when a group or nothing is focused. Variables not
  // listed below also give the empty text, while those for language, region, price or paths go to
  // the base data controller.
  TSCPositionArticle* lFocused = vWindow ? AsArticle(vWindow->FocusedPosition()) : nullptr;
  switch (pVarName) {
    case swvPartNo:
      return lFocused ? lFocused->PartNo().GetCompleteNumber() : QString();
    case swvPartNoBase:
      return lFocused ? lFocused->PartNoBase().GetCompleteNumber() : QString();
    case swvCartID:
      return SCData() ? SCData()->GetValueFromName(pParam) : QString();
    case swvDataLanguage:
    case swvDataLanguageOld:
    case swvGUILanguage:
    case swvRegion:
    case swvRegionOld:
    case swvShownCurrency:
    case swvURL:
    case swvListPrice:
    case swvRelease:
    case swvLTempPath:
    case swvConfBasePath:
      return vBasedataController ? vBasedataController->GetVarFromName(pVarName, pParam) : QString();
    default:
      return QString();
  }
}

bool TShoppingCartViewer::RenumberPositions() {
  if (!SCData()) return false;
  TSCPositionGroup* lRoot = SCData()->Positions();
  const bool lResult =
      RunWithProgress(ArticleCount(lRoot), [&] { return lRoot->RenumberAll(0, ProgressHook()); });
  // Refreshed after a failure too, as some numbers may have changed before it.
  RefreshPositions();
  return lResult;
}

bool TShoppingCartViewer::RecalcPositions(TSCRecalcFlags pFlags) {
  if (!SCData()) return false;
  // The progress maximum allows four steps per article, so 25 articles give 100.
  const bool lResult = RunWithProgress(4 * ArticleCount(SCData()->Positions()),
                                       [&] { return SCData()->RecalcPositions(pFlags); });
  RefreshAll();
  return lResult;
}

// The empty text means the name can be used, anything else is the message to show. Without a
// document only the characters are checked.
QString TShoppingCartViewer::CheckNewCartName(const QString& pName) const {
  if (!IsValidFilename(pName))
    return LString("IDSCCREATE_ERROR_ILLEGALCHARSINFILENAME", "Unerlaubte Zeichen im Namen!");
  if (SCData()) {
    // Built with the cart's own type and folder, so a cart of the same name elsewhere does not
    // matter. With "offer1" on disk, "Offer1" is refused as well, and so is the cart's present
    // name once its file exists.
    const QString lPath =
        TSCTemplate::MakeFilepath(SCData()->OrderType(), SCData()->LocationPath.vValue, pName);
    // Cart files are told apart without regard to letter case, as on their first home.
    if (QFileInfo::exists(lPath) || !ResolvePathNoCase(lPath).isEmpty())
      return LString("IDSCCREATE_ERROR_ALREADYEXISTS",
                     "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!");
  }
  return QString();
}

bool TShoppingCartViewer::RenameCart() {
  if (!SCData()) return false;
  ISCViewerDialogs* lDialogs = SCViewerDialogs();
  if (!lDialogs) {
    NotAvailable(QStringLiteral("renaming"));
    return false;
  }
  const QRect lArea = vWindow ? vWindow->Geometry() : QRect();
  // Places the dialog a quarter of the way into the window: at (100, 80) with a size of 800 by 600
  // that is (300, 230). Without a window the empty rectangle gives (0, 0).
  const QPoint lAt(lArea.left() + lArea.width() / 4, lArea.top() + lArea.height() / 4);
  const QString lName = lDialogs->Input(
      Form(), LString("IDSCART_RenameCart", "Warenkorb umbenennen"),
      LString("IDSCART_RenameCartInfo", "Bitte geben sie einen neuen Namen für Ihren Warenkorb ein"),
      LString("IDBUTTON_SAVE", "Speichern"), LString("IDBUTTON_CANCEL", "Abbruch"), Name(), lAt,
      [this](const QString& pText, QString& pError) {
        // The check runs inside the dialog, on the text typed there, so the name is not checked
        // again after Input returns.
        pError = CheckNewCartName(pText);
        return pError.isEmpty();
      });
  if (lName.isEmpty()) return false;
  return RenameCart(SCData()->LocationPath.vValue, lName);
}

bool TShoppingCartViewer::RenameCart(const QString& pNewPath, const QString& pNewName) {
  const bool lResult = vCart->RenameCart(pNewPath, pNewName);
  // Runs whatever the result, so the title shows the name the cart really has after a failed
  // attempt too.
  if (vWindow) vWindow->RefreshTitle();
  return lResult;
}

bool TShoppingCartViewer::CreateGroupAtCurrentPosition() {
  if (!SCData()) return false;
  try {
    TSCPositionGroup* lRoot = SCData()->Positions();
    const QString lBase = LString("IDSCPOSGROUP_DefaultName", "Gruppe");
    QString lName;
    // Takes the lowest free number: with "Gruppe 1" and "Gruppe 3" present the new group becomes
    // "Gruppe 2".
    for (int i = 1;; ++i) {
      lName = lBase + QLatin1Char(' ') + QString::number(i);
      if (!lRoot->FindGroupFromName(lName)) break;
    }
    TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(lName);
    lRoot->Sort();
    if (lGroup) {
      RefreshPositions();
      if (vWindow) vWindow->FocusPosition(lGroup);
      // The result is ignored on purpose of the flow: cancelling the dialog leaves the new group
      // in the cart under its default name, and the command still counts as done.
      EditGroup(lGroup);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool TShoppingCartViewer::DeleteSelectedPositions() {
  if (!SCData() || !vWindow) return false;
  try {
    const std::vector<TSCPosition*> lSelected = vWindow->SelectedPositions();
    // An empty selection is a handled command, not a failure, and so is answering no below.
    if (lSelected.empty()) return true;
    QStringList lNumbers;
    QStringList lNames;
    for (TSCPosition* lPosition : lSelected) {
      // Articles are named by position number and groups by name, each kind in its own sentence; a
      // mixed selection gives two lines.
      if (AsArticle(lPosition)) lNumbers << QString::number(lPosition->PosNumber());
      if (TSCPositionGroup* lGroup = AsGroup(lPosition)) lNames << lGroup->Name();
    }
    QString lText;
    if (!lNumbers.isEmpty())
      lText =
          FillPlaceholders(LString("IDSCART_AskDelPos", "Möchten Sie die Position(en) %s wirklich löschen?"),
                           {lNumbers.join(QStringLiteral(", "))});
    if (!lNumbers.isEmpty() && !lNames.isEmpty()) lText += kCRLF;
    if (!lNames.isEmpty())
      lText += FillPlaceholders(
          LString("IDSCART_AskDelPosGroup", "Möchten Sie die Gruppe(n) %s wirklich löschen?"),
          {lNames.join(QStringLiteral(", "))});
    // Yes is the first button.
    if (Ask(lText, QString(), {LString("IDBUTTON_YES", "Ja"), LString("IDBUTTON_NO", "Nein")}) != 0)
      return true;
    // Keeps the removed positions alive until the loop is through. If a group comes before its own
    // child in lSelected, freeing the group at once would leave the child's pointer dangling when
    // its Parent() is read.
    std::vector<std::unique_ptr<TSCPosition>> lRemoved;
    for (TSCPosition* lPosition : lSelected)
      if (TSCPositionGroup* lParent = AsGroup(lPosition->Parent()))
        if (std::unique_ptr<TSCPosition> lTaken = lParent->Extract(lPosition))
          lRemoved.push_back(std::move(lTaken));
    // Freed together: a selected child of a selected group was taken out first or stays inside.
    lRemoved.clear();
    RefreshAll();
    return true;
  } catch (...) {
    return false;
  }
}

// The type of the focused position picks the dialog, not the command, so the details and group
// edit commands do the same thing.
bool TShoppingCartViewer::EditCurrentPosition() {
  TSCPosition* lFocused = vWindow ? vWindow->FocusedPosition() : nullptr;
  if (TSCPositionArticle* lArticle = AsArticle(lFocused)) return EditArticle(lArticle);
  if (TSCPositionGroup* lGroup = AsGroup(lFocused)) return EditGroup(lGroup);
  return false;
}

bool TShoppingCartViewer::EditArticle(TSCPositionArticle* pPosition) {
  ISCViewerDialogs* lDialogs = SCViewerDialogs();
  if (!lDialogs || !SCData()) {
    NotAvailable(QStringLiteral("the position dialog"));
    return false;
  }
  bool lMoved = false;
  // The dialog changes the position live; a save in between would write it
  // half-edited, so the automatic save waits until the dialog is closed.
  SCData()->SetAutosaveHeld(true);
  bool lResult = false;
  try {
    lResult = lDialogs->EditPosition(
        Form(), pPosition, vBasedataController,
        [this](TSCPositionArticle* pArticle, QObject* pDialog) {
          return OnReconfigureArticle && OnReconfigureArticle(this, pArticle, pDialog);
        },
        lMoved);
  } catch (...) {
    // Caught here so that control still reaches the line that releases the automatic save; an
    // exception that left the method would keep it held.
    lResult = false;
  }
  SCData()->SetAutosaveHeld(false);
  // A cancelled dialog ends here, without refresh or save.
  if (!lResult) return false;
  if (lMoved)
    if (TSCPositionGroup* lParent = AsGroup(pPosition->Parent())) lParent->Sort();
  RefreshAll();
  // pPosition is still valid after sorting and refreshing, and the focus is set last, on the
  // rebuilt view.
  if (vWindow) vWindow->FocusPosition(pPosition);
  SaveAfterEdit();
  return true;
}

bool TShoppingCartViewer::EditGroup(TSCPositionGroup* pGroup) {
  ISCViewerDialogs* lDialogs = SCViewerDialogs();
  if (!lDialogs || !SCData()) {
    NotAvailable(QStringLiteral("the group dialog"));
    return false;
  }
  qint32 lDefMin = -1;
  qint32 lDefMax = -1;
  pGroup->GetDefaultGroupPosNumberSettings(lDefMin, lDefMax);
  // Taken before the dialog, which changes the group directly, so that the comparison below can
  // tell whether the numbering settings changed.
  const QString lSettings = pGroup->PosNumberSettingsAsString();
  if (!lDialogs->EditGroup(Form(), pGroup, vBasedataController, lDefMin,
                           SCData()->Positions()->PosNumberStep()))
    return false;
  // Renumbers only if the group asks for it and its settings differ from before, so merely
  // renaming a group leaves its position numbers alone.
  if (pGroup->PosNumberAutoRenumber() && pGroup->PosNumberSettingsAsString() != lSettings) {
    RunWithProgress(ArticleCount(pGroup), [&] {
      const bool lDone = pGroup->RenumberGroup(ProgressHook());
      // New numbers can change the group's place among its siblings. The root has no parent, hence
      // the test.
      if (TSCPositionGroup* lParent = pGroup->ParentGroup()) lParent->Sort();
      return lDone;
    });
    RefreshPositions();
    if (vWindow) vWindow->FocusPosition(pGroup);
  } else {
    RefreshAll();
  }
  // Reached whether or not renumbering succeeded; the new settings are saved in both cases.
  SaveAfterEdit();
  return true;
}

bool TShoppingCartViewer::CopyNumbersToClipBoard() {
  if (!vWindow) return false;
  QStringList lNumbers;
  // Selected groups are skipped. A selection without articles still puts an empty text on the
  // clipboard, unlike CopyPositionsToClipBoard, which then leaves it alone.
  for (TSCPosition* lPosition : vWindow->SelectedPositions())
    if (TSCPositionArticle* lArticle = AsArticle(lPosition))
      lNumbers << lArticle->PartNo().GetCompleteNumber();
  ISCViewerDesktop* lDesktop = SCViewerDesktop();
  return lDesktop && lDesktop->SetClipboardText(lNumbers.join(kCRLF));
}

bool TShoppingCartViewer::CopyPositionsToClipBoard() {
  if (!vWindow) return false;
  const QString lText = TSCClipboard::PositionsToText(vWindow->SelectedPositions());
  ISCViewerDesktop* lDesktop = SCViewerDesktop();
  return !lText.isEmpty() && lDesktop && lDesktop->SetClipboardText(lText);
}

bool TShoppingCartViewer::PastePositionsFromClipBoard() {
  ISCViewerDesktop* lDesktop = SCViewerDesktop();
  return lDesktop && PastePositionsFromText(lDesktop->ClipboardText());
}

bool TShoppingCartViewer::PastePositionsFromText(const QString& pText) {
  // Text that yields no group ends the command before the cart is touched. The group belongs to
  // this method and is emptied by the paste.
  std::unique_ptr<TSCPositionGroup> lGroup = TSCClipboard::GroupFromText(pText);
  return lGroup && PastePositionsFromGroup(lGroup.get());
}

// Moves the positions instead of copying them: pGroup is empty after a successful run, so a caller
// that needs them afterwards must pass in a copy.
bool TShoppingCartViewer::PastePositionsFromGroup(TSCPositionGroup* pGroup) {
  if (!SCData() || !pGroup) return false;
  TSCPositionGroup* lRoot = SCData()->Positions();
  const qint32 lStart = lRoot->GetNewValidPosNum();
  // Without a valid start number nothing is moved and pGroup stays as it was.
  if (lStart < 1) return false;
  QString lNumbers;
  const bool lResult = RunWithProgress(5 * ArticleCount(lRoot), [&] {
    qint32 lNext = lStart;
    // Numbers are given while the positions are still apart from the cart. Starting at 40 with a
    // step of 10, three articles become 40, 50 and 60; the lower limit of 1 keeps a step of 0 from
    // giving them all the same number.
    NumberFrom(pGroup, lNext, std::max(SCData()->GetPositionStepWidth(), qint32(1)), ProgressHook());
    // Has to be read before the loop empties pGroup. The list then limits the recalculation to the
    // pasted positions. The loop takes index 0 each time, which keeps their order.
    lNumbers = pGroup->GetPosNumberList();
    while (pGroup->PosCount() > 0) lRoot->Append(pGroup->Extract(pGroup->GetPositionByIndex(0)));
    return SCData()->RecalcPositions(lNumbers, kSCReload);
  });
  RefreshAll();
  return lResult;
}

bool TShoppingCartViewer::PastePositionsFromTemplate(const QString& pFilename) {
  if (!OnGetTemplate) return false;
  // The template is held here until the paste is over, because its positions are moved out of it.
  std::unique_ptr<TSCTemplate> lTemplate = OnGetTemplate(this, pFilename);
  return lTemplate && PastePositionsFromTemplate(lTemplate.get());
}

bool TShoppingCartViewer::PastePositionsFromTemplate(TSCTemplate* pTemplate) {
  return pTemplate && PastePositionsFromGroup(pTemplate->Positions());
}

bool TShoppingCartViewer::PrintCart() {
  if (!SCData()) return false;
  TSCCartPrintKind lKind = cpkOffer;
  switch (SCData()->OrderType()) {
    case kSCTypeOrder:
      // An order with no state counts as not approved and gets cpkOrderTest; osApproved and the
      // states after it get cpkOrderRequest.
      lKind = SCData()->Header()->State && SCData()->Header()->State->Value() >= osApproved ? cpkOrderRequest
                                                                                            : cpkOrderTest;
      break;
    case kSCTypeOffer:
    case kSCTypeTemplate:
      lKind = cpkOffer;
      break;
    default:
      return false;
  }
  const TSCPrinterFactory& lFactory = SCPrinterFactory();
  std::unique_ptr<ISCCartPrinter> lPrinter =
      lFactory ? lFactory(Form(), lKind, vBasedataController) : nullptr;
  if (!lPrinter) {
    NotAvailable(QStringLiteral("printing a cart"));
    return false;
  }
  // The order matters: printing starts only once FillData has taken over the cart.
  return lPrinter->FillData(SCData(), lKind) && lPrinter->LetsDoDaPrint();
}

bool TShoppingCartViewer::ExportCart(int pAction) {
  if (!SCData()) return false;
  TSCExportKind lKind = sekListfile;
  switch (pAction) {
    case kActExportListfile:
      lKind = sekListfile;
      break;
    case kActExportPosList:
      lKind = sekPosList;
      break;
    case kActExportVSR:
      lKind = sekVSR;
      break;
    case kActExportComplete:
      lKind = sekComplete;
      break;
    case kActExportCustom:
      lKind = sekCustom;
      break;
    case kActExportWord:
    // A proposal is the same export as the Word one; the two differ only at the end, where the
    // proposal's file is opened.
    case kActCreateProposal:
      lKind = sekWord;
      break;
    default:
      return false;
  }
  const TSCExportFactory& lFactory = SCExportFactory();
  std::unique_ptr<ISCCartExport> lExport = lFactory ? lFactory(lKind, vBasedataController) : nullptr;
  if (!lExport) {
    NotAvailable(QStringLiteral("this cart export"));
    return false;
  }
  // Goes into the export as the cart's name; after Go it is taken as the file to open.
  QString lTarget = Name();
  const QString lLanguage = vBasedataController ? vBasedataController->CurrentDataLanguage() : QString();
  bool lResult = false;
  try {
    lResult = lExport->Go(Form(), SCData(), lLanguage, lTarget);
  } catch (...) {
    // An exception and a plain false end in the same log entry and message.
    lResult = false;
  }
  if (!lResult) {
    TLogInfo::AddLog(QStringLiteral("carts: exporting %1 failed").arg(Name()));
    Ask(LString("IDSCEXPORT_Error", "Der Warenkorb konnte nicht exportiert werden!"), QString(),
        {LString("IDBUTTON_OK", "OK")});
    return false;
  }
  if (pAction == kActCreateProposal && !lTarget.isEmpty())
    if (ISCViewerDesktop* lDesktop = SCViewerDesktop()) lDesktop->OpenFile(lTarget);
  return true;
}
