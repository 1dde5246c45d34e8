/*
 * Runs the customer data controller's Init on a scratch installation and checks the database file
 * it leaves behind. A first start copies the template; later starts add the tables, columns and
 * definition rows that a newer template brings, while existing values stay. Most upgrade tests
 * therefore call Init once, change the template or the database, call Init again and then open the
 * file to look. The last tests cover the text hook and the database once it is registered with a
 * backend.
 */
#include "customers/CustomerDataController.h"

#include <QFile>

#include "CustomerTestSupport.h"

namespace {

class CustomerDataControllerTest : public tCustomerInstallation {
 protected:
  // Each call uses a new controller, like a new program start, so only the files on disk carry
  // over from one run to the next. The controller is gone before the test opens the database
  // itself. Init needs no backend, hence the nullptr.
  bool RunInit() {
    TLMRCustomerDataController controller(nullptr);
    return controller.Init(vPaths.get());
  }
};

TEST_F(CustomerDataControllerTest, PathsAreEmptyUntilInit) {
  TLMRCustomerDataController controller(nullptr);
  EXPECT_EQ(controller.GetCustomerDBFileName(), QString());
  EXPECT_EQ(controller.CustomerDBPath(), QString());
  // Both parts exist from construction on, so they can be fetched before Init has run.
  EXPECT_NE(controller.CustomerData(), nullptr);
  EXPECT_NE(controller.CustomerPartNoController(), nullptr);
}

TEST_F(CustomerDataControllerTest, FirstStartCreatesAWritableDatabaseFromAReadOnlyTemplate) {
  InstallTemplate();
  // A plain file copy would take the read-only permission along and leave a database nobody can
  // write to. The isWritable check and the INSERT below would then fail.
  QFile::setPermissions(TemplatePath(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
  // The all-users folder lies below this one, so Init has to create the folder as well as the
  // file.
  QDir(vRoot + QStringLiteral("common")).removeRecursively();
  ASSERT_FALSE(QFileInfo::exists(vPaths->AllUsersPath()));

  TLMRCustomerDataController controller(nullptr);
  ASSERT_TRUE(controller.Init(vPaths.get()));
  EXPECT_EQ(controller.CustomerDBPath(), CustomerDBFile());
  EXPECT_TRUE(QFileInfo(CustomerDBFile()).isWritable());
  // The trailing asterisk also matches names that continue after .mdb, so a leftover working copy
  // would appear as a second entry.
  EXPECT_EQ(QDir(vPaths->AllUsersPath()).entryList({QStringLiteral("CustomerData.mdb*")}, QDir::Files),
            QStringList{"CustomerData.mdb"});  // no temporary file left

  tDBHandler db(CustomerDBFile(), dtADOACC);
  ASSERT_TRUE(db.OpenDatabase());
  EXPECT_TRUE(
      db.SQLExecute(QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber) VALUES (?)"), {"K1"}));
  EXPECT_EQ(Column(db, QStringLiteral("SELECT COUNT(*) FROM TableDefinitions")), QStringList{"9"});
}

TEST_F(CustomerDataControllerTest, TemplateIsFoundWhateverTheCaseOfItsName) {
  QDir().mkpath(vProgram + QStringLiteral("common/templates"));
  // The lower-case stem and upper-case extension differ from the expected name, which matters on a
  // file system that distinguishes case.
  ASSERT_TRUE(CreateCustomerDataTemplate(vProgram + QStringLiteral("common/templates/customerdata.MDB")));
  EXPECT_TRUE(RunInit());
  EXPECT_TRUE(QFileInfo::exists(CustomerDBFile()));
}

TEST_F(CustomerDataControllerTest, WithoutTemplateAFirstStartFailsAndAnExistingDatabaseStays) {
  TLogCapture log;
  EXPECT_FALSE(RunInit());
  EXPECT_FALSE(QFileInfo::exists(CustomerDBFile()));
  EXPECT_TRUE(log.Contains(QStringLiteral("Init failed")));

  InstallTemplate();
  ASSERT_TRUE(RunInit());
  QFile::remove(TemplatePath());
  EXPECT_TRUE(RunInit());  // nothing to compare with: the database is used as it is
}

TEST_F(CustomerDataControllerTest, ADatabaseThatDoesNotOpenFailsInit) {
  InstallTemplate();
  // A good template is installed, yet Init must report the unreadable database instead of
  // succeeding with a fresh copy.
  ASSERT_TRUE(testsupport::writeFile(CustomerDBFile(), "this is no database"));
  TLogCapture log;
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(log.Contains(QStringLiteral("does not open")));
}

TEST_F(CustomerDataControllerTest, ATemplateThatDoesNotOpenFailsInit) {
  InstallTemplate();
  // The first run leaves a good database, so only the broken template can make the second run
  // fail. A missing template, by contrast, is accepted when a database exists.
  ASSERT_TRUE(RunInit());
  QFile::remove(TemplatePath());
  ASSERT_TRUE(testsupport::writeFile(TemplatePath(), "garbage"));
  EXPECT_FALSE(RunInit());
}

TEST_F(CustomerDataControllerTest, TemplateWithANewTableAndColumnUpgradesAnOldDatabase) {
  InstallTemplate();
  ASSERT_TRUE(RunInit());
  {
    // The handler lives only in this block, so this connection is gone before Init works on the
    // same file.
    tDBHandler db(CustomerDBFile(), dtADOACC);
    ASSERT_TRUE(db.OpenDatabase());
    ASSERT_TRUE(db.SQLExecute(QStringLiteral(
        "INSERT INTO CustomerNumbers (CustomerNumber, CustomerGroup) VALUES ('K1', 'PG1');"
        "UPDATE TableDefinitions SET DataKeys = 'kept' WHERE OrigTableName = 'CustomerPartNo'")));
  }
  // Covers each kind of upgrade at once: a column, a table with a two-column key and an extra
  // index, and a definition row. SQLite adds a NOT NULL column only with a default that is not
  // NULL. DataKeys becomes 'template' here but 'kept' in the database, so the result shows which
  // side wins.
  ChangeTemplate(QStringLiteral(
      "ALTER TABLE CustomerNumbers ADD COLUMN Remark TEXT COLLATE NOCASEU NOT NULL DEFAULT 'none';"
      "CREATE TABLE Projects (ProjectID TEXT COLLATE NOCASEU NOT NULL, Name TEXT, PRIMARY KEY (ProjectID, "
      "Name));"
      "CREATE INDEX Projects_Name ON Projects (Name);"
      "INSERT INTO TableDefinitions (OrigTableName, sCount, PhysTableName, DBType) VALUES ('Projects', 1, "
      "'Projects', 2);"
      "UPDATE TableDefinitions SET DataKeys = 'template' WHERE OrigTableName = 'CustomerPartNo'"));

  ASSERT_TRUE(RunInit());
  tDBHandler db(CustomerDBFile(), dtADOACC);
  ASSERT_TRUE(db.OpenDatabase());
  // The old row keeps K1 and PG1 and receives the new column's default, none.
  EXPECT_EQ(Column(db, QStringLiteral("SELECT CustomerNumber || '/' || CustomerGroup || '/' || Remark FROM "
                                      "CustomerNumbers")),
            QStringList{"K1/PG1/none"});
  EXPECT_TRUE(db.TableExists(QStringLiteral("Projects")));
  // Both indexes, the key's columns in their order.
  EXPECT_EQ(Column(db, QStringLiteral("SELECT group_concat(ii.name) FROM pragma_index_list('Projects') il,"
                                      " pragma_index_info(il.name) ii GROUP BY il.name ORDER BY 1")),
            (QStringList{"Name", "ProjectID,Name"}));
  // Only the missing row came; rows that exist keep their values.
  EXPECT_EQ(Column(db, QStringLiteral("SELECT COUNT(*) FROM TableDefinitions")), QStringList{"10"});
  EXPECT_EQ(Column(db, QStringLiteral(
                           "SELECT DataKeys FROM TableDefinitions WHERE OrigTableName = 'CustomerPartNo'")),
            QStringList{"kept"});
  EXPECT_EQ(Column(db, QStringLiteral(
                           "SELECT PhysTableName FROM TableDefinitions WHERE OrigTableName = 'Projects'")),
            QStringList{"Projects"});
}

TEST_F(CustomerDataControllerTest, ANewColumnAloneCopiesNoTableDefinitions) {
  InstallTemplate();
  ASSERT_TRUE(RunInit());
  {
    tDBHandler db(CustomerDBFile(), dtADOACC);
    ASSERT_TRUE(db.OpenDatabase());
    // Takes the count from nine to eight. If a new column alone triggered the copying of
    // definitions, the missing row would return and the final count would be nine again.
    ASSERT_TRUE(
        db.SQLExecute(QStringLiteral("DELETE FROM TableDefinitions WHERE OrigTableName = 'Conditions'")));
  }
  ChangeTemplate(QStringLiteral("ALTER TABLE CustomerContacts ADD COLUMN Fax TEXT COLLATE NOCASEU"));
  ASSERT_TRUE(RunInit());
  tDBHandler db(CustomerDBFile(), dtADOACC);
  ASSERT_TRUE(db.OpenDatabase());
  EXPECT_TRUE(db.FieldExistsInTable(QStringLiteral("CustomerContacts"), QStringLiteral("Fax")));
  EXPECT_EQ(Column(db, QStringLiteral("SELECT COUNT(*) FROM TableDefinitions")), QStringList{"8"});
}

TEST_F(CustomerDataControllerTest, AnOldDatabaseWithoutTheOptionalAddressColumnsGetsThem) {
  InstallTemplate();
  // Init has not run yet, and SQLite creates a file but not the folder for it.
  QDir().mkpath(vPaths->AllUsersPath());
  {
    // The table has ten columns and lacks Company3 and State. The returned handler is dropped at
    // once, which ends the connection before Init.
    MakeSQLiteDB(
        CustomerDBFile(),
        QStringLiteral(
            "CREATE TABLE CustomerAddresses (CustomerNumber TEXT, ID TEXT, AddressType INTEGER, Company1 "
            "TEXT,"
            " Company2 TEXT, CountryCode TEXT, ZipCode TEXT, City TEXT, Street TEXT, PointOfDelivery TEXT);"
            "INSERT INTO CustomerAddresses VALUES ('K1', 'company', 1, 'Müller', '', 'DE', '80331', "
            "'München', 'Weg 1', '')"));
  }
  ASSERT_TRUE(RunInit());
  tDBHandler db(CustomerDBFile(), dtADOACC);
  ASSERT_TRUE(db.OpenDatabase());
  // Skips the ten old columns. Added columns go to the end, so Company3 comes eleventh here,
  // although it is sixth in a fresh template.
  EXPECT_EQ(db.GetFieldNames(QStringLiteral("CustomerAddresses")).mid(10),
            (QStringList{"Company3", "State"}));
  EXPECT_EQ(Column(db, QStringLiteral("SELECT City FROM CustomerAddresses")), QStringList{"München"});
  // The database had no tables of its own beyond this one: all others came,
  // with their definitions.
  EXPECT_EQ(Column(db, QStringLiteral("SELECT COUNT(*) FROM TableDefinitions")), QStringList{"9"});
}

TEST_F(CustomerDataControllerTest, TextsComeFromTheHookOrTheDefault) {
  TLMRCustomerDataController controller(nullptr);
  EXPECT_EQ(controller.GetLString("IDX", "EN", "Vorgabe"), QStringLiteral("Vorgabe"));
  controller.SetOnGetLString([](const QString& pKey, const QString& pLang, const QString&) {
    return pKey + QLatin1Char('/') + pLang;
  });
  EXPECT_EQ(controller.GetLString("IDX", "EN", "Vorgabe"), QStringLiteral("IDX/EN"));
  // The part number controller asks the same hook through its owner. It passes an empty language,
  // so nothing follows the slash.
  EXPECT_EQ(controller.CustomerPartNoController()->GetLString("IDY", "d"), QStringLiteral("IDY/"));
}

class CustomerDatabaseTest : public tCustomerDatabase {};

TEST_F(CustomerDatabaseTest, RegisteredDatabaseKnowsItsLogicalTablesAndIsWritable) {
  // The names resolve only because the fixture has called AddToDBBackend after Init.
  for (const char* name :
       {"CustomerNumbers", "CustomerAddresses", "CustomerContacts", "SupplierContacts", "CustomerPartNo",
        "Conditions", "CustData_ArticleData", "CustData_ArticlePrices", "CustData_ArticleTexts"})
    EXPECT_TRUE(vBackend->GetPhysTableInfo(QString::fromLatin1(name), 1).IsValid()) << name;
  EXPECT_FALSE(vDB->GetReadOnly());
  EXPECT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber) VALUES ('X')")));
}

}  // namespace
