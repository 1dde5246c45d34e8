// The condition importers over small files, with hooks that record what they
// are asked: which importer recognises a file, which conditions, customer
// part numbers and clears come out, and how the rows are counted.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "articles/PartNoNormalizer.h"
#include "customers/LMRConditionsImportINT.h"
#include "customers/LMRConditionsImportVSR.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"

// Lets googletest print strings as readable text in failure messages. It has to stand outside the
// unnamed namespace, because googletest finds it by argument-dependent lookup in the global
// namespace, where QString lives.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

// Upper-cases; the readable form is the number and its options. An empty
// number or one starting with "?" cannot be read.
class TFakeNormalizer : public tPartNoNormalizerTemplate {
 public:
  tPartNoRec NormalizedNumber() const override { return vNumber; }
  tPartNoRec ReadableNumber() const override { return vNumber; }
  bool LoadNumber(const tPartNoRec& pPartNo) override {
    // Cleared first, so a number that cannot be read leaves no trace of the one loaded before it.
    vNumber = tPartNoRec();
    if (pPartNo.Value().isEmpty() || pPartNo.Value().startsWith(QLatin1Char('?'))) return false;
    vNumber = tPartNoRec::Create(pPartNo.Value().toUpper() + pPartNo.Options().toUpper());
    return true;
  }

 private:
  tPartNoRec vNumber;
};

// Renders a condition as short text so that a test can compare a whole event list. Unset parts are
// left out, so an expected string also states which fields must be empty.
QString Cond(const TLMRConditionData& d) {
  QStringList l;
  const auto lAdd = [&](const char* pKey, const TAtomarString& pValue) {
    if (!pValue.vValue.isEmpty()) l << QStringLiteral("%1=%2").arg(QLatin1String(pKey), pValue.vValue);
  };
  lAdd("KD", d.CustomerNumber);
  lAdd("KPG", d.CustomerPriceGroup);
  lAdd("P", d.PartNo);
  lAdd("B", d.PartNoBasePart);
  lAdd("PGR", d.PriceGroup);
  lAdd("LKZ", d.ListCode);
  lAdd("FAGR", d.ProductGroup);
  // Scale number and quantity share one entry: S2/10 is the second scale, valid from quantity 10.
  if (d.ScaleNo.vAssigned) l << QStringLiteral("S%1/%2").arg(d.ScaleNo.vValue).arg(d.ScaleQty.vValue);
  // CurrToStr follows the format settings and gives a decimal comma, as in NP=12,5. The rebates
  // below go through arg(), which gives a point, as in R=12.5/0.
  if (d.NetPrice.vAssigned && !d.NetPrice.vOnRequest)
    l << QStringLiteral("NP=%1").arg(CurrToStr(d.NetPrice.vValue));
  lAdd("CUR", d.CurrencyISO);
  // One assigned rebate is enough to print both, so R=0/0 means that rebates were assigned as
  // zero, and no R at all means that none was assigned.
  if (d.Condition1.vAssigned || d.Condition2.vAssigned)
    l << QStringLiteral("R=%1/%2").arg(d.Condition1.vValue).arg(d.Condition2.vValue);
  return l.join(QLatin1Char(' '));
}

// What one run leaves behind. The counts are copied from the importer that took the file and stay
// 0 when none did.
struct TResult {
  QString vImporter;  // none: no importer took the file
  QStringList vEvents;
  int vLines = 0;
  int vLinesAdded = 0;
  int vLinesError = 0;
};

class LMRConditionsImport : public ::testing::Test {
 protected:
  // The test files write numbers the German way, such as "12,5", so the German format must be in
  // force before an import reads them. TearDown puts the system format back for tests that follow.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
  void TearDown() override { InitFormatSettings(QLocale::system()); }

  QString Write(const QString& pName, const QByteArray& pBytes) {
    const QString lPath = vDir.filePath(pName);
    // EXPECT and not ASSERT, because the fatal form only works in functions that return void.
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }

  // Connects an importer to the fixture. The hooks keep a reference to pEvents and the fixture's
  // this pointer, so both must outlive the importer's use. The order in which hooks fire becomes
  // the order of the event list, which the tests compare exactly.
  void Bind(TLMRConditionImport& pImport, QStringList& pEvents) {
    pImport.OnCreateNormalizer = [] { return std::make_unique<TFakeNormalizer>(); };
    pImport.OnAddCondition = [&pEvents](const TLMRConditionData& d) {
      pEvents << QStringLiteral("cond ") + Cond(d);
      return true;
    };
    pImport.OnClearConditions = [&pEvents](bool pNet, bool pGroups) {
      pEvents << QStringLiteral("clear %1 %2").arg(pNet).arg(pGroups);
    };
    pImport.OnAddCustPartNo = [&pEvents](const QString& pPartNo, const QString& pCust) {
      pEvents << QStringLiteral("custpartno %1 %2").arg(pPartNo, pCust);
      return true;
    };
    // Called with the normalized number, so vExisting holds its entries in upper case.
    pImport.OnPartNoExist = [this](const QString& pPartNo) { return vExisting.contains(pPartNo); };
    pImport.OnAddPartNo = [&pEvents](const QString& pPartNo) {
      pEvents << QStringLiteral("addpartno ") + pPartNo;
      return true;
    };
    // The EAN flag is tested first, then the customer number flag. With neither set the text is
    // returned unchanged, and an unknown key gives an empty string, which means that no article
    // was found.
    pImport.OnFindPartNo = [this](const QString& pData, bool pEAN, bool pCust) {
      return pEAN ? vEANs.value(pData) : pCust ? vCustPartNos.value(pData) : pData;
    };
    pImport.OnAddLogString = [&pEvents](const QString& pText) { pEvents << QStringLiteral("log ") + pText; };
    pImport.OnOpenWorkbookSheet = [this](const QString&, const QString& pSheet,
                                         std::unique_ptr<tDBHandler>& pDB, std::unique_ptr<tDBDataset>& pDS) {
      // The sheets of the fake workbook are tables of an SQLite file.
      if (!vWorkbook) return false;
      // Drops the first character and the last two of the sheet name. For example, a name of 20
      // characters leaves the 17 of ZIVVKONDITION_MAT.
      const QString lTable = pSheet.mid(1, pSheet.size() - 3);
      if (!vWorkbook->TableExists(lTable)) return false;
      pDS = vWorkbook->GetDataset(lTable, dsTable);
      return pDS != nullptr;
    };
    pImport.OnGetLString = [this](const QString& pKey, const QString&, const QString& pDefault) {
      // Falls back to the default passed in, so column names are only translated in a test that
      // fills vTexts.
      return vTexts.value(pKey, pDefault);
    };
  }

  // Offers the file to the importers in the controller's order.
  TResult Run(const QString& pPath,
              TLMRConditionsImportSettings pSettings = {cisAddMissingPartNo, cisAddCustPartNo,
                                                        cisClearConditions, cisAllowNegativeConditions}) {
    TResult lResult;
    // New importers for each run, so counters and settings of an earlier file cannot leak into the
    // next one.
    TLMRConditionImportVSRKDMAT lMat;
    TLMRConditionImportVSRKDNET lNet;
    TLMRConditionImportVSRKDRAB lRab;
    TLMRConditionImportINT lInt;
    const std::pair<const char*, TLMRConditionImport*> lImporters[] = {
        {"KDMAT", &lMat}, {"KDNET", &lNet}, {"KDRAB", &lRab}, {"INT", &lInt}};
    for (const auto& [lName, lImport] : lImporters) {
      // All importers write to the same list. An importer that touches the data before it refuses
      // the file would therefore show up as an extra event in the comparison.
      Bind(*lImport, lResult.vEvents);
      // False means that the importer cannot read this kind of file, and the next one gets its
      // turn. Settings are only handed over once the file is open.
      if (!lImport->InitDataHandle(pPath, QString(), QStringLiteral(";"), true)) continue;
      lImport->InitSettings(pSettings, QString(), QStringLiteral("DE"));
      const bool lTaken = lImport->Import();
      // Closed whether or not the importer took the file, so the next one can open it afresh. The
      // counters remain readable afterwards.
      lImport->CloseDataHandle();
      if (!lTaken) continue;
      lResult.vImporter = QString::fromLatin1(lName);
      lResult.vLines = lImport->Lines();
      lResult.vLinesAdded = lImport->LinesAdded();
      lResult.vLinesError = lImport->LinesError();
      break;
    }
    return lResult;
  }

  QTemporaryDir vDir;
  QSet<QString> vExisting = {QStringLiteral("7QX2 214-1KG40")};
  // The article numbers found through EAN and customer number are in lower case on purpose. The
  // first is only recognised as existing after it has been normalized to "7QX2 214-1KG40"; the
  // second becomes "9ZZ3 100-0AA00", which does not exist and has to be created.
  QHash<QString, QString> vEANs = {{QStringLiteral("4001234567890"), QStringLiteral("7qx2 214-1kg40")}};
  QHash<QString, QString> vCustPartNos = {{QStringLiteral("K-17"), QStringLiteral("9zz3 100-0aa00")}};
  QHash<QString, QString> vTexts;
  std::unique_ptr<tDBHandler> vWorkbook;
};

// A VSR row with its columns set by name; the rest empty.
QByteArray VSRRow(const QStringList& pColumns, const QHash<QString, QString>& pValues) {
  QStringList lFields;
  // A column without a value becomes an empty field, so every row has the full number of
  // separators. A misspelled key in pValues is ignored without a message, so compare new keys with
  // Columns().
  for (const QString& lColumn : pColumns) lFields << pValues.value(lColumn);
  return lFields.join(QLatin1Char(';')).toLatin1() + "\r\n";
}

// Takes the values by copy, because the defaults are inserted into it. A key given by the caller
// wins even when its value is empty, which is how a case blanks a field. GAB has a default so that
// the row does not end in empty fields: short.txt blanks GAB, KMatBez and LVerm, and no importer
// takes that file.
QByteArray NetRow(QHash<QString, QString> pValues) {
  const QHash<QString, QString> lBase = {
      {"SystemID", "VSR"},         {"Kennung", "KDNR"}, {"GPartNr", "0001234"}, {"Region", "DE"},
      {"ErzNr", "7qx2 214-1kg40"}, {"Kurzangabe", ""},  {"Currency", "EUR"},    {"LVerm", "N"},
      {"KMatBez", "CUST-1"},       {"GAB", "x"}};
  for (auto it = lBase.begin(); it != lBase.end(); ++it)
    if (!pValues.contains(it.key())) pValues.insert(it.key(), it.value());
  return VSRRow(TLMRConditionImportVSRKDNET::Columns(), pValues);
}

// The defaults describe a rebate for a customer price group. LKZ and PGruppe hold "%", which is
// stored as empty, so neither LKZ nor PGR appears in the expected conditions.
QByteArray RabRow(QHash<QString, QString> pValues) {
  const QHash<QString, QString> lBase = {{"SystemID", "VSR"}, {"Kennung", "KDPG"}, {"GPartNr", "PG7"},
                                         {"Region", "DE"},    {"LKZ", "%"},        {"FAGR", "F12"},
                                         {"PGruppe", "%"},    {"ErzNr", "7QX2"},   {"V3", "x"}};
  for (auto it = lBase.begin(); it != lBase.end(); ++it)
    if (!pValues.contains(it.key())) pValues.insert(it.key(), it.value());
  return VSRRow(TLMRConditionImportVSRKDRAB::Columns(), pValues);
}

// Defaults to an article that exists. Any other number, such as "9zz9", also triggers the creation
// of the article first.
QByteArray MatRow(const QString& pDeletion, const QString& pErzNr = QStringLiteral("7qx2 214-1kg40")) {
  return VSRRow(TLMRConditionImportVSRKDMAT::Columns(), {{"SystemID", "VSR"},
                                                         {"Kennung", "KDMA"},
                                                         {"GPartNr", "1234"},
                                                         {"ErzNr", pErzNr},
                                                         {"Kurzangabe", ""},
                                                         {"KMatBez", "CUST-1"},
                                                         {"LVerm", pDeletion}});
}

// Column names of the INT format with two numbered pairs of scale quantity and price. Rows below
// must keep to these eleven fields in this order.
const QByteArray kIntHeader =
    "MLFB;EAN;KEZ;KDNR;RABATT1;RABATT2;CURRENCY;STAFFEL1;LPREIS1;STAFFEL2;LPREIS2\r\n";

// One file and all that should come of it. An empty vImporter means that no importer may take the
// file. vAdded counts stored conditions or customer part numbers and not rows, so a single net
// price row with three scales gives vLines 1 and vAdded 3.
struct TFileCase {
  const char* vName;
  const char* vFile;
  QByteArray vBytes;
  const char* vImporter;
  QStringList vEvents;
  int vLines, vAdded, vErrors;
};

// Runs each file through all importers and compares events and counters. The counters follow the
// importer: a net price row marked J is skipped without being counted, while a KDMAT row marked J
// counts as a line and as an error. A row of another region is an error but not a line, so in
// rab.txt three rows give two lines and two errors.
TEST_F(LMRConditionsImport, FilesGoToTheirImporter) {
  // A row of empty fields serves as the header. It yields no condition and is not counted, so the
  // names in the first row do not matter for this format.
  const QByteArray lNetHeader = VSRRow(TLMRConditionImportVSRKDNET::Columns(), {});
  // Common start of the expected first scale; each case appends its price and currency.
  const QString lNet1 = "cond KD=0001234 P=7QX2 214-1KG40 S1/1 NP=";
  // In units.txt a price of 250 per 100 is stored as 2,5, while a unit of 0 or none leaves 3 and 2
  // as they are. In zeros.txt 0001234 has seven characters and stays, 00000123 has eight and loses
  // one zero, and 0001234567 loses three. In scales.txt the quantity 0 in ME3 ends the row, so the
  // price 7 in the fourth scale is not read. The binary case passes its length of 10, since the
  // text would otherwise end at the first zero byte.
  const TFileCase lCases[] = {
      {"a 45-field row is a net price row",
       "net.txt",
       lNetHeader + NetRow({{"NP1", "12,5"}, {"ME1", "1"}, {"PE1", "1"}}),
       "KDNET",
       {"clear 1 0", lNet1 + "12,5 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1"},
       1,
       1,
       0},
      {"trailing empty fields make the row too short for every sheet",
       "short.txt",
       lNetHeader + NetRow({{"NP1", "12,5"}, {"ME1", "1"}, {"GAB", ""}, {"KMatBez", ""}, {"LVerm", ""}}),
       "",
       {},
       0,
       0,
       0},
      {"a deleted net price row is skipped, an unknown mark is an error",
       "marks.txt",
       lNetHeader + NetRow({{"NP1", "1"}, {"ME1", "1"}, {"LVerm", "J"}}) +
           NetRow({{"NP1", "1"}, {"ME1", "1"}, {"LVerm", "X"}}),
       "KDNET",
       {"clear 1 0"},
       0,
       0,
       1},
      {"another region is an error but no line read",
       "region.txt",
       lNetHeader + NetRow({{"NP1", "1"}, {"ME1", "1"}, {"Region", "AT"}}),
       "KDNET",
       {"clear 1 0"},
       0,
       0,
       1},
      {"a scale with quantity 0 ends the scales",
       "scales.txt",
       lNetHeader + NetRow({{"NP1", "10"},
                            {"ME1", "1"},
                            {"NP2", "9"},
                            {"ME2", "10"},
                            {"NP3", "8"},
                            {"ME3", "0"},
                            {"NP4", "7"},
                            {"ME4", "100"}}),
       "KDNET",
       {"clear 1 0", lNet1 + "10 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1",
        "cond KD=0001234 P=7QX2 214-1KG40 S2/10 NP=9 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1"},
       1,
       2,
       0},
      {"price units: per 100, and 0 or none count as 1",
       "units.txt",
       lNetHeader + NetRow({{"NP1", "250"},
                            {"ME1", "1"},
                            {"PE1", "100"},
                            {"NP2", "3"},
                            {"ME2", "5"},
                            {"PE2", "0"},
                            {"NP3", "2"},
                            {"ME3", "9"}}),
       "KDNET",
       {"clear 1 0", lNet1 + "2,5 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1",
        "cond KD=0001234 P=7QX2 214-1KG40 S2/5 NP=3 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1",
        "cond KD=0001234 P=7QX2 214-1KG40 S3/9 NP=2 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1"},
       1,
       3,
       0},
      {"leading zeros go only beyond seven characters",
       "zeros.txt",
       lNetHeader + NetRow({{"NP1", "1"}, {"ME1", "1"}, {"GPartNr", "0001234"}}) +
           NetRow({{"NP1", "1"}, {"ME1", "1"}, {"GPartNr", "00000123"}}) +
           NetRow({{"NP1", "1"}, {"ME1", "1"}, {"GPartNr", "0001234567"}}),
       "KDNET",
       {"clear 1 0", lNet1 + "1 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1",
        "cond KD=0000123 P=7QX2 214-1KG40 S1/1 NP=1 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1",
        "cond KD=1234567 P=7QX2 214-1KG40 S1/1 NP=1 CUR=EUR", "custpartno 7QX2 214-1KG40 CUST-1"},
       3,
       3,
       0},
      {"a missing article is created; one without a number is an error",
       "missing.txt",
       lNetHeader + NetRow({{"NP1", "1"}, {"ME1", "1"}, {"ErzNr", "8aa1"}, {"Kurzangabe", ""}}) +
           NetRow({{"NP1", "1"}, {"ME1", "1"}, {"ErzNr", ""}, {"Kurzangabe", ""}}),
       "KDNET",
       {"clear 1 0", "addpartno 8AA1", "cond KD=0001234 P=8AA1 S1/1 NP=1 CUR=EUR", "custpartno 8AA1 CUST-1"},
       2,
       1,
       1},
      {"rebates: % is stored empty, a quantity below 1 ends the scales",
       "rab.txt",
       VSRRow(TLMRConditionImportVSRKDRAB::Columns(), {}) +
           RabRow({{"ME1", "1"},
                   {"Rab1_1", "10"},
                   {"Rab1_2", "2,5"},
                   {"ME2", "50"},
                   {"Rab2_1", "-3"},
                   {"ME3", "0"},
                   {"Rab3_1", "20"}}) +
           RabRow({{"Region", "AT"}, {"ME1", "1"}, {"Rab1_1", "10"}}) +
           RabRow({{"ME1", "0"}, {"Rab1_1", "10"}}),
       "KDRAB",
       {"clear 0 1", "cond KPG=PG7 B=7QX2 FAGR=F12 S1/1 R=10/2.5",
        "cond KPG=PG7 B=7QX2 FAGR=F12 S2/50 R=-3/0"},
       2,
       2,
       2},
      {"customer material numbers, deleted ones remove nothing",
       "mat.txt",
       VSRRow(TLMRConditionImportVSRKDMAT::Columns(), {}) + MatRow("N") + MatRow("J") + MatRow("N", "9zz9"),
       "KDMAT",
       {"custpartno 7QX2 214-1KG40 CUST-1", "addpartno 9ZZ9", "custpartno 9ZZ9 CUST-1"},
       3,
       2,
       1},
      {"INT: an empty first scale quantity is 1",
       "int.csv",
       kIntHeader + "7qx2 214-1kg40;;;4711;;;EUR;;12,50;;\r\n",
       "INT",
       {"clear 1 1", "cond KD=4711 P=7QX2 214-1KG40 S1/1 NP=12,5 CUR=EUR R=0/0"},
       1,
       1,
       0},
      {"INT: EAN and customer part number find the article; empty rows are skipped",
       "find.csv",
       kIntHeader + "\r\n;4001234567890;;4711;;;EUR;1;5;;\r\n;;K-17;4711;;;EUR;1;6;;\r\n;;;;;;;;;;\r\n",
       "INT",
       {"clear 1 1", "cond KD=4711 P=7QX2 214-1KG40 S1/1 NP=5 CUR=EUR R=0/0", "addpartno 9ZZ3 100-0AA00",
        "custpartno 9ZZ3 100-0AA00 K-17", "cond KD=4711 P=9ZZ3 100-0AA00 S1/1 NP=6 CUR=EUR R=0/0"},
       2,
       2,
       0},
      {"INT: no article found and no group key stores nothing",
       "nokey.csv",
       kIntHeader + ";4009999999999;;4711;;;EUR;1;5;;\r\n",
       "INT",
       {"clear 1 1", "log No article for EAN \"4009999999999\" / customer number \"\"."},
       1,
       0,
       1},
      {"INT group rebates carry no scale",
       "groups.txt",
       "KDPG\tRUMPF\tPGRUPPE\tRABATT1\tRABATT2\r\nPG7\t3RT\t\t12,5\t\r\n",
       "INT",
       {"clear 1 1", "cond KPG=PG7 B=3RT R=12.5/0"},
       1,
       1,
       0},
      {"a file of no kind", "other.csv", "A;B\r\n1;2\r\n", "", {}, 0, 0, 0},
      {"an extension of no kind", "rows.dat", kIntHeader + "7QX2;;;;;;;1;1;;\r\n", "", {}, 0, 0, 0},
      {"binary bytes", "binary.csv", QByteArray("\x00\x01\xFF\xFE;\x00\r\n\x9F\x00", 10), "", {}, 0, 0, 0},
  };
  for (const TFileCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // The extension is part of the test: rows.dat holds valid INT content and is still refused.
    // Each case has its own file name, because all files share one directory.
    const TResult lResult = Run(Write(QString::fromLatin1(c.vFile), c.vBytes));
    // A run without an importer leaves a null string. QString compares null and empty as equal, so
    // it matches "".
    EXPECT_EQ(lResult.vImporter, QString::fromLatin1(c.vImporter));
    EXPECT_EQ(lResult.vEvents, c.vEvents);
    EXPECT_EQ(lResult.vLines, c.vLines);
    EXPECT_EQ(lResult.vLinesAdded, c.vAdded);
    EXPECT_EQ(lResult.vLinesError, c.vErrors);
  }
}

TEST_F(LMRConditionsImport, RebateSigns) {
  // No article column, so this is a group rebate for the INT importer, with a negative first
  // rebate and a positive second one.
  const QByteArray lInt = "RUMPF;RABATT1;RABATT2\r\n3RT;-10;2\r\n";
  // The negative rebate sits in the middle scale, which shows whether the scale after it is still
  // read.
  const QByteArray lRab =
      VSRRow(TLMRConditionImportVSRKDRAB::Columns(), {}) +
      RabRow(
          {{"ME1", "1"}, {"Rab1_1", "10"}, {"ME2", "5"}, {"Rab2_1", "-3"}, {"ME3", "10"}, {"Rab3_1", "20"}});
  // The sign is turned before the check for negatives. With negation alone, INT turns -10 and 2
  // into 10 and -2, and the -2 is then cut to 0. In the VSR row the first scale turns from 10 into
  // -10, which ends the row at once, so nothing is expected. With negatives allowed as well, all
  // three scales are stored with their signs turned.
  struct TCase {
    const char* vName;
    TLMRConditionsImportSettings vSettings;
    QString vInt, vRab;
  } const lCases[] = {
      {"negatives allowed", cisAllowNegativeConditions, "cond B=3RT R=-10/2",
       "cond KPG=PG7 B=7QX2 FAGR=F12 S1/1 R=10/0|cond KPG=PG7 B=7QX2 FAGR=F12 S2/5 R=-3/0|"
       "cond KPG=PG7 B=7QX2 FAGR=F12 S3/10 R=20/0"},
      // The file's -10 becomes 0; a VSR scale of -3 ends the row's scales.
      {"negatives not allowed", {}, "cond B=3RT R=0/2", "cond KPG=PG7 B=7QX2 FAGR=F12 S1/1 R=10/0"},
      {"file holds negated rebates", cisRebatesAreNegativeNumbers, "cond B=3RT R=10/0", ""},
      {"negated and negatives allowed", cisRebatesAreNegativeNumbers | cisAllowNegativeConditions,
       "cond B=3RT R=10/-2",
       "cond KPG=PG7 B=7QX2 FAGR=F12 S1/1 R=-10/0|cond KPG=PG7 B=7QX2 FAGR=F12 S2/5 R=3/0|"
       "cond KPG=PG7 B=7QX2 FAGR=F12 S3/10 R=-20/0"},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // The extension decides who reads the data: r.csv goes to INT and r.txt to KDRAB.
    for (const auto& [lFile, lBytes, lExpected] :
         {std::tuple{"r.csv", lInt, c.vInt}, std::tuple{"r.txt", lRab, c.vRab}}) {
      // These settings replace the defaults of Run, so clearing and the creation of articles are
      // off unless a case asks for them.
      TResult lResult = Run(Write(QString::fromLatin1(lFile), lBytes), c.vSettings);
      // Only conditions matter here. An empty expected string therefore means that no condition
      // was stored, whatever else was recorded.
      lResult.vEvents.removeIf([](const QString& e) { return !e.startsWith(QLatin1String("cond")); });
      EXPECT_EQ(lResult.vEvents.join(QLatin1Char('|')), lExpected) << lFile;
    }
  }
}

TEST_F(LMRConditionsImport, TranslatedColumnNames) {
  // The translated names are stems, and the scale number is appended: "Menge" matches MENGE1 and
  // Menge2. Case is ignored, as the mixed spelling in the file shows.
  vTexts = {{"CondImpField_MLFB", "Bestellnummer"},
            {"CondImpField_LPREIS", "Preis"},
            {"CondImpField_STAFFEL", "Menge"}};
  const TResult lResult = Run(
      Write(QStringLiteral("de.csv"), "bestellnummer;MENGE1;preis1;Menge2;Preis2\r\n7QX2;1;3;10;2,5\r\n"));
  EXPECT_EQ(lResult.vImporter, "INT");
  // The article is created once although its row stores two scales. Without a customer column the
  // conditions carry no KD part.
  EXPECT_EQ(lResult.vEvents, QStringList({"clear 1 1", "addpartno 7QX2", "cond P=7QX2 S1/1 NP=3 R=0/0",
                                          "cond P=7QX2 S2/10 NP=2,5 R=0/0"}));
}

TEST_F(LMRConditionsImport, WorkbookIsReadFromTheFirstSheetThatFits) {
  // The tables live in a database of their own. The book files written later only provide a path
  // with the right extension.
  const QString lPath = vDir.filePath(QStringLiteral("book.db"));
  ASSERT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
  vWorkbook = std::make_unique<tDBHandler>(lPath, dtADOACC);
  ASSERT_TRUE(vWorkbook->OpenDatabase());
  // Creates a table with one row. An ASSERT in this lambda only leaves the lambda, so the test
  // itself continues after a failure.
  const auto lCreate = [&](const QString& pTable, const QStringList& pColumns, const QVariantList& pRow) {
    QStringList lDefs, lMarks;
    // Pairs each column with one placeholder, so pRow needs exactly one value per column and in
    // the same order. The columns get no type, and SQLite then keeps numbers as numbers and text
    // as text.
    for (const QString& c : pColumns)
      lDefs << QLatin1Char('"') + c + QLatin1Char('"'), lMarks << QStringLiteral("?");
    ASSERT_TRUE(vWorkbook->SQLExecute(QStringLiteral("CREATE TABLE %1 (%2)").arg(pTable, lDefs.join(','))));
    ASSERT_TRUE(vWorkbook->SQLExecute(
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(pTable, lMarks.join(',')), pRow));
  };
  QVariantList lMat = {"VSR", "KDMA", "1234", "7qx2 214-1kg40", "", "CUST-1", "N"};
  // A list made from a size holds null values, so these sheets exist and have a row, but one
  // without content.
  const QVariantList lNet(TLMRConditionImportVSRKDNET::Columns().size());
  const QVariantList lRab(TLMRConditionImportVSRKDRAB::Columns().size());
  lCreate(QStringLiteral("ZIVVKONDITION_MAT"), TLMRConditionImportVSRKDMAT::Columns(), lMat);
  lCreate(QStringLiteral("ZIVVKONDITION_NET"), TLMRConditionImportVSRKDNET::Columns(), lNet);
  lCreate(QStringLiteral("ZIVVKONDITION_RAB"), TLMRConditionImportVSRKDRAB::Columns(), lRab);
  // The upper-case extension is accepted too. KDMAT comes first in the order of Run and its sheet
  // fits, so the other sheets are not needed.
  TResult lResult = Run(Write(QStringLiteral("book.XLSX"), "not read by the fake"));
  EXPECT_EQ(lResult.vImporter, "KDMAT");
  EXPECT_EQ(lResult.vEvents, QStringList({"custpartno 7QX2 214-1KG40 CUST-1"}));

  // Numeric cells keep their value: a net price sheet with numbers.
  ASSERT_TRUE(vWorkbook->SQLExecute(QStringLiteral("DROP TABLE ZIVVKONDITION_MAT")));
  // The price 1234.5 per 10 gives 123,45, and the quantity 1.0 becomes scale quantity 1. Kennung
  // KDPG makes GPartNr a price group, hence KPG and not KD. KMatBez stays Null, so the customer
  // part number event ends with an empty number.
  ASSERT_TRUE(
      vWorkbook->SQLExecute(QStringLiteral("UPDATE ZIVVKONDITION_NET SET SystemID='VSR', Kennung='KDPG', "
                                           "GPartNr='PG1', Region='DE', ErzNr='7QX2', Currency='EUR', "
                                           "NP1=1234.5, ME1=1.0, PE1=10, LVerm='N'")));
  lResult = Run(Write(QStringLiteral("book.xls"), "not read by the fake"));
  EXPECT_EQ(lResult.vImporter, "KDNET");
  EXPECT_EQ(lResult.vEvents, QStringList({"clear 1 0", "addpartno 7QX2",
                                          "cond KPG=PG1 P=7QX2 S1/1 NP=123,45 CUR=EUR", "custpartno 7QX2 "}));
}

TEST_F(LMRConditionsImport, ProgressAndUnboundHooks) {
  // Bound by hand and not through Bind, so the hooks that store or look up data stay empty.
  // Calling an empty std::function would throw, so the importer has to cope with unset hooks.
  TLMRConditionImportINT lInt;
  lInt.OnCreateNormalizer = [] { return std::make_unique<TFakeNormalizer>(); };
  QStringList lProgress;
  lInt.OnProgressStart = [&](int pMax) { lProgress << QStringLiteral("start %1").arg(pMax); };
  lInt.OnProgressStep = [&] { lProgress << QStringLiteral("step"); };
  lInt.OnProgressStop = [&] { lProgress << QStringLiteral("stop"); };
  ASSERT_TRUE(
      lInt.InitDataHandle(Write(QStringLiteral("p.csv"), kIntHeader + "A;;;;;;;1;1;;\r\nB;;;;;;;1;1;;\r\n"),
                          QString(), QString(), false));
  lInt.InitSettings(cisAddMissingPartNo, QString(), QString());
  // True says that the importer recognised and read the file, even though no row could be stored.
  ASSERT_TRUE(lInt.Import());
  // The maximum is 100 although the file has two rows. There is one step per data row and none for
  // the header.
  EXPECT_EQ(lProgress, QStringList({"start 100", "step", "step", "stop"}));
  // Nothing bound stores nothing: every row is an error.
  EXPECT_EQ(lInt.Lines(), 2);
  EXPECT_EQ(lInt.LinesError(), 2);
  EXPECT_EQ(lInt.LinesAdded(), 0);
}

TEST_F(LMRConditionsImport, AnOverlongLineEndsTheReadAsAnError) {
  // A normal row, then a line ten bytes over the limit, then another normal row. The last one
  // shows whether reading resumes after the overlong line.
  QByteArray lBytes = kIntHeader + "7QX2;;;;;;;1;1;;\r\n";
  lBytes += QByteArray(TCommonImportFileHandleCSV::kMaxLineBytes + 10, '7') + "\r\n8ZZ1;;;;;;;1;1;;\r\n";
  TLMRConditionImportINT lInt;
  QStringList lEvents;
  Bind(lInt, lEvents);
  ASSERT_TRUE(lInt.InitDataHandle(Write(QStringLiteral("long.csv"), lBytes), QString(), QString(), false));
  // Import still returns true after the broken read. A caller has to ask ReadFailed() to learn
  // that the rest of the file was not read.
  ASSERT_TRUE(lInt.Import());
  EXPECT_TRUE(lInt.ReadFailed());
  // Only the row before the overlong line counts as read; neither that line nor the 8ZZ1 row
  // behind it is included.
  EXPECT_EQ(lInt.Lines(), 1);
  EXPECT_EQ(lInt.LinesError(), 1);
  EXPECT_FALSE(lEvents.join(QLatin1Char('|')).contains(QLatin1String("8ZZ1")));
}

}  // namespace
