#pragma once
// Owner of the customer database "CustomerData.mdb" in the all-users folder:
// creates it from the template that ships with the program, brings an
// existing one up to the template's structure, and owns the controllers
// that work on it (customer base data, customer part numbers).
#include <QString>
#include <memory>

#include "customers/CustomerBaseDataController.h"
#include "customers/LMRCustomerPartNoController.h"
#include "foundation/text/LangStringHook.h"

class tDBBackend;
class TLMRPathController;

class TLMRCustomerDataController {
 public:
  static inline const QString kCustomerDBFileName = QStringLiteral("CustomerData.mdb");
  static inline const QString kTemplateSubPath = QStringLiteral("Common\\Templates\\CustomerData.mdb");

  explicit TLMRCustomerDataController(tDBBackend* pDBBackend);
  virtual ~TLMRCustomerDataController();
  TLMRCustomerDataController(const TLMRCustomerDataController&) = delete;
  TLMRCustomerDataController& operator=(const TLMRCustomerDataController&) = delete;

  // Creates the database from the template when it is missing, else brings
  // it up to the template's structure. False (logged) when that fails.
  bool Init(TLMRPathController* pPathController);
  void DeInit() {}
  // Registers the database with the backend (its TableDefinitions make the
  // tables known) and opens it for writing. Call after Init.
  bool AddToDBBackend();

  // The full path whether the file exists or not; empty without paths.
  QString GetCustomerDBFileName() const;
  // The full path when the file exists, else empty.
  QString CustomerDBPath() const;
  // The template below the program folder (the name as spelled when missing).
  QString GetTemplatePath() const;
  QString GetLString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;

  TLMRCustomerBaseDataController* CustomerData() const { return vCustomerData.get(); }
  TLMRCustomerPartNoController* CustomerPartNoController() const { return vCustomerPartNoController.get(); }
  tDBBackend* DBBackend() const { return vDBBackend; }
  const QString& CurrentProjectID() const { return vCurrentProjectID; }
  void SetCurrentProjectID(const QString& pValue) { vCurrentProjectID = pValue; }
  // A convenience of the composition root: makes the number the active customer.
  bool SetActiveCustomerNumber(const QString& pCustomerNumber) {
    return vCustomerData->SetActiveCustomerNumber(pCustomerNumber);
  }
  const TLangStringHookFunc& OnGetLString() const { return FOnGetLString; }
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

 protected:
  // Called by the constructor; a subclass that makes another kind calls
  // its own version again from its constructor.
  virtual void CreateCustomerBaseDataController();
  bool CreateCustomerDatabase();
  bool UpdateCustomerDatabaseStructure();

  TLMRPathController* vPathController = nullptr;
  tDBBackend* vDBBackend;
  QString vCurrentProjectID;
  std::unique_ptr<TLMRCustomerBaseDataController> vCustomerData;
  std::unique_ptr<TLMRCustomerPartNoController> vCustomerPartNoController;
  TLangStringHookFunc FOnGetLString;
};
