// Row sources of the condition import: lines split into fields, the read-ahead
// cycle, encodings, the line cap, and a workbook sheet's numeric cells.
#include "customers/CommonImportClasses.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"

// Readable test failures.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

// Keeps a Null apart from an empty text, which would look the same once the fields of a row are
// joined.
QString Show(const TCommonImportField& pField) {
  return VarIsNull(pField.Value) ? QStringLiteral("<null>") : pField.Value.toString();
}

struct TLineCase {
  const char* vName;
  QByteArray vBytes;
  const char* vDelimiter;
  const char* vDivider;
  // Every row the read cycle hands out, fields joined by "|".
  QStringList vRows;
  QStringList vHeader;
  // Fields found in the line itself, which may be fewer or more than the header names: under A;B;C
  // the line "4" counts 1, and under MLFB;EAN the line "4711; ;0815" counts 3.
  QList<int> vColCounts;
};

class CommonImportFileHandleCSV : public ::testing::Test {
 protected:
  // Uses EXPECT because gtest's ASSERT needs a function returning void, so a failed write marks
  // the test as failed but still returns the path. Calls with the default name share one path;
  // sources living side by side need names of their own.
  QString Write(const QByteArray& pBytes, const QString& pName = QStringLiteral("rows.txt")) {
    const QString lPath = vDir.filePath(pName);
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }
  QTemporaryDir vDir;
};

TEST_F(CommonImportFileHandleCSV, ReadCycleSeesEveryLineOnce) {
  // The header fixes how many values a row hands out: with "a;b;;" under four names the third
  // value is an empty text and the fourth stays Null. In the last case the lone byte E4 is not
  // valid UTF-8, so the whole file is read as Windows-1252 and the valid pair C3 A4 turns into two
  // characters. The byte-order mark has a literal of its own, since a following A would be taken
  // into the hex escape.
  const TLineCase lCases[] = {
      {"unquoted values are trimmed",
       "MLFB;EAN\r\n4711; ;0815\r\n",
       "",
       ";",
       {"4711|"},
       {"MLFB", "EAN"},
       {3}},
      {"a divider inside quotes belongs to the value",
       "A;B\r\n'a;b';c\r\n",
       "'",
       ";",
       {"a;b|c"},
       {"A", "B"},
       {2}},
      {"text after the closing quote is lost", "A;B\r\n'a'x;b\r\n", "'", ";", {"a|b"}, {"A", "B"}, {2}},
      {"a doubled quote ends the value", "A;B\r\n'a''b';c\r\n", "'", ";", {"a|c"}, {"A", "B"}, {2}},
      {"quoted values keep their blanks", "A\r\n' a '\r\n", "'", ";", {" a "}, {"A"}, {1}},
      {"a short line leaves Null, not the line before",
       "A;B;C\r\n1;2;3\r\n4\r\n",
       "",
       ";",
       {"1|2|3", "4|<null>|<null>"},
       {"A", "B", "C"},
       {3, 1}},
      {"trailing dividers count as one empty field",
       "A;B;C;D\r\na;b;;\r\n",
       "",
       ";",
       {"a|b||<null>"},
       {"A", "B", "C", "D"},
       {3}},
      {"an empty line is an empty row",
       "A;B\r\n\r\nx;y\r\n",
       "",
       ";",
       {"|<null>", "x|y"},
       {"A", "B"},
       {0, 2}},
      {"a header alone gives one empty row", "A;B\r\n", "", ";", {"|<null>"}, {"A", "B"}, {0}},
      {"a header without line end too", "A;B", "", ";", {"|<null>"}, {"A", "B"}, {0}},
      {"a blank in the header stays in the name",
       "MLFB ;EAN\r\n1;2\r\n",
       "",
       ";",
       {"1|2"},
       {"MLFB ", "EAN"},
       {2}},
      {"lines ending in LF alone", "A\tB\nx\ty\n", "", "\t", {"x|y"}, {"A", "B"}, {2}},
      {"Windows-1252 by default", "A\r\nGr\xFC\xDF\r\n", "", ";", {"Grüß"}, {"A"}, {1}},
      {"valid UTF-8 with non-ASCII bytes", "A\r\nGr\xC3\xBC\xC3\x9F\r\n", "", ";", {"Grüß"}, {"A"}, {1}},
      {"a byte-order mark is not part of the first name",
       "\xEF\xBB\xBF"
       "A;B\r\n\xC3\xA4;b\r\n",
       "",
       ";",
       {"ä|b"},
       {"A", "B"},
       {2}},
      {"a byte-order mark before plain ASCII",
       "\xEF\xBB\xBF"
       "A\r\nx\r\n",
       "",
       ";",
       {"x"},
       {"A"},
       {1}},
      {"one broken sequence makes it Windows-1252", "A\r\n\xC3\xA4 \xE4\r\n", "", ";", {"Ã¤ ä"}, {"A"}, {1}},
  };
  for (const TLineCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // A source can be opened only once, so each case takes a new one.
    TCommonImportFileHandleCSV lSource;
    // Delimiter and divider are set before Open, which already splits the header line with them.
    lSource.SetTextDelimiter(QString::fromLatin1(c.vDelimiter));
    lSource.SetFieldDivider(QString::fromLatin1(c.vDivider));
    ASSERT_TRUE(lSource.SetImportFilename(Write(c.vBytes)));
    ASSERT_TRUE(lSource.Open());
    QStringList lHeader;
    for (int i = 0; i < lSource.FieldCount(); ++i) lHeader << lSource.ValueByIndex(i).Fieldname;
    EXPECT_EQ(lHeader, c.vHeader);
    QStringList lRows;
    QList<int> lColCounts;
    // Open has loaded the first row, so Eof is asked before a row is used and MoveNext comes last.
    // A header alone still passes through the loop once, with an empty first value and Null in the
    // second.
    while (!lSource.Eof()) {
      QStringList lFields;
      for (int i = 0; i < lSource.FieldCount(); ++i) lFields << Show(lSource.ValueByIndex(i));
      lRows << lFields.join(QLatin1Char('|'));
      lColCounts << lSource.SourceColCount();
      lSource.MoveNext();
      // The longest case has two rows, so an eleventh can only mean that Eof never comes; the
      // ASSERT then leaves the whole test instead of looping forever.
      ASSERT_LE(lRows.size(), 10) << "the cycle does not end";
    }
    EXPECT_EQ(lRows, c.vRows);
    EXPECT_EQ(lColCounts, c.vColCounts);
    // Eof is also reached after a read error, so this is what tells a complete file from a broken
    // one.
    EXPECT_FALSE(lSource.ReadFailed());
  }
}

TEST_F(CommonImportFileHandleCSV, LookupsByName) {
  TCommonImportFileHandleCSV lSource;
  lSource.SetFieldDivider(QStringLiteral(";"));
  // C4 is Ä in Windows-1252. The second line end makes an empty data line, which IsEmptyLine needs
  // below.
  ASSERT_TRUE(lSource.SetImportFilename(Write("MLFB ;Ean;\xC4rger\r\n\r\n")));
  ASSERT_TRUE(lSource.Open());
  EXPECT_EQ(lSource.GetFieldIndex(QStringLiteral("ean")), 1);
  EXPECT_EQ(lSource.GetFieldIndex(QStringLiteral("MLFB")), -1) << "the blank belongs to the name";
  // Only a to z are folded.
  EXPECT_EQ(lSource.GetFieldIndex(QStringLiteral("Ärger")), 2);
  EXPECT_EQ(lSource.GetFieldIndex(QStringLiteral("äRGER")), -1);
  EXPECT_TRUE(lSource.IsEmptyLine());
  // An unknown name gives a field without name or value, so a caller can convert it without asking
  // first and gets 0 or an empty text.
  const TCommonImportField lMissing = lSource.ValueByName(QStringLiteral("KEZ"));
  EXPECT_TRUE(lMissing.Fieldname.isEmpty());
  EXPECT_TRUE(VarIsNull(lMissing.Value));
  EXPECT_EQ(lMissing.AsInteger(), 0);
  EXPECT_EQ(lMissing.AsString(), "");
}

TEST_F(CommonImportFileHandleCSV, IgnoredHeaderKeepsTheNamesSet) {
  TCommonImportFileHandleCSV lSource;
  lSource.SetFieldDivider(QStringLiteral(";"));
  // The count comes before the names, since AddFieldname refuses an index beyond it: with two
  // fields, index 2 fails.
  lSource.SetFieldCount(2);
  lSource.AddFieldname(0, QStringLiteral("First"));
  lSource.AddFieldname(1, QStringLiteral("Second"));
  EXPECT_FALSE(lSource.AddFieldname(2, QStringLiteral("Third")));
  // The line X;Y is passed over without replacing the names, so the first row is 1;2 and "second"
  // finds 2.
  lSource.SetIgnoreHeaderLine(true);
  ASSERT_TRUE(lSource.SetImportFilename(Write("X;Y\r\n1;2\r\n")));
  ASSERT_TRUE(lSource.Open());
  EXPECT_EQ(lSource.ValueByName(QStringLiteral("second")).AsInteger(), 2);
  EXPECT_FALSE(lSource.Open()) << "opened once";
}

TEST_F(CommonImportFileHandleCSV, MissingFileAndOverlongLineFail) {
  TCommonImportFileHandleCSV lMissing;
  EXPECT_FALSE(lMissing.SetImportFilename(vDir.filePath(QStringLiteral("none.txt"))));
  EXPECT_FALSE(lMissing.Open());
  EXPECT_TRUE(lMissing.Eof());

  // The rows before the long line are handed out; the read then ends with an error.
  QByteArray lBytes = "A;B\r\n1;2\r\n3;4\r\n";
  lBytes += QByteArray(TCommonImportFileHandleCSV::kMaxLineBytes + 1, 'x') + "\r\n5;6\r\n";
  TCommonImportFileHandleCSV lSource;
  lSource.SetFieldDivider(QStringLiteral(";"));
  ASSERT_TRUE(lSource.SetImportFilename(Write(lBytes)));
  ASSERT_TRUE(lSource.Open());
  QStringList lSeen;
  while (!lSource.Eof()) {
    lSeen << lSource.ValueByIndex(0).AsString();
    lSource.MoveNext();
  }
  EXPECT_EQ(lSeen, QStringList({"1", "3"}));
  EXPECT_TRUE(lSource.ReadFailed());

  // A header over the cap fails the open; a line of exactly the cap is read.
  TCommonImportFileHandleCSV lLongHeader;
  ASSERT_TRUE(lLongHeader.SetImportFilename(
      Write(QByteArray(TCommonImportFileHandleCSV::kMaxLineBytes + 1, 'h'), QStringLiteral("head.txt"))));
  EXPECT_FALSE(lLongHeader.Open());
  TCommonImportFileHandleCSV lAtCap;
  ASSERT_TRUE(lAtCap.SetImportFilename(Write(
      "A\r\n" + QByteArray(TCommonImportFileHandleCSV::kMaxLineBytes, 'c'), QStringLiteral("cap.txt"))));
  ASSERT_TRUE(lAtCap.Open());
  EXPECT_EQ(lAtCap.ValueByIndex(0).AsString().size(), TCommonImportFileHandleCSV::kMaxLineBytes);
  EXPECT_FALSE(lAtCap.ReadFailed());
}

TEST(CommonImportField, Conversions) {
  // Dot and comma in the texts below count as thousands and decimal marks only under a German
  // format: "1.234,5" is 1234.5.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  struct TCase {
    QVariant vValue;
    const char* vString;
    // A value that is not a whole number gives 0 and is not cut off: 2.5 gives 0, not 2.
    qint32 vInteger;
    double vFloat;
    // The amount in ten-thousandths: 12 is 120000, and 0,10005, which would be 1000.5 units, gives
    // 1000.
    qint64 vScaledCurrency;
  } const lCases[] = {
      {VarNull(), "", 0, 0, 0},
      {QString(), "", 0, 0, 0},
      {QStringLiteral(" \t12\x01 "), "12", 12, 12, 120000},
      {QStringLiteral("1.234,5"), "1.234,5", 0, 1234.5, 12345000},
      {QStringLiteral("0,10005"), "0,10005", 0, 0.10005, 1000},
      {QStringLiteral("abc"), "abc", 0, 0, 0},
      {QStringLiteral("-3"), "-3", -3, -3, -30000},
      {QVariant(7), "7", 7, 7, 70000},
      // A numeric cell keeps its value; as an amount it is read as its text.
      {QVariant(2.5), "2,5", 0, 2.5, 25000},
      {QVariant::fromValue(Currency::FromScaled(12345)), "1,2345", 0, 1.2345, 12345},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vString);
    TCommonImportField lField = TCommonImportField::Create(QStringLiteral("F"));
    lField.Value = c.vValue;
    EXPECT_EQ(lField.AsString(), QString::fromUtf8(c.vString));
    EXPECT_EQ(lField.AsInteger(), c.vInteger);
    EXPECT_DOUBLE_EQ(lField.AsFloat(), c.vFloat);
    EXPECT_EQ(lField.AsCurrency().Scaled(), c.vScaledCurrency);
  }
  // The format set above is shared beyond this test. The loop uses only EXPECT, so a failing case
  // still gets here.
  InitFormatSettings(QLocale::system());
}

TEST(CommonImportFileHandleJET, SheetValuesComeFromTheDataSet) {
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath(QStringLiteral("sheet.db"));
  ASSERT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
  auto lDB = std::make_unique<tDBHandler>(lPath, dtADOACC);
  ASSERT_TRUE(lDB->OpenDatabase());
  // The second row mixes NULL with an empty text and must still count as empty. The 2 goes into a
  // REAL column and so comes back as a double.
  ASSERT_TRUE(lDB->SQLExecute(QStringLiteral(
      "CREATE TABLE Import (MLFB TEXT, LPREIS1 REAL, Note TEXT);"
      "INSERT INTO Import VALUES ('7QX2 214-1KG40', 1234.5, ' x '), (NULL, NULL, ''), ('8ZZ1', 2, NULL);")));
  auto lDS = lDB->GetDataset(QStringLiteral("Import"), dsTable);
  ASSERT_TRUE(lDS);
  TCommonImportFileHandleJET lSource;
  // The source takes over the data set together with the database it reads from, so both last as
  // long as the rows are needed. Neither local may be used after this.
  ASSERT_TRUE(lSource.SetImportDataset(std::move(lDS), std::move(lDB)));
  ASSERT_TRUE(lSource.Open());
  EXPECT_EQ(lSource.FieldCount(), 3);
  EXPECT_EQ(lSource.SourceColCount(), 3);
  EXPECT_EQ(lSource.GetFieldIndex(QStringLiteral("lpreis1")), 1);
  QStringList lRows;
  while (!lSource.Eof()) {
    const TCommonImportField lPrice = lSource.ValueByName(QStringLiteral("LPREIS1"));
    // AsFloat gives 0 for a Null price too, so the type of the value is added to tell it from a
    // stored number.
    lRows << QStringLiteral("%1 %2 %3 %4")
                 .arg(lSource.ValueByName(QStringLiteral("mlfb")).AsString())
                 .arg(lPrice.AsFloat())
                 .arg(lPrice.Value.typeId() == QMetaType::Double ? "number" : "other")
                 .arg(lSource.IsEmptyLine() ? "empty" : "filled");
    lSource.MoveNext();
  }
  EXPECT_EQ(lRows,
            QStringList({"7QX2 214-1KG40 1234.5 number filled", " 0 other empty", "8ZZ1 2 number filled"}));
  EXPECT_FALSE(lSource.ReadFailed());
}

}  // namespace
