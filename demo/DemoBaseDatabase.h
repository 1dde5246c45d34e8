#pragma once
// The base databases (Common/Data/Basedata.mdb of the program and of the
// release) and the release's contact database (Common/Data/ContactPartners.mdb).
// SQLite files, whatever the extension says.
#include <QString>
#include <utility>
#include <vector>

#include "customers/KorvaneContactPartnerData.h"
#include "demo/DemoSqlite.h"

class TDemoContext;

inline constexpr char kDemoBaseDatabase[] = "Common/Data/Basedata.mdb";
inline constexpr char kDemoContactDatabase[] = "Common/Data/ContactPartners.mdb";

// Every table a base database may hold; the program's holds URLList only.
const std::vector<TDemoTableSchema>& DemoBaseDataSchemas();
const std::vector<TDemoTableSchema>& DemoContactPartnerSchemas();

// URL table rows (URLID, URL) of the program and of the release.
std::vector<std::pair<QString, QString>> DemoProgramURLs();
std::vector<std::pair<QString, QString>> DemoReleaseURLs();

bool DemoWriteProgramBaseDatabase(TDemoContext& pCtx);
bool DemoWriteReleaseBaseDatabase(TDemoContext& pCtx);
bool DemoWriteContactDatabase(TDemoContext& pCtx);
// A maker contact of the contact database as a cart header holds it.
TKorvaneContactPartner DemoContactPartner(const QString& pID);
