// The old price list taken over through the customer article controller into
// a customer database made from the template: the stored rows, the numbers of
// the catalogue and of the old article data left out, and a second run that
// skips or replaces what is there. Order numbers are invented.
#include "exchange/olddata/MigrationCustomerArticleAdapter.h"

#include "../customers/CustomerTestSupport.h"
#include "OldKDBTestSupport.h"
#include "customers/LMRCustomerArticleController.h"

using namespace kdbtest;

namespace {

// Column order of the old price list; a row passed to Open gives its ten values in this order.
const QStringList kPriceColumns = {"MLFB", "PE",      "ME",        "ECCN",   "AL",
                                   "LKZ",  "PGruppe", "FabGruppe", "LPreis", "ShortDesc"};

// Puts the real article controller behind the adapter and the adapter behind the loader, so a test
// goes from an old file to rows in the customer database. Tables reads these rows back as texts.
class MigrationCustomerArticleAdapterTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    vArticles = std::make_unique<TLMRCustomerArticleController>(vBackend.get(), QStringLiteral("EUR"));
    vAdapter = std::make_unique<TMigrationCustomerArticleAdapter>(
        *vArticles, [] { return QStringLiteral("de"); },
        [this](const QString& pPartNo, TPartNoLMRLocation pLocation) {
          // Records the question before answering it. CAT is known in one family and OLD in the
          // other, so both numbers are left out only if the adapter asks for both locations.
          vAsked << QStringLiteral("%1@%2").arg(pPartNo).arg(int(pLocation));
          return (pLocation == locPartNoData && pPartNo == QStringLiteral("7QX8 CAT")) ||
                 (pLocation == locOldData && pPartNo == QStringLiteral("7QX8 OLD"));
        });
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = vBackend.get();
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    lEnv.OnCreateCart = [](TMigrationOrderType pType) { return std::make_unique<TFakeCartDocument>(pType); };
    lEnv.CartWriter = &vWriter;
    lEnv.CustomerArticles = vAdapter.get();
    ASSERT_TRUE(vLoader.Init(lEnv));
  }
  void TearDown() override {
    // The adapter was built on the controller and the controller on the backend, so they go in
    // this order and before the base class takes the backend down. The loader still has the
    // adapter's address and must not be used afterwards.
    vAdapter.reset();
    vArticles.reset();
    tCustomerDatabase::TearDown();
  }

  // An old database with one cart and these price list rows, opened.
  void Open(const QList<QVariantList>& pPrices) {
    const QString lPath = vRoot + QStringLiteral("kdb.mdb");
    // A second Open in one test writes to the same path, so the former file is removed first; on
    // the first call there is nothing to remove and the result is ignored.
    QFile::remove(lPath);
    QString lError;
    ASSERT_TRUE(WriteOldKDB(
        lPath,
        {HeaderTable(), HeadTable({Head("C", 2)}), {QStringLiteral("Preisliste"), kPriceColumns, pPrices}},
        &lError))
        << lError.toStdString();
    ASSERT_TRUE(vLoader.OpenKDB(lPath));
  }

  // One text per row: D for data, P for prices, T for texts, which also sorts them in that order.
  // Joining with a NULL would make the whole text NULL, hence ifnull; an empty string shows as
  // nothing between two blanks, so three empty groups before 100 give four blanks.
  QStringList Tables() {
    return Column(
        *vDB,
        QStringLiteral(
            "SELECT * FROM (SELECT 'D ' || PartNo || ' ' || ifnull(PriceGroup, '-') || ' ' || "
            "ifnull(ProductGroup, '-') || ' ' || ifnull(ListCode, '-') || ' ' || ifnull(PriceQty, '-') || "
            "' ' || ifnull(PriceQtyUnit, '-') || ' ' || ifnull(ECCN, 'NULL') || ' ' || ifnull(AL, 'NULL') "
            "FROM CustData_ArticleData UNION ALL SELECT 'P ' || PartNo || ' ' || PriceType || ' ' || "
            "ScaleNo || ' ' || PriceScale || ' ' || ifnull(Price, 'NULL') || ' ' || PCurrency FROM "
            "CustData_ArticlePrices UNION ALL SELECT 'T ' || PartNo || ' ' || LangISO || ' ' || "
            "DescriptionLong FROM CustData_ArticleTexts) ORDER BY 1"));
  }

  TFakeCartWriter vWriter;
  std::unique_ptr<TLMRCustomerArticleController> vArticles;
  std::unique_ptr<TMigrationCustomerArticleAdapter> vAdapter;
  TMigrationKDBLoader vLoader;
  QStringList vAsked;
};

TEST_F(MigrationCustomerArticleAdapterTest, PriceListRowsBecomeCustomerArticles) {
  // The rows differ in PE: empty gives quantity 1, 3 gives 100 and 25 stays 25. Row 003 has null
  // ECCN and AL and is stored with NULL, while the empty texts of row 025 are stored as empty.
  Open({{"7QX8 001", "", "ST", "EAR99", "N", "A", "PG", "FG", 12.5, "Kühlkörper groß"},
        {"7QX8 003", "3", "M", QVariant(), QVariant(), "", "", "", QVariant(), "Code 3"},
        {"7QX8 025", "25", "ST", "", "", "", "", "", 1.0, "Twenty-five"},
        {"7QX8 CAT", "1", "ST", "", "", "", "", "", 1.0, "Catalogue article"},
        {"7QX8 OLD", "1", "ST", "", "", "", "", "", 1.0, "Old article data"}});
  EXPECT_TRUE(vLoader.MigrateCustomerArticles(false));
  // PE codes as quantities, no LPreis as no price, ECCN and AL on the supplier
  // country with the empty key; neither catalogue nor old article data stored.
  EXPECT_EQ(Tables(), QStringList({"D 7QX8 001 PG FG A 1 ST EAR99 N", "D 7QX8 003    100 M NULL NULL",
                                   "D 7QX8 025    25 ST  ", "P 7QX8 001 LP2 1 1 12.5 EUR",
                                   "P 7QX8 003 LP2 1 1 NULL EUR", "P 7QX8 025 LP2 1 1 1.0 EUR",
                                   "T 7QX8 001 de Kühlkörper groß", "T 7QX8 003 de Code 3",
                                   "T 7QX8 025 de Twenty-five"}));
  // Both families are asked for a number the catalogue does not know.
  EXPECT_TRUE(vAsked.contains(QStringLiteral("7QX8 001@%1").arg(int(locPartNoData))));
  EXPECT_TRUE(vAsked.contains(QStringLiteral("7QX8 001@%1").arg(int(locOldData))));
}

TEST_F(MigrationCustomerArticleAdapterTest, SecondRunSkipsOrReplaces) {
  Open({{"7QX8 001", "", "ST", "", "", "", "PG", "", 12.5, "erst"}});
  ASSERT_TRUE(vLoader.MigrateCustomerArticles(false));
  const QStringList lFirst = Tables();
  // Same number with other values; PE 2 becomes quantity 10. The case without overwriting has to
  // run first, since it expects the rows of the first run unchanged.
  Open({{"7QX8 001", "2", "ST", "", "", "", "PX", "", 20.0, "zweit"}});
  struct TCase {
    bool Overwrite;
    QStringList Expected;
  } const lCases[] = {
      {false, lFirst},
      {true, {"D 7QX8 001 PX   10 ST  ", "P 7QX8 001 LP2 1 1 20.0 EUR", "T 7QX8 001 de zweit"}},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.Overwrite);
    EXPECT_TRUE(vLoader.MigrateCustomerArticles(lCase.Overwrite));
    EXPECT_EQ(Tables(), lCase.Expected);
  }
}

TEST_F(MigrationCustomerArticleAdapterTest, RecordAsTheControllerStoresIt) {
  TMigrationCustomerArticle lArticle;
  lArticle.PartNo = QStringLiteral("7QX8 100");
  lArticle.PriceQty = 1000;
  // Assigned and on request together: the price has to reach scale 1 of LP2 as on request, in EUR.
  lArticle.ListPrice.vAssigned = true;
  lArticle.ListPrice.vOnRequest = true;
  const auto lData = vAdapter->MakeRecord(lArticle);
  ASSERT_NE(lData, nullptr);
  EXPECT_EQ(lData->PartNo.GetCompleteNumber(), lArticle.PartNo);
  EXPECT_EQ(lData->PriceQty.vValue, 1000);
  EXPECT_EQ(lData->Logistics().SupplierCountryCount(), 1);
  const tPartNoPriceType* lType = lData->Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("LP2"));
  ASSERT_NE(lType, nullptr);
  EXPECT_EQ(lType->PCur.vValue, QStringLiteral("EUR"));
  EXPECT_TRUE(lType->GetPriceForScaleNo(1).Price.vOnRequest);
  EXPECT_NE(lData->Sales().Texts().GetPartNoSalesText(QStringLiteral("0001")), nullptr);
  // A failing controller write is the adapter's failure.
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral(
      "CREATE TRIGGER Fail BEFORE INSERT ON CustData_ArticleData BEGIN SELECT RAISE(ABORT, 'x'); END")));
  // The trigger aborts the insert, so the save must return false and leave nothing behind that the
  // next check could find.
  EXPECT_FALSE(vAdapter->SaveCustomerArticle(lArticle));
  EXPECT_FALSE(vAdapter->CustomerArticleExists(lArticle.PartNo));
}

}  // namespace
