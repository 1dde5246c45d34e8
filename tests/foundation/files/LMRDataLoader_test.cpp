/*
 * Tests the bookkeeping of the cache folder on its own, then the archive and folder sources. The
 * cache lists its files with their sizes, latest first and under upper-cased names. Outside block
 * mode, registering a file or lowering the limit drops entries from the old end, together with
 * their files, until the total fits. An archive source extracts into the cache folder without
 * adding to that total, while a folder source returns paths of its own files and needs no cache.
 */
#include "foundation/files/LMRDataLoader.h"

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

// Decimal, so 3 * kMB appears as 3000000 in the expected lists.
constexpr qint64 kMB = 1000000;

// A file of the given size (sparse, so large sizes cost nothing).
QString MakeSizedFile(const QString& pPath, qint64 pSize) {
  // Writing first makes sure the file exists and is empty; the resize then sets its length. An
  // empty result means failure, which Put relies on.
  writeFile(pPath, QByteArray());
  QFile f(pPath);
  if (!f.open(QIODevice::ReadWrite) || !f.resize(pSize)) return {};
  return pPath;
}

class FileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Only the path is built here, so a test can place files in the folder before a cache sees it.
    cachePath = dir.filePath(QStringLiteral("Cache/LMData"));
  }

  // Makes a file of that size in the cache folder and registers it.
  bool Put(TLMRFileCache& cache, const QString& name, qint64 size) {
    // CachePath ends with a slash, so the name can be appended directly. The file already lies in
    // the cache folder when it is registered, so nothing has to be copied.
    const QString path = MakeSizedFile(cache.CachePath() + name, size);
    return !path.isEmpty() && cache.AddToCache(path);
  }

  QTemporaryDir dir;
  QString cachePath;
};

TEST_F(FileCacheTest, KeepsTheFolderAsGivenAndRegistersWhatIsThere) {
  // Of the three things placed in the folder only Old.htm is registered, with its 5 bytes; the
  // hidden file and the subfolder are left out.
  writeFile(cachePath + QStringLiteral("/Old.htm"), "12345");
  writeFile(cachePath + QStringLiteral("/.hidden"), "x");
  QDir().mkpath(cachePath + QStringLiteral("/Sub"));

  TLMRFileCache cache(cachePath, 10 * kMB);
  EXPECT_EQ(cache.CachePath(), cachePath + QLatin1Char('/'));  // real case, not upper-cased
  EXPECT_TRUE(cache.CacheActive());
  EXPECT_EQ(cache.CachedFiles(), QStringList{QStringLiteral("OLD.HTM=5")});
  EXPECT_EQ(cache.CurrentCacheSize(), 5);

  // The same folder again changes nothing.
  cache.SetCachePath(cachePath + QLatin1Char('/'));
  EXPECT_TRUE(QFile::exists(cachePath + QStringLiteral("/Old.htm")));
  EXPECT_EQ(cache.CurrentCacheSize(), 5);
}

TEST_F(FileCacheTest, InactiveWithoutFolder) {
  TLMRFileCache cache;
  EXPECT_FALSE(cache.CacheActive());
  EXPECT_FALSE(cache.InitCache());
  const QString outside = MakeSizedFile(dir.filePath(QStringLiteral("a.jpg")), 10);
  // The file exists, so the refusal comes from the missing cache folder alone.
  EXPECT_FALSE(cache.AddToCache(outside));
  EXPECT_EQ(cache.CurrentCacheSize(), 0);
}

TEST_F(FileCacheTest, EvictsLeastRecentlyUsedUntilTheNewFileFits) {
  TLMRFileCache cache(cachePath, 10 * kMB);
  ASSERT_TRUE(Put(cache, QStringLiteral("a.jpg"), 3 * kMB));
  ASSERT_TRUE(Put(cache, QStringLiteral("b.jpg"), 2 * kMB));
  ASSERT_TRUE(Put(cache, QStringLiteral("c.jpg"), 3 * kMB));
  ASSERT_EQ(cache.CurrentCacheSize(), 8 * kMB);

  // 3 million more: room is made down to 7 million, so a (the oldest) goes.
  ASSERT_TRUE(Put(cache, QStringLiteral("d.jpg"), 3 * kMB));
  // Dropping a leaves 5 million, which is already under 7, so b survives although it is the next
  // oldest. The new 3 million bring the total back to 8.
  EXPECT_EQ(cache.CachedFiles(),
            (QStringList{QStringLiteral("D.JPG=3000000"), QStringLiteral("C.JPG=3000000"),
                         QStringLiteral("B.JPG=2000000")}));
  EXPECT_EQ(cache.CurrentCacheSize(), 8 * kMB);
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("a.jpg")));
  EXPECT_TRUE(QFile::exists(cache.CachePath() + QStringLiteral("b.jpg")));

  // A file larger than the limit empties the list and is registered anyway.
  ASSERT_TRUE(Put(cache, QStringLiteral("huge.pdf"), 11 * kMB));
  // Here the room left for other files would be 10 - 11 million, a negative amount that no
  // eviction can reach, so eviction has to end once the list is empty. The total then stays above
  // the limit.
  EXPECT_EQ(cache.CachedFiles(), QStringList{QStringLiteral("HUGE.PDF=11000000")});
  EXPECT_EQ(cache.CurrentCacheSize(), 11 * kMB);
  for (const char* gone : {"b.jpg", "c.jpg", "d.jpg"})
    EXPECT_FALSE(QFile::exists(cache.CachePath() + QLatin1String(gone))) << gone;
}

TEST_F(FileCacheTest, RegisteringAgainMovesToFrontWithoutGrowing) {
  TLMRFileCache cache(cachePath, 10 * kMB);
  ASSERT_TRUE(Put(cache, QStringLiteral("a.jpg"), 100));
  ASSERT_TRUE(Put(cache, QStringLiteral("b.jpg"), 200));
  // The size must not be counted a second time: the total stays 100 + 200 = 300, and only the
  // order changes from b, a to a, b.
  ASSERT_TRUE(cache.AddToCache(cache.CachePath() + QStringLiteral("a.jpg")));
  EXPECT_EQ(cache.CachedFiles(), (QStringList{QStringLiteral("A.JPG=100"), QStringLiteral("B.JPG=200")}));
  EXPECT_EQ(cache.CurrentCacheSize(), 300);
}

TEST_F(FileCacheTest, LoweringTheLimitEvictsAtOnce) {
  TLMRFileCache cache(cachePath, 1000);
  ASSERT_TRUE(Put(cache, QStringLiteral("a.htm"), 400));
  ASSERT_TRUE(Put(cache, QStringLiteral("b.htm"), 400));
  // 800 bytes stand against a limit of 500; dropping the older file leaves 400, so b stays.
  cache.SetMaxCacheSize(500);
  EXPECT_EQ(cache.CachedFiles(), QStringList{QStringLiteral("B.HTM=400")});
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("a.htm")));
}

TEST_F(FileCacheTest, BlockModeHoldsEvictionForAtMost101Files) {
  TLMRFileCache cache(cachePath, 1000);
  cache.StartBlock();
  for (int i = 1; i <= 101; ++i) ASSERT_TRUE(Put(cache, QStringLiteral("f%1.jpg").arg(i), 100));
  EXPECT_EQ(cache.CurrentCacheSize(), 10100);  // nothing evicted meanwhile

  // The 101st file ended block mode: the next one makes room.
  ASSERT_TRUE(Put(cache, QStringLiteral("next.jpg"), 100));
  // To fit 100 bytes, the others are cut to 900. That leaves the nine latest, f93 to f101, and
  // with next.jpg there are ten files of 100 bytes.
  EXPECT_EQ(cache.CurrentCacheSize(), 1000);
  EXPECT_EQ(cache.CachedFiles().size(), 10);
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("f1.jpg")));
  EXPECT_TRUE(QFile::exists(cache.CachePath() + QStringLiteral("f101.jpg")));
}

TEST_F(FileCacheTest, EndBlockDoesNotMakeUpForEviction) {
  TLMRFileCache cache(cachePath, 1000);
  cache.StartBlock();
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(Put(cache, QStringLiteral("f%1.jpg").arg(i), 100));
  cache.EndBlock();
  // Twice the limit remains after EndBlock; the overshoot is only worked off when the next file is
  // registered.
  EXPECT_EQ(cache.CurrentCacheSize(), 2000);
  ASSERT_TRUE(Put(cache, QStringLiteral("next.jpg"), 100));
  EXPECT_EQ(cache.CurrentCacheSize(), 1000);
}

TEST_F(FileCacheTest, CopiesOutsideFilesInButNeverOverwrites) {
  TLMRFileCache cache(cachePath, 10 * kMB);
  const QString outside = dir.filePath(QStringLiteral("src/Picture.JPG"));
  writeFile(outside, "new");
  // Only the file name is kept; the source folder src does not reappear under the cache folder.
  ASSERT_TRUE(cache.AddToCache(outside));
  EXPECT_EQ(readFile(cache.CachePath() + QStringLiteral("Picture.JPG")), "new");
  EXPECT_EQ(cache.CachedFiles(), QStringList{QStringLiteral("PICTURE.JPG=3")});

  // A file of that name in another letter case is kept and counts as the one.
  writeFile(cache.CachePath() + QStringLiteral("other.jpg"), "old");
  const QString outside2 = dir.filePath(QStringLiteral("src/OTHER.jpg"));
  writeFile(outside2, "replacement");
  ASSERT_TRUE(cache.AddToCache(outside2));
  EXPECT_EQ(readFile(cache.CachePath() + QStringLiteral("other.jpg")), "old");
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("OTHER.jpg")));
}

TEST_F(FileCacheTest, EvictionDeletesTheRealNameOfACaseMismatchedFile) {
  TLMRFileCache cache(cachePath, 100);
  writeFile(cache.CachePath() + QStringLiteral("Mixed.Jpg"), QByteArray(60, 'x'));
  writeFile(dir.filePath(QStringLiteral("src/MIXED.JPG")), QByteArray(60, 'y'));
  // The request says MIXED.JPG while the file on disk is Mixed.Jpg. The next 60 bytes exceed the
  // limit of 100 and evict it, and on a file system that respects letter case a delete by the
  // requested name would miss the file.
  ASSERT_TRUE(cache.AddToCache(dir.filePath(QStringLiteral("src/MIXED.JPG"))));
  ASSERT_TRUE(Put(cache, QStringLiteral("b.jpg"), 60));
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("Mixed.Jpg")));
}

TEST_F(FileCacheTest, ClearDeletesPlainFilesAndForgetsEntries) {
  TLMRFileCache cache(cachePath, 10 * kMB);
  ASSERT_TRUE(Put(cache, QStringLiteral("a.htm"), 10));
  // This file is never registered, and it is made read-only, which on Windows blocks deletion
  // until the attribute is removed. Clearing must therefore go through the folder itself and not
  // just through the list.
  const QString readOnly = MakeSizedFile(cache.CachePath() + QStringLiteral("ro.htm"), 5);
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  EXPECT_TRUE(cache.ClearCache());
  EXPECT_EQ(cache.CurrentCacheSize(), 0);
  EXPECT_TRUE(cache.CachedFiles().isEmpty());
  EXPECT_TRUE(QDir(cache.CachePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A cache moved to another folder (the export does this per node) leaves
// the files of the folder it left in place.
TEST_F(FileCacheTest, MovingKeepsTheOldFolder) {
  TLMRFileCache cache(cachePath, 10 * kMB);
  ASSERT_TRUE(Put(cache, QStringLiteral("page.htm"), 10));
  const QString other = dir.filePath(QStringLiteral("Export/KEY_01"));
  cache.SetCachePath(other);
  // The new folder is created along with its missing parent Export.
  EXPECT_TRUE(QFileInfo(other).isDir());
  EXPECT_TRUE(QFile::exists(cachePath + QStringLiteral("/page.htm")));
  EXPECT_TRUE(cache.CachedFiles().isEmpty());
  EXPECT_EQ(cache.CurrentCacheSize(), 0);
}

// ---- sources ------------------------------------------------------------

class DataLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    cache.SetMaxCacheSize(10 * kMB);
    cache.SetCachePath(dir.filePath(QStringLiteral("cache")));
    archive = dir.filePath(QStringLiteral("LMData/Pictures.zip"));
    // The entries are a file in a subfolder, a name with a backslash and Windows-1252 text, a name
    // that climbs out of the target folder, and a pure folder entry. The split literal keeps the
    // "e" from being read as part of \xDF.
    ASSERT_TRUE(MakeArchive(archive, {{"pics/Valve.JPG", "jpegdata"},
                                      {"Text\\umlaut.htm",
                                       "Gr\xF6\xDF"
                                       "e"},
                                      {"../escape.txt", "evil"},
                                      {"folder/", ""}}));
  }

  QTemporaryDir dir;
  TLMRFileCache cache;
  QString archive;
};

TEST_F(DataLoaderTest, ArchiveListsEntriesAndAnswersWithoutRegardToCase) {
  TLMRDataLoaderZIP zip(&cache);
  EXPECT_FALSE(zip.Init(dir.filePath(QStringLiteral("missing.zip"))));
  ASSERT_TRUE(zip.Init(archive));
  zip.SetPrioKey(1);
  // Priority 1 gives a leading 9, and priority 3 gives a 7 in the folder test below. Sorting keys
  // downwards therefore puts smaller priority numbers first and, among equals, the name that sorts
  // last.
  EXPECT_EQ(zip.SortKey(), QStringLiteral("9_Pictures.zip"));
  EXPECT_TRUE(zip.ContainsFile(QStringLiteral("PICS\\valve.jpg")));
  EXPECT_TRUE(zip.ContainsFile(QStringLiteral("text/UMLAUT.HTM")));
  EXPECT_FALSE(zip.ContainsFile(QStringLiteral("Valve.JPG")));  // the folder is part of the name
  EXPECT_FALSE(zip.ContainsFile(QStringLiteral("folder/")));

  EXPECT_EQ(zip.GetAsString(QStringLiteral("TEXT\\Umlaut.htm")), QStringLiteral("Größe"));
  EXPECT_EQ(zip.GetAsString(QStringLiteral("nothing.htm")), QString());
}

TEST_F(DataLoaderTest, ArchiveExtractsIntoTheCacheOnceAndLogsEveryRequest) {
  TLogCapture log;
  TLMRDataLoaderZIP zip(&cache);
  ASSERT_TRUE(zip.Init(archive));

  const QString path = zip.GetFilePath(QStringLiteral("PICS\\valve.jpg"));
  // The subfolder and the stored spelling are kept, whatever letter case and slashes the request
  // used.
  EXPECT_EQ(path, cache.CachePath() + QStringLiteral("pics/Valve.JPG"));
  EXPECT_EQ(readFile(path), "jpegdata");
  // Extracted files are not part of the size accounting.
  EXPECT_EQ(cache.CurrentCacheSize(), 0);

  // Served from the folder without extracting again.
  writeFile(path, "changed");
  EXPECT_EQ(zip.GetFilePath(QStringLiteral("pics/Valve.JPG")), path);
  EXPECT_EQ(readFile(path), "changed");
  // Both requests are logged as extractions, including the one answered from the existing file.
  EXPECT_EQ(log.With(QStringLiteral("Extract Data: ")).size(), 2);
  EXPECT_EQ(log.With(QStringLiteral(" (OK)")).size(), 2);

  EXPECT_EQ(zip.GetFilePath(QStringLiteral("unknown.jpg")), QString());
  EXPECT_TRUE(log.With(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(DataLoaderTest, ArchiveNeverExtractsOutsideTheCache) {
  TLogCapture log;
  TLMRDataLoaderZIP zip(&cache);
  ASSERT_TRUE(zip.Init(archive));
  // The entry does exist in the archive, so this is a refusal to extract and leaves an error line,
  // unlike an unknown name, which leaves none.
  EXPECT_EQ(zip.GetFilePath(QStringLiteral("../escape.txt")), QString());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.txt"))));
  EXPECT_EQ(log.With(QStringLiteral("ERROR Extracting Data: ")).size(), 1);

  TLMRFileCache noFolder;
  TLMRDataLoaderZIP zipWithoutCache(&noFolder);
  // The archive still opens without a cache folder; only extraction to a file fails. Otherwise the
  // relative name would be created under the current folder.
  ASSERT_TRUE(zipWithoutCache.Init(archive));
  EXPECT_EQ(zipWithoutCache.GetFilePath(QStringLiteral("pics/Valve.JPG")), QString());
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pics/Valve.JPG"))));
}

TEST_F(DataLoaderTest, ListedEntryThatCannotBeExtractedGivesNothingAndFileNotFound) {
  const QString damaged = dir.filePath(QStringLiteral("LMData/Damaged.zip"));
  ASSERT_TRUE(MakeArchive(damaged, {{"pics/Valve.JPG", "jpegdata"}, {"note.htm", "notetext"}}, true));
  QByteArray bytes = readFile(damaged);
  for (const char* data : {"jpegdata", "notetext"}) {
    // Searching the raw archive for the text works only if the members are stored uncompressed;
    // the assertion below stops the test if they are not. Replacing a single byte leaves sizes and
    // offsets intact, so the archive still opens and lists its entries.
    const qsizetype at = bytes.indexOf(data);
    ASSERT_GE(at, 0);
    bytes[at] = 'X';  // the checksum no longer fits
  }
  ASSERT_TRUE(writeFile(damaged, bytes));

  TLMRDataLoaderZIP zip(&cache);
  ASSERT_TRUE(zip.Init(damaged));
  TLogCapture log;
  EXPECT_EQ(zip.GetFilePath(QStringLiteral("pics/Valve.JPG")), QString());
  const QStringList errors = log.With(QStringLiteral("ERROR Extracting Data: pics/Valve.JPG to "));
  // One failed request writes two lines: the first carries the reason from the extraction, the
  // second reports that no file is at the target.
  ASSERT_EQ(errors.size(), 2);
  EXPECT_FALSE(errors[0].endsWith(QStringLiteral("(File not found)")));
  EXPECT_TRUE(errors[1].endsWith(QStringLiteral("(File not found)")));
  EXPECT_FALSE(QFile::exists(cache.CachePath() + QStringLiteral("pics/Valve.JPG")));  // no partial file

  EXPECT_EQ(zip.GetAsString(QStringLiteral("NOTE.htm")), QString());
  // Reading into memory has its own message, which carries the name as requested, NOTE.htm,
  // although the entry is called note.htm.
  EXPECT_EQ(log.With(QStringLiteral("ERROR Extracting Data to Memory: NOTE.htm (")).size(), 1);
}

TEST_F(DataLoaderTest, FolderAnswersWithoutRegardToCaseAndStaysInside) {
  const QString root = dir.filePath(QStringLiteral("Data/Settings/Default"));
  writeFile(root + QStringLiteral("/Default/No_Pic.jpg"), "nopic");
  writeFile(root + QStringLiteral("/info.htm"), "K\xFChler");
  writeFile(dir.filePath(QStringLiteral("Data/Settings/secret.txt")), "secret");

  TLMRDataLoaderDir folder;
  EXPECT_FALSE(folder.Init(dir.filePath(QStringLiteral("nowhere"))));
  ASSERT_TRUE(folder.Init(root));
  folder.SetPrioKey(3);
  // The key holds the whole path with a closing slash, whereas an archive's key holds just the
  // file name, so folders with the same last name still get different keys.
  EXPECT_EQ(folder.SortKey(), QStringLiteral("7_") + root + QLatin1Char('/'));

  // Each part of the path is matched without regard to case, and the result has the spelling found
  // on disk.
  EXPECT_EQ(folder.GetFilePath(QStringLiteral("default\\no_pic.JPG")),
            root + QStringLiteral("/Default/No_Pic.jpg"));
  EXPECT_TRUE(folder.ContainsFile(QStringLiteral("INFO.HTM")));
  EXPECT_EQ(folder.GetAsString(QStringLiteral("info.htm")), QStringLiteral("Kühler"));
  EXPECT_EQ(folder.GetFilePath(QStringLiteral("Default")), QString());  // a folder is no data file

  for (const QString& bad : {QStringLiteral("..\\secret.txt"), QStringLiteral("../secret.txt"),
                             dir.filePath(QStringLiteral("Data/Settings/secret.txt"))}) {
    EXPECT_FALSE(folder.ContainsFile(bad)) << bad.toStdString();
    EXPECT_EQ(folder.GetFilePath(bad), QString()) << bad.toStdString();
    EXPECT_EQ(folder.GetAsString(bad), QString()) << bad.toStdString();
  }
}

}  // namespace
