/*
 * Turns a print content into painted pages and runs the preview around that. Paint works in three
 * passes: it measures the content into a list of blocks, spreads the blocks over pages, then
 * paints page by page with the footer. Measuring and painting use the same painter, so the heights
 * match the device. The printer base class holds the content and the printer, and builds a fresh
 * layout for each painting, whether direct or asked for by the preview.
 */
#include "exchange/ui/SCPrintLayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QWidget>

#include "articles/LMRCountryCurrencyController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace {

// A4 is 210 x 297 mm, so these margins leave 184.6 x 271.6 mm. Less 6.35 mm at the top and at the
// bottom, 258.9 mm of height remain for the blocks.
constexpr qreal kMarginMM = 12.7;
constexpr qreal kPageFooterMM = 6.35;
constexpr qreal kGapMM = 3.0;
constexpr qreal kCellPadMM = 1.0;
// Shares of the grid's width, in column order.
constexpr qreal kColumnShare[pcColumnCount] = {0.10, 0.36, 0.16, 0.11, 0.09, 0.18};

// One piece of the flow: its height and how it paints at a top edge.
struct TBlock {
  // In device units, as is pTop. The page breaks rely on it, so Paint must stay within this
  // height.
  qreal Height = 0;
  std::function<void(QPainter&, qreal pTop)> Paint;
  // Marks the grid's header and rows; a page break between two such blocks repeats the header.
  bool InGrid = false;
};

class TPainterFlow {
 public:
  TPainterFlow(QPainter& pPainter, const QRectF& pBody) : vPainter(pPainter), vBody(pBody) {}

  // Millimetres to device units by way of the inch: at 600 dpi, 6.35 mm give 6.35 * 600 / 25.4 =
  // 150.
  qreal MM(qreal pMM) const { return pMM * vPainter.device()->logicalDpiY() / 25.4; }
  qreal Width() const { return vBody.width(); }
  qreal Left() const { return vBody.left(); }

  QFont Font(qreal pPoints, bool pBold = false) const {
    QFont lFont(QStringLiteral("DejaVu Sans"));
    lFont.setPointSizeF(pPoints);
    lFont.setBold(pBold);
    return lFont;
  }
  // The height of the text when wrapped to pWidth; an empty text takes none. The rectangle is 1e6
  // high so that the height does not limit the measuring. It changes the painter's font, which is
  // why the blocks set their own before drawing.
  qreal TextHeight(const QString& pText, const QFont& pFont, qreal pWidth) {
    if (pText.isEmpty()) return 0;
    vPainter.setFont(pFont);
    return vPainter.boundingRect(QRectF(0, 0, pWidth, 1e6), Qt::TextWordWrap, Plain(pText)).height();
  }
  static QString Plain(const QString& pText) {
    QString lText = pText;
    return lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

 private:
  QPainter& vPainter;
  QRectF vBody;
};

}  // namespace

// The content is kept by reference and must outlive the layout. A logo that cannot be read is
// logged and leaves vLogo null, which does not stop the print.
TSCPrintLayout::TSCPrintLayout(const TSCPrintContent& pContent) : vContent(pContent) {
  if (!pContent.LogoFile.isEmpty() && !vLogo.load(pContent.LogoFile))
    TLogInfo::AddLog(QStringLiteral("Cart print: the logo %1 cannot be read").arg(pContent.LogoFile));
}

void TSCPrintLayout::SetupPage(QPrinter& pPrinter) {
  pPrinter.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMM, kMarginMM, kMarginMM, kMarginMM),
                                     QPageLayout::Millimeter));
}

// Measures everything before the first stroke, because the footer shows the total number of pages.
// The page size is taken from pPrinter as it is; a caller with its own printer runs SetupPage on
// it first to get A4.
bool TSCPrintLayout::Paint(QPrinter* pPrinter) {
  vPageCount = 0;
  if (!pPrinter) return false;
  QPainter lPainter;
  if (!lPainter.begin(pPrinter)) {
    TLogInfo::AddLog(QStringLiteral("Cart print: the printer cannot be painted on"));
    return false;
  }
  const QRectF lPage = pPrinter->pageRect(QPrinter::DevicePixel);
  // The painter's origin is the corner of the printable area, not of the sheet, so the area starts
  // at 0,0 and the margins are not added again.
  const QRectF lArea(0, 0, lPage.width(), lPage.height());
  TPainterFlow lFlow(lPainter, lArea);
  const qreal lFooterHeight = lFlow.MM(kPageFooterMM);
  // The page header is empty: its height is only kept free.
  const qreal lBodyTop = lFlow.MM(kPageFooterMM);
  const qreal lBodyBottom = lArea.bottom() - lFooterHeight;
  const qreal lWidth = lFlow.Width();
  const qreal lGap = lFlow.MM(kGapMM);
  const qreal lPad = lFlow.MM(kCellPadMM);
  const QFont lNormal = lFlow.Font(9);
  const QFont lBold = lFlow.Font(9, true);
  const QFont lTitle = lFlow.Font(16, true);

  std::vector<TBlock> lBlocks;
  // A text over the whole width (or in its own column), wrapped.
  auto lText = [&](const QString& pText, const QFont& pFont, Qt::Alignment pAlign = Qt::AlignLeft) {
    if (pText.isEmpty()) return;
    const qreal lHeight = lFlow.TextHeight(pText, pFont, lWidth);
    // The block captures by value: it is painted after this call has returned, when temporary
    // texts passed in, such as the indented signing date, are gone.
    lBlocks.push_back({lHeight, [=](QPainter& p, qreal pTop) {
                         p.setFont(pFont);
                         p.drawText(QRectF(0, pTop, lWidth, lHeight), pAlign | Qt::TextWordWrap,
                                    TPainterFlow::Plain(pText));
                       }});
  };
  // Two texts side by side, each with a bold title.
  auto lPair = [&](const QString& pTitle1, const QString& pText1, const QString& pTitle2,
                   const QString& pText2) {
    const qreal lHalf = (lWidth - lGap) / 2;
    // The higher of the two columns sets the height of the block. With a title of 40 and a text of
    // 200 on the left, and 40 and 120 on the right, the block is 240 high and the right column
    // ends in white space.
    const qreal lHeight =
        std::max(lFlow.TextHeight(pTitle1, lBold, lHalf) + lFlow.TextHeight(pText1, lNormal, lHalf),
                 lFlow.TextHeight(pTitle2, lBold, lHalf) + lFlow.TextHeight(pText2, lNormal, lHalf));
    if (lHeight <= 0) return;
    // Measured one by one so that a text starts right below its own title. An empty title measures
    // 0 and its text starts at the top edge.
    const qreal lTitle1 = lFlow.TextHeight(pTitle1, lBold, lHalf);
    const qreal lTitle2 = lFlow.TextHeight(pTitle2, lBold, lHalf);
    lBlocks.push_back({lHeight, [=](QPainter& p, qreal pTop) {
                         p.setFont(lBold);
                         p.drawText(QRectF(0, pTop, lHalf, lTitle1), Qt::TextWordWrap, pTitle1);
                         p.drawText(QRectF(lHalf + lGap, pTop, lHalf, lTitle2), Qt::TextWordWrap, pTitle2);
                         p.setFont(lNormal);
                         p.drawText(QRectF(0, pTop + lTitle1, lHalf, lHeight - lTitle1), Qt::TextWordWrap,
                                    TPainterFlow::Plain(pText1));
                         p.drawText(QRectF(lHalf + lGap, pTop + lTitle2, lHalf, lHeight - lTitle2),
                                    Qt::TextWordWrap, TPainterFlow::Plain(pText2));
                       }});
  };
  auto lSpace = [&](qreal pHeight) { lBlocks.push_back({pHeight, [](QPainter&, qreal) {}}); };

  // Column edges; the article column takes hidden columns' widths.
  std::array<qreal, pcColumnCount> lColumnWidth{};
  // The shares add up to 1, so the columns fill the width exactly. Moving the two hidden widths to
  // the article column below keeps that sum.
  for (int c = 0; c < pcColumnCount; ++c) lColumnWidth[c] = kColumnShare[c] * lWidth;
  if (!vContent.ShowListpriceAndDiscount) {
    lColumnWidth[pcArticle] += lColumnWidth[pcListprice] + lColumnWidth[pcDiscount];
    lColumnWidth[pcListprice] = lColumnWidth[pcDiscount] = 0;
  }
  // Measures one grid row and returns it as a block. The column widths must be final before the
  // first call, since they are copied into the block. A column of width 0 is left out of both
  // measuring and painting.
  auto lRowBlock = [&](const TSCPrintCells& pCells, const QFont& pFont, bool pHeader) {
    qreal lHeight = 0;
    for (int c = 0; c < pcColumnCount; ++c)
      if (lColumnWidth[c] > 0)
        lHeight = std::max(lHeight, lFlow.TextHeight(pCells[c], pFont, lColumnWidth[c] - 2 * lPad));
    // Padding above and below the highest cell; a row of empty cells is still this high.
    lHeight += 2 * lPad;
    TBlock lBlock{lHeight, [=](QPainter& p, qreal pTop) {
                    p.setFont(pFont);
                    qreal lX = 0;
                    for (int c = 0; c < pcColumnCount; ++c) {
                      if (lColumnWidth[c] <= 0) continue;
                      const bool lNumeric = c != pcArticle;
                      const QRectF lCell(lX + lPad, pTop + lPad, lColumnWidth[c] - 2 * lPad,
                                         lHeight - 2 * lPad);
                      p.drawText(lCell, (lNumeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextWordWrap,
                                 TPainterFlow::Plain(pCells[c]));
                      lX += lColumnWidth[c];
                    }
                    // Rows draw their lower line and the header its upper one too, so the grid is
                    // also closed at the top on a page that repeats the header.
                    p.drawLine(QPointF(0, pTop + lHeight), QPointF(lWidth, pTop + lHeight));
                    if (pHeader) p.drawLine(QPointF(0, pTop), QPointF(lWidth, pTop));
                  }};
    lBlock.InGrid = true;
    return lBlock;
  };

  // Head.
  if (vContent.IsBill) {
    const qreal lLogoHeight = lFlow.MM(18);
    const QImage lLogo = vLogo;
    lBlocks.push_back(
        {lLogoHeight, [=](QPainter& p, qreal pTop) {
           const QRectF lBox(lWidth - lFlow.MM(60), pTop, lFlow.MM(60), lLogoHeight);
           if (!lLogo.isNull()) {
             // Scaled to fit 60 x 18 mm without distortion: an image of 400 x 100 pixels becomes
             // 60 x 15 mm, set against the right edge and the top.
             const QSizeF lSize = QSizeF(lLogo.size()).scaled(lBox.size(), Qt::KeepAspectRatio);
             p.drawImage(QRectF(lBox.right() - lSize.width(), pTop, lSize.width(), lSize.height()), lLogo);
           } else {
             // The built-in image: a plain band.
             p.fillRect(lBox.adjusted(0, lBox.height() / 3, 0, 0), QColor(0, 90, 130));
           }
         }});
  }
  lText(vContent.Title, lTitle);
  lText(vContent.FaxLine, lBold);
  if (vContent.IsBill) {
    lSpace(lGap);
    QString lData;
    // A line break ends each head line, so the total gets a line of its own.
    for (const TSCPrintLine& lLine : vContent.HeadLines)
      lData += lLine.Label + QLatin1Char(' ') + lLine.Value + QLatin1Char('\n');
    lData += vContent.HeadTotal;
    lPair(QString(), vContent.Recipient, QString(), lData);
    lSpace(lGap);
    lPair(vContent.BuyerAddressTitle, vContent.BuyerAddress, vContent.DeliveryAddressTitle,
          vContent.DeliveryAddress);
    lSpace(lGap);
    lText(vContent.PosListTitle, lBold);
  }
  lSpace(lGap);
  // Grid.
  const TBlock lGridHeader = lRowBlock(vContent.Captions, lBold, true);
  lBlocks.push_back(lGridHeader);
  for (const TSCPrintCells& lRow : vContent.Rows) lBlocks.push_back(lRowBlock(lRow, lNormal, false));
  lSpace(lGap);
  // Footer.
  lText(vContent.FooterTotal, lBold, Qt::AlignRight);
  lText(vContent.WeightLine, lNormal, Qt::AlignRight);
  lSpace(lGap);
  lText(vContent.PriceNote, lNormal);
  lText(vContent.WeightNote, lNormal);
  // The signing part appears only with a title: the date, a rule across half the width and the
  // title below it.
  if (!vContent.DateAndSignTitle.isEmpty()) {
    lSpace(lFlow.MM(10));
    lText(QStringLiteral("  ") + vContent.SignDate, lNormal);
    const qreal lLine = lFlow.MM(0.5);
    lBlocks.push_back(
        {lLine, [=](QPainter& p, qreal pTop) { p.drawLine(QPointF(0, pTop), QPointF(lWidth / 2, pTop)); }});
    lText(vContent.DateAndSignTitle, lNormal);
  }

  // Pages: a block that does not fit starts a new page, which the grid's
  // header starts while the grid goes on.
  struct TPlaced {
    // Points into lBlocks or at lGridHeader, so no block may be added once the placing has begun.
    const TBlock* Block;
    qreal Top;
  };
  std::vector<std::vector<TPlaced>> lPages(1);
  qreal lY = lBodyTop;
  for (size_t i = 0; i < lBlocks.size(); ++i) {
    const TBlock& lBlock = lBlocks[i];
    // A block that ends exactly at the bottom still fits. Blocks are not split: one higher than
    // the body is placed on an empty page and runs on past the bottom.
    if (lY + lBlock.Height > lBodyBottom && !lPages.back().empty()) {
      lPages.emplace_back();
      lY = lBodyTop;
      // Both neighbours must belong to the grid. The first header follows a gap and so is not
      // doubled when it starts a page itself. Example: the body runs from 100 to 1000 and a row of
      // 60 is due at 950. It would end at 1010, so a page starts with the header at 100 and, if
      // that is 70 high, the row at 170.
      const bool lGridGoesOn = lBlock.InGrid && i > 0 && lBlocks[i - 1].InGrid;
      if (lGridGoesOn) {
        lPages.back().push_back({&lGridHeader, lY});
        lY += lGridHeader.Height;
      }
    }
    lPages.back().push_back({&lBlock, lY});
    lY += lBlock.Height;
  }
  vPageCount = int(lPages.size());

  for (int p = 0; p < vPageCount; ++p) {
    // The first page is already open since begin, so newPage is called from the second page on.
    if (p > 0 && !pPrinter->newPage()) {
      lPainter.end();
      return false;
    }
    for (const TPlaced& lPlaced : lPages[p]) lPlaced.Block->Paint(lPainter, lPlaced.Top);
    lPainter.setFont(lNormal);
    const QRectF lFooter(0, lBodyBottom, lWidth, lFooterHeight);
    lPainter.drawText(lFooter, Qt::AlignLeft | Qt::AlignBottom, vContent.PageFooterLeft);
    lPainter.drawText(lFooter, Qt::AlignRight | Qt::AlignBottom, vContent.PageText(p + 1, vPageCount));
  }
  return lPainter.end();
}

// ---- the form part of both printers ---------------------------------------------------------

TFoShoppingCartPrinterBase::TFoShoppingCartPrinterBase() : vPrinter(QPrinter::HighResolution) {
  TSCPrintLayout::SetupPage(vPrinter);
}

// OnGetCurrency wins over the controller's currency; with neither, the default TSCPrintCurrency is
// used. Without a path controller the program path is empty.
TSCPrintContentBuilder TFoShoppingCartPrinterBase::MakeBuilder(
    TLMRBaseDataController* pBasedataController) const {
  TSCPrintCurrency lCurrency;
  if (OnGetCurrency)
    lCurrency = OnGetCurrency();
  else if (pBasedataController)
    lCurrency = PrintCurrencyOf(pBasedataController->LMRCountryCurrencyController());
  const QString lProgramPath = pBasedataController && pBasedataController->PathController()
                                   ? pBasedataController->PathController()->ProgramPath()
                                   : QString();
  return TSCPrintContentBuilder(OnGetLString, lCurrency, lProgramPath);
}

// Refuses until vFilled is set. The layout refers to vContent, which outlives it as a member.
bool TFoShoppingCartPrinterBase::PaintOn(QPrinter* pPrinter) {
  if (!vFilled) return false;
  TSCPrintLayout lLayout(vContent);
  return lLayout.Paint(pPrinter);
}

bool TFoShoppingCartPrinterBase::RunPreview(QWidget* pParent) {
  if (!vFilled) return false;
  QPrintPreviewDialog lDialog(&vPrinter, pParent);
  // The preview paints on the printer too; the last painting before the
  // dialog is accepted is the print job.
  bool lLastPaint = false;
  // The preview may ask for painting many times, so the flag holds the result of the latest one.
  QObject::connect(&lDialog, &QPrintPreviewDialog::paintRequested,
                   [this, &lLastPaint](QPrinter* pPrinter) { lLastPaint = PaintOn(pPrinter); });
  // Closing the dialog without printing gives false, although the preview has painted its pages by
  // then.
  const bool lAccepted = lDialog.exec() == QDialog::Accepted;
  return lAccepted && lLastPaint && vPrinter.printerState() != QPrinter::Error;
}
