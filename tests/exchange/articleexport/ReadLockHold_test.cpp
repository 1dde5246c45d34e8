// The catalogue's files stay locked for reading while the hold lasts, and
// only they: the user's database, attached to the same connection for a
// join, stays writable, and every lock is given up at the end and at each
// pause.
#include "exchange/articleexport/ReadLockHold.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

namespace {

class ReadLockHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    for (const char* lName : {"Catalog.mdb", "Articles.mdb", "CustomerData.mdb"}) {
      const QString lPath = vDir.filePath(lName);
      ASSERT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
      auto lDB = tDBHandler::CreateDBHandlerFromType(lPath, dtADOACC);
      ASSERT_TRUE(lDB->OpenDatabase());
      ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE T (PartNo TEXT); INSERT INTO T VALUES ('1AB10');"));
      lDB->CloseDatabase();
    }
    const QString lMaster = vDir.filePath("master.db");
    ASSERT_EQ(TDAOTools::CreateDatabase(lMaster), lMaster);
    {
      auto lDB = tDBHandler::CreateDBHandlerFromType(lMaster, dtADOACC);
      ASSERT_TRUE(lDB->OpenDatabase());
      ASSERT_TRUE(lDB->SQLExecute(
          "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
          "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
          "INSERT INTO TableDefinitions VALUES ('Data_ArticleData', 1, 'T', 'Catalog.mdb', 2, 0, ''),"
          " ('Data_ArticleSuccessors', 1, 'T', 'Articles.mdb', 2, 0, ''),"
          " ('CustomerPartNo', 1, 'T', 'CustomerData.mdb', 2, 0, '');"));
      lDB->CloseDatabase();
    }
    ASSERT_TRUE(vBackend.Init(lMaster, dtADOACC, QString()));
    vCatalog = vBackend.GetPhysTableInfo("Data_ArticleData", 1).DBHandler;
    ASSERT_TRUE(vCatalog && (vCatalog->DatabaseActive() || vCatalog->OpenDatabase()));
    // The loader's joins attach the other files to the catalogue's connection.
    vArticles = vCatalog->AttachDatabase(vDir.filePath("Articles.mdb"));
    vCustomer = vCatalog->AttachDatabase(vDir.filePath("CustomerData.mdb"));
    ASSERT_FALSE(vArticles.isEmpty());
    ASSERT_FALSE(vCustomer.isEmpty());
  }

  // A read over all three files on the catalogue's connection.
  void Read() {
    const QString lSQL =
        QString(
            "SELECT a.PartNo FROM T a JOIN \"%1\".T b ON b.PartNo = a.PartNo JOIN \"%2\".T c "
            "ON c.PartNo = a.PartNo")
            .arg(vArticles, vCustomer);
    std::unique_ptr<tDBDataset> lDS = vCatalog->GetForwardDataset(lSQL, dsSQL);
    ASSERT_TRUE(lDS);
    lDS->First();
    EXPECT_FALSE(lDS->Eof());
  }

  // Whether another connection can write the file now, without waiting.
  bool CanWrite(const char* pName) {
    sqlite3* lDB = nullptr;
    const QByteArray lPath = vDir.filePath(pName).toUtf8();
    if (sqlite3_open_v2(lPath.constData(), &lDB, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(lDB);
      return false;
    }
    const bool lOK =
        sqlite3_exec(lDB, "INSERT INTO T VALUES ('2CD')", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(lDB);
    return lOK;
  }

  QTemporaryDir vDir;
  tDBBackend vBackend;
  tDBHandler* vCatalog = nullptr;
  QString vArticles;
  QString vCustomer;
};

const QStringList kCatalog{"Data_ArticleData", "Data_ArticleSuccessors"};
const QStringList kUser{"CustomerPartNo"};

TEST_F(ReadLockHoldTest, KeepsTheCatalogueLockedAndTheUsersFileFree) {
  Read();
  // Without a hold each read gives its locks up.
  EXPECT_TRUE(CanWrite("Catalog.mdb"));
  {
    TReadLockHold lHold(&vBackend, kCatalog, kUser);
    lHold.Tick();
    Read();
    EXPECT_FALSE(CanWrite("Catalog.mdb"));
    EXPECT_FALSE(CanWrite("Articles.mdb"));
    EXPECT_TRUE(CanWrite("CustomerData.mdb"));
    lHold.Tick();
    Read();
    EXPECT_FALSE(CanWrite("Catalog.mdb"));
  }
  EXPECT_TRUE(CanWrite("Catalog.mdb"));
  EXPECT_TRUE(CanWrite("Articles.mdb"));
  Read();
  EXPECT_TRUE(CanWrite("Catalog.mdb"));
}

TEST_F(ReadLockHoldTest, GivesTheLocksUpAtEachPauseAndLeavesWhatItMustNot) {
  {
    // Held for no time: every tick is a pause.
    TReadLockHold lHold(&vBackend, kCatalog, kUser, 0);
    lHold.Tick();
    Read();
    EXPECT_FALSE(CanWrite("Catalog.mdb"));
    lHold.Tick();
    EXPECT_TRUE(CanWrite("Catalog.mdb"));
    EXPECT_TRUE(CanWrite("Articles.mdb"));
  }

  // A file that also holds a user's table is never kept, nor what is
  // attached to its connection.
  TReadLockHold lShared(&vBackend, kCatalog, {"Data_ArticleData"});
  lShared.Tick();
  Read();
  EXPECT_TRUE(CanWrite("Catalog.mdb"));
  EXPECT_TRUE(CanWrite("Articles.mdb"));
}

// The export's reader on another thread has a read-only set of the
// backend's connections; a hold on them keeps and pauses the catalogue's
// locks like the export's own, and the set's user file is read-only too.
TEST_F(ReadLockHoldTest, AReadOnlySetIsHeldAndPausedOnItsOwn) {
  const std::unique_ptr<tDBBackend> lSet = vBackend.NewReadOnlySet();
  ASSERT_NE(lSet, nullptr);
  tDBHandler* lCatalog = lSet->GetPhysTableInfo("Data_ArticleData", 1).DBHandler;
  tDBHandler* lUser = lSet->GetPhysTableInfo("CustomerPartNo", 1).DBHandler;
  ASSERT_NE(lCatalog, nullptr);
  ASSERT_NE(lUser, nullptr);
  EXPECT_NE(lCatalog, vCatalog);
  EXPECT_TRUE(lCatalog->GetReadOnly());
  EXPECT_TRUE(lUser->GetReadOnly());
  const auto ReadSet = [&] {
    std::unique_ptr<tDBDataset> lDS = lCatalog->GetForwardDataset("SELECT PartNo FROM T", dsSQL);
    ASSERT_TRUE(lDS);
    lDS->First();
    EXPECT_FALSE(lDS->Eof());
  };
  {
    TReadLockHold lHold(lSet.get(), kCatalog, kUser, 0);
    lHold.Tick();
    ReadSet();
    EXPECT_FALSE(CanWrite("Catalog.mdb"));
    // The backend's own connections are not the set's.
    Read();
    lHold.Tick();
    EXPECT_TRUE(CanWrite("Catalog.mdb"));
    lHold.Tick();
    ReadSet();
    EXPECT_FALSE(CanWrite("Catalog.mdb"));
  }
  EXPECT_TRUE(CanWrite("Catalog.mdb"));
  EXPECT_FALSE(lUser->SQLExecute("INSERT INTO T VALUES ('3EF')"));
}

TEST_F(ReadLockHoldTest, NoBackendNoTables) {
  TReadLockHold lNone(nullptr, kCatalog, kUser);
  lNone.Tick();
  EXPECT_EQ(lNone.HeldCount(), 0);
  TReadLockHold lUnknown(&vBackend, {"Data_Unknown"}, {});
  lUnknown.Tick();
  EXPECT_EQ(lUnknown.HeldCount(), 0);
}

}  // namespace
