// Customer part numbers and customer articles on a generated demo
// installation: its KEZ file is the golden one and restores an emptied
// table, and an imported customer article shows its new price through the
// article loader, whose cached record the import drops.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "admin/ImportUiFake.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "customers/CustomerDataController.h"
#include "customers/LMRCustomerArticleController.h"
#include "customers/admin/CustomerArticleImport.h"
#include "customers/admin/CustomerPartNoExport.h"
#include "customers/admin/CustomerPartNoImport.h"
#include "demo/DemoArticleCases.h"
#include "foundation/db/LMRDBHeader.h"
#include "tests/catalog/ui/DemoRootFixture.h"
#include "tests/exchange/CommonExportFakes.h"

namespace {

// Expected export bytes in Latin-1: order number, customer number and text parted by tabs, each
// line closed by CR LF. Two literals are split right after their escape because a hex escape takes
// in every hex digit that follows: "\xfcf" and "\xdcb" would each be read as one oversized
// character. "\xfct" and "\xf6r" need no split, since t and r are not hex digits.
const QByteArray kGolden =
    "8KV1 100-0AA00\tWERK-0815\tPr\xfc"
    "fklemme Werk 2\r\n"
    "8KV1 200-1BB10\tWERK-0816\tSch\xfctz Halle 3, Ersatz\r\n"
    "8KV1 800-6GG60\tWERK-0817\t\xdc"
    "berlastrelais F\xf6rderband 4\r\n";

class CustomerPartNoDemo : public ::testing::Test {
 protected:
  // One installation serves all tests of the suite, so whatever a test changes in the database is
  // still there for the next one. The path is made canonical, which resolves symbolic links, and
  // gets its closing slash here.
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  // The root is stopped before the directory it runs in is deleted.
  static void TearDownTestSuite() {
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  // A failed start leaves root null; the fatal assertion here ends the test before its body
  // dereferences it.
  void SetUp() override { ASSERT_NE(root, nullptr); }
  static TLMRCustomerPartNoController* Numbers() {
    return root->CustomerDataController()->CustomerPartNoController();
  }
  // The LP2 price of a customer article as the loader gives it.
  static QString ListPrice(const QString& pPartNo) {
    // Failures come back as marker texts instead of a price, so a failed comparison shows which
    // step went wrong. A price is formatted with two decimals: 24.9 gives "24.90".
    tPartNoPMDRawDataLMR lRecord(pmdtNone);
    if (!root->PartNoPMDDataLoaderLMR()->Load(pPartNo, pmdtPartNo, &lRecord, tPartNoLoaderParts{pnlALL}))
      return "<not loaded>";
    const tPartNoPriceType* lType = lRecord.Sales().PriceTypes().GetPartNoPriceType("LP2");
    if (!lType) return "<no LP2>";
    const TAtomarCurrency lPrice = lType->GetPriceForScaleNo(1).Price;
    return lPrice.vOnRequest ? "on request" : QString::number(lPrice.vValue.ToDouble(), 'f', 2);
  }
  // Writes the header and the given rows to articles.csv, replacing the file of an earlier call,
  // and runs the import on it. pLoader is the loader whose cached record is dropped; with nullptr
  // the cache stays as it was.
  bool ImportArticles(const QByteArray& pCsv, tPartNoPMDDataLoaderLMR* pLoader) {
    const QString lFile = dir->filePath("articles.csv");
    EXPECT_TRUE(testsupport::writeFile(lFile, "PartNo;LPrice;Curr;Desc;KEZ\r\n" + pCsv));
    TLMRCustomerArticleController lArticles(root->DBBackend(), root->DBHeader()->BaseCurrency().vValue);
    TCustomerArticleImport lImport(&lArticles, root->CurrentDataLanguage(), pLoader);
    // Only the decimal separator is overridden, so "24,90" is read as 24.90; other settings keep
    // the default they are asked with.
    lImport.OnGetSettings = [](const QString& pKey, const QString& pDefault) {
      return pKey.endsWith(QLatin1String("DecimalSeparator")) ? QStringLiteral(",") : pDefault;
    };
    TImportUiFake lUi;
    lUi.Path = lFile;
    return lImport.GO(lUi);
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
};

QTemporaryDir* CustomerPartNoDemo::dir = nullptr;
TLMRBaseDataController* CustomerPartNoDemo::root = nullptr;

// Export, clear, import and export again: the second file can equal the golden one only if the
// import restored all three rows with their texts.
TEST_F(CustomerPartNoDemo, TheKEZFileIsGoldenAndRestoresTheTable) {
  ASSERT_TRUE(Numbers()->CustomerPartNoAllowed());
  TCustomerPartNoExport lExport(Numbers());
  lExport.OnGetLString = root->LStringHook();
  TFakeExportUi lUi;
  lUi.Folder = dir->path();
  lUi.ChosenName = QStringLiteral("demo");
  ASSERT_TRUE(lExport.GO(lUi));
  EXPECT_EQ(lUi.Filters[0].Description,
            root->LStringHook()("IDEXPORT_CustPartNo", QString(), QString()).section('|', 0, 0));
  EXPECT_EQ(testsupport::readFile(dir->filePath("demo.KEZ")), kGolden);

  // Two empty arguments select no single entry: the whole table is emptied, and the import below
  // therefore adds all three lines.
  ASSERT_TRUE(Numbers()->RemoveCustomerPartNo(QString(), QString()));
  TCustomerPartNoImport lImport(Numbers());
  TImportUiFake lImportUi;
  lImportUi.Path = dir->filePath("demo.KEZ");
  ASSERT_TRUE(lImport.GO(lImportUi));
  EXPECT_EQ(lImport.LinesAdded(), 3);
  EXPECT_EQ(Numbers()->GetCustomerPartNoRecord(QString(), kDemoCaseCustPartNo).PartNo, kDemoCasePlain);
  lUi.ChosenName = QStringLiteral("again");
  ASSERT_TRUE(lExport.GO(lUi));
  EXPECT_EQ(testsupport::readFile(dir->filePath("again.KEZ")), kGolden);
}

TEST_F(CustomerPartNoDemo, AnImportedArticleShowsItsNewPrice) {
  const QString lArticle = QString::fromLatin1(kDemoCaseCustomerArticle);
  ASSERT_EQ(ListPrice(lArticle), "19.90");
  // The loader keeps what it read: without the cache drop the old price stays.
  ASSERT_TRUE(ImportArticles(lArticle.toLatin1() + ";21,00;EUR;Haltewinkel;\r\n", nullptr));
  // 21.00 is stored by now, yet the loader answers from its cache.
  EXPECT_EQ(ListPrice(lArticle), "19.90");
  ASSERT_TRUE(
      ImportArticles(lArticle.toLatin1() + ";24,90;EUR;Haltewinkel;\r\n", root->PartNoPMDDataLoaderLMR()));
  EXPECT_EQ(ListPrice(lArticle), "24.90");
  // Same amount as before, only the currency differs: in CHF the article has no LP2 amount to show
  // and reads as on request.
  ASSERT_TRUE(
      ImportArticles(lArticle.toLatin1() + ";24,90;CHF;Haltewinkel;\r\n", root->PartNoPMDDataLoaderLMR()));
  EXPECT_EQ(ListPrice(lArticle), "on request");
}

}  // namespace
