/*
 * Runs the day price dialog for metals through its controller and checks the texts it shows and
 * the values it leaves in the settings. Each test starts from an all-users INI file in a temporary
 * folder. Both tests hand WhenModal a lambda before EditMetalNotations opens the dialog, because
 * that call returns only after a button has closed it; the lambda works on the rows from inside.
 * What was stored is then read back from the same settings controller.
 */
#include "articles/ui/FoEditMetalNotations.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "foundation/settings/SettingsController.h"

namespace {

// Silver, copper and lead have a price here; aluminium, dysprosium and neodymium have none and
// show as 0,00 without a date. Lead has no row in the dialog, so it shows whether saving leaves
// other metals alone.
const QByteArray kStored =
    "[Metalnotations/AG]\r\nPrice=612.3\r\nManualSet=0\r\nTimestamp=20250113\r\n"
    "[Metalnotations/CU]\r\nPrice=1734.5\r\nManualSet=0\r\nTimestamp=20250114\r\n"
    "[Metalnotations/PB]\r\nPrice=190\r\nManualSet=0\r\nTimestamp=20241203\r\n";

// Copper only. The part of UNIT before the slash becomes the price and VALID_AT the date: 745,10
// and 16.01.2025 are stored as 745.1 and 20250116.
const char* const kDownloaded =
    "<tagesnotierung><notierung METAL_CODE=\"CU\" VALID_AT=\"16.01.2025\" "
    "UNIT=\"745,10/100\"/></tagesnotierung>";

// The controller shows the dialog over the stored day prices of all users,
// in a German user's formats.
class FoEditMetalNotationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(vDir.isValid());
    ASSERT_TRUE(testsupport::writeFile(vDir.path() + "/all.ini", kStored));
    ASSERT_TRUE(vSettings.AddIniFile(vDir.path() + "/all.ini", shcAllUsersData, false));
    UseMetalNotationsDialog();
  }
  // The dialog hook is static and would outlive this fixture's controller.
  void TearDown() override { TLMRMetalFactorController::SetNotationsDialog(nullptr); }
  QString Stored(const QString& pKey) { return vSettings.GetValueFrom(shcAllUsersData, pKey, "<none>"); }

  QTemporaryDir vDir;
  // Declared before vController, which takes its address: members are built in this order and
  // destroyed in reverse.
  TLMRSettingsController vSettings;
  TLMRMetalFactorController vController{&vSettings};
};

TEST_F(FoEditMetalNotationsTest, RowsTextsAndSaving) {
  QWidget lOwner;
  lOwner.resize(800, 600);
  int lDownloads = 0;
  vController.SetOnDownloadMetalNotations([&](QObject* pRequester) {
    ++lDownloads;
    EXPECT_NE(qobject_cast<TFoEditMetalNotations*>(pRequester), nullptr);
    return vController.LoadNotationsFrom(QByteArray(kDownloaded));
  });
  // Translates one key only and gives the default back for the rest, so "from" in the date
  // captions beside German texts proves that the hook is asked.
  vController.SetOnGetLString([](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    EXPECT_EQ(pLangISO, "");
    return pKey == "IDMETAL_From" ? QStringLiteral("from") : pDefault;
  });
  QStringList lShown;
  WhenModal<TFoEditMetalNotations>([&](TFoEditMetalNotations* pDialog) {
    lShown << pDialog->windowTitle() << pDialog->advGBRawMatNotations->title() << pDialog->btOK->text()
           << pDialog->btCancel->text() << pDialog->btDownloadNotations->text();
    for (const auto& lRow : pDialog->vRows)
      lShown << lRow.cxLaName->text() + " | " + lRow.cxCEdValue->text() + " " + lRow.LaCurrency->text() +
                    " | " + lRow.cxLaDate->text() + " " + lRow.cxDEdDate->text();
    EXPECT_EQ(pDialog->parentWidget(), &lOwner);
    EXPECT_TRUE(pDialog->btDownloadNotations->isEnabled());
    EXPECT_TRUE(pDialog->btOK->isDefault());
    const TFoEditMetalNotations::TRow* lCopper = pDialog->Row(rmtCU);
    EXPECT_FALSE(lCopper->cxDEdDate->isEnabled());
    EXPECT_TRUE(lCopper->cxDEdDate->isReadOnly());
    EXPECT_EQ(pDialog->Row(rmtND)->cxCEdValue->placeholderText(), "<kein Wert>");

    // A download takes copper from the file; typing a value dates the row today.
    pDialog->btDownloadNotations->click();
    EXPECT_EQ(lCopper->cxCEdValue->text(), "745,10");
    EXPECT_EQ(lCopper->cxDEdDate->text(), "16.01.2025");
    QLineEdit* lAluminium = pDialog->Row(rmtAL)->cxCEdValue;
    lAluminium->clear();
    QTest::keyClicks(lAluminium, "2501,5");
    EXPECT_EQ(pDialog->Row(rmtAL)->cxDEdDate->text(), DateToStr(DateToDateTime(QDate::currentDate())));
    // Key clicks do not leave the field, so the signal is sent by hand; it is what turns the typed
    // 2501,5 into 2.501,50.
    emit lAluminium->editingFinished();
    EXPECT_EQ(lAluminium->text(), "2.501,50");
    EXPECT_TRUE(pDialog->grab().save(testsupport::artefactDir() + "/FoEditMetalNotations.png"));
    pDialog->btOK->click();
  });
  ASSERT_TRUE(vController.EditMetalNotations(&lOwner, true));
  // Collected before the download click, so copper still shows the stored 1.734,50.
  EXPECT_EQ(lShown,
            QStringList({"Metallnotierungen bearbeiten", "Börsennotierung", "Speichern", "Abbrechen",
                         "Herunterladen", "Silber pro 1 kg | 612,30 EUR | from 13.01.2025",
                         "Aluminium pro 100 kg | 0,00 EUR | from ",
                         "Kupfer pro 100 kg | 1.734,50 EUR | from 14.01.2025",
                         "Dysprosium pro 1 kg | 0,00 EUR | from ", "Neodym pro 1 kg | 0,00 EUR | from "}));
  EXPECT_EQ(lDownloads, 1);

  // All five rows are now set by hand; lead keeps its downloaded price.
  EXPECT_EQ(Stored("Metalnotations/AL/Price"), "2501.5");
  EXPECT_EQ(Stored("Metalnotations/CU/Price"), "745.1");
  EXPECT_EQ(Stored("Metalnotations/CU/Timestamp"), "20250116");
  for (const char* lMetal : {"AG", "AL", "CU", "DY", "ND"})
    EXPECT_EQ(Stored(QStringLiteral("Metalnotations/%1/ManualSet").arg(lMetal)), "1") << lMetal;
  EXPECT_EQ(Stored("Metalnotations/PB/ManualSet"), "0");
  EXPECT_EQ(Stored("Metalnotations/PB/Price"), "190");
}

TEST_F(FoEditMetalNotationsTest, CancelStoresNothingAndTheDownloadMayBeOff) {
  // Starts as true so that the check below fails if the lambda never ran.
  bool lDownloadEnabled = true;
  WhenModal<TFoEditMetalNotations>([&](TFoEditMetalNotations* pDialog) {
    lDownloadEnabled = pDialog->btDownloadNotations->isEnabled();
    QTest::keyClicks(pDialog->Row(rmtAG)->cxCEdValue, "9");
    pDialog->btCancel->click();
  });
  EXPECT_FALSE(vController.EditMetalNotations(nullptr, false));
  EXPECT_FALSE(lDownloadEnabled);
  EXPECT_EQ(Stored("Metalnotations/AG/Price"), "612.3");
  EXPECT_EQ(Stored("Metalnotations/AG/ManualSet"), "0");
}

}  // namespace
