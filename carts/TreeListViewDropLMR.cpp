/*
 * Checks a drag of cart positions against a target group and then carries it out. A drop is
 * checked as a whole before anything changes; after that each position is either moved by handing
 * it to its new parent, or cloned, numbered for the target cart, appended and recalculated. The
 * root of a position stands for its cart, so comparing roots decides between move and copy.
 */
#include "carts/TreeListViewDropLMR.h"

#include <QString>

#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "foundation/log/LogInfo.h"

namespace {

TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

// Root() is called through a const_cast so that the const checks can use it; the result is const
// again and here serves for comparing carts.
const TSCPosition* RootOf(const TSCPosition* pPosition) {
  return const_cast<TSCPosition*>(pPosition)->Root();
}

}  // namespace

TSCPosition* tTreeListViewDropLMR::TargetOf(TSCPosition* pOver) {
  if (!pOver) return nullptr;
  return pOver->PosType() == TSCPosition::kPosTypeArticle ? pOver->Parent() : pOver;
}

bool tTreeListViewDropLMR::CanDropOn(const TSCPosition* pTarget, const std::vector<TSCPosition*>& pDragged) {
  if (!pTarget || pTarget->PosType() != TSCPosition::kPosTypeGroup || pDragged.empty()) return false;
  if (pTarget->IsReadonly()) return false;
  for (const TSCPosition* lPosition : pDragged) {
    if (!lPosition) return false;
    // A move takes the position out of its cart, which must allow it.
    const bool lMove = RootOf(lPosition) == RootOf(pTarget);
    // A target below a dragged group would end up inside itself, so group G cannot go into its own
    // subgroup. Read only matters for a dragged position when it would leave its place in the same
    // cart; a copy leaves the source as it is.
    const bool lResult = !pTarget->IsNChildOf(lPosition) && lPosition != pTarget &&
                         lPosition->Parent() != pTarget && !(lMove && lPosition->IsReadonly());
    if (!lResult) return false;
    TLogInfo::AddLog(QStringLiteral("carts: drop accepted: True"));
  }
  return true;
}

void tTreeListViewDropLMR::Recalculate(TSCPosition* pPosition) {
  if (pPosition->PosType() == TSCPosition::kPosTypeArticle) {
    static_cast<TSCPositionArticle*>(pPosition)->Reload();
  } else if (TSCPositionGroup* lGroup = AsGroup(pPosition)) {
    // The flat list is rebuilt on a change; a copy of it keeps the loop safe.
    const std::vector<TSCPosition*> lArticles = lGroup->FlatList().AsVector();
    // The cast relies on the flat list of a group holding articles and no groups.
    for (TSCPosition* lArticle : lArticles) static_cast<TSCPositionArticle*>(lArticle)->Reload();
  }
}

// The clone gets its number from the root of the target, so numbers are chosen for the whole cart.
// A cloned group keeps its own numbering range if the target accepts it; otherwise the range is
// set to -1, -1 with the step of the target and its contents are renumbered from the new number.
// Null means nothing was added.
TSCPosition* tTreeListViewDropLMR::CopyInto(TSCPositionGroup* pTarget, const TSCPosition* pPosition) {
  std::unique_ptr<TSCPosition> lClone = pPosition->Clone();
  auto* lRoot = AsGroup(pTarget->Root());
  if (!lClone || !lRoot) return nullptr;
  const qint32 lNumber = lRoot->GetNewValidPosNum();
  if (lClone->PosType() == TSCPosition::kPosTypeArticle) {
    static_cast<TSCPositionArticle*>(lClone.get())->SetPosNumber(lNumber);
  } else if (TSCPositionGroup* lGroup = AsGroup(lClone.get())) {
    if (!pTarget->PosNumberSettingsOKFor(lGroup, lGroup->PosNumberMin(), lGroup->PosNumberMax())) {
      lGroup->SetPosNumberingSettings(-1, -1, pTarget->PosNumberStep(), false);
      lGroup->RenumberGroup(lNumber);
    }
  }
  // Appending gives the clone away and empties lClone, so the pointer to return is taken first.
  TSCPosition* lPlaced = lClone.get();
  pTarget->Append(std::move(lClone));
  return lPlaced;
}

std::vector<TSCPosition*> tTreeListViewDropLMR::Drop(TSCPosition* pTarget,
                                                     const std::vector<TSCPosition*>& pDragged,
                                                     TDragDropStyle& pStyle) {
  std::vector<TSCPosition*> lPlaced;
  TSCPositionGroup* lTarget = AsGroup(pTarget);
  if (!lTarget || !CanDropOn(lTarget, pDragged)) return lPlaced;
  for (TSCPosition* lPosition : pDragged) {
    // The style stays ddsCopy for the rest of the loop: if A comes from another cart and B after
    // it from this one, B is copied too.
    if (RootOf(lPosition) != RootOf(lTarget)) pStyle = ddsCopy;
    TSCPosition* lPlace = nullptr;
    if (pStyle == ddsCopy) {
      lPlace = CopyInto(lTarget, lPosition);
      if (!lPlace) {
        TLogInfo::AddLog(QStringLiteral("carts: a dropped position could not be copied"));
        continue;
      }
      // The copy is priced for this cart's customer and conditions.
      Recalculate(lPlace);
    } else {
      lPlace = lPosition;
      // The old parent must be read before SetParent, which changes it.
      TSCPositionGroup* lOld = AsGroup(lPosition->Parent());
      // A position the target did not take goes back where it was.
      if (std::unique_ptr<TSCPosition> lBack = lPlace->SetParent(lTarget)) {
        if (lOld) lOld->Append(std::move(lBack));
        continue;
      }
    }
    lPlace->SetModified(true);
    lPlaced.push_back(lPlace);
  }
  if (TSCPositionGroup* lRoot = AsGroup(lTarget->Root())) lRoot->Sort();
  return lPlaced;
}
