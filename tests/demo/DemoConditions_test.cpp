// The demo's INT condition file is one the condition import reads without
// an error: every row an article of the catalogue, one to three scales.
#include "demo/DemoConditions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "customers/LMRConditionsImportINT.h"
#include "demo/DemoContent.h"

namespace {

TEST(DemoConditions, IntFileImportsWithoutErrors) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  const TDemoCatalog lCatalog(500);
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath(QStringLiteral("Conditions.csv"));
  ASSERT_TRUE(testsupport::writeFile(lPath, DemoIntConditionFile(lCatalog, 12)));
  TLMRConditionImportINT lImport;
  QStringList lScales;
  lImport.OnAddCondition = [&](const TLMRConditionData& pData) {
    EXPECT_EQ(pData.CustomerNumber.vValue, "4711");
    EXPECT_GT(pData.NetPrice.vValue, Currency());
    lScales << QStringLiteral("%1/%2").arg(pData.ScaleNo.vValue).arg(pData.ScaleQty.vValue);
    return true;
  };
  ASSERT_TRUE(lImport.InitDataHandle(lPath, QString(), QString(), true));
  ASSERT_TRUE(lImport.Import());
  EXPECT_EQ(lImport.Lines(), 12);
  EXPECT_EQ(lImport.LinesError(), 0);
  EXPECT_EQ(lImport.LinesAdded(), 24);
  EXPECT_EQ(lScales.mid(0, 6), QStringList({"1/1", "1/1", "2/10", "1/1", "2/10", "3/20"}));
  InitFormatSettings(QLocale::system());
}

}  // namespace
