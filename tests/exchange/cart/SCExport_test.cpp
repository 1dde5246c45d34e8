// The three fixed-column cart exports on a small order: the list file as
// the CSV example shows it, the position list's prices and conditions, the
// VSR sheet's head block and number forms, read back by other programs.
#include "exchange/cart/SCExport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../../carts/CartTestSupport.h"
#include "CommonExportFakes.h"
#include "ExportReaders.h"
#include "TestSupport.h"

using namespace carttest;
using namespace exportreaders;
using FT = TCommonExportTargetFileType;

namespace {

// An article with a list price above a thousand, a customer price, a
// position total and a rebate of 12.5 %.
std::unique_ptr<tPartNoPMDRawDataLMR> PricedRecord(const char* pNumber, bool pOnRequest = false) {
  auto lRec = PlainRecord(pNumber);
  lRec->Sales().PriceTypes().Clear();
  // Pairs of quantity and price: the 1100.00 from 10 pieces on is out of reach for the demo
  // order's quantities of 1 to 3. "R" in place of a price puts it on request, and its cells stay
  // empty.
  AddPriceType(lRec->Sales().PriceTypes(), "LP2", 1, {{1, pOnRequest ? "R" : "1234.5"}, {10, "1100.00"}});
  // The third decimal shows when rounding happens: 2 × 1000.126 = 2000.252 is exported as 2000,25,
  // where rounding first would give 2000,26.
  AddPriceType(lRec->Sales().PriceTypes(), "CP", 1, {{1, pOnRequest ? "R" : "1000.126"}});
  AddPriceType(lRec->Sales().PriceTypes(), "CPMS", 1, {{1, pOnRequest ? "R" : "1000.126"}});
  return lRec;
}

TLMRConditionData Rebate(double pFirst) {
  TLMRConditionData lCondition;
  lCondition.MANUAL = true;
  lCondition.Condition1 = TAtomarFloat::Create(pFirst);
  return lCondition;
}

// Currency counts in ten-thousandths, so 9000000 is 900.00. In the position list this condition
// sets IsNetprice and empties both discounts, while PosPrice still shows the record's customer
// price, 1000,13.
TLMRConditionData NetPrice() {
  TLMRConditionData lCondition;
  lCondition.MANUAL = true;
  lCondition.PartNo = TAtomarString::Create("7QX2 214-1KG40-0XB0");
  lCondition.NetPrice = TAtomarCurrency::Create(Currency::FromScaled(9000000));
  return lCondition;
}

// Builds its cart in memory, without the demo release. Root is made by Hooks, so Hooks must stay
// declared before it: members are initialised in this order and destroyed in reverse.
struct CartExportTest : ::testing::Test {
  QTemporaryDir Dir;
  TRootHooks Hooks;
  std::unique_ptr<TSCPositionGroup> Root = Hooks.MakeRoot();
  TFakeExportUi Ui;
  TSCExportCartHead Head;

  void SetUp() override {
    // The user's locale decides the VSR sheet's numbers and the CSV separator.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    Ui.Folder = Dir.path();
    Head.CreationDate = TAtomarDateTime::Create(Day(2026, 11, 2));
    Head.CustomerNumber = "K-4711";
    Head.CartName = "Halle 3";
    // An order shows the requested delivery date in the VSR head block; an offer leaves that cell
    // empty even though the date is set.
    Head.IsOrder = true;
    Head.RequestedDeliveryDate = TAtomarDateTime::Create(Day(2026, 12, 15));
  }

  // Position 10 at the top: rebate 12.5 %, options, free text with line
  // breaks; in a group position 20 with a net price and 30 on request.
  void FillDemoOrder() {
    // Article takes the record, the position number and the quantity. Conditions, text and date
    // are set before Append, because the pointer is empty after the move.
    auto lFirst = Article(*PricedRecord("7QX2 214-1KG40-0XB0"), 10, 2);
    // Replaces the record's plain number. The exports show it with its -Z, and the VSR sheet has
    // the options "A01+C12" in a column of their own.
    lFirst->SetPartNo(tPartNoRec::Create("7QX2 214-1KG40-0XB0-Z", "A01+C12", "T1"));
    // The line break tells the targets apart: CSV and text files get a space in its place, while
    // the database and the VSR workbook keep it.
    lFirst->SetFreeText(TAtomarString::Create(QStringLiteral("Montage\noben")));
    lFirst->SetManualCondition(Rebate(12.5));
    lFirst->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2026, 12, 20)));
    Root->Append(std::move(lFirst));
    // The exports write the articles of this group in cart order but no row for the group itself.
    TSCPositionGroup* lGroup = Root->CreatePositionGroup("Schrank A");
    ASSERT_NE(lGroup, nullptr);
    auto lNet = Article(*PricedRecord("7QX2 214-1KG40-0XB0"), 20, 1);
    lNet->SetManualCondition(NetPrice());
    lGroup->Append(std::move(lNet));
    lGroup->Append(Article(*PricedRecord("7QX9 900-0RQ00", true), 30, 3));
  }

  // Sets cart and head anew for each run, so a change to Head between two runs counts for the
  // second. pName may carry its extension already: "l.TXT" stays l.TXT. The list exports have CSV
  // at 0 and TXT at 1; the VSR sheet has XLSX at 0.
  bool Run(TSCExport& pExport, const QString& pName, int pFilter) {
    pExport.SetCart(Root.get(), Head);
    Ui.ChosenName = pName;
    Ui.ChosenFilter = pFilter;
    return pExport.GO(Ui);
  }
};

}  // namespace

TEST_F(CartExportTest, ListFileCsvAsTheExampleShows) {
  Root->Append(Article(*PlainRecord("X100-200"), 10, 2));
  auto lSecond = Article(*PlainRecord("7QX2 214-1KG40-0XB0"), 20, 1);
  lSecond->SetFreeText(TAtomarString::Create(QStringLiteral("Tür \"links\"")));
  Root->Append(std::move(lSecond));
  TSCExportListFile lExport;
  ASSERT_TRUE(Run(lExport, "Liste", 0));
  // Texts are quoted and numbers are not. A quote inside a text becomes a space, which is why two
  // blanks stand before links. The ü is the single byte FC, so the file is in an 8-bit code page
  // and not UTF-8.
  EXPECT_EQ(testsupport::readFile(Dir.filePath("Liste.CSV")),
            "\"MLFB\";\"Qty\";\"Freetext\"\r\n"
            "\"X100-200\";2;\"\"\r\n"
            "\"7QX2 214-1KG40-0XB0\";1;\"T\xFCr  links \"\r\n");
  EXPECT_EQ(Ui.ProgressMax, 2);
  EXPECT_EQ(Ui.Steps, 2);
}

TEST_F(CartExportTest, ListFileToEveryTarget) {
  FillDemoOrder();
  struct Target {
    int Filter;
    const char* Name;
  };
  for (const Target& t : {Target{1, "l.TXT"}, Target{2, "l.XLSX"}, Target{3, "l.MDB"}}) {
    TSCExportListFile lExport;
    ASSERT_TRUE(Run(lExport, t.Name, t.Filter)) << t.Name;
  }
  // Text files use tabs and no quotes, and an empty free text leaves the tab at the end of its
  // line.
  EXPECT_EQ(testsupport::readFile(Dir.filePath("l.TXT")),
            "MLFB\tQty\tFreetext\r\n7QX2 214-1KG40-0XB0-Z\t2\tMontage oben\r\n"
            "7QX2 214-1KG40-0XB0\t1\t\r\n7QX9 900-0RQ00\t3\t\r\n");
  if (HasTool("sqlite3")) {
    EXPECT_EQ(Sqlite3(Dir.filePath("l.MDB"), "PRAGMA integrity_check").Output, "ok\n");
    EXPECT_EQ(Sqlite3(Dir.filePath("l.MDB"), "SELECT MLFB, Qty, Freetext FROM Data").Output,
              "7QX2 214-1KG40-0XB0-Z|2|Montage\noben\n7QX2 214-1KG40-0XB0|1|\n7QX9 900-0RQ00|3|\n");
  }
  if (HasOpenpyxl()) {
    const ToolResult lRead = ReadXlsx(Dir.filePath("l.XLSX"));
    ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
    const QJsonObject lSheet = Json(lRead).object()["Data"].toObject();
    EXPECT_EQ(lSheet["rows"].toInt(), 4);
    EXPECT_EQ(lSheet["first"].toArray()[1].toArray()[1].toArray()[0].toDouble(), 2);
  }
}

TEST_F(CartExportTest, PositionListPricesAndConditions) {
  if (!HasTool("python3")) GTEST_SKIP() << "python3 is not installed";
  FillDemoOrder();
  TSCExportPosList lExport;
  ASSERT_TRUE(Run(lExport, "Positionen", 0));
  const ToolResult lRead = ReadCsv(Dir.filePath("Positionen.CSV"), ";", "\"");
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonArray lRows = Json(lRead).array();
  ASSERT_EQ(lRows.size(), 4);  // header and the three article positions, no group
  const QVariantList lHeader = lRows[0].toArray().toVariantList();
  ASSERT_EQ(lHeader.size(), 32);
  // Looks a cell up by its caption, so the test fixes the number of columns but not their order.
  auto lCell = [&](int pRow, const char* pColumn) {
    return lRows[pRow].toArray()[lHeader.indexOf(QString::fromLatin1(pColumn))].toString();
  };
  // One column of expectations for each position: 10 with the rebate, 20 with the net price, 30 on
  // request. Prices on request are empty and not 0. The second rebate was never set for position
  // 10 and still comes out as 0, whereas the net price row has empty discounts.
  const struct {
    const char* Column;
    const char* Rebate;
    const char* Net;
    const char* OnRequest;
  } kExpected[] = {
      {"MLFB", "7QX2 214-1KG40-0XB0-Z", "7QX2 214-1KG40-0XB0", "7QX9 900-0RQ00"},
      {"PosNo", "10", "20", "30"},
      {"Freetext", "Montage oben", "", ""},
      {"Grouping", "", "", ""},
      {"CurrencyISO", "EUR", "EUR", "EUR"},
      {"Listprice", "1234,50", "1234,50", ""},
      {"PosPrice", "2000,25", "1000,13", ""},
      {"IsNetprice", "0", "1", "0"},
      {"Discount1", "12,5", "", "0"},
      {"Discount2", "0", "", "0"},
      {"MinOrderQty", "5", "5", "5"},
      {"Weight", "0,25", "0,25", "0,25"},
      {"WeightUnit", "KG", "KG", "KG"},
      {"RoHS", "01.03.2012", "01.03.2012", "01.03.2012"},
      {"Description", "Schütz 3-polig", "Schütz 3-polig", "Schütz 3-polig"},
      {"ReqDeliveryDate", "20.12.2026", "", ""},
  };
  for (const auto& e : kExpected) {
    EXPECT_EQ(lCell(1, e.Column), QString::fromUtf8(e.Rebate)) << e.Column;
    EXPECT_EQ(lCell(2, e.Column), QString::fromUtf8(e.Net)) << e.Column;
    EXPECT_EQ(lCell(3, e.Column), QString::fromUtf8(e.OnRequest)) << e.Column;
  }
}

TEST_F(CartExportTest, PositionListDescriptionFollowsTheDataLanguage) {
  Root->Append(Article(10, 1));
  for (const char* lLanguage : {"EN", "FR"}) {
    TSCExportPosList lExport;
    lExport.SetDataLanguageISO(QString::fromLatin1(lLanguage));
    ASSERT_TRUE(Run(lExport, QStringLiteral("p%1.TXT").arg(lLanguage), 1));
  }
  EXPECT_TRUE(testsupport::readFile(Dir.filePath("pEN.TXT")).contains("\tContactor 3 pole\t"));
  // No English text may step in when the chosen language is another one.
  EXPECT_FALSE(testsupport::readFile(Dir.filePath("pFR.TXT")).contains("pole"));
}

TEST_F(CartExportTest, VsrSheetHeadBlockAndNumberForms) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  FillDemoOrder();
  TSCExportVSR lOrder;
  ASSERT_TRUE(Run(lOrder, "Auftrag", 0));
  EXPECT_EQ(Ui.Filters.size(), 1u);
  EXPECT_EQ(Ui.Steps, 3);  // the head rows do not step
  // Only this changes for the second run, which takes Head over again.
  Head.IsOrder = false;
  TSCExportVSR lOffer;
  ASSERT_TRUE(Run(lOffer, "Angebot", 0));

  // QJsonValue::toString gives an empty text for a number, so expecting "2" or "1.234,50" below
  // shows that the sheet holds them as text. Short rows are filled up to 13 cells, which keeps the
  // indexing in range.
  auto lRows = [](const QString& pPath) {
    const ToolResult lRead = ReadXlsx(pPath, 10);
    EXPECT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
    QList<QStringList> lResult;
    for (const auto& lRow : Json(lRead).object()["Data"].toObject()["first"].toArray()) {
      QStringList lCells;
      for (const auto& lCell : lRow.toArray()) lCells << lCell.toArray()[0].toString();
      while (lCells.size() < 13) lCells << QString();
      lResult << lCells;
    }
    return lResult;
  };
  const QList<QStringList> lOrderRows = lRows(Dir.filePath("Auftrag.XLSX"));
  // Four caption rows, one row of head values and three positions, so the positions start at row
  // 5.
  ASSERT_EQ(lOrderRows.size(), 8);
  EXPECT_EQ(lOrderRows[0].mid(0, 3), QStringList({"Kopf", "F2", "F3"}));
  EXPECT_EQ(lOrderRows[1].mid(0, 4),
            QStringList({"Erst.-Datum", "Kundennr.", "Projektbez", "Wunschlieferdatum"}));
  EXPECT_EQ(lOrderRows[2][0], "Position");
  EXPECT_EQ(lOrderRows[3][9], "Währung");
  EXPECT_EQ(lOrderRows[4].mid(0, 5), QStringList({"02.11.2026", "K-4711", "Halle 3", "15.12.2026", ""}));
  // The prices have thousands separators and are for one piece: 1000.126 becomes 1.000,13 although
  // the quantity is 2. The rebate has a point and four decimals in spite of the German settings.
  EXPECT_EQ(lOrderRows[5],
            QStringList({"10", "", "7QX2 214-1KG40-0XB0-Z", "K-100", "Montage\noben", "A01+C12", "2",
                         "1.234,50", "1.000,13", "EUR", "12.5000", "", "20.12.2026"}));
  EXPECT_EQ(lOrderRows[6][10], "");  // a net price has no rebate
  // A position on request leaves both prices empty but keeps its quantity and currency.
  EXPECT_EQ(lOrderRows[7].mid(6, 4), QStringList({"3", "", "", "EUR"}));

  const QList<QStringList> lOfferRows = lRows(Dir.filePath("Angebot.XLSX"));
  EXPECT_EQ(lOfferRows[4].mid(0, 4), QStringList({"02.11.2026", "K-4711", "Halle 3", ""}));
}

TEST_F(CartExportTest, EmptyCartGivesHeaderOrHeadBlockOnly) {
  TSCExportListFile lList;
  ASSERT_TRUE(Run(lList, "leer", 0));
  EXPECT_EQ(testsupport::readFile(Dir.filePath("leer.CSV")), "\"MLFB\";\"Qty\";\"Freetext\"\r\n");
  EXPECT_EQ(Ui.ProgressMax, 0);
  TSCExportVSR lVsr;
  ASSERT_TRUE(Run(lVsr, "leer", 0));
  if (HasOpenpyxl()) {
    const ToolResult lRead = ReadXlsx(Dir.filePath("leer.XLSX"));
    // What remains is the head block: four caption rows and the row of head values.
    EXPECT_EQ(Json(lRead).object()["Data"].toObject()["rows"].toInt(), 5);
  }
  // SetCart is not called for this export. GO still succeeds and writes the caption line alone, as
  // CSV because the filter is still 0 from the runs before.
  TSCExportPosList lNoCart;
  Ui.ChosenName = "ohne";
  EXPECT_TRUE(lNoCart.GO(Ui));
  EXPECT_EQ(testsupport::readFile(Dir.filePath("ohne.CSV")).count("\r\n"), 1);
}

TEST_F(CartExportTest, UnassignedAndNulCharactersNeverReachACell) {
  auto lPosition = Article(10, 1);
  // The NUL sits between two letters, so the "ab" expected below shows that it is dropped and not
  // turned into a space as a line break is.
  lPosition->SetFreeText(TAtomarString::Create(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
  Root->Append(std::move(lPosition));
  TSCExportListFile lExport;
  ASSERT_TRUE(Run(lExport, "nul.TXT", 1));
  const QByteArray lBytes = testsupport::readFile(Dir.filePath("nul.TXT"));
  EXPECT_FALSE(lBytes.contains('\0'));
  EXPECT_TRUE(lBytes.endsWith("\t1\tab\r\n"));
}

TEST_F(CartExportTest, ProgressTextsComeFromTheTextHook) {
  // Notes the two texts and passes the call on to the fake with the same work, so the export runs
  // as it does in the other tests.
  struct TCaptionUi : TFakeExportUi {
    QString Caption, Description;
    bool RunWithProgress(const QString& pCaption, const QString& pDescription, double pMax,
                         const std::function<bool()>& pWork) override {
      Caption = pCaption;
      Description = pDescription;
      return TFakeExportUi::RunWithProgress(pCaption, pDescription, pMax, pWork);
    }
  } lUi;
  lUi.Folder = Dir.path();
  lUi.ChosenName = "x";
  TSCExportListFile lExport;
  lExport.SetCart(Root.get());
  EXPECT_TRUE(lExport.GO(lUi));
  EXPECT_EQ(lUi.Caption, "Warenkorbexport");
  EXPECT_EQ(lUi.Description, "Der Warenkorb wird exportiert. Bitte warten...");
}
