/*
 * Writes the demo's configurators in two forms: rows in three database tables for the Vexel ones,
 * and folders with an ini file and a shell program for the generic ones. The table part expands
 * one fixed list into rows per language, per region and per product-tree node, so the catalogue
 * must already hold its trees. The folder part needs only the layout paths of the context. Two
 * further functions produce the web page and the result XML of an online configurator; the page
 * splits any given text at its first equals sign and relies on the browser to join it again.
 */
#include "demo/DemoConfigurators.h"

#include <QFile>

#include "demo/DemoContent.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"

namespace {

using K = TDemoColumnKind;

// One entry feeds all three tables, which are joined by key alone. The length of each list decides
// the number of rows: two families give two node rows, an empty region list gives no region row.
struct TVexelConfigurator {
  const char* key;
  int configID;
  bool online;
  bool offline;
  TDemoText caption;
  TDemoText description;
  std::vector<const char*> regions;
  std::vector<const char*> families;  // their product-tree leaves
};

// The four entries differ on purpose in regions and in the two run flags, so that each case of
// offering or hiding a configurator occurs. The family codes must exist in the catalogue, or
// writing the node table fails.
std::vector<TVexelConfigurator> vexelConfigurators() {
  return {{"VX_STARTER",
           101,
           true,
           true,
           {QStringLiteral("Motorstarter"), QStringLiteral("Motor starter")},
           {QStringLiteral("Schütz und Überlastrelais zu einem Motorstarter zusammenstellen"),
            QStringLiteral("Combine a contactor and an overload relay into a motor starter")},
           {"DE", "AT", "WW"},
           {"CONTACTOR", "OVERLOAD"}},
          {"VX_DRIVE",
           102,
           true,
           false,
           {QStringLiteral("Antriebsauslegung"), QStringLiteral("Drive sizing")},
           {QStringLiteral("Umrichter und Motor nach Last und Drehzahl auswählen"),
            QStringLiteral("Choose converter and motor by load and speed")},
           {"DE"},
           {"DRIVE", "MOTOR"}},
          // Without a region: listed at its node, offered nowhere.
          {"VX_PANEL",
           103,
           true,
           true,
           {QStringLiteral("Schaltschrankaufbau"), QStringLiteral("Control panel layout")},
           {QStringLiteral("Leitungsschutzschalter auf Hutschienen verteilen"),
            QStringLiteral("Arrange circuit breakers on mounting rails")},
           {},
           {"MCB"}},
          // Runs only on the user's machine: missing from the online menu.
          {"VX_SENSOR",
           104,
           false,
           true,
           {QStringLiteral("Sensorauswahl"), QStringLiteral("Sensor selection")},
           {QStringLiteral("Näherungsschalter nach Abstand und Bauform auswählen"),
            QStringLiteral("Choose a proximity switch by range and housing")},
           {"DE", "WW"},
           {"SENSOR"}}};
}

// The product-tree node of the family; none when there is no such family.
const TDemoTreeNode* nodeOf(const TDemoCatalog& pCat, const char* pFamily) {
  // Goes from the family code to its leaf node id and from there to the first tree node with that
  // id. A family whose node is missing ends in the same nullptr as an unknown code.
  for (const TDemoFamily& tFamily : pCat.families()) {
    if (tFamily.code != QLatin1String(pFamily)) continue;
    for (const TDemoTreeNode& tNode : pCat.treeNodes())
      if (tNode.nodeId == tFamily.leafNodeId) return &tNode;
  }
  return nullptr;
}

// A generic configurator: its folder, its settings and a program that
// writes pResult (a quick-order line: number, tab, quantity) into the file named by its first argument.
bool writeConfigurator(TDemoContext& pCtx, const QString& pFolder, const QString& pKey,
                       std::initializer_list<std::pair<const char*, QString>> pValues,
                       const TDemoText& pTitle, const char* pResult) {
  TDemoIni tIni;
  const QString tSection = QStringLiteral("Configurators/") + pKey + QLatin1Char('/');
  // Filename must equal the name of the program file written below, since both are taken from
  // pKey.
  tIni.set(tSection + QStringLiteral("Filename"), pKey);
  for (const auto& [tName, tValue] : pValues) tIni.set(tSection + QLatin1String(tName), tValue);
  // Gives one title per language code, for instance Configurators/Schaltschrank/Title/DE and the
  // same key ending in EN.
  for (const QString& tLang : DemoLanguages())
    tIni.set(tSection + QStringLiteral("Title/") + tLang, pTitle.in(tLang));
  const QString tProgram = pFolder + pKey + QLatin1Char('/') + pKey;
  // pResult lands between single quotes in the script, so it must not contain a single quote
  // itself. As an argument of printf's %s it is printed as it is, percent signs included, and the
  // format adds the carriage return and line feed.
  const QByteArray tScript = QByteArrayLiteral(
                                 "#!/bin/sh\n"
                                 "# Demo configurator: writes its result into the transfer file named by\n"
                                 "# the first argument.\n"
                                 "printf '%s\\r\\n' '") +
                             pResult + QByteArrayLiteral("' > \"$1\"\n");
  // The program has to exist before its permissions can be set, so both files are written first
  // and a failure of either ends the work.
  if (!pCtx.writeFile(pFolder + pKey + QStringLiteral("/Configurator.ini"), tIni.bytes()) ||
      !pCtx.writeFile(tProgram, tScript))
    return false;
  // The mode is 0755: the owner may write, everyone may read and run. Without the execute bits the
  // shell script could not be started as a program.
  if (!QFile::setPermissions(tProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther))
    return pCtx.fail(QStringLiteral("Cannot make %1 executable").arg(tProgram));
  return true;
}

}  // namespace

// The column names here are repeated as plain strings where the rows are set, so a renamed column
// must be changed in both places.
std::vector<TDemoTableSchema> DemoConfiguratorSchemas() {
  return {{QStringLiteral("VEXEL_IPCConfig"),
           {{"IPC_ConfigID", K::KeyText},
            {"ConfigID", K::Integer},
            {"LangISO", K::KeyText},
            {"ShortDesc", K::Text},
            {"LongDesc", K::Text},
            {"Online", K::YesNo},
            {"Offline", K::YesNo}},
           {QStringLiteral("IPC_ConfigID"), QStringLiteral("LangISO")},
           {}},
          {QStringLiteral("VEXEL_IPC2Region"),
           {{"IPC_ConfigID", K::KeyText}, {"Region", K::KeyText}},
           {QStringLiteral("IPC_ConfigID"), QStringLiteral("Region")},
           {}},
          {QStringLiteral("VEXEL_IPC2Node"),
           {{"IPC_ConfigID", K::KeyText},
            {"TreeType", K::Integer},
            {"TreeVersion", K::Real},
            {"NodeID", K::KeyText}},
           {},
           {{QStringLiteral("TreeType"), QStringLiteral("TreeVersion"), QStringLiteral("NodeID")}}}};
}

// The list comes in by value and is returned extended, which leaves the caller's own list as it
// was unless it was moved in.
std::vector<TDemoTableSchema> DemoWithConfiguratorSchemas(std::vector<TDemoTableSchema> pSchemas) {
  // Moving out of the elements costs nothing here, because the call builds a fresh vector that
  // lives just as long as the loop.
  for (TDemoTableSchema& tSchema : DemoConfiguratorSchemas()) pSchemas.push_back(std::move(tSchema));
  return pSchemas;
}

bool DemoWriteConfiguratorTables(TDemoDatabase& pDB, const TDemoCatalog& pCatalog) {
  static const std::vector<TDemoTableSchema> kSchemas = DemoConfiguratorSchemas();
  const std::vector<TVexelConfigurator> tConfigurators = vexelConfigurators();
  DemoWriteTable(pDB, kSchemas, "VEXEL_IPCConfig", [&](TDemoInserter& pIns) {
    // Four configurators in two languages give eight rows, which differ within a configurator only
    // in LangISO and the two descriptions.
    for (const TVexelConfigurator& tConf : tConfigurators)
      for (const QString& tLang : DemoLanguages())
        pIns.set("IPC_ConfigID", tConf.key)
            .set("ConfigID", tConf.configID)
            .set("LangISO", tLang)
            .set("ShortDesc", tConf.caption.in(tLang))
            .set("LongDesc", tConf.description.in(tLang))
            .set("Online", tConf.online)
            .set("Offline", tConf.offline)
            .insert();
  });
  // The rows number six: three for VX_STARTER, one for VX_DRIVE, none for VX_PANEL and two for
  // VX_SENSOR.
  DemoWriteTable(pDB, kSchemas, "VEXEL_IPC2Region", [&](TDemoInserter& pIns) {
    for (const TVexelConfigurator& tConf : tConfigurators)
      for (const char* tRegion : tConf.regions)
        pIns.set("IPC_ConfigID", tConf.key).set("Region", tRegion).insert();
  });
  DemoWriteTable(pDB, kSchemas, "VEXEL_IPC2Node", [&](TDemoInserter& pIns) {
    for (const TVexelConfigurator& tConf : tConfigurators)
      for (const char* tFamily : tConf.families) {
        const TDemoTreeNode* tNode = nodeOf(pCatalog, tFamily);
        // The return leaves only this lambda. The failure reaches the caller through pDB, whose
        // state is the result of the whole function.
        if (!tNode) {
          pDB.fail(QStringLiteral("No tree node of the family %1").arg(QLatin1String(tFamily)));
          return;
        }
        pIns.set("IPC_ConfigID", tConf.key)
            .set("TreeType", tNode->treeType)
            .set("TreeVersion", double(tNode->version))
            .set("NodeID", tNode->nodeId)
            .insert();
      }
  });
  return pDB.ok();
}

bool DemoWriteConfiguratorFolders(TDemoContext& pCtx) {
  // Params and TransferFile name the same file in both configurators and have to stay equal: the
  // script writes to its first argument, and the result is expected in the transfer file. The two
  // calls are joined by &&, so the second folder is not written when the first one fails.
  const TDemoLayout& tL = pCtx.layout;
  // The transfer files go to the user's local temporary folder, which the
  // variable [*LTEMPPATH*] names, and beside the program.
  return writeConfigurator(
             pCtx, tL.release(QStringLiteral("Configurators/")), QStringLiteral("Schaltschrank"),
             {{"Params", QStringLiteral("[*LTEMPPATH*]Schaltschrank.lst")},
              {"TransferFile", QStringLiteral("[*LTEMPPATH*]Schaltschrank.lst")},
              {"Trusted", QStringLiteral("1")},
              {"WaitForConfigurator", QStringLiteral("1")},
              {"Menu", QString::fromLatin1(kDemoConfiguratorMenuHook)}},
             {QStringLiteral("Schaltschrank konfigurieren"), QStringLiteral("Configure control panel")},
             "3QC5015-1JE51\t2") &&
         writeConfigurator(
             pCtx, tL.dataDir + QStringLiteral("/Conf/"), QStringLiteral("Kabelrechner"),
             {{"Params", QStringLiteral("Kabelrechner.lst")},
              {"TransferFile", QStringLiteral("Kabelrechner.lst")},
              {"Trusted", QStringLiteral("0")},
              {"WaitAfterExit", QStringLiteral("-200")}},
             {QStringLiteral("Kabelquerschnitt berechnen"), QStringLiteral("Cable cross-section")},
             "5QL3126-7\t10");
}

// The hook and return addresses are not built into the page. Its script reads them from the query
// string in the browser, so the same bytes serve any caller.
QByteArray DemoConfiguratorPage(const QString& pResultXml) {
  // A plain-text form sends "name=value": split at the first "=", the body is the XML itself.
  const qsizetype lSplit = pResultXml.indexOf(QLatin1Char('='));
  // The text needs an equals sign. With the XML of DemoConfiguratorResult the first one stands in
  // the declaration, so the field name becomes "<?xml version". Escaping keeps its angle bracket
  // from ending the attribute or opening a tag.
  const QString lName = pResultXml.left(lSplit).toHtmlEscaped();
  // Leaves out the equals sign itself, because the browser puts one between name and value when it
  // sends the form as plain text.
  const QString lValue = pResultXml.mid(lSplit + 1).toHtmlEscaped();
  // Both values go in with a single arg call. Two calls in a row would search the inserted name
  // for markers again.
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Konfigurator</title></head><body>"
             "<h1>Demo-Konfigurator</h1>"
             "<form id=\"result\" method=\"post\" enctype=\"text/plain\">"
             "<input type=\"hidden\" name=\"%1\" value=\"%2\">"
             "<button id=\"take\" type=\"submit\">Übernehmen</button></form>"
             "<a id=\"leave\" href=\"#\">Abbrechen</a>"
             "<script>const p = new URLSearchParams(location.search);"
             "document.getElementById('result').action = p.get('hook');"
             "document.getElementById('leave').href = p.get('return');</script>"
             "</body></html>")
      .arg(lName, lValue)
      .toUtf8();
}

QString DemoConfiguratorResult(const QString& pPartNo, int pQuantity,
                               const QList<QPair<QString, QString>>& pOptions) {
  // Stays empty when there are no options, which gives an empty options element rather than none.
  QString lOptions;
  for (const auto& [lCode, lText] : pOptions)
    lOptions += QStringLiteral("<option><name>%1</name><text>%2</text><type>1</type></option>")
                    .arg(lCode.toHtmlEscaped(), lText.toHtmlEscaped());
  // The options are inserted last, so a percent sign followed by a digit in an option text is not
  // mistaken for a marker.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><list><positions><position><header/><entries>"
             "<entry><order-number>%1</order-number><quantity>%2</quantity><options>%3</options></entry>"
             "</entries></position></positions></list>")
      .arg(pPartNo.toHtmlEscaped())
      .arg(pQuantity)
      .arg(lOptions);
}
