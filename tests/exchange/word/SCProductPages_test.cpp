// The product pages' folder: private while the export runs, gone after it;
// a cached page first, else one written, none for an unknown node.
#include "exchange/word/SCProductPages.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "TestSupport.h"
#include "catalog/pages/LMRDataExportController.h"

namespace {

// Pages by node key: "cached" from the cache, "new" written into the folder.
class TFakeExporter : public TLMRDataExportController {
 public:
  explicit TFakeExporter(QString pCached) : TLMRDataExportController({}), vCached(std::move(pCached)) {}
  bool Init(const QString& pFolder) override {
    // Remembered so that a "new" page can be written inside the folder that SCProductPages hands
    // over.
    vFolder = pFolder;
    return true;
  }
  QString GetNodeDataFilenameInCache(const QString& pKey) override {
    return pKey == "cached" ? vCached : QString();
  }
  QString ExportNodeDataEx(const QString& pKey, bool pWithImage) override {
    // Demands the image flag too, so "new" yields a page only if it is requested with its image.
    if (pKey != "new" || !pWithImage) return {};
    const QString lPage = vFolder + "/new/index.html";
    return testsupport::writeFile(lPage, "<p>x</p>") ? lPage : QString();
  }
  using TLMRDataExportController::ExportNodeDataEx;
  using TLMRDataExportController::GetNodeDataFilenameInCache;

 private:
  QString vCached;
  QString vFolder;
};

}  // namespace

TEST(SCProductPages, PrivateFolderRemovedAfterTheExport) {
  QString lFolder;
  // Lies outside the private folder, so it outlives lPages and has to be removed by hand at the
  // end.
  QString lCachedPage = QDir::temp().filePath("lumora-cached-page.html");
  ASSERT_TRUE(testsupport::writeFile(lCachedPage, "<p>c</p>"));
  {
    TSCProductPages lPages(std::make_unique<TFakeExporter>(lCachedPage));
    EXPECT_TRUE(lPages.PageOf("new").isEmpty());  // not started
    ASSERT_TRUE(lPages.Init());
    // Copied out of the block, since the folder has to be looked up after lPages is gone.
    lFolder = lPages.Folder();
    // Masks out the owner's bits: whatever the owner may do, group and others must have no right
    // at all.
    EXPECT_EQ(QFileInfo(lFolder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(lPages.PageOf("cached"), lCachedPage);
    const QString lNew = lPages.PageOf("new");
    EXPECT_TRUE(lNew.startsWith(lFolder + "/"));
    EXPECT_TRUE(QFileInfo(lNew).isFile());
    EXPECT_TRUE(lPages.PageOf("unknown").isEmpty());
    EXPECT_TRUE(lPages.PageOf(QString()).isEmpty());
  }
  // Leaving the block destroyed lPages, which must take the folder with it, including the page
  // written there.
  EXPECT_FALSE(QFileInfo::exists(lFolder));
  QFile::remove(lCachedPage);
}
