#pragma once
// The work of Crossfold: finds the old installation in the registry, loads
// an old customer database, fills the dialog with its carts and options and
// takes the chosen carts and customer data over into the current
// installation, with progress and a final message that names what failed.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "exchange/olddata/MigrationKDBLoader.h"
#include "migration/MigrationCartTreeModel.h"
#include "migration/MigrationDialogView.h"

// What the controller takes from the composition root.
struct TMigrationEnvironment {
  TMigrationKDBEnvironment KDB;
  // The current carts folder, ending with "/".
  QString CartsFolder;
  std::function<QStringList()> CustomerNumbers;
  std::function<QString()> CurrentCustomerNumber;
  std::function<QString()> OnGetRegion;
  // The log file the final message names.
  std::function<QString()> OnGetLogFile;
  // Where the old installation is looked up; empty: the user's registry file.
  QString RegistryFile;
};

// What a run could not take over.
struct TMigrationFailures {
  int Carts = 0;
  bool CustomerPartNumbers = false;
  bool CustomerArticles = false;
  bool DeliveryAddresses = false;
  bool Any() const { return Carts > 0 || CustomerPartNumbers || CustomerArticles || DeliveryAddresses; }
};

class TMigrationController {
 public:
  explicit TMigrationController(std::unique_ptr<TMigrationDialogView> pDialog);
  ~TMigrationController();
  TMigrationController(const TMigrationController&) = delete;
  TMigrationController& operator=(const TMigrationController&) = delete;

  bool Init(const TMigrationEnvironment& pEnvironment);
  void ShowMigrationDialog();
  // The folder of the old installation's customer database, or empty.
  QString GetOldVersionInstallPath() const;
  bool LoadKDB(const QString& strFileName);

  // The dialog's events.
  void PreselectKDBFile();
  void KDBFileChanged();
  bool CanProceed() const;
  void DoMigration();
  bool CloseQuery() const;

  // The folder a cart of pType goes to, "/" at the end; empty when it would
  // lie outside the carts folder.
  static QString CartTargetFolder(const QString& pCartsFolder, qint32 pType, bool pArchive,
                                  const QString& pSubfolder);
  // The number of progress steps a run with the dialog's choices makes.
  int ProgressMaximum() const;
  bool Running() const { return vRunning; }
  const TMigrationFailures& LastFailures() const { return vFailures; }
  // The final message of a run with these failures.
  QString FinalMessage(const TMigrationFailures& pFailures) const;

  TMigrationCartTreeModel& Carts() { return vCarts; }
  TMigrationKDBLoader& Loader() { return vLoader; }
  TMigrationDialogView& Dialog() { return *vDialog; }

  std::function<void()> OnMigrationDialogShow;
  std::function<void()> OnMigrationDialogClose;
  std::function<bool()> OnMigrationDialogCloseQuery;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void FillCartTree();
  QModelIndex GetFolderNode(const QString& pTargetFolder);
  void FillCustomerNumberList();
  bool Offered(TMigrationBox pBox, qint32 pCount) const;
  void Run();
  void ProgressStep();

  TMigrationEnvironment vEnv;
  TMigrationKDBLoader vLoader;
  TMigrationCartTreeModel vCarts;
  std::unique_ptr<TMigrationDialogView> vDialog;
  bool vInitialized = false;
  bool vRunning = false;
  int vProgressMaximum = 0;
  TMigrationFailures vFailures;
};
