// The commands of a cart window on an order of a scratch installation,
// with a recording window, desktop, dialogs, exports and printers: the
// dispatch by action text, renumbering and recalculation with progress,
// delete with its one question, copy and the pastes, new groups, exports,
// printing and rename. Order numbers are invented.
#include "carts/ShoppingCartViewer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "CartControllerSupport.h"
#include "CartFileSupport.h"
#include "ViewerSupport.h"
#include "carts/SCClipboard.h"
#include "foundation/db/URLController.h"
#include "foundation/root/LMRBaseDataController.h"

namespace {

using namespace carttest;

class ShoppingCartViewerTest : public TCartControllerFixture {
 protected:
  // The base fixture goes first because the cart is created on top of it. A failed ASSERT here
  // makes GoogleTest skip the test body, so tests use vViewer without checking it again.
  void SetUp() override {
    TCartControllerFixture::SetUp();
    vViewer = NewCart(kSCTypeOrder, QStringLiteral("Auftrag A"));
    ASSERT_NE(vViewer, nullptr);
    vWindow = vFakes.AttachWindow(vViewer);
    // Recalculation is recorded, not priced.
    vViewer->OnRecalcData = [this](TShoppingCartViewer*, TSCPositionArticle* pPosition,
                                   TSCRecalcFlags pFlags) {
      // One entry per call, position number before the flag byte: "10/15" is position 10
      // recalculated with flag byte 15. Byte 15 contains the bits of both 4 and 10, the values the
      // narrower commands use.
      vRecalc << QStringLiteral("%1/%2").arg(pPosition->PosNumber()).arg(pFlags.AsByte());
      return true;
    };
    vViewer->OnMenuActionEX = [this](TShoppingCartViewer*, int pAction, const QStringList& pParams) {
      // Parameters are joined with '|', so two of them read "menu 87 <number>|SHOW". Without
      // parameters the blank after the action number stays, which is why some expectations end in
      // a space.
      vFakes.vLog << QStringLiteral("menu %1 %2").arg(pAction).arg(pParams.join('|'));
      return true;
    };
    vViewer->OnShoppingCartArchivate = [this](TShoppingCartViewer*, bool& pClose) {
      vFakes.vLog << "archive";
      // Refuses the close that may follow archiving, so the log of the archive command holds
      // "archive" and no "close".
      pClose = false;
    };
  }

  TSCPositionGroup* Root() { return vViewer->SCData()->Positions(); }
  // Appends an article and hands back a raw pointer to it. The pointer is taken before the move,
  // because afterwards the unique_ptr is empty and the group owns the article; it is good only as
  // long as the article stays in the tree.
  TSCPositionArticle* Add(TSCPositionGroup* pGroup, qint32 pNumber,
                          const char* pPartNo = "7QX2 214-1KG40-0XB0") {
    auto lArticle = Article(*PlainRecord(pPartNo), pNumber, 5);
    TSCPositionArticle* lResult = lArticle.get();
    pGroup->Append(std::move(lArticle));
    return lResult;
  }
  // Works like Add for a group: the parent takes ownership and the returned pointer is borrowed.
  // Only the name is set, so numbering settings stay at their defaults.
  TSCPositionGroup* AddGroup(TSCPositionGroup* pParent, const QString& pName) {
    auto lGroup = std::make_unique<TSCPositionGroup>();
    lGroup->SetName(pName);
    TSCPositionGroup* lResult = lGroup.get();
    pParent->Append(std::move(lGroup));
    return lResult;
  }
  // Reads the numbers from the flattened tree. Groups add no entry of their own: a root with 10,
  // 20, 30 and a group holding 40 gives four numbers, not five.
  QStringList Numbers() {
    QStringList lNumbers;
    for (TSCPosition* lPosition : Root()->FlatList().AsVector())
      lNumbers << QString::number(lPosition->PosNumber());
    return lNumbers;
  }

  TViewerFakes vFakes;
  // Borrowed, like vWindow below; this class deletes neither.
  TShoppingCartViewer* vViewer = nullptr;
  TFakeViewerWindow* vWindow = nullptr;
  QStringList vRecalc;
};

// Runs one table of action texts against the same order and compares the complete log and
// recalculation list, so an extra call fails as well as a missing one. The row in lower-case
// letters shows that action texts are matched without regard to case.
TEST_F(ShoppingCartViewerTest, EachActionTextReachesItsCommand) {
  // An action text "URL:ShopLink" looks up this key and fills in the focused position's number
  // percent-encoded, so a blank becomes %20. A key that is not registered opens nothing.
  ASSERT_TRUE(vRoot->URLData()->AddURL(QStringLiteral("ShopLink"),
                                       QStringLiteral("https://shop.invalid/[*PARTNO*]")));
  TSCPositionArticle* lFirst = Add(Root(), 10, "7QX2 214-1KG40-0XB0");
  TSCPositionArticle* lSecond = Add(Root(), 20, "7QX3 881-0AA10");
  // Focus and selection differ on purpose of the table: catalog, successor and link rows use the
  // focused article alone, while copying numbers uses the whole selection.
  vWindow->vFocused = lFirst;
  // Selected against the numbering. The recalculating rows still expect 10 before 20, so those
  // commands follow the cart and not the selection.
  vWindow->vSelected = {lSecond, lFirst};
  const QString lFirstNo = lFirst->PartNo().GetCompleteNumber();
  const QString lSecondNo = lSecond->PartNo().GetCompleteNumber();
  struct TCase {
    const char* Action;
    // Compared entry by entry in order. The rename row expects just the input dialog, because no
    // answer is queued and the dialog counts as cancelled; the cart keeps its name for the rows
    // that follow.
    QStringList Log;
    QStringList Recalc;
  } kCases[] = {
      {"MNUSCM_CART_Close", {"close"}, {}},
      {"mnuscm_positions_reloadprices", {"progress 8", "progress closed"}, {"10/15", "20/15"}},
      {"MNUSCM_POSITIONS_RecalcMetalfactors", {"progress 8", "progress closed"}, {"10/4", "20/4"}},
      {"MNUSCM_POSITIONS_RecalcConditions", {"progress 8", "progress closed"}, {"10/10", "20/10"}},
      {"POPSCM_POSITION_CopyNumber", {"clipboard"}, {}},
      {"POPSCM_POSITION_ShowInCatalog", {"menu 86 " + lFirstNo}, {}},
      {"POPSCM_POSITION_SearchSuccessor", {"menu 87 " + lFirstNo + "|SHOW"}, {}},
      {"MNUSHOPPINGCART_QUICKORDER", {"menu 90 "}, {}},
      {"MNUSCM_CART_Import_Listfile", {"menu 111 "}, {}},
      {"MNUSCM_CART_Import_PosList", {"menu 112 "}, {}},
      {"MNUSCM_CART_SAVEOFFERASORDER", {"menu 118 "}, {}},
      {"MNUSCM_CART_RENAME", {"input Warenkorb umbenennen Auftrag A at 300,300"}, {}},
      {"MNUSCM_CartToArchive", {"archive"}, {}},
      {"URL:ShopLink",
       {"url https://shop.invalid/" + QString::fromLatin1(QUrl::toPercentEncoding(lFirstNo))},
       {}},
      {"URL:NoSuchKey", {}, {}},
      {"MNUSCM_CART_Print", {"print 0", "preview"}, {}},
      {"NOT_AN_ACTION", {}, {}},
  };
  for (const TCase& c : kCases) {
    // Both lists are emptied per row, otherwise the calls of earlier rows would show up in this
    // one.
    vFakes.vLog.clear();
    vRecalc.clear();
    vViewer->DoMenuAction(QString::fromLatin1(c.Action));
    EXPECT_EQ(vFakes.vLog, c.Log) << c.Action;
    EXPECT_EQ(vRecalc, c.Recalc) << c.Action;
  }
  // The table saw only that the clipboard was written. This checks the text: numbers in selection
  // order, second before first, separated by CR LF and with no line end after the last.
  vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_CopyNumber"));
  EXPECT_EQ(vFakes.vDesktop.vClipboard, lSecondNo + "\r\n" + lFirstNo);
}

// The state decides the logged print mode: osNone, osNew and osComplete give 0, while osApproved
// and the two states after it give 1.
TEST_F(ShoppingCartViewerTest, AnOrderBeforeApprovalPrintsAsATestPrint) {
  ASSERT_EQ(vViewer->SCData()->OrderType(), kSCTypeOrder);
  const std::pair<TSCCartStateType, const char*> kCases[] = {
      {osNone, "print 0"},     {osNew, "print 0"},  {osComplete, "print 0"},
      {osApproved, "print 1"}, {osSent, "print 1"}, {osDone, "print 1"},
  };
  for (const auto& [lState, lPrint] : kCases) {
    // The state is written straight into the header, so one cart can pass through all six states
    // without any approval or sending step.
    vViewer->SCData()->Header()->State->SetValue(lState);
    vFakes.vLog.clear();
    vViewer->DoMenuAction(QStringLiteral("MNUSCM_CART_Print"));
    // value(0) gives an empty string for an empty log, so a command that prints nothing fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(vFakes.vLog.value(0), lPrint) << int(lState);
  }
}

// Commands that the controller carries out depend on OnMenuActionEX. With the hook empty
// DoMenuAction has to return false and must not call it.
TEST_F(ShoppingCartViewerTest, ControllerCommandsWithoutTheirHookDoNothing) {
  // An article is in focus, so the missing hook is the only reason left for the catalog and
  // successor commands to fail.
  vWindow->vFocused = Add(Root(), 10);
  vViewer->OnMenuActionEX = nullptr;
  for (const char* lAction :
       {"POPSCM_POSITION_ShowInCatalog", "POPSCM_POSITION_SearchSuccessor", "MNUSHOPPINGCART_QUICKORDER",
        "MNUSCM_CART_Import_Listfile", "MNUSCM_CART_Import_PosList", "MNUSCM_CART_SAVEOFFERASORDER"})
    EXPECT_FALSE(vViewer->DoMenuAction(QString::fromLatin1(lAction))) << lAction;
  // A group in focus has no order number to show.
  vViewer->OnMenuActionEX = [this](TShoppingCartViewer*, int, const QStringList&) {
    // The hook is back and would leave a trace, so the empty log below proves that the command
    // stopped before reaching it.
    vFakes.vLog << "menu";
    return true;
  };
  vWindow->vFocused = AddGroup(Root(), QStringLiteral("Schrank"));
  EXPECT_FALSE(vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_ShowInCatalog")));
  EXPECT_TRUE(vFakes.vLog.isEmpty());
}

// Renumbering starts at 10 and goes up by 10 here. The article in the group turns from 7 into 10
// and the one at the root from 5 into 20, and each change is written as "old -> new" with a CR LF.
TEST_F(ShoppingCartViewerTest, RenumberingWritesEachOldAndNewNumberIntoTheProgressWindow) {
  Add(Root(), 5);
  TSCPositionGroup* lGroup = AddGroup(Root(), QStringLiteral("Schrank"));
  Add(lGroup, 7);
  ASSERT_TRUE(vViewer->DoMenuAction(QStringLiteral("MNUSCM_POSITIONS_Renumber")));
  EXPECT_EQ(vFakes.vLog, QStringList({"progress 2", "progress closed"}));
  // In tree order: the group came in first.
  EXPECT_EQ(vWindow->vProgressLines, QStringList({"7 -> 10\r\n", "5 -> 20\r\n"}));
  // One progress step for each renumbered article; the group itself takes no step.
  EXPECT_EQ(vWindow->vProgressSteps, 2);
  EXPECT_EQ(Numbers(), QStringList({"10", "20"}));
}

// A mixed selection is sorted into articles, named by number, and groups, named by name, and both
// lines go into a single question. Article 40 is not mentioned although it goes with its group.
TEST_F(ShoppingCartViewerTest, DeletingArticlesAndAGroupAsksOneQuestionOfTwoLines) {
  TSCPositionArticle* l10 = Add(Root(), 10);
  TSCPositionArticle* l20 = Add(Root(), 20);
  Add(Root(), 30);
  TSCPositionGroup* lGroup = AddGroup(Root(), QStringLiteral("Schrank"));
  Add(lGroup, 40);
  // The group stands between the two articles, so the text has to be collected by kind. Within a
  // kind the selection order stays: "20, 10".
  vWindow->vSelected = {l20, lGroup, l10};

  // Answers are button indexes into the list checked below: 0 is "Ja", 1 is "Nein".
  vMessages.vAnswers = {1};  // No
  // The result is true even when the user says no, so it does not tell a caller whether anything
  // was deleted.
  ASSERT_TRUE(vViewer->DeleteSelectedPositions());
  ASSERT_EQ(vMessages.vAsked.size(), 1u);
  EXPECT_EQ(vMessages.vAsked[0].Text,
            "Möchten Sie die Position(en) 20, 10 wirklich löschen?\r\n"
            "Möchten Sie die Gruppe(n) Schrank wirklich löschen?");
  EXPECT_EQ(vMessages.vAsked[0].Buttons, QStringList({"Ja", "Nein"}));
  EXPECT_EQ(Numbers(), QStringList({"10", "20", "30", "40"}));

  // The refusal left both the tree and the selection as they were, so the same call can be
  // repeated with the other answer.
  vMessages.vAnswers = {0};  // Yes
  ASSERT_TRUE(vViewer->DeleteSelectedPositions());
  EXPECT_EQ(Numbers(), QStringList({"30"}));
  // Numbers() does not show groups, so the count at the root is needed to prove that the emptied
  // group did not stay behind.
  EXPECT_EQ(Root()->PosCount(), 1);
}

// Selecting a group together with one of its own children copies the child twice: once inside the
// group and once on its own.
TEST_F(ShoppingCartViewerTest, CopyingAGroupWithItsOwnChildPastesBothWithNewNumbers) {
  TSCPositionGroup* lGroup = AddGroup(Root(), QStringLiteral("Schrank"));
  TSCPositionArticle* l10 = Add(lGroup, 10);
  Add(Root(), 20);
  vWindow->vSelected = {lGroup, l10};
  ASSERT_TRUE(vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_Copy")));
  const QString lText = vFakes.vDesktop.vClipboard;
  EXPECT_TRUE(lText.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard>"))
      << lText.left(60).toStdString();
  // Two article elements come from the single article 10, one nested in the group and one beside
  // it. Article 20 was not selected and adds none.
  EXPECT_EQ(lText.count("type=\"article\""), 2) << lText.toStdString();

  ASSERT_TRUE(vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_Paste")));
  // The highest number before pasting is 20, so the two pasted articles get 30 and 40 and the
  // existing ones keep theirs.
  EXPECT_EQ(Numbers(), QStringList({"10", "20", "30", "40"}));
  // Only the pasted articles are recalculated, with the same flag byte 15 that reloading prices
  // uses.
  EXPECT_EQ(vRecalc, QStringList({"30/15", "40/15"}));
  // The pasted group keeps its name beside the original's copy.
  EXPECT_EQ(Root()->GetGroups()->Count(), 2);
}

// The clipboard is filled without a copy command, so the source numbers 3 and 4 are known to be
// foreign to the cart. They are replaced by 30 and 40, continuing from 20.
TEST_F(ShoppingCartViewerTest, PastingTwoPositionsGivesTheNextNumbersAndRecalculatesOnlyThose) {
  Add(Root(), 10);
  Add(Root(), 20);
  // Owns the source articles; lCopied holds plain pointers into it, so it has to live until the
  // text has been built.
  auto lSource = TSCClipboard::CreateClipGroup();
  lSource->Append(Article(3, 1));
  lSource->Append(Article(4, 1));
  std::vector<TSCPosition*> lCopied = lSource->PosList().AsVector();
  vFakes.vDesktop.vClipboard = TSCClipboard::PositionsToText(lCopied);
  ASSERT_TRUE(vViewer->PastePositionsFromClipBoard());
  EXPECT_EQ(Numbers(), QStringList({"10", "20", "30", "40"}));
  EXPECT_EQ(vRecalc, QStringList({"30/15", "40/15"}));
  EXPECT_EQ(vWindow->vProgressLines, QStringList({"3 -> 30\r\n", "4 -> 40\r\n"}));
  EXPECT_EQ(vFakes.vLog, QStringList({"progress 10", "progress closed"}));
}

// A text is accepted only as the header followed by a clipboard element holding one group
// position. The table breaks this in turn: no text, a bare order number, two groups, an article at
// the top, a wrong item element, a wrong root element, an unclosed root and an empty one.
TEST_F(ShoppingCartViewerTest, AClipboardTextOfAnyOtherFormPastesNothing) {
  Add(Root(), 10);
  // Taken from the clipboard class, so the later rows are refused for their content and not for a
  // header that differs.
  const QString lHead = TSCClipboard::Header();
  const QString lArticle = "<position type=\"article\" quantity=\"1\"/>";
  const QString lGroup = "<position type=\"group\" quantity=\"1\"><positions/></position>";
  const QString kTexts[] = {
      QString(),
      "7QX2 214-1KG40-0XB0",
      lHead + "<clipboard>" + lGroup + lGroup + "</clipboard>",
      lHead + "<clipboard>" + lArticle + "</clipboard>",
      lHead + "<clipboard><item type=\"group\"/></clipboard>",
      lHead + "<board>" + lGroup + "</board>",
      lHead + "<clipboard>" + lGroup,
      lHead + "<clipboard></clipboard>",
  };
  for (const QString& lText : kTexts) {
    vFakes.vDesktop.vClipboard = lText;
    EXPECT_FALSE(vViewer->PastePositionsFromClipBoard()) << lText.toStdString();
    // The cart is shared by all rows; one wrongly accepted article would stay as an additional
    // number and fail this row and the following ones.
    EXPECT_EQ(Numbers(), QStringList({"10"}));
  }
  EXPECT_TRUE(vRecalc.isEmpty());
}

// Saves a template with two articles, closes it, and pastes it by file name into another order.
// The viewer asks its OnGetTemplate hook for the content.
TEST_F(ShoppingCartViewerTest, PastesTheTemplateTheControllerReads) {
  TShoppingCartViewer* lTemplate = NewCart(kSCTypeTemplate, QStringLiteral("Vorlage Schrank"));
  ASSERT_NE(lTemplate, nullptr);
  lTemplate->SCData()->Positions()->Append(Article(*PlainRecord("7QX4 100-0TP00"), 10, 2));
  lTemplate->SCData()->Positions()->Append(Article(*PlainRecord("7QX4 100-0TP01"), 20, 3));
  ASSERT_TRUE(lTemplate->Cart()->SaveCart());
  // Read while the template viewer is still open; after the two closing calls it must not be used
  // any more.
  const QString lFile = lTemplate->Filepath();
  lTemplate->CloseForm();
  ASSERT_TRUE(lTemplate->Close());

  // The controller's own hook reads the file.
  vViewer->OnGetTemplate = nullptr;
  EXPECT_FALSE(vViewer->PastePositionsFromTemplate(lFile));
  // A second order is needed because the hook of the first was just removed. NewCart supplies one
  // whose hook is still in place.
  TShoppingCartViewer* lFresh = NewCart(kSCTypeOrder, QStringLiteral("Auftrag B"));
  ASSERT_NE(lFresh, nullptr);
  vFakes.AttachWindow(lFresh);
  // Replaces pricing by a plain success for this viewer too; the recording hook from SetUp belongs
  // to vViewer alone.
  lFresh->OnRecalcData = [](TShoppingCartViewer*, TSCPositionArticle*, TSCRecalcFlags) { return true; };
  Add(lFresh->SCData()->Positions(), 10);
  ASSERT_TRUE(lFresh->PastePositionsFromTemplate(lFile));
  QStringList lPasted;
  for (TSCPosition* lPosition : lFresh->SCData()->Positions()->FlatList().AsVector())
    lPasted << QStringLiteral("%1 %2").arg(lPosition->PosNumber()).arg(lPosition->GetPosContentName());
  const auto lName = [](const char* pNumber) { return PlainRecord(pNumber)->PartNo.GetCompleteNumber(); };
  // The order had article 10, so the template's own 10 and 20 become 20 and 30 and their sequence
  // is kept.
  EXPECT_EQ(lPasted, QStringList({"10 " + lName("7QX2 214-1KG40-0XB0"), "20 " + lName("7QX4 100-0TP00"),
                                  "30 " + lName("7QX4 100-0TP01")}));
}

// The default name is "Gruppe" with the lowest free number. Number 1 is taken at the root and
// number 2 inside another group in lower case, so the search covers the whole tree, ignores case
// and ends at 3.
TEST_F(ShoppingCartViewerTest, ANewGroupTakesTheFirstFreeDefaultNameAndOpensItsDialog) {
  AddGroup(Root(), QStringLiteral("Gruppe 1"));
  AddGroup(AddGroup(Root(), QStringLiteral("Schrank")), QStringLiteral("gruppe 2"));
  // Confirms the dialog without changing the group, so the default name survives.
  vFakes.vDialogs.vOnGroup = [](TSCPositionGroup*) { return true; };
  ASSERT_TRUE(vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITION_CreateGroup")));
  ASSERT_NE(Root()->FindGroupFromName(QStringLiteral("Gruppe 3")), nullptr);
  // The new group belongs directly to the root, although the search for a free name looked into
  // nested groups.
  EXPECT_EQ(Root()->FindGroupFromName(QStringLiteral("Gruppe 3"))->Parent(), Root());
  EXPECT_EQ(vWindow->vFocused, Root()->FindGroupFromName(QStringLiteral("Gruppe 3")));
  ASSERT_FALSE(vFakes.vLog.isEmpty());
  // Only the beginning of the entry is compared; what the dialog fake writes after the name is
  // left open.
  EXPECT_TRUE(vFakes.vLog[0].startsWith("group Gruppe 3 ")) << vFakes.vLog.join(',').toStdString();
}

// Confirming a changed number range renumbers the articles of the group at once: with start 3000
// and step 5, 10 becomes 3000 and 20 becomes 3005.
TEST_F(ShoppingCartViewerTest, AGroupWithANewRangeIsRenumberedWithProgress) {
  TSCPositionGroup* lGroup = AddGroup(Root(), QStringLiteral("Schrank"));
  Add(lGroup, 10);
  Add(lGroup, 20);
  vWindow->vFocused = lGroup;
  vFakes.vDialogs.vOnGroup = [](TSCPositionGroup* pGroup) {
    pGroup->SetPosNumberingSettings(3000, 3999, 5, true);
    return true;
  };
  ASSERT_TRUE(vViewer->DoMenuAction(QStringLiteral("POPSCM_POSITIONGROUP_Edit")));
  EXPECT_EQ(Numbers(), QStringList({"3000", "3005"}));
  EXPECT_EQ(vWindow->vProgressLines, QStringList({"10 -> 3000\r\n", "20 -> 3005\r\n"}));
  // Saved at once.
  EXPECT_TRUE(EntryBytes(vViewer->Filepath(), QStringLiteral("Data.XML")).contains("3005"));
}

// Creating a proposal and exporting to Word log the same export, number 5, but only the proposal
// opens the document. It does so only if the export succeeded and named a file; success without a
// name opens nothing and shows no message.
TEST_F(ShoppingCartViewerTest, CreateProposalOpensTheDocumentOnlyAfterASuccessfulExport) {
  struct TCase {
    const char* Action;
    // What the export fake reports: the result first, then the name of the written file.
    TExportRun Run;
    QStringList Log;
    int Messages;
  } kCases[] = {
      {"MNUSCM_CART_CreateProposal",
       {true, "/tmp/Angebot.docx"},
       {"export 5 Auftrag A", "open /tmp/Angebot.docx"},
       0},
      {"MNUSCM_CART_CreateProposal", {true, ""}, {"export 5 Auftrag A"}, 0},
      {"MNUSCM_CART_CreateProposal", {false, "/tmp/Angebot.docx"}, {"export 5 Auftrag A"}, 1},
      {"MNUSCM_CART_Export_Word", {true, "/tmp/Angebot.docx"}, {"export 5 Auftrag A"}, 0},
      {"MNUSCM_CART_Export_Listfile", {true, "/tmp/a.csv"}, {"export 0 Auftrag A"}, 0},
      {"MNUSCM_CART_Export_PosList", {true, "/tmp/a.csv"}, {"export 1 Auftrag A"}, 0},
      {"MNUSCM_CART_Export_VSR", {true, "/tmp/a.xlsx"}, {"export 2 Auftrag A"}, 0},
      {"MNUSCM_CART_Export_CompleteCart", {true, "/tmp/a.xlsx"}, {"export 3 Auftrag A"}, 0},
      {"MNUSCM_CART_Export_Custom", {true, "/tmp/a.xlsx"}, {"export 4 Auftrag A"}, 0},
  };
  for (const TCase& c : kCases) {
    vFakes.vLog.clear();
    vMessages.vAsked.clear();
    vFakes.vExportRun = c.Run;
    // The command passes the result of the export on to its caller.
    EXPECT_EQ(vViewer->DoMenuAction(QString::fromLatin1(c.Action)), c.Run.Result) << c.Action;
    EXPECT_EQ(vFakes.vLog, c.Log) << c.Action;
    // Fatal on a mismatch, so the text below is read only when a message was really recorded.
    ASSERT_EQ(int(vMessages.vAsked.size()), c.Messages) << c.Action;
    if (c.Messages) {
      EXPECT_EQ(vMessages.vAsked[0].Text, "Der Warenkorb konnte nicht exportiert werden!");
    }
  }
}

// The factories are consulted when a command runs, so removing them after the viewer was created
// is enough. Each command then returns false and shows one message.
TEST_F(ShoppingCartViewerTest, WithoutExportsOrPrintersTheCommandSaysItIsNotAvailable) {
  SetSCExportFactory(nullptr);
  SetSCPrinterFactory(nullptr);
  for (const char* lAction : {"MNUSCM_CART_Export_VSR", "MNUSCM_CART_Print"}) {
    vMessages.vAsked.clear();
    EXPECT_FALSE(vViewer->DoMenuAction(QString::fromLatin1(lAction))) << lAction;
    ASSERT_EQ(vMessages.vAsked.size(), 1u) << lAction;
    EXPECT_EQ(vMessages.vAsked[0].Text, "Diese Funktion ist nicht verfügbar.");
  }
}

// Checks the name rules first, then a real rename, then a cancelled one. An empty error text means
// that the name is accepted.
TEST_F(ShoppingCartViewerTest, RenameRefusesIllegalCharactersAndExistingNamesAndMovesTheLock) {
  // Occupies the name that the table tries. "auftrag b" is refused too, so existing names are
  // compared without case.
  ASSERT_NE(NewCart(kSCTypeOrder, QStringLiteral("Auftrag B")), nullptr);
  const struct {
    const char* Name;
    const char* Error;
  } kNames[] = {
      {"Auftrag/C", "Unerlaubte Zeichen im Namen!"},
      {"Auftrag*", "Unerlaubte Zeichen im Namen!"},
      {"Auftrag B", "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!"},
      {"auftrag b", "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!"},
      {"Auftrag C", ""},
  };
  for (const auto& c : kNames)
    EXPECT_EQ(vViewer->CheckNewCartName(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Error)) << c.Name;

  const QString lOld = vViewer->Filepath();
  vFakes.vDialogs.vInputs = {QStringLiteral("Auftrag C")};
  ASSERT_TRUE(vViewer->RenameCart());
  // The dialog received a check function from the viewer. Calling it here shows that the dialog
  // refuses the same names as CheckNewCartName.
  ASSERT_TRUE(vFakes.vDialogs.vCheck);
  QString lError;
  EXPECT_FALSE(vFakes.vDialogs.vCheck(QStringLiteral("Auftrag B"), lError));
  EXPECT_FALSE(lError.isEmpty());
  const QString lNew = vViewer->Filepath();
  EXPECT_TRUE(lNew.endsWith("Auftrag C.order")) << lNew.toStdString();
  EXPECT_TRUE(QFileInfo::exists(lNew));
  EXPECT_FALSE(QFileInfo::exists(lOld));
  // The lock has to follow the file: a lock left at the old name would block that name, and a
  // missing one would leave the open cart unprotected.
  EXPECT_TRUE(QFileInfo::exists(TSCCartLock::LockFileName(lNew)));
  EXPECT_FALSE(QFileInfo::exists(TSCCartLock::LockFileName(lOld)));
  EXPECT_EQ(vViewer->Name(), "Auftrag C");
  EXPECT_TRUE(vFakes.vLog.contains("title"));

  // Cancelled: nothing renamed.
  vFakes.vDialogs.vInputs.clear();
  EXPECT_FALSE(vViewer->RenameCart());
  EXPECT_EQ(vViewer->Filepath(), lNew);
}

// Changes made while the dialog is open must not reach the file before the user confirms.
// Automatic saving is held for that time and has to be released on every way out, also after a
// cancel.
TEST_F(ShoppingCartViewerTest, NoAutomaticSaveWhileThePositionDialogIsOpen) {
  TSCPositionArticle* lPosition = Add(Root(), 10);
  ASSERT_TRUE(vViewer->Cart()->SaveCart());
  const QByteArray lSaved = EntryBytes(vViewer->Filepath(), QStringLiteral("Data.XML"));
  vWindow->vFocused = lPosition;
  vFakes.vDialogs.vOnPosition = [](TSCPositionArticle* pPosition, bool&) {
    // Twelve changes are enough to trigger an automatic save if none were held; the cart's own
    // tests see one within ten changes.
    for (int i = 0; i < 12; ++i) {
      pPosition->SetPosQty(pPosition->PosQty() + 5);
      pPosition->SetModified(true);
    }
    return false;
  };
  EXPECT_FALSE(vViewer->EditCurrentPosition());
  EXPECT_EQ(EntryBytes(vViewer->Filepath(), QStringLiteral("Data.XML")), lSaved);
  // A hold left behind would switch off automatic saving for the rest of the session.
  EXPECT_FALSE(vViewer->SCData()->AutosaveHeld());

  // OK saves at once.
  vFakes.vDialogs.vOnPosition = [](TSCPositionArticle*, bool&) { return true; };
  EXPECT_TRUE(vViewer->EditCurrentPosition());
  EXPECT_NE(EntryBytes(vViewer->Filepath(), QStringLiteral("Data.XML")), lSaved);
}

// Without a focused position the part number variable is empty. With one, the placeholders in a
// text are replaced by its values.
TEST_F(ShoppingCartViewerTest, TheVariablesOfTheFocusedPositionAndTheCart) {
  TSCPositionArticle* lPosition = Add(Root(), 10);
  EXPECT_EQ(vViewer->GetVarValue(swvPartNo, QString()), QString());
  vWindow->vFocused = lPosition;
  // sweNone inserts the number as it is, unlike the link command, where it arrives
  // percent-encoded.
  EXPECT_EQ(vViewer->ParseText(QStringLiteral("[*PARTNO*]"), sweNone),
            lPosition->PartNo().GetCompleteNumber());
  EXPECT_EQ(vViewer->ParseText(QStringLiteral("[*PARTNOBASE*]"), sweNone),
            lPosition->PartNoBase().GetCompleteNumber());
  EXPECT_EQ(vViewer->ParseText(QStringLiteral("[*DATALANG*]"), sweNone), vRoot->CurrentDataLanguage());
  // Variables without a value here vanish from the text; the placeholder itself must not remain.
  EXPECT_EQ(vViewer->ParseText(QStringLiteral("[*TREETYPE*][*NODEID*][*PROGRAMPATH*]"), sweNone), QString());
}

}  // namespace
