/*
 * Keeps the day prices of the metals in step with the settings store and decides by a list of
 * exclusion rules whether an article bears a metal surcharge. Prices come from the store, from an
 * XML notation file or from dialog rows, all into the same notations, and SaveDayPrices writes
 * every notation back. The file import and the dialog both reload the stored prices first, so
 * metals they do not touch are written back unchanged. The surcharge questions for single codes
 * and for whole articles meet in NoRuleExcludes, which tries the cheap field compares before the
 * part number masks.
 */
#include "articles/LMRMetalFactorController.h"

#include <QLocale>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "articles/PartNoPMDDataLMR.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/XmlFile.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// The metals of the day-price dialog, in its order.
constexpr std::array<TMetalType, 5> kEditedMetals = {rmtAG, rmtAL, rmtCU, rmtDY, rmtND};

// The one dialog function shared by all controllers. As a static inside the function it exists
// from the first call on, whatever the order in which other statics are set up.
TMetalNotationsDialogFunc& NotationsDialog() {
  static TMetalNotationsDialogFunc sDialog;
  return sDialog;
}

// The stored price, for every user of the machine alike.
const TFormatSettings& InvariantFormat() {
  // Built from the C locale and not from the user's, so a price saved under one user's locale
  // reads the same under another's.
  static const TFormatSettings kFormat = TFormatSettings::FromLocale(QLocale::c());
  return kFormat;
}

// The notation file's own numbers and dates: decimal comma, dd.mm.yyyy.
const TFormatSettings& NotationFileFormat() {
  static const TFormatSettings kFormat =
      TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  return kFormat;
}

// Gives keys of the form Metalnotations/<MetalString>/Price. MetalString is thus part of the
// storage format: if it changes, the prices stored under the old text are no longer found.
QString SettingKey(const TMetalNotation& pNotation, const char* pName) {
  return QStringLiteral("Metalnotations/") + pNotation.MetalString + QLatin1Char('/') + QLatin1String(pName);
}

// "." as decimal separator; a decimal comma, as a German locale wrote it
// before, is read too. Anything else is no price.
bool StoredPrice(const QString& pText, Currency& pValue) {
  // The order matters for a text that both formats can read: the invariant form, which
  // SaveDayPrices writes, wins.
  return TryStrToCurr(pText, pValue, InvariantFormat()) || TryStrToCurr(pText, pValue, NotationFileFormat());
}

// A notation without a date is stored as "0", the same number that LoadSavedDayPrices gets from a
// missing or unreadable timestamp.
QString StoredDate(TDateTime pValue) {
  return QString::number(pValue > 0 ? TAtomarDateTime::Create(pValue).GetAsInteger() : 0);
}

// Folds "unreadable" and "not positive" into 0, the value that stands for "no date" throughout
// this code.
TDateTime DateOrNone(const QString& pText, const TFormatSettings& pFormat) {
  TDateTime lValue = 0;
  return TryStrToDateTime(pText, lValue, pFormat) && lValue > 0 ? lValue : 0;
}

void LogRefused(const QString& pReason) {
  TLogInfo::AddLog(QStringLiteral("Metal notations refused: ") + pReason);
}

}  // namespace

// ---------------------------------------------------------------- exclusion rules

TLMRMetalCalculationExcludeItem TLMRMetalCalculationExcludeItem::Create(std::nullptr_t) {
  return Create(QString(), QString(), QString(), QString(), QString(), QString());
}

TLMRMetalCalculationExcludeItem TLMRMetalCalculationExcludeItem::Create(
    const QString& pSalesGCK, const QString& pPriceGroupHQ, const QString& pPriceGroupReg,
    const QString& pListCode, const QString& pProductGroup, const QString& pPartNoBase) {
  TLMRMetalCalculationExcludeItem lItem;
  lItem.SalesGCK = TAtomarString::Create(pSalesGCK);
  lItem.PriceGroupHQ = TAtomarString::Create(pPriceGroupHQ);
  lItem.PriceGroupReg = TAtomarString::Create(pPriceGroupReg);
  lItem.ListCode = TAtomarString::Create(pListCode);
  lItem.ProductGroup = TAtomarString::Create(pProductGroup);
  // Goes through the setter so that the text and the parsed mask are set together.
  lItem.SetPartNoBase(pPartNoBase);
  return lItem;
}

// The mask is held twice, as text for HasPartNoMask and IsAssigned and parsed for MatchesPartNo.
// Both must change together; assigning PartNoBase directly would leave the old parsed mask in use.
void TLMRMetalCalculationExcludeItem::SetPartNoBase(const QString& pMask) {
  PartNoBase = TAtomarString::Create(pMask);
  vPartNoMask = TTextMask(pMask);
}

bool TLMRMetalCalculationExcludeItem::IsAssigned() const {
  return !PriceGroupHQ.vValue.isEmpty() || !PriceGroupReg.vValue.isEmpty() || !ListCode.vValue.isEmpty() ||
         !ProductGroup.vValue.isEmpty() || !PartNoBase.vValue.isEmpty();
}

// The fields and the mask are joined by "or": a rule with a list code and a mask applies to an
// article that meets just one of them. More filled fields therefore make a rule wider, not
// narrower.
bool TLMRMetalCalculationExcludeItem::Matches(const QString& pSalesGCK, const QString& pPriceGroupHQ,
                                              const QString& pPriceGroupReg, const QString& pListCode,
                                              const QString& pProductGroup, const QString& pPartNo) const {
  return MatchesFields(pSalesGCK, pPriceGroupHQ, pPriceGroupReg, pListCode, pProductGroup) ||
         MatchesPartNo(pPartNo);
}

bool TLMRMetalCalculationExcludeItem::MatchesFields(const QString& pSalesGCK, const QString& pPriceGroupHQ,
                                                    const QString& pPriceGroupReg, const QString& pListCode,
                                                    const QString& pProductGroup) const {
  // A rule sets one or two fields: the empty ones answer without reading
  // the article's text, the others mostly by its length.
  const auto lEqual = [](const QString& pGiven, const TAtomarString& pField) {
    // An empty rule field must not count as equal to an empty article text; otherwise a rule with
    // one field set would match each article that lacks some other code.
    return !pField.vValue.isEmpty() && pGiven.size() == pField.vValue.size() && pGiven == pField.vValue;
  };
  return lEqual(pSalesGCK, SalesGCK) || lEqual(pPriceGroupHQ, PriceGroupHQ) ||
         lEqual(pPriceGroupReg, PriceGroupReg) || lEqual(pListCode, ListCode) ||
         lEqual(pProductGroup, ProductGroup);
}

bool TLMRMetalCalculationExcludeItem::MatchesPartNo(const QString& pPartNo) const {
  // Checked in debug builds only; Qt leaves the assertion out of release builds, where a mismatch
  // would go unnoticed.
  Q_ASSERT(vPartNoMask.Mask() == PartNoBase.vValue);  // PartNoBase written past SetPartNoBase
  // An empty part number matches no rule, not even the mask "*".
  return !pPartNo.isEmpty() && HasPartNoMask() && vPartNoMask.Matches(pPartNo);
}

// ---------------------------------------------------------------- controller

TLMRMetalFactorController::TLMRMetalFactorController(TLMRSettingsController* pSettingsController)
    : vSettingsController(pSettingsController) {
  vRoundValuesOnCent = false;
  vCustomerPriceTypeTag = QStringLiteral("CP");
  vMetalSurchargePriceTypeTag = QStringLiteral("MS");
  // Starts from cleared notations; stored prices arrive only with LoadSavedDayPrices.
  ClearNotations();
}

// Both switches are on when their setting is missing, and any stored text other than "1" turns
// them off. Without a settings store the present values stay.
bool TLMRMetalFactorController::Init() {
  if (vSettingsController) {
    vMetalSurchargeEnabled =
        vSettingsController->GetValue(kUseMetalSurchargeKey, QStringLiteral("1")) == QLatin1String("1");
    vRoundValuesOnCent =
        vSettingsController->GetValue(kRoundValuesOnCentKey, QStringLiteral("1")) == QLatin1String("1");
  }
  return true;
}

bool TLMRMetalFactorController::LoadSavedDayPrices() {
  if (!vSettingsController) return false;
  for (TMetalNotation& lNotation : vNotations) {
    const QString lPrice = vSettingsController->GetValue(SettingKey(lNotation, "Price"), QStringLiteral("0"));
    // A price that cannot be read costs only this metal its price: it is set to 0 and the loop
    // goes on, so one bad setting does not block the others.
    if (!StoredPrice(lPrice, lNotation.Price)) {
      TLogInfo::AddLog(QStringLiteral("Metal notation ") + lNotation.MetalString +
                       QStringLiteral(": stored price is no amount, 0 taken"));
      lNotation.Price = Currency();
    }
    lNotation.ManualSet = vSettingsController->GetValue(SettingKey(lNotation, "ManualSet"),
                                                        QStringLiteral("0")) == QLatin1String("1");
    TAtomarDateTime lDate;
    lDate.SetAsInteger(vSettingsController->GetValue(SettingKey(lNotation, "Timestamp"), QString()).toInt());
    // Without an assigned date the time stamp is cleared, so no date of an earlier load or
    // download lingers beside the new price.
    lNotation.TimeStamp = lDate.vAssigned ? lDate.vValue : 0;
  }
  vNotationsLoadedAt = Now();
  return true;
}

bool TLMRMetalFactorController::SaveDayPrices() {
  if (!vSettingsController) return false;
  for (const TMetalNotation& lNotation : vNotations) {
    // The three writes are chained with &&, so the first one refused skips the rest of this metal
    // and, through the return below, the metals after it.
    const bool lStored =
        vSettingsController->SetValue(SettingKey(lNotation, "Price"),
                                      CurrToStr(lNotation.Price, InvariantFormat()), shcAllUsersData) &&
        vSettingsController->SetValue(SettingKey(lNotation, "ManualSet"),
                                      lNotation.ManualSet ? QStringLiteral("1") : QStringLiteral("0"),
                                      shcAllUsersData) &&
        vSettingsController->SetValue(SettingKey(lNotation, "Timestamp"), StoredDate(lNotation.TimeStamp),
                                      shcAllUsersData);
    if (!lStored) {
      TLogInfo::AddLog(QStringLiteral("Metal notations not stored: ") + lNotation.MetalString);
      return false;
    }
  }
  // Memory and store now agree, so a save counts as a fresh load.
  vNotationsLoadedAt = Now();
  return true;
}

// ---------------------------------------------------------------- notation file

bool TLMRMetalFactorController::LoadNotationsFrom(const QByteArray& pDocument) {
  pugi::xml_document lXML;
  QString lError;
  if (LoadXmlBuffer(lXML, pDocument, &lError) != TXmlLoadResult::Ok) {
    LogRefused(QStringLiteral("no XML: ") + lError);
    return false;
  }
  return LoadNotationsFrom(lXML);
}

// Checks everything before it writes, so a refused element leaves its own metal untouched. Metals
// taken from earlier elements are already changed by then; the calling LoadNotationsFrom rolls
// those back. pUnit is passed by value because CutToken shortens it.
bool TLMRMetalFactorController::TakeNotation(const QString& pMetalCode, const QString& pValidAt,
                                             QString pUnit) {
  const TMetalType lType = GetMetalType(pMetalCode);
  // An unknown metal is skipped as a success, so a file may list more metals than are kept here.
  if (lType == rmtNone) return true;
  // Splits UNIT at the slash: "734,50/100" gives the price text "734,50" and leaves "100" in
  // pUnit.
  const QString lPriceText = CutToken(pUnit, QStringLiteral("/"));
  bool lIsNumber = false;
  const qint64 lKilograms = pUnit.trimmed().toInt(&lIsNumber);
  TMetalNotation* lNotation = Notation(lType);
  // The quantity must be the one the metal is kept in, because the price is taken over without
  // conversion. "100" means 100 kg, or 100000 g, and passes only for a PriceBaseInGrams of 100000.
  // The 64-bit type keeps the multiplication by 1000 from overflowing. A missing or non-numeric
  // quantity is refused as well.
  if (!lIsNumber || lKilograms * 1000 != lNotation->PriceBaseInGrams) {
    // Divided as floating point so that a base below one kilogram stays readable: 500 g is logged
    // as 0.5 kg.
    LogRefused(pMetalCode + QStringLiteral(" is not priced per ") +
               QString::number(lNotation->PriceBaseInGrams / 1000.0, 'g', 10) + QStringLiteral(" kg"));
    return false;
  }
  Currency lPrice;
  if (!TryStrToCurr(lPriceText, lPrice, NotationFileFormat())) {
    LogRefused(pMetalCode + QStringLiteral(" has no price"));
    return false;
  }
  lNotation->Price = lPrice;
  // A downloaded price replaces one entered by hand and drops its mark. An unreadable VALID_AT
  // does not refuse the price; it only leaves it without a date.
  lNotation->ManualSet = false;
  lNotation->TimeStamp = DateOrNone(pValidAt, NotationFileFormat());
  return true;
}

bool TLMRMetalFactorController::LoadNotationsFrom(const pugi::xml_document& pXML) {
  // 1. Metals the file does not name keep their stored prices.
  LoadSavedDayPrices();

  // 2.-3.
  const pugi::xml_node lRoot = pXML.document_element();
  // A document without a root element has an empty name here and is refused like one with a
  // foreign root.
  bool lResult = QLatin1String(lRoot.name()) == QLatin1String("tagesnotierung");
  if (!lResult) LogRefused(QStringLiteral("root element ") + XMLText(lRoot.name()));
  for (pugi::xml_node lChild = lRoot.first_child(); lResult && lChild; lChild = lChild.next_sibling()) {
    // Comments and text between the elements are passed over; only elements are judged.
    if (lChild.type() != pugi::node_element) continue;
    if (QLatin1String(lChild.name()) != QLatin1String("notierung")) {
      LogRefused(QStringLiteral("element ") + XMLText(lChild.name()));
      lResult = false;
      break;
    }
    // A missing attribute reads as the empty text, so a known metal without UNIT is refused by the
    // quantity check in TakeNotation.
    lResult = TakeNotation(XMLText(lChild.attribute("METAL_CODE").value()),
                           XMLText(lChild.attribute("VALID_AT").value()),
                           XMLText(lChild.attribute("UNIT").value()));
  }

  // 4. Stored whole, or the prices taken so far are thrown away.
  if (lResult) lResult = SaveDayPrices();
  // Reached after a refused element and after a failed save alike. Reading the store again
  // replaces the prices that were already taken into memory.
  if (!lResult) LoadSavedDayPrices();
  return lResult;
}

// ---------------------------------------------------------------- day-price dialog

void TLMRMetalFactorController::SetNotationsDialog(TMetalNotationsDialogFunc pDialog) {
  NotationsDialog() = std::move(pDialog);
}

TMetalNotationEditRows TLMRMetalFactorController::GetNotationEditRows() const {
  TMetalNotationEditRows lRows;
  for (const TMetalType lType : kEditedMetals) {
    // The rows are text copies, so typing in the dialog changes no notation until
    // SaveNotationEditRows takes them back.
    const TMetalNotation lNotation = GetNotationData(lType);
    lRows.push_back({lType, NotationValueText(lNotation.Price),
                     lNotation.TimeStamp > 0 ? DateToStr(lNotation.TimeStamp) : QString()});
  }
  return lRows;
}

QString TLMRMetalFactorController::NotationValueText(Currency pValue) { return FormatCurrNumber(pValue, 2); }

bool TLMRMetalFactorController::NotationValueFromText(const QString& pText, Currency& pValue) {
  const TFormatSettings& lFormat = FormatSettings();
  QString lValue = pText;
  // Grouping is removed before parsing, so what NotationValueText shows can be read back: in a
  // German locale "1.234,50" becomes "1234,50". A locale without a thousands separator has nothing
  // to remove.
  if (!lFormat.ThousandSeparator.isNull()) lValue.remove(lFormat.ThousandSeparator);
  return TryStrToCurr(lValue, pValue, lFormat);
}

bool TLMRMetalFactorController::SaveNotationEditRows(const TMetalNotationEditRows& pRows) {
  for (const TMetalNotationEditRow& lRow : pRows) {
    TMetalNotation* lNotation = Notation(lRow.vMetalType);
    // Rows whose metal has no notation, such as a default row with rmtNone, are passed over.
    if (!lNotation) continue;
    if (!NotationValueFromText(lRow.vValue, lNotation->Price)) lNotation->Price = Currency();
    lNotation->TimeStamp = DateOrNone(lRow.vDate, FormatSettings());
    // Each row taken is marked as set by hand, whether or not its text was changed. The mark stays
    // until a notation file brings a new price for that metal.
    lNotation->ManualSet = true;
  }
  // Stores all metals, including those the dialog does not show; their values are the ones loaded
  // when the dialog was opened or downloaded since.
  return SaveDayPrices();
}

bool TLMRMetalFactorController::DownloadNotations(QObject* pDialog, TMetalNotationEditRows& pRows) {
  // Without a download handler this is a plain failure. The rows are replaced only on success, so
  // a failed download leaves the user's entries standing.
  const bool lResult = FOnDownloadMetalNotations && FOnDownloadMetalNotations(pDialog);
  if (lResult) pRows = GetNotationEditRows();
  return lResult;
}

bool TLMRMetalFactorController::EditMetalNotations(QObject* pParentForm, bool pDownloadOK) {
  // Reloading first lets the dialog start from what is stored now, perhaps by another user of the
  // machine, instead of from older prices in memory.
  if (!LoadSavedDayPrices()) return false;
  const TMetalNotationsDialogFunc& lDialog = NotationsDialog();
  if (!lDialog) {
    TLogInfo::AddLog(QStringLiteral("Metal notations: no dialog to edit them"));
    return false;
  }
  TMetalNotationsDialogRequest lRequest;
  lRequest.vParentForm = pParentForm;
  lRequest.vDownloadOK = pDownloadOK;
  lRequest.vOnGetLString = FOnGetLString;
  // The function holds this controller by its bare pointer, so a dialog that copies the request
  // must not call it after the controller is gone.
  lRequest.vOnDownloadNotations = [this](QObject* pDialog, TMetalNotationEditRows& pRows) {
    return DownloadNotations(pDialog, pRows);
  };
  TMetalNotationEditRows lRows = GetNotationEditRows();
  // Cancelling ends the chain before anything is saved from the rows. A download made while the
  // dialog was open has already been stored by then and is not undone.
  return lDialog(lRequest, lRows) && SaveNotationEditRows(lRows);
}

// ---------------------------------------------------------------- surcharges

template <class TNumbers>
bool TLMRMetalFactorController::NoRuleExcludes(const QString& pVGCK, const QString& pHeadOfficePriceGroup,
                                               const QString& pPriceGroup, const QString& pProductGroup,
                                               const QString& pListCode, TNumbers&& pNumbers) const {
  // With surcharges switched off the answer is false before any rule is read; with them on and an
  // empty list it is true.
  if (!vMetalSurchargeEnabled) return false;
  // Filled at most once in a call and only when a rule with a mask is reached, so articles decided
  // by their codes never pay for building the complete numbers.
  std::optional<std::pair<QString, QString>> lNumbers;
  for (const TLMRMetalCalculationExcludeItem& lItem : vMetalCalcExcludeList) {
    // Cleared rules, such as those a longer list is filled up with, are skipped, and so is a rule
    // that has only SalesGCK.
    if (!lItem.IsAssigned()) continue;
    // The list code comes before the product group here, the reverse of this method's own
    // parameters. All are QString, so the compiler would not notice a swap.
    if (lItem.MatchesFields(pVGCK, pHeadOfficePriceGroup, pPriceGroup, pListCode, pProductGroup))
      return false;
    if (!lItem.HasPartNoMask()) continue;
    if (!lNumbers) lNumbers = pNumbers();
    const auto& [lPartNo, lBase] = *lNumbers;
    // The base number is tried when the article has one of its own.
    if (lItem.MatchesPartNo(lPartNo) || (!lBase.isEmpty() && lBase != lPartNo && lItem.MatchesPartNo(lBase)))
      return false;
  }
  return true;
}

bool TLMRMetalFactorController::PartNoHasMetalSurcharge(const QString& pPartNo, const QString& pPartNoBase,
                                                        const QString& pVGCK,
                                                        const QString& pHeadOfficePriceGroup,
                                                        const QString& pPriceGroup,
                                                        const QString& pProductGroup,
                                                        const QString& pListCode) {
  // The numbers are already at hand here; the function only puts them into the form NoRuleExcludes
  // asks for.
  return NoRuleExcludes(pVGCK, pHeadOfficePriceGroup, pPriceGroup, pProductGroup, pListCode,
                        [&] { return std::pair(pPartNo, pPartNoBase); });
}

bool TLMRMetalFactorController::PartNoHasMetalSurcharge(const tPartNoPMDRawDataLMR& pData) {
  const tPartNoPMDSalesDataLMR& lSales = pData.Sales();
  // SalesFAGR serves as the product group, and of the list codes only the first is compared with
  // the rules. The complete numbers are built inside the function, so only when a mask needs them.
  return NoRuleExcludes(
      lSales.SalesGCK.vValue, lSales.PriceGroupHeadOffice.vValue, lSales.PriceGroupRegional().vValue,
      lSales.SalesFAGR.vValue, lSales.ListCodes[0].vValue,
      [&] { return std::pair(pData.PartNo.GetCompleteNumber(), pData.BasePartNo.GetCompleteNumber()); });
}

bool TLMRMetalFactorController::CalculateMetalsurcharge(tPartNoPMDRawDataLMR& pData) {
  tPartNoPMDSalesDataLMR& lSales = pData.Sales();
  // Passes the article's parts to the overload inherited from the base class. The using
  // declaration in the header is needed for this, since a method of the same name in this class
  // would otherwise hide it.
  return CalculateMetalsurcharge(pData.PartNo, pData.BasePartNo, pData.Logistics().MetalData(),
                                 lSales.PriceTypes(), lSales.SalesGCK, lSales.PriceGroupRegional(),
                                 lSales.PriceGroupHeadOffice, lSales.SalesFAGR, lSales.ListCodes[0]);
}

// ---------------------------------------------------------------- exclusion list

TLMRMetalCalculationExcludeItem TLMRMetalFactorController::GetMetalCalcExcludeItem(int pIndex) const {
  // The range is checked while the index is still signed; a negative one cast to size_t would
  // become a huge position.
  if (pIndex < 0 || pIndex >= MetalCalcExcludeListCount())
    return TLMRMetalCalculationExcludeItem::Create(nullptr);
  return vMetalCalcExcludeList[size_t(pIndex)];
}

void TLMRMetalFactorController::SetMetalCalcExcludeItem(int pIndex,
                                                        const TLMRMetalCalculationExcludeItem& pItem) {
  if (pIndex >= 0 && pIndex < MetalCalcExcludeListCount()) vMetalCalcExcludeList[size_t(pIndex)] = pItem;
}

void TLMRMetalFactorController::SetMetalCalcExcludeListCount(int pCount) {
  // Growing keeps the present rules and appends cleared ones, which exclude nothing until they are
  // set; shrinking drops rules from the end. A caller filling the list sets the count first,
  // because SetMetalCalcExcludeItem does not extend it.
  if (pCount >= 0)
    vMetalCalcExcludeList.resize(size_t(pCount), TLMRMetalCalculationExcludeItem::Create(nullptr));
}
