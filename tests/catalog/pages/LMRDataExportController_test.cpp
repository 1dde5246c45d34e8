/*
 * Checks the export of a catalog node into a folder of its own that can be moved elsewhere as a
 * whole. The exporter is given a base folder once; each export then writes the page and copies
 * pictures, style sheets and documents beside it. The tests compare a page with a stored one,
 * follow its links after a move, repeat an export over changed files, and go through nodes that
 * have no page or cannot be exported.
 */
#include "catalog/pages/LMRDataExportController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "LogCapture.h"
#include "ProductPageFixture.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class DataExportTest : public tProductPageTest {
 protected:
  // The base class goes first, because root is used here for the export folder. Init has to
  // succeed before the first export; without it an export returns an empty name.
  void SetUp() override {
    tProductPageTest::SetUp();
    base = root + "Export/";
    exporter = std::make_unique<TLMRDataExportController>(Sources());
    ASSERT_TRUE(exporter->Init(base));
  }

  // Every src and href of the page that names a file: web links and
  // anchors left out.
  static QStringList FileLinks(const QString& pPage) {
    static const QRegularExpression kLink(QStringLiteral(R"((?:src|href|SRC|HREF)="([^"]*)\")"));
    static const QRegularExpression kImport(QStringLiteral(R"(@import "([^"]*)\")"));
    QStringList lLinks;
    for (const QRegularExpression* lPattern : {&kLink, &kImport}) {
      for (auto it = lPattern->globalMatch(pPage); it.hasNext();) {
        const QString lLink = it.next().captured(1);
        // startsWith is case-sensitive, so a web link in another spelling would be returned as a
        // file link.
        if (lLink.startsWith('#') || lLink.startsWith("HTTP://") || lLink.startsWith("https://")) continue;
        lLinks << lLink;
      }
    }
    return lLinks;
  }

  QString base;
  std::unique_ptr<TLMRDataExportController> exporter;
};

TEST_F(DataExportTest, ThePageOfANodeEqualsItsGoldenFile) {
  const QString page = exporter->ExportNodeDataEx("KEY_01_001000_N1", true);
  EXPECT_EQ(page, base + "KEY_01_001000_N1/KEY_01_001000_N1_DE_IMG.HTM");
  const QByteArray golden = readFile(testsupport::testDataDir() + "/catalog/KEY_01_001000_N1_DE_IMG.HTM");
  // Guards the comparison below: if both files could not be read, two empty results would count as
  // equal.
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(readFile(page), golden);
  EXPECT_EQ(exporter->GetNodeDataFilenameInCache(Node("N1")), page);
  EXPECT_EQ(exporter->GetNodeDataFilenameInCache("KEY_01_001000_N1"), page);
}

TEST_F(DataExportTest, AMovedExportResolvesEveryLink) {
  ASSERT_TRUE(exporter->ExportNodeData(Node("N1"), true));
  const QString folder = base + "KEY_01_001000_N1";
  const QString moved = root + "Elsewhere/N1";
  // rename does not create missing parent folders, so the target's parent has to exist first.
  ASSERT_TRUE(QDir().mkpath(root + "Elsewhere"));
  ASSERT_TRUE(QDir().rename(folder, moved));

  const QString page = QString::fromUtf8(readFile(moved + "/KEY_01_001000_N1_DE_IMG.HTM"));
  const QStringList links = FileLinks(page);
  // The loop below would pass without checking anything if no links were found.
  EXPECT_GE(links.size(), 12) << page.toStdString();
  for (const QString& link : links) {
    // A colon would mean a scheme such as file: or a drive letter, and either would tie the page
    // to its old place.
    EXPECT_FALSE(link.contains(':')) << link.toStdString();
    EXPECT_TRUE(QFileInfo(moved + '/' + link).isFile()) << link.toStdString();
  }
  // The document from the default folder was copied in.
  EXPECT_TRUE(links.contains("Montage.pdf"));
  EXPECT_TRUE(links.contains("N_N1.jpg"));
}

TEST_F(DataExportTest, ASecondExportRenewsItsCopiesAndLinksNothingOutside) {
  ASSERT_TRUE(exporter->ExportNodeData("KEY_01_001000_N1", false));
  // One source file and one exported copy are changed between the exports. Both have to end up
  // equal to their source, so existing copies must not be kept.
  ASSERT_TRUE(writeFile(release + "Settings/Default/Montage.pdf", "%PDF-1.4 Montage, second edition"));
  ASSERT_TRUE(writeFile(base + "KEY_01_001000_N1/Stylesheets/CSS/QELVRA.CSS", "changed by hand"));
  const QString page = exporter->ExportNodeDataEx("KEY_01_001000_N1", false);
  ASSERT_EQ(page, base + "KEY_01_001000_N1/KEY_01_001000_N1_DE.HTM");
  EXPECT_EQ(readFile(base + "KEY_01_001000_N1/Montage.pdf"), "%PDF-1.4 Montage, second edition");
  EXPECT_EQ(readFile(base + "KEY_01_001000_N1/Stylesheets/CSS/QELVRA.CSS"), "body {}");
  const QString text = QString::fromUtf8(readFile(page));
  EXPECT_FALSE(text.contains("file:")) << text.toStdString();
  EXPECT_FALSE(text.contains(release));
}

TEST_F(DataExportTest, NodePicturesAndDefaultDocuments) {
  // Without pages: the tree's default document, copied into the folder.
  const QString start = exporter->ExportNodeDataEx(Node("N2"), true);
  EXPECT_EQ(start, base + "KEY_01_001000_N2/Start_DE.htm");
  EXPECT_EQ(readFile(start), "<html><body>Start</body></html>");
  EXPECT_EQ(exporter->GetNodeDataFilenameInCache(Node("N2")), start);
  EXPECT_TRUE(QFileInfo(base + "KEY_01_001000_N2/N_N1.jpg").isFile());

  // Without a picture of its own: the nearest ancestor's.
  const QString n3 = exporter->ExportNodeDataEx(Node("N3"), true);
  EXPECT_EQ(n3, base + "KEY_01_001000_N3/KEY_01_001000_N3_DE_IMG.HTM");
  EXPECT_TRUE(QString::fromUtf8(readFile(n3)).contains("<IMG SRC=\"N_N1.jpg\" alt=\"N_N1.jpg\" >"));

  // A tree without node pictures shows the default picture.
  const QString m1 = exporter->ExportNodeDataEx("KEY_02_001000_M1", true);
  EXPECT_EQ(m1, base + "KEY_02_001000_M1/KEY_02_001000_M1_DE_IMG.HTM");
  EXPECT_EQ(readFile(base + "KEY_02_001000_M1/Default.jpg"), "default picture");

  // No default document in the data language: nothing to export.
  language = "EN";
  EXPECT_EQ(exporter->ExportNodeDataEx(Node("N2"), false), "");
}

TEST_F(DataExportTest, NodesAndFoldersThatCannotBeExported) {
  TLogCapture log;
  // The slash would turn one folder name into two levels. The name is refused before anything is
  // created, which the check for the folder A confirms.
  EXPECT_EQ(exporter->ExportNodeDataEx(Node("A/B"), false), "");
  EXPECT_TRUE(log.Contains("node folder name refused: KEY_01_001000_A/B"));
  EXPECT_FALSE(QFileInfo::exists(base + "KEY_01_001000_A"));
  EXPECT_EQ(exporter->ExportNodeDataEx("KEY_01_001000_NONE", false), "");
  EXPECT_EQ(exporter->ExportNodeDataEx("KEY_07_001000_N1", false), "");
  // The cast picks the overload for node items; a bare nullptr could also be converted to the text
  // key.
  EXPECT_EQ(exporter->ExportNodeDataEx(static_cast<const TLMRTreeNodeItem*>(nullptr), false), "");
  EXPECT_EQ(exporter->GetNodeDataFilenameInCache(Node("N3")), "") << "not exported yet";

  // An empty base folder is refused and the earlier one kept.
  EXPECT_FALSE(exporter->Init(QString()));
  EXPECT_EQ(exporter->ExportFolder(), base);
  TLMRDataExportController fresh(Sources());
  EXPECT_EQ(fresh.ExportFolder(), "");
  EXPECT_EQ(fresh.ExportNodeDataEx(Node("N1"), false), "") << "no base folder yet";

  // Without style sheets no node folder is prepared.
  ASSERT_TRUE(QDir(release + "Settings/Stylesheets").removeRecursively());
  EXPECT_FALSE(exporter->ExportNodeData(Node("N3"), false));
}

}  // namespace
