#pragma once
// The article data a cart position keeps without the catalogue, as XML
// elements of the cart file and back: order numbers, weights, raw
// materials, price scales and price types (TPDTConvert), and in the
// catalogue variant TPDTLMRConvert also metal data with their notations,
// customer conditions and technical data. Single values go through the
// customers' TADTConvert.
//
// Every element is an "entry" (or "list") with the attributes "type" (its
// kind) and "name" (under which the caller finds it again). A reader takes
// the element the caller found (or none) and the name expected; an element
// of another element name, kind or name gives the empty value of its kind.
// Nested parts are elements "list" and "notations" without a name, holding
// named entries. Numbers never depend on the locale.
//
// The converters hold no state. Their members are virtual so that the
// catalogue variant can put its own price type classes in and reuse the
// base's writers: composite members call the nested ones through the
// object they were called on. Writers append to pParent and return the new
// element, or an empty node when they wrote nothing.
//
// Hidden (enciphered) price types and conditions are never written: the
// file is not the place for them, and the hidden flag itself is not kept.
#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "articles/CommonDataClasses.h"
#include "articles/LMRConditionsController.h"
#include "articles/MetalFactorController.h"
#include "articles/PartNoPMDComplianceData.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDPriceController.h"
#include "articles/PartNoRec.h"
#include "articles/PartNoTecData.h"

class TPDTConvert {
 public:
  virtual ~TPDTConvert() = default;

  virtual std::unique_ptr<tPartNoPriceType> CreatePriceTypeObject(const QString& pPType) const;
  virtual std::unique_ptr<tPartNoPriceTypes> CreatePriceTypesObject() const;

  virtual pugi::xml_node PartNoRecToXML(pugi::xml_node pParent, const tPartNoRec& pData,
                                        const QString& pNameAttr) const;
  virtual tPartNoRec XMLToPartNoRec(pugi::xml_node pNode, const QString& pNameAttr) const;

  virtual pugi::xml_node PartNoWeightToXML(pugi::xml_node pParent, const TWeight& pData,
                                           const QString& pNameAttr) const;
  // Always a new weight, empty when the element does not fit.
  virtual std::unique_ptr<TWeight> XMLToPartNoWeight(pugi::xml_node pNode, const QString& pNameAttr) const;

  virtual pugi::xml_node RawMatEntryPercentDataToXML(pugi::xml_node pParent,
                                                     const tRawMatEntryPercentData& pData,
                                                     const QString& pNameAttr) const;
  virtual std::unique_ptr<tRawMatEntryPercentData> XMLToRawMatEntryPercentData(
      pugi::xml_node pNode, const QString& pNameAttr) const;

  virtual pugi::xml_node RawMatEntryToXML(pugi::xml_node pParent, const tRawMatEntry& pData,
                                          const QString& pNameAttr) const;
  // None without the child "rmtype".
  virtual std::unique_ptr<tRawMatEntry> XMLToRawMatEntry(pugi::xml_node pNode,
                                                         const QString& pNameAttr) const;

  virtual pugi::xml_node PartNoPriceToXML(pugi::xml_node pParent, const tPartNoPrice& pData,
                                          const QString& pNameAttr) const;
  virtual tPartNoPrice XMLToPartNoPrice(pugi::xml_node pNode, const QString& pNameAttr) const;

  virtual pugi::xml_node PartNoPriceTypeToXML(pugi::xml_node pParent, const tPartNoPriceType& pData,
                                              const QString& pNameAttr) const;
  // None without the child "pricetype".
  virtual std::unique_ptr<tPartNoPriceType> XMLToPartNoPriceType(pugi::xml_node pNode,
                                                                 const QString& pNameAttr) const;

  pugi::xml_node PartNoPriceTypesToXML(pugi::xml_node pParent, const tPartNoPriceTypes& pData,
                                       const QString& pNameAttr) const;
  // A new set of this converter's class; empty when the element does not fit.
  std::unique_ptr<tPartNoPriceTypes> XMLToPartNoPriceTypes(pugi::xml_node pNode,
                                                           const QString& pNameAttr) const;
};

class TPDTLMRConvert : public TPDTConvert {
 public:
  std::unique_ptr<tPartNoPriceType> CreatePriceTypeObject(const QString& pPType) const override;
  std::unique_ptr<tPartNoPriceTypes> CreatePriceTypesObject() const override;
  // Nothing for a type that is not the catalogue's, or a hidden one.
  pugi::xml_node PartNoPriceTypeToXML(pugi::xml_node pParent, const tPartNoPriceType& pData,
                                      const QString& pNameAttr) const override;
  std::unique_ptr<tPartNoPriceType> XMLToPartNoPriceType(pugi::xml_node pNode,
                                                         const QString& pNameAttr) const override;

  // Nothing for a hidden condition.
  virtual pugi::xml_node LMRConditionDataToXML(pugi::xml_node pParent, const TLMRConditionData& pData,
                                               const QString& pNameAttr) const;
  // Loaded only when every part could be read; "ismanual" first.
  virtual TLMRConditionData XMLToLMRConditionData(pugi::xml_node pNode, const QString& pNameAttr) const;
  virtual pugi::xml_node LMRConditionDataScalesToXML(pugi::xml_node pParent,
                                                     const TLMRConditionDataScales& pData,
                                                     const QString& pNameAttr) const;
  virtual TLMRConditionDataScales XMLToLMRConditionDataScales(pugi::xml_node pNode,
                                                              const QString& pNameAttr) const;

  virtual pugi::xml_node MetalDataToXML(pugi::xml_node pParent, const TMetalDataLMR& pData,
                                        const QString& pNameAttr) const;
  // Always new metal data, cleared first.
  virtual std::unique_ptr<TMetalDataLMR> XMLToMetalData(pugi::xml_node pNode, const QString& pNameAttr) const;
  virtual pugi::xml_node MetalNotationToXML(pugi::xml_node pParent, const TMetalNotation& pData,
                                            const QString& pNameAttr) const;
  virtual TMetalNotation XMLToMetalNotation(pugi::xml_node pNode, const QString& pNameAttr) const;

  virtual pugi::xml_node TecDataListToXML(pugi::xml_node pParent, const tPartNoTecDataList& pData,
                                          const QString& pNameAttr) const;
  // Only entries with type, title and value are kept.
  virtual std::unique_ptr<tPartNoTecDataList> XMLToTecDataList(pugi::xml_node pNode,
                                                               const QString& pNameAttr) const;
  virtual pugi::xml_node TecDataToXML(pugi::xml_node pParent, const tPartNoTecData& pData,
                                      const QString& pNameAttr) const;
  virtual std::unique_ptr<tPartNoTecData> XMLToTecData(pugi::xml_node pNode, const QString& pNameAttr) const;
};
