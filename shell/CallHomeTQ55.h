#pragma once
// The installation id of the start report in the user's settings
// ("Catalog/ImageDB/Testvalue", user level). It is stored as the hex digits
// of its Windows-1252 bytes, which any settings file can hold; a value that
// is no such hex text is taken as an older installation wrote it, a
// "<![CDATA[...]]>" wrapper removed.
#include "shell/CallHome.h"

class TLMRSettingsController;

class TUIDSaverTQ55 : public TUIDSaver {
 public:
  static inline const QString kUIDKey = QStringLiteral("Catalog/ImageDB/Testvalue");

  explicit TUIDSaverTQ55(TLMRSettingsController* pSettingsController)
      : vSettingsController(pSettingsController) {}

  void LoadUID(QString& pUID) override;
  void SaveUID(const QString& pUID) override;

  // The id of a stored value.
  static QString DecodeStoredUID(const QString& pValue);

 private:
  TLMRSettingsController* vSettingsController;
};
