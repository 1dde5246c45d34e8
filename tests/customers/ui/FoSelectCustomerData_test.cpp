/*
 * Runs the customer selection form and the dialog functions built on it, with the clicks a user
 * would make. Opening a dialog blocks until it closes, so each test first calls Choose to queue
 * the clicks and then makes the call that opens the dialog; the result comes back once the queued
 * action has pressed a button. The first test uses the form alone. The others work on a fixture
 * whose controller has customer numbers, addresses and a contact saved, and compare what the list
 * showed with what came back.
 */
#include "customers/ui/FoSelectCustomerData.h"

#include <QListWidget>
#include <QPushButton>

#include "../CustomerTestSupport.h"
#include "ModalHelper.h"
#include "customers/ui/CustomerDataDialogs.h"

namespace {

QStringList Items(const TFoSelectCustomerData& pForm) {
  QStringList items;
  for (int i = 0; i < pForm.LiData()->count(); ++i) items << pForm.LiData()->item(i)->text();
  return items;
}

// Chooses the row of pText, or cancels when it is empty.
void Choose(const QString& pText, QStringList* pShown = nullptr, QString* pTitle = nullptr) {
  // Has to be queued before the call that opens the dialog. Choose has returned by the time this
  // runs, so the lambda copies its captures; pShown and pTitle are copied as pointers, and their
  // targets must live until the dialog is closed.
  WhenModal([=](QDialog* pDialog) {
    auto* form = qobject_cast<TFoSelectCustomerData*>(pDialog);
    ASSERT_NE(form, nullptr);
    if (pShown) *pShown = Items(*form);
    if (pTitle) *pTitle = form->windowTitle();
    // No row may be preselected: the accept button starts disabled and is expected to turn on once
    // a row becomes current.
    EXPECT_FALSE(form->BtSelect()->isEnabled());
    if (pText.isEmpty()) {
      form->BtCancel()->click();
      return;
    }
    const auto found = form->LiData()->findItems(pText, Qt::MatchExactly);
    // Demands exactly one row with this text. On failure the ASSERT leaves just this lambda, with
    // the dialog still open and nothing clicked.
    ASSERT_EQ(found.size(), 1);
    form->LiData()->setCurrentItem(found.first());
    EXPECT_TRUE(form->BtSelect()->isEnabled());
    form->BtSelect()->click();
  });
}

TEST(SelectCustomerData, ListIsSortedWithoutCaseDuplicatesAndGivesTextOrObject) {
  TFoSelectCustomerData form;
  // b is stored with both "beta" and "ALPHA", so getting &a for "Alpha" proves that the first
  // spelling keeps its own object when the second one is dropped.
  int a = 1, b = 2;
  form.Add(QStringLiteral("beta"), &b);
  form.Add(QStringLiteral("Alpha"), &a);
  form.Add(QStringLiteral("ALPHA"), &b);
  // Has no object: GO2 can return its text, while GO1 gives null for it even though the choice was
  // accepted.
  form.Add(QStringLiteral("gamma"));
  Choose(QStringLiteral("Alpha"));
  EXPECT_EQ(
      form.GO1<int>(10, 20, QStringLiteral("Titel"), QStringLiteral("Wählen"), QStringLiteral("Nein"), 0),
      &a);
  EXPECT_EQ(Items(form), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Titel"));
  EXPECT_EQ(form.BtSelect()->text(), QStringLiteral("Wählen"));
  EXPECT_EQ(form.BtCancel()->text(), QStringLiteral("Nein"));

  Choose(QStringLiteral("gamma"));
  EXPECT_EQ(form.GO2(0, 0, QString(), QString(), QString(), 0), QStringLiteral("gamma"));
  Choose(QString());
  EXPECT_EQ(form.GO1<int>(0, 0, QString(), QString(), QString(), 0), nullptr);
  // The object comes back only as the type it was added with.
  Choose(QStringLiteral("beta"));
  EXPECT_EQ(form.GO1<double>(0, 0, QString(), QString(), QString(), 0), nullptr);
  Choose(QStringLiteral("gamma"));
  // Null from GO1 thus has three causes in this test: a cancelled dialog, a type other than the
  // one added, and a row without an object.
  EXPECT_EQ(form.GO1<int>(0, 0, QString(), QString(), QString(), 0), nullptr);
  Choose(QString());
  EXPECT_EQ(form.GO2(0, 0, QString(), QString(), QString(), 0), QString());
}

class CustomerDialogsTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    auto& data = *vController->CustomerData();
    // "k1" and "K1" differ in case alone, so three numbers are saved and the number dialog is
    // expected to offer two rows.
    for (const char* number : {"K2", "k1", "K1"})
      ASSERT_TRUE(
          data.SaveCustomerNumber(QString(), TCustomerNumber(QString::fromLatin1(number), QString())));
    // Both addresses belong to K1. Their rows read company, then city, as in "Acme, Berlin".
    tCustomerAddress company(QStringLiteral("K1"), QStringLiteral("company"), catCompanyAddress);
    company.Company1 = QStringLiteral("Acme");
    company.City = QStringLiteral("Berlin");
    tCustomerAddress delivery(QStringLiteral("K1"), QStringLiteral("Delivery1"), catDeliveryAddress);
    delivery.Company1 = QStringLiteral("Acme Lager");
    delivery.City = QStringLiteral("Hamburg");
    ASSERT_TRUE(data.SaveCustomerAddress(QStringLiteral("K1"), QString(), company));
    ASSERT_TRUE(data.SaveCustomerAddress(QStringLiteral("K1"), QString(), delivery));
    TCustomerContact contact;
    contact.ID = QStringLiteral("Contact1");
    contact.Firstname = QStringLiteral("Anna");
    contact.Lastname = QStringLiteral("Berg");
    contact.Division = QStringLiteral("Einkauf");
    ASSERT_TRUE(data.SaveCustomerContact(QStringLiteral("K1"), QString(), contact));
  }
};

TEST_F(CustomerDialogsTest, NumberDialogShowsEachNumberOnceAndReturnsTheChoice) {
  QStringList shown;
  QString title;
  Choose(QStringLiteral("K2"), &shown, &title);
  EXPECT_EQ(DialogSelectCustomerNumber(*vController, 5, 5), QStringLiteral("K2"));
  EXPECT_EQ(shown.size(), 2);
  EXPECT_EQ(shown.filter(QStringLiteral("k1"), Qt::CaseInsensitive).size(), 1);
  EXPECT_EQ(title, QStringLiteral("Kundennummer wählen"));

  // Answers a single key and returns pDefault for the rest, so the other captions keep their
  // built-in text.
  vController->SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDCNUMBERSELDLG_Title") ? QStringLiteral("Choose number") : pDefault;
  });
  Choose(QString(), nullptr, &title);
  EXPECT_EQ(DialogSelectCustomerNumber(*vController, 5, 5), QString());
  EXPECT_EQ(title, QStringLiteral("Choose number"));
}

TEST_F(CustomerDialogsTest, AddressDialogCopiesTheChoiceAndCancelClears) {
  tCustomerAddress chosen;
  QStringList shown;
  Choose(QStringLiteral("Acme Lager, Hamburg"), &shown);
  ASSERT_TRUE(DialogSelectCustomerAddress(*vController, 0, 0, QStringLiteral("K1"), chosen));
  // The delivery address was saved second but is listed first: after "Acme" a space sorts before a
  // comma.
  EXPECT_EQ(shown, (QStringList{"Acme Lager, Hamburg", "Acme, Berlin"}));
  EXPECT_EQ(chosen.ID, QStringLiteral("Delivery1"));
  EXPECT_EQ(chosen.AddressType, catDeliveryAddress);

  Choose(QString());
  // chosen still holds Delivery1 from the first call, so the empty fields below prove that
  // cancelling resets it.
  EXPECT_FALSE(DialogSelectCustomerAddress(*vController, 0, 0, QStringLiteral("K1"), chosen));
  EXPECT_EQ(chosen.ID, QString());
  EXPECT_EQ(chosen.Company1, QString());
}

TEST_F(CustomerDialogsTest, ContactDialogCopiesTheChoiceAndCancelKeepsTheRecord) {
  TCustomerContact chosen;
  Choose(QStringLiteral("Anna Berg, Einkauf"));
  ASSERT_TRUE(DialogSelectCustomerContact(*vController, 0, 0, QStringLiteral("K1"), chosen));
  EXPECT_EQ(chosen.ID, QStringLiteral("Contact1"));

  Choose(QString());
  // Unlike the address dialog, cancelling here leaves the earlier record in place, so a caller has
  // to go by the returned bool and not by the ID.
  EXPECT_FALSE(DialogSelectCustomerContact(*vController, 0, 0, QStringLiteral("K1"), chosen));
  EXPECT_EQ(chosen.ID, QStringLiteral("Contact1"));
}

}  // namespace
