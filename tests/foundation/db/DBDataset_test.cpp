#include "foundation/db/DBDataset.h"

#include <QtEndian>
#include <cmath>
#include <limits>

#include "DBTestSupport.h"

namespace {

QVariant Blob(double d) {
  QByteArray b(8, '\0');
  qToLittleEndian<double>(d, b.data());
  return b;
}

}  // namespace

TEST(DBValue, ConversionsOfStoredValues) {
  using namespace DBValue;
  const QVariant kNull;
  // NULL is empty for every type; a value that does not fit is empty too.
  EXPECT_FALSE(ToString(kNull));
  EXPECT_FALSE(ToInteger(kNull));
  EXPECT_FALSE(ToFloat(kNull));
  EXPECT_FALSE(ToCurrency(kNull));
  EXPECT_FALSE(ToDateTime(kNull));
  EXPECT_FALSE(ToBoolean(kNull));
  EXPECT_FALSE(ToBytes(kNull));

  EXPECT_EQ(ToString(QVariant(qlonglong(42))), "42");
  EXPECT_EQ(ToString(QVariant(444.555)), "444.555");
  EXPECT_EQ(ToString(QVariant(QString())), QString(""));  // empty, not NULL
  EXPECT_EQ(ToInteger(QVariant(2.6)), 3);
  EXPECT_EQ(ToInteger(QVariant(2.5)), 2);
  EXPECT_EQ(ToInteger(QVariant(-3.5)), -4);
  EXPECT_EQ(ToInteger(QVariant(QStringLiteral(" 17 "))), 17);
  EXPECT_FALSE(ToInteger(QVariant(QStringLiteral("17a"))));
  EXPECT_EQ(ToFloat(QVariant(QStringLiteral("3.5"))), 3.5);  // stored texts use ".", whatever the locale
  EXPECT_FALSE(ToFloat(QVariant(QStringLiteral("3,5"))));
  EXPECT_EQ(ToBoolean(QVariant(qlonglong(-1))), true);
  EXPECT_EQ(ToBoolean(QVariant(qlonglong(0))), false);
  EXPECT_EQ(ToBoolean(QVariant(QStringLiteral("True"))), true);
  EXPECT_FALSE(ToBoolean(QVariant(QStringLiteral("vielleicht"))));
  EXPECT_EQ(ToBytes(QVariant(QStringLiteral("Ä"))), QByteArray("\xC3\x84"));
}

TEST(DBValue, CurrencyIsRoundedToFourDecimals) {
  struct tCase {
    double In, Out;
  } const kCases[] = {{42.0, 42.0}, {1.00004, 1.0}, {1.00006, 1.0001}, {-3.14159, -3.1416}, {0.1 + 0.2, 0.3},
                      {123456789.12345678, 123456789.1235}};
  for (const tCase& c : kCases) EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(c.In)), c.Out) << c.In;
  EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(qlonglong(7))), 7.0);
  EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(QStringLiteral("2.71828"))), 2.7183);
}

TEST(DBValue, DatesAreIsoTextInBothDirections) {
  struct tCase {
    QString Text;
    QDateTime Value;
  } const kCases[] = {
      {"1974-09-21 00:00:00", QDateTime(QDate(1974, 9, 21), QTime(0, 0))},
      {"1974-09-21", QDateTime(QDate(1974, 9, 21), QTime(0, 0))},
      {"2024-02-29T13:45:10", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
      {"2024-02-29 13:45", QDateTime(QDate(2024, 2, 29), QTime(13, 45))},
      {"2024-02-29 13:45:10.25", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250))},
      {"2024-02-29 13:45:10.123456", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123))},
  };
  for (const tCase& c : kCases) EXPECT_EQ(DBValue::ToDateTime(QVariant(c.Text)), c.Value) << c.Text.toStdString();
  for (const QString& lBad : {QStringLiteral("21.09.1974"), QStringLiteral("2024-02-30"), QStringLiteral("2024-02-29x")})
    EXPECT_FALSE(DBValue::ToDateTime(QVariant(lBad))) << lBad.toStdString();
  EXPECT_EQ(DBValue::DateTimeToText(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))), "2024-02-29 13:45:10");
  EXPECT_EQ(DBValue::DateTimeToText(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 5))), "2024-02-29 13:45:10.005");
}

TEST(DBValue, EightByteValuesKeepTheirBits) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(*DBValue::ToFloat(Blob(kNaN))));
  EXPECT_EQ(DBValue::ToFloat(Blob(-12.5)), -12.5);
  EXPECT_EQ(DBValue::ToBytes(QVariant(-12.5)), Blob(-12.5).toByteArray());
  EXPECT_FALSE(DBValue::ToFloat(QVariant(QByteArray("abc"))));
}

class DBDatasetTest : public tDBTest {
 protected:
  void SetUp() override {
    tDBTest::SetUp();
    vDB = NewDB(QStringLiteral("data.db"),
                QStringLiteral("CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU, Price CURRENCY REAL, ValidFrom DATETIME, "
                               "IsNet BOOLEAN NOT NULL DEFAULT 0, Cipher BLOB, Qty INTEGER);"
                               "INSERT INTO Prices VALUES ('7QX2011', 12.34567, '2024-01-15 00:00:00', 1, NULL, 10);"
                               "INSERT INTO Prices VALUES ('7QX2021', NULL, NULL, 0, NULL, NULL);"
                               "INSERT INTO Prices VALUES ('7QX2031', 99, '2023-12-31 23:59:59', 0, NULL, 5);"));
  }
  std::unique_ptr<tDBHandler> vDB;
};

TEST_F(DBDatasetTest, FieldsByNameAndTypedValuesWithNull) {
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT * FROM Prices ORDER BY PartNo"), dsSQL);
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->FieldCount(), 6);
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("partno")), 0);
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("VALIDFROM")), 2);
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("Missing")), -1);
  EXPECT_EQ(lDS->FieldDeclType(1), "CURRENCY REAL");
  EXPECT_EQ(lDS->AsString(QStringLiteral("partno")), "7QX2011");
  EXPECT_DOUBLE_EQ(*lDS->AsCurrency(QStringLiteral("Price")), 12.3457);
  EXPECT_DOUBLE_EQ(*lDS->AsFloat(QStringLiteral("Price")), 12.34567);
  EXPECT_EQ(lDS->AsDateTime(QStringLiteral("ValidFrom")), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
  EXPECT_EQ(lDS->AsBoolean(QStringLiteral("IsNet")), true);
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("Qty")), 10);
  EXPECT_TRUE(lDS->IsNull(QStringLiteral("Cipher")));
  EXPECT_FALSE(lDS->AsString(QStringLiteral("Missing")));
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "7QX2021");
  for (const char* lField : {"Price", "ValidFrom", "Qty"}) {
    EXPECT_TRUE(lDS->IsNull(QString::fromLatin1(lField)));
    EXPECT_FALSE(lDS->AsCurrency(QString::fromLatin1(lField)));
    EXPECT_FALSE(lDS->AsDateTime(QString::fromLatin1(lField)));
    EXPECT_FALSE(lDS->AsInteger(QString::fromLatin1(lField)));
  }
  EXPECT_EQ(lDS->AsBoolean(QStringLiteral("IsNet")), false);
}

TEST_F(DBDatasetTest, MovesLikeADataSet) {
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT PartNo FROM Prices ORDER BY PartNo"), dsSQL);
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->Bof());
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->RecNo(), 1);
  lDS->Prior();
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->AsString(0), "7QX2011");
  lDS->Next();
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "7QX2031");
  EXPECT_FALSE(lDS->Eof());
  lDS->Next();
  EXPECT_TRUE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "7QX2031");  // stays on the last row
  lDS->Prior();
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "7QX2021");
  EXPECT_EQ(lDS->RecordCount(), 3);
  lDS->Last();
  EXPECT_TRUE(lDS->Eof());
  EXPECT_EQ(lDS->RecNo(), 3);
  lDS->First();
  EXPECT_EQ(lDS->AsString(0), "7QX2011");

  auto lEmpty = vDB->GetDataset(QStringLiteral("SELECT * FROM Prices WHERE 0"), dsSQL);
  ASSERT_TRUE(lEmpty);
  EXPECT_TRUE(lEmpty->Active());
  EXPECT_TRUE(lEmpty->IsEmpty());
  EXPECT_TRUE(lEmpty->Eof() && lEmpty->Bof());
  EXPECT_EQ(lEmpty->RecordCount(), 0);
  EXPECT_EQ(lEmpty->RecNo(), 0);
  EXPECT_FALSE(lEmpty->Value(0).isValid());
}

TEST_F(DBDatasetTest, UniDirectionalKeepsOnlyTheCurrentRow) {
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT PartNo FROM Prices ORDER BY PartNo"), dsSQL, false);
  ASSERT_TRUE(lDS);
  lDS->SetUniDirectional(true);
  ASSERT_TRUE(lDS->Open());
  QStringList lSeen;
  for (; !lDS->Eof(); lDS->Next()) lSeen.append(*lDS->AsString(0));
  EXPECT_EQ(lSeen, QStringList({"7QX2011", "7QX2021", "7QX2031"}));
  EXPECT_EQ(lDS->RecordCount(), -1);
  lDS->Prior();
  EXPECT_EQ(lDS->AsString(0), "7QX2031");
  lDS->First();  // runs the statement again
  EXPECT_EQ(lDS->AsString(0), "7QX2011");
}

TEST_F(DBDatasetTest, RequeryBindsNewValuesAndCloneRepeatsTheQuery) {
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT Qty FROM Prices WHERE PartNo = ?"), dsSQL,
                             {QStringLiteral("7qx2011")});
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->AsInteger(0), 10);
  ASSERT_TRUE(lDS->Requery({QStringLiteral("7QX2031")}));
  EXPECT_EQ(lDS->AsInteger(0), 5);
  EXPECT_FALSE(lDS->Requery({}));  // a parameter without a value
  lDS->SetTag(7);
  ASSERT_TRUE(lDS->Requery({QStringLiteral("7QX2031")}));
  auto lClone = vDB->CloneDataSet(lDS.get());
  ASSERT_TRUE(lClone);
  EXPECT_EQ(lClone->AsInteger(0), 5);
  EXPECT_EQ(lClone->CommandText(), lDS->CommandText());
}

TEST_F(DBDatasetTest, BoundValuesKeepTheirTypes) {
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Prices VALUES (?, ?, ?, ?, ?, ?)"),
                              {QStringLiteral("Öse ß"), 1.5, QDateTime(QDate(2025, 3, 1), QTime(8, 30)), true,
                               std::numeric_limits<double>::quiet_NaN(), QVariant()}));
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT *, typeof(Cipher) AS CipherType FROM Prices WHERE PartNo = ?"),
                             dsSQL, {QStringLiteral("ÖSE SS")});
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->IsEmpty());  // no expansion of ß
  ASSERT_TRUE(lDS->Requery({QStringLiteral("öSE ß")}));
  ASSERT_FALSE(lDS->IsEmpty());
  EXPECT_EQ(lDS->AsString(QStringLiteral("PartNo")), "Öse ß");
  EXPECT_EQ(lDS->AsDateTime(QStringLiteral("ValidFrom")), QDateTime(QDate(2025, 3, 1), QTime(8, 30)));
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("IsNet")), 1);
  EXPECT_EQ(lDS->AsString(QStringLiteral("CipherType")), "blob");  // a NaN is kept, not turned into NULL
  EXPECT_TRUE(std::isnan(*lDS->AsFloat(QStringLiteral("Cipher"))));
  EXPECT_TRUE(lDS->IsNull(QStringLiteral("Qty")));
}

TEST_F(DBDatasetTest, DataSetsCloseWithTheirHandle) {
  auto lDS = vDB->GetDataset(QStringLiteral("Prices"), dsTable);
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->Handler(), vDB.get());
  vDB->CloseDatabase();
  EXPECT_FALSE(lDS->Active());
  EXPECT_EQ(lDS->Handler(), nullptr);
  EXPECT_FALSE(lDS->Open());
  vDB.reset();  // the data set outlives its handle safely
  EXPECT_FALSE(lDS->Value(0).isValid());
}
