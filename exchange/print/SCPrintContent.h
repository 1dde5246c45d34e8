#pragma once
// What the order and offer print-outs of a cart show, built without any
// painting so that it can be read as it is: the title and fax line, the
// grid's captions and one row per article position, the head block of an
// order (contact, addresses, order data, total), the footer's total,
// weight and notes, and the page footer. The print forms in exchange/ui
// only lay it out.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "carts/SCHeader.h"
#include "catalog/grid/DataViewFormatter.h"
#include "exchange/send/SCSenderPrinter.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

class TLMRCountryCurrencyController;
class TSCOrder;
class TSCTemplate;

// The grid's columns, in their order.
enum TSCPrintColumn { pcPosNo, pcArticle, pcListprice, pcDiscount, pcQty, pcPosPrice, pcColumnCount };

using TSCPrintCells = std::array<QString, pcColumnCount>;

// A labelled line of the order's head.
struct TSCPrintLine {
  QString Label;
  QString Value;
};

struct TSCPrintContent {
  bool IsBill = false;
  QString Title;
  // Only the order fax has one.
  QString FaxLine;
  TSCPrintCells Captions;
  // A finished offer prints without list price and rebate.
  bool ShowListpriceAndDiscount = true;
  std::vector<TSCPrintCells> Rows;

  // The order's head: the maker's contact, the buyer's and the delivery
  // address, the order data lines that are set, the order's total.
  QString Recipient;
  QString BuyerAddressTitle;
  QString BuyerAddress;
  QString DeliveryAddressTitle;
  QString DeliveryAddress;
  std::vector<TSCPrintLine> HeadLines;
  QString HeadTotal;
  QString PosListTitle;

  // Below the grid; an empty text is not printed.
  QString FooterTotal;
  QString WeightLine;
  QString PriceNote;
  QString WeightNote;
  QString DateAndSignTitle;
  QString SignDate;

  QString PageFooterLeft;
  // Its two placeholders take page number and page count (PageText).
  QString PageFooterRight;
  // The logo of the installation; empty: the form's own image.
  QString LogoFile;

  // The right page footer for page pPage of pPageCount.
  QString PageText(int pPage, int pPageCount) const;
};

// The shown currency and the conversion of an amount into it.
struct TSCPrintCurrency {
  QString ShownISO;
  // pFromISO empty: the database currency. Without a conversion amounts
  // stay as they are.
  std::function<TAtomarCurrency(const TAtomarCurrency& pAmount, const QString& pFromISO)> Convert;
};

// The shown currency of the catalogue's controller (none: no conversion).
TSCPrintCurrency PrintCurrencyOf(TLMRCountryCurrencyController* pController);

class TSCPrintContentBuilder {
 public:
  // pProgramPath: where "Common/PrinterLogo/Logo.PNG" is looked for.
  TSCPrintContentBuilder(TLangStringHookFunc pOnGetLString, TSCPrintCurrency pCurrency,
                         const QString& pProgramPath = QString());

  // The print of an order for the kind; false, and the content not to be
  // printed, when a position could not be read.
  bool FillBill(TSCPrintKind pKind, TSCOrder* pData, TSCPrintContent& pContent);
  // The attachment to an offer, of an offer or a template; false as above.
  bool FillOffer(TSCTemplate* pData, TSCPrintContent& pContent);

  // Today, for the order date of an order without one and the signature.
  std::function<QDate()> OnGetToday = [] { return QDate::currentDate(); };

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  QString Amount(const TAtomarCurrency& pAmount) const;
  // The amount in the shown currency; false when it has a price that does
  // not convert.
  bool Shown(const TAtomarCurrency& pAmount, const QString& pFromISO, TAtomarCurrency& pResult) const;
  bool FillRows(TSCTemplate* pData, int pTarget, TSCPrintContent& pContent, TAtomarCurrency& pTotal);
  void FillFooter(TSCTemplate* pData, const TAtomarCurrency& pTotal, TSCPrintContent& pContent) const;
  QString PageFooterText() const;
  QString TodayText() const;

  TLangStringHookFunc FOnGetLString;
  TSCPrintCurrency vCurrency;
  QString vProgramPath;
  std::unique_ptr<TDataViewFormatter> vFormatter;
};
