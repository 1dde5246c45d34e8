#pragma once
// The configurators of the demo installation:
//
//   Data/KV2501/Configurators/Schaltschrank/  a trusted generic configurator
//                                             of the release, bound to a menu
//   Data/Conf/Kabelrechner/                   an untrusted one of the
//                                             installation
//   Catalog.mdb                               the Vexel tables: three
//                                             configurators, one of them
//                                             without a region (never offered)
//
// The programs are small shell scripts that write an order number of the
// demo with a quantity into their transfer file. No Vexel installation is
// made, so the demo offers the Vexel configurators online only.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

#include "demo/DemoSqlite.h"

class TDemoCatalog;
class TDemoContext;

// The menu entry that starts the release's configurator.
inline constexpr char kDemoConfiguratorMenuHook[] = "MNUMAIN_Extras_Schaltschrank";

// VEXEL_IPCConfig, VEXEL_IPC2Region and VEXEL_IPC2Node.
std::vector<TDemoTableSchema> DemoConfiguratorSchemas();
// The schemas with the configurator tables appended.
std::vector<TDemoTableSchema> DemoWithConfiguratorSchemas(std::vector<TDemoTableSchema> pSchemas);
bool DemoWriteConfiguratorTables(TDemoDatabase& pDB, const TDemoCatalog& pCatalog);
bool DemoWriteConfiguratorFolders(TDemoContext& pCtx);

// The online configurator's page as the demo service would serve it: a form
// that posts pResultXml as the body itself to the address in the "hook"
// parameter, and a link to the "return" address.
QByteArray DemoConfiguratorPage(const QString& pResultXml);
// A result of one configured article: pPartNo with the option codes
// pOptions (code and text each) and the quantity.
QString DemoConfiguratorResult(const QString& pPartNo, int pQuantity,
                               const QList<QPair<QString, QString>>& pOptions);
