// Customer articles in the three tables of a customer database made from the
// template: saved rows, updates instead of new rows, Null for missing values,
// and writes and deletes that change all three tables or none.
#include "customers/LMRCustomerArticleController.h"

#include "CustomerTestSupport.h"

namespace {

class CustomerArticleTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    // The base class has to set up first, because the controller is built on its backend. EUR is
    // the controller's own currency.
    vArticles = std::make_unique<TLMRCustomerArticleController>(vBackend.get(), QStringLiteral("EUR"));
  }
  void TearDown() override {
    // Released before the base class tears down, since the controller was given a plain pointer to
    // the backend and must not outlive it.
    vArticles.reset();
    tCustomerDatabase::TearDown();
  }

  // An article as the dialog leaves it.
  std::unique_ptr<tPartNoPMDRawDataLMR> Article(const QString& pPartNo, const QString& pDescription,
                                                qint64 pScaledPrice) {
    // The empty object already holds the sales text "0001" and the price type LP2, which is why
    // the getters below are used without a null check.
    auto lData = TLMRCustomerArticleController::CreateEmptyDataObject(
        QStringLiteral("EUR"), QStringLiteral("de"), {QStringLiteral("LP2")});
    lData->PartNo = tPartNoRec::Create(pPartNo);
    lData->PriceQty = TAtomarInteger::Create(qint32(10));
    lData->PriceQtyUnit = TAtomarString::Create("ST");
    lData->Sales().SetPriceGroupRegional(TAtomarString::Create("P12"));
    lData->Sales().SalesFAGR = TAtomarString::Create("F77");
    lData->Sales().ListCodes[0] = TAtomarString::Create("L1");
    lData->Sales()
        .Texts()
        .GetPartNoSalesText(QStringLiteral("0001"))
        ->Text()
        .SetLangText(QStringLiteral("de"), pDescription);
    // A negative value means that no price is set. Prices are scaled by 10000: 50000 stands for 5.
    if (pScaledPrice >= 0)
      lData->Sales()
          .PriceTypes()
          .GetPartNoPriceType(QStringLiteral("LP2"))
          ->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)),
                             TAtomarCurrency::Create(Currency::FromScaled(pScaledPrice)));
    return lData;
  }

  // Reads all three tables as one list, with D for article data, P for prices and T for texts.
  // Joining with Null would make the whole line Null in SQLite, hence the ifnull calls. Texts
  // appear as their length and the timestamp only as set or not, because its value changes from
  // run to run.
  QStringList Tables() {
    return Column(
        *vDB, QStringLiteral("SELECT 'D ' || PartNo || ' ' || ifnull(PriceGroup, '-') || ' ' || "
                             "ifnull(ProductGroup, '-') || ' ' || ifnull(ListCode, '-') || ' ' || "
                             "ifnull(PriceQty, '-') || ' ' || ifnull(PriceQtyUnit, '-') || ' ' || "
                             "ifnull(ECCN, 'NULL') || ' ' || ifnull(AL, 'NULL') FROM CustData_ArticleData "
                             "UNION ALL SELECT 'P ' || PartNo || ' ' || PriceType || ' ' || ScaleNo || ' ' "
                             "|| IsNetPrice || ' ' || PriceScale || ' ' || ifnull(Price, 'NULL') || ' ' || "
                             "PCurrency || ' ' || Encrypted || ' ' || (TimeStamp IS NOT NULL) FROM "
                             "CustData_ArticlePrices UNION ALL SELECT 'T ' || PartNo || ' ' || LangISO || "
                             "' ' || length(DescriptionLong) || ' ' || length(DescriptionSearch) FROM "
                             "CustData_ArticleTexts"));
  }

  std::unique_ptr<TLMRCustomerArticleController> vArticles;
};

TEST_F(CustomerArticleTest, SavedTwiceOneRowPerTable) {
  // The 300 characters go beyond what the search text keeps: the long description is stored in
  // full, the search text is cut to 255. The price 123456 is 12.3456 and is stored rounded as
  // 12.35.
  auto lData = Article(QStringLiteral("KA-100 7X"), QString(300, QLatin1Char('d')), 123456);
  ASSERT_TRUE(vArticles->SaveCustomerArticleToDB(*lData));
  // The second save must find the existing rows and update them. Inserting again would show as
  // extra lines in Tables().
  ASSERT_TRUE(vArticles->SaveCustomerArticleToDB(*lData));
  EXPECT_EQ(Tables(), QStringList({"D KA-100 7X P12 F77 L1 10 ST NULL NULL",
                                   "P KA-100 7X LP2 1 0 1 12.35 EUR 0 1", "T KA-100 7X de 300 255"}));
  // A second language adds a text row; an emptied price is stored as none.
  lData->Sales()
      .Texts()
      .GetPartNoSalesText(QStringLiteral("0001"))
      ->Text()
      .SetLangText(QStringLiteral("en"), QStringLiteral("short"));
  // The row for scale 1 stays and only its price turns Null. The earlier 12.35 must not survive in
  // it.
  lData->Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("LP2"))->ClearPriceScales();
  // ECCN and AL are kept per supplier country; an entry with an empty country code is enough for
  // both to reach the article row. If none could be added, the comparison below fails on the two
  // Null values.
  if (tPartNoPMDSupplierCountry* lCountry =
          lData->Logistics().AddSupplierCountry(TAtomarString::Create(""))) {
    lCountry->ECCN = TAtomarString::Create("EAR99");
    lCountry->AL = TAtomarString::Create("N");
  }
  ASSERT_TRUE(vArticles->SaveCustomerArticleToDB(*lData));
  EXPECT_EQ(Tables(),
            QStringList({"D KA-100 7X P12 F77 L1 10 ST EAR99 N", "P KA-100 7X LP2 1 0 1 NULL EUR 0 1",
                         "T KA-100 7X de 300 255", "T KA-100 7X en 5 5"}));
  EXPECT_TRUE(vArticles->CustomerArticleExists(QStringLiteral("ka-100 7x")));
}

TEST_F(CustomerArticleTest, EmptyArticleOfTheImport) {
  auto lData = TLMRCustomerArticleController::CreateEmptyDataObject(
      QStringLiteral("CHF"), QStringLiteral("fr"), {QStringLiteral("LP2")});
  lData->PartNo = tPartNoRec::Create(QStringLiteral("KA-200"));
  lData->PriceQty = TAtomarInteger::Create(qint32(1));
  ASSERT_TRUE(vArticles->SaveCustomerArticleToDB(*lData));
  // Currency and language come from the object: CHF is stored although the controller was created
  // with EUR. A price and a text row are written even without a price or a description.
  EXPECT_EQ(Tables(), QStringList({"D KA-200 - - - 1 - NULL NULL", "P KA-200 LP2 1 0 1 NULL CHF 0 1",
                                   "T KA-200 fr 0 0"}));
  // Without a number nothing is written.
  auto lNoNumber = TLMRCustomerArticleController::CreateEmptyDataObject(
      QStringLiteral("EUR"), QStringLiteral("de"), {QStringLiteral("LP2")});
  EXPECT_FALSE(vArticles->SaveCustomerArticleToDB(*lNoNumber));
  // Still the three rows of KA-200, one per table.
  EXPECT_EQ(Tables().size(), 3);
}

TEST_F(CustomerArticleTest, FailuresLeaveAllThreeTablesUnchanged) {
  ASSERT_TRUE(
      vArticles->SaveCustomerArticleToDB(*Article(QStringLiteral("KA-1"), QStringLiteral("alt"), 50000)));
  // The state that each failed step has to restore, in all three tables.
  const QStringList lBefore = Tables();
  // Each case makes a different statement fail. KA-2 does not exist yet and takes the insert path,
  // KA-1 takes the update path.
  struct TCase {
    const char* vName;
    const char* vTrigger;
    const char* vSave;  // none: delete KA-1
  } const lCases[] = {
      {"texts step of a new article", "BEFORE INSERT ON CustData_ArticleTexts", "KA-2"},
      {"texts step of an update", "BEFORE UPDATE ON CustData_ArticleTexts", "KA-1"},
      {"prices step", "BEFORE UPDATE ON CustData_ArticlePrices", "KA-1"},
      {"delete of the prices", "BEFORE DELETE ON CustData_ArticlePrices", nullptr},
      {"delete of the texts", "BEFORE DELETE ON CustData_ArticleTexts", nullptr},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // RAISE(ABORT) undoes only the statement that hit the trigger and leaves the transaction open.
    // Rows written by earlier steps disappear only if the controller rolls back.
    ASSERT_TRUE(
        vDB->SQLExecute(QStringLiteral("CREATE TRIGGER Fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                            .arg(QLatin1String(c.vTrigger))));
    if (c.vSave)
      EXPECT_FALSE(vArticles->SaveCustomerArticleToDB(*Article(QString::fromLatin1(c.vSave), "neu", 70000)));
    else
      EXPECT_FALSE(vArticles->DeleteCustomerArticleFromDB(QStringLiteral("KA-1")));
    EXPECT_EQ(Tables(), lBefore);
    // A counter above 0 would mean that a failure left its transaction open, and later writes
    // would then be caught up in it.
    EXPECT_EQ(vDB->TransactionCounter(), 0);
    // Every case creates a trigger of the same name, so the old one has to go first. It would also
    // block the final delete.
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("DROP TRIGGER Fail")));
  }
  // With the triggers gone the same delete succeeds, so the refusals above came from the injected
  // errors.
  ASSERT_TRUE(vArticles->DeleteCustomerArticleFromDB(QStringLiteral("KA-1")));
  EXPECT_TRUE(Tables().isEmpty());
}

TEST_F(CustomerArticleTest, EditSavesOnlyWhenTheDialogSaves) {
  auto lData = TLMRCustomerArticleController::CreateEmptyDataObject(
      QStringLiteral("EUR"), QStringLiteral("de"), {QStringLiteral("LP2")});
  QString lSeen;
  // Acts as a dialog that the user cancels. It records what it was given and asks the check about
  // KA-9, which shows that the caller's function is passed through.
  const auto lCancel = [&](tPartNoPMDRawDataLMR&, const QString& pLang, const QString& pCurrency,
                           const TLangStringHookFunc&, const TCheckCustArticleNumberHookFunc& pCheck) {
    lSeen = pLang + QLatin1Char('/') + pCurrency + QLatin1Char('/') +
            (pCheck(QStringLiteral("KA-9")) ? "taken" : "free");
    return false;
  };
  // The last argument decides whether a number is taken. Here only KA-9 is, so the dialog sees
  // "taken".
  EXPECT_FALSE(vArticles->EditCustomerArticleNumber(
      *lData, QStringLiteral("de"), lCancel, [](const QString& p) { return p == QLatin1String("KA-9"); }));
  EXPECT_EQ(lSeen, "de/EUR/taken");
  EXPECT_TRUE(Tables().isEmpty());
  const auto lSave = [](tPartNoPMDRawDataLMR& pData, const QString&, const QString&,
                        const TLangStringHookFunc&, const TCheckCustArticleNumberHookFunc&) {
    // The object has no number until this point, and an article without one is not saved. The
    // dialog changes the caller's object through the reference, and returning true then leads to
    // the save.
    pData.PartNo = tPartNoRec::Create(QStringLiteral("KA-3"));
    return true;
  };
  EXPECT_TRUE(vArticles->EditCustomerArticleNumber(*lData, QStringLiteral("de"), lSave));
  EXPECT_TRUE(vArticles->CustomerArticleExists(QStringLiteral("KA-3")));
}

}  // namespace
