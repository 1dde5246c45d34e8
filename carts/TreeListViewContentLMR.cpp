/*
 * Turns cart positions into the texts, colours, fonts and icons of tree list cells, and takes
 * edited cell text back into the cart. A cell's content is picked by a numeric content key: the
 * position's type decides between the article and the group table, and a key the table does not
 * know gives an empty text. Editing runs the other way, with the value checked first and then
 * stored under the same key. The rows' texts, hints and icons are read from the position on each
 * call, so a changed position shows its new state at the next query. A position pointer may be
 * null at the public entry points, while the type-specific helpers rely on the dispatch having
 * checked it.
 */
#include "carts/TreeListViewContentLMR.h"

#include "articles/LMRCountryCurrencyController.h"
#include "articles/PartNoDataToolClasses.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The cast is chosen by PosType() alone, so null and every other position type give null. The
// callers use that result as their type test.
TSCPositionArticle* AsArticle(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeArticle
             ? static_cast<TSCPositionArticle*>(pPosition)
             : nullptr;
}

TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

// Null for a null position and also when the topmost position is not a group, so callers have to
// test the result before they look up numbers or names.
TSCPositionGroup* RootGroupOf(TSCPosition* pPosition) {
  return AsGroup(pPosition ? pPosition->Root() : nullptr);
}

// A whole number as typed; false for anything else.
bool ParseNumber(const QString& pText, qint32& pValue) {
  // Base 10 is fixed: " 012 " gives 12, while "1.5", "0x10", an empty text and a number too large
  // for an int are refused. After a refusal pValue is 0, so it must not be used without the return
  // value.
  bool lOk = false;
  pValue = pText.trimmed().toInt(&lOk, 10);
  return lOk;
}

}  // namespace

// The formatter and the currency controller may both be null: texts then stay unformatted, and
// prices keep the currency of their position.
tTreeListViewContentLMR::tTreeListViewContentLMR(TDataViewFormatter* pDataViewFormatter,
                                                 TLMRCountryCurrencyController* pCurrencyCountryController,
                                                 TLangStringHookFunc pOnGetLString)
    : vDataViewFormatter(pDataViewFormatter),
      vCurrencyCountryController(pCurrencyCountryController),
      FOnGetLString(std::move(pOnGetLString)) {}

// A currency set on this object goes before the controller's. With neither, the result is empty.
QString tTreeListViewContentLMR::ShownCurrency() const {
  if (!vShownCurrency.isEmpty() || !vCurrencyCountryController) return vShownCurrency;
  return vCurrencyCountryController->ShownCurrency();
}

QString tTreeListViewContentLMR::Text(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

QString tTreeListViewContentLMR::Format(const QString& pData, const char* pMask) const {
  return vDataViewFormatter ? vDataViewFormatter->Format(pData, QString::fromLatin1(pMask)) : pData;
}

// An unassigned price gives an empty cell rather than a zero. The two type numbers are handed on
// to the position, which selects the price. pPosition must not be null.
QString tTreeListViewContentLMR::PriceText(TSCPosition* pPosition, int pType, int pQtyType) {
  TAtomarCurrency lPrice = pPosition->GetPrice(pType, pQtyType);
  if (!lPrice.vAssigned) return QString();
  QString lSign = pPosition->GetPriceCurrencyISO();
  if (vCurrencyCountryController) {
    // A position that names no currency is taken to be priced in the database currency. The source
    // currency has to be settled before lSign is overwritten below with the sign of the shown one.
    const QString lFrom = lSign.isEmpty() ? vCurrencyCountryController->DatabaseCurrency() : lSign;
    const QString lShown = ShownCurrency();
    lPrice = vCurrencyCountryController->CurrencyConvert(lPrice, lFrom, lShown);
    const TLMRCurrencyEntry* lEntry = vCurrencyCountryController->GetCurrencyData(lShown);
    // A currency without an entry in the controller is labelled with its code instead of its sign.
    lSign = lEntry ? lEntry->CurrencyStr() : lShown;
  }
  return Format(lPrice.ValueAsStrF(lSign, 2), "PRICE");
}

// Keys 135 and 136 show the first and the second rebate on their own, any other key the total of
// the condition. pPosition must be an article, as the cast result is used unchecked.
QString tTreeListViewContentLMR::RebateText(TSCPosition* pPosition, int pContentKey) const {
  const TSCPositionArticle* lArticle = AsArticle(pPosition);
  const TLMRConditionData lCondition = lArticle->CurrentCondition();
  // The net price test comes before the test for an assigned condition, so a net article shows
  // this text in all three rebate columns, even when it has no rebate values.
  if (lArticle->UseMCLogic() || lCondition.IsNetprice()) return Text("IDSC_POSHASNETPRICE", "netto");
  if (!lCondition.IsAssigned() || lCondition.RebateOnRequest) return QString();
  double lValue = 0;
  switch (pContentKey) {
    case 135:
      if (!lCondition.Condition1.vAssigned) return QString();
      lValue = lCondition.Condition1.vValue;
      break;
    case 136:
      if (!lCondition.Condition2.vAssigned) return QString();
      lValue = lCondition.Condition2.vValue;
      break;
    default:
      // One assigned rebate is enough for a total; with neither, the cell stays empty instead of
      // showing a rebate of 0.
      if (!lCondition.Condition1.vAssigned && !lCondition.Condition2.vAssigned) return QString();
      lValue = lCondition.GetTotalRebate();
  }
  return Format(FormatFloatNumber(lValue, 3), "REBATE");
}

// Expects an article; GetContentText makes sure of that before it calls here.
QString tTreeListViewContentLMR::ArticleText(TSCPosition* pPosition, int pContentKey) {
  TSCPositionArticle* lArticle = AsArticle(pPosition);
  switch (pContentKey) {
    case 101:
      return QString::number(lArticle->PosNumber());
    case 102:
      return lArticle->GetPosContentName();
    case 103:
      return QString::number(lArticle->PosQty());
    case 104:
      return lArticle->PartNo().Value();
    case 105:
      return lArticle->PartNo().Options();
    case 106:
      return lArticle->EAN().vValue;
    case 107:
      return lArticle->CustPartNo().vValue;
    case 108:
      return lArticle->PartNoSynonym().vValue;
    case 109:
      return QString::number(lArticle->GetPriceQty(2));
    case 110: {
      // The unit belonging to the price wins, and the article's own quantity unit fills in when
      // the price brings none.
      QString lUnit = lArticle->GetPriceQtyUnit(1);
      if (lUnit.isEmpty()) lUnit = lArticle->PQtyUnit().vValue;
      return Format(lUnit, "QTYUNIT");
    }
    case 111:
      // Built from the two cells above it, so the unit fallback and formatting apply here too: a
      // quantity of 100 with the unit text "m" reads "100 m".
      return ArticleText(pPosition, 109) + QLatin1Char(' ') + ArticleText(pPosition, 110);
    case 112:
      return lArticle->ReqDeliveryDate().ValueAsStrF(false);
    case 113: {
      tDeliveryClass lDelivery(false);
      lDelivery.SetAsInteger(lArticle->DeliveryTime());
      return Format(lDelivery.asString(), "DELIVERYCLASS");
    }
    case 114:
      return lArticle->MinOrderQty().GetAsString();
    case 115:
      return lArticle->SalesGCK().vValue;
    case 116:
      return lArticle->PriceGroup().vValue;
    case 117:
      return lArticle->PriceGroupHQ().vValue;
    case 118:
      return lArticle->ListCode().vValue;
    case 119:
      return lArticle->ProductGroup().vValue;
    case 120:
      return lArticle->RPProd().vValue;
    case 121:
      return lArticle->RoHS().ValueAsStrF(false);
    case 122:
      return lArticle->Weight().GetAsText();
    case 123:
      return lArticle->ECCN().vValue;
    case 124:
      return lArticle->AL().vValue;
    case 125:
      return lArticle->CommodityCode().vValue;
    case 126: {
      const TLangText* lText = lArticle->Description().GetAsLangText(lArticle->DataLangISO());
      return lText ? TrimTextBoth(lText->Text().vValue, kCRLF) : QString();
    }
    case 127:
      return lArticle->CustomerText().vValue;
    case 128:
      return lArticle->FreeText().vValue;
    case 129:
      return lArticle->GetPosContentDescription(0);
    case 130:
      return PriceText(lArticle, 1, 1);
    case 131:
      return PriceText(lArticle, 9, 0);
    case 132:
      return PriceText(lArticle, 8, 0);
    case 133:
      return PriceText(lArticle, 11, 0);
    case 134:
      return PriceText(lArticle, 11, 2);
    case 135:
    case 136:
    case 137:
      return RebateText(lArticle, pContentKey);
    default:
      return QString();
  }
}

QString tTreeListViewContentLMR::GroupText(TSCPosition* pPosition, int pContentKey) {
  TSCPositionGroup* lGroup = AsGroup(pPosition);
  // An inactive group keeps its number, description and name, so its row stays recognisable, but
  // shows neither a price nor the on-request flag.
  if (!lGroup->GetActive() && pContentKey != 101 && pContentKey != 129 && pContentKey != kKeyGroupName)
    return QString();
  switch (pContentKey) {
    case 101:
      // -1 marks a group without a number and is shown as an empty cell.
      return lGroup->PosNumber() == -1 ? QString() : QString::number(lGroup->PosNumber());
    case 129:
      return lGroup->GetPosContentDescription(0);
    case 134:
      return PriceText(lGroup, 12, 2);
    case kKeyGroupName:
      return lGroup->Name();
    case kKeyGroupOnRequest:
      // A flag rather than a text for display: "1" when the group's price is on request, otherwise
      // empty.
      return lGroup->GetPrice(11, 2).vOnRequest ? QStringLiteral("1") : QString();
    default:
      return QString();
  }
}

QString tTreeListViewContentLMR::GetContentText(TSCPosition* pPosition, int pContentKey) {
  if (AsArticle(pPosition)) return ArticleText(pPosition, pContentKey);
  if (AsGroup(pPosition)) return GroupText(pPosition, pContentKey);
  return QString();
}

// A content key of 0 or less means the column has nothing for that position type. An expanded
// group leaves the cell empty unless the field asks for its content in that state too; for
// articles pExpanded has no effect.
QString tTreeListViewContentLMR::GetFieldText(TSCPosition* pPosition, const tTreeListField& pField,
                                              bool pExpanded) {
  if (AsArticle(pPosition))
    return pField.vContentKeyArticle > 0 ? GetContentText(pPosition, pField.vContentKeyArticle) : QString();
  if (AsGroup(pPosition) && pField.vContentKeyGroup > 0 && (!pExpanded || pField.vContentGroupShowExp))
    return GetContentText(pPosition, pField.vContentKeyGroup);
  return QString();
}

// The three editable keys must match the cases of ValidateContentValue and SetContentValue. A key
// opened here alone would accept typing and then fail to store it.
bool tTreeListViewContentLMR::IsContentReadOnly(int pContentKey) {
  return pContentKey != kKeyPosNumber && pContentKey != kKeyQuantity && pContentKey != kKeyGroupName;
}

// Returns the error text, or an empty text when there is no objection. Empty is also the answer
// for a null position, an unknown key or a position number on a group, so it does not prove that
// the value can be stored.
QString tTreeListViewContentLMR::ValidateContentValue(TSCPosition* pPosition, int pContentKey,
                                                      const QString& pText) const {
  TSCPositionArticle* lArticle = AsArticle(pPosition);
  TSCPositionGroup* lGroup = AsGroup(pPosition);
  qint32 lValue = 0;
  switch (pContentKey) {
    case kKeyPosNumber: {
      if (!lArticle) return QString();
      if (!ParseNumber(pText, lValue))
        return Text("IDSCPOSEDITERR_PosNumberNoNumber", "Keine gültige Positionsnummer!");
      // Both limits are allowed values.
      if (lValue < lArticle->Get_MinPosNumber() || lValue > lArticle->Get_MaxPosNumber())
        return FillPlaceholders(
            Text("IDSCPOSEDITERR_PosNumberWrong", "Die Positionsnummer muß zwischen %s und %s liegen!"),
            {QString::number(lArticle->Get_MinPosNumber()), QString::number(lArticle->Get_MaxPosNumber())});
      const TSCPositionGroup* lRoot = RootGroupOf(lArticle);
      // The number is looked up from the root group, not just among the neighbours. The article's
      // own number is left out of the test, otherwise confirming an unchanged cell would report a
      // duplicate.
      if (lValue != lArticle->PosNumber() && lRoot && lRoot->PosNumberExists(lValue))
        return Text("IDSCPOSEDITERR_PosNumberAlreadyExist", "Diese Positionsnummer existiert schon!");
      return QString();
    }
    case kKeyQuantity: {
      // A group refuses every input here, even "1", before the text is parsed.
      if (lGroup) return Text("IDSCPOSEDITERR_GroupQtyIsFix", "Die Menge einer Gruppe muss immer 1 sein!");
      if (!lArticle) return QString();
      if (!ParseNumber(pText, lValue))
        return Text("IDSCPOSEDITERR_PosQtyNoNumber", "Die Menge muss eine Zahl sein!");
      if (lValue < lArticle->Get_MinPosOrderQty() || lValue > lArticle->Get_MaxPosOrderQty())
        return FillPlaceholders(
            Text("IDSCPOSEDITERR_PosQtyWrong", "Die Bestellmenge muß zwischen %s und %s liegen!"),
            {QString::number(lArticle->Get_MinPosOrderQty()),
             QString::number(lArticle->Get_MaxPosOrderQty())});
      // A missing, zero or negative minimum counts as 1, which accepts every whole number and
      // keeps the modulo below from dividing by zero. With a minimum of 25, 50 passes and 60 is
      // refused, since 60 % 25 is 10.
      const qint32 lMin = lArticle->MinOrderQty().vAssigned && lArticle->MinOrderQty().vValue > 0
                              ? lArticle->MinOrderQty().vValue
                              : 1;
      if (lValue % lMin != 0)
        return FillPlaceholders(
            Text("IDSCPOSEDITERR_PosQtyMinQtyMismatch",
                 "Die Menge muss immer ein Vielfaches der Mindestbestellmenge (%s) sein!"),
            {QString::number(lMin)});
      return QString();
    }
    case kKeyGroupName: {
      if (lArticle)
        return Text("IDSCPOSEDITERR_PositionIsNoGroup",
                    "Die Position ist keine Gruppe, der Gruppenname kann daher nicht geändert werden.");
      if (!lGroup) return QString();
      const QString lName = pText.trimmed();
      if (lName.isEmpty())
        return Text("IDSCPOSEDITERR_GroupnameMissing", "Der Gruppenname darf nicht leer sein");
      TSCPositionGroup* lRoot = RootGroupOf(lGroup);
      // A name that differs from the current one in case alone skips the lookup, so "Screws" can
      // become "SCREWS" without colliding with itself.
      if (lName.compare(lGroup->Name(), Qt::CaseInsensitive) != 0 && lRoot) {
        const TSCPositionGroup* lOther = lRoot->FindGroupFromName(lName);
        if (lOther && lOther != lGroup)
          return Text("IDSCPOSEDITERR_GroupnameExists", "Der Gruppenname muß eindeutig sein.");
      }
      return QString();
    }
    default:
      return QString();
  }
}

// True means that the value was stored and the position marked as modified. pResorted tells the
// caller that the parent group was sorted, so rows may have moved; it is reset first and stays
// false on every failure.
bool tTreeListViewContentLMR::SetContentValue(TSCPosition* pPosition, int pContentKey, const QString& pText,
                                              bool& pResorted) const {
  pResorted = false;
  // What the checks refuse never reaches the cart.
  if (!ValidateContentValue(pPosition, pContentKey, pText).isEmpty()) return false;
  TSCPositionArticle* lArticle = AsArticle(pPosition);
  TSCPositionGroup* lGroup = AsGroup(pPosition);
  qint32 lValue = 0;
  switch (pContentKey) {
    case kKeyPosNumber:
      // Still needed after the check above, which raises no objection to a position number on a
      // group or a null position.
      if (!lArticle || !ParseNumber(pText, lValue)) return false;
      lArticle->SetPosNumber(lValue);
      lArticle->SetModified(true);
      if (TSCPositionGroup* lParent = AsGroup(lArticle->Parent())) {
        // Sorting has to follow SetPosNumber, or the group would be ordered by the old number.
        // pResorted is set even if the order happens to stay the same.
        lParent->Sort();
        pResorted = true;
      }
      return true;
    case kKeyQuantity:
      if (!lArticle || !ParseNumber(pText, lValue)) return false;
      lArticle->SetPosQty(lValue);
      lArticle->SetModified(true);
      return true;
    case kKeyGroupName:
      if (!lGroup) return false;
      // Trimmed just as in the check, so the stored name is the one that was tested for being
      // unique.
      lGroup->SetName(pText.trimmed());
      lGroup->SetModified(true);
      return true;
    default:
      return false;
  }
}

// Both outputs are cleared first, so a null position leaves them empty and old texts do not
// survive. A position can have several states at once, each adding its own line to the errors or
// the infos.
void tTreeListViewContentLMR::GetPositionMessages(const TSCPosition* pPosition, QString& pErrors,
                                                  QString& pInfos) const {
  pErrors.clear();
  pInfos.clear();
  if (!pPosition) return;
  const auto lAdd = [pPosition](QString& pTo, int pState, const QString& pText) {
    if (pPosition->HasSpecialState(pState)) pTo += pText + kCRLF;
  };
  lAdd(pErrors, TSCPositionArticle::kStateMinOrderQty,
       Text("IDSCPOS_Error_MinOrderQty", "Die Bestellmenge ist kein Vielfaches der Mindestbestellmenge!"));
  lAdd(pErrors, TSCPositionArticle::kStateUnknownArticle,
       Text("IDSCPOS_Error_ArticleUnknown", "Unbekannter Artikel!"));
  lAdd(pInfos, TSCPositionArticle::kStateCustomerArticle,
       Text("IDSCPOS_INFO_ArticleIsCustomerArticle", "Der Artikel ist ein Kundenartikel."));
  lAdd(pInfos, TSCPositionArticle::kStateDeliveryDate,
       Text("IDSCPOS_INFO_ReqDeliveryData", "Der Wunschliefertermin kann nicht eingehalten werden!"));
  lAdd(pInfos, TSCPositionArticle::kStateOtherRelease,
       Text("IDSCPOS_INFO_ArticlePriceNotUpToDate", "Der Artikelpreis ist eventuell nicht aktuell."));
  // Removes the line break that follows the last message, so that an empty text means no message
  // at all.
  pErrors = pErrors.trimmed();
  pInfos = pInfos.trimmed();
}

// Errors come first, then infos, each under its title and parted by a blank line. A position
// without messages gives an empty hint, without any title.
QString tTreeListViewContentLMR::GetPositionHint(const TSCPosition* pPosition) const {
  QString lErrors;
  QString lInfos;
  GetPositionMessages(pPosition, lErrors, lInfos);
  QString lHint;
  if (!lErrors.isEmpty()) lHint = Text("IDSCPOS_Error_Title", "Fehler:") + kCRLF + lErrors;
  // Added whenever there are errors, even if no infos follow; the final trim takes the surplus
  // breaks away.
  if (!lHint.isEmpty()) lHint += kCRLF + kCRLF;
  if (!lInfos.isEmpty()) lHint += Text("IDSCPOS_INFO_Title", "Information:") + kCRLF + lInfos;
  return lHint.trimmed();
}

// Inactive goes before everything else, so a greyed position does not show its special states.
// After that the first mapping that fits both type and state wins, which makes the order of the
// field's mappings their priority.
tTreeListDisplaySpecialState tTreeListViewContentLMR::DisplayState(const TSCPosition* pPosition,
                                                                   const tTreeListField& pField) {
  if (!pPosition) return tldsNormal;
  if (!pPosition->GetActive()) return tldsGreyed;
  for (const auto& lMapping : pField.SpecialStates())
    if (lMapping->vType == pPosition->PosType() &&
        pPosition->HasSpecialState(lMapping->vPositionSpecialState))
      return lMapping->vDisplaySpecialState;
  return tldsNormal;
}

// An inactive position drops the column's own font, such as one that would stress the cell, and is
// drawn normal.
tTreeListFontState tTreeListViewContentLMR::FontState(const TSCPosition* pPosition,
                                                      const tTreeListField& pField) {
  return pPosition && !pPosition->GetActive() ? tlfsNormal : pField.vFontState;
}

// Selection beats the striping. The stripes follow the position's index, so index 0 is even and 1
// is odd; a null position counts as a group row.
tTreeListRowKind tTreeListViewContentLMR::RowKind(const TSCPosition* pPosition, bool pSelected) {
  if (pSelected) return tlrkSelected;
  if (!pPosition || pPosition->PosType() != TSCPosition::kPosTypeArticle) return tlrkGroup;
  return pPosition->Index() % 2 == 0 ? tlrkEven : tlrkOdd;
}

// The image list holds blocks of three, each plain, with info, with error: collapsed groups start
// at 0, expanded groups at 3, articles at 6 and classified articles at 9. A plain article with an
// error gives 6 + 2 = 8, an expanded group with an info 3 + 1 = 4. Null gives -1, no image.
int tTreeListViewContentLMR::StateImageIndex(const TSCPosition* pPosition, bool pExpanded, bool pViewLoaded) {
  if (!pPosition) return -1;
  int lIndex = 0;
  if (pPosition->PosType() == TSCPosition::kPosTypeGroup)
    lIndex = pExpanded ? 3 : 0;
  else
    lIndex = static_cast<const TSCPositionArticle*>(pPosition)->PartNoType() == lmrPartNoClassified ? 9 : 6;
  // Until the view is loaded the plain image is used. With both kinds of state present, the error
  // decides.
  if (pViewLoaded) {
    if (pPosition->HasSpecialStateType(pctWithError))
      lIndex += 2;
    else if (pPosition->HasSpecialStateType(pctWithInfo))
      lIndex += 1;
  }
  return lIndex;
}

// Replaces each selected group by the positions of its flat list and keeps the order of first
// appearance. Selecting article A and then its group with A and B gives A, B: without the
// duplicate test A would be handled twice. Null entries are skipped.
std::unique_ptr<TSCPositionList> tTreeListViewContentLMR::SelectedPositionsFlatList(
    const std::vector<TSCPosition*>& pSelected) {
  auto lResult = std::make_unique<TSCPositionList>();
  const auto lAddOnce = [&lResult](TSCPosition* pPosition) {
    if (lResult->IndexOf(pPosition) < 0) lResult->Add(pPosition);
  };
  for (TSCPosition* lPosition : pSelected) {
    if (AsArticle(lPosition))
      lAddOnce(lPosition);
    else if (TSCPositionGroup* lGroup = AsGroup(lPosition))
      for (TSCPosition* lChild : lGroup->FlatList().AsVector()) lAddOnce(lChild);
  }
  return lResult;
}
