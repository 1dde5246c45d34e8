// The cart archive over a scratch installation: where carts land, copy and
// move of open carts and cart files, the overwrite question, and what a
// failed copy leaves.
#include "carts/SCArchiveController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CartControllerSupport.h"
#include "carts/SCCartLock.h"

namespace {

using carttest::TCartControllerFixture;

QString S(const char* pText) { return QString::fromUtf8(pText); }

TEST(SCArchiveMapTest, APathKeepsItsPlaceOnlyBelowWholeFolderNames) {
  TSCArchiveController lArchive(nullptr);
  // What lies below From is kept under the archive folder, whether From ends in a slash or not and
  // whatever its case. All other paths land directly in the archive folder by their file name.
  // "/a/Carts/../Other/K1.order" counts as outside, because the ".." leads out of the folder
  // although the text begins with it.
  struct TCase {
    const char* Path;
    const char* From;
    const char* Expected;
  } kCases[] = {
      {"/a/Carts/Orders/K1.order", "/a/Carts/", "/arch/Orders/K1.order"},
      {"/a/Carts/Orders/K1.order", "/a/Carts", "/arch/Orders/K1.order"},
      {"/a/carts/orders/K1.order", "/A/Carts/", "/arch/orders/K1.order"},
      // A lookalike prefix is no folder of it.
      {"/a/Carts2/Orders/K1.order", "/a/Carts", "/arch/K1.order"},
      {"/b/elsewhere/K1.order", "/a/Carts/", "/arch/K1.order"},
      {"/a/Carts/../Other/K1.order", "/a/Carts/", "/arch/K1.order"},
      {"/a/Carts/K1.order", "", "/arch/K1.order"},
  };
  for (const TCase& c : kCases)
    EXPECT_EQ(lArchive.MapCartPath(S(c.Path), S(c.From), S("/arch")), S(c.Expected))
        << c.Path << " from " << c.From;
}

class SCArchiveTest : public TCartControllerFixture {
 protected:
  // The controller that the cart windows use as well, so a setting changed here also takes effect
  // in a viewer's Archivate().
  TSCArchiveController* Archive() { return vController->ArchiveController(); }
};

TEST_F(SCArchiveTest, TheBaseIsTheArchiveFolderTheLoginNameAndCarts) {
  EXPECT_TRUE(Archive()->ArchivePathActive());
  EXPECT_EQ(Archive()->ArchiveBasePath(), vScratch + "archive/KV2501/tester/CARTS/");
  // The folder has to exist once its path was handed out; the test body does nothing to create it.
  EXPECT_TRUE(QFileInfo(Archive()->ArchiveBasePath()).isDir());
}

TEST_F(SCArchiveTest, WithoutArchiveFolderEveryTransferFailsWithoutAsking) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "K1");
  const QString lFile = lCart->Filepath();
  SetArchive(false);
  EXPECT_FALSE(Archive()->ArchivePathActive());
  // The open cart, the bare file and the way back must all give arError before a question is put,
  // although arAsk and oaAsk would otherwise lead to one.
  EXPECT_EQ(Archive()->CartToArchive(nullptr, lCart, arAsk, oaAsk), arError);
  EXPECT_EQ(Archive()->CartToArchive(nullptr, lFile, arAsk, oaAsk), arError);
  EXPECT_EQ(Archive()->CartFromArchive(nullptr, lFile, arAsk, oaAsk), arError);
  EXPECT_TRUE(vMessages.vAsked.empty());
  // The window's archive command does nothing either.
  EXPECT_FALSE(lCart->Archivate());
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}

TEST_F(SCArchiveTest, CopyKeepsTheCartOpenAndLockedAndMoveClosesAndDeletesIt) {
  for (TArchiveAction lAction : {arCopy, arMove}) {
    SCOPED_TRACE(lAction == arCopy ? "copy" : "move");
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, lAction == arCopy ? "Copied" : "Moved");
    // Remembered before the transfer: a move closes the viewer, so the path can't be asked from it
    // afterwards.
    const QString lFile = lCart->Filepath();
    // The answer is the index of the button: 0 copies, 1 moves. Archivate() returns true for the
    // move and false for the copy.
    vMessages.vAnswers = {lAction == arCopy ? 0 : 1};
    EXPECT_EQ(lCart->Archivate(), lAction == arMove);
    ASSERT_EQ(vMessages.vAsked.size(), 1u);
    EXPECT_EQ(vMessages.vAsked[0].Title, "Warenkorb archivieren");
    EXPECT_TRUE(vMessages.vAsked[0].Text.contains(QFileInfo(lFile).completeBaseName()));
    // Emptied so that the size check in the second pass counts that pass's question alone.
    vMessages.vAsked.clear();
    const QString lArchived = ArchiveOrders() + QFileInfo(lFile).fileName();
    EXPECT_TRUE(QFileInfo::exists(lArchived));
    if (lAction == arCopy) {
      ASSERT_EQ(vController->GetSCVFromName(lFile), lCart);
      // Still attached: it saves into its own file.
      EXPECT_TRUE(lCart->Cart()->DataLoader()->Active());
      EXPECT_TRUE(IsCartInUse(lFile));
      // Work mode and the modified mark make this a real change to save, which shows that
      // archiving a copy has not cut the cart off from its file.
      lCart->SCData()->SetDataMode(cdmWork);
      lCart->SCData()->Name = TAtomarString::Create("Copied");
      lCart->SCData()->SetModified(true);
      EXPECT_TRUE(lCart->Cart()->SaveCart());
      EXPECT_TRUE(QFileInfo::exists(lFile));
    } else {
      EXPECT_EQ(vController->GetSCVFromName(lFile), nullptr);
      EXPECT_FALSE(QFileInfo::exists(lFile));
    }
  }
}

TEST_F(SCArchiveTest, AnExistingCopyIsOverwrittenRenamedOrLeftByTheAnswer) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "K2");
  const QString lFile = lCart->Filepath();
  const QString lArchived = ArchiveOrders() + "K2.order";
  // With oaOverwrite no question comes up; this first copy also creates the target that the later
  // ones collide with.
  ASSERT_EQ(Archive()->CartToArchive(nullptr, lFile, arCopy, oaOverwrite), arCopy);
  // The marker text differs from a real cart file, so any overwriting shows up in the content.
  ASSERT_TRUE(testsupport::writeFile(lArchived, "old copy"));
  struct TCase {
    int Answer;
    TArchiveAction Result;
    const char* NewFile;  // empty: none
  } kCases[] = {
      {1, arCopy, "K2.1.order"},
      {1, arCopy, "K2.2.order"},
      {2, arCancel, ""},
      {-1, arCancel, ""},
  };
  for (const TCase& c : kCases) {
    vMessages.vAnswers = {c.Answer};
    EXPECT_EQ(Archive()->CartToArchive(nullptr, lFile, arCopy, oaAsk), c.Result) << c.Answer;
    if (*c.NewFile) {
      EXPECT_TRUE(QFileInfo::exists(ArchiveOrders() + c.NewFile)) << c.NewFile;
    }
    EXPECT_EQ(testsupport::readFile(lArchived), "old copy");
  }
  // The question named the target and proposed the free name.
  ASSERT_FALSE(vMessages.vAsked.empty());
  // The list was not cleared between the cases, so entry 0 is the question of the first one, when
  // K2.1.order was still free.
  EXPECT_EQ(vMessages.vAsked[0].Title, "Warenkorb überschreiben");
  EXPECT_TRUE(vMessages.vAsked[0].Text.contains("K2.1.order")) << vMessages.vAsked[0].Text.toStdString();
  EXPECT_EQ(vMessages.vAsked[0].Buttons, QStringList({"Überschreiben", "Umbenennen", "Abbrechen"}));
  // Button 0 overwrites: the marker text must give way to the exact content of the source.
  vMessages.vAnswers = {0};
  EXPECT_EQ(Archive()->CartToArchive(nullptr, lFile, arCopy, oaAsk), arCopy);
  EXPECT_EQ(testsupport::readFile(lArchived), testsupport::readFile(lFile));
}

TEST_F(SCArchiveTest, AutoOverwriteSkipsOnlyTheOverwriteQuestion) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "K3");
  const QString lArchived = ArchiveOrders() + "K3.order";
  ASSERT_TRUE(QDir().mkpath(ArchiveOrders()));
  for (bool lAuto : {false, true}) {
    SCOPED_TRACE(lAuto ? "auto overwrite" : "asked");
    Archive()->SetAutoOverwriteToArchive(lAuto);
    EXPECT_EQ(Archive()->GetAutoOverwriteToArchive(), lAuto);
    // Written anew in each pass, otherwise the second one would compare against the copy the first
    // one left and prove nothing.
    ASSERT_TRUE(testsupport::writeFile(lArchived, "old copy"));
    vMessages.vAsked.clear();
    // Copy; then (asked) overwrite.
    vMessages.vAnswers = {0, 0};
    // False because the answer was to copy. The question whether to copy or move is put in both
    // passes; the setting takes away the second question alone.
    EXPECT_FALSE(lCart->Archivate());
    ASSERT_EQ(vMessages.vAsked.size(), lAuto ? 1u : 2u);
    EXPECT_EQ(vMessages.vAsked[0].Title, "Warenkorb archivieren");
    EXPECT_EQ(testsupport::readFile(lArchived), testsupport::readFile(lCart->Filepath()));
  }
}

// A copy that breaks off (a full disk) in the middle.
class TFailingCopyArchive : public TSCArchiveController {
 public:
  using TSCArchiveController::TSCArchiveController;

 protected:
  bool CopyFileWhole(const QString& pSource, const QString& pTarget) override {
    // No file has the changed name, so the base class itself fails to copy and its own handling of
    // the failure is what gets tested.
    return TSCArchiveController::CopyFileWhole(pSource + ".gone", pTarget);
  }
};

TEST_F(SCArchiveTest, AFailedOverwriteKeepsTheOldCopy) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "K4");
  ASSERT_TRUE(QDir().mkpath(ArchiveOrders()));
  ASSERT_TRUE(testsupport::writeFile(ArchiveOrders() + "K4.order", "old copy"));
  // A controller of its own on the same root, in place of the fixture's; it needs the message hook
  // set separately.
  TFailingCopyArchive lArchive(vRoot.get());
  lArchive.OnMessage = vMessages.Hook();
  // A move is the harder case: if the source were deleted without regard to the failed copy, the
  // cart would be lost.
  EXPECT_EQ(lArchive.CartToArchive(nullptr, lCart, arMove, oaOverwrite), arError);
  EXPECT_EQ(testsupport::readFile(ArchiveOrders() + "K4.order"), "old copy");
  // Hidden files are listed too, so a temporary file left behind by the broken copy would be
  // noticed.
  EXPECT_EQ(QDir(ArchiveOrders()).entryList(QDir::Files | QDir::Hidden), QStringList({"K4.order"}));
  // The source stays, open and locked.
  EXPECT_TRUE(QFileInfo::exists(lCart->Filepath()));
  EXPECT_TRUE(IsCartInUse(lCart->Filepath()));
}

TEST_F(SCArchiveTest, ACartComesBackFromTheArchiveIntoItsFolder) {
  ASSERT_TRUE(QDir().mkpath(ArchiveOrders()));
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "K5");
  const QString lFile = lCart->Filepath();
  ASSERT_EQ(Archive()->CartToArchive(nullptr, lCart, arMove, oaOverwrite), arMove);
  // The transfer was called directly and not through Archivate(), so the test closes the window
  // itself before it checks that the file is gone.
  lCart->Close();
  ASSERT_FALSE(QFileInfo::exists(lFile));
  // Picked in the dialog, then moved back.
  vSelection.vAnswers = {Load("K5.order", ArchiveOrders())};
  const QString lChosen = Archive()->SelectShoppingCartForArchivation(nullptr, Archive()->ArchiveBasePath());
  ASSERT_EQ(lChosen, ArchiveOrders() + "K5.order");
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  EXPECT_EQ(vSelection.vRuns[0].Selections, TSCSelectionTypes{stLoad});
  EXPECT_EQ(vSelection.vRuns[0].Root, Archive()->ArchiveBasePath());
  // The dialog on the archive is not offered the carts that are open in windows.
  EXPECT_TRUE(vSelection.vRuns[0].OpenCarts.empty());
  vMessages.vAnswers = {1};
  EXPECT_EQ(Archive()->CartFromArchive(nullptr, lChosen, arAsk, oaAsk), arMove);
  EXPECT_EQ(vMessages.vAsked.back().Title, "Warenkorb aus dem Archiv laden");
  EXPECT_TRUE(vMessages.vAsked.back().Text.contains("[K5]"));
  EXPECT_TRUE(QFileInfo::exists(lFile));
  EXPECT_FALSE(QFileInfo::exists(lChosen));
  // Nothing chosen: no path.
  EXPECT_TRUE(Archive()->SelectShoppingCartForArchivation(nullptr, Archive()->ArchiveBasePath()).isEmpty());
}

TEST_F(SCArchiveTest, TheSettingsAreReadAndWrittenUnderTheirKeys) {
  // The key is checked next to its getter and setter because values already stored are found by
  // this exact text; a changed key would make existing settings read as unset. Note that
  // GetAutoOverwriteToCartPath belongs to the key ending in "FromArchive".
  struct TCase {
    const char* Key;
    bool (TSCArchiveController::*Get)() const;
    void (TSCArchiveController::*Set)(bool);
  } kCases[] = {
      {"ordering/archivation/autoarchivation", &TSCArchiveController::GetAutoArchivationActive,
       &TSCArchiveController::SetAutoArchivationActive},
      {"ordering/archivation/autooverwritetoarchive", &TSCArchiveController::GetAutoOverwriteToArchive,
       &TSCArchiveController::SetAutoOverwriteToArchive},
      {"ordering/archivation/autooverwriteFromArchive", &TSCArchiveController::GetAutoOverwriteToCartPath,
       &TSCArchiveController::SetAutoOverwriteToCartPath},
  };
  for (const TCase& c : kCases) {
    EXPECT_FALSE((Archive()->*c.Get)()) << c.Key;
    (Archive()->*c.Set)(true);
    // Read past the typed getter, so that a setter and getter agreeing on a wrong key would still
    // fail.
    EXPECT_EQ(vRoot->SettingsController()->GetValue(S(c.Key)), "1") << c.Key;
    EXPECT_TRUE((Archive()->*c.Get)()) << c.Key;
  }
}

}  // namespace
