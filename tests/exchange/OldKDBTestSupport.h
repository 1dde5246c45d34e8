/*
 * Column-to-value maps go in and old database tables come out: Head and Position make the maps,
 * HeadTable and PositionTable bring them into column order through Row, and CartDatabase joins
 * such tables into one database. The column lists come from OldKDBBuilder.h, so the rows follow
 * its order. The three fakes implement the interfaces of the cart document, cart writer and
 * customer article target, and keep what they were given in public fields. A test sets the
 * switches among those fields before the run and reads the rest afterwards.
 */
#pragma once
// Shared by the old customer database tests: rows of old tables by column
// name, a standard old database, and stand-ins for the cart document, the
// cart file writer and the customer article controller that record what
// the reader hands them. Order numbers are invented.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

#include "OldKDBBuilder.h"
#include "exchange/olddata/MigrationKDBLoader.h"

namespace kdbtest {

// A row of pColumns ("Name" or "Name TYPE") with the given values by name,
// NULL elsewhere.
inline QVariantList Row(const QStringList& pColumns, const QMap<QString, QVariant>& pValues) {
  // The column name is the part before the first blank, so "Typ INTEGER" looks up "Typ". A missing
  // key gives an invalid QVariant, which stands for NULL. A key that matches no column is dropped
  // without a message, so a misspelt name in a test shows up only as a NULL.
  QVariantList lRow;
  for (const QString& lColumn : pColumns) lRow << pValues.value(lColumn.section(QLatin1Char(' '), 0, 0));
  return lRow;
}

// Rows are positional here: PLVersion first, then Typ. Passing an empty list gives the table with
// its columns but no row.
inline TOldKDBTable HeaderTable(QList<QVariantList> pRows = {{QVariant(12.0), QVariant(4)}}) {
  return {QStringLiteral("Header"), {QStringLiteral("PLVersion"), QStringLiteral("Typ INTEGER")}, pRows};
}

// Rows keep the order of pHeads and duplicates stay, so a test can store two heads under the same
// ID.
inline TOldKDBTable HeadTable(const QList<QMap<QString, QVariant>>& pHeads) {
  TOldKDBTable lTable{QStringLiteral("Auftragskopf"), OldKDBHeadColumns(), {}};
  for (const auto& lHead : pHeads) lTable.Rows << Row(lTable.Columns, lHead);
  return lTable;
}

// The stored order is the order of the list, not that of the position numbers. Tests rely on this
// to store positions unsorted.
inline TOldKDBTable PositionTable(const QList<QMap<QString, QVariant>>& pPositions) {
  TOldKDBTable lTable{QStringLiteral("Auftragspositionen"), OldKDBPositionColumns(), {}};
  for (const auto& lPosition : pPositions) lTable.Rows << Row(lTable.Columns, lPosition);
  return lTable;
}

// Unlike heads and positions, these rows are passed on as they are, so each must hold Name, Typ
// and Parent in that order.
inline TOldKDBTable TreeTable(const QList<QVariantList>& pRows) {
  return {QStringLiteral("AuftragsTreeDef"),
          {QStringLiteral("Name TEXT"), QStringLiteral("Typ INTEGER"), QStringLiteral("Parent TEXT")},
          pRows};
}

// A position of a cart with number and quantity, more values by name.
inline QMap<QString, QVariant> Position(const QString& pID, int pKind, int pNumber,
                                        QMap<QString, QVariant> pMore = {}) {
  // ID and Typ overwrite whatever pMore holds, while the values below are only defaults that an
  // entry in pMore replaces.
  pMore.insert(QStringLiteral("ID"), pID);
  pMore.insert(QStringLiteral("Typ"), pKind);
  // The check is for the key, not for a value: an entry with an empty QVariant counts as present
  // and keeps the column NULL instead of taking the default.
  if (!pMore.contains(QStringLiteral("Positionsnummer")))
    pMore.insert(QStringLiteral("Positionsnummer"), pNumber);
  if (!pMore.contains(QStringLiteral("Menge"))) pMore.insert(QStringLiteral("Menge"), 1);
  if (!pMore.contains(QStringLiteral("MLFB")))
    pMore.insert(QStringLiteral("MLFB"), QStringLiteral("7QX2 214-1KG40-0XB0"));
  return pMore;
}

// There are no defaults beyond ID and Typ; every other column stays NULL unless pMore names it.
inline QMap<QString, QVariant> Head(const QString& pID, int pKind, QMap<QString, QVariant> pMore = {}) {
  pMore.insert(QStringLiteral("ID"), pID);
  pMore.insert(QStringLiteral("Typ"), pKind);
  return pMore;
}

// An order "Full" filling every column of a cart head: dates as a date, as
// ISO text, as yyyymmdd and as the user's date text.
inline QMap<QString, QVariant> FullCartHead() {
  // Midnight of 5 March 2024, the same day that the other three date columns below give in their
  // own notations.
  const QDateTime lDate(QDate(2024, 3, 5), QTime(0, 0));
  QMap<QString, QVariant> lHead = Head("Full", 2);
  const QStringList lHeadTexts = {"UsedKPGruppe",       "LastChangeBy",       "PLVersion",    "SWVersion",
                                  "Projektbezeichnung", "Projektbemerkungen", "Kundennummer", "Bemerkung"};
  // Each text is the column's own name plus "-v", such as "SWVersion-v", so a value that lands in
  // the wrong field can be told by its text.
  for (const QString& lColumn : lHeadTexts) lHead.insert(lColumn, lColumn + QStringLiteral("-v"));
  // The prefixed columns are taken from the builder's list rather than written out, so a P_, B_ or
  // L_ column added there is filled here as well.
  for (const QString& lColumn : OldKDBHeadColumns()) {
    const QString lName = lColumn.section(QLatin1Char(' '), 0, 0);
    if (lName.startsWith(QLatin1String("P_")) || lName.startsWith(QLatin1String("B_")) ||
        lName.startsWith(QLatin1String("L_")))
      lHead.insert(lName, lName + QStringLiteral("-v"));
  }
  // Four notations of one day, each with a different variant type or text form: ISO text, the
  // integer 20240305, a QDateTime and day-first text. The last one can be read only under a locale
  // with that date format.
  lHead.insert("CreatedAt", "2024-03-05");           // a date text
  lHead.insert("LastChangeAt", 20240305);            // yyyymmdd
  lHead.insert("Auftragsdatum", lDate);              // a date
  lHead.insert("Wunschliefertermin", "05.03.2024");  // the user's date text (tests run in de_DE)
  lHead.insert("Status", 4);

  return lHead;
}

// The one position of "Full", filling every column: raw materials and
// notations per metal, the price types.
inline QMap<QString, QVariant> FullCartPosition() {
  // MLFB and Menge given here replace Position's defaults, so the quantity is 15 and not 1. Among
  // the metal columns some are 0 and RohPrice_AL is NULL, which keeps a stored zero apart from a
  // missing value.
  return Position("Full", 2, 10,
                  {{"Grouping", "G"},
                   {"MLFB", "7QX5 555-5EE50"},
                   {"Rumpf", "7QX5 555"},
                   {"EAN", "4000000000017"},
                   {"StatWarennummer", "85371098"},
                   {"KdSachNr", "CUST-9"},
                   {"MinBM", 5},
                   {"Menge", 15},
                   {"LKZ", "L"},
                   {"PGruppe", "PG7"},
                   {"FabGruppe", "FG7"},
                   {"PosWunschliefertermin", 20240410},
                   {"Beschreibung", "Motor"},
                   {"BeschreibungKunde", "Our motor"},
                   {"BeschreibungKlartext", "Free"},
                   {"ECCN", "EAR99"},
                   {"AL", "N"},
                   {"Lieferzeitklasse", "12"},
                   {"Gewicht", 2.5},
                   {"RoHS", "2020-01-01"},
                   {"RPProd", "J"},
                   {"PE", 10},
                   {"ME", "ST"},
                   {"RohABS", "J"},
                   {"RohstoffCode", "RC1"},
                   {"Waehrung", "EUR"},
                   {"RohBas_CU", 150.0},
                   {"RohGew_CU", 0.25},
                   {"RohPROZ_CU", 2},
                   {"RohPROZ_AL", 0},
                   {"RohBas_AG", 0},
                   {"RohGew_AG", 0},
                   {"RPCalc_CU", 45000.0},
                   {"RohPriceBase_CU", 820.5},
                   {"CustomerPriceNoRMat_pPC", 11.0},
                   {"CustomerPriceWithRMat_pPC", 12.0},
                   {"ListPrice", 20.0},
                   {"RawMatSurcharge_pPC", 1.0},
                   {"RohPrice_AG", 0},
                   {"RohPrice_AL", QVariant()},
                   {"RohPrice_CU", 0.75}});
}

// The carts every cart test reads.
inline std::vector<TOldKDBTable> CartDatabase() {
  // Q1 exists under kinds 1 and 2 with different customers, so ID and Typ together identify a
  // cart. The positions of Grp are stored as 30, 20, 10 and those of Q1 kind 2 as 20, 10, against
  // their numbers. "Empty" has a head but no position, and only Q1 and Grp have tree rows.
  // Changing a row here affects every test that uses this database.
  return {HeaderTable(),
          HeadTable({Head("Q1", 1, {{"Kundennummer", "K1"}}), Head("Q1", 2, {{"Kundennummer", "K2"}}),
                     Head("A/B:C", 2), Head("K7", 7), Head("Empty", 2, {{"Projektbezeichnung", "P-empty"}}),
                     Head("Grp", 2), Head("Rb", 2), Head("T1", 3)}),
          TreeTable({{"Q1", 1, "Offers:0\\2024"}, {"Q1", 2, ":0Orders"}, {"Grp", 2, ""}}),
          PositionTable({Position("Q1", 1, 10, {{"MLFB", "7QX1 100-0AA00"}}),
                         Position("Q1", 2, 20, {{"MLFB", "7QX2 200-0BB00"}}),
                         Position("Q1", 2, 10, {{"MLFB", "7QX2 200-0BB01"}}),
                         Position("A/B:C", 2, 10, {{"MLFB", "7QX3 300-0CC00"}}), Position("K7", 7, 10),
                         Position("Grp", 2, 30, {{"Grouping", "X"}, {"MLFB", "7QX4 030"}}),
                         Position("Grp", 2, 20, {{"Grouping", ""}, {"MLFB", "7QX4 020"}}),
                         Position("Grp", 2, 10, {{"Grouping", "X"}, {"MLFB", "7QX4 010"}}),
                         Position("Rb", 2, 10, {{"Rabatt1", 0}, {"Rabatt2", 5}, {"PE", "3"}}),
                         Position("Rb", 2, 20, {{"Rabatt1", 0}, {"Rabatt2", 0}, {"PE", "25"}}),
                         Position("Rb", 2, 30, {{"PE", QVariant()}}), Position("T1", 3, 10)}),
          {QStringLiteral("Kundennummern"), {"KdNr", "KdPg"}, {{"K1", "PG1"}, {"K2", "PG2"}}},
          {QStringLiteral("Kundenerzeugnisnummern"),
           {"PartNo", "CustPartNo", "CustText"},
           {{"7QX1 100-0AA00", "C-1", "Pump"}}},
          {QStringLiteral("KundenAdressen"),
           {"KeyID", "Firma", "Abteilung", "LieferOrt", "LKZ", "Adr1", "Adr2", "Adr3", "APartner"},
           {{1, "Firm A", "Dept", "Gate 2", "DE", "Street 1", "10115", "Berlin", "Ann"},
            {2, "Firm B", QVariant(), QVariant(), "AT", "Weg 3", "1010", "Wien", QVariant()},
            {3, "Firm C", "", "", "CH", "", "", "Bern", ""}}},
          {QStringLiteral("Preisliste"),
           {"MLFB", "PE", "ME", "ECCN", "AL", "LKZ", "PGruppe", "FabGruppe", "LPreis", "ShortDesc"},
           {{"7QX9 001", "", "ST", "N", "N", "A", "PG", "FG", 12.5, "Short one"}}}};
}

// The recorded form of a cart document: name, path, header and positions.
class TFakeCartDocument : public TMigrationCartDocument {
 public:
  // The root group gets a language callback answering "de" and null for all its other arguments.
  // The document owns the group through vRoot.
  explicit TFakeCartDocument(TMigrationOrderType pType)
      : vType(pType),
        vRoot(TSCPositionGroup::CreateAsRoot([] { return QStringLiteral("de"); }, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr)) {}

  TMigrationOrderType OrderType() const override { return vType; }
  QString Name() const override { return vName; }
  void SetName(const QString& pValue) override { vName = pValue; }
  void SetLocationPath(const QString& pValue) override { vLocationPath = pValue; }
  // vHeaderSet tells a header that was handed over with default values from one that was never
  // handed over.
  void SetMigratedHeader(const TMigrationCartHeader& pHeader) override {
    vHeader = pHeader;
    vHeaderSet = true;
  }
  // Callers add positions straight into the owned tree, so the reference is valid only while this
  // document lives.
  TSCPositionGroup& Positions() override { return *vRoot; }
  // Only the name and the position tree go into the XML. Kind, path and header are left out, so a
  // test has to check those on the fields.
  QString SaveToXML() override {
    pugi::xml_document lDoc;
    pugi::xml_node lCart = lDoc.append_child("cart");
    lCart.append_attribute("name") = vName.toStdString().c_str();
    vRoot->SaveToXML(lCart);
    std::ostringstream lOut;
    lDoc.save(lOut, "  ");
    return QString::fromStdString(lOut.str());
  }

  // The article positions in tree order as "group:number:partno".
  QStringList Layout() const {
    // The walk starts at the root, so articles outside any subgroup carry the root group's name.
    QStringList lLines;
    AddLayout(*vRoot, lLines);
    return lLines;
  }

  TMigrationOrderType vType;
  QString vName;
  QString vLocationPath;
  TMigrationCartHeader vHeader;
  bool vHeaderSet = false;
  std::unique_ptr<TSCPositionGroup> vRoot;

 private:
  // Depth first: a subgroup's articles appear at the place where the subgroup stands. The group
  // itself gives no line, so an empty one is not seen in the result. Article 10 in group X gives
  // "X:10:" followed by its complete part number.
  static void AddLayout(const TSCPositionGroup& pGroup, QStringList& pLines) {
    for (int i = 0; i < pGroup.PosCount(); ++i) {
      const TSCPosition* lPosition = pGroup.GetPositionByIndex(i);
      if (const auto* lGroup = dynamic_cast<const TSCPositionGroup*>(lPosition)) {
        AddLayout(*lGroup, pLines);
      } else if (const auto* lArticle = dynamic_cast<const TSCPositionArticle*>(lPosition)) {
        pLines << pGroup.Name() + QLatin1Char(':') + QString::number(lArticle->GetPosNumber()) +
                      QLatin1Char(':') + lArticle->PartNo().GetCompleteNumber();
      }
    }
  }
};

// Writes the XML as the file's content; a file that existed keeps its former
// content as an archive entry.
class TFakeCartWriter : public TMigrationCartWriter {
 public:
  // Nothing is opened on disk here. An empty name closes the writer, since Active then answers
  // false, and it is not noted in vOpened.
  void SetFilename(const QString& pFilename) override {
    vFilename = pFilename;
    if (!pFilename.isEmpty()) vOpened << pFilename;
  }
  // With vRefuse set the writer reports itself inactive even though a name is set, which lets a
  // test play a cart file that cannot be opened.
  bool Active() const override { return !vFilename.isEmpty() && !vRefuse; }
  bool SaveDataXML(const QString& pXML) override {
    QFile lFile(vFilename);
    // The former content must be read before the file is opened with Truncate, which empties it.
    // Saving "A" and then "B" under one name leaves "B" in the file and "A" in the archive. If the
    // old content cannot be read, the file stays untouched.
    if (lFile.exists()) {
      if (!lFile.open(QIODevice::ReadOnly)) return false;
      vArchive[vFilename] << QString::fromUtf8(lFile.readAll());
      // A QFile that is still open cannot be opened again, so it is closed before the open for
      // writing.
      lFile.close();
    }
    if (!lFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    lFile.write(pXML.toUtf8());
    return true;
  }

  QString vFilename;
  QStringList vOpened;
  // Former contents by file name, oldest first.
  std::map<QString, QStringList> vArchive;
  bool vRefuse = false;
};

// Catalogue and stored articles are separate: saving or deleting changes only vStored. Saves and
// deletes share one log, so their order can be checked; the two lookups leave no entry.
class TFakeCustomerArticles : public TMigrationCustomerArticleTarget {
 public:
  bool IsCatalogArticle(const QString& pPartNo) override { return vCatalog.contains(pPartNo); }
  bool CustomerArticleExists(const QString& pPartNo) override { return vStored.contains(pPartNo); }
  // The attempt is logged even if nothing is stored under the number; the result tells whether
  // something was removed.
  bool DeleteCustomerArticle(const QString& pPartNo) override {
    vLog << QStringLiteral("delete ") + pPartNo;
    return vStored.remove(pPartNo) > 0;
  }
  // Saving a number that is already stored replaces the article, while the log keeps an entry for
  // both saves.
  bool SaveCustomerArticle(const TMigrationCustomerArticle& pArticle) override {
    vLog << QStringLiteral("save ") + pArticle.PartNo;
    vStored.insert(pArticle.PartNo, pArticle);
    return true;
  }

  // Filled by the test; no method here changes it.
  QStringList vCatalog;
  QMap<QString, TMigrationCustomerArticle> vStored;
  QStringList vLog;
};

}  // namespace kdbtest
