/*
 * Checks the controller for customers' own part numbers by writing through it and reading the
 * CustomerPartNo table back with plain SQL, so that storing and removal are judged by the rows
 * themselves. The fixture lends the tests a database and its controller. The last test does
 * without the fixture and shows that a backend lacking the table, or no backend at all, allows
 * nothing.
 */
#include "customers/LMRCustomerPartNoController.h"

#include "CustomerTestSupport.h"

namespace {

class CustomerPartNoTest : public tCustomerDatabase {
 protected:
  TLMRCustomerPartNoController& PartNos() { return *vController->CustomerPartNoController(); }
  // In SQLite || with a NULL operand gives NULL, so a NULL column would blank the whole row; the
  // expected "C-200/" thus also shows that a missing text is stored as an empty string.
  QStringList Rows() {
    return Column(
        *vDB,
        QStringLiteral(
            "SELECT PartNo || '=' || CustPartNo || '/' || CustText FROM CustomerPartNo ORDER BY rowid"));
  }
};

TEST_F(CustomerPartNoTest, StoringForAnArticleReplacesItsEntry) {
  ASSERT_TRUE(PartNos().CustomerPartNoAllowed());
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("3QC5015-1JE51"), QStringLiteral("C-100"),
                                          QStringLiteral("Schütz")));
  // The record takes the customer's number first and the article second, the reverse of the
  // overload with three strings.
  ASSERT_TRUE(
      PartNos().AddCustomerPartNo(TLMRCustomerPartNo(QStringLiteral("C-200"), QStringLiteral("5QL3126-7"))));
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("3QC5015-1JE51"), QStringLiteral("C-101"),
                                          QStringLiteral("neu")));
  // The replaced entry still comes first by rowid, so its row was updated in place; a delete and a
  // new insert would have put it last.
  EXPECT_EQ(Rows(), (QStringList{"3QC5015-1JE51=C-101/neu", "5QL3126-7=C-200/"}));

  const TLMRCustomerPartNo byArticle =
      PartNos().GetCustomerPartNoRecord(QStringLiteral("3qc5015-1je51"), QString());
  EXPECT_EQ(byArticle.CustomerPartNo, QStringLiteral("C-101"));
  EXPECT_EQ(byArticle.Description, QStringLiteral("neu"));
  EXPECT_EQ(PartNos().GetCustomerPartNoRecord(QString(), QStringLiteral("C-200")).PartNo,
            QStringLiteral("5QL3126-7"));
  EXPECT_TRUE(PartNos().CustomerPartNoExists(QStringLiteral("5QL3126-7"), QStringLiteral("C-200")));
  // C-101 is stored, but for the other article: both values must match in the same row.
  EXPECT_FALSE(PartNos().CustomerPartNoExists(QStringLiteral("5QL3126-7"), QStringLiteral("C-101")));
  EXPECT_EQ(PartNos().GetCustomerPartNoRecord(QString(), QString()).PartNo, QString());
}

TEST_F(CustomerPartNoTest, DescriptionsAreCutTo250Characters) {
  const QString text = QString(299, QLatin1Char('x')) + QLatin1Char('y');
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("A1"), QStringLiteral("C1"), text));
  EXPECT_EQ(PartNos().GetCustomerPartNoRecord(QStringLiteral("A1"), QString()).Description, text.left(250));
}

TEST_F(CustomerPartNoTest, RemovingByArticleByNumberOrAll) {
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(
        PartNos().AddCustomerPartNo(QStringLiteral("A%1").arg(i), QStringLiteral("C%1").arg(i), QString()));
  ASSERT_TRUE(PartNos().RemoveCustomerPartNo(QStringLiteral("A1"), QString()));
  ASSERT_TRUE(PartNos().RemoveCustomerPartNo(QString(), QStringLiteral("C2")));
  // Both values must match when both are given, so A3=C3 stays; a removal that finds no row still
  // counts as success.
  ASSERT_TRUE(PartNos().RemoveCustomerPartNo(QStringLiteral("A3"), QStringLiteral("other")));
  EXPECT_EQ(Rows(), QStringList{"A3=C3/"});
  // With both values empty no condition is left and the whole table is cleared.
  ASSERT_TRUE(PartNos().RemoveCustomerPartNo(QString(), QString()));
  EXPECT_EQ(Rows(), QStringList());
}

TEST_F(CustomerPartNoTest, ARefusedStatementIsRolledBackAndReported) {
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral(
      "CREATE TRIGGER refuse BEFORE INSERT ON CustomerPartNo BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  EXPECT_FALSE(PartNos().AddCustomerPartNo(QStringLiteral("A1"), QStringLiteral("C1"), QString()));
  // The failed insert must also close its transaction, or the counter would stay above 0.
  EXPECT_EQ(vDB->TransactionCounter(), 0);
  EXPECT_FALSE(vDB->TransactionActive());
}

TEST(CustomerPartNoWithoutTable, NothingIsAllowed) {
  tDBBackend empty;
  TLMRCustomerPartNoController partNos(&empty);
  EXPECT_FALSE(partNos.CustomerPartNoAllowed());
  EXPECT_EQ(partNos.PhysTableInfo().sCount, -1);
  EXPECT_FALSE(partNos.AddCustomerPartNo(QStringLiteral("A"), QStringLiteral("C"), QString()));
  EXPECT_FALSE(partNos.RemoveCustomerPartNo(QString(), QString()));
  EXPECT_FALSE(partNos.CustomerPartNoExists(QStringLiteral("A"), QString()));
  TLMRCustomerPartNoController none(nullptr);
  EXPECT_FALSE(none.CustomerPartNoAllowed());
}

}  // namespace
