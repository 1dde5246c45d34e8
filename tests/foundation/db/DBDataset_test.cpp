/*
 * Checks how stored SQLite values become typed ones and how a data set moves over the rows of a
 * query. The DBValue functions are tested alone first; the fixtures then create a small database
 * per test and read it through the getters of tDBDataset. A data set works in one of two ways:
 * buffered, keeping its rows so that it can go back and count, or forward only, holding just the
 * current row. Both have to give the same values, and both report a read error through Failed,
 * because Eof alone looks like a normal end. The data sets depend on the tDBHandler that made them
 * and close with it.
 */
#include "foundation/db/DBDataset.h"

#include <QtEndian>
#include <cmath>
#include <limits>

#include "DBTestSupport.h"
#include "foundation/db/DBDateText.h"

namespace {

// A double as eight bytes in little-endian order, whatever the byte order of the machine, so the
// expected bytes are the same everywhere.
QVariant Blob(double d) {
  QByteArray b(8, '\0');
  qToLittleEndian<double>(d, b.data());
  return b;
}

}  // namespace

// The conversions return optionals, so EXPECT_FALSE on a result asks whether there is no value at
// all.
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
  // A tie goes to the even neighbour: 2.5 becomes 2 and -3.5 becomes -4, while 2.6 is simply
  // nearer to 3.
  EXPECT_EQ(ToInteger(QVariant(2.5)), 2);
  EXPECT_EQ(ToInteger(QVariant(-3.5)), -4);
  // Blanks around a number are ignored, but the whole remaining text has to be a number, so "17a"
  // gives nothing instead of 17.
  EXPECT_EQ(ToInteger(QVariant(QStringLiteral(" 17 "))), 17);
  EXPECT_FALSE(ToInteger(QVariant(QStringLiteral("17a"))));
  EXPECT_EQ(ToFloat(QVariant(QStringLiteral("3.5"))), 3.5);  // stored texts use ".", whatever the locale
  EXPECT_FALSE(ToFloat(QVariant(QStringLiteral("3,5"))));
  EXPECT_EQ(ToBoolean(QVariant(qlonglong(-1))), true);
  // There is a value here, and it is false. EXPECT_FALSE would ask for a missing value instead.
  EXPECT_EQ(ToBoolean(QVariant(qlonglong(0))), false);
  EXPECT_EQ(ToBoolean(QVariant(QStringLiteral("True"))), true);
  // A word that is not known as a truth value gives no value and is not taken for false.
  EXPECT_FALSE(ToBoolean(QVariant(QStringLiteral("vielleicht"))));
  // Text becomes its UTF-8 bytes, two for this letter.
  EXPECT_EQ(ToBytes(QVariant(QStringLiteral("Ä"))), QByteArray("\xC3\x84"));
}

TEST(DBValue, CurrencyIsRoundedToFourDecimals) {
  struct tCase {
    // The limit lies at half of the fourth decimal: 1.00004 falls to 1.0 and 1.00006 rises to
    // 1.0001. The sum of 0.1 and 0.2 loses the small error it has as a double.
    double In, Out;
  } const kCases[] = {{42.0, 42.0}, {1.00004, 1.0}, {1.00006, 1.0001}, {-3.14159, -3.1416}, {0.1 + 0.2, 0.3},
                      {123456789.12345678, 123456789.1235}};
  for (const tCase& c : kCases) EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(c.In)), c.Out) << c.In;
  EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(qlonglong(7))), 7.0);
  // Numbers stored as text are rounded in the same way.
  EXPECT_DOUBLE_EQ(*DBValue::ToCurrency(QVariant(QStringLiteral("2.71828"))), 2.7183);
}

// Seconds and the time may be missing, and a blank or a "T" may separate the parts. Fractions are
// kept to the millisecond: .25 is 250 ms, and .123456 is cut to 123 ms.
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
  // Refused are the day-first form, a day the month does not have, and a valid date with something
  // behind it.
  for (const QString& lBad : {QStringLiteral("21.09.1974"), QStringLiteral("2024-02-30"), QStringLiteral("2024-02-29x")})
    EXPECT_FALSE(DBValue::ToDateTime(QVariant(lBad))) << lBad.toStdString();
  EXPECT_EQ(DBValue::DateTimeToText(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))), "2024-02-29 13:45:10");
  // Milliseconds are written only when they are not zero, and then with three digits, so that 5 ms
  // does not read back as half a second.
  EXPECT_EQ(DBValue::DateTimeToText(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 5))), "2024-02-29 13:45:10.005");
}

// Read for the written date and time only: in UTC, so no zone can move a
// time (02:30 falls in a daylight-saving gap in many zones).
TEST(DBValue, DateTextsReadInUTCKeepTheWrittenTime) {
  struct tCase {
    QString Text;
    QDate Date;
    QTime Time;  // invalid: the text is no date
  } const kCases[] = {
      {"2024-03-31 02:30:00", {2024, 3, 31}, {2, 30}},
      {" 2023-07-01 ", {2023, 7, 1}, {0, 0}},
      {"2024-02-29T13:45", {2024, 2, 29}, {13, 45}},
      {"2024-02-29 13:45:10.5", {2024, 2, 29}, {13, 45, 10, 500}},
      {"2024-02-29 24:00:00", {}, {}},
      {"2024-02-29 13:4x", {}, {}},
      {"2024-0a-01", {}, {}},
      {"0000-01-01", {}, {}},
      {"2023-02-29", {}, {}},
  };
  // The refused texts have hour 24, a letter among the digits, year 0, which QDate does not know,
  // or 29 February in a year without one.
  for (const tCase& c : kCases) {
    const QDateTime lValue = DBValue::ParseDateTimeText(c.Text, Qt::UTC);
    EXPECT_EQ(lValue.isValid(), c.Time.isValid()) << c.Text.toStdString();
    // Only texts that are dates have something further to compare.
    if (!c.Time.isValid()) continue;
    EXPECT_EQ(lValue.date(), c.Date) << c.Text.toStdString();
    EXPECT_EQ(lValue.time(), c.Time) << c.Text.toStdString();
    EXPECT_EQ(lValue.timeSpec(), Qt::UTC);
  }
}

// A double may be stored as a blob of its eight bytes, which keeps values that would be lost as a
// number, such as a NaN.
TEST(DBValue, EightByteValuesKeepTheirBits) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // A NaN is not equal to itself, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan(*DBValue::ToFloat(Blob(kNaN))));
  EXPECT_EQ(DBValue::ToFloat(Blob(-12.5)), -12.5);
  EXPECT_EQ(DBValue::ToBytes(QVariant(-12.5)), Blob(-12.5).toByteArray());
  // Only a blob of eight bytes can be a double; three bytes give no value.
  EXPECT_FALSE(DBValue::ToFloat(QVariant(QByteArray("abc"))));
}

// Fixture with three prices that sort by part number. The middle one is NULL wherever the table
// allows it, so a test can go from a full row to an empty one with a single Next.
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
  // Field names ignore case, and an unknown name gives -1.
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("partno")), 0);
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("VALIDFROM")), 2);
  EXPECT_EQ(lDS->FieldIndex(QStringLiteral("Missing")), -1);
  EXPECT_EQ(lDS->FieldDeclType(1), "CURRENCY REAL");
  EXPECT_EQ(lDS->AsString(QStringLiteral("partno")), "7QX2011");
  // Both getters read the same stored 12.34567; only AsCurrency rounds it.
  EXPECT_DOUBLE_EQ(*lDS->AsCurrency(QStringLiteral("Price")), 12.3457);
  EXPECT_DOUBLE_EQ(*lDS->AsFloat(QStringLiteral("Price")), 12.34567);
  EXPECT_EQ(lDS->AsDateTime(QStringLiteral("ValidFrom")), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
  EXPECT_EQ(lDS->AsBoolean(QStringLiteral("IsNet")), true);
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("Qty")), 10);
  EXPECT_TRUE(lDS->IsNull(QStringLiteral("Cipher")));
  // A missing field reads like a NULL, so a misspelt name shows no error here.
  EXPECT_FALSE(lDS->AsString(QStringLiteral("Missing")));
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "7QX2021");
  // Getters that do not suit the field are asked too: a NULL is empty for each of them.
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
  // An open data set already stands on its first row. Bof is true there and RecNo counts from 1.
  EXPECT_TRUE(lDS->Bof());
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->RecNo(), 1);
  // There is no row before the first, so the position stays and the value can still be read.
  lDS->Prior();
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->AsString(0), "7QX2011");
  lDS->Next();
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "7QX2031");
  // Standing on the last row is not the end yet; it takes one more Next. Loops that test Eof
  // before reading depend on this to get the last row.
  EXPECT_FALSE(lDS->Eof());
  lDS->Next();
  EXPECT_TRUE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "7QX2031");  // stays on the last row
  // The position at Eof is still that of the last row, so Prior goes to the second row and not to
  // the third.
  lDS->Prior();
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "7QX2021");
  EXPECT_EQ(lDS->RecordCount(), 3);
  // Last sets Eof at once, unlike reaching the same row with Next.
  lDS->Last();
  EXPECT_TRUE(lDS->Eof());
  EXPECT_EQ(lDS->RecNo(), 3);
  lDS->First();
  EXPECT_EQ(lDS->AsString(0), "7QX2011");

  auto lEmpty = vDB->GetDataset(QStringLiteral("SELECT * FROM Prices WHERE 0"), dsSQL);
  ASSERT_TRUE(lEmpty);
  EXPECT_TRUE(lEmpty->Active());
  EXPECT_TRUE(lEmpty->IsEmpty());
  // Without rows both ends are true together, RecNo is 0 and reading a field gives an invalid
  // value.
  EXPECT_TRUE(lEmpty->Eof() && lEmpty->Bof());
  EXPECT_EQ(lEmpty->RecordCount(), 0);
  EXPECT_EQ(lEmpty->RecNo(), 0);
  EXPECT_FALSE(lEmpty->Value(0).isValid());
}

TEST_F(DBDatasetTest, UniDirectionalKeepsNoRowPastTheEnd) {
  // The last argument keeps the data set closed, so the way of reading can be set before the first
  // row is fetched.
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT PartNo FROM Prices ORDER BY PartNo"), dsSQL, false);
  ASSERT_TRUE(lDS);
  lDS->SetUniDirectional(true);
  ASSERT_TRUE(lDS->Open());
  QStringList lSeen;
  for (; !lDS->Eof(); lDS->Next()) lSeen.append(*lDS->AsString(0));
  EXPECT_EQ(lSeen, QStringList({"7QX2011", "7QX2021", "7QX2031"}));
  // Forward reading does not know the number of rows, even after passing all of them, and says so
  // with -1.
  EXPECT_EQ(lDS->RecordCount(), -1);
  // Past the last row the statement holds no row any more.
  lDS->Prior();
  // Unlike a buffered data set, which stays on its last row, there is nothing to go back to here.
  EXPECT_FALSE(lDS->AsString(0));
  lDS->First();  // runs the statement again
  EXPECT_EQ(lDS->AsString(0), "7QX2011");
}

// Forward reading: the rows of one query, read forward and buffered side by
// side, give the same values through every getter.
class DBForwardTest : public tDBTest {
 protected:
  void SetUp() override {
    tDBTest::SetUp();
    vDB = NewDB(
        QStringLiteral("forward.db"),
        QStringLiteral("CREATE TABLE Parts (PartNo TEXT COLLATE NOCASEU, Price CURRENCY REAL, Qty INTEGER, "
                       "ValidFrom DATETIME, Cipher BLOB);"));
    // The values are picked for their conversions: a row of NULLs, a number between blanks, texts
    // that are no dates, a NaN, and the largest 64-bit integer, which a double cannot hold
    // exactly. Other tests rely on the order of these rows.
    const QVariantList kRows[] = {
        {QStringLiteral("7QX2 214-1KG40-0XB0"), 12.34567, 10, QStringLiteral("2024-01-15 00:00:00"),
         QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("Öse ß"), 2.5, -1, QStringLiteral("2024-02-29T13:45:10.25"), QByteArray("abc")},
        {QStringLiteral(" 17 "), 1.0, 0, QStringLiteral("21.09.1974"),
         std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("True"), -3.5, qlonglong(9223372036854775807LL), QStringLiteral(""), -12.5},
        {QStringLiteral("3.5"), 444.555, 2, QStringLiteral("yes"), QByteArray("\x00\x01", 2)},
    };
    // The values are bound and not written into the SQL, which has no literal for a NaN and would
    // need escapes for the bytes.
    for (const QVariantList& lRow : kRows)
      EXPECT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Parts VALUES (?, ?, ?, ?, ?)"), lRow));
    // Typeless columns: a number stored as text, text stored where a number stands.
    EXPECT_TRUE(
        vDB->SQLExecute(QStringLiteral("CREATE TABLE Loose (a, b); INSERT INTO Loose VALUES ('42', 'x');"
                                       "INSERT INTO Loose VALUES (7.0, 'a' || char(0) || 'b');")));
  }

  // Gives an open data set that already stands on its first row, or null when that fails, which is
  // why the tests check it first.
  std::unique_ptr<tDBDataset> Forward(const QString& pSQL, const QVariantList& pParams = {}) {
    return vDB->GetForwardDataset(pSQL, dsSQL, pParams);
  }

  std::unique_ptr<tDBHandler> vDB;
};

// Two data sets run the same query and move in step, so a difference shows the row and field where
// the two ways of reading part.
TEST_F(DBForwardTest, TypedGettersGiveWhatTheBufferedRowGives) {
  // The computed columns have no declared type, and Loose has columns without any type, so the
  // getters have to go by the stored value.
  for (const char* lSQL : {"SELECT *, Price * 2 AS Twice, NULL AS Empty FROM Parts ORDER BY rowid",
                           "SELECT * FROM Loose ORDER BY rowid"}) {
    SCOPED_TRACE(lSQL);
    auto lForward = Forward(QString::fromLatin1(lSQL));
    auto lBuffered = vDB->GetDataset(QString::fromLatin1(lSQL), dsSQL);
    ASSERT_TRUE(lForward && lBuffered);
    EXPECT_TRUE(lForward->UniDirectional());
    EXPECT_FALSE(lBuffered->UniDirectional());
    int lRows = 0;
    for (; !lBuffered->Eof(); lBuffered->Next(), lForward->Next(), ++lRows) {
      ASSERT_FALSE(lForward->Eof());
      EXPECT_EQ(lForward->RecNo(), lBuffered->RecNo());
      for (int i = -1; i <= lBuffered->FieldCount(); ++i) {  // one before and one after the fields too
        SCOPED_TRACE(testing::Message() << "row " << lRows << ", field " << i);
        // EXPECT_EQ would fail on two NaN values though they agree, so that case is tested with
        // isnan and leaves out the comparisons that would meet the same problem.
        const std::optional<double> lFloat = lForward->AsFloat(i);
        if (lFloat && std::isnan(*lFloat)) {
          EXPECT_TRUE(std::isnan(*lBuffered->AsFloat(i)));
        } else {
          EXPECT_EQ(lFloat, lBuffered->AsFloat(i));
          EXPECT_EQ(lForward->AsCurrency(i), lBuffered->AsCurrency(i));
          EXPECT_EQ(lForward->Value(i), lBuffered->Value(i));
        }
        EXPECT_EQ(lForward->AsString(i), lBuffered->AsString(i));
        EXPECT_EQ(lForward->AsInteger(i), lBuffered->AsInteger(i));
        EXPECT_EQ(lForward->AsBoolean(i), lBuffered->AsBoolean(i));
        EXPECT_EQ(lForward->AsDateTime(i), lBuffered->AsDateTime(i));
        EXPECT_EQ(lForward->AsBytes(i), lBuffered->AsBytes(i));
        EXPECT_EQ(lForward->IsNull(i), lBuffered->IsNull(i));
      }
    }
    // Makes sure that rows were really compared and the loop did not end at once.
    EXPECT_GT(lRows, 1);
    EXPECT_TRUE(lForward->Eof());
    EXPECT_FALSE(lForward->Failed());
  }
}

TEST_F(DBForwardTest, ValuesAndNullsOfTheCurrentRow) {
  auto lDS = Forward(QStringLiteral("SELECT * FROM Parts ORDER BY rowid"));
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->AsString(0), "7QX2 214-1KG40-0XB0");
  EXPECT_DOUBLE_EQ(*lDS->AsFloat(1), 12.34567);
  EXPECT_DOUBLE_EQ(*lDS->AsCurrency(1), 12.3457);
  EXPECT_EQ(lDS->AsInteger(2), 10);
  EXPECT_EQ(lDS->AsString(2), "10");
  EXPECT_EQ(lDS->AsBoolean(2), true);
  EXPECT_EQ(lDS->AsDateTime(3), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
  EXPECT_TRUE(lDS->IsNull(4));
  EXPECT_FALSE(lDS->IsNull(0));
  lDS->Next();
  // The second row is NULL in every column, so no getter may still show a value of the first.
  for (int i = 0; i < lDS->FieldCount(); ++i) {
    EXPECT_TRUE(lDS->IsNull(i)) << i;
    EXPECT_FALSE(lDS->Value(i).isValid()) << i;
    EXPECT_FALSE(lDS->AsString(i)) << i;
    EXPECT_FALSE(lDS->AsInteger(i)) << i;
    EXPECT_FALSE(lDS->AsFloat(i)) << i;
    EXPECT_FALSE(lDS->AsBoolean(i)) << i;
  }
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "Öse ß");
  EXPECT_EQ(lDS->AsInteger(1), 2);  // a tie goes to the even neighbour
  // Any number other than zero is true: 10 in the first row and -1 in this one.
  EXPECT_EQ(lDS->AsBoolean(2), true);
  EXPECT_EQ(lDS->AsBytes(4), QByteArray("abc"));
}

TEST_F(DBForwardTest, FieldsByNameWithoutRegardToCase) {
  auto lDS = Forward(
      QStringLiteral("SELECT PartNo, Qty, 1 AS Dup, 2 AS DUP, 3 AS \"Größe\" FROM Parts ORDER BY rowid"));
  ASSERT_TRUE(lDS);
  // Ignoring case works beyond ASCII, so "größe" finds "Größe". The ß is not expanded to SS, which
  // is why "GRÖSSE" finds nothing.
  struct tCase {
    const char* Name;
    int Index;
  } const kCases[] = {{"PartNo", 0}, {"partno", 0}, {"QTY", 1},     {"Dup", 2},      {"DUP", 2},
                      {"dup", 2},    {"größe", 4},  {"GRÖSSE", -1}, {"Missing", -1}, {"", -1}};
  for (const tCase& c : kCases) {
    const QString lName = QString::fromUtf8(c.Name);
    EXPECT_EQ(lDS->FieldIndex(lName), c.Index) << c.Name;
    EXPECT_EQ(lDS->FieldExists(lName), c.Index >= 0) << c.Name;
  }
  // The first of two columns of one name answers, whichever spelling is asked.
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("DUP")), 1);
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("qty")), 10);
  EXPECT_EQ(lDS->AsString(QStringLiteral("PARTNO")), "7QX2 214-1KG40-0XB0");
  EXPECT_FALSE(lDS->AsString(QStringLiteral("Missing")));
  EXPECT_TRUE(lDS->IsNull(QStringLiteral("Missing")));
  EXPECT_EQ(lDS->FieldName(1), "Qty");
}

TEST_F(DBForwardTest, AtEofThereIsNoRowToRead) {
  // The filter leaves two rows, those with Qty 10 and 2. NULL, -1, 0 and the largest integer fall
  // outside the range.
  auto lDS = Forward(QStringLiteral("SELECT PartNo FROM Parts WHERE Qty BETWEEN 1 AND 99 ORDER BY rowid"));
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->RecNo(), 1);
  lDS->Next();
  EXPECT_FALSE(lDS->Bof());
  EXPECT_EQ(lDS->AsString(0), "3.5");
  EXPECT_EQ(lDS->RecNo(), 2);
  lDS->Next();
  EXPECT_TRUE(lDS->Eof());
  for (int lRound = 0; lRound < 2; ++lRound) {  // Next at Eof stays there
    EXPECT_TRUE(lDS->Eof());
    EXPECT_TRUE(lDS->Active());
    EXPECT_FALSE(lDS->IsEmpty());
    // RecNo keeps the number of the last row and IsEmpty stays false, so neither tells whether a
    // row can be read; Eof does.
    EXPECT_EQ(lDS->RecNo(), 2);
    EXPECT_FALSE(lDS->Value(0).isValid());
    EXPECT_FALSE(lDS->AsString(0));
    EXPECT_TRUE(lDS->IsNull(0));
    lDS->Next();
  }
  EXPECT_FALSE(lDS->Failed());

  auto lEmpty = Forward(QStringLiteral("SELECT PartNo FROM Parts WHERE 0"));
  ASSERT_TRUE(lEmpty);
  EXPECT_TRUE(lEmpty->IsEmpty());
  EXPECT_TRUE(lEmpty->Eof() && lEmpty->Bof());
  // Without rows RecNo is 0, which tells an empty result from one read to its end.
  EXPECT_EQ(lEmpty->RecNo(), 0);
  EXPECT_FALSE(lEmpty->AsString(0));
}

// Going back would need rows that are no longer held. Prior and Last write a message and leave the
// row as it is, while First works because it can run the statement again.
TEST_F(DBForwardTest, PriorAndLastAreRefusedFirstRunsAgain) {
  TLogCapture lLog;
  auto lDS = Forward(QStringLiteral("SELECT PartNo FROM Parts WHERE Qty BETWEEN 1 AND 99 ORDER BY rowid"));
  ASSERT_TRUE(lDS);
  lDS->First();
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->AsString(0), "7QX2 214-1KG40-0XB0");
  lDS->Next();
  lDS->Prior();
  // The refused Prior sets Bof although the second row is current, so a backward loop that waits
  // for Bof ends.
  EXPECT_TRUE(lDS->Bof());
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "3.5");
  lDS->Last();
  // A refused Last does not set Eof, so rows not yet read are not taken as done.
  EXPECT_FALSE(lDS->Eof());
  EXPECT_EQ(lDS->AsString(0), "3.5");
  EXPECT_EQ(lDS->RecordCount(), -1);
  // Each refusal is logged once, with the statement, so the place that called it can be found.
  EXPECT_EQ(lLog.Count(QStringLiteral("Data set reads forward only, Prior refused: SELECT PartNo")), 1);
  EXPECT_EQ(lLog.Count(QStringLiteral("Data set reads forward only, Last refused: SELECT PartNo")), 1);
  // Moves past the last row, to show that First leaves Eof again.
  lDS->Next();
  lDS->First();
  EXPECT_FALSE(lDS->Eof());
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->AsString(0), "7QX2 214-1KG40-0XB0");
  lDS->Next();
  EXPECT_EQ(lDS->AsString(0), "3.5");
}

// Switching loses no row still to come. Rows already buffered are used up first, and buffering
// that starts later begins at the current row.
TEST_F(DBForwardTest, TheWayOfReadingChangesOnAnOpenDataSet) {
  const QString kSQL = QStringLiteral("SELECT Qty FROM Parts WHERE Qty IS NOT NULL ORDER BY rowid");
  auto lDS = vDB->GetDataset(kSQL, dsSQL);
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->RecordCount(), 5);  // every row is held now
  lDS->Next();
  lDS->SetUniDirectional(true);  // the rows held ahead are still read
  QList<qint64> lSeen;
  for (; !lDS->Eof(); lDS->Next()) lSeen.append(*lDS->AsInteger(0));
  // Starts with -1 because Next had passed the 10 before the switch.
  EXPECT_EQ(lSeen, QList<qint64>({-1, 0, 9223372036854775807LL, 2}));

  lDS = Forward(kSQL);
  ASSERT_TRUE(lDS);
  lDS->Next();
  lDS->SetUniDirectional(false);  // buffered from the current row on
  lDS->Next();
  EXPECT_EQ(lDS->AsInteger(0), 0);
  lDS->Prior();
  EXPECT_EQ(lDS->AsInteger(0), -1);
  // Buffering began at the second row, so -1 is the earliest one held and Prior cannot go further
  // back.
  lDS->Prior();  // the rows before are gone
  EXPECT_TRUE(lDS->Bof());
  EXPECT_EQ(lDS->AsInteger(0), -1);
  // The count and RecNo include the row read before the buffering began: one dropped and four held
  // make 5.
  EXPECT_EQ(lDS->RecordCount(), 5);
  lDS->Last();
  EXPECT_EQ(lDS->AsInteger(0), 2);
  EXPECT_EQ(lDS->RecNo(), 5);
  // The first row is not in the buffer, so getting 10 here means that the statement ran again.
  lDS->First();
  EXPECT_EQ(lDS->AsInteger(0), 10);

  // The source is a temporary that is gone after this statement, so the clone must not depend on
  // it. It takes over the way of reading.
  auto lClone = vDB->CloneDataSet(Forward(kSQL).get());
  ASSERT_TRUE(lClone);
  EXPECT_TRUE(lClone->UniDirectional());
}

TEST_F(DBForwardTest, AReadErrorIsReportedNotTakenForTheEnd) {
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("CREATE TABLE Numbers (v INTEGER)")));
  // The smallest integer is third and the 4 comes after it, so a read that went on past the error
  // would show a 4.
  for (const qlonglong v : {1LL, 2LL, std::numeric_limits<qlonglong>::min(), 4LL})
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Numbers VALUES (?)"), {v}));
  // abs() of the smallest integer overflows: the third step fails.
  const QString kSQL = QStringLiteral("SELECT abs(v) FROM Numbers ORDER BY rowid");
  for (const bool lForward : {true, false}) {
    SCOPED_TRACE(lForward ? "forward" : "buffered");
    TLogCapture lLog;
    auto lDS = vDB->GetDataset(kSQL, dsSQL);
    ASSERT_TRUE(lDS);
    // The data set opens buffered and is switched before the first Next, so both rounds meet the
    // error in their own way of reading.
    lDS->SetUniDirectional(lForward);
    QList<qint64> lSeen;
    for (; !lDS->Eof(); lDS->Next()) lSeen.append(*lDS->AsInteger(0));
    EXPECT_EQ(lSeen, QList<qint64>({1, 2}));
    // Eof ended the loop as it would after the last row; only Failed shows that rows are missing.
    EXPECT_TRUE(lDS->Failed());
    EXPECT_TRUE(lLog.Contains(QStringLiteral("Error Opening Table ESQLiteError integer overflow")));
    lDS->Close();
    EXPECT_TRUE(lDS->Failed());  // until the next Open
    ASSERT_TRUE(lDS->Open());
    // A new Open clears the mark. The first row reads well again, since the error comes only at
    // the third.
    EXPECT_FALSE(lDS->Failed());
  }
  // The filter leaves out the failing value, which shows that a normal end does not set Failed.
  auto lDone = Forward(QStringLiteral("SELECT abs(v) FROM Numbers WHERE v > 0"));
  ASSERT_TRUE(lDone);
  while (!lDone->Eof()) lDone->Next();
  EXPECT_FALSE(lDone->Failed());
}

// The statement is kept while its values change, and a clone takes over both.
TEST_F(DBDatasetTest, RequeryBindsNewValuesAndCloneRepeatsTheQuery) {
  // The part number is given in lower case and is found through the collation of the column.
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT Qty FROM Prices WHERE PartNo = ?"), dsSQL,
                             {QStringLiteral("7qx2011")});
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->AsInteger(0), 10);
  ASSERT_TRUE(lDS->Requery({QStringLiteral("7QX2031")}));
  EXPECT_EQ(lDS->AsInteger(0), 5);
  // Refused, because a parameter left unbound would count as NULL and quietly find nothing.
  EXPECT_FALSE(lDS->Requery({}));  // a parameter without a value
  lDS->SetTag(7);
  ASSERT_TRUE(lDS->Requery({QStringLiteral("7QX2031")}));
  auto lClone = vDB->CloneDataSet(lDS.get());
  ASSERT_TRUE(lClone);
  // The value 5 belongs to the last Requery; with the values of the first call it would be 10.
  EXPECT_EQ(lClone->AsInteger(0), 5);
  EXPECT_EQ(lClone->CommandText(), lDS->CommandText());
}

TEST_F(DBDatasetTest, BoundValuesKeepTheirTypes) {
  // SQLite turns a NaN bound as a number into NULL, so it has to travel as a blob. The date goes
  // in as text and reads back to the same time.
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("INSERT INTO Prices VALUES (?, ?, ?, ?, ?, ?)"),
                              {QStringLiteral("Öse ß"), 1.5, QDateTime(QDate(2025, 3, 1), QTime(8, 30)), true,
                               std::numeric_limits<double>::quiet_NaN(), QVariant()}));
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT *, typeof(Cipher) AS CipherType FROM Prices WHERE PartNo = ?"),
                             dsSQL, {QStringLiteral("ÖSE SS")});
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->IsEmpty());  // no expansion of ß
  // The collation matches Ö with ö but keeps ß, so this spelling finds the row that "ÖSE SS" did
  // not.
  ASSERT_TRUE(lDS->Requery({QStringLiteral("öSE ß")}));
  ASSERT_FALSE(lDS->IsEmpty());
  EXPECT_EQ(lDS->AsString(QStringLiteral("PartNo")), "Öse ß");
  EXPECT_EQ(lDS->AsDateTime(QStringLiteral("ValidFrom")), QDateTime(QDate(2025, 3, 1), QTime(8, 30)));
  EXPECT_EQ(lDS->AsInteger(QStringLiteral("IsNet")), 1);
  EXPECT_EQ(lDS->AsString(QStringLiteral("CipherType")), "blob");  // a NaN is kept, not turned into NULL
  EXPECT_TRUE(std::isnan(*lDS->AsFloat(QStringLiteral("Cipher"))));
  EXPECT_TRUE(lDS->IsNull(QStringLiteral("Qty")));
}

// A data set can outlive its connection. Closing the handle closes the data set and clears its
// pointer, so Open then fails instead of reaching a handle that is gone.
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
