// 100,000 rows of five columns (order number, quantity, price, date, text)
// read through the table readers as an import reads them: a CSV file
// through the text reader and an .xlsx workbook through the workbook
// reader, the latter both alone (into memory) and through the Excel reader
// with its SQLite copy. The floors read the same files bare: the CSV bytes
// split at line ends and dividers, the sheet unpacked with libzip and
// parsed with pugixml, its cells visited. Printed: the ratios to the
// floors. Numbers are invented.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <string>

#include "BenchRatio.h"
#include "exchange/table/ImportSourceFormatConverterADO.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"
#include "exchange/table/WorkbookReader.h"

namespace {

// Data rows without the heading. Checks on raw lines or sheet rows therefore expect kRows + 1.
constexpr int kRows = 100000;

// Dir must stay the first member, since the initialisers of Csv and Xlsx call it. The constructor
// writes both files, and the temporary directory removes them when the object is destroyed at
// program end.
struct tFiles {
  QTemporaryDir Dir;
  QString Csv = Dir.filePath(QStringLiteral("rows.csv"));
  QString Xlsx = Dir.filePath(QStringLiteral("rows.xlsx"));
  tFiles() {
    std::string lCsv = "Bestellnummer;Menge;Preis;Datum;Text\r\n";
    lxw_workbook* lBook = workbook_new(Xlsx.toUtf8().constData());
    lxw_worksheet* lSheet = workbook_add_worksheet(lBook, "Data");
    lxw_format* lDate = workbook_add_format(lBook);
    format_set_num_format(lDate, "dd.mm.yyyy");
    const char* kHead[] = {"Bestellnummer", "Menge", "Preis", "Datum", "Text"};
    for (int c = 0; c < 5; ++c) worksheet_write_string(lSheet, 0, lxw_col_t(c), kHead[c], nullptr);
    for (int r = 0; r < kRows; ++r) {
      // Row 12 becomes "7QX2 100012-0XB0;13;12,25;07.03.2026;Antrieb Halle 12". The number is
      // unique because it contains 100000 + r, while the text repeats every 50 rows.
      const std::string lNo = "7QX" + std::to_string(r % 10) + " " + std::to_string(100000 + r) + "-0XB0";
      const std::string lText = "Antrieb Halle " + std::to_string(r % 50);
      lCsv += lNo + ";" + std::to_string(r % 40 + 1) + ";" + std::to_string(r % 900) + ",25;07.03.2026;" +
              lText + "\r\n";
      // Sheet row 0 holds the headings, so data row r goes to r + 1. The cells carry the same
      // values as the CSV line above.
      worksheet_write_string(lSheet, lxw_row_t(r + 1), 0, lNo.c_str(), nullptr);
      worksheet_write_number(lSheet, lxw_row_t(r + 1), 1, r % 40 + 1, nullptr);
      // The quarter matches the ",25" of the CSV text and is exact in binary, so no rounding
      // separates the two files.
      worksheet_write_number(lSheet, lxw_row_t(r + 1), 2, r % 900 + 0.25, nullptr);
      lxw_datetime lWhen = {2026, 3, 7, 0, 0, 0};
      // A workbook stores a date as a plain number; the format lDate is what marks the cell as a
      // date.
      worksheet_write_datetime(lSheet, lxw_row_t(r + 1), 3, &lWhen, lDate);
      worksheet_write_string(lSheet, lxw_row_t(r + 1), 4, lText.c_str(), nullptr);
    }
    // Writes the file and frees the book with its sheet and format, so none of these pointers may
    // be used afterwards.
    workbook_close(lBook);
    QFile lFile(Csv);
    if (lFile.open(QIODevice::WriteOnly)) lFile.write(lCsv.data(), qint64(lCsv.size()));
  }
};

// The files are made on the first call, which main() places before the benchmarks.
tFiles& Files() {
  static tFiles s;
  return s;
}

// Declares the columns in the order in which both files hold them. The CSV and the Excel reader
// share this list, so they deliver the same five types.
void Define(TImportSourceFormatConverter& pReader) {
  pReader.AddColumn("No", {}, TImportDataType::dtText);
  pReader.AddColumn("Qty", {}, TImportDataType::dtInteger);
  pReader.AddColumn("Price", {}, TImportDataType::dtCurrency);
  pReader.AddColumn("Date", {}, TImportDataType::dtDate);
  pReader.AddColumn("Text", {}, TImportDataType::dtMemo);
}

// Ends at the end of the data or at the first row that cannot be read. A broken read therefore
// returns fewer rows, which callers notice by comparing with kRows. The import is ended in both
// cases.
int ReadRows(TImportSourceFormatConverter& pReader) {
  int lRows = 0;
  while (!pReader.Eof() && pReader.ReadColData()) {
    benchmark::DoNotOptimize(pReader.Data().data());
    ++lRows;
  }
  pReader.EndImport();
  return lRows;
}

void BM_CsvReader(benchmark::State& state) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  for (auto _ : state) {
    // A new reader for each iteration, so opening and closing the file are timed too and no state
    // carries over.
    TImportSourceFormatConverterCSV lReader;
    lReader.SetUsedFieldDivider(QStringLiteral(";"));
    lReader.SetUsedDecimalSeparator(QStringLiteral(","));
    lReader.SetSourcePath(Files().Csv);
    Define(lReader);
    // Dividers, path and columns are set before StartImport(), and rows are read only if it
    // succeeds.
    if (!lReader.StartImport() || ReadRows(lReader) != kRows) state.SkipWithError("CSV read failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvReader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorCsv(benchmark::State& state) {
  for (auto _ : state) {
    QFile lFile(Files().Csv);
    if (!lFile.open(QIODevice::ReadOnly)) state.SkipWithError("no file");
    const QByteArray lBytes = lFile.readAll();
    int lLines = 0;
    size_t lFields = 0;
    const char* p = lBytes.constData();
    const char* const lEnd = p + lBytes.size();
    while (p < lEnd) {
      // The heading line has its '\r' at offset 36, so p moves on to 38, past the "\r\n". Its four
      // dividers are counted on the way. The last line also ends in "\r\n", which puts p exactly
      // on lEnd and ends the loop.
      const char* lLineEnd = static_cast<const char*>(memchr(p, '\r', size_t(lEnd - p)));
      if (!lLineEnd) lLineEnd = lEnd;
      for (const char* f = p; f < lLineEnd; ++f) lFields += *f == ';';
      ++lLines;
      p = lLineEnd + 2;
    }
    benchmark::DoNotOptimize(lFields);
    if (lLines != kRows + 1) state.SkipWithError("floor count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FloorCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XlsxParse(benchmark::State& state) {
  for (auto _ : state) {
    TWorkbook lBook;
    QString lError;
    // The sheet is looked at only after a successful read. Its heading counts as a row here,
    // unlike in BM_XlsxReader, where the expected count is kRows.
    if (!TWorkbookReader::ReadFile(Files().Xlsx, lBook, lError) || lBook.Sheets[0].Rows.size() != kRows + 1)
      state.SkipWithError("workbook read failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_XlsxParse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XlsxReader(benchmark::State& state) {
  for (auto _ : state) {
    TImportSourceFormatConverterADOExcel lReader;
    lReader.SetSourcePath(Files().Xlsx);
    Define(lReader);
    if (!lReader.StartImport() || ReadRows(lReader) != kRows) state.SkipWithError("Excel reader failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_XlsxReader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorXlsx(benchmark::State& state) {
  for (auto _ : state) {
    int lError = 0;
    zip_t* lZip = zip_open(Files().Xlsx.toUtf8().constData(), ZIP_RDONLY, &lError);
    zip_stat_t lStat;
    // The part has this name whatever the sheet is called, here "Data". lStat.size is the unpacked
    // size, so one buffer takes the whole sheet.
    if (!lZip || zip_stat(lZip, "xl/worksheets/sheet1.xml", 0, &lStat) != 0) {
      state.SkipWithError("no sheet");
      break;
    }
    std::string lXml(lStat.size, '\0');
    zip_file_t* lFile = zip_fopen(lZip, "xl/worksheets/sheet1.xml", 0);
    zip_fread(lFile, lXml.data(), lStat.size);
    zip_fclose(lFile);
    // lXml holds its own copy of the sheet, so the archive can be closed before parsing.
    zip_close(lZip);
    pugi::xml_document lDoc;
    lDoc.load_buffer(lXml.data(), lXml.size());
    size_t lCells = 0;
    for (pugi::xml_node lRow : lDoc.child("worksheet").child("sheetData").children("row"))
      for (pugi::xml_node lCell : lRow.children("c")) lCells += lCell.child("v").text().get()[0] != 0;
    benchmark::DoNotOptimize(lCells);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FloorXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Files();  // written before any run is timed
  tRatioReporter lReporter("BM_CsvReader", "BM_FloorCsv", "CSV reader / plain split of the bytes", true);
  // Both workbook readings are set against the same floor, so their ratios can be compared
  // directly.
  lReporter.AddRatio("BM_XlsxParse", "BM_FloorXlsx", "workbook reader / bare libzip and pugixml");
  lReporter.AddRatio("BM_XlsxReader", "BM_FloorXlsx",
                     "Excel reader with its SQLite copy / bare libzip and pugixml");
  return RunWithRatio(argc, argv, "3", lReporter);
}
