// The cart window's exports on a root over the demo's program folder, texts
// and export catalogues: the complete export of a small order into a
// database file, the custom export with the catalogue's texts in its field
// dialog into a CSV file, a cancelled file choice, and the refusals that log
// and open no dialog.
#include "exchange/ui/SCCartExportsUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ExportReaders.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "demo/DemoCartExport.h"
#include "demo/DemoSettings.h"
#include "demo/DemoTexts.h"
#include "exchange/ui/FoSCExportCustom.h"
#include "exchange/ui/FraExportFieldsTreeList.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/LangTextController.h"
#include "print/PrintTestSupport.h"

using namespace exportreaders;

namespace {

// Builds a program folder with settings, texts and export catalogues, then a root on top of it.
// The members are destroyed in reverse order, so the temporary folder outlives the context and the
// root that use it.
struct CartExportUiTest : ::testing::Test {
  QTemporaryDir Dir;
  std::unique_ptr<TDemoContext> Ctx;
  std::unique_ptr<TScratchBaseDataController> Root;
  // A new cart with two articles, each with quantity 2, which are the rows the exports have to
  // produce.
  std::unique_ptr<TSCOrder> Cart = printtest::SmallCart<TSCOrder>("Umbau", osNew, 2);

  void SetUp() override {
    Ctx = std::make_unique<TDemoContext>(Dir.filePath("demo"), TDemoOptions{});
    // The && stops at the first writer that fails, so the message shows that writer's error.
    ASSERT_TRUE(DemoWriteProgramSettings(*Ctx) && DemoWriteProgramTexts(*Ctx) &&
                DemoWriteCartExportCatalogues(*Ctx))
        << Ctx->error().toStdString();
    Root = TScratchBaseDataController::InFolder(Dir.path(), Ctx->layout.programDir,
                                                QString::fromLatin1(kDemoRelease));
    ASSERT_NE(Root, nullptr);
    // The program's texts in the interface language of the user's settings,
    // as the program's start sets them up.
    TLangStringController* lTexts = Root->LanguageController();
    ASSERT_TRUE(lTexts->AddLSDataPath(Ctx->layout.program("Common/Texts"), 2));
    // Asked for at each lookup rather than stored once, so the language follows the settings. The
    // plain pointer is enough because the controller comes from this same root.
    lTexts->SetOnGetCurrentLanguage([lRoot = Root.get()] { return lRoot->CurrentGUILanguage(); });
    const QString lUser = Dir.filePath("Userdata.ini");
    ASSERT_TRUE(testsupport::writeFile(lUser, "[Localization]\r\nGUILanguage=DE\r\n"));
    // Added after the language callback is installed; the callback reads the setting only when it
    // is called.
    ASSERT_TRUE(Root->SettingsController()->AddIniFile(lUser, shcUserdata, false));
    // Starts empty, so whatever Written() lists was produced by an export.
    ASSERT_TRUE(QDir().mkpath(OutFolder()));
  }

  QString OutFolder() const { return Dir.filePath("out"); }
  QStringList Written() const { return QDir(OutFolder()).entryList(QDir::Files); }

  // Saves as pName in the out folder, with the file type whose mask holds
  // pMask.
  static void SaveAs(QFileDialog* pDialog, const QString& pPath, const QString& pMask) {
    // The type is selected by its mask, not by its position or label, so reordered or translated
    // filters do not matter. If several filters hold the mask, the last one wins.
    for (const QString& lFilter : pDialog->nameFilters())
      if (lFilter.contains(pMask)) pDialog->selectNameFilter(lFilter);
    pDialog->selectFile(pPath);
    static_cast<QDialog*>(pDialog)->accept();  // QFileDialog::accept is protected
  }

  // pTarget goes in as a name and comes out in one of three ways: the full path after a written
  // export, empty after a cancelled choice, unchanged after a refusal. Cancelling still returns
  // true; only a refusal returns false.
  bool Go(TSCExportKind pKind, QString& pTarget) {
    return CreateSCCartExport(pKind, Root.get())->Go(nullptr, Cart.get(), QStringLiteral("DE"), pTarget);
  }
};

TEST_F(CartExportUiTest, TheCompleteExportWritesHeaderAndPositionsTables) {
  // The written .MDB is read back with the sqlite3 command line tool, so without it there is
  // nothing to check with.
  if (!HasTool("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  WhenModal<QFileDialog>(
      [&](QFileDialog* pDialog) { SaveAs(pDialog, OutFolder() + "/komplett", "[mM][dD][bB]"); });
  QString lTarget = QStringLiteral("Umbau");
  ASSERT_TRUE(Go(sekComplete, lTarget));
  // The path was chosen without an extension; ".MDB" comes from the selected file type.
  EXPECT_EQ(lTarget, OutFolder() + "/komplett.MDB");
  // Sorting by rowid lists the tables in the order of their creation, header before positions.
  EXPECT_EQ(Sqlite3(lTarget, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid").Output,
            "Kopf\nPositionen\n");
  EXPECT_EQ(Sqlite3(lTarget, "SELECT Warenkorb FROM Kopf").Output, "Umbau\n");
  EXPECT_EQ(Sqlite3(lTarget, "SELECT Bestellnummer, Menge FROM Positionen").Output,
            "7QX5 300-1000-0AA0|2\n7QX5 300-1001-0AA0|2\n");
}

TEST_F(CartExportUiTest, TheCustomExportShowsTheCataloguesTextsAndWritesTheChoice) {
  bool lShown = false;
  WhenModal<TFoSCExportCustom>([&](TFoSCExportCustom* pDialog) {
    // Recorded first, so the later check can tell a dialog that never opened from one whose
    // captions were wrong.
    lShown = true;
    // The captions come from the interface texts, groups included.
    auto* lFields = qobject_cast<TExportFieldsTreeModel*>(pDialog->FraExportFields->tlItems->model());
    ASSERT_NE(lFields, nullptr);
    // Finds the row by its internal field name and reads the caption beside it, so the check does
    // not depend on the order of the rows.
    const auto lCaption = [lFields](const char* pName) {
      return lFields->Cell(lFields->FindRow(pName, Qt::CaseSensitive), TExportFieldsTreeModel::colCaption)
          .data()
          .toString();
    };
    EXPECT_EQ(lCaption("article"), "Artikel");
    EXPECT_EQ(lCaption("partno"), "Bestellnummer");
    // Registered while the field dialog is still open, because the click on OK below opens the
    // file dialog from within it.
    WhenModal<QFileDialog>(
        [&](QFileDialog* pFiles) { SaveAs(pFiles, OutFolder() + "/auswahl", "[cC][sS][vV]"); });
    pDialog->btnOk->click();
  });
  QString lTarget = QStringLiteral("Umbau");
  ASSERT_TRUE(Go(sekCustom, lTarget));
  EXPECT_TRUE(lShown);
  EXPECT_EQ(lTarget, OutFolder() + "/auswahl.CSV");
  // Texts are quoted, numbers are not, and lines end in CR LF. The heading is "MLFB" although the
  // dialog shows the same field as "Bestellnummer", so captions and column headings are separate
  // texts.
  EXPECT_EQ(testsupport::readFile(lTarget),
            "\"MLFB\";\"Menge\"\r\n\"7QX5 300-1000-0AA0\";2\r\n\"7QX5 300-1001-0AA0\";2\r\n");
}

TEST_F(CartExportUiTest, ACancelledFileChoiceWritesNothing) {
  WhenModal<QFileDialog>([](QFileDialog* pDialog) { pDialog->reject(); });
  QString lTarget = QStringLiteral("Umbau");
  EXPECT_TRUE(Go(sekComplete, lTarget));
  EXPECT_TRUE(lTarget.isEmpty());
  EXPECT_EQ(Written(), QStringList());
}

TEST_F(CartExportUiTest, RefusalsLogAndOpenNoDialog) {
  // Removes the catalogues that SetUp wrote, which is what the first two cases are refused for;
  // the other two lack the cart or the root.
  ASSERT_TRUE(QDir(Ctx->layout.release("Settings/Export")).removeRecursively());
  const struct {
    TSCExportKind Kind;
    bool WithCart, WithRoot;
    const char* Log;  // none: no line expected
  } kCases[] = {
      {sekComplete, true, true, "carts: the complete export has no field catalogues"},
      {sekCustom, true, true, "carts: the custom export has no field catalogue"},
      {sekComplete, false, true, nullptr},
      {sekCustom, true, false, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << int(c.Kind) << " cart " << c.WithCart << " root " << c.WithRoot);
    // A fresh capture for each case, so a line logged by an earlier one cannot satisfy the check.
    TLogCapture lLog;
    bool lOpened = false;
    // Guards against a dialog that would otherwise block the test: it closes one that opens within
    // 300 ms and sets lOpened. The wait of 350 ms below outlasts it, so it cannot reach into the
    // next case.
    const auto lWatch = CloseIfModal(lOpened, 300);
    QString lTarget = QStringLiteral("Umbau");
    EXPECT_FALSE(CreateSCCartExport(c.Kind, c.WithRoot ? Root.get() : nullptr)
                     ->Go(nullptr, c.WithCart ? Cart.get() : nullptr, QStringLiteral("DE"), lTarget));
    // Let the guard run out before the next case.
    QTest::qWait(350);
    EXPECT_FALSE(lOpened);
    if (c.Log) {
      EXPECT_TRUE(lLog.Has(QString::fromLatin1(c.Log))) << lLog.Lines().join('\n').toStdString();
    }
    EXPECT_EQ(lTarget, "Umbau");
  }
  EXPECT_EQ(Written(), QStringList());
}

}  // namespace
