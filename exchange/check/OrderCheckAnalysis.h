#pragma once
// What the order check finds in a cart before it is sent: header data,
// quantities that are no multiple of the minimum order quantity, requested
// dates the delivery class cannot reach, prices of another release, and
// positions that could be merged; and which lines, buttons and titles the
// overview shows for it. Rows name their position by its number, which a
// merge leaves to the position that stays, never by a pointer that a merge
// could free.
#include <QString>
#include <functional>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"

class TSCOrder;
class TSCPositionArticle;

// What the analysis is run with; the clock and the setting come from
// outside so that the rules are tested with fixed ones.
struct TOrderCheckContext {
  TSCOrder* Order = nullptr;
  bool CheckForEDI = false;
  // ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded
  QString ProjectNameIsNeeded = QStringLiteral("0");
  std::function<TDateTime()> Now;
  // The data language of the merge groups' descriptions.
  QString DataLangISO;

  TDateTime CurrentTime() const;
};

struct TOrderCheckMinQtyRow {
  qint32 PosNumber = 0;
  QString PartNo;
  QString Options;
  qint32 Qty = 0;
  QString QtyUnit;
  QString Infotext;
  qint32 MinOrderQty = 0;
};

struct TOrderCheckDateRow {
  qint32 PosNumber = 0;
  QString PartNo;
  QString Options;
  QString Infotext;
  TAtomarInteger DeliveryTime;
  // The position's own date when set, else the header's.
  TAtomarDateTime ReqDeliveryDate;
};

struct TOrderCheckMergeChild {
  qint32 PosNumber = 0;
  qint32 Qty = 0;
};

struct TOrderCheckMergeGroup {
  // The merge key the group was found by.
  QString Key;
  QString PartNo;
  QString Options;
  QString FreeText;
  QString Description;
  std::vector<TOrderCheckMergeChild> Children;
};

struct TOrderCheckResult {
  bool HeaderProblem = false;
  bool MinQtyProblem = false;
  bool DateProblem = false;
  bool PriceProblem = false;
  bool MergeProblem = false;
  std::vector<TOrderCheckMinQtyRow> MinQtyRows;
  std::vector<TOrderCheckDateRow> DateRows;
  std::vector<TOrderCheckMergeGroup> MergeGroups;

  bool AnyProblem() const {
    return HeaderProblem || MinQtyProblem || DateProblem || PriceProblem || MergeProblem;
  }
};

// What the overview shows.
struct TOrderCheckOverview {
  bool CriticalTitle = false;
  bool HeaderLine = false;
  bool MinQtyLine = false;
  bool RelevantTitle = false;
  bool DateLine = false;
  bool PriceLine = false;
  bool OptionalTitle = false;
  bool MergeLine = false;
  bool NoError = false;
  bool OKEnabled = false;
};

// The header lacks something the order needs.
bool OrderHeaderIncomplete(const TOrderCheckContext& pContext);
// The date a position is checked against: its own, else the header's.
TAtomarDateTime EffectiveReqDeliveryDate(const TSCPositionArticle& pPosition,
                                         const TAtomarDateTime& pHeaderDate);
// The earliest date the position's delivery class reaches from pNow.
TDateTime MinimumDeliveryDate(const TSCPositionArticle& pPosition, TDateTime pNow);
// trimmed(complete order number + " " + free text).
QString MergeKey(const TSCPositionArticle& pPosition);
// Runs every check; false (pResult untouched) when the cart could not be read.
bool AnalyseOrder(const TOrderCheckContext& pContext, TOrderCheckResult& pResult);
TOrderCheckOverview OverviewOf(const TOrderCheckResult& pResult);
