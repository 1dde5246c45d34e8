#pragma once
// Recalculates one article position of a cart: its pricing type, article
// data, conditions, metal surcharges and customer prices as the flags ask,
// over the catalogue's part-number, pricing and metal factor controllers,
// moving the progress display by four steps per position.
//
// An offer's calculation factor applies to a customer price computed in
// the same run only: applied to a stored one it would compound with every
// metal recalculation.
#include <QString>
#include <functional>

#include "carts/SCTypes.h"

class TPartNoControllerBaseData;
class TPartNoControllerLMR;
class TSCPositionArticle;
class TSCTemplate;

class TSCPositionRecalculator {
 public:
  // Nothing owned.
  TSCPositionRecalculator(TPartNoControllerBaseData* pBaseData, TPartNoControllerLMR* pPartNoController);
  virtual ~TSCPositionRecalculator() = default;
  TSCPositionRecalculator(const TSCPositionRecalculator&) = delete;
  TSCPositionRecalculator& operator=(const TSCPositionRecalculator&) = delete;

  bool Recalculate(TSCTemplate* pCart, TSCPositionArticle* pPosition,
                   const TProgressInfoHookProcedure& pProgress, TSCRecalcFlags pFlags);
  // Customer prices ("CP") of the position from its own data and
  // conditions; false on an error.
  virtual bool PriceArticlePosition(TSCTemplate* pCart, TSCPositionArticle* pPosition);

  // The price step; PriceArticlePosition when unset.
  std::function<bool(TSCTemplate* pCart, TSCPositionArticle* pPosition)> OnPriceArticlePosition;

  // An empty tag and "GAM" mean the catalogue's current price type.
  static QString EffectiveListpriceTag(const QString& pHeaderTag, const QString& pCurrentPriceType);

 private:
  bool ReloadArticle(TSCPositionArticle* pPosition);
  bool CalculateMetal(TSCPositionArticle* pPosition);
  void ApplyOfferFactor(TSCTemplate* pCart, TSCPositionArticle* pPosition) const;

  TPartNoControllerBaseData* vBaseData;
  TPartNoControllerLMR* vPartNoController;
};
