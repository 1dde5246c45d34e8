// The about box: its texts from the lookup, the header's dates and the
// versions, the export of the log files, and its picture.
#include "shell/ui/FoAbout.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/values/ValueConversion.h"
#include "foundation/values/WindowsInfo.h"

namespace {

// Runs TFoAbout against a scratch catalogue database and two scratch log files. The fixture builds
// the header and the logs; the tests hand them to the box and read its labels back. A call that
// opens a modal dialog does not return until that dialog closes, so the WhenModal handler has to
// be registered first and does the reading and clicking. ZipNames opens the exported archive again
// and gives its sorted entry names; an archive that cannot be opened gives an empty list, which
// fails the comparison.
QStringList ZipNames(const QString& pPath) {
  QStringList lNames;
  int lError = 0;
  zip_t* lZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_RDONLY, &lError);
  if (!lZip) return lNames;
  for (zip_int64_t i = 0; i < zip_get_num_entries(lZip, 0); ++i)
    lNames << QString::fromUtf8(zip_get_name(lZip, zip_uint64_t(i), 0));
  // The names were copied into QStrings above, as the pointers from zip_get_name belong to the
  // archive and end with it.
  zip_close(lZip);
  // Sorted so that the order inside the archive does not matter. The sort is case-sensitive:
  // "TQ55_" comes before "Tidewell_" because Q sorts before i.
  lNames.sort();
  return lNames;
}

class FoAboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts hold German dates, such as 15.01.2025 for 2025-01-15, so the format is
    // set here and not left to the machine's locale.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(vDir.isValid());
    // A release database header: valid from 15 January, edited on 10 January.
    const QString lDB = vDir.filePath(QStringLiteral("Catalog.db"));
    ASSERT_EQ(TDAOTools::CreateDatabase(lDB), lDB);
    auto lHandler = tDBHandler::CreateDBHandlerFromType(lDB, dtADOACC);
    ASSERT_TRUE(lHandler->OpenDatabase());
    // The three dates differ, so a label shows which column feeds it: the Datenstand reads
    // 15.01.2025 from ValidFrom, not 12.01.2025 from DataVersion.
    ASSERT_TRUE(lHandler->SQLExecute(QStringLiteral(
        "CREATE TABLE Header (CatalogID TEXT, CatalogVersion REAL, SWVersion REAL, DataVersion TEXT, "
        "EditorialVersion TEXT, ValidFrom TEXT, ValidTo TEXT, BaseCurrency TEXT, Description TEXT);"
        "INSERT INTO Header VALUES ('KV2501', 25.1, 1.0, '2025-01-12', '2025-01-10', '2025-01-15', "
        "'2025-12-31', 'EUR', 'Demo');")));
    // The handler ends with SetUp, so the header has to hold its own values from here on.
    ASSERT_TRUE(vHeader.LoadFromTable(lHandler.get(), QStringLiteral("Header")));
    vLogs = vDir.filePath(QStringLiteral("Logs"));
    ASSERT_TRUE(testsupport::writeFile(vLogs + QStringLiteral("/TQ55_20250301_080000.LOG"), "start\n"));
    ASSERT_TRUE(testsupport::writeFile(vLogs + QStringLiteral("/Tidewell_20250301_080500.LOG"), "update\n"));
  }

  // Declared first and so destroyed last: the folder is removed after the other members are gone.
  QTemporaryDir vDir;
  TLMRDBHeader vHeader;
  QString vLogs;
};

TEST_F(FoAboutTest, ShowsTheVersionsTheDatesAndTheSystem) {
  TFoAbout lBox(nullptr);
  ASSERT_TRUE(
      lBox.Init(&vHeader, QStringLiteral("Korvane Katalog 2025/1 (Demo)"), vLogs, QStringLiteral("1.1")));
  EXPECT_EQ(lBox.windowTitle(), QStringLiteral("Info über"));
  EXPECT_EQ(lBox.LaTitle->text(), QStringLiteral("Produktkatalog TQ 55"));
  EXPECT_EQ(lBox.LaTitle2->text(), QStringLiteral("Korvane Katalog 2025/1 (Demo)"));
  EXPECT_EQ(lBox.LaSWVersion->text(), QStringLiteral("Software-Version: 1.1"));
  EXPECT_EQ(lBox.LaDataRelease->text(), QStringLiteral("Datenstand: 15.01.2025"));
  EXPECT_EQ(lBox.LaEditorialRelease->text(), QStringLiteral("Redaktionsstand: 10.01.2025"));
  EXPECT_EQ(lBox.LaContact->text(), QStringLiteral("Kontakt"));
  // Just the form of the link is checked; the address behind it may change without touching this
  // test.
  EXPECT_TRUE(lBox.hLaContactURL->text().contains(QStringLiteral("href=\"mailto:")));
  EXPECT_EQ(lBox.LaWindowsVersion->text(), GetWindowsVersionName());
  EXPECT_EQ(lBox.btOK->text(), QStringLiteral("Schließen"));
  EXPECT_EQ(lBox.btExportLogfiles->text(), QStringLiteral("Log-Dateien exportieren"));
  EXPECT_EQ(lBox.LogfilePath(), vLogs);

  // Without a header the dates stay empty.
  TFoAbout lEmpty(nullptr);
  // A null header is allowed. The pattern is still filled in, with nothing after the colon.
  lEmpty.Init(nullptr, QString(), vLogs, QStringLiteral("1.0"));
  EXPECT_EQ(lEmpty.LaDataRelease->text(), QStringLiteral("Datenstand: "));

  // The version: the newest installed software release, else the program's own.
  EXPECT_EQ(AboutSWReleaseVersion(QStringLiteral("1.1")), QStringLiteral("1.1"));
  EXPECT_EQ(AboutSWReleaseVersion(QString()), GetProgramVersion());

  lBox.show();
  ASSERT_TRUE(lBox.grab().save(testsupport::artefactDir() + QStringLiteral("/FoAbout.png")));
}

TEST_F(FoAboutTest, TextsComeFromTheLookup) {
  // Four keys are answered, the rest keep the default the box passes in. A translated pattern has
  // to keep its %s, since the value goes there: "Software version: %s" with 1.1 gives "Software
  // version: 1.1".
  const TLangStringHookFunc lEnglish = [](const QString& pKey, const QString&, const QString& pDefault) {
    if (pKey == QLatin1String("IDABOUT_Caption")) return QStringLiteral("About");
    if (pKey == QLatin1String("IDABOUT_SWVersion")) return QStringLiteral("Software version: %s");
    if (pKey == QLatin1String("IDABOUT_DataRelease")) return QStringLiteral("Data as of: %s");
    if (pKey == QLatin1String("IDBUTTON_CLOSE")) return QStringLiteral("Close");
    return pDefault;
  };
  TFoAbout lBox(nullptr, lEnglish);
  lBox.Init(&vHeader, QString(), vLogs, QStringLiteral("1.1"));
  EXPECT_EQ(lBox.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(lBox.LaSWVersion->text(), QStringLiteral("Software version: 1.1"));
  // The language of the text changes, the date does not: its form follows InitFormatSettings, not
  // the lookup.
  EXPECT_EQ(lBox.LaDataRelease->text(), QStringLiteral("Data as of: 15.01.2025"));
  EXPECT_EQ(lBox.btOK->text(), QStringLiteral("Close"));
}

TEST_F(FoAboutTest, ExportsEveryLogFileIntoTheChosenZIP) {
  TFoAbout lBox(nullptr);
  lBox.Init(&vHeader, QString(), vLogs, QStringLiteral("1.1"));
  // The name has no extension, a space and an umlaut, so the export must add ".ZIP" and cope with
  // both in the path.
  const QString lTarget = vDir.filePath(QStringLiteral("Export/Logs für den Support"));
  ASSERT_TRUE(QDir().mkpath(vDir.filePath(QStringLiteral("Export"))));

  QString lProposed;
  WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
    // Read before selectFile replaces the proposal with the target.
    lProposed = pDialog->selectedFiles().value(0);
    pDialog->selectFile(lTarget);
    static_cast<QDialog*>(pDialog)->accept();  // QFileDialog::accept is protected
  });
  ASSERT_TRUE(lBox.btExportLogfilesClick());
  // The proposed name carries the moment; the default extension is added.
  EXPECT_TRUE(QFileInfo(lProposed).fileName().startsWith(QStringLiteral("Log_"))) << lProposed.toStdString();
  EXPECT_TRUE(lProposed.endsWith(QStringLiteral(".ZIP")));
  EXPECT_EQ(ZipNames(lTarget + QStringLiteral(".ZIP")),
            QStringList({"TQ55_20250301_080000.LOG", "Tidewell_20250301_080500.LOG"}));

  // Cancelled: nothing is written.
  WhenModal<QFileDialog>([](QFileDialog* pDialog) { pDialog->reject(); });
  // A cancelled dialog and a failed export both answer false; they differ in the message box that
  // a failure shows.
  EXPECT_FALSE(lBox.btExportLogfilesClick());

  // A failed export is told.
  TFoAbout lNoLogs(nullptr);
  lNoLogs.Init(nullptr, QString(), vDir.filePath(QStringLiteral("no logs here")), QStringLiteral("1.1"));
  WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
    pDialog->selectFile(vDir.filePath(QStringLiteral("missing/folder/x.ZIP")));
    static_cast<QDialog*>(pDialog)->accept();  // QFileDialog::accept is protected
    // Registered while the file dialog is still open, because the message box comes up later
    // inside the same btExportLogfilesClick call, when the test has no other chance to step in.
    WhenModal<TFoMessageBox>([](TFoMessageBox* pBox) {
      EXPECT_TRUE(pBox->LaMessage->text().contains(QStringLiteral("x.ZIP")))
          << pBox->LaMessage->text().toStdString();
      pBox->btButton1->click();
    });
  });
  EXPECT_FALSE(lNoLogs.btExportLogfilesClick());
}

TEST_F(FoAboutTest, TheAboutCommandTakesTheCompositionRootsValues) {
  // The relative entries in the ini file start from this folder: "..\Data" leads to the Data
  // folder beside Program, which is created below with the release folder KV2501.
  const QString lProgram = vDir.filePath(QStringLiteral("Program/"));
  ASSERT_TRUE(
      testsupport::writeFile(lProgram + QStringLiteral("Settings/PathSettings.ini"),
                             "[Path]\r\nData=..\\Data\r\nUser=..\\Users\r\nAllUsers=..\\AllUsers\r\n"));
  ASSERT_TRUE(QDir().mkpath(vDir.filePath(QStringLiteral("Data/KV2501"))));
  auto lBasedata = TScratchBaseDataController::InFolder(vDir.path(), lProgram, QStringLiteral("KV2501"));
  ASSERT_NE(lBasedata, nullptr);
  lBasedata->SetCatalogTitle(QStringLiteral("Korvane Katalog 2025/1"));

  // Two passes: "1.2" as the latest release is shown as it is, an empty one makes the box fall
  // back to the program's own version.
  for (const QString& lLatest : {QStringLiteral("1.2"), QString()}) {
    lBasedata->SetLatestSWRelease(lLatest);
    QStringList lShown;
    WhenModal<TFoAbout>([&](TFoAbout* pBox) {
      // The labels are read before the click, as the test has no pointer to the box once
      // ShowAboutBox returns.
      lShown << pBox->LaSWVersion->text() << pBox->LaTitle2->text() << pBox->LogfilePath();
      pBox->btOK->click();
    });
    ShowAboutBox(nullptr, *lBasedata);
    EXPECT_EQ(lShown,
              QStringList(
                  {QStringLiteral("Software-Version: ") + (lLatest.isEmpty() ? GetProgramVersion() : lLatest),
                   QStringLiteral("Korvane Katalog 2025/1"), lBasedata->PathController()->LogfilePath()}));
  }
}

}  // namespace
