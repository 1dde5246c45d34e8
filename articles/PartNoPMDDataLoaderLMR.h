#pragma once
// The catalogue's article data loader: fills a catalogue article record for
// an order number from the logical tables of the database backend (the
// families "Data_", "CustData_" and "OldData_", option completions and short
// data), in steps that each read only what the record still lacks: article
// row with successor and customer part number, classification numbers,
// technical data, thumbnail picture, sales texts and prices. It also answers
// the lookups of search and quick order (EAN, UPC, manufacturer and customer
// part numbers, successors, where a number exists).
//
// Speed: every statement is prepared once per physical table and kept for
// the run (tDBStatementCache); a price load is one indexed read per
// physical price table, the rows of all of them merged into the record's
// price types. Values are always bound, never pasted into the SQL. A
// caller that knows many numbers ahead (a grid page, an export chunk)
// preloads them: each table is read once per chunk of numbers, and the
// loads that follow find their records in the cache.
//
// Hidden (enciphered) prices stay bytes until they are deciphered with the
// installation's key; one that cannot be deciphered, or deciphers to no
// possible amount, is on request and never its stored bytes read as money.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "articles/CryptEngineLMR.h"
#include "articles/MetalFactorConstants.h"
#include "articles/PartNoDataToolClasses.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "foundation/db/DBStatementCache.h"

class tDBDataset;
struct tDBPhysTableInfo;
class tDBLogicalTableInfo;

// Where an article number was found, and with it the table family.
enum TPartNoLMRLocation : quint8 { locNone, locPartNoData, locCustomerPartNoData, locOldData };

// One row of article data read by field name: a row of an SQL data set or
// a row of a grid. A missing field and NULL read as no value.
class TPartNoDataRow {
 public:
  virtual ~TPartNoDataRow() = default;
  virtual QVariant Value(const QString& pFieldName) const = 0;
  virtual std::optional<QString> AsString(const QString& pFieldName) const;
  virtual std::optional<qint64> AsInteger(const QString& pFieldName) const;
  virtual std::optional<double> AsFloat(const QString& pFieldName) const;
  virtual std::optional<bool> AsBoolean(const QString& pFieldName) const;
};

// The current row of a data set.
class TPartNoDatasetRow : public TPartNoDataRow {
 public:
  explicit TPartNoDatasetRow(const tDBDataset* pDS) : vDS(pDS) {}
  QVariant Value(const QString& pFieldName) const override;
  std::optional<QString> AsString(const QString& pFieldName) const override;
  std::optional<qint64> AsInteger(const QString& pFieldName) const override;
  std::optional<double> AsFloat(const QString& pFieldName) const override;
  std::optional<bool> AsBoolean(const QString& pFieldName) const override;

 private:
  const tDBDataset* vDS;
};

// An enciphered price read from a hidden price row: its bytes wait for the
// cipher; until then the scale is on request.
struct TPartNoHiddenPrice {
  QString vPriceType;
  int vScaleNo = 0;
  QByteArray vData;
};
using TPartNoHiddenPrices = std::vector<TPartNoHiddenPrice>;

// One row of a price table in the base currency, as read.
struct TPartNoPriceRow {
  QString vPriceType;
  std::optional<qint64> vScaleNo;
  std::optional<qint64> vQty;
  TAtomarCurrency vAmount;
  bool vNet = false;
  bool vHidden = false;
  QByteArray vData;  // the enciphered bytes of a hidden price
};
using TPartNoPriceRows = std::vector<TPartNoPriceRow>;
// Rows by case-folded key (the key columns compare without case).
using TPartNoPriceRowsByKey = QHash<QString, TPartNoPriceRows>;

// The prices of one physical price table: one kept statement that reads the
// rows of a number in the loader's base currency, ordered by scale number.
class TPartNoPriceLoader {
 public:
  TPartNoPriceLoader(const tDBPhysTableInfo& pPhysTableInfo, const QString& pKeyFieldName,
                     const QString& pBaseCurrency);
  ~TPartNoPriceLoader();
  TPartNoPriceLoader(const TPartNoPriceLoader&) = delete;
  TPartNoPriceLoader& operator=(const TPartNoPriceLoader&) = delete;

  // The database path of the table's handle, a blank and the table name.
  const QString& Key() const { return vKey; }
  static QString KeyOf(const tDBPhysTableInfo& pPhysTableInfo);
  // Adds the rows of pKey to pData; enciphered prices go to pHidden (when
  // given) and their scales stay on request. True when there is no such
  // table or no row; false on a read error.
  bool Load(const QString& pKey, TPartNoPriceTypesLMR& pData, TPartNoHiddenPrices* pHidden = nullptr);
  // The rows of many keys, read in chunks of pChunk; false on a read error.
  bool ReadMany(const QStringList& pKeys, int pChunk, TPartNoPriceRowsByKey& pRows);
  // Adds the rows of one key, ordered by scale number (stable), to pData.
  void Apply(TPartNoPriceRows pRows, TPartNoPriceTypesLMR& pData, TPartNoHiddenPrices* pHidden) const;
  // The table's handle as the backend has it now (a release opened again
  // brings new handles).
  void SetDBHandler(tDBHandler* pDB) { vDB = pDB; }

 private:
  QString vKey;
  QString vBaseCurrency;
  QString vKeyFieldName;
  QString vTableName;
  // Reads the rows of the opened statement into pRows (by key when pByKey).
  bool ReadRows(tDBDataset& pDS, TPartNoPriceRows* pRows, TPartNoPriceRowsByKey* pByKey) const;

  tDBHandler* vDB;
  tDBStatementCache vStatement;
};

class TPartNoPriceLoaders {
 public:
  TPartNoPriceLoaders() = default;
  TPartNoPriceLoaders(const TPartNoPriceLoaders&) = delete;
  TPartNoPriceLoaders& operator=(const TPartNoPriceLoaders&) = delete;

  // A new loader; its index.
  int Add(const tDBPhysTableInfo& pPhysTableInfo, const QString& pKeyFieldName, const QString& pBaseCurrency);
  // One loader for each physical table of the logical table.
  bool Add(const tDBLogicalTableInfo& pLogTableInfo, const QString& pKeyFieldName,
           const QString& pBaseCurrency);
  // pData's key becomes pKey; the rows of every physical table, in count
  // order, go into pData; the first failing table ends the reading (false).
  bool LoadPrices(const tDBLogicalTableInfo& pLogTableInfo, const QString& pKeyFieldName, const QString& pKey,
                  TPartNoPriceTypesLMR& pData, const QString& pBaseCurrency,
                  TPartNoHiddenPrices* pHidden = nullptr);
  // LoadPrices for many keys: pTarget gives the price types (and hidden
  // prices) of a key; every physical table is read once per chunk.
  using TPriceTarget =
      std::function<TPartNoPriceTypesLMR*(const QString& pKey, TPartNoHiddenPrices*& pHidden)>;
  bool LoadPricesMany(const tDBLogicalTableInfo& pLogTableInfo, const QString& pKeyFieldName,
                      const QStringList& pKeys, int pChunk, const QString& pBaseCurrency,
                      const TPriceTarget& pTarget);
  int Count() const { return int(vList.size()); }
  // By Key; the first match wins. None when absent.
  TPartNoPriceLoader* Find(const QString& pKey) const;

 private:
  std::vector<std::unique_ptr<TPartNoPriceLoader>> vList;
};

using tPriceTypesOnRequest = std::vector<QString>;

class tPartNoPMDDataLoaderLMR : public tPartNoPMDDataLoaderTpl {
 public:
  using TOnDoDataAfterLoad = std::function<void(tPartNoPMDRawDataLMR& pData)>;
  using TOnGetCurrentDataLanguage = std::function<QString()>;

  tPartNoPMDDataLoaderLMR(tDBBackend* pDBBackend, int pCacheSize, const QString& pUseMetalTypes,
                          TOnDoDataAfterLoad pOnDoDataAfterLoad);
  ~tPartNoPMDDataLoaderLMR() override;

  using tPartNoPMDDataLoaderTpl::Load;
  // Fills pRecord from a row the caller has open (a grid's row), with the
  // prices of the number; pLocation names the table family. With
  // pCachedOut, a record found in the cache is not copied into pRecord:
  // *pCachedOut is that record, for a caller that completes it (prices it)
  // before taking its one copy; otherwise *pCachedOut is none.
  bool Load(tPartNoPMDType pPType, tPartNoPMDRawDataLMR* pRecord, bool pUseCache, const TPartNoDataRow& pRow,
            const QString& pKeyFieldName, TPartNoLMRLocation pLocation,
            tPartNoPMDRawDataLMR** pCachedOut = nullptr);

  std::unique_ptr<tPartNoPMDRawData> GetNewDataObj(tPartNoPMDType pPType) const override;
  using tPartNoPMDDataLoaderTpl::GetNewDataObj;

  // Numbers read together per statement ("IN (?, …)").
  static constexpr int kPreloadChunk = 500;
  // Reads the article records of many numbers into the cache, each table
  // once per chunk: the records Load(number, pmdtPartNo, …, pParts) gives,
  // so that those loads find them there (technical data and picture stay
  // with the loads). At most the cache's capacity of numbers; numbers
  // cached already are kept (moved to the front), unknown ones left to
  // their loads. Needs pnlALL or pnlBaseData. The numbers now cached.
  int PreloadPartNos(const QStringList& pNumbers, tPartNoLoaderParts pParts);
  // A preload in two parts, so that the reading may run on another thread
  // (on a loader of its own, NewReader) while this one works on.
  // The read records in the order they go to the cache, and the lines the
  // reading would have logged, kept for the adoption.
  struct TReadRecords {
    std::vector<std::unique_ptr<tPartNoPMDRawDataLMR>> vRecords;
    QStringList vLog;
  };
  // The numbers a preload takes: each once (the cache does not tell case
  // apart), no more than the cache keeps, or the first would be dropped for
  // the last.
  QStringList PreloadSelection(const QStringList& pNumbers);
  // Reads the records of pNumbers as PreloadPartNos does, without touching
  // the cache, the log or the after-load hook. Unknown numbers give none.
  TReadRecords ReadRecords(const QStringList& pNumbers, tPartNoLoaderParts pParts);
  // On this loader's thread: the numbers of pKeep cached already stay
  // (moved to the front); the read records of the others pass the after-load
  // check, are marked pLoadedBy and go to the cache. The numbers now cached.
  int AdoptRecords(const QStringList& pKeep, TReadRecords pRead, TLMRPartNoLoadedBy pLoadedBy = lbDatabase);
  // A loader that reads records over pBackend (connections of its own) for
  // another thread: this one's settings and its data language as it is
  // now; no cache and no hooks.
  std::unique_ptr<tPartNoPMDDataLoaderLMR> NewReader(tDBBackend* pBackend);
  // The same for rows of a grid, as Load with a row fills them: each
  // article from its row, the prices of all of them read together.
  int PreloadRows(const std::vector<const TPartNoDataRow*>& pRows, const QString& pKeyFieldName,
                  TPartNoLMRLocation pLocation);

  // The first family that holds the number: "Data_", "CustData_", "OldData_".
  TPartNoLMRLocation PartNoExistsIn(const QString& pPartNo);
  bool PartNoExistsIn(const QString& pPartNo, TPartNoLMRLocation pLocation);
  bool PartNoExistsInBaseData(const QString& pPartNo) override;
  QString GetPartNoFromEAN(const QString& pEAN) override;
  QString GetPartNoFromUPC(const QString& pUPC) override;
  // Every country gets the same answer.
  QString GetPartNoFromMFN(const QString& pMFN, const QString& pCountryISO) override;
  QString GetPartNoFromCustPartNo(const QString& pCustPartNo);
  QString FindSuccessorNumber(const QString& pPartNo);

  bool AddAutoCreatePriceTypeOnRequest(const QString& pPriceTypeStr);
  void ClearAutoCreatePriceTypeOnRequest() { vAutoCreatePriceTypesOnRequest.clear(); }
  const tPriceTypesOnRequest& AutoCreatePriceTypesOnRequest() const { return vAutoCreatePriceTypesOnRequest; }
  // Clears calculated price types and used conditions of every cached record.
  void ClearCalculatedDataFromCache();

  // The language source when set, else the field.
  QString DataLanguage() const;
  void SetDataLanguage(const QString& pValue) { vDataLanguage = pValue; }
  void SetOnGetCurrentDataLanguage(TOnGetCurrentDataLanguage pHook) {
    FOnGetCurrentDataLanguage = std::move(pHook);
  }
  bool UseMCPrices() const { return vUseMCPrices; }
  void SetUseMCPrices(bool pValue) { vUseMCPrices = pValue; }
  const QString& BaseCurrency() const { return vBaseCurrency; }
  void SetBaseCurrency(const QString& pValue) { vBaseCurrency = pValue; }
  const QString& UseMetalTypes() const { return vUseMetalTypes; }
  void SetUseMetalTypes(const QString& pValue);
  const QString& CatID() const { return vCatID; }
  void SetCatID(const QString& pValue) { vCatID = pValue; }
  double CatVersion() const { return vCatVersion; }
  void SetCatVersion(double pValue) { vCatVersion = pValue; }
  // Technical data and pictures are not loaded.
  bool ExportMode() const { return vExportMode; }
  void SetExportMode(bool pValue) { vExportMode = pValue; }
  TPartNoPriceLoaders& PriceLoaders() { return vPriceLoaders; }

 protected:
  bool LoadFromDatabase(const QString& pNumber, tPartNoPMDType pPType, tPartNoPMDRawData& pRecord,
                        tPartNoLoaderParts pParts) override;

 private:
  struct tTables;
  // The fields of an article row, by name or by the columns of a statement.
  class TArticleRow;

  bool LoadArticleData(const QString& pNumber, const QString& pKeyFieldName, tPartNoPMDRawDataLMR& pRecord,
                       const QString& pArticleTable, TPartNoLMRLocation pLocation, tPartNoPMDType pPType);
  // The readers fill only the record they are given (no state of the
  // loader changes), so that they can read on any thread.
  bool ReadArticleRecord(tPartNoPMDType pPType, tPartNoPMDRawDataLMR& pRecord, const TArticleRow& pRow,
                         TPartNoLMRLocation pLocation) const;
  void ReadLogistics(tPartNoPMDRawDataLMR& pRecord, const TArticleRow& pRow) const;
  void ReadMetalData(tPartNoPMDRawDataLMR& pRecord, const TArticleRow& pRow) const;
  bool LoadArticlePrices(const QString& pKeyFieldName, const QString& pNumber, tPartNoPMDRawDataLMR& pRecord,
                         const QString& pPricesTable);
  // Deciphers, completes and fills the price types read into pRecord.
  // pLog gets the lines to log.
  bool FinishPrices(const QString& pNumber, tPartNoPMDRawDataLMR& pRecord, const TPartNoHiddenPrices& pHidden,
                    QStringList& pLog);
  // The SQL of the article row (with its joins for order numbers) where
  // the key field meets pCondition ("= ?" or "IN (…)"); empty on an error.
  QString ArticleSQL(const tDBPhysTableInfo& pTable, const QString& pKeyFieldName, bool pWithJoins,
                     const QString& pCondition);
  // Reads pKeys in chunks through the statement pMakeSQL makes for a key
  // list ("?, ?, …"), pMore bound after the keys; pOnRow for every row.
  // False when a statement fails.
  bool ReadInChunks(const QString& pPurpose, const tDBPhysTableInfo& pTable, const QStringList& pKeys,
                    const std::function<QString(const QString& pList)>& pMakeSQL, const QVariantList& pMore,
                    const std::function<void(const tDBDataset& pDS)>& pOnRow);
  // Batch steps on records of one family, by case-folded number.
  using TPreloaded = QHash<QString, tPartNoPMDRawDataLMR*>;
  void PreloadArticleRows(const QStringList& pNumbers, TPreloaded& pRecords, TPartNoLMRLocation pLocation);
  bool PreloadClassification(const QStringList& pNumbers, TPreloaded& pRecords);
  void PreloadTexts(const QStringList& pNumbers, TPreloaded& pRecords, const QString& pTextsTable);
  bool PreloadPrices(const QStringList& pNumbers, TPreloaded& pRecords, const QString& pPricesTable,
                     QStringList& pLog);
  // The root's check after an article row is read; false when it fails.
  bool DoDataAfterLoad(tPartNoPMDRawDataLMR& pRecord);
  // Moves a cached record to the front; false when there is none.
  bool KeepCached(const QString& pNumber, tPartNoPMDType pPType);
  bool CompletePriceTypes(tPartNoPMDRawDataLMR& pRecord, QStringList& pLog);
  bool LoadArticleTexts(const QString& pNumber, const QString& pKeyFieldName, tPartNoPMDRawDataLMR& pRecord,
                        const QString& pTextsTable, tPartNoPMDType pPType);
  void LoadTecData(const QString& pNumber, tPartNoPMDRawDataLMR& pRecord);
  bool LoadArticleImage(const QString& pPictureKey, tPartNoPMDRawDataLMR& pRecord,
                        const QString& pPictureTable);
  bool LoadClassification(const QString& pNumber, const QString& pKeyFieldName, tPartNoPMDRawDataLMR& pRecord,
                          const QString& pClassificationTable);
  // The first value of pResultField in the first row of pLogicalTable
  // whose pField equals pValue; empty when none or on an error.
  QString LookUp(const QString& pLogicalTable, const QString& pField, const QString& pValue,
                 const QString& pResultField);
  // The kept statement for pPurpose on the physical table, opened with the
  // values; none when the table or the statement is missing.
  tDBDataset* OpenStatement(const QString& pPurpose, const tDBPhysTableInfo& pTable,
                            const std::function<QString()>& pMakeSQL, const QVariantList& pParams);

  QString vDataLanguage;
  TOnGetCurrentDataLanguage FOnGetCurrentDataLanguage;
  TOnDoDataAfterLoad FOnDoDataAfterLoad;
  TPartNoPriceLoaders vPriceLoaders;
  bool vUseMCPrices = false;
  QString vBaseCurrency = QStringLiteral("EUR");
  tPriceTypesOnRequest vAutoCreatePriceTypesOnRequest;
  QString vUseMetalTypes;
  // The metals of vUseMetalTypes, in the order of the record's metal entries.
  std::array<bool, kMetalTypeCount> vUseMetal{};
  QString vCatID;
  double vCatVersion = 0;
  bool vExportMode = false;
  std::unique_ptr<TCryptEngineLMR> vEncrypter;
  tDBStatementCache vStatements;
};
