/*
 * Builds an offer's content and runs its preview, whose result is dropped; a null template makes
 * filling return false.
 */
#include "exchange/ui/FoShoppingCartOfferPrinter.h"

bool TFoShoppingCartOfferPrinter::FillData(TSCTemplate* pData, TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  vFilled = pData && MakeBuilder(pBasedataController).FillOffer(pData, vContent);
  return vFilled;
}

bool TFoShoppingCartOfferPrinter::LetsDoDaPrint(QWidget* pParent) {
  RunPreview(pParent);
  return true;
}
