// The custom export's dialog over the demo release's catalogue: its texts,
// the field frame with the catalogue's defaults, the target name editor
// with its reset button, a refused name kept in the editor, a pending edit
// taken by OK, and Cancel. Screenshots of the dialog and of an editor.
#include "exchange/ui/FoSCExportCustom.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "../CommonExportFakes.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "demo/DemoCartExport.h"
#include "exchange/ui/FraExportFieldsTreeList.h"

using M = TExportFieldsTreeModel;

namespace {

// Runs the export over a real catalogue file, while the settings live in a map. GO() writes its
// choices into that map through the hook, so a test can read afterwards what would be remembered
// for the next run.
struct CustomExportDialog : ::testing::Test {
  QTemporaryDir Dir;
  TFakeExportUi Ui;
  QMap<QString, QString> Settings;
  TFoSCExportCustom* Dialog = nullptr;
  std::unique_ptr<TSCExportCustom> Export;

  void SetUp() override {
    ASSERT_TRUE(testsupport::writeFile(Dir.filePath("Export/Cart.xml"), DemoCartCustomCatalogue()));
    auto lDialog = std::make_unique<TFoSCExportCustom>();
    Dialog = lDialog.get();
    Export = std::make_unique<TSCExportCustom>(std::move(lDialog));
    // The captions of the catalogue's keys.
    Export->OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
      static const QMap<QString, QString> kTexts = {
          {"IDCARTEXP_GroupArticle", "Artikel"},   {"IDCARTEXP_GroupPrices", "Preise"},
          {"IDCARTEXP_PartNo", "Bestellnummer"},   {"IDCARTEXP_Qty", "Menge"},
          {"IDCARTEXP_FreeText", "Freitext"},      {"IDCARTEXP_ListPrice", "Listenpreis"},
          {"IDCARTEXP_PosPrice", "Positionspreis"}};
      // Keys outside the table fall back to the default passed in, which is how the dialog's own
      // German texts reach the checks.
      return kTexts.value(pKey, pDefault);
    };
    // A key not yet in the map answers with the default, so each test starts from the catalogue's
    // own selection and names.
    Export->OnGetSettings = [this](const QString& pKey, const QString& pDefault) {
      return Settings.value(pKey, pDefault);
    };
    Export->OnSetSettings = [this](const QString& pKey, const QString& pValue, TSettingsHookContent) {
      Settings[pKey] = pValue;
      return true;
    };
    ASSERT_TRUE(Export->Init(Dir.path()));
    // The file dialog of the export is cancelled: only the choice counts.
    Ui.CancelSave = true;
  }
  // Finds a field's cell in the export's own model. The tests pass this index straight to the
  // tree, which works only as long as the view shows that model without a proxy in between.
  QModelIndex Cell(const char* pName, int pColumn) {
    return Export->Fields().Cell(Export->Fields().FindRow(pName, Qt::CaseSensitive), pColumn);
  }
};

TEST_F(CustomExportDialog, ShowsTheCataloguesFieldsWithItsTexts) {
  bool lSeen = false;
  WhenModal<TFoSCExportCustom>([&](TFoSCExportCustom* d) {
    lSeen = true;
    EXPECT_EQ(d->windowTitle(), "Benutzerdefinierter Export");
    EXPECT_EQ(d->btnOk->text(), "Ok");
    EXPECT_EQ(d->btnCancel->text(), "Abbrechen");
    EXPECT_EQ(d->btnLoadSettings->toolTip(), "Einstellungen aus Datei laden...");
    EXPECT_EQ(d->btnSaveSettings->toolTip(), "Einstellungen in Datei speichern...");
    ASSERT_NE(d->FraExportFields, nullptr);
    EXPECT_TRUE(d->FraExportFields->lblDescrText->text().startsWith(
        "Bitte wählen Sie die zu exportierenden Datenfelder aus.\nSie können"));
    QTreeView* lTree = d->FraExportFields->tlItems;
    EXPECT_EQ(lTree->model()->headerData(M::colCaption, Qt::Horizontal).toString(), "Feld");
    EXPECT_EQ(lTree->model()->headerData(M::colFieldname, Qt::Horizontal).toString(), "Zielname");
    // Both directions are checked for each column: the caption and the target name must be shown
    // and the others must be hidden.
    for (int i = 0; i < M::kColumnCount; ++i)
      EXPECT_EQ(lTree->isColumnHidden(i), i != M::colCaption && i != M::colFieldname) << i;
    EXPECT_TRUE(lTree->isExpanded(Cell("article", 0)));
    EXPECT_FALSE(lTree->isExpanded(Cell("prices", 0)));
    EXPECT_EQ(d->FraExportFields->GetCheckedItems(), "partno|qty");
    // The field the user may not change is shown disabled.
    EXPECT_FALSE(Cell("partno", M::colCaption).flags() & Qt::ItemIsEnabled);
    lTree->expand(Cell("prices", 0));
    // Gives the view time to lay out the rows just expanded before the picture is taken.
    QTest::qWait(50);
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoSCExportCustom.png"));
    d->btnCancel->click();
  });
  EXPECT_TRUE(Export->GO(Ui));
  EXPECT_TRUE(lSeen);
  // An empty offered name shows that the save dialog was not reached after Cancel. The selection
  // is stored all the same, as the next line checks.
  EXPECT_TRUE(Ui.OfferedName.isEmpty());
  EXPECT_EQ(Settings[TSCExportCustom::kKeySelectedFields], "partno|qty");
}

TEST_F(CustomExportDialog, TheTargetNameEditorAndItsResetButton) {
  QStringList lMessages;
  WhenModal<TFoSCExportCustom>([&](TFoSCExportCustom* d) {
    TFraExportFieldsTreeList* lFrame = d->FraExportFields;
    // Collects the messages instead of showing them, so a refusal can be counted and read without
    // a further modal dialog.
    lFrame->OnShowMessage = [&](const QString& pMessage) { lMessages << pMessage; };
    QTreeView* lTree = lFrame->tlItems;
    const QModelIndex lQty = Cell("qty", M::colFieldname);
    // Groups and fields the user may not change have no editor.
    lTree->edit(Cell("article", M::colFieldname));
    lTree->edit(Cell("partno", M::colFieldname));
    EXPECT_EQ(lFrame->NameDelegate()->OpenEditor(), nullptr);

    lTree->setCurrentIndex(lQty);
    lTree->edit(lQty);
    TExportFieldNameEditor* lEditor = lFrame->NameDelegate()->OpenEditor();
    ASSERT_NE(lEditor, nullptr);
    EXPECT_EQ(lEditor->text(), "Menge");
    EXPECT_EQ(lEditor->maxLength(), 64);
    QAction* lReset = lEditor->ResetAction();
    EXPECT_EQ(lReset->toolTip(), "Auf Standardwert zurücksetzen");
    // Reset is enabled only while the text differs from the default: "Menge" is the default
    // itself, "Anzahl" enables it, and triggering it brings "Menge" back and disables it again.
    EXPECT_FALSE(lReset->isEnabled());
    lEditor->setText("Anzahl");
    EXPECT_TRUE(lReset->isEnabled());
    QTest::qWait(50);
    EXPECT_TRUE(lTree->grab().save(testsupport::artefactDir() + "/FraExportFieldsTreeList_editor.png"));
    lReset->trigger();
    EXPECT_EQ(lEditor->text(), "Menge");
    EXPECT_FALSE(lReset->isEnabled());

    // A refused name stays in the open editor.
    lEditor->setText("Preis.netto");
    QTest::keyClick(lEditor, Qt::Key_Return);
    // Lets pending events run, so that an editor about to be closed would be gone before the
    // checks below look for it.
    QTest::qWait(20);
    ASSERT_EQ(lMessages.size(), 1);
    EXPECT_EQ(lMessages[0],
              "Der Feldname darf keines der nachfolgenden Zeichen enthalten:\r\n[ ] . , \" + |");
    EXPECT_EQ(lFrame->NameDelegate()->OpenEditor(), lEditor);
    EXPECT_EQ(lEditor->text(), "Preis.netto");
    // The refused text lives in the editor alone; the model still holds the old name.
    EXPECT_EQ(Export->Fields().TargetName(lQty), "Menge");
    // A second Enter on the same text is checked and refused anew, so the count goes to two.
    QTest::keyClick(lEditor, Qt::Key_Return);
    EXPECT_EQ(lMessages.size(), 2);

    // OK takes the pending name.
    lEditor->setText("Preis netto");
    // click() from code does not move the focus out of the editor, so the name has to be fetched
    // by the OK handling itself. The blank is allowed where the dot was not.
    d->btnOk->click();
  });
  EXPECT_TRUE(Export->GO(Ui));
  EXPECT_EQ(Ui.OfferedName, ".CSV");  // the file dialog came after the choice
  // Names and values of renamed fields are stored under two keys, and only fields that differ from
  // their default appear: partno is exported but not listed here.
  EXPECT_EQ(Settings[TSCExportCustom::kKeyRenamedFieldNames], "qty");
  EXPECT_EQ(Settings[TSCExportCustom::kKeyRenamedFieldValues], "Preis netto");
  QStringList lCaptions;
  for (const TExportColumnDataShort* c : Export->ColumnListPositions()) lCaptions << c->FieldName;
  // The columns carry the target names, not the captions: partno is shown as "Bestellnummer" in
  // the dialog but exported as "MLFB".
  EXPECT_EQ(lCaptions, QStringList({"MLFB", "Preis netto"}));
}

TEST_F(CustomExportDialog, EnterTakesAValidName) {
  WhenModal<TFoSCExportCustom>([&](TFoSCExportCustom* d) {
    QTreeView* lTree = d->FraExportFields->tlItems;
    const QModelIndex lText = Cell("text", M::colFieldname);
    lTree->setCurrentIndex(lText);
    lTree->edit(lText);
    TExportFieldNameEditor* lEditor = d->FraExportFields->NameDelegate()->OpenEditor();
    ASSERT_NE(lEditor, nullptr);
    // The blanks around the name are expected to be trimmed before it reaches the model.
    lEditor->setText("  Beschreibung ");
    QTest::keyClick(lEditor, Qt::Key_Return);
    // The view takes the name on its next round of events.
    QTest::qWait(20);
    EXPECT_EQ(Export->Fields().TargetName(lText), "Beschreibung");
    d->btnCancel->click();
  });
  EXPECT_TRUE(Export->GO(Ui));
  // The new name is stored although the dialog was left with Cancel.
  EXPECT_EQ(Settings[TSCExportCustom::kKeyRenamedFieldNames], "text");
}

}  // namespace
