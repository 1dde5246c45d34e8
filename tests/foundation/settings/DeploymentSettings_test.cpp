/*
 * Writes a deployment settings file into a temporary folder, or leaves it out, and checks what
 * TDeploymentSettings reads. TLogCapture is set up before the settings object, so messages from
 * the constructor are caught too.
 */
#include "foundation/settings/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DBTestSupport.h"

TEST(DeploymentSettingsTest, ThePasswordComesFromTheInstallationAndIsNotLogged) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  // Names as a Windows installation may spell them.
  ASSERT_TRUE(testsupport::writeFile(lDir.path() + "/SETTINGS/deployment.INI",
                                     "[Database]\r\nPassword=Open Sesame!\r\n[PriceCipher]\r\nKey=00FF\r\n"));
  TLogCapture lLog;
  const TDeploymentSettings lSettings(lDir.path());
  EXPECT_TRUE(lSettings.Exists());
  EXPECT_EQ(lSettings.DatabasePassword(), "Open Sesame!");
  // Section and key match without regard to case: the file has [PriceCipher] and Key.
  EXPECT_EQ(lSettings.GetValue("pricecipher", "KEY"), "00FF");
  EXPECT_EQ(lSettings.GetValue("Database", "Other"), "");
  // One word of the password is searched for, so a partly logged value would show as well.
  EXPECT_EQ(lLog.Count("Sesame"), 0);
}

TEST(DeploymentSettingsTest, AMissingFileGivesNoPassword) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  TLogCapture lLog;
  const TDeploymentSettings lSettings(lDir.path());
  EXPECT_FALSE(lSettings.Exists());
  EXPECT_EQ(lSettings.DatabasePassword(), "");
  EXPECT_TRUE(lLog.Contains("Deployment settings missing: Settings/Deployment.ini"));
}
