/*
 * Takes a generated old installation through the whole migration and checks what arrives. The
 * suite generates the installation once; before a test the fixture attaches its customer database
 * for writing and gives the loader real cart documents, the real cart writer and a fake article
 * store. The test then opens both old databases in turn, migrates and saves the listed carts,
 * loads the saved files as shopping carts and moves the customer data. Both files write into the
 * same customer database and article store, which are looked at after the second one.
 */
#include "demo/DemoOldInstallation.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>

#include "LogCapture.h"
#include "OldKDBTestSupport.h"
#include "TestSupport.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/LMRCustomerPartNoController.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "exchange/olddata/MigrationCartFile.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

using namespace kdbtest;

namespace {

// One generated installation with its customer database.
class DemoOldInstallationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = new QTemporaryDir();
    tAccessConverter::SetCacheFolder(sDir->path() + QStringLiteral("/cache"));
    TDemoOptions lOptions;
    // With the variable unset the path becomes /templates/CustomerData.mdb at the root, so the
    // suite depends on the test environment setting it.
    lOptions.customerTemplate =
        qEnvironmentVariable("LUMORA_BINARY_DIR") + QStringLiteral("/templates/CustomerData.mdb");
    QString lError;
    sGenerated = DemoGenerateInstallation(sDir->path() + QStringLiteral("/demo"), lOptions, &lError);
    // A failure here does not stop the suite; sGenerated stays false and the assertion at the
    // start of SetUp then fails the tests.
    if (!sGenerated) ADD_FAILURE() << lError.toStdString();
  }
  static void TearDownTestSuite() {
    // The converter is taken off the cache folder first, because deleting sDir removes that folder
    // with the rest of the temporary tree.
    tAccessConverter::SetCacheFolder(QString());
    delete sDir;
  }

  void SetUp() override {
    ASSERT_TRUE(sGenerated);
    const TDemoLayout lLayout(sDir->path() + QStringLiteral("/demo"));
    vOld = lLayout.root + QLatin1Char('/') + QLatin1String(kDemoOldInstallationDir) + QLatin1Char('/');
    vCustomerDB = lLayout.allUsersDir + QLatin1Char('/') + QLatin1String(kDemoRelease) +
                  QStringLiteral("/CustomerData.mdb");
    ASSERT_TRUE(QFileInfo(vCustomerDB).isFile());
    ASSERT_TRUE(vBackend.AddAdditionalDB(vCustomerDB, QString(), dtADOACC, QString()));
    // The migration writes into this database. The handler is looked up by the same path it was
    // added under, so this must follow AddAdditionalDB.
    vBackend.FindDBHandlerByPath(vCustomerDB)->SetReadOnly(false);
    ASSERT_TRUE(vScratch.isValid());
    vArticles.vCatalog << QString::fromLatin1(kDemoCasePlain);
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = &vBackend;
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    // The factory is handed the language callback, so OnGetDataLangISO has to be set before this
    // line.
    lEnv.OnCreateCart = MigrationSCDocumentFactory(lEnv.OnGetDataLangISO);
    lEnv.CartWriter = &vWriter;
    lEnv.CustomerArticles = &vArticles;
    ASSERT_TRUE(vLoader.Init(lEnv));
    vLoader.SetOnProgress([this](TMigrationKDBLoader*) { ++vProgress; });
  }

  static inline QTemporaryDir* sDir = nullptr;
  static inline bool sGenerated = false;
  QString vOld;
  QString vCustomerDB;
  tDBBackend vBackend;
  QTemporaryDir vScratch;
  TMigrationSCWriter vWriter;
  TFakeCustomerArticles vArticles;
  // Declared after the backend, the writer and the article store, whose addresses it was given, so
  // that it is destroyed before them.
  TMigrationKDBLoader vLoader;
  int vProgress = 0;
};

TEST_F(DemoOldInstallationTest, EveryCartSavesAndTheCustomerDataLand) {
  struct TCase {
    const char* File;
    TMigrationKDBType Kind;
  };
  for (const TCase& lCase : {TCase{"kdb.mdb", mktKDB}, TCase{"arch_kdb.mdb", mktKDBArchive}}) {
    SCOPED_TRACE(lCase.File);
    const QString lFile = vOld + QString::fromLatin1(lCase.File);
    // Taken before the loader touches the file and compared after the last migration step: the old
    // database must stay byte for byte as it was.
    const QByteArray lBytes = testsupport::readFile(lFile);
    ASSERT_TRUE(vLoader.OpenKDB(lFile));
    EXPECT_EQ(vLoader.KDBType(), lCase.Kind);
    const QString lTarget =
        vScratch.path() + QLatin1Char('/') + QString::fromLatin1(lCase.File) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(lTarget));

    QStringList lSaved;
    int lNone = 0;
    for (const auto& lItem : vLoader.CartInfo()) {
      std::unique_ptr<TMigrationCartDocument> lDocument;
      const bool lMigrated = vLoader.MigrateCart(lItem->CartType, lItem->CartName, lDocument);
      if (lItem->CartType == motNone) {
        EXPECT_FALSE(lMigrated);
        EXPECT_EQ(lDocument, nullptr);
        ++lNone;
        continue;
      }
      ASSERT_TRUE(lMigrated) << lItem->CartName.toStdString();
      // The listed folder has backslashes, which are ordinary name characters outside Windows:
      // Auftraege\2019\Juni becomes Auftraege/2019/Juni. The copy is needed because replace works
      // in place.
      const QString lFolder =
          lTarget + QString(lItem->CartSubfolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
      ASSERT_TRUE(QDir().mkpath(lFolder));
      ASSERT_TRUE(vLoader.SaveCart(lDocument.get(), lFolder, true));
      const QString lPath = static_cast<TMigrationSCDocument*>(lDocument.get())->Document()->Filepath();
      lSaved << QFileInfo(lPath).fileName();
      // The saved file opens as a cart of its type holding the cart's positions.
      TShoppingCart lCart{TSCCartServices()};
      ASSERT_TRUE(lCart.LoadCart(lPath)) << lPath.toStdString();
      EXPECT_EQ(lCart.SCData()->OrderType(), lItem->CartType);
      EXPECT_EQ(lCart.SCData()->Name.vValue, QFileInfo(lPath).completeBaseName());
      const std::unique_ptr<pugi::xml_document> lXML = lCart.SCData()->SaveToXML();
      ASSERT_NE(lXML, nullptr);
      std::ostringstream lText;
      lXML->save(lText);
      EXPECT_TRUE(lText.str().find(kDemoCasePlain) != std::string::npos ||
                  lItem->CartName == QLatin1String("Standardschrank"));
      EXPECT_TRUE(lCart.CloseCart());
    }
    lSaved.sort();
    EXPECT_EQ(lSaved, (QStringList{"A_B_C.order", "Pumpstation Nord.offer", "Pumpstation Nord.order",
                                   "Standardschrank.template"}));
    EXPECT_EQ(lNone, 1);
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("Auftraege/2019/Juni/Pumpstation Nord.order")));

    // False keeps records already stored, and a skipped record is no failure, so the archive's
    // pass over the same customer database must return true as well.
    EXPECT_TRUE(vLoader.MigrateCustomerNumbers(false));
    EXPECT_TRUE(vLoader.MigrateCustomerPartNumbers(false));
    EXPECT_TRUE(vLoader.MigrateDeliveryAddresses(false, QString::fromLatin1(kDemoOldCustomerNumber)));
    EXPECT_TRUE(vLoader.MigrateCustomerArticles(false));
    EXPECT_EQ(testsupport::readFile(lFile), lBytes);
  }
  // Progress: every saved cart and every row of both files.
  EXPECT_EQ(vProgress, 2 * (4 + 2 + 2 + 2 + 4));

  TLMRCustomerBaseDataController lCustomers(&vBackend);
  TCustomerNumber lNumber;
  ASSERT_TRUE(lCustomers.LoadCustomerNumber(QString::fromLatin1(kDemoOldCustomerNumber), lNumber));
  EXPECT_EQ(lNumber.PriceGroup(), QStringLiteral("B"));
  // The demo's own customer stays.
  EXPECT_TRUE(lCustomers.CustomerNumberExists(QString::fromLatin1(kDemoCustomerNumber)));
  tCustomerAddress lAddress;
  ASSERT_TRUE(lCustomers.LoadCustomerAddress(QString::fromLatin1(kDemoOldCustomerNumber), QStringLiteral("1"),
                                             lAddress));
  EXPECT_EQ(lAddress.City, QStringLiteral("Kiel"));
  TLMRCustomerPartNoController lPartNos(&vBackend);
  EXPECT_EQ(lPartNos.GetCustomerPartNoRecord(QString::fromLatin1(kDemoCaseMetal), QString()).CustomerPartNo,
            QStringLiteral("LA-600"));
  // Compared before the lookup below, as operator[] would insert a default entry for a missing
  // key.
  EXPECT_EQ(vArticles.vStored.keys(), (QStringList{"LA-EIGEN-01", "LA-EIGEN-02", "LA-EIGEN-03"}));
  EXPECT_EQ(vArticles.vStored[QStringLiteral("LA-EIGEN-02")].PriceQty, 100);
}

}  // namespace
