// The catalogue's customer article commands on a customer database: new with
// the number check, edit of the current row, delete after the question; each
// success takes the number out of the article cache.
#include "customers/admin/LMRCustomerArticleActions.h"

#include "CustomerTestSupport.h"

namespace {

// The services are faked with lambdas that read the members below at call time, so a test steers
// an existing actions object by changing vCurrentRow, vTyped and vAnswer between runs. vEvents
// records questions, refusals and cache removals in order, and Articles() shows what the database
// holds.
class CustomerArticleActions : public tCustomerDatabase {
 protected:
  TLMRCustomerArticleActionServices Services() {
    TLMRCustomerArticleActionServices s;
    s.CreateController = [this] {
      return std::make_unique<TLMRCustomerArticleController>(vBackend.get(), QStringLiteral("EUR"));
    };
    s.DataLangISO = [] { return QStringLiteral("de"); };
    s.CurrentRowKey = [this](QString& pKey) {
      pKey = vCurrentRow;
      return !pKey.isEmpty();
    };
    // Numbers starting with 7QX count as known, which is what makes the number check refuse them
    // for a new article.
    s.PartNoTypeKnown = [](const QString& pPartNo) { return pPartNo.startsWith(QLatin1String("7QX")); };
    // Null stands for an article that is not stored. Otherwise the object carries only the key and
    // defaults, not the stored values.
    s.LoadArticle = [this](const QString& pKey) -> std::unique_ptr<tPartNoPMDRawDataLMR> {
      if (!Column(*vDB, QStringLiteral("SELECT PartNo FROM CustData_ArticleData WHERE PartNo = ?"), {pKey})
               .size())
        return nullptr;
      auto lData = TLMRCustomerArticleController::CreateEmptyDataObject("EUR", "de", {"LP2"});
      lData->PartNo = tPartNoRec::Create(pKey);
      return lData;
    };
    s.RemoveFromCache = [this](const QString& pPartNo) { vEvents << QStringLiteral("uncache ") + pPartNo; };
    s.AskYesNo = [this](const QString& pText, const QString& pYes, const QString& pNo) {
      vEvents << QStringLiteral("ask %1 [%2/%3]").arg(pText, pYes, pNo);
      return vAnswer;
    };
    s.Dialog = [this](tPartNoPMDRawDataLMR& pData, const QString&, const QString& pCurrency,
                      const TLangStringHookFunc&, const TCheckCustArticleNumberHookFunc& pCheck) {
      // The user types the numbers in turn; a taken one is refused and he types the next.
      for (const QString& lNumber : vTyped) {
        // The check applies only while the number is empty, that is for a new article. In an edit
        // the number is already set, so the typed text merely lets the dialog succeed.
        if (pData.PartNo.Value().isEmpty() && pCheck && pCheck(lNumber)) {
          vEvents << QStringLiteral("refused ") + lNumber;
          continue;
        }
        if (pData.PartNo.Value().isEmpty()) pData.PartNo = tPartNoRec::Create(lNumber);
        // The currency serves as a visible trace of the dialog: it comes back as the product group
        // in "KA-1 EUR".
        pData.Sales().SalesFAGR = TAtomarString::Create(pCurrency);
        return true;
      }
      // Running out of typed numbers counts as cancelling.
      return false;
    };
    return s;
  }
  QStringList Articles() {
    return Column(
        *vDB, QStringLiteral("SELECT PartNo || ' ' || ifnull(ProductGroup, '-') FROM CustData_ArticleData"));
  }

  QString vCurrentRow;
  QStringList vTyped;
  bool vAnswer = true;
  QStringList vEvents;
};

TEST_F(CustomerArticleActions, NewEditDelete) {
  TLMRCustomerArticleActions lActions(Services());
  EXPECT_TRUE(TLMRCustomerArticleActions::Handles(45));
  EXPECT_FALSE(TLMRCustomerArticleActions::Handles(48));

  // The first number is refused as known and the second accepted, so one run yields one refusal,
  // one stored row and one cache removal.
  vTyped = {"7QX2 214-1KG40", "KA-1"};
  EXPECT_TRUE(lActions.Run(45, {}));
  EXPECT_EQ(vEvents, QStringList({"refused 7QX2 214-1KG40", "uncache KA-1"}));
  EXPECT_EQ(Articles(), QStringList({"KA-1 EUR"}));

  vEvents.clear();
  vTyped = {};
  EXPECT_FALSE(lActions.Run(45, {})) << "cancelled";
  EXPECT_FALSE(lActions.Run(46, {})) << "no current row";
  vCurrentRow = QStringLiteral("KA-1");
  vTyped = {"ignored"};
  EXPECT_TRUE(lActions.Run(46, {}));
  EXPECT_EQ(vEvents, QStringList({"uncache KA-1"}));
  // A key given as argument takes precedence: the current row is still KA-1, yet the run fails.
  EXPECT_FALSE(lActions.Run(46, {QStringLiteral("KA-404")})) << "no such article";

  vEvents.clear();
  vAnswer = false;
  EXPECT_FALSE(lActions.Run(47, {}));
  EXPECT_EQ(Articles().size(), 1);
  vAnswer = true;
  EXPECT_TRUE(lActions.Run(47, {}));
  EXPECT_TRUE(Articles().isEmpty());
  // The declined run leaves only its question; the cache removal follows the confirmed delete
  // alone.
  EXPECT_EQ(vEvents,
            QStringList({"ask Möchten Sie den Kundenartikel wirklich löschen? [Ja/Nein]",
                         "ask Möchten Sie den Kundenartikel wirklich löschen? [Ja/Nein]", "uncache KA-1"}));
}

}  // namespace
