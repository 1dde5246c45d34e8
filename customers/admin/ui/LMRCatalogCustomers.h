#pragma once
// The catalogue window's customer target: the active customer as the
// window's status bar and new carts read it, and the customer commands of
// its menus. The master data (5), the conditions editor (6) and the
// customer part numbers (7) open their windows, a grid row's customer part
// number (23) opens its edit dialog, the customer article commands (45 to
// 47) go to their actions, the customer article import (48) runs its
// import; a command without a bound entry refuses with a log line.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "catalog/LMRCatalogTargets.h"

class TLMRCustomerArticleActions;
class TLMRCustomerDataController;

struct TLMRCatalogCustomerServices {
  // Owns the customers; none gives an empty active customer.
  TLMRCustomerDataController* CustomerData = nullptr;
  std::function<QString()> PricingType;
  // The administration window; True when something was saved or deleted.
  std::function<bool()> ShowMasterData;
  // The conditions editor; True when it was shown (the conditions may have changed).
  std::function<bool()> EditConditions;
  std::function<bool()> Personalize;
  // The customer part number window; True when it was shown.
  std::function<bool()> CustomerPartNumbers;
  // The edit dialog of an article's customer part number; True when one was stored.
  std::function<bool(const QString& pPartNo)> EditCustomerPartNo;
  // The import; True when it succeeded.
  std::function<bool()> ImportCustomerArticles;
  std::unique_ptr<TLMRCustomerArticleActions> ArticleActions;
};

class TLMRCatalogCustomers : public ILMRCatalogCustomers {
 public:
  static constexpr int kMasterData = 5;
  static constexpr int kConditions = 6;
  static constexpr int kCustomerNumbers = 7;
  static constexpr int kEditCustomerPartNo = 23;
  static constexpr int kArticleImport = 48;
  static constexpr int kPersonalize = 89;

  explicit TLMRCatalogCustomers(TLMRCatalogCustomerServices pServices);
  ~TLMRCatalogCustomers() override;

  QString ActiveCustomerNumber() const override;
  QString ActiveCustomerPriceGroup() const override;
  QString ActivePricingType() const override;
  QString CurrentProjectId() const override;
  bool RunCustomerAction(int pAction, const QStringList& pParams) override;
  bool CustomerNumbers(QStringList& pNumbers) const override;
  void SetActiveCustomer(const QString& pCustomerNumber) override;

  // The personalisation arrives with its own window.
  void SetPersonalize(std::function<bool()> pEntry) { vServices.Personalize = std::move(pEntry); }

 private:
  static bool Run(const std::function<bool()>& pEntry, const char* pWhat);

  TLMRCatalogCustomerServices vServices;
};
