#pragma once
// The catalogue data of a release is spread over several databases, and one
// logical table (articles, texts, the tree, conditions) may be split over
// several physical tables in different databases. Each database that joins
// the backend brings its table TableDefinitions, whose rows say which
// physical table in which database holds which part of which logical table.
// The backend keeps one handle per database file, the map from logical names
// to their physical tables and the header data of the master database.
//
// SQL over a logical table holds the placeholder "[*PTNT*]", which becomes
// each physical table's quoted name. Joins across databases address the
// other database by an attached alias.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/DBTypes.h"

// One physical table of a logical table.
struct tDBPhysTableInfo {
  QString LogTableName;
  QString TableName;
  qint32 sCount = -1;
  bool LinkedToMainDB = false;
  QString DataKeys;
  tDBHandler* DBHandler = nullptr;  // owned by the backend

  static tDBPhysTableInfo Create(const QString& pLogTableName, const QString& pPhysTableName, qint32 pCount,
                                 tDBHandler* pDBHandler, bool pLinkedToMainDB, const QString& pDataKeys);
  // The empty record.
  static tDBPhysTableInfo Create(std::nullptr_t pNULL);

  // True for empty compare keys, or when they occur anywhere in DataKeys
  // (wildcard match "*keys*" without regard to case).
  bool DataKeysMatch(const QString& pCompareKeys) const;
  bool IsValid() const { return sCount >= 0 && !TableName.isEmpty(); }
};

// The first row of the master database's Header table.
struct tDBHeaderData {
  TAtomarString Release;
  TAtomarDateTime ValidFrom;
  TAtomarDateTime DataFrom;
  TAtomarFloat SWRelease;
  TAtomarString Description;

  // All five values unassigned.
  static tDBHeaderData Create(std::nullptr_t pNULL);

  // "HEADER.RELEASE", "HEADER.VALIDFROM", "HEADER.DATAFROM" (dates as
  // yyyymmdd, 0 when unassigned), "HEADER.SWRELEASE", "HEADER.DESCRIPTION";
  // names compared with case. False and pValue untouched for any other name.
  bool GetValueFromDataName(const QString& pDataName, QString& pValue) const;
  static bool IsHeaderDataName(const QString& pDataName);
};

class tDBLogicalTableInfo {
 public:
  explicit tDBLogicalTableInfo(const QString& pOriginalTableName);

  const QString& OriginalTableName() const { return vOriginalTableName; }
  bool AddPhysTableInfo(const tDBPhysTableInfo& pInfo);
  int PhysTableCount() const { return int(vPhysTableList.size()); }
  // Entries whose DataKeysMatch the keys; all of them for empty keys.
  int GetPhysTableCountForDataKeys(const QString& pCompareKeys) const;
  // The first entry with that count; the empty record when there is none.
  tDBPhysTableInfo GetPhysTableInfo(qint32 pCount) const;
  // Entries in the order of adding.
  const std::vector<tDBPhysTableInfo>& PhysTableList() const { return vPhysTableList; }

 private:
  QString vOriginalTableName;
  std::vector<tDBPhysTableInfo> vPhysTableList;
};

enum TDBJoinType { mjtLeft = 0, mjtInner = 1, mjtRight = 2 };

// Takes the data of an open data set; true when it took some.
using tDataFillFunctionParam = std::function<bool(tDBDataset* pDS)>;

class tDBBackend {
 public:
  // The link database's file in the master database's folder.
  static inline const QString kLinkDBFileName = QStringLiteral("Ardenwick LinkDB.mdb");
  static inline const QString kTableDefinitionsName = QStringLiteral("TableDefinitions");
  static inline const QString kPhysTablePlaceholder = QStringLiteral("[*PTNT*]");

  tDBBackend();
  ~tDBBackend();
  tDBBackend(const tDBBackend&) = delete;
  tDBBackend& operator=(const tDBBackend&) = delete;

  // The link database is kLinkDBFileName beside the master database.
  bool Init(const QString& pMasterDBPath, edbDatabaseType pMasterDBType);
  // The database root is the master database's folder.
  bool Init(const QString& pMasterDBPath, edbDatabaseType pMasterDBType, const QString& pLinkDBPath);
  bool Init(const QString& pMasterDBPath, const QString& pAlternativeDBRoot, edbDatabaseType pMasterDBType,
            const QString& pLinkDBPath);
  // Registers the link database (unless empty or the master itself), then
  // loads the master's TableDefinitions and header. An empty master path
  // registers nothing. False when a database does not open or a
  // TableDefinitions row fails. The password is never logged.
  bool Init(const QString& pMasterDBPath, const QString& pAlternativeDBRoot, edbDatabaseType pMasterDBType,
            const QString& pLinkDBPath, const QString& pDBPassword);
  // Registers the database and loads its TableDefinitions; PhysTableDBPath
  // values are relative to pAlternativeDBRoot (empty: the database's own
  // folder). False when the database does not open or a row fails.
  bool AddAdditionalDB(const QString& pDBPath, const QString& pAlternativeDBRoot, edbDatabaseType pDBType,
                       const QString& pDBPassword);

  // The same databases and tables over connections of its own, every one
  // read-only and opened when it is open here: for reading on another
  // thread while this backend works on. None when a database does not open.
  std::unique_ptr<tDBBackend> NewReadOnlySet() const;

  // By logical name without regard to case; none when not registered.
  tDBLogicalTableInfo* GetLogicalTableInfo(const QString& pOriginalTableName) const;
  int GetPhysTableCount(const QString& pOriginalTableName) const;
  tDBPhysTableInfo GetPhysTableInfo(const QString& pOriginalTableName, qint32 pIndex) const;

  // Runs pCommand on each physical table (counts 1 to PhysTableCount) whose
  // keys match pMatchParam, with "[*PTNT*]" (any case) as that table's
  // quoted name (dsSQL) or its name (dsTable) and pParams bound. pFillFunction
  // gets each data set that has rows (its Tag is the count), reading forward
  // only (tDBDataset::SetUniDirectional); pDataFound is true when any call
  // took data, and with pStopAfterFirstFound the first such table ends the
  // walk. An unknown logical table gives true and no data; a failure in the
  // walk, a read that stops on an error among them, gives false.
  bool LoadDataFromPhysicalTableList(const QString& pLogicalTableName, const QString& pMatchParam,
                                     const QString& pCommand, edbDatasetType pDSType,
                                     bool pStopAfterFirstFound, const tDataFillFunctionParam& pFillFunction,
                                     bool& pDataFound, const QVariantList& pParams = {});

  // Appends " LEFT JOIN "/" INNER JOIN "/" RIGHT JOIN " + second table +
  // " ON " + connection part to pResult (first set to the first table when
  // pAddFirstTableRefToString). Table names are quoted; a second table of
  // another database is addressed as schema.table, that database being
  // attached (read-only) to the first table's handle, which the statement
  // is meant for. False, appending nothing, when a table name is empty, a
  // field does not exist or the attach fails.
  bool GetJoinTableString(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable,
                          QString& pResult, bool pAddFirstTableRefToString, TDBJoinType pJoinType,
                          const QString& pConnectionPart);
  // How a statement on the first table's handle names the second table (to
  // qualify its columns): its quoted name, or schema.table when it lives in
  // another database, which is then attached. Empty when that fails.
  QString GetJoinTableRef(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable);
  // The connection part is first.field = second.field, fields checked and quoted.
  bool GetJoinTableString(const tDBPhysTableInfo& pFirstTable, const tDBPhysTableInfo& pSecondTable,
                          QString& pResult, bool pAddFirstTableRefToString, TDBJoinType pJoinType,
                          const QString& pFirstField, const QString& pSecondField);

  // The field's value; an invalid QVariant when the field does not exist.
  static QVariant GetDataFromFieldname(const tDBDataset* pDS, const QString& pFieldName);
  // The first handle whose path equals pDBPath without regard to case.
  tDBHandler* FindDBHandlerByPath(const QString& pDBPath) const;
  tDBHandler* GetDBListEntry(int pIndex) const;
  tDBHandler* DBList(int pIndex) const { return GetDBListEntry(pIndex); }
  int DBListCount() const { return int(vDBList.size()); }
  // The handle of the link database; none without one.
  tDBHandler* LinkDB() const;

  const tDBHeaderData& HeaderData() const { return vHeaderData; }
  // Appended to every OrigTableName.
  const QString& TableNameSuffix() const { return vTableNameSuffix; }
  void SetTableNameSuffix(const QString& pValue) { vTableNameSuffix = pValue; }
  // Link every physical table into the link database, not only those marked.
  bool LinkAllTables() const { return vLinkAllTables; }
  void SetLinkAllTables(bool pValue) { vLinkAllTables = pValue; }
  // Open a database as soon as a physical table of it is registered.
  bool WithDBOpen() const { return vWithDBOpen; }
  void SetWithDBOpen(bool pValue) { vWithDBOpen = pValue; }
  // Logical table names in the order of registering.
  QStringList LogicalTableNames() const;

 private:
  struct tDefinitionRow;

  tDBHandler* GetDBHandler(const QString& pDBPath) const;
  std::unique_ptr<tDBHandler> CreateDBHandler(const QString& pDBPath, edbDatabaseType pDBType);
  bool AddDBHandler(const QString& pDBPath, edbDatabaseType pDBType, bool pOpen, bool pReadOnly,
                    const QString& pDBPassword);
  bool AddLogicalTable(const QString& pName);
  bool LoadTableDefinitions(const QString& pDBPath, const QString& pDBRoot, edbDatabaseType pDBType,
                            const QString& pDBPassword);
  bool AddPhysTableFromDefinition(const tDefinitionRow& pRow, tDBHandler* pLinkDB,
                                  const QString& pDBPassword);
  void LoadHeaderData();
  // A database file named by a definition row, below the root; empty when
  // the name would leave the root.
  QString DefinitionDBFile(const QString& pDBRoot, const QString& pRelPath) const;

  QHash<QString, tDBLogicalTableInfo*> vLogicalTableIndex;  // case-folded name
  std::vector<std::unique_ptr<tDBLogicalTableInfo>> vLogicalTables;
  QHash<QString, tDBHandler*> vDBListIndex;  // case-folded path
  std::vector<std::unique_ptr<tDBHandler>> vDBList;
  QString vLinkDBPath;
  tDBHeaderData vHeaderData;
  QString vTableNameSuffix;
  bool vLinkAllTables = false;
  bool vWithDBOpen = true;
};

// A database path as the backend keys it: "\" as "/", absolute and cleaned,
// and the file's real name when only a case-insensitive match exists.
QString NormalizeDBPath(const QString& pDBPath);
