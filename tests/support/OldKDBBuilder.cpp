/*
 * Writes a database file from table descriptions and supplies the column lists for a head and a
 * position table. WriteOldKDB works on a temporary file beside the target: it creates the file,
 * fills all tables in one transaction, closes it and only then renames it, so a failure on the way
 * returns false before the target name is used. Columns are given as "Name TYPE" or just "Name",
 * and the order of that list also fixes the order of the values in each row.
 */
#include "OldKDBBuilder.h"

#include <QFile>

#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/values/TempFileBeside.h"

namespace {

// Doubles quotes inside the name, so a"b becomes "a""b" and stays one SQL identifier. The copy is
// needed because replace changes the string it is called on.
QString Quoted(const QString& pName) {
  return QLatin1Char('"') + QString(pName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// "Name TYPE" as a column definition with the name quoted.
QString ColumnDefinition(const QString& pColumn) {
  // Splits at the first blank: "ID TEXT" becomes "ID" TEXT with the name in quotes. A column name
  // therefore cannot contain a blank itself, as the rest would be read as the type.
  const qsizetype lBlank = pColumn.indexOf(QLatin1Char(' '));
  // Without a blank there is no type, and a column such as CreatedAt is created with its name
  // alone.
  if (lBlank < 0) return Quoted(pColumn);
  return Quoted(pColumn.left(lBlank)) + pColumn.mid(lBlank);
}

}  // namespace

// Each row needs exactly one value per column. On failure the result is false and pError, which
// may be null, receives the reason.
bool WriteOldKDB(const QString& pPath, const std::vector<TOldKDBTable>& pTables, QString* pError) {
  const auto lFail = [pError](const QString& pReason) {
    if (pError) *pError = pReason;
    return false;
  };
  tTempFileBeside lTemp(pPath);
  // Success shows in the returned path being the requested one; any other result counts as
  // failure.
  if (TDAOTools::CreateDatabase(lTemp.Path()) != lTemp.Path())
    return lFail(QStringLiteral("cannot create ") + lTemp.Path());
  {
    // The block ends the handler's life before the rename below, since some systems refuse to
    // rename a file that is still open.
    tDBHandler lDB(lTemp.Path(), dtADOACC);
    if (!lDB.OpenDatabase()) return lFail(QStringLiteral("cannot open ") + lTemp.Path());
    // One transaction spans all tables and rows; an early return on an error leaves before the
    // commit.
    if (!lDB.TransactionStart()) return lFail(QStringLiteral("no transaction"));
    for (const TOldKDBTable& lTable : pTables) {
      QStringList lDefinitions;
      for (const QString& lColumn : lTable.Columns) lDefinitions << ColumnDefinition(lColumn);
      // Both values go into a single arg call, which replaces them in one pass. With two chained
      // calls, a "%2" inside a table name would be taken for the second placeholder.
      if (!lDB.SQLExecute(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(Quoted(lTable.Name), lDefinitions.join(QStringLiteral(", ")))))
        return lFail(QStringLiteral("cannot create table ") + lTable.Name + QStringLiteral(": ") +
                     lDB.LastErrorText());
      QStringList lMarks;
      for (int i = 0; i < lTable.Columns.size(); ++i) lMarks << QStringLiteral("?");
      // Built once per table, with one mark per column: three columns give "?, ?, ?". The values
      // are bound, so texts need no quoting, and without a column list they go in by position.
      const QString lInsert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                  .arg(Quoted(lTable.Name), lMarks.join(QStringLiteral(", ")));
      for (const QVariantList& lRow : lTable.Rows) {
        // Checked before the insert, so the message can name the table and the wrong count.
        if (lRow.size() != lTable.Columns.size())
          return lFail(QStringLiteral("row of %1 has %2 values").arg(lTable.Name).arg(lRow.size()));
        if (!lDB.SQLExecute(lInsert, lRow))
          return lFail(QStringLiteral("cannot insert into ") + lTable.Name + QStringLiteral(": ") +
                       lDB.LastErrorText());
      }
    }
    if (!lDB.TransactionCommit()) return lFail(QStringLiteral("commit failed"));
    lDB.CloseDatabase();
  }
  // Reached only with the transaction committed and the database closed.
  if (!lTemp.Commit()) return lFail(QStringLiteral("cannot rename to ") + pPath);
  return true;
}

// A row for this table needs 48 values in this order. Dates, the status and the surcharge factor
// carry no type, so their columns are created without one.
QStringList OldKDBHeadColumns() {
  return {QStringLiteral("ID TEXT"),
          QStringLiteral("Typ INTEGER"),
          QStringLiteral("UsedKPGruppe TEXT"),
          QStringLiteral("CreatedAt"),
          QStringLiteral("LastChangeBy TEXT"),
          QStringLiteral("LastChangeAt"),
          QStringLiteral("PLVersion TEXT"),
          QStringLiteral("SWVersion TEXT"),
          QStringLiteral("Projektbezeichnung TEXT"),
          QStringLiteral("Projektbemerkungen TEXT"),
          QStringLiteral("Kundennummer TEXT"),
          QStringLiteral("Status"),
          QStringLiteral("P_ORGID TEXT"),
          QStringLiteral("P_Vorname TEXT"),
          QStringLiteral("P_Name TEXT"),
          QStringLiteral("P_Firma1 TEXT"),
          QStringLiteral("P_Firma2 TEXT"),
          QStringLiteral("P_Abteilung TEXT"),
          QStringLiteral("P_LKZ TEXT"),
          QStringLiteral("P_Adresse1 TEXT"),
          QStringLiteral("P_Adresse2 TEXT"),
          QStringLiteral("P_Adresse3 TEXT"),
          QStringLiteral("P_Adresse4 TEXT"),
          QStringLiteral("P_Tel TEXT"),
          QStringLiteral("P_FAX TEXT"),
          QStringLiteral("P_Info TEXT"),
          QStringLiteral("B_Firma TEXT"),
          QStringLiteral("B_Abteilung TEXT"),
          QStringLiteral("B_LieferOrt TEXT"),
          QStringLiteral("B_LKZ TEXT"),
          QStringLiteral("B_Adr1 TEXT"),
          QStringLiteral("B_Adr2 TEXT"),
          QStringLiteral("B_Adr3 TEXT"),
          QStringLiteral("B_APartner TEXT"),
          QStringLiteral("B_Tel TEXT"),
          QStringLiteral("B_EMail TEXT"),
          QStringLiteral("L_Firma TEXT"),
          QStringLiteral("L_Abteilung TEXT"),
          QStringLiteral("L_APartner TEXT"),
          QStringLiteral("L_LieferOrt TEXT"),
          QStringLiteral("L_LKZ TEXT"),
          QStringLiteral("L_Adr1 TEXT"),
          QStringLiteral("L_Adr2 TEXT"),
          QStringLiteral("L_Adr3 TEXT"),
          QStringLiteral("Zuschlagsfaktor"),
          QStringLiteral("Auftragsdatum"),
          QStringLiteral("Wunschliefertermin"),
          QStringLiteral("Bemerkung TEXT")};
}

QStringList OldKDBPositionColumns() {
  // The plain column AL in this list does not clash with the metal AL below, which appears only as
  // a suffix, as in RohBas_AL.
  QStringList lColumns = {QStringLiteral("ID TEXT"),
                          QStringLiteral("Typ INTEGER"),
                          QStringLiteral("Grouping TEXT"),
                          QStringLiteral("Positionsnummer"),
                          QStringLiteral("MLFB TEXT"),
                          QStringLiteral("Rumpf TEXT"),
                          QStringLiteral("EAN TEXT"),
                          QStringLiteral("StatWarennummer TEXT"),
                          QStringLiteral("KdSachNr TEXT"),
                          QStringLiteral("MinBM"),
                          QStringLiteral("Menge"),
                          QStringLiteral("LKZ TEXT"),
                          QStringLiteral("PGruppe TEXT"),
                          QStringLiteral("FabGruppe TEXT"),
                          QStringLiteral("PosWunschliefertermin"),
                          QStringLiteral("Rabatt1"),
                          QStringLiteral("Rabatt2"),
                          QStringLiteral("Beschreibung TEXT"),
                          QStringLiteral("BeschreibungKunde TEXT"),
                          QStringLiteral("BeschreibungKlartext TEXT"),
                          QStringLiteral("ECCN TEXT"),
                          QStringLiteral("AL TEXT"),
                          QStringLiteral("Lieferzeitklasse TEXT"),
                          QStringLiteral("Gewicht"),
                          QStringLiteral("RoHS"),
                          QStringLiteral("RPProd TEXT"),
                          QStringLiteral("PE"),
                          QStringLiteral("ME TEXT"),
                          QStringLiteral("RohABS TEXT"),
                          QStringLiteral("RohstoffCode TEXT"),
                          QStringLiteral("Waehrung TEXT")};
  // Adds six untyped columns per metal, all of AG first, from RohBas_AG to RohPrice_AG, then AL
  // and CU. With the 31 columns above and the four prices below, a row has 31 + 18 + 4 = 53
  // values.
  for (const char* lMetal : {"AG", "AL", "CU"}) {
    for (const char* lHead : {"RohBas_", "RohGew_", "RohPROZ_", "RPCalc_", "RohPriceBase_", "RohPrice_"})
      lColumns << QString::fromLatin1(lHead) + QString::fromLatin1(lMetal);
  }
  lColumns << QStringLiteral("CustomerPriceNoRMat_pPC") << QStringLiteral("CustomerPriceWithRMat_pPC")
           << QStringLiteral("ListPrice") << QStringLiteral("RawMatSurcharge_pPC");
  return lColumns;
}
