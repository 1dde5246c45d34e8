// The Datanorm writers: field bytes, word cuts and text lines, every getter's
// table, the records of both versions read back by an independent checker,
// duplicates, prices on request, pictures, raw-material windows, the rebate
// and group files from a database, and a set that appears whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "DatanormChecker.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "articles/MetalFactorController.h"
#include "exchange/articleexport/DatanormText.h"
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm4.h"
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm5.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

using namespace datanorm;
using Cells = std::map<QString, QVariant>;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The C locale fixes the point as decimal sign, whatever the language of the machine that runs the
// tests. A literal that cannot be read fails the test.
QVariant Amount(const char* pText) {
  Currency lValue;
  EXPECT_TRUE(TryStrToCurr(QString::fromLatin1(pText), lValue, TFormatSettings::FromLocale(QLocale::c())));
  return QVariant::fromValue(lValue);
}
// A cell that is set but holds no value, as opposed to an empty string or a cell that is not set
// at all.
QVariant Null() { return QVariant::fromValue(nullptr); }
// Expected lines with CP437 bytes.
QString L(const char* pBytes) { return QString::fromLatin1(pBytes); }

// Notations and percent tables set by the test.
class TTestMetals : public TMetalFactorController {
 public:
  // Starts without notations, so a metal has a price only where a test gives it one.
  TTestMetals() { ClearNotations(); }
  void SetPrice(const QString& pMetal, const char* pPrice) {
    Notation(GetMetalType(pMetal))->Price = Amount(pPrice).value<Currency>();
  }
  void SetBaseGrams(const QString& pMetal, qint32 pGrams) {
    Notation(GetMetalType(pMetal))->PriceBaseInGrams = pGrams;
  }
  // Range i has percentage i + 0.5.
  void AddTable(qint32 pKey, const char* pBase, const char* pWidth) {
    // The index counts from 0 and the ranges from 1: index 0 is range 1 with 1.5 %, which the
    // writer prints as 150.
    TMFPercentDataEntry::tPercentData lData{};
    for (int i = 0; i < TMFPercentDataEntry::kPercentCount; ++i) lData[size_t(i)] = i + 1.5;
    PercentKeyMapper().Add(pKey, Amount(pBase).value<Currency>(), Amount(pWidth).value<Currency>(), lData);
  }
};

const QString kText = QStringLiteral("SALES.TEXT.0001.DE.TDLINE");

// Each test has its own folder, notations and database. The environment hands vMetals and vBackend
// to the writers as plain pointers; the writers are locals of the test body and so are gone before
// these members.
class DatanormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vMetals.SetPrice("CU", "812.50");
    vMetals.SetPrice("AG", "1005.00");
  }
  // Takes the backend as it is at the time of the call, so MakeBackend has to run before a writer
  // is created; without it the pointer is null and the group files cannot be written. The fixed
  // clock gives 050326 and 20260305 in the headers, and the German format lets "12,5" be read as a
  // rebate.
  TDatanormEnvironment Env() {
    TDatanormEnvironment lEnv;
    lEnv.Backend = vBackend.get();
    lEnv.MetalFactors = &vMetals;
    lEnv.DataLanguage = "DE";
    lEnv.ListPriceType = "LP";
    lEnv.SupplierName = "Brennholt Antriebe";
    lEnv.UserFormat = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    lEnv.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
    return lEnv;
  }
  QString Target() const { return vDir.filePath("set/DATANORM.001"); }
  // Creates a writer that is ready to go. With pStart false it is not started, which leaves room
  // for options that must be set first, is enough for calling getters, and lets a test expect the
  // start to fail; the check here would turn that into a test failure.
  template <class W>
  std::unique_ptr<W> Writer(bool pStart = true) {
    QDir().mkpath(vDir.filePath("set"));
    auto lWriter = std::make_unique<W>(Env());
    EXPECT_TRUE(lWriter->AddDatanormColumns());
    lWriter->SetTargetPath(Target());
    lWriter->SetTargetCurrencyISO("EUR");
    if (pStart) EXPECT_TRUE(lWriter->StartExport());
    return lWriter;
  }
  // A priced article with the given cells over a plain one.
  static Cells Article(const char* pNo, Cells pOver = {}) {
    // The price mark KZNEP is present but empty, which means priced. Tests override it with "X"
    // for a price on request or with Null for no price.
    Cells lCells{{"MLFB", QString::fromLatin1(pNo)},
                 {kText, QStringLiteral("Schaltschütz 3-polig")},
                 {"PRICEQTY", 1},
                 {"PRICEQTYUNIT", "ST"},
                 {"SALES.KOND.LP.1.KBETR", Amount("12.34")},
                 {"SALES.KOND.LP.1.KZNEP", QString()},
                 {"SALES.ZDXG_PRGRP_RG", "K21"},
                 {"SALES.ZDXG_LKZ01", "L7"},
                 {"BRGEW", 0.25},
                 {"NTGEW", 0.2},
                 {"GWEI", "KG"}};
    // Replaces a cell or adds a new one, so a test names only what differs from the plain article.
    for (auto& [lKey, lValue] : pOver) lCells[lKey] = lValue;
    return lCells;
  }
  static void Fill(TExportTargetFormatConverter& pWriter, const Cells& pCells) {
    // Without clearing, a cell of the previous article would remain when the new one does not set
    // it.
    pWriter.ClearData();
    for (const auto& [lKey, lValue] : pCells) pWriter.SetData(lKey, lValue);
  }
  // The result is true for an article that is left out or merged as well, so tests count
  // RecordsWritten or the lines to see what was written.
  static bool Write(TExportTargetFormatConverter& pWriter, const Cells& pCells) {
    Fill(pWriter, pCells);
    return pWriter.WriteColData();
  }
  QByteArray Read(const QString& pName = "DATANORM.001") const {
    return readFile(vDir.filePath("set/" + pName));
  }
  // The last piece after splitting is the empty one behind the final CR LF and is dropped, so the
  // size is the number of lines including the header.
  QStringList Lines(const QString& pName = "DATANORM.001") const {
    QStringList lLines = QString::fromLatin1(Read(pName)).split("\r\n");
    lLines.removeLast();
    return lLines;
  }
  // Hidden files are included so that a temporary file under a dotted name is seen too; the
  // picture folder is not listed.
  QStringList SetFiles() const {
    return QDir(vDir.filePath("set")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // Init_PGNames in the master, Conditions in a second file (attached for the join).
  void MakeBackend(const QString& pConditions) {
    // The master holds the group names and the table list; its entry for Conditions points to
    // cust.db, which lies beside it. The inner block closes the second database before the master
    // is filled, and the master is closed before the backend opens it.
    const QString lMaster = vDir.filePath("db/master.db"), lCust = vDir.filePath("db/cust.db");
    QDir().mkpath(vDir.filePath("db"));
    ASSERT_EQ(TDAOTools::CreateDatabase(lMaster), lMaster);
    ASSERT_EQ(TDAOTools::CreateDatabase(lCust), lCust);
    {
      auto lDB = tDBHandler::CreateDBHandlerFromType(lCust, dtADOACC);
      ASSERT_TRUE(lDB->OpenDatabase());
      ASSERT_TRUE(
          lDB->SQLExecute("CREATE TABLE Conditions (CustomerNumber TEXT, CustomerGroup TEXT, PartNo TEXT, "
                          "PartNoBasePart TEXT, "
                          "LKZ TEXT, FAGR TEXT, PGR TEXT, Condition1 TEXT, Condition2 TEXT);" +
                          pConditions));
      lDB->CloseDatabase();
    }
    auto lDB = tDBHandler::CreateDBHandlerFromType(lMaster, dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    // K21 also has an English name, so the group files show whether the data language is
    // respected. Its German name holds a separator and typographic quotes, which have to come out
    // as blanks.
    ASSERT_TRUE(lDB->SQLExecute(
        "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
        "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
        "INSERT INTO TableDefinitions VALUES ('Init_PGNames', 1, 'Init_PGNames', '', NULL, 0, '');"
        "INSERT INTO TableDefinitions VALUES ('Conditions', 1, 'Conditions', 'cust.db', 2, 0, '');"
        "CREATE TABLE Init_PGNames (PKey TEXT, LangISO TEXT, Text TEXT);"
        "INSERT INTO Init_PGNames VALUES ('K21', 'DE', 'Schütze; „klein“'), ('K21', 'EN', 'Contactors'),"
        " ('K30', 'DE', 'Leistungsschalter'), ('M05', 'DE', 'Motoren');"));
    lDB->CloseDatabase();
    vBackend = std::make_unique<tDBBackend>();
    ASSERT_TRUE(vBackend->Init(lMaster, dtADOACC, QString()));
  }

  QTemporaryDir vDir;
  TTestMetals vMetals;
  std::unique_ptr<tDBBackend> vBackend;
};

}  // namespace

TEST(DatanormText, FieldBytesPerCodePoint) {
  // Some literals are split in two because a hex escape takes all hex digits that follow: "\x81"
  // directly before "ber" would read the b and the e as part of the number.
  const struct {
    QString In;
    QByteArray Out;
  } kCases[] = {
      {QStringLiteral("Ärger über Öl, Süß"), QByteArray("\x8Erger \x81"
                                                        "ber \x99l, S\x81\xE1")},
      {QStringLiteral("a;b[c]d\\e{f|g}h~i"), "a b c d e f g h i"},
      // Typographic quotes and the trade mark share a low byte with CP437
      // letters, but are no letters: blanks.
      {QStringLiteral("\u201Cx\u201D \u2122 \u0153"), "\x20x\x20 \x20 \x20"},
      {QStringLiteral("caf\u00E9 5\u20AC"), "caf  5 "},
      {QStringLiteral("a\r\nb\nc\rd\te"), "a b c d e"},
      {QStringLiteral("x\x01y"), "x y"},
      {QStringLiteral("\U0001F600z"), " z"},
      // A surrogate without its partner is one unreadable character: one blank.
      {QString(QChar(0xD83D)) + "a" + QChar(0xDE00), " a "},
      {QStringLiteral("x\r\r\ny\r"), "x  y "},
  };
  for (const auto& c : kCases) EXPECT_EQ(CleanField(c.In), c.Out) << c.In.toStdString();
  // CleanText also trims, and gives one blank when nothing is left, so a text field is never quite
  // empty.
  EXPECT_EQ(CleanText("  \r\n  "), " ");
  EXPECT_EQ(CleanText(QString()), " ");
  EXPECT_EQ(CleanText("  Öse  "), "\x99se");
}

TEST(DatanormText, CutsAtBlankThenDashThenWidth) {
  // 41 bytes with neither blank nor dash, so the cut falls hard after 40 and leaves one byte for
  // the second line.
  const QByteArray l41(41, 'x');
  const QByteArray lDash = QByteArray(29, 'a') + "-" + QByteArray(15, 'b');  // 45, dash at 30
  // The blank or dash at the cut stays at the end of its line. In the Motorschutzschalter row the
  // last blank within 40 places is at 37 and the next one at 41, so the line ends at 37 although
  // "bis" would just fit.
  const struct {
    QByteArray In;
    std::vector<QByteArray> Lines;
  } kCases[] = {
      {"kurz", {"kurz"}},
      {QByteArray(40, 'y'), {QByteArray(40, 'y')}},
      {l41, {QByteArray(40, 'x'), "x"}},
      {lDash, {QByteArray(29, 'a') + "-", QByteArray(15, 'b')}},
      {"Motorschutzschalter fuer Normmotoren bis 11 kW",
       {"Motorschutzschalter fuer Normmotoren ", "bis 11 kW"}},
      {"a-b " + QByteArray(40, 'c'), {"a-b ", QByteArray(40, 'c')}},
  };
  for (const auto& c : kCases) EXPECT_EQ(SplitLines(c.In), c.Lines) << c.In.toStdString();
}

TEST(DatanormText, HundredthsFromFourDecimals) {
  // Exact halves go up, not to the even neighbour: 12.345 is stored as 123450 and becomes 1235,
  // and 1.005 becomes 101. 999999.9949 lies below the half and stays at 99999999.
  const struct {
    const char* In;
    qint64 Out;
  } kCases[] = {{"0.285", 29}, {"0.284", 28},  {"12.345", 1235},
                {"0", 0},      {"1.005", 101}, {"999999.9949", 99999999}};
  for (const auto& c : kCases) EXPECT_EQ(Hundredths(Amount(c.In).value<Currency>().Scaled()), c.Out) << c.In;
}

TEST(DatanormRebate, CombinedRebateInHundredths) {
  const TFormatSettings lGerman = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  // The second rebate applies to what the first one leaves: 10 % and 5 % leave 0.9 x 0.95 = 0.855,
  // a rebate of 14.5 % or 1450. Text that is no number and an invalid value count as 0, and 100 %
  // cannot be exceeded.
  const struct {
    QVariant R1, R2;
    qint64 Out;
  } kCases[] = {{"10", "5", 1450}, {"abc", "10", 1000}, {QVariant(), "10", 1000}, {"12,5", "0", 1250},
                {10.0, 5.0, 1450}, {"0", "0", 0},       {"100", "20", 10000},     {"33,333", "0", 3333}};
  for (const auto& c : kCases)
    EXPECT_EQ(TLMRExportTargetFormatConverterDatanorm::CombinedRebate(c.R1, c.R2, lGerman), c.Out)
        << c.R1.toString().toStdString() << " " << c.R2.toString().toStdString();
}

TEST_F(DatanormTest, Datanorm4HeaderKeeps128ForAnySupplier) {
  // A short name, one too long for the header and one with a separator; the header is padded or
  // cut so that the places behind the name do not move.
  for (const QString lSupplier : {QStringLiteral("Ostwerk"), QString(60, 'S'), QStringLiteral("Süd;Werk")}) {
    auto lWriter = std::make_unique<TLMRExportTargetFormatConverterDatanorm4>([&] {
      TDatanormEnvironment lEnv = Env();
      lEnv.SupplierName = lSupplier;
      return lEnv;
    }());
    QDir().mkpath(vDir.filePath("set"));
    lWriter->AddDatanormColumns();
    lWriter->SetTargetPath(Target());
    lWriter->SetTargetCurrencyISO("EUR");
    ASSERT_TRUE(lWriter->StartExport());
    lWriter->EndExport();
    const QByteArray lHead = Read().left(Read().indexOf("\r\n"));
    EXPECT_EQ(lHead.size(), 128) << lSupplier.toStdString();
    EXPECT_TRUE(lHead.startsWith("V 050326Copyright 2026 ")) << lHead.toStdString();
    EXPECT_TRUE(lHead.endsWith(QByteArray(75, ' ') + "04EUR"));
    EXPECT_TRUE(datanormcheck::CheckArticles4(Read()).isEmpty());
    // A DATANORM.001 left from this round would make the next StartExport refuse.
    QFile::remove(Target());
  }
}

TEST_F(DatanormTest, Datanorm4RecordsOfOneArticle) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm4>();
  // Breaks into five lines of at most 40 bytes: the A record takes the first, and two D records
  // take the other four.
  const QString lFiveLines = QStringLiteral(
      "Leistungsschalter Baugroesse S00 fuer den Anlagenschutz mit Hilfsschalter und Unterspannungsausloeser "
      "und Zubehoer fuer die Montage auf Hutschiene nach Norm");
  ASSERT_TRUE(Write(*lWriter, Article("7QX2 214-1KG40-0XB0", {{kText, lFiveLines},
                                                              {"PRICEQTY", 100},
                                                              {"PRICEQTYUNIT", "M"},
                                                              {"SALES.KOND.LP.1.KBETR", Amount("0.285")},
                                                              {"SALES.ZDXG_LKZ01", "ABCDEFGHIJ"},
                                                              {"EAN.HE.EAN11", "4000000123457"},
                                                              {"LOGISTICS.N001.ZDXG_MINBM", 5}})));
  // By list code there are no group files: the end answers false, the article file stands.
  EXPECT_FALSE(lWriter->EndExport());
  const QStringList lLines = Lines();
  ASSERT_EQ(lLines.size(), 6) << lLines.join("\n").toStdString();
  // The number loses its dashes and is cut to 15 places, while the full one follows later in the
  // record. A quantity of 100 becomes the code 2, 0.285 becomes 29 hundredths, and the rebate
  // group is the first four letters of the list code.
  EXPECT_EQ(lLines[1],
            "A;N;7QX2 2141KG400X;50;7QX2 214-1KG40-0XB0;Leistungsschalter Baugroesse S00 fuer "
            ";1;2;M;29;ABCD;K21; ;");
  // The B record has room for eight letters of the same list code, and takes the EAN and the
  // minimum order of 5.
  EXPECT_EQ(lLines[2], "B;N;7QX2 2141KG400X; ; ;ABCDEFGH;0;0;0;4000000123457; ; ;0;5; ; ;");
  // The numbers 1 to 4 count the text lines after the one in the A record, two per D record.
  EXPECT_EQ(lLines[3],
            "D;N;7QX2 2141KG400X;1;F;;den Anlagenschutz mit Hilfsschalter und ;2;F;;Unterspannungsausloeser "
            "und Zubehoer ;");
  EXPECT_EQ(lLines[4], "D;N;7QX2 2141KG400X;3;F;;fuer die Montage auf Hutschiene nach ;4;F;;Norm;");
  // Weights are written in grams, so 0.25 KG and 0.2 KG become 250 and 200.
  EXPECT_EQ(lLines[5], "C;N;WERKSTOFF-1;7QX2 2141KG400X;250;200;0;0;4;0; ;");
  EXPECT_EQ(lWriter->RecordsWritten(), 1);
  EXPECT_TRUE(datanormcheck::CheckArticles4(Read()).isEmpty())
      << datanormcheck::CheckArticles4(Read()).join("\n").toStdString();
}

TEST_F(DatanormTest, Datanorm4OddTextLinesLeaveTheSecondHalfEmpty) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm4>();
  // Four lines: the A record's and three more.
  const QString lText =
      QString("%1 %2 %3 %4").arg(QString(39, 'a'), QString(39, 'b'), QString(39, 'c'), QString(10, 'd'));
  ASSERT_TRUE(Write(*lWriter, Article("4AB1", {{kText, lText}})));
  lWriter->EndExport();
  const QStringList lD = Lines().filter(QRegularExpression("^D;"));
  // Each word of 39 letters fills a line with its blank. Three lines remain after the A record, so
  // the second D record has only its first half, and the fields of the other half are written
  // empty to keep the count at 11.
  ASSERT_EQ(lD.size(), 2);
  EXPECT_EQ(lD[1], "D;N;4AB1;3;F;;" + QString(10, 'd') + ";;;;;");
}

TEST_F(DatanormTest, GettersOfBothVersions) {
  // The getters read the current cells and need no started export, so both writers stay unstarted
  // and no file appears.
  auto l4 = Writer<TLMRExportTargetFormatConverterDatanorm4>(false);
  auto l5 = Writer<TLMRExportTargetFormatConverterDatanorm5>(false);
  // Version 4 writes a code, 0 to 3 for 1, 10, 100 and 1000, and 0 for another quantity such as 5.
  // Version 5 writes the quantity itself and 1 when it is zero or Null. A unit without a
  // counterpart, such as KG here, gives one blank.
  const struct {
    Cells Over;
    const char* Unit4;
    const char* Unit5;
    const char* QtyUnit4;
    const char* QtyUnit5;
  } kUnits[] = {
      {{{"PRICEQTY", 1}, {"PRICEQTYUNIT", "ST"}}, "0", "1", "ST", "PCE"},
      {{{"PRICEQTY", 10}, {"PRICEQTYUNIT", "P"}}, "1", "10", "PAA", "PR"},
      {{{"PRICEQTY", 100}, {"PRICEQTYUNIT", "PK"}}, "2", "100", "PG", "SET"},
      {{{"PRICEQTY", 1000}, {"PRICEQTYUNIT", "SZ"}}, "3", "1000", "SA", "SET"},
      {{{"PRICEQTY", 5}, {"PRICEQTYUNIT", "M"}}, "0", "5", "M", "MTR"},
      {{{"PRICEQTY", 0}, {"PRICEQTYUNIT", "KG"}}, "0", "1", " ", " "},
      {{{"PRICEQTY", Null()}, {"PRICEQTYUNIT", Null()}}, "0", "1", " ", " "},
  };
  for (const auto& c : kUnits) {
    Fill(*l4, Article("X", c.Over));
    Fill(*l5, Article("X", c.Over));
    EXPECT_EQ(l4->GetPriceUnit(), c.Unit4);
    EXPECT_EQ(l5->GetPriceUnit(), c.Unit5);
    EXPECT_EQ(l4->GetQuantityUnit(), c.QtyUnit4);
    EXPECT_EQ(l5->GetQuantityUnit(), c.QtyUnit5);
  }
  // Grams as whole numbers. Without a weight unit, or with one that is not known, both weights are
  // 0 rather than a guess.
  const struct {
    Cells Over;
    const char* Gross;
    const char* Net;
  } kWeights[] = {
      {{{"BRGEW", 0.25}, {"NTGEW", 0.2}, {"GWEI", "KG"}}, "250", "200"},
      {{{"BRGEW", 12.5}, {"NTGEW", 13.5}, {"GWEI", "G"}}, "12", "14"},  // ties to even
      {{{"BRGEW", 0.25}, {"NTGEW", 0.2}, {"GWEI", Null()}}, "0", "0"},
      {{{"BRGEW", 0.25}, {"NTGEW", Null()}, {"GWEI", ""}}, "0", "0"},
      {{{"BRGEW", 2.0}, {"NTGEW", 1.0}, {"GWEI", "LB"}}, "0", "0"},
  };
  for (const auto& c : kWeights) {
    Fill(*l4, Article("X", c.Over));
    EXPECT_EQ(l4->GetGrossWeight(), c.Gross);
    EXPECT_EQ(l4->GetNetWeight(), c.Net);
  }
  // Version 4 keeps 8 places of the list code and version 5 keeps 15, and the cut text is trimmed:
  // "ABCDEFG HIJKLMNOPQ" gives "ABCDEFG" in version 4, as place 8 is the blank. A minimum order of
  // zero or none becomes 1.
  const struct {
    Cells Over;
    const char* List4;
    const char* List5;
    const char* Ean;
    const char* MinQty;
    const char* Main;
  } kCodes[] = {
      {{{"SALES.ZDXG_LKZ01", "ABCDEFGHIJ"}}, "ABCDEFGH", "ABCDEFGHIJ", " ", "1", "K21"},
      {{{"SALES.ZDXG_LKZ01", "ABCDEFG HIJKLMNOPQ"}, {"LOGISTICS.N001.ZDXG_MINBM", 0}},
       "ABCDEFG",
       "ABCDEFG HIJKLMN",
       " ",
       "1",
       "K21"},
      {{{"SALES.ZDXG_LKZ01", Null()}, {"EAN.HE.EAN11", "40;12"}, {"SALES.ZDXG_PRGRP_RG", "Q"}},
       " ",
       " ",
       "40 12",
       "1",
       "Q"},
      {{{"SALES.ZDXG_LKZ01", ""}, {"LOGISTICS.N001.ZDXG_MINBM", 12}, {"SALES.ZDXG_PRGRP_RG", Null()}},
       " ",
       " ",
       " ",
       "12",
       " "},
  };
  for (const auto& c : kCodes) {
    Fill(*l4, Article("X", c.Over));
    Fill(*l5, Article("X", c.Over));
    EXPECT_EQ(l4->GetListCodeShort(), c.List4);
    EXPECT_EQ(l5->GetListCodeShort(), c.List5);
    EXPECT_EQ(l4->GetEAN(), c.Ean);
    EXPECT_EQ(l4->GetMinOrderQty(), c.MinQty);
    EXPECT_EQ(l4->GetMainProductGroup(), c.Main);
  }
}

TEST_F(DatanormTest, RebateGroupAndPriceByOption) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>(false);
  // All prices are in the cells at once, so what comes out depends on the options alone.
  const Cells lCells = Article("AB-CDEFG", {{"SALES.ZDXG_LKZ01", "LKZ12"},
                                            {"SALES.ZDXG_PRGRP_RG", "P1"},
                                            {"SALES.KOND.CP.1.KBETR", Amount("9.99")},
                                            {"SALES.KOND.CP.1.KZNEP", QString()},
                                            {"SALES.KOND.CPMS.1.KBETR", Amount("10.5")},
                                            {"SALES.KOND.CPMS.1.KZNEP", "X"}});
  Fill(*lWriter, lCells);
  // The group is cut to 4 places, with the dash kept in "AB-C", and is written only with list
  // prices; the customer price leaves a blank. Flag 1 goes with the list price and 2 with the
  // customer price.
  const struct {
    TLMRDatanormRebateClass Class;
    TLMRDatanormPriceOption Price;
    bool WithSurcharge;
    const char* Group;
    const char* Flag;
    const char* Amount;
  } kCases[] = {
      {drcListCode, dpoListPrice, false, "LKZ1", "1", "1234"},
      {drcPriceGroup, dpoListPrice, false, "P1", "1", "1234"},
      {drcMLFB, dpoListPrice, false, "AB-C", "1", "1234"},
      {drcPriceGroup, dpoCustPrice, false, " ", "2", "999"},
      // The customer price with surcharge is on request: flag 9, no amount.
      {drcPriceGroup, dpoCustPrice, true, " ", "9", ""},
  };
  // The cells are filled once before the loop: the getters look at the options when they are
  // called, not when the data is set.
  for (const auto& c : kCases) {
    lWriter->SetDatanormRebateClass(c.Class);
    lWriter->SetDatanormPriceOption(c.Price);
    lWriter->SetCustPriceInclMetalSurcharge(c.WithSurcharge);
    EXPECT_EQ(lWriter->GetRebateGroup(), c.Group);
    EXPECT_EQ(lWriter->GetPriceFlag(), c.Flag);
    EXPECT_EQ(lWriter->GetPrice(), c.Amount);
  }
  // A customer price that is Null falls back on the list price.
  Fill(*lWriter, Article("Y", {{"SALES.KOND.CP.1.KZNEP", QString()}}));
  lWriter->SetCustPriceInclMetalSurcharge(false);
  // The customer price is still selected from the last row of the table; this article has its mark
  // but no amount.
  EXPECT_EQ(lWriter->GetPrice(), "1234");
}

TEST_F(DatanormTest, Datanorm4LeavesUnpricedArticlesOutAndMergesRepeatedNumbers) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm4>();
  // Price groups call for the rebate and group files, which need a database that this test does
  // not have.
  lWriter->SetDatanormRebateClass(drcPriceGroup);
  // Only a number equal to the one written just before is merged, and the comparison uses the
  // number as written, without dashes and with 15 places: 3EF-123456789012345 and
  // 3EF123456789012999 both become 3EF123456789012.
  const Cells kRows[] = {
      Article("1AB-100"),
      Article("1AB100"),  // the same after the dashes go
      Article("2CD", {{"SALES.KOND.LP.1.KZNEP", "X"}, {"SALES.ZDXG_PRGRP_RG", "Z99"}}),
      Article("2CD", {{"SALES.KOND.LP.1.KZNEP", Null()}}),
      Article("3EF-123456789012345"),
      Article("3EF123456789012999"),  // the same within 15 places
      Article("1AB-100"),             // not next to its twin: written again
  };
  for (const Cells& lRow : kRows) EXPECT_TRUE(Write(*lWriter, lRow));
  // Seven rows give three articles: 1AB100, 3EF123456789012 and 1AB100 again. The two 2CD rows
  // have no price to write, and two rows repeat their neighbour.
  EXPECT_EQ(lWriter->RecordsWritten(), 3);
  ASSERT_TRUE(lWriter->EndExport() == false);  // no database: the group files fail, the article file stands
  const QStringList lA = Lines().filter(QRegularExpression("^A;"));
  ASSERT_EQ(lA.size(), 3);
  EXPECT_TRUE(lA[0].startsWith("A;N;1AB100;"));
  EXPECT_TRUE(lA[1].startsWith("A;N;3EF123456789012;"));
  EXPECT_TRUE(lA[2].startsWith("A;N;1AB100;"));
  EXPECT_TRUE(datanormcheck::CheckArticles4(Read()).isEmpty());
}

TEST_F(DatanormTest, Datanorm5ArticleTextsAndEndCount) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>();
  QString l103;
  // Each number takes 38 digits and a blank, 39 bytes, so no two share a line and the text has
  // exactly 103 lines, numbered 0 to 102.
  for (int i = 0; i < 103; ++i) l103 += QString("%1 ").arg(i, 38, 10, QChar('0'));
  ASSERT_TRUE(Write(*lWriter, Article("5A-1", {{kText, QString(39, 'a') + " zwei"}})));
  ASSERT_TRUE(Write(*lWriter, Article("5A-2", {{kText, l103}, {"SALES.KOND.LP.1.KZNEP", "X"}})));
  ASSERT_TRUE(Write(*lWriter, Article("5A-3", {{kText, Null()}, {"LOGISTICS.N001.STAWN", "85364900"}})));
  ASSERT_TRUE(lWriter->EndExport() == false);
  const QStringList lLines = Lines();
  EXPECT_EQ(lLines[0], "V;050;A;20260305;EUR; ;Copyright 2026 Brennholt Antriebe; ; ; ; ; ; ; ;");
  EXPECT_EQ(lLines[1],
            "A;N;5A1;" + QString(39, 'a') + " ;zwei;PCE;1;1;1234;L7;K21;;;;;;5A-1;; ;;1;L7;0;;;;;;;");
  EXPECT_EQ(lLines[2], "C;N;WST1;5A1;;250;200;");
  const QStringList lA2 = lLines.filter(QRegularExpression("^A;N;5A2;"));
  ASSERT_EQ(lA2.size(), 1);
  const QStringList lFields = lA2[0].split(';');
  // On request, the flag at index 6 is 9, the price at index 8 is empty, and index 22 holds 5
  // where a priced article has 0.
  EXPECT_EQ(lFields[6], "9");
  EXPECT_EQ(lFields[8], "");
  EXPECT_EQ(lFields[22], "5");
  const QStringList lD = lLines.filter(QRegularExpression("^D;N;5A2;"));
  ASSERT_EQ(lD.size(), 100);
  EXPECT_TRUE(lD[0].startsWith("D;N;5A2;01;F;" + QString("%1 ").arg(2, 38, 10, QChar('0'))));
  EXPECT_TRUE(lD[99].startsWith("D;N;5A2;100;F;" + QString("%1 ").arg(101, 38, 10, QChar('0'))));
  // A Null text still gives one blank in the first text field, while the second stays empty.
  EXPECT_TRUE(lLines.contains("A;N;5A3; ;;PCE;1;1;1234;L7;K21;;;;;;5A-3;; ;;1;L7;0;;;;;;;"));
  // A value in STAWN adds an INST record to this article; 5A-1 has no such cell and gets only the
  // weights.
  EXPECT_TRUE(lLines.contains("C;N;INST;5A3;85364900;"));
  EXPECT_EQ(lLines.last(), QString("E;%1;;").arg(lLines.size()));
  EXPECT_TRUE(datanormcheck::CheckArticles5(Read()).isEmpty())
      << datanormcheck::CheckArticles5(Read()).join("\n").toStdString();
}

TEST_F(DatanormTest, PictureNamesAndCopies) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>(false);
  // Without this the name, the extension and the subtitle would not be used: the checks after the
  // table show empty results with pictures off.
  lWriter->SetWithImages(true);
  // Both kinds of slash end the folder part, and the results are upper case. An extension of four
  // letters or with a forbidden character gives neither name nor extension, while a name that is
  // too long loses only the name.
  const struct {
    const char* Link;
    const char* Name;
    const char* Extension;
  } kCases[] = {
      {"media/ab_cdef_ghij_klmnoi.jpg", "ABCDEFGHIJKLMNO", "JPG"},
      {"media\\foto_4711.png", "FOTO_4711", "PNG"},
      {"media/foto.jpeg", "", ""},
      {"media/sehr_langer_bildname_ohne_ende.gif", "", "GIF"},
      {"media/pic.j/g", "", ""},
      {"media/pic.j?g", "", ""},
      {"media/noext", "", ""},
  };
  for (const auto& c : kCases) {
    Fill(*lWriter, Article("X", {{"IMAGELINKLARGE", c.Link}}));
    EXPECT_EQ(lWriter->GetImageName(), c.Name) << c.Link;
    EXPECT_EQ(lWriter->GetImageExtension(), c.Extension) << c.Link;
  }
  lWriter->SetWithImages(false);
  Fill(*lWriter, Article("X", {{"IMAGELINKLARGE", "media/a.jpg"}, {"IMAGESUBTITLE", "Ansicht"}}));
  EXPECT_EQ(lWriter->GetImageName(), "");
  EXPECT_EQ(lWriter->GetImageSubtitle(), "");

  // Two articles with one picture: one G record, one copy; a missing file still gives its record.
  writeFile(vDir.filePath("media/front_ansicht.jpg"), "JPEGDATA");
  lWriter->SetWithImages(true);
  // Stands in for the lookup of picture files: ordinary links lie under vDir, and missing.png
  // leads to a file that does not exist.
  lWriter->SetOnGetFullPathForImage([this](const QString& pLink) {
    return pLink == "missing.png" ? vDir.filePath("media/none.png") : vDir.filePath(pLink);
  });
  ASSERT_TRUE(lWriter->StartExport());
  const QString lSubtitle = QStringLiteral("Frontansicht; „rechts“ mit Klemmen und Abdeckung über alles");
  ASSERT_TRUE(Write(*lWriter, Article("P1", {{"IMAGELINKLARGE", "media/front_ansicht.jpg"},
                                             {"IMAGESUBTITLE", lSubtitle}})));
  ASSERT_TRUE(Write(*lWriter, Article("P2", {{"IMAGELINKLARGE", "media/front_ansicht.jpg"}})));
  ASSERT_TRUE(Write(*lWriter, Article("P3", {{"IMAGELINKLARGE", "missing.png"}})));
  lWriter->EndExport();
  const QStringList lG = Lines().filter(QRegularExpression("^G;"));
  ASSERT_EQ(lG.size(), 2);
  // The subtitle is cleaned and then cut at 40 bytes, here in the middle of a word: the separator
  // and both quotes became blanks, and the text ends at the A of Abdeckung.
  EXPECT_EQ(lG[0], "G;N;FRONT_ANSICHT;01;1A;00000001;JPG;Frontansicht   rechts  mit Klemmen und A;");
  // The running number is used up although nothing could be copied, so file numbers can have gaps
  // in the folder.
  EXPECT_EQ(lG[1], "G;N;MISSING;01;1A;00000002;PNG;;");
  EXPECT_EQ(QDir(vDir.filePath("set/D5BILD")).entryList(QDir::Files), QStringList{"00000001.JPG"});
  EXPECT_EQ(readFile(vDir.filePath("set/D5BILD/00000001.JPG")), "JPEGDATA");
  // P2 has no G record of its own and refers to the one of P1 by the name at index 19.
  EXPECT_TRUE(Lines().filter(QRegularExpression("^A;N;P2;")).value(0).split(';').value(19) ==
              "FRONT_ANSICHT");
  EXPECT_TRUE(datanormcheck::CheckArticles5(Read()).isEmpty())
      << datanormcheck::CheckArticles5(Read()).join("\n").toStdString();
}

TEST(DatanormMetal, PercentWindows) {
  // The window reaches Half ranges to either side of Current and is moved, not cut, at the limits
  // 1 and 78, so it always has 2 x Half + 1 ranges. 76 with 23 would be 53 to 99 and becomes 32 to
  // 78; 2 with 3 would be -1 to 5 and becomes 1 to 7.
  const struct {
    qint64 Current;
    int Half;
    int First, Last;
  } kCases[] = {{10, 3, 7, 13},   {2, 3, 1, 7},    {4, 3, 1, 7},    {5, 3, 2, 8},
                {76, 23, 32, 78}, {24, 23, 1, 47}, {25, 23, 2, 48}, {77, 3, 72, 78},
                {0, 3, 1, 7},     {-5, 23, 1, 47}, {500, 3, 72, 78}};
  for (const auto& c : kCases) {
    int lFirst = 0, lLast = 0;
    TLMRExportTargetFormatConverterDatanorm5::PercentWindow(c.Current, c.Half, lFirst, lLast);
    EXPECT_EQ(std::make_pair(lFirst, lLast), std::make_pair(c.First, c.Last)) << c.Current << "/" << c.Half;
  }
}

TEST_F(DatanormTest, RawMaterialRecords) {
  // Copper table: base 150, ranges of 50; the notation 812.50 lies in range 14.
  vMetals.AddTable(7, "150", "50");
  vMetals.AddTable(8, "100", "0");  // no width: cannot be placed
  vMetals.SetBaseGrams("CU", 100000);
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>();
  lWriter->SetWithMetalData(true);
  // Copper has weight, base and table; aluminium has weight 0, silver only a table, and neodymium
  // counts only with rare earths on. The same cells serve both articles, so the differences come
  // from the options.
  const Cells lMetals{{"LOGISTICS.ZDXG_ROHABS", "J"},      {"LOGISTICS.ZDXG_ROHBAS_CU", Amount("150")},
                      {"LOGISTICS.ZDXG_ROHGEW_CU", 0.285}, {"LOGISTICS.ZDXG_ROHBAS_AL", Amount("225.5")},
                      {"LOGISTICS.ZDXG_ROHGEW_AL", 0.0},   {"LOGISTICS.ZDXG_ROHBAS_ND", Amount("80")},
                      {"LOGISTICS.ZDXG_ROHGEW_ND", 0.01},  {"LOGISTICS.ZDXG_ROHPROZ_CU", 7},
                      {"LOGISTICS.ZDXG_ROHPROZ_AG", 8},    {"LOGISTICS.ZDXG_ROHPROZ_ND", 7}};
  // Has to exist before the first article is written, as the message about silver is logged during
  // that write.
  TLogCapture lLog;
  ASSERT_TRUE(Write(*lWriter, Article("M-1", lMetals)));
  // Options changed between two articles take effect with the next one written; the lines of M-1
  // are not touched.
  lWriter->SetWithRareEarthElements(true);
  lWriter->SetMetalDataPercentOption(mpoComplete);
  lWriter->SetSetPriceTagInMetalData(true);
  ASSERT_TRUE(Write(*lWriter, Article("M-2", lMetals)));
  lWriter->EndExport();
  const QStringList lZ1 = Lines().filter(QRegularExpression("^Z;N;M1;"));
  // One base line for copper and seven ranges, three to either side of the current one.
  ASSERT_EQ(lZ1.size(), 8) << lZ1.join("\n").toStdString();
  // Copper's base line; aluminium (weight 0) and neodymium (no rare earths) give none.
  EXPECT_EQ(lZ1[0], "Z;N;M1;01;3;CU;2;1;15000;10;285;100;");
  // Ranges 11 to 17 around range 14; the outer two open-ended with 9999.99 %.
  EXPECT_EQ(lZ1[1], "Z;N;M1;02;2;CU;3;+;;;999999;15000;69999;10;");
  // Range 12 has its real values again: 12.5 % and 700.00 to 749.99.
  EXPECT_EQ(lZ1[2], "Z;N;M1;03;2;CU;3;+;;;1250;70000;74999;10;");
  EXPECT_EQ(lZ1[6], "Z;N;M1;07;2;CU;3;+;;;1650;90000;94999;10;");
  EXPECT_EQ(lZ1[7], "Z;N;M1;08;2;CU;3;+;;;999999;95000;99999999;10;");
  // Silver's table has no width: a log line, no lines.
  EXPECT_TRUE(lLog.HasStart("Datanorm: percent table 8 of M1 has ranges of width 0"));
  const QStringList lZ2 = Lines().filter(QRegularExpression("^Z;N;M2;"));
  // Base lines CU and ND, then 47 ranges for CU and for ND (same table).
  ASSERT_EQ(lZ2.size(), 2 + 47 + 47);
  EXPECT_EQ(lZ2[1], "Z;N;M2;02;3;ND;2;1;8000;1000;10;100;");
  // The window begins with range 1 itself, so there is nothing below it to cover and the line
  // keeps its true 1.5 %. The 1 after the empty place of M-1 comes from the price tag option.
  EXPECT_EQ(lZ2[2], "Z;N;M2;03;2;CU;3;+;1;;150;15000;19999;10;");  // range 1 of the window 1..47
  // Range 47 starts at 150 + 46 x 50 = 2450 and is open upwards, as ranges after it exist in the
  // table.
  EXPECT_TRUE(lZ2[48].startsWith("Z;N;M2;49;2;CU;3;+;1;;999999;245000;99999999;"));
  EXPECT_TRUE(datanormcheck::CheckArticles5(Read()).isEmpty())
      << datanormcheck::CheckArticles5(Read()).join("\n").toStdString();
}

TEST_F(DatanormTest, TheStartFindsTheCellsInAnyColumnOrderAndCase) {
  vMetals.AddTable(7, "150", "50");
  const Cells lRow = Article("M-1", {{"LOGISTICS.ZDXG_ROHABS", "J"},
                                     {"LOGISTICS.ZDXG_ROHBAS_CU", Amount("150")},
                                     {"LOGISTICS.ZDXG_ROHGEW_CU", 0.285},
                                     {"LOGISTICS.ZDXG_ROHPROZ_CU", 7},
                                     {"LOGISTICS.N001.STAWN", "85364900"},
                                     {"PRICEQTY", 100}});
  auto lOwn = Writer<TLMRExportTargetFormatConverterDatanorm5>();
  lOwn->SetWithMetalData(true);
  ASSERT_TRUE(Write(*lOwn, lRow));
  lOwn->EndExport();
  // The same columns, added backwards and in lower case by someone else.
  auto lOther = std::make_unique<TLMRExportTargetFormatConverterDatanorm5>(Env());
  // Takes the columns from the finished writer, so the test needs no list of its own that would
  // have to follow changes to AddDatanormColumns.
  for (int i = lOwn->ColCount() - 1; i >= 0; --i) {
    const TExportColumnDefinitionEntry lColumn = lOwn->Column(i);
    ASSERT_TRUE(
        lOther->AddColumn(lColumn.Key.toLower(), lColumn.Caption, lColumn.FormatStr, lColumn.ColType));
  }
  QDir().mkpath(vDir.filePath("other"));
  lOther->SetTargetPath(vDir.filePath("other/DATANORM.001"));
  lOther->SetTargetCurrencyISO("EUR");
  lOther->SetWithMetalData(true);
  ASSERT_TRUE(lOther->StartExport());
  // The cells are still set under their upper-case keys, so the lookup must ignore case when
  // filling as well as when reading.
  ASSERT_TRUE(Write(*lOther, lRow));
  lOther->EndExport();
  EXPECT_EQ(readFile(vDir.filePath("other/DATANORM.001")), Read());
  // Makes sure that the metal lines are there; two files that both lacked them would be equal too.
  EXPECT_EQ(Lines().filter(QRegularExpression("^Z;N;M1;")).size(), 8) << Lines().join("\n").toStdString();
}

TEST_F(DatanormTest, RebateAndGroupFilesOnlyForPriceGroupsWithListPrices) {
  // Besides the general rebates there are rows for two customers, for one part number and for a
  // customer group. The last two kinds must not reach the rebate file, and a customer's row only
  // for the customer that is set.
  MakeBackend(
      "INSERT INTO Conditions (CustomerNumber, PGR, Condition1, Condition2) VALUES (NULL, 'K21', '10', '5');"
      "INSERT INTO Conditions (CustomerNumber, PGR, Condition1, Condition2) VALUES ('C-77', 'K21', '20', "
      "'0');"
      "INSERT INTO Conditions (CustomerNumber, PGR, Condition1, Condition2) VALUES ('C-88', 'K21', '30', "
      "'0');"
      "INSERT INTO Conditions (CustomerNumber, PGR, Condition1) VALUES (NULL, 'K30', '12,5');"
      "INSERT INTO Conditions (CustomerNumber, PGR, PartNo, Condition1) VALUES (NULL, 'K21', '1AB', '50');"
      "INSERT INTO Conditions (CustomerNumber, CustomerGroup, PGR, Condition1) VALUES (NULL, 'G1', 'M05', "
      "'3');");
  const struct {
    int Version;
    TLMRDatanormRebateClass Class;
    TLMRDatanormPriceOption Price;
    QString CustNo;
    bool Complete;
    QStringList Rab;
    QStringList Wrg;
  } kCases[] = {
      {4,
       drcPriceGroup,
       dpoListPrice,
       "",
       false,
       {L("R;;K21;1;1450;Sch\x81tze   klein ;")},
       {L("S;;K21;Sch\x81tze   klein ;;;"), "S;;K30;Leistungsschalter;;;", "S;;M05;Motoren;;;"}},
      {5,
       drcPriceGroup,
       dpoListPrice,
       "C-77",
       true,
       {L("R;K21;1;1450;Sch\x81tze   klein ;"), L("R;K21;1;2000;Sch\x81tze   klein ;"),
        "R;K30;1;1250;Leistungsschalter;", "E;5;;"},
       {L("S;K21;;Sch\x81tze   klein ;"), "S;K30;;Leistungsschalter;", "S;M05;;Motoren;", "E;5;;"}},
      {4, drcListCode, dpoListPrice, "", false, {}, {}},
      {5, drcPriceGroup, dpoCustPrice, "", false, {}, {}},
  };
  for (const auto& c : kCases) {
    // The start refuses a folder that still holds files of a set, so each case begins without one;
    // Writer makes the folder again.
    QDir(vDir.filePath("set")).removeRecursively();
    std::unique_ptr<TLMRExportTargetFormatConverterDatanorm> lWriter;
    if (c.Version == 4) {
      lWriter = Writer<TLMRExportTargetFormatConverterDatanorm4>(false);
    } else {
      lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>(false);
    }
    lWriter->SetDatanormRebateClass(c.Class);
    lWriter->SetDatanormPriceOption(c.Price);
    lWriter->SetRebateCustNo(c.CustNo);
    lWriter->SetWithCompleteRebateList(c.Complete);
    ASSERT_TRUE(lWriter->StartExport());
    // With the empty customer price mark the article is priced under both price options, falling
    // back on the list price where no customer amount is set.
    ASSERT_TRUE(Write(*lWriter, Article("1AB", {{"SALES.KOND.CP.1.KZNEP", QString()}})));
    // EndExport answers true only when the group files were written; the article file is there in
    // both outcomes.
    EXPECT_EQ(lWriter->EndExport(), !c.Rab.isEmpty());
    if (c.Rab.isEmpty()) {
      EXPECT_EQ(SetFiles(), QStringList{"DATANORM.001"});
      continue;
    }
    // Lines of one price group come in either order.
    QStringList lRab = Lines("DATANORM.RAB").mid(1), lExpected = c.Rab;
    lRab.sort();
    lExpected.sort();
    EXPECT_EQ(lRab, lExpected);
    // The group file is compared unsorted, so its order by group key is part of what is tested.
    EXPECT_EQ(Lines("DATANORM.WRG").mid(1), c.Wrg);
    EXPECT_TRUE(datanormcheck::CheckGroupFile(Read("DATANORM.RAB"), c.Version, 'R').isEmpty())
        << datanormcheck::CheckGroupFile(Read("DATANORM.RAB"), c.Version, 'R').join("\n").toStdString();
    EXPECT_TRUE(datanormcheck::CheckGroupFile(Read("DATANORM.WRG"), c.Version, 'S').isEmpty());
  }
}

TEST_F(DatanormTest, AnExistingFileOfTheSetRefusesTheStart) {
  // One file of the set is enough to refuse, whichever it is. It keeps its content, and the
  // refused start leaves no file of its own beside it.
  for (const QString lName :
       {QStringLiteral("DATANORM.001"), QStringLiteral("DATANORM.RAB"), QStringLiteral("DATANORM.WRG")}) {
    QDir(vDir.filePath("set")).removeRecursively();
    ASSERT_TRUE(writeFile(vDir.filePath("set/" + lName), "old"));
    auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>(false);
    EXPECT_FALSE(lWriter->StartExport()) << lName.toStdString();
    EXPECT_EQ(SetFiles(), QStringList{lName});
    EXPECT_EQ(Read(lName), "old");
  }
}

TEST_F(DatanormTest, TheSetGetsItsNamesOnlyAtTheEnd) {
  auto lWriter = Writer<TLMRExportTargetFormatConverterDatanorm5>();
  ASSERT_TRUE(Write(*lWriter, Article("1AB")));
  // The data goes to a file under another name while the export runs, so a program watching the
  // folder never sees half a set.
  EXPECT_TRUE(SetFiles().filter("DATANORM").isEmpty()) << SetFiles().join(",").toStdString();
  lWriter->EndExport();
  EXPECT_EQ(SetFiles(), QStringList{"DATANORM.001"});

  // A writer dropped without its end leaves nothing.
  QFile::remove(Target());
  {
    // The block ends the life of the writer without EndExport; its destructor has to remove the
    // temporary file.
    auto lDropped = Writer<TLMRExportTargetFormatConverterDatanorm4>();
    ASSERT_TRUE(Write(*lDropped, Article("1AB")));
  }
  EXPECT_TRUE(SetFiles().isEmpty()) << SetFiles().join(",").toStdString();
}

TEST_F(DatanormTest, AKilledRunLeavesNoFileUnderADatanormName) {
  for (int lRound = 0; lRound < 4; ++lRound) {
    QDir(vDir.filePath("set")).removeRecursively();
    QDir().mkpath(vDir.filePath("set"));
    // Only a separate process can be killed without running destructors, so nothing that cleans up
    // on the way out can help the result here.
    const pid_t lChild = fork();
    ASSERT_GE(lChild, 0);
    if (lChild == 0) {
      // Built by hand and not with Writer, as a failed check in the child would be recorded only
      // in the child's copy of the test framework.
      auto lWriter = std::make_unique<TLMRExportTargetFormatConverterDatanorm5>(Env());
      lWriter->AddDatanormColumns();
      lWriter->SetTargetPath(Target());
      // _exit leaves at once and runs neither destructors nor the rest of the tests in the child.
      if (!lWriter->StartExport()) _exit(2);
      // Never ends by itself, so the child is still writing when the signal comes. The growing
      // number keeps neighbouring articles from being merged.
      for (int i = 0;; ++i) {
        Fill(*lWriter, Article(QString("K%1").arg(i).toLatin1().constData()));
        lWriter->WriteColData();
      }
    }
    // Waits 2, 9, 16 and 23 milliseconds in turn, so that the kill meets the run at different
    // points.
    usleep(useconds_t(2000 + lRound * 7000));
    kill(lChild, SIGKILL);
    int lStatus = 0;
    waitpid(lChild, &lStatus, 0);
    // False if the child ended by itself, for example because the start was refused; the round
    // would then prove nothing.
    EXPECT_TRUE(WIFSIGNALED(lStatus));
    // Other names may remain after a kill; what counts is that no import can take them for a
    // finished set.
    for (const QString& lName : SetFiles()) EXPECT_FALSE(lName.startsWith("DATANORM")) << lName.toStdString();
  }
}
