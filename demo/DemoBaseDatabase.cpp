/*
 * Builds the base and contact databases from constant arrays held in the anonymous namespace. Two
 * schema functions describe the tables, the URL functions supply key and address pairs, and the
 * write functions create a database, hand DemoWriteTable a lambda that sets columns and inserts
 * row by row, and end with finish(). Currencies, countries, contacts and sites refer to each other
 * by code, so a code changed in one array has to be changed wherever another uses it.
 * DemoContactPartner reads the same contact array, which keeps its result in step with the written
 * contact table.
 */
#include "demo/DemoBaseDatabase.h"

#include "demo/DemoContent.h"
#include "demo/DemoLayout.h"

namespace {

using K = TDemoColumnKind;

// Joins the service base and a path that brings its own leading slash, so "/callhome" gives the
// base followed by /callhome. Entries that need https are put together from kDemoSecureServiceBase
// instead of going through here.
QString url(const char* pPath) { return QString::fromLatin1(kDemoServiceBase) + QString::fromUtf8(pPath); }

// One row of Init_Currencies. TCountry::currency refers to the iso code, so a country's currency
// needs an entry here.
struct TCurrency {
  const char* iso;
  int numeric;
  const char* sign;
  double rate;  // units per euro
  const char* format;
};

// HUF belongs to no country of kCountries, so its zero rate does not touch the currency of a
// country in that array.
const TCurrency kCurrencies[] = {
    {"EUR", 978, "€", 1.0, "#,##0.00 €"},    {"CHF", 756, "CHF", 0.94, "CHF #,##0.00"},
    {"USD", 840, "$", 1.08, "$#,##0.00"},    {"GBP", 826, "£", 0.85, "£#,##0.00"},
    {"PLN", 985, "zł", 4.32, "#,##0.00 zł"}, {"CZK", 203, "Kč", 25.2, "#,##0.00 Kč"},
    {"SEK", 752, "kr", 11.3, "#,##0.00 kr"},
    // A rate that was never filled in: amounts in it are on request.
    {"HUF", 348, "Ft", 0.0, "#,##0 Ft"},
};

// Feeds three tables: the codes go to Init_Countries, the two names to Init_CountryNames, and the
// numeric code also enters the sender number in Init_EDIData.
struct TCountry {
  const char* iso;
  int numeric;
  // TSite::lkz uses the same codes, so D ties Germany to its four sites.
  const char* lkz;
  const char* currency;
  const char* de;
  const char* en;
};

// The order of the rows matters to Init_EDIData, whose sender numbers count along this array: a
// row put in the middle changes the numbers of the rows after it, while one added at the end
// leaves the others alone.
const TCountry kCountries[] = {
    {"DE", 276, "D", "EUR", "Deutschland", "Germany"},
    {"AT", 40, "A", "EUR", "Österreich", "Austria"},
    {"CH", 756, "CH", "CHF", "Schweiz", "Switzerland"},
    {"FR", 250, "F", "EUR", "Frankreich", "France"},
    {"IT", 380, "I", "EUR", "Italien", "Italy"},
    {"NL", 528, "NL", "EUR", "Niederlande", "Netherlands"},
    {"BE", 56, "B", "EUR", "Belgien", "Belgium"},
    {"ES", 724, "E", "EUR", "Spanien", "Spain"},
    {"GB", 826, "GB", "GBP", "Großbritannien", "United Kingdom"},
    {"US", 840, "USA", "USD", "Vereinigte Staaten", "United States"},
    {"PL", 616, "PL", "PLN", "Polen", "Poland"},
    {"CZ", 203, "CZ", "CZK", "Tschechien", "Czechia"},
    {"SE", 752, "S", "SEK", "Schweden", "Sweden"},
};

// One contact, read by both DemoWriteContactDatabase and DemoContactPartner, so a new field has to
// be handled in both to reach the table and the cart header alike.
struct TContact {
  const char* id;
  // Refers to an OrgID of Init_OrgIDMailAddress; the five organisations used by the contacts all
  // have a mail address there.
  const char* orgId;
  // Stored as a plain number in the table but cast to TContactTitle in DemoContactPartner, so it
  // must be a value of that enumeration.
  int title;
  const char* name1;
  const char* name2;
  const char* company2;
  const char* division;
  const char* country;
  // May be empty, as it is for the contact in Austria.
  const char* state;
  const char* zip;
  const char* city;
  const char* street;
  const char* phone;
  const char* fax;
  const char* mail;
  // Becomes the SiteID of ContactMapping and has to exist in kSites.
  const char* site;
};

// The id must be unique: it identifies the row in the contact table and selects the entry in
// DemoContactPartner. A site may be shared, as K100 and K101 share HH.
const TContact kContacts[] = {
    {"K100", "KVDE-NORD", 1, "Jörg", "Brückner", "Vertrieb Nord", "Industrieautomation", "DE", "HH", "20095",
     "Hamburg", "Mönckebergstraße 11", "+49 40 5550100", "+49 40 5550199", "joerg.brueckner@korvane.example", "HH"},
    {"K101", "KVDE-NORD", 2, "Anke", "Søndergaard", "Vertrieb Nord", "Energieverteilung", "DE", "HH", "20095",
     "Hamburg", "Mönckebergstraße 11", "+49 40 5550120", "+49 40 5550199", "anke.soendergaard@korvane.example", "HH"},
    {"K200", "KVDE-SUED", 1, "Matthias", "Hübner", "Vertrieb Süd", "Antriebstechnik", "DE", "BY", "80331",
     "München", "Sendlinger Straße 42", "+49 89 5550200", "+49 89 5550299", "matthias.huebner@korvane.example", "M"},
    {"K201", "KVDE-SUED", 2, "Sabine", "Weißenfels", "Vertrieb Süd", "Gebäudetechnik", "DE", "BY", "90402",
     "Nürnberg", "Königstraße 5", "+49 911 5550210", "+49 911 5550299", "sabine.weissenfels@korvane.example", "N"},
    {"K300", "KVDE-WEST", 1, "Ömer", "Yılmaz", "Vertrieb West", "Industrieautomation", "DE", "NW", "50667",
     "Köln", "Hohe Straße 88", "+49 221 5550300", "+49 221 5550399", "oemer.yilmaz@korvane.example", "K"},
    {"K400", "KVAT", 2, "Katharina", "Gruber", "Vertrieb Österreich", "Energieverteilung", "AT", "", "1010",
     "Wien", "Kärntner Straße 21", "+43 1 5550400", "+43 1 5550499", "katharina.gruber@korvane.example", "W"},
    {"K500", "KVCH", 1, "Reto", "Zürcher", "Vertrieb Schweiz", "Antriebstechnik", "CH", "ZH", "8001",
     "Zürich", "Bahnhofstrasse 60", "+41 44 5550500", "+41 44 5550599", "reto.zuercher@korvane.example", "ZH"},
};

// A site with its city name in German and English; contacts refer to siteId, not to the city.
struct TSite {
  const char* lkz;
  const char* siteId;
  const char* de;
  const char* en;
};

// Four sites share the country code D, so lkz alone does not identify a site.
const TSite kSites[] = {{"D", "HH", "Hamburg", "Hamburg"},   {"D", "M", "München", "Munich"},
                        {"D", "N", "Nürnberg", "Nuremberg"}, {"D", "K", "Köln", "Cologne"},
                        {"A", "W", "Wien", "Vienna"},        {"CH", "ZH", "Zürich", "Zurich"}};

// Fills URLList for the program and the release alike, one row per pair. A key may appear only
// once in a list, since URLID identifies the row.
bool writeURLList(TDemoDatabase& pDB, const std::vector<std::pair<QString, QString>>& pURLs) {
  return DemoWriteTable(pDB, DemoBaseDataSchemas(), "URLList", [&](TDemoInserter& pIns) {
    for (const auto& [tKey, tURL] : pURLs) pIns.set("URLID", tKey).set("URL", tURL).insert();
  });
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference, as DemoWriteReleaseBaseDatabase does. Table and column names are plain strings that
// the write functions repeat, so a rename has to be made in both places.
const std::vector<TDemoTableSchema>& DemoBaseDataSchemas() {
  // Each entry gives the table name, its columns with their kinds, and then the columns that
  // identify a row. Init_CountryNames needs two of these, because each country has one row for DE
  // and one for EN.
  static const std::vector<TDemoTableSchema> kSchemas = {
      {QStringLiteral("URLList"), {{"URLID", K::KeyText}, {"URL", K::Text}}, {QStringLiteral("URLID")}, {}},
      {QStringLiteral("Init_VersionInfos"),
       {{"ID", K::KeyText},
        {"Copyright", K::Text},
        {"OrderNo", K::Text},
        {"Release", K::Text},
        {"EDIVerStr", K::Text},
        {"Comment", K::Text}},
       {QStringLiteral("ID")},
       {}},
      {QStringLiteral("Init_OrgIDMailAddress"),
       {{"OrgID", K::KeyText}, {"OrgIDOld", K::KeyText}, {"EDIMailAddress", K::Text}},
       {QStringLiteral("OrgID")},
       {}},
      {QStringLiteral("Init_Currencies"),
       {{"CurrencyISO", K::KeyText},
        {"CurrencyISO_Numeric", K::Integer},
        {"sCurrency", K::Text},
        {"ToEuro", K::Real},
        {"FromEuro", K::Real},
        {"Format", K::Text}},
       {QStringLiteral("CurrencyISO")},
       {}},
      {QStringLiteral("Init_EDIData"),
       {{"CountryISO", K::KeyText}, {"EDISender", K::Text}},
       {QStringLiteral("CountryISO")},
       {}},
      {QStringLiteral("Init_Countries"),
       {{"CountryISO", K::KeyText},
        {"CountryISO_Numeric", K::Integer},
        {"LKZ", K::KeyText},
        {"CurrencyISO", K::KeyText}},
       {QStringLiteral("CountryISO")},
       {}},
      {QStringLiteral("Init_CountryNames"),
       {{"CountryISO", K::KeyText}, {"LangISO", K::KeyText}, {"CountryName", K::Text}},
       {QStringLiteral("CountryISO"), QStringLiteral("LangISO")},
       {}},
  };
  return kSchemas;
}

// ContactSites is identified by site and language, as a site has a row per language, and
// ContactMapping by the pair, because HH leads to both K100 and K101. Street2 and Info have
// columns here, but the writer sets no value for them.
const std::vector<TDemoTableSchema>& DemoContactPartnerSchemas() {
  static const std::vector<TDemoTableSchema> kSchemas = {
      {QStringLiteral("ContactPartnerKorvane"),
       {{"ID", K::KeyText},
        {"OrgID", K::KeyText},
        {"Title", K::Integer},
        {"Name1", K::Text},
        {"Name2", K::Text},
        {"Company1", K::Text},
        {"Company2", K::Text},
        {"Division", K::Text},
        {"CountryCode", K::KeyText},
        {"State", K::Text},
        {"ZipCode", K::Text},
        {"City", K::Text},
        {"Street1", K::Text},
        {"Street2", K::Text},
        {"Phone", K::Text},
        {"Fax", K::Text},
        {"eMail", K::Text},
        {"Info", K::Text}},
       {QStringLiteral("ID")},
       {}},
      {QStringLiteral("ContactSites"),
       {{"LKZ", K::KeyText}, {"SiteID", K::KeyText}, {"City", K::Text}, {"LangISO", K::KeyText}},
       {QStringLiteral("SiteID"), QStringLiteral("LangISO")},
       {}},
      {QStringLiteral("ContactMapping"),
       {{"SiteID", K::KeyText}, {"PartnerID", K::KeyText}},
       {QStringLiteral("SiteID"), QStringLiteral("PartnerID")},
       {}},
  };
  return kSchemas;
}

// The names in [*...*] are placeholders that go into the table as they stand; nothing is replaced
// here. The first texts become the URLID column and must stay unique within the list.
std::vector<std::pair<QString, QString>> DemoProgramURLs() {
  return {
      {QStringLiteral("UPDATECHECKURLV3"),
       QString::fromLatin1(kDemoSecureServiceBase) +
           QStringLiteral("/updates/UpdatesV3.XML?release=[*RELEASE*]&lang=[*GUILANG*]")},
      {QStringLiteral("RMAT_NOTIERUNGENURL"), url("/metals/notations.xml?region=[*REGION*]")},
      {QStringLiteral("OnlineImageDBURL"), url("/imagedb/?partno=[*PARTNO*]&lang=[*DATALANG*]")},
      {QStringLiteral("OnlineImageDBURL2"), url("/callhome")},
      {QStringLiteral("ServiceSupportURL"), url("/support/?partno=[*PARTNO*]&lang=[*DATALANG*]")},
      {QStringLiteral("ServiceSupportHome"), url("/support/?lang=[*GUILANG*]")},
      {QStringLiteral("CAxCartURL"), url("/cax/cart?partno=[*PARTNO*]")},
      {QStringLiteral("CAxCartSelectionURL"), url("/cax/selection?list=[*MLFBLIST*]")},
      {QStringLiteral("IPCOnline"),
       url("/configurator/?kmat=[*CONFIGKMAT*]&lang=[*DATALANG*]&region=[*REGION*]")},
      // Appended to IPCOnline: the page learns where to post and where to leave.
      {QStringLiteral("IPCOnlineParams2"),
       QStringLiteral("&id=[*CONFIGID*]&hook=[*CONFIGHOOKURL*]&return=[*CONFIGRETURNURL*]")},
      {QStringLiteral("CONFIGHOOKURL"), url("/configurator/hook")},
      {QStringLiteral("CONFIGRETURNURL"), url("/configurator/return")},
      // The shop login and the profile travel over https only.
      {QStringLiteral("SSO_LOGINURL"),
       QString::fromLatin1(kDemoSecureServiceBase) + QStringLiteral("/sso/login")},
      {QStringLiteral("SSO_PERSONALIZERURL"),
       QString::fromLatin1(kDemoSecureServiceBase) + QStringLiteral("/sso/profile")},
      {QStringLiteral("XMLUploadTarget"), url("/shop/upload")},
      // The browser posts the cart: https only.
      {QStringLiteral("BAZAARXMLUPLOADURL"), QString::fromLatin1(kDemoShopUploadURL)},
      {QStringLiteral("MkInternetKorvaneHome"), url("/korvane/?lang=[*GUILANG*]")},
      {QStringLiteral("MKInternetTQ55Home"), url("/catalog/?lang=[*GUILANG*]")},
      {QStringLiteral("MKInternetBAZAARHome"), url("/bazaar/?lang=[*GUILANG*]&region=[*REGION*]")},
      {QStringLiteral("MKInternetTQ55Updates"), url("/updates/?release=[*RELEASE*]")},
      // The catalogue window's world button, by tree type of the node shown.
      {QStringLiteral("WORLDBUTTON"), url("/products/?node=[*NODEID*]&lang=[*DATALANG*]")},
      {QStringLiteral("WORLDBUTTONECLASS"), url("/eclass/?node=[*NODEID*]&lang=[*DATALANG*]")},
      {QStringLiteral("WORLDBUTTONETIM"), url("/etim/?node=[*NODEID*]&lang=[*DATALANG*]")},
  };
}

// Both keys also occur in DemoProgramURLs, and the addresses differ from those only by the added
// release parameter.
std::vector<std::pair<QString, QString>> DemoReleaseURLs() {
  // The release names its own image database and metal price service; the
  // other keys stay those of the program.
  return {
      {QStringLiteral("OnlineImageDBURL"),
       url("/imagedb/?partno=[*PARTNO*]&lang=[*DATALANG*]&release=[*RELEASE*]")},
      {QStringLiteral("RMAT_NOTIERUNGENURL"),
       url("/metals/notations.xml?region=[*REGION*]&release=[*RELEASE*]")},
  };
}

bool DemoWriteProgramBaseDatabase(TDemoContext& pCtx) {
  TDemoDatabase tDB;
  // The steps are chained so that a failed create or table write skips the rest, and the
  // database's last error goes to the context.
  if (!tDB.create(pCtx.layout.program(QString::fromLatin1(kDemoBaseDatabase))) ||
      !writeURLList(tDB, DemoProgramURLs()) || !tDB.finish())
    return pCtx.fail(tDB.lastError());
  return true;
}

// Fills all seven tables of DemoBaseDataSchemas. The file has the same relative path as the
// program's, so only layout.release in place of layout.program keeps the two apart.
bool DemoWriteReleaseBaseDatabase(TDemoContext& pCtx) {
  TDemoDatabase tDB;
  const auto& tSchemas = DemoBaseDataSchemas();
  tDB.create(pCtx.layout.release(QString::fromLatin1(kDemoBaseDatabase)));
  writeURLList(tDB, DemoReleaseURLs());
  DemoWriteTable(tDB, tSchemas, "Init_VersionInfos", [](TDemoInserter& pIns) {
    pIns.set("ID", "5.5.0")
        .set("Copyright", "© 2025 Korvane GmbH")
        .set("OrderNo", "KV2501-Q7000-A100-D1")
        .set("Release", kDemoRelease)
        .set("EDIVerStr", "D.10A")
        .set("Comment", "Demo-Installation mit synthetischen Daten")
        .insert();
  });
  DemoWriteTable(tDB, tSchemas, "Init_OrgIDMailAddress", [](TDemoInserter& pIns) {
    const char* const kOrgs[][3] = {{"KVDE-NORD", "", "edi.nord@korvane.example"},
                                    {"KVDE-SUED", "KV-S-ALT", "edi.sued@korvane.example"},
                                    {"KVDE-WEST", "", "edi.west@korvane.example"},
                                    {"KVAT", "", "edi.at@korvane.example"},
                                    {"KVCH", "", "edi.ch@korvane.example"},
                                    // Customers of this organisation send without an EDIFACT login.
                                    {"AV00000000", "", "edi.open@korvane.example"}};
    // Only KVDE-SUED carries an OrgIDOld. The others pass an empty text, which goes through
    // setText, the setter also used for the other texts that may be missing.
    for (const auto& tOrg : kOrgs)
      pIns.set("OrgID", tOrg[0])
          .setText("OrgIDOld", QString::fromLatin1(tOrg[1]))
          .set("EDIMailAddress", tOrg[2])
          .insert();
  });
  DemoWriteTable(tDB, tSchemas, "Init_Currencies", [](TDemoInserter& pIns) {
    for (const TCurrency& tC : kCurrencies) {
      pIns.set("CurrencyISO", tC.iso)
          .set("CurrencyISO_Numeric", tC.numeric)
          .set("sCurrency", tC.sign)
          .set("ToEuro", tC.rate)
          .set("FromEuro", tC.rate)
          .set("Format", tC.format)
          .insert();
    }
  });
  DemoWriteTable(tDB, tSchemas, "Init_EDIData", [](TDemoInserter& pIns) {
    // Incremented before use, so the first country gets number 1.
    int tNo = 0;
    for (const TCountry& tC : kCountries) {
      // Twelve digits: the fixed 40, the numeric country code padded to three digits and the
      // running number padded to seven. Austria, with code 40 and second in the array, gives 40,
      // 040 and 0000002, so 400400000002. Without the padding, short codes such as 40 and 56 would
      // make the number too short for an EAN.
      const QString tFirst12 = QStringLiteral("40%1%2")
                                   .arg(tC.numeric, 3, 10, QLatin1Char('0'))
                                   .arg(++tNo, 7, 10, QLatin1Char('0'));
      // The check digit is computed over these twelve digits and appended as the thirteenth.
      pIns.set("CountryISO", tC.iso)
          .set("EDISender", tFirst12 + QString::number(DemoEanCheckDigit(tFirst12)))
          .insert();
    }
  });
  DemoWriteTable(tDB, tSchemas, "Init_Countries", [](TDemoInserter& pIns) {
    for (const TCountry& tC : kCountries)
      pIns.set("CountryISO", tC.iso)
          .set("CountryISO_Numeric", tC.numeric)
          .set("LKZ", tC.lkz)
          .set("CurrencyISO", tC.currency)
          .insert();
  });
  DemoWriteTable(tDB, tSchemas, "Init_CountryNames", [](TDemoInserter& pIns) {
    for (const TCountry& tC : kCountries) {
      // Two rows per country, told apart by LangISO: the 13 countries give 26 rows before the two
      // for BG.
      pIns.set("CountryISO", tC.iso).set("LangISO", "DE").set("CountryName", tC.de).insert();
      pIns.set("CountryISO", tC.iso).set("LangISO", "EN").set("CountryName", tC.en).insert();
    }
    // Names of a country the country table lacks, sorted between others:
    // they must cost no other country its names.
    pIns.set("CountryISO", "BG").set("LangISO", "DE").set("CountryName", "Bulgarien").insert();
    pIns.set("CountryISO", "BG").set("LangISO", "EN").set("CountryName", "Bulgaria").insert();
  });
  if (!tDB.finish()) return pCtx.fail(tDB.lastError());
  return true;
}

// Starts from a partner constructed from the ID alone and fills it from the matching entry of
// kContacts. An unknown ID is not reported: the partner then comes back as it was constructed.
TKorvaneContactPartner DemoContactPartner(const QString& pID) {
  TKorvaneContactPartner tResult(pID);
  for (const TContact& tC : kContacts) {
    // The comparison is exact, including case. After a match the loop runs on to the end, which
    // changes nothing as long as the IDs are unique.
    if (pID != QLatin1String(tC.id)) continue;
    // Codes, phone numbers and mail addresses are plain ASCII and can be read as Latin-1. Names
    // and places contain umlauts in UTF-8 and would be garbled that way, hence fromUtf8 for them.
    tResult.OrgID = QString::fromLatin1(tC.orgId);
    tResult.Title = TContactTitle(tC.title);
    // The table keeps the name in two columns, while the partner takes it as one text with a space
    // between the parts.
    tResult.Contact = QString::fromUtf8(tC.name1) + QLatin1Char(' ') + QString::fromUtf8(tC.name2);
    tResult.Company1 = QStringLiteral("Korvane GmbH");
    tResult.Company2 = QString::fromUtf8(tC.company2);
    tResult.Division = QString::fromUtf8(tC.division);
    tResult.CountryCode = QString::fromLatin1(tC.country);
    tResult.State = QString::fromUtf8(tC.state);
    tResult.ZipCode = QString::fromLatin1(tC.zip);
    tResult.City = QString::fromUtf8(tC.city);
    tResult.Street1 = QString::fromUtf8(tC.street);
    tResult.Phone = QString::fromLatin1(tC.phone);
    tResult.Fax = QString::fromLatin1(tC.fax);
    tResult.EMail = QString::fromLatin1(tC.mail);
  }
  return tResult;
}

bool DemoWriteContactDatabase(TDemoContext& pCtx) {
  TDemoDatabase tDB;
  const auto& tSchemas = DemoContactPartnerSchemas();
  tDB.create(pCtx.layout.release(QString::fromLatin1(kDemoContactDatabase)));
  DemoWriteTable(tDB, tSchemas, "ContactPartnerKorvane", [](TDemoInserter& pIns) {
    for (const TContact& tC : kContacts) {
      // Company1 is the same fixed text that DemoContactPartner uses, so the two must be changed
      // together. State goes through setText because it may be empty.
      pIns.set("ID", tC.id)
          .set("OrgID", tC.orgId)
          .set("Title", tC.title)
          .set("Name1", tC.name1)
          .set("Name2", tC.name2)
          .set("Company1", "Korvane GmbH")
          .set("Company2", tC.company2)
          .set("Division", tC.division)
          .set("CountryCode", tC.country)
          .setText("State", QString::fromUtf8(tC.state))
          .set("ZipCode", tC.zip)
          .set("City", tC.city)
          .set("Street1", tC.street)
          .set("Phone", tC.phone)
          .set("Fax", tC.fax)
          .set("eMail", tC.mail)
          .insert();
    }
  });
  DemoWriteTable(tDB, tSchemas, "ContactSites", [](TDemoInserter& pIns) {
    for (const TSite& tS : kSites) {
      // City holds the name in the language of the row: site M is München in the DE row and Munich
      // in the EN row.
      pIns.set("LKZ", tS.lkz).set("SiteID", tS.siteId).set("City", tS.de).set("LangISO", "DE").insert();
      pIns.set("LKZ", tS.lkz).set("SiteID", tS.siteId).set("City", tS.en).set("LangISO", "EN").insert();
    }
  });
  DemoWriteTable(tDB, tSchemas, "ContactMapping", [](TDemoInserter& pIns) {
    // One row per contact, as a contact has a single site; HH thus gets two rows, one for K100 and
    // one for K101.
    for (const TContact& tC : kContacts) pIns.set("SiteID", tC.site).set("PartnerID", tC.id).insert();
  });
  if (!tDB.finish()) return pCtx.fail(tDB.lastError());
  return true;
}
