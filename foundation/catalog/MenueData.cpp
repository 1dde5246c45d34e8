/*
 * Loads menu definition files and finds a definition by type and name across them. AddMenuDataPath
 * parses each file into an entry that vEntries owns and lists it in vIndex under a key made of
 * priority and file name. GetMenuRootNode walks vIndex from its end, so the highest key wins,
 * while the listings walk it from the front. Returned nodes point into the loaded documents and
 * are valid only as long as those live.
 */
#include "foundation/catalog/MenueData.h"

#include <QDir>
#include <algorithm>

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"

bool TLMRMenueDataEntry::Load(const QString& pXMLPath) { return LoadXMLFile(pXMLPath, m_XML); }

pugi::xml_node TLMRMenueDataEntry::GetMenuRootNode(TLMRMenueType pType, const QString& pName) const {
  const pugi::xml_node root = m_XML.document_element();
  for (pugi::xml_node def = root.first_child(); def; def = def.next_sibling()) {
    if (!XMLNameIs(def, "menuedef")) continue;
    // A missing or unknown type text reads as tmtNone, so asking for tmtNone finds such
    // definitions.
    if (GetMenuTypeFromString(XMLText(def.attribute("type").value())) != pType) continue;
    if (XMLText(def.attribute("name").value()).compare(pName, Qt::CaseInsensitive) == 0) return def;
  }
  return {};
}

TLMRMenueItemType TLMRMenueDataEntry::GetMenuEntryTypeFromString(const QString& pData) {
  if (pData == QLatin1String("BUTTON")) return tmitButton;
  if (pData == QLatin1String("DIVIDER")) return tmitDivider;
  if (pData == QLatin1String("EDIT")) return tmitEdit;
  if (pData == QLatin1String("COMBO")) return tmitCombo;
  return tmitNONE;
}

TLMRMenueType TLMRMenueDataEntry::GetMenuTypeFromString(const QString& pData) {
  const QString t = pData.toUpper();
  if (t == QLatin1String("MENUE")) return tmtMenue;
  if (t == QLatin1String("POPUP")) return tmtPopup;
  if (t == QLatin1String("TOOLBAR")) return tmtToolbar;
  return tmtNone;
}

bool TLMRMenueData::AddMenuDataPath(const QString& pPath, int pPrio) {
  QDir dir(pPath);
  // QDir takes an empty path as the current folder, so without this test files would be loaded
  // from there.
  if (pPath.isEmpty() || !dir.exists()) return true;
  // Sorted by name so that every machine loads in the same order.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : files) {
    auto entry = std::make_unique<TLMRMenueDataEntry>();
    if (!entry->Load(fi.absoluteFilePath())) {
      TLogInfo::AddLog(QStringLiteral("Menue definition not loaded: ") + fi.absoluteFilePath());
      continue;
    }
    // Priority 1 gives "9 MENUES.XML" and priority 2 "8 MENUES.XML", so the lower number sorts
    // last. Keys compare as text, so priorities must stay within 1 to 10: 0 would give "10
    // MENUES.XML", which sorts before "8 MENUES.XML".
    const QString key = QString::number(10 - pPrio) + QLatin1Char(' ') + fi.fileName();
    const auto pos = std::upper_bound(vIndex.begin(), vIndex.end(), key, [](const QString& k, const auto& e) {
      return k.compare(e.first, Qt::CaseInsensitive) < 0;
    });
    // The pointer stays good while vEntries grows, because only the unique_ptr moves and not the
    // entry.
    vIndex.insert(pos, {key, entry.get()});
    vEntries.push_back(std::move(entry));
  }
  return true;
}

pugi::xml_node TLMRMenueData::GetMenuRootNode(TLMRMenueType pType, const QString& pName) const {
  for (auto it = vIndex.rbegin(); it != vIndex.rend(); ++it) {
    const pugi::xml_node n = it->second->GetMenuRootNode(pType, pName);
    if (n) return n;
  }
  return {};
}

std::vector<QString> TLMRMenueData::IndexKeys() const {
  std::vector<QString> keys;
  keys.reserve(vIndex.size());
  for (const auto& e : vIndex) keys.push_back(e.first);
  return keys;
}

std::vector<std::pair<TLMRMenueType, QString>> TLMRMenueData::MenuNames() const {
  std::vector<std::pair<TLMRMenueType, QString>> names;
  for (const auto& e : vIndex) {
    const pugi::xml_node root = e.second->vXML().document_element();
    for (pugi::xml_node def = root.first_child(); def; def = def.next_sibling()) {
      if (!XMLNameIs(def, "menuedef")) continue;
      const TLMRMenueType type =
          TLMRMenueDataEntry::GetMenuTypeFromString(XMLText(def.attribute("type").value()));
      const QString name = XMLText(def.attribute("name").value());
      // A definition found in several files is listed once, at the place of its lowest-ranking
      // file.
      const bool known = std::any_of(names.begin(), names.end(), [&](const auto& n) {
        return n.first == type && n.second.compare(name, Qt::CaseInsensitive) == 0;
      });
      if (!known) names.emplace_back(type, name);
    }
  }
  return names;
}
