/*
 * Runs the editing of a customer part number against a real customer database, with the dialog and
 * the message boxes replaced by a script. Edit feeds EditCustomerPartNo one tShowing per showing
 * and one answer per question, and fails if the flow asks for more or for less than was scripted.
 * The tests then compare the messages and the stored rows. The last two tests work on the dialog
 * itself, without a database.
 */
#include "customers/ui/FoEditCustomerPartNo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>

#include "../CustomerTestSupport.h"
#include "ModalHelper.h"

namespace {

// One showing of the dialog: what it should show and what the user does.
struct tShowing {
  QString vShownCust, vShownPart;
  // False cancels the showing; the three entries after it are then ignored.
  bool vConfirm;
  QString vCust, vPart, vDescription;
};

// Holds the scripted user. vMessages collects the text of each message and question across the
// whole test, in the order shown.
class EditCustomerPartNoTest : public tCustomerDatabase {
 protected:
  TLMRCustomerPartNoController& PartNos() { return *vController->CustomerPartNoController(); }

  // The script is passed by value and used up from the front. The callbacks refer to these
  // parameters and to the fixture, which is enough because EditCustomerPartNo finishes before they
  // go out of scope.
  bool Edit(const QString& pPartNo, const QString& pCustPartNo, std::deque<tShowing> pShowings,
            std::deque<bool> pAnswers, TOnPartNoExists pExists = {}) {
    TCustomerPartNoEditUI ui;
    ui.Start = [&](QString& pCust, QString& pPart, QString& pDesc) {
      EXPECT_FALSE(pShowings.empty()) << "dialog shown once too often";
      // EXPECT_FALSE does not end the function, so this return keeps front() from being called on
      // an empty deque. The false acts as a cancel and ends the editing.
      if (pShowings.empty()) return false;
      const tShowing s = pShowings.front();
      pShowings.pop_front();
      // The arguments carry values both ways, so what is shown must be compared before the entries
      // overwrite it.
      EXPECT_EQ(pCust, s.vShownCust);
      EXPECT_EQ(pPart, s.vShownPart);
      if (!s.vConfirm) return false;
      pCust = s.vCust;
      pPart = s.vPart;
      pDesc = s.vDescription;
      return true;
    };
    ui.Ask = [&](const QString& pText, bool pOnlyOK) {
      vMessages << pText;
      // A message with only an OK button uses up no answer; pAnswers holds the replies to yes/no
      // questions alone.
      if (pOnlyOK) return true;
      EXPECT_FALSE(pAnswers.empty()) << "unexpected question";
      if (pAnswers.empty()) return false;
      const bool answer = pAnswers.front();
      pAnswers.pop_front();
      return answer;
    };
    const bool result = EditCustomerPartNo(PartNos(), nullptr, pPartNo, pCustPartNo, pExists, &ui);
    // A showing or an answer left over means that the flow ended too early or skipped a question.
    EXPECT_TRUE(pShowings.empty());
    EXPECT_TRUE(pAnswers.empty());
    return result;
  }
  // One text for each stored pair, article first: article A1 with customer number C1 reads
  // "A1=C1".
  QStringList Rows() {
    return QueryColumn(
        *vDB, QStringLiteral("SELECT PartNo || '=' || CustPartNo FROM CustomerPartNo ORDER BY PartNo"));
  }
  QStringList vMessages;
};

TEST_F(EditCustomerPartNoTest, ANumberOfAnotherArticleIsRefusedAndTheDialogKeepsTheEntry) {
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("A1"), QStringLiteral("C1"), QString()));
  // C1 already belongs to A1, so the first showing is refused with a message that needs no answer.
  // The second starts with the refused entry, C1 and A2, and is cancelled.
  EXPECT_FALSE(Edit(QStringLiteral("A2"), QString(),
                    {{"", "A2", true, "C1", "A2", ""}, {"C1", "A2", false, "", "", ""}}, {}));
  ASSERT_EQ(vMessages.size(), 1);
  EXPECT_TRUE(vMessages[0].startsWith(QStringLiteral("Diese Kundenerzeugnisnummer existiert bereits")));
  EXPECT_EQ(Rows(), QStringList{"A1=C1"});
}

TEST_F(EditCustomerPartNoTest, AnArticleOutsideTheCatalogueIsStoredOnlyAfterYes) {
  QStringList asked;
  const TOnPartNoExists exists = [&](const QString& pPartNo) {
    asked << pPartNo;
    return false;
  };
  // The first answer, no, leads back to the dialog with the entry kept; the second, yes, stores
  // it.
  EXPECT_TRUE(Edit(QString(), QString(),
                   {{"", "", true, "C9", "X9", "neu"}, {"C9", "X9", true, "C9", "X9", "neu"}}, {false, true},
                   exists));
  // The catalogue is asked again after each confirmed showing, even though the number did not
  // change.
  EXPECT_EQ(asked, (QStringList{"X9", "X9"}));
  EXPECT_TRUE(vMessages[0].contains(QStringLiteral("(X9) existiert nicht im aktuellen TQ 55.")));
  EXPECT_EQ(Rows(), QStringList{"X9=C9"});
  EXPECT_EQ(PartNos().GetCustomerPartNoRecord(QStringLiteral("X9"), QString()).Description,
            QStringLiteral("neu"));
}

TEST_F(EditCustomerPartNoTest, OverwritingAnArticlesNumberIsAskedEvenForItsOwnEntry) {
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("alt")));
  // A1 changes from C1 to C2. No brings the dialog back with C2 still entered, and yes then
  // overwrites the stored number.
  EXPECT_TRUE(Edit(QStringLiteral("A1"), QStringLiteral("C1"),
                   {{"C1", "A1", true, "C2", "A1", "x"}, {"C2", "A1", true, "C2", "A1", "x"}},
                   {false, true}));
  ASSERT_EQ(vMessages.size(), 2);
  // The question names the number that would be lost, C1, not the new one.
  EXPECT_TRUE(vMessages[0].contains(QStringLiteral("Kundenerzeugnisnummer (C1).")));
  EXPECT_EQ(Rows(), QStringList{"A1=C2"});
}

TEST_F(EditCustomerPartNoTest, TextsComeFromTheControllersLookup) {
  ASSERT_TRUE(PartNos().AddCustomerPartNo(QStringLiteral("A1"), QStringLiteral("C1"), QString()));
  // Replaces a single text and gives the default for all other keys, so the message below must
  // have been looked up under this key.
  vController->SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDCUSTPARTNO_MsgErr1") ? QStringLiteral("taken") : pDefault;
  });
  EXPECT_FALSE(Edit(QStringLiteral("A2"), QString(),
                    {{"", "A2", true, "C1", "A2", ""}, {"C1", "A2", false, "", "", ""}}, {}));
  EXPECT_EQ(vMessages, QStringList{"taken"});
}

TEST(EditCustomerPartNoDialog, SaveNeedsBothNumbersAndAGivenArticleIsFixed) {
  TFoEditCustomerPartNo dialog;
  dialog.Prepare(QString(), QString(), QString());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kundenerzeugnisnummer"));
  EXPECT_FALSE(dialog.BtOK()->isEnabled());
  EXPECT_TRUE(dialog.EdPartNo()->isEnabled());
  dialog.EdCustomerPartNo()->setText(QStringLiteral("C1"));
  EXPECT_FALSE(dialog.BtOK()->isEnabled());
  dialog.EdPartNo()->setText(QStringLiteral("A1"));
  EXPECT_TRUE(dialog.BtOK()->isEnabled());
  // Preparing the same dialog with an article number locks the field that was open after the
  // first, empty Prepare.
  dialog.Prepare(QStringLiteral("C1"), QStringLiteral("A1"), QString());
  EXPECT_FALSE(dialog.EdPartNo()->isEnabled());
}

TEST(EditCustomerPartNoDialog, StartGivesBackTheEnteredTexts) {
  TFoEditCustomerPartNo dialog;
  QString cust, part = QStringLiteral("A1"), desc;
  WhenModal([](QDialog* pDialog) {
    auto* d = qobject_cast<TFoEditCustomerPartNo*>(pDialog);
    ASSERT_NE(d, nullptr);
    d->EdCustomerPartNo()->setText(QStringLiteral("C7"));
    d->EdInfo()->setPlainText(QStringLiteral("Beschreibung"));
    d->BtOK()->click();
  });
  // The article number is given, so the user does not enter it; it must still come back as A1 next
  // to the typed texts.
  ASSERT_TRUE(dialog.Start(100, 100, cust, part, desc));
  EXPECT_EQ(cust, QStringLiteral("C7"));
  EXPECT_EQ(part, QStringLiteral("A1"));
  EXPECT_EQ(desc, QStringLiteral("Beschreibung"));

  WhenModal([](QDialog* pDialog) { pDialog->reject(); });
  QString unchanged = QStringLiteral("C7");
  // After a cancel, Start returns false and leaves the caller's number as it was.
  EXPECT_FALSE(dialog.Start(-1, -1, unchanged, part, desc));
  EXPECT_EQ(unchanged, QStringLiteral("C7"));
}

}  // namespace
