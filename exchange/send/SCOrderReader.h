#pragma once
// Takes what the senders need from an order cart and the composition root
// once, as plain pictures (the interchange, the shop file) or bytes (the
// shop upload XML), and the EDIFACT send context over both.
#include <QByteArray>
#include <memory>

#include "exchange/send/BazaarShop.h"
#include "exchange/send/EDIFACTInterchange.h"
#include "exchange/send/SCSenderEDIFACT.h"

class TLMRBaseDataController;
class TSCOrder;

// Interface text through the root's text lookup; pDefault without one.
QString BaseDataLString(TLMRBaseDataController* pBaseData, const QString& pKey, const QString& pDefault);

bool ReadEDIFACTOrder(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TEDIOrder& pOrder,
                      TEDIBaseData& pBase);

// The cart's upload document for the current region, the catalogue's base
// currency and ID, serialised as UTF-8 in one line (a browser would turn
// line feeds in the posted text into CR LF).
QByteArray ReadBazaarUploadXML(const TSCOrder& pCart, TLMRBaseDataController& pBaseData);

bool ReadBazaarFileData(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TBazaarFileData& pData);

// Deployment settings of the order channels ("Settings/Deployment.ini").
inline constexpr char kDeploySectionEDIFACT[] = "EDIFACT";
inline constexpr char kDeployKeyRecipientID[] = "RecipientID";
inline constexpr char kDeployKeyLoginKey[] = "LoginKey";
inline constexpr char kDeploySectionBazaar[] = "Bazaar";
inline constexpr char kDeployKeyServiceName[] = "ServiceName";

// The send context of an order cart in the running program.
std::unique_ptr<TEDIFACTContext> CreateEDIFACTContext(TSCOrder& pCart, TLMRBaseDataController& pBaseData);
