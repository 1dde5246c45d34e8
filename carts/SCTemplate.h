#pragma once
// The cart document: name and folder of the cart, its header and its tree
// of positions. TSCTemplate is the template and the base of orders and
// offers. The document counts changes made in its work mode, stamps each
// with the user and the time, asks for an automatic save at every tenth,
// has its positions recalculated through a hook, totals them with the
// project rebate, answers values by name for exports, and converts itself
// to and from the XML document "Data.XML" of the cart file.
//
// Documents are made by MakeSCDocument (or CreateSCDocument by cart type):
// header and root group come from virtual factories, which a constructor
// cannot reach.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "carts/SCHeader.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTypes.h"

enum TSCCartDataMode { cdmLoad, cdmWork };

enum TSCDataExchangeCommand { cmdLKZtoISO, cmdISOtoLKZ, cmdPosStepWidth };

// Cart types.
inline constexpr qint32 kSCTypeError = 0;
inline constexpr qint32 kSCTypeOrder = 1;
inline constexpr qint32 kSCTypeOffer = 2;
inline constexpr qint32 kSCTypeTemplate = 3;

class TSCTemplate;
using TSCDocumentNotify = std::function<void(TSCTemplate* Sender)>;
// The automatic save; true when the cart was saved.
using TSCAutosaveHook = std::function<bool(TSCTemplate* Sender)>;
using TSCDataExchangeHook = std::function<QVariant(TSCDataExchangeCommand pCommand, const QString& pParam)>;

class TSCTemplate {
 public:
  virtual ~TSCTemplate();
  TSCTemplate(const TSCTemplate&) = delete;
  TSCTemplate& operator=(const TSCTemplate&) = delete;

  // "<path>/<name><extension of the type>"; no extension outside 0 to 3.
  static QString MakeFilepath(qint32 pOrderType, const QString& pPath, const QString& pName);
  // The extension of a cart type (".order"); empty outside 0 to 3.
  static QString ExtensionOfType(qint32 pOrderType);
  // The integer entry "ordertype" of the root; 0 when missing.
  static qint32 GetOrderTypeFromXML(const pugi::xml_document& pXML);

  virtual qint32 OrderType() const { return kSCTypeTemplate; }
  bool Modified() const { return vModifiedCount > 0; }
  // Counted only in cdmWork: true adds one change stamped with the user and
  // the time, false resets the count; the tenth change asks for the
  // automatic save. A save that fails keeps the count, so the changes stay
  // unsaved rather than lost, and is tried again ten changes later.
  void SetModified(bool pValue);
  int ModifiedCount() const { return vModifiedCount; }
  // While held, changes are counted but no automatic save is asked: a
  // dialog that edits a position live would save it half-edited.
  void SetAutosaveHeld(bool pValue) { vAutosaveHeld = pValue; }
  bool AutosaveHeld() const { return vAutosaveHeld; }
  TSCCartDataMode DataMode() const { return vDataMode; }
  void SetDataMode(TSCCartDataMode pValue) { vDataMode = pValue; }
  bool IsReadonly() const { return vHeader->IsReadonly(); }
  QString Filepath() const { return MakeFilepath(OrderType(), LocationPath.vValue, Name.vValue); }

  virtual void Clear();
  // Copies name, folder, positions and then the header; counts one change.
  virtual bool LoadFrom(const TSCTemplate* pData);
  // Positions always; name and header only from a document of the own
  // type. The change count stays.
  virtual bool LoadFrom(const pugi::xml_document& pXML);
  // None when a part could not be written.
  virtual std::unique_ptr<pugi::xml_document> SaveToXML() const;
  virtual QString GetValueFromName(const QString& pName);
  virtual void SetValueToName(const QString& pName, const QString& pData);

  // The flags rfReloadData to rfCalculateCustomerPrices.
  bool RecalcPositions();
  bool RecalcPositions(TSCRecalcFlags pFlags);
  // One position number per line.
  bool RecalcPositions(const QString& pPosNumberList, TSCRecalcFlags pFlags);
  bool RecalcPositions(const TSCPositionList& pPositions, TSCRecalcFlags pFlags);
  // The "CPMS" total less the project rebate.
  TAtomarCurrency CalculatedPrice();
  qint32 GetPositionStepWidth() const;

  TSCHeader* Header() const { return vHeader.get(); }
  TSCPositionGroup* Positions() const { return vPositions.get(); }

  TAtomarString LocationPath;
  TAtomarString Name;
  QString CurrentCatID;
  double CurrentCatVersion = 0;

  TGetDataLangISOHookFunc OnGetDataLangISO;
  TLangStringHookFunc OnGetLString;
  TRecalcDataHookFunc OnRecalcData;
  TSCAutosaveHook OnDoAutosave;
  TSCDocumentNotify OnDataChange;
  TSCDataExchangeHook OnDataExchange;

 protected:
  TSCTemplate() = default;
  // Creates header and root group and clears the document.
  virtual void Init();
  virtual std::unique_ptr<TSCHeader> CreateHeaderObject();
  virtual std::unique_ptr<TSCPositionGroup> CreatePositionsObject();
  // The header as the file stores it.
  virtual pugi::xml_node SaveHeaderToXML(pugi::xml_node pParent) const;
  QString DataExchange(TSCDataExchangeCommand pCommand, const QString& pParam) const;

  template <class T>
  friend std::unique_ptr<T> MakeSCDocument();

 private:
  std::unique_ptr<TSCHeader> vHeader;
  std::unique_ptr<TSCPositionGroup> vPositions;
  int vModifiedCount = 0;
  int vAutosaveAt = 10;
  bool vAutosaveHeld = false;
  TSCCartDataMode vDataMode = cdmLoad;
};

// A coarse view of an order's state for the workflow steps of the window:
// 1 open, 2 approved, 3 shipping, 4 sent.
class TSCOrderMode {
 public:
  std::function<TSCCartStateType()> OnGetCartState;
  std::function<void(TSCCartStateType)> OnSetCartState;
  std::function<int()> OnGetPosCount;

  int Value() const;
  void SetValue(int pValue);
  bool IsModeAllowed(int pData) const;
};

class TSCOrder : public TSCTemplate {
 public:
  qint32 OrderType() const override { return kSCTypeOrder; }
  void Clear() override;
  bool LoadFrom(const TSCTemplate* pData) override;
  using TSCTemplate::LoadFrom;

  TSCOrderHeader* OrderHeader() const { return static_cast<TSCOrderHeader*>(Header()); }
  TSCOrderMode& OrderMode() { return vOrderMode; }
  const TSCOrderMode& OrderMode() const { return vOrderMode; }

  // The shop upload: root "cart" with its attributes, "delivery" and the
  // positions' items; owned by the caller.
  std::unique_ptr<pugi::xml_document> GetAsBazaarUploadXML(const QString& pRegion,
                                                           const QString& pCurrencyISO,
                                                           const QString& pUsedCatalog) const;

 protected:
  void Init() override;
  std::unique_ptr<TSCHeader> CreateHeaderObject() override;
  // Country keys of the addresses are written as ISO codes.
  pugi::xml_node SaveHeaderToXML(pugi::xml_node pParent) const override;

 private:
  TSCOrderMode vOrderMode;
};

class TSCOffer : public TSCTemplate {
 public:
  qint32 OrderType() const override { return kSCTypeOffer; }
  TSCOfferHeader* OfferHeader() const { return static_cast<TSCOfferHeader*>(Header()); }

 protected:
  std::unique_ptr<TSCHeader> CreateHeaderObject() override;
};

template <class T>
std::unique_ptr<T> MakeSCDocument() {
  std::unique_ptr<T> lDocument(new T());
  static_cast<TSCTemplate*>(lDocument.get())->Init();
  return lDocument;
}

// The document of a cart type; none outside 1 to 3.
std::unique_ptr<TSCTemplate> CreateSCDocument(qint32 pOrderType);
