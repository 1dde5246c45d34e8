#pragma once
// The small types the cart subsystem shares: the list of cart types a
// dialog or an operation accepts, the recalculation flags a position sends
// up with a request, the kinds of special state the windows filter by, and
// the progress hook of long operations (renumbering, imports).
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

// Cart types of a document: 1 order, 2 offer, 3 template (0: an erroneous
// document).
struct TSCOrderTypes {
  std::vector<qint32> vAllowedCartType;

  static TSCOrderTypes Create(qint32 pAllowedType) { return {{pAllowedType}}; }
  static TSCOrderTypes Create(qint32 pAllowedType1, qint32 pAllowedType2) {
    return {{pAllowedType1, pAllowedType2}};
  }
  static TSCOrderTypes Create(qint32 pAllowedType1, qint32 pAllowedType2, qint32 pAllowedType3) {
    return {{pAllowedType1, pAllowedType2, pAllowedType3}};
  }
  static TSCOrderTypes Create(qint32 pAllowedType1, qint32 pAllowedType2, qint32 pAllowedType3,
                              qint32 pAllowedType4) {
    return {{pAllowedType1, pAllowedType2, pAllowedType3, pAllowedType4}};
  }

  bool OrderTypeAllowed(qint32 pOrderType) const;
  int AllowedOrderTypeCount() const { return int(vAllowedCartType.size()); }
};

enum TSCRecalcFlag : quint8 {
  rfReloadData,
  rfReloadConditions,
  rfCalculateMetalSurcharges,
  rfCalculateCustomerPrices,
  rfReloadPricingType,
};

// A set of recalculation flags as one byte: bit n stands for the flag of
// ordinal n.
class TSCRecalcFlags {
 public:
  constexpr TSCRecalcFlags() = default;
  constexpr TSCRecalcFlags(std::initializer_list<TSCRecalcFlag> pFlags) {
    for (TSCRecalcFlag lFlag : pFlags) vBits = quint8(vBits | (1u << lFlag));
  }
  static constexpr TSCRecalcFlags FromByte(quint8 pBits) {
    TSCRecalcFlags lFlags;
    lFlags.vBits = pBits;
    return lFlags;
  }

  constexpr bool Contains(TSCRecalcFlag pFlag) const { return (vBits >> pFlag) & 1u; }
  constexpr quint8 AsByte() const { return vBits; }
  constexpr bool operator==(const TSCRecalcFlags&) const = default;

 private:
  quint8 vBits = 0;
};

// The requests positions send (14, 8, 15 and 16 as bytes).
inline constexpr TSCRecalcFlags kSCRecalcData{rfReloadConditions, rfCalculateMetalSurcharges,
                                              rfCalculateCustomerPrices};
inline constexpr TSCRecalcFlags kSCRecalcPrices{rfCalculateCustomerPrices};
inline constexpr TSCRecalcFlags kSCReload{rfReloadData, rfReloadConditions, rfCalculateMetalSurcharges,
                                          rfCalculateCustomerPrices};
inline constexpr TSCRecalcFlags kSCPricingTypeMissing{rfReloadPricingType};

enum TSCPosSpecialStateType { pctAll, pctWithInfo, pctWithError, pctOnlyGroups };

// Progress of a long operation: up to two texts, which of them to show, and
// whether one step was done.
using TProgressInfoHookProcedure = std::function<void(const QString& pText1, const QString& pText2,
                                                      bool pUseText1, bool pUseText2, bool pAddStep)>;

class TSCPosition;
class TSCPositionArticle;

// The hooks through which a document answers the questions its positions
// pass up to the root group. An unset hook gives the position's fallback.
using TGetDataLangISOHookFunc = std::function<QString()>;
using TRecalcDataHookFunc = std::function<bool(TSCPositionArticle* pPosition, TSCRecalcFlags pFlags)>;
using TSCNotifyEvent = std::function<void(TSCPosition* Sender)>;
using TGetModifiedHookFunc = std::function<bool()>;
using TGetIsReadonlyHookFunc = std::function<bool()>;
using TGetCurrentCatIDFunc = std::function<QString()>;
using TGetCurrentCatVersionFunc = std::function<double()>;
