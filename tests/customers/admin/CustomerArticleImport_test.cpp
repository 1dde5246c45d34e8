// The customer article import: prices in the database currency are stored,
// others on request; an existing article is updated; the workbook sheet is
// "Data", else "Import", else the only one; text files are divided by ";"
// only; empty and bad files change nothing.
#include "customers/admin/CustomerArticleImport.h"

#include <xlsxwriter.h>

#include <QProcess>
#include <clocale>

#include "CustomerTestSupport.h"
#include "ImportUiFake.h"
#include "customers/LMRCustomerArticleController.h"

namespace {

// Five columns, so each data row below has four semicolons, even when its last cells are empty.
const char kHeader[] = "PartNo;LPrice;Curr;Desc;KEZ\r\n";

// libxlsxwriter prints numbers in the thread's C locale; the tests run German.
class TCNumericLocale {
 public:
  // uselocale affects only the calling thread and returns the locale it replaces, which is kept
  // for the destructor.
  TCNumericLocale() : vC(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) { vOld = uselocale(vC); }
  // The old locale must be back in force before vC is freed, as a locale still in use must not be
  // freed.
  ~TCNumericLocale() {
    uselocale(vOld);
    freelocale(vC);
  }

 private:
  locale_t vC;
  locale_t vOld;
};

// Runs imports into a new database per test. Tests write a file with File or Workbook, pass its
// path to Import and then compare vCounts and Stored with what they expect.
class CustomerArticleImport : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    // Needs the backend that the base class sets up, so it comes second. EUR is the database
    // currency: only prices in EUR are stored as amounts.
    vArticles = std::make_unique<TLMRCustomerArticleController>(vBackend.get(), QStringLiteral("EUR"));
  }
  void TearDown() override {
    // Released before the base class tears down, because it works on the backend pointer it was
    // given.
    vArticles.reset();
    tCustomerDatabase::TearDown();
  }
  // Runs one import from start to end with a new importer, while a fake user interface supplies
  // the path. Returns what GO returns and leaves the counters in vCounts.
  bool Import(const QString& pFile) {
    TCustomerArticleImport lImport(vArticles.get(), QStringLiteral("DE"), nullptr);
    // Amounts in text files with a decimal comma, whatever the machine's locale.
    lImport.OnGetSettings = [](const QString& pKey, const QString& pDefault) {
      // Matches the end of the key, so any decimal separator setting gets the comma and 12,50 is
      // read as 12.5. Other settings keep their default.
      return pKey.endsWith(QLatin1String("DecimalSeparator")) ? QStringLiteral(",") : pDefault;
    };
    TImportUiFake lUi;
    lUi.Path = pFile;
    const bool lResult = lImport.GO(lUi);
    // In the order read, added, errors. Copied here because the importer ends with this function.
    vCounts = {lImport.LinesRead(), lImport.LinesAdded(), lImport.LinesError()};
    return lResult;
  }
  // Writes the bytes as they are, so the caller decides on the encoding. It uses EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  QString File(const char* pName, const QByteArray& pBytes) {
    const QString lPath = vDir.filePath(QLatin1String(pName));
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }
  // Article, price with currency, and the German description.
  QStringList Stored() {
    // The left joins keep articles that have no price or no German text. Joining with NULL would
    // make the whole row NULL in SQLite, hence the ifnull calls. A row looks like
    // "KD-7QX2-001|12.5 EUR|1 ST|Haltewinkel verzinkt".
    return Column(*vDB,
                  "SELECT d.PartNo || '|' || ifnull(p.Price, '<null>') || ' ' || ifnull(p.PCurrency, '') || "
                  "'|' || d.PriceQty || ' ' || d.PriceQtyUnit || '|' || ifnull(t.DescriptionLong, '') "
                  "FROM CustData_ArticleData d "
                  "LEFT JOIN CustData_ArticlePrices p ON p.PartNo = d.PartNo AND p.PriceType = 'LP2' "
                  "LEFT JOIN CustData_ArticleTexts t ON t.PartNo = d.PartNo AND t.LangISO = 'DE' "
                  "ORDER BY d.PartNo");
  }
  // A workbook with sheets of rows; the first row of each is the header.
  QString Workbook(const char* pName, const std::vector<std::pair<const char*, QStringList>>& pSheets) {
    // Each row is one string with its cells divided by semicolons, as in the text files.
    const QByteArray lPath = vDir.filePath(QLatin1String(pName)).toUtf8();
    lxw_workbook* lBook = workbook_new(lPath.constData());
    for (const auto& [lName, lRows] : pSheets) {
      lxw_worksheet* lSheet = workbook_add_worksheet(lBook, lName);
      for (int r = 0; r < lRows.size(); ++r) {
        const QStringList lCells = lRows[r].split(QLatin1Char(';'));
        for (int c = 0; c < lCells.size(); ++c) {
          bool lNumber = false;
          const double lValue = lCells[c].toDouble(&lNumber);
          // The header row stays text even if a heading could be read as a number.
          if (lNumber && r > 0)
            worksheet_write_number(lSheet, lxw_row_t(r), lxw_col_t(c), lValue, nullptr);
          else
            worksheet_write_string(lSheet, lxw_row_t(r), lxw_col_t(c), lCells[c].toUtf8().constData(),
                                   nullptr);
        }
      }
    }
    // libxlsxwriter writes the sheets when the workbook is closed, so the C locale is needed only
    // from here on. With a German one, 4.5 would end up as 4,5 in the file.
    TCNumericLocale lC;
    EXPECT_EQ(workbook_close(lBook), LXW_NO_ERROR);
    return QString::fromUtf8(lPath);
  }

  // Shared by all imports of a test, which is how a second import meets the articles of the first.
  std::unique_ptr<TLMRCustomerArticleController> vArticles;
  std::array<int, 3> vCounts{};
};

TEST_F(CustomerArticleImport, PricesInTheDatabaseCurrencyAreStoredOthersOnRequest) {
  // The byte \xfc is ü in Latin-1, not UTF-8; it must arrive in the database as a proper ü. The
  // escape ends there only because the next letter, l, is not a hexadecimal digit.
  const QString lFile = File("articles.csv", QByteArray(kHeader) +
                                                 "KD-7QX2-001;12,50;EUR;Haltewinkel verzinkt;K-1\r\n"
                                                 "KD-7QX2-002;8,00;USD;Distanzh\xfclse;\r\n"
                                                 "KD-7QX2-003;;EUR;ohne Preis;\r\n");
  ASSERT_TRUE(Import(lFile));
  // Neither a foreign currency nor a missing price counts as an error: all three rows are added.
  EXPECT_EQ(vCounts, (std::array<int, 3>{3, 3, 0}));
  // The USD row loses its 8,00 but keeps its currency, so no amount is stored that could be taken
  // for EUR.
  EXPECT_EQ(Stored(), QStringList({"KD-7QX2-001|12.5 EUR|1 ST|Haltewinkel verzinkt",
                                   QString::fromUtf8("KD-7QX2-002|<null> USD|1 ST|Distanzhülse"),
                                   "KD-7QX2-003|<null> EUR|1 ST|ohne Preis"}));
  EXPECT_TRUE(Column(*vDB, "SELECT PartNo FROM CustomerPartNo").isEmpty()) << "KEZ is read, not stored";
}

TEST_F(CustomerArticleImport, AnExistingArticleIsUpdatedNotDuplicated) {
  ASSERT_TRUE(Import(File("first.txt", QByteArray(kHeader) + "KD-7QX2-001;12,50;EUR;alt;\r\n")));
  ASSERT_TRUE(Import(File("second.txt", QByteArray(kHeader) + "KD-7QX2-001;13,75;EUR;neu;\r\n")));
  // Price and description are both replaced. The counts below cover the whole tables, so a second
  // row left beside the new one would show.
  EXPECT_EQ(Stored(), QStringList({"KD-7QX2-001|13.75 EUR|1 ST|neu"}));
  EXPECT_EQ(Column(*vDB, "SELECT COUNT(*) FROM CustData_ArticlePrices"), QStringList({"1"}));
  EXPECT_EQ(Column(*vDB, "SELECT COUNT(*) FROM CustData_ArticleTexts"), QStringList({"1"}));
}

TEST_F(CustomerArticleImport, TheResultIsThatOfTheLastRow) {
  // The trigger makes the database refuse one particular article, which produces a failing row at
  // will.
  ASSERT_TRUE(
      vDB->SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON CustData_ArticleData WHEN NEW.PartNo = "
                      "'KD-BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The refused row comes first and the good one last, so the result is true although one row
  // failed. A caller has to look at LinesError to notice.
  EXPECT_TRUE(Import(File("a.csv", QByteArray(kHeader) + "KD-BAD;1,00;EUR;x;\r\nKD-GOOD;2,00;EUR;y;\r\n")));
  EXPECT_EQ(vCounts, (std::array<int, 3>{2, 1, 1}));
  // The same two outcomes in reverse order give false with equal counts.
  EXPECT_FALSE(Import(File("b.csv", QByteArray(kHeader) + "KD-GOOD2;2,00;EUR;y;\r\nKD-BAD;1,00;EUR;x;\r\n")));
  EXPECT_EQ(vCounts, (std::array<int, 3>{2, 1, 1}));
  // The good row of the second file stays stored although the import returned false: a failing row
  // does not undo those before it.
  EXPECT_EQ(Column(*vDB, "SELECT PartNo FROM CustData_ArticleData ORDER BY PartNo"),
            QStringList({"KD-GOOD", "KD-GOOD2"}));
}

TEST_F(CustomerArticleImport, TheSheetIsDataElseImportElseTheOnlyOne) {
  // A list with one string, which is one row; the data rows are added to it with +.
  const QStringList lHeader = {"PartNo;LPrice;Curr;Desc;KEZ"};
  struct TCase {
    const char* File;
    std::vector<std::pair<const char*, QStringList>> Sheets;
    const char* Expected;
  } const lCases[] = {
      {"import.xlsx",
       {{"Hinweise", lHeader + QStringList{"KD-WRONG;1;EUR;falsch;"}},
        {"Import", lHeader + QStringList{"KD-IMPORT;4.5;EUR;aus Import;"}}},
       "KD-IMPORT|4.5 EUR|1 ST|aus Import"},
      {"data.xlsx",
       {{"Import", lHeader + QStringList{"KD-WRONG;1;EUR;falsch;"}},
        {"Data", lHeader + QStringList{"KD-DATA;7;EUR;aus Data;"}}},
       "KD-DATA|7.0 EUR|1 ST|aus Data"},
      {"single.xlsx",
       {{"Tabelle1", lHeader + QStringList{"KD-SINGLE;3.25;EUR;einzig;"}}},
       "KD-SINGLE|3.25 EUR|1 ST|einzig"},
  };
  for (const TCase& c : lCases) {
    // Emptied for each workbook. Stored starts from this table, so prices or texts that might
    // remain from an earlier case would not appear there.
    ASSERT_TRUE(vDB->SQLExecute("DELETE FROM CustData_ArticleData"));
    EXPECT_TRUE(Import(Workbook(c.File, c.Sheets))) << c.File;
    // Exactly one article may exist, which shows that the other sheet was not read as well. The
    // number is the part of Expected before the first bar.
    EXPECT_EQ(Column(*vDB, "SELECT PartNo FROM CustData_ArticleData"),
              QStringList({QString::fromLatin1(c.Expected).section('|', 0, 0)}))
        << c.File;
    EXPECT_TRUE(Stored().contains(QLatin1String(c.Expected))) << c.File << Stored().join(" / ").toStdString();
  }
}

// An .xls workbook as the old spreadsheet program writes it.
TEST_F(CustomerArticleImport, AnOldStyleWorkbookIsReadFromItsImportSheet) {
  // Needs a Python with the xlwt module to make the file; where there is none the test is skipped
  // and does not fail.
  const QString lPython = testsupport::pythonWith(QStringLiteral("xlwt"));
  if (lPython.isEmpty()) GTEST_SKIP() << "python3-xlwt is not installed";
  const QString lPath = vDir.filePath(QStringLiteral("articles.xls"));
  QProcess lMake;
  // The script gets the target path as sys.argv[1]. It writes no KEZ cell in the data row, so a
  // row shorter than the header has to be accepted.
  lMake.start(lPython, {QStringLiteral("-c"),
                        QStringLiteral("import sys, xlwt\n"
                                       "wb = xlwt.Workbook(encoding='utf-8')\n"
                                       "other = wb.add_sheet('Hinweise')\n"
                                       "other.write(0, 0, 'nichts')\n"
                                       "ws = wb.add_sheet('Import')\n"
                                       "for c, h in enumerate(['PartNo', 'LPrice', 'Curr', 'Desc', 'KEZ']):\n"
                                       "    ws.write(0, c, h)\n"
                                       "ws.write(1, 0, 'KD-XLS-1')\n"
                                       "ws.write(1, 1, 19.9)\n"
                                       "ws.write(1, 2, 'EUR')\n"
                                       "ws.write(1, 3, u'Gehäuse')\n"
                                       "wb.save(sys.argv[1])\n"),
                        lPath});
  // waitForFinished is also false when Python cannot be started. The script's error output becomes
  // the failure message.
  ASSERT_TRUE(lMake.waitForFinished(60000) && lMake.exitCode() == 0)
      << lMake.readAllStandardError().constData();
  ASSERT_TRUE(Import(lPath));
  EXPECT_EQ(Stored(), QStringList({QString::fromUtf8("KD-XLS-1|19.9 EUR|1 ST|Gehäuse")}));
}

TEST_F(CustomerArticleImport, CommasDoNotDivide) {
  // The line lands in the first column whole, though that column's heading is not "PartNo" either.
  // With no price, currency or description left, the row is still imported.
  ASSERT_TRUE(Import(File("commas.csv", "PartNo,LPrice,Curr,Desc,KEZ\r\nKD-7QX2-009,5.00,EUR,Text,\r\n")));
  EXPECT_FALSE(vArticles->CustomerArticleExists(QStringLiteral("KD-7QX2-009")));
  EXPECT_EQ(Stored(), QStringList({"KD-7QX2-009,5.00,EUR,Text,|<null> |1 ST|"}))
      << "the whole line is one order number without a currency";
}

TEST_F(CustomerArticleImport, EmptyAndBadFilesChangeNothing) {
  ASSERT_TRUE(Import(File("kept.csv", QByteArray(kHeader) + "KD-KEPT;1,00;EUR;bleibt;\r\n")));
  const QStringList lBefore = Stored();
  QByteArray lBinary;
  // A fixed pattern, equal in every run. As 37 is odd, each stretch of 256 bytes holds every byte
  // value once, including zero, quotes and line ends.
  for (int i = 0; i < 4096; ++i) lBinary.append(char((i * 37 + 11) % 256));
  QByteArray lTruncated;
  {
    const QString lBook =
        Workbook("full.xlsx", {{"Import", {"PartNo;LPrice;Curr;Desc;KEZ", "KD-T;1;EUR;t;"}}});
    // An .xlsx file is a zip archive with its directory at the end, so the first 300 bytes alone
    // cannot be opened.
    lTruncated = testsupport::readFile(lBook).left(300);
  }
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool MayAdd;  // rows of garbage are stored as what they say
  } const lCases[] = {
      {"empty.csv", QByteArray(), false},
      {"header.csv", QByteArray(kHeader), false},
      {"binary.csv", lBinary, true},
      {"truncated.xlsx", lTruncated, false},
      {"binary.xls", lBinary, false},
      {"long.csv", QByteArray(kHeader) + QByteArray(10 << 20, 'x') + "\r\n", true},
  };
  for (const TCase& c : lCases) {
    const bool lResult = Import(File(c.Name, c.Bytes));
    // Every row read must end up as either added or failed, however bad the file is.
    EXPECT_EQ(vCounts[0], vCounts[1] + vCounts[2]) << c.Name;
    // Checked for all cases, including those that may add rows: the article imported first must
    // stay as it was.
    for (const QString& lRow : lBefore) EXPECT_TRUE(Stored().contains(lRow)) << c.Name;
    // For garbage read as text the result is left open. The others must return false, and that
    // includes a header without any rows.
    if (!c.MayAdd) {
      EXPECT_FALSE(lResult) << c.Name;
      EXPECT_EQ(Stored(), lBefore) << c.Name;
    }
  }
}

TEST_F(CustomerArticleImport, FileTypesByExtension) {
  TCustomerArticleImport lImport(vArticles.get(), QStringLiteral("DE"), nullptr);
  using FT = TCommonImportSourceFileType;
  // Upper and lower case are alike, and .xls and .xlsx share one type.
  const std::pair<const char*, FT> lCases[] = {{".TXT", FT::esfTXT},  {".csv", FT::esfCSV},
                                               {".XLS", FT::esfXLS},  {".xlsx", FT::esfXLS},
                                               {".MDB", FT::esfNone}, {".KEZ", FT::esfNone}};
  for (const auto& [lExt, lType] : lCases) EXPECT_EQ(lImport.SourceFileTypeFromExt(lExt), lType) << lExt;
  EXPECT_EQ(lImport.GetValidFileTypes(), (TCommonImportSourceFileTypes{FT::esfTXT, FT::esfCSV, FT::esfXLS}));
  // The content would be a valid text file; it is turned down for its extension alone.
  EXPECT_FALSE(Import(File("articles.mdb", QByteArray(kHeader) + "KD-1;1,00;EUR;x;\r\n")));
  EXPECT_TRUE(Stored().isEmpty());
}

}  // namespace
