#pragma once
// The catalogue's metal factor controller: the surcharge calculation of
// MetalFactorController.h with the catalogue's exclusion list, and the day
// prices of the seven metals, kept in the settings of all users, replaced
// from the downloaded notation file and edited by the user in the day-price
// dialog.
//
// Formats. The stored price is written and read in one invariant form ("."
// as decimal separator), whoever runs the program, since every user of the
// machine reads it; a decimal comma of older files is still read. The
// notation file has its own fixed form, whatever the user's locale: prices
// with a decimal comma and dates as dd.mm.yyyy, as in
//   <tagesnotierung>
//     <notierung METAL_CODE="CU" VALID_AT="15.01.2025" UNIT="734,50/100"/>
//   </tagesnotierung>
// where "/100" is the price quantity in kilograms. Only the dialog shows and
// reads texts in the user's locale.
//
// The dialog itself is a window (articles/ui/FoEditMetalNotations.h); the
// program hands it in with UseMetalNotationsDialog, so that this core needs
// no widgets.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "articles/MetalFactorController.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/ToolFunctions.h"

class QObject;
class TLMRSettingsController;
class tPartNoPMDRawDataLMR;
namespace pugi {
class xml_document;
}

// One exclusion rule: an article that agrees with it in any one field has no
// metal surcharge.
struct TLMRMetalCalculationExcludeItem {
  TAtomarString SalesGCK;
  TAtomarString PriceGroupHQ;
  TAtomarString PriceGroupReg;
  TAtomarString ListCode;
  TAtomarString ProductGroup;
  // A mask with "*" and "?"; set it by Create or SetPartNoBase, which parse it
  // once for all the articles it is tested on.
  TAtomarString PartNoBase;

  // Every field the empty text.
  static TLMRMetalCalculationExcludeItem Create(std::nullptr_t pNULL);
  static TLMRMetalCalculationExcludeItem Create(const QString& pSalesGCK, const QString& pPriceGroupHQ,
                                                const QString& pPriceGroupReg, const QString& pListCode,
                                                const QString& pProductGroup, const QString& pPartNoBase);

  // A field other than SalesGCK holds text (a rule of SalesGCK alone is void).
  bool IsAssigned() const;
  // Any given, non-empty text equal to the field of the same meaning, or
  // the part number matching the PartNoBase mask.
  bool Matches(const QString& pSalesGCK, const QString& pPriceGroupHQ, const QString& pPriceGroupReg,
               const QString& pListCode, const QString& pProductGroup, const QString& pPartNo) const;
  // The two halves of Matches: the field compares, and the mask, which needs
  // the complete number.
  bool MatchesFields(const QString& pSalesGCK, const QString& pPriceGroupHQ, const QString& pPriceGroupReg,
                     const QString& pListCode, const QString& pProductGroup) const;
  bool HasPartNoMask() const { return !PartNoBase.vValue.isEmpty(); }
  bool MatchesPartNo(const QString& pPartNo) const;

  void SetPartNoBase(const QString& pMask);

 private:
  TTextMask vPartNoMask;
};

// One row of the day-price dialog, as texts of the user's locale.
struct TMetalNotationEditRow {
  TMetalType vMetalType = rmtNone;
  // The price with thousands separators and two decimals.
  QString vValue;
  // The short date; empty without one.
  QString vDate;
};
using TMetalNotationEditRows = std::vector<TMetalNotationEditRow>;

// What the day-price dialog gets from the controller.
struct TMetalNotationsDialogRequest {
  QObject* vParentForm = nullptr;
  bool vDownloadOK = false;
  TLangStringHookFunc vOnGetLString;
  // The download button: true when the day prices were downloaded and read;
  // pRows are then filled again. pDialog is the asking window.
  std::function<bool(QObject* pDialog, TMetalNotationEditRows& pRows)> vOnDownloadNotations;
};
// Shows the dialog modally over pRows; true when the user saved, pRows then
// holding the entries.
using TMetalNotationsDialogFunc =
    std::function<bool(const TMetalNotationsDialogRequest& pRequest, TMetalNotationEditRows& pRows)>;
// Asks the owner to download the notation file and read it with
// LoadNotationsFrom; pRequester is the asking window, if any.
using TMetalNotationsDownloadEvent = std::function<bool(QObject* pRequester)>;

class TLMRMetalFactorController : public TMetalFactorController {
 public:
  static inline const QString kUseMetalSurchargeKey = QStringLiteral("Pricing/UseMetalSurcharge");
  static inline const QString kRoundValuesOnCentKey =
      QStringLiteral("Pricing/MetalSurchargeRoundValuesOnCent");

  // Customer key "CP", surcharge key "MS", no source key, no rounding until
  // Init, every metal cleared. The settings store is not owned.
  explicit TLMRMetalFactorController(TLMRSettingsController* pSettingsController);

  // Reads whether surcharges are charged and rounded on whole cents; true.
  bool Init();

  // The three settings of every metal into its notation: true after all
  // seven (the moment is kept). Missing settings give price 0, not set by
  // hand, no date.
  bool LoadSavedDayPrices() override;
  // The three settings of every metal at the all-users level; false when
  // one was not taken.
  bool SaveDayPrices();
  // Reads a notation file; false (and nothing changed) when it is no XML,
  // has another root, a foreign element, a price that is no amount or a
  // price quantity that does not fit its metal. The prices of the file
  // are marked downloaded with the file's date and stored; metals it does
  // not name keep theirs, unknown metal codes are skipped.
  bool LoadNotationsFrom(const QByteArray& pDocument);
  bool LoadNotationsFrom(const pugi::xml_document& pXML);

  // The day-price dialog over pParentForm, its download button enabled with
  // pDownloadOK; true when the user saved and the prices were stored.
  bool EditMetalNotations(QObject* pParentForm, bool pDownloadOK);
  // The window EditMetalNotations shows (process-wide; none: it shows nothing).
  static void SetNotationsDialog(TMetalNotationsDialogFunc pDialog);
  // The rows the dialog shows: silver, aluminium, copper, dysprosium and
  // neodymium (lead and gold are not edited there).
  TMetalNotationEditRows GetNotationEditRows() const;
  // Takes the rows as entered by hand (a value that is no amount is 0, a
  // date that is none gives no date) and stores every metal.
  bool SaveNotationEditRows(const TMetalNotationEditRows& pRows);
  // The download of the dialog; on success pRows are filled again.
  bool DownloadNotations(QObject* pDialog, TMetalNotationEditRows& pRows);
  // A price as the dialog shows it (user's locale, thousands separators, two
  // decimals), and back: thousands separators removed; false when it is no amount.
  static QString NotationValueText(Currency pValue);
  static bool NotationValueFromText(const QString& pText, Currency& pValue);

  // False when surcharges are off or an exclusion rule matches the article,
  // by its number or, failing that, by its base number.
  bool PartNoHasMetalSurcharge(const QString& pPartNo, const QString& pPartNoBase, const QString& pVGCK,
                               const QString& pHeadOfficePriceGroup, const QString& pPriceGroup,
                               const QString& pProductGroup, const QString& pListCode) override;
  // The same for a catalogue article, from its numbers and sales data.
  bool PartNoHasMetalSurcharge(const tPartNoPMDRawDataLMR& pData);
  using TMetalFactorController::CalculateMetalsurcharge;
  // The surcharge of a catalogue article: its numbers, metal data, price
  // types and sales codes.
  bool CalculateMetalsurcharge(tPartNoPMDRawDataLMR& pData);

  // A cleared rule outside the list; writing outside does nothing.
  TLMRMetalCalculationExcludeItem GetMetalCalcExcludeItem(int pIndex) const;
  TLMRMetalCalculationExcludeItem MetalCalcExcludeList(int pIndex) const {
    return GetMetalCalcExcludeItem(pIndex);
  }
  void SetMetalCalcExcludeItem(int pIndex, const TLMRMetalCalculationExcludeItem& pItem);
  int MetalCalcExcludeListCount() const { return int(vMetalCalcExcludeList.size()); }
  // New rules are cleared; a negative count is ignored.
  void SetMetalCalcExcludeListCount(int pCount);

  const TLangStringHookFunc& OnGetLString() const { return FOnGetLString; }
  void SetOnGetLString(TLangStringHookFunc pValue) { FOnGetLString = std::move(pValue); }
  const TMetalNotationsDownloadEvent& OnDownloadMetalNotations() const { return FOnDownloadMetalNotations; }
  void SetOnDownloadMetalNotations(TMetalNotationsDownloadEvent pValue) {
    FOnDownloadMetalNotations = std::move(pValue);
  }

 private:
  // Reads one "notierung" into the notations; false when the file must be refused.
  bool TakeNotation(const QString& pMetalCode, const QString& pValidAt, QString pUnit);

  // The rules' answer for an article; pNumbers() gives its number and base
  // number, asked only when a rule needs them.
  template <class TNumbers>
  bool NoRuleExcludes(const QString& pVGCK, const QString& pHeadOfficePriceGroup, const QString& pPriceGroup,
                      const QString& pProductGroup, const QString& pListCode, TNumbers&& pNumbers) const;

  TLMRSettingsController* vSettingsController;
  TLangStringHookFunc FOnGetLString;
  TMetalNotationsDownloadEvent FOnDownloadMetalNotations;
  std::vector<TLMRMetalCalculationExcludeItem> vMetalCalcExcludeList;
};
