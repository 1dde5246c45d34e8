/*
 * Checks the breadcrumb bar: one button per node from the root to the current one, and a pop-up
 * with the children of the button under the mouse. Enter and leave events are sent by hand and
 * timer ticks are called directly, so no test waits for real time. A tick only counts; opening and
 * closing the pop-up is queued work that runs when posted events are delivered. Log lines and
 * chosen nodes are collected through the controller's hooks.
 */
#include "catalog/ui/BreadcrumbController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "TestSupport.h"
#include "TreeStoreFixture.h"

namespace {

// A window with the bar at the top and room below for the pop-up.
class BreadcrumbTest : public ::testing::Test {
 protected:
  // The window is much taller than the bar, because the pop-up is placed inside it below the
  // buttons.
  void SetUp() override {
    data = navtest::MakeTreeStore();
    window.resize(700, 240);
    // The window owns the bar as its parent. The controller is declared after window and glyph, so
    // it is destroyed before both.
    bar = new QWidget(&window);
    bar->setGeometry(0, 0, 700, 28);
    QPixmap lGlyph(8, 8);
    lGlyph.fill(QColor(96, 103, 111));
    glyph.setPixmap(lGlyph);
    crumbs = std::make_unique<TBreadcrumbController>(bar, &glyph, "DE");
    crumbs->SetOnAddLog([this](const QString& t) { trace << t; });
    crumbs->SetOnChangeNodeSelection([this](TBreadcrumbController*, TLMRTreeNodeItem* n) { chosen << n; });
    window.show();
  }
  TLMRTreeNodeItem* Node(const char* pID) { return navtest::Node(*data, 0, pID); }
  QStringList Captions() const {
    QStringList lTexts;
    for (int i = 0; i < crumbs->ButtonCount(); ++i) lTexts << crumbs->Button(i)->text();
    return lTexts;
  }
  // sendEvent() handles the event before it returns and does not take it over, so a local object
  // will do.
  static void Send(QObject* pTo, QEvent::Type pType) {
    QEvent lEvent(pType);
    QCoreApplication::sendEvent(pTo, &lEvent);
  }
  // Ticks of the pop-up timer, then the queued work they leave.
  void Ticks(int pCount) {
    // All ticks run first and the queued work follows once, for the controller only. Tests that
    // need something to happen in between call TimerTick() themselves.
    for (int i = 0; i < pCount; ++i) crumbs->TimerTick();
    QCoreApplication::sendPostedEvents(crumbs.get());
  }

  std::unique_ptr<TLMRTreeData> data;
  QWidget window;
  QWidget* bar;
  QLabel glyph;
  std::unique_ptr<TBreadcrumbController> crumbs;
  QStringList trace;
  QList<TLMRTreeNodeItem*> chosen;
};

TEST_F(BreadcrumbTest, PathWithAmpersandsShownLiterally) {
  crumbs->SetCurrentNode(Node("L11"));
  // "&&" in a button's text shows one "&": the caption's two stay two.
  EXPECT_EQ(Captions(), (QStringList{"Katalog", "Schalter &&&& Taster", "Schütze"}));
  EXPECT_EQ(crumbs->ButtonCaption(1), "Schalter && Taster");
  // A button carries the key of its node as object name.
  EXPECT_EQ(crumbs->Button(1)->objectName(), "KEY_00_001000_G1");
  // The node already shown leaves the buttons as they are.
  QToolButton* lFirst = crumbs->Button(0);
  crumbs->SetCurrentNode(Node("L11"));
  // The same pointer proves that the buttons were not rebuilt.
  EXPECT_EQ(crumbs->Button(0), lFirst);
  crumbs->SetCurrentNode(nullptr);
  EXPECT_EQ(crumbs->ButtonCount(), 0);
}

TEST_F(BreadcrumbTest, ClickingTheSecondOfFiveButtonsLeavesTwo) {
  crumbs->SetCurrentNode(Node("D2"));
  ASSERT_EQ(crumbs->ButtonCount(), 5);
  // Button 1 is G2, so the three deeper buttons go and the path ends there.
  crumbs->Button(1)->click();
  EXPECT_EQ(crumbs->ButtonCount(), 2);
  EXPECT_EQ(crumbs->CurrentNode(), Node("G2"));
  // Just one entry: setting the node from code is not reported, only the click is.
  EXPECT_EQ(chosen, QList<TLMRTreeNodeItem*>{Node("G2")});
}

TEST_F(BreadcrumbTest, ANarrowBarElidesTheThirdButtonFirst) {
  crumbs->SetCurrentNode(Node("D2"));
  EXPECT_FALSE(Captions().contains(kBreadcrumbElision));
  // Just too narrow for the whole path.
  const int lRight = crumbs->Button(4)->geometry().right();
  bar->resize(lRight - 5, 28);
  EXPECT_EQ(Captions().indexOf(kBreadcrumbElision), 2);
  EXPECT_EQ(Captions().count(kBreadcrumbElision), 1);
  EXPECT_LE(crumbs->Button(4)->geometry().right(), bar->width());
  // The resize alone brings the full caption back; the node is not set again.
  bar->resize(700, 28);
  EXPECT_FALSE(Captions().contains(kBreadcrumbElision));
}

TEST_F(BreadcrumbTest, PopupOpensAfterTwoTicksAndClosesFourTicksAfterLeaving) {
  crumbs->SetCurrentNode(Node("D1"));
  QToolButton* lG2 = crumbs->Button(1);
  Send(bar, QEvent::Enter);
  Send(lG2, QEvent::Enter);
  EXPECT_EQ(crumbs->MouseState(), mbcButton);
  EXPECT_TRUE(crumbs->PopupTimer()->isActive());
  Ticks(1);
  // One tick is not enough. The second opens the pop-up and stops the timer, which has nothing to
  // do until the mouse leaves.
  EXPECT_EQ(crumbs->Popup(), nullptr);
  Ticks(1);
  ASSERT_NE(crumbs->Popup(), nullptr);
  EXPECT_FALSE(crumbs->PopupTimer()->isActive());
  EXPECT_EQ(crumbs->PopupNode(), Node("G2"));
  // One entry per child, by key where it has no German text; below the button.
  const QList<QToolButton*> lEntries = crumbs->Popup()->findChildren<QToolButton*>();
  ASSERT_EQ(lEntries.size(), 3);
  EXPECT_EQ(lEntries[0]->text(), "Motoren");
  EXPECT_EQ(lEntries[2]->text(), "KEY_00_001000_E1");
  // The button's position counts from the bar, the pop-up's from the window, hence the bar's own y
  // is added.
  EXPECT_EQ(crumbs->Popup()->y(), bar->y() + lG2->geometry().bottom());
  EXPECT_EQ(crumbs->Popup()->x(), lG2->x());

  // From the button into the pop-up: it stays.
  Send(lG2, QEvent::Leave);
  Send(crumbs->Popup(), QEvent::Enter);
  Send(lEntries[0], QEvent::Enter);
  EXPECT_EQ(crumbs->MouseState(), mbcPopup);
  EXPECT_FALSE(crumbs->PopupTimer()->isActive());
  // Four ticks would close it if the mouse were outside; over the pop-up they have no effect.
  Ticks(4);
  EXPECT_NE(crumbs->Popup(), nullptr);
  // Leaving it starts the hide countdown.
  Send(lEntries[0], QEvent::Leave);
  EXPECT_EQ(crumbs->MouseState(), mbcOutside);
  Ticks(3);
  EXPECT_NE(crumbs->Popup(), nullptr);
  Ticks(1);
  EXPECT_EQ(crumbs->Popup(), nullptr);
  // The trace prints states as numbers: leaving the button logs 1 to 0, entering the pop-up 0 to
  // 2.
  EXPECT_TRUE(trace.contains("Mouse State 1 Action 4 New State 0"));
  EXPECT_TRUE(trace.contains("Mouse State 0 Action 2 New State 2"));
  EXPECT_TRUE(trace.contains("Hide Popup"));
}

TEST_F(BreadcrumbTest, LeavingTheButtonBeforeTheSecondTickOpensNothing) {
  crumbs->SetCurrentNode(Node("D1"));
  Send(crumbs->Button(2), QEvent::Enter);
  // The leave after this first tick starts a new count, so the four ticks below do not complete
  // the opening.
  crumbs->TimerTick();
  Send(crumbs->Button(2), QEvent::Leave);
  Ticks(4);
  EXPECT_EQ(crumbs->Popup(), nullptr);
  // A leave queued between the second tick and its work wins as well.
  Send(crumbs->Button(2), QEvent::Enter);
  crumbs->TimerTick();
  // The second tick has queued the opening, but nothing is delivered before the leave. The queued
  // work must therefore look at the mouse state again when it runs.
  crumbs->TimerTick();
  Send(crumbs->Button(2), QEvent::Leave);
  QCoreApplication::sendPostedEvents(crumbs.get());
  EXPECT_EQ(crumbs->Popup(), nullptr);
}

TEST_F(BreadcrumbTest, APopupEntryChoosesTheChild) {
  crumbs->SetCurrentNode(Node("G1"));
  Send(crumbs->Button(1), QEvent::Enter);
  Ticks(2);
  ASSERT_NE(crumbs->Popup(), nullptr);
  const QList<QToolButton*> lEntries = crumbs->Popup()->findChildren<QToolButton*>();
  ASSERT_EQ(lEntries.size(), 2);
  ASSERT_TRUE(testsupport::artefactDir().size() > 0);
  ASSERT_TRUE(window.grab().save(testsupport::artefactDir() + "/BreadcrumbPopup.png"));
  // The second child of G1 is L12. The click both closes the pop-up and reports the child, once.
  lEntries[1]->click();
  EXPECT_EQ(crumbs->Popup(), nullptr);
  EXPECT_EQ(chosen, QList<TLMRTreeNodeItem*>{Node("L12")});
}

TEST_F(BreadcrumbTest, ChildrenWithoutATextAreListedByTheirKey) {
  TLMRTreeData lData;
  TLMRTreeType* lTree = lData.AddTreeType(5, 1.0f, 0, {}, "Data_", "", "", "", "");
  // The two texts of a row are German and English. C1 has neither, C2 only the English one, and
  // the bar was made for "DE".
  navtest::AddNodes(lTree, {{"R", "", 0, "Wurzel", "", 0, 0, ""},
                            {"C1", "R", 1, "", "", 0, 0, ""},
                            {"C2", "R", 2, "", "only English", 0, 0, ""}});
  // Links the nodes to their parents; without it C1 would have no path to show.
  ASSERT_TRUE(lData.DataLoaded());
  crumbs->SetCurrentNode(lTree->GetTreeNode("C1"));
  EXPECT_EQ(Captions(), (QStringList{"Wurzel", "KEY_05_001000_C1"}));
  Send(crumbs->Button(0), QEvent::Enter);
  Ticks(2);
  ASSERT_NE(crumbs->Popup(), nullptr);
  QStringList lTexts;
  for (const QToolButton* b : crumbs->Popup()->findChildren<QToolButton*>()) lTexts << b->text();
  // C2 appears by its key too: the English text does not stand in for the missing German one.
  EXPECT_EQ(lTexts, (QStringList{"KEY_05_001000_C1", "KEY_05_001000_C2"}));
}

}  // namespace
