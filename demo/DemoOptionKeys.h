#pragma once
// The option keys of the demo's configurable base numbers, in the catalogue
// database:
//
//   XDS_KTAB     schema heads: "8KV5" of one fixed shape; "8KV6" of a
//                sequence list; "8KV7" of a sequence list without rows
//   XDS_ETAB     the sequence list of "8KV6", numbered 1, 2 and 10 (text)
//   XDS_ABXFlat  the positions of kDemoCaseOptionBase (7, 9-10, 14 and Z
//                options), of kDemoCaseOptionBaseSequence (8 and 14) and of
//                kDemoCaseOptionBaseWide (7-8)
//   XDS_Completions, XDS_CompletionTexts, XDS_CompletionPrices
//                the option keys: completions, ATGA options and Z options,
//                one of them with free text, keys that hold only for some
//                values of another position, and a more specific key beside
//                a general one; German and English texts, some with a price
//   XDS_ShortData, XDS_ShortDataTexts, XDS_ShortDataPrices
//                short data: records for complete numbers, "." where any
//                value of the position fits; their price type "ZSD" is one
//                the base numbers lack
//   ORGID_Praef  supplier org ids and the org ids that replace them in a
//                classified article
//
// The base numbers themselves are case articles (DemoArticleCases.h).
#include <vector>

#include "demo/DemoContent.h"
#include "demo/DemoSqlite.h"

// One option key: the key, the value it writes at its position (empty for
// Z options), its description, its price (0: none) of the price type, its
// delivery class or days and its weight in kg (net and gross).
struct TDemoOptionKey {
  const char* zukey;
  const char* aerky;
  TDemoText text;
  double price;
  const char* delivery = "C";
  double weightKg = 0.01;
  const char* priceType = "LP2";
};

const std::vector<TDemoTableSchema>& DemoOptionKeySchemas();
// The schemas with the option-key tables appended.
std::vector<TDemoTableSchema> DemoWithOptionKeySchemas(std::vector<TDemoTableSchema> pSchemas);
// The option keys of the base numbers, in key order per base number.
const std::vector<TDemoOptionKey>& DemoOptionKeys();
// The short-data keys (readable numbers); no value.
const std::vector<TDemoOptionKey>& DemoShortDataKeys();
bool DemoWriteOptionKeyTables(TDemoDatabase& pDB);

// The short data's price type.
inline constexpr char kDemoShortDataPriceType[] = "ZSD";
// A supplier org id and its replacement (ORGID_Praef).
inline constexpr char kDemoOrgIDIn[] = "4400017";
inline constexpr char kDemoOrgIDOut[] = "4400093";
