#pragma once
// The windows' side of the country and currency controller: the currency
// sub-menu (one checkable item per allowed currency; picking one makes it
// the shown currency and fires the controller's event) and the country
// combo box (country names in one language, sorted, each item carrying its
// country's ISO code).
#include <QString>

class QComboBox;
class QMenu;
class TLMRCountryCurrencyController;
class TLMRCountryEntry;

// Nothing without a menu. Replaces the menu's items.
void LoadCurrencySubMenue(TLMRCountryCurrencyController& pController, QMenu* pMenu);
// Empties the combo box and fills it with every country's name in pLangISO.
void FillCountryCombo(const TLMRCountryCurrencyController& pController, QComboBox* pCombo,
                      const QString& pLangISO);
// The country of a combo box item; none for another index.
TLMRCountryEntry* CountryOfComboItem(const TLMRCountryCurrencyController& pController,
                                     const QComboBox* pCombo, int pIndex);
