#pragma once
// Crossfold's tests on a generated demo installation: the installation with
// the old installation beside it, the registry file naming that one, the
// mount table of the local disk and a composition root on these scratch
// folders, as the program's start gets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoOldInstallation.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/AccessConverter.h"
#include "migration/MigrationMainController.h"

namespace crossfoldtest {

class TCrossfoldDemo : public ::testing::Test {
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
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
  }

  // The program's root on the scratch folders and their mount table, and
  // the registry file with the old installation.
  void OnScratchFolders(TMigrationMainHooks& pHooks) const {
    const QString lScratch = vScratch;
    pHooks.CreateRoot = [lScratch]() -> std::unique_ptr<TLMRBaseDataController> {
      TLMRSpecialFolders lFolders;
      lFolders.vLocalAppData = lScratch + QStringLiteral("/local/");
      lFolders.vCommonAppData = lScratch + QStringLiteral("/common/");
      lFolders.vUserName = QStringLiteral("tester");
      return TLMRBaseDataController::Create<TScratchBaseDataController>(lFolders, lScratch + "/mounts");
    };
    pHooks.RegistryFile = vScratch + QStringLiteral("/Registry.ini");
  }

  // The search warm-up works on the root's data until it is done.
  static void WaitForWarmUp(TLMRBaseDataController& pRoot) {
    TLMRPreloadController* lPreload = pRoot.PreloadController();
    QElapsedTimer lWait;
    lWait.start();
    while (lPreload && lPreload->PreloadActive() && lWait.elapsed() < 120000) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    ASSERT_FALSE(lPreload && lPreload->PreloadActive());
  }

  QTemporaryDir vDir;
  QString vScratch;
  QString vOld;
  std::unique_ptr<TDemoLayout> vLayout;
};

}  // namespace crossfoldtest
