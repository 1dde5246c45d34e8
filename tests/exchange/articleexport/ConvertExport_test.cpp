// The article export job over a scratch catalogue database and articles of
// a test's own: which part numbers each source gives, the part-number file
// in every form a user may hand in, the events of a finished, cancelled or
// refused run, the special cells, the own format's columns and the info file,
// and the metal cells given as values against those made from their texts.
#include "exchange/articleexport/ConvertExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <map>

#include "ArticleExportFakes.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDLogisticsData.h"
#include "exchange/articleexport/ConvertArticleAccessLMR.h"
#include "exchange/articleexport/ConvertExportCustom.h"
#include "exchange/articleexport/ConvertExportDatanorm.h"
#include "exchange/articleexport/ConvertExportInfoFile.h"
#include "exchange/articleexport/PartNoFileReader.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/text/Codepage.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Gives each test its own folder, two small databases and a map of articles that it may change
// before the job starts. Events of the job and calls to the fake articles are collected as text,
// so a test can compare whole sequences.
class ConvertExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    const QString lMaster = vDir.filePath("master.db"), lCust = vDir.filePath("CustomerData.mdb");
    ASSERT_EQ(TDAOTools::CreateDatabase(lMaster), lMaster);
    ASSERT_EQ(TDAOTools::CreateDatabase(lCust), lCust);
    {
      auto lDB = tDBHandler::CreateDBHandlerFromType(lCust, dtADOACC);
      ASSERT_TRUE(lDB->OpenDatabase());
      // 1AB10 has two conditions but must be exported once. The K21 row names a price group and no
      // part, and ZZ-UNKNOWN is missing from the article table; neither may add a part number. 4GH
      // has a customer row without a customer number and does not count as having one.
      ASSERT_TRUE(lDB->SQLExecute(
          "CREATE TABLE Conditions (PartNo TEXT, PGR TEXT, Condition1 TEXT);"
          "INSERT INTO Conditions VALUES ('1AB10', NULL, '5'), ('1AB10', NULL, '7'), (NULL, 'K21', '3'),"
          " ('3EF%', NULL, '1'), ('ZZ-UNKNOWN', NULL, '1');"
          "CREATE TABLE CustomerPartNo (PartNo TEXT, CustPartNo TEXT);"
          "INSERT INTO CustomerPartNo VALUES ('1AB11', 'K-1'), ('4GH', NULL), ('2CD+Z', 'K-2');"));
      lDB->CloseDatabase();
    }
    auto lDB = tDBHandler::CreateDBHandlerFromType(lMaster, dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    // 1AB10 and 4GH have all three groups, 1AB11 and 2CD+Z have none, and the numbers with a dot,
    // a plus or a percent sign stand for article parts. The expected lists of the source test are
    // derived from these rows, so a new row changes several of them.
    ASSERT_TRUE(lDB->SQLExecute(
        "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
        "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
        "INSERT INTO TableDefinitions VALUES ('Data_ArticleData', 1, 'Data_ArticleData', '', NULL, 0, ''),"
        " ('Init_PGNames', 1, 'Init_PGNames', '', NULL, 0, ''), ('Init_LCNames', 1, 'Init_LCNames', '', "
        "NULL, 0, ''),"
        " ('Conditions', 1, 'Conditions', 'CustomerData.mdb', 2, 0, ''),"
        " ('CustomerPartNo', 1, 'CustomerPartNo', 'CustomerData.mdb', 2, 0, '');"
        "CREATE TABLE Data_ArticleData (PartNo TEXT, PriceGroup TEXT, ListCode TEXT, ProductGroup TEXT);"
        "INSERT INTO Data_ArticleData VALUES ('1AB10', 'K21', 'L1', 'F1'), ('1AB11', NULL, NULL, NULL),"
        " ('1AB12.X', 'K21', NULL, NULL), ('2CD+Z', NULL, NULL, NULL), ('3EF%', 'K30', NULL, NULL),"
        " ('4GH', 'K30', 'L2', 'F2');"
        "CREATE TABLE Init_PGNames (PKey TEXT, LangISO TEXT, Text TEXT);"
        "INSERT INTO Init_PGNames VALUES ('K21', 'DE', 'Schütze'), ('K21', 'EN', 'Contactors'), ('K30', "
        "'DE', 'Schalter');"
        "CREATE TABLE Init_LCNames (PKey TEXT, LangISO TEXT, Text TEXT);"));
    lDB->CloseDatabase();
    ASSERT_TRUE(vBackend.Init(lMaster, dtADOACC, QString()));
    // Amounts are texts in German form, matching the German user format in Env(). A test that
    // changes one of them has to keep to that form.
    for (const char* lNo : {"1AB10", "1AB11", "1AB12.X", "2CD+Z", "3EF%", "4GH"})
      vArticles[lNo] = {{"SALES.TEXT.0001.DE.TDLINE", QString("Artikel ") + lNo},
                        {"SALES.KOND.LP.1.KBETR", "12,50"},
                        {"SALES.KOND.LP.1.KZNEP", ""},
                        {"NET", "9,99"}};
  }
  TConvertExportEnvironment Env() {
    TConvertExportEnvironment lEnv;
    lEnv.Backend = &vBackend;
    lEnv.CreateArticleAccess = [this] { return std::make_unique<TFakeArticles>(&vArticles, &vTrace); };
    lEnv.DataLanguage = "DE";
    lEnv.ListPriceType = "LP";
    lEnv.SupplierName = "Brennholt Antriebe";
    lEnv.UserFormat = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    // Counts how often the job hands control back to the application.
    lEnv.ProcessEvents = [this] { ++vPumps; };
    // Local time, not UTC: the zone at the end of the info file's date line depends on the
    // machine.
    lEnv.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7)); };
    // Knows one header name and gives an empty text for others.
    lEnv.HeaderValue = [](const QString& pName) {
      return pName == "HEADER.RELEASE" ? QString("R2026.1") : QString();
    };
    // Francs are twice the database's amount and other currencies leave it unchanged, so 12,50
    // becomes 25,00 and a conversion that was left out or done twice shows at once.
    lEnv.CurrencyConvert = [](Currency pAmount, const QString& pTo) {
      return pTo == "CHF" ? CurrMulDiv(pAmount, 2, 1) : pAmount;
    };
    lEnv.PriceListVersion = [] { return QString("KAT V26.1 01.03.2026 (Demo)"); };
    return lEnv;
  }
  // Events of the job as text.
  void Bind(TConvertExport& pJob) {
    pJob.OnStart = [this](TConvertExport*) { vEvents << "start"; };
    // The maximum comes first in the call but last in the text: "progress 1/3" is the first of
    // three articles.
    pJob.OnProgress = [this](TConvertExport*, double pMax, double pVal) {
      vEvents << QString("progress %1/%2").arg(pVal).arg(pMax);
    };
    pJob.OnCancel = [this](TConvertExport*) { vEvents << "cancel"; };
    pJob.OnCancelled = [this](TConvertExport*) { vEvents << "cancelled"; };
    pJob.OnFinished = [this](TConvertExport*, qint32 pCount) {
      vEvents << QString("finished %1").arg(pCount);
    };
    pJob.OnError = [this](TConvertExport*, const QString& pClass, const QString& pMessage) {
      vEvents << "error " + pClass + "|" + pMessage;
    };
  }
  TConvertData Choices(TConvertArticleSource pSource, const QString& pTarget = "out.txt") {
    TConvertData d;
    d.ArticleSource = pSource;
    d.ExportFormat = cefCustom;
    d.ExportTargetFilename = vDir.filePath(pTarget);
    // The second name heads the column in the written file, which is why the tests expect "PartNo"
    // as the first line; the first name appears in the info file.
    d.CustomExportFields = {{"Nummer", "PartNo", "MLFB", "TEXT", ""}};
    return d;
  }
  // One article, its amounts in another currency (twice the database's).
  TConvertData OneArticle() {
    // The part-number file must exist before InitData, which reads it.
    writeFile(vDir.filePath("one.txt"), "1AB10\n");
    TConvertData d = Choices(casFile);
    d.ImportFile = vDir.filePath("one.txt");
    d.ExportCurrency = "CHF";
    return d;
  }
  QStringList TextLines(const QString& pName) const {
    // The last line also ends with a line break, so splitting leaves one empty piece behind it,
    // which is removed. A file without that final break would lose its last line here.
    QStringList l = Codepage::DecodeWindows1252(readFile(vDir.filePath(pName))).split("\r\n");
    l.removeLast();
    return l;
  }

  // Declared before the backend, so the database files are closed before the folder goes.
  QTemporaryDir vDir;
  tDBBackend vBackend;
  std::map<QString, Values> vArticles;
  QStringList vTrace;
  QStringList vEvents;
  int vPumps = 0;
};

}  // namespace

TEST_F(ConvertExportTest, EachSourceGivesItsPartNumbers) {
  // Each row gives the choices and the part numbers they must yield, sorted and without
  // duplicates. With an empty key list the price-group source gives the articles without a price
  // group, whether or not None is set; with K21 and None it gives both kinds. The key with
  // quotation marks is compared as plain text and finds nothing, and the unknown L9 does no harm
  // beside L2.
  const struct {
    TConvertArticleSource Source;
    QStringList Keys;
    bool None;
    bool WithParts;
    QStringList Expected;
  } kCases[] = {
      {casPriceGroup, {}, true, false, {"1AB11"}},
      {casPriceGroup, {}, false, false, {"1AB11"}},
      {casPriceGroup, {}, true, true, {"1AB11", "2CD+Z"}},
      {casPriceGroup, {"K21"}, false, false, {"1AB10"}},
      {casPriceGroup, {"K21"}, false, true, {"1AB10", "1AB12.X"}},
      {casPriceGroup, {"K21"}, true, false, {"1AB10", "1AB11"}},
      {casPriceGroup, {"K21' OR '1'='1"}, false, false, {}},
      {casListCode, {"L2", "L9"}, false, false, {"4GH"}},
      {casProductGroup, {"F1"}, false, false, {"1AB10"}},
      {casComplete, {}, false, false, {"1AB10", "1AB11", "4GH"}},
      {casComplete, {}, false, true, {"1AB10", "1AB11", "1AB12.X", "2CD+Z", "3EF%", "4GH"}},
      {casWithNetConditions, {}, false, false, {"1AB10"}},
      {casWithNetConditions, {}, false, true, {"1AB10", "3EF%"}},
      {casWithCustArticleNo, {}, false, false, {"1AB11"}},
      {casWithCustArticleNo, {}, false, true, {"1AB11", "2CD+Z"}},
  };
  for (const auto& c : kCases) {
    TConvertExportCustom lJob(Env());
    TConvertData d = Choices(c.Source);
    // The three lists get the same keys, so the row also shows that a source looks at its own
    // list: L2 is a list code and no price group.
    d.PriceGroups = d.ListCodes = d.ProductGroups = c.Keys;
    d.PriceGroupNone = c.None;
    d.ExportWithArticlePart = c.WithParts;
    ASSERT_TRUE(lJob.InitData(d)) << int(c.Source);
    EXPECT_EQ(lJob.SourcePartNos(), c.Expected) << int(c.Source) << " " << c.Keys.join(",").toStdString();
    EXPECT_EQ(lJob.ArticleCount(), c.Expected.size());
  }
}

TEST(PartNoFile, FormsAUserMayHandIn) {
  // A UTF-16 file in little-endian order, starting with its byte order mark. The length is given
  // because these bytes are not meant as a text.
  QByteArray lUtf16("\xFF\xFE", 2);
  for (const char16_t c : u"7QX1\r\n\u00C4-2\r\n") lUtf16.append(char(c & 0xFF)).append(char(c >> 8));
  lUtf16.chop(2);  // the string's terminating zero
  // Blank lines and repeats vanish without being counted as skipped, and the first occurrence
  // keeps its place. A byte order mark is not part of the first number, and a lone C4 byte, which
  // is not valid UTF-8, is read as Windows-1252. A zero byte in a file without a mark refuses the
  // whole file. Lines with control characters are skipped one by one, as is a line of 201
  // characters, while 200 still pass; hence three skipped in the long case.
  const struct {
    QByteArray Bytes;
    bool Ok;
    QStringList PartNos;
    int Skipped;
  } kCases[] = {
      {"1AB10\r\n1AB11\r\n1AB10\n\n4GH", true, {"1AB10", "1AB11", "4GH"}, 0},
      {"", true, {}, 0},
      {"\xEF\xBB\xBF\xC3\x84-1\n", true, {"\u00C4-1"}, 0},
      {"\xC4-1\r\n", true, {"\u00C4-1"}, 0},  // Windows-1252
      {lUtf16, true, {"7QX1", "\u00C4-2"}, 0},
      {QByteArray("AB\0CD\n", 6), false, {}, 0},
      {"A\tB\nok\n" + QByteArray(201, 'x') + "\n" + QByteArray(200, 'y') + "\nC\x1B[2J\n",
       true,
       {"ok", QString(200, 'y')},
       3},
      // A lone CR inside a line is no part number.
      {"1AB10\r2CD\r\n", true, {}, 1},
  };
  for (const auto& c : kCases) {
    QStringList lPartNos;
    QString lError;
    int lSkipped = 0;
    TLogCapture lLog;
    EXPECT_EQ(TPartNoFileReader::ReadBytes(c.Bytes, lPartNos, lError, &lSkipped), c.Ok)
        << c.Bytes.toStdString();
    EXPECT_EQ(lPartNos, c.PartNos) << c.Bytes.toStdString();
    EXPECT_EQ(lSkipped, c.Skipped);
    // An error text is given exactly when the file is refused; skipped lines are no error.
    EXPECT_EQ(lError.isEmpty(), c.Ok);
  }
}

TEST_F(ConvertExportTest, PartNumberFileSourceAndItsFaults) {
  writeFile(vDir.filePath("nos.txt"), "4GH\r\n1AB10\r\n4GH\r\n");
  writeFile(vDir.filePath("empty.txt"), "");
  // The literal is split because a hex escape takes in every hex digit that follows, and the E of
  // ELF would be one. The length of 7 keeps the three zero bytes in the array.
  writeFile(vDir.filePath("binary.bin"), QByteArray("\x7F"
                                                    "ELF\0\0\0",
                                                    7));
  {
    // One byte above the limit, made by resizing and not by writing 64 MB. The block closes the
    // file before the job opens it.
    QFile lHuge(vDir.filePath("huge.txt"));
    ASSERT_TRUE(lHuge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lHuge.resize(TPartNoFileReader::kMaxFileSize + 1));
  }
  // An empty file and a missing one both give a job without articles and no error. Binary and
  // oversized files make InitData fail.
  const struct {
    const char* File;
    bool Ok;
    QStringList PartNos;
    const char* Error;
  } kCases[] = {
      {"nos.txt", true, {"4GH", "1AB10"}, ""},
      {"empty.txt", true, {}, ""},
      {"missing.txt", true, {}, ""},
      {"binary.bin", false, {}, "error EInOutError|The part number file is no text file"},
      {"huge.txt", false, {}, "error EInOutError|The part number file is larger than 64 MB"},
  };
  for (const auto& c : kCases) {
    vEvents.clear();
    TLogCapture lLog;
    TConvertExportCustom lJob(Env());
    Bind(lJob);
    TConvertData d = Choices(casFile);
    d.ImportFile = vDir.filePath(c.File);
    EXPECT_EQ(lJob.InitData(d), c.Ok) << c.File;
    EXPECT_EQ(lJob.SourcePartNos(), c.PartNos) << c.File;
    // The error event comes from InitData itself; StartExport is never called in this test.
    EXPECT_EQ(vEvents, c.Ok ? QStringList() : QStringList{c.Error});
    if (!c.Ok)
      EXPECT_TRUE(lLog.HasStart("Error: TConvertExport.OpenSourceDSFromFile failed: EInOutError, Message: "));
  }
}

TEST_F(ConvertExportTest, AFinishedRunReportsEachArticleAndEndsOnce) {
  vArticles.erase("4GH");  // cannot be loaded: skipped silently
  TLogCapture lLog;
  TConvertExportCustom lJob(Env());
  Bind(lJob);
  ASSERT_TRUE(lJob.InitData(Choices(casComplete)));
  lJob.StartExport();
  // Progress counts the articles that were tried, the finished event those that were written. 4GH
  // cannot be loaded, so the run reaches 3/3 and ends with 2.
  EXPECT_EQ(vEvents, QStringList({"start", "progress 1/3", "progress 2/3", "progress 3/3", "finished 2"}));
  // The fake must see the calls in this order: export mode encloses everything, the numbers are
  // preloaded together, and each article is dropped after it was written. 4GH never loaded, so it
  // has no "dropped" entry.
  EXPECT_EQ(vTrace, QStringList({"export mode on", "preload 1AB10,1AB11,4GH", "dropped 1AB10",
                                 "dropped 1AB11", "drop preloaded", "export mode off"}));
  EXPECT_EQ(TextLines("out.txt"), QStringList({"PartNo", "1AB10", "1AB11"}));
  // A lower bound: at least two calls for each of the three articles and two more for the run.
  EXPECT_GE(vPumps, 2 * 3 + 2);
  // A time line per article, the steps' durations per written one.
  const QString lTime = QStringLiteral("\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d{3}");
  // This line has the time directly before the text and nothing after it; the line with the
  // durations starts with the text itself. The anchors at both ends keep the two apart, although
  // both contain the phrase searched for below.
  const QRegularExpression lEach("^" + lTime + "Convert: Add record$");
  const QRegularExpression lSteps(
      "^Convert: Add record\\tRecordIndex: (\\d)\\tLoadPartNoWithoutPriceCalculation: " + lTime +
      "\\tCalculatePrices: " + lTime + "\\tAddColData\\+WriteColData: " + lTime +
      "\\tRemoveFromCache: " + lTime + "$");
  QStringList lIndexes;
  int lEachCount = 0;
  for (const QString& lLine : lLog.With("Convert: Add record")) {
    // A line that is not of the first kind must match the second in full, so a changed log format
    // fails here and is not passed over.
    if (lEach.match(lLine).hasMatch()) {
      ++lEachCount;
    } else {
      const QRegularExpressionMatch lMatch = lSteps.match(lLine);
      EXPECT_TRUE(lMatch.hasMatch()) << lLine.toStdString();
      lIndexes << lMatch.captured(1);
    }
  }
  // Three articles were begun but two have durations, and their record indexes run on without a
  // gap.
  EXPECT_EQ(lEachCount, 3);
  EXPECT_EQ(lIndexes, QStringList({"1", "2"}));
}

// Articles are read ahead a chunk at a time, the next chunks while the
// current one is written; what is left is dropped at the end.
TEST_F(ConvertExportTest, ArticlesAreReadAheadInChunks) {
  const int n = TConvertExport::kPreloadCount;
  // The expected trace below is written out for three chunks ahead; with another number it would
  // have to be worked out anew, so the build stops first.
  static_assert(TConvertArticleAccess::kReadAheadChunks == 3);
  QStringList lNumbers;
  // Four full chunks and one number more, which makes a fifth chunk of a single article.
  for (int i = 0; i <= 4 * n; ++i) lNumbers << QString::asprintf("7QX%04d", i);
  ASSERT_TRUE(writeFile(vDir.filePath("numbers.txt"), lNumbers.join("\r\n").toLatin1()));
  TConvertExportCustom lJob(Env());
  TConvertData d = Choices(casFile);
  d.ImportFile = vDir.filePath("numbers.txt");
  ASSERT_TRUE(lJob.InitData(d));
  lJob.StartExport();
  // mid() stops at the end of the list, so chunk 4 is just the one number left over.
  const auto lChunk = [&](int pNo) { return lNumbers.mid(pNo * n, n).join(','); };
  // While chunk 0 is current, chunks 1 to 3 are read ahead. When chunk 1 becomes current, only
  // chunk 4 is new; after that nothing remains to be read ahead. The fake has no articles with
  // these numbers, so no "dropped" entries come between.
  EXPECT_EQ(vTrace, QStringList({"export mode on", "preload " + lChunk(0), "read ahead " + lChunk(1),
                                 "read ahead " + lChunk(2), "read ahead " + lChunk(3), "preload " + lChunk(1),
                                 "read ahead " + lChunk(4), "preload " + lChunk(2), "preload " + lChunk(3),
                                 "preload " + lChunk(4), "drop preloaded", "export mode off"}));
}

TEST_F(ConvertExportTest, ACancelEndsAfterTheCurrentArticle) {
  TConvertExportCustom lJob(Env());
  Bind(lJob);
  TConvertData d = Choices(casComplete);
  // Six articles instead of three, so that the cancel at the second one leaves several undone.
  d.ExportWithArticlePart = true;
  ASSERT_TRUE(lJob.InitData(d));
  // Replaces the handler that Bind has set. The cancel is called from inside the job's own event,
  // as a button would do it while events are processed.
  lJob.OnProgress = [&](TConvertExport* pSender, double, double pVal) {
    vEvents << QString("progress %1").arg(pVal);
    if (pVal == 2) pSender->CancelExport();
  };
  lJob.StartExport();
  // "cancel" is raised at the request and "cancelled" when the run has really stopped. There is no
  // "finished" event beside them.
  EXPECT_EQ(vEvents, QStringList({"start", "progress 1", "progress 2", "cancel", "cancelled"}));
  // A cancelled run cleans up just like a finished one: the preloaded articles are dropped before
  // export mode is turned off.
  EXPECT_EQ(vTrace.mid(vTrace.size() - 2), QStringList({"drop preloaded", "export mode off"}));
  // The file is closed and holds what was written.
  EXPECT_EQ(TextLines("out.txt"), QStringList({"PartNo", "1AB10", "1AB11"}));
  EXPECT_EQ(lJob.RecordsWritten(), 2);
}

TEST_F(ConvertExportTest, AnExistingTargetEndsBeforeAnyArticle) {
  writeFile(vDir.filePath("out.txt"), "old");
  TLogCapture lLog;
  TConvertExportCustom lJob(Env());
  Bind(lJob);
  ASSERT_TRUE(lJob.InitData(Choices(casComplete)));
  lJob.StartExport();
  // The error class before the bar is empty, since this is the job's own refusal and not a caught
  // exception. The start event has already been raised by then.
  EXPECT_EQ(vEvents, QStringList({"start", "error |Die Zieldatei existiert bereits"}));
  EXPECT_TRUE(lLog.Has("Error: Target file already exists."));
  // The target is checked before the article source is touched; even export mode was not turned
  // on.
  EXPECT_TRUE(vTrace.isEmpty());
  EXPECT_EQ(readFile(vDir.filePath("out.txt")), "old");
}

TEST_F(ConvertExportTest, SpecialCells) {
  // insert() leaves keys that already exist as they are, so this list holds new keys.
  // SALES.KOND.LP.1.KZNEP is not among them and stays empty from SetUp, which the on-request
  // column relies on.
  vArticles["1AB10"].insert({{"SALES.KOND.LP.1.KSTBM", "-1"},
                             {"SALES.KOND.LP.2.KSTBM", "10"},
                             {"LOGISTICS.ZDXG_ROHPROZ_CU", "0"},
                             {"LOGISTICS.ZDXG_ROHPROZ_AG", "3"},
                             {"MC", "1"},
                             {"SALES.KOND.CP.1.KZNEP", "X"},
                             {"NUL", QString(QChar(0))},
                             {"WEIGHT", "1.234,5"},
                             {"COUNT", "zwölf"},
                             {"LINK", "media/a.jpg"},
                             {"SUBTITLE.DE", "Vorne"},
                             {"CLASSIFICATION.5.1", "N-77"}});
  TConvertExportEnvironment lEnv = Env();
  // Knows one tree, type 5 in version 1.0, which is taken from the key CLASSIFICATION.5.1. The key
  // is filled in even when the answer is no.
  lEnv.FindTree = [](int pType, double pVersion, QString& pKey) {
    pKey = "T5V1";
    return pType == 5 && pVersion == 1.0;
  };
  // Builds the text from its own arguments, so the cell shows which tree, node and language the
  // job asked for.
  lEnv.TreeNodeText = [](const QString& pTree, const QString& pNode, const QString& pLang, QString& pText) {
    pText = pTree + "/" + pNode + "/" + pLang;
    return true;
  };
  TConvertExportCustom lJob(lEnv);
  TConvertData d = Choices(casFile);
  writeFile(vDir.filePath("one.txt"), "1AB10\n");
  d.ImportFile = vDir.filePath("one.txt");
  d.ExportCurrency = "CHF";
  d.ArticleNoPrefix = "<";
  d.ArticleNoPostfix = ">";
  // The columns stand in the same order as the expected cells below; add or move them in both
  // lists together.
  d.CustomExportFields = {{"", "MLFB", "MLFB", "TEXT", ""},
                          {"", "REL", "HEADER.RELEASE", "TEXT", ""},
                          {"", "CUR", "OUTPUT_CURRENCY", "TEXT", ""},
                          {"", "QTY1", "SALES.KOND.LP.1.KSTBM", "INTEGER", ""},
                          {"", "QTY2", "SALES.KOND.LP.2.KSTBM", "INTEGER", ""},
                          {"", "CU", "LOGISTICS.ZDXG_ROHPROZ_CU", "INTEGER", ""},
                          {"", "AG", "LOGISTICS.ZDXG_ROHPROZ_AG", "INTEGER", ""},
                          {"", "ONREQ", "SALES.KOND.LP.1.KZNEP", "TEXT", ""},
                          {"", "NUL", "NUL", "TEXT", ""},
                          {"", "W", "WEIGHT", "FLOAT", ""},
                          {"", "N", "COUNT", "INTEGER", ""},
                          {"", "P", "SALES.KOND.LP.1.KBETR", "CURRENCY", ""},
                          {"", "IMG", "IMAGELINKLARGE", "TEXT", ""},
                          {"", "SUB", "IMAGESUBTITLE", "TEXT", ""},
                          {"", "CLS", "CLASSIFICATION.5.1", "TEXT", ""},
                          {"", "NODE", "TREE.[TREETYPE].[CLASSIFICATION].[DATALANGUAGE].TEXT", "TEXT", ""}};
  ASSERT_TRUE(lJob.InitData(d));
  lJob.StartExport();
  const QStringList lLines = TextLines("out.txt");
  // The heading and one article; the checks below index the second line.
  ASSERT_EQ(lLines.size(), 2);
  // A quantity of -1 and a percentage key of 0 give empty cells, as does a lone zero character.
  // "1.234,5" loses its thousands point, "zwölf" is no number and becomes 0, and 12,50 is 25,00 in
  // francs. The on-request cell shows X although the LP flag is empty, because the CP flag is set.
  // The last cell is made of the tree T5V1, the article's class N-77 and the language DE.
  EXPECT_EQ(lLines[1].split('\t'),
            QStringList({"<1AB10>", "R2026.1", "CHF", "", "10", "", "3", "X", "", "1234,5", "0", "25,00",
                         "media/a.jpg", "Vorne", "N-77", "T5V1/N-77/DE"}));
}

TEST_F(ConvertExportTest, CustomerPricesAreCalculatedForTheChosenCustomer) {
  TConvertExportCustom lJob(Env());
  // F1 belongs to 1AB10 alone, so the file has one line below its heading.
  TConvertData d = Choices(casProductGroup);
  d.ProductGroups = {"F1"};
  d.RebateCustNo = "C-77";
  d.CustomExportFields = {{"", "MLFB", "MLFB", "TEXT", ""},
                          {"", "CP", "SALES.KOND.CP.1.KBETR", "CURRENCY", ""}};
  ASSERT_TRUE(lJob.InitData(d));
  lJob.StartExport();
  // The fake notes for whom prices are calculated; the part after the slash is empty, as no second
  // value was chosen.
  EXPECT_TRUE(vTrace.contains("prices for C-77/"));
  // The article has no CP amount of its own in the map. The 9,99 is its NET value, not the list
  // price of 12,50.
  EXPECT_EQ(TextLines("out.txt").value(1), "1AB10\t9,99");
}

// The catalogue formats amounts with thousands separators.
TEST_F(ConvertExportTest, AmountsWithThousandsSeparatorsKeepTheirValue) {
  // Read with the German format, the point groups thousands and the comma starts the decimals. The
  // file must show 1234,57, without the point but with the value intact.
  vArticles["1AB10"]["SALES.KOND.LP.1.KBETR"] = "1.234,57";
  TConvertExportCustom lJob(Env());
  TConvertData d = Choices(casProductGroup);
  d.ProductGroups = {"F1"};
  d.CustomExportFields = {{"", "MLFB", "MLFB", "TEXT", ""},
                          {"", "P", "SALES.KOND.LP.1.KBETR", "CURRENCY", ""}};
  ASSERT_TRUE(lJob.InitData(d));
  lJob.StartExport();
  EXPECT_EQ(TextLines("out.txt").value(1), "1AB10\t1234,57");
}

TEST_F(ConvertExportTest, OwnFormatColumns) {
  TConvertExportEnvironment lEnv = Env();
  // Gives a key for every question but says yes to type 5 in version 1.0 alone. The answer must
  // decide, not the key: the column for 9.1 may not get a node text.
  lEnv.FindTree = [](int pType, double pVersion, QString& pKey) {
    pKey = QString("T%1V%2").arg(pType).arg(pVersion);
    return pType == 5 && pVersion == 1.0;
  };
  TConvertExportCustom lJob(lEnv);
  TConvertData d = Choices(casComplete);
  d.CustomExportAllPriceRanges = true;
  // The node text has placeholders for tree and class, so it is no column by itself. It is added
  // after each classification column whose tree is found, as Class_NodeText. The price column is
  // repeated for the scales 2 to 10.
  d.CustomExportFields = {
      {"Preis", "Price", "SALES.KOND.LP.[ScaleNo].KBETR", "CURRENCY", ""},
      {"Text", "Text", "SALES.TEXT.0001.[DataLanguage].TDLINE", "TEXT", ""},
      {"Knoten", "NodeText", "TREE.[TREETYPE].[CLASSIFICATION].[DATALANGUAGE].TEXT", "TEXT", ""},
      {"Klasse", "Class", "CLASSIFICATION.5.1.0", "TEXT", ""},
      {"Fremd", "Other", "CLASSIFICATION.9.1", "TEXT", ""},
      {"Klein", "Lower", "sales.kond.lp.[scaleno].kbetr", "CURRENCY", ""}};
  // The refused column fails the set-up; the others are all there.
  EXPECT_FALSE(lJob.InitData(d));
  QStringList lColumns;
  for (int i = 0; i < lJob.FormatConverter()->ColCount(); ++i) {
    const TExportColumnDefinitionEntry e = lJob.FormatConverter()->Column(i);
    lColumns << e.Caption + "=" + e.Key;
  }
  // Placeholders are filled in: [ScaleNo] becomes 1 and [DataLanguage] becomes DE. The tree key
  // takes T5V1 for the tree type and 5.1.0 for the class.
  QStringList lExpected{"Price=SALES.KOND.LP.1.KBETR", "Text=SALES.TEXT.0001.DE.TDLINE",
                        "Class=CLASSIFICATION.5.1.0",  "Class_NodeText=TREE.T5V1.5.1.0.DE.TEXT",
                        "Other=CLASSIFICATION.9.1",    "Lower=SALES.KOND.LP.1.KBETR"};
  // The lower-case placeholder is no scale placeholder: one column, and
  // it collides with Price's key for scale 1.
  lExpected.removeLast();
  // The columns for the further scales come after the others. Their names have two digits but
  // their keys do not: Price_02 reads SALES.KOND.LP.2.KBETR.
  for (int q = 2; q <= 10; ++q)
    lExpected << QString("Price_%1=SALES.KOND.LP.%2.KBETR").arg(q, 2, 10, QChar('0')).arg(q);
  EXPECT_EQ(lColumns, lExpected);
}

TEST_F(ConvertExportTest, ARefusedColumnFailsInitData) {
  TConvertExportCustom lJob(Env());
  Bind(lJob);
  TConvertData d = Choices(casComplete);
  // The two keys differ in upper and lower case only and so count as the same column.
  d.CustomExportFields = {{"A", "A", "MLFB", "TEXT", ""}, {"B", "B", "mlfb", "TEXT", ""}};
  EXPECT_FALSE(lJob.InitData(d));
  // A refused column shows in the return value alone; a refused part-number file raises an error
  // event as well.
  EXPECT_TRUE(vEvents.isEmpty());
}

TEST_F(ConvertExportTest, InfoFileBesideTheTarget) {
  TConvertData d = Choices(casPriceGroup, "set/DATANORM.001");
  d.ExportFormat = cefDatanorm5;
  d.ExportCurrency = "EUR";
  // The groups are listed in sorted order with their German names. K99, which has neither an
  // article nor a name, and the choice of articles without a group leave no line in the file.
  d.PriceGroups = {"K30", "K21", "K99"};
  d.PriceGroupNone = true;
  QDir().mkpath(vDir.filePath("set"));
  const TConvertExportEnvironment lEnv = Env();
  // The same choices are written twice. The ending .001 is replaced by .info.txt, and as that file
  // exists in the second round, the name moves on to .info1.txt and the first file is kept.
  for (const char* lName : {"DATANORM.info.txt", "DATANORM.info1.txt"}) {
    TConvertExportInfoFile lInfo(lEnv);
    ASSERT_TRUE(lInfo.Init(d));
    ASSERT_TRUE(lInfo.WriteInfoFile());
    EXPECT_TRUE(QFileInfo::exists(vDir.filePath(QString("set/") + lName))) << lName;
  }
  const QStringList lLines = TextLines("set/DATANORM.info1.txt");
  const QStringList lExpected{"Variviv O20 Datenexport. Datum/Uhrzeit: Donnerstag, 5. März 2026 10:00:07 MEZ",
                              "Alle exportierten Einzelpreise sind unverbindliche Preisempfehlungen!",
                              "",
                              "Preislistenstand: KAT V26.1 01.03.2026 (Demo)",
                              "",
                              "",
                              "Zielformat: Datanorm 5",
                              "Zieldatei: " + d.ExportTargetFilename,
                              "",
                              "",
                              "Exportierte Währung: EUR",
                              "",
                              "",
                              "Exportierte Artikel: Preisgruppe",
                              "K21\t(Schütze)",
                              "K30\t(Schalter)",
                              "",
                              "",
                              "Exportierte Spalten:"};
  // The first line is left out here and checked by its beginning, since it ends with the machine's
  // time zone.
  EXPECT_EQ(lLines.mid(1), lExpected.mid(1));
  EXPECT_TRUE(lLines.value(0).startsWith("Variviv O20 Datenexport. Datum/Uhrzeit: "))
      << lLines.value(0).toStdString();
  // The own format lists its columns.
  d = Choices(casFile, "own.txt");
  d.ImportFile = "/data/nos.txt";
  d.CustomExportFields = {{"Bestellnummer", "PartNo", "MLFB", "TEXT", ""}};
  TConvertExportInfoFile lOwn(lEnv);
  lOwn.Init(d);
  ASSERT_TRUE(lOwn.WriteInfoFile());
  // The target own.txt gives own.info.txt.
  const QStringList lOwnLines = TextLines("own.info.txt");
  EXPECT_EQ(lOwnLines.mid(6, 2),
            QStringList({"Zielformat: Textdatei", "Zieldatei: " + d.ExportTargetFilename}));
  // A file source names the file where the price groups stood before. The column line pairs the
  // first name of the field with the second, "Bestellnummer: PartNo".
  EXPECT_EQ(lOwnLines.mid(13), QStringList({"Exportierte Artikel: Importdatei", "/data/nos.txt", "", "",
                                            "Exportierte Spalten:", "Bestellnummer: PartNo"}));
}

namespace {

// One article record behind both paths: the texts the record reads by
// name and, when typed, the values taken from the same data.
class TRecordArticle : public TConvertArticleAccess {
 public:
  // Keeps a reference to the record, which must live as long as this object. Two objects over one
  // record, one typed and one not, give the two paths to compare.
  TRecordArticle(const tPartNoPMDRawDataLMR& pData, bool pTyped) : vData(pData), vTyped(pTyped) {}
  void SetExportMode(bool) override {}
  void Preload(const QStringList&) override {}
  void DropPreloaded() override {}
  bool Load(const QString&) override { return true; }
  bool CalculatePrices(const QString&, const QString&) override { return true; }
  QString CompletePartNo() const override { return "7QX2 214-1KG40-0XB0"; }
  QString PartNoWithOptions() const override { return CompletePartNo(); }
  QString Value(const QString& pName) const override { return vData.GetValueFromPMDName(pName, 0); }
  // Returns a handle for a cell that can be given as a value, or -1, upon which the job reads the
  // text. The handle is the index of the stored name; names are only ever appended, so earlier
  // handles stay valid.
  int ResolveTypedCell(const QString& pKey, TExportDataType pType) override {
    if (!vTyped) return -1;
    const auto lName = TConvertArticleAccessLMR::TypedCellName(pKey, pType);
    if (!lName) return -1;
    vNames.push_back(*lName);
    return int(vNames.size()) - 1;
  }
  // The handle must come from ResolveTypedCell of this same object; at() throws for any other.
  std::optional<QVariant> TypedCell(int pHandle) const override {
    return TConvertArticleAccessLMR::TypedCellOf(vData, vNames.at(size_t(pHandle)));
  }
  bool UseMCLogic() const override { return false; }
  QString ImageLinkLarge() const override { return {}; }
  QString ImageSubtitle(const QString&) const override { return {}; }
  bool HasMetalSurcharge() override { return true; }
  void ClearMetalData() override {}
  void RemoveFromCache() override {}
  // Tells how many columns were resolved as typed. Without it the comparison could pass with both
  // jobs reading texts.
  int TypedCount() const { return int(vNames.size()); }

 private:
  const tPartNoPMDRawDataLMR& vData;
  bool vTyped;
  std::vector<TConvertArticleAccessLMR::TTypedCellName> vNames;
};

// Keeps the row; writes nothing.
class TRowTarget : public TExportTargetFormatConverter {
 public:
  int GetMaxRecordCount() const override { return 1000; }
  bool EndExport() override { return true; }
  bool WriteColData() override { return true; }
};

// One row of the given columns ("key=type") for an article.
class TCellsJob : public TConvertExport {
 public:
  TCellsJob(const TConvertExportEnvironment& pEnv, QStringList pColumns)
      : TConvertExport(pEnv), vColumns(std::move(pColumns)) {}
  // The cells, joined by " | ".
  std::string Row(TConvertArticleAccess& pArticle) {
    // Begins a fresh run of the row target, so that a row can be filled without StartExport of the
    // job and without a target file.
    m_FormatConverter->StartExport();
    QStringList lCells;
    // A refused row gives a text of its own, which equals no expected row and so shows in the
    // failure message.
    if (!AddColData(pArticle)) return "row refused";
    // The part before the equals sign is the column's key; the part after it, the type, was used
    // when the column was added.
    for (const QString& lColumn : vColumns)
      lCells << Show(m_FormatConverter->GetData(lColumn.section('=', 0, 0)));
    return lCells.join(" | ").toStdString();
  }

 protected:
  // Puts the row target in the place of a real file format.
  bool InitConverter() override {
    m_FormatConverter = std::make_unique<TRowTarget>();
    return true;
  }
  // The base class sets up its part first; a column that is refused then makes InitData fail.
  bool InitColumns() override {
    if (!TConvertExport::InitColumns()) return false;
    for (const QString& lColumn : vColumns)
      if (!m_FormatConverter->AddColumn(lColumn.section('=', 0, 0), lColumn, QString(),
                                        lColumn.section('=', 1)))
        return false;
    return true;
  }

 private:
  QStringList vColumns;
  // Type and exact value: a double in all its digits.
  static QString Show(const QVariant& pCell) {
    // A null cell is told apart from an empty text and from zero, which a plain conversion to text
    // would not do.
    if (pCell.metaType() == QMetaType::fromType<std::nullptr_t>()) return "null";
    // The scaled whole number is shown, so a difference of one ten-thousandth is visible.
    if (pCell.metaType() == QMetaType::fromType<Currency>())
      return "amount " + QString::number(pCell.value<Currency>().Scaled());
    // Seventeen digits tell any two doubles apart: 0.285 shows as 0.28499999999999998. Fewer
    // digits would hide a difference in the last bits.
    if (pCell.metaType().id() == QMetaType::Double)
      return "double " + QString::number(pCell.toDouble(), 'g', 17);
    if (pCell.metaType().id() == QMetaType::QString) return "text '" + pCell.toString() + "'";
    // The type's name goes into the text, so a cell of type int would not equal one of type
    // qlonglong with the same number.
    return QString(pCell.metaType().name()) + " " + pCell.toString();
  }
};

// The typed cells must be the cells that the texts make, in either locale;
// a user format unlike the texts' keeps the text path alone. pFill gives
// the record of case n; pExpected is the row under the texts' own format.
template <class tCase, class tFill>
void ExpectTypedCellsEqualTheirTexts(const TConvertExportEnvironment& pEnv, const TConvertData& pChoices,
                                     const QStringList& pColumns, int pTypedColumns,
                                     const std::vector<tCase>& pCases, tFill pFill) {
  // The format settings are global and are changed below, so they are kept here and put back at
  // the end for the tests that follow.
  const QLocale lBefore = FormatSettings().vLocale;
  const QLocale lGerman(QLocale::German, QLocale::Germany), lEnglish(QLocale::English, QLocale::UnitedStates);
  // German and English with texts and user alike, then German texts with an English user, who
  // reads point and comma the other way round.
  const struct {
    QLocale vTexts;
    QLocale vUser;
  } kFormats[] = {{lGerman, lGerman}, {lEnglish, lEnglish}, {lGerman, lEnglish}};
  for (const auto& f : kFormats) {
    // Must come before the record is filled and read, because its texts are made with these
    // settings.
    InitFormatSettings(f.vTexts);
    TConvertExportEnvironment lEnv = pEnv;
    lEnv.UserFormat = TFormatSettings::FromLocale(f.vUser);
    const bool lSameFormat = f.vTexts == f.vUser;
    for (const tCase& c : pCases) {
      const std::string lWhat = QString("%1 (%2 texts, %3 user)").arg(c.vWhat, f.vTexts.name(), f.vUser.name()).toStdString();
      tPartNoPMDRawDataLMR lData(pmdtNone);
      pFill(c, lData);
      // A job resolves its columns with the first article it is given.
      TCellsJob lTextJob(lEnv, pColumns), lTypedJob(lEnv, pColumns);
      ASSERT_TRUE(lTextJob.InitData(pChoices));
      ASSERT_TRUE(lTypedJob.InitData(pChoices));
      TRecordArticle lText(lData, false), lTyped(lData, true);
      // Both rows must be built before the count is checked, since the names are resolved while a
      // row is filled.
      const std::string lTextCells = lTextJob.Row(lText);
      EXPECT_EQ(lTypedJob.Row(lTyped), lTextCells) << lWhat;
      // The names are resolved under the mixed formats too, so the same count is expected there.
      EXPECT_EQ(lTyped.TypedCount(), pTypedColumns) << lWhat;
      // With unlike formats the text path itself may read another number, so the two paths are
      // compared with each other but not with the fixed row.
      if (lSameFormat) {
        EXPECT_EQ(lTextCells, c.vCells) << lWhat;
      }
    }
  }
  InitFormatSettings(lBefore);
}

// One copper entry and the row it must give. An optional without a value leaves that part
// unassigned, which is not the same as zero.
struct TMetalCase {
  const char* vWhat;
  std::optional<qint64> vBaseScaled;  // none: unassigned
  bool vBaseOnRequest;
  std::optional<double> vWeight;  // grams
  std::optional<qint32> vPercentKey;
  const char* vCells;  // the amount in the export currency: twice the base
};

// The base is rounded to two places before it is converted: 2850 is 0.2850, becomes 0.29 and
// doubled 0.58, or 5800; doubled first it would be 0.57. Weights are rounded to three places, so
// 1234.5678 gives 1234.568. -0.0040 becomes a plain zero, without a minus sign. A percentage key
// of 0 counts as none and gives null, while -3 is kept.
const std::vector<TMetalCase> kMetalCases = {
    {"zero", 0, false, 0.0, 0, "amount 0 | double 0 | null"},
    {"half a hundredth up", 2850, false, 0.285, 7, "amount 5800 | double 0.28499999999999998 | qlonglong 7"},
    {"silver base", 10050000, false, 1005.0, 12, "amount 20100000 | double 1005 | qlonglong 12"},
    {"more places than shown", 12345678, false, 1234.5678, 1,
     "amount 24691400 | double 1234.568 | qlonglong 1"},
    {"negative", -123456, false, -12.3456, -3, "amount -247000 | double -12.346 | qlonglong -3"},
    {"negative rounded to nothing", -40, false, -0.0004, std::nullopt, "amount 0 | double 0 | null"},
    {"on request", 5000000, true, std::nullopt, std::nullopt, "null | null | null"},
    {"unassigned", std::nullopt, false, std::nullopt, std::nullopt, "null | null | null"},
    {"large", 100000000000000, false, 1e10, 99, "amount 200000000000000 | double 10000000000 | qlonglong 99"},
    {"beyond the typed weights", 10000, false, 1e11, 2, "amount 20000 | double 100000000000 | qlonglong 2"},
};

// One price and one weight in grams, used as gross and as net weight, with the row of six cells
// they must give.
struct TPriceCase {
  const char* vWhat;
  std::optional<qint64> vPriceScaled;  // none: unassigned
  bool vOnRequest;
  bool vHidden;
  std::optional<double> vGrams;  // gross and net weight
  const char* vCells;  // amounts in the export currency: twice the price
};

// The cells are the price, the on-request flag, the price of scale 2, the CP price, the gross
// weight in grams and the net weight in kilograms. 1234.5678 g is 1.235 kg after rounding to three
// places, and 0.285 g is too little and gives 0. A price on request gives null with an X; a hidden
// price type gives null with an empty flag.
const std::vector<TPriceCase> kPriceCases = {
    {"zero", 0, false, false, 0.0, "amount 0 | text '' | null | null | double 0 | double 0"},
    {"half a hundredth up", 2850, false, false, 0.285,
     "amount 5800 | text '' | null | null | double 0.28499999999999998 | double 0"},
    {"thousands", 12345678, false, false, 1234.5678,
     "amount 24691400 | text '' | null | null | double 1234.568 | double 1.2350000000000001"},
    {"negative", -123456, false, false, -12.3456,
     "amount -247000 | text '' | null | null | double -12.346 | double -0.012"},
    {"on request", 5000000, true, false, std::nullopt, "null | text 'X' | null | null | null | null"},
    {"unassigned", std::nullopt, false, false, std::nullopt, "null | text '' | null | null | null | null"},
    {"hidden type", 5000000, false, true, 1e10,
     "null | text '' | null | null | double 10000000000 | double 10000000"},
    {"beyond the typed weights", 100000000000000, false, false, 1e11,
     "amount 200000000000000 | text '' | null | null | double 100000000000 | double 100000000"},
};

}  // namespace

TEST_F(ConvertExportTest, MetalCellsGivenAsValuesEqualTheirTexts) {
  // Sets francs as the export currency, so the amounts also pass through the conversion, on the
  // typed path as on the text path.
  const TConvertData d = OneArticle();
  const QStringList lColumns{"LOGISTICS.ZDXG_ROHBAS_CU=CURRENCY", "LOGISTICS.ZDXG_ROHGEW_CU=FLOAT",
                             "LOGISTICS.ZDXG_ROHPROZ_CU=INTEGER"};
  ExpectTypedCellsEqualTheirTexts(Env(), d, lColumns, 3, kMetalCases,
                                  [](const TMetalCase& c, tPartNoPMDRawDataLMR& pData) {
    // The entry is changed in place inside the record, so the reference is needed; a copy would
    // leave the record empty.
    tRawMatEntry& lCu = *pData.Logistics().MetalData().GetRawMatEntryFromKey("CU");
    if (c.vBaseScaled) lCu.BaseNotation = TAtomarCurrency::Create(Currency::FromScaled(*c.vBaseScaled));
    // Set after the base, because assigning BaseNotation replaces the whole object, the flag
    // included.
    lCu.BaseNotation.vOnRequest = c.vBaseOnRequest;
    if (c.vWeight) lCu.Weight().LoadFromSource(TAtomarFloat::Create(*c.vWeight), TAtomarString::Create("G"));
    if (c.vPercentKey)
      lCu.GetPercentData(1)->PercentKey = TAtomarInteger::Create(*c.vPercentKey);
    else
      lCu.GetPercentData(1)->PercentKey = TAtomarInteger();
  });
}

// A scale's amount and on-request flag, a scale beyond the type's, a type
// the article lacks; the weights in their own unit and in another.
TEST_F(ConvertExportTest, PriceAndWeightCellsGivenAsValuesEqualTheirTexts) {
  const TConvertData d = OneArticle();
  // One key is in lower case and must be found all the same. Scale 2 and the type CP are not in
  // the record, yet their columns resolve as typed and give null, so all six count.
  const QStringList lColumns{"SALES.KOND.LP.1.KBETR=CURRENCY", "sales.kond.lp.1.kznep=TEXT",
                             "SALES.KOND.LP.2.KBETR=CURRENCY", "SALES.KOND.CP.1.KBETR=CURRENCY",
                             "BRGEW=FLOAT",                    "NTGEW.KG=FLOAT"};
  ExpectTypedCellsEqualTheirTexts(Env(), d, lColumns, 6, kPriceCases,
                                  [](const TPriceCase& c, tPartNoPMDRawDataLMR& pData) {
    // Stays unassigned when the case has no price, but is still passed on, so the price type
    // exists with an empty amount.
    TAtomarCurrency lPrice;
    if (c.vPriceScaled) lPrice = TAtomarCurrency::Create(Currency::FromScaled(*c.vPriceScaled));
    // One scale for the type LP with a quantity of 1, which makes scale 2 the first one beyond the
    // end.
    pData.Sales().PriceTypes().CreatePriceData(
        "LP", TAtomarString::Create("EUR"), TAtomarInteger::Create(1), TAtomarString::Create("ST"), {}, {}, {},
        false, TAtomarInteger::Create(1), lPrice, TAtomarBoolean::Create(c.vOnRequest ? "1" : "0"));
    // The type can be looked up only after its price data was created. A failed check leaves this
    // lambda alone, not the whole test.
    TPartNoPriceTypeLMR* lType = pData.Sales().PriceTypes().GetPartNoPriceType("LP");
    ASSERT_NE(lType, nullptr);
    lType->IsHidden = c.vHidden;
    if (c.vGrams) {
      pData.GrossWeight().LoadFromSource(TAtomarFloat::Create(*c.vGrams), TAtomarString::Create("G"));
      pData.NetWeight().LoadFromSource(TAtomarFloat::Create(*c.vGrams), TAtomarString::Create("G"));
    }
  });
}

// Keys the text path reads its own way stay with it.
TEST_F(ConvertExportTest, OnlyPlainKeysOfTheirOwnTypeAreTyped) {
  using DT = TExportDataType;
  // An amount is typed as currency and an on-request flag as text, not the other way round. The
  // scale must be plain digits, so "+1" and " 1" stay with the text path, as do an empty price
  // type, a further part after KBETR, a stray blank or dot, and the unknown metal XX. The same key
  // can be typed for one data type and not for another, as BRGEW shows.
  const struct {
    const char* vKey;
    DT vType;
    bool vTyped;
  } kKeys[] = {
      {"SALES.KOND.LP.1.KBETR", DT::dtCurrency, true},     {"SALES.KOND.LP.10.KZNEP", DT::dtText, true},
      {"SALES.KOND.LP.1.KBETR", DT::dtText, false},        {"SALES.KOND.LP.1.KZNEP", DT::dtCurrency, false},
      {"SALES.KOND.LP.1.KBETR.DIGIT", DT::dtCurrency, false}, {"SALES.KOND.LP.A.KBETR", DT::dtCurrency, false},
      {"SALES.KOND.LP.+1.KBETR", DT::dtCurrency, false},   {"SALES.KOND.LP. 1.KBETR", DT::dtCurrency, false},
      {"SALES.KOND..1.KBETR", DT::dtCurrency, false},      {"SALES.KOND.LP.1.KSTBM", DT::dtInteger, false},
      {"BRGEW", DT::dtFloat, true},                        {"NTGEW.KG", DT::dtFloat, true},
      {"BRGEW", DT::dtText, false},                        {"BRGEW.", DT::dtFloat, false},
      {" BRGEW", DT::dtFloat, false},                      {"GWEI", DT::dtFloat, false},
      {"LOGISTICS.ZDXG_ROHGEW_CU", DT::dtFloat, true},     {"LOGISTICS.ZDXG_ROHGEW_XX", DT::dtFloat, false},
  };
  for (const auto& k : kKeys)
    EXPECT_EQ(TConvertArticleAccessLMR::TypedCellName(k.vKey, k.vType).has_value(), k.vTyped) << k.vKey;
}
