// The main road of a newcomer's first hour, on a generated demo installation
// and through the program as its main composes it: start, a product node
// with its articles, a configurable article completed in the option
// selection dialog into a new order, a quick order pasted from a grid's
// copy, the order closed and opened again, its position list exported, and
// the order sent by EDIFACT to a local mail sink. Each step stops the road
// with its own name when its outcome is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "LogCapture.h"
#include "ScratchUserFolders.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "articles/TreeKey.h"
#include "articles/ui/FoLMRXDSDialog.h"
#include "articles/ui/FraLMRXDSSelection.h"
#include "articles/ui/FraXDSOptionList.h"
#include "carts/SCHeader.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoQuickorder.h"
#include "carts/ui/FoSelectShoppingCart.h"
#include "carts/ui/FoShoppingCartLMR.h"
#include "carts/ui/FraSCDataAreaLMR.h"
#include "carts/ui/FraSCHeaderDataLMR.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraLMRTree.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "catalog/ui/LMRTreeListModel.h"
#include "customers/ui/FoSelectCustomerData.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "exchange/send/EDIFACTLogin.h"
#include "exchange/send/SCOrderReader.h"
#include "exchange/ui/FoOrderCheckAssistant.h"
#include "exchange/ui/FoProgressDialog.h"
#include "exchange/ui/FoSendOrder.h"
#include "exchange/ui/FoShowEDIAGB.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenueLoader.h"
#include "shell/app/CatalogWindow.h"
#include "shell/app/Lumora.h"
#include "shell/ui/FoLoginDialog.h"
#include "shell/ui/FoMainFormHidden.h"

inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

// A leaf of the demo's product tree that lists articles.
const QString kLeaf = QStringLiteral("0010103040");
// The buzzer: one option position (7-8, the voltage) to complete.
const QString kConfigurable = QString::fromLatin1(kDemoCaseOptionBaseWide);
const QString kConfigured = QStringLiteral("8KV6202-4AA00-0AB0");
const QString kCartName = QStringLiteral("Erste Bestellung");

// Processes events until pDone holds or pLimitMs passed.
bool WaitFor(const std::function<bool()>& pDone, int pLimitMs = 10000) {
  QElapsedTimer lTimer;
  lTimer.start();
  while (!pDone() && lTimer.elapsed() < pLimitMs) QTest::qWait(10);
  return pDone();
}

template <class T>
T* Child(QWidget* pParent, const char* pName) {
  return pParent->findChild<T*>(QString::fromLatin1(pName));
}

// A click on the first enabled menu entry or tool button of the key.
bool Click(TLMRMenuController* pMenus, const QString& pKey) {
  for (int i = 0; pMenus && i < pMenus->GetLMRMenuEntryKeyCount(pKey); ++i) {
    QObject* lObject = pMenus->GetLMRMenuEntryFromFromKey(pKey, i)->MenuObj();
    if (auto* lAction = qobject_cast<QAction*>(lObject); lAction && lAction->isEnabled()) {
      lAction->trigger();
      return true;
    }
    if (auto* lButton = qobject_cast<QToolButton*>(lObject); lButton && lButton->isEnabled()) {
      lButton->click();
      return true;
    }
  }
  return false;
}

// The visible cart windows.
std::vector<TFoShoppingCartLMR*> CartWindows() {
  std::vector<TFoShoppingCartLMR*> lResult;
  for (QWidget* lWidget : QApplication::topLevelWidgets())
    if (auto* lCart = qobject_cast<TFoShoppingCartLMR*>(lWidget); lCart && lCart->isVisible())
      lResult.push_back(lCart);
  return lResult;
}

// "number x quantity" of every article position, in the cart's order.
QStringList Positions(TSCTemplate* pCart) {
  QStringList lResult;
  if (!pCart) return lResult;
  const TSCPositionList& lList = pCart->Positions()->FlatList();
  for (int i = 0; i < lList.Count(); ++i)
    if (auto* lArticle = dynamic_cast<TSCPositionArticle*>(lList.Items(i)))
      lResult << lArticle->PartNo().GetCompleteNumber() + QStringLiteral(" x ") +
                     QString::number(lArticle->PosQty());
  return lResult;
}

// Answers the modal dialogs of the road by their class, each when it comes
// up (the answer runs queued, so that a dialog it opens is answered too);
// a dialog without an answer fails the test, named with its texts, and is
// closed, so that the road stops instead of waiting.
class TDialogAnswers : public QObject {
 public:
  TDialogAnswers() {
    connect(&vTimer, &QTimer::timeout, this, &TDialogAnswers::Poll);
    vTimer.start(20);
  }
  template <class T>
  void On(std::function<void(T*)> pAnswer) {
    vAnswers.push_back([pAnswer](QWidget* pDialog) {
      T* lDialog = qobject_cast<T*>(pDialog);
      if (lDialog) pAnswer(lDialog);
      return lDialog != nullptr;
    });
  }
  void Clear() { vAnswers.clear(); }
  // The class names of the dialogs as they came up.
  QStringList vSeen;

 private:
  void Poll() {
    vHandled.removeIf([](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
    QWidget* lDialog = QApplication::activeModalWidget();
    if (!lDialog || vHandled.contains(lDialog)) return;
    vHandled << lDialog;
    QPointer<QWidget> lGuard(lDialog);
    QMetaObject::invokeMethod(
        this,
        [this, lGuard] {
          if (lGuard && lGuard->isVisible()) Answer(lGuard);
        },
        Qt::QueuedConnection);
  }
  void Answer(QWidget* pDialog) {
    vSeen << QString::fromLatin1(pDialog->metaObject()->className());
    QPointer<QWidget> lGuard(pDialog);
    for (const auto& lAnswer : vAnswers)
      if (lAnswer(pDialog)) {
        // An answer that did not end its dialog would hold the road.
        QTimer::singleShot(kStillOpenLimitMs, this, [this, lGuard] {
          if (lGuard && lGuard->isVisible()) Refuse(lGuard, "still open after its answer");
        });
        return;
      }
    Refuse(pDialog, "unexpected");
  }
  void Refuse(QWidget* pDialog, const char* pWhy) {
    QStringList lTexts;
    for (const QLabel* lLabel : pDialog->findChildren<QLabel*>())
      if (lLabel->isVisible() && !lLabel->text().isEmpty()) lTexts << lLabel->text();
    ADD_FAILURE() << "a dialog " << pWhy << ": " << pDialog->metaObject()->className() << " \""
                  << pDialog->windowTitle().toStdString() << "\": " << lTexts.join(" | ").toStdString();
    if (auto* lAsDialog = qobject_cast<QDialog*>(pDialog))
      lAsDialog->reject();
    else
      pDialog->close();
  }

  static constexpr int kStillOpenLimitMs = 10000;

  QTimer vTimer;
  std::vector<std::function<bool(QWidget*)>> vAnswers;
  QList<QPointer<QWidget>> vHandled;
};

// The interchange a mail carries as its base64 attachment.
QByteArray Attachment(const std::string& pMail) {
  const QByteArray lMail = QByteArray::fromStdString(pMail);
  const qsizetype lEncoding = lMail.indexOf("Content-Transfer-Encoding: base64");
  if (lEncoding < 0) return {};
  const qsizetype lStart = lMail.indexOf("\r\n\r\n", lEncoding);
  if (lStart < 0) return {};
  const qsizetype lEnd = lMail.indexOf("\r\n--", lStart);
  return QByteArray::fromBase64(lMail.mid(lStart + 4, lEnd < 0 ? -1 : lEnd - lStart - 4));
}

class LumoraMainRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vScratch.isValid());
    vDemo = QFileInfo(vScratch.path()).canonicalFilePath() + "/demo/";
    QProcess lGen;
    lGen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lGen.start(LUMORA_DEMO_GEN, {vDemo});
    ASSERT_TRUE(lGen.waitForFinished(600000) && lGen.exitCode() == 0) << "the demo generator failed";
    // The order-number library where the program looks for it: the DLL
    // folder of the program folder its command line names.
    const QString lLibrary = QString::fromLocal8Bit(TRIMLIB_LIBRARY);
    ASSERT_TRUE(QDir().mkpath(vDemo + "Program/DLL") &&
                QFile::copy(lLibrary, vDemo + "Program/DLL/" + QFileInfo(lLibrary).fileName()));
    vFolders = std::make_unique<TScratchUserFolders>(vScratch.path() + "/home");
    // The program finds the converter beside itself; the test's is elsewhere.
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
    // As the program's main: only the end of the last catalogue window ends it.
    vQuitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    QApplication::setQuitOnLastWindowClosed(vQuitOnLastWindowClosed);
    tAccessConverter::SetHelperPath(QString());
    vFolders.reset();
  }

  // ------------------------------------------------------------ the road

  using TStep = void (LumoraMainRoadTest::*)();
  void Road() {
    const std::pair<const char*, TStep> kSteps[] = {
        {"1 the program started with its catalogue window", &LumoraMainRoadTest::Started},
        {"2 a product node opened, its articles in the grid", &LumoraMainRoadTest::OpenNode},
        {"3 a configurable article completed into a new order", &LumoraMainRoadTest::ConfiguredIntoNewCart},
        {"4 a quick order pasted from a grid's copy into the order", &LumoraMainRoadTest::QuickOrder},
        {"5 the order closed and opened again", &LumoraMainRoadTest::CloseAndReopen},
        {"6 the position list exported", &LumoraMainRoadTest::ExportPositions},
        {"7 the order sent by EDIFACT", &LumoraMainRoadTest::SendByEDIFACT},
    };
    for (const auto& [lName, lStep] : kSteps) {
      SCOPED_TRACE(lName);
      vDialogs->Clear();
      (this->*lStep)();
      QCoreApplication::processEvents();
      if (HasFailure()) {
        const QStringList& lLines = vLog->Lines();
        ADD_FAILURE() << "the road stops at step " << lName
                      << "\ndialogs so far: " << vDialogs->vSeen.join(", ").toStdString()
                      << "\nthe log's last lines:\n"
                      << lLines.mid(std::max<qsizetype>(0, lLines.size() - 40)).join('\n').toStdString();
        return;
      }
      vStepsDone << QString::fromUtf8(lName);
    }
  }

  TLMRProgramCatalogWindow* ProgramWindow() const {
    if (vMain->HandlerList().empty()) return nullptr;
    return dynamic_cast<TLMRProgramCatalogWindow*>(vMain->HandlerList().front().get());
  }
  TLMRCatalogWindow* Window() const { return ProgramWindow() ? ProgramWindow()->CatalogWindow() : nullptr; }
  TLMRBaseDataController* Root() const { return vMain->BaseDataController(); }
  TSCTemplate* Cart() const { return vCartWindow ? vCartWindow->SCData() : nullptr; }

  void Started() {
    ASSERT_NE(ProgramWindow(), nullptr) << "the program's window is not its own catalogue window";
    ASSERT_NE(Window(), nullptr);
    TFoLMRCatalog* lForm = Window()->Form();
    ASSERT_TRUE(lForm->isVisible());
    EXPECT_TRUE(vLog->Has("Data Initialisation OK"));
    EXPECT_EQ(Root()->CatalogTitle(), "Korvane Katalog 2025/1 (Demo)");
    EXPECT_TRUE(vDialogs->vSeen.isEmpty()) << "the start asked something";
    lForm->resize(1280, 900);
  }

  void OpenNode() {
    TLMRTreeNodeItem* lLeaf = Window()->TreeController()->FindNode(TLMRTreeKey::Create(0, 1.0f, kLeaf));
    ASSERT_NE(lLeaf, nullptr) << "the demo's leaf is missing";
    // Its way down from the tree's first level, clicked in the tree frame.
    QList<TLMRTreeNodeItem*> lPath;
    for (TLMRTreeNodeItem* n = lLeaf; n && n->Parent(); n = n->Parent()) lPath.prepend(n);
    TfraLMRTree* lTree = Window()->Form()->fraLMRTree;
    for (TLMRTreeNodeItem* lNode : lPath) {
      QModelIndex lIndex;
      for (int i = 0; i < lTree->vModel->EntryCount() && !lIndex.isValid(); ++i)
        if (lTree->vModel->NodeAt(lTree->vModel->IndexOfEntry(i)) == lNode)
          lIndex = lTree->vModel->IndexOfEntry(i);
      ASSERT_TRUE(lIndex.isValid()) << "no tree entry for " << lNode->Key().NodeID.toStdString();
      lTree->cxTree->scrollTo(lIndex);
      QTest::mouseClick(lTree->cxTree->viewport(), Qt::LeftButton, {},
                        lTree->cxTree->visualRect(lIndex).center());
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] { return Window()->TreeController()->CurrentNode() == lLeaf; }))
        << "the clicked node did not become the current one";
    // The order data tab lists the node's articles.
    TFraLMRDataArea* lArea = Window()->Form()->FraLMRDataArea;
    QTabBar* lTabs = lArea->apcData->tabBar();
    QTest::mouseClick(lTabs, Qt::LeftButton, {}, lTabs->tabRect(0).center());
    TFraLMRGrid* lGrid = lArea->FraLMRGridOrderData;
    ASSERT_TRUE(WaitFor([&] { return lGrid->Model()->rowCount() > 1; })) << "the article grid stayed empty";
    const int lColumn = lGrid->Model()->ColumnOfField(QStringLiteral("PartNo"));
    ASSERT_GE(lColumn, 0);
    for (int lRow = 0; lRow < 2; ++lRow) {
      const QString lPartNo = lGrid->Model()->index(lRow, lColumn).data().toString();
      ASSERT_FALSE(lPartNo.isEmpty());
      vGridNumbers << lPartNo;
    }
    Shot(Window()->Form(), "LumoraMainRoad-node.png");
  }

  void ConfiguredIntoNewCart() {
    QString lDialogNumber;
    vDialogs->On<TFoLMRXDSDialog>([&](TFoLMRXDSDialog* d) {
      TFraLMRXDSSelection& lFrame = *d->FraLMRXDSSelection;
      TFraXDSOptionList& lList = *lFrame.FraXDSOptionList;
      EXPECT_FALSE(d->btOK->isEnabled()) << "the voltage is still open";
      int lLine = -1;
      for (int i = 0; i < lList.LineCount() && lLine < 0; ++i)
        if (lList.GetLineData(i).Value == "24") lLine = i;
      if (lLine < 0) {
        ADD_FAILURE() << "no 24 V option";
        d->reject();
        return;
      }
      // A click on the line's check box.
      lList.vModel->setData(lList.vModel->index(lLine, TXDSOptionListModel::colCheckbox), Qt::Checked,
                            Qt::CheckStateRole);
      lDialogNumber = lFrame.edBaseNumber->text();
      Shot(d, "LumoraMainRoad-options.png");
      EXPECT_TRUE(d->btOK->isEnabled()) << "the number is still incomplete";
      d->btOK->click();
    });
    vDialogs->On<TFoSelectShoppingCart>([&](TFoSelectShoppingCart* s) {
      EXPECT_EQ(s->CurrentPage(), TFoSelectShoppingCart::tsSelectionType);
      Child<QRadioButton>(s, "rbSelectNewCart")->click();
      Child<QPushButton>(s, "btnNext")->click();
      EXPECT_EQ(s->CurrentPage(), TFoSelectShoppingCart::tsCreateCart);
      Child<QRadioButton>(s, "rbSCTypeOrder")->click();
      Child<QLineEdit>(s, "edSCName")->setText(kCartName);
      QPushButton* lCreate = Child<QPushButton>(s, "btnCreateStart");
      EXPECT_TRUE(lCreate->isEnabled()) << Child<QLabel>(s, "laCreateError")->text().toStdString();
      Shot(s, "LumoraMainRoad-newcart.png");
      lCreate->click();
    });
    const bool lPut = Window()->Handle()->DoParamMenuAction(
        TLMRMenuActionTranslate::ActionFromString(QStringLiteral("MNUPOP_DGS_ARTICLEINTOCART")),
        {kConfigurable});
    EXPECT_EQ(vDialogs->vSeen.join(", "), "TFoLMRXDSDialog, TFoSelectShoppingCart");
    EXPECT_EQ(lDialogNumber, kConfigured);
    ASSERT_TRUE(lPut) << "the configured article did not go into a cart";
    ASSERT_TRUE(WaitFor([] { return CartWindows().size() == 1; })) << "no cart window";
    vCartWindow = CartWindows().front();
    ASSERT_NE(Cart(), nullptr);
    EXPECT_EQ(Cart()->Name.vValue, kCartName);
    EXPECT_EQ(Cart()->OrderType(), kSCTypeOrder);
    EXPECT_EQ(Positions(Cart()).join(", "), kConfigured + " x 1");
    Shot(vCartWindow, "LumoraMainRoad-cart.png");
  }

  void QuickOrder() {
    ASSERT_TRUE(Click(Window()->MenuController(), QStringLiteral("MNUSHOPPINGCART_QUICKORDER")))
        << "no quick order entry in the catalogue's menus";
    TFoQuickorder* lForm = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (QWidget* lWidget : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TFoQuickorder*>(lWidget); q && q->isVisible()) lForm = q;
      return lForm != nullptr;
    })) << "the quick order window did not open";
    // Two rows as a grid copies them: number and quantity, tab separated.
    QGuiApplication::clipboard()->setText(vGridNumbers[0] + "\t2\r\n" + vGridNumbers[1] + "\t3\r\n");
    Child<QPushButton>(lForm, "btnInsertClipboard")->click();
    ASSERT_GE(lForm->Model()->rowCount(), 2);
    for (int lRow = 0; lRow < 2; ++lRow)
      EXPECT_FALSE(lForm->Model()->index(lRow, TQuickorderModel::colPartNoType).data().toString().isEmpty())
          << "line " << lRow << " was not identified";
    Shot(lForm, "LumoraMainRoad-quickorder.png");
    // The order is the only open cart: the lines go there without asking.
    Child<QPushButton>(lForm, "btnIntoCart")->click();
    EXPECT_TRUE(WaitFor([&] { return !lForm->isVisible(); })) << "the quick order window stayed open";
    const QStringList lPositions = Positions(Cart());
    ASSERT_EQ(lPositions.size(), 3) << lPositions.join(", ").toStdString();
    EXPECT_EQ(lPositions[0], kConfigured + " x 1");
    EXPECT_TRUE(lPositions[1].endsWith(" x 2")) << lPositions[1].toStdString();
    EXPECT_TRUE(lPositions[2].endsWith(" x 3")) << lPositions[2].toStdString();
    vPositions = lPositions;
  }

  void CloseAndReopen() {
    const QString lFile = Cart()->Filepath();
    ASSERT_TRUE(Click(vCartWindow->MenuController(), QStringLiteral("MNUSCM_CART_Close")))
        << "no close entry in the cart window's menus";
    ASSERT_TRUE(WaitFor([] { return CartWindows().empty(); })) << "the cart window stayed open";
    ASSERT_TRUE(QFileInfo::exists(lFile)) << lFile.toStdString();
    // Opened again from the catalogue through the selection dialog's load page.
    vDialogs->On<TFoSelectShoppingCart>([&](TFoSelectShoppingCart* s) {
      EXPECT_EQ(s->CurrentPage(), TFoSelectShoppingCart::tsLoadCart);
      // The folder tree fills in the background.
      EXPECT_TRUE(WaitFor([&] { return s->SelectLoadFile(lFile); })) << "the saved cart is not listed";
      Shot(s, "LumoraMainRoad-opencart.png");
      Child<QPushButton>(s, "btnLoadStart")->click();
    });
    ASSERT_TRUE(Click(Window()->MenuController(), QStringLiteral("MNUSHOPPINGCART_OPEN")))
        << "no open entry in the catalogue's menus";
    ASSERT_TRUE(WaitFor([] { return CartWindows().size() == 1; })) << "the cart did not open again";
    vCartWindow = CartWindows().front();
    EXPECT_EQ(vDialogs->vSeen.last(), "TFoSelectShoppingCart");
    EXPECT_EQ(Positions(Cart()).join(", "), vPositions.join(", "));
  }

  void ExportPositions() {
    // Saved as CSV under the name the dialog proposes, the cart's.
    vDialogs->On<QFileDialog>([&](QFileDialog* d) {
      d->setDirectory(vScratch.path());
      for (const QString& lFilter : d->nameFilters())
        if (lFilter.startsWith("CSV")) d->selectNameFilter(lFilter);
      Shot(d, "LumoraMainRoad-export.png");
      static_cast<QDialog*>(d)->accept();  // QFileDialog::accept is protected
    });
    // The export's progress closes itself.
    vDialogs->On<TFoProgressDialog>([](TFoProgressDialog*) {});
    ASSERT_TRUE(Click(vCartWindow->MenuController(), QStringLiteral("MNUSCM_CART_Export_PosList")))
        << "no position list export in the cart window's menus";
    EXPECT_EQ(vDialogs->vSeen.mid(vDialogs->vSeen.size() - 2).join(", "), "QFileDialog, TFoProgressDialog");
    const QString lFile = vScratch.path() + "/" + kCartName + ".CSV";
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(lFile); }))
        << "no file " << lFile.toStdString() << " but "
        << QDir(vScratch.path()).entryList(QDir::Files).join(", ").toStdString();
    const QByteArray lText = testsupport::readFile(lFile);
    for (const QString& lPosition : vPositions) {
      const QString lNumber = lPosition.section(" x ", 0, 0);
      EXPECT_TRUE(lText.contains(lNumber.toLatin1())) << lNumber.toStdString() << " missing in\n"
                                                      << lText.toStdString();
    }
  }

  void SendByEDIFACT() {
    const qsizetype lSeenBefore = vDialogs->vSeen.size();
    testsupport::TTestSmtpServer lSink;
    ASSERT_TRUE(lSink.Start());
    TLMRSettingsController* lSettings = Root()->SettingsController();
    const std::pair<const char*, QString> kMail[] = {
        {"EDIFACT/SendWith", "SMTP"},
        {"EDIFACT/SMTPServer", "127.0.0.1"},
        {"EDIFACT/SMTPPort", QString::number(lSink.Port())},
        {"EDIFACT/SMTPSenderMailAdress", "einkauf@muster-anlagenbau.example"}};
    for (const auto& [lKey, lValue] : kMail)
      ASSERT_TRUE(lSettings->SaveValue(QString::fromLatin1(lKey), lValue, shcUserdata)) << lKey;
    ASSERT_EQ(Cart()->OrderType(), kSCTypeOrder);
    auto* lOrder = static_cast<TSCOrder*>(Cart());

    // The order's customer chosen in its header.
    vDialogs->On<TFoSelectCustomerData>([](TFoSelectCustomerData* d) {
      QListWidget* lList = d->LiData();
      for (int i = 0; i < lList->count(); ++i)
        if (lList->item(i)->text().startsWith(QLatin1String(kDemoCustomerNumber))) lList->setCurrentRow(i);
      EXPECT_GE(lList->currentRow(), 0) << "the demo customer is not offered";
      d->BtSelect()->click();
    });
    vCartWindow->DataArea()->fraSCHeaderDataLMR->btChangeCustomerNumber->click();
    ASSERT_EQ(lOrder->Header()->CustomerNumber.vValue, QLatin1String(kDemoCustomerNumber));

    // The login the maker hands this customer for the organisation of its contact.
    TEDIOrder lRead;
    TEDIBaseData lBase;
    std::unique_ptr<TEDIFACTContext> lContext = CreateEDIFACTContext(*lOrder, *Root());
    ASSERT_TRUE(lContext->ReadOrder(lRead, lBase));
    const std::optional<TEDIOrgIDRecord> lOrgID = lContext->FindOrgID(lRead.OrgID);
    ASSERT_TRUE(lOrgID.has_value()) << "no organisation " << lRead.OrgID.toStdString();
    const QString lCode = EDIFACTLoginCode(lContext->LoginKey(), Root()->CurrentRegion(),
                                           lRead.CustomerNumber, lOrgID->vOrgIDfPWD);

    QStringList lMessages;
    vDialogs->On<TFoSendOrder>([](TFoSendOrder* d) {
      EXPECT_TRUE(d->rbTargetEDIFACT->isEnabled()) << "EDIFACT is not offered";
      d->rbTargetEDIFACT->click();
      Shot(d, "LumoraMainRoad-send.png");
      d->btSend->click();
    });
    vDialogs->On<TFoOrderCheckAssistant>([](TFoOrderCheckAssistant* d) {
      Shot(d, "LumoraMainRoad-ordercheck.png");
      if (!d->btOK->isEnabled()) {
        ADD_FAILURE() << "the order check refuses the order";
        d->btCancel->click();
        return;
      }
      d->btOK->click();
    });
    vDialogs->On<TFoShowEDIAGB>([](TFoShowEDIAGB* d) { d->btOK->click(); });
    vDialogs->On<TFoLoginDialog>([&](TFoLoginDialog* d) {
      d->edLogin->setText(lRead.CustomerNumber);
      d->edPassword->setText(lCode);
      d->btLogin->click();
    });
    vDialogs->On<TFoMessageBox>([&](TFoMessageBox* d) {
      lMessages << d->windowTitle() + ": " + d->LaMessage->text();
      d->btButton1->click();
    });
    // The workflow's Next: from the positions to the header, then to sending.
    vCartWindow->btWorkflowNext->click();
    vCartWindow->btWorkflowNext->click();
    EXPECT_EQ(vDialogs->vSeen.mid(lSeenBefore).join(", "),
              "TFoSelectCustomerData, TFoSendOrder, TFoOrderCheckAssistant, TFoShowEDIAGB, TFoLoginDialog");
    EXPECT_TRUE(lMessages.isEmpty()) << lMessages.join('\n').toStdString();
    EXPECT_EQ(lOrder->Header()->State->Value(), osSent);

    const std::vector<testsupport::TTestSmtpServer::TMail> lMails = lSink.Mails();
    ASSERT_EQ(lMails.size(), 1u) << "dialogs: " << vDialogs->vSeen.join(", ").toStdString()
                                 << "\nmessages: " << lMessages.join('\n').toStdString();
    EXPECT_EQ(QString::fromStdString(lMails[0].vRecipients.at(0)), lOrgID->vEDIMailAddr);
    const QByteArray lInterchange = Attachment(lMails[0].vData);
    for (const char* lSegment : {"UNB+", "UNH+", "ORDERS"})
      EXPECT_TRUE(lInterchange.contains(lSegment)) << lSegment << " missing in\n"
                                                   << lInterchange.toStdString();
    for (const QString& lPosition : vPositions) {
      const QString lNumber = lPosition.section(" x ", 0, 0);
      EXPECT_TRUE(lInterchange.contains(lNumber.toLatin1())) << lNumber.toStdString() << " missing in\n"
                                                             << lInterchange.toStdString();
    }
  }

  // ------------------------------------------------------------ helpers

  static void Shot(QWidget* pWidget, const char* pName) {
    QDir().mkpath(testsupport::artefactDir());
    pWidget->grab().save(testsupport::artefactDir() + "/" + pName);
  }

  // Closes the catalogue window and answers the end question with Yes.
  void EndProgram() {
    TLMRProgramCatalogWindow* lWindow = ProgramWindow();
    if (!lWindow || !lWindow->Form()) {
      ADD_FAILURE() << "no catalogue window to close";
      QCoreApplication::quit();
      return;
    }
    vDialogs->Clear();
    vDialogs->On<TFoMessageBox>([this](TFoMessageBox* pBox) {
      vEndQuestion = pBox->LaMessage->text();
      pBox->btButton1->click();
    });
    lWindow->Form()->close();
  }

  QTemporaryDir vScratch;
  QString vDemo;
  std::unique_ptr<TScratchUserFolders> vFolders;
  bool vQuitOnLastWindowClosed = true;
  TLMRMain* vMain = nullptr;
  std::unique_ptr<TLogCapture> vLog;
  std::unique_ptr<TDialogAnswers> vDialogs;
  QStringList vStepsDone;
  QStringList vGridNumbers;
  QStringList vPositions;
  QString vEndQuestion;
  QPointer<TFoShoppingCartLMR> vCartWindow;
};

TEST_F(LumoraMainRoadTest, ANewcomersFirstHourOnTheDemo) {
  vLog = std::make_unique<TLogCapture>();
  vDialogs = std::make_unique<TDialogAnswers>();
  RegisterLumoraHooks();
  TFoMainFormHidden lMainForm;
  auto lMain = TLMRMain::Create<TLumora>(&lMainForm, QStringList{"PATH=" + vDemo + "Program/"});
  vMain = lMain.get();
  // The road runs inside the program's message loop, once it is there.
  bool lRoadRan = false;
  QTimer lDriver;
  QObject::connect(&lDriver, &QTimer::timeout, [&] {
    if (!vMain->Running() || vMain->HandlerList().empty()) return;
    lDriver.stop();
    lRoadRan = true;
    Road();
    EndProgram();
  });
  lDriver.start(20);
  const int lExit = lMain->Run();
  lDriver.stop();
  ASSERT_TRUE(lRoadRan) << "the program did not reach its message loop with a window\n"
                        << vLog->Lines().join('\n').toStdString();
  EXPECT_EQ(vStepsDone.size(), 7) << vStepsDone.join('\n').toStdString();
  EXPECT_EQ(lExit, 0);
  EXPECT_TRUE(vEndQuestion.contains("beenden")) << vEndQuestion.toStdString();
  EXPECT_TRUE(vMain->HandlerList().empty());
  lMain.reset();
  vDialogs.reset();
  vLog.reset();
}

}  // namespace
