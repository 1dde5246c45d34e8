/*
 * Fills ordered lists of key, German wording and English wording, turns a list into an XML
 * language file, and writes HTML notices for the validity stages. The list functions append
 * through add(), buildLanguageFile() converts a finished list into a document, and the two public
 * writers pass the documents to the context, program texts in one and release texts plus notices
 * in the other. Nothing checks for repeated keys, and the order of a list is the order of the
 * entries in its file. German stands before English in the calls and tables, so a swapped pair
 * compiles and simply appears in the wrong language.
 */
#include "demo/DemoTexts.h"

#include <pugixml.hpp>

#include "demo/DemoDefinitions.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"

namespace {

using TTextList = std::vector<std::pair<QString, TDemoText>>;

// Copies all three strings into the list, so a caller may pass pointers into temporaries that die
// right after the call. An entry is appended even when its key is already there; nothing is
// replaced or merged.
void add(TTextList& pList, const char* pKey, const char* pDe, const char* pEn) {
  // Keys go through Latin-1 and are expected to be plain ASCII, while the wordings are UTF-8 in
  // the source. The two bytes of "ü" become one character this way; read as Latin-1 they would
  // become "Ã¼". Blanks at either end of a wording are kept, which several entries rely on.
  pList.emplace_back(QString::fromLatin1(pKey), TDemoText{QString::fromUtf8(pDe), QString::fromUtf8(pEn)});
}

// Appends to the document it is given, so the caller has to pass an empty one; a second call on
// the same document would add a second declaration and a second root. An empty list still gives a
// valid file with the entry for the supported languages.
void buildLanguageFile(pugi::xml_document& pDoc, const TTextList& pTexts) {
  // The declaration has to be the first node, because XML allows nothing before it. The encoding
  // it names agrees with the UTF-8 strings that are stored below.
  pugi::xml_node tDecl = pDoc.append_child(pugi::node_declaration);
  tDecl.append_attribute("version") = "1.0";
  tDecl.append_attribute("encoding") = "UTF-8";
  // The single root element. All entries hang directly below it, with no grouping by window or
  // section, so the section comments in the lists leave no trace in the file.
  pugi::xml_node tRoot = pDoc.append_child("catalog");
  pugi::xml_node tSupported = tRoot.append_child("entry");
  // This entry has the same shape as a text entry, but its wordings are the languages' own names
  // rather than translations. It is written first, ahead of the texts from the list, and its key
  // shouldn't be used in a list as well.
  tSupported.append_attribute("id") = "ID_SUPPORTEDLANGUAGES";
  // This table is separate from DemoLanguages(), which drives the text entries further down. A
  // language added in one place must be added in the other, or the file would offer a language
  // without texts or hold texts for one it doesn't offer.
  const std::pair<const char*, const char*> kLanguages[] = {{"DE", "Deutsch"}, {"EN", "English"}};
  for (const auto& [tISO, tName] : kLanguages) {
    pugi::xml_node tLang = tSupported.append_child("language");
    tLang.append_attribute("iso") = tISO;
    tLang.text().set(tName);
  }
  // One entry for each list element, in list order. For "IDBUTTON_YES" the entry's id is that key,
  // and below it stands one language node per code, with "Ja" for the German one and "Yes" for the
  // English one.
  for (const auto& [tKey, tText] : pTexts) {
    pugi::xml_node tEntry = tRoot.append_child("entry");
    // The byte array is a temporary that lives until the end of the statement. That is enough,
    // since pugixml copies the string into the document on assignment; keeping the pointer in a
    // variable for a later line would leave it dangling.
    tEntry.append_attribute("id") = tKey.toUtf8().constData();
    // The inner loop follows DemoLanguages(), not the languages of the entry, so each entry gets
    // the same set of nodes in the same order. A wording that is the same in both languages is
    // therefore still written once per language.
    for (const QString& tISO : DemoLanguages()) {
      pugi::xml_node tLang = tEntry.append_child("language");
      tLang.append_attribute("iso") = tISO.toLatin1().constData();
      // Characters with a meaning in XML are escaped when the document is saved, so wordings may
      // hold "<", "&" or whole tags without harming the file. They must not be escaped by hand in
      // the lists, or the reader would see the escape itself.
      tLang.text().set(tText.in(tISO).toUtf8().constData());
    }
  }
}

// Returns a complete HTML page with the German notice above the English one, so a single file
// serves both languages. The stage chooses the wording: the first asks for the new edition, the
// second adds that EDIFACT orders are closed, the third says that the program will close.
QByteArray validityMessage(int pStage) {
  // Three messages, although more literals are listed: neighbouring literals without a comma
  // between them join into one. A lost comma would merge two messages without a compiler error and
  // leave the array too short for the index used below.
  const char* const kDe[] = {
      "Dieser Katalog ist veraltet. Bitte installieren Sie die aktuelle Ausgabe des Korvane-Katalogs.",
      "Dieser Katalog ist veraltet. Bestellungen per EDIFACT sind nicht mehr möglich; bitte installieren Sie "
      "die aktuelle Ausgabe.",
      "Die Gültigkeit dieses Katalogs ist abgelaufen. Das Programm wird jetzt beendet. Bitte installieren "
      "Sie die "
      "aktuelle Ausgabe des Korvane-Katalogs."};
  // Must hold as many messages as the German array and in the same order, since one index is used
  // for both. The stage's meaning lies in this order alone.
  const char* const kEn[] = {
      "This catalogue is out of date. Please install the current edition of the Korvane catalogue.",
      "This catalogue is out of date. Orders by EDIFACT are no longer possible; please install the current "
      "edition.",
      "This catalogue has expired. The program will now close. Please install the current edition of the "
      "Korvane catalogue."};
  // Brings the stage into the range of the arrays and makes it start at zero: 1 gives index 0 and
  // 3 gives index 2, while 0 gives 0 and 7 gives 2. The limits are written out, so a fourth
  // message also needs a new upper limit here, or it is never reached.
  const int i = std::clamp(pStage, 1, 3) - 1;
  // Message files are read in the ANSI code page, like the other data files.
  return DemoAnsi(QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head><meta "
                                 "charset=\"windows-1252\"><title>Korvane Katalog</title></head>\r\n"
                                 "<body>\r\n<h2>Hinweis zur Gültigkeit</h2>\r\n<p>%1</p>\r\n<h2>Validity "
                                 "notice</h2>\r\n<p>%2</p>\r\n"
                                 "</body>\r\n</html>\r\n")
                      .arg(QString::fromUtf8(kDe[i]), QString::fromUtf8(kEn[i])));
}

}  // namespace

// Builds the whole list anew on each call and hands it over by value. Most entries are written out
// one by one; a few families of keys come from loops over small tables, and one block is taken
// over from the definitions. A search for a full key may therefore find nothing here although the
// entry exists, as for "CondImpField_EAN".
TTextList DemoProgramTexts() {
  TTextList t;
  // Start screen and start-up.
  add(t, "SPLASH_DBBACKEND", "Initialisiere Datenstrukturen", "Initialising data structures");
  // Keys are stored letter for letter, and this family mixes capitals and small letters
  // ("SPLASH_DBBACKEND" beside "SPLASH_Basedata"). Nothing here brings them to one case, so
  // changing the case of a key changes the key that ends up in the file.
  add(t, "SPLASH_Basedata", "Lade Basisdaten", "Loading base data");
  add(t, "SPLASH_Datapaths", "Prüfe Datenpfade", "Checking data paths");
  add(t, "SPLASH_Basesettings", "Lade Basiseinstellungen", "Loading base settings");
  add(t, "SPLASH_Menuedata", "Lade Fenstermenüs", "Loading window menus");
  add(t, "SPLASH_Griddefs", "Lade Gridsettings", "Loading grid settings");
  add(t, "SPLASH_CartViewDefs", "Lade Warenkorbansichten", "Load cart views");
  add(t, "SPLASH_Customerdata", "Initialisiere Kundendaten", "Initialising customer data");
  // The first wording with a placeholder. The %s is stored as ordinary text and nothing is filled
  // in here, so both languages need the same number of placeholders; a translation without it
  // would drop the value.
  add(t, "SPLASH_CatalogDB", "Initialisiere Katalogdaten: %s", "Initialising catalogue data: %s");
  add(t, "SPLASH_XDSInit", "Initialisiere XDS Datenstrukturen", "Initialising XDS data structures");
  add(t, "SPLASH_Pricedata", "Initialisiere Preistabellen", "Initialising price tables");
  add(t, "SPLASH_Metaldata", "Initialisiere Metallzuschlagstabellen", "Initialising metal surcharge tables");
  add(t, "SPLASH_Conditions", "Initialisiere Konditionentabelle", "Initialising condition table");
  add(t, "SPLASH_ZIPfiles", "Initialisiere Datendateien", "Initialising data files");
  add(t, "SPLASH_Tree", "Initialisiere Katalogbaum", "Initialising catalogue tree");
  // Start, success and failure of one step have a wording each. The same three-way split returns
  // for later steps, so a new step of this kind usually needs three entries and not one.
  add(t, "SPLASH_MetalDataDownloadStart", "Lade Metallnotierungen", "Loading metal prices");
  add(t, "SPLASH_MetalDataDownloadOK", "Metallnotierungen erfolgreich geladen", "Metal prices loaded");
  add(t, "SPLASH_MetalDataDownloadNOK", "Metallnotierungen NICHT erfolgreich geladen!",
      "Metal prices NOT loaded!");
  // Despite the key's ending, the wording is a recommendation and asks nothing. Whoever shows it
  // with yes and no buttons depends on the surrounding dialog to make the question clear, so the
  // meaning shouldn't be turned round in a translation.
  add(t, "IDCATALOG_CACHEINGYESNO",
      "Beim Arbeiten von DVD oder im Netzwerk wird ein lokales Datencaching dringend empfohlen.",
      "When working from DVD or over the network, a local data cache is strongly recommended.");
  add(t, "IDCATALOG_DONTSHOWAGAIN", "Diesen Dialog nicht mehr anzeigen", "Do not show this dialog again");
  add(t, "IDCATALOG_EndQuestion", "Möchten Sie den Katalog wirklich beenden?",
      "Do you really want to quit the catalogue?");
  add(t, "IDCAT_SelectRelease", "Katalogauswahl", "Catalogue selection");
  // Crossfold, the migration from an old installation.
  add(t, "IDMIGRATION_DIALOG_TITLE", "Datenübernahme aus Vorversion", "Data transfer from previous version");
  add(t, "IDMIGRATION_GROUP_KDB", "Kundendaten-Datei", "Customer data file");
  add(t, "IDMIGRATION_KDBFILE", "KDB-Datei", "KDB file");
  add(t, "IDMIGRATION_KDBTYPE", "Dateityp", "File type");
  // One wording for each file type that can be shown, with an entry for a type that wasn't
  // recognised. A new type needs its own entry beside these.
  add(t, "IDMIGRATION_KDBTYPE_UNKNOWN", "Unbekannt", "Unknown");
  add(t, "IDMIGRATION_KDBTYPE_KDB", "Kundendaten", "Customer data");
  add(t, "IDMIGRATION_KDBTYPE_ARCHKDB", "Kundendaten-Archiv", "Customer data archive");
  add(t, "IDMIGRATION_GROUP_CARTS", "Warenkörbe", "Shopping carts");
  // Both languages use the same word, and it is still passed twice. add() has no fallback from one
  // language to the other, so an empty second string would be stored as an empty wording.
  add(t, "IDMIGRATION_COLUMN_NAME", "Name", "Name");
  add(t, "IDMIGRATION_CHECKBOX_CARTSRENAMEIFEXIST", "Neuen Warenkorb bei gleichem Namen umbenennen",
      "Rename the new cart when the name exists");
  add(t, "IDMIGRATION_GROUP_CUSTOMERNUMBERS", "Kundennummern", "Customer numbers");
  add(t, "IDMIGRATION_CHECKBOX_CUSTOMERNUMBERS", "Kundennummern übernehmen", "Take over customer numbers");
  add(t, "IDMIGRATION_CHECKBOX_OVERWRITEEXISTING", "bestehende Einträge überschreiben", "overwrite existing entries");
  add(t, "IDMIGRATION_GROUP_CUSTOMERPARTNUMBERS", "Kundenerzeugnisnummern", "Customer part numbers");
  add(t, "IDMIGRATION_CHECKBOX_CUSTOMERPARTNUMBERS", "Kundenerzeugnisnummern übernehmen",
      "Take over customer part numbers");
  add(t, "IDMIGRATION_GROUP_CUSTOMERARTICLES", "Kundenartikel", "Customer articles");
  add(t, "IDMIGRATION_CHECKBOX_CUSTOMERARTICLES", "Kundenartikel übernehmen", "Take over customer articles");
  add(t, "IDMIGRATION_GROUP_DELIVERYADDRESSES", "Lieferadressen", "Delivery addresses");
  add(t, "IDMIGRATION_CHECKBOX_DELIVERYADDRESSES", "Lieferadressen übernehmen", "Take over delivery addresses");
  // Ends in a colon because the customer number is given separately. The hint below states the
  // condition behind it: with no customer number in the program there is nothing that the
  // addresses could be assigned to.
  add(t, "IDMIGRATION_CUSTOMERNUMBER", "Adressen zu folgender Kundennummer zuordnen:",
      "Assign the addresses to this customer number:");
  add(t, "IDMIGRATION_DELIVERYADDRESS_HINT",
      "Um Adressen übernehmen zu können, muss mindestens eine Kundennummer im TQ 55 angelegt sein.",
      "To take over addresses, at least one customer number must exist in TQ 55.");
  add(t, "IDMIGRATION_GROUP_PROGRESS", "Fortschritt", "Progress");
  add(t, "IDMIGRATION_BTN_START", "Daten übernehmen", "Take over data");
  add(t, "IDMIGRATION_BTN_CLOSE", "Schließen", "Close");
  add(t, "IDMIGRATION_MESSAGE_MIGRATIONDONE", "Die gewählten Daten wurden übernommen.",
      "The chosen data were taken over.");
  // An opening line that ends in a colon: the details follow as texts of their own, such as the
  // carts that failed and the place of the log. The success message above is complete in itself
  // and needs no addition.
  add(t, "IDMIGRATION_MESSAGE_MIGRATIONFAILED", "Nicht alle gewählten Daten wurden übernommen:",
      "Not all of the chosen data were taken over:");
  // This text and the next use Qt's numbered placeholder %1, unlike the %s found in most of the
  // list. The two styles are filled by different means, so a placeholder can't be changed from one
  // to the other without changing the code that uses the key.
  add(t, "IDMIGRATION_MESSAGE_FAILEDCARTS", "Warenkörbe mit Fehlern: %1", "Carts with errors: %1");
  add(t, "IDMIGRATION_MESSAGE_SEELOG", "Einzelheiten stehen im Protokoll: %1", "Details are in the log: %1");
  // Proxy and other logins.
  add(t, "IDProxyLogin_Title", "Proxy Anmeldung", "Proxy login");
  add(t, "IDProxyLogin_Info", "Bitte geben Sie Ihre Proxy-Anmeldedaten ein", "Please enter your proxy login");
  // The German word is the same for the title, the button and the caption, but English needs three
  // wordings: "Login", "Log in" and "User name". This is why each place has its own key, even
  // where one German text would do.
  add(t, "IDLOGIN_Title", "Login", "Login");
  add(t, "IDLOGIN_LoginButton", "Login", "Log in");
  add(t, "IDLOGIN_LoginCaption", "Login", "User name");
  add(t, "IDLOGIN_PasswordCaption", "Passwort", "Password");
  // Buttons.
  add(t, "IDBUTTON_YES", "Ja", "Yes");
  add(t, "IDBUTTON_NO", "Nein", "No");
  add(t, "IDBUTTON_OK", "OK", "OK");
  add(t, "IDBUTTON_CANCEL", "Abbrechen", "Cancel");
  add(t, "IDBUTTON_CLOSE", "Schließen", "Close");
  add(t, "IDBUTTON_SAVE", "Speichern", "Save");
  add(t, "IDBUTTON_Continue", "Weiter", "Continue");
  // The two ways of adding an article that is already in the cart. The question
  // "IDSCAddPos_AskForAddNewText" further down names both choices, so the wording of the buttons
  // and of the question should be changed together.
  add(t, "IDBUTTON_IncExistingPos", "Menge erhöhen", "Increase quantity");
  add(t, "IDBUTTON_NewPos", "Neue Position", "New position");
  add(t, "IDBUTTON_Overwrite", "Überschreiben", "Overwrite");
  add(t, "IDBUTTON_Rename", "Umbenennen", "Rename");
  add(t, "IDARCH_BtnCopy", "Kopieren", "Copy");
  add(t, "IDARCH_BtnMove", "Verschieben", "Move");
  add(t, "IDBUTTON_Retry", "Wiederholen", "Retry");
  // "IDBUTTON_Exit" in the part for the update tool has the same wordings under another key. Both
  // are needed, because an entry is found by its key and not by its text.
  add(t, "IDBUTTON_End", "Beenden", "Exit");
  // The patcher.
  add(t, "IDUPDATE_TQ55Patcher_Caption", "TQ 55 Aktualisierung", "TQ 55 update");
  add(t, "IDBUTTON_TQ55Patcher_StartTQ55", "TQ 55 starten", "Start TQ 55");
  // Both languages are laid out in three lines, but the breaks fall at different words, as each
  // sentence needs. The breaks are part of the stored text, so a longer translation has to be
  // broken by hand.
  add(t, "IDUPDATE_LOCKERROR_TQ55InUse",
      "Der TQ 55 ist noch in Verwendung.\r\nEine Aktualisierung kann erst durchgeführt werden,\r\nwenn kein "
      "Benutzer mehr den TQ 55 verwendet.",
      "TQ 55 is still in use.\r\nThe update can only be installed\r\nonce nobody uses TQ 55 any more.");
  // The wording is cut into several literals that the compiler joins without adding anything. The
  // blank at the end of a piece is therefore needed: without it "wenn " and "kein " would run
  // together.
  add(t, "IDUPDATE_LOCKERROR_TWLInUse",
      "Das Tidewell ist noch in Verwendung.\r\nEine Aktualisierung kann erst durchgeführt werden,\r\nwenn "
      "kein "
      "Benutzer mehr das Tidewell verwendet.",
      "Tidewell is still in use.\r\nThe update can only be installed\r\nonce nobody uses Tidewell any more.");
  // The same notice as the two before, for a library instead of a program. The three stay separate
  // texts rather than one with a placeholder, since German needs another article and verb for each
  // of them.
  add(t, "IDUPDATE_LOCKERROR_LMRDLLInUse",
      "Die TQ 55 Zugriffs-DLL ist noch in Verwendung.\r\nEine Aktualisierung kann erst durchgeführt "
      "werden,\r\n"
      "wenn kein Benutzer mehr auf die DLL zugreift.",
      "The TQ 55 access library is still in use.\r\nThe update can only be installed\r\nonce nobody uses the "
      "library any more.");
  add(t, "IDUPDATE_StartAllPatchInstallation", "Beginne Aktualisierungen", "Starting the updates");
  // The name of the package takes the place of the %s, so this line can appear once per package.
  // The lines for the start and the end of the whole run around it carry no placeholder.
  add(t, "IDUPDATE_TQ55Patcher_StartInstallInfo", "Installiere %s", "Installing %s");
  add(t, "IDUPDATE_EndAllPatchInstallation", "Alle Aktualisierungen wurden erfolgreich durchgeführt",
      "All updates were installed");
  // The counterpart of the success line above for a run in which something failed. It says that
  // not all updates went in, and leaves open whether any did.
  add(t, "IDUPDATE_ErorAllPatchInstallation", "Nicht alle Aktualisierungen wurden erfolgreich durchgeführt!",
      "Not all updates could be installed!");
  add(t, "IDUPDATE_PATCHER_CreateFileList", "Erzeuge Dateiliste", "Listing the files");
  add(t, "IDUPDATE_PATCHER_CreateFileListError", "Fehler beim Erzeugen der Dateiliste",
      "The files could not be listed");
  add(t, "IDUPDATE_PATCHER_StartCopyUpdate", "Kopiere Dateien", "Copying files");
  add(t, "IDUPDATE_PATCHER_IniFileExtractError", "Fehler beim Erstellen der History-Datei",
      "The history file could not be written");
  // Short endings in small letters, written to follow a step's own line and not to stand alone.
  // Copying files and updating databases have separate keys with the same words, so either can be
  // reworded without the other.
  add(t, "IDUPDATE_PATCHER_EndCopyUpdate", "erfolgreich!", "done!");
  add(t, "IDUPDATE_PATCHER_ErrorCopyUpdate", "nicht erfolgreich!", "failed!");
  add(t, "IDUPDATE_PATCHER_EndDiffDBUpdate", "erfolgreich!", "done!");
  add(t, "IDUPDATE_PATCHER_ErrorDiffDBUpdate", "nicht erfolgreich!", "failed!");
  // Start, success and failure of the way back to the former version. The failure text matters
  // most to the user, since the installation is then neither the new version nor surely the old
  // one.
  add(t, "IDUPDATE_PATCHER_StartRollback", "Beginne Rollback auf vorherige Version",
      "Going back to the previous version");
  add(t, "IDUPDATE_PATCHER_EndRollback", "Rollback erfolgreich", "Previous version restored");
  add(t, "IDUPDATE_PATCHER_ErrorRollback", "Rollback nicht erfolgreich!",
      "The previous version could not be restored!");
  // The folder's name is followed by a blank and a line break, so a long path can't push the rest
  // of the warning off the line. The text warns of lost project files, so it must not be softened
  // to a plain notice.
  add(t, "IDUPDATE_PATCHER_ReplaceWarning",
      "Achtung: Das Update löscht den Inhalt des Verzeichnisses %s \r\nund eventuell darin abgespeicherte "
      "Projektdateien!",
      "Caution: the update deletes the content of the folder %s \r\nand any project files saved there!");
  add(t, "IDUPDATE_PATCHER_UpdateCanceledByUser",
      "Das Update wird abgebrochen, Sie können es später erneut durchführen.",
      "The update was cancelled; you can install it later.");
  // Covers a package that hasn't passed its check, and says that it is left out. The next text is
  // for a package that was examined and found faulty, which is why that one also has room for a
  // reason.
  add(t, "IDUPDATE_PATCHER_PackageNotChecked", "Das Paket %s ist nicht geprüft und wird nicht installiert.",
      "The package %s has not been checked and is not installed.");
  // Two placeholders without numbers: first the package, then the reason. They are told apart by
  // position alone, so a translation has to keep them in this order, even if another order would
  // sound better.
  add(t, "IDUPDATE_PATCHER_PackageRefused", "Das Paket %s ist fehlerhaft: %s",
      "The package %s is faulty: %s");
  // States an order of steps: an update that broke off must be rolled back before anything else is
  // installed. It asks nothing, because there is no choice at this point.
  add(t, "IDUPDATE_PATCHER_RollbackPending",
      "Eine unvollständige Aktualisierung muss zuerst zurückgesetzt werden.",
      "An incomplete update must be rolled back first.");
  // Two facts in one message: the file is there already, and removing it failed. The plain failure
  // to delete has its own text below, so the user can tell a leftover file from a locked one.
  add(t, "IDUPDATE_FileExistsAndDeleteError",
      "Die Datei %s\r\nexistiert bereits und konnte nicht gelöscht werden.",
      "The file %s\r\nexists already and could not be deleted.");
  add(t, "IDUPDATE_ImportFileDiskSpacError", "Nicht genug Festplattenplatz auf %s",
      "Not enough disk space on %s");
  add(t, "IDUPDATE_FileDelError", "Die Datei %s\r\nkonnte nicht gelöscht werden!",
      "The file %s\r\ncould not be deleted!");
  // The source comes first and the target second, each on a line of its own.
  // "IDUPDATE_CopyMenderbyError" further down says the same without the line break, so the two
  // should be kept alike in meaning but not in layout.
  add(t, "IDUPDATE_FileCopyError", "Die Datei %s konnte nicht nach\r\n%s kopiert werden.",
      "The file %s could not be copied to\r\n%s.");
  add(t, "IDUPDATE_MergeDatabases", "Aktualisiere Datenbanken", "Updating the databases");
  add(t, "IDUPDATE_ErrorMergeDatabases", "Fehler beim aktualisieren der Datenbanken",
      "The databases could not be updated");
  // A heading for a rollback that starts on its own account, because an earlier update wasn't
  // completed. The rollback texts of the patcher above belong to one that starts within a running
  // update.
  add(t, "IDUPDATE_StartRollback", "Starte Rollback einer nicht vollständigen aktualisierung",
      "Rolling back an incomplete update");
  add(t, "IDUPDATE_ROLLBACK_FilelistCreateError",
      "Die Dateiliste für den Rollback konnte nicht erstellt werden!",
      "The files to roll back could not be listed!");
  // The update tool.
  add(t, "IDCAT_TITLE_SHORT", "TQ 55", "TQ 55");
  add(t, "IDUPDATE_Tidewell_Title", "TQ 55 Updatecenter", "TQ 55 update centre");
  add(t, "IDUPDATE_Tidewell_SelRelease", "aktuelles Datenpaket", "current data package");
  add(t, "IDBUTTON_Exit", "Beenden", "Exit");
  add(t, "IDUPDATE_BUTTON_IMPORT", "Import", "Import");
  add(t, "IDUPDATE_ProxySettingsCaption", "Proxyeinstellungen", "Proxy settings");
  add(t, "IDUPDATE_DataReleaseCaption", "Ausgabe", "Edition");
  // The current and the available version are captions of the same kind, set beside each other for
  // comparison. The captions hold no placeholder; the version numbers are shown separately.
  add(t, "IDUPDATE_DataVersionCurrentCaption", "aktuelle Version", "current version");
  add(t, "IDUPDATE_DataVersionFutureCaption", "verfügbare Version", "available version");
  add(t, "IDUPDATE_DataInfoCaption", "Status", "Status");
  add(t, "IDUPDATE_TabOnlineCaption", "Online", "Online");
  add(t, "IDUPDATE_TabOfflineCaption", "Offline", "Offline");
  add(t, "IDUPDATE_StartDownload", "Beginne Download", "Start download");
  add(t, "IDUPDATE_StartInstallation", "Beginne Installation", "Start installation");
  // One wording for each kind of update, with a further one for a kind that couldn't be told or a
  // failure. The last keeps the display from staying blank in such a case.
  add(t, "IDUPDATE_TYPE_SOFTWARE", "Software", "Software");
  add(t, "IDUPDATE_TYPE_DATA", "Datenpaket", "Data package");
  add(t, "IDUPDATE_TYPE_CONF", "Konfiguratoren", "Configurators");
  add(t, "IDUPDATE_ERROR_UNKNOWN", "Unbekannt/Fehler", "Unknown/error");
  // The three states of a data package, from nothing to do, through ready to download, to ready to
  // install. The first is half a sentence in small letters, to be read after the name of the thing
  // it speaks of.
  add(t, "IDUPDATE_NoUpdataAvailable", "ist auf aktuellem Stand", "is up to date");
  add(t, "IDUPDATE_OnlineUpdataAvailable", "Update zum Download verfügbar", "Update available for download");
  add(t, "IDUPDATE_LocalUpdataAvailable", "Update lokal zur Installation verfügbar",
      "Update ready to install");
  add(t, "IDUPDATE_ReleaseErrorUnknown", "Unbekannter Fehler beim Erzeugen der Updatelisten.",
      "Unknown error while building the update lists.");
  // Two different failures around the data package: none has been chosen, which the user can put
  // right, and the chosen one couldn't be loaded, which the user can't put right by choosing
  // again.
  add(t, "IDUPDATE_NoReleaseSelectedInfo", "Bitte wählen Sie ein gültiges Datenpaket aus.",
      "Please choose a valid data package.");
  add(t, "IDUPDATE_ReleaseLoadErr", "Das Datenpaket konnte nicht initialisiert werden.",
      "The data package could not be initialised.");
  add(t, "IDONLUPD_UpdatesNoConnection",
      "Es kann keine Verbindung zum TQ 55 Updateserver hergestellt werden.",
      "The TQ 55 update server cannot be reached.");
  add(t, "IDUPDATE_MessageNoUpdatesAvailable", "Ihr TQ 55 ist aktuell.", "Your TQ 55 is up to date.");
  // The count is stored as %s like any other value, so it has to be turned into text before it is
  // filled in. The case without updates has its own message above, and therefore needs no zero
  // here.
  add(t, "IDUPDATE_MessageDownloadsAvailable",
      "Es müssen %s Updates heruntergeladen werden um Ihren TQ 55 zu aktualisieren.",
      "%s updates must be downloaded to bring your TQ 55 up to date.");
  add(t, "IDUPDATE_MessageInstallationAvailable",
      "Es müssen %s Updates eingespielt werden um Ihren TQ 55 zu aktualisieren.",
      "%s updates must be installed to bring your TQ 55 up to date.");
  // For the case in which both steps are due. The first number counts the downloads and the second
  // the installations in all: with 2 and 5 it reads "2 updates must be downloaded and 5 updates
  // installed in all". Swapped numbers would still give a sensible sentence, so the mistake would
  // be hard to notice.
  add(t, "IDUPDATE_MessageDLandInstAvailable",
      "Es müssen %s Updates heruntergeladen und insgesamt %s Updates eingespielt werden um Ihren TQ 55 zu "
      "aktualisieren.",
      "%s updates must be downloaded and %s updates installed in all to bring your TQ 55 up to date.");
  // Tells the two ways out: install the program, or start the copy that is already installed. Both
  // languages break the line after the first sentence, so the reason and the advice stay apart.
  add(t, "IDUPDATE_IsDVDStart",
      "Der TQ 55 kann bei Start von DVD nicht aktualisiert werden.\r\nBitte Installieren Sie den TQ 55 oder "
      "starten Sie den installierten TQ 55 direkt.",
      "TQ 55 cannot be updated when started from DVD.\r\nPlease install TQ 55 or start the installed TQ 55 "
      "directly.");
  add(t, "IDUPDATE_CopyMenderbyError", "Die Datei %s konnte nicht nach %s kopiert werden.",
      "The file %s could not be copied to %s.");
  add(t, "IDUPDATE_StartTQ55PatcherError", "Fehler beim Starten des TQ 55 Patchers.",
      "The TQ 55 patcher could not be started.");
  // The update check at start-up and the hand-off to the update tool.
  add(t, "IDONLUPD_Title", "Katalogaktualisierung", "Catalogue update");
  add(t, "IDONLUPD_NoUpdates", "Es sind keine neuen Updates verfügbar.", "No new updates are available.");
  // Updates exist but can't be used when running from DVD, so the text gives an instruction
  // instead of a question. The network case below does the same and refers to the administrator.
  add(t, "IDONLUPD_UpdatesOKButDVD",
      "Es sind neue Updates vorhanden.\r\nSie müssen den Katalog installieren um diese verwenden zu können!",
      "New updates are available.\r\nYou must install the catalogue to use them!");
  add(t, "IDONLUPD_UpdatesOKButNetwork",
      "Es sind neue Updates vorhanden.\r\nBitte benachrichtigen Sie Ihren Netzwerk-Administrator",
      "New updates are available.\r\nPlease tell your network administrator");
  // Two questions with the same first line: this one is for updates that only need installing, the
  // next for those that must be downloaded first. The second line is the one that tells the user
  // what a yes will do.
  add(t, "IDONLUPD_UpdatesInstYesNo",
      "Es sind neue Updates vorhanden.\r\nMöchten Sie diese jetzt installieren?",
      "New updates are available.\r\nDo you want to install them now?");
  add(t, "IDONLUPD_UpdatesOKYesNo",
      "Es sind neue Updates vorhanden.\r\nMöchten Sie diese jetzt herunterladen?",
      "New updates are available.\r\nDo you want to download them now?");
  add(t, "IDONLINEUPD_UpdaterNotFound", "Der TQ 55 Updater (Tidewell.EXE) konnte nicht gefunden werden!",
      "The TQ 55 updater (Tidewell) could not be found!");
  // The key speaks of asking, but the text only announces: the faulty update is now put right
  // automatically. It fits a single confirmation and not a choice between yes and no.
  add(t, "IDUPDATE_AskForRollback",
      "Es wurde festgestellt, dass eine TQ 55 Aktualisierung\r\nfehlerhaft installiert ist.\r\nDas Problem "
      "wird jetzt automatisch behoben.",
      "A TQ 55 update was found\r\nthat is not completely installed.\r\nThe problem is now put right "
      "automatically.");
  add(t, "IDUPDATE_AskForRollbackTitle", "TQ 55 Aktualisierung", "TQ 55 update");
  // The start's write-rights check and the external configurators' question.
  add(t, "IDMAIN_PathRightsMissing",
      "Sie benötigen vollständige Zugriffsrechte für folgende Verzeichnisse\r\num den Katalog TQ 55 korrekt "
      "auszuführen:\r\n\r\n%s\r\nIm Moment sind nicht alle Zugriffsrechte vorhanden!",
      "You need full access rights to the following folders\r\nto run the TQ 55 catalogue correctly:\r\n\r\n"
      "%s\r\nNot all access rights are granted at the moment!");
  add(t, "IDMAIN_PathRightsMissingTitle", "Warnung", "Warning");
  // Gives the cost before the question, several minutes and system resources, so that the user can
  // decline knowingly. The question stands on the last line in both languages, next to the
  // buttons.
  add(t, "IDCAT_VEXEL_STARTVEXELQUESTION",
      "Sie haben die VEXEL-Konfiguratoren installiert.\r\nDiese benötigen mehrere Minuten zur "
      "Initialisierung und\r\nausreichende Systemressourcen.\r\nSollen die VEXEL-Konfiguratoren jetzt "
      "gestartet werden?",
      "You have installed the VEXEL configurators.\r\nThey take several minutes to initialise and\r\nenough "
      "system resources.\r\nDo you want to start the VEXEL configurators now?");
  add(t, "IDCAT_VEXEL_STARTVEXELQUESTION_TITLE", "Konfiguratorstart", "Configurator start");
  add(t, "IDUPDATE_LabelDownload", "Download", "Download");
  add(t, "IDUPDATE_LabelChecksumCheck", "Prüfung", "Check");
  // From here the messages of one process follow each other in the order in which it runs: login,
  // download, check of the data, then one group for each kind of data that is saved.
  add(t, "IDPERSONALIZATION_DOWNLOADFAIL", "Download fehlgeschlagen.", "Download failed.");
  add(t, "IDPERSONALIZATION_Title", "Personalisierung", "Personalisation");
  add(t, "IDPERSONALIZATION_LoginInfo", "Bitte geben Sie Ihr gültiges BAZAAR Login ein.",
      "Please enter your valid BAZAAR login.");
  add(t, "IDPERSONALIZATION_DownloadStart", "Starte Download...", "Starting download...");
  add(t, "IDPERSONALIZATION_DownloadOK", "Download erfolgreich.", "Download successful.");
  add(t, "IDPERSONALIZATION_CheckDataStart", "Prüfe Daten...", "Checking data...");
  // The check succeeds when the XML holds personalisation data, which is more than being readable.
  // The failure below is worded for data that couldn't be read at all.
  add(t, "IDPERSONALIZATION_CheckDataOK", "Datenprüfung: XML enthält Personalisierungsdaten.",
      "Data check: the XML holds personalisation data.");
  add(t, "IDPERSONALIZATION_CheckDataFail", "Datenprüfung: XML-Daten einlesen fehlgeschlagen.",
      "Data check: reading the XML data failed.");
  add(t, "IDPERSONALIZATION_CustomernumberFound", "Kundennummer: %s", "Customer number: %s");
  add(t, "IDPERSONALIZATION_SaveCustomerNumber", "Speichere Kundennummer", "Saving customer number");
  // Ends in a blank, while the same word for the customer's address further down doesn't. add()
  // keeps the blank, so it reaches the file; trimming the lists would change the spacing wherever
  // something follows.
  add(t, "IDPERSONALIZATION_SaveCustomerNumberOK", "erfolgreich. ", "successful. ");
  add(t, "IDPERSONALIZATION_SaveCustomerNumberFail", "Die Kundennummer konnte nicht gespeichert werden.",
      "The customer number could not be saved.");
  add(t, "IDPERSONALIZATION_SaveCustomerCompany", "Speichere Kundenadresse", "Saving customer address");
  add(t, "IDPERSONALIZATION_SaveCustomerCompanyOK", "erfolgreich.", "successful.");
  add(t, "IDPERSONALIZATION_SaveCustomerCompanyFail", "Die Kundenadresse konnte nicht gespeichert werden.",
      "The customer address could not be saved.");
  add(t, "IDPERSONALIZATION_SaveCustomerDeliveryAddresses", "Speichere Lieferadressen",
      "Saving delivery addresses");
  add(t, "IDPERSONALIZATION_SaveCustomerDeliveryAddressOK", "erfolgreich.", "successful.");
  add(t, "IDPERSONALIZATION_SaveCustomerContact", "Speichere Kundenkontakt", "Saving customer contact");
  add(t, "IDPERSONALIZATION_SaveCustomerContactOK", "erfolgreich. ", "successful. ");
  // The closing line of the process, with its counterpart for failure below. The single steps
  // above report their own result, so these two speak of the whole and name no step.
  add(t, "IDPERSONALIZATION_DONEOK", "Die Personalisierung ist erfolgreich abgeschlossen worden.",
      "The personalisation was completed successfully.");
  add(t, "IDPERSONALIZATION_DONENOK", "Die Personalisierung konnte nicht erfolgreich abgeschlossen werden.",
      "The personalisation could not be completed successfully.");
  // From this line on the keys are spelled with an S where those above have a Z. Both spellings
  // are in use as data, so bringing them to one form would rename half of the keys and break the
  // lookups that use them.
  add(t, "IDPERSONALISATION_NoOrgID", "Keine OrgID vorhanden, der Korvane-Kontakt kann nicht gesetzt werden.",
      "No OrgID, the Korvane contact cannot be set.");
  add(t, "IDPERSONALISATION_KorvaneContact", "Speichere Korvane-Kontakt...", "Saving Korvane contact...");
  add(t, "IDPERSONALISATION_KorvaneContactSet", "erfolgreich.", "successful.");
  add(t, "IDPERSONALISATION_KorvaneContactNotFound", "nicht gefunden.", "not found.");
  add(t, "IDPERSONALISATION_CustomerConditions", "Speichere Kundenkonditionen...",
      "Saving customer conditions...");
  add(t, "IDPERSONALISATION_CustomerConditionsNone", "Keine Konditionen gefunden.", "No conditions found.");
  // Has no placeholder but ends in a colon and a blank, so the value has to be appended behind it.
  // The next line is for scaled prices and takes its values through placeholders instead.
  add(t, "IDPERSONALISATION_CustomerConditionsNetprice", "Nettopreis: ", "Net price: ");
  // Scale, quantity and price, in this order in both languages. A filled line might read "Scale:
  // 1; quantity: 100; price: 4.50", where the label in front of each value is the sole guard
  // against mixing them up.
  add(t, "IDPERSONALISATION_CustomerConditionsNetpriceScale", "Staffel: %s; Menge: %s; Preis: %s",
      "Scale: %s; quantity: %s; price: %s");
  add(t, "IDPERSONALISATION_CustomerConditionsNetpriceScaleError", "Fehler!", "Error!");
  // Six values, the longest row of placeholders in the list. The abbreviations in the middle are
  // the same in both languages; the order is base, LKZ, PGR, FAGR and the two rebates, and a value
  // left out would shift those behind it to the wrong label.
  add(t, "IDPERSONALISATION_CustomerConditionsDiscount",
      "Rumpf: %s; LKZ: %s; PGR: %s; FAGR: %s; Rabatt1: %s; Rabatt2: %s",
      "Base: %s; LKZ: %s; PGR: %s; FAGR: %s; rebate 1: %s; rebate 2: %s");
  add(t, "IDPERSONALISATION_CustomerConditionsDiscountError", "Fehler!", "Error!");
  add(t, "IDPERSONALISATION_CustomerConditionsDone", "Die Kundenkonditionen wurden gespeichert.",
      "The customer conditions were saved.");
  add(t, "IDPERSONALISATION_CustomerPartNo", "Speichere Kundenerzeugnisnummern...",
      "Saving customer part numbers...");
  // The customer's part number comes first and the pair it belongs to follows in brackets. Both
  // languages keep the punctuation, so the line can be filled in the same way for either.
  add(t, "IDPERSONALISATION_CustomerPartNoOK", "Kundenerzeugnis: %s (%s: %s)",
      "Customer part number: %s (%s: %s)");
  // Three reasons to turn down a downloaded update, each with its own text: it isn't an archive,
  // its checksum is wrong, or its file name isn't allowed. Only the last names the file, since
  // there the name itself is the trouble.
  add(t, "IDUPDATE_NoValidZIPFile", "Das heruntergeladene Update ist kein gültiges Archiv!",
      "The downloaded update is no valid archive!");
  add(t, "IDUPDATE_NoValidZIPChecksum", "Die Prüfsumme des heruntergeladenen Updates ist ungültig!",
      "The checksum of the downloaded update is wrong!");
  add(t, "IDUPDATE_PackageNameRefused", "Der Dateiname %s ist für ein Update nicht zulässig.",
      "The file name %s is not allowed for an update.");
  // Four separate answers for an archive that can't be imported: not there, damaged, not an update
  // at all, or an update with parts missing. Keeping them apart tells the user whether to look for
  // the file, fetch it again or choose another.
  add(t, "IDUPDATE_ImportfileNotFound", "Das zu importierende Archiv konnte nicht gefunden werden.",
      "The archive to import was not found.");
  add(t, "IDUPDATE_ImportfileKorrupt", "Das zu importierende Archiv ist defekt.",
      "The archive to import is damaged.");
  add(t, "IDUPDATE_ImportfileWrong", "Das zu importierende Archiv ist keine TQ 55 Aktualisierung.",
      "The archive to import is no TQ 55 update.");
  add(t, "IDUPDATE_ImportfileInvalid", "Das zu importierende Archiv ist unvollständig.",
      "The archive to import is incomplete.");
  // The file comes first and the folder second, and the break stands before the folder, so a long
  // path begins on a fresh line. The break is in the same place in both languages.
  add(t, "IDUPDATE_ImportFileAlreadyExists", "Die Updatedatei %s existiert schon in\r\n%s",
      "The update file %s exists already in\r\n%s");
  add(t, "IDUPDATE_ImportFileDirCreateError", "Das Verzeichnis %s\r\nkonnte nicht erstellt werden.",
      "The folder %s\r\ncould not be created.");
  add(t, "IDUPDATE_AskForInstallation", "Möchten Sie jetzt lokal vorhandene Updates installieren?",
      "Do you want to install the updates waiting locally now?");
  add(t, "IDUPDATE_MenderbyNotFound", "Die Datei %s konnte nicht gefunden werden.",
      "The file %s was not found.");
  // Gives the user two things to check, full rights on the folder and nobody else updating, since
  // the message alone can't tell which of them stopped the deletion.
  add(t, "IDUPDATE_DeleteTQ5PatcherError",
      "Die Datei %s kann nicht gelöscht werden.\r\nBitte stellen Sie sicher, daß Sie volle Zugriffsrechte "
      "auf das Verzeichnis haben und niemand anderes gerade den TQ 55 aktualisiert.",
      "The file %s cannot be deleted.\r\nPlease make sure that you have full rights on the folder and that "
      "nobody else is updating TQ 55.");
  // The network wording says that someone is using the program and leaves it at that; the local
  // one below asks the user to close it. On one's own machine the reader can act, in a network
  // perhaps not.
  add(t, "IDUPDATE_TQ55EXEinUseNetwork", "Der TQ 55 wird noch von mindestens einem Benutzer verwendet.",
      "TQ 55 is still used by at least one user.");
  add(t, "IDUPDATE_TQ55EXEinUseLocal", "Bitte beenden Sie den TQ 55 bevor Sie fortfahren.",
      "Please close TQ 55 before you go on.");
  // The same split between network and local for the library. Here the local wording only states
  // the fact, since the program that holds a library isn't known from this text.
  add(t, "IDUPDATE_LumlinkDLLinUseNetwork",
      "Die TQ 55 Zugriffs-DLL wird noch von mindestens einem Benutzer verwendet.",
      "The TQ 55 access library is still used by at least one user.");
  add(t, "IDUPDATE_LumlinkDLLinUseLocal", "Die TQ 55 Zugriffs-DLL wird noch verwendet.",
      "The TQ 55 access library is still in use.");
  add(t, "IDUPDATE_AltDownloadMethod", "alternative Downloadmethode", "alternative download method");
  // Catalogue window.
  add(t, "IDCATALOG_DataArea_ProductInformation", "Produktinformation", "Product information");
  add(t, "IDCATALOG_DataArea_OrderData", "Bestelldaten", "Order data");
  add(t, "IDCATALOG_DataArea_OrderDataAccessoires", "Zubehör", "Accessories");
  add(t, "IDCATALOG_DataArea_Configurators", "Konfiguratoren", "Configurators");
  add(t, "IDCAT_MAINFORM_CustomerNumber", "Kundennummer:", "Customer number:");
  add(t, "IDCAT_MAINFORM_SearchButton", "Suche", "Search");
  // Begins with a blank in both languages, which keeps the word away from whatever stands before
  // it on the button. It would be lost if the wordings were tidied.
  add(t, "IDCAT_MAINFORM_ShoppingcartButton", " Warenkorb", " Cart");
  // The single star explains the price and the double star on the next line the delivery time, so
  // the marks beside the values must match them. The release list holds this key too, with a date
  // added to the wording.
  add(t, "IDCAT_MAINFORM_UVPText", "*=unverbindliche Preisempfehlung", "*=recommended retail price");
  add(t, "IDCAT_MAINFORM_DeliverytimeText", "**=Regellieferzeit", "**=standard delivery time");
  add(t, "IDGRID_CONDINFO_NPFlag", "netto", "net");
  // Only the %s takes a value; the percent sign after it is the unit, as in "Rebate 1: 12.5%". It
  // has no letter behind it, so whatever fills the text must let a lone percent sign pass.
  add(t, "IDGRID_CONDINFO_Cond1", "Rabatt 1: %s%", "Rebate 1: %s%");
  add(t, "IDGRID_CONDINFO_Cond2", "Rabatt 2: %s%", "Rebate 2: %s%");
  // Ends in a blank so that a further piece can follow directly. The rebate lines above have none,
  // as they end in their percent sign.
  add(t, "IDGRID_CONDINFO_Metal", "Metall: %s ", "Metal: %s ");
  // Article details.
  add(t, "IDARTDET_Title", "Produktdetails", "Product details");
  add(t, "IDARTDET_IntoCart", "in den Warenkorb", "into the cart");
  add(t, "IDARTDET_Readonly", "nicht bestellbar", "cannot be ordered");
  // A label with no placeholder, followed by a text that takes the date. The two are separate
  // entries, so the notation can be shown with or without its date.
  add(t, "IDARTDET_Notation", "Notierung: ", "Notation: ");
  add(t, "IDARTDET_Notationdate", "zum %s", "as of %s");
  add(t, "IDPOSDETAILS_Group_TecData", "Technische Daten (%s)", "Technical data (%s)");
  // The rule is a multiple, not just a minimum: with a minimum order quantity of 5, 10 is
  // accepted, while 12 is refused although it is larger. The wording must keep this difference.
  add(t, "IDORDER_ERROR_QTYERROR", "Die Bestellmenge muss ein Vielfaches der Mindestbestellmenge sein!",
      "The order quantity must be a multiple of the minimum order quantity!");
  // The lower limit is filled in first and the upper one second. This is a check against a range,
  // separate from the one for multiples above, and a quantity can pass one and fail the other.
  add(t, "IDSCPOSEDITERR_POSQTYWRONG", "Die Bestellmenge muß zwischen %s und %s liegen!",
      "The order quantity must be between %s and %s!");
  // The cart's position list.
  add(t, "IDSCPOS_Error_Title", "Fehler:", "Errors:");
  add(t, "IDSCPOS_INFO_Title", "Information:", "Information:");
  // The texts for a position fall into errors and information, each under its own heading, and the
  // key tells which one it is. Moving a text from one group to the other therefore takes more than
  // a new wording.
  add(t, "IDSCPOS_Error_MinOrderQty", "Die Bestellmenge ist kein Vielfaches der Mindestbestellmenge!",
      "The order quantity is not a multiple of the minimum order quantity!");
  add(t, "IDSCPOS_Error_ArticleUnknown", "Unbekannter Artikel!", "Unknown article!");
  add(t, "IDSCPOS_INFO_ArticleIsCustomerArticle", "Der Artikel ist ein Kundenartikel.",
      "The article is a customer article.");
  add(t, "IDSCPOS_INFO_ReqDeliveryData", "Der Wunschliefertermin kann nicht eingehalten werden!",
      "The requested delivery date cannot be met!");
  // Worded with caution: the price may be out of date, not that it is. The order check has a
  // firmer text of its own for the same subject.
  add(t, "IDSCPOS_INFO_ArticlePriceNotUpToDate", "Der Artikelpreis ist eventuell nicht aktuell.",
      "The article price may be out of date.");
  add(t, "IDSC_POSHASNETPRICE", "netto", "net");
  // Order and offer print-outs.
  add(t, "IDORDERPRINT_TITLE_ORDER", "Bestellung", "Order");
  add(t, "IDORDERPRINT_TITLE_ORDERCONFIRMATION", "Bestellbestätigung", "Order confirmation");
  add(t, "IDORDERPRINT_TITLE_ORDERTEST", "Testdruck", "Test print");
  // The receiver's number is part of the line, whereas most headings of the print-out are captions
  // with the value printed elsewhere. Leaving out the %s would lose the number.
  add(t, "IDORDERPRINT_FAXINFO", "Fax an %s", "Fax to %s");
  add(t, "IDORDERPRINT_POSNO_TITLE", "Pos.-Nr.", "Item");
  add(t, "IDORDERPRINT_PARTNO_TITLE", "Artikel", "Article");
  add(t, "IDORDERPRINT_LISTPRICE_TITLE", "Einzelpreis (%s)", "Unit price (%s)");
  add(t, "IDORDERPRINT_DISCOUNT_TITLE", "Rabatt", "Rebate");
  add(t, "IDORDERPRINT_QTY_TITLE", "Menge", "Quantity");
  add(t, "IDORDERPRINT_POSPRICE_TITLE", "Pos.-Preis (%s)", "Item price (%s)");
  add(t, "IDORDERPRINT_CUSTNUMBER_TITLE", "Kundennummer:", "Customer number:");
  add(t, "IDORDERPRINT_ORDERNAME_TITLE", "Auftragsbezeichnung:", "Order name:");
  add(t, "IDORDERPRINT_ORDERDATE_TITLE", "Auftragsdatum:", "Order date:");
  add(t, "IDORDERPRINT_ProjectName", "Projektkennzeichen", "Project");
  add(t, "IDORDERPRINT_REQDELIVERYDATE_TITLE", "Wunschliefertermin:", "Requested delivery date:");
  add(t, "IDORDERPRINT_BUYERADDRESS_TITLE", "Bestelleradresse", "Buyer's address");
  add(t, "IDORDERPRINT_DELIVERYADDRESS_TITLE", "Lieferadresse", "Delivery address");
  add(t, "IDORDERPRINT_POSLIST_TITLE", "Bestellpositionen", "Order items");
  // The runs of blanks between the two words are part of the wording and set the gap on the
  // signature line. They differ between the languages because the words differ in length, so an
  // editor that shortens repeated blanks would break the layout.
  add(t, "IDORDERPRINT_DATEANDSIGN_TITLE", "  Datum                     Unterschrift",
      "  Date                      Signature");
  // The footnote for one star, matched by the "(*)" behind the total price a few lines below. The
  // two stars on the next line belong in the same way to the total weight, so the marks have to be
  // changed in pairs.
  add(t, "IDORDERPRINT_POSADDITIONALCOST_TITLE",
      "*: zzgl. gesetzlicher USt., Fracht, Verpackungskosten und Positionen mit Preis auf Anfrage.",
      "*: plus statutory VAT, freight, packing and items priced on request.");
  add(t, "IDORDERPRINT_POSWOWEIGHTINFO_TITLE", "**: außer Positionen  ohne Gewichtsangabe",
      "**: except items  without a weight");
  // The bracketed value comes first and the amount after it, both behind the colon. The footer's
  // total price below puts the bracket before the colon, but keeps the same order of values.
  add(t, "IDORDERPRINT_CompleteOrderValueHeader", "Gesamtauftragswert: [%s] %s", "Total order value: [%s] %s");
  add(t, "IDORDERPRINT_CompleteOrderValueFooter", "Gesamtpreis [%s]: %s (*)", "Total price [%s]: %s (*)");
  add(t, "IDORDERPRINT_CompleteWeightFooter", "Gesamtgewicht (%s): %s (**)", "Total weight (%s): %s (**)");
  // The page comes first and the number of pages second, each in square brackets that are printed
  // as well: page 2 of 5 gives "Page [2] of [5]".
  add(t, "IDORDERPRINT_PrintFooterPage1ofN", "Seite [%s] von [%s]", "Page [%s] of [%s]");
  add(t, "IDORDERPRINT_PGR", "Preisgruppe: %s", "Price group: %s");
  add(t, "IDOFFERPRINT_Title", "Anlage zum Angebot: %s", "Attachment to offer: %s");
  // Three checks on an item number, from the plainest to the strictest: it must be a number, lie
  // within the limits, and not be taken. An input fails for one reason at a time, so each has its
  // own text.
  add(t, "IDSCPOSEDITERR_PosNumberNoNumber", "Keine gültige Positionsnummer!", "Not a valid item number!");
  add(t, "IDSCPOSEDITERR_PosNumberWrong", "Die Positionsnummer muß zwischen %s und %s liegen!",
      "The item number must be between %s and %s!");
  add(t, "IDSCPOSEDITERR_PosNumberAlreadyExist", "Diese Positionsnummer existiert schon!",
      "This item number already exists!");
  add(t, "IDSCPOSEDITERR_PosQtyNoNumber", "Die Menge muss eine Zahl sein!", "The quantity must be a number!");
  // The multiple rule once more, this time with the minimum order quantity in brackets. With a 5
  // filled in, the user sees at once which quantities will do.
  add(t, "IDSCPOSEDITERR_PosQtyMinQtyMismatch",
      "Die Menge muss immer ein Vielfaches der Mindestbestellmenge (%s) sein!",
      "The quantity must always be a multiple of the minimum order quantity (%s)!");
  // A group is a holder for items and counts once, so its quantity is fixed at 1. The item texts
  // above about multiples don't apply to it.
  add(t, "IDSCPOSEDITERR_GroupQtyIsFix", "Die Menge einer Gruppe muss immer 1 sein!",
      "The quantity of a group is always 1!");
  add(t, "IDSCPOSEDITERR_PositionIsNoGroup",
      "Die Position ist keine Gruppe, der Gruppenname kann daher nicht geändert werden.",
      "The item is no group, so it has no group name to change.");
  // A group name has to pass two tests, given in this text and the next: it must not be empty, and
  // no other group may have it. An item that isn't a group has no name to change, which is the
  // case just before.
  add(t, "IDSCPOSEDITERR_GroupnameMissing", "Der Gruppenname darf nicht leer sein",
      "The group name must not be empty");
  add(t, "IDSCPOSEDITERR_GroupnameExists", "Der Gruppenname muß eindeutig sein.",
      "The group name must be unique.");
  // Quantity units.
  add(t, "IDUnitText_Piece", "Stück", "piece");
  // One word for each quantity unit, in the singular in both languages. A wording placed behind a
  // number has to suit that, since no plural forms are held here.
  add(t, "IDUnitText_Set", "Satz", "set");
  add(t, "IDUnitText_Meter", "Meter", "metre");
  add(t, "IDUnitText_Pair", "Paar", "pair");
  add(t, "IDUnitText_Package", "Packung", "package");
  // Contacts, configurators.
  add(t, "IDSELCONTACT_CAPTION", "Wählen Sie Ihren Korvane-Ansprechpartner", "Choose your Korvane contact");
  add(t, "IDSELCONTACT_PersonalContactRoot", "persönliche Kontakte", "personal contacts");
  add(t, "IPCINFO_ReadyTitle", "TQ 55 Konfiguratoren", "TQ 55 configurators");
  add(t, "IPCINFO_ReadyText", "Die VEXEL Konfiguratoren können jetzt verwendet werden.",
      "The VEXEL configurators can be used now.");
  add(t, "IPCINFO_ErrorTitle", "TQ 55 Konfiguratorenfehler", "TQ 55 configurator error");
  add(t, "IPCINFO_ErrorText", "Die VEXEL Konfiguratoren konnten nicht korrekt initialisiert werden!",
      "The VEXEL configurators could not be initialised correctly!");
  add(t, "IDVULDLG_TITLE", "Verkaufs- und Lieferbedingungen", "Terms of sale and delivery");
  // The option selection dialog.
  add(t, "IDXDSFORM_Title", "Produkt konfigurieren", "Configure product");
  add(t, "IDXDSFORM_BtnOK", "Übernehmen", "Apply");
  add(t, "IDXDSFORM_BtnCancel", "Abbrechen", "Cancel");
  add(t, "IDXDS_BasenumberLabel", "Artikel-Rumpf", "Base number");
  add(t, "IDXDS_OptionsLabel", "Kurzangaben", "Option codes");
  add(t, "IDXDS_PriceLabel", "Preis", "Price");
  // A currency caption also stands in the settings, once in normal letters and once in capitals.
  // They are separate keys, so the capitals come from the wording and not from the display.
  add(t, "IDXDS_CurrencyLabel", "Währung", "Currency");
  add(t, "IDXDS_SpecialPriceTag", "Sonderpreis", "Special price");
  add(t, "IDXDS_WeightLabel", "Gewicht", "Weight");
  add(t, "IDXDS_DeliverytimeLabel", "Lieferzeit", "Delivery time");
  add(t, "IDXDS_OPTIONLISTHEADER_Value", "Wert", "Value");
  // A short form for a narrow column; the label above uses the full word. Both mean the option
  // code, so a new translation should keep them recognisable as the same thing.
  add(t, "IDXDS_OPTIONLISTHEADER_Option", "Kurzang.", "Option");
  add(t, "IDXDS_OPTIONLISTHEADER_Description", "Beschreibung", "Description");
  add(t, "IDXDS_OPTIONLISTHEADER_Price", "Preis", "Price");
  add(t, "IDXDS_TABHEADER_ZOptions", "Kurzangaben", "Option codes");
  add(t, "IDXDS_TABHEADER_Position", "Position %s", "Position %s");
  add(t, "IDPRICING_ONREQUEST", "auf Anfrage", "on request");
  // Uses a bare line feed where the other broken texts have a carriage return and line feed, so a
  // change of line ends has to treat it apart. It ends in a colon and a blank, because the removed
  // options are listed behind it.
  add(t, "IDXDS_OptionsBadlistTitle",
      "Folgende Ergänzungen / Kurzangaben lassen sich mit Ihrer aktuellen Auswahl\nnicht mehr kombinieren "
      "und "
      "werden entfernt: ",
      "The following completions / option codes no longer combine with your current selection\nand are "
      "removed: ");
  // One line of the list that follows the heading above: an option code shows one value, while a
  // completion shows its position first and then its value.
  add(t, "IDXDS_OptionsBadlistZOPT", "Kurzangabe: %s", "Option code: %s");
  add(t, "IDXDS_OptionsBadlistERG", "Ergänzungsstelle %s: %s", "Completion position %s: %s");
  // Starts with a word for "besides" in German, as it follows a list of removed options. The next
  // text is for a selection that was adapted with no such list, so the two can't stand in for each
  // other.
  add(t, "IDXDS_OptionsBadlistMoreInfoAdd",
      "Ausserdem wurden weitere Ergänzungen / Kurzangaben an die geänderte Auswahl angepasst.",
      "Other completions / option codes were also adapted to the changed selection.");
  add(t, "IDXDS_OptionsBadlistMoreInfo",
      "Es wurden Ergänzungen / Kurzangaben an die geänderte Auswahl angepasst.",
      "Completions / option codes were adapted to the changed selection.");
  // About box, version overview and web survey.
  add(t, "IDABOUT_Caption", "Info über", "About");
  add(t, "IDABOUT_Title", "Produktkatalog TQ 55", "Product catalogue TQ 55");
  add(t, "IDABOUT_Copyright", "Copyright © 2025 Korvane. Alle Rechte vorbehalten.",
      "Copyright © 2025 Korvane. All rights reserved.");
  add(t, "IDABOUT_Author", "Lumora für Linux", "Lumora for Linux");
  // Three versions that change separately: the program, its data and the editorial state. Each
  // line carries its own placeholder, so none of them can be derived from another.
  add(t, "IDABOUT_SWVersion", "Software-Version: %s", "Software version: %s");
  add(t, "IDABOUT_DataRelease", "Datenstand: %s", "Data as of: %s");
  add(t, "IDABOUT_EditorialRelease", "Redaktionsstand: %s", "Editorial status: %s");
  add(t, "IDABOUT_ContactCaption", "Kontakt", "Contact");
  // The wording is HTML, a mail link that reads the same in both languages. The tags are escaped
  // when the XML is saved and come back as tags when it is read, so the display has to understand
  // rich text.
  add(t, "IDABOUT_Contact",
      "<a href=\"mailto:katalog-support@korvane.example\">katalog-support@korvane.example</a>",
      "<a href=\"mailto:katalog-support@korvane.example\">katalog-support@korvane.example</a>");
  add(t, "IDABOUT_BTN_EXPORTLOGFILES", "Log-Dateien exportieren", "Export log files");
  add(t, "IDABOUT_ExportLogfilesError", "Die Log-Dateien konnten nicht nach %s exportiert werden.",
      "The log files could not be exported to %s.");
  // The version overview has captions for the software, the data and the configurators, the same
  // three kinds that the update tool tells apart, but under keys of its own.
  add(t, "IDHISTORY_TITLE", "Versionsübersicht", "Version overview");
  add(t, "IDBUTTON_SAVEAS", "Speichern unter", "Save as");
  add(t, "IDHISTORY_VERSION", "Version", "Version");
  add(t, "IDHISTORY_Info", "Beschreibung", "Description");
  add(t, "IDHistory_SoftwareVersionInfo", "Software", "Software");
  add(t, "IDHistory_DataVersionInfo", "Daten", "Data");
  add(t, "IDHistory_ConfiguratorsVersionInfo", "Konfiguratoren", "Configurators");
  add(t, "IDHISTORY_SaveError", "Die Datei %s konnte nicht gespeichert werden.",
      "The file %s could not be saved.");
  add(t, "IDCATALOG_SurveyTitle", "TQ 55 Umfrage", "TQ 55 survey");
  // Explains the purpose before it asks, and puts the question on the last line. Besides yes and
  // no there is a button for later just below, so the question has to allow for being put off.
  add(t, "IDCATALOG_AskForSurvey",
      "Sehr geehrter TQ 55 Anwender, Korvane führt aktuell eine Umfrage zum TQ 55 durch.\r\nZiel der Umfrage "
      "ist die Ermittlung des weiteren Bedarfs an einer Offline-Katalog Lösung auf DVD.\r\nMöchten Sie "
      "an der Umfrage jetzt teilnehmen?",
      "Dear TQ 55 user, Korvane is currently running a survey on TQ 55.\r\nIt is to find out whether an "
      "offline catalogue on DVD is still needed.\r\nWould you like to take part in the survey now?");
  add(t, "IDBUTTON_LATER", "Später", "Later");
  add(t, "IDCATALOG_SurveyDone", "Vielen Dank, daß Sie an der Umfrage teilgenommen haben.",
      "Thank you for taking part in the survey.");
  // Settings dialog and its pages.
  add(t, "IDSETTINGSDLG_Title", "Einstellungen", "Settings");
  add(t, "IDSETTINGSDLG_CatalogCaption", "Katalog", "Catalogue");
  add(t, "IDSETTINGSDLG_sEDIFACTCaption", "EDIFACT", "EDIFACT");
  add(t, "IDSETTINGSDLG_sBazaarUploadCaption", "Bazaar-Upload", "Bazaar upload");
  add(t, "IDSETTINGSDLG_CurrencyCaption", "Währung", "Currency");
  add(t, "IDSETTINGSDLG_SCartCaption", "Warenkorb", "Cart");
  add(t, "IDSETTINGSDLG_CartArchiveCaption", "Warenkorbarchiv", "Cart archive");
  add(t, "IDSETTINGSDLG_PathsCaption", "Pfade", "Folders");
  add(t, "IDSETTINGSDLG_ImpExpCaption", "Import/Export", "Import/Export");
  add(t, "IDSETTINGSDLG_INetCaption", "Internet", "Internet");
  add(t, "IDSETTINGSDLG_UpdatesCaption", "Updates", "Updates");
  // Says that the settings couldn't all be saved, so some of them may have been. A wording such as
  // "nothing was saved" would mislead the user about what to check.
  add(t, "IDSETTINGSDLG_SaveError", "Die Einstellungen konnten nicht vollständig gespeichert werden!",
      "The settings could not all be saved!");
  // The first line is a plain call for attention, then come the effect on all users and the
  // sub-folders that are added by the program. The last point keeps the user from typing the
  // sub-folder into the path.
  add(t, "IDSETTINGSDLG_UserPathChangeWarning",
      "Achtung!\r\nDie Änderung des Pfads der persönlichen Daten wird für alle User gelten.\r\nDie "
      "Unterverzeichnisse für Benutzer und TQ 55 Release werden vom TQ 55 jeweils automatisch angefügt.",
      "Attention!\r\nThe new folder of the personal data applies to all users.\r\nTQ 55 adds the sub-folders "
      "for the user and the TQ 55 release itself.");
  // Differs from the warning above in one important point: the data isn't copied to the new folder
  // and has to be moved by hand. Left out of a translation, that would look to the user like lost
  // data.
  add(t, "IDSETTINGSDLG_AllUserPathChangeWarning",
      "Achtung!\r\nDie Änderung des Benutzerdatenpfads wird die Anwenderdaten nicht mit kopieren.\r\nDies "
      "muß "
      "manuell gemacht werden.\r\nDas Unterverzeichniss für das TQ 55 Release wird vom TQ 55 automatisch "
      "angefügt.",
      "Attention!\r\nChanging the folder of the user data does not copy the data.\r\nThis has to be done by "
      "hand.\r\nTQ 55 adds the sub-folder for the TQ 55 release itself.");
  // Success here means that the folder was accepted, not that it is in use: it takes effect at the
  // next start. Personal data and the data of all users have a text each, for success and for
  // failure.
  add(t, "IDSETTINGSDLG_UserPathChangedOK",
      "Die Änderung des persönlichen Datenpfades wird erst nach einem Neustart des TQ 55 aktiv.",
      "The new folder of the personal data takes effect when TQ 55 is started again.");
  add(t, "IDSETTINGSDLG_AllUserPathChangedOK",
      "Die Änderung des Benutzerdatenpfads wird erst nach einem Neustart des TQ 55 aktiv.",
      "The new folder of the user data takes effect when TQ 55 is started again.");
  add(t, "IDSETTINGSDLG_UserPathChangedError", "Der persönliche Datenpfad konnte nicht geändert werden!",
      "The folder of the personal data could not be changed!");
  add(t, "IDSETTINGSDLG_AllUserPathChangedError", "Der Benutzerdatenpfad konnte nicht geändert werden!",
      "The folder of the user data could not be changed!");
  add(t, "IDSETTINGS_DefaultButton", "Standard", "Default");
  add(t, "IDSETTINGS_VexelDeactivated", "Deaktiviere VEXEL Konfiguratoren",
      "Switch off the VEXEL configurators");
  add(t, "IDSETTINGS_Catalog_UseDefaultTree", "TQ 55 immer mit Standardbaum-Ansicht starten",
      "Always start TQ 55 with the standard tree view");
  // Speaks of updating the filter by hand, so ticking the option switches automatic updating off.
  // A translation that turned this round would reverse the meaning of the box.
  add(t, "IDSETTINGS_Catalog_TreeFilterActivationType",
      "Filterung durch Produktselektoren manuell aktualisieren",
      "Update the filtering by product selectors by hand");
  add(t, "IDSETTINGS_Catalog_ShowBanner", "TQ 55 Banner im Katalogfenster anzeigen",
      "Show the TQ 55 banner in the catalogue window");
  add(t, "IDSETTINGS_Catalog_ZOptRepeatedSelectionOK",
      "Artikelklassifizierung: Erlaube Mehrfachauswahl von Z-Optionen",
      "Article classification: allow Z options to be chosen more than once");
  // The title for a choice of three modes. Each mode has a label and a longer hint, so a further
  // mode would need two entries, and a renamed one has to be changed in both.
  add(t, "IDSETTINGS_Catalog_TitleInternetAccessMode", "Internetzugriff", "Internet access");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeAUTO", "Automatisch (empfohlen)", "Automatic (recommended)");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeOnline", "Online", "Online");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeOffline", "Offline", "Offline");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeAUTO_Hint", "Automatische Erkennung einer Internetverbindung",
      "Detect an internet connection automatically");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeOnline_Hint", "Internetzugriff des TQ 55 aktivieren",
      "Switch the internet access of TQ 55 on");
  add(t, "IDSETTINGS_Catalog_InternetAccessModeOffline_Hint", "Internetzugriff des TQ 55 deaktivieren",
      "Switch the internet access of TQ 55 off");
  // The square brackets mark a choice that isn't a real value. The same is done for the missing
  // text quote and for the tab further down, where the character itself couldn't be seen.
  add(t, "IDSETTINGS_RegionSelection_NONE", "[keine Ausgewählt]", "[none chosen]");
  add(t, "IDSETTINGS_RegionSelection_Title", "Bitte geben Sie Ihre Region ein", "Please choose your region");
  add(t, "IDSETTINGS_EDI_MailReceiver", "eMail Empfangsadresse", "Receiving e-mail address");
  // Opens a sentence that the choices below complete: the mail goes out through MAPI, a mail link
  // or an SMTP server. The names of the methods are the same in both languages, but each still
  // needs its pair.
  add(t, "IDSETTINGS_EDI_SendWithTitle", "Mailversand erfolgt über", "Send the mail with");
  add(t, "IDSETTINGS_EDI_SMTPServer", "SMTP-Server", "SMTP server");
  add(t, "IDSETTINGS_EDI_SMTPPort", "Port", "Port");
  add(t, "IDSETTINGS_EDI_SMTPMailAdress", "Sender eMail-Adresse", "Sender e-mail address");
  add(t, "IDSETTINGS_EDI_Username", "Benutzername", "User name");
  add(t, "IDSETTINGS_EDI_SelMAPI", "MAPI", "MAPI");
  add(t, "IDSETTINGS_EDI_SelMAILTO", "Mail To", "Mail To");
  add(t, "IDSETTINGS_EDI_SelSMTP", "SMTP", "SMTP");
  add(t, "IDSETTINGS_EDI_MailToWithOutlook", "Outlook 2003 wird verwendet", "Outlook 2003 is used");
  add(t, "IDSETTING_BazaarUploadURLTitle", "Bazaar-Upload-URL", "Bazaar upload URL");
  add(t, "IDSETTING_BazaarUploadURLHint", "Standard Bazaar-Upload-URL", "Default Bazaar upload URL");
  add(t, "IDSETTINGS_CurrencyTitle", "WÄHRUNG", "CURRENCY");
  add(t, "IDSETTINGS_SCCartTitle", "Artikel in den Warenkorb legen", "Putting articles into the cart");
  // The first of three rules for an article that is already in the cart: add a new position, raise
  // the quantity, or ask each time. The last leads to the question whose buttons offer the first
  // two.
  add(t, "IDSETTINGS_SCCartPosAddAlwaysNew", "immer als neue Positionen anfügen", "always add new positions");
  // Limited by "where possible", as there may be no position that fits. The wording promises no
  // more than that, so a new position isn't a surprise under this setting.
  add(t, "IDSETTINGS_SCCartPosSetQty", "wenn möglich die Menge von existierende Positionen erhöhen",
      "raise the quantity of an existing position where possible");
  add(t, "IDSETTINGS_SCCartPosAskAlyway", "immer nachfragen", "always ask");
  add(t, "IDSettings_SCCartOptionalEDIChecksLabel", "zusätzliche Prüfungen vor EDI-Versand",
      "additional checks before EDI sending");
  add(t, "IDSettings_SCCartProjectNameIsNeededTitle", "Projektkennzeichen als Pflichtfeld",
      "Project name is required");
  // One view for each type of cart: orders, offers and templates. The types have captions of their
  // own further down, and a new type would need an entry in both places.
  add(t, "IDSettings_OrderCartTemplateTitle", "Anzeige-Template für Bestellwarenkörbe",
      "View of order carts");
  add(t, "IDSettings_OfferCartTemplateTitle", "Anzeige-Template für Angebotswarenkörbe",
      "View of offer carts");
  add(t, "IDSettings_TemplateCartTemplateTitle", "Anzeige-Template für Vorlagenwarenkörbe",
      "View of template carts");
  add(t, "IDSettings_SCArchivationTitle", "Archivierung", "Archiving");
  // Warns that the archive folder holds for all users of a network and that the others must
  // restart the program first. Both facts are needed: without the second, a colleague would seem
  // to have lost the archive.
  add(t, "IDSettings_SCArchivationPathInfo",
      "Achtung: In einer Netzwerkumgebung wird der Archivpfad für alle Benutzer eingestellt.\r\nAlle anderen "
      "Benutzer müssen ihren TQ 55 neu starten um den Pfad ebenfalls nutzen zu können.",
      "Attention: in a network the archive folder is set for all users.\r\nAll other users have to start TQ "
      "55 "
      "again to use the folder as well.");
  add(t, "IDSettings_SCAutoArchivation", "Immer automatisch Archivieren", "Always archive automatically");
  // Overwriting without asking applies to an older archived state. With the option off, the
  // question "IDARCH_OverwriteCartText" has the matching words.
  add(t, "IDSettings_SCArchiveAutoOverwrite", "Älteren Archivstand immer ohne Rückfrage überschreiben",
      "Always overwrite an older archived state without asking");
  add(t, "IDSETTINGS_ProgramPathTitle", "Programmpfad", "Program folder");
  add(t, "IDSETTINGS_DataPathTitle", "Datenpfad", "Data folder");
  add(t, "IDSETTINGS_AllUsersPathTitle", "allgemeine Benutzerdaten", "Data of all users");
  add(t, "IDSETTINGS_UserPathTitle", "persönliche Daten", "Personal data");
  add(t, "IDSETTINGS_ProgramPathHint", "Programmpfad im Dateimanager öffnen",
      "Open the program folder in the file manager");
  add(t, "IDSETTINGS_DataPathHint", "Datenpfad im Dateimanager öffnen",
      "Open the data folder in the file manager");
  add(t, "IDSETTINGS_AllUsersPathHint", "allgemeine Benutzerdaten im Dateimanager öffnen",
      "Open the folder of all users' data in the file manager");
  add(t, "IDSETTINGS_UserPathHint", "persönliche Daten im Dateimanager öffnen",
      "Open the folder of the personal data in the file manager");
  add(t, "IDSETTINGS_ImportExport_TextTitle", "Text Import / Export", "Text import / export");
  add(t, "IDSETTINGS_ImportExport_CSVTitle", "CSV Import / Export", "CSV import / export");
  add(t, "IDSETTINGS_ImportExport_TextDelimiterCaption", "Textanführungszeichen", "Text quote");
  add(t, "IDSETTINGS_ImportExport_FieldDivider_Caption", "Feldtrennzeichen", "Field divider");
  add(t, "IDSETTINGS_ImportExport_DecimalSign_Caption", "Dezimaltrennzeichen", "Decimal separator");
  add(t, "IDSETTINGS_ImportExport_ShowHeaderCaption", "Die erste Zeile enthält Feldnamen",
      "The first line holds the field names");
  // If both signs were the same, a number would fall apart: with a comma for both, "1,5" would be
  // read as the two fields "1" and "5". The text names the rule and leaves the choice of which
  // sign to change to the user.
  add(t, "IDSETTINGS_ImportExport_SeparatorError",
      "Der Feldtrenner und Dezimaltrenner müssen unterschiedlich sein!",
      "Field divider and decimal separator must differ!");
  // Stands for no character at all, in brackets so that it isn't taken for one. The next line
  // names the tab in the same way, since a real tab would show as an empty space.
  add(t, "IDSETTINGS_TextDelimiterNone", "[keines]", "[none]");
  add(t, "IDSETTINGS_FieldDividerTabulator", "[Tabulator]", "[Tab]");
  add(t, "IDSETTINGS_Internet_ProxyTitle", "Proxy", "Proxy");
  add(t, "IDSETTINGS_Internet_ProxyServerHTTP", "HTTP-Proxy Server", "HTTP proxy server");
  add(t, "IDSETTINGS_Internet_ProxyPortHTTP", "Port", "Port");
  add(t, "IDSETTINGS_Internet_ProxyServerHTTPS", "HTTPS-Proxy Server", "HTTPS proxy server");
  add(t, "IDSETTINGS_Internet_ProxyPortHTTPS", "Port", "Port");
  add(t, "IDSETTINGS_Internet_ProxyNeedLogin", "Proxyserver mit Anmeldung", "Proxy server with login");
  add(t, "IDSETTINGS_Internet_BUTTONProxySettingsFromIE", "Proxy-Einstellungen des Systems übernehmen",
      "Take the system's proxy settings");
  add(t, "IDSETTINGS_Update_DeleteFilesAfterUpdate", "Update Dateien nach Installation löschen",
      "Delete update files after the installation");
  add(t, "IDSETTINGS_Update_LabelAlternateUpdateFilePath", "alternativer Pfad für Update-Dateien",
      "Other folder for update files");
  // Table exports and the cart exports.
  add(t, "IDEXPORT_CSVTarget", "CSV (*.CSV)|*.CSV|", "CSV (*.CSV)|*.CSV|");
  // A file filter in two parts, each closed by a bar: the words for the user, then the pattern.
  // The last bar belongs to the form. A translation may change the words in front but must leave
  // the pattern and the bars.
  add(t, "IDEXPORT_TextTarget", "Text (*.TXT)|*.TXT|", "Text (*.TXT)|*.TXT|");
  add(t, "IDEXPORT_XLSTarget", "Excel (*.XLSX)|*.XLSX|", "Excel (*.XLSX)|*.XLSX|");
  // The word before the bracket is translated, the pattern isn't. The bracket repeats the pattern
  // for the reader, so a new file ending has to be entered twice in each language.
  add(t, "IDEXPORT_MDBTarget", "Datenbank (*.MDB)|*.MDB|", "Database (*.MDB)|*.MDB|");
  add(t, "IDEXPORT_XMLTarget", "XML (*.XML)|*.XML|", "XML (*.XML)|*.XML|");
  // Table imports.
  add(t, "IDIMPORT_CSVSource", "CSV (*.CSV)|*.CSV|", "CSV (*.CSV)|*.CSV|");
  add(t, "IDIMPORT_TextSource", "Text (*.TXT)|*.TXT|", "Text (*.TXT)|*.TXT|");
  // Takes two patterns, parted by a semicolon, so the old and the new Excel files are listed
  // together. The export filter above has just the newer one, and so the two can't be shared.
  add(t, "IDIMPORT_XLSSource", "Excel (*.XLS;*.XLSX)|*.XLS;*.XLSX|", "Excel (*.XLS;*.XLSX)|*.XLS;*.XLSX|");
  add(t, "IDIMPORT_MDBSource", "Datenbank (*.MDB)|*.MDB|", "Database (*.MDB)|*.MDB|");
  add(t, "IDIMPORT_XMLSource", "XML (*.XML)|*.XML|", "XML (*.XML)|*.XML|");
  add(t, "IDDLG_FILENOTEXISTS", "Die Datei %s existiert nicht!", "The file %s does not exist!");
  add(t, "IDMIGRATE_SelectOldCart_Title", "Wählen Sie einen zu importierenden Warenkorb",
      "Choose a cart to import");
  add(t, "IDMIGRATE_SelectOldCart_ButtonImport", "Importiere", "Import");
  add(t, "IDEXPORT_ZIPTarget", "Archiv (*.ZIP)|*.ZIP|", "Archive (*.ZIP)|*.ZIP|");
  // The old and the new Word format have a filter each, not a joint one as in the Excel import,
  // because on export the chosen filter also settles the format that is written.
  add(t, "IDEXPORT_DOCTarget", "Word 97-2003 (*.DOC)|*.DOC|", "Word 97-2003 (*.DOC)|*.DOC|");
  add(t, "IDEXPORT_DOCXTarget", "Word (*.DOCX)|*.DOCX|", "Word (*.DOCX)|*.DOCX|");
  add(t, "IDEXPORT_EXPORTCARTHEADING", "Warenkorbexport", "Cart export");
  add(t, "IDEXPORT_EXPORTINGCART", "Der Warenkorb wird exportiert. Bitte warten...",
      "The cart is being exported. Please wait...");
  // Asks before an existing file is replaced, with the file's name in the text. The texts for the
  // cart archive ask a similar question, but offer a new name as a third way.
  add(t, "IDDLG_FILEEXISTSOVERWRITE", "Die Datei %s existiert bereits. Möchten Sie sie ersetzen?",
      "The file %s exists already. Do you want to replace it?");
  // Captions of the cart export's field catalogues ("IDCARTEXP_NoText" has none on purpose).
  add(t, "IDCARTEXP_GroupCart", "Warenkorb", "Cart");
  add(t, "IDCARTEXP_GroupAddress", "Adresse", "Address");
  add(t, "IDCARTEXP_GroupArticle", "Artikel", "Article");
  add(t, "IDCARTEXP_GroupPrices", "Preise", "Prices");
  add(t, "IDCARTEXP_CartName", "Name des Warenkorbs", "Cart name");
  add(t, "IDCARTEXP_Customer", "Kundennummer", "Customer number");
  add(t, "IDCARTEXP_OrderDate", "Bestelldatum", "Order date");
  // The captions that follow name fields of a cart export and are held apart from the captions in
  // the cart window, though some words are the same. Renaming a field in the export therefore
  // leaves the window as it is.
  add(t, "IDCARTEXP_Rebate", "Projektrabatt", "Project rebate");
  add(t, "IDCARTEXP_Total", "Gesamtpreis", "Total price");
  add(t, "IDCARTEXP_Company", "Firma", "Company");
  add(t, "IDCARTEXP_PosNo", "Positionsnummer", "Position number");
  add(t, "IDCARTEXP_PartNo", "Bestellnummer", "Order number");
  add(t, "IDCARTEXP_Qty", "Menge", "Quantity");
  add(t, "IDCARTEXP_FreeText", "Freitext", "Free text");
  add(t, "IDCARTEXP_ListPrice", "Listenpreis", "List price");
  add(t, "IDCARTEXP_NetPrice", "Nettopreis", "Net price");
  add(t, "IDCARTEXP_PosPrice", "Positionspreis", "Position price");
  add(t, "IDSCEXPORT_Error", "Der Warenkorb konnte nicht exportiert werden!",
      "The cart could not be exported!");
  // Article data export wizard.
  {
    // Rows of key, German and English. The inner size is fixed at three, but a row with two
    // strings would still compile and leave a null pointer, which would give an empty English
    // wording. Long rows are split over lines, so the closing brace marks the end of an entry, not
    // the line. A few rows use number formats such as "%.0n" instead of %s; they are stored as
    // they stand, like any other text.
    const char* const kConvert[][3] = {
        {"IDCONVERT_DIALOG_TITLE", "Artikeldatenexport", "Article data export"},
        {"IDCONVERT_WORKFLOW_STEP1", "Artikelauswahl", "Article choice"},
        {"IDCONVERT_WORKFLOW_STEP2", "Exportformat", "Export format"},
        {"IDCONVERT_WORKFLOW_STEP3A", "Feldauswahl", "Field choice"},
        {"IDCONVERT_WORKFLOW_STEP3", "Exportoptionen", "Export options"},
        {"IDCONVERT_WORKFLOW_STEP4", "Export", "Export"},
        {"IDCONVERT_BTN_CANCEL", "Abbrechen", "Cancel"},
        {"IDCONVERT_BTN_BACK", "Zurück", "Back"},
        {"IDCONVERT_BTN_NEXT", "Weiter", "Next"},
        {"IDCONVERT_BTN_STARTEXPORT", "Export starten", "Start export"},
        {"IDCONVERT_BTN_CLOSE", "Schließen", "Close"},
        {"IDCONVERT_BTN_NewExport", "Neuer Export", "New export"},
        {"IDCONVERT_ARTICLECHOICE_HEADING", "Bitte wählen Sie, welche Artikel Sie exportieren wollen:",
         "Please choose the articles to export:"},
        {"IDCONVERT_DROPDOWN_PRICEGROUP", "Preisgruppe", "Price group"},
        {"IDCONVERT_DROPDOWN_LISTCODE", "Listenkennzeichen", "List code"},
        {"IDCONVERT_DROPDOWN_FABRICATEGROUP", "Fabrikategruppe", "Product group"},
        {"IDCONVERT_DROPDOWN_IMPORTFILE", "Importdatei", "Import file"},
        {"IDCONVERT_DROPDOWN_COMPLETE", "Komplettexport", "Complete export"},
        {"IDCONVERT_DROPDOWN_WITHNETCONDITION", "Artikel mit Nettopreis", "Articles with net price"},
        {"IDCONVERT_DROPDOWN_WITHCUSTNO", "Artikel mit Kundenerzeugnisnummer", "Articles with customer part number"},
        {"IDCONVERT_PRICEGROUP_DESCRIPTION", "Bitte wählen Sie die zu exportierenden Artikel über ihre Preisgruppen aus:",
         "Please choose the articles to export by their price groups:"},
        {"IDCONVERT_LISTCODE_DESCRIPTION",
         "Bitte wählen Sie die zu exportierenden Artikel über ihre Listenkennzeichen aus:",
         "Please choose the articles to export by their list codes:"},
        {"IDCONVERT_PRODUCTGROUP_DESCRIPTION",
         "Bitte wählen Sie die zu exportierenden Artikel über ihre Fabrikategruppen aus:",
         "Please choose the articles to export by their product groups:"},
        {"IDCONVERT_IMPORTFILE_DESCRIPTION",
         "Bitte wählen Sie Ihre Importdatei mit der zu exportierenden Artikelliste aus:",
         "Please choose your file with the list of articles to export:"},
        {"IDCONVERT_IMPORTFILE_HEADING", "Artikelliste", "Article list"},
        {"IDCONVERT_IMPORTFILE", "Importdatei", "Import file"},
        {"IDCONVERT_EXPORTFORMAT_HEADING", "Bitte wählen Sie das gewünschte Exportformat:",
         "Please choose the export format:"},
        {"IDCONVERT_EXPORTFORMAT", "Exportformat", "Export format"},
        {"IDCONVERT_EXPORTFORMAT_OWNFORMAT", "Eigenes Exportformat", "Own export format"},
        {"IDCONVERT_EXPORTFORMAT_DATANORM", "DATANORM-Export", "DATANORM export"},
        {"IDCONVERT_CHECKBOX_PRICEINCLUDESMETALDATA", "Kundenpreis enthält Metallzuschläge",
         "Customer price includes metal surcharges"},
        {"IDCONVERT_DATANORM_SETTINGS", "DATANORM-Einstellungen", "DATANORM settings"},
        {"IDCONVERT_DATANORM_VERSION", "DATANORM-Version", "DATANORM version"},
        {"IDCONVERT_DATANORM_4", "DATANORM 4", "DATANORM 4"},
        {"IDCONVERT_DATANORM_5", "DATANORM 5", "DATANORM 5"},
        {"IDCONVERT_CHECKBOX_DATANORM_CHANGESUPPLY", "Änderungsversorgung (nicht DATANORM-konform)",
         "Change supply (not DATANORM conform)"},
        {"IDCONVERT_CHECKBOX_DATANORM5_WITHIMAGES", "Grafikanbindungssätze mit Artikelbildern exportieren",
         "Export picture records with article pictures"},
        {"IDCONVERT_CHECKBOX_DATANORM_WITHMETALDATA", "Metallzuschläge als Z-Sätze mit exportieren",
         "Export metal surcharges as Z records"},
        {"IDCONVERT_CHECKBOX_DATANORM_WITHRAREEARTHELEMENTS", "inkl. Seltene Erden (nicht DATANORM-konform)",
         "incl. rare earths (not DATANORM conform)"},
        {"IDCONVERT_METALDATAPERCENT", "Export von Z-Sätzen bei Prozent-Methode",
         "Z records with the percent method"},
        {"IDCONVERT_METALDATAPERCENT_ADJACENTRANGE", "nur angrenzender Wertebereich", "adjacent range only"},
        {"IDCONVERT_METALDATAPERCENT_COMPLETE", "alle", "all"},
        {"IDCONVERT_DATANORM_PRICESETTINGS", "Preis-Einstellungen", "Price settings"},
        {"IDCONVERT_DATANORM_WITHLISTPRICE", "mit Einzelpreisen", "with list prices"},
        {"IDCONVERT_DATANORM_WITHCUSTOMERPRICE", "mit Kundenpreisen", "with customer prices"},
        {"IDCONVERT_REBATEGROUP", "Rabattgruppe", "Rebate group"},
        {"IDCONVERT_REBATEGROUP_PRICEGROUP", "Preisgruppe", "Price group"},
        {"IDCONVERT_REBATEGROUP_LISTCODE", "Listenkennzeichen", "List code"},
        {"IDCONVERT_REBATEGROUP_MLFBBODY", "MLFB-Rumpf", "Order number body"},
        {"IDCONVERT_COMPLETEREBATEGROUP", "komplette Rabattliste erzeugen", "create the complete rebate list"},
        {"IDCONVERT_DATANORMCONFORMARTICLEFIELD", "DATANORM-konformes Artikelfeld", "DATANORM conform article field"},
        {"IDCONVERT_DATANORMSETPRICETAGINMETALDATA", "Preiskennzeichen im Rohstoffsatz immer setzen",
         "Always set the price tag in the raw material record"},
        {"IDCONVERT_DATANORM_METALDATA", "Metallzuschläge", "Metal surcharges"},
        {"IDCONVERT_EXPORTALLPRICERANGES", "Alle Preisstaffeln exportieren", "Export all price scales"},
        {"IDCONVERT_OPTIONS_HEADING", "Bitte wählen Sie Ihre gewünschten Exportoptionen:",
         "Please choose your export options:"},
        {"IDCONVERT_OPTIONSCOMMON_TEXT", "Allgemeine Exporteinstellungen", "General export settings"},
        {"IDCONVERT_EXPORTCURRENCY", "Ausgabewährung", "Output currency"},
        {"IDCONVERT_EXPORTWITHARTICLEPART", "Export mit Rumpfartikeln", "Export with article bodies"},
        {"IDCONVERT_REBATEBY", "Rabattierung erfolgt über", "Rebates by"},
        {"IDCONVERT_REBATEBY_CUSTOMERNO", "Kundennummer", "Customer number"},
        {"IDCONVERT_RBATEBY_CUSTOMERPRICEGROUP", "Kundenpreisgruppe", "Customer price group"},
        {"IDCONVERT_ARTICLENO_EXTENSIONS", "Artikelnummer-Erweiterungen", "Article number extensions"},
        {"IDCONVERT_ARTICLENO_PREFIX", "Artikel-Präfix", "Article prefix"},
        {"IDCONVERT_ARTICLENO_POSTFIX", "Artikel-Postfix", "Article postfix"},
        {"IDCONVERT_TARGETFILE", "Zieldatei", "Target file"},
        {"IDCONVERT_TARGETFORMAT", "Zielformat", "Target format"},
        {"IDCONVERT_PLEASECHOOSE", "bitte wählen", "please choose"},
        {"IDCONVERT_ACCESS2000", "MS Access 2000", "MS Access 2000"},
        {"IDCONVERT_EXCEL000", "MS Excel 2000", "MS Excel 2000"},
        {"IDCONVERT_TEXTFILE", "Textdatei", "Text file"},
        {"IDCONVERT_CREATEINFOFILE", "Erzeuge Info-Datei", "Create info file"},
        {"IDCONVERT_TARGETFILENAME", "Ziel-Dateiname", "Target file name"},
        {"IDCONVERT_PROGRESS_HEADING",
         "Die ausgewählten Artikel werden exportiert. Dieser Vorgang kann einige Zeit dauern.",
         "The chosen articles are being exported. This can take some time."},
        {"IDCONVERT_PROGRESS", "Fortschritt", "Progress"},
        {"IDCONVERT_LAPSED_TIME", "Abgelaufene Zeit", "Elapsed time"},
        {"IDCONVERT_STATUS", "Status", "Status"},
        {"IDCONVERT_PROGRESSDETAIL", "Details", "Details"},
        {"IDCONVERT_STATUS_EXPORTING", "Exportiere...", "Exporting..."},
        {"IDCONVERT_STATUS_PROCESSINGARTICLE", "Verarbeite Artikel %.0n von %.0n", "Article %.0n of %.0n"},
        {"IDCONVERT_STATUS_CANCELLED", "Abgebrochen", "Cancelled"},
        {"IDCONVERT_STATUS_CANCELLEDDETAIL", "Der Export wurde vom Benutzer abgebrochen",
         "The export was cancelled by the user"},
        {"IDCONVERT_STATUS_FINISHED", "Abgeschlossen", "Finished"},
        {"IDCONVERT_STATUS_NUMRECORDSEXPORTED", "%.0d Datensätze exportiert", "%.0d records exported"},
        {"IDCONVERT_STATUS_ERROR", "Es ist ein Fehler aufgetreten", "An error occurred"},
        {"IDCONVERT_STATUS_ERRORMESSAGE", "Fehlermeldung", "Error message"},
        {"IDCONVERT_NOMATCHINGRECORDS",
         "Für die von Ihnen gewählten Kriterien sind keine exportierbaren Datensätze vorhanden.",
         "There are no records to export for the criteria you chose."},
        {"IDCONVERT_FILEDELETEERROR", "Die Datei konnte nicht gelöscht werden.", "The file could not be deleted."},
        {"IDCONVERT_ERROR", "Fehler", "Error"},
        {"IDCONVERT_CONFIRMDELETEDATANORMFILES",
         "%s enthält bereits Datanorm-Dateien.\r\nMöchten Sie sie ersetzen?",
         "%s already holds Datanorm files.\r\nDo you want to replace them?"},
        {"IDCONVERT_SAVEAS", "Speichern unter", "Save as"},
        {"IDCAT_MENUMAIN_EXTRASMETALDATA", "Metallnotierungen", "Metal notations"},
        {"IDCAT_MENUMAIN_EXTRASSETTINGS", "Einstellungen", "Settings"},
        {"IDCONVERT_FIELD_PARTNO", "Bestellnummer", "Order number"},
        {"IDCONVERT_FIELD_TEXT", "Kurztext", "Short text"},
        {"IDCONVERT_FIELD_LISTPRICE", "Listenpreis", "List price"},
        {"IDCONVERT_FIELD_GROUPARTICLE", "Artikel", "Article"},
    };
    // Feeds the rows through add(), so they follow the same rules as the entries written singly
    // and keep their order in the file. The row's order is the order of the arguments: key,
    // German, English.
    for (const auto& lText : kConvert) add(t, lText[0], lText[1], lText[2]);
  }
  // The field choice of the exports and the custom cart export.
  add(t, "IDCONVERT_EXPORTCOLUMNS_DESCRIPTION",
      "Bitte wählen Sie die zu exportierenden Datenfelder aus.\r\nSie können die Feldnamen in der rechten "
      "Spalte nach Ihren Wünschen anpassen.",
      "Please choose the data fields to export.\r\nYou may change the field names in the right column as you "
      "like.");
  // The two column heads of the field choice: the field itself and the name it gets in the target.
  // Only the second can be changed by the user, as the description above says.
  add(t, "IDCONVERT_COLUMN_FIELD", "Feld", "Field");
  add(t, "IDCONVERT_COLUMN_TARGETNAME", "Zielname", "Target name");
  add(t, "IDCONVERT_RESETTOSTANDARD", "Auf Standardwert zurücksetzen", "Reset to default");
  // Ends in a colon, because the forbidden characters are listed behind it. They aren't part of
  // the text, so a change of the rule needs no new translation.
  add(t, "IDCONVERT_ERROR_FIELDNAMENOTVALID", "Der Feldname darf keines der nachfolgenden Zeichen enthalten:",
      "The field name must not contain any of the following characters:");
  add(t, "IDSCEXPORTCUSTOM_DIALOGCAPTION", "Benutzerdefinierter Export", "Custom export");
  add(t, "IDSCEXPORTCUSTOM_BTNLOADSETTINGS", "Einstellungen aus Datei laden...", "Load settings from file...");
  add(t, "IDSCEXPORTCUSTOM_BTNSAVESETTINGS", "Einstellungen in Datei speichern...", "Save settings to file...");
  // Reading and writing the settings file fail with separate texts, each with the file's name. The
  // German sentences differ in more than the verb, so they can't be built from one pattern.
  add(t, "IDSCEXPORTCUSTOM_ERRORLOADSETTINGS", "Die Einstellungen konnten nicht aus der Datei %s gelesen werden.",
      "The settings could not be read from the file %s.");
  add(t, "IDSCEXPORTCUSTOM_ERRORSAVESETTINGS",
      "Die Einstellungen konnten nicht in der Datei %s gespeichert werden.",
      "The settings could not be saved in the file %s.");
  // Condition import: the INT file's columns, the result, the customer article dialog.
  for (const char* lColumn : {"MLFB", "EAN", "KEZ", "KDNR", "KDPG", "RUMPF", "LKZ_FDB", "FAGR", "PGRUPPE",
                              "RABATT1", "RABATT2", "CURRENCY", "STAFFEL", "LPREIS"}) {
    // The prefix is made a std::string first, since two character pointers can't be joined with a
    // plus. The string has a name of its own, which keeps the pointer passed in the next line
    // valid.
    const std::string lKey = std::string("CondImpField_") + lColumn;
    // The column's name serves as the wording in both languages, because it is the name in the
    // file and isn't translated. "EAN" gives the key "CondImpField_EAN" with the text "EAN" twice.
    add(t, lKey.c_str(), lColumn, lColumn);
  }
  // Four numbers in a fixed order: lines read, lines ignored, lines without errors, and the
  // conditions made from them. With 100 lines and 4 faulty ones the third number is 96; the fourth
  // is a count of its own and needn't be equal to it.
  add(t, "CONDIMPORT_Result",
      "Es wurden %s Zeilen eingelesen.\r\nDavon wurden %s Zeilen wegen Fehlern ignoriert.\r\nAus den %s "
      "fehlerfreien Zeilen wurden insgesamt %s Rabattsätze erzeugt.",
      "%s lines were read.\r\n%s of them were ignored because of errors.\r\nThe %s lines without errors gave "
      "%s conditions.");
  add(t, "CONDIMPORT_ResultHeader", "Konditionenimport", "Condition import");
  add(t, "CONDIMPORT_Stored", "Die Konditionen wurden gespeichert.", "The conditions were stored.");
  // Says two things on purpose: nothing was stored, and the former conditions are still there. A
  // failed import would otherwise leave the user wondering whether the old ones were lost.
  add(t, "CONDIMPORT_NothingStored",
      "Es wurde nichts gespeichert; die bisherigen Konditionen bleiben unverändert.",
      "Nothing was stored; the previous conditions are unchanged.");
  // Editing and adding have a key each. German uses one title for both, English tells them apart,
  // so joining the two keys would lose the English difference.
  add(t, "IDCADE_Title_Edit", "Kundenartikel", "Customer article");
  add(t, "IDCADE_Title_Add", "Kundenartikel", "New customer article");
  add(t, "IDCADE_PartNo", "Artikelnummer", "Article number");
  add(t, "IDCADE_Listprice", "Einzelpreis", "List price");
  add(t, "IDCADE_MEPE", "Einheit", "Unit");
  add(t, "IDCADE_ECCN", "ECCN", "ECCN");
  add(t, "IDCADE_AL", "AL", "AL");
  add(t, "IDCADE_Pricegroup", "Preisgruppe", "Price group");
  add(t, "IDCADE_ProductGroup", "Fabrikategruppe", "Product group");
  add(t, "IDCADE_ListCode", "Listenkennzeichen", "List code");
  add(t, "IDCADE_Description", "Beschreibung", "Description");
  // Explains the star that marks required fields. The address and contact dialogs have a text of
  // their own for it, so the marking has to be kept the same in all of them.
  add(t, "IDCADE_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder", "fields marked * are mandatory");
  add(t, "IDCADE_NumberExists", "Diese Artikelnummer existiert bereits im TQ 55!",
      "This article number exists already in TQ 55!");
  add(t, "IDCADE_DeleCustomerArticle", "Möchten Sie den Kundenartikel wirklich löschen?",
      "Do you really want to delete the customer article?");
  // Appends the wordings that come with the definitions, at this point of the order. The loop
  // variable is a plain reference because each entry is moved from; with a const one, std::move
  // would quietly copy. Keys from there share one file with those written here, so they mustn't
  // repeat them.
  for (auto& tEntry : DemoDefinitionTexts()) t.push_back(std::move(tEntry));
  // Cart selection dialog, cart preview and quick order.
  add(t, "IDQUO_PartNo", "Artikel", "Article");
  add(t, "IDQUO_PartNoType", "Art", "Kind");
  add(t, "IDQUO_Qty", "Menge", "Quantity");
  add(t, "IDQUO_Action", "Aktion", "Action");
  // Two actions for a line of the quick order: leave it out or put it into the cart. The longer
  // form is also the wording of a button, under another key and with a capital letter in English.
  add(t, "IDQUO_ActionIgnore", "Ignorieren", "Ignore");
  add(t, "IDQUO_ActionSC", "in den Warenkorb", "into the cart");
  // From here one wording for each result of looking at an entered number. It may be of a known
  // kind, incomplete, no longer orderable or unknown; these last cases differ, since an incomplete
  // number can be finished while an unknown one can't.
  add(t, "IDQUO_TypeUnknown", "Unbekannt", "Unknown");
  add(t, "IDQUO_TypeKorvaneArticle", "Korvane-Artikelnummer", "Korvane article number");
  add(t, "IDQUO_TypeCustPartNo", "Kundenerzeugnisnummer", "Customer part number");
  add(t, "IDQUO_TypeCustArticle", "Kundenartikel", "Customer article");
  add(t, "IDQUO_TypeMFN", "MFN", "MFN");
  add(t, "IDQUO_TypeEAN", "EAN", "EAN");
  add(t, "IDQUO_TypeUPC", "UPC", "UPC");
  add(t, "IDQUO_TypeIncomplete", "unvollständige Nummer", "incomplete number");
  add(t, "IDQUO_TypeOldData", "nicht mehr bestellbar", "no longer orderable");
  add(t, "IDQUO_Title", "Quickorder", "Quick order");
  add(t, "IDQUO_Clear", "Neu", "New");
  add(t, "IDQUO_INTOSC", "in den Warenkorb", "Into the cart");
  add(t, "IDQUO_INSERTCLIPBOARD", "Einfügen aus Zwischenablage", "Paste from clipboard");
  add(t, "IDBUTTON_HELP", "Hilfe", "Help");
  // The start of the selection and the loading of a cart share their wording but not their key.
  // The dialog can change its title from step to step without code that knows which texts happen
  // to be equal.
  add(t, "IDSCCREATE_TITLE_StartSel", "Warenkorb öffnen", "Open a cart");
  add(t, "IDSCCREATE_TITLE_Create", "Warenkorb neu", "New cart");
  add(t, "IDSCCREATE_TITLE_Load", "Warenkorb öffnen", "Open a cart");
  add(t, "IDSCCREATE_TITLE_Select", "Warenkorb auswählen", "Choose a cart");
  add(t, "IDSCSELECTION_NEXT", "Weiter", "Next");
  add(t, "IDSCSELECTION_CANCEL", "Abbrechen", "Cancel");
  add(t, "IDSCCREATION_START", "Warenkorb anlegen", "Create cart");
  add(t, "IDSCCREATION_CANCEL", "Abbrechen", "Cancel");
  add(t, "IDSCCREATION_BACK", "Zurück", "Back");
  add(t, "IDSCLOAD_CANCEL", "Abbrechen", "Cancel");
  add(t, "IDSCLOAD_START", "Warenkorb öffnen", "Open cart");
  add(t, "IDSCLOAD_BACK", "Zurück", "Back");
  add(t, "IDSCLOAD_CAPTION", "Warenkorb auswählen", "Choose a cart");
  // The start of a sentence that the choices below complete, as in "Choose a... new cart". The
  // choices are in small letters for that reason, and a new one has to fit the same beginning.
  add(t, "IDSCINSERT_TARGETCAPTION", "Auswahl eines...", "Choose a...");
  add(t, "IDSCINSERT_NEWCART", "neuen Warenkorb", "new cart");
  add(t, "IDSCINSERT_LOADCART", "gespeicherten Warenkorb (Lade Warenkorb)", "saved cart (load a cart)");
  add(t, "IDSCINSERT_ACTIVE", "aktiven Warenkorb", "open cart");
  add(t, "IDSCCREATION_SCNAME", "Name", "Name");
  add(t, "IDSCCREATION_SAVEIN", "Speichern in", "Save in");
  add(t, "IDSCCREATION_SCTYPECAPTION", "Typ", "Type");
  add(t, "IDSCCREATION_SCTYPE_ORDER", "Bestellung", "Order");
  add(t, "IDSCCREATION_SCTYPE_OFFER", "Angebot", "Offer");
  add(t, "IDSCCREATION_SCTYPE_TEMPLATE", "Vorlage", "Template");
  // Chooses among carts that are open, unlike the caption for loading, which chooses among saved
  // ones. Both are about selecting a cart, so the word for "open" carries the difference.
  add(t, "IDSCSELECT_Caption", "geöffneten Warenkorb auswählen", "choose an open cart");
  add(t, "IDSCSELECTOPEN_START", "Auswählen", "Choose");
  add(t, "IDSCSELECTOPEN_BACK", "Zurück", "Back");
  add(t, "IDSCSELECTOPEN_CANCEL", "Abbrechen", "Cancel");
  add(t, "IDSCCREATION_POPNEWFOLDER", "Neuer Ordner", "New folder");
  add(t, "IDSCCREATION_POPRENAMEFOLDER", "Umbenennen", "Rename");
  add(t, "IDSCCREATION_ERROR_FOLDEREXISTS", "Ein Ordner dieses Namens existiert schon!",
      "A folder of this name exists already!");
  add(t, "IDSCLOAD_VIEWCARTS", "Warenkörbe", "Carts");
  add(t, "IDSCLOAD_VIEWDESKTOP", "Persönlicher Ordner", "Home folder");
  add(t, "IDSCLOAD_ERROR_FILELOCKED", "Die Datei ist gesperrt.", "The file is locked.");
  add(t, "IDSCCREATE_ERROR_ILLEGALCHARSINFILENAME", "Unerlaubte Zeichen im Namen!",
      "Illegal characters in the name!");
  // Two clashes of names that look alike: here the cart is already open, in the next text a file
  // of that name is in the target folder. The first is solved by turning to the open cart, the
  // second by another name or folder.
  add(t, "IDSCOPEN_ERROR_ALREADYOPEN", "Ein Warenkorb dieses Namens ist bereits geöffnet!",
      "A cart of this name is open already!");
  add(t, "IDSCCREATE_ERROR_ALREADYEXISTS", "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!",
      "A cart of this name exists already in the target folder!");
  // Suggested names for new carts, one for each type. They serve as ordinary names once taken
  // over, so they should hold no character that the check for illegal characters turns down.
  add(t, "IDSCCREATE_NAME_ORDER", "Neue Bestellung", "New order");
  add(t, "IDSCCREATE_NAME_OFFER", "Neues Angebot", "New offer");
  add(t, "IDSCCREATE_NAME_TEMPLATE", "Neues Template", "New template");
  // Short heads for the columns of the cart's list. The preview and the order print-out have
  // captions of their own for the same values, some of them longer.
  add(t, "IDSCHeader_Position", "Pos.", "Pos.");
  add(t, "IDSCHeader_PartNo", "Artikelnummer", "Article number");
  add(t, "IDSCHeader_Quantity", "Menge", "Quantity");
  add(t, "IDSCHeader_QtyUnit", "Einheit", "Unit");
  add(t, "IDSCHeader_PosPrice", "Pos.-Preis", "Pos. price");
  add(t, "IDCARTPREVIEW_TITLE", "Warenkorbvorschau", "Cart preview");
  add(t, "IDSCHeadData_OrderStatus", "Auftragsstatus", "Order state");
  add(t, "IDSCHeadData_CustomerNumber", "Kundennummer", "Customer number");
  add(t, "IDSCHeadData_CustomerContact", "Kundenkontakt", "Customer contact");
  add(t, "IDCARTPREVIEW_POSLISTTITLE", "Positionen", "Positions");
  // A colon and a blank with no placeholder, so the total is put behind it. The amount isn't part
  // of the translated text and can be formatted without regard to the language here.
  add(t, "IDCARTPREVIEW_POSPRICESUM", "Summe: ", "Sum: ");
  // Cart window: types, workflow, tabs, header, information and totals.
  add(t, "IDSCTYPE_ORDER", "Bestellung", "Order");
  add(t, "IDSCTYPE_OFFER", "Angebot", "Offer");
  add(t, "IDSCTYPE_TEMPLATE", "Vorlage", "Template");
  add(t, "IDSCTYPE_READONLY", "nur Lesen", "read only");
  // Each step of the workflow has two wordings: the key ending in 1 is for a step still to be
  // done, the one ending in 2 for a step that is finished. The digit in the text is the step's
  // number, so "SHOPPINGCART_Assembly2" rightly still begins with "1".
  add(t, "SHOPPINGCART_Assembly1", "1 Zusammenstellen", "1 Assemble");
  add(t, "SHOPPINGCART_Assembly2", "1 Zusammengestellt", "1 Assembled");
  add(t, "SHOPPINGCART_Approved1", "2 Genehmigen", "2 Approve");
  add(t, "SHOPPINGCART_Approved2", "2 Genehmigt", "2 Approved");
  add(t, "SHOPPINGCART_Send1", "3 Versenden", "3 Send");
  add(t, "SHOPPINGCART_Send2", "3 Versandt", "3 Sent");
  add(t, "SHOPPINGCART_Done1", "4 Abschließen", "4 Complete");
  add(t, "SHOPPINGCART_Done2", "4 Abgeschlossen", "4 Completed");
  add(t, "IDSCBUTTON_WFBack", "Zurück", "Back");
  add(t, "IDSCBUTTON_WFNEXT", "Weiter", "Next");
  add(t, "IDSCTabCaption_OrderHeader", "Kopfdaten", "Header");
  add(t, "IDSCTabCaption_Positions", "Positionen", "Positions");
  add(t, "IDSCTabCaption_InfoAbout", "Info über", "About");
  add(t, "IDSCTabCaption_SetPosHeight", "Positionshöhe", "Row height");
  // The captions of the cart's header. Some repeat those of the preview in German, but this group
  // also has the fields that can be edited, with their notes.
  add(t, "IDSCHeadData_CustPriceGroup", "Kundenpreisgruppe", "Customer price group");
  add(t, "IDSCHeadData_ProjectRebate", "Rabatt", "Rebate");
  // The range includes 0 but not 100: a rebate of 99.9 is accepted, 100 is refused. A full rebate
  // would bring the price to nothing, and the wording has to keep the open upper end.
  add(t, "IDSCHeadData_ProjectRebateRange", "Der Rabatt muss mindestens 0 und unter 100 % liegen.",
      "The rebate must be at least 0 and below 100 %.");
  add(t, "IDSCHeadData_Orderdate", "Bestelldatum", "Order date");
  add(t, "IDSCHeadData_ReqDeliverydate", "Wunschliefertermin", "Requested delivery date");
  // An empty date isn't an error: the order date plus two days is taken, so an order dated Monday
  // counts as wanted on Wednesday. The number of days is written into the text and has to follow
  // any change of the rule.
  add(t, "IDSCHeadData_ReqDeliverydateInfo",
      "Falls Sie keinen Wunschliefertermin angeben, wird das Auftragsdatum + 2 Tage angenommen.",
      "Without a requested delivery date, the order date plus 2 days is assumed.");
  add(t, "IDSCHeadData_BuyerAddress", "Firmenanschrift", "Company address");
  add(t, "IDSCHeadData_DeliveryAddress", "Lieferadresse", "Delivery address");
  add(t, "IDSCHeadData_KorvaneContact", "Korvane-Ansprechpartner", "Korvane contact");
  add(t, "IDSCHeadData_AddCalcFactor", "Zuschlagsfaktor", "Surcharge factor");
  add(t, "IDSCHeadData_ProjectInfo", "Projektinfo", "Project information");
  add(t, "IDSCHeadData_CreatedBy", "Erstellt von", "Created by");
  add(t, "IDSCHeadData_CreatedAt", "Erstellt am", "Created on");
  add(t, "IDSCHeadData_LastChangeBy", "letzte Änderung von", "Last changed by");
  add(t, "IDSCHeadData_LastChangeAt", "letzte Änderung am", "Last changed on");
  add(t, "IDSCPosAgg_Pricelabel1", "Gesamtpreis", "Total price");
  add(t, "IDSCPosAgg_Pricelabel2", "zzgl. gesetzlicher USt., Fracht und Verpackungskosten",
      "plus statutory VAT, freight and packing");
  // Three stars for the price and four below for the weight, going on from the one and two stars
  // used in the catalogue window. The quotes inside the text are escaped for the compiler only and
  // are stored as plain quotes.
  add(t, "IDSCPosAgg_WithPriceOnReqInfo", "*** ohne die Positionen mit \"Preis auf Anfrage\"",
      "*** without the positions with \"price on request\"");
  add(t, "IDSCPosAgg_Weightlabel1", "Gesamtgewicht", "Total weight");
  add(t, "IDSCPosAgg_WithWeightOnReqInfo", "**** außer Positionen  ohne Gewichtsangabe",
      "**** except positions without weight");
  add(t, "IDSCPosAgg_ProjectRebate", "Projektrabatt", "Project rebate");
  // The subtotal stands beside the project rebate as a caption of its own, as the total is a
  // different amount once a rebate is taken off. The key is used exactly as it is written.
  add(t, "IDSCPoaAgg_SubTotalPriceLabel", "Zwischensumme", "Subtotal");
  add(t, "IDSC_RMatPriceInfo", "enthält %s Rohstoffzuschläge", "includes %s raw material surcharges");
  // Singular and plural have separate keys: the ending 1 is for a single position, X for several.
  // 1 gives "1 position" and 3 gives "3 positions". The same pair exists for positions with notes
  // and with errors, so the choice by number has to be made in each case.
  add(t, "IDSC_PosCount1", "%s Position", "%s position");
  add(t, "IDSC_PosCountX", "%s Positionen", "%s positions");
  add(t, "IDSC_PosCountWithInfo1", "%s Position mit Hinweisen", "%s position with notes");
  add(t, "IDSC_PosCountWithInfoX", "%s Positionen mit Hinweisen", "%s positions with notes");
  add(t, "IDSC_PosCountWithError1", "%s Position mit Fehlern", "%s position with errors");
  add(t, "IDSC_PosCountWithErrorX", "%s Positionen mit Fehlern", "%s positions with errors");
  // The states of an order, from new to done. They are worded as states, while the workflow steps
  // above are worded as tasks, so the two sets can't be swapped although they describe the same
  // course.
  add(t, "IDODH_OrderStatusNew", "Neu", "New");
  add(t, "IDODH_OrderStatusComplete", "Komplett", "Complete");
  add(t, "IDODH_OrderStatusApproved", "Genehmigt", "Approved");
  add(t, "IDODH_OrderStatusShippingActive", "im Versand", "Shipping");
  add(t, "IDODH_OrderStatusSent", "Abgeschickt", "Sent");
  add(t, "IDODH_OrderStatusDone", "Abgeschlossen", "Done");
  // A command rather than a state, and its key starts with other letters than the states before
  // it. Code that gathers the states by their prefix therefore doesn't pick it up.
  add(t, "IDOH_OrderStatusReset", "Rücksetzen auf Neu", "Reset to new");
  // Cart window commands, position and group dialogs.
  add(t, "IDPOSDETAILS_Title", "Position bearbeiten", "Edit item");
  add(t, "IDPOSDETAILS_PartNo", "Artikelnummer", "Article number");
  add(t, "IDPOSDETAILS_PosNumber", "Position", "Item");
  add(t, "IDPOSDETAILS_QrderQty", "Bestellmenge", "Order quantity");
  add(t, "IDPOSDETAILS_ReqDeliveryDate", "Wunschliefertermin", "Requested delivery date");
  add(t, "IDPOSDETAILS_CustomerInfo", "Info", "Info");
  add(t, "IDPOSDETAILS_Listprice", "Einzelpreis", "Unit price");
  add(t, "IDPOSDETAILS_Rebate1", "Rabatt 1", "Rebate 1");
  // Just a digit, since it continues the caption of the first rebate: the two fields read as
  // rebate 1 and 2. On its own the entry looks empty of meaning, but it must not be dropped.
  add(t, "IDPOSDETAILS_Rebate2", "2", "2");
  add(t, "IDPOSDETAILS_PosPricecomplete", "Positionspreis", "Item price");
  add(t, "IDPOSDETAILS_IsNetprice", "Nettopreis", "Net price");
  add(t, "IDPOSDETAILS_MinOrderQtyInfo", "min. Bestellmenge = %s", "min. order quantity = %s");
  // Two captions for the price per unit: a net price, or a list price after rebates. One of them
  // applies, depending on whether the item has a net price.
  add(t, "IDPOSDETAILS_CustPricePerUnitNetprice", "Nettopreis", "Net price");
  add(t, "IDPOSDETAILS_CustPricePerUnitRebate", "rab. Einzelpreis", "Rebated unit price");
  // The surcharge is on top of the price per unit here, while the next text says that it is
  // included. Mixing the two up would make the customer count the surcharge twice or not at all.
  add(t, "IDPOSDETAILS_MetalsurchargePerUnitInfo", "zuzüglich %s Metallzuschlag", "plus %s metal surcharge");
  add(t, "IDPOSDETAILS_MetalsurchargeInfo", "enthält %s Metallzuschlag", "includes %s metal surcharge");
  add(t, "IDPOSDETAILS_CustPartNo", "Kundenerzeugnisnummer", "Customer part number");
  add(t, "IDPOSDETAILS_EAN", "EAN", "EAN");
  add(t, "IDPOSDETAILS_Deliverytime", "Lieferzeit", "Delivery time");
  add(t, "IDPOSDETAILS_Export", "Export", "Export");
  add(t, "IDPOSDETAILS_Export_ECCN", "ECCN: ", "ECCN: ");
  add(t, "IDPOSDETAILS_Export_AL", "AL: ", "AL: ");
  add(t, "IDPOSDETAILS_Weight", "Gewicht", "Weight");
  add(t, "IDPOSDETAILS_PriceGroup", "Preisgruppe", "Price group");
  add(t, "IDPOSDETAILS_ListCode", "Listenkennzeichen", "List code");
  add(t, "IDPOSDETAILS_ProductGroup", "Fab.-Gruppe", "Product group");
  add(t, "IDPOSDETAILS_Description_Common", "allgemeine Beschreibung", "General description");
  add(t, "IDPOSDETAILS_Description_FreeText", "Artikelfreitext", "Article free text");
  add(t, "IDPOSDETAILS_ROHS", "RoHS-Konformität", "RoHS conformity");
  add(t, "IDPOSDETAILS_RPPROD", "Kategorie der Rücknahmepflicht", "Take-back category");
  add(t, "IDPOSDETAILS_MetalFactor", "Metallfaktor", "Metal factor");
  add(t, "IDPOSDETAILS_Group_PartNoSynonyms", "alternative Artikelnummern", "Alternative article numbers");
  add(t, "IDPOSDETAILS_Group_Common", "Allgemein", "General");
  add(t, "IDPOSDETAILS_Group_SalesGroupin", "Produktgruppierung (Vertrieb)", "Product grouping (sales)");
  add(t, "IDPOSDETAILS_Group_Description", "Artikelbeschreibung", "Article description");
  add(t, "IDPOSDETAILS_Group_Metaldata", "Rohstoff-Informationen", "Raw material information");
  add(t, "IDPOSDETAILS_Group_Classification", "Klassifizierungs-Informationen", "Classification information");
  // Breaks off after a comma and a blank, because the reason is added behind it. Both languages
  // leave the sentence open at the same point, so the same addition fits either.
  add(t, "IDSCPOSEDITERR_PosNumberNOKForGroup", "Diese Positionsnummer darf nicht für diese Position verwendet werden, ", "This item number must not be used for this item, ");
  add(t, "IDSCPOSEDITERR_RebateNoNumber", "Bitte geben Sie eine Zahl ein!", "Please enter a number!");
  // The sign for "less than" is an ordinary character in the list and is escaped when the XML is
  // written. The limit itself is excluded, as with the project's rebate.
  add(t, "IDSCPOSEDITERR_RebateTooLarge", "Der Rabatt muß < 100% sein!", "The rebate must be < 100%!");
  add(t, "IDSCPOSEDITERR_UnitPriceNoNumber", "Bitte geben Sie eine Zahl ein!", "Please enter a number!");
  add(t, "IDGROUPDETAILS_TITLE", "Gruppe bearbeiten", "Edit group");
  add(t, "IDGROUPDETAILS_GroupName", "Gruppenname", "Group name");
  // Start, end and step describe the range of item numbers for a group, such as 100 to 140 in
  // steps of 10. The word "to" is a caption by itself and stands between the two fields.
  add(t, "IDGROUPDETAILS_PosNumberBase", "Positionsnummern von", "Item numbers from");
  add(t, "IDGROUPDETAILS_PosNumberTo", "bis", "to");
  add(t, "IDGROUPDETAILS_Schrittweite", "Schrittweite", "Step");
  add(t, "IDGROUPDETAILS_UseGroupPosnumbers", "verwende Gruppen-Positionsnummern", "use group item numbers");
  add(t, "IDGROUPDETAILS_GroupPosnumbersAutorenum", "automatisch Neunummerieren", "renumber automatically");
  add(t, "IDGROUPDETAILS_GroupnameInUseError", "Der Gruppenname existiert bereits!", "The group name exists already!");
  // The surcharge in percent comes first, then weight and surcharge for each of the two metals.
  // The metal's short name stays the same in both languages and is part of the text, so no
  // placeholder is needed.
  add(t, "IDARTDET_METALSURCHARGE_PERCENT_AG", "Rohstoffzuschlag AG in %", "Raw material surcharge AG in %");
  add(t, "IDARTDET_METALWEIGHTCU", "Rohstoffgewicht CU", "Raw material weight CU");
  add(t, "IDARTDET_METALWEIGHTAG", "Rohstoffgewicht AG", "Raw material weight AG");
  add(t, "IDARTDET_METALSURCHARGE_CU", "Rohstoffzuschlag CU", "Raw material surcharge CU");
  add(t, "IDARTDET_METALSURCHARGE_AG", "Rohstoffzuschlag AG", "Raw material surcharge AG");
  add(t, "IDSCART_RenameCart", "Warenkorb umbenennen", "Rename cart");
  add(t, "IDSCART_RenameCartInfo", "Bitte geben sie einen neuen Namen für Ihren Warenkorb ein", "Please enter a new name for your cart");
  // The ending in brackets lets one text serve a single item as well as several, and the %s takes
  // the whole list of them. Items and groups are asked about separately, as they are named
  // differently.
  add(t, "IDSCART_AskDelPos", "Möchten Sie die Position(en) %s wirklich löschen?", "Do you really want to delete the item(s) %s?");
  add(t, "IDSCART_AskDelPosGroup", "Möchten Sie die Gruppe(n) %s wirklich löschen?", "Do you really want to delete the group(s) %s?");
  add(t, "IDSCPOSGROUP_DefaultName", "Gruppe", "Group");
  // Cart controller, archive and order sending.
  add(t, "IDSCART_Error_SaveCart",
      "Der Warenkorb konnte nicht gespeichert werden!\r\nEntweder ein anderer Nutzer hat einen gleichnamigen "
      "Warenkorb angelegt,\r\noder Sie dürfen im Zielverzeichnis nichts speichern.",
      "The cart could not be saved!\r\nEither another user created a cart of the same name,\r\nor you may "
      "not "
      "save in the target folder.");
  add(t, "IDSCART_Error_SaveTitle", "Fehler beim Speichern eines Warenkorbs", "Error saving a cart");
  // Names two possible causes, another user opening the cart at almost the same time or a damaged
  // cart, because the failure alone doesn't show which it was. The text for saving has the same
  // structure with its own causes.
  add(t, "IDSCART_Error_OpenCart",
      "Der Warenkorb konnte nicht geladen werden!\r\nEntweder ein anderer Nutzer hat den Warenkorb fast "
      "zeitgleich geöffnet,\r\noder er ist defekt.",
      "The cart could not be loaded!\r\nEither another user opened it at almost the same time,\r\nor it is "
      "damaged.");
  add(t, "IDSCART_Error_OpenTitle", "Fehler beim Öffnen eines Warenkorbs", "Error opening a cart");
  add(t, "IDSCART_NotAvailable", "Diese Funktion ist nicht verfügbar.", "This function is not available.");
  // What was imported comes first and the cart second. The failure text below has just one
  // placeholder, since there is no cart to name in that case.
  add(t, "IDSCART_ImportOK", "%s wurde erfolgreich in den Warenkorb %s importiert.",
      "%s was imported into the cart %s.");
  add(t, "IDSCART_ImportFail", "%s konnte nicht in einen Warenkorb importiert werden.",
      "%s could not be imported into a cart.");
  add(t, "IDSCART_AddArticles_UnknownError", "Unbekannter Fehler.", "Unknown error.");
  // The reasons why an article can't be added: the article itself, a cart that is approved, or one
  // that is already sent. The text for an unknown error before them is the last resort when none
  // of these fits.
  add(t, "IDSCART_AddArticles_CantOrder", "Der Artikel %s kann nicht bestellt werden.",
      "The article %s cannot be ordered.");
  add(t, "IDSCART_AddArticles_CartApproved",
      "Der Warenkorb ist bereits genehmigt und kann nicht mehr geändert werden.",
      "The cart is already approved and can no longer be changed.");
  add(t, "IDSCART_AddArticles_CartSent",
      "Der Warenkorb ist bereits versandt und kann nicht mehr geändert werden.",
      "The cart has already been sent and can no longer be changed.");
  add(t, "IDSCAddPos_AskForAddNewTitle", "Artikel in den Warenkorb", "Article into the cart");
  // Offers both ways in the order of the question, a new position or a larger quantity, and leaves
  // the rest to the buttons. The commas before the line breaks keep the question readable as one
  // sentence.
  add(t, "IDSCAddPos_AskForAddNewText",
      "Der Artikel existiert schon im Warenkorb.\r\nMöchten Sie den Artikel als neue Position "
      "hinzufügen,\r\noder "
      "die Menge der existierenden Position erhöhen?",
      "The article is already in the cart.\r\nDo you want to add it as a new position,\r\nor increase the "
      "quantity of the existing position?");
  // The heading of a block in the summary. The lines for conditions, metal surcharges and prices
  // start with four blanks, which indent them below their position in plain text, so the blanks
  // must be kept.
  add(t, "IDSCART_PosSummaryStart", "Position %s", "Position %s");
  add(t, "IDSCART_PosSummaryReloadConditions", "    Artikelkonditionen wurden neu geladen.",
      "    Article conditions were reloaded.");
  add(t, "IDSCART_PosSummaryRecalcMetalData", "    Metallzuschläge wurden neu berechnet.",
      "    Metal surcharges were recalculated.");
  add(t, "IDSCART_PosSummaryRecalcPrices", "    Artikelpreise wurden neu berechnet.",
      "    Article prices were recalculated.");
  add(t, "IDSELTEMPLATE_Title", "Vorlage auswählen", "Choose template");
  add(t, "IDSELTEMPLATE_ButtonLoad", "Einlesen", "Read in");
  add(t, "IDSENDDLG_Title", "Bestellung abschicken", "Send order");
  // The order check.
  add(t, "IDORDERCHECK_Title", "Auftragsprüfung", "Order check");
  // The captions here name the parts that the order check looks at. They repeat words from the
  // cart's header, but with small differences, such as the word used for the delivery address.
  add(t, "IDORDERCHECK_CustomerNumber", "Kundennummer", "Customer number");
  add(t, "IDORDERCHECK_ProjectName", "Projektkennzeichen", "Project reference");
  add(t, "IDORDERCHECK_CompanyAddress", "Firmenanschrift", "Company address");
  add(t, "IDORDERCHECK_DeliverAddress", "Lieferanschrift", "Delivery address");
  add(t, "IDORDERCHECK_KorvaneContact", "Korvane-Ansprechpartner", "Korvane contact");
  add(t, "IDORDERCHECK_CustomerContact", "Kundenkontakt", "Customer contact");
  // Titles of the repairs, worded as tasks. The longer texts that follow describe the faults
  // instead, so each subject has one wording for what is wrong and another for what can be done.
  add(t, "IDORDERCHECK_RepMinOrderQtyTitle", "Bestellmengen anpassen", "Adjust order quantities");
  add(t, "IDORDERCHECK_RepOrderHeaderTitle", "Bestell- und Lieferdaten vervollständigen",
      "Complete order and delivery data");
  add(t, "IDORDERCHECK_RepReqDeliveryDateTitle", "Wunschliefertermine anpassen",
      "Adjust requested delivery dates");
  add(t, "IDORDERCHECK_HeaderDataErrorInfo",
      "Fehlende oder unvollständige Daten: Besteller- / Lieferanschrift, Kontakt, Korvane-Kontakt",
      "Missing or incomplete data: ordering / delivery address, contact, Korvane contact");
  // Speaks of at least one item, so it is right for a single fault as for many and needs no
  // number. The items concerned are shown in a list of their own.
  add(t, "IDORDERCHECK_MinOrderQtyErrorInfo",
      "Bei mindestens einer Position ist die Bestellmenge kein Vielfaches der Mindestbestellmenge",
      "In at least one item the quantity is not a multiple of the minimum order quantity");
  // Covers two places where the date can fail, the order as a whole and single items. The text
  // doesn't tell them apart, so the user has to look at both.
  add(t, "IDORDERCHECK_ReqDeliveryDateErrorInfo",
      "Der Auftrags-Wunschliefertermin oder einzelne Positionswunschliefertermine sind nicht haltbar",
      "The order's requested delivery date or those of single items cannot be met");
  add(t, "IDORDERCHECK_ArticlePricesNotUpToDate", "Die Artikelpreise sind nicht alle auf dem aktuellem Stand",
      "Not all article prices are up to date");
  add(t, "IDORDERCHECK_MergePositionsInfo", "Positionen mit gleichem Inhalt können zusammengefasst werden",
      "Items with the same content can be merged");
  // Three levels, from critical errors through important warnings to optional hints. The order of
  // the entries has no effect on how severe something is; the level lies in the key that is
  // chosen.
  add(t, "IDORDERCHECK_ProblemsCriticalTitle", "kritische Fehler", "critical errors");
  add(t, "IDORDERCHECK_ProblemsRelevantTitle", "wichtige Warnungen", "important warnings");
  add(t, "IDORDERCHECK_OptionalChangesTitle", "optionale Hinweise", "optional hints");
  add(t, "IDORDERCHECK_MergePositionsTitle", "Bestellpositionen zusammenfassen", "Merge order items");
  add(t, "IDORDERCHECK_Execute", "Ausführen", "Run");
  add(t, "IDORDERCHECK_Repair", "Beheben", "Repair");
  // A repair can run by itself or be left to the user. Both words are written to fit on a small
  // control, with the action named by the title beside them.
  add(t, "IDORDERCHECK_RepairAutomatic", "Automatisch", "Automatic");
  add(t, "IDORDERCHECK_RepairManual", "Manuell", "Manual");
  add(t, "IDORDERCHECK_NoProblems",
      "Die Auftragsprüfung wurde ohne Fehler beendet.\r\nSie können den Bestellvorgang fortsetzen.",
      "The order check found no errors.\r\nYou can go on with the order.");
  // Three lists of the order check share four column heads, so the loop makes twelve keys, from
  // "IDORDERCHECK_MOQ_Pos" to "IDORDERCHECK_RDD_Description". Heads that differ between the lists
  // follow singly after the loop.
  for (const char* tList : {"MOQ", "MP", "RDD"}) {
    const QByteArray tPrefix = QByteArray("IDORDERCHECK_") + tList;
    // The joined key is a temporary that lives until the end of the statement, long enough for
    // add() to copy it. The same holds for the three lines below.
    add(t, (tPrefix + "_Pos").constData(), "Pos.", "Item");
    add(t, (tPrefix + "_PartNo").constData(), "Artikelnummer", "Order number");
    add(t, (tPrefix + "_PartNoOptions").constData(), "Optionen", "Options");
    add(t, (tPrefix + "_Description").constData(), "Artikelbeschreibung", "Description");
  }
  // Columns that not all three lists have: the quantity exists for two of them, the unit and the
  // minimum for one, and the two dates for the third. A key is missing for the others because they
  // have no such column.
  add(t, "IDORDERCHECK_MOQ_Qty", "Menge", "Quantity");
  add(t, "IDORDERCHECK_MP_Qty", "Menge", "Quantity");
  add(t, "IDORDERCHECK_MOQ_QtyUnit", "Einheit", "Unit");
  add(t, "IDORDERCHECK_MOQ_MinOrderQty", "Mindest- Bestellmenge", "Minimum order quantity");
  add(t, "IDORDERCHECK_MP_Freetext", "Freitext", "Free text");
  add(t, "IDORDERCHECK_RDD_ReqDeliverytime", "Wunschliefertermin", "Requested date");
  add(t, "IDORDERCHECK_RDD_Deliverytime", "Lieferzeit", "Delivery time");
  // The cart's name stands in square brackets, so a name with blanks or a question mark can be
  // told from the sentence around it. The question for the way back out of the archive is built
  // alike.
  add(t, "IDArch_CopyMoveToArchive", "Möchten Sie den Warenkorb [%s] ins Archiv kopieren oder verschieben?",
      "Do you want to copy or move the cart [%s] into the archive?");
  add(t, "IDArch_CopyMoveToArchiveTitle", "Warenkorb archivieren", "Archive cart");
  add(t, "IDArch_CopyMoveFromArchive",
      "Möchten Sie den Warenkorb [%s] aus dem Archiv kopieren oder verschieben?",
      "Do you want to copy or move the cart [%s] out of the archive?");
  add(t, "IDArch_CopyMoveFromArchiveTitle", "Warenkorb aus dem Archiv laden", "Load cart from the archive");
  // The existing name is filled in first and the proposed new one second. Three ways are offered,
  // to overwrite, to save under the new name or to cancel, so the text needs three buttons.
  add(t, "IDARCH_OverwriteCartText",
      "Der Warenkorb [%s] existiert schon im Zielverzeichnis.\r\nMöchten Sie den Warenkorb überschreiben, "
      "unter "
      "neuem Namen [%s] speichern\r\noder Abbrechen?",
      "The cart [%s] already exists in the target folder.\r\nDo you want to overwrite it, save it under the "
      "new "
      "name [%s]\r\nor cancel?");
  add(t, "IDARCH_OverwriteCartTitle", "Warenkorb überschreiben", "Overwrite cart");
  // Has the same wordings as the update tool's text for a file that can't be deleted, but its own
  // key, with an underscore after the first two letters. It is found only under exactly this
  // spelling.
  add(t, "ID_ARCH_FileDelError", "Die Datei %s\r\nkonnte nicht gelöscht werden!",
      "The file %s\r\ncould not be deleted!");
  // The conditions editor.
  add(t, "IDCOND_Title", "Kundenkonditionen verwalten", "Manage customer conditions");
  add(t, "IDCOND_AskDelete", "Möchten Sie wirklich alle Kundenkonditionen löschen?",
      "Do you really want to delete all customer conditions?");
  // The file's name is put in quotes, where the archive texts use square brackets. The quotes are
  // escaped in the source and stored as plain characters.
  add(t, "IDCOND_NoConditionFile", "Die Datei \"%s\" ist keine Konditionsdatei.",
      "The file \"%s\" is no condition file.");
  // Belongs to the cart's header by its key, although it stands beside the conditions. The
  // position has no effect on the lookup; a search for the key finds it where a look through the
  // header group doesn't.
  add(t, "IDSCHeadData_ProjectName", "Projektkennzeichen", "Project");
  // The customer part number window, its KEZ file and its edit dialog.
  add(t, "IDCUSTPARTNO_Title", "Kundenerzeugnisnummern", "Customer part numbers");
  add(t, "IDCUSTPARTNO_PartNo", "Artikelnummer", "Order number");
  add(t, "IDCUSTPARTNO_CustPartNo", "Kundenerzeugnisnummer", "Customer part number");
  add(t, "IDCUSTPARTNO_Description", "Beschreibung", "Description");
  // Deleting a single number and deleting all of them are asked about separately, and only the
  // first names what will go. The difference guards against a yes given to the wrong question.
  add(t, "IDCUSTPARTNO_AskClearNumber", "Möchten die Kundenerzeugnisnummer %s wirklich löschen?",
      "Do you really want to delete the customer part number %s?");
  add(t, "IDCUSTPARTNO_AskClearAll", "Möchten Sie wirklich alle Kundenerzeugnisnummern löschen?",
      "Do you really want to delete all customer part numbers?");
  add(t, "IDCUSTPARTNO_IMPORT_TITLE", "Kundenerzeugnisnummern importieren", "Import customer part numbers");
  // Lines read, lines imported and lines ignored, in this order. The last two add up to the first,
  // as in 50 read, 47 imported and 3 ignored, which is a quick way to see whether the values were
  // filled in correctly.
  add(t, "IDCUSTPARTNO_IMPORT_TEXT",
      "Es wurden %s Zeilen gelesen,\r\ndavon konnten %s Zeilen importiert werden.\r\n%s Zeilen wurden wegen "
      "Fehlern ignoriert.",
      "%s lines were read,\r\n%s lines of them could be imported.\r\n%s lines were ignored because of "
      "errors.");
  add(t, "IDCUSTPARTNO_EXPORTHEADING", "Kundenerzeugnisnummern-Export", "Customer part number export");
  add(t, "IDEXPORT_EXPORTINGCUSTPARTNO", "Die Kundenerzeugnisnummern werden exportiert. Bitte warten...",
      "The customer part numbers are being exported. Please wait...");
  // The export and the import use the same filter under two keys, as the table filters above do.
  // The form with the two bars is the same as there.
  add(t, "IDEXPORT_CustPartNo", "Kundenerzeugnisnummern (*.KEZ)|*.KEZ|",
      "Customer part numbers (*.KEZ)|*.KEZ|");
  add(t, "IDIMPORT_CustPartNo", "Kundenerzeugnisnummern (*.KEZ)|*.KEZ|",
      "Customer part numbers (*.KEZ)|*.KEZ|");
  // A refusal: a customer part number may belong to one order number, so there is nothing to
  // confirm. The two messages after it are questions, since an existing number can be overwritten
  // and an unknown order number accepted.
  add(t, "IDCUSTPARTNO_MsgErr1",
      "Diese Kundenerzeugnisnummer existiert bereits für eine andere Artikelnummer\r\nund darf nicht noch "
      "einmal verwendet werden!",
      "This customer part number already exists for another order number\r\nand may not be used again!");
  // Shows the number that is there already, so the user can see what would be lost by a yes. The
  // placeholder stands in the first sentence in both languages.
  add(t, "IDCUSTPARTNO_MsgErr2",
      "Für diese Artikelnummer existiert schon eine Kundenerzeugnisnummer (%s).\r\nMöchten Sie die "
      "Kundenerzeugnisnummer überschreiben?",
      "This order number already has a customer part number (%s).\r\nDo you want to overwrite it?");
  // The missing order number doesn't stop the user: the entry can be made anyway. This allows for
  // articles that the catalogue in use doesn't hold.
  add(t, "IDCUSTPARTNO_MsgErr3",
      "Die Artikelnummer (%s) existiert nicht im aktuellen Katalog.\r\nMöchten Sie die Kundenerzeugnisnummer "
      "dennoch anlegen?",
      "The order number (%s) does not exist in the current catalogue.\r\nDo you want to create the customer "
      "part number anyway?");
  // Rows of key ending, German and English. The first column isn't a full key; the loop below puts
  // the common prefix in front of it. Three of the German heads are mere abbreviations where
  // English has the full words.
  const char* const kConditionHeads[][3] = {
      {"CustomerNumber", "Kundennummer", "Customer number"},
      {"CustomerPriceGroup", "Kunden- Preisgruppe", "Customer price group"},
      {"ArticleNumber", "Artikelnummer", "Order number"},
      {"ArticlePart", "Artikelrumpf", "Base number"},
      {"Pricegroup", "PGR", "Price group"},
      {"Listcode", "LKZ", "List code"},
      {"FaGr", "FaGr", "Product group"},
      {"ScaleNo", "Staffel Nr", "Scale no."},
      {"ScaleQty", "Staffelmenge", "Scale quantity"},
      {"Netprice", "Nettopreis", "Net price"},
      {"Currency", "Währung", "Currency"},
      {"Cond1", "Rabatt 1", "Rebate 1"},
      {"Cond2", "Rabatt 2", "Rebate 2"}};
  for (const auto& lHead : kConditionHeads) {
    // Gives keys such as "IDCOND_GridHead_CustomerNumber". A search for the whole key doesn't find
    // it in the source, so look for the ending when a column head has to be changed.
    const std::string lKey = std::string("IDCOND_GridHead_") + lHead[0];
    add(t, lKey.c_str(), lHead[1], lHead[2]);
  }
  // The customer master data administration and its dialogs.
  add(t, "IDCBDA_Title", "Kundendaten Administration", "Customer data administration");
  // The German caption names the customer where the key speaks of a selection. The window's name
  // and its captions are separate entries, so the title can be changed alone.
  add(t, "IDCBDA_CustomerSelection", "Kunde", "Customer");
  add(t, "IDCBDA_CustomerGroup", "Kundengruppe", "Customer group");
  add(t, "IDCBDA_CompanyAddress", "Firmenanschrift", "Company address");
  add(t, "IDCBDA_ButtonSetKorvaneContact", "Korvane Ansprechpartner wählen", "Choose Korvane contact");
  add(t, "IDCBDA_DeliveryAddress", "Ändere Lieferadresse", "Change delivery address");
  add(t, "IDCBDA_CustomerContact", "Ändere Kundenkontakt", "Change customer contact");
  add(t, "IDCBDA_DeleteCustomerDataQuestion_Title", "Lösche Kundendaten", "Delete customer data");
  // Tells the user that the delivery addresses and contacts are deleted as well. This has to be
  // said in the question itself, since the questions for a single address or contact below concern
  // that one record only.
  add(t, "IDCBDA_DeleteCustomerDataQuestion",
      "Sind Sie sicher, daß Sie diese Kundendaten löschen wollen?\r\nEs werden auch alle zugehörigen "
      "Lieferaddresswen und Kontakte gelöscht.",
      "Do you really want to delete this customer?\r\nIts delivery addresses and contacts are deleted as "
      "well.");
  add(t, "IDCBDA_DeleteCustomerDeliveryAddressQuestion_Title", "Lösche Lieferadresse",
      "Delete delivery address");
  add(t, "IDCBDA_DeleteCustomerDeliveryAddressQuestion",
      "Sind Sie sicher, daß Sie diese Lieferadresse löschen wollen?",
      "Do you really want to delete this delivery address?");
  add(t, "IDCBDA_DeleteCustomerContactQuestion_Title", "Lösche Kundendkontakt", "Delete customer contact");
  add(t, "IDCBDA_DeleteCustomerContactQuestion", "Sind Sie sicher, daß Sie diesen Kontakt löschen wollen?",
      "Do you really want to delete this contact?");
  add(t, "IDCBDA_DeleteSupplierContactQuestion_Title", "Lösche Lieferantenkontakt",
      "Delete supplier contact");
  add(t, "IDCBDA_DeleteSupplierContactQuestion",
      "Sind Sie sicher, daß Sie diesen Lieferantenkontakt löschen wollen?",
      "Do you really want to delete this supplier contact?");
  // One text for saving and one for deleting, without a reason or a placeholder. They speak of the
  // customer data as a whole and don't tell which part of it failed.
  add(t, "IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.",
      "The customer data could not be saved.");
  add(t, "IDCBDA_DeleteFailed", "Die Kundendaten konnten nicht gelöscht werden.",
      "The customer data could not be deleted.");
  add(t, "IDBUTTON_Delete", "Löschen", "Delete");
  add(t, "IDEDITCUSTNUMBER_CustNo", "Kundennummer", "Customer number");
  add(t, "IDEDITCUSTNUMBER_CustPriceGroup", "Kundenpreisgruppe", "Customer price group");
  add(t, "IDCUSTADREDIT_Title", "Kunde", "Customer");
  add(t, "IDCUSTADREDIT_TitleDeliveryAddress", "Lieferanschrift", "Delivery address");
  add(t, "IDCUSTADREDIT_Company1", "Firma", "Company");
  // The numbered company lines have captions by their use: the second is the department and the
  // third the contact person. For the supplier's contact further down the third line is the
  // department, so the numbers don't mean the same in both dialogs.
  add(t, "IDCUSTADREDIT_Company2", "Abteilung", "Department");
  add(t, "IDCUSTADREDIT_Company3", "Ansprechpartner", "Contact person");
  add(t, "IDCUSTADREDIT_PointOfDelivery", "Lieferort", "Point of delivery");
  add(t, "IDCUSTADREDIT_Country", "Land", "Country");
  add(t, "IDCUSTADREDIT_State", "Bundesland", "State");
  add(t, "IDCUSTADREDIT_Street", "Straße", "Street");
  add(t, "IDCUSTADREDIT_ZipCode", "Postleitzahl", "Postcode");
  add(t, "IDCUSTADREDIT_City", "Ort", "City");
  add(t, "IDCUSTADREDIT_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder",
      "fields marked * are required");
  // Joins two causes in one text: the number is taken, or it breaks the rules of the region. The
  // user has to check both, as the message doesn't say which applies.
  add(t, "IDCUSTADREDIT_NumberExists",
      "Die Kundennummer existiert schon oder entspricht nicht den Richtlinien Ihrer Region!",
      "The customer number exists already or does not follow the rules of your region!");
  add(t, "IDEDCUSTCONTACT_Title", "Kundenkontakt", "Customer contact");
  add(t, "IDEDCUSTCONTACT_CustNo", "Kundennummer", "Customer number");
  add(t, "IDEDCUSTCONTACT_ID", "ID", "ID");
  // German numbers the two name lines, English calls them first and last name. The English words
  // settle an order that the German ones leave open, so the values must be filled in that order.
  add(t, "IDEDCUSTCONTACT_Name1", "Name 1", "First name");
  add(t, "IDEDCUSTCONTACT_Name2", "Name 2", "Last name");
  add(t, "IDEDCUSTCONTACT_Division", "Abteilung", "Department");
  add(t, "IDEDCUSTCONTACT_Phone", "Telefon", "Phone");
  add(t, "IDEDCUSTCONTACT_EMail", "eMail", "e-mail");
  add(t, "IDEDSUPCUSTCONTACT_Title", "Lieferantenkontakt", "Supplier contact");
  add(t, "IDEDSUPCUSTCONTACT_Entitle", "Anrede", "Title");
  add(t, "IDEDSUPCUSTCONTACT_Contact", "Kontakt", "Contact");
  add(t, "IDEDSUPCUSTCONTACT_Phone", "Telefon", "Phone");
  add(t, "IDEDSUPCUSTCONTACT_Fax", "Fax", "Fax");
  add(t, "IDEDSUPCUSTCONTACT_EMail", "eMail", "e-mail");
  add(t, "IDEDSUPCUSTCONTACT_Company1", "Firma", "Company");
  add(t, "IDEDSUPCUSTCONTACT_Company3", "Abteilung", "Department");
  add(t, "IDEDSUPCUSTCONTACT_Country", "Land", "Country");
  add(t, "IDEDSUPCUSTCONTACT_State", "Bundesland", "State");
  add(t, "IDEDSUPCUSTCONTACT_Street", "Straße", "Street");
  add(t, "IDEDSUPCUSTCONTACT_ZipCode", "Postleitzahl", "Postcode");
  add(t, "IDEDSUPCUSTCONTACT_City", "Ort", "City");
  // Worded like the line in the address dialog, but under a key for this dialog. If the star were
  // replaced by another mark, all of these lines would have to change.
  add(t, "IDEDSUPCUSTCONTACT_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder",
      "fields marked * are required");
  // The choices for the form of address. The third is for a department and not for a person, so a
  // contact doesn't need to be someone with a name.
  add(t, "IDCMD_Title_Mr", "Herr", "Mr");
  add(t, "IDCMD_Title_Mrs", "Frau", "Mrs");
  add(t, "IDCMD_Title_Department", "Abteilung", "Department");
  return t;
}

// Builds the list for the release's own file, kept apart from the program's list. It holds the
// states for the address dialogs and a wording that also exists in the program's list; nothing is
// merged here.
TTextList DemoReleaseTexts() {
  TTextList t;
  // States offered in address dialogs: key "=" display text.
  const char* const kStates[][2] = {{"BW=Baden-Württemberg", "BW=Baden-Württemberg"},
                                    {"BY=Bayern", "BY=Bavaria"},
                                    {"BE=Berlin", "BE=Berlin"},
                                    {"BB=Brandenburg", "BB=Brandenburg"},
                                    {"HB=Bremen", "HB=Bremen"},
                                    {"HH=Hamburg", "HH=Hamburg"},
                                    {"HE=Hessen", "HE=Hesse"},
                                    {"MV=Mecklenburg-Vorpommern", "MV=Mecklenburg-Western Pomerania"},
                                    {"NI=Niedersachsen", "NI=Lower Saxony"},
                                    {"NW=Nordrhein-Westfalen", "NW=North Rhine-Westphalia"},
                                    {"RP=Rheinland-Pfalz", "RP=Rhineland-Palatinate"},
                                    {"SL=Saarland", "SL=Saarland"},
                                    {"SN=Sachsen", "SN=Saxony"},
                                    {"ST=Sachsen-Anhalt", "ST=Saxony-Anhalt"},
                                    {"SH=Schleswig-Holstein", "SH=Schleswig-Holstein"},
                                    {"TH=Thüringen", "TH=Thuringia"}};
  // The keys are numbered from 1 in the order of the table: the counter is raised before it is
  // used, so the first row gets "IDSTATESLIST_1" and the sixteenth "IDSTATESLIST_16". A row put in
  // the middle renumbers those behind it.
  int tNo = 0;
  // The code in front of the equals sign has to be the same in both languages, as in "BY=Bayern"
  // and "BY=Bavaria"; only the name behind it is translated. A code that differed would make the
  // state depend on the language of the user.
  for (const auto& tState : kStates)
    add(t, QStringLiteral("IDSTATESLIST_%1").arg(++tNo).toLatin1().constData(), tState[0], tState[1]);
  // The release's own wording replaces the program's.
  add(t, "IDCAT_MAINFORM_UVPText", "*=unverbindliche Preisempfehlung (Stand 01/2025)",
      "*=recommended retail price (as of 01/2025)");
  return t;
}

// Builds the document in memory first and writes it in a single step, so nothing is written while
// the list is still being put together. The result is that of the writing alone.
bool DemoWriteProgramTexts(TDemoContext& pCtx) {
  pugi::xml_document tDoc;
  buildLanguageFile(tDoc, DemoProgramTexts());
  return pCtx.writeXml(pCtx.layout.program(QString::fromLatin1(kDemoProgramTexts)), tDoc);
}

// Writes the release's language file and then a notice for each validity stage. The first failure
// ends the function with false; what was written up to then isn't removed here, so a false result
// can leave some of the files in place.
bool DemoWriteReleaseTexts(TDemoContext& pCtx) {
  pugi::xml_document tDoc;
  buildLanguageFile(tDoc, DemoReleaseTexts());
  // Comes before the notices, so that no stage is touched when the language file can't be written.
  // The path is taken from the layout's release part, not from the program's as above.
  if (!pCtx.writeXml(pCtx.layout.release(QString::fromLatin1(kDemoReleaseTexts)), tDoc)) return false;
  // The stages come from the definitions, which give each one its file and its number. Adding a
  // stage there brings another file here, but its wording is still picked from the three messages
  // above.
  for (const TDemoValidityStage& tStage : DemoValidityStages()) {
    // The settings form of the path uses backslashes, which aren't separators on Linux and would
    // end up in the file's name. The change is made on a string of its own, as the stage is const:
    // "a\\b.htm" in source form becomes "a/b.htm".
    const QString tFile = QString(tStage.messageFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The stage's number decides the wording, not its place in the list. A number outside 1 to 3
    // doesn't fail but takes the nearest message, so two stages could get the same text.
    if (!pCtx.writeFile(pCtx.layout.release(tFile), validityMessage(tStage.id))) return false;
  }
  return true;
}
