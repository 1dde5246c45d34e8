#pragma once
// The totals of a cart: total price (with subtotal and project rebate when
// project rebates are shown), raw material surcharge, total weight, and the
// counts of positions, of positions with information and with errors, with
// the footnotes of prices and weights on request.
#include "carts/ui/FraSCPositionsAggregation.h"

class QLabel;
class TDataViewFormatter;
class TLMRCountryCurrencyController;

class TFraSCPositionsAggregationLMR : public TfraSCPositionsAggregation {
  Q_OBJECT

 public:
  static constexpr int kMaxHeight = 125;
  static constexpr int kMinHeight = 89;
  static constexpr int kPriceTopMaxHeight = 38;

  explicit TFraSCPositionsAggregationLMR(QWidget* pParent = nullptr);

  bool Init(TLangStringHookFunc pOnGetLString, TSCGetCartSettingsFunc pOnGetSettings,
            TLMRCountryCurrencyController* pCurrencyController, TDataViewFormatter* pDataViewFormatter);
  bool FillAggregation(TSCTemplate* pData) override;
  void SetLangStrings() override;

  QLabel* LaPosCount;
  QLabel* LaPosCountWithInfo;
  QLabel* LaPosCountWithErrors;
  QLabel* LaPriceLabel1;
  QLabel* LaPriceLabel2;
  QLabel* LaPriceComplete;
  QLabel* LaPriceHasOnRequest;
  QLabel* LaSubTotalLabel;
  QLabel* LaPriceSubTotal;
  QLabel* LaPriceHasOnRequestSubTotal;
  QLabel* LaProjectRebateLabel;
  QLabel* LaProjectRebate;
  QLabel* LaPositionsContainsRawmatSurcharge;
  QLabel* LaPriceHasOnRequestRMat;
  QLabel* LaPositionsWithPriceOnRequestInfoNumber;
  QLabel* LaPositionsWithPriceOnRequestInfo;
  QLabel* LaWeightLabel1;
  QLabel* LaWeightComplete;
  QLabel* LaWeightHasOnRequest;
  QLabel* LaPositionsWithWeightInfoNumber;
  QLabel* LaPositionsWithoutWeightInfo;
  QFrame* paPriceSummary;
  QFrame* paPriceSummaryTop;
  QFrame* paWeightSummary;

 private:
  TLMRCountryCurrencyController* vCurrencyController = nullptr;
  TDataViewFormatter* vDataViewFormatter = nullptr;
};
