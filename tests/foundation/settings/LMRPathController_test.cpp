/*
 * Builds a small installation, user folders and a mount table in a temporary folder and checks
 * which paths a TLMRPathController derives from them. Most tests write PathSettings.ini below the
 * program folder, create a controller with Make, call Init and, where release folders matter,
 * SetVersion. Special folders and mount table are handed over before Init, so the results do not
 * depend on the machine running the tests. Paths are compared as whole texts, which makes
 * separators and upper or lower case part of what is checked.
 */
#include "foundation/settings/LMRPathController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/text/IniFile.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Gives each test its own folder tree: inst holds the installation, home the user's folders and
// mounts is the mount table file. root and program end in a slash, so names are appended to them
// directly.
class PathControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Resolves symbolic links in the temporary path, so that expected texts and mount points have
    // one spelling even where the temporary folder is reached through a link.
    root = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
    program = root + "inst/TQ55/Program/";
    ASSERT_TRUE(QDir().mkpath(program));
    // R1 is the only release installed. No Settings folder is made, so a test that does not call
    // WritePathSettings starts without a path file.
    ASSERT_TRUE(QDir().mkpath(root + "inst/TQ55/Data/R1"));
    special.vLocalAppData = root + "home/local/";
    // The same folder as above, just as FromSystem returns them. The user and all-users defaults
    // therefore differ only by the Userdata part below Korvane/TQ55.
    special.vCommonAppData = root + "home/local/";
    special.vDocuments = root + "home/Documents/";
    special.vSystem = "/usr/lib/";
    special.vProgramFiles = root + "opt/";
    special.vProgramFilesX86 = root + "usr/";
    special.vUserName = "tester";
    mounts = root + "mounts";
    SetMounts("/dev/sda1 / ext4 rw 0 0\n");
  }

  // Replaces the whole table, so entries of an earlier call are gone. The root entry is written
  // first, which means a path always lies on some mount, and extra adds more specific ones.
  void SetMounts(const QByteArray& extra) {
    ASSERT_TRUE(writeFile(mounts, "/dev/sda1 / ext4 rw 0 0\n" + extra));
  }
  void WritePathSettings(const QByteArray& text) {
    ASSERT_TRUE(writeFile(program + "Settings/PathSettings.ini", text));
  }
  // A controller on the fixture's special folders and mount table.
  std::unique_ptr<TLMRPathController> Make() {
    auto p = std::make_unique<TLMRPathController>();
    // Both setters come before Init. A test that needs other special folders changes special
    // before it calls Make.
    p->SetSpecialFolders(special);
    p->SetMountTableFile(mounts);
    return p;
  }
  // A catalogue DVD mounted at root + "dvd" with the release folders given.
  void MakeDvd(const QStringList& releases) {
    // The Program folder does not exist yet, so writeFile has to create the missing folders too.
    ASSERT_TRUE(writeFile(root + "dvd/TQ55/Program/Lumora", "elf"));
    for (const QString& r : releases) ASSERT_TRUE(QDir().mkpath(root + "dvd/TQ55/Data/" + r));
    // The table names the mount point without a trailing slash, hence no slash after dvd. This
    // call drops entries set before.
    SetMounts("/dev/sr0 " + (root + "dvd").toUtf8() + " iso9660 ro 0 0\n");
  }

  QTemporaryDir dir;
  QString root;
  QString program;
  QString mounts;
  TLMRSpecialFolders special;
};

// Init has two places to look, a path file below the folder passed in and a DVD in the mount
// table. With neither it fails, and ProgramPath stays empty although the folder itself exists.
TEST_F(PathControllerTest, WithoutPathSettingsAndWithoutDvdNothingStarts) {
  auto p = Make();
  EXPECT_FALSE(p->Init(program));
  EXPECT_EQ(p->LastError(), QStringLiteral("Path file not found.\n"));
  EXPECT_EQ(p->ProgramPath(), QString());
  EXPECT_FALSE(p->PathsOK());
  EXPECT_FALSE(p->IsDVDStart());
}

TEST_F(PathControllerTest, DefaultsFromAnEmptyPathSettings) {
  // An empty [Path] section is enough for Init to succeed. The paths below are then defaults built
  // from the program folder and the special folders.
  WritePathSettings("[Path]\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program.chopped(1)));  // the trailing separator is added
  EXPECT_EQ(p->LastError(), QString());
  EXPECT_EQ(p->ProgramPath(), program);
  EXPECT_EQ(p->DataPathBase(), root + "inst/TQ55/Data/");
  // Without a release DataPath equals DataPathBase; SetVersion below adds R1/ to the first.
  EXPECT_EQ(p->DataPath(), root + "inst/TQ55/Data/");
  EXPECT_EQ(p->UserPath(), root + "home/local/Korvane/TQ55/");
  EXPECT_EQ(p->AllUsersPath(), root + "home/local/Korvane/TQ55/Userdata/");
  // Init has created both folders, as SetUp makes nothing below home.
  EXPECT_TRUE(QFileInfo(p->UserPath()).isDir());
  EXPECT_TRUE(QFileInfo(p->AllUsersPath()).isDir());
  EXPECT_EQ(p->LogfilePath(), root + "home/local/Korvane/TQ55/Logs/");
  // Stays empty until a release is set, then becomes Data/R1/DB/, even though no DB folder exists
  // on disk.
  EXPECT_EQ(p->DBPath(), QString());
  EXPECT_EQ(p->CommonConfiguratorsBasePath(), root + "inst/TQ55/Data/Conf/");
  EXPECT_EQ(p->ActiveUserDocumentsPath(), root + "home/Documents/");

  // The lower-case name comes back in capitals, and the folder names follow: r1 gives Data/R1/.
  p->SetVersion("r1");
  EXPECT_EQ(p->Version(), QStringLiteral("R1"));
  EXPECT_EQ(p->DataPath(), root + "inst/TQ55/Data/R1/");
  EXPECT_EQ(p->DBPath(), root + "inst/TQ55/Data/R1/DB/");
  EXPECT_EQ(p->UserPath(), root + "home/local/Korvane/TQ55/R1/");
  EXPECT_EQ(p->AllUsersPath(), root + "home/local/Korvane/TQ55/Userdata/R1/");
  // The log folder is shared by the releases, so it is the same text as before SetVersion.
  EXPECT_EQ(p->LogfilePath(), root + "home/local/Korvane/TQ55/Logs/");
  EXPECT_EQ(p->ReleaseConfiguratorsBasePath(), root + "inst/TQ55/Data/R1/Configurators/");
  EXPECT_EQ(p->ShoppingCartExportTemplatesPath(), root + "inst/TQ55/Data/R1/Common/Templates/CartExport/");
  EXPECT_EQ(p->UpdateStorageBasePath(), root + "home/local/Korvane/TQ55/Userdata/Updates/");
  // Of the three folders below Updates only Data is divided by release; Program and Conf have no
  // R1 in their paths.
  EXPECT_EQ(p->UpdateStorageDataPath(), root + "home/local/Korvane/TQ55/Userdata/Updates/Data/R1/");
  EXPECT_EQ(p->UpdateStorageSoftwarePath(), root + "home/local/Korvane/TQ55/Userdata/Updates/Program/");
  EXPECT_EQ(p->UpdateStorageConfBasePath(), root + "home/local/Korvane/TQ55/Userdata/Updates/Conf/");
  EXPECT_EQ(p->GetCurrentHelpSubPath("EN"), QStringLiteral("Common/Help/EN"));
}

// A relative Data value is resolved against the program folder: from inst/TQ55/Program, two steps
// up lead to inst, so ..\..\Katalog gives inst/Katalog/. Backslash and slash both separate
// folders, and a missing final separator is added. A folder other than the default yields a DBPath
// directly after Init, without a release.
TEST_F(PathControllerTest, FolderValuesOfPathSettings) {
  ASSERT_TRUE(QDir().mkpath(root + "inst/TQ55/Program/Sub"));
  ASSERT_TRUE(QDir().mkpath(root + "abs/Cat"));
  ASSERT_TRUE(QDir().mkpath(root + "inst/Katalog"));
  struct Case {
    QString value;
    QString dataBase;
    QString dbPath;  // after Init, before the release is set
  };
  const Case cases[] = {
      {"..\\Data", root + "inst/TQ55/Data/", QString()},  // equal to the default: changes nothing
      {"..\\..\\Katalog", root + "inst/Katalog/", root + "inst/Katalog/DB/"},
      {".\\Sub", program + "Sub/", program + "Sub/DB/"},
      {"Sub", program + "Sub/", program + "Sub/DB/"},  // never the current folder
      {root + "abs\\Cat", root + "abs/Cat/", root + "abs/Cat/DB/"},
      {root + "abs/Cat/", root + "abs/Cat/", root + "abs/Cat/DB/"},
  };
  for (const Case& c : cases) {
    // A new file and a new controller for each case keep one case from influencing the next.
    WritePathSettings("[Path]\r\nData=" + c.value.toUtf8() + "\r\n");
    auto p = Make();
    EXPECT_TRUE(p->Init(program)) << c.value.toStdString() << " " << p->LastError().toStdString();
    EXPECT_EQ(p->DataPathBase(), c.dataBase) << c.value.toStdString();
    EXPECT_EQ(p->DBPath(), c.dbPath) << c.value.toStdString();
  }
}

TEST_F(PathControllerTest, UserAllUsersDatabaseAndConfigurators) {
  ASSERT_TRUE(QDir().mkpath(root + "conf"));
  WritePathSettings("[Path]\r\nUser=" + root.toUtf8() + "share\\users\r\nAllUsers=" + root.toUtf8() +
                    "share/all\r\nDATABASE=" + root.toUtf8() + "DB\r\nConfigurators=" + root.toUtf8() +
                    "conf\r\nArchive=" + root.toUtf8() + "archive\r\n[Settings]\r\nNETWORK=1\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  EXPECT_EQ(p->UserPath(), root + "share/users/tester/");
  EXPECT_EQ(p->AllUsersPath(), root + "share/all/");
  EXPECT_TRUE(QFileInfo(root + "share/users/tester").isDir());
  EXPECT_EQ(p->CommonConfiguratorsBasePath(), root + "conf/");
  // The mount table holds nothing but ext4 here, so the answer comes from NETWORK=1 alone. The
  // second file below lacks that entry and gives false.
  EXPECT_TRUE(p->IsNetworkStart());
  EXPECT_FALSE(p->IsDVDStart());
  p->SetVersion("R1");
  // Release and DB are both added to the configured folder, so DB becomes DB/R1/DB/.
  EXPECT_EQ(p->DBPath(), root + "DB/R1/DB/");
  EXPECT_EQ(p->ArchivePathBase(), root + "archive/R1/");
  EXPECT_TRUE(p->ArchivePathActive());
  EXPECT_EQ(p->GetShoppingCartsArchiveBasePath(), root + "archive/R1/CARTS/");

  // A configurators folder that does not exist falls back to Data + Conf.
  WritePathSettings("[Path]\r\nConfigurators=" + root.toUtf8() + "noconf\r\n");
  // A new controller reads the rewritten file. It has no Archive entry, which leaves the archive
  // inactive.
  auto q = Make();
  ASSERT_TRUE(q->Init(program));
  EXPECT_EQ(q->CommonConfiguratorsBasePath(), root + "inst/TQ55/Data/Conf/");
  EXPECT_FALSE(q->ArchivePathActive());
  EXPECT_FALSE(q->IsNetworkStart());
}

// On disk the folders are r2 and r2/db. Paths take over that spelling, while Version keeps the
// capitals. A path put together from the release name alone would miss both folders on a
// case-sensitive file system.
TEST_F(PathControllerTest, ReleaseFolderSpelledInAnotherCase) {
  ASSERT_TRUE(QDir().mkpath(root + "inst/TQ55/Data/r2/db"));
  WritePathSettings("[Path]\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  p->SetVersion("R2");
  EXPECT_EQ(p->Version(), QStringLiteral("R2"));
  EXPECT_EQ(p->DataPath(), root + "inst/TQ55/Data/r2/");
  EXPECT_EQ(p->DBPath(), root + "inst/TQ55/Data/r2/db/");
}

TEST_F(PathControllerTest, MissingDataFolderIsReported) {
  WritePathSettings("[Path]\r\nData=" + root.toUtf8() + "nodata\r\n");
  auto p = Make();
  EXPECT_FALSE(p->Init(program));
  EXPECT_EQ(p->LastError(), QStringLiteral("Data path not found (") + root + "nodata/)\n");
  // Init checks the data folder before it creates the user folders, so a failed start leaves no
  // Korvane folder behind.
  EXPECT_FALSE(QFileInfo::exists(special.vLocalAppData + "Korvane"));
}

// The end of the name says what is wanted: with a trailing separator a folder, without one a file.
// If the entry is missing or of the other kind, the result is empty. Names are relative to the
// folder of the given path type, and a leading backslash does not change that.
TEST_F(PathControllerTest, FindFullPath) {
  WritePathSettings("[Path]\r\n");
  ASSERT_TRUE(writeFile(root + "inst/TQ55/Data/R1/Settings/DSettings.ini", "x"));
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  p->SetVersion("R1");
  EXPECT_EQ(p->FindFullPath(ptProgram, "\\Settings\\PathSettings.ini"),
            program + "Settings/PathSettings.ini");
  // The search ignores case, and the result has the spelling found on disk.
  EXPECT_EQ(p->FindFullPath(ptProgram, "settings\\pathsettings.INI"), program + "Settings/PathSettings.ini");
  EXPECT_EQ(p->FindFullPath(ptProgram, "Settings\\"), program + "Settings/");
  EXPECT_EQ(p->FindFullPath(ptProgram, "Settings"), QString());  // a folder where a file is asked for
  EXPECT_EQ(p->FindFullPath(ptProgram, "Settings\\PathSettings.ini\\"), QString());
  EXPECT_EQ(p->FindFullPath(ptProgram, "Settings\\Missing.ini"), QString());
  // ptData begins at the release folder Data/R1/, because SetVersion has been called.
  EXPECT_EQ(p->FindFullPath(ptData, "Settings\\DSettings.ini"),
            root + "inst/TQ55/Data/R1/Settings/DSettings.ini");
  EXPECT_EQ(p->FindFullPath(ptUsers, "Logs\\"), QString());
  ASSERT_TRUE(QDir().mkpath(p->AllUsersPath()));
  // An empty name asks for the base folder itself, which has to exist; mkpath makes sure of it.
  EXPECT_EQ(p->FindFullPath(ptAllUsers, ""), p->AllUsersPath());
  // From Data/R1 this name leads to Program/Settings/PathSettings.ini, a file that does exist. The
  // result is still empty because the name climbs out of its base folder.
  EXPECT_EQ(p->FindFullPath(ptData, "..\\..\\Program\\Settings\\PathSettings.ini"), QString());
}

TEST_F(PathControllerTest, StartKindsFromTheMountTable) {
  WritePathSettings("[Path]\r\n");
  struct Case {
    QByteArray mount;
    bool dvd;
    bool network;
  };
  // The mount point lies two levels above the program folder, so the entry must be found as a
  // parent of the path. Its type then decides, not that of the root mount.
  const QByteArray inst = (root + "inst").toUtf8();
  const Case cases[] = {
      {"", false, false},
      {"/dev/sr0 " + inst + " iso9660 ro 0 0\n", true, false},
      {"/dev/sr0 " + inst + " udf ro 0 0\n", true, false},
      {"srv:/x " + inst + " nfs rw 0 0\n", false, true},
      {"//srv/share " + inst + " cifs rw 0 0\n", false, true},
      {"/dev/sr0 " + inst + "x iso9660 ro 0 0\n", false, false},  // another folder with the same prefix
      {"40 22 11:0 / " + inst + " ro - iso9660 /dev/sr0 ro\n", true, false},  // mountinfo
  };
  for (const Case& c : cases) {
    SetMounts(c.mount);
    auto p = Make();
    ASSERT_TRUE(p->Init(program));
    EXPECT_EQ(p->IsDVDStart(), c.dvd) << c.mount.constData();
    EXPECT_EQ(p->IsNetworkStart(), c.network) << c.mount.constData();
  }
}

// A DVD can serve as a second data source beside the installation. Before a release is set it
// counts as active with its Data folder; afterwards it is active only for a release it holds, so
// R1 gives Data/R1/ and R9 gives an empty path.
TEST_F(PathControllerTest, CatalogueDvd) {
  WritePathSettings("[Path]\r\n");
  MakeDvd({"R1"});
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  EXPECT_TRUE(p->DVDActive());
  EXPECT_EQ(p->DataPathDVD(), root + "dvd/TQ55/Data/");
  p->SetVersion("r1");
  EXPECT_TRUE(p->DVDActive());
  EXPECT_EQ(p->DataPathDVD(), root + "dvd/TQ55/Data/R1/");
  p->SetVersion("R9");  // not on this DVD
  EXPECT_FALSE(p->DVDActive());
  EXPECT_EQ(p->DataPathDVD(), QString());
}

// A release name comes from catalogue data; it never leads out of the folders.
TEST_F(PathControllerTest, ReleaseNameLeavingTheFoldersGivesNoFolder) {
  WritePathSettings("[Path]\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  // The last name begins with an installed release and climbs out all the same: Data/R1/../.. is
  // TQ55. The names are set on one controller in turn, so an unusable name must also clear the
  // paths left by the name before.
  for (const char* version : {"..", "../R1", "..\\..\\R1", "R1/../.."}) {
    p->SetVersion(version);
    EXPECT_EQ(p->DataPath(), QString()) << version;
    EXPECT_EQ(p->UserPath(), QString()) << version;
    EXPECT_EQ(p->AllUsersPath(), QString()) << version;
    EXPECT_EQ(p->DBPath(), QString()) << version;
  }
}

// The folder passed in has no path file, so Init takes the Program folder of the mounted DVD
// instead. It returns true while LastError still holds the message, so a text in LastError alone
// does not mean that the start failed.
TEST_F(PathControllerTest, WithoutPathSettingsTheDvdIsTheProgramFolder) {
  MakeDvd({"R1"});
  auto p = Make();
  EXPECT_TRUE(p->Init(program));
  EXPECT_EQ(p->ProgramPath(), root + "dvd/TQ55/Program/");
  EXPECT_EQ(p->DataPathBase(), root + "dvd/TQ55/Data/");
  EXPECT_EQ(p->LastError(), QStringLiteral("Path file not found.\n"));
  EXPECT_TRUE(p->IsDVDStart());

  // The DVD's own PathSettings.ini is read when it has one.
  ASSERT_TRUE(writeFile(root + "dvd/TQ55/Program/Settings/PathSettings.ini",
                        "[Path]\r\nAllUsers=" + root.toUtf8() + "dvdall\r\n"));
  auto q = Make();
  EXPECT_TRUE(q->Init(program));
  EXPECT_EQ(q->LastError(), QString());
  EXPECT_EQ(q->AllUsersPath(), root + "dvdall/");
}

// The first Init learns the all-users folder from the program's path file. That file is removed
// before the second Init, so the new User value, seen as u/tester/, can only come from
// all/PathSettings.ini. Both calls must go to the same controller, which knows the folder from the
// first.
TEST_F(PathControllerTest, SecondReadingFindsPathSettingsInTheAllUsersFolder) {
  WritePathSettings("[Path]\r\nAllUsers=" + root.toUtf8() + "all\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  ASSERT_TRUE(writeFile(root + "all/PathSettings.ini",
                        "[Path]\r\nAllUsers=" + root.toUtf8() + "all\r\nUser=" + root.toUtf8() + "u\r\n"));
  ASSERT_TRUE(QFile::remove(program + "Settings/PathSettings.ini"));
  EXPECT_TRUE(p->Init(program));
  EXPECT_EQ(p->UserPath(), root + "u/tester/");
}

TEST_F(PathControllerTest, FoldersCreatedOnDemand) {
  WritePathSettings("[Path]\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  p->SetVersion("R1");
  const QString carts = root + "home/local/Korvane/TQ55/Userdata/R1/CARTS/";
  EXPECT_EQ(p->ShoppingCartsBasePath(), carts);
  // The three sub-folders come without a trailing separator, unlike the base path, so a caller
  // must add one before a file name.
  EXPECT_EQ(p->ShoppingCartsOrderPath(), carts + "Orders");
  EXPECT_EQ(p->ShoppingCartsOfferPath(), carts + "Offers");
  EXPECT_EQ(p->ShoppingCartsTemplatePath(), carts + "Templates");
  // Asking for the paths above has created the folders.
  for (const char* sub : {"Orders", "Offers", "Templates"})
    EXPECT_TRUE(QFileInfo(carts + sub).isDir()) << sub;

  EXPECT_EQ(p->LocalAllUsersCachePath(), root + "home/local/Korvane/TQ55/Cache/R1/");
  EXPECT_EQ(p->LocalAllUsersCachePathDB(), root + "home/local/Korvane/TQ55/Cache/R1/DB/");
  EXPECT_EQ(p->LocalAllUsersCachePathMM(), root + "home/local/Korvane/TQ55/Cache/R1/LMData/");
  p->SetVersion("R2");  // a release switch moves the cache with it
  EXPECT_EQ(p->LocalAllUsersCachePath(), root + "home/local/Korvane/TQ55/Cache/R2/");
  // This path carries no release, so switching to R2 does not move it.
  EXPECT_EQ(p->LocalUserTempPath(), root + "home/local/Korvane/TQ55/");

  p->SetArchivePathBase(root + "arch");
  // The separator and the current release are added to the folder that was set: arch becomes
  // arch/R2/.
  EXPECT_EQ(p->ArchivePathBase(), root + "arch/R2/");
  // An empty text switches the archive off again.
  p->SetArchivePathBase(QString());
  EXPECT_FALSE(p->ArchivePathActive());

  p->SetAlternateUpdateBasePath(root + "upd");
  EXPECT_EQ(p->AlternateUpdateBasePath(), root + "upd/");
  // The alternate folder takes the place of the default Userdata/Updates/ and is created if
  // missing.
  EXPECT_EQ(p->UpdateStorageBasePath(), root + "upd/");
  EXPECT_TRUE(QFileInfo(root + "upd").isDir());
}

TEST_F(PathControllerTest, UncreatableFoldersGiveEmptyTexts) {
  WritePathSettings("[Path]\r\n");
  auto p = Make();
  ASSERT_TRUE(p->Init(program));
  p->SetVersion("R1");
  // A file where the carts folder should be.
  ASSERT_TRUE(writeFile(p->AllUsersPath() + "CARTS", "x"));
  EXPECT_EQ(p->ShoppingCartsBasePath(), QString());
  // Follows the empty base path. A bare Orders would be a path relative to the current folder.
  EXPECT_EQ(p->ShoppingCartsOrderPath(), QString());
  // A plain file cannot hold folders, so neither blocked/arch nor blocked/upd can be created. The
  // archive then stays inactive, and the update storage keeps its default folder.
  ASSERT_TRUE(writeFile(root + "blocked", "x"));
  p->SetArchivePathBase(root + "blocked/arch");
  EXPECT_FALSE(p->ArchivePathActive());
  p->SetAlternateUpdateBasePath(root + "blocked/upd");
  EXPECT_EQ(p->UpdateStorageBasePath(), root + "home/local/Korvane/TQ55/Userdata/Updates/");
}

TEST_F(PathControllerTest, SetUserPathWritesPathSettings) {
  auto p = Make();
  p->Init(program);
  EXPECT_FALSE(p->SetUserPath(root + "x"));  // no file, no program folder

  // The Data entry is there to show that writing User and AllUsers keeps the other values of the
  // file.
  WritePathSettings("; Pfade\r\n[Path]\r\nData=..\\Data\r\n");
  auto q = Make();
  ASSERT_TRUE(q->Init(program));
  EXPECT_TRUE(q->SetUserPath(root + "neu/benutzer"));
  EXPECT_TRUE(q->SetAllUserPath(root + "neu/alle"));
  EXPECT_EQ(q->UserPath(), root + "home/local/Korvane/TQ55/");  // effective at the next start
  const TIniFile ini(program + "Settings/PathSettings.ini");
  // Stored as passed in, without a trailing separator and without the user name that reading adds.
  EXPECT_EQ(ini.ReadString("Path", "User", {}), root + "neu/benutzer");
  EXPECT_EQ(ini.ReadString("Path", "AllUsers", {}), root + "neu/alle");
  EXPECT_EQ(ini.ReadString("Path", "Data", {}), QStringLiteral("..\\Data"));
}

TEST_F(PathControllerTest, ProgramNamesAndProgramFilesFolders) {
  // No Init and no special folders: these names do not depend on a path file.
  TLMRPathController p;
  EXPECT_EQ(p.GetReleaseSubFolder(), QStringLiteral("TQ55/"));
  EXPECT_EQ(p.TidewellEXEFilename(), QStringLiteral("Tidewell"));
  EXPECT_EQ(p.CatalogPatcherFilename(), QStringLiteral("Menderby"));
  EXPECT_EQ(p.DataAccessDLLFilename(), QStringLiteral("libLumlink.so"));

  // The installation lies in inst, so INST matches only if the comparison ignores case.
  special.vProgramFiles = root + "INST/";
  ASSERT_TRUE(writeFile(program + "Settings/PathSettings.ini", "[Path]\r\n"));
  auto q = Make();
  ASSERT_TRUE(q->Init(program));
  EXPECT_TRUE(q->ProgramPathIsInWindowsProgramPath());
  special.vProgramFiles = root + "elsewhere/";
  auto r = Make();
  ASSERT_TRUE(r->Init(program));
  EXPECT_FALSE(r->ProgramPathIsInWindowsProgramPath());
}

// Reads the real environment, so the test checks properties of the folders instead of fixed paths.
TEST(LMRSpecialFolders, FromSystemUsesTheStandardFolders) {
  const TLMRSpecialFolders f = TLMRSpecialFolders::FromSystem();
  EXPECT_TRUE(f.vLocalAppData.endsWith('/'));
  EXPECT_EQ(f.vCommonAppData, f.vLocalAppData);
  EXPECT_FALSE(f.vUserName.isEmpty());
}

}  // namespace
