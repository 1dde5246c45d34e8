#pragma once
// The catalogue releases of an installation. At start-up Lumora offers the
// release folders below the data folder, each named by its "Version.ini",
// and lets the user choose one when there are several. The update tool
// offers the folders that hold a release's databases.
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/text/LangStringHook.h"

// Shows the titles and answers the chosen index, -1 when cancelled; the
// entry at pPreset (-1: none) is selected at first.
using TReleaseChooser = std::function<int(const QStringList& pTitles, int pPreset, const QString& pCaption,
                                          const QString& pOKCaption, const QString& pCancelCaption)>;

class TLMRCatalogReleaseSelector {
 public:
  TLMRCatalogReleaseSelector() = default;
  TLMRCatalogReleaseSelector(TLangStringHookFunc pLangController, TReleaseChooser pChooser)
      : vLangController(std::move(pLangController)), FChooser(std::move(pChooser)) {}

  // Lines "version=title" of the folders (names not beginning with ".")
  // whose "Version.ini" has a Global/Version; Global/Name is the title.
  // True when the data folder has any entry at all.
  bool BuildReleaseList(const QString& pDataPath, QStringList& pList) const;
  // One release is taken at once; of several the user chooses, the one of
  // pVersion preselected, and a cancel empties pVersion (false). No release:
  // true, both left as they came. False when the data folder has no entry.
  bool Select(const QString& pDataPath, QString& pVersion, QString& pTitle) const;

  // Lines "RELEASE=display name" (the folder's name for both), sorted; only
  // plain folder names count, the configurators' folder never. True when
  // the data folder could be read.
  bool BuildUpdateReleaseList(const QString& pDataPath, QStringList& pList) const;

 private:
  QString Text(const char* pKey, const char* pDefault) const;

  TLangStringHookFunc vLangController;
  TReleaseChooser FChooser;
};
