#pragma once
// Menu definitions: the XML files of the menu-definition folders of the
// program and of the catalogue release, found by type and name. The
// release's definitions (priority 1) win over the program's (priority 2).
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <utility>
#include <vector>

enum TLMRMenueType { tmtNone, tmtMenue, tmtPopup, tmtToolbar };

enum TLMRMenueItemType { tmitNONE, tmitButton, tmitDivider, tmitEdit, tmitCombo };

// One loaded definition file.
class TLMRMenueDataEntry {
 public:
  TLMRMenueDataEntry() = default;

  // False when the file does not exist or cannot be parsed.
  bool Load(const QString& pXMLPath);

  // The first root child "menuedef" of that type whose name equals pName
  // without regard to case; a null node when there is none.
  pugi::xml_node GetMenuRootNode(TLMRMenueType pType, const QString& pName) const;

  // Type of an entry from its upper-case type text (exact comparison).
  static TLMRMenueItemType GetMenuEntryTypeFromString(const QString& pData);
  // Type of a definition; compared after conversion to upper case.
  static TLMRMenueType GetMenuTypeFromString(const QString& pData);

  const pugi::xml_document& vXML() const { return m_XML; }

 private:
  pugi::xml_document m_XML;
};

class TLMRMenueData {
 public:
  TLMRMenueData() = default;

  // Loads every *.XML file of the folder under the folder's priority. True
  // also when the folder does not exist; files that do not load are skipped.
  bool AddMenuDataPath(const QString& pPath, int pPrio);

  // The definition of that type and name with the highest precedence.
  pugi::xml_node GetMenuRootNode(TLMRMenueType pType, const QString& pName) const;

  int EntryCount() const { return int(vEntries.size()); }
  // Type and name of every definition of every file, each once (names
  // compared without regard to case), in index order.
  std::vector<std::pair<TLMRMenueType, QString>> MenuNames() const;
  // Priority keys in index order ("9 MENUES.XML"), for the log and tests.
  std::vector<QString> IndexKeys() const;

 private:
  std::vector<std::unique_ptr<TLMRMenueDataEntry>> vEntries;
  // Sorted without regard to case by priority key; equal keys keep load order.
  std::vector<std::pair<QString, const TLMRMenueDataEntry*>> vIndex;
};
