/*
 * Carries out the commands of a catalogue window. DoMenuAction takes an action as text and
 * DoParamMenuAction one as a number with parameters; both hand the work to the interfaces in
 * vTargets (window, navigation, search, carts, customers and others) and then let SetMenues bring
 * the menu in line with the new state. The cart methods move articles from a number or from the
 * quick order into a cart and tell the user the outcome. Texts come from Text with a built-in
 * default, and failures are mostly logged here instead of being passed up.
 */
#include "catalog/LMRCatalog.h"

#include <QFileInfo>
#include <QLocale>

#include "catalog/LMRCatalogActions.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"

namespace {

QString key(int pAction) { return TLMRMenuActionTranslate::StringFromAction(pAction); }

// Fills the "%s" of a text in order; a value's own "%s" stays as it is.
QString formatS(const QString& pText, const QStringList& pValues) {
  // Only pText is searched, never the result, which is what protects the inserted values: "A %s in
  // %s" with "x%s" and "C" gives "A x%s in C". Surplus values are ignored, and a placeholder
  // without a value stays in the text.
  QString lResult;
  int lFrom = 0;
  for (const QString& v : pValues) {
    const int p = pText.indexOf(QStringLiteral("%s"), lFrom);
    if (p < 0) break;
    lResult += pText.mid(lFrom, p - lFrom) + v;
    lFrom = p + 2;
  }
  return lResult + pText.mid(lFrom);
}

}  // namespace

TLMRCatalogFormHandle::TLMRCatalogFormHandle(const TLMRCatalogTargets& pTargets,
                                             const TURLController* pURLController,
                                             TGetSettingsHookFunc pReadSetting,
                                             TSetSettingsHookFunc pWriteSetting)
    : vTargets(pTargets),
      vURLController(pURLController),
      FReadSetting(std::move(pReadSetting)),
      FWriteSetting(std::move(pWriteSetting)) {}

QString TLMRCatalogFormHandle::Text(const char* pKey, const QString& pDefault) const {
  return FText ? FText(QString::fromLatin1(pKey), pDefault) : pDefault;
}

// Gives no result to the caller: a missing controller is passed over silently, an unknown key or a
// failed opening is logged.
void TLMRCatalogFormHandle::OpenURLKey(const QString& pKey) {
  if (!vURLController) return;
  const QString lURL = vURLController->GetURL(pKey);
  if (lURL.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Catalogue: no URL for the key %1").arg(pKey));
    return;
  }
  if (!vURLController->ShowURLExternal(nullptr, lURL))
    TLogInfo::AddLog(QStringLiteral("Catalogue: the URL of %1 could not be opened").arg(pKey));
}

void TLMRCatalogFormHandle::DoMenuAction(const QString& pAction) {
  // The upper-case copy serves only to look up the action; pAction keeps its spelling for the
  // parameter of a URL action.
  const QString lText = pAction.toUpper();
  const int lAction = TLMRMenuActionTranslate::ActionFromString(lText);
  auto& t = vTargets;
  switch (lAction) {
    case aQuit:
      t.Window->CloseForm();
      break;
    case aCustomerMasterdata:
    case aCustomerConditions:
    case aCustomerNumbers:
    case aPersonalize:
    case aCustomerArticlesImport: {
      const bool lRan = t.Customers->RunCustomerAction(lAction, {});
      // After a personalisation the views are refreshed whatever it gave:
      // a failed run may still have stored the customer's data.
      const bool lChanged = lAction == aPersonalize ||
                            (lRan && lAction != aCustomerMasterdata && lAction != aCustomerArticlesImport);
      // Conditions and numbers report a change only after a successful run, master data and the
      // import not at all.
      if (lChanged && FOnConditionsChange) FOnConditionsChange();
      break;
    }
    case aCustomerArticlesNew:
    case aCustomerArticlesEdit:
    case aCustomerArticlesDelete:
      DoParamMenuAction(lAction, {});
      break;
    case aMetalData:
    case aSettings:
    case aHelpAbout:
    case aArticledataExport:
    case aBookmarkManager:
    case aBookmarkAdd:
    case aNodeDataExport:
      t.Dialogs->RunDialog(lAction);
      break;
    case aSearchQuick: {
      // With text in the search field the quick search starts, without it the complete one.
      const QString lSearch = t.Search->SearchText();
      if (lSearch.isEmpty())
        t.Search->CompleteSearch();
      else
        t.Search->QuickAndCompleteSearch(lSearch);
      break;
    }
    case aSearchComplete:
      t.Search->CompleteSearch();
      break;
    case aSearchResultlist:
      if (t.Search->HasResults()) t.Search->ShowResultList();
      break;
    case aShowCurrentArticle: {
      QString lKey;
      // Nothing happens when no row is current.
      if (t.Navigation->CurrentRowKey(lKey)) t.Details->ShowArticle(lKey);
      break;
    }
    case aDatasheetPrint:
      t.Window->DatasheetPrint();
      break;
    case aDatasheetClipboard:
      t.Window->DatasheetClipboard();
      break;
    case aDatasheetSave:
      t.Window->DatasheetSave();
      break;
    case aCustomerArticlesShow:
      t.Navigation->GotoCustomerArticles();
      break;
    case aHelpContent:
      t.Window->ShowHelpTopic(0);
      break;
    case aHelpContext:
      t.Window->ShowHelpTopic(-1);
      break;
    case aCartNew:
      t.Carts->CartDialog(true, {1, 2, 3});
      break;
    case aCartOpen:
      t.Carts->CartDialog(false, {1, 2, 3});
      break;
    case aQuickorder:
      t.Quickorder->Show();
      break;
    case aCartExplorer: {
      const QString lFolder = t.Carts->CartsFolder();
      // An empty folder is not handed to OpenPath but goes straight to the log.
      if (lFolder.isEmpty() || !t.Window->OpenPath(lFolder))
        TLogInfo::AddLog(QStringLiteral("Catalogue: the carts folder %1 could not be opened").arg(lFolder));
      break;
    }
    case aKorvaneHome:
      OpenURLKey(QStringLiteral("MkInternetKorvaneHome"));
      break;
    case aTQ55Home:
      OpenURLKey(QStringLiteral("MKInternetTQ55Home"));
      break;
    case aBazaarHome:
      OpenURLKey(QStringLiteral("MKInternetBAZAARHome"));
      break;
    case aUpdateSearch:
      if (FOnCheckForOnlineUpdates) FOnCheckForOnlineUpdates();
      break;
    case aTQ55Updates:
      OpenURLKey(QStringLiteral("MKInternetTQ55Updates"));
      break;
    case aServiceSupportHome:
      OpenURLKey(QStringLiteral("ServiceSupportHome"));
      break;
    case aVUL: {
      const QString lBase = vDataFolder + QStringLiteral("Settings/Default/");
      // The PDF is tried first; if it cannot be opened, the HTM text of the same folder is shown
      // in a window instead.
      if (!t.Window->OpenPath(lBase + QStringLiteral("VuL.PDF"))) {
        TLogInfo::AddLog(
            QStringLiteral("Catalogue: %1 could not be opened, showing the text").arg(lBase + "VuL.PDF"));
        t.Window->ShowTextFile(lBase + QStringLiteral("VuL.HTM"),
                               Text("IDVULDLG_TITLE", QStringLiteral("Verkaufs- und Lieferbedingungen")),
                               Text("IDBUTTON_OK", QStringLiteral("OK")), QString());
      }
      break;
    }
    case 111:
    case 112:
    case 113:
    case 114:
    case aImportOldCart:
    case aImportConfigurator:
      t.Carts->Import(lAction);
      // All of these share one entry; the action number tells Import which kind is wanted.
      break;
    case aImportOldKDB: {
      const QString lProgram = vProgramFolder + QStringLiteral("Crossfold");
      // Checked before the start, so that the log tells a missing program from one that would not
      // run.
      if (!QFileInfo::exists(lProgram))
        TLogInfo::AddLog(QStringLiteral("Catalogue: %1 is missing").arg(lProgram));
      // Its program folder is Lumora's, also where the build runs it apart from an installation.
      else if (!t.Window->StartDetached(lProgram, {QStringLiteral("PATH=") + vProgramFolder}))
        TLogInfo::AddLog(QStringLiteral("Catalogue: %1 could not be started").arg(lProgram));
      break;
    }
    case aVersionHistory:
      if (FOnShowVersionHistory) FOnShowVersionHistory();
      break;
    case aInfo:
      ShowExternalInfoFile(true);
      break;
    case aCartFromArchive:
      t.Carts->CartFromArchive();
      break;
    case aNodeImageToClipboard:
      t.Window->NodeImageToClipboard();
      break;
    case aNodeImageToFile: {
      QString lFile;
      // A failure that leaves the file name empty brings neither a log entry nor a message, as
      // there is no file to name.
      if (!t.Window->NodeImageToFile(lFile) && !lFile.isEmpty()) {
        // A failed save is told, not swallowed.
        TLogInfo::AddLog(QStringLiteral("Catalogue: the node picture could not be saved to %1").arg(lFile));
        t.Window->ShowMessage(formatS(Text("IDCATALOG_NodeImageSaveFail",
                                           QStringLiteral("Das Bild konnte nicht gespeichert werden: %s")),
                                      {lFile}),
                              Text("IDBUTTON_CLOSE", QStringLiteral("Schließen")));
      }
      break;
    }
    case TLMRMenuActionTranslate::cURLAction:
      // Gets the text as it was passed in, since the upper-case copy would change the key.
      OpenURLKey(TLMRMenuActionTranslate::ParamFromActionString(lAction, pAction));
      break;
    default:
      break;
  }
  // After an action such as aQuit the form may no longer be visible, and its menus are then left
  // alone.
  if (t.Window->IsFormVisible()) SetMenues();
}

// The last parameter is the node and the first the row to find in it; with a single parameter both
// are the same text. The list must not be empty, which DoParamMenuAction checks before the call.
// The node is looked up in the tree of type 0 and version 1.
bool TLMRCatalogFormHandle::GotoMasternode(const QStringList& pParams) {
  auto& n = *vTargets.Navigation;
  if (!n.GotoNode(TLMRTreeKey::Create(0, 1.0f, pParams.last()))) return false;
  bool lFound = false;
  if (n.TabExists(0)) {
    n.SetCurrentTab(0);
    lFound = n.GridMoveTo(pParams.first());
  }
  // The second tab is tried only when the first is missing or lacks the row. If neither has it,
  // the result is false, but the node reached and the tab tried last stay current.
  if (!lFound && n.TabExists(1)) {
    n.SetCurrentTab(1);
    lFound = n.GridMoveTo(pParams.first());
  }
  return lFound;
}

bool TLMRCatalogFormHandle::GotoNode(const QStringList& pParams) {
  if (pParams.size() != 3) return false;
  bool ok = false;
  // An unreadable type or version falls back to 1 instead of failing: "x", "2.5" and "K" lead to
  // the node K in the tree of type 1 and version 2.5.
  int lType = pParams[0].toInt(&ok);
  if (!ok) lType = 1;
  // The C locale expects a point as the decimal separator, whatever the language of the system.
  float lVersion = QLocale::c().toFloat(pParams[1], &ok);
  if (!ok) lVersion = 1.0f;
  auto& n = *vTargets.Navigation;
  // Tested before moving, so that an unknown tree leaves the navigation where it is.
  if (!n.TreeExists(lType, lVersion)) return false;
  if (!n.GotoNode(TLMRTreeKey::Create(lType, lVersion, pParams[2]))) return false;
  n.SetCurrentTab(2);
  return true;
}

// The result tells whether the action succeeded. It stays false for the actions that open a URL,
// since OpenURLKey reports nothing, and for unknown ones.
bool TLMRCatalogFormHandle::DoParamMenuAction(int pAction, const QStringList& pParams) {
  auto& t = vTargets;
  const QString lFirst = pParams.isEmpty() ? QString() : pParams.first();
  bool lResult = false;
  QString lComplete;
  switch (pAction) {
    case aShowCurrentArticle:
      lResult = !lFirst.isEmpty() && t.Details->ShowArticle(lFirst);
      break;
    case aPartNoDataToClipboard:
      // Loading comes first because ArticleDataToClipboard takes no number. LoadArticle also fills
      // lComplete, which the cart and quick-order actions below pass on in place of the number
      // given.
      if (!lFirst.isEmpty() && t.Details->LoadArticle(lFirst, true, lComplete)) {
        t.Details->ArticleDataToClipboard();
        lResult = true;
      }
      break;
    case aEditCustomerPartNo:
    case aCustomerArticlesNew:
    case aCustomerArticlesEdit:
    case aCustomerArticlesDelete:
      lResult = t.Customers->RunCustomerAction(pAction, pParams);
      // The grid is read again whatever the action returned.
      t.Navigation->RefreshGrid();
      break;
    case aServiceSupportINET:
      OpenURLKey(QStringLiteral("ServiceSupportURL"));
      break;
    case aGotoMasternode:
      lResult = !pParams.isEmpty() && GotoMasternode(pParams);
      break;
    case aGotoNode:
      lResult = GotoNode(pParams);
      break;
    case aSelectionIntoCart:
      // The numbers go in before the window shows, and stay in the quick order even if it does not
      // open.
      for (const QString& p : pParams) t.Quickorder->AddPartNo(p);
      lResult = t.Quickorder->Show();
      break;
    case aArticleIntoCart:
      if (!lFirst.isEmpty() && t.Details->LoadArticle(lFirst, true, lComplete))
        lResult = PutArticleIntoShoppingCart(lComplete, false, 1);
      break;
    case aGotoNextnode:
      lResult = false;
      break;
    case aImageDatabaseINET:
      OpenURLKey(QStringLiteral("OnlineImageDBURL"));
      break;
    case aArticleIntoQO:
      // Here the window must open first; if it does not, the article is not added.
      if (!lFirst.isEmpty() && t.Details->LoadArticle(lFirst, true, lComplete) && t.Quickorder->Show()) {
        t.Quickorder->AddPartNo(lComplete);
        lResult = true;
      }
      break;
    case aPartNoImageToClipboard:
    case aPartNoImageToFile:
      if (!lFirst.isEmpty() && t.Details->LoadArticle(lFirst, false, lComplete)) {
        if (pAction == aPartNoImageToClipboard)
          t.Details->ArticleImageToClipboard();
        else
          t.Details->ArticleImageToFile();
        lResult = true;
      }
      break;
    default:
      break;
  }
  // Unlike DoMenuAction this does not ask whether the form is visible.
  SetMenues();
  return lResult;
}

void TLMRCatalogFormHandle::SetMenues() {
  // While the form is being set up the other targets are not yet asked for their state.
  if (vInitializing || !vTargets.Menus) return;
  auto& m = *vTargets.Menus;
  auto& n = *vTargets.Navigation;
  const bool lInternet = HasInternet();
  // False on the customer articles and also when no node is current; the entries for customer
  // articles follow its negation.
  const bool lNormalNode = n.HasCurrentNode() && !n.CurrentNodeIsCustomerArticles();
  QString lRowKey;
  // Both are needed: a row may be current and still have no key to act on.
  const bool lHasRow = n.CurrentRowKey(lRowKey) && !lRowKey.isEmpty();
  m.SetMenueEnabled(key(aCustomerArticlesShow), lNormalNode);
  m.SetMenueEnabled(key(aCustomerArticlesNew), !lNormalNode);
  m.SetMenueEnabled(key(aCustomerArticlesImport), !lNormalNode);
  m.SetMenueEnabled(key(aCustomerArticlesEdit), !lNormalNode && lHasRow);
  m.SetMenueEnabled(key(aCustomerArticlesDelete), !lNormalNode && lHasRow);
  m.SetMenueEnabled(key(aDatasheet), n.CurrentTab() == 2);
  m.SetMenueEnabled(key(aSearchResultlist), vTargets.Search && vTargets.Search->HasResults());
  m.SetMenueEnabled(key(aImportConfigurator), vTargets.Dialogs && vTargets.Dialogs->IPCTransferFileExists());
  m.SetMenueEnabled(key(aBookmarkAdd), vTargets.Dialogs && vTargets.Dialogs->CanAddBookmark());
  // The archive entry is hidden, not greyed, when no archive is active.
  m.SetMenueVisible(key(aCartFromArchive), vTargets.Carts && vTargets.Carts->ArchiveActive());
  // These entries share one condition; all of them go grey together without an internet
  // connection.
  for (int a :
       {aPersonalize, aVexelOnline, aKorvaneHome, aTQ55Home, aBazaarHome, aTQ55Updates, aServiceSupportHome})
    m.SetMenueEnabled(key(a), lInternet);
}

bool TLMRCatalogFormHandle::PutArticleIntoShoppingCart(const QString& pPartNo, bool pSilent, int pQuantity) {
  TLMRCartRef lCart;
  ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeNone;
  // Starts from an empty reference, so no cart is prescribed; lCart is then used to name the cart
  // in the message.
  const bool lResult = vTargets.Carts->PutArticle(pPartNo, pQuantity, QString(), QString(), lCart, lError);
  if (!lResult) TLogInfo::AddLog(QStringLiteral("Catalogue: %1 could not be put into a cart").arg(pPartNo));
  // Silent suppresses only the message on screen; a failure has been logged by now.
  if (pSilent) return lResult;
  if (lResult)
    vTargets.Window->ShowTimedInfo(
        formatS(Text("IDCATINFO_SinglePartNoToCartOK",
                     QStringLiteral("Der Artikel %s wurde in den Warenkorb [%s] gelegt.")),
                {pPartNo, vTargets.Carts->CartName(lCart)}),
        2000, false);
  else
    vTargets.Window->ShowTimedInfo(
        formatS(Text("IDCATINFO_SinglePartNoToCartFail",
                     QStringLiteral("Der Artikel %s konnte NICHT in den Warenkorb gelegt werden!")),
                {pPartNo}),
        2000, true);
  return lResult;
}

bool TLMRCatalogFormHandle::PutQuickorderIntoShoppingCart() {
  auto& q = *vTargets.Quickorder;
  auto& c = *vTargets.Carts;
  TLMRCartRef lTarget = q.CallerCart();
  // A read-only cart cannot take the lines, so the reference is emptied as if the quick order had
  // been opened without a cart.
  if (lTarget.Id != 0 && c.CartReadOnly(lTarget)) lTarget = {};
  QString lPut;
  bool lAnyPut = false;
  bool lFailed = false;
  QString lFailedPartNo;
  ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeNone;
  int i = 0;
  // The index moves on only past skipped lines, because RemoveLine pulls the next line into the
  // same place. With the states 1, 0, 1 the first line goes at index 0, the second is skipped
  // there, and the third is then taken at index 1.
  while (i < q.LineCount()) {
    const TLMRQuickorderLine lLine = q.Line(i);
    if (lLine.State != 1) {
      ++i;
      continue;
    }
    // The same lTarget goes into each call, so a cart that PutArticle sets for the first line also
    // receives the later ones. The first failure ends the loop and leaves the remaining lines in
    // the quick order.
    if (!c.PutArticle(lLine.PartNo, lLine.Quantity, lLine.Group, lLine.Text, lTarget, lError)) {
      lFailed = true;
      lFailedPartNo = lLine.PartNo;
      break;
    }
    // Out of the quick order as it goes in, so a retry does not put it twice.
    q.RemoveLine(i);
    lPut += lLine.PartNo + QStringLiteral("\r\n");
    lAnyPut = true;
  }
  const QString lCartName = lTarget.Id != 0 ? c.CartName(lTarget) : QString();
  const QString lInfo =
      Text("IDQUOSC_Info", QStringLiteral("Folgende Artikel wurden in den Warenkorb %s gelegt: \r\n%s"));
  auto infoText = [&] { return formatS(lInfo, {lCartName, lPut}); };
  if (!lFailed) {
    // Also removes the lines that were skipped for their state; after a failure the list is kept,
    // so that the rest can be tried again.
    q.Clear();
  } else {
    TLogInfo::AddLog(QStringLiteral("Quick order: %1 could not be put into a cart").arg(lFailedPartNo));
    QString lMessage;
    // The list of what did go in is put before the error only if there is something to list and a
    // cart to name, and the error is not aaeCartApproved.
    if (lError != ILMRCatalogCarts::aaeCartApproved && lAnyPut && lTarget.Id != 0)
      lMessage = Text("IDQUOSC_ERROR",
                      QStringLiteral("Es konnten nicht alle Artikel in den Warenkorb gelegt werden.")) +
                 QStringLiteral("\r\n") + infoText() + QStringLiteral("\r\n");
    // The error text may hold a placeholder for the number that failed. If nothing results at all,
    // no message box appears.
    lMessage += formatS(c.ErrorText(lError), {lFailedPartNo});
    if (!lMessage.isEmpty())
      vTargets.Window->ShowMessage(lMessage, Text("IDBUTTON_CLOSE", QStringLiteral("Schließen")));
  }
  // Shown after a partial success too, following the error message.
  if (lAnyPut) vTargets.Window->ShowTimedInfo(infoText(), 3000, false);
  return !lFailed;
}

bool TLMRCatalogFormHandle::SetDefaultShoppingCartData(int pOrderType, TLMRCartDefaults& pData) {
  // Refused before pData is touched, so the caller's values survive a false result.
  if (pOrderType < 1 || pOrderType > 3 || !vTargets.Customers) {
    TLogInfo::AddLog(QStringLiteral("Catalogue: no cart defaults for the order type %1").arg(pOrderType));
    return false;
  }
  auto& cu = *vTargets.Customers;
  // Starts from the defaults, so that nothing of an earlier cart remains in fields not set below.
  pData = TLMRCartDefaults{};
  pData.CreatedBy = vUserName;
  pData.CreatedAt = QDateTime::currentDateTime();
  pData.ListPriceTag = cu.ActivePricingType();
  pData.ProjectId = cu.CurrentProjectId();
  pData.CustomerNumber = cu.ActiveCustomerNumber();
  pData.CustomerPriceGroup = cu.ActiveCustomerPriceGroup();
  // Types 1 and 2 carry addresses, type 3 does not; the rebate below belongs to type 1 alone.
  pData.WithAddresses = pOrderType == 1 || pOrderType == 2;
  if (pOrderType == 1) {
    const QString lRebate =
        FReadSetting ? FReadSetting(QStringLiteral("ShoppingCarts/OrderRebate"), QStringLiteral("0"))
                     : QStringLiteral("0");
    bool ok = false;
    // The setting may be written with a comma: "12,5" is read as 12.5. Text that is still no
    // number counts as 0 and is logged.
    pData.ProjectRebate = QLocale::c().toDouble(QString(lRebate).replace(',', '.'), &ok);
    if (!ok) {
      TLogInfo::AddLog(
          QStringLiteral("Catalogue: ShoppingCarts/OrderRebate \"%1\" is no amount").arg(lRebate));
      pData.ProjectRebate = 0;
    }
    // Set even for a rebate of 0, so it marks the order type and not the amount.
    pData.WithRebate = true;
  }
  return true;
}

void TLMRCatalogFormHandle::ShowExternalInfoFile(bool pIgnoreDSA) {
  if (!FReadSetting) return;
  // The numbering starts at 1 and ends at the first empty value: with Text1, Text2 and Text4
  // stored, the fourth is not reached.
  for (int n = 1;; ++n) {
    const QString lValue = FReadSetting(QStringLiteral("Info/Text") + QString::number(n), QString());
    if (lValue.isEmpty()) break;
    // The value is a file name, optionally followed by a comma and the setting that remembers the
    // user's tick: "a.htm,Info/HideA" gives the file "a.htm" and the key "Info/HideA".
    const int lComma = lValue.indexOf(',');
    const QString lName = lComma < 0 ? lValue : lValue.left(lComma);
    const QString lKey = lComma < 0 ? QString() : lValue.mid(lComma + 1);
    const QString lFile = vDataFolder + QStringLiteral("Info/") + lName;
    if (!QFileInfo::exists(lFile)) {
      TLogInfo::AddLog(QStringLiteral("Info file %1 is missing").arg(lFile));
      // A missing file is passed over, while the entries after it are still shown.
      continue;
    }
    // When pIgnoreDSA is set, as for the menu entry, a file shows although the user has ticked it
    // away; a file without a key shows in either case.
    if (!pIgnoreDSA && !lKey.isEmpty() && FReadSetting(lKey, QStringLiteral("0")) == QLatin1String("1"))
      continue;
    // With pIgnoreDSA the caption of the tick box is left empty and the tick is not evaluated
    // afterwards, so opening the files from the menu does not change the stored choice.
    const bool lTicked = vTargets.Window->ShowTextFile(
        lFile, QStringLiteral("Information"), QStringLiteral("OK"),
        pIgnoreDSA ? QString()
                   : Text("IDCATALOG_DONTSHOWAGAIN", QStringLiteral("Diesen Dialog nicht mehr anzeigen")));
    // Without a key there is no place to store the tick, so such a file appears again next time.
    if (lTicked && !pIgnoreDSA && !lKey.isEmpty() && FWriteSetting)
      FWriteSetting(lKey, QStringLiteral("1"), shcUserdata);
  }
}
