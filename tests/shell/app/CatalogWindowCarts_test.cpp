// The cart windows as the program composes them (the program's catalogue
// window over a generated demo installation, its hooks registered as at
// start): new carts take the catalogue's defaults, the close command closes
// the cart, a quick order opened from a cart window fills that cart, the
// imports into new carts run from a cart window's menu, and its help
// command reaches the desktop's browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoQuickorder.h"
#include "carts/ui/FoSelectShoppingCart.h"
#include "carts/ui/FoShoppingCartLMR.h"
#include "carts/ui/SCViewerWindowLMR.h"
#include "catalog/LMRCatalog.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "foundation/files/HelpController.h"
#include "shell/app/CatalogWindow.h"
#include "shell/app/Lumora.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

// Takes the URLs the desktop would open, so that no program is started.
class TURLCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> vURLs;

 public slots:
  void Open(const QUrl& pURL) { vURLs << pURL; }
};

class CatalogWindowCartsTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    vProgram = std::make_unique<TLMRProgramCatalogWindow>(*root);
    ASSERT_TRUE(vProgram->Init(false));
  }
  void TearDown() override {
    vProgram.reset();
    QCoreApplication::processEvents();
  }

  TLMRCatalogFormHandle* Handle() const { return vProgram->CatalogWindow()->Handle(); }
  TSCCatalogCarts* Carts() const { return dynamic_cast<TSCCatalogCarts*>(Handle()->Targets().Carts); }
  // A new cart of the type through the catalogue's menu and the selection dialog.
  TShoppingCartViewer* NewCart(const char* pTypeButton, const QString& pName) {
    WhenModal<TFoSelectShoppingCart>([&](TFoSelectShoppingCart* d) {
      d->findChild<QRadioButton*>(QString::fromLatin1(pTypeButton))->click();
      d->findChild<QLineEdit*>("edSCName")->setText(pName);
      d->findChild<QPushButton*>("btnCreateStart")->click();
    });
    const int lBefore = int(Carts()->OpenCarts().size());
    Handle()->DoMenuAction("MNUSHOPPINGCART_NEW");
    const QList<TLMRCartRef> lOpen = Carts()->OpenCarts();
    EXPECT_EQ(lOpen.size(), lBefore + 1);
    return lOpen.size() > lBefore ? Carts()->ViewerOf(lOpen.last()) : nullptr;
  }
  static TSCViewerWindowLMR* Window(TShoppingCartViewer* pViewer) {
    return dynamic_cast<TSCViewerWindowLMR*>(pViewer->Window());
  }
  // A command of the cart window's menu, as its entry runs it.
  static bool Command(TShoppingCartViewer* pViewer, const char* pKey) {
    TSCViewerWindowLMR* lWindow = Window(pViewer);
    return lWindow && lWindow->Window()->RunMenuAction(QString::fromLatin1(pKey));
  }
  static TFoQuickorder* QuickorderForm() {
    for (QWidget* lWidget : QApplication::topLevelWidgets())
      if (auto* lForm = qobject_cast<TFoQuickorder*>(lWidget)) return lForm;
    return nullptr;
  }

  std::unique_ptr<TLMRProgramCatalogWindow> vProgram;
};

TEST_F(CatalogWindowCartsTest, NewCartsTakeTheActiveCustomerAndTheCatalogueDefaults) {
  const struct {
    const char* Button;
    const char* Name;
    bool Rebate;
  } kCases[] = {{"rbSCTypeOrder", "Defaults order", true}, {"rbSCTypeOffer", "Defaults offer", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    TShoppingCartViewer* lCart = NewCart(c.Button, c.Name);
    ASSERT_NE(lCart, nullptr);
    const auto* lHeader = static_cast<const TSCHeaderWithAdresses*>(lCart->SCData()->Header());
    EXPECT_EQ(lHeader->CreatedBy.vValue, "tester");
    EXPECT_TRUE(lHeader->CreatedAt.vAssigned);
    EXPECT_EQ(lHeader->CustomerNumber.vValue, QString::fromLatin1(kDemoCustomerNumber));
    EXPECT_EQ(lHeader->CustomerPriceGroup.vValue, QString::fromLatin1(kDemoCustomerPriceGroup));
    EXPECT_EQ(lHeader->CompanyAddress.Company1, "Lindner Anlagenbau GmbH");
    // The demo's "ShoppingCarts/OrderRebate" is 3; only orders take it.
    EXPECT_EQ(lHeader->ProjectRebate.vValue, Currency::FromDouble(c.Rebate ? 3 : 0));
    ASSERT_TRUE(lCart->Close());
  }
}

TEST_F(CatalogWindowCartsTest, TheCloseCommandClosesTheCart) {
  TShoppingCartViewer* lCart = NewCart("rbSCTypeOrder", "Closed by menu");
  ASSERT_NE(lCart, nullptr);
  lCart->ShowForm();
  const QPointer<TFoShoppingCartLMR> lForm = Window(lCart)->Window();
  const QString lFile = lCart->Filepath();
  ASSERT_TRUE(Command(lCart, "MNUSCM_CART_Close"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Carts()->OpenCarts().isEmpty());
  EXPECT_TRUE(lForm.isNull());
  EXPECT_TRUE(QFileInfo::exists(lFile));
}

TEST_F(CatalogWindowCartsTest, AQuickOrderFromACartWindowFillsThatCart) {
  TShoppingCartViewer* lOther = NewCart("rbSCTypeOrder", "Quick other");
  TShoppingCartViewer* lCaller = NewCart("rbSCTypeOrder", "Quick caller");
  ASSERT_TRUE(lOther && lCaller);
  lCaller->ShowForm();
  ASSERT_TRUE(Command(lCaller, "MNUSHOPPINGCART_QUICKORDER"));
  TFoQuickorder* lQuickorder = QuickorderForm();
  ASSERT_NE(lQuickorder, nullptr);
  ASSERT_TRUE(lQuickorder->isVisible());
  ILMRCatalogQuickorder* lLines = Handle()->Targets().Quickorder;
  EXPECT_EQ(Carts()->ViewerOf(lLines->CallerCart()), lCaller);
  lLines->AddPartNo(QString::fromLatin1(kDemoCasePlain));
  // Two carts are open: without the caller the cart would be asked for.
  bool lAsked = false;
  const auto lWatch = CloseIfModal(lAsked, 1000);
  lQuickorder->findChild<QPushButton*>("btnIntoCart")->click();
  EXPECT_FALSE(lAsked);
  EXPECT_FALSE(lQuickorder->isVisible());
  EXPECT_EQ(lCaller->SCData()->Positions()->PosCount(), 1);
  EXPECT_EQ(lOther->SCData()->Positions()->PosCount(), 0);
  // Closed, the quick order belongs to no cart.
  EXPECT_EQ(lLines->CallerCart().Id, 0);
  ASSERT_TRUE(lCaller->Close());
  ASSERT_TRUE(lOther->Close());
}

TEST_F(CatalogWindowCartsTest, TheImportsIntoNewCartsRunFromACartWindow) {
  TShoppingCartViewer* lCart = NewCart("rbSCTypeOffer", "Export source");
  ASSERT_NE(lCart, nullptr);
  TLMRCartRef lRef = Carts()->RefOf(lCart);
  ILMRCatalogCarts::TAddError lError = ILMRCatalogCarts::aaeOther;
  ASSERT_TRUE(
      Carts()->PutArticle(QString::fromLatin1(kDemoCasePlain), 2, QString(), QString(), lRef, lError));
  lCart->ShowForm();

  // Each import asks for a file of its own kind.
  const struct {
    const char* Key;
    const char* Extension;
  } kCases[] = {{"MNUSCM_CART_Import_VSR", "[xX][lL][sS]"},
                {"MNUSCM_CART_Import_OldCart", "[mM][dD][bB]"},
                {"MNUSCM_CART_Import_CompleteCart", "[xX][mM][lL]"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Key);
    QStringList lFilters;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
      lFilters = d->nameFilters();
      d->reject();
    });
    EXPECT_TRUE(Command(lCart, c.Key));
    EXPECT_TRUE(lFilters.join(' ').contains(QString::fromLatin1(c.Extension)))
        << lFilters.join(' ').toStdString();
  }
  EXPECT_EQ(Carts()->OpenCarts().size(), 1);

  // The complete cart written by the window's export comes back as a new offer.
  const QString lFile = dir->path() + "/Export source.xml";
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(lFile);
    static_cast<QDialog*>(d)->accept();  // the file dialog checks the name first
  });
  ASSERT_TRUE(Command(lCart, "MNUSCM_CART_Export_CompleteCart"));
  ASSERT_TRUE(QFileInfo::exists(lFile));
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(lFile);
    static_cast<QDialog*>(d)->accept();  // the file dialog checks the name first
  });
  WhenModal<TFoSelectShoppingCart>([](TFoSelectShoppingCart* d) {
    d->findChild<QLineEdit*>("edSCName")->setText("Imported copy");
    d->findChild<QPushButton*>("btnCreateStart")->click();
  });
  ASSERT_TRUE(Command(lCart, "MNUSCM_CART_Import_CompleteCart"));
  const QList<TLMRCartRef> lOpen = Carts()->OpenCarts();
  ASSERT_EQ(lOpen.size(), 2);
  TShoppingCartViewer* lCopy = Carts()->ViewerOf(lOpen.last());
  ASSERT_NE(lCopy, nullptr);
  EXPECT_EQ(lCopy->Name(), "Imported copy");
  EXPECT_EQ(lCopy->SCData()->OrderType(), kSCTypeOffer);
  EXPECT_EQ(lCopy->SCData()->Positions()->PosCount(), 1);
  EXPECT_EQ(lCart->SCData()->Positions()->PosCount(), 1);
  ASSERT_TRUE(lCopy->Close());
  ASSERT_TRUE(lCart->Close());
}

TEST_F(CatalogWindowCartsTest, TheHelpCommandOpensTheHelpOfTheShownTab) {
  RegisterLumoraHooks();
  TURLCatcher lCatcher;
  QDesktopServices::setUrlHandler("file", &lCatcher, "Open");
  TShoppingCartViewer* lCart = NewCart("rbSCTypeOrder", "Help");
  ASSERT_NE(lCart, nullptr);
  lCart->ShowForm();
  // The demo brings no help: a help folder with the page of the shown tab.
  const QString lHelp = dir->path() + "/help/";
  const QString lPage = lHelp + QString::number(Window(lCart)->HelpTopic()) + ".html";
  ASSERT_TRUE(testsupport::writeFile(lHelp + "TQ55.html", "<html></html>"));
  ASSERT_TRUE(testsupport::writeFile(lPage, "<html></html>"));
  const QString lHelpBefore = tHelpController::HelpFile();
  tHelpController::SetHelpFile(lHelp + "TQ55.html");
  EXPECT_TRUE(Command(lCart, "MNU_HELP_CONTEXT"));
  tHelpController::SetHelpFile(lHelpBefore);
  tHelpController::SetOpenURL(nullptr);
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(lCatcher.vURLs, QList<QUrl>{QUrl::fromLocalFile(lPage)});
  ASSERT_TRUE(lCart->Close());
}

}  // namespace

#include "CatalogWindowCarts_test.moc"
