#pragma once
// Reader of an old installation's customer database (kdb.mdb, or its
// archive arch_kdb.mdb): tells its kind, lists its carts with their folders
// and counts its customer data; turns one old cart into a cart document and
// saves it as a cart file; copies customer numbers, customer part numbers,
// delivery addresses and customer articles into the current customer
// database. The old file opens read-only (an Access file through its SQLite
// copy) and is never written.
//
// Every step logs one English line and returns false when it fails; rows
// handled before stay handled. A missing table is no error: the step
// returns false without a line.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "articles/PartNoDataToolClasses.h"
#include "exchange/olddata/MigrationCartTarget.h"
#include "exchange/olddata/MigrationCustomerArticleTarget.h"
#include "foundation/text/LangStringHook.h"

class tDBBackend;
class tDBDataset;
class tDBHandler;
class TMFPercentKeyMapper;
class TLMRCustomerBaseDataController;
class TLMRCustomerPartNoController;
class TSCPositionArticle;

enum TMigrationKDBType { mktUnknown, mktKDB, mktKDBArchive };

// One cart listed in the old file.
class TMigrationShoppingCartItem {
 public:
  TMigrationShoppingCartItem() = default;
  TMigrationShoppingCartItem(qint32 pCartType, const QString& pCartName, const QString& pCartSubfolder)
      : CartType(pCartType), CartName(pCartName), CartSubfolder(pCartSubfolder) {}

  // TMigrationOrderType: 0 none, 1 order, 2 offer, 3 template.
  qint32 CartType = motNone;
  // The old ID.
  QString CartName;
  // The old folder path; empty without a folder row.
  QString CartSubfolder;
};

using TMigrationCartList = std::vector<std::unique_ptr<TMigrationShoppingCartItem>>;

// What the reader works with; the composition root fills it from the base
// data controller. Nothing here is owned by the reader.
struct TMigrationKDBEnvironment {
  // The backend of the current customer database.
  tDBBackend* CustomerDBBackend = nullptr;
  // The metal factor controller's percent table; none maps nothing.
  const TMFPercentKeyMapper* PercentKeyMapper = nullptr;
  std::function<QString()> OnGetDataLangISO;
  TLangStringHookFunc OnGetLString;
  // Makes the cart document of a type; none for motNone.
  TMigrationCreateCartFunc OnCreateCart;
  TMigrationCartWriter* CartWriter = nullptr;
  // None: customer articles are not migrated.
  TMigrationCustomerArticleTarget* CustomerArticles = nullptr;
};

class TMigrationKDBLoader {
 public:
  using TNotifyEvent = std::function<void(TMigrationKDBLoader* Sender)>;

  TMigrationKDBLoader();
  virtual ~TMigrationKDBLoader();
  TMigrationKDBLoader(const TMigrationKDBLoader&) = delete;
  TMigrationKDBLoader& operator=(const TMigrationKDBLoader&) = delete;

  // Before the customer data operations and MigrateCart. False without a
  // customer database backend.
  bool Init(const TMigrationKDBEnvironment& pEnvironment);
  // Opens the file and reads its kind, carts and counts; false when it does
  // not open, has no valid kind or lists no cart (kind and counts are set
  // then all the same).
  bool OpenKDB(const QString& strKDBFilename);
  // The document of one listed cart, owned by the caller also when the
  // result is false (a cart without positions keeps its header).
  virtual bool MigrateCart(qint32 pCartType, const QString& pCartName,
                           std::unique_ptr<TMigrationCartDocument>& pSCTemplate);
  bool SaveCart(TMigrationCartDocument* pSCTemplate, const QString& strTargetFolder, bool bRenameIfExists);
  bool MigrateCustomerPartNumbers(bool bOverwriteExisting);
  bool MigrateCustomerNumbers(bool bOverwriteExisting);
  bool MigrateDeliveryAddresses(bool bOverwriteExisting, const QString& strCustomerNumber);
  bool MigrateCustomerArticles(bool bOverwriteExisting);

  TMigrationKDBType KDBType() const { return vKDBType; }
  const QString& KDBFile() const { return vKDBFile; }
  const TMigrationCartList& CartInfo() const { return vCartInfo; }
  qint32 CustomerNumbersCount() const { return vCustomerNumbersCount; }
  qint32 CustomerPartNumbersCount() const { return vCustomerPartNumbersCount; }
  qint32 CustomerArticleCount() const { return vCustomerArticleCount; }
  qint32 DeliveryAddressCount() const { return vDeliveryAddressCount; }
  const TNotifyEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TNotifyEvent pEvent) { FOnProgress = std::move(pEvent); }

  // The document name of an old ID: characters a file name cannot hold
  // become "_", and a name that would be empty or hidden is "_".
  static QString CartDocumentName(const QString& pOldID);
  // Old cart kind (1 offer, 2 order, 3 template) and cart type both ways.
  static qint32 OrderTypeFromOldKind(qint64 pOldKind);
  static qint32 OldKindFromOrderType(qint32 pOrderType);
  // "<folder>/<name>.order" (".offer", ".template"); empty for motNone.
  static QString MakeFilepath(qint32 pOrderType, const QString& pFolder, const QString& pName);

 protected:
  virtual std::unique_ptr<TMigrationCartDocument> CreateCart(qint32 pCartType);
  virtual std::unique_ptr<TSCPositionArticle> CreatePosition(TMigrationCartDocument& pSCTemplate);
  virtual bool ReadHeaderFields(const tDBDataset& pDS, TMigrationCartDocument& pSCTemplate);
  virtual bool MigrateCartPositions(const QString& pOldID, qint32 pOldKind,
                                    TMigrationCartDocument& pSCTemplate);
  virtual bool ReadPositionFields(const tDBDataset& pDS, TSCPositionArticle& pPosition);
  virtual bool ReadPositionPrices(const tDBDataset& pDS, TSCPositionArticle& pPosition);

  tDBHandler* DB() const { return vDB.get(); }
  QString DataLangISO() const;

 private:
  bool ReadKDBInfo();
  bool ReadCartInfo();
  qint32 GetTableCount(const QString& pTable, const QString& pErrorLine);
  bool MigrateCartHeader(const QString& pOldID, qint32 pOldKind, TMigrationCartDocument& pSCTemplate);
  void ReadRawMatEntry(const tDBDataset& pDS, TSCPositionArticle& pPosition, const QString& pMetal);
  void ReadMetalNotation(const tDBDataset& pDS, TSCPositionArticle& pPosition, const QString& pMetal);
  // The table's quoted name when the open file has it; empty otherwise.
  QString ExistingTable(const QString& pTable);
  void Progress();

  TNotifyEvent FOnProgress;
  TMigrationKDBEnvironment vEnv;
  bool vInitialized = false;
  QString vKDBFile;
  std::unique_ptr<tDBHandler> vDB;
  TMigrationKDBType vKDBType = mktUnknown;
  TMigrationCartList vCartInfo;
  qint32 vCustomerNumbersCount = 0;
  qint32 vDeliveryAddressCount = 0;
  qint32 vCustomerPartNumbersCount = 0;
  qint32 vCustomerArticleCount = 0;
  tDeliveryClass vDeliveryClass{false};
};
