#pragma once
// Parses an XML file into a pugixml document. Files written by the Windows
// tools may be Windows-1252 while declaring it; those are recoded first.
#include <QString>
#include <pugixml.hpp>

// False for a missing or unreadable file or a parse error.
bool LoadXMLFile(const QString& pPath, pugi::xml_document& pDoc);

// Element name comparison without regard to case.
bool XMLNameIs(const pugi::xml_node& pNode, const char* pName);
// The first child element with that name, compared without regard to case.
pugi::xml_node XMLChildNoCase(const pugi::xml_node& pNode, const char* pName);
// UTF-8 text of pugixml to QString and back.
QString XMLText(const char* pText);
