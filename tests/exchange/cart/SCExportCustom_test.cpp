// The custom cart export over the demo order and the demo release's
// catalogue "Export/Cart.xml": the dialog opened with the catalogue's
// defaults and the stored choice, the choice kept after OK and Cancel, the
// chosen columns under their target names in every file type as other
// programs read them, and the settings file of the user's own.
#include "exchange/cart/SCExportCustom.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include "../../carts/CartTestSupport.h"
#include "CommonExportFakes.h"
#include "CustomExportFakes.h"
#include "ExportReaders.h"
#include "TestSupport.h"
#include "carts/ShoppingCart.h"
#include "demo/DemoCartExport.h"
#include "demo/DemoCarts.h"

using namespace exportreaders;
using M = TExportFieldsTreeModel;

namespace {

// The stored choice is three texts with "|" between entries. The last two run in parallel:
// "qty|text" and "Anzahl|Beschreibung DE" rename qty to Anzahl and text to Beschreibung DE.
const QString kSelected = TSCExportCustom::kKeySelectedFields;
const QString kNames = TSCExportCustom::kKeyRenamedFieldNames;
const QString kValues = TSCExportCustom::kKeyRenamedFieldValues;

TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  lServices.CurrentCatID = [] { return QString::fromLatin1(kDemoRelease); };
  lServices.CurrentCatVersion = [] { return 1.0; };
  return lServices;
}

// Adds to the loaded demo order a map that plays the user's settings store. The map belongs to the
// test and not to an export, so what one export keeps is there when the next one opens. Levels
// records the level of each write in turn.
struct CustomExportTest : ::testing::Test {
  QTemporaryDir Dir;
  std::unique_ptr<TDemoContext> Ctx;
  std::unique_ptr<TShoppingCart> Cart;
  TFakeExportUi Ui;
  // The user settings.
  QMap<QString, QString> Settings;
  QList<TSettingsHookContent> Levels;

  // The German format settings give the CSV its ";" and the decimal comma, as in "1234,57".
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    Ctx = std::make_unique<TDemoContext>(Dir.filePath("demo"), TDemoOptions{});
    ASSERT_TRUE(DemoWriteCarts(*Ctx) && DemoWriteCartExportCatalogues(*Ctx)) << Ctx->error().toStdString();
    Cart = std::make_unique<TShoppingCart>(Services());
    ASSERT_TRUE(Cart->LoadCart(DemoCartsFolder(*Ctx, "Orders") + QStringLiteral("/Halle Süd.order")));
    Ui.Folder = Dir.path();
  }
  void TearDown() override {
    if (Cart) Cart->CloseCart();
  }
  QString SettingsFolder() const { return Ctx->layout.release(QStringLiteral("Settings")); }

  // An export over the demo order with a fake dialog (kept in pDialog).
  std::unique_ptr<TSCExportCustom> Make(TFakeCustomDialog*& pDialog, const QString& pSettings = {}) {
    auto lDialog = std::make_unique<TFakeCustomDialog>();
    // The export takes over the dialog, so this pointer is good only while the export lives. A
    // later Make with the same variable points it at the new export's dialog.
    pDialog = lDialog.get();
    auto lExport = std::make_unique<TSCExportCustom>(std::move(lDialog));
    lExport->SetDocument(Cart->SCData());
    lExport->OnParse = [](const QString& pText, TSWVarEncodeType) {
      QString lText = pText;
      return lText.replace(QStringLiteral("[*DATALANG*]"), QStringLiteral("DE"), Qt::CaseInsensitive);
    };
    // pDefault comes back only for a key that was never stored; an empty stored text counts as a
    // value.
    lExport->OnGetSettings = [this](const QString& pKey, const QString& pDefault) {
      return Settings.value(pKey, pDefault);
    };
    lExport->OnSetSettings = [this](const QString& pKey, const QString& pValue, TSettingsHookContent pLevel) {
      Settings[pKey] = pValue;
      Levels << pLevel;
      return true;
    };
    // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. The hooks are set before this call.
    EXPECT_TRUE(lExport->Init(pSettings.isEmpty() ? SettingsFolder() : pSettings));
    return lExport;
  }
  // pFilter is the index in the list of valid types: 0 CSV, 1 TXT, 2 XLSX, 3 MDB. GO also returns
  // true when the dialog is cancelled, so a true result alone does not mean that a file was
  // written.
  bool Run(TSCExportCustom& pExport, const QString& pName, int pFilter) {
    Ui.ChosenName = pName;
    Ui.ChosenFilter = pFilter;
    return pExport.GO(Ui);
  }
};

TEST_F(CustomExportTest, OpensWithTheDefaultsAndTheStoredChoiceAndKeepsItOnCancel) {
  // This is not the order of the tree, and partno is missing. The dialog still opens with
  // "partno|qty|text|listprice": the tree decides the order, and partno joins as a field selected
  // by default.
  Settings[kSelected] = "text|listprice|qty";
  Settings[kNames] = "text";
  Settings[kValues] = "Beschreibung";
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  EXPECT_EQ(lExport->GetValidFileTypes(),
            TCommonExportTargetFileTypes(
                {TCommonExportTargetFileType::etfCSV, TCommonExportTargetFileType::etfTXT,
                 TCommonExportTargetFileType::etfXLS, TCommonExportTargetFileType::etfMDB}));
  QString lShown;
  // User stands for the person at the dialog: it gets the model and returns true for OK or false
  // for Cancel. lShown is taken before the change and so holds the state at opening; unchecking
  // listprice afterwards shows that a cancelled choice is kept as well.
  lDialog->User = [&](M& pModel) {
    lShown =
        pModel.GetCheckedItems() + " / " + pModel.GetChangedItemNames() + "=" + pModel.GetChangedItemValues();
    pModel.SetChecked(pModel.FindRow("listprice", Qt::CaseSensitive), false);
    return false;
  };
  // Cancelled: no file dialog, no error.
  EXPECT_TRUE(Run(*lExport, "x", 0));
  EXPECT_EQ(lDialog->Shown, 1);
  EXPECT_EQ(lDialog->TextsSet, 1);
  EXPECT_EQ(lShown, "partno|qty|text|listprice / text=Beschreibung");
  // No name was offered, so the run ended before the file dialog, and no progress means that
  // nothing was written.
  EXPECT_TRUE(Ui.OfferedName.isEmpty());
  EXPECT_EQ(Ui.ProgressRuns, 0);
  EXPECT_TRUE(QDir(Dir.path()).entryList({"x.*"}).isEmpty());
  // The choice at Cancel is kept at the user data level.
  EXPECT_EQ(Settings[kSelected], "partno|qty|text");
  EXPECT_EQ(Settings[kNames], "text");
  EXPECT_EQ(Settings[kValues], "Beschreibung");
  EXPECT_EQ(Levels, QList<TSettingsHookContent>({shcUserdata, shcUserdata, shcUserdata}));

  // A field selected by default comes back although the stored choice
  // lacks it.
  Settings[kSelected] = "text";
  auto lAgain = Make(lDialog);
  lDialog->User = [&](M& pModel) {
    lShown = pModel.GetCheckedItems();
    return false;
  };
  EXPECT_TRUE(Run(*lAgain, "x", 0));
  EXPECT_EQ(lShown, "partno|qty|text");
}

TEST_F(CustomExportTest, NothingCheckedIsRefusedBeforeTheFileDialog) {
  // A catalogue that selects nothing by default.
  const QString lSettings = Dir.filePath("none");
  // With its marks for default selection the catalogue would open with fields such as partno and
  // qty checked, so they are taken out to reach an empty choice.
  QByteArray lCatalogue = DemoCartCustomCatalogue();
  lCatalogue.replace("<defaultSelected>Y</defaultSelected>", "");
  lCatalogue.replace("<editable>N</editable>", "");
  ASSERT_TRUE(testsupport::writeFile(lSettings + "/Export/CART.XML", lCatalogue));
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog, lSettings);
  // Presses OK only if nothing is checked. Otherwise this would be a Cancel, GO would return true
  // and the next check would fail, so the false result must come from the refused empty choice.
  lDialog->User = [](M& pModel) { return pModel.GetCheckedItemsCount() == 0; };
  EXPECT_FALSE(Run(*lExport, "leer", 0));
  EXPECT_EQ(lDialog->Shown, 1);
  EXPECT_TRUE(Ui.OfferedName.isEmpty());
  EXPECT_TRUE(QDir(Dir.path()).entryList({"leer.*"}).isEmpty());
  EXPECT_EQ(Settings[kSelected], "");
}

TEST_F(CustomExportTest, WithoutItsCatalogueInitFails) {
  TSCExportCustom lExport(std::make_unique<TFakeCustomDialog>());
  EXPECT_FALSE(lExport.Init(Dir.filePath("nowhere")));
  EXPECT_EQ(lExport.Fields().rowCount(), 0);
  // Without a dialog there is no choice to make.
  TSCExportCustom lBare(nullptr);
  ASSERT_TRUE(lBare.Init(SettingsFolder()));
  EXPECT_FALSE(lBare.GO(Ui));
}

// The user checks the positions' price before the text and renames two
// columns; the columns come in tree order under their target names.
bool ChooseColumns(M& pModel) {
  pModel.SetChecked(pModel.FindRow("posprice", Qt::CaseSensitive), true);
  pModel.SetChecked(pModel.FindRow("text", Qt::CaseSensitive), true);
  // qty is checked by default and needs only its new name, which goes into the colFieldname cell
  // of its row.
  const QModelIndex lQty = pModel.FindRow("qty", Qt::CaseSensitive);
  const QModelIndex lText = pModel.FindRow("text", Qt::CaseSensitive);
  // True only if the model takes both names, and the tests hand this result on as the dialog's OK.
  // A refused name would become a Cancel, and the tests that read a file would find none.
  return pModel.setData(pModel.Cell(lQty, M::colFieldname), "Anzahl") &&
         pModel.setData(pModel.Cell(lText, M::colFieldname), "Beschreibung DE");
}

TEST_F(CustomExportTest, CsvHasTheChosenColumnsUnderTheirTargetNames) {
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  lDialog->User = ChooseColumns;
  ASSERT_TRUE(Run(*lExport, "eigen", 0));
  QStringList lCaptions;
  // FieldName is the target name after renaming, while the field itself keeps its key, such as
  // qty. The list holds the chosen columns once GO has run.
  for (const TExportColumnDataShort* c : lExport->ColumnListPositions()) lCaptions << c->FieldName;
  EXPECT_EQ(lCaptions, QStringList({"MLFB", "Anzahl", "Beschreibung DE", "Positionspreis"}));
  // Only renamed fields are stored. MLFB and Positionspreis are the catalogue's own target names,
  // so partno and posprice are not listed.
  EXPECT_EQ(Settings[kNames], "qty|text");
  EXPECT_EQ(Settings[kValues], "Anzahl|Beschreibung DE");
  const ToolResult lRead = ReadCsv(Dir.filePath("eigen.CSV"), ";", "\"");
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonArray lRows = Json(lRead).array();
  ASSERT_EQ(lRows.size(), 6);  // captions and five article positions
  EXPECT_EQ(lRows[0].toArray().toVariantList(),
            QVariantList({"MLFB", "Anzahl", "Beschreibung DE", "Positionspreis"}));
  const QVariantList lFirst = lRows[1].toArray().toVariantList();
  ASSERT_EQ(lFirst.size(), 4);
  EXPECT_EQ(lFirst[0], "7QX2 214-1KG40-0XB0");
  EXPECT_EQ(lFirst[1], "4");
  EXPECT_EQ(lFirst[2], "Schütz 3-polig");
}

TEST_F(CustomExportTest, CsvKeepsAmountsOfAThousandAndMore) {
  // Changes the loaded order itself, which SetUp loads anew for each test. The position gets its
  // number before the move, because lPosition is empty afterwards.
  TSCPositionGroup* lRoot = Cart->SCData()->Positions();
  auto lPosition = carttest::PricedArticle("7QX9 901-5MM00-1AA0", 2, "1234.57", "1100.00");
  lPosition->SetPosNumber(lRoot->GetNewValidPosNum());
  lRoot->Append(std::move(lPosition));
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  lDialog->User = [](M& pModel) {
    pModel.SetChecked(pModel.FindRow("listprice", Qt::CaseSensitive), true);
    pModel.SetChecked(pModel.FindRow("posprice", Qt::CaseSensitive), true);
    return true;
  };
  ASSERT_TRUE(Run(*lExport, "preise", 0));
  const ToolResult lRead = ReadCsv(Dir.filePath("preise.CSV"), ";", "\"");
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonArray lRows = Json(lRead).array();
  ASSERT_EQ(lRows.size(), 7);  // captions, the five demo positions and the added one
  const QStringList lCaptions = QVariant(lRows[0].toArray().toVariantList()).toStringList();
  QStringList lAdded;
  // The row is found by its part number, so it does not matter where the export puts the added
  // position. value() gives an empty text for a missing column instead of reading outside the
  // list.
  for (const QJsonValue& lRow : lRows) {
    const QStringList lCells = QVariant(lRow.toArray().toVariantList()).toStringList();
    if (lCells.value(lCaptions.indexOf("MLFB")) == "7QX9 901-5MM00-1AA0") lAdded = lCells;
  }
  // Stops the test if the row was not found, since lAdded would be empty and the indexing below
  // out of range.
  ASSERT_EQ(lAdded.size(), lCaptions.size());
  // The list price keeps its decimals and has no thousands separator. The position price is 2 ×
  // 1100.00 = 2200, written without decimals.
  EXPECT_EQ(lAdded[lCaptions.indexOf("Listenpreis")], "1234,57");
  EXPECT_EQ(lAdded[lCaptions.indexOf("Positionspreis")], "2200");
}

TEST_F(CustomExportTest, WorkbookAndDatabaseHoldOnePositionsTable) {
  if (!HasOpenpyxl() || !HasTool("sqlite3")) GTEST_SKIP() << "python3-openpyxl or sqlite3 is not installed";
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  lDialog->User = ChooseColumns;
  ASSERT_TRUE(Run(*lExport, "eigen", 2));
  const ToolResult lRead = ReadXlsx(Dir.filePath("eigen.XLSX"), 3);
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonObject lBook = Json(lRead).object();
  EXPECT_EQ(lBook["sheets"].toArray().toVariantList(), QVariantList({"Warenkorb"}));
  const QJsonObject lSheet = lBook["Warenkorb"].toObject();
  EXPECT_EQ(lSheet["rows"].toInt(), 6);
  const QJsonArray lHead = lSheet["first"].toArray()[0].toArray();
  QStringList lCaptions;
  for (const QJsonValue& c : lHead) lCaptions << c.toArray()[0].toString();
  EXPECT_EQ(lCaptions, QStringList({"MLFB", "Anzahl", "Beschreibung DE", "Positionspreis"}));
  EXPECT_EQ(lSheet["first"].toArray()[1].toArray()[1].toArray()[0].toDouble(), 4.0);

  // The first export has stored its choice, so this dialog opens with the columns already renamed.
  // The model must accept the same names once more, or ChooseColumns would answer with a Cancel.
  auto lDatabase = Make(lDialog);
  lDialog->User = ChooseColumns;
  ASSERT_TRUE(Run(*lDatabase, "eigen", 3));
  EXPECT_EQ(Sqlite3(Dir.filePath("eigen.MDB"), "SELECT name FROM sqlite_master WHERE type='table'").Output,
            "Warenkorb\n");
  EXPECT_EQ(Sqlite3(Dir.filePath("eigen.MDB"), "SELECT MLFB, Anzahl FROM Warenkorb LIMIT 1").Output,
            "7QX2 214-1KG40-0XB0|4\n");
}

TEST_F(CustomExportTest, SettingsFileSavedAndLoadedThroughTheDialog) {
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  // Given without extension; the file checked below is mine.XML.
  lDialog->SavePath = Dir.filePath("mine");
  bool lSaved = false;
  lDialog->User = [&](M& pModel) {
    ChooseColumns(pModel);
    // Calls the hook that the export sets on the dialog, as a save command in it would. The dialog
    // is then cancelled, so saving the file does not depend on OK.
    lSaved = lDialog->OnSaveCustomSettings(QString());
    return false;
  };
  EXPECT_TRUE(Run(*lExport, "x", 0));
  EXPECT_TRUE(lSaved);
  EXPECT_EQ(lDialog->OfferedName, "CustomSettings.xml");
  EXPECT_EQ(lDialog->OfferedFilter, "XML (*.XML)|*.XML|");
  const QString lFile = Dir.filePath("mine.XML");
  ASSERT_TRUE(QFileInfo::exists(lFile));
  // Written at once, before the export ends.
  lExport->CustomSettings().SetFileName(QString());
  if (HasTool("xmllint")) {
    const ToolResult lLint = RunTool("xmllint", {"--noout", lFile});
    EXPECT_EQ(lLint.ExitCode, 0) << lLint.Errors.toStdString();
    const ToolResult lPath =
        RunTool("xmllint", {"--xpath", "string(/User/SCExport/Custom/SelectedFields)", lFile});
    // posprice was checked before text, but the file lists the fields in tree order. xmllint ends
    // its output with a line break, hence trimmed().
    EXPECT_EQ(lPath.Output.trimmed(), "partno|qty|text|posprice");
    const ToolResult lNames =
        RunTool("xmllint", {"--xpath", "string(/User/SCExport/Custom/RenamedFieldValues)", lFile});
    EXPECT_EQ(lNames.Output.trimmed(), "Anzahl|Beschreibung DE");
  }

  // Loaded into a fresh dialog: the file's choice over the defaults.
  auto lOther = Make(lDialog);
  lDialog->OpenPath = lFile;
  QString lLoaded;
  // Loading works on the open model, so its effect can be read as soon as the hook returns, before
  // the dialog closes.
  lDialog->User = [&](M& pModel) {
    EXPECT_TRUE(lDialog->OnLoadCustomSettings(QString()));
    lLoaded = pModel.GetCheckedItems() + " / " + pModel.GetChangedItemValues();
    return false;
  };
  EXPECT_TRUE(Run(*lOther, "x", 0));
  EXPECT_EQ(lLoaded, "partno|qty|text|posprice / Anzahl|Beschreibung DE");
  // lDialog is the second export's dialog by now, so this covers the loading.
  EXPECT_TRUE(lDialog->Errors.isEmpty());
}

TEST_F(CustomExportTest, AFileForAnotherCatalogueRestoresTheRest) {
  const QString lFile = Dir.filePath("old.xml");
  ASSERT_TRUE(testsupport::writeFile(
      lFile,
      "<?xml version=\"1.0\"?>\n<User><SCExport><Custom><SelectedFields>text|weight|freetext</SelectedFields>"
      "<RenamedFieldNames>weight|freetext</RenamedFieldNames><RenamedFieldValues>Gewicht|Notiz"
      "</RenamedFieldValues></Custom></SCExport></User>\n"));
  TFakeCustomDialog* lDialog = nullptr;
  auto lExport = Make(lDialog);
  lDialog->OpenPath = lFile;
  QString lLoaded;
  lDialog->User = [&](M& pModel) {
    // A field the tree does not have is no error: loading still answers true.
    EXPECT_TRUE(lDialog->OnLoadCustomSettings(QString()));
    lLoaded =
        pModel.GetCheckedItems() + " / " + pModel.GetChangedItemNames() + "=" + pModel.GetChangedItemValues();
    return false;
  };
  EXPECT_TRUE(Run(*lExport, "x", 0));
  // weight is dropped together with its new name Gewicht, so the pairs do not shift and Notiz
  // still lands on freetext. partno and qty come in by default.
  EXPECT_EQ(lLoaded, "partno|qty|text|freetext / freetext=Notiz");
}

}  // namespace
