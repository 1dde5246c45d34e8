#pragma once
// A new catalogue database for the catalogue tests: created, opened, a
// transaction begun (the caller commits), and a TableDefinitions table that
// registers each logical table under the physical name given.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"

namespace catalogtest {

inline std::unique_ptr<tDBHandler> NewCatalogDB(const QString& pPath,
                                                const std::vector<std::pair<QString, QString>>& pTables) {
  EXPECT_TRUE(QDir().mkpath(QFileInfo(pPath).absolutePath()));
  EXPECT_EQ(TDAOTools::CreateDatabase(pPath), pPath);
  auto lDB = tDBHandler::CreateDBHandlerFromType(pPath, dtADOACC);
  EXPECT_TRUE(lDB->OpenDatabase());
  EXPECT_TRUE(lDB->TransactionStart());
  EXPECT_TRUE(lDB->SQLExecute(QStringLiteral(
      "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
      "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT)")));
  for (const auto& [lLogical, lPhysical] : pTables)
    EXPECT_TRUE(lDB->SQLExecute(
        QStringLiteral("INSERT INTO TableDefinitions VALUES (?, 1, ?, NULL, NULL, 0, NULL)"), {lLogical, lPhysical}));
  return lDB;
}

}  // namespace catalogtest
