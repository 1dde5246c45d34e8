/*
 * Builds the content of two old customer databases as tables in memory and writes each one with
 * WriteOldKDB. For carts and positions, head and position fill maps keyed by column name, and row
 * turns each map into a list in the order of the table's columns. The smaller tables are written
 * directly as rows, so their cells must match the column list by place. ID and Typ together tie a
 * head to its positions and its tree row. Both databases hold the same data apart from the Header
 * table.
 */
#include "demo/DemoOldInstallation.h"

#include <QMap>

#include "OldKDBBuilder.h"
#include "demo/DemoArticleCases.h"

namespace {

using TValues = QMap<QString, QVariant>;

// A column entry may carry its type, so only the part before the first space is looked up: "Typ
// INTEGER" reads the key "Typ". A column without a value in the map gets an invalid QVariant. A
// key that matches no column is dropped without an error, so a misspelt key shows only as a
// missing value.
QVariantList row(const QStringList& pColumns, const TValues& pValues) {
  QVariantList tRow;
  for (const QString& tColumn : pColumns) tRow << pValues.value(tColumn.section(QLatin1Char(' '), 0, 0));
  return tRow;
}

// The parameters are the fields that differ between carts; the rest is the same in each head.
// Dates come in three forms: text with a time, text without one, and an integer such as 20190715,
// so code that reads these columns has to cope with each of them. Typ is half of the cart's
// identity and must agree with the positions and the tree row.
TValues head(const QString& pID, int pKind, const QString& pCustomer, int pState, const QString& pProject) {
  return {{QStringLiteral("ID"), pID},
          {QStringLiteral("Typ"), pKind},
          {QStringLiteral("Kundennummer"), pCustomer},
          {QStringLiteral("UsedKPGruppe"), QStringLiteral("A")},
          {QStringLiteral("CreatedAt"), QStringLiteral("2019-05-14 09:30:00")},
          {QStringLiteral("LastChangeBy"), QStringLiteral("hofmann")},
          {QStringLiteral("LastChangeAt"), 20190602},
          {QStringLiteral("PLVersion"), QStringLiteral("19.1")},
          {QStringLiteral("SWVersion"), QStringLiteral("5.2.0.7")},
          {QStringLiteral("Projektbezeichnung"), pProject},
          {QStringLiteral("Status"), pState},
          {QStringLiteral("P_Vorname"), QStringLiteral("Jonas")},
          {QStringLiteral("P_Name"), QStringLiteral("Brenner")},
          {QStringLiteral("P_Firma1"), QStringLiteral("Korvane Vertrieb Nord")},
          {QStringLiteral("P_LKZ"), QStringLiteral("DE")},
          {QStringLiteral("P_Adresse4"), QStringLiteral("Hamburg")},
          {QStringLiteral("B_Firma"), QStringLiteral("Lindner Anlagenbau GmbH")},
          {QStringLiteral("B_APartner"), QStringLiteral("Petra Lindner")},
          {QStringLiteral("B_LKZ"), QStringLiteral("DE")},
          {QStringLiteral("B_Adr3"), QStringLiteral("Hamburg")},
          {QStringLiteral("L_Firma"), QStringLiteral("Lindner Baustelle Kiel")},
          {QStringLiteral("L_Adr3"), QStringLiteral("Kiel")},
          {QStringLiteral("Zuschlagsfaktor"), 1.05},
          {QStringLiteral("Auftragsdatum"), QStringLiteral("2019-06-01")},
          {QStringLiteral("Wunschliefertermin"), 20190715},
          {QStringLiteral("Bemerkung"), QStringLiteral("Lieferung an Tor 3")}};
}

// pMore is taken by value, so a shared map such as tCopper can be passed for several positions
// without being changed.
TValues position(const QString& pID, int pKind, int pNumber, const QString& pPartNo, int pQty,
                 TValues pMore = {}) {
  // Plain inserts overwrite: whatever the caller put into pMore for these keys is lost, and the
  // same goes for Waehrung, ME, Lieferzeitklasse and Gewicht further down.
  pMore.insert(QStringLiteral("ID"), pID);
  pMore.insert(QStringLiteral("Typ"), pKind);
  pMore.insert(QStringLiteral("Positionsnummer"), pNumber);
  pMore.insert(QStringLiteral("MLFB"), pPartNo);
  pMore.insert(QStringLiteral("Menge"), pQty);
  pMore.insert(QStringLiteral("Waehrung"), QStringLiteral("EUR"));
  pMore.insert(QStringLiteral("ME"), QStringLiteral("ST"));
  // PE, ListPrice and Beschreibung are defaults that give way to the caller's value. The "A/B:C"
  // position keeps its PE of 10, the others get 1.
  if (!pMore.contains(QStringLiteral("PE"))) pMore.insert(QStringLiteral("PE"), 1);
  // The default price follows the position number, so position 10 costs 110.0 and position 20
  // costs 120.0.
  if (!pMore.contains(QStringLiteral("ListPrice")))
    pMore.insert(QStringLiteral("ListPrice"), 100.0 + pNumber);
  if (!pMore.contains(QStringLiteral("Beschreibung")))
    pMore.insert(QStringLiteral("Beschreibung"), QStringLiteral("Artikel ") + pPartNo);
  pMore.insert(QStringLiteral("Lieferzeitklasse"), QStringLiteral("B"));
  pMore.insert(QStringLiteral("Gewicht"), 0.75);
  return pMore;
}

// pKind reaches only the Header rows; carts, positions and customer data do not depend on it. The
// column lists of heads and positions come from OldKDBHeadColumns and OldKDBPositionColumns, which
// is why these two tables go through row instead of being written cell by cell.
std::vector<TOldKDBTable> customerDatabase(int pKind) {
  const QString tShared = QString::fromLatin1(kDemoOldSharedCartID);
  const QString tCustomer = QString::fromLatin1(kDemoOldCustomerNumber);
  const QString tPlain = QString::fromLatin1(kDemoCasePlain);
  const QString tMetal = QString::fromLatin1(kDemoCaseMetal);
  const QString tVariant = QString::fromLatin1(kDemoCaseVariant);

  // The first two heads share one ID and differ in Typ, so a lookup by ID alone would mix up the
  // offer and the order. "Standardschrank" has an empty customer number and state 0.
  TOldKDBTable tHeads{QStringLiteral("Auftragskopf"), OldKDBHeadColumns(), {}};
  for (const TValues& tHead :
       {head(tShared, 1, tCustomer, 2, QStringLiteral("Angebot Pumpstation")),
        head(tShared, 2, tCustomer, 4, QStringLiteral("Auftrag Pumpstation")),
        head(QStringLiteral("A/B:C"), 2, tCustomer, 1, QStringLiteral("Name mit Sonderzeichen")),
        head(QStringLiteral("Altlast"), 7, tCustomer, 1, QStringLiteral("Unbekannte Art")),
        head(QStringLiteral("Standardschrank"), 3, QString(), 0, QStringLiteral("Vorlage"))})
    tHeads.Rows << row(tHeads.Columns, tHead);

  TOldKDBTable tPositions{QStringLiteral("Auftragspositionen"), OldKDBPositionColumns(), {}};
  // The prices fit together and should be changed together: 88.40 without raw material plus the
  // surcharge of 2.85 gives 91.25 with it, and RohPrice_CU repeats the 2.85.
  const TValues tCopper = {{QStringLiteral("RohBas_CU"), 150.0},
                           {QStringLiteral("RohGew_CU"), 0.42},
                           {QStringLiteral("RohPROZ_CU"), 1},
                           {QStringLiteral("RPCalc_CU"), 43600.0},
                           {QStringLiteral("RohPriceBase_CU"), 815.25},
                           {QStringLiteral("RohPrice_CU"), 2.85},
                           {QStringLiteral("RohABS"), QStringLiteral("J")},
                           {QStringLiteral("RawMatSurcharge_pPC"), 2.85},
                           {QStringLiteral("CustomerPriceNoRMat_pPC"), 88.4},
                           {QStringLiteral("CustomerPriceWithRMat_pPC"), 91.25}};
  // A copy with one more key, so that the metal position of the offer stays ungrouped while that
  // of the order joins a group.
  TValues tGroupedCopper = tCopper;
  tGroupedCopper.insert(QStringLiteral("Grouping"), QStringLiteral("Schaltschrank 1"));
  // Each ID and Typ here has to match a head above, or the position belongs to no cart. In the
  // order, positions 10 and 30 share the group "Schaltschrank 1" while 20, between them, has none,
  // so a group is not one unbroken run. Rebates of 0 are stored values; positions that name no
  // rebate have none in their map.
  for (const TValues& tPosition :
       {position(tShared, 1, 10, tPlain, 2, {{QStringLiteral("Rabatt1"), 0}, {QStringLiteral("Rabatt2"), 5}}),
        position(tShared, 1, 20, tMetal, 4, tCopper),
        position(tShared, 2, 10, tPlain, 5,
                 {{QStringLiteral("Grouping"), QStringLiteral("Schaltschrank 1")}}),
        position(tShared, 2, 20, tVariant, 1,
                 {{QStringLiteral("Rabatt1"), 10}, {QStringLiteral("Rabatt2"), 0}}),
        position(tShared, 2, 30, tMetal, 3, tGroupedCopper),
        position(QStringLiteral("A/B:C"), 2, 10, tPlain, 1,
                 {{QStringLiteral("PE"), 10},
                  {QStringLiteral("Beschreibung"), QStringLiteral("Schütz für Lüfter, Größe 2")}}),
        position(QStringLiteral("Altlast"), 7, 10, tPlain, 1),
        position(QStringLiteral("Standardschrank"), 3, 10, tVariant, 1)})
    tPositions.Rows << row(tPositions.Columns, tPosition);

  // The folder rows carry the old marker ":0" that the reader removes.
  const TOldKDBTable tTree{
      QStringLiteral("AuftragsTreeDef"),
      {QStringLiteral("Name TEXT"), QStringLiteral("Typ INTEGER"), QStringLiteral("Parent TEXT")},
      {{tShared, 1, QStringLiteral("Angebote:0\\2019")},
       {tShared, 2, QStringLiteral("Auftraege:0\\2019:0\\Juni")},
       {QStringLiteral("A/B:C"), 2, QStringLiteral("Projects\\2010")},
       {QStringLiteral("Standardschrank"), 3, QStringLiteral(":0Vorlagen")}}};

  // Header gets two rows, and the one with the higher PLVersion carries this database's own kind.
  // For pKind 4 they are 18.2 with 5 and 19.1 with 4; for pKind 5 they are 18.2 with 4 and 19.1
  // with 5. Code that took the first row would therefore get the other kind. The tree lists four
  // of the five carts, leaving out "Altlast". In Preisliste the PE column is text and empty in the
  // first row, and "LA-EIGEN-03" has no price.
  return {
      {QStringLiteral("Header"),
       {QStringLiteral("PLVersion"), QStringLiteral("Typ INTEGER")},
       {{18.2, pKind == 4 ? 5 : 4}, {19.1, pKind}}},
      tHeads,
      tTree,
      tPositions,
      {QStringLiteral("Kundennummern"),
       {QStringLiteral("KdNr TEXT"), QStringLiteral("KdPg TEXT")},
       {{tCustomer, QStringLiteral("B")}, {QStringLiteral("20003"), QStringLiteral("C")}}},
      {QStringLiteral("Kundenerzeugnisnummern"),
       {QStringLiteral("PartNo TEXT"), QStringLiteral("CustPartNo TEXT"), QStringLiteral("CustText TEXT")},
       {{tPlain, QStringLiteral("LA-100"), QStringLiteral("Schuetz Pumpe")},
        {tMetal, QStringLiteral("LA-600"), QStringLiteral("Kabel Cu")}}},
      {QStringLiteral("KundenAdressen"),
       {QStringLiteral("KeyID INTEGER"), QStringLiteral("Firma TEXT"), QStringLiteral("Abteilung TEXT"),
        QStringLiteral("LieferOrt TEXT"), QStringLiteral("LKZ TEXT"), QStringLiteral("Adr1 TEXT"),
        QStringLiteral("Adr2 TEXT"), QStringLiteral("Adr3 TEXT"), QStringLiteral("APartner TEXT")},
       {{1, QStringLiteral("Lindner Baustelle Kiel"), QStringLiteral("Montage"), QStringLiteral("Tor 3"),
         QStringLiteral("DE"), QStringLiteral("Kaistrasse 12"), QStringLiteral("24103"),
         QStringLiteral("Kiel"), QStringLiteral("Herr Ott")},
        {2, QStringLiteral("Lindner Lager"), QVariant(), QVariant(), QStringLiteral("DE"),
         QStringLiteral("Hafenweg 4"), QStringLiteral("21073"), QStringLiteral("Hamburg"), QVariant()}}},
      {QStringLiteral("Preisliste"),
       {QStringLiteral("MLFB TEXT"), QStringLiteral("PE TEXT"), QStringLiteral("ME TEXT"),
        QStringLiteral("ECCN TEXT"), QStringLiteral("AL TEXT"), QStringLiteral("LKZ TEXT"),
        QStringLiteral("PGruppe TEXT"), QStringLiteral("FabGruppe TEXT"), QStringLiteral("LPreis"),
        QStringLiteral("ShortDesc TEXT")},
       {{QStringLiteral("LA-EIGEN-01"), QString(), QStringLiteral("ST"), QStringLiteral("N"),
         QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("P1"), QStringLiteral("F1"), 12.5,
         QStringLiteral("Halter kurz")},
        {QStringLiteral("LA-EIGEN-02"), QStringLiteral("3"), QStringLiteral("M"), QString(), QString(),
         QString(), QString(), QString(), 0.8, QStringLiteral("Kabelkanal")},
        {QStringLiteral("LA-EIGEN-03"), QStringLiteral("25"), QStringLiteral("ST"), QString(), QString(),
         QString(), QString(), QString(), QVariant(), QStringLiteral("Schraube M4")},
        {tPlain, QStringLiteral("1"), QStringLiteral("ST"), QString(), QString(), QString(), QString(),
         QString(), 99.0, QStringLiteral("Katalogartikel")}}}};
}

}  // namespace

// Writes the kind 4 database first, then the kind 5 archive, and stops at the first failure.
// Nothing here removes the first database when the second one fails.
bool DemoWriteOldInstallation(TDemoContext& pCtx) {
  const QString tFolder = pCtx.layout.root + QLatin1Char('/') + QLatin1String(kDemoOldInstallationDir);
  // WriteOldKDB is not given the context, so this call is also what keeps the databases from being
  // written after an earlier error.
  if (!pCtx.makeDir(tFolder)) return false;
  // std::pair deduces const char* from both literals, though their lengths differ; the braced list
  // needs elements of one type.
  for (const auto& [tName, tKind] : {std::pair{"kdb.mdb", 4}, std::pair{"arch_kdb.mdb", 5}}) {
    QString tError;
    if (!WriteOldKDB(tFolder + QLatin1Char('/') + QLatin1String(tName), customerDatabase(tKind), &tError))
      return pCtx.fail(
          QStringLiteral("Cannot write the old customer database %1: %2").arg(QLatin1String(tName), tError));
  }
  return true;
}
