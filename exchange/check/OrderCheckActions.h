#pragma once
// The repairs of the order check, each a function of the cart: the
// automatic quantity and date repairs, merging positions, recalculating
// positions priced under another release, and the manual edits of the
// check's lists and header page. Positions are found by number at the
// moment of the change.
#include <QString>
#include <vector>

#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

class TSCOrder;
class TSCPosition;

// Every quantity that is no multiple of its minimum goes up to the next
// one; a position whose next multiple passes the maximum order quantity
// stays as it is (the manual repair refuses such a quantity too).
void RepairMinOrderQuantities(TSCOrder& pOrder);
// Every position whose date (its own, else the header's) lies before its
// class's minimum date from pNow gets that minimum date as its own.
bool RepairReqDeliveryDates(TSCOrder& pOrder, TDateTime pNow);

// One merge group as the user ticked it: the positions in list order.
struct TOrderCheckMergeSelection {
  std::vector<qint32> PosNumbers;
};

// Merges the ticked positions of every group into the first; a sum above
// the maximum splits into the largest multiple of the minimum and the rest,
// which carries on as the target. False at the first position that cannot
// be merged (a split without minimum); what was merged before stays.
bool MergeOrderPositions(TSCOrder& pOrder, const std::vector<TOrderCheckMergeSelection>& pGroups);
// Recalculates every position priced under another release, together.
bool RepairOutdatedPrices(TSCOrder& pOrder);

// The quantity cell's check of an article position or a group: the error
// text, empty when accepted.
QString ValidateCheckQuantity(TSCPosition& pPosition, const QString& pText,
                              const TLangStringHookFunc& pLString);
// Writes the entered number; a text that is no number keeps the old one.
bool ApplyCheckQuantity(TSCOrder& pOrder, qint32 pPosNumber, const QString& pText);
// Writes the entered date; a text that is no date leaves it unset.
bool ApplyCheckReqDeliveryDate(TSCOrder& pOrder, qint32 pPosNumber, const QString& pText);
// Writes the project name into ProjectID and marks the header changed.
void ApplyCheckProjectName(TSCOrder& pOrder, const QString& pText);
