#pragma once
// Small pugixml helpers the customer records share: texts as QString.
// Children found without regard to letter case: XMLChildNoCase (XmlFile.h).
#include <QString>
#include <pugixml.hpp>

namespace XmlNodeTools {

inline QString ToQ(const pugi::char_t* pText) { return QString::fromUtf8(pText); }
inline QByteArray ToUtf8(const QString& pText) { return pText.toUtf8(); }

QString NodeText(pugi::xml_node pNode);
QString AttrText(pugi::xml_node pNode, const char* pName);
void SetAttr(pugi::xml_node pNode, const char* pName, const QString& pValue);
void SetText(pugi::xml_node pNode, const QString& pText);
// A new element pName with the text pText appended to pParent.
pugi::xml_node AppendTextChild(pugi::xml_node pParent, const char* pName, const QString& pText);
// Exact comparison of the element name.
bool NameIs(pugi::xml_node pNode, const QString& pName);

}  // namespace XmlNodeTools
