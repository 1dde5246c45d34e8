// Article details windows and the timed notice on a freshly generated demo
// installation, as the catalogue window opens them. Screenshots of a
// details window and of a warning notice in artefacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "../../foundation/ui/WebEngineAsan.h"
#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "articles/PartNoPMDDataLMR.h"
#include "catalog/ProductDetailsWindowController.h"
#include "catalog/grid/PartNoDataViewDefinition.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoProductDetails.h"
#include "catalog/ui/LMRCatalogDesktop.h"
#include "catalog/ui/LMRCatalogDetails.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "demo/DemoArticleCases.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"

namespace {

// Gives each test its own catalogue window with details attached, on top of the root that the base
// suite provides.
class ProductDetailsHarnessTest : public catalogtest::DemoRootSuite {
 protected:
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    window = TLMRCatalogWindow::Create(root);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Start());
    // Made for a window that has already started, then handed to it as a plain pointer; the
    // fixture remains the owner.
    details = std::make_unique<TLMRCatalogDetails>(window.get());
    window->SetDetails(details.get());
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The save function is static and would outlast the test, while the lambdas set here refer to
    // local variables of the test.
    TFoProductDetails::SetSaveFileFunction({});
    // Detach before destroying, or the window would keep a pointer to a deleted object.
    window->SetDetails(nullptr);
    details.reset();
    window->Form()->close();
    window->DeInit();
    window.reset();
    QCoreApplication::processEvents();
  }
  TFoProductDetails* Shown(int pIndex) const {
    // The index follows the order of opening. The cast gives null for a null window or one of
    // another type, so callers can check the result.
    return dynamic_cast<TFoProductDetails*>(details->Controller()->GetArticleDetailsWindow(pIndex));
  }
  static QStringList Captions(const TProductDetailsModel* pModel) {
    QStringList l;
    for (const TProductDetailsRow& r : pModel->Rows()) l << r.Caption;
    return l;
  }
  // The details view's captions of one tag, as the window resolves them.
  QStringList ViewCaptions(const char* pTag) const {
    QStringList l;
    const tLMRViewDefinition* lView = root->ArticleDetailsView();
    for (int i = 0; i < lView->ColCount(); ++i) {
      const tLMRViewColumnDefinition c = lView->GetLMRViewColumnDefinition(i);
      // Several columns may carry the same tag; their texts are collected in view order, which
      // makes value(0) the first caption of the first such column.
      if (c.TAG != QLatin1String(pTag)) continue;
      for (const tLMRViewTextDefinition& t : c.Text)
        l << root->LStringHook()(t.HeaderCaption.Value, QString(), t.HeaderCaption.Value);
    }
    return l;
  }
  void Shot(QWidget* pWidget, const QString& pName) {
    // Lets pending layout and paint events finish, so the picture shows the current state.
    QCoreApplication::processEvents();
    QDir().mkpath(testsupport::artefactDir());
    EXPECT_TRUE(pWidget->grab().save(testsupport::artefactDir() + "/" + pName));
  }

  std::unique_ptr<TLMRCatalogWindow> window;
  std::unique_ptr<TLMRCatalogDetails> details;
};

}  // namespace

TEST_F(ProductDetailsHarnessTest, AWindowShowsTheDetailsView) {
  ASSERT_TRUE(details->ShowArticle(kDemoCasePlain));
  TFoProductDetails* w = Shown(0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Key(), QString::fromLatin1(kDemoCasePlain));
  EXPECT_TRUE(w->windowTitle().startsWith(kDemoCasePlain));
  // Every row's caption comes from the view's columns of its tag.
  const QStringList lBase = Captions(w->vBaseModel), lPrices = Captions(w->vPriceModel);
  // Without these two checks, the loops below would pass on empty lists without testing anything.
  ASSERT_FALSE(lBase.isEmpty());
  ASSERT_FALSE(lPrices.isEmpty());
  for (const QString& c : lBase) EXPECT_TRUE(ViewCaptions("basedata").contains(c)) << c.toStdString();
  for (const QString& c : lPrices) EXPECT_TRUE(ViewCaptions("pricedata").contains(c)) << c.toStdString();
  // A row for each base-data value the article has.
  const tLMRViewDefinition* lView = root->ArticleDetailsView();
  for (int i = 0; i < lView->ColCount(); ++i) {
    const tLMRViewColumnDefinition c = lView->GetLMRViewColumnDefinition(i);
    if (c.TAG != QLatin1String("basedata")) continue;
    for (const tLMRViewTextDefinition& t : c.Text) {
      // The view's field name is first parsed into the name under which the article data holds the
      // value.
      const QString lValue = w->Data()->GetValueFromPMDName(window->Parse(t.FieldName, sweNone));
      const QString lCaption = root->LStringHook()(t.HeaderCaption.Value, QString(), t.HeaderCaption.Value);
      // Checks both directions: a filled value must have its row, and a value that is empty or
      // only blanks must have none.
      EXPECT_EQ(lBase.contains(lCaption), !lValue.trimmed().isEmpty())
          << t.FieldName.toStdString() << " " << window->Parse(t.FieldName, sweNone).toStdString();
    }
  }
  // Technical data, titled by their tree (not one of the loaded trees here).
  EXPECT_TRUE(w->paTecData->isVisible());
  EXPECT_EQ(w->elLaTechDataTitle->text(), QStringLiteral("Technische Daten ()"));
  // Also guards the access to item 0 below.
  ASSERT_GT(w->Data()->TecData().Count(), 0);
  EXPECT_EQ(w->cxTreeListTechData->topLevelItemCount(), w->Data()->TecData().Count());
  EXPECT_EQ(w->cxTreeListTechData->topLevelItem(0)->text(1), w->Data()->TecData().Items(0)->Value());
  // Groups are the view's column captions, all expanded.
  EXPECT_TRUE(w->gtvProductDetails->isExpanded(w->vBaseModel->index(0, 0)));
  // Prices with two decimals in the shown currency.
  for (const TProductDetailsRow& r : w->vPriceModel->Rows())
    if (r.Caption == ViewCaptions("pricedata").value(0))
      EXPECT_TRUE(QRegularExpression(R"(\d[,.]\d\d$)").match(r.Value).hasMatch()) << r.Value.toStdString();
  // The large picture with its subtitle.
  EXPECT_FALSE(w->Picture().isNull());
  EXPECT_NE(w->ImgProduct->pixmap().isNull(), true);
  EXPECT_TRUE(w->paOrder->isVisible());
  window->UpdateWindowListMenu();
  EXPECT_EQ(details->WindowList(), QStringList{kDemoCasePlain});
  Shot(w, "ProductDetails.png");
}

TEST_F(ProductDetailsHarnessTest, OpeningAgainFocusesTheOpenWindow) {
  ASSERT_TRUE(details->ShowArticle(kDemoCasePlain));
  ASSERT_TRUE(details->ShowArticle(kDemoCaseVariant));
  // The third call still succeeds but adds no window: the list keeps two entries, in the order of
  // opening.
  ASSERT_TRUE(details->ShowArticle(kDemoCasePlain));
  EXPECT_EQ(details->WindowList(), (QStringList{kDemoCasePlain, kDemoCaseVariant}));
  Shown(0)->close();
  QCoreApplication::processEvents();
  // The entry goes away with its window, so the variant article moves up to the first place.
  EXPECT_EQ(details->WindowList(), QStringList{kDemoCaseVariant});
}

TEST_F(ProductDetailsHarnessTest, TheNextWindowCascadesFromTheLastActivated) {
  ASSERT_TRUE(details->ShowArticle(kDemoCasePlain));
  TFoProductDetails* lFirst = Shown(0);
  const QRect lWork = lFirst->screen()->availableGeometry();
  // A small window well inside the work area leaves room for one more step to the right and down.
  lFirst->resize(300, 200);
  lFirst->move(lWork.topLeft() + QPoint(100, 50));
  lFirst->OnActivate();  // as the window system reports it
  // One cascade step is a title bar height in both directions. With a bar of 24 pixels and a work
  // area starting at 0, 0, the second window belongs at 124, 74.
  const int lStep = lFirst->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  ASSERT_TRUE(details->ShowArticle(kDemoCaseVariant));
  EXPECT_EQ(Shown(1)->pos(), lFirst->frameGeometry().topLeft() + QPoint(lStep, lStep));
  // At the work area's right and lower edge the cascade starts again.
  lFirst->move(lWork.right() - 300, lWork.bottom() - 200);
  lFirst->OnActivate();
  ASSERT_TRUE(details->ShowArticle(kDemoCaseMetal));
  // The restart position is expected as plain 100, 50, without adding the work area's origin.
  EXPECT_EQ(Shown(2)->pos(), QPoint(100, 50));
}

TEST_F(ProductDetailsHarnessTest, QuantitiesAgainstMinimumFive) {
  ASSERT_TRUE(details->ShowArticle(kDemoCaseMetal));
  TFoProductDetails* w = Shown(0);
  ASSERT_EQ(w->MinimumQuantity(), 5);
  // The field starts at the minimum and steps by it, so the arrows move from one multiple of five
  // to the next.
  EXPECT_EQ(w->edQuantity->value(), 5);
  EXPECT_EQ(w->edQuantity->singleStep(), 5);
  struct TCase {
    const char* Typed;
    bool Enabled;
    const char* Message;  // part of the error label, empty for none
  } kCases[] = {
      {"7", false, "Vielfaches"},
      {"10000", false, "zwischen 1 und 9999"},
      {"10", true, ""},
      {"5", true, ""},
  };
  // 7 is in range but no multiple of 5; 10000 is a multiple but above 9999, so it must bring the
  // range message. 10 and 5 satisfy both rules.
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Typed);
    // Typing must replace the old number; otherwise the 7 would be added to the digits already
    // there.
    w->edQuantity->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(w->edQuantity, c.Typed);
    // The field must keep the typed text even when it is invalid, neither refusing keys nor
    // correcting the number; the label and the button report the error instead.
    EXPECT_EQ(w->edQuantity->text(), QString::fromLatin1(c.Typed));
    EXPECT_EQ(w->btIntoShoppingCart->isEnabled(), c.Enabled);
    // An empty message means that the label must be empty too, so an earlier case's error has to
    // disappear.
    if (*c.Message)
      EXPECT_TRUE(w->LaQtyError->text().contains(QString::fromUtf8(c.Message)))
          << w->LaQtyError->text().toStdString();
    else
      EXPECT_TRUE(w->LaQtyError->text().isEmpty());
  }
}

TEST_F(ProductDetailsHarnessTest, AnArticleThatCannotBeOrderedHasNoOrderPanel) {
  ASSERT_TRUE(details->ShowArticle(kDemoCaseOld));
  TFoProductDetails* w = Shown(0);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->paOrder->isVisible());
  // The title of such an article ends with an addition in brackets, while it starts with the
  // article number for an ordinary one.
  EXPECT_TRUE(w->windowTitle().endsWith(")"));
}

TEST_F(ProductDetailsHarnessTest, CopyingGivesCaptionTabValueLinesBaseDataFirst) {
  QString lComplete;
  // Loads the article without opening a window; the empty window list further down confirms it.
  ASSERT_TRUE(details->LoadArticle(kDemoCasePlain, false, lComplete));
  // Known contents make a copy that did nothing visible: "before" has no line end and fails the
  // check below.
  QApplication::clipboard()->setText("before");
  details->ArticleDataToClipboard();
  const QString lText = QApplication::clipboard()->text();
  EXPECT_EQ(details->WindowList(), QStringList());
  ASSERT_TRUE(lText.endsWith("\r\n"));
  // Dropping the last line end first keeps split from returning an empty extra line, which would
  // fail the two-part check.
  const QStringList lLines = lText.chopped(2).split("\r\n");
  const QStringList lBase = ViewCaptions("basedata"), lPrices = ViewCaptions("pricedata");
  // Index of the first price line, or -1 while none has been met.
  int lSeenPrice = -1;
  for (int i = 0; i < lLines.size(); ++i) {
    const QStringList lParts = lLines[i].split('\t');
    ASSERT_EQ(lParts.size(), 2) << lLines[i].toStdString();
    // A line break inside a caption would tear the copied line apart.
    EXPECT_FALSE(lParts[0].contains('\n'));
    // A caption found in both groups counts as base data, so only captions that belong to prices
    // alone mark the start of the prices.
    if (lPrices.contains(lParts[0]) && !lBase.contains(lParts[0])) {
      if (lSeenPrice < 0) lSeenPrice = i;
    } else {
      EXPECT_LT(lSeenPrice, 0) << "base data after prices: " << lLines[i].toStdString();
    }
  }
  // With two base lines before the first price the index is 2. A value of -1 would mean no prices
  // at all, and 0 no base data before them.
  EXPECT_GT(lSeenPrice, 0);
}

TEST_F(ProductDetailsHarnessTest, BadPicturesShowNoPicture) {
  QString lComplete;
  ASSERT_TRUE(details->LoadArticle(kDemoCasePlain, false, lComplete));
  const tPartNoPMDRawDataLMR& lLoaded = details->Data();
  // The cases shorten this thumbnail, so they would prove nothing if the article had none.
  ASSERT_FALSE(lLoaded.ImageSmall().DataString.isEmpty());
  struct TCase {
    const char* Name;
    const char* Large;
    int ThumbBytes;  // -1 whole, 0 none
    bool Picture;
  } kCases[] = {
      {"thumbnail only", "", -1, true},
      {"missing large, whole thumbnail", "NO_SUCH_PICTURE.jpg", -1, true},
      {"missing large, truncated thumbnail", "NO_SUCH_PICTURE.jpg", 200, false},
      {"truncated thumbnail", "", 200, false},
      {"nothing", "", 0, false},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Each case alters a copy made afresh from the loaded article.
    tPartNoPMDRawDataLMR lData(lLoaded);
    lData.ImageLinkLarge = TAtomarString::Create(QString::fromLatin1(c.Large));
    // -1 leaves the thumbnail whole and must not reach truncate; 0 empties it, and 200 keeps only
    // its beginning, which must not count as a picture.
    if (c.ThumbBytes >= 0) lData.ImageSmall().DataString.truncate(c.ThumbBytes);
    // Built directly rather than through the controller, so altered data can be loaded; Init comes
    // before LoadData.
    TFoProductDetails w(root);
    ASSERT_TRUE(w.Init());
    ASSERT_TRUE(w.LoadData(lData));
    EXPECT_EQ(!w.Picture().isNull(), c.Picture);
    // A description without its picture would mislead, so the text must be empty as well.
    if (!c.Picture) EXPECT_TRUE(w.cxMemoPartNoImgDescription->toPlainText().isEmpty());
  }
}

TEST_F(ProductDetailsHarnessTest, DemoArticlesWithAndWithoutPictures) {
  const struct {
    const char* PartNo;
    bool Picture;
  } kCases[] = {{kDemoCasePlain, true}, {kDemoCaseNetPrice, true}, {kDemoCaseOnRequest, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.PartNo);
    QString lComplete;
    ASSERT_TRUE(details->LoadArticle(c.PartNo, false, lComplete));
    TFoProductDetails w(root);
    ASSERT_TRUE(w.Init());
    ASSERT_TRUE(w.LoadData(details->Data()));
    EXPECT_EQ(!w.Picture().isNull(), c.Picture);
  }
  // The thumbnail-only article has no large picture to fall back from.
  QString lComplete;
  // Loaded again because the loop above ended with a different article in details.
  ASSERT_TRUE(details->LoadArticle(kDemoCaseNetPrice, false, lComplete));
  EXPECT_TRUE(details->Data().ImageLinkLarge.vValue.isEmpty());
  EXPECT_FALSE(details->Data().ImageSmall().DataString.isEmpty());
}

TEST_F(ProductDetailsHarnessTest, WithoutTheDetailsViewNoWindowOpens) {
  tLMRViewDefinition* lView = root->ArticleDetailsView();
  tLMRViewDefinition lKept;
  // Fatal on purpose: the view must not be cleared unless the copy to restore it from exists.
  ASSERT_TRUE(lKept.Load(*lView));
  lView->Clear();
  TLogCapture lLog;
  // Not fatal, so the view is put back on the next line even if a window does open.
  EXPECT_FALSE(details->ShowArticle(kDemoCasePlain));
  lView->Load(lKept);
  EXPECT_TRUE(lLog.Contains("no article details view definition"));
  EXPECT_EQ(details->Controller()->PartNoWindowCount(), 0);
}

TEST_F(ProductDetailsHarnessTest, AFailedPictureSaveIsTold) {
  ASSERT_TRUE(details->ShowArticle(kDemoCasePlain));
  TFoProductDetails* w = Shown(0);
  // The folder does not exist, so writing the picture must fail.
  const QString lTarget = dir->path() + "/no-such-folder/picture.jpg";
  // Replaces the file dialog, which would otherwise wait for a user.
  TFoProductDetails::SetSaveFileFunction([&](QWidget*, const QString&) { return lTarget; });
  TLogCapture lLog;
  bool lTold = false;
  // Set up before the save, because the message box blocks it until closed. The flag proves that
  // the box really appeared.
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    lTold = true;
    pBox->close();
  });
  EXPECT_FALSE(w->SaveImageToFile());
  EXPECT_TRUE(lTold);
  EXPECT_TRUE(lLog.Contains("could not be saved"));
  // Given without an extension; the file is expected under this name with .JPG added.
  const QString lGood = dir->path() + "/picture";
  TFoProductDetails::SetSaveFileFunction([&](QWidget*, const QString&) { return lGood; });
  EXPECT_TRUE(w->SaveImageToFile());
  // Reading the file back shows that it holds a usable picture and not merely that a file exists.
  EXPECT_FALSE(QImage(lGood + ".JPG").isNull());
}

TEST_F(ProductDetailsHarnessTest, TheTimedNoticeClosesAfterItsTicks) {
  struct TCase {
    bool Warning;
    int Ticks;
  } kCases[] = {{false, 3}, {true, 5}};
  // The same 2000 ms give 3 ticks for a plain notice and 5 for a warning, at one tick per second.
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Warning);
    // The notice deletes itself, and QPointer turns null when that happens, so the checks below do
    // not touch a deleted window.
    QPointer<TFoShowAsyncTimedInfo> lInfo = TFoShowAsyncTimedInfo::CreateEX(
        window->Form(), 2000, "7QX2 214-1KG40-0XB0 liegt im Warenkorb", c.Warning);
    ASSERT_TRUE(lInfo->isVisible());
    EXPECT_EQ(lInfo->MaxTicks(), c.Ticks);
    EXPECT_TRUE(lInfo->Timer()->isActive());
    EXPECT_EQ(lInfo->Timer()->interval(), 1000);
    if (c.Warning) Shot(lInfo, "TimedWarning.png");
    // Ticks by hand instead of waiting for the timer. For 3 ticks the loop makes two, after which
    // the notice must still be visible; the next one closes it.
    for (int i = 1; i < c.Ticks; ++i) lInfo->Tick();
    EXPECT_TRUE(lInfo && lInfo->isVisible());
    lInfo->Tick();
    // Deferred deletions may stay queued until control returns to an event loop, so they are
    // carried out here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lInfo.isNull());
  }
  // The catalogue desktop shows the same notice.
  window->Desktop()->ShowTimedInfo("Hinweis", 2000, false);
  // The notices from the loop are gone by now, so the one found under the form comes from the
  // desktop call.
  EXPECT_NE(window->Form()->findChild<TFoShowAsyncTimedInfo*>(), nullptr);
}
