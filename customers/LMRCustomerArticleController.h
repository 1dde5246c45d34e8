#pragma once
// Customer articles: articles the user defines with an order number of his
// own, a list price, units and a description, kept in three tables of the
// customer database (data, prices per price type, texts per language) that
// the article loader reads as its customer table family. Writes and deletes
// are one transaction each: all three tables or none.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "articles/PartNoPMDDataLMR.h"
#include "foundation/text/LangStringHook.h"

class tDBBackend;
struct tCustomerTable;

// True when an order number already exists and may not be taken.
using TCheckCustArticleNumberHookFunc = std::function<bool(const QString& pData)>;
// Shows the edit dialog for pData; true when the user saved (pData then holds
// the entries). The window layer binds it.
using TEditCustomerArticleDialogFunc = std::function<bool(
    tPartNoPMDRawDataLMR& pData, const QString& pLangISO, const QString& pCurrencyISO,
    const TLangStringHookFunc& pTexts, const TCheckCustArticleNumberHookFunc& pCheckNumber)>;

class TLMRCustomerArticleController {
 public:
  static inline const QString kSalesTextKey = QStringLiteral("0001");
  static inline const QString kListPriceType = QStringLiteral("LP2");
  static constexpr int kSearchTextLength = 255;

  TLMRCustomerArticleController(tDBBackend* pDBBackend, const QString& pDBCurrencyISO);

  const QString& DBCurrency() const { return vDBCurrency; }
  const TLangStringHookFunc& OnGetLString() const { return FOnGetLString; }
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

  // An empty article with a sales text in pDataLangISO and a price type per
  // name (currency pCurrency, scale 1, price on request).
  static std::unique_ptr<tPartNoPMDRawDataLMR> CreateEmptyDataObject(const QString& pCurrency,
                                                                     const QString& pDataLangISO,
                                                                     const QStringList& pPriceTypes);
  bool SaveCustomerArticleToDB(const tPartNoPMDRawDataLMR& pData);
  bool DeleteCustomerArticleFromDB(const QString& pPartNo);
  // Runs pDialog and saves on "save"; false when cancelled or not saved.
  bool EditCustomerArticleNumber(tPartNoPMDRawDataLMR& pData, const QString& pLangISO,
                                 const TEditCustomerArticleDialogFunc& pDialog,
                                 const TCheckCustArticleNumberHookFunc& pCheckNumberCall = {});
  // A part number nobody has as an article without price or description:
  // price type "LP2" in the database currency, price quantity 1.
  bool AddEmptyCustomerArticle(const QString& pPartNo, const QString& pDataLangISO);
  // Whether an article with that key is stored.
  bool CustomerArticleExists(const QString& pPartNo);

 private:
  bool SaveArticleData(const tCustomerTable& pTable, const QString& pKey, const tPartNoPMDRawDataLMR& pData);
  bool SaveArticleTexts(const tCustomerTable& pTable, const QString& pKey, const tPartNoPMDRawDataLMR& pData);
  bool SaveArticlePrices(const tCustomerTable& pTable, const QString& pKey,
                         const tPartNoPMDRawDataLMR& pData);
  static bool RowExists(const tCustomerTable& pTable, const QStringList& pKeyColumns,
                        const QVariantList& pValues);

  tDBBackend* vDBBackend;
  QString vDBCurrency;
  TLangStringHookFunc FOnGetLString;
};
