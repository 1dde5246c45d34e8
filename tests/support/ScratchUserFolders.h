#pragma once
// The user's folders of a run below a scratch folder, as the program and
// the programs it starts find them (HOME and the XDG folders); the old
// values come back at the end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

class TScratchUserFolders {
 public:
  explicit TScratchUserFolders(const QString& pHome) {
    const std::pair<const char*, QString> kFolders[] = {{"HOME", pHome},
                                                        {"XDG_CONFIG_HOME", pHome + "/.config"},
                                                        {"XDG_DATA_HOME", pHome + "/.local/share"},
                                                        {"XDG_CACHE_HOME", pHome + "/.cache"},
                                                        {"XDG_STATE_HOME", pHome + "/.local/state"},
                                                        {"XDG_RUNTIME_DIR", pHome + "/.runtime"}};
    for (const auto& [lName, lValue] : kFolders) {
      vSaved.push_back({lName, qgetenv(lName), qEnvironmentVariableIsSet(lName)});
      QDir().mkpath(lValue);
      qputenv(lName, lValue.toLocal8Bit());
    }
    QFile::setPermissions(pHome + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  ~TScratchUserFolders() {
    for (const TSaved& lSaved : vSaved) {
      if (lSaved.vSet)
        qputenv(lSaved.vName, lSaved.vValue);
      else
        qunsetenv(lSaved.vName);
    }
  }
  TScratchUserFolders(const TScratchUserFolders&) = delete;
  TScratchUserFolders& operator=(const TScratchUserFolders&) = delete;

 private:
  struct TSaved {
    const char* vName;
    QByteArray vValue;
    bool vSet;
  };
  std::vector<TSaved> vSaved;
};
