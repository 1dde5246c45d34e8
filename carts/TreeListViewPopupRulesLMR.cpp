/*
 * Derives the enabled state of each row menu entry from three inputs: whether the cart is read
 * only, what is selected and what text the clipboard holds. Nothing is stored between calls, so
 * the states hold just for the moment they were asked for.
 */
#include "carts/TreeListViewPopupRulesLMR.h"

#include <algorithm>

#include "carts/SCPosition.h"

bool tTreeListViewPopupRulesLMR::ClipboardHasPositions(const QString& pClipboardText) {
  // The comparison is exact, including the carriage return and line feed; the same XML with a bare
  // line feed or a leading blank is not taken as positions.
  static const QString kStart = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard>");
  return pClipboardText.left(kStart.size()) == kStart;
}

tTreeListViewPopupRulesLMR::TEntryStates tTreeListViewPopupRulesLMR::Entries(
    bool pReadOnly, const std::vector<TSCPosition*>& pSelected, const QString& pClipboardText) {
  const auto lIsArticle = [](const TSCPosition* pPosition) {
    return pPosition && pPosition->PosType() == TSCPosition::kPosTypeArticle;
  };
  const int lCount = int(pSelected.size());
  const bool lHasArticle = std::any_of(pSelected.begin(), pSelected.end(), lIsArticle);
  // The count is tested first, because front() must not be called on an empty selection.
  const bool lOneArticle = lCount == 1 && lIsArticle(pSelected.front());
  const bool lOneGroup = lCount == 1 && !lIsArticle(pSelected.front());
  // With two articles selected in a cart that can be changed, Details is off because it needs
  // exactly one, while Delete, CopyNumber and Copy are on.
  return {
      {QStringLiteral("POPSCM_POSITION_Details"), lOneArticle},
      {QStringLiteral("POPSCM_POSITION_ShowInCatalog"), lOneArticle},
      {QStringLiteral("POPSCM_POSITION_INetSupport"), lOneArticle},
      {QStringLiteral("POPSCM_POSITION_SearchSuccessor"), lOneArticle},
      {QStringLiteral("POPSCM_POSITIONGROUP_Edit"), lOneGroup},
      {QStringLiteral("POPSCM_POSITION_Delete"), !pReadOnly && lCount > 0},
      {QStringLiteral("POPSCM_POSITION_CopyNumber"), lHasArticle},
      {QStringLiteral("POPSCM_POSITION_Cut"), false},
      {QStringLiteral("POPSCM_POSITION_Copy"), lCount > 0},
      {QStringLiteral("POPSCM_POSITION_Paste"), !pReadOnly && ClipboardHasPositions(pClipboardText)},
      {QStringLiteral("POPSCM_POSITION_PasteFromTemplate"), !pReadOnly},
      {QStringLiteral("POPSCM_POSITION_CreateGroup"), !pReadOnly},
  };
}
