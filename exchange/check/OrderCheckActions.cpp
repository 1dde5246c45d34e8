/*
 * Changes a cart to settle what the order check found. The automatic repairs walk a copied list of
 * article positions, while merging and the manual edits find their positions by number. Every
 * changed position is marked modified. The changes are made directly in the cart and are not
 * rolled back, so a function that returns false may have changed positions before it stopped.
 */
#include "exchange/check/OrderCheckActions.h"

#include <exception>

#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "carts/TreeListViewContentLMR.h"
#include "exchange/check/OrderCheckAnalysis.h"
#include "foundation/log/LogInfo.h"

namespace {

// The article positions below the root, copied: changes to the cart must
// not pull the list away under the loop.
std::vector<TSCPositionArticle*> ArticlePositions(TSCOrder& pOrder) {
  std::vector<TSCPositionArticle*> lResult;
  for (TSCPosition* lItem : pOrder.Positions()->FlatList().AsVector())
    if (lItem->GetPosType() == TSCPosition::kPosTypeArticle)
      lResult.push_back(static_cast<TSCPositionArticle*>(lItem));
  return lResult;
}

void Log(const char* pAction, const std::exception& pError) {
  TLogInfo::AddLog(QStringLiteral("Order check: %1 failed: %2")
                       .arg(QString::fromLatin1(pAction), QString::fromUtf8(pError.what())));
}

qint32 MinOrderQtyOf(const TSCPositionArticle& pPosition) {
  // An unassigned minimum counts as 0, which MergeOrderPositions takes as nothing to split by.
  return pPosition.MinOrderQty().vAssigned ? pPosition.MinOrderQty().vValue : 0;
}

}  // namespace

void RepairMinOrderQuantities(TSCOrder& pOrder) {
  for (TSCPositionArticle* lPosition : ArticlePositions(pOrder)) {
    // The state has to be tested first, because the formula below always moves up: with a minimum
    // of 10 a quantity of 23 becomes 30, but 20 would become 30 too.
    if (!lPosition->HasSpecialState(TSCPositionArticle::kStateMinOrderQty)) continue;
    const qint32 lMin = MinOrderQtyOf(*lPosition);
    // Worked out in 64 bits, so that the product cannot overflow before it is compared with the
    // maximum.
    const qint64 lNext = qint64(lMin) * (lPosition->PosQty() / lMin + 1);
    if (lNext > lPosition->Get_MaxPosOrderQty()) continue;
    lPosition->SetPosQty(qint32(lNext));
    lPosition->SetModified(true);
  }
}

bool RepairReqDeliveryDates(TSCOrder& pOrder, TDateTime pNow) {
  try {
    const TAtomarDateTime lHeaderDate = pOrder.OrderHeader()->ReqDeliveryDate;
    for (TSCPositionArticle* lPosition : ArticlePositions(pOrder)) {
      const TAtomarDateTime lDate = EffectiveReqDeliveryDate(*lPosition, lHeaderDate);
      // A position with neither its own date nor one from the header has nothing to repair.
      if (!lDate.HasDate()) continue;
      const TDateTime lMinimum = MinimumDeliveryDate(*lPosition, pNow);
      // A date equal to the minimum is kept, the same limit AnalyseOrder uses for its date rows.
      if (lMinimum <= lDate.vValue) continue;
      lPosition->SetReqDeliveryDate(TAtomarDateTime::Create(lMinimum));
      lPosition->SetModified(true);
    }
    return true;
  } catch (const std::exception& lError) {
    Log("the date repair", lError);
    return false;
  }
}

// The first number of a group becomes the target, and each later position is either absorbed and
// deleted or, after a split, becomes the target itself. The numbers are looked up one at a time
// because earlier merges remove positions.
bool MergeOrderPositions(TSCOrder& pOrder, const std::vector<TOrderCheckMergeSelection>& pGroups) {
  TSCPositionGroup* lRoot = pOrder.Positions();
  for (const TOrderCheckMergeSelection& lGroup : pGroups) {
    TSCPositionArticle* lTarget = nullptr;
    for (qint32 lNumber : lGroup.PosNumbers) {
      TSCPositionArticle* lChild = lRoot->FindPositionFromPosNumber(lNumber);
      if (!lChild) {
        TLogInfo::AddLog(QStringLiteral("Order check: position %1 to merge is gone").arg(lNumber));
        return false;
      }
      if (!lTarget) {
        lTarget = lChild;
        continue;
      }
      // A number that repeats the current target would otherwise double its quantity and then
      // delete it.
      if (lChild == lTarget) continue;
      const qint64 lSum = qint64(lTarget->PosQty()) + lChild->PosQty();
      const qint32 lMax = lTarget->Get_MaxPosOrderQty();
      if (lSum <= lMax) {
        lTarget->SetPosQty(qint32(lSum));
        lTarget->SetModified(true);
        // The position may lie in a subgroup, so it is deleted through its own parent and not
        // through the root. lChild must not be used after that.
        auto* lParent = static_cast<TSCPositionGroup*>(lChild->Parent());
        if (!lParent) return false;
        lParent->Delete(lChild);
        continue;
      }
      const qint32 lMin = MinOrderQtyOf(*lTarget);
      if (lMin <= 0) {
        TLogInfo::AddLog(QStringLiteral("Order check: position %1 has no minimum order quantity to split by")
                             .arg(lTarget->PosNumber()));
        return false;
      }
      // Integer division rounds down to a multiple of the minimum. With a maximum of 100, a
      // minimum of 30 and quantities 80 and 50, the sum is 130: the target keeps 90 and the child
      // gets 40.
      const qint32 lKept = (lMax / lMin) * lMin;
      lTarget->SetPosQty(lKept);
      lTarget->SetModified(true);
      lChild->SetPosQty(qint32(lSum - lKept));
      lChild->SetModified(true);
      // The rest still has room, so the next position is added to it: 40 and a following 20 make
      // 60.
      lTarget = lChild;
    }
  }
  return true;
}

bool RepairOutdatedPrices(TSCOrder& pOrder) {
  TSCPositionList lOutdated;
  for (TSCPositionArticle* lPosition : ArticlePositions(pOrder))
    if (lPosition->HasSpecialState(TSCPositionArticle::kStateOtherRelease)) lOutdated.Add(lPosition);
  return pOrder.RecalcPositions(lOutdated,
                                TSCRecalcFlags{rfReloadData, rfReloadConditions, rfCalculateMetalSurcharges,
                                               rfCalculateCustomerPrices});
}

QString ValidateCheckQuantity(TSCPosition& pPosition, const QString& pText,
                              const TLangStringHookFunc& pLString) {
  // Only checks the text and writes nothing. ApplyCheckQuantity itself tests no more than that the
  // text is a whole number, so this check belongs before it.
  return tTreeListViewContentLMR(nullptr, nullptr, pLString)
      .ValidateContentValue(&pPosition, tTreeListViewContentLMR::kKeyQuantity, pText);
}

bool ApplyCheckQuantity(TSCOrder& pOrder, qint32 pPosNumber, const QString& pText) {
  TSCPositionArticle* lPosition = pOrder.Positions()->FindPositionFromPosNumber(pPosNumber);
  if (!lPosition) return false;
  bool lOk = false;
  const qint32 lValue = pText.trimmed().toInt(&lOk);
  // Leaves without marking the position modified: false when the text is no number, true when the
  // quantity is already the entered one.
  if (!lOk || lValue == lPosition->PosQty()) return lOk;
  lPosition->SetPosQty(lValue);
  lPosition->SetModified(true);
  return true;
}

bool ApplyCheckReqDeliveryDate(TSCOrder& pOrder, qint32 pPosNumber, const QString& pText) {
  TSCPositionArticle* lPosition = pOrder.Positions()->FindPositionFromPosNumber(pPosNumber);
  if (!lPosition) return false;
  // A date left unset here makes the header's date count again, through EffectiveReqDeliveryDate.
  lPosition->SetReqDeliveryDate(TAtomarDateTime::Create(pText.trimmed()));
  lPosition->SetModified(true);
  return true;
}

void ApplyCheckProjectName(TSCOrder& pOrder, const QString& pText) {
  TSCOrderHeader* lHeader = pOrder.OrderHeader();
  lHeader->ProjectID.SetValue(pText);
  lHeader->SetModified(true);
}
