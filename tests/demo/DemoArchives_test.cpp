// Data files of the release: the LMData archives open and hold every file
// the catalogue data links to; the default files and style sheets exist.
#include "demo/DemoArchives.h"

#include <QFileInfo>
#include <QSet>

#include "DemoTestSupport.h"
#include "demo/DemoContent.h"
#include "demo/DemoReleaseDatabases.h"

using namespace demotest;

namespace {

// Every entry of every LMData archive, by name.
QMap<QString, QByteArray> allEntries() {
  QMap<QString, QByteArray> tOut;
  const QString tFolder = installation().release(QStringLiteral("LMData"));
  // Takes the archives directly in the folder; entryList does not descend into subfolders.
  for (const QString& tZip : QDir(tFolder).entryList({QStringLiteral("*.zip")}, QDir::Files)) {
    const QMap<QString, QByteArray> tEntries = readZip(tFolder + QLatin1Char('/') + tZip);
    EXPECT_FALSE(tEntries.isEmpty()) << tZip.toStdString();
    for (auto tIt = tEntries.begin(); tIt != tEntries.end(); ++tIt) {
      // The map is keyed by entry name alone, so insert would replace an equal name from an
      // earlier archive. EXPECT is used because this function returns a value, and ASSERT works
      // just in void functions.
      EXPECT_FALSE(tOut.contains(tIt.key())) << "in two archives: " << tIt.key().toStdString();
      tOut.insert(tIt.key(), tIt.value());
    }
  }
  return tOut;
}

}  // namespace

TEST(DemoArchives, ArchivesOpenAndHoldUsableFiles) {
  const QMap<QString, QByteArray> tEntries = allEntries();
  // Without this, a folder with no archives would pass, since the loop below would have nothing to
  // check.
  ASSERT_FALSE(tEntries.isEmpty());
  for (auto tIt = tEntries.begin(); tIt != tEntries.end(); ++tIt) {
    ASSERT_FALSE(tIt.value().isEmpty()) << tIt.key().toStdString();
    if (tIt.key().endsWith(QLatin1String(".jpg"))) {
      // JPEG data starts with the marker FF D8, followed by the FF that opens the next marker.
      EXPECT_TRUE(tIt.value().startsWith("\xFF\xD8\xFF")) << tIt.key().toStdString();
    }
    if (tIt.key().endsWith(QLatin1String(".pdf"))) {
      EXPECT_TRUE(tIt.value().startsWith("%PDF-1.4\n")) << tIt.key().toStdString();
      // Checking the end as well as the start catches a PDF that was cut off while being packed.
      EXPECT_TRUE(tIt.value().endsWith("%%EOF\n")) << tIt.key().toStdString();
    }
  }
  // German information pages are ANSI text with umlauts; their fragment
  // stands between upper-case markers, with a picture found among the data
  // files and one that is not, and links with and without a scheme.
  const QByteArray tPage = tEntries.value(QStringLiteral("I_0010101010_DE.htm"));
  // FC is "ü" in Windows-1252. A page saved as UTF-8 would hold the two bytes C3 BC here and fail.
  EXPECT_TRUE(tPage.contains("Sch\xFCtze")) << tPage.toStdString();
  EXPECT_TRUE(tPage.contains("<BODY>") && tPage.contains("</BODY>"));
  EXPECT_TRUE(tPage.contains("<IMG SRC=\"images/N_0010101010.jpg\">"));
  // The "images/" in the page's link is not part of the entry name: the picture is stored in the
  // archive without a folder.
  EXPECT_TRUE(tEntries.contains(QStringLiteral("N_0010101010.jpg")));
  EXPECT_TRUE(tPage.contains("<IMG SRC=\"images/Schnitt_CONTACTOR.gif\">"));
  EXPECT_FALSE(tEntries.contains(QStringLiteral("Schnitt_CONTACTOR.gif")));
  EXPECT_TRUE(tPage.contains("<A HREF=\"https://www.korvane.example/katalog/0010101010\">"));
  EXPECT_TRUE(tPage.contains("<A HREF=\"www.korvane.example/service\">"));
  EXPECT_TRUE(tEntries.contains(QStringLiteral("Default/no_pic.jpg")));
}

TEST(DemoArchives, EveryLinkedDataFileExists) {
  const QMap<QString, QByteArray> tEntries = allEntries();
  TSqlite tDB(installation().releaseDB(QString::fromLatin1(kDemoCatalogDB)));
  int tChecked = 0;
  // The link has to equal an entry name to the letter, case included, because the map compares its
  // keys exactly.
  for (const QStringList& tRow : tDB.rows(
           QStringLiteral("SELECT DataLink FROM Tree_NodeData WHERE DataType IN ('JPG', 'HTM', 'PDF')"))) {
    EXPECT_TRUE(tEntries.contains(tRow[0])) << tRow[0].toStdString();
    ++tChecked;
  }
  // Articles without a large picture are left out, and DISTINCT saves looking up a picture that
  // several articles share.
  for (const QStringList& tRow : tDB.rows(QStringLiteral(
           "SELECT DISTINCT ImageLinkLarge FROM Data_ArticleData WHERE ImageLinkLarge IS NOT NULL"))) {
    EXPECT_TRUE(tEntries.contains(tRow[0])) << tRow[0].toStdString();
    ++tChecked;
  }
  for (const QStringList& tRow :
       tDB.rows(QStringLiteral("SELECT DISTINCT ImageLink FROM Tree_ProductCenter")))
    EXPECT_TRUE(tEntries.contains(tRow[0])) << tRow[0].toStdString();
  // Guards against queries that return few rows or none, which would leave the loops above with
  // little to check. The product center pictures are looked up but not counted here.
  EXPECT_GT(tChecked, 50);
}

TEST(DemoArchives, DefaultFilesAndStyleSheets) {
  const TDemoLayout& tL = installation();
  // isFile is false for a missing path and for a folder alike, so either one fails.
  for (const QString& tFile : DemoDefaultFiles())
    EXPECT_TRUE(QFileInfo(tL.release(QStringLiteral("Settings/Default/") + tFile)).isFile())
        << tFile.toStdString();
  // The default documents the tree types name lie below the Settings folder.
  TSqlite tDB(tL.releaseDB(QString::fromLatin1(kDemoCatalogDB)));
  for (const QStringList& tRow : tDB.rows(QStringLiteral("SELECT DISTINCT DefaultInfoFile FROM Tree_Types")))
    EXPECT_TRUE(QFileInfo(localPath(tL.release(QStringLiteral("Settings")), tRow[0])).isFile())
        << tRow[0].toStdString();
  // On a file system that tells case apart, these names must exist in just this spelling, such as
  // QELVRA.CSS in capitals.
  for (const char* tFile : {"MainStyleSheets.css", "webapps_MSIE.css", "select_fix.css", "webapps_MSIE_7.css",
                            "QELVRA.CSS", "images/arrow_red.gif", "images/goup.gif"})
    EXPECT_TRUE(
        QFileInfo(tL.release(QStringLiteral("Settings/Stylesheets/CSS/") + QLatin1String(tFile))).isFile())
        << tFile;
  // GIF89a is the signature of the later of the two GIF versions; a file starting with GIF87a
  // would fail here.
  EXPECT_TRUE(testsupport::readFile(tL.release(QStringLiteral("Settings/Stylesheets/CSS/images/goup.gif")))
                  .startsWith("GIF89a"));
  const QByteArray tTerms = testsupport::readFile(tL.release(QStringLiteral("Settings/Default/VuL.HTM")));
  EXPECT_TRUE(tTerms.contains("Lieferbedingungen"));
  EXPECT_TRUE(tTerms.contains("\xA7 1 Geltungsbereich"));  // "§" in Windows-1252
  EXPECT_TRUE(
      testsupport::readFile(tL.release(QStringLiteral("Settings/Default/VuL.PDF"))).startsWith("%PDF-"));
  // The information files the settings "Info/Text1" and "Info/Text2" name.
  for (const char* tFile : {"Info/Hinweise.txt", "Info/Neuheiten.txt"})
    EXPECT_FALSE(testsupport::readFile(tL.release(QLatin1String(tFile))).isEmpty()) << tFile;
}

TEST(DemoArchives, WriteZipReportsFailure) {
  QTemporaryDir tDir;
  TDemoContext tCtx(tDir.path(), TDemoOptions());
  // A file stands where the archive's folder should be.
  ASSERT_TRUE(testsupport::writeFile(tDir.path() + QStringLiteral("/blocked"), "x"));
  // The path runs through "blocked", a plain file, so no folder can be created there and the
  // archive cannot be written.
  EXPECT_FALSE(
      DemoWriteZip(tCtx, tDir.path() + QStringLiteral("/blocked/a.zip"), {{QStringLiteral("a.txt"), "a"}}));
  // Returning false is not enough: the context must also carry a message about the failure.
  EXPECT_FALSE(tCtx.error().isEmpty());

  // Uses a context of its own, so that the error left in tCtx has no part in the second half.
  TDemoContext tGood(tDir.path(), TDemoOptions());
  // The folder "ok" does not exist yet in the temporary directory, so writing the archive has to
  // create it.
  const QString tZip = tDir.path() + QStringLiteral("/ok/b.zip");
  ASSERT_TRUE(DemoWriteZip(
      tGood, tZip,
      {{QStringLiteral("Default/x.htm"), "<p>x</p>"}, {QStringLiteral("y.jpg"), "\xFF\xD8\xFFy"}}));
  const QMap<QString, QByteArray> tEntries = readZip(tZip);
  EXPECT_EQ(tEntries.value(QStringLiteral("Default/x.htm")), QByteArray("<p>x</p>"));
  // Reading back gives the two files and no separate entry for the folder "Default"; the folder is
  // just part of the first file's name.
  EXPECT_EQ(tEntries.size(), 2);
}
