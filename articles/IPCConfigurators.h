#pragma once
// The Vexel configurators of a catalogue release: one record per
// configurator with its captions and descriptions per language and the
// regions it is offered in, and lists of them (the master list, which owns
// its configurators, and the lists of single tree nodes, which share the
// master list's objects).
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "articles/CommonDataClasses.h"
#include "articles/TreeKey.h"

class TIPCConfigurator {
 public:
  TIPCConfigurator(const QString& pKey, qint32 pConfigID, bool pOnline, bool pOffline,
                   const QString& pLangISO, const QString& pCaption, const QString& pDescription);

  // Caption and description of the language; false when they could not be set.
  bool AddText(const QString& pLangISO, const QString& pCaption, const QString& pDescription);
  // Adds the upper-case region code; false for an empty code.
  bool AddRegion(const QString& pRegion);
  // The upper-case region is listed, or no region is listed at all.
  bool ActiveForRegion(const QString& pRegion) const;

  const QString& Key() const { return vKey; }
  qint32 ConfigID() const { return vConfigID; }
  bool Online() const { return vOnline; }
  bool Offline() const { return vOffline; }
  const TMultiLangText& Caption() const { return vCaption; }
  const TMultiLangText& Description() const { return vDescription; }
  // Sorted, without duplicates.
  const QStringList& RegionList() const { return vRegionList; }

 private:
  QString vKey;  // IPC_ConfigID
  qint32 vConfigID;
  bool vOnline;
  bool vOffline;
  TMultiLangText vCaption;
  TMultiLangText vDescription;
  QStringList vRegionList;
};

class TIPCConfigurators {
 public:
  TIPCConfigurators(const TLMRTreeKey& pTreeKey, bool pOwnsConfigurators);
  ~TIPCConfigurators();
  TIPCConfigurators(const TIPCConfigurators&) = delete;
  TIPCConfigurators& operator=(const TIPCConfigurators&) = delete;

  // A new key appends a new configurator; a known key (letter case aside)
  // gets the language's texts and is returned.
  TIPCConfigurator* AddConfigurator(const QString& pKey, qint32 pConfigID, bool pOnline, bool pOffline,
                                    const QString& pLangISO, const QString& pCaption,
                                    const QString& pDescription);
  // Appends the given configurator (not taken over) when its key is new;
  // returns the listed configurator of that key.
  TIPCConfigurator* AddConfigurator(TIPCConfigurator* pConfigurator);

  TIPCConfigurator* GetConfiguratorFromIPCConfigID(const QString& pIPC_ConfigID) const;
  // None outside 0 … Count - 1.
  TIPCConfigurator* GetConfigurator(int pIndex) const;
  int Count() const { return int(vConfList.size()); }
  const TLMRTreeKey& Key() const { return vTreeKey; }

 private:
  TIPCConfigurator* Append(TIPCConfigurator* pConfigurator);

  TLMRTreeKey vTreeKey;
  std::vector<TIPCConfigurator*> vConfList;      // owned only with vOwnsConfigurators
  QHash<QString, TIPCConfigurator*> vIndexList;  // upper-case IPC_ConfigID
  bool vOwnsConfigurators;
};
