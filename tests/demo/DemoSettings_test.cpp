// Settings files of the demo: the INI mapping of key paths, the release
// database list, the validity stages and the deployment values.
#include "demo/DemoSettings.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

#include "DemoTestSupport.h"
#include "foundation/settings/DeploymentSettings.h"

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

TEST(DemoSettings, DeploymentValuesAreDrawnForEachInstallationAndKeptPrivate) {
  const TDemoLayout& tL = installation();
  const QString tFile = tL.program(QString::fromLatin1(kDemoDeploymentIni));
  const TIni tDeploy = readIni(tFile);
  // The values the program reads, in the form it reads them.
  const QString tPassword = TDeploymentSettings(tL.programDir).DatabasePassword();
  EXPECT_EQ(tPassword, tDeploy[QStringLiteral("Database")][QStringLiteral("Password")]);
  EXPECT_EQ(tPassword.size(), 20);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{20}$")).match(tPassword).hasMatch())
      << tPassword.toStdString();
  const QString tVectorHex = tDeploy[QStringLiteral("PriceCipher")][QStringLiteral("DefaultVector")];
  const QString tKeyHex = tDeploy[QStringLiteral("PriceCipher")][QStringLiteral("Key")];
  for (const auto& [tHex, tBytes] : {std::pair{tVectorHex, 46}, std::pair{tKeyHex, 45}}) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2})+$")).match(tHex).hasMatch());
    EXPECT_EQ(QByteArray::fromHex(tHex.toLatin1()).size(), tBytes) << tHex.toStdString();
  }
  EXPECT_EQ(testsupport::fileMode(tFile), 0600);
  // The order channels' values: the EDI service, a login key of its own, the shop's division.
  const TDeploymentSettings tSettings(tL.programDir);
  EXPECT_EQ(tSettings.GetValue(QStringLiteral("EDIFACT"), QStringLiteral("RecipientID")),
            QStringLiteral("KVEDIDEMO01"));
  const QString tLoginKey = tSettings.GetValue(QStringLiteral("EDIFACT"), QStringLiteral("LoginKey"));
  EXPECT_EQ(QByteArray::fromHex(tLoginKey.toLatin1()).size(), 32) << tLoginKey.toStdString();
  EXPECT_EQ(tSettings.GetValue(QStringLiteral("Bazaar"), QStringLiteral("ServiceName")),
            QStringLiteral("KV"));

  // Another installation, made with a umask that restricts nothing, gets
  // values of its own, and its deployment file is still the owner's alone.
  QTemporaryDir tDir;
  TDemoOptions tOptions;
  tOptions.articles = 20;
  QString tError;
  const TDemoLayout tOtherLayout(tDir.path() + QStringLiteral("/other"));
  {
    const testsupport::ScopedUmask tUmask(0);
    ASSERT_TRUE(DemoGenerateInstallation(tOtherLayout.root, tOptions, &tError)) << tError.toStdString();
  }
  const QString tOtherFile = tOtherLayout.program(QString::fromLatin1(kDemoDeploymentIni));
  EXPECT_EQ(testsupport::fileMode(tOtherFile), 0600);
  const TIni tOther = readIni(tOtherFile);
  EXPECT_NE(tOther[QStringLiteral("Database")][QStringLiteral("Password")], tPassword);
  EXPECT_NE(tOther[QStringLiteral("EDIFACT")][QStringLiteral("LoginKey")], tLoginKey);
  EXPECT_NE(tOther[QStringLiteral("PriceCipher")][QStringLiteral("Key")], tKeyHex);
  EXPECT_NE(tOther[QStringLiteral("PriceCipher")][QStringLiteral("DefaultVector")], tVectorHex);
  // Nothing but the file itself is left in its folder.
  const QStringList tLeftovers =
      QDir(QFileInfo(tOtherFile).absolutePath()).entryList({QStringLiteral("Deployment.ini.*")}, QDir::Files);
  EXPECT_TRUE(tLeftovers.isEmpty()) << tLeftovers.join(' ').toStdString();
}
