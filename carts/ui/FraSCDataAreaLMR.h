#pragma once
// The catalogue's cart data area: the header frame, the positions frame
// with the totals below it, and the information frame on the three tabs.
#include "carts/ui/FraSCDataArea.h"
#include "carts/ui/FraSCHeaderDataLMR.h"

class TFraSCPositionsAggregationLMR;
class TfraSCInfoAboutLMR;
class TfraSCPositionDataV2;

class TFraSCDataAreaLMR : public TFraSCDataArea {
  Q_OBJECT

 public:
  explicit TFraSCDataAreaLMR(QWidget* pParent = nullptr);

  bool Init(TLMRBaseDataController* pBasedataController, TLMRMenuController* pMenuController, THooks pHooks,
            tTreeListViewController* pTLC) override;
  void SetLangstrings() override;
  void UpdateAccessMode() override;
  void DataAreaDataChange() override;
  void FillPositionAggregation() override;

  TfraSCHeaderDataLMR* fraSCHeaderDataLMR;
  TfraSCPositionDataV2* fraSCPositionDataV2;
  TFraSCPositionsAggregationLMR* FraSCPositionsAggregationLMR;
  TfraSCInfoAboutLMR* fraSCInfoAboutLMR;

 protected:
  void DoFillHeaderFrame() override;
  void DoFillInfoFrame() override;
};
