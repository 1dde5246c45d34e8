/*
 * Turns an order number into its base number by laying a shape from the database over it. Init
 * reads the schema heads into vSchemaList and indexes them by key; FindBasePartNo asks
 * FindBasePartNoShape, which goes through FindSchema to the schema and takes the shape from there.
 * Sequence lists are filled in by FindSchema on demand, so const lookups can change a schema. A
 * failed read leaves no half-filled list behind, and a lookup without a shape falls back to a run
 * of "X".
 */
#include "articles/XDSAnalyzer.h"

#include <algorithm>

#include "articles/XDSOptionKeyListLoader.h"
#include "foundation/db/DBBackend.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kPNKey = QStringLiteral("PNKey");
const QString kPartNoShape = QStringLiteral("PartNoShape");
const QString kSequenzNo = QStringLiteral("SequenzNo");
const QString kMatchingKey = QStringLiteral("MatchingKey");
constexpr int kKeyLength = 4;

// Index and lookup both go through this folding, so the case of a key makes no difference; a key
// folded in one place only would not be found.
QString IndexKey(const QString& pKey) { return pKey.toCaseFolded(); }

// "SELECT <fields> FROM <table>" and pTail, every name checked and quoted;
// empty when one is missing.
QString SelectFields(tDBHandler* pDB, const QString& pTable, const QStringList& pFields,
                     const QString& pTail) {
  const QString lTable = pDB->QuotedTableName(pTable);
  QStringList lFields;
  for (const QString& lField : pFields) lFields << pDB->QuotedFieldName(pTable, lField);
  // A name that could not be quoted comes back empty, and one such name gives up the whole
  // statement. pTail is appended unchecked, so its names must be checked by the caller or be among
  // pFields.
  if (lTable.isEmpty() || lFields.contains(QString())) return QString();
  return QStringLiteral("SELECT ") + lFields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + lTable +
         pTail;
}

}  // namespace

// ---- schema --------------------------------------------------------------------------

tXDSAnalyzerSchema::tXDSAnalyzerSchema(const QString& pPNKey, bool pSequenz, const QString& pPartNoShape)
    : vPNKey(pPNKey), vPartNoShape(pPartNoShape), vSequenz(pSequenz), vSequenzListLoaded(!pSequenz) {}

QString tXDSAnalyzerSchema::GetPartNoShape(const QString& pPartNo) const {
  if (!vSequenz) return vPartNoShape;
  if (!vSequenzListLoaded) return QString();
  for (const tXDSAnalyzerSchemaEntry& lEntry : vSequenzList) {
    QString lMask = lEntry.MatchingKey;
    // TextMatchesMask is given "?" where the list has "+". The change is made on a copy, so the
    // stored entry keeps its key as read.
    lMask.replace(QLatin1Char('+'), QLatin1Char('?'));
    if (TextMatchesMask(pPartNo, lMask)) return lEntry.PartNoShape;
  }
  return QString();
}

bool tXDSAnalyzerSchema::LoadSequenzList(tDBDataset* pDS) {
  // Rows are collected apart and moved into the schema at the end, so a read that breaks off
  // midway leaves it unloaded and its old list untouched. A null or non-numeric SequenzNo counts
  // as 0 and sorts before the positive numbers.
  std::vector<tXDSAnalyzerSchemaEntry> lList;
  if (pDS) {
    const int lNo = pDS->FieldIndex(kSequenzNo);
    const int lKey = pDS->FieldIndex(kMatchingKey);
    const int lShape = pDS->FieldIndex(kPartNoShape);
    for (; !pDS->Eof(); pDS->Next()) {
      bool lNumeric = false;
      const qint32 lSequenzNo = pDS->AsString(lNo).value_or(QString()).trimmed().toInt(&lNumeric);
      lList.push_back({lNumeric ? lSequenzNo : 0, pDS->AsString(lKey).value_or(QString()),
                       pDS->AsString(lShape).value_or(QString())});
    }
    if (pDS->Failed()) return false;
  }
  if (lList.empty()) return false;
  // The column is text: "10" follows "9" as a number, not before "2".
  std::stable_sort(lList.begin(), lList.end(),
                   [](const auto& pA, const auto& pB) { return pA.SequenzNo < pB.SequenzNo; });
  vSequenzList = std::move(lList);
  vSequenzListLoaded = true;
  return true;
}

// ---- analyser ------------------------------------------------------------------------

tXDSAnalyzer::tXDSAnalyzer(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {}

tXDSAnalyzer::~tXDSAnalyzer() = default;

bool tXDSAnalyzer::Init(const QString& pETabTableName, const QString& pKTabTableName) {
  vETabTableName = pETabTableName;
  vKTabTableName = pKTabTableName;
  // The index points into vSchemaList, so both are emptied together. The prepared statements go as
  // well, since they were built for the former table names.
  vSchemaListIndex.clear();
  vSchemaList.clear();
  vStatements.Clear();
  vInitialized = false;
  if (!vDBBackend) return false;
  const tDBPhysTableInfo lTable = vDBBackend->GetPhysTableInfo(vKTabTableName, 1);
  tDBHandler* lDB = XDSOpenTableHandler(lTable);
  if (!lDB) return false;
  const QString lSQL =
      SelectFields(lDB, lTable.TableName, {kPNKey, QStringLiteral("Sequenz"), kPartNoShape},
                   QStringLiteral(" ORDER BY ") + lDB->QuotedFieldName(lTable.TableName, kPNKey));
  const std::unique_ptr<tDBDataset> lDS = lSQL.isEmpty() ? nullptr : lDB->GetForwardDataset(lSQL, dsSQL);
  if (!lDS) return false;
  for (; !lDS->Eof(); lDS->Next()) {
    const QString lKey = lDS->AsString(0).value_or(QString());
    const bool lSequenz = lDS->AsString(1).value_or(QString()).trimmed() == kSequenceMark;
    vSchemaList.push_back(
        std::make_unique<tXDSAnalyzerSchema>(lKey, lSequenz, lDS->AsString(2).value_or(QString())));
    // The first schema of a key is the one found.
    if (!vSchemaListIndex.contains(IndexKey(lKey)))
      vSchemaListIndex.insert(IndexKey(lKey), vSchemaList.back().get());
  }
  if (lDS->Failed()) {
    vSchemaListIndex.clear();
    vSchemaList.clear();
    return false;
  }
  vInitialized = true;
  TLogInfo::AddLog(QStringLiteral("XDS Analyzer: ") + QString::number(vSchemaList.size()) +
                   QStringLiteral(" schemas"));
  return true;
}

// The schema is returned even when its list could not be read; its shape is then empty and
// FindBasePartNoShape uses the fallback.
tXDSAnalyzerSchema* tXDSAnalyzer::FindSchema(const QString& pPartNo) const {
  tXDSAnalyzerSchema* lSchema = vSchemaListIndex.value(IndexKey(pPartNo.left(kKeyLength)), nullptr);
  if (lSchema && !lSchema->SequenzListLoaded()) LoadSequenzList(*lSchema);
  return lSchema;
}

void tXDSAnalyzer::LoadSequenzList(tXDSAnalyzerSchema& pSchema) const {
  if (!vDBBackend) return;
  const tDBPhysTableInfo lTable = vDBBackend->GetPhysTableInfo(vETabTableName, 1);
  tDBHandler* lDB = XDSOpenTableHandler(lTable);
  if (!lDB) return;
  tDBDataset* lDS = vStatements.Open(
      lTable.TableName, lDB,
      [&] {
        const QString lKey = lDB->QuotedFieldName(lTable.TableName, kPNKey);
        const QString lNo = lDB->QuotedFieldName(lTable.TableName, kSequenzNo);
        if (lKey.isEmpty() || lNo.isEmpty()) return QString();
        // The database orders SequenzNo as it is stored; the schema sorts again by value, and this
        // order decides among equal values.
        return SelectFields(lDB, lTable.TableName, {kSequenzNo, kMatchingKey, kPartNoShape},
                            QStringLiteral(" WHERE ") + lKey + QStringLiteral(" = ? ORDER BY ") + lNo);
      },
      {pSchema.PNKey()});
  const tDBCloseAfterRead lClose(lDS);
  pSchema.LoadSequenzList(lDS);
}

QString tXDSAnalyzer::FindBasePartNoShape(const tPartNoRec& pPartNo) const {
  const QString lNumber = pPartNo.NumberWithoutZOptionTag();
  QString lShape;
  if (const tXDSAnalyzerSchema* lSchema = FindSchema(lNumber)) lShape = lSchema->GetPartNoShape(lNumber);
  // A number of 12 characters gives twelve "X", one of 25 gives twenty, which also cuts the base
  // number to 20.
  if (lShape.isEmpty())
    lShape = QString(std::min<qsizetype>(lNumber.size(), kMaxShapeLength), QLatin1Char('X'));
  return lShape;
}

tPartNoRec tXDSAnalyzer::FindBasePartNo(const tPartNoRec& pPartNo) const {
  // Only numbers of norm byte kind "F" have base numbers.
  if (pPartNo.GetNormByteKind() != 1) return tPartNoRec();
  const QString lShape = FindBasePartNoShape(pPartNo);
  // The number is cut to the shape's length before the overlay: "7QX2214A" under "XXXX.XX" is cut
  // to "7QX2214" and becomes "7QX2.14". When the shape is the longer one, the loop ends with the
  // number.
  QString lBase = pPartNo.NumberWithoutZOptionTag().left(lShape.size());
  for (qsizetype q = 0; q < lBase.size(); ++q)
    if (lShape[q] != QLatin1Char('X')) lBase[q] = lShape[q];
  return tPartNoRec::Create(lBase, QStringLiteral("F"));
}
