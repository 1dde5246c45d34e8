#include "demo/DemoSettings.h"

#include "demo/DemoLayout.h"
#include "demo/DemoSurvey.h"
#include "foundation/values/RandomBytes.h"

namespace {

// Every installation gets deployment values of its own, drawn at random:
// none of them stands in the source. 15 bytes make a password of 20
// characters, the longest an Access database password may be.
constexpr qsizetype kDatabasePasswordBytes = 15;
constexpr qsizetype kCipherKeyBytes = 45;
constexpr qsizetype kEDIFACTLoginKeyBytes = 32;
constexpr qsizetype kCipherDefaultVectorBytes = 46;

}  // namespace

// ---------------------------------------------------------------------------

TDemoIni::TSection& TDemoIni::section(const QString& pName) {
  for (TSection& tSection : vSections)
    if (tSection.name == pName) return tSection;
  vSections.push_back({pName, {}, {}});
  return vSections.back();
}

void TDemoIni::set(const QString& pKeyPath, const QString& pValue) {
  const qsizetype tSlash = pKeyPath.lastIndexOf(QLatin1Char('/'));
  TSection& tSection = section(tSlash < 0 ? QStringLiteral("Base") : pKeyPath.left(tSlash));
  const QString tKey = pKeyPath.mid(tSlash + 1);
  for (auto& tEntry : tSection.values) {
    if (tEntry.first == tKey) {
      tEntry.second = pValue;
      return;
    }
  }
  tSection.values.emplace_back(tKey, pValue);
}

void TDemoIni::set(std::initializer_list<std::pair<const char*, QString>> pValues) {
  for (const auto& [tKeyPath, tValue] : pValues) set(QString::fromLatin1(tKeyPath), tValue);
}

void TDemoIni::comment(const QString& pSection, const QString& pText) {
  section(pSection).comments.push_back(pText);
}

QByteArray TDemoIni::bytes() const {
  QString tOut;
  for (const TSection& tSection : vSections) {
    if (!tOut.isEmpty()) tOut += QStringLiteral("\r\n");
    tOut += QStringLiteral("[%1]\r\n").arg(tSection.name);
    for (const QString& tComment : tSection.comments) tOut += QStringLiteral("; %1\r\n").arg(tComment);
    for (const auto& [tKey, tValue] : tSection.values)
      tOut += tKey + QLatin1Char('=') + tValue + QStringLiteral("\r\n");
  }
  // Private-profile files are ANSI; every value here is plain ASCII.
  return tOut.toLatin1();
}

// ---------------------------------------------------------------------------

std::vector<TDemoValidityStage> DemoValidityStages() {
  // Dated in the future: the stages exist but none applies yet, so the demo
  // starts without a validity message (stage 3 would end the program).
  return {{1, 20990101, QStringLiteral("Common\\Messages\\ValidityStage1.htm")},
          {2, 20990601, QStringLiteral("Common\\Messages\\ValidityStage2.htm")},
          {3, 21000101, QStringLiteral("Common\\Messages\\ValidityStage3.htm")}};
}

std::vector<TDemoReleaseDatabase> DemoReleaseDatabases() {
  return {{QString::fromLatin1(kDemoCatalogDB), true, true},
          {QString::fromLatin1(kDemoArticlesDB), true, false}};
}

bool DemoWriteProgramSettings(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;

  // Every folder of the installation lies inside the demo folder; the values
  // are resolved against the program folder.
  TDemoIni tPath;
  tPath.set({{"Path/Data", QStringLiteral("..\\Data")},
             {"Path/User", QStringLiteral("..\\Users\\Personal")},
             {"Path/AllUsers", QStringLiteral("..\\Users\\AllUsers")},
             {"Path/Archive", QStringLiteral("..\\Users\\Archive")},
             {"Settings/NETWORK", QStringLiteral("0")}});
  if (!pCtx.writeFile(tL.program(QStringLiteral("Settings/PathSettings.ini")), tPath.bytes())) return false;

  TDemoIni tProgram;
  tProgram.set({{"Localization/GUILanguage", QStringLiteral("DE")},
                {"Localization/DataLanguage", QStringLiteral("DE")},
                {"Localization/Region", QStringLiteral("DE")},
                {"Catalog/InternetAutoDetection", QStringLiteral("1")},
                {"Catalog/OfflineMode", QStringLiteral("0")},
                {"Catalog/RepeatedZOptSelection", QStringLiteral("1")},
                {"Catalog/ArticleDetailsDef", QString::fromLatin1(kDemoArticleDetailsDef)},
                {"Catalog/GridDef", QStringLiteral("Default")},
                {"Catalog/SearchGridDefArticle", QStringLiteral("SearchResultsArticle")}});
  // The cart archive in the demo folder; changed carts are not archived
  // on their own.
  tProgram.set({{"ordering/archivation/path", tL.archiveDir},
                {"ordering/archivation/autoarchivation", QStringLiteral("0")},
                {"ordering/archivation/autooverwritetoarchive", QStringLiteral("0")},
                {"ShoppingCarts/AddPosAsNew", QStringLiteral("0")},
                {"ShoppingCarts/AllowProjectRebates", QStringLiteral("1")},
                {"ShoppingCarts/OrderRebate", QStringLiteral("3")}});
  // A proxy of our own without servers: requests to the loopback services
  // never go through a proxy configured on the machine.
  tProgram.set({{"Internet/Proxy/SET", QStringLiteral("1")},
                {"Internet/Proxy/HTTP", QString()},
                {"Internet/Proxy/HTTPS", QString()},
                {"Internet/Proxy/WithLogin", QStringLiteral("0")}});
  if (!pCtx.writeFile(tL.program(QStringLiteral("Settings/PSettings.ini")), tProgram.bytes())) return false;

  const std::optional<QByteArray> tPassword = GetRandomByteString(kDatabasePasswordBytes);
  const std::optional<QByteArray> tKey = GetRandomByteString(kCipherKeyBytes);
  const std::optional<QByteArray> tVector = GetRandomByteString(kCipherDefaultVectorBytes);
  if (!tPassword || !tKey || !tVector)
    return pCtx.fail(QStringLiteral("No random bytes for the deployment values"));
  TDemoIni tDeploy;
  tDeploy.set(QStringLiteral("Database/Password"),
              QString::fromLatin1(tPassword->toBase64(QByteArray::Base64UrlEncoding)));
  tDeploy.comment(QStringLiteral("PriceCipher"),
                  QStringLiteral("Key and DefaultVector are the bytes in hexadecimal"));
  tDeploy.set(QStringLiteral("PriceCipher/Key"), QString::fromLatin1(tKey->toHex().toUpper()));
  tDeploy.set(QStringLiteral("PriceCipher/DefaultVector"), QString::fromLatin1(tVector->toHex().toUpper()));
  // The company the Datanorm headers name as supplier.
  tDeploy.set(QStringLiteral("Datanorm/SupplierName"), QStringLiteral("Korvane Demo-Vertrieb Nordwest"));
  const std::optional<QByteArray> tLoginKey = GetRandomByteString(kEDIFACTLoginKeyBytes);
  if (!tLoginKey) return pCtx.fail(QStringLiteral("No random bytes for the EDIFACT login key"));
  tDeploy.comment(QStringLiteral("EDIFACT"), QStringLiteral("The maker's EDI service and the key of the login codes"));
  tDeploy.set(QStringLiteral("EDIFACT/RecipientID"), QStringLiteral("KVEDIDEMO01"));
  tDeploy.set(QStringLiteral("EDIFACT/LoginKey"), QString::fromLatin1(tLoginKey->toHex().toUpper()));
  tDeploy.set(QStringLiteral("Bazaar/ServiceName"), QStringLiteral("KV"));
  return pCtx.writeOwnerOnlyFile(tL.program(QString::fromLatin1(kDemoDeploymentIni)), tDeploy.bytes());
}

bool DemoWriteReleaseSettings(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;

  TDemoIni tVersion;
  tVersion.set(QStringLiteral("Global/Version"), QString::fromLatin1(kDemoRelease));
  tVersion.set(QStringLiteral("Global/Name"), QString::fromLatin1(kDemoReleaseTitle));
  if (!pCtx.writeFile(tL.release(QStringLiteral("Version.ini")), tVersion.bytes())) return false;

  TDemoIni tData;
  int tNo = 0;
  for (const TDemoReleaseDatabase& tDB : DemoReleaseDatabases()) {
    tData.set(QStringLiteral("Database/Database%1").arg(++tNo),
              QStringLiteral("%1,%2,%3").arg(tDB.file).arg(tDB.cache ? 1 : 0).arg(tDB.password ? 1 : 0));
  }
  // RegionFix "0": the user may choose the region in the settings dialog.
  tData.set({{"Localization/Region", QStringLiteral("DE")},
             {"Localization/RegionFix", QStringLiteral("0")},
             {"Pricing/DefaultPriceType", QStringLiteral("LP2")},
             {"Pricing/UseMCPrices", QStringLiteral("0")},
             {"Pricing/UseLP1", QStringLiteral("0")},
             {"Pricing/UseLP2", QStringLiteral("1")},
             {"Pricing/UseMetalTypes", QStringLiteral("AG AL CU PB AU DY ND")},
             {"Pricing/UseMetalSurcharge", QStringLiteral("1")},
             {"Pricing/MetalSurchargeRoundValuesOnCent", QStringLiteral("1")},
             {"Currencies/DatabaseCurrency", QStringLiteral("EUR")},
             {"Currencies/ShownCurrency", QStringLiteral("EUR")}});
  const char* const kAllowed[] = {"EUR", "CHF", "USD", "GBP", "PLN", "CZK", "SEK"};
  for (int i = 0; i < int(std::size(kAllowed)); ++i)
    tData.set(QStringLiteral("Currencies/Allowed%1").arg(i + 1), QString::fromLatin1(kAllowed[i]));
  const QString tCartView = QString::fromLatin1(kDemoDefaultCartView);
  tData.set({{"Catalog/ArticleDetailsDef", QString::fromLatin1(kDemoArticleDetailsDef)},
             {"Catalog/GridDef", QStringLiteral("Default")},
             {"Catalog/SearchGridDefArticle", QStringLiteral("SearchResultsArticle")},
             {"ShoppingCarts/OrderCartTemplate", tCartView},
             {"ShoppingCarts/OfferCartTemplate", tCartView},
             {"ShoppingCarts/TemplateCartTemplate", QStringLiteral("CompactCart")},
             {"Addresses/Stateslist/Usage", QStringLiteral("0")}});
  // The sample the conditions editor offers, beside the catalogue's data.
  tData.set(QStringLiteral("Conditions/Demofile1"), QStringLiteral("Conditions_INT_Sample.csv"));
  // Two information files, each remembering "do not show again" under its
  // own key. Both start hidden, so a plain start asks nothing; the Extras
  // menu still shows them.
  tData.set({{"Info/Text1", QStringLiteral("Hinweise.txt,Info/HideHinweise")},
             {"Info/Text2", QStringLiteral("Neuheiten.txt,Info/HideNeuheiten")},
             {"Info/HideHinweise", QStringLiteral("1")},
             {"Info/HideNeuheiten", QStringLiteral("1")}});
  // The survey is there but not offered: a plain start asks nothing.
  tData.set({{"Survey/File", QString::fromLatin1(kDemoSurveyFile)},
             {"Survey/AutoShow", QStringLiteral("0")},
             {"Survey/MailAddress", QString::fromLatin1(kDemoSurveyMailAddress)}});
  for (const TDemoValidityStage& tStage : DemoValidityStages()) {
    tData.set(QStringLiteral("Validity/Stage%1").arg(tStage.id),
              QStringLiteral("%1,%2,%3").arg(tStage.id).arg(tStage.date).arg(tStage.messageFile));
  }
  return pCtx.writeFile(tL.release(QStringLiteral("Settings/DSettings.ini")), tData.bytes());
}
