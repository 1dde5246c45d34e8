// The KEZ export: the customer part numbers as tab-divided lines without
// header or quotes, sorted by customer part number, in Windows-1252 with
// CR LF; its file type, extension and filter whatever the user's text-file
// settings say.
#include "customers/admin/CustomerPartNoExport.h"

#include "CustomerTestSupport.h"
#include "tests/exchange/CommonExportFakes.h"

namespace {

// Runs exports of customer part numbers from a scratch database into its folder and checks the
// resulting files, or that none appeared. A test fills the table through Numbers(), sets the
// answers of a TFakeExportUi and passes it to Export(), which builds a new export object, hands it
// contrary user settings, points the dialog at vDir and starts GO(). Afterwards the same fake
// tells what was asked and how far the progress ran.
class CustomerPartNoExport : public tCustomerDatabase {
 protected:
  TLMRCustomerPartNoController* Numbers() { return vController->CustomerPartNoController(); }
  // The user's text-file settings, which the KEZ file must not follow.
  static QString UserSetting(const QString& pKey, const QString& pDefault) {
    if (pKey.endsWith(QLatin1String("TextDelimiter"))) return QStringLiteral("\"");
    if (pKey.endsWith(QLatin1String("FieldDivider"))) return QStringLiteral(";");
    if (pKey.endsWith(QLatin1String("ShowHeader"))) return QStringLiteral("1");
    return pDefault;
  }
  bool Export(TFakeExportUi& pUi) {
    TCustomerPartNoExport lExport(Numbers());
    lExport.OnGetSettings = UserSetting;
    pUi.Folder = vDir.path();
    return lExport.GO(pUi);
  }
};

TEST_F(CustomerPartNoExport, ThreeEntriesGiveTheGoldenFile) {
  ASSERT_TRUE(
      Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-300", QString::fromUtf8("Schütz Halle 3")));
  // The text holds both the user's divider and quote, so a file that followed UserSetting would
  // show extra quotes here. K-100 is entered second but must come out first.
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 310-2LM10-0AA0", "K-100", "Klemme; \"grau\""));
  // A null text still gives a third field: the line ends in a tab before CR LF.
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 512-4PR20-1BB0", "K-200", QString()));
  TFakeExportUi lUi;
  lUi.ChosenName = QStringLiteral("Kunde 7");
  ASSERT_TRUE(Export(lUi));
  EXPECT_EQ(lUi.ProgressRuns, 1);
  EXPECT_EQ(lUi.ProgressMax, 3);
  EXPECT_EQ(lUi.Steps, 3);
  // The ü is the single byte FC; the escape in the literal ends at the t because that is no hex
  // digit.
  EXPECT_EQ(testsupport::readFile(vDir.filePath("Kunde 7.KEZ")),
            QByteArray("7QX2 310-2LM10-0AA0\tK-100\tKlemme; \"grau\"\r\n"
                       "7QX2 512-4PR20-1BB0\tK-200\t\r\n"
                       "7QX2 214-1KG40-0XB0\tK-300\tSch\xfctz Halle 3\r\n"));
}

TEST_F(CustomerPartNoExport, OffersOnlyTheKEZFile) {
  TCustomerPartNoExport lExport(Numbers());
  EXPECT_EQ(lExport.GetValidFileTypes(), TCommonExportTargetFileTypes{TCommonExportTargetFileType::etfTXT});
  EXPECT_EQ(lExport.TargetFileExtension(TCommonExportTargetFileType::etfTXT), ".KEZ");
  EXPECT_EQ(TCustomerPartNoExport::GetFileTypeFromExt(".CSV"), TCommonExportTargetFileType::etfTXT);
  EXPECT_EQ(lExport.GetFilterText(TCommonExportTargetFileType::etfTXT),
            "Kundenerzeugnisnummern (*.KEZ)|*.KEZ|");
  lExport.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDEXPORT_CustPartNo") ? QStringLiteral("Part numbers (*.KEZ)|*.KEZ|")
                                                        : pDefault;
  };
  EXPECT_EQ(lExport.GetFilterText(TCommonExportTargetFileType::etfTXT), "Part numbers (*.KEZ)|*.KEZ|");

  // A name typed with another extension gets the KEZ one.
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-1", QString()));
  TFakeExportUi lUi;
  // The typed ending is kept as part of the name: .KEZ is appended, giving parts.txt.KEZ and not
  // parts.KEZ.
  lUi.ChosenName = QStringLiteral("parts.txt");
  ASSERT_TRUE(Export(lUi));
  ASSERT_EQ(lUi.Filters.size(), 1u);
  EXPECT_EQ(lUi.Filters[0].Description, "Kundenerzeugnisnummern (*.KEZ)");
  EXPECT_EQ(lUi.Filters[0].Extension, ".KEZ");
  EXPECT_TRUE(QFileInfo::exists(vDir.filePath("parts.txt.KEZ")));
}

TEST_F(CustomerPartNoExport, EmptyTableOrCancelWritesNothingUseful) {
  TFakeExportUi lCancel;
  lCancel.CancelSave = true;
  EXPECT_TRUE(Export(lCancel)) << "a cancelled dialog is no failure";
  EXPECT_EQ(lCancel.ProgressRuns, 0);

  TFakeExportUi lUi;
  lUi.ChosenName = QStringLiteral("empty");
  // Unlike the cancel above, a run that writes no row returns false, so a caller can tell the two
  // apart.
  EXPECT_FALSE(Export(lUi)) << "no row was written";

  // An existing file the user keeps stays as it was.
  ASSERT_TRUE(Numbers()->AddCustomerPartNo("7QX2 214-1KG40-0XB0", "K-1", QString()));
  ASSERT_TRUE(testsupport::writeFile(vDir.filePath("kept.KEZ"), "old\r\n"));
  TFakeExportUi lKeep;
  lKeep.ChosenName = QStringLiteral("kept.KEZ");
  // The name already carries .KEZ, so it meets the existing file and raises one question, answered
  // no here. That refusal counts as a failed export, unlike a cancelled dialog.
  lKeep.AnswerYes = false;
  EXPECT_FALSE(Export(lKeep));
  EXPECT_EQ(lKeep.Questions, 1);
  EXPECT_EQ(testsupport::readFile(vDir.filePath("kept.KEZ")), QByteArray("old\r\n"));
}

TEST_F(CustomerPartNoExport, WithoutTableNothingIsExported) {
  TCustomerPartNoExport lExport(nullptr);
  TFakeExportUi lUi;
  lUi.Folder = vDir.path();
  lUi.ChosenName = QStringLiteral("none");
  EXPECT_FALSE(lExport.GO(lUi));
  EXPECT_FALSE(QFileInfo::exists(vDir.filePath("none.KEZ")));
}

}  // namespace
