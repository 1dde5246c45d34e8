#pragma once
// What the position tree list of a cart shows and accepts, without any
// widget: the cell text of every content key of a view field, the checks
// and writes of the three keys that can be edited in place (position
// number, quantity, group name), the position messages and hints, and the
// display rules of a row (display and font state, row kind, state
// picture). The position dialog uses the same checks.
//
// Content keys: 101 position number, 102 content name, 103 quantity, 104
// and 105 order number and options, 106 to 108 EAN, customer part number
// and synonym, 109 to 111 price quantity and unit, 112 requested date, 113
// delivery time, 114 minimum order quantity, 115 to 120 sales keys, 121
// RoHS date, 122 weight, 123 to 125 export data, 126 description, 127 and
// 128 customer and free text, 129 screen description, 130 to 134 prices,
// 135 to 137 rebates; for groups 901 the name and 902 "1" while the total
// is on request.
#include <QString>
#include <memory>
#include <vector>

#include "foundation/catalog/TreeListViews.h"
#include "foundation/text/LangStringHook.h"

class TDataViewFormatter;
class TLMRCountryCurrencyController;
class TSCPosition;
class TSCPositionList;

// How a row is drawn: its background (1 even, 2 odd, 3 group, 4 selected).
enum tTreeListRowKind { tlrkEven = 1, tlrkOdd = 2, tlrkGroup = 3, tlrkSelected = 4 };

class tTreeListViewContentLMR {
 public:
  static constexpr int kKeyPosNumber = 101;
  static constexpr int kKeyQuantity = 103;
  static constexpr int kKeyGroupName = 901;
  static constexpr int kKeyGroupOnRequest = 902;

  // Nothing owned; without a formatter texts stay raw, without a currency
  // controller prices stay in their own currency.
  tTreeListViewContentLMR(TDataViewFormatter* pDataViewFormatter,
                          TLMRCountryCurrencyController* pCurrencyCountryController,
                          TLangStringHookFunc pOnGetLString = nullptr);

  // The currency prices are shown in; empty: the controller's shown one.
  void SetShownCurrency(const QString& pCurrencyISO) { vShownCurrency = pCurrencyISO; }
  QString ShownCurrency() const;

  // The text of a content key; empty for keys the position has not.
  QString GetContentText(TSCPosition* pPosition, int pContentKey);
  // The text of a view field for a row: a group's text only while it is
  // collapsed unless the field shows it expanded too.
  QString GetFieldText(TSCPosition* pPosition, const tTreeListField& pField, bool pExpanded);

  static bool IsContentReadOnly(int pContentKey);
  // The error text of an entry, empty when it is accepted.
  QString ValidateContentValue(TSCPosition* pPosition, int pContentKey, const QString& pText) const;
  // Writes an accepted entry and marks the position modified; pResorted
  // tells that the parent group was sorted anew. False for an entry the
  // checks refuse and for keys that cannot be written.
  bool SetContentValue(TSCPosition* pPosition, int pContentKey, const QString& pText, bool& pResorted) const;

  // Error and information lines of the position's special states.
  void GetPositionMessages(const TSCPosition* pPosition, QString& pErrors, QString& pInfos) const;
  // The hint over the state picture; empty without messages.
  QString GetPositionHint(const TSCPosition* pPosition) const;

  // Display state of a field for a row (1 normal to 4 greyed) and its font
  // state (1 to 3).
  static tTreeListDisplaySpecialState DisplayState(const TSCPosition* pPosition,
                                                   const tTreeListField& pField);
  static tTreeListFontState FontState(const TSCPosition* pPosition, const tTreeListField& pField);
  static tTreeListRowKind RowKind(const TSCPosition* pPosition, bool pSelected);
  // State picture 0 to 11: groups 0 collapsed, 3 expanded; articles 6,
  // classified 9; plus 2 with errors, else plus 1 with information (only
  // with a view loaded).
  static int StateImageIndex(const TSCPosition* pPosition, bool pExpanded, bool pViewLoaded);

  // Each selected article once, a selected group giving its articles, in
  // selection order; the list does not own them.
  static std::unique_ptr<TSCPositionList> SelectedPositionsFlatList(
      const std::vector<TSCPosition*>& pSelected);

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  QString Format(const QString& pData, const char* pMask) const;
  QString PriceText(TSCPosition* pPosition, int pType, int pQtyType);
  QString RebateText(TSCPosition* pPosition, int pContentKey) const;
  QString ArticleText(TSCPosition* pPosition, int pContentKey);
  QString GroupText(TSCPosition* pPosition, int pContentKey);

  TDataViewFormatter* vDataViewFormatter;
  TLMRCountryCurrencyController* vCurrencyCountryController;
  TLangStringHookFunc FOnGetLString;
  QString vShownCurrency;
};
