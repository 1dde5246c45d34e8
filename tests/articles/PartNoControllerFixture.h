/*
 * Builds the controllers under test from real loaders, analysers and pricing on the demo database,
 * and replaces only the root object they ask for their services. SetUp creates the services first,
 * then enters them in the fake root, and only then creates the option-key controller and the
 * part-number controller from that root. The root holds plain pointers to objects the fixture
 * owns. Two subclasses count calls and pass them on unchanged, so tests can tell a repeated load
 * or pricing run from one that was saved. Tests change the active customer by writing to the
 * root's pricing context.
 */
#pragma once
// The part-number controller of the catalogue over the demo installation,
// with the pieces of the composition root it asks for: the article loader
// (counting its database reads), the analyser, the metal factors with the
// demo's tables and day prices, and pricing (counting its runs) with the
// conditions of the demo customer, who is the active customer.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "DemoCatalogFixture.h"
#include "TestSupport.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/LMRMetalFactorLoader.h"
#include "articles/LMRPricingController.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/TrimlibHook.h"
#include "articles/XDSAnalyzer.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoServices.h"
#include "foundation/db/DBBackend.h"
#include "foundation/settings/SettingsController.h"

namespace articlestest {

inline QString S(const char* pText) { return QString::fromUtf8(pText); }

// Counts the reads that reach the database.
class TCountingLoader : public tPartNoPMDDataLoaderLMR {
 public:
  using tPartNoPMDDataLoaderLMR::tPartNoPMDDataLoaderLMR;
  // Runs on from SetUp, so a test sets it to 0 just before the call it measures.
  int vReads = 0;

 protected:
  // Overrides the step that goes to the database, not the public load, so loads answered from the
  // cache or from the current record are not counted.
  bool LoadFromDatabase(const QString& pNumber, tPartNoPMDType pPType, tPartNoPMDRawData& pRecord,
                        tPartNoLoaderParts pParts) override {
    ++vReads;
    return tPartNoPMDDataLoaderLMR::LoadFromDatabase(pNumber, pPType, pRecord, pParts);
  }
};

class TCountingPricing : public TLMRPricingController {
 public:
  int vRuns = 0;
  // Counts a run whether or not it succeeds, since the increment comes before the call to the real
  // pricing.
  bool DoPricing(const tPartNoRec& pPartNo, const QString& pPriceGroup, const QString& pPriceGroupHQ,
                 const QString& pListCode, const QString& pFagr, const QString& pSalesGCK,
                 TPartNoPriceTypesLMR& pPriceTypes, TLMRConditionDataScales& pUsedConditions,
                 const TLMRConditionData& pOverwriteCondition) override {
    ++vRuns;
    return TLMRPricingController::DoPricing(pPartNo, pPriceGroup, pPriceGroupHQ, pListCode, pFagr, pSalesGCK,
                                            pPriceTypes, pUsedConditions, pOverwriteCondition);
  }
};

// The composition root as far as the controllers ask it.
class TFakeRoot : public TPartNoControllerBaseData {
 public:
  tPartNoPMDDataLoaderLMR* XDSArticleLoader() const override { return vLoader; }
  tXDSAnalyzer* XDSAnalyzer() const override { return vAnalyzer; }
  QString CurrentDataLanguage() override { return vDataLanguage; }
  bool ZOptRepeatedSelectionOK() override { return true; }
  QString XDSCatalogID() override { return QStringLiteral("KV_DE_DE"); }
  tDBBackend* DBBackend() const override { return DemoCatalog().vBackend.get(); }
  TLMRMetalFactorController* MetalFactorController() const override { return vMetal; }
  TLMRPricingController* PricingController() const override { return vPricing; }
  // Returned by value and built from vContext at each call, so a change to vContext takes effect
  // at the next question without telling the controller.
  TPartNoPricingContext CurrentPricingContext() override { return vContext; }
  QString CurrentPriceTypeStr() const override { return vContext.PricingType; }
  TLangStringHookFunc LStringHook() override { return {}; }

  QString vDataLanguage = QStringLiteral("EN");
  // These four pointers are not owned. They stay null until SetUp fills them, and a test that
  // swaps one in must put the old one back before its own object dies.
  tPartNoPMDDataLoaderLMR* vLoader = nullptr;
  tXDSAnalyzer* vAnalyzer = nullptr;
  TLMRMetalFactorController* vMetal = nullptr;
  TLMRPricingController* vPricing = nullptr;
  // Filled by position: customer number, price group, an empty third field and the price type
  // "LP2".
  TPartNoPricingContext vContext{S(kDemoCustomerNumber), S(kDemoCustomerPriceGroup), QString(), "LP2"};
};

inline QString Amount(const tPartNoPMDRawData& r, const QString& pType, int pScale = 1) {
  const tPartNoPriceType* t = r.Sales().PriceTypes().GetPartNoPriceType(pType);
  if (!t) return QStringLiteral("(none)");
  const tPartNoPrice p = t->GetPriceForScaleNo(pScale);
  return p.Price.vOnRequest ? QStringLiteral("on request")
                            : p.Price.ValueAsStrF(QString(), 2, QStringLiteral(".")).trimmed();
}

class TPartNoControllerFixture : public ::testing::Test {
 protected:
  // A failed ASSERT ends SetUp early and the test body is not run, but TearDown still is. It
  // copes, since resetting an empty unique_ptr does nothing.
  void SetUp() override {
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
    ASSERT_TRUE(DemoCatalog().vReady);
    tDBBackend* lBackend = DemoCatalog().vBackend.get();
    vLoader = std::make_unique<TCountingLoader>(lBackend, 100, QStringLiteral("CU"), nullptr);
    vLoader->SetDataLanguage(vRoot.vDataLanguage);
    vAnalyzer = std::make_unique<tXDSAnalyzer>(lBackend);

    ASSERT_TRUE(vDir.isValid());
    const QString lAllUsers = vDir.path() + QStringLiteral("/AllUsersData.ini");
    // An empty file is enough: it gives the settings controller a writable place in the test's own
    // temporary folder, so no test sees another's settings.
    ASSERT_TRUE(testsupport::writeFile(lAllUsers, QByteArray()));
    ASSERT_TRUE(vSettings.AddIniFile(lAllUsers, shcAllUsersData, false));
    vMetal = std::make_unique<TLMRMetalFactorController>(&vSettings);
    ASSERT_TRUE(vMetal->Init());
    TLMRMetalFactorLoader lTables;
    // The loader fills the controller it is given, so this must come before LoadData. The loader
    // itself is needed only during SetUp.
    lTables.SetMetalFactorController(vMetal.get());
    ASSERT_TRUE(lTables.LoadData(lBackend));
    ASSERT_TRUE(vMetal->LoadNotationsFrom(DemoNotationsDocument()));

    const tDBPhysTableInfo lTable = lBackend->GetPhysTableInfo("Conditions", 1);
    ASSERT_TRUE(lTable.IsValid());
    ASSERT_TRUE(
        vPricing.Init(std::make_unique<TLMRConditionController>(), lTable.DBHandler, lTable.TableName));

    // The pointers must be in place before the next step, because NewXDSDataControllerLMR receives
    // the root and Init runs right after it.
    vRoot.vLoader = vLoader.get();
    vRoot.vAnalyzer = vAnalyzer.get();
    vRoot.vMetal = vMetal.get();
    vRoot.vPricing = &vPricing;
    vXDS = NewXDSDataControllerLMR(vRoot);
    ASSERT_TRUE(vXDS->Init());
    vController = std::make_unique<TPartNoControllerLMR>(&vRoot, vXDS.get());
  }
  void TearDown() override {
    // The part-number controller holds a pointer to vXDS, so it goes first.
    vController.reset();
    vXDS.reset();
    // The folder is not a member of the fixture and would otherwise stay set for later tests.
    SetTrimlibFolder(QString());
  }

  QTemporaryDir vDir;
  TLMRSettingsController vSettings;
  std::unique_ptr<TCountingLoader> vLoader;
  std::unique_ptr<tXDSAnalyzer> vAnalyzer;
  std::unique_ptr<TLMRMetalFactorController> vMetal;
  TCountingPricing vPricing;
  // Members are destroyed in reverse order. Declared after the services and before the
  // controllers, the root outlives the controllers that point to it.
  TFakeRoot vRoot;
  std::unique_ptr<TXDSDataControllerLMR> vXDS;
  std::unique_ptr<TPartNoControllerLMR> vController;
};

}  // namespace articlestest
