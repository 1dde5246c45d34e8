#pragma once
// The header of a cart document: the workflow state with the switches the
// cart window may offer, who created and last changed the cart and with
// which versions, project and customer data, and for orders and offers the
// customer's addresses and contacts and the maker's contact person. Headers
// are cleared, copied, written to and read from the element "header" of
// the cart file, and answer values by name for exports and text variables.
//
// The state, and through it the header, tells the document of every change
// by hooks; a cart is read-only from osComplete on.
#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "customers/CustomerAddressData.h"
#include "customers/CustomerContactData.h"
#include "customers/KorvaneContactPartnerData.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

enum TSCCartStateType : quint8 {
  osNone,
  osNew,
  osComplete,
  osApproved,
  osShippingActive,
  osSent,
  osDone,
  // A choice offered to the user, never kept: it sets a cart back to osNew.
  osReset,
};

// One bit per state value.
class TSCCartStateTypeSet {
 public:
  constexpr TSCCartStateTypeSet() = default;
  constexpr TSCCartStateTypeSet(std::initializer_list<TSCCartStateType> pStates) {
    for (TSCCartStateType lState : pStates) Include(lState);
  }
  constexpr void Include(TSCCartStateType pState) { vBits = quint8(vBits | (1u << pState)); }
  constexpr bool Contains(TSCCartStateType pState) const { return (vBits >> pState) & 1u; }
  constexpr quint8 AsByte() const { return vBits; }
  constexpr bool operator==(const TSCCartStateTypeSet&) const = default;

 private:
  quint8 vBits = 0;
};

class TSCCartState;
using TSCCartStateNotify = std::function<void(TSCCartState* Sender)>;

// The state of orders and templates.
class TSCCartState {
 public:
  TSCCartState() = default;
  virtual ~TSCCartState() = default;
  TSCCartState(const TSCCartState&) = delete;
  TSCCartState& operator=(const TSCCartState&) = delete;

  TSCCartStateType Value() const { return vValue; }
  // A different value is stored and reported; the same one does nothing.
  void SetValue(TSCCartStateType pValue);
  // The stored letter: empty for osNone and osReset.
  QString asChar() const;
  // "N", "K", "G", "C", "A", "Z" (with case) set osNew to osDone, any other
  // text osNone; the letter of the current state changes nothing.
  void SetAsChar(const QString& pValue);
  QString asString() const { return asString(vValue); }
  // The shown text of pStatus; empty outside osNew to osReset.
  QString asString(TSCCartStateType pStatus) const;
  // The state whose shown text is pData exactly; the reset text gives osNew,
  // no match osNone.
  TSCCartStateType GetValueFromString(const QString& pData) const;
  // The states the state field may offer; pPosCount counts every position.
  virtual TSCCartStateTypeSet GetAllowedStateSwitchesForCurrentState(int pPosCount) const;

  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  void SetOnDoModified(TSCCartStateNotify pHook) { FOnDoModified = std::move(pHook); }

 private:
  void Changed();

  TSCCartStateType vValue = osNone;
  TLangStringHookFunc FOnGetLString;
  TSCCartStateNotify FOnDoModified;
};

// The state of offers: an approved offer may be sent directly.
class TSCCartOfferState : public TSCCartState {
 public:
  TSCCartStateTypeSet GetAllowedStateSwitchesForCurrentState(int pPosCount) const override;
};

class TSCHeader;
using TSCHeaderNotify = std::function<void(TSCHeader* Sender)>;
using TSCGetModifiedHook = std::function<bool()>;

// The header of templates and the base of the others.
class TSCHeader {
 public:
  TSCHeader(TLangStringHookFunc pOnGetLString, TSCHeaderNotify pOnDoModified,
            TSCGetModifiedHook pOnGetModified);
  virtual ~TSCHeader() = default;
  TSCHeader(const TSCHeader&) = delete;
  TSCHeader& operator=(const TSCHeader&) = delete;

  // Called once after construction: the state object comes from a virtual
  // factory, which a constructor cannot reach.
  void Init();

  virtual QString ListpriceTag() const { return vListpriceTag; }
  virtual void SetListpriceTag(const QString& pValue) { vListpriceTag = pValue; }
  virtual void SetLastChangeBy(const QString& pValue) { LastChangeBy = TAtomarString::Create(pValue); }
  // From osComplete on.
  virtual bool IsReadonly() const { return State->Value() > osNew; }
  virtual void Clear();
  // True unless the copy failed; what was copied until then stays.
  virtual bool LoadFrom(const TSCHeader* pSource);
  // Only an element "header"; missing entries give unassigned values.
  virtual bool LoadFrom(pugi::xml_node pNode);
  // A new header of the own class without hooks, holding a copy.
  virtual std::unique_ptr<TSCHeader> Clone() const;
  virtual QString GetValueFromName(const QString& pName) const;
  virtual void SetValueToName(const QString& pName, const QString& pData);

  pugi::xml_node SaveToXML(pugi::xml_node pParent) const;
  bool Modified() const { return FOnGetModified ? FOnGetModified() : false; }
  // True reports a change; false does nothing.
  void SetModified(bool pValue);

  std::unique_ptr<TSCCartState> State;
  TAtomarString CreatedBy;
  TAtomarDateTime CreatedAt;
  TAtomarString CreatedWith;
  TAtomarString LastChangeBy;
  TAtomarDateTime LastChangeAt;
  TAtomarString UsedPLVersion;
  TAtomarString UsedSWVersion;
  TAtomarString ProjectID;
  TAtomarString ProjectInfo;
  TAtomarString CustomerNumber;
  TAtomarString CustomerPriceGroup;
  // A percentage.
  TAtomarCurrency ProjectRebate;

 protected:
  virtual std::unique_ptr<TSCCartState> CreateStateObject() const;
  // Appends this class's entries; false when they could not all be written.
  virtual bool SaveEntriesToXML(pugi::xml_node pNode) const;
  virtual std::unique_ptr<TSCHeader> CreateEmpty() const;
  const TLangStringHookFunc& LStringHook() const { return FOnGetLString; }

 private:
  QString vListpriceTag;
  TLangStringHookFunc FOnGetLString;
  TSCHeaderNotify FOnDoModified;
  TSCGetModifiedHook FOnGetModified;
};

// The base of order and offer headers: the addresses and contacts.
class TSCHeaderWithAdresses : public TSCHeader {
 public:
  using TSCHeader::TSCHeader;

  void Clear() override;
  bool LoadFrom(const TSCHeader* pSource) override;
  bool LoadFrom(pugi::xml_node pNode) override;
  // Groups "KORVANECONTACT", "COMPANYADDRESS", "CUSTOMERCONTACT" and
  // "DELIVERYADDRESS" before the first ".".
  QString GetValueFromName(const QString& pName) const override;
  void SetValueToName(const QString& pName, const QString& pData) override;

  tCustomerAddress CompanyAddress{QString(), QString(), catCompanyAddress};
  TCustomerContact CustomerContact;
  tCustomerAddress DeliveryAddress{QString(), QString(), catDeliveryAddress};
  TKorvaneContactPartner KorvaneContact;

 protected:
  bool SaveEntriesToXML(pugi::xml_node pNode) const override;
  std::unique_ptr<TSCHeader> CreateEmpty() const override;
};

class TSCOrderHeader : public TSCHeaderWithAdresses {
 public:
  using TSCHeaderWithAdresses::TSCHeaderWithAdresses;

  void Clear() override;
  // A source of another kind gives the shared fields and true.
  bool LoadFrom(const TSCHeader* pSource) override;
  bool LoadFrom(pugi::xml_node pNode) override;
  QString GetValueFromName(const QString& pName) const override;
  void SetValueToName(const QString& pName, const QString& pData) override;

  TAtomarDateTime OrderDate;
  TAtomarString OrderInfo;
  TAtomarDateTime ReqDeliveryDate;

 protected:
  bool SaveEntriesToXML(pugi::xml_node pNode) const override;
  std::unique_ptr<TSCHeader> CreateEmpty() const override;
};

class TSCOfferHeader : public TSCHeaderWithAdresses {
 public:
  using TSCHeaderWithAdresses::TSCHeaderWithAdresses;

  void Clear() override;
  // A source that is no offer header gives false (the shared fields are
  // copied all the same).
  bool LoadFrom(const TSCHeader* pSource) override;
  bool LoadFrom(pugi::xml_node pNode) override;
  QString GetValueFromName(const QString& pName) const override;
  void SetValueToName(const QString& pName, const QString& pData) override;

  // A percentage surcharge on customer prices.
  TAtomarFloat AdditionalCalculationFactor;

 protected:
  std::unique_ptr<TSCCartState> CreateStateObject() const override;
  bool SaveEntriesToXML(pugi::xml_node pNode) const override;
  std::unique_ptr<TSCHeader> CreateEmpty() const override;
};

// Creates a header of class T and runs Init.
template <class T>
std::unique_ptr<T> MakeSCHeader(TLangStringHookFunc pOnGetLString = nullptr,
                                TSCHeaderNotify pOnDoModified = nullptr,
                                TSCGetModifiedHook pOnGetModified = nullptr) {
  auto lHeader =
      std::make_unique<T>(std::move(pOnGetLString), std::move(pOnDoModified), std::move(pOnGetModified));
  lHeader->Init();
  return lHeader;
}
