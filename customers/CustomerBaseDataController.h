#pragma once
// The customers of the customer database: numbers with price groups,
// company and delivery addresses and contacts (tables CustomerNumbers,
// CustomerAddresses, CustomerContacts), and the active customer. Which
// delivery address, contact and maker contact belong to a customer lives
// in the settings; the controller reaches them through hooks.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "customers/CustomerAddressData.h"
#include "customers/CustomerContactData.h"
#include "customers/CustomerNumberData.h"
#include "customers/CustomerTables.h"
#include "customers/KorvaneContactPartnerData.h"

class tDBBackend;

using TCustomerAddressList = std::vector<std::unique_ptr<tCustomerAddress>>;
using TCustomerContactList = std::vector<std::unique_ptr<TCustomerContact>>;

// Customer number; out contact ID, out maker contact ID, out delivery address ID.
using TOnGetCustomerBasedataSettings =
    std::function<bool(const QString& pCustomerNumber, QString& pContactID, QString& pKorvaneContactID,
                       QString& pDeliveryAddressID)>;
// Customer number, contact ID, delivery address ID, maker contact ID.
using TOnSetCustomerBasedataSettings =
    std::function<void(const QString& pCustomerNumber, const QString& pContactID,
                       const QString& pDeliveryAddressID, const QString& pKorvaneContactID)>;
using TOnSetDefaultCustomerNumber = std::function<void(const QString& pCustomerNumber)>;
using TOnLoadKorvaneContactData = std::function<bool(const QString& pID, TKorvaneContactPartner& pData)>;

// The bundle of the active customer.
class TLMRCustomerBaseData {
 public:
  void Clear();

  TCustomerNumber& Number() { return vCustomerNumber; }
  tCustomerAddress& Company() { return vCustomerCompany; }
  TCustomerContact& Contact() { return vCustomerContact; }
  tCustomerAddress& DeliveryAddress() { return vCustomerDeliveryAddress; }
  TKorvaneContactPartner& KorvaneContact() { return vCustomerKorvaneContact; }
  const TCustomerNumber& Number() const { return vCustomerNumber; }
  const tCustomerAddress& Company() const { return vCustomerCompany; }
  const TCustomerContact& Contact() const { return vCustomerContact; }
  const tCustomerAddress& DeliveryAddress() const { return vCustomerDeliveryAddress; }
  const TKorvaneContactPartner& KorvaneContact() const { return vCustomerKorvaneContact; }

 private:
  TCustomerNumber vCustomerNumber;
  tCustomerAddress vCustomerCompany;
  TCustomerContact vCustomerContact;
  tCustomerAddress vCustomerDeliveryAddress;
  TKorvaneContactPartner vCustomerKorvaneContact;
};

class TLMRCustomerBaseDataController {
 public:
  static inline const QString kCompanyAddressID = QStringLiteral("company");

  explicit TLMRCustomerBaseDataController(tDBBackend* pDBBackend);
  virtual ~TLMRCustomerBaseDataController();
  TLMRCustomerBaseDataController(const TLMRCustomerBaseDataController&) = delete;
  TLMRCustomerBaseDataController& operator=(const TLMRCustomerBaseDataController&) = delete;

  // False for an empty number or no row; else Number and PriceGroup.
  virtual bool LoadCustomerNumber(const QString& pCustomerNumber, TCustomerNumber& pData);
  // Updates the row of pOrigCustomerNumber when it exists, else inserts;
  // the statement's result.
  bool SaveCustomerNumber(const QString& pOrigCustomerNumber, const TCustomerNumber& pData);
  // An empty ID takes the customer's first row in database order.
  bool LoadCustomerAddress(const QString& pCustomerNumber, const QString& pID, tCustomerAddress& pData);
  // Updates the row (customer number, original ID) when it exists, else
  // inserts under pCustomerNumber; the statement's result.
  bool SaveCustomerAddress(const QString& pCustomerNumber, const QString& pOriginalID,
                           const tCustomerAddress& pData);
  bool LoadCustomerContact(const QString& pCustomerNumber, const QString& pID, TCustomerContact& pData);
  bool SaveCustomerContact(const QString& pCustomerNumber, const QString& pOriginalID,
                           const TCustomerContact& pData);
  // The number row, then (only after success) its addresses, then its contacts.
  bool DeleteCustomerNumber(const QString& pCustomerNumber);
  bool DeleteCustomerContact(const QString& pCustomerNumber, const QString& pID);
  bool DeleteCustomerDeliveryAddress(const QString& pCustomerNumber, const QString& pID);

  bool CustomerNumberExists(const QString& pCustomerNumber);
  bool CustomerAddressIDExists(const QString& pCustomerNumber, const QString& pID);
  bool CustomerContactIDExists(const QString& pCustomerNumber, const QString& pID);
  // An equal row ignoring the ID; a stored NULL equals an empty text.
  bool CustomerAddressExists(const tCustomerAddress& pCustomerAdress);
  bool CustomerContactExists(const TCustomerContact& pCustomerContact);
  // "Contact"/"Delivery" + the first number from 1 not used by the customer.
  QString CreateUniqueCustomerContactID(const QString& pCustomerNumber,
                                        const TCustomerContact* pData = nullptr);
  QString CreateUniqueCustomerDeliveryAddressID(const QString& pCustomerNumber,
                                                const tCustomerAddress* pData = nullptr);

  bool FillCustomerNumberStringList(QStringList& pList);
  // An empty customer number lists the rows of every customer.
  bool FillCustomerAddressObjectlist(const QString& pCustomerNumber, TCustomerAddressList& pList);
  bool FillCustomerContactObjectlist(const QString& pCustomerNumber, TCustomerContactList& pList);

  virtual bool LoadCustomerBasedata(const QString& pCustomerNumber, TLMRCustomerBaseData& pData);
  virtual bool SetActiveCustomerNumber(const QString& pCustomerNumber);
  bool GetCustomerBasedataSettings(const QString& pCustomerNumber, QString& pCustomercontactID,
                                   QString& pKorvaneContactID, QString& pCustomerDeliveryAddressID);
  void SetCustomerBasedataSettings(const QString& pCustomerNumber, const QString& pCustomercontactID,
                                   const QString& pKorvaneContactID,
                                   const QString& pCustomerDeliveryAddressID);
  bool LoadKorvaneContactPartner(const QString& pID, TKorvaneContactPartner& pData);

  TLMRCustomerBaseData& CurrentCustomer() { return vCurrentCustomer; }
  void SetOnGetCustomerBasedataSettings(TOnGetCustomerBasedataSettings pHook) {
    FOnGetCustomerBasedataSettings = std::move(pHook);
  }
  void SetOnSetCustomerBasedataSettings(TOnSetCustomerBasedataSettings pHook) {
    FOnSetCustomerBasedataSettings = std::move(pHook);
  }
  void SetOnSetDefaultCustomerNumber(TOnSetDefaultCustomerNumber pHook) {
    FOnSetDefaultCustomerNumber = std::move(pHook);
  }
  void SetOnLoadKorvaneContactData(TOnLoadKorvaneContactData pHook) {
    FOnLoadKorvaneContactData = std::move(pHook);
  }

 protected:
  tCustomerTable Table(const QString& pLogicalName) const;
  // The rows of the customer (and ID, for addresses and contacts), sorted by
  // pOrderColumns or else in database order; none when the table is not valid.
  std::unique_ptr<tDBDataset> SelectCustomerRows(const tCustomerTable& pTable,
                                                 const QStringList& pOrderColumns, const QString& pID,
                                                 const QString& pCustomerNumber);

 private:
  bool HasRows(const QString& pLogicalName, const QString& pID, const QString& pCustomerNumber);
  // Updates the row (customer number, original ID) when it exists, else
  // inserts one under pCustomerNumber; pColumns are fixed column names.
  bool SaveKeyedRow(const QString& pLogicalName, const QString& pCustomerNumber, const QString& pOriginalID,
                    const QString& pRecordNumber, const QString& pRecordID, const QStringList& pColumns,
                    const QVariantList& pValues);
  // Rows of the customer; with pID only those of that ID.
  bool DeleteRows(const QString& pLogicalName, const QString& pCustomerNumber, const QString* pID);
  template <typename T>
  bool FillObjectList(const QString& pLogicalName, const QStringList& pOrderColumns,
                      const QString& pCustomerNumber, std::vector<std::unique_ptr<T>>& pList);
  template <typename T>
  bool LoadRecord(const QString& pLogicalName, const QString& pCustomerNumber, const QString& pID, T& pData);

  TLMRCustomerBaseData vCurrentCustomer;
  tDBBackend* vDBBackend;
  TOnGetCustomerBasedataSettings FOnGetCustomerBasedataSettings;
  TOnSetCustomerBasedataSettings FOnSetCustomerBasedataSettings;
  TOnSetDefaultCustomerNumber FOnSetDefaultCustomerNumber;
  TOnLoadKorvaneContactData FOnLoadKorvaneContactData;
};
