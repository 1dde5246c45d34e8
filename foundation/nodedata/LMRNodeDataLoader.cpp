/*
 * Reads page kinds, node data rows and filter captions, each from the first physical table behind
 * a logical table. All three queries go through OpenFirstPhysTable and walk the rows forward once.
 * The page kinds have to be loaded before the node data, since a row finds its page only through
 * the shared definition list. An order data row starts a second query for the same node, whose
 * captions are attached to the new item.
 */
#include "foundation/nodedata/LMRNodeDataLoader.h"

#include <vector>

#include "foundation/db/DBBackend.h"
#include "foundation/log/LogInfo.h"

namespace {

// The three placeholders are bound by position, so their order must match the list that
// NodeKeyParams builds.
const QString kNodeKeyCondition = QStringLiteral(" WHERE TreeType = ? AND Version = ? AND NodeID = ?");

// Runs pCommand on the first physical table of a logical table, "[*PTNT*]"
// standing for its quoted name, reading forward. None when the table is
// missing or the statement fails (logged by the handle).
std::unique_ptr<tDBDataset> OpenFirstPhysTable(tDBBackend* pSource, const QString& pLogicalTableName,
                                               const QString& pCommand, const QVariantList& pParams = {}) {
  if (!pSource) return nullptr;
  const tDBPhysTableInfo lInfo = pSource->GetPhysTableInfo(pLogicalTableName, 1);
  tDBHandler* lDB = lInfo.DBHandler;
  if (!lInfo.IsValid() || !lDB) return nullptr;
  if (!lDB->DatabaseActive() && !lDB->OpenDatabase()) return nullptr;
  const QString lTable = lDB->QuotedTableName(lInfo.TableName);
  if (lTable.isEmpty()) return nullptr;
  QString lCommand = pCommand;
  // A table name cannot be bound as a parameter, so the quoted name is put into the text; the key
  // values still travel as parameters.
  lCommand.replace(tDBBackend::kPhysTablePlaceholder, lTable, Qt::CaseInsensitive);
  return lDB->GetForwardDataset(lCommand, dsSQL, pParams);
}

// The node's key as the tables hold it; the version as a decimal number with
// a full stop, which SQLite compares numerically with a REAL column.
QVariantList NodeKeyParams(const TLMRTreeKey& pKey) {
  return {pKey.TreeType, pKey.TreeVersionAsString(QStringLiteral(".")), pKey.NodeID};
}

QString Text(const tDBDataset& pDS, const QString& pField) {
  return pDS.AsString(pField).value_or(QString());
}

qint32 Integer(const tDBDataset& pDS, const QString& pField) {
  return qint32(pDS.AsInteger(pField).value_or(0));
}

}  // namespace

TLMRNodeDataDefinitionLoader::~TLMRNodeDataDefinitionLoader() = default;

TLMRNodeDataLoader::~TLMRNodeDataLoader() = default;

bool TLMRNodeDataDefinitionLoaderCAT::LoadNodeDataDefinition(tDBBackend* pSource) {
  tLMRNodeDataPageDefinitionList* lList = vLMRNodeDataPageDefinitionList;
  if (!lList) return false;
  // Added before the table is opened, so node images still find their definition when the table is
  // missing.
  lList->Add(tLMRNodeDataPageDefinitionItem::kNodeImageID, QStringLiteral("*"), QString(), 0, 0);
  std::unique_ptr<tDBDataset> lDS =
      OpenFirstPhysTable(pSource, kTableName, QStringLiteral("SELECT * FROM [*PTNT*]"));
  if (!lDS) return false;
  for (; !lDS->Eof(); lDS->Next())
    lList->Add(Text(*lDS, QStringLiteral("ID")), Text(*lDS, QStringLiteral("LangISO")),
               Text(*lDS, QStringLiteral("Text")), Integer(*lDS, QStringLiteral("Order")),
               Integer(*lDS, QStringLiteral("ContentType")));
  const bool lOK = !lDS->Failed();  // read to the end, not broken off
  lDS->Close();
  return lOK;
}

bool TLMRNodeDataLoaderCAT::LoadNodeData(tDBBackend* pSource) {
  tLMRNodeDataItem* lNode = vLMRNodeDataItem;
  if (!lNode || !vLMRNodeDataPageDefinitionList) return false;
  try {
    std::unique_ptr<tDBDataset> lDS = OpenFirstPhysTable(
        pSource, kNodeDataTableName,
        QStringLiteral("SELECT * FROM [*PTNT*]") + kNodeKeyCondition + QStringLiteral(" ORDER BY DataOrder"),
        NodeKeyParams(lNode->TreeKey()));
    if (!lDS) return false;
    // Checked once for the whole result: a table without this column still loads, and its items
    // get an empty description.
    const bool lHasDescription = lDS->FieldExists(QStringLiteral("DataLinkDescription"));
    for (; !lDS->Eof(); lDS->Next()) {
      tLMRNodeDataPageDefinitionPtr lDefinition =
          vLMRNodeDataPageDefinitionList->GetDefinition(Text(*lDS, QStringLiteral("DataPage")));
      if (!lDefinition) continue;
      tLMRNodeDataPageDataItem* lItem =
          lNode->AddData(std::move(lDefinition), Text(*lDS, QStringLiteral("LangISO")),
                         Text(*lDS, QStringLiteral("DataType")), Text(*lDS, QStringLiteral("DataLink")),
                         lHasDescription ? Text(*lDS, QStringLiteral("DataLinkDescription")) : QString(),
                         Integer(*lDS, QStringLiteral("DataOrder")));
      // Only "*" items whose definition has content type 1 become ndtOrderData. When no headers
      // are found the item stays without them, and the load as a whole does not fail.
      if (lItem && lItem->DataTypeT() == ndtOrderData) lItem->SetData(LoadFilterHeaders(pSource));
    }
    const bool lOK = !lDS->Failed();  // read to the end, not broken off
    lDS->Close();
    return lOK;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Node data ERROR: ") + lNode->TreeKey().GetKeyStr() +
                     QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
}

std::unique_ptr<TPartNoTecDataFilterHeaders> TLMRNodeDataLoaderCAT::LoadFilterHeaders(tDBBackend* pSource) {
  std::unique_ptr<tDBDataset> lDS = OpenFirstPhysTable(
      pSource, kFilterHeaderTableName, QStringLiteral("SELECT * FROM [*PTNT*]") + kNodeKeyCondition,
      NodeKeyParams(vLMRNodeDataItem->TreeKey()));
  if (!lDS) return nullptr;
  auto lHeaders = std::make_unique<TPartNoTecDataFilterHeaders>();
  const int lLangField = lDS->FieldIndex(QStringLiteral("LangISO"));
  std::vector<int> lCaptionFields;
  // The column positions are looked up once for all rows; number 7 gives the name Caption07.
  for (int lNo = 1; lNo <= kFilterCaptionCount; ++lNo)
    lCaptionFields.push_back(lDS->FieldIndex(QStringLiteral("Caption") + QString::asprintf("%.2d", lNo)));
  for (; !lDS->Eof(); lDS->Next()) {
    const QString lLangISO = lDS->AsString(lLangField).value_or(QString());
    for (int lNo = 1; lNo <= kFilterCaptionCount; ++lNo) {
      const QString lCaption = lDS->AsString(lCaptionFields[size_t(lNo - 1)]).value_or(QString());
      // The first gap ends the row: with Caption01 and Caption03 filled but Caption02 empty, only
      // index 0 is added.
      if (lCaption.isEmpty()) break;
      lHeaders->Add(lNo - 1, lLangISO, lCaption);
    }
  }
  const bool lOK = !lDS->Failed();  // read to the end, not broken off
  lDS->Close();
  // Captions of a read that broke off are dropped as a whole, so a filter never shows only part of
  // its headers.
  if (!lOK || lHeaders->UsedHeaders() == 0) return nullptr;
  return lHeaders;
}
