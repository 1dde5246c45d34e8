#include "ModalHelper.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

namespace {

// Outside every test, so that a watch outliving its test writes to memory
// that is still valid and the next test can see it.
int gLeftoverActions = 0;

TEST(ModalHelperTest, DrivesTheDialogOfItsOwnTest) {
  QDialog dialog;
  QDialog* seen = nullptr;
  WhenModal([&](QDialog* pDialog) {
    seen = pDialog;
    pDialog->accept();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(seen, &dialog);
}

// The two tests below run in this order: the first returns before its
// dialog came, as a test does whose assertion failed early.
TEST(ModalHelperTest, AWatchIsStillPendingWhenItsTestReturnsEarly) {
  WhenModal([](QDialog* pDialog) {
    ++gLeftoverActions;
    pDialog->accept();
  });
  EXPECT_FALSE(ModalWatchScope()->findChildren<QTimer*>().isEmpty());
}

TEST(ModalHelperTest, AWatchOfAnEarlierTestDoesNotDriveThisTestsDialog) {
  QDialog dialog;
  // This test closes its own dialog, long after a leftover watch would have
  // taken it (it looks every 10 ms).
  QTimer::singleShot(300, &dialog, &QDialog::reject);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(gLeftoverActions, 0);
}

}  // namespace
