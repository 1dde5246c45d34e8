/*
 * Drives the window controller with fake windows that write each call into a shared log. The
 * controller gets a factory, and for a new article it creates a window, initialises it, loads the
 * article and shows it; an article that is already open gets the focus instead. The tests play the
 * user by calling the callbacks the controller has set on a window, such as OnActivate or OnClose.
 * They then compare the log, the number of living windows and the list change counter.
 */
#include "catalog/ProductDetailsWindowController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "articles/PartNoPMDDataLMR.h"

namespace {

// What the fake windows did, shared with the test.
struct TLog {
  // One entry per call, verb first, so tests can filter by verb or compare the exact order.
  QStringList Calls;
  // Goes up in the fake's constructor and down in its destructor, which shows when the controller
  // really frees a window.
  int Alive = 0;
};

class TFakeWindow : public IProductDetailsWindow {
 public:
  TFakeWindow(TLog& pLog, bool pInitOK, bool pLoadOK) : vLog(pLog), vInitOK(pInitOK), vLoadOK(pLoadOK) {
    ++vLog.Alive;
  }
  ~TFakeWindow() override { --vLog.Alive; }
  bool Init() override { return vInitOK; }
  bool LoadData(const tPartNoPMDRawDataLMR& pData) override {
    // Logged before the failure check, so a refused load leaves an entry too. In that case vData
    // stays empty and Key() returns an empty string.
    vLog.Calls << QStringLiteral("load ") + pData.PartNo.GetCompleteNumber();
    if (!vLoadOK) return false;
    // Keeps its own copy, because the tests pass temporary articles that are gone once the show
    // call returns. Key() and Data() rest on this copy.
    vData = std::make_unique<tPartNoPMDRawDataLMR>(pData);
    return true;
  }
  bool ShowData(QPoint pPosition, const tPartNoPMDRawDataLMR*, bool pModal) override {
    // The position has to be stored, since the controller reads it back through FrameGeometry() to
    // place the next window.
    vGeometry.moveTopLeft(pPosition);
    vLog.Calls
        << QStringLiteral("show %1,%2%3").arg(pPosition.x()).arg(pPosition.y()).arg(pModal ? " modal" : "");
    return true;
  }
  QString Key() const override { return vData ? vData->PartNo.GetCompleteNumber() : QString(); }
  const tPartNoPMDRawDataLMR* Data() const override { return vData.get(); }
  void Focus() override { vLog.Calls << QStringLiteral("focus ") + Key(); }
  QRect FrameGeometry() const override { return vGeometry; }
  void CopyToClipboard() override { vLog.Calls << QStringLiteral("copy ") + Key(); }
  void CopyImageToClipboard() override { vLog.Calls << QStringLiteral("image ") + Key(); }
  bool SaveImageToFile() override {
    vLog.Calls << QStringLiteral("save ") + Key();
    // Reports failure on purpose, so a test can see that the controller hands on the window's
    // result.
    return false;
  }

 private:
  TLog& vLog;
  bool vInitOK, vLoadOK;
  std::unique_ptr<tPartNoPMDRawDataLMR> vData;
  QRect vGeometry{0, 0, 600, 400};
};

std::unique_ptr<tPartNoPMDRawDataLMR> Article(const char* pNumber, bool pLoaded = true) {
  auto r = std::make_unique<tPartNoPMDRawDataLMR>(QString::fromLatin1(pNumber), pmdtPartNo);
  r->PartNo = tPartNoRec::Create(QString::fromLatin1(pNumber));
  r->LOADED = pLoaded;
  return r;
}

class DetailsControllerTest : public ::testing::Test {
 protected:
  // The factory reads initOK and loadOK each time it runs, so a test can change them between two
  // calls on the same controller.
  DetailsControllerTest()
      : controller([this] { return std::make_unique<TFakeWindow>(log, initOK, loadOK); }) {
    controller.OnWindowListChanged = [this] { ++listChanges; };
    controller.OnWorkArea = [] { return QRect(0, 0, 1000, 800); };
    controller.TitleButton = QSize(20, 30);
  }
  // Declared before the controller and so destroyed after it. Windows still open at the end of a
  // test count down log.Alive in their destructors and need the log to exist.
  TLog log;
  bool initOK = true;
  bool loadOK = true;
  int listChanges = 0;
  TProductDetailsWindowController controller;
};

}  // namespace

TEST_F(DetailsControllerTest, OneWindowPerArticle) {
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 214-1KG40-0XB0")));
  // A second article object with the same number: windows are matched by key, not by the object's
  // address.
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 214-1KG40-0XB0")));
  EXPECT_EQ(controller.PartNoWindowCount(), 1);
  // Giving the focus to an open window does not count as a change of the list.
  EXPECT_EQ(listChanges, 1);
  EXPECT_EQ(log.Calls, (QStringList{"load 7QX2 214-1KG40-0XB0", "show 100,50", "focus 7QX2 214-1KG40-0XB0"}));
}

TEST_F(DetailsControllerTest, WhatOpensNoWindow) {
  struct TCase {
    const char* Name;
    bool Loaded, InitOK, LoadOK;
  } kCases[] = {{"not loaded", false, true, true},
                {"init fails", true, false, true},
                {"load fails", true, true, false}};
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    initOK = c.InitOK;
    loadOK = c.LoadOK;
    EXPECT_FALSE(controller.ShowArticleDetails(*Article("7QX2 300-0AA10", c.Loaded)));
    EXPECT_EQ(controller.PartNoWindowCount(), 0);
    // Zero without running the event loop, so a window that fails to open is freed within the
    // call.
    EXPECT_EQ(log.Alive, 0);
  }
  EXPECT_EQ(listChanges, 0);
}

TEST_F(DetailsControllerTest, WindowsCascadeFromTheLastActivated) {
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA00")));
  // Stands in for the window becoming active. The cascade starts from this window: 100 + 20 and 50
  // + 30 give the 120,80 of the next one.
  controller.GetArticleDetailsWindow(0)->OnActivate();
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA01")));
  controller.GetArticleDetailsWindow(1)->OnActivate();
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA02")));
  EXPECT_EQ(log.Calls.filter("show"), (QStringList{"show 100,50", "show 120,80", "show 140,110"}));
  // Closing the last activated one starts again at the corner.
  controller.GetArticleDetailsWindow(1)->OnClose();
  EXPECT_EQ(controller.GetNextPartNoWindowPoint(), QPoint(100, 50));
}

TEST_F(DetailsControllerTest, ClosingRemovesAndFreesAfterwards) {
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA00")));
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA01")));
  // OnClose runs as a callback of the window itself, so freeing the window at once would destroy
  // the object whose callback is still running. It leaves the list now and is freed by the event
  // loop later.
  controller.GetArticleDetailsWindowFromKey("7QX2 100-0AA00")->OnClose();
  EXPECT_EQ(controller.WindowKeys(), QStringList{"7QX2 100-0AA01"});
  // Two openings and one closing.
  EXPECT_EQ(listChanges, 3);
  EXPECT_EQ(log.Alive, 2);  // still closing
  QCoreApplication::processEvents();
  EXPECT_EQ(log.Alive, 1);
  EXPECT_EQ(controller.GetArticleDetailsWindowFromKey("7QX2 100-0AA00"), nullptr);
  EXPECT_EQ(controller.GetArticleDetailsWindow(1), nullptr);
  EXPECT_EQ(controller.GetArticleDetailsWindow(-1), nullptr);
}

TEST_F(DetailsControllerTest, TheWindowListMenuFocusesByCaption) {
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA00")));
  // Menu texts can carry an ampersand as shortcut mark, so it is dropped before the comparison.
  // The next line leaves out the last digit and must match nothing, as a partial number is not
  // enough.
  controller.ActivateWindowFromMenu(QStringLiteral("7QX2 100-0AA&00"));
  controller.ActivateWindowFromMenu(QStringLiteral("7QX2 100-0AA0"));
  EXPECT_EQ(log.Calls.filter("focus"), QStringList{"focus 7QX2 100-0AA00"});
}

TEST_F(DetailsControllerTest, TheCartButtonReachesTheCatalogue) {
  QStringList lPut;
  controller.OnArticleIntoShoppingCart = [&](IProductDetailsWindow*, const tPartNoPMDRawDataLMR& pData,
                                             int pQty, bool pQuiet) {
    lPut << QStringLiteral("%1 x%2%3")
                .arg(pData.PartNo.GetCompleteNumber())
                .arg(pQty)
                .arg(pQuiet ? " quiet" : "");
    return true;
  };
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA00")));
  // The window passes just the quantity. The controller adds the window's article and a quiet flag
  // of false, hence no " quiet" in the expected text.
  controller.GetArticleDetailsWindow(0)->OnIntoShoppingCart(15);
  EXPECT_EQ(lPut, QStringList{"7QX2 100-0AA00 x15"});
}

TEST_F(DetailsControllerTest, CopiesBuildAWindowUnseen) {
  EXPECT_TRUE(controller.CopyArticleDetailsToClipboard(*Article("7QX2 100-0AA00")));
  EXPECT_TRUE(controller.CopyArticleImageTo(false, *Article("7QX2 100-0AA00")));
  // With true the picture goes to a file, with false to the clipboard. The false result comes from
  // the fake's SaveImageToFile.
  EXPECT_FALSE(controller.CopyArticleImageTo(true, *Article("7QX2 100-0AA00")));
  EXPECT_EQ(log.Calls.filter("show"), QStringList());
  // The pattern leaves out the load entries, which are logged for each of these windows as well.
  EXPECT_EQ(log.Calls.filter(QRegularExpression("^(copy|image|save)")),
            (QStringList{"copy 7QX2 100-0AA00", "image 7QX2 100-0AA00", "save 7QX2 100-0AA00"}));
  EXPECT_EQ(log.Alive, 0);
  loadOK = false;
  EXPECT_FALSE(controller.CopyArticleDetailsToClipboard(*Article("7QX2 100-0AA00")));
  EXPECT_EQ(controller.PartNoWindowCount(), 0);
}

TEST_F(DetailsControllerTest, ReloadGivesEachWindowItsOwnArticle) {
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA00")));
  ASSERT_TRUE(controller.ShowArticleDetails(*Article("7QX2 100-0AA01")));
  // Drops the entries from opening, so that what remains comes from the reload alone.
  log.Calls.clear();
  int lRefreshed = 0;
  // The callback gets a changeable article and runs once for each window. The loads below show
  // that no window receives another one's article.
  controller.ReloadAll([&](tPartNoPMDRawDataLMR&) { ++lRefreshed; });
  EXPECT_EQ(lRefreshed, 2);
  EXPECT_EQ(log.Calls, (QStringList{"load 7QX2 100-0AA00", "load 7QX2 100-0AA01"}));
}
