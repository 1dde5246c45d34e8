#pragma once
// What the cart window shows and allows, without its widgets: the order's
// workflow steps and their labels, the menu entries' states, the title,
// the help topics, the state box's entries and choice, the project rebate's
// range, a chosen customer taken into the header, and the texts and
// visibilities of the totals.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "carts/SCHeader.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

class TLMRCustomerBaseData;
class TSCOrder;
class TSCTemplate;

enum TSCCartSetting : unsigned { csAllowProjectRebates = 1u };
using TSCCartSettings = unsigned;
using TSCGetCartSettingsFunc = std::function<TSCCartSettings()>;

// ---- workflow of an order --------------------------------------------------

struct TSCWorkflowView {
  // The current step, 1 to 4; its picture is in front and its label marked.
  int Step = 1;
  std::array<QString, 4> Labels;
  std::array<bool, 4> Bold{};
  bool BackVisible = false;
  bool NextVisible = true;
};

TSCWorkflowView SCWorkflowView(const TSCOrder& pOrder, const TLangStringHookFunc& pOnGetLString);
// The step Back (Next) leads to from pStep; 0 for none.
int SCWorkflowBackStep(int pStep);
int SCWorkflowNextStep(int pStep);

// Takes pStep when allowed: 1 and 4 always, 2 with positions, 3 when the
// send returns true (the step is then the one the send left). False when
// refused or for a document that is no order.
bool SCSetWorkflowStep(TSCTemplate* pDocument, int pStep, const std::function<bool()>& pSend);

// ---- menu, title, help -----------------------------------------------------

struct TSCMenuStates {
  // Renumber, reload prices, recalculate metal factors and conditions.
  bool PositionCommands = false;
  bool Quickorder = false;
  bool ArchiveVisible = false;
};

inline constexpr const char* kSCPositionCommandKeys[] = {
    "MNUSCM_POSITIONS_Renumber", "MNUSCM_POSITIONS_ReloadPrices", "MNUSCM_POSITIONS_RecalcMetalfactors",
    "MNUSCM_POSITIONS_RecalcConditions"};

TSCMenuStates SCMenuStates(const TSCTemplate* pDocument, bool pArchivePathActive);
// "Bestellung: Name", with " (nur Lesen)" for a read-only document.
QString SCWindowTitle(const TSCTemplate* pDocument, const TLangStringHookFunc& pOnGetLString);

// The widest a tree list hint may be: the width of the column under the
// mouse (pColumnWidth below 0: none, 400), at least 150.
int SCHintMaxWidth(int pColumnWidth);

enum TSCDataTab { sctHeader, sctPositions, sctInfo };
// The help topic of a tab for a cart type.
int SCTabHelpTopic(TSCDataTab pTab, qint32 pOrderType);
inline constexpr int kSCHelpUVP = 2003;
inline constexpr int kSCHelpDeliveryTime = 2002;

// ---- header ----------------------------------------------------------------

// The texts the state box offers for orders and offers (templates: none).
// An offer whose state is outside osNew to osDone is set to osNew first.
// pCurrent takes the current state's text.
QStringList SCStateEntries(TSCTemplate* pDocument, QString& pCurrent);
// A chosen entry: a different state is logged ("old -> ", " -> new"),
// taken and the document marked changed; true then.
bool SCApplyStateText(TSCTemplate* pDocument, const QString& pText);

// A project rebate takes 0 to below 100 percent: 100 or more would give a
// zero or negative total.
bool SCProjectRebateValid(double pPercent);

// A customer's base data into the header: number and price group; for
// orders and offers also company address, delivery address, contact and
// the maker's contact. The document is marked changed.
void SCApplyCustomer(TSCTemplate* pDocument, const TLMRCustomerBaseData& pData);
// Only the addresses and contacts of an order or offer; other types keep
// their header.
void SCApplyCustomerAddresses(TSCTemplate* pDocument, const TLMRCustomerBaseData& pData);

// ---- totals ----------------------------------------------------------------

struct TSCTotalsView {
  QString PriceComplete;
  QString PriceSubTotal;
  QString ProjectRebate;
  // Maximum heights (project rebates on) or minimum heights.
  bool Expanded = false;
  QString RawMaterial;
  bool RawMaterialVisible = false;
  QString Weight;
  bool PriceOnRequest = false;
  bool RawMaterialOnRequest = false;
  bool WeightOnRequest = false;
  QString PosCount;
  QString PosCountWithInfo;
  bool PosCountWithInfoVisible = false;
  QString PosCountWithErrors;
  bool PosCountWithErrorsVisible = false;
};

// The text of an amount in its currency (pCurrencyISO: the amount's),
// empty amounts as the on-request text.
using TSCPriceTextFunc = std::function<QString(const TAtomarCurrency& pAmount, const QString& pCurrencyISO)>;

// False without a document or price text.
bool SCTotalsView(TSCTemplate* pDocument, TSCCartSettings pSettings, const TSCPriceTextFunc& pPriceText,
                  const TLangStringHookFunc& pOnGetLString, TSCTotalsView& pView);
