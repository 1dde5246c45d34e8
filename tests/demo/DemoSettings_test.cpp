// Settings files of the demo: the INI mapping of key paths, the release
// database list, the validity stages and the deployment values.
#include "demo/DemoSettings.h"

#include <QDate>
#include <QFileInfo>

#include "DemoTestSupport.h"

using namespace demotest;

TEST(DemoSettings, IniMapsKeyPathsToSections) {
  TDemoIni tIni;
  tIni.set(QStringLiteral("Internet/Proxy/HTTP"), QStringLiteral("proxy:8080"));
  tIni.set(QStringLiteral("Pricing"), QStringLiteral("x"));
  tIni.set(QStringLiteral("Database/Database1"), QStringLiteral("A.mdb"));
  tIni.set(QStringLiteral("Database/Database1"), QStringLiteral("B.mdb"));
  tIni.comment(QStringLiteral("Database"), QStringLiteral("note"));
  EXPECT_EQ(tIni.bytes(), QByteArray("[Internet/Proxy]\r\nHTTP=proxy:8080\r\n\r\n[Base]\r\nPricing=x\r\n\r\n"
                                     "[Database]\r\n; note\r\nDatabase1=B.mdb\r\n"));
}

TEST(DemoSettings, ReleaseDatabaseEntriesNameTheirFilesAndFlags) {
  const TDemoLayout& tL = installation();
  const TIni tData = readIni(tL.release(QStringLiteral("Settings/DSettings.ini")));
  const auto& tDatabases = tData[QStringLiteral("Database")];
  ASSERT_EQ(tDatabases.size(), 2);
  EXPECT_EQ(tDatabases[QStringLiteral("Database1")], QStringLiteral("Catalog.mdb,1,1"));
  EXPECT_EQ(tDatabases[QStringLiteral("Database2")], QStringLiteral("Articles.mdb,1,0"));
  for (const QString& tEntry : tDatabases) {
    const QStringList tParts = tEntry.split(QLatin1Char(','));
    ASSERT_EQ(tParts.size(), 3);
    EXPECT_TRUE(QFileInfo(tL.releaseDB(tParts[0])).isFile());
  }
  // The program runs from its own settings where the release says nothing.
  const TIni tProgram = readIni(tL.program(QStringLiteral("Settings/PSettings.ini")));
  EXPECT_EQ(tProgram[QStringLiteral("Internet/Proxy")][QStringLiteral("SET")], QStringLiteral("1"));
  EXPECT_EQ(tProgram[QStringLiteral("Localization")][QStringLiteral("GUILanguage")], QStringLiteral("DE"));
  EXPECT_EQ(tData[QStringLiteral("Pricing")][QStringLiteral("DefaultPriceType")], QStringLiteral("LP2"));
}

TEST(DemoSettings, ValidityStagesParseAndNoneAppliesYet) {
  const TDemoLayout& tL = installation();
  const auto tStages =
      readIni(tL.release(QStringLiteral("Settings/DSettings.ini")))[QStringLiteral("Validity")];
  ASSERT_EQ(tStages.size(), 3);
  const int tToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
  for (int n = 1; n <= 3; ++n) {
    const QString tValue = tStages[QStringLiteral("Stage%1").arg(n)];
    const QStringList tParts = tValue.split(QLatin1Char(','));
    ASSERT_GE(tParts.size(), 3) << tValue.toStdString();
    bool tIdOK = false;
    bool tDateOK = false;
    EXPECT_EQ(tParts[0].trimmed().toInt(&tIdOK), n);
    const int tDate = tParts[1].trimmed().toInt(&tDateOK);
    EXPECT_TRUE(tIdOK && tDateOK);
    EXPECT_TRUE(QDate::fromString(QString::number(tDate), QStringLiteral("yyyyMMdd")).isValid());
    // A stage that applied would show its message at every start, and
    // stage 3 would end the program.
    EXPECT_GT(tDate, tToday);
    EXPECT_TRUE(QFileInfo(localPath(tL.releaseDir, tValue.section(QLatin1Char(','), 2))).isFile());
  }
}

TEST(DemoSettings, DeploymentValuesAndTheirProtection) {
  const TDemoLayout& tL = installation();
  const QString tFile = tL.program(QString::fromLatin1(kDemoDeploymentIni));
  const TIni tDeploy = readIni(tFile);
  EXPECT_EQ(tDeploy[QStringLiteral("Database")][QStringLiteral("Password")], QStringLiteral("Vasquint5!"));

  const QByteArray tVector =
      QByteArray::fromHex(tDeploy[QStringLiteral("PriceCipher")][QStringLiteral("DefaultVector")].toLatin1());
  EXPECT_EQ(QString::fromLatin1(tVector), QStringLiteral("Kp7;Rw(Tz-Bq§Lm2xVn!Hd8]Gs#Jf^Yc0äPe+Ua?Wo~ü4N"));
  EXPECT_EQ(tVector.size(), 46);

  const QString tKeyHex = tDeploy[QStringLiteral("PriceCipher")][QStringLiteral("Key")];
  EXPECT_EQ(QByteArray::fromHex(tKeyHex.toLatin1()).size(), 45);
  EXPECT_EQ(QFileInfo(tFile).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());

  // Each installation gets a key of its own.
  QTemporaryDir tDir;
  TDemoOptions tOptions;
  tOptions.articles = 20;
  QString tError;
  ASSERT_TRUE(DemoGenerateInstallation(tDir.path() + QStringLiteral("/other"), tOptions, &tError))
      << tError.toStdString();
  const TIni tOther = readIni(
      TDemoLayout(tDir.path() + QStringLiteral("/other")).program(QString::fromLatin1(kDemoDeploymentIni)));
  EXPECT_NE(tOther[QStringLiteral("PriceCipher")][QStringLiteral("Key")], tKeyHex);
}
