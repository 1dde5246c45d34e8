/*
 * Checks how TLMRDBHeader takes its values from a Header table, gives them out by data name,
 * compares and copies itself, and keeps its state when a load fails. Tests build a small database
 * from kHeaderTable and HeaderRow, load a header from it and then look only at the header object.
 * The last test takes the longer way, where tDBBackend finds the physical table and its handler
 * first and the header is loaded from those.
 */
#include "foundation/db/LMRDBHeader.h"

#include "DBTestSupport.h"
#include "foundation/db/DBBackend.h"

namespace {

// HeaderRow fills these nine columns by position, so a change to their order or number has to be
// made there too.
const QString kHeaderTable = QStringLiteral(
    "CREATE TABLE Header (CatalogID TEXT, CatalogVersion REAL, SWVersion REAL, DataVersion TEXT, "
    "EditorialVersion TEXT, ValidFrom TEXT, ValidTo TEXT, BaseCurrency TEXT, Description TEXT);");

// The version goes in as a bare SQL number and the description inside single quotes, so a quote in
// the description would break the statement. Some dates carry a time and some do not, so that both
// spellings get parsed.
QString HeaderRow(const QString& pVersion, const QString& pDescription) {
  return QStringLiteral(
             "INSERT INTO Header VALUES ('KV-CAT', %1, 1234.5, '2024-03-01 00:00:00', '2024-02-15', "
             "'2024-04-01', "
             "'2025-03-31 00:00:00', 'EUR', '%2');")
      .arg(pVersion, pDescription);
}

}  // namespace

class LMRDBHeaderTest : public tDBTest {
 protected:
  // The database handle is gone when this returns, so tests work with values the header holds
  // itself. The table name is passed in lower case to show that case does not matter.
  TLMRDBHeader Load(const QString& pName, const QString& pSQL) {
    auto lDB = NewDB(pName, kHeaderTable + pSQL);
    TLMRDBHeader lHeader;
    // Has to be EXPECT: the fatal ASSERT macros of GoogleTest only compile in functions that
    // return void.
    EXPECT_TRUE(lHeader.LoadFromTable(lDB.get(), "header"));
    return lHeader;
  }
};

TEST_F(LMRDBHeaderTest, TheRowWithTheHighestCatalogVersionWins) {
  const TLMRDBHeader lHeader = Load("h.db", HeaderRow("2.10", "old") + HeaderRow("2.20", "new"));
  EXPECT_TRUE(lHeader.Loaded());
  EXPECT_EQ(lHeader.Description().vValue, "new");
  EXPECT_DOUBLE_EQ(lHeader.CatalogVersion().vValue, 2.2);
  EXPECT_EQ(TLMRDBHeader::DBTableName(), "Header");
}

TEST_F(LMRDBHeaderTest, DataNamesGiveTheValuesInTheirForms) {
  const TLMRDBHeader lHeader = Load("names.db", HeaderRow("2.2", "Katalog Ä"));
  struct tCase {
    QString vName;
    QString vValue;
  };
  // The plain form of a number uses a decimal comma and dots between thousands, the DIGIT form
  // only a decimal point, both with two places: 1234.5 gives 1.234,50 and 1234.50. Dates drop
  // their time, so 2024-03-01 00:00:00 gives 01.03.2024, or 20240301 as NUMBER.
  for (const tCase& c : std::vector<tCase>{
           {"HEADER.CATALOGID", "KV-CAT"},
           {"HEADER.CATALOGVERSION", "2,20"},
           {"HEADER.CATALOGVERSION.DIGIT", "2.20"},
           {"HEADER.SOFTWAREVERSION", "1.234,50"},
           {"HEADER.SOFTWAREVERSION.DIGIT", "1234.50"},
           {"HEADER.DATAVERSION", "01.03.2024"},
           {"HEADER.DATAVERSION.NUMBER", "20240301"},
           {"HEADER.EDITORIALVERSION", "15.02.2024"},
           {"HEADER.EDITORIALVERSION.NUMBER", "20240215"},
           {"HEADER.VALIDFROM", "01.04.2024"},
           {"header.validfrom.number", "20240401"},
           {"HEADER.VALIDTO", "31.03.2025"},
           {"HEADER.VALIDTO.NUMBER", "20250331"},
           {"Header.BaseCurrency", "EUR"},
           {"HEADER.DESCRIPTION", "Katalog Ä"},
       }) {
    // Set anew for each case, so a call that returns true without writing a value shows up.
    QString lValue = "unchanged";
    EXPECT_TRUE(lHeader.GetValueFromDataName(c.vName, lValue)) << c.vName.toStdString();
    EXPECT_EQ(lValue, c.vValue) << c.vName.toStdString();
  }
  QString lValue = "unchanged";
  EXPECT_FALSE(lHeader.GetValueFromDataName("HEADER.RELEASE", lValue));
  EXPECT_EQ(lValue, "unchanged");
  // This check is case-sensitive although GetValueFromDataName is not, so a name it turns down may
  // still give a value.
  EXPECT_TRUE(TLMRDBHeader::IsHeaderDataName("HEADER.VALIDFROM.NUMBER"));
  EXPECT_FALSE(TLMRDBHeader::IsHeaderDataName("header.validfrom.number"));

  // Unassigned dates give 0 in the number forms and no text.
  const TLMRDBHeader lEmpty;
  // True means that the name is known, not that a value was loaded; even an empty header answers.
  EXPECT_TRUE(lEmpty.GetValueFromDataName("HEADER.VALIDTO.NUMBER", lValue));
  EXPECT_EQ(lValue, "0");
  EXPECT_TRUE(lEmpty.GetValueFromDataName("HEADER.CATALOGVERSION", lValue));
  EXPECT_EQ(lValue, "");
}

TEST_F(LMRDBHeaderTest, LoadFromRefusesMissingDataAndLeavesTheHeaderAlone) {
  auto lDB = NewDB("empty.db",
                   kHeaderTable + "CREATE TABLE Short (CatalogID TEXT); INSERT INTO Short VALUES ('X');");
  // Starts from a filled header, so a failed load that clears or partly overwrites it would be
  // noticed.
  TLMRDBHeader lHeader = Load("loaded.db", HeaderRow("3", "kept"));
  ASSERT_TRUE(lHeader.Loaded());

  // LoadFrom takes either a data set or another header, so a bare nullptr would be ambiguous and
  // the cast picks the overload.
  EXPECT_FALSE(lHeader.LoadFrom(static_cast<tDBDataset*>(nullptr)));
  // The refusals that follow are a table without rows, one lacking most header columns, a data set
  // that was not opened, and a table that does not exist.
  auto lEmpty = lDB->GetDataset("Header", dsTable);
  EXPECT_FALSE(lHeader.LoadFrom(lEmpty.get()));
  auto lShort = lDB->GetDataset("Short", dsTable);
  EXPECT_FALSE(lHeader.LoadFrom(lShort.get()));
  auto lClosed = lDB->GetDataset("Header", dsTable, false);
  EXPECT_FALSE(lHeader.LoadFrom(lClosed.get()));
  EXPECT_FALSE(lHeader.LoadFromTable(lDB.get(), "NoHeader"));
  EXPECT_TRUE(lHeader.Loaded());
  EXPECT_EQ(lHeader.Description().vValue, "kept");
  EXPECT_EQ(lHeader.CatalogID(), "KV-CAT");

  lHeader.Clear();
  EXPECT_FALSE(lHeader.Loaded());
  EXPECT_EQ(lHeader.CatalogID(), "");
  EXPECT_FALSE(lHeader.CatalogVersion().vAssigned);
  EXPECT_FALSE(lHeader.ValidTo().vAssigned);
  EXPECT_FALSE(lHeader.BaseCurrency().vAssigned);
}

TEST_F(LMRDBHeaderTest, NullColumnsStayUnassigned) {
  // Columns left out of the INSERT are NULL as well, so only CatalogVersion has a value.
  const TLMRDBHeader lHeader =
      Load("nulls.db", "INSERT INTO Header (CatalogID, CatalogVersion) VALUES (NULL, 1.5);");
  EXPECT_TRUE(lHeader.Loaded());
  // CatalogID is a plain text without an assigned flag, so NULL and an empty string look the same
  // here.
  EXPECT_EQ(lHeader.CatalogID(), "");
  EXPECT_TRUE(lHeader.CatalogVersion().vAssigned);
  EXPECT_FALSE(lHeader.SoftwareVersion().vAssigned);
  EXPECT_FALSE(lHeader.DataVersion().vAssigned);
  EXPECT_FALSE(lHeader.BaseCurrency().vAssigned);
}

TEST_F(LMRDBHeaderTest, EqualityIgnoresTheDescriptionOnly) {
  const TLMRDBHeader lA = Load("a.db", HeaderRow("2.2", "one"));
  const TLMRDBHeader lB = Load("b.db", HeaderRow("2.2", "two"));
  const TLMRDBHeader lC = Load("c.db", HeaderRow("2.3", "one"));
  auto lDB =
      NewDB("d.db", kHeaderTable + HeaderRow("2.2", "one") + "UPDATE Header SET CatalogID = 'kv-cat';");
  TLMRDBHeader lD;
  ASSERT_TRUE(lD.LoadFromTable(lDB.get(), "Header"));
  // lB differs only in its description and is equal. lC has another version, and lD has the same
  // CatalogID in lower case, which is enough to make it different.
  EXPECT_TRUE(lA.IsEqual(lB));
  EXPECT_FALSE(lA.IsEqual(lC));
  EXPECT_FALSE(lA.IsEqual(lD));

  TLMRDBHeader lCopy;
  EXPECT_TRUE(lCopy.LoadFrom(&lB));
  EXPECT_TRUE(lCopy.Loaded());
  // Copying takes the description along, even though IsEqual leaves it out.
  EXPECT_EQ(lCopy.Description().vValue, "two");
  EXPECT_FALSE(lCopy.LoadFrom(static_cast<const TLMRDBHeader*>(nullptr)));
}

TEST_F(LMRDBHeaderTest, ReadThroughTheBackendsHeaderTable) {
  auto lDB =
      NewDB("release.db",
            kHeaderTable + HeaderRow("1", "r") +
                "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
                "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER, DataKeys TEXT);"
                "INSERT INTO TableDefinitions VALUES ('Header', 1, 'Header', NULL, NULL, 0, NULL);");
  // Closed so that the backend opens the file by itself and does not rely on this handle.
  lDB->CloseDatabase();
  tDBBackend lBackend;
  ASSERT_TRUE(lBackend.AddAdditionalDB(Path("release.db"), QString(), dtADOACC, QString()));
  const tDBPhysTableInfo lInfo = lBackend.GetPhysTableInfo(TLMRDBHeader::DBTableName(), 1);
  // The TableDefinitions row has NULL for path and type, and the lookup must still give a usable
  // result.
  ASSERT_TRUE(lInfo.IsValid());
  TLMRDBHeader lHeader;
  EXPECT_TRUE(lHeader.LoadFromTable(lInfo.DBHandler, lInfo.TableName));
  EXPECT_EQ(lHeader.BaseCurrency().vValue, "EUR");
}
