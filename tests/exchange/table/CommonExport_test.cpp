// The common export with fake dialogs: the answers to the file dialog and
// the overwrite question, the file types and names, the text-file settings
// and what a failed export leaves behind.
#include "exchange/table/CommonExport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CommonExportFakes.h"
#include "TestSupport.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"

using FT = TCommonExportTargetFileType;

namespace {

// Hidden files are listed too, so that a leftover temporary file with a leading dot would be
// noticed.
QStringList FilesIn(const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files | QDir::Hidden); }

struct CommonExportTest : ::testing::Test {
  QTemporaryDir Dir;
  TFakeExportUi Ui;
  TRowsExport Export;
  void SetUp() override {
    Ui.Folder = Dir.path();
    Export.Rows = {{"7QX2 214-1KG40-0XB0", 2}, {"X100-200", 1}};
  }
};

}  // namespace

// Cancelling is no error: GO returns true, yet no progress starts and no file appears.
TEST_F(CommonExportTest, CancelledFileDialogIsSuccessWithoutFile) {
  Ui.CancelSave = true;
  EXPECT_TRUE(Export.GO(Ui));
  EXPECT_EQ(Ui.ProgressRuns, 0);
  EXPECT_TRUE(FilesIn(Dir.path()).isEmpty());
}

// The proposed name loses its folder and gets .CSV appended, even after an existing .csv. The
// typed name gets the extension of the chosen filter unless it already ends in it, in either case:
// with filter 0, offer.csv stays, while offer.txt becomes offer.txt.CSV.
TEST_F(CommonExportTest, FiltersNamesAndTypes) {
  struct Case {
    const char* Proposed;
    const char* Typed;
    // Counts from 0, in the order CSV, TXT, XLSX, MDB.
    int Filter;
    const char* Offered;
    const char* Written;
    FT Type;
  };
  const Case kCases[] = {
      {"Cart 1", "offer.txt", 0, "Cart 1.CSV", "offer.txt.CSV", FT::etfCSV},
      {"Cart 1.csv", "offer.csv", 0, "Cart 1.csv.CSV", "offer.csv", FT::etfCSV},
      {"/home/x/Angebot", "Liste.TXT", 1, "Angebot.CSV", "Liste.TXT", FT::etfTXT},
      {"Angebot", "Mappe", 2, "Angebot.CSV", "Mappe.XLSX", FT::etfXLS},
      {"Angebot", "Mappe.xls", 2, "Angebot.CSV", "Mappe.xls.XLSX", FT::etfXLS},
      {"Angebot", "Daten.Mdb", 3, "Angebot.CSV", "Daten.Mdb", FT::etfMDB},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Typed);
    QTemporaryDir lDir;
    TFakeExportUi lUi;
    lUi.Folder = lDir.path();
    lUi.ChosenName = QString::fromUtf8(c.Typed);
    lUi.ChosenFilter = c.Filter;
    TRowsExport lExport;
    lExport.Rows = {{"A", 1}};
    lExport.SetTargetFilename(QString::fromUtf8(c.Proposed));
    ASSERT_TRUE(lExport.GO(lUi));
    EXPECT_EQ(lUi.OfferedName, QString::fromUtf8(c.Offered));
    EXPECT_EQ(lExport.TargetFilename(), lDir.filePath(QString::fromUtf8(c.Written)));
    EXPECT_EQ(lExport.TargetFileType(), c.Type);
    // The export must leave exactly one file, with no temporary one beside it.
    EXPECT_EQ(FilesIn(lDir.path()), QStringList{QString::fromUtf8(c.Written)});
  }
  // The loop used dialogs of its own, so the fixture's are still untouched. The cancelled run
  // below fills the list, because the filters are handed over before the user answers.
  ASSERT_EQ(Ui.Filters.size(), 0u);
  Ui.CancelSave = true;
  Export.GO(Ui);
  ASSERT_EQ(Ui.Filters.size(), 4u);
  const char* const kDescriptions[] = {"CSV (*.CSV)", "Text (*.TXT)", "Excel (*.XLSX)",
                                       "Access 2000 (*.MDB)"};
  const char* const kExtensions[] = {".CSV", ".TXT", ".XLSX", ".MDB"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Ui.Filters[i].Description, kDescriptions[i]);
    EXPECT_EQ(Ui.Filters[i].Extension, kExtensions[i]);
  }
}

TEST_F(CommonExportTest, FilterTextsComeFromTheTextHook) {
  // The hook returns description and pattern separated by bars, and only the description reaches
  // the dialog. Other keys keep their default text.
  Export.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDEXPORT_CSVTarget" ? QStringLiteral("Semicolon list (*.CSV)|*.CSV|") : pDefault;
  };
  Ui.CancelSave = true;
  Export.GO(Ui);
  EXPECT_EQ(Ui.Filters[0].Description, "Semicolon list (*.CSV)");
  EXPECT_EQ(Ui.Filters[1].Description, "Text (*.TXT)");
  // The type lookup accepts lower case and also knows types that this export does not offer.
  EXPECT_EQ(TCommonExport::GetFileTypeFromExt(".docx"), FT::etfDOCX);
  EXPECT_EQ(TCommonExport::GetFileTypeFromExt(".xlsx"), FT::etfXLS);
  EXPECT_EQ(TCommonExport::GetFileTypeFromExt(".pdf"), FT::etfNone);
  EXPECT_EQ(TCommonExport::GetFileExtension(FT::etfNone), "");
}

TEST_F(CommonExportTest, DecliningToOverwriteFailsAndKeepsTheFile) {
  const QString lOld = Dir.filePath("liste.CSV");
  ASSERT_TRUE(testsupport::writeFile(lOld, "alt"));
  Export.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDDLG_FILEEXISTSOVERWRITE" ? QStringLiteral("Die Datei %s ersetzen?") : pDefault;
  };
  Ui.ChosenName = "liste.CSV";
  Ui.AnswerYes = false;
  // Unlike a cancelled file dialog, a declined overwrite counts as a failure.
  EXPECT_FALSE(Export.GO(Ui));
  // The %s in the text is replaced by the full path.
  EXPECT_EQ(Ui.Question, "Die Datei " + lOld + " ersetzen?");
  EXPECT_EQ(Ui.ProgressRuns, 0);
  EXPECT_EQ(testsupport::readFile(lOld), "alt");
}

TEST_F(CommonExportTest, YesReplacesOnlyAWholeExport) {
  const QString lOld = Dir.filePath("liste.CSV");
  ASSERT_TRUE(testsupport::writeFile(lOld, "alt"));
  Ui.ChosenName = "liste.CSV";
  // A row that cannot be written: the old file stays byte for byte.
  Export.Rows.push_back({"kaputt", QStringLiteral("viele")});
  // Two good rows come before the bad one, so the export fails midway, after the user has already
  // agreed to overwrite.
  EXPECT_FALSE(Export.GO(Ui));
  EXPECT_EQ(Ui.Questions, 1);
  EXPECT_EQ(testsupport::readFile(lOld), "alt");
  // No partial file may remain beside the old one.
  EXPECT_EQ(FilesIn(Dir.path()), QStringList{"liste.CSV"});

  TRowsExport lGood;
  lGood.Rows = {{"neu", 3}};
  EXPECT_TRUE(lGood.GO(Ui));
  // Texts are quoted, numbers are not, and every line ends in CR LF, the last one too.
  EXPECT_EQ(testsupport::readFile(lOld), "\"Name\";\"Qty\"\r\n\"neu\";3\r\n");
}

TEST_F(CommonExportTest, TextFileSettings) {
  struct Case {
    int Filter;
    QHash<QString, QString> Settings;
    QByteArray Expected;
  };
  // CSV defaults to quotes and semicolons, text files to tabs without quotes. An empty delimiter
  // switches quoting off. For ShowHeader the value true drops the header line just as 0 does.
  const Case kCases[] = {
      {0, {}, "\"Name\";\"Qty\"\r\n\"A;1\";7\r\n"},
      {0, {{"ImportExport/CSV/ShowHeader", "true"}}, "\"A;1\";7\r\n"},
      {0,
       {{"ImportExport/CSV/TextDelimiter", ""}, {"ImportExport/CSV/FieldDivider", ","}},
       "Name,Qty\r\nA;1,7\r\n"},
      {1, {}, "Name\tQty\r\nA;1\t7\r\n"},
      {1, {{"ImportExport/Text/TextDelimiter", "'"}, {"ImportExport/Text/ShowHeader", "0"}}, "'A;1'\t7\r\n"},
      // The CSV settings do not reach a text file.
      {1, {{"ImportExport/CSV/ShowHeader", "0"}}, "Name\tQty\r\nA;1\t7\r\n"},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(n);
    TRowsExport lExport;
    lExport.Rows = {{"A;1", 7}};
    lExport.OnGetSettings = [&c](const QString& pKey, const QString& pDefault) {
      return c.Settings.value(pKey, pDefault);
    };
    // The names s0, s1 and so on differ, so no overwrite question arises. They have no extension,
    // so the filter decides the type.
    Ui.ChosenName = QStringLiteral("s%1").arg(n++);
    Ui.ChosenFilter = c.Filter;
    ASSERT_TRUE(lExport.GO(Ui));
    EXPECT_EQ(testsupport::readFile(lExport.TargetFilename()), c.Expected);
  }
}

// Progress still runs once, with a maximum of 0, and the result is a valid file with a header.
TEST_F(CommonExportTest, ZeroRowsGiveTheHeaderOnly) {
  Export.Rows.clear();
  Ui.ChosenName = "leer.csv";
  EXPECT_TRUE(Export.GO(Ui));
  EXPECT_EQ(Ui.ProgressRuns, 1);
  EXPECT_EQ(Ui.ProgressMax, 0);
  EXPECT_EQ(testsupport::readFile(Dir.filePath("leer.csv")), "\"Name\";\"Qty\"\r\n");
}

TEST_F(CommonExportTest, ProgressStepsPerRowAndTypesWithoutWriter) {
  Ui.ChosenName = "p.csv";
  EXPECT_TRUE(Export.GO(Ui));
  EXPECT_EQ(Ui.ProgressMax, 2);
  EXPECT_EQ(Ui.Steps, 2);

  // XML is accepted as a type but has no writer, so the export fails without a builder and creates
  // no file.
  TRowsExport lXml;
  lXml.Types = {FT::etfXML};
  Ui.ChosenName = "p";
  EXPECT_FALSE(lXml.GO(Ui));
  EXPECT_EQ(lXml.ExportBuilder(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("p.XML")));
}
