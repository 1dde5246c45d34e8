// The base databases of program and release and the contact database:
// tables as their schemas declare them, URLs on the loopback interface,
// consistent countries, currencies, org ids and contacts.
#include "demo/DemoBaseDatabase.h"

#include <QSet>

#include "DemoTestSupport.h"
#include "demo/DemoContent.h"
#include "demo/DemoReleaseDatabases.h"

using namespace demotest;

namespace {

// Every table of a file matches its schema: columns, key texts declared
// with the system's collation, Yes/No columns never NULL.
void expectSchemas(const TSqlite& pDB, const std::vector<TDemoTableSchema>& pSchemas,
                   const QStringList& pOnly = {}) {
  for (const TDemoTableSchema& tSchema : pSchemas) {
    // An empty pOnly stands for all the schemas. The program's base database holds a single table
    // of the set and therefore names it.
    if (!pOnly.isEmpty() && !pOnly.contains(tSchema.name)) continue;
    const auto tColumns = pDB.columns(tSchema.name);
    // Equal counts, together with finding each declared name below, mean that the table has no
    // undeclared columns. A failing ASSERT leaves this function but not the test that called it.
    ASSERT_EQ(size_t(tColumns.size()), tSchema.columns.size()) << tSchema.name.toStdString();
    const QString tSql = pDB.createSql(tSchema.name);
    for (const TDemoColumn& tCol : tSchema.columns) {
      const QString tName = QString::fromLatin1(tCol.name);
      ASSERT_TRUE(tColumns.contains(tName)) << tName.toStdString();
      const QStringList& tInfo = tColumns[tName];
      if (tCol.kind == TDemoColumnKind::YesNo) {
        EXPECT_EQ(tInfo[1], QStringLiteral("1")) << tName.toStdString();
        EXPECT_EQ(tInfo[2], QStringLiteral("0")) << tName.toStdString();
      }
      if (tCol.kind == TDemoColumnKind::KeyText) {
        // Searches the table's CREATE statement, so quotes and spacing must match exactly, as in
        // "URLID" TEXT COLLATE NOCASEU. SQLite has no built-in collation of that name, so a
        // connection must register it before it can compare such columns.
        EXPECT_TRUE(tSql.contains(QStringLiteral("\"%1\" TEXT COLLATE NOCASEU").arg(tName)))
            << tName.toStdString();
      }
    }
  }
}

}  // namespace

TEST(DemoBaseDatabase, ProgramBaseDatabaseHoldsTheURLTable) {
  TSqlite tDB(installation().program(QString::fromLatin1(kDemoBaseDatabase)));
  ASSERT_TRUE(tDB.isOpen());
  // Compares the whole list of tables, so an additional table fails as much as a missing one.
  EXPECT_EQ(tDB.tables(), QStringList{QStringLiteral("URLList")});
  expectSchemas(tDB, DemoBaseDataSchemas(), {QStringLiteral("URLList")});

  const char* const kAskedFor[] = {
      "UPDATECHECKURLV3",    "RMAT_NOTIERUNGENURL",  "OnlineImageDBURL",      "OnlineImageDBURL2",
      "ServiceSupportURL",   "CAxCartURL",           "CAxCartSelectionURL",   "IPCOnline",
      "IPCOnlineParams2",    "CONFIGHOOKURL",        "CONFIGRETURNURL",       "SSO_LOGINURL",
      "SSO_PERSONALIZERURL", "XMLUploadTarget",      "BAZAARXMLUPLOADURL",    "MkInternetKorvaneHome",
      "MKInternetTQ55Home",  "MKInternetBAZAARHome", "MKInternetTQ55Updates", "ServiceSupportHome"};
  for (const char* tKey : kAskedFor) {
    // The key column compares without regard to case.
    const QString tURL = tDB.value(QStringLiteral("SELECT URL FROM URLList WHERE URLID = ?1"),
                                   {QString::fromLatin1(tKey).toLower()});
    // The parameters the online configurator's address gets appended.
    if (qstrcmp(tKey, "IPCOnlineParams2") == 0) {
      // The leading "&" continues a query string that is already there. The two bracketed marks
      // stay in the stored text as placeholders; each bears the name of another key in the list
      // above.
      EXPECT_TRUE(tURL.startsWith(QLatin1Char('&')));
      EXPECT_TRUE(tURL.contains(QLatin1String("[*CONFIGHOOKURL*]")) &&
                  tURL.contains(QLatin1String("[*CONFIGRETURNURL*]")));
      // This value is a piece of a query and no address, so the check of scheme and host does not
      // apply to it.
      continue;
    }
    // The update list, the shop's cart upload and the shop login with the
    // customer profile go over https only.
    const bool tHttps = qstrcmp(tKey, "UPDATECHECKURLV3") == 0 || qstrcmp(tKey, "BAZAARXMLUPLOADURL") == 0 ||
                        qstrcmp(tKey, "SSO_LOGINURL") == 0 || qstrcmp(tKey, "SSO_PERSONALIZERURL") == 0;
    // The colon after the address is part of the prefix: it demands an explicit port and rules out
    // a longer host name that merely begins with 127.0.0.1.
    EXPECT_TRUE(tURL.startsWith(tHttps ? QLatin1String("https://127.0.0.1:") : QLatin1String("http://127.0.0.1:")))
        << tKey;
  }
  // The table must have as many rows as the list of program URLs; the keys above need not name
  // each of them.
  EXPECT_EQ(tDB.count(QStringLiteral("URLList")), qint64(DemoProgramURLs().size()));
}

TEST(DemoBaseDatabase, ReleaseBaseDatabaseTables) {
  const TDemoLayout& tL = installation();
  TSqlite tDB(tL.release(QString::fromLatin1(kDemoBaseDatabase)));
  ASSERT_TRUE(tDB.isOpen());
  // No names are passed here, so the release's base database must hold every table of the schemas.
  expectSchemas(tDB, DemoBaseDataSchemas());
  // The release's own URL table is held to plain http throughout, unlike the program's, where four
  // keys require https.
  for (const QStringList& tRow : tDB.rows(QStringLiteral("SELECT URL FROM URLList")))
    EXPECT_TRUE(tRow.first().startsWith(QLatin1String("http://127.0.0.1:")));

  const QList<QStringList> tVersion =
      tDB.rows(QStringLiteral("SELECT ID, Release, Copyright FROM Init_VersionInfos"));
  // Must be an ASSERT, because the lines below index the first row.
  ASSERT_EQ(tVersion.size(), 1);
  EXPECT_EQ(tVersion[0][1], QString::fromLatin1(kDemoRelease));
  EXPECT_TRUE(tVersion[0][2].startsWith(QStringLiteral("©")));
  EXPECT_EQ(tDB.count(QStringLiteral("Init_OrgIDMailAddress")), 6);
  EXPECT_EQ(
      tDB.value(QStringLiteral("SELECT EDIMailAddress FROM Init_OrgIDMailAddress WHERE OrgID = 'kvde-sued'")),
      QStringLiteral("edi.sued@korvane.example"));
}

TEST(DemoBaseDatabase, CountriesCurrenciesAndAllowedCurrenciesFit) {
  const TDemoLayout& tL = installation();
  TSqlite tDB(tL.release(QString::fromLatin1(kDemoBaseDatabase)));
  // Filled by the first loop, then used to check the currency of each country and, at the end,
  // those named in the settings file.
  QSet<QString> tCurrencies;
  for (const QStringList& tRow :
       tDB.rows(QStringLiteral("SELECT CurrencyISO, ToEuro, FromEuro FROM Init_Currencies"))) {
    tCurrencies << tRow[0];
    // One currency's rate was never filled in: its amounts are on request.
    const bool tUnrated = tRow[0] == QLatin1String("HUF");
    // Comparing two booleans checks both directions: HUF must not have a positive rate, and any
    // other currency must have one. For EUR at 1.0 this reads true == true, for HUF at 0 false ==
    // false.
    EXPECT_EQ(tRow[1].toDouble() > 0.0, !tUnrated) << tRow[0].toStdString();
    EXPECT_EQ(tRow[2].toDouble() > 0.0, !tUnrated) << tRow[0].toStdString();
  }
  EXPECT_EQ(
      tDB.value(QStringLiteral("SELECT ToEuro FROM Init_Currencies WHERE CurrencyISO = 'EUR'")).toDouble(),
      1.0);

  const QList<QStringList> tCountries =
      tDB.rows(QStringLiteral("SELECT CountryISO, LKZ, CurrencyISO FROM Init_Countries"));
  ASSERT_GE(tCountries.size(), 10);
  QSet<QString> tLKZ;
  for (const QStringList& tRow : tCountries) {
    EXPECT_TRUE(tCurrencies.contains(tRow[2])) << tRow[0].toStdString();
    tLKZ << tRow[1];
    const auto tNames = tDB.rows(
        QStringLiteral(
            "SELECT LangISO, CountryName FROM Init_CountryNames WHERE CountryISO = ?1 ORDER BY LangISO"),
        {tRow[0]});
    // Two names per country, sorted by language, put DE at index 0 and EN at index 1, so the fixed
    // indexes below hold.
    ASSERT_EQ(tNames.size(), 2) << tRow[0].toStdString();
    EXPECT_EQ(tNames[0][0], QStringLiteral("DE"));
    EXPECT_EQ(tNames[1][0], QStringLiteral("EN"));
    const QString tSender =
        tDB.value(QStringLiteral("SELECT EDISender FROM Init_EDIData WHERE CountryISO = ?1"), {tRow[0]});
    // The length comes first so that the first twelve characters and the last one split the number
    // without overlap. The thirteenth must then be the digit that DemoEanCheckDigit computes from
    // the other twelve.
    ASSERT_EQ(tSender.size(), 13);
    EXPECT_EQ(tSender.right(1).toInt(), DemoEanCheckDigit(tSender.left(12)));
  }
  // A set drops repeated values, so equal sizes mean that no two countries share an LKZ. Ten
  // countries with one code used twice would leave nine entries.
  EXPECT_EQ(tLKZ.size(), tCountries.size());
  EXPECT_EQ(tDB.value(QStringLiteral(
                "SELECT CountryName FROM Init_CountryNames WHERE CountryISO = 'AT' AND LangISO = 'DE'")),
            QStringLiteral("Österreich"));

  // Ties the settings file to the database: a currency named there without a row in
  // Init_Currencies fails.
  const TIni tData = readIni(tL.release(QStringLiteral("Settings/DSettings.ini")));
  for (const QString& tCurrency : tData[QStringLiteral("Currencies")])
    EXPECT_TRUE(tCurrencies.contains(tCurrency)) << tCurrency.toStdString();
}

TEST(DemoBaseDatabase, ContactDatabaseLinksContactsSitesAndOrgIDs) {
  const TDemoLayout& tL = installation();
  TSqlite tDB(tL.release(QString::fromLatin1(kDemoContactDatabase)));
  ASSERT_TRUE(tDB.isOpen());
  expectSchemas(tDB, DemoContactPartnerSchemas());
  // The contact tables store org ids and country codes whose lists live in this second database
  // file. Both lists are therefore read into sets and compared here instead of being joined in
  // SQL.
  TSqlite tBase(tL.release(QString::fromLatin1(kDemoBaseDatabase)));
  QSet<QString> tOrgIDs;
  for (const QStringList& tRow : tBase.rows(QStringLiteral("SELECT OrgID FROM Init_OrgIDMailAddress")))
    tOrgIDs << tRow[0];
  QSet<QString> tLKZ;
  for (const QStringList& tRow : tBase.rows(QStringLiteral("SELECT LKZ FROM Init_Countries")))
    tLKZ << tRow[0];

  for (const QStringList& tRow : tDB.rows(QStringLiteral("SELECT ID, OrgID FROM ContactPartnerKorvane")))
    EXPECT_TRUE(tOrgIDs.contains(tRow[1])) << tRow[0].toStdString();
  // LKZ is neither grouped nor aggregated; SQLite permits this and takes the value from a row of
  // the group.
  for (const QStringList& tRow :
       tDB.rows(QStringLiteral("SELECT LKZ, COUNT(*) FROM ContactSites GROUP BY SiteID"))) {
    EXPECT_TRUE(tLKZ.contains(tRow[0]));
    EXPECT_EQ(tRow[1], QStringLiteral("2"));  // one row per language
  }
  // The LEFT JOINs keep a mapping whose partner or site does not exist and fill the gap with NULL,
  // so the count is the number of broken links. A site has one row per language, so a valid
  // mapping appears twice in the join, which does not affect an expected count of 0.
  EXPECT_EQ(
      tDB.value(QStringLiteral(
          "SELECT COUNT(*) FROM ContactMapping m LEFT JOIN ContactPartnerKorvane c ON c.ID = m.PartnerID "
          "LEFT JOIN ContactSites s ON s.SiteID = m.SiteID WHERE c.ID IS NULL OR s.SiteID IS NULL")),
      QStringLiteral("0"));
  // Also proves that the umlaut survives being written to and read from the database.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT City FROM ContactSites WHERE SiteID = 'M' AND LangISO = 'DE'")),
            QStringLiteral("München"));
}
