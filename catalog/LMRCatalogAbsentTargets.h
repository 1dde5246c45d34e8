/*
 * One object stands in for six target interfaces, so it can fill several pointers of a window's
 * target set at once. Commands mostly go through Refuse, which logs and yields false; questions
 * answer silently with an empty, zero or fixed value, so asking them repeatedly adds nothing to
 * the log. It keeps no state.
 */
#pragma once
// The targets of subsystems a window runs without: every request is logged
// with the target's name and refused, so a menu entry of a missing part
// does nothing but say so in the log.
#include "catalog/LMRCatalogTargets.h"

// Interface methods with a default body, such as OpenCarts or PasteText, are not overridden here;
// they answer without a log line.
class TLMRCatalogAbsentTargets : public ILMRCatalogSearch,
                                 public ILMRCatalogCarts,
                                 public ILMRCatalogQuickorder,
                                 public ILMRCatalogCustomers,
                                 public ILMRCatalogDetails,
                                 public ILMRCatalogDialogs {
 public:
  // Search
  QString SearchText() const override { return QString(); }
  void QuickAndCompleteSearch(const QString&) override { Refuse("search"); }
  void CompleteSearch() override { Refuse("search"); }
  bool HasResults() const override { return false; }
  void ShowResultList() override { Refuse("search"); }
  // Carts
  bool PutArticle(const QString&, int, const QString&, const QString&, TLMRCartRef&,
                  TAddError& pError) override {
    // Set before refusing, so the caller does not read a stale aaeNone next to the false result.
    // pTarget stays as it was passed in.
    pError = aaeOther;
    return Refuse("carts");
  }
  QString CartName(TLMRCartRef) const override { return QString(); }
  // True, so that a cart nobody can reach is not taken for a writable one.
  bool CartReadOnly(TLMRCartRef) const override { return true; }
  QString ErrorText(TAddError) const override { return QString(); }
  void CartDialog(bool, const QList<int>&) override { Refuse("carts"); }
  QString CartsFolder() override { return QString(); }
  void Import(int) override { Refuse("cart import"); }
  void CartFromArchive() override { Refuse("cart archive"); }
  bool ArchiveActive() const override { return false; }
  // Quick order
  int LineCount() const override { return 0; }
  // A default line has State 0, which is not ready for a cart; loops bounded by LineCount never
  // ask for it.
  TLMRQuickorderLine Line(int) const override { return {}; }
  void RemoveLine(int) override {}
  void Clear() override {}
  // Id 0, the value for no cart.
  TLMRCartRef CallerCart() const override { return {}; }
  bool Show() override { return Refuse("quick order"); }
  void AddPartNo(const QString&) override { Refuse("quick order"); }
  // Customers
  QString ActiveCustomerNumber() const override { return QString(); }
  QString ActiveCustomerPriceGroup() const override { return QString(); }
  QString ActivePricingType() const override { return QString(); }
  QString CurrentProjectId() const override { return QString(); }
  bool RunCustomerAction(int, const QStringList&) override { return Refuse("customers"); }
  // Details windows
  bool LoadArticle(const QString&, bool, QString&) override { return Refuse("article details"); }
  bool ShowArticle(const QString&) override { return Refuse("article details"); }
  void ArticleDataToClipboard() override { Refuse("article details"); }
  void ArticleImageToClipboard() override { Refuse("article details"); }
  void ArticleImageToFile() override { Refuse("article details"); }
  // Dialogs
  void RunDialog(int) override { Refuse("dialogs"); }
  bool CanAddBookmark() const override { return false; }
  bool IPCTransferFileExists() const override { return false; }

 private:
  // Returns false so that bool commands can log and refuse in one expression.
  static bool Refuse(const char* pTarget);
};
