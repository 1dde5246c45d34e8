/*
 * Fills a currency menu and a country combo box from the controller and leads the user's choice
 * back to it. The menu reports a pick through a signal handler, while the combo box is only read
 * on request, by the ISO code kept in its items. Neither follows later changes of the controller's
 * lists, so the fill functions have to be called again after one.
 */
#include "articles/ui/LMRCountryCurrencyControllerUI.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QStandardItemModel>

#include "articles/LMRCountryCurrencyController.h"

void LoadCurrencySubMenue(TLMRCountryCurrencyController& pController, QMenu* pMenu) {
  if (!pMenu) return;
  pMenu->clear();
  auto* lGroup = new QActionGroup(pMenu);
  lGroup->setExclusive(true);
  for (const QString& lCurrency : pController.AllowedCurrencyList()) {
    QAction* lItem = pMenu->addAction(lCurrency);
    lItem->setCheckable(true);
    lItem->setChecked(lCurrency == pController.ShownCurrency());
    lGroup->addAction(lItem);
    // The handler keeps a reference to the controller, which therefore has to outlive the menu's
    // items.
    QObject::connect(lItem, &QAction::triggered, pMenu, [&pController, lItem] {
      // The caption without the menu's hot-key marker.
      pController.ShownCurrencyPicked(lItem->text().remove(QLatin1Char('&')));
    });
  }
}

void FillCountryCombo(const TLMRCountryCurrencyController& pController, QComboBox* pCombo,
                      const QString& pLangISO) {
  if (!pCombo) return;
  pCombo->clear();
  for (int i = 0; i < pController.CountryCount(); ++i) {
    const TLMRCountryEntry* lCountry = pController.CountryList(i);
    pCombo->addItem(lCountry->GetName(pLangISO), lCountry->CountryISO());
  }
  // After sorting, an item's position no longer matches its CountryList index; only its stored ISO
  // code does.
  pCombo->model()->sort(0);
}

TLMRCountryEntry* CountryOfComboItem(const TLMRCountryCurrencyController& pController,
                                     const QComboBox* pCombo, int pIndex) {
  if (!pCombo || pIndex < 0 || pIndex >= pCombo->count()) return nullptr;
  return pController.GetCountryData(pCombo->itemData(pIndex).toString());
}
