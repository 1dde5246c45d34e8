#pragma once
// The program Lumora as its main composes it: the process-wide hooks that
// give the core its dialogs, and the application object whose catalogue
// windows carry every target. Tests build the program through these same
// two calls, so that what they reach is what a user reaches.
#include <QStringList>
#include <memory>

#include "shell/app/LMRMain.h"

class QWidget;

// The dialogs and windows the core asks for through its hooks: the option
// selection dialog, the day-price dialog, the proxy login, the desktop's
// browser for help pages and web links. Call once before the application
// object runs.
void RegisterLumoraHooks();

// The program's application object with its catalogue window.
class TLumora : public TLMRMain {
 public:
  using TLMRMain::TLMRMain;
  std::unique_ptr<TLMRCatalogWindowHandle> CreateCatalogFormHandle() override;
  // The start-up; then Qt's own dialogs follow the interface language.
  bool Init() override;
  // Chromium's sandbox is off (the process runs as root): said in the log
  // once the log is open.
  static void SetNoSandbox(bool pValue);
};
