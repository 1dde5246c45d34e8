/*
 * Maps logical table names to numbered physical tables spread over several database files and runs
 * commands against them. Init registers the link database, then LoadTableDefinitions turns the
 * rows of TableDefinitions into handlers and tDBPhysTableInfo entries; the header values come last
 * because their table is found through those entries. LoadDataFromPhysicalTableList walks the
 * entries of one logical name and hands their rows to a fill function. vDBList and vLogicalTables
 * own the objects, while the two indexes and the table entries hold bare pointers into them, so an
 * owned object must outlive its entries.
 */
#include "foundation/db/DBBackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "foundation/db/DAOTools.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// A logical name, so TableDefinitions decides which file and physical table hold the header.
const QString kHeaderTableName = QStringLiteral("Header");

QString Ms(const QElapsedTimer& pTimer) { return QString::number(pTimer.elapsed()); }

// Handles registered without opening open on first use.
bool EnsureOpen(tDBHandler* pDB) { return pDB && (pDB->DatabaseActive() || pDB->OpenDatabase()); }

QString FolderOf(const QString& pPath) { return QFileInfo(pPath).absolutePath(); }

TAtomarDateTime DateValue(const tDBDataset& pDS, const QString& pField) {
  const std::optional<QDateTime> lValue = pDS.AsDateTime(pField);
  return lValue ? TAtomarDateTime::Create(QDateTimeToDateTime(*lValue)) : TAtomarDateTime{};
}

}  // namespace

// Gives a database file one spelling, since handlers are found by comparing path text. The path
// becomes absolute and loses its dot segments; if nothing exists under that spelling, a lookup
// without regard to case may supply the real one. A result does not prove that the file exists:
// without a match the cleaned path comes back.
QString NormalizeDBPath(const QString& pDBPath) {
  if (pDBPath.isEmpty()) return {};
  const QString lPath = QDir::cleanPath(QFileInfo(NormalizePathSeparators(pDBPath)).absoluteFilePath());
  if (QFileInfo::exists(lPath)) return lPath;
  const QString lReal = ResolvePathNoCase(lPath);
  // A match ending in a slash is a folder and cannot be the database, so the cleaned path is kept.
  return lReal.isEmpty() || lReal.endsWith(QLatin1Char('/')) ? lPath : lReal;
}

// ---- tDBPhysTableInfo --------------------------------------------------------

tDBPhysTableInfo tDBPhysTableInfo::Create(const QString& pLogTableName, const QString& pPhysTableName,
                                          qint32 pCount, tDBHandler* pDBHandler, bool pLinkedToMainDB,
                                          const QString& pDataKeys) {
  tDBPhysTableInfo lInfo;
  lInfo.LogTableName = pLogTableName;
  lInfo.TableName = pPhysTableName;
  lInfo.sCount = pCount;
  lInfo.DBHandler = pDBHandler;
  lInfo.LinkedToMainDB = pLinkedToMainDB;
  lInfo.DataKeys = pDataKeys;
  return lInfo;
}

// The "no table" value that lookups return on a miss; callers test it with IsValid().
tDBPhysTableInfo tDBPhysTableInfo::Create(std::nullptr_t) { return tDBPhysTableInfo{}; }

// Tests whether DataKeys contains the text, not whether it equals it: "B" is compared as "*B*" and
// so matches the keys "A;B;C". An empty argument sets no condition and matches every table.
bool tDBPhysTableInfo::DataKeysMatch(const QString& pCompareKeys) const {
  if (pCompareKeys.isEmpty()) return true;
  return TextMatchesMask(DataKeys, QLatin1Char('*') + pCompareKeys + QLatin1Char('*'));
}

// ---- tDBHeaderData -----------------------------------------------------------

tDBHeaderData tDBHeaderData::Create(std::nullptr_t) { return tDBHeaderData{}; }

// Names are compared with regard to case. An unknown name gives false and leaves pValue as it was;
// a known name gives true even when the header holds no value for it. Both dates come out as the
// text of their integer form.
bool tDBHeaderData::GetValueFromDataName(const QString& pDataName, QString& pValue) const {
  if (pDataName == QLatin1String("HEADER.RELEASE")) {
    pValue = Release.vValue;
  } else if (pDataName == QLatin1String("HEADER.VALIDFROM")) {
    pValue = QString::number(ValidFrom.GetAsInteger());
  } else if (pDataName == QLatin1String("HEADER.DATAFROM")) {
    pValue = QString::number(DataFrom.GetAsInteger());
  } else if (pDataName == QLatin1String("HEADER.SWRELEASE")) {
    pValue = SWRelease.GetAsString();
  } else if (pDataName == QLatin1String("HEADER.DESCRIPTION")) {
    pValue = Description.vValue;
  } else {
    return false;
  }
  return true;
}

// Tests the prefix alone, so a name can pass here and still be unknown to GetValueFromDataName.
bool tDBHeaderData::IsHeaderDataName(const QString& pDataName) {
  return pDataName.startsWith(QLatin1String("HEADER."), Qt::CaseSensitive);
}

// ---- tDBLogicalTableInfo -----------------------------------------------------

tDBLogicalTableInfo::tDBLogicalTableInfo(const QString& pOriginalTableName)
    : vOriginalTableName(pOriginalTableName) {}

// Turns an exception while the list grows into false. Equal numbers are not checked here;
// AddPhysTableFromDefinition does that before the call.
bool tDBLogicalTableInfo::AddPhysTableInfo(const tDBPhysTableInfo& pInfo) {
  try {
    vPhysTableList.push_back(pInfo);
  } catch (...) {
    return false;
  }
  return true;
}

int tDBLogicalTableInfo::GetPhysTableCountForDataKeys(const QString& pCompareKeys) const {
  if (pCompareKeys.isEmpty()) return PhysTableCount();
  int lCount = 0;
  for (const tDBPhysTableInfo& lInfo : vPhysTableList) lCount += lInfo.DataKeysMatch(pCompareKeys) ? 1 : 0;
  return lCount;
}

// pCount is the table's number from the definition (sCount), not its position in the list. The
// result is a copy, but its DBHandler still points to the handler owned by the backend.
tDBPhysTableInfo tDBLogicalTableInfo::GetPhysTableInfo(qint32 pCount) const {
  for (const tDBPhysTableInfo& lInfo : vPhysTableList)
    if (lInfo.sCount == pCount) return lInfo;
  return tDBPhysTableInfo::Create(nullptr);
}

// ---- tDBBackend --------------------------------------------------------------

struct tDBBackend::tDefinitionRow {
  // Position in the sorted result, from 1; it does not identify the row in the table itself.
  int vRowNo = 0;
  QString vLogicalName;
  QString vPhysName;
  // Number of the physical table within its logical table, from 1; each number may be registered
  // once per logical name.
  qint32 vCount = 1;
  bool vLink = false;
  edbDatabaseType vDBType = dtNone;
  QString vDataKeys;
  // Empty when the path in the definition was refused; no handler can then be found for the row.
  QString vDBFile;
};

tDBBackend::tDBBackend() = default;

// The tables and the path index go first because they point to handlers. Then all handlers are
// closed before the list destroys them.
tDBBackend::~tDBBackend() {
  vLogicalTableIndex.clear();
  vLogicalTables.clear();
  vDBListIndex.clear();
  for (const auto& lDB : vDBList) lDB->CloseDatabase();
  vDBList.clear();
}

// Places the link database beside the master: for a master "/data/main.db" the path is "/data/"
// plus kLinkDBFileName. Without a master path there is no link database either.
bool tDBBackend::Init(const QString& pMasterDBPath, edbDatabaseType pMasterDBType) {
  const QString lLink = pMasterDBPath.isEmpty()
                            ? QString()
                            : WithTrailingSlash(FolderOf(NormalizeDBPath(pMasterDBPath))) + kLinkDBFileName;
  return Init(pMasterDBPath, pMasterDBType, lLink);
}

// Takes the master's folder as the root against which the relative paths in TableDefinitions are
// resolved.
bool tDBBackend::Init(const QString& pMasterDBPath, edbDatabaseType pMasterDBType,
                      const QString& pLinkDBPath) {
  const QString lRoot =
      pMasterDBPath.isEmpty() ? QString() : WithTrailingSlash(FolderOf(NormalizeDBPath(pMasterDBPath)));
  return Init(pMasterDBPath, lRoot, pMasterDBType, pLinkDBPath);
}

bool tDBBackend::Init(const QString& pMasterDBPath, const QString& pAlternativeDBRoot,
                      edbDatabaseType pMasterDBType, const QString& pLinkDBPath) {
  return Init(pMasterDBPath, pAlternativeDBRoot, pMasterDBType, pLinkDBPath, QString());
}

// The other overloads end here. Handlers and logical tables from an earlier call are not cleared,
// only the header values are.
bool tDBBackend::Init(const QString& pMasterDBPath, const QString& pAlternativeDBRoot,
                      edbDatabaseType pMasterDBType, const QString& pLinkDBPath, const QString& pDBPassword) {
  TLogInfo::AddLog(QStringLiteral("Master DB Path: ") + pMasterDBPath);
  TLogInfo::AddLog(QStringLiteral("DB Root Path: ") + pAlternativeDBRoot);
  TLogInfo::AddLog(QStringLiteral("Link DB Path: ") + pLinkDBPath);
  TLogInfo::AddLog(QStringLiteral("DB Type: ") + QString::number(int(pMasterDBType)));
  const QString lMaster = NormalizeDBPath(pMasterDBPath);
  // Has to be set before LoadTableDefinitions, which gets the link database through LinkDB() and
  // this path.
  vLinkDBPath = NormalizeDBPath(pLinkDBPath);
  bool lResult = true;
  // Opened for writing because CreateLink stores rows in it. If this fails, the master is not read
  // at all. When both paths are equal no handler is added here, and LinkDB() finds the one
  // registered for the master.
  if (!vLinkDBPath.isEmpty() && vLinkDBPath != lMaster)
    lResult = AddDBHandler(vLinkDBPath, pMasterDBType, true, false, pDBPassword);
  if (lResult && !lMaster.isEmpty()) {
    vHeaderData = tDBHeaderData::Create(nullptr);
    lResult = LoadTableDefinitions(lMaster, pAlternativeDBRoot, pMasterDBType, pDBPassword);
    // Runs even after a failed load, since the header table may be among the rows registered
    // before the failure.
    LoadHeaderData();
  }
  return lResult;
}

// Adds to the logical tables already present, so several databases can contribute to one name.
// Their numbers must differ: a row whose name and number are already registered fails and ends the
// load. The header values stay those of the master.
bool tDBBackend::AddAdditionalDB(const QString& pDBPath, const QString& pAlternativeDBRoot,
                                 edbDatabaseType pDBType, const QString& pDBPassword) {
  return LoadTableDefinitions(NormalizeDBPath(pDBPath), pAlternativeDBRoot, pDBType, pDBPassword);
}

// Builds a second backend with the same tables but its own read-only handlers, without reading
// TableDefinitions again. Handlers open here are opened there too, the others stay closed until
// first use. Null when a file is gone or cannot be opened.
std::unique_ptr<tDBBackend> tDBBackend::NewReadOnlySet() const {
  auto lSet = std::make_unique<tDBBackend>();
  // Maps each handler of this backend to its copy, so that pointers can be translated below.
  QHash<const tDBHandler*, tDBHandler*> lOwn;
  for (const auto& lDB : vDBList) {
    std::unique_ptr<tDBHandler> lCopy = lSet->CreateDBHandler(lDB->DatabasePath(), lDB->DBType());
    if (!lCopy) return nullptr;
    lCopy->SetReadOnly(true);
    if (lDB->DatabaseActive() && !lCopy->OpenDatabase()) return nullptr;
    lOwn.insert(lDB.get(), lCopy.get());
    lSet->vDBList.push_back(std::move(lCopy));
  }
  // The keys are taken over unchanged, so a path finds the matching handler in both sets.
  for (auto lIt = vDBListIndex.cbegin(); lIt != vDBListIndex.cend(); ++lIt)
    lSet->vDBListIndex.insert(lIt.key(), lOwn.value(lIt.value()));
  for (const auto& lTable : vLogicalTables) {
    auto lCopy = std::make_unique<tDBLogicalTableInfo>(lTable->OriginalTableName());
    for (tDBPhysTableInfo lInfo : lTable->PhysTableList()) {
      // Without this the copied entry would use this backend's handler and dangle once this
      // backend is destroyed.
      lInfo.DBHandler = lOwn.value(lInfo.DBHandler);
      lCopy->AddPhysTableInfo(lInfo);
    }
    // The pointer must be taken before the move, which leaves lCopy null. It stays valid
    // afterwards because the move passes on ownership and the table itself keeps its address.
    lSet->vLogicalTableIndex.insert(lTable->OriginalTableName().toCaseFolded(), lCopy.get());
    lSet->vLogicalTables.push_back(std::move(lCopy));
  }
  lSet->vLinkDBPath = vLinkDBPath;
  lSet->vHeaderData = vHeaderData;
  lSet->vTableNameSuffix = vTableNameSuffix;
  lSet->vLinkAllTables = vLinkAllTables;
  lSet->vWithDBOpen = vWithDBOpen;
  return lSet;
}

tDBLogicalTableInfo* tDBBackend::GetLogicalTableInfo(const QString& pOriginalTableName) const {
  return vLogicalTableIndex.value(pOriginalTableName.toCaseFolded(), nullptr);
}

int tDBBackend::GetPhysTableCount(const QString& pOriginalTableName) const {
  const tDBLogicalTableInfo* lInfo = GetLogicalTableInfo(pOriginalTableName);
  return lInfo ? lInfo->PhysTableCount() : 0;
}

tDBPhysTableInfo tDBBackend::GetPhysTableInfo(const QString& pOriginalTableName, qint32 pIndex) const {
  const tDBLogicalTableInfo* lInfo = GetLogicalTableInfo(pOriginalTableName);
  return lInfo ? lInfo->GetPhysTableInfo(pIndex) : tDBPhysTableInfo::Create(nullptr);
}

// Names in the order of registration, suffix included; tables first named by an additional
// database follow those of the master.
QStringList tDBBackend::LogicalTableNames() const {
  QStringList lNames;
  for (const auto& lTable : vLogicalTables) lNames.append(lTable->OriginalTableName());
  return lNames;
}

// Runs pCommand once per matching physical table, with the placeholder replaced by that table's
// name. The result tells whether reading went without error, pDataFound whether the fill function
// accepted data; an unknown logical name gives true with pDataFound false. False comes from a read
// that broke off or from an exception, including one thrown by the fill function.
bool tDBBackend::LoadDataFromPhysicalTableList(const QString& pLogicalTableName, const QString& pMatchParam,
                                               const QString& pCommand, edbDatasetType pDSType,
                                               bool pStopAfterFirstFound,
                                               const tDataFillFunctionParam& pFillFunction, bool& pDataFound,
                                               const QVariantList& pParams) {
  pDataFound = false;
  const tDBLogicalTableInfo* lTable = GetLogicalTableInfo(pLogicalTableName);
  if (!lTable) return true;
  try {
    // Tables are fetched by number, so the numbers have to run from 1 without gaps: with 1, 2 and
    // 3 the loop asks for exactly these, and a number above the table count is not reached.
    for (int lCount = 1; lCount <= lTable->PhysTableCount(); ++lCount) {
      const tDBPhysTableInfo lInfo = lTable->GetPhysTableInfo(lCount);
      if (!lInfo.IsValid() || !lInfo.DBHandler || !lInfo.DataKeysMatch(pMatchParam)) continue;
      tDBHandler* lDB = lInfo.DBHandler;
      // A database that cannot be opened is passed over, and the remaining tables are still read.
      if (!EnsureOpen(lDB)) continue;
      // The placeholder takes the name as the schema has it, quoted for SQL.
      const QString lName = pDSType == dsSQL ? lDB->QuotedTableName(lInfo.TableName) : lInfo.TableName;
      if (lName.isEmpty()) continue;
      // A fresh copy for each table, because the replacement removes the placeholder from the
      // text.
      QString lCommand = pCommand;
      lCommand.replace(kPhysTablePlaceholder, lName, Qt::CaseInsensitive);
      QElapsedTimer lTimer;
      lTimer.start();
      // Fill functions read forward; no row is copied.
      std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(lCommand, pDSType, pParams);
      TLogInfo::AddLog(Ms(lTimer) + QStringLiteral(" -> ") + lCommand);
      if (!lDS) continue;
      // Lets the fill function tell which physical table the rows come from.
      lDS->SetTag(lCount);
      if (!lDS->IsEmpty()) {
        lTimer.restart();
        // Data taken from any table counts, not only from the last one.
        if (pFillFunction && pFillFunction(lDS.get())) pDataFound = true;
        TLogInfo::AddLog(Ms(lTimer) + QStringLiteral(" -> FILLDATA"));
      }
      // Asked while the dataset is still open, so that Close runs before either way out.
      // pDataFound may already be true from this or an earlier table when false is returned, so
      // the result has to be checked first.
      const bool lFailed = lDS->Failed();
      lDS->Close();
      // A read that broke off is not the end of the table's data.
      if (lFailed) {
        TLogInfo::AddLog(QStringLiteral("LoadDataFromPhysicalTableList ERROR: ") + pLogicalTableName +
                         QStringLiteral(": reading stopped on an error: ") + lCommand);
        return false;
      }
      // Rows alone do not end the search: if the fill function returns false for table 1, table 2
      // is still tried.
      if (pDataFound && pStopAfterFirstFound) break;
    }
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("LoadDataFromPhysicalTableList ERROR: ") + pLogicalTableName +
                     QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    return false;
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("LoadDataFromPhysicalTableList ERROR: ") + pLogicalTableName);
    return false;
  }
  return true;
}

namespace {

// The quoted reference of the second table of a join on the first table's
// handle: schema.table when it lives in another database, which is then
// attached to the first one. Empty when that fails.
QString SecondTableRef(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable) {
  const QString lTable = SQLTools::QuoteIdentifier(pSecondTable.TableName);
  // Within one file, or when a handler is missing, the plain table name is enough and nothing is
  // attached.
  if (!pFirstTable.DBHandler || !pSecondTable.DBHandler ||
      pFirstTable.DBHandler->DatabasePath() == pSecondTable.DBHandler->DatabasePath())
    return lTable;
  tDBHandler* lDB = pFirstTable.DBHandler;
  if (!EnsureOpen(lDB)) return {};
  // The attachment belongs to the first table's handler, so the finished statement has to run on
  // that handler.
  const QString lSchema = lDB->AttachDatabase(pSecondTable.DBHandler->DatabasePath());
  return lSchema.isEmpty() ? QString() : SQLTools::QuoteIdentifier(lSchema) + QLatin1Char('.') + lTable;
}

}  // namespace

// For callers that write their own join condition: it yields the same reference that
// GetJoinTableString puts after JOIN, so columns can be qualified to match. Empty when a table
// name is missing or the second database cannot be attached.
QString tDBBackend::GetJoinTableRef(const tDBPhysTableInfo& pFirstTable,
                                    const tDBPhysTableInfo& pSecondTable) {
  if (pFirstTable.TableName.isEmpty() || pSecondTable.TableName.isEmpty()) return {};
  return SecondTableRef(pFirstTable, pSecondTable);
}

// With pAddFirstTableRefToString pResult is overwritten, otherwise the join is appended, which
// allows chains. Tables A and B with mjtInner and the condition "A.x = B.y" give, quotes left out,
// "A INNER JOIN B ON A.x = B.y"; a second call without the flag adds the next JOIN behind it.
// pConnectionPart enters the SQL as it stands. On false pResult is unchanged.
bool tDBBackend::GetJoinTableString(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable,
                                    QString& pResult, bool pAddFirstTableRefToString, TDBJoinType pJoinType,
                                    const QString& pConnectionPart) {
  if (pFirstTable.TableName.isEmpty() || pSecondTable.TableName.isEmpty()) return false;
  const QString lFirst = SQLTools::QuoteIdentifier(pFirstTable.TableName);
  const QString lSecond = SecondTableRef(pFirstTable, pSecondTable);
  if (lFirst.isEmpty() || lSecond.isEmpty()) return false;
  QString lJoin;
  switch (pJoinType) {
    case mjtInner:
      lJoin = QStringLiteral(" INNER JOIN ");
      break;
    case mjtRight:
      lJoin = QStringLiteral(" RIGHT JOIN ");
      break;
    case mjtLeft:
    // An unknown join type is treated as a left join, which keeps all rows of the first table.
    default:
      lJoin = QStringLiteral(" LEFT JOIN ");
      break;
  }
  if (pAddFirstTableRefToString) pResult = lFirst;
  pResult += lJoin + lSecond + QStringLiteral(" ON ") + pConnectionPart;
  return true;
}

bool tDBBackend::GetJoinTableString(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable,
                                    QString& pResult, bool pAddFirstTableRefToString, TDBJoinType pJoinType,
                                    const QString& pFirstField, const QString& pSecondField) {
  // The second database must be open as well, because its own handler looks up the second field
  // name.
  if (!EnsureOpen(pFirstTable.DBHandler) || !EnsureOpen(pSecondTable.DBHandler)) return false;
  const QString lFirstField = pFirstTable.DBHandler->QuotedFieldName(pFirstTable.TableName, pFirstField);
  const QString lSecondField = pSecondTable.DBHandler->QuotedFieldName(pSecondTable.TableName, pSecondField);
  // Qualified by the schema too, so equal table names of two databases stay apart.
  const QString lSecondRef = SecondTableRef(pFirstTable, pSecondTable);
  if (lFirstField.isEmpty() || lSecondField.isEmpty() || lSecondRef.isEmpty()) return false;
  const QString lConnection = SQLTools::QuoteIdentifier(pFirstTable.TableName) + QLatin1Char('.') +
                              lFirstField + QStringLiteral(" = ") + lSecondRef + QLatin1Char('.') +
                              lSecondField;
  // The called overload asks for the second table's reference again. Attaching the same file twice
  // must therefore yield the same schema name, or the condition would name a schema that the JOIN
  // does not.
  return GetJoinTableString(pFirstTable, pSecondTable, pResult, pAddFirstTableRefToString, pJoinType,
                            lConnection);
}

// An absent dataset or field gives an invalid QVariant rather than an error.
QVariant tDBBackend::GetDataFromFieldname(const tDBDataset* pDS, const QString& pFieldName) {
  if (!pDS || !pDS->FieldExists(pFieldName)) return {};
  return pDS->Value(pFieldName);
}

// Unlike GetDBHandler this accepts a path in any form, because it normalizes the argument and
// compares it with the handlers' own paths one by one.
tDBHandler* tDBBackend::FindDBHandlerByPath(const QString& pDBPath) const {
  const QString lPath = NormalizeDBPath(pDBPath).toUpper();
  for (const auto& lDB : vDBList)
    if (lDB->DatabasePath().toUpper() == lPath) return lDB.get();
  return nullptr;
}

tDBHandler* tDBBackend::GetDBListEntry(int pIndex) const {
  if (pIndex < 0 || pIndex >= DBListCount()) return nullptr;
  return vDBList[size_t(pIndex)].get();
}

tDBHandler* tDBBackend::LinkDB() const { return vLinkDBPath.isEmpty() ? nullptr : GetDBHandler(vLinkDBPath); }

// Expects a path already normalized; only case is evened out here. A relative path or one with
// other separators finds nothing.
tDBHandler* tDBBackend::GetDBHandler(const QString& pDBPath) const {
  return vDBListIndex.value(pDBPath.toCaseFolded(), nullptr);
}

// Null also when no database exists at the path, so callers need a single check and do not
// register a handler for a missing file.
std::unique_ptr<tDBHandler> tDBBackend::CreateDBHandler(const QString& pDBPath, edbDatabaseType pDBType) {
  std::unique_ptr<tDBHandler> lDB = tDBHandler::CreateDBHandlerFromType(pDBPath, pDBType);
  if (lDB && !lDB->DatabaseExists()) lDB.reset();
  return lDB;
}

// Registers a handler once per path. Without pOpen it stays closed until EnsureOpen needs it.
bool tDBBackend::AddDBHandler(const QString& pDBPath, edbDatabaseType pDBType, bool pOpen, bool pReadOnly,
                              const QString& pDBPassword) {
  if (tDBHandler* lDB = GetDBHandler(pDBPath)) {
    // The latest request decides the mode of a shared handler; the password passed with it is not
    // used.
    lDB->SetReadOnly(pReadOnly);
    return pOpen ? lDB->OpenDatabase() : true;
  }
  std::unique_ptr<tDBHandler> lDB = CreateDBHandler(pDBPath, pDBType);
  if (!lDB) return false;
  TLogInfo::AddLog(QStringLiteral("Add DB Handler: ") + pDBPath + QStringLiteral(" OK"));
  lDB->SetReadOnly(pReadOnly);
  // Only an Access origin keeps it (for its converter); SQLite has none.
  lDB->SetDBPassword(pDBPassword);
  // Comes before the registration, so a handler that fails to open is destroyed and leaves no
  // entry behind.
  if (pOpen && !lDB->OpenDatabase()) return false;
  vDBListIndex.insert(pDBPath.toCaseFolded(), lDB.get());
  vDBList.push_back(std::move(lDB));
  return true;
}

// Adding a known name again changes nothing; the spelling of the first registration stays.
bool tDBBackend::AddLogicalTable(const QString& pName) {
  if (!GetLogicalTableInfo(pName)) {
    auto lTable = std::make_unique<tDBLogicalTableInfo>(pName);
    vLogicalTableIndex.insert(pName.toCaseFolded(), lTable.get());
    vLogicalTables.push_back(std::move(lTable));
  }
  return GetLogicalTableInfo(pName) != nullptr;
}

// Resolves a path from TableDefinitions below the root: with root "/data" both "sub/a.db" and
// "/sub/a.db" become "/data/sub/a.db". Empty when IsNameInsideFolder rejects the path.
QString tDBBackend::DefinitionDBFile(const QString& pDBRoot, const QString& pRelPath) const {
  QString lRel = NormalizePathSeparators(pRelPath).trimmed();
  // A leading separator still meant "below the root" when the two were joined.
  while (lRel.startsWith(QLatin1Char('/'))) lRel.remove(0, 1);
  // Has to follow the removal of leading separators, so that the check sees the path relative to
  // the root.
  if (!IsNameInsideFolder(lRel)) return {};
  const QString lFound = ResolveFileNoCase(pDBRoot, lRel);
  if (!lFound.isEmpty() && !lFound.endsWith(QLatin1Char('/'))) return QDir::cleanPath(lFound);
  // With no such file the path is still returned as written, so the caller can name it in the log
  // when no handler can be made.
  return QDir::cleanPath(WithTrailingSlash(pDBRoot) + lRel);
}

// Expects a normalized pDBPath. A database without TableDefinitions is valid and adds nothing. The
// load stops at the first row that fails, and the rows before it stay registered.
bool tDBBackend::LoadTableDefinitions(const QString& pDBPath, const QString& pDBRoot, edbDatabaseType pDBType,
                                      const QString& pDBPassword) {
  tDBHandler* lDB = GetDBHandler(pDBPath);
  if (!lDB) {
    if (!AddDBHandler(pDBPath, pDBType, true, true, pDBPassword)) {
      TLogInfo::AddLog(QStringLiteral("Init Data ERROR: database not available: ") + pDBPath);
      return false;
    }
    lDB = GetDBHandler(pDBPath);
  }
  if (!EnsureOpen(lDB)) {
    TLogInfo::AddLog(QStringLiteral("Init Data ERROR: database not available: ") + pDBPath);
    return false;
  }
  if (!lDB->TableExists(kTableDefinitionsName)) {
    TLogInfo::AddLog(QStringLiteral("Init Data: no TableDefinitions in ") + pDBPath);
    return true;
  }
  // NOCASEU is not one of SQLite's built-in collations, so the connection must have registered it
  // or the query fails. Sorting by sCount registers the physical tables of a name in ascending
  // order.
  std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(
      QStringLiteral("Select * from TableDefinitions order by OrigTableName COLLATE NOCASEU, sCount"), dsSQL);
  if (!lDS) {
    TLogInfo::AddLog(QStringLiteral("Init Data ERROR: TableDefinitions not readable in ") + pDBPath);
    return false;
  }
  TLogInfo::AddLog(QStringLiteral("Init Data from TableDefinitions"));
  lDS->First();

  // A link database that cannot be opened only means that no links are created; the tables are
  // registered all the same.
  tDBHandler* lLinkDB = LinkDB();
  if (lLinkDB) {
    TLogInfo::AddLog(QStringLiteral("Link DB check: ") + lLinkDB->DatabasePath());
    if (EnsureOpen(lLinkDB))
      TLogInfo::AddLog(QStringLiteral("Link DB Assigned: ") + lLinkDB->DatabasePath());
    else
      lLinkDB = nullptr;
  }

  const QString lRoot = pDBRoot.isEmpty() ? WithTrailingSlash(FolderOf(pDBPath)) : NormalizePathSeparators(pDBRoot);
  // The column is optional; without it, or with NULL in it, the row takes the type of the defining
  // database.
  const bool lHasDBType = lDS->FieldExists(QStringLiteral("DBType"));
  bool lOK = true;
  int lRowNo = 0;
  for (; lOK && !lDS->Eof(); lDS->Next()) {
    ++lRowNo;
    tDefinitionRow lRow;
    lRow.vRowNo = lRowNo;
    lRow.vLogicalName = lDS->AsString(QStringLiteral("OrigTableName")).value_or(QString()) + vTableNameSuffix;
    TLogInfo::AddLog(QStringLiteral("Init Data: ") + lRow.vLogicalName);
    // The loop's Next() still runs after continue, so a skipped row cannot hold up the loop.
    if (lRow.vLogicalName.isEmpty()) continue;
    lRow.vCount = qint32(lDS->AsInteger(QStringLiteral("sCount")).value_or(0));
    // NULL, zero and negative numbers become 1, because numbering starts there.
    if (lRow.vCount <= 0) lRow.vCount = 1;
    lRow.vPhysName = lDS->AsString(QStringLiteral("PhysTableName")).value_or(QString());
    // The fallback includes the suffix: "Orders" with the suffix "_X" and no PhysTableName gives
    // "Orders_X" for both names.
    if (lRow.vPhysName.isEmpty()) lRow.vPhysName = lRow.vLogicalName;
    lRow.vDataKeys = lDS->AsString(QStringLiteral("DataKeys")).value_or(QString());
    lRow.vLink = lDS->AsBoolean(QStringLiteral("LinkToMainDB")).value_or(false);
    lRow.vDBType = pDBType;
    const QString lRelPath = lDS->AsString(QStringLiteral("PhysTableDBPath")).value_or(QString());
    if (!lRelPath.isEmpty()) {
      lRow.vDBFile = DefinitionDBFile(lRoot, lRelPath);
      if (lRow.vDBFile.isEmpty())
        TLogInfo::AddLog(
            QStringLiteral("Init Data ERROR: database path refused, it leaves the database root: ") +
            lRelPath);
      const std::optional<qint64> lType =
          lHasDBType ? lDS->AsInteger(QStringLiteral("DBType")) : std::nullopt;
      // The range is checked before the cast so that a stray number does not become an undefined
      // type. dtNone passes; the row then needs a handler already registered for its file.
      if (lType && *lType >= dtNone && *lType <= dtADOACC) lRow.vDBType = edbDatabaseType(*lType);
    } else {
      // No path means that the table lies in the database that defines it.
      lRow.vDBFile = lDB->DatabasePath();
    }
    lOK = AddPhysTableFromDefinition(lRow, lLinkDB, pDBPassword);
    if (!lOK)
      TLogInfo::AddLog(QStringLiteral("Init Data ERROR: TableDefinitions row ") + QString::number(lRowNo) +
                       QStringLiteral(" of ") + pDBPath + QStringLiteral(" failed: ") + lRow.vLogicalName +
                       QStringLiteral(", count ") + QString::number(lRow.vCount) +
                       QStringLiteral(", database ") + lRow.vDBFile);
  }
  // A broken read ends the loop just as the last row does; only Failed() tells the two apart.
  if (lDS->Failed()) {
    TLogInfo::AddLog(QStringLiteral("Init Data ERROR: TableDefinitions not read to the end in ") + pDBPath);
    lOK = false;
  }
  lDS->Close();
  return lOK;
}

// Creates the link if asked for, registers the logical name, finds or adds the handler and finally
// enters the physical table. A failed link is only logged, since reading goes through the source
// file's handler and not through the link.
bool tDBBackend::AddPhysTableFromDefinition(const tDefinitionRow& pRow, tDBHandler* pLinkDB,
                                            const QString& pDBPassword) {
  const bool lLink = pRow.vLink || vLinkAllTables;
  if (lLink && pLinkDB && !pRow.vDBFile.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Create Link Data: ") + pRow.vLogicalName);
    // The number gets at least two digits: "Orders" with 3 becomes "Orders_03", with 12
    // "Orders_12" and with 123 "Orders_123".
    const QString lLinkName = pRow.vLogicalName + QString::asprintf("_%.2d", pRow.vCount);
    if (!TDAOTools::CreateLink(pRow.vDBFile, pRow.vPhysName, pLinkDB, lLinkName, pDBPassword))
      TLogInfo::AddLog(QStringLiteral("Create Link ERROR"));
  }
  // Happens before the handler is known, so a name can exist with no physical tables; loading from
  // it then finds no data but reports no error.
  AddLogicalTable(pRow.vLogicalName);
  tDBLogicalTableInfo* lTable = GetLogicalTableInfo(pRow.vLogicalName);

  tDBHandler* lDB = nullptr;
  if (!pRow.vDBFile.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Get DB Handle: ") + pRow.vDBFile);
    lDB = GetDBHandler(pRow.vDBFile);
    // Added read-only, and opened at once only if vWithDBOpen is set.
    if (!lDB && pRow.vDBType != dtNone &&
        AddDBHandler(pRow.vDBFile, pRow.vDBType, vWithDBOpen, true, pDBPassword)) {
      TLogInfo::AddLog(QStringLiteral("Create DB Handle: ") + pRow.vDBFile);
      lDB = GetDBHandler(pRow.vDBFile);
    }
    if (lDB) TLogInfo::AddLog(QStringLiteral("Get DB Handle OK"));
  }
  // Without a database the row fails and ends the load, except for names containing "Init_": these
  // may lack their file, and the load goes on without a physical table for them.
  if (!lDB) return pRow.vLogicalName.contains(QStringLiteral("Init_"));
  // A number can be taken once per logical name; a second row with it fails instead of replacing
  // the first.
  if (!lTable || lTable->GetPhysTableInfo(pRow.vCount).IsValid()) return false;
  return lTable->AddPhysTableInfo(
      tDBPhysTableInfo::Create(pRow.vLogicalName, pRow.vPhysName, pRow.vCount, lDB, lLink, pRow.vDataKeys));
}

// Reads the first row of the header table numbered 1. If the table is absent, empty or cannot be
// opened, it returns without an error and vHeaderData stays as Init reset it.
void tDBBackend::LoadHeaderData() {
  const tDBPhysTableInfo lInfo = GetPhysTableInfo(kHeaderTableName, 1);
  if (!lInfo.IsValid() || !lInfo.DBHandler) return;
  tDBHandler* lDB = lInfo.DBHandler;
  if (!EnsureOpen(lDB)) return;
  const QString lTable = lDB->QuotedTableName(lInfo.TableName);
  if (lTable.isEmpty()) return;
  std::unique_ptr<tDBDataset> lDS = lDB->GetDataset(QStringLiteral("Select * from ") + lTable, dsSQL);
  if (!lDS || lDS->Eof()) return;
  // A missing column or NULL leaves that value unassigned.
  if (const auto lValue = lDS->AsString(QStringLiteral("Release")))
    vHeaderData.Release = TAtomarString::Create(*lValue);
  vHeaderData.ValidFrom = DateValue(*lDS, QStringLiteral("ValidFrom"));
  vHeaderData.DataFrom = DateValue(*lDS, QStringLiteral("DataFrom"));
  if (const auto lValue = lDS->AsFloat(QStringLiteral("SWRelease")))
    vHeaderData.SWRelease = TAtomarFloat::Create(*lValue);
  if (const auto lValue = lDS->AsString(QStringLiteral("Description")))
    vHeaderData.Description = TAtomarString::Create(*lValue);
  lDS->Close();
}
