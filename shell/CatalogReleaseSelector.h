#pragma once
// The catalogue releases of an installation: the folders of the data
// folder that hold a release's databases ("DB"), by name. The update tool
// offers them in its release box.
#include <QString>
#include <QStringList>

class TLMRCatalogReleaseSelector {
 public:
  // Lines "RELEASE=display name" (the folder's name for both), sorted; only
  // plain folder names count, the configurators' folder never. True when
  // the data folder could be read.
  bool BuildReleaseList(const QString& pDataPath, QStringList& pList) const;
};
