#pragma once
// The old price list's customer articles stored through the customer article
// controller: each row becomes an article record in the database currency
// and the current data language with the list price "LP2".
#include <QString>
#include <functional>
#include <memory>

#include "articles/PartNoPMDDataLoaderLMR.h"
#include "exchange/olddata/MigrationCustomerArticleTarget.h"

class TLMRCustomerArticleController;
class tPartNoPMDRawDataLMR;

class TMigrationCustomerArticleAdapter : public TMigrationCustomerArticleTarget {
 public:
  // Whether the article data hold a number in a table family; none: nowhere.
  using TPartNoExistsInFunc = std::function<bool(const QString& pPartNo, TPartNoLMRLocation pLocation)>;

  TMigrationCustomerArticleAdapter(TLMRCustomerArticleController& pController,
                                   std::function<QString()> pOnGetDataLangISO, TPartNoExistsInFunc pExistsIn);

  bool IsCatalogArticle(const QString& pPartNo) override;
  bool CustomerArticleExists(const QString& pPartNo) override;
  bool DeleteCustomerArticle(const QString& pPartNo) override;
  bool SaveCustomerArticle(const TMigrationCustomerArticle& pArticle) override;

  // The record the controller stores for pArticle.
  std::unique_ptr<tPartNoPMDRawDataLMR> MakeRecord(const TMigrationCustomerArticle& pArticle) const;

 private:
  TLMRCustomerArticleController& vController;
  std::function<QString()> vOnGetDataLangISO;
  TPartNoExistsInFunc vExistsIn;
};
