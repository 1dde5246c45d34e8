#pragma once
// The updates the update server offers, read from its list "UpdatesV3.XML":
//   <updates>
//     <software>     <entry type release version [baseversion] digest><path>URL</path></entry>
//     <data>         <entry type release [subrelease] catalogversion ...>
//     <configurator> <entry type release version ...>
// One entry (tOnlineUpdateInfo, status online) and the sorted list of one
// installation (tOnlineUpdateList), whose filter drops what is not newer
// than the installed updates. Bad entries are logged and dropped one by one.
#include <QString>
#include <pugixml.hpp>

#include "shell/UpdaterBaseClasses.h"

class tOnlineUpdateInfo : public tUpdate {
 public:
  // Empty, status online.
  tOnlineUpdateInfo();

  // Type, kind, release, sub-release, versions, checksum and address from
  // an "entry" of the section of type pType; true when it makes sense.
  bool LoadFromXMLNode(quint8 pType, const pugi::xml_node& pNode);
  // The entry's fields, address and checksum.
  void Clear() override;

  const QString& URL() const { return vURL; }
  const QString& Checksum() const { return vChecksum; }

 private:
  QString vURL;
  QString vChecksum;
};

class tOnlineUpdateList : public tUpdateList<tOnlineUpdateInfo> {
 public:
  using tUpdateList<tOnlineUpdateInfo>::tUpdateList;

  // Adds the section's entries that make sense and pass the filter. Of
  // equal entries a full update wins over deltas; deltas with different
  // base versions stay side by side. Sorted afterwards.
  bool LoadFromXMLNode(quint8 pType, const pugi::xml_node& pSection);
};

// "Software", "Data", "Configurator" for types 1 to 3.
QString OnlineUpdateSectionName(quint8 pType);
