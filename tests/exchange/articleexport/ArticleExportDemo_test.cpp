// The demo's export product group through the composition root at a fixed
// clock: the Datanorm 4 set, the Datanorm 5 set with pictures and raw
// material records, the own-format text file and the info files, each equal
// to its golden file and sound for the independent checker, alike under a
// German and an English locale (process format settings and default locale).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "DatanormChecker.h"
#include "TestSupport.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "demo/DemoExportCases.h"
#include "exchange/articleexport/ArticleReadAhead.h"
#include "exchange/articleexport/ConvertExportCustom.h"
#include "exchange/articleexport/ConvertExportDatanorm.h"
#include "exchange/articleexport/ConvertExportEnvironmentLMR.h"
#include "foundation/values/ValueConversion.h"
#include "tests/catalog/ui/DemoRootFixture.h"

using testsupport::readFile;
using testsupport::testDataDir;
using testsupport::writeFile;

namespace {

struct LocaleCase {
  const char* Name;
  QLocale::Language Language;
  QLocale::Country Country;
};

class ArticleExportDemo : public ::testing::TestWithParam<LocaleCase> {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(vOut.isValid());
    const QLocale lLocale(GetParam().Language, GetParam().Country);
    QLocale::setDefault(lLocale);
    InitFormatSettings(lLocale);
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    InitFormatSettings(QLocale::system());
  }
  static TConvertExportEnvironment Env() {
    TConvertExportEnvironment lEnv = ConvertExportEnvironmentOf(*root);
    lEnv.UserFormat = FormatSettings();
    lEnv.ProcessEvents = [] {};
    lEnv.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7), Qt::UTC); };
    lEnv.PriceListVersion = [] { return QString("KV2501 (Demo)"); };
    return lEnv;
  }
  // Runs the job on the export group into pTarget; the events as text.
  QStringList Run(TConvertExport& pJob, TConvertData pData, const QString& pTarget) {
    QStringList lEvents;
    pJob.OnFinished = [&](TConvertExport*, qint32 pCount) { lEvents << QString("finished %1").arg(pCount); };
    pJob.OnError = [&](TConvertExport*, const QString& c, const QString& m) { lEvents << "error " + c + m; };
    pJob.OnCancelled = [&](TConvertExport*) { lEvents << "cancelled"; };
    QDir().mkpath(QFileInfo(vOut.filePath(pTarget)).absolutePath());
    pData.ArticleSource = casProductGroup;
    pData.ProductGroups = {QString::fromLatin1(kDemoExportProductGroup)};
    pData.ExportCurrency = "EUR";
    pData.CreateInfoFile = true;
    pData.ExportTargetFilename = vOut.filePath(pTarget);
    EXPECT_TRUE(pJob.InitData(pData));
    pJob.StartExport();
    return lEvents;
  }
  // The file equals its golden file (written anew with LUMORA_WRITE_GOLDENS
  // set); the output folder reads "SCRATCH".
  void Golden(const QString& pFile, const QString& pGolden) {
    const QByteArray lBytes = readFile(vOut.filePath(pFile)).replace(vOut.path().toUtf8(), "SCRATCH");
    const QString lPath = testDataDir() + "/exchange/articleexport/demo/" + pGolden;
    if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDENS")) writeFile(lPath, lBytes);
    EXPECT_EQ(lBytes, readFile(lPath)) << pFile.toStdString();
  }
  static TConvertData Datanorm(TConvertExportFormat pFormat) {
    TConvertData d;
    d.ExportFormat = pFormat;
    d.DatanormPriceOptions = cdpoWithListPrice;
    d.DatanormRebateGroup = cdrgPriceGroup;
    d.DatanormConformArticleField = true;
    return d;
  }
  bool German() const { return QString(GetParam().Name) == "de_DE"; }

  static inline QTemporaryDir* dir = nullptr;
  static inline TLMRBaseDataController* root = nullptr;
  QTemporaryDir vOut;
};

}  // namespace

// Three articles: the dash twin is one, the article parts stay out, the
// unpriced and the on-request article leave every file.
TEST_P(ArticleExportDemo, Datanorm4Set) {
  TConvertExportDatanorm lJob(Env());
  EXPECT_EQ(Run(lJob, Datanorm(cefDatanorm4), "dn4/DATANORM.001"), QStringList{"finished 3"});
  Golden("dn4/DATANORM.001", "dn4_DATANORM.001");
  Golden("dn4/DATANORM.RAB", "dn4_DATANORM.RAB");
  Golden("dn4/DATANORM.WRG", "dn4_DATANORM.WRG");
  EXPECT_EQ(datanormcheck::CheckArticles4(readFile(vOut.filePath("dn4/DATANORM.001"))), QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vOut.filePath("dn4/DATANORM.RAB")), 4, 'R'),
            QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vOut.filePath("dn4/DATANORM.WRG")), 4, 'S'),
            QStringList());
  if (German()) Golden("dn4/DATANORM.info.txt", "dn4_DATANORM.info.txt");
}

TEST_P(ArticleExportDemo, Datanorm5SetWithPicturesAndRawMaterials) {
  TConvertExportDatanorm lJob(Env());
  TConvertData d = Datanorm(cefDatanorm5);
  d.Datanorm5WithImages = true;
  d.DatanormWithMetalData = true;
  d.DatanormWithRareEarthElements = true;
  d.DatanormSetPriceTagInMetalData = true;
  EXPECT_EQ(Run(lJob, d, "dn5/DATANORM.001"), QStringList{"finished 5"});
  Golden("dn5/DATANORM.001", "dn5_DATANORM.001");
  Golden("dn5/DATANORM.RAB", "dn5_DATANORM.RAB");
  Golden("dn5/DATANORM.WRG", "dn5_DATANORM.WRG");
  EXPECT_EQ(datanormcheck::CheckArticles5(readFile(vOut.filePath("dn5/DATANORM.001"))), QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vOut.filePath("dn5/DATANORM.RAB")), 5, 'R'),
            QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vOut.filePath("dn5/DATANORM.WRG")), 5, 'S'),
            QStringList());
  // The underscore picture once for its two articles; a four-letter
  // extension (".jpeg") gives no picture.
  EXPECT_EQ(QDir(vOut.filePath("dn5/D5BILD")).entryList(QDir::Files), QStringList({"00000001.JPG"}));
}

TEST_P(ArticleExportDemo, OwnFormatTextFileWithArticleParts) {
  TConvertExportCustom lJob(Env());
  TConvertData d;
  d.ExportFormat = cefCustom;
  d.ExportWithArticlePart = true;
  d.ArticleNoPrefix = "K-";
  d.CustomExportFields = {{"Bestellnummer", "PartNo", "MLFB", "TEXT", ""},
                          {"Text", "Text", "SALES.TEXT.0001.[DataLanguage].TDLINE", "MEMO", ""},
                          {"Preis", "Price", "SALES.KOND.LP2.1.KBETR", "CURRENCY", ""},
                          {"Gewicht", "Weight", "BRGEW", "FLOAT", ""},
                          {"Kupfer", "Copper", "LOGISTICS.ZDXG_ROHPROZ_CU", "INTEGER", ""}};
  EXPECT_EQ(Run(lJob, d, "own/articles.txt"), QStringList{"finished 9"});
  Golden("own/articles.txt", German() ? "own_articles_de.txt" : "own_articles_en.txt");
  if (German()) Golden("own/articles.info.txt", "own_articles.info.txt");
}

// The articles read ahead wait in the loader's cache only until loaded:
// a cancel leaves none of them there.
TEST_P(ArticleExportDemo, ACancelledRunLeavesNoArticleReadAhead) {
  TConvertExportDatanorm lJob(Env());
  QStringList lSource;
  lJob.OnStart = [&](TConvertExport* pJob) { lSource = pJob->SourcePartNos(); };
  lJob.OnProgress = [](TConvertExport* pJob, double, double pVal) {
    if (pVal == 2) pJob->CancelExport();
  };
  EXPECT_EQ(Run(lJob, Datanorm(cefDatanorm5), "cancel/DATANORM.001"), QStringList{"cancelled"});
  ASSERT_GT(lSource.size(), 3);
  tPartNoDataCache& lCache = root->PartNoPMDDataLoaderLMR()->DataCache();
  for (const QString& lPartNo : lSource)
    EXPECT_EQ(lCache.Item(tPartNoPMDRawData::BuildCacheKey(lPartNo, pmdtPartNo)), nullptr)
        << lPartNo.toStdString();
}

// The next chunk's articles, read on another thread over connections of
// its own, are those read in place: the loads give the same values. Read
// and not adopted, they never reach the loader's cache; adopted, they are
// there, and the catalogue's file is free for a writer once they are read.
// The records the loads let go of are freed on the reader's thread.
TEST_P(ArticleExportDemo, ArticlesReadAheadAreThoseReadInPlace) {
  TConvertExportDatanorm lJob(Env());
  QStringList lSource;
  lJob.OnStart = [&](TConvertExport* pJob) { lSource = pJob->SourcePartNos(); };
  Run(lJob, Datanorm(cefDatanorm5), "ahead/DATANORM.001");
  ASSERT_GT(lSource.size(), 3);
  const QStringList kKeys{"SALES.KOND.LP2.1.KBETR", "BRGEW", "LOGISTICS.ZDXG_ROHBAS_AG",
                          "LOGISTICS.ZDXG_ROHGEW_CU", "LOGISTICS.ZDXG_ROHPROZ_ND"};
  const auto Loaded = [&](bool pAhead) {
    std::unique_ptr<TConvertArticleAccess> lAccess = Env().CreateArticleAccess();
    lAccess->SetExportMode(true);
    if (pAhead) lAccess->ReadAhead(lSource);
    lAccess->Preload(lSource);
    QStringList lValues;
    for (const QString& lPartNo : lSource) {
      lValues << lPartNo + (lAccess->Load(lPartNo) ? " loaded" : " missing");
      for (const QString& lKey : kKeys) lValues << lKey + '=' + lAccess->Value(lKey);
      lValues << lAccess->ImageLinkLarge() << lAccess->ImageSubtitle("DE")
              << QString::number(lAccess->UseMCLogic());
      lAccess->RemoveFromCache();
    }
    lAccess->DropPreloaded();
    lAccess->SetExportMode(false);
    return lValues;
  };
  EXPECT_EQ(Loaded(true).join('\n').toStdString(), Loaded(false).join('\n').toStdString());

  tPartNoPMDDataLoaderLMR& lLoader = *root->PartNoPMDDataLoaderLMR();
  const auto Cached = [&] {
    int lCount = 0;
    for (const QString& lPartNo : lSource)
      if (lLoader.DataCache().Item(tPartNoPMDRawData::BuildCacheKey(lPartNo, pmdtPartNo))) ++lCount;
    return lCount;
  };
  {
    std::unique_ptr<TConvertArticleAccess> lAccess = Env().CreateArticleAccess();
    lAccess->ReadAhead(lSource);
    lAccess->DropPreloaded();
  }
  EXPECT_EQ(Cached(), 0);

  TArticleReadAhead lAhead(lLoader);
  ASSERT_TRUE(lAhead.Usable());
  // A record let go of is freed by the next read, on the reader's thread.
  struct TNotedRecord : tPartNoPMDRawDataLMR {
    explicit TNotedRecord(std::thread::id& pFreedOn) : tPartNoPMDRawDataLMR(pmdtPartNo), vFreedOn(pFreedOn) {}
    ~TNotedRecord() override { vFreedOn = std::this_thread::get_id(); }
    std::thread::id& vFreedOn;
  };
  std::thread::id lFreedOn;
  lAhead.Dispose(std::make_unique<TNotedRecord>(lFreedOn));
  EXPECT_EQ(lAhead.Disposed(), 1u);
  lAhead.Start(lSource);
  EXPECT_EQ(lAhead.Disposed(), 0u);
  EXPECT_TRUE(lAhead.Started(lSource));
  EXPECT_FALSE(lAhead.Started(lSource.mid(1)));
  EXPECT_EQ(lAhead.Adopt(), lSource.size());
  EXPECT_NE(lFreedOn, std::thread::id());
  EXPECT_NE(lFreedOn, std::this_thread::get_id());
  EXPECT_FALSE(lAhead.Started(lSource));
  EXPECT_EQ(Cached(), lSource.size());
  const QString lCatalog =
      lLoader.DBBackend()->GetPhysTableInfo("Data_ArticleData", 1).DBHandler->DatabasePath();
  sqlite3* lWriter = nullptr;
  ASSERT_EQ(sqlite3_open_v2(lCatalog.toUtf8().constData(), &lWriter, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(lWriter, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(lWriter);
  for (const QString& lPartNo : lSource)
    lLoader.RemoveFromCache(tPartNoPMDRawData::BuildCacheKey(lPartNo, pmdtPartNo));
}

INSTANTIATE_TEST_SUITE_P(Locales, ArticleExportDemo,
                         ::testing::Values(LocaleCase{"de_DE", QLocale::German, QLocale::Germany},
                                           LocaleCase{"en_US", QLocale::English, QLocale::UnitedStates}),
                         [](const auto& pInfo) { return std::string(pInfo.param.Name); });
