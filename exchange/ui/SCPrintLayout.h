#pragma once
// Lays a cart print's content out on A4 pages (12.7 mm margins, a page
// header and footer 6.35 mm high): the blocks flow down the pages, the
// grid's header row starts every page the grid reaches, and the page
// footer with "page n of m" is painted once the page count is known. The
// print forms share it, with the printer and its print preview.
#include <QImage>
#include <QPrinter>

#include "exchange/print/SCPrintContent.h"

class QPainter;
class QWidget;
class TLMRBaseDataController;

class TSCPrintLayout {
 public:
  explicit TSCPrintLayout(const TSCPrintContent& pContent);

  // A4 portrait with the margins, on any printer.
  static void SetupPage(QPrinter& pPrinter);
  // Paints every page; false when the printer could not be painted on.
  bool Paint(QPrinter* pPrinter);
  // The pages of the last Paint.
  int PageCount() const { return vPageCount; }

 private:
  const TSCPrintContent& vContent;
  QImage vLogo;
  int vPageCount = 0;
};

// The form part both printers share: the printer, the content, painting on
// a printer and the modal print preview.
class TFoShoppingCartPrinterBase {
 public:
  TFoShoppingCartPrinterBase();
  virtual ~TFoShoppingCartPrinterBase() = default;
  TFoShoppingCartPrinterBase(const TFoShoppingCartPrinterBase&) = delete;
  TFoShoppingCartPrinterBase& operator=(const TFoShoppingCartPrinterBase&) = delete;

  // Bound by the caller before filling.
  TLangStringHookFunc OnGetLString;
  // The shown currency; unbound: that of the base data controller.
  std::function<TSCPrintCurrency()> OnGetCurrency;

  const TSCPrintContent& Content() const { return vContent; }
  // The printer the preview starts with (A4, the margins).
  QPrinter& Printer() { return vPrinter; }
  // Paints the filled content straight onto pPrinter.
  bool PaintOn(QPrinter* pPrinter);

 protected:
  // A builder over the controller's currency, texts and program folder;
  // the controller may be none.
  TSCPrintContentBuilder MakeBuilder(TLMRBaseDataController* pBasedataController) const;
  // The modal preview over pParent; true when a print from it ran to its end.
  bool RunPreview(QWidget* pParent);

  TSCPrintContent vContent;
  bool vFilled = false;
  TLMRBaseDataController* vBasedataController = nullptr;
  QString vDataLanguage = QStringLiteral("DE");

 private:
  QPrinter vPrinter;
};
