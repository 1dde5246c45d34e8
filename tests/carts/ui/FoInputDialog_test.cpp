// The one-line input dialog: what each way of closing returns, how a check
// switches the confirm button and its error line, the preset's first
// check, the help button and the placement.
#include "carts/ui/FoInputDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ModalHelper.h"

namespace {

// Refuses the empty text and names with a slash.
bool CheckName(const QString& pText, QString& pError) {
  // The empty text is tested first, and the last branch clears pError because it may still hold
  // the message of an earlier text. The result is derived from pError, so a refusal comes with a
  // message.
  if (pText.isEmpty())
    pError = QStringLiteral("Bitte einen Namen eingeben!");
  else if (pText.contains(QLatin1Char('/')))
    pError = QStringLiteral("Unerlaubte Zeichen im Namen!");
  else
    pError.clear();
  return pError.isEmpty();
}

// A copy of what the dialog shows at one moment, taken while it is open, so the comparisons can
// run after it has closed.
struct TSeen {
  bool OKEnabled = false;
  QString Error;
};

// Confirming returns the current text, typed or preset. Cancelling returns an empty string even
// when the preset was left untouched, so the preset never comes back as if it had been confirmed.
TEST(FoInputDialogTest, ClosingReturnsTheTextOnlyAfterConfirming) {
  struct TCase {
    const char* Preset;
    const char* Typed;  // replaces the text when set
    bool Confirm;
    const char* Expected;
  } kCases[] = {
      {"Auftrag A", nullptr, true, "Auftrag A"},
      {"Auftrag A", "Auftrag B", true, "Auftrag B"},
      {"Auftrag A", "Auftrag B", false, ""},
      {"Auftrag A", nullptr, false, ""},
  };
  for (const TCase& c : kCases) {
    TFoInputDialog lDialog;
    // The action is set up before Input is called, because Input returns only once the dialog has
    // been closed from inside this action.
    WhenModal<TFoInputDialog>([&](TFoInputDialog* pDialog) {
      if (c.Typed) pDialog->edText->setText(QString::fromUtf8(c.Typed));
      (c.Confirm ? pDialog->btOK : pDialog->btCancel)->click();
    });
    EXPECT_EQ(lDialog.Input("Titel", "Info", "Speichern", "Abbrechen", QString::fromUtf8(c.Preset)),
              QString::fromUtf8(c.Expected))
        << c.Preset << " " << (c.Typed ? c.Typed : "-") << " " << c.Confirm;
  }
}

// Compares two moments, the opened dialog and the state after the last typed text. The row with ""
// and then "X" shows that an accepted text switches OK on again and removes the earlier error.
TEST(FoInputDialogTest, TheCheckSwitchesTheConfirmButtonAndShowsItsError) {
  struct TCase {
    const char* Preset;
    std::vector<const char*> Typed;
    bool WithCheck;
    TSeen Opened;  // as the dialog opens
    TSeen Last;    // after the last text typed
  } kCases[] = {
      // A refused preset opens with OK off and no error text.
      {"", {}, true, {false, ""}, {false, ""}},
      {"a/b", {}, true, {false, ""}, {false, ""}},
      {"Auftrag A", {""}, true, {true, ""}, {false, "Bitte einen Namen eingeben!"}},
      {"Auftrag A", {"", "X"}, true, {true, ""}, {true, ""}},
      {"Auftrag A", {"a/"}, true, {true, ""}, {false, "Unerlaubte Zeichen im Namen!"}},
      // Without a check any change enables OK.
      {"", {"X"}, false, {true, ""}, {true, ""}},
      {"Auftrag A", {""}, false, {true, ""}, {true, ""}},
  };
  for (const TCase& c : kCases) {
    TFoInputDialog lDialog;
    TSeen lOpened;
    TSeen lLast;
    WhenModal<TFoInputDialog>([&](TFoInputDialog* pDialog) {
      lOpened = {pDialog->btOK->isEnabled(), pDialog->LaErrortext->text()};
      // Rows without typed texts skip the loop, so their last state has to equal the opened one.
      lLast = lOpened;
      for (const char* lText : c.Typed) {
        pDialog->edText->setText(QString::fromUtf8(lText));
        lLast = {pDialog->btOK->isEnabled(), pDialog->LaErrortext->text()};
      }
      // Cancel closes the dialog in each row, since click() on a disabled OK button would do
      // nothing and leave it open.
      pDialog->btCancel->click();
    });
    // An empty TOnCheckInput means no check at all, which is why the empty preset then opens with
    // OK enabled.
    lDialog.Input("Titel", "Info", "Speichern", "Abbrechen", QString::fromUtf8(c.Preset), 0,
                  c.WithCheck ? TOnCheckInput(CheckName) : TOnCheckInput());
    // Identifies the row in a failure message: "a/b 0 1" is the preset a/b, nothing typed, with a
    // check.
    const std::string lName =
        std::string(c.Preset) + " " + std::to_string(c.Typed.size()) + " " + std::to_string(c.WithCheck);
    EXPECT_EQ(lOpened.OKEnabled, c.Opened.OKEnabled) << lName;
    EXPECT_EQ(lOpened.Error, c.Opened.Error) << lName;
    EXPECT_EQ(lLast.OKEnabled, c.Last.OKEnabled) << lName;
    EXPECT_EQ(lLast.Error, c.Last.Error) << lName;
  }
}

TEST(FoInputDialogTest, TextsHelpAndPlacementComeFromTheCall) {
  for (int lHelp : {0, 5040}) {
    TFoInputDialog lDialog;
    // Starts as the opposite of the expected value, true for 0 and false for 5040, so the test
    // fails if the action never ran.
    bool lHelpVisible = !lHelp;
    QString lTitle;
    QString lButtons;
    QPoint lAt;
    WhenModal<TFoInputDialog>([&](TFoInputDialog* pDialog) {
      // Has to be read while the dialog is open, because a child of a hidden window reports itself
      // as not visible.
      lHelpVisible = pDialog->btHelp->isVisible();
      lTitle = pDialog->windowTitle() + "|" + pDialog->LaInputInfo->text();
      lButtons = pDialog->btOK->text() + "|" + pDialog->btCancel->text();
      lAt = pDialog->pos();
      pDialog->btCancel->click();
    });
    // This overload takes the position first and gets no check; the help topic comes last, and 0
    // hides the help button.
    lDialog.Input(40, 60, "Warenkorb umbenennen", "Neuer Name", "Speichern", "Abbruch", "A", lHelp);
    EXPECT_EQ(lHelpVisible, lHelp > 0) << lHelp;
    EXPECT_EQ(lTitle, "Warenkorb umbenennen|Neuer Name");
    EXPECT_EQ(lButtons, "Speichern|Abbruch");
    EXPECT_EQ(lAt, QPoint(40, 60));
  }
}

}  // namespace
