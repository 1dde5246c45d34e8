// The demonstration file is opened only when it is a document inside the
// data folder.
#include "customers/admin/ConditionsDemoFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestSupport.h"

// Each case gives a name and the path expected for it. An empty path means refused, and a refusal
// is logged except for the empty name, which counts as no file at all.
TEST(ConditionsDemoFile, OnlyDocumentsInsideTheDataFolder) {
  QTemporaryDir lDir;
  const QString lData = lDir.path() + QStringLiteral("/Data/");
  const QString lOutside = lDir.path() + QStringLiteral("/Outside/");
  for (const char* lFile : {"Data/Conditions_INT_Sample.csv", "Data/Sub/Guide.PDF", "Data/run.sh",
                            "Data/tool", "Outside/secret.txt"})
    ASSERT_TRUE(testsupport::writeFile(lDir.path() + QLatin1Char('/') + QLatin1String(lFile), "x"));
  QFile(lData + QStringLiteral("run.sh")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // The link's own name passes both as a document and as lying inside the folder; only its target
  // is outside.
  ASSERT_TRUE(QFile::link(lOutside + QStringLiteral("secret.txt"), lData + QStringLiteral("link.txt")));
  // A directory whose name ends like a document, so the extension alone must not be enough.
  ASSERT_TRUE(QDir().mkpath(lData + QStringLiteral("folder.pdf")));

  struct TCase {
    const char* Name;
    QString Expected;
    bool Logged;
  };
  const TCase lCases[] = {
      {"", QString(), false},
      {"Conditions_INT_Sample.csv", lData + QStringLiteral("Conditions_INT_Sample.csv"), false},
      {"conditions_int_sample.CSV", lData + QStringLiteral("Conditions_INT_Sample.csv"), false},
      {"Sub\\Guide.PDF", lData + QStringLiteral("Sub/Guide.PDF"), false},
      {"missing.pdf", QString(), true},
      {"../Outside/secret.txt", QString(), true},
      {"/etc/hostname", QString(), true},
      {"run.sh", QString(), true},
      {"tool", QString(), true},
      {"link.txt", QString(), true},
      {"folder.pdf", QString(), true},
  };
  for (const TCase& c : lCases) {
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    TLogCapture lLog;
    // An accepted name comes back spelled as on disk, with backslashes turned into slashes.
    EXPECT_EQ(ConditionsDemoFilePath(QString::fromLatin1(c.Name), lData), c.Expected) << c.Name;
    EXPECT_EQ(lLog.Contains(QStringLiteral("nothing opened")), c.Logged) << c.Name;
  }
}
