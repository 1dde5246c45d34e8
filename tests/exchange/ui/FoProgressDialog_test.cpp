// The progress dialog and the export's window dialogs offscreen: the work
// runs inside the shown dialog, which ignores Escape and closing meanwhile;
// the save dialog, the overwrite question and the progress dialog of a whole
// export, driven as a user would.
#include "exchange/ui/FoProgressDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "CommonExportFakes.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "exchange/ui/FoCommonExportUi.h"
#include "foundation/ui/FoMessageBox.h"

// OnShowModal is called from within exec(), so everything the work does to the dialog happens
// while the modal loop's window is already on screen. The expectations therefore sit inside the
// callback, and only the result and the position on the parent are checked after exec() has
// returned.
TEST(FoProgressDialog, WorkRunsInsideTheShownDialogWhichStaysOpen) {
  QMainWindow lWindow;
  lWindow.resize(800, 600);
  lWindow.show();
  TFoProgressDialog lDialog(&lWindow);
  lDialog.setWindowTitle("Warenkorbexport");
  lDialog.SetDescriptionText("Der Warenkorb wird exportiert. Bitte warten...");
  lDialog.SetPopupParent(&lWindow);
  // Four steps are announced and only three are made, so the bar stands at a value that can be
  // told from both empty and full.
  lDialog.SetProgressMax(4);
  bool lRan = false;
  lDialog.OnShowModal = [&] {
    lRan = true;
    EXPECT_TRUE(lDialog.isVisible());
    EXPECT_TRUE(lDialog.Working());
    for (int i = 0; i < 3; ++i) lDialog.StepProgress();
    QTest::keyClick(&lDialog, Qt::Key_Escape);
    // close() answers false when the dialog refuses the close event; the visibility is checked
    // again because Escape takes a different way through QDialog than closing does.
    EXPECT_FALSE(lDialog.close());
    EXPECT_TRUE(lDialog.isVisible());
    EXPECT_EQ(lDialog.ProgressPosition(), 3);
    // The bar's own range need not be the four steps, so three of four is checked as three
    // quarters of whatever maximum it has. The multiplication comes first because 3 / 4 alone is 0
    // in integers.
    EXPECT_EQ(lDialog.pbProgress->value(), lDialog.pbProgress->maximum() * 3 / 4);
    EXPECT_FALSE(lDialog.lblProgressText->isVisible());
    EXPECT_FALSE(lDialog.pnlButtons->isVisible());
    lDialog.grab().save(testsupport::artefactDir() + "/exchange_progress_dialog.png");
    // The work sets the result itself; exec() below hands back this Accepted.
    lDialog.done(QDialog::Accepted);
  };
  EXPECT_EQ(lDialog.exec(), QDialog::Accepted);
  // Without this flag the test would pass with none of the checks above run, had the callback not
  // been called.
  EXPECT_TRUE(lRan);
  // Centred on its parent.
  EXPECT_NEAR(lDialog.frameGeometry().center().x(), lWindow.frameGeometry().center().x(), 2);
}

TEST(FoProgressDialog, VisibilityFollowsTextsAndButtons) {
  TFoProgressDialog lDialog;
  // A child of a hidden window reports isVisible() as false whatever its own state, so the dialog
  // has to be shown before the checks on its parts mean anything.
  lDialog.show();
  EXPECT_FALSE(lDialog.lblProgressText->isVisible());
  EXPECT_FALSE(lDialog.pnlButtons->isVisible());
  lDialog.SetProgressText("12 von 40");
  EXPECT_TRUE(lDialog.lblProgressText->isVisible());
  lDialog.SetHelpButtonVisible(true);
  EXPECT_TRUE(lDialog.pnlButtons->isVisible());
  EXPECT_TRUE(lDialog.btnHelp->isVisible());
  // The button panel appears as soon as one button is wanted, but each button keeps its own
  // visibility: asking for help does not bring up Cancel.
  EXPECT_FALSE(lDialog.btnCancel->isVisible());
  bool lCancelled = false;
  lDialog.OnCancelButtonClick = [&] { lCancelled = true; };
  lDialog.SetCancelButtonVisible(true);
  lDialog.SetCancelButtonCaption("Stopp");
  lDialog.btnCancel->click();
  EXPECT_TRUE(lCancelled);
  EXPECT_EQ(lDialog.result(), QDialog::Rejected);
}

TEST(FoCommonExportUi, NameFiltersMatchAnyCase) {
  // The caption keeps its own "(*.CSV)" and the patterns follow in a second pair of parentheses:
  // first the suffix as given, then one bracket pair for each letter, so that offer.csv and
  // offer.Csv are listed on a case-sensitive file system too.
  EXPECT_EQ(TFoCommonExportUi::NameFilter({"CSV (*.CSV)", ".CSV"}), "CSV (*.CSV) (*.CSV *.[cC][sS][vV])");
  EXPECT_EQ(TFoCommonExportUi::NameFilter({"Excel (*.XLSX)", ".XLSX"}),
            "Excel (*.XLSX) (*.XLSX *.[xX][lL][sS][xX])");
}

namespace {

// Gives each test an empty folder and a shown window as the dialogs' parent. GO() blocks in its
// modal dialogs, so a test arms the handlers first and then starts the export.
struct ExportWindowTest : ::testing::Test {
  QTemporaryDir Dir;
  QMainWindow Window;
  void SetUp() override {
    Window.resize(640, 480);
    Window.show();
  }
  // The user picks pFilter and types pName in the save dialog.
  void WhenSaveDialog(int pFilter, const QString& pName, bool pCancel = false) {
    // The handler runs only later, inside GO(), when this method has long returned; the name is
    // therefore captured as a copy although it comes in as a reference.
    WhenModal<QFileDialog>([this, pFilter, pName, pCancel](QFileDialog* pDialog) {
      if (pCancel) {
        pDialog->reject();
        return;
      }
      // The type is chosen before the name is set, because a change of type can rewrite the
      // extension of the name in the edit field, as the tests further down show.
      pDialog->selectNameFilter(pDialog->nameFilters().at(pFilter));
      pDialog->setDirectory(Dir.path());
      pDialog->selectFile(Dir.filePath(pName));
      // QFileDialog declares accept() protected while it is public in QDialog; the cast reaches
      // the same virtual method through the base class.
      static_cast<QDialog*>(pDialog)->accept();  // as the Save button does
    });
  }
};

}  // namespace

// Only the extension of the selected type counts as present. With the CSV type chosen, ".txt" is
// just part of the name, so offer.txt becomes offer.txt.CSV and not offer.CSV.
TEST_F(ExportWindowTest, TypedNameGetsTheExtensionOfTheSelectedFilter) {
  TFoCommonExportUi lUi(&Window);
  TRowsExport lExport;
  lExport.Rows = {{"7QX2 214-1KG40-0XB0", 2}};
  lExport.SetTargetFilename("Angebot");
  WhenSaveDialog(0, "offer.txt");
  EXPECT_TRUE(lExport.GO(lUi));
  EXPECT_EQ(lExport.TargetFilename(), Dir.filePath("offer.txt.CSV"));
  // Fixes the file's exact bytes: semicolons between the fields, texts in quotes, the number bare,
  // and CRLF after each line including the last.
  EXPECT_EQ(testsupport::readFile(Dir.filePath("offer.txt.CSV")),
            "\"Name\";\"Qty\"\r\n\"7QX2 214-1KG40-0XB0\";2\r\n");
}

TEST_F(ExportWindowTest, PickingAFileTypeKeepsTheProposedNameWithItsExtension) {
  TFoCommonExportUi lUi(&Window);
  TRowsExport lExport;
  lExport.Rows = {{"7QX2 214-1KG40-0XB0", 2}};
  lExport.SetTargetFilename("Angebot");
  // The user picks the second type and saves under the name proposed.
  QString lShown;
  WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
    pDialog->setDirectory(Dir.path());
    pDialog->selectNameFilter(pDialog->nameFilters().at(1));
    // Read before accept(), so that the value shows what the change of type alone did to the
    // proposed "Angebot".
    lShown = pDialog->findChild<QLineEdit*>("fileNameEdit")->text();
    static_cast<QDialog*>(pDialog)->accept();
  });
  EXPECT_TRUE(lExport.GO(lUi));
  EXPECT_EQ(lShown.toStdString(), "Angebot.TXT");
  EXPECT_EQ(lExport.TargetFilename().toStdString(), Dir.filePath("Angebot.TXT").toStdString());
  EXPECT_TRUE(QFileInfo::exists(Dir.filePath("Angebot.TXT")));
}

TEST_F(ExportWindowTest, SwitchingTheTypeKeepsATypedNameAFileName) {
  // A home of the test's own with a documents folder.
  const QByteArray lHome = qgetenv("HOME");
  // The start folder is looked up from the user's home, so the variable has to be changed before
  // the dialog opens. It holds for the whole process, which is why the old value is put back
  // below.
  qputenv("HOME", Dir.path().toUtf8());
  ASSERT_TRUE(QDir(Dir.path()).mkpath("Documents"));
  TFoCommonExportUi lUi(&Window);
  QString lShown;
  QString lStart;
  WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
    lStart = pDialog->directory().absolutePath();
    auto* lName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(lName, nullptr);
    lName->setText(QStringLiteral("Walk Test.csv"));
    auto* lTypes = pDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(lTypes, nullptr);
    lTypes->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), which Qt reserves for a choice made by the
    // user, so the signal is sent by hand.
    emit lTypes->activated(1);  // as the user's choice does
    lShown = lName->text();
    pDialog->reject();
  });
  QString lPath;
  int lIndex = -1;
  EXPECT_FALSE(lUi.AskSaveFile({{"CSV (*.CSV)", ".CSV"}, {"Excel (*.XLSX)", ".XLSX"}}, QString(), "Angebot",
                               lPath, lIndex));
  // The typed ".csv" is recognised as the extension of an offered type despite its lower case, and
  // is replaced: neither "Walk Test.csv.XLSX" nor a path in front of the name may appear.
  EXPECT_EQ(lShown, "Walk Test.XLSX");
  qputenv("HOME", lHome);
  // No folder given: the user's documents, not the working directory.
  EXPECT_EQ(lStart, QDir(Dir.path()).absoluteFilePath("Documents"));
}

TEST_F(ExportWindowTest, CancelAndDeclinedOverwrite) {
  TFoCommonExportUi lUi(&Window);
  TRowsExport lCancelled;
  WhenSaveDialog(0, "", true);
  // Leaving the save dialog is no error, so GO() answers true although no file is written.
  // Declining the overwrite further down makes it false.
  EXPECT_TRUE(lCancelled.GO(lUi));
  EXPECT_TRUE(QDir(Dir.path()).isEmpty());

  ASSERT_TRUE(testsupport::writeFile(Dir.filePath("alt.TXT"), "alt"));
  TRowsExport lDeclined;
  lDeclined.Rows = {{"A", 1}};
  // Only the question's text is replaced and all other keys keep their default. The %s must come
  // out as the path of the existing file, which is checked after the run.
  lDeclined.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDDLG_FILEEXISTSOVERWRITE" ? QStringLiteral("Die Datei %s existiert. Ersetzen?")
                                               : pDefault;
  };
  WhenSaveDialog(1, "alt.TXT");
  QString lQuestion;
  // Armed together with the save dialog's handler, since both dialogs open during the one GO()
  // call; each handler is bound to its own dialog type.
  WhenModal<TFoMessageBox>([&lQuestion](TFoMessageBox* pBox) {
    lQuestion = pBox->LaMessage->text();
    EXPECT_EQ(pBox->btButton1->text(), "Ja");
    pBox->btButton2->click();
  });
  EXPECT_FALSE(lDeclined.GO(lUi));
  EXPECT_TRUE(lQuestion.contains(Dir.filePath("alt.TXT")));
  EXPECT_EQ(testsupport::readFile(Dir.filePath("alt.TXT")), "alt");
}
