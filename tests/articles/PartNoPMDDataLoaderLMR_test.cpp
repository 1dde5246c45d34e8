/*
 * Tests the article loader on the demo databases: where a number is found, how its record is built
 * from article row, prices, texts, picture and technical data, and how the cache serves, completes
 * and drops records. Most tests use the fixture's loader. The tests of reading ahead run one
 * loader number by number and another through PreloadPartNos, AdoptRecords, PreloadRows or
 * LoadTaken, and then compare Fingerprint texts, untimed log lines and cache counts. Tests that
 * write a price into the shared demo database set it back to 50, as later tests read the same
 * files; TChangedCatalog changes copies instead.
 */
#include "articles/PartNoPMDDataLoaderLMR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <thread>

#include "DemoCatalogFixture.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/LMRMetalFactorLoader.h"
#include "articles/PMDValueNames.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoOptionKeys.h"
#include "demo/DemoServices.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/SettingsController.h"

namespace {

using articlestest::DemoCatalog;

const tPartNoLoaderParts kAll{pnlALL};
// A number that none of the demo's tables holds; its place is locNone.
const QString kUnknown = QStringLiteral("8KV9 999-9XX99");

QString S(const char* pText) { return QString::fromUtf8(pText); }

// A loader over the demo installation as the start-up configures it.
class ArticleLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test's body, so no test goes on with
    // a backend that isn't there.
    ASSERT_TRUE(DemoCatalog().vReady);
    loader = Make();
  }

  // Tests that need another cache size, an after-load hook or a second loader call this for
  // themselves. The loader gets a bare pointer to the backend, which has to live longer than it
  // does. With these settings only LP2 is created as on request when an article lacks it, and only
  // German texts are read.
  static std::unique_ptr<tPartNoPMDDataLoaderLMR> Make(
      int pCacheSize = 1000, tPartNoPMDDataLoaderLMR::TOnDoDataAfterLoad pOnDoDataAfterLoad = nullptr) {
    auto lLoader = std::make_unique<tPartNoPMDDataLoaderLMR>(
        DemoCatalog().vBackend.get(), pCacheSize, QStringLiteral("AG AL CU PB AU DY ND"), pOnDoDataAfterLoad);
    lLoader->SetDataLanguage(QStringLiteral("DE"));
    lLoader->AddAutoCreatePriceTypeOnRequest(QStringLiteral("LP2"));
    lLoader->SetCatID(QStringLiteral("KV2501"));
    lLoader->SetCatVersion(25.1);
    return lLoader;
  }

  // Loads a number into a fresh record with every part.
  tPartNoPMDRawDataLMR Load(const QString& pNumber, tPartNoLoaderParts pParts = kAll) {
    // Load gives true for an unknown number too, so the check below holds for every number the
    // tests pass; whether something was found is told by LOADED alone.
    tPartNoPMDRawDataLMR lRecord(pmdtNone);
    EXPECT_TRUE(loader->Load(pNumber, pmdtPartNo, &lRecord, pParts)) << pNumber.toStdString();
    // The record goes out through its copy constructor, so the tests also notice a field that a
    // copy loses.
    return tPartNoPMDRawDataLMR(lRecord);
  }

  // The scales as pairs of start quantity and price text. A missing price type gives an empty list
  // instead of a crash, so a comparison with the expected scales simply fails.
  static QList<QPair<qint32, QString>> Scales(const tPartNoPriceType* pType) {
    QList<QPair<qint32, QString>> lScales;
    // Scale numbers start at 1 and run up to and including the count.
    for (int n = 1; pType && n <= pType->PriceScaleCount(); ++n) {
      const tPartNoPrice lScale = pType->GetPriceForScaleNo(n);
      lScales << qMakePair(lScale.Scale.vValue, lScale.Price.vOnRequest ? QStringLiteral("on request")
                                                                        : lScale.Price.GetAsString());
    }
    return lScales;
  }

  // Made anew for each test, so its cache is empty at the start and the cache counts below are
  // exact.
  std::unique_ptr<tPartNoPMDDataLoaderLMR> loader;
};

// One row for each kind of number, from the base tables, the old and customer tables and from
// nowhere. Where a number is found settles its type in part: a number of the old tables is
// lmrPartNoOlddata and can't be ordered.
TEST_F(ArticleLoaderTest, EveryKindOfNumberLoadsWithItsTypeAndOrderability) {
  struct Case {
    QString number;
    TPartNoLMRLocation location;
    TLMRPartNoType type;
    bool loaded;
    bool canOrder;
    qint32 priceQty;  // 0: unassigned
    qint32 minOrderQty;
    // 0 leaves the days unchecked; deliveryOnRequest is compared for each loaded number.
    int deliveryDays;
    bool deliveryOnRequest;
  };
  // The article row stores the price quantity as a code for a power of ten: code 1 is 1 piece, 2
  // is 10, 3 is 100 and 4 is 1000. The minimum order quantity is a plain number, with 0 read as 1.
  const Case kCases[] = {
      // Price quantity code 1, minimum order quantity 0 counts as 1, class P.
      {S(kDemoCasePlain), locPartNoData, lmrPartNoSimple, true, true, 1, 1, 1, false},
      // Code 3 is 100 pieces; a delivery time in days.
      {S(kDemoCaseVariant), locPartNoData, lmrPartNoVariant, true, true, 100, 100, 7, false},
      // A configurable base (option-key material 5), code 4, class X.
      {S(kDemoCaseBase), locPartNoData, lmrPartNoClassified, true, true, 1000, 1,
       tDeliveryClass::kOnRequestDays, true},
      {S(kDemoCaseNetPrice), locPartNoData, lmrPartNoVariant, true, true, 10, 10, 5, false},
      // Minimum order quantity 5 with delivery class B.
      {S(kDemoCaseMetal), locPartNoData, lmrPartNoVariant, true, true, 1, 5, 5, false},
      {S(kDemoCaseOld), locOldData, lmrPartNoOlddata, true, false, 1, 1, 5, false},
      {S(kDemoCaseCustomerArticle), locCustomerPartNoData, lmrPartNoCustomerArticle, true, true, 1, 1, 0,
       true},
      {kUnknown, locNone, lmrPartNoUnknown, false, false, 0, 0, 0, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.number.toStdString());
    EXPECT_EQ(loader->PartNoExistsIn(k.number), k.location);
    // With every part asked for, so the supplier data checked below is read from the database and
    // not left from an earlier row: each number differs.
    const tPartNoPMDRawDataLMR r = Load(k.number);
    EXPECT_EQ(r.LOADED, k.loaded);
    EXPECT_EQ(r.PartNoType, k.type);
    EXPECT_EQ(r.CanOrder, k.canOrder);
    EXPECT_EQ(r.PriceQty.vAssigned, k.priceQty != 0);
    if (k.priceQty != 0) EXPECT_EQ(r.PriceQty.vValue, k.priceQty);
    // The unknown number ends here. Its record was checked for being empty, and it has no supplier
    // entry to look at.
    if (!k.loaded) continue;
    EXPECT_EQ(r.PartNo.GetCompleteNumber(), k.number);
    EXPECT_EQ(r.LoadedBy, lbDatabase);
    EXPECT_EQ(r.CatID.vValue, "KV2501");
    const tPartNoPMDSupplierTypeData* lSupplier = r.Logistics().GetSupplierType(QStringLiteral("N001"));
    ASSERT_NE(lSupplier, nullptr);
    EXPECT_EQ(lSupplier->OrderQtyMin.vValue, k.minOrderQty);
    // The days come either from the row itself or from the delivery class: the variant has 7 days
    // of its own, while class P gives 1 and class B gives 5.
    if (k.deliveryDays > 0) EXPECT_EQ(lSupplier->DeliveryTime.vValue, k.deliveryDays);
    EXPECT_EQ(lSupplier->DeliveryTimeOnRequest.vValue, k.deliveryOnRequest);
  }
  // PartNoExistsIn finds this number in the old tables; the base data alone does not have it.
  EXPECT_FALSE(loader->PartNoExistsInBaseData(S(kDemoCaseOld)));
  EXPECT_TRUE(loader->PartNoExistsInBaseData(S(kDemoCasePlain).toLower())) << "numbers compare without case";
  EXPECT_TRUE(Load(S(kDemoCaseBase)).XDS.vValue);
}

TEST_F(ArticleLoaderTest, MetalArticleAndAListPriceOnRequest) {
  const tPartNoPMDRawDataLMR lMetal = Load(S(kDemoCaseMetal));
  const TMetalData& lData = lMetal.Logistics().MetalData();
  // Each raw material has an entry in the metal data even when the article has none of it, so
  // Assigned decides and not the pointer: aluminium below has an entry that is not assigned.
  const tRawMatEntry* lCopper = lData.GetRawMatEntryFromKey(QStringLiteral("CU"));
  ASSERT_NE(lCopper, nullptr);
  EXPECT_TRUE(lCopper->Assigned());
  // Copper goes by weight, with 0.085 as the weight and a base notation of 150 (1500000 in
  // four-decimal form).
  EXPECT_DOUBLE_EQ(lCopper->Weight().Value().vValue, 0.085);
  EXPECT_EQ(lCopper->BaseNotation.vValue, Currency::FromScaled(1500000));
  const tRawMatEntry* lSilver = lData.GetRawMatEntryFromKey(QStringLiteral("AG"));
  ASSERT_NE(lSilver, nullptr);
  EXPECT_TRUE(lSilver->Assigned());
  // Silver goes by percent: the row gives a key into the percent table, not the percentage itself.
  EXPECT_EQ(lSilver->GetPercentData(1)->PercentKey.vValue, 3);
  EXPECT_FALSE(lData.GetRawMatEntryFromKey(QStringLiteral("AL"))->Assigned());

  const tPartNoPMDRawDataLMR lOnRequest = Load(S(kDemoCaseOnRequest));
  const tPartNoPriceType* lList = lOnRequest.Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("LP2"));
  ASSERT_NE(lList, nullptr);
  // The type exists with its price on request, so a caller has to look at vOnRequest before it
  // uses the amount.
  EXPECT_TRUE(lList->GetPriceForScaleQty(1).Price.vOnRequest);
}

// The demo's percent table and day prices price the metal article: copper
// by weight, silver by percent, and their sum scale by scale.
TEST_F(ArticleLoaderTest, TheMetalArticleTakesCopperSilverAndTotalSurcharges) {
  // The settings come from an empty file in a temporary folder, so no saved setting takes part in
  // the calculation.
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  const QString lAllUsers = lDir.path() + QStringLiteral("/AllUsersData.ini");
  ASSERT_TRUE(testsupport::writeFile(lAllUsers, QByteArray()));
  TLMRSettingsController lSettings;
  ASSERT_TRUE(lSettings.AddIniFile(lAllUsers, shcAllUsersData, false));
  // The controller keeps a pointer to the settings and the table loader one to the controller.
  // They are declared in that order, so each is destroyed before what it points to.
  TLMRMetalFactorController lMetal(&lSettings);
  ASSERT_TRUE(lMetal.Init());
  // The controller is made ready first and then gets its price type, the percent tables and the
  // day prices. The surcharges asked for below need all of these in place.
  lMetal.SetSourcePriceType(QStringLiteral("LP2"));
  TLMRMetalFactorLoader lTables;
  lTables.SetMetalFactorController(&lMetal);
  ASSERT_TRUE(lTables.LoadData(DemoCatalog().vBackend.get()));
  ASSERT_TRUE(lMetal.LoadNotationsFrom(DemoNotationsDocument()));

  // A copy of its own that may be changed: CalculateMetalsurcharge writes the surcharge types into
  // the record it is given.
  tPartNoPMDRawDataLMR lRecord = Load(S(kDemoCaseMetal));
  ASSERT_TRUE(lMetal.PartNoHasMetalSurcharge(lRecord));
  ASSERT_TRUE(lMetal.CalculateMetalsurcharge(lRecord));
  const TPartNoPriceTypesLMR& lTypes = lRecord.Sales().PriceTypes();
  const tPartNoPriceType* lTotal = lTypes.GetPartNoPriceType(QStringLiteral("MS"));
  const tPartNoPriceType* lCopper = lTypes.GetPartNoPriceType(QStringLiteral("MSCU"));
  const tPartNoPriceType* lSilver = lTypes.GetPartNoPriceType(QStringLiteral("MSAG"));
  ASSERT_NE(lTotal, nullptr);
  ASSERT_NE(lCopper, nullptr);
  ASSERT_NE(lSilver, nullptr);
  // A metal the article does not contain gets no surcharge type at all, not one with a price of
  // zero.
  EXPECT_EQ(lTypes.GetPartNoPriceType(QStringLiteral("MSAL")), nullptr);
  // The metal article's two scales carry over to the total, and the loop reads copper and silver
  // under the same scale numbers.
  ASSERT_EQ(lTotal->PriceScaleCount(), 2);
  for (int n = 1; n <= lTotal->PriceScaleCount(); ++n) {
    SCOPED_TRACE(n);
    const TAtomarCurrency lCu = lCopper->GetPriceForScaleNo(n).Price;
    const TAtomarCurrency lAg = lSilver->GetPriceForScaleNo(n).Price;
    // Checked before the amounts are used, since an unassigned or on-request price has no amount
    // that could be added up.
    ASSERT_TRUE(lCu.vAssigned && !lCu.vOnRequest);
    ASSERT_TRUE(lAg.vAssigned && !lAg.vOnRequest);
    EXPECT_GT(lCu.vValue, Currency());
    EXPECT_GT(lAg.vValue, Currency());
    // The sum has to match exactly: amounts are compared in their scaled form, with no rounding
    // allowed between the parts and the total.
    EXPECT_EQ(lTotal->GetPriceForScaleNo(n).Price.vValue, lCu.vValue + lAg.vValue);
  }
}

// Follows the plain article through its row and joined tables, and then back: each of its foreign
// numbers, given to the matching lookup, has to lead to the same article number.
TEST_F(ArticleLoaderTest, TheArticleRowWithSuccessorCustomerNumberAndCodes) {
  const tPartNoPMDRawDataLMR r = Load(S(kDemoCasePlain));
  EXPECT_EQ(r.CustPartNo.vValue, S(kDemoCaseCustPartNo));
  EXPECT_EQ(r.MFN.vValue, "KV-PK4-G");
  EXPECT_EQ(r.Sales().PriceGroupRegional().vValue, "P8K");
  EXPECT_EQ(r.Sales().ListCodes[0].vValue, "8");
  EXPECT_EQ(r.Sales().SalesFAGR.vValue, "F8K");
  EXPECT_EQ(r.Sales().MiscRegionalInfos().Items(0)->Info.vValue, S("Demo-Fall"));
  // With a UPC the EAN is primary and the UPC joins it.
  EXPECT_EQ(r.EANList().GetEAN(QStringLiteral("UC")), "400999000107");
  // PrimaryEAN can be null, as it is for articles without a UPC, so it is checked before its type
  // is read.
  ASSERT_NE(r.EANList().PrimaryEAN(), nullptr);
  EXPECT_EQ(r.EANList().PrimaryEAN()->EANType(), "HE");
  // Weights are written the German way, with a decimal comma and the unit.
  EXPECT_EQ(r.NetWeight().GetAsText(), S("0,125 KG"));
  EXPECT_EQ(r.Dimensions().MUnit().vValue, "MM");
  EXPECT_EQ(r.Logistics().GetSupplierCountry(QStringLiteral("DE"))->CommodityCode.vValue, "85369010");

  const QString lEAN = r.EANList().GetEAN(QStringLiteral("HE"));
  ASSERT_FALSE(lEAN.isEmpty());
  EXPECT_EQ(loader->GetPartNoFromEAN(lEAN), S(kDemoCasePlain));
  EXPECT_EQ(loader->GetPartNoFromUPC(QStringLiteral("400999000107")), S(kDemoCasePlain));
  // The manufacturer's number is asked for with two countries and leads to the same article with
  // both.
  EXPECT_EQ(loader->GetPartNoFromMFN(QStringLiteral("KV-PK4-G"), QStringLiteral("DE")), S(kDemoCasePlain));
  EXPECT_EQ(loader->GetPartNoFromMFN(QStringLiteral("KV-PK4-G"), QStringLiteral("US")), S(kDemoCasePlain));
  EXPECT_EQ(loader->GetPartNoFromCustPartNo(S(kDemoCaseCustPartNo)), S(kDemoCasePlain));
  // A number with a quote and SQL words in it matches no article and gives an empty text.
  EXPECT_EQ(loader->GetPartNoFromEAN(QStringLiteral("'; DROP TABLE x; --")), "");

  // The old article names its successor.
  const tPartNoPMDRawDataLMR lOld = Load(S(kDemoCaseOld));
  // The successor comes from a joined table: the attribute is the text "0", which is a value and
  // not the same as unassigned.
  EXPECT_EQ(lOld.SuccessorAttribABK.vValue, "0");
  EXPECT_EQ(lOld.SubstTypeProdBusiness.vValue, S(kDemoCasePlain));
  EXPECT_EQ(loader->FindSuccessorNumber(S(kDemoCaseOld)), S(kDemoCasePlain));
  // A number without a successor gives an empty text, not the number itself.
  EXPECT_EQ(loader->FindSuccessorNumber(S(kDemoCasePlain)), "");
}

// The prices of one type can lie in two tables and two databases, and have to come out as one list
// in scale order. The currency is compared without case, so the row written "eur" joins the
// others.
TEST_F(ArticleLoaderTest, ListPricesMergeFromBothPriceTablesInTheBaseCurrency) {
  const tPartNoPMDRawDataLMR r = Load(S(kDemoCasePlain));
  const TPartNoPriceTypesLMR& lTypes = r.Sales().PriceTypes();
  EXPECT_TRUE(lTypes.vLoaded);
  EXPECT_EQ(lTypes.vKEY.vValue, S(kDemoCasePlain));
  // The USD row is passed over; scale 3 of LP1 comes from the second
  // database, written "eur".
  using L = QList<QPair<qint32, QString>>;
  // Each pair is a start quantity and its price: 100 from 1 piece, 97 from 10 and 93 from 50.
  EXPECT_EQ(Scales(lTypes.GetPartNoPriceType("LP2")), (L{{1, S("100")}, {10, S("97")}, {50, S("93")}}));
  EXPECT_EQ(Scales(lTypes.GetPartNoPriceType("LP1")), (L{{1, S("95")}, {10, S("92")}, {50, S("88")}}));
  const TPartNoPriceTypeLMR* lLP1 = lTypes.GetPartNoPriceType("LP1");
  EXPECT_EQ(lLP1->PCur.vValue, "EUR");
  EXPECT_EQ(lLP1->PriceQty.vValue, 1) << "the price unit is the article's";
  EXPECT_EQ(lLP1->QtyUnit.vValue, "ST");

  // A price type the article lacks is on request when the switches say so.
  const tPartNoPMDRawDataLMR lBase = Load(S(kDemoCaseBase));
  EXPECT_EQ(Scales(lBase.Sales().PriceTypes().GetPartNoPriceType("LP2")), (L{{1, S("250")}}));
  // So far only LP2 was set to be created on request, so a missing LP1 was left out.
  loader->AddAutoCreatePriceTypeOnRequest(QStringLiteral("LP1"));
  // The base article is cached from the load above. Without this the next load would return that
  // record and the new setting would have no effect.
  loader->DataCache().Clear();
  const tPartNoPMDRawDataLMR lBase2 = Load(S(kDemoCaseBase));
  // The type made up for a missing price has a single scale from quantity 1, on request, in the
  // base currency.
  EXPECT_EQ(Scales(lBase2.Sales().PriceTypes().GetPartNoPriceType("LP1")), (L{{1, S("on request")}}));
  EXPECT_EQ(lBase2.Sales().PriceTypes().GetPartNoPriceType("LP1")->PCur.vValue, "EUR");
}

// The variant has both an LP1 and an MC1 price. With the switch off both stay as they are; with it
// on, MC1's scales take over the place of LP1 and MC1 itself is gone.
TEST_F(ArticleLoaderTest, MCPricesTakeThePlaceOfTheListPriceOnlyWhenSwitchedOn) {
  using L = QList<QPair<qint32, QString>>;
  const tPartNoPMDRawDataLMR lOff = Load(S(kDemoCaseVariant));
  EXPECT_TRUE(lOff.Sales().PriceTypes().PriceTypeExists("MC1"));
  EXPECT_EQ(Scales(lOff.Sales().PriceTypes().GetPartNoPriceType("LP1")), (L{{1, S("0,032")}}));
  // The amount behind the text: 0,032 is 320 in four-decimal form, so the third decimal is not
  // rounded away.
  EXPECT_EQ(lOff.Sales().PriceTypes().GetPartNoPriceType("LP1")->GetPriceForScaleNo(1).Price.vValue.Scaled(),
            320);

  // A loader of its own, because the fixture's has already cached the variant with the switch off.
  auto lMC = Make();
  lMC->SetUseMCPrices(true);
  tPartNoPMDRawDataLMR r(pmdtNone);
  ASSERT_TRUE(lMC->Load(S(kDemoCaseVariant), pmdtPartNo, &r, kAll));
  const TPartNoPriceTypesLMR& lTypes = r.Sales().PriceTypes();
  EXPECT_FALSE(lTypes.PriceTypeExists("MC1"));
  const TPartNoPriceTypeLMR* lLP1 = lTypes.GetPartNoPriceType("LP1");
  ASSERT_NE(lLP1, nullptr);
  ASSERT_EQ(lLP1->PriceScaleCount(), 2);
  // 300 is 0,03 and comes from MC1, where LP1 had 320; the second scale from 1000 pieces shows
  // that the whole list was replaced and not just the first price.
  EXPECT_EQ(lLP1->GetPriceForScaleNo(1).Price.vValue.Scaled(), 300);
  EXPECT_EQ(lLP1->GetPriceForScaleNo(2).Scale.vValue, 1000);
  // The price is still for 100 pieces, the article's own price quantity.
  EXPECT_EQ(lLP1->PriceQty.vValue, 100);
}

TEST_F(ArticleLoaderTest, HiddenListPricesAreDecipheredOrOnRequestNeverTheirBytes) {
  using L = QList<QPair<qint32, QString>>;
  // Made before the loads, as it has to be there when the lines are written.
  TLogCapture lLog;
  const tPartNoPMDRawDataLMR lHidden = Load(S(kDemoCaseHidden));
  const TPartNoPriceTypeLMR* lLP2 = lHidden.Sales().PriceTypes().GetPartNoPriceType("LP2");
  ASSERT_NE(lLP2, nullptr);
  EXPECT_TRUE(lLP2->IsHidden);
  // A hidden price also turns on the record's UseMCLogic, which a new record has off.
  EXPECT_TRUE(lHidden.UseMCLogic());
  // The deciphered amounts are there for calculation, though the type is marked as hidden.
  EXPECT_EQ(Scales(lLP2), (L{{1, S("100")}, {10, S("90")}}));
  EXPECT_EQ(lLP2->GetValueFromPMDName("1.KBETR", 0), "") << "a hidden type is never given out by name";

  // Bytes of the wrong length, and bytes enciphered for another number.
  const tPartNoPMDRawDataLMR lBroken = Load(S(kDemoCaseHiddenBroken));
  EXPECT_EQ(Scales(lBroken.Sales().PriceTypes().GetPartNoPriceType("LP2")),
            (L{{1, S("on request")}, {10, S("on request")}}));
  // The two bad scales fail for different reasons, and the log names each one. In both cases the
  // price turns into on request, so no wrong amount gets through.
  EXPECT_TRUE(lLog.Has(S("Price cipher: hidden price of \"") + S(kDemoCaseHiddenBroken) +
                       S("\" on request (not deciphered)")));
  EXPECT_TRUE(lLog.Has(S("Price cipher: hidden price of \"") + S(kDemoCaseHiddenBroken) +
                       S("\" on request (impossible amount)")));
}

TEST_F(ArticleLoaderTest, TextsPictureClassificationAndTechnicalData) {
  const tPartNoPMDRawDataLMR r = Load(S(kDemoCasePlain));
  // The data language's texts only.
  const tPartNoSalesText* lText = r.Sales().Texts().GetPartNoSalesText("0001");
  ASSERT_NE(lText, nullptr);
  // One language although the demo has two; without a data language the same article gives 2
  // further down.
  EXPECT_EQ(lText->Text().Count(), 1);
  EXPECT_TRUE(lText->Text().GetAsLangText("DE")->Text().vValue.startsWith(S("Prüfklemme 4 mm²")));
  EXPECT_EQ(r.ImageSubtitle().GetAsLangText("DE")->Text().vValue, S("Abbildung ähnlich"));
  EXPECT_EQ(r.ImageSubtitle().GetAsLangText("EN"), nullptr);

  // The thumbnail's bytes as stored.
  ASSERT_TRUE(r.ImageSmall().LOADED);
  // The first three bytes of a JPEG, as a quick check before the whole picture is compared.
  EXPECT_TRUE(r.ImageSmall().DataString.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
  // A connection of its own to the same file, so the expected bytes do not pass through the
  // loader.
  tDBHandler lDB(DemoCatalog().ReleaseDB(kDemoCatalogDB), dtADOACC);
  ASSERT_TRUE(lDB.OpenDatabase());
  auto lDS = lDB.GetDataset(QStringLiteral("SELECT Image FROM Data_ArticleImageLinks WHERE PKey = ?"), dsSQL,
                            {r.ImageLink.vValue});
  ASSERT_TRUE(lDS && !lDS->Eof());
  EXPECT_EQ(r.ImageSmall().DataString, lDS->AsBytes(0).value());
  // Gives the statement back before the loads that follow, instead of leaving it open until the
  // end of the test.
  lDS.reset();

  ASSERT_EQ(r.ClassificationNumbers().Count(), 2);
  EXPECT_EQ(r.ClassificationNumbers().GetNumber(pncnEClass, 5.1f), "27-37-09-01");
  EXPECT_EQ(r.ClassificationNumbers().GetNumber(pncnETIM, 7.0f), "EC000042");

  // Trees above type 0: the highest type's highest version alone.
  ASSERT_TRUE(r.TecData().LOADED);
  ASSERT_EQ(r.TecData().Count(), 2);
  // The key is made of two numbers with a blank between them.
  EXPECT_EQ(r.TecData().Items(0)->TDType(), "3 2");
  EXPECT_EQ(r.TecData().Items(0)->Title(), "Querschnitt");
  EXPECT_EQ(r.TecData().Items(0)->Value(), S("4 mm²"));
  EXPECT_EQ(r.TecData().Items(1)->Value(), "800 V");

  // Tree type 0: every row; a repeated title keeps its first value, "-" is no value.
  const tPartNoPMDRawDataLMR v = Load(S(kDemoCaseVariant));
  // The titles are collected and sorted, since only the content of the list is checked here and
  // not its order.
  QStringList lEntries;
  for (int i = 0; i < v.TecData().Count(); ++i)
    lEntries << v.TecData().Items(i)->Title() + "=" + v.TecData().Items(i)->Value();
  lEntries.sort();
  // German and English entries both appear although the data language is German: it limits the
  // texts but not the technical data.
  EXPECT_EQ(lEntries, (QStringList{S("Baugröße=S00"), "Colour=white", S("Farbe=weiß"), "Size=S00"}));

  // Every language without a data language.
  auto lAll = Make();
  lAll->SetDataLanguage(QString());
  tPartNoPMDRawDataLMR a(pmdtNone);
  ASSERT_TRUE(lAll->Load(S(kDemoCasePlain), pmdtPartNo, &a, kAll));
  // With an empty language both the German and the English text are kept.
  EXPECT_EQ(a.Sales().Texts().GetPartNoSalesText("0001")->Text().Count(), 2);
  // The language source wins over the field.
  lAll->SetOnGetCurrentDataLanguage([] { return QStringLiteral("EN"); });
  // The loader's own field is still empty here, so "EN" can only come from the function set above.
  EXPECT_EQ(lAll->DataLanguage(), "EN");
}

TEST_F(ArticleLoaderTest, ExportModeLeavesTechnicalDataAndPictureOut) {
  // The switch is set before the first load, so no cached record with these parts can be served.
  loader->SetExportMode(true);
  const tPartNoPMDRawDataLMR r = Load(S(kDemoCasePlain));
  EXPECT_TRUE(r.LOADED);
  // Both parts were asked for with kAll. Their LOADED flags stay false, so a missing part can be
  // told from one that was read and found empty.
  EXPECT_FALSE(r.TecData().LOADED);
  EXPECT_FALSE(r.ImageSmall().LOADED);
  // The other parts are read as before; prices are what this checks.
  EXPECT_TRUE(r.Sales().PriceTypes().vLoaded);
}

// The cache: a second load reads nothing but where the number is; a record
// loaded with fewer parts is completed in place. The proof: prices changed
// in the database after the load are not seen by a cached record.
TEST_F(ArticleLoaderTest, TheCacheServesRecordsAndCompletesThemInPlace) {
  // PreloadingServesTheLoadsAndKeepsToTheCacheSize changes the same article's price, so each of
  // the two tests has to leave it at 50.
  const QString lNumber = S(kDemoCaseNetCondition);
  tDBHandler lDB(DemoCatalog().ReleaseDB(kDemoCatalogDB), dtADOACC);
  ASSERT_TRUE(lDB.OpenDatabase());
  // Writes to the very file the loader's backend reads. A load that goes to the database
  // afterwards must see the new price, and one served from the cache must not.
  const auto SetPrice = [&](double pPrice) {
    ASSERT_TRUE(lDB.SQLExecute(
        QStringLiteral("UPDATE Data_ArticlePrices1 SET Price = ? WHERE PartNo = ? AND ScaleNo = 1"),
        {pPrice, lNumber}));
  };
  const auto Price = [](const tPartNoPMDRawDataLMR& r) {
    const TPartNoPriceTypeLMR* lType = r.Sales().PriceTypes().GetPartNoPriceType("LP2");
    return lType ? lType->GetPriceForScaleNo(1).Price.GetAsString() : QString();
  };

  // Only the base is read. The flags of the prices and texts stay false, which is how a later load
  // knows what is still to be fetched.
  const tPartNoPMDRawDataLMR lBase = Load(lNumber, tPartNoLoaderParts{pnlBaseData});
  EXPECT_TRUE(lBase.LOADED);
  EXPECT_FALSE(lBase.Sales().PriceTypes().vLoaded);
  EXPECT_FALSE(lBase.Sales().Texts().Loaded);
  EXPECT_EQ(loader->DataCache().Count(), 1);

  // Changed between the two loads: the base is cached by now but the prices are not, so the full
  // load has to read 51.
  SetPrice(51.0);
  const tPartNoPMDRawDataLMR lAll = Load(lNumber);
  EXPECT_EQ(Price(lAll), S("51")) << "the cached record was completed from the database";
  EXPECT_TRUE(lAll.Sales().Texts().Loaded);
  EXPECT_TRUE(lAll.TecData().LOADED);

  // Now the prices are cached too. 52 would mean that the database was asked again.
  SetPrice(52.0);
  TLogCapture lLog;
  const tPartNoPMDRawDataLMR lAgain = Load(lNumber);
  EXPECT_EQ(Price(lAgain), S("51")) << "served from the cache";
  // Completed in place: the record with more parts is the same entry and not a second one.
  EXPECT_EQ(loader->DataCache().Count(), 1);
  EXPECT_TRUE(lLog.HasStart(S("LOAD PARTNO CACHED ") + lNumber + " "));
  // The line for the prices is written even when nothing is read, with a time of 0.
  EXPECT_TRUE(lLog.Has("LoadArticlePrices 0 mSec"));
  // Back to the price the demo starts with, right after the last check that needs the change.
  SetPrice(50.0);

  // Callers get copies: changing one leaves the cache alone.
  tPartNoPMDRawDataLMR lCopy(pmdtNone);
  ASSERT_TRUE(loader->Load(lNumber, pmdtPartNo, &lCopy, kAll));
  // Removed from the caller's copy only; the next load still finds LP2 at 51 in the cache.
  lCopy.Sales().PriceTypes().RemoveType("LP2");
  EXPECT_EQ(Price(Load(lNumber)), S("51"));

  // A clearance check alone never joins the cache; an unknown number neither.
  Load(S(kDemoCaseBase), tPartNoLoaderParts{pnlClearenceCheck});
  Load(kUnknown);
  EXPECT_EQ(loader->DataCache().Count(), 1);
  // The key is built from the number and the record's type together, so the same text as a part
  // number and as an option would be two entries.
  loader->RemoveFromCache(tPartNoPMDRawData::BuildCacheKey(lNumber, pmdtPartNo));
  EXPECT_EQ(loader->DataCache().Count(), 0);
}

// UpdateCachedItem writes a caller's calculated record back into the cache, so later loads get the
// results too. ClearCalculatedDataFromCache then takes just those results out and leaves what came
// from the database.
TEST_F(ArticleLoaderTest, CalculatedPricesAndConditionsLeaveTheCachedRecords) {
  tPartNoPMDRawDataLMR r(pmdtNone);
  ASSERT_TRUE(loader->Load(S(kDemoCasePlain), pmdtPartNo, &r, kAll));
  // This mark is what the clearing goes by: LP2, which lacks it, has to survive.
  r.Sales().PriceTypes().CreatePriceType("CP")->IsCalculated = true;
  TLMRConditionData lCondition;
  lCondition.LOADED = true;
  r.UsedConditions().Add(lCondition);
  // r is a copy, so without this call the new type and the condition would never reach the cache.
  loader->UpdateCachedItem(r);
  EXPECT_TRUE(Load(S(kDemoCasePlain)).Sales().PriceTypes().PriceTypeExists("CP"));
  loader->ClearCalculatedDataFromCache();
  const tPartNoPMDRawDataLMR lCached = Load(S(kDemoCasePlain));
  EXPECT_FALSE(lCached.Sales().PriceTypes().PriceTypeExists("CP"));
  EXPECT_TRUE(lCached.Sales().PriceTypes().PriceTypeExists("LP2"));
  EXPECT_EQ(lCached.UsedConditions().Count(), 0);
}

// A grid's row: the record is read from the row, the prices from the tables.
TEST_F(ArticleLoaderTest, ARowOfAGridLoadsWithItsPrices) {
  // Gives the table's place in the databases: the handler to query and, where it is needed, the
  // table's real name.
  const tDBPhysTableInfo lTable = DemoCatalog().vBackend->GetPhysTableInfo("Data_ArticleData", 1);
  auto lDS = lTable.DBHandler->GetDataset(QStringLiteral("SELECT * FROM Data_ArticleData WHERE PartNo = ?"),
                                          dsSQL, {S(kDemoCaseVariant)});
  ASSERT_TRUE(lDS && !lDS->Eof());
  tPartNoPMDRawDataLMR r(pmdtNone);
  TLogCapture lLog;
  // The true puts the record into the cache, and lbGrid below marks it as read from a row. The row
  // has no prices, so these are still fetched by number.
  ASSERT_TRUE(loader->Load(pmdtPartNo, &r, true, TPartNoDatasetRow(lDS.get()), "PartNo", locPartNoData));
  EXPECT_EQ(r.LoadedBy, lbGrid);
  EXPECT_EQ(r.PartNoType, lmrPartNoVariant);
  EXPECT_TRUE(r.Sales().PriceTypes().PriceTypeExists("LP1"));
  EXPECT_TRUE(lLog.Has(S("PARTNO ") + S(kDemoCaseVariant) + S(" added to Cache")));
  EXPECT_EQ(loader->DataCache().Count(), 1);
  // The row of an old article's tree cannot be ordered.
  tPartNoPMDRawDataLMR lOld(pmdtNone);
  // The same row again, but said to be from the old tables. The place passed in decides the type
  // and whether the article can be ordered, not the row's content.
  ASSERT_TRUE(loader->Load(pmdtPartNo, &lOld, false, TPartNoDatasetRow(lDS.get()), "PartNo", locOldData));
  EXPECT_FALSE(lOld.CanOrder);
  EXPECT_EQ(lOld.PartNoType, lmrPartNoOlddata);
}

// Every field the article row fills, "-" when unassigned.
QStringList RowFields(const tPartNoPMDRawDataLMR& r) {
  // Assigned texts stand in quotes, so an assigned empty text ('') differs from an unassigned one
  // (-).
  const auto T = [](const TAtomarString& v) {
    return v.vAssigned ? "'" + v.vValue + "'" : QStringLiteral("-");
  };
  // 17 digits are enough to give back a double exactly, so two values that differ in the last bit
  // also differ here.
  const auto F = [](const TAtomarFloat& v) {
    return v.vAssigned ? QString::number(v.vValue, 'g', 17) : QStringLiteral("-");
  };
  const auto I = [](const TAtomarInteger& v) { return v.vAssigned ? QString::number(v.vValue) : "-"; };
  const auto B = [](const TAtomarBoolean& v) { return v.vAssigned ? QString::number(v.vValue) : "-"; };
  const auto D = [](const TAtomarDateTime& v) {
    return v.vAssigned ? QString::number(v.vValue, 'g', 17) : QStringLiteral("-");
  };
  const auto Size = [&](const TDimensions& d) {
    return F(d.Length()) + " " + F(d.Height()) + " " + F(d.Width()) + " " + T(d.MUnit());
  };
  QStringList l;
  l << "number " + r.PartNo.Value() + " / " + r.PartNo.Options() + " print " + T(r.ProductNumberPrint) +
           " region " + T(r.TargetRegion);
  l << "codes " + T(r.CustPartNo) + " " + T(r.ProductNumberSort) + " " + T(r.KMATReference) + " " + B(r.XDS) +
           " " + T(r.MasterNode) + " " + T(r.MFN) + " " + T(r.CustomerSpecificID) + " " + T(r.PartNoGroup);
  for (const char* lType : {"HE", "UC"}) {
    const QString lEAN = r.EANList().GetEAN(QString::fromLatin1(lType));
    l << QString::fromLatin1(lType) + " " + lEAN;
  }
  // PrimaryEAN is null for an article without a primary EAN, and "-" then stands for its type.
  l << QStringLiteral("ean count %1 primary %2")
           .arg(r.EANList().Count())
           .arg(r.EANList().PrimaryEAN() ? r.EANList().PrimaryEAN()->EANType() : "-");
  const tPartNoPMDSalesDataLMR& s = r.Sales();
  l << "sales " + T(s.PriceGroupRegional()) + " " + T(s.PriceGroupHeadOffice) + " " + T(s.ListCodes[0]) +
           " " + T(s.SalesFAGR) + " " + T(s.SalesGCK);
  // The number of these entries is fixed, so both records of a comparison have the same lines.
  for (int n = 0; n < tPartNoInfosWithDates::Count(); ++n)
    l << "divers " + T(s.MiscRegionalInfos().Items(n)->Info);
  l << "units " + T(r.BaseQtyUnit) + " " + I(r.PriceQty) + " " + T(r.PriceQtyUnit) + " cat " + T(r.CatID) +
           " " + F(r.CatVersion);
  // Only the German text is looked at. It is missing for most kinds of record, hence the test for
  // null.
  const TLangText* lSuccessor = r.SuccessorInfoABK().GetAsLangText("DE");
  l << "successor " + T(r.SuccessorAttribABK) + " " + T(r.SubstTypeProdBusiness) + " " +
           (lSuccessor ? T(lSuccessor->Text()) : "-");
  l << "weights " + r.NetWeight().GetAsText() + " / " + r.GrossWeight().GetAsText();
  l << "images " + T(r.ImageLink) + " " + T(r.ImageLinkLarge) + " time " + D(r.TimeStamp);
  const tPartNoPMDLogisticsData& g = r.Logistics();
  l << "logistics " + D(g.RoHS) + " " + T(g.FlagRPProd) + " pack " + Size(g.PackageDimensions()) + " size " +
           Size(r.Dimensions());
  // Here supplier types count from 0, while the scales and percent entries count from 1.
  for (int i = 0; i < g.SupplierTypeCount(); ++i) {
    const tPartNoPMDSupplierTypeData* t = g.GetSupplierTypeNr(i);
    l << "supplier " + I(t->OrderQtyMin) + " " + I(t->PackagingQtyNormal) + " " + T(t->Country) + " " +
             I(t->DeliveryTime) + " " + B(t->DeliveryTimeOnRequest);
    // The country entry is found through the supplier's own country, and may be missing; its line
    // is then left out, which also shows as a difference.
    if (const tPartNoPMDSupplierCountry* c = g.GetSupplierCountry(t->Country.vValue))
      l << "country " + T(c->OriginCountryMat) + " " + T(c->CommodityCode) + " " + T(c->ECCN) + " " +
               T(c->AL);
  }
  const TMetalData& m = g.MetalData();
  l << "metal " + T(m.MetalFactor) + " " + T(m.FlagRawMatAbs);
  for (int i = 0; i < TMetalData::Count(); ++i) {
    const tRawMatEntry* e = m.Items(i);
    // An entry has no percent data when its metal goes by weight, so this can be null.
    const tRawMatEntryPercentData* lPercent = e->GetPercentData(1);
    l << e->RMType() + " " + (e->BaseNotation.vAssigned ? e->BaseNotation.GetAsString() : "-") + " " +
             F(e->Weight().Value()) + " " + T(e->Weight().WUnit()) + " " + B(e->Weight().OnRequest()) + " " +
             (lPercent ? I(lPercent->PercentKey) : "-");
  }
  return l;
}

// What a load gives, as text: the record's fields the loader fills, every
// price type in its order with its scales, texts, classification.
QStringList Fingerprint(const tPartNoPMDRawDataLMR& r) {
  // Starts from the row's fields and adds the other parts. Technical data and the picture's bytes
  // are not in it: a test that needs them has to compare them itself, as
  // PreloadedNumbersLoadAsTheyDoOneByOne does.
  QStringList l = RowFields(r);
  l << QStringLiteral("loaded %1 by %2 order %3 type %4")
           .arg(r.LOADED)
           .arg(int(r.LoadedBy))
           .arg(r.CanOrder)
           .arg(int(r.PartNoType));
  l << r.PartNo.GetCompleteNumber() + "|" + r.CustPartNo.vValue + "|" + r.SuccessorAttribABK.vValue + "|" +
           r.SubstTypeProdBusiness.vValue + "|" + r.ProductNumberSort.vValue + "|" + r.MFN.vValue + "|" +
           r.NetWeight().GetAsText() + "|" + PMDDay(r.Logistics().RoHS) + "|" + PMDText(r.PriceQty) + "|" +
           r.Sales().PriceGroupRegional().vValue + "|" + QString::number(r.Logistics().MetalData().Count());
  const TPartNoPriceTypesLMR& lTypes = r.Sales().PriceTypes();
  l << QStringLiteral("prices loaded %1 key %2 mc %3")
           .arg(lTypes.vLoaded)
           .arg(lTypes.vKEY.vValue)
           .arg(r.UseMCLogic());
  // The types are taken by position, so two records with the same types in another order do not
  // match.
  for (int n = 0; n < lTypes.PriceTypeCount(); ++n) {
    const TPartNoPriceTypeLMR* t = lTypes.GetPartNoPriceTypeNr(n);
    QString lType = t->PType() + " " + t->PCur.vValue + " " + PMDText(t->PriceQty) + " " + t->QtyUnit.vValue +
                    QStringLiteral(" net %1 hidden %2:").arg(t->IsNetprice).arg(t->IsHidden);
    for (int i = 1; i <= t->PriceScaleCount(); ++i) {
      const tPartNoPrice p = t->GetPriceForScaleNo(i);
      // A price on request is written as "?", so it can't be taken for an amount of zero.
      lType +=
          " " + PMDText(p.Scale) + "=" + (p.Price.vOnRequest ? QStringLiteral("?") : p.Price.GetAsString());
    }
    l << lType;
  }
  l << QStringLiteral("texts loaded %1").arg(r.Sales().Texts().Loaded);
  // Both languages are written, with "-" for a missing one, so a text read in the wrong language
  // shows as well.
  for (const char* lLang : {"DE", "EN"}) {
    const tPartNoSalesText* lText = r.Sales().Texts().GetPartNoSalesText("0001");
    const TLangText* lLong = lText ? lText->Text().GetAsLangText(lLang) : nullptr;
    const TLangText* lSub = r.ImageSubtitle().GetAsLangText(lLang);
    l << QString::fromLatin1(lLang) + " " + (lLong ? lLong->Text().vValue : "-") + " / " +
             (lSub ? lSub->Text().vValue : "-");
  }
  for (int i = 0; i < r.ClassificationNumbers().Count(); ++i) {
    const tPartNoPMDClassificationNumber* c = r.ClassificationNumbers().Items(i);
    l << QStringLiteral("class %1 %2 %3").arg(int(c->CType())).arg(c->Version()).arg(c->Number());
  }
  return l;
}

// The loader's log lines without their times, in a stable order, as one
// text (the database's own lines about statements it prepares are left out).
std::string Untimed(const QStringList& pLines) {
  QStringList l;
  // A copy of each line, since remove changes it. The time goes from the end only:
  // "LoadArticlePrices 0 mSec" becomes "LoadArticlePrices", and the rest has to match.
  for (QString lLine : pLines)
    if (!lLine.startsWith(QLatin1String("ADO ")) && !lLine.startsWith(QLatin1String("End GetDataset")))
      l << lLine.remove(QRegularExpression(QStringLiteral(" \\d+ mSec$")));
  // Reading ahead may write its lines in another order. Sorting hides the order but not the number
  // of lines, so one written twice still shows.
  l.sort();
  return l.join(QLatin1Char('\n')).toStdString();
}

// Every demo case, an unknown number and a second spelling of one.
QStringList PreloadCaseNumbers() {
  // The last two places matter: tests take size() - 2 for the numbers that are read ahead, 12 of
  // these 14, and one test drops the last entry to be rid of the second spelling.
  return {S(kDemoCasePlain),
          S(kDemoCaseVariant),
          S(kDemoCaseBase),
          S(kDemoCaseHidden),
          S(kDemoCaseHiddenBroken),
          S(kDemoCaseNetPrice),
          S(kDemoCaseNetCondition),
          S(kDemoCaseGroupScales),
          S(kDemoCaseMetal),
          S(kDemoCaseOnRequest),
          S(kDemoCaseOld),
          S(kDemoCaseCustomerArticle),
          kUnknown,
          S(kDemoCaseVariant).toLower()};
}

// Numbers read together give the records, log lines and cache of loads one
// by one: every kind of article, both databases, a number in other case,
// an unknown one; for each set of parts a load asks.
TEST_F(ArticleLoaderTest, PreloadedNumbersLoadAsTheyDoOneByOne) {
  const QStringList lNumbers = PreloadCaseNumbers();
  struct Case {
    const char* vName;
    tPartNoLoaderParts vParts;
    bool vExport;
  };
  // The parts decide what the preload fetches. "base data" must not bring prices along, and
  // "export" asks for everything but leaves out the technical data and the picture.
  const Case kCases[] = {{"all", kAll, false},
                         {"export", kAll, true},
                         {"base data", {pnlBaseData}, false},
                         {"base data and prices", {pnlBaseData, pnlSalesPrices}, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vName);
    // Two new loaders for each case, as a cached record of the case before would hide what this
    // one reads.
    auto lSingle = Make();
    auto lBatch = Make();
    lSingle->SetExportMode(k.vExport);
    lBatch->SetExportMode(k.vExport);
    // The unknown number and the second spelling of one are not read ahead.
    EXPECT_EQ(lBatch->PreloadPartNos(lNumbers, k.vParts), lNumbers.size() - 2);
    // The log of the preload itself is not captured. The later loads alone have to write what a
    // single load writes.
    for (const QString& lNumber : lNumbers) {
      SCOPED_TRACE(lNumber.toStdString());
      tPartNoPMDRawDataLMR a(pmdtNone);
      tPartNoPMDRawDataLMR b(pmdtNone);
      QStringList lSingleLog;
      QStringList lBatchLog;
      bool lSingleOK = false;
      bool lBatchOK = false;
      {
        // One capture for each loader in a scope of its own, so that neither list holds lines of
        // the other.
        TLogCapture lLog;
        lSingleOK = lSingle->Load(lNumber, pmdtPartNo, &a, k.vParts);
        lSingleLog = lLog.Lines();
      }
      {
        TLogCapture lLog;
        lBatchOK = lBatch->Load(lNumber, pmdtPartNo, &b, k.vParts);
        lBatchLog = lLog.Lines();
      }
      EXPECT_EQ(lBatchOK, lSingleOK);
      EXPECT_EQ(Fingerprint(b).join("\n").toStdString(), Fingerprint(a).join("\n").toStdString());
      // Fingerprint leaves these two out, so they are compared here: technical data by count, the
      // picture byte by byte.
      EXPECT_EQ(b.TecData().Count(), a.TecData().Count());
      EXPECT_EQ(b.ImageSmall().DataString, a.ImageSmall().DataString);
      EXPECT_EQ(Untimed(lBatchLog), Untimed(lSingleLog));
    }
    // Equal counts show that the preload cached no record that single loads would have kept out,
    // such as the unknown number.
    EXPECT_EQ(lBatch->DataCache().Count(), lSingle->DataCache().Count());
  }
  // Without the record's base the parts are left to the loads.
  EXPECT_EQ(Make()->PreloadPartNos(lNumbers, tPartNoLoaderParts{pnlSalesPrices}), 0);
}

// The export reads the next numbers on a thread of its own: a reader over a
// backend of its own reads there what the preload reads, and the loader
// adopts the records on its thread, where the after-load hook runs. A
// number cached meanwhile keeps its cached record.
TEST_F(ArticleLoaderTest, RecordsReadOnAnotherThreadAreThoseOfThePreload) {
  // The reading thread needs a backend of its own, so that it shares no database connection with
  // the loader.
  const std::unique_ptr<tDBBackend> lSecond = DemoCatalog().NewBackend();
  ASSERT_NE(lSecond, nullptr);
  const QStringList lNumbers = PreloadCaseNumbers();
  struct Case {
    const char* vName;
    tPartNoLoaderParts vParts;
    bool vExport;
  };
  const Case kCases[] = {{"all", kAll, false}, {"export", kAll, true}, {"base data", {pnlBaseData}, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vName);
    int lSyncChecks = 0;
    int lAheadChecks = 0;
    std::set<std::thread::id> lCheckThreads;
    // The hooks count the records passed to them. lAhead's also notes the thread, which must be
    // that of this test.
    auto lSync = Make(1000, [&](tPartNoPMDRawDataLMR&) { ++lSyncChecks; });
    auto lAhead = Make(1000, [&](tPartNoPMDRawDataLMR&) {
      ++lAheadChecks;
      lCheckThreads.insert(std::this_thread::get_id());
    });
    lSync->SetExportMode(k.vExport);
    lAhead->SetExportMode(k.vExport);
    // Made after the export switch is set on lAhead, as the reader gets no settings of its own
    // here and still has to read the same parts.
    const std::unique_ptr<tPartNoPMDDataLoaderLMR> lReader = lAhead->NewReader(lSecond.get());
    // The choice depends on the loader's cache and is made on the loader's thread, before the
    // reader starts.
    const QStringList lSelection = lAhead->PreloadSelection(lNumbers);
    // Filled by the worker and read only after join, which is why no lock is needed.
    tPartNoPMDDataLoaderLMR::TReadRecords lRead;
    std::thread lWorker([&] { lRead = lReader->ReadRecords(lSelection, k.vParts); });
    lWorker.join();
    // The unknown number and the second spelling are left out, as with the preload: 12 of the 14
    // numbers.
    EXPECT_EQ(lRead.vRecords.size(), size_t(lNumbers.size() - 2));

    QStringList lSyncLog;
    QStringList lAheadLog;
    {
      TLogCapture lLog;
      EXPECT_EQ(lSync->PreloadPartNos(lNumbers, k.vParts), lNumbers.size() - 2);
      lSyncLog = lLog.Lines();
    }
    {
      TLogCapture lLog;
      // Takes over the records without another read. The selection is passed again, next to the
      // records that belong to it.
      EXPECT_EQ(lAhead->AdoptRecords(lSelection, std::move(lRead)), lNumbers.size() - 2);
      lAheadLog = lLog.Lines();
    }
    // The reader has finished before this capture starts, so the lines that a preload writes have
    // to come out when the records are adopted.
    EXPECT_EQ(Untimed(lAheadLog), Untimed(lSyncLog));
    EXPECT_EQ(lAheadChecks, lSyncChecks);
    // A set with exactly this one thread proves two things: the hook ran at least once, and never
    // on the worker.
    EXPECT_EQ(lCheckThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    for (const QString& lNumber : lNumbers) {
      SCOPED_TRACE(lNumber.toStdString());
      tPartNoPMDRawDataLMR a(pmdtNone);
      tPartNoPMDRawDataLMR b(pmdtNone);
      EXPECT_EQ(lAhead->Load(lNumber, pmdtPartNo, &b, k.vParts),
                lSync->Load(lNumber, pmdtPartNo, &a, k.vParts));
      EXPECT_EQ(Fingerprint(b).join("\n").toStdString(), Fingerprint(a).join("\n").toStdString());
    }
    EXPECT_EQ(lAhead->DataCache().Count(), lSync->DataCache().Count());
  }

  auto lLoader = Make();
  const QString lKey = tPartNoPMDRawData::BuildCacheKey(S(kDemoCaseMetal), pmdtPartNo);
  const std::unique_ptr<tPartNoPMDDataLoaderLMR> lReader = lLoader->NewReader(lSecond.get());
  // Both articles are read ahead, but the metal one is then loaded and cached before the records
  // are adopted. This is the clash the rest of the test is about.
  tPartNoPMDDataLoaderLMR::TReadRecords lRead =
      lReader->ReadRecords({S(kDemoCasePlain), S(kDemoCaseMetal)}, kAll);
  ASSERT_EQ(lRead.vRecords.size(), 2u);
  tPartNoPMDRawDataLMR r(pmdtNone);
  ASSERT_TRUE(lLoader->Load(S(kDemoCaseMetal), pmdtPartNo, &r, kAll));
  // Keeps the cached item itself, so that the check below can tell the same item from an equal
  // one.
  const tDataCacheItemPtr lCached = lLoader->DataCache().Item(lKey);
  ASSERT_NE(lCached, nullptr);
  // The result is 2 although only the plain article is new: a number that is cached already counts
  // as served.
  EXPECT_EQ(lLoader->AdoptRecords({S(kDemoCasePlain), S(kDemoCaseMetal)}, std::move(lRead)), 2);
  EXPECT_EQ(lLoader->DataCache().Item(lKey), lCached);
  // The plain and the metal article, each once.
  EXPECT_EQ(lLoader->DataCache().Count(), 2);
}

// The loads take the preloaded records: prices changed after the preload
// are not seen. No more numbers than the cache holds are read, and the
// numbers cached already stay (moved to the front), so that none of the
// numbers asked for is dropped for another of them.
TEST_F(ArticleLoaderTest, PreloadingServesTheLoadsAndKeepsToTheCacheSize) {
  const QString lNumber = S(kDemoCaseNetCondition);
  tDBHandler lDB(DemoCatalog().ReleaseDB(kDemoCatalogDB), dtADOACC);
  ASSERT_TRUE(lDB.OpenDatabase());
  const auto SetPrice = [&](double pPrice) {
    ASSERT_TRUE(lDB.SQLExecute(
        QStringLiteral("UPDATE Data_ArticlePrices1 SET Price = ? WHERE PartNo = ? AND ScaleNo = 1"),
        {pPrice, lNumber}));
  };
  // Read ahead at a price of 50, before the change to 53.
  EXPECT_EQ(loader->PreloadPartNos({lNumber}, kAll), 1);
  SetPrice(53.0);
  const TPartNoPriceTypeLMR* lType = Load(lNumber).Sales().PriceTypes().GetPartNoPriceType("LP2");
  // Set back before the second load. A first load that had gone to the database would have cached
  // 53, so 50 in the check below means that both loads used the preloaded record.
  SetPrice(50.0);
  ASSERT_NE(lType, nullptr);
  EXPECT_EQ(
      Load(lNumber).Sales().PriceTypes().GetPartNoPriceType("LP2")->GetPriceForScaleNo(1).Price.GetAsString(),
      S("50"));

  // Room for three records, which the three loads below fill in the order plain, variant, base.
  auto lSmall = Make(3);
  // Looks into the cache directly. A Load would fetch a missing record and so change what is being
  // checked.
  const auto Cached = [&](const char* pNumber) {
    return lSmall->DataCache().Item(tPartNoPMDRawData::BuildCacheKey(S(pNumber), pmdtPartNo)) != nullptr;
  };
  tPartNoPMDRawDataLMR r(pmdtNone);
  ASSERT_TRUE(lSmall->Load(S(kDemoCasePlain), pmdtPartNo, &r, kAll));
  ASSERT_TRUE(lSmall->Load(S(kDemoCaseVariant), pmdtPartNo, &r, kAll));
  ASSERT_TRUE(lSmall->Load(S(kDemoCaseBase), pmdtPartNo, &r, kAll));
  // The plain article is the oldest in the cache; the page asks for it first.
  EXPECT_EQ(lSmall->PreloadPartNos(
                {S(kDemoCasePlain), S(kDemoCaseMetal), S(kDemoCaseOld), S(kDemoCaseHidden)}, kAll),
            3);
  // Plain was cached and moves to the front, while metal and old are read and push out variant and
  // base. Left at the back, plain would have been the first to go.
  EXPECT_EQ(lSmall->DataCache().Count(), 3);
  EXPECT_TRUE(Cached(kDemoCasePlain));
  EXPECT_TRUE(Cached(kDemoCaseMetal));
  EXPECT_TRUE(Cached(kDemoCaseOld));
  // The fourth number asked for. Reading it would have pushed out one of the three before it.
  EXPECT_FALSE(Cached(kDemoCaseHidden)) << "beyond the cache's size";
}

// A grid's rows read together: the records and log lines of loading the
// rows one by one, in each table family.
TEST_F(ArticleLoaderTest, PreloadedGridRowsLoadAsTheyDoOneByOne) {
  // A row of its own values, as a grid keeps them.
  struct TRow : TPartNoDataRow {
    // The row owns its values, so it stays usable when the dataset it was read from is gone.
    QHash<QString, QVariant> vValues;  // upper-case names
    // Asks in upper case, to match how the names are stored; a name the row lacks gives an invalid
    // value.
    QVariant Value(const QString& pField) const override { return vValues.value(pField.toUpper()); }
  };
  struct Case {
    const char* vTable;
    TPartNoLMRLocation vLocation;
    QStringList vNumbers;
  };
  const Case kCases[] = {
      {"Data_ArticleData",
       locPartNoData,
       {S(kDemoCasePlain), S(kDemoCaseVariant), S(kDemoCaseHidden), S(kDemoCaseMetal), S(kDemoCaseNetPrice),
        S(kDemoCaseOnRequest)}},
      {"CustData_ArticleData", locCustomerPartNoData, {S(kDemoCaseCustomerArticle)}},
      {"OldData_ArticleData", locOldData, {S(kDemoCaseOld)}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vTable);
    // The handler and the real table name can differ from one family to the next, so both are
    // taken from here.
    const tDBPhysTableInfo lTable = DemoCatalog().vBackend->GetPhysTableInfo(S(k.vTable), 1);
    ASSERT_NE(lTable.DBHandler, nullptr);
    std::vector<TRow> lRows;
    for (const QString& lNumber : k.vNumbers) {
      auto lDS = lTable.DBHandler->GetDataset(
          QStringLiteral("SELECT * FROM %1 WHERE PartNo = ?").arg(lTable.TableName), dsSQL, {lNumber});
      ASSERT_TRUE(lDS && !lDS->Eof()) << lNumber.toStdString();
      TRow lRow;
      // Every column is kept under its upper-case name, including those the loader never asks for.
      for (int i = 0; i < lDS->FieldCount(); ++i)
        lRow.vValues.insert(lDS->FieldName(i).toUpper(), lDS->Value(i));
      lRows.push_back(lRow);
    }
    // The same row twice is read once.
    std::vector<const TPartNoDataRow*> lPointers{&lRows.front()};
    // The pointers are taken once all rows are stored: a later push_back could move the rows and
    // leave the pointers dangling.
    for (const TRow& lRow : lRows) lPointers.push_back(&lRow);

    auto lSingle = Make();
    auto lBatch = Make();
    TLogCapture lSingleLog;
    std::vector<QStringList> lExpected;
    for (const TRow& lRow : lRows) {
      tPartNoPMDRawDataLMR r(pmdtNone);
      ASSERT_TRUE(lSingle->Load(pmdtPartNo, &r, true, lRow, "PartNo", k.vLocation));
      lExpected.push_back(Fingerprint(r));
    }
    // Taken before the batch starts, because lSingleLog goes on capturing and would also hold the
    // batch's lines.
    const QStringList lSingleLines = lSingleLog.Lines();
    TLogCapture lBatchLog;
    // The first row is passed twice but counted once, so the result is the number of rows and not
    // of pointers.
    EXPECT_EQ(lBatch->PreloadRows(lPointers, "PartNo", k.vLocation), int(lRows.size()));
    for (size_t i = 0; i < lRows.size(); ++i) {
      tPartNoPMDRawDataLMR r(pmdtNone);
      ASSERT_TRUE(lBatch->Load(pmdtPartNo, &r, true, lRows[i], "PartNo", k.vLocation));
      EXPECT_EQ(Fingerprint(r).join("\n").toStdString(), lExpected[i].join("\n").toStdString());
    }
    // Unlike the test by numbers, this compares the lines of the preload and its loads together
    // with those of all single loads.
    EXPECT_EQ(Untimed(lBatchLog.Lines()), Untimed(lSingleLines));
    EXPECT_EQ(lBatch->DataCache().Count(), lSingle->DataCache().Count());
  }
}

// The demo's databases copied and changed by pChange (SQL run on each file
// that has the table it names), in a backend of their own.
class TChangedCatalog {
 public:
  using TChange = std::function<bool(tDBHandler& pDB)>;

  // A constructor can't return an error, so each early return leaves vReady false, and the tests
  // have to check it before they use the backend.
  explicit TChangedCatalog(const TChange& pChange) {
    if (!vDir.isValid()) return;
    const QString lFolder = vDir.path() + QStringLiteral("/release/");
    QDir().mkpath(lFolder);
    const QString lCustomer = vDir.path() + QStringLiteral("/CustomerData.mdb");
    // The customer database first, then the two release databases. pChange is called for all
    // three, so it has to pass over tables that a file does not have.
    const QStringList lFiles{lCustomer, lFolder + kDemoCatalogDB, lFolder + kDemoArticlesDB};
    if (!QFile::copy(DemoCatalog().vCustomerDB, lFiles[0]) ||
        !QFile::copy(DemoCatalog().ReleaseDB(kDemoCatalogDB), lFiles[1]) ||
        !QFile::copy(DemoCatalog().ReleaseDB(kDemoArticlesDB), lFiles[2]))
      return;
    // Each copy is changed and closed before the backend opens it, so the backend sees the tables
    // in their changed form from the start.
    for (const QString& lFile : lFiles) {
      tDBHandler lDB(lFile, dtADOACC);
      if (!lDB.OpenDatabase() || !pChange(lDB)) return;
    }
    vBackend = std::make_unique<tDBBackend>();
    // The first failing step ends the chain and vReady stays false.
    vReady = vBackend->Init(QString(), dtADOACC) &&
             vBackend->AddAdditionalDB(lCustomer, QString(), dtADOACC, QString()) &&
             vBackend->AddAdditionalDB(lFiles[1], lFolder, dtADOACC, QString()) &&
             vBackend->AddAdditionalDB(lFiles[2], lFolder, dtADOACC, QString());
  }

  // A loader as the fixture makes them, over the changed files.
  std::unique_ptr<tPartNoPMDDataLoaderLMR> Make() const {
    // The same settings as the fixture's loader, so differences in the records come from the
    // changed tables. The loader points into this object's backend and must not outlive it.
    auto lLoader = std::make_unique<tPartNoPMDDataLoaderLMR>(vBackend.get(), 1000,
                                                             QStringLiteral("AG AL CU PB AU DY ND"), nullptr);
    lLoader->SetDataLanguage(QStringLiteral("DE"));
    lLoader->AddAutoCreatePriceTypeOnRequest(QStringLiteral("LP2"));
    lLoader->SetCatID(QStringLiteral("KV2501"));
    lLoader->SetCatVersion(25.1);
    return lLoader;
  }

  // Declared before the backend, so it is destroyed after it: the databases are closed by the time
  // the folder and its files are deleted.
  QTemporaryDir vDir;
  std::unique_ptr<tDBBackend> vBackend;
  bool vReady = false;
};

// Every explicit index of pTable goes (a column in one cannot be dropped).
bool DropIndexes(tDBHandler& pDB, const QString& pTable) {
  // The names are collected in a block of their own, so that the dataset is released before the
  // first index is dropped.
  QStringList lIndexes;
  {
    auto lDS = pDB.GetDataset(
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        dsSQL, {pTable});
    // No dataset means that the query failed, which differs from a table without indexes: that one
    // gives an empty dataset, and the function returns true.
    if (!lDS) return false;
    for (; !lDS->Eof(); lDS->Next()) lIndexes << lDS->AsString(0).value_or(QString());
  }
  for (const QString& lIndex : lIndexes)
    if (!pDB.SQLExecute(QStringLiteral("DROP INDEX \"%1\"").arg(lIndex))) return false;
  return true;
}

// The article tables of the three families. Not every file has all three, so callers test with
// TableExists first.
const QStringList kArticleTables{"Data_ArticleData", "OldData_ArticleData", "CustData_ArticleData"};

// Known numbers only, each once and in the spelling the demo uses, because LoadBothWays expects
// the preload to take all of them.
QStringList AllDemoCases() {
  return {S(kDemoCasePlain),    S(kDemoCaseVariant),        S(kDemoCaseBase),  S(kDemoCaseHidden),
          S(kDemoCaseNetPrice), S(kDemoCaseGroupScales),    S(kDemoCaseMetal), S(kDemoCaseOnRequest),
          S(kDemoCaseOld),      S(kDemoCaseCustomerArticle)};
}

// A load one by one and a load of the numbers read ahead, over pCatalog.
void LoadBothWays(const TChangedCatalog& pCatalog, const QStringList& pNumbers,
                  std::vector<tPartNoPMDRawDataLMR>& pSingle, std::vector<tPartNoPMDRawDataLMR>& pBatch) {
  // Two loaders with caches of their own, so that the single loads can't be served with records
  // read ahead.
  auto lSingle = pCatalog.Make();
  auto lBatch = pCatalog.Make();
  EXPECT_EQ(lBatch->PreloadPartNos(pNumbers, kAll), pNumbers.size());
  for (const QString& lNumber : pNumbers) {
    // One entry in each list for each number, even when a load fails, so the callers can go by the
    // index in pNumbers.
    pSingle.emplace_back(pmdtNone);
    pBatch.emplace_back(pmdtNone);
    EXPECT_TRUE(lSingle->Load(lNumber, pmdtPartNo, &pSingle.back(), kAll)) << lNumber.toStdString();
    EXPECT_TRUE(lBatch->Load(lNumber, pmdtPartNo, &pBatch.back(), kAll)) << lNumber.toStdString();
  }
}

// Column names in another case than the reader's: both ways of reading
// find every column, and the records equal those of the demo as written.
TEST_F(ArticleLoaderTest, ColumnNamesInAnotherCaseReadAsTheyAreWritten) {
  const QStringList lTables =
      kArticleTables + QStringList{"Data_ArticleTexts", "OldData_ArticleTexts", "CustData_ArticleTexts",
                                   "Data_ArticleClassification"};
  const TChangedCatalog lCatalog([&](tDBHandler& pDB) {
    for (const QString& lTable : lTables) {
      if (!pDB.TableExists(lTable)) continue;
      for (const QString& lColumn : pDB.GetFieldNames(lTable)) {
        // Upper and lower case by turns, so that no spelling is left as it was.
        QString lOther;
        // PartNo becomes PaRtNo: even places go to upper case and odd ones to lower.
        for (qsizetype i = 0; i < lColumn.size(); ++i)
          lOther += i % 2 ? lColumn.at(i).toLower() : lColumn.at(i).toUpper();
        // A name that already follows the pattern would stay as it is, so it is written in lower
        // case instead.
        if (lOther == lColumn) lOther = lColumn.toLower();
        if (!pDB.SQLExecute(QStringLiteral("ALTER TABLE \"%1\" RENAME COLUMN \"%2\" TO \"%3\"")
                                .arg(lTable, lColumn, lOther)))
          return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(lCatalog.vReady);
  // Makes sure that the renaming reached the tables the backend reads; without it the comparisons
  // below could pass on unchanged names.
  ASSERT_EQ(lCatalog.vBackend->GetPhysTableInfo("Data_ArticleData", 1)
                .DBHandler->GetFieldNames("Data_ArticleData")[0],
            "PaRtNo");
  const QStringList lNumbers = AllDemoCases();
  std::vector<tPartNoPMDRawDataLMR> lSingle;
  std::vector<tPartNoPMDRawDataLMR> lBatch;
  LoadBothWays(lCatalog, lNumbers, lSingle, lBatch);
  for (qsizetype i = 0; i < lNumbers.size(); ++i) {
    SCOPED_TRACE(lNumbers[i].toStdString());
    // The fixture's loader reads the unchanged demo, so both changed readings are held against the
    // same text and not just against each other.
    const std::string lWritten = Fingerprint(Load(lNumbers[i])).join("\n").toStdString();
    EXPECT_EQ(Fingerprint(lSingle[size_t(i)]).join("\n").toStdString(), lWritten);
    EXPECT_EQ(Fingerprint(lBatch[size_t(i)]).join("\n").toStdString(), lWritten);
  }
}

// Article tables without UPC and raw-material columns, and neither
// successors nor customer part numbers to join: what is missing reads as
// no value, the rest as written, the same both ways.
TEST_F(ArticleLoaderTest, ArticleTablesWithoutTheOptionalColumnsAndJoins) {
  const TChangedCatalog lCatalog([](tDBHandler& pDB) {
    for (const QString& lTable : kArticleTables) {
      if (!pDB.TableExists(lTable)) continue;
      // The indexes go first for all columns, since one of them would make the DROP COLUMN below
      // fail.
      if (!DropIndexes(pDB, lTable)) return false;
      for (const QString& lColumn : pDB.GetFieldNames(lTable))
        if ((lColumn == QLatin1String("UPC") || lColumn.startsWith(QLatin1String("RMat"))) &&
            !pDB.SQLExecute(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(lTable, lColumn)))
          return false;
    }
    for (const char* lTable : {"Data_ArticleSuccessors", "CustomerPartNo"}) {
      if (!pDB.TableExists(S(lTable))) continue;
      if (!pDB.SQLExecute(QStringLiteral("DROP TABLE \"%1\"").arg(S(lTable)))) return false;
    }
    // Where the file lists its tables, the entry of the dropped one goes too, so the list names no
    // table that is gone. A file without such a list counts as done.
    return !pDB.TableExists(QStringLiteral("TableDefinitions")) ||
           pDB.SQLExecute(QStringLiteral("DELETE FROM TableDefinitions WHERE OrigTableName = ?"),
                          {QStringLiteral("Data_ArticleSuccessors")});
  });
  ASSERT_TRUE(lCatalog.vReady);
  const QStringList lNumbers = AllDemoCases();
  std::vector<tPartNoPMDRawDataLMR> lSingle;
  std::vector<tPartNoPMDRawDataLMR> lBatch;
  LoadBothWays(lCatalog, lNumbers, lSingle, lBatch);
  for (qsizetype i = 0; i < lNumbers.size(); ++i) {
    SCOPED_TRACE(lNumbers[i].toStdString());
    const tPartNoPMDRawDataLMR& r = lBatch[size_t(i)];
    EXPECT_EQ(Fingerprint(r).join("\n").toStdString(),
              Fingerprint(lSingle[size_t(i)]).join("\n").toStdString());
    // The same article from the unchanged demo, for the fields that the missing columns must not
    // touch.
    const tPartNoPMDRawDataLMR lWritten = Load(lNumbers[i]);
    EXPECT_TRUE(r.LOADED);
    EXPECT_FALSE(r.CustPartNo.vAssigned);
    EXPECT_FALSE(r.SuccessorAttribABK.vAssigned);
    EXPECT_FALSE(r.SubstTypeProdBusiness.vAssigned);
    // The one left is the HE number, as the UPC had its column dropped.
    EXPECT_EQ(r.EANList().Count(), 1);
    EXPECT_EQ(r.EANList().PrimaryEAN(), nullptr) << "without a UPC the EAN is not primary";
    EXPECT_EQ(r.EANList().GetEAN("HE"), lWritten.EANList().GetEAN("HE"));
    EXPECT_FALSE(r.Logistics().MetalData().MetalFactor.vAssigned);
    for (int m = 0; m < TMetalData::Count(); ++m) {
      const tRawMatEntry* e = r.Logistics().MetalData().Items(m);
      // The entries for the metals are still there without their columns; they just hold no
      // values.
      EXPECT_FALSE(e->BaseNotation.vAssigned) << e->RMType().toStdString();
      EXPECT_FALSE(e->Weight().Value().vAssigned) << e->RMType().toStdString();
    }
    EXPECT_EQ(r.MFN.vValue, lWritten.MFN.vValue);
    EXPECT_EQ(r.NetWeight().GetAsText(), lWritten.NetWeight().GetAsText());
    EXPECT_EQ(r.Sales().PriceGroupRegional().vValue, lWritten.Sales().PriceGroupRegional().vValue);
    EXPECT_EQ(r.PartNoType, lWritten.PartNoType);
  }
  // The demo's metal article names copper and the plain one a successor.
  EXPECT_TRUE(Load(S(kDemoCaseMetal)).Logistics().MetalData().GetRawMatEntryFromKey("CU")->Assigned());
  // Both checks read the unchanged demo and prove that it does hold these values. Without them,
  // the unassigned fields above would say nothing about the dropped columns.
  EXPECT_EQ(Load(S(kDemoCaseOld)).SuccessorAttribABK.vValue, "0");
}

// An export drops each article after its row, so its loads take the
// cached record out instead of copying it: the same record, log lines and
// cache as a load and its copy followed by the export's removal. A number
// that is not cached is left to a load (nothing done, nothing logged); a
// cached record that fails the load's checks (the number in other case)
// stays cached, and the taker gets the empty record a load leaves.
TEST_F(ArticleLoaderTest, TakenRecordsAreWhatACopyingLoadGives) {
  // The cases without the second spelling, which the loads below ask for first.
  QStringList lNumbers = PreloadCaseNumbers();
  // Leaves 13 numbers, with the unknown one at the end.
  lNumbers.removeLast();
  struct Case {
    const char* vName;
    tPartNoLoaderParts vPreloaded;  // the load completes what the preload left out
    bool vExport;
  };
  const Case kCases[] = {
      {"all", kAll, false}, {"export", kAll, true}, {"base data read ahead", {pnlBaseData}, true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vName);
    auto lCopying = Make();
    auto lTaking = Make();
    // Both loaders get the same preload, so at the start of the loop their caches hold the same
    // records.
    for (auto* lLoader : {lCopying.get(), lTaking.get()}) {
      lLoader->SetExportMode(k.vExport);
      lLoader->PreloadPartNos(lNumbers, k.vPreloaded);
    }
    int lTaken = 0;
    // The other spelling first: it finds the record read ahead for the first.
    for (const QString& lNumber : QStringList{S(kDemoCaseVariant).toLower()} + lNumbers) {
      SCOPED_TRACE(lNumber.toStdString());
      const QString lKey = tPartNoPMDRawData::BuildCacheKey(lNumber, pmdtPartNo);
      // Noted before the call, because LoadTaken removes the record it gives out.
      const bool lCached = lTaking->DataCache().Item(lKey) != nullptr;
      tPartNoPMDRawDataLMR a(pmdtNone);
      QStringList lCopyingLog;
      bool lCopyingOK = false;
      {
        TLogCapture lLog;
        lCopyingOK = lCopying->Load(lNumber, pmdtPartNo, &a, kAll);
        lCopyingLog = lLog.Lines();
      }
      // The removal an export would do after its row; together with the copying load it is the
      // pattern that LoadTaken has to equal.
      lCopying->RemoveFromCache(a.CacheKey());

      std::unique_ptr<tPartNoPMDRawData> b;
      QStringList lTakingLog;
      bool lTakingOK = false;
      {
        TLogCapture lLog;
        b = lTaking->LoadTaken(lNumber, pmdtPartNo, kAll);
        // A null result means just one thing, that the number was not cached. A record that fails
        // the checks comes back as an object with LOADED false.
        EXPECT_EQ(b != nullptr, lCached);
        if (b) {
          lTakingOK = b->LOADED;
          if (b->LOADED) ++lTaken;
          EXPECT_EQ(lTaking->DataCache().Item(lKey) == nullptr, b->LOADED) << "a taken record left the cache";
        } else {
          // LoadTaken must be silent when it has nothing to give, or the load that follows would
          // log the number twice.
          EXPECT_TRUE(lLog.Lines().isEmpty());
          // The way a caller goes on after a null result: a new record and an ordinary load, which
          // may also complete or cache it.
          b = lTaking->GetNewDataObj(pmdtNone);
          lTakingOK = lTaking->Load(lNumber, pmdtPartNo, b.get(), kAll) && b->LOADED;
        }
        lTakingLog = lLog.Lines();
      }
      // Does nothing more for a record that was taken, but a record loaded just now, or one left
      // in the cache, has to go so that both caches stay equal.
      lTaking->RemoveFromCache(b->CacheKey());

      // LoadTaken gives a pointer to the base class, and Fingerprint needs the catalogue's record.
      const auto* lRecord = dynamic_cast<const tPartNoPMDRawDataLMR*>(b.get());
      ASSERT_NE(lRecord, nullptr);
      EXPECT_EQ(lTakingOK, lCopyingOK && a.LOADED);
      EXPECT_EQ(Fingerprint(*lRecord).join("\n").toStdString(), Fingerprint(a).join("\n").toStdString());
      // A second comparison through the record's own text form, next to the one by Fingerprint.
      EXPECT_EQ(lRecord->GetAsTextblock().toStdString(), a.GetAsTextblock().toStdString());
      EXPECT_EQ(lRecord->Sales().PriceTypes().vPriceCalculationDone,
                a.Sales().PriceTypes().vPriceCalculationDone);
      EXPECT_EQ(Untimed(lTakingLog), Untimed(lCopyingLog));
      EXPECT_EQ(lTaking->DataCache().Count(), lCopying->DataCache().Count());
    }
    // Every known number but the variant was taken: its record went with
    // the load of the other spelling, as with copies.
    EXPECT_EQ(lTaken, lNumbers.size() - 2);
  }
}

// Option keys and short data have records of their own tables: the
// description ("ZD01" of an option key, "0001" of short data) and the
// price, when they have one (short data in a price type of its own).
TEST_F(ArticleLoaderTest, OptionKeysAndShortDataLoadFromTheirOwnTables) {
  // No data language, so that the German and the English description are both there to be checked.
  loader->SetDataLanguage(QString());
  struct Case {
    const char* vKey;
    tPartNoPMDType vType;
    const char* vTextKey;
    const char* vDE;
    const char* vEN;
    const char* vPriceType;
    // Null means that the price type itself must be missing. LP2 is set to be created on request
    // for articles, but an option key without a price gets none.
    const char* vPrice;  // none: no price of that type
  };
  const Case kCases[] = {
      {"KVZA01_8KV521", pmdtOption, "ZD01", "Schutzart IP67", "Degree of protection IP67", "LP2", "3"},
      {"KVG8KV5210", pmdtOption, "ZD01", "Stößel", "Plunger", "LP2", nullptr},
      {"8KV5212-0..00-0BA0", pmdtShortData, "0001", "Montagesatz für Rollenhebel im Metallgehäuse",
       "Mounting kit for roller lever in metal enclosure", kDemoShortDataPriceType, "8"},
      {"8KV5211-0..00-0.A0", pmdtShortData, "0001", "Schutzkappe für Rollenstößel",
       "Protective cap for roller plunger", kDemoShortDataPriceType, nullptr},
  };
  for (const Case& k : kCases) {
    tPartNoPMDRawDataLMR r(pmdtNone);
    // Asks with the type of the key, which leads the loader to that type's tables and away from
    // the article tables.
    ASSERT_TRUE(loader->Load(S(k.vKey), k.vType, &r, kAll)) << k.vKey;
    EXPECT_EQ(r.PartNoType, lmrPartNoClassified) << k.vKey;
    const tPartNoSalesText* lText = r.Sales().Texts().GetPartNoSalesText(k.vTextKey);
    ASSERT_NE(lText, nullptr) << k.vKey;
    EXPECT_EQ(lText->Text().GetAsLangText("DE")->Text().vValue, S(k.vDE)) << k.vKey;
    EXPECT_EQ(lText->Text().GetAsLangText("EN")->Text().vValue, S(k.vEN)) << k.vKey;
    const tPartNoPriceType* lPrice = r.Sales().PriceTypes().GetPartNoPriceType(S(k.vPriceType));
    // Checks both directions: a price that is expected must exist, and one that isn't must not.
    EXPECT_EQ(lPrice != nullptr, k.vPrice != nullptr) << k.vKey;
    if (k.vPrice) EXPECT_EQ(Scales(lPrice), (QList<QPair<qint32, QString>>{{1, S(k.vPrice)}})) << k.vKey;
  }
}

// The key column may hold a complete number with options.
TEST(ArticleRecordRow, AKeyWithZOptionsStoresNumberAndOptionsApart) {
  // A row with two columns. The others give an invalid value, and the load has to succeed without
  // them.
  struct TRow : TPartNoDataRow {
    QVariant Value(const QString& pField) const override {
      if (pField == QLatin1String("PartNo")) return QStringLiteral("8KV1100-0AA00-Z A01+B02");
      if (pField == QLatin1String("PriceQty")) return qlonglong(2);
      return QVariant();
    }
  };
  // The row brings the record's data and the call asks for no caching, so this works without a
  // database.
  tPartNoPMDDataLoaderLMR lLoader(nullptr, 10, QString(), nullptr);
  tPartNoPMDRawDataLMR r(pmdtNone);
  ASSERT_TRUE(lLoader.Load(pmdtPartNo, &r, false, TRow(), "PartNo", locPartNoData));
  // The Z stays at the end of the number, and the options after the blank are kept apart from it.
  EXPECT_EQ(r.PartNo.Value(), "8KV1100-0AA00-Z");
  EXPECT_EQ(r.PartNo.Options(), "A01+B02");
  // Code 2 in the row stands for 10 pieces.
  EXPECT_EQ(r.PriceQty.vValue, 10);
  // Without a backend there is nothing to look up.
  EXPECT_EQ(lLoader.PartNoExistsIn(QStringLiteral("8KV1 100-0AA00")), locNone);
  EXPECT_EQ(lLoader.GetPartNoFromEAN(QStringLiteral("1")), "");
}

}  // namespace
