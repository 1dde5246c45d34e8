#pragma once
// A freshly generated demo installation and a composition root started on
// it, for the tests that run the catalogue's frames together.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace catalogtest {

inline const QString kDemoRelease = QStringLiteral("KV2501");

// Generates the installation below pRoot ("demo/", with the generator's
// extra arguments) and starts a root on it; none when a step fails.
inline TLMRBaseDataController* StartDemoRoot(const QString& pRoot, const QStringList& pGeneratorArgs = {}) {
  QProcess lGen;
  lGen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  lGen.start(LUMORA_DEMO_GEN, QStringList{pRoot + "demo/"} + pGeneratorArgs);
  if (!lGen.waitForFinished(600000) || lGen.exitCode() != 0) {
    ADD_FAILURE() << "the demo generator failed";
    return nullptr;
  }
  EXPECT_TRUE(testsupport::writeFile(pRoot + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
  tAccessConverter::SetCacheFolder(pRoot + "AccessCopies");
  tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  TLMRSpecialFolders lSpecial;
  lSpecial.vLocalAppData = pRoot + "local/";
  lSpecial.vCommonAppData = pRoot + "common/";
  lSpecial.vUserName = "tester";
  auto lRoot = TLMRBaseDataController::Create<TScratchBaseDataController>(lSpecial, pRoot + "mounts");
  if (!lRoot->InitSW(pRoot + "demo/Program/", false)) {
    ADD_FAILURE() << "InitSW failed";
    return nullptr;
  }
  lRoot->SetCurrentGUILanguage(QString());
  lRoot->PathController()->SetVersion(kDemoRelease);
  if (!RunDataInitialisation(*lRoot)) {
    ADD_FAILURE() << "the data initialisation failed";
    return nullptr;
  }
  return lRoot.release();
}

inline void StopDemoRoot(TLMRBaseDataController*& pRoot) {
  delete pRoot;
  pRoot = nullptr;
  QCoreApplication::sendPostedEvents();
  tAccessConverter::SetCacheFolder(QString());
  tAccessConverter::SetHelperPath(QString());
}

// A suite whose tests share one demo root in a scratch folder, started
// before its first test and freed after its last.
class DemoRootSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartSuiteRoot(); }
  static void TearDownTestSuite() {
    StopDemoRoot(root);
    delete dir;
    dir = nullptr;
  }
  // pGeneratorArgs: the demo generator's extra arguments.
  static void StartSuiteRoot(const QStringList& pGeneratorArgs = {}) {
    dir = new QTemporaryDir;
    ASSERT_TRUE(dir->isValid());
    root = StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/", pGeneratorArgs);
  }

  static inline QTemporaryDir* dir = nullptr;
  static inline TLMRBaseDataController* root = nullptr;
};

}  // namespace catalogtest
