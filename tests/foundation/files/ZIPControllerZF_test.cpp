/*
 * Tests the ZIP controller against real archive files: opening, finding, adding, extracting,
 * renaming, removing and batched updates. Archives are prepared with libzip directly or through
 * the controller, and ReadZipEntries reads the result back from disk, so the controller's own view
 * is not the only evidence. A typical test sets the file name, opens the archive, works on it and
 * closes it before looking at the file. Between BeginUpdate and EndUpdate changes are held back
 * and then written together; outside such a pair a change reaches the file at once. Entry names
 * are matched without regard to letter case, and backslashes count as path separators.
 */
#include "foundation/files/ZIPControllerZF.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "foundation/files/ZipControllerLMR.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Entries = testsupport::ZipEntries;

// Writes an archive with exactly these raw entry names, bypassing the
// controller (as another program might have made it).
void MakeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries,
             bool stored = false) {
  // The ASSERT macros here return from this helper only, so after a failure the calling test still
  // runs on, with the archive missing or incomplete.
  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  for (const auto& [name, data] : entries) {
    // The last argument 0 means libzip neither copies nor frees the buffer. It is read in
    // zip_close, so the entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_RAW);
    ASSERT_GE(idx, 0);
    // Stored data appears in the file byte for byte, which lets a test find and alter it there.
    if (stored) zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
  }
  // libzip writes the file at this point; an archive that is never closed would leave nothing on
  // disk.
  ASSERT_EQ(zip_close(za), 0);
}

using testsupport::ReadZipEntries;

// Collects the names in the order the controller finds them, so comparing with a list also checks
// the order. The mask, attributes and exclusion are given to FindFirst alone, and FindNext
// continues that search.
QStringList FindAll(TZIPController& z, const QString& mask, int attr = TZIPController::faAnyFile,
                    const QString& exclusion = QString()) {
  QStringList names;
  TZipArchiveItem item;
  for (bool found = z.FindFirst(mask, item, attr, exclusion); found; found = z.FindNext(item))
    names << item.Filename;
  return names;
}

bool Add(TZIPController& z, const QString& name, const QByteArray& data) {
  QBuffer b;
  b.setData(data);
  b.open(QIODevice::ReadOnly);
  b.seek(b.size());  // the whole stream is stored, wherever it stands
  return z.AddFromStream(name, b);
}

// The marker keeps a failed extraction apart from an entry that is empty, which would give an
// empty array.
QByteArray Extract(TZIPController& z, const QString& name) {
  QBuffer b;
  b.open(QIODevice::WriteOnly);
  return z.ExtractToStream(name, b) ? b.data() : QByteArray("<failed>");
}

class ZIPControllerTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }

  // Members are destroyed in reverse order, so the controller goes before the folder that holds
  // its archive.
  QTemporaryDir dir;
  TZipControllerLMR zip;
};

TEST_F(ZIPControllerTest, CreateAddAndReadBack) {
  zip.SetFilename(Path(QStringLiteral("cart.ZIP")));
  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmCreate));
  zip.CloseArchive();
  // A new archive exists on disk even without entries (the cart file relies on it).
  ASSERT_TRUE(zip.GetExists());
  EXPECT_TRUE(zip.CheckArchiveValidity());

  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenReadWrite | TZIPController::fmShareExclusive));
  EXPECT_TRUE(zip.GetActive());
  ASSERT_TRUE(Add(zip, QStringLiteral("Data.XML"), "<cart/>"));
  // The two bytes are not valid UTF-8; they show below that the text is decoded as Windows-1252.
  // The backslash in the name is stored as a slash.
  ASSERT_TRUE(Add(zip, QStringLiteral("Bilder\\Größe.txt"), "\xe4\x80"));
  ASSERT_TRUE(Add(zip, QStringLiteral("data.xml"), "<cart v=\"2\"/>"));  // replaces, letter case ignored
  zip.CloseArchive();
  EXPECT_FALSE(zip.GetActive());

  const Entries onDisk = ReadZipEntries(Path(QStringLiteral("cart.ZIP")));
  EXPECT_EQ(onDisk, (Entries{{QStringLiteral("data.xml"), "<cart v=\"2\"/>"},
                             {QStringLiteral("Bilder/Größe.txt"), "\xe4\x80"}}));

  // The replacing entry has the place of the old one, first in the list, but takes the new
  // spelling data.xml.
  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenRead));
  EXPECT_EQ(FindAll(zip, QStringLiteral("*.*")),
            (QStringList{QStringLiteral("data.xml"), QStringLiteral("Bilder/Größe.txt")}));
  EXPECT_EQ(FindAll(zip, QStringLiteral("Data.XML")), QStringList{QStringLiteral("data.xml")});
  // The mask has no folder part and still finds an entry inside a folder.
  EXPECT_EQ(FindAll(zip, QStringLiteral("*.txt")), QStringList{QStringLiteral("Bilder/Größe.txt")});
  EXPECT_EQ(FindAll(zip, QStringLiteral("*"), TZIPController::faAnyFile, QStringLiteral("*.xml")),
            QStringList{QStringLiteral("Bilder/Größe.txt")});
  QString text;
  // The name differs from the stored one in letter case at both ends, in the folder and in the
  // extension.
  ASSERT_TRUE(zip.ExtractToString(QStringLiteral("bilder/größe.TXT"), text));
  EXPECT_EQ(text, QStringLiteral("ä€"));  // Windows-1252
  EXPECT_FALSE(zip.ExtractToString(QStringLiteral("missing.txt"), text));
  // The archive was opened with fmOpenRead, so adding is refused.
  EXPECT_FALSE(Add(zip, QStringLiteral("x.txt"), "read-only"));
}

TEST_F(ZIPControllerTest, BackslashNamesAreReadAsPaths) {
  // The names are stored with backslashes as they stand; the one that ends in a backslash is read
  // as a folder.
  MakeZip(Path(QStringLiteral("win.ZIP")),
          {{"Data.XML", "root"}, {"Archive\\", ""}, {"Archive\\Sub\\Data.XML.1.XML", "old"}});
  zip.SetFilename(Path(QStringLiteral("win.ZIP")));
  ASSERT_TRUE(zip.OpenArchive());
  // faArchive leaves the folder entry out, while the default attribute in the next search includes
  // it. Both report names with slashes, although the file holds backslashes.
  EXPECT_EQ(FindAll(zip, QStringLiteral("Archive\\*"), TZIPController::faArchive),
            QStringList{QStringLiteral("Archive/Sub/Data.XML.1.XML")});
  EXPECT_EQ(FindAll(zip, QStringLiteral("Archive\\*")),
            (QStringList{QStringLiteral("Archive/"), QStringLiteral("Archive/Sub/Data.XML.1.XML")}));
  // Lookup accepts either separator and any letter case.
  EXPECT_EQ(Extract(zip, QStringLiteral("archive/sub/data.xml.1.xml")), "old");
  EXPECT_EQ(Extract(zip, QStringLiteral("Archive\\Sub\\Data.XML.1.XML")), "old");

  QTemporaryDir out;
  zip.SetBaseDir(out.path());
  ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.*")));
  EXPECT_EQ(readFile(out.filePath(QStringLiteral("Archive/Sub/Data.XML.1.XML"))), "old");
  EXPECT_EQ(readFile(out.filePath(QStringLiteral("Data.XML"))), "root");

  QTemporaryDir flat;
  zip.SetBaseDir(flat.path());
  // Without folders to create, the file lands directly in the base folder under its last name
  // part, and the folder entry Archive produces nothing.
  zip.SetExtractCreateDirs(false);
  ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("Archive/*")));
  EXPECT_EQ(QDir(flat.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Data.XML.1.XML")});

  // Changing the archive keeps the entries readable as paths.
  ASSERT_TRUE(zip.RenameFileInZIP(QStringLiteral("Archive\\Sub\\Data.XML.1.XML"),
                                  QStringLiteral("Archive\\Old.XML")));
  zip.CloseArchive();
  // Only the renamed entry is written with a slash. The untouched folder entry keeps its raw name
  // with the backslash, so a change does not rewrite the names of other entries.
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("win.ZIP"))), (Entries{{QStringLiteral("Data.XML"), "root"},
                                                               {QStringLiteral("Archive\\"), ""},
                                                               {QStringLiteral("Archive/Old.XML"), "old"}}));
}

TEST_F(ZIPControllerTest, FoundItemsCarrySizesAndTime) {
  MakeZip(Path(QStringLiteral("sizes.zip")), {{"a.txt", QByteArray(1000, 'x')}, {"dir/", ""}});
  // Same content, but uncompressed, to get a compressed size that is not below 1000.
  MakeZip(Path(QStringLiteral("stored.zip")), {{"a.txt", QByteArray(1000, 'x')}}, true);
  for (const char* name : {"sizes.zip", "stored.zip"}) {
    zip.SetFilename(Path(QString::fromLatin1(name)));
    ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenRead));
    TZipArchiveItem item;
    // The search ignores case, but the item carries the spelling from the archive.
    ASSERT_TRUE(zip.FindFirst(QStringLiteral("A.TXT"), item));
    EXPECT_EQ(item.Filename, QStringLiteral("a.txt"));
    EXPECT_EQ(item.UncompressedSize, 1000);
    EXPECT_GT(item.CompressedSize, 0);
    // A thousand equal bytes shrink far below 1000 when compressed, so the comparison must be true
    // for sizes.zip and false for stored.zip.
    EXPECT_EQ(item.CompressedSize < 1000, QLatin1String(name) == QLatin1String("sizes.zip")) << name;
    EXPECT_TRUE(item.LastModified.isValid());
    EXPECT_FALSE(item.Encrypted);
    zip.CloseArchive();
  }
}

TEST_F(ZIPControllerTest, UnsafeNamesAreRefusedOnExtractAndAdd) {
  // Covers the ways a name can point out of the target folder: a leading parent step, an absolute
  // path, a climb after a harmless first part, the same with backslashes, and a drive letter. The
  // valid entry comes last, so it is reached only if extraction goes on after the refusals.
  MakeZip(Path(QStringLiteral("slip.ZIP")), {{"../evil1.txt", "x"},
                                             {"/tmp/evil2.txt", "x"},
                                             {"a/../../evil3.txt", "x"},
                                             {"..\\evil4.txt", "x"},
                                             {"C:\\evil5.txt", "x"},
                                             {"ok.txt", "fine"}});
  QTemporaryDir outer;
  // The base folder lies one level down, so a name that climbs one step would leave its file in
  // outer, where the listing below would show it.
  const QString base = outer.filePath(QStringLiteral("base"));
  ASSERT_TRUE(QDir().mkpath(base));
  zip.SetFilename(Path(QStringLiteral("slip.ZIP")));
  zip.SetBaseDir(base);
  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenRead));

  // Without a handler the first refusal ends the extraction.
  EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.*")));

  QStringList refused;
  zip.SetOnProcessFailure([&](TZIPController*, const QString& name, TZipProcessOperation op, int, int,
                              const QString&, TZipFailureAction& action) {
    EXPECT_EQ(op, zpoExtract);
    refused << name;
    // Ignoring a failure moves on to the next entry, but ExtractFiles still returns false at the
    // end.
    action = zfaIgnore;
  });
  EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.*")));
  // Each entry except ok.txt.
  EXPECT_EQ(refused.size(), 5);
  EXPECT_EQ(readFile(QDir(base).filePath(QStringLiteral("ok.txt"))), "fine");
  EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("base")});
  EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("ok.txt")});
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil2.txt")));
  zip.CloseArchive();

  zip.SetFilename(Path(QStringLiteral("new.ZIP")));
  // No such file exists yet; opening in the default mode makes a new archive.
  ASSERT_TRUE(zip.OpenArchive());
  // Adding follows the same name rules as extracting. The fourth name enters a and climbs two
  // steps, ending above the root; the last one climbs nowhere but names no file.
  for (const char* name : {"../x.txt", "/x.txt", "C:\\x.txt", "a\\..\\..\\x.txt", "./"})
    EXPECT_FALSE(Add(zip, QString::fromLatin1(name), "x")) << name;
  ASSERT_TRUE(Add(zip, QStringLiteral("good.txt"), "g"));
  // Renaming must not get round the check made on adding; the entry keeps its old name.
  EXPECT_FALSE(zip.RenameFileInZIP(QStringLiteral("good.txt"), QStringLiteral("../good.txt")));
  zip.CloseArchive();
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("new.ZIP"))), (Entries{{QStringLiteral("good.txt"), "g"}}));
}

TEST_F(ZIPControllerTest, UpdateWritesOnceAtEndAndCancelDropsEverything) {
  MakeZip(Path(QStringLiteral("u.ZIP")), {{"Data.XML", "v1"}, {"keep.txt", "k"}});
  // The raw bytes are kept because comparing entries alone would miss a rewrite with equal
  // content.
  const QByteArray before = readFile(Path(QStringLiteral("u.ZIP")));
  zip.SetFilename(Path(QStringLiteral("u.ZIP")));
  ASSERT_TRUE(zip.OpenArchive(18));

  // Cancelled update: nothing reaches the file, and the open archive shows the old state.
  ASSERT_TRUE(zip.BeginUpdate());
  EXPECT_TRUE(zip.GetInUpdate());
  // Updates do not nest: a second begin is refused and the first one stays in force.
  EXPECT_FALSE(zip.BeginUpdate());
  ASSERT_TRUE(Add(zip, QStringLiteral("Data.XML"), "v2"));
  ASSERT_TRUE(Add(zip, QStringLiteral("Archive/Data.XML.1.XML"), "v1"));
  zip.RemoveFromZip(QStringLiteral("keep.txt"));
  // Three changes are pending here, and none of them has touched the file.
  EXPECT_EQ(readFile(Path(QStringLiteral("u.ZIP"))), before);
  ASSERT_TRUE(zip.CancelUpdate());
  EXPECT_FALSE(zip.GetInUpdate());
  EXPECT_EQ(readFile(Path(QStringLiteral("u.ZIP"))), before);
  // The added entry is gone, the removed one is back, and the order is the original one.
  EXPECT_EQ(FindAll(zip, QStringLiteral("*")),
            (QStringList{QStringLiteral("Data.XML"), QStringLiteral("keep.txt")}));
  EXPECT_EQ(Extract(zip, QStringLiteral("Data.XML")), "v1");

  // Ended update: all changes in one write.
  ASSERT_TRUE(zip.BeginUpdate());
  ASSERT_TRUE(Add(zip, QStringLiteral("Archive/Data.XML.1.XML"), "v1"));
  ASSERT_TRUE(Add(zip, QStringLiteral("Data.XML"), "v2"));
  zip.RemoveFromZip(QStringLiteral("keep.txt"));
  EXPECT_EQ(readFile(Path(QStringLiteral("u.ZIP"))), before);
  ASSERT_TRUE(zip.EndUpdate()) << zip.LastError().toStdString();
  const Entries expected{{QStringLiteral("Data.XML"), "v2"},
                         {QStringLiteral("Archive/Data.XML.1.XML"), "v1"}};
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("u.ZIP"))), expected);
  // Writing the update leaves the archive open, and reads give the new content without another
  // OpenArchive.
  EXPECT_TRUE(zip.GetActive());
  EXPECT_EQ(Extract(zip, QStringLiteral("Data.XML")), "v2");

  // A change outside an update is written at once.
  ASSERT_TRUE(Add(zip, QStringLiteral("more.txt"), "m"));
  // Data.XML, the entry under Archive, and more.txt.
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("u.ZIP"))).size(), 3u);

  // An update left open at closing is dropped.
  ASSERT_TRUE(zip.BeginUpdate());
  zip.RemoveFromZip(QStringLiteral("*"));
  zip.CloseArchive();
  // The pending removal of all three entries was discarded by closing, so the count stays at 3.
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("u.ZIP"))).size(), 3u);
  EXPECT_FALSE(zip.GetInUpdate());
}

TEST_F(ZIPControllerTest, CancelFromOverallProgressKeepsTheFile) {
  MakeZip(Path(QStringLiteral("c.ZIP")), {{"a.txt", "a"}});
  const QByteArray before = readFile(Path(QStringLiteral("c.ZIP")));
  zip.SetFilename(Path(QStringLiteral("c.ZIP")));
  ASSERT_TRUE(zip.OpenArchive());
  int calls = 0;
  // Asks for cancellation on the first report. The counter proves that the handler ran, as
  // EndUpdate could also fail for another reason.
  zip.SetOnOverallProgress(
      [&](TZIPController*, double, TZipProcessOperation op, TZipProgressPhase, bool& cancel) {
        EXPECT_EQ(op, zpoUpdate);
        ++calls;
        cancel = true;
      });
  ASSERT_TRUE(zip.BeginUpdate());
  ASSERT_TRUE(Add(zip, QStringLiteral("b.txt"), QByteArray(100000, 'b')));
  EXPECT_FALSE(zip.EndUpdate());
  EXPECT_GT(calls, 0);
  EXPECT_EQ(readFile(Path(QStringLiteral("c.ZIP"))), before);
  // The open archive falls back to the state on disk as well, so b.txt is no longer listed.
  EXPECT_EQ(FindAll(zip, QStringLiteral("*")), QStringList{QStringLiteral("a.txt")});
}

TEST_F(ZIPControllerTest, RemoveAndRename) {
  MakeZip(Path(QStringLiteral("r.ZIP")), {{"a.txt", "a"}, {"b.txt", "b"}});
  zip.SetFilename(Path(QStringLiteral("r.ZIP")));
  ASSERT_TRUE(zip.OpenArchive());
  zip.RemoveFromZip(QStringLiteral("missing.txt"));  // nothing happens
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("r.ZIP"))).size(), 2u);

  // B.TXT counts as the existing b.txt, since names that differ only in letter case are the same
  // entry.
  EXPECT_FALSE(zip.RenameFileInZIP(QStringLiteral("a.txt"), QStringLiteral("B.TXT")));  // taken
  EXPECT_FALSE(zip.RenameFileInZIP(QStringLiteral("missing.txt"), QStringLiteral("c.txt")));
  EXPECT_FALSE(zip.RenameFileInZIP(QStringLiteral("a.txt"), QString()));
  ASSERT_TRUE(zip.RenameFileInZIP(QStringLiteral("A.TXT"), QStringLiteral("c.txt")));
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("r.ZIP"))),
            (Entries{{QStringLiteral("c.txt"), "a"}, {QStringLiteral("b.txt"), "b"}}));

  // Removing the last entries leaves an empty archive, not a missing file.
  zip.RemoveFromZip(QStringLiteral("*.txt"));
  EXPECT_TRUE(zip.GetActive());
  zip.CloseArchive();
  // By default libzip deletes an archive file that has no entries left when it is closed, so the
  // controller has to keep an empty one itself.
  EXPECT_TRUE(zip.GetExists());
  EXPECT_TRUE(zip.CheckArchiveValidity());
  EXPECT_TRUE(ReadZipEntries(Path(QStringLiteral("r.ZIP"))).empty());
}

TEST_F(ZIPControllerTest, DamagedArchivesAreReportedDamaged) {
  // A long run of one letter, stored uncompressed, can be located in the archive file by searching
  // for its first 64 bytes.
  const QByteArray content(4000, 'q');
  MakeZip(Path(QStringLiteral("good.ZIP")), {{"a.txt", content}, {"b.txt", "bbbb"}}, /*stored=*/true);
  const QByteArray good = readFile(Path(QStringLiteral("good.ZIP")));
  QByteArray flipped = good;
  // Points 1000 bytes into the content of a.txt. Had the search found nothing, the result would be
  // -1 + 1000 = 999, which the next check rejects.
  const qsizetype at = flipped.indexOf(content.left(64)) + 1000;
  ASSERT_GT(at, 1000);
  // One changed byte leaves the sizes and the directory intact, so only the entry's checksum can
  // reveal it.
  flipped[at] = 'X';
  ASSERT_TRUE(writeFile(Path(QStringLiteral("flipped.ZIP")), flipped));
  // The directory of a ZIP file stands at its end, so the first half has lost it.
  ASSERT_TRUE(writeFile(Path(QStringLiteral("truncated.ZIP")), good.left(good.size() / 2)));
  ASSERT_TRUE(writeFile(Path(QStringLiteral("text.ZIP")), "not an archive at all"));

  const std::vector<std::pair<const char*, bool>> cases = {{"good.ZIP", true},
                                                           {"flipped.ZIP", false},
                                                           {"truncated.ZIP", false},
                                                           {"text.ZIP", false},
                                                           {"missing.ZIP", false}};
  // The archive is not opened beforehand: the validity check needs just the file name, and a
  // missing file is reported as invalid.
  for (const auto& [name, valid] : cases) {
    zip.SetFilename(Path(QString::fromLatin1(name)));
    EXPECT_EQ(zip.CheckArchiveValidity(), valid) << name;
  }

  // Reading the damaged entry fails instead of giving wrong bytes.
  zip.SetFilename(Path(QStringLiteral("flipped.ZIP")));
  // Opening succeeds because the directory is intact; the damage shows up when a.txt is read, and
  // b.txt can still be extracted.
  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenRead));
  EXPECT_EQ(Extract(zip, QStringLiteral("a.txt")), "<failed>");
  EXPECT_EQ(Extract(zip, QStringLiteral("b.txt")), "bbbb");
  zip.CloseArchive();
  zip.SetFilename(Path(QStringLiteral("text.ZIP")));
  // A failed open leaves the controller inactive, with the reason in LastError.
  EXPECT_FALSE(zip.OpenArchive());
  EXPECT_FALSE(zip.GetActive());
  EXPECT_FALSE(zip.LastError().isEmpty());
}

TEST_F(ZIPControllerTest, ExtractOverwriteAndReadOnlyRules) {
  MakeZip(Path(QStringLiteral("o.ZIP")), {{"f.txt", "archived"}});
  zip.SetFilename(Path(QStringLiteral("o.ZIP")));
  ASSERT_TRUE(zip.OpenArchive(TZIPController::fmOpenRead));
  QTemporaryDir out;
  zip.SetBaseDir(out.path());
  const QString target = out.filePath(QStringLiteral("f.txt"));
  const auto setTarget = [&](const QByteArray& data, const QDateTime& time, bool readOnly) {
    // An earlier case may have left the target read-only, which would block the write. In the
    // first case there is no target yet, and the failing call has no effect.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(writeFile(target, data));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time is set after writing, since the write itself would renew it.
    f.setFileTime(time, QFileDevice::FileModificationTime);
    f.close();
    // Write access is taken away last, because the steps above need it.
    if (readOnly) QFile::setPermissions(target, QFile::ReadOwner);
  };
  // The archive was made moments ago, so two days ahead is newer than its entry and the year 2001
  // is older.
  const QDateTime future = QDateTime::currentDateTime().addDays(2);
  const QDateTime past = QDateTime(QDate(2001, 1, 1), QTime(0, 0));

  struct Case {
    const char* name;
    bool overwriteAlways, replaceReadOnly;
    QDateTime time;
    bool readOnly;
    // Keeping a newer file counts as success, whereas a read-only file that may not be replaced
    // makes the extraction fail. So the result and the content afterwards are given separately.
    bool result;
    QByteArray after;
  };
  const std::vector<Case> cases = {
      {"always replaces a newer file", true, false, future, false, true, "archived"},
      {"only-newer keeps a newer file", false, false, future, false, true, "on disk"},
      {"only-newer replaces an older file", false, false, past, false, true, "archived"},
      {"read-only file kept", true, false, past, true, false, "on disk"},
      {"read-only file replaced when allowed", true, true, past, true, true, "archived"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTarget("on disk", c.time, c.readOnly);
    // Both switches are changed while the archive is open and apply to the next extraction.
    zip.SetExtractOverwriteAlways(c.overwriteAlways);
    zip.SetExtractReplaceReadonly(c.replaceReadOnly);
    EXPECT_EQ(zip.ExtractFiles(QStringLiteral("f.txt")), c.result);
    EXPECT_EQ(readFile(target), c.after);
  }
}

TEST_F(ZIPControllerTest, AddFromFileStoresPathsRelativeToBaseDir) {
  QTemporaryDir src;
  ASSERT_TRUE(writeFile(src.filePath(QStringLiteral("logs/a.LOG")), "a"));
  ASSERT_TRUE(writeFile(src.filePath(QStringLiteral("logs/b.log")), "b"));
  ASSERT_TRUE(writeFile(src.filePath(QStringLiteral("logs/c.txt")), "c"));
  zip.SetFilename(Path(QStringLiteral("f.ZIP")));
  zip.SetBaseDir(src.path());
  ASSERT_TRUE(zip.OpenArchive());
  // A mask relative to the base folder, with a backslash and upper case. It takes a.LOG and b.log
  // but not c.txt, and each keeps its own spelling.
  ASSERT_TRUE(zip.AddFromFile(QStringLiteral("logs\\*.LOG")));
  // An absolute path below the base folder is stored without the base part, as logs/c.txt.
  ASSERT_TRUE(zip.AddFromFile(src.filePath(QStringLiteral("logs/c.txt"))));
  EXPECT_TRUE(zip.AddFromFile(QStringLiteral("logs/*.none")));  // a mask that matches nothing
  // A plain name without wildcards must exist, unlike a mask.
  EXPECT_FALSE(zip.AddFromFile(QStringLiteral("logs/missing.txt")));

  QTemporaryDir elsewhere;
  ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("outside.txt")), "o"));
  // A file outside the base folder has no relative path that stays inside it, so it is refused.
  EXPECT_FALSE(zip.AddFromFile(elsewhere.filePath(QStringLiteral("outside.txt"))));
  zip.CloseArchive();
  EXPECT_EQ(ReadZipEntries(Path(QStringLiteral("f.ZIP"))), (Entries{{QStringLiteral("logs/a.LOG"), "a"},
                                                             {QStringLiteral("logs/b.log"), "b"},
                                                             {QStringLiteral("logs/c.txt"), "c"}}));
}

}  // namespace
