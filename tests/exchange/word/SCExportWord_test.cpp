// The cart's Word export on the demo order: the template dialog's
// preselection, cancel, and a filled document that other programs read.
#include "exchange/word/SCExportWord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "../CommonExportFakes.h"
#include "../ExportReaders.h"
#include "DocxFixture.h"
#include "TestSupport.h"
#include "carts/ShoppingCart.h"
#include "demo/DemoCarts.h"
#include "demo/DemoWordTemplates.h"

using namespace docxtest;
using namespace exportreaders;

namespace {

// Stands in for the template dialog. It records what it was offered before it decides anything, so
// the tests can check the preselection even when the dialog is cancelled.
struct TFakeTemplateUi : TSCExportWordUi {
  bool Cancel = false;
  QString Chosen;  // the file the user picks
  bool InitResult = true;
  // What was asked.
  QString Caption, Folder, FileName;
  // Starts at -2 because the cases expect 0 or -1. A dialog that was never asked therefore cannot
  // pass for one opened without a preselection.
  int FilterIndex = -2;
  int Initialisations = 0;

  bool AskTemplateFile(const QString& pCaption, const std::vector<TCommonExportFileFilter>&,
                       const QString& pFolder, const QString& pFileName, int& pFilterIndex,
                       QString& pPath) override {
    Caption = pCaption;
    Folder = pFolder;
    FileName = pFileName;
    FilterIndex = pFilterIndex;
    // Cancelling leaves pPath and pFilterIndex as the caller passed them; only the return value
    // tells the export.
    if (Cancel) return false;
    pPath = Chosen;
    pFilterIndex = 0;
    return true;
  }
  bool RunInitialisation(const QString&, const QString&, const std::function<bool()>& pWork) override {
    ++Initialisations;
    // The work is called first, so it runs even when InitResult is false. If the work itself
    // fails, the result is false whatever InitResult says.
    return pWork() && InitResult;
  }
};

TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  return lServices;
}

// Each test gets its own temporary folder, demo data, cart and template. Members are destroyed in
// reverse order, so Dir comes first to outlive the cart and the context, whose files lie in it.
struct WordExportTest : ::testing::Test {
  QTemporaryDir Dir;
  std::unique_ptr<TDemoContext> Ctx;
  std::unique_ptr<TShoppingCart> Cart;
  TFakeExportUi Ui;
  TFakeTemplateUi TemplateUi;
  QHash<QString, QString> Settings;
  QString Templates;

  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    Ctx = std::make_unique<TDemoContext>(Dir.filePath("demo"), TDemoOptions{});
    // The demo carts have to be on disk before LoadCart below can read one. A failed ASSERT here
    // leaves SetUp early, and the test body is then not run.
    ASSERT_TRUE(DemoWriteCarts(*Ctx)) << Ctx->error().toStdString();
    Cart = std::make_unique<TShoppingCart>(Services());
    ASSERT_TRUE(Cart->LoadCart(DemoCartsFolder(*Ctx, "Orders") + QStringLiteral("/Halle Süd.order")));
    Ui.Folder = Dir.path();
    Templates = Dir.filePath("Vorlagen");
    // The BOM bookmark opens in the first cell and closes in the last cell of the second row, so
    // that row is the repeated block and the heading row stays single. TechData wraps one
    // paragraph. With five positions this gives 1 + 5 = 6 rows and 1 + 5 + 1 = 7 paragraphs
    // outside the table.
    const QString lBody =
        P(R("Angebot für ") + Simple("MERGEFIELD HEADER.COMPANYADDRESS.COMPANY1")) + "<w:tbl>" + Grid() +
        Row(Cell(R("Nr")) + Cell(R("Bestellnummer")) + Cell(R("Menge"))) +
        Row(Cell(BookmarkStart("BOM", 1) + Field("MERGESEQ")) + Cell(Field("MERGEFIELD PARTNO")) +
            Cell(Field("MERGEFIELD ORDERQTY") + BookmarkEnd(1))) +
        "</w:tbl>" +
        P(BookmarkStart("TechData", 2) + Field("MERGEFIELD TECHNICAL_SPECS_AVAIL") + BookmarkEnd(2)) +
        P(R("Summe ") + Field("MERGEFIELD COMPLETEPRICE"));
    ASSERT_TRUE(testsupport::writeFile(Templates + "/Stueckliste.docx", Docx(lBody)));
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when Cart may still be null.
    if (Cart) Cart->CloseCart();
  }

  // Connects an export to the fixture. The hooks capture this and the export gets a plain pointer
  // to TemplateUi, so the export must not outlive the fixture; the tests keep it as a local
  // variable.
  void Prepare(TSCExportWord& pExport) {
    pExport.SetDocument(Cart->SCData());
    pExport.SetUi(&TemplateUi);
    pExport.SetTemplateFolder(Templates);
    // An empty answer means that a position has no page. The hook must still be set, since an
    // export with neither a root nor this hook refuses to start.
    pExport.OnGetProductPage = [](const QString&) { return QString(); };
    pExport.OnGetSettings = [this](const QString& pKey, const QString& pDefault) {
      // A key that was never stored yields the default the export passes in.
      return Settings.value(pKey, pDefault);
    };
    pExport.OnSetSettings = [this](const QString& pKey, const QString& pValue, TSettingsHookContent) {
      Settings.insert(pKey, pValue);
      return true;
    };
  }
};

}  // namespace

// A stored name that differs only in case is offered in the spelling found on disk. A deleted file
// gives no preselection, and neither does a name with a path: "../Stueckliste.docx" is not cut
// down to its file name, which would have matched.
TEST_F(WordExportTest, StoredTemplatePreselectedOnlyWhenItExists) {
  const struct {
    const char* Stored;
    const char* Offered;
    int Filter;
  } kCases[] = {
      {"Stueckliste.docx", "Stueckliste.docx", 0},
      {"STUECKLISTE.DOCX", "Stueckliste.docx", 0},
      {"Geloescht.docx", "", -1},
      {"../Stueckliste.docx", "", -1},
      {"", "", -1},
  };
  for (const auto& c : kCases) {
    TSCExportWord lExport;
    Prepare(lExport);
    // insert replaces the previous value, so each case sees only its own stored name although
    // Settings is shared by the loop.
    Settings.insert(TSCExportWord::kTemplateSetting, c.Stored);
    TemplateUi.Cancel = true;
    EXPECT_TRUE(lExport.GO(Ui)) << c.Stored;  // cancel is no error
    EXPECT_EQ(TemplateUi.FileName, c.Offered) << c.Stored;
    EXPECT_EQ(TemplateUi.FilterIndex, c.Filter) << c.Stored;
    EXPECT_EQ(TemplateUi.Folder, Templates);
    EXPECT_EQ(TemplateUi.Caption, "Vorlage öffnen");
  }
  EXPECT_EQ(Ui.Filters.size(), 0u);  // no target was asked
  // The demo data and the templates lie in subfolders, which QDir::Files leaves out. A document
  // written to Ui.Folder would show up here.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(WordExportTest, RefusedWhenThePagesCannotStart) {
  TSCExportWord lExport;
  Prepare(lExport);
  // Neither a root nor a page source.
  lExport.OnGetProductPage = nullptr;
  EXPECT_FALSE(lExport.Init(nullptr));
  EXPECT_FALSE(lExport.GO(Ui));
  EXPECT_TRUE(TemplateUi.FileName.isEmpty());
}

TEST_F(WordExportTest, DemoOrderIntoTheTemplate) {
  TSCExportWord lExport;
  Prepare(lExport);
  TemplateUi.Chosen = Templates + "/Stueckliste";  // the extension is added
  Ui.ChosenName = "Auftrag";
  // Read before the run, to prove afterwards that filling leaves the template file unchanged byte
  // for byte.
  const QByteArray lTemplate = testsupport::readFile(Templates + "/Stueckliste.docx");
  ASSERT_TRUE(lExport.GO(Ui));
  // The bare file name is stored, without the folder, which is the form the preselection test
  // above reads back.
  EXPECT_EQ(Settings.value(TSCExportWord::kTemplateSetting), "Stueckliste.docx");
  EXPECT_EQ(lExport.TemplateFileName(), Templates + "/Stueckliste.docx");
  ASSERT_EQ(Ui.Filters.size(), 1u);
  EXPECT_EQ(Ui.Filters[0].Extension, ".DOCX");
  // The order has five positions, so the expected maximum is 2 * 5 + 1 = 11.
  EXPECT_EQ(Ui.ProgressMax, 2 * 5 + 1);
  EXPECT_EQ(testsupport::readFile(Templates + "/Stueckliste.docx"), lTemplate);

  // The extension is appended in the filter's own spelling, ".DOCX". Upper case matters on file
  // systems that tell case apart.
  const QString lFile = Dir.filePath("Auftrag.DOCX");
  if (HasTool("unzip")) {
    const ToolResult lTest = RunTool("unzip", {"-t", lFile});
    EXPECT_EQ(lTest.ExitCode, 0) << lTest.Output.toStdString();
  }
  if (HasTool("xmllint")) {
    for (const char* lPart : {"word/document.xml", "[Content_Types].xml", "_rels/.rels"}) {
      // Keeps the part's last path segment, so "word/document.xml" becomes "document.xml" and all
      // three parts land directly in Dir.
      const QString lPath = Dir.filePath(QString::fromLatin1(lPart).section('/', -1));
      ASSERT_TRUE(testsupport::writeFile(lPath, ReadPart(testsupport::readFile(lFile), lPart)));
      EXPECT_EQ(RunTool("xmllint", {"--noout", lPath}).ExitCode, 0) << lPart;
    }
  }
  // Where an office suite is installed, it opens the document too.
  for (const char* lOffice : {"soffice", "libreoffice"}) {
    // Both names may exist for one installation, so the loop ends after the first one found and
    // converts once.
    if (!HasTool(lOffice)) continue;
    const QString lOut = Dir.filePath("office");
    const ToolResult lConvert =
        RunTool(lOffice, {"--headless", "--convert-to", "txt", "--outdir", lOut, lFile});
    EXPECT_EQ(lConvert.ExitCode, 0) << lConvert.Errors.toStdString();
    EXPECT_TRUE(testsupport::readFile(lOut + "/Auftrag.txt").contains("Muster Anlagenbau GmbH"));
    break;
  }
  const QString lPython = PythonWith(QStringLiteral("docx"));
  // GTEST_SKIP leaves the test at once. It stands after the other checks so that they still run on
  // machines without the module.
  if (lPython.isEmpty()) GTEST_SKIP() << "python3-docx is not installed";
  // python-docx lists only paragraphs directly in the body under d.paragraphs, so the cell texts
  // are collected separately, as one flat list of rows over all tables.
  const ToolResult lRead = RunTool(lPython, {"-c", R"(
import json, sys, docx
d = docx.Document(sys.argv[1])
print(json.dumps({'paragraphs': [p.text for p in d.paragraphs],
                  'rows': [[c.text for c in r.cells] for t in d.tables for r in t.rows]}))
)",
                                             lFile});
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonObject lDoc = Json(lRead).object();
  const QVariantList lParagraphs = lDoc["paragraphs"].toArray().toVariantList();
  ASSERT_EQ(lParagraphs.size(), 7);
  EXPECT_EQ(lParagraphs[0], "Angebot für Muster Anlagenbau GmbH");
  EXPECT_EQ(lParagraphs[1], "false");  // no page source: no product pages
  EXPECT_TRUE(lParagraphs[6].toString().startsWith("Summe "));
  const QJsonArray lRows = lDoc["rows"].toArray();
  ASSERT_EQ(lRows.size(), 6);
  // Row 0 is the heading, so row 1 is the first position and row 5 the last.
  EXPECT_EQ(lRows[1].toArray().toVariantList(), QVariantList({"1", "7QX2 214-1KG40-0XB0", "4"}));
  EXPECT_EQ(lRows[5].toArray()[0].toString(), "5");
}

// Runs the shipped demo templates through the whole export. The two parts lists contain both
// blocks, the two letters neither. The first position stands in row 2, so the tables have 2 + 5 =
// 7 rows.
TEST_F(WordExportTest, DemoTemplatesForTheDemoOrder) {
  ASSERT_TRUE(DemoWriteCartExportTemplates(*Ctx)) << Ctx->error().toStdString();
  const QString lPython = PythonWith(QStringLiteral("docx"));
  const struct {
    const char* Template;
    bool Blocks;
    int Rows;
    const char* First;
  } kCases[] = {
      {"Stueckliste.docx", true, 7, "Stückliste"},
      {"Parts list.docx", true, 7, "Parts list"},
      {"Anschreiben.docx", false, 0, "Muster Anlagenbau GmbH"},
      {"Cover letter.docx", false, 0, "Muster Anlagenbau GmbH"},
  };
  for (const auto& c : kCases) {
    // A separate merger looks at the raw template, so the block flags are checked independently of
    // the export.
    TWordMailMerger lProbe;
    ASSERT_TRUE(lProbe.OpenTemplateDoc(DemoCartExportTemplatesFolder(*Ctx) + "/" + c.Template)) << c.Template;
    EXPECT_EQ(lProbe.TemplateContainsBOM(), c.Blocks) << c.Template;
    EXPECT_EQ(lProbe.TemplateContainsTechData(), c.Blocks) << c.Template;
    TSCExportWord lExport;
    Prepare(lExport);
    // Must follow Prepare, which sets the fixture's own template folder.
    lExport.SetTemplateFolder(DemoCartExportTemplatesFolder(*Ctx));
    TemplateUi.Chosen = DemoCartExportTemplatesFolder(*Ctx) + "/" + c.Template;
    // "Parts list.docx" gives "Parts list Auftrag", so each template writes its own file and none
    // overwrites another.
    Ui.ChosenName = QString::fromUtf8(c.Template).section('.', 0, 0) + " Auftrag";
    ASSERT_TRUE(lExport.GO(Ui)) << c.Template;
    const QString lFile = Dir.filePath(Ui.ChosenName + ".DOCX");
    if (HasTool("unzip")) EXPECT_EQ(RunTool("unzip", {"-t", lFile}).ExitCode, 0) << c.Template;
    // Goes on instead of skipping, so the remaining templates are still exported when the Python
    // module is missing.
    if (lPython.isEmpty()) continue;
    const ToolResult lRead = RunTool(lPython, {"-c", R"(
import json, sys, docx
d = docx.Document(sys.argv[1])
print(json.dumps({'paragraphs': [p.text for p in d.paragraphs],
                  'rows': [[c.text for c in r.cells] for t in d.tables for r in t.rows]}))
)",
                                               lFile});
    ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
    const QJsonObject lDoc = Json(lRead).object();
    const QJsonArray lRows = lDoc["rows"].toArray();
    EXPECT_EQ(lRows.size(), c.Rows) << c.Template;
    EXPECT_TRUE(lDoc["paragraphs"].toArray()[0].toString().startsWith(QString::fromUtf8(c.First)))
        << c.Template;
    if (c.Rows > 0) {
      EXPECT_EQ(lRows[2].toArray()[0].toString(), "1");
      EXPECT_EQ(lRows[2].toArray()[2].toString(), "Schütz 3-polig");
      EXPECT_TRUE(lRows[3].toArray()[3].toString().startsWith("10 (")) << c.Template;
    }
  }
}
