// The customer part number window offscreen over a customer database: it
// does not open when customer part numbers are not allowed, lists the
// entries read-only, asks before deleting one or all, reports an import's
// counts (also after a cancelled file choice), checks a new entry's order
// number in the catalogue and exports the KEZ file; a screenshot goes to
// the artefacts.
#include "customers/admin/ui/FoCustomerPartNoAdministration.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

#include "CustomerTestSupport.h"
#include "CustomerWindowsFixture.h"
#include "admin/ImportUiFake.h"
#include "customers/admin/CustomerPartNoTableModel.h"
#include "foundation/ui/MenuController.h"
#include "tests/exchange/CommonExportFakes.h"

namespace {

// Runs the window on a customer database with three entries. Files, the edit dialog and message
// boxes are replaced by fakes that note each call in vEvents, so the tests compare texts and their
// order. vAnswer is the reply to yes/no questions and starts as No; vTyped is what the user enters
// in the next edit dialog.
class CustomerPartNoAdministration : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    // The order numbers ascend while the customer numbers do not. That tells the orders apart: the
    // window shows K-300, K-100, K-200, whereas the export writes K-100, K-200, K-300. K-200 has
    // no text, which covers the empty last column.
    ASSERT_TRUE(
        Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-300", QString::fromUtf8("Schütz Halle 3")));
    ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 310-2LM10-0AA0", "K-100", "Klemme grau"));
    ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 512-4PR20-1BB0", "K-200", QString()));
  }
  TLMRCustomerPartNoController* Numbers() { return vController->CustomerPartNoController(); }
  TCustomerPartNoAdministrationServices Services() {
    TCustomerPartNoAdministrationServices s;
    s.Controller = Numbers();
    s.MenuData = vMenues.Data();
    // No order number is found in the catalogue, so a check always leads to a question.
    s.PartNoExists = [this](const QString& pPartNo) {
      vEvents << "exists? " + pPartNo;
      return false;
    };
    s.ShowHelp = [this](int pContext) { vEvents << QStringLiteral("help %1").arg(pContext); };
    s.ExportUi = &vExportUi;
    s.ImportUi = &vImportUi;
    s.EditUi = [this](QWidget*) {
      TCustomerPartNoEditUI lUi;
      // Plays one round of the edit dialog. With vTyped empty it returns false, as after Cancel;
      // otherwise it fills in customer number, order number and text and empties vTyped, so a
      // further round ends as cancelled and can't repeat the entry. The values passed in are noted
      // first and show what the dialog was opened with.
      lUi.Start = [this](QString& pCust, QString& pPart, QString& pDesc) {
        vEvents << QStringLiteral("edit %1 %2").arg(pCust, pPart);
        if (vTyped.isEmpty()) return false;
        pCust = vTyped[0];
        pPart = vTyped[1];
        pDesc = vTyped[2];
        vTyped.clear();
        return true;
      };
      // Always answers yes and notes only the text up to the first carriage return.
      lUi.Ask = [this](const QString& pText, bool) {
        vEvents << "edit asks " + pText.section('\r', 0, 0);
        return true;
      };
      return lUi;
    };
    s.AskYesNo = [this](QWidget*, const QString& pText, const QString& pTitle, const QString& pYes,
                        const QString& pNo) {
      vEvents << QStringLiteral("ask %1 [%2/%3] %4").arg(pText, pYes, pNo, pTitle);
      return vAnswer;
    };
    s.ShowMessage = [this](QWidget*, const QString& pText, const QString& pTitle, const QString& pButton) {
      vEvents << QStringLiteral("%1: %2 [%3]").arg(pTitle, pText, pButton);
    };
    return s;
  }
  // Reads the table itself, sorted by customer number, independent of what the window shows.
  QStringList Stored() {
    return Column(*vDB, "SELECT CustPartNo || '|' || PartNo FROM CustomerPartNo ORDER BY CustPartNo");
  }
  // Reads the first two columns from the window's model in its own row order, so a grid that was
  // not refreshed shows up against Stored.
  QStringList Shown(TFoCustomerPartNoAdministration& pWindow) {
    QStringList lRows;
    for (int r = 0; r < pWindow.Model()->rowCount(); ++r)
      lRows << pWindow.Model()->index(r, 0).data().toString() + '|' +
                   pWindow.Model()->index(r, 1).data().toString();
    return lRows;
  }
  // Makes the row with this customer number the current one, which Edit and Delete then work on. A
  // missing row is reported as a failure, since the following action would otherwise hit another
  // row.
  void Select(TFoCustomerPartNoAdministration& pWindow, const QString& pCustPartNo) {
    for (int r = 0; r < pWindow.Model()->rowCount(); ++r)
      if (pWindow.Model()->index(r, 0).data().toString() == pCustPartNo) {
        pWindow.Grid()->setCurrentIndex(pWindow.Model()->index(r, 0));
        return;
      }
    ADD_FAILURE() << "no row " << pCustPartNo.toStdString();
  }

  CustomerWindowMenues vMenues;
  TFakeExportUi vExportUi;
  TImportUiFake vImportUi;
  QStringList vEvents;
  QStringList vTyped;
  bool vAnswer = false;
};

TEST_F(CustomerPartNoAdministration, NotAllowedTheWindowDoesNotOpen) {
  // A controller without a database doesn't allow customer part numbers, so Init has to stop
  // before it builds the menus.
  TLMRCustomerPartNoController lNone(nullptr);
  TCustomerPartNoAdministrationServices s = Services();
  s.Controller = &lNone;
  TFoCustomerPartNoAdministration lWindow(nullptr, std::move(s));
  EXPECT_FALSE(lWindow.Init());
  EXPECT_EQ(lWindow.MenuController(), nullptr) << "nothing was set up";
  EXPECT_FALSE(lWindow.isVisible());
}

TEST_F(CustomerPartNoAdministration, ListsTheEntriesReadOnly) {
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  EXPECT_EQ(lWindow.windowTitle(), QStringLiteral("Kundenerzeugnisnummern"));
  EXPECT_EQ(lWindow.size(), QSize(594, 376));
  EXPECT_EQ(Shown(lWindow), QStringList({"K-300|7QX2 214-1KG40-0XB0", "K-100|7QX2 310-2LM10-0AA0",
                                         "K-200|7QX2 512-4PR20-1BB0"}));
  const QStringList lHeads = {"Kundenerzeugnisnummer", "Artikelnummer", "Beschreibung"};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(lWindow.Model()->headerData(c, Qt::Horizontal).toString(), lHeads[c]);
    EXPECT_EQ(lWindow.Grid()->columnWidth(c), 190);
    // Read-only is checked twice: the model offers no editable cell, and below the grid has no
    // edit triggers.
    EXPECT_FALSE(lWindow.Model()->flags(lWindow.Model()->index(0, c)) & Qt::ItemIsEditable);
  }
  EXPECT_EQ(lWindow.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(lWindow.Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(lWindow.ToolBar()->actions().isEmpty());
  ASSERT_NE(lWindow.Popup(), nullptr);
  // Edit, New and Delete from CUSTPARTNO_POPUP.
  EXPECT_EQ(lWindow.Popup()->actions().size(), 3);
  // This key is not in the test menus; DoMenuAction handles it all the same and passes the help
  // number on.
  lWindow.DoMenuAction("MNU_HELP_CONTEXT");
  EXPECT_EQ(vEvents, QStringList({"help 3010"}));

  lWindow.show();
  Select(lWindow, "K-100");
  ASSERT_TRUE(lWindow.grab().save(testsupport::artefactDir() + "/FoCustomerPartNoAdministration.png"));
}

TEST_F(CustomerPartNoAdministration, ClearAndDeleteAskFirst) {
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  const QStringList lAll = Stored();
  // vAnswer is still false, so this question is answered with No.
  lWindow.DoMenuAction("MNUCPN_Clear");
  EXPECT_EQ(Stored(), lAll) << "No changes nothing";
  ASSERT_EQ(vEvents.size(), 1);
  EXPECT_EQ(vEvents[0],
            "ask Möchten Sie wirklich alle Kundenerzeugnisnummern löschen? [Ja/Nein] Kundenerzeugnisnummern");

  vEvents.clear();
  Select(lWindow, "K-100");
  lWindow.DoMenuAction("MNUCPN_Delete");
  EXPECT_EQ(vEvents, QStringList({"ask Möchten die Kundenerzeugnisnummer K-100 wirklich löschen? [Ja/Nein] "
                                  "Kundenerzeugnisnummern"}));
  EXPECT_EQ(Stored(), lAll);
  vAnswer = true;
  // The row selected above is still current after the refusal, so the same entry is deleted now.
  lWindow.DoMenuAction("MNUCPN_Delete");
  EXPECT_EQ(Stored(), QStringList({"K-200|7QX2 512-4PR20-1BB0", "K-300|7QX2 214-1KG40-0XB0"}));
  // Same two entries as in the table, but in the window's order.
  EXPECT_EQ(Shown(lWindow), QStringList({"K-300|7QX2 214-1KG40-0XB0", "K-200|7QX2 512-4PR20-1BB0"}));

  lWindow.DoMenuAction("MNUCPN_Clear");
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_EQ(lWindow.Model()->rowCount(), 0);
}

TEST_F(CustomerPartNoAdministration, ImportReportsItsCountsAlsoWhenCancelled) {
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  // The fake's path is still empty, which stands for a cancelled file choice; the message appears
  // nevertheless, with zero counts.
  lWindow.DoMenuAction("MNUCPN_Import");
  EXPECT_EQ(vEvents, QStringList({"Kundenerzeugnisnummern importieren: Es wurden 0 Zeilen gelesen,\r\n"
                                  "davon konnten 0 Zeilen importiert werden.\r\n"
                                  "0 Zeilen wurden wegen Fehlern ignoriert. [OK]"}));

  vEvents.clear();
  vImportUi.Path = vDir.filePath("more.KEZ");
  // The first line has its three fields; the second has no tab and thus no customer number. That
  // makes 2 read, 1 imported and 1 ignored.
  ASSERT_TRUE(testsupport::writeFile(vImportUi.Path, "7QX2 999-0AA00-0AA0\tK-400\tneu\r\nohne Nummer\r\n"));
  lWindow.DoMenuAction("MNUCPN_Import");
  EXPECT_EQ(vEvents, QStringList({"Kundenerzeugnisnummern importieren: Es wurden 2 Zeilen gelesen,\r\n"
                                  "davon konnten 1 Zeilen importiert werden.\r\n"
                                  "1 Zeilen wurden wegen Fehlern ignoriert. [OK]"}));
  // Three entries from SetUp plus the imported one.
  EXPECT_EQ(lWindow.Model()->rowCount(), 4) << "the grid is read again";
  EXPECT_TRUE(lWindow.isEnabled()) << "the progress gave the window back";
}

TEST_F(CustomerPartNoAdministration, NewChecksTheCatalogueEditDoesNot) {
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  vTyped = QStringList({"K-500", "7QX2 800-1AB00-0CC0", "Neu"});
  lWindow.DoMenuAction("MNUCPN_New");
  // Both values are empty for a new entry, hence "edit" with two blanks. The order number is then
  // looked up, not found, and the question about it is answered with yes, so the entry is stored
  // as the fourth row.
  EXPECT_EQ(vEvents,
            QStringList({"edit  ", "exists? 7QX2 800-1AB00-0CC0",
                         "edit asks Die Artikelnummer (7QX2 800-1AB00-0CC0) existiert nicht im aktuellen "
                         "TQ 55."}));
  EXPECT_EQ(lWindow.Model()->rowCount(), 4);

  vEvents.clear();
  Select(lWindow, "K-100");
  // Only the customer number changes. The order number already has K-100, so the dialog asks about
  // that; after yes, K-101 takes the place of K-100. No "exists?" event appears, because editing
  // skips the catalogue.
  vTyped = QStringList({"K-101", "7QX2 310-2LM10-0AA0", "Klemme"});
  lWindow.DoMenuAction("MNUCPN_Edit");
  EXPECT_EQ(vEvents, QStringList({"edit K-100 7QX2 310-2LM10-0AA0",
                                  "edit asks Für diese Artikelnummer existiert schon eine "
                                  "Kundenerzeugnisnummer (K-100)."}));
  EXPECT_TRUE(Stored().contains("K-101|7QX2 310-2LM10-0AA0"));
  EXPECT_FALSE(Stored().contains("K-100|7QX2 310-2LM10-0AA0"));
}

TEST_F(CustomerPartNoAdministration, ExportWritesTheKEZFile) {
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  ASSERT_TRUE(lWindow.Init());
  vExportUi.Folder = vDir.path();
  // The name is chosen without an extension; the export adds .KEZ.
  vExportUi.ChosenName = QStringLiteral("alle");
  lWindow.DoMenuAction("MNUCPN_Export");
  // Sorted by customer number and written in Latin-1. The missing text of K-200 still leaves its
  // tab, so each line has three columns.
  EXPECT_EQ(testsupport::readFile(vDir.filePath("alle.KEZ")),
            QByteArray("7QX2 310-2LM10-0AA0\tK-100\tKlemme grau\r\n7QX2 512-4PR20-1BB0\tK-200\t\r\n"
                       "7QX2 214-1KG40-0XB0\tK-300\tSch\xfctz Halle 3\r\n"));
}

TEST_F(CustomerPartNoAdministration, AnUnreadableTableIsLoggedAndShownEmpty) {
  TLogCapture lLog;
  TFoCustomerPartNoAdministration lWindow(nullptr, Services());
  // The database stays open and the table exists, but the window's query asks for a column that is
  // gone. Init has to report this as false and leave an empty model.
  ASSERT_TRUE(vDB->SQLExecute("ALTER TABLE CustomerPartNo RENAME COLUMN CustText TO Gone"));
  EXPECT_FALSE(lWindow.Init());
  EXPECT_EQ(lWindow.Model()->rowCount(), 0);
  EXPECT_TRUE(lLog.Lines().join('\n').contains("Error Opening Table: "))
      << lLog.Lines().join('\n').toStdString();
}

}  // namespace
