/*
 * Supplies a fixed metal price document and stores it in the demo folder. The same bytes are
 * returned to callers and written to disk, so both agree.
 */
#include "demo/DemoServices.h"

#include "demo/DemoLayout.h"

// The UNIT values give price, slash, quantity: 845,30/100 means 845.30 for 100 kilograms.
QByteArray DemoNotationsDocument() {
  // The file's own form: decimal comma, dd.mm.yyyy, the price quantity in kilograms.
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<tagesnotierung>\n"
      "  <notierung METAL_CODE=\"CU\" VALID_AT=\"15.01.2025\" UNIT=\"845,30/100\"/>\n"
      "  <notierung METAL_CODE=\"AG\" VALID_AT=\"15.01.2025\" UNIT=\"912,40/1\"/>\n"
      "  <notierung METAL_CODE=\"AL\" VALID_AT=\"15.01.2025\" UNIT=\"241,80/100\"/>\n"
      "  <notierung METAL_CODE=\"PB\" VALID_AT=\"15.01.2025\" UNIT=\"198,50/100\"/>\n"
      "  <notierung METAL_CODE=\"DY\" VALID_AT=\"14.01.2025\" UNIT=\"362,00/1\"/>\n"
      "  <notierung METAL_CODE=\"ND\" VALID_AT=\"14.01.2025\" UNIT=\"118,60/1\"/>\n"
      "</tagesnotierung>\n");
}

// The file name carries a subfolder, giving /Services/metals/notations.xml below the layout's
// root.
bool DemoWriteServices(TDemoContext& pCtx) {
  return pCtx.writeFile(pCtx.layout.root + QStringLiteral("/Services/") + QLatin1String(kDemoNotationsFile),
                        DemoNotationsDocument());
}
