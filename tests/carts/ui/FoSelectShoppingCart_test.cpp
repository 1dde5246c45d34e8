// The cart selection dialog offscreen, driven through the cart controller
// over a scratch cart tree: the create page's proposals and name checks,
// file states of new, sent, locked and open carts, the folders kept
// between runs, folder names from the user, a large folder, and
// screenshots of the four pages in artefacts/. Names are invented.
#include "carts/ui/FoSelectShoppingCart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>
#include <QTreeView>

#include "../CartControllerSupport.h"
#include "ModalHelper.h"
#include "carts/SCCartLock.h"
#include "carts/ShoppingCartViewer.h"

namespace {

// Waits for the file model, which reads folders in the background.
bool WaitFor(const std::function<bool()>& pCondition) {
  // Each round sleeps 5 ms, so a condition that never holds gives up after at least 2.5 s (500 x 5
  // ms). Events have to be processed here because the model hands its listings over through this
  // thread's event loop; sleeping alone would never let them arrive.
  for (int i = 0; i < 500 && !pCondition(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  // The condition is asked once more, so a result that arrived during the last round still counts.
  // On success it therefore runs twice, and conditions with an effect, such as SelectLoadFile,
  // must stand being repeated.
  return pCondition();
}

// WriteCart puts carts on disk, and Run opens the dialog modally and plays a scripted user inside
// its event loop. The tests then look at the returned viewer, the files and the stored settings.
class FoSelectShoppingCartTest : public carttest::TCartControllerFixture {
 protected:
  // Registered after the base setup, so that OpenShoppingcartDialog brings up the real dialog that
  // Run waits for.
  void SetUp() override {
    TCartControllerFixture::SetUp();
    TFoSelectShoppingCart::Register();
  }

  // Looks a widget up by object name and type and gives null if either differs. The tests use the
  // result directly, so the names here must follow the dialog's object names.
  template <class T>
  static T* Child(QWidget* pDialog, const char* pName) {
    return pDialog->findChild<T*>(QString::fromLatin1(pName));
  }
  // A saved, closed cart of the type in pFolder with its header state.
  QString WriteCart(qint32 pType, const QString& pFolder, const QString& pName, TSCCartStateType pState) {
    // On a failed creation the test is marked as failed and an empty path is returned. The state
    // is written straight into the header, so a sent cart needs no sending. The path is taken
    // before Close, after which the viewer is not used any more.
    QString lError;
    TShoppingCartViewer* lViewer = vController->CreateCart(pType, pName, pFolder, lError);
    EXPECT_NE(lViewer, nullptr) << lError.toStdString();
    if (!lViewer) return QString();
    const QString lFile = lViewer->Filepath();
    lViewer->SCData()->Header()->State->SetValue(pState);
    EXPECT_TRUE(lViewer->Cart()->SaveCart());
    EXPECT_TRUE(lViewer->Close());
    return lFile;
  }
  // The action is set up first because OpenShoppingcartDialog blocks until the dialog ends. So
  // pAction has to end it, by reject() or a start button, and may capture the test's locals by
  // reference since they outlive the call. The result is the viewer the dialog led to.
  TShoppingCartViewer* Run(TSCSelectionTypes pSelections, std::function<void(TFoSelectShoppingCart*)> pAction,
                           TSCOrderTypes pTypes = TSCOrderTypes::Create(1, 2, 3)) {
    WhenModal<TFoSelectShoppingCart>(std::move(pAction));
    return vController->OpenShoppingcartDialog(nullptr, pSelections, {doDontShowForm}, pTypes);
  }
};

TEST_F(FoSelectShoppingCartTest, CreatePageProposesAFreeNameAndReportsNamesInOrder) {
  const auto lOrderOnly = TSCOrderTypes::Create(kSCTypeOrder);
  QString lProposed;
  // Starts at -1, so the page check below also fails if the action never ran.
  int lPage = -1;
  Run(
      {stNew},
      [&](TFoSelectShoppingCart* d) {
        lPage = d->CurrentPage();
        lProposed = Child<QLineEdit>(d, "edSCName")->text();
        d->reject();
      },
      lOrderOnly);
  EXPECT_EQ(lPage, TFoSelectShoppingCart::tsCreateCart);
  EXPECT_EQ(lProposed, "Neue Bestellung");

  // Prepares two kinds of clash: a closed cart that exists only as a file under the proposed name,
  // and a cart that is open in the controller.
  WriteCart(kSCTypeOrder, OrderFolder(), "Neue Bestellung", osNew);
  TShoppingCartViewer* lOpen = NewCart(kSCTypeOrder, "Offen");
  ASSERT_NE(lOpen, nullptr);
  // The order counts: the cases share one edit field, and the last one leaves "Halle 7" in it for
  // the click that creates the cart. "offen" against the open "Offen" shows that case is ignored,
  // and an empty name blocks the button without a message.
  struct TCase {
    const char* Name;
    bool Enabled;
    const char* Error;
  } const lCases[] = {
      {"Frage?", false, "Unerlaubte Zeichen im Namen!"},
      {"offen", false, "Ein Warenkorb dieses Namens ist bereits geöffnet!"},
      {"Neue Bestellung", false, "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!"},
      {"", false, ""},
      {"Halle 7", true, ""},
  };
  TShoppingCartViewer* lCreated = Run(
      {stNew},
      [&](TFoSelectShoppingCart* d) {
        auto* lName = Child<QLineEdit>(d, "edSCName");
        // The plain proposal is taken by the file written above, so a number is appended without a
        // space.
        EXPECT_EQ(lName->text(), "Neue Bestellung1");
        for (const TCase& c : lCases) {
          // Button and message are read right after setText without processing events, so the name
          // check has to run within the text change itself.
          lName->setText(QString::fromUtf8(c.Name));
          EXPECT_EQ(Child<QPushButton>(d, "btnCreateStart")->isEnabled(), c.Enabled) << c.Name;
          EXPECT_EQ(Child<QLabel>(d, "laCreateError")->text(), QString::fromUtf8(c.Error)) << c.Name;
        }
        EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoSelectShoppingCart_Create.png"));
        Child<QPushButton>(d, "btnCreateStart")->click();
      },
      lOrderOnly);
  ASSERT_NE(lCreated, nullptr);
  EXPECT_EQ(lCreated->Name(), "Halle 7");
  EXPECT_TRUE(QFileInfo::exists(OrderFolder() + "/Halle 7.order"));
}

TEST_F(FoSelectShoppingCartTest, FileStatesLockedFilesAndOpenCartsOnTheLoadPage) {
  const QString lNew = WriteCart(kSCTypeOrder, OrderFolder(), "Neu", osNew);
  const QString lSent = WriteCart(kSCTypeOrder, OrderFolder(), "Versandt", osSent);
  const QString lHeld = WriteCart(kSCTypeOrder, OrderFolder(), "Gesperrt", osNew);
  TShoppingCartViewer* lOpen = NewCart(kSCTypeOrder, "Offen");
  ASSERT_NE(lOpen, nullptr);
  // The lock is held by a second process. With --no-fork flock turns into the sleep itself, so
  // killing lHolder releases the lock. The 30 seconds bound the lock's life if the test ends
  // early.
  QProcess lHolder;
  lHolder.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), TSCCartLock::LockFileName(lHeld),
                                          QStringLiteral("sleep"), "30"});
  ASSERT_TRUE(lHolder.waitForStarted());
  // A started process has not necessarily taken the lock yet, so the test waits until the lock is
  // seen from here.
  ASSERT_TRUE(WaitFor([&] { return IsCartInUse(lHeld); }));

  TShoppingCartViewer* lChosen = Run({stLoad}, [&](TFoSelectShoppingCart* d) {
    TSCCartTreeModel* lModel = d->LoadModel();
    ASSERT_TRUE(
        WaitFor([&] { return lModel->IndexOf(lSent).isValid() && lModel->IndexOf(lHeld).isValid(); }));
    // The locked cart has the state new in its file but shows icon 3 like the sent one; only the
    // disabled button and the message tell them apart. The open cart stays loadable, with an icon
    // of its own.
    struct TCase {
      QString File;
      int Icon;
      bool Loadable;
      const char* Error;
    } const lCases[] = {
        {lNew, 0, true, ""},
        {lSent, 3, true, ""},
        {lHeld, 3, false, "Die Datei ist gesperrt."},
        {lOpen->Filepath(), 6, true, ""},
    };
    for (const TCase& c : lCases) {
      // The selection is retried, since it cannot succeed before the model lists the file.
      ASSERT_TRUE(WaitFor([&] { return d->SelectLoadFile(c.File); })) << c.File.toStdString();
      EXPECT_EQ(lModel->IndexOf(c.File).data(TSCCartTreeModel::kIconIndexRole).toInt(), c.Icon)
          << c.File.toStdString();
      EXPECT_EQ(lModel->IndexOf(c.File).data(Qt::DisplayRole).toString(),
                QFileInfo(c.File).completeBaseName());
      EXPECT_EQ(Child<QPushButton>(d, "btnLoadStart")->isEnabled(), c.Loadable) << c.File.toStdString();
      EXPECT_EQ(Child<QLabel>(d, "laLoadError")->text(), QString::fromUtf8(c.Error)) << c.File.toStdString();
    }
    // The open cart is chosen: its window is activated, not loaded twice.
    ASSERT_TRUE(d->SelectLoadFile(lOpen->Filepath()));
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoSelectShoppingCart_Load.png"));
    Child<QPushButton>(d, "btnLoadStart")->click();
  });
  EXPECT_EQ(lChosen, lOpen);
  // WriteCart closed its three carts, so only "Offen" counts. Loading it a second time would give
  // 2.
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
  lHolder.kill();
  lHolder.waitForFinished();
}

TEST_F(FoSelectShoppingCartTest, ExpandedFoldersAndTheSelectionComeBackPerTree) {
  const QString lDeep = OrderFolder() + "/Kunde A/2026";
  ASSERT_TRUE(QDir().mkpath(lDeep));
  ASSERT_TRUE(QDir().mkpath(OrderFolder() + "/Kunde B"));
  const QString lFile = WriteCart(kSCTypeOrder, lDeep, "Halle 3", osNew);
  Run({stLoad}, [&](TFoSelectShoppingCart* d) {
    // Selecting the file opens the folders that lead to it. Kunde B is then expanded by hand as a
    // branch without the selection.
    ASSERT_TRUE(WaitFor([&] { return d->SelectLoadFile(lFile); }));
    d->LoadTree()->expand(d->LoadModel()->IndexOf(OrderFolder() + "/Kunde B"));
    d->reject();
  });
  // Both trees store one string: the open folders separated by "|", then the selected entry after
  // "SEL:". In the load tree the paths start with the type's folder, here "Orders".
  const QString lStored = vRoot->SettingsController()->GetValueFrom(
      shcUserdata, "Shoppingcart/SelectionDialog/OpenNodes/Load", "");
  // Kunde B leads to nothing selected: collapsed when the dialog ended.
  EXPECT_EQ(lStored, "Orders|Orders/Kunde A|Orders/Kunde A/2026|SEL:Orders/Kunde A/2026/Halle 3.order");

  QString lSelected;
  bool lExpanded = false;
  Run({stLoad}, [&](TFoSelectShoppingCart* d) {
    // Stored folders can only be opened once the model has listed them, so the restore goes on
    // after the dialog is shown. Reading the tree earlier would find it half restored.
    ASSERT_TRUE(WaitFor([&] { return !d->RestorePending(); }));
    lSelected = d->LoadModel()->FilePath(d->LoadTree()->currentIndex());
    lExpanded = d->LoadTree()->isExpanded(d->LoadModel()->IndexOf(lDeep));
    d->reject();
  });
  EXPECT_EQ(lSelected, lFile);
  EXPECT_TRUE(lExpanded);

  // The target tree keeps its own per type.
  Run(
      {stNew},
      [&](TFoSelectShoppingCart* d) {
        ASSERT_TRUE(WaitFor([&] { return d->SelectTargetFolder(OrderFolder() + "/Kunde B"); }));
        d->reject();
      },
      TSCOrderTypes::Create(kSCTypeOrder));
  // The key ends in the type instead of "Load", and the path is relative to the order folder,
  // hence "Kunde B" without "Orders/". No folder is listed as open because Kunde B lies at the top
  // level and is only selected.
  EXPECT_EQ(vRoot->SettingsController()->GetValueFrom(shcUserdata,
                                                      "Shoppingcart/SelectionDialog/OpenNodes/Order", ""),
            "SEL:Kunde B");
}

TEST_F(FoSelectShoppingCartTest, NewFoldersAndRenamesTakeOnlySafeFreeNames) {
  // Serves twice: it pushes NewFolder on to "Neuer Ordner1", and it is the existing name that a
  // rename must refuse.
  ASSERT_TRUE(QDir().mkpath(OrderFolder() + "/Neuer Ordner"));
  QString lMade;
  // The start values are the opposite of what is expected, so the checks fail if the action never
  // gets that far.
  bool lRenamedOut = true;
  bool lRenamed = false;
  QString lError;
  Run(
      {stNew},
      [&](TFoSelectShoppingCart* d) {
        lMade = d->NewFolder();
        TSCCartTreeModel* lModel = d->TargetModel();
        ASSERT_TRUE(WaitFor([&] { return lModel->IndexOf(lMade).isValid(); }));
        EXPECT_FALSE(lModel->flags(lModel->RootIndex()) & Qt::ItemIsEditable);
        const QModelIndex lIndex = lModel->IndexOf(lMade);
        EXPECT_TRUE(lModel->flags(lIndex) & Qt::ItemIsEditable);
        // Covers names that lead out of the folder, the dot entries, a bare separator, an empty
        // name and a name already taken. Each must be refused by setData itself.
        for (const char* lBad : {"../x", "..", ".", "/", "", "Neuer Ordner"})
          EXPECT_FALSE(lModel->setData(lIndex, QString::fromLatin1(lBad), Qt::EditRole)) << lBad;
        lError = Child<QLabel>(d, "laCreateError")->text();
        // The renamed folder lies directly in the order folder, so "../x" taken literally would
        // have ended up beside the order folder.
        lRenamedOut = QFileInfo::exists(OrderFolder() + "/../x");
        // The same index is used again: refused renames must leave the folder in place and still
        // renamable.
        lRenamed = lModel->setData(lIndex, QStringLiteral("Kunde C"), Qt::EditRole);
        d->reject();
      },
      TSCOrderTypes::Create(kSCTypeOrder));
  EXPECT_EQ(lMade, OrderFolder() + "/Neuer Ordner1");
  EXPECT_FALSE(lRenamedOut);
  EXPECT_FALSE(lError.isEmpty());
  EXPECT_TRUE(lRenamed);
  EXPECT_TRUE(QFileInfo(OrderFolder() + "/Kunde C").isDir());
}

TEST_F(FoSelectShoppingCartTest, ALargeFolderIsListedWithoutReadingEveryFile) {
  const QString lFolder = OrderFolder() + "/Viele";
  ASSERT_TRUE(QDir().mkpath(lFolder));
  // One real cart serves as the pattern. Its bytes are copied 1000 times, which with the pattern
  // makes the 1001 rows expected below.
  const QString lModel = WriteCart(kSCTypeOrder, lFolder, "Muster", osNew);
  const QByteArray lBytes = testsupport::readFile(lModel);
  for (int i = 0; i < 1000; ++i)
    ASSERT_TRUE(testsupport::writeFile(
        lFolder + QStringLiteral("/Bestellung %1.order").arg(i, 4, 10, QChar('0')), lBytes));
  // Takes content and modification time of every file, hidden ones included, so that a rewritten
  // file or a leftover lock file would show up as a difference.
  auto lListing = [&] {
    QMap<QString, std::pair<QByteArray, QDateTime>> lFiles;
    for (const QFileInfo& lInfo : QDir(lFolder).entryInfoList(QDir::Files | QDir::Hidden))
      lFiles.insert(lInfo.fileName(), {testsupport::readFile(lInfo.filePath()), lInfo.lastModified()});
    return lFiles;
  };
  const auto lBefore = lListing();
  int lLooked = -1;
  int lRows = 0;
  Run({stLoad}, [&](TFoSelectShoppingCart* d) {
    ASSERT_TRUE(WaitFor([&] { return d->LoadModel()->IndexOf(lFolder).isValid(); }));
    // File states are read when rows are drawn, so the folder is scrolled into view before it is
    // opened.
    d->LoadTree()->scrollTo(d->LoadModel()->IndexOf(lFolder));
    d->LoadTree()->expand(d->LoadModel()->IndexOf(lFolder));
    // Rows arrive in the background, so the full count is awaited. The failure text prints the
    // count of the tree model and of the file model below it, which tells missing files from
    // filtered ones.
    ASSERT_TRUE(WaitFor([&] { return d->LoadModel()->rowCount(d->LoadModel()->IndexOf(lFolder)) == 1001; }))
        << d->LoadModel()->rowCount(d->LoadModel()->IndexOf(lFolder)) << " "
        << d->LoadModel()->Files()->rowCount(d->LoadModel()->Files()->index(lFolder));
    lRows = d->LoadModel()->rowCount(d->LoadModel()->IndexOf(lFolder));
    // Draws at once instead of queueing a paint event, so the visible rows have been looked at
    // before the count is taken.
    d->LoadTree()->viewport()->repaint();
    ASSERT_TRUE(d->SelectLoadFile(lFolder + "/Bestellung 0500.order"));
    lLooked = d->FileStates().CachedCount();
    d->reject();
  });
  EXPECT_EQ(lRows, 1001);
  EXPECT_GT(lLooked, 0);
  EXPECT_LT(lLooked, 200);  // only the files drawn were read
  EXPECT_EQ(lListing(), lBefore);
}

TEST_F(FoSelectShoppingCartTest, ChoicePageLeadsToEachPageAndBack) {
  TShoppingCartViewer* lOpen = NewCart(kSCTypeOffer, "Angebot Nord");
  ASSERT_NE(lOpen, nullptr);
  TShoppingCartViewer* lChosen = Run({stNew, stLoad, stActivate}, [&](TFoSelectShoppingCart* d) {
    EXPECT_EQ(d->CurrentPage(), TFoSelectShoppingCart::tsSelectionType);
    EXPECT_TRUE(Child<QRadioButton>(d, "rbSelectNewCart")->isChecked());
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoSelectShoppingCart_Choice.png"));
    struct TCase {
      const char* Radio;
      int Page;
    } const lCases[] = {{"rbSelectNewCart", TFoSelectShoppingCart::tsCreateCart},
                        {"rbSelectLoadCart", TFoSelectShoppingCart::tsLoadCart},
                        {"rbSelectActiveCart", TFoSelectShoppingCart::tsSelectOpenCart}};
    // The open cart page comes last because the loop does not go back from it, and the checks
    // after the loop work on that page. The other two return to the choice page for the next radio
    // button.
    for (const TCase& c : lCases) {
      Child<QRadioButton>(d, c.Radio)->click();
      Child<QPushButton>(d, "btnNext")->click();
      EXPECT_EQ(d->CurrentPage(), c.Page) << c.Radio;
      if (c.Page != TFoSelectShoppingCart::tsSelectOpenCart) {
        QPushButton* lBack = c.Page == TFoSelectShoppingCart::tsCreateCart
                                 ? Child<QPushButton>(d, "btnCreateBack")
                                 : Child<QPushButton>(d, "btnLoadBack");
        EXPECT_TRUE(lBack->isVisible());
        lBack->click();
        EXPECT_EQ(d->CurrentPage(), TFoSelectShoppingCart::tsSelectionType);
      }
    }
    auto* lList = Child<QListWidget>(d, "LiActiveShoppingCarts");
    ASSERT_EQ(lList->count(), 1);
    // The only open cart is listed but not preselected, so the start button waits for a row to be
    // chosen.
    EXPECT_FALSE(Child<QPushButton>(d, "btnSelectOpenStart")->isEnabled());
    lList->setCurrentRow(0);
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoSelectShoppingCart_Select.png"));
    Child<QPushButton>(d, "btnSelectOpenStart")->click();
  });
  EXPECT_EQ(lChosen, lOpen);
}

}  // namespace
