#pragma once
// A handful of demo articles beside the generated families, each showing a
// case the article loader and pricing know: every kind of order number
// (plain, variant, configurable base, configurable bases with option keys,
// customer article, old article only in "OldData_"), every price quantity
// code and delivery class (and none), weights in grams, kilograms and
// tonnes, list price scales split over the two price
// tables, a row in another currency, MC prices, hidden list prices
// enciphered with the installation's own key, net prices, technical data
// of several trees, classification numbers, a successor and a customer
// part number, a metal article with a minimum order quantity and a list
// price on request; and, in the release's customer database beside the
// demo customer, conditions for that customer (customer, price group, part
// number, base part, scales, a net price, a hidden rebate), a customer
// article and a customer part number.
// The numbers are invented ("8KV…") and no family produces them.
#include <QString>
#include <vector>

class TDemoContext;
class TDemoInserter;
class tDBHandler;

inline constexpr char kDemoCasePlain[] = "8KV1 100-0AA00";
inline constexpr char kDemoCaseVariant[] = "8KV1 200-1BB10";
inline constexpr char kDemoCaseBase[] = "8KV1 300-7XX00";
inline constexpr char kDemoCaseHidden[] = "8KV1 400-2CC20";
inline constexpr char kDemoCaseHiddenBroken[] = "8KV1 401-2CC20";
inline constexpr char kDemoCaseHiddenNoCondition[] = "8KV1 402-2CC20";
inline constexpr char kDemoCaseNetPrice[] = "8KV1 500-3DD30";
inline constexpr char kDemoCaseNetCondition[] = "8KV1 700-5FF50";
inline constexpr char kDemoCaseGroupScales[] = "8KV1 800-6GG60";
// Copper by weight and silver by percent (MS, MSCU, MSAG once priced), a
// minimum order quantity of 5 and delivery class B.
inline constexpr char kDemoCaseMetal[] = "8KV2 600-4MS40";
// A list price on request (NULL amount).
inline constexpr char kDemoCaseOnRequest[] = "8KV2 620-6OR60";
inline constexpr char kDemoCaseOld[] = "8KV0 900-9ZZ90";
// Configurable base numbers, in their readable form, with option keys
// (DemoOptionKeys.h): of a fixed schema, and two of a sequence schema.
inline constexpr char kDemoCaseOptionBase[] = "8KV521.-0..00-0.A0";
inline constexpr char kDemoCaseOptionBaseSequence[] = "8KV6120-.AB00-0.B0";
inline constexpr char kDemoCaseOptionBaseWide[] = "8KV620.-.AA00-0AB0";
// A configured number of kDemoCaseOptionBase: no article of its own, its
// values come from the option keys.
inline constexpr char kDemoCaseConfigured[] = "8KV5212-0AB00-0BA0";
inline constexpr char kDemoCaseCustomerArticle[] = "KD-4711-A";
inline constexpr char kDemoCaseCustPartNo[] = "WERK-0815";

// The price group of the demo customer (kDemoCustomerNumber of
// DemoInstallation.h).
inline constexpr char kDemoCustomerPriceGroup[] = "A";

// The tables of the release databases that hold rows of the case articles.
enum class TDemoCaseTable {
  ArticleData,
  ArticleTexts,
  Prices1,
  Prices2,
  Classification,
  TecData,
  TecHeader,
  Pictures,
  Successors,
  OldArticleData,
  OldArticleTexts,
  OldArticlePrices,
};

// The case articles of the "Data_" family, and of the "OldData_" family
// (each with a successor).
int DemoCaseArticleCount();
inline constexpr int kDemoCaseOldArticleCount = 1;
// Rows the case articles add to the technical data and to their headers.
int DemoCaseTecRowCount();
// Writes the case rows of one table; hidden prices are enciphered with the
// cipher settings of the installation (loaded by DemoLoadCaseCipher).
void DemoWriteCaseRows(TDemoInserter& pIns, TDemoCaseTable pTable);
// Takes the price cipher values of the installation being generated.
bool DemoLoadCaseCipher(const TDemoContext& pCtx);
// The demo customer's conditions, a customer article and a customer part
// number in an open customer database (made from the template); false with
// the reason in pCtx.
bool DemoWriteCustomerCases(TDemoContext& pCtx, tDBHandler& pDB);
