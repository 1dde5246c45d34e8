// Crossfold on a generated demo installation: started as the program starts
// it (its own composition root, the one release taken without a question,
// the old folder from the registry), the demo's old customer database
// migrated through the dialog, nothing lost, and a second run that adds and
// changes nothing. Screenshots of the dialog, its progress, the final
// message and the log window in artefacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <pugixml.hpp>

#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoOldInstallation.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "migration/MigrationMainController.h"
#include "migration/ui/FoLog.h"
#include "migration/ui/FoMigrationDialog.h"

// Readable test failures.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

class DemoCrossfoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vScratch = vDir.path();
    tAccessConverter::SetCacheFolder(vScratch + QStringLiteral("/cache"));
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
    TDemoOptions lOptions;
    lOptions.customerTemplate =
        qEnvironmentVariable("LUMORA_BINARY_DIR") + QStringLiteral("/templates/CustomerData.mdb");
    QString lError;
    ASSERT_TRUE(DemoGenerateInstallation(vScratch + QStringLiteral("/demo"), lOptions, &lError))
        << lError.toStdString();
    vLayout = std::make_unique<TDemoLayout>(vScratch + QStringLiteral("/demo"));
    vOld = vLayout->root + QLatin1Char('/') + QLatin1String(kDemoOldInstallationDir) + QLatin1Char('/');
    ASSERT_TRUE(testsupport::writeFile(vScratch + QStringLiteral("/mounts"), "/dev/sda1 / ext4 rw 0 0\n"));
    ASSERT_TRUE(testsupport::writeFile(
        vScratch + QStringLiteral("/Registry.ini"),
        "[HKLM\\SOFTWARE\\Korvane\\Catalogue\\9.0]\nLanguage=de\nKDBPath=" + vOld.toUtf8() + "\n"));
  }
  void TearDown() override {
    vMain.reset();
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
  }

  void Start() {
    TMigrationMainHooks lHooks;
    lHooks.CreateDialog = [this] {
      auto lDialog = std::make_unique<TFoMigrationDialog>();
      vDialog = lDialog.get();
      return lDialog;
    };
    lHooks.ChooseRelease = [this](const QStringList&, int, const QString&, const QString&, const QString&) {
      ++vChooserCalls;
      return 0;
    };
    lHooks.OnLogLine = [this](const QString& pText) { vLog.AddLine(pText); };
    lHooks.ShowLog = [this] { vLog.show(); };
    lHooks.Quit = [this] { ++vQuits; };
    const QString lScratch = vScratch;
    lHooks.CreateRoot = [lScratch]() -> std::unique_ptr<TLMRBaseDataController> {
      TLMRSpecialFolders lFolders;
      lFolders.vLocalAppData = lScratch + QStringLiteral("/local/");
      lFolders.vCommonAppData = lScratch + QStringLiteral("/common/");
      lFolders.vUserName = QStringLiteral("tester");
      auto lRoot = TLMRBaseDataController::Create<TScratchBaseDataController>(lFolders, lScratch + "/mounts");
      TLMRStartUpUI lUI;
      lUI.AskYesNo = [](const QString&, const QString&, const QStringList&) { return 6; };
      lRoot->SetStartUpUI(lUI);
      return lRoot;
    };
    lHooks.RegistryFile = vScratch + QStringLiteral("/Registry.ini");
    vMain = std::make_unique<TMigrationMainController>(
        QStringList{QStringLiteral("PATH=") + vLayout->programDir, QStringLiteral("DEBUG")},
        std::move(lHooks));
    ASSERT_TRUE(vMain->Init());
    ASSERT_NE(vDialog, nullptr);
    QApplication::processEvents();
  }

  QString Carts() const { return vMain->BaseDataController()->PathController()->ShoppingCartsBasePath(); }

  // Cart files below the carts folder (without archive entries), relative.
  QStringList CartFiles() const {
    QStringList lFiles;
    QDirIterator lIt(Carts(), QDir::Files, QDirIterator::Subdirectories);
    while (lIt.hasNext()) {
      const QString lFile = lIt.next().mid(Carts().size());
      if (!lFile.contains(QStringLiteral("Archive/")) && !lFile.endsWith(QStringLiteral(".lock")))
        lFiles << lFile;
    }
    lFiles.sort();
    return lFiles;
  }

  // The customer database's rows of the tables a migration writes.
  QStringList CustomerDump() const {
    const QString lFile = vLayout->allUsersDir + QLatin1Char('/') + QLatin1String(kDemoRelease) +
                          QStringLiteral("/CustomerData.mdb");
    tDBHandler lDB(lFile, dtADOACC);
    EXPECT_TRUE(lDB.OpenDatabase());
    QStringList lRows;
    for (const char* lSQL :
         {"SELECT 'N ' || CustomerNumber FROM CustomerNumbers",
          "SELECT 'P ' || PartNo || ' ' || CustPartNo || ' ' || ifnull(CustText, '') FROM CustomerPartNo",
          "SELECT 'A ' || CustomerNumber || ' ' || ID || ' ' || ifnull(Company1, '') || ' ' || ifnull(City, "
          "'') "
          "FROM CustomerAddresses WHERE AddressType <> 0",
          "SELECT 'D ' || PartNo || ' ' || ifnull(PriceQty, '') FROM CustData_ArticleData",
          "SELECT 'T ' || PartNo || ' ' || LangISO || ' ' || DescriptionLong FROM CustData_ArticleTexts"}) {
      auto lDS = lDB.GetDataset(QString::fromLatin1(lSQL), dsSQL);
      EXPECT_NE(lDS, nullptr) << lSQL;
      for (; lDS && !lDS->Eof(); lDS->Next()) lRows << lDS->AsString(0).value_or(QString());
    }
    lRows.sort();
    return lRows;
  }

  // Runs the migration and answers the final message; its text.
  QString Run(bool pScreenshots) {
    QString lMessage;
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
      lMessage = pBox->LaMessage->text();
      EXPECT_FALSE(vDialog->btnStart->isEnabled());
      EXPECT_FALSE(vMain->MigrationController()->CloseQuery());
      if (pScreenshots) {
        EXPECT_TRUE(vDialog->grab().save(testsupport::artefactDir() + "/crossfold-progress.png"));
        EXPECT_TRUE(pBox->grab().save(testsupport::artefactDir() + "/crossfold-final-message.png"));
      }
      pBox->btButton1->click();
    });
    vDialog->btnStart->click();
    return lMessage;
  }

  QTemporaryDir vDir;
  QString vScratch;
  QString vOld;
  std::unique_ptr<TDemoLayout> vLayout;
  TFoLog vLog;
  TFoMigrationDialog* vDialog = nullptr;
  std::unique_ptr<TMigrationMainController> vMain;
  int vChooserCalls = 0;
  int vQuits = 0;
};

TEST_F(DemoCrossfoldTest, TheOldInstallationIsTakenOver) {
  const QByteArray lOldBytes = testsupport::readFile(vOld + QStringLiteral("kdb.mdb"));
  Start();
  // One release: taken without a question; DEBUG shows the log.
  EXPECT_EQ(vChooserCalls, 0);
  EXPECT_EQ(vMain->Release(), QString::fromLatin1(kDemoRelease));
  EXPECT_TRUE(vLog.isVisible());
  EXPECT_GT(vLog.lbLog->count(), 0);
  // The old file proposed and loaded, every option of a full file offered.
  EXPECT_EQ(vDialog->KDBFile(), vOld + QStringLiteral("kdb.mdb"));
  EXPECT_EQ(vDialog->cbbKDBType->currentIndex(), 1);
  EXPECT_TRUE(vDialog->btnStart->isEnabled());
  EXPECT_TRUE(vDialog->Checked(TMigrationBox::MigrateDeliveryAddresses));
  EXPECT_EQ(vDialog->CustomerNumber(), QString::fromLatin1(kDemoCustomerNumber));
  EXPECT_EQ(vDialog->tlCarts->model()->rowCount(), 1);
  EXPECT_TRUE(vDialog->grab().save(testsupport::artefactDir() + "/crossfold-dialog.png"));
  EXPECT_TRUE(vLog.grab().save(testsupport::artefactDir() + "/crossfold-log.png"));

  const QStringList lBefore = CustomerDump();
  const QStringList lFilesBefore = CartFiles();
  // The old cart of kind 7 has no cart type here: it is named as not taken
  // over; everything else is. (DEBUG marks the texts with "*".)
  const QString lMessage = Run(true);
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Warenkörbe mit Fehlern: 1"))) << lMessage.toStdString();
  for (const char* lKind : {"Kundenerzeugnisnummern", "Kundenartikel", "Lieferadressen"})
    EXPECT_FALSE(lMessage.contains(QString::fromUtf8(lKind))) << lKind;
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Logs/"))) << lMessage.toStdString();
  QStringList lNew = CartFiles();
  for (const QString& lFile : lFilesBefore) lNew.removeOne(lFile);
  EXPECT_EQ(lNew,
            QStringList({"Offers/Angebote/2019/Pumpstation Nord.offer",
                         "Orders/Auftraege/2019/Juni/Pumpstation Nord.order",
                         "Orders/Projects/2010/A_B_C.order", "Templates/Vorlagen/Standardschrank.template"}));
  const QStringList lAfter = CustomerDump();
  // Customer numbers are not taken; part numbers, addresses and articles are.
  const auto lRows = [](const QStringList& pDump, const QString& pPrefix) {
    return pDump.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pPrefix)));
  };
  EXPECT_EQ(lRows(lAfter, "N "), lRows(lBefore, "N "));
  EXPECT_GT(lRows(lAfter, "P ").size(), lRows(lBefore, "P ").size());
  EXPECT_EQ(lRows(lAfter, "A " + QString::fromLatin1(kDemoCustomerNumber)).size() -
                lRows(lBefore, "A " + QString::fromLatin1(kDemoCustomerNumber)).size(),
            2);
  EXPECT_GT(lRows(lAfter, "D ").size(), lRows(lBefore, "D ").size());

  // A second run with the same choices adds no cart file and changes no row.
  EXPECT_TRUE(Run(false).contains(QStringLiteral("Warenkörbe mit Fehlern: 1")));
  EXPECT_EQ(CartFiles().size(), lFilesBefore.size() + 4);
  EXPECT_EQ(CustomerDump(), lAfter);
  // The old file is never written.
  EXPECT_EQ(testsupport::readFile(vOld + QStringLiteral("kdb.mdb")), lOldBytes);

  // The archive offers carts only; they go below Backup.
  vDialog->OnChooseFile = [this](const QString&) { return vOld + QStringLiteral("arch_kdb.mdb"); };
  vDialog->beKDBFileButton->click();
  EXPECT_EQ(vDialog->cbbKDBType->currentIndex(), 2);
  EXPECT_FALSE(vDialog->GroupVisible(TMigrationGroup::CustomerPartNumbers));
  EXPECT_FALSE(vDialog->GroupVisible(TMigrationGroup::DeliveryAddresses));
  Run(false);
  EXPECT_TRUE(CartFiles().contains(QStringLiteral("Orders/Backup/Projects/2010/A_B_C.order")));
  EXPECT_EQ(CustomerDump(), lAfter);

  // Closing ends the program, once the search warm-up is done.
  TLMRPreloadController* lPreload = vMain->BaseDataController()->PreloadController();
  QElapsedTimer lWait;
  lWait.start();
  while (lPreload && lPreload->PreloadActive() && lWait.elapsed() < 120000) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_FALSE(lPreload && lPreload->PreloadActive());
  vDialog->btnClose->click();
  EXPECT_FALSE(vDialog->isVisible());
  EXPECT_EQ(vQuits, 1);
}

}  // namespace
