#pragma once
// The base of every node of a cart's position tree: article positions
// (SCPositionArticle.h) and groups (SCPositionGroup.h), the root group
// holding the whole tree. It fixes what every position answers (type,
// number, quantity, texts, prices, weight, special states, loading, saving,
// values by name) and passes most questions to its parent, so that only
// the root answers them, through the hooks its document set.
//
// Ownership: a group owns its children. A position joins a group through
// TSCPositionGroup::Append, which takes it over; SetParent moves it between
// groups, and taking it out of its group hands it back to the caller. A
// position that is destroyed while a group still holds it leaves that
// group first, so a list never keeps a freed position.
#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "articles/CommonDataClasses.h"
#include "articles/PartNoDataToolClasses.h"
#include "carts/SCTypes.h"
#include "foundation/values/AtomarDataTypes.h"

class TSCPositionGroup;

class TSCPosition {
 public:
  // The limits of a cart, the same for every position.
  static constexpr qint32 kMinPosNumber = 1;
  static constexpr qint32 kMaxPosNumber = 99999;
  static constexpr qint32 kMinPosCount = 0;
  static constexpr qint32 kMaxPosCount = 9999;
  static constexpr qint32 kMinPosOrderQty = 1;
  static constexpr qint32 kMaxPosOrderQty = 10000;

  // Position types.
  static constexpr int kPosTypeArticle = 1;
  static constexpr int kPosTypeGroup = 2;

  TSCPosition();
  virtual ~TSCPosition();
  TSCPosition(const TSCPosition&) = delete;
  TSCPosition& operator=(const TSCPosition&) = delete;

  // 1 article position, 2 group, 0 the base.
  virtual int GetPosType() const { return 0; }
  virtual void SetPosQty(qint32 Value) { vPosQty = Value; }
  virtual qint32 GetPosNumber() const = 0;
  virtual QString GetPosContentName() const = 0;
  // pTarget: 0 screen hints and the order check, 1 the printed order, 2 the
  // printed offer.
  virtual QString GetPosContentDescription(int pTarget) const = 0;
  virtual QString GetPosContentInfotext() const = 0;
  // The price questions of an article position may first ask the cart for
  // its pricing type, so they are not const.
  virtual QString GetPosQtyUnit() = 0;
  // Price kinds 1 to 13, quantity kinds 0 unit price, 1 listed price,
  // 2 position total (SCPositionArticle.h).
  virtual TAtomarCurrency GetPrice(int pType, int pQtyType) = 0;
  virtual qint32 GetPriceQty(int pType) = 0;
  virtual QString GetPriceQtyUnit(int pType) = 0;
  virtual QString GetPriceCurrencyISO() = 0;

  // Moves the position into the group Value, out of the group holding it.
  // A Value that is no group (none included) takes the position out and
  // hands it back; moving into a group gives none. A position in no group
  // joins one only through TSCPositionGroup::Append: here it stays as it is.
  [[nodiscard]] virtual std::unique_ptr<TSCPosition> SetParent(TSCPosition* Value);
  // A group takes pPosition over (and empties the pointer); other
  // positions leave it with the caller and answer false.
  virtual bool InsertChild(std::unique_ptr<TSCPosition>& pPosition);
  // A group hands a child back without freeing it; none when it has none.
  virtual std::unique_ptr<TSCPosition> RemoveChild(TSCPosition* pPosition);
  virtual int IndexOfChild(const TSCPosition* pPosition) const;

  virtual QString GetLString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;
  virtual QString GetDataLangISO() const;
  virtual bool RecalcData(TSCPositionArticle* pPosition, TSCRecalcFlags pFlags);
  // The highest number in the whole cart; -1 outside a cart.
  virtual qint32 GetHighestPosNum() const;
  // The highest number inside this node.
  virtual qint32 GetOwnHighestPosNum() const { return -1; }
  virtual int GetIndex() const;
  virtual bool GetModified() const;
  // True travels to the root; false changes nothing.
  virtual void SetModified(bool Value);
  virtual const TWeight& GetWeight();
  virtual TSCPosition* GetRoot();
  virtual bool GetIsReadonly() const;
  virtual bool HasSpecialState(int pState) const { return false; }
  virtual bool HasSpecialStateType(TSCPosSpecialStateType pSType) const { return false; }
  virtual QString GetCurrentCatID() const;
  virtual double GetCurrentCatVersion() const;
  // Every position is active; writes are ignored.
  virtual bool GetActive() const { return true; }
  virtual void SetActive(bool Value) {}
  // True when both have the same type; copies the quantity.
  virtual bool LoadFromPosition(const TSCPosition* pData);
  // True for an element "position"; reads its "quantity".
  virtual bool LoadFromXMLNode(pugi::xml_node pNode);
  virtual qint32 Get_MinPosNumber() const { return kMinPosNumber; }
  virtual qint32 Get_MaxPosNumber() const { return kMaxPosNumber; }
  virtual qint32 Get_MinPosCount() const { return kMinPosCount; }
  virtual qint32 Get_MaxPosCount() const { return kMaxPosCount; }
  virtual qint32 Get_MinPosOrderQty() const { return kMinPosOrderQty; }
  virtual qint32 Get_MaxPosOrderQty() const { return kMaxPosOrderQty; }
  // A new, empty position of the same class.
  virtual std::unique_ptr<TSCPosition> CreateNew() const = 0;
  // A new position of the same class loaded from this one; none when the
  // copy failed, so that no half copy reaches a cart.
  virtual std::unique_ptr<TSCPosition> Clone() const;
  // Appends the element "position" to pParent and returns it; an empty
  // node (and nothing appended) when it could not be written.
  virtual pugi::xml_node SaveToXML(pugi::xml_node pParent);
  virtual bool RecalculateData() { return true; }
  virtual QString GetValueFromName(const QString& pName) = 0;
  virtual void SetValueToName(const QString& pName, const QString& pData) = 0;

  // Empties the cached flat lists from the parent up to the root (a number
  // changed, a child came in).
  virtual void DropFlatLists();

  // Load with vLoading set; the result is kept in Loaded.
  bool LoadFrom(const TSCPosition* pData);
  bool LoadFrom(pugi::xml_node pRootNode);
  // pGroup is the parent or an ancestor.
  bool IsNChildOf(const TSCPosition* pGroup) const;

  int PosType() const { return GetPosType(); }
  qint32 PosNumber() const { return GetPosNumber(); }
  qint32 PosQty() const { return vPosQty; }
  TSCPosition* Parent() const { return vParent; }
  bool Loaded() const { return vLoaded; }
  bool Loading() const { return vLoading; }
  TSCPosition* Root() { return GetRoot(); }
  int Index() const { return GetIndex(); }
  bool Modified() const { return GetModified(); }
  bool IsReadonly() const { return GetIsReadonly(); }
  QString DataLangISO() const { return GetDataLangISO(); }
  const tQtyUnit& QtyUnitConverter() const { return vPQUConv; }

 protected:
  friend class TSCPositionGroup;

  // Sets vLoading for one load and restores it, so that a load asks the
  // cart for nothing however it was reached.
  class TLoadingScope {
   public:
    explicit TLoadingScope(TSCPosition& pPosition) : vFlag(pPosition.vLoading), vOld(pPosition.vLoading) {
      vFlag = true;
    }
    ~TLoadingScope() { vFlag = vOld; }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

   private:
    bool& vFlag;
    bool vOld;
  };

  // A value name as the lookups read it: upper case, trimmed, one leading
  // "." dropped.
  static QString NormalizedValueName(const QString& pName);

  // The hook of owned helpers (units, delivery class) that ask for texts.
  TLangStringHookFunc LStringHook() const;

  bool vLoaded = false;
  bool vLoading = false;
  qint32 vPosQty = 0;
  // Not owned.
  TSCPosition* vParent = nullptr;
  tQtyUnit vPQUConv;
  TWeight vPosWeight;
};
