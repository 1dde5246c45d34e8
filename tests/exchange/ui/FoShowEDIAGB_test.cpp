/*
 * Drives a modal dialog that shows a terms file and reports whether the user accepted it and
 * whether it should stay away in future. GO runs the dialog to its end, so a handler registered
 * beforehand presses the buttons; Prepare only fills it, which lets the save button be clicked
 * directly. Save-as asks OnAskSaveFileName for the target instead of opening a file dialog.
 */
#include "exchange/ui/FoShowEDIAGB.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "tests/foundation/ui/WebEngineAsan.h"

namespace {

// The bytes are windows-1252, as the meta tag declares. The literal is split after \xDF because
// the following "e" is a hex digit and would be read as part of the escape.
const QByteArray kTerms =
    "<html><head><meta charset=\"windows-1252\"></head><body><h1>Verkaufs- und Lieferbedingungen</h1>"
    "<p>Gr\xF6\xDF"
    "e Lieferungen &amp; Teillieferungen sind zul\xE4ssig.</p></body></html>";

TEST(FoShowEDIAGB, MissingFileIsNotAccepted) {
  TFoShowEDIAGB lDialog;
  bool lDontShow = true;
  EXPECT_FALSE(lDialog.GO("OK", "Abbrechen", lDontShow, QStringLiteral("/nonexistent/VuL.HTM"), "x", "y"));
  // The flag went in as true, so false proves that GO writes it even when the file is missing.
  EXPECT_FALSE(lDontShow);
}

TEST(FoShowEDIAGB, AcceptanceAndTheDoNotShowFlag) {
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath(QStringLiteral("VuL.HTM"));
  ASSERT_TRUE(testsupport::writeFile(lFile, kTerms));
  struct TCase {
    const char* vName;
    bool vTick;
    bool vOK;
    bool vAccepted;
    bool vDontShow;
  } lCases[] = {{"accepted", false, true, true, false},
                {"accepted, ticked", true, true, true, true},
                {"cancelled, ticked", true, false, false, false}};
  for (const TCase& lCase : lCases) {
    TFoShowEDIAGB lDialog;
    WhenModal<TFoShowEDIAGB>([&](TFoShowEDIAGB* d) {
      EXPECT_EQ(d->btOK->text(), QStringLiteral("Gelesen und akzeptiert"));
      d->ckAGBnomoreShown->setChecked(lCase.vTick);
      (lCase.vOK ? d->btOK : d->btCancel)->click();
    });
    // Starts as the opposite of the expected result, so a GO that left the flag alone would fail.
    // In the cancelled case it goes in true and must come back false although the box is ticked.
    bool lDontShow = !lCase.vDontShow;
    EXPECT_EQ(lDialog.GO("Gelesen und akzeptiert", "Abbrechen", lDontShow, lFile, "AGB nicht mehr anzeigen",
                         "AGB Speichern unter..."),
              lCase.vAccepted)
        << lCase.vName;
    EXPECT_EQ(lDontShow, lCase.vDontShow) << lCase.vName;
  }
}

TEST(FoShowEDIAGB, SaveAsCopiesTheFileByteForByte) {
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath(QStringLiteral("VuL.HTM"));
  ASSERT_TRUE(testsupport::writeFile(lFile, kTerms));
  TFoShowEDIAGB lDialog;
  ASSERT_TRUE(lDialog.Prepare("OK", "Abbrechen", lFile, "nicht mehr", "Speichern unter..."));
  QString lPreset;
  const QString lCopy = lDir.filePath(QStringLiteral("kopie/AGB.htm"));
  QDir().mkpath(lDir.filePath(QStringLiteral("kopie")));
  lDialog.OnAskSaveFileName = [&](const QString& pPreset) {
    lPreset = pPreset;
    return lCopy;
  };
  lDialog.btSaveAGB->click();
  // The proposal is the bare file name, without the folder of the shown file.
  EXPECT_EQ(lPreset, QStringLiteral("VuL.HTM"));
  EXPECT_EQ(testsupport::readFile(lCopy), kTerms);
  // The shown file itself is left alone; cancelling writes nothing.
  lDialog.OnAskSaveFileName = [&](const QString&) { return lFile; };
  lDialog.btSaveAGB->click();
  EXPECT_EQ(testsupport::readFile(lFile), kTerms);
  lDialog.OnAskSaveFileName = [&](const QString&) { return QString(); };
  lDialog.btSaveAGB->click();
  // The one file is AGB.htm from the first save; an empty name stands for a cancelled choice and
  // adds none.
  EXPECT_EQ(QDir(lDir.filePath(QStringLiteral("kopie"))).entryList(QDir::Files).size(), 1);
  lDialog.show();
  ASSERT_TRUE(lDialog.grab().save(testsupport::artefactDir() + QStringLiteral("/FoShowEDIAGB.png")));
}

}  // namespace
