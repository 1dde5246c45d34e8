// The personalisation's dialogs offscreen on a worldwide installation: the
// region selector comes first with OK disabled on its first entry, Cancel
// ends the run; a chosen country leads to the shop login and the summary
// window, whose run applies the (faked) download to a customer database.
// Screenshots of the selector and of a finished summary go to the artefacts.
#include "customers/admin/ui/PersonalizationRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "CustomerTestSupport.h"
#include "ModalHelper.h"
#include "customers/admin/LMRPersonalizer.h"
#include "customers/ui/FoRegionSelector.h"
#include "customers/ui/FraRegionSelection.h"
#include "foundation/ui/FoProgressSummary.h"
#include "shell/ui/FoLoginDialog.h"

namespace {

// The tests follow two values from here: COMPANYID 12345 is stored as customer number 00012345,
// and COUNTRY_CODE NL is the country chosen in the selector.
const QByteArray kProfile =
    "<?xml version=\"1.0\"?>\r\n<tq55profile COMPANYID=\"12345\" KDPG=\"KG7\">"
    "<business COMPANY=\"Feldmark Antriebe GmbH\" STREET=\"Halle 3\" COMPANY2=\"Kesselweg 12\" "
    "ZIP_CODE=\"34567\" "
    "CITY=\"Brunnstadt\" COUNTRY_CODE=\"NL\"/>"
    "<contact FIRSTNAME=\"Janne\" SURNAME=\"Oertel\" PHONE=\"+31 555 0123\" "
    "EMAIL=\"j.oertel@feldmark.invalid\"/>"
    "<condition><item PROJECT_ID=\"\" CUST_GRP=\"\" RUMPF=\"7QX2\" PGROUP=\"P17\" LKZ_FDB=\"L4\" "
    "FAGR=\"F220\" "
    "DISCOUNT1=\"10\" DISCOUNT2=\"5\"/></condition></tq55profile>";

// Looks again every 10 ms until the summary's actions are done, since the window opens before its
// run has finished. The window is the timer's context, so a pending call is dropped if the window
// goes away. pLines is held by reference and must outlive the run.
void CloseWhenDone(TFoProgressSummary* pWindow, QStringList& pLines) {
  if (!pWindow->ActionsDone()) {
    QTimer::singleShot(10, pWindow, [pWindow, &pLines] { CloseWhenDone(pWindow, pLines); });
    return;
  }
  // The lines are copied before the click on Close, while the window is still open.
  pLines = pWindow->Lines();
  EXPECT_TRUE(
      pWindow->grab().save(testsupport::artefactDir() + QStringLiteral("/PersonalizationSummary.png")));
  pWindow->btClose->click();
}

class PersonalizationRunTest : public tCustomerDatabase {
 protected:
  // The base SetUp has to come first: the lines after it already use vController and vDB.
  void SetUp() override {
    tCustomerDatabase::SetUp();
    vServices.CustomerData = vController->CustomerData();
    vServices.CondDB = vDB;
    vServices.CondTable = QStringLiteral("Conditions");
    vServices.BaseRegion = [] { return QStringLiteral("WW"); };
    // Reading and setting the region share vRegion, so a test sees there what the selector chose,
    // or "WW" if nothing was chosen.
    vServices.CurrentRegion = [this] { return vRegion; };
    vServices.SetCurrentRegion = [this](const QString& pRegion) { vRegion = pRegion; };
    // Stands in for the shop: it notes login and password joined by a slash, ignores the next two
    // arguments and delivers kProfile as a successful download.
    vServices.Download = [this](const QString& pLogin, const QString& pPassword, const QString&,
                                const QString&, QByteArray& pData) {
      vDownloads << pLogin + QLatin1Char('/') + pPassword;
      pData = kProfile;
      return true;
    };
    // Puts the real dialogs into vServices. A test that wants to replace one must do so after this
    // and before it builds its TLMRPersonalizer from the services.
    BindPersonalizerDialogs(vServices, nullptr, [] {
      return QList<std::pair<QString, QString>>{{"DE", "Deutschland"}, {"NL", "Niederlande"}};
    });
  }

  TLMRPersonalizerServices vServices;
  QString vRegion = QStringLiteral("WW");
  QStringList vDownloads;
};

TEST_F(PersonalizationRunTest, TheRegionComesFirstAndCancelEndsTheRun) {
  bool lOKAtFirst = true;
  bool lOKOnCountry = false;
  // The handler must be in place before the run starts, because DownloadPersonalizationWithDialog
  // does not return until its dialogs are closed.
  WhenModal<TFoRegionSelector>([&](TFoRegionSelector* pSelector) {
    EXPECT_EQ(pSelector->windowTitle(), QString());
    EXPECT_EQ(pSelector->btOK->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(pSelector->btCancel->text(), QStringLiteral("Abbruch"));
    lOKAtFirst = pSelector->btOK->isEnabled();
    // Index 0 is the entry without a country, so the two countries follow at 1 (DE) and 2 (NL).
    pSelector->fraRegionSelection->coCountry->setCurrentIndex(2);
    lOKOnCountry = pSelector->btOK->isEnabled();
    EXPECT_TRUE(pSelector->grab().save(testsupport::artefactDir() + QStringLiteral("/FoRegionSelector.png")));
    // Going back to the first entry must disable OK again: the button follows the current
    // selection, not just the first change.
    pSelector->fraRegionSelection->coCountry->setCurrentIndex(0);
    EXPECT_FALSE(pSelector->btOK->isEnabled());
    pSelector->btCancel->click();
  });
  // Were the login asked for, it would not be shown.
  bool lLoginShown = false;
  // Replaces the login dialog bound in SetUp. If the run went on after Cancel, the flag would show
  // it and no modal login would be left waiting for input.
  vServices.AskLogin = [&lLoginShown](const QString&, const QString&, QString&, QString&) {
    lLoginShown = true;
    return false;
  };
  TLMRPersonalizer lPersonalizer(vServices);
  EXPECT_FALSE(lPersonalizer.DownloadPersonalizationWithDialog());
  EXPECT_FALSE(lOKAtFirst);
  EXPECT_TRUE(lOKOnCountry);
  EXPECT_FALSE(lLoginShown);
  // Cancel leaves no trace: the region chosen for a moment in the selector was not taken over and
  // nothing was downloaded.
  EXPECT_EQ(vRegion, QStringLiteral("WW"));
  EXPECT_TRUE(vDownloads.isEmpty());
}

TEST_F(PersonalizationRunTest, ACountryThenTheLoginThenTheSummary) {
  QStringList lLines;
  WhenModal<TFoRegionSelector>([&](TFoRegionSelector* pSelector) {
    pSelector->fraRegionSelection->coCountry->setCurrentIndex(2);
    // The login dialog follows once the selector is closed.
    WhenModal<TFoLoginDialog>([&](TFoLoginDialog* pLogin) {
      EXPECT_EQ(pLogin->windowTitle(), QStringLiteral("Personalisierung"));
      pLogin->edLogin->setText(QStringLiteral("feldmark-einkauf"));
      pLogin->edPassword->setText(QStringLiteral("Grün 7"));
      // Each handler sets up the next one before the click that opens the next dialog. The summary
      // cannot be closed at once, so CloseWhenDone waits for its run to end.
      WhenModal<TFoProgressSummary>([&](TFoProgressSummary* pSummary) { CloseWhenDone(pSummary, lLines); });
      pLogin->btLogin->click();
    });
    pSelector->btOK->click();
  });
  TLMRPersonalizer lPersonalizer(vServices);
  EXPECT_TRUE(lPersonalizer.DownloadPersonalizationWithDialog());
  EXPECT_EQ(vRegion, QStringLiteral("NL"));
  // One entry means one download; the umlaut and the space in the password arrive unchanged.
  EXPECT_EQ(vDownloads, QStringList{"feldmark-einkauf/Grün 7"});
  ASSERT_FALSE(lLines.isEmpty());
  EXPECT_EQ(lLines.first(), QStringLiteral("Starte Download..."));
  EXPECT_TRUE(lLines.contains(QStringLiteral("Kundennummer: 00012345")));
  EXPECT_EQ(lLines.last(), QStringLiteral("Die Personalisierung ist erfolgreich abgeschlossen worden."));
  // The summary's lines only report the customer number; the table shows that it was really
  // stored, with the same leading zeros.
  EXPECT_EQ(Column(*vDB, QStringLiteral("SELECT CustomerNumber FROM CustomerNumbers")),
            QStringList{"00012345"});
}

}  // namespace
