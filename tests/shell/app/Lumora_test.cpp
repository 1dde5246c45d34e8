// Lumora as its start composes it (the program's hooks and its catalogue
// window over a root on a generated demo installation): the customer
// menu, a grid row's customer part number, the customer article entries,
// the help and links of the customer windows and dialogs, of the search
// window and of the article data export, and the export's day-price and
// settings buttons reach what they command.
#include "shell/app/Lumora.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/ui/FoEditMetalNotations.h"
#include "catalog/LMRCatalog.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoSearch.h"
#include "catalog/ui/LMRCatalogSearch.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "customers/CustomerDataController.h"
#include "customers/admin/ui/FoCustomerMasterDataAdministration.h"
#include "customers/admin/ui/FoEditCustomerAddress.h"
#include "customers/admin/ui/FoEditCustomerContact.h"
#include "customers/admin/ui/FoEditSupplierContact.h"
#include "customers/admin/ui/FoLMRConditionsEditor.h"
#include "customers/ui/FoEditCustomerArticleData.h"
#include "customers/ui/FoEditCustomerPartNo.h"
#include "demo/DemoArticleCases.h"
#include "exchange/articleexport/ConvertSettings.h"
#include "exchange/ui/FoConvert.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/MenuController.h"
#include "shell/app/CatalogWindow.h"
#include "shell/ui/FoLMRSettings.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

// What the desktop was asked to open.
class TOpenedPages : public QObject {
  Q_OBJECT

 public slots:
  // The desktop services find this slot by the name "open" given as text in SetUp, so a rename
  // still compiles but no page would be noted any more.
  void open(const QUrl& pURL) { vPages << pURL.toString(); }

 public:
  // Full addresses in the order of the requests, with repeats kept, so a test can compare the
  // whole sequence.
  QStringList vPages;
};

// Each test gets its own program window, help folder and list of opened pages. SetUp redirects
// process-wide state (the URL handlers and the help file) and TearDown puts it back, so new global
// changes belong in both.
class LumoraTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    RegisterLumoraHooks();
    // The desktop's browser stays closed: its pages are only noted.
    for (const char* lScheme : kSchemes) QDesktopServices::setUrlHandler(lScheme, &vOpened, "open");
    // A help folder with the contents page and the topics of the windows and dialogs.
    ASSERT_TRUE(vHelp.isValid());
    // One stub page for each topic that the tests below expect from Opened(). The content does not
    // matter, because the handler takes only the address.
    for (const char* lPage : {"TQ55", "3002", "3004", "3005", "3006", "3007", "3009", "3065"})
      ASSERT_TRUE(testsupport::writeFile(vHelp.filePath(QLatin1String(lPage) + ".html"), "<html></html>"));
    // The help file is static state of its controller, so the old path has to be read before the
    // next line replaces it.
    vHelpFile = tHelpController::HelpFile();
    tHelpController::SetHelpFile(vHelp.filePath(QStringLiteral("TQ55.html")));
    // Built last, so that the hooks, the URL handlers and the help file are in place before the
    // window starts.
    vWindow = std::make_unique<TLMRProgramCatalogWindow>(*root);
    ASSERT_TRUE(vWindow->Init(false));
    ASSERT_TRUE(vWindow->Start());
    // Handles the events that the start has queued, so the test body begins with a settled window.
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while the handlers still catch anything it might open as it closes.
    // The handlers must go before vOpened is destroyed, since the desktop services keep a plain
    // pointer to it.
    vWindow.reset();
    tHelpController::SetHelpFile(vHelpFile);
    for (const char* lScheme : kSchemes) QDesktopServices::unsetUrlHandler(lScheme);
    QCoreApplication::processEvents();
  }

  // Dereferences vWindow unchecked, so it works only between SetUp and TearDown.
  TLMRCatalogWindow* Window() const { return vWindow->CatalogWindow(); }
  TLMRCustomerBaseDataController* Customers() const { return root->CustomerDataController()->CustomerData(); }

  // The first built entry of that action key, as a menu item.
  static QAction* Entry(TLMRMenuController* pMenus, const char* pKey) {
    // Null means either that no entry has the key or that its menu object is not a QAction. The
    // count is checked first because index 0 needs at least one entry.
    const QString lKey = QLatin1String(pKey);
    if (pMenus->GetLMRMenuEntryKeyCount(lKey) == 0) return nullptr;
    return qobject_cast<QAction*>(pMenus->GetLMRMenuEntryFromFromKey(lKey, 0)->MenuObj());
  }
  // Clicks the entry as the user does; false when the menus lack it.
  static bool Click(TLMRMenuController* pMenus, const char* pKey) {
    // True says only that the entry exists, not that its command did anything. The tests therefore
    // check Enabled, a flag set in the dialog, or the opened pages as well.
    QAction* lEntry = Entry(pMenus, pKey);
    if (!lEntry) return false;
    lEntry->trigger();
    return true;
  }
  bool Enabled(const char* pKey) const {
    return Window()->MenuController()->GetMenueEnabled(QLatin1String(pKey));
  }
  // The pages opened so far: a help page by its file name, a link as it is.
  QStringList Opened() const {
    QStringList lNames;
    for (const QString& lPage : vOpened.vPages)
      lNames << (lPage.startsWith(QLatin1String("file:")) ? QUrl(lPage).fileName() : lPage);
    return lNames;
  }

  // SetUp and TearDown both loop over this list, so a scheme added here is caught and released
  // again. The help pages use file and the customer link https.
  static constexpr const char* kSchemes[] = {"file", "http", "https"};
  TOpenedPages vOpened;
  // Removes the folder and its pages when the fixture is destroyed, after TearDown has pointed the
  // controller back to the earlier help file.
  QTemporaryDir vHelp;
  QString vHelpFile;
  std::unique_ptr<TLMRProgramCatalogWindow> vWindow;
};

TEST_F(LumoraTest, TheCustomerMenuListsTheCustomersFromTheStartAndMakesTheChosenOneActive) {
  const QString lActive = Customers()->CurrentCustomer().Number().Number();
  ASSERT_FALSE(lActive.isEmpty());
  EXPECT_TRUE(Window()->Form()->advSBPanels[0]->text().endsWith(lActive));
  ASSERT_TRUE(Enabled("MNUMAIN_Customer_SetActive"));
  QAction* lEntry = Entry(Window()->MenuController(), "MNUMAIN_Customer_SetActive");
  ASSERT_TRUE(lEntry && lEntry->menu());
  QStringList lNumbers;
  QAction* lOther = nullptr;
  QAction* lBack = nullptr;
  // Exactly the active customer's item may be checked. lOther ends as the last item that is not
  // active: with A, B and C listed and A active, lBack is A and lOther is C.
  for (QAction* lItem : lEntry->menu()->actions()) {
    lNumbers << lItem->text();
    EXPECT_EQ(lItem->isChecked(), lItem->text() == lActive) << lItem->text().toStdString();
    (lItem->text() == lActive ? lBack : lOther) = lItem;
  }
  QStringList lStored;
  ASSERT_TRUE(Customers()->FillCustomerNumberStringList(lStored));
  EXPECT_EQ(lNumbers, lStored);
  // Needs at least two customers, one of them the active one; otherwise there is nothing to switch
  // to or back from.
  ASSERT_TRUE(lOther && lBack);

  const QString lChosen = lOther->text();
  lOther->trigger();
  EXPECT_EQ(Customers()->CurrentCustomer().Number().Number(), lChosen);
  // Both actions were collected before the first switch, so this relies on the menu keeping its
  // items when the customer changes. It also leaves the active customer as the test found it.
  lBack->trigger();
  EXPECT_EQ(Customers()->CurrentCustomer().Number().Number(), lActive);
}

TEST_F(LumoraTest, AGridRowsCustomerPartNumberIsEditedInItsDialog) {
  TLMRCustomerPartNoController* lPartNos = root->CustomerDataController()->CustomerPartNoController();
  const QString lPartNo = QString::fromLatin1(kDemoCaseMetal);
  // The part must start without a customer part number, or the record read at the end could be an
  // older one.
  ASSERT_FALSE(lPartNos->CustomerPartNoExists(lPartNo, QString()));
  bool lShown = false;
  // The handler is set up before the command, because the dialog has to be filled in and closed
  // from inside that call.
  WhenModal<TFoEditCustomerPartNo>([&](TFoEditCustomerPartNo* pDialog) {
    lShown = true;
    EXPECT_EQ(pDialog->EdPartNo()->text(), lPartNo);
    pDialog->EdCustomerPartNo()->setText(QStringLiteral("WERK-0900"));
    pDialog->BtOK()->click();
  });
  TLogCapture lLog;
  // What the article grids' context entry raises with the focused row.
  EXPECT_TRUE(Window()->Handle()->DoParamMenuAction(23, {lPartNo}));
  EXPECT_TRUE(lShown);
  EXPECT_EQ(lPartNos->GetCustomerPartNoRecord(lPartNo, QString()).CustomerPartNo,
            QStringLiteral("WERK-0900"));
  EXPECT_TRUE(lLog.With(QStringLiteral("Customers:")).isEmpty()) << lLog.Lines().join('\n').toStdString();
  // Takes the number out again so the root is left as it was; success also shows it was stored
  // under this pair.
  EXPECT_TRUE(lPartNos->RemoveCustomerPartNo(lPartNo, QStringLiteral("WERK-0900")));
}

TEST_F(LumoraTest, TheCustomerArticleEntriesOfTheMainMenuReachTheirCommands) {
  TLMRMenuController* lMenus = Window()->MenuController();
  ASSERT_TRUE(Enabled("MNUMAIN_CustomerArticles_Show"));
  ASSERT_TRUE(Click(lMenus, "MNUMAIN_CustomerArticles_Show"));
  const TLMRTreeNodeItem* lNode = Window()->TreeController()->CurrentNode();
  ASSERT_TRUE(lNode && lNode->TreeType());
  EXPECT_TRUE(lNode->TreeType()->Flags().Contains(tfCustomerArticles));
  // The entry is disabled while the node it leads to is current, whereas the two entries checked
  // next are enabled there.
  EXPECT_FALSE(Enabled("MNUMAIN_CustomerArticles_Show"));
  EXPECT_TRUE(Enabled("MNUMAIN_CustomerArticles_New"));
  EXPECT_TRUE(Enabled("MNUMAIN_CustomerArticles_Import"));

  TLogCapture lLog;
  bool lEdit = false;
  WhenModal<TFoEditCustomerArticleData>([&](TFoEditCustomerArticleData* pDialog) {
    lEdit = true;
    pDialog->reject();
  });
  ASSERT_TRUE(Click(lMenus, "MNUMAIN_CustomerArticles_New"));
  EXPECT_TRUE(lEdit) << "the new customer article's dialog";
  bool lFileChoice = false;
  WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
    lFileChoice = true;
    pDialog->reject();
  });
  ASSERT_TRUE(Click(lMenus, "MNUMAIN_CustomerArticles_Import"));
  EXPECT_TRUE(lFileChoice) << "the import's file choice";
  // An entry that opens its dialog but logs "not available" on the way still fails; the whole log
  // is then printed.
  EXPECT_TRUE(lLog.With(QStringLiteral("not available")).isEmpty()) << lLog.Lines().join('\n').toStdString();
}

TEST_F(LumoraTest, TheCustomerWindowsAndDialogsOpenTheirHelpTopicsAndLinksInTheDesktopsBrowser) {
  const QString lLink = QStringLiteral("https://vertrieb.korvane.example/nord");

  bool lMasterData = false;
  // Everything up to accept() runs while the master data window is open, so each inner handler is
  // set just before the click that opens its dialog.
  WhenModal<TFoCustomerMasterDataAdministration>([&](TFoCustomerMasterDataAdministration* pWindow) {
    lMasterData = true;
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNU_HELP_CONTEXT"));
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNU_HELP_CONTENT"));
    // Emits the label's signal directly in place of a mouse click on the link.
    emit pWindow->HLaInfoLink->linkActivated(lLink);
    // The dialogs of the customer, a new contact and a new supplier contact.
    WhenModal<TFoEditCustomerAddress>([](TFoEditCustomerAddress* pDialog) {
      pDialog->btHelp->click();
      pDialog->reject();
    });
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNUCBD_Customer_Edit"));
    WhenModal<TFoEditCustomerContact>([](TFoEditCustomerContact* pDialog) {
      pDialog->btHelp->click();
      pDialog->reject();
    });
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNUCBD_CustomerContact_New"));
    WhenModal<TFoEditSupplierContact>([](TFoEditSupplierContact* pDialog) {
      pDialog->btHelp->click();
      pDialog->reject();
    });
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNUCBD_SupplierContact_New"));
    pWindow->accept();
  });
  ASSERT_TRUE(Click(Window()->MenuController(), "MNUMAIN_Customer_Masterdata"));
  EXPECT_TRUE(lMasterData);
  bool lConditions = false;
  WhenModal<TFoLMRConditionsEditor>([&](TFoLMRConditionsEditor* pWindow) {
    lConditions = true;
    EXPECT_TRUE(Click(pWindow->MenuController(), "MNU_HELP_CONTEXT"));
    pWindow->accept();
  });
  ASSERT_TRUE(Click(Window()->MenuController(), "MNUMAIN_Customer_Conditions"));
  EXPECT_TRUE(lConditions);
  // The inner dialogs set no flags; this list proves they ran. The window gives 3005, the contents
  // page and the link, then the customer, contact and supplier contact dialogs give 3006, 3007 and
  // 3065, and the conditions editor 3009.
  EXPECT_EQ(Opened(), QStringList({"3005.html", "TQ55.html", lLink, "3006.html", "3007.html", "3065.html",
                                   "3009.html"}));
}

TEST_F(LumoraTest, TheArticleExportsDayPriceAndSettingsButtonsOpenTheirDialogs) {
  TLMRMetalFactorController* lMetals = root->MetalFactorController();
  const Currency lBefore = lMetals->GetNotationData(rmtCU).Price;
  // Another price, with the two decimals the dialog shows.
  const Currency lPrice = Currency::FromScaled(lBefore.Scaled() == 8123500 ? 8223500 : 8123500);
  bool lWizard = false;
  bool lNotations = false;
  bool lSettings = false;
  WhenModal<TFoConvert>([&](TFoConvert* pWizard) {
    lWizard = true;
    WhenModal<TFoEditMetalNotations>([&](TFoEditMetalNotations* pDialog) {
      lNotations = true;
      pDialog->Row(rmtCU)->cxCEdValue->setText(TLMRMetalFactorController::NotationValueText(lPrice));
      pDialog->btOK->click();
    });
    pWizard->btnRawMaterialListings->click();
    // The settings belong to a text file target of the own format.
    TConvertChoices lChoices = pWizard->Choices();
    lChoices.ExportFormat = convertvalue::kOwnFormat;
    lChoices.CustomFormatSelection = ctkText;
    pWizard->SetChoices(lChoices);
    // isHidden() reports only whether the button itself was hidden, so the result does not depend
    // on its parents being on screen.
    EXPECT_FALSE(pWizard->btnSettings->isHidden());
    WhenModal<TFoLMRSettings>([&](TFoLMRSettings* pDialog) {
      lSettings = true;
      EXPECT_EQ(pDialog->ActivePage(), pgImportExport);
      pDialog->reject();
    });
    pWizard->btnSettings->click();
    pWizard->btnHelp->click();
    // Cancelling ends the wizard without an export, yet the price entered in its day-price dialog
    // has to remain.
    pWizard->btnCancel->click();
  });
  ASSERT_TRUE(Click(Window()->MenuController(), "MNUMAIN_Articledata_Export"));
  EXPECT_TRUE(lWizard);
  EXPECT_TRUE(lNotations) << "the day-price dialog";
  EXPECT_TRUE(lSettings) << "the settings dialog";
  EXPECT_EQ(Opened(), QStringList({"3004.html"}));
  // The day price was stored as from the catalogue's own command.
  EXPECT_EQ(lMetals->GetNotationData(rmtCU).Price, lPrice);
  // Loads the saved prices again, so the second comparison checks what was saved and not just the
  // value in memory.
  ASSERT_TRUE(lMetals->LoadSavedDayPrices());
  EXPECT_EQ(lMetals->GetNotationData(rmtCU).Price, lPrice);
}

TEST_F(LumoraTest, TheSearchWindowShowsItsHelp) {
  // The cast gives null both when no search target is set and when it is of another class.
  auto* lSearch = dynamic_cast<TLMRCatalogSearch*>(Window()->Handle()->Targets().Search);
  ASSERT_NE(lSearch, nullptr) << "the program's search";
  lSearch->SearchForm()->btHelp->click();
  EXPECT_EQ(Opened(), QStringList({"3002.html"}));
}

}  // namespace

#include "Lumora_test.moc"
