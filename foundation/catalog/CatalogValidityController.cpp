/*
 * Picks the stage that applies on a given date and finds the message file that goes with it.
 * LoadStages turns numbered settings values into stages through AddStage; the date lookups end in
 * the list's GetStage, which compares dates as plain integers. Stages and message folder must be
 * set before the current message is asked for. Nothing is cached: each call for the current stage
 * looks at the clock again.
 */
#include "foundation/catalog/CatalogValidityController.h"

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"

namespace {

// Zero stands for missing, malformed, negative and overflowing text alike, so callers test only
// for a value above 0.
int PositiveInt(const QString& pText) {
  bool ok = false;
  const int value = pText.trimmed().toInt(&ok);
  return ok && value > 0 ? value : 0;
}

// The digits run from year to day, so integer order is date order: 5 March 2024 gives 2024 * 10000
// + 3 * 100 + 5 = 20240305.
int DateNumber(const QDate& pDate) {
  return pDate.isValid() ? pDate.year() * 10000 + pDate.month() * 100 + pDate.day() : 0;
}

}  // namespace

tCatalogValidityStage::tCatalogValidityStage(int pID, const QString& pSPath, int pDate)
    : vStageID(pID), vStageDate(pDate), vStageMsgFile(pSPath) {}

// The result points into vItems, so a later Add or Clear can invalidate it.
const tCatalogValidityStage* tCatalogValidityStageList::GetStage(int pDate) const {
  const tCatalogValidityStage* best = nullptr;
  for (const tCatalogValidityStage& stage : vItems) {
    if (stage.StageDate() > pDate) continue;
    if (!best || stage.StageDate() > best->StageDate()) best = &stage;
  }
  return best;
}

tCatalogValidityController::tCatalogValidityController(TLangStringHookFunc pOnGetLString)
    : FOnGetLString(std::move(pOnGetLString)) {}

bool tCatalogValidityController::AddStage(const QString& pSettingsStr) {
  const qsizetype first = pSettingsStr.indexOf(QLatin1Char(','));
  const qsizetype second = first < 0 ? -1 : pSettingsStr.indexOf(QLatin1Char(','), first + 1);
  if (second < 0) return true;
  // Only the first two commas split: "2, 20250101,a,b.txt" gives ID 2, date 20250101 and file
  // "a,b.txt".
  const int id = PositiveInt(pSettingsStr.left(first));
  const int date = PositiveInt(pSettingsStr.mid(first + 1, second - first - 1));
  const QString file = pSettingsStr.mid(second + 1);
  if (id > 0 && date > 0 && !file.isEmpty()) vStages.Add(tCatalogValidityStage(id, file, date));
  return true;
}

void tCatalogValidityController::LoadStages(const TReadSettingFunc& pReadSetting) {
  if (!pReadSetting) return;
  // A gap ends the loading: with Stage1 and Stage3 set, Stage3 is not reached. An incomplete value
  // does not end it.
  for (int n = 1;; ++n) {
    const QString value = pReadSetting(QStringLiteral("Validity/Stage") + QString::number(n));
    if (value.isEmpty()) break;
    AddStage(value);
  }
}

const tCatalogValidityStage* tCatalogValidityController::GetStageForDate(const QDateTime& pDate) const {
  return GetStageForDate(pDate.isValid() ? DateNumber(pDate.date()) : 0);
}

const tCatalogValidityStage* tCatalogValidityController::GetStageForDate(int pDate) const {
  return vStages.GetStage(pDate);
}

const tCatalogValidityStage* tCatalogValidityController::CurrentStage() const {
  return GetStageForDate(QDateTime::currentDateTime());
}

int tCatalogValidityController::CurrentStageID() const {
  const tCatalogValidityStage* stage = CurrentStage();
  return stage ? stage->StageID() : 0;
}

QString tCatalogValidityController::CurrentStageMessageFile() const {
  const tCatalogValidityStage* stage = CurrentStage();
  if (!stage) return {};
  const QString file = stage->StageMessageFile();
  // A refused name ends like a missing stage, with an empty result, so ShowCurrentStageMessage
  // shows nothing and returns false.
  if (!IsNameInsideFolder(file)) {
    TLogInfo::AddLog(QStringLiteral("ERROR Validity Message File refused: ") + file);
    return {};
  }
  const QString root = NormalizePathSeparators(vMsgPathRoot);
  const QString folder = WithTrailingSlash(root);
  const QString found = ResolveFileNoCase(folder, file);
  // A missing file is still named, so that the window tells what it misses.
  return found.isEmpty() ? folder + NormalizePathSeparators(file) : found;
}

bool tCatalogValidityController::ShowCurrentStageMessage(const TShowTextfileProc& pShow) const {
  const QString file = CurrentStageMessageFile();
  if (file.isEmpty() || !pShow) return false;
  const QString close = QStringLiteral("Schließen");
  pShow(file, FOnGetLString ? FOnGetLString(QStringLiteral("IDBUTTON_CLOSE"), QString(), close) : close);
  return true;
}
