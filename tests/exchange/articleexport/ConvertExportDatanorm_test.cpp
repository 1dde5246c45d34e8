// A product group that holds every case of the Datanorm and own-format
// exports, written at a fixed clock by the export jobs: the Datanorm 4 set,
// the Datanorm 5 set with pictures and raw-material records, the own-format
// text file and the info file, each equal to its golden file and sound for
// the independent checker, alike under a German and an English locale.
#include "exchange/articleexport/ConvertExportDatanorm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include "ArticleExportFakes.h"
#include "DatanormChecker.h"
#include "TestSupport.h"
#include "articles/MetalFactorController.h"
#include "exchange/articleexport/ConvertExportCustom.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

using testsupport::readFile;
using testsupport::testDataDir;
using testsupport::writeFile;

namespace {

// Fixed metal prices and percentage tables for the raw-material records. The notations are cleared
// first, so nothing that the base class may have set up can reach the golden files; after that
// three metals have a price.
class TGoldenMetals : public TMetalFactorController {
 public:
  TGoldenMetals() {
    ClearNotations();
    // Scaled amounts count ten-thousandths: 8125000 is 812.50, 10050000 is 1005.00 and 1200000 is
    // 120.00.
    Notation(rmtCU)->Price = Currency::FromScaled(8125000);  // 812.50
    Notation(rmtAG)->Price = Currency::FromScaled(10050000);
    Notation(rmtND)->Price = Currency::FromScaled(1200000);
    TMFPercentDataEntry::tPercentData lData{};
    // The entries rise in steps of a quarter (0.25, 0.5, 0.75 and so on), so no two are equal and
    // a mixed-up index changes the golden file.
    for (int i = 0; i < TMFPercentDataEntry::kPercentCount; ++i) lData[size_t(i)] = 0.25 * (i + 1);
    // Keys 7, 8 and 9 are the ones that the first golden article names in its ROHPROZ cells for
    // CU, AG and ND. Renumber them here and there together, or the article points at a table that
    // does not exist.
    PercentKeyMapper().Add(7, Currency::FromScaled(1500000), Currency::FromScaled(500000), lData);
    PercentKeyMapper().Add(8, Currency::FromScaled(1000000), Currency(), lData);  // width 0
    PercentKeyMapper().Add(9, Currency::FromScaled(200000), Currency::FromScaled(100000), lData);
  }
};

// The number is padded to three digits, so every piece is 39 characters long. The pieces are
// joined by a blank and not by a line break: 103 of them make one run of 4017 characters that the
// export has to divide by itself.
QString LongText(int pLines) {
  QString lText;
  for (int i = 1; i <= pLines; ++i)
    lText += QString("Zeile %1 der Beschreibung mit Zubehör ").arg(i, 3, 10, QChar('0'));
  return lText;
}

// The golden group: one article per case.
std::map<QString, Values> GoldenArticles() {
  // What an article holds unless its case says otherwise. Numbers are written with a decimal point
  // here, whatever the locale of the run. A change to one of these values reaches the golden files
  // of many articles at once.
  const Values lCommon{{"SALES.KOND.LP.1.KBETR", "12.5"},
                       {"SALES.KOND.LP.1.KZNEP", ""},
                       {"PRICEQTY", "1"},
                       {"PRICEQTYUNIT", "ST"},
                       {"SALES.ZDXG_PRGRP_RG", "K21"},
                       {"SALES.ZDXG_LKZ01", "L7"},
                       {"BRGEW", "0.25"},
                       {"NTGEW", "0.2"},
                       {"GWEI", "KG"},
                       {"METAL", "1"}};
  // Copies the common values, then replaces or adds the given ones. It cannot take a key away; a
  // case that needs a missing key has to erase it afterwards.
  auto lArticle = [&](Values pOver) {
    Values lValues = lCommon;
    for (auto& [k, v] : pOver) lValues[k] = v;
    return lValues;
  };
  // The key carries the language DE, the same as the data language that Env() sets.
  const QString kText = "SALES.TEXT.0001.DE.TDLINE";
  std::map<QString, Values> l;
  // The fullest case. Its text has typographic quotes, a line break, brackets, a euro sign and a
  // semicolon, which is the field separator of Datanorm. The price 0.285 has a third decimal
  // place. Five metals have a base and a weight, but AL and DY name no percentage key, so records
  // with and without one are both covered.
  l["8VK1 100-0AA00"] =
      lArticle({{kText, QString::fromUtf8("„Schütz“ für Café; 5 € Aufpreis\r\nzweite Zeile [neu] ™")},
                {"SALES.KOND.LP.1.KBETR", "0.285"},
                {"EAN.HE.EAN11", "4012345000017"},
                {"LOGISTICS.N001.STAWN", "85364900"},
                {"LOGISTICS.N001.ZDXG_MINBM", "5"},
                {"LOGISTICS.ZDXG_ROHABS", "J"},
                {"LOGISTICS.ZDXG_ROHBAS_CU", "150"},
                {"LOGISTICS.ZDXG_ROHGEW_CU", "0.285"},
                {"LOGISTICS.ZDXG_ROHPROZ_CU", "7"},
                {"LOGISTICS.ZDXG_ROHBAS_AG", "1005"},
                {"LOGISTICS.ZDXG_ROHGEW_AG", "0.002"},
                {"LOGISTICS.ZDXG_ROHPROZ_AG", "8"},
                {"LOGISTICS.ZDXG_ROHBAS_AL", "225.5"},
                {"LOGISTICS.ZDXG_ROHGEW_AL", "0.1"},
                {"LOGISTICS.ZDXG_ROHBAS_ND", "80"},
                {"LOGISTICS.ZDXG_ROHGEW_ND", "0.01"},
                {"LOGISTICS.ZDXG_ROHPROZ_ND", "9"},
                {"LOGISTICS.ZDXG_ROHBAS_DY", "40"},
                {"LOGISTICS.ZDXG_ROHGEW_DY", "0.005"},
                {"LINK", "media/ab_cdef_ghij_klmnoi.jpg"},
                {"SUBTITLE.DE", QString::fromUtf8("Ansicht „vorne“; mit Klemmen")}});
  // Without the dash this number and the one before both read "8VK1 1000AA00", so the two meet
  // wherever an export drops the dash.
  l["8VK1 1000-AA00"] = lArticle({{kText, "differs by a dash only"}});
  // A very long text, the on-request flag set, a quantity of 10 and a price group other than the
  // common one. The picture link is the same as the first article's, so one picture serves two
  // articles.
  l["8VK1 200-0BB00"] = lArticle({{kText, LongText(103)},
                                  {"SALES.KOND.LP.1.KZNEP", "X"},
                                  {"PRICEQTY", "10"},
                                  {"PRICEQTYUNIT", "P"},
                                  {"LINK", "media/ab_cdef_ghij_klmnoi.jpg"},
                                  {"SALES.ZDXG_PRGRP_RG", "K30"}});
  // The text opens with a word of 49 characters that offers a hyphen as its one place to break.
  // The weight unit is empty, the linked picture is never created by SetUp, and metal cells are
  // filled although METAL is 0.
  l["8VK1 300-0CC00"] =
      lArticle({{kText, "Sicherungslasttrennschaltergrundgeraete-Baugruppe fuer Sammelschienensysteme 60 mm"},
                {"PRICEQTYUNIT", "PK"},
                {"GWEI", ""},
                {"LINK", "media/schalter.jpeg"},
                {"METAL", "0"},
                {"LOGISTICS.ZDXG_ROHBAS_CU", "150"},
                {"LOGISTICS.ZDXG_ROHGEW_CU", "0.5"}});
  l["8VK1 400-0DD00"] = lArticle({{kText, "Ohne Preis"}, {"PRICEQTY", "100"}, {"PRICEQTYUNIT", "SZ"}});
  // Erased and not set to empty: the flag is absent from this record, whereas the common values
  // give it as an empty text. The amount of 12.5 stays.
  l["8VK1 400-0DD00"].erase("SALES.KOND.LP.1.KZNEP");
  // Values at odds with the common ones: a price for 1000 metres, an LKZ01 value of 18 letters,
  // weights in grams, and a net weight of 13.5 above the gross weight of 12.5.
  l["8VK1 500-0EE00"] = lArticle({{kText, "Kabel in Metern"},
                                  {"PRICEQTY", "1000"},
                                  {"PRICEQTYUNIT", "M"},
                                  {"SALES.ZDXG_LKZ01", "ABCDEFGHIJKLMNOPQR"},
                                  {"LINK", "media/front_ansicht.png"},
                                  {"GWEI", "G"},
                                  {"BRGEW", "12.5"},
                                  {"NTGEW", "13.5"}});
  // This number and the next two contain a dot, a plus and a percent sign. Such numbers are
  // exported when ExportWithArticlePart is set, which no job in these tests does, so the own
  // format finishes with 6 of the 9 articles.
  l["8VK1 600-0FF00.X"] = lArticle({{kText, "Teil mit offenen Optionen"}});
  l["8VK1 700+ZX"] = lArticle({{kText, "Teil mit Plus"}});
  l["8VK1 800%"] = lArticle({{kText, "Teil mit Prozent"}});
  return l;
}

// Name becomes the suffix of the test's name and also decides whether the info file is compared,
// so the text "de_DE" must stay in step with the tests.
struct LocaleCase {
  const char* Name;
  QLocale::Language Language;
  QLocale::Country Country;
};

// Runs real export jobs over scratch databases and a fake article source. The golden files are
// shared by both locales, so a number that leaks into a file in the locale's own form fails one of
// the two runs.
class ArticleExportGolden : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vLocale = QLocale(GetParam().Language, GetParam().Country);
    vArticles = GoldenArticles();
    // Both databases lie in one folder. The Conditions entry in TableDefinitions names
    // CustomerData.mdb without a path.
    const QString lMaster = vDir.filePath("db/master.db"), lCust = vDir.filePath("db/CustomerData.mdb");
    QDir().mkpath(vDir.filePath("db"));
    ASSERT_EQ(TDAOTools::CreateDatabase(lMaster), lMaster);
    ASSERT_EQ(TDAOTools::CreateDatabase(lCust), lCust);
    {
      auto lDB = tDBHandler::CreateDBHandlerFromType(lCust, dtADOACC);
      ASSERT_TRUE(lDB->OpenDatabase());
      // K21 has two numeric conditions, K30 has a second one that is no number, and M05 is a group
      // that no article uses, which matters for the complete rebate list.
      ASSERT_TRUE(
          lDB->SQLExecute("CREATE TABLE Conditions (CustomerNumber TEXT, CustomerGroup TEXT, PartNo TEXT, "
                          "PartNoBasePart TEXT, "
                          "LKZ TEXT, FAGR TEXT, PGR TEXT, Condition1 TEXT, Condition2 TEXT);"
                          "INSERT INTO Conditions (PGR, Condition1, Condition2) VALUES ('K21', '10', '5'), "
                          "('K30', '12', 'x'),"
                          " ('M05', '3', '0');"));
      lDB->CloseDatabase();
    }
    auto lDB = tDBHandler::CreateDBHandlerFromType(lMaster, dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    QString lSQL =
        "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
        "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
        "INSERT INTO TableDefinitions VALUES ('Data_ArticleData', 1, 'Data_ArticleData', '', NULL, 0, ''),"
        " ('Init_PGNames', 1, 'Init_PGNames', '', NULL, 0, ''),"
        " ('Conditions', 1, 'Conditions', 'CustomerData.mdb', 2, 0, '');"
        "CREATE TABLE Data_ArticleData (PartNo TEXT, PriceGroup TEXT, ListCode TEXT, ProductGroup TEXT);"
        "CREATE TABLE Init_PGNames (PKey TEXT, LangISO TEXT, Text TEXT);"
        "INSERT INTO Init_PGNames VALUES ('K21', 'DE', 'Schütze; „klein“'), ('K30', 'DE', "
        "'Leistungsschalter für Anlagen und Motorschutz bis 100 A'), ('M05', 'DE', 'Motoren');";
    // Every golden article needs a row here, since the jobs take their part numbers from this
    // table. The article map must therefore be filled before this loop.
    for (const auto& [lNo, lValues] : vArticles)
      lSQL += QString("INSERT INTO Data_ArticleData VALUES ('%1', 'K21', 'L7', 'F1');").arg(lNo);
    ASSERT_TRUE(lDB->SQLExecute(lSQL));
    lDB->CloseDatabase();
    // The backend is opened last, when the tables exist and both handlers have closed their files.
    ASSERT_TRUE(vBackend.Init(lMaster, dtADOACC, QString()));
    // Two of the three linked pictures exist; media/schalter.jpeg does not.
    writeFile(vDir.filePath("media/ab_cdef_ghij_klmnoi.jpg"), "JPEG-1");
    writeFile(vDir.filePath("media/front_ansicht.png"), "PNG-2");
  }
  // The environment points into the fixture (backend, metals, articles, folder), so a job built
  // from it must not outlive the test.
  TConvertExportEnvironment Env() {
    TConvertExportEnvironment lEnv;
    lEnv.Backend = &vBackend;
    lEnv.CreateArticleAccess = [this] {
      auto lFake = std::make_unique<TFakeArticles>(&vArticles, &vTrace);
      // The fake gets the locale that UserFormat is made from, so the article's numbers and the
      // job's reading of them agree.
      lFake->SetNumbersIn(&vLocale);
      return lFake;
    };
    lEnv.DataLanguage = "DE";
    lEnv.ListPriceType = "LP";
    lEnv.SupplierName = "Brennholt Antriebe und Schaltanlagen Nordwest GmbH";
    lEnv.UserFormat = TFormatSettings::FromLocale(vLocale);
    lEnv.ProcessEvents = [] {};
    // A fixed time in UTC keeps dates and times in the files independent of the day and of the
    // machine's time zone.
    lEnv.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7), Qt::UTC); };
    lEnv.MetalFactors = &vMetals;
    lEnv.ImagePath = [this](const QString& pLink) { return vDir.filePath(pLink); };
    lEnv.PriceListVersion = [] { return QString("KAT V26.1 01.03.2026 (Demo)"); };
    // Answers one setting and passes the default back for the rest. The decimal separator is a
    // comma under both locales, which lets the own-format text file share one golden file.
    lEnv.OnGetSettings = [](const QString& pKey, const QString& pDefault) {
      return pKey == "ImportExport/Text/DecimalSeparator" ? QString(",") : pDefault;
    };
    return lEnv;
  }
  // Runs the job into set/<folder>; the events as text.
  QStringList Run(TConvertExport& pJob, TConvertData pData, const QString& pTarget) {
    // The handlers refer to this local list, so the job may raise events only while Run is active.
    QStringList lEvents;
    pJob.OnFinished = [&](TConvertExport*, qint32 pCount) { lEvents << QString("finished %1").arg(pCount); };
    pJob.OnError = [&](TConvertExport*, const QString& c, const QString& m) { lEvents << "error " + c + m; };
    pJob.OnCancelled = [&](TConvertExport*) { lEvents << "cancelled"; };
    QDir().mkpath(QFileInfo(vDir.filePath(pTarget)).absolutePath());
    pData.ExportTargetFilename = vDir.filePath(pTarget);
    // EXPECT and not ASSERT, because Googletest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(pJob.InitData(pData));
    pJob.StartExport();
    return lEvents;
  }
  // The file equals its golden file (written anew with LUMORA_WRITE_GOLDENS
  // set); the scratch folder reads "SCRATCH".
  void Golden(const QString& pFile, const QString& pGolden) {
    // The info file names the full target path, and the temporary folder has another name in each
    // run.
    const QByteArray lBytes = readFile(vDir.filePath(pFile)).replace(vDir.path().toUtf8(), "SCRATCH");
    const QString lPath = testDataDir() + "/exchange/articleexport/" + pGolden;
    // When goldens are written, the comparison below reads back what was just stored, so such a
    // run records the output and does not judge it.
    if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDENS")) writeFile(lPath, lBytes);
    EXPECT_EQ(lBytes, readFile(lPath)) << pFile.toStdString();
  }
  TConvertData Datanorm(TConvertExportFormat pFormat) {
    TConvertData d;
    d.ArticleSource = casComplete;
    d.ExportFormat = pFormat;
    d.ExportCurrency = "EUR";
    d.DatanormPriceOptions = cdpoWithListPrice;
    d.DatanormRebateGroup = cdrgPriceGroup;
    d.DatanormConformArticleField = true;
    d.CreateInfoFile = true;
    return d;
  }

  // Declared first and so destroyed last: the backend lets go of its database files before the
  // folder is removed.
  QTemporaryDir vDir;
  QLocale vLocale;
  tDBBackend vBackend;
  TGoldenMetals vMetals;
  std::map<QString, Values> vArticles;
  QStringList vTrace;
};

}  // namespace

TEST_P(ArticleExportGolden, Datanorm4Set) {
  TConvertExportDatanorm lJob(Env());
  // The rebate file (RAB) and the group file (WRG) are not named in the choices; the job writes
  // them beside the target.
  EXPECT_EQ(Run(lJob, Datanorm(cefDatanorm4), "dn4/DATANORM.001"), QStringList{"finished 3"});
  Golden("dn4/DATANORM.001", "dn4_DATANORM.001");
  Golden("dn4/DATANORM.RAB", "dn4_DATANORM.RAB");
  Golden("dn4/DATANORM.WRG", "dn4_DATANORM.WRG");
  // The checker returns a list of faults. It judges the format without the golden file, so a wrong
  // golden that was written anew still fails here.
  EXPECT_EQ(datanormcheck::CheckArticles4(readFile(vDir.filePath("dn4/DATANORM.001"))), QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vDir.filePath("dn4/DATANORM.RAB")), 4, 'R'),
            QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vDir.filePath("dn4/DATANORM.WRG")), 4, 'S'),
            QStringList());
  if (QString(GetParam().Name) == "de_DE") Golden("dn4/DATANORM.info.txt", "dn4_DATANORM.info.txt");
}

TEST_P(ArticleExportGolden, Datanorm5SetWithPicturesAndRawMaterials) {
  TConvertExportDatanorm lJob(Env());
  TConvertData d = Datanorm(cefDatanorm5);
  d.Datanorm5WithImages = true;
  d.DatanormWithMetalData = true;
  d.DatanormWithRareEarthElements = true;
  d.DatanormSetPriceTagInMetalData = true;
  d.DatanormCompleteRebateList = true;
  // Two more articles than in the Datanorm 4 run, from the same nine.
  EXPECT_EQ(Run(lJob, d, "dn5/DATANORM.001"), QStringList{"finished 5"});
  Golden("dn5/DATANORM.001", "dn5_DATANORM.001");
  Golden("dn5/DATANORM.RAB", "dn5_DATANORM.RAB");
  Golden("dn5/DATANORM.WRG", "dn5_DATANORM.WRG");
  EXPECT_EQ(datanormcheck::CheckArticles5(readFile(vDir.filePath("dn5/DATANORM.001"))), QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vDir.filePath("dn5/DATANORM.RAB")), 5, 'R'),
            QStringList());
  EXPECT_EQ(datanormcheck::CheckGroupFile(readFile(vDir.filePath("dn5/DATANORM.WRG")), 5, 'S'),
            QStringList());
  // The picture that two articles share is copied once and the missing one leaves no file. The
  // copies are numbered and their endings are in capitals, so front_ansicht.png ends as
  // 00000002.PNG.
  EXPECT_EQ(QDir(vDir.filePath("dn5/D5BILD")).entryList(QDir::Files),
            QStringList({"00000001.JPG", "00000002.PNG"}));
}

TEST_P(ArticleExportGolden, OwnFormatTextFile) {
  TConvertExportCustom lJob(Env());
  TConvertData d;
  d.ArticleSource = casComplete;
  d.ExportFormat = cefCustom;
  d.ExportCurrency = "EUR";
  d.CreateInfoFile = true;
  d.ArticleNoPrefix = "K-";
  // One column for each data type in use: text, memo, amount, float and integer.
  d.CustomExportFields = {{"Bestellnummer", "PartNo", "MLFB", "TEXT", ""},
                          {"Text", "Text", "SALES.TEXT.0001.[DataLanguage].TDLINE", "MEMO", ""},
                          {"Preis", "Price", "SALES.KOND.LP.1.KBETR", "CURRENCY", ""},
                          {"Gewicht", "Weight", "BRGEW", "FLOAT", ""},
                          {"Kupfer", "Copper", "LOGISTICS.ZDXG_ROHPROZ_CU", "INTEGER", ""}};
  EXPECT_EQ(Run(lJob, d, "own/articles.txt"), QStringList{"finished 6"});
  Golden("own/articles.txt", "own_articles.txt");
  if (QString(GetParam().Name) == "de_DE") Golden("own/articles.info.txt", "own_articles.info.txt");
}

INSTANTIATE_TEST_SUITE_P(Locales, ArticleExportGolden,
                         ::testing::Values(LocaleCase{"de_DE", QLocale::German, QLocale::Germany},
                                           LocaleCase{"en_US", QLocale::English, QLocale::UnitedStates}),
                         [](const auto& pInfo) { return std::string(pInfo.param.Name); });
