#pragma once
// The release databases in the release's DB folder: Catalog.mdb (header,
// articles, trees, node data, option-key and metal tables, first part of
// the prices) and Articles.mdb (second part of the prices, successors,
// discontinued articles). Each has its own TableDefinitions; the logical
// table Data_ArticlePrices is split over both.
#include <QString>
#include <vector>

#include "demo/DemoSqlite.h"

class TDemoContext;
class TDemoCatalog;

// One row of a TableDefinitions table.
struct TDemoTableDefinition {
  QString logicalName;
  int count;
  QString physicalName;
  QString dataKeys;
};

// The tables of each release database, and the TableDefinitions rows that
// register them (a database may hold tables it does not register).
const std::vector<TDemoTableSchema>& DemoCatalogSchemas();
const std::vector<TDemoTableSchema>& DemoArticlesSchemas();
std::vector<TDemoTableDefinition> DemoCatalogTableDefinitions();
std::vector<TDemoTableDefinition> DemoArticlesTableDefinitions();
// A price table: prices by key, price type, currency and scale.
TDemoTableSchema DemoPricesSchema(const char* pName, const char* pKey = "PartNo");

// The reference table that links tree nodes to articles, and the condition
// templates the tree types give for it.
inline constexpr char kDemoReferenceTable[] = "Tree_ArticleReference";

bool DemoWriteReleaseDatabases(TDemoContext& pCtx, const TDemoCatalog& pCatalog);
