/*
 * Supplies the customer windows under test with their menus, without an installation. The XML text
 * is written to a temporary directory, which is then registered with a menu data object, and the
 * tests hand that object's pointer to a window through its services. A window picks its toolbar or
 * popup by the definition's name, and the tests trigger entries by their key. The pointer stays
 * owned by the helper, so the helper has to outlive each window that uses it; as a fixture member
 * it does, because the windows are locals of the test body.
 */
#pragma once
// Menu definitions of the customer windows for their tests.
#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/catalog/MenueData.h"

// The keys are the strings the tests pass to DoMenuAction, so renaming one here cuts its test off
// from the entry. CUSTPARTNO_POPUP must keep its three entries, as a test counts them. The XML
// declaration has to follow the opening parenthesis directly, because nothing, not even a line
// break, may stand before it. The texts hold umlauts, so this source has to stay UTF-8 as
// declared.
inline const char* const cCustomerWindowMenues = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues>
 <menuedef type="TOOLBAR" name="CONDITIONS_MAIN"><menue>
   <entry type="BUTTON"><text>Konditionen</text><key>MNUCOND_Conditions</key><menue>
     <entry type="BUTTON"><text>Importieren</text><key>MNUCOND_Import</key></entry>
     <entry type="BUTTON"><text>Personalisieren</text><key>MNUMAIN_Customer_Personalize</key></entry>
     <entry type="BUTTON"><text>Beispieldatei</text><key>MNUCOND_Demofile</key></entry>
     <entry type="BUTTON"><text>Alle löschen</text><key>MNUCOND_Clear</key></entry>
     <entry type="BUTTON"><text>Schließen</text><key>MNUCOND_Close</key></entry>
   </menue></entry>
 </menue></menuedef>
 <menuedef type="TOOLBAR" name="CUSTPARTNO_MAIN"><menue>
   <entry type="BUTTON"><text>Kundenerzeugnisnummern</text><key>MNUCPN_CustPartNo</key><menue>
     <entry type="BUTTON"><text>Neu</text><key>MNUCPN_New</key></entry>
     <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCPN_Edit</key></entry>
     <entry type="BUTTON"><text>Löschen</text><key>MNUCPN_Delete</key></entry>
     <entry type="BUTTON"><text>Importieren</text><key>MNUCPN_Import</key></entry>
     <entry type="BUTTON"><text>Exportieren</text><key>MNUCPN_Export</key></entry>
     <entry type="BUTTON"><text>Alle löschen</text><key>MNUCPN_Clear</key></entry>
     <entry type="BUTTON"><text>Schließen</text><key>MNUCPN_Close</key></entry>
   </menue></entry>
 </menue></menuedef>
 <menuedef type="POPUP" name="CUSTPARTNO_POPUP"><menue>
   <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCPN_Edit</key></entry>
   <entry type="BUTTON"><text>Neu</text><key>MNUCPN_New</key></entry>
   <entry type="BUTTON"><text>Löschen</text><key>MNUCPN_Delete</key></entry>
 </menue></menuedef>
 <menuedef type="TOOLBAR" name="CUSTOMERBASEDATA_MAIN"><menue>
   <entry type="BUTTON"><text>Kunde</text><key>MNUCBD_Customer</key><menue>
     <entry type="BUTTON"><text>Neu</text><key>MNUCBD_Customer_New</key></entry>
     <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCBD_Customer_Edit</key></entry>
     <entry type="BUTTON"><text>Löschen</text><key>MNUCBD_Customer_Delete</key></entry>
     <entry type="BUTTON"><text>Ansprechpartner</text><key>MNUCBD_Customer_KorvaneContact</key></entry>
   </menue></entry>
   <entry type="BUTTON"><text>Kontakt</text><key>MNUCBD_CustomerContact</key><menue>
     <entry type="BUTTON"><text>Neu</text><key>MNUCBD_CustomerContact_New</key></entry>
     <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCBD_CustomerContact_Edit</key></entry>
     <entry type="BUTTON"><text>Löschen</text><key>MNUCBD_CustomerContact_Delete</key></entry>
   </menue></entry>
   <entry type="BUTTON"><text>Lieferadresse</text><key>MNUCBD_DeliveryAddress</key><menue>
     <entry type="BUTTON"><text>Neu</text><key>MNUCBD_DeliveryAddress_New</key></entry>
     <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCBD_DeliveryAddress_Edit</key></entry>
     <entry type="BUTTON"><text>Löschen</text><key>MNUCBD_DeliveryAddress_Delete</key></entry>
   </menue></entry>
   <entry type="BUTTON"><text>Lieferant</text><key>MNUCBD_SupplierContact</key><menue>
     <entry type="BUTTON"><text>Neu</text><key>MNUCBD_SupplierContact_New</key></entry>
     <entry type="BUTTON"><text>Bearbeiten</text><key>MNUCBD_SupplierContact_Edit</key></entry>
     <entry type="BUTTON"><text>Löschen</text><key>MNUCBD_SupplierContact_Delete</key></entry>
   </menue></entry>
   <entry type="BUTTON"><text>Schließen</text><key>MNUCBD_Close</key></entry>
 </menue></menuedef>
</menues>
)";

class CustomerWindowMenues {
 public:
  // The file is written first, so the menu folder exists and is filled when its path is
  // registered.
  CustomerWindowMenues() {
    testsupport::writeFile(vDir.path() + QStringLiteral("/MenueDef/Menues.XML"), cCustomerWindowMenues);
    vData.AddMenuDataPath(vDir.path() + QStringLiteral("/MenueDef"), 1);
  }
  // Borrowed pointer, valid as long as this object lives.
  TLMRMenueData* Data() { return &vData; }

 private:
  // Declared before vData and therefore destroyed after it: the directory, which removes itself on
  // destruction, outlasts the menu data that was pointed at it.
  QTemporaryDir vDir;
  TLMRMenueData vData;
};
