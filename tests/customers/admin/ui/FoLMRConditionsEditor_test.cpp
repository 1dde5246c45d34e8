// The conditions editor offscreen over a customer database: rows typed in
// the grid are stored prepared, a pending edit is written on close, "delete
// all" asks first, the personalisation needs the internet, an unrecognised
// file gets our message and the demonstration file is opened only when safe.
#include "customers/admin/ui/FoLMRConditionsEditor.h"

#include <QMap>
#include <QTableView>

#include "CustomerTestSupport.h"
#include "CustomerWindowsFixture.h"
#include "customers/admin/LMRConditionsTableModel.h"
#include "foundation/ui/MenuController.h"

namespace {

// Runs the editor on a customer database. The services read vOnline, vAnswer and vChosen at the
// moment they are called, so a test can change them while the editor is open. Questions, messages
// and opened documents land in vEvents in the order they happen.
class ConditionsEditor : public tCustomerDatabase {
 protected:
  TLMRConditionsEditorServices Services() {
    TLMRConditionsEditorServices s;
    s.MenuData = vMenues.Data();
    s.BaseCurrency = QStringLiteral("EUR");
    s.DataFolder = vRoot + QStringLiteral("inst/TQ55/Data/");
    s.InternetAccess = [this] { return vOnline; };
    s.ReadSetting = [this](const QString& pKey, const QString& pDefault) {
      return vSettings.value(pKey, pDefault);
    };
    // Notes the key and also stores the value, so the next ReadSetting returns it.
    s.WriteAllUsersSetting = [this](const QString& pKey, const QString& pValue) {
      vEvents << QStringLiteral("all users ") + pKey;
      vSettings[pKey] = pValue;
    };
    // Builds the services for an import on request; its messages go to the same event list as the
    // editor's.
    s.ImportServices = [this] {
      TLMRConditionsImportServices i;
      i.ShowMessage = [this](const QString& pText, const QString&, const QString&) { vEvents << pText; };
      return i;
    };
    s.Personalize = [this](QWidget*) { vEvents << QStringLiteral("personalise"); };
    s.OpenDocument = [this](const QString& pPath) {
      // Cuts off the test's root folder, so the expected text doesn't depend on where the test
      // runs.
      vEvents << QStringLiteral("open ") + pPath.mid(vRoot.size());
      return true;
    };
    // An empty vChosen stands for a cancelled choice.
    s.ChooseFile = [this](QWidget*, const QString& pFolder, const QString& pFilter) {
      vEvents << QStringLiteral("choose in '%1' %2").arg(pFolder, pFilter);
      return vChosen;
    };
    s.AskYesNo = [this](QWidget*, const QString& pText, const QString&, const QString& pYes,
                        const QString& pNo) {
      vEvents << QStringLiteral("ask %1 [%2/%3]").arg(pText, pYes, pNo);
      return vAnswer;
    };
    s.ShowMessage = [this](QWidget*, const QString& pText, const QString&) { vEvents << pText; };
    return s;
  }
  // Adds a condition directly in the table, past the editor's preparation; pHidden = 1 marks a row
  // the editor doesn't list.
  void Insert(const QString& pPartNo, int pHidden) {
    ASSERT_TRUE(vDB->SQLExecute(
        QStringLiteral("INSERT INTO Conditions (PartNo, ScaleNo, ScaleQty, Netprice, CurrencyISO, IsHidden) "
                       "VALUES (?, 1, 1, 9.95, 'EUR', ?)"),
        {pPartNo, pHidden}));
  }
  QStringList Stored() {
    // In SQL, joining with NULL makes the whole text NULL, so a missing currency is replaced by a
    // visible mark. Sorted by rowid, the rows come in the order they were added.
    return Column(*vDB, QStringLiteral("SELECT PartNo || '|' || ScaleNo || '|' || ScaleQty || '|' || "
                                       "ifnull(CurrencyISO, '<null>') FROM Conditions ORDER BY rowid"));
  }

  CustomerWindowMenues vMenues;
  QMap<QString, QString> vSettings;
  QStringList vEvents;
  QString vChosen;
  bool vAnswer = false;
  bool vOnline = false;
};

TEST_F(ConditionsEditor, TypedRowsAreStoredPreparedAndAPendingEditOnClose) {
  Insert(QStringLiteral("7QX2 214-1KG40"), 0);
  Insert(QStringLiteral("7QX2 214-1KG41"), 1);
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  EXPECT_EQ(lEditor.windowTitle(), QStringLiteral("Kundenkonditionen verwalten"));
  TLMRConditionsTableModel* lModel = lEditor.Model();
  // One visible condition plus the empty row at the end for new entries; the second stored
  // condition is hidden.
  ASSERT_EQ(lModel->rowCount(), 2) << "the hidden row is not shown";
  EXPECT_EQ(lModel->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Nettopreis"));
  lEditor.show();
  // Column 3 takes the order number and column 10 the net price. Nothing else is typed into the
  // new row, and it is not posted before the window closes.
  ASSERT_TRUE(lModel->setData(lModel->index(1, 3), QStringLiteral("7QX5 300-2BB00")));
  ASSERT_TRUE(lModel->setData(lModel->index(1, 10), QStringLiteral("12")));
  lEditor.Grid()->resizeColumnsToContents();
  lEditor.grab().save(testsupport::artefactDir() + QStringLiteral("/conditions-editor.png"));
  lEditor.DoMenuAction(QStringLiteral("MNUCOND_Close"));
  EXPECT_FALSE(lEditor.isVisible());
  // The typed row has scale number 1, quantity 1 and EUR although none of these was entered: they
  // were filled in before storing, the currency matching the BaseCurrency service. The hidden row
  // is unchanged.
  EXPECT_EQ(Stored(),
            QStringList({"7QX2 214-1KG40|1|1|EUR", "7QX2 214-1KG41|1|1|EUR", "7QX5 300-2BB00|1|1|EUR"}));
}

TEST_F(ConditionsEditor, DeleteAllAsksAndRemovesHiddenRowsToo) {
  Insert(QStringLiteral("7QX2 214-1KG40"), 0);
  Insert(QStringLiteral("7QX2 214-1KG41"), 1);
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  // The key in lower case must trigger the same action; that it did shows in the first event
  // checked below.
  lEditor.DoMenuAction(QStringLiteral("mnucond_clear"));
  EXPECT_EQ(Stored().size(), 2) << "No changes nothing";
  vAnswer = true;
  lEditor.DoMenuAction(QStringLiteral("MNUCOND_Clear"));
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_EQ(vEvents.first(),
            QStringLiteral("ask Möchten Sie wirklich alle Kundenkonditionen löschen? [Ja/Nein]"));
  // Only the empty row for new entries is left.
  EXPECT_EQ(lEditor.Model()->rowCount(), 1);
}

TEST_F(ConditionsEditor, PersonalisationNeedsTheInternet) {
  // Each pass builds a new editor after vOnline is set, so the menu state is worked out afresh.
  for (bool lOnline : {false, true}) {
    vOnline = lOnline;
    vEvents.clear();
    TFoLMRConditionsEditor lEditor(nullptr, Services());
    ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
    EXPECT_EQ(lEditor.MenuController()->GetMenueEnabled(QStringLiteral("MNUMAIN_Customer_Personalize")),
              lOnline);
    // The action is called directly, past the disabled menu entry, and still does nothing while
    // offline.
    lEditor.DoMenuAction(QStringLiteral("MNUMAIN_Customer_Personalize"));
    EXPECT_EQ(vEvents.contains(QStringLiteral("personalise")), lOnline);
  }
}

TEST_F(ConditionsEditor, UnrecognisedFileGetsOurMessageAndTheFolderIsKept) {
  vChosen = vRoot + QStringLiteral("import/notes.txt");
  // A text file with an allowed extension, but without the content of a conditions file, so the
  // refusal comes from reading it.
  ASSERT_TRUE(testsupport::writeFile(vChosen, "Einkaufsliste\r\nMilch;Brot\r\n"));
  vSettings["Conditions/Import/LastPath"] = QStringLiteral("/earlier");
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  lEditor.DoMenuAction(QStringLiteral("MNUCOND_Import"));
  // The choice starts in the folder stored earlier. The new folder is written even though the file
  // was refused, and it comes last, after the message.
  EXPECT_EQ(vEvents, QStringList({"choose in '/earlier' Text (*.txt *.csv);;Excel (*.xls *.xlsx)",
                                  "Die Datei \"notes.txt\" ist keine Konditionsdatei.",
                                  "all users Conditions/Import/LastPath"}));
  // Only the folder is kept, without the file name.
  EXPECT_EQ(vSettings["Conditions/Import/LastPath"], vRoot + QStringLiteral("import"));
  EXPECT_TRUE(Stored().isEmpty());

  vEvents.clear();
  // With no file chosen the only event is the choice itself.
  vChosen.clear();
  lEditor.DoMenuAction(QStringLiteral("MNUCOND_Import"));
  EXPECT_EQ(vEvents.size(), 1) << "cancelled: nothing imported, nothing stored";
}

TEST_F(ConditionsEditor, DemoFileIsOpenedOnlyWhenItIsADocumentOfTheDataFolder) {
  ASSERT_TRUE(
      testsupport::writeFile(vRoot + QStringLiteral("inst/TQ55/Data/Conditions_INT_Sample.csv"), "x"));
  // This file does exist, so it is turned down for its type and not because it is missing.
  ASSERT_TRUE(testsupport::writeFile(vRoot + QStringLiteral("inst/TQ55/Data/setup.exe"), "x"));
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  // Tries no name, a missing file, a path that climbs out of the data folder, a program and
  // finally an existing CSV file. Only the last may leave an event; the others pass without a
  // message.
  for (const char* lName :
       {"", "missing.csv", "../../../etc/passwd", "setup.exe", "Conditions_INT_Sample.csv"}) {
    vSettings["Conditions/Demofile1"] = QLatin1String(lName);
    lEditor.DoMenuAction(QStringLiteral("MNUCOND_Demofile"));
  }
  EXPECT_EQ(vEvents, QStringList({"open inst/TQ55/Data/Conditions_INT_Sample.csv"}));
}

TEST_F(ConditionsEditor, HundredThousandConditionsScrollToTheLastRow) {
  // A recursive query counts i from 1 to 100000 and derives the order number from it, padded to
  // six digits: i = 42 gives 7QX3 000042-0AA00. A single statement spares 100000 separate inserts.
  ASSERT_TRUE(vDB->SQLExecute(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO Conditions (PartNo, ScaleNo, ScaleQty, Netprice, CurrencyISO) "
                     "SELECT printf('7QX3 %06d-0AA00', i), 1, 1, i / 100.0, 'EUR' FROM n")));
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  ASSERT_TRUE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  lEditor.show();
  QTableView* lGrid = lEditor.Grid();
  // The view asks for the next page whenever it reaches the bottom.
  for (int lGuard = 0; lEditor.Model()->canFetchMore(QModelIndex()) && lGuard < 1000; ++lGuard) {
    lGrid->scrollToBottom();
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(lEditor.Model()->canFetchMore(QModelIndex()));
  // 100000 conditions plus the empty row for new entries.
  ASSERT_EQ(lEditor.Model()->rowCount(), 100001);
  // Rows count from 0, so index 99999 is the last stored condition, i = 100000.
  EXPECT_EQ(lEditor.Model()->index(99999, 3).data().toString(), QStringLiteral("7QX3 100000-0AA00"));
}

TEST_F(ConditionsEditor, MissingTableFailsInit) {
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("DROP TABLE Conditions")));
  // The capture starts before Init, so the message about the missing table is recorded.
  TLogCapture lLog;
  TFoLMRConditionsEditor lEditor(nullptr, Services());
  EXPECT_FALSE(lEditor.Init(vDB, QStringLiteral("Conditions")));
  EXPECT_TRUE(lLog.HasStart(QStringLiteral("Error Opening Table: ")))
      << lLog.Lines().join('\n').toStdString();
}

}  // namespace
