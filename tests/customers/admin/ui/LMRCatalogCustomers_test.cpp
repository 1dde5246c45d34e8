// The catalogue window's customer target: each customer command reaches its
// window or its actions, those without a window refuse with a log line, and
// the active customer is read from the customer database.
#include "customers/admin/ui/LMRCatalogCustomers.h"

#include "CustomerTestSupport.h"
#include "customers/admin/LMRCustomerArticleActions.h"

namespace {

// Fixture on a customer database whose service callbacks add their name to vCalls and answer with
// vResult. A test can so tell which service a command reached and whether that service's answer
// came back unchanged.
class CatalogCustomers : public tCustomerDatabase {
 protected:
  // Makes a new set on each call, because ArticleActions is a unique_ptr and the set is moved into
  // its target. The lambdas hold this, so a target must not outlive the fixture. No callback is
  // set for editing a part number or for the personalisation, which is what lets the tests see
  // those commands refused.
  TLMRCatalogCustomerServices Services() {
    TLMRCatalogCustomerServices s;
    s.CustomerData = vController.get();
    s.PricingType = [] { return QStringLiteral("LP2"); };
    s.ShowMasterData = [this] { return Note("master data"); };
    s.EditConditions = [this] { return Note("conditions"); };
    TLMRCustomerArticleActionServices a;
    // Reports that there is no current row. The article actions then stop after this question, so
    // commands 46 and 47 leave just "row key" in vCalls and return false.
    a.CurrentRowKey = [this](QString& pKey) {
      vCalls << QStringLiteral("row key");
      pKey.clear();
      return false;
    };
    s.ArticleActions = std::make_unique<TLMRCustomerArticleActions>(std::move(a));
    return s;
  }
  bool Note(const char* pWhat) {
    vCalls << QLatin1String(pWhat);
    return vResult;
  }

  QStringList vCalls;
  bool vResult = true;
};

TEST_F(CatalogCustomers, CommandsReachTheirWindowsOrRefuse) {
  TLMRCatalogCustomers lTarget(Services());
  struct TCase {
    int Action;
    bool Result;
    const char* Call;
    const char* Log;
  };
  // A null Call means that no service may run at all; a null Log means that the log is not checked
  // for that case.
  const TCase lCases[] = {
      {5, true, "master data", nullptr},
      {6, true, "conditions", nullptr},
      {46, false, "row key", nullptr},
      {47, false, "row key", nullptr},
      {7, false, nullptr, "Customers: no window for the customer part numbers here"},
      {48, false, nullptr, "Customers: no window for the customer article import here"},
      {89, false, nullptr, "Customers: no window for the personalisation here"},
      {3, false, nullptr, "Customers: no customer command 3"},
  };
  for (const TCase& c : lCases) {
    // The list is shared by all cases, so without clearing it a case would also see the calls of
    // the ones before it.
    vCalls.clear();
    TLogCapture lLog;
    EXPECT_EQ(lTarget.RunCustomerAction(c.Action, {}), c.Result) << c.Action;
    EXPECT_EQ(vCalls, c.Call ? QStringList{QLatin1String(c.Call)} : QStringList()) << c.Action;
    if (c.Log) {
      EXPECT_TRUE(lLog.Has(QLatin1String(c.Log))) << lLog.Lines().join('\n').toStdString();
    }
  }
  // The table ran with vResult true, where a passed-on answer looks the same as a fixed true; a
  // false from the service tells them apart.
  vResult = false;
  EXPECT_FALSE(lTarget.RunCustomerAction(6, {})) << "the editor's answer is passed on";

  vResult = true;
  // The personalisation can be bound after the target was built: command 89, refused in the table
  // above, now runs it.
  lTarget.SetPersonalize([this] { return Note("personalise"); });
  EXPECT_TRUE(lTarget.RunCustomerAction(89, {}));
}

TEST_F(CatalogCustomers, ARowsCustomerPartNumberIsEditedForItsOrderNumber) {
  const QString lPartNo = QStringLiteral("8KV1 100-0AA00");
  {
    TLMRCatalogCustomers lTarget(Services());
    TLogCapture lLog;
    EXPECT_FALSE(lTarget.RunCustomerAction(23, {lPartNo}));
    EXPECT_TRUE(lLog.Has("Customers: no window for the customer part number of an article here"))
        << lLog.Lines().join('\n').toStdString();
  }
  TLMRCatalogCustomerServices s = Services();
  QStringList lEdited;
  // The lambda refers to lEdited, which is declared before lTarget and so lives longer than the
  // target holding the lambda.
  s.EditCustomerPartNo = [&](const QString& pPartNo) {
    lEdited << pPartNo;
    return vResult;
  };
  TLMRCatalogCustomers lTarget(std::move(s));
  // A grid row names its order number first.
  EXPECT_TRUE(lTarget.RunCustomerAction(23, {lPartNo, QStringLiteral("0010007509")}));
  // Without a row the dialog would make a new entry: nothing happens.
  EXPECT_FALSE(lTarget.RunCustomerAction(23, {}));
  // A row whose first entry is a null string counts as no row, just like the empty list.
  EXPECT_FALSE(lTarget.RunCustomerAction(23, {QString()}));
  vResult = false;
  EXPECT_FALSE(lTarget.RunCustomerAction(23, {lPartNo})) << "the dialog's answer is passed on";
  // Of the four calls on this target, two carried an order number and reached the dialog,
  // including the one it answered with false.
  EXPECT_EQ(lEdited, QStringList({lPartNo, lPartNo}));
}

TEST_F(CatalogCustomers, ActiveCustomerComesFromTheCustomerDatabase) {
  TLMRCatalogCustomers lTarget(Services());
  // The old entry shows that CustomerNumbers replaces the list's content: with no customer stored
  // it returns true and an empty list.
  QStringList lNumbers{"stale"};
  EXPECT_TRUE(lTarget.CustomerNumbers(lNumbers));
  EXPECT_TRUE(lNumbers.isEmpty());
  EXPECT_EQ(lTarget.ActiveCustomerNumber(), QString());

  TLMRCustomerBaseDataController* lCustomers = vController->CustomerData();
  lCustomers->SetOnGetCustomerBasedataSettings(
      [](const QString&, QString&, QString&, QString&) { return true; });
  ASSERT_TRUE(lCustomers->SaveCustomerNumber(QString(), TCustomerNumber("K-7", "PG-Nord")));
  // The project is set on the controller but read back through the target below, so the target has
  // to ask the controller for it.
  vController->SetCurrentProjectID(QStringLiteral("Halle 4"));
  lTarget.SetActiveCustomer(QStringLiteral("K-7"));
  EXPECT_EQ(lTarget.ActiveCustomerNumber(), QStringLiteral("K-7"));
  EXPECT_EQ(lTarget.ActiveCustomerPriceGroup(), QStringLiteral("PG-Nord"));
  EXPECT_EQ(lTarget.CurrentProjectId(), QStringLiteral("Halle 4"));
  EXPECT_EQ(lTarget.ActivePricingType(), QStringLiteral("LP2"));
  EXPECT_TRUE(lTarget.CustomerNumbers(lNumbers));
  EXPECT_EQ(lNumbers, QStringList({"K-7"}));
}

}  // namespace
