// The complete cart export over the demo order and the demo catalogues:
// two sheets or tables in one file named by the catalogues, typed cells,
// the cart's own XML, and the results of empty carts and missing
// catalogues; every file read back by other programs.
#include "exchange/cart/SCExportComplete.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../../carts/CartTestSupport.h"
#include "CommonExportFakes.h"
#include "ExportReaders.h"
#include "TestSupport.h"
#include "carts/ShoppingCart.h"
#include "demo/DemoCartExport.h"
#include "demo/DemoCarts.h"

using namespace exportreaders;
using DT = TExportDataType;

namespace {

// Answers the cart's questions about its surroundings with constants, so results do not depend on
// the machine. The language agrees with the DE that Prepare puts into the texts.
TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  lServices.CurrentCatID = [] { return QString::fromLatin1(kDemoRelease); };
  lServices.CurrentCatVersion = [] { return 1.0; };
  return lServices;
}

// Each test gets a fresh folder, demo release and loaded order. Dir is declared first because
// members are destroyed in reverse order: the cart and the context go before the folder that holds
// their files.
struct CompleteExportTest : ::testing::Test {
  QTemporaryDir Dir;
  std::unique_ptr<TDemoContext> Ctx;
  std::unique_ptr<TShoppingCart> Cart;
  TFakeExportUi Ui;

  // The locale comes first, since texts such as "1.234,57" and "10.03.2025" are read by these
  // format settings. A failed ASSERT here keeps the test body from running without a cart.
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    Ctx = std::make_unique<TDemoContext>(Dir.filePath("demo"), TDemoOptions{});
    ASSERT_TRUE(DemoWriteCarts(*Ctx) && DemoWriteCartExportCatalogues(*Ctx)) << Ctx->error().toStdString();
    Cart = std::make_unique<TShoppingCart>(Services());
    ASSERT_TRUE(Cart->LoadCart(OrderFile()));
    Ui.Folder = Dir.path();
  }
  // GoogleTest calls this even when SetUp failed, so Cart may still be null.
  void TearDown() override {
    if (Cart) Cart->CloseCart();
  }

  QString OrderFile() const { return DemoCartsFolder(*Ctx, "Orders") + QStringLiteral("/Halle Süd.order"); }
  QString SettingsFolder() const { return Ctx->layout.release(QStringLiteral("Settings")); }

  // Binds the export to the loaded cart, which keeps the document and so must outlive the run. The
  // hook works on a copy because replace changes its string in place; "Text_[*datalang*]" would
  // become "Text_DE".
  void Prepare(TSCExportComplete& pExport) {
    pExport.SetDocument(Cart->SCData());
    pExport.OnParse = [](const QString& pText, TSWVarEncodeType) {
      QString lText = pText;
      return lText.replace(QStringLiteral("[*DATALANG*]"), QStringLiteral("DE"), Qt::CaseInsensitive);
    };
  }
  // Plays the user's answer in the file dialog. pFilter is the index in the list of offered types:
  // 0 is XML, 1 XLSX, 2 MDB. The export adds the extension, so "komplett" with 1 gives
  // komplett.XLSX.
  bool Run(TSCExportComplete& pExport, const QString& pName, int pFilter) {
    Prepare(pExport);
    Ui.ChosenName = pName;
    Ui.ChosenFilter = pFilter;
    return pExport.GO(Ui);
  }
  // Lists the tables of a written database, which sqlite3 can open although its name ends in .MDB.
  // Sorting by rowid gives the order of creation, so comparing with this list checks that order
  // too.
  QStringList Tables(const QString& pFile) {
    return QString::fromUtf8(Sqlite3(Dir.filePath(pFile),
                                     "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid")
                                 .Output)
        .split('\n', Qt::SkipEmptyParts);
  }
};

}  // namespace

TEST_F(CompleteExportTest, TypesOfferedInTheirOrderAndCatalogueColumns) {
  TSCExportComplete lExport;
  EXPECT_TRUE(lExport.Init(SettingsFolder()));
  EXPECT_EQ(lExport.TableNameHeader(), "Kopf");
  EXPECT_EQ(lExport.TableNamePositions(), "Positionen");
  // Groups are skipped; the fields keep their catalogue order.
  QStringList lNames;
  for (const TExportColumnDataShort* c : lExport.ColumnListPositions()) lNames << c->Name;
  EXPECT_EQ(lNames,
            QStringList({"posno", "partno", "qty", "text", "freetext", "listprice", "netprice", "posprice"}));
  EXPECT_EQ(lExport.ColumnListHeader().size(), 7u);
  EXPECT_TRUE(Run(lExport, "t", 0));
  ASSERT_EQ(Ui.Filters.size(), 3u);
  EXPECT_EQ(Ui.Filters[0].Extension, ".XML");
  EXPECT_EQ(Ui.Filters[1].Extension, ".XLSX");
  EXPECT_EQ(Ui.Filters[2].Extension, ".MDB");
}

TEST_F(CompleteExportTest, WorkbookHasAHeaderSheetAndAPositionsSheet) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  TSCExportComplete lExport;
  ASSERT_TRUE(lExport.Init(SettingsFolder()));
  ASSERT_TRUE(Run(lExport, "komplett", 1));
  // One step for each of the five article positions. The captions and the single data row of the
  // header sheet add nothing to the maximum.
  EXPECT_EQ(Ui.ProgressMax, 5);
  EXPECT_EQ(Ui.Steps, 5);
  const ToolResult lRead = ReadXlsx(Dir.filePath("komplett.XLSX"), 10);
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonObject lBook = Json(lRead).object();
  EXPECT_EQ(lBook["sheets"].toArray().toVariantList(), QVariantList({"Kopf", "Positionen"}));
  const QJsonObject lHead = lBook["Kopf"].toObject();
  ASSERT_EQ(lHead["rows"].toInt(), 2);
  // Walks the reader's JSON: "first" holds rows, a row holds cells, and a cell is an array with
  // its value in front. Row 0 is the captions, row 1 the first data.
  auto lValue = [](const QJsonObject& pSheet, int pRow, int pCol) {
    return pSheet["first"].toArray()[pRow].toArray()[pCol].toArray()[0].toVariant();
  };
  EXPECT_EQ(lValue(lHead, 0, 0).toString(), "Warenkorb");
  EXPECT_EQ(lValue(lHead, 1, 0).toString(), "Halle Süd");
  EXPECT_EQ(lValue(lHead, 1, 1).toString(), "10001");
  EXPECT_EQ(lValue(lHead, 1, 2).toString(), "2025-03-10T00:00:00");
  EXPECT_EQ(lValue(lHead, 1, 3).toDouble(), 5.0);
  EXPECT_EQ(lValue(lHead, 1, 5).toString(), "Muster Anlagenbau GmbH");
  EXPECT_EQ(lValue(lHead, 1, 6).toString(), "Nürnberg");

  const QJsonObject lPositions = lBook["Positionen"].toObject();
  ASSERT_EQ(lPositions["rows"].toInt(), 6);  // captions and five article positions
  const struct {
    int Col;
    const char* Caption;
    QVariant First;
  } kColumns[] = {
      {1, "Bestellnummer", "7QX2 214-1KG40-0XB0"},
      {2, "Menge", 4.0},
      {3, "Text_DE", "Schütz 3-polig"},
      {5, "Listenpreis", 25.0},
      {6, "Nettopreis", false},
  };
  for (const auto& c : kColumns) {
    EXPECT_EQ(lValue(lPositions, 0, c.Col).toString(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(lValue(lPositions, 1, c.Col), c.First) << c.Caption;
  }
  // Column 4 is the free text, which has two lines in the cart. Checking only its end leaves open
  // how the workbook stores the line break.
  EXPECT_TRUE(lValue(lPositions, 2, 4).toString().endsWith("Feld 1 bis 4"));
}

TEST_F(CompleteExportTest, DatabaseTablesAndTheSecondOfOneName) {
  if (!HasTool("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  TSCExportComplete lExport;
  ASSERT_TRUE(lExport.Init(SettingsFolder()));
  ASSERT_TRUE(Run(lExport, "komplett", 2));
  EXPECT_EQ(Tables("komplett.MDB"), QStringList({"Kopf", "Positionen"}));
  // sqlite3 prints "|" between columns, and a boolean false shows as 0. Nothing sorts the query,
  // so the expected text also fixes the order in which the positions were written.
  EXPECT_EQ(Sqlite3(Dir.filePath("komplett.MDB"), "SELECT PosNr, Menge, Nettopreis FROM Positionen").Output,
            "10|4|0\n20|10|0\n30|1|0\n1000|6|0\n1010|2|0\n");

  // Both catalogues name one table: the positions get "_2".
  const QString lSettings = Dir.filePath("same");
  QByteArray lHeader = DemoCartCompleteHeaderCatalogue();
  QByteArray lPositions = DemoCartCompletePositionsCatalogue();
  lHeader.replace("<defaultTableName>Kopf<", "<defaultTableName>Daten<");
  lPositions.replace("<defaultTableName>Positionen<", "<defaultTableName>Daten<");
  // This name differs in letter case from the one the last test uses for the same catalogue. Init
  // has to find both, so its search may not depend on case.
  ASSERT_TRUE(testsupport::writeFile(lSettings + "/Export/cart.complete.header.XML", lHeader));
  ASSERT_TRUE(testsupport::writeFile(lSettings + "/Export/Cart.Complete.Positions.xml", lPositions));
  TSCExportComplete lSame;
  ASSERT_TRUE(lSame.Init(lSettings));
  ASSERT_TRUE(Run(lSame, "gleich", 2));
  EXPECT_EQ(Tables("gleich.MDB"), QStringList({"Daten", "Daten_2"}));
  EXPECT_EQ(Sqlite3(Dir.filePath("gleich.MDB"), "SELECT count(*) FROM Daten_2").Output, "5\n");
}

// Amounts are shown with thousands separators ("1.234,57"); the workbook
// and the database hold their values, the cart total included.
TEST_F(CompleteExportTest, AmountsOfAThousandAndMoreKeepTheirValue) {
  // An order built here, with amounts long enough to need separators. PricedArticle takes number,
  // quantity, list price and customer price: 2 × 1100.00 gives a position price of 2200.00, and
  // with 1 × 9876543.21 the total is 9878743.21.
  auto lOrder = CreateSCDocument(kSCTypeOrder);
  TSCPositionGroup* lRoot = lOrder->Positions();
  auto lFirst = carttest::PricedArticle("7QX2 214-1KG40-0XB0", 2, "1234.57", "1100.00");
  lFirst->SetPosNumber(10);
  lRoot->Append(std::move(lFirst));
  auto lSecond = carttest::PricedArticle("7QX9 901-5MM00-1AA0", 1, "12345678.90", "9876543.21");
  lSecond->SetPosNumber(20);
  lRoot->Append(std::move(lSecond));
  // Checks the premise that the field's text does carry separators. Without them the values below
  // would prove nothing about reading such texts back.
  ASSERT_EQ(lOrder->GetValueFromName("COMPLETEPRICE"), "9.878.743,21");
  TSCExportComplete lExport;
  ASSERT_TRUE(lExport.Init(SettingsFolder()));
  lExport.SetDocument(lOrder.get());

  if (HasTool("sqlite3")) {
    Ui.ChosenName = "gross";
    Ui.ChosenFilter = 2;
    ASSERT_TRUE(lExport.GO(Ui));
    EXPECT_EQ(Sqlite3(Dir.filePath("gross.MDB"), "SELECT Listenpreis, Positionspreis FROM Positionen").Output,
              "1234.57|2200.0\n12345678.9|9876543.21\n");
    EXPECT_EQ(Sqlite3(Dir.filePath("gross.MDB"), "SELECT Gesamtpreis FROM Kopf").Output, "9878743.21\n");
  }
  if (HasOpenpyxl()) {
    Ui.ChosenName = "gross";
    Ui.ChosenFilter = 1;
    ASSERT_TRUE(lExport.GO(Ui));
    const ToolResult lRead = ReadXlsx(Dir.filePath("gross.XLSX"), 3);
    ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
    const QJsonObject lBook = Json(lRead).object();
    auto lValue = [&](const char* pSheet, int pRow, int pCol) {
      return lBook[pSheet].toObject()["first"].toArray()[pRow].toArray()[pCol].toArray()[0].toDouble();
    };
    EXPECT_EQ(lValue("Positionen", 1, 5), 1234.57);
    EXPECT_EQ(lValue("Positionen", 1, 7), 2200.0);
    EXPECT_EQ(lValue("Positionen", 2, 5), 12345678.9);
    EXPECT_EQ(lValue("Kopf", 1, 4), 9878743.21);
  }
}

TEST_F(CompleteExportTest, CellsByColumnType) {
  const QDateTime lZero = DateTimeToQDateTime(0);
  const QString lNul(QChar(0));
  // An empty text stays empty in a text column but makes a null date, and a lone NUL character
  // makes text and memo null. Unreadable numbers and amounts become zero, an unreadable date the
  // date of serial value 0. Currency counts in ten-thousandths, so "12,50" is 125000. A boolean is
  // true for "1", with blanks around it too, but not for the word "true".
  const struct {
    QString Text;
    DT Type;
    QVariant Cell;
  } kCases[] = {
      {"abc", DT::dtText, "abc"},
      {"", DT::dtMemo, ""},
      {lNul, DT::dtText, VarNull()},
      {lNul, DT::dtMemo, VarNull()},
      {"42", DT::dtInteger, qint64(42)},
      {"4x", DT::dtInteger, qint64(0)},
      {"1.234,5", DT::dtFloat, 1234.5},
      {"zwei", DT::dtFloat, 0.0},
      {"", DT::dtDate, VarNull()},
      {"10.03.2025", DT::dtDate, QDateTime(QDate(2025, 3, 10), QTime(0, 0))},
      {"gestern", DT::dtDate, lZero},
      {"12,50", DT::dtCurrency, QVariant::fromValue(Currency::FromScaled(125000))},
      {"1.234,57", DT::dtCurrency, QVariant::fromValue(Currency::FromScaled(12345700))},
      {"12.345.678,90", DT::dtCurrency, QVariant::fromValue(Currency::FromScaled(123456789000))},
      {"viel", DT::dtCurrency, QVariant::fromValue(Currency())},
      {"1", DT::dtBoolean, true},
      {" 1 ", DT::dtBoolean, true},
      {"true", DT::dtBoolean, false},
      {"0", DT::dtBoolean, false},
      {"frei", DT::dtNone, "frei"},
  };
  for (const auto& c : kCases) {
    const QVariant lCell = TSCExportComplete::TypedCell(c.Text, c.Type);
    // Null is compared on its own first, and values only where one is expected, so a null cell is
    // told apart from an empty text or a zero.
    EXPECT_EQ(VarIsNull(lCell), VarIsNull(c.Cell)) << c.Text.toStdString() << " " << int(c.Type);
    if (!VarIsNull(c.Cell)) EXPECT_EQ(lCell, c.Cell) << c.Text.toStdString() << " " << int(c.Type);
  }
}

TEST_F(CompleteExportTest, XmlTargetIsTheCartFilesDocument) {
  // The document as the cart file writer stores it.
  ASSERT_TRUE(Cart->SaveCart(Dir.filePath("Kopie.order")));
  const ToolResult lData = RunTool("unzip", {"-p", Dir.filePath("Kopie.order"), "Data.XML"});
  if (lData.ExitCode != 0) GTEST_SKIP() << "unzip is not installed";
  // The second folder has no catalogues and Init fails there, yet the run must succeed: the XML
  // target writes the cart's own document and needs no columns.
  for (const QString& lSettings : {SettingsFolder(), Dir.filePath("none")}) {
    TSCExportComplete lExport;
    EXPECT_EQ(lExport.Init(lSettings), lSettings == SettingsFolder());
    ASSERT_TRUE(Run(lExport, "cart", 0)) << lSettings.toStdString();
    EXPECT_EQ(Ui.ProgressMax, 1);
    EXPECT_EQ(testsupport::readFile(Dir.filePath("cart.XML")), lData.Output);
    // A reader that normalises line ends (as XML demands) keeps those of texts.
    pugi::xml_document lStandard;
    // pugixml's default parsing turns a raw CR LF into LF. The CR can come back only if the writer
    // stored it as a character reference, so a writer that emits the bare character fails here.
    const QByteArray lBytes = testsupport::readFile(Dir.filePath("cart.XML"));
    ASSERT_TRUE(lStandard.load_buffer(lBytes.constData(), size_t(lBytes.size())));
    EXPECT_EQ(QString::fromUtf8(
                  lStandard.select_node("//*[@type='string' and @name='freetext']").node().text().get()),
              "Beschriftung:\r\nFeld 1 bis 4");
    if (HasTool("xmllint")) {
      const ToolResult lLint = RunTool("xmllint", {"--noout", Dir.filePath("cart.XML")});
      EXPECT_EQ(lLint.ExitCode, 0) << lLint.Errors.toStdString();
    }
    // Both passes write to the same path. Without the removal the second one could read the file
    // of the first.
    QFile::remove(Dir.filePath("cart.XML"));
  }
}

TEST_F(CompleteExportTest, EmptyCartWritesBothTablesAndSucceeds) {
  if (!HasTool("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  // An order without positions still has its own fields, which is why the header table gets one
  // row and the positions table none.
  auto lEmpty = CreateSCDocument(kSCTypeOrder);
  TSCExportComplete lExport;
  ASSERT_TRUE(lExport.Init(SettingsFolder()));
  lExport.SetDocument(lEmpty.get());
  Ui.ChosenName = "leer";
  Ui.ChosenFilter = 2;
  EXPECT_TRUE(lExport.GO(Ui));
  EXPECT_EQ(Tables("leer.MDB"), QStringList({"Kopf", "Positionen"}));
  EXPECT_EQ(Sqlite3(Dir.filePath("leer.MDB"), "SELECT count(*) FROM Kopf").Output, "1\n");
  EXPECT_EQ(Sqlite3(Dir.filePath("leer.MDB"), "SELECT count(*) FROM Positionen").Output, "0\n");
}

TEST_F(CompleteExportTest, CataloguesDecideWhichTablesAreWritten) {
  // Only a header catalogue: the header table alone; none: failure, no file;
  // a damaged positions catalogue counts as none.
  const QString lOnlyHeader = Dir.filePath("onlyheader");
  ASSERT_TRUE(testsupport::writeFile(lOnlyHeader + "/Export/Cart.Complete.Header.xml",
                                     DemoCartCompleteHeaderCatalogue()));
  ASSERT_TRUE(testsupport::writeFile(lOnlyHeader + "/Export/Cart.Complete.Positions.xml", "<r><items>"));
  TSCExportComplete lHeader;
  EXPECT_FALSE(lHeader.Init(lOnlyHeader));
  EXPECT_TRUE(lHeader.ColumnListPositions().empty());
  // Init has answered false, but the header columns it did read stay usable, and GO writes the
  // table they describe.
  ASSERT_TRUE(Run(lHeader, "kopf", 2));
  if (HasTool("sqlite3")) EXPECT_EQ(Tables("kopf.MDB"), QStringList({"Kopf"}));

  TSCExportComplete lNone;
  EXPECT_FALSE(lNone.Init(Dir.filePath("nothing")));
  // With no columns for either table the workbook target fails, unlike the XML target, which works
  // without catalogues.
  EXPECT_FALSE(Run(lNone, "nichts", 1));
  EXPECT_FALSE(QFile::exists(Dir.filePath("nichts.XLSX")));
}
