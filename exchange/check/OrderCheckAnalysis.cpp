/*
 * Examines a cart and reports its problems without changing it. AnalyseOrder checks the header,
 * then walks the flat position list once, collecting rows for quantities and dates and groups of
 * positions that could be merged. The problem flags are derived from these lists, except for the
 * header and price flags, which are asked directly. OverviewOf turns the flags into the lines and
 * titles to show. The date rules here are shared with the repairs, so a change to them affects
 * both.
 */
#include "exchange/check/OrderCheckAnalysis.h"

#include <QDateTime>
#include <exception>

#include "articles/PartNoDataToolClasses.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "foundation/log/LogInfo.h"

TDateTime TOrderCheckContext::CurrentTime() const {
  // Now replaces the system clock when it is set, which gives a check a fixed time.
  return Now ? Now() : QDateTimeToDateTime(QDateTime::currentDateTime());
}

bool OrderHeaderIncomplete(const TOrderCheckContext& pContext) {
  const TSCOrderHeader* lHeader = pContext.Order->OrderHeader();
  // The contact's OrgID is required only when EDI is checked. The project name is required unless
  // the setting is exactly "0", so an empty setting requires it as well.
  const bool lComplete =
      lHeader->CustomerNumber.HasValue() && !lHeader->DeliveryAddress.CompleteText().isEmpty() &&
      !lHeader->CompanyAddress.CompleteText().isEmpty() &&
      !lHeader->CustomerContact.CompleteText().isEmpty() &&
      (!lHeader->KorvaneContact.OrgID.isEmpty() || !pContext.CheckForEDI) &&
      (pContext.ProjectNameIsNeeded == QLatin1String("0") || lHeader->ProjectID.HasValue());
  return !lComplete;
}

TAtomarDateTime EffectiveReqDeliveryDate(const TSCPositionArticle& pPosition,
                                         const TAtomarDateTime& pHeaderDate) {
  return pPosition.ReqDeliveryDate().HasDate() ? pPosition.ReqDeliveryDate() : pHeaderDate;
}

TDateTime MinimumDeliveryDate(const TSCPositionArticle& pPosition, TDateTime pNow) {
  tDeliveryClass lClass(false);
  lClass.SetAsInteger(pPosition.DeliveryTime());
  return lClass.GetMinimumDeliveryDate(pNow);
}

QString MergeKey(const TSCPositionArticle& pPosition) {
  // The trim works on the joined text: it drops blanks after the free text, and the separator when
  // there is no free text. A blank before the free text stays inside the key and makes it a
  // different one.
  return (pPosition.PartNo().GetCompleteNumber() + QLatin1Char(' ') + pPosition.FreeText().vValue).trimmed();
}

namespace {

TSCPositionArticle* AsArticle(TSCPosition* pPosition) {
  return pPosition && pPosition->GetPosType() == TSCPosition::kPosTypeArticle
             ? static_cast<TSCPositionArticle*>(pPosition)
             : nullptr;
}

void AddMinQtyRow(TSCPositionArticle& pPosition, std::vector<TOrderCheckMinQtyRow>& pRows) {
  TOrderCheckMinQtyRow lRow;
  lRow.PosNumber = pPosition.PosNumber();
  lRow.PartNo = pPosition.PartNo().Value();
  lRow.Options = pPosition.PartNo().Options();
  lRow.Qty = pPosition.PosQty();
  lRow.QtyUnit = pPosition.GetPosQtyUnit();
  lRow.Infotext = pPosition.GetPosContentDescription(0);
  lRow.MinOrderQty = pPosition.MinOrderQty().vValue;
  pRows.push_back(lRow);
}

void AddDateRow(TSCPositionArticle& pPosition, const TAtomarDateTime& pHeaderDate,
                std::vector<TOrderCheckDateRow>& pRows) {
  TOrderCheckDateRow lRow;
  lRow.PosNumber = pPosition.PosNumber();
  lRow.PartNo = pPosition.PartNo().Value();
  lRow.Options = pPosition.PartNo().Options();
  lRow.Infotext = pPosition.GetPosContentDescription(0);
  lRow.DeliveryTime = pPosition.DeliveryTime();
  lRow.ReqDeliveryDate = EffectiveReqDeliveryDate(pPosition, pHeaderDate);
  pRows.push_back(lRow);
}

// Groups are keyed by the merge key itself, so that positions whose free
// texts differ only in outer blanks land in one group.
void AddMergeChild(const TSCPositionArticle& pPosition, const QString& pKey, const QString& pLangISO,
                   std::vector<TOrderCheckMergeGroup>& pGroups) {
  TOrderCheckMergeGroup* lGroup = nullptr;
  for (TOrderCheckMergeGroup& lCandidate : pGroups)
    if (lCandidate.Key == pKey) lGroup = &lCandidate;
  // The position that opens the group supplies its part number, options, free text and
  // description. AnalyseOrder passes the first position of the key first, so the group shows that
  // one's data.
  if (!lGroup) {
    TOrderCheckMergeGroup lNew;
    lNew.Key = pKey;
    lNew.PartNo = pPosition.PartNo().Value();
    lNew.Options = pPosition.PartNo().Options();
    lNew.FreeText = pPosition.FreeText().vValue;
    if (const TLangText* lText = pPosition.Description().GetAsLangText(pLangISO))
      lNew.Description = lText->Text().vValue;
    pGroups.push_back(lNew);
    // Taken after the push_back, since growing the vector can move its elements.
    lGroup = &pGroups.back();
  }
  // AnalyseOrder passes the first position again with each further match, and this test keeps it
  // from being listed twice.
  for (const TOrderCheckMergeChild& lChild : lGroup->Children)
    if (lChild.PosNumber == pPosition.PosNumber()) return;
  lGroup->Children.push_back({pPosition.PosNumber(), pPosition.PosQty()});
}

}  // namespace

bool AnalyseOrder(const TOrderCheckContext& pContext, TOrderCheckResult& pResult) {
  if (!pContext.Order) return false;
  try {
    // Filled locally and moved to pResult only at the end, so a failed analysis leaves the
    // caller's result as it was.
    TOrderCheckResult lResult;
    TSCPositionGroup* lRoot = pContext.Order->Positions();
    const TAtomarDateTime lHeaderDate = pContext.Order->OrderHeader()->ReqDeliveryDate;
    // Read once, so that all positions are measured against the same moment.
    const TDateTime lNow = pContext.CurrentTime();
    lResult.HeaderProblem = OrderHeaderIncomplete(pContext);

    // Remembers the first position of each key, because a group is wanted only when a second one
    // turns up.
    std::vector<std::pair<QString, TSCPositionArticle*>> lFirstOfKey;
    for (TSCPosition* lItem : lRoot->FlatList().AsVector()) {
      TSCPositionArticle* lPosition = AsArticle(lItem);
      if (!lPosition) continue;
      if (lPosition->HasSpecialState(TSCPositionArticle::kStateMinOrderQty))
        AddMinQtyRow(*lPosition, lResult.MinQtyRows);

      const TAtomarDateTime lDate = EffectiveReqDeliveryDate(*lPosition, lHeaderDate);
      if (lDate.HasDate() && MinimumDeliveryDate(*lPosition, lNow) > lDate.vValue)
        AddDateRow(*lPosition, lHeaderDate, lResult.DateRows);

      const QString lKey = MergeKey(*lPosition);
      TSCPositionArticle* lFirst = nullptr;
      for (const auto& [lFirstKey, lFirstPosition] : lFirstOfKey)
        if (lFirstKey == lKey) lFirst = lFirstPosition;
      if (!lFirst) {
        lFirstOfKey.emplace_back(lKey, lPosition);
        continue;
      }
      // With positions 1, 2 and 3 of one key, position 1 is only remembered, position 2 adds 1 and
      // 2, and position 3 offers 1 again, which is dropped, and adds 3.
      AddMergeChild(*lFirst, lKey, pContext.DataLangISO, lResult.MergeGroups);
      AddMergeChild(*lPosition, lKey, pContext.DataLangISO, lResult.MergeGroups);
    }
    lResult.MinQtyProblem = !lResult.MinQtyRows.empty();
    lResult.DateProblem = !lResult.DateRows.empty();
    // Asked of the root group as a whole; no rows are collected for prices.
    lResult.PriceProblem = lRoot->HasSpecialState(TSCPositionArticle::kStateOtherRelease);
    lResult.MergeProblem = !lResult.MergeGroups.empty();
    pResult = std::move(lResult);
    return true;
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(
        QStringLiteral("Order check: the analysis failed: %1").arg(QString::fromUtf8(lError.what())));
    return false;
  }
}

TOrderCheckOverview OverviewOf(const TOrderCheckResult& pResult) {
  TOrderCheckOverview lView;
  lView.HeaderLine = pResult.HeaderProblem;
  lView.MinQtyLine = pResult.MinQtyProblem;
  // Header and quantity problems are the critical ones, and they alone disable OK. With only a
  // date problem the relevant title appears and OK stays enabled.
  lView.CriticalTitle = lView.HeaderLine || lView.MinQtyLine;
  lView.DateLine = pResult.DateProblem;
  lView.PriceLine = pResult.PriceProblem;
  lView.RelevantTitle = lView.DateLine || lView.PriceLine;
  lView.MergeLine = pResult.MergeProblem;
  lView.OptionalTitle = lView.MergeLine;
  lView.NoError = !pResult.AnyProblem();
  lView.OKEnabled = !lView.CriticalTitle;
  return lView;
}
