#pragma once
// Generic configurator programs: external programs that let the user
// configure a product and may leave the result in a transfer file. Each
// lives in a sub-folder of a configurators folder, described by the
// "Configurator.ini" there. The controller finds them, keeps per-language
// lists of menu captions and the list of menu hooks, and starts one on
// request.
//
// A program runs with an argument vector: its parameter text is split into
// arguments first and software variables are expanded inside each, so a
// value with blanks stays one argument. A configurator that is not trusted
// starts only when the user agrees. Its transfer file is deleted and read
// only inside the configurator's own folder or a temporary folder.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "articles/CommonDataClasses.h"

class TLMRSettingsController;
class TSWVarController;

enum TStartConfiguratorResult {
  scrItemNotFound,
  scrItemExecutionError,
  scrSucceededTransferFileEmpty,
  scrSucceededTransferFileFilled,
  // The configurator is not trusted and the user did not agree to start it.
  scrStartDeclined,
};

// Asked before a configurator that is not trusted starts; true lets it start.
using TOnStartUntrustedConfigurator = std::function<bool(const QString& Key)>;
// False before a configurator that the user has to wait for, true after it.
using TOnSetEnabled = std::function<void(bool pData)>;

class TConfigurator {
 public:
  // Key, file name, parameters and transfer file are trimmed; the caption
  // starts empty. strFolder is the configurator's folder: relative program
  // and transfer file names are taken below it.
  TConfigurator(TSWVarController* pVarController, const QString& strKey, const QString& strFileName,
                const QString& strParams, const QString& strTransferFile, bool bTrusted,
                quint32 iWaitAfterExit, bool bWaitForConfigurator, const QString& strMenuHook,
                const QString& strFolder = QString());

  // Sets the trimmed caption of the upper-case language when it is not empty.
  void AddCaption(const QString& LangISO, const QString& strCaption);
  // A key and a program file name that does not expand to empty text.
  bool IsValid() const;
  QString GetCaptionForLangISO(const QString& LangISO) const;

  const QString& Key() const { return m_Key; }
  const TMultiLangText& Caption() const { return m_Caption; }
  // Expanded at every read, so a variable shows the state at the time of use.
  QString FileName() const { return Expand(m_FileName); }
  QString Params() const { return Expand(m_Params); }
  QString TransferFile() const { return Expand(m_TransferFile); }
  // FileName, and a blank and Params when there are parameters.
  QString CommandLine() const;
  // The arguments the program gets: the stored parameter text split as a
  // command line, then each argument expanded.
  QStringList ParamList() const;
  bool Trusted() const { return m_Trusted; }
  quint32 WaitAfterExit() const { return m_WaitAfterExit; }
  // How often the start waits 50 ms after the program ended.
  quint32 WaitAfterExitSteps() const { return (m_WaitAfterExit + kWaitStepMs - 1) / kWaitStepMs; }
  bool HasTransferFile() const { return !TransferFile().isEmpty(); }
  bool WaitForConfigurator() const { return m_WaitForConfigurator; }
  const QString& MenuHook() const { return m_MenuHook; }
  const QString& Folder() const { return m_Folder; }

  // The existing program file (links followed, letter case as on disk);
  // empty when there is none.
  QString ProgramFile() const;
  // The transfer file as an absolute path; empty without one.
  QString TransferFilePath() const;

  static constexpr quint32 kWaitStepMs = 50;

 private:
  QString Expand(const QString& pText) const;
  // An absolute name as it is, a relative one below the configurator's folder.
  QString BelowFolder(const QString& pName) const;

  TSWVarController* m_VarController;  // not owned
  QString m_Key;
  TMultiLangText m_Caption;
  QString m_FileName;
  QString m_Params;
  QString m_TransferFile;
  bool m_Trusted;
  quint32 m_WaitAfterExit;
  bool m_WaitForConfigurator;
  QString m_MenuHook;
  QString m_Folder;
};

class TConfiguratorController {
 public:
  // The key of the menu-hook list, which always exists.
  static inline const QString kMenuHookListKey = QStringLiteral("CDMT");

  // Neither is owned.
  TConfiguratorController(TLMRSettingsController* pSettingsController, TSWVarController* pVarController);
  ~TConfiguratorController();
  TConfiguratorController(const TConfiguratorController&) = delete;
  TConfiguratorController& operator=(const TConfiguratorController&) = delete;

  // Makes sure a list exists for the upper-case code; a new list is filled
  // from every configurator loaded so far.
  void AddLanguage(const QString& LangISO);
  // Scans one configurators folder; false only when the scan broke off, in
  // which case the configurators loaded until then stay.
  bool Init(const QString& strConfiguratorsBasePath);

  TConfigurator* GetConfigurator(const QString& Key) const;
  // The list stored under exactly that code (lists are stored upper-case);
  // an empty code gives the menu-hook list; none when there is no list.
  // Lines are "caption=key" or "menu hook=key" in the order of loading.
  const QStringList* GetConfiguratorList(const QString& LangISO) const;
  bool GetConfiguratorsExist(const QString& LangISO) const;
  int Count() const { return int(m_Configurators.size()); }

  // Runs the program and waits for it, processing events meanwhile.
  TStartConfiguratorResult StartConfigurator(const QString& Key);

  void SetOnStartUntrustedConfigurator(TOnStartUntrustedConfigurator pProc) {
    FOnStartUntrustedConfigurator = std::move(pProc);
  }
  void SetOnSetEnabled(TOnSetEnabled pProc) { FOnSetEnabled = std::move(pProc); }
  // A further folder that transfer files may lie in (the user's local
  // temporary folder); the system's temporary folder always counts.
  void SetTempPath(const QString& pPath) { m_TempPath = pPath; }

 private:
  void ScanConfiguratorFolder(const QString& pPath);
  void LoadConfigurator(const QString& pKey, const QString& pFolder);
  void AddToLanguageList(TConfigurator& pConfigurator, const QString& pLangISO, QStringList& pList);
  // Whether the transfer file lies in the configurator's folder or a temporary folder.
  bool TransferFileAllowed(const TConfigurator& pConfigurator, const QString& pPath) const;
  void SetEnabled(bool pValue);

  TOnStartUntrustedConfigurator FOnStartUntrustedConfigurator;
  TOnSetEnabled FOnSetEnabled;
  TLMRSettingsController* m_SettingsController;  // not owned
  TSWVarController* m_VarController;             // not owned
  // In the order of loading; the index compares keys exactly.
  std::vector<std::unique_ptr<TConfigurator>> m_Configurators;
  QHash<QString, TConfigurator*> m_ConfiguratorIndex;
  std::map<QString, QStringList> m_ConfiguratorList;
  QString m_TempPath;
};
