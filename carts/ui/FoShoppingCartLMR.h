#pragma once
// The cart window of the catalogue: the base window over the catalogue's
// data area (header, positions with totals, information).
#include "carts/ui/FoShoppingCartI.h"

class TFraSCDataAreaLMR;

class TFoShoppingCartLMR : public TFoShoppingCartI {
  Q_OBJECT

 public:
  explicit TFoShoppingCartLMR(QWidget* pParent = nullptr);

  TFraSCDataAreaLMR* DataArea() const { return vDataArea; }

 protected:
  void FocusDataArea() override;
  bool InitDataArea() override;
  void DeInitDataArea() override;
  void DataAreaDataChange() override;
  void FillHeaderData() override;
  void FillInfoData() override;
  void FillPositionAggregation() override;

 private:
  TFraSCDataAreaLMR* vDataArea;
};
