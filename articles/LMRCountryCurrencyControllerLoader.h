#pragma once
// Fills the country and currency controller from the release's base
// database ("Init_Currencies", "Init_EDIData", "Init_Countries",
// "Init_CountryNames") and its currency settings ("Currencies/Allowed<n>",
// "Currencies/DatabaseCurrency", "Currencies/ShownCurrency").
//
// Country names are found by their country's ISO code, so a name row of a
// country that is not in the country table is passed over and costs no
// other country its names.
class tDBHandler;
class TLMRCountryCurrencyController;
class TLMRSettingsController;

class TLMRCountryControllerLoader {
 public:
  explicit TLMRCountryControllerLoader(TLMRCountryCurrencyController* pData) : vData(pData) {}

  // False only when a currency or an EDI entry could not be added; a
  // missing table leaves its entries out.
  bool LoadData(tDBHandler* pSourceDB);
  // The allowed currencies Allowed1, Allowed2, … up to the first empty one,
  // then the database and the shown currency (a shown currency that is not
  // allowed is left out). No built-in defaults.
  bool LoadAllowedCurrencyList(TLMRSettingsController* pSettingsController);

 private:
  TLMRCountryCurrencyController* vData;
};
