#pragma once
// Shared by the customer tests: an installation in a scratch folder (program
// folder with the database template, an all-users folder that does not exist
// yet), the customer database made from the template and registered with a
// database backend, and a log capture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <sstream>

#include "LogCapture.h"
#include "TestSupport.h"
#include "customers/CustomerDataController.h"
#include "customers/CustomerTemplate.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/log/LogInfo.h"

// Readable test failures.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

// An element as compact XML text.
inline QString SerializeXml(pugi::xml_node pNode) {
  std::ostringstream out;
  pNode.print(out, "", pugi::format_raw);
  return QString::fromStdString(out.str());
}

// The values of the first column of a query, as text ("<null>" for NULL).
inline QStringList QueryColumn(tDBHandler& pDB, const QString& pSQL, const QVariantList& pParams = {}) {
  QStringList values;
  auto ds = pDB.GetDataset(pSQL, dsSQL, pParams);
  if (!ds) return {QStringLiteral("<no data set>")};
  for (; !ds->Eof(); ds->Next()) values.append(ds->AsString(0).value_or(QStringLiteral("<null>")));
  return values;
}

// A new SQLite database at pPath holding what pSQL makes, opened read-write.
inline std::unique_ptr<tDBHandler> MakeSQLiteDB(const QString& pPath, const QString& pSQL) {
  EXPECT_EQ(TDAOTools::CreateDatabase(pPath), pPath);
  auto db = std::make_unique<tDBHandler>(pPath, dtADOACC);
  EXPECT_TRUE(db->OpenDatabase());
  if (!pSQL.isEmpty()) {
    EXPECT_TRUE(db->SQLExecute(pSQL)) << pSQL.toStdString();
  }
  return db;
}

class tCustomerInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vRoot = QFileInfo(vDir.path()).canonicalFilePath() + QLatin1Char('/');
    vProgram = vRoot + QStringLiteral("inst/TQ55/Program/");
    ASSERT_TRUE(testsupport::writeFile(vProgram + QStringLiteral("Settings/PathSettings.ini"), "[Path]\r\n"));
    ASSERT_TRUE(testsupport::writeFile(vRoot + QStringLiteral("mounts"), "/dev/sda1 / ext4 rw 0 0\n"));
    ASSERT_TRUE(QDir().mkpath(vRoot + QStringLiteral("inst/TQ55/Data")));
    TLMRSpecialFolders special;
    special.vLocalAppData = vRoot + QStringLiteral("home/local/");
    special.vCommonAppData = vRoot + QStringLiteral("common/");
    special.vDocuments = vRoot + QStringLiteral("home/Documents/");
    special.vSystem = QStringLiteral("/usr/lib/");
    special.vProgramFiles = vRoot + QStringLiteral("opt/");
    special.vProgramFilesX86 = vRoot + QStringLiteral("usr/");
    special.vUserName = QStringLiteral("tester");
    vPaths = std::make_unique<TLMRPathController>();
    vPaths->SetSpecialFolders(special);
    vPaths->SetMountTableFile(vRoot + QStringLiteral("mounts"));
    ASSERT_TRUE(vPaths->Init(vProgram)) << vPaths->LastError().toStdString();
    tAccessConverter::SetCacheFolder(vRoot + QStringLiteral("cache"));
  }
  void TearDown() override { tAccessConverter::SetCacheFolder(QString()); }

  QString TemplatePath() const { return vProgram + QString::fromLatin1(kCustomerDataTemplateSubPath); }
  QString CustomerDBFile() const { return vPaths->AllUsersPath() + QStringLiteral("CustomerData.mdb"); }
  void InstallTemplate() {
    QDir().mkpath(QFileInfo(TemplatePath()).absolutePath());
    ASSERT_TRUE(CreateCustomerDataTemplate(TemplatePath()));
  }
  // A template with changes applied to a copy of the current one.
  void ChangeTemplate(const QString& pSQL) {
    tDBHandler db(TemplatePath(), dtADOACC);
    ASSERT_TRUE(db.OpenDatabase());
    ASSERT_TRUE(db.SQLExecute(pSQL)) << pSQL.toStdString();
  }
  static QStringList Column(tDBHandler& pDB, const QString& pSQL, const QVariantList& pParams = {}) {
    return QueryColumn(pDB, pSQL, pParams);
  }

  QTemporaryDir vDir;
  QString vRoot;
  QString vProgram;
  std::unique_ptr<TLMRPathController> vPaths;
};

// A customer database ready for use: made from the template by Init and
// registered with a backend.
class tCustomerDatabase : public tCustomerInstallation {
 protected:
  void SetUp() override {
    tCustomerInstallation::SetUp();
    InstallTemplate();
    vBackend = std::make_unique<tDBBackend>();
    vController = std::make_unique<TLMRCustomerDataController>(vBackend.get());
    ASSERT_TRUE(vController->Init(vPaths.get()));
    ASSERT_TRUE(vController->AddToDBBackend());
    vDB = vBackend->FindDBHandlerByPath(vController->CustomerDBPath());
    ASSERT_NE(vDB, nullptr);
  }
  void TearDown() override {
    vController.reset();
    vBackend.reset();
    tCustomerInstallation::TearDown();
  }

  std::unique_ptr<tDBBackend> vBackend;
  std::unique_ptr<TLMRCustomerDataController> vController;
  tDBHandler* vDB = nullptr;
};
