#pragma once
// The header row of a catalogue release database (table "Header"): which
// catalogue, which versions, how long valid, in which currency. One instance
// describes the running catalogue; the local copy check of a release
// database loads two and compares them. Values are also answered by data
// names beginning with "HEADER.".
#include <QString>

#include "foundation/values/AtomarDataTypes.h"

class tDBDataset;
class tDBHandler;

class TLMRDBHeader {
 public:
  TLMRDBHeader() = default;

  // The logical table that holds the header.
  static QString DBTableName() { return QStringLiteral("Header"); }

  // Empty catalogue ID, every other value unassigned, not loaded.
  void Clear();
  // Reads the current record of an open data set. False, changing nothing,
  // when the data set is missing, closed or empty, or lacks a column.
  bool LoadFrom(tDBDataset* pDS);
  // Copies every field including Loaded; false without a source.
  bool LoadFrom(const TLMRDBHeader* pSource);
  // Reads the row with the highest catalogue version of the table
  // ("Select * from <table> order by CatalogVersion DESC"); the table name
  // is checked against the database and quoted.
  bool LoadFromTable(tDBHandler* pDB, const QString& pTableName);
  // Catalogue ID (with case), base currency and the six version and date
  // values; the description and the assigned flags are not compared.
  bool IsEqual(const TLMRDBHeader& pData) const;

  // The value of a "HEADER." data name (upper-cased first); false and
  // pValue untouched for any other name.
  bool GetValueFromDataName(const QString& pValueName, QString& pValue) const;
  // The name begins with "HEADER." exactly (with case).
  static bool IsHeaderDataName(const QString& pDataName);

  const QString& CatalogID() const { return vCatalogID; }
  const TAtomarFloat& CatalogVersion() const { return vCatalogVersion; }
  const TAtomarFloat& SoftwareVersion() const { return vSoftwareVersion; }
  const TAtomarDateTime& DataVersion() const { return vDataVersion; }
  const TAtomarDateTime& EditorialVersion() const { return vEditorialVersion; }
  const TAtomarDateTime& ValidFrom() const { return vValidFrom; }
  const TAtomarDateTime& ValidTo() const { return vValidTo; }
  const TAtomarString& BaseCurrency() const { return vBaseCurrency; }
  const TAtomarString& Description() const { return vDescription; }
  bool Loaded() const { return vLoaded; }

 private:
  QString vCatalogID;
  TAtomarFloat vCatalogVersion;
  TAtomarFloat vSoftwareVersion;
  TAtomarDateTime vDataVersion;
  TAtomarDateTime vEditorialVersion;
  TAtomarDateTime vValidFrom;
  TAtomarDateTime vValidTo;
  TAtomarString vBaseCurrency;
  TAtomarString vDescription;
  bool vLoaded = false;
};
