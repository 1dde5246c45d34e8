/*
 * Puts one data controller over two kinds of source, the ZIP archives of a folder and a plain
 * folder, plus a cache folder that receives extracted members and generated text files. A lookup
 * asks the sources by priority number, the smaller first, and among equal priorities by name in
 * descending order; the first one that has the name answers. The fixture sets up the cache, then
 * the archives, then the folder, and the tests tell the sources apart by the different text each
 * holds under the same name.
 */
#include "foundation/files/LMRDataController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DataFileFixtures.h"
#include "TestSupport.h"

using datafiles::MakeArchive;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A release's data folder: two archives in LMData and loose defaults.
class DataControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data = dir.filePath(QStringLiteral("Release"));
    // shared.htm is in both archives in different letter case, and both.jpg is in both archives
    // and in the default folder, so the returned text shows which source answered.
    ASSERT_TRUE(MakeArchive(data + QStringLiteral("/LMData/A_Pictures.ZIP"),
                            {{"shared.htm", "from A"}, {"only_a.jpg", "A"}, {"both.jpg", "archive A"}}));
    ASSERT_TRUE(MakeArchive(data + QStringLiteral("/LMData/b_pictures.zip"),
                            {{"SHARED.HTM", "from b"}, {"both.jpg", "archive b"}}));
    // A file that is no archive lies among the archives, and AddZIPDataPath must still succeed.
    writeFile(data + QStringLiteral("/LMData/readme.txt"), "not an archive");
    writeFile(data + QStringLiteral("/Settings/Default/both.jpg"), "default folder");
    writeFile(data + QStringLiteral("/Settings/Default/Default/no_pic.jpg"), "no picture");
    writeFile(data + QStringLiteral("/Settings/private.txt"), "outside the default folder");

    cache = dir.filePath(QStringLiteral("Cache"));
    ASSERT_TRUE(ctl.Init(cache, 10000000, true));
    ASSERT_TRUE(ctl.AddZIPDataPath(data + QStringLiteral("/LMData"), 1));
    ASSERT_TRUE(ctl.AddFileDataPath(data + QStringLiteral("/Settings/Default"), 3));
  }

  QTemporaryDir dir;
  QString data;
  QString cache;
  tLMRDataController ctl;
};

TEST_F(DataControllerTest, AsksSourcesByPriorityThenByNameDescending) {
  // Equal priority: the archive whose name sorts last (letter case ignored).
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("shared.htm")), QStringLiteral("from b"));
  EXPECT_EQ(readFile(ctl.GetFilepath(QStringLiteral("Shared.htm"))), "from b");
  // Archives come before the default folder.
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("both.jpg")), QStringLiteral("archive b"));
  // What only one source has comes from that one.
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("only_a.jpg")), QStringLiteral("A"));
  // A folder source returns the path of its own file, with no copy in the cache, and accepts a
  // backslash as separator.
  EXPECT_EQ(ctl.GetFilepath(QStringLiteral("Default\\no_pic.jpg")),
            data + QStringLiteral("/Settings/Default/Default/no_pic.jpg"));
}

TEST_F(DataControllerTest, DefaultFolderAnswersBeforeALowerPrioritisedArchive) {
  tLMRDataController other;
  ASSERT_TRUE(other.Init(cache, 10000000, false));
  // The archives get 5 and the folder 3, the reverse of the fixture's order, so the folder wins
  // for both.jpg although it is added second.
  ASSERT_TRUE(other.AddZIPDataPath(data + QStringLiteral("/LMData"), 5));
  ASSERT_TRUE(other.AddFileDataPath(data + QStringLiteral("/Settings/Default"), 3));
  EXPECT_EQ(other.GetAsString(QStringLiteral("both.jpg")), QStringLiteral("default folder"));
}

TEST_F(DataControllerTest, MissingNamesGiveNothingAndLogNothing) {
  TLogCapture log;
  EXPECT_EQ(ctl.GetFilepath(QStringLiteral("absent.jpg")), QString());
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("absent.jpg")), QString());
  EXPECT_EQ(ctl.GetFilepath(QString()), QString());
  EXPECT_TRUE(log.Lines().isEmpty());
  // Stands after the log check, so the test does not settle whether this failure writes a log
  // line.
  EXPECT_FALSE(ctl.AddFileDataPath(data + QStringLiteral("/Settings/Nowhere"), 3));
}

TEST_F(DataControllerTest, RefusesNamesThatLeaveTheirFolder) {
  TLogCapture log;
  const QString privateFile = data + QStringLiteral("/Settings/private.txt");
  // The list covers both kinds of slash, a climb hidden behind a subfolder, an absolute path to an
  // existing file and a rooted path with backslashes. From Settings/Default, "x/../../private.txt"
  // resolves to Settings/private.txt, which exists, so an unchecked lookup would find it.
  for (const QString& bad :
       {QStringLiteral("..\\private.txt"), QStringLiteral("../private.txt"),
        QStringLiteral("x/../../private.txt"), privateFile, QStringLiteral("\\etc\\passwd")}) {
    EXPECT_EQ(ctl.GetFilepath(bad), QString()) << bad.toStdString();
    EXPECT_EQ(ctl.GetAsString(bad), QString()) << bad.toStdString();
    EXPECT_EQ(ctl.CreateTextfileToCache(bad, QStringLiteral("x")), QString()) << bad.toStdString();
  }
  EXPECT_EQ(readFile(privateFile), "outside the default folder");
  // This is where writing "../private.txt" relative to the cache folder would have ended up.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("private.txt"))));
  EXPECT_FALSE(log.With(QStringLiteral("refused")).isEmpty());
}

TEST_F(DataControllerTest, ExtractsArchiveMembersIntoTheCacheFolder) {
  EXPECT_EQ(ctl.CachePath(), cache + QLatin1Char('/'));
  const QString path = ctl.GetFilepath(QStringLiteral("ONLY_A.JPG"));
  // The extracted file takes the spelling stored in the archive, not that of the request.
  EXPECT_EQ(path, cache + QStringLiteral("/only_a.jpg"));
  EXPECT_EQ(readFile(path), "A");
}

TEST_F(DataControllerTest, SecondSourceWithAnEqualKeyIsNotAsked) {
  // Same archive name and same priority as one already registered, only in another folder. The
  // folder is not part of an archive's key, so the two keys are equal and the first archive stays
  // in charge; the call still reports success.
  ASSERT_TRUE(MakeArchive(dir.filePath(QStringLiteral("Other/b_pictures.zip")), {{"extra.htm", "extra"}}));
  ASSERT_TRUE(ctl.AddZIPDataPath(dir.filePath(QStringLiteral("Other")), 1));
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("extra.htm")), QString());
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("shared.htm")), QStringLiteral("from b"));
}

TEST_F(DataControllerTest, ClearForgetsEverySource) {
  ctl.Clear();
  EXPECT_EQ(ctl.GetAsString(QStringLiteral("shared.htm")), QString());
  EXPECT_EQ(ctl.GetFilepath(QStringLiteral("Default\\no_pic.jpg")), QString());
}

TEST_F(DataControllerTest, WritesTextFilesIntoTheCacheAndRegistersThem) {
  TLogCapture log;
  const QString path =
      ctl.CreateTextfileToCache(QStringLiteral("Node_DE.htm"), QStringLiteral("<p>Maße</p>"));
  EXPECT_EQ(path, cache + QStringLiteral("/Node_DE.htm"));
  // The literal is split because a hex escape takes every hex digit that follows, and the "e"
  // would be read as part of \xDF.
  EXPECT_EQ(readFile(path),
            "<p>Ma\xDF"
            "e</p>");  // Windows-1252
  EXPECT_EQ(log.With(QStringLiteral("Create File in Cache: ") + path).size(), 1);

  // The same name in another letter case replaces that file.
  const QString again = ctl.CreateTextfileToCache(QStringLiteral("NODE_DE.HTM"), QStringLiteral("neu"));
  EXPECT_EQ(again, path);
  EXPECT_EQ(readFile(path), "neu");
  // On a file system that respects letter case, a second file would appear here if the existing
  // name were not matched without regard to case.
  EXPECT_EQ(QDir(cache).entryList(QDir::Files), QStringList{QStringLiteral("Node_DE.htm")});

  // A page that declares UTF-8 is written in it.
  const QString page = ctl.CreateTextfileToCache(QStringLiteral("Page.HTM"), QStringLiteral("<p>Maße €</p>"),
                                                 Codepage::TTextEncoding::UTF8);
  EXPECT_EQ(readFile(page), "<p>Ma\xC3\x9F" "e \xE2\x82\xAC</p>");
}

TEST_F(DataControllerTest, TextFilesAreEvictedByTheLimit) {
  // The limit is 10 bytes and each text takes 6, so one file fits and two do not.
  ASSERT_TRUE(ctl.Init(cache, 10, true));
  const QString first = ctl.CreateTextfileToCache(QStringLiteral("one.htm"), QStringLiteral("123456"));
  ASSERT_FALSE(first.isEmpty());
  ctl.StartBlock();
  ASSERT_FALSE(ctl.CreateTextfileToCache(QStringLiteral("two.htm"), QStringLiteral("123456")).isEmpty());
  EXPECT_TRUE(QFile::exists(first));  // no eviction in block mode
  ctl.EndBlock();
  // one.htm and two.htm now hold 12 bytes. The new 6 bytes leave room for only 4 others, so both
  // have to go.
  ASSERT_FALSE(ctl.CreateTextfileToCache(QStringLiteral("three.htm"), QStringLiteral("123456")).isEmpty());
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/two.htm")));
}

TEST_F(DataControllerTest, InitClearsTheCacheWhenAsked) {
  writeFile(cache + QStringLiteral("/stale.htm"), "old");
  ASSERT_TRUE(ctl.Init(cache, 10000000, false));
  EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/stale.htm")));
  // Moving to another folder first makes the next Init a real change back to the cache folder, and
  // the clear must still find the file left there.
  ctl.Init(dir.filePath(QStringLiteral("Elsewhere")), 10000000, false);
  ASSERT_TRUE(ctl.Init(cache, 10000000, true));
  EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/stale.htm")));
}

TEST(DataControllerWithoutCache, WritesNothing) {
  tLMRDataController ctl;
  EXPECT_EQ(ctl.CachePath(), QString());
  EXPECT_EQ(ctl.CreateTextfileToCache(QStringLiteral("page.htm"), QStringLiteral("x")), QString());
  // With an empty cache path, the bare name would be relative and land in the current folder.
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("page.htm"))));
}

}  // namespace
