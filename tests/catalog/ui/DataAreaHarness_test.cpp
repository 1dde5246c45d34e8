// The data area of a catalogue window on a freshly generated demo
// installation: which tabs its nodes show, the product page with its page
// selector, the world button; screenshots of the tabs in artefacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "../../foundation/ui/WebEngineAsan.h"
#include "articles/IPCConfiguratorController.h"
#include "catalog/pages/LMRDataHTMLCreator.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "foundation/db/URLController.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace {

const QString kProximity = QStringLiteral("0010103040");  // a leaf with articles and a product page

// Each test gets its own frame and controller on the suite's shared root. The controller's
// callbacks record grid loads and write product pages into the scratch folder, so the tests need
// neither a real grid nor the program's page folder.
class DataAreaHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    lang = root->CurrentDataLanguage();
    frame = std::make_unique<TFraLMRDataArea>();
    frame->resize(1100, 700);
    area = std::make_unique<TDataAreaControllerLMR>(frame.get(), root->URLData(), lang);
    ASSERT_TRUE(frame->Init(root->LStringHook()));
    ASSERT_TRUE(area->Init());
    ASSERT_TRUE(pages.Init(root->PathController()->DataPath() + "Settings/Stylesheets/CSS/",
                           root->LMRDataController()));
    // Notes a load as tab number and node key, such as "0:" followed by the key. A second load or
    // one for another tab would therefore change the list.
    area->OnLoadGrid = [this](int pTab, const TDataAreaControllerLMR::TNode& pNode) {
      grids << QStringLiteral("%1:%2").arg(pTab).arg(pNode.Key);
    };
    // Returns the path of the page it wrote, or an empty string when the node has no data or the
    // file cannot be written. The page selector test rebuilds the same path from the same file
    // name call.
    area->OnCreateProductInformationFile = [this](const TDataAreaControllerLMR::TNode& pNode, bool) {
      if (!pNode.Data) return QString();
      const QString lFile =
          dir->path() + "/pages/" + pages.GetTemporaryNodeFilename(lang, *pNode.Data, false);
      const QString lText = pages.CreateLMRDataHTMLString(lang, *pNode.Data, nullptr, QString());
      return testsupport::writeFile(lFile, lText.toUtf8()) ? lFile : QString();
    };
    // The text is copied first because replace changes the string in place. The node is asked for
    // at the time of the call, so the placeholder gets the key of the node then shown.
    area->SetOnParse([this](const QString& pText, TSWVarEncodeType) {
      return QString(pText).replace("[*NODEID*]", area->CurrentNode().Key).replace("[*DATALANG*]", lang);
    });
    frame->show();
  }
  // The open function is static and would outlive the test, while the one set below refers to a
  // local list. It is reset after each test, including one that ended early.
  void TearDown() override { TURLController::SetOpenURLFunction({}); }

  // Builds the node as a tree would hand it over. The ID also serves as the title, which is why
  // the title label is compared with the ID.
  TDataAreaControllerLMR::TNode Node(int pType, const QString& pID) {
    const TLMRTreeKey lKey = TLMRTreeKey::Create(pType, 1.0f, pID);
    TDataAreaControllerLMR::TNode n;
    n.Key = lKey.GetKeyStr();
    n.Title = pID;
    n.TreeType = pType;
    n.Data = root->LMRNodeDataController()->GetNodeData(lKey);
    return n;
  }
  // Tells which tabs are offered, not which one is current. An array is returned so that all four
  // can be compared at once.
  std::array<bool, 4> Tabs() const {
    std::array<bool, 4> r{};
    for (int i = 0; i < 4; ++i) r[size_t(i)] = frame->apcData->isTabVisible(i);
    return r;
  }
  // Pending events are handled first so that layout and painting have caught up before the picture
  // is taken. Only the saving is checked, not the content.
  void Shot(const QString& pName) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(testsupport::artefactDir() + "/" + pName));
  }

  QString lang;
  std::unique_ptr<TFraLMRDataArea> frame;
  // Holds a plain pointer to the frame. Declared after it, so it is destroyed first.
  std::unique_ptr<TDataAreaControllerLMR> area;
  TLMRDataHTMLCreator pages;
  QStringList grids;
};

TEST_F(DataAreaHarnessTest, ALeafWithOrderDataShowsItsTabsAndLoadsTheActiveOne) {
  const auto n = Node(0, kProximity);
  ASSERT_TRUE(n.Data);
  ASSERT_TRUE(area->ShowNodeItem(n));
  EXPECT_EQ(frame->LaTitle->text(), kProximity);
  const auto lTabs = Tabs();
  EXPECT_TRUE(lTabs[0]);
  // Tab 2 shows when the node has HTML data, and also as the fallback when tab 3 is hidden. It is
  // absent only when there is no HTML and tab 3 is there.
  EXPECT_EQ(lTabs[2], n.Data->NodeHasData(lang, ndtHTM) || !lTabs[3]);
  // The static rule worked out from the same data must match what the frame really shows.
  EXPECT_EQ(lTabs,
            TDataAreaController::TabVisibility(TDataAreaController::NodeContent(n.Data.get(), lang, false)));
  // The first tab is active and its grid loaded.
  EXPECT_EQ(area->GetCurrentTab(), 0);
  EXPECT_EQ(grids, QStringList{"0:" + n.Key});
  Shot("dataarea-orderdata.png");
  area->SetCurrentTab(2);
  Shot("dataarea-productinformation.png");
  // The same node again reloads nothing.
  EXPECT_FALSE(area->ShowNodeItem(n));
}

TEST_F(DataAreaHarnessTest, ThePageSelectorJumpsToTheAnchors) {
  const auto n = Node(0, kProximity);
  ASSERT_TRUE(area->ShowNodeItem(n));
  area->SetCurrentTab(2);
  QComboBox* lSelector = frame->cxCoTabSelectionHTM;
  ASSERT_GE(lSelector->count(), 1);
  EXPECT_FALSE(lSelector->itemText(0).contains('&'));
  EXPECT_TRUE(frame->webLMData->url().isLocalFile());
  const int lLast = lSelector->count() - 1;
  // An item's data hold the name of its anchor. Choosing the last item must put that name into the
  // address as its fragment.
  area->PageSelected(lLast);
  EXPECT_EQ(frame->webLMData->url().fragment(), lSelector->itemData(lLast).toString());
  // Only the paths are compared, since the fragment has changed. The same file must still be
  // loaded after the jump.
  EXPECT_EQ(
      frame->webLMData->url().path(),
      QUrl::fromLocalFile(dir->path() + "/pages/" + pages.GetTemporaryNodeFilename(lang, *n.Data, false))
          .path());
}

TEST_F(DataAreaHarnessTest, ANodeWithoutDataShowsOnlyTheProductPage) {
  // A node the data pages do not know: its (empty) data offer nothing.
  auto n = Node(0, QStringLiteral("NO-SUCH-NODE"));
  ASSERT_TRUE(area->ShowNodeItem(n));
  // Nothing is on offer for tab 3, so the product page in tab 2 appears as the fallback.
  EXPECT_EQ(Tabs(), (std::array<bool, 4>{false, false, true, false}));
  // Asking for the hidden order-data tab ends on the product page.
  area->SetCurrentTab(0);
  EXPECT_EQ(area->GetCurrentTab(), 2);
  EXPECT_TRUE(grids.isEmpty());
  // Tab 2 is current at this point, so the selector is hidden for its own sake and not because its
  // page lies behind another tab.
  EXPECT_FALSE(frame->cxCoTabSelectionHTM->isVisibleTo(frame.get()));
}

TEST_F(DataAreaHarnessTest, TheWorldButtonOpensTheTreeTypesURL) {
  QStringList opened;
  // Catches the address in place of a browser and reports success. It refers to the local list,
  // hence the reset in TearDown.
  TURLController::SetOpenURLFunction([&](const QUrl& pURL) {
    opened << pURL.toString();
    return true;
  });
  ASSERT_TRUE(area->ShowNodeItem(Node(0, kProximity)));
  EXPECT_TRUE(area->WorldButtonClick());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].startsWith("http://127.0.0.1:8765/products/?node=KEY_00_001000_" + kProximity))
      << opened[0].toStdString();
  // A tree type without a world button opens nothing.
  ASSERT_TRUE(area->ShowNodeItem(Node(2, kProximity)));
  EXPECT_FALSE(area->WorldButtonClick());
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(DataAreaHarnessTest, ATruncatedNodePictureHidesTheImagePanel) {
  const QString lPicture = root->PathController()->DataPath() + "Settings/Default/Default.jpg";
  const QByteArray lBytes = testsupport::readFile(lPicture);
  // Makes sure that the first 120 bytes are a real cut. The copy then exists and begins like a
  // picture but ends too early to be read.
  ASSERT_GT(lBytes.size(), 200);
  const QString lTruncated = dir->path() + "/Truncated.jpg";
  ASSERT_TRUE(testsupport::writeFile(lTruncated, lBytes.left(120)));
  QString lImage = lPicture;
  // The path is captured by reference, so assigning lImage later switches the picture without
  // setting the callback again.
  area->OnNodeImageFile = [&](const TDataAreaControllerLMR::TNode&) { return lImage; };
  TLogCapture log;
  ASSERT_TRUE(area->ShowNodeItem(Node(0, QStringLiteral("NO-SUCH-NODE"))));
  EXPECT_TRUE(frame->paNodeImage->isVisible());
  EXPECT_EQ(area->CurrentNodeImagePath(), lPicture);
  Shot("dataarea-nodeimage.png");
  // The enlarged picture and back.
  const int lWidth = frame->paNodeImage->width();
  area->NodeImageClick();
  // The first click doubles the panel's width and the second restores it.
  EXPECT_EQ(frame->paNodeImage->width(), 2 * lWidth);
  area->NodeImageClick();
  EXPECT_EQ(frame->paNodeImage->width(), lWidth);
  lImage = lTruncated;
  // Another node than before is needed: showing the current one again reloads nothing, so the new
  // picture would not be asked for.
  ASSERT_TRUE(area->ShowNodeItem(Node(0, kProximity)));
  // This node opens on its first tab. Tab 2 is the one on which the panel was visible above, so a
  // hidden panel now comes from the picture and not from the choice of tab.
  area->SetCurrentTab(2);
  EXPECT_FALSE(frame->paNodeImage->isVisible());
  EXPECT_TRUE(area->CurrentNodeImagePath().isEmpty());
  EXPECT_TRUE(log.Contains("Node picture " + lTruncated + " could not be read"));
}

}  // namespace
