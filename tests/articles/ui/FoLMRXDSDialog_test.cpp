// The option selection dialog, shown by the part-number controller over the
// demo catalogue: a plain number needs no dialog, a configurable base number
// is completed option by option, Z options repeat up to 32, and Cancel
// leaves the loaded article alone.
#include "articles/ui/FoLMRXDSDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "../PartNoControllerFixture.h"
#include "ModalHelper.h"
#include "articles/XDSOptionKeyList.h"
#include "articles/ui/FraLMRXDSSelection.h"
#include "articles/ui/FraXDSOptionList.h"

namespace {

using namespace articlestest;

// Gives each test a part-number controller with the option dialog switched on. Number formats and
// the data language are set before the base SetUp runs, and the texts and prices expected below,
// such as "132,50", are German. TearDown takes the static dialog hook back before the base fixture
// goes.
class FoLMRXDSDialogTest : public TPartNoControllerFixture {
 protected:
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    vRoot.vDataLanguage = QStringLiteral("DE");
    TPartNoControllerFixture::SetUp();
    UseXDSDialog();
    vOwner.resize(900, 700);
  }
  void TearDown() override {
    TPartNoControllerLMR::SetXDSDialog(nullptr);
    TPartNoControllerFixture::TearDown();
  }

  QWidget vOwner;
};

// The frame's grid and tabs, as the user sees them.
struct TView {
  // F is initialised from the dialog and L from F, so F must stay declared first; both are
  // references and valid only while the dialog lives.
  explicit TView(TFoLMRXDSDialog* d) : F(*d->FraLMRXDSSelection), L(*F.FraXDSOptionList) {}
  TFraLMRXDSSelection& F;
  TFraXDSOptionList& L;

  QString Tab() const { return F.atsPositionTabSet->tabText(F.atsPositionTabSet->currentIndex()); }
  void SelectTab(const QString& pCaption) {
    for (int i = 0; i < F.atsPositionTabSet->count(); ++i)
      if (F.atsPositionTabSet->tabText(i) == pCaption) F.atsPositionTabSet->setCurrentIndex(i);
  }
  // A completion by its value, a Z option by its code.
  bool Is(int pLine, const QString& pValue, bool pChecked) const {
    // Serves both kinds of line: "AB" is found by its Value, while a Z option such as "A01"
    // matches by Option only when its Value is blank.
    const TLineData l = L.GetLineData(pLine);
    return (l.Value == pValue || (l.Value.trimmed().isEmpty() && l.Option == pValue)) &&
           l.Checked == pChecked;
  }
  // The first line of the value, unticked unless asked otherwise.
  int Line(const QString& pValue, bool pChecked = false) const {
    // Returns -1 when nothing matches. Line numbers shift when a tick inserts or removes lines, so
    // look a line up again after a tick rather than keep its number.
    for (int i = 0; i < L.LineCount(); ++i)
      if (Is(i, pValue, pChecked)) return i;
    return -1;
  }
  int Count(const QString& pValue, bool pChecked) const {
    int n = 0;
    for (int i = 0; i < L.LineCount(); ++i) n += Is(i, pValue, pChecked);
    return n;
  }
  // Ticks or unticks as a click on the check box does.
  void Tick(int pLine, bool pTicked = true) {
    // A failed ASSERT in a helper leaves only Tick, not the test: a -1 from Line is reported here
    // and never reaches the model.
    ASSERT_GE(pLine, 0);
    L.vModel->setData(L.vModel->index(pLine, TXDSOptionListModel::colCheckbox),
                      pTicked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  QStringList OptionBoxes() const {
    QStringList l;
    for (const QLineEdit* e : F.edOptions)
      if (!e->text().isEmpty()) l << e->text();
    return l;
  }
};

TEST_F(FoLMRXDSDialogTest, APlainNumberLoadsWithoutADialog) {
  bool lOpened = false;
  const auto lWatch = CloseIfModal(lOpened, 300);
  ASSERT_TRUE(vController->LoadPartNoWithDialog(S("3qc5 015 1je51"), &vOwner));
  // Runs the event loop past the 300 given to the watch, so a dialog opened late would still be
  // noticed.
  QTest::qWait(350);
  EXPECT_FALSE(lOpened);
  EXPECT_EQ(vController->Data().PartNo.GetCompleteNumber(), "3QC5015-1JE51");
  EXPECT_NE(Amount(vController->Data(), "CP"), "(none)");

  // A number the option keys do not know shows nothing.
  TFoLMRXDSDialog lDialog(&vOwner);
  const auto lWatchUnknown = CloseIfModal(lOpened, 300);
  EXPECT_FALSE(
      lDialog.ClassifyPartNo(0, 0, true, "LP2", "DE", vXDS.get(), tPartNoRec::Create(S(kDemoCasePlain))));
  QTest::qWait(350);
  EXPECT_FALSE(lOpened);
}

TEST_F(FoLMRXDSDialogTest, TheBaseNumberIsCompletedOptionByOption) {
  QStringList lSeen;
  // This body runs while LoadPartNoWithDialog below is still waiting in the dialog, so it must end
  // by closing it with OK or Cancel.
  WhenModal<TFoLMRXDSDialog>([&](TFoLMRXDSDialog* d) {
    TView v(d);
    lSeen << d->windowTitle() << d->btOK->text() << d->btCancel->text() << v.F.LaBaseNumber->text()
          << v.F.LaOptions->text() << v.Tab();
    EXPECT_EQ(d->parentWidget(), &vOwner);
    // Centred over the owner: with a frame 900 wide and a dialog 600 wide the left edge lies 150
    // to the right of the frame's.
    EXPECT_EQ(d->x(), vOwner.frameGeometry().left() + (vOwner.frameGeometry().width() - d->width()) / 2);
    // Dots are the open positions, counted without hyphens: 7, 9 to 10 and 14. Ticking "2", "AB"
    // and "B" fills them in turn and gives 8KV5212-0AB00-0BA0.
    EXPECT_EQ(v.F.edBaseNumber->text(), "8KV521.-0..00-0.A0");
    EXPECT_FALSE(d->btOK->isEnabled()) << "positions are open";

    // Each completion moves on to the next position.
    v.Tick(v.Line("2"));
    EXPECT_EQ(v.Tab(), "Position 9");
    EXPECT_FALSE(d->btOK->isEnabled());
    v.Tick(v.Line("AB"));
    EXPECT_EQ(v.Tab(), "Position 14");
    v.Tick(v.Line("B"));
    EXPECT_EQ(v.F.edBaseNumber->text(), "8KV5212-0AB00-0BA0");
    EXPECT_TRUE(d->btOK->isEnabled());
    EXPECT_EQ(v.F.edPrice->text(), "132,50");
    EXPECT_FALSE(v.F.cxmeArticleDescription->toPlainText().isEmpty());

    // Z options: a ticked one leaves an unticked copy below it.
    v.SelectTab("Kurzangaben");
    const int lA01 = v.Line("A01");
    v.Tick(lA01);
    EXPECT_TRUE(v.Is(lA01, "A01", true));
    EXPECT_TRUE(v.Is(lA01 + 1, "A01", false));
    EXPECT_EQ(v.OptionBoxes(), QStringList{"A01"});
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoLMRXDSDialog.png"));

    // Up to 32; the 33rd unticks itself.
    for (int i = 1; i < TFraLMRXDSSelection::kOptionBoxCount; ++i) v.Tick(v.Line("A01"));
    // The loop starts at 1 because one A01 is already ticked, so 31 more ticks make 32. Each round
    // asks Line again, since the unticked copy moves down by one.
    EXPECT_EQ(vXDS->SelectedZOptionCount(), 32);
    const int lLast = v.Line("A01");
    v.Tick(lLast);
    EXPECT_FALSE(v.L.GetLineData(lLast).Checked);
    EXPECT_EQ(vXDS->SelectedZOptionCount(), 32);
    EXPECT_EQ(v.OptionBoxes().size(), 32);

    // Unticking removes the ticked lines again.
    while (v.Line("A01", true) >= 0 && vXDS->SelectedZOptionCount() > 1) v.Tick(v.Line("A01", true), false);
    // The loop stops at one: that last A01 is what ends the loaded number in -ZA01.
    EXPECT_EQ(vXDS->SelectedZOptionCount(), 1);
    EXPECT_EQ(v.Count("A01", true), 1);
    d->btOK->click();
  });
  ASSERT_TRUE(vController->LoadPartNoWithDialog(S(kDemoCaseOptionBase), &vOwner));
  EXPECT_EQ(lSeen, (QStringList{"Produkt konfigurieren", "Übernehmen", "Abbrechen", "Artikel-Rumpf",
                                "Kurzangaben", "Position 7"}));
  const tPartNoPMDRawDataLMR& D = vController->Data();
  EXPECT_EQ(D.PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0-ZA01");
  EXPECT_EQ(D.PartNoType, lmrPartNoClassified);
  EXPECT_NE(Amount(D, "CP"), "(none)");
  EXPECT_EQ(Amount(D, "CPMS"), Amount(D, "CP"));
}

TEST_F(FoLMRXDSDialogTest, CancelKeepsTheLoadedArticle) {
  ASSERT_TRUE(vController->LoadPartNo(S("3QC5015-1JE51")));
  WhenModal<TFoLMRXDSDialog>([&](TFoLMRXDSDialog* d) {
    TView v(d);
    v.Tick(v.Line("2"));
    d->btCancel->click();
  });
  // False reports the Cancel; the half completed number is dropped and the article loaded before
  // stays current.
  EXPECT_FALSE(vController->LoadPartNoWithDialog(S(kDemoCaseOptionBase), &vOwner));
  EXPECT_EQ(vController->Data().PartNo.GetCompleteNumber(), "3QC5015-1JE51");
  // The controller keeps the selection as the user left it.
  ASSERT_NE(vXDS->GetSelectedPositionData(7), nullptr);
  EXPECT_EQ(vXDS->GetSelectedPositionData(7)->Value(), "2");
}

TEST_F(FoLMRXDSDialogTest, TheGridEditsOnlyTickedFreeTextLines) {
  WhenModal<TFoLMRXDSDialog>([&](TFoLMRXDSDialog* d) {
    TView v(d);
    v.SelectTab("Kurzangaben");
    const int lY05 = v.Line("Y05");
    ASSERT_GE(lY05, 0);
    const QModelIndex lCell = v.L.vModel->index(lY05, TXDSOptionListModel::colDescription);
    EXPECT_FALSE(v.L.vModel->flags(lCell) & Qt::ItemIsEditable);
    v.Tick(lY05);
    // Looked up again because ticking adds an unticked copy of the option, and only the ticked
    // line can be edited in its description column.
    const int lTicked = v.Line("Y05", true);
    const QModelIndex lTickedCell = v.L.vModel->index(lTicked, TXDSOptionListModel::colDescription);
    EXPECT_TRUE(v.L.vModel->flags(lTickedCell) & Qt::ItemIsEditable);
    EXPECT_FALSE(v.L.vModel->flags(v.L.vModel->index(lTicked, TXDSOptionListModel::colValue)) &
                 Qt::ItemIsEditable);
    // Text typed with a colon after the code is stored with an equals sign: "Y05: Schild 7"
    // becomes "Y05=Schild 7", both in the selection and in the grid line.
    EXPECT_TRUE(v.L.vModel->setData(lTickedCell, "Y05: Schild 7", Qt::EditRole));
    EXPECT_EQ(vXDS->GetSelectedZOptionData(0)->Freetext(), "Y05=Schild 7");
    EXPECT_EQ(v.L.GetLineData(lTicked).Description, "Y05=Schild 7");
    d->btCancel->click();
  });
  // A number without open positions opens the dialog as well; the call returns false here because
  // Cancel was clicked.
  EXPECT_FALSE(vController->LoadPartNoWithDialog(S("8KV5212-0AB00-0BA0"), &vOwner));
}

TEST_F(FoLMRXDSDialogTest, AnOptionThatNoLongerFitsIsRemovedWithAMessage) {
  QStringList lMessage;
  QString lButton;
  QStringList lBoxesBefore;
  QStringList lBoxesAfter;
  WhenModal<TFoLMRXDSDialog>([&](TFoLMRXDSDialog* d) {
    TView v(d);
    // Catches the message in place of showing it; it arrives during the Tick below, while the
    // locals captured here are still alive.
    d->FraLMRXDSSelection->SetShowMessage([&](const QString& pMessage, const QString& pButton) {
      lMessage = pMessage.split(QLatin1Char('\n'));
      lButton = pButton;
    });
    lBoxesBefore = v.OptionBoxes();
    // The roller lever instead of the plunger: the roller plunger option R1A goes.
    v.Tick(v.Line("2"));
    lBoxesAfter = v.OptionBoxes();
    d->btCancel->click();
  });
  // Position 14 holds Z and R1A follows after a blank; the message then names that position.
  EXPECT_FALSE(vController->LoadPartNoWithDialog(S("8KV5211-0AB00-0ZA0 R1A"), &vOwner));
  EXPECT_EQ(lBoxesBefore, QStringList{"R1A"});
  EXPECT_TRUE(lBoxesAfter.isEmpty());
  // Must stop here on a different size, as entries up to index 5 are read below.
  ASSERT_EQ(lMessage.size(), 6) << lMessage.join(" | ").toStdString();
  EXPECT_EQ(lMessage[0], "Folgende Ergänzungen / Kurzangaben lassen sich mit Ihrer aktuellen Auswahl");
  EXPECT_EQ(lMessage[2], "");
  EXPECT_TRUE(lMessage[3].startsWith("Ergänzungsstelle 14: ")) << lMessage[3].toStdString();
  EXPECT_EQ(lMessage[5],
            "Ausserdem wurden weitere Ergänzungen / Kurzangaben an die geänderte Auswahl angepasst.");
  EXPECT_EQ(lButton, "OK");
}

TEST(FraXDSOptionList, LinesByIndex) {
  TFraXDSOptionList lList;
  EXPECT_EQ(lList.AddLine(), 0);
  EXPECT_EQ(lList.AddLine(), 1);
  EXPECT_EQ(lList.InsertLine(1), 1);
  EXPECT_EQ(lList.InsertLine(17), 3) << "outside: appended";
  // A copy: the change to ValueKey below reaches the list only through SetLineData, which refuses
  // it unless the index equals LineNr.
  TLineData l = lList.GetLineData(1);
  EXPECT_EQ(l.LineNr, 1);
  EXPECT_FALSE(l.Checked);
  EXPECT_TRUE(l.Value.isEmpty());
  l.ValueKey = "AB";
  EXPECT_FALSE(lList.SetLineData(2, l)) << "line number and index differ";
  EXPECT_TRUE(lList.SetLineData(1, l));
  EXPECT_EQ(lList.LineNrFromValueKey("AB"), 1);
  // Four lines become three and the rest move up by one, so "AB" goes from 1 to 0.
  lList.RemoveLine(0);
  EXPECT_EQ(lList.LineNrFromValueKey("AB"), 0);
  EXPECT_EQ(lList.LineNrFromValueKey("XY"), -1);
  EXPECT_EQ(lList.GetLineData(9).LineNr, -1);
  lList.SetLines(5);
  EXPECT_EQ(lList.LineCount(), 5);
  lList.Clear();
  EXPECT_EQ(lList.LineCount(), 0);
}

}  // namespace
