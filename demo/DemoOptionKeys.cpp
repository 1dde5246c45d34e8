/*
 * Supplies the option keys, short data and number shapes of the demo's configurable base numbers
 * and writes them to the catalogue database. The content sits in static lists, and
 * DemoOptionKeySchemas describes the tables that DemoWriteOptionKeyTables fills from them. Option
 * keys and short data have the same three-table form, so one set of helpers serves both, steered
 * by a TOptionTables value. Keys, position columns and shapes describe the same character
 * positions in three notations, so a change to one usually needs the others changed too.
 */
#include "demo/DemoOptionKeys.h"

#include "demo/DemoArticleCases.h"
#include "demo/DemoReleaseDatabases.h"
#include "demo/DemoUtf8.h"

namespace {

using K = TDemoColumnKind;

const char* const kPositionColumns[] = {"ABD", "ABE", "ABF", "ABG", "ABH", "ABJ", "ABK",
                                        "ABL", "ABM", "ABN", "ABP", "ABQ", "ABR", "ABZ"};

// German comes first; swapped arguments would compile unnoticed.
TDemoText T(const char* pDe, const char* pEn) { return {S(pDe), S(pEn)}; }

// An ABX row: the base number and its position columns (attribute and
// compare length); the other columns stay empty.
struct TAbxRow {
  const char* partNo;
  // The first string must be one of kPositionColumns. The second joins a three-letter attribute
  // and a two-digit compare length: "KVG06" means keys that begin with "KVG" and repeat six
  // characters of the number. "KVG8KV5212" is thus "KVG", the six characters "8KV521" and the
  // value "2" for position 7.
  std::vector<std::pair<const char*, const char*>> positions;
};

const std::vector<TAbxRow>& AbxRows() {
  static const std::vector<TAbxRow> kRows = {
      // 8KV521.0..000.A0: positions 7, 9-10 (two characters wide), 14 and Z
      // options; every key repeats the first six characters.
      {kDemoCaseOptionBase, {{"ABG", "KVG06"}, {"ABJ", "KVJ06"}, {"ABP", "KVP06"}, {"ABZ", "KVZ06"}}},
      // 8KV6120.AB000.B0: positions 8 and 14; a compare length of 1 is no position.
      {kDemoCaseOptionBaseSequence, {{"ABH", "KWH07"}, {"ABP", "KWP07"}, {"ABZ", "KWZ01"}}},
      // 8KV620..AA000AB0: one value two characters wide at 7-8.
      {kDemoCaseOptionBaseWide, {{"ABG", "KXG06"}}},
  };
  return kRows;
}

// The tables of option keys or of short data.
struct TOptionTables {
  const char* records;
  const char* texts;
  const char* prices;
  // The column that holds the key in the records, texts and prices alike, so that the three can be
  // joined.
  const char* key;
  // Tested both where the schema is built and where rows are written; the two must agree, or an
  // insert would name a column the table lacks.
  bool withValue;
};
const TOptionTables kCompletionTables{"XDS_Completions", "XDS_CompletionTexts", "XDS_CompletionPrices",
                                      "ZDXG_ZUKEY", true};
const TOptionTables kShortDataTables{"XDS_ShortData", "XDS_ShortDataTexts", "XDS_ShortDataPrices", "PartNo",
                                     false};

// The records of option keys or short data: the key, for option keys the
// value ("ZDXG_AERKY"), and the article columns the loader reads.
TDemoTableSchema OptionRecords(const TOptionTables& t) {
  // The key column comes first and its name varies, so the list starts with it and the common
  // article columns are appended.
  std::vector<TDemoColumn> tColumns = {{t.key, K::KeyText}};
  if (t.withValue) tColumns.push_back({"ZDXG_AERKY", K::Text});
  for (const TDemoColumn& tColumn : std::vector<TDemoColumn>{{"PriceGroup", K::Text},
                                                             {"ListCode", K::Text},
                                                             {"PriceQty", K::Integer},
                                                             {"PriceQtyUnit", K::Text},
                                                             {"DeliveryClass", K::Text},
                                                             {"Weight", K::Real},
                                                             {"GrossWeight", K::Real},
                                                             {"WeightUnit", K::Text}})
    tColumns.push_back(tColumn);
  return {QString::fromLatin1(t.records), tColumns, {QString::fromLatin1(t.key)}, {}};
}

// A key has one row per language, hence the language is part of the table's key.
TDemoTableSchema OptionTexts(const TOptionTables& t) {
  return {QString::fromLatin1(t.texts),
          {{t.key, K::KeyText}, {"LangISO", K::KeyText}, {"DescriptionLong", K::Text}},
          {QString::fromLatin1(t.key), QStringLiteral("LangISO")},
          {}};
}

// Records, texts and list prices of option keys or short data.
void WriteOptionRecords(TDemoDatabase& pDB, const std::vector<TDemoOptionKey>& pKeys,
                        const TOptionTables& t) {
  // The same zukey goes into all three tables. A key listed twice would collide in the records,
  // where it alone identifies the row.
  const auto& tS = DemoOptionKeySchemas();
  DemoWriteTable(pDB, tS, t.records, [&](TDemoInserter& pIns) {
    for (const TDemoOptionKey& tKey : pKeys) {
      pIns.set(t.key, tKey.zukey);
      if (t.withValue) pIns.set("ZDXG_AERKY", tKey.aerky);
      pIns.set("PriceGroup", "P8K")
          .set("ListCode", "8")
          .set("PriceQty", 1)
          .set("PriceQtyUnit", "ST")
          .set("DeliveryClass", tKey.delivery)
          .set("Weight", tKey.weightKg)
          .set("GrossWeight", tKey.weightKg)
          .set("WeightUnit", "KG")
          .insert();
    }
  });
  DemoWriteTable(pDB, tS, t.texts, [&](TDemoInserter& pIns) {
    // Each key gets a row for every language that DemoLanguages returns.
    for (const TDemoOptionKey& tKey : pKeys)
      for (const QString& tLang : DemoLanguages())
        pIns.set(t.key, tKey.zukey)
            .set("LangISO", tLang)
            .set("DescriptionLong", tKey.text.in(tLang))
            .insert();
  });
  DemoWriteTable(pDB, tS, t.prices, [&](TDemoInserter& pIns) {
    // A price of 0 means that no row is written: "KVG8KV5210" has a record and texts but no price,
    // while "KVG8KV5212" gets 4.50 of type "LP2".
    for (const TDemoOptionKey& tKey : pKeys)
      if (tKey.price > 0)
        pIns.set(t.key, tKey.zukey)
            .set("PriceType", tKey.priceType)
            .set("PCurrency", "EUR")
            .set("ScaleNo", 1)
            .set("PriceScale", 1)
            .set("Price", tKey.price)
            .insert();
  });
}

}  // namespace

// A key spells out the number from its first character up to the position it describes, with "."
// where any value fits, and ends in the value it writes. "KVJ8KV52120AB" needs "2" at position 7
// and writes "AB" at 9-10, whereas "KVJ8KV521.0AB" accepts any value at 7. For these keys aerky
// must equal the ending of zukey; Z options leave it empty. Rows that stop after the price take
// the delivery class "C", 0.01 kg and price type "LP2" from the struct's defaults.
const std::vector<TDemoOptionKey>& DemoOptionKeys() {
  static const std::vector<TDemoOptionKey> kKeys = {
      // Position 7: completions, and an ATGA option writing "9".
      {"KVG8KV5210", "0", T("Stößel", "Plunger"), 0},
      {"KVG8KV5211", "1", T("Rollenstößel", "Roller plunger"), 0},
      {"KVG8KV5212", "2", T("Rollenhebel", "Roller lever"), 4.50, "C", 0.02},
      {"KVGL1A_8KV5219", "9", T("Sonderbetätiger nach Angabe", "Special actuator as specified"), 12.00},
      // Positions 9-10: "BA" only with the roller plunger; with the roller
      // lever a more specific key describes "AB".
      {"KVJ8KV521.0AB", "AB", T("1 Schließer + 1 Öffner", "1 NO + 1 NC"), 0},
      {"KVJ8KV521.0AC", "AC", T("2 Öffner", "2 NC"), 0},
      {"KVJ8KV52110BA", "BA", T("2 Schließer, nur mit Rollenstößel", "2 NO, roller plunger only"), 0},
      {"KVJ8KV52120AB", "AB", T("1 Schließer + 1 Öffner, verstärkt", "1 NO + 1 NC, reinforced"), 2.00},
      // Position 14: enclosures, and an ATGA option writing "Z".
      {"KVP8KV521.0..000A", "A", T("Kunststoffgehäuse", "Plastic enclosure"), 0},
      {"KVP8KV521.0..000B", "B", T("Metallgehäuse", "Metal enclosure"), 6.00, "D", 0.25},
      {"KVP8KV521.0..000C", "C", T("Edelstahlgehäuse", "Stainless steel enclosure"), 15.00, "40", 0.30},
      {"KVPN1A_8KV521.0..000Z", "Z", T("Gehäuse in Sonderfarbe", "Enclosure in a special colour"), 9.00},
      // Only with the roller plunger at 7.
      {"KVPR1A_8KV52110..000Z", "Z",
       T("Gehäuse mit Rollenschutz, nur mit Rollenstößel",
         "Enclosure with roller guard, roller plunger only"),
       7.50},
      // Z options; C03 only with the metal enclosure, Y05 with free text.
      {"KVZA01_8KV521", "", T("Schutzart IP67", "Degree of protection IP67"), 3.00},
      {"KVZB02_8KV521", "", T("Vergoldete Kontakte", "Gold-plated contacts"), 5.00},
      {"KVZC03_8KV521.0..000B", "",
       T("Erdungsklemme (nur Metallgehäuse)", "Earthing terminal (metal enclosure only)"), 0},
      {"KVZY05_8KV521", "", T("Beschriftung nach Angabe", "Labelling as specified"), 1.50},
      // 8KV6120.AB000.B0: the light's colour at 8, its voltage at 14.
      {"KWH8KV61201", "1", T("LED weiß", "LED white"), 0},
      {"KWH8KV61202", "2", T("LED rot", "LED red"), 0},
      {"KWH8KV61203", "3", T("LED grün", "LED green"), 0},
      {"KWP8KV6120.AB000A", "A", T("24 V AC/DC", "24 V AC/DC"), 0},
      {"KWP8KV6120.AB000C", "C", T("230 V AC", "230 V AC"), 3.20},
      // 8KV620..AA000AB0: the buzzer's voltage.
      {"KXG8KV62012", "12", T("12 V DC", "12 V DC"), 0},
      {"KXG8KV62024", "24", T("24 V DC", "24 V DC"), 0},
      {"KXG8KV62048", "48", T("48 V DC", "48 V DC"), 1.10},
  };
  return kKeys;
}

// Positions are counted without the hyphens. "8KV5212-0..00-0BA0" asks for "2" at 7 and "B" at 14,
// the roller lever in the metal enclosure, and leaves the contacts at 9-10 open. Delivery class
// and weight are spelled out because the price type follows them in the struct. The protective cap
// has price 0 and so gets no price row.
const std::vector<TDemoOptionKey>& DemoShortDataKeys() {
  static const std::vector<TDemoOptionKey> kKeys = {
      // "." where the record holds for any value of the position (J, K, P).
      {"8KV5212-0..00-0BA0", "",
       T("Montagesatz für Rollenhebel im Metallgehäuse", "Mounting kit for roller lever in metal enclosure"),
       8.00, "C", 0.01, kDemoShortDataPriceType},
      {"8KV5211-0..00-0.A0", "", T("Schutzkappe für Rollenstößel", "Protective cap for roller plunger"), 0,
       "C", 0.01, kDemoShortDataPriceType},
      {"8KV6120-3.B00-0.B0", "", T("Klare Linse für LED grün", "Clear lens for green LED"), 0.80, "C", 0.01,
       kDemoShortDataPriceType},
  };
  return kKeys;
}

const std::vector<TDemoTableSchema>& DemoOptionKeySchemas() {
  // Built once, on the first call; callers share the result by reference.
  static const std::vector<TDemoTableSchema> kSchemas = [] {
    std::vector<TDemoColumn> tAbx = {{"PartNo", K::KeyText}};
    // The columns come from kPositionColumns, so a position added to AbxRows must have its column
    // in that array.
    for (const char* tColumn : kPositionColumns) tAbx.push_back({tColumn, K::Text});
    return std::vector<TDemoTableSchema>{
        {QStringLiteral("XDS_KTAB"),
         {{"PNKey", K::KeyText}, {"Sequenz", K::Text}, {"PartNoShape", K::Text}},
         {},
         {{QStringLiteral("PNKey")}}},
        {QStringLiteral("XDS_ETAB"),
         {{"PNKey", K::KeyText}, {"SequenzNo", K::Text}, {"MatchingKey", K::Text}, {"PartNoShape", K::Text}},
         {},
         {{QStringLiteral("PNKey")}}},
        {QStringLiteral("XDS_ABXFlat"), tAbx, {QStringLiteral("PartNo")}, {}},
        OptionRecords(kCompletionTables),
        OptionTexts(kCompletionTables),
        DemoPricesSchema(kCompletionTables.prices, kCompletionTables.key),
        OptionRecords(kShortDataTables),
        OptionTexts(kShortDataTables),
        DemoPricesSchema(kShortDataTables.prices, kShortDataTables.key),
        {QStringLiteral("ORGID_Praef"),
         {{"OrgID_IN", K::KeyText}, {"OrgID_OUT", K::Text}},
         {QStringLiteral("OrgID_IN")},
         {}},
    };
  }();
  return kSchemas;
}

// Works on its own copy of the list and keeps the given schemas in front, in their order.
std::vector<TDemoTableSchema> DemoWithOptionKeySchemas(std::vector<TDemoTableSchema> pSchemas) {
  for (const TDemoTableSchema& tSchema : DemoOptionKeySchemas()) pSchemas.push_back(tSchema);
  return pSchemas;
}

// The single writes are not checked one by one; their outcome is read from pDB.ok() at the end.
bool DemoWriteOptionKeyTables(TDemoDatabase& pDB) {
  const auto& tS = DemoOptionKeySchemas();
  DemoWriteTable(pDB, tS, "XDS_KTAB", [](TDemoInserter& pIns) {
    // The dots of the shape mark the open characters: 7, 9-10 and 14 of 16, the same positions
    // that the first row of AbxRows names with ABG, ABJ and ABP.
    pIns.set("PNKey", "8KV5").set("Sequenz", "").set("PartNoShape", "XXXXXX.X..XXX.XX").insert();
    // No shape is set here, because "8KV6" takes its shapes from the sequence list in XDS_ETAB.
    pIns.set("PNKey", "8KV6").set("Sequenz", "Z0").insert();
    // A sequence schema whose list is missing.
    pIns.set("PNKey", "8KV7").set("Sequenz", "Z0").insert();
  });
  DemoWriteTable(pDB, tS, "XDS_ETAB", [](TDemoInserter& pIns) {
    // The numbers are text: "10" comes after "2".
    struct TRow {
      const char* no;
      const char* mask;
      const char* shape;
    };
    // With "+" as any character, mask "10" also covers what "1" and "2" cover, so the order of
    // trial decides. In numeric order an "8KV62" number meets "2" first and has 7-8 open. In text
    // order "10" would come before "2", and the same number would have position 14 open instead.
    // All masks and shapes are 16 characters long.
    const TRow kRows[] = {{"1", "8KV61+++++++++++", "XXXXXXX.XXXXX.XX"},
                          {"10", "8KV6++++++++++++", "XXXXXXXXXXXXX.XX"},
                          {"2", "8KV62+++++++++++", "XXXXXX..XXXXXXXX"}};
    for (const TRow& tRow : kRows)
      pIns.set("PNKey", "8KV6")
          .set("SequenzNo", tRow.no)
          .set("MatchingKey", tRow.mask)
          .set("PartNoShape", tRow.shape)
          .insert();
  });
  DemoWriteTable(pDB, tS, "XDS_ABXFlat", [](TDemoInserter& pIns) {
    for (const TAbxRow& tRow : AbxRows()) {
      pIns.set("PartNo", tRow.partNo);
      // Columns the row does not name are not set; the last row of AbxRows sets only ABG.
      for (const auto& [tColumn, tValue] : tRow.positions) pIns.set(tColumn, tValue);
      pIns.insert();
    }
  });
  WriteOptionRecords(pDB, DemoOptionKeys(), kCompletionTables);
  WriteOptionRecords(pDB, DemoShortDataKeys(), kShortDataTables);
  DemoWriteTable(pDB, tS, "ORGID_Praef", [](TDemoInserter& pIns) {
    pIns.set("OrgID_IN", kDemoOrgIDIn).set("OrgID_OUT", kDemoOrgIDOut).insert();
  });
  return pDB.ok();
}
