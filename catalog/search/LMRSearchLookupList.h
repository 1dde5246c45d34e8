#pragma once
// The history of the search box: the last ten texts, the newest first, a
// text searched again moved to the top whatever its case. Kept in the
// user's settings as "Catalogsearch/Lookuplist/01" (newest) to "10".
#include <QString>
#include <QStringList>

#include "foundation/settings/SettingsHookFunc.h"

class TLMRSearchLookupList {
 public:
  static constexpr int kMaxItems = 10;
  static inline const QString kSettingsKey = QStringLiteral("Catalogsearch/Lookuplist/%1");

  // An empty text is ignored; the text becomes the box's text.
  void AddTextToSearchLookuplist(const QString& pText);
  // The saved list in its order; the box's text is empty afterwards.
  void LoadSettings(const TGetSettingsHookFunc& pGet);
  // False when a value was not written; keys beyond the count keep theirs.
  bool SaveSettings(const TSetSettingsHookFunc& pSet) const;

  const QStringList& Items() const { return vItems; }
  const QString& Text() const { return vText; }
  void SetText(const QString& pValue) { vText = pValue; }

 private:
  QStringList vItems;
  QString vText;
};
