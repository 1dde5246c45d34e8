/*
 * Turns raw progress counts into part and full percentages, each function refusing a zero divisor
 * before it divides and leaving the full bar to one shared helper.
 */
#include "update-tools/PatcherProgress.h"

#include <cmath>

namespace {

std::optional<TPatcherBars> WithFull(std::optional<qint64> pPart, qint64 pFullBase, int pStepMax) {
  // With part 50, two finished steps (base 200) and four steps in all, the full bar is 250 / 4 =
  // 62.
  if (!pPart || pStepMax == 0) return std::nullopt;
  return TPatcherBars{int(*pPart), int((pFullBase + *pPart) / pStepMax)};
}

}  // namespace

std::optional<TPatcherBars> WorkProgressBars(qint64 pTotal, qint64 pDone, int pStepCount, int pStepMax) {
  if (pTotal == 0) return std::nullopt;
  return WithFull(pDone * 100 / pTotal, qint64(pStepCount) * 100, pStepMax);
}

std::optional<TPatcherBars> CopyProgressBars(double pTotal, double pDone, int pStepCount, int pStepMax) {
  const qint64 lTotal = qint64(std::trunc(pTotal));
  if (lTotal == 0) return std::nullopt;
  return WithFull(qint64(std::trunc(pDone * 100)) / lTotal, qint64(pStepCount) * 100, pStepMax);
}

std::optional<TPatcherBars> MergeProgressBars(qint64 pTableCount, qint64 pCurrentTable, qint64 pRecordCount,
                                              qint64 pCurrentRecord, int pStepCount, int pStepMax) {
  if (pTableCount == 0 || pRecordCount == 0) return std::nullopt;
  // Record 50 of 200 in table 1 of 4 gives (25 + 100) / 4 = 31.
  const qint64 lPart = (pCurrentRecord * 100 / pRecordCount + pCurrentTable * 100) / pTableCount;
  return WithFull(lPart, (qint64(pStepCount) - 1) * 100, pStepMax);
}
