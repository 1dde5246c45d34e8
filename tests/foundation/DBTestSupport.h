#pragma once
// Shared by the database tests: a log capture, a scratch folder that also
// takes the Access copies, the build's conversion program, and small helpers
// to make SQLite databases.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

class tDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    tAccessConverter::SetCacheFolder(CacheFolder());
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  }
  void TearDown() override {
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
    tAccessConverter::SetLimits(tAccessConverter::tLimits());
  }

  QString CacheFolder() const { return vDir.path() + QStringLiteral("/cache"); }
  QString Path(const QString& pName) const { return vDir.path() + QLatin1Char('/') + pName; }
  static QString Fixture(const QString& pName) {
    return testsupport::sharedFixtureDir() + QStringLiteral("/access/") + pName;
  }
  // A new SQLite database holding what pSQL creates, opened read-write.
  std::unique_ptr<tDBHandler> NewDB(const QString& pName, const QString& pSQL = QString(),
                                    edbDatabaseType pType = dtADOACC) {
    const QString lPath = Path(pName);
    EXPECT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
    auto lDB = tDBHandler::CreateDBHandlerFromType(lPath, pType);
    EXPECT_TRUE(lDB->OpenDatabase());
    if (!pSQL.isEmpty()) {
      EXPECT_TRUE(lDB->SQLExecute(pSQL)) << pSQL.toStdString();
    }
    return lDB;
  }
  // The values of the first column of a query, as text.
  static QStringList Column(tDBHandler& pDB, const QString& pSQL, const QVariantList& pParams = {}) {
    QStringList lValues;
    auto lDS = pDB.GetDataset(pSQL, dsSQL, pParams);
    if (!lDS) return {QStringLiteral("<no data set>")};
    for (; !lDS->Eof(); lDS->Next()) lValues.append(lDS->AsString(0).value_or(QStringLiteral("<null>")));
    return lValues;
  }

  QTemporaryDir vDir;
};
