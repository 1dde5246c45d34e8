#pragma once
// The contract of a page of the settings dialog that holds settings: it
// loads them when its store is set and writes them when it is
// de-initialised (the dialog's save). Setting another store first saves to
// the one held. Texts come from the text lookup when one is given, else
// from the base data controller's language texts, else the German default.
//
// Every page with settings derives from it, so that the dialog saves them
// all through one contract; each adds the Init its page needs.
#include <QString>
#include <QWidget>

#include "foundation/text/LangStringHook.h"

class TLMRBaseDataController;
class TLMRSettingsController;

class TfraSettingsTemplate : public QWidget {
  Q_OBJECT

 public:
  explicit TfraSettingsTemplate(QWidget* pParent = nullptr);

  // Keeps the base data controller, sets the texts, takes the
  // initialisation check's result, then pData as store. False leaves the
  // page without a store.
  bool Init(TLMRSettingsController* pData, TLMRBaseDataController* pBasedataController);
  // Saves to the store held (when one is), keeps pData and loads from it.
  void SetSettings(TLMRSettingsController* pData);
  TLMRSettingsController* Settings() const { return vSettings; }
  // Saves to the store when one is set; false when the store did not take a
  // value.
  bool DeInit();

  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  virtual void SetLangstrings() = 0;

 protected:
  virtual bool InitCheck() { return true; }
  virtual void LoadSettings() = 0;
  virtual bool SaveSettings() = 0;

  // Keeps the store without saving to an earlier one, then loads: the start
  // of each page's own Init.
  void StartWith(TLMRSettingsController* pData);
  QString GetLString(const char* pKey, const char* pDefault) const;

  TLMRSettingsController* vSettings = nullptr;
  TLMRBaseDataController* vBasedataController = nullptr;
  TLangStringHookFunc FOnGetLString;
};

// "\r\n" of the stored texts as the line breaks Qt shows.
QString ShownText(const QString& pText);
