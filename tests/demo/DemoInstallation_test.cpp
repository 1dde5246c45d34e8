// The generated installation as a whole: every file the start-up reads is
// there, the paths resolve inside the demo folder, and the completion
// marker appears only after a successful run.
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include "DemoTestSupport.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoContent.h"

using namespace demotest;

namespace {

// Reduces the listing from xmlFiles() to a yes or no, so the folder checks below need at least one
// XML file per definitions folder but do not depend on how many there are or what they are called.
bool hasXml(const QString& pFolder) { return !xmlFiles(pFolder).isEmpty(); }

}  // namespace

TEST(DemoInstallation, ProgramFolderHoldsWhatProgramStartReads) {
  const TDemoLayout& tL = installation();
  // isFile() also rejects a folder standing under one of these names. EXPECT rather than ASSERT
  // lets the loop go on, so one run names all missing files.
  for (const char* tFile : {"Settings/PathSettings.ini", "Settings/PSettings.ini", "Settings/Deployment.ini",
                            "Common/Texts/Languages.XML", "Common/Data/Basedata.mdb"}) {
    EXPECT_TRUE(QFileInfo(tL.program(QString::fromLatin1(tFile))).isFile()) << tFile;
  }
  for (const char* tFolder : {"Settings/MenueDef", "Settings/CatalogGridDef", "Settings/ShoppingCartViewDef"})
    EXPECT_TRUE(hasXml(tL.program(QString::fromLatin1(tFolder)))) << tFolder;
}

TEST(DemoInstallation, TheOrderPrintOutsLogoIsAPicture) {
  QImage tLogo;
  // A failed load leaves the image null with width and height 0, so the test stops here instead of
  // comparing sizes that mean nothing.
  ASSERT_TRUE(tLogo.load(installation().program(QString::fromLatin1(kDemoPrinterLogo)), "PNG"));
  EXPECT_GT(tLogo.width(), tLogo.height());
}

TEST(DemoInstallation, ReleaseHoldsWhatDataStartReads) {
  const TDemoLayout& tL = installation();
  const TIni tData = readIni(tL.release(QStringLiteral("Settings/DSettings.ini")));
  // The later checks take file names from this ini. With nothing read, the loop over [Validity]
  // would have no keys and pass without checking a single file.
  ASSERT_FALSE(tData.isEmpty());

  for (const char* tFile : {"Version.ini", "Common/Data/Basedata.mdb", "Common/Data/ContactPartners.mdb"})
    EXPECT_TRUE(QFileInfo(tL.release(QString::fromLatin1(tFile))).isFile()) << tFile;
  EXPECT_FALSE(QDir(tL.release(QStringLiteral("Common/Texts")))
                   .entryList({QStringLiteral("Languages*.XML")})
                   .isEmpty());
  for (const char* tFolder : {"Settings/MenueDef", "Settings/CatalogGridDef", "Settings/ShoppingCartViewDef"})
    EXPECT_TRUE(hasXml(tL.release(QString::fromLatin1(tFolder)))) << tFolder;

  // The release databases named in the data settings, in the DB folder.
  int tDatabases = 0;
  // Database1, Database2 and so on must be numbered without a gap, because the loop ends at the
  // first missing number: Database1 and Database3 alone would count as one.
  for (int n = 1; tData[QStringLiteral("Database")].contains(QStringLiteral("Database%1").arg(n)); ++n) {
    // The file name is the first field of a comma-separated value: "a.mdb,x,y" gives "a.mdb", and
    // a value without a comma is taken whole.
    const QString tFile = tData[QStringLiteral("Database")][QStringLiteral("Database%1").arg(n)].section(
        QLatin1Char(','), 0, 0);
    EXPECT_TRUE(QFileInfo(tL.releaseDB(tFile)).isFile()) << tFile.toStdString();
    ++tDatabases;
  }
  // Guards the loop above, which would pass without any check if the section were missing or its
  // first key had another number.
  EXPECT_EQ(tDatabases, 2);

  // QDir::Files keeps a folder whose name ends in .zip from satisfying the check.
  EXPECT_FALSE(
      QDir(tL.release(QStringLiteral("LMData"))).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
  EXPECT_TRUE(QFileInfo(tL.release(QStringLiteral("Settings/Default"))).isDir());
  // If the entry is missing, the name stays empty and the path below ends at the ArticleDetailsDef
  // folder itself, which isFile() rejects. A missing setting therefore fails the same check as a
  // missing file.
  const QString tDetails = tData[QStringLiteral("Catalog")][QStringLiteral("ArticleDetailsDef")];
  EXPECT_TRUE(QFileInfo(tL.release(QStringLiteral("Settings/ArticleDetailsDef/") + tDetails)).isFile());

  for (const QString& tKey : tData[QStringLiteral("Validity")].keys()) {
    // Keeps the third field and whatever follows it, further commas included: "a,b,Msg\x.htm"
    // gives "Msg\x.htm". A value with fewer than three fields gives an empty string.
    const QString tMessage = tData[QStringLiteral("Validity")][tKey].section(QLatin1Char(','), 2);
    EXPECT_TRUE(QFileInfo(localPath(tL.releaseDir, tMessage)).isFile()) << tMessage.toStdString();
  }
}

TEST(DemoInstallation, PathSettingsKeepEveryFolderInsideTheDemo) {
  const TDemoLayout& tL = installation();
  const TIni tPaths = readIni(tL.program(QStringLiteral("Settings/PathSettings.ini")));
  const QStringList tKeys = {QStringLiteral("Data"), QStringLiteral("User"), QStringLiteral("AllUsers"),
                             QStringLiteral("Archive")};
  for (const QString& tKey : tKeys) {
    const QString tValue = tPaths[QStringLiteral("Path")][tKey];
    // The settings hold Windows paths relative to the program folder. An absolute path would tie
    // the installation to one place, so the loop stops here before it resolves the value.
    ASSERT_TRUE(tValue.startsWith(QLatin1String("..\\"))) << tKey.toStdString();
    const QString tResolved = localPath(tL.programDir, tValue);
    // The slash after the root matters: without it a sibling such as "/tmp/demo2" would pass as
    // lying inside "/tmp/demo".
    EXPECT_TRUE(tResolved.startsWith(tL.root + QLatin1Char('/'))) << tResolved.toStdString();
    EXPECT_TRUE(QFileInfo(tResolved).isDir()) << tResolved.toStdString();
  }
  // The data folder holds the release under its version, which the release
  // list reads from Version.ini.
  const QString tData = localPath(tL.programDir, tPaths[QStringLiteral("Path")][QStringLiteral("Data")]);
  const TIni tVersion = readIni(tL.release(QStringLiteral("Version.ini")));
  const QString tRelease = tVersion[QStringLiteral("Global")][QStringLiteral("Version")];
  EXPECT_FALSE(tVersion[QStringLiteral("Global")][QStringLiteral("Name")].isEmpty());
  // The folder carries the version in capitals, whatever its spelling in Version.ini. On a file
  // system that distinguishes case, a folder in the spelling of the ini would not be found.
  EXPECT_TRUE(QFileInfo(tData + QLatin1Char('/') + tRelease.toUpper()).isDir());
  // Beside it the installation's configurators folder.
  EXPECT_EQ(QDir(tData).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("Conf"), tRelease.toUpper()}));
}

// Works in a temporary folder of its own, because the last part damages the installation on
// purpose and the one from installation() is used by other tests.
TEST(DemoInstallation, CompletionMarkerOnlyAfterSuccess) {
  QTemporaryDir tDir;
  // The subfolder does not exist yet, so the generator has to create its own root.
  const QString tRoot = tDir.path() + QStringLiteral("/inst");
  TDemoOptions tOptions;
  tOptions.articles = 40;
  QString tError;
  ASSERT_TRUE(DemoGenerateInstallation(tRoot, tOptions, &tError)) << tError.toStdString();
  const TDemoLayout tL(tRoot);
  EXPECT_TRUE(QFileInfo::exists(tL.completeMarker()));

  // A second run over the finished installation succeeds again.
  ASSERT_TRUE(DemoGenerateInstallation(tRoot, tOptions, &tError)) << tError.toStdString();
  EXPECT_TRUE(QFileInfo::exists(tL.completeMarker()));
  // The search goes through all subfolders; a single *.part file left at any depth fails the test.
  EXPECT_FALSE(
      QDirIterator(tRoot, {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories).hasNext());

  // A run that fails halfway (a folder stands where a database goes) takes
  // the marker away and says why.
  const QString tBlocked = tL.program(QStringLiteral("Common/Data/Basedata.mdb"));
  // The file has to go first, since mkpath() cannot create a folder where a file of that name
  // stands. The inner folder "x" keeps the blocking folder from being empty, so a plain rmdir
  // would not clear it away.
  ASSERT_TRUE(QFile::remove(tBlocked));
  ASSERT_TRUE(QDir().mkpath(tBlocked + QStringLiteral("/x")));
  EXPECT_FALSE(DemoGenerateInstallation(tRoot, tOptions, &tError));
  EXPECT_FALSE(tError.isEmpty());
  // The marker existed after the second run, so its absence shows that the failing run removed it
  // and did not merely omit to write it.
  EXPECT_FALSE(QFileInfo::exists(tL.completeMarker()));
}

TEST(DemoInstallation, RefusesAFolderOfSomeoneElse) {
  QTemporaryDir tDir;
  const QString tForeign = tDir.path() + QStringLiteral("/notes.txt");
  // One file is enough to make the folder foreign: it has content but was not made by the
  // generator.
  ASSERT_TRUE(testsupport::writeFile(tForeign, "keep me"));
  QString tError;
  EXPECT_FALSE(DemoGenerateInstallation(tDir.path(), TDemoOptions(), &tError));
  EXPECT_TRUE(tError.contains(tDir.path()));
  // The refusal must come before anything is written: the file keeps its bytes, and neither the
  // marker nor the Program folder appears beside it.
  EXPECT_EQ(testsupport::readFile(tForeign), QByteArray("keep me"));
  EXPECT_FALSE(QFileInfo::exists(tDir.path() + QStringLiteral("/.complete")));
  EXPECT_FALSE(QFileInfo::exists(tDir.path() + QStringLiteral("/Program")));
}

TEST(DemoInstallation, CustomerTemplateHookCopiesTheGivenFile) {
  QTemporaryDir tDir;
  // The build's template: the generator adds the demo customer to a copy.
  const QString tTemplate = tDir.path() + QStringLiteral("/CustomerData.mdb");
  // Needs LUMORA_BINARY_DIR in the environment. If it is unset, the path shrinks to
  // "/bin/CustomerData.mdb" and the copy normally fails here, before the generator runs.
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("LUMORA_BINARY_DIR") + QStringLiteral("/bin/CustomerData.mdb"),
                          tTemplate));
  TDemoOptions tOptions;
  tOptions.articles = 20;
  tOptions.customerTemplate = tTemplate;
  QString tError;
  const QString tRoot = tDir.path() + QStringLiteral("/inst");
  ASSERT_TRUE(DemoGenerateInstallation(tRoot, tOptions, &tError)) << tError.toStdString();
  // The program's slot gets the template byte for byte. The demo customer belongs only in the
  // release's customer database, which is checked next.
  EXPECT_EQ(testsupport::readFile(TDemoLayout(tRoot).program(QString::fromLatin1(kDemoCustomerTemplate))),
            testsupport::readFile(tTemplate));
  // The release's customer database, with the demo customer, and its settings.
  const QString tAllUsers = TDemoLayout(tRoot).allUsersDir + QStringLiteral("/") + QLatin1String(kDemoRelease);
  EXPECT_TRUE(QFileInfo(tAllUsers + QStringLiteral("/CustomerData.mdb")).isFile());
  // The match includes the CRLF line ends and requires Number to follow its section line directly;
  // another key in between would fail it.
  EXPECT_TRUE(testsupport::readFile(tAllUsers + QStringLiteral("/Settings/AllUsersData.ini"))
                  .contains("[ActiveCustomer]\r\nNumber=10001\r\n"));
  // The customer windows have something to show: addresses of both kinds, two
  // contacts and a personal supplier contact.
  const TSqlite tCustomers(tAllUsers + QStringLiteral("/CustomerData.mdb"));
  ASSERT_TRUE(tCustomers.isOpen());
  // Each row is an address type with its count, as text: one address of type 1 and two of type 2.
  EXPECT_EQ(tCustomers.rows(QStringLiteral("SELECT AddressType, COUNT(*) FROM CustomerAddresses WHERE "
                                           "CustomerNumber = '10001' GROUP BY AddressType ORDER BY 1")),
            QList<QStringList>({{"1", "1"}, {"2", "2"}}));
  EXPECT_EQ(
      tCustomers.rows(QStringLiteral("SELECT COUNT(*) FROM CustomerContacts WHERE CustomerNumber = '10001'")),
      QList<QStringList>({{"2"}}));
  // There is no WHERE clause, so the table must hold this one contact and no other.
  EXPECT_EQ(tCustomers.rows(QStringLiteral("SELECT ID FROM SupplierContacts")),
            QList<QStringList>({{"100001"}}));
  // The conditions editor's sample names a file in the release's data folder.
  const QString tSample = readIni(TDemoLayout(tRoot).release(QStringLiteral("Settings/DSettings.ini")))
                              .value(QStringLiteral("Conditions"))
                              .value(QStringLiteral("Demofile1"));
  EXPECT_EQ(tSample, QStringLiteral("Conditions_INT_Sample.csv"));
  EXPECT_TRUE(QFileInfo(TDemoLayout(tRoot).releaseDir + QLatin1Char('/') + tSample).isFile());

  // A template that is named but missing fails the run.
  tOptions.customerTemplate = tDir.path() + QStringLiteral("/missing.mdb");
  // Runs over the installation finished above, so the marker checked afterwards was there before
  // and has to be taken away by the failure.
  EXPECT_FALSE(DemoGenerateInstallation(tRoot, tOptions, &tError));
  EXPECT_TRUE(tError.contains(QStringLiteral("missing.mdb")));
  EXPECT_FALSE(QFileInfo::exists(TDemoLayout(tRoot).completeMarker()));

  // Without a template nothing is put into the slot, and there is no customer.
  EXPECT_FALSE(QFileInfo::exists(installation().program(QString::fromLatin1(kDemoCustomerTemplate))));
  EXPECT_FALSE(QFileInfo::exists(installation().allUsersDir + QStringLiteral("/") + QLatin1String(kDemoRelease) +
                                 QStringLiteral("/CustomerData.mdb")));
}

TEST(DemoInstallation, CommandLineProgram) {
  const QString tProgram = qEnvironmentVariable("LUMORA_BINARY_DIR") + QStringLiteral("/bin/lumora-demo-gen");
  ASSERT_TRUE(QFileInfo(tProgram).isExecutable()) << tProgram.toStdString();
  QTemporaryDir tDir;
  const QString tRoot = tDir.path() + QStringLiteral("/cli");

  struct TCase {
    QStringList args;
    int exitCode;
  };
  // Wrong usage exits with 2: no folder, an option without its value, a count of zero or one that
  // is no number, an unknown option, a second folder. Asking for help is no error and exits with
  // 0.
  const TCase kCases[] = {
      {{}, 2},
      {{tRoot, QStringLiteral("--articles")}, 2},
      {{tRoot, QStringLiteral("--articles"), QStringLiteral("0")}, 2},
      {{tRoot, QStringLiteral("--articles"), QStringLiteral("zehn")}, 2},
      {{tRoot, QStringLiteral("--bogus")}, 2},
      {{tRoot, tRoot + QStringLiteral("2")}, 2},
      {{QStringLiteral("--help")}, 0},
  };
  for (const TCase& tCase : kCases) {
    QProcess tProcess;
    tProcess.start(tProgram, tCase.args);
    // Also false when the program could not be started or runs longer than 60 seconds; an exit
    // code read then would mean nothing.
    ASSERT_TRUE(tProcess.waitForFinished(60000));
    EXPECT_EQ(tProcess.exitCode(), tCase.exitCode) << tCase.args.join(QLatin1Char(' ')).toStdString();
  }
  // Most of the refused calls named this folder, so it would exist if one of them had begun to
  // write before its arguments were fully checked.
  EXPECT_FALSE(QFileInfo::exists(tRoot));

  QProcess tProcess;
  QElapsedTimer tTimer;
  tTimer.start();
  tProcess.start(tProgram, {tRoot, QStringLiteral("--articles"), QStringLiteral("60")});
  ASSERT_TRUE(tProcess.waitForFinished(120000));
  std::cout << "[ demo     ] lumora-demo-gen with 60 articles: " << tTimer.elapsed() << " ms\n";
  EXPECT_EQ(tProcess.exitCode(), 0) << tProcess.readAllStandardError().toStdString();
  const TDemoLayout tL(tRoot);
  EXPECT_TRUE(QFileInfo::exists(tL.completeMarker()));
  TSqlite tDB(tL.releaseDB(QString::fromLatin1(kDemoCatalogDB)));
  // The --articles value sets only the number of family articles. The case articles come on top,
  // so the table holds 60 plus their count.
  EXPECT_EQ(tDB.count(QStringLiteral("Data_ArticleData")), 60 + DemoCaseArticleCount());

  // A failing run reports on stderr and exits with 1.
  QTemporaryDir tForeign;
  ASSERT_TRUE(testsupport::writeFile(tForeign.path() + QStringLiteral("/x"), "x"));
  tProcess.start(tProgram, {tForeign.path()});
  ASSERT_TRUE(tProcess.waitForFinished(60000));
  // Exit code 1 stands for a run that was started correctly but failed, as opposed to 2 for wrong
  // arguments.
  EXPECT_EQ(tProcess.exitCode(), 1);
  EXPECT_FALSE(tProcess.readAllStandardError().isEmpty());
}
