#pragma once
// Personalisation from the maker's shop: asks for the region (worldwide
// installations) and the shop login, downloads the customer's profile and
// applies it: customer number, company and delivery addresses, contact,
// the maker's contact partner, conditions (hidden rebates enciphered) and
// customer part numbers. What it needs of the program and its dialogs comes
// through TLMRPersonalizerServices; RunPersonalization (ui/) binds them.
//
// The customer's old conditions go in one transaction with the new ones,
// committed only when every condition was stored, so a failing run never
// leaves the customer with fewer conditions than before. The shop login
// lives in this object only; the profile's content never reaches the log.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "customers/PersonalizationProfile.h"
#include "foundation/text/LangStringHook.h"

class QObject;
class tDBHandler;
class TCryptEngineLMR;
class TKorvaneContactPartnerController;
class TLMRConditionsImportController;
class TLMRCustomerBaseDataController;
class TLMRCustomerPartNoController;
struct TLMRConditionData;

// One line of the run's summary.
using TPersonalizationSummarySink = std::function<void(const QString& pLine)>;

struct TLMRPersonalizerServices {
  TLMRCustomerBaseDataController* CustomerData = nullptr;
  TLMRCustomerPartNoController* CustomerPartNos = nullptr;
  TKorvaneContactPartnerController* ContactPartners = nullptr;
  // The physical table of "Conditions" and its database.
  tDBHandler* CondDB = nullptr;
  QString CondTable;
  std::function<QString()> BaseRegion;
  std::function<QString()> CurrentRegion;
  std::function<void(const QString& pRegion)> SetCurrentRegion;
  // The catalogue's country key of an ISO code.
  std::function<QString(const QString& pCountryISO)> CountryKey;
  // The complete number the part-number controller makes; empty when none.
  std::function<QString(const QString& pPartNo)> CompletePartNo;
  // A setting at the user data level.
  std::function<void(const QString& pKey, const QString& pValue)> WriteUserSetting;
  // SSO_LOGINURL and SSO_PERSONALIZERURL of the URL table.
  std::function<QString(const QString& pKey)> URL;
  TLangStringHookFunc LString;

  // Dialogs. The region selector: false on Cancel.
  std::function<bool(QString& pCountryISO)> SelectRegion;
  // The login dialog with title and info text; false on Cancel.
  std::function<bool(const QString& pTitle, const QString& pInfo, QString& pLogin, QString& pPassword)>
      AskLogin;
  // Whether the proxy may be used: no login needed, or an https proxy and
  // its login dialog confirmed.
  std::function<bool()> ProxyReady;
  // Shows the summary window titled pTitle, whose action is pRun.
  std::function<void(const QString& pTitle,
                     const std::function<void(const TPersonalizationSummarySink&)>& pRun)>
      ShowSummary;
  // The download: login, password, URLs; true with a valid profile in pData.
  // Unset: the shop download over the process's https proxy.
  std::function<bool(const QString& pLogin, const QString& pPassword, const QString& pLoginURL,
                     const QString& pDLURL, QByteArray& pData)>
      Download;
};

class TLMRPersonalizer {
 public:
  explicit TLMRPersonalizer(TLMRPersonalizerServices pServices);
  ~TLMRPersonalizer();
  TLMRPersonalizer(const TLMRPersonalizer&) = delete;
  TLMRPersonalizer& operator=(const TLMRPersonalizer&) = delete;

  // The whole run with its dialogs; false when it was cancelled or nothing
  // was applied. Callers refresh their views whatever it returns.
  bool DownloadPersonalizationWithDialog();
  // The summary window's action: download, check and apply.
  bool DownloadAndApply(const TPersonalizationSummarySink& pSummary);
  // Applies a read profile; true when every step succeeded.
  bool ApplyProfile(const TPersonalizationProfile& pProfile, const TPersonalizationSummarySink& pSummary);
  void Clear();

  const QString& Login() const { return vLogin; }
  void SetLogin(const QString& pLogin, const QString& pPassword);

  // "DE": leading zeros go while longer than 7 characters; "NL": zeros are
  // put in front while shorter than 8; other regions keep the number.
  static QString CustomerNumberForRegion(const QString& pNumber, const QString& pRegion);

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  bool StepCustomerNumber(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool StepCompany(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool StepDeliveries(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool StepContact(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool StepKorvaneContact(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool StepConditions(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool ConditionItems(const TPersonalizationProfile& pProfile, const QString& pNumber);
  bool NetPriceItem(const TProfileConditionItem& pItem, TLMRConditionData& pData);
  bool RebateItem(const TProfileConditionItem& pItem, bool pHiddenProfile, TLMRConditionData& pData);
  void CustomerPartNumbers(const TPersonalizationProfile& pProfile);
  bool Download(QByteArray& pData);
  void Summary(const QString& pLine) const;

  TLMRPersonalizerServices vServices;
  std::unique_ptr<TPersonalizationProfile> vXML;
  std::unique_ptr<TLMRConditionsImportController> vCondImport;
  std::unique_ptr<TCryptEngineLMR> vCrypter;
  QString vLogin;
  QString vPassword;
  // The running summary.
  const TPersonalizationSummarySink* vSummary = nullptr;
};
