// The configurators menu of a catalogue window on a freshly generated demo
// installation, and generic configurators whose results reach the quick
// order without the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "../../foundation/ui/WebEngineAsan.h"
#include "DemoRootFixture.h"
#include "TestSupport.h"
#include "articles/ConfiguratorController.h"
#include "articles/IPCConfiguratorController.h"
#include "catalog/LMRCatalogTargets.h"
#include "catalog/ui/LMRCatalogConfigurators.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "demo/DemoConfigurators.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenueLoader.h"

namespace {

// Stands in for the window's quick order and writes down calls in their order, so that a test can
// compare the whole sequence. RemoveLine leaves no trace, and the getters describe an empty order.
class TRecordingQuickorder : public ILMRCatalogQuickorder {
 public:
  int LineCount() const override { return 0; }
  TLMRQuickorderLine Line(int) const override { return {}; }
  void RemoveLine(int) override {}
  void Clear() override { Calls << "clear"; }
  TLMRCartRef CallerCart() const override { return {}; }
  bool Show() override {
    Calls << "show";
    return true;
  }
  void AddPartNo(const QString& p) override { Calls << "add " + p; }
  bool PasteText(const QString& pText) override {
    Calls << "paste " + pText;
    return true;
  }
  QStringList Calls;
};

// A menu entry's object may be an action or a tool button, and either can carry the menu. A null
// object passes through both casts and gives null.
QMenu* MenuOf(QObject* pObject) {
  if (auto* lItem = qobject_cast<QAction*>(pObject)) return lItem->menu();
  if (auto* lButton = qobject_cast<QToolButton*>(pObject)) return lButton->menu();
  return nullptr;
}

// Separators are left out. A null menu gives an empty list, so a window without the configurators
// menu ends in a failed expectation and not in a crash.
QStringList Texts(const QMenu* pMenu) {
  QStringList l;
  if (pMenu)
    for (const QAction* a : pMenu->actions())
      if (!a->isSeparator()) l << a->text();
  return l;
}

class ConfiguratorMenusHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  // Replaces the base class's set-up to add the configurators. A failed ASSERT in StartSuiteRoot
  // leaves only that function, so the root is checked again here before it is used.
  static void SetUpTestSuite() {
    StartSuiteRoot();
    // As the program's start does, the online configurators only.
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->InitVEXEL(true));
    ASSERT_TRUE(root->InitConfigurators());
  }
  void Open(bool pOnline) {
    ASSERT_NE(root, nullptr);
    // The setting is stored in the root that the whole suite shares and outlives the test, so each
    // test states its own value, before the window is created.
    root->SettingsController()->SetValue("Catalog/VEXEL/Online", pOnline ? "1" : "0", shcUserdata);
    window = TLMRCatalogWindow::Create(root);
    ASSERT_NE(window, nullptr);
    window->SetQuickorder(&quickorder);
  }
  // Members are destroyed in reverse order, so the recorder would go before the window that points
  // to it. The window is therefore detached, shut down and freed here. It is null when Open failed
  // early.
  void TearDown() override {
    if (!window) return;
    window->SetQuickorder(nullptr);
    window->DeInit();
    window.reset();
  }
  // Takes the first entry registered under the key. The result is null when the key has no entry
  // or its object carries no menu.
  QMenu* ConfiguratorMenu() const {
    TLMRMenuController* m = window->MenuController();
    const QString lKey = "MNUMAIN_CONFIGURATORLIST";
    return m->GetLMRMenuEntryKeyCount(lKey) > 0 ? MenuOf(m->GetLMRMenuEntryFromFromKey(lKey, 0)->MenuObj())
                                                : nullptr;
  }

  std::unique_ptr<TLMRCatalogWindow> window;
  TRecordingQuickorder quickorder;
};

}  // namespace

TEST_F(ConfiguratorMenusHarnessTest, OnlineGroupsAndGenericConfigurators) {
  ASSERT_TRUE(root->IPCController()->BaseInitialised());
  Open(true);
  QMenu* lMenu = ConfiguratorMenu();
  ASSERT_NE(lMenu, nullptr);
  const QStringList lEntries = Texts(lMenu);
  ASSERT_FALSE(lEntries.isEmpty());
  EXPECT_EQ(lEntries.first(), "Online");
  // The offline configurators are not running here: no offline sub-menu.
  EXPECT_FALSE(lEntries.contains("Offline"));
  // Takes the first action itself, while lEntries.first() is the first one that is not a
  // separator. The two agree as long as no separator leads the menu.
  QMenu* lOnline = lMenu->actions().first()->menu();
  ASSERT_NE(lOnline, nullptr);
  ASSERT_FALSE(lOnline->actions().isEmpty());
  for (QAction* lGroup : lOnline->actions()) {
    ASSERT_NE(lGroup->menu(), nullptr);
    const QStringList lItems = Texts(lGroup->menu());
    EXPECT_FALSE(lItems.isEmpty());
    // The sorted copy must equal the list as shown, so the menu itself has to be in order. Case is
    // ignored: "alpha" comes before "Beta", although a capital B has the lower code.
    QStringList lSorted = lItems;
    std::sort(lSorted.begin(), lSorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(lItems, lSorted);
  }
  EXPECT_TRUE(lEntries.contains("Schaltschrank konfigurieren"));
  EXPECT_EQ(window->MenuController()->GetLMRMenuEntryKeyCount("MNUMAIN_VEXEL_ONLINE"), 1);
  // The Extras entry of the menu hook starts its configurator.
  TLMRMenuController* m = window->MenuController();
  ASSERT_GT(m->GetLMRMenuEntryKeyCount(kDemoConfiguratorMenuHook), 0);
  // The entry is not triggered here. Its data hold the configurator's name, the same one that
  // StartGenericConfigurator takes in the last test.
  auto* lHook =
      qobject_cast<QAction*>(m->GetLMRMenuEntryFromFromKey(kDemoConfiguratorMenuHook, 0)->MenuObj());
  ASSERT_NE(lHook, nullptr);
  EXPECT_EQ(lHook->data().toString(), "Schaltschrank");
}

TEST_F(ConfiguratorMenusHarnessTest, WithoutOnlineOnlyTheGenericOnes) {
  Open(false);
  const QStringList lEntries = Texts(ConfiguratorMenu());
  EXPECT_FALSE(lEntries.contains("Online"));
  EXPECT_TRUE(lEntries.contains("Schaltschrank konfigurieren"));
}

TEST_F(ConfiguratorMenusHarnessTest, GenericResultsReachTheQuickOrderNotTheClipboard) {
  Open(false);
  // A configurator that ends without filling its transfer file.
  const QString lFolder = dir->path() + "/MoreConfigurators/";
  const QString lTransfer = dir->path() + "/Leer.lst";
  // Params and TransferFile name the same path, so the program is told where its result is
  // expected. The script written next ignores its argument and ends with exit code 0.
  ASSERT_TRUE(testsupport::writeFile(lFolder + "Leer/Configurator.ini",
                                     "[Configurators/Leer]\r\nFilename=Leer\r\nParams=" + lTransfer.toUtf8() +
                                         "\r\nTransferFile=" + lTransfer.toUtf8() +
                                         "\r\nTrusted=1\r\n[Configurators/Leer/Title]\r\nDE=Leer\r\n"));
  ASSERT_TRUE(testsupport::writeFile(lFolder + "Leer/Leer", "#!/bin/sh\nexit 0\n"));
  // The script was written as a plain file and needs the owner's execute right before it can be
  // started as a program.
  ASSERT_TRUE(
      QFile::setPermissions(lFolder + "Leer/Leer", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // Adds the new folder to the running root. The configurator known before stays available, as its
  // start further down shows.
  ASSERT_TRUE(root->Configurators()->Init(lFolder));
  ASSERT_NE(root->Configurators()->GetConfigurator("Leer"), nullptr);
  // A stale file of an earlier run is not taken.
  ASSERT_TRUE(testsupport::writeFile(lTransfer, "7QX2 999-9ZZ99\t1\r\n"));

  // A marker text set before both starts and compared at the end, so that a write to the clipboard
  // on the way would show.
  QApplication::clipboard()->setText("what the user copied");
  TLMRCatalogConfigurators* lStarts = window->ConfiguratorStarts();
  EXPECT_FALSE(lStarts->StartGenericConfigurator("Leer"));
  // Had the stale line been read, it would appear here as a "paste" call. The script never touches
  // the transfer file, so its absence afterwards means that the start removed it.
  EXPECT_TRUE(quickorder.Calls.isEmpty());
  EXPECT_FALSE(QFile::exists(lTransfer));

  EXPECT_TRUE(lStarts->StartGenericConfigurator("Schaltschrank"));
  // Asserted, because the next lines index both entries. The failed start added none, so the two
  // calls belong to this start: first the text, then the quick order brought up.
  ASSERT_EQ(quickorder.Calls.size(), 2);
  // The program's line in the quick order's own paste format, taken as it stands.
  EXPECT_EQ(quickorder.Calls[0], "paste 3QC5015-1JE51\t2\r\n");
  EXPECT_EQ(quickorder.Calls[1], "show");
  EXPECT_EQ(QApplication::clipboard()->text(), "what the user copied");
  EXPECT_FALSE(lStarts->StartGenericConfigurator("NoSuchConfigurator"));
}
