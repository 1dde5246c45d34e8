/*
 * Turns a cart document into the texts, labels and flags its window shows, and writes the window's
 * choices back into the document. The view functions read the order mode, the header and the
 * position group and return plain values, so they have to be called again after a change. Texts
 * come through the language hook, each with a German default. The exported functions that take a
 * document pointer accept null and answer with a refusal, an empty result or the title "ERROR".
 * SCStateEntries builds the choices that SCApplyStateText later takes back as text.
 */
#include "carts/SCCartWindowRules.h"

#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerBaseDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ValueConversion.h"

namespace {

QString Text(const TLangStringHookFunc& pHook, const char* pKey, const char* pDefault) {
  return LookupText(pHook, pKey, pDefault);
}

// Null is not tested here; callers check the document first.
int PosCount(const TSCTemplate* pDocument) { return pDocument->Positions()->GetPosCountSpecial(pctAll); }

// The type number is the only guard of the cast: a document that reports kSCTypeOrder has to be a
// TSCOrder.
TSCOrder* AsOrder(TSCTemplate* pDocument) {
  return pDocument && pDocument->OrderType() == kSCTypeOrder ? static_cast<TSCOrder*>(pDocument) : nullptr;
}

// "%s Position" or "%s Positionen" by the count.
QString CountText(const TLangStringHookFunc& pHook, int pCount, const char* pKey1, const char* pDefault1,
                  const char* pKeyX, const char* pDefaultX) {
  // Only exactly 1 takes the singular, so 0 gives "0 Positionen".
  const QString lMask = pCount == 1 ? Text(pHook, pKey1, pDefault1) : Text(pHook, pKeyX, pDefaultX);
  return QString(lMask).replace(QStringLiteral("%s"), QString::number(pCount));
}

}  // namespace

// Starts with the labels of steps still to do and swaps in the finished wording by the current
// step. Step 2 changes only the second label, to "2 Genehmigt"; step 3 changes the first three and
// leaves "4 Abschließen"; step 4 changes all four and hides Next.
TSCWorkflowView SCWorkflowView(const TSCOrder& pOrder, const TLangStringHookFunc& pOnGetLString) {
  TSCWorkflowView lView;
  const TSCOrderMode& lMode = pOrder.OrderMode();
  lView.Step = lMode.Value();
  const QString lAssembly2 = Text(pOnGetLString, "SHOPPINGCART_Assembly2", "1 Zusammengestellt");
  const QString lApproved2 = Text(pOnGetLString, "SHOPPINGCART_Approved2", "2 Genehmigt");
  const QString lSend2 = Text(pOnGetLString, "SHOPPINGCART_Send2", "3 Versandt");
  lView.Labels = {Text(pOnGetLString, "SHOPPINGCART_Assembly1", "1 Zusammenstellen"),
                  Text(pOnGetLString, "SHOPPINGCART_Approved1", "2 Genehmigen"),
                  Text(pOnGetLString, "SHOPPINGCART_Send1", "3 Versenden"),
                  Text(pOnGetLString, "SHOPPINGCART_Done1", "4 Abschließen")};
  switch (lView.Step) {
    case 2:
      lView.Labels[1] = lApproved2;
      lView.BackVisible = true;
      break;
    case 4:
      lView.Labels[3] = Text(pOnGetLString, "SHOPPINGCART_Done2", "4 Abgeschlossen");
      lView.NextVisible = false;
      // A finished order also needs the three finished labels of step 3.
      [[fallthrough]];
    case 3:
      lView.Labels[0] = lAssembly2;
      lView.Labels[1] = lApproved2;
      lView.Labels[2] = lSend2;
      break;
    default:
      break;
  }
  // Steps count from 1, the array from 0: Bold[2] tells whether step 3 is allowed.
  for (int i = 0; i < 4; ++i) lView.Bold[size_t(i)] = lMode.IsModeAllowed(i + 1);
  return lView;
}

// 2 leads to 1 and 3 to 2; the first step and the final step 4 have no way back.
int SCWorkflowBackStep(int pStep) { return pStep == 2 || pStep == 3 ? pStep - 1 : 0; }

int SCWorkflowNextStep(int pStep) { return pStep >= 1 && pStep <= 3 ? pStep + 1 : 0; }

// Decides first and writes the mode only at the end, so a refused step leaves the order's mode as
// it was, apart from what pSend itself does. Step numbers outside 1 to 4 are refused.
bool SCSetWorkflowStep(TSCTemplate* pDocument, int pStep, const std::function<bool()>& pSend) {
  TSCOrder* lOrder = AsOrder(pDocument);
  if (!lOrder) return false;
  int lStep = pStep;
  bool lAllowed = false;
  switch (pStep) {
    case 1:
    case 4:
      lAllowed = true;
      break;
    case 2:
      lAllowed = PosCount(lOrder) > 0;
      break;
    case 3:
      // A missing send function refuses the step just like a failed send.
      lAllowed = pSend && pSend();
      // The send decides where the order stands now.
      if (lAllowed) lStep = lOrder->OrderMode().Value();
      break;
    default:
      break;
  }
  if (lAllowed) lOrder->OrderMode().SetValue(lStep);
  return lAllowed;
}

TSCMenuStates SCMenuStates(const TSCTemplate* pDocument, bool pArchivePathActive) {
  TSCMenuStates lStates;
  lStates.ArchiveVisible = pArchivePathActive;
  // The archive entry depends on the path alone and stays visible without a document; the other
  // entries keep their default of false.
  if (!pDocument) return lStates;
  const bool lReadOnly = pDocument->IsReadonly();
  lStates.PositionCommands = !lReadOnly && PosCount(pDocument) > 0;
  // Unlike the position commands, this needs no existing position, so it is on in an empty,
  // writable cart.
  lStates.Quickorder = !lReadOnly;
  return lStates;
}

QString SCWindowTitle(const TSCTemplate* pDocument, const TLangStringHookFunc& pOnGetLString) {
  // Without a document the error type leads to the default branch, and the bare "ERROR" is
  // returned before the name is read.
  const qint32 lType = pDocument ? pDocument->OrderType() : kSCTypeError;
  QString lTitle;
  switch (lType) {
    case kSCTypeOrder:
      lTitle = Text(pOnGetLString, "IDSCTYPE_ORDER", "Bestellung");
      break;
    case kSCTypeOffer:
      lTitle = Text(pOnGetLString, "IDSCTYPE_OFFER", "Angebot");
      break;
    case kSCTypeTemplate:
      lTitle = Text(pOnGetLString, "IDSCTYPE_TEMPLATE", "Vorlage");
      break;
    default:
      lTitle = QStringLiteral("ERROR");
      break;
  }
  if (!pDocument) return lTitle;
  lTitle += QStringLiteral(": ") + pDocument->Name.vValue;
  if (pDocument->IsReadonly())
    lTitle += QStringLiteral(" (") + Text(pOnGetLString, "IDSCTYPE_READONLY", "nur Lesen") + QLatin1Char(')');
  return lTitle;
}

// The minimum is applied last: -1 gives 400, 90 gives 150 and 300 stays 300.
int SCHintMaxWidth(int pColumnWidth) { return qMax(pColumnWidth < 0 ? 400 : pColumnWidth, 150); }

int SCTabHelpTopic(TSCDataTab pTab, qint32 pOrderType) {
  switch (pTab) {
    case sctInfo:
      return 3020;
    case sctPositions:
      return 3018;
    // Only the header tab's topic depends on the cart type; a tab value not listed is treated as
    // the header.
    case sctHeader:
    default:
      if (pOrderType == kSCTypeOffer) return 3033;
      if (pOrderType == kSCTypeTemplate) return 3034;
      return 3019;
  }
}

QStringList SCStateEntries(TSCTemplate* pDocument, QString& pCurrent) {
  pCurrent.clear();
  if (!pDocument || pDocument->OrderType() == kSCTypeTemplate) return {};
  TSCCartState* lState = pDocument->Header()->State.get();
  const bool lOffer = pDocument->OrderType() == kSCTypeOffer;
  if (lOffer && (lState->Value() < osNew || lState->Value() > osDone)) {
    // An offer read without a state shows and keeps the state of a new one.
    lState->SetValue(osNew);
  }
  // The number of positions goes into the allowed switches, so the entries can differ between an
  // empty and a filled cart.
  const TSCCartStateTypeSet lAllowed = lState->GetAllowedStateSwitchesForCurrentState(PosCount(pDocument));
  // The loop below walks the enum's numeric values from osNew up to this one, so the order of the
  // enumerators matters: offers end at osDone, orders at osReset.
  const TSCCartStateType lLast = lOffer ? osDone : osReset;
  QStringList lEntries;
  for (int i = osNew; i <= lLast; ++i)
    if (lAllowed.Contains(TSCCartStateType(i))) lEntries << lState->asString(TSCCartStateType(i));
  // Read after the correction above, so an offer that had no valid state reports the text of
  // osNew.
  pCurrent = lState->asString();
  return lEntries;
}

// Finds the state by its displayed text. Whether the switch is allowed is not tested here; that
// filter sits in SCStateEntries, so callers should pass one of its entries. A text without a
// state, or the state already set, changes nothing and does not mark the document.
bool SCApplyStateText(TSCTemplate* pDocument, const QString& pText) {
  if (!pDocument) return false;
  TSCCartState* lState = pDocument->Header()->State.get();
  const TSCCartStateType lNew = lState->GetValueFromString(pText);
  if (lNew == osNone || lNew == lState->Value()) return false;
  // Logged before SetValue, while asString() still gives the old state.
  TLogInfo::AddLog(lState->asString() + QStringLiteral(" -> "));
  TLogInfo::AddLog(QStringLiteral(" -> ") + lState->asString(lNew));
  lState->SetValue(lNew);
  pDocument->SetModified(true);
  return true;
}

// Both comparisons are false for NaN, so it is refused too.
bool SCProjectRebateValid(double pPercent) { return pPercent >= 0.0 && pPercent < 100.0; }

void SCApplyCustomerAddresses(TSCTemplate* pDocument, const TLMRCustomerBaseData& pData) {
  if (!pDocument || (pDocument->OrderType() != kSCTypeOrder && pDocument->OrderType() != kSCTypeOffer))
    return;
  // The cast holds only for orders and offers, which is why other types return above. The modified
  // mark is left to the caller.
  auto* lWith = static_cast<TSCHeaderWithAdresses*>(pDocument->Header());
  lWith->CompanyAddress.LoadFrom(&pData.Company());
  lWith->DeliveryAddress.LoadFrom(&pData.DeliveryAddress());
  lWith->CustomerContact.LoadFrom(&pData.Contact());
  lWith->KorvaneContact.LoadFrom(&pData.KorvaneContact());
}

// Number and price group go into every cart type, templates included; the call below then skips
// the addresses for types that have none.
void SCApplyCustomer(TSCTemplate* pDocument, const TLMRCustomerBaseData& pData) {
  if (!pDocument) return;
  TSCHeader* lHeader = pDocument->Header();
  lHeader->CustomerNumber = TAtomarString::Create(pData.Number().Number());
  lHeader->CustomerPriceGroup = TAtomarString::Create(pData.Number().PriceGroup());
  SCApplyCustomerAddresses(pDocument, pData);
  pDocument->SetModified(true);
}

bool SCTotalsView(TSCTemplate* pDocument, TSCCartSettings pSettings, const TSCPriceTextFunc& pPriceText,
                  const TLangStringHookFunc& pOnGetLString, TSCTotalsView& pView) {
  // Cleared first, so a view used again keeps no texts or flags of an earlier cart. Callers should
  // use it only when the result is true, since an exception can end the filling halfway.
  pView = TSCTotalsView();
  if (!pDocument || !pPriceText) return false;
  try {
    TSCPositionGroup* lRoot = pDocument->Positions();
    const QString lCurrency = lRoot->GetPriceCurrencyISO();
    const bool lEmpty = PosCount(pDocument) == 0;
    // An empty cart has no total; 0.00 over priced positions is a price.
    TAtomarCurrency lTotal = pDocument->CalculatedPrice();
    // Marks only the local copy, so the text shows the price as on request and the document keeps
    // its own value.
    if (lEmpty) lTotal.vOnRequest = true;
    pView.PriceComplete = pPriceText(lTotal, lCurrency);
    // Without this setting the subtotal and rebate texts stay empty and Expanded stays false.
    if (pSettings & csAllowProjectRebates) {
      TAtomarCurrency lSub = lRoot->GetPrice(12, 2);
      if (lEmpty) lSub.vOnRequest = true;
      pView.PriceSubTotal = pPriceText(lSub, lCurrency);
      const TAtomarCurrency& lRebate = pDocument->Header()->ProjectRebate;
      // A rebate that was never assigned is shown as zero percent.
      pView.ProjectRebate =
          FormatCurrNumber(lRebate.vAssigned ? lRebate.vValue : Currency(), 2) + QStringLiteral(" %");
      pView.Expanded = true;
    }
    const TAtomarCurrency lRawMat = lRoot->GetPrice(13, 2);
    // The surcharge line appears only for a known amount above zero; an amount on request or of
    // exactly zero hides it.
    pView.RawMaterialVisible = lRawMat.vAssigned && !lRawMat.vOnRequest && lRawMat.vValue > Currency();
    if (pView.RawMaterialVisible)
      pView.RawMaterial = QString(Text(pOnGetLString, "IDSC_RMatPriceInfo", "enthält %s Rohstoffzuschläge"))
                              .replace(QStringLiteral("%s"), pPriceText(lRawMat, lCurrency));
    const TWeight& lWeight = lRoot->GetWeight();
    // Without an assigned weight the text stays empty; trimmed() drops the trailing blank when the
    // unit is empty.
    if (lWeight.Value().vAssigned)
      pView.Weight =
          (FormatFloatNumber(lWeight.Value().vValue, 2) + QLatin1Char(' ') + lWeight.WUnit().vValue)
              .trimmed();
    pView.PriceOnRequest = lRoot->GetPrice(11, 2).vOnRequest;
    // Tied to the visible surcharge line, so the mark never stands beside a hidden one.
    pView.RawMaterialOnRequest = pView.PriceOnRequest && pView.RawMaterialVisible;
    pView.WeightOnRequest = lRoot->ContainsWeightOnRequest();
    pView.PosCount = CountText(pOnGetLString, PosCount(pDocument), "IDSC_PosCount1", "%s Position",
                               "IDSC_PosCountX", "%s Positionen");
    const int lWithInfo = lRoot->GetPosCountSpecial(pctWithInfo);
    pView.PosCountWithInfo =
        CountText(pOnGetLString, lWithInfo, "IDSC_PosCountWithInfo1", "%s Position mit Hinweisen",
                  "IDSC_PosCountWithInfoX", "%s Positionen mit Hinweisen");
    // The text is built for a count of 0 as well, and this flag alone hides it; the error count
    // below works the same way.
    pView.PosCountWithInfoVisible = lWithInfo > 0;
    const int lWithError = lRoot->GetPosCountSpecial(pctWithError);
    pView.PosCountWithErrors =
        CountText(pOnGetLString, lWithError, "IDSC_PosCountWithError1", "%s Position mit Fehlern",
                  "IDSC_PosCountWithErrorX", "%s Positionen mit Fehlern");
    pView.PosCountWithErrorsVisible = lWithError > 0;
    return true;
  } catch (...) {
    // A failure in the price calculation or in a hook ends here as false and does not reach the
    // window.
    return false;
  }
}
