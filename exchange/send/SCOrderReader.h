#pragma once
// Takes what the senders need from an order cart and the composition root
// once, as plain pictures (the interchange, the shop file) or bytes (the
// shop upload XML), and the EDIFACT send context over both.
#include <QByteArray>
#include <functional>
#include <memory>

#include "exchange/send/BazaarShop.h"
#include "exchange/send/EDIFACTInterchange.h"
#include "exchange/send/SCSenderEDIFACT.h"
#include "foundation/values/AtomarDataTypes.h"

class TLMRBaseDataController;
class TSCOrder;

// Interface text through the root's text lookup; pDefault without one.
QString BaseDataLString(TLMRBaseDataController* pBaseData, const QString& pKey, const QString& pDefault);

// The country and currency questions the cart's picture needs.
struct TEDICartLookups {
  // ISO code of the country entry of a country key; empty when none.
  std::function<QString(const QString& pLKZ)> CountryISOFromLKZ;
  // An amount of the catalogue's currency in the shown currency.
  std::function<TAtomarCurrency(const TAtomarCurrency& pAmount)> ToShownCurrency;
};

// The cart's part of the picture: header, contact, address, positions.
void ReadEDIFACTCart(TSCOrder& pCart, const TEDICartLookups& pLookups, TEDIOrder& pOrder);

bool ReadEDIFACTOrder(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TEDIOrder& pOrder,
                      TEDIBaseData& pBase);

// The cart's upload document for the current region, the catalogue's base
// currency and ID, serialised as UTF-8 in one line (a browser would turn
// line feeds in the posted text into CR LF).
QByteArray ReadBazaarUploadXML(const TSCOrder& pCart, TLMRBaseDataController& pBaseData);

// The positions of the shop file, descriptions in pLanguage.
QList<TBazaarFilePosition> ReadBazaarFilePositions(TSCOrder& pCart, const QString& pLanguage);

bool ReadBazaarFileData(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TBazaarFileData& pData);

// Deployment settings of the order channels ("Settings/Deployment.ini").
inline constexpr char kDeploySectionEDIFACT[] = "EDIFACT";
inline constexpr char kDeployKeyRecipientID[] = "RecipientID";
inline constexpr char kDeployKeyLoginKey[] = "LoginKey";
inline constexpr char kDeploySectionBazaar[] = "Bazaar";
inline constexpr char kDeployKeyServiceName[] = "ServiceName";

// The send context of an order cart in the running program.
std::unique_ptr<TEDIFACTContext> CreateEDIFACTContext(TSCOrder& pCart, TLMRBaseDataController& pBaseData);
