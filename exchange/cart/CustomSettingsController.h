#pragma once
// A settings file of the user's own for an export's choice: an XML file of
// the settings layout (root User, a nested element per key part), opened by
// name, read and written by key. Loading and saving ask for the file through
// TCustomSettingsUi and hand the values over through two notifications.
//
// Saving writes the file at once and shows an error when that fails, so a
// choice the user saved is on disk or the user knows it is not. A file
// that was only read is not written back.
#include <QString>
#include <functional>
#include <memory>

#include "foundation/settings/SettingsHook.h"
#include "foundation/text/LangStringHook.h"

// The file dialogs and the message of a settings file; the window that
// shows the choice implements them, tests fake them.
class TCustomSettingsUi {
 public:
  virtual ~TCustomSettingsUi() = default;
  // pFilter: "XML (*.XML)|*.XML|"; pFolder may be empty; pFileName the
  // preset. False when cancelled.
  virtual bool AskOpenSettingsFile(const QString& pFilter, const QString& pFolder, const QString& pFileName,
                                   QString& pPath) = 0;
  // Asks before replacing a file.
  virtual bool AskSaveSettingsFile(const QString& pFilter, const QString& pFolder, const QString& pFileName,
                                   QString& pPath) = 0;
  virtual void ShowSettingsError(const QString& pMessage) = 0;
};

class TCustomSettingsController {
 public:
  static constexpr const char* kDefaultFileName = "CustomSettings.xml";
  static constexpr const char* kExtension = ".XML";

  TCustomSettingsController();
  ~TCustomSettingsController();
  TCustomSettingsController(const TCustomSettingsController&) = delete;
  TCustomSettingsController& operator=(const TCustomSettingsController&) = delete;

  // Raised after a file was opened for loading: apply its values.
  std::function<void()> OnRequestLoadSettings;
  // Raised after a file was chosen for saving: store the values into it.
  std::function<void()> OnRequestSaveSettings;
  TLangStringHookFunc OnGetLString;
  // Not owned; without one, load and save answer false.
  void SetUi(TCustomSettingsUi* pUi) { vUi = pUi; }

  const QString& FileName() const { return vFileName; }
  // Closes the open file (writing what was set since it was opened), then
  // opens pFileName when its extension is ".XML" in any case: loaded when
  // it exists, else an empty document. Any other name leaves no file open.
  // False when a file that was set could not be written.
  bool SetFileName(const QString& pFileName);
  // Whether a file is open and was read (a damaged file is open but not
  // loaded, and is never written).
  bool IsOpen() const;

  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;
  QString GetValue(const QString& pKey) const;
  QString GetValue(const QString& pKey, const QString& pDefault) const;
  // pFromContent: the level of the file, shcNONE for files of this kind.
  QString GetValue(const QString& pKey, TSettingsHookContent& pFromContent) const;
  QString GetValue(const QString& pKey, const QString& pDefault, TSettingsHookContent& pFromContent) const;
  // Reads like GetValue whatever level is asked.
  QString GetValueFrom(TSettingsHookContent pFromContent, const QString& pKey, const QString& pDefault) const;
  // False without an open, loaded file.
  bool SetValue(const QString& pKey, const QString& pValue, TSettingsHookContent pToContent);

  // The open dialog, then the file's values through OnRequestLoadSettings;
  // false when cancelled, not an XML file, damaged (with a message) or
  // nothing is bound.
  bool LoadSettings(const QString& pInitialFolder);
  // The save dialog (".XML" appended when missing), the values through
  // OnRequestSaveSettings and the file written; false when cancelled,
  // nothing is bound or the file could not be written (with a message).
  bool SaveSettings(const QString& pInitialFolder);

 private:
  QString Filter() const;
  bool CloseFile();
  QString Message(const char* pKey, const char* pDefault, const QString& pPath) const;

  TCustomSettingsUi* vUi = nullptr;
  QString vFileName;
  std::unique_ptr<TSettingsHookXML> m_Hook;
  bool vChanged = false;
};
