#pragma once
// Helpers of the update tests: update INI texts, archives written straight
// through libzip, and an installation tree in a temporary folder with its
// path controller (program, release KV2501, configurators, update storage).
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/settings/LMRPathController.h"

inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace updatetest {

using TEntries = std::vector<std::pair<QString, QByteArray>>;

// The keys (with sub-release) of an update list, in list order.
template <class TList>
QStringList Keys(const TList& pList) {
  QStringList tKeys;
  for (int i = 0; i < pList.Count(); ++i) tKeys << pList[i]->GetKey(true);
  return tKeys;
}

// An update INI: the VERSION section, then the extra lines as given
// (sections of prerequisites or texts).
inline QByteArray Ini(const QString& pType, const QString& pSubType, const QString& pRelease,
                      const QString& pSubRelease, const QString& pNumber, const QString& pExtra = QString()) {
  return QStringLiteral(
             "[VERSION]\r\nTYPE=%1\r\nSUBTYPE=%2\r\nRELEASE=%3\r\nSUBRELEASE=%4\r\nNUMBER=%5\r\n%6")
      .arg(pType, pSubType, pRelease, pSubRelease, pNumber, pExtra)
      .toLatin1();
}

// Writes an archive with the entries as named (also unsafe names).
inline bool MakeZip(const QString& pPath, const TEntries& pEntries) {
  QDir().mkpath(QFileInfo(pPath).absolutePath());
  int tError = 0;
  zip_t* tZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &tError);
  if (!tZip) return false;
  for (const auto& [tName, tData] : pEntries) {
    zip_source_t* tSource = zip_source_buffer(tZip, tData.constData(), zip_uint64_t(tData.size()), 0);
    const QByteArray tRaw = tName.toUtf8();
    const zip_int64_t tIndex = tName.endsWith(QLatin1Char('/'))
                                   ? zip_dir_add(tZip, tRaw.constData(), ZIP_FL_ENC_RAW)
                                   : zip_file_add(tZip, tRaw.constData(), tSource, ZIP_FL_ENC_RAW);
    if (tName.endsWith(QLatin1Char('/'))) zip_source_free(tSource);
    if (tIndex < 0) {
      zip_discard(tZip);
      return false;
    }
  }
  return zip_close(tZip) == 0;
}

// An installation in a temporary folder:
//   Program/ (Settings/PathSettings.ini), Data/KV2501/, Data/Conf/,
//   Users/AllUsers/Updates/{Program,Data/KV2501,Conf}/
class TUpdateTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vRoot = QFileInfo(vDir.path()).canonicalFilePath() + QLatin1Char('/');
    vProgram = vRoot + QStringLiteral("Program/");
    vRelease = vRoot + QStringLiteral("Data/KV2501/");
    vConf = vRoot + QStringLiteral("Data/Conf/");
    vStorage = vRoot + QStringLiteral("Users/AllUsers/Updates/");
    ASSERT_TRUE(QDir().mkpath(vRelease));
    ASSERT_TRUE(testsupport::writeFile(vProgram + QStringLiteral("Settings/PathSettings.ini"),
                                       "[Path]\r\nData=..\\Data\r\nUser=..\\Users\\Personal\r\n"
                                       "AllUsers=..\\Users\\AllUsers\r\n"));
    ASSERT_TRUE(testsupport::writeFile(vRoot + QStringLiteral("mounts"), "/dev/sda1 / ext4 rw 0 0\n"));
    TLMRSpecialFolders tSpecial;
    tSpecial.vLocalAppData = vRoot + QStringLiteral("home/");
    tSpecial.vCommonAppData = vRoot + QStringLiteral("home/");
    tSpecial.vUserName = QStringLiteral("tester");
    vPaths = std::make_unique<TLMRPathController>();
    vPaths->SetSpecialFolders(tSpecial);
    vPaths->SetMountTableFile(vRoot + QStringLiteral("mounts"));
    ASSERT_TRUE(vPaths->Init(vProgram)) << vPaths->LastError().toStdString();
    vPaths->SetVersion(QStringLiteral("KV2501"));
    ASSERT_EQ(vPaths->DataPath(), vRelease);
    ASSERT_EQ(vPaths->UpdateStorageBasePath(), vStorage);
  }

  bool Write(const QString& pPath, const QByteArray& pBytes) { return testsupport::writeFile(pPath, pBytes); }

  QTemporaryDir vDir;
  QString vRoot;
  QString vProgram;
  QString vRelease;
  QString vConf;
  QString vStorage;
  std::unique_ptr<TLMRPathController> vPaths;
};

}  // namespace updatetest
