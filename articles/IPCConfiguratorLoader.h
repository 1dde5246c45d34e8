#pragma once
// Loaders of the Vexel configurator lists. The catalogue release lists the
// configurators in three logical tables, each read from its first physical
// table: VEXEL_IPCConfig (one row per configurator and language),
// VEXEL_IPC2Region (the regions a configurator is offered in) and
// VEXEL_IPC2Node (the tree nodes it applies to).
#include <QString>
#include <QStringList>
#include <memory>

#include "articles/IPCConfigurators.h"

class tDBBackend;

class TIPCConfiguratorLoader {
 public:
  TIPCConfiguratorLoader() = default;
  virtual ~TIPCConfiguratorLoader();
  TIPCConfiguratorLoader(const TIPCConfiguratorLoader&) = delete;
  TIPCConfiguratorLoader& operator=(const TIPCConfiguratorLoader&) = delete;

  // The list LoadMasterlist fills; not owned, set by the controller.
  TIPCConfigurators* MasterList() const { return vMasterList; }
  void SetMasterList(TIPCConfigurators* pList) { vMasterList = pList; }

  // Fills the master list; false when a table is missing or could not be read.
  virtual bool LoadMasterlist() = 0;
  // A new list (not owning its configurators) with the master-list
  // configurators of one tree node, each once, in IPC_ConfigID order.
  virtual std::unique_ptr<TIPCConfigurators> Load(const TLMRTreeKey& pKey) = 0;
  // Clears pList and fills it with "key text=IPC_ConfigID" per node and
  // configurator of the region; nothing happens for no list.
  virtual void LoadConfiguratorNodelist(const QString& pRegion, QStringList* pList) = 0;

 protected:
  TIPCConfigurators* vMasterList = nullptr;
};

class TIPCConfiguratorLoaderLMR : public TIPCConfiguratorLoader {
 public:
  static inline const QString kConfigTable = QStringLiteral("VEXEL_IPCConfig");
  static inline const QString kRegionTable = QStringLiteral("VEXEL_IPC2Region");
  static inline const QString kNodeTable = QStringLiteral("VEXEL_IPC2Node");

  // The backend is not owned.
  explicit TIPCConfiguratorLoaderLMR(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {}

  // A configurator joins the master list with the rows that have a region;
  // Online and Offline count as true when their column is missing or empty.
  bool LoadMasterlist() override;
  std::unique_ptr<TIPCConfigurators> Load(const TLMRTreeKey& pKey) override;
  // Without VEXEL_IPC2Region a Region column of VEXEL_IPC2Node selects.
  void LoadConfiguratorNodelist(const QString& pRegion, QStringList* pList) override;

 private:
  tDBBackend* vDBBackend;
};
