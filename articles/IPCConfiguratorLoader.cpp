#include "articles/IPCConfiguratorLoader.h"

#include "foundation/db/DBBackend.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// The first physical table of the logical table with its database open;
// the empty record when there is none.
tDBPhysTableInfo FirstTable(tDBBackend* pBackend, const QString& pLogicalName) {
  if (!pBackend) return tDBPhysTableInfo::Create(nullptr);
  const tDBPhysTableInfo lInfo = pBackend->GetPhysTableInfo(pLogicalName, 1);
  tDBHandler* lDB = lInfo.DBHandler;
  if (!lInfo.IsValid() || !lDB || (!lDB->DatabaseActive() && !lDB->OpenDatabase()))
    return tDBPhysTableInfo::Create(nullptr);
  return lInfo;
}

// "pFirst INNER JOIN pSecond ON pFirst.IPC_ConfigID = pSecond.IPC_ConfigID";
// pSecondRef gets the name that qualifies the second table's columns.
bool JoinOnConfigID(tDBBackend* pBackend, const tDBPhysTableInfo& pFirst, const tDBPhysTableInfo& pSecond,
                    QString& pJoin, QString& pSecondRef) {
  const QString lKey = QStringLiteral("IPC_ConfigID");
  if (!pBackend->GetJoinTableString(pFirst, pSecond, pJoin, true, mjtInner, lKey, lKey)) return false;
  pSecondRef = pBackend->GetJoinTableRef(pFirst, pSecond);
  return !pSecondRef.isEmpty();
}

// Reads forward through pSQL on the first table's database, "%1" standing
// for the first table, "%2" for the second and "%3" for the two joined on
// IPC_ConfigID; none when a table is missing or the statement fails.
std::unique_ptr<tDBDataset> QueryJoined(tDBBackend* pBackend, const QString& pFirst, const QString& pSecond,
                                        const QString& pSQL, const QVariantList& pParams = {}) {
  const tDBPhysTableInfo lFirst = FirstTable(pBackend, pFirst);
  const tDBPhysTableInfo lSecond = FirstTable(pBackend, pSecond);
  QString lJoin;
  QString lSecondRef;
  if (!lFirst.IsValid() || !lSecond.IsValid() ||
      !JoinOnConfigID(pBackend, lFirst, lSecond, lJoin, lSecondRef))
    return nullptr;
  const QString lFirstRef = SQLTools::QuoteIdentifier(lFirst.TableName);
  return lFirst.DBHandler->GetForwardDataset(pSQL.arg(lFirstRef, lSecondRef, lJoin), dsSQL, pParams);
}

QString Text(const tDBDataset& pDS, const QString& pField) {
  return pDS.AsString(pField).value_or(QString());
}

// A row's Boolean that counts as true when its column is missing or empty.
bool TrueUnlessNo(const tDBDataset& pDS, const QString& pField) {
  return pDS.AsBoolean(pField).value_or(true);
}

// The end of a forward read: true when the rows were read to the end.
bool Finished(tDBDataset& pDS) {
  const bool lOK = !pDS.Failed();
  pDS.Close();
  return lOK;
}

}  // namespace

TIPCConfiguratorLoader::~TIPCConfiguratorLoader() = default;

bool TIPCConfiguratorLoaderLMR::LoadMasterlist() {
  if (!vMasterList) return false;
  std::unique_ptr<tDBDataset> lDS = QueryJoined(
      vDBBackend, kConfigTable, kRegionTable,
      QStringLiteral("SELECT %1.*, %2.Region AS IPC2Region_Region FROM %3 ORDER BY %1.IPC_ConfigID"));
  if (!lDS) return false;
  for (; !lDS->Eof(); lDS->Next()) {
    TIPCConfigurator* lConfigurator = vMasterList->AddConfigurator(
        Text(*lDS, QStringLiteral("IPC_ConfigID")),
        qint32(lDS->AsInteger(QStringLiteral("ConfigID")).value_or(0)),
        TrueUnlessNo(*lDS, QStringLiteral("Online")), TrueUnlessNo(*lDS, QStringLiteral("Offline")),
        Text(*lDS, QStringLiteral("LangISO")), Text(*lDS, QStringLiteral("ShortDesc")),
        Text(*lDS, QStringLiteral("LongDesc")));
    if (lConfigurator) lConfigurator->AddRegion(Text(*lDS, QStringLiteral("IPC2Region_Region")));
  }
  return Finished(*lDS);
}

std::unique_ptr<TIPCConfigurators> TIPCConfiguratorLoaderLMR::Load(const TLMRTreeKey& pKey) {
  auto lResult = std::make_unique<TIPCConfigurators>(pKey, false);
  if (!vMasterList) return lResult;
  // The version as a decimal text, which SQLite compares numerically with a
  // REAL column: a single-precision 1.1 still finds the stored 1.1.
  std::unique_ptr<tDBDataset> lDS = QueryJoined(
      vDBBackend, kNodeTable, kConfigTable,
      QStringLiteral(
          "SELECT %1.IPC_ConfigID AS IPC_ConfigID, %2.ConfigID AS ConfigID, %2.LangISO AS LangISO, "
          "%2.ShortDesc AS ShortDesc, %2.LongDesc AS LongDesc FROM %3 "
          "WHERE %1.TreeType = ? AND %1.TreeVersion = ? AND %1.NodeID = ? ORDER BY %1.IPC_ConfigID"),
      {pKey.TreeType, pKey.TreeVersionAsString(QStringLiteral(".")), pKey.NodeID});
  if (!lDS) return lResult;
  const TIPCConfigurator* lPrevious = nullptr;
  for (; !lDS->Eof(); lDS->Next()) {
    const QString lID = Text(*lDS, QStringLiteral("IPC_ConfigID"));
    // One row per language: the rows of the configurator just added are skipped.
    if (lPrevious && lPrevious->Key().compare(lID, Qt::CaseInsensitive) == 0) continue;
    TIPCConfigurator* lConfigurator = vMasterList->GetConfiguratorFromIPCConfigID(lID);
    if (lConfigurator) lPrevious = lResult->AddConfigurator(lConfigurator);
  }
  Finished(*lDS);
  return lResult;
}

void TIPCConfiguratorLoaderLMR::LoadConfiguratorNodelist(const QString& pRegion, QStringList* pList) {
  if (!pList) return;
  pList->clear();
  const QString lSelect = QStringLiteral(
      "SELECT DISTINCT %1.IPC_ConfigID AS IPC_ConfigID, %1.TreeType AS TreeType, %1.TreeVersion AS "
      "TreeVersion, "
      "%1.NodeID AS NodeID FROM ");
  std::unique_ptr<tDBDataset> lDS;
  if (FirstTable(vDBBackend, kRegionTable).IsValid()) {
    lDS = QueryJoined(vDBBackend, kNodeTable, kRegionTable,
                      lSelect + QStringLiteral("%3 WHERE %2.Region = ?"), {pRegion});
  } else if (const tDBPhysTableInfo lNode = FirstTable(vDBBackend, kNodeTable); lNode.IsValid()) {
    lDS = lNode.DBHandler->GetForwardDataset(
        (lSelect + QStringLiteral("%1 WHERE %1.Region = ?")).arg(SQLTools::QuoteIdentifier(lNode.TableName)),
        dsSQL, {pRegion});
  }
  if (!lDS) return;
  for (; !lDS->Eof(); lDS->Next()) {
    const TLMRTreeKey lKey = TLMRTreeKey::Create(
        qint32(lDS->AsInteger(QStringLiteral("TreeType")).value_or(0)),
        float(lDS->AsFloat(QStringLiteral("TreeVersion")).value_or(0)), Text(*lDS, QStringLiteral("NodeID")));
    pList->append(lKey.GetKeyStr() + QLatin1Char('=') + Text(*lDS, QStringLiteral("IPC_ConfigID")));
  }
  if (!Finished(*lDS)) {
    TLogInfo::AddLog(QStringLiteral("VEXEL node list of region ") + pRegion + QStringLiteral(" incomplete"));
    pList->clear();
  }
}
