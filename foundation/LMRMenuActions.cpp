/*
 * Translates between the textual names of menu actions and their numbers, using one table whose
 * index is the action number. Text is looked up in the table first and only then tested for the
 * URL prefix, the one form that carries a parameter after its name. The parameter lookup is built
 * on the other two translations, so a change to either affects it as well. Inserting or removing a
 * name in the middle of the table renumbers every action behind it.
 */
#include "foundation/LMRMenuActions.h"

namespace {

// Index = action number.
const char* const cActionNames[TLMRMenuActionTranslate::cActionCount] = {
    "",
    "MNUMAIN_Catalog", "MNUMAIN_Quit", "MNUMAIN_Customer",
    "MNUMAIN_Customer_SetActive", "MNUMAIN_Customer_Masterdata", "MNUMAIN_Customer_Conditions",
    "MNUMAIN_Customer_Numbers", "MNUMAIN_Customer_Articles", "MNUMAIN_Configurators",
    "MNUMAIN_Configurators_Settings", "MNUMAIN_Extras", "MNUMAIN_Extras_CurrencySelection",
    "MNUMAIN_Extras_MetalData", "MNUMAIN_Extras_Settings", "MNUMAIN_Windowlist_ArticleDetails",
    "MNUSEARCH_Quick", "MNUSEARCH_Complete", "MNUSEARCH_Resultlist",
    "MNUPOP_DGS_CLEARSELECTION", "MNUPOP_DGS_SHOWCURRENTARTICLE", "MNUPOP_DGS_PartNoToClipboard",
    "MNUPOP_DGS_PartNoDataToClipboard", "MNUPOP_DGS_EditCustomerPartNo", "MNUPOP_DGS_ServiceSupportINET",
    "MNUPOP_DGS_GotoMasternode", "MNUPOP_DRL_GOTONODE", "MNUCOND_Conditions",
    "MNUCOND_Clear", "MNUCOND_Import", "MNUCOND_Export",
    "MNUCOND_Close", "MNUMAIN_DatasheetPrint", "MNUMAIN_DatasheetClipboard",
    "MNUMAIN_DatasheetSave", "MNUCPN_CustPartNo", "MNUCPN_Clear",
    "MNUCPN_Import", "MNUCPN_Export", "MNUCPN_Datacheck",
    "MNUCPN_Close", "MNUCPN_New", "MNUCPN_Edit",
    "MNUCPN_Delete", "MNUMAIN_CustomerArticles_Show", "MNUMAIN_CustomerArticles_New",
    "MNUMAIN_CustomerArticles_Edit", "MNUMAIN_CustomerArticles_Delete", "MNUMAIN_CustomerArticles_Import",
    "MNU_HELP", "MNU_HELP_CONTENT", "MNU_HELP_CONTEXT",
    "MNU_HELP_ABOUT", "MNUPOP_ARTDET_DataToClipboard", "MNUSHOPPINGCART_NEW",
    "MNUSHOPPINGCART_OPEN", "MNUCBD_Close", "MNUCBD_Customer",
    "MNUCBD_Customer_New", "MNUCBD_Customer_Edit", "MNUCBD_Customer_Delete",
    "MNUCBD_CustomerContact", "MNUCBD_CustomerContact_New", "MNUCBD_CustomerContact_Edit",
    "MNUCBD_CustomerContact_Delete", "MNUCBD_DeliveryAddress", "MNUCBD_DeliveryAddress_New",
    "MNUCBD_DeliveryAddress_Edit", "MNUCBD_DeliveryAddress_Delete", "MNUCBD_Customer_KorvaneContact",
    "MNUSCM_CART", "MNUSCM_CART_Import", "MNUSCM_CART_Export",
    "MNUSCM_CART_Close", "MNUSCM_POSITIONS", "MNUSCM_POSITIONS_Renumber",
    "MNUSCM_POSITIONS_ReloadPrices", "MNUSCM_POSITIONS_RecalcMetalfactors", "MNUSCM_POSITIONS_RecalcConditions",
    "POPSCM_POSITION_Details", "POPSCM_POSITION_CreateGroup", "POPSCM_POSITION_Delete",
    "POPSCM_POSITION_CopyNumber", "POPSCM_POSITION_Cut", "POPSCM_POSITION_Copy",
    "POPSCM_POSITION_Paste", "POPSCM_POSITION_ShowInCatalog", "POPSCM_POSITION_SearchSuccessor",
    "POPSCM_POSITION_INetSupport", "MNUMAIN_Customer_Personalize", "MNUSHOPPINGCART_QUICKORDER",
    "MNUPOP_DGS_SELECTIONINTOCART", "POPSCM_POSITION_PasteFromTemplate", "MNUPOP_DGS_ARTICLEINTOCART",
    "MNUPOP_DGS_CAx_Cart", "MNUPOP_DGS_CAx_Selection_Cart", "MNUSHOPPINGCART_EXPLORER",
    "MNUMAIN_CONFIGURATORLIST", "MNUSCM_CART_Print", "MNUMAIN_Articledata_Export",
    "MNUMAIN_Internet_KorvaneHome", "MNUMAIN_Internet_TQ55Home", "MNUMAIN_Internet_BazaarHome",
    "MNUMAIN_Internet_UpdateSearch", "MNUMAIN_Internet_TQ55Updates", "MNUMAIN_Internet_ServiceSupportHome",
    "MNUSCM_CART_Export_Listfile", "MNUSCM_CART_Export_PosList", "MNUSCM_CART_Export_VSR",
    "MNUSCM_CART_Export_CompleteCart", "MNUMAIN_Extras_VUL", "MNUSCM_CART_Import_Listfile",
    "MNUSCM_CART_Import_PosList", "MNUSCM_CART_Import_VSR", "MNUSCM_CART_Import_CompleteCart",
    "MNUSCM_CART_Import_OldCart", "MNUMAIN_Extras_ImportOldKDB", "MNUMAIN_Datasheet",
    "MNUSCM_CART_SAVEOFFERASORDER", "MNUSCM_CART_RENAME", "MNUSCM_CART_Import_Configurator",
    "MNUPOP_DGS_GotoNextnode", "MNUSCM_CART_Export_Custom", "MNUMAIN_Extras_VersionHistory",
    "MNUBOOKMARKMANAGER_OPEN", "MNUBOOKMARK_ADD", "MNUPOP_DGS_ImageDatabaseINET",
    "MNUNODEDATA_EXPORT", "MNUPOP_DGS_ARTICLEINTOQO", "MNUMAIN_Extras_Info",
    "POPSCM_POSITIONGROUP_Edit", "MNUSCM_CART_Export_Word", "MNUPOP_ARTDET_PriceDataToClipboard",
    "MNUPOP_ARTDET_TecDataToClipboard", "MNUCBD_SupplierContact", "MNUCBD_SupplierContact_New",
    "MNUCBD_SupplierContact_Edit", "MNUCBD_SupplierContact_Delete", "MNUSCM_CART_CreateProposal",
    "MNUCOND_Demofile", "MNUSCM_CartToArchive", "MNUMAIN_CartFromArchive",
    "MNUPOP_DGS_PartNoImageTo", "MNUPOP_DGS_PartNoImageToClipboard", "MNUPOP_DGS_PartNoImageToFile",
    "MNUPOP_NodeImageTo", "MNUPOP_NodeImageToClipboard", "MNUPOP_NodeImageToFile",
    "MNUMAIN_VEXEL_ONLINE", "MNUMAIN_VEXEL_OFFLINE",
};

// Serves both as the prefix that marks a URL action and as that action's name, so its length is
// also where the parameter starts.
const QString cURLPrefix = QStringLiteral("URL:");

}  // namespace

// Compares whole names regardless of case: "mnumain_quit" gives 2, while a known name with
// anything appended, even a space, does not match. Unknown and empty text both give 0, so a caller
// cannot tell them apart by the result.
int TLMRMenuActionTranslate::ActionFromString(const QString& pText) {
  const QString upper = pText.toUpper();
  // Entry 0 (empty) gives 0 like no match, so the search starts at 1.
  for (int i = 1; i < cActionCount; ++i)
    if (upper == QString::fromLatin1(cActionNames[i]).toUpper()) return i;
  // Only the start of the text is tested, so "url:abc" and a bare "URL:" both give the URL action.
  // Leading blanks are not skipped.
  return pText.startsWith(cURLPrefix, Qt::CaseInsensitive) ? cURLAction : 0;
}

// Gives the name in the table's own spelling, so text that went through ActionFromString may come
// back in different case. For a URL action the parameter is not included; ParamFromActionString
// gets it from the original text.
QString TLMRMenuActionTranslate::StringFromAction(int pAction) {
  if (pAction == cURLAction) return cURLPrefix;
  if (pAction >= 0 && pAction < cActionCount) return QString::fromLatin1(cActionNames[pAction]);
  // Numbers outside the table give a null string, action 0 an empty one; isEmpty() is true for
  // both.
  return {};
}

// Returns what follows the action's name, provided the text really translates to pAction;
// otherwise the result is empty. Named actions match only as a whole, so nothing is left over for
// them.
QString TLMRMenuActionTranslate::ParamFromActionString(int pAction, const QString& pText) {
  if (ActionFromString(pText) != pAction) return {};
  // Cuts from the original text, which keeps the parameter's case: "url:Abc" loses its four prefix
  // characters and gives "Abc". With pAction 0 the name has length 0, so unrecognised text comes
  // back whole.
  return pText.mid(StringFromAction(pAction).size());
}
