// Lumora as its main composes it (the same hooks, the same application
// object) on a generated demo installation, with the user's folders in a
// scratch folder: every action of the demo's menus, tool bars and pop-up
// menus, and those the windows build in code, is run in the one program
// and shows its effect. An action found in the menu definitions without a
// row in the table fails the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "LogCapture.h"
#include "ModalHelper.h"
#include "ScratchUserFolders.h"
#include "TestSupport.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoShoppingCartLMR.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/DataAreaGrid.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoProductDetails.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "customers/admin/ui/FoCustomerMasterDataAdministration.h"
#include "customers/admin/ui/FoCustomerPartNoAdministration.h"
#include "customers/admin/ui/FoLMRConditionsEditor.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoInstallation.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/settings/SettingsHook.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenuLoaderTMS.h"
#include "shell/app/CatalogWindow.h"
#include "shell/app/Lumora.h"
#include "shell/ui/FoMainFormHidden.h"

namespace {

// The contactor family's leading article and its node in the product tree.
constexpr char kHero[] = "3QC5015-1JE51";
constexpr char kHeroNode[] = "0010101010";
// The machines node of the applications tree.
constexpr char kApplicationNode[] = "0020001000";

// What the desktop was asked to open; nothing is started.
class TDesktopRecorder : public QObject {
  Q_OBJECT

 public:
  TDesktopRecorder() {
    for (const char* lScheme : kSchemes) QDesktopServices::setUrlHandler(lScheme, this, "Open");
  }
  ~TDesktopRecorder() override {
    for (const char* lScheme : kSchemes) QDesktopServices::unsetUrlHandler(lScheme);
  }
  QList<QUrl> vOpened;

 public slots:
  void Open(const QUrl& pURL) { vOpened << pURL; }

 private:
  static constexpr const char* kSchemes[] = {"http", "https", "file", "mailto"};
};

// The program's modal dialogs while the table runs. The one a row expects
// goes to the row (taken only while the row's action runs: a synchronous
// action has shown it by the time it returns); one nobody answers is
// closed after a while and named, so that an action opening one
// unexpectedly fails its row instead of hanging the program. Dialogs a row
// is working in are held.
class TModalWatch {
 public:
  using TTake = std::function<void(QWidget*)>;
  TModalWatch() {
    QObject::connect(&vTimer, &QTimer::timeout, [this] { Tick(); });
    vTimer.start(10);
  }
  void Expect(TTake pTake) {
    FTake = std::move(pTake);
    ++vGeneration;
  }
  void Cancel() {
    FTake = nullptr;
    ++vGeneration;
  }
  QStringList vSwept;
  QStringList vSweptTexts;  // the messages of the boxes among them
  std::set<const QWidget*> vHeld;

 private:
  void Tick() {
    QWidget* lModal = QApplication::activeModalWidget();
    if (!lModal || vHeld.count(lModal)) {
      vSeen = nullptr;
      return;
    }
    if (FTake) {
      // Answered outside this tick, so that the watch goes on through the
      // event loops the answer runs.
      vHeld.insert(lModal);
      QPointer<QWidget> lDialog(lModal);
      QTimer::singleShot(0, [this, lDialog, lTake = std::move(FTake), lGeneration = vGeneration] {
        if (!lDialog) return;
        vHeld.erase(lDialog.data());
        if (lGeneration == vGeneration)
          lTake(lDialog.data());
        else
          Sweep(lDialog.data());
      });
      FTake = nullptr;
      return;
    }
    if (lModal != vSeen) {
      vSeen = lModal;
      vTicks = 0;
      return;
    }
    if (++vTicks >= 200) Sweep(lModal);
  }
  void Sweep(QWidget* pModal) {
    vSwept << QString::fromLatin1(pModal->metaObject()->className());
    if (auto* lBox = qobject_cast<TFoMessageBox*>(pModal))
      vSweptTexts << lBox->LaMessage->text();
    else if (auto* lQtBox = qobject_cast<QMessageBox*>(pModal))
      vSweptTexts << lQtBox->text();
    else
      vSweptTexts << QString();
    vSeen = nullptr;
    if (auto* lDialog = qobject_cast<QDialog*>(pModal))
      lDialog->reject();
    else
      pModal->close();
  }
  QTimer vTimer;
  TTake FTake;
  int vGeneration = 0;
  const QWidget* vSeen = nullptr;
  int vTicks = 0;
};

// Where a row's action is run.
enum class TVia {
  Menu,        // the catalogue window's DoMenuAction with the action's name
  Param,       // the catalogue window's DoParamMenuAction with the row's parameters
  Grid,        // the order-data grid's own dispatch, for its focused row
  Built,       // an item the catalogue window builds in code below the entry (text vParams[0])
  Code,        // what the window builds outside its menu entries: vRun
  Cart,        // the cart window's dispatch
  Details,     // an article details window's dispatch
  Conditions,  // the conditions editor's dispatch, the editor opened from the catalogue
  PartNos,     // the customer part number window's dispatch, opened likewise
  MasterData,  // the customer master data window's dispatch, opened likewise
};

// Waits for pDone while the events run; a row's check tells when it never came.
void WaitFor(const std::function<bool()>& pDone, int pLimitMs) {
  static_cast<void>(QTest::qWaitFor(pDone, pLimitMs));
}

const char* ViaName(TVia pVia) {
  switch (pVia) {
    case TVia::Menu:
      return "catalogue menu";
    case TVia::Param:
      return "catalogue parameters";
    case TVia::Grid:
      return "grid";
    case TVia::Built:
      return "built menu";
    case TVia::Code:
      return "built in code";
    case TVia::Cart:
      return "cart window";
    case TVia::Details:
      return "article details";
    case TVia::Conditions:
      return "conditions editor";
    case TVia::PartNos:
      return "customer part numbers";
    case TVia::MasterData:
      return "customer master data";
  }
  return "";
}

// What a row expects with the demo installation.
enum class TEffect {
  Modal,      // a modal dialog of class vWhat opens (answered by vAnswer, else closed)
  Window,     // a window of class vWhat opens
  URL,        // the desktop is asked to open a URL containing vWhat
  Clipboard,  // the clipboard gets a text containing vWhat, or a picture when vWhat is empty
  Log,        // a log line containing vWhat tells what was done
  State,      // vCheck looks at what changed
  Nothing,    // nothing opens, nothing is copied, nothing is refused
};

struct TSeen {
  QString vModal;  // class of the first modal dialog
  bool vModalMatches = false;
  QStringList vSwept;                 // modal dialogs nobody answered
  QStringList vSweptTexts;            // their messages
  QList<QPointer<QWidget>> vWindows;  // new visible top-level windows
  QList<QUrl> vURLs;
  QStringList vLog;
  QString vClipboard;  // its text when it changed
  bool vClipboardPicture = false;
  bool vHostOpen = true;  // the customer window the action ran in
  bool HasWindow(const char* pClass) const {
    for (const QPointer<QWidget>& w : vWindows)
      if (w && w->inherits(pClass)) return true;
    return false;
  }
  QStringList WindowClasses() const {
    QStringList lNames;
    for (const QPointer<QWidget>& w : vWindows)
      if (w) lNames << QString::fromLatin1(w->metaObject()->className());
    return lNames;
  }
};

struct TCase {
  TVia vVia;
  const char* vKey;  // the action as the menu definitions name it
  TEffect vEffect;
  const char* vWhat = "";
  QStringList vParams = {};
  // State the action needs, set up before it runs.
  std::function<void()> vBefore = nullptr;
  // Answers the expected modal dialog; none closes it.
  std::function<void(QWidget*)> vAnswer = nullptr;
  std::function<void(const TSeen&)> vCheck = nullptr;
  std::function<void()> vRun = nullptr;
  // Modal dialogs expected after the first one, closed unanswered.
  QStringList vThen = {};
};

// Log lines of a target or command that refused to run.
const QRegularExpression kRefusal(QStringLiteral(
    "not available|no window for the|no customer command|no import for menu action|menu \\S+ not found"));

QString Key(const TCase& c) { return QString::fromLatin1(c.vKey).toUpper(); }

void CloseModal(QWidget* pDialog) {
  if (auto* lDialog = qobject_cast<QDialog*>(pDialog))
    lDialog->reject();
  else
    pDialog->close();
}

QPushButton* ButtonWithText(QWidget* pDialog, const QString& pText) {
  for (QPushButton* b : pDialog->findChildren<QPushButton*>())
    if (b->text().remove(QLatin1Char('&')) == pText && b->isVisible()) return b;
  return nullptr;
}

void ClickButton(QWidget* pDialog, const char* pText) {
  QPushButton* lButton = ButtonWithText(pDialog, QString::fromUtf8(pText));
  QStringList lTexts;
  for (QPushButton* b : pDialog->findChildren<QPushButton*>())
    if (b->isVisible()) lTexts << b->text();
  EXPECT_TRUE(lButton) << "no button " << pText << " in " << pDialog->metaObject()->className() << ", only "
                       << lTexts.join(", ").toStdString();
  if (lButton)
    lButton->click();
  else
    CloseModal(pDialog);
}

// An edit dialog with every empty field filled, saved with its OK button.
void FillAndSave(QWidget* pDialog) {
  for (QLineEdit* e : pDialog->findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().trimmed().isEmpty())
      e->setText(QStringLiteral("20001"));
  for (QComboBox* b : pDialog->findChildren<QComboBox*>())
    if (b->isVisible() && b->isEnabled() && b->currentIndex() < 0 && b->count() > 0) b->setCurrentIndex(0);
  auto* lOK = pDialog->findChild<QPushButton*>("btOK");
  EXPECT_TRUE(lOK && lOK->isEnabled()) << pDialog->metaObject()->className() << " cannot be saved";
  if (lOK && lOK->isEnabled())
    lOK->click();
  else
    CloseModal(pDialog);
}

// The platform's file dialog, answered with pFile.
std::function<void(QWidget*)> SaveAs(const QString& pFile) {
  return [pFile](QWidget* d) {
    auto* lDialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(lDialog) << d->metaObject()->className();
    // The folder first: a path into another folder would keep the name the
    // dialog proposed. The name goes into the name field: with the field
    // focused, selectFile leaves it as it is.
    lDialog->setDirectory(QFileInfo(pFile).absolutePath());
    auto* lName = lDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(lName);
    lName->setText(QFileInfo(pFile).fileName());
    static_cast<QDialog*>(lDialog)->accept();
  };
}

// The action keys below a definition, sub-menus included.
void CollectKeys(const pugi::xml_node& pNode, QStringList& pKeys) {
  for (pugi::xml_node n = pNode.first_child(); n; n = n.next_sibling()) {
    if (QString::fromUtf8(n.name()).compare(QLatin1String("key"), Qt::CaseInsensitive) == 0) {
      const QString lKey = QString::fromUtf8(n.child_value()).trimmed();
      if (!lKey.isEmpty() && !pKeys.contains(lKey, Qt::CaseInsensitive)) pKeys << lKey;
    } else {
      CollectKeys(n, pKeys);
    }
  }
}

// Which dispatch runs the entries of a definition. A definition of the
// demo that is not listed fails the test.
const std::map<QString, std::vector<TVia>>& MenuHomes() {
  static const std::map<QString, std::vector<TVia>> kHomes = {
      {"CATALOG_MAIN", {TVia::Menu}},
      {"CATALOG_SHOPPINGCARTBUTTON_POPUP", {TVia::Menu}},
      {"CATALOG_SEARCHBUTTON_POPUP", {TVia::Menu}},
      {"CATALOG_TREE_POPUP", {TVia::Menu}},
      {"CATALOG_NODEIMAGE_POPUP", {TVia::Menu}},
      {"CATALOG_BOOKMARKSBUTTON_POPUP", {TVia::Menu}},
      // The grids' entries reach the window with the row's keys; the
      // name alone runs too.
      {"DATAGRID_CONTEXT", {TVia::Menu, TVia::Param}},
      {"DATAGRID_SELECTIONBUTTON", {TVia::Menu, TVia::Param}},
      {"ARTICLESEARCHGRID_CONTEXT", {TVia::Menu, TVia::Param}},
      {"DOCUMENTSEARCHGRID_CONTEXT", {TVia::Menu, TVia::Param}},
      {"ARTICLEDETAILS_CONTEXT", {TVia::Details}},
      {"ARTICLEDETAILS_PRICECONTEXT", {TVia::Details}},
      {"ARTICLEDETAILS_TECDATACONTEXT", {TVia::Details}},
      {"ARTICLEDETAILS_IMAGE", {TVia::Details}},
      {"SHOPPINGCART_ORDER_MAIN", {TVia::Cart}},
      {"SHOPPINGCART_OFFER_MAIN", {TVia::Cart}},
      {"SHOPPINGCART_TEMPLATE_MAIN", {TVia::Cart}},
      {"SHOPPINGCART_POPUP", {TVia::Cart}},
      {"CONDITIONS_MAIN", {TVia::Conditions}},
      {"CUSTPARTNO_MAIN", {TVia::PartNos}},
      {"CUSTPARTNO_POPUP", {TVia::PartNos}},
      {"CUSTOMERBASEDATA_MAIN", {TVia::MasterData}},
  };
  return kHomes;
}

// A grid entry handled by the grid itself (no parameters for the window).
bool GridOwnAction(const QString& pKey) {
  return pKey == QLatin1String("MNUPOP_DGS_CLEARSELECTION") ||
         pKey == QLatin1String("MNUPOP_DGS_PARTNOTOCLIPBOARD") ||
         pKey == QLatin1String("MNUPOP_DGS_CAX_CART") ||
         pKey == QLatin1String("MNUPOP_DGS_CAX_SELECTION_CART");
}

class LumoraProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sScratch = new QTemporaryDir();
    ASSERT_TRUE(sScratch->isValid());
    // The user's folders, as the program and its children find them.
    sFolders = new TScratchUserFolders(sScratch->path() + "/home");
    QProcess lGen;
    lGen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lGen.start(LUMORA_DEMO_GEN, {sScratch->path() + "/demo/"});
    ASSERT_TRUE(lGen.waitForFinished(600000) && lGen.exitCode() == 0) << "the demo generator failed";
  }
  static void TearDownTestSuite() {
    delete sFolders;
    sFolders = nullptr;
    delete sScratch;
    sScratch = nullptr;
  }

  void SetUp() override {
    vProgram = sScratch->path() + "/demo/Program/";
    vOut = sScratch->path() + "/out/";
    ASSERT_TRUE(QDir().mkpath(vOut));
    // The program finds the converter beside itself; the test's is elsewhere.
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
    // A recording stand-in of the update tool, started for real.
    ASSERT_TRUE(testsupport::writeFile(
        vProgram + "Tidewell",
        QStringLiteral("#!/bin/sh\necho \"$@\" > '%1Tidewell.args'\n").arg(vOut).toUtf8()));
    ASSERT_TRUE(
        QFile::setPermissions(vProgram + "Tidewell", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The demo installation brings no help: a start page of the program's help.
    ASSERT_TRUE(testsupport::writeFile(vProgram + "Common/Help/DE/TQ55.html",
                                       "<html><body><h1>Lumora-Hilfe</h1></body></html>"));
    // The user's choices in the installation's user folder: online whatever
    // the machine's network (nothing leaves it: the desktop only records),
    // and the online configurators offered.
    const QString lUser = sScratch->path() + "/demo/Users/Personal/" +
                          TLMRSpecialFolders::FromSystem().vUserName + "/" + kDemoRelease + "/Settings/";
    ASSERT_TRUE(QDir().mkpath(lUser));
    TSettingsHookXML lSettings(lUser + "Userdata.XML", false, shcUserdata);
    ASSERT_TRUE(lSettings.SetValue("Catalog/InternetAutoDetection", "0"));
    ASSERT_TRUE(lSettings.SetValue("Catalog/VEXEL/Online", "1"));
    ASSERT_TRUE(lSettings.Flush());
  }
  void TearDown() override { tAccessConverter::SetHelperPath(QString()); }

  // ---------------------------------------------------------------- the program's parts

  TLMRCatalogWindow* Window() const {
    if (!vMain || vMain->HandlerList().empty()) return nullptr;
    auto* lHandle = dynamic_cast<TLMRProgramCatalogWindow*>(vMain->HandlerList().front().get());
    return lHandle ? lHandle->CatalogWindow() : nullptr;
  }
  TLMRCatalogFormHandle* Handle() const { return Window()->Handle(); }
  TLMRBaseDataController* Root() const { return vMain->BaseDataController(); }
  TDataAreaGrid* OrderGrid() const { return Window()->Grid(0); }

  template <class T>
  static T* TopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* lFound = qobject_cast<T*>(w); lFound && w->isVisible()) return lFound;
    return nullptr;
  }

  static QList<QPointer<QWidget>> VisibleTopLevels() {
    QList<QPointer<QWidget>> lList;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QMenu*>(w)) lList << w;
    return lList;
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QTest::qWait(20);
  }

  std::string CurrentNodeId() const {
    const TLMRTreeNodeItem* lNode = Window()->TreeController()->CurrentNode();
    return lNode ? lNode->Key().NodeID.toStdString() : std::string();
  }
  std::string CurrentRowKey() const {
    QString lKey;
    return OrderGrid() && OrderGrid()->CurrentRowKey(lKey) ? lKey.toStdString() : std::string();
  }

  // The contactor family's node, the hero article's row current.
  void GoToHero() {
    Handle()->DoParamMenuAction(25, {kHero, kHeroNode});
    Settle();
  }

  // A cart window of that type, made once per type; the order gets two
  // articles from the catalogue (the only open cart takes them).
  TFoShoppingCartLMR* OpenCart(qint32 pType) {
    if (vCarts.count(pType) && vCarts[pType]) {
      vCart = vCarts[pType];
      vCart->showNormal();
      return vCart;
    }
    const char* lType = pType == kSCTypeOffer ? "rbSCTypeOffer" : "rbSCTypeOrder";
    const QString lName =
        QStringLiteral("%1 Halle %2").arg(pType == kSCTypeOffer ? "Angebot" : "Bestellung").arg(++vCartCount);
    WhenModal<QDialog>([&](QDialog* d) {
      EXPECT_TRUE(d->inherits("TFoSelectShoppingCart")) << d->metaObject()->className();
      if (auto* r = d->findChild<QRadioButton*>(QString::fromLatin1(lType))) r->setChecked(true);
      if (auto* e = d->findChild<QLineEdit*>("edSCName")) e->setText(lName);
      if (auto* b = d->findChild<QPushButton*>("btnCreateStart"); b && b->isEnabled())
        b->click();
      else
        d->reject();
    });
    Handle()->DoMenuAction("MNUSHOPPINGCART_NEW");
    Settle();
    TFoShoppingCartLMR* lCart = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<TFoShoppingCartLMR*>(w);
          c && c->isVisible() && c->SCData() && c->SCData()->Name.vValue == lName)
        lCart = c;
    EXPECT_TRUE(lCart) << "no cart window for " << lName.toStdString();
    if (!lCart) return nullptr;
    vCart = lCart;
    vCarts[pType] = lCart;
    if (pType != kSCTypeOrder) return lCart;
    for (const char* lPartNo : {kHero, kDemoCasePlain}) {
      Handle()->DoParamMenuAction(93, {lPartNo});
      Settle();
    }
    EXPECT_EQ(CartArticles(), 2) << lName.toStdString();
    return lCart;
  }
  int CartArticles() const {
    return vCart && vCart->SCData() ? vCart->SCData()->Positions()->GetPosCountSpecial(pctAll) : -1;
  }
  bool QuickorderHas(const QString& pPartNo) const {
    ILMRCatalogQuickorder* lQuickorder = Handle()->Targets().Quickorder;
    for (int i = 0; i < lQuickorder->LineCount(); ++i)
      if (lQuickorder->Line(i).PartNo == pPartNo) return true;
    return false;
  }
  int QuickorderLines() const { return Handle()->Targets().Quickorder->LineCount(); }

  // The product page of the hero's node, loaded.
  void ShowProductPage() {
    GoToHero();
    Window()->DataAreaController()->SetCurrentTab(2);
    QWebEngineView* lView = Window()->DataAreaController()->DataArea()->webLMData;
    WaitFor([lView] { return !lView->url().isEmpty() && !lView->title().isEmpty(); }, 15000);
    Settle();
  }

  // A position of the cart focused and selected.
  void FocusPosition(int pIndex) {
    ASSERT_TRUE(vCart && vCart->SCData());
    TSCPosition* lPosition = vCart->SCData()->Positions()->GetPositionByIndex(pIndex);
    ASSERT_TRUE(lPosition) << "no position " << pIndex;
    vCart->SetFocusTo(lPosition);
  }
  void FocusFirstPosition() { FocusPosition(0); }

  TFoProductDetails* Details() {
    if (auto* d = TopLevel<TFoProductDetails>()) return d;
    Handle()->DoParamMenuAction(20, {kDemoCasePlain});
    Settle();
    return TopLevel<TFoProductDetails>();
  }
  // A value row of the list focused (its first group's first row).
  static void FocusValueRow(QTreeView* pView) {
    const QModelIndex lGroup = pView->model()->index(0, 0);
    pView->setCurrentIndex(pView->model()->index(0, 0, lGroup));
  }

  // ---------------------------------------------------------------- running a row

  void Trigger(const TCase& c) {
    const QString lKey = QString::fromLatin1(c.vKey);
    switch (c.vVia) {
      case TVia::Menu:
        Handle()->DoMenuAction(lKey);
        break;
      case TVia::Param:
        Handle()->DoParamMenuAction(TLMRMenuActionTranslate::ActionFromString(lKey.toUpper()), c.vParams);
        break;
      case TVia::Grid:
        OrderGrid()->View()->DoMenuAction(lKey, OrderGrid()->Frame()->FocusedRow());
        break;
      case TVia::Built:
        TriggerBuilt(c);
        break;
      case TVia::Code:
        c.vRun();
        break;
      case TVia::Cart:
        ASSERT_TRUE(vCart);
        EXPECT_TRUE(vCart->RunMenuAction(lKey));
        break;
      case TVia::Details: {
        TFoProductDetails* lDetails = TopLevel<TFoProductDetails>();
        ASSERT_TRUE(lDetails);
        lDetails->DoMenuAction(lKey);
        break;
      }
      case TVia::Conditions:
      case TVia::PartNos:
      case TVia::MasterData:
        ADD_FAILURE() << "the customer windows run inside their own window";
        break;
    }
  }

  // The item of a built sub-menu whose text contains vParams[0] (the first
  // one without), or the built entry itself without a sub-menu.
  void TriggerBuilt(const TCase& c) {
    TLMRMenuController* lMenus = Window()->MenuController();
    const QString lKey = QString::fromLatin1(c.vKey);
    ASSERT_GT(lMenus->GetLMRMenuEntryKeyCount(lKey), 0) << c.vKey;
    auto* lEntry = qobject_cast<QAction*>(lMenus->GetLMRMenuEntryFromFromKey(lKey, 0)->MenuObj());
    ASSERT_TRUE(lEntry) << c.vKey;
    if (!lEntry->menu()) {
      lEntry->trigger();
      return;
    }
    std::function<QAction*(QMenu*)> lFind = [&](QMenu* pMenu) -> QAction* {
      for (QAction* a : pMenu->actions()) {
        if (a->menu()) {
          if (QAction* lInner = lFind(a->menu())) return lInner;
          continue;
        }
        if (!a->isSeparator() && a->text().remove('&').contains(c.vParams.value(0))) return a;
      }
      return nullptr;
    };
    QAction* lItem = lFind(lEntry->menu());
    QStringList lItems;
    for (QAction* a : lEntry->menu()->actions()) lItems << a->text();
    ASSERT_TRUE(lItem) << "no item \"" << c.vParams.value(0).toStdString() << "\" below " << c.vKey
                       << ", only: " << lItems.join(", ").toStdString();
    lItem->trigger();
  }

  // Runs pAction and collects what it did.
  TSeen Observe(const TCase& c, const std::function<void()>& pAction) {
    TSeen s;
    const qsizetype lLogFrom = vLog->Lines().size();
    const QList<QPointer<QWidget>> lBefore = VisibleTopLevels();
    // A clipboard row starts from a mark, so that copying the same text again shows.
    QClipboard* lClipboard = QApplication::clipboard();
    if (c.vEffect == TEffect::Clipboard) lClipboard->setText(QStringLiteral("-- nothing copied --"));
    const QString lTextBefore = lClipboard->text();
    const bool lPictureBefore = lClipboard->mimeData() && lClipboard->mimeData()->hasImage();
    vDesktop->vOpened.clear();
    const qsizetype lSweptFrom = vWatch->vSwept.size();
    if (c.vEffect == TEffect::Modal) {
      vWatch->Expect([&](QWidget* d) {
        s.vModal = QString::fromLatin1(d->metaObject()->className());
        s.vModalMatches = d->inherits(c.vWhat);
        if (c.vAnswer && s.vModalMatches)
          c.vAnswer(d);
        else
          CloseModal(d);
      });
    }
    pAction();
    Settle();
    vWatch->Cancel();
    const auto lWait = [](const std::function<bool()>& pDone) { WaitFor(pDone, 15000); };
    const auto lClipboardChanged = [&] {
      const QMimeData* m = lClipboard->mimeData();
      return m && (m->hasImage() != lPictureBefore || m->text() != lTextBefore);
    };
    if (c.vEffect == TEffect::URL) lWait([this] { return !vDesktop->vOpened.isEmpty(); });
    if (c.vEffect == TEffect::Clipboard) lWait(lClipboardChanged);
    if (c.vEffect == TEffect::Log)
      lWait([&, this] { return vLog->Lines().mid(lLogFrom).filter(QString::fromUtf8(c.vWhat)).size() > 0; });
    for (const QPointer<QWidget>& w : VisibleTopLevels())
      if (!lBefore.contains(w)) s.vWindows << w;
    s.vURLs = vDesktop->vOpened;
    s.vLog = vLog->Lines().mid(lLogFrom);
    s.vSwept = vWatch->vSwept.mid(lSweptFrom);
    s.vSweptTexts = vWatch->vSweptTexts.mid(lSweptFrom);
    if (lClipboardChanged()) {
      s.vClipboardPicture = lClipboard->mimeData()->hasImage();
      s.vClipboard = lClipboard->text();
    }
    return s;
  }

  // What a row saw, for its failure messages.
  std::string Describe(const TSeen& s) const {
    QStringList lURLs;
    for (const QUrl& u : s.vURLs) lURLs << u.toString();
    const QStringList lLog =
        s.vLog.filter(QRegularExpression(QStringLiteral("^(?!SETTINGS|ADO|End GetDataset)")));
    return QStringLiteral("modal \"%1\", swept [%2], windows [%3], URLs [%4], clipboard \"%5\"%6, log [%7]")
        .arg(s.vModal, s.vSwept.join(", "), s.WindowClasses().join(", "), lURLs.join(", "),
             s.vClipboard.left(60), s.vClipboardPicture ? QStringLiteral(" (picture)") : QString(),
             lLog.join(" | ").left(400))
        .toStdString();
  }

  void Expect(const TCase& c, const TSeen& s) {
    const QString lWhat = QString::fromUtf8(c.vWhat);
    switch (c.vEffect) {
      case TEffect::Modal:
        EXPECT_TRUE(s.vModalMatches) << "expected a modal " << c.vWhat << ", met \"" << s.vModal.toStdString()
                                     << "\"";
        break;
      case TEffect::Window:
        EXPECT_TRUE(s.HasWindow(c.vWhat))
            << "expected a window " << c.vWhat << ", new: " << s.WindowClasses().join(", ").toStdString();
        break;
      case TEffect::URL: {
        bool lFound = false;
        for (const QUrl& u : s.vURLs) lFound = lFound || u.toString().contains(lWhat);
        EXPECT_TRUE(lFound) << "expected the desktop to open " << c.vWhat;
        break;
      }
      case TEffect::Clipboard:
        if (lWhat.isEmpty())
          EXPECT_TRUE(s.vClipboardPicture) << "expected a picture on the clipboard";
        else
          EXPECT_TRUE(s.vClipboard.contains(lWhat))
              << "expected " << c.vWhat << " on the clipboard, got \"" << s.vClipboard.toStdString() << "\"";
        break;
      case TEffect::Log:
        EXPECT_FALSE(s.vLog.filter(lWhat).isEmpty()) << "expected a log line with " << c.vWhat;
        break;
      case TEffect::State:
        break;
      case TEffect::Nothing:
        EXPECT_TRUE(s.vWindows.isEmpty()) << "new windows: " << s.WindowClasses().join(", ").toStdString();
        EXPECT_TRUE(s.vURLs.isEmpty());
        EXPECT_TRUE(s.vClipboard.isEmpty() && !s.vClipboardPicture) << s.vClipboard.toStdString();
        break;
    }
    EXPECT_EQ(s.vSwept.join(", ").toStdString(), c.vThen.join(", ").toStdString())
        << "modal dialogs nobody answered (" << s.vSweptTexts.join(" | ").toStdString() << ")";
    if (c.vCheck) c.vCheck(s);
    const QStringList lRefusals = s.vLog.filter(kRefusal);
    EXPECT_TRUE(lRefusals.isEmpty()) << "refused: " << lRefusals.join(" | ").toStdString();
  }

  // Closes what a row opened, but the carts and the catalogue.
  void CloseNewWindows(const TSeen& s) {
    for (const QPointer<QWidget>& w : s.vWindows)
      if (w && w != vCart && !qobject_cast<TFoShoppingCartLMR*>(w.data())) w->close();
    Settle();
  }

  // A fatal failure since pFrom results of the running test.
  static bool FatalSince(int pFrom) {
    const ::testing::TestResult* lResult = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = pFrom; i < lResult->total_part_count(); ++i)
      if (lResult->GetTestPartResult(i).fatally_failed()) return true;
    return false;
  }
  static int ResultCount() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  void RunCase(const TCase& c) {
    SCOPED_TRACE(std::string(ViaName(c.vVia)) + " " + c.vKey);
    TSeen s;
    if (c.vVia == TVia::Conditions || c.vVia == TVia::PartNos || c.vVia == TVia::MasterData) {
      RunInCustomerWindow(c, s);
    } else {
      const int lResults = ResultCount();
      if (c.vBefore) c.vBefore();
      // The row's state could not be set up: its action is not run.
      if (FatalSince(lResults)) return;
      s = Observe(c, [&] { Trigger(c); });
    }
    SCOPED_TRACE("seen: " + Describe(s));
    Expect(c, s);
    CloseNewWindows(s);
  }

  // An action of the open customer window, its modal dialog answered.
  void HostAction(const char* pKey, const std::function<void(QWidget*)>& pAnswer) {
    ASSERT_TRUE(vHost);
    bool lMet = false;
    vWatch->Expect([&](QWidget* d) {
      lMet = true;
      pAnswer(d);
    });
    const QString lKey = QString::fromLatin1(pKey);
    if (auto* m = qobject_cast<TFoCustomerMasterDataAdministration*>(vHost.data())) m->DoMenuAction(lKey);
    Settle();
    vWatch->Cancel();
    EXPECT_TRUE(lMet) << pKey << " opened nothing";
  }

  // Opens the customer window of the row from the catalogue and runs the
  // row's action through the window's own dispatch while it is open; the
  // row's state is set up in the window.
  void RunInCustomerWindow(const TCase& c, TSeen& s) {
    const char* lOpener = c.vVia == TVia::Conditions ? "MNUMAIN_Customer_Conditions"
                          : c.vVia == TVia::PartNos  ? "MNUMAIN_Customer_Numbers"
                                                     : "MNUMAIN_Customer_Masterdata";
    bool lOpened = false;
    WhenModal<QWidget>([&, this](QWidget* d) {
      lOpened = true;
      vWatch->vHeld.insert(d);
      vHost = d;
      const QString lKey = QString::fromLatin1(c.vKey);
      if (c.vBefore) c.vBefore();
      s = Observe(c, [&] {
        if (auto* w = qobject_cast<TFoLMRConditionsEditor*>(d))
          w->DoMenuAction(lKey);
        else if (auto* p = qobject_cast<TFoCustomerPartNoAdministration*>(d))
          p->DoMenuAction(lKey);
        else if (auto* m = qobject_cast<TFoCustomerMasterDataAdministration*>(d))
          m->DoMenuAction(lKey);
        else
          ADD_FAILURE() << "no customer window but " << d->metaObject()->className();
      });
      vWatch->vHeld.erase(d);
      vHost = nullptr;
      s.vHostOpen = d->isVisible();
      if (s.vHostOpen) CloseModal(d);
    });
    Handle()->DoMenuAction(QString::fromLatin1(lOpener));
    Settle();
    WaitFor([&] { return lOpened; }, kModalAppearLimitMs + 500);
    EXPECT_TRUE(lOpened) << lOpener << " opened no window";
  }

  // ---------------------------------------------------------------- the menus

  // (via, upper-case key) of every entry of the menu definitions; the
  // definitions without a home are named in pHomeless.
  std::set<std::pair<TVia, QString>> MenuActions(QStringList& pHomeless) const {
    std::set<std::pair<TVia, QString>> lActions;
    TLMRMenueData* lData = Root()->MenuData();
    for (const auto& [lType, lName] : lData->MenuNames()) {
      const auto lHome = MenuHomes().find(lName.toUpper());
      if (lHome == MenuHomes().end()) {
        pHomeless << lName;
        continue;
      }
      QStringList lKeys;
      CollectKeys(lData->GetMenuRootNode(lType, lName), lKeys);
      for (const QString& k : lKeys)
        for (TVia lVia : lHome->second) {
          // Entries the grid handles itself never reach the window with parameters.
          const TVia lRun = lVia == TVia::Param && GridOwnAction(k.toUpper()) ? TVia::Grid : lVia;
          lActions.insert({lRun, k.toUpper()});
        }
    }
    return lActions;
  }

  std::vector<TCase> Table();

  static QTemporaryDir* sScratch;
  static TScratchUserFolders* sFolders;
  QString vProgram;
  QString vOut;
  std::unique_ptr<TLumora> vMain;
  std::unique_ptr<TLogCapture> vLog;
  std::unique_ptr<TDesktopRecorder> vDesktop;
  std::unique_ptr<TModalWatch> vWatch;
  std::map<qint32, QPointer<TFoShoppingCartLMR>> vCarts;
  QPointer<TFoShoppingCartLMR> vCart;
  int vCartCount = 0;
  QPointer<QWidget> vHost;  // the customer window a row runs in
  int vLines = 0;           // quick order lines before a row
};

QTemporaryDir* LumoraProgramTest::sScratch = nullptr;
TScratchUserFolders* LumoraProgramTest::sFolders = nullptr;

// ---------------------------------------------------------------- the table

std::vector<TCase> LumoraProgramTest::Table() {
  using E = TEffect;
  using V = TVia;
  const QString lPlain = QString::fromLatin1(kDemoCasePlain);
  const auto Nothing = [](V pVia, const char* pKey) { return TCase{pVia, pKey, E::Nothing}; };
  const auto OutFile = [this](const char* pName) { return vOut + pName; };
  const auto WindowClosed = [](const TSeen& s) { EXPECT_FALSE(s.vHostOpen); };
  // Two dialogs, one after the other.
  const auto Then = [this](std::function<void(QWidget*)> pFirst, std::function<void(QWidget*)> pSecond) {
    return [this, pFirst, pSecond](QWidget* d) {
      vWatch->Expect(pSecond);
      pFirst(d);
    };
  };
  // The Word export's template: the one preselected, else the folder's first.
  const auto PickTemplate = [](QWidget* d) {
    auto* lDialog = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(lDialog);
    auto* lName = lDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(lName);
    if (lName->text().isEmpty())
      lName->setText(lDialog->directory().entryList({"*.docx", "*.DOCX"}, QDir::Files).value(0));
    static_cast<QDialog*>(lDialog)->accept();
  };
  const auto Written = [](const QString& pFile) {
    return [pFile](const TSeen&) {
      EXPECT_GT(QFileInfo(pFile).size(), 0)
          << pFile.toStdString() << "; in its folder: "
          << QDir(QFileInfo(pFile).absolutePath()).entryList(QDir::Files).join(", ").toStdString();
    };
  };
  // A delivery address and a personal contact of the customer shown, made
  // in the window first for the rows that change or delete them.
  const auto NewAddress = [this] { HostAction("MNUCBD_DeliveryAddress_New", FillAndSave); };
  const auto NewContact = [this] { HostAction("MNUCBD_SupplierContact_New", FillAndSave); };
  const auto NewCustomerContact = [this] { HostAction("MNUCBD_CustomerContact_New", FillAndSave); };
  const auto GoToCustomerArticle = [this] {
    Handle()->DoMenuAction("MNUMAIN_CustomerArticles_Show");
    Window()->DataAreaController()->SetCurrentTab(0);
    Settle();
    OrderGrid()->MoveTo(kDemoCaseCustomerArticle);
  };
  return {
      // Sub-menu entries: they only open their sub-menu.
      Nothing(V::Menu, "MNUMAIN_Catalog"),
      Nothing(V::Menu, "MNUMAIN_Customer"),
      Nothing(V::Menu, "MNUMAIN_Customer_Articles"),
      Nothing(V::Menu, "MNUMAIN_Extras"),
      Nothing(V::Menu, "MNUMAIN_Internet"),
      Nothing(V::Menu, "MNUMAIN_Windowlist"),
      Nothing(V::Menu, "MNU_HELP"),
      Nothing(V::Menu, "MNUMAIN_Datasheet"),
      Nothing(V::Menu, "MNUPOP_NodeImageTo"),
      Nothing(V::Menu, "MNUPOP_DGS_PartNoImageTo"),
      Nothing(V::Param, "MNUPOP_DGS_PartNoImageTo"),
      // Entries whose items the window builds: the entry itself does nothing.
      Nothing(V::Menu, "MNUMAIN_Customer_SetActive"),
      Nothing(V::Menu, "MNUMAIN_Extras_CurrencySelection"),
      Nothing(V::Menu, "MNUMAIN_Windowlist_ArticleDetails"),
      Nothing(V::Menu, "MNUMAIN_CONFIGURATORLIST"),
      // Bound to the release's generic configurator by its definition.
      Nothing(V::Menu, "MNUMAIN_Extras_Schaltschrank"),

      // Navigation first: the grid rows below work on the hero article's row.
      {V::Param,
       "MNUPOP_DGS_GotoMasternode",
       E::State,
       "",
       {kHero, kHeroNode},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_EQ(CurrentNodeId(), kHeroNode);
         EXPECT_EQ(CurrentRowKey(), kHero);
       }},
      Nothing(V::Menu, "MNUPOP_DGS_GotoMasternode"),
      {V::Param,
       "MNUPOP_DRL_GOTONODE",
       E::State,
       "",
       {"1", "1.0", kApplicationNode},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_EQ(CurrentNodeId(), kApplicationNode);
         EXPECT_EQ(Window()->DataAreaController()->GetCurrentTab(), 2);
       }},
      Nothing(V::Menu, "MNUPOP_DRL_GOTONODE"),
      {V::Param, "MNUPOP_DGS_GotoNextnode", E::Nothing, "", {lPlain}, [this] { GoToHero(); }},
      Nothing(V::Menu, "MNUPOP_DGS_GotoNextnode"),

      // The grid's own entries.
      {V::Grid, "MNUPOP_DGS_PartNoToClipboard", E::Clipboard, kHero, {}, [this] { GoToHero(); }},
      Nothing(V::Menu, "MNUPOP_DGS_PartNoToClipboard"),
      {V::Grid,
       "MNUPOP_DGS_CLEARSELECTION",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(OrderGrid()->View()->GridController().SelectionCount(), 0); }},
      Nothing(V::Menu, "MNUPOP_DGS_CLEARSELECTION"),
      {V::Grid, "MNUPOP_DGS_CAx_Cart", E::URL, "/cax/cart?partno="},
      Nothing(V::Menu, "MNUPOP_DGS_CAx_Cart"),

      // Articles by their order number.
      {V::Param, "MNUPOP_DGS_SHOWCURRENTARTICLE", E::Window, "TFoProductDetails", {lPlain}},
      {V::Menu, "MNUPOP_DGS_SHOWCURRENTARTICLE", E::Window, "TFoProductDetails", {}, [this] { GoToHero(); }},
      {V::Param, "MNUPOP_DGS_PartNoDataToClipboard", E::Clipboard, kDemoCasePlain, {lPlain}},
      Nothing(V::Menu, "MNUPOP_DGS_PartNoDataToClipboard"),
      {V::Param, "MNUPOP_DGS_PartNoImageToClipboard", E::Clipboard, "", {lPlain}},
      Nothing(V::Menu, "MNUPOP_DGS_PartNoImageToClipboard"),
      {V::Param,
       "MNUPOP_DGS_PartNoImageToFile",
       E::Modal,
       "QFileDialog",
       {lPlain},
       nullptr,
       SaveAs(OutFile("article.png")),
       [OutFile](const TSeen&) { EXPECT_TRUE(QFileInfo(OutFile("article.png")).size() > 0); }},
      Nothing(V::Menu, "MNUPOP_DGS_PartNoImageToFile"),
      {V::Param, "MNUPOP_DGS_EditCustomerPartNo", E::Modal, "TFoEditCustomerPartNo", {lPlain}},
      Nothing(V::Menu, "MNUPOP_DGS_EditCustomerPartNo"),
      {V::Param, "MNUPOP_DGS_ServiceSupportINET", E::URL, "/support/?partno="},
      Nothing(V::Menu, "MNUPOP_DGS_ServiceSupportINET"),
      {V::Param, "MNUPOP_DGS_ImageDatabaseINET", E::URL, "/imagedb/?partno="},
      Nothing(V::Menu, "MNUPOP_DGS_ImageDatabaseINET"),
      {V::Param,
       "MNUPOP_DGS_SELECTIONINTOCART",
       E::Window,
       "TFoQuickorder",
       {lPlain, kDemoCaseVariant},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_TRUE(QuickorderHas(kDemoCasePlain) && QuickorderHas(kDemoCaseVariant));
       }},
      Nothing(V::Menu, "MNUPOP_DGS_SELECTIONINTOCART"),
      {V::Param,
       "MNUPOP_DGS_ARTICLEINTOQO",
       E::Window,
       "TFoQuickorder",
       {kHero},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_TRUE(QuickorderHas(kHero)); }},
      Nothing(V::Menu, "MNUPOP_DGS_ARTICLEINTOQO"),
      // No cart is open yet: the cart selection asks for one.
      {V::Param, "MNUPOP_DGS_ARTICLEINTOCART", E::Modal, "TFoSelectShoppingCart", {lPlain}},
      Nothing(V::Menu, "MNUPOP_DGS_ARTICLEINTOCART"),

      // The product page of the current node.
      {V::Menu, "MNUMAIN_DatasheetPrint", E::Modal, "QPrintPreviewDialog", {}, [this] { ShowProductPage(); }},
      // The page as the user sees it, copied whatever has the focus.
      {V::Menu, "MNUMAIN_DatasheetClipboard", E::Clipboard, "Schütze", {}, [this] { ShowProductPage(); }},
      {V::Menu,
       "MNUMAIN_DatasheetSave",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("sheet.htm")),
       [OutFile](const TSeen&) {
         WaitFor([&] { return QFileInfo::exists(OutFile("sheet.htm")); }, 15000);
         EXPECT_TRUE(QFileInfo::exists(OutFile("sheet.htm")));
       }},
      {V::Menu, "MNUPOP_NodeImageToClipboard", E::Clipboard, ""},
      {V::Menu,
       "MNUPOP_NodeImageToFile",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("node.jpg")),
       [OutFile](const TSeen&) { EXPECT_TRUE(QFileInfo(OutFile("node.jpg")).size() > 0); }},
      {V::Menu, "MNUNODEDATA_EXPORT", E::Modal, "QFileDialog"},
      {V::Menu, "MNUBOOKMARK_ADD", E::Modal, "TFoAddBookmark"},
      {V::Menu, "MNUBOOKMARKMANAGER_OPEN", E::Modal, "TFoManageBookmarks"},
      {V::Menu, "URL:MkInternetKorvaneHome", E::URL, "/korvane/?lang="},

      // Search.
      {V::Menu,
       "MNUSEARCH_Quick",
       E::Window,
       "TFoSearch",
       {},
       [this] { Window()->Form()->cxCoSearch->setEditText(QString::fromLatin1(kDemoCasePlain)); }},
      {V::Menu, "MNUSEARCH_Complete", E::Window, "TFoSearch"},
      {V::Menu,
       "MNUSEARCH_Resultlist",
       E::Window,
       "TFoSearch",
       {},
       [this] { WaitFor([this] { return Handle()->Targets().Search->HasResults(); }, 30000); }},

      // The customers.
      {V::Built,
       "MNUMAIN_Customer_SetActive",
       E::State,
       "",
       {kDemoCustomerNumber},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_EQ(Handle()->Targets().Customers->ActiveCustomerNumber().toStdString(), kDemoCustomerNumber);
         EXPECT_TRUE(Window()->Form()->advSBPanels[0]->text().contains(kDemoCustomerNumber));
       }},
      {V::Menu, "MNUMAIN_Customer_Masterdata", E::Modal, "TFoCustomerMasterDataAdministration"},
      {V::Menu, "MNUMAIN_Customer_Conditions", E::Modal, "TFoLMRConditionsEditor"},
      {V::Menu, "MNUMAIN_Customer_Numbers", E::Modal, "TFoCustomerPartNoAdministration"},
      // The shop login comes first.
      {V::Menu, "MNUMAIN_Customer_Personalize", E::Modal, "TFoLoginDialog"},
      {V::Menu,
       "MNUMAIN_CustomerArticles_Show",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_TRUE(Handle()->Targets().Navigation->CurrentNodeIsCustomerArticles());
       }},
      {V::Menu, "MNUMAIN_CustomerArticles_New", E::Modal, "TFoEditCustomerArticleData"},
      {V::Param, "MNUMAIN_CustomerArticles_New", E::Modal, "TFoEditCustomerArticleData"},
      {V::Menu,
       "MNUMAIN_CustomerArticles_Edit",
       E::Modal,
       "TFoEditCustomerArticleData",
       {},
       GoToCustomerArticle},
      {V::Param,
       "MNUMAIN_CustomerArticles_Edit",
       E::Modal,
       "TFoEditCustomerArticleData",
       {},
       GoToCustomerArticle},
      // Asked, and answered No: the article stays.
      {V::Menu,
       "MNUMAIN_CustomerArticles_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       GoToCustomerArticle,
       [](QWidget* d) { ClickButton(d, "Nein"); }},
      {V::Param,
       "MNUMAIN_CustomerArticles_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       GoToCustomerArticle,
       [](QWidget* d) { ClickButton(d, "Nein"); },
       [this](const TSeen&) { EXPECT_FALSE(CurrentRowKey().empty()); }},
      // The import's file choice.
      {V::Menu, "MNUMAIN_CustomerArticles_Import", E::Modal, "QFileDialog"},

      // Carts from the catalogue.
      {V::Menu, "MNUSHOPPINGCART_NEW", E::Modal, "TFoSelectShoppingCart"},
      {V::Menu, "MNUSHOPPINGCART_OPEN", E::Modal, "TFoSelectShoppingCart"},
      {V::Menu, "MNUSHOPPINGCART_QUICKORDER", E::Window, "TFoQuickorder"},
      {V::Menu,
       "MNUSHOPPINGCART_EXPLORER",
       E::URL,
       "file://",
       {},
       nullptr,
       nullptr,
       [this](const TSeen& s) {
         const QString lFolder = Root()->PathController()->ShoppingCartsBasePath();
         EXPECT_TRUE(!s.vURLs.isEmpty() && QDir(s.vURLs.front().toLocalFile()) == QDir(lFolder))
             << lFolder.toStdString();
       }},
      // The archive's carts to pick from.
      {V::Menu, "MNUMAIN_CartFromArchive", E::Modal, "TFoSelectShoppingCart"},
      {V::Menu, "MNUMAIN_Articledata_Export", E::Modal, "TFoConvert"},
      // The test program's folder holds no Crossfold.
      {V::Menu, "MNUMAIN_Extras_ImportOldKDB", E::Log, "Crossfold is missing"},

      // Extras.
      {V::Built,
       "MNUMAIN_Extras_CurrencySelection",
       E::State,
       "",
       {"USD"},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         EXPECT_EQ(Root()->GetVarFromName(swvShownCurrency, QString()).toStdString(), "USD");
       }},
      {V::Menu, "MNUMAIN_Extras_MetalData", E::Modal, "TFoEditMetalNotations"},
      {V::Menu, "MNUMAIN_Extras_Settings", E::Modal, "TFoLMRSettings"},
      {V::Menu, "MNUMAIN_Extras_VUL", E::URL, "VuL"},
      {V::Menu, "MNUMAIN_Extras_VersionHistory", E::Modal, "TFoUpdateHistory"},
      // Both info files of the demo, one after the other.
      {V::Menu,
       "MNUMAIN_Extras_Info",
       E::Modal,
       "TFoShowTextfile",
       {},
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       {"TFoShowTextfile"}},
      // The configurator's script hands back an order number for the quick order.
      {V::Built,
       "MNUMAIN_Extras_Schaltschrank",
       E::Window,
       "TFoQuickorder",
       {},
       [this] { vLines = QuickorderLines(); },
       nullptr,
       [this](const TSeen&) { EXPECT_GT(QuickorderLines(), vLines); }},
      // The configurators the window lists: the first one offered online. The
      // offline entry (149) is built only beside a configurator installation,
      // which the demo lacks.
      {V::Built, "MNUMAIN_CONFIGURATORLIST", E::Modal, "TFoIPCOnlineDialog"},
      {V::Built, "MNUMAIN_VEXEL_ONLINE", E::Modal, "TFoIPCOnlineDialog"},
      {V::Built,
       "MNUMAIN_Windowlist_ArticleDetails",
       E::State,
       "",
       {lPlain},
       [this] { Details(); },
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(QApplication::activeWindow(), TopLevel<TFoProductDetails>()); }},

      // Internet.
      {V::Menu, "MNUMAIN_Internet_KorvaneHome", E::URL, "/korvane/?lang="},
      {V::Menu, "MNUMAIN_Internet_TQ55Home", E::URL, "/catalog/?lang="},
      {V::Menu, "MNUMAIN_Internet_BazaarHome", E::URL, "/bazaar/?lang="},
      {V::Menu, "MNUMAIN_Internet_TQ55Updates", E::URL, "/updates/?release="},
      {V::Menu, "MNUMAIN_Internet_ServiceSupportHome", E::URL, "/support/?lang="},
      {V::Menu,
       "MNUMAIN_Internet_UpdateSearch",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) {
         WaitFor([this] { return QFileInfo::exists(vOut + "Tidewell.args"); }, 15000);
         QFile lArgs(vOut + "Tidewell.args");
         ASSERT_TRUE(lArgs.open(QIODevice::ReadOnly)) << "the update tool was not started";
         EXPECT_TRUE(lArgs.readAll().contains("/RELEASE:KV2501"));
       }},

      // Help.
      {V::Menu, "MNU_HELP_CONTENT", E::URL, "/Help/DE/TQ55.html"},
      {V::Menu, "MNU_HELP_CONTEXT", E::URL, "/Help/DE/TQ55.html"},
      {V::Menu, "MNU_HELP_ABOUT", E::Modal, "TFoAbout"},

      // The article details window's own entries.
      {V::Details,
       "MNUPOP_ARTDET_DataToClipboard",
       E::Clipboard,
       kDemoCasePlain,
       {},
       [this] { FocusValueRow(Details()->gtvProductDetails); }},
      {V::Details,
       "MNUPOP_ARTDET_PriceDataToClipboard",
       E::Clipboard,
       ",",
       {},
       [this] { FocusValueRow(Details()->gtvPriceData); }},
      {V::Details,
       "MNUPOP_ARTDET_TecDataToClipboard",
       E::State,
       "",
       {},
       [this] {
         QTreeWidget* lTec = Details()->cxTreeListTechData;
         lTec->setCurrentItem(lTec->topLevelItem(0));
       },
       nullptr,
       [](const TSeen& s) { EXPECT_FALSE(s.vClipboard.isEmpty()); }},
      {V::Details, "MNUPOP_DGS_PartNoImageToClipboard", E::Clipboard, ""},
      {V::Details,
       "MNUPOP_DGS_PartNoImageToFile",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("details.png")),
       [OutFile](const TSeen&) { EXPECT_TRUE(QFileInfo(OutFile("details.png")).size() > 0); }},

      // The cart window: an order with two articles (the offer comes last).
      {V::Cart, "MNUSCM_CART", E::Nothing, "", {}, [this] { OpenCart(kSCTypeOrder); }},
      // The open carts below the catalogue's cart button bring their window up.
      {V::Code,
       "MNUMAIN_SHOPPINGCART",
       E::State,
       "",
       {},
       [this] { vCart->hide(); },
       nullptr,
       [this](const TSeen&) { EXPECT_TRUE(vCart->isVisible()); },
       [this] {
         QMenu* lMenu = Window()->Form()->btShowShoppingCart->menu();
         ASSERT_TRUE(lMenu);
         QAction* lItem = nullptr;
         for (QAction* a : lMenu->actions())
           if (a->text().remove('&') == vCart->SCData()->Name.vValue) lItem = a;
         ASSERT_TRUE(lItem) << "the open cart is not listed";
         lItem->trigger();
       }},
      Nothing(V::Cart, "MNUSCM_CART_Import"),
      Nothing(V::Cart, "MNUSCM_CART_Export"),
      Nothing(V::Cart, "MNUSCM_POSITIONS"),
      Nothing(V::Cart, "MNU_HELP"),
      {V::Cart, "MNU_HELP_CONTEXT", E::URL, "/Help/DE/TQ55.html"},
      {V::Cart,
       "MNUSCM_POSITIONS_Renumber",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 2); }},
      {V::Cart,
       "MNUSCM_POSITIONS_ReloadPrices",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 2); }},
      {V::Cart,
       "MNUSCM_POSITIONS_RecalcMetalfactors",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 2); }},
      {V::Cart,
       "MNUSCM_POSITIONS_RecalcConditions",
       E::State,
       "",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 2); }},
      {V::Cart,
       "POPSCM_POSITION_Details",
       E::Modal,
       "TFoSCPositionDetails",
       {},
       [this] { FocusFirstPosition(); }},
      {V::Cart, "POPSCM_POSITION_CopyNumber", E::Clipboard, kHero, {}, [this] { FocusFirstPosition(); }},
      {V::Cart, "POPSCM_POSITION_Copy", E::Clipboard, "<clipboard>", {}, [this] { FocusFirstPosition(); }},
      {V::Cart,
       "POPSCM_POSITION_Paste",
       E::State,
       "",
       {},
       [this] {
         FocusFirstPosition();
         vCart->RunMenuAction("POPSCM_POSITION_Copy");
       },
       nullptr,
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 3); }},
      // Asked, and answered Yes: the pasted copy goes again.
      {V::Cart,
       "POPSCM_POSITION_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       [this] { FocusPosition(2); },
       [](QWidget* d) { ClickButton(d, "Ja"); },
       [this](const TSeen&) { EXPECT_EQ(CartArticles(), 2); }},
      Nothing(V::Cart, "POPSCM_POSITION_Cut"),
      {V::Cart,
       "POPSCM_POSITION_ShowInCatalog",
       E::State,
       "",
       {},
       [this] {
         Handle()->DoParamMenuAction(26, {"1", "1.0", kApplicationNode});
         FocusFirstPosition();
       },
       nullptr,
       [this](const TSeen&) {
         EXPECT_EQ(CurrentNodeId(), kHeroNode);
         EXPECT_EQ(CurrentRowKey(), kHero);
       }},
      // The plain case article has no successor: nothing is shown.
      {V::Cart, "POPSCM_POSITION_SearchSuccessor", E::Nothing, "", {}, [this] { FocusPosition(1); }},
      {V::Cart,
       "POPSCM_POSITION_INetSupport",
       E::URL,
       "/support/?partno=",
       {},
       [this] { FocusFirstPosition(); }},
      {V::Cart, "MNUSHOPPINGCART_QUICKORDER", E::Window, "TFoQuickorder"},
      // The template to paste from is chosen first.
      {V::Cart, "POPSCM_POSITION_PasteFromTemplate", E::Modal, "TFoSelectShoppingCart"},
      {V::Cart,
       "POPSCM_POSITION_CreateGroup",
       E::Modal,
       "TFoSCGroupDetails",
       {},
       nullptr,
       nullptr,
       [this](const TSeen&) { EXPECT_TRUE(vCart->SCData()->Positions()->FindGroupFromName("Gruppe 1")); }},
      {V::Cart,
       "POPSCM_POSITIONGROUP_Edit",
       E::Modal,
       "TFoSCGroupDetails",
       {},
       [this] {
         TSCPositionGroup* lGroup = vCart->SCData()->Positions()->FindGroupFromName("Gruppe 1");
         ASSERT_TRUE(lGroup);
         vCart->SetFocusTo(lGroup);
       }},
      {V::Cart, "MNUSCM_CART_Print", E::Modal, "QPrintPreviewDialog"},
      // The exports write the file chosen.
      {V::Cart,
       "MNUSCM_CART_Export_Listfile",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("liste.CSV")),
       Written(OutFile("liste.CSV"))},
      {V::Cart,
       "MNUSCM_CART_Export_PosList",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("posliste.csv")),
       Written(OutFile("posliste.csv"))},
      {V::Cart,
       "MNUSCM_CART_Export_VSR",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("vsr.xlsx")),
       Written(OutFile("vsr.xlsx"))},
      {V::Cart,
       "MNUSCM_CART_Export_CompleteCart",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       SaveAs(OutFile("komplett.XML")),
       Written(OutFile("komplett.XML"))},
      // The template is chosen first.
      {V::Cart, "MNUSCM_CART_Export_Word", E::Modal, "QFileDialog"},
      {V::Cart, "MNUSCM_CART_Export_Custom", E::Modal, "TFoSCExportCustom"},
      // A proposal is opened once written; a cancelled one opens nothing.
      {V::Cart,
       "MNUSCM_CART_CreateProposal",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       nullptr,
       [](const TSeen& s) { EXPECT_TRUE(s.vURLs.isEmpty()); }},
      {V::Cart,
       "MNUSCM_CART_CreateProposal",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       Then(PickTemplate, SaveAs(OutFile("angebot.docx"))),
       [OutFile](const TSeen& s) {
         EXPECT_TRUE(!s.vURLs.isEmpty() && s.vURLs.front().toLocalFile() == OutFile("angebot.docx"));
       }},
      {V::Cart, "MNUSCM_CART_Import_Listfile", E::Modal, "QFileDialog"},
      {V::Cart, "MNUSCM_CART_Import_PosList", E::Modal, "QFileDialog"},
      {V::Cart, "MNUSCM_CART_Import_CompleteCart", E::Modal, "QFileDialog"},
      {V::Cart, "MNUSCM_CART_Import_OldCart", E::Modal, "QFileDialog"},
      {V::Cart,
       "MNUSCM_CART_RENAME",
       E::Modal,
       "TFoInputDialog",
       {},
       nullptr,
       [](QWidget* d) {
         if (auto* e = d->findChild<QLineEdit*>()) e->setText("Bestellung Lager");
         ClickButton(d, "Speichern");
       },
       [this](const TSeen&) { EXPECT_EQ(vCart->SCData()->Name.vValue.toStdString(), "Bestellung Lager"); }},
      // Moved into the archive: the cart's window goes with it.
      {V::Cart,
       "MNUSCM_CartToArchive",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Verschieben"); },
       [this](const TSeen&) { EXPECT_FALSE(vCart && vCart->isVisible()); }},
      // An offer turned into an order.
      {V::Cart,
       "MNUSCM_CART_SAVEOFFERASORDER",
       E::Modal,
       "TFoSelectShoppingCart",
       {},
       [this] { OpenCart(kSCTypeOffer); }},
      {V::Cart,
       "MNUSCM_CART_Close",
       E::State,
       "",
       {},
       [this] { OpenCart(kSCTypeOffer); },
       nullptr,
       [this](const TSeen&) { EXPECT_FALSE(vCart && vCart->isVisible()); }},

      // The customer windows' own entries.
      Nothing(V::Conditions, "MNUCOND_Conditions"),
      {V::Conditions, "MNUCOND_Import", E::Modal, "QFileDialog"},
      {V::Conditions, "MNUMAIN_Customer_Personalize", E::Modal, "TFoLoginDialog"},
      {V::Conditions, "MNUCOND_Demofile", E::URL, "Conditions_INT_Sample.csv"},
      {V::Conditions,
       "MNUCOND_Clear",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Nein"); }},
      {V::Conditions, "MNUCOND_Close", E::State, "", {}, nullptr, nullptr, WindowClosed},
      Nothing(V::Conditions, "MNU_HELP"),
      {V::Conditions, "MNU_HELP_CONTEXT", E::URL, "/Help/DE/TQ55.html"},
      Nothing(V::PartNos, "MNUCPN_CustPartNo"),
      {V::PartNos, "MNUCPN_New", E::Modal, "TFoEditCustomerPartNo"},
      {V::PartNos, "MNUCPN_Edit", E::Modal, "TFoEditCustomerPartNo"},
      {V::PartNos,
       "MNUCPN_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Nein"); }},
      // The file choice, then the count of lines read, chosen or not.
      {V::PartNos,
       "MNUCPN_Import",
       E::Modal,
       "QFileDialog",
       {},
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       {"TFoMessageBox"}},
      {V::PartNos, "MNUCPN_Export", E::Modal, "QFileDialog"},
      Nothing(V::PartNos, "MNUCPN_Datacheck"),
      {V::PartNos,
       "MNUCPN_Clear",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Nein"); }},
      {V::PartNos, "MNUCPN_Close", E::State, "", {}, nullptr, nullptr, WindowClosed},
      Nothing(V::PartNos, "MNU_HELP"),
      {V::PartNos, "MNU_HELP_CONTEXT", E::URL, "/Help/DE/TQ55.html"},
      Nothing(V::MasterData, "MNUCBD_Customer"),
      // Saved: the new customer is listed.
      {V::MasterData,
       "MNUCBD_Customer_New",
       E::Modal,
       "TFoEditCustomerAddress",
       {},
       nullptr,
       FillAndSave,
       [this](const TSeen&) {
         QStringList lNumbers;
         EXPECT_TRUE(Handle()->Targets().Customers->CustomerNumbers(lNumbers) && lNumbers.contains("20001"));
       }},
      {V::MasterData, "MNUCBD_Customer_Edit", E::Modal, "TFoEditCustomerAddress"},
      // The customer just made, the one shown, goes again.
      {V::MasterData,
       "MNUCBD_Customer_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Löschen"); },
       [this](const TSeen&) {
         QStringList lNumbers;
         EXPECT_TRUE(Handle()->Targets().Customers->CustomerNumbers(lNumbers) && !lNumbers.contains("20001"));
       }},
      {V::MasterData, "MNUCBD_Customer_KorvaneContact", E::Modal, "TFoSelectKorvaneContactPartnerDialog"},
      Nothing(V::MasterData, "MNUCBD_CustomerContact"),
      {V::MasterData,
       "MNUCBD_CustomerContact_New",
       E::Modal,
       "TFoEditCustomerContact",
       {},
       nullptr,
       FillAndSave},
      {V::MasterData,
       "MNUCBD_CustomerContact_Edit",
       E::Modal,
       "TFoEditCustomerContact",
       {},
       NewCustomerContact},
      {V::MasterData,
       "MNUCBD_CustomerContact_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       NewCustomerContact,
       [](QWidget* d) { ClickButton(d, "Löschen"); }},
      Nothing(V::MasterData, "MNUCBD_DeliveryAddress"),
      // Saved: the new address becomes the customer's current delivery address.
      {V::MasterData,
       "MNUCBD_DeliveryAddress_New",
       E::Modal,
       "TFoEditCustomerAddress",
       {},
       nullptr,
       FillAndSave},
      {V::MasterData, "MNUCBD_DeliveryAddress_Edit", E::Modal, "TFoEditCustomerAddress", {}, NewAddress},
      {V::MasterData,
       "MNUCBD_DeliveryAddress_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       NewAddress,
       [](QWidget* d) { ClickButton(d, "Löschen"); }},
      Nothing(V::MasterData, "MNUCBD_SupplierContact"),
      // Saved: a personal contact, which the next rows edit and delete.
      {V::MasterData,
       "MNUCBD_SupplierContact_New",
       E::Modal,
       "TFoEditSupplierContact",
       {},
       nullptr,
       FillAndSave},
      {V::MasterData, "MNUCBD_SupplierContact_Edit", E::Modal, "TFoEditSupplierContact", {}, NewContact},
      {V::MasterData,
       "MNUCBD_SupplierContact_Delete",
       E::Modal,
       "TFoMessageBox",
       {},
       NewContact,
       [](QWidget* d) { ClickButton(d, "Löschen"); }},
      Nothing(V::MasterData, "MNU_HELP"),
      {V::MasterData, "MNU_HELP_CONTENT", E::URL, "/Help/DE/TQ55.html"},
      {V::MasterData, "MNU_HELP_CONTEXT", E::URL, "/Help/DE/TQ55.html"},
      {V::MasterData, "MNUCBD_Close", E::State, "", {}, nullptr, nullptr, WindowClosed},

      // Last: the end question, answered No; the window stays.
      {V::Menu,
       "MNUMAIN_Quit",
       E::Modal,
       "TFoMessageBox",
       {},
       nullptr,
       [](QWidget* d) { ClickButton(d, "Nein"); },
       [this](const TSeen&) { EXPECT_TRUE(Window() && Window()->Form()->isVisible()); }},
  };
}

TEST_F(LumoraProgramTest, EveryActionOfTheMenusHasItsEffect) {
  // As main does.
  QApplication::setQuitOnLastWindowClosed(false);
  RegisterLumoraHooks();
  TFoMainFormHidden lMainForm;
  vLog = std::make_unique<TLogCapture>();
  vMain = TLMRMain::Create<TLumora>(&lMainForm, QStringList{"PATH=" + vProgram});
  vDesktop = std::make_unique<TDesktopRecorder>();
  bool lRan = false;
  bool lClosed = false;
  // The table runs once the program's loop runs with its window shown.
  QTimer lStart;
  QObject::connect(&lStart, &QTimer::timeout, [&, this] {
    if (!vMain->Running() || !Window() || !Window()->Form()->isVisible()) return;
    lStart.stop();
    lRan = true;
    vWatch = std::make_unique<TModalWatch>();
    QStringList lHomeless;
    const std::set<std::pair<TVia, QString>> lInMenus = MenuActions(lHomeless);
    EXPECT_TRUE(lHomeless.isEmpty()) << "menus without a window here: " << lHomeless.join(", ").toStdString();
    EXPECT_GT(lInMenus.size(), 100u);
    const std::vector<TCase> lTable = Table();
    std::set<std::pair<TVia, QString>> lInTable;
    for (const TCase& c : lTable) lInTable.insert({c.vVia, Key(c)});
    for (const auto& [lVia, lKey] : lInMenus)
      EXPECT_TRUE(lInTable.count({lVia, lKey}))
          << "no row for " << ViaName(lVia) << " " << lKey.toStdString();
    for (const TCase& c : lTable) RunCase(c);
    // The end: Yes to the end question ends the loop.
    WhenModal<TFoMessageBox>([&](TFoMessageBox* d) {
      lClosed = true;
      ClickButton(d, "Ja");
    });
    Window()->Form()->close();
  });
  lStart.start(20);
  EXPECT_EQ(vMain->Run(), 0);
  EXPECT_TRUE(lRan) << "the program's loop never ran with its window";
  EXPECT_TRUE(lClosed);
  EXPECT_TRUE(vMain->HandlerList().empty());
  vWatch.reset();
  vMain.reset();
  vDesktop.reset();
  vLog.reset();
}

}  // namespace

#include "LumoraProgram_test.moc"
