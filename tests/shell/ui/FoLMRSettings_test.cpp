// The settings dialog over a composition root whose settings lie in scratch
// files: what opening, cancelling and saving write, the load and save cases
// that go through the pages' controls, the pages shown, the help topics, a
// save that fails, and a screenshot of every page.
#include "shell/ui/FoLMRSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/ui/FraRegionSelection.h"
#include "foundation/catalog/TreeListViews.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/DesktopFolder.h"
#include "foundation/ui/FoMessageBox.h"
#include "shell/InternetTransfer.h"
#include "shell/ui/FraSettingsArchive.h"
#include "shell/ui/FraSettingsBAZAARUpload.h"
#include "shell/ui/FraSettingsCatalog.h"
#include "shell/ui/FraSettingsCurrency.h"
#include "shell/ui/FraSettingsEDIFACT.h"
#include "shell/ui/FraSettingsImportExport.h"
#include "shell/ui/FraSettingsInternet.h"
#include "shell/ui/FraSettingsPaths.h"
#include "shell/ui/FraSettingsShoppingCart.h"
#include "shell/ui/FraSettingsUpdates.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Takes TFoLMRSettings from load to save over real settings files in a temporary folder and then
// compares stores, files and global state. Tests drive the dialog in two ways. GO runs it modally,
// so a WhenModal handler must be registered beforehand and has to close it with a button; Prepare
// just loads the pages, after which the test works the controls itself and calls SaveSettings. The
// proxy data, environment variables, folder picker, URL handler and help hooks are shared by the
// whole process, so the fixture resets them around each test.
const QString kDefaultEDIMail = QStringLiteral("edi.nord@korvane.example");
// Registered as XMLUploadTarget in MakeRoot. The upload page shows it when no address of the
// user's own is stored.
const QString kDefaultUploadURL = QStringLiteral("https://shop.korvane.example/upload");
// Passed as the default when a key is read, so a missing key can be told from one stored as empty:
// after OK the EDI address is "", after Cancel it is still this text.
const QString kNotThere = QStringLiteral("<not there>");

using TTestRoot = TScratchBaseDataController;

// Receives the folders the pages open in the file manager.
class TOpenedFolders : public QObject {
  Q_OBJECT

 public:
  // In the order of the clicks; the tests join the list with '|' and compare it as one text.
  QStringList vFolders;

 public slots:
  // QDesktopServices finds this slot by its name "open", which is why the class needs Q_OBJECT and
  // the moc include at the end.
  void open(const QUrl& pURL) { vFolders << pURL.toLocalFile(); }
};

// Holds a composition root over scratch files. The paths are built by appending to vBase, which
// ends in a slash. User and AllUsers read a single level of the store, so a test can see at which
// level a page wrote its value.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    // Canonical, because paths are compared as text below and a symbolic link in the temporary
    // path would make equal folders look different.
    vBase = QFileInfo(vDir.path()).canonicalFilePath() + QLatin1Char('/');
    TLMRSpecialFolders lSpecial;
    lSpecial.vLocalAppData = vBase + "local/";
    lSpecial.vCommonAppData = vBase + "common/";
    lSpecial.vUserName = "tester";
    // A made-up mount table with a single ext4 root; the Create calls in this file are all given
    // its path.
    ASSERT_TRUE(writeFile(vBase + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
    vProgram = vBase + "Program/";
    // The entries are relative to the program folder: "..\Users" leads to vBase + "Users", where
    // UserFile() expects the user's settings.
    ASSERT_TRUE(writeFile(vProgram + "Settings/PathSettings.ini",
                          "[Path]\r\nData=..\\Data\r\nUser=..\\Users\r\nAllUsers=..\\AllUsers\r\n"));
    ASSERT_TRUE(QDir().mkpath(vBase + "Data/R1"));
    const QString lViews = vBase + "CartViews/";
    // The settings store a view's id while the boxes show its name: "DefaultCart" appears as
    // "Standard", "Compact" as "Kompakt".
    ASSERT_TRUE(
        writeFile(lViews + "a.XML", "<treelist><id>DefaultCart</id><name>Standard</name></treelist>"));
    ASSERT_TRUE(writeFile(lViews + "b.XML", "<treelist><id>Compact</id><name>Kompakt</name></treelist>"));
    // Kept for MakeRoot and for tests that create further roots over the same folders.
    vSpecial = lSpecial;
    MakeRoot();
    GetGlobalProxyData().Clear();
    // A proxy set on the machine that runs the tests would otherwise be read as the system's
    // proxy.
    for (const char* lName : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) unsetenv(lName);
    // Opened folders are recorded in vOpened and no file manager starts. The handler must be taken
    // off again before vOpened is destroyed, which TearDown does.
    QDesktopServices::setUrlHandler("file", &vOpened, "open");
  }

  // A fresh root over fresh settings files.
  void MakeRoot() {
    // The old root goes before its files do, so it cannot hold or write them while the new one is
    // set up. On the first call there is none yet.
    vRoot.reset();
    QFile::remove(UserFile());
    QFile::remove(AllUsersFile());
    vRoot = TLMRBaseDataController::Create<TTestRoot>(vSpecial, vBase + "mounts");
    ASSERT_TRUE(vRoot->PathController()->Init(vProgram));
    // Selects the release folder: Data/R1 is where DataFile() lies, and the archive path ends in
    // "R1/" for the same reason.
    vRoot->PathController()->SetVersion("R1");

    TLMRSettingsController& lStore = Store();
    // Neither file exists at this point, as both were just removed; adding them has to succeed all
    // the same.
    ASSERT_TRUE(lStore.AddIniFile(UserFile(), shcUserdata, false));
    ASSERT_TRUE(lStore.AddIniFile(AllUsersFile(), shcAllUsersData, false));
    ASSERT_TRUE(writeFile(DataFile(), QByteArray()));
    ASSERT_TRUE(lStore.AddIniFile(DataFile(), shcDataIni, true));

    // The customer's maker contact belongs to an organisation with an EDI address.
    vRoot->CustomerDataController()->CustomerData()->CurrentCustomer().KorvaneContact().OrgID = "kvde-nord";
    // The contact has "kvde-nord" and the entry "KVDE-NORD". The EDI page shows this address as
    // its default, so the organisation has to be found whatever the letter case.
    vRoot->KorvaneContactPartnerController()->OrgIDController()->AddOrgID("KVDE-NORD", "", kDefaultEDIMail);
    vRoot->URLData()->AddURL("XMLUploadTarget", kDefaultUploadURL);
    // Without these views the template boxes on the shopping cart page would have nothing to
    // select.
    ASSERT_TRUE(vRoot->TreeListViewsData()->LoadFromPath(vBase + "CartViews/"));
  }

  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    // The pickers set by the tests capture locals by reference, so none may stay installed after
    // its test. The same goes for the help URL function below.
    SetSelectFolderFunc(nullptr);
    GetGlobalProxyData().Clear();
    for (const char* lName : {"http_proxy", "https_proxy"}) unsetenv(lName);
    tHelpController::SetOpenURL(nullptr);
    tHelpController::SetHelpFile(QString());
  }

  TLMRSettingsController& Store() { return *vRoot->SettingsController(); }
  QString UserFile() const { return vBase + "Users/Userdata.XML"; }
  QString AllUsersFile() const { return vBase + "AllUsers/AllUsersData.ini"; }
  QString DataFile() const { return vBase + "Data/R1/DSettings.ini"; }
  QString User(const char* pKey) {
    return Store().GetValueFrom(shcUserdata, QString::fromLatin1(pKey), kNotThere);
  }
  QString AllUsers(const char* pKey) {
    return Store().GetValueFrom(shcAllUsersData, QString::fromLatin1(pKey), kNotThere);
  }
  // Changes the store alone; the file gets the value with FlushSettings or a save of the dialog.
  void SetUser(const char* pKey, const QString& pValue) {
    ASSERT_TRUE(Store().SetValue(QString::fromLatin1(pKey), pValue, shcUserdata));
  }
  // Replaces the data file after it was added to the store, and the new values are expected to be
  // seen without adding it again. RegionFix=0 makes the region list appear, and WW is the region
  // that counts when the user has chosen none.
  void AllowRegion() { ASSERT_TRUE(writeFile(DataFile(), "[Localization]\r\nRegionFix=0\r\nRegion=WW\r\n")); }
  // Loads a header with the given base currency into the root and installs the hooks for the
  // countries, the shown currency and the factor. An empty pShown stands for no shown currency.
  void SetCurrencies(const QString& pBase, const QString& pShown) {
    // A new file for each call, Header1.db, Header2.db and so on: a test that calls this several
    // times would otherwise create the Header table twice in one database.
    const QString lFile = vBase + QStringLiteral("Header%1.db").arg(++vHeaders);
    auto lDB = tDBHandler::CreateDBHandlerFromType(TDAOTools::CreateDatabase(lFile), dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    ASSERT_TRUE(lDB->SQLExecute(
        "CREATE TABLE Header (CatalogID TEXT, CatalogVersion REAL, SWVersion REAL, DataVersion TEXT, "
        "EditorialVersion TEXT, ValidFrom TEXT, ValidTo TEXT, BaseCurrency TEXT, Description TEXT)"));
    ASSERT_TRUE(
        lDB->SQLExecute("INSERT INTO Header VALUES ('KV-CAT', 2.5, 3.2, '2025-01-01', '2025-01-01', "
                        "'2025-01-01', '2099-12-31', ?, 'Demo')",
                        {pBase}));
    // The root's own header is filled, and it keeps the values after the database is closed below.
    ASSERT_TRUE(vRoot->DBHeader()->LoadFromTable(lDB.get(), "Header"));
    lDB->CloseDatabase();
    // The hooks outlive this call, so pShown is captured by copy. The countries come in the order
    // AT, DE, CH, which the region list keeps.
    vRoot->SetCountryCurrencyHooks({[](const QString& pLangISO) {
                                      const bool lDE = pLangISO == QLatin1String("DE");
                                      return QList<std::pair<QString, QString>>{
                                          {"AT", lDE ? "Österreich" : "Austria"},
                                          {"DE", lDE ? "Deutschland" : "Germany"},
                                          {"CH", lDE ? "Schweiz" : "Switzerland"}};
                                    },
                                    [pShown] { return pShown; }, [] { return 1.085; }});
  }

  // Destroyed last, so the root has let go of its files before the folder is removed.
  QTemporaryDir vDir;
  QString vBase;
  QString vProgram;
  TLMRSpecialFolders vSpecial;
  int vHeaders = 0;
  std::unique_ptr<TTestRoot> vRoot;
  TOpenedFolders vOpened;
};

// Sets two rules side by side: what is edited on the pages waits for OK, whereas a changed folder
// goes into PathSettings.ini as soon as the warning is confirmed and outlives a Cancel.
TEST_F(SettingsDialogTest, CancelChangesNothingButAFolderChangeIsWrittenAtOnce) {
  SetUser("Catalog/HideHeader", "1");
  // Written out now, so that the bytes read next are a valid baseline for the comparison after
  // Cancel.
  ASSERT_TRUE(Store().FlushSettings());
  const QByteArray lUserFile = readFile(UserFile());
  const QString lUserPath = vRoot->PathController()->UserPath();
  const QString lNewFolder = vBase + "Persoenlich/";
  ASSERT_TRUE(QDir().mkpath(lNewFolder));
  QString lPickerStart;
  // Stands in for the folder dialog: it notes the folder the search would start in and answers
  // with the new one.
  SetSelectFolderFunc([&](QWidget*, const QString&, const QString& pStart) {
    lPickerStart = pStart;
    return lNewFolder;
  });
  int lNetworkModeChanged = 0;
  vRoot->SetOnNetworkModeChanged([&](TLMRBaseDataController*) { ++lNetworkModeChanged; });

  QStringList lMessages;
  TFoLMRSettings lDialog;
  WhenModal<TFoLMRSettings>([&](TFoLMRSettings* pDialog) {
    // Each page is opened once, so the test also covers pages that have loaded their controls when
    // Cancel comes.
    for (int i = 0; i < kLMRSettingsPageCount; ++i) pDialog->SelectPage(TLMRSettingsPage(i));
    pDialog->fraSettingsEDIFACT->edEDIMailAdress->setText("bestellung@kunde.example");
    // The box is the reverse of the stored key: checked means HideHeader "0". The key must still
    // be "1" after Cancel.
    pDialog->FraSettingsCatalog->ckShowBanner->setChecked(true);
    // Two boxes follow one another, the warning and then the result. Each handler is registered
    // before the click that brings up its box, as that click does not return in between.
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pWarning) {
      lMessages << pWarning->LaMessage->text();
      WhenModal<TFoMessageBox>([&](TFoMessageBox* pDone) {
        lMessages << pDone->LaMessage->text();
        pDone->btButton1->click();
      });
      pWarning->btButton1->click();
    });
    pDialog->fraSettingsPaths->rwUserPath.vChange->click();
    // The page goes on showing the old folder, since the new one counts after a restart.
    EXPECT_EQ(pDialog->fraSettingsPaths->rwUserPath.vFolder->text(), lUserPath);
    pDialog->btCancel->click();
  });
  EXPECT_FALSE(lDialog.GO(vRoot.get(), pgPaths));

  EXPECT_EQ(readFile(UserFile()), lUserFile);
  EXPECT_EQ(User("EDIFACT/EDIMailAdress"), kNotThere);
  EXPECT_EQ(User("Catalog/HideHeader"), "1");
  EXPECT_EQ(lNetworkModeChanged, 0);
  EXPECT_EQ(lPickerStart, lUserPath);
  // Fatal, because the two entries are indexed next.
  ASSERT_EQ(lMessages.size(), 2);
  EXPECT_TRUE(lMessages[0].startsWith("Achtung!\nDie Änderung des Pfads der persönlichen Daten"))
      << lMessages[0].toStdString();
  EXPECT_EQ(lMessages[1],
            "Die Änderung des persönlichen Datenpfades wird erst nach einem Neustart des TQ 55 aktiv.");
  EXPECT_TRUE(
      QString::fromLatin1(readFile(vProgram + "Settings/PathSettings.ini")).contains("User=" + lNewFolder));
}

TEST_F(SettingsDialogTest, AFolderChangeThatCannotBeWrittenIsReported) {
  // Without the ini file there is nothing to write the new path into, which makes the change fail.
  ASSERT_TRUE(QFile::remove(vProgram + "Settings/PathSettings.ini"));
  SetSelectFolderFunc([&](QWidget*, const QString&, const QString&) { return vBase; });
  TFoLMRSettings lDialog;
  // No modal loop runs for the dialog itself here; the message boxes are the modal windows to be
  // handled.
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgPaths));
  QString lResult;
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pWarning) {
    EXPECT_TRUE(pWarning->LaMessage->text().contains("Benutzerdatenpfads wird die Anwenderdaten nicht"));
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pDone) {
      lResult = pDone->LaMessage->text();
      pDone->btButton1->click();
    });
    pWarning->btButton1->click();
  });
  lDialog.fraSettingsPaths->rwAllUsersPath.vChange->click();
  EXPECT_EQ(lResult, "Der Benutzerdatenpfad konnte nicht geändert werden!");
  // The failed change must not leave a new ini file behind.
  EXPECT_FALSE(QFileInfo::exists(vProgram + "Settings/PathSettings.ini"));
}

TEST_F(SettingsDialogTest, OKSavesEveryPageAlsoThoseNeverOpened) {
  SetUser("Catalog/HideHeader", "1");
  SetUser("Internet/Proxy/HTTP", "proxy.kunde.example");
  // Stored at the all users' level, to show that the save keeps such values there.
  ASSERT_TRUE(Store().SetValue("Catalog/Update/DeleteAfterInstallation", "0", shcAllUsersData));
  int lNetworkModeChanged = 0;
  vRoot->SetOnNetworkModeChanged([&](TLMRBaseDataController*) { ++lNetworkModeChanged; });
  TFoLMRSettings lDialog;
  WhenModal<TFoLMRSettings>([&](TFoLMRSettings* pDialog) {
    EXPECT_EQ(pDialog->ActivePage(), pgEDIFACT);
    EXPECT_EQ(pDialog->windowTitle(), "Einstellungen");
    EXPECT_EQ(pDialog->btOK->text(), "Speichern");
    pDialog->btOK->click();
  });
  EXPECT_TRUE(lDialog.GO(vRoot.get(), pgEDIFACT));
  // One call for the whole save, not one for each page; after Cancel the count stays 0.
  EXPECT_EQ(lNetworkModeChanged, 1);

  // Every page wrote its keys, and the files were written.
  const QString lFile = QString::fromUtf8(readFile(UserFile()));
  // Mostly the defaults of pages that were not opened, now written out. An address equal to its
  // default is stored as empty, so a later change of the default still reaches the user. Proxy/SET
  // becomes "1" although just the server was stored.
  const std::pair<const char*, const char*> kUser[] = {
      {"EDIFACT/SendWith", "MAPI"},
      {"EDIFACT/EDIMailAdress", ""},
      {"ordering/xmlupload/uploadpath", ""},
      {"ShoppingCarts/AddPosAsNew", "1"},
      {"ShoppingCarts/OrderCartTemplate", "DefaultCart"},
      {"Catalog/HideHeader", "1"},
      {"Catalog/InternetAutoDetection", "1"},
      {"ImportExport/CSV/FieldDivider", ";"},
      {"ImportExport/Text/DecimalSeparator", ","},
      {"Internet/Proxy/HTTP", "proxy.kunde.example"},
      {"Internet/Proxy/SET", "1"},
      {"ordering/archivation/autoarchivation", "0"},
  };
  for (const auto& [lKey, lValue] : kUser) {
    EXPECT_EQ(User(lKey), QString::fromUtf8(lValue)) << lKey;
    // The last part of the key names the XML element: "EDIFACT/SendWith" gives "SendWith", so the
    // file must contain "<SendWith".
    const QString lLeaf = QString::fromLatin1(lKey).section('/', -1);
    EXPECT_TRUE(lFile.contains("<" + lLeaf)) << lKey;
  }
  EXPECT_EQ(AllUsers("Catalog/Update/DeleteAfterInstallation"), "0");
  EXPECT_EQ(AllUsers("Catalog/Update/AlternateUpdatePath"), "");
  // The archive path was not touched, and unlike the empty update path it is not written at all.
  EXPECT_EQ(AllUsers("ordering/archivation/path"), kNotThere);
  // The program's proxy follows the page.
  EXPECT_EQ(GetGlobalProxyData().HTTPServer, "proxy.kunde.example");
  // An address without a port gives port 0.
  EXPECT_EQ(GetGlobalProxyData().HTTPPort, 0);
}

// Each case fills the user level, loads the dialog, lets vAct check the controls and change them,
// saves, and compares the keys in vSaved. Keys not listed there are not checked.
TEST_F(SettingsDialogTest, LoadAndSaveThroughThePages) {
  struct Case {
    const char* vWhat;
    std::vector<std::pair<const char*, const char*>> vStored;  // user level
    std::function<void(TFoLMRSettings&)> vAct;                 // checks the load, then changes
    std::vector<std::pair<const char*, const char*>> vSaved;   // user level after OK
  };
  // Stored and saved values may differ without any change by the user, as the save writes its own
  // form: "ja" for the project name check comes back as "1".
  const std::vector<Case> kCases = {
      {"EDI address: the default in other letter case",
       {},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.fraSettingsEDIFACT->edEDIMailAdress->text(), kDefaultEDIMail);
         // Differs from the default in letter case alone. The EDI page counts that as the default
         // and stores an empty value.
         d.fraSettingsEDIFACT->edEDIMailAdress->setText("EDI.Nord@Korvane.EXAMPLE");
       },
       {{"EDIFACT/EDIMailAdress", ""}}},
      {"EDI address: the default button",
       {{"EDIFACT/EDIMailAdress", "alt@kunde.example"}},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.fraSettingsEDIFACT->edEDIMailAdress->text(), "alt@kunde.example");
         // The button puts the default address into the box, and the save turns it into an empty
         // value; the old address is gone.
         d.fraSettingsEDIFACT->btDefault->click();
       },
       {{"EDIFACT/EDIMailAdress", ""}}},
      {"EDI channel that is none of the three",
       {{"EDIFACT/SendWith", "Fax"}, {"EDIFACT/MailToOutlook2003", "1"}},
       [](TFoLMRSettings& d) {
         // With an unknown channel no button is checked. The save must then leave "Fax" as it is
         // and keep the Outlook choice, although its box is disabled.
         EXPECT_FALSE(d.fraSettingsEDIFACT->rbMAPI->isChecked());
         EXPECT_FALSE(d.fraSettingsEDIFACT->rbMailTo->isChecked());
         EXPECT_FALSE(d.fraSettingsEDIFACT->rbSMTP->isChecked());
         EXPECT_FALSE(d.fraSettingsEDIFACT->ckMailToWithOutlook->isEnabled());
         EXPECT_TRUE(d.fraSettingsEDIFACT->ckMailToWithOutlook->isChecked());
       },
       {{"EDIFACT/SendWith", "Fax"}, {"EDIFACT/MailToOutlook2003", "1"}}},
      {"EDI channel chosen",
       {},
       [](TFoLMRSettings& d) {
         EXPECT_TRUE(d.fraSettingsEDIFACT->rbMAPI->isChecked());
         d.fraSettingsEDIFACT->rbSMTP->click();
         EXPECT_FALSE(d.fraSettingsEDIFACT->rbMAPI->isChecked());
       },
       {{"EDIFACT/SendWith", "SMTP"}}},
      {"upload address equal to the default",
       {{"ordering/xmlupload/uploadpath", "https://anderer.example/upload"}},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.fraSettingsBAZAARUpload->edUploadURL->text(), "https://anderer.example/upload");
         d.fraSettingsBAZAARUpload->btDefault->click();
         EXPECT_EQ(d.fraSettingsBAZAARUpload->edUploadURL->text(), kDefaultUploadURL);
       },
       {{"ordering/xmlupload/uploadpath", ""}}},
      {"upload address in other letter case",
       {},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.fraSettingsBAZAARUpload->edUploadURL->text(), kDefaultUploadURL);
         // Here letter case counts, unlike for the EDI address: the path of a URL may be
         // case-sensitive, so "/UPLOAD" is stored as an address of its own.
         d.fraSettingsBAZAARUpload->edUploadURL->setText("https://shop.korvane.example/UPLOAD");
       },
       {{"ordering/xmlupload/uploadpath", "https://shop.korvane.example/UPLOAD"}}},
      {"HideHeader 1",
       {{"Catalog/HideHeader", "1"}},
       [](TFoLMRSettings& d) { EXPECT_FALSE(d.FraSettingsCatalog->ckShowBanner->isChecked()); },
       {{"Catalog/HideHeader", "1"}}},
      {"banner switched on",
       {{"Catalog/HideHeader", "1"}},
       [](TFoLMRSettings& d) { d.FraSettingsCatalog->ckShowBanner->setChecked(true); },
       {{"Catalog/HideHeader", "0"}}},
      {"internet access offline",
       {},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.FraSettingsCatalog->laInternetAccessModeHint->text(),
                   "(Automatische Erkennung einer Internetverbindung)");
         // The index maps to two keys: 0 is automatic detection, 1 online and 2 offline. Offline
         // saves InternetAutoDetection "0" and OfflineMode "1".
         d.FraSettingsCatalog->coInternetAccessMode->setCurrentIndex(2);
         EXPECT_EQ(d.FraSettingsCatalog->laInternetAccessModeHint->text(),
                   "(Internetzugriff des TQ 55 deaktivieren)");
       },
       {{"Catalog/InternetAutoDetection", "0"}, {"Catalog/OfflineMode", "1"}}},
      {"internet access online",
       {{"Catalog/InternetAutoDetection", "0"}, {"Catalog/OfflineMode", "1"}},
       [](TFoLMRSettings& d) {
         // The way back: detection "0" with offline mode "1" loads as index 2. Index 1 then clears
         // the offline mode and leaves the detection off.
         EXPECT_EQ(d.FraSettingsCatalog->coInternetAccessMode->currentIndex(), 2);
         d.FraSettingsCatalog->coInternetAccessMode->setCurrentIndex(1);
       },
       {{"Catalog/InternetAutoDetection", "0"}, {"Catalog/OfflineMode", "0"}}},
      {"a port-less proxy survives",
       {{"Internet/Proxy/HTTP", "proxy.kunde.example"}, {"Internet/Proxy/SET", "1"}},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.FraSettingsInternet->FraSettingsInternetProxy->edServerHTTP->text(),
                   "proxy.kunde.example");
         // The port box stays empty rather than showing 0, and the save adds no port to the
         // address.
         EXPECT_EQ(d.FraSettingsInternet->FraSettingsInternetProxy->edPortHTTP->text(), "");
       },
       {{"Internet/Proxy/HTTP", "proxy.kunde.example"}, {"Internet/Proxy/SET", "1"}}},
      {"a proxy with scheme",
       {{"Internet/Proxy/HTTPS", "http://proxy.kunde.example:3128"}},
       [](TFoLMRSettings& d) {
         EXPECT_EQ(d.FraSettingsInternet->FraSettingsInternetProxy->edServerHTTPS->text(),
                   "proxy.kunde.example");
         EXPECT_EQ(d.FraSettingsInternet->FraSettingsInternetProxy->edPortHTTPS->text(), "3128");
       },
       {{"Internet/Proxy/HTTPS", "proxy.kunde.example:3128"}, {"Internet/Proxy/SET", "1"}}},
      {"a server typed switches the own proxy on",
       {},
       [](TFoLMRSettings& d) {
         // Typed key by key as a user would; the server alone is enough to save Proxy/SET as "1".
         QTest::keyClicks(d.FraSettingsInternet->FraSettingsInternetProxy->edServerHTTP,
                          "proxy.kunde.example");
         // The port box takes digits only: the x is refused and "80x80" arrives as 8080.
         QTest::keyClicks(d.FraSettingsInternet->FraSettingsInternetProxy->edPortHTTP, "80x80");
       },
       {{"Internet/Proxy/HTTP", "proxy.kunde.example:8080"}, {"Internet/Proxy/SET", "1"}}},
      {"project name check",
       {{"ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded", "ja"}},
       [](TFoLMRSettings& d) { EXPECT_TRUE(d.fraSettingsShoppingCart->ckProjectNameIsNeeded->isChecked()); },
       {{"ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded", "1"}}},
      {"cart views",
       {{"ShoppingCarts/OfferCartTemplate", "Compact"}, {"ShoppingCarts/TemplateCartTemplate", "Gone"}},
       [](TFoLMRSettings& d) {
         // Nothing is stored for orders, so the default view is selected. "Compact" is found by
         // its id, and "Gone" matches no view, which leaves the box without a selection but must
         // not lose the stored id.
         EXPECT_EQ(d.fraSettingsShoppingCart->coOrderCartTemplate->currentText(), "Standard");
         EXPECT_EQ(d.fraSettingsShoppingCart->coOfferCartTemplate->currentText(), "Kompakt");
         EXPECT_EQ(d.fraSettingsShoppingCart->coTemplateCartTemplate->currentIndex(), -1);
         d.fraSettingsShoppingCart->rbPosAskAlways->click();
       },
       {{"ShoppingCarts/OrderCartTemplate", "DefaultCart"},
        {"ShoppingCarts/OfferCartTemplate", "Compact"},
        {"ShoppingCarts/TemplateCartTemplate", "Gone"},
        {"ShoppingCarts/AddPosAsNew", "2"}}},
      {"automatic archiving forces the overwrite box",
       {},
       [](TFoLMRSettings& d) {
         EXPECT_TRUE(d.fraSettingsArchive->ckAutoOverwrite->isEnabled());
         d.fraSettingsArchive->ckAutoArchivation->click();
         // Automatic archiving has nobody to ask about an existing file, so overwriting is checked
         // and locked with it.
         EXPECT_TRUE(d.fraSettingsArchive->ckAutoOverwrite->isChecked());
         EXPECT_FALSE(d.fraSettingsArchive->ckAutoOverwrite->isEnabled());
       },
       {{"ordering/archivation/autoarchivation", "1"}, {"ordering/archivation/autooverwritetoarchive", "1"}}},
      {"CSV: no text quote, a tab and a point",
       {},
       [](TFoLMRSettings& d) {
         const auto& g = d.FraSettingsImportExport->grCSV;
         EXPECT_EQ(g.coTextDelimiter->currentText(), "\"");
         EXPECT_EQ(g.coFieldDivider->currentText(), ";");
         EXPECT_EQ(g.coDecimalSeparator->currentText(), ",");
         // Index 0 is no quote, stored as an empty text; for the divider below index 0 is the tab,
         // and for the decimal separator index 1 is the point.
         g.coTextDelimiter->setCurrentIndex(0);
         g.coFieldDivider->setCurrentIndex(0);
         g.coDecimalSeparator->setCurrentIndex(1);
       },
       {{"ImportExport/CSV/TextDelimiter", ""},
        {"ImportExport/CSV/FieldDivider", "\t"},
        {"ImportExport/CSV/DecimalSeparator", "."}}},
      {"text: a divider of the user's own",
       {{"ImportExport/Text/FieldDivider", "|"}, {"ImportExport/Text/TextDelimiter", "'"}},
       [](TFoLMRSettings& d) {
         // A divider that is not in the list appears as text with index -1, so the save has to
         // take the text and not the index. The quote ' is in the list, at index 2.
         EXPECT_EQ(d.FraSettingsImportExport->grText.coFieldDivider->currentText(), "|");
         EXPECT_EQ(d.FraSettingsImportExport->grText.coTextDelimiter->currentIndex(), 2);
         EXPECT_EQ(d.FraSettingsImportExport->grText.coFieldDivider->currentIndex(), -1);
       },
       {{"ImportExport/Text/FieldDivider", "|"}, {"ImportExport/Text/TextDelimiter", "'"}}},
  };
  for (const Case& c : kCases) {
    // Comes before the stored values, since it replaces the store; nothing saved by one case
    // reaches the next.
    MakeRoot();
    for (const auto& [lKey, lValue] : c.vStored) SetUser(lKey, QString::fromUtf8(lValue));
    TFoLMRSettings lDialog;
    // Opens on the catalogue page although the cases work on others, so Prepare must have loaded
    // those as well.
    ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog)) << c.vWhat;
    c.vAct(lDialog);
    EXPECT_TRUE(lDialog.SaveSettings()) << c.vWhat;
    for (const auto& [lKey, lValue] : c.vSaved) EXPECT_EQ(User(lKey), QString::fromUtf8(lValue)) << c.vWhat;
  }
}

// The password is held in the program's proxy data and must outlast a save that leaves the proxy
// as it was. Once the server differs it is dropped, so it is not used for another proxy.
TEST_F(SettingsDialogTest, TheProxyPasswordSurvivesOnlyAnUnchangedProxy) {
  SetUser("Internet/Proxy/HTTP", "proxy.kunde.example:3128");
  SetUser("Internet/Proxy/WithLogin", "1");
  for (const bool lChange : {false, true}) {
    // A reference to the global data, so the checks after the save see what the save did to it.
    TProxyData& lProxy = GetGlobalProxyData();
    lProxy.Clear();
    lProxy.Load("proxy.kunde.example:3128", "", true);
    lProxy.Login = "einkauf";
    lProxy.Password = "geheim";
    lProxy.PWDSet = true;
    TFoLMRSettings lDialog;
    ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgInternet));
    if (lChange)
      lDialog.FraSettingsInternet->FraSettingsInternetProxy->edServerHTTP->setText("proxy2.kunde.example");
    ASSERT_TRUE(lDialog.SaveSettings());
    EXPECT_EQ(lProxy.PWDSet, !lChange);
    EXPECT_EQ(lProxy.Password, lChange ? "" : "geheim");
    EXPECT_EQ(lProxy.HTTPServer, lChange ? "proxy2.kunde.example" : "proxy.kunde.example");
    // Puts the stored address back, whatever the save wrote, so that a further pass would start
    // from the same state.
    SetUser("Internet/Proxy/HTTP", "proxy.kunde.example:3128");
  }
}

TEST_F(SettingsDialogTest, TheSystemsProxyIsTakenIntoTheBoxesOnly) {
  // One address has a scheme and a closing slash, the other neither; both must be split into
  // server and port alike.
  setenv("http_proxy", "http://sys-proxy.example:3128/", 1);
  setenv("https_proxy", "sys-proxy.example:3129", 1);
  TProxyData& lProxy = GetGlobalProxyData();
  // Differs from the system's proxy in server and port, so a takeover into the program before the
  // save would be noticed.
  lProxy.Load("proxy.kunde.example:8080", "", true);
  lProxy.Password = "geheim";
  lProxy.PWDSet = true;
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgInternet));
  TFraSettingsInternetProxy& lPage = *lDialog.FraSettingsInternet->FraSettingsInternetProxy;
  // Checked beforehand to show that taking the system's proxy leaves the login box alone.
  lPage.ckNeedLogin->setChecked(true);
  lPage.btProxySettingsFromIE->click();
  EXPECT_EQ(lPage.edServerHTTP->text(), "sys-proxy.example");
  EXPECT_EQ(lPage.edPortHTTP->text(), "3128");
  EXPECT_EQ(lPage.edServerHTTPS->text(), "sys-proxy.example");
  EXPECT_EQ(lPage.edPortHTTPS->text(), "3129");
  EXPECT_TRUE(lPage.ckNeedLogin->isChecked());
  // Until the save, the program keeps its proxy and the login given.
  EXPECT_EQ(lProxy.HTTPServer, "proxy.kunde.example");
  EXPECT_EQ(lProxy.Password, "geheim");
}

TEST_F(SettingsDialogTest, TheArchiveFolderPickedIsSavedForAllUsersAndTakenAtOnce) {
  const QString lOld = vBase + "Archiv/";
  const QString lNew = vBase + "archiv/";  // another folder here, only the case differs
  // The old folder alone is created, as it is the one that gets opened below; the picked one need
  // not exist.
  ASSERT_TRUE(QDir().mkpath(lOld));
  ASSERT_TRUE(Store().SetValue("ordering/archivation/path", lOld, shcAllUsersData));
  SetSelectFolderFunc([&](QWidget*, const QString&, const QString&) { return lNew; });
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgSCartArchive));
  EXPECT_EQ(lDialog.fraSettingsArchive->edPath->text(), lOld);
  // Goes through the URL handler into vOpened.
  lDialog.fraSettingsArchive->btOpenPath->click();
  EXPECT_EQ(vOpened.vFolders.join('|'), lOld);
  lDialog.fraSettingsArchive->btSelectPath->click();
  EXPECT_EQ(lDialog.fraSettingsArchive->edPath->text(), lNew);
  ASSERT_TRUE(lDialog.SaveSettings());
  // The two paths differ in one letter's case, so a comparison that ignores case would miss the
  // change and keep the old folder.
  EXPECT_EQ(AllUsers("ordering/archivation/path"), lNew);
  EXPECT_EQ(User("ordering/archivation/path"), kNotThere);
  // Takes effect with the save, without a restart, and the release folder is appended to the
  // picked path.
  EXPECT_EQ(vRoot->PathController()->ArchivePathBase(), lNew + "R1/");
}

// When the typed separator equals the other one, the page shows a message and puts a substitute in
// its place: a tab for the field divider, a point for the decimal separator.
TEST_F(SettingsDialogTest, EqualSeparatorsAreRefusedAndReplaced) {
  struct Case {
    bool vCSV;
    bool vDivider;  // the divider is changed, else the decimal separator
    const char* vFieldDivider;
    const char* vDecimal;
  };
  // The last two values are what the save must store. In the first case "," is typed as divider
  // beside the decimal ",", so the divider becomes a tab; in the second ";" is typed as decimal
  // separator beside the divider ";", so that becomes ".".
  const Case kCases[] = {
      {true, true, "\t", ","},
      {true, false, ";", "."},
      {false, true, "\t", ","},
  };
  for (const Case& c : kCases) {
    TFoLMRSettings lDialog;
    ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgImportExport));
    auto& g = c.vCSV ? lDialog.FraSettingsImportExport->grCSV : lDialog.FraSettingsImportExport->grText;
    QString lMessage;
    // Registered before the typing, since the message opens while the keys are still being sent.
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
      lMessage = pBox->LaMessage->text();
      pBox->btButton1->click();
    });
    QComboBox* lBox = c.vDivider ? g.coFieldDivider : g.coDecimalSeparator;
    const QString lClash = c.vDivider ? g.coDecimalSeparator->currentText() : g.coFieldDivider->currentText();
    // The first case has left a tab stored as the CSV divider, as the root is not renewed between
    // the cases. A typed ";" would then not clash.
    if (!c.vDivider) g.coFieldDivider->setCurrentText(";");
    const QString lTarget = c.vDivider ? lClash : QStringLiteral(";");
    lBox->setFocus();
    // Selected so that the typed character replaces the old one instead of being added to it.
    lBox->lineEdit()->selectAll();
    QTest::keyClicks(lBox->lineEdit(), lTarget);
    // Return finishes the edit; the message must have been shown and closed when this call comes
    // back.
    QTest::keyClick(lBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(lMessage, "Der Feldtrenner und Dezimaltrenner müssen unterschiedlich sein!");
    ASSERT_TRUE(lDialog.SaveSettings());
    const QString lGroup = c.vCSV ? "ImportExport/CSV/" : "ImportExport/Text/";
    EXPECT_EQ(Store().GetValue(lGroup + "FieldDivider"), QString::fromLatin1(c.vFieldDivider))
        << c.vCSV << c.vDivider;
    EXPECT_EQ(Store().GetValue(lGroup + "DecimalSeparator"), QString::fromLatin1(c.vDecimal))
        << c.vCSV << c.vDivider;
  }
}

TEST_F(SettingsDialogTest, TheRegionListOnlyWhenTheReleaseAllowsIt) {
  // Supplies the hook from which the region list gets its countries.
  SetCurrencies("EUR", "EUR");
  SetUser("Localization/Region", "DE");
  {
    TFoLMRSettings lDialog;
    ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog));
    // The dialog is not shown in this test, so isVisible() would be false in any case. isVisibleTo
    // asks whether the list would appear together with its page.
    EXPECT_FALSE(lDialog.FraSettingsCatalog->fraRegionSelection->isVisibleTo(lDialog.FraSettingsCatalog));
    ASSERT_TRUE(lDialog.SaveSettings());
    // A hidden list must not overwrite the region stored earlier.
    EXPECT_EQ(User("Localization/Region"), "DE");
  }
  AllowRegion();
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog));
  TfraRegionSelection& lRegion = *lDialog.FraSettingsCatalog->fraRegionSelection;
  EXPECT_TRUE(lRegion.isVisibleTo(lDialog.FraSettingsCatalog));
  // The three countries of the hook and the entry for none at index 0.
  ASSERT_EQ(lRegion.coCountry->count(), 4);
  EXPECT_EQ(lRegion.coCountry->itemText(0), "[keine Ausgewählt]");
  EXPECT_EQ(lRegion.coCountry->currentText(), "Deutschland");
  EXPECT_EQ(lRegion.laTitle->text(), "Bitte geben Sie Ihre Region ein");
  // Index 1 is Austria, as the list keeps the hook's order; sorted by name it would be
  // Deutschland.
  lRegion.coCountry->setCurrentIndex(1);
  ASSERT_TRUE(lDialog.SaveSettings());
  EXPECT_EQ(User("Localization/Region"), "AT");
  EXPECT_EQ(vRoot->CurrentRegion(), "AT");
  // No choice is stored as empty, and the current region then falls back to WW from the data file.
  lRegion.coCountry->setCurrentIndex(0);
  ASSERT_TRUE(lDialog.SaveSettings());
  EXPECT_EQ(User("Localization/Region"), "");
  EXPECT_EQ(vRoot->CurrentRegion(), "WW");
}

TEST_F(SettingsDialogTest, TheCurrencyPageOnlyForAnotherShownCurrency) {
  struct Case {
    const char* vBase;
    const char* vShown;
    bool vShown_;
  };
  // The page needs a shown currency that is set and differs from the base: EUR with USD has it,
  // EUR with EUR or with an empty one does not.
  const Case kCases[] = {{"EUR", "EUR", false}, {"EUR", "USD", true}, {"EUR", "", false}};
  for (const Case& c : kCases) {
    SetCurrencies(c.vBase, c.vShown);
    TFoLMRSettings lDialog;
    ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCurrency));
    EXPECT_EQ(lDialog.PageShown(pgCurrency), c.vShown_) << c.vShown;
    // When the page asked for is not offered, the dialog opens on the catalogue page instead.
    EXPECT_EQ(lDialog.ActivePage(), c.vShown_ ? pgCurrency : pgCatalog) << c.vShown;
    if (!c.vShown_) continue;
    EXPECT_EQ(lDialog.fraSettingsCurrency->laTitle->text(), "WÄHRUNG");
    EXPECT_EQ(lDialog.fraSettingsCurrency->laBaseCurrency->text(), "EUR x");
    // The hook's 1.085 with four decimals and a comma.
    EXPECT_EQ(lDialog.fraSettingsCurrency->laFactor->text(), "1,0850");
    EXPECT_EQ(lDialog.fraSettingsCurrency->laShownCurrency->text(), "= USD");
  }
  // Without the article layer's currencies the page is not offered.
  vRoot->SetCountryCurrencyHooks({});
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog));
  EXPECT_FALSE(lDialog.PageShown(pgCurrency));
}

TEST_F(SettingsDialogTest, EachPageHasItsHelpTopic) {
  // In the order of the pages. The 0 at index 9 means no topic of its own, so there the check
  // expects 6100 from index 8.
  const int kTopics[kLMRSettingsPageCount] = {3040, 3041, 3042, 3046, 3043, 3044, 3045, 6000, 6100, 0};
  // Another shown currency is needed, or the currency page could not be selected in the loop.
  SetCurrencies("EUR", "USD");
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog));
  EXPECT_EQ(lDialog.HelpContext(), 3040);
  for (int i = 0; i < kLMRSettingsPageCount; ++i) {
    EXPECT_EQ(TFoLMRSettings::HelpTopic(TLMRSettingsPage(i)), kTopics[i]);
    lDialog.SelectPage(TLMRSettingsPage(i));
    EXPECT_EQ(lDialog.ActivePage(), i);
    // The updates page keeps the topic of the page before.
    EXPECT_EQ(lDialog.HelpContext(), kTopics[i] ? kTopics[i] : kTopics[i - 1]) << i;
  }
  // The help button opens the page of the topic.
  ASSERT_TRUE(writeFile(vBase + "Help/TQ55.html", "Inhalt"));
  // The page is looked for by its topic number in the folder of the help file.
  ASSERT_TRUE(writeFile(vBase + "Help/6000.html", "Import"));
  tHelpController::SetHelpFile(vBase + "Help/TQ55.html");
  QUrl lOpened;
  // Takes the URL in place of a browser and reports it as opened.
  tHelpController::SetOpenURL([&](const QUrl& pURL) {
    lOpened = pURL;
    return true;
  });
  lDialog.SelectPage(pgImportExport);
  lDialog.btHelp->click();
  EXPECT_EQ(lOpened.toLocalFile(), vBase + "Help/6000.html");
}

TEST_F(SettingsDialogTest, AFailingSaveIsReportedAndGOAnswersFalse) {
  // The all users' settings are gone: the update and archive pages cannot save.
  auto lRoot = TLMRBaseDataController::Create<TTestRoot>(vSpecial, vBase + "mounts");
  // Just the user level exists in this root, so values for all users have no file to go to.
  ASSERT_TRUE(lRoot->SettingsController()->AddIniFile(UserFile(), shcUserdata, false));
  TFoLMRSettings lDialog;
  QString lMessage;
  WhenModal<TFoLMRSettings>([&](TFoLMRSettings* pDialog) {
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
      lMessage = pBox->LaMessage->text();
      pBox->btButton1->click();
    });
    pDialog->btOK->click();
  });
  // OK was clicked, but the answer tells whether the save succeeded, not which button was used.
  EXPECT_FALSE(lDialog.GO(lRoot.get(), pgCatalog));
  EXPECT_EQ(lMessage, "Die Einstellungen konnten nicht vollständig gespeichert werden!");
  // What could be saved was saved and written.
  EXPECT_EQ(lRoot->SettingsController()->GetValueFrom(shcUserdata, "EDIFACT/SendWith", kNotThere), "MAPI");
  EXPECT_TRUE(QString::fromUtf8(readFile(UserFile())).contains("<SendWith>MAPI</SendWith>"));

  // A user's file that cannot be written fails the flush.
  auto lBlocked = TLMRBaseDataController::Create<TTestRoot>(vSpecial, vBase + "mounts");
  // A plain file stands where the folder would have to be, so the settings file below it cannot be
  // created.
  ASSERT_TRUE(writeFile(vBase + "blocker", "a file where a folder should be"));
  // Adding the file still succeeds; the obstacle shows when the settings are written.
  ASSERT_TRUE(lBlocked->SettingsController()->AddIniFile(vBase + "blocker/Userdata.XML", shcUserdata, false));
  // This level is present here, so the pages can save and the failure comes from the flush.
  ASSERT_TRUE(lBlocked->SettingsController()->AddIniFile(AllUsersFile(), shcAllUsersData, false));
  TFoLMRSettings lSecond;
  ASSERT_TRUE(lSecond.Prepare(lBlocked.get(), pgCatalog));
  EXPECT_FALSE(lSecond.SaveSettings());
}

TEST_F(SettingsDialogTest, WithoutABaseDataControllerThereIsNoDialog) {
  TFoLMRSettings lDialog;
  // No modal handler is registered, so a dialog that opened here would never be closed and the
  // test would hang.
  EXPECT_FALSE(lDialog.GO(nullptr, pgCatalog));
  EXPECT_FALSE(lDialog.isVisible());
}

TEST_F(SettingsDialogTest, PathsPageShowsAndOpensTheFolders) {
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgPaths));
  const TfraSettingsPaths& lPaths = *lDialog.fraSettingsPaths;
  const TLMRPathController& lController = *vRoot->PathController();
  EXPECT_EQ(lPaths.rwProgramPath.vFolder->text(), lController.ProgramPath());
  EXPECT_EQ(lPaths.rwDataPath.vFolder->text(), lController.DataPath());
  EXPECT_EQ(lPaths.rwAllUsersPath.vFolder->text(), lController.AllUsersPath());
  EXPECT_EQ(lPaths.rwUserPath.vFolder->text(), lController.UserPath());
  EXPECT_TRUE(lPaths.rwProgramPath.vFolder->isReadOnly());
  // The program folder cannot be changed, so its row has no button; code that goes through the
  // rows must allow for the null.
  EXPECT_EQ(lPaths.rwProgramPath.vChange, nullptr);
  EXPECT_EQ(lPaths.rwDataPath.vOpen->toolTip(), "Datenpfad im Explorer öffnen");
  lPaths.rwProgramPath.vOpen->click();
  lPaths.rwDataPath.vOpen->click();
  EXPECT_EQ(vOpened.vFolders.join('|'), lController.ProgramPath() + '|' + lController.DataPath());
}

// Uses the import and export page without its dialog. Changing the store must first save the
// controls to the old store and then load from the new one; in the other order the user's edit
// would be lost.
TEST_F(SettingsDialogTest, APageSavesToItsStoreBeforeItTakesAnother) {
  TLMRSettingsController lOther;
  ASSERT_TRUE(lOther.AddIniFile(vBase + "Other/Userdata.XML", shcUserdata, false));
  ASSERT_TRUE(lOther.SetValue("ImportExport/CSV/FieldDivider", "|", shcUserdata));
  TFraSettingsImportExport lPage;
  lPage.SetOnGetLString(vRoot->LStringHook());
  ASSERT_TRUE(lPage.Init(&Store()));
  EXPECT_EQ(lPage.grCSV.coFieldDivider->currentText(), ";");
  // Index 0 is the tab, which is then expected in the first store.
  lPage.grCSV.coFieldDivider->setCurrentIndex(0);
  lPage.SetSettings(&lOther);
  EXPECT_EQ(User("ImportExport/CSV/FieldDivider"), "\t");
  // The new store's value has replaced the tab in the box, and the tab was not carried over.
  EXPECT_EQ(lPage.grCSV.coFieldDivider->currentText(), "|");
  // De-initialised, it saves to the store it holds now.
  lPage.grCSV.ckShowHeader->setChecked(false);
  EXPECT_TRUE(lPage.DeInit());
  EXPECT_EQ(lOther.GetValueFrom(shcUserdata, "ImportExport/CSV/ShowHeader", kNotThere), "0");
  // Still the "1" saved at the change of stores; the box unchecked afterwards belongs to the other
  // store.
  EXPECT_EQ(User("ImportExport/CSV/ShowHeader"), "1");
}

TEST_F(SettingsDialogTest, ScreenshotOfEveryPage) {
  // Together with the currencies below this brings out the parts that are hidden otherwise, the
  // region list and the currency page.
  AllowRegion();
  SetCurrencies("EUR", "CHF");
  SetUser("Localization/Region", "DE");
  SetUser("EDIFACT/SMTPServer", "smtp.kunde.example");
  SetUser("Internet/Proxy/HTTP", "proxy.kunde.example:3128");
  TFoLMRSettings lDialog;
  ASSERT_TRUE(lDialog.Prepare(vRoot.get(), pgCatalog));
  lDialog.show();
  // Sizes are reliable after the window is on screen and laid out; the checks below compare them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lDialog));
  // In the order of the pages, since index and name together make the file name, such as
  // FoLMRSettings_3_Currency.png.
  const char* const kNames[kLMRSettingsPageCount] = {
      "Catalog",      "EDIFACT", "BazaarUpload", "Currency", "SCart",
      "SCartArchive", "Paths",   "ImportExport", "Internet", "Updates"};
  for (int i = 0; i < kLMRSettingsPageCount; ++i) {
    lDialog.SelectPage(TLMRSettingsPage(i));
    // Fatal, because a page that was not selected would be saved as a picture under another page's
    // name.
    ASSERT_EQ(lDialog.ActivePage(), i);
    // No control is cut off: each page's content fits its area.
    QWidget* lPage = lDialog.Page(TLMRSettingsPage(i));
    EXPECT_LE(lPage->minimumSizeHint().width(), lPage->width()) << kNames[i];
    EXPECT_LE(lPage->minimumSizeHint().height(), lPage->height()) << kNames[i];
    ASSERT_TRUE(lDialog.grab().save(testsupport::artefactDir() +
                                    QStringLiteral("/FoLMRSettings_%1_%2.png").arg(i).arg(kNames[i])));
  }
  lDialog.close();
}

}  // namespace

#include "FoLMRSettings_test.moc"
