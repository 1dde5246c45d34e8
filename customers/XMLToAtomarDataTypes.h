#pragma once
// Single values as XML "entry" elements and back: the nullable records,
// plain texts, language texts and string lists. The cart files keep their
// header and position values this way, so every element written here must
// read back through the matching reader.
//
// Writers append the new element to pParent and return it. Readers take the
// element the caller found (or none) and the expected key; an element that
// does not fit gives the empty result of its kind, never an error.
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

#include "articles/CommonDataClasses.h"
#include "foundation/values/AtomarDataTypes.h"

class TADTConvert {
 public:
  TADTConvert() = delete;

  static pugi::xml_node StringToXML(pugi::xml_node pParent, const QString& pData, const QString& pNameAttr);
  static QString XMLToString(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node AStringToXML(pugi::xml_node pParent, const TAtomarString& pData,
                                     const QString& pNameAttr);
  static TAtomarString XMLToAString(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node AIntegerToXML(pugi::xml_node pParent, const TAtomarInteger& pData,
                                      const QString& pNameAttr);
  static TAtomarInteger XMLToAInteger(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node AFloatToXML(pugi::xml_node pParent, const TAtomarFloat& pData,
                                    const QString& pNameAttr);
  static TAtomarFloat XMLToAFloat(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node ACurrencyToXML(pugi::xml_node pParent, const TAtomarCurrency& pData,
                                       const QString& pNameAttr);
  static TAtomarCurrency XMLToACurrency(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node ADateTimeToXML(pugi::xml_node pParent, const TAtomarDateTime& pData,
                                       const QString& pNameAttr);
  static TAtomarDateTime XMLToADateTime(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node ABooleanToXML(pugi::xml_node pParent, const TAtomarBoolean& pData,
                                      const QString& pNameAttr);
  static TAtomarBoolean XMLToABoolean(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node ALangTextToXML(pugi::xml_node pParent, const TLangText& pData,
                                       const QString& pNameAttr);
  // A new language text owned by the caller, or none.
  static std::unique_ptr<TLangText> XMLToALangText(pugi::xml_node pNode, const QString& pNameAttr);

  static pugi::xml_node AMultiLangTextToXML(pugi::xml_node pParent, const TMultiLangText& pData,
                                            const QString& pNameAttr);
  // Clears pData first; true when every child was read.
  static bool XMLToAMultiLangText(pugi::xml_node pNode, const QString& pNameAttr, TMultiLangText& pData);

  static pugi::xml_node StringListToXML(pugi::xml_node pParent, const QStringList& pData,
                                        const QString& pNameAttr);
  static QStringList XMLToStringList(pugi::xml_node pNode, const QString& pNameAttr);

  // The Boolean attribute texts: "-1"/"0" written; a number (not zero is
  // true) or True/False in any case read, anything else gives pDefault.
  static QString BoolToAttr(bool pValue);
  static bool AttrToBool(pugi::xml_node pNode, const char* pAttr, bool pDefault);
};
