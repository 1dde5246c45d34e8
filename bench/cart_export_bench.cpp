// A cart of 2,000 article positions in 20 groups exported as position list
// (32 columns) into an .xlsx workbook and a CSV file, through the whole
// cart export as the window runs it (without dialogs). The floors write the
// same cell values, taken once from the export's own database form, with
// bare libxlsxwriter calls and with std::to_chars and fwrite. Printed: the
// ratios of each export to its floor. Numbers are invented.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "BenchCart.h"
#include "BenchRatio.h"
#include "carts/SCPositionGroup.h"
#include "exchange/cart/SCExport.h"

namespace {

// Two real exports of one cart are timed against two bare writers of the same cells. Export() runs
// the complete export for a file name and a filter number; the benchmarks call it in their loops,
// and Cells() calls it once in a third form to read the values back for the floors. Cart, folder
// and cell table are statics built on first use. Each benchmark therefore touches Cart() or
// Cells() ahead of its loop, or the building would be counted in its time.
constexpr int kGroups = 20;
constexpr int kPerGroup = 100;

// The export's dialogs answered at once: the file, no question, no window.
struct TDirectUi : TCommonExportUi {
  QString Path;
  int Filter = 0;
  // The offered filters and suggestions are ignored; Path and Filter must be set before the export
  // starts.
  bool AskSaveFile(const std::vector<TCommonExportFileFilter>&, const QString&, const QString&,
                   QString& pPath, int& pFilterIndex) override {
    pPath = Path;
    pFilterIndex = Filter;
    return true;
  }
  bool AskYesNo(const QString&, const QString&, const QString&) override { return true; }
  // The work runs directly in the calling thread, so its whole cost falls into the measured time
  // and its result is passed on unchanged.
  bool RunWithProgress(const QString&, const QString&, double, const std::function<bool()>& pWork) override {
    return pWork();
  }
  void StepProgress() override {}
};

TSCPositionGroup& Cart() {
  static std::unique_ptr<TSCPositionGroup> sRoot = [] {
    auto lRoot = TSCPositionGroup::CreateAsRoot(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
    // Counts on across the groups, so each position asks for its own record: group 3, position 7
    // takes record 307.
    int lIndex = 0;
    for (int g = 0; g < kGroups; ++g) {
      TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(QStringLiteral("Gruppe %1").arg(g));
      for (int p = 0; p < kPerGroup; ++p) {
        auto lPos = std::make_unique<TSCPositionArticle>();
        lPos->LoadFrom(*benchcart::Record(lIndex++), true);
        lPos->SetLPriceTypeTag(QStringLiteral("LP2"));
        lPos->SetPosNumber(lGroup->GetNewValidPosNum());
        // Quantities cycle from 1 to 9: p = 8 gives 9, p = 9 gives 1 again.
        lPos->SetPosQty(1 + p % 9);
        lGroup->Append(std::move(lPos));
      }
    }
    return lRoot;
  }();
  return *sRoot;
}

QTemporaryDir& Folder() {
  static QTemporaryDir sDir;
  return sDir;
}

// Filter and file extension are chosen together by the callers: 0 with CSV, 2 with XLSX, 3 with
// MDB. The old file is removed first, so every run creates its file anew, and the export object is
// fresh each time.
bool Export(const QString& pName, int pFilter) {
  const QString lPath = Folder().filePath(pName);
  QFile::remove(lPath);
  TDirectUi lUi;
  lUi.Path = lPath;
  lUi.Filter = pFilter;
  TSCExportPosList lExport;
  lExport.SetCart(&Cart());
  return lExport.GO(lUi);
}

using Cell = std::variant<std::monostate, std::string, double>;
// Captions and the cells of a row share the column order. An empty cell is a monostate and keeps
// its place, so later columns do not shift.
struct Table {
  std::vector<std::string> Captions;
  std::vector<std::vector<Cell>> Rows;
};

// The cell values of the position list, taken once from its database form.
const Table& Cells() {
  static const Table sTable = [] {
    Table lTable;
    if (!Export(QStringLiteral("cells.MDB"), 3)) return lTable;
    sqlite3* lDB = nullptr;
    // Despite its MDB extension the exported file is opened as a SQLite database.
    sqlite3_open_v2(QFile::encodeName(Folder().filePath(QStringLiteral("cells.MDB"))).constData(), &lDB,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* lStmt = nullptr;
    sqlite3_prepare_v2(lDB, "SELECT * FROM Data", -1, &lStmt, nullptr);
    for (int c = 0; c < sqlite3_column_count(lStmt); ++c)
      lTable.Captions.push_back(sqlite3_column_name(lStmt, c));
    while (sqlite3_step(lStmt) == SQLITE_ROW) {
      std::vector<Cell> lRow;
      for (int c = 0; c < sqlite3_column_count(lStmt); ++c) {
        // SQLite keeps a type per value, not per column, so it is asked for each cell. Integers
        // become doubles too, which leaves the floors with one kind of number; NULL becomes an
        // empty cell.
        switch (sqlite3_column_type(lStmt, c)) {
          case SQLITE_INTEGER:
          case SQLITE_FLOAT:
            lRow.emplace_back(sqlite3_column_double(lStmt, c));
            break;
          case SQLITE_TEXT:
            lRow.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, c))));
            break;
          default:
            lRow.emplace_back();
        }
      }
      lTable.Rows.push_back(std::move(lRow));
    }
    sqlite3_finalize(lStmt);
    sqlite3_close(lDB);
    return lTable;
  }();
  return sTable;
}

void BM_PosListXlsx(benchmark::State& state) {
  Cart();
  for (auto _ : state)
    if (!Export(QStringLiteral("list.XLSX"), 2)) state.SkipWithError("the export failed");
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
// Wall clock time, so that waiting for the disk counts as well.
BENCHMARK(BM_PosListXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorXlsx(benchmark::State& state) {
  const Table& lTable = Cells();
  const std::string lPath = QFile::encodeName(Folder().filePath(QStringLiteral("floor.xlsx"))).toStdString();
  for (auto _ : state) {
    lxw_workbook_options lOptions{};
    // In this mode libxlsxwriter keeps only the current row in memory, so rows must be written in
    // ascending order, as the loops below do.
    lOptions.constant_memory = LXW_TRUE;
    lxw_workbook* lBook = workbook_new_opt(lPath.c_str(), &lOptions);
    lxw_worksheet* lSheet = workbook_add_worksheet(lBook, "Data");
    for (size_t c = 0; c < lTable.Captions.size(); ++c)
      worksheet_write_string(lSheet, 0, lxw_col_t(c), lTable.Captions[c].c_str(), nullptr);
    // Sheet row 0 holds the captions, so Rows[0] goes to sheet row 1. Empty cells are not written
    // at all.
    for (size_t r = 0; r < lTable.Rows.size(); ++r)
      for (size_t c = 0; c < lTable.Rows[r].size(); ++c) {
        const Cell& lCell = lTable.Rows[r][c];
        if (const auto* lText = std::get_if<std::string>(&lCell))
          worksheet_write_string(lSheet, lxw_row_t(r + 1), lxw_col_t(c), lText->c_str(), nullptr);
        else if (const auto* lNumber = std::get_if<double>(&lCell))
          worksheet_write_number(lSheet, lxw_row_t(r + 1), lxw_col_t(c), *lNumber, nullptr);
      }
    // The close assembles the file and frees the workbook, so it belongs inside the timed loop.
    if (workbook_close(lBook) != LXW_NO_ERROR) state.SkipWithError("the floor workbook failed");
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_FloorXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PosListCsv(benchmark::State& state) {
  Cart();
  for (auto _ : state)
    if (!Export(QStringLiteral("list.CSV"), 0)) state.SkipWithError("the export failed");
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_PosListCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorCsv(benchmark::State& state) {
  const Table& lTable = Cells();
  const std::string lPath = QFile::encodeName(Folder().filePath(QStringLiteral("floor.csv"))).toStdString();
  for (auto _ : state) {
    // Binary mode keeps the line ends exactly as written below.
    FILE* lFile = std::fopen(lPath.c_str(), "wb");
    std::string lLine;
    for (size_t c = 0; c < lTable.Captions.size(); ++c)
      lLine += (c ? ";\"" : "\"") + lTable.Captions[c] + "\"";
    lLine += "\r\n";
    std::fwrite(lLine.data(), 1, lLine.size(), lFile);
    // Large enough for any double in its shortest form. to_chars adds no terminating zero, so the
    // text is taken up to the returned end pointer.
    char lNumber[32];
    for (const auto& lRow : lTable.Rows) {
      lLine.clear();
      for (size_t c = 0; c < lRow.size(); ++c) {
        // The separator precedes every cell but the first, empty ones included: 1, empty and a
        // become 1;;"a".
        if (c) lLine += ';';
        if (const auto* lText = std::get_if<std::string>(&lRow[c])) {
          lLine += '"';
          lLine += *lText;
          lLine += '"';
        } else if (const auto* lValue = std::get_if<double>(&lRow[c])) {
          const auto lEnd = std::to_chars(lNumber, lNumber + sizeof lNumber, *lValue).ptr;
          lLine.append(lNumber, lEnd);
        }
      }
      lLine += "\r\n";
      std::fwrite(lLine.data(), 1, lLine.size(), lFile);
    }
    // Closing flushes the buffered rest, so that writing is timed too.
    std::fclose(lFile);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_FloorCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The workbook pair goes in through the constructor, the CSV pair through AddRatio; in both, the
// export is named before its floor.
int main(int argc, char** argv) {
  tRatioReporter lReporter("BM_PosListXlsx", "BM_FloorXlsx",
                           "position list as workbook / bare libxlsxwriter (goal 1.5x)", true);
  lReporter.AddRatio("BM_PosListCsv", "BM_FloorCsv", "position list as CSV / to_chars and fwrite (goal 3x)");
  return RunWithRatio(argc, argv, "3", lReporter);
}
