#pragma once
// Helpers of the patcher tests: a stand-in for the patcher's window that
// records what it is told and answers its questions as set, an
// installation tree in a temporary folder with update packages (entries
// with unix modes and links), the update tool's record of checked packages,
// and a snapshot of a folder tree (bytes and access rights of every file)
// for before-and-after comparisons.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "MergeTestSupport.h"
#include "PatcherTestView.h"
#include "TestSupport.h"
#include "foundation/settings/LMRPathController.h"
#include "shell/PatcherCommandLine.h"
#include "update-tools/CheckedPackages.h"
#include "update-tools/TQ55Patcher.h"

namespace patchertest {

// One entry of a package: bytes, a unix mode (0: none stored) and whether
// it is stored as a symbolic link (the bytes its target).
struct TEntry {
  QString name;
  QByteArray bytes;
  quint32 mode = 0;
  bool link = false;
};
using TEntries = std::vector<TEntry>;

inline QByteArray UpdateIni(const QString& pType, const QString& pSubType, const QString& pRelease,
                            const QString& pNumber, const QString& pText = QStringLiteral("Testpaket")) {
  return QStringLiteral(
             "[VERSION]\r\nTYPE=%1\r\nSUBTYPE=%2\r\nRELEASE=%3\r\nSUBRELEASE=\r\nNUMBER=%4\r\n"
             "[INFO]\r\nTEXTDE=%5\r\nTEXTXX=%5\r\n")
      .arg(pType, pSubType, pRelease, pNumber, pText)
      .toLatin1();
}

// Writes the archive straight through libzip, entries as given and stored
// uncompressed.
inline bool MakePackage(const QString& pPath, const TEntries& pEntries) {
  QDir().mkpath(QFileInfo(pPath).absolutePath());
  int lError = 0;
  zip_t* lZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &lError);
  if (!lZip) return false;
  for (const TEntry& lEntry : pEntries) {
    zip_source_t* lSource =
        zip_source_buffer(lZip, lEntry.bytes.constData(), zip_uint64_t(lEntry.bytes.size()), 0);
    const zip_int64_t lIndex =
        zip_file_add(lZip, lEntry.name.toUtf8().constData(), lSource, ZIP_FL_ENC_UTF_8);
    if (lIndex < 0) {
      zip_source_free(lSource);
      zip_discard(lZip);
      return false;
    }
    // Stored as they are, so that a test can find and change their bytes.
    zip_set_file_compression(lZip, zip_uint64_t(lIndex), ZIP_CM_STORE, 0);
    const quint32 lMode = lEntry.link ? (S_IFLNK | 0777) : lEntry.mode ? (S_IFREG | lEntry.mode) : 0;
    if (lMode) zip_file_set_external_attributes(lZip, zip_uint64_t(lIndex), 0, ZIP_OPSYS_UNIX, lMode << 16);
  }
  return zip_close(lZip) == 0;
}

inline QByteArray Sha256(const QByteArray& pBytes) {
  return QCryptographicHash::hash(pBytes, QCryptographicHash::Sha256).toHex();
}

// A file of the tree: bytes and access rights, or a link's target.
struct TFileState {
  QByteArray bytes;
  int mode = 0;
  bool operator==(const TFileState&) const = default;
};
using TSnapshot = QMap<QString, TFileState>;

// Every file and link below the folder by relative path; names matching
// pSkip (a wildcard) are left out.
inline TSnapshot Snapshot(const QString& pFolder, const QStringList& pSkip = {}) {
  TSnapshot lOut;
  QDirIterator lIt(pFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
  while (lIt.hasNext()) {
    const QString lPath = lIt.next();
    const QString lRelative = QDir(pFolder).relativeFilePath(lPath);
    if (QDir::match(pSkip, QFileInfo(lPath).fileName())) continue;
    const QFileInfo lInfo(lPath);
    if (lInfo.isSymLink()) {
      lOut.insert(lRelative, {lInfo.symLinkTarget().toUtf8(), -2});
    } else {
      lOut.insert(lRelative, {testsupport::readFile(lPath), testsupport::fileMode(lPath)});
    }
  }
  return lOut;
}

// The paths that differ between two snapshots, for failure messages.
inline QStringList Differences(const TSnapshot& pA, const TSnapshot& pB) {
  QStringList lOut;
  for (auto it = pA.begin(); it != pA.end(); ++it)
    if (!pB.contains(it.key()))
      lOut << QStringLiteral("-") + it.key();
    else if (!(pB.value(it.key()) == it.value()))
      lOut << QStringLiteral("~") + it.key();
  for (auto it = pB.begin(); it != pB.end(); ++it)
    if (!pA.contains(it.key())) lOut << QStringLiteral("+") + it.key();
  return lOut;
}

// Files of the tree whose names match the wildcard.
inline QStringList FindFiles(const QString& pFolder, const QString& pMask) {
  QStringList lOut;
  QDirIterator lIt(pFolder, {pMask}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (lIt.hasNext()) lOut << QDir(pFolder).relativeFilePath(lIt.next());
  lOut.sort();
  return lOut;
}

// Writes a whole file, its folders made, with the access rights given (0:
// as created).
inline bool WriteFile(const QString& pPath, const QByteArray& pBytes, int pMode = 0) {
  return testsupport::writeFile(pPath, pBytes) &&
         (pMode == 0 || ::chmod(QFile::encodeName(pPath).constData(), mode_t(pMode)) == 0);
}

// A small program file that prints its version.
inline QByteArray VersionScript(const QString& pVersion) {
  return QStringLiteral("#!/bin/sh\necho %1\n").arg(pVersion).toLatin1();
}

// An installation in a temporary folder, as the patcher finds it:
//   Program/ Lumora, Tidewell, DLL/libLumlink.so, Settings/PathSettings.ini,
//            Common/Texts/, History/TQ55_1.0000.INI
//   Data/KV2501/ DB/, History/       Data/Conf/CFG1/ Version.info
//   Users/Personal/tester/ (the user's folder), Users/AllUsers/Updates/
class TPatcherTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vRoot = QFileInfo(vDir.path()).canonicalFilePath() + QStringLiteral("/inst/");
    vProgram = vRoot + QStringLiteral("Program/");
    vData = vRoot + QStringLiteral("Data/");
    vRelease = vData + QStringLiteral("KV2501/");
    vConf = vData + QStringLiteral("Conf/");
    vUser = vRoot + QStringLiteral("Users/Personal/tester/");
    vStorage = vRoot + QStringLiteral("Users/AllUsers/Updates/");
    vOutside = QFileInfo(vDir.path()).canonicalFilePath() + QStringLiteral("/outside/");
    ASSERT_TRUE(
        Write(vProgram + "Settings/PathSettings.ini",
              "[Path]\r\nData=..\\Data\r\nUser=..\\Users\\Personal\r\nAllUsers=..\\Users\\AllUsers\r\n"));
    ASSERT_TRUE(Write(vProgram + "Lumora", VersionScript("1.0"), 0755));
    ASSERT_TRUE(Write(vProgram + "Tidewell", VersionScript("tidewell 1.0"), 0755));
    ASSERT_TRUE(Write(vProgram + "DLL/libLumlink.so", "library 1.0"));
    ASSERT_TRUE(
        Write(vProgram + "History/TQ55_1.0000.INI", UpdateIni("SOFTWARE", "INSTALLATION", "TQ55", "1.0")));
    ASSERT_TRUE(
        Write(vRelease + "History/KV2501_1.0000.INI", UpdateIni("DATA", "INSTALLATION", "KV2501", "1.0")));
    ASSERT_TRUE(QDir().mkpath(vRelease + "DB"));
    ASSERT_TRUE(Write(vConf + "CFG1/Version.info", "\r\n1.000"));
    ASSERT_TRUE(Write(vConf + "CFG1/Project/Plan.cfg", "plan 1"));
    ASSERT_TRUE(Write(vOutside + "victim.txt", "outside"));
    ASSERT_TRUE(QDir().mkpath(vUser));
    ASSERT_TRUE(QDir().mkpath(vStorage));
    ASSERT_TRUE(Write(vRoot + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
  }

  static bool Write(const QString& pPath, const QByteArray& pBytes, int pMode = 0) {
    return WriteFile(pPath, pBytes, pMode);
  }

  // The special folders and mount table the patcher is to use.
  void SetUpPatcher(TTQ55Patcher& pPatcher) const {
    TLMRSpecialFolders lSpecial;
    lSpecial.vLocalAppData = vRoot + QStringLiteral("home/");
    lSpecial.vCommonAppData = vRoot + QStringLiteral("home/");
    lSpecial.vUserName = QStringLiteral("tester");
    pPatcher.SetSpecialFolders(lSpecial);
    pPatcher.PathController().SetMountTableFile(vRoot + QStringLiteral("mounts"));
    pPatcher.SetLockWait([](int) {});
    pPatcher.SetProgramStarter([](const QString&) { return true; });
  }

  QStringList Arguments(const QString& pRollbackMarker = QString(),
                        const QString& pDelete = QStringLiteral("0")) const {
    TPatcherStart lStart;
    lStart.vCaller = vRoot + QStringLiteral("caller");
    lStart.vProgramPath = vProgram;
    lStart.vRelease = QStringLiteral("KV2501");
    lStart.vLangISO = QStringLiteral("DE");
    lStart.vRollbackMarker = pRollbackMarker;
    lStart.vDeleteUpdatesAfterInstall = pDelete;
    return PatcherArguments(lStart);
  }

  // A package in the update storage, recorded as checked unless asked not to.
  QString AddPackage(const QString& pSubFolder, const QString& pName, const TEntries& pEntries,
                     bool pRecord = true) {
    const QString lPath = vStorage + pSubFolder + pName;
    EXPECT_TRUE(MakePackage(lPath, pEntries));
    if (pRecord) Record(lPath);
    return lPath;
  }
  void Record(const QString& pPackage) {
    TCheckedPackageList lList;
    ASSERT_TRUE(lList.Load(vUser + QStringLiteral("CheckedPackages.lst")));
    const QByteArray lBytes = testsupport::readFile(pPackage);
    ASSERT_TRUE(lList.Add({Sha256(lBytes), lBytes.size(), QFileInfo(pPackage).fileName()}));
    ASSERT_TRUE(lList.Save(vUser + QStringLiteral("CheckedPackages.lst")));
  }

  // Runs an installation (or a rollback) in this process.
  int Run(TRecordingPatcherView& pView, const QStringList& pArguments,
          const std::function<void(TTQ55Patcher&)>& pMore = {}) {
    return RunTQ55Patcher(pView, pArguments, [&](TTQ55Patcher& pPatcher) {
      SetUpPatcher(pPatcher);
      if (pMore) pMore(pPatcher);
    });
  }

  // Puts the installation back as the snapshot has it (the program and
  // data folders only).
  void Restore(const TSnapshot& pState) {
    for (const QString& lFolder : {vProgram, vData}) {
      QFile::setPermissions(lFolder,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      ASSERT_TRUE(QDir(lFolder).removeRecursively());
    }
    for (auto it = pState.begin(); it != pState.end(); ++it) {
      if (!it.key().startsWith(QStringLiteral("Program/")) && !it.key().startsWith(QStringLiteral("Data/")))
        continue;
      ASSERT_TRUE(Write(vRoot + it.key(), it.value().bytes, it.value().mode)) << it.key().toStdString();
    }
  }

  // Three packages, one of each kind, and the files they change, with
  // pFiles files in the software package and the configurator folder and
  // pRows rows in the release's Articles.mdb:
  //   software copy TQ55 1.1: Lumora 1.1, a new library, half of the files
  //                           replaced, as many new ones
  //   data difference KV2501 1.1: DIFF.Articles.mdb
  //   configurator replace CFG1 2.0: the folder's new content
  // They are written to the update storage, not recorded as checked.
  struct TPackageSet {
    QString software;
    QString data;
    QString conf;
  };
  TPackageSet AddThreePackages(int pFiles, int pRows) {
    TPackageSet lSet;
    TEntries lSoftware{{"History/TQ55_1.1000.INI", UpdateIni("SOFTWARE", "", "TQ55", "1.1", "Programm 1.1")},
                       {"Checksum.dat", "-"},
                       {"Lumora", VersionScript("1.1"), 0755},
                       {"DLL/libLumlink.so", "library 1.1", 0644}};
    TEntries lConf{
        {"History/CFG1_2.0000.INI", UpdateIni("CONF", "REPLACE", "CFG1", "2.0", "Konfigurator 2.0")},
        {"Project/Plan.cfg", "plan 2"}};
    for (int i = 0; i < pFiles; ++i) {
      const QString lName = QStringLiteral("Common/Data/File%1.txt").arg(i, 4, 10, QLatin1Char('0'));
      const QByteArray lOld = QStringLiteral("old file %1 ").arg(i).toLatin1().repeated(40 + i % 50);
      if (i % 2 == 0) {
        EXPECT_TRUE(Write(vProgram + lName, lOld, i % 4 == 0 ? 0444 : 0644));
      }
      lSoftware.push_back(
          {lName, QStringLiteral("new file %1 ").arg(i).toLatin1().repeated(30 + i % 70), 0644});
      EXPECT_TRUE(
          Write(vConf + QStringLiteral("CFG1/Parts/Part%1.cfg").arg(i, 4, 10, QLatin1Char('0')), lOld));
      if (i % 3 == 0)
        lConf.push_back({QStringLiteral("Parts/Part%1.cfg").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("part %1 v2").arg(i).toLatin1()});
    }
    lSet.software =
        AddPackage(QStringLiteral("Program/"), QStringLiteral("TQ55_1.1000.ZIP"), lSoftware, false);
    lSet.conf = AddPackage(QStringLiteral("Conf/CFG1/"), QStringLiteral("CFG1_2.0000.ZIP"), lConf, false);

    const QString lCurrent = vRelease + QStringLiteral("DB/Articles.mdb");
    const QString lRows = QString::number(pRows);
    EXPECT_TRUE(mergetest::MakeDB(
        lCurrent,
        "CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU, Scale INTEGER, Price REAL, TimeStamp TEXT,"
        " PRIMARY KEY (PartNo, Scale));"
        "CREATE INDEX IX_Prices_Price ON Prices (Price);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            lRows +
            ")"
            " INSERT INTO Prices SELECT printf('7QX%06d-1KG0', i), 1, i * 0.25, '2025-01-01 00:00:00' FROM "
            "n;"));
    const QString lDiff = vDir.path() + QStringLiteral("/DIFF.Articles.mdb");
    EXPECT_TRUE(mergetest::MakeDB(
        lDiff,
        "CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU, Scale INTEGER, Price REAL, TimeStamp TEXT,"
        " ValidFrom TEXT, Internal_SYS_TAG TEXT, PRIMARY KEY (PartNo, Scale));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            lRows +
            ")"
            " INSERT INTO Prices SELECT printf('7QX%06d-1KG0', i), 1, i * 0.3, '2025-02-01 00:00:00', "
            "'2025-03-01',"
            " CASE i % 4 WHEN 0 THEN 'D' ELSE 'U' END FROM n WHERE i % 2 = 0;"
            "CREATE TABLE Labels (PartNo TEXT COLLATE NOCASEU PRIMARY KEY, Label TEXT, Internal_SYS_TAG "
            "TEXT);"
            "INSERT INTO Labels VALUES ('7QX000001-1KG0', 'Getriebemotor', 'A');"));
    lSet.data =
        AddPackage(QStringLiteral("Data/KV2501/"), QStringLiteral("KV2501_1.1000.ZIP"),
                   {{"History/KV2501_1.1000.INI", UpdateIni("DATA", "DIFFDB", "KV2501", "1.1", "Daten 1.1")},
                    {"DIFF.Articles.mdb", testsupport::readFile(lDiff)}},
                   false);
    return lSet;
  }

  // Records the packages one after the other, running an installation
  // after each: the states before any and after one, two ... of them.
  QList<TSnapshot> StatesOfPackages(const QStringList& pPackages, const std::function<int()>& pInstall) {
    QList<TSnapshot> lStates{Installation()};
    for (const QString& lPackage : pPackages) {
      Record(lPackage);
      EXPECT_EQ(pInstall(), 0);
      lStates << Installation();
      EXPECT_NE(lStates.last(), lStates[lStates.size() - 2]) << lPackage.toStdString();
      EXPECT_EQ(Leftovers(), QStringList());
    }
    return lStates;
  }

  // The keys of the installed updates as the next start reads them.
  QStringList Installed() {
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, Arguments());
    SetUpPatcher(lPatcher);
    EXPECT_TRUE(lPatcher.Init());
    QStringList lKeys;
    const tInstalledUpdateList& lList = lPatcher.Updater().InstalledUpdates();
    for (int i = 0; i < lList.Count(); ++i) lKeys << lList[i]->GetKey(true);
    return lKeys;
  }

  // Saved files and markers anywhere in the installation.
  QStringList Leftovers() const {
    return FindFiles(vRoot, QStringLiteral("*.~~")) + FindFiles(vRoot, QStringLiteral("*.RUNNING"));
  }

  // The installation without logs, the user's folder and the update storage.
  TSnapshot Installation() const {
    TSnapshot lAll = Snapshot(vRoot, {QStringLiteral("*.LOG")});
    TSnapshot lOut;
    for (auto it = lAll.begin(); it != lAll.end(); ++it)
      if (!it.key().startsWith(QStringLiteral("Users/")) && !it.key().startsWith(QStringLiteral("home/")))
        lOut.insert(it.key(), it.value());
    return lOut;
  }

  QTemporaryDir vDir;
  QString vRoot;
  QString vProgram;
  QString vData;
  QString vRelease;
  QString vConf;
  QString vUser;
  QString vStorage;
  QString vOutside;
};

}  // namespace patchertest
