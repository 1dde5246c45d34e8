#include "foundation/ui/ToolFunctionsUi.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QWidget>

namespace {

TEST(FindOwningFormTest, FirstWindowUpTheChain) {
  EXPECT_EQ(FindOwningForm(nullptr), nullptr);

  QWidget window;
  auto* panel = new QWidget(&window);
  auto* edit = new QLineEdit(panel);
  EXPECT_EQ(FindOwningForm(edit), &window);
  EXPECT_EQ(FindOwningForm(&window), &window);

  // A dialog owned by the window is the form of its own controls.
  auto* dialog = new QDialog(&window);
  auto* field = new QLineEdit(dialog);
  EXPECT_EQ(FindOwningForm(field), dialog);
}

}  // namespace
