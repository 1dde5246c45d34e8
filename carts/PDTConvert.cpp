/*
 * Converts article data to pugixml elements and back, in pairs of writer and reader that must
 * agree on element, kind and child names. A writer appends its element to the parent, fills in
 * attributes and child values, then hands nested parts to further writers. A reader first passes
 * its node through Fits, then takes values by name and hands nested children to further readers.
 * Price types run through virtual calls: the base reads and writes the common values, while
 * TPDTLMRConvert supplies its own classes through the factories and adds its attribute afterwards.
 * No state is shared between calls, so order matters only inside a method.
 */
#include "carts/PDTConvert.h"

#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"
#include "customers/XmlNodeTools.h"

using namespace XmlNodeTools;

namespace {

// Values of the "name" attribute for entries inside nested parts, shared by writer and reader.
// Fits compares them exactly, so with a changed text the entries in existing cart files would be
// passed over.
const QString kPercentData = QStringLiteral("percentdata");
const QString kPriceScale = QStringLiteral("pricescale");
const QString kPriceType = QStringLiteral("pricetype");
const QString kCondition = QStringLiteral("condition");
const QString kRawMatData = QStringLiteral("data");
const QString kUsedNotation = QStringLiteral("usednotation");
const QString kTecData = QStringLiteral("tecdata");

// A new element with the attributes in the order given.
pugi::xml_node NewElement(pugi::xml_node pParent, const char* pElement, const char* pFirstAttr,
                          const QString& pFirstValue, const char* pSecondAttr, const QString& pSecondValue) {
  // append_child puts the element behind the parent's existing children, so the file keeps the
  // order of the writer calls. The list readers depend on that where position counts, as with
  // price scales.
  pugi::xml_node lNode = pParent.append_child(pElement);
  SetAttr(lNode, pFirstAttr, pFirstValue);
  SetAttr(lNode, pSecondAttr, pSecondValue);
  return lNode;
}

// "type" first, then "name".
pugi::xml_node NewTypedEntry(pugi::xml_node pParent, const char* pType, const QString& pNameAttr) {
  // The readers fetch attributes by name, so the two orders read alike; the choice between this
  // helper and NewNamedEntry shows only in the text of the file.
  return NewElement(pParent, "entry", "type", QString::fromLatin1(pType), "name", pNameAttr);
}

// "name" first, then "type".
pugi::xml_node NewNamedEntry(pugi::xml_node pParent, const char* pType, const QString& pNameAttr) {
  return NewElement(pParent, "entry", "name", pNameAttr, "type", QString::fromLatin1(pType));
}

// The gate in front of the readers. A null node, a text or comment node, another element name, or
// another "type" or "name" fails. A missing "type" attribute has the value "" in pugixml and so
// fails against the kinds used here. The comparison is case-sensitive. Callers can therefore pass
// the result of a failed search, or the children of a list, without testing them first.
bool Fits(pugi::xml_node pNode, const char* pElement, const char* pType, const QString& pNameAttr) {
  return pNode && pNode.type() == pugi::node_element && qstrcmp(pNode.name(), pElement) == 0 &&
         qstrcmp(pNode.attribute("type").value(), pType) == 0 && AttrText(pNode, "name") == pNameAttr;
}

// The nested part "list" or "notations": dropped again when nothing went in.
void DropWhenEmpty(pugi::xml_node pParent, pugi::xml_node pPart) {
  // Called after the loop that fills the part, because only then is it known whether unassigned or
  // hidden items left it empty. Readers need no special case for the dropped part: child() gives a
  // null node, and its children() is an empty range.
  if (pPart && !pPart.first_child()) pParent.remove_child(pPart);
}

QString Key(const char* pName) { return QString::fromLatin1(pName); }

// Looks the child up and passes the same name on as the expected one. Like its siblings below it
// is called either directly or behind a FindNamedChild test; the test leaves the field as the
// constructor set it when the child is absent.
TAtomarString ChildString(pugi::xml_node pNode, const char* pName) {
  return TADTConvert::XMLToAString(FindNamedChild(pNode, pName), Key(pName));
}

TAtomarInteger ChildInteger(pugi::xml_node pNode, const char* pName) {
  return TADTConvert::XMLToAInteger(FindNamedChild(pNode, pName), Key(pName));
}

TAtomarCurrency ChildCurrency(pugi::xml_node pNode, const char* pName) {
  return TADTConvert::XMLToACurrency(FindNamedChild(pNode, pName), Key(pName));
}

TAtomarFloat ChildFloat(pugi::xml_node pNode, const char* pName) {
  return TADTConvert::XMLToAFloat(FindNamedChild(pNode, pName), Key(pName));
}

TAtomarDateTime ChildDateTime(pugi::xml_node pNode, const char* pName) {
  return TADTConvert::XMLToADateTime(FindNamedChild(pNode, pName), Key(pName));
}

// A Boolean attribute that must be there and be a Boolean text.
bool StrictBoolAttr(pugi::xml_node pNode, const char* pAttr, bool& pValue) {
  // pValue is written only on success, so on failure the caller's variable keeps its former
  // content.
  if (!pNode.attribute(pAttr)) return false;
  // Any text that is no Boolean gives both defaults apart.
  const bool lAsTrue = TADTConvert::AttrToBool(pNode, pAttr, true);
  // The second call with the opposite default shows whether the text was understood. "abc" gives
  // true and then false, so it is refused; a text that means true gives true both times, whatever
  // the default.
  const bool lAsFalse = TADTConvert::AttrToBool(pNode, pAttr, false);
  if (lAsTrue != lAsFalse) return false;
  pValue = lAsTrue;
  return true;
}

}  // namespace

// ---- factories -------------------------------------------------------------------

std::unique_ptr<tPartNoPriceType> TPDTConvert::CreatePriceTypeObject(const QString& pPType) const {
  // Called from XMLToPartNoPriceType, so the dynamic class of a price type that has been read is
  // settled here or in an override, before any of its values are set.
  return std::make_unique<tPartNoPriceType>(pPType);
}

std::unique_ptr<tPartNoPriceTypes> TPDTConvert::CreatePriceTypesObject() const {
  return std::make_unique<tPartNoPriceTypes>();
}

// ---- order number and weight ---------------------------------------------------

pugi::xml_node TPDTConvert::PartNoRecToXML(pugi::xml_node pParent, const tPartNoRec& pData,
                                           const QString& pNameAttr) const {
  // Value and options go into plain child elements found by element name, unlike the named entries
  // used for most other values. The reader therefore uses child("value") and not FindNamedChild.
  pugi::xml_node lNode = NewTypedEntry(pParent, "partno", pNameAttr);
  SetAttr(lNode, "normbyte", pData.NormByte());
  AppendTextChild(lNode, "value", pData.Value());
  // Options are left out when empty; the reader passes the text of "options" to tPartNoRec::Create
  // in either case.
  if (!pData.Options().isEmpty()) AppendTextChild(lNode, "options", pData.Options());
  return lNode;
}

tPartNoRec TPDTConvert::XMLToPartNoRec(pugi::xml_node pNode, const QString& pNameAttr) const {
  // The result is a value, so an element that does not fit gives a default-constructed tPartNoRec
  // rather than a null.
  if (!Fits(pNode, "entry", "partno", pNameAttr)) return tPartNoRec();
  return tPartNoRec::Create(NodeText(pNode.child("value")), NodeText(pNode.child("options")),
                            AttrText(pNode, "normbyte"));
}

pugi::xml_node TPDTConvert::PartNoWeightToXML(pugi::xml_node pParent, const TWeight& pData,
                                              const QString& pNameAttr) const {
  pugi::xml_node lNode = NewNamedEntry(pParent, "weight", pNameAttr);
  // The attribute has two states, while the flag has three: unassigned, false and true. An
  // unassigned flag is written like false, so after reading it can't be told from one that was set
  // to false.
  const bool lOnRequest = pData.OnRequest().vAssigned && pData.OnRequest().vValue;
  SetAttr(lNode, "onrequest", TADTConvert::BoolToAttr(lOnRequest));
  TADTConvert::AFloatToXML(lNode, pData.Value(), Key("value"));
  TADTConvert::AStringToXML(lNode, pData.WUnit(), Key("unit"));
  return lNode;
}

std::unique_ptr<TWeight> TPDTConvert::XMLToPartNoWeight(pugi::xml_node pNode,
                                                        const QString& pNameAttr) const {
  // Created before the check because RawMatEntry reading dereferences the result at once; a null
  // return would break that caller.
  auto lWeight = std::make_unique<TWeight>();
  if (!Fits(pNode, "entry", "weight", pNameAttr)) return lWeight;
  lWeight->SetValue(ChildFloat(pNode, "value"));
  lWeight->SetWUnit(ChildString(pNode, "unit"));
  // A missing or unreadable "onrequest" counts as false, so such a weight is taken by its value.
  lWeight->SetOnRequest(TAtomarBoolean::Create(TADTConvert::AttrToBool(pNode, "onrequest", false)));
  return lWeight;
}

// ---- raw materials ---------------------------------------------------------------

pugi::xml_node TPDTConvert::RawMatEntryPercentDataToXML(pugi::xml_node pParent,
                                                        const tRawMatEntryPercentData& pData,
                                                        const QString& pNameAttr) const {
  // The four values are written without asking whether they are assigned. RawMatEntryToXML decides
  // beforehand whether the whole record is worth an entry.
  pugi::xml_node lNode = NewTypedEntry(pParent, "rawmatpercentdata", pNameAttr);
  SetAttr(lNode, "key", pData.Key());
  TADTConvert::AIntegerToXML(lNode, pData.PercentKey, Key("percentkey"));
  TADTConvert::ACurrencyToXML(lNode, pData.BaseNotation, Key("basenotation"));
  TADTConvert::ACurrencyToXML(lNode, pData.BaseTreshold, Key("basetreshold"));
  TADTConvert::AFloatToXML(lNode, pData.Percent, Key("percent"));
  return lNode;
}

std::unique_ptr<tRawMatEntryPercentData> TPDTConvert::XMLToRawMatEntryPercentData(
    pugi::xml_node pNode, const QString& pNameAttr) const {
  if (!Fits(pNode, "entry", "rawmatpercentdata", pNameAttr)) return nullptr;
  // The key is handed to the constructor, and XMLToRawMatEntry later derives the slot from it
  // through IndexFromKey.
  auto lData = std::make_unique<tRawMatEntryPercentData>(AttrText(pNode, "key"));
  // Each child is tested first, so a value the file does not have keeps the constructor's setting
  // instead of being replaced by the result of a failed read.
  if (FindNamedChild(pNode, "percentkey")) lData->PercentKey = ChildInteger(pNode, "percentkey");
  if (FindNamedChild(pNode, "basenotation")) lData->BaseNotation = ChildCurrency(pNode, "basenotation");
  if (FindNamedChild(pNode, "basetreshold")) lData->BaseTreshold = ChildCurrency(pNode, "basetreshold");
  if (FindNamedChild(pNode, "percent")) lData->Percent = ChildFloat(pNode, "percent");
  return lData;
}

pugi::xml_node TPDTConvert::RawMatEntryToXML(pugi::xml_node pParent, const tRawMatEntry& pData,
                                             const QString& pNameAttr) const {
  pugi::xml_node lNode = NewTypedEntry(pParent, "rawmatentry", pNameAttr);
  // Written unconditionally, since the reader gives up on an entry without "rmtype". The prices
  // and the weight below are optional and are written only when assigned.
  TADTConvert::StringToXML(lNode, pData.RMType(), Key("rmtype"));
  if (pData.BaseNotation.vAssigned)
    TADTConvert::ACurrencyToXML(lNode, pData.BaseNotation, Key("basenotation"));
  if (pData.BasePrice_LN.vAssigned)
    TADTConvert::ACurrencyToXML(lNode, pData.BasePrice_LN, Key("baseprice_ln"));
  if (pData.Weight().Assigned()) PartNoWeightToXML(lNode, pData.Weight(), Key("weight"));
  pugi::xml_node lList = lNode.append_child("list");
  // Percent data slots count from 1. A slot is skipped when it is null, unassigned or has a
  // percent key of 0 or less, so the list in the file can have fewer entries than there are slots.
  for (int i = 1; i <= tRawMatEntry::kPercentDataCount; ++i) {
    const tRawMatEntryPercentData* lData = pData.GetPercentData(i);
    if (lData && lData->Assigned() && lData->PercentKey.vValue > 0)
      RawMatEntryPercentDataToXML(lList, *lData, kPercentData);
  }
  DropWhenEmpty(lNode, lList);
  return lNode;
}

std::unique_ptr<tRawMatEntry> TPDTConvert::XMLToRawMatEntry(pugi::xml_node pNode,
                                                            const QString& pNameAttr) const {
  if (!Fits(pNode, "entry", "rawmatentry", pNameAttr)) return nullptr;
  const TAtomarString lType = ChildString(pNode, "rmtype");
  // The type is needed to construct the entry, so there is nothing to return without it. The
  // callers take the null as a sign to skip the element.
  if (!lType.vAssigned) return nullptr;
  auto lEntry = std::make_unique<tRawMatEntry>(lType.vValue);
  if (FindNamedChild(pNode, "basenotation")) lEntry->BaseNotation = ChildCurrency(pNode, "basenotation");
  if (FindNamedChild(pNode, "baseprice_ln")) lEntry->BasePrice_LN = ChildCurrency(pNode, "baseprice_ln");
  // The weight object belongs to the entry and is filled in place. The temporary from
  // XMLToPartNoWeight lives until the end of this statement.
  if (const pugi::xml_node lWeight = FindNamedChild(pNode, "weight"))
    lEntry->Weight().LoadFromSource(*XMLToPartNoWeight(lWeight, Key("weight")));
  for (pugi::xml_node lChild : pNode.child("list").children()) {
    const std::unique_ptr<tRawMatEntryPercentData> lData = XMLToRawMatEntryPercentData(lChild, kPercentData);
    if (!lData) continue;
    // The slot comes from the key and not from the position in the list. If only slots 1 and 3
    // were written, the second element must not end up in slot 2. An index for which
    // GetPercentData gives null drops the record, and two records with the same key are loaded
    // into the same slot, one after the other.
    if (tRawMatEntryPercentData* lTarget = lEntry->GetPercentData(lData->IndexFromKey()))
      lTarget->LoadFromSource(*lData);
  }
  return lEntry;
}

// ---- prices ------------------------------------------------------------------------

pugi::xml_node TPDTConvert::PartNoPriceToXML(pugi::xml_node pParent, const tPartNoPrice& pData,
                                             const QString& pNameAttr) const {
  // The scale quantity and the price travel together, but the number of the scale within its price
  // type is not written. XMLToPartNoPriceType assigns it again.
  pugi::xml_node lNode = NewTypedEntry(pParent, "price", pNameAttr);
  TADTConvert::AIntegerToXML(lNode, pData.Scale, Key("scale"));
  TADTConvert::ACurrencyToXML(lNode, pData.Price, Key("value"));
  return lNode;
}

tPartNoPrice TPDTConvert::XMLToPartNoPrice(pugi::xml_node pNode, const QString& pNameAttr) const {
  tPartNoPrice lPrice;
  // Returns the untouched price on a misfit; the caller tells it from a real one by Assigned().
  if (!Fits(pNode, "entry", "price", pNameAttr)) return lPrice;
  lPrice.Scale = ChildInteger(pNode, "scale");
  lPrice.Price = ChildCurrency(pNode, "value");
  return lPrice;
}

pugi::xml_node TPDTConvert::PartNoPriceTypeToXML(pugi::xml_node pParent, const tPartNoPriceType& pData,
                                                 const QString& pNameAttr) const {
  pugi::xml_node lNode = NewNamedEntry(pParent, "pricetype", pNameAttr);
  SetAttr(lNode, "iscalculated", TADTConvert::BoolToAttr(pData.IsCalculated));
  // The tag is a child value named "pricetype" inside an entry whose kind is also "pricetype". It
  // is always written, because the reader can't create the object without it.
  TADTConvert::AStringToXML(lNode, TAtomarString::Create(pData.PType()), Key("pricetype"));
  if (pData.PCur.vAssigned) TADTConvert::AStringToXML(lNode, pData.PCur, Key("currency"));
  if (pData.PriceQty.vAssigned) TADTConvert::AIntegerToXML(lNode, pData.PriceQty, Key("priceqty"));
  if (pData.QtyUnit.vAssigned) TADTConvert::AStringToXML(lNode, pData.QtyUnit, Key("priceqtyunit"));
  // The dates are tested with HasDate() where the other optional values use vAssigned, so a date
  // field without a date leaves no child behind.
  if (pData.DateFrom.HasDate()) TADTConvert::ADateTimeToXML(lNode, pData.DateFrom, Key("validfrom"));
  if (pData.DateTo.HasDate()) TADTConvert::ADateTimeToXML(lNode, pData.DateTo, Key("validto"));
  if (pData.OrgIDSupplier.vAssigned)
    TADTConvert::AStringToXML(lNode, pData.OrgIDSupplier, Key("orgidsupplier"));
  pugi::xml_node lList = lNode.append_child("list");
  // Scales count from 1 up to and including PriceScaleCount(). Unassigned ones leave no gap in the
  // file.
  for (int i = 1; i <= pData.PriceScaleCount(); ++i) {
    const tPartNoPrice lScale = pData.GetPriceForScaleNo(i);
    if (lScale.Assigned()) PartNoPriceToXML(lList, lScale, kPriceScale);
  }
  DropWhenEmpty(lNode, lList);
  return lNode;
}

std::unique_ptr<tPartNoPriceType> TPDTConvert::XMLToPartNoPriceType(pugi::xml_node pNode,
                                                                    const QString& pNameAttr) const {
  if (!Fits(pNode, "entry", "pricetype", pNameAttr)) return nullptr;
  const TAtomarString lTag = ChildString(pNode, "pricetype");
  if (!lTag.vAssigned) return nullptr;
  // The virtual factory supplies the object, so this one body fills both the plain and the
  // catalogue price type. The null test after it covers an override that returns nothing.
  std::unique_ptr<tPartNoPriceType> lType = CreatePriceTypeObject(lTag.vValue);
  if (!lType) return nullptr;
  // Without a readable "iscalculated" the price type counts as calculated, whereas "isnetprice"
  // and "onrequest" fall back to false.
  lType->IsCalculated = TADTConvert::AttrToBool(pNode, "iscalculated", true);
  if (FindNamedChild(pNode, "currency")) lType->PCur = ChildString(pNode, "currency");
  if (FindNamedChild(pNode, "priceqty")) lType->PriceQty = ChildInteger(pNode, "priceqty");
  if (FindNamedChild(pNode, "priceqtyunit")) lType->QtyUnit = ChildString(pNode, "priceqtyunit");
  if (FindNamedChild(pNode, "validfrom")) lType->DateFrom = ChildDateTime(pNode, "validfrom");
  if (FindNamedChild(pNode, "validto")) lType->DateTo = ChildDateTime(pNode, "validto");
  if (FindNamedChild(pNode, "orgidsupplier")) lType->OrgIDSupplier = ChildString(pNode, "orgidsupplier");
  // Counts the scales accepted so far, so numbers are given anew in file order. If scales 1 and 3
  // were assigned and 2 was not, the file holds two prices and they come back as 1 and 2; their
  // quantities are unchanged.
  int lScaleNo = 0;
  for (pugi::xml_node lChild : pNode.child("list").children()) {
    const tPartNoPrice lScale = XMLToPartNoPrice(lChild, kPriceScale);
    // The limit is tested before the increment: the last accepted scale gets the number
    // kMaxPriceScaleCount, and later ones are ignored. Elements that do not fit arrive here
    // unassigned and use up no number.
    if (lScale.Assigned() && lScaleNo < tPartNoPriceType::kMaxPriceScaleCount)
      lType->CreatePriceScale(++lScaleNo, lScale.Scale, lScale.Price);
  }
  return lType;
}

pugi::xml_node TPDTConvert::PartNoPriceTypesToXML(pugi::xml_node pParent, const tPartNoPriceTypes& pData,
                                                  const QString& pNameAttr) const {
  pugi::xml_node lNode = NewNamedEntry(pParent, "pricetypes", pNameAttr);
  if (pData.vSalesOrg.vAssigned) TADTConvert::AStringToXML(lNode, pData.vSalesOrg, Key("salesorg"));
  pugi::xml_node lList = lNode.append_child("list");
  // Price types count from 0, unlike the scales within them. The nested call is virtual, and the
  // catalogue override may append nothing, so the list can stay empty although the set is not.
  for (int i = 0; i < pData.PriceTypeCount(); ++i)
    if (const tPartNoPriceType* lType = pData.GetPartNoPriceTypeNr(i))
      PartNoPriceTypeToXML(lList, *lType, kPriceType);
  DropWhenEmpty(lNode, lList);
  return lNode;
}

std::unique_ptr<tPartNoPriceTypes> TPDTConvert::XMLToPartNoPriceTypes(pugi::xml_node pNode,
                                                                      const QString& pNameAttr) const {
  // The set is made before the check, so a caller gets an empty set of this converter's class when
  // the element is missing or does not fit.
  std::unique_ptr<tPartNoPriceTypes> lTypes = CreatePriceTypesObject();
  if (!Fits(pNode, "entry", "pricetypes", pNameAttr)) return lTypes;
  lTypes->vSalesOrg = ChildString(pNode, "salesorg");
  for (pugi::xml_node lChild : pNode.child("list").children()) {
    std::unique_ptr<tPartNoPriceType> lType = XMLToPartNoPriceType(lChild, kPriceType);
    // The set takes ownership. An element that gave no price type is passed over and does not end
    // the reading of those after it.
    if (lType) lTypes->InsertPriceData(std::move(lType));
  }
  return lTypes;
}

// ---- catalogue price types --------------------------------------------------------

std::unique_ptr<tPartNoPriceType> TPDTLMRConvert::CreatePriceTypeObject(const QString& pPType) const {
  // Must give a TPartNoPriceTypeLMR: the dynamic_cast in this class's XMLToPartNoPriceType relies
  // on it, and with another class "isnetprice" would silently be left unread.
  return std::make_unique<TPartNoPriceTypeLMR>(pPType);
}

std::unique_ptr<tPartNoPriceTypes> TPDTLMRConvert::CreatePriceTypesObject() const {
  return std::make_unique<TPartNoPriceTypesLMR>();
}

pugi::xml_node TPDTLMRConvert::PartNoPriceTypeToXML(pugi::xml_node pParent, const tPartNoPriceType& pData,
                                                    const QString& pNameAttr) const {
  const auto* lType = dynamic_cast<const TPartNoPriceTypeLMR*>(&pData);
  // Decided before the base writer runs, because that one appends to pParent at once; a later
  // refusal would have to remove the element again. The empty node returned is no error.
  if (!lType || lType->IsHidden) return pugi::xml_node();
  pugi::xml_node lNode = TPDTConvert::PartNoPriceTypeToXML(pParent, pData, pNameAttr);
  // Relies on the base writer always setting "iscalculated": pugixml inserts nothing when the
  // reference attribute is not in the node. The order becomes name, type, iscalculated,
  // isnetprice. The temporary byte array lives until the end of the statement, and set_value
  // copies its text.
  lNode.insert_attribute_after("isnetprice", lNode.attribute("iscalculated"))
      .set_value(TADTConvert::BoolToAttr(lType->IsNetprice).toLatin1().constData());
  return lNode;
}

std::unique_ptr<tPartNoPriceType> TPDTLMRConvert::XMLToPartNoPriceType(pugi::xml_node pNode,
                                                                       const QString& pNameAttr) const {
  // A null from the base reader makes the cast below null as well, so it is handed through without
  // a test of its own.
  std::unique_ptr<tPartNoPriceType> lType = TPDTConvert::XMLToPartNoPriceType(pNode, pNameAttr);
  if (auto* lCatalogType = dynamic_cast<TPartNoPriceTypeLMR*>(lType.get()))
    lCatalogType->IsNetprice = TADTConvert::AttrToBool(pNode, "isnetprice", false);
  return lType;
}

// ---- conditions -------------------------------------------------------------------

pugi::xml_node TPDTLMRConvert::LMRConditionDataToXML(pugi::xml_node pParent, const TLMRConditionData& pData,
                                                     const QString& pNameAttr) const {
  // A hidden condition must leave before the element is appended. In a list of scales it is then
  // simply absent.
  if (pData.IsHidden) return pugi::xml_node();
  pugi::xml_node lNode = NewNamedEntry(pParent, "condition", pNameAttr);
  // Written for every visible condition, since the reader stops at an element without a readable
  // "ismanual". The values after it are written whether assigned or not.
  SetAttr(lNode, "ismanual", TADTConvert::BoolToAttr(pData.MANUAL));
  TADTConvert::AStringToXML(lNode, pData.CustomerNumber, Key("customernumber"));
  TADTConvert::AStringToXML(lNode, pData.CustomerPriceGroup, Key("customerpricegroup"));
  TADTConvert::AStringToXML(lNode, pData.ProjectNumber, Key("projectnumber"));
  TADTConvert::AStringToXML(lNode, pData.PartNo, Key("partno"));
  TADTConvert::AStringToXML(lNode, pData.PartNoBasePart, Key("partnobasepart"));
  TADTConvert::AStringToXML(lNode, pData.PriceGroup, Key("pricegroup"));
  TADTConvert::AStringToXML(lNode, pData.ListCode, Key("listcode"));
  TADTConvert::AStringToXML(lNode, pData.ProductGroup, Key("productgroup"));
  TADTConvert::AIntegerToXML(lNode, pData.ScaleNo, Key("scaleno"));
  TADTConvert::AIntegerToXML(lNode, pData.ScaleQty, Key("scaleqty"));
  TADTConvert::ACurrencyToXML(lNode, pData.NetPrice, Key("netprice"));
  TADTConvert::AStringToXML(lNode, pData.CurrencyISO, Key("currencyiso"));
  TADTConvert::AFloatToXML(lNode, pData.Condition1, Key("condition1"));
  TADTConvert::AFloatToXML(lNode, pData.Condition2, Key("condition2"));
  return lNode;
}

TLMRConditionData TPDTLMRConvert::XMLToLMRConditionData(pugi::xml_node pNode,
                                                        const QString& pNameAttr) const {
  TLMRConditionData lData;
  if (!Fits(pNode, "entry", "condition", pNameAttr)) return lData;
  // Without a readable "ismanual" the reading ends here, not loaded.
  if (!StrictBoolAttr(pNode, "ismanual", lData.MANUAL)) return lData;
  // Built once over the children and then asked for each name, in place of a fresh FindNamedChild
  // search per value. It refers to pNode's children, and the lambda captures it by reference, so
  // both are used only within this call.
  const TSCNamedChildren lChildren(pNode);
  const auto lString = [&](const char* pName) {
    return TADTConvert::XMLToAString(lChildren.Find(pName), Key(pName));
  };
  lData.CustomerNumber = lString("customernumber");
  lData.CustomerPriceGroup = lString("customerpricegroup");
  // Files of older versions name it "customergroup".
  if (lData.CustomerPriceGroup.vValue.isEmpty()) {
    const TAtomarString lOld = lString("customergroup");
    if (lOld.vAssigned) lData.CustomerPriceGroup = lOld;
  }
  lData.ProjectNumber = lString("projectnumber");
  lData.PartNo = lString("partno");
  lData.PartNoBasePart = lString("partnobasepart");
  lData.PriceGroup = lString("pricegroup");
  lData.ListCode = lString("listcode");
  lData.ProductGroup = lString("productgroup");
  lData.ScaleNo = TADTConvert::XMLToAInteger(lChildren.Find("scaleno"), Key("scaleno"));
  lData.ScaleQty = TADTConvert::XMLToAInteger(lChildren.Find("scaleqty"), Key("scaleqty"));
  lData.NetPrice = TADTConvert::XMLToACurrency(lChildren.Find("netprice"), Key("netprice"));
  lData.CurrencyISO = lString("currencyiso");
  lData.Condition1 = TADTConvert::XMLToAFloat(lChildren.Find("condition1"), Key("condition1"));
  lData.Condition2 = TADTConvert::XMLToAFloat(lChildren.Find("condition2"), Key("condition2"));
  lData.LOADED = true;
  return lData;
}

pugi::xml_node TPDTLMRConvert::LMRConditionDataScalesToXML(pugi::xml_node pParent,
                                                           const TLMRConditionDataScales& pData,
                                                           const QString& pNameAttr) const {
  // The conditions are direct children of this "list" element; there is no unnamed part in
  // between. The element stays even when it has no children, as DropWhenEmpty is not used here.
  pugi::xml_node lNode = NewElement(pParent, "list", "type", Key("conditionscales"), "name", pNameAttr);
  // Data(i) counts from 1. Hidden conditions are skipped by the nested writer, so the file may
  // hold fewer conditions than Count() says.
  for (int i = 1; i <= pData.Count(); ++i) LMRConditionDataToXML(lNode, pData.Data(i), kCondition);
  return lNode;
}

TLMRConditionDataScales TPDTLMRConvert::XMLToLMRConditionDataScales(pugi::xml_node pNode,
                                                                    const QString& pNameAttr) const {
  TLMRConditionDataScales lScales;
  if (!Fits(pNode, "list", "conditionscales", pNameAttr)) return lScales;
  for (pugi::xml_node lChild : pNode.children())
    if (lChild.type() == pugi::node_element) lScales.Add(XMLToLMRConditionData(lChild, kCondition));
  return lScales;
}

// ---- metal data ---------------------------------------------------------------------

pugi::xml_node TPDTLMRConvert::MetalDataToXML(pugi::xml_node pParent, const TMetalDataLMR& pData,
                                              const QString& pNameAttr) const {
  pugi::xml_node lNode = NewTypedEntry(pParent, "metaldata", pNameAttr);
  TADTConvert::AStringToXML(lNode, pData.FlagRawMatAbs, Key("rawmatabs"));
  TADTConvert::AStringToXML(lNode, pData.MetalFactor, Key("metalfactor"));
  pugi::xml_node lList = lNode.append_child("list");
  // Raw materials count from 0 here, while the notations below count from 1; the bounds of the two
  // loops must not be aligned with each other.
  for (int i = 0; i < TMetalData::Count(); ++i) {
    const tRawMatEntry* lEntry = pData.Items(i);
    if (lEntry && lEntry->Assigned()) RawMatEntryToXML(lList, *lEntry, kRawMatData);
  }
  DropWhenEmpty(lNode, lList);
  pugi::xml_node lNotations = lNode.append_child("notations");
  for (int i = 1; i <= TMetalDataLMR::NotationCount(); ++i) {
    const TMetalNotation lNotation = pData.GetMetalNotationByIndex(i);
    // The metal type rmtNone marks an index without a notation, and such an index gets no element.
    if (lNotation.MetalType != rmtNone) MetalNotationToXML(lNotations, lNotation, kUsedNotation);
  }
  DropWhenEmpty(lNode, lNotations);
  return lNode;
}

std::unique_ptr<TMetalDataLMR> TPDTLMRConvert::XMLToMetalData(pugi::xml_node pNode,
                                                              const QString& pNameAttr) const {
  auto lData = std::make_unique<TMetalDataLMR>();
  // Clearing comes before the check, so the empty result for a misfit is cleared too, and nothing
  // read later is wiped.
  lData->Clear();
  if (!Fits(pNode, "entry", "metaldata", pNameAttr)) return lData;
  lData->FlagRawMatAbs = ChildString(pNode, "rawmatabs");
  lData->MetalFactor = ChildString(pNode, "metalfactor");
  for (pugi::xml_node lChild : pNode.child("list").children())
    if (const std::unique_ptr<tRawMatEntry> lEntry = XMLToRawMatEntry(lChild, kRawMatData))
      lData->SetDataImplicit(*lEntry);
  for (pugi::xml_node lChild : pNode.child("notations").children()) {
    // XMLToMetalNotation returns a value and can't report a misfit. Without this test a foreign
    // element would give an empty notation, which would then be stored under an empty text.
    if (!Fits(lChild, "entry", "metalnotation", kUsedNotation)) continue;
    const TMetalNotation lNotation = XMLToMetalNotation(lChild, kUsedNotation);
    // Stored under the notation's text, although the writer went through the notations by index.
    // The "text" attribute therefore decides where it goes.
    lData->SetMetalNotationByString(lNotation.MetalString, lNotation);
  }
  return lData;
}

pugi::xml_node TPDTLMRConvert::MetalNotationToXML(pugi::xml_node pParent, const TMetalNotation& pData,
                                                  const QString& pNameAttr) const {
  pugi::xml_node lNode = NewTypedEntry(pParent, "metalnotation", pNameAttr);
  // The number of the enum value goes into the file, so reordering TMetalType would change the
  // meaning of files already saved.
  lNode.append_attribute("index").set_value(int(pData.MetalType));
  SetAttr(lNode, "text", pData.MetalString);
  lNode.append_attribute("pricebaseingrams").set_value(pData.PriceBaseInGrams);
  // Only a set flag is written, as "1". The reader compares with exactly that text, so an absent
  // attribute and a text such as "true" both count as not set.
  if (pData.ManualSet) lNode.append_attribute("manualset").set_value("1");
  lNode.append_attribute("validat").set_value(TAtomarDateTime::Create(pData.TimeStamp).GetAsInteger());
  // The price is the text of the element itself, with "." as the decimal separator whatever the
  // locale. The reader parses with the same separator, so both have to change together.
  SetText(lNode, TAtomarCurrency::Create(pData.Price).ValueAsStrF(QString(), 2, QStringLiteral(".")));
  return lNode;
}

TMetalNotation TPDTLMRConvert::XMLToMetalNotation(pugi::xml_node pNode, const QString& pNameAttr) const {
  TMetalNotation lNotation;
  if (!Fits(pNode, "entry", "metalnotation", pNameAttr)) return lNotation;
  const int lIndex = pNode.attribute("index").as_int(0);
  // The range is checked before the cast, so a number outside rmtNone to rmtND becomes rmtNone
  // instead of an enum value that does not exist. The rest of the notation is still read.
  lNotation.MetalType = (lIndex >= rmtNone && lIndex <= rmtND) ? TMetalType(lIndex) : rmtNone;
  lNotation.MetalString = AttrText(pNode, "text");
  lNotation.PriceBaseInGrams = pNode.attribute("pricebaseingrams").as_int(0);
  lNotation.ManualSet = qstrcmp(pNode.attribute("manualset").value(), "1") == 0;
  const TAtomarDateTime lDate = TAtomarDateTime::Create(qint32(pNode.attribute("validat").as_int(0)));
  // A missing "validat" is read as 0; whenever the result has no date, the time stamp becomes 0.
  lNotation.TimeStamp = lDate.HasDate() ? lDate.vValue : 0;
  // Trimmed because line breaks and indentation around the text would otherwise be part of the
  // number.
  const TAtomarCurrency lPrice = TAtomarCurrency::Create(NodeText(pNode).trimmed(), QStringLiteral("."));
  // A text that is no price, or one that means "on request", gives a default Currency, since the
  // notation has a plain amount with no room for either state.
  lNotation.Price = (lPrice.vAssigned && !lPrice.vOnRequest) ? lPrice.vValue : Currency();
  return lNotation;
}

// ---- technical data -----------------------------------------------------------------

pugi::xml_node TPDTLMRConvert::TecDataListToXML(pugi::xml_node pParent, const tPartNoTecDataList& pData,
                                                const QString& pNameAttr) const {
  pugi::xml_node lNode = NewElement(pParent, "list", "type", Key("tecdatalist"), "name", pNameAttr);
  // Items(i) is dereferenced without a test, so the list must hold an object at each index below
  // Count(). Incomplete entries are written too, but XMLToTecDataList drops them on the way back.
  for (int i = 0; i < pData.Count(); ++i) TecDataToXML(lNode, *pData.Items(i), kTecData);
  return lNode;
}

std::unique_ptr<tPartNoTecDataList> TPDTLMRConvert::XMLToTecDataList(pugi::xml_node pNode,
                                                                     const QString& pNameAttr) const {
  auto lList = std::make_unique<tPartNoTecDataList>();
  if (!Fits(pNode, "list", "tecdatalist", pNameAttr)) return lList;
  for (pugi::xml_node lChild : pNode.children()) {
    std::unique_ptr<tPartNoTecData> lData = XMLToTecData(lChild, kTecData);
    // The null test has to stand first, as a child that does not fit gives no object. One empty
    // text among the three is enough to leave the entry out.
    if (lData && !lData->TDType().isEmpty() && !lData->Title().isEmpty() && !lData->Value().isEmpty())
      lList->Add(std::move(lData));
  }
  return lList;
}

pugi::xml_node TPDTLMRConvert::TecDataToXML(pugi::xml_node pParent, const tPartNoTecData& pData,
                                            const QString& pNameAttr) const {
  pugi::xml_node lNode = NewTypedEntry(pParent, "tecdata", pNameAttr);
  // The three texts are attributes rather than child values, so an empty one and a missing one
  // both end in the empty-text check of XMLToTecDataList.
  SetAttr(lNode, "tdtype", pData.TDType());
  SetAttr(lNode, "tdtitle", pData.Title());
  SetAttr(lNode, "tdvalue", pData.Value());
  return lNode;
}

std::unique_ptr<tPartNoTecData> TPDTLMRConvert::XMLToTecData(pugi::xml_node pNode,
                                                             const QString& pNameAttr) const {
  // Null means only that the element does not fit. Empty texts are accepted here, and the list
  // reader sorts them out.
  if (!Fits(pNode, "entry", "tecdata", pNameAttr)) return nullptr;
  return std::make_unique<tPartNoTecData>(AttrText(pNode, "tdtype"), AttrText(pNode, "tdtitle"),
                                          AttrText(pNode, "tdvalue"));
}
