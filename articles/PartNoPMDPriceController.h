#pragma once
// The prices of an article: per sales organisation a set of price types
// ("LP2", "CP", "MS", "CPMS", …), each with currency, price unit, quantity
// unit, validity, supplier and up to ten quantity scales (minimum quantity
// and amount). The article loader fills them from the catalogue, pricing
// and the metal surcharge add calculated types, and the option mixer adds
// the prices of option articles with ADD.
//
// An amount on request is never a number: it is written as the empty text
// and makes every sum it enters on request. A missing scale is the empty
// scale (quantity -1, amount on request). Exports and configurators read
// single values by name (GetValueFromPMDName, e.g. "LP2.1.KBETR.DIGIT");
// those names are an external interface. A set answers a name whose price
// type it lacks with the marker of PMDValue.h, which writers must map.
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"

// One price scale.
struct tPartNoPrice {
  // Minimum order quantity from which the scale applies.
  TAtomarInteger Scale;
  // Amount for the price unit of its price type.
  TAtomarCurrency Price;

  // The empty scale: quantity -1 and amount 0 on request, both assigned.
  tPartNoPrice();
  static tPartNoPrice Create(const TAtomarInteger& pScale, const TAtomarCurrency& pPrice);

  // Quantity and amount assigned; true for the empty scale too.
  bool Assigned() const { return Scale.vAssigned && Price.vAssigned; }
  void ADD(const TAtomarCurrency& pPriceAdder) { Price.ADD(pPriceAdder); }
  // A scale of a higher quantity cannot serve this one: the amount becomes
  // on request (kept); otherwise the adder's amount is added.
  void ADD(const tPartNoPrice& pPriceAdder);
};

class tPartNoPriceType {
 public:
  static constexpr int kMaxPriceScaleCount = 10;

  explicit tPartNoPriceType(const QString& pPriceTypeStr);
  virtual ~tPartNoPriceType() = default;
  tPartNoPriceType(const tPartNoPriceType&) = delete;
  tPartNoPriceType& operator=(const tPartNoPriceType&) = delete;

  // Everything but the key unassigned, not calculated, no scales.
  virtual void Clear();
  // Clear, then a copy of every field but the key; false without a source.
  virtual bool LoadFromSource(const tPartNoPriceType* pSource);
  // One field as text by its name (see the .cpp); pOrderQty 0 selects the
  // scale by number ("2.KBETR"), any other quantity the scale for it
  // ("KBETR", the amount times the quantity). ".DIGIT" after "KBETR" gives
  // "." as decimal separator and no thousands separators.
  virtual QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;

  const QString& PType() const { return vPType.vValue; }
  int PriceScaleCount() const { return vCount; }
  static constexpr int MaxPriceScaleCount() { return kMaxPriceScaleCount; }

  // All ten scales empty.
  void ClearPriceScales();
  // Stores the scale at position pScaleNo (1 … 10, else nothing) and
  // raises the count to it; scales in between stay empty. Not sorted.
  bool CreatePriceScale(int pScaleNo, const TAtomarInteger& pScale, const TAtomarCurrency& pPrice);
  // Sorted by quantity; an equal quantity replaces that scale. False with
  // ten scales in use, also for a quantity already present.
  bool CreatePriceScale(const TAtomarInteger& pScale, const TAtomarCurrency& pPrice);
  // The empty scale outside 1 … PriceScaleCount.
  tPartNoPrice GetPriceForScaleNo(int pScaleNo) const;
  // The last scale whose quantity is not above pQty (below 1 counts as 1).
  // None applies: the empty scale, or for pQty 0 quantity 0 and amount 0.
  tPartNoPrice GetPriceForScaleQty(qint32 pQty) const;
  // Empties the scales pScaleNo … PriceScaleCount.
  void RemoveFrom(int pScaleNo);
  // Adds the other type's amounts scale by scale: for each own scale the
  // other's scale for its quantity, scaled to this price unit. Header
  // fields stay. Nothing without pPartNoPriceType.
  void ADD(const tPartNoPriceType* pPartNoPriceType);

  TAtomarString PCur;
  // Price unit: the quantity the amounts refer to.
  TAtomarInteger PriceQty;
  TAtomarString QtyUnit;
  TAtomarDateTime DateFrom;
  TAtomarDateTime DateTo;
  TAtomarString OrgIDSupplier;
  // Computed by the system (customer price, metal surcharge), not loaded.
  bool IsCalculated = false;

 private:
  QString ScaleFieldValue(const tPartNoPrice& pScale, const QString& pField, const QString& pRest,
                          qint32 pOrderQty) const;

  const TAtomarString vPType;
  std::array<tPartNoPrice, kMaxPriceScaleCount> vPrices;
  int vCount = 0;
};

// The price types of one article and sales organisation: owned in
// insertion order, found by key without regard to case, numbered 0-based
// in key order.
class tPartNoPriceTypes {
 public:
  tPartNoPriceTypes();
  virtual ~tPartNoPriceTypes() = default;
  // Deep copies through LoadFromSource.
  tPartNoPriceTypes(const tPartNoPriceTypes& pSource);
  tPartNoPriceTypes& operator=(const tPartNoPriceTypes& pSource);

  // An empty price type of this set's class.
  virtual std::unique_ptr<tPartNoPriceType> NewPriceType(const QString& pPType) const;
  // A deep copy; types are taken in key order.
  virtual bool LoadFromSource(const tPartNoPriceTypes& pSource);

  // Key and sales organisation empty (assigned), no types.
  void Clear();
  // Frees every type; not loaded, not calculated.
  void ClearTypes();

  bool PriceTypeExists(const QString& pType) const { return GetPartNoPriceType(pType) != nullptr; }
  tPartNoPriceType* GetPartNoPriceType(const QString& pType) const;
  // By position in key order; none out of range.
  tPartNoPriceType* GetPartNoPriceTypeNr(int pNr) const;
  int PriceTypeCount() const { return int(vTypes.size()); }

  // The type of that key, or a new empty one.
  tPartNoPriceType* CreatePriceType(const QString& pPType);
  // Takes the type over, replacing one of the same key. A type this set
  // refuses (none, or not of its class) stays with the caller: the result
  // is then none and pPriceType is untouched.
  tPartNoPriceType* InsertPriceData(std::unique_ptr<tPartNoPriceType>&& pPriceType);
  void RemoveType(const QString& pType);
  // Removes every calculated type; the prices count as not calculated.
  void ClearCalculated();
  // Adds pAdder's type of the same key to every own type; own types that
  // pAdder lacks are removed.
  void ADD(const tPartNoPriceTypes& pAdder);

  // Finds or creates the type, overwrites its header and adds the scale by
  // sorted insertion; pPrice on request when pIsOnRequest is true.
  tPartNoPriceType* CreatePriceData(const QString& pPType, const TAtomarString& pPCur,
                                    const TAtomarInteger& pPriceQty, const TAtomarString& pQtyUnit,
                                    const TAtomarDateTime& pDateFrom, const TAtomarDateTime& pDateTo,
                                    const TAtomarString& pOrgIDSupplier, bool pIsCalculated,
                                    const TAtomarInteger& pScale, const TAtomarCurrency& pPrice,
                                    const TAtomarBoolean& pIsOnRequest);
  tPartNoPriceType* CreatePriceData(const QString& pPType, const TAtomarString& pPCur,
                                    const TAtomarInteger& pPriceQty, const TAtomarString& pQtyUnit,
                                    const TAtomarDateTime& pDateFrom, const TAtomarDateTime& pDateTo,
                                    const TAtomarString& pOrgIDSupplier, bool pIsCalculated,
                                    const TAtomarInteger& pScale, const TAtomarCurrency& pPrice);
  // Finds or creates the type of the same key as a copy of pPriceType.
  tPartNoPriceType* CreatePriceData(const tPartNoPriceType& pPriceType);

  // "<type>.<field…>": the type's answer, or the marker of PMDValue.h when
  // the set has no type of that key.
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;

  TAtomarString vKEY;
  TAtomarString vSalesOrg;
  bool vLoaded = false;
  // Customer prices and metal surcharges were computed for the set.
  bool vPriceCalculationDone = false;
  // For whom they were computed (customer, price group, project, price
  // types), so that prices of another customer are not taken as done.
  QString vPriceCalculationContext;

 protected:
  // Whether the set takes a type of this class; the catalogue set takes
  // only its own.
  virtual bool AcceptsPriceType(const tPartNoPriceType& pPriceType) const;
  // Copies key, sales organisation, flags and types of pSource.
  bool CopyFrom(const tPartNoPriceTypes& pSource);

 private:
  // Position in vTypeIndex of the first key not below pType.
  std::vector<tPartNoPriceType*>::const_iterator LowerBound(const QString& pType) const;

  std::vector<std::unique_ptr<tPartNoPriceType>> vTypes;
  // Sorted by key without regard to case; not owning.
  std::vector<tPartNoPriceType*> vTypeIndex;
};
