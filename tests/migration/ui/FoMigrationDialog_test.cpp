// The migration dialog and the log window offscreen: texts without a lookup,
// the file field's reload, the Start check, closing refused while the owner
// says no, the help button's topic, and the log list starting anew.
#include "migration/ui/FoMigrationDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "TestSupport.h"
#include "foundation/files/HelpController.h"
#include "migration/MigrationCartTreeModel.h"
#include "migration/ui/FoLog.h"

namespace {

// The empty lookup leaves the German defaults in place, so the literals below are those defaults.
// The same dialog is then given a real lookup, which shows that SetLangStrings can be called again
// and replaces captions already set.
TEST(FoMigrationDialog, GermanDefaultsWithoutALookup) {
  TFoMigrationDialog lDialog;
  lDialog.SetLangStrings({});
  EXPECT_EQ(lDialog.windowTitle(), QStringLiteral("Datenübernahme aus Vorversion"));
  struct TCase {
    const char* Name;
    const char* Text;
  } const lCases[] = {
      {"gbKDBFile", "Kundendaten-Datei"},      {"gbCarts", "Warenkörbe"},
      {"gbCustomerNumbers", "Kundennummern"},  {"gbCustomerPartNumbers", "Kundenerzeugnisnummern"},
      {"gbCustomerArticles", "Kundenartikel"}, {"gbDeliveryAddresses", "Lieferadressen"},
      {"gbProgress", "Fortschritt"},
  };
  for (const TCase& c : lCases) {
    auto* lGroup = lDialog.findChild<QGroupBox*>(QString::fromLatin1(c.Name));
    // The boxes are found by object name, so renaming one in the dialog fails here. ASSERT_NE ends
    // the test before title() would be called on null, and the streamed name tells which row it
    // was.
    ASSERT_NE(lGroup, nullptr) << c.Name;
    EXPECT_EQ(lGroup->title(), QString::fromUtf8(c.Text)) << c.Name;
  }
  EXPECT_EQ(lDialog.btnStart->text(), QStringLiteral("Daten übernehmen"));
  EXPECT_EQ(lDialog.btnClose->text(), QStringLiteral("Schließen"));
  EXPECT_EQ(lDialog.cbCartsRenameIfExists->text(),
            QStringLiteral("Neuen Warenkorb bei gleichem Namen umbenennen"));
  // Entries are checked by index, so their order in the combo box matters as well as their text.
  EXPECT_EQ(lDialog.cbbKDBType->itemText(0), QStringLiteral("Unbekannt"));
  EXPECT_EQ(lDialog.cbbKDBType->itemText(2), QStringLiteral("Kundendaten-Archiv"));
  EXPECT_EQ(lDialog.findChild<QCheckBox*>("cbCustArticlesOverwriteExisting")->text(),
            QStringLiteral("bestehende Einträge überschreiben"));
  // A lookup replaces them.
  lDialog.SetLangStrings([](const QString& pKey, const QString&, const QString& pDefault) {
    // Other keys get their default back, so only the Start button's caption changes.
    return pKey == QStringLiteral("IDMIGRATION_BTN_START") ? QStringLiteral("Take over") : pDefault;
  });
  EXPECT_EQ(lDialog.btnStart->text(), QStringLiteral("Take over"));
  // Hidden at the start: customer numbers, addresses, progress; the overwrite boxes not ticked.
  EXPECT_FALSE(lDialog.GroupVisible(TMigrationGroup::CustomerNumbers));
  EXPECT_FALSE(lDialog.GroupVisible(TMigrationGroup::DeliveryAddresses));
  EXPECT_FALSE(lDialog.GroupVisible(TMigrationGroup::Progress));
  // The dialog is never shown in this test, yet the carts group must count as visible.
  // GroupVisible therefore has to report the group's own setting, since QWidget::isVisible() is
  // false for a child of a hidden window.
  EXPECT_TRUE(lDialog.GroupVisible(TMigrationGroup::Carts));
  EXPECT_FALSE(lDialog.Checked(TMigrationBox::CartsRenameIfExists));
}

// The change event follows a choice, not a difference in the path: choosing the same file twice
// loads it twice, and the cancelled third click loads nothing.
TEST(FoMigrationDialog, TheSameFileReloads) {
  TFoMigrationDialog lDialog;
  QStringList lLoads;
  lDialog.OnKDBFileChange = [&] { lLoads << lDialog.KDBFile(); };
  QString lChosen = QStringLiteral("/old/kdb.mdb");
  // lChosen is captured by reference, so assigning to it later changes what the next click
  // chooses.
  lDialog.OnChooseFile = [&](const QString&) { return lChosen; };
  lDialog.beKDBFileButton->click();
  lDialog.beKDBFileButton->click();
  lChosen = QString();  // cancelled
  lDialog.beKDBFileButton->click();
  // The callback records KDBFile() itself, so these entries also show that the field already holds
  // the new path when OnKDBFileChange runs.
  EXPECT_EQ(lLoads, QStringList({"/old/kdb.mdb", "/old/kdb.mdb"}));
  // Set by the owner: no change event.
  lDialog.SetKDBFile(QStringLiteral("/other/kdb.mdb"));
  EXPECT_EQ(lLoads.size(), 2);
}

TEST(FoMigrationDialog, StartFollowsCanProceed) {
  TFoMigrationDialog lDialog;
  TMigrationCartTreeModel lModel;
  lDialog.SetCartModel(&lModel);
  const QModelIndex lFolder = lModel.AddNode({}, QStringLiteral("CARTS"), QStringLiteral("/c/"), -1);
  // No node is added after this one, so both plain QModelIndex values stay usable to the end.
  // Inserting or removing rows later could invalidate them.
  const QModelIndex lCart = lModel.AddNode(lFolder, QStringLiteral("P1"), QStringLiteral("/c/"), 1);
  lDialog.OnCanProceed = [&] {
    return lModel.CheckedCartCount() > 0 || lDialog.Checked(TMigrationBox::MigrateCustPartNos);
  };
  // With no cart ticked and the box off, OnCanProceed gives false. This is the only direct call of
  // UpdateStart; the later changes have to reach the button by themselves.
  lDialog.UpdateStart();
  EXPECT_FALSE(lDialog.btnStart->isEnabled());
  // Ticking the folder ticks its cart, which lifts the checked count to 1.
  lModel.setData(lFolder, Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(lModel.IsChecked(lCart));
  EXPECT_TRUE(lDialog.btnStart->isEnabled());
  // Unticking the only cart also unticks the folder, and the count falls back to 0.
  lModel.setData(lCart, Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_FALSE(lModel.IsChecked(lFolder));
  EXPECT_FALSE(lDialog.btnStart->isEnabled());
  // No cart is ticked now, so the box alone makes the callback true.
  lDialog.findChild<QCheckBox*>("cbMigrateCustPartNos")->click();
  EXPECT_TRUE(lDialog.btnStart->isEnabled());
  // Expanding a folder shows the open image.
  lDialog.show();
  // QTreeView reports an expansion only for a folder that was not expanded already, so collapsing
  // first makes the expand below a real change.
  lDialog.tlCarts->collapse(lFolder);
  EXPECT_EQ(lModel.data(lFolder, TMigrationCartTreeModel::kImageRole).toInt(), 0);
  lDialog.tlCarts->expand(lFolder);
  EXPECT_EQ(lModel.data(lFolder, TMigrationCartTreeModel::kImageRole).toInt(), 1);
  EXPECT_EQ(lModel.data(lCart, TMigrationCartTreeModel::kImageRole).toInt(), 2);
}

TEST(FoMigrationDialog, ClosingAsksTheOwner) {
  TFoMigrationDialog lDialog;
  bool lMayClose = false;
  int lClosed = 0;
  int lShown = 0;
  lDialog.OnCloseQuery = [&] { return lMayClose; };
  lDialog.OnClose = [&] { ++lClosed; };
  lDialog.OnShow = [&] { ++lShown; };
  // ShowDialog has to return while the dialog is open: a blocking modal loop here would never
  // reach the clicks below.
  lDialog.ShowDialog();
  lDialog.btnClose->click();
  // Escape is tried besides the button because a Qt dialog handles it as a rejection, a different
  // way to close.
  QTest::keyClick(&lDialog, Qt::Key_Escape);
  EXPECT_TRUE(lDialog.isVisible());
  EXPECT_EQ(lClosed, 0);
  lMayClose = true;
  lDialog.btnClose->click();
  EXPECT_FALSE(lDialog.isVisible());
  // OnClose counts completed closings only: 0 after the two refusals, 1 after the accepted click.
  EXPECT_EQ(lClosed, 1);
  EXPECT_EQ(lShown, 1);
}

// The help controller is process-wide: its page opener records and is
// removed again whatever the test's end.
class FoMigrationDialogHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vHelp = vDir.path() + QStringLiteral("/Help/");
    // The opener captures this fixture, so it must not stay set after the test. Returning true
    // reports success without starting a browser.
    tHelpController::SetOpenURL([this](const QUrl& pURL) {
      vOpened << pURL.toLocalFile();
      return true;
    });
  }
  void TearDown() override {
    tHelpController::SetOpenURL(nullptr);
    tHelpController::SetHelpFile(QString());
  }
  QTemporaryDir vDir;
  QString vHelp;
  QStringList vOpened;
};

TEST_F(FoMigrationDialogHelp, TheHelpButtonOpensTheMigrationTopic) {
  // The old-cart import's neighbouring topic lies beside it and is not taken.
  for (const char* lPage : {"Inhalt.html", "3060.html", "3061.html"})
    ASSERT_TRUE(testsupport::writeFile(vHelp + QLatin1String(lPage), "<html></html>"));
  tHelpController::SetHelpFile(vHelp + QStringLiteral("Inhalt.html"));
  TFoMigrationDialog lDialog;
  lDialog.btnHelp->click();
  // The whole list is compared, so a second page opened by the same click would fail too.
  // toLocalFile() is empty for anything but a file URL, so the URL's kind is checked as well.
  EXPECT_EQ(vOpened, QStringList{vHelp + QStringLiteral("3061.html")});
}

TEST(FoLog, StartsAnewAfterMoreThan5000Lines) {
  TFoLog lLog;
  // The bound is inclusive: numbers 0 to kMaxLines make kMaxLines + 1 lines. With a limit of 5000
  // the list may reach 5001, and the next AddLine finds it over the limit, empties it and leaves
  // its own line alone.
  for (int i = 0; i <= TFoLog::kMaxLines; ++i) lLog.AddLine(QString::number(i));
  EXPECT_EQ(lLog.lbLog->count(), 5001);
  lLog.AddLine(QStringLiteral("next"));
  ASSERT_EQ(lLog.lbLog->count(), 1);
  EXPECT_EQ(lLog.lbLog->item(0)->text(), QStringLiteral("next"));
  EXPECT_EQ(lLog.windowTitle(), QStringLiteral("Log"));
  EXPECT_FALSE(lLog.isVisible());
}

}  // namespace
