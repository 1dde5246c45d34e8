/*
 * Supplies two XML sets of menu definitions and a class that writes them below a temporary folder
 * and registers both folders with one menu data object. Tests reach that object through
 * MenuDefinitions::data. One pop-up is defined in both sets with different content, so a test can
 * tell which folder was used. Several further definitions are broken on purpose, each in its own
 * way, for the failure paths.
 */
#pragma once
// Menu definitions of a program folder and a release folder for the menu tests.
#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/catalog/MenueData.h"

// CATALOG_TREE_POPUP has a single entry here, which the tests do not expect to see because the
// release set replaces it; CATALOG_MAIN is defined only here. The three dividers cover a missing,
// a non-numeric and a numeric width.
inline const char* const cProgramMenues = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues>
 <menuedef type="POPUP" name="CATALOG_TREE_POPUP"><menue>
   <entry type="BUTTON"><text>Programm</text><key>MNUPOP_DRL_GOTONODE</key></entry>
 </menue></menuedef>
 <menuedef type="TOOLBAR" name="CATALOG_MAIN"><menue>
   <entry type="BUTTON"><text type="1">IDMNU_CATALOG</text><key>MNUMAIN_Catalog</key>
     <menue>
       <entry type="BUTTON"><text>Beenden</text><key>MNUMAIN_Quit</key></entry>
     </menue>
   </entry>
   <entry type="DIVIDER"/>
   <entry type="DIVIDER" width="abc"/>
   <entry type="DIVIDER" width="35"/>
   <!-- a comment is no entry -->
   <entry type="BUTTON"><text>Ohne Schlüssel</text></entry>
   <entry type="BUTTON"><text>Suche</text><key>MNUSEARCH_Quick</key></entry>
 </menue></menuedef>
</menues>
)";

// Type, name and element spellings differ in case from the program set, yet the first definition
// is still found as CATALOG_TREE_POPUP. Most BROKEN_ definitions put a good entry A before the
// fault, so a failing build has something to undo. In BROKEN_ENTRY_CASE the capital E of Entry is
// itself the fault.
inline const char* const cReleaseMenues = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues>
 <menuedef type="Popup" name="catalog_tree_popup"><Menue>
   <entry type="button"><text>Zum Knoten</text><key default="1">MNUPOP_DRL_GOTONODE</key><icon>goto</icon><shortcut>Ctrl+G</shortcut></entry>
   <entry type="BUTTON"><text>Kein Schlüssel</text><key></key></entry>
   <entry type="DIVIDER"/>
   <entry type="BUTTON"><text type="1">IDMNU_MISSING</text><key>MNUPOP_DGS_PartNoToClipboard</key></entry>
   <entry type="BUTTON"><text type="2">IDMNU_CATALOG</text><key>MNUPOP_DGS_GotoMasternode</key></entry>
   <entry type="BUTTON"><text>Extras</text><key>MNUMAIN_Extras</key>
     <menue><entry type="BUTTON"><text>Einstellungen</text><key>MNUMAIN_Extras_Settings</key></entry></menue></entry>
   <entry type="BUTTON"><text>Beenden</text><key>MNUMAIN_Quit</key></entry>
 </Menue></menuedef>
 <menuedef type="POPUP" name="BROKEN_EDIT"><menue><entry type="BUTTON"><text>a</text><key>A</key></entry><entry type="EDIT"><text>e</text><key>E</key></entry></menue></menuedef>
 <menuedef type="POPUP" name="BROKEN_CHILD"><menue><entry type="BUTTON"><text>a</text><key>A</key></entry><item/></menue></menuedef>
 <menuedef type="POPUP" name="BROKEN_NOTEXT"><menue><entry type="BUTTON"><text>a</text><key>A</key></entry><entry type="BUTTON"><key>B</key></entry></menue></menuedef>
 <menuedef type="POPUP" name="BROKEN_ENTRY_CASE"><menue><Entry type="BUTTON"><text>a</text><key>A</key></Entry></menue></menuedef>
 <menuedef type="POPUP" name="BROKEN_NESTED"><menue><entry type="BUTTON"><text>a</text><key>A</key><menue><entry type="COMBO"/></menue></entry></menue></menuedef>
 <menuedef type="POPUP" name="NO_MENUE"></menuedef>
 <menuedef type="POPUP" name="AMPERSAND"><menue>
   <entry type="BUTTON"><text>Service &amp; Support</text><key>MNUMAIN_Internet_ServiceSupportHome</key>
     <menue><entry type="BUTTON"><text>A &amp;&amp; B</text><key>MNUMAIN_Quit</key></entry></menue></entry>
   <entry type="DIVIDER"/>
   <entry type="BUTTON"><text>Beenden</text><key>MNUMAIN_Quit</key></entry>
 </menue></menuedef>
 <menuedef type="TOOLBAR" name="TB_BROKEN"><menue>
   <entry type="BUTTON"><text>Eins</text><key>ONE</key></entry><entry type="COMBO"/><entry type="BUTTON"><text>Zwei</text><key>TWO</key></entry>
 </menue></menuedef>
</menues>
)";

class MenuDefinitions {
 public:
  // Both files are written before their folders are registered. The folder given 1 wins over the
  // one given 2, although it is added second.
  MenuDefinitions() {
    testsupport::writeFile(tmp.path() + QStringLiteral("/prog/Settings/MenueDef/Menues.XML"), cProgramMenues);
    testsupport::writeFile(tmp.path() + QStringLiteral("/rel/Settings/MenueDef/Menues.XML"), cReleaseMenues);
    data.AddMenuDataPath(tmp.path() + QStringLiteral("/prog/Settings/MenueDef"), 2);
    data.AddMenuDataPath(tmp.path() + QStringLiteral("/rel/Settings/MenueDef"), 1);
  }
  QTemporaryDir tmp;
  TLMRMenueData data;
};

// Knows a single key and otherwise hands back the default it was given, so IDMNU_MISSING shows the
// loader's own fallback.
inline QString TestLangText(const QString& pKey, const QString&, const QString& pDefault) {
  return pKey == QLatin1String("IDMNU_CATALOG") ? QStringLiteral("Katalog") : pDefault;
}
