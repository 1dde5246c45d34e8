#pragma once
// What the configurators menu of a catalogue window holds, worked out
// without widgets: whether it shows at all, the sub-menus of the IPC
// configurators per product group (online and offline), the generic
// configurators of the data language, and the menu entries elsewhere that
// a generic configurator binds to.
#include <QList>
#include <QString>

class TConfiguratorController;
class TIPCConfiguratorController;
class TLMRTreeData;

struct TConfiguratorMenuItem {
  QString Caption;
  QString Key;  // the IPC configurator key or the generic configurator key
  bool operator==(const TConfiguratorMenuItem&) const = default;
};

// One product group's sub-menu.
struct TConfiguratorMenuGroup {
  QString Caption;
  QList<TConfiguratorMenuItem> Items;
  bool operator==(const TConfiguratorMenuGroup&) const = default;
};

struct TConfiguratorMenus {
  bool Visible = false;
  bool Online = false;
  bool Offline = false;
  QList<TConfiguratorMenuGroup> OnlineGroups;
  QList<TConfiguratorMenuGroup> OfflineGroups;
  QList<TConfiguratorMenuItem> Generic;
  // Menu key of an entry elsewhere -> the generic configurator it starts.
  QList<QPair<QString, QString>> Hooks;
};

struct TConfiguratorMenuSources {
  const TIPCConfiguratorController* IPC = nullptr;
  const TConfiguratorController* Generic = nullptr;
  const TLMRTreeData* Trees = nullptr;
  QString DataLanguage;
  // The IPC base list is loaded and "Catalog/VEXEL/Online" is "1".
  bool OnlineAvailable = false;
  // The offline configurators are initialised and "Catalog/VEXEL/Offline" is "1".
  bool OfflineAvailable = false;
};

// One mode's sub-menus (exactly one of pOnline and pOffline set, else none):
// one per top-level group of the tree of type 0 and version 1 that holds a
// configurator of the mode, its items sorted by caption.
QList<TConfiguratorMenuGroup> BuildIPCConfiguratorMenu(const TConfiguratorMenuSources& pSources, bool pOnline,
                                                       bool pOffline);
TConfiguratorMenus BuildConfiguratorMenus(const TConfiguratorMenuSources& pSources);
