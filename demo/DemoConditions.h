#pragma once
// Customer condition files of the demo: INT files over the catalogue's
// articles (net prices in one to three scales), for the sample in the data
// folder and for the benchmark.
#include <QByteArray>

#include "demo/DemoLayout.h"

class TDemoCatalog;

// pRows rows over the articles in turn, for customer "4711"; ";" divided,
// Windows-1252, with a header line.
QByteArray DemoIntConditionFile(const TDemoCatalog& pCatalog, int pRows);
// Data/Conditions_INT_Sample.csv.
bool DemoWriteConditionSample(TDemoContext& pCtx, const TDemoCatalog& pCatalog);
