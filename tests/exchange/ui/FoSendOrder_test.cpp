/*
 * Checks the choice of the channel an order is sent through, as a number: 0 EDIFACT, 1 upload, 2
 * file, 3 fax. Prepare() takes what is offered and the wanted default, and settles which channel
 * is preselected. SelectedSendType() then turns the dialog's result into the number, or into
 * kClosed. SelSendType() takes the same five values but runs the dialog modally, so those tests
 * arm their clicks beforehand.
 */
#include "exchange/ui/FoSendOrder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

// The search goes upwards only and ends at fax, which has no switch of its own. Default 0 with
// EDIFACT, upload and file all missing passes 1 and 2 and gives 3; default 1 without upload and
// file gives 3 as well, not 0. An old release rules EDIFACT out as a default just as if it were
// not offered.
TEST(FoSendOrder, DefaultFallsThroughTheChannelsNotOffered) {
  struct TCase {
    int vDefault;
    bool vEDIFACT, vRelease, vFile, vUpload;
    int vExpected;
  } lCases[] = {
      {0, true, true, true, true, 0},   {0, false, true, true, true, 1},   {0, true, false, true, true, 1},
      {0, false, true, true, false, 2}, {0, false, true, false, false, 3}, {1, true, true, true, false, 2},
      {1, true, true, false, false, 3}, {2, true, true, false, true, 3},   {3, true, true, true, true, 3},
      {2, true, true, true, true, 2},
  };
  for (const TCase& lCase : lCases) {
    TFoSendOrder lDialog;
    lDialog.Prepare(lCase.vEDIFACT, lCase.vRelease, lCase.vFile, lCase.vUpload, lCase.vDefault);
    EXPECT_EQ(lDialog.vDefaultSendType, lCase.vExpected)
        << lCase.vDefault << lCase.vEDIFACT << lCase.vRelease;
    EXPECT_EQ(lDialog.SelectedSendType(QDialog::Accepted), lCase.vExpected);
    // Closing wins over whatever is selected.
    EXPECT_EQ(lDialog.SelectedSendType(QDialog::Rejected), TFoSendOrder::kClosed);
    // The dialog is not shown here, so isVisible() would be false throughout; isVisibleTo() tells
    // what would appear. EDIFACT stays visible on an old release.
    EXPECT_EQ(lDialog.rbTargetEDIFACT->isVisibleTo(&lDialog), lCase.vEDIFACT);
    EXPECT_EQ(lDialog.rbTargetBAZAARUpload->isVisibleTo(&lDialog), lCase.vUpload);
    EXPECT_EQ(lDialog.rbTargetBAZAARFILE->isVisibleTo(&lDialog), lCase.vFile);
    EXPECT_TRUE(lDialog.rbTargetFAX->isVisibleTo(&lDialog));
  }
}

TEST(FoSendOrder, SelectionAndCloseGiveTheChannel) {
  // The default is 2 in each case, so sending at once gives the file channel.
  struct TCase {
    const char* vName;
    std::function<void(TFoSendOrder*)> vAction;
    quint8 vExpected;
  } lCases[] = {
      {"send default", [](TFoSendOrder* d) { d->btSend->click(); }, 2},
      {"fax chosen",
       [](TFoSendOrder* d) {
         d->rbTargetFAX->click();
         d->btSend->click();
       },
       3},
      {"closed", [](TFoSendOrder* d) { d->btClose->click(); }, TFoSendOrder::kClosed},
  };
  for (const TCase& lCase : lCases) {
    TFoSendOrder lDialog;
    WhenModal<TFoSendOrder>(lCase.vAction);
    EXPECT_EQ(lDialog.SelSendType(true, true, true, true, 2), lCase.vExpected) << lCase.vName;
  }
}

TEST(FoSendOrder, EDIFACTOnAnOldReleaseShowsTheMessageAndGoesBack) {
  TFoSendOrder lDialog;
  lDialog.Prepare(true, false, true, true, 0);
  EXPECT_TRUE(lDialog.rbTargetBAZAARUpload->isChecked());
  QString lShown;
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    // The texts of all labels are joined, so the test does not depend on which one carries the
    // message.
    for (QLabel* lLabel : pBox->findChildren<QLabel*>()) lShown += lLabel->text();
    pBox->close();
  });
  // The click returns only after the message box is closed; by then the earlier choice has to be
  // back.
  lDialog.rbTargetEDIFACT->click();
  EXPECT_TRUE(lShown.contains(QStringLiteral("nicht auf dem aktuellsten Stand"))) << lShown.toStdString();
  EXPECT_TRUE(lDialog.rbTargetBAZAARUpload->isChecked());
  EXPECT_FALSE(lDialog.rbTargetEDIFACT->isChecked());
  // A current release lets the choice stand.
  lDialog.Prepare(true, true, true, true, 1);
  lDialog.rbTargetEDIFACT->click();
  EXPECT_TRUE(lDialog.rbTargetEDIFACT->isChecked());
}

TEST(FoSendOrder, CaptionsSettingsAndScreenshot) {
  int lSettings = 0;
  TFoSendOrder lDialog(nullptr, [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDSENDDLG_BTNSend") ? QStringLiteral("Send") : pDefault;
  });
  lDialog.FOnShowSettingsDialog = [&] { ++lSettings; };
  lDialog.btSettings->click();
  EXPECT_EQ(lSettings, 1);
  EXPECT_EQ(lDialog.btSend->text(), QStringLiteral("Send"));
  EXPECT_EQ(lDialog.windowTitle(), QStringLiteral("Bestellung abschicken"));
  EXPECT_TRUE(lDialog.ckSetOrderStateToSent->isChecked());
  EXPECT_FALSE(lDialog.ckPrintOrderConfirmation->isChecked());
  EXPECT_TRUE(lDialog.LaOrderStateInformation->text().contains(QStringLiteral("Bearbeitung  auf")));
  lDialog.Prepare(true, true, true, true, 0);
  lDialog.show();
  ASSERT_TRUE(lDialog.grab().save(testsupport::artefactDir() + QStringLiteral("/FoSendOrder.png")));
}

}  // namespace
