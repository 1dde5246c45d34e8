#pragma once
// The settings store of one program run: hooks on several levels, asked in
// a fixed order (private, user, all users, program-wide user, data,
// program); the first hook that holds a key answers. Writes go to one level.
#include <QChar>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/settings/SettingsHook.h"

class TLMRSettingsController {
 public:
  // An empty store holding one memory hook on shcPrivate.
  TLMRSettingsController();
  // Frees the index, then the hooks; writable XML hooks save themselves.
  ~TLMRSettingsController();
  TLMRSettingsController(const TLMRSettingsController&) = delete;
  TLMRSettingsController& operator=(const TLMRSettingsController&) = delete;

  // The upper-cased extension chooses the hook (".XML" or ".INI"; any other
  // gives false). False when pReadOnly and the file does not exist. A hook
  // whose file did not load is still added (it answers and takes nothing).
  // A name that does not exist as spelled is looked up without regard to case.
  bool AddIniFile(const QString& pFilepath, TSettingsHookContent pContent, bool pReadOnly);

  // The first hook of the level in the order of adding, or nullptr.
  TSettingsHook* GetHook(TSettingsHookContent pContent) const;

  QString GetValue(const QString& pKey, const QString& pDefault, TSettingsHookContent& pFromContent);
  QString GetValue(const QString& pKey, TSettingsHookContent& pFromContent);
  // Never fails: any failure gives pDefault and a log line.
  QString GetValue(const QString& pKey, const QString& pDefault);
  QString GetValue(const QString& pKey);
  // The value from the hooks of one level only.
  QString GetValueFrom(TSettingsHookContent pFromContent, const QString& pKey, const QString& pDefault);

  // Whether a writable, loaded hook of the level took the value. The value
  // itself is never logged.
  bool SetValue(const QString& pKey, const QString& pValue, TSettingsHookContent pToContent);
  // SetValue, then the hook that took the value writes its file.
  bool SaveValue(const QString& pKey, const QString& pValue, TSettingsHookContent pToContent);

  // Flushes every hook in the order of adding; false when any failed (the
  // others are still flushed).
  bool FlushSettings();

  // The read-order letter of a level ('A' private ... 'X' program); a null
  // QChar for shcNONE.
  static QChar PriorityLetter(TSettingsHookContent pContent);

 private:
  void AddHook(std::unique_ptr<TSettingsHook> pHook);
  // The first writable, loaded hook of the level in read order, or nullptr.
  TSettingsHook* WritableHook(TSettingsHookContent pContent) const;

  std::vector<std::unique_ptr<TSettingsHook>> vHookList;
  // Sorted by letter; a new hook goes in front of those with its letter.
  QList<std::pair<QChar, TSettingsHook*>> vPrioIndex;
};
