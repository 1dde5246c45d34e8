/*
 * Checks the tree from which a contact partner is picked and the modal function around it. Two
 * tests call FillTree on the dialog and read its nodes and OK button without showing it; the third
 * opens it through ContactDialog with a controller that has a database behind it. For a known
 * country the sites form the top level with their contacts below, while an unknown country code
 * puts a level of countries above them. What is selected comes back as a pointer to the
 * controller's own record, so the controller must outlive its use.
 */
#include "customers/ui/FoSelectKorvaneContactPartnerDialog.h"

#include <QPushButton>
#include <QTreeWidget>

#include "../CustomerTestSupport.h"
#include "ModalHelper.h"

namespace {

// Two countries with sites and contacts, filled as the catalogue loader does.
class KorvaneDialogTest : public ::testing::Test {
 protected:
  // P1 and P2 both name S-NUE, so AddSite is called twice with that ID. The first test expects one
  // NUE node with two contacts, which means a repeated ID must lead to the same site.
  void SetUp() override {
    for (const auto& [id, name, site, lkz] :
         {std::tuple{"P1", "Hans Huber", "S-NUE", "D"}, std::tuple{"P2", "Anna Amsel", "S-NUE", "D"},
          std::tuple{"P3", "Willi & Co", "S-VIE", "A"}}) {
      TKorvaneContactPartner* c = vContacts.AddContact(QString::fromLatin1(id));
      c->Contact = QString::fromLatin1(name);
      c->Company1 = QStringLiteral("Korvane");
      // mid(2) drops the "S-", so the site S-NUE is shown as "NUE".
      vContacts.AddSite(QString::fromLatin1(site), QString::fromLatin1(lkz))
          ->AddName(QStringLiteral("DE"), QString::fromLatin1(site).mid(2));
      vContacts.AddMapping(QString::fromLatin1(id), QString::fromLatin1(site));
    }
  }
  static QStringList TopLevel(const QTreeWidget* pTree) {
    QStringList texts;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) texts << pTree->topLevelItem(i)->text(0);
    return texts;
  }
  // Has no database backend, so its contacts are the ones SetUp adds by hand.
  TKorvaneContactPartnerController vContacts{nullptr};
};

TEST_F(KorvaneDialogTest, AKnownCountryShowsItsSitesOnly) {
  TFoSelectKorvaneContactPartnerDialog dialog;
  dialog.FillTree(vContacts, QStringLiteral("D"), QString(), QStringLiteral("DE"));
  // S-VIE lies in country A and is left out; with a single country in view, the site itself is the
  // top node.
  EXPECT_EQ(TopLevel(dialog.Tree()), QStringList{"NUE"});
  QTreeWidgetItem* site = dialog.Tree()->topLevelItem(0);
  ASSERT_EQ(site->childCount(), 2);
  EXPECT_EQ(site->child(0)->text(0), QStringLiteral("Anna Amsel, Korvane"));  // sorted by text
  EXPECT_FALSE(dialog.BtOK()->isEnabled());
  // A site is just a branch: making it current must neither enable OK nor yield a contact. Child 1
  // further down is Hans Huber, because Anna Amsel sorts before him.
  dialog.Tree()->setCurrentItem(site);
  EXPECT_FALSE(dialog.BtOK()->isEnabled());
  EXPECT_EQ(dialog.SelectedContact(), nullptr);
  dialog.Tree()->setCurrentItem(site->child(1));
  EXPECT_TRUE(dialog.BtOK()->isEnabled());
  EXPECT_EQ(dialog.SelectedContact(), vContacts.GetContactByID(QStringLiteral("P1")));
}

TEST_F(KorvaneDialogTest, AnUnknownCountryShowsAllWithThePresetOpened) {
  // Country A gets a name in English alone, and D gets none. Although DE is asked for, the tree is
  // expected to fall back to "Austria" for the first and to the bare code "D" for the second.
  vContacts.GetCountryByLKZ(QStringLiteral("A"))->SetCountryNames([] {
    TMultiLangText names;
    names.SetLangText(QStringLiteral("EN"), QStringLiteral("Austria"));
    return names;
  }());
  TFoSelectKorvaneContactPartnerDialog dialog;
  // XX matches no country, so both are listed; the next argument, A, decides which one is opened
  // and made current.
  dialog.FillTree(vContacts, QStringLiteral("XX"), QStringLiteral("A"), QStringLiteral("DE"));
  EXPECT_EQ(TopLevel(dialog.Tree()), (QStringList{"Austria", "D"}));
  const QTreeWidgetItem* austria = dialog.Tree()->topLevelItem(0);
  EXPECT_TRUE(austria->isExpanded());
  EXPECT_EQ(dialog.Tree()->currentItem(), austria);
  EXPECT_FALSE(dialog.Tree()->topLevelItem(1)->isExpanded());
  EXPECT_EQ(austria->child(0)->child(0)->text(0), QStringLiteral("Willi & Co, Korvane"));
}

TEST_F(KorvaneDialogTest, PersonalContactsComeFirstUnderTheirOwnNode) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/c.mdb");
  ASSERT_TRUE(CreateCustomerDataTemplate(file));
  tDBBackend backend;
  ASSERT_TRUE(backend.AddAdditionalDB(file, QString(), dtADOACC, QString()));
  tDBHandler* db = backend.FindDBHandlerByPath(file);
  // The insert below needs write access, so this has to come first.
  db->SetReadOnly(false);
  ASSERT_TRUE(db->SQLExecute(QStringLiteral(
      "INSERT INTO SupplierContacts (ID, Contact, Company1) VALUES (100001, 'Eigene', 'Firma')")));
  TKorvaneContactPartnerController contacts(&backend);
  TKorvaneContactPartner* catalogued = contacts.AddContact(QStringLiteral("P1"));
  catalogued->Contact = QStringLiteral("Hans");
  contacts.AddSite(QStringLiteral("S"), QStringLiteral("D"))
      ->AddName(QStringLiteral("DE"), QStringLiteral("Site"));
  contacts.AddMapping(QStringLiteral("P1"), QStringLiteral("S"));

  QStringList top;
  QString title;
  // Capturing by reference works because ContactDialog blocks until the dialog is closed, which
  // keeps top and title alive while this runs.
  WhenModal([&](QDialog* pDialog) {
    auto* dialog = qobject_cast<TFoSelectKorvaneContactPartnerDialog*>(pDialog);
    ASSERT_NE(dialog, nullptr);
    top = TopLevel(dialog->Tree());
    title = dialog->windowTitle();
    QTreeWidgetItem* personal = dialog->Tree()->topLevelItem(0);
    ASSERT_TRUE(personal->isExpanded());
    dialog->Tree()->setCurrentItem(personal->child(0));
    dialog->BtOK()->click();
  });
  TKorvaneContactPartner* chosen = ContactDialog(contacts, nullptr, QStringLiteral("D"), QString(),
                                                 QStringLiteral("DE"), TLangStringHookFunc());
  // The space at the start of the personal node's text belongs to the expected value; it sorts
  // ahead of any letter.
  EXPECT_EQ(top, (QStringList{" persönliche Kontakte", "Site"}));
  EXPECT_EQ(title, QStringLiteral("Wählen Sie Ihren Korvane-Ansprechpartner"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->ID, QStringLiteral("100001"));
  EXPECT_TRUE(chosen->IsPersonal);

  // Rejecting must give null, even though the same controller returned a contact a moment ago.
  WhenModal([](QDialog* pDialog) { pDialog->reject(); });
  EXPECT_EQ(ContactDialog(contacts, nullptr, QStringLiteral("D"), QString(), QStringLiteral("DE"),
                          TLangStringHookFunc()),
            nullptr);
}

}  // namespace
