/*
 * Answers the catalogue window's questions about the active customer and carries out its customer
 * menu commands. The queries read through the bound services on each call and keep no copy, so a
 * change of customer shows at once; without customer data they come back empty. Commands go
 * through one dispatcher, which passes the article commands to their own object and runs the
 * others through bound functions.
 */
#include "customers/admin/ui/LMRCatalogCustomers.h"

#include "customers/CustomerDataController.h"
#include "customers/admin/LMRCustomerArticleActions.h"
#include "foundation/log/LogInfo.h"

TLMRCatalogCustomers::TLMRCatalogCustomers(TLMRCatalogCustomerServices pServices)
    : vServices(std::move(pServices)) {}

TLMRCatalogCustomers::~TLMRCatalogCustomers() = default;

QString TLMRCatalogCustomers::ActiveCustomerNumber() const {
  if (!vServices.CustomerData) return {};
  return vServices.CustomerData->CustomerData()->CurrentCustomer().Number().Number();
}

QString TLMRCatalogCustomers::ActiveCustomerPriceGroup() const {
  if (!vServices.CustomerData) return {};
  return vServices.CustomerData->CustomerData()->CurrentCustomer().Number().PriceGroup();
}

QString TLMRCatalogCustomers::ActivePricingType() const {
  return vServices.PricingType ? vServices.PricingType() : QString();
}

QString TLMRCatalogCustomers::CurrentProjectId() const {
  return vServices.CustomerData ? vServices.CustomerData->CurrentProjectID() : QString();
}

// The list is emptied first, so without customer data the caller gets false and an empty list
// instead of its old entries.
bool TLMRCatalogCustomers::CustomerNumbers(QStringList& pNumbers) const {
  pNumbers.clear();
  return vServices.CustomerData &&
         vServices.CustomerData->CustomerData()->FillCustomerNumberStringList(pNumbers);
}

// Nothing is returned, so a refused number shows up in the log alone; without customer data the
// call does nothing.
void TLMRCatalogCustomers::SetActiveCustomer(const QString& pCustomerNumber) {
  if (vServices.CustomerData && !vServices.CustomerData->SetActiveCustomerNumber(pCustomerNumber))
    TLogInfo::AddLog(
        QStringLiteral("Customers: %1 could not become the active customer").arg(pCustomerNumber));
}

// False can mean an unbound entry or one that ran and reported false; the log line marks the
// first.
bool TLMRCatalogCustomers::Run(const std::function<bool()>& pEntry, const char* pWhat) {
  if (pEntry) return pEntry();
  TLogInfo::AddLog(QStringLiteral("Customers: no window for the %1 here").arg(QLatin1String(pWhat)));
  return false;
}

bool TLMRCatalogCustomers::RunCustomerAction(int pAction, const QStringList& pParams) {
  // Tested before the switch, so a number that Handles accepts never reaches the cases below.
  if (TLMRCustomerArticleActions::Handles(pAction)) {
    if (vServices.ArticleActions) return vServices.ArticleActions->Run(pAction, pParams);
    return Run(nullptr, "customer article commands");
  }
  switch (pAction) {
    case kMasterData:
      return Run(vServices.ShowMasterData, "customer master data");
    case kConditions:
      return Run(vServices.EditConditions, "customer conditions");
    case kCustomerNumbers:
      return Run(vServices.CustomerPartNumbers, "customer part numbers");
    case kEditCustomerPartNo: {
      // Without an order number the dialog would make a new entry instead.
      const QString lPartNo = pParams.value(0);
      if (lPartNo.isEmpty()) return false;
      const auto& lEdit = vServices.EditCustomerPartNo;
      // The lambda refers to locals, which works because Run calls it before returning. A lambda
      // always counts as bound, so an unset lEdit must be passed on as an empty function for Run
      // to log it.
      return Run(lEdit ? [&lEdit, &lPartNo] { return lEdit(lPartNo); } : std::function<bool()>(),
                 "customer part number of an article");
    }
    case kArticleImport:
      return Run(vServices.ImportCustomerArticles, "customer article import");
    case kPersonalize:
      return Run(vServices.Personalize, "personalisation");
    default:
      TLogInfo::AddLog(QStringLiteral("Customers: no customer command %1").arg(pAction));
      return false;
  }
}
