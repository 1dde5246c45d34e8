// The quick order's window offscreen: typing through the grid's model, the
// cells that cannot be edited, the paste button, and "in den Warenkorb"
// with a caller that fails and one that takes the lines. Numbers come from
// a table of invented numbers.
#include "carts/ui/FoQuickorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>

#include "../QuickorderSupport.h"
#include "TestSupport.h"

namespace {

// Builds lookup, quick order and window the way they depend on each other. Show() on the quick
// order reaches the window through OnShow, so the tests start from the quick order and then work
// on the window's model and buttons.
class FoQuickorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    carttest::FillQuickorderTable(vLookup);
    vQuickorder = std::make_unique<TQuickorder>(&vLookup);
    vForm = std::make_unique<TFoQuickorder>(vQuickorder.get(), nullptr);
    vQuickorder->OnShow = [this] { return vForm->ShowQuickorder(nullptr); };
  }
  QVariant Cell(int pRow, int pColumn, int pRole = Qt::DisplayRole) const {
    return vForm->Model()->index(pRow, pColumn).data(pRole);
  }
  // Goes through setData with the edit role, as an editor in the grid does, and returns whether
  // the model accepted the text.
  bool Type(int pRow, const QString& pText) {
    return vForm->Model()->setData(vForm->Model()->index(pRow, TQuickorderModel::colPartNo), pText,
                                   Qt::EditRole);
  }
  // Finds the button by its object name. A name that does not exist gives null, and the click that
  // follows would then crash.
  QPushButton* Button(const char* pName) const {
    return vForm->findChild<QPushButton*>(QString::fromLatin1(pName));
  }

  // The order matters: the quick order holds a pointer to the lookup and the window one to the
  // quick order, so destruction in reverse keeps each pointer valid to the end.
  carttest::TTableLookup vLookup;
  std::unique_ptr<TQuickorder> vQuickorder;
  std::unique_ptr<TFoQuickorder> vForm;
};

TEST_F(FoQuickorderTest, TypedNumbersShowTheirKindAndOnlyEditableCellsEdit) {
  ASSERT_TRUE(vQuickorder->Show());
  // The grid keeps one empty line at its end, so filling a line adds a row: 1 row at first, 2
  // after the first number, 4 after three numbers.
  ASSERT_EQ(vForm->Model()->rowCount(), 1);
  ASSERT_TRUE(Type(0, "4099123456781"));
  ASSERT_EQ(vForm->Model()->rowCount(), 2);
  ASSERT_TRUE(Type(1, "7QX1 999-0AA00"));
  ASSERT_TRUE(Type(2, "7QX3 100.5"));
  ASSERT_EQ(vForm->Model()->rowCount(), 4);
  // Only the EAN can be ordered, so it gets quantity 1 and an action that can be changed. The two
  // numbers that cannot be ordered get 0 and a fixed "Ignorieren", and the empty last line shows
  // no quantity at all, not 0.
  struct TCase {
    int Row;
    const char* Kind;
    QVariant Qty;
    const char* Action;
    bool ActionEditable;
  } const lCases[] = {
      {0, "EAN", 1, "in den Warenkorb", true},
      {1, "nicht mehr bestellbar", 0, "Ignorieren", false},
      {2, "unvollständige Nummer", 0, "Ignorieren", false},
      {3, "", QVariant(), "", false},
  };
  for (const TCase& c : lCases) {
    EXPECT_EQ(Cell(c.Row, TQuickorderModel::colPartNoType).toString(), QString::fromUtf8(c.Kind)) << c.Row;
    EXPECT_EQ(Cell(c.Row, TQuickorderModel::colQty), c.Qty) << c.Row;
    EXPECT_EQ(Cell(c.Row, TQuickorderModel::colAction).toString(), QString::fromUtf8(c.Action)) << c.Row;
    EXPECT_EQ(bool(vForm->Model()->index(c.Row, TQuickorderModel::colAction).flags() & Qt::ItemIsEditable),
              c.ActionEditable)
        << c.Row;
    EXPECT_FALSE(vForm->Model()->index(c.Row, TQuickorderModel::colPartNoType).flags() & Qt::ItemIsEditable);
  }
  // The action combo gives its index; the quantity keeps four digits.
  auto* lModel = vForm->Model();
  // Index 0 becomes State 0, so this line would no longer be taken: the cart handler further down
  // takes lines with State 1.
  EXPECT_TRUE(lModel->setData(lModel->index(0, TQuickorderModel::colAction), 0, Qt::EditRole));
  EXPECT_EQ(vQuickorder->Line(0).State, 0);
  EXPECT_TRUE(lModel->setData(lModel->index(0, TQuickorderModel::colQty), 123456, Qt::EditRole));
  // The value is limited, not cut off: 123456 gives 9999 and not 1234.
  EXPECT_EQ(vQuickorder->Line(0).Quantity, 9999);
  // An emptied number clears its line.
  ASSERT_TRUE(Type(1, ""));
  EXPECT_EQ(Cell(1, TQuickorderModel::colPartNoType).toString(), "");
  // The cleared line stays in place as a row, so the count remains 4.
  EXPECT_EQ(vForm->Model()->rowCount(), 4);
}

TEST_F(FoQuickorderTest, PasteButtonReadsTheClipboard) {
  ASSERT_TRUE(vQuickorder->Show());
  // Fields are separated by tabs. The second line has a text where the first has its quantity, so
  // that field is read as text and the quantity falls back to 1.
  QGuiApplication::clipboard()->setText(QStringLiteral("KD-10 01\t3\tLinks\tKeller\nEIGEN-42\tohne Menge\n"));
  Button("btnInsertClipboard")->click();
  ASSERT_EQ(vForm->Model()->rowCount(), 3);
  // The space inside "KD-10 01" is dropped. The cell keeps showing the customer's number, while
  // Line(0).PartNo below holds the order number found for it.
  EXPECT_EQ(Cell(0, TQuickorderModel::colPartNo).toString(), "KD-1001");
  EXPECT_EQ(Cell(0, TQuickorderModel::colPartNoType).toString(), "Kundenerzeugnisnummer");
  EXPECT_EQ(vQuickorder->Line(0).Quantity, 3);
  EXPECT_EQ(vQuickorder->Line(0).PartNo, "7QX2 303-1AA00");
  EXPECT_EQ(vQuickorder->Line(1).Text, "ohne Menge");
  EXPECT_EQ(vQuickorder->Line(1).Quantity, 1);
  EXPECT_EQ(vForm->Grid()->currentIndex().row(), 2);  // the focus on the last line
  // Only for the picture saved next; the test also fails if that file cannot be written.
  vForm->Grid()->resizeRowsToContents();
  EXPECT_TRUE(vForm->grab().save(testsupport::artefactDir() + "/FoQuickorder.png"));
}

TEST_F(FoQuickorderTest, IntoCartKeepsLinesAndWindowWhenTheCallerFails) {
  ASSERT_TRUE(vQuickorder->Show());
  vQuickorder->AddPartNo("7QX2 214");
  vQuickorder->AddPartNo("KD-1001");
  // Captured by reference, so the same handler fails on the first click and succeeds on the
  // second.
  bool lSucceed = false;
  QStringList lTaken;
  vQuickorder->OnIntoCart = [&](TQuickorder* pQuickorder) {
    for (int i = 0; i < pQuickorder->LineCount(); ++i)
      if (pQuickorder->Line(i).State == 1) lTaken << pQuickorder->Line(i).PartNo;
    return lSucceed;
  };
  Button("btnIntoCart")->click();
  EXPECT_TRUE(vForm->isVisible());
  EXPECT_EQ(vForm->Model()->rowCount(), 3);
  // Checked before the second click, because the handler appends to lTaken each time it runs.
  // KD-1001 arrives as the order number it was resolved to.
  EXPECT_EQ(lTaken, QStringList({"7QX2 214", "7QX2 303-1AA00"}));
  lSucceed = true;
  Button("btnIntoCart")->click();
  EXPECT_FALSE(vForm->isVisible());
  // Success hides the window and empties the list down to its one blank line, whereas the failure
  // above kept both lines and the blank one.
  EXPECT_EQ(vForm->Model()->rowCount(), 1);
  // "Neu" starts over with one empty line.
  vQuickorder->AddPartNo("7QX2 214");
  // The window is already hidden here; click() still works, as it needs an enabled button, not a
  // visible one.
  Button("btnClear")->click();
  EXPECT_EQ(vForm->Model()->rowCount(), 1);
}

}  // namespace
