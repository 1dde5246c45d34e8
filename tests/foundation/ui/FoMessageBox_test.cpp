/*
 * Drives the message box as a user would and checks its result, its buttons and its size. A modal
 * call returns only when the box is closed, so each such test first registers a callback with
 * WhenModal, which reads the open box into local variables and then closes it; the comparisons
 * follow once the call is back. The size tests and the screenshot use Prepare instead, which fills
 * and lays out a box without waiting for a user.
 */
#include "foundation/ui/FoMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"

namespace {

// What is done to the open box. The click values name a button's position, not its meaning: the
// first button can be Yes, No or OK, depending on the buttons asked for.
enum class Act { ClickFirst, ClickSecond, ClickThird, Enter, Escape, CloseFrame, EscapeThenClickFirst };

// captions is what the caller passes in, shown is what must be visible. They differ when four
// kinds are asked for, as the box has three buttons.
struct BoxCase {
  const char* name;
  TMsgButtons buttons;
  QStringList captions;
  Act act;
  int result;
  QStringList shown;  // captions of the visible buttons, left to right
};

// Runs while GO is waiting, so each action has to end with the box closed, or the test would hang.
void perform(TFoMessageBox* pBox, Act pAct) {
  switch (pAct) {
    case Act::ClickFirst:
      pBox->btButton1->click();
      break;
    case Act::ClickSecond:
      pBox->btButton2->click();
      break;
    case Act::ClickThird:
      pBox->btButton3->click();
      break;
    case Act::Enter:
      QTest::keyClick(pBox, Qt::Key_Return);
      break;
    case Act::Escape:
      QTest::keyClick(pBox, Qt::Key_Escape);
      break;
    case Act::CloseFrame:
      pBox->close();
      break;
    case Act::EscapeThenClickFirst:
      // Without a No or Cancel button, Escape leaves the box open.
      QTest::keyClick(pBox, Qt::Key_Escape);
      // An EXPECT, not an ASSERT, so that the click below still closes the box when this check
      // fails.
      EXPECT_TRUE(pBox->isVisible());
      pBox->btButton1->click();
      break;
  }
}

QStringList visibleCaptions(const TFoMessageBox* pBox) {
  QStringList out;
  // isVisibleTo tells whether a button would show together with its box, so a button counts as
  // hidden only if it was hidden itself.
  for (const QPushButton* b : {pBox->btButton1, pBox->btButton2, pBox->btButton3})
    if (b->isVisibleTo(pBox)) out << b->text();
  return out;
}

TEST(FoMessageBoxTest, ButtonsCaptionsAndResults) {
  const QStringList ok{QStringLiteral("OK")};
  const QStringList yesNo{QStringLiteral("Ja"), QStringLiteral("Nein")};
  const QStringList ync{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")};
  const QStringList all{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("OK"),
                        QStringLiteral("Abbrechen")};
  const QStringList noCancel{QStringLiteral("Nein"), QStringLiteral("Abbrechen")};
  // Buttons fill up from the left in the order Yes, No, OK, Cancel, and the captions follow the
  // same order. With mbtNo | mbtCancel the first button is therefore No, and clicking it gives
  // mrNo. With all four kinds Cancel gets no button, so Escape falls back to mrNo. Closing by the
  // frame gives mrCancel even where no Cancel button was asked for.
  const BoxCase cases[] = {
      {"OK by click", mbtOK, ok, Act::ClickFirst, mrOk, ok},
      {"OK by Enter", mbtOK, ok, Act::Enter, mrOk, ok},
      {"OK closed by frame", mbtOK, ok, Act::CloseFrame, mrCancel, ok},
      {"OK ignores Escape", mbtOK, ok, Act::EscapeThenClickFirst, mrOk, ok},
      {"Yes by Enter", mbtYes | mbtNo, yesNo, Act::Enter, mrYes, yesNo},
      {"No by click", mbtYes | mbtNo, yesNo, Act::ClickSecond, mrNo, yesNo},
      {"No by Escape", mbtYes | mbtNo, yesNo, Act::Escape, mrNo, yesNo},
      {"Cancel by Escape", mbtYes | mbtNo | mbtCancel, ync, Act::Escape, mrCancel, ync},
      {"Cancel by click", mbtYes | mbtNo | mbtCancel, ync, Act::ClickThird, mrCancel, ync},
      {"captions follow the shown buttons", mbtNo | mbtCancel, noCancel, Act::ClickFirst, mrNo, noCancel},
      {"fourth kind dropped",
       mbtYes | mbtNo | mbtOK | mbtCancel,
       all,
       Act::Escape,
       mrNo,
       {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("OK")}},
      {"frame close of Yes/No", mbtYes | mbtNo, yesNo, Act::CloseFrame, mrCancel, yesNo},
      {"Yes stays the default beside OK",
       mbtYes | mbtNo | mbtOK,
       {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("OK")},
       Act::Enter,
       mrYes,
       {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("OK")}},
  };
  for (const BoxCase& c : cases) {
    TFoMessageBox box;
    QStringList shown;
    // This and the next variable start with the value that the test rejects, so a callback that
    // never ran can't pass unnoticed.
    bool yesIsDefault = false;
    bool checkBoxShown = true;
    const Act act = c.act;
    WhenModal<TFoMessageBox>([&](TFoMessageBox* dlg) {
      shown = visibleCaptions(dlg);
      yesIsDefault = dlg->btButton1->isDefault();
      checkBoxShown = dlg->ckDontShowAgain->isVisible();
      perform(dlg, act);
    });
    EXPECT_EQ(box.GO(QStringLiteral("Nachricht"), QStringLiteral("Titel"), c.buttons, c.captions), c.result)
        << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_FALSE(checkBoxShown) << c.name;
    // The first button is Yes in the one case and OK in the other. For No with Cancel the default
    // button is left unchecked.
    if (c.buttons.testFlag(mbtYes) || c.buttons == TMsgButtons(mbtOK)) {
      EXPECT_TRUE(yesIsDefault) << c.name;
    }
  }
}

TEST(FoMessageBoxTest, DontShowAgainBoxGivesItsStateBack) {
  for (const bool initial : {false, true}) {
    bool flag = initial;
    // Starts as the opposite of what is expected, so the callback must have set it.
    bool shownChecked = !initial;
    QString caption;
    WhenModal<TFoMessageBox>([&](TFoMessageBox* dlg) {
      shownChecked = dlg->ckDontShowAgain->isChecked();
      // The text of a hidden check box is taken as empty, so the comparison below also proves that
      // the box was visible.
      caption = dlg->ckDontShowAgain->isVisible() ? dlg->ckDontShowAgain->text() : QString();
      dlg->ckDontShowAgain->click();  // the user toggles it
      // The second button is No: the state of the check box comes back for a refusal too, not only
      // for Yes.
      dlg->btButton2->click();
    });
    // flag goes both ways: it sets the check box at the start and receives its state at the end,
    // so false comes back as true and true as false.
    const int result =
        ShowMessageBoxDSA(nullptr, QStringLiteral("Konfiguratoren starten?"), QStringLiteral("Lumora"),
                          QStringLiteral("Diesen Dialog nicht mehr anzeigen"), mbtYes | mbtNo,
                          {QStringLiteral("Ja"), QStringLiteral("Nein")}, flag);
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(shownChecked, initial);
    EXPECT_EQ(caption, QStringLiteral("Diesen Dialog nicht mehr anzeigen"));
    EXPECT_EQ(flag, !initial);
  }
}

TEST(FoMessageBoxTest, PlacedAtTheGivenPoint) {
  QPoint pos;
  WhenModal<TFoMessageBox>([&](TFoMessageBox* dlg) {
    // Read while the box is open and before the click, as the box belongs to the call and is out
    // of reach afterwards.
    pos = dlg->pos();
    dlg->btButton1->click();
  });
  EXPECT_EQ(ShowMessageBoxAt(nullptr, 40, 30, QStringLiteral("Hier"), QStringLiteral("T"), mbtOK,
                             {QStringLiteral("OK")}),
            mrOk);
  EXPECT_EQ(pos, QPoint(40, 30));
}

TEST(FoMessageBoxTest, WrapWidthFollowsTheScreenWidth) {
  // The rows fit half the screen width below 1280 and a third from there on, at most 640: 1279 / 2
  // = 639, 1280 / 3 = 426, and 2560 / 3 = 853 is cut to 640. The wrap width thus drops at 1280
  // although the screen is wider.
  const std::pair<int, int> cases[] = {{800, 400},  {1024, 512}, {1279, 639},
                                       {1280, 426}, {1920, 640}, {2560, 640}};
  for (const auto& [screen, wrap] : cases)
    EXPECT_EQ(TFoMessageBox::WrapWidthForScreen(screen), wrap) << screen;
}

TEST(FoMessageBoxTest, LongMessagesWrapShortOnesDoNotAndTheBoxStaysWithinItsLimits) {
  // Taken from the screen the test runs on, so the expected width holds for any screen size.
  const int limit = TFoMessageBox::WrapWidthForScreen(QGuiApplication::primaryScreen()->geometry().width());
  TFoMessageBox box;
  box.Prepare(QStringLiteral("Kurz."), QStringLiteral("T"), mbtOK, {QStringLiteral("OK")});
  EXPECT_FALSE(box.LaMessage->wordWrap());
  EXPECT_GE(box.width(), 300);
  EXPECT_GE(box.height(), 50);

  const QString longText =
      QStringLiteral("Dies ist eine sehr lange Meldung über Preise und Artikel. ").repeated(12);
  // The same box is prepared a second time, so Prepare has to set the wrapping anew and not keep
  // what the short message left.
  box.Prepare(longText, QStringLiteral("T"), mbtOK, {QStringLiteral("OK")});
  EXPECT_TRUE(box.LaMessage->wordWrap());
  // A wrapped message takes the whole wrap width, not the width of its longest line.
  EXPECT_EQ(box.LaMessage->width(), limit);
  EXPECT_LE(box.width(), 800);
  EXPECT_LE(box.height(), 600);
  // The message's full height fits above the buttons.
  EXPECT_GE(box.paButtons->y(), box.LaMessage->geometry().bottom());
}

TEST(FoMessageBoxTest, Screenshot) {
  TFoMessageBox box;
  box.ckDontShowAgain->setText(QStringLiteral("Diesen Dialog nicht mehr anzeigen"));
  box.ckDontShowAgain->show();
  box.Prepare(QStringLiteral("Möchten Sie die Änderungen am Warenkorb „Angebot Süd“ speichern?\n"
                             "Nicht gespeicherte Positionen gehen sonst verloren."),
              QStringLiteral("Warenkorb schließen"), mbtYes | mbtNo | mbtCancel,
              {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")});
  box.show();
  // Lets pending layout and paint events run before the picture is taken and the buttons are
  // measured.
  QCoreApplication::processEvents();
  const QString file = testsupport::artefactDir() + QStringLiteral("/FoMessageBox.png");
  ASSERT_TRUE(box.grab().save(file));
  // Every caption fits its button.
  for (const QPushButton* b : {box.btButton1, box.btButton2, box.btButton3})
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8) << b->text().toStdString();
}

}  // namespace
