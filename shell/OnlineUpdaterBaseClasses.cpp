/*
 * Reads the entries of one section of the server's list into update objects and collects the
 * usable ones. Each entry fills its own object from the XML attributes and is then checked as a
 * whole. The list applies its filter next, settles conflicts with entries already listed and sorts
 * at the end. A base version of 0 marks a full update, any other a delta, and that decides which
 * of two matching entries stays.
 */
#include "shell/OnlineUpdaterBaseClasses.h"

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"

namespace {

void Log(const QString& pText) { TLogInfo::AddLog(pText); }

QString Attribute(const pugi::xml_node& pNode, const char* pName) {
  // A missing attribute has an empty value in pugixml, so it reads as empty text.
  return XMLText(pNode.attribute(pName).value());
}

// "D" difference database, "R" replace, anything else ("F" too) copy.
quint8 KindFromText(const QString& pType) {
  if (pType == QLatin1String("D")) return udDiffDB;
  if (pType == QLatin1String("R")) return udReplace;
  return udCopy;
}

}  // namespace

QString OnlineUpdateSectionName(quint8 pType) {
  switch (pType) {
    case utSoftware:
      return QStringLiteral("Software");
    case utData:
      return QStringLiteral("Data");
    case utConfigurator:
      return QStringLiteral("Configurator");
    default:
      return QString();
  }
}

tOnlineUpdateInfo::tOnlineUpdateInfo() { SetUpdateStatus(usOnline); }

void tOnlineUpdateInfo::Clear() {
  tUpdate::Clear();
  vURL.clear();
  vChecksum.clear();
}

bool tOnlineUpdateInfo::LoadFromXMLNode(quint8 pType, const pugi::xml_node& pNode) {
  Log(QStringLiteral("Online Update\tLoad Data\tStart"));
  vType = pType;
  // Only data entries have a sub-release, so a value from an earlier load must not remain.
  vSubRelease.clear();
  // Upper case comes first because KindFromText compares exactly: "d" becomes "D" and is taken as
  // a difference database.
  const QString lKindText = Attribute(pNode, "type").toUpper();
  vDST = KindFromText(lKindText);
  vRelease = Attribute(pNode, "release").toUpper();
  if (pType == utData) {
    vSubRelease = Attribute(pNode, "subrelease").toUpper();
    vVersion = UpdateVersionFromText(Attribute(pNode, "catalogversion"));
  } else {
    vVersion = UpdateVersionFromText(Attribute(pNode, "version"));
  }
  const QString lBase = Attribute(pNode, "baseversion");
  vBaseVersion = lBase.isEmpty() ? 0 : UpdateVersionFromText(lBase);
  vChecksum = Attribute(pNode, "digest");
  vURL = XMLText(pNode.child("path").text().get());
  Log(QStringLiteral("Online Update\tLoad Data\t") + OnlineUpdateSectionName(pType) + QLatin1Char('\t') +
      lKindText + QLatin1Char('\t') + vRelease + QStringLiteral("\tVersion: ") +
      UpdateVersionToKeyText(vVersion) + QStringLiteral("\tBaseversion: ") +
      UpdateVersionToKeyText(vBaseVersion));
  // Checked only once all fields are set; on false the object keeps the values read.
  const bool lResult = MakesSense();
  Log(lResult ? QStringLiteral("Online Update\tLoad Data\tDone")
              : QStringLiteral("Online Update\tLoad Data\tFail"));
  return lResult;
}

bool tOnlineUpdateList::LoadFromXMLNode(quint8 pType, const pugi::xml_node& pSection) {
  const QString lPrefix = QStringLiteral("Load Online Update List\tKey: ");
  Log(QStringLiteral("Load Online Update List\tStart"));
  for (const pugi::xml_node& lNode : pSection.children("entry")) {
    auto lEntry = std::make_unique<tOnlineUpdateInfo>();
    if (!lEntry->LoadFromXMLNode(pType, lNode)) continue;
    // Taken now, because lEntry is empty after the move into the list while the last log line
    // still needs the key.
    const QString lKey = lEntry->GetKey(true);
    if (!Filter().FilterOK(*lEntry)) {
      Log(lPrefix + lKey + QStringLiteral("\tno Filter match -> do not use"));
      continue;
    }
    // If deltas from 3 and 4 to version 5 are listed and a full update to 5 arrives, the loop
    // deletes both, searching anew each time as indexes shift, and the full one is added. A delta
    // to 5 that comes later meets the full update and is dropped. lListed must not be used after
    // the deletion.
    if (const tOnlineUpdateInfo* lListed = Items(Exists(*lEntry))) {
      if (lListed->UpdateBaseVersion() == 0) {
        Log(lPrefix + lKey + QStringLiteral("\tExists in List -> do not use"));
        continue;
      }
      // A full update replaces the deltas to the same version.
      if (lEntry->UpdateBaseVersion() == 0)
        for (int i = Exists(*lEntry); i >= 0; i = Exists(*lEntry)) Delete(i);
    }
    Add(std::move(lEntry));
    Log(lPrefix + lKey + QStringLiteral("\tAdded"));
  }
  Sort();
  Log(QStringLiteral("Load Online Update List\tDone"));
  // Dropped entries are no failure, so even a section without a usable entry gives true.
  return true;
}
