#include "exchange/olddata/MigrationCartFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../carts/CartFileSupport.h"
#include "OldKDBTestSupport.h"
#include "TestSupport.h"
#include "foundation/db/DBBackend.h"

using namespace kdbtest;

namespace {

// The reader writing real cart documents into real cart files.
// Carts need no customer database; the reader asks for a backend all the
// same.
class MigrationCartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vOld = vDir.path() + QStringLiteral("/old/");
    vTarget = vDir.path() + QStringLiteral("/carts/");
    ASSERT_TRUE(QDir().mkpath(vOld));
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = &vBackend;
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    lEnv.OnCreateCart = MigrationSCDocumentFactory(lEnv.OnGetDataLangISO);
    lEnv.CartWriter = &vWriter;
    ASSERT_TRUE(vLoader.Init(lEnv));
  }

  bool Open(const std::vector<TOldKDBTable>& pTables) {
    const QString lPath = vOld + QStringLiteral("kdb.mdb");
    QString lError;
    EXPECT_TRUE(WriteOldKDB(lPath, pTables, &lError)) << lError.toStdString();
    return vLoader.OpenKDB(lPath);
  }

  // Read and saved; the path of the cart file, empty on failure.
  QString MigrateAndSave(qint32 pType, const QString& pID, bool pRename) {
    std::unique_ptr<TMigrationCartDocument> lDocument;
    if (!vLoader.MigrateCart(pType, pID, lDocument)) return QString();
    if (!vLoader.SaveCart(lDocument.get(), vTarget, pRename)) return QString();
    return static_cast<TMigrationSCDocument*>(lDocument.get())->Document()->Filepath();
  }

  QTemporaryDir vDir;
  tDBBackend vBackend;
  QString vOld;
  QString vTarget;
  TMigrationSCWriter vWriter;
  TMigrationKDBLoader vLoader;
};

TEST_F(MigrationCartFileTest, EveryColumnGivesTheGoldenDataXML) {
  ASSERT_TRUE(Open({HeaderTable(), HeadTable({FullCartHead()}), PositionTable({FullCartPosition()})}));
  const QString lPath = MigrateAndSave(motOrder, QStringLiteral("Full"), true);
  ASSERT_EQ(lPath, vTarget + QStringLiteral("Full.order"));
  EXPECT_EQ(carttest::EntryNames(lPath), QStringList{QStringLiteral("Data.XML")});

  // The document has no save stamp: the migrated one is taken as it was
  // read. LUMORA_WRITE_GOLDEN=1 rewrites the golden file from the code.
  const QByteArray lSaved = carttest::EntryBytes(lPath, QStringLiteral("Data.XML"));
  ASSERT_FALSE(lSaved.isEmpty());
  const QString lGolden = testsupport::testDataDir() + QStringLiteral("/exchange/migrated_cart.xml");
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) {
    ASSERT_TRUE(testsupport::writeFile(lGolden, lSaved));
  } else {
    EXPECT_EQ(lSaved.toStdString(), testsupport::readFile(lGolden).toStdString());
  }

  // The cart opens as the program's own, with the old state and values.
  TShoppingCart lCart(carttest::Services());
  ASSERT_TRUE(lCart.LoadCart(lPath));
  auto* lOrder = dynamic_cast<TSCOrder*>(lCart.SCData());
  ASSERT_NE(lOrder, nullptr);
  EXPECT_EQ(lOrder->Name.vValue, QStringLiteral("Full"));
  EXPECT_EQ(lOrder->Header()->State->Value(), osSent);
  EXPECT_EQ(lOrder->Header()->CustomerNumber.vValue, QStringLiteral("Kundennummer-v"));
  EXPECT_EQ(lOrder->OrderHeader()->OrderInfo.vValue, QStringLiteral("Bemerkung-v"));
  EXPECT_EQ(lOrder->OrderHeader()->CompanyAddress.Company1, QStringLiteral("B_Firma-v"));
  EXPECT_EQ(lOrder->Positions()->GetPosCountSpecial(pctAll), 1);
}

// The migrated document is read once more before it is saved; its texts
// keep their line ends through that too.
TEST_F(MigrationCartFileTest, LineEndsOfTextsReachTheCartFile) {
  QMap<QString, QVariant> lHead = FullCartHead();
  lHead.insert(QStringLiteral("Bemerkung"), QStringLiteral("a\r\nb\rc"));
  ASSERT_TRUE(Open({HeaderTable(), HeadTable({lHead}), PositionTable({FullCartPosition()})}));
  const QString lPath = MigrateAndSave(motOrder, QStringLiteral("Full"), true);
  ASSERT_FALSE(lPath.isEmpty());
  TShoppingCart lCart(carttest::Services());
  ASSERT_TRUE(lCart.LoadCart(lPath));
  auto* lOrder = dynamic_cast<TSCOrder*>(lCart.SCData());
  ASSERT_NE(lOrder, nullptr);
  EXPECT_EQ(lOrder->OrderHeader()->OrderInfo.vValue, QStringLiteral("a\r\nb\rc"));
}

TEST_F(MigrationCartFileTest, OldStatesAsCartStates) {
  const struct {
    qint32 Code;
    TSCCartStateType State;
  } lCases[] = {{0, osNone}, {1, osNew},  {2, osComplete}, {3, osApproved},
                {4, osSent}, {5, osDone}, {6, osNone}};
  for (const auto& lCase : lCases) {
    SCOPED_TRACE(lCase.Code);
    EXPECT_EQ(TMigrationSCDocument::StateOfOldCode(lCase.Code), lCase.State);
  }
}

TEST_F(MigrationCartFileTest, RenameOrReplaceRealCartFiles) {
  ASSERT_TRUE(Open(CartDatabase()));
  ASSERT_EQ(MigrateAndSave(motOrder, QStringLiteral("Q1"), true), vTarget + QStringLiteral("Q1.order"));
  // With the flag the second order of the ID gets the next free name.
  const QString lSecond = MigrateAndSave(motOrder, QStringLiteral("Q1"), true);
  ASSERT_EQ(lSecond, vTarget + QStringLiteral("Q1.1.order"));
  TShoppingCart lRenamed(carttest::Services());
  ASSERT_TRUE(lRenamed.LoadCart(lSecond));
  EXPECT_EQ(lRenamed.SCData()->Name.vValue, QStringLiteral("Q1.1"));
  lRenamed.CloseCart();

  // Without the flag the first file gets the new data; the former data
  // stays as its archive entry.
  ASSERT_EQ(MigrateAndSave(motOrder, QStringLiteral("Q1"), false), vTarget + QStringLiteral("Q1.order"));
  const QStringList lEntries = carttest::EntryNames(vTarget + QStringLiteral("Q1.order"));
  ASSERT_EQ(lEntries.size(), 2);
  EXPECT_TRUE(lEntries.contains(QStringLiteral("Data.XML")));
  EXPECT_EQ(lEntries.filter(QStringLiteral("Archive/Data.XML.")).size(), 1);
  EXPECT_FALSE(vWriter.Active());

  // A text that is not XML never reaches the file.
  vWriter.SetFilename(vTarget + QStringLiteral("Q1.order"));
  EXPECT_FALSE(vWriter.SaveDataXML(QStringLiteral("<shoppingcart")));
  vWriter.SetFilename(QString());
  EXPECT_EQ(carttest::EntryNames(vTarget + QStringLiteral("Q1.order")), lEntries);
}

}  // namespace
