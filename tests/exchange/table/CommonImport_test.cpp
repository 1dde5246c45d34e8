// The common import: choosing the file and its reader, the text settings
// a reader gets, and the outcomes a window sees.
#include "exchange/table/CommonImport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "exchange/table/ImportSourceFormatConverterADO.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"

using FT = TCommonImportSourceFileType;
using R = TCommonImportResultType;

namespace {

// Scripted dialogs for the import. An empty vPath stands for a cancelled file dialog, and shown
// messages are collected together with their button caption.
class TFakeImportUi : public TCommonImportUi {
 public:
  bool AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) override {
    vFilter = pFilter;
    if (vPath.isEmpty()) return false;
    pPath = vPath;
    pFilterIndex = vFilterIndex;
    return true;
  }
  void ShowMessage(const QString& pMessage, const QString& pButtonCaption) override {
    vMessages.append(pMessage + " [" + pButtonCaption + "]");
  }
  QString vPath;
  // Counts from 1, unlike the filter index of the export tests.
  int vFilterIndex = 1;
  QString vFilter;
  QStringList vMessages;
};

// Reads the first column of every row; fails on a row "fail".
class TListImport : public TCommonImport {
 public:
  // The order here is also the order of the entries in the file dialog.
  TCommonImportSourceFileTypes GetValidFileTypes() const override {
    return {FT::esfCSV, FT::esfTXT, FT::esfXLS, FT::esfMDB, FT::esfXML};
  }
  QStringList vValues;
  bool vHadBuilder = false;

 protected:
  bool ImportData() override {
    auto* lReader = ImportBuilder();
    vHadBuilder = lReader != nullptr;
    // A type without a reader arrives here as null.
    if (!lReader) return false;
    // Columns are registered before StartImport, under the name that GetData uses later.
    lReader->AddColumn("A", "", TImportDataType::dtText);
    if (!lReader->StartImport()) return false;
    // The loop ends at the end of the file or at the first row that cannot be read; EndImport then
    // decides the result.
    while (!lReader->Eof() && lReader->ReadColData()) {
      // Counted before the row is judged, so a failing row is in vLinesRead but not in
      // vLinesAdded.
      ++vLinesRead;
      if (lReader->GetData("A").toString() == "fail") return false;
      vValues.append(lReader->GetData("A").toString());
      ++vLinesAdded;
    }
    return lReader->EndImport();
  }
};

}  // namespace

TEST(CommonImportTypes, ExtensionsAndFilterEntries) {
  // The lookup is case-sensitive, so .csv has no type, while .XLS and .XLSX share one.
  const std::pair<const char*, FT> kExt[] = {
      {".CSV", FT::esfCSV},  {".TXT", FT::esfTXT}, {".XLS", FT::esfXLS},
      {".XLSX", FT::esfXLS}, {".MDB", FT::esfMDB}, {".XML", FT::esfXML},
      {".csv", FT::esfNone}, {"", FT::esfNone},    {".DOC", FT::esfNone}};
  for (const auto& [lExt, lType] : kExt) EXPECT_EQ(TCommonImport::GetFileTypeFromExt(lExt), lType) << lExt;

  TListImport lImport;
  // A single entry ends with a bar; the joined filter that GO passes to the dialog does not.
  EXPECT_EQ(lImport.GetFilterText(FT::esfXLS), "Excel 2000 (*.XLS)|*.XLS|");
  EXPECT_EQ(lImport.GetFilterText(FT::esfNone), "");
  lImport.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDIMPORT_CSVSource" ? QStringLiteral("Comma separated (*.CSV)|*.CSV|") : pDefault;
  };
  EXPECT_EQ(lImport.GetFilterText(FT::esfCSV), "Comma separated (*.CSV)|*.CSV|");
  QString lExt;
  const QString lFilter = "CSV (*.CSV)|*.CSV|Text (*.TXT)|*.TXT|Excel 2000 (*.XLS)|*.XLS";
  // The index counts from 1, so 2 selects the text entry, and 0 and 4 lie outside the three
  // entries.
  EXPECT_EQ(TCommonImport::GetFileTypeFromFilter(lFilter, 2, lExt), FT::esfTXT);
  EXPECT_EQ(lExt, ".TXT");
  EXPECT_EQ(TCommonImport::GetFileTypeFromFilter(lFilter, 4, lExt), FT::esfNone);
  EXPECT_EQ(TCommonImport::GetFileTypeFromFilter(lFilter, 0, lExt), FT::esfNone);
  // When an entry lists several patterns, the first one supplies the extension.
  EXPECT_EQ(TCommonImport::GetFileTypeFromFilter("Excel (*.XLS;*.XLSX)|*.XLS;*.XLSX", 1, lExt), FT::esfXLS);
  EXPECT_EQ(lExt, ".XLS");

  // Only names of a valid type are taken.
  lImport.SetSourceFilename("/tmp/a.TXT");
  EXPECT_EQ(lImport.SourceFileType(), FT::esfTXT);
  // A name with an unsupported extension is ignored, and the earlier name stays.
  lImport.SetSourceFilename("/tmp/b.DOC");
  EXPECT_EQ(lImport.SourceFilename(), "/tmp/a.TXT");
}

TEST(CommonImportGo, FileChoiceAndOutcomes) {
  QTemporaryDir lDir;
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath("order.CSV"), "A\r\n7QX2 214-1KG40-0XB0\r\nX100-200\r\n"));
  TFakeImportUi lUi;
  {
    SCOPED_TRACE("a name without extension takes the chosen entry's");
    TListImport lImport;
    // Entry 1 is CSV, so order becomes order.CSV, which is the file that exists.
    lUi.vPath = lDir.filePath("order");
    lUi.vFilterIndex = 1;
    EXPECT_TRUE(lImport.GO(lUi));
    EXPECT_EQ(lUi.vFilter,
              "CSV (*.CSV)|*.CSV|Text (*.TXT)|*.TXT|Excel 2000 (*.XLS)|*.XLS|Access 2000 (*.MDB)|*.MDB|"
              "XML (*.XML)|*.XML");
    EXPECT_EQ(lImport.SourceFilename(), lDir.filePath("order.CSV"));
    EXPECT_EQ(lImport.ImportResult(), R::cirOK);
    EXPECT_EQ(lImport.vValues, QStringList({"7QX2 214-1KG40-0XB0", "X100-200"}));
    // The header line does not count as a line read.
    EXPECT_EQ(lImport.LinesRead(), 2);
  }
  {
    SCOPED_TRACE("a missing file");
    TListImport lImport;
    lImport.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
      return pKey == "IDDLG_FILENOTEXISTS" ? QStringLiteral("The file %s does not exist!") : pDefault;
    };
    lUi.vPath = lDir.filePath("none.CSV");
    EXPECT_FALSE(lImport.GO(lUi));
    // The dialogs are shared by all blocks, so this also shows that the first import raised no
    // message.
    ASSERT_EQ(lUi.vMessages.size(), 1);
    EXPECT_EQ(lUi.vMessages[0], "The file " + lDir.filePath("none.CSV") + " does not exist! [OK]");
    // A missing file is not kept as the source name.
    EXPECT_EQ(lImport.SourceFilename(), "");
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
  }
  {
    SCOPED_TRACE("cancelled");
    TListImport lImport;
    lUi.vPath.clear();
    // A cancelled import returns false, and only the result tells it from a failure.
    EXPECT_FALSE(lImport.GO(lUi));
    EXPECT_EQ(lImport.ImportResult(), R::cirCanceled);
  }
  {
    SCOPED_TRACE("XML has no reader");
    ASSERT_TRUE(testsupport::writeFile(lDir.filePath("cart.XML"), "<x/>"));
    TListImport lImport;
    lUi.vPath = lDir.filePath("cart.XML");
    EXPECT_FALSE(lImport.GO(lUi));
    EXPECT_FALSE(lImport.vHadBuilder);
    // A missing reader has its own result, distinct from a reader that fails on its data.
    EXPECT_EQ(lImport.ImportResult(), R::cirFormatConverterError);
  }
  {
    SCOPED_TRACE("a failing row");
    ASSERT_TRUE(testsupport::writeFile(lDir.filePath("f.CSV"), "A\r\nok\r\nfail\r\nlater\r\n"));
    TListImport lImport;
    lUi.vPath = lDir.filePath("f.CSV");
    EXPECT_FALSE(lImport.GO(lUi));
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
    // Rows before the failing one stay in the list, and the one after it is never read.
    EXPECT_EQ(lImport.vValues, QStringList({"ok"}));
  }
  {
    SCOPED_TRACE("an unopenable workbook");
    ASSERT_TRUE(testsupport::writeFile(lDir.filePath("w.XLS"), "not a workbook"));
    TListImport lImport;
    lUi.vPath = lDir.filePath("w.XLS");
    EXPECT_FALSE(lImport.GO(lUi));
    // A reader for .XLS exists, so the failure lies in the file's content and gives cirNOK, not
    // cirFormatConverterError.
    EXPECT_TRUE(lImport.vHadBuilder);
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
  }
}

TEST(CommonImportSettings, TextReadersTakeTheirKeys) {
  struct Case {
    const char* File;
    QString Delimiter, Divider, Decimal;
    bool Header;
  };
  // Collects key and default from both runs, so the checks at the end can verify which default
  // each reader asked with.
  QStringList lAsked;
  const auto lSettings = [&](const QString& pKey, const QString& pDefault) {
    lAsked.append(pKey + "=" + pDefault);
    // Changes the header for text files and the decimal separator for CSV; all other keys return
    // their default, which shows that each reader uses its own group of keys.
    if (pKey == "ImportExport/Text/ShowHeader") return QStringLiteral("0");
    if (pKey == "ImportExport/CSV/DecimalSeparator") return QStringLiteral(",");
    return pDefault;
  };
  QTemporaryDir lDir;
  for (const Case& c : {Case{"s.CSV", "\"", ";", ",", true}, Case{"s.TXT", "", "\t", "", false}}) {
    SCOPED_TRACE(c.File);
    ASSERT_TRUE(testsupport::writeFile(lDir.filePath(c.File), "A\r\n"));
    // Reads nothing and only keeps the reader. The pointer is used after GO, so the reader has to
    // live as long as the import object.
    class TProbe : public TListImport {
     public:
      TImportSourceFormatConverterCSV* vReader = nullptr;

     protected:
      bool ImportData() override {
        // CSV and text files use the same reader class and differ only in their settings.
        vReader = dynamic_cast<TImportSourceFormatConverterCSV*>(ImportBuilder());
        return vReader != nullptr;
      }
    };
    TProbe lImport;
    lImport.OnGetSettings = lSettings;
    TFakeImportUi lUi;
    // The filter index stays at 1 for s.TXT as well, so an extension in the name outweighs the
    // chosen entry.
    lUi.vPath = lDir.filePath(c.File);
    ASSERT_TRUE(lImport.GO(lUi));
    ASSERT_TRUE(lImport.vReader);
    EXPECT_EQ(lImport.vReader->UsedTextDelimiter(), c.Delimiter);
    EXPECT_EQ(lImport.vReader->UsedFieldDivider(), c.Divider);
    // An empty value means that the separator is not checked for this case.
    if (!c.Decimal.isEmpty()) EXPECT_EQ(lImport.vReader->UsedDecimalSeparator(), c.Decimal);
    EXPECT_EQ(lImport.vReader->WithHeader(), c.Header);
    EXPECT_FALSE(lImport.vReader->UseTextDelimiterForAllFields());
  }
  EXPECT_TRUE(lAsked.contains("ImportExport/CSV/FieldDivider=;"));
  EXPECT_TRUE(lAsked.contains("ImportExport/Text/FieldDivider=\t"));
  // Nothing after the equals sign: the default delimiter for text files is empty.
  EXPECT_TRUE(lAsked.contains("ImportExport/Text/TextDelimiter="));
}
