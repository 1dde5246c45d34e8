// The table readers: the CSV reader's edge cases and encodings, every file
// kind the table writers make read back cell for cell, a workbook written by
// another program, Access fields by position, and bad input of each kind.
#include "exchange/table/ImportSourceFormatConverter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "ExportReaders.h"
#include "TestSupport.h"
#include "ZipArchiveSupport.h"
#include "exchange/table/ExportTargetFormatConverterADO.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"
#include "exchange/table/ImportSourceFormatConverterADO.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"
#include "exchange/table/WorkbookDBHandler.h"
#include "exchange/table/WorkbookReader.h"
#include "foundation/db/AccessConverter.h"

using IT = TImportDataType;
using Rows = std::vector<std::vector<QVariant>>;

namespace {

// Gives each test its own temporary folder and the same format settings, so that results do not
// depend on the machine's locale or on files of another test.
class ImportTest : public ::testing::Test {
 protected:
  // The readers parse dates with these settings, so the expected date case has the day first. The
  // helper path comes from a build macro and is needed for the Access file.
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedKingdom));
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  }
  // Writes a file into the test's folder and returns its path. Writing to a name again replaces
  // the content, which the table of CSV cases relies on.
  QString Write(const QString& pName, const QByteArray& pBytes) {
    const QString lPath = vDir.filePath(pName);
    // An expectation and not an assertion, because an assertion can be used just in functions
    // without a return value.
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }
  // The folder and its content are removed together with the fixture object after each test.
  QTemporaryDir vDir;
};

// Every row of a started reader.
Rows ReadAll(TImportSourceFormatConverter& pReader) {
  Rows lRows;
  while (!pReader.Eof()) {
    if (!pReader.ReadColData()) break;
    lRows.push_back(pReader.Data());
  }
  return lRows;
}

// Turns rows into text with the type name before each value, so a number 12 and a text "12" differ
// in the comparison. An unassigned cell shows as "-", which keeps it apart from an empty text.
std::string Show(const Rows& pRows) {
  std::string lText;
  for (const auto& lRow : pRows) {
    for (const QVariant& v : lRow)
      lText += v.isValid() ? (QString(v.typeName()) + ":" + v.toString()).toStdString() + "|" : "-|";
    lText += "\n";
  }
  return lText;
}

// A whole file as bytes, the reader's settings for it and the rows it must give. Bytes are used so
// that line ends and encodings reach the reader exactly as written.
struct CsvCase {
  const char* Name;
  QByteArray Bytes;
  const char* Delimiter;
  const char* Divider;
  const char* DecimalSeparator;
  std::vector<IT> Types;
  Rows Expected;
};

}  // namespace

TEST_F(ImportTest, CsvEdgeCasesAndEncodings) {
  // An invalid variant stands for a cell without a value. An empty text is something else and is
  // expected as "".
  const QVariant U;  // Unassigned
  // A number that cannot be read gives an unassigned cell and not a failed row: "1.5" in an
  // integer column, or "abc" in a float column. An empty line is a row whose first field is empty,
  // hence "" for the text and nothing for the integer. Bytes that are not valid UTF-8 are read as
  // Windows-1252, where 0x80 is the euro sign. The literals are split before the "e" because a hex
  // escape would otherwise take it as another digit.
  const CsvCase kCases[] = {
      {"quoted value holds the divider",
       "\"A;B\";12;x",
       "\"",
       ";",
       ",",
       {IT::dtText, IT::dtInteger, IT::dtText},
       {{"A;B", 12LL, "x"}}},
      {"plain values are trimmed, quoted ones not",
       "a ; b\r\n\" a \"; b",
       "\"",
       ";",
       ",",
       {IT::dtText, IT::dtText},
       {{"a", "b"}, {" a ", "b"}}},
      {"missing fields stay unassigned",
       "1;2;3\r\n4",
       "",
       ";",
       ",",
       {IT::dtInteger, IT::dtInteger, IT::dtInteger},
       {{1LL, 2LL, 3LL}, {4LL, U, U}}},
      {"decimal comma on a point program",
       "1,5;abc;2,25",
       "",
       ";",
       ",",
       {IT::dtFloat, IT::dtFloat, IT::dtCurrency},
       {{1.5, U, 2.25}}},
      {"no empty last row, an empty middle line",
       "x;1\r\n\r\ny;2\r\n",
       "",
       ";",
       ",",
       {IT::dtText, IT::dtInteger},
       {{"x", 1LL}, {"", U}, {"y", 2LL}}},
      {"not a whole number", "1.5;7", "", ";", ".", {IT::dtInteger, IT::dtInteger}, {{U, 7LL}}},
      {"unclosed delimiter takes the rest",
       "\"abc;d",
       "\"",
       ";",
       ",",
       {IT::dtText, IT::dtText},
       {{"abc;d", U}}},
      {"fields beyond the columns are ignored", "a\tb\tc", "", "\t", ",", {IT::dtText}, {{"a"}}},
      {"date in the program's format",
       "07/03/2026 14:05:09;x",
       "",
       ";",
       ",",
       {IT::dtDate, IT::dtDate},
       {{QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), U}}},
      {"a lone LF is no line end", "a\nb;c", "", ";", ",", {IT::dtText, IT::dtText}, {{"a\nb", "c"}}},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
       "e",
       "",
       ";",
       ",",
       {IT::dtText},
       {{QStringLiteral("Größe")}}},
      {"UTF-8 without a mark",
       "Gr\xC3\xB6\xC3\x9F"
       "e;\xE2\x82\xAC",
       "",
       ";",
       ",",
       {IT::dtText, IT::dtText},
       {{QStringLiteral("Größe"), QStringLiteral("€")}}},
      {"Windows-1252",
       "Gr\xF6\xDF"
       "e;\x80",
       "",
       ";",
       ",",
       {IT::dtText, IT::dtText},
       {{QStringLiteral("Größe"), QStringLiteral("€")}}},
  };
  for (const CsvCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TImportSourceFormatConverterCSV lReader;
    // Without this the first line would be taken as the header and missing from the rows.
    lReader.SetWithHeader(false);
    lReader.SetUsedTextDelimiter(QString::fromLatin1(c.Delimiter));
    lReader.SetUsedFieldDivider(QString::fromLatin1(c.Divider));
    lReader.SetUsedDecimalSeparator(QString::fromLatin1(c.DecimalSeparator));
    // The keys are just the column numbers. They are not used for reading here, since ReadAll
    // takes rows by position.
    for (size_t i = 0; i < c.Types.size(); ++i)
      ASSERT_TRUE(lReader.AddColumn(QString::number(i), {}, c.Types[i]));
    // The settings and columns are complete before the start, which is when the file is opened.
    lReader.SetSourcePath(Write("case.csv", c.Bytes));
    ASSERT_TRUE(lReader.StartImport()) << lReader.LastError().toStdString();
    EXPECT_EQ(Show(ReadAll(lReader)), Show(c.Expected));
    EXPECT_TRUE(lReader.EndImport());
  }
}

// The header is on by default, so the first line gives captions and is not returned as a row.
TEST_F(ImportTest, CsvHeaderGivesCaptionsAsTheyStand) {
  TImportSourceFormatConverterCSV lReader;
  lReader.SetUsedTextDelimiter("\"");
  lReader.SetUsedFieldDivider(";");
  lReader.AddColumn("No", "", IT::dtText);
  lReader.AddColumn("Qty", "", "INTEGER");
  // Three header fields and two columns: the third has no column to go to.
  lReader.SetSourcePath(Write("h.csv", "\"PartNo\";\"Qty\";\"More\"\r\n\"7QX2 214-1KG40-0XB0\";3\r\n"));
  ASSERT_TRUE(lReader.StartImport());
  // Captions keep their delimiters, unlike the cell values below. Code that compares captions has
  // to remove them first.
  EXPECT_EQ(lReader.GetColumnDefinitionEntry(0).Caption, "\"PartNo\"");
  EXPECT_EQ(lReader.GetColumnDefinitionEntry(1).Caption, "\"Qty\"");
  // An index past the last column gives an entry with an empty key, so the third header field did
  // not create a column.
  EXPECT_EQ(lReader.GetColumnDefinitionEntry(2).Key, "");
  ASSERT_TRUE(lReader.ReadColData());
  // Keys are found without regard to case. An unknown key gives an invalid value, the same as a
  // missing cell.
  EXPECT_EQ(lReader.GetData("qty"), QVariant(3LL));
  EXPECT_EQ(lReader.GetData("NO"), QVariant("7QX2 214-1KG40-0XB0"));
  EXPECT_FALSE(lReader.GetData("Price").isValid());
  // The raw line with its delimiters but without the line end, as it stood in the file.
  EXPECT_EQ(lReader.LastLine(), "\"7QX2 214-1KG40-0XB0\";3");
  // The line end after the last row does not count as the start of another, so the end is reached
  // at once.
  EXPECT_TRUE(lReader.Eof());
  EXPECT_EQ(lReader.RecordsRead(), 1);
  // A duplicate key (any case) is refused.
  EXPECT_FALSE(lReader.AddColumn("QTY", "", IT::dtText));
}

TEST_F(ImportTest, CsvRefusedStarts) {
  TImportSourceFormatConverterCSV lReader;
  // The path is set before the columns here. Both orders work as long as both are done before the
  // start.
  lReader.SetSourcePath(vDir.filePath("missing.csv"));
  lReader.AddColumn("A", "", IT::dtText);
  EXPECT_FALSE(lReader.StartImport());
  // A refused start must not leave the reader in a state where rows can be read.
  EXPECT_FALSE(lReader.ReadColData());
  // Larger than the cap.
  lReader.SetSourcePath(Write("big.csv", QByteArray(4096, 'x')));
  // The file has 4096 bytes and the cap is 1024, so the start fails on the size. The same reader
  // is used again after its first failure.
  lReader.SetMaxFileBytes(1024);
  EXPECT_FALSE(lReader.StartImport());
  EXPECT_TRUE(lReader.LastError().contains("larger"));
  EXPECT_TRUE(lReader.Eof());
  // No columns defined.
  TImportSourceFormatConverterCSV lNoColumns;
  // The file itself is readable, so the missing columns are what refuses the start.
  lNoColumns.SetSourcePath(Write("a.csv", "a;b\r\n"));
  EXPECT_FALSE(lNoColumns.StartImport());
}

namespace {
// One set of rows through a writer: text, integer, currency, float, date, memo.
struct WrittenRow {
  QString No;
  QVariant Qty;
  QVariant Price;
  QVariant Weight;
  QVariant Date;
  QString Memo;
};
// The rows are built once and used for writing and comparing alike. They include a zero price, a
// leap day, letters outside ASCII and an empty memo, where a file kind could easily lose
// something.
const std::vector<WrittenRow>& SampleRows() {
  static const std::vector<WrittenRow> kRows = {
      {"7QX2 214-1KG40-0XB0", 3, 1234.5, 0.25, QDate(2026, 12, 1), QStringLiteral("Motor für Halle 2")},
      {"X100-200", 1, 0.0, 12.0, QDate(2025, 1, 31), QStringLiteral("Größe €")},
      {"4BR7 110-0AA00", 250, 99.99, 1e-3, QDate(2024, 2, 29), QString()},
  };
  return kRows;
}

// The order of these columns is the order of the fields in the file, and DefineReaderColumns has
// to follow it, since the readers assign by position.
void DefineWriterColumns(TExportTargetFormatConverter& pWriter) {
  pWriter.AddColumn("No", "Bestellnummer", "", TExportDataType::dtText);
  pWriter.AddColumn("Qty", "Menge", "", TExportDataType::dtInteger);
  pWriter.AddColumn("Price", "Preis", "", TExportDataType::dtCurrency);
  pWriter.AddColumn("Weight", "Gewicht", "", TExportDataType::dtFloat);
  pWriter.AddColumn("Date", "Datum", "", TExportDataType::dtDate);
  pWriter.AddColumn("Memo", "Text", "", TExportDataType::dtMemo);
}

// The target path and any separators must be set on the writer before this is called, because it
// starts the export right after defining the columns.
bool WriteSample(TExportTargetFormatConverter& pWriter) {
  DefineWriterColumns(pWriter);
  if (!pWriter.StartExport()) return false;
  for (const WrittenRow& r : SampleRows()) {
    // Clears the row first, so a value that is not set again cannot survive from the preceding
    // one.
    pWriter.ClearData();
    pWriter.SetData("No", r.No);
    pWriter.SetData("Qty", r.Qty);
    pWriter.SetData("Price", r.Price);
    pWriter.SetData("Weight", r.Weight);
    pWriter.SetData("Date", r.Date);
    pWriter.SetData("Memo", r.Memo);
    if (!pWriter.WriteColData()) return false;
  }
  // The result of the end counts too, since the file is put in place at this point.
  return pWriter.EndExport();
}

// The same keys and the same order as on the writing side. The captions are left empty and come
// from the file.
void DefineReaderColumns(TImportSourceFormatConverter& pReader) {
  pReader.AddColumn("No", "", IT::dtText);
  pReader.AddColumn("Qty", "", IT::dtInteger);
  pReader.AddColumn("Price", "", IT::dtCurrency);
  pReader.AddColumn("Weight", "", IT::dtFloat);
  pReader.AddColumn("Date", "", IT::dtDate);
  pReader.AddColumn("Memo", "", IT::dtMemo);
}

void ExpectSample(TImportSourceFormatConverter& pReader) {
  // The CSV reader leaves delimiters in its captions and the other kinds have none, so they are
  // removed here to let one check serve them all.
  EXPECT_EQ(pReader.GetColumnDefinitionEntry(0).Caption.remove('"'), "Bestellnummer");
  EXPECT_EQ(pReader.GetColumnDefinitionEntry(4).Caption.remove('"'), "Datum");
  // Counts the rows read. It is compared with the sample at the end, because the loop alone would
  // not notice rows that are missing.
  size_t i = 0;
  while (!pReader.Eof()) {
    // An assertion leaves just this helper and not the calling test, so the next file kind would
    // still be tried.
    ASSERT_TRUE(pReader.ReadColData());
    // Guards the access below in case the file gives more rows than were written.
    ASSERT_LT(i, SampleRows().size());
    const WrittenRow& r = SampleRows()[i++];
    SCOPED_TRACE(r.No.toStdString());
    EXPECT_EQ(pReader.GetData("No").toString(), r.No);
    EXPECT_EQ(pReader.GetData("Qty").toLongLong(), r.Qty.toLongLong());
    EXPECT_DOUBLE_EQ(pReader.GetData("Price").toDouble(), r.Price.toDouble());
    EXPECT_DOUBLE_EQ(pReader.GetData("Weight").toDouble(), r.Weight.toDouble());
    // Readers return a date with a time, while the sample holds plain dates, so just the day is
    // compared.
    EXPECT_EQ(pReader.GetData("Date").toDateTime().date(), r.Date.toDate());
    // An empty cell may come back as unassigned or as an empty text; both give an equal string
    // here.
    EXPECT_EQ(pReader.GetData("Memo").toString(), r.Memo);
  }
  EXPECT_EQ(i, SampleRows().size());
  EXPECT_TRUE(pReader.EndImport());
}
}  // namespace

TEST_F(ImportTest, EveryExportFileKindReadsBackCellForCell) {
  {
    SCOPED_TRACE("CSV");
    TExportTargetFormatConverterCSV lWriter;
    lWriter.SetTargetPath(vDir.filePath("w.CSV"));
    lWriter.SetUsedTextDelimiter("\"");
    lWriter.SetUsedFieldDivider(";");
    // Writer and reader must agree on the comma. The program's settings use a point, so this also
    // covers a file whose separator is not that of the program.
    lWriter.SetUsedDecimalSeparator(",");
    ASSERT_TRUE(WriteSample(lWriter));
    TImportSourceFormatConverterCSV lReader;
    lReader.SetUsedTextDelimiter("\"");
    lReader.SetUsedFieldDivider(";");
    lReader.SetUsedDecimalSeparator(",");
    lReader.SetSourcePath(lWriter.TargetPath());
    DefineReaderColumns(lReader);
    ASSERT_TRUE(lReader.StartImport());
    ExpectSample(lReader);
  }
  {
    SCOPED_TRACE("TXT");
    TExportTargetFormatConverterTXT lWriter;
    lWriter.SetTargetPath(vDir.filePath("w.TXT"));
    lWriter.SetUsedTextDelimiter("");
    lWriter.SetUsedFieldDivider("\t");
    ASSERT_TRUE(WriteSample(lWriter));
    // No separators are set on this reader: its defaults must match the tab and the missing
    // delimiter given to the writer.
    TImportSourceFormatConverterTXT lReader;
    lReader.SetSourcePath(lWriter.TargetPath());
    DefineReaderColumns(lReader);
    ASSERT_TRUE(lReader.StartImport());
    ExpectSample(lReader);
  }
  {
    SCOPED_TRACE("xlsx");
    TExportTargetFormatConverterADOExcel lWriter;
    // The given extension is .XLS in capital letters; the written workbook must be read back under
    // that very name.
    lWriter.SetTargetPath(vDir.filePath("w.XLS"));
    ASSERT_TRUE(WriteSample(lWriter));
    TImportSourceFormatConverterADOExcel lReader;
    lReader.SetSourcePath(lWriter.TargetPath());
    DefineReaderColumns(lReader);
    ASSERT_TRUE(lReader.StartImport());
    // The caption row is not counted.
    EXPECT_EQ(lReader.GetRecordCount(), 3);
    ExpectSample(lReader);
  }
  {
    SCOPED_TRACE("MDB");
    TExportTargetFormatConverterADOAccess lWriter;
    lWriter.SetTargetPath(vDir.filePath("w.MDB"));
    ASSERT_TRUE(WriteSample(lWriter));
    TImportSourceFormatConverterADOAccess lReader;
    lReader.SetSourcePath(lWriter.TargetPath());
    DefineReaderColumns(lReader);
    // The start already checks the field types against the columns, so the writer's table types
    // must suit the types asked for here.
    ASSERT_TRUE(lReader.StartImport());
    ExpectSample(lReader);
  }
}

TEST_F(ImportTest, XlsWrittenByXlwt) {
  // Gives an interpreter that has the module, or an empty text if there is none.
  const QString lPython = exportreaders::PythonWith("xlwt");
  if (lPython.isEmpty()) GTEST_SKIP() << "python3-xlwt is not installed";
  const QString lPath = vDir.filePath("other.xls");
  // The second data row has just its first cell, for the check of missing cells. The date is
  // stored as a number with a date format, so the reader has to recognise it by the format.
  const char* kScript = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Data')
for c, h in enumerate(['Nummer', 'Menge', 'Preis', 'Datum']):
    ws.write(0, c, h)
ws.write(1, 0, u'7QX2 214-1KG40-0XB0 Größe')
ws.write(1, 1, 3)
ws.write(1, 2, 12.75)
ws.write(1, 3, datetime.date(2026, 3, 7), xlwt.easyxf(num_format_str='DD.MM.YYYY'))
ws.write(2, 0, 'X100-200')
ws2 = wb.add_sheet('Zweites Blatt')
ws2.write(0, 0, 'A')
wb.save(sys.argv[1])
)";
  const auto lRun = exportreaders::RunTool(lPython, {"-c", kScript, lPath});
  ASSERT_EQ(lRun.ExitCode, 0) << lRun.Errors.toStdString();

  tWorkbookDBHandler lBook(lPath);
  ASSERT_TRUE(lBook.OpenDatabase()) << lBook.LastOpenError().toStdString();
  // Sheets are listed as tables in workbook order, and a name with a blank stays as it is.
  EXPECT_EQ(lBook.TableList(), QStringList({"Data", "Zweites Blatt"}));
  lBook.CloseDatabase();

  // The three spellings must reach the same sheet: the plain name, the form with a trailing "$"
  // and a different case.
  for (const char* lTable : {"Data", "Data$", "DATA"}) {
    SCOPED_TRACE(lTable);
    TImportSourceFormatConverterADOExcel lReader;
    lReader.SetSourcePath(lPath);
    lReader.SetTablename(QString::fromLatin1(lTable));
    lReader.AddColumn("No", "", IT::dtText);
    lReader.AddColumn("Qty", "", IT::dtInteger);
    lReader.AddColumn("Price", "", IT::dtFloat);
    lReader.AddColumn("Date", "", IT::dtDate);
    ASSERT_TRUE(lReader.StartImport());
    EXPECT_EQ(lReader.GetColumnDefinitionEntry(3).Caption, "Datum");
    const Rows lRows = ReadAll(lReader);
    // Two, because the header row gives the captions and is not among the rows.
    ASSERT_EQ(lRows.size(), 2u);
    EXPECT_EQ(lRows[0][0].toString(), QStringLiteral("7QX2 214-1KG40-0XB0 Größe"));
    EXPECT_EQ(lRows[0][1], QVariant(3LL));
    EXPECT_EQ(lRows[0][2], QVariant(12.75));
    // A date cell without a time gives midnight.
    EXPECT_EQ(lRows[0][3].toDateTime(), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    EXPECT_EQ(lRows[1][0].toString(), "X100-200");
    // A cell absent from the sheet is unassigned, not 0.
    EXPECT_FALSE(lRows[1][1].isValid());
  }
}

TEST_F(ImportTest, AccessFieldsByPosition) {
  // Our export with the fields in another order than the definitions.
  TExportTargetFormatConverterADOAccess lWriter;
  lWriter.SetTargetPath(vDir.filePath("o.MDB"));
  // The quantity comes first in the file. The readers below define their columns the other way
  // round and so show whether fields go by position or by name.
  lWriter.AddColumn("Qty", "Menge", "", TExportDataType::dtInteger);
  lWriter.AddColumn("No", "Bestellnummer", "", TExportDataType::dtText);
  ASSERT_TRUE(lWriter.StartExport());
  lWriter.SetData("Qty", 5);
  lWriter.SetData("No", "7QX2 214-1KG40-0XB0");
  ASSERT_TRUE(lWriter.WriteColData());
  ASSERT_TRUE(lWriter.EndExport());
  {
    TImportSourceFormatConverterADOAccess lReader;
    lReader.SetSourcePath(lWriter.TargetPath());
    lReader.AddColumn("No", "", IT::dtText);
    // Asked for as text on purpose, since the part number will land in this column and would not
    // fit an integer.
    lReader.AddColumn("Qty", "", IT::dtText);
    ASSERT_TRUE(lReader.StartImport());
    // The caption comes from the first field of the file although the first column has the key
    // "No".
    EXPECT_EQ(lReader.GetColumnDefinitionEntry(0).Caption, "Menge");
    ASSERT_TRUE(lReader.ReadColData());
    // The values are crossed: the integer 5 arrives as the text "5" under "No", and the part
    // number under "Qty". A caller has to define its columns in the order of the file.
    EXPECT_EQ(lReader.GetData("No").toString(), "5");
    EXPECT_EQ(lReader.GetData("Qty").toString(), "7QX2 214-1KG40-0XB0");
  }
  {
    // An integer column over the text field stops.
    TImportSourceFormatConverterADOAccess lReader;
    lReader.SetSourcePath(lWriter.TargetPath());
    lReader.AddColumn("Qty", "", IT::dtInteger);
    // The second field is text, so the types do not match. The mismatch is found at the start,
    // before a row is read.
    lReader.AddColumn("No", "", IT::dtInteger);
    EXPECT_FALSE(lReader.StartImport());
  }
  const QString lFixture = testsupport::sharedFixtureDir() + "/access/V2003-test.mdb";
  // The checks above have already run by then, so the skip concerns just the part that needs the
  // file.
  if (!QFile::exists(lFixture)) GTEST_SKIP() << "no Access fixture";
  {
    TImportSourceFormatConverterADOAccess lReader;
    lReader.SetSourcePath(lFixture);
    lReader.SetTablename("Table1");
    // One column for each field by position, A to G, with the types the fields can be read as. The
    // key is passed on as a plain C string.
    for (const auto& [lKey, lType] : std::vector<std::pair<const char*, IT>>{{"A", IT::dtText},
                                                                             {"B", IT::dtText},
                                                                             {"C", IT::dtInteger},
                                                                             {"D", IT::dtInteger},
                                                                             {"E", IT::dtInteger},
                                                                             {"F", IT::dtFloat},
                                                                             {"G", IT::dtDate}})
      lReader.AddColumn(lKey, "", lType);
    ASSERT_TRUE(lReader.StartImport());
    ASSERT_TRUE(lReader.ReadColData());
    EXPECT_EQ(lReader.GetData("A").toString(), "abcdefg");
    EXPECT_EQ(lReader.GetData("D").toLongLong(), 222);
    EXPECT_EQ(lReader.GetData("E").toLongLong(), 333333333);
    // A small tolerance, in case the field has less precision than the literal.
    EXPECT_NEAR(lReader.GetData("F").toDouble(), 444.555, 1e-9);
    EXPECT_EQ(lReader.GetData("G").toDateTime().date(), QDate(1974, 9, 21));
  }
  {
    TImportSourceFormatConverterADOAccess lReader;
    lReader.SetSourcePath(lFixture);
    lReader.SetTablename("Table1");
    // The first field holds text, so a float column over it is refused at the start, just as with
    // the exported file.
    lReader.AddColumn("A", "", IT::dtFloat);
    EXPECT_FALSE(lReader.StartImport());
  }
}

namespace {
// Wraps the given rows into a complete worksheet. The rows go in as raw text, which lets the tests
// pass in broken markup.
QByteArray SheetXml(const QByteArray& pCells) {
  return "<?xml version=\"1.0\"?><worksheet "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         pCells + "</sheetData></worksheet>";
}

// The parts of a very small workbook. Their order matters to the tests: the shared strings are at
// index 2 and the sheet at index 3, and both are reached by index below. The default string table
// has one entry, so "0" is its one valid string index.
testsupport::TZipEntries Xlsx(const QByteArray& pSheetName, const QByteArray& pCells,
                              const QByteArray& pStrings = "<sst><si><t>Nummer</t></si></sst>") {
  return {
      {"xl/workbook.xml",
       "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"" +
           pSheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", pStrings},
      {"xl/worksheets/sheet1.xml", SheetXml(pCells)},
  };
}
}  // namespace

TEST_F(ImportTest, BadWorkbooksFailClearly) {
  // A header cell that takes string 0 and a number below it. This workbook is sound, so each
  // failure below comes from the one thing that was changed.
  const QByteArray lGood =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c></row>";
  ASSERT_TRUE(testsupport::MakeArchive(vDir.filePath("good.xlsx"), Xlsx("Data", lGood)));
  const QByteArray lGoodBytes = testsupport::readFile(vDir.filePath("good.xlsx"));
  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* Error;
  };
  // An empty Error means that the exact message is left open: each text contains the empty text,
  // and the loop checks separately that there is a message at all.
  std::vector<Case> lCases = {
      {"not a workbook", "just text", "not an Excel workbook"},
      {"truncated", lGoodBytes.left(lGoodBytes.size() / 2), ""},
      {"damaged OLE file", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x07'), ""},
  };
  // Packs the parts, reads the bytes back and adds them as a case. The assertion inside leaves
  // just the lambda, so a failed packing adds no case and the test goes on.
  const auto Add = [&](const char* pName, const testsupport::TZipEntries& pEntries, const char* pError) {
    const QString lPath = vDir.filePath(QString::fromLatin1(pName) + ".xlsx");
    ASSERT_TRUE(testsupport::MakeArchive(lPath, pEntries));
    lCases.push_back({pName, testsupport::readFile(lPath), pError});
  };
  // The string table has a single entry at index 0, so 7 points past its end.
  Add("string index out of range", Xlsx("Data", "<row><c r=\"A1\" t=\"s\"><v>7</v></c></row>"),
      "missing string");
  // XFD is the last of 16,384 columns, and XFE is the one after it.
  Add("column XFE1", Xlsx("Data", "<row><c r=\"XFE1\"><v>1</v></c></row>"), "invalid cell reference");
  // The row element is never closed, so the sheet ends in the middle of its structure.
  Add("damaged sheet", Xlsx("Data", "<row><c r=\"A1\"><v>1</v></c>"), "damaged");
  Add("not a number", Xlsx("Data", "<row><c r=\"A1\"><v>x1</v></c></row>"), "invalid number");
  // One row past the last permitted row, 1,048,576.
  Add("row beyond the limit", Xlsx("Data", "<row r=\"1048577\"><c><v>1</v></c></row>"), "invalid row");
  Add("no sheet part", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}}, "relationships");
  // A part that unpacks far beyond its packed size.
  auto lBomb = Xlsx("Data", lGood);
  // Three mebibytes of blanks, which pack down to very little. The packed file is small, so just
  // the unpacked size can trigger the refusal.
  lBomb[3].second = SheetXml(QByteArray(3 << 20, ' '));
  Add("zip bomb", lBomb, "too large");
  TWorkbookLimits lLimits;
  // One mebibyte: less than the blanks unpack to, and far more than the parts of the other cases
  // need, so those still fail for their own reason.
  lLimits.MaxPartBytes = 1 << 20;
  for (const Case& c : lCases) {
    SCOPED_TRACE(c.Name);
    TWorkbook lBook;
    QString lError;
    // Reading takes the bytes and not a path, so the kind of file has to be told from the content.
    EXPECT_FALSE(TWorkbookReader::ReadBytes(c.Bytes, lBook, lError, lLimits));
    EXPECT_FALSE(lError.isEmpty());
    EXPECT_TRUE(lError.contains(QString::fromLatin1(c.Error))) << lError.toStdString();
    // A failed read must not leave sheets that were parsed before the error.
    EXPECT_TRUE(lBook.Sheets.empty());
  }
  // Through the reader: StartImport false and nothing read.
  TImportSourceFormatConverterADOExcel lReader;
  // Index 1 is the truncated workbook. The position in the list above must stay the same for this.
  lReader.SetSourcePath(Write("bad.xlsx", lCases[1].Bytes));
  lReader.AddColumn("A", "", IT::dtText);
  EXPECT_FALSE(lReader.StartImport());
  EXPECT_TRUE(lReader.Eof());
  EXPECT_FALSE(lReader.ReadColData());
}

TEST_F(ImportTest, HostileSheetNameIsJustAName) {
  // The entities stand for quotation marks in the XML attribute, so the sheet is really named x");
  // DROP TABLE "y. A name put into an SQL statement without quoting would change that statement.
  const QByteArray lName = "x&quot;); DROP TABLE &quot;y";
  ASSERT_TRUE(testsupport::MakeArchive(
      vDir.filePath("h.xlsx"),
      Xlsx(lName, "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>0</v></c></row><row><c><v>2</v></c></row>")));
  // The cells carry no references here, so they are placed by their order. Both header cells take
  // string 0, which gives the repeated name checked below.
  tWorkbookDBHandler lBook(vDir.filePath("h.xlsx"));
  ASSERT_TRUE(lBook.OpenDatabase()) << lBook.LastOpenError().toStdString();
  EXPECT_EQ(lBook.TableList(), QStringList({"x\"); DROP TABLE \"y"}));
  // Repeated header names are told apart.
  EXPECT_EQ(lBook.GetFieldNames("x\"); DROP TABLE \"y"), QStringList({"Nummer", "Nummer2"}));
  // The name is quoted correctly here, so the refusal is about the kind of statement and not about
  // the name.
  EXPECT_FALSE(lBook.SQLExecute("DELETE FROM \"x\"\"); DROP TABLE \"\"y\""));
  // The trailing "$" is accepted for a table here as well.
  auto lData = lBook.GetDataset("x\"); DROP TABLE \"y$", dsTable);
  ASSERT_TRUE(lData);
  // The dataset stands on its first data row right after opening, and the header is not part of
  // the data.
  EXPECT_EQ(lData->Value(0).toDouble(), 2.0);
}

// Column and row are counted from zero and -1 marks an invalid reference. The letters work like
// digits in base 26 with A as 1: AA is 26 + 1 = 27, so index 26, and XFD is 24 * 676 + 6 * 26 + 4
// = 16384, so index 16383.
TEST(WorkbookCellRef, ColumnsAndRows) {
  struct Case {
    const char* Ref;
    int Column;
    int Row;
  } kCases[] = {
      {"A1", 0, 0},    {"B3", 1, 2},  {"Z10", 25, 9}, {"AA1", 26, 0}, {"XFD1048576", 16383, 1048575},
      {"XFE1", -1, 0}, {"A0", -1, 0}, {"1", -1, 0},   {"A", -1, 0},   {"A1048577", -1, 0},
      {"A-1", -1, 0},  {"ÄB1", -1, 0}};
  for (const Case& c : kCases) {
    int lRow = 0;
    // The column limit is given by the caller, while the row limit is not: A1048577 is refused
    // without one being passed.
    const int lColumn = TWorkbookReader::ParseCellRef(QString::fromUtf8(c.Ref), 16384, lRow);
    EXPECT_EQ(lColumn, c.Column) << c.Ref;
    // The row has no meaning after a refusal, so it is compared just for valid references.
    if (c.Column >= 0) {
      EXPECT_EQ(lRow, c.Row) << c.Ref;
    }
  }
}

TEST_F(ImportTest, WorkbookWithoutOptionalPartsReadsWithoutError) {
  // The header text is stored in the cell itself, so the workbook can do without a string table.
  auto lEntries =
      Xlsx("Data", "<row><c t=\"inlineStr\"><is><t>Nummer</t></is></c></row><row><c><v>4</v></c></row>");
  // Index 2 is the string table in the list that Xlsx builds.
  lEntries.erase(lEntries.begin() + 2);  // no shared strings, no styles
  ASSERT_TRUE(testsupport::MakeArchive(vDir.filePath("plain.xlsx"), lEntries));
  TWorkbook lBook;
  QString lError;
  ASSERT_TRUE(TWorkbookReader::ReadFile(vDir.filePath("plain.xlsx"), lBook, lError));
  // A success must leave no message, since a missing optional part is not worth a warning here.
  EXPECT_TRUE(lError.isEmpty()) << lError.toStdString();
  ASSERT_EQ(lBook.Sheets.size(), 1u);
  ASSERT_EQ(lBook.Sheets[0].Rows.size(), 2u);
  EXPECT_EQ(lBook.Sheets[0].Rows[0][0], QVariant("Nummer"));
  // Read directly, without column types, a number stays a double. It becomes an integer just when
  // a reader with an integer column asks for it.
  EXPECT_EQ(lBook.Sheets[0].Rows[1][0], QVariant(4.0));
}
