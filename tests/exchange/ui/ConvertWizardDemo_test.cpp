// The article data export wizard with its controller on a generated demo
// installation: first use and restored choices, a Datanorm 5 export run to
// its end, a cancel while it runs, an existing target and a failed removal
// ending in the error state, an empty choice, and the old targets that stay
// until an export starts. Screenshots of each step and end state go to the
// artefacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ModalHelper.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "exchange/ui/ConvertController.h"
#include "exchange/ui/FoConvert.h"
#include "exchange/ui/PCWorkflowPainter.h"
#include "foundation/ui/FoMessageBox.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

using namespace convertvalue;

// Runs the article export wizard modally against one demo root that the suite opens once and
// shares, reading results from its widgets, the files it writes and a recorded list of taskbar
// calls. A test hands its steps as a lambda to RunWizard, which builds a fresh controller for each
// call, so whatever survives from one call to the next came through the root. Inside, the usual
// order is SetChoices, then a target, then StartAndWait. Saved choices outlive a test, so several
// tests finish by setting the defaults again, while output folder and recorder are new for each
// test.
class TRecordingTaskbar : public ITaskbarList3 {
 public:
  // Keeps the numeric flag, so the tests compare against 0 for no progress, 2 for normal, 4 for
  // error and 8 for paused. The window handle is dropped.
  void SetProgressState(quintptr, TTaskbarProgressState pState) override {
    vCalls << QStringLiteral("state %1").arg(int(pState));
  }
  void SetProgressValue(quintptr, qint64 pCompleted, qint64 pTotal) override {
    vCalls << QStringLiteral("value %1/%2").arg(pCompleted).arg(pTotal);
  }
  // Filtering by substring is enough because value entries never contain "state"; the order of the
  // calls is kept.
  QStringList States() const { return vCalls.filter(QStringLiteral("state")); }
  QStringList vCalls;
};

class ConvertWizardDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    // The canonical path resolves links in the temporary directory's path, and the slash is
    // appended because canonicalFilePath returns none.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    // The root goes first, as its installation lies in the directory that the next line deletes.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test runs on a root that
    // did not start.
    ASSERT_NE(root, nullptr);
    vPrevious = SetTaskbarList(&vSink);
    // Five part numbers, one to a line, are the source of the totals expected later, such as "1
    // von 5" and "value 5/5". The leading QByteArray makes each + join bytes; two plain character
    // pointers could not be added.
    ASSERT_TRUE(testsupport::writeFile(vOut.filePath("nummern.txt"),
                                       QByteArray(kDemoCasePlain) + "\r\n" + kDemoCaseVariant + "\r\n" +
                                           kDemoCaseMetal + "\r\n" + kDemoCaseNetPrice + "\r\n" +
                                           kDemoCaseGroupScales + "\r\n"));
  }
  // Runs before the members are destroyed, so the global taskbar pointer never outlives vSink.
  void TearDown() override { SetTaskbarList(vPrevious); }

  // Runs pAction on the shown wizard of a fresh controller; the action
  // closes it.
  void RunWizard(const std::function<void(TFoConvert*)>& pAction) {
    TConvertController lController(nullptr);
    ASSERT_TRUE(lController.Init(root));
    // Has to be registered before ShowDialog, which holds this function until the dialog closes.
    // The captured pAction therefore stays valid while the handler runs.
    WhenModal<TFoConvert>([&](TFoConvert* d) {
      pAction(d);
      // A failed ASSERT in the action returns only from that lambda, so this close is still
      // reached and the dialog does not stay open.
      if (d->isVisible()) d->close();
    });
    lController.ShowDialog();
  }
  // A Datanorm 5 export of the part-number file into pFolder, up to the
  // options step.
  TConvertChoices DatanormChoices(TFoConvert* d) const {
    // Starts from the wizard's present choices, so fields not named here keep what was restored.
    TConvertChoices c = d->Choices();
    c.ArticleChoice = cacFile;
    c.ImportFileName = vOut.filePath("nummern.txt");
    c.ExportFormat = kDatanorm;
    c.DatanormVersion = kDatanorm5;
    c.DatanormWithMetalData = true;
    // With no target name left over, a name seen later can only come from TakeDatanormFolder. For
    // the same reason the tests call SetChoices first and take the folder afterwards.
    c.ExportTargetFileName.clear();
    return c;
  }
  static void Shot(QWidget* w, const QString& pName) {
    // A picture that can't be saved fails the test without stopping it. Names must differ between
    // calls, or a later shot overwrites an earlier one.
    EXPECT_TRUE(w->grab().save(testsupport::artefactDir() + "/ConvertWizard_" + pName + ".png"))
        << pName.toStdString();
  }
  // Start clicked on the options step; waits for the run to end.
  static void StartAndWait(TFoConvert* d) {
    // The number of clicks depends on the format, since Datanorm leaves out the field step. The
    // check for an enabled button also keeps the loop finite: clicking a disabled button does
    // nothing and the step would never advance.
    while (d->ActiveStep() < cstOptions) {
      ASSERT_TRUE(d->btnNext->isEnabled()) << "step " << d->ActiveStep();
      d->btnNext->click();
    }
    ASSERT_TRUE(d->btnStart->isVisible());
    ASSERT_TRUE(d->btnStart->isEnabled());
    d->btnStart->click();
    QElapsedTimer lTimer;
    lTimer.start();
    // If the click already ran the export to its end, the loop is not entered. Otherwise it pumps
    // events for up to 120 seconds; the check after it tells a finished run from a timeout.
    while (d->Phase() != cepEnded && lTimer.elapsed() < 120000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(d->Phase(), cepEnded);
  }

  // Static because the framework builds a new fixture object for each test, while the demo
  // installation is meant to be set up once.
  static inline QTemporaryDir* dir = nullptr;
  static inline TLMRBaseDataController* root = nullptr;
  QTemporaryDir vOut;
  TRecordingTaskbar vSink;
  ITaskbarList3* vPrevious = nullptr;
};

// The first block expects values of a root on which no choices were saved yet, so this test relies
// on running before those that save some.
TEST_F(ConvertWizardDemoTest, FirstUseThenReopeningRestoresTheChoices) {
  RunWizard([&](TFoConvert* d) {
    const TConvertChoices c = d->Choices();
    EXPECT_EQ(c.ExportFormat, kOwnFormat);
    EXPECT_EQ(c.DatanormVersion, kDatanorm5);
    EXPECT_EQ(c.PriceOptions, kListPrice);
    EXPECT_EQ(c.RebateGroup, kRebatePriceGroup);
    EXPECT_TRUE(c.ConformArticleField);
    EXPECT_TRUE(c.RebateByCustomerNoEnabled);
    EXPECT_EQ(c.RebateByCustomerNo, QString::fromLatin1(kDemoCustomerNumber));
    EXPECT_EQ(c.ExportCurrency, "EUR");
    EXPECT_GE(d->cbbRebateByCustomerNo->count(), 4) << "an empty entry and the demo's customers";
    EXPECT_EQ(d->cbbRebateByCustomerNo->itemText(0), "");
    EXPECT_EQ(d->ActiveStep(), cstArticleChoice);
    EXPECT_FALSE(d->btnNext->isEnabled()) << "no price group ticked";
    EXPECT_FALSE(d->lblRecsPerSec->isVisibleTo(d)) << "rate labels only with DEBUG";
    Shot(d, "Step1");
    d->cbbArticleChoiceCrit->setCurrentIndex(cacComplete);
    EXPECT_TRUE(d->btnNext->isEnabled()) << "Komplettexport goes on at once";
    // Taken after the combo box was switched, so it carries cacComplete along; the second wizard
    // checks that this came back too.
    TConvertChoices lChanged = d->Choices();
    lChanged.ExportFormat = kDatanorm;
    lChanged.DatanormVersion = kDatanorm4;
    lChanged.ExportCurrency = "CHF";
    lChanged.PrefixEnabled = true;
    lChanged.PrefixText = "KV-";
    d->SetChoices(lChanged);
    d->btnNext->click();
    EXPECT_FALSE(d->pcStepsTabs->isTabVisible(cstExportColumns));
    Shot(d, "Step2Datanorm");
    d->btnNext->click();
    EXPECT_EQ(d->ActiveStep(), cstOptions) << "Datanorm skips the field step";
    Shot(d, "Step4Options");
    // Leaving by Cancel stores the choices as well, which the next controller on the same root
    // shows.
    d->btnCancel->click();
  });
  RunWizard([&](TFoConvert* d) {
    const TConvertChoices c = d->Choices();
    EXPECT_EQ(c.ArticleChoice, cacComplete);
    EXPECT_EQ(c.ExportFormat, kDatanorm);
    EXPECT_EQ(c.DatanormVersion, kDatanorm4);
    EXPECT_EQ(c.ExportCurrency, "CHF");
    EXPECT_TRUE(c.PrefixEnabled);
    EXPECT_EQ(c.PrefixText, "KV-");
    EXPECT_TRUE(c.ExportTargetFileName.isEmpty());
    // Back to the defaults for the other tests.
    d->SetChoices(TConvertChoices());
  });
}

TEST_F(ConvertWizardDemoTest, OwnFormatGoesThroughTheFieldStep) {
  RunWizard([&](TFoConvert* d) {
    TConvertChoices c = d->Choices();
    c.ArticleChoice = cacComplete;
    c.ExportFormat = kOwnFormat;
    // Starts with no field selected, so "partno" in the later check can't stem from a saved
    // selection.
    c.SelectedFields.clear();
    d->SetChoices(c);
    d->btnNext->click();
    EXPECT_TRUE(d->pcStepsTabs->isTabVisible(cstExportColumns));
    EXPECT_FALSE(d->gbDatanormSettings->isVisibleTo(d));
    Shot(d, "Step2OwnFormat");
    d->btnNext->click();
    EXPECT_EQ(d->ActiveStep(), cstExportColumns);
    // The catalogue's fixed field is always ticked.
    EXPECT_TRUE(d->Choices().SelectedFields.split('|').contains("partno"));
    EXPECT_TRUE(d->btnNext->isEnabled());
    Shot(d, "Step3Fields");
    d->SetChoices(TConvertChoices());
  });
}

TEST_F(ConvertWizardDemoTest, Datanorm5ExportRunsToItsEnd) {
  const QString lFolder = vOut.filePath("dn5");
  ASSERT_TRUE(QDir().mkpath(lFolder));
  RunWizard([&](TFoConvert* d) {
    d->SetChoices(DatanormChoices(d));
    d->TakeDatanormFolder(lFolder);
    EXPECT_EQ(d->beExportTargetFileName->text(), lFolder + "/DATANORM.001");
    EXPECT_EQ(d->cbbExportFormat->currentIndex(), ctkDatanorm5);
    // Declared outside the slot because the zero timers add to it later, while StartAndWait pumps
    // events.
    QStringList lDetails;
    // Read once the progress report is shown; the job pumps events after it.
    QObject::connect(d->pbExportProgress, &QProgressBar::valueChanged,
                     [&](int) { QTimer::singleShot(0, d, [&] { lDetails << d->lblDetails->text(); }); });
    StartAndWait(d);
    EXPECT_EQ(d->lblStatus->text(), "Abgeschlossen");
    EXPECT_TRUE(d->lblDetails->text().endsWith("Datensätze exportiert"))
        << d->lblDetails->text().toStdString();
    // The blank matters: "0 Datensätze" is refused, while a count such as "10 Datensätze" passes.
    EXPECT_FALSE(d->lblDetails->text().startsWith("0 ")) << d->lblDetails->text().toStdString();
    EXPECT_TRUE(lDetails.contains("Verarbeite Artikel 1 von 5")) << lDetails.join('|').toStdString();
    EXPECT_FALSE(d->lblLapsedTime->text().isEmpty());
    EXPECT_TRUE(d->btnNewExport->isVisible());
    EXPECT_TRUE(d->btnClose->isVisible());
    EXPECT_FALSE(d->pcStepsTabs->isTabEnabled(cstArticleChoice));
    Shot(d, "Step5Finished");
    // Compares the whole sequence, so an extra or missing state change fails: cleared, running,
    // cleared again.
    EXPECT_EQ(vSink.States(), (QStringList{"state 0", "state 2", "state 0"}));
    EXPECT_TRUE(vSink.vCalls.contains("value 5/5")) << vSink.vCalls.join('|').toStdString();
    // A new export goes back to the first step with the choices kept.
    d->btnNewExport->click();
    EXPECT_EQ(d->ActiveStep(), cstArticleChoice);
    EXPECT_TRUE(d->beExportTargetFileName->text().isEmpty());
    EXPECT_EQ(d->Choices().ExportFormat, kDatanorm);
    d->btnCancel->click();
  });
  // The size of a missing file is 0, so this covers both existence and content.
  EXPECT_GT(QFileInfo(lFolder + "/DATANORM.001").size(), 0);
}

TEST_F(ConvertWizardDemoTest, CancelWhileRunningEndsCancelledAndPaused) {
  const QString lFolder = vOut.filePath("cancel");
  ASSERT_TRUE(QDir().mkpath(lFolder));
  RunWizard([&](TFoConvert* d) {
    d->SetChoices(DatanormChoices(d));
    d->TakeDatanormFolder(lFolder);
    bool lClicked = false;
    QObject::connect(d->pbExportProgress, &QProgressBar::valueChanged, [&](int pValue) {
      // Skips a reset to 0 and any report after the first click, so Cancel is pressed once, from
      // within the progress signal and thus while the export is still running.
      if (pValue < 1 || lClicked) return;
      lClicked = true;
      EXPECT_FALSE(d->btnBack->isVisible());
      EXPECT_TRUE(d->btnCancel->isVisible());
      d->btnCancel->click();
      EXPECT_TRUE(d->isVisible()) << "Cancel stops the export, not the window";
    });
    StartAndWait(d);
    // Without a report of at least 1 the slot's checks would never have run, and this makes that
    // visible.
    EXPECT_TRUE(lClicked);
    EXPECT_EQ(d->lblStatus->text(), "Abgebrochen");
    EXPECT_EQ(d->lblDetails->text(), "Der Export wurde vom Benutzer abgebrochen");
    // For an empty list value(-1) yields an empty string and a plain failure, where last() would
    // be invalid.
    EXPECT_EQ(vSink.States().value(vSink.States().size() - 1), "state 8");
    Shot(d, "Step5Cancelled");
    d->btnClose->click();
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(vSink.States().last(), "state 0") << "closing takes the button back";
}

TEST_F(ConvertWizardDemoTest, ExistingTargetAndFailedRemovalEndInTheErrorState) {
  const QString lFolder = vOut.filePath("taken");
  ASSERT_TRUE(QDir().mkpath(lFolder));
  RunWizard([&](TFoConvert* d) {
    d->SetChoices(DatanormChoices(d));
    d->TakeDatanormFolder(lFolder);
    // A set that turns up after the choice is not replaced unasked.
    ASSERT_TRUE(testsupport::writeFile(lFolder + "/DATANORM.001", "fremd"));
    StartAndWait(d);
    EXPECT_TRUE(d->lblStatus->text().startsWith("Es ist ein Fehler aufgetreten"));
    EXPECT_EQ(vSink.States().last(), "state 4");
    Shot(d, "Step5Error");
  });
  EXPECT_EQ(testsupport::readFile(lFolder + "/DATANORM.001"), "fremd");

  const QString lBlocked = vOut.filePath("blocked.mdb");
  // A folder with content stands under the target's file name, so deleting it as a file fails.
  ASSERT_TRUE(QDir().mkpath(lBlocked + "/inhalt"));
  RunWizard([&](TFoConvert* d) {
    TConvertChoices c = d->Choices();
    c.ArticleChoice = cacFile;
    c.ImportFileName = vOut.filePath("nummern.txt");
    c.ExportFormat = kOwnFormat;
    c.SelectedFields = "partno|text";
    d->SetChoices(c);
    d->TakeOwnFormatTarget(lBlocked, ctkAccess);
    StartAndWait(d);
    EXPECT_EQ(d->lblDetails->text(), "Fehlermeldung: Die Datei konnte nicht gelöscht werden.");
    // Before the job started the button shows no progress; the state is kept.
    EXPECT_EQ(d->TaskbarProgress()->State(), TBPF_ERROR);
    EXPECT_TRUE(d->btnClose->isVisible());
    d->SetChoices(TConvertChoices());
  });
}

TEST_F(ConvertWizardDemoTest, EmptyChoiceShowsFinishedWithNothingAndTheMessage) {
  RunWizard([&](TFoConvert* d) {
    // A part-number file without numbers.
    ASSERT_TRUE(testsupport::writeFile(vOut.filePath("leer.lst"), "\r\n"));
    TConvertChoices c = d->Choices();
    c.ArticleChoice = cacFile;
    c.ImportFileName = vOut.filePath("leer.lst");
    c.ExportFormat = kOwnFormat;
    c.SelectedFields = "partno";
    d->SetChoices(c);
    d->TakeOwnFormatTarget(vOut.filePath("leer"), ctkText);
    EXPECT_EQ(d->beExportTargetFileName->text(), vOut.filePath("leer.txt"));
    QString lMessage;
    // Registered before the start, because the message box opens during the run and waits there
    // for its button.
    WhenModal<TFoMessageBox>([&](TFoMessageBox* m) {
      lMessage = m->LaMessage->text();
      m->btButton1->click();
    });
    StartAndWait(d);
    EXPECT_EQ(lMessage,
              "Für die von Ihnen gewählten Kriterien sind keine exportierbaren Datensätze vorhanden.");
    EXPECT_EQ(d->lblStatus->text(), "Abgeschlossen");
    EXPECT_EQ(d->lblDetails->text(), "0 Datensätze exportiert");
    d->SetChoices(TConvertChoices());
  });
}

TEST_F(ConvertWizardDemoTest, OldTargetsStayUntilAnExportStarts) {
  const QString lFolder = vOut.filePath("alt");
  QTemporaryDir lPictures;
  ASSERT_TRUE(testsupport::writeFile(lPictures.filePath("bild.jpg"), "jpeg"));
  ASSERT_TRUE(testsupport::writeFile(lFolder + "/DATANORM.003", "alt"));
  ASSERT_TRUE(QFile::link(lPictures.path(), lFolder + "/D5BILD"));
  // Arms an answer for one coming message box, so it is called anew before each TakeDatanormFolder
  // that asks. The button is found by its caption, and pButton is copied because the handler runs
  // after this lambda has returned.
  auto answer = [](const char* pButton) {
    WhenModal<TFoMessageBox>([pButton](TFoMessageBox* m) {
      for (QPushButton* b : {m->btButton1, m->btButton2})
        if (b->isVisible() && b->text() == pButton) b->click();
    });
  };
  RunWizard([&](TFoConvert* d) {
    d->SetChoices(DatanormChoices(d));
    // "Nein" keeps the target name as it was.
    answer("Nein");
    d->TakeDatanormFolder(lFolder);
    EXPECT_TRUE(d->beExportTargetFileName->text().isEmpty());
    // "Ja", then leaving the wizard: the old set is untouched.
    answer("Ja");
    d->TakeDatanormFolder(lFolder);
    EXPECT_EQ(d->beExportTargetFileName->text(), lFolder + "/DATANORM.001");
    // The consent is only noted as a flag at this point; the files are still there after Cancel.
    EXPECT_TRUE(d->ReplaceDatanormSet());
    d->btnCancel->click();
  });
  EXPECT_EQ(testsupport::readFile(lFolder + "/DATANORM.003"), "alt");
  EXPECT_TRUE(QFileInfo(lFolder + "/D5BILD").isSymLink());

  // "Ja" and a start replace it; the linked picture folder's content stays.
  RunWizard([&](TFoConvert* d) {
    d->SetChoices(DatanormChoices(d));
    // The earlier "Ja" belonged to the closed wizard, so the new one asks again.
    answer("Ja");
    d->TakeDatanormFolder(lFolder);
    StartAndWait(d);
    EXPECT_EQ(d->lblStatus->text(), "Abgeschlossen");
  });
  // The new export is checked under number 001, so the missing 003 shows that the old set was
  // cleared and not just overwritten.
  EXPECT_FALSE(QFileInfo::exists(lFolder + "/DATANORM.003"));
  EXPECT_TRUE(QFileInfo::exists(lFolder + "/DATANORM.001"));
  EXPECT_FALSE(QFileInfo(lFolder + "/D5BILD").isSymLink());
  // Removing D5BILD must take away the link alone; following it would have deleted this picture
  // outside the target folder.
  EXPECT_EQ(testsupport::readFile(lPictures.filePath("bild.jpg")), "jpeg");

  // An own-format file chosen, then the wizard cancelled: unchanged.
  const QString lFile = vOut.filePath("eigen.xlsx");
  ASSERT_TRUE(testsupport::writeFile(lFile, "alt"));
  RunWizard([&](TFoConvert* d) {
    TConvertChoices c = d->Choices();
    c.ExportFormat = kOwnFormat;
    d->SetChoices(c);
    d->TakeOwnFormatTarget(lFile, ctkExcel);
    EXPECT_EQ(d->cbbExportFormat->currentIndex(), ctkExcel);
    d->btnCancel->click();
  });
  EXPECT_EQ(testsupport::readFile(lFile), "alt");
}

}  // namespace
