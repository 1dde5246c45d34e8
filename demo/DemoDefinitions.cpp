/*
 * Builds the XML definition files of the demo (menus, grid views, article details and cart views)
 * and supplies the German and English texts they refer to. Menus, columns and fields are plain
 * tables in code; the build functions turn such a table into a pugixml document, and the write
 * functions hand that document to the context for saving. The program gets the full set, while the
 * release gets a tree menu, a grid and a cart view of its own plus the same article details. The
 * files carry text keys instead of captions, so a key used in a table also needs a row in the
 * texts returned by DemoDefinitionTexts.
 */
#include "demo/DemoDefinitions.h"

#include <pugixml.hpp>

#include "demo/DemoConfigurators.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"

namespace {

// The literals hold umlauts and the one-character ellipsis, which take several bytes each in
// UTF-8: "ö" is two bytes. Decoding them as Latin-1 would give two wrong characters instead, so
// texts go through this helper, while keys, which are plain ASCII, may use fromLatin1.
TDemoText T(const char* pDe, const char* pEn) { return {QString::fromUtf8(pDe), QString::fromUtf8(pEn)}; }

// ---------------------------------------------------------------------------
// Menus

// Caption of every action key used in the menus.
const std::vector<std::pair<const char*, TDemoText>>& menuCaptions() {
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid. The first member is the bare action key as the menu tables use it; the prefix of
  // the text key is added later by menuTextKey. An entry added to a menu needs a row here, or its
  // text key points to nothing. The configurator entry uses the same constant here and in the
  // menu, so the two cannot drift apart.
  static const std::vector<std::pair<const char*, TDemoText>> kTexts = {
      {"MNUMAIN_Catalog", T("Katalog", "Catalogue")},
      {"MNUSHOPPINGCART_NEW", T("Neuer Warenkorb", "New cart")},
      {"MNUSHOPPINGCART_OPEN", T("Warenkorb öffnen …", "Open cart …")},
      {"MNUSHOPPINGCART_QUICKORDER", T("Schnellbestellung", "Quick order")},
      {"MNUSHOPPINGCART_EXPLORER", T("Warenkorbordner öffnen", "Open cart folder")},
      {"MNUMAIN_CartFromArchive", T("Warenkorb aus dem Archiv holen …", "Restore cart from archive …")},
      {"MNUMAIN_Articledata_Export", T("Artikeldaten exportieren …", "Export article data …")},
      {"MNUMAIN_Extras_ImportOldKDB",
       T("Daten aus älterer Installation übernehmen …", "Import data from an older installation …")},
      {"MNUMAIN_Quit", T("Beenden", "Quit")},
      {"MNUMAIN_Customer", T("Kunde", "Customer")},
      {"MNUMAIN_Customer_SetActive", T("Aktiven Kunden wählen …", "Select active customer …")},
      {"MNUMAIN_Customer_Masterdata", T("Kundenstammdaten", "Customer master data")},
      {"MNUMAIN_Customer_Conditions", T("Konditionen", "Conditions")},
      {"MNUMAIN_Customer_Numbers", T("Kundenmaterialnummern", "Customer part numbers")},
      {"MNUMAIN_Customer_Articles", T("Kundenartikel", "Customer articles")},
      {"MNUMAIN_CustomerArticles_Show", T("Kundenartikel anzeigen", "Show customer articles")},
      {"MNUMAIN_CustomerArticles_New", T("Neuer Kundenartikel …", "New customer article …")},
      {"MNUMAIN_CustomerArticles_Edit", T("Kundenartikel bearbeiten …", "Edit customer article …")},
      {"MNUMAIN_CustomerArticles_Delete", T("Kundenartikel löschen", "Delete customer article")},
      {"MNUMAIN_CustomerArticles_Import", T("Kundenartikel importieren …", "Import customer articles …")},
      {"MNUMAIN_Customer_Personalize", T("Personalisierung …", "Personalisation …")},
      {"MNUMAIN_Extras", T("Extras", "Extras")},
      {"MNUMAIN_Extras_CurrencySelection", T("Währung", "Currency")},
      {"MNUMAIN_Extras_MetalData", T("Metallnotierungen", "Metal prices")},
      {"MNUMAIN_Extras_VUL", T("Verkaufs- und Lieferbedingungen", "Terms of sale and delivery")},
      {"MNUMAIN_Extras_VersionHistory", T("Update-Historie", "Update history")},
      {"MNUMAIN_CONFIGURATORLIST", T("Konfiguratoren", "Configurators")},
      {kDemoConfiguratorMenuHook, T("Schaltschrank konfigurieren …", "Configure control panel …")},
      {"MNUMAIN_Extras_Settings", T("Einstellungen …", "Settings …")},
      {"MNUMAIN_Extras_Info", T("Hinweise zum Katalog", "About this catalogue")},
      {"MNUMAIN_Internet", T("Internet", "Internet")},
      {"MNUMAIN_Internet_KorvaneHome", T("Korvane im Internet", "Korvane on the web")},
      {"MNUMAIN_Internet_TQ55Home", T("Katalog-Homepage", "Catalogue home page")},
      {"MNUMAIN_Internet_BazaarHome", T("Online-Shop Bazaar", "Bazaar online shop")},
      {"MNUMAIN_Internet_UpdateSearch", T("Nach Updates suchen", "Check for updates")},
      {"MNUMAIN_Internet_TQ55Updates", T("Updates im Internet", "Updates on the web")},
      {"MNUMAIN_Internet_ServiceSupportHome", T("Service & Support", "Service & Support")},
      {"MNUMAIN_Windowlist", T("Fenster", "Windows")},
      {"MNUMAIN_Windowlist_ArticleDetails", T("Artikeldetails", "Article details")},
      {"MNU_HELP", T("Hilfe", "Help")},
      {"MNU_HELP_CONTENT", T("Inhalt", "Contents")},
      {"MNU_HELP_CONTEXT", T("Hilfe zu diesem Fenster", "Help on this window")},
      {"MNU_HELP_ABOUT", T("Über …", "About …")},
      {"MNUSEARCH_Quick", T("Schnellsuche", "Quick search")},
      {"MNUSEARCH_Complete", T("Erweiterte Suche …", "Advanced search …")},
      {"MNUSEARCH_Resultlist", T("Suchergebnisse anzeigen", "Show search results")},
      {"MNUBOOKMARK_ADD", T("Lesezeichen hinzufügen", "Add bookmark")},
      {"MNUBOOKMARKMANAGER_OPEN", T("Lesezeichen verwalten …", "Manage bookmarks …")},
      {"MNUNODEDATA_EXPORT", T("Knotendaten exportieren …", "Export node data …")},
      {"MNUMAIN_Datasheet", T("Datenblatt", "Data sheet")},
      {"MNUMAIN_DatasheetPrint", T("Drucken …", "Print …")},
      {"MNUMAIN_DatasheetClipboard", T("In die Zwischenablage", "Copy to clipboard")},
      {"MNUMAIN_DatasheetSave", T("Speichern unter …", "Save as …")},
      {"MNUPOP_NodeImageToClipboard", T("Bild in die Zwischenablage", "Copy picture to clipboard")},
      {"MNUPOP_NodeImageToFile", T("Bild speichern unter …", "Save picture as …")},
      {"MNUPOP_ARTDET_DataToClipboard", T("Wert kopieren", "Copy value")},
      {"MNUPOP_ARTDET_PriceDataToClipboard", T("Preis kopieren", "Copy price")},
      {"MNUPOP_ARTDET_TecDataToClipboard", T("Technischen Wert kopieren", "Copy technical value")},
      {"MNUPOP_DGS_PartNoImageTo", T("Artikelbild", "Article picture")},
      {"MNUPOP_DGS_PartNoImageToClipboard", T("Bild in die Zwischenablage", "Copy picture to clipboard")},
      {"MNUPOP_DGS_PartNoImageToFile", T("Bild speichern unter …", "Save picture as …")},
      {"MNUPOP_DGS_SHOWCURRENTARTICLE", T("Produktdetails anzeigen", "Show product details")},
      {"MNUPOP_DGS_ARTICLEINTOCART", T("In den Warenkorb legen", "Put into cart")},
      {"MNUPOP_DGS_SELECTIONINTOCART", T("Auswahl in den Warenkorb legen", "Put selection into cart")},
      {"MNUPOP_DGS_ARTICLEINTOQO", T("In die Schnellbestellung", "Add to quick order")},
      {"MNUPOP_DGS_PartNoToClipboard", T("Bestellnummer kopieren", "Copy order number")},
      {"MNUPOP_DGS_PartNoDataToClipboard", T("Artikeldaten kopieren", "Copy article data")},
      {"MNUPOP_DGS_EditCustomerPartNo",
       T("Kundenmaterialnummer bearbeiten …", "Edit customer part number …")},
      {"MNUPOP_DGS_GotoMasternode", T("Zum Stammknoten springen", "Go to master node")},
      {"MNUPOP_DGS_GotoNextnode", T("Zum nächsten Vorkommen springen", "Go to next occurrence")},
      {"MNUPOP_DGS_ServiceSupportINET", T("Service & Support im Internet", "Service & Support on the web")},
      {"MNUPOP_DGS_ImageDatabaseINET", T("Bilddatenbank im Internet", "Picture database on the web")},
      {"MNUPOP_DGS_CAx_Cart", T("CAx-Daten anfordern", "Request CAx data")},
      {"MNUPOP_DGS_CLEARSELECTION", T("Auswahl aufheben", "Clear selection")},
      {"MNUPOP_DRL_GOTONODE", T("Zum Knoten springen", "Go to node")},
      {"MNUSCM_CART", T("Warenkorb", "Cart")},
      {"MNUSCM_CART_Import", T("Importieren", "Import")},
      {"MNUSCM_CART_Import_Listfile", T("Listendatei …", "List file …")},
      {"MNUSCM_CART_Import_PosList", T("Positionsliste …", "Position list …")},
      {"MNUSCM_CART_Import_CompleteCart", T("Kompletter Warenkorb …", "Complete cart …")},
      {"MNUSCM_CART_Import_OldCart", T("Warenkorb einer älteren Version …", "Cart of an older version …")},
      {"MNUSCM_CART_Export", T("Exportieren", "Export")},
      {"MNUSCM_CART_Export_Listfile", T("Listendatei …", "List file …")},
      {"MNUSCM_CART_Export_PosList", T("Positionsliste …", "Position list …")},
      {"MNUSCM_CART_Export_VSR", T("VSR-Tabelle …", "VSR sheet …")},
      {"MNUSCM_CART_Export_CompleteCart", T("Kompletter Warenkorb …", "Complete cart …")},
      {"MNUSCM_CART_Export_Word", T("Word-Serienbrief …", "Word mail merge …")},
      {"MNUSCM_CART_Export_Custom", T("Benutzerdefiniert …", "Custom …")},
      {"MNUSCM_CART_Print", T("Drucken …", "Print …")},
      {"MNUSCM_CART_RENAME", T("Umbenennen …", "Rename …")},
      {"MNUSCM_CART_SAVEOFFERASORDER", T("Angebot als Bestellung speichern", "Save offer as order")},
      {"MNUSCM_CART_CreateProposal", T("Angebot erstellen", "Create offer")},
      {"MNUSCM_CartToArchive", T("Archivieren", "Archive")},
      {"MNUSCM_CART_Close", T("Schließen", "Close")},
      {"MNUSCM_POSITIONS", T("Positionen", "Positions")},
      {"MNUSCM_POSITIONS_Renumber", T("Neu nummerieren", "Renumber")},
      {"MNUSCM_POSITIONS_ReloadPrices", T("Preise neu laden", "Reload prices")},
      {"MNUSCM_POSITIONS_RecalcMetalfactors",
       T("Metallzuschläge neu berechnen", "Recalculate metal surcharges")},
      {"MNUSCM_POSITIONS_RecalcConditions", T("Konditionen neu berechnen", "Recalculate conditions")},
      {"POPSCM_POSITION_Details", T("Details …", "Details …")},
      {"POPSCM_POSITION_CreateGroup", T("Gruppe bilden", "Create group")},
      {"POPSCM_POSITIONGROUP_Edit", T("Gruppe bearbeiten …", "Edit group …")},
      {"POPSCM_POSITION_Delete", T("Löschen", "Delete")},
      {"POPSCM_POSITION_CopyNumber", T("Bestellnummer kopieren", "Copy order number")},
      {"POPSCM_POSITION_Cut", T("Ausschneiden", "Cut")},
      {"POPSCM_POSITION_Copy", T("Kopieren", "Copy")},
      {"POPSCM_POSITION_Paste", T("Einfügen", "Paste")},
      {"POPSCM_POSITION_PasteFromTemplate", T("Aus Vorlage einfügen …", "Paste from template …")},
      {"POPSCM_POSITION_ShowInCatalog", T("Im Katalog anzeigen", "Show in catalogue")},
      {"POPSCM_POSITION_SearchSuccessor", T("Nachfolger suchen", "Find successor")},
      {"POPSCM_POSITION_INetSupport", T("Service & Support im Internet", "Service & Support on the web")},
      {"MNUCOND_Conditions", T("Konditionen", "Conditions")},
      {"MNUCOND_Import", T("Importieren …", "Import …")},
      {"MNUCOND_Demofile", T("Beispieldatei erstellen …", "Create sample file …")},
      {"MNUCOND_Clear", T("Alle löschen", "Delete all")},
      {"MNUCOND_Close", T("Schließen", "Close")},
      {"MNUCPN_CustPartNo", T("Kundenmaterialnummern", "Customer part numbers")},
      {"MNUCPN_New", T("Neu …", "New …")},
      {"MNUCPN_Edit", T("Bearbeiten …", "Edit …")},
      {"MNUCPN_Delete", T("Löschen", "Delete")},
      {"MNUCPN_Import", T("Importieren …", "Import …")},
      {"MNUCPN_Export", T("Exportieren …", "Export …")},
      {"MNUCPN_Datacheck", T("Daten prüfen", "Check data")},
      {"MNUCPN_Clear", T("Alle löschen", "Delete all")},
      {"MNUCPN_Close", T("Schließen", "Close")},
      {"MNUCBD_Customer", T("Kunde", "Customer")},
      {"MNUCBD_Customer_New", T("Neuer Kunde …", "New customer …")},
      {"MNUCBD_Customer_Edit", T("Kunde bearbeiten …", "Edit customer …")},
      {"MNUCBD_Customer_Delete", T("Kunde löschen", "Delete customer")},
      {"MNUCBD_Customer_KorvaneContact", T("Korvane-Ansprechpartner …", "Korvane contact …")},
      {"MNUCBD_CustomerContact", T("Ansprechpartner", "Contacts")},
      {"MNUCBD_CustomerContact_New", T("Neuer Ansprechpartner …", "New contact …")},
      {"MNUCBD_CustomerContact_Edit", T("Ansprechpartner bearbeiten …", "Edit contact …")},
      {"MNUCBD_CustomerContact_Delete", T("Ansprechpartner löschen", "Delete contact")},
      {"MNUCBD_DeliveryAddress", T("Lieferadressen", "Delivery addresses")},
      {"MNUCBD_DeliveryAddress_New", T("Neue Lieferadresse …", "New delivery address …")},
      {"MNUCBD_DeliveryAddress_Edit", T("Lieferadresse bearbeiten …", "Edit delivery address …")},
      {"MNUCBD_DeliveryAddress_Delete", T("Lieferadresse löschen", "Delete delivery address")},
      {"MNUCBD_SupplierContact", T("Persönliche Korvane-Kontakte", "Personal Korvane contacts")},
      {"MNUCBD_SupplierContact_New", T("Neuer Kontakt …", "New contact …")},
      {"MNUCBD_SupplierContact_Edit", T("Kontakt bearbeiten …", "Edit contact …")},
      {"MNUCBD_SupplierContact_Delete", T("Kontakt löschen", "Delete contact")},
      {"MNUCBD_Close", T("Schließen", "Close")},
      {"URL:MkInternetKorvaneHome", T("Korvane-Homepage öffnen", "Open the Korvane home page")},
  };
  return kTexts;
}

// Turns an action key into the key of its caption. Both the menu writer and DemoDefinitionTexts
// call it, which is what makes the reference in the file and the stored text match; a change to
// the rule here reaches both sides.
QString menuTextKey(const QString& pActionKey) {
  // The prefix keeps menu texts apart from the grid, details and cart texts, which start with
  // other IDs. "MNU_HELP" becomes "IDMENU_MNU_HELP".
  QString tKey = QStringLiteral("IDMENU_") + pActionKey;
  // "URL:MkInternetKorvaneHome" becomes "IDMENU_URL_MkInternetKorvaneHome". Two action keys that
  // differ only in a colon against an underscore would end up with the same text key, so such a
  // pair must not be introduced.
  return tKey.replace(QLatin1Char(':'), QLatin1Char('_'));
}

// One entry: an action key, "-" for a divider; a nested menu in sub.
struct TMenuItem {
  // Not owned: the pointer has to outlive the menu table, which holds for the string literals and
  // constants used here.
  const char* key;
  // A vector of the type that is still being defined is permitted since C++17. The default lets a
  // plain action be written as a key alone; an empty list means the entry opens no nested menu.
  std::vector<TMenuItem> sub = {};
  // Third in the aggregate, so a default action without a nested menu is written as key, empty
  // braces, true. In the tables below a menu marks at most one entry this way.
  bool isDefault = false;
};

// A complete menu under its name. The type is "TOOLBAR" or "POPUP". The name identifies the menu
// across files: the release uses the name of a program menu again in order to replace it.
struct TMenuDef {
  const char* type;
  const char* name;
  std::vector<TMenuItem> items;
};

// Shared by the menu tables, which copy it into their lists. The writer recognises a divider by
// the text of its key, so "-" cannot serve as an action key.
const TMenuItem kDivider{"-"};

// Writes one menu level below the given node and calls itself for nested menus. The Customer menu
// shows the full depth: the menu bar holds "MNUMAIN_Customer", that holds
// "MNUMAIN_Customer_Articles", and that holds the show, new, edit, delete and import actions. The
// order of the list is the order of the entries in the file.
void appendMenue(pugi::xml_node pParent, const std::vector<TMenuItem>& pItems) {
  pugi::xml_node tMenue = pParent.append_child("menue");
  for (const TMenuItem& tItem : pItems) {
    pugi::xml_node tEntry = tMenue.append_child("entry");
    // Wrapping both sides compares the characters. Comparing the two const char pointers directly
    // would compare addresses, and equal literals need not share one.
    if (QLatin1String(tItem.key) == QLatin1String("-")) {
      tEntry.append_attribute("type") = "DIVIDER";
      // A divider carries nothing but its type; without this jump it would get a caption key made
      // from "-" that has no text.
      continue;
    }
    tEntry.append_attribute("type") = "BUTTON";
    pugi::xml_node tText = tEntry.append_child("text");
    // Type 1 says that the content is a text key and not the caption itself; the grid and cart
    // definitions mark their keys in the same way.
    tText.append_attribute("type") = "1";
    // The byte array from toUtf8 is a temporary that lives until the end of this statement. That
    // is long enough, because pugixml copies the string into the document.
    tText.text().set(menuTextKey(QString::fromLatin1(tItem.key)).toUtf8().constData());
    pugi::xml_node tKey = tEntry.append_child("key");
    // The action key is written unchanged, colon included; only the text key above has its colon
    // replaced.
    tKey.text().set(tItem.key);
    if (tItem.isDefault) tKey.append_attribute("default") = "1";
    // The nested menu becomes a child of the entry that opens it, not of the menu around it. The
    // test for an empty list matters because the call creates its menu element before it looks at
    // the items, so a plain action would otherwise get an empty nested menu.
    if (!tItem.sub.empty()) appendMenue(tEntry, tItem.sub);
  }
}

// Fills the document passed in, which must be empty: the function only appends, so a used document
// would end up with a second declaration and a second root.
void buildMenuFile(pugi::xml_document& pDoc, const std::vector<TMenuDef>& pDefs) {
  // The declaration has to stand before the root element, so it is appended first. Writing it
  // explicitly also states the encoding, which the declaration that pugixml adds by itself leaves
  // out.
  pugi::xml_node tDecl = pDoc.append_child(pugi::node_declaration);
  tDecl.append_attribute("version") = "1.0";
  tDecl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node tRoot = pDoc.append_child("menues");
  for (const TMenuDef& tDef : pDefs) {
    pugi::xml_node tNode = tRoot.append_child("menuedef");
    tNode.append_attribute("type") = tDef.type;
    tNode.append_attribute("name") = tDef.name;
    appendMenue(tNode, tDef.items);
  }
}

// The menu bar of a cart window, shared by orders, offers and templates so that their import,
// export and position actions stay alike. The flag swaps a single entry: an offer can be saved as
// an order, while the other two can be turned into an offer. Templates pass false and therefore
// have the same menu as orders.
std::vector<TMenuItem> cartMenu(bool pOffer) {
  // Only the part ahead of the entry that varies. The rest is pushed on afterwards, so the order
  // of the statements below is the order in the menu.
  std::vector<TMenuItem> tCart = {
      {"MNUSCM_CART_Import",
       {{"MNUSCM_CART_Import_Listfile"},
        {"MNUSCM_CART_Import_PosList"},
        {"MNUSCM_CART_Import_CompleteCart"},
        {"MNUSCM_CART_Import_OldCart"}}},
      {"MNUSCM_CART_Export",
       {{"MNUSCM_CART_Export_Listfile"},
        {"MNUSCM_CART_Export_PosList"},
        {"MNUSCM_CART_Export_VSR"},
        {"MNUSCM_CART_Export_CompleteCart"},
        {"MNUSCM_CART_Export_Word"},
        {"MNUSCM_CART_Export_Custom"}}},
      kDivider,
      {"MNUSCM_CART_Print"},
      {"MNUSCM_CART_RENAME"},
  };
  // Exactly one of the two is added, between renaming and archiving, so both variants have the
  // same number of entries.
  if (pOffer)
    tCart.push_back({"MNUSCM_CART_SAVEOFFERASORDER"});
  else
    tCart.push_back({"MNUSCM_CART_CreateProposal"});
  tCart.push_back({"MNUSCM_CartToArchive"});
  tCart.push_back(kDivider);
  tCart.push_back({"MNUSCM_CART_Close"});
  // The list built above becomes the nested menu of the first bar entry. Quick order is the same
  // action as in the main window and shares its caption.
  return {{"MNUSCM_CART", tCart},
          {"MNUSCM_POSITIONS",
           {{"MNUSCM_POSITIONS_Renumber"},
            {"MNUSCM_POSITIONS_ReloadPrices"},
            {"MNUSCM_POSITIONS_RecalcMetalfactors"},
            {"MNUSCM_POSITIONS_RecalcConditions"},
            kDivider,
            {"MNUSHOPPINGCART_QUICKORDER"}}},
          {"MNU_HELP", {{"MNU_HELP_CONTEXT"}}}};
}

// The menus of the program itself, in file order. In a toolbar definition the outer items are the
// menus of the bar and the actions sit one level deeper, apart from "MNUCBD_Close", which stands
// in the bar directly. In a pop-up the outer items are the actions. An action may appear in
// several menus; its caption is still stored once, under its key.
std::vector<TMenuDef> programMenus() {
  // Used in the context menus of both article grids, so a change to the picture submenu reaches
  // the two together. The picture menu of the article details offers the same two actions without
  // the submenu around them.
  const TMenuItem tImage{"MNUPOP_DGS_PartNoImageTo",
                         {{"MNUPOP_DGS_PartNoImageToClipboard"}, {"MNUPOP_DGS_PartNoImageToFile"}}};
  return {
      {"TOOLBAR",
       "CATALOG_MAIN",
       {{"MNUMAIN_Catalog",
         {{"MNUSHOPPINGCART_NEW"},
          {"MNUSHOPPINGCART_OPEN"},
          {"MNUSHOPPINGCART_QUICKORDER"},
          kDivider,
          {"MNUMAIN_Articledata_Export"},
          {"MNUMAIN_Extras_ImportOldKDB"},
          kDivider,
          {"MNUMAIN_Quit"}}},
        {"MNUMAIN_Customer",
         {{"MNUMAIN_Customer_SetActive"},
          kDivider,
          {"MNUMAIN_Customer_Masterdata"},
          {"MNUMAIN_Customer_Conditions"},
          {"MNUMAIN_Customer_Numbers"},
          {"MNUMAIN_Customer_Articles",
           {{"MNUMAIN_CustomerArticles_Show"},
            kDivider,
            {"MNUMAIN_CustomerArticles_New"},
            {"MNUMAIN_CustomerArticles_Edit"},
            {"MNUMAIN_CustomerArticles_Delete"},
            kDivider,
            {"MNUMAIN_CustomerArticles_Import"}}},
          kDivider,
          {"MNUMAIN_Customer_Personalize"}}},
        {"MNUMAIN_Extras",
         {{"MNUMAIN_Extras_CurrencySelection"},
          {"MNUMAIN_Extras_MetalData"},
          {"MNUMAIN_Extras_VUL"},
          {"MNUMAIN_Extras_VersionHistory"},
          {"MNUMAIN_CONFIGURATORLIST"},
          {kDemoConfiguratorMenuHook},
          kDivider,
          {"MNUMAIN_Extras_Settings"}}},
        {"MNUMAIN_Internet",
         {{"MNUMAIN_Internet_KorvaneHome"},
          {"MNUMAIN_Internet_TQ55Home"},
          {"MNUMAIN_Internet_BazaarHome"},
          kDivider,
          {"MNUMAIN_Internet_UpdateSearch"},
          {"MNUMAIN_Internet_TQ55Updates"},
          {"MNUMAIN_Internet_ServiceSupportHome"}}},
        {"MNUMAIN_Windowlist", {{"MNUMAIN_Windowlist_ArticleDetails"}}},
        {"MNU_HELP",
         {{"MNU_HELP_CONTENT"},
          {"MNU_HELP_CONTEXT"},
          kDivider,
          {"MNUMAIN_Extras_Info"},
          {"MNU_HELP_ABOUT"}}}}},
      {"POPUP",
       "CATALOG_SHOPPINGCARTBUTTON_POPUP",
       {{"MNUSHOPPINGCART_NEW"},
        {"MNUSHOPPINGCART_OPEN"},
        {"MNUSHOPPINGCART_QUICKORDER"},
        kDivider,
        {"MNUSHOPPINGCART_EXPLORER"},
        {"MNUMAIN_CartFromArchive"}}},
      {"POPUP",
       "CATALOG_SEARCHBUTTON_POPUP",
       {{"MNUSEARCH_Quick"}, {"MNUSEARCH_Complete"}, {"MNUSEARCH_Resultlist"}}},
      {"POPUP",
       "CATALOG_TREE_POPUP",
       {{"MNUBOOKMARK_ADD"},
        {"MNUMAIN_Datasheet",
         {{"MNUMAIN_DatasheetPrint"}, {"MNUMAIN_DatasheetClipboard"}, {"MNUMAIN_DatasheetSave"}}},
        kDivider,
        {"MNUNODEDATA_EXPORT"}}},
      {"POPUP", "CATALOG_NODEIMAGE_POPUP", {{"MNUPOP_NodeImageToClipboard"}, {"MNUPOP_NodeImageToFile"}}},
      {"POPUP", "CATALOG_BOOKMARKSBUTTON_POPUP", {{"MNUBOOKMARK_ADD"}, {"MNUBOOKMARKMANAGER_OPEN"}}},
      {"POPUP", "ARTICLEDETAILS_CONTEXT", {{"MNUPOP_ARTDET_DataToClipboard", {}, true}}},
      {"POPUP", "ARTICLEDETAILS_PRICECONTEXT", {{"MNUPOP_ARTDET_PriceDataToClipboard", {}, true}}},
      {"POPUP", "ARTICLEDETAILS_TECDATACONTEXT", {{"MNUPOP_ARTDET_TecDataToClipboard", {}, true}}},
      {"POPUP",
       "ARTICLEDETAILS_IMAGE",
       {{"MNUPOP_DGS_PartNoImageToClipboard"}, {"MNUPOP_DGS_PartNoImageToFile"}}},
      {"POPUP",
       "DATAGRID_CONTEXT",
       {{"MNUPOP_DGS_SHOWCURRENTARTICLE", {}, true},
        {"MNUPOP_DGS_ARTICLEINTOCART"},
        {"MNUPOP_DGS_SELECTIONINTOCART"},
        {"MNUPOP_DGS_ARTICLEINTOQO"},
        kDivider,
        {"MNUPOP_DGS_PartNoToClipboard"},
        {"MNUPOP_DGS_PartNoDataToClipboard"},
        tImage,
        {"MNUPOP_DGS_EditCustomerPartNo"},
        kDivider,
        {"MNUPOP_DGS_GotoMasternode"},
        {"MNUPOP_DGS_GotoNextnode"},
        kDivider,
        {"MNUPOP_DGS_ServiceSupportINET"},
        {"MNUPOP_DGS_ImageDatabaseINET"},
        {"MNUPOP_DGS_CAx_Cart"}}},
      {"POPUP",
       "DATAGRID_SELECTIONBUTTON",
       {{"MNUPOP_DGS_SELECTIONINTOCART"}, {"MNUPOP_DGS_CLEARSELECTION"}}},
      // The search window's grids select no rows, so no selection entries.
      {"POPUP",
       "ARTICLESEARCHGRID_CONTEXT",
       {{"MNUPOP_DGS_SHOWCURRENTARTICLE", {}, true},
        {"MNUPOP_DGS_ARTICLEINTOCART"},
        {"MNUPOP_DGS_ARTICLEINTOQO"},
        kDivider,
        {"MNUPOP_DGS_PartNoToClipboard"},
        {"MNUPOP_DGS_PartNoDataToClipboard"},
        tImage,
        kDivider,
        {"MNUPOP_DGS_GotoMasternode"},
        kDivider,
        {"MNUPOP_DGS_ServiceSupportINET"},
        {"MNUPOP_DGS_ImageDatabaseINET"}}},
      {"POPUP", "DOCUMENTSEARCHGRID_CONTEXT", {{"MNUPOP_DRL_GOTONODE", {}, true}}},
      {"TOOLBAR", "SHOPPINGCART_ORDER_MAIN", cartMenu(false)},
      {"TOOLBAR", "SHOPPINGCART_OFFER_MAIN", cartMenu(true)},
      {"TOOLBAR", "SHOPPINGCART_TEMPLATE_MAIN", cartMenu(false)},
      {"POPUP",
       "SHOPPINGCART_POPUP",
       {{"POPSCM_POSITION_Details", {}, true},
        {"POPSCM_POSITIONGROUP_Edit"},
        {"POPSCM_POSITION_CreateGroup"},
        kDivider,
        {"POPSCM_POSITION_Cut"},
        {"POPSCM_POSITION_Copy"},
        {"POPSCM_POSITION_Paste"},
        {"POPSCM_POSITION_PasteFromTemplate"},
        {"POPSCM_POSITION_Delete"},
        kDivider,
        {"POPSCM_POSITION_CopyNumber"},
        {"POPSCM_POSITION_ShowInCatalog"},
        {"POPSCM_POSITION_SearchSuccessor"},
        {"POPSCM_POSITION_INetSupport"}}},
      {"TOOLBAR",
       "CONDITIONS_MAIN",
       {{"MNUCOND_Conditions",
         {{"MNUCOND_Import"},
          {"MNUMAIN_Customer_Personalize"},
          {"MNUCOND_Demofile"},
          kDivider,
          {"MNUCOND_Clear"},
          kDivider,
          {"MNUCOND_Close"}}},
        {"MNU_HELP", {{"MNU_HELP_CONTEXT"}}}}},
      {"TOOLBAR",
       "CUSTPARTNO_MAIN",
       {{"MNUCPN_CustPartNo",
         {{"MNUCPN_New"},
          {"MNUCPN_Edit"},
          {"MNUCPN_Delete"},
          kDivider,
          {"MNUCPN_Import"},
          {"MNUCPN_Export"},
          {"MNUCPN_Datacheck"},
          kDivider,
          {"MNUCPN_Clear"},
          kDivider,
          {"MNUCPN_Close"}}},
        {"MNU_HELP", {{"MNU_HELP_CONTEXT"}}}}},
      {"POPUP", "CUSTPARTNO_POPUP", {{"MNUCPN_Edit", {}, true}, {"MNUCPN_New"}, {"MNUCPN_Delete"}}},
      {"TOOLBAR",
       "CUSTOMERBASEDATA_MAIN",
       {{"MNUCBD_Customer",
         {{"MNUCBD_Customer_New"},
          {"MNUCBD_Customer_Edit"},
          {"MNUCBD_Customer_Delete"},
          kDivider,
          {"MNUCBD_Customer_KorvaneContact"}}},
        {"MNUCBD_CustomerContact",
         {{"MNUCBD_CustomerContact_New"},
          {"MNUCBD_CustomerContact_Edit"},
          {"MNUCBD_CustomerContact_Delete"}}},
        {"MNUCBD_DeliveryAddress",
         {{"MNUCBD_DeliveryAddress_New"},
          {"MNUCBD_DeliveryAddress_Edit"},
          {"MNUCBD_DeliveryAddress_Delete"}}},
        {"MNUCBD_SupplierContact",
         {{"MNUCBD_SupplierContact_New"},
          {"MNUCBD_SupplierContact_Edit"},
          {"MNUCBD_SupplierContact_Delete"}}},
        {"MNU_HELP", {{"MNU_HELP_CONTENT"}, {"MNU_HELP_CONTEXT"}}},
        {"MNUCBD_Close"}}},
  };
}

// The release replaces the tree's pop-up menu with one that also links to
// the maker's home page.
std::vector<TMenuDef> releaseMenus() {
  // The definition carries the name of the program's tree menu and repeats its entries in full,
  // since it takes the place of that menu and does not add to it. An entry added to the program's
  // tree menu must be added here as well, or it is absent once this one is in force. The last
  // entry is the only action key with a colon, the case menuTextKey has to handle.
  return {{"POPUP",
           "CATALOG_TREE_POPUP",
           {{"MNUBOOKMARK_ADD"},
            {"MNUMAIN_Datasheet",
             {{"MNUMAIN_DatasheetPrint"}, {"MNUMAIN_DatasheetClipboard"}, {"MNUMAIN_DatasheetSave"}}},
            kDivider,
            {"MNUNODEDATA_EXPORT"},
            kDivider,
            {"URL:MkInternetKorvaneHome"}}}};
}

// ---------------------------------------------------------------------------
// Grid view definitions (also the format of the article-details definition)

struct TCaption {
  // Either a text key or literal text, depending on the flag that follows.
  const char* value;
  // Set for a key that is looked up by language; clear for literal text such as "(" that is the
  // same in both languages.
  bool isKey;
  // Clear for a caption that belongs to a value and is to disappear along with it.
  bool always;
};

// Writes attributes only where a caption departs from the usual case: no type means literal text,
// and no always attribute means shown without condition. A column caption therefore gets type 1
// and nothing more, while an opening bracket gets always 0 and no type.
void appendCaption(pugi::xml_node pParent, const char* pName, const TCaption& pCaption) {
  pugi::xml_node tNode = pParent.append_child(pName);
  tNode.text().set(pCaption.value);
  if (pCaption.isKey) tNode.append_attribute("type") = "1";
  if (!pCaption.always) tNode.append_attribute("always") = "0";
}

// One value inside a cell.
struct TCellText {
  // A field name or, with the calculated flag, an expression such as "CONDINFO". Placeholders like
  // "[*LP*]" are written to the file as they stand.
  const char* field;
  // Written as type 1 on the field element; a plain field gets no type at all.
  bool calculated = false;
  const char* dataType = "text";
  const char* header = nullptr;  // text key of the header share
  const char* fore = nullptr;    // plain fore caption, shown only with a value
  const char* aft = nullptr;     // plain after caption, shown only with a value
  // Ends the line after this value. Clear it to keep the next value on the same line, as between a
  // price and its footnote.
  bool lineBreak = true;
  // Written only when set. The RoHS field is the one that uses it.
  const char* formatMask = nullptr;
};

// Filled by position in the tables below. The texts come last, so a column that has values must
// spell out alignment, image and locked even where they equal the defaults; a new member in the
// middle would shift the values in each table.
struct TGridColumn {
  // Need not be unique: the article details use "basedata" for two columns, and the tag decides
  // which of the two grids a column fills.
  const char* tag;
  const char* captionKey;
  // Text and not a number, because the tables hold either digits or a run of the letter W.
  const char* width;
  const char* halign = "left";
  bool image = false;
  bool locked = false;
  std::vector<TCellText> texts;
};

// Writes the settings of a column and then its values from top to bottom. Several values share a
// cell: the part number column holds the order number and, below it, the customer's own number in
// brackets.
void appendColumn(pugi::xml_node pGrid, const TGridColumn& pColumn) {
  pugi::xml_node tCol = pGrid.append_child("column");
  tCol.append_attribute("tag") = pColumn.tag;
  // Image and locked are written only when set, so an ordinary column has neither attribute. The
  // width, on the other hand, is always written.
  if (pColumn.image) tCol.append_attribute("type") = "image";
  if (pColumn.locked) tCol.append_attribute("lockedpos") = "1";
  tCol.append_attribute("width") = pColumn.width;
  tCol.append_attribute("halign") = pColumn.halign;
  tCol.append_attribute("valign") = "top";
  appendCaption(tCol, "caption", {pColumn.captionKey, true, true});
  for (const TCellText& tText : pColumn.texts) {
    pugi::xml_node tNode = tCol.append_child("text");
    // The three captions differ in kind. The header is a text key and shown without condition; the
    // texts before and after the value are literal and tied to it. With "(" and ")" a customer
    // number 4711 reads "(4711)", and an article without one leaves no empty brackets.
    if (tText.header) appendCaption(tNode, "headercaption", {tText.header, true, true});
    if (tText.fore) appendCaption(tNode, "forecaption", {tText.fore, false, false});
    if (tText.aft) appendCaption(tNode, "aftcaption", {tText.aft, false, false});
    pugi::xml_node tField = tNode.append_child("field");
    tField.text().set(tText.field);
    if (tText.calculated) tField.append_attribute("type") = "1";
    tNode.append_child("datatype").text().set(tText.dataType);
    if (tText.formatMask) tNode.append_child("formatmask").text().set(tText.formatMask);
    // The element is written in both cases, as "1" or "0". A break also gets always 0, so that it
    // is conditional like the captions around a value. In the unit column the quantity has no
    // break and a blank after it, so 100 and "M" read "100 M" on one line, and the minimum
    // quantity follows on the next.
    pugi::xml_node tCrlf = tNode.append_child("crlf");
    tCrlf.text().set(tText.lineBreak ? "1" : "0");
    if (tText.lineBreak) tCrlf.append_attribute("always") = "0";
  }
}

// Common frame of the grid files and the article details, which is why the latter can be written
// without code of their own. The name is a text key, not a caption. The document must be empty, as
// for the menus.
void buildGridDef(pugi::xml_document& pDoc, const char* pID, const char* pNameKey, int pRowHeight,
                  const std::vector<const char*>& pDirect, const std::vector<TGridColumn>& pColumns) {
  pugi::xml_node tDecl = pDoc.append_child(pugi::node_declaration);
  tDecl.append_attribute("version") = "1.0";
  tDecl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node tGrid = pDoc.append_child("griddef");
  tGrid.append_attribute("fittogrid") = "1";
  tGrid.append_attribute("rowheight") = pRowHeight;
  tGrid.append_attribute("customizable") = "1";
  tGrid.append_child("id").text().set(pID);
  pugi::xml_node tName = tGrid.append_child("name");
  tName.append_attribute("type") = "1";
  tName.text().set(pNameKey);
  // Fields listed by name alongside the columns, one element each: the part number for article
  // grids and the node for the document grid. An empty list, as the article details pass, writes
  // no such element.
  for (const char* tField : pDirect) tGrid.append_child("direct").append_attribute("fieldname") = tField;
  for (const TGridColumn& tColumn : pColumns) appendColumn(tGrid, tColumn);
}

// Columns of the article grids, in file order. The catalogue grid and the article search share
// them, so a change here affects both; the flag adds the product group for the release.
std::vector<TGridColumn> articleGridColumns(bool pWithProductGroup) {
  // The values are, in order: tag, caption key, width, alignment, image, locked, texts. The first
  // two columns are locked. A null pointer stands for a caption that is left out, needed wherever
  // a later member of the text has to be set. The prices and the delivery class turn off their
  // line break so that the footnote behind them stays on their line.
  std::vector<TGridColumn> tColumns = {
      {"image", "IDGRID_ColImage", "64", "center", true, true, {{"Image", false, "text", "IDGRID_ColImage"}}},
      {"partno",
       "IDGRID_ColPartNo",
       "170",
       "left",
       false,
       true,
       {{"PartNo", false, "text", "IDGRID_ColPartNo"},
        {"CustPartNo", false, "text", "IDGRID_ColCustPartNo", "(", ")"}}},
      {"description",
       "IDGRID_ColDescription",
       "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
       "left",
       false,
       false,
       {{"DescriptionShort", false, "text", "IDGRID_ColDescription"},
        {"RoHs", false, "text", nullptr, nullptr, nullptr, true, "ROHS"}}},
      {"listprice",
       "IDGRID_ColListPrice",
       "110",
       "right",
       false,
       false,
       {{"[*LP*]", true, "text", "IDGRID_ColListPrice", nullptr, nullptr, false},
        {"PRICEFOOTNOTE [*LP*]", true, "text", nullptr, nullptr, nullptr, true}}},
      {"customerprice",
       "IDGRID_ColCustomerPrice",
       "110",
       "right",
       false,
       false,
       {{"CP", true, "text", "IDGRID_ColCustomerPrice"}, {"CONDINFO", true, "text"}}},
      {"delivery",
       "IDGRID_ColDelivery",
       "70",
       "center",
       false,
       false,
       {{"DeliveryClass", false, "text", "IDGRID_ColDelivery", nullptr, nullptr, false},
        {"DELIVERYTIMEFOOTNOTE", true, "text", nullptr, nullptr, nullptr, true}}},
      {"unit",
       "IDGRID_ColUnit",
       "90",
       "right",
       false,
       false,
       {{"PriceQty", false, "integer", "IDGRID_ColUnit", nullptr, " ", false},
        {"PriceQtyUnit", false, "text", nullptr, nullptr, nullptr, true},
        {"MinOrderQty", false, "integer", nullptr, "Min. ", nullptr, true}}},
  };
  // The release's grid has the same ID as the program's, so this extra last column and a different
  // name are what tell the two apart.
  if (pWithProductGroup) {
    tColumns.push_back({"productgroup",
                        "IDGRID_ColProductGroup",
                        "80",
                        "left",
                        false,
                        false,
                        {{"ProductGroup", false, "text", "IDGRID_ColProductGroup"}}});
  }
  return tColumns;
}

// Document hits are found by node and not by part number, so the locked first column shows the
// node with its tree type below it. "NodeID" is also the field that writeGridDefinitions passes as
// the direct field for this grid.
std::vector<TGridColumn> documentGridColumns() {
  return {{"node",
           "IDGRID_ColNode",
           "120",
           "left",
           false,
           true,
           {{"NodeID", false, "text", "IDGRID_ColNode"},
            {"TreeType", false, "integer", nullptr, "Baum ", nullptr}}},
          {"document",
           "IDGRID_ColDocument",
           "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
           "left",
           false,
           false,
           {{"DocTextStart", false, "text", "IDGRID_ColDocument"}}}};
}

// The article-details definition: the "basedata" columns fill the base-data
// grid, the "pricedata" columns the price grid.
std::vector<TGridColumn> articleDetailsColumns() {
  // Here a column is a group of values and its caption the heading of that group; the header of
  // each text names the single value. Dotted names are paths into the article data. The
  // placeholders for data language and list price are written unreplaced. Prices use the data type
  // "currency", and the price group beside them is plain text.
  return {
      {"basedata",
       "IDARTDETDEF_OrderData",
       "200",
       "left",
       false,
       false,
       {{"MLFB", false, "text", "IDARTDETDEF_PartNo"},
        {"SHORTTEXT.[*DATALANG*]", false, "text", "IDARTDETDEF_Description"},
        {"EAN.HE.EAN11", false, "text", "IDARTDETDEF_EAN"},
        {"MEINS", false, "text", "IDARTDETDEF_Unit"}}},
      {"basedata",
       "IDARTDETDEF_Logistics",
       "200",
       "left",
       false,
       false,
       {{"NETWEIGHT", false, "text", "IDARTDETDEF_NetWeight"},
        {"GROSSWEIGHT", false, "text", "IDARTDETDEF_GrossWeight"},
        {"DIMENSIONSTR", false, "text", "IDARTDETDEF_Dimensions"},
        {"LOGISTICS.ZDXG_LIFZ", false, "text", "IDARTDETDEF_DeliveryTime"},
        {"LOGISTICS.HERKL", false, "text", "IDARTDETDEF_Origin"}}},
      {"pricedata",
       "IDARTDETDEF_Prices",
       "200",
       "right",
       false,
       false,
       {{"SALES.KOND.[*LP*].1.KBETR", false, "currency", "IDARTDETDEF_ListPrice"},
        {"SALES.KOND.CP.1.KBETR", false, "currency", "IDARTDETDEF_CustomerPrice"},
        {"SALES.KOND.MS.1.KBETR", false, "currency", "IDARTDETDEF_MetalSurcharge"},
        {"SALES.PRICEGROUP", false, "text", "IDARTDETDEF_PriceGroup"}}},
  };
}

// ---------------------------------------------------------------------------
// Cart view definitions

struct TCartField {
  // One value in a cart band. The ID is not owned, so it must be a literal or a string that
  // outlives the table; see articleDataColumns for the latter.
  const char* id;
  int col;
  int line;
  const char* headerKey;
  // Key of the value shown for an article position. A field with 0 here and a group key, such as
  // "onrequest", shows something for groups only.
  int articleContent;  // 0: none
  int groupContent;    // 0: none
  const char* fontState = "normal";
  const char* align = "topleft";
  // Decides two attributes at once, the read-only mark and the kind of field. Only the position
  // number and the quantity are editable.
  bool editable = false;
  int width = 0;
  // The second name of a pair must be one of the display states that buildCartView defines:
  // "normal", "warning", "error" or "greyed". The part number, for example, maps "unknownarticle"
  // to "error".
  std::vector<std::pair<const char*, const char*>> specialStates = {};  // state id, display state
  // Has an effect only together with a group key; without one no group content is written and the
  // flag is ignored.
  bool groupShowExp = false;  // the group's text stays while the group is expanded
};

struct TCartColumn {
  // The place of the band in the view. Numbers may have gaps, and the list need not be sorted by
  // them: the standard view has 0 to 5 and 20 first and adds 6 to 18 afterwards.
  int pos;
  // "fixedleft", "fixedright" or "no"; the bands with "no" are the ones that scroll.
  const char* fixed;
  // Marks the band that carries the tree of groups and positions. Both views set it for the first
  // band alone.
  bool tree;
  int width;
  int minWidth;
  std::vector<TCartField> fields;
};

// Writes a complete cart view: the named colours first, then the bands with their fields. Colours
// and backgrounds are the same for the views built here, so a view's table refers to a colour by
// name only.
void buildCartView(pugi::xml_document& pDoc, const char* pKey, const char* pNameKey,
                   const std::vector<TCartColumn>& pColumns) {
  pugi::xml_node tDecl = pDoc.append_child(pugi::node_declaration);
  tDecl.append_attribute("version") = "1.0";
  tDecl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node tRoot = pDoc.append_child("treelist");
  tRoot.append_attribute("fittowidth") = "1";
  tRoot.append_child("id").text().set(pKey);
  pugi::xml_node tName = tRoot.append_child("name");
  tName.append_attribute("type") = "1";
  tName.text().set(pNameKey);
  // Colours are written red in the low byte (BGR).
  pugi::xml_node tStates = tRoot.append_child("displaystates");
  // With red in the low byte, "$0080FF" is red 255, green 128, blue 0, an orange for warnings, and
  // "$0000CC" is a dark red for errors. Read the usual way round they would both come out blue.
  const std::pair<const char*, const char*> kStates[] = {
      {"normal", "$000000"}, {"warning", "$0080FF"}, {"error", "$0000CC"}, {"greyed", "$A0A0A0"}};
  for (const auto& [tID, tColour] : kStates) {
    pugi::xml_node tState = tStates.append_child("state");
    tState.append_attribute("id") = tID;
    tState.append_attribute("textcol") = tColour;
  }
  pugi::xml_node tBacks = tRoot.append_child("displaybackgrounds");
  // The same byte order: "$F2D2B4" is red 180, green 210, blue 242, a light blue for the
  // selection.
  const std::pair<const char*, const char*> kBacks[] = {
      {"even", "$FFFFFF"}, {"odd", "$F7F4F0"}, {"group", "$E6DCD2"}, {"selected", "$F2D2B4"}};
  for (const auto& [tID, tColour] : kBacks) {
    pugi::xml_node tBack = tBacks.append_child("background");
    tBack.append_attribute("id") = tID;
    tBack.append_attribute("color") = tColour;
  }
  pugi::xml_node tColumns = tRoot.append_child("columns");
  for (const TCartColumn& tColumn : pColumns) {
    pugi::xml_node tCol = tColumns.append_child("column");
    tCol.append_attribute("pos") = tColumn.pos;
    tCol.append_attribute("fixedcol") = tColumn.fixed;
    if (tColumn.tree) tCol.append_attribute("istree") = "1";
    tCol.append_attribute("width") = tColumn.width;
    tCol.append_attribute("minwidth") = tColumn.minWidth;
    for (const TCartField& tField : tColumn.fields) {
      pugi::xml_node tNode = tCol.append_child("field");
      tNode.append_attribute("id") = tField.id;
      tNode.append_attribute("col") = tField.col;
      tNode.append_attribute("line") = tField.line;
      tNode.append_attribute("linecount") = 1;
      tNode.append_attribute("width") = tField.width;
      // The read-only mark and the field type below come from the same flag, so a text edit that
      // is read-only or a label that can be edited cannot arise.
      tNode.append_attribute("readonly") = tField.editable ? "0" : "1";
      tNode.append_attribute("fontstate") = tField.fontState;
      tNode.append_attribute("textalign") = tField.align;
      tNode.append_attribute("fieldtype") = tField.editable ? "textedit" : "label";
      pugi::xml_node tHeader = tNode.append_child("header");
      tHeader.append_attribute("type") = "1";
      tHeader.text().set(tField.headerKey);
      // A field may have one content for articles, one for groups, or both. The position number
      // uses key 101 for the two of them, the part number uses 104 for articles and 901 for
      // groups. Zero means none, and the element is then left out instead of being written with a
      // 0.
      if (tField.articleContent) {
        pugi::xml_node tContent = tNode.append_child("content");
        tContent.append_attribute("type") = "article";
        tContent.text().set(tField.articleContent);
      }
      if (tField.groupContent) {
        pugi::xml_node tContent = tNode.append_child("content");
        tContent.append_attribute("type") = "group";
        // Written for group content only, and then in either case. The total of the standard view
        // sets it and keeps its sum when the group is open; the description leaves it at 0, so its
        // group text shows only while the group is closed.
        tContent.append_attribute("expanded") = tField.groupShowExp ? "1" : "0";
        tContent.text().set(tField.groupContent);
      }
      // Ties a condition of the position to a display state, for article rows only. The quantity
      // turns to the error colour on "minorderqtyfail"; a field without pairs keeps its normal
      // look.
      for (const auto& [tState, tDisplay] : tField.specialStates) {
        pugi::xml_node tSpecial = tNode.append_child("specialstate");
        tSpecial.append_attribute("type") = "article";
        tSpecial.append_attribute("id") = tState;
        tSpecial.append_attribute("displaystate") = tDisplay;
      }
    }
  }
}

// The remaining article keys, two to a band, so that the standard view
// shows every key a cart position has; the list scrolls sideways between
// its fixed bands.
std::vector<TCartColumn> articleDataColumns(int pFirstPos) {
  // Together with the eleven article keys in the bands of defaultCartColumns these 26 cover 101 to
  // 137 with no gap and no repeat. A key moved into one of those bands should be taken out here,
  // or it appears twice. The name is the tail of the header's text key, so it needs a matching
  // "IDCARTVIEW_" row in DemoDefinitionTexts.
  const std::pair<const char*, int> kKeys[] = {
      {"ContentName", 102}, {"EAN", 106},           {"Synonym", 108},        {"PriceQty", 109},
      {"PriceUnit", 110},   {"ReqDate", 112},       {"MinQty", 114},         {"SalesKey", 115},
      {"PriceGroup", 116},  {"PriceGroupHQ", 117},  {"ListCode", 118},       {"ProductGroup", 119},
      {"TakeBack", 120},    {"RoHS", 121},          {"Weight", 122},         {"ECCN", 123},
      {"AL", 124},          {"CommodityCode", 125}, {"CustomerText", 127},   {"FreeText", 128},
      {"Hint", 129},        {"CustomerPrice", 131}, {"MetalSurcharge", 132}, {"UnitTotal", 133},
      {"Rebate1", 135},     {"Rebate2", 136},
  };
  // The fields hold bare pointers, while these IDs and headers are put together at run time.
  // Static storage keeps the strings alive after the function returns; with local vectors the
  // returned columns would point to freed memory.
  static std::vector<std::string> tIDs;
  static std::vector<std::string> tHeaders;
  // Filled once only. Adding the strings again on a later call could move the vector's storage and
  // break the pointers in columns handed out before.
  if (tIDs.empty())
    for (const auto& [tName, tKey] : kKeys) {
      // Key 102 gives the ID "data102" and the header "IDCARTVIEW_ContentName". No pointer is
      // taken inside this loop, because the vectors may still move their strings while they grow.
      tIDs.push_back(std::string("data") + std::to_string(tKey));
      tHeaders.push_back(std::string("IDCARTVIEW_") + tName);
    }
  std::vector<TCartColumn> tColumns;
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (i % 2 == 0) tColumns.push_back({pFirstPos + int(i / 2), "no", false, 120, 60, {}});
    // Keys from 131 on are amounts and rebates in this table and are aligned to the right, the
    // others to the left. The members not given stay at their defaults, so these fields are labels
    // of width 0 without special states.
    tColumns.back().fields.push_back({tIDs[i].c_str(), 0, int(i % 2), tHeaders[i].c_str(), kKeys[i].second, 0,
                                      "normal", kKeys[i].second >= 131 ? "topright" : "topleft"});
  }
  return tColumns;
}

// The standard view: position number fixed at the left, total fixed at the right, and the bands
// between them scroll. Most bands pair a main value with a related one on the second line, such as
// list price and rebate.
std::vector<TCartColumn> defaultCartColumns() {
  // The right band has position 20 to leave room for the bands added below, which take 6 to 18.
  // One more pair of keys would still fit at 19; beyond that this number has to rise. The field
  // "onrequest" has no article key, so its line stays empty for single articles.
  std::vector<TCartColumn> tColumns = {
      {0,
       "fixedleft",
       true,
       90,
       60,
       {{"posno", 0, 0, "IDCARTVIEW_PosNo", 101, 101, "bold", "topleft", true, 90, {}, true}}},
      {1,
       "no",
       false,
       220,
       150,
       {{"partno",
         0,
         0,
         "IDCARTVIEW_PartNo",
         104,
         901,
         "bold",
         "topleft",
         false,
         220,
         {{"unknownarticle", "error"}, {"customerarticle", "warning"}},
         true},
        {"options", 0, 1, "IDCARTVIEW_Options", 105, 0}}},
      {2,
       "no",
       false,
       320,
       180,
       {{"description", 0, 0, "IDCARTVIEW_Description", 126, 129},
        {"custpartno", 0, 1, "IDCARTVIEW_CustPartNo", 107, 0}}},
      {3,
       "no",
       false,
       90,
       60,
       {{"quantity",
         0,
         0,
         "IDCARTVIEW_Quantity",
         103,
         0,
         "normal",
         "topright",
         true,
         90,
         {{"minorderqtyfail", "error"}}},
        {"unit", 0, 1, "IDCARTVIEW_Unit", 111, 0, "normal", "topright"}}},
      {4,
       "no",
       false,
       90,
       60,
       {{"delivery",
         0,
         0,
         "IDCARTVIEW_Delivery",
         113,
         0,
         "normal",
         "topcenter",
         false,
         90,
         {{"deliverydatefail", "warning"}}}}},
      {5,
       "no",
       false,
       110,
       80,
       {{"listprice",
         0,
         0,
         "IDCARTVIEW_ListPrice",
         130,
         0,
         "normal",
         "topright",
         false,
         110,
         {{"priceoutdated", "greyed"}}},
        {"rebate", 0, 1, "IDCARTVIEW_Rebate", 137, 0, "normal", "topright"}}},
      {20,
       "fixedright",
       false,
       120,
       90,
       {{"total", 0, 0, "IDCARTVIEW_Total", 134, 134, "bold", "topright", false, 120, {}, true},
        {"onrequest", 0, 1, "IDCARTVIEW_OnRequest", 0, 902, "normal", "topright"}}},
  };
  // The loop keeps the temporary vector alive until it ends, so its columns can be moved out
  // instead of copied. The moved fields still point into the static strings of articleDataColumns.
  for (TCartColumn& tColumn : articleDataColumns(6)) tColumns.push_back(std::move(tColumn));
  return tColumns;
}

// A short view of four bands with one line each. It uses the keys and header texts of the standard
// view, so only its own name needs a text of its own. It differs in behaviour too: the part number
// has no special states and keeps its colour for unknown articles, and the group's total is not
// marked to stay while the group is open.
std::vector<TCartColumn> compactCartColumns() {
  return {
      {0,
       "fixedleft",
       true,
       70,
       50,
       {{"posno", 0, 0, "IDCARTVIEW_PosNo", 101, 101, "bold", "topleft", true, 70, {}, true}}},
      {1,
       "no",
       false,
       200,
       150,
       {{"partno", 0, 0, "IDCARTVIEW_PartNo", 104, 901, "bold", "topleft", false, 0, {}, true}}},
      {2,
       "no",
       false,
       80,
       60,
       {{"quantity", 0, 0, "IDCARTVIEW_Quantity", 103, 0, "normal", "topright", true, 80}}},
      {3, "fixedright", false, 120, 90, {{"total", 0, 0, "IDCARTVIEW_Total", 134, 134, "bold", "topright"}}},
  };
}

// Writes the grid files into a folder and gives false as soon as one fails; files written before
// that stay on disk. The ID inside each document equals its file name without the extension, so
// the two should be changed together.
bool writeGridDefinitions(TDemoContext& pCtx, const QString& pFolder, bool pRelease) {
  {
    // Each file gets a document of its own, because the build function only appends. The block
    // ends its life, and with it the memory of the tree, before the next one is built.
    pugi::xml_document tDoc;
    // Program and release use the same ID and the same file name in different folders. The name
    // key tells the user which of the two is shown, and the flag also brings in the product group
    // column.
    buildGridDef(tDoc, "Default", pRelease ? "IDGRIDDEF_DefaultRelease" : "IDGRIDDEF_Default", 40, {"PartNo"},
                 articleGridColumns(pRelease));
    if (!pCtx.writeXml(pFolder + QStringLiteral("/Default.XML"), tDoc)) return false;
  }
  // The release has no search grids of its own, so it is done after the catalogue grid.
  if (pRelease) return true;
  {
    pugi::xml_document tDoc;
    // The same columns as the program's catalogue grid, without the product group, under another
    // ID and name.
    buildGridDef(tDoc, "SearchResultsArticle", "IDGRIDDEF_SearchArticles", 40, {"PartNo"},
                 articleGridColumns(false));
    if (!pCtx.writeXml(pFolder + QStringLiteral("/SearchResultsArticle.XML"), tDoc)) return false;
  }
  pugi::xml_document tDoc;
  buildGridDef(tDoc, "SearchResultsDocuments", "IDGRIDDEF_SearchDocuments", 20, {"NodeID"},
               documentGridColumns());
  return pCtx.writeXml(pFolder + QStringLiteral("/SearchResultsDocuments.XML"), tDoc);
}

// Takes no release flag: program and release get identical content, only in different folders. The
// file name comes from a shared constant and not from a literal here.
bool writeArticleDetails(TDemoContext& pCtx, const QString& pFolder) {
  pugi::xml_document tDoc;
  buildGridDef(tDoc, "ArticleDetails", "IDARTDETDEF_Name", 20, {}, articleDetailsColumns());
  return pCtx.writeXml(pFolder + QLatin1Char('/') + QString::fromLatin1(kDemoArticleDetailsDef), tDoc);
}

// The standard view goes to both places with the same ID and the same bands; only its name
// differs. The compact view is written for the program alone.
bool writeCartViews(TDemoContext& pCtx, const QString& pFolder, bool pRelease) {
  pugi::xml_document tDefault;
  buildCartView(tDefault, kDemoDefaultCartView, pRelease ? "IDCARTVIEW_DefaultRelease" : "IDCARTVIEW_Default",
                defaultCartColumns());
  if (!pCtx.writeXml(pFolder + QStringLiteral("/DefaultCart.XML"), tDefault)) return false;
  if (pRelease) return true;
  pugi::xml_document tCompact;
  buildCartView(tCompact, "CompactCart", "IDCARTVIEW_Compact", compactCartColumns());
  return pCtx.writeXml(pFolder + QStringLiteral("/CompactCart.XML"), tCompact);
}

// Unlike the other write functions this one takes the full path of the file, since the menu file
// is named differently for the program and the release.
bool writeMenus(TDemoContext& pCtx, const QString& pFile, const std::vector<TMenuDef>& pDefs) {
  pugi::xml_document tDoc;
  buildMenuFile(tDoc, pDefs);
  return pCtx.writeXml(pFile, tDoc);
}

}  // namespace

// Returns the texts behind the keys in the files, each with its German and English form: first the
// menu captions, then those for grids, details and carts. The caller gets a list and not a map, so
// a key entered twice would appear twice.
std::vector<std::pair<QString, TDemoText>> DemoDefinitionTexts() {
  std::vector<std::pair<QString, TDemoText>> tOut;
  // The text key is made by the same function as the reference in the menu file. The replacing
  // menu of the release needs no list of its own, as its captions are in this table too.
  for (const auto& [tAction, tText] : menuCaptions())
    tOut.emplace_back(menuTextKey(QString::fromLatin1(tAction)), tText);
  // Keys are complete here and must be spelled exactly as in the tables above, because no shared
  // constant ties the two together. The "IDCARTVIEW_" rows from "ContentName" on belong to the
  // headers that articleDataColumns puts together, so a search for the full key finds them only
  // here. The "%s" in the RoHS text is kept as part of the text.
  const std::vector<std::pair<const char*, TDemoText>> kOther = {
      {"IDGRIDDEF_Default", T("Standard", "Standard")},
      {"IDGRIDDEF_DefaultRelease", T("Standard (Katalog 2025/1)", "Standard (catalogue 2025/1)")},
      {"IDGRIDDEF_SearchArticles", T("Suchergebnisse Artikel", "Search results, articles")},
      {"IDGRIDDEF_SearchDocuments", T("Suchergebnisse Dokumente", "Search results, documents")},
      {"IDGRID_ColImage", T("Bild", "Picture")},
      {"IDGRID_ColPartNo", T("Bestellnummer", "Order number")},
      {"IDGRID_ColCustPartNo", T("Kundenmaterialnummer", "Customer part number")},
      {"IDGRID_ColDescription", T("Beschreibung", "Description")},
      {"IDGRID_ColListPrice", T("Listenpreis", "List price")},
      {"IDGRID_ColCustomerPrice", T("Ihr Preis", "Your price")},
      {"IDGRID_ColDelivery", T("Lieferzeit", "Delivery time")},
      {"IDROHS_OK", T("ab %s RoHS-Konform", "RoHS compliant from %s")},
      {"IDROHS_NotOK", T("nicht RoHS-Konform", "not RoHS compliant")},
      {"IDROHS_Clarification", T("RoHS Konformität in Klärung", "RoHS compliance being clarified")},
      {"IDGRID_ColUnit", T("Preiseinheit", "Price unit")},
      {"IDGRID_ColProductGroup", T("Produktgruppe", "Product group")},
      {"IDGRID_ColNode", T("Knoten", "Node")},
      {"IDGRID_ColDocument", T("Dokument", "Document")},
      {"IDARTDETDEF_Name", T("Produktdetails", "Product details")},
      {"IDARTDETDEF_OrderData", T("Bestelldaten", "Order data")},
      {"IDARTDETDEF_Logistics", T("Logistikdaten", "Logistics data")},
      {"IDARTDETDEF_Prices", T("Preise", "Prices")},
      {"IDARTDETDEF_PartNo", T("Bestellnummer", "Order number")},
      {"IDARTDETDEF_Description", T("Beschreibung", "Description")},
      {"IDARTDETDEF_EAN", T("EAN", "EAN")},
      {"IDARTDETDEF_Unit", T("Mengeneinheit", "Quantity unit")},
      {"IDARTDETDEF_NetWeight", T("Nettogewicht", "Net weight")},
      {"IDARTDETDEF_GrossWeight", T("Bruttogewicht", "Gross weight")},
      {"IDARTDETDEF_Dimensions", T("Abmessungen (B x L x H)", "Dimensions (W x L x H)")},
      {"IDARTDETDEF_DeliveryTime", T("Lieferzeit", "Delivery time")},
      {"IDARTDETDEF_Origin", T("Ursprungsland", "Country of origin")},
      {"IDARTDETDEF_ListPrice", T("Listenpreis", "List price")},
      {"IDARTDETDEF_CustomerPrice", T("Ihr Preis", "Your price")},
      {"IDARTDETDEF_MetalSurcharge", T("Metallzuschlag", "Metal surcharge")},
      {"IDARTDETDEF_PriceGroup", T("Preisgruppe", "Price group")},
      {"IDCARTVIEW_Default", T("Standardansicht", "Standard view")},
      {"IDCARTVIEW_DefaultRelease", T("Standardansicht (Katalog)", "Standard view (catalogue)")},
      {"IDCARTVIEW_Compact", T("Kompaktansicht", "Compact view")},
      {"IDCARTVIEW_PosNo", T("Pos.", "Item")},
      {"IDCARTVIEW_PartNo", T("Bestellnummer", "Order number")},
      {"IDCARTVIEW_Options", T("Optionen", "Options")},
      {"IDCARTVIEW_Description", T("Beschreibung", "Description")},
      {"IDCARTVIEW_CustPartNo", T("Kundenmaterialnummer", "Customer part number")},
      {"IDCARTVIEW_Quantity", T("Menge", "Quantity")},
      {"IDCARTVIEW_Unit", T("Einheit", "Unit")},
      {"IDCARTVIEW_Delivery", T("Lieferzeit", "Delivery time")},
      {"IDCARTVIEW_ListPrice", T("Listenpreis", "List price")},
      {"IDCARTVIEW_Rebate", T("Rabatt", "Rebate")},
      {"IDCARTVIEW_Total", T("Gesamtpreis", "Total price")},
      {"IDCARTVIEW_OnRequest", T("Preis auf Anfrage", "Price on request")},
      {"IDCARTVIEW_ContentName", T("Artikel", "Article")},
      {"IDCARTVIEW_EAN", T("EAN", "EAN")},
      {"IDCARTVIEW_Synonym", T("Synonym", "Synonym")},
      {"IDCARTVIEW_PriceQty", T("Preismenge", "Price quantity")},
      {"IDCARTVIEW_PriceUnit", T("Preiseinheit", "Price unit")},
      {"IDCARTVIEW_ReqDate", T("Wunschtermin", "Requested date")},
      {"IDCARTVIEW_MinQty", T("Mindestmenge", "Minimum quantity")},
      {"IDCARTVIEW_SalesKey", T("Vertriebsschlüssel", "Sales key")},
      {"IDCARTVIEW_PriceGroup", T("Preisgruppe", "Price group")},
      {"IDCARTVIEW_PriceGroupHQ", T("Preisgruppe Zentrale", "Head office price group")},
      {"IDCARTVIEW_ListCode", T("Listenkennzeichen", "List code")},
      {"IDCARTVIEW_ProductGroup", T("Produktgruppe", "Product group")},
      {"IDCARTVIEW_TakeBack", T("Rücknahme", "Take-back")},
      {"IDCARTVIEW_RoHS", T("RoHS", "RoHS")},
      {"IDCARTVIEW_Weight", T("Gewicht", "Weight")},
      {"IDCARTVIEW_ECCN", T("ECCN", "ECCN")},
      {"IDCARTVIEW_AL", T("AL", "AL")},
      {"IDCARTVIEW_CommodityCode", T("Warennummer", "Commodity code")},
      {"IDCARTVIEW_CustomerText", T("Kundentext", "Customer text")},
      {"IDCARTVIEW_FreeText", T("Freitext", "Free text")},
      {"IDCARTVIEW_Hint", T("Hinweis", "Note")},
      {"IDCARTVIEW_CustomerPrice", T("Ihr Preis", "Your price")},
      {"IDCARTVIEW_MetalSurcharge", T("Metallzuschlag", "Metal surcharge")},
      {"IDCARTVIEW_UnitTotal", T("Preis inkl. Metall", "Price incl. metal")},
      {"IDCARTVIEW_Rebate1", T("Rabatt 1", "Rebate 1")},
      {"IDCARTVIEW_Rebate2", T("Rabatt 2", "Rebate 2")},
  };
  // Taken over without menuTextKey: these keys already have their final form, and the menu prefix
  // would cut them off from the files.
  for (const auto& [tKey, tText] : kOther) tOut.emplace_back(QString::fromLatin1(tKey), tText);
  return tOut;
}

// Writes the program's definitions in four steps and reports whether they all succeeded. The first
// failure ends the chain: if the menu file cannot be written, no grid, cart or details file is
// attempted. What was written before a failure is not removed.
bool DemoWriteProgramDefinitions(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  return writeMenus(pCtx, tL.program(QStringLiteral("Settings/MenueDef/Menues.XML")), programMenus()) &&
         writeGridDefinitions(pCtx, tL.program(QStringLiteral("Settings/CatalogGridDef")), false) &&
         writeCartViews(pCtx, tL.program(QStringLiteral("Settings/ShoppingCartViewDef")), false) &&
         writeArticleDetails(pCtx, tL.program(QStringLiteral("Settings/ArticleDetailsDef")));
}

// The counterpart for the release folder, with the same order and the same stop at the first
// failure. It writes four files where the program gets seven, because the search grids and the
// compact cart view exist only there.
bool DemoWriteReleaseDefinitions(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  // The release's name is part of the menu file's name, so it stands apart from the program's
  // Menues.XML. The grid, cart and details files have no such mark and are told apart by their
  // folder.
  return writeMenus(
             pCtx,
             tL.release(QStringLiteral("Settings/MenueDef/Menues_%1.XML").arg(QLatin1String(kDemoRelease))),
             releaseMenus()) &&
         writeGridDefinitions(pCtx, tL.release(QStringLiteral("Settings/CatalogGridDef")), true) &&
         writeCartViews(pCtx, tL.release(QStringLiteral("Settings/ShoppingCartViewDef")), true) &&
         writeArticleDetails(pCtx, tL.release(QStringLiteral("Settings/ArticleDetailsDef")));
}
