// Tidewell's window and proxy dialog offscreen: the start type and button,
// the state rules on the widgets, the grid's texts, the release messages,
// the Offline tab, the pop-up after a download and the dialog's Cancel and
// Save; screenshots of the main situations go to the artefacts.
#include "update-tools/ui/FoTidewell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "foundation/settings/SettingsController.h"
#include "shell/ui/FraSettingsInternet.h"
#include "update-tools/ui/FoProxySettings.h"

namespace {

// The demo installation's lines: the program with an update to download,
// the data release with one waiting locally, the configurator up to date.
void AddDemoLines(TFoTidewell& pForm) {
  pForm.InfoAreaBeginUpdate();
  // Clearing first makes the helper repeatable: however often it is called, exactly these three
  // lines remain.
  pForm.InfoAreaClear();
  // The first number is the version on offer, the second the installed one, in ten-thousandths:
  // 11000 appears as 1.1000.
  pForm.InfoAreaAddLine(utSoftware, "TQ 55", kLineDownload, 11000, 10000, "");
  pForm.InfoAreaAddLine(utData, "KV2501", kLineLocal, 12000, 11000, "");
  pForm.InfoAreaAddLine(utConfigurator, "GEARSEL", kLineUpToDate, 10000, 10000, "");
  pForm.InfoAreaEndUpdate();
}

QString Cell(TFoTidewell& pForm, int pGroup, int pRow, int pColumn) {
  // Groups are the top-level rows and the update lines their children. An index outside the model
  // is invalid and reads as an empty string, so an empty result alone does not prove that the row
  // exists.
  const QModelIndex lGroup = pForm.gtvInfoArea->index(pGroup, 0);
  return pForm.gtvInfoArea->index(pRow, pColumn, lGroup).data().toString();
}

class FoTidewellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigned through the returned reference; the box takes the entries over only with
    // FillReleaseList. Each entry has the form key=text.
    vForm.ReleaseList() = QStringList{"KV2501=KV2501", "KV2502=KV2502"};
    vForm.FillReleaseList();
    vForm.FillLangList({"DE=Deutsch", "EN=English"});
    vForm.SetCurrentLangISO("DE");
    // The form must be shown, since isVisible() is false for every child of a hidden window and
    // the visibility checks would mean nothing.
    vForm.show();
  }
  TFoTidewell vForm;
};

TEST_F(FoTidewellTest, TheStartButtonFollowsTheLines) {
  // Without any lines there is nothing to start, so the button stays hidden even in the selection
  // state.
  vForm.SetState(twlSelection);
  EXPECT_EQ(vForm.UpdateStartType(), ustNone);
  EXPECT_FALSE(vForm.btStart->isVisible());
  AddDemoLines(vForm);
  // The demo lines hold one update to download and one waiting locally; the download takes
  // precedence. No SetState is needed after the lines were filled within a begin and end pair.
  EXPECT_EQ(vForm.UpdateStartType(), ustDownload);
  EXPECT_EQ(vForm.btStart->text(), "Beginne Download");
  EXPECT_TRUE(vForm.btStart->isVisible());
  vForm.InfoAreaClear();
  vForm.InfoAreaAddLine(utData, "KV2501", kLineLocal, 12000, 11000, "");
  // The line above was added outside such a pair, so the state is set again before the start type
  // is read.
  vForm.SetState(twlSelection);
  EXPECT_EQ(vForm.UpdateStartType(), ustInstallation);
  EXPECT_EQ(vForm.btStart->text(), "Beginne Installation");
}

TEST_F(FoTidewellTest, TheGridGroupsByTypeAndShowsNoVersionAsEmpty) {
  AddDemoLines(vForm);
  // A line without name or versions, as it stands for a missing connection: version cells and
  // status text must all be empty.
  vForm.InfoAreaAddLine(utSoftware, "", kLineNoConnection, kNoVersion, kNoVersion, "");
  // Neither the type 9 nor the status 7 is known to the grid. The line must still appear, in a
  // fourth group and with the error text, and its last argument is joined to the name as "X SUB".
  vForm.InfoAreaAddLine(9, "X", 7, 10000, 10000, "SUB");
  ASSERT_EQ(vForm.gtvInfoArea->rowCount(), 4);
  EXPECT_EQ(vForm.gtvInfoArea->item(0)->text(), "Software");
  EXPECT_EQ(vForm.gtvInfoArea->item(1)->text(), "Datenpaket");
  EXPECT_EQ(vForm.gtvInfoArea->item(2)->text(), "Konfiguratoren");
  EXPECT_EQ(vForm.gtvInfoArea->item(3)->text(), "Unbekannt/Fehler");
  EXPECT_EQ(Cell(vForm, 0, 0, 3), "Update zum Download verfügbar");
  // Column 1 shows the installed version and column 2 the offered one, the reverse of the argument
  // order in InfoAreaAddLine.
  EXPECT_EQ(Cell(vForm, 0, 0, 1), "1.0000");
  EXPECT_EQ(Cell(vForm, 0, 0, 2), "1.1000");
  EXPECT_EQ(Cell(vForm, 0, 1, 1), "");
  EXPECT_EQ(Cell(vForm, 0, 1, 2), "");
  EXPECT_EQ(Cell(vForm, 0, 1, 3), "");
  EXPECT_EQ(Cell(vForm, 1, 0, 3), "Update lokal zur Installation verfügbar");
  EXPECT_EQ(Cell(vForm, 2, 0, 3), "ist auf aktuellem Stand");
  EXPECT_EQ(Cell(vForm, 3, 0, 0), "X SUB");
  EXPECT_EQ(Cell(vForm, 3, 0, 3), "Unbekannt/Fehler");
}

TEST_F(FoTidewellTest, EachStateEnablesAndShowsItsParts) {
  AddDemoLines(vForm);
  // Each row gives the state, whether footer and tabs are enabled, and whether the download area
  // is visible. No state has both.
  const std::tuple<tTidewellState, bool, bool> kCases[] = {
      {twlNone, false, false},       {twlBeforeSelection, true, false}, {twlSelection, true, false},
      {twlDownloading, false, true}, {twlInstallation, false, false},   {twlImport, false, true},
      {twlDone, false, false},
  };
  for (const auto& [lState, lEnabled, lDownload] : kCases) {
    SCOPED_TRACE(int(lState));
    vForm.SetState(lState);
    EXPECT_EQ(vForm.paFooter->isEnabled(), lEnabled);
    // In the two selection states the tabs are enabled, so there this demands a disabled proxy
    // button; in the others the disabled tabs already satisfy it.
    EXPECT_EQ(vForm.btProxySettings->isEnabled() && vForm.pcOnlineOffline->isEnabled(), false);
    EXPECT_EQ(vForm.pcOnlineOffline->isEnabled(), lEnabled);
    EXPECT_EQ(vForm.paDownloadArea->isVisible(), lDownload);
  }
}

TEST_F(FoTidewellTest, TheReleaseBoxAndItsMessages) {
  int lChanges = 0;
  // The handler also runs for changes made by code, and for the unknown release below as well, so
  // the count goes to 2.
  vForm.SetOnReleaseChanged([&] { ++lChanges; });
  vForm.SetCurrentRelease("KV2502");
  EXPECT_EQ(lChanges, 1);
  EXPECT_EQ(vForm.CurrentRelease(), "KV2502");
  EXPECT_EQ(vForm.LaReleaseError->text(), "");
  // A release missing from the list is not kept: the selection becomes empty, the box turns red
  // and the form falls back to the state before a selection.
  vForm.SetCurrentRelease("XX99");
  EXPECT_EQ(lChanges, 2);
  EXPECT_EQ(vForm.CurrentRelease(), "");
  EXPECT_EQ(vForm.LaReleaseError->text(), "Bitte wählen Sie ein gültiges Datenpaket aus.");
  EXPECT_TRUE(vForm.CoRelease->styleSheet().contains("rgb(255, 0, 0)"));
  EXPECT_EQ(vForm.State(), twlBeforeSelection);
  const std::pair<tUpdateReleaseMsgType, const char*> kCases[] = {
      {rmOK, ""},
      {rmUnknownError, "Unbekannter Fehler beim Erzeugen der Updatelisten."},
      {rmReleaseLoadError, "Das Datenpaket konnte nicht initialisiert werden."},
      {rmNoUpdateServerConnection, "Es kann keine Verbindung zum TQ 55 Updateserver hergestellt werden."},
  };
  for (const auto& [lMsg, lText] : kCases) {
    // Each message replaces the previous one, and rmOK comes first to show that it clears the text
    // left by the invalid release.
    vForm.SetReleaseMsg(lMsg);
    EXPECT_EQ(vForm.LaReleaseError->text(), QString::fromUtf8(lText));
  }
  // A language code not in the list is added as its own name.
  vForm.SetCurrentLangISO("FR");
  EXPECT_EQ(vForm.CurrentLangISO(), "FR");
  EXPECT_EQ(vForm.CoLanguages->currentText(), "FR");
}

TEST_F(FoTidewellTest, TheOfflineTabHidesOnlyForTheMainProgramsDownloads) {
  AddDemoLines(vForm);
  vForm.SetStartedFromTQ55(true);
  vForm.SetReleaseMsg(rmOK);
  // SetState is called after every change of origin or message in this test, since the tabs are
  // checked only once the state has been applied.
  vForm.SetState(twlSelection);
  EXPECT_FALSE(vForm.pcOnlineOffline->isTabVisible(1));
  EXPECT_EQ(vForm.pcOnlineOffline->currentIndex(), 0);
  // Without a server the offline way is the one left, so the tab returns and is also brought to
  // the front, even when the main program started the tool.
  vForm.SetReleaseMsg(rmNoUpdateServerConnection);
  vForm.SetState(twlSelection);
  EXPECT_TRUE(vForm.pcOnlineOffline->isTabVisible(1));
  EXPECT_EQ(vForm.pcOnlineOffline->currentWidget(), vForm.tsOffline);
  ASSERT_TRUE(vForm.grab().save(testsupport::artefactDir() + "/FoTidewellNoConnection.png"));
  // With another origin the tab stays visible although the connection works, but the first tab is
  // selected again.
  vForm.SetStartedFromTQ55(false);
  vForm.SetReleaseMsg(rmOK);
  vForm.SetState(twlSelection);
  EXPECT_TRUE(vForm.pcOnlineOffline->isTabVisible(1));
  EXPECT_EQ(vForm.pcOnlineOffline->currentIndex(), 0);
}

TEST_F(FoTidewellTest, AfterADownloadTheWindowPopsUpUnlessResized) {
  AddDemoLines(vForm);
  vForm.SetState(twlSelection);
  bool lMinimizedDuring = false;
  // Runs inside the click, which is the only moment to see that the window is minimized before the
  // work begins.
  vForm.SetOnStart([&] {
    lMinimizedDuring = vForm.isMinimized();
    vForm.SetFullProgress("TQ55_1.1000.ZIP", 40);
  });
  // The taskbar progress ignores values until it is started; without this call the 40 percent set
  // in the handler would not arrive.
  vForm.StartProgress();
  QTest::mouseClick(vForm.btStart, Qt::LeftButton);
  EXPECT_TRUE(lMinimizedDuring);
  EXPECT_EQ(vForm.TBProgress().Percent(), 40);
  // The state from before the click is back once the handler has returned.
  EXPECT_EQ(vForm.State(), twlSelection);
  ASSERT_TRUE(vForm.PopupTimerActive());
  // Ticks are called by hand, so the test need not wait for the timer. Five ticks leave the window
  // minimized and the sixth restores it and stops the timer.
  for (int i = 0; i < 5; ++i) vForm.PopupTimerTick();
  EXPECT_TRUE(vForm.isMinimized());
  vForm.PopupTimerTick();
  EXPECT_FALSE(vForm.PopupTimerActive());
  EXPECT_FALSE(vForm.isMinimized());

  // Resized by the user meanwhile: it stays where it is.
  QTest::mouseClick(vForm.btStart, Qt::LeftButton);
  ASSERT_TRUE(vForm.PopupTimerActive());
  // A change of size while the timer is active cancels the pop-up at once, without a tick.
  vForm.resize(vForm.width(), vForm.height() + 40);
  EXPECT_FALSE(vForm.PopupTimerActive());
}

TEST_F(FoTidewellTest, TheDownloadAreaShowsTheProgress) {
  AddDemoLines(vForm);
  vForm.SetUpdateInfo(
      "Es müssen 1 Updates heruntergeladen und insgesamt 2 Updates eingespielt werden um Ihren "
      "TQ 55 zu aktualisieren.");
  vForm.SetState(twlSelection);
  ASSERT_TRUE(vForm.grab().save(testsupport::artefactDir() + "/FoTidewellDemoLines.png"));
  vForm.SetState(twlDownloading);
  vForm.SetFullProgress("TQ55_1.1000.ZIP", 35);
  vForm.SetPartProgress("Download", 70);
  EXPECT_EQ(vForm.pbComplete->value(), 35);
  EXPECT_EQ(vForm.pbPart->value(), 70);
  EXPECT_EQ(vForm.LaProgressComplete->text(), "TQ55_1.1000.ZIP");
  // Keep the label, keep the bar.
  vForm.SetPartProgress("", -1);
  EXPECT_EQ(vForm.LaProgressPart->text(), "Download");
  EXPECT_EQ(vForm.pbPart->value(), 70);
  ASSERT_TRUE(vForm.grab().save(testsupport::artefactDir() + "/FoTidewellDownload.png"));
}

TEST(TaskbarProgressTest, KeepsItsStateOnly) {
  // Works without a window handle and then only keeps the numbers.
  tTaskbarProgress lProgress(nullptr);
  // Dropped, because progress has not been started; the value remains 0.
  lProgress.Progress(30);
  EXPECT_EQ(lProgress.Percent(), 0);
  EXPECT_TRUE(lProgress.StartProgress());
  EXPECT_TRUE(lProgress.ProgressActive());
  // Values above the range are limited, so 130 is kept as 100.
  lProgress.Progress(130);
  EXPECT_EQ(lProgress.Percent(), 100);
  lProgress.EndProgress();
  EXPECT_FALSE(lProgress.ProgressActive());
}

// ---- proxy dialog -------------------------------------------------------------------

class FoProxySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    // Two settings files are registered under different scopes: the engine choice is later read
    // from shcUserdataSW alone, while the proxy values are stored in shcUserdata.
    ASSERT_TRUE(vSettings.AddIniFile(vDir.filePath("Userdata.XML"), shcUserdataSW, false));
    ASSERT_TRUE(vSettings.AddIniFile(vDir.filePath("Settings/Userdata.XML"), shcUserdata, false));
    // Server and port share one value; the dialog shows them separately, so its server field holds
    // only "proxy.invalid".
    ASSERT_TRUE(vSettings.SetValue("Internet/Proxy/HTTP", "proxy.invalid:3128", shcUserdata));
    ASSERT_TRUE(vSettings.SetValue("Internet/Proxy/SET", "1", shcUserdata));
  }
  QTemporaryDir vDir;
  TLMRSettingsController vSettings;
};

TEST_F(FoProxySettingsTest, CancelChangesNothingAndSaveWritesTheEngineChoice) {
  TFoProxySettings lDialog;
  // Registered before GO, which blocks until the dialog is closed. The handler edits two fields
  // first, so that Cancel has something to discard.
  WhenModal<TFoProxySettings>([](TFoProxySettings* d) {
    EXPECT_FALSE(d->ckAlternativeDownloadMethod->isChecked());
    EXPECT_EQ(d->FraProxy->edServerHTTP->text(), "proxy.invalid");
    d->ckAlternativeDownloadMethod->setChecked(true);
    d->FraProxy->edServerHTTP->setText("other.invalid");
    d->btCancel->click();
  });
  EXPECT_FALSE(lDialog.GO(&vSettings, {}));
  // The default "0" comes back when the key was never written, so this holds only if Cancel stored
  // nothing or zero.
  EXPECT_EQ(vSettings.GetValue("Tidewell/AltDownload", "0"), "0");
  EXPECT_EQ(vSettings.GetValue("Internet/Proxy/HTTP", ""), "proxy.invalid:3128");

  TFoProxySettings lSecond;
  WhenModal<TFoProxySettings>([](TFoProxySettings* d) {
    d->ckAlternativeDownloadMethod->setChecked(true);
    ASSERT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoProxySettings.png"));
    d->btOK->click();
  });
  // The second argument supplies the texts: it gets a key and a default. Only the save button's
  // key is answered differently, which the check of its caption relies on.
  EXPECT_TRUE(lSecond.GO(&vSettings, [](const QString& pKey, const QString& pDefault) {
    return pKey == "IDBUTTON_SAVE" ? QStringLiteral("Save") : pDefault;
  }));
  EXPECT_EQ(lSecond.btOK->text(), "Save");
  // Read from that one scope with an empty default, so a value written to the other file would not
  // pass.
  EXPECT_EQ(vSettings.GetValueFrom(shcUserdataSW, "Tidewell/AltDownload", ""), "1");
  // Saving joins server and port again, and an untouched proxy must come out exactly as it went
  // in.
  EXPECT_EQ(vSettings.GetValue("Internet/Proxy/HTTP", ""), "proxy.invalid:3128");
}

}  // namespace
