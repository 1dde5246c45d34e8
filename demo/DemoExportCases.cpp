/*
 * Turns a fixed list of hand-made articles into database rows, pictures and rebate conditions for
 * the export tests. Cases() is the shared source: the article rows, the text rows and the article
 * count all come from it. Prices, price group names and rebates sit in tables of their own, tied
 * to the cases only by part number or price group key, and nothing checks that they match. Each
 * writer fills the inserter it is given and ends a row with insert(), so the caller has to pass
 * one that is set up for the right table.
 */
#include "demo/DemoExportCases.h"

#include "demo/DemoArticleRow.h"
#include "demo/DemoContent.h"
#include "demo/DemoPictures.h"
#include "demo/DemoSqlite.h"
#include "demo/DemoUtf8.h"

namespace {

// The cases and DemoExportCasePictures() both take the file names from these constants, so an
// article cannot name a picture that the archive stores under another spelling.
const char kUnderscorePicture[] = "X_8kx_front_links.jpg";
const char kJpegPicture[] = "X8KX_schalter.jpeg";

// A metal's columns, base notation, weight and percent key (0: none).
struct TMetal {
  const char* baseColumn;
  const char* weightColumn;
  const char* percentColumn;
  double base;
  double weight;
  // With 0 the percent column is left out of the row altogether, as for the AL and DY entries
  // below, which get only a base and a weight.
  int percentKey;
};

struct TExportCase {
  const char* partNo;
  // Has to be one of the keys that the price group names and the rebates below use, or the article
  // has neither.
  const char* priceGroup;
  const char* listCode;
  const char* unit;
  int priceQtyCode;  // 1, 10, 100, 1000
  int minOrderQty;
  double weight;  // 0: none
  const char* weightUnit;
  // May be nullptr for an article without a picture; the other text pointers are used unchecked
  // and must be set.
  const char* picture;
  std::vector<TMetal> metals;
  TDemoText text;
};

// Repeats pLine with its %1 replaced by the line number, zero-padded to three digits: 103 lines
// run from "001" to "103". The line break has to be part of pLine, so the text also ends with one.
QString LongText(const QString& pLine, int pLines) {
  QString lText;
  for (int i = 1; i <= pLines; ++i) lText += pLine.arg(i, 3, 10, QLatin1Char('0'));
  return lText;
}

// Built on the first call and then kept, so the reference stays valid for the rest of the run. The
// order matters: an article's EAN is derived from its position, so a case added in the middle
// changes the EANs of all after it.
const std::vector<TExportCase>& Cases() {
  static const std::vector<TExportCase> kCases = {
      {kDemoExportCaseFirst,
       "X81",
       "7",
       "ST",
       1,
       5,
       0.25,
       "KG",
       kUnderscorePicture,
       // The five metals; neodymium by the percent key of width 0.
       {{"RMatBase_CU", "RMatWeight_CU", "RMatPROZ_CU", 150.0, 0.285, 1},
        {"RMatBase_AG", "RMatWeight_AG", "RMatPROZ_AG", 1005.0, 0.002, 3},
        {"RMatBase_AL", "RMatWeight_AL", "RMatPROZ_AL", 225.5, 0.1, 0},
        {"RMatBase_ND", "RMatWeight_ND", "RMatPROZ_ND", 80.0, 0.01, kDemoExportWidthZeroKey},
        {"RMatBase_DY", "RMatWeight_DY", "RMatPROZ_DY", 40.0, 0.005, 0}},
       {S("„Schütz“ für Café; 5 € Aufpreis\r\nzweite Zeile [neu] ™ {Stück}"),
        S("“Contactor” for café; 5 € surcharge\r\nsecond line [new] ™ {piece}")}},
      {kDemoExportCaseDashTwin,
       "X81",
       "7",
       "ST",
       1,
       1,
       0.25,
       "KG",
       nullptr,
       {},
       {S("Unterscheidet sich nur durch den Bindestrich"), S("Differs by the dash only")}},
      {"8KX1 200-0BB00",
       "X82",
       "7",
       "P",
       2,
       1,
       0.5,
       "KG",
       kUnderscorePicture,
       {},
       {LongText(S("Zeile %1 der Beschreibung mit Zubehör\r\n"), 103),
        LongText(S("Line %1 of the description with accessories\r\n"), 103)}},
      {"8KX1 300-0CC00",
       "X82",
       "Q",  // a list code the surcharge rules exclude
       "PK",
       1,
       1,
       1.5,
       "",  // a weight without unit
       kJpegPicture,
       {{"RMatBase_CU", "RMatWeight_CU", "RMatPROZ_CU", 150.0, 0.5, 0}},
       {S("Sicherungslasttrennschaltergrundgeräte-Baugruppe für Sammelschienensysteme 60 mm"),
        S("Fuse-switch-disconnector-base-unit-assembly for busbar systems 60 mm")}},
      {"8KX1 400-0DD00",
       "X83",
       "7",
       "SZ",
       3,
       1,
       0.25,
       "KG",
       nullptr,
       {},
       {S("Ohne Preis"), S("Without price")}},
      {"8KX1 500-0EE00",
       "X83",
       "7",
       "M",
       4,
       100,
       12.5,
       "G",
       nullptr,
       {},
       {S("Kabel in Metern, Preis auf Anfrage"), S("Cable by the metre, price on request")}},
      // Article parts with open options: exported only when asked.
      {"8KX1 600-0FF00.X",
       "X81",
       "7",
       "ST",
       1,
       1,
       0.25,
       "KG",
       nullptr,
       {},
       {S("Teil mit offenen Optionen"), S("Part with open options")}},
      {"8KX1 700+ZX",
       "X81",
       "7",
       "ST",
       1,
       1,
       0.25,
       "KG",
       nullptr,
       {},
       {S("Teil mit Plus"), S("Part with plus")}},
      {"8KX1 800%",
       "X81",
       "7",
       "ST",
       1,
       1,
       0.25,
       "KG",
       nullptr,
       {},
       {S("Teil mit Prozent"), S("Part with percent")}},
  };
  return kCases;
}

// Price rows: list price of many decimals, a net price, on request (NULL)
// and none for "8KX1 400-0DD00".
struct TExportPrice {
  // Must repeat a part number of Cases() exactly. A case without a row here simply has no price.
  const char* partNo;
  // Together with qty this forms the scale: the first article costs 0.285 from quantity 1 (scale
  // 1) and 0.275 from quantity 10 (scale 2).
  int scaleNo;
  int qty;
  double price;  // below 0: on request
  bool net;
};
const TExportPrice kPrices[] = {
    {kDemoExportCaseFirst, 1, 1, 0.285, false},
    {kDemoExportCaseFirst, 2, 10, 0.275, false},
    {kDemoExportCaseDashTwin, 1, 1, 12.5, false},
    {"8KX1 200-0BB00", 1, 1, 40.0, true},
    {"8KX1 300-0CC00", 1, 1, 1234.5678, false},
    {"8KX1 500-0EE00", 1, 1, -1, false},
    {"8KX1 600-0FF00.X", 1, 1, 12.5, false},
    {"8KX1 700+ZX", 1, 1, 12.5, false},
    {"8KX1 800%", 1, 1, 12.5, false},
};

}  // namespace

// Counts articles, not rows: the parts with open options are included, while languages and price
// scales add nothing.
int DemoExportCaseArticleCount() { return int(Cases().size()); }

// One row per case. DemoSetArticleRow fills the common columns, the metal columns are added to the
// same pending row, and the single insert() at the end writes it, so further columns have to be
// set before that call.
void DemoWriteExportArticles(TDemoInserter& pIns) {
  int lIndex = 0;
  for (const TExportCase& c : Cases()) {
    // In-store EANs of a range no family or other case uses.
    const QString lEan12 = QStringLiteral("2009991%1").arg(++lIndex, 5, 10, QLatin1Char('0'));
    // The second weight is derived as 1.2 times the first: 0.25 gives 0.3, and a weight of 0 stays
    // 0.
    DemoSetArticleRow(pIns, {c.partNo, "EXPORT", c.priceGroup, c.listCode, kDemoExportProductGroup, "G8X",
                             c.unit, c.priceQtyCode, c.minOrderQty, 1, "85364900", "B", c.weight,
                             c.weight * 1.2, S(c.weightUnit), c.picture ? S(c.picture) : QString(), lEan12});
    // Set for every article, so one without metals says so explicitly; the code and the flag on
    // the next line are left unset for it.
    pIns.set("UseRMatData", !c.metals.empty());
    if (!c.metals.empty()) pIns.set("RMatCode", "1").set("RMatAbs", true);
    for (const TMetal& m : c.metals) {
      // The column names come from the case data, so a new metal needs an entry in Cases() but no
      // change here.
      pIns.set(m.baseColumn, m.base).set(m.weightColumn, m.weight);
      if (m.percentKey > 0) pIns.set(m.percentColumn, m.percentKey);
    }
    pIns.insert();
  }
}

// Writes one row per case and language. The short description is the long one up to its first
// carriage return, so the first case gives "„Schütz“ für Café; 5 € Aufpreis", and a text without
// one is taken whole. A break made of "\n" alone would not cut it. Languages other than EN get the
// German picture subtitle.
void DemoWriteExportTexts(TDemoInserter& pIns) {
  for (const TExportCase& c : Cases())
    for (const QString& lLang : DemoLanguages())
      pIns.set("PartNo", c.partNo)
          .set("LangISO", lLang)
          .set("DescriptionLong", c.text.in(lLang))
          .set("DescriptionShort", c.text.in(lLang).section(QLatin1Char('\r'), 0, 0))
          .set("DescriptionSearch", QString::fromUtf8(c.partNo))
          .set("ImageSubtitle",
               lLang == QLatin1String("EN") ? S("Front view; “left”") : S("Ansicht „vorne“; links"))
          .insert();
}

void DemoWriteExportPrices(TDemoInserter& pIns) {
  for (const TExportPrice& p : kPrices) {
    pIns.set("PartNo", p.partNo)
        .set("PriceType", "LP2")
        .set("PCurrency", "EUR")
        .set("ScaleNo", p.scaleNo)
        .set("PriceScale", p.qty)
        .set("IsNetprice", p.net)
        .set("Encrypted", false);
    // A default TDemoValue stands for NULL, the price on request; 8KX1 500-0EE00 has -1 and takes
    // this way. A price of 0 would be written as the number 0.
    if (p.price < 0)
      pIns.set("Price", TDemoValue());
    else
      pIns.set("Price", p.price);
    pIns.insert();
  }
}

void DemoWriteExportPriceGroupNames(TDemoInserter& pIns) {
  const struct {
    const char* key;
    const char* de;
    const char* en;
  } kNames[] = {{"X81", "Schütze; „klein“", "Contactors; “small”"},
                {"X82", "Leistungsschalter für Anlagen- und Motorschutz bis 100 A",
                 "Circuit breakers for system and motor protection up to 100 A"},
                {"X83", "Leitungen", "Cables"}};
  // The two languages are written out here instead of being taken from DemoLanguages(), so a
  // further language needs its own column in kNames and its own insert.
  for (const auto& n : kNames) {
    pIns.set("PKey", n.key).set("LangISO", "DE").set("Text", S(n.de)).insert();
    pIns.set("PKey", n.key).set("LangISO", "EN").set("Text", S(n.en)).insert();
  }
}

// One entry per file name, not per article: two cases share the underscore picture.
std::vector<std::pair<QString, QByteArray>> DemoExportCasePictures() {
  return {{S(kUnderscorePicture), DemoPicture(TDemoPictureKind::Device, 0x8A5A2C, 120, 90, 3)},
          {S(kJpegPicture), DemoPicture(TDemoPictureKind::Device, 0x2C8A5A, 120, 90, 5)}};
}

// A negative second rebate means there is none, while 0 is a rebate of zero: X82 has only its
// 12.5, X83 has 3 and an explicit 0.
const std::vector<TDemoExportRebate>& DemoExportRebates() {
  static const std::vector<TDemoExportRebate> kRebates = {
      {"X81", 10.0, 5.0}, {"X82", 12.5, -1}, {"X83", 3.0, 0.0}};
  return kRebates;
}
