#pragma once
// Crossfold's start: reads the command line (LANGISO, DEBUG, PATH, RELEASE),
// hooks the log to the log window, starts the composition root on the
// program folder, chooses the catalogue release, initialises the data and
// hands the migration dialog to the migration controller. One instance per
// run, reachable as the process-wide instance.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "exchange/olddata/MigrationCartFile.h"
#include "foundation/root/LMRBaseDataController.h"
#include "migration/MigrationController.h"
#include "shell/CatalogReleaseSelector.h"

class TLMRCustomerArticleController;
class TMigrationCustomerArticleAdapter;
class TCommandLineController;

// What the program's main puts in: the windows and the message loop.
struct TMigrationMainHooks {
  std::function<std::unique_ptr<TMigrationDialogView>()> CreateDialog;
  TReleaseChooser ChooseRelease;
  // A log line for the log window.
  std::function<void(const QString&)> OnLogLine;
  std::function<void()> ShowLog;
  // Ends the message loop.
  std::function<void()> Quit;
  // None: the standard composition root.
  std::function<std::unique_ptr<TLMRBaseDataController>()> CreateRoot;
  // What the root's start shows and asks, given to the root made; none:
  // the root's own (without it nothing can be asked).
  std::optional<TLMRStartUpUI> StartUpUI;
  // The migration controller's registry file; empty: the user's.
  QString RegistryFile;
};

class TMigrationMainController {
 public:
  TMigrationMainController(const QStringList& pArguments, TMigrationMainHooks pHooks);
  ~TMigrationMainController();
  TMigrationMainController(const TMigrationMainController&) = delete;
  TMigrationMainController& operator=(const TMigrationMainController&) = delete;

  static TMigrationMainController* Instance();

  // False ends the program.
  bool Init();

  TLMRBaseDataController* BaseDataController() const { return vBaseDataController.get(); }
  TMigrationController* MigrationController() const { return vMigrationController.get(); }
  bool DebugMode() const { return vDebugMode; }
  const QString& Release() const { return vRelease; }

 private:
  // The release pairs of the data folder; one is taken, of several the user
  // chooses. False when none was taken.
  bool SelectRelease(QString& pVersion, QString& pTitle);
  TMigrationEnvironment Environment();

  std::unique_ptr<TCommandLineController> vCommandLine;
  TMigrationMainHooks vHooks;
  std::unique_ptr<TLMRBaseDataController> vBaseDataController;
  TMigrationSCWriter vWriter;
  std::unique_ptr<TLMRCustomerArticleController> vArticles;
  std::unique_ptr<TMigrationCustomerArticleAdapter> vArticleTarget;
  std::unique_ptr<TMigrationController> vMigrationController;
  bool vDebugMode = false;
  bool vLogHooked = false;
  QString vRelease;
};
