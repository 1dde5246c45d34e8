#pragma once
// The compact position tree of the cart preview: position number, order
// number over its options, quantity over its unit and the position price,
// with hints over the indicator of positions needing attention.
#include "carts/ui/FraSCPositionsData.h"
#include "foundation/values/AtomarDataTypes.h"

class TDataViewFormatter;
class TLMRCountryCurrencyController;

// An amount converted into the shown currency with 2 decimals and that
// currency, formatted as "price" (empty amounts: the on-request text).
// Without controller or formatter the step is left out.
QString SCShownPriceText(const TAtomarCurrency& pAmount, const QString& pFromCurrency,
                         TLMRCountryCurrencyController* pCurrencyController, TDataViewFormatter* pFormatter);

class TFraSCPositionsDataLMRPreview : public TFraSCPositionsData {
  Q_OBJECT
 public:
  static constexpr int kFrameWidth = 340;

  explicit TFraSCPositionsDataLMRPreview(QWidget* pParent = nullptr);

  bool Init(TGetSCData pOnGetSCData, TLangStringHookFunc pOnGetLString,
            TLMRCountryCurrencyController* pMMCCurrencyCountryController,
            TDataViewFormatter* pDataViewFormatter);
  void SetLangStrings() override;
  bool FillPositionData(TSCPosition* pPosition, const QModelIndex& pNode, TSCPositionCells& pCells) override;

  // An amount in the shown currency with 2 decimals, or the on-request
  // text.
  QString PriceText(const TAtomarCurrency& pAmount, const QString& pFromCurrency) const;

 protected:
  QString IndicatorHint(TSCPosition* pPosition) const override;

 private:
  TDataViewFormatter* vDataViewFormatter = nullptr;
  TLMRCountryCurrencyController* vLMRCurrencyCountryController = nullptr;
};
