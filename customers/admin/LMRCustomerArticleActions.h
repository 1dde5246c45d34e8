#pragma once
// The catalogue window's customer article commands (new 45, edit 46, delete
// 47) behind its customer target: the customer article controller edits or
// deletes, and the article's entry leaves the article loader's cache. The
// window re-queries its grid itself after every command.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "customers/LMRCustomerArticleController.h"

struct TLMRCustomerArticleActionServices {
  // A controller over the table backend with the database header's base currency.
  std::function<std::unique_ptr<TLMRCustomerArticleController>()> CreateController;
  std::function<QString()> DataLangISO;
  // The current grid row's key; false without one.
  std::function<bool(QString& pKey)> CurrentRowKey;
  // Whether the part-number controller knows the number's type (so it is taken).
  std::function<bool(const QString& pPartNo)> PartNoTypeKnown;
  // The stored customer article of that key; none when it cannot be loaded.
  std::function<std::unique_ptr<tPartNoPMDRawDataLMR>(const QString& pKey)> LoadArticle;
  std::function<void(const QString& pPartNo)> RemoveFromCache;
  // A question with Yes and No; true for Yes.
  std::function<bool(const QString& pText, const QString& pYes, const QString& pNo)> AskYesNo;
  TEditCustomerArticleDialogFunc Dialog;
  TLangStringHookFunc LString;
};

class TLMRCustomerArticleActions {
 public:
  static constexpr int kNew = 45;
  static constexpr int kEdit = 46;
  static constexpr int kDelete = 47;

  explicit TLMRCustomerArticleActions(TLMRCustomerArticleActionServices pServices);

  static bool Handles(int pAction) { return pAction >= kNew && pAction <= kDelete; }
  // True when the article was saved or deleted. pParams may name the key;
  // otherwise the current row's.
  bool Run(int pAction, const QStringList& pParams);

 private:
  bool New();
  bool Edit(const QString& pKey);
  bool Delete(const QString& pKey);
  QString Key(const QStringList& pParams) const;
  std::unique_ptr<TLMRCustomerArticleController> Controller() const;

  TLMRCustomerArticleActionServices vServices;
};
