#pragma once
// How the patcher turns the progress reports of package extraction, file
// copying, rollback and database merge into its two bars: the part bar
// for the current step and the full bar for the current package, which
// counts steps (vCompleteStepCount of vCompleteStepMax) of 100 each.
// Integer arithmetic truncating toward zero; a report whose divisor is 0
// gives nothing, and the bars stay.
#include <QtGlobal>
#include <optional>

struct TPatcherBars {
  int vPart = 0;
  int vFull = 0;
};

// Extraction (total 100, done the percent of the file) and rollback (total
// the entries, done those restored): part = done * 100 div total, full =
// (part + step count * 100) div step max.
std::optional<TPatcherBars> WorkProgressBars(qint64 pTotal, qint64 pDone, int pStepCount, int pStepMax);
// The block-wise copy in bytes as floating values: part = trunc(done * 100)
// div trunc(total); full as for WorkProgressBars.
std::optional<TPatcherBars> CopyProgressBars(double pTotal, double pDone, int pStepCount, int pStepMax);
// The merge: part = (record * 100 div records + table * 100) div tables,
// full = ((step count - 1) * 100 + part) div step max; the step count has
// already been raised for the database being merged.
std::optional<TPatcherBars> MergeProgressBars(qint64 pTableCount, qint64 pCurrentTable, qint64 pRecordCount,
                                              qint64 pCurrentRecord, int pStepCount, int pStepMax);
