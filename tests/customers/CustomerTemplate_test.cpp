/*
 * Checks the customer database template, both the file the build produced and new ones made by
 * CreateCustomerDataTemplate. The fixture creates a template in its own scratch folder for each
 * test and opens it as vDB, so a test may write to it freely. The checks cover tables and their
 * definitions, column names, key comparison, yes/no defaults and the exact storage of doubles.
 */
#include "customers/CustomerTemplate.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "CustomerTestSupport.h"

namespace {

TEST(CustomerTemplate, TheBuildProducedIt) {
  tDBHandler db(QStringLiteral(LUMORA_CUSTOMER_TEMPLATE), dtADOACC);
  ASSERT_TRUE(db.OpenDatabase()) << LUMORA_CUSTOMER_TEMPLATE;
  EXPECT_TRUE(db.TableExists(QStringLiteral("CustomerNumbers")));
}

class CustomerTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vPath = vDir.path() + QStringLiteral("/CustomerData.mdb");
    // Creation refuses an existing file, so it needs the fresh folder and must come before the
    // handler opens the path.
    ASSERT_TRUE(CreateCustomerDataTemplate(vPath));
    vDB = std::make_unique<tDBHandler>(vPath, dtADOACC);
    ASSERT_TRUE(vDB->OpenDatabase());
  }
  QStringList Column(const QString& pSQL, const QVariantList& pParams = {}) {
    return QueryColumn(*vDB, pSQL, pParams);
  }
  QTemporaryDir vDir;
  QString vPath;
  // Declared after vDir, so it is destroyed first and the file is closed before the folder is
  // removed.
  std::unique_ptr<tDBHandler> vDB;
};

TEST_F(CustomerTemplateTest, EveryLogicalTableHasItsTableAndDefinition) {
  const QStringList tables{"CustomerNumbers",      "CustomerAddresses",      "CustomerContacts",
                           "SupplierContacts",     "CustomerPartNo",         "Conditions",
                           "CustData_ArticleData", "CustData_ArticlePrices", "CustData_ArticleTexts"};
  for (const QString& table : tables) EXPECT_TRUE(vDB->TableExists(table)) << table.toStdString();
  // A row that misses one of the conditions drops out of the result, and the order by rowid also
  // pins the sequence in which the definitions were inserted.
  EXPECT_EQ(
      Column(QStringLiteral(
          "SELECT OrigTableName FROM TableDefinitions WHERE sCount = 1 AND PhysTableName = "
          "OrigTableName AND DBType = 2 AND LinkToMainDB = 0 AND PhysTableDBPath IS NULL ORDER BY rowid")),
      tables);
  EXPECT_FALSE(CreateCustomerDataTemplate(vPath));  // never over an existing file
}

TEST_F(CustomerTemplateTest, ColumnsThePartsName) {
  const std::pair<const char*, QStringList> expected[] = {
      {"CustomerAddresses",
       {"CustomerNumber", "ID", "AddressType", "Company1", "Company2", "Company3", "CountryCode", "State",
        "ZipCode", "City", "Street", "PointOfDelivery"}},
      {"CustomerContacts", {"CustomerNumber", "ID", "Name1", "Name2", "Division", "Phone", "eMail"}},
      {"SupplierContacts",
       {"ID", "OrgID", "Title", "Contact", "Company1", "Company2", "Division", "CountryCode", "State",
        "ZipCode", "City", "Street1", "Street2", "Phone", "Fax", "eMail", "Info"}},
      {"CustomerPartNo", {"PartNo", "CustPartNo", "CustText"}},
  };
  // Compares whole lists, so an extra, missing or moved column fails.
  for (const auto& [table, columns] : expected)
    EXPECT_EQ(vDB->GetFieldNames(QString::fromLatin1(table)), columns) << table;
  // For Conditions only presence is checked; further columns and another order are allowed.
  for (const char* column : {"ProjectNumber", "CustomerPriceGroup", "CustomerNumber", "PartNo",
                             "PartNoBasePart", "PGR", "LKZ", "FAGR", "ScaleNo", "ScaleQty", "Netprice",
                             "CurrencyISO", "Condition1", "Condition2", "Condition3", "IsHidden"})
    EXPECT_TRUE(vDB->FieldExistsInTable(QStringLiteral("Conditions"), QString::fromLatin1(column))) << column;
}

TEST_F(CustomerTemplateTest, KeysIgnoreCaseAndYesNoColumnsDefaultToNo) {
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber) VALUES ('ÖL-1')")));
  // SQLite's built-in NOCASE folds only ASCII letters and would not match Ö with ö, so the key
  // column needs a collation that goes further.
  EXPECT_EQ(Column(QStringLiteral("SELECT COUNT(*) FROM CustomerNumbers WHERE CustomerNumber = ?"), {"öl-1"}),
            QStringList{"1"});
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Conditions (PartNo) VALUES ('A')")));
  EXPECT_EQ(Column(QStringLiteral("SELECT IsHidden FROM Conditions")), QStringList{"0"});
  // An omitted value becomes 0, but an explicit NULL is refused, so the column has no third state.
  EXPECT_FALSE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO Conditions (PartNo, IsHidden) VALUES ('B', NULL)")));
}

TEST_F(CustomerTemplateTest, EncipheredRebatesKeepTheirEightBytes) {
  // Any eight bytes of the cipher, a NaN pattern among them.
  const quint64 patterns[] = {0x7FF8DEADBEEF0001ull, 0x3FF0000000000000ull, 0xFFF0000000000001ull};
  for (const quint64 bits : patterns) {
    double value;
    std::memcpy(&value, &bits, 8);
    // Leaves one row per round, so the query without a condition reads the value just written.
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("DELETE FROM Conditions")));
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Conditions (Condition3, IsHidden) VALUES (?, 1)"),
                                {value}));
    auto ds = vDB->GetDataset(QStringLiteral("SELECT Condition3 FROM Conditions"), dsSQL);
    ASSERT_TRUE(ds && !ds->Eof());
    const std::optional<double> back = ds->AsFloat(0);
    // SQLite turns a NaN bound as a plain double into NULL, which would show up here as a missing
    // value.
    ASSERT_TRUE(back.has_value());
    quint64 backBits;
    std::memcpy(&backBits, &*back, 8);
    // Compares bits because a NaN is unequal even to itself.
    EXPECT_EQ(backBits, bits);
  }
}

}  // namespace
