#pragma once
// One UN/EDIFACT ORDERS interchange (directory D.10A) for an order cart.
// The builder reads a plain picture of the cart and of the base data that
// the order reader takes once, so the text depends on nothing else than its
// inputs and the two moments it is given.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "carts/SCHeader.h"

struct TEDIContact {
  QString Name;  // display name
  QString Division;
  QString Phone;
  QString eMail;
};

struct TEDIDeliveryAddress {
  QString Company1;
  QString Company2;
  QString Company3;
  QString Street;
  QString City;
  QString ZipCode;
  // ISO code of the address's country entry, or its country code when
  // there is no entry.
  QString Country;
  QString PointOfDelivery;
};

struct TEDIPosition {
  qint32 PosNumber = 0;
  qint32 PosQty = 0;
  QString PartNo;   // the order number
  QString Options;  // the option string
  QString CustPartNo;
  QString FreeText;
  QString CustomerText;
  QDate ReqDeliveryDate;  // invalid when not set
  QString QtyUnit;        // the position's quantity unit code
  QString QtyUnitEDI;     // its EDIFACT unit code
  // List price (id 2, scale of quantity 1) in the shown currency; empty
  // when not set.
  std::optional<double> Price;
  bool PriceOnRequest = false;
  qint32 PriceQty = 0;               // of price id 2
  qint32 PriceQtyOrder = 0;          // of price id 11
  std::optional<double> Condition1;  // percent
  std::optional<double> Condition2;  // percent
};

struct TEDIOrder {
  QString Name;
  TSCCartStateType State = osNone;
  QString CustomerNumber;
  QString ProjectID;
  QString ProjectInfo;
  std::optional<QDateTime> OrderDate;
  QDate ReqDeliveryDate;
  TEDIContact Contact;
  TEDIDeliveryAddress DeliveryAddress;
  QString OrgID;                  // of the maker contact
  QList<TEDIPosition> Positions;  // the flat list, in order
};

struct TEDIBaseData {
  QString EDISender;    // of the current region's country; may be empty
  QString RecipientID;  // the maker's EDI service
  QString EDIVerStr;
  QString ProgramVersion;  // four numbers joined by "."
  double CatalogVersion = 0;
  QString CurrencyISO;  // of the shown currency
};

// vTimestamp: when the sender was made (file name, UNB, DTM+453, control
// reference); vNow: the moment of the build (DTM+137, delivery fallback).
struct TEDITimes {
  QDateTime vTimestamp;
  QDateTime vNow;
};

// The customer number and hhmmss of the timestamp.
QString BuildControlReference(const TEDIOrder& pOrder, const QDateTime& pTimestamp);

// "EDVI.00." + customer number + ddhhmmss of the timestamp.
QString EDIFACTFileName(const TEDIOrder& pOrder, const QDateTime& pTimestamp);

// The date a position is wanted: its own, the order's, the order date
// plus 48 hours, else two days after pNow.
QDate EDIDeliveryDate(const TEDIPosition& pPosition, const TEDIOrder& pOrder, const QDateTime& pNow);

// The three name lines, filled ones moved up.
QStringList EDINameLines(const TEDIDeliveryAddress& pAddress);

// Whether the cart can go out as an interchange; pReason names the check
// that failed. Beyond the cart's own state and positions, every value that
// goes into the file unescaped (customer number, EDI sender, recipient,
// org ID) must not break its element.
bool CanSendEDIFACT(const TEDIOrder& pOrder, const TEDIBaseData& pBase, QString* pReason = nullptr);

// Builds the interchange and counts its segments.
class TEDIInterchangeBuilder {
 public:
  QString BuildInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase, const TEDITimes& pTimes);

  qint32 vEDICountUNB = 0;
  qint32 vEDICountSEG = 0;
  qint32 vEDINREF = 0;

 private:
  void AddSegment(QString& pText, const QString& pSegment);
  void AddContact(QString& pText, const QString& pQualifier, const TEDIContact& pContact);
  void AddPosition(QString& pText, const TEDIPosition& pPosition, const TEDIOrder& pOrder,
                   const QDateTime& pNow);
};

QString BuildInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase, const TEDITimes& pTimes);
