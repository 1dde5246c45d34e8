// The table writers: how each cell type renders in text files (German and
// English), what other programs read back from each file kind, and that a
// failed or refused export leaves the target as it was.
#include "exchange/table/ExportTargetFormatConverter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "ExportReaders.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "exchange/table/ExportTargetFormatConverterADO.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"
#include "foundation/values/LimitedProcess.h"

using namespace exportreaders;
using DT = TExportDataType;

namespace {

// The settings are built at the first call and kept. Each call returns the same object, which the
// rendering test needs: it compares addresses to tell which locale is in use.
const TFormatSettings& German() {
  static const TFormatSettings s = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  return s;
}
// The United Kingdom rather than the United States, since the expected English dates put the day
// first: 7 March 2026 is 07/03/2026.
const TFormatSettings& English() {
  static const TFormatSettings s =
      TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  return s;
}

// Hidden files are listed too, so a leftover working file with a leading dot would also break the
// comparisons with the expected folder content.
QStringList FilesIn(const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files | QDir::Hidden); }

// One cell value with its column type and mask, and the text it must give under each of the two
// locales. An empty mask asks for the plain form of the type.
struct RenderCase {
  DT Type;
  const char* Mask;
  QVariant Value;
  const char* German;
  const char* English;
};

}  // namespace

TEST(ExportRendering, CellsByTypeAndMaskInBothLocales) {
  // Day and month differ and are both below 13, so swapping them gives another valid date and is
  // noticed in the text.
  const QDate lDate(2026, 3, 7);
  const QDateTime lDateTime(lDate, QTime(14, 5, 9));
  // Plain currency has two decimals and no group character, rounded away from zero at the half:
  // 2.345 gives 2,35 and -0.005 gives -0,01. In a number mask the sections after a semicolon serve
  // negative values and zero, and "#.##" shows no leading zero, so 0.5 is ",5". In a date mask
  // "mm" means the month, but after "hh" the minutes: "dd/mm/yy hh:mm" gives 07.03.26 14:05 in
  // German. The day 31 December 1899 renders as empty, like a null date.
  const RenderCase kCases[] = {
      {DT::dtCurrency, "", 1234.5, "1234,50", "1234.50"},
      {DT::dtCurrency, "", QVariant::fromValue(Currency::FromScaled(12345000)), "1234,50", "1234.50"},
      {DT::dtCurrency, "", 2.345, "2,35", "2.35"},
      {DT::dtCurrency, "", -0.005, "-0,01", "-0.01"},
      {DT::dtCurrency, "", 1234567.891, "1234567,89", "1234567.89"},
      {DT::dtFloat, "", 0.5, "0,5", "0.5"},
      {DT::dtFloat, "", 1234567.25, "1234567,25", "1234567.25"},
      {DT::dtFloat, "", VarNull(), "", ""},
      {DT::dtInteger, "", 42, "42", "42"},
      {DT::dtInteger, "", QVariant(), "", ""},
      {DT::dtInteger, "#,##0", 1234567, "1.234.567", "1,234,567"},
      {DT::dtFloat, "0.00", 3.14159, "3,14", "3.14"},
      {DT::dtFloat, "#,##0.0##", 1234.5, "1.234,5", "1,234.5"},
      {DT::dtFloat, "000", 7.0, "007", "007"},
      {DT::dtFloat, "#.##", 0.5, ",5", ".5"},
      {DT::dtFloat, "0.00;(0.00)", -2.5, "(2,50)", "(2.50)"},
      {DT::dtFloat, "0.00;(0.00);'null'", 0.0, "null", "null"},
      {DT::dtFloat, "0.00 \"kg\"", 2.0, "2,00 kg", "2.00 kg"},
      {DT::dtCurrency, "#,##0.00 'EUR'", 1234.5, "1.234,50 EUR", "1,234.50 EUR"},
      // Masks that do not fit the value: the plain form.
      {DT::dtFloat, "dd.mm.yyyy", 0.5, "0,5", "0.5"},
      {DT::dtFloat, "0.00E+00", 0.5, "0,5", "0.5"},
      {DT::dtDate, "", lDate, "07.03.2026", "07/03/2026"},
      {DT::dtDate, "", lDateTime, "07.03.2026", "07/03/2026"},
      {DT::dtDate, "", QDate(1899, 12, 31), "", ""},
      {DT::dtDate, "", VarNull(), "", ""},
      {DT::dtDate, "yyyy-mm-dd hh:nn:ss", lDateTime, "2026-03-07 14:05:09", "2026-03-07 14:05:09"},
      {DT::dtDate, "dd/mm/yy hh:mm", lDateTime, "07.03.26 14:05", "07/03/26 14:05"},
      {DT::dtDate, "d. mmmm yyyy", lDate, "7. März 2026", "7. March 2026"},
      {DT::dtDate, "dd.mm.yyyy Q", lDate, "07.03.2026", "07/03/2026"},
      {DT::dtBoolean, "", true, "1", "1"},
      {DT::dtBoolean, "", false, "0", "0"},
      {DT::dtBoolean, "", VarNull(), "", ""},
      {DT::dtBoolean, "0.0", true, "1,0", "1.0"},
      {DT::dtText, "", QStringLiteral("Größe 5\r\nzweite"), "Größe 5 zweite", "Größe 5 zweite"},
      {DT::dtText, "", QStringLiteral("nur\nLF und\rCR"), "nur LF und CR", "nur LF und CR"},
      {DT::dtMemo, "", QStringLiteral("sagt \"ja\""), "sagt  ja ", "sagt  ja "},
      {DT::dtText, "", QStringLiteral("a;b"), "a;b", "a;b"},
      {DT::dtText, "", VarNull(), "", ""},
      {DT::dtNone, "", QStringLiteral("x"), "", ""},
  };
  for (const auto* lFS : {&German(), &English()}) {
    TExportTargetFormatConverterCSV lWriter({}, *lFS);
    // With a quotation mark as delimiter, one inside a value turns into a blank while the divider
    // may stay. So the memo case ends up with two blanks before "ja" and one after it, and "a;b"
    // is unchanged.
    lWriter.SetUsedTextDelimiter(QStringLiteral("\""));
    lWriter.SetUsedFieldDivider(QStringLiteral(";"));
    for (const RenderCase& c : kCases) {
      const auto lColumn = TExportColumnDefinitionEntry::Create(QStringLiteral("K"), QStringLiteral("K"),
                                                                c.Type, QString::fromUtf8(c.Mask));
      QString lText;
      // RenderCell gives the bare cell text without the delimiters around it, so the expected
      // texts have none. A null value is a success with an empty text, not a failure.
      ASSERT_TRUE(lWriter.RenderCell(lColumn, c.Value, lText))
          << c.Mask << " " << c.Value.toString().toStdString();
      EXPECT_EQ(lText, QString::fromUtf8(lFS == &German() ? c.German : c.English))
          << "mask '" << c.Mask << "' value " << c.Value.toString().toStdString() << " type " << int(c.Type);
    }
  }
}

TEST(ExportRendering, DelimiterOrDividerInsideTextBecomesBlank) {
  struct Case {
    const char* Delimiter;
    const char* Divider;
    const char* Value;
    const char* Expected;
  };
  // Just one character is replaced in each case. With a delimiter set it is the delimiter, since
  // the divider does no harm between delimiters; without one it is the divider: ";" turns "A;B\tC"
  // into "A B\tC", and a tab as divider turns it into "A;B C".
  const Case kCases[] = {
      {"\"", ";", "12\" Rohr; blank", "12  Rohr; blank"},
      {"", ";", "A;B\tC", "A B\tC"},
      {"", "\t", "A;B\tC", "A;B C"},
      {"'", "|", "it's|ok", "it s|ok"},
  };
  for (const Case& c : kCases) {
    TExportTargetFormatConverterCSV lWriter({}, German());
    lWriter.SetUsedTextDelimiter(QString::fromUtf8(c.Delimiter));
    lWriter.SetUsedFieldDivider(QString::fromUtf8(c.Divider));
    QString lText;
    ASSERT_TRUE(lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtText, ""),
                                   QString::fromUtf8(c.Value), lText));
    EXPECT_EQ(lText, QString::fromUtf8(c.Expected)) << c.Value;
  }
}

TEST(ExportRendering, UsedDecimalSeparatorAppliesToPlainNumbersOnly) {
  TExportTargetFormatConverterCSV lWriter({}, German());
  // This overrides the comma of the German settings the writer was built with, but just for
  // numbers without a mask, as the last case shows.
  lWriter.SetUsedDecimalSeparator(QStringLiteral("."));
  QString lText;
  ASSERT_TRUE(
      lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtCurrency, ""), 1234.5, lText));
  EXPECT_EQ(lText, "1234.50");
  ASSERT_TRUE(
      lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtFloat, ""), 0.25, lText));
  EXPECT_EQ(lText, "0.25");
  // A mask keeps the locale's separator.
  ASSERT_TRUE(
      lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtFloat, "0.00"), 0.25, lText));
  EXPECT_EQ(lText, "0,25");
}

TEST(ExportRendering, ValueThatDoesNotFitItsTypeIsAnError) {
  TExportTargetFormatConverterCSV lWriter({}, German());
  QString lText;
  // An unreadable value is reported through the return value. It must not pass as an empty cell,
  // because an empty text with a true result is what a null value gives.
  EXPECT_FALSE(lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtInteger, ""),
                                  QStringLiteral("zwölf"), lText));
  // The German settings take the comma as the decimal separator, and a number cannot have two.
  EXPECT_FALSE(lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtFloat, ""),
                                  QStringLiteral("1,2,3"), lText));
  // Not a number either, as in the workbook and the database.
  for (DT lType : {DT::dtFloat, DT::dtCurrency})
    for (double lValue : {std::nan(""), HUGE_VAL, -HUGE_VAL})
      EXPECT_FALSE(
          lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", lType, ""), lValue, lText))
          << lValue;
  // An amount as the program shows it.
  ASSERT_TRUE(lWriter.RenderCell(TExportColumnDefinitionEntry::Create("K", "K", DT::dtCurrency, ""),
                                 QStringLiteral("1.234,57"), lText));
  // The text is first read as a number with the German group point dropped, then written in the
  // plain currency form. That is why the point is gone from the result.
  EXPECT_EQ(lText, "1234,57");
}

TEST(ExportColumns, KeysAreUniqueWithoutRegardToCase) {
  TExportTargetFormatConverterCSV lWriter;
  EXPECT_TRUE(lWriter.AddColumn("MLFB", "Bestellnummer", "", DT::dtText));
  // A refused column leaves the first definition alone: the count stays at 1 and the caption is
  // still the first one. The next line takes the overload that gets the type as text, which keeps
  // the same rule.
  EXPECT_FALSE(lWriter.AddColumn("mlfb", "zweite", "", DT::dtText));
  EXPECT_FALSE(lWriter.AddColumn("Mlfb", "dritte", "", QStringLiteral("TEXT")));
  EXPECT_EQ(lWriter.ColCount(), 1);
  EXPECT_EQ(lWriter.Column(0).Caption, "Bestellnummer");
  // An index past the end is allowed here and gives an entry of type dtNone.
  EXPECT_EQ(lWriter.GetColumnDefinitionEntry(5).ColType, DT::dtNone);

  // Values are found by key without regard to case as well, so the spelling used for setting need
  // not match the one used for reading.
  lWriter.SetData("mLfB", QStringLiteral("7QX2 214-1KG40-0XB0"));
  // A value for an unknown key is dropped without creating a column; reading that key gives null,
  // just as an empty cell does.
  lWriter.SetData("unknown", 1);
  EXPECT_EQ(lWriter.GetData("MLFB").toString(), "7QX2 214-1KG40-0XB0");
  EXPECT_TRUE(VarIsNull(lWriter.GetData("unknown")));
  // Clearing removes the values of the current row. The writer tests below call it between rows
  // and go on using the columns they defined once.
  lWriter.ClearData();
  EXPECT_TRUE(VarIsNull(lWriter.GetData("MLFB")));
}

TEST(ExportColumns, TypeTextsAndParsedDefinitions) {
  // Type names are matched without regard to case. A name outside the list, such as "Long", gives
  // dtNone instead of falling back to text.
  const std::pair<const char*, DT> kTypes[] = {
      {"text", DT::dtText}, {"Memo", DT::dtMemo},         {"INTEGER", DT::dtInteger}, {"float", DT::dtFloat},
      {"date", DT::dtDate}, {"Currency", DT::dtCurrency}, {"BOOLEAN", DT::dtBoolean}, {"Long", DT::dtNone}};
  for (const auto& [lText, lType] : kTypes)
    EXPECT_EQ(TExportColumnDefinitionEntry::TypeStrToType(QString::fromLatin1(lText)), lType) << lText;

  // The callback replaces placeholders in the key and in the caption, while the column is being
  // added. The stored column therefore holds "Text_DE" and has to be addressed by that key.
  TExportTargetFormatConverterCSV lWriter([](const QString& pText, TSWVarEncodeType) {
    QString lText = pText;
    return lText.replace(QStringLiteral("%LANG%"), QStringLiteral("DE"));
  });
  ASSERT_TRUE(lWriter.AddColumn("Text_%LANG%", "Text (%LANG%)", "", QStringLiteral("MEMO")));
  EXPECT_EQ(lWriter.Column(0).Key, "Text_DE");
  EXPECT_EQ(lWriter.Column(0).Caption, "Text (DE)");
  EXPECT_EQ(lWriter.Column(0).ColType, DT::dtMemo);
}

// Each writer kind refuses to start without columns, without a path or over
// an existing file, and writes nothing then.
TEST(ExportStart, RefusedStartsWriteNothing) {
  QTemporaryDir lDir;
  const QString lExisting = lDir.filePath("old.csv");
  ASSERT_TRUE(testsupport::writeFile(lExisting, "alt\r\n"));
  // Factories rather than objects, because each of the three refusals needs a writer that has not
  // been started or configured before.
  std::vector<std::function<std::unique_ptr<TExportTargetFormatConverter>()>> lMakers = {
      [] { return std::make_unique<TExportTargetFormatConverterCSV>(); },
      [] { return std::make_unique<TExportTargetFormatConverterTXT>(); },
      [] { return std::make_unique<TExportTargetFormatConverterADOExcel>(); },
      [] { return std::make_unique<TExportTargetFormatConverterADOAccess>(); },
  };
  for (size_t i = 0; i < lMakers.size(); ++i) {
    SCOPED_TRACE(i);
    // The path is valid here, so the missing columns are the sole reason for the refusal. The two
    // blocks below likewise leave out or break one condition each.
    auto lNoColumns = lMakers[i]();
    lNoColumns->SetTargetPath(lDir.filePath("none.out"));
    EXPECT_FALSE(lNoColumns->StartExport());
    // After a refused start a row must be refused too, instead of opening the target late.
    EXPECT_FALSE(lNoColumns->WriteColData());

    auto lNoPath = lMakers[i]();
    lNoPath->AddColumn("A", "A", "", DT::dtText);
    EXPECT_FALSE(lNoPath->StartExport());

    // Replacing is not switched on, so a file at the target path is enough to refuse the start.
    auto lOverExisting = lMakers[i]();
    lOverExisting->AddColumn("A", "A", "", DT::dtText);
    lOverExisting->SetTargetPath(lExisting);
    EXPECT_FALSE(lOverExisting->StartExport());
    EXPECT_FALSE(lOverExisting->WriteColData());
  }
  // The listing shows that neither "none.out" nor a working file was left behind, and the next
  // check that the old file kept its bytes.
  EXPECT_EQ(FilesIn(lDir.path()), QStringList{"old.csv"});
  EXPECT_EQ(testsupport::readFile(lExisting), "alt\r\n");
}

TEST(ExportCsv, PythonCsvReadsEveryRowAsWritten) {
  if (!HasTool("python3")) GTEST_SKIP() << "python3 is not installed";
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath("neu/liste.csv");  // one missing folder level is made
  TExportTargetFormatConverterCSV lWriter({}, German());
  lWriter.SetTargetPath(lPath);
  lWriter.SetUsedTextDelimiter("\"");
  lWriter.SetUsedFieldDivider(";");
  // With this off, values without need of delimiters can be written bare. The test does not check
  // which ones are; it reads the file back through a CSV parser instead.
  lWriter.SetUseTextDelimiterForAllFields(false);
  lWriter.AddColumn("MLFB", "MLFB", "", DT::dtText);
  lWriter.AddColumn("Qty", "Menge", "", DT::dtInteger);
  lWriter.AddColumn("Price", "Preis (€)", "", DT::dtCurrency);
  lWriter.AddColumn("Weight", "Gewicht", "", DT::dtFloat);
  lWriter.AddColumn("Date", "Datum", "", DT::dtDate);
  lWriter.AddColumn("Text", "Text", "", DT::dtMemo);
  lWriter.AddColumn("Net", "Netto", "", DT::dtBoolean);
  ASSERT_TRUE(lWriter.StartExport());
  struct Row {
    // The cells stand in the order in which the columns were added, since the loop below finds
    // each key by its index.
    QVariantList Cells;
    QStringList Expected;
  };
  // Expected holds what a reader gets back, which differs from the input where the format loses
  // something. Each line break becomes one blank, with CR LF counted once; the delimiter inside a
  // value becomes a blank, so "Q-9\"" reads as "Q-9 "; the year 1850 gives an empty date; and
  // 0.004 is rounded to "0,00".
  const QList<Row> kRows = {
      {{"7QX2 214-1KG40-0XB0", 2, 1234.5, 0.5, QDate(2026, 12, 1), "Schütz; 3-polig", true},
       {"7QX2 214-1KG40-0XB0", "2", "1234,50", "0,5", "01.12.2026", "Schütz; 3-polig", "1"}},
      {{"X100-200", 1, VarNull(), VarNull(), QDate(1850, 1, 1), "Zeile 1\nZeile 2\r\nZeile 3", false},
       {"X100-200", "1", "", "", "", "Zeile 1 Zeile 2 Zeile 3", "0"}},
      {{"Q-9\"", VarNull(), 0.004, 12.25, VarNull(), "€ 5 \"netto\"", VarNull()},
       {"Q-9 ", "", "0,00", "12,25", "", "€ 5  netto ", ""}},
  };
  for (const Row& lRow : kRows) {
    // Clearing first keeps a value of the preceding row from being carried into this one. SetData
    // then fills the row by key, and WriteColData writes it out.
    lWriter.ClearData();
    for (int i = 0; i < lRow.Cells.size(); ++i) lWriter.SetData(lWriter.Column(i).Key, lRow.Cells[i]);
    ASSERT_TRUE(lWriter.WriteColData());
  }
  // The file is checked after this call, because the target is put in place when the export ends.
  ASSERT_TRUE(lWriter.EndExport());
  EXPECT_EQ(lWriter.RecordsWritten(), 3);

  const QByteArray lBytes = testsupport::readFile(lPath);
  // The byte 0x80 is the euro sign in Windows-1252; in UTF-8 it would take three bytes. The check
  // also shows that the captions, not the keys, form the header, that they are delimited, and that
  // no byte-order mark comes first.
  EXPECT_TRUE(lBytes.startsWith("\"MLFB\";\"Menge\";\"Preis (\x80)\";")) << lBytes.left(40).toStdString();
  const ToolResult lRead = ReadCsv(lPath, ";", "\"");
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonArray lRows = Json(lRead).array();
  // Three data rows and the header row.
  ASSERT_EQ(lRows.size(), 4);
  EXPECT_EQ(lRows[0].toArray().toVariantList(),
            QVariantList({"MLFB", "Menge", "Preis (€)", "Gewicht", "Datum", "Text", "Netto"}));
  for (int r = 0; r < kRows.size(); ++r)
    EXPECT_EQ(lRows[r + 1].toArray().toVariantList(), QVariant(kRows[r].Expected).toList()) << "row " << r;
  // A working file beside the target would show up here.
  EXPECT_EQ(FilesIn(lDir.filePath("neu")), QStringList{"liste.csv"});
}

TEST(ExportCsv, TabTextWithoutDelimiterAndRowsWithoutLine) {
  if (!HasTool("python3")) GTEST_SKIP() << "python3 is not installed";
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath("liste.txt");
  // Neither delimiter nor divider is set, so this runs on the defaults of the text writer: a tab
  // between fields and no delimiter. Hence the tab inside a value becomes a blank and quotation
  // marks stay as they are.
  TExportTargetFormatConverterTXT lWriter({}, English());
  lWriter.SetTargetPath(lPath);
  lWriter.SetShowHeader(false);
  lWriter.AddColumn("Text", "Text", "", DT::dtText);
  ASSERT_TRUE(lWriter.StartExport());
  for (const char* lValue : {"erste\tZeile", "", "dritte \"Zeile\""}) {
    lWriter.ClearData();
    lWriter.SetData("Text", QString::fromUtf8(lValue));
    ASSERT_TRUE(lWriter.WriteColData());
  }
  ASSERT_TRUE(lWriter.EndExport());
  // The empty row counts but has no line.
  EXPECT_EQ(lWriter.RecordsWritten(), 3);
  // Lines end in CR LF, the last one included. The header is switched off, so the first line is
  // already data.
  EXPECT_EQ(testsupport::readFile(lPath), "erste Zeile\r\ndritte \"Zeile\"\r\n");
  const ToolResult lRead = ReadCsv(lPath, "\t", "");
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  // The row with the empty value has no line, so a reader finds two rows although three were
  // counted. Do not expect RecordsWritten to match the number of lines.
  EXPECT_EQ(Json(lRead).array().size(), 2);
}

TEST(ExportCsv, FailedRowLeavesTheOldFileOrNone) {
  QTemporaryDir lDir;
  const QString lOld = lDir.filePath("alt.csv");
  ASSERT_TRUE(testsupport::writeFile(lOld, "\"bisher\"\r\n"));
  // The first pass replaces an existing file, the second creates a new one. After the failure the
  // first must leave the old content and the second no file at all.
  for (const bool lReplace : {true, false}) {
    // A new capture for each pass, so a message from the first cannot satisfy the check in the
    // second.
    TLogCapture lLog;
    TExportTargetFormatConverterCSV lWriter;
    lWriter.SetTargetPath(lReplace ? lOld : lDir.filePath("neu.csv"));
    lWriter.SetReplaceExisting(lReplace);
    lWriter.AddColumn("Qty", "Qty", "", DT::dtInteger);
    ASSERT_TRUE(lWriter.StartExport());
    lWriter.SetData("Qty", 1);
    // One good row goes first, so the failure comes when there is already output to throw away.
    ASSERT_TRUE(lWriter.WriteColData());
    // Setting the value raises no error; the text is converted to the column's integer type when
    // the row is written.
    lWriter.SetData("Qty", QStringLiteral("viele"));
    EXPECT_FALSE(lWriter.WriteColData());
    EXPECT_FALSE(lWriter.WriteColData());  // nothing after a failure
    // Ending after a failed row must report failure too, otherwise a caller that checks just the
    // end would take the export as complete.
    EXPECT_FALSE(lWriter.EndExport());
    EXPECT_TRUE(lLog.Contains("does not fit its type"));
  }
  // Checked after both passes: "neu.csv" does not exist and no working file is left.
  EXPECT_EQ(FilesIn(lDir.path()), QStringList{"alt.csv"});
  EXPECT_EQ(testsupport::readFile(lOld), "\"bisher\"\r\n");
}

TEST(ExportCsv, ReplacingAnExistingFileHappensOnlyAtTheEnd) {
  QTemporaryDir lDir;
  const QString lOld = lDir.filePath("alt.csv");
  ASSERT_TRUE(testsupport::writeFile(lOld, "bisher\r\n"));
  TExportTargetFormatConverterCSV lWriter;
  lWriter.SetTargetPath(lOld);
  lWriter.SetReplaceExisting(true);
  lWriter.AddColumn("A", "A", "", DT::dtInteger);
  ASSERT_TRUE(lWriter.StartExport());
  lWriter.SetData("A", 5);
  ASSERT_TRUE(lWriter.WriteColData());
  // The row has been accepted, yet the target still has its old content. Until EndExport the new
  // data must be kept elsewhere, so that stopping at this point loses nothing.
  EXPECT_EQ(testsupport::readFile(lOld), "bisher\r\n");
  ASSERT_TRUE(lWriter.EndExport());
  // With the default settings there is a header line with the caption and no delimiter around the
  // text.
  EXPECT_EQ(testsupport::readFile(lOld), "A\r\n5\r\n");
  EXPECT_EQ(FilesIn(lDir.path()), QStringList{"alt.csv"});
}

// The child half of the next test: writes into the given file under a small
// file-size limit, so the disk "fills" half way.
TEST(ExportCsv, ChildWritingUnderFileSizeLimit) {
  // The variable carries the target path and also acts as the switch. In a normal run it is unset
  // and the test is skipped, because the limit set below would hold for the rest of the process.
  const QByteArray lTarget = qgetenv("LUMORA_EXPORT_FSIZE_TARGET");
  if (lTarget.isEmpty()) GTEST_SKIP() << "runs only as the child of FileSizeLimitLeavesTheOldFile";
  // By default this signal ends the process when a write passes the limit. Once it is ignored, the
  // write fails with an error instead, which is the path the writer has to handle.
  signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limit are both 200,000 bytes. The 20,000 rows take about 650,000 bytes: 26
  // characters of fixed text, the number and the line end in each. So the limit is reached well
  // before the last row.
  rlimit lLimit{200000, 200000};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lLimit), 0);
  TExportTargetFormatConverterCSV lWriter;
  lWriter.SetTargetPath(QString::fromLocal8Bit(lTarget));
  lWriter.SetReplaceExisting(true);
  lWriter.AddColumn("Text", "Text", "", DT::dtText);
  ASSERT_TRUE(lWriter.StartExport());
  bool lRowsOK = true;
  // The loop stops at the first refused row. A row may still be accepted while its bytes wait in a
  // buffer, so the failing row is not known beforehand.
  for (int i = 0; i < 20000 && lRowsOK; ++i) {
    lWriter.SetData("Text", QStringLiteral("Zeile %1 mit etwas mehr Text").arg(i));
    lRowsOK = lWriter.WriteColData();
  }
  // Called even after a refused row. The failure may show up in a row or not until the end, which
  // is why the check below demands just that the two did not both succeed.
  const bool lEnded = lWriter.EndExport();
  EXPECT_FALSE(lRowsOK && lEnded) << "the limit did not stop the export";
}

TEST(ExportCsv, FileSizeLimitLeavesTheOldFile) {
  QTemporaryDir lDir;
  const QString lOld = lDir.filePath("alt.csv");
  ASSERT_TRUE(testsupport::writeFile(lOld, "bisher\r\n"));
  // The child process inherits this variable. It has to be set before the child is started.
  qputenv("LUMORA_EXPORT_FSIZE_TARGET", QFile::encodeName(lOld));
  tProcessLimits lLimits;
  // Eight gibibytes: 8 shifted left by 30 bits. The shift needs the 64-bit type, as the result
  // does not fit into 32 bits.
  lLimits.vMemoryBytes = int64_t(8) << 30;
  // The link /proc/self/exe leads to the running test program, so the child is this same program
  // with a filter for a single test. The limit is then set in the child and cannot disturb the
  // other tests here.
  const tProcessOutcome lOutcome =
      RunLimitedProcess(QFile::encodeName(QFileInfo("/proc/self/exe").canonicalFilePath()).toStdString(),
                        {"--gtest_filter=ExportCsv.ChildWritingUnderFileSizeLimit"}, lLimits);
  // Removed before the first assertion can leave the test. If it stayed set, the child test could
  // later run in this process and limit it.
  qunsetenv("LUMORA_EXPORT_FSIZE_TARGET");
  ASSERT_TRUE(lOutcome.Succeeded()) << lOutcome.Describe() << lOutcome.vOutput << lOutcome.vErrors;
  // The exit code is not enough, since a skipped test also ends with success. A skipped run
  // reports 0 passed tests, so this text proves that the child really wrote under the limit.
  EXPECT_NE(lOutcome.vOutput.find("[  PASSED  ] 1 test"), std::string::npos) << lOutcome.vOutput;
  // The child process has ended, so what is checked is the state it left on disk: the old content
  // and no partial file beside it.
  EXPECT_EQ(testsupport::readFile(lOld), "bisher\r\n");
  EXPECT_EQ(FilesIn(lDir.path()), QStringList{"alt.csv"});
}

TEST(ExportXlsx, SheetNamesAreMadeValid) {
  // Taken holds the sheet names already used in the workbook, which the result must not repeat.
  const struct {
    const char* Name;
    QStringList Taken;
    const char* Expected;
  } kCases[] = {
      {"Data", {}, "Data"},
      {"Preise [EUR]: 1/2*?\\", {}, "Preise _EUR__ 1_2___"},
      {"Eine sehr lange Tabellenbezeichnung ohne Ende", {}, "Eine sehr lange Tabellenbezeich"},
      {"data", {"Data"}, "data~2"},
      {"Eine sehr lange Tabellenbezeichnung",
       {"Eine sehr lange Tabellenbezeich"},
       "Eine sehr lange Tabellenbezei~2"},
      {"", {}, "Data"},
      {"'quoted'", {}, "quoted"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(TExportTargetFormatConverterADOExcel::ValidSheetName(QString::fromUtf8(c.Name), c.Taken),
              QString::fromUtf8(c.Expected));
}

TEST(ExportXlsx, OpenpyxlReadsSheetsCaptionsTypesAndTheSecondSheet) {
  if (!HasTool("python3") || !HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath("Warenkorb.XLSX");
  TLogCapture lLog;
  TExportTargetFormatConverterADOExcel lWriter({}, German());
  lWriter.SetTargetPath(lPath);
  lWriter.AddColumn("MLFB", "MLFB", "", DT::dtText);
  lWriter.AddColumn("Qty", "Menge", "", DT::dtInteger);
  lWriter.AddColumn("Price", "Preis [€]", "", DT::dtCurrency);
  lWriter.AddColumn("Date", "Datum", "", DT::dtDate);
  lWriter.AddColumn("Net", "Netto", "", DT::dtBoolean);
  lWriter.AddColumn("Memo", "Text", "", DT::dtMemo);
  ASSERT_TRUE(lWriter.StartExport());
  // A sheet takes 65,500 data rows, so one more is the smallest number that opens a second sheet.
  const int kRows = 65501;
  for (int i = 0; i < kRows; ++i) {
    lWriter.ClearData();
    // The number is padded to five digits, so the first row ends in 00000 and the last in 65500.
    // The checks below use these to tell which row landed where.
    lWriter.SetData("MLFB", QStringLiteral("7QX2 214-1KG%1").arg(i, 5, 10, QLatin1Char('0')));
    lWriter.SetData("Qty", i + 1);
    // Just the first row fills the remaining columns. ClearData has emptied them for the others,
    // which also keeps the long text from being repeated in each row.
    if (i == 0) {
      lWriter.SetData("Price", QVariant::fromValue(Currency::FromScaled(12345000)));
      lWriter.SetData("Date", QDate(2026, 12, 1));
      lWriter.SetData("Net", true);
      // Longer than the 32,767 characters an Excel cell can hold. The text is cut and logged; the
      // export goes on.
      lWriter.SetData("Memo", QString(40000, QLatin1Char('x')));
    }
    ASSERT_TRUE(lWriter.WriteColData()) << i;
  }
  ASSERT_TRUE(lWriter.EndExport());
  EXPECT_EQ(lWriter.RecordsWritten(), kRows);
  // Exactly one message, since one cell in the whole export is too long.
  EXPECT_EQ(lLog.Count("was cut to 32767"), 1);

  const ToolResult lRead = ReadXlsx(lPath, 2);
  ASSERT_EQ(lRead.ExitCode, 0) << lRead.Errors.toStdString();
  const QJsonObject lBook = Json(lRead).object();
  // The second sheet takes its name from the first with "_2" added. "Data" is the default, as no
  // table name was set.
  EXPECT_EQ(lBook["sheets"].toArray().toVariantList(), QVariantList({"Data", "Data_2"}));
  const QJsonObject lFirst = lBook["Data"].toObject();
  EXPECT_EQ(lFirst["rows"].toInt(), 65501);  // caption row and 65,500 rows
  // Each cell comes back as a pair with the value at index 0 and a type letter at index 1, hence
  // the two subscripts in the checks below.
  const QJsonArray lCaptions = lFirst["first"].toArray()[0].toArray();
  QStringList lCaptionTexts;
  for (const auto& c : lCaptions) lCaptionTexts << c.toArray()[0].toString();
  EXPECT_EQ(lCaptionTexts, QStringList({"MLFB", "Menge", "Preis [€]", "Datum", "Netto", "Text"}));
  const QJsonArray lRow1 = lFirst["first"].toArray()[1].toArray();
  EXPECT_EQ(lRow1[0].toArray()[0].toString(), "7QX2 214-1KG00000");
  EXPECT_EQ(lRow1[1].toArray()[0].toDouble(), 1);
  // The type letter matters as much as the value: a number stored as text could show the same
  // digits in a sheet.
  EXPECT_EQ(lRow1[1].toArray()[1].toString(), "n");
  EXPECT_EQ(lRow1[2].toArray()[0].toDouble(), 1234.5);
  // A date cell comes back with a time of midnight, and its type letter shows that it is a real
  // date and not a formatted text.
  EXPECT_EQ(lRow1[3].toArray()[0].toString(), "2026-12-01T00:00:00");
  EXPECT_EQ(lRow1[3].toArray()[1].toString(), "d");
  EXPECT_EQ(lRow1[4].toArray()[0].toBool(), true);
  EXPECT_EQ(lRow1[4].toArray()[1].toString(), "b");
  EXPECT_EQ(lRow1[5].toArray()[0].toString().size(), 32767);
  const QJsonObject lSecond = lBook["Data_2"].toObject();
  // The caption row is repeated on the second sheet, which leaves one data row: the last of the
  // 65,501.
  EXPECT_EQ(lSecond["rows"].toInt(), 2);
  EXPECT_EQ(lSecond["first"].toArray()[1].toArray()[0].toArray()[0].toString(), "7QX2 214-1KG65500");
  // The extension keeps the capital letters of the given path, and no unpacked part or working
  // file is left in the folder.
  EXPECT_EQ(FilesIn(lDir.path()), QStringList{"Warenkorb.XLSX"});
}

TEST(ExportXlsx, LibreOfficeOpensTheWorkbook) {
  if (!HasTool("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  QTemporaryDir lDir;
  TExportTargetFormatConverterADOExcel lWriter;
  lWriter.SetTargetPath(lDir.filePath("b.xlsx"));
  lWriter.AddColumn("A", "Ä", "", DT::dtText);
  lWriter.AddColumn("B", "B", "", DT::dtFloat);
  ASSERT_TRUE(lWriter.StartExport());
  lWriter.SetData("A", QStringLiteral("Größe"));
  lWriter.SetData("B", 2.5);
  ASSERT_TRUE(lWriter.WriteColData());
  ASSERT_TRUE(lWriter.EndExport());
  // The conversion to CSV makes the program open and parse the whole workbook without a window.
  // The result takes the base name of the workbook, here "b.csv".
  const ToolResult lRun = RunTool(
      "soffice", {"--headless", "--convert-to", "csv", "--outdir", lDir.path(), lDir.filePath("b.xlsx")});
  ASSERT_EQ(lRun.ExitCode, 0) << lRun.Errors.toStdString();
  // Just the number is looked for, so the encoding of the converted text plays no part.
  EXPECT_TRUE(testsupport::readFile(lDir.filePath("b.csv")).contains("2.5"));
}

TEST(ExportMdb, SqliteShellReadsTablesTypesAndRows) {
  if (!HasTool("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is not installed";
  QTemporaryDir lDir;
  // The extension is .MDB, but the content is an SQLite database, which is why the sqlite3 shell
  // can open it below.
  const QString lPath = lDir.filePath("Warenkorb.MDB");
  TExportTargetFormatConverterADOAccess lWriter;
  lWriter.SetTargetPath(lPath);
  // The bracket, like the quotation marks, the bracket and the comma in the price caption, would
  // end or split a name in an SQL statement that is put together without proper quoting. Names
  // must come through unchanged.
  lWriter.SetTableName(QStringLiteral("Pos]itionen"));
  lWriter.AddColumn("MLFB", "MLFB", "", DT::dtText);
  lWriter.AddColumn("Memo", "Text", "", DT::dtMemo);
  lWriter.AddColumn("Qty", "Menge", "", DT::dtInteger);
  lWriter.AddColumn("Price", "Preis ] \"netto\", EUR", "", DT::dtCurrency);
  lWriter.AddColumn("Weight", "Gewicht", "", DT::dtFloat);
  lWriter.AddColumn("Date", "Datum", "", DT::dtDate);
  lWriter.AddColumn("Net", "Netto", "", DT::dtBoolean);
  ASSERT_TRUE(lWriter.StartExport());
  lWriter.ClearData();
  lWriter.SetData("MLFB", QStringLiteral("7QX2 214-1KG40-0XB0"));
  // Digits with leading zeros: if the column took them as a number, 123 would come back. The query
  // below therefore asks for the stored type as well as the text.
  lWriter.SetData("Memo", QStringLiteral("00123"));
  lWriter.SetData("Qty", 3);
  lWriter.SetData("Price", QVariant::fromValue(Currency::FromScaled(12345000)));
  lWriter.SetData("Weight", 0.5);
  lWriter.SetData("Date", QDate(2026, 12, 1));
  lWriter.SetData("Net", true);
  ASSERT_TRUE(lWriter.WriteColData());
  // The second row sets just one value. It shows what unset cells become: null for the other
  // types, but 0 for the boolean.
  lWriter.ClearData();
  lWriter.SetData("MLFB", QStringLiteral("X100-200"));
  ASSERT_TRUE(lWriter.WriteColData());
  // A second table in the same file.
  ASSERT_TRUE(lWriter.EndExport(true));
  // The first table was ended with true, which keeps the file open for more. The new name and the
  // new columns must both be in place before the next start, because the table is created from
  // them.
  lWriter.SetTableName(QStringLiteral("Kopf"));
  lWriter.ClearColumnList();
  lWriter.AddColumn("Name", "Name", "", DT::dtText);
  // A normal StartExport is for a new target; this one adds a table to the file that is still
  // open.
  ASSERT_TRUE(lWriter.StartExportAdditionalTable());
  lWriter.ClearData();
  lWriter.SetData("Name", QStringLiteral("Angebot 7"));
  ASSERT_TRUE(lWriter.WriteColData());
  // Without the argument, this call finishes the whole file. The queries below must not run before
  // it.
  ASSERT_TRUE(lWriter.EndExport());

  EXPECT_EQ(Sqlite3(lPath, "PRAGMA integrity_check").Output.trimmed(), "ok");
  // Ordering by rowid lists the tables in the order in which they were created.
  EXPECT_EQ(Sqlite3(lPath, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid").Output,
            "Pos]itionen\nKopf\n");
  // The field names are the captions, not the keys: the key "Memo" appears as "Text". Currency is
  // stored as DOUBLE, like a float.
  EXPECT_EQ(
      Sqlite3(lPath, "SELECT group_concat(name || ':' || type, '|') FROM pragma_table_info('Pos]itionen')")
          .Output.trimmed(),
      "MLFB:TEXT(255)|Text:LONGTEXT|Menge:INTEGER|Preis ] \"netto\", EUR:DOUBLE|Gewicht:DOUBLE|"
      "Datum:DATETIME|Netto:BOOLEAN");
  // The shell separates fields with "|" and shows null as nothing. The second row is therefore the
  // part number, the word "null" from typeof, five empty fields and the 0 of the boolean.
  EXPECT_EQ(Sqlite3(lPath,
                    "SELECT MLFB, typeof(Text), Text, Menge, \"Preis ] \"\"netto\"\", EUR\", Gewicht, Datum, "
                    "Netto FROM \"Pos]itionen\" ORDER BY rowid")
                .Output,
            "7QX2 214-1KG40-0XB0|text|00123|3|1234.5|0.5|2026-12-01 00:00:00|1\nX100-200|null||||||0\n");
  EXPECT_EQ(Sqlite3(lPath, "SELECT Name FROM Kopf").Output, "Angebot 7\n");
}

TEST(ExportMdb, FailedRowLeavesNoDatabase) {
  QTemporaryDir lDir;
  TExportTargetFormatConverterADOAccess lWriter;
  lWriter.SetTargetPath(lDir.filePath("x.mdb"));
  lWriter.AddColumn("Qty", "Qty", "", DT::dtInteger);
  ASSERT_TRUE(lWriter.StartExport());
  // The text is no integer. It fails at the row and not at SetData, as with the CSV writer.
  lWriter.SetData("Qty", QStringLiteral("drei"));
  EXPECT_FALSE(lWriter.WriteColData());
  EXPECT_FALSE(lWriter.EndExport());
  // Both the database and anything the writer may have created on the way to it must be gone.
  EXPECT_TRUE(FilesIn(lDir.path()).isEmpty());
}

TEST(ExportMdb, DuplicateCaptionsFailTheStart) {
  QTemporaryDir lDir;
  TExportTargetFormatConverterADOAccess lWriter;
  lWriter.SetTargetPath(lDir.filePath("x.mdb"));
  lWriter.AddColumn("A", "Gleich", "", DT::dtInteger);
  // The keys differ, so AddColumn accepts both. The captions become field names, however, and
  // there "Gleich" and "gleich" are the same name, so the clash shows when the table is created at
  // the start.
  lWriter.AddColumn("B", "gleich", "", DT::dtInteger);
  EXPECT_FALSE(lWriter.StartExport());
  EXPECT_TRUE(FilesIn(lDir.path()).isEmpty());
}
