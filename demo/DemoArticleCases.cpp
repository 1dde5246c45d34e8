/*
 * Fixed tables hold the case articles, their prices and their technical data, and the writers turn
 * them into rows for the release databases. DemoWriteCaseRows picks the writer for a table, and
 * the writer feeds the TDemoInserter it was given, column by column, with an insert closing the
 * row. DemoWriteCustomerCases instead runs SQL on an open customer database, in one transaction
 * that is committed once its statements have succeeded. Both paths encipher with TCryptEngineLMR,
 * whose settings are shared state, so DemoLoadCaseCipher has to run before hidden prices or the
 * hidden rebate are written. The rows refer to one another by part number, so a changed number,
 * price group or scale can alter what another table demonstrates.
 */
#include "demo/DemoArticleCases.h"

#include <QVariantList>
#include <memory>
#include <tuple>

#include "articles/CryptEngineLMR.h"
#include "demo/DemoArticleRow.h"
#include "demo/DemoContent.h"
#include "demo/DemoExportCases.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoLayout.h"
#include "demo/DemoPictures.h"
#include "demo/DemoSqlite.h"
#include "demo/DemoUtf8.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/DeploymentSettings.h"

namespace {

// The key joins two tables: WriteArticle stores it in ImageLink and the Pictures branch of
// DemoWriteCaseRows stores it as PKey. Both must use the same text for the thumbnail to be found.
const char kCasePicture[] = "T_8KV";

// One article's master data and texts. Its prices and technical rows are kept apart in kPrices and
// TecRows and are matched by part number.
struct TCase {
  const char* partNo;
  // A null pointer here or in kmat reaches setText as a null QString, so the pointer itself is
  // never read.
  const char* normalized;  // none: a plain number
  const char* kmat;        // above 0: a configurable base
  const char* priceGroup;
  // The codes 1 to 4 all occur in Cases(), so a change to one article can take a code out of the
  // demo data.
  int priceQtyCode;
  int minOrderQty;
  // An empty string means no delivery class; kDemoCaseGroupScales has it.
  const char* delivery;
  const char* unit;
  TDemoText text;
};

// The list is built at the first call and lives until the program ends, so references and pointers
// into it stay valid. Its size feeds DemoCaseArticleCount, so a new entry is counted without
// further change.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> kCases = {
      {kDemoCasePlain,
       nullptr,
       nullptr,
       "P8K",
       1,
       0,
       "P",
       "ST",
       {S("Prüfklemme 4 mm², grau"), S("Test terminal 4 mm², grey")}},
      {kDemoCaseVariant,
       "8KV12001BB10",
       nullptr,
       "P8K",
       3,
       100,
       "7",
       "ST",
       {S("Kennzeichnungsschild, weiß (100 Stück)"), S("Marking label, white (100 pieces)")}},
      {kDemoCaseBase,
       "8KV13007XX00",
       "5",
       "P8K",
       4,
       1,
       "X",
       "ST",
       {S("Schaltschrankleuchte, konfigurierbar"), S("Cabinet light, configurable")}},
      {kDemoCaseHidden,
       "8KV14002CC20",
       nullptr,
       "P8H",
       1,
       1,
       "D",
       "ST",
       {S("Sondergerät Größe 2 (Preis auf Anfrage)"), S("Special unit size 2 (price on request)")}},
      {kDemoCaseHiddenBroken,
       "8KV14012CC20",
       nullptr,
       "P8H",
       1,
       1,
       "A",
       "ST",
       {S("Sondergerät Größe 2, Ausführung B"), S("Special unit size 2, version B")}},
      {kDemoCaseHiddenNoCondition,
       "8KV14022CC20",
       nullptr,
       "P8H",
       1,
       1,
       "A",
       "ST",
       {S("Sondergerät Größe 2, Ausführung C"), S("Special unit size 2, version C")}},
      {kDemoCaseNetPrice,
       "8KV15003DD30",
       nullptr,
       "P8K",
       2,
       10,
       "B",
       "M",
       {S("Flachbandleitung, Meterware"), S("Ribbon cable, by the metre")}},
      {kDemoCaseNetCondition,
       "8KV17005FF50",
       nullptr,
       "P8K",
       1,
       1,
       "C",
       "ST",
       {S("Hutschienennetzteil 24 V"), S("DIN-rail power supply 24 V")}},
      {kDemoCaseMetal,
       "8KV26004MS40",
       nullptr,
       "P8M",
       1,
       5,
       "B",
       "ST",
       {S("Sammelschienenklemme Kupfer, versilbert"), S("Busbar terminal copper, silver-plated")}},
      {kDemoCaseOnRequest,
       "8KV26206OR60",
       nullptr,
       "P8K",
       1,
       1,
       "C",
       "ST",
       {S("Sonderschaltgerät nach Angabe"), S("Special switching device to specification")}},
      {kDemoCaseGroupScales,
       "8KV18006GG60",
       nullptr,
       "P8G",
       1,
       1,
       "",
       "ST",
       {S("Gehäusedichtung, staffelrabattiert"), S("Housing gasket, scale rebate")}},
      {kDemoCaseOptionBase,
       "8KV521.0..000.A0",
       "7",
       "P8K",
       1,
       1,
       "C",
       "ST",
       {S("Positionsschalter, konfigurierbar"), S("Position switch, configurable")}},
      {kDemoCaseOptionBaseSequence,
       "8KV6120.AB000.B0",
       "7",
       "P8K",
       1,
       1,
       "C",
       "ST",
       {S("Meldeleuchte, konfigurierbar"), S("Indicator light, configurable")}},
      {kDemoCaseOptionBaseWide,
       "8KV620..AA000AB0",
       "7",
       "P8K",
       1,
       1,
       "C",
       "ST",
       {S("Summer, konfigurierbar"), S("Buzzer, configurable")}},
  };
  return kCases;
}

// Kept out of Cases() so that it is neither written to the current article tables nor counted with
// them. Its price is the one row of kPrices with table 0, and kDemoCaseOldArticleCount counts it.
const TCase kOldCase = {kDemoCaseOld,
                        "8KV09009ZZ90",
                        nullptr,
                        "P8K",
                        1,
                        1,
                        "B",
                        "ST",
                        {S("Prüfklemme 2,5 mm² (Auslauf)"), S("Test terminal 2.5 mm² (discontinued)")}};

// How a price is stored: as an amount, enciphered with the installation's
// key, as bytes of the wrong length, or enciphered for another number.
enum class THidden { No, Enciphered, ShortBytes, OtherNumber };

// A price stored as NULL: on request.
constexpr double kOnRequest = -1;

// One row of a price table. The amount is given in plain form here even for a hidden price;
// EncipheredPrice makes the stored bytes when the row is written.
struct TPrice {
  const char* partNo;
  int table;  // 1 or 2: the part of the split price table; 0: the old articles
  const char* type;
  const char* currency;
  // Numbered per article and price type across both price tables. LP1 of kDemoCasePlain has scales
  // 1 and 2 in table 1 and scale 3 in table 2, so a reader needs both tables for the full set.
  int scaleNo;
  int qty;
  // Either the amount, or kOnRequest for NULL. For THidden::ShortBytes the amount has no effect,
  // because the stored bytes are fixed.
  double price;
  bool net;
  // Any value other than No also sets the Encrypted column, so the flag and the form of the stored
  // price change together.
  THidden hidden;
};

// WritePrices goes through this list once per table and keeps its order. For kDemoCasePlain, table
// 1 gets LP1 at 95.00 from 1 and 92.00 from 10, and table 2 gets 88.00 from 50 with the currency
// in lower case.
const TPrice kPrices[] = {
    // List price scales, LP1 split over both tables, a row in another currency.
    {kDemoCasePlain, 1, "LP2", "EUR", 1, 1, 100.00, false, THidden::No},
    {kDemoCasePlain, 1, "LP2", "EUR", 2, 10, 97.00, false, THidden::No},
    {kDemoCasePlain, 1, "LP2", "EUR", 3, 50, 93.00, false, THidden::No},
    {kDemoCasePlain, 1, "LP2", "USD", 4, 100, 99.00, false, THidden::No},
    {kDemoCasePlain, 1, "LP1", "EUR", 1, 1, 95.00, false, THidden::No},
    {kDemoCasePlain, 1, "LP1", "EUR", 2, 10, 92.00, false, THidden::No},
    {kDemoCasePlain, 2, "LP1", "eur", 3, 50, 88.00, false, THidden::No},
    // MC prices beside a list price.
    {kDemoCaseVariant, 1, "LP2", "EUR", 1, 1, 0.0333, false, THidden::No},
    {kDemoCaseVariant, 2, "LP1", "EUR", 1, 1, 0.0320, false, THidden::No},
    {kDemoCaseVariant, 2, "MC1", "EUR", 1, 1, 0.0300, false, THidden::No},
    {kDemoCaseVariant, 1, "MC1", "EUR", 2, 1000, 0.0280, false, THidden::No},
    {kDemoCaseBase, 1, "LP2", "EUR", 1, 1, 250.00, false, THidden::No},
    // Hidden list prices.
    {kDemoCaseHidden, 1, "LP2", "EUR", 1, 1, 100.00, false, THidden::Enciphered},
    {kDemoCaseHidden, 1, "LP2", "EUR", 2, 10, 90.00, false, THidden::Enciphered},
    {kDemoCaseHiddenBroken, 1, "LP2", "EUR", 1, 1, 70.00, false, THidden::ShortBytes},
    {kDemoCaseHiddenBroken, 1, "LP2", "EUR", 2, 10, 65.00, false, THidden::OtherNumber},
    {kDemoCaseHiddenNoCondition, 1, "LP2", "EUR", 1, 1, 80.00, false, THidden::Enciphered},
    // A net price type, and a list price a net price condition replaces.
    {kDemoCaseNetPrice, 1, "LP2", "EUR", 1, 1, 12.50, true, THidden::No},
    {kDemoCaseNetCondition, 1, "LP2", "EUR", 1, 1, 50.00, false, THidden::No},
    {kDemoCaseNetCondition, 1, "LP2", "EUR", 2, 10, 45.00, false, THidden::No},
    {kDemoCaseNetCondition, 1, "LP2", "EUR", 3, 50, 40.00, false, THidden::No},
    {kDemoCaseGroupScales, 1, "LP2", "EUR", 1, 1, 100.00, false, THidden::No},
    {kDemoCaseGroupScales, 1, "LP2", "EUR", 2, 10, 90.00, false, THidden::No},
    {kDemoCaseGroupScales, 1, "LP2", "EUR", 3, 100, 80.00, false, THidden::No},
    {kDemoCaseOld, 0, "LP2", "EUR", 1, 1, 60.00, false, THidden::No},
    {kDemoCaseMetal, 1, "LP2", "EUR", 1, 1, 48.00, false, THidden::No},
    {kDemoCaseMetal, 1, "LP2", "EUR", 2, 10, 45.00, false, THidden::No},
    {kDemoCaseOnRequest, 1, "LP2", "EUR", 1, 1, kOnRequest, false, THidden::No},
    {kDemoCaseOptionBase, 1, "LP2", "EUR", 1, 1, 120.00, false, THidden::No},
    {kDemoCaseOptionBaseSequence, 1, "LP2", "EUR", 1, 1, 45.00, false, THidden::No},
    {kDemoCaseOptionBaseWide, 1, "LP2", "EUR", 1, 1, 38.00, false, THidden::No},
};

// Technical data: tree type, version, node, key values and header captions.
struct TTecRow {
  // Goes into the data row but not into the header row, which describes the tree and no single
  // article.
  const char* partNo;
  int treeType;
  double version;
  const char* node;
  const char* lang;
  // Must have at least as many entries as captions: WriteTecRows counts by captions and reads keys
  // at the same index without a bounds check.
  std::vector<const char*> keys;
  std::vector<const char*> captions;
};

// The same list yields both the data rows and the header rows. Tree type, version, node and
// language together differ in each entry; a second article on the same tree and language would
// write that header twice.
const std::vector<TTecRow>& TecRows() {
  static const std::vector<TTecRow> kRows = {
      // Trees above type 0: the highest type's highest version alone counts.
      {kDemoCasePlain, 3, 2.0, "8KV-T3", "DE", {"4 mm²", "800 V"}, {"Querschnitt", "Bemessungsspannung"}},
      {kDemoCasePlain,
       3,
       1.0,
       "8KV-T3",
       "DE",
       {"2,5 mm²", "690 V", "grau"},
       {"Querschnitt", "Spannung", "Farbe"}},
      {kDemoCasePlain, 1, 1.0, "8KV-T1", "DE", {"Schraube"}, {"Anschlussart"}},
      // Tree type 0: every row, a repeated title keeps its first value,
      // a value of "-" alone is no value.
      {kDemoCaseVariant,
       0,
       1.0,
       "8KV-T0",
       "DE",
       {"S00", "weiß", "S01", "-"},
       {"Baugröße", "Farbe", "Baugröße", "Zulassung"}},
      {kDemoCaseVariant,
       0,
       1.0,
       "8KV-T0",
       "EN",
       {"S00", "white", "S01", "-"},
       {"Size", "Colour", "Size", "Approval"}},
  };
  return kRows;
}

// The precision in the format pads to two digits: 1 gives "Caption01" and 12 gives "Caption12".
QString Column(const char* pPrefix, int pNo) {
  return QString::fromLatin1(pPrefix) + QString::asprintf("%.2d", pNo);
}

// Column names made at run time outlive the inserter.
const char* Name(const QString& pName) {
  // The vector owns the names for the rest of the run. Each name sits in its own allocation, so
  // growth of the vector moves the owning pointers and leaves the character data already handed
  // out in place.
  static std::vector<std::unique_ptr<QByteArray>> sNames;
  // A name already stored is reused, so the list grows with the number of different columns and
  // not with the number of rows. Four captions at most make eight names here, Caption01 to
  // Caption04 and Key01 to Key04.
  for (const auto& lName : sNames)
    if (*lName == pName.toLatin1()) return lName->constData();
  sNames.push_back(std::make_unique<QByteArray>(pName.toLatin1()));
  return sNames.back()->constData();
}

// Gives the bytes to store for a hidden price. The cipher takes the part number as well as the
// amount, so bytes made for one article do not belong to another. The result is empty if no
// fitting bytes can be made for THidden::OtherNumber.
QByteArray EncipheredPrice(const TPrice& pPrice) {
  const TCryptEngineLMR lCrypt;
  QByteArray lData;
  const Currency lAmount = Currency::FromDouble(pPrice.price);
  switch (pPrice.hidden) {
    // The length is passed explicitly, so the array holds exactly these five bytes without the
    // closing zero of the literal.
    case THidden::ShortBytes:
      return QByteArray("\x12\x34\x56\x78\x9a", 5);
    case THidden::OtherNumber:
      // Enciphered for another number: deciphers to no possible amount.
      for (int n = 0; n < 100; ++n) {
        // Tries the numbers OTHER-0 to OTHER-99 in turn. One foreign number is not enough, since
        // its bytes could by chance decipher to a believable amount under the article's own
        // number.
        if (!lCrypt.EncryptPartNoPrice(QStringLiteral("OTHER-%1").arg(n), lAmount, lData))
          return QByteArray();
        // The test deciphers with the article's own number, as a reader of the row would, and
        // accepts the bytes once the result counts as on request.
        if (lCrypt.DecryptPartNoPrice(QString::fromLatin1(pPrice.partNo), lData).vOnRequest) return lData;
      }
      return QByteArray();
    // Reached for THidden::Enciphered: WritePrices stores plain amounts itself and does not call
    // this function for THidden::No.
    default:
      lCrypt.EncryptPartNoPrice(QString::fromLatin1(pPrice.partNo), lAmount, lData);
      return lData;
  }
}

// Writes the rows of kPrices that belong to pTable. The caller must pass an inserter set up for
// that same table, as nothing here names it.
void WritePrices(TDemoInserter& pIns, int pTable) {
  for (const TPrice& p : kPrices) {
    if (p.table != pTable) continue;
    pIns.set("PartNo", p.partNo)
        .set("PriceType", p.type)
        .set("PCurrency", p.currency)
        .set("ScaleNo", p.scaleNo)
        .set("PriceScale", p.qty)
        .set("IsNetprice", p.net)
        .set("Encrypted", p.hidden != THidden::No);
    // On request is tested before the hidden kinds, so the marker -1 is neither stored nor
    // enciphered as an amount. The exact comparison holds because the table uses the same constant
    // and -1 has an exact double value.
    if (p.price == kOnRequest)
      pIns.set("Price", TDemoValue());
    else if (p.hidden == THidden::No)
      pIns.set("Price", p.price);
    else
      pIns.set("Price", EncipheredPrice(p));
    // Closes the row, so the price must have been set in one of the three branches above.
    pIns.insert();
  }
}

// Weights in every unit the grids know: grams, kilograms, tonnes.
struct TWeightCase {
  double value;
  const char* unit;
};
// Comparing as QLatin1String compares the characters, where two plain pointers would compare
// addresses. Cases not named here fall through to 0.125 KG.
TWeightCase Weight(const TCase& c) {
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCaseVariant)) return {12, "G"};
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCaseGroupScales)) return {1.5, "T"};
  return {0.125, "KG"};
}

// Most cases show the large picture of a family the archives hold; the net-price
// case has a thumbnail only and the on-request case no picture at all.
struct TPictureCase {
  // A key into the picture table, stored in ImageLink, whereas large is the name of a picture file
  // and goes to DemoSetArticleRow.
  QString thumbnail;
  QString large;
};
// Null strings stand for a missing picture. A new case gets both pictures unless it is named here.
TPictureCase Pictures(const TCase& c) {
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCaseOnRequest)) return {};
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCaseNetPrice)) return {QLatin1String(kCasePicture), {}};
  return {QLatin1String(kCasePicture), QStringLiteral("P_CONTACTOR.jpg")};
}

// Writes one article row, for the cases and for kOldCase alike. DemoSetArticleRow sets the columns
// it shares with other articles, the calls after it add those special to the cases, and one insert
// closes the row.
void WriteArticle(TDemoInserter& pIns, const TCase& c) {
  const TWeightCase lWeight = Weight(c);
  // In-store EANs of a range no family uses.
  const QString lEan12 = QStringLiteral("2009990%1")
                             .arg(DemoHash(qHash(QLatin1String(c.partNo))) % 100000, 5, 10, QLatin1Char('0'));
  // The EAN has twelve digits: seven fixed ones and a hash of the part number below 100000, padded
  // to five, so that 42 would give 200999000042. The second weight is 12 percent above the first:
  // 12 G goes with 13.44.
  DemoSetArticleRow(pIns, {c.partNo, "CASES", c.priceGroup, "8", "F8K", "G8K", c.unit, c.priceQtyCode,
                           c.minOrderQty, 10, "85369010", c.delivery, lWeight.value, lWeight.value * 1.12,
                           S(lWeight.unit), Pictures(c).large, lEan12});
  pIns.setText("PartNoNormalized", c.normalized ? QString::fromLatin1(c.normalized) : QString())
      .setText("PartNoKMat", c.kmat ? QString::fromLatin1(c.kmat) : QString())
      .set("MasterNode", "8KV-T0")
      .set("Divers1", S("Demo-Fall"))
      .setText("ImageLink", Pictures(c).thumbnail)
      .set("RoHs", "2023-07-01")
      .set("SizeLength", 60.0)
      .set("SizeHeight", 45.0)
      .set("SizeWidth", 6.2)
      .set("SizeUnit", "MM");
  // The UPC and the synonym are set for this one article, so a search by either leads to
  // kDemoCasePlain among the cases.
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCasePlain))
    pIns.set("UPC", "400999000107").set("PartNoSynonym1", "KV-PK4-G");
  // Copper by weight in one piece, silver by the percent table of key 3.
  if (QLatin1String(c.partNo) == QLatin1String(kDemoCaseMetal))
    pIns.set("UseRMatData", true)
        .set("RMatCode", "1")
        .set("RMatAbs", false)
        .set("RMatBase_CU", 150.0)
        .set("RMatWeight_CU", 0.085)
        .set("RMatBase_AG", 500.0)
        .set("RMatPROZ_AG", 3);
  // Must stay behind the optional columns above, which would otherwise miss this article's row.
  pIns.insert();
}

// Writes one row per language of DemoLanguages(). The fixed phrases are English for "EN" and
// German for any other language, so a further language would need its own phrases here.
void WriteTexts(TDemoInserter& pIns, const TCase& c) {
  for (const QString& lLang : DemoLanguages()) {
    const QString lText = c.text.in(lLang);
    // The long text is the short one plus a second line after CR LF. The search text begins with
    // the part number, so it contains the number as well as the words.
    pIns.set("PartNo", c.partNo)
        .set("LangISO", lLang)
        .set("DescriptionLong",
             lText + (lLang == QLatin1String("EN") ? QStringLiteral("\r\nDemo case article")
                                                   : QStringLiteral("\r\nDemo-Fallartikel")))
        .set("DescriptionShort", lText)
        .set("DescriptionSearch", QString::fromLatin1(c.partNo) + QLatin1Char(' ') + lText)
        .set("ImageSubtitle", lLang == QLatin1String("EN") ? QStringLiteral("Illustration similar")
                                                           : QStringLiteral("Abbildung ähnlich"))
        .insert();
  }
}

// Writes header rows or data rows from the same list. With pHeader the CaptionNN columns get the
// filter names; without it CaptionNN and KeyNN both get the article's value. The first entry gives
// "Querschnitt" as Caption01 of the header and "4 mm²" as Caption01 and Key01 of the data row.
void WriteTecRows(TDemoInserter& pIns, bool pHeader) {
  for (const TTecRow& r : TecRows()) {
    pIns.set("TreeType", r.treeType).set("Version", r.version).set("NodeID", r.node).set("LangISO", r.lang);
    if (!pHeader) pIns.set("PartNo", r.partNo);
    // The header names the filters; a row holds each value's code and text.
    for (size_t i = 0; i < r.captions.size(); ++i) {
      // Column numbers start at 1 and the index at 0. Name() supplies a pointer that outlives this
      // statement, which the temporary QString would not.
      pIns.set(Name(Column("Caption", int(i) + 1)), S(pHeader ? r.captions[i] : r.keys[i]));
      if (!pHeader) pIns.set(Name(Column("Key", int(i) + 1)), S(r.keys[i]));
    }
    pIns.insert();
  }
}

// A statement on the installed template; false with the reason.
bool Exec(TDemoContext& pCtx, tDBHandler& pDB, const char* pSQL, const QVariantList& pValues) {
  // The values are bound by position, so their order and number must match the question marks of
  // the statement.
  if (pDB.SQLExecute(QString::fromLatin1(pSQL), pValues)) return true;
  // The error text is taken right after the failure, before the caller's rollback uses the same
  // handler.
  return pCtx.fail(QStringLiteral("Customer cases: %1").arg(pDB.LastErrorText()));
}

}  // namespace

// Adds the same two groups that DemoWriteCaseRows writes for ArticleData. A group added there has
// to be added here too, or the expected number of articles no longer fits.
int DemoCaseArticleCount() { return int(Cases().size()) + DemoExportCaseArticleCount(); }

// Holds for the data table and for the header table, as WriteTecRows writes one row per entry to
// either.
int DemoCaseTecRowCount() { return int(TecRows().size()); }

bool DemoLoadCaseCipher(const TDemoContext& pCtx) {
  // The settings are loaded through the class and not into an object, so the engines created later
  // in EncipheredPrice and DemoWriteCustomerCases use them. The program folder is passed with a
  // closing slash.
  TCryptEngineLMR::LoadSettings(TDeploymentSettings(pCtx.layout.programDir + QLatin1Char('/')));
  return true;
}

// pIns must already be set up for the table that pTable names. The switch has a branch for every
// value and no default, so a compiler that checks enum switches can point out a new value without
// a branch.
void DemoWriteCaseRows(TDemoInserter& pIns, TDemoCaseTable pTable) {
  switch (pTable) {
    case TDemoCaseTable::ArticleData:
      for (const TCase& c : Cases()) WriteArticle(pIns, c);
      DemoWriteExportArticles(pIns);
      break;
    case TDemoCaseTable::ArticleTexts:
      for (const TCase& c : Cases()) WriteTexts(pIns, c);
      DemoWriteExportTexts(pIns);
      break;
    case TDemoCaseTable::Prices1:
      WritePrices(pIns, 1);
      // The export articles have their prices in this first part; the second part gets rows from
      // kPrices alone.
      DemoWriteExportPrices(pIns);
      break;
    case TDemoCaseTable::Prices2:
      WritePrices(pIns, 2);
      break;
    // One article with two classification numbers, told apart by Type and each with its own
    // version.
    case TDemoCaseTable::Classification:
      pIns.set("PartNo", kDemoCasePlain)
          .set("ClassificationKey", "27-37-09-01")
          .set("Type", 1)
          .set("Version", 5.1)
          .insert();
      pIns.set("PartNo", kDemoCasePlain)
          .set("ClassificationKey", "EC000042")
          .set("Type", 3)
          .set("Version", 7.0)
          .insert();
      break;
    case TDemoCaseTable::TecData:
      WriteTecRows(pIns, false);
      break;
    case TDemoCaseTable::TecHeader:
      WriteTecRows(pIns, true);
      break;
    // The braces limit the scope of lJpeg, since later case labels may not jump past its
    // initialisation. PKey repeats the key that the article rows carry in ImageLink.
    case TDemoCaseTable::Pictures: {
      const QByteArray lJpeg = DemoPicture(TDemoPictureKind::Device, 0x3C6E9A, 80, 60, 8);
      pIns.set("PKey", kCasePicture).set("Image", lJpeg).set("ImageSize", qint64(lJpeg.size())).insert();
      break;
    }
    // Leads from the old article to kDemoCasePlain, which is among the current articles, so the
    // successor can be looked up.
    case TDemoCaseTable::Successors:
      pIns.set("PartNo", kDemoCaseOld)
          .set("PartNoSuccessorType", "0")
          .set("PartNoSuccessor", kDemoCasePlain)
          .insert();
      break;
    case TDemoCaseTable::OldArticleData:
      WriteArticle(pIns, kOldCase);
      break;
    case TDemoCaseTable::OldArticleTexts:
      WriteTexts(pIns, kOldCase);
      break;
    // Table number 0 selects the prices of the old articles, which the two current price tables
    // leave out.
    case TDemoCaseTable::OldArticlePrices:
      WritePrices(pIns, 0);
      break;
  }
}

// Expects an open database that already has the tables named in the statements. Conditions come
// first, then the customer article, then the customer part numbers.
bool DemoWriteCustomerCases(TDemoContext& pCtx, tDBHandler& pDB) {
  tDBHandler& lDB = pDB;
  if (!lDB.TransactionStart())
    return pCtx.fail(QStringLiteral("Customer cases: %1").arg(lDB.LastErrorText()));
  const QString lCustomer = QString::fromLatin1(kDemoCustomerNumber);
  const QString lGroup = QString::fromLatin1(kDemoCustomerPriceGroup);
  const QVariant lNull = VarNull();
  // Each statement runs only while lOK is true. After the first failure the rest are skipped, so
  // the reason in pCtx remains that of the statement that failed.
  bool lOK = true;
  // Conditions: customer, price group, part number, base part, scales,
  // a net price and a hidden rebate.
  const char* const kCondition =
      "INSERT INTO Conditions (CustomerNumber, CustomerPriceGroup, PartNo, PartNoBasePart, PGR, ScaleNo, "
      "ScaleQty, Netprice, CurrencyISO, Condition1, Condition2, Condition3, IsHidden) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ?, ?, ?, ?)";
  // A condition with plain values. The fields follow the order of the placeholders in kCondition;
  // Condition3 and IsHidden are missing because they are the same for all these rows.
  struct TCondition {
    // The filled fields say whom and what the condition applies to, and the others are NULL. The
    // base part "8KV1 3" is the beginning of kDemoCaseBase and of no other number in Cases().
    QVariant customer, group, partNo, basePart, pgr;
    int scaleNo, scaleQty;
    // These rows carry either a net price or rebates, not both.
    QVariant net, c1, c2;
  };
  // The rebate scales of P8G start at 1 and 50, the list price scales of kDemoCaseGroupScales at
  // 1, 10 and 100. At quantity 50 the rebate thus moves from 10 to 20 while the list price stays
  // at 90.00, which shows that the two scales are chosen independently.
  const TCondition kConditions[] = {
      {lCustomer, lNull, S(kDemoCasePlain), lNull, lNull, 1, 1, lNull, 10.0, 5.0},
      {lCustomer, lNull, S(kDemoCaseVariant), lNull, lNull, 1, 1, lNull, 50.0, lNull},
      {lCustomer, lNull, S(kDemoCaseNetCondition), lNull, lNull, 1, 1, 42.00, lNull, lNull},
      {lCustomer, lNull, lNull, S("8KV1 3"), lNull, 1, 1, lNull, 20.0, lNull},
      {lCustomer, lNull, lNull, lNull, S("P8K"), 1, 1, lNull, 3.0, lNull},
      {lNull, lGroup, lNull, lNull, S("P8G"), 1, 1, lNull, 10.0, lNull},
      {lNull, lGroup, lNull, lNull, S("P8G"), 2, 50, lNull, 20.0, lNull},
      // The proximity switches of the product tree (price group 62A): their
      // customer price in the grid is below the list price.
      {lCustomer, lNull, lNull, lNull, S("62A"), 1, 1, lNull, 12.0, lNull},
  };
  // The rebates of the export group's price groups, for everyone.
  for (const TDemoExportRebate& r : DemoExportRebates())
    lOK = lOK && Exec(pCtx, lDB, kCondition,
                      {lNull, lNull, lNull, lNull, S(r.priceGroup), 1, 1, lNull, r.first,
                       r.second < 0 ? lNull : QVariant(r.second), lNull, false});
  // NULL and false at the end mark the rebate as not hidden: it stands readable in Condition1 and
  // Condition2.
  for (const TCondition& c : kConditions)
    lOK = lOK && Exec(pCtx, lDB, kCondition,
                      {c.customer, c.group, c.partNo, c.basePart, c.pgr, c.scaleNo, c.scaleQty, c.net, c.c1,
                       c.c2, lNull, false});
  // The hidden rebate's vector is the row's own customer, PGR, LKZ and FAGR.
  QByteArray lRebate;
  const TCryptEngineLMR lCrypt;
  // Enciphered before its row is written, because the statement below binds the finished bytes.
  if (!lCrypt.EncryptCustomerRebate(lCustomer, QString(), QString(), QString(), 15.0, lRebate))
    return pCtx.fail(QStringLiteral("Customer cases: the hidden rebate could not be enciphered"));
  // The bytes go into Condition3 with IsHidden true, while Condition1 and Condition2 stay NULL.
  // The row names kDemoCaseHidden, whose list prices are enciphered too, so that article needs
  // both ciphers to be priced.
  lOK = lOK &&
        Exec(pCtx, lDB, kCondition,
             {lCustomer, lNull, S(kDemoCaseHidden), lNull, lNull, 1, 1, lNull, lNull, lNull, lRebate, true});
  // A customer article with its price and texts, and a customer part number.
  lOK = lOK && Exec(pCtx, lDB,
                    "INSERT INTO CustData_ArticleData (PartNo, PriceGroup, ProductGroup, ListCode, PriceQty, "
                    "PriceQtyUnit, ECCN, AL) VALUES (?, 'PKD', 'FKD', '9', 1, 'ST', 'N', 'N')",
                    {S(kDemoCaseCustomerArticle)});
  // The article has its own CustData_ tables and does not appear in Cases(), so
  // DemoCaseArticleCount leaves it out.
  lOK = lOK &&
        Exec(pCtx, lDB,
             "INSERT INTO CustData_ArticlePrices (PartNo, PriceType, ScaleNo, PriceScale, Price, PCurrency) "
             "VALUES (?, 'LP2', 1, 1, 19.90, 'EUR')",
             {S(kDemoCaseCustomerArticle)});
  // The literals differ in length but decay to const char* inside std::pair. That gives both
  // elements one type, which a braced list in a range loop requires; the tuples further down rely
  // on the same rule.
  for (const auto& [lLang, lText] : {std::pair{"DE", "Haltewinkel nach Kundenzeichnung"},
                                     std::pair{"EN", "Mounting bracket to customer drawing"}})
    lOK =
        lOK && Exec(pCtx, lDB,
                    "INSERT INTO CustData_ArticleTexts (PartNo, LangISO, DescriptionLong, DescriptionSearch) "
                    "VALUES (?, ?, ?, ?)",
                    {S(kDemoCaseCustomerArticle), S(lLang), S(lText), S(lText)});
  // The customer's own numbers for three of the case articles. The part numbers must match those
  // in Cases() exactly, including the blank, for the customer texts to find their article.
  for (const auto& [lPartNo, lCustPartNo, lText] :
       {std::tuple{kDemoCasePlain, kDemoCaseCustPartNo, "Prüfklemme Werk 2"},
        std::tuple{kDemoCaseGroupScales, "WERK-0817", "Überlastrelais Förderband 4"},
        std::tuple{kDemoCaseVariant, "WERK-0816", "Schütz Halle 3, Ersatz"}})
    lOK = lOK && Exec(pCtx, lDB, "INSERT INTO CustomerPartNo (PartNo, CustPartNo, CustText) VALUES (?, ?, ?)",
                      {S(lPartNo), S(lCustPartNo), S(lText)});
  // A failed statement undoes the conditions and customer rows written before it. Exec has already
  // put the reason into pCtx, so returning false is enough.
  if (!lOK) {
    lDB.TransactionRollback();
    return false;
  }
  // The rows become permanent here, so a failed commit is reported like a failed statement.
  if (!lDB.TransactionCommit())
    return pCtx.fail(QStringLiteral("Customer cases: %1").arg(lDB.LastErrorText()));
  return true;
}
