// The cart controller on a scratch installation: the open dialog, loading
// and creating carts, the menu of open carts, closing (saving, automatic
// archiving, a failed save) and articles put into carts. The catalogue
// has no articles here, so every number goes in as a bare position.
#include "carts/SCController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "CartControllerSupport.h"
#include "carts/SCCartLock.h"

namespace {

using carttest::TCartControllerFixture;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SCControllerTest : public TCartControllerFixture {};

TEST_F(SCControllerTest, ActivateWithoutOpenCartsOffersNewAndLoad) {
  // No answer is queued, which counts as a cancelled dialog, hence the null result. The run is
  // recorded all the same and shows what the controller asked for.
  EXPECT_EQ(vController->OpenShoppingcartDialog(nullptr, TSCSelectionTypes{stActivate}, {}), nullptr);
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  // There is nothing to activate, so the request is turned into creating or loading. The empty
  // type list was widened to all three types as well.
  EXPECT_EQ(vSelection.vRuns[0].Selections, (TSCSelectionTypes{stNew, stLoad}));
  EXPECT_EQ(vSelection.vRuns[0].CartTypes, (std::vector<qint32>{1, 2, 3}));
  // With a cart open the activation stays.
  NewCart(kSCTypeOrder, "Open");
  vController->OpenShoppingcartDialog(nullptr, TSCSelectionTypes{stActivate}, {});
  EXPECT_EQ(vSelection.vRuns[1].Selections, TSCSelectionTypes{stActivate});
  EXPECT_EQ(vSelection.vRuns[1].OpenCarts.size(), 1u);
}

TEST_F(SCControllerTest, ACartHeldByAnotherProcessDoesNotLoad) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "Held");
  const QString lFile = lCart->Filepath();
  // The cart must be closed here first, or the lock found below could be the test's own.
  ASSERT_TRUE(lCart->Close());
  QProcess lHolder;
  // A second process takes the lock on the cart's lock file and keeps it while sleep runs, at most
  // 30 seconds should the test not get to the kill.
  lHolder.start(QStringLiteral("flock"), {TSCCartLock::LockFileName(lFile), QStringLiteral("sleep"), "30"});
  ASSERT_TRUE(lHolder.waitForStarted());
  // A started process does not hold the lock yet. The loop waits for it up to 100 times 20 ms, two
  // seconds, and the assert after it tells a slow start from a broken check.
  for (int i = 0; i < 100 && !IsCartInUse(lFile); ++i) QThread::msleep(20);
  ASSERT_TRUE(IsCartInUse(lFile));
  vSelection.vAnswers = {Load("Held.order", OrderFolder())};
  EXPECT_EQ(vController->OpenShoppingcartDialog(nullptr, TSCSelectionTypes{stLoad}, {}), nullptr);
  ASSERT_EQ(vMessages.vAsked.size(), 1u);
  EXPECT_EQ(vMessages.vAsked[0].Title, "Fehler beim Öffnen eines Warenkorbs");
  EXPECT_TRUE(vMessages.vAsked[0].Text.startsWith("Der Warenkorb konnte nicht geladen werden!"));
  // The failed load told the user once and left no half-open viewer in the list.
  EXPECT_EQ(vController->ShoppingcartCount(), 0);
  lHolder.kill();
  lHolder.waitForFinished();
}

TEST_F(SCControllerTest, ACartOpenHereIsItsViewerByItsCanonicalPath) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOffer, "Twice");
  const QString lFolder = vController->GetShoppingcartBasePath(kSCTypeOffer);
  // The same folder spelled differently: up one level and back down by its own name, with a slash
  // at the end. Comparing the paths as plain text would take it for another cart.
  const QString lRoundabout = lFolder + "/../" + QFileInfo(lFolder).fileName() + "/";
  QString lError;
  for (const QString& lPath : {lFolder, lRoundabout}) {
    // Loading a cart that is already open returns its viewer and does not read the file a second
    // time into another one; the count of 1 at the end confirms it.
    EXPECT_EQ(vController->LoadCart("Twice.offer", lPath, lError), lCart) << lPath.toStdString();
    EXPECT_TRUE(lError.isEmpty());
    EXPECT_EQ(vController->GetSCVFromName(lPath + "/Twice.offer"), lCart);
    EXPECT_EQ(vController->FindOpenCartByName(lPath + "/Twice.offer"), lCart);
  }
  // The file name itself is compared with its case, so a small first letter finds nothing.
  EXPECT_EQ(vController->GetSCVFromName(lFolder + "/twice.offer"), nullptr);
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}

TEST_F(SCControllerTest, ACartFileWithItsExtensionInCapitalsIsFoundAndArchivedByItsName) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "Upper");
  const QString lLower = lCart->Filepath();
  // Closed before the rename, so that no viewer still points at the old name and the file is
  // loaded fresh under the new one.
  ASSERT_TRUE(lCart->Close());
  const QString lUpper = OrderFolder() + "/Upper.ORDER";
  ASSERT_TRUE(QFile::rename(lLower, lUpper));
  // The type comes from the extension without regard to case, while the path and the archived file
  // below keep the capitals as they are on disk.
  EXPECT_EQ(vController->GetCartTypeFromFilename(lUpper), kSCTypeOrder);
  QString lError;
  TShoppingCartViewer* lOpen = vController->LoadCart("Upper.ORDER", OrderFolder(), lError);
  ASSERT_NE(lOpen, nullptr) << lError.toStdString();
  EXPECT_EQ(lOpen->Filepath(), lUpper);
  EXPECT_EQ(vController->GetSCVFromName(lUpper), lOpen);
  // The return value is the action that was carried out, so arCopy here means the copy succeeded.
  EXPECT_EQ(vController->ArchiveController()->CartToArchive(nullptr, lOpen, arCopy, oaOverwrite), arCopy);
  EXPECT_TRUE(QFileInfo::exists(ArchiveOrders() + "Upper.ORDER"));
}

TEST_F(SCControllerTest, ACreateThatCannotWriteGivesTheViewerAndTheSaveText) {
  // A file where the folder should be.
  ASSERT_TRUE(testsupport::writeFile(vScratch + "blocked", "x"));
  QString lError;
  TShoppingCartViewer* lCart = vController->CreateCart(kSCTypeOrder, "New", vScratch + "blocked/sub", lError);
  // A failed save does not give a null viewer: the cart is created, stays in the list and has its
  // data. Callers learn of the failure from lError alone.
  ASSERT_NE(lCart, nullptr);
  EXPECT_TRUE(lError.startsWith("Der Warenkorb konnte nicht gespeichert werden!")) << lError.toStdString();
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}

TEST_F(SCControllerTest, ANewCartTakesTheDefaultsAndTheListTellsItsChanges) {
  int lChanges = 0;
  vController->OnSCListChanged = [&] { ++lChanges; };
  // Called with the document of the new cart, so fields can be filled in before the user sees it.
  // The number is read back through the viewer to show that both use the same document.
  vController->OnSetDefaultShoppingCartData = [](TSCTemplate* pDocument) {
    pDocument->Header()->CustomerNumber = TAtomarString::Create("4711");
  };
  vSelection.vAnswers = {New(kSCTypeOrder, "Defaults", OrderFolder())};
  TShoppingCartViewer* lCart = vController->OpenShoppingcartDialog(nullptr, TSCSelectionTypes{stNew}, {});
  ASSERT_NE(lCart, nullptr);
  EXPECT_EQ(lCart->SCData()->Header()->CustomerNumber.vValue, "4711");
  EXPECT_TRUE(QFileInfo::exists(OrderFolder() + "/Defaults.order"));
  // Creating through the dialog tells the change once, although the cart is also filled and saved
  // on the way. Closing adds the second.
  EXPECT_EQ(lChanges, 1);
  ASSERT_TRUE(lCart->Close());
  EXPECT_EQ(lChanges, 2);
  EXPECT_EQ(vController->ShoppingcartCount(), 0);
}

// A menu kept in a vector, so that a test can lay out items beforehand and read the result
// directly.
class TFakeMenu : public ISCMenu {
 public:
  struct TItem {
    QString Caption;
    int Tag;
    TShoppingCartViewer* Data;
  };
  std::vector<TItem> vItems;
  int Count() const override { return int(vItems.size()); }
  int Tag(int pIndex) const override { return vItems[size_t(pIndex)].Tag; }
  // Erasing moves the later items down by one, so a caller that removes while it walks the menu
  // has to allow for the shifted indexes.
  void Remove(int pIndex) override { vItems.erase(vItems.begin() + pIndex); }
  // The action is dropped, as the test compares caption, tag and viewer and never clicks an item.
  void Append(const QString& pCaption, int pTag, TShoppingCartViewer* pData, std::function<void()>) override {
    vItems.push_back({pCaption, pTag, pData});
  }
};

TEST_F(SCControllerTest, TheMenuKeepsFixedItemsAndListsTheOpenCarts) {
  TFakeMenu lMenu;
  // Tag 0 marks the fixed items, and 1000 makes "Gone" a cart entry from an earlier fill. It sits
  // between the fixed ones to show that stale entries go wherever they are.
  lMenu.vItems = {{"New", 0, nullptr}, {"Gone", 1000, nullptr}, {"Load", 0, nullptr}};
  TShoppingCartViewer* lFirst = NewCart(kSCTypeOrder, "First");
  TShoppingCartViewer* lSecond = NewCart(kSCTypeTemplate, "Second");
  vController->FillMenuWithSCList(&lMenu);
  ASSERT_EQ(lMenu.vItems.size(), 4u);
  // Three items less the stale one plus two carts make four. The carts follow the fixed items in
  // the order they were opened, numbered upwards from 1000.
  const std::vector<std::pair<QString, int>> kExpected = {
      {"New", 0}, {"Load", 0}, {"First", 1000}, {"Second", 1001}};
  for (size_t i = 0; i < kExpected.size(); ++i) {
    EXPECT_EQ(lMenu.vItems[i].Caption, kExpected[i].first);
    EXPECT_EQ(lMenu.vItems[i].Tag, kExpected[i].second);
  }
  EXPECT_EQ(lMenu.vItems[2].Data, lFirst);
  EXPECT_EQ(lMenu.vItems[3].Data, lSecond);
}

TEST_F(SCControllerTest, ACartClosedWhileTheSelectionRunsLeavesTheDialog) {
  TShoppingCartViewer* lFirst = NewCart(kSCTypeOrder, "Erste");
  TShoppingCartViewer* lSecond = NewCart(kSCTypeOrder, "Zweite");
  // A close finished from the dialog's event loop frees the viewer.
  vSelection.vDuringRun = [lFirst] { ASSERT_TRUE(lFirst->Close()); };
  vController->OpenShoppingcartDialog(nullptr, TSCSelectionTypes{stActivate}, {});
  // The hook captured lFirst, which no longer exists after the close. Another dialog run with it
  // in place would call a dead viewer.
  vSelection.vDuringRun = nullptr;
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  // The dialog's list is expected to have dropped the closed cart during the run, so it cannot
  // hand back a viewer that was freed.
  EXPECT_EQ(vSelection.vRuns[0].OpenCarts, std::vector<TShoppingCartViewer*>{lSecond});
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}

TEST_F(SCControllerTest, AChangedCartClosedUnderAutoArchivingIsCopiedIntoTheArchive) {
  // Switched on before the carts are created, so it applies to both passes.
  vController->ArchiveController()->SetAutoArchivationActive(true);
  for (bool lChanged : {false, true}) {
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, lChanged ? "Changed" : "Unchanged");
    // Taken before Close, because the viewer cannot be asked afterwards.
    const QString lName = QFileInfo(lCart->Filepath()).fileName();
    if (lChanged) {
      lCart->SCData()->SetDataMode(cdmWork);
      lCart->SCData()->Header()->ProjectID = TAtomarString::Create("P-7");
      lCart->SCData()->SetModified(true);
    }
    ASSERT_TRUE(lCart->Close());
    // One check for both passes: the unchanged cart must not turn up in the archive, the changed
    // one must.
    EXPECT_EQ(QFileInfo::exists(ArchiveOrders() + lName), lChanged) << lName.toStdString();
  }
  // Both the save and the copy into the archive run without a question to the user.
  EXPECT_TRUE(vMessages.vAsked.empty());
}

TEST_F(SCControllerTest, AChangedCartWhoseSaveFailsStaysOpen) {
  // Closing takes a different way with automatic archiving, so the failed save is tried both with
  // and without it.
  for (bool lAuto : {false, true}) {
    SCOPED_TRACE(lAuto ? "auto archiving" : "plain");
    vController->ArchiveController()->SetAutoArchivationActive(lAuto);
    // A folder for each pass, since the test removes it and puts a file in its place.
    const QString lFolder = vScratch + (lAuto ? "auto/" : "plain/");
    QString lError;
    TShoppingCartViewer* lCart = vController->CreateCart(kSCTypeOrder, "Lost", lFolder, lError);
    ASSERT_NE(lCart, nullptr);
    ASSERT_TRUE(lError.isEmpty());
    lCart->SCData()->SetDataMode(cdmWork);
    lCart->SCData()->Header()->ProjectID = TAtomarString::Create("P-8");
    lCart->SCData()->SetModified(true);
    // The folder went away and a file took its name.
    ASSERT_TRUE(QDir(lFolder).removeRecursively());
    // chopped(1) takes off the closing slash, turning "plain/" into "plain". As a file now has
    // that name, the save cannot simply make the folder again.
    ASSERT_TRUE(testsupport::writeFile(lFolder.chopped(1), "x"));
    // Leaves the one message expected below to the failed close.
    vMessages.vAsked.clear();
    EXPECT_FALSE(lCart->Close());
    // Asserted before lCart is used again: had the cart closed after all, the pointer would be
    // dead.
    ASSERT_EQ(vController->GetSCVFromIndex(0), lCart);
    EXPECT_EQ(lCart->SCData()->Header()->ProjectID.vValue, "P-8");
    ASSERT_EQ(vMessages.vAsked.size(), 1u);
    EXPECT_TRUE(vMessages.vAsked[0].Text.startsWith("Der Warenkorb konnte nicht gespeichert werden!"));
    // With its folder back the cart closes saved.
    ASSERT_TRUE(QFile::remove(lFolder.chopped(1)));
    ASSERT_TRUE(QDir().mkpath(lFolder));
    // The failed try must have kept the cart marked as changed, or this close would have nothing
    // to save. It also empties the list, so the next pass finds its own cart at index 0.
    EXPECT_TRUE(lCart->Close());
    EXPECT_EQ(vController->ShoppingcartCount(), 0);
  }
}

// ---------------------------------------------------------------- articles into carts

class SCPutArticleTest : public TCartControllerFixture {
 protected:
  // Puts the number into pCart; the error code.
  TSCAddArticleError Put(TShoppingCartViewer*& pCart, const char* pNumber, qint32 pQty,
                         const char* pText = "", const char* pGroup = "") {
    // Preset to an error, so that a call which writes no code is noticed.
    TSCAddArticleError lError = aaeCartUnknownError;
    // The result is kept beside the code because the two differ: a cancelled selection gives
    // aaeNone with a false result. pCart is passed by reference and can come back changed, null
    // after a refusal or set to the chosen cart.
    vResult =
        vController->PutArticleIntoShoppingcart(nullptr, QString::fromUtf8(pNumber), QString::fromUtf8(pText),
                                                QString::fromUtf8(pGroup), pQty, pCart, lError);
    return lError;
  }
  // The quantities of the cart's article positions in order.
  static std::vector<qint32> Quantities(TShoppingCartViewer* pCart) {
    std::vector<qint32> lResult;
    // The flat list can contain entries other than articles, so the position type is checked
    // before a quantity counts.
    auto lList = pCart->SCData()->Positions()->GetFilteredPositionFlatList(QString(), QString());
    for (int i = 0; i < lList->Count(); ++i)
      if (lList->Items(i)->GetPosType() == TSCPosition::kPosTypeArticle)
        lResult.push_back(lList->Items(i)->PosQty());
    return lResult;
  }
  bool vResult = false;
};

TEST_F(SCPutArticleTest, TheSettingDecidesBetweenMergingAndAddingPositions) {
  // Mode "0" merges, "1" adds a position, "2" asks, and the unknown "7" behaves like "1". Merging
  // stops at 10000: 9000 and 1000 become one position, 9000 and 1001 stay two. When asked, answer
  // 0 is the first button and adds a position, 1 raises the quantity, and -1, which is neither
  // button, raises it too.
  struct TCase {
    const char* Mode;
    qint32 First;
    qint32 Second;
    const char* SecondText;
    std::deque<int> Answers;
    std::vector<qint32> Expected;
    size_t Questions;
  } kCases[] = {
      {"0", 2, 3, "", {}, {5}, 0},           {"1", 2, 3, "", {}, {2, 3}, 0},
      {"7", 2, 3, "", {}, {2, 3}, 0},        {"0", 9000, 1001, "", {}, {9000, 1001}, 0},
      {"0", 9000, 1000, "", {}, {10000}, 0}, {"2", 2, 3, "", {0}, {2, 3}, 1},
      {"2", 2, 3, "", {1}, {5}, 1},          {"2", 2, 3, "", {-1}, {5}, 1},
  };
  int lIndex = 0;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", case " << lIndex);
    SetSetting("ShoppingCarts/AddPosAsNew", c.Mode);
    // A new cart for every case, so the first put meets an empty cart and cannot merge or ask; the
    // index keeps the names apart.
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("Mode%1").arg(lIndex++));
    vMessages.vAsked.clear();
    vMessages.vAnswers = c.Answers;
    EXPECT_EQ(Put(lCart, "7QX9 100-0AA00", c.First), aaeNone);
    EXPECT_TRUE(vResult);
    EXPECT_EQ(Put(lCart, "7QX9 100-0AA00", c.Second, c.SecondText), aaeNone);
    EXPECT_TRUE(vResult);
    EXPECT_EQ(Quantities(lCart), c.Expected);
    // Asserted, because the button check below reads the first message. The count also shows that
    // modes "0", "1" and "7" never ask.
    ASSERT_EQ(vMessages.vAsked.size(), c.Questions);
    if (c.Questions) {
      EXPECT_EQ(vMessages.vAsked[0].Buttons, QStringList({"Neue Position", "Menge erhöhen"}));
    }
  }
}

TEST_F(SCPutArticleTest, AnUnknownNumberGoesInBareWithTheUnitST) {
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, "Bare");
  // The group does not exist yet and is created by the put.
  EXPECT_EQ(Put(lCart, "7QX9 999-9ZZ99", 4, "", "Hall 2"), aaeNone);
  ASSERT_TRUE(vResult);
  // Looked up in small letters on purpose: group names are compared without their case, and the
  // put with "HALL 2" below relies on that.
  TSCPositionGroup* lGroup = lCart->SCData()->Positions()->FindGroupFromName("hall 2");
  ASSERT_NE(lGroup, nullptr);
  ASSERT_EQ(lGroup->PosCount(), 1);
  auto* lPosition = static_cast<TSCPositionArticle*>(lGroup->GetPositionByIndex(0));
  EXPECT_EQ(lPosition->PartNo().GetCompleteNumber(), "7QX9 999-9ZZ99");
  EXPECT_EQ(lPosition->GetPosQtyUnit(), "ST");
  EXPECT_EQ(lPosition->PosQty(), 4);
  EXPECT_GT(lPosition->PosNumber(), 0);
  // The same group name again finds the group.
  EXPECT_EQ(Put(lCart, "7QX9 999-9ZZ99", 1, "", "HALL 2"), aaeNone);
  EXPECT_EQ(lGroup->PosCount(), 1);
  // The merge works inside the group as well: 4 and 1 make 5 in the same position.
  EXPECT_EQ(lPosition->PosQty(), 5);
}

TEST_F(SCPutArticleTest, AReadOnlyCartRefusesWithTheCodeOfItsState) {
  // Five states share two codes: complete and approved count as approved, and everything from the
  // start of shipping onwards counts as sent.
  struct TCase {
    TSCCartStateType State;
    TSCAddArticleError Error;
  } kCases[] = {{osComplete, aaeCartApproved},
                {osApproved, aaeCartApproved},
                {osShippingActive, aaeCartSent},
                {osSent, aaeCartSent},
                {osDone, aaeCartSent}};
  for (const TCase& c : kCases) {
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("State%1").arg(int(c.State)));
    lCart->SCData()->Header()->State->SetValue(c.State);
    // Noted before the put, to show that a refusal does not even mark the cart as changed.
    const int lBefore = lCart->SCData()->ModifiedCount();
    // A copy of the pointer, because a refused put sets its argument to null and lCart is still
    // needed for the checks.
    TShoppingCartViewer* lTarget = lCart;
    EXPECT_EQ(Put(lTarget, "7QX9 100-0AA00", 1), c.Error) << int(c.State);
    EXPECT_FALSE(vResult);
    EXPECT_EQ(lTarget, nullptr);
    EXPECT_TRUE(Quantities(lCart).empty());
    EXPECT_EQ(lCart->SCData()->ModifiedCount(), lBefore);
  }
  EXPECT_EQ(vController->GetErrorStringForError(aaeCartSent),
            "Der Warenkorb ist bereits versandt und kann nicht mehr geändert werden.");
  EXPECT_EQ(vController->GetErrorStringForError(aaeNone), "");
}

TEST_F(SCPutArticleTest, WithoutTargetTheControllerChoosesOrAsks) {
  // No cart: the dialog creates one.
  vSelection.vAnswers = {New(kSCTypeOrder, "Chosen", OrderFolder())};
  // Null means that the controller has to find the cart. It is reset before every further put, or
  // the cart chosen last would be used again.
  TShoppingCartViewer* lTarget = nullptr;
  EXPECT_EQ(Put(lTarget, "7QX9 100-0AA00", 1), aaeNone);
  ASSERT_NE(lTarget, nullptr);
  EXPECT_EQ(lTarget->Name(), "Chosen");
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  EXPECT_EQ(vSelection.vRuns[0].Selections, (TSCSelectionTypes{stNew, stLoad}));
  // One editable cart (the other read-only): taken without asking.
  TShoppingCartViewer* lSent = NewCart(kSCTypeOrder, "Sent");
  // Makes this cart read-only, so that of the two open carts only "Chosen" can take an article.
  lSent->SCData()->Header()->State->SetValue(osSent);
  lTarget = nullptr;
  EXPECT_EQ(Put(lTarget, "7QX9 100-0AA00", 1), aaeNone);
  EXPECT_EQ(lTarget->Name(), "Chosen");
  EXPECT_EQ(vSelection.vRuns.size(), 1u);
  // Two editable carts: asked, read-only ones not offered.
  TShoppingCartViewer* lOther = NewCart(kSCTypeOffer, "Other");
  // To activate a cart the answer needs just the viewer; type, name and folder stay empty.
  vSelection.vAnswers = {{stActivate, 0, QString(), QString(), lOther}};
  lTarget = nullptr;
  EXPECT_EQ(Put(lTarget, "7QX9 100-0AA00", 1), aaeNone);
  EXPECT_EQ(lTarget, lOther);
  ASSERT_EQ(vSelection.vRuns.size(), 2u);
  EXPECT_EQ(vSelection.vRuns[1].Selections, (TSCSelectionTypes{stNew, stLoad, stActivate}));
  // Three carts are open, but only "Chosen" and "Other" are offered, as the sent one would refuse
  // the article.
  EXPECT_EQ(vSelection.vRuns[1].OpenCarts.size(), 2u);
  // Cancelled: nothing.
  lTarget = nullptr;
  // The single answer was used up by the put before, so this dialog counts as cancelled. The code
  // is aaeNone as after a success, and only the false result tells the two apart.
  EXPECT_EQ(Put(lTarget, "7QX9 100-0AA00", 1), aaeNone);
  EXPECT_FALSE(vResult);
  EXPECT_EQ(lTarget, nullptr);
}

TEST_F(SCPutArticleTest, AnOrderSavedAsOrderKeepsTheSourceAndCopiesEverything) {
  TShoppingCartViewer* lSource = NewCart(kSCTypeOrder, "Source");
  lSource->SCData()->Header()->ProjectID = TAtomarString::Create("P-9");
  Put(lSource, "7QX9 100-0AA00", 3);
  // The source is saved first, so the copy starts from a cart without open changes.
  ASSERT_TRUE(lSource->Cart()->SaveCart());
  vSelection.vAnswers = {New(kSCTypeOrder, "Copy", OrderFolder())};
  // The same menu command that turns an offer into an order; started from an order, it makes a
  // second order.
  EXPECT_TRUE(lSource->MenuAction(kSCMenuSaveOfferAsOrder, {}));
  TShoppingCartViewer* lCopy = vController->GetSCVFromName(OrderFolder() + "/Copy.order");
  ASSERT_NE(lCopy, nullptr);
  // The command must open a new viewer and not rename the source, whose name and quantities are
  // checked again at the end.
  ASSERT_NE(lCopy, lSource);
  EXPECT_EQ(lCopy->SCData()->Header()->ProjectID.vValue, "P-9");
  EXPECT_EQ(Quantities(lCopy), std::vector<qint32>{3});
  EXPECT_TRUE(QFileInfo::exists(lCopy->Filepath()));
  EXPECT_EQ(lSource->Name(), "Source");
  EXPECT_EQ(Quantities(lSource), std::vector<qint32>{3});
}

TEST(SCListpriceTagTest, GAMAndEmptyMeanTheCurrentPriceType) {
  // The tag is compared as a whole and without its case: "gam" gives way to the current "LP2",
  // while "GAMX" merely begins with it and is kept, as is the different tag "LP5".
  struct TCase {
    const char* Header;
    const char* Expected;
  } kCases[] = {{"", "LP2"}, {"GAM", "LP2"}, {"gam", "LP2"}, {"LP5", "LP5"}, {"GAMX", "GAMX"}};
  for (const TCase& c : kCases)
    EXPECT_EQ(TSCPositionRecalculator::EffectiveListpriceTag(c.Header, "LP2"), c.Expected) << c.Header;
}

}  // namespace
