// The cart imports behind the cart controller: the catalogue window's menu
// numbers, the outcome each kind tells in the self-closing window, and the
// cart window's import into its own cart.
#include "exchange/cart/SCImportAdapter.h"

#include <gtest/gtest.h>

#include "../../carts/CartControllerSupport.h"
#include "TestSupport.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCPositionGroup.h"

using namespace carttest;

namespace {

// Stands in for the user at the open dialog: a non-empty path is the chosen file, an empty one a
// cancelled dialog. Messages are dropped, since these tests look at the controller's timed info
// instead.
class TScriptedUi : public TCommonImportUi {
 public:
  explicit TScriptedUi(QString pPath) : vPath(std::move(pPath)) {}
  bool AskOpenFile(const QString&, QString& pPath, int& pFilterIndex) override {
    if (vPath.isEmpty()) return false;
    pPath = vPath;
    pFilterIndex = 1;
    return true;
  }
  void ShowMessage(const QString&, const QString&) override {}

 private:
  QString vPath;
};

// Real imports with a scripted open dialog; records the kinds asked for.
class TImportFactory : public ISCSendFactory {
 public:
  // Read when an adapter asks for its UI, so a test sets it before it starts the import.
  QString vPath;
  std::vector<TSCImportKind> vKinds;
  std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject*, TLangStringHookFunc,
                                                       std::function<void()>) override {
    return nullptr;
  }
  std::unique_ptr<ISCOrderCheck> CreateOrderCheck(QObject*) override { return nullptr; }
  std::unique_ptr<ISCSender> CreateSender(TSCSendChannel) override { return nullptr; }
  std::unique_ptr<ISCImport> CreateImport(TSCImportKind pKind, TLangStringHookFunc pLString) override {
    // Recorded before the adapter is built, so a test sees the kind asked for even when the import
    // then fails or is cancelled.
    vKinds.push_back(pKind);
    TSCImportHooks lHooks;
    lHooks.LString = pLString;
    // The hook captures the factory itself, so the factory must outlive every adapter it hands
    // out.
    lHooks.CreateUi = [this](QObject*) { return std::make_unique<TScriptedUi>(vPath); };
    return std::make_unique<TSCImportAdapter>(pKind, std::move(lHooks));
  }
};

struct TShown {
  QString vText;
  bool vWarning;
};

// Puts the recording factory in place of the global one and collects what the controller would
// show in its timed window. The factory is a member, so its pointer is valid from SetUp to
// TearDown.
class SCImportAdapterTest : public TCartControllerFixture {
 protected:
  void SetUp() override {
    TCartControllerFixture::SetUp();
    SetSCSendFactory(&vFactory);
    vController->OnTimedInfo = [this](QObject*, const QString& pText, int pMilliseconds, bool pWarning) {
      EXPECT_EQ(pMilliseconds, 2000);
      vShown.push_back({pText, pWarning});
    };
    vFiles = vScratch + QStringLiteral("files/");
  }
  void TearDown() override {
    // Unhooked before the base tears down, because the global pointer would otherwise dangle once
    // this fixture is destroyed.
    SetSCSendFactory(nullptr);
    TCartControllerFixture::TearDown();
  }
  QString File(const char* pName, const QByteArray& pBytes) {
    const QString lPath = vFiles + QString::fromLatin1(pName);
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }

  TImportFactory vFactory;
  std::vector<TShown> vShown;
  QString vFiles;
};

}  // namespace

// Runs one import per menu number and compares kind, text and warning flag. A cancelled open
// dialog says nothing, while a file that cannot be brought into a cart gives a warning.
TEST_F(SCImportAdapterTest, CatalogueMenuNumbersAndWhatTheyTell) {
  const QString lList = File("liste.csv", "\"MLFB\";\"Qty\"\r\n\"X100-200\";2\r\n");
  const QString lBroken = File("kaputt.XML", "<Data><entry");
  TSCCatalogCarts lCarts(vController.get(), nullptr);
  struct TCase {
    int vAction;
    QString vPath;  // empty: the open dialog is cancelled
    bool vNewCart;
    TSCImportKind vKind;
    const char* vShown;  // "": nothing; "!" starts a warning
  } kCases[] = {
      {111, lList, true, sikListfile, "liste.csv wurde erfolgreich in den Warenkorb Neu1 importiert."},
      {114, lBroken, true, sikComplete, "!kaputt.XML konnte nicht in einen Warenkorb importiert werden."},
      {114, QString(), false, sikComplete, ""},
      {112, lList, false, sikPosList, "!liste.csv konnte nicht in einen Warenkorb importiert werden."},
      {113, QString(), false, sikVSR, ""},
      {115, QString(), false, sikOldKDB, ""},
      {120, QString(), false, sikConfigurator, "! konnte nicht in einen Warenkorb importiert werden."},
  };
  int lNew = 0;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.vAction);
    vShown.clear();
    vFactory.vKinds.clear();
    vFactory.vPath = c.vPath;
    // Without a queued answer the cart dialog counts as cancelled. That is how 112 fails although
    // liste.csv is readable.
    if (c.vNewCart)
      vSelection.vAnswers.push_back(New(kSCTypeOrder, QStringLiteral("Neu%1").arg(++lNew), OrderFolder()));
    lCarts.Import(c.vAction);
    // An answer the import did not use must not reach the next case.
    vSelection.vAnswers.clear();
    ASSERT_EQ(vFactory.vKinds.size(), 1u);
    EXPECT_EQ(vFactory.vKinds[0], c.vKind);
    const QString lExpected = QString::fromUtf8(c.vShown);
    if (lExpected.isEmpty()) {
      EXPECT_TRUE(vShown.empty());
      continue;
    }
    ASSERT_EQ(vShown.size(), 1u);
    const bool lWarning = lExpected.startsWith(QLatin1Char('!'));
    EXPECT_EQ(vShown[0].vWarning, lWarning);
    // The message holds the full path, so the folder is cut out to leave the bare file name. For
    // 120 no transfer file is set, so the text starts with the blank that follows an empty name.
    const QString lText = vShown[0].vText.replace(vFiles, QString());
    EXPECT_EQ(lText, lWarning ? lExpected.mid(1) : lExpected);
  }
  // Of the seven cases only 111 leaves a cart behind.
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
  vFactory.vKinds.clear();
  // An unknown menu number must not even ask the factory for an import.
  lCarts.Import(999);
  EXPECT_TRUE(vFactory.vKinds.empty());
}

// Started from a cart window, the import already has its target: both rows land in Halle 3, no
// cart dialog runs and the number of open carts stays at one.
TEST_F(SCImportAdapterTest, CartWindowImportsIntoItsOwnCart) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("Halle 3"));
  vFactory.vPath = File("liste.csv", "\"MLFB\";\"Qty\"\r\n\"X100-200\";2\r\n\"X100-201\";1\r\n");
  EXPECT_TRUE(lCart->MenuAction(kSCMenuImportListfile, {}));
  EXPECT_EQ(lCart->SCData()->Positions()->PosCount(), 2);
  EXPECT_TRUE(vSelection.vRuns.empty()) << "no cart dialog";
  ASSERT_EQ(vShown.size(), 1u);
  EXPECT_FALSE(vShown[0].vWarning);
  EXPECT_TRUE(vShown[0].vText.endsWith(QStringLiteral("in den Warenkorb Halle 3 importiert.")));
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}
