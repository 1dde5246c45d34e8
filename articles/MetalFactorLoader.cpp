/*
 * Fills the controller's percent key mapper from the percent table. LoadData opens the first
 * physical table, has a row reader look up the column positions once, then walks the forward
 * dataset and hands each accepted row to the mapper. Errors are logged where they are found and
 * travel up as null or false. LoadData takes nothing back on failure, so rows added before a bad
 * one stay with the mapper.
 */
#include "articles/MetalFactorLoader.h"

#include <array>
#include <optional>

#include "articles/MetalFactorController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

void LogError(const QString& pTable, const QString& pReason) {
  TLogInfo::AddLog(QStringLiteral("Metal table ERROR: ") + pTable + QStringLiteral(": ") + pReason);
}

// One row of the percent table by column position; false (logged) for a
// value that is not a number. NULL reads as 0.
class TPercentRowReader {
 public:
  TPercentRowReader(const tDBDataset& pDS, const QString& pTable) : vDS(pDS), vTable(pTable) {}

  // Must succeed before Read, which relies on the positions found here. ATZ1 and ATZ2 hold base
  // and width, so the steps start at ATZ3: index 0 reads ATZ3, index 79 reads ATZ82.
  bool Columns() {
    vKey = Column(QStringLiteral("M_Key"));
    vBase = Column(QStringLiteral("ATZ1"));
    vWidth = Column(QStringLiteral("ATZ2"));
    for (int i = 0; i < TMFPercentDataEntry::kPercentCount; ++i)
      vSteps[size_t(i)] = Column(QStringLiteral("ATZ") + QString::number(i + 3));
    return !vFailed;
  }

  // Goes through the whole row even after a bad value, so on false the outputs may be a mix of
  // real values and defaults and must not be used. vFailed is not reset, so later calls on the
  // same reader fail too.
  bool Read(qint32& pKey, Currency& pBase, Currency& pWidth, TMFPercentDataEntry::tPercentData& pPercent) {
    pKey = qint32(Value(vKey, vDS.AsInteger(vKey), qint64(0)));
    pBase = Currency::FromDouble(Value(vBase, vDS.AsCurrency(vBase), 0.0));
    pWidth = Currency::FromDouble(Value(vWidth, vDS.AsCurrency(vWidth), 0.0));
    for (size_t i = 0; i < pPercent.size(); ++i) pPercent[i] = Value(vSteps[i], vDS.AsFloat(vSteps[i]), 0.0);
    return !vFailed;
  }

 private:
  int Column(const QString& pName) {
    const int lIndex = vDS.FieldIndex(pName);
    if (lIndex < 0) Fail(QStringLiteral("no column ") + pName);
    return lIndex;
  }

  // An empty optional can mean NULL or an unreadable value; IsNull tells the two apart, and only
  // the second counts as a failure.
  template <typename T>
  T Value(int pColumn, const std::optional<T>& pValue, T pDefault) {
    if (pValue) return *pValue;
    if (!vDS.IsNull(pColumn)) Fail(QStringLiteral("no number in column ") + vDS.FieldName(pColumn));
    return pDefault;
  }

  // Only the first reason is logged, so a table lacking many columns gives one line instead of
  // dozens.
  void Fail(const QString& pReason) {
    if (!vFailed) LogError(vTable, pReason);
    vFailed = true;
  }

  // Held by reference: the dataset must outlive the reader.
  const tDBDataset& vDS;
  QString vTable;
  int vKey = -1;
  int vBase = -1;
  int vWidth = -1;
  std::array<int, TMFPercentDataEntry::kPercentCount> vSteps{};
  bool vFailed = false;
};

}  // namespace

std::unique_ptr<tDBDataset> TMetalFactorLoader::OpenFirstPhysicalTable(tDBBackend* pSource,
                                                                       const QString& pLogicalTable) {
  const tDBPhysTableInfo lInfo = pSource->GetPhysTableInfo(pLogicalTable, 1);
  tDBHandler* lDB = lInfo.DBHandler;
  if (!lInfo.IsValid() || !lDB) {
    LogError(pLogicalTable, QStringLiteral("no physical table"));
    return nullptr;
  }
  if (!lDB->DatabaseActive() && !lDB->OpenDatabase()) {
    LogError(pLogicalTable, QStringLiteral("database not open"));
    return nullptr;
  }
  std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(lInfo.TableName, dsTable);
  if (!lDS || !lDS->Active()) {
    LogError(pLogicalTable, QStringLiteral("cannot be opened: ") + lDB->LastErrorText());
    return nullptr;
  }
  return lDS;
}

// Must be asked after the row loop, because Eof alone does not tell a complete read from a broken
// one.
bool TMetalFactorLoader::ReadFailed(const tDBDataset& pDS, const QString& pLogicalTable) {
  if (pDS.Failed()) LogError(pLogicalTable, QStringLiteral("read broke off"));
  return pDS.Failed();
}

bool TMetalFactorLoaderPMDPC::LoadData(tDBBackend* pSource) {
  if (!pSource || !vMetalFactorController) return false;
  const std::unique_ptr<tDBDataset> lDS = OpenFirstPhysicalTable(pSource, kPercentTable);
  if (!lDS) return false;
  TPercentRowReader lReader(*lDS, kPercentTable);
  if (!lReader.Columns()) return false;

  TMFPercentKeyMapper& lMapper = vMetalFactorController->PercentKeyMapper();
  int lRows = 0;
  for (; !lDS->Eof(); lDS->Next()) {
    qint32 lKey = 0;
    Currency lBase;
    Currency lWidth;
    TMFPercentDataEntry::tPercentData lPercent{};
    if (!lReader.Read(lKey, lBase, lWidth, lPercent)) return false;
    // A NULL key reads as 0 and is skipped here too, without a log line and without being counted.
    if (lKey <= 0) continue;
    // A step of no width would be divided by.
    if (lWidth <= Currency()) {
      LogError(kPercentTable, QStringLiteral("key ") + QString::number(lKey) +
                                  QStringLiteral(" refused: the notation step ATZ2 is not above 0"));
      continue;
    }
    if (!lMapper.Add(lKey, lBase, lWidth, lPercent)) return false;
    ++lRows;
  }
  if (ReadFailed(*lDS, kPercentTable)) return false;
  TLogInfo::AddLog(QStringLiteral("Metal percent table: ") + QString::number(lRows) +
                   QStringLiteral(" rows"));
  return true;
}
