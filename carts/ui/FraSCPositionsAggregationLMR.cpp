/*
 * Builds the totals panel once in the constructor and afterwards only changes texts, visibility
 * and height. Init stores the hooks and the two helpers that FillAggregation needs; without the
 * helpers it refuses to fill. FillAggregation lets SCTotalsView compute a plain view record and
 * copies it to the labels, with amounts formatted by SCShownPriceText. SetLangStrings writes the
 * fixed captions, while texts that depend on the cart come from FillAggregation, so a change of
 * language needs both calls.
 */
#include "carts/ui/FraSCPositionsAggregationLMR.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "carts/SCTemplate.h"
#include "carts/ui/FraSCPositionsDataLMRPreview.h"

namespace {

// The parent widget owns the label. The object name matches the member name, so the label can be
// found by name or addressed in a style sheet.
QLabel* MakeLabel(QWidget* pParent, const char* pName, const QString& pText = QString()) {
  auto* lLabel = new QLabel(pText, pParent);
  lLabel->setObjectName(QString::fromLatin1(pName));
  return lLabel;
}

// A footnote number, aligned to the top left so that it sits like a superscript beside the amount
// or note in the column before it.
QLabel* Mark(QWidget* pParent, const char* pName, const char* pMark) {
  QLabel* lLabel = MakeLabel(pParent, pName, QString::fromLatin1(pMark));
  lLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return lLabel;
}

// Works on a copy, since a widget's font can't be changed in place; the caller has to set the
// result again.
QFont Bold(QFont pFont) {
  pFont.setBold(true);
  return pFont;
}

}  // namespace

TFraSCPositionsAggregationLMR::TFraSCPositionsAggregationLMR(QWidget* pParent)
    : TfraSCPositionsAggregation(pParent) {
  setObjectName(QStringLiteral("FraSCPositionsAggregationLMR"));
  setFrameShape(QFrame::StyledPanel);
  // Equal minimum and maximum fix the height. The panel starts at the collapsed 89 pixels, and
  // FillAggregation moves both limits together.
  setMinimumHeight(kMinHeight);
  setMaximumHeight(kMinHeight);
  auto* lMain = new QHBoxLayout(this);

  auto* lCounts = new QVBoxLayout;
  // The count labels stay empty until the first FillAggregation; SetLangStrings does not touch
  // them.
  LaPosCount = MakeLabel(this, "LaPosCount");
  LaPosCount->setFont(Bold(LaPosCount->font()));
  LaPosCountWithInfo = MakeLabel(this, "LaPosCountWithInfo");
  LaPosCountWithErrors = MakeLabel(this, "LaPosCountWithErrors");
  lCounts->addWidget(LaPosCount);
  lCounts->addWidget(LaPosCountWithInfo);
  lCounts->addWidget(LaPosCountWithErrors);
  lCounts->addStretch();
  lMain->addLayout(lCounts);
  lMain->addStretch();

  paPriceSummary = new QFrame(this);
  paPriceSummary->setObjectName(QStringLiteral("paPriceSummary"));
  auto* lPrice = new QVBoxLayout(paPriceSummary);
  lPrice->setContentsMargins(0, 0, 0, 0);
  // Subtotal and rebate get a frame of their own so that FillAggregation can hide both rows and
  // take back their height in one step.
  paPriceSummaryTop = new QFrame(paPriceSummary);
  paPriceSummaryTop->setObjectName(QStringLiteral("paPriceSummaryTop"));
  auto* lTop = new QGridLayout(paPriceSummaryTop);
  lTop->setContentsMargins(0, 0, 0, 0);
  LaSubTotalLabel = MakeLabel(paPriceSummaryTop, "LaSubTotalLabel");
  LaPriceSubTotal = MakeLabel(paPriceSummaryTop, "LaPriceSubTotal");
  LaPriceSubTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LaPriceHasOnRequestSubTotal = Mark(paPriceSummaryTop, "LaPriceHasOnRequestSubTotal", "1");
  LaProjectRebateLabel = MakeLabel(paPriceSummaryTop, "LaProjectRebateLabel");
  LaProjectRebate = MakeLabel(paPriceSummaryTop, "LaProjectRebate");
  LaProjectRebate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Both price grids use the same columns: caption in 0, amount in 1, footnote mark in 2.
  lTop->addWidget(LaSubTotalLabel, 0, 0);
  lTop->addWidget(LaPriceSubTotal, 0, 1);
  lTop->addWidget(LaPriceHasOnRequestSubTotal, 0, 2);
  lTop->addWidget(LaProjectRebateLabel, 1, 0);
  lTop->addWidget(LaProjectRebate, 1, 1);
  lPrice->addWidget(paPriceSummaryTop);
  auto* lTotal = new QGridLayout;
  LaPriceLabel1 = MakeLabel(paPriceSummary, "LaPriceLabel1");
  LaPriceLabel1->setFont(Bold(LaPriceLabel1->font()));
  LaPriceComplete = MakeLabel(paPriceSummary, "LaPriceComplete");
  LaPriceComplete->setFont(Bold(LaPriceComplete->font()));
  LaPriceComplete->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Mark 1 ties prices to the note about positions with a price on request; mark 2 in the weight
  // block does the same for missing weights.
  LaPriceHasOnRequest = Mark(paPriceSummary, "LaPriceHasOnRequest", "1");
  LaPriceLabel2 = MakeLabel(paPriceSummary, "LaPriceLabel2");
  LaPositionsContainsRawmatSurcharge = MakeLabel(paPriceSummary, "LaPositionsContainsRawmatSurcharge");
  LaPriceHasOnRequestRMat = Mark(paPriceSummary, "LaPriceHasOnRequestRMat", "1");
  LaPositionsWithPriceOnRequestInfoNumber =
      Mark(paPriceSummary, "LaPositionsWithPriceOnRequestInfoNumber", "1");
  LaPositionsWithPriceOnRequestInfo = MakeLabel(paPriceSummary, "LaPositionsWithPriceOnRequestInfo");
  lTotal->addWidget(LaPriceLabel1, 0, 0);
  lTotal->addWidget(LaPriceComplete, 0, 1);
  lTotal->addWidget(LaPriceHasOnRequest, 0, 2);
  // Longer texts span the caption and amount columns, which leaves column 2 free for the marks.
  lTotal->addWidget(LaPriceLabel2, 1, 0, 1, 2);
  lTotal->addWidget(LaPositionsContainsRawmatSurcharge, 2, 0, 1, 2);
  lTotal->addWidget(LaPriceHasOnRequestRMat, 2, 2);
  lTotal->addWidget(LaPositionsWithPriceOnRequestInfoNumber, 3, 2);
  lTotal->addWidget(LaPositionsWithPriceOnRequestInfo, 3, 0, 1, 2);
  lPrice->addLayout(lTotal);
  lMain->addWidget(paPriceSummary);

  paWeightSummary = new QFrame(this);
  paWeightSummary->setObjectName(QStringLiteral("paWeightSummary"));
  auto* lWeight = new QGridLayout(paWeightSummary);
  LaWeightLabel1 = MakeLabel(paWeightSummary, "LaWeightLabel1");
  LaWeightComplete = MakeLabel(paWeightSummary, "LaWeightComplete");
  LaWeightComplete->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LaWeightHasOnRequest = Mark(paWeightSummary, "LaWeightHasOnRequest", "2");
  LaPositionsWithWeightInfoNumber = Mark(paWeightSummary, "LaPositionsWithWeightInfoNumber", "2");
  LaPositionsWithoutWeightInfo = MakeLabel(paWeightSummary, "LaPositionsWithoutWeightInfo");
  lWeight->addWidget(LaWeightLabel1, 0, 0);
  lWeight->addWidget(LaWeightComplete, 0, 1);
  lWeight->addWidget(LaWeightHasOnRequest, 0, 2);
  lWeight->addWidget(LaPositionsWithoutWeightInfo, 1, 0, 1, 2);
  lWeight->addWidget(LaPositionsWithWeightInfoNumber, 1, 2);
  // The empty row 2 takes the spare height and keeps the two weight rows together at the top.
  lWeight->setRowStretch(2, 1);
  lMain->addWidget(paWeightSummary);
}

// The controller and the formatter are kept as plain pointers and not owned, so they must outlive
// the panel or its last fill.
bool TFraSCPositionsAggregationLMR::Init(TLangStringHookFunc pOnGetLString,
                                         TSCGetCartSettingsFunc pOnGetSettings,
                                         TLMRCountryCurrencyController* pCurrencyController,
                                         TDataViewFormatter* pDataViewFormatter) {
  FOnGetLString = std::move(pOnGetLString);
  FOnGetSettings = std::move(pOnGetSettings);
  vCurrencyController = pCurrencyController;
  vDataViewFormatter = pDataViewFormatter;
  return true;
}

bool TFraSCPositionsAggregationLMR::FillAggregation(TSCTemplate* pData) {
  // On a missing document or helper the labels keep what they showed before, and the caller learns
  // of it from the result.
  if (!pData || !vCurrencyController || !vDataViewFormatter) return false;
  TSCTotalsView lView;
  const bool lDone = SCTotalsView(
      pData, Settings(),
      [this](const TAtomarCurrency& pAmount, const QString& pCurrency) {
        // Converts to the shown currency and formats, the same way as the preview tree does, so
        // that both show amounts alike.
        return SCShownPriceText(pAmount, pCurrency, vCurrencyController, vDataViewFormatter);
      },
      FOnGetLString, lView);
  // The labels are written only after the whole view has been computed, so a failure leaves no mix
  // of old and new totals.
  if (!lDone) return false;
  LaPriceComplete->setText(lView.PriceComplete);
  LaPriceSubTotal->setText(lView.PriceSubTotal);
  LaProjectRebate->setText(lView.ProjectRebate);
  LaSubTotalLabel->setVisible(lView.Expanded);
  LaProjectRebateLabel->setVisible(lView.Expanded);
  paPriceSummaryTop->setVisible(lView.Expanded);
  // Showing subtotal and rebate raises the panel from 89 to 125 pixels, 36 more; the top frame
  // itself may take up to 38. Collapsed, its maximum is 0.
  const int lHeight = lView.Expanded ? kMaxHeight : kMinHeight;
  paPriceSummaryTop->setMaximumHeight(lView.Expanded ? kPriceTopMaxHeight : 0);
  setMinimumHeight(lHeight);
  setMaximumHeight(lHeight);
  LaPositionsContainsRawmatSurcharge->setText(lView.RawMaterial);
  LaPositionsContainsRawmatSurcharge->setVisible(lView.RawMaterialVisible);
  LaWeightComplete->setText(lView.Weight);
  // The mark at the total, the mark at the note and the note itself appear together, so that no
  // mark stands without its explanation.
  for (QLabel* lLabel :
       {LaPriceHasOnRequest, LaPositionsWithPriceOnRequestInfoNumber, LaPositionsWithPriceOnRequestInfo})
    lLabel->setVisible(lView.PriceOnRequest);
  // The subtotal's mark also depends on the expanded state, because without it there is no
  // subtotal to mark.
  LaPriceHasOnRequestSubTotal->setVisible(lView.PriceOnRequest && lView.Expanded);
  // The surcharge has a flag of its own: its mark does not follow from the total being incomplete.
  LaPriceHasOnRequestRMat->setVisible(lView.RawMaterialOnRequest);
  for (QLabel* lLabel : {LaWeightHasOnRequest, LaPositionsWithoutWeightInfo, LaPositionsWithWeightInfoNumber})
    lLabel->setVisible(lView.WeightOnRequest);
  LaPosCount->setText(lView.PosCount);
  LaPosCountWithInfo->setText(lView.PosCountWithInfo);
  // The text is set even when the label is hidden; visibility alone decides whether the count is
  // seen.
  LaPosCountWithInfo->setVisible(lView.PosCountWithInfoVisible);
  LaPosCountWithErrors->setText(lView.PosCountWithErrors);
  LaPosCountWithErrors->setVisible(lView.PosCountWithErrorsVisible);
  return true;
}

// Uses the text hook stored by Init, so call it after Init. The second argument of each lookup is
// the German default.
void TFraSCPositionsAggregationLMR::SetLangStrings() {
  LaPriceLabel1->setText(LString("IDSCPosAgg_Pricelabel1", "Gesamtpreis"));
  LaPriceLabel2->setText(
      LString("IDSCPosAgg_Pricelabel2", "zzgl. gesetzlicher USt., Fracht und Verpackungskosten"));
  LaPositionsWithPriceOnRequestInfo->setText(
      LString("IDSCPosAgg_WithPriceOnReqInfo", "*** ohne die Positionen mit \"Preis auf Anfrage\""));
  LaWeightLabel1->setText(LString("IDSCPosAgg_Weightlabel1", "Gesamtgewicht"));
  LaPositionsWithoutWeightInfo->setText(
      LString("IDSCPosAgg_WithWeightOnReqInfo", "**** außer Positionen  ohne Gewichtsangabe"));
  LaProjectRebateLabel->setText(LString("IDSCPosAgg_ProjectRebate", "Projektrabatt"));
  LaSubTotalLabel->setText(LString("IDSCPoaAgg_SubTotalPriceLabel", "Zwischensumme"));
}
