// The KEZ import: an exported file restores the entries, a line replaces
// an article's customer part number, lines the database refuses or that
// name no entry are counted as ignored, and bad files leave the stored
// entries as they were.
#include "customers/admin/CustomerPartNoImport.h"

#include "CustomerTestSupport.h"
#include "ImportUiFake.h"
#include "customers/admin/CustomerPartNoExport.h"
#include "tests/exchange/CommonExportFakes.h"

namespace {

// Feeds small files to the import and compares what it counts with what the CustomerPartNo table
// then holds. File() writes the bytes into vDir, Import() runs a new import object on that path
// and packs result and counters into one TCounts, and Stored() reads the table back as text. The
// counts therefore belong to one file, while the table keeps its rows from one call to the next
// within a test.
struct TCounts {
  bool Result;
  int Read, Added, Failed;
  bool operator==(const TCounts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCounts;
// without it a mismatch would print raw bytes.
void PrintTo(const TCounts& p, std::ostream* pOut) {
  *pOut << (p.Result ? "true" : "false") << " read " << p.Read << " added " << p.Added << " failed "
        << p.Failed;
}

class CustomerPartNoImport : public tCustomerDatabase {
 protected:
  TLMRCustomerPartNoController* Numbers() { return vController->CustomerPartNoController(); }
  QStringList Stored() {
    // In SQLite, joining NULL with || makes the whole string NULL, so ifnull keeps the row
    // readable and sets a missing text apart from an empty one.
    return Column(*vDB,
                  "SELECT PartNo || '|' || CustPartNo || '|' || ifnull(CustText, '<null>') "
                  "FROM CustomerPartNo ORDER BY CustPartNo");
  }
  TCounts Import(const QString& pFile) {
    TCustomerPartNoImport lImport(Numbers());
    TImportUiFake lUi;
    lUi.Path = pFile;
    const bool lResult = lImport.GO(lUi);
    return {lResult, lImport.LinesRead(), lImport.LinesAdded(), lImport.LinesError()};
  }
  QString File(const char* pName, const QByteArray& pBytes) {
    const QString lPath = vDir.filePath(QLatin1String(pName));
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }
};

TEST_F(CustomerPartNoImport, AnExportedFileRestoresTheEntries) {
  ASSERT_TRUE(
      Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-300", QString::fromUtf8("Schütz Halle 3")));
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 310-2LM10-0AA0", "K-100", "Klemme"));
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 512-4PR20-1BB0", "K-200", QString()));
  const QStringList lBefore = Stored();
  TCustomerPartNoExport lExport(Numbers());
  TFakeExportUi lExportUi;
  lExportUi.Folder = vDir.path();
  lExportUi.ChosenName = QStringLiteral("saved");
  ASSERT_TRUE(lExport.GO(lExportUi));

  // Two null strings remove the whole table, as the next check confirms; without this the import
  // could pass by leaving the old rows in place.
  ASSERT_TRUE(Numbers()->RemoveCustomerPartNo(QString(), QString()));
  ASSERT_TRUE(Stored().isEmpty());
  const TCounts lCounts = Import(vDir.filePath("saved.KEZ"));
  EXPECT_TRUE(lCounts.Result);
  EXPECT_EQ(lCounts.Read, 3);
  EXPECT_EQ(lCounts.Added, 3);
  EXPECT_EQ(lCounts.Failed, 0);
  EXPECT_EQ(Stored(), lBefore);
}

TEST_F(CustomerPartNoImport, LinesReplaceOrAreIgnored) {
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-OLD", "alt"));
  // The trigger makes the database itself refuse one row, so the import has to carry on after a
  // failed insert.
  ASSERT_TRUE(
      vDB->SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON CustomerPartNo WHEN NEW.CustPartNo = "
                      "'K-BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const QString lFile = File("lines.kez",
                             "7QX2 214-1KG40-0XB0\tK-NEW\tneu\r\n"  // replaces K-OLD
                             "7QX2 700-9ZZ90-0AA0\tK-BAD\tabgelehnt\r\n"
                             "7QX2 701-9ZZ91-0AA0\r\n"  // no customer part number
                             "\tK-LOST\tohne Artikel\r\n"
                             "7QX2 702-9ZZ92-0AA0\tK-702");
  // The first and last rows are stored; the second is refused by the trigger, the third lacks the
  // customer part number and the fourth the article. The last row has neither text nor CR LF and
  // still counts, with an empty text instead of NULL.
  const TCounts lCounts = Import(lFile);
  EXPECT_TRUE(lCounts.Result) << "the end of the file was reached";
  EXPECT_EQ(lCounts.Read, 5);
  EXPECT_EQ(lCounts.Added, 2);
  EXPECT_EQ(lCounts.Failed, 3);
  EXPECT_EQ(Stored(), QStringList({"7QX2 702-9ZZ92-0AA0|K-702|", "7QX2 214-1KG40-0XB0|K-NEW|neu"}));
}

TEST_F(CustomerPartNoImport, CancelledDialogReadsNothing) {
  TCustomerPartNoImport lImport(Numbers());
  TImportUiFake lUi;
  // Path is empty, which the fake answers as a cancel. The import returns false here, whereas the
  // export returns true for a cancelled dialog.
  EXPECT_FALSE(lImport.GO(lUi));
  EXPECT_EQ(lImport.LinesRead() + lImport.LinesAdded() + lImport.LinesError(), 0);
  EXPECT_EQ(lUi.Filter, "Kundenerzeugnisnummern (*.KEZ)|*.KEZ");
}

TEST_F(CustomerPartNoImport, AnyExtensionIsReadAsText) {
  const QString lFile = File("numbers.dat", "7QX2 214-1KG40-0XB0\tK-1\teins\r\n");
  TCustomerPartNoImport lImport(Numbers());
  TImportUiFake lUi;
  lUi.Path = lFile;
  ASSERT_TRUE(lImport.GO(lUi));
  EXPECT_EQ(lImport.SourceFileType(), TCommonImportSourceFileType::esfTXT);
  EXPECT_EQ(Stored(), QStringList({"7QX2 214-1KG40-0XB0|K-1|eins"}));
}

TEST_F(CustomerPartNoImport, BadFilesLeaveTheStoredEntries) {
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-1", "eins"));
  QByteArray lBinary;
  // 37 is odd, so i * 37 + 11 runs through each byte value once per 256 steps: the 4096 bytes hold
  // 16 of each, zeros, tabs and line ends included.
  for (int i = 0; i < 4096; ++i) lBinary.append(char((i * 37 + 11) % 256));
  const QByteArray lLongLine = QByteArray(10 << 20, 'x') + "\r\n";
  struct TCase {
    const char* Name;
    QByteArray Bytes;
  } const lCases[] = {
      {"binary.kez", lBinary},
      {"long.kez", lLongLine},
      {"empty.kez", QByteArray()},
  };
  for (const TCase& c : lCases) {
    const TCounts lCounts = Import(File(c.Name, c.Bytes));
    // Holds for garbage too: a line that was read is counted either as added or as failed.
    EXPECT_EQ(lCounts.Read, lCounts.Added + lCounts.Failed) << c.Name;
    EXPECT_TRUE(Stored().contains("7QX2 214-1KG40-0XB0|K-1|eins")) << c.Name;
  }
  EXPECT_EQ(Import(File("long2.kez", lLongLine)), (TCounts{true, 1, 0, 1})) << "no entry in the line";

  // A UTF-8 file (as Linux tools write it) keeps its umlauts.
  const TCounts lUtf8 =
      Import(File("utf8.kez", QString::fromUtf8("7QX2 310-2LM10-0AA0\tK-2\tDistanzhülse\r\n").toUtf8()));
  EXPECT_EQ(lUtf8, (TCounts{true, 1, 1, 0}));
  EXPECT_TRUE(Stored().contains(QString::fromUtf8("7QX2 310-2LM10-0AA0|K-2|Distanzhülse")));
}

}  // namespace
