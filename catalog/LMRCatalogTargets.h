#pragma once
// What a catalogue window's commands reach beyond the catalogue: one narrow
// interface per target. The window, carts, quick order, customers, search,
// details windows and exports implement them where they are built.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "articles/TreeKey.h"

// The catalogue form and the desktop around it.
class ILMRCatalogWindow {
 public:
  virtual ~ILMRCatalogWindow() = default;
  virtual void CloseForm() = 0;
  virtual bool IsFormVisible() const = 0;
  // The message box with one button.
  virtual void ShowMessage(const QString& pText, const QString& pButton) = 0;
  // The self-closing information window over the catalogue form.
  virtual void ShowTimedInfo(const QString& pText, int pMilliseconds, bool pWarning) = 0;
  // The text-file window; pCheckBox empty shows none. True when it was ticked.
  virtual bool ShowTextFile(const QString& pFile, const QString& pTitle, const QString& pButton,
                            const QString& pCheckBox) = 0;
  // The desktop's "open" for a file or folder; False when nothing took it.
  virtual bool OpenPath(const QString& pPath) = 0;
  // Starts a program with its arguments without waiting.
  virtual bool StartDetached(const QString& pProgram, const QStringList& pArguments) = 0;
  virtual void ShowHelpTopic(int pContext) = 0;
  virtual void DatasheetPrint() = 0;
  virtual void DatasheetClipboard() = 0;
  virtual void DatasheetSave() = 0;
  virtual void NodeImageToClipboard() = 0;
  // Asks for a file and saves the node picture; False when it could not be saved.
  virtual bool NodeImageToFile(QString& pFile) = 0;
};

// Tree, data area and grid of the window.
class ILMRCatalogNavigation {
 public:
  virtual ~ILMRCatalogNavigation() = default;
  virtual bool TreeExists(int pTreeType, float pVersion) const = 0;
  // True when the node exists and became current.
  virtual bool GotoNode(const TLMRTreeKey& pKey) = 0;
  virtual bool GotoCustomerArticles() = 0;
  virtual bool HasCurrentNode() const = 0;
  virtual bool CurrentNodeIsCustomerArticles() const = 0;
  virtual bool TabExists(int pTab) const = 0;
  virtual int CurrentTab() const = 0;
  virtual void SetCurrentTab(int pTab) = 0;
  // Moves the current grid to an order number; True when found or without grid.
  virtual bool GridMoveTo(const QString& pPartNo) = 0;
  // The current grid row's key; False when there is no grid or no row.
  virtual bool CurrentRowKey(QString& pKey) const = 0;
  virtual void RefreshGrid() = 0;
};

class ILMRCatalogSearch {
 public:
  virtual ~ILMRCatalogSearch() = default;
  virtual QString SearchText() const = 0;
  virtual void QuickAndCompleteSearch(const QString& pText) = 0;
  virtual void CompleteSearch() = 0;
  virtual bool HasResults() const = 0;
  virtual void ShowResultList() = 0;
};

// One cart as the catalogue sees it; owned by the carts.
struct TLMRCartRef {
  int Id = 0;  // 0: none
  bool operator==(const TLMRCartRef&) const = default;
};

class ILMRCatalogCarts {
 public:
  enum TAddError { aaeNone = 0, aaeCartApproved = 1, aaeOther = 2 };
  virtual ~ILMRCatalogCarts() = default;
  // Puts an article into pTarget (none: the carts choose and set pTarget).
  virtual bool PutArticle(const QString& pPartNo, int pQuantity, const QString& pGroup, const QString& pText,
                          TLMRCartRef& pTarget, TAddError& pError) = 0;
  virtual QString CartName(TLMRCartRef pCart) const = 0;
  virtual bool CartReadOnly(TLMRCartRef pCart) const = 0;
  // The error text with "%s" for the order number.
  virtual QString ErrorText(TAddError pError) const = 0;
  virtual void CartDialog(bool pNew, const QList<int>& pOrderTypes) = 0;
  // The carts' base folder, created when missing.
  virtual QString CartsFolder() = 0;
  virtual void Import(int pAction) = 0;
  virtual void CartFromArchive() = 0;
  virtual bool ArchiveActive() const = 0;
  // The open carts for the window's cart menus, and showing one of them.
  virtual QList<TLMRCartRef> OpenCarts() const { return {}; }
  virtual void ShowCart(TLMRCartRef) {}
};

struct TLMRQuickorderLine {
  int Quantity = 1;  // column 2
  int State = 0;     // column 3: 1 ready for a cart
  QString PartNo;    // column 4
  QString Text;      // column 5
  QString Group;     // column 6
};

class ILMRCatalogQuickorder {
 public:
  virtual ~ILMRCatalogQuickorder() = default;
  virtual int LineCount() const = 0;
  virtual TLMRQuickorderLine Line(int pIndex) const = 0;
  virtual void RemoveLine(int pIndex) = 0;
  virtual void Clear() = 0;
  virtual TLMRCartRef CallerCart() const = 0;
  virtual bool Show() = 0;
  virtual void AddPartNo(const QString& pPartNo) = 0;
  // Tab-separated lines (number, quantity, text, group) as pasted or as a
  // configurator hands them; False when the quick order took none.
  virtual bool PasteText(const QString&) { return false; }
};

// The parts of a cart header a new cart takes from the active customer.
struct TLMRCartDefaults {
  QString CreatedBy;
  QDateTime CreatedAt;
  QString ListPriceTag;
  QString ProjectId;
  QString CustomerNumber;
  QString CustomerPriceGroup;
  bool WithAddresses = false;  // company, delivery address, customer and maker contact
  bool WithRebate = false;
  double ProjectRebate = 0;
};

class ILMRCatalogCustomers {
 public:
  virtual ~ILMRCatalogCustomers() = default;
  virtual QString ActiveCustomerNumber() const = 0;
  virtual QString ActiveCustomerPriceGroup() const = 0;
  virtual QString ActivePricingType() const = 0;
  virtual QString CurrentProjectId() const = 0;
  // Windows of the customer master data (5), conditions (6), numbers (7),
  // an article's customer part number (23), personalisation (89) and
  // customer articles (45 to 48).
  virtual bool RunCustomerAction(int pAction, const QStringList& pParams) = 0;
  // The numbers of the customer database; False after an error.
  virtual bool CustomerNumbers(QStringList& pNumbers) const {
    pNumbers.clear();
    return true;
  }
  virtual void SetActiveCustomer(const QString&) {}
};

// Article details windows and the article loader.
class ILMRCatalogDetails {
 public:
  virtual ~ILMRCatalogDetails() = default;
  // Loads an order number (with the option dialog when asked); its complete number.
  virtual bool LoadArticle(const QString& pPartNo, bool pWithDialog, QString& pCompletePartNo) = 0;
  virtual bool ShowArticle(const QString& pPartNo) = 0;
  virtual void ArticleDataToClipboard() = 0;
  virtual void ArticleImageToClipboard() = 0;
  virtual void ArticleImageToFile() = 0;
  // The open details windows by their article's complete order number.
  virtual QStringList WindowList() const { return {}; }
  virtual void ActivateWindow(int) {}
  // The customer's conditions changed: open windows show new prices.
  virtual void ConditionsChanged() {}
};

// Dialogs of other subsystems started from the window's menus.
class ILMRCatalogDialogs {
 public:
  virtual ~ILMRCatalogDialogs() = default;
  // Metal data (13), settings (14), about (52), article data export (99),
  // node data export (127), bookmarks (124, 125).
  virtual void RunDialog(int pAction) = 0;
  virtual bool CanAddBookmark() const = 0;
  virtual bool IPCTransferFileExists() const = 0;
};
