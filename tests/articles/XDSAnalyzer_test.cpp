// The option-key analyser on the demo's schemas (a fixed shape, a sequence
// list, a sequence without rows), and on a small catalogue database for
// what changes under it: rows added later, heads read again, no tables.
#include "articles/XDSAnalyzer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoCatalogFixture.h"
#include "LogCapture.h"
#include "foundation/db/DBHandler.h"
#include "tests/catalog/CatalogTestDB.h"

namespace {

using articlestest::DemoCatalog;

class XDSAnalyzerDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DemoCatalog().vReady);
    ASSERT_TRUE(vAnalyzer.Init(QStringLiteral("XDS_ETAB"), QStringLiteral("XDS_KTAB")));
  }
  tXDSAnalyzer vAnalyzer{DemoCatalog().vBackend.get()};
};

TEST_F(XDSAnalyzerDemoTest, ShapesAndBaseNumbers) {
  EXPECT_TRUE(vAnalyzer.Initialized());
  EXPECT_EQ(vAnalyzer.SchemaCount(), 3);
  EXPECT_EQ(vAnalyzer.ETabTableName(), "XDS_ETAB");
  EXPECT_EQ(vAnalyzer.KTabTableName(), "XDS_KTAB");
  struct Case {
    const char* vNumber;
    const char* vOptions;
    const char* vNormByte;
    const char* vShape;
    const char* vBase;  // empty: no base number
  };
  const Case kCases[] = {
      // "8KV5": one fixed shape; the Z tag is no part of the number.
      {"8KV52110AB000BA0", "", "F", "XXXXXX.X..XXX.XX", "8KV521.0..000.A0"},
      {"8kv52110AB000BA0", "", "F", "XXXXXX.X..XXX.XX", "8kv521.0..000.A0"},
      {"8KV52110AB000BA0-Z", "A01", "F2", "XXXXXX.X..XXX.XX", "8KV521.0..000.A0"},
      // A shape shorter than the number cuts the base number.
      {"8KV52120AC000CA0X9", "", "F", "XXXXXX.X..XXX.XX", "8KV521.0..000.A0"},
      // "8KV6": the first mask that fits, in number order 1, 2, 10 although
      // the column is text.
      {"8KV61201AB000CB0", "", "F", "XXXXXXX.XXXXX.XX", "8KV6120.AB000.B0"},
      {"8KV62041AA000AB0", "", "F", "XXXXXX..XXXXXXXX", "8KV620..AA000AB0"},
      {"8KV63001AB000CB0", "", "F", "XXXXXXXXXXXXX.XX", "8KV63001AB000.B0"},
      // A number shorter than every mask fits none: its own base.
      {"8KV6120", "", "F", "XXXXXXX", "8KV6120"},
      // "8KV7": a sequence without rows; no schema at all.
      {"8KV71234", "", "F", "XXXXXXXX", "8KV71234"},
      {"3ZX1234-5", "", "F", "XXXXXXXXX", "3ZX1234-5"},
      {"3ZX1234567890ABCDEFGHIJK", "", "F", "XXXXXXXXXXXXXXXXXXXX", "3ZX1234567890ABCDEFG"},
      // Only numbers of norm byte kind "F" have a base number.
      {"8KV52110AB000BA0", "", "I", "XXXXXX.X..XXX.XX", ""},
      {"8KV52110AB000BA0", "", "S", "XXXXXX.X..XXX.XX", ""},
      {"8KV52110AB000BA0", "", "T", "XXXXXX.X..XXX.XX", ""},
      {"8KV52110AB000BA0", "", "", "XXXXXX.X..XXX.XX", ""},
  };
  for (const Case& k : kCases) {
    const tPartNoRec lNumber = tPartNoRec::Create(k.vNumber, k.vOptions, k.vNormByte);
    EXPECT_EQ(vAnalyzer.FindBasePartNoShape(lNumber), k.vShape) << k.vNumber << " " << k.vNormByte;
    const tPartNoRec lBase = vAnalyzer.FindBasePartNo(lNumber);
    EXPECT_EQ(lBase.Value(), k.vBase) << k.vNumber << " " << k.vNormByte;
    EXPECT_EQ(lBase.NormByte(), *k.vBase ? "F" : "") << k.vNumber << " " << k.vNormByte;
    EXPECT_TRUE(lBase.Options().isEmpty()) << k.vNumber;
  }
}

TEST_F(XDSAnalyzerDemoTest, SequenceListsLoadOnFirstUse) {
  // Init reads the heads only.
  ASSERT_NE(vAnalyzer.FindSchema("8KV5"), nullptr);
  EXPECT_TRUE(vAnalyzer.FindSchema("8KV5")->SequenzListLoaded());
  tXDSAnalyzer lFresh(DemoCatalog().vBackend.get());
  ASSERT_TRUE(lFresh.Init(QStringLiteral("XDS_ETAB"), QStringLiteral("XDS_KTAB")));
  EXPECT_EQ(lFresh.FindBasePartNoShape(tPartNoRec::Create("8KV61201AB000CB0", "F")), "XXXXXXX.XXXXX.XX");
  const tXDSAnalyzerSchema* lSequence = lFresh.FindSchema("8KV6");
  ASSERT_NE(lSequence, nullptr);
  EXPECT_TRUE(lSequence->Sequenz());
  EXPECT_TRUE(lSequence->SequenzListLoaded());
  ASSERT_EQ(lSequence->SequenzList().size(), 3u);
  EXPECT_EQ(lSequence->SequenzList()[2].SequenzNo, 10);
  EXPECT_EQ(lSequence->SequenzList()[2].MatchingKey, "8KV6++++++++++++");
  // Without rows a sequence stays unloaded.
  const tXDSAnalyzerSchema* lEmpty = lFresh.FindSchema("8KV7");
  ASSERT_NE(lEmpty, nullptr);
  EXPECT_FALSE(lEmpty->SequenzListLoaded());
  EXPECT_EQ(lFresh.FindSchema("8KV9"), nullptr);
}

// A catalogue database of the two schema tables, written by the test.
class XDSAnalyzerScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vPath = vDir.path() + "/Catalog.mdb";
    auto lDB = catalogtest::NewCatalogDB(vPath, {{"XDS_KTAB", "KTab"}, {"XDS_ETAB", "ETab"}});
    ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE KTab (PNKey TEXT, Sequenz TEXT, PartNoShape TEXT)"));
    ASSERT_TRUE(lDB->SQLExecute(
        "CREATE TABLE ETab (PNKey TEXT, SequenzNo TEXT, MatchingKey TEXT, PartNoShape TEXT)"));
    ASSERT_TRUE(lDB->SQLExecute("INSERT INTO KTab VALUES ('8KV7', 'Z0', NULL), ('8KV5', '', 'XXXX..XX')"));
    ASSERT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
    ASSERT_TRUE(vBackend.Init(QString(), dtADOACC));
    ASSERT_TRUE(vBackend.AddAdditionalDB(vPath, QString(), dtADOACC, QString()));
  }
  // Runs pSQL on a connection of its own, as another program would.
  void Write(const QString& pSQL) {
    auto lDB = tDBHandler::CreateDBHandlerFromType(vPath, dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    ASSERT_TRUE(lDB->SQLExecute(pSQL));
    lDB->CloseDatabase();
  }

  QTemporaryDir vDir;
  QString vPath;
  tDBBackend vBackend;
};

TEST_F(XDSAnalyzerScratchTest, AnEmptySequenceIsAskedForAgain) {
  tXDSAnalyzer lAnalyzer(&vBackend);
  ASSERT_TRUE(lAnalyzer.Init("XDS_ETAB", "XDS_KTAB"));
  const tPartNoRec lNumber = tPartNoRec::Create("8KV71234", "F");
  EXPECT_EQ(lAnalyzer.FindBasePartNoShape(lNumber), "XXXXXXXX");
  EXPECT_EQ(lAnalyzer.FindBasePartNo(lNumber).Value(), "8KV71234");
  // The rows arrive; the next lookup reads them. A SequenzNo that is no
  // number counts as 0 and goes first.
  Write(
      "INSERT INTO ETab VALUES ('8KV7', '5', '8KV7++++', 'XXXX.XXX'), ('8KV7', 'x', '8KV79+++', 'XXXXX.XX')");
  EXPECT_EQ(lAnalyzer.FindBasePartNo(lNumber).Value(), "8KV7.234");
  EXPECT_EQ(lAnalyzer.FindBasePartNo(tPartNoRec::Create("8KV79234", "F")).Value(), "8KV79.34");
  ASSERT_NE(lAnalyzer.FindSchema("8KV7"), nullptr);
  EXPECT_EQ(lAnalyzer.FindSchema("8KV7")->SequenzList().front().SequenzNo, 0);
  // Once loaded, the list stays for the analyser's life.
  Write("DELETE FROM ETab");
  EXPECT_EQ(lAnalyzer.FindBasePartNo(lNumber).Value(), "8KV7.234");
}

TEST_F(XDSAnalyzerScratchTest, InitReadsTheHeadsAgain) {
  tXDSAnalyzer lAnalyzer(&vBackend);
  ASSERT_TRUE(lAnalyzer.Init("XDS_ETAB", "XDS_KTAB"));
  EXPECT_EQ(lAnalyzer.SchemaCount(), 2);
  EXPECT_EQ(lAnalyzer.FindBasePartNo(tPartNoRec::Create("8KV61234", "F")).Value(), "8KV61234");
  Write("INSERT INTO KTab VALUES ('8KV6', NULL, 'XXXXXX..')");
  EXPECT_EQ(lAnalyzer.FindBasePartNo(tPartNoRec::Create("8KV61234", "F")).Value(), "8KV61234");
  ASSERT_TRUE(lAnalyzer.Init("XDS_ETAB", "XDS_KTAB"));
  EXPECT_EQ(lAnalyzer.SchemaCount(), 3);
  EXPECT_EQ(lAnalyzer.FindBasePartNo(tPartNoRec::Create("8KV61234", "F")).Value(), "8KV612..");
}

TEST_F(XDSAnalyzerScratchTest, WithoutTablesEveryNumberIsItsOwnBase) {
  struct Case {
    const char* vName;
    tDBBackend* vBackend;
    const char* vKTab;
  };
  for (const Case& k : {Case{"no backend", nullptr, "XDS_KTAB"}, Case{"no table", &vBackend, "XDS_None"}}) {
    tXDSAnalyzer lAnalyzer(k.vBackend);
    EXPECT_FALSE(lAnalyzer.Init("XDS_ETAB", k.vKTab)) << k.vName;
    EXPECT_FALSE(lAnalyzer.Initialized()) << k.vName;
    EXPECT_EQ(lAnalyzer.SchemaCount(), 0) << k.vName;
    const tPartNoRec lNumber = tPartNoRec::Create("8KV52110", "F");
    EXPECT_EQ(lAnalyzer.FindBasePartNoShape(lNumber), "XXXXXXXX") << k.vName;
    EXPECT_EQ(lAnalyzer.FindBasePartNo(lNumber).Value(), "8KV52110") << k.vName;
  }
  // A sequence schema whose list table is missing stays unloaded.
  tXDSAnalyzer lNoList(&vBackend);
  ASSERT_TRUE(lNoList.Init("XDS_None", "XDS_KTAB"));
  EXPECT_EQ(lNoList.FindBasePartNo(tPartNoRec::Create("8KV71234", "F")).Value(), "8KV71234");
  EXPECT_FALSE(lNoList.FindSchema("8KV7")->SequenzListLoaded());
  EXPECT_EQ(lNoList.FindBasePartNo(tPartNoRec::Create("8KV51234", "F")).Value(), "8KV5..34");
}

}  // namespace
