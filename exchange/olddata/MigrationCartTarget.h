#pragma once
// What the old customer database reader hands its carts to: a cart document
// (header values, the position tree, its file form) and the cart file
// writer. The cart document and the cart file loader implement these; the
// reader knows only this much of them.
#include <QString>
#include <functional>
#include <memory>

#include "carts/SCPositionGroup.h"
#include "customers/CustomerAddressData.h"
#include "customers/CustomerContactData.h"
#include "customers/KorvaneContactPartnerData.h"
#include "foundation/values/AtomarDataTypes.h"

// Cart types of a document (TSCOrderType).
enum TMigrationOrderType : qint32 { motNone = 0, motOrder = 1, motOffer = 2, motTemplate = 3 };

// The header values an old cart gives. The columns of a kind's header are
// filled only for that kind: the addresses and the offer's factor or the
// order's dates stay empty for a template.
struct TMigrationCartHeader {
  TAtomarString CustomerPriceGroup;
  TAtomarDateTime CreatedAt;
  TAtomarString LastChangeBy;
  TAtomarDateTime LastChangeAt;
  TAtomarString UsedPLVersion;
  TAtomarString UsedSWVersion;
  TAtomarString ProjectID;
  TAtomarString ProjectInfo;
  TAtomarString CustomerNumber;
  QString ListpriceTag;
  // TSCOrderState: 0 none, 1 new, 2 complete, 3 approved, 4 sent, 5 done.
  qint32 State = 0;

  // Orders and offers.
  bool HasAddresses = false;
  TKorvaneContactPartner KorvaneContact;
  tCustomerAddress CompanyAddress;
  TCustomerContact CustomerContact;
  tCustomerAddress DeliveryAddress;

  // Offers.
  TAtomarFloat AdditionalCalculationFactor;
  // Orders.
  TAtomarDateTime OrderDate;
  TAtomarDateTime ReqDeliveryDate;
  TAtomarString OrderInfo;
};

class TMigrationCartDocument {
 public:
  virtual ~TMigrationCartDocument() = default;

  virtual TMigrationOrderType OrderType() const = 0;
  virtual QString Name() const = 0;
  virtual void SetName(const QString& pValue) = 0;
  virtual void SetLocationPath(const QString& pValue) = 0;
  // The document takes what its header kind holds.
  virtual void SetMigratedHeader(const TMigrationCartHeader& pHeader) = 0;
  // The root group of the position tree.
  virtual TSCPositionGroup& Positions() = 0;
  // The cart's XML (the cart file's Data.XML).
  virtual QString SaveToXML() = 0;
};

// The cart file loader as the reader uses it: a file name opens (or
// creates) the cart file, an empty one closes it.
class TMigrationCartWriter {
 public:
  virtual ~TMigrationCartWriter() = default;

  virtual void SetFilename(const QString& pFilename) = 0;
  virtual bool Active() const = 0;
  // Replaces the cart data of the open file; the former data stays as its
  // archive entry.
  virtual bool SaveDataXML(const QString& pXML) = 0;
};

using TMigrationCreateCartFunc = std::function<std::unique_ptr<TMigrationCartDocument>(TMigrationOrderType)>;
