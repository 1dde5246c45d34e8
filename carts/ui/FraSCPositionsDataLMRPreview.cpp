/*
 * Fills the position tree for a narrow preview with read-only rows. The base frame's model calls
 * FillPositionData for the texts and IndicatorHint for the tooltip of the indicator column. Prices
 * pass through SCShownPriceText, a free function shared with the totals panel, which converts to
 * the shown currency and formats. Init has to provide the currency controller and formatter first;
 * without them amounts stay unconverted and texts unformatted.
 */
#include "carts/ui/FraSCPositionsDataLMRPreview.h"

#include <QHeaderView>
#include <QTreeView>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "catalog/grid/DataViewFormatter.h"

namespace {

// Band widths: position, order number, quantity, price.
constexpr int kBandWidths[] = {50, 130, 55, 95};
constexpr int kIndicatorWidth = 10;

}  // namespace

TFraSCPositionsDataLMRPreview::TFraSCPositionsDataLMRPreview(QWidget* pParent)
    : TFraSCPositionsData(pParent) {
  setObjectName(QStringLiteral("FraSCPositionsDataLMRPreview"));
  setFixedWidth(kFrameWidth);
  cxTLPosition->setColumnWidth(TSCPositionsModel::colIndicator, kIndicatorWidth);
  // Relies on the column order of TColumn: i = 0 sets colPosition to 50 and i = 3 sets colPosPrice
  // to 95. With the indicator's 10 the columns take 340 pixels.
  for (int i = 0; i < 4; ++i)
    cxTLPosition->setColumnWidth(TSCPositionsModel::colPosition + i, kBandWidths[i]);
  cxTLPosition->setIndentation(8);
  // Lets the view measure one row and use its height for the rest, which requires rows of equal
  // height.
  cxTLPosition->setUniformRowHeights(true);
  // Otherwise the price column would grow to fill the frame instead of keeping its width.
  cxTLPosition->header()->setStretchLastSection(false);
}

bool TFraSCPositionsDataLMRPreview::Init(TGetSCData pOnGetSCData, TLangStringHookFunc pOnGetLString,
                                         TLMRCountryCurrencyController* pMMCCurrencyCountryController,
                                         TDataViewFormatter* pDataViewFormatter) {
  // The preview reports neither position nor total changes, so both hooks stay empty; the base
  // tests the first before calling it.
  const bool lResult =
      TFraSCPositionsData::Init(std::move(pOnGetSCData), std::move(pOnGetLString), nullptr, nullptr);
  vLMRCurrencyCountryController = pMMCCurrencyCountryController;
  vDataViewFormatter = pDataViewFormatter;
  return lResult;
}

void TFraSCPositionsDataLMRPreview::SetLangStrings() {
  // Captions are looked up each time the header asks, so the text hook in force at that moment
  // decides the language.
  vModel->OnCaption = [this](int pColumn) -> QString {
    switch (pColumn) {
      case TSCPositionsModel::colPosition:
        return LString("IDSCHeader_Position", "Pos.");
      case TSCPositionsModel::colPartNo:
        return LString("IDSCHeader_PartNo", "Artikelnummer");
      case TSCPositionsModel::colQuantity:
        return LString("IDSCHeader_Quantity", "Menge") + QLatin1Char('\n') +
               LString("IDSCHeader_QtyUnit", "Einheit");
      case TSCPositionsModel::colPosPrice:
        return LString("IDSCHeader_PosPrice", "Pos.-Preis");
      default:
        return QString();
    }
  };
  // The header keeps showing the old captions until it is told that they changed.
  emit vModel->headerDataChanged(Qt::Horizontal, 0, TSCPositionsModel::kColumnCount - 1);
}

QString SCShownPriceText(const TAtomarCurrency& pAmount, const QString& pFromCurrency,
                         TLMRCountryCurrencyController* pCurrencyController, TDataViewFormatter* pFormatter) {
  TAtomarCurrency lAmount = pAmount;
  QString lCurrency = pFromCurrency;
  if (pCurrencyController) {
    // An amount without a currency counts as being in the database currency. Without a controller,
    // the amount and its currency are shown as given.
    const QString lFrom = pFromCurrency.isEmpty() ? pCurrencyController->DatabaseCurrency() : pFromCurrency;
    lCurrency = pCurrencyController->ShownCurrency();
    lAmount = pCurrencyController->CurrencyConvert(pAmount, lFrom, lCurrency);
  }
  // An unassigned amount or one on request gives an empty text, not a zero price. The test comes
  // after the conversion and so uses the converted amount's flags.
  const QString lText = lAmount.vAssigned && !lAmount.vOnRequest
                            ? FormatCurrNumber(lAmount.vValue, 2) + QLatin1Char(' ') + lCurrency
                            : QString();
  return pFormatter ? pFormatter->Format(lText, QStringLiteral("PRICE")) : lText;
}

QString TFraSCPositionsDataLMRPreview::PriceText(const TAtomarCurrency& pAmount,
                                                 const QString& pFromCurrency) const {
  return SCShownPriceText(pAmount, pFromCurrency, vLMRCurrencyCountryController, vDataViewFormatter);
}

bool TFraSCPositionsDataLMRPreview::FillPositionData(TSCPosition* pPosition, const QModelIndex& pNode,
                                                     TSCPositionCells& pCells) {
  try {
    pCells = TSCPositionCells();
    // The content name is the fallback for groups and other types; an article replaces it with its
    // part number below.
    pCells.PartNo = pPosition->GetPosContentName();
    // Numbers below 1 leave the cell blank.
    if (pPosition->PosNumber() >= 1) pCells.Position = QString::number(pPosition->PosNumber());
    pCells.PosPrice = PriceText(pPosition->GetPrice(11, 2), pPosition->GetPriceCurrencyISO());
    if (pPosition->PosType() == TSCPosition::kPosTypeArticle) {
      auto* lArticle = static_cast<TSCPositionArticle*>(pPosition);
      pCells.PartNo = lArticle->PartNo().Value();
      // Variants get their options without the plus; other part numbers show them as stored.
      pCells.PartNoOptions = lArticle->PartNoType() == lmrPartNoVariant
                                 ? lArticle->PartNo().GetOptionsWithoutPlus()
                                 : lArticle->PartNo().Options();
      pCells.Quantity = QString::number(lArticle->PosQty());
      const QString lUnit = lArticle->GetPosQtyUnit();
      pCells.QtyUnit =
          vDataViewFormatter ? vDataViewFormatter->Format(lUnit, QStringLiteral("QTYUNIT")) : lUnit;
    } else if (pPosition->PosType() == TSCPosition::kPosTypeGroup &&
               cxTLPosition->isExpanded(pNode.siblingAtColumn(0))) {
      // An expanded group shows its positions' own prices below it, so the sum set above is taken
      // out again.
      pCells.PosPrice.clear();
    }
    return true;
  } catch (...) {
    // An exception must not travel through the view's painting code. The false result makes data()
    // return an empty cell.
    return false;
  }
}

// With both states set, the quantity error comes first, then a blank line, then the delivery note.
// With neither the text is empty and data() shows no tooltip.
QString TFraSCPositionsDataLMRPreview::IndicatorHint(TSCPosition* pPosition) const {
  QString lHint;
  if (pPosition->HasSpecialState(104))
    lHint = LString("IDSCPOS_Error_MinOrderQty",
                    "Fehler: \nDie Bestellmenge ist kein Vielfaches der Mindestbestellmenge!");
  if (pPosition->HasSpecialState(103)) {
    if (!lHint.isEmpty()) lHint += QStringLiteral("\n\n");
    lHint += LString("IDSCPOS_INFO_ReqDeliveryData",
                     "Hinweis: \nDer Wunschliefertermin kann nicht eingehalten werden!");
  }
  return lHint;
}
