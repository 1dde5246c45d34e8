/*
 * Builds small catalogue databases and loads them through the metal factor loader into a
 * controller, which is then asked for its percent tables and exclusion rules. A test creates and
 * fills the tables through one database handler; the handler is closed before a backend opens the
 * same file for the loader. The percent table is required and decides whether the load succeeds,
 * while the exclusion table may be absent or lack columns.
 */
#include "articles/LMRMetalFactorLoader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LogCapture.h"
#include "articles/LMRMetalFactorController.h"
#include "foundation/db/DBBackend.h"
#include "tests/catalog/CatalogTestDB.h"

namespace {

// The columns of the percent table: key, base notation, step width, 80 steps.
QString PercentTableSQL(int pSteps = TMFPercentDataEntry::kPercentCount) {
  QString lSQL = QStringLiteral("CREATE TABLE MTab (M_Key INTEGER, ATZ1 REAL, ATZ2 REAL");
  // Step n stands in column ATZ(n + 2), so 80 steps end at ATZ82. With one step fewer the last
  // column is ATZ81, which a test below uses to make the load fail.
  for (int i = 3; i < pSteps + 3; ++i) lSQL += QStringLiteral(", ATZ%1 REAL").arg(i);
  return lSQL + QLatin1Char(')');
}

// A row whose step n has the percentage n / 10 + pOffset.
void AddPercentRow(tDBHandler& pDB, const QVariant& pKey, double pBase, const QVariant& pWidth,
                   double pOffset) {
  // Key and step width are variants so that a row can also hold NULL there. The offset tells rows
  // of the same key apart: step 1 has 0.1 % with offset 0 and 5.1 % with offset 5.
  QString lSQL = QStringLiteral("INSERT INTO MTab VALUES (?, ?, ?");
  QVariantList lParams{pKey, pBase, pWidth};
  for (int i = 1; i <= TMFPercentDataEntry::kPercentCount; ++i) {
    lSQL += QStringLiteral(", ?");
    lParams << i / 10.0 + pOffset;
  }
  EXPECT_TRUE(pDB.SQLExecute(lSQL + QLatin1Char(')'), lParams));
}

class LMRMetalFactorLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }

  // A catalogue database with the given tables registered, closed again.
  std::unique_ptr<tDBHandler> NewDB(const std::vector<std::pair<QString, QString>>& pTables) {
    return catalogtest::NewCatalogDB(vDir.path() + "/Catalog.mdb", pTables);
  }
  // Takes the handler over, because the rows have to be committed and the file released before the
  // backend opens it.
  bool Load(std::unique_ptr<tDBHandler> pDB) {
    EXPECT_TRUE(pDB->TransactionCommit());
    pDB->CloseDatabase();
    pDB.reset();
    vBackend = std::make_unique<tDBBackend>();
    EXPECT_TRUE(vBackend->Init(QString(), dtADOACC));
    EXPECT_TRUE(vBackend->AddAdditionalDB(vDir.path() + "/Catalog.mdb", QString(), dtADOACC, QString()));
    TLMRMetalFactorLoader lLoader;
    // The results go into the fixture's controller, so they outlive the loader, which ends with
    // this call.
    lLoader.SetMetalFactorController(&vController);
    return lLoader.LoadData(vBackend.get());
  }
  // Gives null when the controller holds no percent table for the key.
  const TMFPercentDataEntry* Table(qint32 pKey) const {
    return vController.PercentKeyMapper().GetDataForPercentMapping(pKey, QString(), QString());
  }

  QTemporaryDir vDir;
  std::unique_ptr<tDBBackend> vBackend;
  TLMRMetalFactorController vController{nullptr};
};

TEST_F(LMRMetalFactorLoaderTest, PercentTableAndExclusionList) {
  auto lDB = NewDB({{"Init_MTab", "MTab"}, {"Init_MetalExcludeList", "Exclude"}});
  ASSERT_TRUE(lDB->SQLExecute(PercentTableSQL()));
  AddPercentRow(*lDB, 1, 150, 50, 0);
  // The first row of a key wins: the base notation checked below stays 150 and step 1 stays 0.1 %.
  AddPercentRow(*lDB, 1, 999, 10, 5);  // a second row of key 1 comes after the first
  AddPercentRow(*lDB, 2, 500, 25, 0);
  AddPercentRow(*lDB, 0, 100, 10, 0);  // no key: skipped
  AddPercentRow(*lDB, -4, 100, 10, 0);
  // A row is refused by itself and logged, while the load goes on and still succeeds. NULL as the
  // step width in the next row counts as not above 0 too.
  AddPercentRow(*lDB, 3, 100, 0, 0);  // no step width: refused
  AddPercentRow(*lDB, 5, 100, QVariant(), 0);
  // Leaves the columns from ATZ4 on at NULL, which is allowed for steps, unlike for the step
  // width.
  ASSERT_TRUE(lDB->SQLExecute("INSERT INTO MTab (M_Key, ATZ1, ATZ2, ATZ3) VALUES (6, 10, 10, 1.5)"));
  // The columns stand in another order than the fields of a rule, so they have to be found by
  // name.
  ASSERT_TRUE(lDB->SQLExecute(
      "CREATE TABLE Exclude (PriceGroupReg TEXT, ListCode TEXT, ProductGroup TEXT, PartNoBase TEXT, "
      "PriceGroupHQ TEXT, SalesGCK TEXT)"));
  // Each row fills one column, so the index of a rule tells which column it came from. The spaces
  // around X are there to be trimmed.
  ASSERT_TRUE(
      lDB->SQLExecute("INSERT INTO Exclude VALUES ('52A', NULL, NULL, NULL, NULL, NULL), (NULL, ' X ', NULL, "
                      "NULL, NULL, NULL), "
                      "(NULL, NULL, '9310', NULL, NULL, NULL), (NULL, NULL, NULL, '7QX22*', NULL, NULL), "
                      "(NULL, NULL, NULL, NULL, 'H7', NULL), (NULL, NULL, NULL, NULL, NULL, 'G1')"));
  TLogCapture lLog;
  ASSERT_TRUE(Load(std::move(lDB)));

  ASSERT_NE(Table(1), nullptr);
  EXPECT_EQ(Table(1)->BaseNotation(), Currency::FromDouble(150));
  EXPECT_EQ(Table(1)->BaseTreshold(), Currency::FromDouble(50));
  EXPECT_DOUBLE_EQ(Table(1)->GetPercentData(1), 0.1);
  EXPECT_DOUBLE_EQ(Table(1)->GetPercentData(80), 8.0);  // the last column is read too
  EXPECT_EQ(Table(2)->BaseNotation(), Currency::FromDouble(500));
  EXPECT_EQ(Table(0), nullptr);
  EXPECT_EQ(Table(3), nullptr);
  EXPECT_EQ(Table(5), nullptr);
  // Steps without a value have 0 %.
  EXPECT_DOUBLE_EQ(Table(6)->GetPercentData(1), 1.5);
  EXPECT_DOUBLE_EQ(Table(6)->GetPercentData(2), 0);
  // Keys 1, 2 and 6 remain; the second row of key 1 adds nothing, and 0, -4, 3 and 5 are left out.
  EXPECT_EQ(vController.PercentKeyMapper().Count(), 3);
  EXPECT_TRUE(lLog.Has("Metal table ERROR: Init_MTab: key 3 refused: the notation step ATZ2 is not above 0"));
  EXPECT_TRUE(lLog.Has("Metal table ERROR: Init_MTab: key 5 refused: the notation step ATZ2 is not above 0"));

  ASSERT_EQ(vController.MetalCalcExcludeListCount(), 6);
  const TLMRMetalCalculationExcludeItem lRegional = vController.MetalCalcExcludeList(0);
  EXPECT_EQ(lRegional.PriceGroupReg.vValue, "52A");
  // NULL arrives as an assigned but empty text, which agrees with no article.
  EXPECT_TRUE(lRegional.ListCode.vAssigned);
  EXPECT_EQ(lRegional.ListCode.vValue, "");
  EXPECT_EQ(vController.MetalCalcExcludeList(1).ListCode.vValue, "X");
  EXPECT_EQ(vController.MetalCalcExcludeList(2).ProductGroup.vValue, "9310");
  EXPECT_EQ(vController.MetalCalcExcludeList(3).PartNoBase.vValue, "7QX22*");
  EXPECT_EQ(vController.MetalCalcExcludeList(4).PriceGroupHQ.vValue, "H7");
  EXPECT_EQ(vController.MetalCalcExcludeList(5).SalesGCK.vValue, "G1");
  // A rule with nothing but a sales GCK takes its place in the list and still does not count as
  // filled.
  EXPECT_FALSE(vController.MetalCalcExcludeList(5).IsAssigned());
}

// A missing column is read as an empty field, and the rule works with the columns that are there.
TEST_F(LMRMetalFactorLoaderTest, AnExclusionListMayLackColumns) {
  auto lDB = NewDB({{"Init_MTab", "MTab"}, {"Init_MetalExcludeList", "Exclude"}});
  ASSERT_TRUE(lDB->SQLExecute(PercentTableSQL()));
  ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE Exclude (ListCode TEXT)"));
  ASSERT_TRUE(lDB->SQLExecute("INSERT INTO Exclude VALUES ('X')"));
  ASSERT_TRUE(Load(std::move(lDB)));
  ASSERT_EQ(vController.MetalCalcExcludeListCount(), 1);
  EXPECT_EQ(vController.MetalCalcExcludeList(0).ListCode.vValue, "X");
  EXPECT_EQ(vController.MetalCalcExcludeList(0).SalesGCK.vValue, "");
  EXPECT_TRUE(vController.MetalCalcExcludeList(0).IsAssigned());
}

TEST_F(LMRMetalFactorLoaderTest, WithoutExclusionTableThePercentTableIsEnough) {
  auto lDB = NewDB({{"Init_MTab", "MTab"}});
  ASSERT_TRUE(lDB->SQLExecute(PercentTableSQL()));
  AddPercentRow(*lDB, 1, 150, 50, 0);
  ASSERT_TRUE(Load(std::move(lDB)));
  EXPECT_NE(Table(1), nullptr);
  EXPECT_EQ(vController.MetalCalcExcludeListCount(), 0);
}

// The exclusion table is good in each of these cases, so a list that stays empty shows that
// nothing is taken from it once the percent table has failed.
TEST_F(LMRMetalFactorLoaderTest, AFailedPercentTableFailsTheLoad) {
  struct Case {
    const char* vWhat;
    std::vector<std::pair<QString, QString>> vTables;
    QString vSQL;
    const char* vLog;
  };
  // A text where a number belongs fails the whole load, while a step width of 0 costs just its own
  // row. The case without a log text checks the result alone.
  const Case kCases[] = {
      {"not defined",
       {{"Init_MetalExcludeList", "Exclude"}},
       "",
       "Metal table ERROR: Init_MTab: no physical table"},
      {"defined, but not there", {{"Init_MTab", "MTab"}, {"Init_MetalExcludeList", "Exclude"}}, "", nullptr},
      {"the last step column missing",
       {{"Init_MTab", "MTab"}, {"Init_MetalExcludeList", "Exclude"}},
       PercentTableSQL(TMFPercentDataEntry::kPercentCount - 1),
       "Metal table ERROR: Init_MTab: no column ATZ82"},
      {"no number",
       {{"Init_MTab", "MTab"}, {"Init_MetalExcludeList", "Exclude"}},
       PercentTableSQL() + "; INSERT INTO MTab (M_Key, ATZ1, ATZ2) VALUES (1, 'viel', 10)",
       "Metal table ERROR: Init_MTab: no number in column ATZ1"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vWhat);
    // The path is the same for all cases, so the tables of the case before have to go first.
    QFile::remove(vDir.path() + "/Catalog.mdb");
    auto lDB = NewDB(k.vTables);
    if (!k.vSQL.isEmpty()) {
      ASSERT_TRUE(lDB->SQLExecute(k.vSQL));
    }
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE Exclude (ListCode TEXT); INSERT INTO Exclude VALUES ('X')"));
    TLogCapture lLog;
    // The controller is shared by the cases; the count starts at 0 so that the check after the
    // load speaks for this case alone.
    vController.SetMetalCalcExcludeListCount(0);
    EXPECT_FALSE(Load(std::move(lDB)));
    if (k.vLog) {
      EXPECT_TRUE(lLog.Has(k.vLog)) << lLog.Lines().join('\n').toStdString();
    }
    EXPECT_EQ(vController.MetalCalcExcludeListCount(), 0);
    // Lets go of the database file before the next case removes it.
    vBackend.reset();
  }

  // Without source or controller there is nothing to load.
  tDBBackend lBackend;
  TLMRMetalFactorLoader lLoader;
  // The source is there but no controller has been set; the last call has it the other way round.
  EXPECT_FALSE(lLoader.LoadData(&lBackend));
  lLoader.SetMetalFactorController(&vController);
  EXPECT_FALSE(lLoader.LoadData(nullptr));
}

}  // namespace
