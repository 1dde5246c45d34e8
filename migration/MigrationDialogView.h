#pragma once
// What the migration controller sees of its dialog: the file field, the kind,
// the groups and boxes, the customer number list, the progress and the
// buttons. The window implements it with widgets; its events go to the
// controller through the hooks below.
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/text/LangStringHook.h"

class TMigrationCartTreeModel;

enum class TMigrationGroup {
  KDBFile,
  Carts,
  CustomerNumbers,
  CustomerPartNumbers,
  CustomerArticles,
  DeliveryAddresses,
  Progress
};

enum class TMigrationBox {
  CartsRenameIfExists,
  MigrateCustNos,
  CustNosOverwriteExisting,
  MigrateCustPartNos,
  CustPartNosOverwriteExisting,
  MigrateCustArticles,
  CustArticlesOverwriteExisting,
  MigrateDeliveryAddresses,
  DeliveryAddressesOverwriteExisting
};

class TMigrationDialogView {
 public:
  virtual ~TMigrationDialogView() = default;

  virtual void SetCartModel(TMigrationCartTreeModel* pModel) = 0;
  virtual QString KDBFile() const = 0;
  // Sets the field without firing OnKDBFileChange.
  virtual void SetKDBFile(const QString& pFile) = 0;
  // The folder the file choice starts in.
  virtual void SetOpenFolder(const QString& pFolder) = 0;
  // 0 no valid kind, 1 customer data, 2 archive.
  virtual void SetKDBType(int pIndex) = 0;
  virtual bool GroupVisible(TMigrationGroup pGroup) const = 0;
  virtual void SetGroupVisible(TMigrationGroup pGroup, bool pVisible) = 0;
  virtual bool Checked(TMigrationBox pBox) const = 0;
  virtual void SetChecked(TMigrationBox pBox, bool pChecked) = 0;
  // The address options, or in their place the hint that a customer number is needed.
  virtual void SetDeliveryAddressPanelVisible(bool pVisible) = 0;
  virtual void SetCustomerNumbers(const QStringList& pNumbers, const QString& pCurrent) = 0;
  virtual QString CustomerNumber() const = 0;
  virtual void SetProgress(int pPosition, int pMaximum) = 0;
  virtual int ProgressPosition() const = 0;
  virtual void SetButtonsEnabled(bool pEnabled) = 0;
  // The Start check: asks OnCanProceed.
  virtual void UpdateStart() = 0;
  // Lets the window repaint during the run.
  virtual void Repaint() = 0;
  virtual void ShowMessage(const QString& pTitle, const QString& pText, const QString& pButton) = 0;
  virtual void SetLangStrings(const TLangStringHookFunc& pTexts) = 0;
  virtual void ShowDialog() = 0;

  std::function<void()> OnShow;
  std::function<void()> OnKDBFileChange;
  std::function<bool()> OnCanProceed;
  std::function<void()> OnDoMigration;
  std::function<bool()> OnCloseQuery;
  std::function<void()> OnClose;
};
